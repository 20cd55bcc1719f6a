// SPDX-License-Identifier: LicenseRef-Orvelina
// Readable QString and QStringList values in GoogleTest failure messages.
// Include it from a binary's shared fixture header, so that every test file
// of that binary sees the same printers.
#pragma once

#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (const QString &s : l)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

#include "common/dinero.h"

// An exact value as its decimal text ("22.055"), or "n/d" when it has none.
inline void PrintTo(const Dinero &d, std::ostream *os) { *os << d.texto_exacto().toStdString(); }
