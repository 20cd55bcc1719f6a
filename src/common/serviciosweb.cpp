// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/serviciosweb.h"

#include "common/registro.h"

#include <QUrl>

namespace {
QString leo(const QString &valor)
{
    TRegistro reg;
    if (!reg.OpenKeyReadOnly(TServiciosWeb::clave()))
        return {};
    return reg.ReadString(valor).trimmed();
}

QString codifico(const QString &parte) { return QString::fromLatin1(QUrl::toPercentEncoding(parte)); }
} // namespace

const QString &TServiciosWeb::clave()
{
    static const QString k = QStringLiteral("Software\\Vexmundal\\Web");
    return k;
}

QString TServiciosWeb::host_por_defecto() { return QStringLiteral("www.vexmundal.com"); }

QString TServiciosWeb::host()
{
    const QString h = leo(QStringLiteral("HOST"));
    return h.isEmpty() ? host_por_defecto() : h;
}

QString TServiciosWeb::base(Servicio servicio)
{
    static const char *const nombres[] = {"UPDATE", "WSDATA", "VERSIONES",   "HTML",
                                          "OFIMIC", "FIRMA",  "FIRMACORREO", "DGI"};
    QString b = leo(QLatin1String(nombres[servicio]));
    if (b.isEmpty())
        b = QStringLiteral("http://") + host();
    while (b.endsWith(u'/'))
        b.chop(1);
    return b;
}

QString TServiciosWeb::tablas(const QString &script)
{
    return base(Update) + QStringLiteral("/update/orvelina/") + codifico(script);
}

QString TServiciosWeb::wsdata() { return base(WsData) + QStringLiteral("/ws/wsdata.exe"); }

QString TServiciosWeb::versiones(const QString &version)
{
    return base(Versiones) + QStringLiteral("/versiones/facturacionOrvelina/") + codifico(version) + u'/';
}

QString TServiciosWeb::html(const QString &programa, const QString &archivo)
{
    return base(Html) + QStringLiteral("/html/") + codifico(programa) + u'/' + codifico(archivo);
}

QString TServiciosWeb::fechaofi(const QString &nroDna)
{
    return base(OfiMic) + QStringLiteral("/ws/ofimic.exe/fechaofi?NroDna=") + codifico(nroDna);
}

QString TServiciosWeb::ofimic_in() { return base(OfiMic) + QStringLiteral("/ws/ofimic.exe/in"); }
