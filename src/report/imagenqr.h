// SPDX-License-Identifier: LicenseRef-Orvelina
// A QR code picture of a text, for the object "QR" of a printed CFE.
#pragma once

#include <QImage>
#include <QString>

// Black modules of `modulo` pixels on white, with the four-module quiet
// zone readers need. A null image when the text cannot be encoded.
QImage imagen_qr(const QString &texto, int modulo = 6);
