// SPDX-License-Identifier: LicenseRef-Orvelina
// Places, keyed by name (DUA00132, transport database).
#pragma once

#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;
class QComboBox;
class QLineEdit;
class QTreeWidget;

class lugares {
public:
    explicit lugares(DBConn *db);

    // Inserts the place when its name is new, then sets its code.
    void salvo();
    bool cargo(const QString &lugarBuscado);
    void elimino(const QString &lugarBuscado);
    void cargo_combo(QComboBox *combo);
    // Adds the place with a blank code when the name is new.
    void actualizo(const QString &lugarNuevo);
    QString doy_codigo(const QString &lugarBuscado);
    // Completes the edit box's text with the first place that begins with it.
    void doy_lugar(QLineEdit *edit);
    void cargo_listview(QTreeWidget *lista);
    // Replaces the whole table by the list's items (caption = place, first
    // sub-item = code).
    void salvo_listview(QTreeWidget *lista);

    TImpQuery cons;
    QString lugar;
    QString codigo;

private:
    Campos campos();
};
