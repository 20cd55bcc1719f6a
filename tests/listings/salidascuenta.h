// SPDX-License-Identifier: LicenseRef-Orvelina
// What the client-account screens' tests read their outputs with: the
// spreadsheet and the HTML report written by a screen, found through the
// desktop's opener and read back with the readers of tests/export/data
// (openpyxl, Python's HTML parser).
#pragma once

#include "common/lanzador.h"
#include "variableentorno.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace salidas_cuenta {

// While it lives: a home folder of its own (the spreadsheets go to its
// documents folder) and every file the desktop is asked to open recorded
// (true: it opens; false: nothing opens it).
class Salidas {
public:
    Salidas();
    ~Salidas();
    Salidas(const Salidas &) = delete;
    Salidas &operator=(const Salidas &) = delete;

    // The files opened so far, in order.
    QStringList abiertos() const;
    // The last .xlsx / .html opened; empty when none.
    QString planilla() const;
    QString reporte() const;

    bool abre = true;

private:
    QString ultimo(const QString &extension) const;

    QTemporaryDir casa_;
    VariableEntorno home_;
    VariableEntorno config_;
    QList<QUrl> abiertos_;
    orv::Abridor previo_;
};

// The cells of the first sheet, as the reader prints them.
QJsonObject celdas_planilla(const QString &ruta);
// One row (1-based) of the sheet, columns A.. for that many: texts as they
// are, numbers with two decimals, dates as "yyyy-mm-dd", empty cells empty.
QStringList fila_planilla(const QJsonObject &celdas, int fila, int columnas);

// The report as the reader prints it.
QJsonObject leo_reporte(const QString &ruta);
// Every row of the report's table n, its cells joined with "|".
QStringList tabla_reporte(const QJsonObject &reporte, int n = 0);

} // namespace salidas_cuenta
