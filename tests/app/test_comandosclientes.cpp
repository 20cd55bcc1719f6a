// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's client command on the sample site, on both engines:
// the client picked by name, its billing data saved through the shared
// client object.
#include "app/datosdemo.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "data/actualizacionesfacturacion.h"
#include "data/tablas.h"
#include "entry/tclientes.h"
#include "formularios.h"
#include "masterdata/clientes.h"
#include "testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ComandoClienteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBConn *dna = extraDb(QStringLiteral("DNA"));
        creo_tablas_de_otros_programas(db(), Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
        ActualizacionesFacturacion(db(), db(), dna).actualizo_esquema();
        og.mic = og.fact = db();
        og.aduana = dna;
        crear_objetos_globales(og);
        cargo_datos_demo(og);
        p.setObjetos(&og);
        dialogos.clear();
    }

    ScriptedDialogs dialogos;
    ObjetosGlobales og;
    TPrincipal p;
};
ORV_DB_TEST_SUITE(ComandoClienteTest);

TEST_P(ComandoClienteTest, TheChosenClientsBillingDataAreSaved)
{
    const QString nombre = QString::fromLatin1(kClientesDemo[1]);
    ASSERT_TRUE(p.accion(QStringLiteral("Modificar4"))->isEnabled());
    dialogos.answerForm<Tmodi_cli>([&](Tmodi_cli &m) {
        m.BitBtn1->click(); // nothing chosen yet
        m.cmbnombre->setCurrentIndex(m.cmbnombre->findText(nombre));
        m.BitBtn1->click();
    });
    dialogos.answerForm<Tclientes>([&](Tclientes &f) {
        EXPECT_EQ(f.nombre->text(), nombre);
        EXPECT_FALSE(f.alta);
        f.txtDiasCredito->setText(QStringLiteral("60"));
        f.ok->click();
    });
    p.ejecuto_comando(QStringLiteral("Modificar4"));
    EXPECT_EQ(dialogos.forms, (QStringList{"modi_cli", "clientes"}));
    EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Debe seleccionar el nombre")});
    EXPECT_EQ(scalar(db(), QStringLiteral("select diasCredito from iclientes where nombre = '%1'").arg(nombre)).toInt(),
              60);
}

TEST_P(ComandoClienteTest, AClientThatCannotBeLoadedIsTold)
{
    dialogos.answerForm<Tmodi_cli>([&](Tmodi_cli &m) {
        m.cmbnombre->setCurrentIndex(0);
        exec(db(), QStringLiteral("delete from iclientes"));
        m.BitBtn1->click();
    });
    p.ejecuto_comando(QStringLiteral("Modificar4"));
    EXPECT_EQ(dialogos.forms, QStringList{"modi_cli"});
    EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("No se pudo cargar el cliente")});
}

} // namespace
