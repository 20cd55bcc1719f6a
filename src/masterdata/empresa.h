// SPDX-License-Identifier: LicenseRef-Orvelina
// The carrier companies (category 3) with their carrier data (TR600010: the
// representative's and second document, place, authorised-operator flag,
// permit, insurance and the default account-and-order flag) and their CRT
// and MIC numbering per country.
#pragma once

#include "masterdata/empresas.h"
#include "masterdata/numeraciones.h"

#include <QDateTime>

class empresa : public empresas {
public:
    explicit empresa(DBConn *db);

    void inicializo();
    // Company, carrier data and numbering; false when the company has no
    // row (then the fields stay cleared).
    bool cargo(int codigo);
    // The company whose second document number is num (trimmed).
    bool cargo_por_NumDocumento(const QString &num);
    // Company, carrier data (updated in place, so that columns kept by other
    // software and the default flag survive) and numbering.
    void salvo();

    // The default account-and-order company; 0 when none.
    int doy_empresa_por_default();
    bool es_cuentaYOrden_por_default(int codigo);
    // Makes that company the only default, in one transaction; a company
    // without carrier data gets a bare carrier row to hold the flag.
    void seteo_default_cuentaYOrden(int codigo);

    // Numbering. The stored sequence value is the number of the next
    // document; a country without a row of its own uses country 0's, except
    // where said otherwise.
    // The next number formatted with its mask; numero gets it.
    QString numero_documento(const QString &tipo, int pais, int &numero);
    // The same with the row of exactly that country (empty and 0 without one).
    QString doyNumeroFormateadoPorEmpresaPais(const QString &tipo, int pais, int &numero);
    // numero was used: stores numero + 1 as that sequence's next number,
    // and only that, unless another workstation has moved the sequence
    // further (see Numeraciones::avanzo_secuencia).
    void seteo_ultimo(const QString &tipo, int pais, int numero);
    // A number typed by hand: when its number (not below numero) formats back
    // to exactly the typed text, the next one is stored and saved; false when
    // it does not.
    bool seteo_ultimoNew(const QString &tipo, const QString &numArmado, int pais, int numero);

    TImpQuery cons2; // TR600010 and the default-company queries
    int id = 0;
    int tipo_doc_rep = 0;
    QString nro_doc_rep;
    int tipo_doc_ex = 0;
    QString nro_doc_ex;
    QString lugar;
    bool oea = false;
    QString celular;
    QString nroPermiso;
    QString nroSeguro;
    QDateTime vencimientoSeguro;
    ::Numeraciones Numeraciones;

private:
    Campos campos_transportista();
    Numeracion *numeracion_o_general(int pais);
};
