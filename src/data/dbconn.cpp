// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/dbconn.h"

#include "common/bibliotecas.h"
#include "common/error.h"
#include "common/transaccionesabiertas.h"
#include "data/datalog.h"
#include "data/errorbase.h"
#include "data/odbcini.h"
#include "data/timpquery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cctype>

// Failed statements and probes are logged below warnings, so the terminal
// stays quiet unless QT_LOGGING_RULES asks ("orv.data.info=true" for failed
// statements, "orv.data.debug=true" for expected probe failures too); the
// failures that matter reach the clerk through their exceptions.
Q_LOGGING_CATEGORY(lcData, "orv.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSql, "orv.data.sql", QtWarningMsg)

TDBParameters DBParameters;
bool datos_remolque_ampliados = false;

namespace {

const QString kUsuarioPorDefecto = QStringLiteral("sysdba");
const QString kPasswordPorDefecto = QStringLiteral("plowridge");

// Several DBConn objects may hold the same alias (a second connection to the
// same database), so every QtSql connection name gets a number of its own.
QString nombre_unico(const QString &base)
{
    static std::atomic<int> contador{0};
    return base + u'#' + QString::number(++contador);
}

bool ejecuto(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    qCInfo(lcData).noquote() << "statement failed:" << q.lastError().driverText() << q.lastError().databaseText()
                             << "SQL:" << sql;
    return false;
}

// SQLite file shared by several processes: WAL journal and a busy wait. A
// file or folder this workstation may only read (a reference database on a
// read-only share) keeps the journal it was made with: it is read, and a
// change is refused when tried. One left in WAL there cannot even be read,
// and does not open.
bool abro_sqlite(QSqlDatabase &db, const QString &archivo, QString *error)
{
    db.setDatabaseName(archivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(dialecto::kEsperaCerrojoMs));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        (dialecto::solo_lectura(Motor::Sqlite, q.lastError()) &&
         q.exec(QStringLiteral("select count(*) from sqlite_master"))))
        return true;
    *error = q.lastError().text();
    qCInfo(lcData).noquote() << "statement failed:" << q.lastError().driverText() << q.lastError().databaseText()
                             << "SQL:" << q.lastQuery();
    return false;
}

} // namespace

bool hay_transaccion_abierta() { return orv::transacciones_abiertas_en_proceso() > 0; }

const void *puntero_de_manejador(const QVariant &manejador, const char *tipo, const char *otroNombre)
{
    if (!manejador.isValid() || (qstrcmp(manejador.typeName(), tipo) != 0 &&
                                 qstrcmp(manejador.typeName(), otroNombre) != 0))
        return nullptr;
    return *static_cast<const void *const *>(manejador.constData());
}

void DBConn::tomo_flujo(const void *lector) const
{
    flujo_ = lector;
    flujoCortado_ = false;
}

void DBConn::suelto_flujo(const void *lector) const
{
    if (flujo_ != lector)
        return;
    flujo_ = nullptr;
    flujoCortado_ = false;
}

void DBConn::exijo_sin_flujo() const
{
    if (flujo_)
        throw EDatabaseError(QStringLiteral("La conexión %1 está leyendo un resultado: ninguna otra sentencia puede "
                                            "correr en ella hasta que termine")
                                 .arg(Alias));
}

DBConn::DBConn() = default;

DBConn::~DBConn()
{
    DeConnect();
    if (!connectionName_.isEmpty())
        QSqlDatabase::removeDatabase(connectionName_);
}

void DBConn::preparo_aperturas_simultaneas() { QSqlDatabase::drivers(); }

bool DBConn::Connect(TDBParameters &parameters, const QString &dbName)
{
    DeConnect();
    if (!connectionName_.isEmpty()) {
        QSqlDatabase::removeDatabase(connectionName_);
        connectionName_.clear();
    }
    lastError_.clear();
    archivoNoEncontrado_.clear();

    tipo = parameters.Tipo;
    UniDirectional = parameters.UniDirectional;
    TipoMotor = motor_de_dsn(parameters.Alias);
    if (tipo == BDParadox)
        TipoMotor = QStringLiteral("PARADOX");
    motor = motor_de_nombre(TipoMotor);
    Alias = parameters.Alias;
    Usuario = parameters.Username.isEmpty() ? kUsuarioPorDefecto : parameters.Username;
    Password = parameters.Password.isEmpty() ? kPasswordPorDefecto : parameters.Password;

    if (tipo != BDAdo && tipo != BDSqlConn && tipo != BDFireDac) {
        // Paradox, BDE and "undefined" open nothing; the web data layer
        // is not carried by this class.
        lastError_ = QStringLiteral("Capa de acceso sin conexión: %1").arg(int(tipo));
        return false;
    }

    const QString base = dbName.isEmpty() ? u'_' + parameters.Alias : dbName;
    // ADO and FireDAC open the file of Path instead of the data source; on
    // this platform that file is an SQLite database.
    const bool porArchivo = !parameters.Path.isEmpty() && tipo != BDSqlConn;
    if (porArchivo) {
        if (!existe_archivo(parameters.Path))
            return false;
        connectionName_ = nombre_unico(base);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        if (!abro_sqlite(db, parameters.Path, &lastError_)) {
            db.close();
            return false;
        }
        TipoMotor = QStringLiteral("SQLITE");
        motor = Motor::Sqlite;
        return true;
    }

    const auto fuente = fuente_odbc(parameters.Alias);
    connectionName_ = nombre_unico(base);
    bool ok = false;
    if (fuente && motor == Motor::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        const QString archivo = fuente->valor({"Database"});
        // SQLite would make an empty database of a missing file: on a share
        // that is not mounted the clerk would work in a fresh, empty one.
        if (archivo.isEmpty())
            lastError_ = QStringLiteral("El origen de datos %1 no indica su archivo").arg(parameters.Alias);
        else if (existe_archivo(archivo))
            ok = abro_sqlite(db, archivo, &lastError_);
    } else if (fuente && motor == Motor::Postgresql) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
        db.setHostName(fuente->valor({"Servername", "Server", "Host"}));
        const QString puerto = fuente->valor({"Port"});
        if (!puerto.isEmpty())
            db.setPort(puerto.toInt());
        db.setDatabaseName(fuente->valor({"Database"}));
        const QString usuario = fuente->valor({"Username", "UserName", "UID", "User"});
        const QString password = fuente->valor({"Password", "PWD"});
        db.setUserName(usuario.isEmpty() ? Usuario : usuario);
        db.setPassword(password.isEmpty() ? Password : password);
        db.setConnectOptions(dialecto::opciones_conexion_postgresql());
        ok = db.open();
        if (!ok)
            lastError_ = db.lastError().text();
        // Literals double their quotes only, so a backslash must stay a plain character.
        if (ok)
            ok = ejecuto(db, QStringLiteral("SET standard_conforming_strings = on"), &lastError_);
        // Bounded as SQLite's busy time-out; the data source's own settings
        // below may say otherwise.
        if (ok)
            ok = ejecuto(db, dialecto::limite_espera_cerrojos(Motor::Postgresql), &lastError_);
        const QString ajustes = fuente->valor({"ConnSettings"});
        if (ok && !ajustes.isEmpty())
            ok = ejecuto(db, ajustes, &lastError_);
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        db.setDatabaseName(parameters.Alias);
        db.setUserName(Usuario);
        db.setPassword(Password);
        ok = db.open();
        if (!ok)
            lastError_ = db.lastError().text();
    }
    if (!ok) {
        qCInfo(lcData).noquote() << "could not connect to" << parameters.Alias << ":" << lastError_;
        QSqlDatabase::database(connectionName_, false).close();
    }
    return ok;
}

void DBConn::paso_a_hilo(QThread *hilo)
{
    if (connectionName_.isEmpty())
        return;
    if (QSqlDriver *driver = QSqlDatabase::database(connectionName_, false).driver())
        driver->moveToThread(hilo);
}

bool DBConn::IsConnected() const
{
    return !connectionName_.isEmpty() && QSqlDatabase::database(connectionName_, false).isOpen();
}

bool DBConn::existe_archivo(const QString &archivo)
{
    if (QFileInfo::exists(archivo))
        return true;
    archivoNoEncontrado_ = archivo;
    lastError_ = QStringLiteral("No se encuentra ") + archivo;
    return false;
}

int DBConn::version_servidor() const
{
    if (motor != Motor::Postgresql || !IsConnected())
        return 0;
    if (versionServidor_ < 0) {
        const QSqlDatabase base = QSqlDatabase::database(connectionName_, false);
        // The PostgreSQL driver's connection is libpq's, which learnt the
        // number when it connected; through ODBC the server is asked.
        if (const void *conexion = puntero_de_manejador(base.driver() ? base.driver()->handle() : QVariant(),
                                                        "PGconn*", "pg_conn*")) {
            using Version = int (*)(const void *);
            static const Version delCliente = funcion_de_biblioteca<Version>("libpq.so.5", "PQserverVersion");
            if (delCliente)
                versionServidor_ = delCliente(conexion);
        }
        if (versionServidor_ <= 0) {
            exijo_sin_flujo();
            QSqlQuery q(base);
            versionServidor_ = q.exec(QStringLiteral("show server_version_num")) && q.next() ? q.value(0).toInt() : 0;
        }
    }
    return versionServidor_;
}

void DBConn::DeConnect()
{
    versionServidor_ = -1;
    if (flujo_)
        flujoCortado_ = true;
    tablas_.reset();
    columnas_.reset();
    indices_.reset();
    if (connectionName_.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (profundidad_ > 0) {
        db.rollback();
        profundidad_ = 0;
        condenada_ = false;
        orv::cierro_transaccion_en_proceso();
    }
    db.close();
}

QStringList DBConn::GetTableNames() const
{
    if (!IsConnected())
        return {};
    exijo_sin_flujo();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (motor != Motor::Postgresql && motor != Motor::Sqlite)
        return db.tables(QSql::Tables);
    // Read here rather than through the driver's list, which answers a read
    // that failed with no tables: a database taken for one without its
    // tables. On PostgreSQL only the tables of the schema in use, not every
    // schema's, from the catalogue itself, which answers in a fraction of the
    // time the information schema's view takes (the start-up asks many
    // times).
    const QString sql = motor == Motor::Postgresql
                            ? QStringLiteral("select tablename from pg_catalog.pg_tables "
                                             "where schemaname = current_schema() order by tablename")
                            : QStringLiteral("select name from sqlite_master where type = 'table' order by name");
    for (int intento = 1;; ++intento) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QStringList nombres;
        if (q.exec(sql)) {
            while (q.next())
                nombres << q.value(0).toString();
            if (!q.lastError().isValid())
                return nombres;
        }
        // SQLite refuses a read whose schema another connection changed
        // under it (another workstation making its tables at the same
        // moment); read again, it answers.
        const QSqlError error = q.lastError();
        if (motor != Motor::Sqlite || error.nativeErrorCode() != QLatin1String("17") || intento == 5)
            throw error_de_base(this, error, sql);
    }
}

bool DBConn::conoce_tabla(const QString &tabla) const
{
    if (!tablas_)
        return tiene_tabla(tabla);
    return IsConnected() && tablas_->contains(tabla.toLower());
}

bool DBConn::tiene_tabla(const QString &tabla) const
{
    if (!IsConnected())
        return false;
    const QString nombre = tabla.toLower();
    if (tablas_ && tablas_->contains(nombre))
        return true;
    // Not in the kept list (or none kept yet): the engine is asked again,
    // since another connection may have made it since.
    QSet<QString> nombres;
    ++lecturasTablas_;
    qCDebug(lcData).noquote() << "table list read from" << connectionName_ << "for" << tabla;
    for (const QString &t : GetTableNames())
        nombres.insert(t.toLower());
    tablas_ = std::move(nombres);
    return tablas_->contains(nombre);
}

std::optional<QSqlQuery> DBConn::ejecuto_catalogo(const QString &sql, bool conTablas) const
{
    exijo_sin_flujo();
    ++lecturasCatalogo_;
    if (conTablas)
        ++lecturasTablas_;
    qCDebug(lcData).noquote() << "catalogue read from" << connectionName_;
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.setForwardOnly(true);
    if (q.exec(sql))
        return q;
    qCDebug(lcData).noquote() << "column catalogue not read:" << q.lastError().text();
    return std::nullopt;
}

void DBConn::guardo_catalogo(Catalogo &&leido, bool conTablas) const
{
    columnas_ = std::move(leido.columnas);
    indices_ = std::move(leido.indices);
    unicos_ = std::move(leido.unicos);
    if (conTablas)
        tablas_ = std::move(leido.tablas);
}

bool DBConn::leo_catalogo_sqlite() const
{
    // What the driver's table list (tables of the main and temporary
    // schemas) and record (the columns of a table or view) give, for every
    // relation of the file: a fresh connection has no temporary tables.
    // A view the engine cannot expand fails the whole statement, and then
    // nothing is kept.
    static const QString sql = QStringLiteral("select m.type, m.name, p.name, "
                                              "m.type = 'index' and m.sql like 'create unique %' from sqlite_master m "
                                              "left join pragma_table_info(m.name) p on m.type <> 'index' "
                                              "where m.type in ('table', 'view', 'index') order by m.name, p.cid");
    std::optional<QSqlQuery> q = ejecuto_catalogo(sql, true);
    if (!q)
        return false;
    Catalogo leido;
    while (q->next()) {
        const QString tipo = q->value(0).toString();
        QString relacion = q->value(1).toString().toLower();
        if (tipo == u"index") {
            if (q->value(3).toBool())
                leido.unicos.insert(relacion);
            leido.indices.insert(std::move(relacion));
            continue;
        }
        if (tipo == u"table")
            leido.tablas.insert(relacion);
        if (!q->isNull(2))
            leido.columnas[relacion].columnas.append({q->value(2).toString(), 0, -1});
    }
    // A read the engine broke off part way is no catalogue: a table it did
    // not reach would be taken for missing, a column for one to add.
    if (q->lastError().isValid())
        return false;
    guardo_catalogo(std::move(leido), true);
    return true;
}

bool DBConn::leo_catalogo(bool conTablas) const
{
    if (!IsConnected())
        return false;
    // SQLite answers a table's columns in-process, without a round trip:
    // reading them all costs about what the start-up's questions cost, so
    // they are read together only ahead, on the thread that opened the
    // connection.
    if (motor == Motor::Sqlite && conTablas)
        return leo_catalogo_sqlite();
    if (motor != Motor::Postgresql)
        return false;
    // Every relation of the schema in use (as the table list reads it) with
    // its columns in order; an index, and a table without columns, comes as
    // one row with no column.
    static const QString sql =
        QStringLiteral("select c.relkind, c.relname, a.attname, a.atttypid, a.atttypmod, "
                       "pg_catalog.pg_has_role(c.relowner, 'USAGE'), "
                       "(select x.indisunique from pg_catalog.pg_index x where x.indexrelid = c.oid) "
                       "from pg_catalog.pg_class c "
                       "left join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum > 0 "
                       "and not a.attisdropped and c.relkind not in ('i', 'I') "
                       "where c.relnamespace = (select n.oid from pg_catalog.pg_namespace n "
                       "where n.nspname = current_schema()) "
                       "and c.relkind in ('r', 'p', 'v', 'm', 'f', 'i', 'I') "
                       "order by c.relname, a.attnum");
    std::optional<QSqlQuery> q = ejecuto_catalogo(sql, conTablas);
    if (!q)
        return false;
    Catalogo leido;
    QString relacion;
    QString tablaLeida;
    ColumnasDeTabla *deLaTabla = nullptr;
    bool primera = true;
    while (q->next()) {
        const QString tipo = q->value(0).toString();
        // A relation's rows come together.
        if (QString r = q->value(1).toString(); primera || r != relacion) {
            primera = false;
            relacion = std::move(r);
            tablaLeida = relacion.toLower();
            deLaTabla = nullptr;
            if (tipo == u"i" || tipo == u"I") {
                leido.indices.insert(tablaLeida);
                if (q->value(6).toBool())
                    leido.unicos.insert(tablaLeida);
            }
            else if (tipo == u"r" || tipo == u"p")
                leido.tablas.insert(tablaLeida);
        }
        if (q->isNull(2))
            continue;
        if (!deLaTabla) {
            deLaTabla = &leido.columnas[tablaLeida];
            deLaTabla->propia = q->value(5).toBool();
        }
        deLaTabla->columnas.append({q->value(2).toString(), q->value(3).toUInt(), q->value(4).toInt()});
    }
    // Rows come one at a time: a read broken off part way keeps nothing.
    if (q->lastError().isValid())
        return false;
    guardo_catalogo(std::move(leido), conTablas);
    return true;
}

void DBConn::adelanto_catalogo() const { leo_catalogo(true); }

std::optional<QList<ColumnaDeclarada>> DBConn::declaradas_retenidas(const QString &tabla) const
{
    // The types are the server catalogue's numbers; SQLite's kept read
    // holds the names alone.
    if (retencion_ == 0 || motor != Motor::Postgresql || !IsConnected())
        return std::nullopt;
    if (!columnas_ && !leo_catalogo(false))
        return std::nullopt;
    const auto i = columnas_->constFind(tabla.toLower());
    if (i == columnas_->cend() || !i->propia)
        return std::nullopt;
    return i->columnas;
}

std::optional<QStringList> DBConn::columnas_retenidas(const QString &tabla) const
{
    if (retencion_ == 0 || !IsConnected())
        return std::nullopt;
    if (!columnas_ && !leo_catalogo(false))
        return std::nullopt;
    const auto i = columnas_->constFind(tabla.toLower());
    if (i == columnas_->cend())
        return std::nullopt;
    QStringList nombres;
    nombres.reserve(i->columnas.size());
    for (const ColumnaDeclarada &c : i->columnas)
        nombres << c.nombre.toLower();
    return nombres;
}

std::optional<QSet<QString>> DBConn::indices_retenidos() const
{
    if (retencion_ == 0 || !IsConnected())
        return std::nullopt;
    if (!indices_ && !leo_catalogo(false))
        return std::nullopt;
    return indices_;
}

std::optional<QSet<QString>> DBConn::unicos_retenidos() const
{
    if (!indices_retenidos())
        return std::nullopt;
    return unicos_;
}

ColumnasRetenidas::ColumnasRetenidas(std::initializer_list<const DBConn *> conexiones)
{
    for (const DBConn *c : conexiones)
        if (c && !conexiones_.contains(c)) {
            ++c->retencion_;
            conexiones_ << c;
        }
}

ColumnasRetenidas::~ColumnasRetenidas()
{
    for (const DBConn *c : std::as_const(conexiones_))
        if (--c->retencion_ == 0) {
            c->columnas_.reset();
            c->indices_.reset();
        }
}

void DBConn::sigo_ddl(const QString &sentencia) const
{
    // "create|drop|alter [unique] table|index [if [not] exists] name ...",
    // and, looked at from after "table", whether an alter adds or changes a
    // column ("<table> add|alter").
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(?<verbo>create|drop|alter)\\s+(?<unico>unique\\s+)?(?<objeto>table|index)\\b"
                       "(?=(?<columna>\\s+\\S+\\s+(?:add|alter)\\b)?)"
                       "(?:\\s+(?:if\\s+(?:not\\s+)?exists\\s+)?\"?(?<nombre>[A-Za-z_][\\w$]*)\"?(?<resto>.*))?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(sentencia);
    const auto es = [&m](const char16_t *grupo, QLatin1String palabra) {
        return m.capturedView(grupo).compare(palabra, Qt::CaseInsensitive) == 0;
    };
    const bool creo = es(u"verbo", QLatin1String("create"));
    const bool borro = es(u"verbo", QLatin1String("drop"));
    const bool unico = m.capturedLength(u"unico") > 0;
    const bool tabla = es(u"objeto", QLatin1String("table")) && !unico;
    // "create [unique] index" or "drop index"
    const bool indice = es(u"objeto", QLatin1String("index")) && (creo || (borro && !unico));
    const QString nombre = m.captured(u"nombre").toLower();
    const QStringView resto = m.capturedView(u"resto");
    const auto blanco = [](QChar c) { return c.unicode() < 128 && std::isspace(c.unicode()); };
    const QStringView tras = [&] {
        qsizetype i = 0;
        while (i < resto.size() && blanco(resto.at(i)))
            ++i;
        return resto.mid(i);
    }();

    // The kept columns: a table made, changed or dropped is read again by
    // itself; indexes leave the columns as they were.
    if (columnas_) {
        if (tabla && !nombre.isEmpty())
            columnas_->remove(nombre);
        else if (!indice)
            columnas_.reset();
    }
    // The kept indexes: an index made or dropped by name is noted ("create
    // index on ..." names none); a table made keeps them (an index it makes
    // is looked for when missing); any other change may drop indexes, so
    // they are read again.
    if (indices_) {
        if (indice && !nombre.isEmpty() && nombre != QLatin1String("on") &&
            (resto.isEmpty() || blanco(resto.front()))) {
            if (creo)
                indices_->insert(nombre);
            else
                indices_->remove(nombre);
        } else if (!(tabla && creo)) {
            indices_.reset();
        }
    }
    // The table list: a plain create or drop of a table is noted; indexes,
    // and columns added or changed, leave the list as it was.
    if (!tablas_)
        return;
    if (tabla && (creo || borro) && !nombre.isEmpty() && (tras.isEmpty() || tras.front() == u'(')) {
        if (creo)
            tablas_->insert(nombre);
        else
            tablas_->remove(nombre);
    } else if (!indice && !(tabla && es(u"verbo", QLatin1String("alter")) && m.capturedLength(u"columna") > 0)) {
        tablas_.reset();
    }
}

bool DBConn::BeginTransaction()
{
    QSqlError error;
    return comienzo_transaccion(error);
}

bool DBConn::comienzo_transaccion(QSqlError &error)
{
    if (!IsConnected() || profundidad_ > 0)
        return false;
    exijo_sin_flujo();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    bool ok = false;
    const QString inicio = dialecto::inicio_transaccion(motor);
    if (!inicio.isEmpty()) {
        QSqlQuery q(db);
        if (!(ok = q.exec(inicio)))
            error = q.lastError();
    } else if (!(ok = db.transaction())) {
        error = db.lastError();
    }
    if (!ok) {
        qCWarning(lcData).noquote() << "begin transaction failed:" << error.text();
        return false;
    }
    profundidad_ = 1;
    condenada_ = false;
    orv::abro_transaccion_en_proceso();
    return true;
}

bool DBConn::EndTransaction()
{
    if (profundidad_ == 0)
        return false;
    exijo_sin_flujo();
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    const bool ok = db.commit();
    if (!ok) {
        qCWarning(lcData).noquote() << "commit failed:" << db.lastError().text();
        db.rollback();
        tablas_.reset();
        columnas_.reset();
        indices_.reset();
    }
    profundidad_ = 0;
    condenada_ = false;
    orv::cierro_transaccion_en_proceso();
    return ok;
}

bool DBConn::RollbackTransaction()
{
    if (profundidad_ == 0)
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // A rollback cannot refuse: a stream it ends raises at its next row.
    if (flujo_)
        flujoCortado_ = true;
    profundidad_ = 0;
    condenada_ = false;
    orv::cierro_transaccion_en_proceso();
    tablas_.reset();
    columnas_.reset();
    indices_.reset();
    if (!db.rollback()) {
        qCWarning(lcData).noquote() << "rollback failed:" << db.lastError().text();
        return false;
    }
    return true;
}

void DBConn::entro_transaccion()
{
    if (profundidad_ > 0) {
        ++profundidad_;
        return;
    }
    QSqlError error;
    if (comienzo_transaccion(error))
        return;
    // A cause the clerk can act on (another workstation holding the
    // database, a connection the server ended, one that only reads) is told as
    // such.
    if (!IsConnected())
        throw conexion_perdida(this);
    if (error.isValid()) {
        EDatabaseError e = error_de_base(this, error, dialecto::inicio_transaccion(motor));
        if (e.kind() != EDatabaseError::Other)
            throw e;
    }
    throw EOrvError(QStringLiteral("No se pudo iniciar una transaccion en la base de datos ") + Alias);
}

void DBConn::confirmo_nivel()
{
    if (profundidad_ > 1) {
        --profundidad_;
        return;
    }
    // A level inside failed and its caller went on: what it wrote is part of
    // this transaction, which must not be committed half done.
    if (condenada_) {
        RollbackTransaction();
        throw EOrvError(QStringLiteral("No se grabaron los cambios: una parte de la operacion fallo"));
    }
    // A commit the engine refused has rolled back: the old rows stand, and
    // the caller must not report the document as saved.
    if (!EndTransaction())
        throw EOrvError(QStringLiteral("No se pudieron grabar los cambios en la base de datos"));
}

void DBConn::abandono_nivel() noexcept
{
    if (profundidad_ > 1) {
        --profundidad_;
        condenada_ = true;
        return;
    }
    RollbackTransaction();
}

QStringList &log_sql()
{
    static QStringList lineas;
    return lineas;
}

void agrego_log_sql(const QStringList &lineas)
{
    QStringList &log = log_sql();
    while (log.size() > 500)
        log.removeFirst();
    log << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy - hh:mm:ss"));
    log << lineas.join(QStringLiteral("\r\n"));
}
