// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/imagenqr.h"

#include "common/bibliotecas.h"

#include <qrencode.h>

namespace {

// libqrencode, loaded the first time a code is drawn (a printed CFE), not
// mapped at every start of the program. Without it no text can be encoded.
struct Qrencode {
    decltype(&QRcode_encodeString8bit) codifico = nullptr;
    decltype(&QRcode_free) libero = nullptr;
};

const Qrencode &qrencode()
{
    static const Qrencode f = [] {
        Qrencode r;
        r.codifico = funcion_de_biblioteca<decltype(r.codifico)>("libqrencode.so.4", "QRcode_encodeString8bit");
        r.libero = funcion_de_biblioteca<decltype(r.libero)>("libqrencode.so.4", "QRcode_free");
        return r.codifico && r.libero ? r : Qrencode{};
    }();
    return f;
}

} // namespace

QImage imagen_qr(const QString &texto, int modulo)
{
    const Qrencode &lib = qrencode();
    if (!lib.codifico)
        return QImage();
    const QByteArray utf8 = texto.toUtf8();
    QRcode *qr = lib.codifico(utf8.constData(), 0, QR_ECLEVEL_M);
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
    lib.libero(qr);
    return img;
}
