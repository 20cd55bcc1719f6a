// SPDX-License-Identifier: LicenseRef-Orvelina
// The documents the listing screens are checked against are stored as their
// description says: keys, numbers, annulments and the stored balances of the
// one balance rule.
#include "documentoslistados.h"

namespace {

class DocumentosListadosFixturaTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(DocumentosListadosFixturaTest);

TEST_P(DocumentosListadosFixturaTest, TheDocumentsAreStoredWithTheirBalances)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const auto fila = [this](int codigo) {
        const QStringList f = filas_sql(db(), QStringLiteral("select moneda, anulado, saldo, total from TR000043 "
                                                             "where codigo = %1")
                                                  .arg(codigo));
        return f.value(0);
    };
    const QList<std::pair<int, const char *>> casos{
        {f1, "858|0|598|1220"},
        {f2, "840|0|549|610"},
        {fd, "858|0|61|61"},
        {fq, "858|0|366|366"},
        {extra.value(0), "858|0|12.2|12.2"},
    };
    for (const auto &[codigo, esperado] : casos)
        EXPECT_EQ(fila(codigo), QLatin1String(esperado)) << codigo;
    EXPECT_TRUE(fila(fx).startsWith(QLatin1String("858|1|"))) << fila(fx).toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(fp)).toInt(), 0);
    EXPECT_LE(f1, 1);
    EXPECT_GE(extra.last(), 14);
    EXPECT_EQ(r1, n1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000046 where numero = %1 and anulado = 1").arg(r2)), 1);
}

} // namespace
