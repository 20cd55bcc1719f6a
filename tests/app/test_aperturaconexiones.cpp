// SPDX-License-Identifier: LicenseRef-Orvelina
// The connections a start opens before its splash and main window: the
// start-up takes them when they were opened for its parameters, and opens
// its own otherwise.
#include "scripteddialogs.h"
#include "sinpasarpermisos.h"
#include "testdb.h"
#include "variableentorno.h"

#include "app/tt.h"
#include "data/tablas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

class AperturaConexionesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        carpetaAnterior_ = QDir::currentPath();
        QDir().mkpath(tempDir() + QStringLiteral("/trabajo"));
        QDir::setCurrent(tempDir() + QStringLiteral("/trabajo"));
        DBConn *dna = extraDb(QStringLiteral("dna"));
        ASSERT_NE(dna, nullptr);
        creo_tablas_de_otros_programas(db(), Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
    }
    void TearDown() override
    {
        if (!carpetaAnterior_.isEmpty())
            QDir::setCurrent(carpetaAnterior_);
        DbTest::TearDown();
    }

    ScriptedDialogs dialogos;
    VariableEntorno registro_{"ORV_REGISTRY_FILE", (tempDir() + QStringLiteral("/registro.ini")).toLocal8Bit()};

private:
    QString carpetaAnterior_;
};
ORV_DB_TEST_SUITE(AperturaConexionesTest);

TEST_P(AperturaConexionesTest, TheStartTakesTheConnectionsOpenedForItsParametersAndOpensItsOwnOtherwise)
{
    const QStringList parametros{QStringLiteral("/ALIAS=TESTDB")};
    {
        // The first start makes the program's tables.
        Tt t;
        ASSERT_FALSE(t.FormCreate(parametros).has_value()) << dialogos.allTexts().join(u'|').toStdString();
    }
    {
        AperturaConexiones apertura(parametros);
        apertura.espero();
        ASSERT_TRUE(apertura.micAbierta && apertura.aduanaAbierta && apertura.factAbierta);
        const DBConn *mic = apertura.mic.get();
        const DBConn *aduana = apertura.aduana.get();
        const DBConn *fact = apertura.fact.get();
        // Each one read its table list and columns as it opened.
        for (const DBConn *c : {mic, aduana, fact}) {
            EXPECT_EQ(c->lecturas_de_tablas(), 1);
            EXPECT_EQ(c->lecturas_de_catalogo(), 1);
        }
        Tt t;
        ASSERT_FALSE(t.FormCreate(parametros, &apertura).has_value()) << dialogos.allTexts().join(u'|').toStdString();
        EXPECT_EQ(t.mic(), mic);
        EXPECT_EQ(t.aduana(), aduana);
        EXPECT_EQ(t.fact(), fact);
        EXPECT_TRUE(t.mic()->IsConnected() && t.aduana()->IsConnected() && t.fact()->IsConnected());
        // Whatever the checks and objects asked for, the table list was not
        // read again.
        EXPECT_EQ(t.mic()->lecturas_de_tablas(), 1);
        EXPECT_EQ(t.fact()->lecturas_de_tablas(), 1);
    }
    {
        // Opened for another transport database: left alone.
        AperturaConexiones otra({QStringLiteral("/ALIAS=NINGUNA")});
        Tt t;
        ASSERT_FALSE(t.FormCreate(parametros, &otra).has_value()) << dialogos.allTexts().join(u'|').toStdString();
        otra.espero();
        EXPECT_FALSE(otra.micAbierta);
        ASSERT_NE(otra.mic, nullptr);
        EXPECT_NE(t.mic(), otra.mic.get());
        EXPECT_EQ(t.mic()->Alias, QStringLiteral("TESTDB"));
    }
}

// The customs reference file on a share this workstation may only read, as
// its maker left it (its own journal): the program starts all the same.
TEST_P(AperturaConexionesTest, AStartReadsACustomsReferenceFileItMayOnlyRead)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "a file's permissions are the engine's own on a server";
    const QStringList parametros{QStringLiteral("/ALIAS=TESTDB")};
    {
        Tt t;
        ASSERT_FALSE(t.FormCreate(parametros).has_value()) << dialogos.allTexts().join(u'|').toStdString();
    }
    exec(extraDb(QStringLiteral("dna")), QStringLiteral("PRAGMA journal_mode=DELETE"));
    const QString archivo = tempDir() + QStringLiteral("/dna.db");
    ASSERT_TRUE(QFile::exists(archivo));
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto restituyo = qScopeGuard([&] { QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner); });
    const SinPasarPermisos sinPasar;
    Tt t;
    EXPECT_FALSE(t.FormCreate(parametros).has_value()) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_TRUE(t.aduana()->IsConnected());
}

} // namespace
