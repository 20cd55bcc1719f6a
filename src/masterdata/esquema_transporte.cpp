// SPDX-License-Identifier: LicenseRef-Orvelina
// The transport database's tables that another program creates.
#include "masterdata/esquemaexterno.h"

const QList<TablaExterna> &tablas_transporte()
{
    static const QList<TablaExterna> tablas{
        // the agency's own customs offices: codes 0 and below
        {"TR600118",
         {"codigo integer", "codigo_dna varchar(10)", "pais integer", "nombre varchar(100)"},
         {{"TR600118PX", "codigo", true}}},
        // the customs authority's error codes
        {"DUA00047",
         {"codigo integer", "nombre varchar(240)", "tranca varchar(1)", "ocultar integer",
          "obs_desp integer", "urgente integer"},
         {{"DUA00047PX", "codigo", true}}},
        // places, keyed by name; columns in this order (rows are inserted by position)
        {"DUA00132",
         {"lugar varchar(100)", "codigo varchar(10)"},
         {{"DUA00132PX", "lugar", true}}},
    };
    return tablas;
}
