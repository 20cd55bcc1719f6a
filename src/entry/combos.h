// SPDX-License-Identifier: LicenseRef-Orvelina
// Combo boxes whose items carry a numeric code as their data, and the
// progress bar nudge.
#pragma once

#include <QString>

class QComboBox;
class QProgressBar;

// Adds the item with its code when the text is not empty.
void agrego_item_combo(QComboBox *combo, const QString &texto, int codigo);

// Leaves the combo with no item selected, or with its only item selected
// when asked to; adding items to an empty combo would select the first.
void termino_combo(QComboBox *combo, bool seleccionUnica);

// Sorts the items by their texts in Spanish alphabetical order (accents and
// case aside, Ñ after N) whatever the workstation's locale; items that
// compare equal keep their order, and the item shown stays shown.
void ordeno_combo(QComboBox *combo);

// The code of the selected item; 0 when none is selected.
int doy_objeto_combo(const QComboBox *combo);

// Selects the item with that text, found without regard to case; no
// selection when none has it.
void selecciono_texto_combo(const QString &texto, QComboBox *combo);

// Selects the item of that code, whatever other items share its text; when
// none has it and `texto` is not empty (a stored document's own value, no
// longer offered) it is added with that text and selected, so that it stays
// the document's. No selection otherwise.
void selecciono_o_agrego(QComboBox *combo, int codigo, const QString &texto);

// Selects the first item with that code; the selection stays when none has it.
void selecciono_objeto_combo(int codigo, QComboBox *combo);

// The index of the first item whose text before the first "-", trimmed, is
// the code as a number ("12 - Montevideo" for 12); -1 when none.
int indice_combo_codigo(const QComboBox *combo, int codigo);

// Sets the bar to hechos/total in percent (its maximum once hechos passes
// total; 0 when both are 0) and, when that moved it, repaints it at once.
// Nothing without a bar.
void avanzo_progreso(int hechos, int total, QProgressBar *barra);
