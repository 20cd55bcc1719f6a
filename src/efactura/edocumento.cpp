// SPDX-License-Identifier: LicenseRef-Orvelina
// The CFE writer. Every text value goes through cfe::valor_xml once, cut to
// the tax authority's length before it is escaped, so no value can break or
// overflow the document.
#include "efactura/edocumento.h"

#include "efactura/calculosdocumento.h"
#include "efactura/cfexml.h"
#include "efactura/clasescfe.h"
#include "efactura/firmadorcfe.h"
#include "efactura/tipos_doc_dgi.h"

#include "common/numeros.h"

using cfe::abro;
using cfe::cierro;
using cfe::formateo_cantidad;
using cfe::formateo_numero;
using cfe::valor_xml;

namespace {

EDocumento::FuenteMontoMinimo &fuente_minimo()
{
    static EDocumento::FuenteMontoMinimo f;
    return f;
}

EDocumento::Reloj &reloj()
{
    static EDocumento::Reloj r;
    return r;
}

const QString kXmlSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXmlSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

bool es_resguardo(const QString &tipo) { return tipo == QLatin1String("182") || tipo == QLatin1String("282"); }
bool es_remito_exportacion(const QString &tipo) { return tipo == QLatin1String("124") || tipo == QLatin1String("224"); }

QString monto(double x) { return formateo_numero(2, x); }
QString fecha_iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The tax authority's lengths of the free texts of the CFE. Codes and
// identity numbers are never cut: a shortened code would name something else.
namespace largo {
constexpr int RznSoc = 150, NomComercial = 30, EmiSucursal = 20, DomFiscal = 70, Ciudad = 30, Departamento = 30,
              DocRecepExt = 20, Direccion = 70, PaisRecep = 30, InfoAdicional = 150, LugarDestEnt = 100,
              CompraID = 50, NomItem = 80, DscItem = 1000, UniMed = 4, Codigo = 0;
} // namespace largo

// The body, line by line, with the document's prefixes.
class Cuerpo {
public:
    Cuerpo(const QString &nsl, const QString &nsr) : NSL(nsl), NSR(nsr) {}
    void abre(const char *n) { l << abro(NSL, QLatin1String(n)); }
    void cierra(const char *n) { l << cierro(NSR, QLatin1String(n)); }
    void hoja(const char *n, const QString &contenido) { l << cfe::hoja(NSL, NSR, QLatin1String(n), contenido); }
    void texto(const char *n, const QString &valor, int lmax) { hoja(n, valor_xml(valor, lmax)); }
    void entero(const char *n, qint64 v) { hoja(n, QString::number(v)); }
    void fragmento(const QString &f)
    {
        if (!f.isEmpty())
            l << f;
    }

    QStringList l;

private:
    QString NSL, NSR;
};

} // namespace

// ---------------------------------------------------------------- life

EDocumento::EDocumento(Tipos_Doc_DGI *tipos) : TiposDoc(tipos) {}

EDocumento::~EDocumento() = default;

void EDocumento::set_fuente_monto_minimo(FuenteMontoMinimo fuente) { fuente_minimo() = std::move(fuente); }

void EDocumento::set_reloj(Reloj r) { reloj() = std::move(r); }

QDateTime EDocumento::ahora() { return reloj() ? reloj()() : QDateTime::currentDateTime(); }

bool EDocumento::lleva_complemento(const QString &TipoDoc)
{
    static const QStringList tipos = {QStringLiteral("131"), QStringLiteral("132"), QStringLiteral("133"),
                                      QStringLiteral("141"), QStringLiteral("142"), QStringLiteral("143")};
    return tipos.contains(TipoDoc);
}

QString normalizo_cedula(const QString &texto)
{
    QString s = texto;
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s = s.trimmed();
    qsizetype fin = 0;
    while (fin < s.size() && s.at(fin).isDigit() && s.at(fin).unicode() < 128)
        ++fin;
    QString digitos = s.left(fin);
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

// ---------------------------------------------------------------- totals feed

void EDocumento::calculo_totales_iva()
{
    TCalculosDocumento *calculadoras[] = {&CalculosDocumento, &CalculosEnvioDGI};
    for (TCalculosDocumento *c : calculadoras) {
        c->inicializo();
        c->setTasa_Iva_Minimo(cfe::de_fijo4(Tasa_minima_iva));
        c->setTasa_Iva_Basico(cfe::de_fijo4(Tasa_basica_iva));
        c->setIndicador_Montos_Brutos(Indic_Montos_Brutos);
    }
    RetencionesPercepciones.Clear();

    for (ELinea &linea : Lineas) {
        if (linea.descuentaDescuentos)
            linea.Monto_Item = linea.Monto_Item - linea.monto_descuento;
        const double m = cfe::r4(linea.Monto_Item);
        for (TCalculosDocumento *c : calculadoras)
            c->AddItem(linea.Indicador_de_facturacion, m);
        for (const RetencPercep &r : linea.Retenciones_Percepciones) {
            double v = cfe::r4(r.ValRetPerc);
            if (linea.Indicador_de_facturacion == 9)
                v = -v;
            for (TCalculosDocumento *c : calculadoras)
                c->AddRetencionPercepcion(r.CodRet, v);
            RetencionesPercepciones.agrego(r.CodRet, v);
        }
    }

    for (DescuentoRecargo &d : DescuentosRecargos) {
        for (TCalculosDocumento *c : calculadoras) {
            if (d.TipoDescRec == QLatin1String("D"))
                c->AddDescuento(d.IndicadorFacturacion, d.tipo, d.valor);
            else if (d.TipoDescRec == QLatin1String("R"))
                c->AddRecargo(d.IndicadorFacturacion, d.tipo, d.valor);
        }
        if (d.tipo == 2) {
            d.imponible = CalculosEnvioDGI.GetMontoIndicador(d.IndicadorFacturacion);
            d.montoValor = d.imponible * d.valor / 100.0;
        } else {
            d.imponible = d.valor;
            d.montoValor = d.valor;
        }
    }
}

// ---------------------------------------------------------------- receiver rule

bool EDocumento::hayQueEnviarReceptor(double Monto_Minimo_pesos)
{
    if (Siempre_Envia_Receptor)
        return true;
    if (!es_eticket(TipoCFE))
        return true;
    const double factor = Tipo_moneda == QLatin1String("UYU") ? 1.0 : cfe::de_fijo4(Tipo_cambio);
    // Money compared as money: the product's binary noise must not decide.
    const double importe = cfe::r2((CalculosEnvioDGI.MntTotal() - CalculosEnvioDGI.Monto_Iva()) * factor);
    return importe >= Monto_Minimo_pesos;
}

// ---------------------------------------------------------------- detail lines

QString EDocumento::Xml_ELineas() const
{
    const bool resguardo = es_resguardo(TipoCFE);
    const bool remito = es_eremito(TipoCFE);
    const bool remitoExpo = es_remito_exportacion(TipoCFE);
    const bool conPrecio = !resguardo && !remito;
    Cuerpo c(NSL, NSR);
    int n = 0;
    for (const ELinea &linea : Lineas) {
        c.abre("Item");
        c.entero("NroLinDet", ++n);
        if (resguardo) {
            if (linea.Indicador_de_facturacion > 0)
                c.entero("IndFact", linea.Indicador_de_facturacion);
            c.fragmento(linea.Retenciones_Percepciones.Xml_Retenciones(NSL, NSR));
        } else {
            if (!linea.codigo_producto.isEmpty()) {
                c.abre("CodItem");
                c.texto("TpoCod", linea.tipo_codigo_producto, largo::Codigo);
                c.texto("Cod", linea.codigo_producto, largo::Codigo);
                c.cierra("CodItem");
            }
            if (linea.Indicador_de_facturacion > 0 && !remitoExpo)
                c.entero("IndFact", linea.Indicador_de_facturacion);
            c.texto("NomItem", linea.nombre_del_producto, largo::NomItem);
            if (!linea.DscItem.isEmpty())
                c.texto("DscItem", linea.DscItem, largo::DscItem);
            c.hoja("Cantidad", formateo_cantidad(linea.cantidad));
            const QString unidad = linea.unidad_de_medida.trimmed().isEmpty() ? QStringLiteral("N/A")
                                                                               : linea.unidad_de_medida;
            c.texto("UniMed", unidad, largo::UniMed);
            if (conPrecio) {
                c.hoja("PrecioUnitario", formateo_numero(6, linea.precio_unitario));
                if (linea.monto_descuento > 0)
                    c.hoja("DescuentoMonto", monto(linea.monto_descuento));
                c.fragmento(linea.Retenciones_Percepciones.Xml_Retenciones(NSL, NSR));
                c.hoja("MontoItem", monto(linea.Monto_Item));
            }
        }
        c.cierra("Item");
    }
    return cfe::junto_lineas(c.l);
}

// ---------------------------------------------------------------- the CFE

QString EDocumento::Xml_EFactura(const FirmadorCFE *Signer, bool Uruware, bool Sicfe, bool Agregar_Adenda)
{
    // 1. Prefixes.
    QString declaracion = QStringLiteral("xmlns");
    NSL.clear();
    NSR.clear();
    if (!NS.isEmpty()) {
        NSL = NS + QLatin1Char(':');
        NSR = NSL;
        declaracion = QStringLiteral("xmlns:") + NS;
    }
    const QString ns = QString::fromLatin1(kNamespaceCFE);

    // 2. Totals.
    calculo_totales_iva();

    // 3. The CFE's start tag; a provider numbers the CFE itself.
    QString inicio;
    if (Uruware) {
        inicio = QLatin1Char('<') + NSL + QStringLiteral("CFE ") + declaracion + QStringLiteral("=\"") + ns +
                 QStringLiteral("\" xmlns:xsd=\"") + kXmlSchema + QStringLiteral("\" xmlns:xsi=\"") +
                 kXmlSchemaInstance + QStringLiteral("\" version=\"1.0\">");
        Numero = 0;
    } else {
        inicio = QLatin1Char('<') + NSL + QStringLiteral("CFE version=\"1.0\" ") + declaracion + QStringLiteral("=\"") +
                 ns + QStringLiteral("\">");
        if (Sicfe)
            Numero = 0;
    }

    // 4-8. Type mapping and receiver checks.
    if (TipoCFE == QLatin1String("F01"))
        TipoCFE = Tipo_doc_Receptor == 2 ? QStringLiteral("111") : QStringLiteral("101");
    const double montoMinimo = fuente_minimo() ? fuente_minimo()(fecha) : 0.0;
    if (montoMinimo == 0 && TipoCFE == QLatin1String("101"))
        return QStringLiteral("Error: No se pudo obtener Monto minimo en pesos");
    if (TipoCFE == QLatin1String("C01"))
        TipoCFE = Tipo_doc_Receptor == 2 ? QStringLiteral("112") : QStringLiteral("102");
    if (Tipo_doc_Receptor == 2 && !ValidarRut(Nro_doc_Receptor_Uruguayo))
        return QStringLiteral("Error: Rut del destinatario Invalido");
    if (Tipo_doc_Receptor == 3)
        Nro_doc_Receptor_Uruguayo = normalizo_cedula(Nro_doc_Receptor_Uruguayo);

    // 9. The body element.
    const QString tag = TiposDoc ? TiposDoc->doy_Tag(TipoCFE) : QString();
    if (tag.isEmpty())
        return QStringLiteral("Error: No se encontro tag de documento en base de datos.");

    const bool remito = es_eremito(TipoCFE);
    const bool resguardo = es_resguardo(TipoCFE);
    const bool exportacion = es_exportacion(TipoCFE);
    const bool sinIva = resguardo || exportacion || es_remito_exportacion(TipoCFE);
    TCalculosDocumentoEnvioDGI &t = CalculosEnvioDGI;

    Cuerpo c(NSL, NSR);
    c.l << inicio;
    c.l << QLatin1Char('<') + NSL + tag + QLatin1Char('>');
    // The schema asks every CFE for its time stamp, with its true offset.
    c.hoja("TmstFirma", cfe::fecha_hora_xml(ahora()));
    c.abre("Encabezado");

    c.abre("IdDoc");
    c.texto("TipoCFE", TipoCFE, largo::Codigo);
    if (Numero > 0) {
        c.texto("Serie", Serie, largo::Codigo);
        c.entero("Nro", Numero);
    } else if (Sicfe) {
        c.hoja("Serie", QString());
        c.hoja("Nro", QString());
    }
    c.hoja("FchEmis", fecha_iso(fecha));
    if (Indic_Montos_Brutos > 0)
        c.entero("MntBruto", Indic_Montos_Brutos);
    if (Forma_Pago > 0)
        c.entero("FmaPago", Forma_Pago);
    if (Forma_Pago == 2 && !exportacion)
        c.hoja("FchVenc", fecha_iso(Fecha_Vencimiento));
    if (Tipo_Traslado > 0)
        c.entero("TipoTraslado", Tipo_Traslado);
    if (!Clausula_Venta.isEmpty())
        c.texto("ClauVenta", Clausula_Venta, largo::Codigo);
    if (ModVenta > 0)
        c.entero("ModVenta", ModVenta);
    if (Via_Transp > 0)
        c.entero("ViaTransp", Via_Transp);
    if (Pagos_a_Cuenta)
        c.hoja("IndPagCta3ros", QStringLiteral("1"));
    if (Indicador_cobranza_propia)
        c.hoja("IndCobPropia", QStringLiteral("1"));
    c.cierra("IdDoc");

    c.abre("Emisor");
    c.texto("RUCEmisor", Rut_Emisor, largo::Codigo);
    c.texto("RznSoc", Nombre_Emisor, largo::RznSoc);
    c.texto("NomComercial", Nombre_Comercial_Emisor.isEmpty() ? Nombre_Emisor : Nombre_Comercial_Emisor,
            largo::NomComercial);
    if (!Sucursal_Nombre.isEmpty())
        c.texto("EmiSucursal", Sucursal_Nombre, largo::EmiSucursal);
    if (!Sucursal_Codigo.isEmpty())
        c.texto("CdgDGISucur", Sucursal_Codigo, largo::Codigo);
    c.texto("DomFiscal", Domicilio_Fiscal, largo::DomFiscal);
    c.texto("Ciudad", Ciudad, largo::Ciudad);
    c.texto("Departamento", Departamento, largo::Departamento);
    c.cierra("Emisor");

    Envia_Receptor = hayQueEnviarReceptor(montoMinimo);
    if (Envia_Receptor) {
        c.abre("Receptor");
        c.entero("TipoDocRecep", Tipo_doc_Receptor);
        if (Pais_Receptor.isEmpty())
            return QStringLiteral("Error: Pais del Receptor Invalido");
        c.texto("CodPaisRecep", Pais_Receptor, largo::Codigo);
        if (!Nro_doc_Receptor_Uruguayo.isEmpty()) {
            c.texto("DocRecep", Nro_doc_Receptor_Uruguayo, largo::Codigo);
        } else {
            if (Nro_doc_Receptor_Extranjero.isEmpty())
                return QStringLiteral("Error: Nro de Documento de Receptor Extranjero invalido");
            c.texto("DocRecepExt", Nro_doc_Receptor_Extranjero, largo::DocRecepExt);
        }
        c.texto("RznSocRecep", Nombre_Receptor, largo::RznSoc);
        c.texto("DirRecep", Direccion_Receptor, largo::Direccion);
        c.texto("CiudadRecep", Ciudad_Receptor, largo::Ciudad);
        if (!Departamento_Receptor.isEmpty())
            c.texto("DeptoRecep", Departamento_Receptor, largo::Departamento);
        if (!Nombre_Pais_Receptor.isEmpty())
            c.texto("PaisRecep", Nombre_Pais_Receptor, largo::PaisRecep);
        const QString cp = solo_digitos(cod_postal_receptor).trimmed();
        if (!cp.isEmpty())
            c.texto("CP", cp, largo::Codigo);
        if (!Info_adicional_receptor.trimmed().isEmpty())
            c.texto("InfoAdicional", Info_adicional_receptor, largo::InfoAdicional);
        if (!Lugar_destino_o_entrega.isEmpty())
            c.texto("LugarDestEnt", Lugar_destino_o_entrega, largo::LugarDestEnt);
        if (!Nro_Identificador_Compra.isEmpty())
            c.texto("CompraID", Nro_Identificador_Compra, largo::CompraID);
        c.cierra("Receptor");
    }

    c.abre("Totales");
    if (!remito) {
        c.texto("TpoMoneda", Tipo_moneda, largo::Codigo);
        if (!Tipo_moneda.isEmpty() && Tipo_moneda != QLatin1String("UYU")) {
            // A foreign currency without its rate of the day is never sent with rate 0.
            if (Tipo_cambio <= 0)
                return QStringLiteral("Error: No se ingreso tipo de Cambio del dia ") +
                       fecha.toString(QStringLiteral("dd/MM/yyyy"));
            c.hoja("TpoCambio", cfe::formateo_fijo4(3, Tipo_cambio));
        }
        const struct {
            const char *nombre;
            double valor;
        } netos[] = {
            {"MntNoGrv", t.MntNoGrv()},
            {"MntExpoyAsim", t.MntExpoyAsim()},
            {"MntIVaenSusp", t.MntIvaEnSusp()},
            {"MntNetoIvaTasaMin", t.MntNetoIvaTasaMin()},
            {"MntNetoIVATasaBasica", t.MntNetoIVATasaBasica()},
        };
        for (const auto &n : netos)
            if (n.valor > 0)
                c.hoja(n.nombre, monto(n.valor));
        if (!sinIva) {
            const double ivaMin = t.MntIVATasaMin();
            const double ivaBas = t.MntIVATasaBasica();
            if (ivaMin > 0)
                c.hoja("IVATasaMin", monto(t.Tasa_Iva_Minimo()));
            if (ivaBas > 0)
                c.hoja("IVATasaBasica", monto(t.Tasa_Iva_Basico()));
            if (ivaMin > 0)
                c.hoja("MntIVATasaMin", monto(ivaMin));
            if (ivaBas > 0)
                c.hoja("MntIVATasaBasica", monto(ivaBas));
        }
        if (!resguardo)
            c.hoja("MntTotal", monto(t.MntTotal()));
        if (t.MntTotRetenido() != 0)
            c.hoja("MntTotRetenido", monto(t.MntTotRetenido()));
    }
    c.entero("CantLinDet", Lineas.Count());
    if (!remito) {
        c.fragmento(Xml_Retenciones());
        if (!resguardo) {
            if (t.MontoNF() != 0)
                c.hoja("MontoNF", monto(t.MontoNF()));
            c.hoja("MntPagar", monto(t.MntPagar()));
        }
    }
    c.cierra("Totales");
    c.cierra("Encabezado");

    c.abre("Detalle");
    c.fragmento(Xml_ELineas());
    c.cierra("Detalle");

    if (!DescuentosRecargos.vacia()) {
        c.abre("DscRcgGlobal");
        c.fragmento(Xml_Descuentos_Recargos_Globales());
        c.cierra("DscRcgGlobal");
    }
    if (!MediosDePago.vacia()) {
        c.abre("MediosPago");
        c.fragmento(Xml_MediosDePago());
        c.cierra("MediosPago");
    }
    if (!Referencias.vacia()) {
        c.abre("Referencia");
        c.fragmento(Xml_Referencias());
        c.cierra("Referencia");
    }
    if (Numero > 0) {
        c.abre("CAEData");
        c.texto("CAE_ID", Cae_Id, largo::Codigo);
        c.entero("DNro", CaeNroDesde);
        c.entero("HNro", CaeNroHasta);
        c.texto("FecVenc", CaeFechaVenc, largo::Codigo);
        c.cierra("CAEData");
    } else if (Sicfe) {
        c.abre("CAEData");
        for (const char *n : {"CAE_ID", "DNro", "HNro", "FecVenc"})
            c.hoja(n, QString());
        c.cierra("CAEData");
    }
    c.fragmento(Complemento_Fiscal.Xml_Complemento_Fiscal(Signer, NSL, NSR));

    c.l << QLatin1String("</") + NSR + tag + QLatin1Char('>');
    c.l << cierro(NSR, QStringLiteral("CFE"));

    // 11. One line.
    QString texto = cfe::quito_saltos(cfe::junto_lineas(c.l));

    // 12. Signed by the signer when one is given.
    if (Signer && Signer->SignXmlEFact)
        texto = Signer->SignXmlEFact(texto);

    // 13. The addenda after the CFE.
    if (Agregar_Adenda)
        texto += Adenda.xml(NSL, NSR);
    return texto;
}

// ---------------------------------------------------------------- the rest

QString EDocumento::Xml_EFactura_Empresas(const QString &CFE) const
{
    QStringList l;
    l << QStringLiteral("<CFE_Adenda>") << CFE;
    if (!Adenda.vacia()) {
        QStringList textos;
        for (const AdendaLinea &a : Adenda)
            textos << a.Texto;
        l << QStringLiteral("<Adenda>") + textos.join(QLatin1Char(' ')).trimmed() + QStringLiteral("</Adenda>");
    }
    l << QStringLiteral("</CFE_Adenda>");
    return cfe::junto_lineas(l);
}

void EDocumento::Seteo_Datos_Mail(TDatos_para_Mail &Datos) const
{
    Datos.TipoCFE = TipoCFE;
    Datos.Serie = Serie;
    Datos.Numero = Numero;
    Datos.Tipo_doc_Receptor = Tipo_doc_Receptor;
    Datos.Forma_Pago = Forma_Pago;
    Datos.DireccionMail = DireccionMail;
}

void EDocumento::inicializo()
{
    Lineas.Clear();
    TipoCFE.clear();
    Serie.clear();
    Numero = 0;
    fecha = QDate();
    Periodo_desde = QDate();
    Periodo_hasta = QDate();
    Indic_Montos_Brutos = 0;
    Forma_Pago = 0;
    Fecha_Vencimiento = QDate();
    for (QString *s : {&Rut_Emisor, &Nombre_Emisor, &Nombre_Comercial_Emisor, &Giro_Emisor, &Telefono_emisor,
                       &Email_Emisor, &Sucursal_Nombre, &Sucursal_Codigo, &Domicilio_Fiscal, &Ciudad, &Departamento,
                       &TipoDocImp, &Pais_Receptor, &Nro_doc_Receptor_Uruguayo, &Nro_doc_Receptor_Extranjero,
                       &Doc_Extranjero_Pdf, &Nombre_Receptor, &Direccion_Receptor, &Ciudad_Receptor,
                       &Departamento_Receptor, &Nombre_Pais_Receptor, &cod_postal_receptor,
                       &Info_adicional_receptor, &Lugar_destino_o_entrega, &Nro_Identificador_Compra,
                       &Tipo_moneda, &ejecutivosDeCuenta, &ReferenciasStock})
        s->clear();
    Tipo_doc_Receptor = 0;
    for (cfe::Fijo4 *f : {&Tipo_cambio, &Tipo_cambio_Fact, &Total_monto_no_gravado, &Total_monto_Iva_en_suspenso,
                          &Total_monto_Iva_en_suspenso_Neto, &Total_monto_exportacion,
                          &Total_monto_impuesto_percibido, &Total_monto_neto_iva_minimo,
                          &Total_monto_neto_iva_basico, &Total_monto_neto_iva_otra_tasa, &Tasa_minima_iva,
                          &Tasa_basica_iva, &Total_iva_tasa_minima, &Total_iva_tasa_basica, &Total_iva_otras_tasas,
                          &Total_Monto_Total, &Total_Monto_Retenido_percibido})
        *f = 0;
    Pagos_a_Cuenta = false;
    Indicador_cobranza_propia = false;
    Cantidad_lineas = 0;
    Cantidad_lineas_por_hoja = 0;
    Monto_no_facturable = 0;
    Monto_no_facturable_Neto = 0;
    Monto_total_a_pagar = 0;
    ignorarCeroEnImpresionCantidad = false;
    ignorarCeroEnImpresionLineas = false;
    agregarRetencionesPercepcionesEnLineas = false;
    anchoRenglon = 0;
    sizeCmBase = 0;
    sizeCmPixelBase = 0;
    proforma = false;
}
