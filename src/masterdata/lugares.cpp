// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/lugares.h"

#include "data/sentencias.h"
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

void lugares::actualizo(const QString &lugarNuevo)
{
    if (hay_fila(cons, {"select * from DUA00132 where lugar=" + cons.StrQuoted(lugarNuevo)}))
        return;
    ejecuto(cons, {"insert into DUA00132 (lugar,codigo) values (" + cons.StrQuoted(lugarNuevo) + "," +
                   cons.StrQuoted(" ", true, false) + ")"});
}

bool lugares::cargo(const QString &lugarBuscado)
{
    const bool hay = abro(cons, {" select * from DUA00132 where lugar=" + cons.StrQuoted(lugarBuscado)});
    if (hay) {
        lugar = cons.FieldByName("lugar").AsString();
        codigo = cons.FieldByName("codigo").AsString();
    }
    cons.Close();
    return hay;
}

void lugares::salvo()
{
    if (!hay_fila(cons, {"select * from DUA00132 where lugar=" + cons.StrQuoted(lugar)}))
        ejecuto(cons, {"insert into DUA00132 (lugar) values(" + cons.StrQuoted(lugar) + ")"});
    ejecuto(cons, {"update DUA00132 set ", " codigo=" + cons.StrQuoted(codigo), " where lugar=" + cons.StrQuoted(lugar)});
    cons.Close();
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
        ejecuto(cons, {"insert into DUA00132 values (" + cons.StrQuoted(item->text(0)) + "," +
                       cons.StrQuoted(item->text(1)) + ")"});
    }
    cons.Close();
    transaccion.confirmo();
}

void lugares::doy_lugar(QLineEdit *edit)
{
    completo(edit, cons, {"select * from DUA00132"}, "lugar");
}
