// SPDX-License-Identifier: LicenseRef-Orvelina
// How a listing reads the lines of a stored invoice: whether their amounts
// are unit prices. The setting "amounts are unit prices" is each user's own,
// so an invoice may have been stored under another reading than the one of
// the user listing it.
#pragma once

#include "common/dinero.h"

// conPrecios and conImportes are what the invoice's lines with their VAT
// come to either way; the one nearer the total it was stored with is how it
// was stored. When both are as near (no line's quantity tells them apart)
// the setting decides.
bool leida_por_cantidad(const Dinero &conPrecios, const Dinero &conImportes, const Dinero &guardado, bool ajuste);
