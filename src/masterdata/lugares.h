// SPDX-License-Identifier: LicenseRef-Orvelina
// Places, keyed by name (DUA00132, transport database).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <optional>

class DBConn;

class lugares {
public:
    explicit lugares(DBConn *db);

    // Inserts the place when its name is new, then sets its code.
    void salvo();
    bool cargo(const QString &lugarBuscado);
    void elimino(const QString &lugarBuscado);
    orv::ListaCombo cargo_combo();
    // Adds the place with a blank code when the name is new.
    void actualizo(const QString &lugarNuevo);
    QString doy_codigo(const QString &lugarBuscado);
    // The first place that begins with what was typed (completion).
    std::optional<QString> doy_lugar(const QString &tecleado);
    // The named places by name: the place, then its code.
    orv::FilasLista cargo_listview();
    // Replaces the whole table by the rows (first text = place, second =
    // code), in one transaction.
    void salvo_listview(const orv::FilasLista &filas);

    TImpQuery cons;
    QString lugar;
    QString codigo;

private:
    Campos campos();
};
