// SPDX-License-Identifier: LicenseRef-Orvelina
// A client's account read from its current-account movements (TR000045),
// by date or invoice by invoice.
#include "billing/reportes.h"
#include "billing/tablasdocumentos.h"

#include "billing/saldos.h"
#include "data/sentencias.h"

using namespace sql;

namespace {

// One row of the client's current-account movements as read. `numero` is the document's number.
// `documento` is the document's key in its own table, used for the annulment look-up and the row's
// id when it is greater than zero.
struct Movimiento {
    QString tipo; // "F", "D" debits; "R", "C" credits
    int numero = 0;
    int documento = 0;
    QDate fecha;
    Dinero importe;
};

// Only kinds F and D raise the balance. R, C and any other kind are subtracted from it.
bool es_debito(const QString &tipo) { return tipo == QLatin1String("F") || tipo == QLatin1String("D"); }

// The name of a movement's kind, plain or annulled.
QString nombre_movimiento(const QString &tipo, bool anulado)
{
    // Any kind other than F, R or C is named as a debit note, unknown kinds included.
    if (tipo == QLatin1String("F"))
        return anulado ? QStringLiteral("FAC. ANULADA") : QStringLiteral("FACTURA");
    if (tipo == QLatin1String("R"))
        return anulado ? QStringLiteral("REC. ANULADO") : QStringLiteral("RECIBO");
    if (tipo == QLatin1String("C"))
        return anulado ? QStringLiteral("CRED. ANULADA") : QStringLiteral("NOTA DE CREDITO");
    return anulado ? QStringLiteral("DEB. ANULADA") : QStringLiteral("NOTA DE DEBITO");
}

// Whether the document of a movement is annulled: found by its key where
// the movement keeps one, else by kind, number and client.
bool movimiento_anulado(TImpQuery &q, const Movimiento &m, int cliente)
{
    // Each kind is looked up in its own table. Receipts are found by number alone, with no client
    // filter. Debit notes match the client on a column named `cliente`, not `cod_cli`.
    QStringList s;
    if (m.tipo == QLatin1String("F") || m.tipo == QLatin1String("C")) {
        s << QStringLiteral("select anulado from %1")
                 .arg(m.tipo == QLatin1String("F") ? tablasdoc::facturas() : tablasdoc::notas_credito());
        s << (m.documento > 0 ? QStringLiteral("where codigo=") + num(m.documento)
                              : QStringLiteral("where numero=%1 and cod_cli=%2").arg(m.numero).arg(cliente));
    } else if (m.tipo == QLatin1String("R")) {
        s << QStringLiteral("select anulado from ") + tablasdoc::recibos() + QStringLiteral(" where numero=") +
                 num(m.numero);
    } else {
        s << QStringLiteral("select anulado from ") + tablasdoc::notas_debito() +
                 QStringLiteral(" where numero=%1 and cliente=%2").arg(m.numero).arg(cliente);
    }
    // Only a stored 1 counts as annulled; any other value reads as live.
    return doy_entero(q, s) == 1;
}

// Annulled amounts print as a bare "0"; live ones with two decimals.
QString cero_si_anulado(const Dinero &importe, bool anulado)
{
    return anulado ? QStringLiteral("0") : importe.texto(2);
}

} // namespace

// Every movement up to `hasta` is read with no lower date bound. Earlier rows only build the
// running balance, so the first row shown already carries the opening balance.
QList<Reportes::Fila> Reportes::filas_cta_cte_por_fecha(const QDate &desde, const QDate &hasta, int cliente, int moneda,
                                                        bool verAnulados)
{
    // The rows are gathered into a list first, so `cons_fact` is closed before the per-movement
    // annulment queries run on `cons_fact1`.
    QList<Movimiento> movimientos;
    // A withholding receipt issued from the invoice form leaves an invoice's
    // movement, but is no debt of the client.
    for (abro(cons_fact,
              {QStringLiteral("select m.tipo, m.numero, m.documento, m.fecha, m.importe from ") +
                   tablasdoc::movimientos() + QStringLiteral(" m left join ") + tablasdoc::facturas() +
                   QStringLiteral(" f on f.codigo=m.documento and m.tipo=") + cons_fact.StrQuoted(QStringLiteral("F")),
               QStringLiteral("where m.cod_cli=") + num(cliente), QStringLiteral("and m.moneda=") + num(moneda),
               QStringLiteral("and m.fecha<") + cons_fact.fecha_sql(hasta.addDays(1)),
               tablasdoc::no_resguardo(QStringLiteral("f")), QStringLiteral("order by m.fecha, m.codigo")});
         !cons_fact.Eof(); cons_fact.Next())
        movimientos << Movimiento{cons_fact.FieldByName(QStringLiteral("tipo")).AsString().trimmed().toUpper(),
                                  cons_fact.FieldByName(QStringLiteral("numero")).AsInteger(),
                                  cons_fact.FieldByName(QStringLiteral("documento")).AsInteger(),
                                  cons_fact.FieldByName(QStringLiteral("fecha")).AsDate(),
                                  Dinero::de_double(cons_fact.FieldByName(QStringLiteral("importe")).AsFloat())};
    cons_fact.Close();

    Dinero saldo;
    QList<Fila> filas;
    for (const Movimiento &m : std::as_const(movimientos)) {
        // One query per movement, run on the second connection.
        const bool anulado = movimiento_anulado(cons_fact1, m, cliente);
        // An annulled movement weighs nothing in the balance but can still be listed.
        const Dinero importe = anulado ? Dinero() : m.importe;
        // Example: an invoice of 100 then a receipt of 40 give balances of 100, then 60.
        saldo += es_debito(m.tipo) ? importe : -importe;
        // The filter comes after the balance update, so hidden and earlier rows still move the
        // balance.
        if (m.fecha < desde || (anulado && !verAnulados))
            continue;
        // The columns are date, kind name, number right-justified to 10 characters, debit, credit
        // and running balance. The column that does not match the kind gets a zero amount.
        Fila f{{m.fecha.toString(QStringLiteral("dd/MM/yyyy")), nombre_movimiento(m.tipo, anulado),
                QString::number(m.numero).rightJustified(10), importe_fijo(es_debito(m.tipo) ? importe : Dinero()),
                importe_fijo(es_debito(m.tipo) ? Dinero() : importe), importe_fijo(saldo)},
               {}};
        // The row's id is the document key when the movement keeps one, else its number.
        f.id.codigo = quint32(m.documento > 0 ? m.documento : m.numero);
        filas << f;
    }
    return filas;
}

// Each numbered invoice of the period is listed with its receipts and credit notes under it. The
// receipts not tied to any invoice follow at the end. The balance runs through all of them in that
// order.
QList<Reportes::Fila> Reportes::filas_cta_cte_por_factura(const QDate &desde, const QDate &hasta, int cliente,
                                                          int moneda, bool verAnulados)
{
    struct Factura {
        int codigo, numero;
        QDate fecha;
        Dinero total;
        bool anulada;
    };
    QList<Factura> facturas;
    // Only invoices that have an F movement for this client and currency are read, excluding
    // withholding receipts and number 0. They are taken up to `hasta` with no lower bound, ordered
    // by key.
    for (abro(cons_fact, {QStringLiteral("select f.codigo, f.numero, f.fecha, f.total, f.anulado"),
                          QStringLiteral("from ") + tablasdoc::movimientos() + QStringLiteral(" m, ") +
                              tablasdoc::facturas() + QStringLiteral(" f"),
                          QStringLiteral("where m.tipo=") + cons_fact.StrQuoted(QStringLiteral("F")),
                          QStringLiteral("and f.codigo=m.documento"), QStringLiteral("and f.numero<>0"),
                          tablasdoc::no_resguardo(QStringLiteral("f")), QStringLiteral("and m.cod_cli=") + num(cliente),
                          QStringLiteral("and m.moneda=") + num(moneda),
                          QStringLiteral("and f.fecha<") + cons_fact.fecha_sql(hasta.addDays(1)),
                          QStringLiteral("order by f.codigo, f.fecha")});
         !cons_fact.Eof(); cons_fact.Next())
        facturas << Factura{cons_fact.FieldByName(QStringLiteral("codigo")).AsInteger(),
                            cons_fact.FieldByName(QStringLiteral("numero")).AsInteger(),
                            cons_fact.FieldByName(QStringLiteral("fecha")).AsDate(),
                            Dinero::de_double(cons_fact.FieldByName(QStringLiteral("total")).AsFloat()),
                            cons_fact.FieldByName(QStringLiteral("anulado")).AsInteger() == 1};
    cons_fact.Close();

    // The balance before the period: what the earlier invoices owed the day
    // before, less what was paid on account before.
    const QDate antes = desde.addDays(-1);
    // The balance starts negative by what the client had on account. Example: 30 on account and
    // earlier invoices still owing 100 and 20 give an opening balance of 90.
    Dinero saldo = -a_cuenta_de_cliente(cons_fact1, cliente, moneda, antes);
    // Annulled invoices and those of the period stay out. The period's invoices enter below at
    // their full total.
    for (const Factura &f : std::as_const(facturas))
        if (f.fecha < desde && !f.anulada)
            saldo += saldo_de_factura(cons_fact1, f.codigo, antes);

    QList<Fila> filas;
    const QString dia = QStringLiteral("dd/MM/yyyy");
    // Captures `saldo` by reference, so each row shows the balance as it stands when the row is
    // added. Callers must update `saldo` first.
    const auto fila = [&](const QDate &fecha, const QString &nombre, int numero, const QString &debe,
                          const QString &haber, int clave) {
        Fila f{
            {fecha.toString(dia), nombre, QString::number(numero).rightJustified(10), debe, haber, importe_fijo(saldo)},
            {}};
        f.id.codigo = quint32(clave);
        filas << f;
    };
    // Documents that credit an invoice or the account: date, number, amount,
    // annulled.
    // A credit note's lines on an invoice (reparto: the split of the notes'
    // VAT) take together the invoice's share of the note's VAT: the last
    // line of each note takes what the earlier ones' own VAT left of it.
    const auto creditos = [&](const QStringList &sql, const QString &tipo, const RepartoIva *reparto, int factura) {
        // Shadows the file's `Movimiento` inside the lambda.
        struct Movimiento {
            QDate fecha;
            int numero = 0, nota = 0;
            bool anulado = false;
            Dinero importe;
        };
        QList<Movimiento> movimientos;
        // Uses `cons_fact1`; the invoice list has already been read off `cons_fact`.
        for (abro(cons_fact1, sql); !cons_fact1.Eof(); cons_fact1.Next()) {
            Movimiento m{cons_fact1.FieldByName(QStringLiteral("fecha")).AsDate(),
                         cons_fact1.FieldByName(QStringLiteral("numero")).AsInteger(), 0,
                         cons_fact1.FieldByName(QStringLiteral("anulado")).AsInteger() == 1,
                         Dinero::de_double(cons_fact1.FieldByName(QStringLiteral("importe")).AsFloat())};
            // For credit notes, the line's net amount is raised by its VAT rate. Example: 200 at
            // 22 becomes 244.
            if (reparto) {
                m.nota = cons_fact1.FieldByName(QStringLiteral("codigo")).AsInteger();
                m.importe =
                    m.importe *
                    (Dinero(100) + Dinero::de_double(cons_fact1.FieldByName(QStringLiteral("TasaIVA")).AsFloat())) /
                    100;
            }
            movimientos << m;
        }
        cons_fact1.Close();
        Dinero antes; // what the earlier lines of the same note took
        for (qsizetype i = 0; i < movimientos.size(); ++i) {
            Movimiento &m = movimientos[i];
            // Lines of one note are adjacent because of the SQL order, so a change of note resets
            // the running share.
            if (i == 0 || movimientos[i - 1].nota != m.nota)
                antes = Dinero();
            const bool ultima = i + 1 == movimientos.size() || movimientos[i + 1].nota != m.nota;
            Dinero parte;
            if (reparto && ultima && reparto->de_nota(m.nota, factura, parte))
                m.importe = parte - antes;
            else
                antes += m.importe;
            // The skip comes after the split bookkeeping, so hidden annulled lines still count in
            // `antes`.
            if (m.anulado && !verAnulados)
                continue;
            // Annulled rows that are shown leave the balance alone and print 0 in the credit
            // column.
            if (!m.anulado)
                saldo -= m.importe;
            // Credit rows have an empty debit column and are keyed by the document number.
            fila(m.fecha, nombre_movimiento(tipo, m.anulado), m.numero, QString(),
                 cero_si_anulado(m.importe, m.anulado), m.numero);
        }
    };
    // The upper bound is exclusive: the day after `hasta`.
    const QString finSql = cons_fact1.fecha_sql(hasta.addDays(1));
    for (const Factura &f : std::as_const(facturas)) {
        // Invoices before `desde` are already in the opening balance.
        if (f.fecha < desde || (f.anulada && !verAnulados))
            continue;
        if (!f.anulada)
            saldo += f.total;
        // Invoice rows are keyed by the invoice's key, not its number.
        fila(f.fecha, nombre_movimiento(QStringLiteral("F"), f.anulada), f.numero, cero_si_anulado(f.total, f.anulada),
             QString(), f.codigo);
        // Receipt lines paying this invoice up to `hasta`, with no lower date bound. A payment
        // made before `desde` on an invoice of the period is still listed.
        creditos({QStringLiteral("select r.numero, r.fecha, r.anulado, i.importe from ") + tablasdoc::lineas_recibo() +
                      QStringLiteral(" i, ") + tablasdoc::recibos() + QStringLiteral(" r"),
                  QStringLiteral("where i.factura=") + num(f.codigo), QStringLiteral("and r.numero=i.numero"),
                  QStringLiteral("and r.fecha<") + finSql, QStringLiteral("order by r.fecha, r.numero, i.item")},
                 QStringLiteral("R"), nullptr, f.codigo);
        // The VAT split is computed per invoice from the credit notes that have a line on it.
        const RepartoIva reparto = reparto_de_notas(
            cons_fact1, {QStringLiteral("and c.codigo in (select x.numero from ") + tablasdoc::lineas_nota_credito() +
                         QStringLiteral(" x where x.factura=") + num(f.codigo) + u')'});
        creditos({QStringLiteral("select c.codigo, c.numero, c.fecha, c.anulado, l.importe, l.TasaIVA from ") +
                      tablasdoc::lineas_nota_credito() + QStringLiteral(" l, ") + tablasdoc::notas_credito() +
                      QStringLiteral(" c"),
                  QStringLiteral("where l.factura=") + num(f.codigo), QStringLiteral("and c.codigo=l.numero"),
                  QStringLiteral("and c.fecha<") + finSql,
                  QStringLiteral("order by c.fecha, c.numero, c.codigo, l.item")},
                 QStringLiteral("C"), &reparto, f.codigo);
    }
    // Receipt lines tied to no invoice, limited to the period, client and currency. Their rows
    // always come after every invoice block, whatever their dates.
    creditos({QStringLiteral("select r.numero, r.fecha, r.anulado, i.importe from ") + tablasdoc::lineas_recibo() +
                  QStringLiteral(" i, ") + tablasdoc::recibos() + QStringLiteral(" r"),
              QStringLiteral("where (i.factura=0 or i.factura is null)"), QStringLiteral("and r.numero=i.numero"),
              QStringLiteral("and r.cod_cli=") + num(cliente), QStringLiteral("and r.moneda=") + num(moneda),
              QStringLiteral("and r.fecha>=") + cons_fact1.fecha_sql(desde), QStringLiteral("and r.fecha<") + finSql,
              QStringLiteral("order by r.fecha, r.numero, i.item")},
             QStringLiteral("R"), nullptr, 0);
    return filas;
}
