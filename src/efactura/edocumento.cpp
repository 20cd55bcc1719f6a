// SPDX-License-Identifier: LicenseRef-Orvelina
// The CFE writer. Every text value goes through cfe::valor_xml once, cut to
// the tax authority's length before it is escaped, so no value can break or
// overflow the document.
#include "efactura/edocumento.h"

#include "efactura/calculosdocumento.h"
#include "efactura/cfexml.h"
#include "efactura/clasescfe.h"
#include "efactura/esquemacfe.h"
#include "efactura/firmadorcfe.h"
#include "efactura/tipos_doc_dgi.h"

#include "common/numeros.h"

#include <algorithm>

using cfe::abro;
using cfe::cierro;
using cfe::formateo_cantidad;
using cfe::formateo_monto;
using cfe::formateo_numero;
using cfe::r2;
using cfe::r4;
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

// The body the tax authority's schema gives a CFE type; it decides which
// elements the type may carry.
enum class Clase {
    Comun,             // e-Ticket and e-Factura and their notes (eTck, eFact)
    Exportacion,       // e-Factura de exportacion and its notes (eFact_Exp)
    Remito,            // e-Remito (eRem)
    RemitoExportacion, // e-Remito de exportacion (eRem_Exp)
    Resguardo,         // e-Resguardo (eResg)
};

Clase clase_de(const QString &tipo)
{
    if (es_resguardo(tipo))
        return Clase::Resguardo;
    if (es_remito_exportacion(tipo))
        return Clase::RemitoExportacion;
    if (es_eremito(tipo))
        return Clase::Remito;
    if (es_exportacion(tipo))
        return Clase::Exportacion;
    return Clase::Comun;
}

// The billing indicators a line of that body may carry (0: none written).
bool indicador_admitido(Clase clase, int indicador)
{
    switch (clase) {
    case Clase::Comun:
        return (indicador >= 1 && indicador <= 7) || (indicador >= 10 && indicador <= 12) || indicador == 16;
    case Clase::Exportacion:
        return indicador == 5 || indicador == 6 || indicador == 7 || indicador == 10;
    case Clase::Remito:
        return indicador == 0 || indicador == 8;
    case Clase::Resguardo:
        return indicador == 0 || indicador == 9;
    case Clase::RemitoExportacion:
        return true; // its lines are written without indicator
    }
    return false;
}

bool con_montos(Clase clase) { return clase == Clase::Comun || clase == Clase::Exportacion; }

QString fecha_iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The tax authority's lengths of the free texts of the CFE. Codes and
// identity numbers are never cut: a shortened code would name something else.
namespace largo {
constexpr int RznSoc = 150, NomComercial = 30, EmiSucursal = 20, DomFiscal = 70, Ciudad = 30, Departamento = 30,
              DocRecepExt = 20, Direccion = 70, PaisRecep = 30, InfoAdicional = 150, LugarDestEnt = 100, CompraID = 50,
              NomItem = 80, DscItem = 1000, UniMed = 4, DocRecep = 12, Codigo = 0;
} // namespace largo

// The body, line by line (CR LF after each), with the document's prefixes;
// one buffer, since a CFE is written thousands of times a day.
class Cuerpo {
public:
    Cuerpo(const QString &nsl, const QString &nsr) : NSL(nsl), NSR(nsr) { t.reserve(4096); }
    void linea(const QString &texto)
    {
        t += texto;
        t += QLatin1String("\r\n");
    }
    void abre(const char *n)
    {
        inicio(n);
        t += QLatin1String("\r\n");
    }
    void cierra(const char *n)
    {
        fin(n);
        t += QLatin1String("\r\n");
    }
    void hoja(const char *n, const QString &contenido)
    {
        inicio(n);
        t += contenido;
        cierra(n);
    }
    void texto(const char *n, const QString &valor, int lmax) { hoja(n, valor_xml(valor, lmax)); }
    void entero(const char *n, qint64 v) { hoja(n, QString::number(v)); }
    // An amount; one the schema cannot carry (more than 15 integer digits)
    // is written all the same and kept in `fuera`, which the writer turns
    // into its refusal.
    void monto(const char *n, const Dinero &v)
    {
        if (fuera.isEmpty() && !esquema_cfe::monto(v))
            fuera = QStringLiteral("Error: %1 (%2) no cabe en el formato del CFE").arg(QLatin1String(n), v.texto(2));
        hoja(n, formateo_monto(v));
    }
    void fragmento(const QString &f) { t += f; }

    QString t;
    QString fuera;

private:
    void inicio(const char *n)
    {
        t += QLatin1Char('<');
        t += NSL;
        t += QLatin1String(n);
        t += QLatin1Char('>');
    }
    void fin(const char *n)
    {
        t += QLatin1String("</");
        t += NSR;
        t += QLatin1String(n);
        t += QLatin1Char('>');
    }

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

QString sin_separadores(const QString &texto)
{
    QString s = texto;
    for (QChar separador : {u'.', u'/', u'-', u' '})
        s.remove(separador);
    return s.trimmed();
}

QString normalizo_cedula(const QString &texto)
{
    // The separators ValidarCedula skips: "1 234 567/2" passes the check, so
    // its check digit must reach the CFE too.
    const QString s = sin_separadores(texto);
    qsizetype fin = 0;
    while (fin < s.size() && s.at(fin).isDigit() && s.at(fin).unicode() < 128)
        ++fin;
    QString digitos = s.left(fin);
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

// ---------------------------------------------------------------- totals feed

namespace {

// What the schema cannot take in a line is put the way the tax authority
// expects it: a unit price is never negative (its sign goes to the
// quantity, which then has the sign of the amount), and a negative amount on
// a free-delivery or non-billable line is the opposite non-billable line
// with positive amounts (an advance taken back is "no facturable negativo").
void normalizo_linea(ELinea &linea)
{
    if (linea.precio_unitario < 0) {
        linea.precio_unitario = -linea.precio_unitario;
        linea.cantidad = -linea.cantidad;
    }
    const int ind = linea.Indicador_de_facturacion;
    if (linea.Monto_Item < 0 && (ind == 5 || ind == 6 || ind == 7)) {
        linea.Indicador_de_facturacion = ind == 7 ? 6 : 7;
        linea.Monto_Item = -linea.Monto_Item;
        linea.cantidad = linea.cantidad.abs();
    } else if (linea.Monto_Item.signo() * linea.cantidad.signo() < 0) {
        linea.cantidad = -linea.cantidad;
    }
}

// The discount a line writes (DescuentoMonto): bodies with line amounts
// except the export delivery note's.
bool descuento_escrito(Clase clase, const ELinea &linea)
{
    return linea.monto_descuento > 0 && clase != Clase::RemitoExportacion;
}

// The tax authority's rule for a line: MontoItem is Cantidad x PrecioUnitario
// less DescuentoMonto. The writer keeps it to less than half a cent, so the
// written amount is that product rounded to the cent whatever the rounding.
bool cuadra(const Dinero &cantidad, const Dinero &precio, const Dinero &bruto)
{
    static const Dinero medioCentesimo = Dinero::de_texto("0.005");
    return (cantidad * precio - bruto).abs() < medioCentesimo;
}

// A quantity for reading: up to 4 decimals, no trailing zeros.
QString texto_cantidad(const Dinero &cantidad)
{
    QString t = cantidad.texto(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// The quantity and unit price every line with an amount is written with,
// whatever document made it. The amount and discount are those the totals
// took; the quantity goes with 3 decimals and the price with 6, and it is
// those written values that must give the amount. In order:
//  1. the quantity, rounded, and the unit price as given, when they give it;
//  2. the quantity, rounded, and the amount over it, rounded, when they do;
//  3. otherwise (a quantity too large for a 6-decimal price to give the
//     amount, such as 70,000 kg for 1,000.00, or too small for 3 decimals)
//     quantity 1 and the amount before the discount as unit price, unit
//     "N/A", with the measured quantity and its unit at the head of the
//     description ("Cantidad: 70000 KG").
// The written quantity has the amount's sign; the price is never negative.
// The line is left in its written form, which this finds again unchanged.
void fijo_cantidad_y_precio(ELinea &linea, bool descuentoEscrito)
{
    const Dinero bruto = linea.Monto_Item + (descuentoEscrito ? r2(linea.monto_descuento) : Dinero());
    const int signo = bruto.signo() != 0 ? bruto.signo() : (linea.cantidad.signo() < 0 ? -1 : 1);
    const Dinero objetivo = bruto.abs();
    const Dinero cantidad = linea.cantidad.abs().redondeado(3);
    if (cantidad > 0) {
        for (const Dinero &precio : {linea.precio_unitario.abs().redondeado(6), (objetivo / cantidad).redondeado(6)}) {
            if (cuadra(cantidad, precio, objetivo)) {
                linea.cantidad = signo < 0 ? -cantidad : cantidad;
                linea.precio_unitario = precio;
                return;
            }
        }
    }
    const Dinero medida = linea.cantidad.abs();
    if (medida.redondeado(4) != 1) {
        const QString unidad = linea.unidad_de_medida.trimmed();
        QString texto = QStringLiteral("Cantidad: ") + texto_cantidad(medida);
        if (!unidad.isEmpty() && unidad != QLatin1String("N/A"))
            texto += QLatin1Char(' ') + unidad;
        if (!linea.DscItem.trimmed().isEmpty())
            texto += QStringLiteral(" - ") + linea.DscItem;
        linea.DscItem = texto;
    }
    linea.unidad_de_medida = QStringLiteral("N/A");
    linea.cantidad = signo;
    linea.precio_unitario = objetivo.redondeado(6);
}

} // namespace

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

    const Clase clase = clase_de(TipoCFE);
    const bool conMontos = clase != Clase::Remito && clase != Clase::Resguardo;
    for (ELinea &linea : Lineas) {
        if (linea.descuentaDescuentos)
            linea.Monto_Item = linea.Monto_Item - linea.monto_descuento;
        normalizo_linea(linea);
        // The line enters the totals at 4 decimals and is added at 2; it
        // keeps the amount added, which is the amount the CFE writes.
        linea.Monto_Item = cfe::monto_linea(linea.Monto_Item);
        if (conMontos)
            fijo_cantidad_y_precio(linea, descuento_escrito(clase, linea));
        for (TCalculosDocumento *c : calculadoras)
            c->AddItem(linea.Indicador_de_facturacion, linea.Monto_Item);
        for (RetencPercep &r : linea.Retenciones_Percepciones) {
            r.ValRetPerc = r2(r4(r.ValRetPerc));
            const Dinero v = linea.Indicador_de_facturacion == 9 ? -r.ValRetPerc : r.ValRetPerc;
            for (TCalculosDocumento *c : calculadoras)
                c->AddRetencionPercepcion(r.CodRet, v);
            RetencionesPercepciones.agrego(r.CodRet, v);
        }
    }

    for (DescuentoRecargo &d : DescuentosRecargos) {
        // The amount written is the amount the totals took.
        const int ind = d.IndicadorFacturacion;
        if (d.TipoDescRec == QLatin1String("D")) {
            CalculosDocumento.AddDescuento(ind, d.tipo, d.valor);
            d.montoValor = CalculosEnvioDGI.AddDescuento(ind, d.tipo, d.valor);
        } else if (d.TipoDescRec == QLatin1String("R")) {
            CalculosDocumento.AddRecargo(ind, d.tipo, d.valor);
            d.montoValor = CalculosEnvioDGI.AddRecargo(ind, d.tipo, d.valor);
        } else {
            d.montoValor = r2(d.tipo == 2 ? CalculosEnvioDGI.GetMontoIndicador(ind) * d.valor / 100 : d.valor);
        }
        d.imponible = d.tipo == 2 ? CalculosEnvioDGI.GetMontoIndicador(ind) : d.valor;
    }
}

// ---------------------------------------------------------------- receiver rule

bool EDocumento::hayQueEnviarReceptor(const Dinero &Monto_Minimo_pesos)
{
    if (Siempre_Envia_Receptor)
        return true;
    if (!es_eticket(TipoCFE))
        return true;
    const Dinero factor = Tipo_moneda == QLatin1String("UYU") ? Dinero(1) : cfe::de_fijo4(Tipo_cambio);
    // Pesos are compared to the cent.
    const Dinero importe = r2((CalculosEnvioDGI.MntTotal() - CalculosEnvioDGI.Monto_Iva()) * factor);
    return importe >= Monto_Minimo_pesos;
}

bool EDocumento::nombra_receptor()
{
    calculo_totales_iva();
    if (Siempre_Envia_Receptor || !es_eticket(TipoCFE))
        return true;
    return hayQueEnviarReceptor(fuente_minimo() ? fuente_minimo()(fecha) : Dinero());
}

// ---------------------------------------------------------------- detail lines

QString EDocumento::Xml_ELineas() const
{
    const Clase clase = clase_de(TipoCFE);
    Cuerpo c(NSL, NSR);
    int n = 0;
    for (const ELinea &linea : Lineas) {
        c.abre("Item");
        c.entero("NroLinDet", ++n);
        if (clase == Clase::Resguardo) {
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
            if (linea.Indicador_de_facturacion > 0 && clase != Clase::RemitoExportacion)
                c.entero("IndFact", linea.Indicador_de_facturacion);
            // A line's text may run past what the name holds (a line made
            // from a CRT holds 240): the rest goes on at the head of the
            // description, so the CFE carries the whole line.
            const auto [nombre, resto] = cfe::parto_texto_xml(linea.nombre_del_producto, largo::NomItem);
            c.texto("NomItem", nombre, largo::NomItem);
            QString descripcion = linea.DscItem;
            if (!resto.isEmpty())
                descripcion = linea.DscItem.trimmed().isEmpty() ? resto : resto + QStringLiteral(" - ") + linea.DscItem;
            if (!descripcion.isEmpty())
                c.texto("DscItem", descripcion, largo::DscItem);
            c.hoja("Cantidad", formateo_cantidad(linea.cantidad));
            const QString unidad =
                linea.unidad_de_medida.trimmed().isEmpty() ? QStringLiteral("N/A") : linea.unidad_de_medida;
            c.texto("UniMed", unidad, largo::UniMed);
            if (clase != Clase::Remito) {
                c.hoja("PrecioUnitario", formateo_numero(6, linea.precio_unitario));
                if (descuento_escrito(clase, linea))
                    c.monto("DescuentoMonto", linea.monto_descuento);
                c.fragmento(linea.Retenciones_Percepciones.Xml_Retenciones(NSL, NSR));
                c.monto("MontoItem", linea.Monto_Item);
            }
        }
        c.cierra("Item");
    }
    return c.t;
}

// ---------------------------------------------------------------- what the schema requires

namespace {

QString error(const QString &texto) { return QStringLiteral("Error: ") + texto; }

QString linea_n(int n) { return QStringLiteral("La línea %1").arg(n); }

// Why the type cannot carry the line n with its billing indicator: none where
// the type asks for one, or one the type does not take. Empty when it can.
QString indicador_rechazado(Clase clase, const ELinea &linea, int n)
{
    const int ind = linea.Indicador_de_facturacion;
    if (ind == 0 && con_montos(clase))
        return linea_n(n) + QStringLiteral(" no tiene indicador de facturación");
    if (!indicador_admitido(clase, ind))
        return linea_n(n) +
               QStringLiteral(" tiene el indicador de facturación %1, que este tipo de CFE no admite").arg(ind);
    return QString();
}

// A value the schema cannot carry, named for the clerk.
QString no_cabe(const QString &que, const QString &valor)
{
    return QStringLiteral("%1 (%2) no cabe en el formato del CFE").arg(que, valor);
}

// A total the schema wants at zero or above, named for the clerk.
QString negativo(const char *total, const Dinero &valor)
{
    return error(QStringLiteral("%1 da negativo (%2): los descuentos o las líneas negativas superan los importes")
                     .arg(QString::fromUtf8(total), valor.texto(2)));
}

} // namespace

QString EDocumento::reviso_indicadores() const
{
    const Clase clase = clase_de(TipoCFE);
    int n = 0;
    for (const ELinea &linea : Lineas)
        if (const QString rechazo = indicador_rechazado(clase, linea, ++n); !rechazo.isEmpty())
            return rechazo;
    return QString();
}

namespace {

QString fecha_fuera_del_cfe(const QString &que, const QDate &d)
{
    return no_cabe(que, d.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

QString EDocumento::reviso_fecha_documento(const QDate &fecha)
{
    if (!esquema_cfe::fecha_emision(fecha))
        return fecha_fuera_del_cfe(QStringLiteral("La fecha del documento"), fecha);
    return QString();
}

QString EDocumento::reviso_fechas() const
{
    if (const QString f = reviso_fecha_documento(fecha); !f.isEmpty())
        return f;
    if (Forma_Pago == 2 && clase_de(TipoCFE) == Clase::Comun && !esquema_cfe::fecha_vencimiento(Fecha_Vencimiento))
        return fecha_fuera_del_cfe(QStringLiteral("La fecha de vencimiento"), Fecha_Vencimiento);
    return QString();
}

QString EDocumento::reviso_cantidad_lineas(const QString &tipo, int lineas)
{
    const int maximo = esquema_cfe::lineas_maximas_del_tipo(tipo);
    if (lineas <= maximo)
        return QString();
    return QStringLiteral("El documento tiene %1 líneas; este tipo de CFE admite hasta %2").arg(lineas).arg(maximo);
}

QString EDocumento::reviso_codigo_moneda(const QString &tipoMoneda)
{
    if (tipoMoneda.trimmed().isEmpty())
        return QStringLiteral("La moneda del documento no tiene su código ISO 4217 (USD, UYU...); "
                              "complételo en el catálogo de monedas");
    if (!esquema_cfe::moneda(tipoMoneda))
        return QStringLiteral("La moneda %1 no es un código ISO 4217 que admita el CFE; corríjalo en el catálogo de "
                              "monedas")
            .arg(tipoMoneda);
    return QString();
}

QString EDocumento::reviso_tipo_cambio(cfe::Fijo4 cambio)
{
    const Dinero c = cfe::de_fijo4(cambio);
    if (c.redondeado(3) <= 0 || esquema_cfe::tipo_cambio(c))
        return QString();
    return QStringLiteral("El tipo de cambio (%1) no cabe en el formato del CFE").arg(cfe::formateo_fijo4(3, cambio));
}

QString EDocumento::reviso_cantidad(int linea, const Dinero &cantidad)
{
    if (esquema_cfe::cantidad(cantidad))
        return QString();
    return QStringLiteral("La cantidad de la línea %1 (%2) no cabe en el formato del CFE")
        .arg(linea)
        .arg(cantidad.texto(3));
}

QString EDocumento::reviso_rut_receptor(int tipoDocReceptor, const QString &numero)
{
    if (tipoDocReceptor != 2 || ValidarRut(sin_separadores(numero)))
        return QString();
    return QStringLiteral("Rut del destinatario Invalido");
}

QString EDocumento::reviso_receptor(const QString &tag) const
{
    if (Tipo_doc_Receptor < 1 || Tipo_doc_Receptor > 7)
        return QStringLiteral("El tipo de documento del receptor (%1) no es uno de los que admite el CFE")
            .arg(Tipo_doc_Receptor);
    if (Pais_Receptor.isEmpty())
        return QStringLiteral("Pais del Receptor Invalido");
    if (!esquema_cfe::pais(valor_xml(Pais_Receptor)))
        return QStringLiteral("El país del receptor (%1) no es un código que admita el CFE; corríjalo en el "
                              "catálogo de países")
            .arg(Pais_Receptor);
    if (!Nro_doc_Receptor_Uruguayo.isEmpty()) {
        // As the writer carries it: a RUT without its separators, an
        // identity card as its digits.
        const QString numero = Tipo_doc_Receptor == 2   ? sin_separadores(Nro_doc_Receptor_Uruguayo)
                               : Tipo_doc_Receptor == 3 ? normalizo_cedula(Nro_doc_Receptor_Uruguayo)
                                                        : Nro_doc_Receptor_Uruguayo;
        if (valor_xml(numero).size() > largo::DocRecep)
            return QStringLiteral("El documento del receptor (%1) tiene más de %2 caracteres")
                .arg(numero)
                .arg(largo::DocRecep);
    } else if (Nro_doc_Receptor_Extranjero.isEmpty()) {
        return QStringLiteral("Nro de Documento de Receptor Extranjero invalido");
    } else if (valor_xml(Nro_doc_Receptor_Extranjero, largo::DocRecepExt) != valor_xml(Nro_doc_Receptor_Extranjero)) {
        // Cut to what the element holds, it would name another document.
        return QStringLiteral("El documento del receptor (%1) tiene más de %2 caracteres")
            .arg(Nro_doc_Receptor_Extranjero.trimmed())
            .arg(largo::DocRecepExt);
    }
    // The e-Factura's receiver is fixed by the schema: a Uruguayan RUT.
    if (tag == QLatin1String("eFact") && (Tipo_doc_Receptor != 2 || Pais_Receptor != QLatin1String("UY")))
        return QStringLiteral("El receptor de un e-Factura debe tener RUT uruguayo");
    const QString cp = solo_digitos(cod_postal_receptor).trimmed();
    if (!cp.isEmpty() && !esquema_cfe::digitos(cp, 5) && Pais_Receptor == QLatin1String("UY"))
        return QStringLiteral("El código postal del receptor (%1) tiene más de 5 cifras").arg(cp);
    return QString();
}

QString EDocumento::reviso_emisor(const QString &rut, const QString &sucursal)
{
    const auto cifra = [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); };
    if (rut.size() != 12 || !std::all_of(rut.begin(), rut.end(), cifra))
        return QStringLiteral("RUT del emisor inválido; revise la configuración de facturación electrónica");
    if (sucursal.trimmed().isEmpty())
        return QStringLiteral("Falta el código DGI de la sucursal del emisor; revise la configuración de "
                              "facturación electrónica");
    if (!esquema_cfe::digitos(sucursal.trimmed(), 4))
        return QStringLiteral("El código DGI de la sucursal del emisor (%1) no es un número de hasta 4 cifras; "
                              "revise la configuración de facturación electrónica")
            .arg(sucursal);
    return QString();
}

// The first element the schema requires that this document cannot give, or
// a line it cannot carry; empty when there is none. Runs after the feed.
QString EDocumento::reviso_esquema() const
{
    const Clase clase = clase_de(TipoCFE);
    if (const QString emisor = reviso_emisor(Rut_Emisor, Sucursal_Codigo); !emisor.isEmpty())
        return error(emisor);
    if (!fecha.isValid())
        return error(QStringLiteral("Falta la fecha del documento"));
    if (Numero > 0 && (Serie.trimmed().isEmpty() || Cae_Id.trimmed().isEmpty() || CaeFechaVenc.trimmed().isEmpty()))
        return error(QStringLiteral("Faltan la serie o los datos del CAE del número %1").arg(Numero));
    if (con_montos(clase) && Forma_Pago != 1 && Forma_Pago != 2)
        return error(QStringLiteral("Falta la forma de pago del documento (contado o crédito)"));
    if ((clase == Clase::Remito || clase == Clase::RemitoExportacion) && Tipo_Traslado != 1 && Tipo_Traslado != 2)
        return error(QStringLiteral("Falta el tipo de traslado del e-Remito"));
    if (clase == Clase::Exportacion && Clausula_Venta.trimmed().isEmpty())
        return error(QStringLiteral("Falta la cláusula de venta (Incoterm) de la exportación"));
    if (clase == Clase::RemitoExportacion && ModVenta <= 0)
        return error(QStringLiteral("Falta la modalidad de venta de la exportación"));
    if ((clase == Clase::Exportacion || clase == Clase::RemitoExportacion) && Via_Transp <= 0)
        return error(QStringLiteral("Falta la vía de transporte de la exportación"));

    if (Lineas.vacia())
        return error(QStringLiteral("El documento no tiene líneas"));
    const bool retenciones = clase == Clase::Comun || clase == Clase::Resguardo;
    int n = 0;
    bool alguna = false;
    for (const ELinea &linea : Lineas) {
        ++n;
        if (const QString rechazo = indicador_rechazado(clase, linea, n); !rechazo.isEmpty())
            return error(rechazo);
        for (const RetencPercep &r : linea.Retenciones_Percepciones) {
            if (!retenciones)
                return error(QStringLiteral("Este tipo de CFE no lleva retenciones ni percepciones"));
            if (r.ValRetPerc < 0 || r.MntSujetoaRet < 0)
                return error(QStringLiteral("La retención %1 de la línea %2 es negativa").arg(r.CodRet).arg(n));
            alguna = true;
        }
    }
    if (clase == Clase::Resguardo && !alguna)
        return error(QStringLiteral("El e-Resguardo no tiene retenciones"));

    n = 0;
    for (const DescuentoRecargo &d : DescuentosRecargos) {
        ++n;
        if (!con_montos(clase))
            return error(QStringLiteral("Este tipo de CFE no lleva descuentos ni recargos globales"));
        if ((d.TipoDescRec != QLatin1String("D") && d.TipoDescRec != QLatin1String("R")) ||
            (d.tipo != 1 && d.tipo != 2))
            return error(QStringLiteral("El descuento o recargo global %1 no dice si es descuento o recargo, en "
                                        "importe o porcentaje")
                             .arg(n));
        if (d.IndicadorFacturacion == 5 || !indicador_admitido(clase, d.IndicadorFacturacion) ||
            d.IndicadorFacturacion == 0)
            return error(QStringLiteral("El descuento o recargo global %1 tiene el indicador de facturación %2, que "
                                        "este tipo de CFE no admite")
                             .arg(n)
                             .arg(d.IndicadorFacturacion));
    }
    return QString();
}

// The first value the schema's facets cannot take (a number out of its
// range, a code of the wrong shape or not in its list, more items than the
// body holds); empty when there is none. Texts with a length are cut, not
// refused; codes and numbers are never cut, since a cut one would name
// something else. Runs after the feed, on what will be written. The
// receiver's values are checked where the receiver is written, and the
// totals where they are computed.
QString EDocumento::reviso_valores(const QString &tag) const
{
    using namespace esquema_cfe;
    const Clase clase = clase_de(TipoCFE);
    const bool montos = con_montos(clase);
    const auto fuera = [](const QString &que, const QString &valor) { return error(no_cabe(que, valor)); };

    // Identification.
    if (!tipo_de_cuerpo(tag, TipoCFE))
        return error(QStringLiteral("El tipo de CFE %1 no corresponde al cuerpo %2 del catálogo de tipos de "
                                    "documento")
                         .arg(TipoCFE, tag));
    if (Numero > 0 && !numero_cfe(Numero))
        return error(QStringLiteral("El número %1 del documento pasa de %2, el mayor que admite un CFE")
                         .arg(Numero)
                         .arg(kNumeroMaximo));
    if (Numero > 0 && !serie(Serie.trimmed()))
        return fuera(QStringLiteral("La serie del documento"), Serie);
    if (const QString f = reviso_fechas(); !f.isEmpty())
        return error(f);
    if (Indic_Montos_Brutos > 3 && montos)
        return fuera(QStringLiteral("El indicador de montos brutos"), QString::number(Indic_Montos_Brutos));
    if (!Clausula_Venta.isEmpty() && (clase == Clase::Exportacion || clase == Clase::RemitoExportacion) &&
        !clausula_venta(valor_xml(Clausula_Venta)))
        return fuera(QStringLiteral("La cláusula de venta"), Clausula_Venta);
    if (ModVenta > 0 && clase != Clase::Remito && clase != Clase::Resguardo && !modalidad_venta(ModVenta))
        return fuera(QStringLiteral("La modalidad de venta"), QString::number(ModVenta));
    if (Via_Transp > 0 && (clase == Clase::Exportacion || clase == Clase::RemitoExportacion) &&
        !via_transporte(Via_Transp))
        return fuera(QStringLiteral("La vía de transporte"), QString::number(Via_Transp));
    // Currency.
    if (clase != Clase::Remito && !Tipo_moneda.trimmed().isEmpty())
        if (const QString codigo = reviso_codigo_moneda(Tipo_moneda); !codigo.isEmpty())
            return error(codigo);
    if (clase != Clase::Remito && Tipo_moneda != QLatin1String("UYU"))
        if (const QString cambio = reviso_tipo_cambio(Tipo_cambio); !cambio.isEmpty())
            return error(cambio);

    // Lines.
    if (const QString demas = reviso_cantidad_lineas(TipoCFE, Lineas.Count()); !demas.isEmpty())
        return error(demas);
    if (const QString linea = reviso_lineas(); !linea.isEmpty())
        return error(linea);
    if (RetencionesPercepciones.Count() > 20)
        return error(QStringLiteral("El documento tiene %1 códigos de retención o percepción; el CFE admite hasta 20")
                         .arg(RetencionesPercepciones.Count()));

    // Global discounts and surcharges, payment means, references.
    if (DescuentosRecargos.Count() > 20)
        return error(QStringLiteral("El documento tiene %1 descuentos o recargos globales; el CFE admite hasta 20")
                         .arg(DescuentosRecargos.Count()));
    int n = 0;
    for (const DescuentoRecargo &d : DescuentosRecargos) {
        ++n;
        if (!monto(d.montoValor))
            return fuera(QStringLiteral("El descuento o recargo global %1").arg(n), d.montoValor.texto(2));
    }
    n = 0;
    for (const MedioDePago &m : MediosDePago) {
        if (++n > 40)
            break; // the writer takes the first 40
        if (qAbs(m.CodigoMedioPago) > 999 || qAbs(m.Orden) > 99 || !monto(m.Valor))
            return fuera(QStringLiteral("El medio de pago %1").arg(n), m.Valor.texto(2));
    }
    n = 0;
    for (const ::Referencia &r : Referencias) {
        if (++n > 40)
            break;
        if (r.Ref_Global)
            continue;
        if (!tipo_cfe(valor_xml(r.TipoDoc)))
            return fuera(QStringLiteral("El tipo de CFE de la referencia %1").arg(n), r.TipoDoc);
        if (!serie(valor_xml(r.Serie)))
            return fuera(QStringLiteral("La serie de la referencia %1").arg(n), r.Serie);
        if (!numero_cfe(r.Numero))
            return fuera(QStringLiteral("El número de CFE de la referencia %1").arg(n), QString::number(r.Numero));
    }

    // The CAE.
    if (Numero > 0) {
        if (!digitos(Cae_Id.trimmed(), 11))
            return fuera(QStringLiteral("El número del CAE"), Cae_Id);
        if (!numero_cfe(CaeNroDesde) || !numero_cfe(CaeNroHasta))
            return error(QStringLiteral("El rango del CAE (%1 a %2) no cabe en el CFE: sus números van de 1 a %3")
                             .arg(CaeNroDesde)
                             .arg(CaeNroHasta)
                             .arg(kNumeroMaximo));
        if (!fecha_iso(CaeFechaVenc.trimmed()))
            return fuera(QStringLiteral("El vencimiento del CAE"), CaeFechaVenc);
    }

    if (const QString complemento = reviso_complemento(); !complemento.isEmpty())
        return error(complemento);
    return QString();
}

QString EDocumento::reviso_lineas() const
{
    using namespace esquema_cfe;
    const Clase clase = clase_de(TipoCFE);
    const auto fuera = no_cabe;
    const bool conPrecio = clase != Clase::Remito && clase != Clase::Resguardo;
    int n = 0;
    for (const ELinea &linea : Lineas) {
        ++n;
        if (linea.Retenciones_Percepciones.Count() > 5)
            return linea_n(n) + QStringLiteral(" tiene %1 retenciones o percepciones; el CFE admite hasta 5")
                                    .arg(linea.Retenciones_Percepciones.Count());
        for (const RetencPercep &r : linea.Retenciones_Percepciones) {
            if (valor_xml(r.CodRet).size() > 8)
                return fuera(QStringLiteral("El código de retención de la línea %1").arg(n), r.CodRet);
            if (!porcentaje(r.Tasa.redondeado(2)) || !monto(r.MntSujetoaRet) || !monto(r.ValRetPerc))
                return fuera(QStringLiteral("La retención %1 de la línea %2").arg(r.CodRet).arg(n),
                             r.ValRetPerc.texto(2));
        }
        if (clase == Clase::Resguardo)
            continue;
        if (!linea.codigo_producto.isEmpty() &&
            (valor_xml(linea.codigo_producto).size() > 35 || valor_xml(linea.tipo_codigo_producto).size() > 10))
            return fuera(QStringLiteral("El código del artículo de la línea %1").arg(n),
                         linea.tipo_codigo_producto + QLatin1Char(' ') + linea.codigo_producto);
        if (const QString grande = reviso_cantidad(n, linea.cantidad); !grande.isEmpty())
            return grande;
        if (!conPrecio)
            continue;
        if (!precio_unitario(linea.precio_unitario))
            return fuera(QStringLiteral("El precio unitario de la línea %1").arg(n), linea.precio_unitario.texto(6));
        if (!monto(linea.Monto_Item) || !monto(linea.monto_descuento))
            return fuera(QStringLiteral("El importe de la línea %1").arg(n), linea.Monto_Item.texto(2));
    }
    return QString();
}

QList<EDocumento::NetoCfe> EDocumento::netos_cfe(const Dinero &expo)
{
    TCalculosDocumentoEnvioDGI &t = CalculosEnvioDGI;
    return {
        {"MntNoGrv", t.MntNoGrv(), "El monto no gravado", false},
        {"MntExpoyAsim", expo, "El monto de exportación y asimiladas", true},
        {"MntImpuestoPerc", t.MntImpuestoPerc(), "El impuesto percibido", false},
        {"MntIVaenSusp", t.MntIvaEnSusp(), "El monto de IVA en suspenso", false},
        {"MntNetoIvaTasaMin", t.MntNetoIvaTasaMin(), "El neto gravado a tasa mínima", false},
        {"MntNetoIVATasaBasica", t.MntNetoIVATasaBasica(), "El neto gravado a tasa básica", false},
        {"MntNetoIVAOtra", t.MntNetoIVAOtra(), "El neto gravado a otra tasa", false},
    };
}

QString EDocumento::reviso_importes()
{
    calculo_totales_iva();
    if (const QString linea = reviso_lineas(); !linea.isEmpty())
        return linea;
    const Clase clase = clase_de(TipoCFE);
    TCalculosDocumentoEnvioDGI &t = CalculosEnvioDGI;
    QList<std::pair<QString, Dinero>> totales;
    if (clase == Clase::Comun) {
        // As the writer adds up MntTotal.
        Dinero total;
        for (const NetoCfe &n : netos_cfe(t.MntExpoyAsim())) {
            totales.append({QString::fromUtf8(n.nombre), n.valor});
            total += n.valor;
        }
        const std::pair<QString, Dinero> iva[] = {
            {QStringLiteral("El IVA a tasa mínima"), t.MntIVATasaMin()},
            {QStringLiteral("El IVA a tasa básica"), t.MntIVATasaBasica()},
        };
        for (const auto &i : iva) {
            totales << i;
            total += i.second;
        }
        totales.append({QStringLiteral("El total del documento"), total});
    } else if (clase == Clase::Exportacion || clase == Clase::RemitoExportacion) {
        totales.append({QStringLiteral("El total del documento"), t.MntExpoyAsim()});
    }
    if (clase == Clase::Comun || clase == Clase::Resguardo)
        totales.append({QStringLiteral("El total retenido"), t.MntTotRetenido()});
    if (con_montos(clase)) {
        totales.append({QStringLiteral("El monto no facturable"), t.MontoNF()});
        totales.append({QStringLiteral("El total a pagar"), t.MntPagar()});
    }
    for (const auto &[que, valor] : totales)
        if (!esquema_cfe::monto(valor))
            return no_cabe(que, valor.texto(2));
    return QString();
}

QString EDocumento::reviso_complemento() const
{
    using namespace esquema_cfe;
    const auto fuera = no_cabe;
    for (const ::Complemento_Fiscal &c : Complemento_Fiscal) {
        if (c.RUCEmisor.size() != 12 || !digitos(c.RUCEmisor, 12))
            return fuera(QStringLiteral("El RUT del emisor del complemento fiscal"), c.RUCEmisor);
        if (c.TipoDocMdte < 1 || c.TipoDocMdte > 7)
            return fuera(QStringLiteral("El tipo de documento del mandante"), QString::number(c.TipoDocMdte));
        // The principal's country comes from the countries catalogue, where
        // it is mended.
        if (c.Pais.trimmed().isEmpty())
            return QStringLiteral("El país de la empresa por cuenta de la que se emite no tiene código para el "
                                  "CFE; complételo en el catálogo de países");
        if (!pais(valor_xml(c.Pais)))
            return QStringLiteral("El país de la empresa por cuenta de la que se emite (%1) no es un código que "
                                  "admita el CFE; corríjalo en el catálogo de países")
                .arg(c.Pais);
        if (valor_xml(c.DocMdte).size() > 20)
            return fuera(QStringLiteral("El documento del mandante"), c.DocMdte);
    }
    return QString();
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
    const Dinero montoMinimo = fuente_minimo() ? fuente_minimo()(fecha) : Dinero();
    if (montoMinimo.es_cero() && TipoCFE == QLatin1String("101"))
        return QStringLiteral("Error: No se pudo obtener Monto minimo en pesos");
    if (TipoCFE == QLatin1String("C01"))
        TipoCFE = Tipo_doc_Receptor == 2 ? QStringLiteral("112") : QStringLiteral("102");
    // A RUT is often kept as it is printed ("21.100342.001-7"): its twelve
    // digits are checked and written, not the points and dashes between them.
    if (Tipo_doc_Receptor == 2)
        Nro_doc_Receptor_Uruguayo = sin_separadores(Nro_doc_Receptor_Uruguayo);
    if (const QString rut = reviso_rut_receptor(Tipo_doc_Receptor, Nro_doc_Receptor_Uruguayo); !rut.isEmpty())
        return error(rut);
    if (Tipo_doc_Receptor == 3)
        Nro_doc_Receptor_Uruguayo = normalizo_cedula(Nro_doc_Receptor_Uruguayo);

    // 9. The body element.
    const QString tag = TiposDoc ? TiposDoc->doy_Tag(TipoCFE) : QString();
    if (tag.isEmpty())
        return QStringLiteral("Error: No se encontro tag de documento en base de datos.");

    // What the schema requires and the document cannot give.
    QString falta = reviso_esquema();
    if (falta.isEmpty())
        falta = reviso_valores(tag);
    if (!falta.isEmpty())
        return falta;

    const Clase clase = clase_de(TipoCFE);
    const bool montos = con_montos(clase);
    TCalculosDocumentoEnvioDGI &t = CalculosEnvioDGI;

    Cuerpo c(NSL, NSR);
    c.linea(inicio);
    c.linea(QLatin1Char('<') + NSL + tag + QLatin1Char('>'));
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
    // Elements a body does not have are not written (a delivery note has no
    // payment form, an invoice no transfer kind).
    if (Indic_Montos_Brutos > 0 && montos)
        c.entero("MntBruto", Indic_Montos_Brutos);
    if (Forma_Pago > 0 && montos)
        c.entero("FmaPago", Forma_Pago);
    if (Forma_Pago == 2 && clase == Clase::Comun)
        c.hoja("FchVenc", fecha_iso(Fecha_Vencimiento));
    if (Tipo_Traslado > 0 && (clase == Clase::Remito || clase == Clase::RemitoExportacion))
        c.entero("TipoTraslado", Tipo_Traslado);
    if (!Clausula_Venta.isEmpty() && (clase == Clase::Exportacion || clase == Clase::RemitoExportacion))
        c.texto("ClauVenta", Clausula_Venta, largo::Codigo);
    if (ModVenta > 0 && clase != Clase::Remito && clase != Clase::Resguardo)
        c.entero("ModVenta", ModVenta);
    if (Via_Transp > 0 && (clase == Clase::Exportacion || clase == Clase::RemitoExportacion))
        c.entero("ViaTransp", Via_Transp);
    if (Pagos_a_Cuenta && montos)
        c.hoja("IndPagCta3ros", QStringLiteral("1"));
    if (Indicador_cobranza_propia && clase == Clase::Comun)
        c.hoja("IndCobPropia", QStringLiteral("1"));
    c.cierra("IdDoc");

    c.abre("Emisor");
    c.texto("RUCEmisor", Rut_Emisor, largo::Codigo);
    c.texto("RznSoc", Nombre_Emisor, largo::RznSoc);
    c.texto("NomComercial", Nombre_Comercial_Emisor.isEmpty() ? Nombre_Emisor : Nombre_Comercial_Emisor,
            largo::NomComercial);
    if (!Sucursal_Nombre.isEmpty())
        c.texto("EmiSucursal", Sucursal_Nombre, largo::EmiSucursal);
    c.texto("CdgDGISucur", Sucursal_Codigo, largo::Codigo);
    c.texto("DomFiscal", Domicilio_Fiscal, largo::DomFiscal);
    c.texto("Ciudad", Ciudad, largo::Ciudad);
    c.texto("Departamento", Departamento, largo::Departamento);
    c.cierra("Emisor");

    Envia_Receptor = hayQueEnviarReceptor(montoMinimo);
    if (Envia_Receptor) {
        if (const QString rechazo = reviso_receptor(tag); !rechazo.isEmpty())
            return error(rechazo);
        c.abre("Receptor");
        c.entero("TipoDocRecep", Tipo_doc_Receptor);
        c.texto("CodPaisRecep", Pais_Receptor, largo::Codigo);
        if (!Nro_doc_Receptor_Uruguayo.isEmpty())
            c.texto("DocRecep", Nro_doc_Receptor_Uruguayo, largo::Codigo);
        else
            c.texto("DocRecepExt", Nro_doc_Receptor_Extranjero, largo::DocRecepExt);
        c.texto("RznSocRecep", Nombre_Receptor, largo::RznSoc);
        c.texto("DirRecep", Direccion_Receptor, largo::Direccion);
        c.texto("CiudadRecep", Ciudad_Receptor, largo::Ciudad);
        if (!Departamento_Receptor.isEmpty())
            c.texto("DeptoRecep", Departamento_Receptor, largo::Departamento);
        if (!Nombre_Pais_Receptor.isEmpty())
            c.texto("PaisRecep", Nombre_Pais_Receptor, largo::PaisRecep);
        // The postal code is optional. A Uruguayan one has five digits, so a
        // longer one is a typing error to correct; a foreign one (a Brazilian
        // CEP has eight) does not fit the element and is left out, the
        // address still names the receiver.
        const QString cp = solo_digitos(cod_postal_receptor).trimmed();
        if (!cp.isEmpty() && esquema_cfe::digitos(cp, 5))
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
    if (clase != Clase::Remito) {
        if (const QString sinCodigo = reviso_codigo_moneda(Tipo_moneda); !sinCodigo.isEmpty())
            return error(sinCodigo);
        c.texto("TpoMoneda", Tipo_moneda, largo::Codigo);
        if (Tipo_moneda != QLatin1String("UYU")) {
            // A foreign currency without its rate of the day is never sent with rate 0.
            if (cfe::de_fijo4(Tipo_cambio).redondeado(3) <= 0)
                return QStringLiteral("Error: No se ingreso tipo de Cambio del dia ") +
                       fecha.toString(QStringLiteral("dd/MM/yyyy"));
            c.hoja("TpoCambio", cfe::formateo_fijo4(3, Tipo_cambio));
        }
    }
    // Every total is read once; what is written is what MntTotal adds up.
    const Dinero expo = t.MntExpoyAsim();
    if (clase == Clase::Comun) {
        const Dinero ivaMin = t.MntIVATasaMin();
        const Dinero ivaBas = t.MntIVATasaBasica();
        Dinero total;
        for (const NetoCfe &n : netos_cfe(expo)) {
            if (n.valor < 0 && !n.admiteNegativo)
                return negativo(n.nombre, n.valor);
            if (!n.valor.es_cero())
                c.monto(n.elemento, n.valor);
            total += n.valor;
        }
        if (ivaMin < 0)
            return negativo("El IVA a tasa mínima", ivaMin);
        if (ivaBas < 0)
            return negativo("El IVA a tasa básica", ivaBas);
        if ((ivaMin > 0 && !esquema_cfe::tasa_iva(t.Tasa_Iva_Minimo())) ||
            (ivaBas > 0 && !esquema_cfe::tasa_iva(t.Tasa_Iva_Basico())))
            return error(QStringLiteral("Las tasas de IVA (%1 y %2) no son las que admite el CFE (10 y 22); revise los "
                                        "indicadores de facturación")
                             .arg(t.Tasa_Iva_Minimo().texto(2), t.Tasa_Iva_Basico().texto(2)));
        if (ivaMin > 0)
            c.monto("IVATasaMin", t.Tasa_Iva_Minimo());
        if (ivaBas > 0)
            c.monto("IVATasaBasica", t.Tasa_Iva_Basico());
        if (ivaMin > 0)
            c.monto("MntIVATasaMin", ivaMin);
        if (ivaBas > 0)
            c.monto("MntIVATasaBasica", ivaBas);
        total += ivaMin + ivaBas;
        if (total < 0)
            return negativo("El total del documento", total);
        c.monto("MntTotal", total);
    } else if (clase == Clase::Exportacion || clase == Clase::RemitoExportacion) {
        c.monto("MntExpoyAsim", expo);
        if (clase == Clase::Exportacion && expo < 0)
            return negativo("El total del documento", expo);
        c.monto("MntTotal", expo);
    }
    const Dinero retenido = t.MntTotRetenido();
    if ((clase == Clase::Comun && !retenido.es_cero()) || clase == Clase::Resguardo)
        c.monto("MntTotRetenido", retenido);
    c.entero("CantLinDet", Lineas.Count());
    if (clase == Clase::Comun || clase == Clase::Resguardo)
        c.fragmento(Xml_Retenciones());
    if (montos) {
        const Dinero nf = t.MontoNF();
        if (!nf.es_cero())
            c.monto("MontoNF", nf);
        c.monto("MntPagar", t.MntPagar());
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

    c.linea(QLatin1String("</") + NSR + tag + QLatin1Char('>'));
    c.cierra("CFE");

    if (!c.fuera.isEmpty())
        return c.fuera;

    // 11. One line.
    QString texto = cfe::quito_saltos(c.t);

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
    for (QString *s : {&Rut_Emisor,
                       &Nombre_Emisor,
                       &Nombre_Comercial_Emisor,
                       &Giro_Emisor,
                       &Telefono_emisor,
                       &Email_Emisor,
                       &Sucursal_Nombre,
                       &Sucursal_Codigo,
                       &Domicilio_Fiscal,
                       &Ciudad,
                       &Departamento,
                       &TipoDocImp,
                       &Pais_Receptor,
                       &Nro_doc_Receptor_Uruguayo,
                       &Nro_doc_Receptor_Extranjero,
                       &Doc_Extranjero_Pdf,
                       &Nombre_Receptor,
                       &Direccion_Receptor,
                       &Ciudad_Receptor,
                       &Departamento_Receptor,
                       &Nombre_Pais_Receptor,
                       &cod_postal_receptor,
                       &Info_adicional_receptor,
                       &Lugar_destino_o_entrega,
                       &Nro_Identificador_Compra,
                       &Tipo_moneda,
                       &ejecutivosDeCuenta,
                       &ReferenciasStock})
        s->clear();
    Tipo_doc_Receptor = 0;
    for (cfe::Fijo4 *f : {&Tipo_cambio, &Tipo_cambio_Fact, &Total_monto_no_gravado, &Total_monto_Iva_en_suspenso,
                          &Total_monto_Iva_en_suspenso_Neto, &Total_monto_exportacion, &Total_monto_impuesto_percibido,
                          &Total_monto_neto_iva_minimo, &Total_monto_neto_iva_basico, &Total_monto_neto_iva_otra_tasa,
                          &Tasa_minima_iva, &Tasa_basica_iva, &Total_iva_tasa_minima, &Total_iva_tasa_basica,
                          &Total_iva_otras_tasas, &Total_Monto_Total, &Total_Monto_Retenido_percibido})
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
