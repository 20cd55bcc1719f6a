// SPDX-License-Identifier: LicenseRef-Orvelina
// The outputs of prepared pages: painted on any QPainter device (a PDF
// writer), handed to a printer as a PDF, or written as one HTML page per
// report page.
#pragma once

#include "report/fr3motor.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QPainter;

namespace orv::fr3 {

// Paints one page; the painter's units must be pixels at 96 dpi from the
// paper's top-left corner.
void pinto_pagina(QPainter &p, const PaginaPreparada &pagina, int numero, int total);

// The pages as a PDF into the device (a file or a buffer). Raises EOrvError
// when the device cannot be written.
void exporto_pdf(const Fr3Preparado &rep, QIODevice *destino, const QString &titulo);
// The same PDF in memory.
QByteArray pdf_en_memoria(const Fr3Preparado &rep, const QString &titulo);

// The pages on the named printer with that many copies (0 counts as 1),
// written as a PDF in the temporary folder and handed to lp
// (report/impresionpdf.h); with no name the clerk chooses printer and copies
// (elijo_impresora), and `impresora` gets the chosen name. False when the
// clerk cancelled. Raises EOrvError when the printer is not available or lp
// did not take the job.
bool imprimo_en(const Fr3Preparado &rep, QString &impresora, int copias, const QString &documento);

// The pages as one HTML document, each page centred, pictures inline.
QByteArray exporto_html(const Fr3Preparado &rep, const QString &titulo);

} // namespace orv::fr3
