// SPDX-License-Identifier: LicenseRef-Orvelina
// Trucks (TR600005, transport database): owner, coupled semi-trailer and
// driver by code, and the insurance policy.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <QDateTime>

class DBConn;
class chofer;
class propietarios;
class semis;

class camiones {
public:
    explicit camiones(DBConn *db);

    // The catalogues that name owner, semi-trailer and driver in the lists.
    void vinculo(propietarios *p, semis *s, ::chofer *c);

    bool cargo_matricula(const QString &plate);
    QString doy_matricula(int cod);
    bool tiene_propietario(const QString &texto);
    bool cargo(int cod);
    int doy_codigo(const QString &plate);
    // Another truck has the plate.
    bool matricula_existe(const QString &plate, int cod);
    orv::ListaCombo cargo_combo();
    void salvo();
    void bajo(const QString &plate);
    void setchofer_a_matricula(const QString &choferTexto, const QString &plate);
    void inicializo();
    // Leaves the list and the total as they are.
    void listo_camiones(QStringList &lista, double &totalFletes, const QString &desde, const QString &hasta,
                        const QString &empresa, const QString &plate);
    orv::FilasLista listaParaExportar();
    void eliminar(int cod);
    // No truck keeps that driver / that owner.
    void elimino_chofer(int codChofer);
    void eliminar_propietario(int codPropietario);
    orv::FilasLista listaCamionesPorPropietario(const QString &propietario, const QString &plate);

    int id() const { return codigo; }

    int codigo = 0;
    TImpQuery cons;
    QString matricula;
    int propietario = 0;
    QString marca;
    QString modelo;
    int ano = 0;
    QString bse;
    QString mtop;
    int acoplado = 0;
    int chofer = 0;
    QString chassis;
    double arrastre = 0;
    double cap_carga = 0;
    double vol_carga = 0;
    QString nroSeguro;
    QDateTime vencimientoSeguro;

private:
    Campos campos();
    orv::FilasLista lista(const QStringList &sql, bool paraExportar);

    propietarios *propietarios_ = nullptr;
    semis *semis_ = nullptr;
    ::chofer *choferes_ = nullptr;
};
