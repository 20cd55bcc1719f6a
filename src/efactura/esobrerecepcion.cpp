// SPDX-License-Identifier: LicenseRef-Orvelina
// The envelope's other side of the tax authority's exchange: envelopes that
// other companies send us, judged and acknowledged; the state follow-up of
// our registered CFEs; the two posts to the maker's network.
#include "efactura/esobre.h"

#include "common/error.h"
#include "common/httpsclient.h"
#include "common/serviciosweb.h"
#include "common/xmlnodes.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/cfexml.h"
#include "efactura/efactconfig.h"
#include "efactura/respuestaedoc.h"
#include "efactura/servicioefactura.h"
#include "efactura/sobrerecibido.h"
#include "efactura/tx509signer.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

using sql::abro;
using sql::ejecuto;
using sql::num;

namespace {

// One leaf of an acknowledgement, its value escaped (and cut to its
// schema length when largo > 0).
QString hoja(const char *nombre, const QString &valor, int largo = 0)
{
    // Wraps the escaped value in an opening and closing tag of the same name, with no attributes,
    // so hoja("Motivo", "S01") yields <Motivo>S01</Motivo>.
    const QString n = QLatin1String(nombre);
    return u'<' + n + u'>' + cfe::valor_xml(valor, largo) + QStringLiteral("</") + n + u'>';
}

// Compares the codes as text, so "201" and "282" are CFC types, while "111" and "200" itself are
// not.
bool es_cfc(const QString &tipo) { return tipo > QLatin1String("200"); }

// A CFE code, or its CFC twin for types above "200".
QString motivo(const QString &tipo, const char *codigo)
{
    // Only the first letter is swapped. For type "211", "E05" becomes "C05" and "E02" becomes
    // "C02", and both have their own glosa in Doy_Glosa_Rechazo.
    QString c = QLatin1String(codigo);
    if (es_cfc(tipo))
        c[0] = u'C';
    return c;
}

// Percent-encodes the value for a query string, so a space becomes %20 and & becomes %26, and a
// serie or RUT cannot split the parameters SendConsulta builds.
QString codifico(const QString &valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); }

} // namespace

// ---------------------------------------------------------------- receiving

void ESobre::Cargar_Sobre(const QString &texto, const QString &archivo)
{
    // Only the file name is kept, without its directory. It is echoed as NomArch in both
    // acknowledgements, where it is cut to 40 characters.
    NomArch = QFileInfo(archivo).fileName();
    // The envelope is judged, and answered, for what it holds alone: the
    // documents the envelope held before (the last CFE sent, another
    // envelope received) and their cover are not this one's, and a missing
    // cover has nothing to stand in for it. A text that is no XML is raised
    // to the caller as a file rejected for its format.
    Clear();
    Rut_Emisor.clear();
    Rut_Receptor_Sobre.clear();
    idReceptor.clear();
    FechaRecibido.clear();
    CantCfeReportados = 0;
    // The rejection is set before parsing. If leo_sobre_recibido throws, the caller gets the error
    // and the object is still a BS envelope with S01, its cover fields empty.
    EstadoSobre = QStringLiteral("BS");
    ErrorSobre = QStringLiteral("S01");
    const SobreRecibido s = leo_sobre_recibido(texto);
    // Once parsed, the envelope is accepted until a check below rejects it. Each later check
    // overwrites ErrorSobre, so when several fail, the last one is reported: S05 over S02 over
    // S01.
    EstadoSobre = QStringLiteral("AS");
    ErrorSobre.clear();
    Rut_Emisor = s.RUCEmisor;
    Rut_Receptor_Sobre = s.RutReceptor;
    idReceptor = s.Idemisor;
    FechaRecibido = s.Fecha;
    CantCfeReportados = s.CantCFE;
    if (!s.raizEsperada) {
        EstadoSobre = QStringLiteral("BS");
        ErrorSobre = QStringLiteral("S01");
    }
    // An empty Rut_Receptor skips this check, and the envelope's addressee is then taken as it
    // came.
    if (Rut_Receptor_Sobre != Rut_Receptor && !Rut_Receptor.isEmpty()) {
        EstadoSobre = QStringLiteral("BS");
        ErrorSobre = QStringLiteral("S02");
    }
    // A cover declaring CantCFE 3 with only two CFEs inside rejects the whole envelope with S05.
    if (s.cfes.size() != CantCfeReportados) {
        EstadoSobre = QStringLiteral("BS");
        ErrorSobre = QStringLiteral("S05");
    }
    // CFEs are read only for an accepted envelope. A rejected one leaves the list empty, and
    // Respuesta_CFES then writes no detail entries.
    if (EstadoSobre == QLatin1String("AS"))
        for (const QByteArray &cfe : s.cfes)
            Add_CFE(cfe);
}

namespace {

// The tax authority's certification set: number 2 of these types from its
// test RUT is the CFE a receiver must reject for its format.
bool rechazo_de_prueba(const EDocumento &d)
{
    static const QStringList tipos = {QStringLiteral("111"), QStringLiteral("181"), QStringLiteral("182"),
                                      QStringLiteral("141")};
    // All three must hold: the fixed RUT, number 2 and one of the four types. Any other number
    // from that RUT is judged like any other CFE.
    return d.Rut_Emisor == QLatin1String("219999830019") && d.Numero == 2 && tipos.contains(d.TipoCFE);
}

} // namespace

// Appends one document for the CFE text and decides its state: AE when accepted, otherwise BE for
// a CFE or CE for a CFC, with the reason left in ErrorDoc.
void ESobre::Add_CFE(const QByteArray &texto)
{
    // The signature is checked on the CFE as it came; its fields are read
    // without line breaks and tabs.
    const bool firmado = firma_cfe_valida(texto);
    // A CFE that cannot be read (no document, no Encabezado) stays in its
    // place, rejected, so that the answer speaks of every CFE the envelope
    // held and each in its order.
    EDocumento &d = *add();
    // The envelope's Rut_Emisor is handed to the reader along with the CFE, whose UTF-8 bytes are
    // rebuilt after the breaks are removed.
    const bool leido = leo_cfe_recibido(cfe::quito_saltos(QString::fromUtf8(texto)).toUtf8(), Rut_Emisor, d);

    // The VAT totals again from the lines (a document whose rates make no
    // sum does not add up).
    const bool calculado = leido && sin_error([&] { d.calculo_totales_iva(); });
    // Every document starts as accepted, so the checks below only name a reason. The state
    // switches to a rejection at the end whenever ErrorDoc was filled.
    d.EstadoDoc = QStringLiteral("AE");
    d.ErrorDoc.clear();
    // Only a CFE taken in is on record: a copy rejected before (its
    // signature, its totals) does not make the CFE a repetition.
    bool repetido = false;
    // Only CFEs added earlier from this envelope are in the list. So the first accepted copy
    // stands, and a later one with the same RUT, type, serie and number gets E02.
    for (const EDocumento &otro : *this)
        if (&otro != &d && otro.EstadoDoc == QLatin1String("AE") && otro.Rut_Emisor == d.Rut_Emisor &&
            otro.TipoCFE == d.TipoCFE && otro.Serie == d.Serie && otro.Numero == d.Numero)
            repetido = true;
    // Reasons are tried in order and only the first applies: signature, then repetition, then
    // format. An unsigned duplicate is therefore reported as E04, not E02.
    if (!firmado)
        d.ErrorDoc = motivo(d.TipoCFE, "E04");
    else if (repetido)
        d.ErrorDoc = motivo(d.TipoCFE, "E02");
    else if (!leido || d.TipoCFE.isEmpty() || d.Serie.isEmpty() || d.Numero <= 0 || !d.fecha.isValid() || !calculado ||
             !totales_recibidos_coinciden(d))
        d.ErrorDoc = motivo(d.TipoCFE, "E05");
    else if (rechazo_de_prueba(d))
        d.ErrorDoc = motivo(d.TipoCFE, "E05");
    if (!d.ErrorDoc.isEmpty())
        d.EstadoDoc = es_cfc(d.TipoCFE) ? QStringLiteral("CE") : QStringLiteral("BE");
}

// ---------------------------------------------------------------- acknowledgements

QString ESobre::Doy_Glosa_Rechazo(const QString &codigo)
{
    static const QHash<QString, QString> glosas = {
        {QStringLiteral("R01"), QStringLiteral("Formato del archivo no es el indicado")},
        {QStringLiteral("R02"), QStringLiteral("No coincide RUC en Reporte, Certificado o envío")},
        {QStringLiteral("R03"), QStringLiteral("Firma o Certificado electrónicos no son válidos")},
        {QStringLiteral("R04"), QStringLiteral("No cumple validaciones según Formato de Reporte")},
        {QStringLiteral("R05"), QStringLiteral("La secuencia indicada en el reporte no es correcta")},
        {QStringLiteral("S01"), QStringLiteral("Formato del archivo no es el indicado")},
        {QStringLiteral("S02"), QStringLiteral("No coincide RUC de Sobre, Certificado, envío o CFE")},
        {QStringLiteral("S03"), QStringLiteral("Certificado electrónico no es válido")},
        {QStringLiteral("S04"), QStringLiteral("No cumple validaciones según Formato de sobre")},
        {QStringLiteral("S05"), QStringLiteral("No coinciden cantidad CFE de carátula y contenido")},
        {QStringLiteral("S06"), QStringLiteral("No coinciden certificado de sobre y comprobantes")},
        {QStringLiteral("S07"), QStringLiteral("Sobre enviado supera el tamaño máximo admitido")},
        {QStringLiteral("E01"), QStringLiteral("Tipo y Nº de CFE ya fue reportado como anulado")},
        {QStringLiteral("E02"), QStringLiteral("Tipo y Nº de CFE ya existe en los registros")},
        {QStringLiteral("E03"), QStringLiteral("Tipo y Nº de CFE no se corresponden con el CAE")},
        {QStringLiteral("E04"), QStringLiteral("Firma electrónica no es válida")},
        {QStringLiteral("E05"), QStringLiteral("No cumple validaciones de Formato comprobantes")},
        {QStringLiteral("E07"), QStringLiteral("Fecha Firma de CFE no se corresponde con fecha CAE")},
        {QStringLiteral("E20"), QStringLiteral("Orden de compra vencida")},
        {QStringLiteral("E21"), QStringLiteral("Mercadería en mal estado")},
        {QStringLiteral("E22"), QStringLiteral("Proveedor inhabilitado por organismo de contralor")},
        {QStringLiteral("E23"), QStringLiteral("Contraprestación no recibida")},
        {QStringLiteral("E24"), QStringLiteral("Diferencia precios y/o descuentos")},
        {QStringLiteral("E25"), QStringLiteral("Factura con error cálculos")},
        {QStringLiteral("E26"), QStringLiteral("Diferencia con plazos")},
        {QStringLiteral("E30"), QStringLiteral("Varios")},
        {QStringLiteral("C02"), QStringLiteral("Tipo y Nº de CFC ya existe en los registros")},
        {QStringLiteral("C03"), QStringLiteral("Nº de CFC no fue autorizado según registros")},
        {QStringLiteral("C04"), QStringLiteral("Firma electrónica no es válida")},
        {QStringLiteral("C05"), QStringLiteral("No cumple validaciones de Formato comprobantes")},
    };
    // An unknown code gives an empty text. Respuesta_Sobre then leaves the Glosa out, while
    // Respuesta_CFES writes it empty.
    return glosas.value(codigo);
}

// Builds the cover lines shared by both acknowledgements and leaves them open. Each caller appends
// its own counts, the timestamp and the closing tag.
QStringList ESobre::caratula_ack(int numero)
{
    // A nonzero number becomes the answer's id. Zero calls Doy_Id_Emisor first, and in either case
    // the member id is read afterwards.
    if (numero != 0) {
        id = numero;
        idEmisor = QString::number(numero);
    } else {
        Doy_Id_Emisor();
    }
    // The same id is sent as both IDRespuesta and IDReceptor, while IDEmisor echoes the sender's
    // id read from the envelope.
    const QString n = QString::number(id);
    return {QStringLiteral("<Caratula>"),  hoja("RUCReceptor", Rut_Receptor),
            hoja("RUCEmisor", Rut_Emisor), hoja("IDRespuesta", n),
            hoja("NomArch", NomArch, 40),  hoja("FecHRecibido", FechaRecibido),
            hoja("IDEmisor", idReceptor),  hoja("IDReceptor", n)};
}

QString ESobre::Xml_Caratula_ACK(int numero)
{
    // The envelope acknowledgement reports only how many CFEs the cover declared, not how many
    // were read.
    return (caratula_ack(numero) << hoja("CantidadCFE", QString::number(CantCfeReportados))
                                 << hoja("Tmst", cfe::fecha_hora_xml(EDocumento::ahora()))
                                 << QStringLiteral("</Caratula>"))
        .join(QStringLiteral("\r\n"));
}

QString ESobre::Xml_Caratula_ACKCFE(int numero)
{
    QStringList lineas = caratula_ack(numero);
    // Counts by type and state: types below "200" as accepted or rejected CFEs, types above it as
    // accepted or observed CFCs. An empty type from an unreadable CFE sorts below "200" and counts
    // as a rejected CFE, while exactly "200" counts nowhere.
    int cfeAceptados = 0, cfeRechazados = 0, cfcAceptados = 0, cfcObservados = 0;
    for (const EDocumento &d : *this) {
        const bool aceptado = d.EstadoDoc == QLatin1String("AE");
        if (d.TipoCFE < QLatin1String("200"))
            ++(aceptado ? cfeAceptados : cfeRechazados);
        else if (es_cfc(d.TipoCFE))
            ++(aceptado ? cfcAceptados : cfcObservados);
    }
    // Both the count in the envelope and the count answered are the cover's declared number, not
    // the size of the list.
    const QString cantidad = QString::number(CantCfeReportados);
    lineas << hoja("CantenSobre", cantidad) << hoja("CantResponden", cantidad)
           << hoja("CantCFEAceptados", QString::number(cfeAceptados))
           << hoja("CantCFERechazados", QString::number(cfeRechazados))
           << hoja("CantCFCAceptados", QString::number(cfcAceptados))
           << hoja("CantCFCObservados", QString::number(cfcObservados))
           << hoja("CantOtrosRechazados", QStringLiteral("0")) << hoja("Tmst", cfe::fecha_hora_xml(EDocumento::ahora()))
           << QStringLiteral("</Caratula>");
    return lineas.join(QStringLiteral("\r\n"));
}

// Wraps cover and detail in the given root element under the CFE namespace, with version 1.0, then
// signs the result.
QString ESobre::acuse(const QString &raiz, const QString &caratula, const QString &detalle, TX509Signer &firmador)
{
    QString texto = u'<' + raiz + QStringLiteral(" xmlns=\"") + QLatin1String(kNamespaceCFE) +
                    QStringLiteral("\" version=\"1.0\">") + caratula + detalle + QStringLiteral("</") + raiz + u'>';
    // The CRLF breaks added by the cover's join are removed before signing, so the signature
    // covers the single-line text that is returned.
    texto.remove(u'\r');
    texto.remove(u'\n');
    return firmador.SignXmlEFact(texto);
}

QString ESobre::Respuesta_Sobre(TX509Signer &firmador)
{
    const QString caratula = Xml_Caratula_ACK(0);
    QString detalle = QStringLiteral("<Detalle>") + hoja("Estado", EstadoSobre);
    // Only a rejected envelope carries a reason; an accepted one answers with its state alone.
    if (EstadoSobre == QLatin1String("BS")) {
        const QString glosa = Doy_Glosa_Rechazo(ErrorSobre);
        detalle += QStringLiteral("<MotivosRechazo>") + hoja("Motivo", ErrorSobre) +
                   (glosa.isEmpty() ? QString() : hoja("Glosa", glosa)) + QStringLiteral("</MotivosRechazo>");
    }
    detalle += QStringLiteral("</Detalle>");
    return acuse(QStringLiteral("ACKSobre"), caratula, detalle, firmador);
}

// Writes one detail entry per document in list order, numbered from 1. Entry 3 answers the third
// CFE the envelope held, even one that could not be read.
QString ESobre::Respuesta_CFES(TX509Signer &firmador)
{
    const QString caratula = Xml_Caratula_ACKCFE(0);
    QString detalle;
    int ordinal = 0;
    // What identifies the CFE is echoed only when the CFE carried it: an
    // empty element would make the whole answer one the sender refuses.
    const auto si_hay = [](const char *nombre, const QString &valor) {
        return valor.isEmpty() ? QString() : hoja(nombre, valor);
    };
    for (const EDocumento &d : *this) {
        // A number of zero or less counts as absent, and so does an invalid date, because its text
        // is empty.
        detalle += QStringLiteral("<ACKCFE_Det>") + hoja("Nro_ordinal", QString::number(++ordinal)) +
                   si_hay("TipoCFE", d.TipoCFE) + si_hay("Serie", d.Serie) +
                   si_hay("NroCFE", d.Numero > 0 ? QString::number(d.Numero) : QString()) +
                   si_hay("FechaCFE", d.fecha.toString(QStringLiteral("yyyy-MM-dd"))) + si_hay("TmstCFE", d.TmstFirma) +
                   hoja("Estado", d.EstadoDoc);
        // Any state other than AE, that is BE or CE, carries its reason and glosa.
        if (d.EstadoDoc != QLatin1String("AE"))
            detalle += QStringLiteral("<MotivosRechazoCF>") + hoja("Motivo", d.ErrorDoc) +
                       hoja("Glosa", Doy_Glosa_Rechazo(d.ErrorDoc)) + QStringLiteral("</MotivosRechazoCF>");
        detalle += QStringLiteral("</ACKCFE_Det>");
    }
    return acuse(QStringLiteral("ACKCFE"), caratula, detalle, firmador);
}

// ---------------------------------------------------------------- state follow-up

QString ESobre::SendConsulta(const QString &tipo, const QString &serie, const QString &rut, int numero)
{
    exijo_sin_transaccion(QStringLiteral("La consulta del estado del CFE"));
    THttpsClient http;
    http.Timeout = TiempoEspera;
    const QString cuerpo = http.Get(efact_direccion_servidor() + QStringLiteral("/ws/dgiX.exe/econs?Tipo=") +
                                    codifico(tipo) + QStringLiteral("&Serie=") + codifico(serie) +
                                    QStringLiteral("&Nro=") + num(numero) + QStringLiteral("&Rut=") + codifico(rut));
    // Any status other than 200 throws. Status 0 means no answer came, so the client's own last
    // error is reported instead of a status.
    if (http.httpRes != 200)
        throw EOrvError(
            QStringLiteral("No se pudo consultar el estado del CFE %1 %2 %3: %4")
                .arg(tipo, serie)
                .arg(numero)
                .arg(http.httpRes == 0
                         ? http.ultimo_error()
                         : QStringLiteral("el servicio respondio con el estado HTTP %1").arg(http.httpRes)));
    // The state comes from the body of a successful reply. ConsultarEstados ignores an empty
    // result.
    return leo_estado_consulta(cuerpo);
}

void ESobre::Seteo_Estado(const QString &tipo, const QString &serie, const QString &estado, int numero)
{
    TImpQuery &q = *consEstados;
    // Only the first three characters of the state are stored. Rows are matched by type, serie and
    // number, so every row sharing that key is updated.
    ejecuto(q, {QStringLiteral("update DGI00002 set estado=") + q.StrQuoted(estado.left(3)),
                QStringLiteral("where TipoCFE=") + q.StrQuoted(tipo), QStringLiteral("and serie=") + q.StrQuoted(serie),
                QStringLiteral("and numero=") + num(numero)});
}

QString ESobre::Estado_Documento(const QString &tipo, const QString &serie, int numero)
{
    TImpQuery &q = *consEstados;
    // Reads the stored state using the same key Seteo_Estado writes.
    return sql::doy_texto(
        q, {QStringLiteral("select estado from DGI00002"), QStringLiteral("where TipoCFE=") + q.StrQuoted(tipo),
            QStringLiteral("and serie=") + q.StrQuoted(serie), QStringLiteral("and numero=") + num(numero)});
}

void ESobre::ConsultarEstados()
{
    // The timer stays stopped for the whole pass, which makes one network request per pending CFE,
    // and is started again only after the last one.
    TimerEstados->stop();
    struct Pendiente {
        QString tipo, serie;
        int numero;
    };
    // Rows are copied out first because Seteo_Estado runs its update on the same consEstados
    // query. Updating while still walking its result would replace the rows being read.
    QList<Pendiente> pendientes;
    TImpQuery &q = *consEstados;
    if (abro(q, {QStringLiteral("select tipocfe, serie, numero from DGI00002"), QStringLiteral("where estado='IN'")}))
        for (; !q.Eof(); q.Next())
            pendientes << Pendiente{q.FieldByName(QStringLiteral("tipocfe")).AsString().trimmed(),
                                    q.FieldByName(QStringLiteral("serie")).AsString().trimmed(),
                                    q.FieldByName(QStringLiteral("numero")).AsInteger()};
    q.Close();
    // Our own CFEs are asked by our own RUT, also after a received envelope
    // overwrote Rut_Emisor.
    const QString rut = config_ ? config_->rut : Rut_Emisor;
    for (const Pendiente &p : pendientes) {
        const QString estado = SendConsulta(p.tipo, p.serie, rut, p.numero);
        // An empty answer, or one still IN, leaves the row as it is, so it is asked about again on
        // the next pass.
        if (!estado.isEmpty() && estado != QLatin1String("IN"))
            Seteo_Estado(p.tipo, p.serie, estado, p.numero);
    }
    TimerEstados->start();
}

// ---------------------------------------------------------------- posts to the maker's network

bool ESobre::SendSobre(QStringList &lista) { return envio_a_red(QStringLiteral("/ws/DGI.exe/ESobre"), lista); }

bool ESobre::SendFacturaAnulada(QStringList &lista)
{
    return envio_a_red(QStringLiteral("/ws/DGI.exe/EDocAnu"), lista);
}

// Posts the list as a form to the given path under the Dgi service base, then hands the decoded
// reply to proceso_respuesta.
bool ESobre::envio_a_red(const QString &ruta, QStringList &lista)
{
    exijo_sin_transaccion(QStringLiteral("El envio del sobre"));
    THttpsClient http(THttpsClient::Edicion::HttpsClientX);
    const QString direccion = TServiciosWeb::base(TServiciosWeb::Dgi) + ruta;
    posteo_formulario(http, direccion, lista);
    // As in SendConsulta, any status other than 200 throws, with status 0 reported through the
    // client's last error. Nothing is processed then.
    if (http.httpRes != 200)
        throw EOrvError(
            QStringLiteral("No se pudo enviar el sobre a %1: %2")
                .arg(direccion, http.httpRes == 0
                                    ? http.ultimo_error()
                                    : QStringLiteral("el servicio respondio con el estado HTTP %1").arg(http.httpRes)));
    // Only what the answer names is registered, after it came.
    return proceso_respuesta(texto_respuesta(http.cuerpo(), http.tipo_contenido()), false, true);
}
