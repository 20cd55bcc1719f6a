// SPDX-License-Identifier: LicenseRef-Orvelina
// The benchmarks' data: a year and more of an agency's documents written
// straight into a database the program has set up (its tables made, the
// sample data loaded), through the data source "MIC" of the odbc.ini that
// ODBCINI names. Deterministic: the same seed and count give the same rows.
//
//   generador_datos datos N SEMILLA
//       2,000 clients; N invoices of 2 to 4 lines (about 3) over 2024 and
//       2025, each from its own CRT, numbered as e-Facturas 111 series A
//       from 1 on and registered; 1 % proformas (number 0), 1.5 % annulled;
//       about half of the others paid by receipts (some in part, 1 % of the
//       receipts annulled); 2 % credited in part by credit notes (112);
//       every balance by the balance rule. Ends with the count of rows.
//   generador_datos configuro CARPETA_PDF
//       the e-invoicing settings of the agency (test environment, PDFs in
//       that folder) and one CAE range per type from 1 to 9,999,999 (the
//       most a CFE's number holds: a wider range the CFE writer refuses),
//       and the day's exchange rates.
#include "data/campos.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

#include <QCoreApplication>
#include <QDate>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdint>
#include <random>

namespace {

using namespace sql;

// Rows of one table written as multi-row inserts, every value through the
// literal of its declared column.
class Lote {
public:
    Lote(TImpQuery &q, const Tabla &t) : q_(q), t_(t) {}
    ~Lote() { vacio(); }

    void fila(const QList<Campo> &valores)
    {
        const Campos c(t_, valores);
        if (columnas_.isEmpty()) {
            for (const Campo &v : valores)
                columnas_ << v.columna;
        }
        QStringList literales;
        for (qsizetype i = 0; i < valores.size(); ++i)
            literales << literal(q_, c, i);
        filas_ << u'(' + literales.join(u',') + u')';
        ++total_;
        if (filas_.size() >= 400)
            vacio();
    }
    void vacio()
    {
        if (filas_.isEmpty())
            return;
        ejecuto(q_, {QStringLiteral("insert into %1 (%2) values").arg(t_.nombre(), columnas_.join(u',')),
                     filas_.join(QStringLiteral(",\n"))});
        filas_.clear();
    }
    qint64 total() const { return total_; }

private:
    TImpQuery &q_;
    const Tabla &t_;
    QStringList columnas_;
    QStringList filas_;
    qint64 total_ = 0;
};

// Exact amounts in cents.
using Centavos = std::int64_t;
double a_pesos(Centavos c) { return static_cast<double>(c) / 100.0; }
// VAT of a taxed amount at 22 %, to the cent (ties away from zero: both are positive).
Centavos iva_basico(Centavos c) { return (c * 22 + 50) / 100; }

// A RUT of 11 digits and its check digit.
QString rut(std::int64_t base)
{
    QString d = QString::number(base).rightJustified(11, u'0');
    static const int pesos[] = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 11; ++i)
        suma += d.at(i).digitValue() * pesos[i];
    const int resto = 11 - suma % 11;
    return d + QString::number(resto == 11 ? 0 : resto == 10 ? 1 : resto);
}

int maximo(TImpQuery &q, const char *tabla, const char *columna)
{
    return doy_entero(q, {QStringLiteral("select max(%1) from %2").arg(QLatin1String(columna), QLatin1String(tabla))});
}

struct Factura {
    int codigo = 0, numero = 0, cliente = 0, moneda = 858;
    QDate fecha;
    Centavos total = 0, pagado = 0, acreditado = 0;
    Centavos primeraLinea = 0; // taxed
    bool anulada = false;
    QString referencia; // its CRT's number
};

int datos(DBConn &db, int cantidad, unsigned semilla)
{
    std::mt19937 azar(semilla);
    const auto al_azar = [&](int n) { return static_cast<int>(azar() % static_cast<unsigned>(n)); };
    TImpQuery q(&db);
    Transaccion t(&db);
    const QString empresa = doy_texto(q, {QStringLiteral("select nombre from TR600110 order by codigo")});

    // Clients: the freight row and the master row of each.
    const int primerCliente = maximo(q, "iclientes", "codigo") + 1;
    constexpr int kClientes = 2000;
    QStringList nombres;
    {
        Lote flete(q, tablas::TR600001), maestro(q, tablas::iclientes);
        for (int i = 0; i < kClientes; ++i) {
            const int codigo = primerCliente + i;
            const QString nombre = QStringLiteral("CLIENTE %1 SA").arg(i + 1, 4, 10, QLatin1Char('0'));
            const QString direccion = QStringLiteral("AV. AGRACIADA %1").arg(1000 + al_azar(3000));
            const QString documento = rut(210000000000LL / 10 + 1000 + i * 7);
            nombres << nombre;
            flete.fila({Campo::fijo("codigo", codigo), Campo::fijo("nombre", nombre),
                        Campo::fijo("domicilio", direccion), Campo::fijo("pais", 1), Campo::fijo("tipo_doc", 2),
                        Campo::fijo("nro_doc", documento), Campo::fijo("CIUNOM", QStringLiteral("MONTEVIDEO")),
                        Campo::fijo("facturacion", 1)});
            maestro.fila({Campo::fijo("codigo", codigo), Campo::fijo("nombre", nombre),
                          Campo::fijo("direccion", direccion), Campo::fijo("tipodocumento", 2),
                          Campo::fijo("tipodocumentoDGI", 2), Campo::fijo("numerodocumento", documento),
                          Campo::fijo("numerodocumentoefact", documento), Campo::fijo("pais", 1),
                          Campo::fijo("inactivo", 0), Campo::fijo("diasCredito", 30),
                          Campo::fijo("razonSocial", nombre)});
        }
    }

    // Invoices, their lines, CRTs, movements and register rows.
    const int primeraFactura = maximo(q, "TR000043", "codigo") + 1;
    const int primerNumero = doy_entero(q, {QStringLiteral("select max(numero) from DGI00002 where TipoCFE = '111' "
                                                           "and serie = 'A'")}) +
                             1;
    const int primerCrt = maximo(q, "TR600004", "codigo") + 1;
    int movimiento = maximo(q, "TR000045", "codigo");
    const QDate inicio(2024, 1, 1);
    const int dias = inicio.daysTo(QDate(2025, 12, 31)) + 1;
    std::vector<Factura> facturas;
    facturas.reserve(cantidad);
    qint64 filas = 0;
    {
        Lote lineas(q, tablas::TR000044), crts(q, tablas::TR600004), lineasCrt(q, tablas::TR600003),
            vinculos(q, tablas::TR000063), movimientos(q, tablas::TR000045), registro(q, tablas::DGI00002);
        int numero = primerNumero;
        for (int i = 0; i < cantidad; ++i) {
            Factura f;
            f.codigo = primeraFactura + i;
            f.cliente = al_azar(kClientes);
            f.fecha = inicio.addDays(static_cast<qint64>(i) * dias / cantidad);
            f.moneda = al_azar(5) == 0 ? 840 : 858;
            const int tipo = al_azar(1000);
            const bool proforma = tipo < 10;
            f.anulada = !proforma && tipo < 25;
            f.numero = proforma ? 0 : numero++;
            f.referencia = QStringLiteral("UY%1").arg(100000 + i);
            const int codCli = primerCliente + f.cliente;
            const QString &cliente = nombres.at(f.cliente);
            const int crt = primerCrt + i;
            const QString &numeroCrt = f.referencia;

            const int cuantas = 2 + al_azar(3);
            Centavos gravado = 0, exento = 0;
            for (int l = 0; l < cuantas; ++l) {
                const bool iva = l != 1;
                const Centavos importe = 5000 + al_azar(400000);
                (iva ? gravado : exento) += importe;
                if (l == 0)
                    f.primeraLinea = importe;
                lineas.fila({Campo::fijo("numero", f.codigo), Campo::fijo("item", l + 1),
                             Campo::fijo("cod_concepto", iva ? 1 : 2),
                             Campo::fijo("concepto", (iva ? QStringLiteral("FLETE INTERNACIONAL CRT ")
                                                          : QStringLiteral("SEGURO DE CARGA CRT ")) +
                                                         numeroCrt),
                             Campo::fijo("unidad", QStringLiteral("N/A")), Campo::fijo("cantidad", 1.0),
                             Campo::fijo("iva", iva ? 1 : 0), Campo::fijo("importe", a_pesos(importe)),
                             Campo::fijo("TasaIVA", iva ? 22.0 : 0.0), Campo::fijo("ivaIndicador", iva ? 3 : 1)});
            }
            f.total = gravado + iva_basico(gravado) + exento;
            crts.fila({Campo::fijo("codigo", crt), Campo::fijo("numero", numeroCrt), Campo::fijo("empresa", 1),
                       Campo::fijo("remitente", codCli), Campo::fijo("destinatario", codCli),
                       Campo::fijo("Monto_Flete", a_pesos(gravado)), Campo::fijo("porc_nacional", 40.0),
                       Campo::fijo("facturado", 1), Campo::fijo("fechacarga", f.fecha.startOfDay())});
            lineasCrt.fila({Campo::fijo("numero", crt), Campo::fijo("linea", 1), Campo::fijo("bultos", 10.0),
                            Campo::fijo("descripcion", QStringLiteral("CAJAS DE MERCADERIA GENERAL"))});
            vinculos.fila({Campo::fijo("factura", f.codigo), Campo::fijo("cod_crt", crt)});
            if (!proforma && !f.anulada)
                movimientos.fila({Campo::fijo("codigo", ++movimiento), Campo::fijo("cod_cli", codCli),
                                  Campo::fijo("cliente", cliente), Campo::fijo("tipo", QStringLiteral("F")),
                                  Campo::fijo("moneda", f.moneda), Campo::fijo("numero", f.numero),
                                  Campo::fijo("importe", a_pesos(f.total)), Campo::fijo("fecha", f.fecha.startOfDay()),
                                  Campo::fijo("documento", f.codigo)});
            if (!proforma)
                registro.fila({Campo::fijo("TipoCFE", QStringLiteral("111")), Campo::fijo("serie", QStringLiteral("A")),
                               Campo::fijo("numero", f.numero), Campo::fijo("fecha", f.fecha.toString(u"yyyyMMdd")),
                               Campo::fijo("estado", QStringLiteral("AE")), Campo::fijo("TipoDoc", QStringLiteral("F")),
                               Campo::fijo("CodigoDoc", f.codigo),
                               Campo::fijo("CodSeg", QString::number(azar() % 1000000).rightJustified(6, u'0')),
                               Campo::fijo("CaeId", QStringLiteral("90240001110")), Campo::fijo("CaeDesde", 1),
                               Campo::fijo("CaeHasta", 9999999), Campo::fijo("caeVenc", QStringLiteral("2099-12-31"))});
            facturas.push_back(f);
        }
        for (const Lote *l : {&lineas, &crts, &lineasCrt, &vinculos, &movimientos, &registro})
            filas += l->total();
    }

    // Receipts: about half of the live invoices, each receipt paying one or
    // two invoices of one client and currency, a tenth of them in part.
    {
        Lote recibos(q, tablas::TR000046), items(q, tablas::TR000047);
        int recibo = maximo(q, "TR000046", "numero");
        // A live invoice left unpaid, per client: a later receipt of the
        // client may pay it too.
        std::vector<int> pendiente(kClientes, -1);
        for (size_t i = 0; i < facturas.size(); ++i) {
            Factura &f = facturas[i];
            if (f.numero == 0 || f.anulada)
                continue;
            if (al_azar(2) != 0) {
                pendiente[f.cliente] = static_cast<int>(i);
                continue;
            }
            std::vector<Factura *> pagadas{&f};
            int &anterior = pendiente[f.cliente];
            if (anterior >= 0 && facturas[anterior].moneda == f.moneda && al_azar(4) == 0) {
                pagadas.insert(pagadas.begin(), &facturas[anterior]);
                anterior = -1;
            }
            const bool anulado = al_azar(100) == 0;
            const QDate fecha = f.fecha.addDays(al_azar(60));
            ++recibo;
            Centavos total = 0;
            int item = 0;
            for (Factura *p : pagadas) {
                const Centavos importe = al_azar(10) == 0 ? p->total / 2 : p->total;
                total += importe;
                if (!anulado)
                    p->pagado += importe;
                items.fila({Campo::fijo("numero", recibo), Campo::fijo("item", ++item),
                            Campo::fijo("concepto", QStringLiteral("FACTURA 111-A-%1").arg(p->numero)),
                            Campo::fijo("factura", p->codigo), Campo::fijo("importe", a_pesos(importe)),
                            Campo::fijo("comision", 0.0)});
            }
            recibos.fila({Campo::fijo("numero", recibo), Campo::fijo("fecha", fecha.startOfDay()),
                          Campo::fijo("cod_cli", primerCliente + f.cliente),
                          Campo::fijo("cliente", nombres.at(f.cliente)), Campo::fijo("moneda", f.moneda),
                          Campo::fijo("total", a_pesos(total)), Campo::fijo("anulado", anulado ? 1 : 0)});
        }
        filas += recibos.total() + items.total();
    }

    // Credit notes: 2 % of the live invoices, a fifth of their first line
    // with its VAT.
    {
        Lote notas(q, tablas::TR000051), lineas(q, tablas::TR000052), registro(q, tablas::DGI00002);
        int codigo = maximo(q, "TR000051", "codigo");
        int numero = doy_entero(q, {QStringLiteral("select max(numero) from DGI00002 where TipoCFE = '112' "
                                                   "and serie = 'A'")});
        for (Factura &f : facturas) {
            if (f.numero == 0 || f.anulada || al_azar(50) != 0)
                continue;
            const Centavos neto = f.primeraLinea / 5;
            const Centavos total = neto + iva_basico(neto);
            if (total > f.total - f.pagado)
                continue;
            f.acreditado += total;
            ++codigo;
            ++numero;
            const QDate fecha = f.fecha.addDays(10);
            notas.fila({Campo::fijo("codigo", codigo), Campo::fijo("numero", numero),
                        Campo::fijo("TipoCFE", QStringLiteral("112")), Campo::fijo("serie", QStringLiteral("A")),
                        Campo::fijo("fecha", fecha.startOfDay()), Campo::fijo("cod_cli", primerCliente + f.cliente),
                        Campo::fijo("cliente", nombres.at(f.cliente)), Campo::fijo("empresa", empresa),
                        Campo::fijo("moneda", f.moneda), Campo::fijo("total", a_pesos(total)),
                        Campo::fijo("anulado", 0)});
            lineas.fila({Campo::fijo("numero", codigo), Campo::fijo("item", 1), Campo::fijo("factura", f.codigo),
                         Campo::fijo("cod_concepto", 1),
                         Campo::fijo("descripcion", QStringLiteral("BONIFICACION FLETE")), Campo::fijo("iva", 1),
                         Campo::fijo("importe", a_pesos(neto)), Campo::fijo("TasaIVA", 22.0),
                         Campo::fijo("precioUnitario", a_pesos(neto)), Campo::fijo("facturaItem", 1),
                         Campo::fijo("ivaIndicador", 3), Campo::fijo("cantidad", 1.0)});
            registro.fila({Campo::fijo("TipoCFE", QStringLiteral("112")), Campo::fijo("serie", QStringLiteral("A")),
                           Campo::fijo("numero", numero), Campo::fijo("fecha", fecha.toString(u"yyyyMMdd")),
                           Campo::fijo("estado", QStringLiteral("AE")), Campo::fijo("TipoDoc", QStringLiteral("C")),
                           Campo::fijo("CodigoDoc", codigo), Campo::fijo("CaeId", QStringLiteral("90240001120")),
                           Campo::fijo("CaeDesde", 1), Campo::fijo("CaeHasta", 9999999),
                           Campo::fijo("caeVenc", QStringLiteral("2099-12-31"))});
        }
        filas += notas.total() + lineas.total() + registro.total();
    }

    // The headers, each with its balance by the rule: total less what live
    // receipts and credit notes took; proformas and annulled invoices owe
    // nothing.
    {
        Lote cabezal(q, tablas::TR000043);
        for (const Factura &f : facturas) {
            const Centavos saldo = f.numero == 0 || f.anulada ? 0 : f.total - f.pagado - f.acreditado;
            cabezal.fila({Campo::fijo("codigo", f.codigo), Campo::fijo("numero", f.numero),
                          Campo::fijo("TipoCFE", QStringLiteral("111")), Campo::fijo("serie", QStringLiteral("A")),
                          Campo::fijo("empresa", empresa), Campo::fijo("fecha", f.fecha.startOfDay()),
                          Campo::fijo("cliente", nombres.at(f.cliente)),
                          Campo::fijo("cod_cli", primerCliente + f.cliente), Campo::fijo("moneda", f.moneda),
                          Campo::fijo("total", a_pesos(f.total)), Campo::fijo("saldo", a_pesos(saldo)),
                          Campo::fijo("anulado", f.anulada ? 1 : 0), Campo::fijo("formapago", 1),
                          Campo::fijo("referencia", f.referencia),
                          Campo::fijo("vencimiento", f.fecha.addDays(30).startOfDay())});
        }
        filas += cabezal.total();
    }
    t.confirmo();
    QTextStream(stdout) << "filas " << filas << Qt::endl;
    return 0;
}

int configuro(DBConn &db, const QString &carpetaPdf)
{
    TImpQuery q(&db);
    Transaccion t(&db);
    ejecuto(q, {QStringLiteral("update DGI00004 set rut = '211111110007', nombre = 'Orvelina Transportes', "
                               "direccion = 'Rambla 25 de Agosto 123', ciudad = 'Montevideo', "
                               "departamento = 'Montevideo', sucursal = '1', ambiente = 1, gen_email = 0, dirPdf = ") +
                    q.StrQuoted(carpetaPdf),
                QStringLiteral("where 1=1")});
    ejecuto(q, {QStringLiteral("delete from DGI00005")});
    int id = 0;
    for (const char *tipo : {"111", "112", "113", "101", "102", "103"})
        ejecuto(q, {QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                   "desde, hasta, activo) values (") +
                    num(++id) + u',' + q.StrQuoted(QStringLiteral("9024000") + QLatin1String(tipo) + u'0') +
                    QStringLiteral(", 'A', 1, 9999999, ") + q.StrQuoted(QLatin1String(tipo)) +
                    QStringLiteral(", '20000101', '20991231', 1)")});
    // The day's rates, as every start of an office's day but its first finds
    // them: a start without them asks the rate service for them first.
    const QDateTime hoy = QDate::currentDate().startOfDay();
    ejecuto(q, {QStringLiteral("delete from D0000008 where fecha = ") + q.fecha_sql(hoy)});
    {
        Lote cambios(q, tablas::D0000008);
        for (const auto &[moneda, valor] : {std::pair{"Compra", 39.5}, std::pair{"Venta", 40.1}})
            cambios.fila({Campo::fijo("fecha", hoy), Campo::fijo("moneda", QLatin1String(moneda)),
                          Campo::fijo("valor", valor)});
    }
    t.confirmo();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orv.*.warning=false"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    DBConn db;
    TDBParameters p;
    p.Alias = QStringLiteral("MIC");
    if (!db.Connect(p)) {
        QTextStream(stderr) << "no se pudo abrir MIC: " << db.lastError() << Qt::endl;
        return 1;
    }
    try {
        if (args.size() == 3 && args.at(0) == u"datos" && args.at(1).toInt() > 0)
            return datos(db, args.at(1).toInt(), args.at(2).toUInt());
        if (args.size() == 2 && args.at(0) == u"configuro")
            return configuro(db, args.at(1));
    } catch (const std::exception &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return 1;
    }
    QTextStream(stderr) << "uso: generador_datos datos N SEMILLA | configuro CARPETA_PDF" << Qt::endl;
    return 2;
}
