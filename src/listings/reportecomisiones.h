// SPDX-License-Identifier: LicenseRef-Orvelina
// The commission report ("&Hacer Reporte") as a rich-text document that
// Word and LibreOffice Writer open, typed from the list and the total on
// the screen: the title "CALCULO DE COMISIONES" (Courier New 14, bold,
// underlined, centred), the heading lines (10 pt: "Desde:" and the first day
// of the period, the company's name in bold, the currency's name), and a
// table in 8 pt of the list's rows plus two: the heading row in bold on 25 %
// grey ("RECIBO", "FECHA", "FACTURA", "FECHA. FACT", "CLIENTE",
// "IMPORTE S/IVA", "PORCENTAJE", "VALOR"; columns of 40, 60, 40, 60, 120,
// 60, 60 and 60 points) and the last row with "TOTAL: " and the total's text
// in its two last cells. The last day of the period is not printed.
//
// The document is written into a new file of the temporary folder and
// handed to the desktop's program for it; nothing is printed or saved
// elsewhere by the program.
#pragma once

#include "common/listado.h"

#include <QByteArray>
#include <QDate>
#include <QString>

struct ReporteComisiones {
    QDate desde;
    QString empresa;
    QString moneda;     // the currency's name
    orv::Listado lista; // the eight columns of the screen's list
    QString total;      // the total as the screen shows it
};

// The document's bytes (RTF, ASCII with Unicode escapes).
QByteArray rtf_comisiones(const ReporteComisiones &r);

// Writes the document into a new file of the temporary folder and opens it
// with the desktop's program; the file's path. Raises EOrvError when it
// cannot be written or nothing opens it.
QString abro_reporte_comisiones(const ReporteComisiones &r);
