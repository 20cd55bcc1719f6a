// SPDX-License-Identifier: LicenseRef-Orvelina
// Package kinds of the customs authority (DUA00016, customs reference
// database), text-coded; read once into memory at construction, and kept
// in step with the changes made through this object.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <deque>

class DBConn;

class bultos {
public:
    // One row of DUA00016 held in memory.
    struct Tdato {
        QString codigo;
        QString Cod_Externo;
        QString nombre;
        int granel = 0;

        Campos campos();
    };
    // The in-memory copy, in name order.
    class TDatos {
    public:
        Tdato &add();
        const Tdato &get_item(int indice) const { return items_.at(std::size_t(indice)); }
        Tdato &get_item(int indice) { return items_.at(std::size_t(indice)); }
        int count() const { return int(items_.size()); }
        // Drops the rows of that code and external code.
        void quito(const QString &codigo, const QString &codExterno);

    private:
        std::deque<Tdato> items_;
    };

    explicit bultos(DBConn *db);

    // Answered from memory; codes and names compare exactly, the last match wins.
    QString doy_nombre(const QString &codigo) const;
    QString doy_codigo(const QString &nombre) const;
    bool es_granel(const QString &codigo) const;
    orv::ListaCombo cargo_combo_nombre() const;
    orv::ListaCombo cargo_combo_codigo() const;
    // Names carrying their code text.
    orv::ListaCombo cargo_combo_conCodigoNombre() const;

    // Read from the table.
    QString doy_codigo_ext(const QString &nombre);
    void grabo_cod_ext(const QString &codigo, const QString &codExterno);
    QString doy_nombre_ext(const QString &codExterno);
    orv::FilasLista CargoLv();
    bool EstaDuplicado(const QString &codigo);
    void Elimino(const QString &codigo, const QString &codExterno);

    TImpQuery cons;
    TDatos datos;
    QString codigo;

private:
    const Tdato *ultimo(const QString Tdato::*campo, const QString &valor) const;
    orv::ListaCombo lista(const QString Tdato::*texto, bool conCodigo) const;
};
