// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/dialecto.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>

namespace {

struct NombreMotor {
    Motor motor;
    const char16_t *nombre;
};
constexpr NombreMotor kNombres[] = {
    {Motor::Access, u"ACCESS"}, {Motor::Interbase, u"INTERBASE"},   {Motor::SqlServer, u"SQLSERVER"},
    {Motor::Sybase, u"SYBASE"}, {Motor::MySql, u"MYSQL"},           {Motor::Oracle, u"ORACLE"},
    {Motor::Dbf, u"DBF"},       {Motor::Paradox, u"PARADOX"},       {Motor::Defecto, u"DEFAULT"},
    {Motor::Sqlite, u"SQLITE"}, {Motor::Postgresql, u"POSTGRESQL"},
};

// The first character of a format that is not a field letter.
QChar separador(const QString &formato, QChar porDefecto)
{
    for (const QChar c : formato)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    return porDefecto;
}

// A date pattern with '/' and ':' standing for the locale's separators.
QString con_separadores(const QDateTime &f, QString patron)
{
    const SeparadoresFecha sep = separadores_locales();
    QString texto = QLocale::c().toString(f, patron);
    texto.replace(u'/', sep.fecha).replace(u':', sep.hora);
    return u'\'' + texto + u'\'';
}

// A day's first moment is the day alone. Where the workstation's clock skips
// that midnight (a zone whose daylight saving starts at 00:00, as Chile's),
// the day starts at 01:00, and written with that hour it would no longer
// compare as the day other workstations store.
bool tiene_hora(const QDateTime &f) { return f.time() != QTime(0, 0) && f != f.date().startOfDay(); }

// The moment to write: a day alone as its midnight outside any zone.
QDateTime a_escribir(const QDateTime &f) { return tiene_hora(f) ? f : QDateTime(f.date(), QTime(0, 0), Qt::UTC); }

} // namespace

Motor motor_de_nombre(const QString &nombre)
{
    for (const NombreMotor &n : kNombres)
        if (nombre == QStringView(n.nombre))
            return n.motor;
    return Motor::Desconocido;
}

QString nombre_de_motor(Motor motor)
{
    for (const NombreMotor &n : kNombres)
        if (n.motor == motor)
            return QString::fromUtf16(n.nombre);
    return QString();
}

SeparadoresFecha separadores_de(const QLocale &locale)
{
    return {separador(locale.dateFormat(QLocale::ShortFormat), u'/'),
            separador(locale.timeFormat(QLocale::ShortFormat), u':')};
}

SeparadoresFecha separadores_locales() { return separadores_de(QLocale::system()); }

namespace dialecto {

QString fecha(Motor motor, const QDateTime &momento)
{
    const QDateTime f = a_escribir(momento);
    switch (motor) {
    case Motor::Sqlite:
    case Motor::Postgresql:
        return u'\'' + QLocale::c().toString(f, tiene_hora(f) ? u"yyyy-MM-dd HH:mm:ss" : u"yyyy-MM-dd") + u'\'';
    case Motor::Access: {
        // The serial day number counted from 30 December 1899, the time of
        // day as its fraction: the clock reading, as the other engines write
        // it. Measured between two local moments it would also take in the
        // zone's offset in 1899 and summer time.
        const double dias =
            double(QDate(1899, 12, 30).daysTo(f.date())) + double(f.time().msecsSinceStartOfDay()) / 86400000.0;
        return QString::number(dias, 'f', 10);
    }
    case Motor::Interbase:
    case Motor::SqlServer:
        return con_separadores(f, tiene_hora(f) ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("MM/dd/yyyy"));
    case Motor::Sybase:
    case Motor::MySql:
        return con_separadores(f, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Motor::Oracle:
        return con_separadores(f, tiene_hora(f) ? QStringLiteral("dd/MM/yy HH:mm:ss") : QStringLiteral("dd/MM/yy"));
    default:
        return QString();
    }
}

QString booleano(Motor motor, bool valor)
{
    switch (motor) {
    case Motor::Access:
        return valor ? QStringLiteral("-1") : QStringLiteral("0");
    case Motor::Interbase:
    case Motor::SqlServer:
    case Motor::Oracle:
    case Motor::MySql:
        return valor ? QStringLiteral("'T'") : QStringLiteral("'F'");
    case Motor::Sqlite:
        return valor ? QStringLiteral("1") : QStringLiteral("0");
    case Motor::Defecto:
    case Motor::Postgresql:
        return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QString();
    }
}

QString texto(Motor motor, const QString &s)
{
    QString t = (motor == Motor::Access && s.isEmpty()) ? QStringLiteral(" ") : s;
    // Half of a two-unit character (a text cut to a width through an emoji)
    // has no encoding: the SQLite driver drops it together with the unit
    // after it, which may be the quote that ends the literal, and PostgreSQL
    // stores a "?". It is written as the replacement character instead.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            t[i] = QChar::ReplacementCharacter;
    }
    t.replace(u'\'', QStringLiteral("''"));
    // MySQL reads a backslash as an escape, which would let a text end the literal.
    if (motor == Motor::MySql)
        t.replace(u'\\', QStringLiteral("\\\\"));
    return u'\'' + t + u'\'';
}

QString tipo_real(Motor motor)
{
    return motor == Motor::Access ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
}

QString tipo_fecha(Motor motor)
{
    return motor == Motor::SqlServer ? QStringLiteral("datetime") : QStringLiteral("date");
}

QString tipo_fecha_hora(Motor motor)
{
    // PostgreSQL has no DATETIME type.
    return motor == Motor::Postgresql ? QStringLiteral("timestamp") : QStringLiteral("datetime");
}

QString contiene(Motor motor, const QString &s)
{
    QString patron;
    if (motor == Motor::Access) {
        // Jet has no ESCAPE clause: a wildcard in brackets is itself.
        for (const QChar c : s) {
            if (QStringView(u"[%_*?#").contains(c))
                patron += u'[' + QString(c) + u']';
            else
                patron += c;
        }
        return texto(motor, u'%' + patron + u'%');
    }
    // SQL Server and Sybase read brackets as character classes.
    const bool corchetes = motor == Motor::SqlServer || motor == Motor::Sybase;
    for (const QChar c : s) {
        if (c == u'!' || c == u'%' || c == u'_' || (corchetes && c == u'['))
            patron += u'!';
        patron += c;
    }
    return texto(motor, u'%' + patron + u'%') + QStringLiteral(" escape '!'");
}

QString contiene_en(Motor motor, const QString &columna, const QString &s)
{
    return columna + (motor == Motor::Postgresql ? QStringLiteral(" ilike ") : QStringLiteral(" like ")) +
           contiene(motor, s);
}

QString sin_indice(Motor motor, const QString &columna) { return motor == Motor::Sqlite ? u'+' + columna : columna; }

bool cabe_en_lista(Motor motor, qsizetype n)
{
    switch (motor) {
    case Motor::Oracle:
        return n <= 1000;
    case Motor::Interbase:
        return n <= 1500;
    case Motor::Access:
        return n <= 5000;
    default:
        return true;
    }
}

QString cte_en_linea(Motor motor, int versionServidor)
{
    return motor == Motor::Postgresql && versionServidor >= 120000 ? QStringLiteral("as not materialized")
                                                                   : QStringLiteral("as");
}

QString fecha_de_yyyymmdd(Motor motor, const QString &c)
{
    switch (motor) {
    case Motor::Sqlite: // dates are ISO texts
        return QStringLiteral("(substr(%1,1,4)||'-'||substr(%1,5,2)||'-'||substr(%1,7,2))").arg(c);
    case Motor::Postgresql:
        return QStringLiteral("(case when %1 ~ '^[0-9]{8}$' then to_date(%1, 'YYYYMMDD') end)").arg(c);
    case Motor::Oracle:
        return QStringLiteral("to_date(%1, 'YYYYMMDD')").arg(c);
    case Motor::SqlServer:
    case Motor::Sybase:
        return QStringLiteral("convert(datetime, %1, 112)").arg(c);
    case Motor::MySql:
        return QStringLiteral("str_to_date(%1, '%Y%m%d')").arg(c);
    case Motor::Access:
        return QStringLiteral("DateSerial(Left(%1,4), Mid(%1,5,2), Right(%1,2))").arg(c);
    default:
        return QStringLiteral("cast(%1 as date)").arg(c);
    }
}

bool clave_duplicada(Motor motor, const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (motor == Motor::Postgresql)
        return codigo == u"23505";
    if (motor == Motor::Sqlite) {
        return codigo == u"2067" || codigo == u"1555" || error.databaseText().contains(u"UNIQUE constraint failed");
    }
    // ODBC drivers give the SQLSTATE of an integrity violation (23000, or
    // 23505 for PostgreSQL's); the text tells a taken key from other checks.
    // The text comes in the server's language, the engine's own numbers for
    // a taken key do not: SQL Server's and Sybase's 2601 and 2627, MySQL's
    // 1062 and 1586.
    const QString texto = error.databaseText();
    const QStringList numeros = codigo.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    const auto numero = [&numeros](const char *a, const char *b) {
        return numeros.contains(QLatin1String(a)) || numeros.contains(QLatin1String(b));
    };
    const bool numeroDeClave = motor == Motor::SqlServer || motor == Motor::Sybase ? numero("2601", "2627")
                               : motor == Motor::MySql                             ? numero("1062", "1586")
                                                                                   : false;
    return codigo.contains(u"23505") || texto.contains(u"UNIQUE constraint failed") ||
           texto.contains(u"duplicate key", Qt::CaseInsensitive) ||
           (codigo.contains(u"23000") && (numeroDeClave || texto.contains(u"unique", Qt::CaseInsensitive) ||
                                          texto.contains(u"duplicate", Qt::CaseInsensitive)));
}

QString clave_libre(Motor motor, const QString &tabla, const QString &campo, int codigo)
{
    if (motor != Motor::Postgresql)
        return {};
    // The lock's first half names the table, as the insert finds it on the
    // search path (its object number: a table of the same name in another
    // schema of the database is another table), and the column (FNV-1a of
    // its folded name); two tables that share it only make a claimer pass
    // over a key it could have had. The second half is the key.
    quint32 h = 2166136261u;
    for (const char c : campo.toLower().toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return QStringLiteral("pg_try_advisory_xact_lock(%1::regclass::oid::int4 # %2, %3)")
        .arg(texto(motor, tabla))
        .arg(static_cast<qint32>(h))
        .arg(codigo);
}

bool sentencia_con_punto_de_salvado(Motor motor) { return motor == Motor::Postgresql; }

bool resultados_completos(Motor motor) { return motor == Motor::Postgresql; }

QString opciones_conexion_postgresql()
{
    constexpr int kEsperaServidorSegundos = 10;
    return qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")
               ? QString()
               : QStringLiteral("connect_timeout=%1").arg(kEsperaServidorSegundos);
}

QString limite_espera_cerrojos(Motor motor)
{
    return motor == Motor::Postgresql ? QStringLiteral("SET lock_timeout = %1").arg(kEsperaCerrojoMs) : QString();
}

QString inicio_transaccion(Motor motor)
{
    return motor == Motor::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QString();
}

QString tomo_cerrojo_sesion(Motor motor, qint64 clave)
{
    // The setting made for the lock alone ends with the statement's own
    // transaction; the lock stays with the session. The key is passed
    // through the setting so that the setting is made before the wait
    // begins; one plain statement, since a procedural block would load and
    // compile its language on the fresh connection of every start.
    return motor == Motor::Postgresql
               ? QStringLiteral("select pg_advisory_lock(case when set_config('lock_timeout', '0', true) is not null "
                                "then %1 end)")
                     .arg(clave)
               : QString();
}

QString suelto_cerrojo_sesion(Motor motor, qint64 clave)
{
    return motor == Motor::Postgresql ? QStringLiteral("select pg_advisory_unlock(%1)").arg(clave) : QString();
}

QString nombre_en_catalogo(Motor motor, const QString &nombre)
{
    return motor == Motor::Postgresql ? nombre.toLower() : nombre;
}

bool base_ocupada(Motor motor, const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (motor == Motor::Sqlite) {
        // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes.
        bool ok = false;
        const int n = codigo.toInt(&ok);
        return (ok && ((n & 0xFF) == 5 || (n & 0xFF) == 6)) || error.databaseText().contains(u"database is locked");
    }
    // PostgreSQL's lock_not_available and deadlock_detected, also through ODBC.
    return codigo.contains(u"55P03") || codigo.contains(u"40P01") ||
           error.databaseText().contains(u"database is locked");
}

bool conexion_perdida(Motor motor, const QSqlError &error)
{
    if (motor != Motor::Postgresql)
        return false;
    const QString codigo = error.nativeErrorCode();
    return codigo.startsWith(u"08") || codigo == u"57P01" || codigo == u"57P02" || codigo == u"57P03";
}

bool solo_lectura(Motor motor, const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (motor == Motor::Sqlite) {
        bool ok = false;
        const int n = codigo.toInt(&ok);
        return ok && (n & 0xFF) == 8;
    }
    return codigo.contains(u"25006");
}

DatoRechazado dato_rechazado(Motor motor, const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (motor == Motor::Sqlite) {
        // SQLITE_CONSTRAINT_NOTNULL and SQLITE_CONSTRAINT_FOREIGNKEY.
        const QString texto = error.databaseText();
        if (codigo == u"1299" || texto.contains(u"NOT NULL constraint failed"))
            return DatoRechazado::DatoFaltante;
        if (codigo == u"787" || texto.contains(u"FOREIGN KEY constraint failed"))
            return DatoRechazado::RelacionFaltante;
        return DatoRechazado::Ninguno;
    }
    if (codigo.contains(u"22001"))
        return DatoRechazado::TextoLargo;
    if (codigo.contains(u"22003"))
        return DatoRechazado::NumeroFueraDeRango;
    if (codigo.contains(u"23502"))
        return DatoRechazado::DatoFaltante;
    if (codigo.contains(u"23503"))
        return DatoRechazado::RelacionFaltante;
    return DatoRechazado::Ninguno;
}

} // namespace dialecto
