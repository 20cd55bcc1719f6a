// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice's queries for the forms' combo boxes and list views: one query,
// one row per invoice (or series, company, line, CRT), each row carrying
// the invoice it stands for.
#include "billing/factura.h"
#include "billing/cfecomun.h"
#include "billing/tablasdocumentos.h"

#include "billing/saldos.h"
#include "common/numeros.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/esobre.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"
#include "transport/crt.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

using namespace sql;

namespace {

constexpr char kVivas[] = "AND (anulado is null or anulado <> 1)";
// A stored balance that rounds to no cent is no debt: older releases left
// paid invoices with a residue of floating arithmetic (0.0000000001).
constexpr char kConSaldo[] = "saldo > 0.005";

QString importe15(double x) { return Dinero::de_double(x).texto(2).rightJustified(15); }

// The client and currency conditions of the fillers.
void cliente_y_moneda(QStringList &s, int cli, int mon)
{
    if (cli > 0)
        s << QStringLiteral("AND cod_cli = ") + num(cli);
    if (mon > 0)
        s << QStringLiteral("AND moneda = ") + num(mon);
}

// The record of the row: the key, or the number of an old invoice stored
// before keys existed.
id_en_lista id_de_fila(const TImpQuery &q)
{
    id_en_lista id;
    const int codigo = q.FieldByName(QStringLiteral("codigo")).AsInteger();
    id.codigo = quint32(codigo != 0 ? codigo : q.FieldByName(QStringLiteral("numero")).AsInteger());
    return id;
}

} // namespace

orv::FilasLista factura::filas_lista(const QList<Fila> &filas, bool casillas)
{
    orv::FilasLista l;
    l.reserve(filas.size());
    for (const Fila &f : filas)
        l << orv::FilaLista{f.textos, casillas ? orv::Marca::SinTildar : orv::Marca::Ninguna,
                            QVariant::fromValue(f.id)};
    return l;
}

// ---------------------------------------------------------------- invoices with a balance

QList<factura::Fila> factura::filas_facturas_con_saldo(int cod_cliente, int cod_moneda, int sinRecibo)
{
    // The invoices a stored receipt being changed pays owe, to it, what
    // they owe without it: its lines may be taken out and put back, and one
    // it pays whole owes nothing stored.
    QString conSaldo = QString::fromLatin1(kConSaldo);
    if (sinRecibo > 0)
        conSaldo = u'(' + conSaldo + QStringLiteral(" OR codigo IN (SELECT factura FROM ") +
                   tablasdoc::lineas_recibo() + QStringLiteral(" WHERE numero = ") + num(sinRecibo) +
                   QStringLiteral("))");
    // (a withholding receipt issued from the invoice form is kept here with
    // its total as balance, but is no debt a receipt or a credit note takes;
    // nor is an invoice an older release stored without a key: a receipt
    // item or credit line naming invoice 0 is on account, and its number
    // would name another invoice's key)
    QStringList s{QStringLiteral("SELECT codigo,numero,TipoCFE,serie,total,saldo"),
                  QStringLiteral("FROM ") + tablasdoc::facturas(),
                  QStringLiteral("WHERE ") + conSaldo,
                  QStringLiteral("AND numero > 0"),
                  QStringLiteral("AND codigo <> 0"),
                  tablasdoc::no_resguardo()};
    cliente_y_moneda(s, cod_cliente, cod_moneda);
    s << QLatin1String(kVivas) << QStringLiteral("ORDER BY numero, codigo");
    QList<Fila> filas;
    NombresDeTipos nombreTipo(v_.sobre ? &v_.sobre->tipos() : nullptr);
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        Fila f;
        f.id = id_de_fila(cons);
        f.id.tipoCfe = cons.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed();
        f.textos = {cons.FieldByName(QStringLiteral("numero")).AsString(), nombreTipo(f.id.tipoCfe),
                    importe15(cons.FieldByName(QStringLiteral("total")).AsFloat()),
                    importe15(cons.FieldByName(QStringLiteral("saldo")).AsFloat())};
        filas << f;
    }
    cons.Close();
    if (sinRecibo <= 0)
        return filas;
    QSet<int> pagadas;
    for (abro(cons, {QStringLiteral("SELECT factura FROM ") + tablasdoc::lineas_recibo(),
                     QStringLiteral("WHERE numero = ") + num(sinRecibo)});
         !cons.Eof(); cons.Next())
        pagadas << cons.FieldByName(QStringLiteral("factura")).AsInteger();
    cons.Close();
    for (Fila &f : filas)
        if (pagadas.contains(int(f.id.codigo)))
            f.textos[3] = importe15(saldo_de_factura_sin(cons, int(f.id.codigo), u'R', sinRecibo).a_double());
    return filas;
}

QList<factura::Fila> factura::filas_impagas(int auxCli, int auxMon, const QString &auxCfe, const QString &auxSerie)
{
    // (a withholding receipt issued from the invoice form is kept here with
    // its total as balance, but is no debt a credit note takes, whatever
    // kind the catalogue files its type under; nor is an invoice stored
    // without a key, as above)
    QStringList s{QStringLiteral("SELECT codigo,numero"), QStringLiteral("FROM ") + tablasdoc::facturas(),
                  QStringLiteral("WHERE ") + QLatin1String(kConSaldo), QStringLiteral("AND numero > 0"),
                  QStringLiteral("AND codigo <> 0"), QStringLiteral("AND TipoCFE = ") + cons.StrQuoted(auxCfe),
                  tablasdoc::no_resguardo(),
                  // An invoice stored without a series is of series "A".
                  condicion_serie(cons, auxSerie.trimmed().isEmpty() ? QStringLiteral("A") : auxSerie.trimmed())};
    cliente_y_moneda(s, auxCli, auxMon);
    s << QLatin1String(kVivas) << QStringLiteral("ORDER BY numero, codigo");
    QList<Fila> filas;
    for (abro(cons, s); !cons.Eof(); cons.Next())
        filas << Fila{{QString::number(cons.FieldByName(QStringLiteral("numero")).AsInteger()).rightJustified(8, u'0')},
                      id_de_fila(cons)};
    cons.Close();
    return filas;
}

orv::ListaCombo factura::cargoCombo_impagas(int auxCli, int auxMon, const QString &auxCfe, const QString &auxSerie)
{
    orv::ListaCombo l;
    for (const Fila &f : filas_impagas(auxCli, auxMon, auxCfe, auxSerie))
        l.agrego(f.textos.first(), int(f.id.codigo));
    return l;
}

// ---------------------------------------------------------------- unnumbered and annulled

QList<factura::Fila> factura::filas_no_numeradas(int cli, int mon)
{
    QStringList s{QStringLiteral("SELECT codigo, numero, fecha, cod_cli, TipoCFE, total"),
                  QStringLiteral("FROM ") + tablasdoc::facturas(), QStringLiteral("WHERE numero = 0"),
                  QLatin1String(kVivas)};
    cliente_y_moneda(s, cli, mon);
    s << QStringLiteral("order by fecha, numero, codigo");
    QList<Fila> filas;
    QList<int> clientes;
    NombresDeTipos nombreTipo(v_.sobre ? &v_.sobre->tipos() : nullptr);
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        Fila f;
        f.id = id_de_fila(cons);
        f.id.tipoCfe = cons.FieldByName(QStringLiteral("TipoCFE")).AsString().trimmed();
        f.textos = {cons.FieldByName(QStringLiteral("fecha")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                    cons.FieldByName(QStringLiteral("numero")).AsString(),
                    QString(),
                    QString(),
                    Dinero::de_double(cons.FieldByName(QStringLiteral("total")).AsFloat()).texto(2),
                    cons.FieldByName(QStringLiteral("codigo")).AsString()};
        clientes << cons.FieldByName(QStringLiteral("cod_cli")).AsInteger();
        filas << f;
    }
    cons.Close();
    // The names once the query is closed (the client object and the types
    // have queries of their own), all the clients' in one statement.
    QList<int> distintos;
    for (const int c : std::as_const(clientes))
        if (!distintos.contains(c))
            distintos << c;
    const QHash<int, QString> nombres = v_.clientes ? v_.clientes->nombres(distintos) : QHash<int, QString>();
    for (qsizetype i = 0; i < filas.size(); ++i) {
        filas[i].textos[2] = nombres.value(clientes.at(i));
        filas[i].textos[3] = nombreTipo(filas[i].id.tipoCfe);
    }
    return filas;
}

QList<factura::Fila> factura::filas_facturas_anuladas(int moneda, const QDate &fdesde, const QDate &fhasta)
{
    QList<Fila> filas;
    for (abro(cons,
              {QStringLiteral("Select CF.codigo, CF.Numero, CF.Fecha, CF.Cliente, CF.Total"),
               QStringLiteral("From ") + tablasdoc::facturas() + QStringLiteral(" CF"),
               QStringLiteral("Where CF.Anulado=1"), QStringLiteral("And CF.moneda=") + num(moneda),
               // (a withholding receipt issued from the invoice form is
               // kept here too, but is no invoice)
               tablasdoc::no_resguardo(QStringLiteral("CF")), QStringLiteral("And CF.Fecha>=") + cons.fecha_sql(fdesde),
               QStringLiteral("And CF.Fecha<") + cons.fecha_sql(fhasta.addDays(1)),
               QStringLiteral("Order By CF.Fecha, CF.Numero")});
         !cons.Eof(); cons.Next())
        filas << Fila{{cons.FieldByName(QStringLiteral("Numero")).AsString(),
                       cons.FieldByName(QStringLiteral("Fecha")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                       cons.FieldByName(QStringLiteral("Cliente")).AsString(),
                       FormatFloat(QStringLiteral("#,##0.00"), cons.FieldByName(QStringLiteral("Total")).AsFloat())},
                      id_de_fila(cons)};
    cons.Close();
    return filas;
}

// ---------------------------------------------------------------- clients

QList<factura::Fila> factura::filas_clientes_con_saldo(Dinero &ValorSaldoDolares, Dinero &ValorSaldoPesos)
{
    ValorSaldoDolares = Dinero();
    ValorSaldoPesos = Dinero();
    // The positive stored balances of every numbered, live invoice sold on
    // credit (a cash sale or a withholding receipt is no debt), in one
    // statement; each client's dollars and pesos added here, to the cent.
    struct Deuda {
        Dinero dolares, pesos;
    };
    QMap<int, Deuda> deudas;
    for (abro(cons, {QStringLiteral("Select cod_cli, moneda, saldo"), QStringLiteral("from ") + tablasdoc::facturas(),
                     QStringLiteral("where ") + QLatin1String(kConSaldo), QStringLiteral("AND numero > 0"),
                     QLatin1String(kVivas), QStringLiteral("AND formapago = 1"), tablasdoc::no_resguardo(),
                     QStringLiteral("AND cod_cli > 0")});
         !cons.Eof(); cons.Next()) {
        Deuda &d = deudas[cons.FieldByName(QStringLiteral("cod_cli")).AsInteger()];
        const Dinero saldo = Dinero::de_double(cons.FieldByName(QStringLiteral("saldo")).AsFloat()).redondeado(2);
        const int moneda = cons.FieldByName(QStringLiteral("moneda")).AsInteger();
        if (moneda == 840)
            d.dolares += saldo;
        else if (moneda == 858)
            d.pesos += saldo;
    }
    cons.Close();
    QList<Fila> filas;
    if (!v_.clientes || deudas.isEmpty())
        return filas;
    // Their names and document numbers in one statement on the clients'
    // connection.
    QStringList codigos;
    for (auto d = deudas.cbegin(); d != deudas.cend(); ++d)
        codigos << num(d.key());
    TImpQuery q(v_.clientes->cons.Database);
    QSet<int> vistos;
    for (abro(q, {QStringLiteral("select codigo, nombre, numerodocumento from iclientes"),
                  QStringLiteral("where codigo in (") + codigos.join(u',') + u')', QStringLiteral("order by codigo")});
         !q.Eof(); q.Next()) {
        const int cod = q.FieldByName(QStringLiteral("codigo")).AsInteger();
        if (vistos.contains(cod))
            continue;
        vistos << cod;
        const Deuda d = deudas.value(cod);
        ValorSaldoDolares += d.dolares;
        ValorSaldoPesos += d.pesos;
        Fila f{{q.FieldByName(QStringLiteral("nombre")).AsString(),
                q.FieldByName(QStringLiteral("numerodocumento")).AsString(), d.dolares.texto(2).rightJustified(15),
                d.pesos.texto(2).rightJustified(15)},
               {}};
        f.id.codigo = quint32(cod);
        filas << f;
    }
    q.Close();
    // A debtor no longer in the client master still owes: it is listed,
    // and counted, under the name its latest invoice was issued to.
    QStringList sinMaestro;
    for (auto d = deudas.cbegin(); d != deudas.cend(); ++d)
        if (!vistos.contains(d.key()))
            sinMaestro << num(d.key());
    const QHash<int, QString> guardados = nombres_emitidos(cons, sinMaestro);
    for (const QString &codigo : std::as_const(sinMaestro)) {
        const int cod = codigo.toInt();
        const Deuda d = deudas.value(cod);
        ValorSaldoDolares += d.dolares;
        ValorSaldoPesos += d.pesos;
        Fila f{{guardados.value(cod), QString(), d.dolares.texto(2).rightJustified(15),
                d.pesos.texto(2).rightJustified(15)},
               {}};
        f.id.codigo = quint32(cod);
        filas << f;
    }
    std::stable_sort(filas.begin(), filas.end(),
                     [](const Fila &a, const Fila &b) { return a.textos.first() < b.textos.first(); });
    return filas;
}

QHash<int, QString> factura::nombres_emitidos(TImpQuery &q, const QStringList &codigos)
{
    QHash<int, QString> nombres;
    if (codigos.isEmpty())
        return nombres;
    for (abro(q, {QStringLiteral("select cod_cli, cliente from ") + tablasdoc::facturas(),
                  QStringLiteral("where cod_cli in (") + codigos.join(u',') + u')', QStringLiteral("order by codigo")});
         !q.Eof(); q.Next()) {
        const QString nombre = q.FieldByName(QStringLiteral("cliente")).AsString().trimmed();
        if (!nombre.isEmpty())
            nombres.insert(q.FieldByName(QStringLiteral("cod_cli")).AsInteger(), nombre);
    }
    q.Close();
    return nombres;
}

QList<factura::Fila> factura::filas_sin_cod_cli()
{
    QList<Fila> filas;
    for (abro(cons, {QStringLiteral("SELECT DISTINCT cliente"), QStringLiteral("FROM ") + tablasdoc::facturas(),
                     QStringLiteral("WHERE codigo NOT IN (SELECT codigo FROM ") + tablasdoc::facturas() +
                         QStringLiteral(" WHERE cod_cli > 0)"),
                     QStringLiteral("ORDER BY cliente")});
         !cons.Eof(); cons.Next())
        filas << Fila{{cons.FieldByName(QStringLiteral("cliente")).AsString()}, {}};
    cons.Close();
    return filas;
}

void factura::set_nomCodCliente(const QString &nomViejo, const QString &nomNuevo, int codCli)
{
    const QString donde = QStringLiteral("WHERE cliente = ") + cons.StrQuoted(nomViejo);
    Transaccion t(cons.Database);
    // The invoices are locked in key order first, as every save that takes
    // from invoices locks them: the update alone locks them in the order it
    // meets them, and could hold one that a receipt's save waits for while
    // waiting for another that save holds.
    QList<int> claves;
    for (abro(cons, {QStringLiteral("SELECT codigo FROM ") + tablasdoc::facturas(), donde}); !cons.Eof(); cons.Next())
        claves << cons.FieldByName(QStringLiteral("codigo")).AsInteger();
    cons.Close();
    bloqueo_facturas(cons, claves);
    ejecuto(cons, {QStringLiteral("UPDATE ") + tablasdoc::facturas() + QStringLiteral(" SET"),
                   QStringLiteral("cod_cli = ") + num(codCli) + u',',
                   QStringLiteral("cliente = ") + cons.StrQuoted(nomNuevo.trimmed()), donde});
    t.confirmo();
}

// ---------------------------------------------------------------- searches

namespace {

enum class Busqueda { Referencia, Linea };

// The search in a constant number of statements whatever the invoices
// found: their keys in the listed order, the invoices themselves (headers,
// lines, addenda), the clients' names.
QList<factura::Fila> busco(factura &f, Busqueda como, const QString &tecleado, const QString &empresa, int cli,
                           const QDate &des, const QDate &has)
{
    TImpQuery &q = f.cons;
    // Blanks left before or after the text (a pasted reference, a blank
    // typed after the last word) would miss the invoice that holds it;
    // those between its words are searched as typed.
    const QString refer = tecleado.trimmed();
    QStringList donde{QStringLiteral("(f.anulado is null or f.anulado<>1)")};
    if (cli > 0)
        donde << QStringLiteral("and f.cod_cli = ") + num(cli);
    if (des.isValid())
        donde << QStringLiteral("and f.fecha >= ") + q.fecha_sql(des);
    if (has.isValid())
        donde << QStringLiteral("and f.fecha < ") + q.fecha_sql(has.addDays(1));
    if (como == Busqueda::Referencia)
        donde << QStringLiteral("and ( ") + q.contiene(QStringLiteral("f.referencia"), refer) + QStringLiteral(" or ") +
                     q.contiene(QStringLiteral("f.referencia_2"), refer) + u')';
    else
        donde << QStringLiteral("and f.codigo in ( select distinct(l.numero) from ") + tablasdoc::lineas_factura() +
                     QStringLiteral(" l where ") + q.contiene(QStringLiteral("l.concepto"), refer) + u')';
    // The company's name as the invoice copied it, with or without the
    // blanks the transport program may pad it with.
    if (!empresa.trimmed().isEmpty())
        donde << QStringLiteral("and trim(f.empresa) = ") + q.StrQuoted(empresa.trimmed());
    QList<int> claves;
    for (abro(q, QStringList{QStringLiteral(" select f.codigo from ") + tablasdoc::facturas() +
                             QStringLiteral(" f where")} +
                     donde + QStringList{QStringLiteral(" order by f.fecha desc, f.numero, f.codigo")});
         !q.Eof(); q.Next())
        claves << q.FieldByName(QStringLiteral("codigo")).AsInteger();
    q.Close();
    QList<factura::Fila> filas;
    if (claves.isEmpty())
        return filas;

    struct Hallada {
        factura::Fila fila;
        int cliente = 0;
    };
    QHash<int, Hallada> halladas;
    QList<int> clientes;
    f.cargo_varias(donde, [&] {
        const QString total = Dinero::de_double(f.total).texto(2).rightJustified(15);
        Hallada h{{{f.fecha.toString(QStringLiteral("dd/MM/yyyy")), QString::number(f.numero), f.nomCliente,
                    f.referencia + QStringLiteral(" - ") + f.referencia_2, f.subtotalex().texto(2).rightJustified(15),
                    f.subtotalgr().texto(2).rightJustified(15), como == Busqueda::Linea ? total.trimmed() : total},
                   {}},
                  f.cliente};
        h.fila.id.codigo = quint32(f.codigo);
        h.fila.id.tipoCfe = f.TipoCFE;
        halladas.insert(f.codigo, h);
        if (!clientes.contains(f.cliente))
            clientes << f.cliente;
    });
    // The names of the client master when it is linked, else (and for a
    // client the master no longer has) those stored on the invoices.
    ::clientes *maestro = f.vinculos().clientes;
    const QHash<int, QString> nombres = maestro ? maestro->nombres(clientes) : QHash<int, QString>();
    for (const int k : std::as_const(claves)) {
        const auto h = halladas.constFind(k);
        if (h == halladas.constEnd())
            continue;
        filas << h->fila;
        if (maestro && nombres.contains(h->cliente))
            filas.last().textos[2] = nombres.value(h->cliente);
    }
    // The shared invoice keeps the last invoice listed.
    f.cargo1(claves.last());
    return filas;
}

} // namespace

QList<factura::Fila> factura::filas_por_ref(const QString &refer, const QString &empresa, int cli, const QDate &des,
                                            const QDate &has)
{
    return busco(*this, Busqueda::Referencia, refer, empresa, cli, des, has);
}

QList<factura::Fila> factura::filas_por_lin(const QString &refer, const QString &empresa, int cli, const QDate &des,
                                            const QDate &has)
{
    return busco(*this, Busqueda::Linea, refer, empresa, cli, des, has);
}

// ---------------------------------------------------------------- combos of series, companies, lines

orv::ListaCombo factura::cargoCombo_series()
{
    orv::ListaCombo series;
    for (abro(cons, {QStringLiteral("SELECT DISTINCT serie"), QStringLiteral("FROM ") + tablasdoc::facturas(),
                     QStringLiteral("ORDER BY serie desc")});
         !cons.Eof(); cons.Next())
        series.agrego(cons.FieldByName(QStringLiteral("serie")).AsString());
    cons.Close();
    return series;
}

orv::ListaCombo factura::cargo_combo_empresas()
{
    orv::ListaCombo empresas;
    empresas.seleccionUnica = true;
    for (abro(cons, {QStringLiteral(" select distinct empresa from ") + tablasdoc::facturas(),
                     QStringLiteral("order by empresa")});
         !cons.Eof(); cons.Next())
        empresas.agrego(cons.FieldByName(QStringLiteral("empresa")).AsString());
    cons.Close();
    return empresas;
}

orv::ListaCombo factura::cargo_cmb_conceptosfact(int cf)
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    for (abro(cons, {QStringLiteral("select cod_concepto, concepto, item"),
                     QStringLiteral("from ") + tablasdoc::lineas_factura(), QStringLiteral("where numero = ") + num(cf),
                     QStringLiteral("order by item")});
         !cons.Eof(); cons.Next()) {
        const int item = cons.FieldByName(QStringLiteral("item")).AsInteger();
        l.agrego(QString::number(item) + QStringLiteral(" - ") +
                     cons.FieldByName(QStringLiteral("concepto")).AsString(),
                 item);
    }
    cons.Close();
    return l;
}

// ---------------------------------------------------------------- the invoice in memory

QList<factura::Fila> factura::cargoLvReferencias()
{
    QList<Fila> filas;
    for (const Referencia &r : referencias) {
        Fila f{{v_.sobre ? v_.sobre->tipos().doy_Nombre(r.TipoDoc) : r.TipoDoc, QString::number(r.Numero)}, {}};
        f.id.codigo = quint32(r.Numero);
        f.id.tipoCfe = r.TipoDoc;
        filas << f;
    }
    return filas;
}

QList<factura::Fila> factura::filas_crts()
{
    QList<Fila> filas;
    if (!v_.crt)
        return filas;
    crt &c = *v_.crt;
    for (int i = 0; i < crts.count(); ++i) {
        const int cod = crts.getitem(i)->crt;
        // One row per link, even for a CRT the transport program has
        // deleted since (its texts empty): the form finds a row's link by
        // its position, and a missing row would make it remove another.
        c.cargo(cod);
        Fila f{{c.Numero, v_.clientes ? v_.clientes->doy_nombre(c.remitente) : QString(),
                v_.clientes ? v_.clientes->doy_nombre(c.destinatario) : QString(),
                v_.empresa ? v_.empresa->doy_nombre(c.empresa) : QString()},
               {}};
        f.id.codigo = quint32(cod);
        f.id.cod_remitente = quint32(c.remitente);
        f.id.cod_destinatario = quint32(c.destinatario);
        filas << f;
    }
    return filas;
}

// ---------------------------------------------------------------- copy names

QList<factura::Fila> factura::filas_vias(int vias)
{
    QList<Fila> filas;
    for (abro(cons, {QStringLiteral("select * from TR000054"), QStringLiteral("order by via")}); !cons.Eof();
         cons.Next())
        filas << Fila{{cons.FieldByName(QStringLiteral("via")).AsString(),
                       cons.FieldByName(QStringLiteral("descripcion")).AsString()},
                      {}};
    cons.Close();
    if (filas.isEmpty()) {
        filas << Fila{{QStringLiteral("1"), QStringLiteral("ORIGINAL CLIENTE")}, {}};
        for (int i = 2; i <= vias; ++i)
            filas << Fila{{QString::number(i), QStringLiteral("COPIA")}, {}};
    }
    return filas;
}

void factura::salvo_lista_vias(const QList<Fila> &vias)
{
    Transaccion t(cons.Database);
    ejecuto(cons, {QStringLiteral("delete from TR000054")});
    for (const Fila &v : vias)
        inserto_fila(cons, {tablas::TR000054,
                            {Campo::fijo("via", v.textos.value(0).trimmed().toInt()),
                             Campo::fijo("descripcion", v.textos.value(1))}});
    t.confirmo();
}
