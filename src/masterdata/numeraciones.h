// SPDX-License-Identifier: LicenseRef-Orvelina
// CRT and MIC sequences and number masks of a company, one row per country
// (TR600018, transport database; country 0 stands for every other country).
#pragma once

#include "data/campos.h"
#include "data/timpquery.h"

#include <QDate>
#include <vector>

class DBConn;

struct Numeracion {
    int pais = 0;
    int mic = 0; // the number of the next MIC
    int crt = 0; // the number of the next CRT
    QString formato_mic;
    QString formato_crt;

    // Its row of the company of that code.
    Campos campos(int &codigo);
};

class Numeraciones {
public:
    explicit Numeraciones(DBConn *db);

    Numeracion &add();
    Numeracion &get_item(int i) { return items_.at(i); }
    int count() const { return int(items_.size()); }
    void clear() { items_.clear(); }

    void cargo(int codigo);
    // Replaces every row of the company, in one transaction.
    void salvo(int codigo);
    // Stores one sequence (the CRT's, else the MIC's) of the item's row,
    // leaving every other value as it stands in the table: another
    // workstation may have moved it since this one loaded. A row not stored
    // yet is written whole.
    void salvo_secuencia(int codigo, const Numeracion &n, bool crt);
    // The same for a number just used: the sequence only moves on. Where
    // another workstation has moved it further already, the item takes the
    // value the table holds.
    void avanzo_secuencia(int codigo, Numeracion &n, bool crt);
    // The last item of that country; nullptr when none.
    Numeracion *doy_numeracion_para_pais(int pais);

    TImpQuery cons;

private:
    std::vector<Numeracion> items_;
};

// A number mask: a literal prefix, then sections after each "@": a number
// picture ("0" a digit always shown, "#" a digit shown when significant) or a
// date picture of "Y"/"y", "m", "d" applied to hoy. A mask without "@" is its
// own result. "UY@000000" gives UY000125 for 125; "CRT@YY@00000" gives
// CRT2400042 for 42 in 2024.
QString armo_numero(int numero, const QString &mascara, const QDate &hoy = QDate::currentDate());
// The sequence number of a typed document number: its prefix removed, then
// the date section (as wide as on hoy) before the number or the section after
// it; 0 when the prefix differs or the number is below the minimum.
int extraigo_numero(const QString &mascara, const QString &armado, int minimo, const QDate &hoy = QDate::currentDate());
