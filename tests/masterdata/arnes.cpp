// SPDX-License-Identifier: LicenseRef-Orvelina
#include "arnes.h"

#include "data/tablas.h"
#include "data/timpquery.h"

#include <QComboBox>
#include <QTreeWidget>

QStringList filas(DBConn *db, const QString &select)
{
    return filas_sql(db, select);
}

QStringList esquema(DBConn *db)
{
    const QString sql = db->TipoMotor == u"SQLITE"
                            ? QStringLiteral("select type || ':' || lower(name) from sqlite_master "
                                             "where name not like 'sqlite_%'")
                            : QStringLiteral("select 'table:' || lower(tablename) from pg_tables "
                                             "where schemaname = current_schema() union all "
                                             "select 'index:' || lower(indexname) from pg_indexes "
                                             "where schemaname = current_schema()");
    QStringList r = filas(db, sql);
    r.sort();
    return r;
}

bool indice_unico(DBConn *db, const QString &indice)
{
    const QString sql = db->TipoMotor == u"SQLITE"
                            ? QStringLiteral("select sql from sqlite_master where type = 'index' and lower(name) = '%1'")
                            : QStringLiteral("select indexdef from pg_indexes where schemaname = current_schema() "
                                             "and indexname = '%1'");
    const QStringList r = filas(db, sql.arg(indice.toLower()));
    return !r.isEmpty() && r.first().contains(QLatin1String("unique index"), Qt::CaseInsensitive);
}

QStringList items_combo(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant d = combo->itemData(i);
        if (!d.isValid())
            r << combo->itemText(i);
        else if (d.metaType().id() == QMetaType::Int)
            r << combo->itemText(i) + u'=' + QString::number(d.toInt());
        else
            r << combo->itemText(i) + QStringLiteral("='") + d.toString() + u'\'';
    }
    return r;
}

QStringList items_lista(const QTreeWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lista->topLevelItem(i);
        QStringList textos;
        for (int c = 0; c < item->columnCount(); ++c)
            textos << item->text(c);
        const QVariant marca = item->data(0, Qt::CheckStateRole);
        const QString prefijo = !marca.isValid() ? QString()
                                : marca.toInt() == Qt::Checked ? QStringLiteral("[x] ")
                                                               : QStringLiteral("[ ] ");
        r << prefijo + textos.join(u'|');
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
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    b_ = {extraDb("ADUANA"), db()};
    creo_tablas_de_otros_programas(b_.aduana, Base::Aduana);
    creo_tablas_de_otros_programas(b_.transporte, Base::Transporte);
}
