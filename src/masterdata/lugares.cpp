// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/lugares.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

#include <QSet>
#include <QTreeWidget>

using namespace patron;
using namespace sql;

lugares::lugares(DBConn *db) : cons(db) {}

QString lugares::doy_codigo(const QString &lugarBuscado)
{
    QString r;
    if (abro(cons, {"select * from DUA00132 where lugar=" + cons.StrQuoted(lugarBuscado)}))
        r = cons.FieldByName("codigo").AsString();
    cons.Close();
    return r;
}

Campos lugares::campos() { return {tablas::DUA00132, {{"lugar", lugar}, {"codigo", codigo}}}; }

void lugares::actualizo(const QString &lugarNuevo)
{
    if (hay_fila(cons, {"select * from DUA00132 where lugar=" + cons.StrQuoted(lugarNuevo)}))
        return;
    inserto_fila(cons, {tablas::DUA00132, {Campo::fijo("lugar", lugarNuevo), Campo::fijo("codigo", " ")}});
}

bool lugares::cargo(const QString &lugarBuscado)
{
    return cargo_fila(cons, campos(), {"where lugar=" + cons.StrQuoted(lugarBuscado)});
}

void lugares::salvo()
{
    if (hay_fila(cons, {"select * from DUA00132 where lugar=" + cons.StrQuoted(lugar)}))
        actualizo_fila(cons, campos());
    else
        inserto_fila(cons, campos());
}

void lugares::elimino(const QString &lugarBuscado)
{
    ejecuto(cons, {"delete from DUA00132", "where lugar=" + cons.StrQuoted(lugarBuscado)});
    cons.Close();
}

void lugares::cargo_combo(QComboBox *combo)
{
    patron::cargo_combo(combo, cons, {"select * from DUA00132"}, FormaCombo("lugar").seleccion_unica());
}

void lugares::cargo_listview(QTreeWidget *lista)
{
    lista->clear();
    cargo_lista(lista, cons, {"select * from DUA00132", "order by lugar"}, [this]() -> std::optional<QStringList> {
        const QString l = cons.FieldByName("lugar").AsString();
        if (l.isEmpty())
            return std::nullopt;
        return QStringList{l, cons.FieldByName("codigo").AsString()};
    });
}

void lugares::salvo_listview(QTreeWidget *lista)
{
    // All or nothing: the old rows stay when any statement fails. A name
    // repeated in the list is written once (the first), as the table's key
    // keeps it.
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from DUA00132"});
    QSet<QString> escritos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lista->topLevelItem(i);
        if (escritos.contains(item->text(0)))
            continue;
        escritos.insert(item->text(0));
        inserto_fila(cons,
                     {tablas::DUA00132, {Campo::fijo("lugar", item->text(0)), Campo::fijo("codigo", item->text(1))}});
    }
    cons.Close();
    transaccion.confirmo();
}

void lugares::doy_lugar(QLineEdit *edit)
{
    completo(edit, cons, {"select * from DUA00132"}, "lugar");
}
