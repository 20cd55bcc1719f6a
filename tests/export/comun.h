// SPDX-License-Identifier: LicenseRef-Orvelina
// What the output tests share: the table of lists every output is checked
// with, the readers that read a workbook or a report back with real
// parsers (openpyxl, Python's HTML parser), and a setting where the clerk's
// folders and the desktop's opener are the test's own.
#pragma once

#include "common/lanzador.h"
#include "common/listado.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// Dates, amounts with separators, negative amounts, a blank and a total
// row, texts with markup characters, quotes and accents, a 20-digit number
// and leading zeros.
orv::Listado listado_de_prueba();

// The cells of each sheet, as tests/export/data/leo_xlsx.py prints them.
QJsonArray leo_xlsx(const QString &ruta);
// The report as tests/export/data/leo_html.py prints it.
QJsonObject leo_html(const QString &ruta);

// A home folder of its own (the documents folder is in it), an empty
// settings store, the process's separators and date format as the main
// window sets them, and the desktop's opener recorded.
class SalidaTest : public ::testing::Test {
protected:
    SalidaTest();
    ~SalidaTest() override;

    QTemporaryDir casa;
    QList<QUrl> abiertos;
    bool abre = true;

private:
    TempRegistry registro_;
    VariableEntorno home_;
    VariableEntorno config_;
    orv::Abridor previo_;
};
