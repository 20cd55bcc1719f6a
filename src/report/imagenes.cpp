// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/imagenes.h"

#include <QBuffer>
#include <QImageReader>

QImage imagen_de_bytes(const QByteArray &bytes)
{
    static const QList<QByteArray> kRaster{"bmp", "gif", "ico", "jpeg", "jpg", "pbm",
                                           "pgm", "png", "ppm", "xbm",  "xpm"};
    QBuffer datos;
    datos.setData(bytes);
    if (!datos.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader lector(&datos);
    // The format the toolkit finds in the bytes, whatever they claim to be.
    if (!kRaster.contains(lector.format().toLower()))
        return QImage();
    return lector.read();
}
