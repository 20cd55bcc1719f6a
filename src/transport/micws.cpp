// SPDX-License-Identifier: LicenseRef-Orvelina
// The maker's MIC officialization service: the officialization date of the
// truck's earlier ballast MIC and the officialization request of a ballast
// MIC.
#include "transport/micws.h"

#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/empresa.h"
#include "masterdata/semis.h"
#include "masterdata/tipo_doc_personal.h"
#include "transport/mic.h"

#include <QDate>
#include <algorithm>

using namespace sql;

namespace {
// Ballast MICs that crossed before this day are left alone.
constexpr const char *kPrimerLastreControlado = "20210620";
} // namespace

int representante::doy_rep_por_tipo_y_nro_doc(int, int, const QString &) { return 0; }

bool representante::cargo(int) { return false; }

std::optional<QString> fecha_oficializacion(const QString &respuesta)
{
    // A line end after the date is no part of it.
    const QString fecha = respuesta.trimmed();
    if (fecha.isEmpty())
        return QString();
    const bool digitos =
        fecha.size() == 8 && std::all_of(fecha.cbegin(), fecha.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitos || !QDate::fromString(fecha, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return fecha;
}

QString texto_tipo_operacion(int tipo)
{
    switch (tipo) {
    case 0:
        return "INGRESO";
    case 1:
        return "EGRESO";
    case 2:
        return "INTERNACIONAL";
    default:
        return QString();
    }
}

void mic::seteo_oficializacion(const QString &numeroDna, const QString &stamp)
{
    ejecuto(cons_envio, {"update TR600007 set", "oficializacion=" + cons_envio.StrQuoted(stamp),
                         "where numero_dna=" + cons_envio.StrQuoted(numeroDna)});
}

mic::LastreAnterior mic::Lastre_Anterior_Sin_Oficializar()
{
    // A NULL stamp (a MIC stored before the column was added) is no stamp
    // either.
    if (!abro(cons, {"select numero,numero_dna from TR600007", "where codigo<>" + num(codigoID),
                     "and camion=" + num(camion), "and numerado=1", "and lastre=1",
                     "and (oficializacion=" + cons.StrQuoted(QString()) + " or oficializacion is null)",
                     "and fecha_cruce>=" + cons.StrQuoted(kPrimerLastreControlado), "order by fecha_cruce desc"})) {
        cons.Close();
        return {};
    }
    const QString anterior = cons.FieldByName("numero").AsString();
    const QString dna = cons.FieldByName("numero_dna").AsString();
    cons.Close();

    exijo_sin_transaccion(QStringLiteral("La consulta de la oficializacion"));
    THttpsClient cliente;
    const QString respuesta = cliente.Get(TServiciosWeb::fechaofi(dna));
    const std::optional<QString> fecha = fecha_oficializacion(respuesta);
    const QString noConsultada = "No se pudo consultar la oficializacion del Mic Lastre " + anterior + ": ";
    // A service that could not be asked, or that answered no date, says
    // nothing about the MIC.
    if (cliente.httpRes != 200)
        return {anterior, noConsultada + (cliente.ultimo_error().isEmpty() ? "Error " + num(cliente.httpRes)
                                                                           : cliente.ultimo_error())};
    if (!fecha)
        return {anterior, noConsultada + "el servicio no respondio una fecha"};
    if (!fecha->isEmpty()) {
        seteo_oficializacion(dna, *fecha + "120000");
        return {anterior, QString()};
    }
    return {anterior, "Atencion: el Mic Lastre " + anterior + " con la misma matricula se encuentra sin oficializar"};
}

QString mic::WebServiceOficializacion(bool Oficializa, bool Notifica)
{
    if (crts.count() > 0 || !numerado || !Oficializa)
        return QString();

    // Only what loads goes out: a code without a row sends empty values, not
    // those of the record loaded before.
    QString docChofer, nombreChofer, nombreEmpresa, docEmpresa, tipoDocEmpresa, rutDeclarante, matCamion, matSemi,
        email;
    if (v_.chofer && v_.chofer->cargo(chofer)) {
        docChofer = v_.chofer->nro_doc;
        nombreChofer = v_.chofer->nombre;
    }
    if (v_.empresa && v_.empresa->cargo(empresa)) {
        nombreEmpresa = v_.empresa->nombre;
        docEmpresa = v_.empresa->nro_doc;
        if (v_.tipos_doc)
            tipoDocEmpresa = v_.tipos_doc->doy_cod_doc_por_codigo(v_.empresa->tipo_doc);
        rutDeclarante = v_.empresa->nro_doc_rep;
        if (v_.representante) {
            const int rep =
                v_.representante->doy_rep_por_tipo_y_nro_doc(0, v_.empresa->tipo_doc_rep, v_.empresa->nro_doc_rep);
            if (rep > 0 && v_.representante->cargo(rep))
                email = v_.representante->email;
        }
    }
    if (v_.camiones && v_.camiones->cargo(camion))
        matCamion = v_.camiones->matricula;
    if (v_.semis && v_.semis->cargo(semi))
        matSemi = v_.semis->matricula;

    // Names and numbers are typed by clerks: escaped, an "&" or "<" in one
    // cannot break the document.
    auto nodo = [](const char *nombre, const QString &valor) {
        return QString("<%1>%2</%1>").arg(QLatin1String(nombre), valor.toHtmlEscaped());
    };
    const QStringList documento{"<xml>",
                                nodo("NroDna", numero_dna),
                                nodo("NroOriginal", numero),
                                nodo("Nro_Doc_Chofer", docChofer),
                                nodo("Nombre_Chofer", nombreChofer),
                                nodo("Nombre_Transportista", nombreEmpresa),
                                nodo("Nro_Doc_Transportista", docEmpresa),
                                nodo("Tipo_Doc_Transportista", tipoDocEmpresa),
                                nodo("Rut_Declarante", rutDeclarante),
                                nodo("Camion", matCamion),
                                nodo("Semi", matSemi),
                                nodo("Email", email),
                                "</xml>"};

    exijo_sin_transaccion(QStringLiteral("El envio de la oficializacion"));
    THttpsClient cliente;
    const QString respuesta = cliente.Post(TServiciosWeb::ofimic_in(), documento);
    if (!Notifica)
        return QString();
    if (cliente.httpRes == 200)
        return respuesta.contains("Error") ? respuesta : QStringLiteral("Mic Enviado");
    return "No se pudo enviar: Error " + num(cliente.httpRes);
}
