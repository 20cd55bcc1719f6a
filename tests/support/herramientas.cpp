// SPDX-License-Identifier: LicenseRef-Orvelina
#include "herramientas.h"

#include <QProcess>

QByteArray ejecuto(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return QByteArray();
    return p.readAllStandardOutput();
}

QStringList paginas_pdf(const QString &pdf)
{
    QStringList p =
        QString::fromUtf8(ejecuto(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
            .split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

QString qr_de_pagina(const QString &pdf, int pagina, const QString &carpeta)
{
    const QString n = QString::number(pagina);
    const QString base = carpeta + QStringLiteral("/pagina") + n;
    ejecuto(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-f"), n,
             QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, base});
    return QString::fromUtf8(ejecuto(QStringLiteral("zbarimg"),
                                     {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")}))
        .trimmed();
}
