// SPDX-License-Identifier: LicenseRef-Orvelina
// The program's own counters and print settings per document kind (TR000050:
// "F" invoices, "R" receipts, "C" credit notes): whether the program
// proposes the number, the next number, the copies printed and whether each
// copy carries its name (TR000054: copy number, name). Receipts take their
// number from here; invoices and credit notes only their copies, since the
// CAE numbering gives their numbers. One object lives for the process on the
// invoicing connection.
//
// Until a kind has its row the readers give the defaults: next number 1
// with proposing on, two copies, no copy names; a row whose copies were
// never set (the one the first receipt makes) keeps two copies.
#pragma once

#include "data/timpquery.h"
#include "report/trep_factura.h"

#include <QString>

class DBConn;

class numeros {
public:
    explicit numeros(DBConn *db);

    // The next number of a kind; numera := whether the program proposes it.
    int doy_nueva_factura(bool &numera) { return doy_nuevo(QStringLiteral("F"), numera); }
    int doy_nuevo_recibo(bool &numera) { return doy_nuevo(QStringLiteral("R"), numera); }
    int doy_nuevo_credito(bool &numera) { return doy_nuevo(QStringLiteral("C"), numera); }
    // numero was used: the next number becomes numero + 1, unless the
    // counter is past it already (a counter never goes back, so no number
    // is offered twice). A kind without its row gets one, proposing on.
    void salvo(const QString &tipo, int numero);
    // The settings of a kind from the settings screen: proposing, copies,
    // and the next number (never below the one stored).
    void marco_numeracion(const QString &tipo, bool numera, int numero, int copias);
    int copias_factura() { return copias(QStringLiteral("F")); }
    int copias_recibo() { return copias(QStringLiteral("R")); }
    int copias_credito() { return copias(QStringLiteral("C")); }
    // Whether copies carry their names: the flag of the first row; false
    // without rows.
    bool doy_print_vias();
    // Sets that flag on every kind's row; a failure is passed over.
    void set_print_vias(bool print_via);
    // The name of copy i (from 1); empty when there is none.
    QString doy_desc_vias(int i);

    TImpQuery cons;

private:
    int doy_nuevo(const QString &tipo, bool &numera);
    int copias(const QString &tipo);
    bool hay_fila_de(const QString &tipo);
};

// The copies of the paper prints from the counters: how many, and each
// copy's caption when the counters ask for captions.
CopiasPapel copias_papel_factura(numeros &n);
CopiasPapel copias_papel_credito(numeros &n);
