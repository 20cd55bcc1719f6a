// SPDX-License-Identifier: LicenseRef-Orvelina
// One mail message: sender, recipients by class, subject, date, body lines
// and the parts (text parts and file attachments). TEmail sends it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>

struct TAddressItem {
    QString Address;
    QString Name;
};

struct TRecipient {
    TAddressItem Recipient;
};

class TRecipients {
public:
    // Appends a recipient and returns its address item.
    TAddressItem &Add(const QString &address = {}, const QString &name = {});
    TAddressItem &Get_item(int index) { return items_.at(size_t(index)).Recipient; }
    const TAddressItem &Get_item(int index) const { return items_.at(size_t(index)).Recipient; }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::deque<TRecipient> items_; // references stay valid as items are added
};

struct TMessagePart {
    bool adjunto = false;
    QStringList lineas;      // text part
    QString ContentType;     // text part, "text/plain" by default
    QString ContentTransfer; // text part: "quoted-printable", "base64", "7bit" or "8bit"
    QString FileName;        // attachment: path of the file
    QString DisplayName;     // attachment: name shown; the file's own name when empty
};

class TMessageParts {
public:
    void AddText(const QStringList &lineas, const QString &contentType = QStringLiteral("text/plain"),
                 const QString &contentTransfer = QStringLiteral("quoted-printable"));
    void AddAttachment(const QString &fileName, const QString &displayName = {});
    const TMessagePart &operator[](int i) const { return parts_.at(size_t(i)); }
    int Count() const { return int(parts_.size()); }
    void Clear() { parts_.clear(); }

private:
    std::deque<TMessagePart> parts_;
};

class TEmailMessage {
public:
    TAddressItem From;
    TRecipients Recipients;
    TRecipients CC;
    TRecipients BCC;
    QStringList Body; // the text when no text part was added
    QDateTime Date;
    QString Subject;
    TMessageParts MessageParts;

    void Clear();

    // The message as sent over SMTP: headers and MIME body, CR LF line ends.
    // Bcc addresses are not written. False, with the reason, when an
    // attachment cannot be read.
    bool componer(QByteArray &salida, QString &error) const;
};

// The addresses of one field as it is typed (a client's address): ";", ","
// and blanks separate them (no bare address holds one), double quotes
// group; each trimmed, empty ones dropped.
QStringList lista_direcciones(const QString &texto);
// The addresses of a copy field of the mail settings: its ";"-separated
// entries (double quotes honoured) up to the first empty one, trimmed.
QStringList lista_copias(const QString &texto);
