// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/mapeos.h"

#include "data/campos.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

QString te_traduccion::doy_codigo_interno(const QString &n)
{
    // When a name has no row, the code is the subclass's sinFila value.
    const QString codigo = abro(cons, {"select * from " + tabla_ + " where " + columna_ + "=" + cons.StrQuoted(n)})
                               ? cons.FieldByName("codigo").AsString()
                               : sinFila_;
    cons.Close();
    return codigo;
}

void te_traduccion::alta(const QString &nombre, const QString &cod)
{
    // Looks first and then inserts or updates, so each name keeps a single row.
    const bool existe =
        hay_fila(cons, {"select * from " + tabla_, " where " + columna_ + "=" + cons.StrQuoted(nombre)});
    if (!existe)
        ejecuto(cons, {"insert into " + tabla_ + " (" + columna_ + ",codigo) values(" + cons.StrQuoted(nombre) + "," +
                       cons.StrQuoted(cod) + ")"});
    else
        ejecuto(cons, {"update " + tabla_ + " set codigo=" + cons.StrQuoted(cod) + " where " + columna_ + "=" +
                       cons.StrQuoted(nombre)});
}

bool remolques::abro_matricula(const QString &mat)
{
    return abro(cons, {"select * from TR000011 where matricula=" + cons.StrQuoted(mat)});
}

QString remolques::letra_tipo(const QString &mat, const QString &vacio)
{
    // A plate with no row gives an empty letter, so acoplado and semi both answer false.
    if (!abro_matricula(mat)) {
        cons.Close();
        return QString();
    }
    QString t = cons.FieldByName("tipo").AsString();
    cons.Close();
    // An empty kind counts as a semi-trailer for semi (vacio "S") but not as a trailer for
    // acoplado (vacio "X"). A kind "acoplado" gives "A".
    if (t.isEmpty())
        t = vacio;
    return t.left(1).toUpper();
}

bool remolques::acoplado(const QString &mat) { return letra_tipo(mat, "X") == u"A"; }

bool remolques::semi(const QString &mat) { return letra_tipo(mat, "S") == u"S"; }

// The trailer's row; the capacities and papers only where the site keeps
// them (datos_remolque_ampliados).
Campos remolques::campos()
{
    QList<Campo> c{
        {"matricula", matricula}, {"marca", marca}, {"codigo", codigo}, {"tipo", tipo}, {"propietario", propietario}};
    if (datos_remolque_ampliados)
        c << Campo("capcarga", capcarga) << Campo("volcarga", volcarga) << Campo("bse", bse) << Campo("mtop", mtop);
    return {tablas::TR000011, c};
}

bool remolques::cargo_remolque(const QString &mat)
{
    return cargo_fila(cons, campos(), {"where matricula=" + cons.StrQuoted(mat)});
}

void remolques::salvo()
{
    // The plate's row and its data are one save: a refused update must not
    // leave a bare plate, which would read as a semi-trailer of nobody.
    Transaccion transaccion(cons.Database);
    // The query is closed before writing, so its read does not block the insert.
    const bool existe = abro_matricula(matricula);
    cons.Close();
    if (!existe)
        inserto_fila(cons, {tablas::TR000011, {{"matricula", matricula}}});
    // A blank code or make is stored as a single space.
    if (codigo.isEmpty())
        codigo = " ";
    if (marca.isEmpty())
        marca = " ";
    // Writes every column campos() names; the capacity and paper columns are written only while
    // datos_remolque_ampliados is set.
    actualizo_fila(cons, campos());
    transaccion.confirmo();
}

orv::ListaCombo remolques::cargo_combo()
{
    orv::ListaCombo l;
    preparo(cons, {"select * from TR000011"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        l.agrego(cons.FieldByName("matricula").AsString());
    cons.Close();
    return l;
}

void remolques::cargo_lista(QStringList &lista)
{
    lista.clear();
    // Unlike cargo_combo, the plates come out sorted.
    preparo(cons, {"select matricula from TR000011", "order by matricula"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        lista << cons.FieldByName("matricula").AsString();
    cons.Close();
}

void remolques::bajo(const QString &mat)
{
    // Removes every row with that plate; a plate with no row changes nothing.
    ejecuto(cons, {"delete from TR000011 where matricula=" + cons.StrQuoted(mat)});
}
