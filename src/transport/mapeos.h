// SPDX-License-Identifier: LicenseRef-Orvelina
// Small lookups of the transport documents: country and package-kind names
// translated to the system's own codes (TR000060, TR000061 of the customs
// reference database) and trailers and semi-trailers by plate (TR000011 of
// the transport database). None creates its table.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

class DBConn;

// A name-to-code translation table.
class te_traduccion {
public:
    // The code of a name, or sinFila when the name has no row.
    QString doy_codigo_interno(const QString &n);
    // Stores the name's code, replacing the one it had.
    void alta(const QString &nombre, const QString &cod);

    TImpQuery cons;

protected:
    te_traduccion(DBConn *db, const char *tabla, const char *columna, const char *sinFila)
        : cons(db), tabla_(tabla), columna_(columna), sinFila_(sinFila)
    {}

private:
    QString tabla_, columna_, sinFila_;
};

class te_paises : public te_traduccion {
public:
    explicit te_paises(DBConn *db) : te_traduccion(db, "TR000060", "pais", "") {}
};

class te_bultos : public te_traduccion {
public:
    explicit te_bultos(DBConn *db) : te_traduccion(db, "TR000061", "bulto", " ") {}
};

// Trailers ("A") and semi-trailers ("S") by plate; the load capacity
// columns are read and written only while datos_remolque_ampliados is set.
class remolques {
public:
    explicit remolques(DBConn *db) : cons(db) {}

    bool acoplado(const QString &mat);
    bool semi(const QString &mat);
    bool cargo_remolque(const QString &mat);
    void salvo();
    // The plates, in the order the table gives them.
    orv::ListaCombo cargo_combo();
    void cargo_lista(QStringList &lista);
    void bajo(const QString &mat);

    TImpQuery cons;
    QString matricula;
    QString marca;
    QString codigo;
    double capcarga = 0;
    double volcarga = 0;
    QString bse;
    QString mtop;
    QString tipo;
    QString propietario;

private:
    // The upper-cased first letter of the plate's kind, an empty kind read
    // as vacio; empty when the plate has no row.
    Campos campos();
    QString letra_tipo(const QString &mat, const QString &vacio);
    bool abro_matricula(const QString &mat);
};
