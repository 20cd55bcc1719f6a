// SPDX-License-Identifier: LicenseRef-Orvelina
// What the tests of the issued-documents and annulled-invoices screens share
// to look at their outputs: a home, settings store and temporary folder of
// their own, the desktop's opener recorded, and the workbook and report read
// back with the real parsers of the output tests (salidaslistados.h).
#pragma once

#include "salidaslistados.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include "common/lanzador.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace salidas_emitidos {

// The cells of the workbook's first sheet by reference ("A1"), each value
// as text: numbers in their shortest form ("12.2"), dates as yyyy-mm-dd.
inline QHash<QString, QString> celdas(const QString &ruta)
{
    QHash<QString, QString> c;
    const QJsonObject celdas = salidas_listados::celdas_primera_hoja(ruta);
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const QJsonValue v = it.value().toObject().value(QStringLiteral("valor"));
        if (v.isDouble())
            c.insert(it.key(), QString::number(v.toDouble(), 'g', 15));
        else if (v.isString())
            c.insert(it.key(), v.toString());
    }
    return c;
}

// One row of the sheet from column A to the last column asked for, joined
// with "|".
inline QString fila_hoja(const QHash<QString, QString> &c, int fila, int columnas)
{
    QStringList textos;
    for (int i = 0; i < columnas; ++i)
        textos << c.value(QChar(u'A' + i) + QString::number(fila));
    return textos.join(u'|');
}

// A home (its documents folder), settings store and temporary folder of the
// test's own, and every file the desktop was asked to open.
class Salidas {
public:
    Salidas()
        : home_("HOME", casa.path().toLocal8Bit()),
          config_("XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/.config")).toLocal8Bit()),
          temporal_("TMPDIR", casa.path().toLocal8Bit())
    {
        previo_ = orv::setAbridor([this](const QUrl &u) {
            abiertos << u.toLocalFile();
            return abre;
        });
    }
    ~Salidas() { orv::setAbridor(previo_); }
    Salidas(const Salidas &) = delete;
    Salidas &operator=(const Salidas &) = delete;

    QTemporaryDir casa;
    QStringList abiertos;
    bool abre = true;

private:
    TempRegistry registro_;
    VariableEntorno home_;
    VariableEntorno config_;
    VariableEntorno temporal_;
    orv::Abridor previo_;
};

} // namespace salidas_emitidos
