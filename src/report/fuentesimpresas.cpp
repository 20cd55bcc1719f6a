// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fuentesimpresas.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

namespace orv::rep {

namespace {

// Printed name (lower case) -> the family with its character widths.
const QHash<QString, QString> &equivalentes()
{
    static const QHash<QString, QString> tabla{
        {QStringLiteral("courier new"), QLatin1String(kFamiliaFija)},
        {QStringLiteral("courier"), QLatin1String(kFamiliaFija)},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("garamond"), QStringLiteral("Liberation Serif")},
    };
    return tabla;
}

// Whether the machine has the family itself (not an alias the font
// configuration would answer with another family). Without a GUI
// application there is no font database to ask (nothing is drawn then):
// taken as present.
bool instalada(const QString &familia)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    static const QStringList familias = QFontDatabase::families();
    return familias.contains(familia, Qt::CaseInsensitive);
}

} // namespace

QString familia_impresa(const QString &familia, bool fija)
{
    const QString nombre = familia.trimmed();
    const QString igual = equivalentes().value(nombre.toLower());
    if (!igual.isEmpty())
        return instalada(igual) ? igual : nombre;
    if (fija && (nombre.isEmpty() || !instalada(nombre)) && instalada(QLatin1String(kFamiliaFija)))
        return QLatin1String(kFamiliaFija);
    return nombre;
}

QFont fuente_impresa(const QString &familia, double puntos, bool fija)
{
    QFont f(familia_impresa(familia, fija));
    if (fija)
        f.setStyleHint(QFont::TypeWriter);
    if (puntos > 0)
        f.setPointSizeF(puntos);
    return f;
}

} // namespace orv::rep
