// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/tlogfile.h"

#include "common/ansi.h"

#include <QFile>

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
    QFile f(fFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray bytes;
    for (const QString &l : llog)
        bytes += orv::toAnsi(l) + '\n';
    f.write(bytes);
}
