// SPDX-License-Identifier: LicenseRef-Orvelina
// A transport database as the companion program leaves it (its tables in
// place), with the MIC tables that the CRT's balances read, plus the small
// helpers the transport tests share.
#pragma once

#include "qtprinters.h"
#include "testdb.h"

#include <QStringList>

class crt;

class TransporteTest : public DbTest {
protected:
    void SetUp() override;

    DBConn *transporte() { return db(); }
    // "a|b|c" per row, NULL as empty.
    QStringList filas(DBConn *c, const QString &select);
    QStringList filas(const QString &select) { return filas(transporte(), select); }
    // The column names of a table, lower case, sorted.
    QStringList columnas(DBConn *c, const QString &tabla);
    int entero(const QString &select) { return scalar(transporte(), select).toInt(); }

    // A CRT of the company with the given sender and addressee and one goods
    // line per description; its code.
    int nuevo_crt(crt &c, const QString &numero, int empresa, int remitente = 0, int destinatario = 0,
                  const QStringList &descripciones = {"MERCADERIA"});
};
