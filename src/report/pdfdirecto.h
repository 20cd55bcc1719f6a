// SPDX-License-Identifier: LicenseRef-Orvelina
// The prepared pages written as a PDF by the report engine itself, without
// a painter: texts, lines, shapes, frames and pictures as PDF page content,
// each font embedded as a TrueType subset of the Windows-1252 characters.
// A font's subset, its widths and its descriptor are made once per process
// and reused by every later document, so that a document costs only its
// own content (the painter's PDF writer subsets and re-reads every font
// anew for each document, most of an invoice's time).
//
// Only what it writes exactly as the painter would is written: a document
// with a character outside Windows-1252 or missing from its font (the
// painter would take it from another font), an underlined or struck-out
// text, a font that is not a TrueType file or whose bold or italic the
// painter would synthesise, or a translucent colour is left to the painter
// (escribo_pdf returns false and writes nothing).
#pragma once

#include "report/fr3motor.h"

#include <QString>

#include <functional>
#include <vector>

class QIODevice;

namespace orv::fr3 {

// The pages as a PDF into the device; false, with nothing written, when the
// document needs what only the painter does. Raises EOrvError when the
// device cannot be written.
bool escribo_pdf(const Fr3Preparado &rep, QIODevice *destino, const QString &titulo);

// The text lines of a text object as they are drawn: each visible line with
// its page variables filled in, where its left end goes and its baseline, in
// pixels. Lines off the sheet are not given. A line's width is the font
// metrics' unless anchoDe gives it.
struct LineaDibujada {
    QString texto;
    double x = 0;
    double base = 0;
};
std::vector<LineaDibujada> lineas_dibujadas(const Elemento &e, const QRectF &hoja, int numero, int total,
                                            const std::function<double(const QString &)> &anchoDe = {});

// Where a picture object's image goes.
QRectF lugar_imagen(const Elemento &e);

} // namespace orv::fr3
