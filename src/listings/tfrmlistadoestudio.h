// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado Estudio": the accountant's export of a period into the folder
// the office keeps for it ([CONTADOR] "RUTA_EXPO"). "Generar" checks the
// period, remembers the folder, writes the file (asientos.h) and offers to
// open the folder; a file that cannot be written is told, never passed over.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class DBConn;
class QLineEdit;
class QPushButton;
class TCuentas;
class TReferencias;
namespace kit {
class EditFecha;
}

class TfrmListadoEstudio : public QDialog {
    Q_OBJECT
public:
    struct Objetos {
        DBConn *fact = nullptr;       // the documents and rates
        DBConn *transporte = nullptr; // the clients
        TCuentas *cuentas = nullptr;
        TReferencias *referencias = nullptr;
        bool cantidadPorImporte = false; // invoice line amounts are unit prices
    };

    // The folder from the settings, the period the previous month of hoy.
    explicit TfrmListadoEstudio(const Objetos &o, QWidget *parent = nullptr, const QDate &hoy = QDate::currentDate());

    // "Generar": the checks in order ("Fecha desde incorrecta", "Fecha hasta
    // incorrecta", "Fecha desde mayor a la fecha hasta"), the folder stored,
    // the file written and the folder offered; the button is disabled while
    // the file is made.
    void btnBuscarClick();
    // Reads the accounts and codes again, builds the entries of the period
    // and writes the file; its path. Raises when the accounts or the
    // documents cannot be read or the file cannot be written.
    QString generarArchivo();

    QLineEdit *txtRuta;
    kit::EditFecha *txtDesde;
    kit::EditFecha *txtHasta;
    QPushButton *btnBuscar;

    QString ultimoArchivo; // the file the last "Generar" wrote

private:
    Objetos o_;
};
