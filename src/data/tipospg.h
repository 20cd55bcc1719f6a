// SPDX-License-Identifier: LicenseRef-Orvelina
// PostgreSQL's built-in types by their numbers (oids), as its catalogue and
// its client library's results name them: what the information schema calls
// each, and how the toolkit's driver reads a column of it.
#pragma once

#include <QtGlobal>

namespace tipospg {

enum Oid : quint32 {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestamptz = 1184,
    kBit = 1560,
    kVarbit = 1562,
    kNumeric = 1700,
};

// How the driver reads a column: as text (its length the modifier less 4),
// as an integer, as another value (truth, bytes, real numbers, dates and
// times), or left to what the driver's own record tells.
enum class Lectura { Texto, Entero, Otra, DelDriver };

struct Tipo {
    Oid oid;
    const char *nombre;
    int restoLargo; // subtracted from the modifier for the length; -1: no length
    Lectura lectura;
};

inline constexpr Tipo kTipos[] = {
    {kBool, "boolean", -1, Lectura::Otra},
    {kBytea, "bytea", -1, Lectura::Otra},
    {kInt8, "bigint", -1, Lectura::Entero},
    {kInt2, "smallint", -1, Lectura::Entero},
    {kInt4, "integer", -1, Lectura::Entero},
    {kText, "text", -1, Lectura::Texto},
    {kFloat4, "real", -1, Lectura::Otra},
    {kFloat8, "double precision", -1, Lectura::Otra},
    {kBpchar, "character", 4, Lectura::Texto},
    {kVarchar, "character varying", 4, Lectura::Texto},
    {kDate, "date", -1, Lectura::Otra},
    {kTime, "time without time zone", -1, Lectura::Otra},
    {kTimestamp, "timestamp without time zone", -1, Lectura::Otra},
    {kTimestamptz, "timestamp with time zone", -1, Lectura::Otra},
    {kBit, "bit", 0, Lectura::DelDriver},
    {kVarbit, "bit varying", 0, Lectura::DelDriver},
    {kNumeric, "numeric", -1, Lectura::Otra},
};

// The built-in type of that number; nullptr for any other (a domain, an
// array, an extension's type).
constexpr const Tipo *tipo(quint32 oid)
{
    for (const Tipo &t : kTipos)
        if (t.oid == oid)
            return &t;
    return nullptr;
}

} // namespace tipospg
