// SPDX-License-Identifier: LicenseRef-Orvelina
// The rules of the withholding line dialog without widgets: the ordered
// checks of its OK (every one before anything is written into the line),
// and the descriptions it offers.
#pragma once

#include "entry/kitformulario.h"

#include <QDate>
#include <QString>
#include <optional>

// What the withholding line dialog holds.
struct EntradaLineaResguardo {
    QString codigo; // as masked, "9999-999"
    QString imponible;
    QString tasa;
    bool anulacion = false;
    QString serieResguardo;
    QString nroResguardo;
    QString numeroFactura;
    QString serieFactura;
    QDate fechaFactura; // invalid: none typed
};

// In order: a rate above 0 and at most 100; an invoice date only with an
// invoice number or series; with "Anulacion" the annulled receipt's number
// (a whole number above 0) and its series.
std::optional<kit::Falla> chequeo_linea_resguardo(const EntradaLineaResguardo &e);

// The code without its mask: blank when nothing but the hyphen was typed.
QString codigo_tecleado(const QString &codigo);

// The description offered when a field is left: code, rate and base, the
// last two not blank nor zero.
QString descripcion_automatica(const QString &codigo, const QString &tasa, const QString &imponible);

// "Cargar descripcion completa": the code (a whole one of 8 characters)
// with the rate and base given, then the invoice's number, series and date.
QString descripcion_completa(const EntradaLineaResguardo &e);
