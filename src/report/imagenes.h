// SPDX-License-Identifier: LicenseRef-Orvelina
// Pictures read from bytes that come from outside the program: a template's
// pictures, the QR image the e-invoicing service sends.
#pragma once

#include <QByteArray>
#include <QImage>

// The picture an image file's bytes hold, when they are one of the raster
// formats the toolkit itself reads (PNG, JPEG, GIF, BMP, ICO and the
// portable bitmaps); a null image otherwise. A drawing (SVG) is refused: the
// toolkit draws into it the image files its <image> elements name, read from
// this workstation's disk, and a printed or mailed PDF would carry them. So
// is any format a desktop's image plugins add, some of which hand the bytes
// to another program (PostScript to Ghostscript).
QImage imagen_de_bytes(const QByteArray &bytes);
