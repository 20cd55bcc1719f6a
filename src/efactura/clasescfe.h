// SPDX-License-Identifier: LicenseRef-Orvelina
// The kinds of CFE types that the CFE writer and the numbering's pre-check
// treat alike, and the check digits of the receiver's identity numbers.
// Every such grouping of type codes lives here and nowhere else.
#pragma once

#include <QString>

// A CFE type is a text of three digits; these compare it as exact text.
bool es_eticket(const QString &tipo);     // 101..103, 131..133
bool es_eremito(const QString &tipo);     // 181, 281
bool es_exportacion(const QString &tipo); // 121..123, 221
// The internal, non-electronic kinds used outside production: F01, C01, D01.
bool es_cfe_interno(const QString &tipo);

// A RUT: at least 12 characters, 11 digits and the check digit (characters
// past the 12th are not looked at; a non-digit counts as 0).
bool ValidarRut(const QString &rut);

// The check digit of an identity-card number given without it. Raises
// EOrvError when the text is not a whole number.
int DigitoCedula(const QString &numero);

// An identity card whose last character is its check digit; ".", "/", "-"
// and blanks are ignored. A text that holds no number is not valid.
bool ValidarCedula(const QString &cedula);
