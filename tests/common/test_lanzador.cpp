// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/lanzador.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(EjecutoYEspero, TrueOnlyForAProgramThatEndsWithCodeZeroInTime)
{
    QTemporaryDir dir;
    const struct {
        const char *caso;
        QString programa;
        QStringList argumentos;
        bool esperado;
    } casos[] = {
        {"exit code 0", QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, true},
        {"exit code 3", QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, false},
        {"missing program", QStringLiteral("/no/existe/programa"), {}, false},
        // The working folder is the given one.
        {"working folder",
         QStringLiteral("sh"),
         {QStringLiteral("-c"), QStringLiteral("test \"$PWD\" = \"$1\""), QStringLiteral("sh"), dir.path()},
         true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(orv::ejecuto_y_espero(c.programa, c.argumentos, 10, dir.path()), c.esperado) << c.caso;
}

TEST(EjecutoYEspero, AProgramStillRunningAtTheLimitIsStopped)
{
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(orv::ejecuto_y_espero(QStringLiteral("sleep"), {QStringLiteral("30")}, 1));
    EXPECT_LT(reloj.elapsed(), 10000);
}
