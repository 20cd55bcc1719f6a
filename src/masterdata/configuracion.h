// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing settings: the single row of CONFIG_FACT (company name, rules
// for lines and addenda, the automatic mailing of receipts and its SMTP
// account) and three printing flags of the user kept in the settings store.
#pragma once

#include "data/campos.h"
#include "data/timpquery.h"

#include <QStringList>
#include <functional>

class DBConn;

class Configuracion {
public:
    explicit Configuracion(DBConn *db);

    // Loads the row (creating it, named "-", when the table is empty), then
    // the user's flags. Raises when a column is missing.
    void cargo();
    // Writes the row (inserting it when the table is empty). False when the
    // row could not be written (a database without the mail columns, for
    // one).
    bool salvo_fila();
    // salvo_fila, then, when the row was written, the user's flags. A save
    // inside a larger transaction calls salvo_fila and writes the flags once
    // it has committed: the registry takes no part in the rollback.
    bool salvo();
    void cargo_regWindows();
    // False when a flag could not be stored (a store the user may only read).
    bool salvo_regWindows();

    // Always 1.
    int numcopias() const { return 1; }
    // The issuer's RUT of the e-invoicing configuration; the empty text when
    // no source is set or reading it fails.
    QString ruc() const;
    // Where ruc() reads from; set by whoever builds the shared objects.
    std::function<QString()> fuente_rut;

    TImpQuery cons;
    QString rut; // not filled: ruc() gives the RUT
    QString nombre_empresa;
    bool concepto_obligatorio = false;
    bool concepto_valorNulo = false;
    int caractlinea = 0;
    int ws_fact = 0;
    int Tipo_ws_fact = 0;
    bool AdendaMultiplePorDefecto = false;
    bool cantidadPorImporte = false;
    bool EnvioRecibos = false;
    QString EnvioMail_Host;
    int EnvioMail_Port = 0;
    QString EnvioMail_Username;
    QString EnvioMail_Password;
    QString EnvioMail_Remitente;
    QString EnvioMail_Nombre;
    QString EnvioMail_cco;
    QStringList EnvioMail_Texto;
    bool EnvioMail_valida_mail = false;
    bool addSoapSecure = false;
    bool NoImprimirCeroEnCantidades = false;
    bool NoImprimirCeroEnLineas = false;
    // While false the print-data updates of the transport side do nothing.
    bool tiene_impresion = false;

private:
    Campos campos();
    // Inserts the single row with that name and the settings at 0.
    void creo_fila(const QString &empresa);
};
