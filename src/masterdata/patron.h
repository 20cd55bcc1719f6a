// SPDX-License-Identifier: LicenseRef-Orvelina
// What every data object does with its query object, written once: statements
// assembled line by line, single-value lookups, the guarded table probe and
// the creating statements, and the combo boxes and list views filled from a
// result set. The data objects stay plain classes that call these routines.
#pragma once

#include "common/combos.h"
#include "data/timpquery.h"

#include <QDateTime>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace patron {

// Closes the query and replaces its text by these lines.
void preparo(TImpQuery &q, const QStringList &lineas);
// Runs a SELECT; true when a row came back. The query is left open on it.
bool abro(TImpQuery &q, const QStringList &lineas);
// Runs any other statement.
void ejecuto(TImpQuery &q, const QStringList &lineas);
// A SELECT that only asks whether a row exists; the query is closed again.
bool hay_fila(TImpQuery &q, const QStringList &lineas);

// The first column of the first row, or the default when no row came back;
// the query is closed again. NULL reads as empty text or 0.
QString doy_texto(TImpQuery &q, const QStringList &lineas, const QString &defecto = QString());
int doy_entero(TImpQuery &q, const QStringList &lineas, int defecto = 0);
double doy_real(TImpQuery &q, const QStringList &lineas, double defecto = 0.0);

// A new key for the table through ProximoCodigo; raises when no key could be
// reserved, so that a save never goes on as if it had one.
int proximo_codigo(TImpQuery &q, const QString &tabla);

// The table probe: opens the lines inside a guard; any failure means the
// table (or the probed column) is missing.
bool sondeo(TImpQuery &q, const QStringList &lineas);
// "create table T (", one line per column with its comma, the last one
// closing the parenthesis instead.
QStringList create_table(const QString &tabla, const QStringList &columnas);
// Runs each statement on its own, unguarded: a failure travels to the caller.
void ejecuto_cada(TImpQuery &q, const QList<QStringList> &sentencias);
// The same, ignoring the failure of each statement.
void ejecuto_cada_ignorando(TImpQuery &q, const QList<QStringList> &sentencias);

// The zero date-time of the stored dates ("18991230").
QDateTime fecha_cero();
// A date-time as its stored "yyyyMMdd" text (the zero date's when null).
QString fecha_a_texto(const QDateTime &f);
// A stored "yyyyMMdd" text read through the query object; the zero date
// when it is no date.
QDateTime texto_a_fecha(const QString &texto);

// Combo boxes. Codes travel as the item's data under Qt::UserRole.
struct FormaCombo {
    explicit FormaCombo(QString texto) : campoTexto(std::move(texto)) {}
    // The column carried as the item's (integer) code.
    FormaCombo &codigo(QString campo)
    {
        campoCodigo = std::move(campo);
        return *this;
    }
    FormaCombo &sin_limpiar() { limpiar = false; return *this; }
    FormaCombo &item_vacio() { itemVacio = true; return *this; }
    FormaCombo &omitir_vacios() { omitirVacios = true; return *this; }
    FormaCombo &en_mayusculas() { mayusculas = true; return *this; }
    FormaCombo &seleccion_unica() { seleccionUnica = true; return *this; }

    QString campoTexto;          // column shown
    QString campoCodigo;         // column carried as the item's code; empty = none
    bool limpiar = true;         // empty the combo first
    bool itemVacio = false;      // one blank item before the rows
    bool omitirVacios = false;   // skip rows whose text is empty (as agrego_item_combo)
    bool mayusculas = false;     // show the text in upper case
    bool seleccionUnica = false; // select the item when it is the only one
};
void cargo_combo(QComboBox *combo, TImpQuery &q, const QStringList &lineas, const FormaCombo &forma);
// Adds the item with its code when the text is not empty.
inline void agrego_item_combo(QComboBox *combo, const QString &texto, int codigo)
{
    ::agrego_item_combo(combo, texto, codigo);
}
// Leaves the combo with no item selected, or with its only item selected
// when asked to; adding items to an empty combo would select the first.
void termino_combo(QComboBox *combo, bool seleccionUnica);

// List views: an item with its caption and sub-items; the check box ticked,
// unticked or not shown.
enum class Marca { Ninguna, Tildada, SinTildar };
QTreeWidgetItem *agrego_item(QTreeWidget *lista, const QString &titulo,
                             const QStringList &subitems, Marca marca = Marca::Ninguna);
// Every row of the result set as one item: the function reads the current
// row's caption and sub-items, or nothing to leave the row out. The list is
// not emptied first.
void cargo_lista(QTreeWidget *lista, TImpQuery &q, const QStringList &lineas,
                 const std::function<std::optional<QStringList>()> &fila, Marca marca = Marca::Ninguna);
// The same with caption and sub-items read from the named columns.
void cargo_lista(QTreeWidget *lista, TImpQuery &q, const QStringList &lineas,
                 const QStringList &campos, Marca marca = Marca::Ninguna);

// Text matching that behaves alike on every engine: a prefix or a fragment,
// compared without regard to case, and "%" or "_" typed by the clerk being
// plain characters.
bool empieza_con(const QString &valor, const QString &prefijo);
bool contiene(const QString &valor, const QString &fragmento);
// Only the letters a to z in upper case: accented letters stay as typed.
QString mayusculas_ascii(QString texto);
// Completion while typing: the first value of the column (in the rows the
// lines select, in their order) that begins with the edit box's text becomes
// its text, with the completed part selected so that typing goes on over it.
void completo(QLineEdit *edit, TImpQuery &q, const QStringList &lineas, const QString &campo);

} // namespace patron
