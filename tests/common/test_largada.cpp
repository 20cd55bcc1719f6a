// SPDX-License-Identifier: LicenseRef-Orvelina
// Workstations started together (puestos.h) get the start only when every
// one of them is ready, however long one takes on a loaded machine: else
// the first ones would do their work alone and a test of work done at the
// same time would prove nothing.
#include "puestos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// One workstation, run as a child process by the test below: it takes
// ORV_LARGADA_DEMORA milliseconds to get ready, then says whether the start
// had been given before.
TEST(Largada, Puesto)
{
    if (qEnvironmentVariableIsEmpty("ORV_LARGADA_DEMORA"))
        GTEST_SKIP() << "a workstation of the start test";
    QThread::msleep(qEnvironmentVariableIntValue("ORV_LARGADA_DEMORA"));
    const bool antes = QFile::exists(qEnvironmentVariable("ORV_PUESTO_LARGADA"));
    espero_largada();
    EXPECT_FALSE(antes) << "the start was given before this workstation was ready";
}

TEST(Largada, IsGivenWhenEveryWorkstationIsReady)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<SalidaPuesto> salidas =
        corro_puestos(QStringLiteral("Largada.Puesto"), dir.filePath(QStringLiteral("odbc.ini")), dir.path(),
                      {{{QStringLiteral("ORV_LARGADA_DEMORA"), QStringLiteral("0")}},
                       {{QStringLiteral("ORV_LARGADA_DEMORA"), QStringLiteral("1500")}}});
    ASSERT_EQ(salidas.size(), 2);
    for (const SalidaPuesto &s : salidas)
        EXPECT_TRUE(s.paso()) << s.codigo << s.salida.toStdString();
}
