// SPDX-License-Identifier: LicenseRef-Orvelina
// A new office, as the README walks it: an empty database with the tables
// the set-up makes, a workstation started on it, the settings filled through
// the screens in the README's order, then the first invoice from "Nueva
// Factura", numbered inside the CAE range typed by hand, posted to the
// loopback e-invoicing service and its answer registered.
#include "fakeefactservice.h"
#include "formularios.h"
#include "loopbackhttp.h"
#include "variableentorno.h"

#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "common/registro.h"
#include "common/serviciosweb.h"
#include "data/tablas.h"
#include "entry/tclientes.h"
#include "entry/tfact.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tgasto.h"
#include "listings/tcambios.h"
#include "listings/tconfiguracion.h"
#include "listings/tform_conf_efact.h"
#include "listings/tfrmindicadoresfacturacion.h"
#include "masterdata/tipo_de_cambio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using Route = FakeEfactService::Route;

// The client's name and RUT are used both to pick it in the screens' combos and to look for it in
// the envelope sent to the service. The CAE id is typed by hand in the range dialog, confirmed by
// the fake service, and expected in the envelope and in DGI00002.
const QString kCliente = QStringLiteral("FRIGORIFICO DEL ESTE SA");
const QString kRutCliente = QStringLiteral("211234560019");
const QString kCae = QStringLiteral("90240012345");

// Writes one value of the settings file under a key path as the README
// spells it.
void grabo_registro(const QString &clave, const QString &nombre, const QString &valor)
{
    // OpenKey is called with creation allowed, so a key path that does not exist yet is made. An
    // ASSERT here returns from this helper only: the calling test goes on without the value
    // written.
    TRegistro r;
    ASSERT_TRUE(r.OpenKey(clave, true));
    r.WriteString(nombre, valor);
}

// Each test gets its own working folder, PDF folder and settings file under the temporary
// directory. It also gets a rate service that always fails and a fake e-invoicing service.
// TearDown puts back the application name and the working directory.
class OficinaNuevaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base skipped or failed, nothing below runs and nombrePrograma_ stays null,
        // which is why TearDown checks it before restoring the name.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The name the other tests run under is saved so TearDown can put it back.
        nombrePrograma_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("orvelina"));
        carpetaAnterior_ = QDir::currentPath();
        trabajo = tempDir() + QStringLiteral("/trabajo");
        pdf = tempDir() + QStringLiteral("/pdf");
        QDir().mkpath(trabajo);
        QDir().mkpath(pdf);
        // Relative paths the program writes land in trabajo; TearDown returns to carpetaAnterior_.
        QDir::setCurrent(trabajo);
        // The maker's rate service does not answer: the start goes on.
        tasas.setHandler([](const LoopbackHttp::Request &) { return LoopbackHttp::Response{500, "caido", {}}; });
        // The rate service's address has to be in the settings file before the first Tt starts,
        // because that start already asks for rates.
        grabo_registro(TServiciosWeb::clave(), QStringLiteral("WSDATA"), tasas.url(QString()));
        // The fake e-invoicing service has to be up because its baseUrl is written into the
        // settings in step 2.
        ASSERT_TRUE(ws.isListening());
    }
    void TearDown() override
    {
        QDir::setCurrent(carpetaAnterior_);
        if (!nombrePrograma_.isNull())
            QCoreApplication::setApplicationName(nombrePrograma_);
        DbTest::TearDown();
    }

    // What scripts/setup-server leaves: the other programs' tables, then one
    // start of the program up to its main window, which makes its own tables
    // with their starting rows. The transport program has one client, in a
    // country of the customs reference.
    void preparo_servidor()
    {
        // The customs tables live in a second database, "dna", next to the transport tables in
        // db().
        DBConn *dna = extraDb(QStringLiteral("dna"));
        ASSERT_NE(dna, nullptr);
        creo_tablas_de_otros_programas(db(), Base::Transporte);
        creo_tablas_de_otros_programas(dna, Base::Aduana);
        {
            // This Tt lives only inside the block, so the workstation the test starts later begins
            // from what this start left in the database. FormCreate returns a value only on
            // failure, and cuadros() then shows the dialogs it raised.
            Tt t;
            ASSERT_FALSE(t.FormCreate({QStringLiteral("/ALIAS=TESTDB")}).has_value()) << cuadros();
            crear_objetos_de_la_primera_activacion(*t.objetos());
        }
        exec(dna,
             QStringLiteral("insert into DUA00007 (codigo, nombre, region, tipo, codigo_latu, prefijo, codigo_pais) "
                            "values (1, 'URUGUAY', 0, 0, 0, 'UY', 'UY')"));
        // The client gets pais 1, the code of the only country row inserted just above, so its
        // country can be found in the customs reference.
        exec(db(), QStringLiteral("insert into TR600001 (codigo, nombre, domicilio, CIUNOM, nro_doc, tipo_doc, pais) "
                                  "values (1, '%1', 'RUTA 8 KM 30', 'PANDO', '%2', 2, 1)")
                       .arg(kCliente, kRutCliente));
    }

    // All the dialog texts seen so far, joined with " | " so they print on one line when an
    // expectation fails.
    std::string cuadros() const { return dialogos.allTexts().join(QStringLiteral(" | ")).toStdString(); }

    // These members are built in declaration order, so registro_ points ORV_REGISTRY_FILE at the
    // temporary settings file before the services below are made.
    ScriptedDialogs dialogos;
    VariableEntorno registro_{"ORV_REGISTRY_FILE", (tempDir() + QStringLiteral("/registro.ini")).toLocal8Bit()};
    FakeEfactService ws;
    LoopbackHttp tasas;
    QString trabajo, pdf;

private:
    QString nombrePrograma_, carpetaAnterior_;
};
ORV_DB_TEST_SUITE(OficinaNuevaTest);

TEST_P(OficinaNuevaTest, FromAnEmptyDatabaseToItsFirstInvoice)
{
    // ASSERTs inside preparo_servidor only leave that helper, so the test checks for a fatal
    // failure itself before going on.
    preparo_servidor();
    if (HasFatalFailure())
        return;
    // Empty, as the README finds it.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from DGI00005")).toInt(), 0);
    EXPECT_EQ(
        scalar(extraDb(QStringLiteral("dna")), QStringLiteral("select count(*) from D0000010 where mone_fact = 1"))
            .toInt(),
        0);

    // 1. The currencies of the invoices, flagged by the statement the
    // README gives.
    QFile leeme(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/README.md"));
    // The README has to be readable from ORV_SOURCE_DIR, since the statement run in step 1 is
    // taken from it.
    ASSERT_TRUE(leeme.open(QIODevice::ReadOnly));
    // The statement is whatever follows -c inside double quotes and starts with "update D0000010".
    // Because the match stops at the first closing quote, a statement with a double quote inside
    // would be cut short.
    const QRegularExpressionMatch monedas =
        QRegularExpression(QStringLiteral("-c \"(update D0000010 [^\"]*)\"")).match(QString::fromUtf8(leeme.readAll()));
    ASSERT_TRUE(monedas.hasMatch());
    exec(extraDb(QStringLiteral("dna")), monedas.captured(1));

    // 2. The e-invoicing service address, in the settings file.
    grabo_registro(QStringLiteral("Software\\Vexmundal\\orvelina\\CFG\\EFACTURA"), QStringLiteral("URLWS"),
                   ws.baseUrl());

    // The workstation starts; today's rates cannot be downloaded.
    Tt t;
    // This second start reads URLWS, written just above, and tries the rates again, which fail.
    ASSERT_FALSE(t.FormCreate({QStringLiteral("/ALIAS=TESTDB")}).has_value()) << cuadros();
    TPrincipal p;
    p.setObjetos(t.objetos());
    p.FormActivate();
    // The failed rate download must raise no dialog; the status bar message is the only trace it
    // leaves.
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_FALSE(p.statusBar()->currentMessage().isEmpty());

    // 3. "Configuracion" (F4), and from it 4. "Config. eFact" and
    // 5. "Indicadores".
    QStringList indicadores;
    // Each answerForm scripts the form of that type when it opens. The two buttons open the eFact
    // and indicator forms from inside this one, which is why dialogs.forms lists them nested, in
    // this order.
    dialogos.answerForm<Tconfiguracion>([](Tconfiguracion &f) {
        f.nombre_empresa->setText(QStringLiteral("AGENCIA DEL ESTE"));
        f.factura->setText(QStringLiteral("1"));
        f.recibo->setText(QStringLiteral("1"));
        f.credito->setText(QStringLiteral("1"));
        f.btnConfigEfact->click();
        f.btnIndicadoresDeFacturacion->click();
        f.close();
    });
    dialogos.answerForm<Tform_conf_eFact>([this](Tform_conf_eFact &e) {
        e.txtNombre->setText(QStringLiteral("AGENCIA DEL ESTE"));
        e.txtRazonSocial->setText(QStringLiteral("AGENCIA DEL ESTE SA"));
        e.txtDireccion->setText(QStringLiteral("RAMBLA 25 DE AGOSTO 200"));
        e.txtCiudad->setText(QStringLiteral("MONTEVIDEO"));
        e.departamento->setText(QStringLiteral("MONTEVIDEO"));
        e.txtSucursal->setText(QStringLiteral("1"));
        e.txtRut->setText(QStringLiteral("219999830019"));
        e.txtCodigoPostal->setText(QStringLiteral("11000"));
        e.dirPdf->setText(pdf);
        // findText gives -1 when the text is missing, which leaves no choice selected and makes
        // the later checks fail.
        e.numeracion->setCurrentIndex(e.numeracion->findText(QStringLiteral("Por CAES")));
        e.ambiente->setCurrentIndex(e.ambiente->findText(QStringLiteral("E-Factura - Testing")));
        // The manual loading button is on page 1, so that page is shown before clicking it. The
        // click opens TfrmConfigEfactCaesNumeracion.
        e.PageControl1->setCurrentIndex(1);
        e.SpeedButton3->click(); // "Carga manual"
        e.btnOK->click();
    });
    // Type 111 gets numbers 101 to 200 under the typed CAE id. SpeedButton1 is clicked before
    // Aceptar.
    dialogos.answerForm<TfrmConfigEfactCaesNumeracion>([](TfrmConfigEfactCaesNumeracion &d) {
        d.cboTipoDoc->setCurrentText(QStringLiteral("111"));
        d.edtDesde->setText(QStringLiteral("101"));
        d.edtHasta->setText(QStringLiteral("200"));
        d.edtIdDgi->setText(kCae);
        d.SpeedButton1->click();
        d.btnAceptar->click();
    });
    dialogos.answerForm<TfrmIndicadoresFacturacion>([&indicadores](TfrmIndicadoresFacturacion &i) {
        // The rows are read before any of them is checked, so indicadores holds the list as the
        // form first showed it.
        indicadores = filas(i.lvIndicadores);
        for (int r = 0; r < i.lvIndicadores->topLevelItemCount(); ++r)
            i.lvIndicadores->topLevelItem(r)->setCheckState(0, Qt::Checked);
        i.btnAceptar->click();
    });
    p.accion(QStringLiteral("Configuracion1"))->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"configuracion", "form_conf_eFact", "frmConfigEfactCaesNumeracion",
                                           "frmIndicadoresFacturacion"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_FALSE(indicadores.isEmpty());
    // Exactly one range is stored. The serie A is not typed in any dialog, so it is what the
    // program stores with the range.
    EXPECT_EQ(
        filas_sql(db(), QStringLiteral("select id_DGI, tipo_documento, serie, nro_inicio, nro_fin from DGI00005")),
        QStringList{kCae + QStringLiteral("|111|A|101|200")});

    // 6. Today's rates, typed.
    dialogos.clear();
    dialogos.answerForm<TCambios>([](TCambios &f) {
        // The same button is clicked twice: first to define today's rates, which starts editing,
        // then to accept them, after which editando() is false.
        f.boton->click(); // "Definir" today
        f.dolarcompra->setText(QStringLiteral("39.5"));
        f.dolarventa->setText(QStringLiteral("40.1"));
        f.ur->setText(QStringLiteral("1650"));
        f.boton->click(); // "Aceptar"
        EXPECT_FALSE(f.editando());
    });
    p.accion(QStringLiteral("iposdeCambio1"))->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    // The "Compra" rate has to be found for the start of today in the shared exchange-rate object.
    EXPECT_TRUE(t.objetos()->tipoCambio1->esta_valor(QDate::currentDate().startOfDay(), QStringLiteral("Compra")));

    // 7. The client's billing data.
    dialogos.answerForm<Tmodi_cli>([](Tmodi_cli &m) {
        m.cmbnombre->setCurrentIndex(m.cmbnombre->findText(kCliente));
        // BitBtn1 opens Tclientes for the client chosen in cmbnombre.
        m.BitBtn1->click();
    });
    dialogos.answerForm<Tclientes>([](Tclientes &c) {
        c.txtDiasCredito->setText(QStringLiteral("30"));
        c.txtMail->setText(QStringLiteral("compras@frigorifico.uy"));
        c.facturacion->setChecked(true);
        c.ok->click();
    });
    p.accion(QStringLiteral("Modificar4"))->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();

    // The first invoice; the service confirms the range it was numbered in.
    ws.setCaeData(kCae, 101, 200, QStringLiteral("2040-12-31"));
    dialogos.clear();
    QString tipo;
    dialogos.answerForm<Tfact>([&tipo](Tfact &f) {
        f.cliente->setCurrentIndex(f.cliente->findText(kCliente));
        // setCurrentIndex does not emit activated, which in Qt is only sent for user choices, so
        // the signal is emitted by hand to make the form load the client.
        emit f.cliente->activated(f.cliente->currentIndex());
        tipo = f.tipoCFE->currentText();
        f.monedas->setCurrentIndex(0);
        emit f.monedas->activated(0);
        // Agregar1 opens TfrmFacturaLinea, answered below, before ok saves the invoice.
        f.Agregar1->trigger();
        f.ok->click();
    });
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        d.concepto->setText(QStringLiteral("FLETE MONTEVIDEO - SAO PAULO"));
        d.importe->setText(QStringLiteral("1000.00"));
        d.ok->click();
    });
    // false answers the print question, so nothing is printed.
    dialogos.confirmAnswers.enqueue(false); // "Desea imprimir la factura?"
    p.accion(QStringLiteral("ToolButton1"))->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"fact", "frmFacturaLinea"})) << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();

    // The invoice is stored as F01, serie A, and numbered 101, the first number of the range typed
    // by hand.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select TipoCFE, serie, numero, cliente from TR000043")),
              QStringList{QStringLiteral("F01|A|101|") + kCliente});
    // Exactly one document is posted to the e-document route, as type 111 number 101.
    ASSERT_EQ(ws.count(Route::EDoc), 1);
    const FakeEfactService::Request envio = ws.last(Route::EDoc);
    ASSERT_EQ(envio.documents.size(), 1);
    EXPECT_EQ(envio.documents.first().tipo, QStringLiteral("111"));
    EXPECT_EQ(envio.documents.first().numero, 101);
    EXPECT_TRUE(envio.envelope.contains(kRutCliente)) << envio.envelope.toStdString();
    EXPECT_TRUE(envio.envelope.contains(kCae)) << envio.envelope.toStdString();
    // The answer is registered with the range the service confirmed and with the security code the
    // fake derives from type 111, serie A and number 101.
    EXPECT_EQ(
        filas_sql(db(),
                  QStringLiteral("select TipoCFE, serie, numero, CaeId, CaeDesde, CaeHasta, CodSeg from DGI00002")),
        QStringList{QStringLiteral("111|A|101|%1|101|200|%2")
                        .arg(kCae, FakeEfactService::securityCode(QStringLiteral("111"), QStringLiteral("A"), 101))});
}

} // namespace
