// SPDX-License-Identifier: LicenseRef-Orvelina
// The customs reference database's tables that this system only reads.
#include "masterdata/esquemaexterno.h"

const QList<TablaExterna> &tablas_aduana()
{
    static const QList<TablaExterna> tablas{
        // the authority's customs offices
        {"DUA00002",
         {"codigo integer", "Codigo_DNA varchar(10)", "pais integer", "Nombre varchar(100)"},
         {{"DUA00002PX", "codigo", true}}},
        // transport modes; terrestre = 1 for the land modes
        {"DUA00003",
         {"codigo integer", "nombre varchar(100)", "costo integer", "terrestre integer"},
         {{"DUA00003PX", "codigo", true}}},
        // customs document types
        {"DUA00006",
         {"codigo integer", "nombre varchar(100)", "codigo_dgi varchar(10)"},
         {{"DUA00006PX", "codigo", true}}},
        // banks
        {"DUA00011",
         {"codigo integer", "nombre varchar(100)", "nombre2 varchar(100)", "cod_brou integer",
          "depo_latu integer"},
         {{"DUA00011PX", "codigo", true}}},
        // package kinds, one row per external code; granel is added by the system
        {"DUA00016",
         {"codigo varchar(10)", "Cod_Externo varchar(10)", "nombre varchar(100)"},
         {{"DUA00016PX", "codigo", false}}},
        // operative places of each customs office
        {"TR600099",
         {"codigo integer", "nombre varchar(100)", "codigo_dna varchar(10)", "aduana integer"},
         {{"TR600099PX", "codigo", true}}},
        // personal document types per country; keys from ProximoCodigo
        {"TR600112",
         {"codigo integer", "pais integer", "Cod_doc varchar(10)", "Nombre varchar(100)"},
         {{"TR600112PX", "codigo", true}}},
        // print-type rules of the MIC print
        {"IMPTE010",
         {"tipoDocumento integer", "tipoOperacion integer", "aduana integer", "desde varchar(8)",
          "hasta varchar(8)", "tipoImpresion integer"},
         {}},
        // the authority's country and package codes for the system's own names
        {"TR000060", {"pais varchar(100)", "codigo varchar(10)"}, {}},
        {"TR000061", {"bulto varchar(100)", "codigo varchar(10)"}, {}},
    };
    return tablas;
}
