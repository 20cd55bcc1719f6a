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
bool es_remito_exportacion(const QString &tipo); // 124, 224
// The internal, non-electronic kinds used outside production: F01, C01, D01.
bool es_cfe_interno(const QString &tipo);
// The CFE type a document of an internal kind is posted as, by its
// receiver: "F01" 111 with a RUT, 101 without; "F02" 141 / 131; "D01"
// 113 / 103; "C01" 112 / 102; "C02" 142 / 132; "H01" 181. Any other text
// (a CFE type already) unchanged. Every billing document claims its number
// in the register under this type and keeps its own kind in its table; the
// internal kind's ranges number it where this type has none.
QString tipo_cfe_posteado(const QString &tipo, bool receptorConRut);
// The kind is one of those internal kinds.
bool es_tipo_interno(const QString &tipo);
// The CFE type of the same kind for a receiver with, or without, a RUT:
// an e-Ticket's is the e-Factura, and a document on behalf of a third party
// stays so (131 / 141, 133 / 143). A type with no such counterpart (an export type, an
// internal kind) is itself.
QString tipo_para_receptor(const QString &tipo, bool receptorConRut);

// The letter under which the register of electronic documents (DGI00002,
// column TipoDoc) files a billing document, next to the document's key. The
// numbering finds a document's number again by this letter and key, so the
// numbering and the register take it from here and nowhere else. The type
// catalogue has letters of its own ("H" delivery note, "D" debit note) that
// say what a type is, not which document table holds it.
namespace letra_registro {
inline constexpr char Factura[] = "F";   // invoices, and the debit notes the invoice object makes
inline constexpr char Credito[] = "C";   // credit notes
inline constexpr char Resguardo[] = "G"; // withholding receipts
inline constexpr char Remito[] = "M";    // delivery notes
} // namespace letra_registro
// The letter of the document that sends a CFE type: "C" for credit notes
// (x02, x12, x22 ... and C01), "G" for e-Resguardos (182, 282), "M" for
// e-Remitos (181, 281, 124, 224), "F" for every other type.
QString letra_de_registro(const QString &tipoCfe);

// A RUT: twelve digits, the last one the check digit; anything else in the
// text (a thirteenth digit, a letter, a separator) is no valid RUT.
bool ValidarRut(const QString &rut);

// The check digit of an identity-card number given without it. Raises
// EOrvError when the text is not a whole number.
int DigitoCedula(const QString &numero);

// An identity card whose last character is its check digit; ".", "/", "-"
// and blanks are ignored. Valid only as digits, at most seven before the
// check digit (zeros in front aside): a text that holds anything else is not.
bool ValidarCedula(const QString &cedula);
