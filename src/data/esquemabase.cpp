// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/esquemabase.h"

#include "data/dbconn.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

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

int largo_columna(DBConn *db, const QString &tabla, const QString &columna)
{
    const QSqlField f = campo(db, tabla, columna);
    if (!f.isValid() || f.metaType().id() != QMetaType::QString)
        return -1;
    return f.length() > 0 ? f.length() : -1;
}

bool columna_entera(DBConn *db, const QString &tabla, const QString &columna)
{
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

bool existe_indice(DBConn *db, const QString &indice)
{
    QSqlDatabase base = base_de(db);
    if (!base.isOpen())
        return false;
    QSqlQuery q(base);
    switch (db->motor) {
    case Motor::Postgresql:
        q.prepare(QStringLiteral("select 1 from pg_indexes where schemaname = current_schema() and indexname = ?"));
        break;
    case Motor::Sqlite:
        q.prepare(QStringLiteral("select 1 from sqlite_master where type = 'index' and lower(name) = ?"));
        break;
    default:
        return false;
    }
    q.addBindValue(indice.toLower());
    db->cuento_lectura_de_catalogo();
    return q.exec() && q.next();
}
