// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/lugares.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

#include <QSet>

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

orv::ListaCombo lugares::cargo_combo()
{
    return lista_combo(cons, {"select * from DUA00132"}, FormaCombo("lugar").seleccion_unica());
}

orv::FilasLista lugares::cargo_listview()
{
    return filas_lista(cons, {"select * from DUA00132", "order by lugar"}, [this]() -> std::optional<QStringList> {
        const QString l = cons.FieldByName("lugar").AsString();
        if (l.isEmpty())
            return std::nullopt;
        return QStringList{l, cons.FieldByName("codigo").AsString()};
    });
}

void lugares::salvo_listview(const orv::FilasLista &filas)
{
    // All or nothing: the old rows stay when any statement fails. A name
    // repeated in the rows is written once (the first), as the table's key
    // keeps it.
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from DUA00132"});
    QSet<QString> escritos;
    for (const orv::FilaLista &f : filas) {
        const QString nombre = f.textos.value(0);
        if (escritos.contains(nombre))
            continue;
        escritos.insert(nombre);
        inserto_fila(cons,
                     {tablas::DUA00132, {Campo::fijo("lugar", nombre), Campo::fijo("codigo", f.textos.value(1))}});
    }
    cons.Close();
    transaccion.confirmo();
}

std::optional<QString> lugares::doy_lugar(const QString &tecleado)
{
    return completado(cons, {"select * from DUA00132"}, "lugar", tecleado);
}
