// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/serviciosreporte.h"

#include <QDesktopServices>
#include <QUrl>

namespace orv::rep {

// Until the settings store serves these, the report layer runs with the
// defaults of a fresh installation.
bool debug_activo()
{
    return false;
}

QString leo_ajuste_ini(const QString &, const QString &)
{
    return QString();
}

void grabo_ajuste_ini(const QString &, const QString &, const QString &)
{
}

int descargo(const QString &, QByteArray &cuerpo)
{
    cuerpo.clear();
    return 0;
}

void abro_con_shell(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace orv::rep
