// SPDX-License-Identifier: LicenseRef-Orvelina
// What the affectations and operations screens' output tests share: a home
// folder and settings store of their own with the desktop's opener
// recorded, and a workbook read back with real parsers (salidaslistados.h)
// as rows of cell texts joined with "|" to compare with the list's rows.
#pragma once

#include "common/lanzador.h"
#include "common/tformatsettings.h"
#include "salidaslistados.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>

namespace prueba_salidas {

// The first sheet's rows that hold something, each row's cells from column
// A joined with "|": dates as dd/MM/yyyy, numbers with the decimals of
// their format, texts as stored.
inline QStringList celdas_xlsx(const QString &ruta)
{
    const QJsonObject celdas = salidas_listados::celdas_primera_hoja(ruta);
    QMap<int, QMap<int, QString>> filas;
    int columnas = 0;
    for (auto it = celdas.begin(); it != celdas.end(); ++it) {
        const salidas_listados::Referencia ref = salidas_listados::referencia(it.key());
        if (ref.columna == 0)
            continue;
        const QJsonObject c = it.value().toObject();
        const QJsonValue v = c.value(QStringLiteral("valor"));
        QString texto;
        if (c.value(QStringLiteral("tipo")).toString() == QLatin1String("d"))
            texto = QDate::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.isDouble())
            texto = c.value(QStringLiteral("formato")).toString().contains(QLatin1String("0.00"))
                        ? QString::number(v.toDouble(), 'f', 2)
                        : QString::number(v.toDouble(), 'g', 17);
        else
            texto = v.toString();
        if (texto.trimmed().isEmpty())
            continue;
        filas[ref.fila][ref.columna] = texto;
        columnas = std::max(columnas, ref.columna);
    }
    QStringList salida;
    for (const QMap<int, QString> &fila : std::as_const(filas)) {
        QStringList textos;
        for (int c = 1; c <= columnas; ++c)
            textos << fila.value(c);
        while (!textos.isEmpty() && textos.last().isEmpty())
            textos.removeLast();
        salida << textos.join(u'|');
    }
    return salida;
}

// Every cell of each row trimmed, for lists whose amounts are right-aligned
// with blanks.
inline QStringList sin_blancos(const QStringList &filas)
{
    QStringList s;
    for (const QString &f : filas) {
        QStringList celdas = f.split(u'|');
        for (QString &c : celdas)
            c = c.trimmed();
        while (!celdas.isEmpty() && celdas.last().isEmpty())
            celdas.removeLast();
        s << celdas.join(u'|');
    }
    return s;
}

// A home folder of its own (spreadsheets are written in it), an empty
// settings store, the main window's separators and date format, and the
// desktop's opener recorded.
class SalidasListados {
public:
    SalidasListados()
        : home_("HOME", casa_.path().toLocal8Bit()),
          config_("XDG_CONFIG_HOME", (casa_.path() + QStringLiteral("/.config")).toLocal8Bit())
    {
        TFormatSettings &f = FormatSettings();
        f.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        f.DateSeparator = u'/';
        fijo_separadores_principal();
        previo_ = orv::setAbridor([this](const QUrl &u) {
            abiertos << u;
            return true;
        });
    }
    ~SalidasListados() { orv::setAbridor(previo_); }
    SalidasListados(const SalidasListados &) = delete;
    SalidasListados &operator=(const SalidasListados &) = delete;

    QList<QUrl> abiertos;

private:
    QTemporaryDir casa_;
    TempRegistry registro_;
    VariableEntorno home_;
    VariableEntorno config_;
    orv::Abridor previo_;
};

} // namespace prueba_salidas
