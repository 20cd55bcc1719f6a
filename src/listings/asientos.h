// SPDX-License-Identifier: LicenseRef-Orvelina
// The accountant's export: the invoices, electronic debit notes and credit
// notes of a period as accounting entries, one per document and VAT rate,
// each posted to the accounts the mapping table (confi_asientos) gives its
// CFE type, currency, client and VAT indicator, written as a comma-separated
// text file "estudio_yyyyMMdd_hhmmss.txt" in the accountant's folder.
//
//     TAsientos a;
//     cargo_asientos(a, fact, transporte, desde, hasta, referencias, cantidadPorImporte);
//     const QString archivo = a.generarTxt(carpeta, cuentas);   // raises when it cannot be written
//
// One TCuentas and one TReferencias live for the process (the start-up
// factory makes them on the invoicing connection, creating their tables
// when missing); their rows are read when they are made.
#pragma once

#include "common/dinero.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DBConn;

// One row of confi_asientos.
class TCuenta {
public:
    QString tipoDocumento; // the CFE type it applies to
    int moneda = 0;
    QString cuenta_doc;    // column Debe
    QString cuenta_iva;    // column Haber
    QString cuenta_moneda; // column Moneda
    int coeficiente = 0;   // factor of Total and Iva
    QString libro;
    int codCliente = 0; // 0: any client
    int indicadorIva = 0;
};

class TCuentas : public EColeccion<TCuenta> {
public:
    // Creates confi_asientos when missing (and completes an older one with
    // codCliente and indicadorDeIva), then reads its rows. Errors raise.
    explicit TCuentas(DBConn *db);
    // Reads the rows again, by client and type.
    void cargo();
    // The first row of the type, currency, client and indicator; when none
    // and the client is not 0, the first of that type, currency and
    // indicator for any client (0); null when neither.
    const TCuenta *getCuenta(const QString &tipoDocumento, int moneda, int codCliente, int indicadorIva) const;

private:
    DBConn *db_;
};

// One row of expo_asientos.
class TReferencia {
public:
    QString tipo;          // "1": a VAT indicator
    QString codigoInterno; // the system's code as text
    QString codigoExterno; // the accountant's
    QString descripcion;
};

class TReferencias : public EColeccion<TReferencia> {
public:
    // Creates expo_asientos when missing, then reads its rows. Errors raise.
    explicit TReferencias(DBConn *db);
    void cargo();
    // The first row of that kind and internal code; null when none.
    const TReferencia *getReferencia(const QString &tipo, const QString &codigoInterno) const;

private:
    DBConn *db_;
};

// One entry: the lines of one VAT rate of one document.
class TAsiento {
public:
    QString tipoDocumento; // the document's CFE type
    QString fecha;         // "yyyyMMdd"
    int moneda = 0;
    int numeroDocumento = 0;
    Dinero total;         // the lines' amounts plus their VAT
    Dinero tipoDeCambio;  // the banknote buying rate of the date ("CompraB", else "Compra", else 0)
    int indicadorIva = 0; // translated through expo_asientos
    int codCliente = 0;
    Dinero importe; // the VAT
    QString rut;    // the client's RUT when its document is one
};

class TAsientos : public EColeccion<TAsiento> {
public:
    // The file's lines: the header, then one per entry (mapped: eleven
    // fields; not mapped: the day and ten zeros).
    QStringList lineas(const TCuentas &cuentas) const;
    // Writes the lines in the ANSI code page with CR LF line ends as
    // "estudio_" + the moment as yyyyMMdd_hhmmss + ".txt" in the folder; the
    // file's path. A folder that is not there or a file that cannot be
    // written raises EOrvError with the reason.
    QString generarTxt(const QString &carpeta, const TCuentas &cuentas,
                       const QDateTime &momento = QDateTime::currentDateTime()) const;
};

// The header line of the file.
extern const char kCabeceraEstudio[];

// Empties the entries and fills them with the documents of the invoicing
// database `fact` dated from desde to hasta (whole days), neither annulled
// nor without a number: all invoices and electronic debit notes (by date,
// number), then all credit notes. A document gives one entry per VAT rate
// and indicator of its lines with an amount (a line of text alone makes
// none); an invoice line's amount is its quantity times it when amounts are
// unit prices (cantidadPorImporte), a credit-note line's is net. The clients' RUTs come from the client master of `transporte`,
// the rates of the day from the invoicing database. Database errors raise.
void cargo_asientos(TAsientos &asientos, DBConn *fact, DBConn *transporte, const QDate &desde, const QDate &hasta,
                    const TReferencias &referencias, bool cantidadPorImporte);
