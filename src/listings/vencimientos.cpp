// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/vencimientos.h"

#include "billing/reportes.h"
#include "billing/saldos.h"
#include "billing/tablasdocumentos.h"
#include "common/numeros.h"
#include "data/sentencias.h"
#include "export/tceldas.h"
#include "report/treportefr3.h"

#include <QHash>

using namespace sql;

namespace {

// The conditions of a debt, alias f: numbered, not annulled, sold on credit
// and not a withholding receipt (a cash sale is collected when it is made,
// never by a receipt).
QStringList deuda()
{
    // Only the first condition lacks "and", so the list joined with spaces reads as one WHERE
    // clause; anything appended to it must begin with "and".
    return {QStringLiteral("f.numero<>0"), QStringLiteral("and (f.anulado is null or f.anulado<>1)"),
            QStringLiteral("and f.formapago=1"), tablasdoc::no_resguardo(QStringLiteral("f"))};
}

// A name that is blank or only spaces adds no condition; otherwise both the stored name and the
// given one are trimmed before comparing.
void de_empresa(QStringList &donde, const TImpQuery &q, const QString &empresa)
{
    // The company's name as the invoice copied it, with or without the
    // blanks the transport program may pad it with.
    if (!empresa.trimmed().isEmpty())
        donde << QStringLiteral("and trim(f.empresa)=") + q.StrQuoted(empresa.trimmed(), true, false);
}

// The balance of each invoice the conditions pick, at hasta (none: no
// limit), by key.
QHash<int, Dinero> saldos(TImpQuery &q, const QStringList &donde, const QDate &hasta)
{
    // Runs the same conditions through the block balance calculation and keeps each invoice's
    // balance by its code. q is closed at the end, so the caller can open it again for its own
    // select.
    saldos_en_bloque::Calculo calculo;
    for (abro(q, saldos_en_bloque::partes(q, donde, hasta)); !q.Eof(); q.Next())
        calculo.tomo(saldos_en_bloque::leo_fila(q));
    q.Close();
    QHash<int, Dinero> r;
    for (const saldos_en_bloque::Factura &f : calculo.facturas())
        r.insert(f.codigo, f.saldo);
    return r;
}

Dinero importe(const TImpQuery &q, const char *columna)
{
    // Read as a floating-point value and rounded to two decimals, so that sums and comparisons
    // work on whole cents.
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat()).redondeado(2);
}

} // namespace

// ---------------------------------------------------------------- falling due

QList<FilaVencimiento> facturas_por_vencer(DBConn *fact, const QDate &desde, const QDate &hasta, const QString &empresa)
{
    TImpQuery q(fact);
    QStringList donde = deuda();
    // The upper bound is the day after hasta, exclusive, so the whole of the last day is included.
    // Example: desde 1 June and hasta 30 June give due dates on or after 1 June and before 1 July.
    donde << QStringLiteral("and f.vencimiento>=") + q.fecha_sql(desde)
          << QStringLiteral("and f.vencimiento<") + q.fecha_sql(hasta.addDays(1));
    de_empresa(donde, q, empresa);
    // An invalid date puts no limit on the balance, so each invoice owes what it owes as of now.
    const QHash<int, Dinero> aDeber = saldos(q, donde, QDate());
    QList<FilaVencimiento> filas;
    for (abro(q,
              QStringList{QStringLiteral("select f.codigo, f.numero, f.cliente, f.total, f.vencimiento"),
                          QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f"),
                          QStringLiteral("where ") + donde.join(u' '), QStringLiteral("order by f.numero, f.codigo")});
         !q.Eof(); q.Next()) {
        FilaVencimiento f;
        f.codigo = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        f.saldo = aDeber.value(f.codigo);
        // What rounds to no cent owes nothing.
        if (f.saldo < Dinero::de_texto("0.01"))
            continue;
        f.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
        f.cliente = q.FieldByName(QStringLiteral("cliente")).AsString();
        f.total = importe(q, "total");
        f.vencimiento = q.FieldByName(QStringLiteral("vencimiento")).AsDate();
        filas << f;
    }
    q.Close();
    return filas;
}

QString titulo_vencimientos(const QString &desde, const QString &hasta)
{
    return QStringLiteral("FACTURAS CON FECHA DE VENCIMIENTO DESDE ") + desde + QStringLiteral(" HASTA ") + hasta;
}

// The column order (number, client, amount, due date, balance) is the one celdas_vencimientos
// relies on when it formats columns 1 and 3.
orv::Listado listado_vencimientos(const QList<FilaVencimiento> &filas)
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    l.agrego_columna(QStringLiteral("Factura"), TipoColumna::Entero, Alineacion::Izquierda, 70);
    l.agrego_columna(QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 220);
    l.agrego_columna(QStringLiteral("Importe"), TipoColumna::Importe, Alineacion::Derecha, 90);
    l.agrego_columna(QStringLiteral("Vencimiento"), TipoColumna::Fecha, Alineacion::Izquierda, 90);
    l.agrego_columna(QStringLiteral("Saldo"), TipoColumna::Importe, Alineacion::Derecha, 90);
    for (const FilaVencimiento &f : filas)
        l.agrego_fila(
            {QString::number(f.numero), f.cliente, f.total.texto(2), fecha_dma(f.vencimiento), f.saldo.texto(2)});
    return l;
}

void celdas_vencimientos(TCeldas &celdas, const orv::Listado &lista, const QString &titulo)
{
    // The title goes in row 0 and the headers in row 2, leaving row 1 blank; the data rows start
    // at row 3.
    celdas.CeldaXColumnaFila(0, 0).Contenido = titulo;
    const QStringList cabeceras{QStringLiteral("FACTURA"), QStringLiteral("CLIENTE"), QStringLiteral("IMPORTE"),
                                QStringLiteral("VENCIMIENTO"), QStringLiteral("SALDO")};
    for (int i = 0; i < cabeceras.size(); ++i)
        celdas.CeldaXColumnaFila(i, 2).Contenido = cabeceras[i];
    for (int k = 0; k < lista.filas.size(); ++k)
        for (int i = 0; i < cabeceras.size(); ++i) {
            TCelda &c = celdas.Add();
            c.Columna = i;
            c.Linea = 3 + k;
            c.Contenido = lista.texto(k, i);
            // The due date a date whatever the desktop's date order; the
            // client's name a name even when it looks like a number.
            if (i == 3)
                c.formato = QStringLiteral("dd/mm/aaaa");
            else if (i == 1)
                c.formato = QStringLiteral("@");
        }
}

void datos_reporte_vencimientos(TReporteFr3 &reporte, const QList<FilaVencimiento> &filas, const QString &titulo)
{
    // CABEZAL holds one record with the title; FACTURAS holds one record for each invoice, in the
    // order of filas.
    TReportDataSet *cab = reporte.DataSets.AddReportDataSet(QStringLiteral("CABEZAL"));
    cab->AddRecord();
    cab->AddData(QStringLiteral("TITULO"), titulo);
    TReportDataSet *d = reporte.DataSets.AddReportDataSet(QStringLiteral("FACTURAS"));
    for (const FilaVencimiento &f : filas) {
        d->AddRecord();
        d->AddData(QStringLiteral("FACTURA"), QString::number(f.numero));
        d->AddData(QStringLiteral("CLIENTE"), f.cliente);
        // The amount is formatted with thousands separators, while the balance uses the
        // two-decimal text of Dinero.
        d->AddData(QStringLiteral("IMPORTE"), FormatFloat(QStringLiteral("#,##0.00"), f.total.a_double()));
        d->AddData(QStringLiteral("VENCIMIENTO"), fecha_dma(f.vencimiento));
        d->AddData(QStringLiteral("SALDO"), f.saldo.texto(2));
    }
}

// ---------------------------------------------------------------- with a balance

Adeudados facturas_adeudadas(DBConn *fact, int moneda, const QDate &desde, const QDate &hasta, const QString &empresa)
{
    TImpQuery q(fact);
    // With either date valid, the period filters on the issue date and balances are computed at
    // hasta; with neither, the stored balance column is used instead.
    const bool conFechas = desde.isValid() || hasta.isValid();
    QStringList donde = deuda();
    donde << QStringLiteral("and f.moneda=") + num(moneda);
    if (conFechas)
        donde << QStringLiteral("and f.fecha>=") + q.fecha_sql(desde)
              << QStringLiteral("and f.fecha<") + q.fecha_sql(hasta.addDays(1));
    else
        donde << QStringLiteral("and f.saldo>1");
    de_empresa(donde, q, empresa);
    const QHash<int, Dinero> aFecha = conFechas ? saldos(q, donde, hasta) : QHash<int, Dinero>();
    Adeudados a;
    for (abro(q,
              QStringList{QStringLiteral("select f.codigo, f.numero, f.fecha, f.cliente, f.total, f.saldo"),
                          QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f"),
                          QStringLiteral("where ") + donde.join(u' '), QStringLiteral("order by f.numero, f.codigo")});
         !q.Eof(); q.Next()) {
        FilaAdeudada f;
        f.codigo = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        f.saldo = conFechas ? aFecha.value(f.codigo) : importe(q, "saldo");
        // The same floor applies on both paths. Example: a balance of 1.00 is skipped, while 1.01
        // is listed.
        if (f.saldo <= Dinero(1))
            continue;
        f.numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
        f.fecha = q.FieldByName(QStringLiteral("fecha")).AsDate();
        f.cliente = q.FieldByName(QStringLiteral("cliente")).AsString();
        f.debe = importe(q, "total");
        // What has been paid or credited, derived from the total and the balance. Example: a total
        // of 500 and a balance of 120 give a haber of 380.
        f.haber = f.debe - f.saldo;
        // The totals add up only the rows that are kept.
        a.debe += f.debe;
        a.haber += f.haber;
        a.saldo += f.saldo;
        a.filas << f;
    }
    q.Close();
    return a;
}

orv::Listado listado_adeudados(const Adeudados &a)
{
    using orv::Alineacion;
    using orv::TipoColumna;
    orv::Listado l;
    l.agrego_columna(QStringLiteral("Numero"), TipoColumna::Entero, Alineacion::Izquierda, 70);
    l.agrego_columna(QStringLiteral("Fecha"), TipoColumna::Fecha, Alineacion::Izquierda, 80);
    l.agrego_columna(QStringLiteral("Cliente"), TipoColumna::Texto, Alineacion::Izquierda, 220);
    l.agrego_columna(QStringLiteral("Debe"), TipoColumna::Importe, Alineacion::Derecha, 100);
    l.agrego_columna(QStringLiteral("Haber"), TipoColumna::Importe, Alineacion::Derecha, 100);
    l.agrego_columna(QStringLiteral("Saldo"), TipoColumna::Importe, Alineacion::Derecha, 100);
    for (const FilaAdeudada &f : a.filas)
        l.agrego_fila({QString::number(f.numero), fecha_dma(f.fecha), f.cliente, importe_fijo(f.debe),
                       importe_fijo(f.haber), importe_fijo(f.saldo)});
    // The TOTALES row is added only when there are rows, so an empty result gives a list with no
    // rows at all.
    if (!a.filas.isEmpty())
        l.agrego_fila({QString(), QString(), QStringLiteral("TOTALES"), importe_fijo(a.debe), importe_fijo(a.haber),
                       importe_fijo(a.saldo)},
                      true);
    return l;
}
