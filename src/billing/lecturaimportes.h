// SPDX-License-Identifier: LicenseRef-Orvelina
// How the lines of a stored invoice are read, by a listing and by the
// invoice itself: whether their amounts are unit prices. The setting
// "amounts are unit prices" is each user's own, so an invoice may have been
// stored under another reading than the one of the user listing or opening
// it.
#pragma once

#include "common/dinero.h"

#include <optional>

// conPrecios and conImportes are what the invoice's lines with their VAT
// come to either way; the one nearer the total it was stored with is how it
// was stored (true: unit prices). None when both are as near: no line's
// quantity tells them apart.
std::optional<bool> lectura_mas_cercana(const Dinero &conPrecios, const Dinero &conImportes, const Dinero &guardado);

// The same, the setting deciding where both are as near.
inline bool leida_por_cantidad(const Dinero &conPrecios, const Dinero &conImportes, const Dinero &guardado, bool ajuste)
{
    return lectura_mas_cercana(conPrecios, conImportes, guardado).value_or(ajuste);
}
