// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/ajustesproveedores.h"

#include "common/archivos.h"
#include "common/settings.h"

#include <QStandardPaths>

namespace proveedores {

namespace {

QString ajuste(const char *clave, const QString &defecto = QString())
{
    const QString v = leo_cfg(QString::fromLatin1(kSeccion), QString::fromLatin1(clave)).trimmed();
    return v.isEmpty() ? defecto : v;
}

} // namespace

QString host_sige() { return ajuste("SIGE_HOST", QStringLiteral("localhost")); }

QString host_sige_anulacion() { return ajuste("SIGE_HOST_ANULACION", host_sige()); }

QString carpeta_archivo() { return ajuste("CARPETA_ARCHIVO", doy_dir_temp()); }

QString direccion_sap() { return ajuste("SAP_URL"); }

QString namespace_ucfe() { return ajuste("UCFE_NAMESPACE", QStringLiteral("http://tempuri.org/ucfe")); }

QString namespace_sicfe() { return ajuste("SICFE_NAMESPACE", QStringLiteral("http://tempuri.org/")); }

QString usuario_sicfe() { return ajuste("SICFE_USUARIO"); }

QString clave_sicfe() { return leo_cfg(QString::fromLatin1(kSeccion), QStringLiteral("SICFE_CLAVE")); }

QString carpeta_copias()
{
    const QString configurada = leo_cfg(QStringLiteral("Debug"), QStringLiteral("Compartida")).trimmed();
    if (!configurada.isEmpty())
        return configurada;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/compartida");
}

} // namespace proveedores
