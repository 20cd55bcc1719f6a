// SPDX-License-Identifier: LicenseRef-Orvelina
// The workstation's time zone (an IANA name, "America/Montevideo") for the
// lifetime of the object; afterwards the zone is put back as it was. Local
// times built or read meanwhile are those of that zone.
#pragma once

#include "variableentorno.h"

#include <ctime>

class ZonaHoraria {
public:
    explicit ZonaHoraria(const char *zona) : tz_("TZ", QByteArray(zona)) { tzset(); }

private:
    // Members end in reverse order: the variable is put back, then read.
    struct Releo {
        ~Releo() { tzset(); }
    } releo_;
    VariableEntorno tz_;
};
