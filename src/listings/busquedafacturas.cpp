// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/busquedafacturas.h"

#include "billing/reportes.h"

namespace {

using orv::Alineacion;
using orv::TipoColumna;

} // namespace

// Each exijo pairs a condition with the field to focus and the message, and primera gives the
// first one that fails, so when desde is after hasta with both valid and por set, the failure is
// field "desde" with "Fecha desde no puede ser mayor que fecha hasta".
std::optional<kit::Falla> chequeo_busqueda(const QDate &desde, const QDate &hasta, BuscarPor por)
{
    return kit::Chequeos()
        .exijo([&] { return desde.isValid(); }, QStringLiteral("desde"), QStringLiteral("Fecha desde incorrecta"))
        .exijo([&] { return hasta.isValid(); }, QStringLiteral("hasta"), QStringLiteral("Fecha hasta incorrecta"))
        .exijo([&] { return desde <= hasta; }, QStringLiteral("desde"),
               QStringLiteral("Fecha desde no puede ser mayor que fecha hasta"))
        .exijo([&] { return por != BuscarPor::Ninguno; }, QStringLiteral("deref"), QStringLiteral("Falta buscar por"))
        .primera();
}

QList<orv::ColumnaListado> columnas_busqueda()
{
    // The order and count here must stay in step with the row values busco_facturas returns; the
    // three amount columns are the only ones aligned right.
    return {{QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Izquierda, 80},
            {QStringLiteral("Factura"), TipoColumna::Entero, Alineacion::Izquierda, 100},
            {QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 180},
            {QStringLiteral("Referencias"), TipoColumna::Texto, Alineacion::Izquierda, 210},
            {QStringLiteral("No Gravado"), TipoColumna::Importe, Alineacion::Derecha, 90},
            {QStringLiteral("Gravado"), TipoColumna::Importe, Alineacion::Derecha, 90},
            {QStringLiteral("Total"), TipoColumna::Importe, Alineacion::Derecha, 100}};
}

QList<factura::Fila> busco_facturas(factura &facturas, BuscarPor por, const QString &texto, const QString &empresa,
                                    int cliente, const QDate &desde, const QDate &hasta)
{
    // Trimming turns a company made only of blanks into the empty text that the header documents
    // as any company.
    const QString cual = empresa.trimmed();
    // Only Lineas searches the lines' text; every other value, Ninguno included, goes to the
    // references, so chequeo_busqueda has to reject Ninguno before this is called.
    if (por == BuscarPor::Lineas)
        return facturas.filas_por_lin(texto, cual, cliente, desde, hasta);
    return facturas.filas_por_ref(texto, cual, cliente, desde, hasta);
}

std::optional<QString> cargo_factura_para_ver(factura &facturas, int codigo)
{
    // The shared invoice is reset before loading, and a codigo of 0 or below never reaches cargo1,
    // so it reads as not found.
    facturas.inicializar();
    if (codigo <= 0 || !facturas.cargo1(codigo))
        return QStringLiteral("No se encontro factura");
    // This check runs after the load, so an annulled invoice stays loaded in the shared object
    // even though a reason is returned.
    if (facturas.anulada != 0)
        return QStringLiteral("La factura no se puede modificar porque esta anulada");
    return std::nullopt;
}

QString subtitulo_busqueda(const QString &buscarPor, const QString &texto)
{
    // For example, "Referencias" and "abc" give "Referencias contiene..  abc".
    return buscarPor + QStringLiteral(" contiene..  ") + texto;
}

// Unlike the search, nothing here compares desde with hasta, so a desde after hasta passes these
// checks.
std::optional<kit::Falla> chequeo_listado(const QDate &desde, const QDate &hasta, const QDate &saldoAl, bool hayMoneda)
{
    return kit::Chequeos()
        .exijo([&] { return desde.isValid(); }, QStringLiteral("desde"), QStringLiteral("Fecha desde incorrecta"))
        .exijo([&] { return hasta.isValid(); }, QStringLiteral("hasta"), QStringLiteral("Fecha hasta incorrecta"))
        .exijo([&] { return saldoAl.isValid(); }, QStringLiteral("saldoal"),
               QStringLiteral("Fecha Saldo al incorrecta"))
        .exijo([&] { return hayMoneda; }, QStringLiteral("moneda"), QStringLiteral("Debe seleccionar la moneda"))
        .primera();
}

QList<orv::ColumnaListado> columnas_listado()
{
    // The six fixed columns come first, then the eight amount columns are appended, making the
    // fourteen the header lists.
    QList<orv::ColumnaListado> c{{QStringLiteral("Factura"), TipoColumna::Entero, Alineacion::Izquierda, 70},
                                 {QStringLiteral("Tipo"), TipoColumna::Texto, Alineacion::Centro, 100},
                                 {QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Centro, 80},
                                 {QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 200},
                                 {QStringLiteral("Adenda"), TipoColumna::Texto, Alineacion::Izquierda, 150},
                                 {QStringLiteral("Conceptos"), TipoColumna::Texto, Alineacion::Izquierda, 100}};
    // Each pair holds a title and its width. The titles are plain ASCII, so fromLatin1 reads them
    // unchanged.
    const std::pair<const char *, int> importes[] = {{"No Gravado", 80}, {"Gravado", 80}, {"Total No Gravado", 100},
                                                     {"Total IVA", 90},  {"Total", 90},   {"N. de Credito", 80},
                                                     {"Recibos", 80},    {"Saldo", 80}};
    for (const auto &[titulo, ancho] : importes)
        c.append({QString::fromLatin1(titulo), TipoColumna::Importe, Alineacion::Derecha, ancho});
    return c;
}

QList<factura::Fila> facturas_del_periodo(Reportes &reportes, const QDate &desde, const QDate &hasta,
                                          const QDate &saldoAl, int cliente, int moneda, bool conSaldo)
{
    // The period, the balance date, the client filter and the totals rows all come from Reportes;
    // this function only forwards to it.
    return reportes.filas_facturas_emitidas(desde, hasta, saldoAl, cliente, moneda, conSaldo);
}

TextosListado textos_listado(const QString &empresa, const QString &cliente, const QString &moneda,
                             const QString &desde, const QString &hasta)
{
    TextosListado t;
    t.titulo = empresa + QStringLiteral(" Listado de Facturas ");
    const QString parteCliente = cliente.isEmpty() ? QStringLiteral("CLIENTE: -  Todos - ")
                                                   : QStringLiteral("CLIENTE: ") + cliente + QStringLiteral(", ");
    // This is the same client text without the separator, because in the spreadsheet it stands on
    // its own header line.
    const QString lineaCliente =
        cliente.isEmpty() ? QStringLiteral("CLIENTE: -  Todos - ") : QStringLiteral("CLIENTE: ") + cliente;
    t.subtitulo = parteCliente + QStringLiteral("MONEDA: ") + moneda;
    t.periodo = QStringLiteral("DESDE EL : ") + desde + QStringLiteral("  HASTA EL : ") + hasta;
    // The period line doubles as the third spreadsheet header line.
    t.cabeceras = {lineaCliente, QStringLiteral("MONEDA: ") + moneda, t.periodo};
    return t;
}
