// SPDX-License-Identifier: LicenseRef-Orvelina
// What invoices and clients owe, and what was collected: every balance by
// the one rule of billing/saldos.h.
#include "billing/reportes.h"
#include "billing/factura.h"
#include "billing/tablasdocumentos.h"

#include "billing/saldos.h"
#include "data/dialecto.h"
#include "data/sentencias.h"
#include "masterdata/clientes.h"

#include <QHash>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

using namespace sql;

namespace {

constexpr char kVivo[] = "and (anulado is null or anulado <> 1)";
// An invoice is a debt of the account when sold on credit, numbered, and
// not a withholding receipt.
QString deuda() { return QStringLiteral("and numero <> 0 and formapago = 1 ") + tablasdoc::no_resguardo(); }

} // namespace

// ---------------------------------------------------------------- invoices of a period

QList<Reportes::Fila> Reportes::filas_facturas_emitidas(const QDate &desde, const QDate &hasta,
                                                        const QDate &fecha_saldo, int cod_cli, int moneda,
                                                        bool con_saldo)
{
    const Memo memo(*this);
    QList<Fila> filas;
    if (!v_.factura)
        return filas;
    // What was paid and what is owed, for every invoice of the list at once.
    QStringList donde{QStringLiteral("(f.anulado is null or f.anulado <> 1)"), QStringLiteral("and f.numero <> 0"),
                      QStringLiteral("and f.fecha >= ") + cons_fact.fecha_sql(desde),
                      QStringLiteral("and f.fecha < ") + cons_fact.fecha_sql(hasta.addDays(1))};
    if (cod_cli > 0)
        donde << QStringLiteral("and f.cod_cli = ") + num(cod_cli);
    donde << QStringLiteral("and f.moneda = ") + num(moneda);
    // A withholding receipt issued from the invoice form is kept among the
    // invoices, but is none and owes nothing.
    donde << tablasdoc::no_resguardo(QStringLiteral("f"));
    saldos_en_bloque::Calculo calculo;
    abro(cons_fact1, saldos_en_bloque::partes(cons_fact1, donde, fecha_saldo));
    for (const saldos_en_bloque::Columnas columnas(cons_fact1); !cons_fact1.Eof(); cons_fact1.Next())
        calculo.tomo(saldos_en_bloque::leo_fila(cons_fact1, columnas));
    cons_fact1.Close();
    QHash<int, std::pair<Dinero, Dinero>> deudas; // paid, balance
    const Dinero minimo = Dinero::de_texto("0.5");
    QStringList conSaldo;
    QList<int> clientes;
    calculo.recorro([&](const saldos_en_bloque::Factura &b) {
        if (con_saldo && b.saldo <= minimo)
            return;
        deudas.insert(b.codigo, {b.cobrado, b.saldo});
        conSaldo << num(b.codigo);
        clientes << b.cliente;
    });
    // Only the invoices that owe are loaded (most of a period's are paid):
    // they are among those the conditions picked, named by their keys while
    // the engine takes a list that long (else the period is loaded and the
    // paid ones are left out as they come).
    if (con_saldo && dialecto::cabe_en_lista(cons_fact1.motor, conSaldo.size()))
        donde = QStringList{QStringLiteral("f.codigo in (") +
                            (conSaldo.isEmpty() ? QStringLiteral("null") : conSaldo.join(u',')) + u')'};
    conozco_clientes(clientes);

    // Every invoice loaded at once through the shared invoice, in the
    // listing's order.
    factura &f = *v_.factura;
    QList<Dinero> sumas(8);
    f.cargo_para_listado(donde, QStringLiteral("fecha, numero, codigo"), [&] {
        const auto deuda = deudas.value(f.codigo);
        const Dinero &pagado = deuda.first;
        const Dinero &saldo = deuda.second;
        if (con_saldo && saldo <= minimo)
            return;
        const Dinero total = Dinero::de_double(f.total);
        // exempt, taxed, subtotal, VAT, total, credited, paid, balance
        const Dinero importes[]{f.subtotalex(), f.subtotalgr(),         f.subtotal(), f.iva(),
                                total,          total - pagado - saldo, pagado,       saldo};
        QString cliente = nombre_cliente(f.cliente);
        if (cliente.isEmpty())
            cliente = f.nomCliente;
        Fila fila{{QString::number(f.numero), nombre_tipo(f.TipoCFE), fecha_dma(f.fecha.date()), cliente,
                   f.adenda.join(u' '), f.doy_texto_conceptos()},
                  {}};
        fila.textos.reserve(14);
        for (qsizetype i = 0; i < sumas.size(); ++i) {
            fila.textos << importe_fijo(importes[i]);
            sumas[i] += importes[i];
        }
        fila.id.codigo = quint32(f.codigo);
        fila.id.tipoCfe = f.TipoCFE;
        filas << fila;
    });
    const QString raya = QStringLiteral("----");
    filas << Fila{QList<QString>(15, raya), {}};
    Fila totales{{QStringLiteral("TOTAL"), raya, raya, raya, raya, raya}, {}};
    for (const Dinero &suma : std::as_const(sumas))
        totales.textos << importe_fijo(suma);
    filas << totales;
    return filas;
}

// ---------------------------------------------------------------- invoices a receipt may pay

QList<Reportes::Fila> Reportes::filas_facturas_con_saldo(int cod_cli, int cod_mon, int sinRecibo)
{
    QList<Fila> filas;
    if (!v_.factura || cod_cli <= 0 || cod_mon <= 0)
        return filas;
    // The invoice's own list of balances, with the balance read to the cent:
    // one that shows as 0.00 owes nothing.
    for (const Fila &f : v_.factura->filas_facturas_con_saldo(cod_cli, cod_mon, sinRecibo)) {
        const Dinero saldo = Dinero::de_texto(f.textos.value(3).trimmed()).redondeado(2);
        if (saldo <= Dinero())
            continue;
        filas << Fila{
            {f.textos.value(0).rightJustified(10), QStringLiteral("--"), f.textos.value(2), importe_fijo(saldo)}, f.id};
    }
    return filas;
}

// ---------------------------------------------------------------- collections

QList<Reportes::Fila> Reportes::filas_cobranza_del_periodo(const QDate &desde, const QDate &hasta, int moneda,
                                                           Dinero &total)
{
    const Memo memo(*this);
    total = Dinero();
    // The receipts with their lines, in one statement: a receipt's row
    // repeats on each of its lines (once, with no line, when it has none).
    QList<Fila> filas;
    int anterior = 0;
    bool primero = true;
    Fila cabeza;
    FechaDma fecha;
    // (one separator row, shared by every receipt)
    const Fila raya{{QString(24, u'-')}, {}};
    // The rows are read whole, not as they come: they only come once the
    // engine has sorted them all, and a stream would copy the result's
    // description into every row. The clients' names are looked up
    // afterwards, all together (each receipt's row, its client's code and
    // the name the receipt keeps).
    struct SinNombre {
        qsizetype fila;
        int cliente;
        QString guardado;
    };
    QList<SinNombre> sinNombre;
    // A walk left by an error frees the query as well.
    const auto cierro = qScopeGuard([this] { cons_fact.Close(); });
    abro(cons_fact,
         {QStringLiteral("select r.numero, r.fecha, r.cod_cli, r.cliente, r.total, i.numero as linea, "
                         "i.concepto, i.importe"),
          QStringLiteral("from ") + tablasdoc::recibos() + QStringLiteral(" r left join ") +
              tablasdoc::lineas_recibo() + QStringLiteral(" i on i.numero = r.numero"),
          QStringLiteral("where r.fecha>=") + cons_fact.fecha_sql(desde),
          QStringLiteral("and r.fecha<") + cons_fact.fecha_sql(hasta.addDays(1)),
          QStringLiteral("and r.moneda=") + num(moneda), QStringLiteral("and (r.anulado is null or r.anulado <> 1)"),
          QStringLiteral("order by r.numero, i.item")});
    // The columns found once; each row read by position.
    const int cNumero = cons_fact.FieldIndex(QStringLiteral("numero")),
              cFecha = cons_fact.FieldIndex(QStringLiteral("fecha")),
              cCliente = cons_fact.FieldIndex(QStringLiteral("cod_cli")),
              cNombre = cons_fact.FieldIndex(QStringLiteral("cliente")),
              cTotal = cons_fact.FieldIndex(QStringLiteral("total")),
              cLinea = cons_fact.FieldIndex(QStringLiteral("linea")),
              cConcepto = cons_fact.FieldIndex(QStringLiteral("concepto")),
              cImporte = cons_fact.FieldIndex(QStringLiteral("importe"));
    const auto importe_de = [&](int columna) { return SumaDinero().suma(cons_fact.Field(columna).AsFloat()); };
    SumaDinero suma;
    for (; !cons_fact.Eof(); cons_fact.Next()) {
        const int numero = cons_fact.Field(cNumero).AsInteger();
        if (primero || numero != anterior) {
            if (!primero)
                filas << raya;
            primero = false;
            anterior = numero;
            const SumaDinero importe = importe_de(cTotal);
            suma += importe;
            sinNombre << SinNombre{filas.size(), cons_fact.Field(cCliente).AsInteger(),
                                   cons_fact.Field(cNombre).AsString()};
            cabeza = Fila{{fecha.de(cons_fact.Field(cFecha)), QString::number(numero), QString(), QString(), QString(),
                           importe_fijo(importe)},
                          {}};
            cabeza.id.codigo = quint32(numero);
            filas << cabeza;
        }
        if (!cons_fact.Field(cLinea).IsNull())
            filas << Fila{{QString(), QString(), QString(), cons_fact.Field(cConcepto).AsString(),
                           importe_fijo(importe_de(cImporte)), QString()},
                          cabeza.id};
    }
    cons_fact.Close();
    suma.en(total);
    QList<int> clientes;
    clientes.reserve(sinNombre.size());
    for (const SinNombre &n : std::as_const(sinNombre))
        clientes << n.cliente;
    conozco_clientes(clientes);
    for (const SinNombre &n : std::as_const(sinNombre)) {
        const QString nombre = nombre_cliente(n.cliente);
        filas[n.fila].textos[2] = nombre.isEmpty() ? n.guardado : nombre;
    }
    if (!primero)
        filas << raya;
    return filas;
}

// ---------------------------------------------------------------- client balances

std::optional<QList<Reportes::Fila>> Reportes::filas_saldo_cliente(const QDate &hasta, int mon, bool saldoCero,
                                                                   int codigoCliente, Dinero &total,
                                                                   const std::function<bool(int, int)> &avance)
{
    total = Dinero();
    clientes.Clear();
    QStringList s{QStringLiteral("SELECT c.codigo, c.nombre, c.direccion, c.telefono"),
                  QStringLiteral("FROM IClientes c")};
    if (codigoCliente != 0)
        s << QStringLiteral("where c.codigo = ") + num(codigoCliente);
    // Read as they are stored, then put in order by name (as
    // TRepClientes::ordenar) before they become items: an item carries
    // amounts that are dear to move. A row repeated whole counts once; equal
    // names go by code. (Grouping and sorting in the statement cost the
    // server more than the whole read.)
    struct Leido {
        int codigo;
        QString nombre, direccion, telefono;
        // Name, code, address, phone, each text in plain character order
        // (one comparison of each, where a tuple's < makes two).
        int compara(const Leido &o) const
        {
            if (const int c = QString::compare(nombre, o.nombre))
                return c;
            if (codigo != o.codigo)
                return codigo < o.codigo ? -1 : 1;
            if (const int c = QString::compare(direccion, o.direccion))
                return c;
            return QString::compare(telefono, o.telefono);
        }
    };
    QList<Leido> leidos;
    abro(cons_mic, s);
    for (const int cCodigo = cons_mic.FieldIndex(QStringLiteral("codigo")),
                   cNombre = cons_mic.FieldIndex(QStringLiteral("nombre")),
                   cDireccion = cons_mic.FieldIndex(QStringLiteral("direccion")),
                   cTelefono = cons_mic.FieldIndex(QStringLiteral("telefono"));
         !cons_mic.Eof(); cons_mic.Next())
        leidos << Leido{cons_mic.Field(cCodigo).AsInteger(), cons_mic.Field(cNombre).AsString(),
                        cons_mic.Field(cDireccion).AsString(), cons_mic.Field(cTelefono).AsString()};
    cons_mic.Close();
    // Everything the balances need, in one statement: the clients with a
    // debt in the currency (clase 14), their invoices up to the date with
    // what the rule reads of them, their receipts (10) and credit notes (11),
    // and what receipts (12) and credit notes (13, with VAT) applied to the
    // account without naming an invoice.
    const QString m = num(mon);
    QStringList conDeuda{QStringLiteral("moneda = ") + m};
    if (!saldoCero)
        conDeuda << QStringLiteral("and saldo>0.1");
    conDeuda << QLatin1String(kVivo) << deuda();
    if (codigoCliente != 0)
        conDeuda << QStringLiteral("and cod_cli = ") + num(codigoCliente);
    // (named once: the engine reads it once for every part that asks)
    const QString deudores = QStringLiteral("(select cod_cli from deudores)");
    // Over every client the invoices are read in the table's order: most
    // rows count, and reading them through the client index costs a page
    // per row once the table outgrows the engine's cache.
    const auto cliente = [&](const QString &columna) {
        return codigoCliente == 0 ? dialecto::sin_indice(cons_fact1.motor, columna) : columna;
    };
    const QString hastaSql = cons_fact1.fecha_sql(hasta.addDays(1));
    QString deudores_sql = QStringLiteral("select distinct ") + cliente(QStringLiteral("cod_cli")) +
                           QStringLiteral(" as cod_cli from ") + tablasdoc::facturas() + QStringLiteral(" where ") +
                           conDeuda.join(u' ');
    // The stored balances are today's: a client who owed at the date and
    // has paid since, or been credited, owes nothing today. Those who have
    // a live receipt or credit note after the date are asked as well.
    if (!saldoCero)
        for (const QString &tabla : {tablasdoc::recibos(), tablasdoc::notas_credito()}) {
            deudores_sql += QStringLiteral(" union select d.cod_cli from ") + tabla +
                            QStringLiteral(" d where d.moneda=") + m + QStringLiteral(" and d.fecha>=") + hastaSql +
                            QStringLiteral(" and (d.anulado is null or d.anulado<>1)");
            if (codigoCliente != 0)
                deudores_sql += QStringLiteral(" and d.cod_cli = ") + num(codigoCliente);
        }
    const QString del = QStringLiteral(" and %1.moneda=") + m +
                        QStringLiteral(" and (%1.anulado is null or %1.anulado<>1) and %1.cod_cli in ") + deudores;
    QStringList s2 = saldos_en_bloque::partes(
        cons_fact1,
        {QStringLiteral("f.moneda=") + m, QStringLiteral("and f.fecha<") + hastaSql,
         QStringLiteral("and (f.anulado is null or f.anulado<>1)"),
         QStringLiteral("and f.numero<>0 and f.formapago=1 ") + tablasdoc::no_resguardo(QStringLiteral("f")),
         QStringLiteral("and ") + cliente(QStringLiteral("f.cod_cli")) + QStringLiteral(" in ") + deudores},
        hasta, {QStringLiteral("deudores as (") + deudores_sql + u')'});
    s2 << QStringLiteral("union all select 14, cod_cli, 0, 0, 0, 0 from deudores")
       << QStringLiteral("union all select 10, r.cod_cli, r.total, 0, 0, 0 from ") + tablasdoc::recibos() +
              QStringLiteral(" r where r.fecha<") + hastaSql + del.arg(QStringLiteral("r"))
       << QStringLiteral("union all select 11, n.cod_cli, n.total, 0, 0, 0 from ") + tablasdoc::notas_credito() +
              QStringLiteral(" n where n.fecha<") + hastaSql + del.arg(QStringLiteral("n"))
       << QStringLiteral("union all select 12, r.cod_cli, i.importe, 0, 0, 0 from ") + tablasdoc::lineas_recibo() +
              QStringLiteral(" i join ") + tablasdoc::recibos() +
              QStringLiteral(" r "
                             "on r.numero=i.numero where (i.factura=0 or i.factura is null) and r.fecha<") +
              hastaSql + del.arg(QStringLiteral("r"))
       // Every line of the notes with lines on account (those take their
       // share of the note's VAT): its invoice, the note's client and key.
       << QStringLiteral("union all select 13, coalesce(l.factura, 0), l.importe, n.cod_cli, n.codigo, l.TasaIVA "
                         "from ") +
              tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") + tablasdoc::notas_credito() +
              QStringLiteral(" n on n.codigo=l.numero where n.codigo in (select m.numero from ") +
              tablasdoc::lineas_nota_credito() +
              QStringLiteral(" m where m.factura=0 or m.factura is null) and n.fecha<") + hastaSql +
              del.arg(QStringLiteral("n"));
    struct Cuenta {
        int facturas = 0, recibos = 0, notas = 0;
        SumaDinero montoFacturas, montoRecibos, montoNotas, saldos, aCuenta;
    };
    QHash<int, Cuenta> cuentas; // the clients with a debt, by code
    saldos_en_bloque::Calculo calculo;
    RepartoIva aCuenta;              // the notes with lines on account
    QHash<int, int> clientesDeNotas; // their clients, by key
    // Its rows are many (every invoice of the debtors) and the walk runs no
    // other statement: they are read as they come.
    cons_fact1.setLectura(TImpQuery::Lectura::EnFlujo);
    const auto cierro = qScopeGuard([this] { cons_fact1.Close(); });
    abro(cons_fact1, s2);
    for (const saldos_en_bloque::Columnas columnas(cons_fact1); !cons_fact1.Eof(); cons_fact1.Next()) {
        const int clase = cons_fact1.Field(columnas.clase).AsInteger();
        if (clase < 10) {
            calculo.tomo(cons_fact1, columnas);
            continue;
        }
        if (clase == 13) {
            const int nota = cons_fact1.Field(columnas.item).AsInteger();
            aCuenta.tomo(nota, 0, cons_fact1.Field(columnas.clave).AsInteger(),
                         Dinero::de_double(cons_fact1.Field(columnas.importe).AsFloat()),
                         Dinero::de_double(cons_fact1.Field(columnas.tasa).AsFloat()));
            clientesDeNotas.insert(nota, cons_fact1.Field(columnas.nota).AsInteger());
            continue;
        }
        // A client's own row: only what its kind adds is read.
        Cuenta &c = cuentas[cons_fact1.Field(columnas.clave).AsInteger()];
        const auto importe = [&] { return cons_fact1.Field(columnas.importe).AsFloat(); };
        switch (clase) {
        case 10:
            ++c.recibos;
            c.montoRecibos.suma(importe());
            break;
        case 11:
            ++c.notas;
            c.montoNotas.suma(importe());
            break;
        case 12:
            c.aCuenta.suma(importe());
            break;
        default:
            break;
        }
    }
    cons_fact1.Close();
    for (auto n = clientesDeNotas.cbegin(); n != clientesDeNotas.cend(); ++n) {
        Dinero a;
        if (aCuenta.de_nota(n.key(), 0, a))
            cuentas[n.value()].aCuenta += a;
    }
    // A paper debit note that charges again what a note put on the account
    // is owed there again, as the statement counts it (debit notes are few).
    if (!clientesDeNotas.isEmpty()) {
        QList<std::pair<int, int>> debitadas; // client, credit-note number
        for (abro(cons_fact1,
                  {QStringLiteral("select distinct h.cliente, d.credito from ") + tablasdoc::lineas_nota_debito() +
                       QStringLiteral(" d join ") + tablasdoc::notas_debito() +
                       QStringLiteral(" h on h.numero=d.numero where h.fecha<") + hastaSql + u' ' +
                       tablasdoc::vivo(QStringLiteral("h")),
                   QStringLiteral("and exists (select c.codigo from ") + tablasdoc::lineas_nota_credito() +
                       QStringLiteral(" l join ") + tablasdoc::notas_credito() +
                       QStringLiteral(" c on c.codigo=l.numero where c.numero=d.credito and c.cod_cli=h.cliente "
                                      "and (l.factura=0 or l.factura is null) and c.moneda=") +
                       m + QStringLiteral(" and c.fecha<") + hastaSql + u' ' + tablasdoc::vivo(QStringLiteral("c")) +
                       u')'});
             !cons_fact1.Eof(); cons_fact1.Next())
            debitadas.emplace_back(cons_fact1.FieldByName(QStringLiteral("cliente")).AsInteger(),
                                   cons_fact1.FieldByName(QStringLiteral("credito")).AsInteger());
        cons_fact1.Close();
        for (const auto &[cli, nota] : std::as_const(debitadas))
            if (cuentas.contains(cli))
                cuentas[cli].aCuenta += -vuelve_a_cuenta(cons_fact1, nota, cli, mon, hasta);
    }
    calculo.recorro([&](const saldos_en_bloque::FacturaSumada &f) {
        Cuenta &c = cuentas[f.cliente];
        ++c.facturas;
        c.montoFacturas += f.total;
        c.saldos += f.saldo;
    });

    // A debtor no longer in the client master still owes: it is listed
    // under the name its latest invoice was issued to.
    QSet<int> enMaestro;
    for (const Leido &l : std::as_const(leidos))
        enMaestro.insert(l.codigo);
    QStringList sinMaestro;
    for (auto c = cuentas.cbegin(); c != cuentas.cend(); ++c)
        if (!enMaestro.contains(c.key()))
            sinMaestro << num(c.key());
    const QHash<int, QString> guardados = factura::nombres_emitidos(cons_fact1, sinMaestro);
    for (const QString &codigo : std::as_const(sinMaestro))
        leidos << Leido{codigo.toInt(), guardados.value(codigo.toInt()), QString(), QString()};
    std::sort(leidos.begin(), leidos.end(), [](const Leido &a, const Leido &b) { return a.compara(b) < 0; });
    leidos.erase(
        std::unique(leidos.begin(), leidos.end(), [](const Leido &a, const Leido &b) { return a.compara(b) == 0; }),
        leidos.end());
    for (Leido &l : leidos) {
        TRepCliente *c = clientes.add();
        c->codigo = l.codigo;
        c->nombre = std::move(l.nombre);
        c->direccion = std::move(l.direccion);
        c->telefono = std::move(l.telefono);
    }

    // The clients by code, found at once for each debtor (the last of a
    // code, as get_CodCli finds it).
    QHash<int, TRepCliente *> porCodigo;
    porCodigo.reserve(clientes.Count());
    for (TRepCliente &c : clientes)
        porCodigo.insert(c.codigo, &c);
    QSet<int> hechos;
    qsizetype i = 0;
    for (auto c = cuentas.cbegin(); c != cuentas.cend(); ++c, ++i) {
        if (TRepCliente *r = porCodigo.value(c.key())) {
            r->totalFacturas = c->facturas;
            r->TotalMontoFacturas = c->montoFacturas.valor();
            r->TotalRecibos = c->recibos;
            r->TotalMontoRecibos = c->montoRecibos.valor();
            r->TotalNotas = c->notas;
            r->TotalMontoNotas = c->montoNotas.valor();
            SumaDinero saldo = c->saldos;
            saldo -= c->aCuenta;
            saldo.en(r->Saldo);
            hechos << c.key();
        }
        if (avance && !avance(int(i + 1), int(cuentas.size()))) {
            clientes.Clear();
            return std::nullopt;
        }
    }

    QList<Fila> filas;
    for (const TRepCliente &c : clientes) {
        if (!hechos.contains(c.codigo) || !(c.Saldo >= Dinero(1) || saldoCero))
            continue;
        Fila f{{c.nombre, c.direccion, c.telefono, QString::number(c.totalFacturas), QString::number(c.TotalNotas),
                QString::number(c.TotalRecibos), importe_fijo(c.Saldo)},
               {}};
        f.id.codigo = quint32(c.codigo);
        filas << f;
        total += c.Saldo;
    }
    return filas;
}
