// SPDX-License-Identifier: LicenseRef-Orvelina
// The paper print of a document whose print file is filled: the clerk
// chooses the printer (or a PDF file), and each copy prints with its
// caption line under the title the invoices and notes share; a receipt's
// print file prints once on the receipt report form with the copies chosen.
#pragma once

#include "report/trep_factura.h"

#include <QString>

// False (nothing printed) when the print file cannot be read; true when
// printed or the clerk chose no printer.
bool imprimo_en_papel(const CopiasPapel &copias, const QString &archivo, LeyendaVia forma,
                      const QString &titulo = QStringLiteral("Impresion de Factura Orvelina"));
// The chooser proposes copias; the receipt report form prints the file once
// with the copies chosen, titled "Impresion de Recibo Orvelina". As above.
bool imprimo_recibo_en_papel(int copias, const QString &archivo);
// Whether a print file that left lines out still goes to paper: true with no
// warning (aviso empty); else the clerk is told and asked.
bool imprimo_aunque_falten_lineas(const QString &aviso);
// The printer of an invoice-like document, asked for each time (one copy
// proposed); the empty text when cancelled.
QString impresora_factura();
