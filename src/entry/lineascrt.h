// SPDX-License-Identifier: LicenseRef-Orvelina
// Invoice lines from a CRT, without widgets: the invoice line templates
// (one text each, factura::definicion_lineas_facturacion) filled with the
// CRT's data and with its freight shares, and the client a CRT presets.
//
//     const DatosCrt d = datos_del_crt(crt, fuentes);   // after crt.cargo(codigo)
//     for (item_factura &l : lineas_desde_crt(plantillas, d, tasaBasica, tipoCfe))
//         *f.add() = l;
//
// Placeholders, each replaced in every occurrence and in this order, exactly
// as written (case counts): "[mercaderia]" the long description of the first
// goods line, "[embarque]" the loading place, "[factura]" the CRT's invoice
// text, "[destino]" the destination city's name, "[numero]" the CRT number,
// "[remitente]" and "[destinatario]" the parties' names, "[frontera]" the
// border office of the MIC that carries it, "[camion]" that MIC's truck.
// A template holding "$flete_int" takes the international share of the
// freight, exempt (indicator 1), and its "[$flete_int]" goes; one holding
// "$flete_nac" the national share, taxed at the basic rate (indicator 3),
// and its "[$flete_nac]" goes; with both, the national share is kept. Any
// other template is a text line with amount 0. On an export invoice (CFE
// 121), whose lines the tax authority takes only as exports, both shares go
// as "exportación y asimiladas" (indicator 10), without VAT. Text stays as
// typed in any script: nothing passes through a single-byte code page.
#pragma once

#include "billing/factura.h"
#include "common/dinero.h"

#include <QList>
#include <QString>
#include <QStringList>

class Ciudades;
class aduanas;
class camiones;
class clientes;
class crt;
class mic;
class paises;

// What the templates are filled with.
struct DatosCrt {
    int codigo = 0;
    QString numero, mercaderia, embarque, factura, destino, remitente, destinatario, frontera, camion;
    Dinero flete;             // Monto_Flete
    Dinero porcInternacional; // percent
    Dinero porcNacional;      // percent
};

// Where the names come from.
struct FuentesCrt {
    ::clientes *clientes = nullptr;
    Ciudades *ciudades = nullptr;
    ::aduanas *aduanas = nullptr;
    ::camiones *camiones = nullptr;
    mic *manifiestos = nullptr;
};

// The data of the CRT loaded in c.
DatosCrt datos_del_crt(const crt &c, const FuentesCrt &f);

// One line per template, in order, each carrying the CRT's code; a filled
// text longer than a stored line holds (240) goes on in text lines of the
// same CRT.
// tasaBasica is the basic VAT rate in percent at the invoice's date (the
// one its CFE carries), which a national freight line keeps; tipoCfe is the
// CFE type of the invoice the lines go into.
QList<item_factura> lineas_desde_crt(const QStringList &plantillas, const DatosCrt &d, double tasaBasica,
                                     const QString &tipoCfe);

// The home country: the country named by [CONFIGURACION] PAIS of
// "orvelin.ini", "URUGUAY" when that is empty; its code (0 when unknown).
int pais_local(paises &p);

// The client a CRT gives an invoice that has none: its consignee when it
// goes to the home country, else its sender.
int cliente_del_crt(const crt &c, int paisLocal);
