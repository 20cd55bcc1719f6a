// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/servidorpostgresql.h"

#include "common/error.h"
#include "data/dialecto.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Every server has one of these to connect to before the office's databases
// exist.
const char *const kBasesDeMantenimiento[] = {"postgres", "template1"};

} // namespace

class ConexionMantenimiento {
public:
    ConexionMantenimiento(const ServidorPostgresql &s, QString nombre = QStringLiteral("orv_servidor_mantenimiento"))
        : nombre_(std::move(nombre))
    {
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre_);
            db.setHostName(s.servidor);
            db.setPort(s.puerto);
            db.setUserName(s.usuario);
            if (!s.clave.isEmpty())
                db.setPassword(s.clave);
            db.setConnectOptions(dialecto::opciones_conexion_postgresql());
            for (const char *base : kBasesDeMantenimiento) {
                db.setDatabaseName(QLatin1String(base));
                if (db.open())
                    return;
                error = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(nombre_);
        throw EOrvError(QStringLiteral("No se pudo conectar al servidor PostgreSQL %1:%2 con el rol %3: %4")
                            .arg(s.servidor)
                            .arg(s.puerto)
                            .arg(s.usuario, error.trimmed()));
    }
    ~ConexionMantenimiento()
    {
        QSqlDatabase::database(nombre_, false).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    ConexionMantenimiento(const ConexionMantenimiento &) = delete;
    ConexionMantenimiento &operator=(const ConexionMantenimiento &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(nombre_, false); }

private:
    const QString nombre_;
};

namespace {

// The set-up's advisory lock, one number for every office database of the
// server ("ORVELINA" in ASCII).
constexpr qint64 kCerrojoPreparacion = 0x4F5256454C494E41;

} // namespace

bool nombre_de_base_valido(const QString &nombre)
{
    static const QRegularExpression valido(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return valido.match(nombre).hasMatch();
}

bool creo_base_postgresql(const ServidorPostgresql &s, const QString &base)
{
    if (!nombre_de_base_valido(base))
        throw EOrvError(QStringLiteral("Nombre de base de datos no válido: ") + base);
    ConexionMantenimiento conexion(s);
    QSqlQuery q(conexion.db());
    q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
    q.addBindValue(base);
    if (!q.exec())
        throw EOrvError(QStringLiteral("No se pudo consultar las bases del servidor: ") + q.lastError().text());
    if (q.next())
        return false;
    // template0: the encoding may differ from the server's default one.
    // CREATE DATABASE takes no parameters; the name was checked above.
    if (!q.exec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(base))) {
        // Another set-up may have made it a moment ago.
        QSqlQuery otra(conexion.db());
        otra.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        otra.addBindValue(base);
        if (otra.exec() && otra.next())
            return false;
        throw EOrvError(QStringLiteral("No se pudo crear la base de datos %1 en el servidor: %2\n"
                                       "Un administrador del servidor puede crearla con «createdb -O %3 %1».")
                            .arg(base, q.lastError().text().trimmed(), s.usuario));
    }
    return true;
}

CerrojoPreparacion::CerrojoPreparacion(const ServidorPostgresql &s, const std::function<void()> &enEspera)
    : conexion_(std::make_unique<ConexionMantenimiento>(s, QStringLiteral("orv_servidor_cerrojo")))
{
    QSqlQuery q(conexion_->db());
    q.prepare(QStringLiteral("select pg_try_advisory_lock(?)"));
    q.addBindValue(kCerrojoPreparacion);
    if (!q.exec() || !q.next())
        throw EOrvError(QStringLiteral("No se pudo reservar el servidor para la preparación: ") +
                        q.lastError().text().trimmed());
    if (q.value(0).toBool())
        return;
    if (enEspera)
        enEspera();
    // Held until the other set-up ends (its connection closes).
    q.prepare(QStringLiteral("select pg_advisory_lock(?)"));
    q.addBindValue(kCerrojoPreparacion);
    if (!q.exec())
        throw EOrvError(QStringLiteral("No se pudo reservar el servidor para la preparación: ") +
                        q.lastError().text().trimmed());
}

CerrojoPreparacion::~CerrojoPreparacion() = default;
