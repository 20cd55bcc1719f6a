// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/ws_factura.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/fechas.h"
#include "common/httpsclient.h"
#include "common/xmlnodes.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/ajustesproveedores.h"
#include "efactura/efactconfig.h"
#include "efactura/puertoserp.h"

#include <QDir>

using sql::num;

namespace {

// ---------------------------------------------------------------- reading the document

// The child of that exact name, else the last one named so without prefix
// and case.
QDomNode hijo(const QDomNode &padre, const QString &nombre)
{
    // The exact tag name is tried first, and firstChildElement takes the first of several such
    // children; doy_nodo is reached only when no child carries exactly that name.
    const QDomElement exacto = padre.firstChildElement(nombre);
    return exacto.isNull() ? doy_nodo(padre, nombre) : QDomNode(exacto);
}

// The element names passed in are plain ASCII literals, so reading them as Latin-1 gives them
// unchanged; a missing element yields whatever doy_texto_nodo or doy_entero_nodo answer for it.
QString texto(const QDomNode &p, const char *nombre) { return doy_texto_nodo(p, QString::fromLatin1(nombre)); }
int entero(const QDomNode &p, const char *nombre) { return doy_entero_nodo(p, QString::fromLatin1(nombre)); }
// A decimal text read exactly; 0 when it is no number.
Dinero decimal(const QDomNode &p, const char *nombre) { return Dinero::de_texto(texto(p, nombre)); }

// The children of a list found by its exact name.
template <class F>
void por_cada(const QDomElement &raiz, const char *lista, F &&f)
{
    // Only the first list element of that name is used, and each of its child elements is handed
    // to f whatever its tag. When the list is absent, l is null, its firstChildElement is null
    // too, and f is never called.
    const QDomElement l = raiz.firstChildElement(QString::fromLatin1(lista));
    for (QDomElement e = l.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        f(e);
}

// A text element: exactly one text (or CDATA) inside.
bool es_texto(const QDomElement &e)
{
    // An empty element (no children), one holding a nested element, or one mixing text with a
    // comment has a child count other than one, or a child that is neither text nor CDATA, so it
    // is skipped.
    const QDomNodeList hijos = e.childNodes();
    return hijos.size() == 1 && (hijos.at(0).isText() || hijos.at(0).isCDATASection());
}

// Truncated towards zero to two decimals.
Dinero trunco2(const Dinero &x)
{
    // When rounding to two decimals overshoots x away from zero, one unit of the second decimal is
    // taken back. For example, 1.237 rounded to 1.24 becomes 1.23, and -1.237 rounded to -1.24
    // becomes -1.23. A rounding that already falls towards zero is kept as it is.
    Dinero t = x.redondeado(2);
    if (x.signo() >= 0 && t > x)
        t -= Dinero::de_fijo(1, 2);
    else if (x.signo() < 0 && t < x)
        t += Dinero::de_fijo(1, 2);
    return t;
}

// The ERP's payment-condition code taken from the term: 0 gives "0", 1 to 30 gives "1", and 31 or
// more gives "2". A negative term is below 31, so it also gives "2"? No: it gives "1". For
// example, plazo 30 gives "1" and plazo 31 gives "2".
QString cnd(int plazo)
{
    if (plazo == 0)
        return QStringLiteral("0");
    return plazo < 31 ? QStringLiteral("1") : QStringLiteral("2");
}

// Compared with the document's Moneda and with each payment's Moneda: a match sends the ERP
// currency "2", and any other value sends "1".
const QString kPesos = QStringLiteral("858");

} // namespace

// ---------------------------------------------------------------- the parsed document

WS_Aso_NC *WS_Asos_NC::agrego(int factura)
{
    // Entries are found by invoice number with a linear search, so repeated associations of one
    // invoice share a single entry and their amounts can be added up by the caller. A new entry is
    // added only when none matches.
    for (WS_Aso_NC &a : *this)
        if (a.factura == factura)
            return &a;
    WS_Aso_NC *a = add();
    a->factura = factura;
    return a;
}

// f is filled without being cleared first, and its lists only grow through add(), so callers pass
// a fresh WS_Fact. It returns false only when the text is not readable XML; error may be null, and
// in that case the reason is dropped.
bool cargo_documento(const QString &documento, WS_Fact &f, QString *error)
{
    QDomDocument xml;
    QString motivo;
    if (!leo_documento_xml(documento, xml, &motivo)) {
        if (error)
            *error = QStringLiteral("el documento no es XML valido: ") + motivo;
        return false;
    }
    const QDomElement r = xml.documentElement();
    f.codigo = entero(r, "Codigo");
    f.tipo = texto(r, "Tipo");
    f.TipoPago = entero(r, "TipoPago");
    f.TipoDocImp = texto(r, "TipoDocImp");
    f.numero = entero(r, "Numero");
    f.serie = texto(r, "Serie");
    f.usuario = texto(r, "Usuario");
    f.Carpeta = texto(r, "Carpeta");
    f.Adenda = texto(r, "Adenda");
    f.CompraID = texto(r, "CompraID");
    f.IndCobPropia = entero(r, "IndCobPropia");

    // Datos is found through hijo, so a prefixed or differently cased Datos is still read. Its
    // Dua, Folio and Carpeta feed two structures: Dua goes to both Duaid and Dua, and Folio is
    // read as an integer for the adenda and as text for the data.
    const QDomNode datos = hijo(r, QStringLiteral("Datos"));
    WS_Adenda &a = f.FAdenda;
    a.NroCliente = texto(datos, "NroCliente");
    a.Contenedor = texto(datos, "Contenedor");
    a.folio = entero(datos, "Folio");
    a.ValorUSD = decimal(datos, "ValorUSD");
    a.KilosBrutos = decimal(datos, "KilosBrutos");
    a.Duaid = texto(datos, "Dua");
    WS_Datos &d = f.FDatos;
    d.Tipo_Oper = texto(datos, "TipoOper");
    d.Dua = texto(datos, "Dua");
    d.Folio = texto(datos, "Folio");
    d.Carpeta = texto(datos, "Carpeta");
    d.CarpetaCliente = texto(datos, "CarpetaCliente");
    d.Cif = texto(datos, "Cif");
    d.TCambio = texto(datos, "TCambio");
    d.CifPesos = texto(datos, "CifPesos");
    d.VNAPesos = texto(datos, "VnaPesos");
    d.Transporte = texto(datos, "Transporte");
    d.Deposito = texto(datos, "Deposito");
    d.Aduana = texto(datos, "Aduana");
    d.Bruto = texto(datos, "Bruto");
    d.Recibos = texto(datos, "Recibos");
    d.Anticipo = texto(datos, "Anticipo");
    d.Saldo = texto(datos, "Saldo");
    d.SaldoPrevio = texto(datos, "SaldoPrevio");

    // Each text-only child becomes one observation, in document order, whatever its tag name; the
    // observations are joined and rewrapped later by ajusto_observaciones.
    const QDomNode obs = hijo(r, QStringLiteral("Observaciones"));
    for (QDomElement e = obs.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (es_texto(e))
            f.Observaciones << e.text();

    f.fecha = yyyymmdd_a_fecha_xml(texto(r, "Fecha"));
    f.moneda = texto(r, "Moneda");
    f.TipoCambio = decimal(r, "TipoCambio");
    f.monedaDGI = texto(r, "MonedaDGI");
    f.RutEmisor = texto(r, "RutEmisor");
    f.NombreEmisor = texto(r, "NombreEmisor");
    f.CodCli = entero(r, "CodCli");
    f.CodCliExt = texto(r, "CodCliExt");
    f.TDocCliente = entero(r, "TDocCliente");
    f.TDocClienteDGI = entero(r, "TDocClienteDGI");
    f.NDocCliente = texto(r, "NDocCliente");
    f.NDocCFECliente = texto(r, "NDocCFECliente");
    f.emailFE = texto(r, "EmailFE");
    f.NomCliente = texto(r, "NomCliente");
    f.DirCliente = texto(r, "DirCliente");
    f.TelCliente = texto(r, "TelCliente");
    f.CiudadCliente = texto(r, "CiudadCliente");
    f.PaisCliente = texto(r, "PaisCliente");
    f.NombrePaisCliente = texto(r, "NombrePaisCliente");
    f.plazo = entero(r, "Plazo");
    f.total = decimal(r, "Total");
    f.TasaIvaBasico = decimal(r, "TasaIvaBasico");
    f.TasaIvaMinimo = decimal(r, "TasaIvaMinimo");

    por_cada(r, "Lineas", [&f](const QDomElement &e) {
        WS_Linea &l = *f.Lineas.add();
        l.Numero = entero(e, "Numero");
        l.Concepto = texto(e, "Concepto");
        l.DescConcepto = texto(e, "DescConcepto");
        l.TextoConcepto = texto(e, "TextoConcepto");
        l.Cantidad = decimal(e, "Cantidad");
        l.Importe = decimal(e, "Importe");
        l.Imponible = decimal(e, "Imponible");
        l.Tasa_Iva = decimal(e, "TasaIva");
        l.Tipo_Iva = entero(e, "TipoIva");
        l.Rubro = texto(e, "Rubro");
        // Only the exact text "S" marks a rounding line; "s", "Si" or an empty value give false.
        l.Redondeo = texto(e, "Redondeo") == QLatin1String("S");
        l.IndFact = entero(e, "IndFact");
    });
    por_cada(r, "DscRcgGlobal", [&f](const QDomElement &e) {
        WS_DescuentoRecargo &dr = *f.DescRec.add();
        dr.TipoDescRec = texto(e, "Tipo");
        dr.tipo = entero(e, "TipoLiq");
        dr.Glosa = texto(e, "Glosa");
        dr.valor = decimal(e, "Valor");
        dr.IndicadorFacturacion = entero(e, "IndFact");
    });
    // Amounts of one invoice are added up; an invoice whose amounts cancel
    // out leaves no association.
    por_cada(r, "Asociaciones", [&f](const QDomElement &e) {
        // Trace: two entries for invoice 10 with 100 and -100 sum to zero, so the entry is
        // deleted. A later entry for invoice 10 then creates a fresh association. Numero always
        // keeps the text of the last entry read for that invoice.
        WS_Aso_NC *a = f.Asos_NC.agrego(entero(e, "Factura"));
        a->Importe += decimal(e, "Importe");
        a->Numero = texto(e, "Numero");
        if (a->Importe.es_cero())
            for (int i = 0; i < f.Asos_NC.Count(); ++i)
                if (f.Asos_NC.get_item(i) == a)
                    f.Asos_NC.Delete(i);
    });
    por_cada(r, "Pagos", [&f](const QDomElement &e) {
        WS_Pago &p = *f.Pagos.add();
        p.MedPagId = texto(e, "Documento");
        p.PagNum = texto(e, "Numero");
        p.Importe = decimal(e, "Importe");
        p.PagFchEmi = doy_fecha_nodo(e, QStringLiteral("FechaEmision"), QString());
        p.PagFchVcm = doy_fecha_nodo(e, QStringLiteral("FechaVencimiento"), QString());
        p.Moneda = texto(e, "Moneda");
        p.DocPagCot = decimal(e, "TipoCambio");
        p.BcoId = entero(e, "BancoID");
    });
    return true;
}

// A greedy word wrap. With ancho 10, "abc defg hij" gives "abc defg" (8 characters), because
// adding " hij" would reach 12; "hij" then starts a new line. A word longer than ancho stands
// alone on its own line, uncut. Runs of blanks collapse into one, and no words give an empty list.
QStringList ajusto_observaciones(const QStringList &observaciones, int ancho)
{
    QString t = observaciones.join(u' ');
    // A line break inside an observation separates words like a blank.
    for (const QChar c : {u'\t', u'\n', u'\r'})
        t.replace(c, u' ');
    QStringList lineas;
    QString linea;
    for (const QString &palabra : t.split(u' ', Qt::SkipEmptyParts)) {
        if (!linea.isEmpty() && linea.size() + 1 + palabra.size() > ancho) {
            lineas << linea;
            linea.clear();
        }
        linea += (linea.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

// ---------------------------------------------------------------- the object

WS_Factura::WS_Factura(DBConn *db) : Fact(std::make_unique<WS_Fact>()), cons(std::make_unique<TImpQuery>(db))
{
    // cons is closed after the table check, so every later lookup through hay_ref_fact or
    // credenciales opens it afresh.
    sql::aseguro_tabla(*cons, tablas::ref_fact);
    cons->Close();
}

WS_Factura::~WS_Factura() = default;

// The pointers are stored as given, without ownership. envio_sistema_gestion accepts a null
// config_ and then sends an empty company code and branch 0.
void WS_Factura::vinculo(ESobre *sobre, efactConfig *config)
{
    sobre_ = sobre;
    config_ = config;
}

int WS_Factura::Numero_Doc() const { return Fact->numero; }

QString WS_Factura::Serie_Doc() const { return Fact->serie; }

// A lookup in ref_fact by family (codigo) and source value (valor_a). ref is written only when a
// row is found, so the caller's value survives a miss, and ref must point somewhere valid. The
// families used here are 1 for the document kind, 2 for the currency, and 3 for the bank.
bool WS_Factura::hay_ref_fact(int familia, const QString &valor, QString *ref)
{
    TImpQuery &q = *cons;
    const bool hay = sql::abro(q, {QStringLiteral("select valor_b from ref_fact where codigo=") + num(familia),
                                   QStringLiteral("and valor_a=") + q.StrQuoted(valor)});
    if (hay)
        *ref = q.FieldByName(QStringLiteral("valor_b")).AsString();
    q.Close();
    return hay;
}

// On a miss the value itself is the answer. For example, kind "X" with TipoPago 2 is looked up as
// "X2", and "X2" is sent unchanged when ref_fact holds no row for it.
QString WS_Factura::doy_ref_fact(int familia, const QString &valor)
{
    QString ref;
    return hay_ref_fact(familia, valor, &ref) ? ref : valor;
}

// A missing row leaves every field of the returned Credenciales at its default. seguridad is read
// only where the column exists, so older tables still load the other three fields.
WS_Factura::Credenciales WS_Factura::credenciales(int id)
{
    TImpQuery &q = *cons;
    Credenciales c;
    if (sql::abro(q, {QStringLiteral("select * from WS000001"), QStringLiteral("where id=") + num(id)})) {
        QList<Campo> campos{{"usuario", c.usuario}, {"pass", c.pass}, {"direccion", c.direccion}};
        // Older tables have no security column.
        if (q.hasField(QStringLiteral("seguridad")))
            campos << Campo("seguridad", c.seguridad);
        sql::leo_fila(q, {tablas::WS000001, campos});
    }
    q.Close();
    return c;
}

// seguridad is ignored. Every kind clears errores and informes, replaces Fact, and parses the
// lines joined with LF before dispatching. numera is cleared only for the ERP and file kinds. An
// unknown kind still parses the document and then returns false with nothing in errores.
bool WS_Factura::Envio_Factura(int tipo, QStringList &documento, const QString &usuario, const QString &clave,
                               const QString &direccion, const QString &seguridad, bool addSoapSecure)
{
    Q_UNUSED(seguridad);
    errores.clear();
    informes.clear();
    // A query answers for this document only: no signed CFE of an earlier
    // one is left to be taken for it.
    if (tipo == Ucfe && Consultar)
        XmlResult.clear();
    if (tipo == SistemaGestion || tipo == Ucfe || tipo == Sicfe)
        exijo_sin_transaccion(QStringLiteral("La entrega del documento"));
    Fact = std::make_unique<WS_Fact>();
    QString error;
    if (!cargo_documento(documento.join(u'\n'), *Fact, &error)) {
        errores << (QStringLiteral("No se pudo leer el documento a entregar: ") + error);
        return false;
    }
    switch (tipo) {
    case SistemaGestion:
        numera = false;
        return envio_sistema_gestion(direccion);
    case Archivo:
        numera = false;
        return envio_archivo(documento);
    case Ucfe:
        return envio_ucfe(documento, usuario, clave, direccion, addSoapSecure, Consultar);
    case Sicfe:
        return envio_sicfe(documento, direccion);
    default:
        return false;
    }
}

// Only the ERP kind cancels anything. Any other kind parses the document and returns false without
// adding a message to errores.
bool WS_Factura::Envio_Baja_Factura(int tipo, const QStringList &documento, const QString &usuario,
                                    const QString &clave, const QString &direccion, const QString &seguridad)
{
    Q_UNUSED(seguridad);
    errores.clear();
    informes.clear();
    if (tipo == SistemaGestion)
        exijo_sin_transaccion(QStringLiteral("La anulacion del documento"));
    Fact = std::make_unique<WS_Fact>();
    QString error;
    if (!cargo_documento(documento.join(u'\n'), *Fact, &error)) {
        errores << (QStringLiteral("No se pudo leer el documento a anular: ") + error);
        return false;
    }
    return tipo == SistemaGestion && baja_sistema_gestion(usuario, clave, direccion);
}

// ---------------------------------------------------------------- kind 2: the ERP

bool WS_Factura::envio_sistema_gestion(const QString &direccion)
{
    // f and Fact refer to the same object, so the tax reset and summed through Fact->iva in the
    // line loop is what f.iva reads when the tax item is built.
    const WS_Fact &f = *Fact;
    // Every delivery starts from an empty document: nothing of the previous
    // one can travel with it.
    doc = SDTDocumentoWS();
    doc.DocCabSerie = f.serie;
    doc.DocCabNro = f.numero;
    doc.DocCabFchEmi = f.fecha;
    doc.DocCabFchVal = f.fecha;
    doc.DocUsr = f.usuario;
    doc.DocCabRefNro = f.codigo;
    doc.DocCarpeta = f.Carpeta;
    doc.EmpMailFE = f.emailFE;
    // The currency is looked up in family 2 first; failing that, the pesos code maps to "2" and
    // anything else maps to "1".
    if (!hay_ref_fact(2, f.moneda, &doc.MonId))
        doc.MonId = f.moneda == kPesos ? QStringLiteral("2") : QStringLiteral("1");
    doc.DocCabImp = f.total;
    doc.DocEmpDue = config_ ? config_->CodComercio : QString();
    // A branch text that is not a number becomes 0. Branch 2 suppresses the rubro on every line
    // sent.
    doc.DocSucDue = static_cast<qint16>(config_ ? config_->sucursal.trimmed().toInt() : 0);
    doc.DocSucCom = doc.DocSucVen = doc.LugId = 1;
    doc.EmpId = QString::number(f.CodCli);
    doc.EmpDsc = f.NomCliente;
    doc.DocCod = doy_ref_fact(1, f.tipo + QString::number(f.TipoPago));
    // Document kind 4 is sent as "RUT" and kind 2 as "CED", each with its number. Any other kind
    // goes as "OTRO" with EmpRUC left empty, because doc was reset.
    if (f.TDocCliente == 4 || f.TDocCliente == 2) {
        doc.TpoDocId = f.TDocCliente == 4 ? QStringLiteral("RUT") : QStringLiteral("CED");
        doc.EmpRUC = f.NDocCliente;
    } else {
        doc.TpoDocId = QStringLiteral("OTRO");
    }
    doc.EmpDir = f.DirCliente;
    doc.EmpTel = f.TelCliente;
    doc.CndId = cnd(f.plazo);

    // Lines: one item per priced line; the text of every line is a detail
    // line of the priced line before it.
    Fact->iva = Dinero();
    Dinero suma;
    QString errorRubro;
    SDTDocumentoWS_DocLineasItem *redondeo = nullptr;
    // p numbers the priced lines and s numbers the position inside the current priced line's
    // group. Trace with amounts 100, 0, 0, 50: the detail pairs (p,s) are (1,1), (1,2), (1,3),
    // (2,1). Zero lines before any priced line get p 0 and s 1, 2 and so on.
    int p = 0, s = 0, det = 0;
    for (WS_Linea &l : Fact->Lineas) {
        if (!l.Importe.es_cero()) {
            ++p;
            s = 1;
            SDTDocumentoWS_DocLineasItem &item = doc.DocLineas.lleno(p - 1);
            item.DocPrdLin = static_cast<qint16>(p);
            item.PrdId = l.Concepto;
            // Concept "0" with a blank description becomes "-1" in Fact as well, so it is treated
            // as a rounding line. When several lines are rounding lines, redondeo ends on the last
            // one, and that line is exempt from the rubro check.
            if (l.DescConcepto.trimmed().isEmpty() && l.Concepto == QLatin1String("0"))
                l.Concepto = QStringLiteral("-1");
            if (l.Concepto == QLatin1String("-1")) {
                item.PrdId = QStringLiteral("REDONDEO");
                redondeo = &item;
            }
            item.PrdDsc = l.DescConcepto;
            item.DocPrdCnt = l.Cantidad;
            item.PresId = QStringLiteral("UNI");
            item.DocPrdUni = item.DocPrdImpPrd = l.Imponible;
            if (doc.DocSucDue != 2)
                item.DocPrdRub = l.Rubro;
            if (l.Tasa_Iva.signo() > 0) {
                SDTDocumentoWS_DocLineasItem_DocLinImpuestosItem &t = item.DocLinImpuestos.lleno(0);
                t.ImpId = 2;
                // For example, a rate of 22 on an amount of 100 gives 22.00, rounded to two
                // decimals per line; the per-line taxes are summed into Fact->iva.
                t.DocPrdIImp = (l.Tasa_Iva * l.Imponible / 100).redondeado(2);
                t.DocPrdIMto = l.Imponible;
                t.DocPrdIPcj = l.Tasa_Iva;
                Fact->iva += t.DocPrdIImp;
            }
            // Only the last line without a rubro is remembered. The check happens after the whole
            // document is built, and it stops the sending.
            if (l.Rubro.trimmed().isEmpty() && l.Concepto != QLatin1String("-1"))
                errorRubro = QStringLiteral("Error: ") + l.DescConcepto + QStringLiteral(" no tiene rubro definido");
            suma += l.Imponible;
        } else {
            ++s;
        }
        SDTDocumentoWS_LinDet &d = doc.DocLinDet.lleno(det++);
        d.DocPrdLin = static_cast<qint16>(p);
        d.DocPrdLinLin = static_cast<qint16>(s);
        d.DocPrdLinDet = l.TextoConcepto;
    }

    // Associated invoices: a slot each; one without a number stays empty.
    doc.seteo_largo_Asociaciones_NC(f.Asos_NC.Count());
    for (int i = 0; i < f.Asos_NC.Count(); ++i) {
        const WS_Aso_NC &a = *f.Asos_NC.get_item(i);
        bool ok = false;
        const int numero = a.Numero.trimmed().toInt(&ok);
        if (!ok || numero <= 0)
            continue;
        SDTDocumentoWS_DocAsociacionesItem &item = doc.DocAsociaciones.lleno(i);
        item.DocCodAso = f.tipo.left(1);
        item.DocCabSerieAso = QStringLiteral("A");
        item.DocCabNroAso = numero;
        item.DocCabImpAso = a.Importe;
    }

    // The tax, and the rounding line absorbing what lines and tax miss of
    // the total.
    Dinero diferencia = suma - f.total;
    if (f.iva.signo() > 0) {
        SDTDocumentoWS_DocImpuestoItem &t = doc.DocImpuesto.lleno(0);
        t.DocImpId = 2;
        t.DocImpMnt = trunco2(f.iva);
        diferencia += t.DocImpMnt;
    }
    diferencia = trunco2(diferencia);
    if (!diferencia.es_cero() && redondeo) {
        redondeo->DocPrdUni -= diferencia;
        redondeo->DocPrdImpPrd -= diferencia;
    }

    // TC carries the document's exchange rate, not the one of any payment.
    doc.seteo_Adenda();
    doc.DocAdenda->NroCliente = f.FAdenda.NroCliente;
    doc.DocAdenda->Contenedor = f.FAdenda.Contenedor;
    doc.DocAdenda->folio = f.FAdenda.folio;
    doc.DocAdenda->ValorUSD = f.FAdenda.ValorUSD;
    doc.DocAdenda->KilosBrutos = f.FAdenda.KilosBrutos;
    doc.DocAdenda->Duaid = f.FAdenda.Duaid;
    doc.DocAdenda->TC = f.TipoCambio;

    // The wrapped lines replace Fact's observations and are numbered from 1, at most 50 characters
    // each unless a single word is longer.
    Fact->Observaciones = ajusto_observaciones(f.Observaciones, 50);
    for (int i = 0; i < Fact->Observaciones.size(); ++i) {
        SDTDocumentoWS_DocObservacionesItem &o = doc.DocObservaciones.lleno(i);
        o.DocObsLin = static_cast<qint16>(i + 1);
        o.DocObsDet = Fact->Observaciones.at(i);
    }

    for (int i = 0; i < f.Pagos.Count(); ++i) {
        const WS_Pago &pago = *f.Pagos.get_item(i);
        SDTDocumentoWS_DocMediosPagoItem &m = doc.DocMediosPago.lleno(i);
        // The bank id is looked up in family 3; failing that, the document's own payment code is
        // sent. The currency follows the same pesos rule as the header.
        if (!hay_ref_fact(3, QString::number(pago.BcoId), &m.MedPagId))
            m.MedPagId = pago.MedPagId;
        m.PagNum = pago.PagNum;
        m.PagImp = pago.Importe;
        m.PagFchEmi = pago.PagFchEmi;
        m.PagFchVcm = pago.PagFchVcm;
        m.MPMonId = pago.Moneda == kPesos ? QStringLiteral("2") : QStringLiteral("1");
        m.DocPagCot = pago.DocPagCot;
    }

    // Nothing is sent when a line lacks its rubro; doc stays built for inspection.
    if (!errorRubro.isEmpty()) {
        errores << errorRubro;
        return false;
    }
    const auto puerto = GetxRecibirDocumentoSoapPort(false, direccion);
    // TiempoEspera bounds the call. Only estado "N" counts as accepted, and any other state
    // reports the ERP's description.
    puerto->pedido.espera = TiempoEspera;
    QString estado, descripcion;
    qint32 id = 0;
    try {
        puerto->Execute(doc, estado, descripcion, id);
    } catch (const std::exception &e) {
        // Whether the ERP took it is unknown: the clerk must check.
        errores << (QStringLiteral("No se Recibio OK del SIGE. Verifique si documento fue ingresado.") +
                    QStringLiteral("\nDetalle: ") + exceptionText(e));
        return false;
    }
    if (estado != QLatin1String("N")) {
        errores << (QStringLiteral("Ws Documento Error: ") + descripcion);
        return false;
    }
    informes << QStringLiteral("Ws Ingreso Documento Exitoso");
    return true;
}

bool WS_Factura::baja_sistema_gestion(const QString &usuario, const QString &clave, const QString &direccion)
{
    // doc is not reset here. Only the kind code, series and number are passed to Execute, so
    // whatever else doc holds does not travel. An exception from Execute is not caught here and
    // reaches the caller.
    doc.DocCabSerie = Fact->serie;
    doc.DocCabNro = Fact->numero;
    // The ERP knows the document by the kind code it was received under.
    doc.DocCod = doy_ref_fact(1, Fact->tipo + QString::number(Fact->TipoPago));
    const auto puerto = GetxAnuDocSoapPort(false, usuario, clave, direccion);
    puerto->pedido.espera = TiempoEspera;
    QString estado, descripcion;
    puerto->Execute(doc.DocCod, QString(), doc.DocCabSerie, doc.DocCabNro, estado, descripcion);
    if (estado != QLatin1String("N")) {
        errores << (QStringLiteral("Ws Anulacion de Documento con error: ") + descripcion);
        return false;
    }
    informes << QStringLiteral("Ws Anulacion de Documento Exitoso");
    return true;
}

// ---------------------------------------------------------------- kind 3: a file

bool WS_Factura::envio_archivo(const QStringList &documento)
{
    // The file name is fixed, so each delivery replaces the previous file. Every line, the last
    // included, is written in the ANSI code page followed by CR LF.
    const QString archivo = QDir(proveedores::carpeta_archivo()).filePath(QStringLiteral("VizeVeded.xml"));
    QByteArray bytes;
    for (const QString &linea : documento)
        bytes += orv::toAnsi(linea) + "\r\n";
    // The program that takes the file up never sees half of it.
    grabo_archivo(archivo, bytes, QStringLiteral("No se pudo escribir el archivo %1: %2"));
    return true;
}

// ---------------------------------------------------------------- SAP

void WS_Factura::envio_SAP(const QStringList &documento)
{
    // With no SAP address configured nothing happens. The lines are posted as given, and the
    // answer is not read, so a failure raised by Post is the only outcome the caller sees.
    const QString direccion = proveedores::direccion_sap();
    if (direccion.isEmpty())
        return;
    exijo_sin_transaccion(QStringLiteral("El envio a SAP"));
    THttpsClient http;
    http.Timeout = TiempoEspera;
    http.Post(direccion, documento);
}
