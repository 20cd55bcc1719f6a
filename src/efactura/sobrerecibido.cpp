// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/sobrerecibido.h"

#include "common/error.h"
#include "common/xmlnodes.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/modulofirma.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

namespace {

// The first child element whose name without prefix is exactly `nombre`.
QDomElement hijo(const QDomNode &padre, const char *nombre)
{
    // Matches the exact local name, with any prefix or none. Returns a null element when nothing
    // matches, so later reads on it yield empty values.
    for (QDomElement c = padre.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (quito_prefijo(c.tagName()) == QLatin1String(nombre))
            return c;
    return QDomElement();
}

QString texto(const QDomNode &n, const char *nombre) { return doy_texto_nodo(n, QLatin1String(nombre)); }
int entero(const QDomNode &n, const char *nombre) { return doy_entero_nodo(n, QLatin1String(nombre)); }
// True only when the integer read is exactly 1; 0, any other value or a missing element gives
// false.
bool uno(const QDomNode &n, const char *nombre) { return entero(n, nombre) == 1; }
// Found as the texts are, a prefixed name too: the date reader alone takes
// the exact name, and a CFE whose elements carry a prefix would come without
// its dates.
QDate fecha(const QDomNode &n, const char *nombre)
{
    // When a child has exactly this name, that name is used. Otherwise doy_nodo finds it under a
    // prefix, and its real name (for example "ns:FchEmis") is passed on so that the exact-name
    // date reader matches it. When it is not found at all, the plain name stays and the reader
    // finds nothing.
    QString nombreHallado = QLatin1String(nombre);
    if (n.firstChildElement(nombreHallado).isNull())
        if (const QDomNode hallado = doy_nodo(n, nombreHallado); !hallado.isNull())
            nombreHallado = hallado.nodeName();
    return doy_fecha_nodo(n, nombreHallado, QStringLiteral("yyyy-MM-dd"));
}
// Amounts are read exactly; what is no number is 0.
Dinero monto(const QDomNode &n, const char *nombre) { return Dinero::de_texto(texto(n, nombre)); }
// The same exact amount, turned into the four-decimal fixed form by cfe::a_fijo4.
cfe::Fijo4 fijo(const QDomNode &n, const char *nombre) { return cfe::a_fijo4(monto(n, nombre)); }

void leo_id_doc(const QDomElement &id, EDocumento &d)
{
    d.TipoCFE = texto(id, "TipoCFE");
    d.Serie = texto(id, "Serie");
    d.Numero = entero(id, "Nro");
    d.fecha = fecha(id, "FchEmis");
    d.Fecha_Vencimiento = fecha(id, "FchVenc");
    d.Forma_Pago = entero(id, "FmaPago");
    d.Tipo_Traslado = entero(id, "TipoTraslado");
    d.Indic_Montos_Brutos = entero(id, "MntBruto");
    d.ModVenta = entero(id, "ModVenta");
    d.Via_Transp = entero(id, "ViaTransp");
    d.Indicador_cobranza_propia = uno(id, "IndCobPropia");
    d.Pagos_a_Cuenta = uno(id, "IndPagCta3ros");
    d.Clausula_Venta = texto(id, "ClauVenta");
}

void leo_emisor(const QDomElement &e, EDocumento &d)
{
    d.Rut_Emisor = texto(e, "RUCEmisor");
    d.Nombre_Emisor = texto(e, "RznSoc");
    d.Sucursal_Codigo = texto(e, "CdgDGISucur");
    d.Domicilio_Fiscal = texto(e, "DomFiscal");
    d.Ciudad = texto(e, "Ciudad");
    d.Departamento = texto(e, "Departamento");
}

void leo_receptor(const QDomElement &r, EDocumento &d)
{
    d.Tipo_doc_Receptor = entero(r, "TipoDocRecep");
    d.Pais_Receptor = texto(r, "CodPaisRecep");
    // The country's name is filled with its code as read.
    d.Nombre_Pais_Receptor = d.Pais_Receptor;
    // Only the code "UY" reads the Uruguayan document number. Any other code, an empty one
    // included, reads DocRecepExt instead.
    if (d.Pais_Receptor == QLatin1String("UY"))
        d.Nro_doc_Receptor_Uruguayo = texto(r, "DocRecep");
    else
        d.Nro_doc_Receptor_Extranjero = texto(r, "DocRecepExt");
    d.Nombre_Receptor = texto(r, "RznSocRecep");
    d.Direccion_Receptor = texto(r, "DirRecep");
    d.Departamento_Receptor = texto(r, "DeptoRecep");
    d.Ciudad_Receptor = texto(r, "CiudadRecep");
}

void leo_totales(const QDomElement &t, EDocumento &d)
{
    d.Tipo_moneda = texto(t, "TpoMoneda");
    d.Tipo_cambio = fijo(t, "TpoCambio");
    d.Tasa_minima_iva = fijo(t, "IVATasaMin");
    d.Tasa_basica_iva = fijo(t, "IVATasaBasica");
    d.Total_Monto_Retenido_percibido = fijo(t, "MntTotRetenido");
    d.AMntNoGrv = monto(t, "MntNoGrv");
    d.AMntNetoIvaTasaMin = monto(t, "MntNetoIvaTasaMin");
    d.AMntNetoIVATasaBasica = monto(t, "MntNetoIVATasaBasica");
    d.AMntIVATasaMin = monto(t, "MntIVATasaMin");
    d.AMntIVATasaBasica = monto(t, "MntIVATasaBasica");
    // The fixed-point totals are derived from the exact amounts just read, so each pair holds the
    // same value.
    d.Total_monto_no_gravado = cfe::a_fijo4(d.AMntNoGrv);
    d.Total_monto_neto_iva_minimo = cfe::a_fijo4(d.AMntNetoIvaTasaMin);
    d.Total_monto_neto_iva_basico = cfe::a_fijo4(d.AMntNetoIVATasaBasica);
    d.Total_iva_tasa_minima = cfe::a_fijo4(d.AMntIVATasaMin);
    d.Total_iva_tasa_basica = cfe::a_fijo4(d.AMntIVATasaBasica);
    // The other parts MntTotal is made of, for checking it.
    d.Total_monto_exportacion = fijo(t, "MntExpoyAsim");
    d.Total_monto_impuesto_percibido = fijo(t, "MntImpuestoPerc");
    d.Total_monto_Iva_en_suspenso = fijo(t, "MntIVaenSusp");
    d.Total_monto_neto_iva_otra_tasa = fijo(t, "MntNetoIVAOtra");
    d.Total_iva_otras_tasas = fijo(t, "MntIVAOtra");
    d.AMontoNF = monto(t, "MontoNF");
    d.Monto_no_facturable = d.AMontoNF;
    // An e-Resguardo (type 182) is read with no MntTotal or MntPagar; both its total and its
    // amount to pay come from MntTotRetenido.
    const bool resguardo = d.TipoCFE == QLatin1String("182");
    d.AMntTotal = monto(t, resguardo ? "MntTotRetenido" : "MntTotal");
    d.AMntPagar = monto(t, resguardo ? "MntTotRetenido" : "MntPagar");
    d.Total_Monto_Total = cfe::a_fijo4(d.AMntTotal);
    d.Total_Monto_QR = d.Total_Monto_Total;
    d.Monto_total_a_pagar = d.AMntPagar;
}

void leo_lineas(const QDomElement &detalle, EDocumento &d)
{
    // Every child element of Detalle becomes a line, whatever its name. When Detalle is missing,
    // the loop runs zero times and no lines are added.
    for (QDomElement i = detalle.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
        ELinea &l = *d.Lineas.add();
        l.Nro_Linea = entero(i, "NroLinDet");
        l.Indicador_de_facturacion = entero(i, "IndFact");
        l.nombre_del_producto = texto(i, "NomItem");
        l.descripcion_adicional = texto(i, "DscItem");
        l.cantidad = monto(i, "Cantidad");
        l.unidad_de_medida = texto(i, "UniMed");
        l.precio_unitario = monto(i, "PrecioUnitario");
        l.Monto_Item = monto(i, "MontoItem");
        // A line counts as rounding only when its item name is exactly "REDONDEO", case included.
        l.redondeo = l.nombre_del_producto == QLatin1String("REDONDEO");
        // One RetencPercep node per line is read, into a single entry of the line's list.
        const QDomNode ret = doy_nodo(i, QStringLiteral("RetencPercep"));
        if (!ret.isNull()) {
            RetencPercep &r = *l.Retenciones_Percepciones.add();
            r.CodRet = texto(ret, "CodRet");
            r.Tasa = monto(ret, "Tasa");
            r.MntSujetoaRet = monto(ret, "MntSujetoaRet");
            r.ValRetPerc = monto(ret, "ValRetPerc");
        }
    }
}

void leo_secciones(const QDomElement &tipo, const QString &rutSobre, EDocumento &d)
{
    // A missing section gives a null element; its firstChildElement is null too, so the loop adds
    // nothing.
    for (QDomElement c = hijo(tipo, "DscRcgGlobal").firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        DescuentoRecargo &dr = *d.DescuentosRecargos.add();
        dr.Glosa = texto(c, "GlosaDR");
        dr.TipoDescRec = texto(c, "TpoMovDR");
        dr.valor = monto(c, "ValorDR");
        dr.montoValor = dr.valor;
        dr.IndicadorFacturacion = entero(c, "IndFactDR");
        // Every global discount or surcharge read here gets tipo 1, and its montoValor equals its
        // valor.
        dr.tipo = 1;
    }
    for (QDomElement c = hijo(tipo, "MediosPago").firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        MedioDePago &m = *d.MediosDePago.add();
        m.CodigoMedioPago = entero(c, "CodMP");
        m.Glosa = texto(c, "GlosaMP");
        m.Orden = entero(c, "OrdenMP");
        m.Valor = monto(c, "ValorPago");
    }
    for (QDomElement c = hijo(tipo, "Referencia").firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        Referencia &r = *d.Referencias.add();
        r.TipoDoc = texto(c, "TpoDocRef");
        r.Serie = texto(c, "Serie");
        r.Numero = entero(c, "NroCFERef");
    }
    // Only the first child of Compl_Fiscal is read. Its RUCEmisor is the envelope's RUT passed in
    // by the caller, not a value taken from the CFE.
    const QDomElement complemento = hijo(tipo, "Compl_Fiscal").firstChildElement();
    if (!complemento.isNull()) {
        Complemento_Fiscal &c = *d.Complemento_Fiscal.add();
        c.RUCEmisor = rutSobre;
        c.TipoDocMdte = entero(complemento, "TipoDocMdte");
        c.Pais = texto(complemento, "Pais");
        c.DocMdte = texto(complemento, "DocMdte");
        c.NombreMdte = texto(complemento, "NombreMdte");
    }
    const QDomElement cae = hijo(tipo, "CAEData");
    if (!cae.isNull()) {
        d.Cae_Id = texto(cae, "CAE_ID");
        d.CaeNroDesde = entero(cae, "DNro");
        d.CaeNroHasta = entero(cae, "HNro");
        d.CaeFechaVenc = texto(cae, "FecVenc");
    }
}

QDomDocument leo_dom(const QByteArray &bytes)
{
    QDomDocument doc;
    QString error;
    // Raises EOrvError with the XML reader's own reason appended.
    if (!leo_documento_xml(bytes, doc, &error))
        throw EOrvError(QStringLiteral("El CFE recibido no es XML valido (%1)").arg(error));
    return doc;
}

} // namespace

SobreRecibido leo_sobre_recibido(const QString &texto)
{
    SobreRecibido s;
    // The CFEs are split out and the root is judged by the signing module, working on the text as
    // UTF-8. Here only the cover's fields are read.
    const firma::Sobre sobre = firma::modulo().leo_sobre(texto.toUtf8());
    s.raizEsperada = sobre.raizEsperada;
    if (sobre.conCaratula) {
        // The cover goes through leo_dom, so a cover that is not XML raises EOrvError. Its missing
        // fields read as empty, and CantCFE as whatever doy_entero_nodo returns for an absent
        // node.
        const QDomElement caratula = leo_dom(sobre.caratula).documentElement();
        s.conCaratula = true;
        s.RUCEmisor = doy_texto_nodo(caratula, QStringLiteral("RUCEmisor"));
        s.RutReceptor = doy_texto_nodo(caratula, QStringLiteral("RutReceptor"));
        s.Idemisor = doy_texto_nodo(caratula, QStringLiteral("Idemisor"));
        s.Fecha = doy_texto_nodo(caratula, QStringLiteral("Fecha"));
        s.CantCFE = doy_entero_nodo(caratula, QStringLiteral("CantCFE"));
    }
    s.cfes = sobre.cfes;
    return s;
}

bool leo_cfe_recibido(const QByteArray &cfe, const QString &rutSobre, EDocumento &d)
{
    const QDomDocument doc = leo_dom(cfe);
    // The root is the CFE element and its first child element is the document type. Without such a
    // child, tipo is null, so Encabezado is null and the function returns false before writing to
    // d.
    const QDomElement tipo = doc.documentElement().firstChildElement();
    const QDomElement encabezado = hijo(tipo, "Encabezado");
    if (encabezado.isNull())
        return false;
    // Only the Receptor is optional. The other sections are read even when absent, which leaves
    // empty texts and the readers' values for missing nodes.
    d.TmstFirma = texto(tipo, "TmstFirma");
    leo_id_doc(hijo(encabezado, "IdDoc"), d);
    leo_emisor(hijo(encabezado, "Emisor"), d);
    const QDomElement receptor = hijo(encabezado, "Receptor");
    if (!receptor.isNull())
        leo_receptor(receptor, d);
    leo_totales(hijo(encabezado, "Totales"), d);
    leo_lineas(hijo(tipo, "Detalle"), d);
    leo_secciones(tipo, rutSobre, d);
    return true;
}

bool firma_cfe_valida(const QByteArray &cfe, QString *motivo)
{
    // An EOrvError from the signing module becomes false, with its message in *motivo when a
    // pointer is given. Exceptions of other types pass through.
    try {
        return firma::modulo().verifico(cfe, motivo);
    } catch (const EOrvError &e) {
        if (motivo)
            *motivo = e.message();
        return false;
    }
}

bool totales_recibidos_coinciden(const EDocumento &d)
{
    // An empty currency means the CFE declared no totals. Types 182 and 282 are also let through
    // without any check.
    if (d.Tipo_moneda.isEmpty() || d.TipoCFE == QLatin1String("182") || d.TipoCFE == QLatin1String("282"))
        return true;
    // Worked case: MntNoGrv 100, MntNetoIVATasaBasica 1000 and MntIVATasaBasica 220 add up to
    // 1320, so MntTotal must be exactly 1320. With nothing retained and MontoNF 0.5, MntPagar must
    // then be 1320.5. Both comparisons are exact.
    const Dinero partes = d.AMntNoGrv + cfe::de_fijo4(d.Total_monto_exportacion) +
                          cfe::de_fijo4(d.Total_monto_impuesto_percibido) +
                          cfe::de_fijo4(d.Total_monto_Iva_en_suspenso) + d.AMntNetoIvaTasaMin +
                          d.AMntNetoIVATasaBasica + cfe::de_fijo4(d.Total_monto_neto_iva_otra_tasa) + d.AMntIVATasaMin +
                          d.AMntIVATasaBasica + cfe::de_fijo4(d.Total_iva_otras_tasas);
    // An export e-remito's totals end at MntTotal: there is nothing to pay.
    return partes == d.AMntTotal &&
           (es_remito_exportacion(d.TipoCFE) ||
            d.AMntPagar == d.AMntTotal + cfe::de_fijo4(d.Total_Monto_Retenido_percibido) + d.AMontoNF);
}

QString leo_estado_consulta(const QString &respuesta)
{
    QDomDocument xml;
    // Text that is not XML yields an empty state rather than raising.
    if (!leo_documento_xml(respuesta, xml))
        return QString();
    const QDomNode ack = doy_nodo(xml.documentElement(), QStringLiteral("Ackconsultaestadocfe"));
    const QString estado = ack.isNull() ? QString() : doy_texto_nodo(ack, QStringLiteral("EstadoCFE"));
    // A state is a short code ("AE", "BE", "CE", "IN") that fits the
    // register's column; a message of the service in its place is no state.
    static const QRegularExpression codigo(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    // "AE" passes. A longer text such as "Error" or "Rechazado", or one with spaces or symbols,
    // gives an empty result.
    return codigo.match(estado).hasMatch() ? estado : QString();
}
