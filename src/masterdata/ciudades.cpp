// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/ciudades.h"

#include "data/sentencias.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

Ciudades::Ciudades(DBConn *db) : cons(db)
{
    if (sondeo(cons, {"select codigo from TR600098", "where codigo=0"})) {
        cons.Close();
        return;
    }
    // City codes come from ProximoCodigo: their index is unique.
    ejecuto_cada(cons, {create_table("TR600098", {"codigo integer", "pais integer", "codigo_iso varchar(6)",
                                                  "nombre varchar(50) "}),
                        {"create unique index TR600098PX on TR600098 (codigo)"},
                        create_table("TR600113", {"destino integer", "origen integer", "frontera integer",
                                                  "distancia " + cons.DoubleDef()}),
                        {"create index TR600113PX on TR600113 (destino,origen)"}});
}

void Ciudades::inicializo()
{
    Codigo = Pais = 0;
    Nombre.clear();
    Codigo_ISO.clear();
}

bool Ciudades::CargoCiudad(int Cod)
{
    inicializo();
    const bool hay = abro(cons, {"select * from TR600098", "where codigo = " + QString::number(Cod)});
    if (hay) {
        Pais = cons.FieldByName("Pais").AsInteger();
        Codigo = Cod;
        Nombre = cons.FieldByName("nombre").AsString();
        Codigo_ISO = cons.FieldByName("Codigo_ISO").AsString().trimmed();
    }
    cons.Close();
    return hay;
}

QString Ciudades::Doy_nombre(int Cod)
{
    return doy_texto(cons, {"select nombre from TR600098", "where codigo = " + QString::number(Cod)});
}

void Ciudades::SalvoCiudad()
{
    if (Codigo == 0)
        Codigo = proximo_codigo(cons, "TR600098");
    ejecuto(cons, {"update TR600098 set ", "pais = " + QString::number(Pais) + ",",
                   "Codigo_ISO = " + cons.StrQuoted(Codigo_ISO) + ",", "nombre = " + cons.StrQuoted(Nombre),
                   "where codigo = " + QString::number(Codigo)});
}

void Ciudades::Eliminar(int codigo)
{
    ejecuto(cons, {"delete from TR600098", "where codigo = " + QString::number(codigo)});
}

int Ciudades::doy_Codigo_Por_Pais_y_Nombre(int CodPais, const QString &NombreCiudad)
{
    return doy_entero(cons, {"select codigo from TR600098", "where pais = " + QString::number(CodPais),
                             "and nombre = " + cons.StrQuoted(NombreCiudad)});
}

QString Ciudades::doy_Codigo_ISO(int codigo)
{
    return doy_texto(cons, {"select codigo_iso from TR600098", "where codigo = " + QString::number(codigo)});
}

void Ciudades::CargoCombo(QComboBox *Cmb, int CodPais)
{
    QStringList l{"select nombre from TR600098"};
    if (CodPais > 0)
        l << "where pais = " + QString::number(CodPais);
    l << "order by nombre";
    cargo_combo(Cmb, cons, l, FormaCombo("nombre"));
}

bool Ciudades::ciudad_existe(const QString &nombre, int pais, int codigo)
{
    return hay_fila(cons, {"select * from TR600098 where nombre=" + cons.StrQuoted(nombre),
                           "and codigo<>" + QString::number(codigo), "and pais=" + QString::number(pais)});
}

double Ciudades::DoyDistanciaDosPuntos(int origen, int frontera, int destino)
{
    return doy_real(cons, {"select distancia from TR600113", "where origen = " + QString::number(origen),
                           "and destino = " + QString::number(destino), "and frontera = " + QString::number(frontera)},
                    -1);
}

void Ciudades::GuardoDistanciaDosPuntos(int origen, int frontera, int destino, double Distancia)
{
    const QString O = QString::number(origen), D = QString::number(destino), F = QString::number(frontera);
    ejecuto(cons, {"delete from TR600113", "where (destino = " + D, "and origen = " + O, "and frontera = " + F + ")",
                   " or ", "(destino = " + O, "and origen = " + D, "and frontera = " + F + ")"});
    ejecuto(cons, {"insert into TR600113 (origen,destino,frontera,distancia) values (", O + ",", D + ",", F + ",",
                   cons.FloatToStr(Distancia) + ")"});
}
