// SPDX-License-Identifier: LicenseRef-Orvelina
// The printed listings (deferred cheques, invoices by due date): a template
// shipped with the program (data/plantillas) laid out by the report engine
// over the data sets the listing fills, and printed where the clerk chose:
// a printer, or a PDF file in its place.
#pragma once

#include "entry/dialogs.h"
#include "report/treportefr3.h"

#include <QString>

class ImpresionListado {
public:
    // The shipped template of that name (without ".fr3"); raises EOrvError
    // when it is not installed. The title names the print job.
    ImpresionListado(const QString &plantilla, const QString &titulo);

    TReporteFr3 reporte; // its data sets are the listing's to fill

    // Lays the template out over the data sets and prints it: on the chosen
    // printer with the copies chosen, or into the chosen PDF file. Raises
    // EOrvError when the printer is not available or the file cannot be
    // written.
    void imprimo(const orv::DialogService::PrinterChoice &destino);
    // The pages of the last print.
    int paginas() const { return reporte.PageCount(); }
};
