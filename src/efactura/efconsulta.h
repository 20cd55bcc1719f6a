// SPDX-License-Identifier: LicenseRef-Orvelina
// The statement routines of the data-object pattern, as the e-invoicing
// objects use them, plus the one they add: a statement whose failure is
// expected because what it creates may exist already.
#pragma once

#include "masterdata/patron.h"
#include "masterdata/reescritura.h"

namespace efsql {

using patron::abro;
using patron::doy_entero;
using patron::doy_real;
using patron::ejecuto;
using patron::sondeo;

// Runs the statement and reports whether it ran; a failure is ignored.
bool intento(TImpQuery &q, const QStringList &lineas);

} // namespace efsql
