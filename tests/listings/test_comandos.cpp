// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's settings commands open their screens, and the hidden
// new-client command stores a client named in the client form.
#include "sitiodemo.h"

#include "app/tprincipal.h"
#include "entry/tclientes.h"
#include "listings/tcambios.h"
#include "listings/tconfiguracion.h"
#include "listings/tform_conf_efact.h"
#include "listings/tfrmindicadoresfacturacion.h"
#include "listings/tfrmconsolasql.h"
#include "masterdata/clientes.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ComandosAjustesTest : public SitioDemoTest {};
ORV_DB_TEST_SUITE(ComandosAjustesTest);

TEST_P(ComandosAjustesTest, SettingsCommandsOpenTheirScreens)
{
    // og->actualizaciones points at this local and is reset to null at the end, before the local
    // goes out of scope.
    ActualizacionesFacturacion act(og->fact, db(), dna);
    og->actualizaciones = &act;
    TPrincipal p;
    p.setObjetos(og.get());
    int consolas = 0;
    dialogos.answerForm<TCambios>([](TCambios &f) { EXPECT_FALSE(f.editando()); });
    // The general settings open the e-invoicing settings and the indicators.
    dialogos.answerForm<Tconfiguracion>([](Tconfiguracion &f) {
        f.btnConfigEfact->click();
        f.btnIndicadoresDeFacturacion->click();
    });
    dialogos.answerForm<Tform_conf_eFact>([](Tform_conf_eFact &e) { e.btnCancel->click(); });
    dialogos.answerForm<TfrmIndicadoresFacturacion>([](TfrmIndicadoresFacturacion &i) { i.btnCancelar->click(); });
    // Records how many entries the console's combo holds when it opens.
    dialogos.answerForm<TfrmConsolaSQL>([&consolas](TfrmConsolaSQL &f) { consolas = f.cboActualizaciones->count(); });
    EXPECT_TRUE(p.accion(QStringLiteral("iposdeCambio1"))->isEnabled());
    EXPECT_TRUE(p.accion(QStringLiteral("Configuracion1"))->isEnabled());
    for (const char *c : {"iposdeCambio1", "Configuracion1", "consolaSQL1"}) // the console's item is hidden
        p.ejecuto_comando(QLatin1String(c));
    EXPECT_EQ(dialogos.forms, (QStringList{"Cambios", "configuracion", "form_conf_eFact", "frmIndicadoresFacturacion",
                                           "frmConsolaSQL"}))
        << cuadros();
    EXPECT_EQ(consolas, 19);
    EXPECT_EQ(p.accion(QStringLiteral("Configuracion1"))->shortcut(), QKeySequence(Qt::Key_F4));
    og->actualizaciones = nullptr;
}

// A first OK with an empty name is refused with an error; the filled form is then accepted and
// read back through a separate clientes object.
TEST_P(ComandosAjustesTest, NewClientIsNamedInTheClientForm)
{
    TPrincipal p;
    p.setObjetos(og.get());
    dialogos.answerForm<Tclientes>([](Tclientes &f) {
        EXPECT_TRUE(f.nombre->isEnabled());
        EXPECT_TRUE(f.nombre->text().isEmpty());
        f.ok->click(); // no name
        f.nombre->setText(QStringLiteral("transportes del este"));
        f.direccion->setText(QStringLiteral("Rambla 25"));
        f.tipo_doc_dgi->setCurrentIndex(0);
        f.txtMail->setText(QStringLiteral("este@ejemplo.uy"));
        f.ok->click();
    });
    p.accion(QStringLiteral("Nuevo2"))->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe indicar el nombre")});
    clientes otro(db(), og->fact);
    // The name was typed in lower case but is looked up in upper case, and must still be found.
    const int codigo = otro.doy_codigo(QStringLiteral("TRANSPORTES DEL ESTE"));
    ASSERT_GT(codigo, 0);
    ASSERT_TRUE(otro.cargo_por_id(codigo, false));
    EXPECT_EQ(otro.Direccion, QStringLiteral("Rambla 25"));
    EXPECT_EQ(otro.email, QStringLiteral("este@ejemplo.uy"));

    // The same name again is refused.
    dialogos.clear();
    dialogos.answerForm<Tclientes>([](Tclientes &f) {
        f.nombre->setText(QStringLiteral("Transportes del Este"));
        f.ok->click();
    });
    p.accion(QStringLiteral("Nuevo2"))->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Ya existe un cliente con ese nombre")});
}

} // namespace
