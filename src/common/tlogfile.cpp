// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/tlogfile.h"

#include "common/ansi.h"
#include "common/archivos.h"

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
        bytes += orv::toAnsi(l) + '\n';
    // Replaced whole, never rewritten in place: a full disk or a program
    // ended half-way leaves the lines of the last save, which are what tell
    // what happened.
    archivo_grabado(fFileName, bytes);
}
