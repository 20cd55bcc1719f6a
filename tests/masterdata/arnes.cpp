// SPDX-License-Identifier: LicenseRef-Orvelina
#include "arnes.h"

#include "data/tablas.h"
#include "data/timpquery.h"

// Every helper that reads rows goes through this wrapper, so the row format comes from filas_sql
// alone.
QStringList filas(DBConn *db, const QString &select) { return filas_sql(db, select); }

QStringList esquema(DBConn *db)
{
    // SQLite lists every object with its own type, skipping its internal sqlite_ objects. Any
    // other engine is read from the PostgreSQL catalogues of the current schema, with only tables
    // and indexes, each given the matching prefix.
    const QString sql = db->TipoMotor == u"SQLITE"
                            ? QStringLiteral("select type || ':' || lower(name) from sqlite_master "
                                             "where name not like 'sqlite_%'")
                            : QStringLiteral("select 'table:' || lower(tablename) from pg_tables "
                                             "where schemaname = current_schema() union all "
                                             "select 'index:' || lower(indexname) from pg_indexes "
                                             "where schemaname = current_schema()");
    QStringList r = filas(db, sql);
    // Neither catalogue promises an order, so the list is sorted to compare with the sorted
    // "creadas" rows of the cases.
    r.sort();
    return r;
}

bool indice_unico(DBConn *db, const QString &indice)
{
    // Uniqueness is read from the stored definition text, SQLite's sql column or PostgreSQL's
    // indexdef. Both say "UNIQUE INDEX" only for a unique index.
    const QString sql =
        db->TipoMotor == u"SQLITE"
            ? QStringLiteral("select sql from sqlite_master where type = 'index' and lower(name) = '%1'")
            : QStringLiteral("select indexdef from pg_indexes where schemaname = current_schema() "
                             "and indexname = '%1'");
    const QStringList r = filas(db, sql.arg(indice.toLower()));
    // An index that is not there gives no row and so false. A row whose definition lacks the
    // phrase is also false.
    return !r.isEmpty() && r.first().contains(QLatin1String("unique index"), Qt::CaseInsensitive);
}

QStringList items_combo(const orv::ListaCombo &combo)
{
    QStringList r;
    for (const orv::ItemCombo &i : combo.items) {
        const QVariant &d = i.codigo;
        // An item without a code shows only its text, and an int code is unquoted. Any other code
        // is quoted, so text ALFA with code "AL" gives "ALFA='AL'".
        if (!d.isValid())
            r << i.texto;
        else if (d.metaType().id() == QMetaType::Int)
            r << i.texto + u'=' + QString::number(d.toInt());
        else
            r << i.texto + QStringLiteral("='") + d.toString() + u'\'';
    }
    return r;
}

int seleccion(const orv::ListaCombo &combo)
{
    // The result is 0 only when all three hold: the list clears the combo, selects a single item
    // and has exactly one item.
    return combo.limpiar && combo.seleccionUnica && combo.items.size() == 1 ? 0 : -1;
}

QStringList items_lista(const orv::FilasLista &lista)
{
    QStringList r;
    for (const orv::FilaLista &f : lista) {
        // Marca::Ninguna means the row has no check box, so it gets no prefix.
        const QString prefijo = f.marca == orv::Marca::Ninguna   ? QString()
                                : f.marca == orv::Marca::Tildada ? QStringLiteral("[x] ")
                                                                 : QStringLiteral("[ ] ");
        r << prefijo + f.textos.join(u'|');
    }
    return r;
}

void ejecuto_sql(DBConn *db, const QString &sql)
{
    TImpQuery q(db);
    q.SQL() << sql;
    q.ExecSQL();
}

void BasesTest::SetUp()
{
    // The base fixture runs first. When it skips or fails fatally the databases cannot be used, so
    // nothing more is set up.
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // The customs reference is an extra database and the transport one is the fixture's own db().
    // The other program's tables are created in both before any catalogue is built.
    b_ = {extraDb("ADUANA"), db()};
    creo_tablas_de_otros_programas(b_.aduana, Base::Aduana);
    creo_tablas_de_otros_programas(b_.transporte, Base::Transporte);
}
