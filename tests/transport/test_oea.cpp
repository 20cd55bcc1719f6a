// SPDX-License-Identifier: LicenseRef-Orvelina
// The authorised economic operators of a MIC: their table, their XML
// fragment and the two forms, driven offscreen.
#include "fixture.h"

#include "masterdata/paises.h"
#include "scripteddialogs.h"
#include "transport/oea.h"
#include "transport/oeaform.h"
#include "transport/oeaoperador.h"
#include "transport/oearoles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using Roles = obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado;
using Obj_OEA::TOperadoresEconomicosAutorizados;

class Oea : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        paises_ = std::make_unique<paises>(transporte());
        exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (76, 'BRASIL', 'BR')");
        exec(transporte(), "insert into DUA00007 (codigo, nombre, codigo_pais) values (858, 'URUGUAY', 'UY')");
        exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('IMP', 'IMPORTADOR')");
        exec(transporte(), "insert into opecoautoriz (codigo, nombre) values ('EXP', 'EXPORTADOR')");
        roles_ = std::make_unique<Roles>(transporte(), false);
        ops_ = std::make_unique<TOperadoresEconomicosAutorizados>(transporte());
        ops_->vinculo(paises_.get(), roles_.get());
    }
    Obj_OEA::TOperadorEconomicoAutorizado *operador(int pais, const QString &id, const QString &rol)
    {
        auto *o = ops_->add();
        o->Pais = pais;
        o->IdFiscal = id;
        o->Rol = rol;
        return o;
    }
    // Runs once the operator dialog is up (modal), then lets it go on.
    void en_el_dialogo(std::function<void(TformOperador &)> accion)
    {
        QTimer::singleShot(0, [accion] {
            auto *d = dynamic_cast<TformOperador *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            accion(*d);
        });
    }
    static void lleno(TformOperador &d, const QString &pais, const QString &rol, const QString &id)
    {
        d.paises->setCurrentIndex(d.paises->findText(pais));
        d.Roles->setCurrentIndex(d.Roles->findText(rol));
        d.idfiscal->setText(id);
    }
    static QStringList filas_lista(const QTreeWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = l->topLevelItem(i);
            r << it->text(0) + "|" + it->text(1) + "|" + it->text(2);
        }
        return r;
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
    EXPECT_EQ(filas("select cod, orden, pais, idfiscal, rol, numerado from DUA00207 order by orden"),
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
    for (const char *nombre : {"Label1", "paises", "OKBtn", "CancelBtn", "Label2", "Roles", "Label3", "idfiscal"})
        EXPECT_NE(d.findChild<QWidget *>(nombre), nullptr) << nombre;
    QList<QWidget *> orden;
    const QList<QWidget *> campos{d.paises, d.Roles, d.idfiscal, d.OKBtn, d.CancelBtn};
    for (QWidget *w = d.paises; orden.size() < campos.size(); w = w->nextInFocusChain())
        if (campos.contains(w) && !orden.contains(w))
            orden << w;
    EXPECT_EQ(orden, campos);
    EXPECT_EQ(d.idfiscal->maxLength(), 50);
    // Roles sorted by name, each with its code.
    ASSERT_EQ(d.Roles->count(), 2);
    EXPECT_EQ(d.Roles->itemText(0), "EXPORTADOR");
    EXPECT_EQ(d.Roles->itemData(0).toString(), "EXP");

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
        ScriptedDialogs dialogos;
        lleno(d, k.pais, k.rol, k.id);
        d.setResult(-1);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{k.error});
        EXPECT_EQ(d.focusWidget(), k.foco);
        EXPECT_EQ(d.result(), -1); // still open
        EXPECT_EQ(op.Pais, 0);
    }
    // Blanks are an identifier, kept as typed.
    ScriptedDialogs dialogos;
    lleno(d, "BRASIL", "EXPORTADOR", "  ");
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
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
    for (const char *nombre : {"Lista", "PopupMenu1"})
        EXPECT_NE(f.findChild<QObject *>(nombre), nullptr) << nombre;
    for (const char *nombre : {"Nuevo1", "Modificar1", "Eliminar1"})
        EXPECT_NE(f.findChild<QAction *>(nombre), nullptr) << nombre;
    f.Operadores = ops_.get();
    f.Cargo_Form();
    EXPECT_EQ(filas_lista(f.Lista), QStringList{"EXPORTADOR|BRASIL|BR-1"});

    // "Nuevo" then "Cancelar": nothing changes.
    en_el_dialogo([](TformOperador &d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); });
    f.Nuevo1->trigger();
    EXPECT_EQ(ops_->count(), 1);
    EXPECT_FALSE(ops_->Modificado);

    en_el_dialogo([](TformOperador &d) {
        lleno(d, "URUGUAY", "IMPORTADOR", "UY-2");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.Nuevo1->trigger();
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(filas_lista(f.Lista), (QStringList{"EXPORTADOR|BRASIL|BR-1", "IMPORTADOR|URUGUAY|UY-2"}));

    // "Modificar" edits the selected operator in place, shown with its values.
    ops_->Modificado = false;
    f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
    en_el_dialogo([](TformOperador &d) {
        EXPECT_EQ(d.idfiscal->text(), "BR-1");
        d.idfiscal->setText("BR-1B");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.Modificar1->trigger();
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(ops_->get_item(0)->IdFiscal, "BR-1B");

    // "Eliminar" asks first; No keeps the operator.
    ops_->Modificado = false;
    {
        ScriptedDialogs dialogos;
        f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
        f.Eliminar1->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{"Seguro desea eliminar Operador?"});
        EXPECT_EQ(ops_->count(), 2);
        EXPECT_FALSE(ops_->Modificado);
        dialogos.confirmAnswers.enqueue(true);
        f.Lista->setCurrentItem(f.Lista->topLevelItem(0));
        f.Eliminar1->trigger();
    }
    EXPECT_TRUE(ops_->Modificado);
    EXPECT_EQ(filas_lista(f.Lista), QStringList{"IMPORTADOR|URUGUAY|UY-2"});

    // Without a selected row "Modificar" and "Eliminar" do nothing.
    f.Lista->clearSelection();
    f.Lista->setCurrentItem(nullptr);
    ScriptedDialogs dialogos;
    f.Modificar1->trigger();
    f.Eliminar1->trigger();
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    EXPECT_EQ(ops_->count(), 1);
}

ORV_DB_TEST_SUITE(Oea);

} // namespace
