// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/mapimail.h"

#include "common/lanzador.h"

#include <QFileInfo>

TMAPIMail::TMAPIMail(QObject *owner) : QObject(owner) {}

QStringList TMAPIMail::argumentos() const
{
    QStringList args{QStringLiteral("--utf8")};
    QStringList para;
    for (const QString &r : Recipients) {
        QString opcion;
        QString direccion = r;
        if (r.startsWith(QLatin1String("CC:"), Qt::CaseInsensitive)) {
            opcion = QStringLiteral("--cc");
            direccion = r.mid(3);
        } else if (r.startsWith(QLatin1String("BCC:"), Qt::CaseInsensitive)) {
            opcion = QStringLiteral("--bcc");
            direccion = r.mid(4);
        }
        direccion = direccion.trimmed();
        if (direccion.isEmpty())
            continue;
        if (opcion.isEmpty())
            para << direccion;
        else
            args << opcion << direccion;
    }
    if (!Subject.isEmpty())
        args << QStringLiteral("--subject") << Subject;
    if (!Body.isEmpty())
        args << QStringLiteral("--body") << Body;
    for (const QString &a : Attachments)
        args << QStringLiteral("--attach") << QFileInfo(a).absoluteFilePath();
    return args + para;
}

bool TMAPIMail::Send()
{
    for (const QString &a : Attachments) {
        if (!QFileInfo(a).isFile()) {
            LastError = kFaltaAdjunto;
            return false;
        }
    }
    // xdg-email ends at once when the desktop has no mail program or refuses
    // the message; it keeps running while a mail program it started is open.
    LastError = orv::entrego_a_programa(QStringLiteral("xdg-email"), argumentos(), 3) ? 0 : kSinPrograma;
    return LastError == 0;
}

QString TMAPIMail::MAPIErrorDescription(quint32 codigo)
{
    static const char *const textos[] = {
        nullptr,
        "User cancelled request",
        "General MAPI failure",
        "Logon failure",
        "Disk full",
        "Insufficient memory",
        "Access denied",
        nullptr,
        "Too many sessions",
        "Too many files open",
        "Too many recipients",
        "Attachment not found",
        "Failed to open attachment",
        "Failed to write attachment",
        "Unknown recipient",
        "Invalid recipient type",
        "No messages",
        "Invalid message",
        "Text too large.",
        "Invalid session",
        "Type not supported",
        "Ambiguous recipient",
        "Message in use",
        "Network failure",
        "Invalid edit fields",
        "Invalid recipients",
        "Not supported",
    };
    if (codigo < std::size(textos) && textos[codigo])
        return QString::fromLatin1(textos[codigo]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(codigo);
}
