// SPDX-License-Identifier: LicenseRef-Orvelina
// The statement kit every data object uses with its query object. Each
// routine closes the query and replaces its text by the given lines first,
// so no routine depends on what another left behind:
//
//     if (abro(cons, {"select nombre from TR600028", "where codigo=" + num(codigo)}))
//         ...cons.FieldByName("nombre")...;        // the query is left open on the row
//     ejecuto(cons, {"delete from TR600028", "where codigo=" + num(codigo)});
//     const QString n = doy_texto(cons, {...});   // one value; the query is closed again
//
// Errors raise (EDatabaseError). The few statements whose failure is
// expected say so at the call: sondeo (a probe), intento (a statement that
// may fail and is then passed over).
//
// Literals: integers with num(), texts with the query's StrQuoted, floats
// with FloatToStr, dates kept as "yyyyMMdd" text with fecha_a_texto. The
// columns of a declared table are written and read by campos.h instead.
#pragma once

#include "data/timpquery.h"

#include <QDateTime>
#include <QStringList>

namespace sql {

// An integer literal.
inline QString num(qint64 n) { return QString::number(n); }

// Closes the query and replaces its text by these lines.
void preparo(TImpQuery &q, const QStringList &lineas);
// Runs a SELECT; true when a row came back. The query is left open on it.
bool abro(TImpQuery &q, const QStringList &lineas);
// Runs any other statement.
void ejecuto(TImpQuery &q, const QStringList &lineas);
// A SELECT that only asks whether a row exists; the query is closed again.
bool hay_fila(TImpQuery &q, const QStringList &lineas);
// Locks the row of that key for the rest of the transaction: an update that
// sets the key to itself changes nothing, and locks the row on every engine
// (SQLite holds the whole database from the transaction's start). No row of
// that key locks nothing.
void bloqueo_fila(TImpQuery &q, const QString &tabla, const QString &columnaClave, qint64 clave);
// The rows of those keys locked in key order, as bloqueo_fila would lock
// them one after the other, in a statement per few hundred keys where the
// engine has a form for it. Repeated keys count once.
void bloqueo_filas(TImpQuery &q, const QString &tabla, const QString &columnaClave, QList<qint64> claves);

// The first column of the first row, or the default when no row came back;
// the query is closed again. NULL reads as empty text or 0.
QString doy_texto(TImpQuery &q, const QStringList &lineas, const QString &defecto = QString());
int doy_entero(TImpQuery &q, const QStringList &lineas, int defecto = 0);
double doy_real(TImpQuery &q, const QStringList &lineas, double defecto = 0.0);

// A new key for the table through ProximoCodigo; raises when no key could be
// reserved, so that a save never goes on as if it had one.
int proximo_codigo(TImpQuery &q, const QString &tabla, const QString &clave = QStringLiteral("CODIGO"));

// The table probe: opens the lines; any failure means the table (or the
// probed column) is missing, and the answer is false.
bool sondeo(TImpQuery &q, const QStringList &lineas);
// Runs the statement and tells whether it ran; a failure is passed over.
bool intento(TImpQuery &q, const QStringList &lineas);
// Runs each statement on its own; a failure travels to the caller.
void ejecuto_cada(TImpQuery &q, const QList<QStringList> &sentencias);

// Dates kept as "yyyyMMdd" text. The zero date-time ("18991230") stands for
// no date.
QDateTime fecha_cero();
// A date-time as its stored text (the zero date's when null).
QString fecha_a_texto(const QDateTime &f);
// A stored text read back; the zero date when it is no date.
QDateTime texto_a_fecha(const QString &texto);

// A long text cut into pieces of at most largo characters, in order, as the
// tables that keep one text in numbered rows store it; empty gives none. A
// character of two UTF-16 units stays whole: its piece is one shorter.
QStringList piezas(const QString &texto, int largo);

} // namespace sql
