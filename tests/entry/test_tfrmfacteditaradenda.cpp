// SPDX-License-Identifier: LicenseRef-Orvelina
// The addenda form: the document named above its lines, the change
// confirmed before the form closes.
#include "formularios.h"

#include "efactura/tipos_doc_dgi.h"
#include "entry/tfrmfacteditaradenda.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The shared form fixture with one database per parameter; ORV_DB_TEST_SUITE instantiates the
// parameterized test below for it.
class EditarAdendaTest : public FormularioTest {};
ORV_DB_TEST_SUITE(EditarAdendaTest);

TEST_P(EditarAdendaTest, ShowsTheDocumentAndConfirmsBeforeClosing)
{
    Tipos_Doc_DGI tipos(db());
    TfrmFactEditarAdenda f(tipos);
    // The label joins the name Tipos_Doc_DGI gives the type code with the number: "111" and 1234
    // show as "E-Factura 1234"; the blank middle line must survive into lineas().
    f.cargo_form(QStringLiteral("111"), 1234,
                 {QStringLiteral("Pagar en dolares"), QString(), QStringLiteral("Gracias")});
    miro(&f, QStringLiteral("frmFactEditarAdenda"));
    EXPECT_EQ(f.lblDoc->text(), QStringLiteral("E-Factura 1234"));
    EXPECT_EQ(f.lineas(), (QStringList{"Pagar en dolares", "", "Gracias"}));
    EXPECT_EQ(orden_tab(&f), (QStringList{"txtAdenda", "Aceptar", "Cancelar"}));

    f.txtAdenda->setPlainText(QStringLiteral("Nueva adenda"));
    // Answered no, the form stays open (result 0) and the confirmation warning is the only message
    // recorded.
    dialogos.confirmAnswers.enqueue(false);
    f.Aceptar->click();
    EXPECT_EQ(f.result(), 0);
    ASSERT_EQ(dialogos.messages.size(), 1);
    EXPECT_EQ(dialogos.messages.at(0).kind, orv::MsgKind::Warning);
    EXPECT_EQ(dialogos.messages.at(0).text, QStringLiteral("¿Confirma accion: Editar adenda?"));
    dialogos.confirmAnswers.enqueue(true);
    f.Aceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.lineas(), QStringList{QStringLiteral("Nueva adenda")});
    // An emptied editor gives an empty list, not one empty line.
    f.txtAdenda->clear();
    EXPECT_EQ(f.lineas(), QStringList());
}

} // namespace
