// SPDX-License-Identifier: LicenseRef-Orvelina
// The paper print of a document whose print file is filled: the clerk
// chooses the printer (or a PDF file), and each copy prints with its
// caption line under the title the invoices and notes share.
#pragma once

#include "report/trep_factura.h"

#include <QString>

// False (nothing printed) when the print file cannot be read; true when
// printed or the clerk chose no printer.
bool imprimo_en_papel(const CopiasPapel &copias, const QString &archivo, LeyendaVia forma);
