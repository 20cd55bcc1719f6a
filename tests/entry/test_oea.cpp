// SPDX-License-Identifier: LicenseRef-Orvelina
// The authorised economic operators of a MIC: their table, their XML
// fragment and the two forms, driven offscreen.
#include "data/tablas.h"
#include "entry/oeaform.h"
#include "entry/oeaoperador.h"
#include "formularios.h"
#include "masterdata/paises.h"
#include "qtprinters.h"
#include "transport/oea.h"
#include "transport/oearoles.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using Roles = obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado;
using Obj_OEA::TOperadoresEconomicosAutorizados;

// A transport database as the companion program leaves it, with two
// countries and two roles.
class Oea : public FormularioTest {
protected:
    void prepara() override
    {
        creo_tablas_de_otros_programas(transporte(), Base::Transporte);
        paises_ = std::make_unique<paises>(transporte());
        exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (76, 'BRASIL', 'BR')");
        exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (858, 'URUGUAY', 'UY')");
        exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('IMP', 'IMPORTADOR')");
        exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('EXP', 'EXPORTADOR')");
        roles_ = std::make_unique<Roles>(transporte(), false);
        ops_ = std::make_unique<TOperadoresEconomicosAutorizados>(transporte());
        ops_->vinculo(paises_.get(), roles_.get());
    }
    DBConn *transporte() { return db(); }
    Obj_OEA::TOperadorEconomicoAutorizado *operador(int pais, const QString &id, const QString &rol)
    {
        auto *o = ops_->add();
        o->Pais = pais;
        o->IdFiscal = id;
        o->Rol = rol;
        return o;
    }
    // The answer for the operator dialog: fills it and presses OK.
    static std::function<void(TformOperador &)> lleno(const QString &pais, const QString &rol, const QString &id)
    {
        return [=](TformOperador &d) {
            d.paises->setCurrentIndex(d.paises->findText(pais));
            d.Roles->setCurrentIndex(d.Roles->findText(rol));
            d.idfiscal->setText(id);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
    }

    std::unique_ptr<paises> paises_;
    std::unique_ptr<Roles> roles_;
    std::unique_ptr<TOperadoresEconomicosAutorizados> ops_;
};

TEST_P(Oea, SavedInOrderAndReadBackWithTheXmlEscaped)
{
    operador(76, "BR-1", "EXP");
    operador(858, "UY&<2>", "IMP")->numerado = 1;
    operador(858, "UY-3", "IMP");
    ops_->elimino(0);
    ops_->Modificado = true;
    ops_->Salvo(9);
    EXPECT_FALSE(ops_->Modificado);
    EXPECT_EQ(filas_sql(transporte(), "select cod, orden, pais, idfiscal, rol, numerado from DUA00207 order by orden"),
              (QStringList{"9|0|858|UY&<2>|IMP|1", "9|1|858|UY-3|IMP|0"}));

    TOperadoresEconomicosAutorizados otro(transporte());
    otro.vinculo(paises_.get(), roles_.get());
    otro.Modificado = true;
    otro.Cargo(9);
    EXPECT_FALSE(otro.Modificado);
    ASSERT_EQ(otro.count(), 2);
    EXPECT_TRUE(otro.Esta_OEA(858, "UY-3"));
    EXPECT_FALSE(otro.Esta_OEA(858, "uy-3"));
    EXPECT_FALSE(otro.Esta_OEA(76, "UY-3"));
    EXPECT_EQ(otro.Xml(), "<OperadoresAutorizados>\r\n"
                          "<OperadorAutorizado>\r\n<OperadorPais>UY</OperadorPais>\r\n"
                          "<OperadorEmpresa>UY&amp;&lt;2&gt;</OperadorEmpresa>\r\n<OperadorRol>IMP</OperadorRol>\r\n"
                          "</OperadorAutorizado>\r\n"
                          "<OperadorAutorizado>\r\n<OperadorPais>UY</OperadorPais>\r\n"
                          "<OperadorEmpresa>UY-3</OperadorEmpresa>\r\n<OperadorRol>IMP</OperadorRol>\r\n"
                          "</OperadorAutorizado>\r\n"
                          "</OperadoresAutorizados>\r\n");
    otro.inicializar();
    EXPECT_EQ(otro.Xml(), "<OperadoresAutorizados>\r\n</OperadoresAutorizados>\r\n");
    // The table exists already: a second collection creates nothing.
    EXPECT_NO_THROW({ TOperadoresEconomicosAutorizados segundo(transporte()); });
}

TEST_P(Oea, TheOperatorDialogChecksEachFieldInTurn)
{
    TformOperador d(paises_.get(), roles_.get());
    EXPECT_EQ(d.windowTitle(), "Operador Economico Autorizado");
    EXPECT_EQ(controles(&d),
              (QStringList{"paises", "Roles", "idfiscal", "OKBtn", "CancelBtn", "Label1", "Label2", "Label3"}));
    EXPECT_EQ(orden_tab(&d), (QStringList{"paises", "Roles", "idfiscal", "OKBtn", "CancelBtn"}));
    EXPECT_EQ(d.idfiscal->maxLength(), 50);
    // Roles sorted by name, each with its code.
    EXPECT_EQ(items(d.Roles, true), (QStringList{"EXPORTADOR|EXP", "IMPORTADOR|IMP"}));
    EXPECT_EQ(items(d.paises), (QStringList{"BRASIL", "URUGUAY"}));
    miro(&d, "formOperador");
    EXPECT_GE(d.width(), 345);
    EXPECT_GE(d.height(), 130);

    Obj_OEA::TOperadorEconomicoAutorizado op;
    d.Op = &op;
    const struct {
        const char *pais, *rol, *id;
        QString error;
        QWidget *foco;
    } casos[] = {
        {"", "", "", "Debe seleccionar Pais", d.paises},
        {"BRASIL", "", "X", "Debe seleccionar Rol", d.Roles},
        {"BRASIL", "EXPORTADOR", "", "Debe indicar Identificador Fiscal del Operador", d.idfiscal},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.error.toStdString());
        dialogos.clear();
        d.setResult(-1);
        lleno(k.pais, k.rol, k.id)(d);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{k.error});
        EXPECT_EQ(d.focusWidget(), k.foco);
        EXPECT_EQ(d.result(), -1); // still open
        EXPECT_EQ(op.Pais, 0);
    }
    // Blanks are an identifier, kept as typed.
    dialogos.clear();
    lleno("BRASIL", "EXPORTADOR", "  ")(d);
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(op.Pais, 76);
    EXPECT_EQ(op.Rol, "EXP");
    EXPECT_EQ(op.IdFiscal, "  ");

    // Shown again for an operator, the dialog holds its values.
    op = {858, "UY-9", "IMP", "", 0};
    d.cargo_form();
    EXPECT_EQ(d.paises->currentText(), "URUGUAY");
    EXPECT_EQ(d.Roles->currentText(), "IMPORTADOR");
    EXPECT_EQ(d.idfiscal->text(), "UY-9");
}

TEST_P(Oea, TheListWindowAddsChangesAndRemovesOperators)
{
    operador(76, "BR-1", "EXP");
    TformOEA f(paises_.get(), roles_.get());
    EXPECT_EQ(f.windowTitle(), "Operadores Economicos Autorizados");
    EXPECT_EQ(controles(&f), (QStringList{"Lista", "PopupMenu1", "Nuevo1", "Modificar1", "Eliminar1"}));
    EXPECT_EQ(cabeceras(f.Lista), (QStringList{"Rol", "Pais", "Identificador Fiscal"}));
    f.Operadores = ops_.get();
    f.Cargo_Form();
    EXPECT_EQ(filas(f.Lista), QStringList{"EXPORTADOR|BRASIL|BR-1"});
    miro(&f, "formOEA");

    // "Nuevo" then "Cancelar": nothing changes.
    dialogos.answerForm<TformOperador>([](TformOperador &d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); });
    f.Nuevo1->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"formOperador"});
    EXPECT_EQ(ops_->count(), 1);
    EXPECT_FALSE(ops_->Modificado);

    // A form left open (a check failed) counts as cancelled too.
    dialogos.answerForm(lleno("URUGUAY", "IMPORTADOR", ""));
    f.Nuevo1->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Debe indicar Identificador Fiscal del Operador"});
    EXPECT_EQ(ops_->count(), 1);

    dialogos.answerForm(lleno("URUGUAY", "IMPORTADOR", "UY-2"));
    f.Nuevo1->trigger();
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(filas(f.Lista), (QStringList{"EXPORTADOR|BRASIL|BR-1", "IMPORTADOR|URUGUAY|UY-2"}));

    // "Modificar" edits the selected operator in place, shown with its values.
    ops_->Modificado = false;
    f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
    dialogos.answerForm<TformOperador>([](TformOperador &d) {
        EXPECT_EQ(d.idfiscal->text(), "BR-1");
        d.idfiscal->setText("BR-1B");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.Modificar1->trigger();
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(ops_->get_item(0)->IdFiscal, "BR-1B");

    // "Eliminar" asks first; No keeps the operator.
    ops_->Modificado = false;
    dialogos.clear();
    f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
    f.Eliminar1->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{"Seguro desea eliminar Operador?"});
    EXPECT_EQ(ops_->count(), 2);
    EXPECT_FALSE(ops_->Modificado);
    dialogos.confirmAnswers.enqueue(true);
    f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
    f.Eliminar1->trigger();
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(filas(f.Lista), QStringList{"IMPORTADOR|URUGUAY|UY-2"});

    // Without a selected row "Modificar" and "Eliminar" do nothing.
    f.Lista->clearSelection();
    f.Lista->setCurrentItem(nullptr);
    dialogos.clear();
    f.Modificar1->trigger();
    f.Eliminar1->trigger();
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    EXPECT_TRUE(dialogos.forms.isEmpty());
    EXPECT_EQ(ops_->count(), 1);
}

// The table keeps identifiers longer than the dialog lets one type (the
// companion program writes them too): changing such an operator's role
// keeps its identifier whole, while a new one is still typed up to 50.
TEST_P(Oea, ChangingAnOperatorKeepsAnIdentifierLongerThanTheDialogTypes)
{
    const QString largo = QStringLiteral("UY-") + QString(67, u'7'); // 70 characters
    operador(858, largo, "IMP");
    ops_->Salvo(9);
    ops_->Cargo(9);
    TformOEA f(paises_.get(), roles_.get());
    f.Operadores = ops_.get();
    f.Cargo_Form();
    f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
    dialogos.answerForm<TformOperador>([](TformOperador &d) {
        d.Roles->setCurrentIndex(d.Roles->findText("EXPORTADOR"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.Modificar1->trigger();
    EXPECT_EQ(ops_->get_item(0)->Rol, "EXP");
    EXPECT_EQ(ops_->get_item(0)->IdFiscal, largo);
    ops_->Salvo(9);
    EXPECT_EQ(filas_sql(transporte(), "select idfiscal from DUA00207 where cod=9"), QStringList{largo});

    TformOperador nuevo(paises_.get(), roles_.get());
    QTest::keyClicks(nuevo.idfiscal, QString(60, u'8'));
    EXPECT_EQ(nuevo.idfiscal->text().size(), 50);
}

// Two countries listed under one name: the operator takes the one chosen,
// and shown again the dialog selects that one, not the first of the name.
TEST_P(Oea, TheCountryChosenIsTheOneStoredWhenTwoShareAName)
{
    exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (178, 'CONGO', 'CG')");
    exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (180, 'CONGO', 'CD')");
    for (const int pais : {178, 180}) {
        SCOPED_TRACE(pais);
        TformOperador d(paises_.get(), roles_.get());
        Obj_OEA::TOperadorEconomicoAutorizado op;
        d.Op = &op;
        d.paises->setCurrentIndex(d.paises->findData(pais));
        d.Roles->setCurrentIndex(d.Roles->findText("IMPORTADOR"));
        d.idfiscal->setText("CG-1");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_EQ(op.Pais, pais);

        TformOperador otra(paises_.get(), roles_.get());
        otra.Op = &op;
        otra.cargo_form();
        EXPECT_EQ(otra.paises->currentData().toInt(), pais);
        QTest::mouseClick(otra.OKBtn, Qt::LeftButton);
        EXPECT_EQ(otra.result(), QDialog::Accepted);
        EXPECT_EQ(op.Pais, pais);
    }
}

// Two roles listed under one name (the companion program fills the table):
// the operator takes the code of the one chosen, and shown again the dialog
// selects that one, so that accepting it keeps the role.
TEST_P(Oea, TheRoleChosenIsTheOneStoredWhenTwoShareAName)
{
    exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('CN1', 'CONSIGNATARIO')");
    exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('CN2', 'CONSIGNATARIO')");
    Roles roles(transporte(), false);
    for (const QString &rol : {QStringLiteral("CN1"), QStringLiteral("CN2")}) {
        SCOPED_TRACE(rol.toStdString());
        TformOperador d(paises_.get(), &roles);
        Obj_OEA::TOperadorEconomicoAutorizado op;
        d.Op = &op;
        d.paises->setCurrentIndex(d.paises->findText("BRASIL"));
        d.Roles->setCurrentIndex(d.Roles->findData(rol));
        d.idfiscal->setText("BR-1");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_EQ(op.Rol, rol);

        TformOperador otra(paises_.get(), &roles);
        otra.Op = &op;
        otra.cargo_form();
        EXPECT_EQ(otra.Roles->currentData().toString(), rol);
        QTest::mouseClick(otra.OKBtn, Qt::LeftButton);
        EXPECT_EQ(otra.result(), QDialog::Accepted);
        EXPECT_EQ(op.Rol, rol);
    }
}

// The countries cannot be read (the database went away, the table is gone):
// "Nuevo" tells it in an error box and the list stays as it was, the failure
// never leaving the menu's handler, where it would end the program.
TEST_P(Oea, ACommandThatCannotReadTheCountriesIsToldAndTheListStays)
{
    operador(76, "BR-1", "EXP");
    TformOEA f(paises_.get(), roles_.get());
    f.Operadores = ops_.get();
    f.Cargo_Form();
    exec(transporte(), "drop table DUA00007");
    dialogos.clear();
    EXPECT_NO_THROW(f.Nuevo1->trigger());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << dialogos.allTexts().join(u'\n').toStdString();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("DUA00007"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(ops_->count(), 1);
    EXPECT_FALSE(ops_->Modificado);
}

TEST_P(Oea, TheCollectionIsEditedInItsListWindow)
{
    operador(858, "UY-1", "IMP");
    dialogos.answerForm<TformOEA>(
        [](TformOEA &f) { EXPECT_EQ(filas(f.Lista), QStringList{"IMPORTADOR|URUGUAY|UY-1"}); });
    edito_operadores(*ops_);
    EXPECT_EQ(dialogos.forms, QStringList{"formOEA"});
}

TEST_P(Oea, RowsAndRolesComeWithoutAWindow)
{
    operador(76, "BR-1", "EXP");
    operador(858, "UY-2", "ZZZ"); // a role the catalogue does not hold
    EXPECT_EQ(orv::titulos(ops_->filas(roles_.get(), paises_.get())), (QStringList{"EXPORTADOR", ""}));
    const orv::FilasLista filas = ops_->filas(roles_.get(), paises_.get());
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1].textos, (QStringList{"", "URUGUAY", "UY-2"}));
    EXPECT_EQ(ops_->filas(nullptr, nullptr)[0].textos, (QStringList{"", "", "BR-1"}));

    const orv::ListaCombo roles = roles_->cargo_combo();
    EXPECT_EQ(roles.textos(), (QStringList{"EXPORTADOR", "IMPORTADOR"}));
    EXPECT_EQ(roles.codigo_de("IMPORTADOR").toString(), "IMP");
    EXPECT_TRUE(roles.seleccionUnica);
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
}

ORV_DB_TEST_SUITE(Oea);

} // namespace
