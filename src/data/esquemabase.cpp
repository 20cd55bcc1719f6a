// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/esquemabase.h"

#include "data/dbconn.h"
#include "data/tipospg.h"

#include <algorithm>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

QSqlDatabase base_de(DBConn *db)
{
    if (!db || !db->IsConnected())
        return QSqlDatabase();
    return QSqlDatabase::database(db->connectionName(), false);
}

QSqlRecord registro(DBConn *db, const QString &tabla)
{
    QSqlDatabase base = base_de(db);
    if (!base.isOpen())
        return QSqlRecord();
    db->cuento_lectura_de_catalogo();
    return base.record(dialecto::nombre_en_catalogo(db->motor, tabla));
}

QSqlField campo(DBConn *db, const QString &tabla, const QString &columna)
{
    const QSqlRecord r = registro(db, tabla);
    for (int i = 0; i < r.count(); ++i) {
        if (r.fieldName(i).compare(columna, Qt::CaseInsensitive) == 0)
            return r.field(i);
    }
    return QSqlField();
}

} // namespace

bool existe_tabla(DBConn *db, const QString &tabla) { return db && db->tiene_tabla(tabla); }

QStringList columnas_tabla(DBConn *db, const QString &tabla)
{
    if (db)
        if (auto retenidas = db->columnas_retenidas(tabla))
            return *std::move(retenidas);
    const QSqlRecord r = registro(db, tabla);
    QStringList nombres;
    for (int i = 0; i < r.count(); ++i)
        nombres << r.fieldName(i).toLower();
    return nombres;
}

bool le_falta_columna(DBConn *db, const QString &tabla, const QStringList &columnas)
{
    if (!db || !existe_tabla(db, tabla))
        return false;
    return std::any_of(columnas.cbegin(), columnas.cend(),
                       [&](const QString &c) { return !existe_columna(db, tabla, c); });
}

bool existe_columna(DBConn *db, const QString &tabla, const QString &columna)
{
    const QString nombre = columna.toLower();
    // A column missing from the kept columns is looked for again: another
    // workstation may have added it since they were read.
    if (db)
        if (const auto retenidas = db->columnas_retenidas(tabla); retenidas && retenidas->contains(nombre))
            return true;
    const QSqlRecord r = registro(db, tabla);
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).toLower() == nombre)
            return true;
    return false;
}

namespace {

// The column's type from the kept catalogue read; nullopt when no read is
// kept or it does not hold the column.
std::optional<ColumnaDeclarada> declarada(DBConn *db, const QString &tabla, const QString &columna)
{
    if (!db)
        return std::nullopt;
    const auto columnas = db->declaradas_retenidas(tabla);
    if (!columnas)
        return std::nullopt;
    for (const ColumnaDeclarada &c : *columnas)
        if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

// How the driver reads the column's PostgreSQL type, when the type is a
// built-in one.
tipospg::Lectura lectura_de_tipo(const ColumnaDeclarada &c)
{
    const tipospg::Tipo *t = tipospg::tipo(c.tipo);
    return t ? t->lectura : tipospg::Lectura::DelDriver;
}

} // namespace

int largo_columna(DBConn *db, const QString &tabla, const QString &columna)
{
    if (const auto c = declarada(db, tabla, columna)) {
        const tipospg::Lectura l = lectura_de_tipo(*c);
        if (l == tipospg::Lectura::Texto)
            return c->modificador > 4 ? c->modificador - 4 : kLargoSinLimite;
        if (l != tipospg::Lectura::DelDriver)
            return -1;
    }
    const QSqlField f = campo(db, tabla, columna);
    if (!f.isValid() || f.metaType().id() != QMetaType::QString)
        return -1;
    if (f.length() > 0)
        return f.length();
    // PostgreSQL's driver gives the length of every text type that declares
    // one: without it the column is text, or varchar without a length.
    return db->motor == Motor::Postgresql ? kLargoSinLimite : -1;
}

bool columna_entera(DBConn *db, const QString &tabla, const QString &columna)
{
    if (const auto c = declarada(db, tabla, columna)) {
        const tipospg::Lectura l = lectura_de_tipo(*c);
        if (l != tipospg::Lectura::DelDriver)
            return l == tipospg::Lectura::Entero;
    }
    const QSqlField f = campo(db, tabla, columna);
    if (!f.isValid())
        return false;
    const int id = f.metaType().id();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short || id == QMetaType::UInt ||
           id == QMetaType::ULongLong;
}

QSet<QString> indices_existentes(DBConn *db)
{
    QSet<QString> nombres;
    QSqlDatabase base = base_de(db);
    if (!base.isOpen())
        return nombres;
    if (auto retenidos = db->indices_retenidos())
        return *std::move(retenidos);
    QSqlQuery q(base);
    switch (db->motor) {
    case Motor::Postgresql:
        q.exec(QStringLiteral("select indexname from pg_indexes where schemaname = current_schema()"));
        break;
    case Motor::Sqlite:
        q.exec(QStringLiteral("select name from sqlite_master where type = 'index'"));
        break;
    default:
        return nombres;
    }
    db->cuento_lectura_de_catalogo();
    while (q.next())
        nombres.insert(q.value(0).toString().toLower());
    return nombres;
}

bool puede_leer_indices(const DBConn *db)
{
    return db && (db->motor == Motor::Postgresql || db->motor == Motor::Sqlite);
}

namespace {

// What the engine's catalogue says of an index now (it is there, and
// whether it is unique), asked for it alone; nullopt when it is not there or
// the catalogue cannot be read.
std::optional<bool> indice_en_catalogo(DBConn *db, QSqlDatabase &base, const QString &indice)
{
    QSqlQuery q(base);
    switch (db->motor) {
    case Motor::Postgresql:
        q.prepare(
            QStringLiteral("select indexdef from pg_indexes where schemaname = current_schema() and indexname = ?"));
        break;
    case Motor::Sqlite:
        q.prepare(QStringLiteral("select sql from sqlite_master where type = 'index' and lower(name) = ?"));
        break;
    default:
        return std::nullopt;
    }
    q.addBindValue(indice.toLower());
    db->cuento_lectura_de_catalogo();
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString().simplified().startsWith(QLatin1String("create unique index"), Qt::CaseInsensitive);
}

} // namespace

bool existe_indice(DBConn *db, const QString &indice)
{
    QSqlDatabase base = base_de(db);
    if (!base.isOpen())
        return false;
    // One missing from the kept indexes is looked for again: another
    // workstation may have made it since they were read.
    if (const auto retenidos = db->indices_retenidos(); retenidos && retenidos->contains(indice.toLower()))
        return true;
    return indice_en_catalogo(db, base, indice).has_value();
}

bool indice_es_unico(DBConn *db, const QString &indice)
{
    QSqlDatabase base = base_de(db);
    if (!base.isOpen())
        return false;
    // The kept read says it for an index it holds; one it does not hold
    // (made since) is asked for.
    if (const auto retenidos = db->indices_retenidos(); retenidos && retenidos->contains(indice.toLower()))
        return db->unicos_retenidos()->contains(indice.toLower());
    return indice_en_catalogo(db, base, indice).value_or(false);
}
