// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/servicioefactura.h"

#include "common/settings.h"

#include <QUrl>

QString efact_direccion_base()
{
    QString dir = leo_cfg(QString::fromLatin1(EFACT_SECCION_CFG), QString::fromLatin1(EFACT_CLAVE_DIRECCION)).trimmed();
    if (dir.isEmpty())
        dir = QString::fromLatin1(EFACT_DIRECCION_DEFECTO);
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString efact_direccion_servidor()
{
    const QUrl url(efact_direccion_base());
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString efact_host()
{
    const QUrl url(efact_direccion_base());
    return url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
}
