// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/trecibo.h"

#include "common/error.h"
#include "common/httpsclient.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/xmlnodes.h"
#include "data/campos.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/servicioefactura.h"
#include "efactura/tplantillas.h"
#include "report/formatos.h"
#include "report/fr3plantilla.h"
#include "report/treportefr3.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace sql;

namespace {

// A row of IMPRECPL holds ten pieces of 200 characters, 2000 base64 characters in all;
// filas_plantilla_recibo, salvo_plantilla and plantilla_guardada all rely on these two numbers
// agreeing.
constexpr int kPiezas = 10;
constexpr int kLargoPieza = 200;

// Base64 as stored: without the line breaks and blanks a service may fold it
// with.
QString sin_blancos(const QString &texto)
{
    // Drops every space-class character (blanks, tabs, line breaks) and keeps the rest in order,
    // so "ab c\r\nd" becomes "abcd".
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!c.isSpace())
            r += c;
    return r;
}

} // namespace

// Decodes strictly, so any character outside base64 left after the blanks are removed (an HTML
// error page, for instance) gives nothing. The bytes are then loaded into an Fr3Plantilla only as
// a check, and an EOrvError from loading rejects them. The bytes returned carry no trailing line
// break, unlike decodifico_plantilla_recibo.
QByteArray plantilla_recibo_valida(const QString &base64)
{
    const auto decodificada =
        QByteArray::fromBase64Encoding(sin_blancos(base64).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The decoding result converts to false when decoding aborted; an answer that decodes to no
    // bytes is refused as well.
    if (!decodificada || decodificada.decoded.isEmpty())
        return QByteArray();
    try {
        orv::fr3::Fr3Plantilla p;
        p.cargo(*decodificada);
    } catch (const EOrvError &) {
        return QByteArray();
    }
    return *decodificada;
}

// Each row starts at desde and takes pieces at desde, desde+200, and so on. mid past the end gives
// empty strings, which pad the last row. For example, 2500 characters make two rows: the second
// row holds 200, 200 and 100 characters and then seven empty pieces. An empty text gives no rows.
QList<QStringList> filas_plantilla_recibo(const QString &base64)
{
    QList<QStringList> filas;
    for (qsizetype desde = 0; desde < base64.size(); desde += kPiezas * kLargoPieza) {
        QStringList fila;
        for (int i = 0; i < kPiezas; ++i)
            fila << base64.mid(desde + qsizetype(i) * kLargoPieza, kLargoPieza);
        filas << fila;
    }
    return filas;
}

// Uses the lenient decoder, which skips what is not base64 instead of failing. The line break is
// added only when something was decoded, so an empty result stays empty, and callers read that as
// "no template".
QByteArray decodifico_plantilla_recibo(const QString &base64)
{
    const QByteArray bytes = QByteArray::fromBase64(sin_blancos(base64).toLatin1());
    return bytes.isEmpty() ? bytes : bytes + '\n';
}

// No templates directory, or a file that cannot be opened, gives the same empty result as a
// template that is not installed.
QByteArray plantilla_recibo_instalada()
{
    const QString dir = directorio_plantillas();
    if (dir.isEmpty())
        return QByteArray();
    QFile f(QDir(dir).filePath(QStringLiteral("recibo.fr3")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// rightJustified is called without truncation, so "123" gives "Recibo00000123" and a number longer
// than 8 digits stays whole.
QString archivo_pdf_recibo(const QString &numero) { return QStringLiteral("Recibo") + numero.rightJustified(8, u'0'); }

void datos_pdf_recibo(TReporteFr3 &reporte, const QString &xml)
{
    QDomDocument doc;
    QString error;
    if (!leo_documento_xml(xml, doc, &error))
        throw EOrvError(QStringLiteral("Los datos del recibo no son un XML valido: ") + error);
    const QDomElement raiz = doc.documentElement();

    // The header data set gets a single record, and every field below is added to it from the
    // child nodes of the XML's root element.
    TReportDataSet *cab = reporte.DataSets.AddReportDataSet(QStringLiteral("XMLCABEZAL"));
    cab->AddRecord();
    const auto texto = [&](const char *campo, const char *nodo) {
        cab->AddData(QLatin1String(campo), doy_texto_nodo(raiz, QLatin1String(nodo)));
    };
    texto("RUT", "Rut");
    texto("NUMERO", "Numero");
    texto("MONEDA", "MonedaCodigo");
    texto("MONEDASIGNO", "MonedaSigno");
    texto("MONEDANOMBRE", "MonedaNombre");
    // The amount is read as a number so that it can be formatted with thousands separators and two
    // decimals, and also spelled out in letters below.
    const double importe = doy_float_nodo(raiz, QStringLiteral("Importe"));
    cab->AddData(QStringLiteral("IMPORTE"), FormatFloat(QStringLiteral("#,##0.00"), importe));
    // A Fecha node that does not parse as yyyymmdd gives an invalid date; every date field is then
    // written empty instead of formatted.
    const QDateTime fecha = yyyymmdd_a_fecha_xml(doy_texto_nodo(raiz, QStringLiteral("Fecha"))).startOfDay();
    const auto fecha_como = [&](const char *campo, const char *patron) {
        cab->AddData(QLatin1String(campo),
                     fecha.isValid() ? orv::rep::formato_fecha(QLatin1String(patron), fecha) : QString());
    };
    fecha_como("FECHA", "dd \"de\" mmmm \"de\" yyyy");
    fecha_como("FECHADD", "dd");
    fecha_como("FECHADDMM", "dd mm");
    fecha_como("FECHADDMMM", "dd mmm");
    fecha_como("FECHADDMMMM", "dd \"de\" mmmm");
    fecha_como("FECHADDMMMMAAAA", "dd \"de\" mmmm \"de\" yyyy");
    texto("CLIENTENOMBRE", "ClienteNombre");
    texto("CLIENTERAZON", "ClienteRazon");
    const QString letras = importe_en_letras(importe).toUpper();
    cab->AddData(QStringLiteral("IMPORTELETRAS"), letras);
    // The amount in letters with currency is 28 blanks, the currency name, a blank, and then the
    // same upper-case letters as IMPORTELETRAS.
    cab->AddData(QStringLiteral("IMPORTEMONEDALETRAS"),
                 QString(28, u' ') + doy_texto_nodo(raiz, QStringLiteral("MonedaNombre")) + u' ' + letras);
    texto("INFORMACION", "Informacion");
    texto("REFCOBRO", "RefCobro");
    texto("DESCRIPCION", "Descripcion");
    texto("ADENDA", "Adenda");

    TReportDataSet *lineas = reporte.DataSets.AddReportDataSet(QStringLiteral("XMLLINEAS"));
    const struct {
        const char *campo, *nodo;
    } deLinea[] = {
        {"FACTURA", "FacturaNumero"}, {"IMPORTE", "Importe"}, {"REFERENCIA", "Referencia"},    {"FOLIO", "Folio"},
        {"CARPETAS", "Carpetas"},     {"TIPO", "Tipo"},       {"FECHAFACTURA", "FacturaFecha"}};
    // The fields are declared before any record is added, so the data set has its columns even
    // when the XML lists no documents.
    for (const auto &c : deLinea)
        lineas->AddField(QLatin1String(c.campo));
    for (QDomElement d = doy_nodo(raiz, QStringLiteral("Documentos")).firstChildElement(); !d.isNull();
         d = d.nextSiblingElement()) {
        lineas->AddRecord();
        for (const auto &c : deLinea) {
            QString v = doy_texto_nodo(d, QLatin1String(c.nodo));
            // Only the codes P and E are turned into words; any other type is printed as it came.
            if (QLatin1String(c.campo) == QLatin1String("TIPO"))
                v = v == QLatin1String("P")   ? QStringLiteral("Pago Factura")
                    : v == QLatin1String("E") ? QStringLiteral("Entrega a cuenta")
                                              : v;
            // An item on account names no invoice (its number is written
            // as 0): printed as such, as on paper, not as an invoice 0.
            if (QLatin1String(c.campo) == QLatin1String("FACTURA") && v.trimmed() == QLatin1String("0"))
                v = QStringLiteral("A CUENTA");
            lineas->AddData(QLatin1String(c.campo), v);
        }
    }

    // The payments follow the same pattern, one record per child of Pagos, with its fields
    // declared first.
    TReportDataSet *pagos = reporte.DataSets.AddReportDataSet(QStringLiteral("XMLPAGOS"));
    const struct {
        const char *campo, *nodo;
    } dePago[] = {{"DOCUMENTO", "Documento"},     {"IMPORTE", "Importe"},         {"MONEDANOMBRE", "MonedaNombre"},
                  {"MONEDASIGNO", "MonedaSigno"}, {"MONEDA", "Moneda"},           {"BANCO", "Banco"},
                  {"NUMERO", "Numero"},           {"VENCIMIENTO", "Vencimiento"}, {"TC", "TipoCambio"}};
    for (const auto &c : dePago)
        pagos->AddField(QLatin1String(c.campo));
    for (QDomElement p = doy_nodo(raiz, QStringLiteral("Pagos")).firstChildElement(); !p.isNull();
         p = p.nextSiblingElement()) {
        pagos->AddRecord();
        for (const auto &c : dePago)
            pagos->AddData(QLatin1String(c.campo), doy_texto_nodo(p, QLatin1String(c.nodo)));
    }
}

// ---------------------------------------------------------------- TRecibo

TRecibo::TRecibo(DBConn *db) : cons(db), ReporteFRRecibo(std::make_unique<TReporteFr3>())
{
    // When the table exists, the stored template is loaded, and that load already falls back to
    // the shipped template. Otherwise the table is created and nothing is stored yet.
    if (existe_tabla_plantilla())
        cargar_plantilla();
    else
        creo_tabla_plantilla();
    // This covers the branch that created the table: with nothing loaded, the shipped template is
    // held, if it is installed.
    if (Plantilla.isEmpty())
        Plantilla = plantilla_recibo_instalada();
}

// The copy uses the other object's connection through a query and report of its own, and copies
// the decoded template held.
TRecibo::TRecibo(const TRecibo &otro)
    : cons(otro.cons.Database), ReporteFRRecibo(std::make_unique<TReporteFr3>()), Plantilla(otro.Plantilla)
{}

TRecibo::~TRecibo() = default;

bool TRecibo::existe_tabla_plantilla()
{
    // Asked of the catalogue: a probe that fails leaves an error in a shared
    // server's log.
    return existe_columna(cons.Database, QStringLiteral("IMPRECPL"), QStringLiteral("orden"));
}

void TRecibo::creo_tabla_plantilla()
{
    aseguro_tabla(cons, tablas::IMPRECPL);
    cons.Close();
}

// The order of the checks matters. A non-200 status raises before the body is looked at. An empty
// body (the text is stripped of blanks first, so an all-blank answer counts as empty) only informs
// the clerk. Bytes that are not a readable template raise. Only an answer that passes all three
// replaces the stored rows and is loaded again.
QString TRecibo::descargar_plantilla(const QString &rut)
{
    exijo_sin_transaccion(QStringLiteral("La descarga de la plantilla de recibos"));
    THttpsClient http;
    const QString cuerpo = sin_blancos(http.Get(efact_direccion_servidor() + QStringLiteral("/ws/recibo.exe?rut=") +
                                                QString::fromLatin1(QUrl::toPercentEncoding(rut.trimmed()))));
    // Only the service's answer is a template: an error page is never stored.
    if (http.httpRes != 200)
        throw EOrvError(QStringLiteral("No se pudo descargar la plantilla de Recibo para Rut: %1 (respuesta %2)")
                            .arg(rut)
                            .arg(http.httpRes));
    if (cuerpo.isEmpty())
        return QStringLiteral("No se encontro plantilla de Recibo para Rut: ") + rut;
    if (plantilla_recibo_valida(cuerpo).isEmpty())
        throw EOrvError(QStringLiteral("La plantilla de Recibo descargada para Rut: %1 no es valida; se mantiene la "
                                       "anterior")
                            .arg(rut));
    salvo_plantilla(cuerpo);
    cargar_plantilla();
    return QString();
}

// The delete and the inserts are confirmed together at confirmo, which is reached only after every
// row was inserted. orden counts from 1 so that plantilla_guardada can read the pieces back in
// order.
void TRecibo::salvo_plantilla(const QString &base64)
{
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from IMPRECPL")});
    int orden = 0;
    for (const QStringList &fila : filas_plantilla_recibo(base64)) {
        QList<Campo> campos{Campo::fijo("orden", ++orden)};
        static const char *const kColumnas[] = {"texto1", "texto2", "texto3", "texto4", "texto5",
                                                "texto6", "texto7", "texto8", "texto9", "texto10"};
        for (int i = 0; i < kPiezas; ++i)
            campos << Campo::fijo(kColumnas[i], fila.at(i));
        inserto_fila(cons, {tablas::IMPRECPL, campos});
    }
    t.confirmo();
}

// Joins texto1 to texto10 of each row in orden order. The empty padding pieces add nothing, so the
// text joined is the base64 that was stored.
QByteArray TRecibo::plantilla_guardada()
{
    QString texto;
    for (abro(cons, {QStringLiteral("select * from IMPRECPL"), QStringLiteral("order by orden")}); !cons.Eof();
         cons.Next())
        for (int i = 1; i <= kPiezas; ++i)
            texto += cons.FieldByName(QStringLiteral("texto%1").arg(i)).AsString();
    cons.Close();
    return decodifico_plantilla_recibo(texto);
}

// True only when the stored text decodes to some bytes; otherwise the shipped template, or
// nothing, is held.
bool TRecibo::cargar_plantilla()
{
    Plantilla = plantilla_guardada();
    if (!Plantilla.isEmpty())
        return true;
    Plantilla = plantilla_recibo_instalada();
    return false;
}

// Nothing is decoded here: any non-empty piece counts as a stored template, and the scan stops at
// the first one found.
bool TRecibo::tienePlantillaFR3()
{
    bool guardada = false;
    for (abro(cons, {QStringLiteral("select * from IMPRECPL")}); !cons.Eof() && !guardada; cons.Next())
        for (int i = 1; i <= kPiezas && !guardada; ++i)
            guardada = !cons.FieldByName(QStringLiteral("texto%1").arg(i)).AsString().isEmpty();
    cons.Close();
    return guardada || !plantilla_recibo_instalada().isEmpty();
}

// The folder is checked first, even when the Debug settings send the PDF elsewhere. The template
// is then refreshed and checked, and only after that is anything written.
QString TRecibo::imprimir_pdf(const QString &Directorio, const QString &s, bool abrir, bool agregarFonts)
{
    if (!QFileInfo(Directorio).isDir())
        throw EOrvError(QStringLiteral("Directorio de Recibos Invalido"));
    // Another workstation may have stored the office's template since this
    // one was read: the receipt goes out in the template stored now. A read
    // that fails leaves the one held.
    QByteArray guardada;
    if (sin_error([&] { guardada = plantilla_guardada(); }) && !guardada.isEmpty())
        Plantilla = guardada;
    if (Plantilla.isEmpty())
        throw ESinPlantillaRecibo(QStringLiteral("No se encontro Plantilla"));
    QString destino = Directorio;
    if (leo_cfg_si(QStringLiteral("Debug"), QStringLiteral("Pdf")))
        destino = leo_cfg(QStringLiteral("Debug"), QStringLiteral("PdfDestino"));

    // The same report object is used for every PDF, so it is reset before each one.
    TReporteFr3 &r = *ReporteFRRecibo;
    r.Inicializar();
    r.UseStream = true;
    r.LoadTemplateFromStream(Plantilla);
    r.setReportName(QStringLiteral("Recibo"));
    r.setDestinationDirectory(destino);
    r.AddFonts = agregarFonts;
    datos_pdf_recibo(r, s);
    // The file name comes from NUMERO in the header's single record, which datos_pdf_recibo filled
    // just above; that call must therefore come first.
    r.setReportFile(archivo_pdf_recibo(
        r.DataSets.get_DataSetName(QStringLiteral("XMLCABEZAL"))->Records.front()->GetValue(QStringLiteral("NUMERO"))));
    r.AddReport();
    // Only the PDF: the report writes it without asking for a destination.
    r.PdfDocument = true;
    r.PrintDocument = false;
    return r.Execute(abrir);
}
