// SPDX-License-Identifier: LicenseRef-Orvelina
// Data sources registered in the user's odbc.ini.
#include "data/fuentesodbc.h"

#include "variableentorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The user's odbc.ini may hold sources written in another encoding than ours
// (a Latin-1 description or path): registering a source rewrites its own
// lines only, every other byte goes back as it was, and a path of ours goes
// in as UTF-8.
TEST(FuentesOdbc, RegisteringASourceKeepsTheOtherSourcesByteForByte)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    VariableEntorno odbcini("ODBCINI", QFile::encodeName(ini));
    const QByteArray lista = "[ODBC Data Sources]\nMIC=SQLite3\n";
    const QByteArray mic = "[MIC]\nDriver=SQLite3\nDescription=Facturaci\xF3n\nDatabase=/datos/jos\xE9/mic.sqlite\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lista + '\n' + mic);
    }
    const QString base = QDir(dir.path()).filePath(QStringLiteral("aduana año/dna.sqlite"));
    ASSERT_TRUE(registro_fuente_sqlite(QStringLiteral("DNA"), base));
    ASSERT_TRUE(registro_fuente_sqlite(QStringLiteral("DNA"), base)); // rewritten in place

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray escrito = f.readAll();
    const QByteArray esperado =
        lista + "DNA=SQLite3\n\n" + mic + "\n[DNA]\nDriver=SQLite3\nDatabase=" + base.toUtf8() + "\n\n";
    EXPECT_EQ(escrito.toStdString(), esperado.toStdString());
}
