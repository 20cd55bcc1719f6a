// SPDX-License-Identifier: LicenseRef-Orvelina
// What the tax authority's CFE schema (DGITypes.xsd, CFEType.xsd) lets the
// elements the CFE writer fills carry: the ranges of its numbers, the shapes
// of its codes and the codes of its lists. The writer refuses a document
// with a value outside them instead of writing a CFE the service rejects,
// and the CAE ranges are checked against the same limits when they are
// taken in.
#pragma once

#include "common/dinero.h"

#include <QDate>
#include <QString>

namespace esquema_cfe {

// A CFE number, a CAE range's first and last number: 1..9,999,999 (7 digits).
inline constexpr int kNumeroMaximo = 9999999;
bool numero_cfe(qint64 n);

// Amounts (15 integer digits, 2 decimals), quantities (14 and 3), unit
// prices (11 and 6, never negative), rates and percentages (3 and 3): the
// value as written, rounded to its decimals, within the schema's range.
bool monto(const Dinero &v);
bool cantidad(const Dinero &v);
bool precio_unitario(const Dinero &v);
bool porcentaje(const Dinero &v);
// An exchange rate: 0.001 to 9,999.999 once rounded to 3 decimals.
bool tipo_cambio(const Dinero &v);

// A series: one capital letter, two, or a digit 1-9 and a capital letter.
bool serie(const QString &s);
// A whole number of at most `cifras` digits, written as digits only
// (leading zeros allowed).
bool digitos(const QString &s, int cifras);
// An issuing date (2011-10-01 .. 2050-12-31) and a due date (2000-01-01 ..).
bool fecha_emision(const QDate &d);
bool fecha_vencimiento(const QDate &d);
// A date written "yyyy-MM-dd" (the CAE's expiry).
bool fecha_iso(const QString &s);
// An Incoterm of one to three letters, or "N/A".
bool clausula_venta(const QString &s);

// Codes of the schema's lists.
bool tipo_cfe(const QString &tipo); // CFEType: 101 .. 282
bool pais(const QString &codigo);   // CodPaisType
bool moneda(const QString &codigo); // TipMonType
bool modalidad_venta(int v);        // ModVentaType
bool via_transporte(int v);         // ViaTranspType
bool tasa_iva(const Dinero &tasa);  // TasaIVAType: 10 or 22
// The type codes a CFE body (eTck, eFact...) admits; false for an unknown body.
bool tipo_de_cuerpo(const QString &cuerpo, const QString &tipo);
// The most lines a CFE body holds: 700 for an e-Ticket, 200 for the rest.
int lineas_maximas(const QString &cuerpo);
// The same by the CFE type ("101" is an e-Ticket, "111" an e-Factura).
int lineas_maximas_del_tipo(const QString &tipo);

} // namespace esquema_cfe
