// SPDX-License-Identifier: LicenseRef-Orvelina
// Two processes number documents of one CAE range at the same time, as two
// workstations do: each claim inside a document's save, every fifth save
// failing after its claim. No number may be given twice, none skipped, and
// a failed save keeps none.
#include "efactdbtest.h"
#include "puestos.h"

#include "common/error.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"

namespace {

constexpr int kReclamos = 500;
constexpr int kFallaCada = 5;

} // namespace

// One workstation, run as a child process by the test below: claims
// ORV_RECLAMOS numbers on the data source ORV_RECLAMO_ALIAS for documents
// keyed from ORV_RECLAMO_BASE.
TEST(NumeracionConcurrente, Puesto)
{
    const QString alias = qEnvironmentVariable("ORV_RECLAMO_ALIAS");
    if (alias.isEmpty())
        GTEST_SKIP() << "a workstation of the two-process test";
    DBConn c;
    TDBParameters p;
    p.Alias = alias;
    ASSERT_TRUE(c.Connect(p)) << c.lastError().toStdString();
    ENumeracion numeracion(&c);
    TImpQuery q(&c);
    const int base = qEnvironmentVariableIntValue("ORV_RECLAMO_BASE");
    const int cantidad = qEnvironmentVariableIntValue("ORV_RECLAMOS");
    espero_largada();
    for (int i = 0; i < cantidad; ++i) {
        try {
            Transaccion t(&c);
            Numeracion_EDoc n;
            n.TipoDoc = QStringLiteral("111");
            n.Codigo = base + i;
            n.Tipo = QStringLiteral("F");
            ASSERT_TRUE(numeracion.Numero_Doc_DGI(n));
            sql::ejecuto(q, {QStringLiteral("insert into DOCUMENTOS (codigo, numero) values (%1, %2)")
                                 .arg(n.Codigo)
                                 .arg(n.NroDoc)});
            if (i % kFallaCada == kFallaCada - 1)
                throw EOrvError(QStringLiteral("the save fails after its claim"));
            t.confirmo();
        } catch (const EOrvError &e) {
            if (!e.message().startsWith(QStringLiteral("the save fails")))
                FAIL() << e.what();
        }
    }
}

class NumeracionConcurrenteTest : public EfactDbTest {};

TEST_P(NumeracionConcurrenteTest, TwoWorkstationsNeverShareOrSkipANumber)
{
    {
        ESobre sobre(db());
        efactConfig config(db(), &sobre.tipos());
    }
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (0, '90111', 'A', 1, 100000, '111', '20000101', '20991231', 1)");
    exec(db(), "create table DOCUMENTOS (codigo integer, numero integer)");

    QList<QList<QPair<QString, QString>>> puestos;
    for (int base : {1, 100001})
        puestos.append({{"ORV_RECLAMO_ALIAS", "TESTDB"},
                        {"ORV_RECLAMO_BASE", QString::number(base)},
                        {"ORV_RECLAMOS", QString::number(kReclamos)}});
    for (const SalidaPuesto &s : corro_puestos("NumeracionConcurrente.Puesto", odbcIniPath(), tempDir(), puestos))
        EXPECT_TRUE(s.paso()) << s.codigo << s.salida.toStdString();

    const int guardados = 2 * (kReclamos - kReclamos / kFallaCada);
    EXPECT_EQ(cuenta("select count(*) from DOCUMENTOS"), guardados);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), guardados);
    EXPECT_EQ(cuenta("select count(distinct numero) from DGI00002"), guardados);
    EXPECT_EQ(cuenta("select min(numero) from DGI00002"), 1);
    EXPECT_EQ(cuenta("select max(numero) from DGI00002"), guardados);
    // Every number belongs to the saved document that claimed it.
    EXPECT_EQ(cuenta("select count(*) from DGI00002 r join DOCUMENTOS d on d.codigo = r.CodigoDoc and "
                     "d.numero = r.numero"),
              guardados);
}

ORV_DB_TEST_SUITE(NumeracionConcurrenteTest);
