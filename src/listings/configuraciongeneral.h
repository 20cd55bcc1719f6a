// SPDX-License-Identifier: LicenseRef-Orvelina
// The checks of the general settings screen, without the screen.
#pragma once

#include "entry/kitformulario.h"

#include <QStringList>
#include <optional>

// A whole number typed in an edit, blanks around allowed; nullopt for
// anything else ("12a", "1.5", an empty text).
std::optional<int> leo_entero(const QString &texto);

// The three next numbers, in this order: each a whole number of at least 1,
// else its message and edit ("factura", "recibo", "credito").
std::optional<kit::Falla> chequeo_numeros(const QString &factura, const QString &recibo, const QString &credito);

// The three next numbers typed against the stored ones, in the same order:
// a counter never goes back, so a number below the stored one would be
// passed over unsaid; its message and edit.
std::optional<kit::Falla> chequeo_numeros_guardados(const QString &factura, const QString &recibo,
                                                    const QString &credito, int facturaGuardada, int reciboGuardado,
                                                    int creditoGuardado);

// A mail server's port typed in an edit: a whole number from 0 to 65535,
// blanks around allowed; nullopt for anything else.
std::optional<int> leo_puerto(const QString &texto);

// The characters per line and the mail port of the settings row: each
// empty (stored as 0) or a number it can hold, else its message and edit
// ("caracteres_linea", "txtPuerto").
std::optional<kit::Falla> chequeo_numeros_configuracion(const QString &caracteres, const QString &puerto);

// The next copy number of a list of copies: the highest number plus 1 (a
// caption that is no number counts as 0; 1 for an empty list).
int proxima_via(const QStringList &numeros);

// A commission rate typed in "valor": empty is 0; nullopt when it is not a
// number or not a percentage from 0 to 100.
std::optional<double> leo_comision(const QString &texto);
