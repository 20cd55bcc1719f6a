// SPDX-License-Identifier: LicenseRef-Orvelina
// The issued documents of a period, from the four document tables in one
// UNION, and the lists of documents to export.
#include "billing/reportes.h"
#include "billing/tablasdocumentos.h"

#include "billing/resguardo.h"
#include "data/sentencias.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/tmonedas.h"

#include <QScopeGuard>
#include <QSet>

using namespace sql;

namespace {

constexpr char kVivo[] = "and (anulado is null or anulado <> 1)";

// Which parts the UNION holds, and the filters applied inside each part
// (the issued-documents screen filters the collection itself: then only
// the credit notes' type is asked here).
struct Union {
    bool facturas = false, recibos = false, creditos = false, resguardos = false;
    bool filtrado = false;
    int cli = 0, mon = 0;
    QString cfe;
    bool veoAnu = true;

    Union(bool veoF, bool veoR, bool veoC, bool verResguardos, const QString &tipo)
        : facturas(veoF), recibos(veoR), creditos(veoC), resguardos(verResguardos), cfe(tipo)
    {}
    bool vacia() const { return !(facturas || recibos || creditos || resguardos); }
};

// Every part gives codigo, fecha, numero, moneda, TipoCFE, cod_cli, total,
// anulado, serie (the document's own, blank for the receipts), with
// the date as the engine's date: the withholding receipts keep
// theirs as "yyyyMMdd" text, compared as text and turned into a date by the
// engine's own form, so the UNION is of one type on every engine.
QStringList sql_emitidos(TImpQuery &q, const QDate &des, const QDate &has, const Union &u, const QString &orden)
{
    const QString d = q.fecha_sql(des), h = q.fecha_sql(has.addDays(1));
    QStringList s{QStringLiteral("select d.* from (")};
    QString junta;
    const auto parte = [&](const QStringList &lineas) {
        if (!junta.isEmpty())
            s << junta;
        s << lineas;
        junta = QStringLiteral("union");
    };
    const auto filtros = [&](QStringList &l, const QString &cliente, bool anulables, bool tipado) {
        if (u.filtrado && !u.veoAnu && anulables)
            l << QLatin1String(kVivo);
        if (u.filtrado && u.cli > 0)
            l << QStringLiteral("and %1 = ").arg(cliente) + num(u.cli);
        if (u.filtrado && u.mon >= 1)
            l << QStringLiteral("and moneda = ") + num(u.mon);
        if (tipado && !u.cfe.isEmpty())
            l << QStringLiteral("and tipocfe = ") + q.StrQuoted(u.cfe);
    };
    const QString sinSerie = QStringLiteral(", ") + q.StrQuoted(QString()) + QStringLiteral(" as serie");
    // A withholding receipt the invoice form issued is told annulled by its
    // own series: numbers repeat across series.
    const QString campos =
        QStringLiteral("select codigo, fecha, numero, moneda, TipoCFE, cod_cli, total, anulado, serie");
    const QString periodo = QStringLiteral("where fecha >= ") + d, fin = QStringLiteral("and fecha < ") + h;
    // A withholding receipt issued from the invoice form is kept with the
    // invoices: asked for with the withholding receipts, invoices or not.
    if (u.facturas || u.resguardos) {
        QStringList l{campos, QStringLiteral("from ") + tablasdoc::facturas(), periodo, fin};
        if (!u.facturas)
            l << QStringLiteral("and TipoCFE = ") + q.StrQuoted(QLatin1String(kTipoResguardo));
        filtros(l, QStringLiteral("cod_cli"), true, u.filtrado);
        parte(l);
    }
    if (u.recibos) {
        QStringList l{QStringLiteral("select numero as codigo, fecha, numero, moneda, ") + q.StrQuoted(QString()) +
                          QStringLiteral(" as TipoCFE, cod_cli, total, anulado") + sinSerie,
                      QStringLiteral("from ") + tablasdoc::recibos(), periodo, fin};
        filtros(l, QStringLiteral("cod_cli"), true, false);
        parte(l);
    }
    if (u.creditos) {
        QStringList l{campos, QStringLiteral("from ") + tablasdoc::notas_credito(), periodo, fin};
        filtros(l, QStringLiteral("cod_cli"), true, true);
        parte(l);
    }
    if (u.resguardos) {
        const QString yyyymmdd = QStringLiteral("yyyyMMdd");
        // A receipt numbered by the program keeps its own type, which the
        // catalogue files as a receipt; it goes out as the e-Resguardo.
        const QString tipo =
            QStringLiteral("case when r.TipoCFE = %1 then %2 else r.TipoCFE end")
                .arg(q.StrQuoted(QLatin1String(kTipoResguardoPropio)), q.StrQuoted(QLatin1String(kTipoResguardo)));
        QStringList l{QStringLiteral("select r.codigo, ") +
                          dialecto::fecha_de_yyyymmdd(q.motor, QStringLiteral("r.fecha")) +
                          QStringLiteral(" as fecha, r.nro as numero, r.moneda, ") + tipo +
                          QStringLiteral(" as TipoCFE, r.cliente as cod_cli, r.total, 0 as anulado, r.Serie as serie"),
                      QStringLiteral("from resg0001 r"),
                      QStringLiteral("where r.fecha >= ") + q.StrQuoted(des.toString(yyyymmdd)),
                      QStringLiteral("and r.fecha <= ") + q.StrQuoted(has.toString(yyyymmdd))};
        filtros(l, QStringLiteral("r.cliente"), false, false);
        if (u.filtrado && !u.cfe.isEmpty())
            l << QStringLiteral("and ") + tipo + QStringLiteral(" = ") + q.StrQuoted(u.cfe);
        parte(l);
    }
    s << QStringLiteral(") d") << orden;
    return s;
}

// What busco gives for each CFE type, asked once per type: a listing holds a
// handful of types, found by a linear search cheaper than hashing the type
// on every row. The reference lasts until the next type is added.
template <typename Valor>
class PorTipo {
public:
    template <typename Busco>
    const Valor &de(const QString &tipo, Busco busco)
    {
        for (const auto &par : std::as_const(pares_))
            if (par.first == tipo)
                return par.second;
        pares_.append({tipo, busco()});
        return pares_.constLast().second;
    }

private:
    QList<std::pair<QString, Valor>> pares_;
};

// One row of the UNION, its total kept as a sum (cheap to add and write)
// until it is handed over as a document.
struct Emitido : emitidos::documento {
    SumaDinero suma;
    QString serie; // a withholding receipt's, whose annulment names it
};

} // namespace

// Nothing of a row points into the row itself (texts, numbers and GMP
// values hold their own storage), so a list that grows moves its rows as
// bytes instead of one by one (a GMP value moved is one made anew).
Q_DECLARE_TYPEINFO(Emitido, Q_RELOCATABLE_TYPE);

namespace {

// The rows of the UNION; the annulment of withholding receipts asked of
// their own object once the query is closed.
QList<Emitido> leo_emitidos(TImpQuery &q, const QStringList &sql,
                            const std::function<bool(int, const QString &)> &resguardoAnulado, Tipos_Doc_DGI *tipos)
{
    QList<Emitido> docs;
    FechaDma fecha;
    // Nothing else runs on the connection until the last row: the rows come
    // in a stream.
    q.setLectura(TImpQuery::Lectura::EnFlujo);
    // A walk left by an error frees the connection as well.
    const auto cierro = qScopeGuard([&q] { q.Close(); });
    abro(q, sql);
    // The columns found once; each row read by position.
    const int moneda = q.FieldIndex(QStringLiteral("moneda")), codigo = q.FieldIndex(QStringLiteral("codigo")),
              tipo = q.FieldIndex(QStringLiteral("TipoCFE")), numero = q.FieldIndex(QStringLiteral("numero")),
              anulado = q.FieldIndex(QStringLiteral("anulado")), total = q.FieldIndex(QStringLiteral("total")),
              cliente = q.FieldIndex(QStringLiteral("cod_cli")), dia = q.FieldIndex(QStringLiteral("fecha")),
              serie = q.FieldIndex(QStringLiteral("serie"));
    const QString recibo = QStringLiteral("R00");
    for (; !q.Eof(); q.Next()) {
        Emitido &d = docs.emplaceBack();
        d.moneda = q.Field(moneda).AsInteger();
        d.codigo = q.Field(codigo).AsString();
        d.tipo = q.Field(tipo).AsString().trimmed();
        if (d.tipo.isEmpty())
            d.tipo = recibo;
        d.numero = q.Field(numero).AsInteger();
        d.anulado = q.Field(anulado).AsInteger() == 1;
        d.suma.suma(q.Field(total).AsFloat());
        d.codCliente = q.Field(cliente).AsInteger();
        d.fecha = fecha.de(q.Field(dia));
        d.serie = q.Field(serie).AsString().trimmed();
    }
    q.Close();
    PorTipo<QString> letras;
    for (Emitido &d : docs) {
        // The annulling line names the receipt by number and series (two
        // series may hold the same number); one issued from the invoice form
        // keeps its own annulment too.
        if (d.tipo == QLatin1String("182") && resguardoAnulado)
            d.anulado = d.anulado || resguardoAnulado(d.numero, d.serie.isEmpty() ? QStringLiteral("A") : d.serie);
        if (tipos)
            d.tipoLetra = letras.de(d.tipo, [&] { return tipos->doy_tipo(d.tipo); });
    }
    return docs;
}

} // namespace

void Reportes::documentosEmitidos(emitidos::documentos &docs, const QDate &des, const QDate &has, int cli, int mon,
                                  const QString &cfe, bool veoAnu, bool veoF, bool veoR, bool veoC, bool verResguardos)
{
    Q_UNUSED(cli)
    Q_UNUSED(mon)
    Q_UNUSED(veoAnu)
    const Union u(veoF, veoR, veoC, verResguardos, cfe);
    if (u.vacia())
        return;
    for (const Emitido &e : leo_emitidos(
             cons_fact,
             sql_emitidos(cons_fact, des, has, u, QStringLiteral("order by d.fecha desc, d.tipoCFE, d.numero desc")),
             v_.resguardoAnulado, v_.tipos)) {
        emitidos::documento &d = *docs.Add();
        d = e;
        e.suma.en(d.total);
    }
}

QHash<int, QString> Reportes::nombres_de_clientes(const QList<int> &codigos)
{
    const Memo memo(*this);
    QHash<int, QString> nombres;
    for (const int c : codigos)
        if (!nombres.contains(c))
            nombres.insert(c, nombre_cliente(c));
    return nombres;
}

QList<Reportes::Fila> Reportes::filas_documentos_emitidos(const QDate &des, const QDate &has, int cli, int mon,
                                                          const QString &cfe, bool veoAnu, bool veoF, bool veoR,
                                                          bool veoC, bool verResguardos, TotalesEmitidos &t)
{
    const Memo memo(*this);
    t = TotalesEmitidos();
    QList<Fila> filas;
    Union u(veoF, veoR, veoC, verResguardos, cfe);
    if (u.vacia())
        return filas;
    u.filtrado = true;
    u.cli = cli;
    u.mon = mon;
    u.veoAnu = veoAnu;
    QSet<int> monedas;
    const QString anulado = QStringLiteral(" (ANULADO)");
    PorTipo<QString> mayusculas; // the type names upper-cased
    const QList<Emitido> docs =
        leo_emitidos(cons_fact, sql_emitidos(cons_fact, des, has, u, QStringLiteral("order by d.fecha desc, d.numero")),
                     v_.resguardoAnulado, v_.tipos);
    filas.reserve(docs.size());
    // The clients' names in one statement, not one look-up each.
    QList<int> clientes;
    clientes.reserve(docs.size());
    for (const Emitido &d : docs)
        clientes << d.codCliente;
    conozco_clientes(clientes);
    // (each total added as a sum, and written once at the end)
    SumaDinero tf, tfa, tr, tra, tc, tca;
    for (const Emitido &d : docs) {
        if (d.anulado && !veoAnu)
            continue;
        const QString nombre = mayusculas.de(d.tipo, [&] { return nombre_tipo(d.tipo).toUpper(); });
        QString numero = QString::number(d.numero), clase;
        if (d.tipo == QLatin1String("R00")) {
            clase = QStringLiteral("RECIBO");
            (d.anulado ? tra : tr) += d.suma;
        } else if (d.tipoLetra == QLatin1String("C")) {
            clase = nombre;
            (d.anulado ? tca : tc) += d.suma;
        } else if (d.numero == 0) {
            clase = QStringLiteral("PROFORMA - ") + nombre;
            numero = d.codigo;
        } else {
            clase = nombre;
            if (d.tipoLetra != QLatin1String("G"))
                (d.anulado ? tfa : tf) += d.suma;
        }
        if (d.anulado)
            clase += anulado;
        Fila f{{d.fecha, numero, clase, signo_moneda(d.moneda), nombre_cliente(d.codCliente), d.suma.texto(2)}, {}};
        f.id.codigo = d.codigo.toUInt();
        f.id.tipoCfe = d.tipo;
        filas << std::move(f);
        monedas << d.moneda;
    }
    if (monedas.size() <= 1) {
        tf.en(t.tf);
        tfa.en(t.tfa);
        tr.en(t.tr);
        tra.en(t.tra);
        tc.en(t.tc);
        tca.en(t.tca);
    }
    return filas;
}

// ---------------------------------------------------------------- to export

QList<Reportes::Fila> Reportes::filas_a_exportar(Exportables que, const QDate &desde, const QDate &hasta, int cod_cli,
                                                 int moneda)
{
    const Memo memo(*this);
    const QString &tabla = que == Exportables::Facturas  ? tablasdoc::facturas()
                           : que == Exportables::Recibos ? tablasdoc::recibos()
                                                         : tablasdoc::notas_credito();
    const char *clave = que == Exportables::Recibos ? "numero" : "codigo";
    QStringList s{
        QStringLiteral("select f.%1 as clave, f.numero, f.cod_cli, f.cliente, f.moneda, f.total, f.fecha from %2 f")
            .arg(QLatin1String(clave), tabla),
        QStringLiteral("where f.fecha>=") + cons_fact.fecha_sql(desde),
        QStringLiteral("and f.fecha<") + cons_fact.fecha_sql(hasta.addDays(1)),
        QStringLiteral("and (f.anulado is null or f.anulado<>1)")};
    if (que == Exportables::Facturas)
        s << QStringLiteral("and f.numero<>0");
    if (cod_cli > 0)
        s << QStringLiteral("and f.cod_cli=") + num(cod_cli);
    if (moneda > 0)
        s << QStringLiteral("and f.moneda=") + num(moneda);
    s << QStringLiteral("order by f.fecha, f.numero, clave");
    QList<Fila> filas;
    QList<int> monedas, clientes;
    for (abro(cons_fact, s); !cons_fact.Eof(); cons_fact.Next()) {
        Fila f{{cons_fact.FieldByName(QStringLiteral("numero")).AsString(),
                cons_fact.FieldByName(QStringLiteral("fecha")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                QString(), cons_fact.FieldByName(QStringLiteral("cliente")).AsString(),
                Dinero::de_double(cons_fact.FieldByName(QStringLiteral("total")).AsFloat()).texto(2)},
               {}};
        f.id.codigo = quint32(cons_fact.FieldByName(QStringLiteral("clave")).AsInteger());
        monedas << cons_fact.FieldByName(QStringLiteral("moneda")).AsInteger();
        clientes << cons_fact.FieldByName(QStringLiteral("cod_cli")).AsInteger();
        filas << f;
    }
    cons_fact.Close();
    // Receipts keep no client name: the client's, by its code.
    for (qsizetype i = 0; i < filas.size(); ++i) {
        filas[i].textos[2] = v_.monedas ? v_.monedas->doy_nombre(monedas.at(i)) : QString();
        if (filas.at(i).textos.at(3).trimmed().isEmpty())
            filas[i].textos[3] = nombre_cliente(clientes.at(i));
    }
    return filas;
}
