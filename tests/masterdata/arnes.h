// SPDX-License-Identifier: LicenseRef-Orvelina
// The shared harness every catalogue runs through: one row per catalogue
// saying what its constructor creates, what it seeds, the keys its first
// records get and what its combo box and list show; the verbs are reached
// through small adapters so that one set of tests drives them all.
#pragma once

#include "common/filas.h"
#include "qtprinters.h"
#include "testdb.h"

#include <QStringList>
#include <functional>
#include <optional>

struct Bases {
    DBConn *aduana = nullptr;     // customs reference database
    DBConn *transporte = nullptr; // transport database
};

// A catalogue's verbs as the harness uses them; an empty function is a verb
// the catalogue does not offer.
struct Verbos {
    std::function<void(const Bases &)> construyo;                // a new object, dropping the previous one
    std::function<bool()> se_creo_tabla;                         // its se_creo_tabla flag
    std::function<QString(const Bases &, const QString &)> alta; // a new record by name; its key
    std::function<QString(const QString &)> cargo;               // loads by key: the name loaded, empty when none
    std::function<QString(const QString &)> doy_nombre;          // by key
    std::function<QString(const QString &)> doy_codigo;          // by name: the key as text
    std::function<void(const QString &)> baja;                   // deletes by key
    std::function<orv::ListaCombo()> combo;
    std::function<orv::FilasLista()> lista;
    // Sets the hook that runs between ProximoCodigo's MAX and its insert.
    std::function<void(std::function<void()>)> al_reservar;
};

struct CasoCatalogo {
    const char *nombre;
    std::function<Verbos()> verbos;
    QStringList creadas;   // schema objects its first construction creates: "table:x", "index:x"
    QStringList unicos;    // those of its indexes that must be unique
    QStringList vacio;     // tables emptied before the fixture rows (seeded ones)
    QString semillas;      // a SELECT over the seeds; empty = none
    QStringList sembradas; // its rows, "a|b|c"
    QStringList claves;    // keys of BETA, ALFA, GAMMA and O'HARA, added in that order
    QString ausente;       // a key no record has
    QString sinNombre;     // doy_nombre of that key
    QString sinCodigo;     // doy_codigo of a name no record has
    QStringList combo;     // items after the fixture: "text" or "text=code"
    int seleccion = -1;    // the current index of an empty combo once filled
    QStringList lista;     // items: "[x] " / "[ ] " when checkable, then "caption|sub|sub"
};

const QList<CasoCatalogo> &casos_catalogo();

// A customs reference and a transport database, with the tables another
// program creates already there.
class BasesTest : public DbTest {
protected:
    void SetUp() override;
    DBConn *aduana() { return b_.aduana; }
    DBConn *transporte() { return b_.transporte; }

    Bases b_;
};

// Helpers shared by the catalogue tests.
QStringList esquema(DBConn *db); // "table:x" / "index:x", lower case, sorted
bool indice_unico(DBConn *db, const QString &indice);
QStringList filas(DBConn *db, const QString &select);  // "a|b|c" per row, NULL as empty
QStringList items_combo(const orv::ListaCombo &combo); // "text" or "text=code" / "text='code'"
// The current index of an empty combo filled with the items: its only item
// when the list selects it, else none.
int seleccion(const orv::ListaCombo &combo);
QStringList items_lista(const orv::FilasLista &lista); // "[x] " / "[ ] " when checkable, "a|b|c"
void ejecuto_sql(DBConn *db, const QString &sql);      // raises on error
