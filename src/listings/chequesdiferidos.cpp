// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/chequesdiferidos.h"

#include "billing/reportes.h"
#include "billing/tablasdocumentos.h"
#include "data/sentencias.h"
#include "export/tceldas.h"
#include "masterdata/tmonedas.h"
#include "report/treportefr3.h"

#include <QHash>
#include <QMap>
#include <QSet>

using namespace sql;

namespace {

QString texto_de(const TImpQuery &q, const char *columna)
{
    // Blanks around the value are removed, so a bank name made only of blanks counts as empty, and
    // leo then takes the name from the catalogue.
    return q.FieldByName(QString::fromLatin1(columna)).AsString().trimmed();
}

// The bank names of those codes, in one statement.
QHash<int, QString> nombres_de_bancos(DBConn *db, const QSet<int> &codigos)
{
    QHash<int, QString> r;
    // With no catalogue connection or no codes, no statement runs and the map is empty, so those
    // rows keep an empty bank name.
    if (!db || codigos.isEmpty())
        return r;
    QStringList lista;
    // A QSet holds each code once, so each code appears once in the single in-list.
    for (const int c : codigos)
        lista << num(c);
    TImpQuery q(db);
    for (abro(q, {QStringLiteral("select codigo, nombre from DUA00011"),
                  QStringLiteral("where codigo in (") + lista.join(u',') + u')'});
         !q.Eof(); q.Next())
        r.insert(q.FieldByName(QStringLiteral("codigo")).AsInteger(),
                 q.FieldByName(QStringLiteral("nombre")).AsString());
    q.Close();
    return r;
}

// The text of a zero amount, shown in the dollar and peso columns of a cheque in another currency.
QString cero() { return Dinero().texto(2); }

// The texts of a cheque's row as every output shows them, the due date
// given apart.
QStringList textos_cheque(const FilaCheque &f, const QString &vencimiento, const QMap<int, TotalOtraMoneda> &otras)
{
    // Currencies are told apart by their numeric codes, 840 and 858.
    const bool dolar = f.moneda == kMonedaDolar, peso = f.moneda == kMonedaPeso;
    return {f.banco,
            f.numero,
            f.sucursal,
            f.librador,
            f.cuenta,
            vencimiento,
            dolar ? f.importe.texto(2) : cero(),
            peso ? f.importe.texto(2) : cero(),
            QString::number(f.recibo),
            dolar || peso ? QString() : importe_otra_moneda(otras.value(f.moneda), f.importe)};
}

QMap<int, TotalOtraMoneda> por_moneda(const ChequesDiferidos &c)
{
    QMap<int, TotalOtraMoneda> m;
    for (const TotalOtraMoneda &o : c.otras)
        m.insert(o.moneda, o);
    return m;
}

// The total rows: the dollars and pesos, then each other currency.
QList<QStringList> filas_totales(const ChequesDiferidos &c)
{
    // The ten texts line up with the ten headings: "TOTALES:" sits under VENCIMIENTO (index 5),
    // and the dollar and peso totals under indexes 6 and 7.
    QList<QStringList> filas{{QString(), QString(), QString(), QString(), QString(), QStringLiteral("TOTALES:"),
                              c.dolares.texto(2), c.pesos.texto(2), QString(), QString()}};
    // Each other currency has its own row: the label at index 5 and its total in the OTRA MONEDA
    // column (index 9).
    for (const TotalOtraMoneda &o : c.otras)
        filas << QStringList{
            QString(), QString(), QString(), QString(),       QString(), QStringLiteral("TOTAL ") + o.letras + u':',
            QString(), QString(), QString(), o.total.texto(2)};
    return filas;
}

const QStringList &cabeceras()
{
    // Ten headings in the order of textos_cheque's ten texts; listado_cheques and celdas_cheques
    // pick them by position.
    static const QStringList c{QStringLiteral("BANCO"),       QStringLiteral("N° CHEQUE"),
                               QStringLiteral("SUCURSAL"),    QStringLiteral("LIBRADOR"),
                               QStringLiteral("N° CUENTA"),   QStringLiteral("VENCIMIENTO"),
                               QStringLiteral("IMPORTE U$S"), QStringLiteral("IMPORTE $"),
                               QStringLiteral("RECIBO"),      QStringLiteral("OTRA MONEDA")};
    return c;
}

} // namespace

ListadoCheques::ListadoCheques(DBConn *fact, DBConn *bancos, Tmonedas *monedas)
    : fact_(fact), bancos_(bancos), monedas_(monedas)
{}

ChequesDiferidos ListadoCheques::leo(const QDate &desde, const QDate &hasta)
{
    ChequesDiferidos c;
    // The period is read as due dates on or after desde and before the day after hasta, so a due
    // date carrying a time on the last day still counts. The left join keeps a cheque that has no
    // receipt row: its anulado is null and it passes.
    TImpQuery q(fact_);
    // This list runs parallel to c.filas: entry i is row i's bank code, or 0 when the row has its
    // own name or no code.
    QList<int> bancos; // each row's bank code, when it has no stored name
    QSet<int> codigos;
    // A cheque of an annulled receipt is no longer held: the receipt that
    // took it counts for nothing.
    for (abro(q, {QStringLiteral("select c.banco, c.IDBanco, c.numero, c.sucursal, c.librador, c.nro_cuenta, "
                                 "c.vencimiento, c.moneda, c.importe, c.recibo"),
                  QStringLiteral("from C0000016 c left join ") + tablasdoc::recibos() +
                      QStringLiteral(" r on r.numero=c.recibo"),
                  QStringLiteral("where c.vencimiento>=") + q.fecha_sql(desde) + QStringLiteral(" and c.vencimiento<") +
                      q.fecha_sql(hasta.addDays(1)),
                  // (older releases stored the kind as the other program's
                  // catalogue named it: padded, or in small letters)
                  QStringLiteral("and upper(rtrim(c.documento))=") + q.StrQuoted(QStringLiteral("CHEQUE DIFERIDO")),
                  QStringLiteral("and (r.anulado is null or r.anulado<>1)"),
                  QStringLiteral("order by c.vencimiento, c.codigo")});
         !q.Eof(); q.Next()) {
        FilaCheque f;
        f.banco = texto_de(q, "banco");
        f.numero = texto_de(q, "numero");
        f.sucursal = texto_de(q, "sucursal");
        f.librador = texto_de(q, "librador");
        f.cuenta = texto_de(q, "nro_cuenta");
        f.vencimiento = q.FieldByName(QStringLiteral("vencimiento")).AsDate();
        f.moneda = q.FieldByName(QStringLiteral("moneda")).AsInteger();
        // Rounding to the cent on reading makes the totals add the amounts shown. Three cheques of
        // 0.333 show 0.33 each and total 0.99, not the 1.00 the unrounded sum would show.
        f.importe = Dinero::de_double(q.FieldByName(QStringLiteral("importe")).AsFloat()).redondeado(2);
        f.recibo = q.FieldByName(QStringLiteral("recibo")).AsInteger();
        // IDBanco is read only for a row without a stored name; a code of 0 is never looked up.
        const int banco = f.banco.isEmpty() ? q.FieldByName(QStringLiteral("IDBanco")).AsInteger() : 0;
        bancos << banco;
        if (banco != 0)
            codigos << banco;
        c.filas << f;
    }
    q.Close();
    // The names are read after q is closed, in one statement, on the catalogue connection, which
    // may be another database.
    const QHash<int, QString> nombres = nombres_de_bancos(bancos_, codigos);
    QMap<int, TotalOtraMoneda> otras;
    for (qsizetype i = 0; i < c.filas.size(); ++i) {
        FilaCheque &f = c.filas[i];
        // A code missing from the catalogue leaves an empty bank name.
        if (bancos[i] != 0)
            f.banco = nombres.value(bancos[i]);
        if (f.moneda == kMonedaDolar) {
            c.dolares += f.importe;
        } else if (f.moneda == kMonedaPeso) {
            c.pesos += f.importe;
        } else {
            // Keyed by currency code in a QMap, so c.otras comes out in code order.
            TotalOtraMoneda &o = otras[f.moneda];
            // Letters are looked up once per currency, on its first cheque; with no currency
            // object, or no letters, the code's number stands in.
            if (o.letras.isEmpty()) {
                o.moneda = f.moneda;
                o.letras = monedas_ ? monedas_->doy_codigo_dgi(f.moneda).trimmed() : QString();
                if (o.letras.isEmpty())
                    o.letras = QString::number(f.moneda);
            }
            o.total += f.importe;
        }
    }
    c.otras = otras.values();
    return c;
}

QString titulo_cheques(const QString &desde, const QString &hasta)
{
    return QStringLiteral("CHEQUES DIFERIDOS CON FECHA DE VENCIMIENTO DESDE ") + desde + QStringLiteral(" HASTA ") +
           hasta;
}

QString importe_otra_moneda(const TotalOtraMoneda &moneda, const Dinero &importe)
{
    return moneda.letras + u' ' + importe.texto(2);
}

orv::Listado listado_cheques(const ChequesDiferidos &c)
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    const QStringList &t = cabeceras();
    // The first five columns take the call's default type.
    for (int i = 0; i < 5; ++i)
        l.agrego_columna(t[i]);
    l.agrego_columna(t[5], TipoColumna::Fecha);
    l.agrego_columna(t[6], TipoColumna::Importe, Alineacion::Derecha);
    l.agrego_columna(t[7], TipoColumna::Importe, Alineacion::Derecha);
    l.agrego_columna(t[8], TipoColumna::Entero, Alineacion::Centro);
    l.agrego_columna(t[9], TipoColumna::Texto, Alineacion::Derecha);
    const QMap<int, TotalOtraMoneda> otras = por_moneda(c);
    for (const FilaCheque &f : c.filas)
        l.agrego_fila(textos_cheque(f, fecha_dma(f.vencimiento), otras));
    for (const QStringList &t : filas_totales(c))
        l.agrego_fila(t, true);
    return l;
}

void celdas_cheques(TCeldas &celdas, const ChequesDiferidos &c, const QString &titulo)
{
    // The title goes in row 0; row 1 stays empty and the headings take row 2.
    celdas.CeldaXColumnaFila(0, 0).Contenido = titulo;
    const QStringList &t = cabeceras();
    for (int i = 0; i < t.size(); ++i)
        celdas.CeldaXColumnaFila(i, 2).Contenido = t[i];
    const auto fila = [&celdas](int linea, const QStringList &textos, bool cheque) {
        for (int i = 0; i < textos.size(); ++i) {
            // An empty text makes no cell at all, so the blank parts of the total rows leave the
            // sheet's cells empty.
            if (textos[i].isEmpty())
                continue;
            TCelda &celda = celdas.Add();
            celda.Columna = i;
            celda.Linea = linea;
            celda.Contenido = textos[i];
            // Bank, cheque, branch, drawer and account are kept as typed
            // (an account number keeps its leading zeros); the due date is
            // a date, day first whatever the desktop's order.
            if (i < 5)
                celda.formato = QStringLiteral("@");
            else if (cheque && i == 5)
                celda.formato = QStringLiteral("dd/mm/aaaa");
        }
    };
    // Cheques start on row 3, under the headings, and the total rows follow them with no gap.
    int linea = 3;
    const QMap<int, TotalOtraMoneda> otras = por_moneda(c);
    for (const FilaCheque &f : c.filas)
        fila(linea++, textos_cheque(f, fecha_dma(f.vencimiento), otras), true);
    for (const QStringList &t : filas_totales(c))
        fila(linea++, t, false);
}

void datos_reporte_cheques(TReporteFr3 &reporte, const ChequesDiferidos &c, const QString &titulo)
{
    TReportDataSet *cab = reporte.DataSets.AddReportDataSet(QStringLiteral("CABEZAL"));
    cab->AddRecord();
    cab->AddData(QStringLiteral("TITULO"), titulo);
    cab->AddData(QStringLiteral("SUMAD"), c.dolares.texto(2));
    cab->AddData(QStringLiteral("SUMAP"), c.pesos.texto(2));
    TReportDataSet *cheques = reporte.DataSets.AddReportDataSet(QStringLiteral("CHEQUES"));
    const QMap<int, TotalOtraMoneda> otras = por_moneda(c);
    const QStringList campos{QStringLiteral("BANCO"),    QStringLiteral("NUMERO"), QStringLiteral("SUCURSAL"),
                             QStringLiteral("LIBRADOR"), QStringLiteral("CUENTA"), QStringLiteral("VENCIMIENTO"),
                             QStringLiteral("DOLARES"),  QStringLiteral("PESOS"),  QStringLiteral("RECIBO"),
                             QStringLiteral("OTRA")};
    for (const FilaCheque &f : c.filas) {
        cheques->AddRecord();
        const QStringList textos = textos_cheque(f, fecha_dma(f.vencimiento), otras);
        // campos and textos_cheque both have ten entries in the same order, so each field takes
        // its column's text.
        for (int i = 0; i < campos.size(); ++i)
            cheques->AddData(campos[i], textos[i]);
    }
    // OTRAS is added even when there are no other currencies, so it then has no records.
    TReportDataSet *resto = reporte.DataSets.AddReportDataSet(QStringLiteral("OTRAS"));
    for (const TotalOtraMoneda &o : c.otras) {
        resto->AddRecord();
        resto->AddData(QStringLiteral("MONEDA"), o.letras);
        resto->AddData(QStringLiteral("TOTAL"), o.total.texto(2));
    }
}
