// SPDX-License-Identifier: LicenseRef-Orvelina
// The client billing data dialogs on both engines: the client picked by
// name, its billing data shown and saved, and a save that fails kept open.
#include "formularios.h"

#include "billing/ttipo_doc_dgi.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "entry/relleno.h"
#include "entry/tclientes.h"
#include "masterdata/clientes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <thread>

namespace {

TEST(DiasCredito, LeadingDigitsOfTheText)
{
    const struct {
        const char *texto;
        int dias;
    } casos[] = {{"30", 30}, {"30 dias", 30}, {"  45", 45}, {"-5", -5}, {"+7x", 7}, {"dias", 0}, {"", 0}, {"1 2", 1}};
    for (const auto &c : casos)
        EXPECT_EQ(leo_dias_credito(QLatin1String(c.texto)), c.dias) << c.texto;
}

class ClientesFormTest : public FormularioTest {
protected:
    void prepara() override
    {
        creo_tablas_de_otros_programas(db(), Base::Transporte);
        cli = std::make_unique<::clientes>(db(), db());
        tipos = std::make_unique<TTipo_doc_DGI>(db());
        codigo = alta(QStringLiteral("IMPORTADORA DEL ESTE SRL"), 3);
        alta(QStringLiteral("BARRACA DEL NORTE SA"), 2);
    }

    int alta(const QString &nombre, int tipoDgi)
    {
        cli->inicializo();
        cli->Nombre = nombre;
        cli->Direccion = QStringLiteral("AV. ITALIA 4455 ESQUINA COMERCIO, MONTEVIDEO");
        cli->TipoDocumento = tdRut;
        cli->TipoDocumentoDGI = tipoDgi;
        cli->NumeroDocumento = QStringLiteral("212222220003");
        cli->diasCredito = 15;
        cli->email = QStringLiteral("compras@cliente.com.uy");
        cli->facturacion = 1;
        cli->setAdenda(QStringLiteral("Pagar en dolares"));
        EXPECT_TRUE(cli->salvo(true));
        return cli->Codigo;
    }

    // The client as the command loads it into the shared object.
    void cargo(int cod)
    {
        cli->inicializo();
        ASSERT_TRUE(cli->cargo_por_id(cod, true));
    }

    std::unique_ptr<::clientes> cli;
    std::unique_ptr<TTipo_doc_DGI> tipos;
    int codigo = 0;
};
ORV_DB_TEST_SUITE(ClientesFormTest);

TEST_P(ClientesFormTest, TheClientIsPickedByName)
{
    Tmodi_cli m;
    lleno_combo(m.cmbnombre, cli->cargo_combo(false));
    m.cmbnombre->setCurrentIndex(-1);
    EXPECT_EQ(controles(&m), (QStringList{"cmbnombre", "BitBtn1", "BitBtn2", "Label1"}));
    m.show();
    m.BitBtn1->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe seleccionar el nombre")});
    EXPECT_EQ(m.result(), 0);
    EXPECT_EQ(m.focusWidget(), m.cmbnombre);
    m.cmbnombre->setCurrentIndex(m.cmbnombre->findText(QStringLiteral("IMPORTADORA DEL ESTE SRL")));
    m.BitBtn1->click();
    EXPECT_EQ(m.result(), QDialog::Accepted);
    EXPECT_EQ(m.cmbnombre->currentData().toInt(), codigo);
    miro(&m, QStringLiteral("modi_cli"));
}

TEST_P(ClientesFormTest, BillingDataShownAndSaved)
{
    cargo(codigo);
    Tclientes f(*cli, *tipos);
    f.alta = false;
    f.CargoForm();
    EXPECT_EQ(orden_tab(&f), (QStringList{"direccion", "tipo_doc_dgi", "txtDiasCredito", "memoAdenda", "facturacion",
                                          "txtMail", "ok", "BitBtn2"}));
    EXPECT_EQ(f.nombre->text(), QStringLiteral("IMPORTADORA DEL ESTE SRL"));
    EXPECT_FALSE(f.nombre->isEnabled());
    EXPECT_TRUE(f.direccion->isReadOnly());
    EXPECT_EQ(f.tipo_doc_dgi->currentText(), QStringLiteral("CEDULA DE IDENTIDAD"));
    EXPECT_EQ(f.txtDiasCredito->text(), QStringLiteral("15"));
    EXPECT_EQ(f.memoAdenda->toPlainText(), QStringLiteral("Pagar en dolares"));
    EXPECT_TRUE(f.facturacion->isChecked());
    miro(&f, QStringLiteral("clientes"));

    f.txtDiasCredito->setText(QStringLiteral("30 dias"));
    f.tipo_doc_dgi->setCurrentIndex(f.tipo_doc_dgi->findText(QStringLiteral("R.U.T.")));
    f.memoAdenda->setPlainText(QStringLiteral("Primera linea\nSegunda linea"));
    f.facturacion->setChecked(false);
    f.txtMail->setText(QStringLiteral("pagos@cliente.com.uy"));
    f.ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();

    ::clientes otro(db(), db());
    ASSERT_TRUE(otro.cargo_por_id(codigo, true));
    EXPECT_EQ(otro.diasCredito, 30);
    EXPECT_EQ(otro.TipoDocumentoDGI, 2);
    EXPECT_EQ(otro.facturacion, 0);
    EXPECT_EQ(otro.email, QStringLiteral("pagos@cliente.com.uy"));
    EXPECT_EQ(otro.Adenda(), QStringLiteral("Primera linea\r\nSegunda linea"));
    // The address as it was: the box is too narrow to write it back.
    EXPECT_EQ(otro.Direccion, QStringLiteral("AV. ITALIA 4455 ESQUINA COMERCIO, MONTEVIDEO"));
}

// Days of credit that are no number of days (a word, a negative count, more
// than a column holds) keep the dialog open with why: stored as 0, or as
// days before the invoice, they would give every invoice of the client a
// wrong due date without a word.
TEST_P(ClientesFormTest, DaysOfCreditThatAreNoDaysKeepTheDialogOpen)
{
    for (const char *malo : {"treinta", "-30", " - 5", "x30", "99999999999"}) {
        SCOPED_TRACE(malo);
        cargo(codigo);
        Tclientes f(*cli, *tipos);
        f.CargoForm();
        f.show();
        f.txtDiasCredito->setText(QLatin1String(malo));
        f.txtMail->setText(QStringLiteral("otro@cliente.com.uy"));
        dialogos.clear();
        f.ok->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Dias de credito incorrectos")});
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.focusWidget(), f.txtDiasCredito);
        EXPECT_EQ(f.txtDiasCredito->text(), QLatin1String(malo));
        ::clientes otro(db(), db());
        ASSERT_TRUE(otro.cargo_por_id(codigo, true));
        EXPECT_EQ(otro.diasCredito, 15);
        EXPECT_EQ(otro.email, QStringLiteral("compras@cliente.com.uy"));
    }
    // Left empty the client has none; blanks around the days are fine.
    const struct {
        const char *texto;
        int dias;
    } buenos[] = {{"", 0}, {" 45 ", 45}, {"+7", 7}};
    for (const auto &b : buenos) {
        SCOPED_TRACE(b.texto);
        cargo(codigo);
        Tclientes f(*cli, *tipos);
        f.CargoForm();
        f.txtDiasCredito->setText(QLatin1String(b.texto));
        dialogos.clear();
        f.ok->click();
        ASSERT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
        ::clientes otro(db(), db());
        ASSERT_TRUE(otro.cargo_por_id(codigo, true));
        EXPECT_EQ(otro.diasCredito, b.dias);
    }
}

// An adenda longer than one stored line is kept in several rows; opened
// and accepted again (to change the days of credit, say) it shows and
// stores the text as typed: no line break where a row ends, none added.
TEST_P(ClientesFormTest, ALongAdendaComesBackAsTypedEachTimeItIsSavedAgain)
{
    const QString largo = QStringLiteral("palabra ").repeated(40).trimmed();
    const QString tecleado = QStringLiteral("Entregar en deposito\n") + largo + QStringLiteral("\nHorario 8 a 16");
    for (int vez = 0; vez < 3; ++vez) {
        cargo(codigo);
        Tclientes f(*cli, *tipos);
        f.CargoForm();
        if (vez == 0)
            f.memoAdenda->setPlainText(tecleado);
        else
            EXPECT_EQ(f.memoAdenda->toPlainText(), tecleado) << vez;
        f.ok->click();
        ASSERT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
        ::clientes otro(db(), db());
        ASSERT_TRUE(otro.cargo_por_id(codigo, true));
        EXPECT_EQ(otro.Adenda(), QString(tecleado).replace(u'\n', QStringLiteral("\r\n"))) << vez;
        EXPECT_EQ(otro.lineasAdenda().size(), 2) << vez;
    }
}

TEST_P(ClientesFormTest, TheMailTakesNoMoreThanItsColumnHolds)
{
    // The freight table keeps 200 characters of e-mail: a longer address
    // typed into the box could never be saved on an engine that checks it.
    cargo(codigo);
    Tclientes f(*cli, *tipos);
    f.CargoForm();
    f.txtMail->clear();
    QTest::keyClicks(f.txtMail, QString(250, u'a'));
    f.ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("select mail from TR600001 where codigo = %1").arg(codigo)).toString(),
              QString(200, u'a'));
}

// A mail stored longer than the box now takes (the box took 250 characters
// before, and SQLite keeps what it is given) is shown whole, and accepting
// the dialog to change something else keeps it as it was.
TEST_P(ClientesFormTest, AMailStoredLongerThanTheBoxIsKeptWhenTheDialogIsAccepted)
{
    const QString largo = QStringLiteral("cobranzas@cliente.com.uy;").repeated(9) + QStringLiteral("fin@x.uy");
    ASSERT_GT(largo.size(), 200);
    cargo(codigo);
    cli->email = largo;
    Tclientes f(*cli, *tipos);
    f.CargoForm();
    EXPECT_EQ(f.txtMail->text(), largo);
    // Only an engine that does not check the width holds such a row.
    if (engine() != QLatin1String("SQLITE"))
        return;
    exec(db(), QStringLiteral("update TR600001 set mail = '%1' where codigo = %2").arg(largo).arg(codigo));
    cargo(codigo);
    Tclientes g(*cli, *tipos);
    g.CargoForm();
    g.txtDiasCredito->setText(QStringLiteral("60"));
    g.ok->click();
    EXPECT_EQ(g.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("select mail from TR600001 where codigo = %1").arg(codigo)).toString(),
              largo);
    EXPECT_EQ(scalar(db(), QStringLiteral("select diasCredito from iclientes where codigo = %1").arg(codigo)).toInt(),
              60);
}

// A new client typed to the full boxes is stored: the name, the address
// and the e-mail boxes take what their columns hold, so no engine refuses
// the client and none keeps more than declared.
TEST_P(ClientesFormTest, ANewClientTypedToTheFullBoxesIsStored)
{
    cli->inicializo();
    Tclientes f(*cli, *tipos);
    f.alta = true;
    f.CargoForm();
    for (QLineEdit *e : {f.nombre, f.direccion, f.txtMail})
        QTest::keyClicks(e, QString(300, u'B'));
    f.ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
    ASSERT_GT(cli->Codigo, 0);
    const struct {
        const char *tabla, *columna;
        int largo;
    } casos[] = {{"iclientes", "nombre", 200},
                 {"iclientes", "direccion", 240},
                 {"TR600001", "nombre", 200},
                 {"TR600001", "domicilio", 240},
                 {"TR600001", "mail", 200}};
    for (const auto &c : casos)
        EXPECT_EQ(scalar(db(), QStringLiteral("select length(%1) from %2 where codigo = %3")
                                   .arg(QLatin1String(c.columna), QLatin1String(c.tabla))
                                   .arg(cli->Codigo))
                      .toInt(),
                  c.largo)
            << c.tabla << "." << c.columna;
}

// A document type the list does not offer (a code the catalogue lacks, or a
// catalogue left without rows) shows no selection; accepting the dialog
// to change something else keeps the client's type, which its invoices
// need, instead of storing none.
TEST_P(ClientesFormTest, ATypeNotListedShowsNoneAndStaysTheClients)
{
    const struct {
        const char *caso;
        int tipo;
        bool sinCatalogo;
    } casos[] = {{"code not in the catalogue", 9, false}, {"catalogue emptied", 3, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(db(),
             QStringLiteral("update iclientes set tipodocumentoDGI = %1 where codigo = %2").arg(c.tipo).arg(codigo));
        cargo(codigo);
        std::unique_ptr<TTipo_doc_DGI> sinFilas;
        if (c.sinCatalogo) {
            exec(db(), QStringLiteral("delete from DGI00018"));
            sinFilas = std::make_unique<TTipo_doc_DGI>(db());
        }
        Tclientes f(*cli, sinFilas ? *sinFilas : *tipos);
        f.CargoForm();
        EXPECT_EQ(f.tipo_doc_dgi->currentIndex(), -1);
        f.txtMail->setText(QStringLiteral("pagos@cliente.com.uy"));
        f.ok->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(scalar(db(), QStringLiteral("select tipodocumentoDGI from iclientes where codigo = %1").arg(codigo))
                      .toInt(),
                  c.tipo);
    }
}

// The check of a new client's name cannot read the clients (the database
// went away, the table is gone): the clerk is told in an error box and the
// dialog stays, the failure never leaving the button's handler, where it
// would end the program.
TEST_P(ClientesFormTest, ANameThatCannotBeCheckedIsShownAndTheDialogStaysOpen)
{
    cli->inicializo();
    Tclientes f(*cli, *tipos);
    f.alta = true;
    f.CargoForm();
    f.nombre->setText(QStringLiteral("TRANSPORTES DEL SUR"));
    exec(db(), QStringLiteral("drop table iclientes"));
    EXPECT_NO_THROW(f.ok->click());
    EXPECT_NE(f.result(), QDialog::Accepted);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("iclientes"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
}

TEST_P(ClientesFormTest, ASaveThatFailsIsShownAndTheDialogStaysOpen)
{
    cargo(codigo);
    Tclientes f(*cli, *tipos);
    f.CargoForm();
    exec(db(), QStringLiteral("drop table iclientesAdendas"));
    f.ok->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << dialogos.allTexts().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).at(0).startsWith(QStringLiteral("No se pudo guardar el cliente")));
}

} // namespace

namespace {

TEST(CuentasExpo, TheExportAccountsFormOpensFromTheClientDialogAndStoresNothing)
{
    ScriptedDialogs dialogos;
    TfrmCuentasExpo f;
    miro(&f, QStringLiteral("frmCuentasExpo"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cuentas de Exportación"));
    EXPECT_EQ(orden_tab(&f), (QStringList{"txtPesosConIva", "txtPesosSinIva", "txtDolaresConIva", "txtDolaresSinIva",
                                          "Aceptar", "Cancelar"}));
    f.Aceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

} // namespace

// A client opened and accepted as it stands leaves its master, billing,
// freight and adenda rows as they were, whatever its adenda holds.
TEST_P(ClientesFormTest, AClientAcceptedUnchangedLeavesEveryRowAsItWas)
{
    const QString adendas[] = {
        QStringLiteral("Pagar en dolares\r\nSolo transferencias\r\n\r\nGracias"),
        QString(250, u'x') + QStringLiteral("\r\nfin"),
        QStringLiteral("  con blancos  "),
    };
    for (const QString &adenda : adendas) {
        SCOPED_TRACE(adenda.toStdString());
        cargo(codigo);
        cli->setAdenda(adenda);
        cli->telefono1 = QStringLiteral("2900 1234");
        cli->contacto1 = QStringLiteral("Sr. Gomez");
        cli->fax = QStringLiteral("2900 1235");
        cli->Despachante = 1;
        ASSERT_TRUE(cli->salvo(true));
        const QStringList antes = todas_las_filas(db());

        cargo(codigo);
        Tclientes f(*cli, *tipos);
        f.alta = false;
        f.CargoForm();
        f.ok->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
        const QStringList despues = todas_las_filas(db());
        EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
    }
}

// The clerk has the dialog open to change the days of credit while another
// workstation (the transport program, which keeps the same client) changes
// the client's address, document, telephone, city and contact: accepted
// after that save, or while it is still being written, the dialog stores
// its days of credit and leaves the other's data as they now are instead of
// writing back those it loaded.
TEST_P(ClientesFormTest, WhatAnotherWorkstationChangedMeanwhileStaysWhenTheDialogIsAccepted)
{
    const QStringList cambios{
        QStringLiteral("update iclientes set direccion = 'RBLA. ARMENIA 1800', numerodocumento = '215555550019', "
                       "telefono = '2622 0000' where codigo = %1"),
        QStringLiteral("update TR600001 set domicilio = 'RBLA. ARMENIA 1800', nro_doc = '215555550019', "
                       "CIUNOM = 'PANDO', telefono = '2622 0000', contacto = 'Sra. Pereira' where codigo = %1"),
    };
    const QString guardado = QStringLiteral(
        "select i.direccion, i.numerodocumento, i.telefono, i.diasCredito, c.domicilio, c.nro_doc, c.CIUNOM, "
        "c.telefono, c.contacto from iclientes i, TR600001 c where i.codigo = c.codigo and i.codigo = %1");
    const QStringList esperado{QStringLiteral("RBLA. ARMENIA 1800|215555550019|2622 0000|45|RBLA. ARMENIA 1800|"
                                              "215555550019|PANDO|2622 0000|Sra. Pereira")};
    for (const bool aunGuardando : {false, true}) {
        SCOPED_TRACE(aunGuardando ? "accepted while the other save is being written" : "accepted after the other save");
        const int k =
            alta(aunGuardando ? QStringLiteral("DESPACHOS DEL OESTE") : QStringLiteral("DEPOSITO CENTRAL"), 2);
        cargo(k);
        Tclientes f(*cli, *tipos);
        f.alta = false;
        f.CargoForm();
        f.txtDiasCredito->setText(QStringLiteral("45"));
        std::thread puesto;
        if (aunGuardando)
            puesto = otro_puesto([&](TImpQuery &q) {
                for (const QString &c : cambios)
                    sql::ejecuto(q, {c.arg(k)});
            });
        else
            for (const QString &c : cambios)
                exec(db(), c.arg(k));
        f.ok->click();
        if (puesto.joinable())
            puesto.join();
        EXPECT_EQ(f.result(), QDialog::Accepted) << dialogos.allTexts().join(u'|').toStdString();
        EXPECT_EQ(filas_sql(db(), guardado.arg(k)), esperado);
    }
}
