// SPDX-License-Identifier: LicenseRef-Orvelina
// Current-account movements (TR000045): one row per posted document of a
// client's account, written when an invoice or a paper debit note is saved
// and removed when it is annulled or deleted. One object lives for the
// process on the invoicing connection; the caller fills the fields of the
// row at hand and calls salvo.
//
// A movement belongs to its document by the document's key (documento), so
// invoices of different CFE types or series that share a number keep a row
// each. Rows written before the key was kept carry none; doy_codigo_de_documento
// finds such a row by kind and number, never one of another client, and the
// next save gives it its key.
//
// Statements run on the invoicing connection and join a transaction open
// there (the document's save).
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class DBConn;

class cuenta_cte {
public:
    // Completes TR000045 with the columns it lacks (cod_cli, documento).
    explicit cuenta_cte(DBConn *db);

    // Stores the row in the fields: a new row (codigo 0) takes its key
    // through ProximoCodigo first; then every column is written, the client
    // too.
    void salvo();
    // Highest codigo plus one; 1 on an empty table.
    int doy_correlativo();
    // The key of the first row of that kind and number; 0 when none.
    int doy_codigo(const QString &tip, int num);
    // The key of the document's row: by its key, else a row of that kind and
    // number written without one and not known to be another client's than
    // cli (any client when cli is 0); 0 when none.
    int doy_codigo_de_documento(const QString &tip, int documento, int num, int cli);
    // Writes the document's row (its own key kept when it has one): kind,
    // key, number, client, date, currency and amount.
    void salvo_documento(const QString &tip, int doc, int num, int cli, const QDateTime &f, int mon, double imp);
    // Deletes the document's row (and, when num is above 0 and no row
    // carries its key, a row of that kind and number written without a key
    // that is not known to be another client's than cli).
    void elimino_de_documento(const QString &tip, int documento, int num, int cli);
    // The client names of the rows without a client code, once each, by name.
    orv::FilasLista cargoLV_docSinCliente();

    TImpQuery cons;

    int codigo = 0;
    int cliente = 0; // client code
    int numero = 0;  // the document's number (an invoice's CFE number)
    QDateTime fecha;
    QString tipo; // "F" invoice, "D" paper debit note, "R" receipt, "C" credit note
    int moneda = 0;
    double importe = 0;
    int documento = 0; // the document's key

private:
    Campos campos();
    // The conditions of the rows of that kind and number written without a
    // key that may be the document's of client cli.
    QStringList sin_clave(const QString &tip, int num, int cli);
};
