// SPDX-License-Identifier: LicenseRef-Orvelina
// The SQL console: the steps it offers, and a step run again that leaves
// the schema version as it was.
#include "sitiodemo.h"

#include "data/actualizacionesfacturacion.h"
#include "listings/tfrmconsolasql.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class ConsolaSqlTest : public SitioDemoTest {};
ORV_DB_TEST_SUITE(ConsolaSqlTest);

TEST_P(ConsolaSqlTest, RunsAChosenStepWithoutTouchingTheSchemaVersion)
{
    // The schema version is read before the form exists, so every later run is compared against
    // this starting value.
    ActualizacionesFacturacion act(og->fact, db(), dna);
    const int version = act.leo_ult_act();
    TfrmConsolaSQL f(act);
    f.cargo_form();
    EXPECT_EQ(f.cboActualizaciones->count(), 0); // without the flag
    // With no steps listed, the click raises no dialog of any kind.
    f.btnEjecutarActualizacion->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty());

    f.orvelinaFacturacion = true;
    f.cargo_form();
    // Each item's data holds the step number, so step n sits at index n-1 (step 19 at index 18).
    ASSERT_EQ(f.cboActualizaciones->count(), 19);
    EXPECT_EQ(f.cboActualizaciones->itemText(0), QStringLiteral("ACTUALIZACION 1"));
    EXPECT_EQ(f.cboActualizaciones->itemData(18).toInt(), 19);
    miro(&f, QStringLiteral("frmConsolaSQL"));

    f.btnEjecutarActualizacion->click(); // nothing chosen
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{QStringLiteral("Proceso finalizado.")});
    for (const int paso : {5, 10, 19}) {
        SCOPED_TRACE(paso);
        // Cleared on each pass so the check sees only this step's dialog.
        dialogos.clear();
        f.cboActualizaciones->setCurrentIndex(paso - 1);
        f.btnEjecutarActualizacion->click();
        EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Proceso finalizado.")});
        // A finished run leaves no step chosen, so the next click needs a fresh choice.
        EXPECT_EQ(f.cboActualizaciones->currentIndex(), -1);
        EXPECT_EQ(act.leo_ult_act(), version);
    }
    // Three steps run again still leave this flag unset.
    EXPECT_FALSE(act.hayQueSetear);
}

} // namespace
