// SPDX-License-Identifier: LicenseRef-Orvelina
// Semi-trailers (TR600011, transport database); second key: the plate.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;
class propietarios;
class tipo_transp;

class semis {
public:
    explicit semis(DBConn *db);

    // The catalogues that name owner and type in the lists.
    void vinculo(propietarios *p, tipo_transp *t);

    bool cargo_semi(const QString &plate);
    bool tiene_propietario(const QString &texto);
    // Clears the record first.
    bool cargo(int cod);
    // 0 without a query for a plate of blanks.
    int doy_codigo(const QString &plate);
    QString doy_matricula(int cod);
    // A plate as stored: digits and capitals A to Z only.
    static bool verifica_matricula(const QString &texto);
    // A typed plate in stored form ("xyz-12" gives "XYZ12").
    static QString arreglo_matricula(const QString &texto);
    orv::ListaCombo cargo_combo();
    void salvo();
    void bajo(const QString &plate);
    void inicializo();
    void eliminar(int cod);
    void eliminar_propietario(int codPropietario);
    orv::FilasLista listaParaExportar();
    // Another semi-trailer has the plate.
    bool existe(int cod, const QString &plate);
    orv::FilasLista listaSemiPorPropietario(const QString &propietario, const QString &plate);

    int id() const { return codigo; }

    int codigo = 0;
    TImpQuery cons;
    QString matricula;
    int propietario = 0;
    QString marca;
    QString modelo;
    int ano = 0;
    int tipo = 0;
    QString chassis;
    double arrastre = 0;
    double cap_carga = 0;
    double vol_carga = 0;
    bool se_creo_tabla = false;

private:
    Campos campos();
    orv::FilasLista lista(const QStringList &sql, bool paraExportar);

    propietarios *propietarios_ = nullptr;
    tipo_transp *tipos_ = nullptr;
};
