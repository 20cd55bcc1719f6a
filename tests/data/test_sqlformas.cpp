// SPDX-License-Identifier: LicenseRef-Orvelina
// The first-row form each engine takes.
#include "data/sqlformas.h"

#include <gtest/gtest.h>

// Each engine gets the first row its own way: a trailing limit, TOP 1 or first 1 after select, or
// an outer query on rownum for Oracle.
TEST(SqlFormas, FirstRowInEachEnginesForm)
{
    // An empty engine name is expected to give the TOP 1 form, as SQL Server and Access do.
    const struct {
        const char *motor;
        QString texto;
    } casos[] = {
        {"SQLITE", "select mic|from TR600128|limit 1"},
        {"POSTGRESQL", "select mic|from TR600128|limit 1"},
        {"MYSQL", "select mic|from TR600128|limit 1"},
        {"SQLSERVER", "select TOP 1 mic|from TR600128"},
        {"ACCESS", "select TOP 1 mic|from TR600128"},
        {"INTERBASE", "select first 1 mic|from TR600128"},
        {"ORACLE", "select * from (select mic|from TR600128|) where rownum=1"},
        {"", "select TOP 1 mic|from TR600128"},
    };
    // The statement's lines are joined with '|' so one string can check their order and the breaks
    // between them. The engine name is streamed on a failure to show which case failed.
    for (const auto &k : casos)
        EXPECT_EQ(
            dialecto::primera_fila(motor_de_nombre(QString::fromLatin1(k.motor)), "mic", {"from TR600128"}).join('|'),
            k.texto)
            << k.motor;
}
