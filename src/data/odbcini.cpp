// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/odbcini.h"

#include "common/settings.h"
#include "data/dbconn.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

using Secciones = QHash<QString, FuenteOdbc>; // by lower-cased section name

Secciones leo_ini(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return Secciones();
    return secciones_odbc(f.readAll());
}

QString carpeta_sistema()
{
    const QString dir = qEnvironmentVariable("ODBCSYSINI");
    return dir.isEmpty() ? QStringLiteral("/etc") : dir;
}

QString archivo_drivers()
{
    const QString nombre = qEnvironmentVariable("ODBCINSTINI");
    return carpeta_sistema() + u'/' + (nombre.isEmpty() ? QStringLiteral("odbcinst.ini") : nombre);
}

} // namespace

QHash<QString, FuenteOdbc> secciones_odbc(const QByteArray &contenido)
{
    Secciones secciones;
    QTextStream in(contenido);
    // UTF-8 as unixODBC takes it, whatever the first bytes look like.
    in.setAutoDetectUnicode(false);
    FuenteOdbc *actual = nullptr;
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (linea.isEmpty() || linea.startsWith(u';') || linea.startsWith(u'#'))
            continue;
        if (const std::optional<QString> nombre = seccion_odbc(linea)) {
            actual = &secciones[nombre->toLower()];
            actual->nombre = *nombre;
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (!actual || igual <= 0)
            continue;
        actual->valores.insert(linea.left(igual).trimmed().toLower(), linea.mid(igual + 1).trimmed());
    }
    return secciones;
}

QString FuenteOdbc::valor(std::initializer_list<const char *> claves) const
{
    for (const char *clave : claves) {
        const QString v = valores.value(QString::fromLatin1(clave).toLower());
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

std::optional<FuenteOdbc> fuente_odbc(const QString &alias)
{
    if (alias.trimmed().isEmpty())
        return std::nullopt;
    const QString clave = alias.trimmed().toLower();
    for (const QString &archivo : {archivo_odbc_usuario(), carpeta_sistema() + QStringLiteral("/odbc.ini")}) {
        const Secciones s = leo_ini(archivo);
        const auto it = s.constFind(clave);
        if (it != s.cend())
            return *it;
    }
    return std::nullopt;
}

QString descripcion_driver(const QString &driver)
{
    if (driver.isEmpty())
        return QString();
    const Secciones s = leo_ini(archivo_drivers());
    return s.value(driver.toLower()).valor({"Description"});
}

QString motor_de_driver(const QString &textoDriver)
{
    // Tested in this order, each match overriding the earlier ones.
    static const std::pair<const char16_t *, const char *> kPistas[] = {
        {u"ACCESS", "ACCESS"},        {u"INTERBASE", "INTERBASE"}, {u"ADAPTIVE", "SYBASE"}, {u"IB7", "INTERBASE"},
        {u"SQL SERVER", "SQLSERVER"}, {u"ORACLE", "ORACLE"},       {u"MYSQL", "MYSQL"},     {u"DBASE", "DBF"},
        {u"SQLITE", "SQLITE"},        {u"POSTGRES", "POSTGRESQL"},
    };
    const QString d = textoDriver.toUpper();
    QString motor;
    for (const auto &[pista, nombre] : kPistas)
        if (d.contains(QStringView(pista)))
            motor = QLatin1String(nombre);
    return motor;
}

QString motor_de_dsn(const QString &alias)
{
    const auto fuente = fuente_odbc(alias);
    if (!fuente)
        return QString();
    QString driver = fuente->valor({"Driver"});
    // A library path names the driver by its file; its folders say nothing.
    const QString nombre = driver.contains(u'/') ? QFileInfo(driver).fileName() : driver;
    return motor_de_driver(nombre + u' ' + descripcion_driver(driver));
}
