// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/imagenqr.h"

#include <qrencode.h>

QImage imagen_qr(const QString &texto, int modulo)
{
    const QByteArray utf8 = texto.toUtf8();
    QRcode *qr = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!qr)
        return QImage();
    const int margen = 4;
    const int lado = (qr->width + 2 * margen) * modulo;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                for (int dy = 0; dy < modulo; ++dy)
                    for (int dx = 0; dx < modulo; ++dx)
                        img.setPixel((x + margen) * modulo + dx, (y + margen) * modulo + dy, qRgb(0, 0, 0));
    QRcode_free(qr);
    return img;
}
