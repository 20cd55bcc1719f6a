// SPDX-License-Identifier: LicenseRef-Orvelina
// A workstation of its own for a settings test: an empty settings store, a
// working folder and a system folder in temporary folders, the user's
// odbc.ini there too, and the program named "orvelina". Everything is put
// back afterwards.
#pragma once

#include "tempregistry.h"
#include "variableentorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class EntornoAjustes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("trabajo"));
        QDir(dir_.path()).mkpath(QStringLiteral("sistema"));
        viejoNombre_ = QCoreApplication::applicationName();
        viejaCarpeta_ = QDir::currentPath();
        QCoreApplication::setApplicationName(QStringLiteral("orvelina"));
        QDir::setCurrent(trabajo());
    }

    void TearDown() override
    {
        QDir::setCurrent(viejaCarpeta_);
        QCoreApplication::setApplicationName(viejoNombre_);
    }

    QString trabajo() const { return dir_.path() + QStringLiteral("/trabajo"); }
    QString sistema() const { return dir_.path() + QStringLiteral("/sistema"); }
    QString odbcIni() const { return dir_.path() + QStringLiteral("/odbc.ini"); }

    static void escribo(const QString &path, const QByteArray &contenido)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }

private:
    TempRegistry registro_;
    QTemporaryDir dir_;
    VariableEntorno sistema_{"ORV_SYSTEM_DIR", sistema().toLocal8Bit()};
    VariableEntorno odbc_{"ODBCINI", odbcIni().toLocal8Bit()};
    QString viejoNombre_, viejaCarpeta_;
};
