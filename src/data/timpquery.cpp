// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/timpquery.h"

#include "common/bibliotecas.h"
#include "common/errorsistema.h"
#include "common/fechas.h"
#include "data/datalog.h"
#include "data/dbconn.h"
#include "data/dialecto.h"
#include "data/errorbase.h"
#include "data/tablas.h"
#include "data/tipospg.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The cells of a PostgreSQL result read straight from the client library's
// result, for the column types whose value the toolkit's driver builds from
// the text alone (integers, double precision, dates, texts): the driver
// decodes every cell through its type tables and a general date parser,
// which costs several times the read itself. NULL cells and every other
// type, and any result the driver does not hand out, are read through the
// driver as before.
class CeldasPg {
public:
    // After the query moved to a row (or to none).
    void sigo(const QSqlQuery &q);
    void olvido() { *this = CeldasPg(); }
    // The cell's value as the driver gives it into v; false: ask the driver.
    bool valor(int columna, QVariant &v) const;

private:
    const struct Libpq *pq_ = nullptr;
    const void *resultado_ = nullptr; // the PGresult holding the current row
    int fila_ = 0;
    bool enFlujo_ = false;                // one result per row
    QVarLengthArray<unsigned, 16> tipos_; // each column's type, read once
};

} // namespace

struct TImpQuery::Impl {
    std::unique_ptr<QSqlQuery> query;
    CeldasPg pg; // PostgreSQL results only
    // The result's column names, read once per statement: every field read
    // looks its column up here instead of building the row's record anew.
    QStringList campos;
    // Each name a caller reads by, resolved to its column position once per
    // statement (the names come spelled as the caller wrote them; the search
    // that resolves them ignores case).
    QHash<QString, int> posiciones;
    bool eof = true;
    // A whole result the engine would otherwise hand out row by row (SQLite,
    // ODBC): read at once and its statement ended, as a statement still
    // stepping keeps its connection's read transaction open. Another
    // workstation's commits would stay unseen by every later statement of
    // that connection, its next transaction could not begin, and SQLite's
    // write-ahead log could not be folded back while the query object lives.
    bool enMemoria = false;
    QList<QVariantList> filas;
    qsizetype fila = 0;
    int sondeos = 0; // probes whose failure is expected log quietly
    // The connection a streamed result holds until its walk ends.
    const DBConn *flujo = nullptr;

    ~Impl() { suelto_flujo(); }
    void suelto_flujo()
    {
        if (flujo)
            flujo->suelto_flujo(this);
        flujo = nullptr;
    }
    // Forgets the open result, if any.
    void cierro()
    {
        suelto_flujo();
        query.reset();
        pg.olvido();
        enMemoria = false;
        filas.clear();
        fila = 0;
        campos.clear();
        posiciones.clear();
        eof = true;
    }
};

namespace {

const QString kSaltoLinea = QStringLiteral("\r\n");

QSqlDatabase base_de(const DBConn *db)
{
    if (!db || db->connectionName().isEmpty())
        throw EDatabaseError(QStringLiteral("La consulta no tiene conexión a base de datos"));
    QSqlDatabase base = QSqlDatabase::database(db->connectionName(), false);
    // Open once at start-up: closed now, the server ended it.
    if (!base.isOpen())
        throw conexion_perdida(db);
    return base;
}

} // namespace

EDatabaseError conexion_perdida(const DBConn *db, const QString &sql)
{
    return EDatabaseError(QStringLiteral("Se perdió la conexión con la base de datos %1. Cierre el programa y vuelva "
                                         "a abrirlo cuando el servidor de datos responda.")
                              .arg(db ? db->Alias : QString()),
                          EDatabaseError::ConnectionLost, sql);
}

EDatabaseError error_de_base(const DBConn *db, const QSqlError &e, const QString &sql, bool sondeo)
{
    const QString conexion = db ? db->connectionName() : QString();
    if (sondeo) {
        qCDebug(lcData).noquote() << "probe failed:" << e.databaseText() << "SQL:" << sql;
    } else {
        qCInfo(lcData).noquote() << "SQL failed on" << conexion << ":" << e.driverText() << "|" << e.databaseText()
                                 << "| code" << e.nativeErrorCode() << "| SQL:" << sql;
    }
    const Motor motor = db ? db->motor : Motor::Desconocido;
    const QString alias = db ? db->Alias : QString();
    // The driver closes a connection whose server is gone, at times with
    // no words of the engine at all.
    if (dialecto::conexion_perdida(motor, e) || (db && !db->IsConnected()))
        return conexion_perdida(db, sql);
    const bool duplicada = dialecto::clave_duplicada(motor, e);
    if (!duplicada && dialecto::base_ocupada(motor, e))
        return EDatabaseError(QStringLiteral("La base de datos %1 está ocupada por otro puesto. "
                                             "Intente de nuevo en unos segundos.")
                                  .arg(alias),
                              EDatabaseError::Busy, sql);
    if (!duplicada && dialecto::solo_lectura(motor, e))
        return EDatabaseError(
            QStringLiteral("La base de datos %1 solo permite leer: los cambios no se pudieron grabar.").arg(alias),
            EDatabaseError::ReadOnly, sql);
    // A value the table refuses leaves the data as it was; the clerk is told
    // which kind of value, in his words (the engine's are in the log).
    const auto rechazo = [&](const QString &cual) {
        return EDatabaseError(
            QStringLiteral("La base de datos %1 no aceptó los datos: %2. Los cambios no se grabaron.").arg(alias, cual),
            duplicada ? EDatabaseError::UniqueViolation : EDatabaseError::Other, sql);
    };
    if (duplicada)
        return rechazo(QStringLiteral("ya existe un registro con la misma clave"));
    switch (dialecto::dato_rechazado(motor, e)) {
    case dialecto::DatoRechazado::TextoLargo:
        return rechazo(QStringLiteral("un texto es más largo de lo que admite"));
    case dialecto::DatoRechazado::NumeroFueraDeRango:
        return rechazo(QStringLiteral("un número está fuera del rango que admite"));
    case dialecto::DatoRechazado::DatoFaltante:
        return rechazo(QStringLiteral("falta un dato obligatorio"));
    case dialecto::DatoRechazado::RelacionFaltante:
        return rechazo(QStringLiteral("falta el registro relacionado al que hace referencia"));
    case dialecto::DatoRechazado::Ninguno:
        break;
    }
    // Any other failure (a full disk, a damaged file, a table or column
    // that is not there) is told in Spanish, with the engine's own words
    // after it for support.
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.driverText().trimmed();
    return EDatabaseError(QStringLiteral("La base de datos %1 no pudo completar la operación: %2").arg(alias, texto),
                          EDatabaseError::Other, sql);
}

namespace {

bool es_ddl(const QString &texto)
{
    const QStringView t = QStringView(texto).trimmed();
    for (const QLatin1String verbo : {QLatin1String("create"), QLatin1String("drop"), QLatin1String("alter")})
        if (t.startsWith(verbo, Qt::CaseInsensitive) && (t.size() == verbo.size() || t.at(verbo.size()).isSpace()))
            return true;
    return false;
}

// A savepoint per statement where the engine dooms a transaction on one
// failed statement, so that a taken key or a probe can fail inside a
// transaction as it does on the other engines. Not around a result read in
// a stream: releasing the savepoint would be a statement run while its rows
// are still coming (and such a read is never a probe).
bool ejecuto(const DBConn *db, QSqlDatabase &base, QSqlQuery &q, const QString &texto, bool enFlujo = false)
{
    qCDebug(lcSql).noquote() << texto;
    db->exijo_sin_flujo();
    db->cuento_sentencia();
    const bool punto = !enFlujo && db->inTransaction() && dialecto::sentencia_con_punto_de_salvado(db->motor);
    if (punto)
        QSqlQuery(base).exec(QStringLiteral("SAVEPOINT orv_sentencia"));
    const bool ok = q.exec(texto);
    if (punto)
        QSqlQuery(base).exec(ok ? QStringLiteral("RELEASE SAVEPOINT orv_sentencia")
                                : QStringLiteral("ROLLBACK TO SAVEPOINT orv_sentencia"));
    // A statement that made, dropped or renamed a table changes the
    // connection's kept table list.
    if (ok && es_ddl(texto))
        db->sigo_ddl(texto);
    return ok;
}

// A failed statement's error with the SQLSTATE of each of its diagnostics in
// front of the engine's own numbers. The toolkit's ODBC driver hands out the
// numbers alone, which differ from driver to driver (1 for every error of
// PostgreSQL's), and the words, which come in the server's language: the
// SQLSTATE is what tells a taken key from any other refusal there. Other
// drivers' errors are left as they are.
QSqlError con_estado_odbc(const QSqlQuery &q, const QSqlError &e)
{
    if (!e.isValid() || !q.driver() || qstrcmp(q.driver()->metaObject()->className(), "QODBCDriver") != 0)
        return e;
    // SQLGetDiagRec of the driver manager the toolkit's driver loaded.
    using DiagRec = short (*)(short, void *, short, unsigned char *, int *, unsigned char *, short, short *);
    static const DiagRec diagnostico = funcion_de_biblioteca<DiagRec>("libodbc.so.2", "SQLGetDiagRec");
    const void *sentencia = puntero_de_manejador(q.result()->handle(), "void*", "SQLHANDLE");
    if (!diagnostico || !sentencia)
        return e;
    constexpr short kDeSentencia = 3;          // SQL_HANDLE_STMT
    constexpr short kHecho = 0, kConAviso = 1; // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
    QStringList codigos;
    for (short registro = 1; registro <= 8; ++registro) {
        unsigned char estado[6] = {};
        int nativo = 0;
        short largo = 0;
        const short r =
            diagnostico(kDeSentencia, const_cast<void *>(sentencia), registro, estado, &nativo, nullptr, 0, &largo);
        if (r != kHecho && r != kConAviso)
            break;
        codigos << QString::fromLatin1(reinterpret_cast<const char *>(estado), 5);
    }
    if (codigos.isEmpty())
        return e;
    codigos << e.nativeErrorCode();
    return QSqlError(e.driverText(), e.databaseText(), e.type(), codigos.join(u' ').trimmed());
}

// Results are read forward, except where the engine would lose them when
// another statement runs on the connection, which data objects do while
// walking a result.
void solo_avance(QSqlQuery &q, const DBConn *db) { q.setForwardOnly(!dialecto::resultados_completos(db->motor)); }

// A case-insensitive position of a whole-word pattern; -1 when absent.
qsizetype busco(const QString &texto, const QString &patron)
{
    const QRegularExpression re(QStringLiteral("\\b") + patron + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    return m.hasMatch() ? m.capturedStart() : -1;
}

// PostgreSQL's client library, the one the toolkit's driver loaded; none
// when a function is missing.
struct Libpq {
    int (*nfields)(const void *) = nullptr;
    const char *(*fname)(const void *, int) = nullptr;
    int (*ntuples)(const void *) = nullptr;
    unsigned (*ftype)(const void *, int) = nullptr;
    int (*getisnull)(const void *, int, int) = nullptr;
    char *(*getvalue)(const void *, int, int) = nullptr;
    int (*getlength)(const void *, int, int) = nullptr;
};

const Libpq *libpq()
{
    // Already loaded by the driver when a result is read here; every
    // function or none.
    static const FuncionesDeBiblioteca pq("libpq.so.5", {"PQnfields", "PQfname", "PQntuples", "PQftype",
                                                         "PQgetisnull", "PQgetvalue", "PQgetlength"});
    static const Libpq f = [] {
        Libpq r;
        const auto f = [](auto &destino, const char *nombre) {
            destino = pq.funcion<std::remove_reference_t<decltype(destino)>>(nombre);
        };
        f(r.nfields, "PQnfields");
        f(r.fname, "PQfname");
        f(r.ntuples, "PQntuples");
        f(r.ftype, "PQftype");
        f(r.getisnull, "PQgetisnull");
        f(r.getvalue, "PQgetvalue");
        f(r.getlength, "PQgetlength");
        return r;
    }();
    return f.nfields ? &f : nullptr;
}

// The driver's result (a PGresult) behind a query; none when it hands out
// something else.
const void *resultado_pg(const QSqlQuery &q)
{
    return puntero_de_manejador(q.result()->handle(), "PGresult*", "pg_result*");
}

void CeldasPg::sigo(const QSqlQuery &q)
{
    const Libpq *pq = pq_ = libpq();
    if (!pq || !q.isValid()) {
        resultado_ = nullptr;
        return;
    }
    // A forward-only result comes one row per result (single-row mode); a
    // whole one is one result, at the query's row.
    enFlujo_ = q.isForwardOnly();
    if (enFlujo_ || !resultado_)
        resultado_ = resultado_pg(q);
    fila_ = enFlujo_ ? 0 : q.at();
    if (resultado_ && tipos_.isEmpty()) {
        const int n = pq->nfields(resultado_);
        for (int i = 0; i < n; ++i)
            tipos_.append(pq->ftype(resultado_, i));
    }
    if (resultado_ && (fila_ < 0 || fila_ >= pq->ntuples(resultado_)))
        resultado_ = nullptr;
}

bool CeldasPg::valor(int columna, QVariant &v) const
{
    if (!resultado_ || columna >= tipos_.size())
        return false;
    const Libpq &pq = *pq_;
    if (pq.getisnull(resultado_, fila_, columna))
        return false;
    const char *texto = pq.getvalue(resultado_, fila_, columna);
    const int largo = pq.getlength(resultado_, fila_, columna);
    const char *fin = texto + largo;
    switch (tipos_[columna]) {
    case tipospg::kInt2:
    case tipospg::kInt4: {
        int n = 0;
        const auto [p, e] = std::from_chars(texto, fin, n);
        if (e == std::errc() && p == fin) {
            v = QVariant(n);
            return true;
        }
        break;
    }
    case tipospg::kFloat8: {
        double x = 0;
        const auto [p, e] = std::from_chars(texto, fin, x);
        if (e == std::errc() && p == fin && std::isfinite(x)) {
            v = QVariant(x);
            return true;
        }
        break;
    }
    case tipospg::kDate:
        // "yyyy-MM-dd", the server's ISO form; any other is the driver's.
        if (const QDate f = fecha_iso(texto, largo); f.isValid()) {
            v = QVariant(f);
            return true;
        }
        break;
    case tipospg::kText:
    case tipospg::kBpchar:
    case tipospg::kVarchar:
        v = QVariant(QString::fromUtf8(texto, largo));
        return true;
    default:
        break;
    }
    return false;
}

// The names of a result's columns. On PostgreSQL the toolkit's record of a
// result asks the server for the table name of every column from a table it
// has not met on that connection (one round trip per table); the names alone
// are read from the result itself, through the client library the driver
// uses (it talks UTF-8 to the server). Any other engine or driver answers
// through its record.
QStringList nombres_de_columnas(const QSqlQuery &q, Motor motor)
{
    if (motor == Motor::Postgresql && q.isActive() && q.isSelect())
        if (const Libpq *pq = libpq()) {
            // The driver hands out its PGresult (struct pg_result).
            if (const void *res = resultado_pg(q)) {
                QStringList nombres;
                const int n = pq->nfields(res);
                nombres.reserve(n);
                for (int i = 0; i < n; ++i)
                    nombres << QString::fromUtf8(pq->fname(res, i));
                return nombres;
            }
        }
    const QSqlRecord columnas = q.record();
    QStringList nombres;
    nombres.reserve(columnas.count());
    for (int i = 0; i < columnas.count(); ++i)
        nombres << columnas.fieldName(i);
    return nombres;
}

QString sin_order_by(const QString &texto)
{
    const qsizetype orden = busco(texto, QStringLiteral("ORDER\\s+BY"));
    return orden < 0 ? texto : texto.left(orden);
}

} // namespace

TImpQuery::TImpQuery(DBConn *db, bool uniDirectional)
    : Database(db), d(std::make_unique<Impl>()), uniDirectional_(uniDirectional)
{
    if (db) {
        TDriver = db->TipoMotor;
        motor = db->motor;
        Tipo = int(db->tipo);
    }
}

TImpQuery::~TImpQuery() = default;

void TImpQuery::setActive(bool active)
{
    if (!active) {
        params_.clear();
        d->cierro();
        return;
    }
    const bool enFlujo = std::exchange(lectura_, Lectura::Completa) == Lectura::EnFlujo;
    // Textual parameters: ":name" takes the value, whatever its case.
    for (const QString &p : std::as_const(params_)) {
        const qsizetype igual = p.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QString nombre = u':' + p.left(igual);
        const QString valor = p.mid(igual + 1);
        for (QString &linea : sql_)
            linea.replace(nombre, valor, Qt::CaseInsensitive);
    }
    d->cierro();
    QSqlDatabase base = base_de(Database);
    auto q = std::make_unique<QSqlQuery>(base);
    if (enFlujo)
        q->setForwardOnly(true);
    else
        solo_avance(*q, Database);
    const QString texto = sql_.join(kSaltoLinea);
    if (!ejecuto(Database, base, *q, texto, enFlujo))
        throw error_de_base(Database, con_estado_odbc(*q, q->lastError()), texto, d->sondeos > 0);
    d->campos = nombres_de_columnas(*q, motor);
    if (!enFlujo && q->isSelect() && !dialecto::resultados_completos(motor)) {
        while (q->next()) {
            QVariantList valores;
            valores.reserve(d->campos.size());
            for (int i = 0; i < d->campos.size(); ++i)
                valores << q->value(i);
            d->filas << std::move(valores);
        }
        // Rows that stopped coming on an error must not read as a shorter
        // result.
        const QSqlError e = con_estado_odbc(*q, q->lastError());
        if (e.isValid()) {
            d->cierro();
            throw error_de_base(Database, e, texto, d->sondeos > 0);
        }
        q->finish();
        d->enMemoria = true;
        d->fila = -1;
    }
    d->query = std::move(q);
    if (d->enMemoria) {
        avanzo();
        return;
    }
    if (enFlujo && d->query->isSelect()) {
        Database->tomo_flujo(d.get());
        d->flujo = Database;
    }
    d->eof = true;
    if (d->query->isSelect())
        avanzo();
}

void TImpQuery::avanzo()
{
    if (d->enMemoria) {
        d->eof = ++d->fila >= d->filas.size();
        return;
    }
    d->eof = !d->query->next();
    if (motor == Motor::Postgresql)
        d->pg.sigo(*d->query);
    const bool cortado = d->flujo && d->flujo->flujo_cortado(d.get());
    if (!d->eof && !cortado)
        return;
    // A stream read to its end frees its connection. A result whose rows
    // stopped coming on an error (a value the engine could not compute on
    // its way, a stream the engine dropped) must not read as a shorter one.
    d->suelto_flujo();
    d->eof = true;
    const QSqlError e = con_estado_odbc(*d->query, d->query->lastError());
    if (!cortado && !e.isValid())
        return;
    const QString texto = sql_.join(kSaltoLinea);
    if (!cortado)
        throw error_de_base(Database, e, texto, d->sondeos > 0);
    throw EDatabaseError(QStringLiteral("La lectura del resultado se interrumpió antes de su última fila"),
                         EDatabaseError::Other, texto);
}

bool TImpQuery::Active() const { return d->query && (d->enMemoria || d->query->isActive()); }

bool TImpQuery::Eof() const { return d->eof; }

void TImpQuery::Next()
{
    if (d->query && !d->eof)
        avanzo();
}

QString TImpQuery::FieldName(const QString &name) const { return motor == Motor::Dbf ? name.left(10) : name; }

namespace {
int indice_campo(const QStringList &campos, const QString &nombre)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

bool TImpQuery::hasField(const QString &fieldName) const
{
    return d->query && indice_campo(d->campos, FieldName(fieldName)) >= 0;
}

int TImpQuery::FieldIndex(const QString &fieldName) const
{
    int i = -1;
    if (d->query) {
        const auto ya = d->posiciones.constFind(fieldName);
        if (ya != d->posiciones.constEnd()) {
            i = *ya;
        } else {
            i = indice_campo(d->campos, FieldName(fieldName));
            if (i >= 0)
                d->posiciones.insert(fieldName, i);
        }
    }
    if (i < 0) {
        const QString nombre = FieldName(fieldName);
        throw EDatabaseError(QStringLiteral("Campo '%1' no encontrado").arg(nombre), EDatabaseError::MissingField,
                             sql_.join(kSaltoLinea));
    }
    return i;
}

TField TImpQuery::Field(int posicion) const
{
    if (!d->query || posicion < 0 || posicion >= d->campos.size())
        throw EDatabaseError(QStringLiteral("Campo %1 no encontrado").arg(posicion), EDatabaseError::MissingField,
                             sql_.join(kSaltoLinea));
    // Past the last row a field reads as NULL.
    TField campo(d->campos.at(posicion), QVariant());
    if (d->enMemoria) {
        if (d->fila >= 0 && d->fila < d->filas.size())
            campo.Value = d->filas.at(d->fila).at(posicion);
    } else if (d->query->isValid() && !d->pg.valor(posicion, campo.Value))
        campo.Value = d->query->value(posicion);
    return campo;
}

TField TImpQuery::FieldByName(const QString &fieldName) const { return Field(FieldIndex(fieldName)); }

QStringList TImpQuery::GetFieldNames() const { return d->query ? d->campos : QStringList(); }

namespace {
int cuento(DBConn *db, const QString &sql)
{
    QSqlDatabase base = base_de(db);
    QSqlQuery q(base);
    solo_avance(q, db);
    if (!ejecuto(db, base, q, sql))
        throw error_de_base(db, con_estado_odbc(q, q.lastError()), sql);
    return q.next() ? q.value(0).toInt() : 0;
}
} // namespace

int TImpQuery::RecordCount()
{
    // Forward-only results have no size, so a counting statement is run.
    QString texto = sql_.join(kSaltoLinea);
    texto.replace(u'\r', u' ');
    texto.remove(u'\n');
    const QString cuerpo = sin_order_by(texto);
    const qsizetype desde = cuerpo.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    // The short form "select count(*) from ..." only counts right for a plain
    // select; grouped, distinct or combined ones are counted as a sub-query.
    const bool simple = desde >= 0 && cuerpo.trimmed().startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive) &&
                        busco(cuerpo, QStringLiteral("DISTINCT")) < 0 &&
                        busco(cuerpo, QStringLiteral("GROUP\\s+BY")) < 0 &&
                        busco(cuerpo, QStringLiteral("UNION")) < 0 &&
                        !cuerpo.left(desde).contains(QRegularExpression(QStringLiteral("\\(\\s*SELECT\\b"),
                                                                        QRegularExpression::CaseInsensitiveOption));
    const QString conteo = simple ? QStringLiteral("select count(*) ") + cuerpo.mid(desde)
                                  : QStringLiteral("select count(*) from (") + cuerpo + QStringLiteral(") as consulta");
    return cuento(Database, conteo);
}

int TImpQuery::RecordCountX()
{
    return cuento(Database, QStringLiteral("SELECT COUNT(*) FROM (") + sin_order_by(sql_.join(kSaltoLinea)) +
                                QStringLiteral(") AS CANTIDAD "));
}

void TImpQuery::ParamByName(const QString &param, const QString &value) { params_ << param + u'=' + value; }

bool TImpQuery::tieneWhere(const QString &consulta)
{
    const QString u = consulta.toUpper();
    return !u.startsWith(QStringLiteral("UPDATE ")) || u.contains(QStringLiteral("WHERE "));
}

QString TImpQuery::ExecSQL()
{
    d->cierro();
    lectura_ = Lectura::Completa;
    rowsAffected_ = -1;
    const QString texto = sql_.join(kSaltoLinea);
    if (!tieneWhere(texto)) {
        // Never run: whoever called tells the report.
        throw EErrorSistema(QStringLiteral("ImpQuery"), QStringLiteral("Falta el where en la consulta"), nullptr,
                            texto);
    }
    if (log)
        agrego_log_sql(sql_);
    QSqlDatabase base = base_de(Database);
    QSqlQuery q(base);
    if (!ejecuto(Database, base, q, texto))
        throw error_de_base(Database, con_estado_odbc(q, q.lastError()), texto, d->sondeos > 0);
    rowsAffected_ = q.numRowsAffected();
    if (validarUpdate_) {
        // Stamp the table the statement changed.
        QString t = texto;
        t.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
        const QStringList palabras = t.simplified().toUpper().split(u' ');
        const QString verbo = palabras.value(0);
        if (verbo == u"UPDATE")
            Seteo_Vigencia(palabras.value(1), QString());
        else if (verbo == u"DELETE" || verbo == u"INSERT")
            Seteo_Vigencia(palabras.value(2), QString());
    }
    return QString();
}

QString TImpQuery::StrQuoted(const QString &s, bool, bool) const { return dialecto::texto(motor, s); }

QString TImpQuery::contiene(const QString &columna, const QString &s) const
{
    return dialecto::contiene_en(motor, columna, s);
}

QString TImpQuery::FloatToStr(double valor) const
{
    if (valor == 0.0)
        valor = 0.0; // no "-0.000000"
    return QString::number(valor, 'f', 6);
}

QString TImpQuery::fecha_sql(const QDateTime &f) const { return dialecto::fecha(motor, f); }

QString TImpQuery::bool_sql(bool valor) const { return dialecto::booleano(motor, valor); }

QString TImpQuery::DoubleDef() const { return dialecto::tipo_real(motor); }

QDate TImpQuery::strYYYYMMDDtodate(const QString &s)
{
    bool okA = false, okM = false, okD = false;
    const int anio = s.left(4).toInt(&okA);
    const int mes = s.mid(4, 2).toInt(&okM);
    const int dia = s.mid(6, 2).toInt(&okD);
    if (!okA || !okM || !okD)
        return QDate();
    return QDate(anio, mes, dia);
}

QString comillas_sql(const QString &texto, bool quitarComillasDobles, bool recortar)
{
    QString t = texto;
    t.remove(u'`').remove(u'\'');
    if (quitarComillasDobles)
        t.replace(u'"', u' ');
    if (recortar && !t.trimmed().isEmpty())
        t = t.trimmed();
    return u'\'' + t + u'\'';
}

namespace {

// Probes whose failure is the usual answer log it quietly.
class Sondeo {
public:
    explicit Sondeo(int &n) : n_(n) { ++n_; }
    ~Sondeo() { --n_; }

private:
    int &n_;
};

const int kMaxReintentos = 1000;

const QString kErrorReserva = QStringLiteral("Error al reservar un código nuevo");

// The largest key a key column holds is taken: no key follows it (the next
// one would come out negative).
[[noreturn]] void sin_claves_libres(const QString &tabla)
{
    throw EErrorSistema(QStringLiteral("ImpQuery"), kErrorReserva, nullptr,
                        QStringLiteral("No quedan claves libres en %1 (la mayor es %2)")
                            .arg(tabla)
                            .arg(std::numeric_limits<int>::max()));
}

// The bare row that reserves a key; with a condition (see
// dialecto::clave_libre), inserted only when it holds.
QStringList sql_reserva(const QString &tabla, const QString &campo, int codigo, const QString &condicion = {})
{
    if (!condicion.isEmpty())
        return {QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campo + u')',
                QStringLiteral("SELECT ") + QString::number(codigo) + QStringLiteral(" WHERE ") + condicion};
    return {QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campo + QStringLiteral(") Values ("),
            QString::number(codigo) + u')'};
}

} // namespace

TImpQuery::Reserva TImpQuery::reservo_clave(const QString &tabla, const QString &campo, int codigo)
{
    sql_ = sql_reserva(tabla, campo, codigo, dialecto::clave_libre(motor, tabla, campo, codigo));
    try {
        ExecSQL();
        // No row: another transaction is claiming that key right now.
        return RowsAffected() == 0 ? Reserva::EnCurso : Reserva::Hecha;
    } catch (const EDatabaseError &e) {
        if (e.isUniqueViolation())
            return Reserva::Ocupada;
        // Inside a save's transaction the failure goes to the caller as it
        // is, and its transaction rolls back before anything is shown.
        if (Database && Database->inTransaction())
            throw;
        throw EErrorSistema(QStringLiteral("ImpQuery"), kErrorReserva, &e, sql_.join(kSaltoLinea));
    }
}

void TImpQuery::reservas_agotadas(const QString &tabla)
{
    throw EErrorSistema(QStringLiteral("ImpQuery"), kErrorReserva, nullptr,
                        QStringLiteral("%1 claves ocupadas seguidas en %2: ").arg(kMaxReintentos).arg(tabla) +
                            sql_.join(kSaltoLinea));
}

int TImpQuery::ProximoCodigo(const QString &tabla, int valorID, const QString &nombreClave)
{
    Close();
    errorMaximo_.reset();
    sql_.clear();
    sql_ << QStringLiteral("SELECT MAX(") + nombreClave + QStringLiteral(") AS MaxCodigo From ") + tabla;
    qint64 maximo = 0;
    try {
        Open();
        maximo = FieldByName(QStringLiteral("MaxCodigo")).AsLargeInt();
        Close();
    } catch (const EDatabaseError &e) {
        if (VerMensajeError)
            throw EErrorSistema(QStringLiteral("ImpQuery"), QStringLiteral("Error al obtener el MAX"), &e,
                                sql_.join(kSaltoLinea));
        errorMaximo_ = e;
        return 0;
    }

    if (valorID != 0) {
        // The caller's key is forced; errors reach the caller.
        sql_.clear();
        sql_ << QStringLiteral("delete from ") + tabla
             << QStringLiteral("where ") + nombreClave + QStringLiteral(" = ") + QString::number(valorID);
        ExecSQL();
        sql_ = sql_reserva(tabla, nombreClave, valorID);
        ExecSQL();
        return valorID;
    }

    // A wider column another program made may hold a key past the largest
    // one an integer takes: read as an integer it would wrap round.
    if (maximo >= std::numeric_limits<int>::max())
        sin_claves_libres(tabla);
    int candidato = int(maximo) + 1;
    if (alReservar)
        alReservar();
    // Only a taken key means "try the next one"; any other failure would
    // repeat for ever, so it ends the search.
    for (int intento = 0; intento < kMaxReintentos; ++intento, ++candidato) {
        if (reservo_clave(tabla, nombreClave, candidato) == Reserva::Hecha)
            return candidato;
        if (candidato == std::numeric_limits<int>::max())
            sin_claves_libres(tabla);
    }
    reservas_agotadas(tabla);
}

int TImpQuery::ProximoCodigoNombre(const QString &tabla, const QString &campo, int valorID)
{
    if (valorID != 0)
        return ProximoCodigo(tabla, valorID, campo);
    // Each pass reads the maximum anew.
    int candidato = 0;
    for (int pasada = 0; pasada < kMaxReintentos; ++pasada) {
        qint64 maximo = 0;
        const QString sqlMaximo =
            QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS MaxCodigo From ") + tabla;
        try {
            Close();
            sql_ = QStringList{sqlMaximo};
            Open();
            maximo = FieldByName(QStringLiteral("MaxCodigo")).AsLargeInt();
            Close();
        } catch (const std::exception &e) {
            throw EErrorSistema(QStringLiteral("ImpQuery"), kErrorReserva, &e, sqlMaximo);
        }
        if (maximo >= std::numeric_limits<int>::max() || candidato == std::numeric_limits<int>::max())
            sin_claves_libres(tabla);
        // A key another transaction is claiming is not in the maximum yet.
        candidato = std::max(int(maximo) + 1, candidato + 1);
        const Reserva r = reservo_clave(tabla, campo, candidato);
        if (r == Reserva::Hecha)
            return candidato;
        if (r == Reserva::Ocupada)
            candidato = 0;
    }
    reservas_agotadas(tabla);
}

bool TImpQuery::verificar_campo(const QString &campo, const QString &tabla, TFieldType tipoDato, int largo,
                                const QString &)
{
    // The column's type as a declared column of that kind has it.
    Columna columna;
    switch (tipoDato) {
    case ftString:
        columna = texto(campo, largo);
        break;
    case ftInteger:
        columna = entero(campo);
        break;
    case ftFloat:
        columna = real(campo);
        break;
    case ftDateTime:
        columna = fecha(campo);
        break;
    default:
        return false;
    }
    const QString tipo = tipo_en_motor(columna, motor);
    Close();
    sql_.clear();
    sql_ << QStringLiteral("alter table ") + tabla + QStringLiteral(" add ") + campo + u' ' + tipo;
    Sondeo sondeo(d->sondeos);
    try {
        ExecSQL();
        return true;
    } catch (const EDatabaseError &) {
        return false; // usually: the column is there already
    }
}

bool TImpQuery::verificar_campo_existencia(const QString &campo, const QString &tabla, TFieldType tipoDato, int largo,
                                           const QString &condicionWhere)
{
    Close();
    sql_.clear();
    sql_ << QStringLiteral("select ") + campo + QStringLiteral(" from ") + tabla;
    try {
        Sondeo sondeo(d->sondeos);
        Open();
        Close();
        return true;
    } catch (const EDatabaseError &) {
        return verificar_campo(campo, tabla, tipoDato, largo, condicionWhere);
    }
}

bool TImpQuery::set_value_for_all(const QString &campo, const QString &tabla, const QString &value, TFieldType tipoDato)
{
    QString v;
    if (tipoDato == ftString)
        v = StrQuoted(value);
    else if (tipoDato == ftInteger || tipoDato == ftFloat)
        v = value;
    if (v.isEmpty())
        return false;
    Close();
    sql_.clear();
    sql_ << QStringLiteral("update ") + tabla + QStringLiteral(" set ") + campo + QStringLiteral(" = ") + v
         << QStringLiteral("where 1=1");
    try {
        ExecSQL();
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

namespace {

QString sello_ahora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

// Change-stamp statements run beside the caller's statement and their
// errors are ignored.
bool ejecuto_aparte(DBConn *db, const QString &sql, QVariant *primerValor = nullptr, bool *hayFila = nullptr)
{
    try {
        QSqlDatabase base = base_de(db);
        QSqlQuery q(base);
        solo_avance(q, db);
        if (!ejecuto(db, base, q, sql)) {
            qCDebug(lcData).noquote() << "change stamp statement failed:" << q.lastError().text() << sql;
            return false;
        }
        const bool fila = q.isSelect() && q.next();
        if (hayFila)
            *hayFila = fila;
        if (primerValor && fila)
            *primerValor = q.value(0);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

} // namespace

bool TImpQuery::Datos_Vigentes(const QString &nombreTabla)
{
    if (!validarUpdate_)
        return true;
    if (nombreTabla.isEmpty())
        return false;
    // Statements name tables in any case; the stamps keep them upper-cased.
    const QString tabla = nombreTabla.toUpper();
    QString vigencia;
    QVariant valor;
    bool hayFila = false;
    if (!ejecuto_aparte(Database,
                        QStringLiteral("select vigencia from TABLESUPDATE") + kSaltoLinea +
                            QStringLiteral("where tabla=") + StrQuoted(tabla),
                        &valor, &hayFila)) {
        for (const QString &s : ddl(tablas::TABLESUPDATE, motor))
            ejecuto_aparte(Database, s);
        vigencia = sello_ahora();
    } else if (!hayFila) {
        vigencia = sello_ahora();
        Seteo_Vigencia(tabla, vigencia);
    } else {
        vigencia = valor.toString();
    }
    if (vigencia <= LastUpdate)
        return true;
    LastUpdate = vigencia;
    return false;
}

void TImpQuery::Seteo_Vigencia(const QString &nombreTabla, const QString &vigencia)
{
    const QString tabla = nombreTabla.toUpper();
    if (!validarUpdate_ || tabla == u"TABLESUPDATE")
        return;
    const QString sello = vigencia.isEmpty() ? sello_ahora() : vigencia;
    ejecuto_aparte(Database, QStringLiteral("insert into TABLESUPDATE (tabla) values (") + StrQuoted(tabla) + u')');
    ejecuto_aparte(Database, QStringLiteral("update TABLESUPDATE set vigencia=") + StrQuoted(sello) + kSaltoLinea +
                                 QStringLiteral("where tabla=") + StrQuoted(tabla));
}
