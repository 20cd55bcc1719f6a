// SPDX-License-Identifier: LicenseRef-Orvelina
// The customs reference database's tables.
#include "data/tablas.h"

namespace tablas {

// ---- created by another program; this system only reads them, but for the
// package kinds' bulk flag.

const Tabla DUA00002{"DUA00002",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("Codigo_DNA", 10), entero("pais"), texto("Nombre", 100)},
                     {clave("DUA00002PX", "codigo")}};

// terrestre = 1 for the overland modes.
const Tabla DUA00003{"DUA00003",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("nombre", 100), entero("costo"), entero("terrestre")},
                     {clave("DUA00003PX", "codigo")}};

const Tabla DUA00006{"DUA00006",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("nombre", 100), texto("codigo_dgi", 10)},
                     {clave("DUA00006PX", "codigo")}};

const Tabla DUA00011{
    "DUA00011",
    Base::Aduana,
    Origen::OtroPrograma,
    {entero("codigo"), texto("nombre", 100), texto("nombre2", 100), entero("cod_brou"), entero("depo_latu")},
    {clave("DUA00011PX", "codigo")}};

// One row per external code; granel is added by this system.
const Tabla DUA00016{
    "DUA00016",
    Base::Aduana,
    Origen::OtroPrograma,
    {texto("codigo", 10), texto("Cod_Externo", 10), texto("nombre", 100), entero("granel").agregada_aqui()},
    {indice("DUA00016PX", "codigo")}};

const Tabla TR600099{"TR600099",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("nombre", 100), texto("codigo_dna", 10), entero("aduana")},
                     {clave("TR600099PX", "codigo")}};

// Keys from ProximoCodigo.
const Tabla TR600112{"TR600112",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("codigo"), entero("pais"), texto("Cod_doc", 10), texto("Nombre", 100)},
                     {clave("TR600112PX", "codigo")}};

const Tabla IMPTE010{"IMPTE010",
                     Base::Aduana,
                     Origen::OtroPrograma,
                     {entero("tipoDocumento"), entero("tipoOperacion"), entero("aduana"), texto("desde", 8),
                      texto("hasta", 8), entero("tipoImpresion")}};

// An edited print query of a document type, one row per line.
const Tabla IMPTE007{
    "IMPTE007", Base::Aduana, Origen::OtroPrograma, {entero("tipo"), entero("orden"), texto("texto", 250)}};

// The fields of the printed forms per document type, and the data they can
// show.
const Tabla impte008{
    "impte008",
    Base::Aduana,
    Origen::OtroPrograma,
    {texto("codigo_campo", 20), entero("documento"), texto("nombre_campo", 100), entero("tieneVariasLineas")}};
const Tabla TR600022{
    "TR600022", Base::Aduana, Origen::OtroPrograma, {texto("codigo", 50), texto("descripcion", 100), entero("tipo")}};

// Payment methods: the kinds of payment instrument a receipt takes
// ("EFECTIVO", "CHEQUE DIFERIDO", ...).
const Tabla TR000049{"TR000049", Base::Aduana, Origen::OtroPrograma, {texto("codigo", 10), texto("nombre", 100)}};

const Tabla TR000060{"TR000060", Base::Aduana, Origen::OtroPrograma, {texto("pais", 100), texto("codigo", 10)}};
const Tabla TR000061{"TR000061", Base::Aduana, Origen::OtroPrograma, {texto("bulto", 100), texto("codigo", 10)}};

// ---- created by this system's data objects

const Tabla DUA00007{"DUA00007",
                     Base::Aduana,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 30), entero("region"), entero("tipo"), entero("codigo_latu"),
                      texto("prefijo", 50), texto("codigo_pais", 3)}};

// Created with 25 currencies.
const Tabla D0000010{"D0000010",
                     Base::Aduana,
                     Origen::Objeto,
                     {entero("codigo"), texto("moneda", 240), texto("signo", 3), entero("cod_brou"),
                      entero("mone_fact"), entero("cod_latu"), texto("codigo_dgi", 10)},
                     {clave("D0000010PX", "codigo")}};

// Sale conditions with their validity, created with their 16 rows.
const Tabla D0000026{
    "D0000026",
    Base::Aduana,
    Origen::Objeto,
    {texto("condicion", 3), entero("seguro"), entero("flete"), entero("gastos"), texto("desde", 8), texto("hasta", 8)}};

// The identity-document types of a CFE's receiver, seeded on first use.
const Tabla DGI00018{"DGI00018",
                     Base::Aduana,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 100)},
                     {clave("DGI00018PX", "codigo")}};

} // namespace tablas

// Links this file's tables into every program that asks for the lists.
void enlazo_tablas_aduana() {}
