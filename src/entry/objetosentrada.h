// SPDX-License-Identifier: LicenseRef-Orvelina
// The shared objects the entry forms work with, handed to each form by
// whoever opens it (the main window's commands fill it from the process's
// registry of shared objects). A form uses only the objects it needs; every
// pointer is one of the process's shared objects, never owned here. A form
// that edits a document works on its own copy of it and hands the saved
// document back: cancelled, it leaves the shared objects as they were.
#pragma once

#include <QString>

class EIndicadores_facturacion;
class Configuracion;
class Reportes;
class Tipos_Doc_DGI;
class Tmonedas;
class aduanas;
class camiones;
class Ciudades;
class Pagos;
class bancos;
class comision;
class forma_pago;
class recibo;
class clientes;
class condicion;
class credito;
class crt;
class efactConfig;
class empresa;
class factura;
class gastos;
class mic;
class numeros;
class paises;

struct ObjetosEntrada {
    factura *facturas = nullptr;    // the shared invoice; the invoice form edits a copy
    credito *creditos = nullptr;    // debit notes refer to credit notes; the credit-note form edits a copy
    gastos *conceptos = nullptr;    // billing concepts
    ::clientes *clientes = nullptr; // clients (invoicing list, addenda, checks)
    Tmonedas *monedas = nullptr;
    empresa *empresas = nullptr;      // companies, and the one on whose behalf
    condicion *condiciones = nullptr; // sale conditions of export invoices
    ::paises *paises = nullptr;
    Ciudades *ciudades = nullptr;                    // a CRT's destination
    ::aduanas *aduanas = nullptr;                    // a CRT's border office
    ::camiones *camiones = nullptr;                  // a CRT's truck
    crt *crts = nullptr;                             // the CRT being taken, and its invoiced flag
    mic *manifiestos = nullptr;                      // the MIC that carries a CRT
    Reportes *reportes = nullptr;                    // the CRTs not yet invoiced
    ::numeros *numeros = nullptr;                    // copies of the paper print
    Tipos_Doc_DGI *tipos = nullptr;                  // CFE types
    EIndicadores_facturacion *indicadores = nullptr; // VAT indicators and rates
    efactConfig *config = nullptr;                   // e-invoicing configuration
    Configuracion *configuracion = nullptr;          // the invoicing settings row
    QString dirTrabajo;                              // the paper prints' folder
    ::recibo *recibos = nullptr;                     // the shared receipt; the receipt form edits a copy
    Pagos *pagos = nullptr;                          // the receipt's payment instruments
    forma_pago *formasPago = nullptr;                // the kinds of instrument
    ::comision *comisiones = nullptr;                // commission rates per company
    ::bancos *bancos = nullptr;                      // the instruments' banks
};
