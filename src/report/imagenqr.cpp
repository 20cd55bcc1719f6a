// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/imagenqr.h"

#include "common/bibliotecas.h"

#include <qrencode.h>

namespace {

// libqrencode, loaded the first time a code is drawn (a printed CFE), not
// mapped at every start of the program. Without it no text can be encoded.
const FuncionesDeBiblioteca &qrencode()
{
    static const FuncionesDeBiblioteca f("libqrencode.so.4", {"QRcode_encodeString8bit", "QRcode_free"});
    return f;
}

} // namespace

QImage imagen_qr(const QString &texto, int modulo)
{
    static const auto codifico =
        qrencode().funcion<decltype(&QRcode_encodeString8bit)>("QRcode_encodeString8bit");
    static const auto libero = qrencode().funcion<decltype(&QRcode_free)>("QRcode_free");
    if (!codifico)
        return QImage();
    const QByteArray utf8 = texto.toUtf8();
    QRcode *qr = codifico(utf8.constData(), 0, QR_ECLEVEL_M);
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
    libero(qr);
    return img;
}
