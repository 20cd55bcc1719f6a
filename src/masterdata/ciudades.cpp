// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/ciudades.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

#include <cmath>

using namespace patron;
using namespace sql;

Ciudades::Ciudades(DBConn *db) : cons(db)
{
    // Both the cities table and the distances table are made sure of.
    aseguro_tabla(cons, tablas::TR600098);
    aseguro_tabla(cons, tablas::TR600113);
}

Campos Ciudades::campos()
{
    return {tablas::TR600098, {{"codigo", Codigo}, {"pais", Pais}, {"codigo_iso", Codigo_ISO}, {"nombre", Nombre}}};
}

void Ciudades::inicializo() { campos().reinicio(); }

bool Ciudades::CargoCiudad(int Cod)
{
    // Resetting first means a code that is not found leaves the fields empty rather than holding
    // the previous city.
    inicializo();
    return cargo_fila(cons, campos(), {"where codigo = " + num(Cod)});
}

QString Ciudades::Doy_nombre(int Cod)
{
    return doy_texto(cons, {"select nombre from TR600098", "where codigo = " + QString::number(Cod)});
}

void Ciudades::SalvoCiudad()
{
    // A code of 0 marks a new city, which takes the next free code before the write.
    const bool nueva = Codigo == 0;
    if (nueva)
        Codigo = proximo_codigo(cons, "TR600098");
    actualizo_reservada(cons, campos(), Codigo, nueva,
                        QStringLiteral("La ciudad %1 fue eliminada desde otro puesto y no se guardó.").arg(Nombre));
}

void Ciudades::Eliminar(int codigo)
{
    ejecuto(cons, {"delete from TR600098", "where codigo = " + QString::number(codigo)});
}

int Ciudades::doy_Codigo_Por_Pais_y_Nombre(int CodPais, const QString &NombreCiudad)
{
    // The name must match exactly, and only within that country.
    return doy_entero(cons, {"select codigo from TR600098", "where pais = " + QString::number(CodPais),
                             "and nombre = " + cons.StrQuoted(NombreCiudad)});
}

QString Ciudades::doy_Codigo_ISO(int codigo)
{
    return doy_texto(cons, {"select codigo_iso from TR600098", "where codigo = " + QString::number(codigo)});
}

orv::ListaCombo Ciudades::CargoCombo(int CodPais)
{
    QStringList l{"select nombre from TR600098"};
    // With CodPais 0 no where clause is added, so every city is listed by name.
    if (CodPais > 0)
        l << "where pais = " + QString::number(CodPais);
    l << "order by nombre";
    return lista_combo(cons, l, FormaCombo("nombre"));
}

bool Ciudades::ciudad_existe(const QString &nombre, int pais, int codigo)
{
    // The codigo argument excludes the city being edited, so saving a city under its own name is
    // not a duplicate.
    return hay_fila(cons, {"select * from TR600098 where nombre=" + cons.StrQuoted(nombre),
                           "and codigo<>" + QString::number(codigo), "and pais=" + QString::number(pais)});
}

double Ciudades::DoyDistanciaDosPuntos(int origen, int frontera, int destino)
{
    // A row whose distance is missing or not a number (other software's)
    // holds no distance.
    auto una = [&](int desde, int hasta) {
        // -1 stands for no distance. Rows with a null distance are excluded by the query, and NaN
        // or infinite values are excluded by isfinite.
        double d = -1;
        if (abro(cons, {"select distancia from TR600113", "where origen = " + QString::number(desde),
                        "and destino = " + QString::number(hasta), "and frontera = " + QString::number(frontera),
                        "and distancia is not null"})) {
            const double leida = cons.FieldByName("distancia").AsFloat();
            if (std::isfinite(leida))
                d = leida;
        }
        // The query is closed whether or not a row was found, so the second direction can reuse
        // cons.
        cons.Close();
        return d;
    };
    // A route keeps one distance, stored whichever way it was entered (a
    // save replaces both ways): the way asked comes first, then the other.
    const double ida = una(origen, destino);
    // For example, asking 3 to 5 when only 5 to 3 is stored returns that row's distance.
    return ida != -1 ? ida : una(destino, origen);
}

void Ciudades::GuardoDistanciaDosPuntos(int origen, int frontera, int destino, double Distancia)
{
    // Only finite numbers are stored, so the reading side never finds NaN or infinity.
    if (!std::isfinite(Distancia))
        throw EOrvError(QStringLiteral("La distancia debe ser un número"));
    // The route's old distance goes only when the new one is stored.
    const QString O = num(origen), D = num(destino), F = num(frontera);
    Transaccion transaccion(cons.Database);
    // Rows for both directions under the same border are deleted, so the route keeps a single row.
    ejecuto(cons, {"delete from TR600113", "where (destino = " + D, "and origen = " + O, "and frontera = " + F + ")",
                   " or ", "(destino = " + O, "and origen = " + D, "and frontera = " + F + ")"});
    // The new row is stored in the direction given, which DoyDistanciaDosPuntos finds either way.
    inserto_fila(cons, {tablas::TR600113,
                        {Campo::fijo("origen", origen), Campo::fijo("destino", destino),
                         Campo::fijo("frontera", frontera), Campo::fijo("distancia", Distancia)}});
    // The delete and the insert are confirmed together here.
    transaccion.confirmo();
}
