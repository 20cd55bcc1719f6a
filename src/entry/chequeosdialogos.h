// SPDX-License-Identifier: LicenseRef-Orvelina
// The ordered checks of the small entry dialogs, without widgets: each takes
// what the dialog's controls hold and answers the first failure (message and
// the objectName of the control to focus), or nothing when all pass. The
// dialogs show it with kit::rechazo.
#pragma once

#include "common/dinero.h"
#include "entry/kitformulario.h"

#include <QDate>
#include <QString>
#include <optional>

// A text typed as an amount: empty is 0; nullopt when it is no number.
std::optional<Dinero> importe_tecleado(const QString &texto);
// A whole number above 0 typed alone ("12", not "12a", "0" or "-3").
std::optional<int> entero_positivo(const QString &texto);

// The two settings flags the concept lines obey (the settings row).
struct ReglasConcepto {
    bool obligatorio = false; // concepto_obligatorio: a concept and a text are required
    bool valorNulo = false;   // concepto_valorNulo: an amount of 0 is accepted
};

// What a line dialog (invoice line, receipt line) holds.
struct EntradaLinea {
    int concepto = 0; // the chosen concept's code; 0 for none or the blank entry
    QString descripcion;
    QString importe;
    QString cantidad;
    QString unidad;
    int indicador = 0; // the chosen VAT indicator; 0 for none
};

// The invoice line dialog, in order: the concept and its text when
// required, the amount (never negative; 0 only when allowed), a quantity
// that reads as a number, quantity and unit when required, and the VAT indicator when conIva.
std::optional<kit::Falla> chequeo_linea(const EntradaLinea &e, const ReglasConcepto &r, bool cantOblig, bool conIva);

// The concept dialog: a name (trimmed); a name another concept bears.
std::optional<kit::Falla> chequeo_concepto(const QString &nombre, bool otroConEseNombre);

// The client, currency and period prompt.
std::optional<kit::Falla> chequeo_periodo(bool hayCliente, bool hayMoneda, const QDate &desde, const QDate &hasta);

// The withholding line: with "Anulacion" the annulled receipt's number.
std::optional<kit::Falla> chequeo_resguardo(bool anulacion, const QString &numero);
// Whether a typed amount is not below 0; a text that is no amount passes
// (the check of its form tells it).
bool no_negativo(const QString &tecleado);
// The withholding line's typed rate and base, neither below 0: a negative
// one withholds a negative amount, which no e-Resguardo carries, so the
// document would be numbered and never go out.
std::optional<kit::Falla> chequeo_signos_retencion(const QString &tasa, const QString &base);
// A withholding rate as every withholding line takes it, from the invoice
// form or the withholding receipt's own: above 0 and at most 100 (none
// withholds nothing, nor more than its base).
std::optional<kit::Falla> chequeo_tasa_retencion(const QString &tasa);
// The withheld amount of a rate and a base, as the dialog shows it: two
// decimals right-aligned in 15 characters; blank when either is no number.
QString valor_retenido(const QString &tasa, const QString &base);

// The document picker: a type, and a number above 0 (etiqueta names it in
// the message, as the picker's label shows it).
std::optional<kit::Falla> chequeo_documento(bool hayTipo, const QString &numero, const QString &etiqueta);
