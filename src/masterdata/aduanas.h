// SPDX-License-Identifier: LicenseRef-Orvelina
// Customs offices: the authority's (DUA00002, customs reference database,
// codes above 0) and the agency's own (TR600118, transport database, codes 0
// and below, new ones counting down from -1) in one code space.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <functional>

class DBConn;

class aduanas {
public:
    // db: customs reference connection; dbMic: transport connection.
    aduanas(DBConn *db, DBConn *dbMic);

    void inicializo();
    // Loads the office whose authority code is that text.
    bool cargoPorNombre(const QString &codigoDna);
    // Loads the office of that code, from the table the code's sign selects.
    bool Cargo(int codigo);
    void eliminar(int codigo);
    // The authority's names of the country, then the own ones.
    orv::ListaCombo CargoCombo(int pais);
    orv::ListaCombo CargoComboPropias(int pais);
    QString doyCodigo(int codigo, int pais);
    QString doy_Nombre(int codigo);
    int Doy_Codigo_Por_Nombre_y_Pais(const QString &nombre, int pais);
    QString doy_CodigoDNA(int codigo);
    bool existe_nombre(const QString &nombre, int pais, int codigo);
    bool existe_codigo_dna(const QString &codigoDna, int pais, int codigo);
    // Saves the current own office; a new one takes the lowest code minus 1.
    // An authority's office, or an own one no longer stored, raises.
    void salvo();

    int id() const { return codigo; }

    TImpQuery cons;   // customs reference: DUA00002
    TImpQuery consBD; // transport: TR600118
    int codigo = 0;
    QString Codigo_DNA;
    int Pais = 0;
    QString Nombre;
    // Runs between the MIN query of a new own office and its insert (tests
    // use it to play another workstation taking the code).
    std::function<void()> alReservar;

private:
    Campos campos(const Tabla &tabla);
    void agrego_combo(orv::ListaCombo &lista, TImpQuery &q, const QString &tabla, int pais);
};
