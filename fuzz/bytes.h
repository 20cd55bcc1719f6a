// SPDX-License-Identifier: LicenseRef-Orvelina
// The input of a harness as the readers take it.
#pragma once

#include "common/ansi.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace orv::fuzz {

inline QByteArray como_bytes(const uint8_t *datos, size_t largo)
{
    return QByteArray(reinterpret_cast<const char *>(datos), qsizetype(largo));
}

// A service answer's body as the HTTP client hands it over: decoded in the
// ANSI code page.
inline QString como_respuesta(const uint8_t *datos, size_t largo) { return orv::fromAnsi(como_bytes(datos, largo)); }

} // namespace orv::fuzz
