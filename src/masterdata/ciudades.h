// SPDX-License-Identifier: LicenseRef-Orvelina
// Cities (TR600098) and road distances between places (TR600113), transport
// database.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;

class Ciudades {
public:
    explicit Ciudades(DBConn *db);

    void inicializo();
    bool CargoCiudad(int Cod);
    QString Doy_nombre(int Cod);
    void SalvoCiudad();
    void Eliminar(int codigo);
    int doy_Codigo_Por_Pais_y_Nombre(int CodPais, const QString &NombreCiudad);
    QString doy_Codigo_ISO(int codigo);
    // A country's cities, or all of them for a country of 0 or below.
    orv::ListaCombo CargoCombo(int CodPais);
    // Another city of the country has that name.
    bool ciudad_existe(const QString &nombre, int pais, int codigo);
    // The distance of the route: the one stored in that direction, else the
    // one stored the other way; -1 when none.
    double DoyDistanciaDosPuntos(int origen, int frontera, int destino);
    // Replaces the distance of both directions by this one, in one
    // transaction.
    void GuardoDistanciaDosPuntos(int origen, int frontera, int destino, double Distancia);

    int id() const { return Codigo; }

    int Codigo = 0;
    TImpQuery cons;
    int Pais = 0;
    QString Nombre;
    QString Codigo_ISO;

private:
    Campos campos();
};
