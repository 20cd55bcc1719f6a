// SPDX-License-Identifier: LicenseRef-Orvelina
// Hands a message to the user's mail program (xdg-email): subject, body,
// recipients and attached files; the user completes and sends it in the
// program's compose window. Send does not wait for the user, so the
// attached files must stay where they are after it returns.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TMAPIMail : public QObject {
public:
    explicit TMAPIMail(QObject *owner = nullptr);

    quint32 LastError = 0; // 0 = handed over
    QString Subject;
    QString Body;
    QString SenderName; // the compose window takes the user's own account
    QString SenderAddress;
    QStringList Recipients;  // "CC:" or "BCC:" in front (any case) for copies
    QStringList Attachments; // file paths
    bool EditDialog = true;  // the compose window is always shown here

    // True when the message reached the mail program.
    bool Send();

    // The argument list given to xdg-email.
    QStringList argumentos() const;

    static QString MAPIErrorDescription(quint32 codigo);

    // Result codes used here: 1 no mail program took the message (xdg-email
    // could not be started or ended with an error), 11 an attachment is
    // missing.
    static constexpr quint32 kSinPrograma = 1;
    static constexpr quint32 kFaltaAdjunto = 11;
};
