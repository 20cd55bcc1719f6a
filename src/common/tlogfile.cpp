// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/tlogfile.h"

#include "common/ansi.h"
#include "common/archivos.h"

namespace {

// The entry as one line: a line break or another control character (an
// answer of a service, a path) is written as an escape, so that no entry
// can pass for further entries of the log.
QString una_linea(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            r += QStringLiteral("\\r");
        else if (u == u'\n')
            r += QStringLiteral("\\n");
        else if (u == u'\t')
            r += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F)
            r += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

} // namespace

void TLogFile::setActivo(bool activo)
{
    if (activo)
        llog.clear();
    FActive = activo;
}

void TLogFile::Log(const QString &texto)
{
    if (!FActive || fFileName.isEmpty())
        return;
    llog << texto;
    QByteArray bytes;
    for (const QString &l : llog)
        bytes += orv::toAnsi(una_linea(l)) + '\n';
    // Replaced whole, never rewritten in place: a full disk or a program
    // ended half-way leaves the lines of the last save, which are what tell
    // what happened.
    archivo_grabado(fFileName, bytes);
}
