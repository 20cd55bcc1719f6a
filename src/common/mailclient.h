// SPDX-License-Identifier: LicenseRef-Orvelina
// Sends a message through a mail program that the user picks among those the
// desktop offers for "mailto" addresses (desktop entries whose MimeType
// holds x-scheme-handler/mailto). The choice is remembered in the
// per-program setting "MailClient". Every program gets the message the same
// way, as a mailto address with copies, subject, body and attachments; there
// is no separate route for Outlook.
#pragma once

#include "common/filas.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>

class TMailClient {
public:
    struct TAttachment {
        QString FileName;
        QString DisplayName;
    };
    class TAttachments {
    public:
        void AddAttachment(const QString &FileName, const QString &DisplayName = {});
        int Count() const { return int(items_.size()); }
        const TAttachment &operator[](int i) const { return items_.at(size_t(i)); }
        void Clear() { items_.clear(); }

    private:
        std::deque<TAttachment> items_;
    };

    struct TRecipient {
        QString email;
        QString Name;
    };
    class TRecipients {
    public:
        // Nothing for an empty address; the name defaults to the address.
        void AddMail(const QString &Email, const QString &Name = {});
        int Count() const { return int(items_.size()); }
        const TRecipient &operator[](int i) const { return items_.at(size_t(i)); }
        void Clear() { items_.clear(); }

    private:
        std::deque<TRecipient> items_;
    };

    // A mail program as the desktop describes it.
    struct Programa {
        QString nombre;  // shown and saved as "MailClient"
        QString archivo; // its desktop entry
        QString exec;    // its Exec line
    };

    TMailClient();
    TMailClient(const TMailClient &) = delete;
    TMailClient &operator=(const TMailClient &) = delete;

    QString Subject;
    QStringList Body;
    int ClientIndex = -1;
    QStringList FMailClients;
    TAttachments AttachmentFiles;
    TRecipients MailTo;
    TRecipients MailCC;
    TRecipients MailBCC;

    void Clear();
    // The programs to choose from, by name.
    orv::ListaCombo Cargo_Combo_Programas() const;
    // The index among the programs that the saved "MailClient" names; the
    // first program when none is saved or it is gone, -1 without programs.
    int programa_guardado() const;
    // Chooses the program at that index and remembers it in "MailClient".
    void ProgramasChange(int indice);
    // Starts the chosen program with the message; raises EOrvError when no
    // program is chosen.
    bool Send();

    // The mailto address handed to the chosen program.
    QUrl direccion_mailto() const;
    // The desktop's mailto programs, by name.
    static QList<Programa> programas_instalados();

private:
    QList<Programa> programas_;
};

// The keys of a desktop entry's [Desktop Entry] group, the first of each
// name (localised keys left out).
QHash<QString, QString> claves_entrada_escritorio(const QByteArray &contenido);
// A desktop entry's Exec line split into program and arguments, with the
// address in place of %u / %U and the other field codes dropped.
QStringList argumentos_exec(const QString &exec, const QString &direccion);
