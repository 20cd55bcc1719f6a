// SPDX-License-Identifier: LicenseRef-Orvelina
// Workstations that do the same thing at the same time, as child processes
// of the running test binary. Each runs one test of the binary (a test that
// skips itself unless its variables are set), with its own variables and
// the fixture's odbc.ini; all of them connect first and wait, and start
// together when the parent gives the signal.
//
//     // the child
//     TEST(Cosa, Puesto) {
//         if (qEnvironmentVariableIsEmpty("ORV_COSA_ALIAS")) GTEST_SKIP();
//         ...connect...
//         espero_largada();
//         ...the work, one line of output per result...
//     }
//     // the parent
//     const QList<SalidaPuesto> s = corro_puestos("Cosa.Puesto", odbcIniPath(), tempDir(),
//                                                 {{{"ORV_COSA_ALIAS", "TESTDB"}}, {{"ORV_COSA_ALIAS", "TESTDB"}}});
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct SalidaPuesto {
    int codigo = -1; // exit code; -1 when it did not start or finish in time
    QString salida;  // standard output and error, merged
    bool paso() const { return codigo == 0 && salida.contains(QStringLiteral("[  PASSED  ] 1 test")); }
};

// Runs one child per list of variables and waits for all of them.
QList<SalidaPuesto> corro_puestos(const QString &prueba, const QString &odbcIni, const QString &carpeta,
                                  const QList<QList<QPair<QString, QString>>> &variables);

// In the child: says it is ready, then waits for the parent's signal, which
// comes once every child is ready (up to three minutes).
void espero_largada();
