// SPDX-License-Identifier: LicenseRef-Orvelina
// The billing indicators of the CFE lines (DGI00012, with the flag of the
// ones the office uses) and their VAT rates in time (DGI00013). Both tables
// are created and seeded on first use. One object lives for the process, on
// the invoicing connection.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class DBConn;

class EIndicadores_facturacion {
public:
    explicit EIndicadores_facturacion(DBConn *db);
    ~EIndicadores_facturacion();
    EIndicadores_facturacion(const EIndicadores_facturacion &) = delete;
    EIndicadores_facturacion &operator=(const EIndicadores_facturacion &) = delete;

    void set_activo(int cod, bool act);
    // Items "code: text" with the code as item data, active ones unless
    // listaTodos; addEmpty adds a last empty item without data.
    orv::ListaCombo cargo_combo(bool listaTodos, bool addEmpty);
    // The one item of that code, added after those the combo has; none for
    // an unknown code.
    orv::ListaCombo cargo_EnCombo(int cod);
    // The settings list, one row per indicator: code, text, validity dates
    // and rate of the row that rules today ("-" and 0.00 when none); the
    // row's data holds the code, ticked when active.
    orv::FilasLista cargo_lv();
    // The VAT rate in percent: on a date (invalid date: none) the covering
    // row with the earliest start, without a date the row of highest order;
    // 0 when no row.
    double doy_tasa(int cod, const QDate &venc = QDate());
    QString doy_nombre(int cod);
    int doy_codigo(const QString &nombre);
    bool esta_activo(int cod);

    // Row operations on one indicator (the row fields below).
    void inicializar();
    bool cargo(int cod);
    bool salvo();
    bool esta_valido() const;

    int codigo = 0;
    QString texto;
    QDateTime desde;
    QDateTime hasta;
    double monto = 0;
    int activo = 0;

private:
    Campos campos();
    void creo_tablas();
    // Clears the validity and amount, which no load reads.
    void inicializo_vigencia();

    std::unique_ptr<TImpQuery> cons;
};
