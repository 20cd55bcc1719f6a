// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/dialecto.h"

#include <QLocale>
#include <QSqlError>

namespace {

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

bool tiene_hora(const QDateTime &f) { return f.time() != QTime(0, 0); }

bool es_iso(const QString &motor)
{
    return motor == u"SQLITE" || motor == u"POSTGRESQL";
}

} // namespace

SeparadoresFecha separadores_de(const QLocale &locale)
{
    return {separador(locale.dateFormat(QLocale::ShortFormat), u'/'),
            separador(locale.timeFormat(QLocale::ShortFormat), u':')};
}

SeparadoresFecha separadores_locales() { return separadores_de(QLocale::system()); }

namespace dialecto {

QString fecha(const QString &motor, const QDateTime &f)
{
    if (es_iso(motor)) {
        return u'\'' + QLocale::c().toString(f, tiene_hora(f) ? u"yyyy-MM-dd HH:mm:ss" : u"yyyy-MM-dd") + u'\'';
    }
    if (motor == u"ACCESS") {
        // The serial day number counted from 30 December 1899.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), f.timeSpec());
        const double dias = double(base.msecsTo(f)) / 86400000.0;
        return QString::number(dias, 'f', 10);
    }
    if (motor == u"INTERBASE" || motor == u"SQLSERVER")
        return con_separadores(f, tiene_hora(f) ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("MM/dd/yyyy"));
    if (motor == u"SYBASE" || motor == u"MYSQL")
        return con_separadores(f, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (motor == u"ORACLE")
        return con_separadores(f, tiene_hora(f) ? QStringLiteral("dd/MM/yy HH:mm:ss") : QStringLiteral("dd/MM/yy"));
    return QString();
}

QString booleano(const QString &motor, bool valor)
{
    if (motor == u"ACCESS")
        return valor ? QStringLiteral("-1") : QStringLiteral("0");
    if (motor == u"INTERBASE" || motor == u"SQLSERVER" || motor == u"ORACLE" || motor == u"MYSQL")
        return valor ? QStringLiteral("'T'") : QStringLiteral("'F'");
    if (motor == u"SQLITE")
        return valor ? QStringLiteral("1") : QStringLiteral("0");
    if (motor == u"DEFAULT" || motor == u"POSTGRESQL")
        return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return QString();
}

QString tipo_doble(const QString &motor)
{
    return motor == u"ACCESS" ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
}

QString texto(const QString &motor, const QString &s)
{
    QString t = (motor == u"ACCESS" && s.isEmpty()) ? QStringLiteral(" ") : s;
    t.replace(u'\'', QStringLiteral("''"));
    // MySQL reads a backslash as an escape, which would let a text end the literal.
    if (motor == u"MYSQL")
        t.replace(u'\\', QStringLiteral("\\\\"));
    return u'\'' + t + u'\'';
}

bool clave_duplicada(const QString &driverSql, const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    if (driverSql == u"QPSQL")
        return codigo == u"23505";
    if (driverSql == u"QSQLITE") {
        return codigo == u"2067" || codigo == u"1555"
            || error.databaseText().contains(u"UNIQUE constraint failed");
    }
    // ODBC drivers give the SQLSTATE of an integrity violation (23000, or
    // 23505 for PostgreSQL's); the text tells a taken key from other checks.
    const QString texto = error.databaseText();
    return codigo.contains(u"23505") || texto.contains(u"UNIQUE constraint failed")
        || texto.contains(u"duplicate key", Qt::CaseInsensitive)
        || (codigo.contains(u"23000")
            && (texto.contains(u"unique", Qt::CaseInsensitive) || texto.contains(u"duplicate", Qt::CaseInsensitive)));
}

} // namespace dialecto
