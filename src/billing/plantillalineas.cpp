// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/plantillalineas.h"

#include "common/ansi.h"
#include "common/archivos.h"

#include <QStringDecoder>

namespace {

QString decodifico(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto.startsWith(QChar(0xFEFF)) ? texto.mid(1) : texto;
    return orv::fromAnsi(bytes);
}

// A database text column takes no NUL, and no other control character is
// meant in a template line (the tab is kept). Halves of characters past the
// Basic Multilingual Plane go too, so that a cut never splits one.
QString limpio(const QString &linea)
{
    QString t;
    t.reserve(linea.size());
    for (const QChar c : linea)
        if (c == u'\t' || !(c.category() == QChar::Other_Control || c.category() == QChar::Other_Surrogate))
            t += c;
    return t.left(kLargoPlantillaLinea);
}

} // namespace

QStringList lineas_de_plantilla(const QByteArray &contenido)
{
    QStringList lineas;
    for (const QString &l : lineas_de_texto(decodifico(contenido)))
        lineas << limpio(l);
    return lineas;
}
