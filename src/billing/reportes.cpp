// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/reportes.h"

#include "common/fechas.h"
#include "data/sentencias.h"
#include "efactura/tipos_doc_dgi.h"
#include "masterdata/clientes.h"
#include "masterdata/empresas.h"
#include "masterdata/tmonedas.h"

#include <algorithm>
#include <QSet>
#include <charconv>

using namespace sql;

namespace {

// The padded text of a count of cents: what texto(2) writes (a digit before
// the point, "-" only for a negative count), right-justified to 15; empty
// when the count has fifteen digits or more.
QString centavos_fijos(qint64 centavos)
{
    // The bound is 10^15, so fifteen digits of cents or more give up here; below it, negating the
    // count cannot overflow, and 24 characters hold every digit.
    constexpr qint64 kLimite = 1'000'000'000'000'000LL;
    if (centavos <= -kLimite || centavos >= kLimite)
        return QString();
    char digitos[24];
    const auto fin = std::to_chars(digitos, digitos + sizeof digitos, centavos < 0 ? -centavos : centavos).ptr;
    // ceros pads short counts to three digits, one before the point and two after: 5 cents gives
    // n=1, ceros=2, largo=4 ("0.05"); -12345 gives n=5, ceros=0, largo=7 ("-123.45").
    const qsizetype n = fin - digitos, ceros = qMax<qsizetype>(3 - n, 0);
    const qsizetype largo = (centavos < 0 ? 1 : 0) + n + ceros + 1;
    // Written straight into the text's own characters.
    const qsizetype blancos = qMax<qsizetype>(15 - largo, 0);
    // Every character is written below (blanks, sign, digits and point), so the uninitialized text
    // is never read as it stands.
    QString texto(blancos + largo, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(texto.data());
    for (qsizetype i = 0; i < blancos; ++i)
        *p++ = u' ';
    if (centavos < 0)
        *p++ = u'-';
    // The point goes in just before the last two digits, when k reaches ceros+n-2; the first ceros
    // positions are the padding zeros.
    for (qsizetype k = 0; k < ceros + n; ++k) {
        if (k == ceros + n - 2)
            *p++ = u'.';
        *p++ = char16_t(k < ceros ? '0' : digitos[k - ceros]);
    }
    return texto;
}

// Amounts of fewer than fifteen digits of cents are written straight into
// the padded text; longer ones as texto(2) writes them.
template <typename Importe>
QString fijo(const Importe &importe)
{
    QString texto = centavos_fijos(importe.a_fijo(2));
    // rightJustified does not truncate, so a fallback text wider than 15 characters comes back
    // whole.
    return texto.isEmpty() ? importe.texto(2).rightJustified(15) : texto;
}

} // namespace

QString importe_fijo(const Dinero &importe) { return fijo(importe); }

QString importe_fijo(const SumaDinero &importe) { return fijo(importe); }

QString fecha_dma(const QDate &fecha)
{
    // Dates that cannot be written as four-digit years, and invalid ones, are left to
    // QDate::toString; the rest are built digit by digit, e.g. 5 March 2024 gives "05/03/2024".
    if (!fecha.isValid() || fecha.year() < 0 || fecha.year() > 9999)
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const int d = fecha.day(), m = fecha.month(), a = fecha.year();
    const QChar texto[10] = {QChar(u'0' + d / 10),   QChar(u'0' + d % 10),       u'/',
                             QChar(u'0' + m / 10),   QChar(u'0' + m % 10),       u'/',
                             QChar(u'0' + a / 1000), QChar(u'0' + a / 100 % 10), QChar(u'0' + a / 10 % 10),
                             QChar(u'0' + a % 10)};
    return QString(texto, 10);
}

namespace {

// The same stored date: texts (SQLite) and dates (PostgreSQL) compared as
// such, without the general comparison of two variants.
bool misma_fecha(const QVariant &a, const QVariant &b)
{
    // Values of different types, or a null against a non-null, fall back to the general QVariant
    // comparison.
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return a == b;
    switch (a.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::QDate:
        return *static_cast<const QDate *>(a.constData()) == *static_cast<const QDate *>(b.constData());
    default:
        return a == b;
    }
}

} // namespace

const QString &FechaDma::de(const TField &campo)
{
    // The common case first: the same stored value as the last read returns the text already made.
    if (leida_ && misma_fecha(campo.Value, valor_))
        return texto_;
    const QVariant &v = campo.Value;
    // A text value is cached by the text itself, converted once through AsDate.
    if (!v.isNull() && v.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(v.constData());
        auto i = deTextos_.constFind(t);
        if (i == deTextos_.cend())
            i = deTextos_.insert(t, fecha_dma(campo.AsDate()));
        texto_ = *i;
    } else if (!v.isNull() && v.typeId() == QMetaType::QDate) {
        const QDate f = *static_cast<const QDate *>(v.constData());
        auto i = deDias_.constFind(f.toJulianDay());
        if (i == deDias_.cend())
            i = deDias_.insert(f.toJulianDay(), fecha_dma(f));
        texto_ = *i;
    } else {
        // Null values and values of any other type are converted on every read and are not cached.
        texto_ = fecha_dma(campo.AsDate());
    }
    valor_ = v;
    leida_ = true;
    return texto_;
}

TRepCliente *TRepClientes::get_CodCli(int codigo) const
{
    TRepCliente *hallado = nullptr;
    // The loop does not stop at a match, so with duplicate codes the last one is returned.
    for (TRepCliente &c : *this)
        if (c.codigo == codigo)
            hallado = &c;
    return hallado;
}

void TRepClientes::ordenar()
{
    // The items move as a whole: collect them in order, then re-add.
    QList<TRepCliente> todos;
    for (const TRepCliente &c : *this)
        todos << c;
    // stable_sort keeps clients with equal names in their previous order; QString's operator<
    // compares UTF-16 code units, so upper case sorts before lower case.
    std::stable_sort(todos.begin(), todos.end(),
                     [](const TRepCliente &a, const TRepCliente &b) { return a.nombre < b.nombre; });
    // The collection is emptied and refilled with copies in sorted order.
    Clear();
    for (const TRepCliente &c : std::as_const(todos))
        *add() = c;
}

// cons_mic reads the transport connection; the three cons_fact queries share the invoicing
// connection.
Reportes::Reportes(DBConn *db, DBConn *dbfact) : cons_mic(db), cons_fact(dbfact), cons_fact1(dbfact), cons_fact2(dbfact)
{}

// Memos nest like a stack: each one becomes the current memo and restores the previous one when
// destroyed, so they must end in reverse order, which scoped locals ensure.
Reportes::Memo::Memo(const Reportes &r) : r_(r), anterior_(r.memo_) { r.memo_ = this; }

Reportes::Memo::~Memo() { r_.memo_ = anterior_; }

namespace {

// What busco gives for the key, asked once while a listing's memo lives.
template <typename Clave, typename Busco>
QString recuerdo(QHash<Clave, QString> *memo, const Clave &clave, Busco busco)
{
    // Without a memo, every call asks again.
    if (!memo)
        return busco();
    auto it = memo->constFind(clave);
    // The first answer is stored even when it is empty, so an unknown key is asked only once.
    if (it == memo->constEnd())
        it = memo->insert(clave, busco());
    return *it;
}

} // namespace

namespace {

// Past this many clients a listing reads every client's name at once: one
// statement over the whole master costs less than that many look-ups.
constexpr int kBusquedasSueltas = 16;

} // namespace

void Reportes::leo_todos_los_clientes() const
{
    // The names as the one-by-one look-up reads them: the first row of each
    // code.
    TImpQuery q(cons_mic.Database);
    abro(q, {QStringLiteral("select codigo, nombre from iclientes")});
    for (const int cCodigo = q.FieldIndex(QStringLiteral("codigo")), cNombre = q.FieldIndex(QStringLiteral("nombre"));
         !q.Eof(); q.Next()) {
        const int c = q.Field(cCodigo).AsInteger();
        // Names already in the memo are kept, and of duplicate codes only the first row is used.
        // The caller must have a memo open.
        if (!memo_->clientes.contains(c))
            memo_->clientes.insert(c, q.Field(cNombre).AsString());
    }
    q.Close();
    // From now on, a code missing from the hash reads as an empty name.
    memo_->todosLosClientes = true;
}

void Reportes::conozco_clientes(const QList<int> &codigos) const
{
    // Nothing is done without a clients link or a memo, or once every name has been read.
    if (!v_.clientes || !memo_ || memo_->todosLosClientes)
        return;
    QSet<int> faltan;
    for (const int c : codigos)
        if (!memo_->clientes.contains(c))
            faltan.insert(c);
    if (faltan.isEmpty())
        return;
    // Past 16 unknown codes, one read of the whole master replaces the IN list.
    if (faltan.size() > kBusquedasSueltas) {
        leo_todos_los_clientes();
        return;
    }
    QStringList lista;
    lista.reserve(faltan.size());
    for (const int c : std::as_const(faltan))
        lista << num(c);
    // The first row of each code, as the one-by-one look-up reads it; a
    // code with no row has no name.
    TImpQuery q(cons_mic.Database);
    // The codes are integers formatted by num, so the IN list needs no quoting.
    abro(q, {QStringLiteral("select codigo, nombre from iclientes"),
             QStringLiteral("where codigo in (") + lista.join(u',') + u')'});
    for (const int cCodigo = q.FieldIndex(QStringLiteral("codigo")), cNombre = q.FieldIndex(QStringLiteral("nombre"));
         !q.Eof(); q.Next()) {
        const int c = q.Field(cCodigo).AsInteger();
        // remove succeeds only for the first row of a code, so later rows of the same code are
        // ignored.
        if (faltan.remove(c))
            memo_->clientes.insert(c, q.Field(cNombre).AsString());
    }
    q.Close();
    // Codes with no row are stored as empty names so they are not asked again.
    for (const int c : std::as_const(faltan))
        memo_->clientes.insert(c, QString());
}

QString Reportes::nombre_cliente(int codigo) const
{
    if (!v_.clientes)
        return QString();
    // Only codes not yet known are counted. After 16 one-by-one look-ups, the 17th unknown code
    // reads the whole master instead.
    if (memo_ && !memo_->todosLosClientes && !memo_->clientes.contains(codigo) &&
        ++memo_->clientesPedidos > kBusquedasSueltas)
        leo_todos_los_clientes();
    if (memo_ && memo_->todosLosClientes)
        return memo_->clientes.value(codigo);
    // Without a memo, this is a plain look-up each time; with one, the answer is remembered.
    return recuerdo(memo_ ? &memo_->clientes : nullptr, codigo, [&] { return v_.clientes->doy_nombre(codigo); });
}

QString Reportes::signo_moneda(int moneda) const
{
    if (!v_.monedas)
        return QString();
    return recuerdo(memo_ ? &memo_->signos : nullptr, moneda, [&] { return v_.monedas->doy_signo_codigo(moneda); });
}

QString Reportes::nombre_tipo(const QString &tipo) const
{
    if (!v_.tipos)
        return QString();
    return recuerdo(memo_ ? &memo_->tipos : nullptr, tipo, [&] { return v_.tipos->doy_Nombre(tipo); });
}

Reportes::Pendientes Reportes::crts_pendientes(int cod_emp, int cod_rem)
{
    // The memo lives for this call, so a client that appears on many CRTs is looked up once.
    const Memo memo(*this);
    QStringList s{QStringLiteral("select codigo, numero, remitente, destinatario from TR600004 where empresa=") +
                  num(cod_emp) + QStringLiteral(" and (facturado=0 or facturado is NULL)")};
    if (cod_rem > 0)
        s << QStringLiteral("and ((remitente=") + num(cod_rem) + QStringLiteral(") or (destinatario=") + num(cod_rem) +
                 QStringLiteral("))");
    s << QStringLiteral("order by numero");
    Pendientes p;
    QList<int> partes;
    for (abro(cons_mic, s); !cons_mic.Eof(); cons_mic.Next()) {
        p.crts << cons_mic.FieldByName(QStringLiteral("numero")).AsString();
        p.codigosCrt << cons_mic.FieldByName(QStringLiteral("codigo")).AsInteger();
        // Each CRT adds its sender and then its consignee, giving the order of appearance used for
        // partes.
        partes << cons_mic.FieldByName(QStringLiteral("remitente")).AsInteger()
               << cons_mic.FieldByName(QStringLiteral("destinatario")).AsInteger();
    }
    // The query is closed before any names are asked for.
    cons_mic.Close();
    // The blank first entry holds code 0, so a party with code 0 is never listed.
    p.partes << QString();
    p.codigos << 0;
    // Each client once, by its code: two clients may bear one name.
    for (const int cod : std::as_const(partes)) {
        const QString nombre = nombre_cliente(cod);
        // Parties with blank names are skipped. contains keeps each code once, even when two
        // clients share a name.
        if (!nombre.trimmed().isEmpty() && !p.codigos.contains(cod)) {
            p.partes << nombre;
            p.codigos << cod;
        }
    }
    return p;
}

QList<Reportes::Fila> Reportes::filas_crts_facturados(int cod_emp, bool facturados, const QDate &FDesde,
                                                      const QDate &FHasta)
{
    // Names are remembered for this listing only.
    const Memo memo(*this);
    // The company's name comes with the row: one look-up per CRT would be a
    // statement per row.
    QStringList s{QStringLiteral("select t.codigo, t.empresa, t.remitente, t.destinatario, t.numero, t.fechaemision,"),
                  QStringLiteral("e.nombre as nombre_empresa"),
                  QStringLiteral("from TR600004 t left join TR600110 e on e.codigo=t.empresa"),
                  facturados ? QStringLiteral("where t.facturado=1")
                             : QStringLiteral("where (t.facturado=0 or t.facturado is NULL)")};
    if (cod_emp > 0)
        s << QStringLiteral("and t.empresa=") + num(cod_emp);
    // The bounds are written as quoted yyyyMMdd text, the form that fechaemision is read back in
    // and reformatted from below.
    if (FDesde.isValid())
        s << QStringLiteral("and t.fechaemision >= ") + cons_mic.StrQuoted(FDesde.toString(QStringLiteral("yyyyMMdd")));
    if (FHasta.isValid())
        s << QStringLiteral("and t.fechaemision <= ") + cons_mic.StrQuoted(FHasta.toString(QStringLiteral("yyyyMMdd")));
    s << QStringLiteral("order by t.empresa, t.numero");
    struct Crt {
        int codigo, empresa, remitente, destinatario;
        QString numero, emision, nombreEmpresa;
    };
    QList<Crt> crts;
    // All rows are copied out and the query closed before nombre_cliente is called for each CRT.
    for (abro(cons_mic, s); !cons_mic.Eof(); cons_mic.Next())
        crts << Crt{cons_mic.FieldByName(QStringLiteral("codigo")).AsInteger(),
                    cons_mic.FieldByName(QStringLiteral("empresa")).AsInteger(),
                    cons_mic.FieldByName(QStringLiteral("remitente")).AsInteger(),
                    cons_mic.FieldByName(QStringLiteral("destinatario")).AsInteger(),
                    cons_mic.FieldByName(QStringLiteral("numero")).AsString(),
                    cons_mic.FieldByName(QStringLiteral("fechaemision")).AsString(),
                    cons_mic.FieldByName(QStringLiteral("nombre_empresa")).AsString()};
    cons_mic.Close();
    // The clients' names once the query is closed: the objects have queries
    // of their own.
    QList<Fila> filas;
    for (const Crt &c : std::as_const(crts)) {
        // Cell order is company, sender, consignee, number, status, date. An emission date that
        // does not parse is left empty.
        Fila f{{c.nombreEmpresa, nombre_cliente(c.remitente), nombre_cliente(c.destinatario), c.numero,
                facturados ? QStringLiteral("FACTURADO") : QStringLiteral("NO FACTURADO"),
                formateo_yyyymmdd(c.emision.trimmed(), QStringLiteral("dd/MM/yyyy"))},
               {}};
        // The keys are converted to quint32 for the row's identity.
        f.id.codigo = quint32(c.codigo);
        f.id.cod_remitente = quint32(c.remitente);
        f.id.cod_destinatario = quint32(c.destinatario);
        filas << f;
    }
    return filas;
}
