// SPDX-License-Identifier: LicenseRef-Orvelina
// What invoices and clients owe, and what was collected: every balance by
// the one rule of billing/saldos.h.
#include "billing/reportes.h"

#include "billing/saldos.h"
#include "common/dialogs.h"
#include "data/sentencias.h"
#include "masterdata/clientes.h"

#include <QSet>
#include <QTreeWidget>

using namespace sql;

namespace {

constexpr char kVivo[] = "and (anulado is null or anulado <> 1)";
// An invoice is a debt of the account when sold on credit, numbered, and
// not a withholding receipt.
QString deuda(const TImpQuery &q)
{
    return QStringLiteral("and numero <> 0 and formapago = 1 and (TipoCFE is null or TipoCFE <> %1)")
        .arg(q.StrQuoted(QStringLiteral("182")));
}

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

QString fecha_ddmmyyyy(const TImpQuery &q, const char *columna)
{
    return q.FieldByName(QString::fromLatin1(columna)).AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ---------------------------------------------------------------- invoices of a period

QList<Reportes::Fila> Reportes::filas_facturas_emitidas(const QDate &desde, const QDate &hasta, const QDate &fecha_saldo,
                                                       int cod_cli, int moneda, bool con_saldo)
{
    const Memo memo(*this);
    QStringList s{QStringLiteral("select codigo"), QStringLiteral("from TR000043"),
                  QStringLiteral("where (anulado is null or anulado <> 1)"), QStringLiteral("and numero <> 0"),
                  QStringLiteral("and fecha >= ") + cons_fact.fecha_sql(desde),
                  QStringLiteral("and fecha < ") + cons_fact.fecha_sql(hasta.addDays(1))};
    if (cod_cli > 0)
        s << QStringLiteral("and cod_cli = ") + num(cod_cli);
    s << QStringLiteral("and moneda = ") + num(moneda) << QStringLiteral("order by fecha, numero, codigo");
    QList<int> claves;
    for (abro(cons_fact, s); !cons_fact.Eof(); cons_fact.Next())
        claves << cons_fact.FieldByName(QStringLiteral("codigo")).AsInteger();
    cons_fact.Close();

    QList<Fila> filas;
    if (!v_.factura)
        return filas;
    factura &f = *v_.factura;
    // exempt, taxed, subtotal, VAT, total, credited, paid, balance
    QList<Dinero> sumas(8);
    for (const int k : std::as_const(claves)) {
        if (!f.cargo1(k))
            continue;
        const Dinero total = Dinero::de_double(f.total);
        const Dinero pagado = cobrado_a_factura(cons_fact1, k, fecha_saldo);
        const Dinero saldo = saldo_de_factura(cons_fact1, k, fecha_saldo);
        if (con_saldo && saldo <= Dinero::de_texto("0.5"))
            continue;
        const QList<Dinero> importes{f.subtotalex(), f.subtotalgr(), f.subtotal(), f.iva(), total,
                                     total - pagado - saldo, pagado, saldo};
        QString cliente = nombre_cliente(f.cliente);
        if (cliente.isEmpty())
            cliente = f.nomCliente;
        Fila fila{{QString::number(f.numero), nombre_tipo(f.TipoCFE), f.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                   cliente, f.adenda.join(u' '), f.doy_texto_conceptos()},
                  {}};
        for (qsizetype i = 0; i < importes.size(); ++i) {
            fila.textos << importe_fijo(importes.at(i));
            sumas[i] += importes.at(i);
        }
        fila.id.codigo = quint32(k);
        fila.id.tipoCfe = f.TipoCFE;
        filas << fila;
    }
    const QString raya = QStringLiteral("----");
    filas << Fila{QList<QString>(15, raya), {}};
    Fila totales{{QStringLiteral("TOTAL"), raya, raya, raya, raya, raya}, {}};
    for (const Dinero &suma : std::as_const(sumas))
        totales.textos << importe_fijo(suma);
    filas << totales;
    return filas;
}

void Reportes::listar_facturas_emitidas(QTreeWidget *lista, const QDate &desde, const QDate &hasta,
                                        const QDate &fecha_saldo, int cod_cli, int moneda, bool con_saldo)
{
    factura::lleno_lista(lista, filas_facturas_emitidas(desde, hasta, fecha_saldo, cod_cli, moneda, con_saldo));
}

// ---------------------------------------------------------------- invoices a receipt may pay

QList<Reportes::Fila> Reportes::filas_facturas_con_saldo(int cod_cli, int cod_mon)
{
    QList<Fila> filas;
    if (!v_.factura || cod_cli <= 0 || cod_mon <= 0)
        return filas;
    // The invoice's own list of balances, with the balance read to the cent:
    // one that shows as 0.00 owes nothing.
    for (const Fila &f : v_.factura->filas_facturas_con_saldo(cod_cli, cod_mon)) {
        const Dinero saldo = Dinero::de_texto(f.textos.value(3).trimmed()).redondeado(2);
        if (saldo <= Dinero())
            continue;
        filas << Fila{{f.textos.value(0).rightJustified(10), QStringLiteral("--"), f.textos.value(2), importe_fijo(saldo)},
                      f.id};
    }
    return filas;
}

void Reportes::listar_facturas_con_saldo(QTreeWidget *lista, int cod_cli, int cod_mon, int num_rec)
{
    Q_UNUSED(num_rec)
    factura::lleno_lista(lista, filas_facturas_con_saldo(cod_cli, cod_mon));
}

// ---------------------------------------------------------------- collections

QList<Reportes::Fila> Reportes::filas_cobranza_del_periodo(const QDate &desde, const QDate &hasta, int moneda,
                                                          Dinero &total)
{
    const Memo memo(*this);
    total = Dinero();
    struct Recibo {
        int numero, cliente;
        QString fecha, nombre;
        Dinero total;
    };
    QList<Recibo> recibos;
    for (abro(cons_fact, {QStringLiteral("select numero, fecha, cod_cli, cliente, total from TR000046 where "),
                          QStringLiteral("fecha>=") + cons_fact.fecha_sql(desde),
                          QStringLiteral("and fecha<") + cons_fact.fecha_sql(hasta.addDays(1)),
                          QStringLiteral("and moneda=") + num(moneda), QLatin1String(kVivo),
                          QStringLiteral("order by numero")});
         !cons_fact.Eof(); cons_fact.Next())
        recibos << Recibo{cons_fact.FieldByName(QStringLiteral("numero")).AsInteger(),
                          cons_fact.FieldByName(QStringLiteral("cod_cli")).AsInteger(), fecha_ddmmyyyy(cons_fact, "fecha"),
                          cons_fact.FieldByName(QStringLiteral("cliente")).AsString(), leo(cons_fact, "total")};
    cons_fact.Close();

    QList<Fila> filas;
    for (const Recibo &r : std::as_const(recibos)) {
        total += r.total;
        const QString nombre = nombre_cliente(r.cliente);
        Fila cabeza{{r.fecha, QString::number(r.numero), nombre.isEmpty() ? r.nombre : nombre, QString(), QString(),
                     importe_fijo(r.total)},
                    {}};
        cabeza.id.codigo = quint32(r.numero);
        filas << cabeza;
        for (abro(cons_fact1, {QStringLiteral("select concepto, importe from TR000047 where numero=") + num(r.numero),
                               QStringLiteral("order by item")});
             !cons_fact1.Eof(); cons_fact1.Next())
            filas << Fila{{QString(), QString(), QString(), cons_fact1.FieldByName(QStringLiteral("concepto")).AsString(),
                           importe_fijo(leo(cons_fact1, "importe")), QString()},
                          cabeza.id};
        cons_fact1.Close();
        filas << Fila{{QString(24, u'-')}, {}};
    }
    return filas;
}

void Reportes::listo_cobranza_del_periodo(QTreeWidget *lista, const QDate &desde, const QDate &hasta, int moneda,
                                          Dinero &total)
{
    factura::lleno_lista(lista, filas_cobranza_del_periodo(desde, hasta, moneda, total));
}

// ---------------------------------------------------------------- client balances

std::optional<QList<Reportes::Fila>> Reportes::filas_saldo_cliente(const QDate &hasta, int mon, bool saldoCero,
                                                                   int codigoCliente, Dinero &total,
                                                                   orv::Progreso *progreso)
{
    total = Dinero();
    clientes.Clear();
    QStringList s{QStringLiteral("SELECT c.codigo, c.nombre, c.direccion, c.telefono"), QStringLiteral("FROM IClientes c")};
    if (codigoCliente != 0)
        s << QStringLiteral("where c.codigo = ") + num(codigoCliente);
    s << QStringLiteral("GROUP BY c.codigo, c.nombre, c.direccion, c.telefono") << QStringLiteral("order by c.nombre");
    for (abro(cons_mic, s); !cons_mic.Eof(); cons_mic.Next()) {
        TRepCliente *c = clientes.add();
        c->codigo = cons_mic.FieldByName(QStringLiteral("codigo")).AsInteger();
        c->nombre = cons_mic.FieldByName(QStringLiteral("nombre")).AsString();
        c->direccion = cons_mic.FieldByName(QStringLiteral("direccion")).AsString();
        c->telefono = cons_mic.FieldByName(QStringLiteral("telefono")).AsString();
    }
    cons_mic.Close();
    clientes.ordenar();

    // The clients with a debt in the currency.
    s = QStringList{QStringLiteral("SELECT distinct cod_cli"), QStringLiteral("FROM TR000043"),
                    QStringLiteral("WHERE moneda = ") + num(mon)};
    if (!saldoCero)
        s << QStringLiteral("and saldo>0.1");
    s << QLatin1String(kVivo) << deuda(cons_fact1);
    if (codigoCliente != 0)
        s << QStringLiteral("and cod_cli = ") + num(codigoCliente);
    s << QStringLiteral("order by cod_cli");
    QList<int> codigos;
    for (abro(cons_fact1, s); !cons_fact1.Eof(); cons_fact1.Next())
        codigos << cons_fact1.FieldByName(QStringLiteral("cod_cli")).AsInteger();
    cons_fact1.Close();

    const QString hastaSql = cons_fact1.fecha_sql(hasta.addDays(1));
    const QString dondeCliente = QStringLiteral("and fecha < %1 and moneda = %2 ").arg(hastaSql, num(mon)) + QLatin1String(kVivo);
    QSet<int> hechos;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const int codigo = codigos.at(i);
        if (TRepCliente *c = clientes.get_CodCli(codigo)) {
            QList<int> facturas;
            c->totalFacturas = 0;
            c->TotalMontoFacturas = Dinero();
            for (abro(cons_fact1, {QStringLiteral("select codigo, total from TR000043"),
                                   QStringLiteral("where cod_cli=") + num(codigo), dondeCliente, deuda(cons_fact1)});
                 !cons_fact1.Eof(); cons_fact1.Next()) {
                facturas << cons_fact1.FieldByName(QStringLiteral("codigo")).AsInteger();
                c->TotalMontoFacturas += leo(cons_fact1, "total");
            }
            cons_fact1.Close();
            c->totalFacturas = int(facturas.size());
            abro(cons_fact2, {QStringLiteral("select count(*) as cuantos, sum(total) as total from TR000046"),
                              QStringLiteral("where cod_cli=") + num(codigo), dondeCliente});
            c->TotalRecibos = cons_fact2.FieldByName(QStringLiteral("cuantos")).AsInteger();
            c->TotalMontoRecibos = leo(cons_fact2, "total");
            abro(cons_fact2, {QStringLiteral("select count(*) as cuantos, sum(total) as total from TR000051"),
                              QStringLiteral("where cod_cli=") + num(codigo), dondeCliente});
            c->TotalNotas = cons_fact2.FieldByName(QStringLiteral("cuantos")).AsInteger();
            c->TotalMontoNotas = leo(cons_fact2, "total");
            cons_fact2.Close();
            Dinero saldo;
            for (const int k : std::as_const(facturas))
                saldo += saldo_de_factura(cons_fact2, k, hasta);
            c->Saldo = saldo - a_cuenta_de_cliente(cons_fact2, codigo, mon, hasta);
            hechos << codigo;
        }
        if (progreso && !progreso->avanzo(int(i + 1), int(codigos.size()))) {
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

Dinero Reportes::cargo_lv_saldo_cliente(QTreeWidget *lv, const QDate &hasta, int mon, bool saldoCero, bool conProgreso,
                                        int codigoCliente)
{
    lv->clear();
    const std::unique_ptr<orv::Progreso> progreso =
        conProgreso ? orv::dialogs().progress(QStringLiteral("Listado de Saldos"),
                                              QStringLiteral("Calculando el saldo de cada cliente..."), true)
                    : nullptr;
    Dinero total;
    const std::optional<QList<Fila>> filas = filas_saldo_cliente(hasta, mon, saldoCero, codigoCliente, total, progreso.get());
    if (!filas)
        return Dinero();
    factura::lleno_lista(lv, *filas);
    return total;
}
