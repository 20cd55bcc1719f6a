// SPDX-License-Identifier: LicenseRef-Orvelina
// The main road from the main window, offscreen, on the sample site and
// both engines: "Nueva Factura", two CRTs through the chooser, the lines
// they give, a manual line, OK; the invoice saved, numbered, posted once to
// the loopback service and registered, then printed on paper (testing) or
// its PDF offered (production). And the same left with Cancel, the debit
// note's command, and the billing concepts' commands.
#include "herramientas.h"
#include "qtprinters.h"
#include "sitiodemo.h"

#include "app/entornodemo.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "transport/crt.h"
#include "billing/credito.h"
#include "billing/gastos.h"
#include "efactura/servicioefactura.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tgasto.h"
#include "entry/tleo_conoc.h"

#include <QAction>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

using Route = FakeEfactService::Route;

const QString kOriental = QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.");
const QString kFrigorifico = QStringLiteral("FRIGORIFICO DEMO TACUAREMBO S.A.");

// The clerk's answers, in the order the forms come up: the invoice form
// takes two CRTs of the sample carrier, adds a manual line, chooses dollars
// and presses OK (or Cancel); what its lines and total showed is kept.
void respondo_nueva_factura(ScriptedDialogs &dialogos, bool acepta, QStringList &lineas, QString &total)
{
    dialogos.answerForm<Tfact>([&lineas, &total, acepta](Tfact &f) {
        EXPECT_TRUE(f.alta);
        EXPECT_TRUE(f.fecha->isEnabled());
        EXPECT_EQ(f.fecha->fecha(), QDate::currentDate());
        f.SelCRT->click();
        f.SelCRT->click();
        f.Agregar1->trigger();
        f.monedas->setCurrentIndex(f.monedas->findText(QStringLiteral("DOLARES AMERICANOS")));
        emit f.monedas->activated(f.monedas->currentIndex());
        lineas = ::filas(f.lista);
        total = f.total->text();
        (acepta ? f.ok : f.cancelar)->click();
    });
    for (const char *numero : {"UY0001001", "UY0001002"})
        dialogos.answerForm<Tleo_conoc>([numero](Tleo_conoc &c) {
            if (c.empresa->isEnabled()) {
                c.empresa->setCurrentIndex(c.empresa->findText(kOriental));
                c.empresaChange();
            }
            c.crt->setCurrentIndex(c.crt->findText(QString::fromLatin1(numero)));
            c.ok->click();
        });
    dialogos.answerForm<TfrmFacturaLinea>([](TfrmFacturaLinea &d) {
        d.conceptos->setCurrentIndex(d.conceptos->findText(QStringLiteral("SEGURO DE CARGA")));
        d.conceptosChange();
        d.importe->setText(QStringLiteral("45.50"));
        d.ok->click();
    });
}

class NuevaFacturaTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false; // the first activation's objects are the fixture's
        orv::setAbridor([this](const QUrl &url) {
            abiertos << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        principal.reset();
        SitioDemoTest::TearDown();
    }

    void lleno_factura(bool acepta) { respondo_nueva_factura(dialogos, acepta, lineas, total); }

    int facturado(const QString &numero)
    {
        return scalar(db(), QStringLiteral("select facturado from TR600004 where numero = '%1'").arg(numero)).toInt();
    }

    std::unique_ptr<TPrincipal> principal;
    QStringList abiertos;
    QStringList lineas;
    QString total;
};
ORV_DB_TEST_SUITE(NuevaFacturaTest);

TEST_P(NuevaFacturaTest, NewInvoiceFromTwoCrtsIsSavedPostedOnceRegisteredAndPrintedOnPaper)
{
    ambiente(1);
    QAction *nueva = principal->accion(QStringLiteral("ToolButton1"));
    ASSERT_TRUE(nueva->isEnabled());
    lleno_factura(true);
    dialogos.confirmAnswers.enqueue(true); // "Desea imprimir la factura?"
    const QString papel = tempDir() + QStringLiteral("/papel.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, papel});
    nueva->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"fact", "leo_conoc", "leo_conoc", "frmFacturaLinea"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();

    // The lines: each CRT's templates filled from it and its MIC, its two
    // freight shares, and the manual line.
    ASSERT_EQ(lineas.size(), 9);
    EXPECT_EQ(lineas.at(0), "Flete internacional CRT UY0001001 de " + kFrigorifico +
                                " a DISTRIBUIDORA DEMO PAMPA S.R.L.||| |   1480.00");
    EXPECT_EQ(lineas.at(2), QStringLiteral("Embarque en TACUAREMBO, frontera FRAY BENTOS, camion STP1234||| |"));
    EXPECT_EQ(lineas.at(3), QStringLiteral("Flete nacional hasta BUENOS AIRES|||22|    370.00"));
    EXPECT_EQ(lineas.at(4), "Flete internacional CRT UY0001002 de " + kFrigorifico +
                                " a DISTRIBUIDORA DEMO PAMPA S.R.L.||| |   1280.00");
    EXPECT_EQ(lineas.at(7), QStringLiteral("Flete nacional hasta BUENOS AIRES|||22|    320.00"));
    EXPECT_EQ(lineas.at(8), QStringLiteral("SEGURO DE CARGA||| |     45.50"));
    EXPECT_EQ(total, QStringLiteral("3647.30"));

    // Saved: header, lines, CRT links, current account, the CRTs flagged.
    const int codigo = scalar(db(), QStringLiteral("select codigo from TR000043")).toInt();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, serie, cliente, moneda, referencia, empresa, total from TR000043")),
              QStringList{"F01|1|A|" + kFrigorifico + "|840|UY0001001|" + kOriental + "|3647.3"});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000044 where numero = %1").arg(codigo)), 9);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000063 where factura = %1").arg(codigo)), 2);
    EXPECT_EQ(filas(QStringLiteral("select tipo, numero, importe from TR000045")), QStringList{"F|1|3647.3"});
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 1);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 1);

    // Exactly one envelope, with this invoice's CFE; one register row,
    // claimed under the type posted and completed by the answer.
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const FakeEfactService::Request envio = ws->last(Route::EDoc);
    ASSERT_EQ(envio.documents.size(), 1);
    EXPECT_EQ(envio.documents.first().tipo, QStringLiteral("111"));
    EXPECT_EQ(envio.documents.first().numero, 1);
    EXPECT_TRUE(envio.envelope.contains(QStringLiteral("<MntPagar>3647.30</MntPagar>"))) << envio.envelope.toStdString();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, serie, numero, TipoDoc, CodigoDoc, CodSeg from DGI00002")),
              QStringList{QStringLiteral("111|A|1|F|%1|%2")
                              .arg(codigo)
                              .arg(FakeEfactService::securityCode(QStringLiteral("111"), QStringLiteral("A"), 1))});

    // Not production: printed on paper, two copies, onto the PDF chosen.
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea imprimir la factura?")));
    const QStringList paginas = paginas_pdf(papel);
    ASSERT_EQ(paginas.size(), 2) << cuadros();
    EXPECT_TRUE(paginas.first().contains(kFrigorifico)) << paginas.first().toStdString();
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("3,647.30")) || paginas.first().contains(QStringLiteral("3647.30")))
        << paginas.first().toStdString();
}

TEST_P(NuevaFacturaTest, InProductionThePdfOfTheCfeIsOffered)
{
    ambiente(2);
    lleno_factura(true);
    dialogos.confirmAnswers.enqueue(true); // "Desea visualizar la factura?"
    principal->accion(QStringLiteral("DesdeCRT1"))->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea visualizar la factura?")))
        << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero from TR000043")), QStringList{"111|1"});
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    const QString pdf = carpetaPdf + QStringLiteral("/111A0000000001.pdf");
    EXPECT_TRUE(abiertos.contains(pdf)) << abiertos.join(u' ').toStdString() << cuadros();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002")), 1);
}

TEST_P(NuevaFacturaTest, CancelSavesNothingAndGivesTheCrtsBack)
{
    ambiente(1);
    lleno_factura(false);
    principal->accion(QStringLiteral("ToolButton1"))->trigger();
    EXPECT_EQ(lineas.size(), 9);
    for (const char *t : {"TR000043", "TR000044", "TR000063", "TR000045", "DGI00002"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(facturado(QStringLiteral("UY0001001")), 0);
    EXPECT_EQ(facturado(QStringLiteral("UY0001002")), 0);
    EXPECT_EQ(ws->count(Route::EDoc), 0);

    // The form closed another way (no answer at all) gives them back too.
    dialogos.answerForm<Tfact>([](Tfact &f) { f.SelCRT->click(); });
    dialogos.answerForm<Tleo_conoc>([](Tleo_conoc &c) {
        c.empresa->setCurrentIndex(c.empresa->findText(kOriental));
        c.empresaChange();
        c.crt->setCurrentIndex(0);
        c.ok->click();
    });
    principal->accion(QStringLiteral("DesdeCRT1"))->trigger();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR600004 where facturado = 1")), 0);
}

TEST_P(NuevaFacturaTest, DebitNoteCommandOpensTheFormForADebitNote)
{
    QString titulo;
    bool referencias = false;
    dialogos.answerForm<Tfact>([&](Tfact &f) {
        titulo = f.windowTitle();
        referencias = !f.panelReferencias->isHidden();
    });
    principal->accion(QStringLiteral("Nueva2"))->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Nueva nota de debito"));
    EXPECT_TRUE(referencias);
}

TEST_P(NuevaFacturaTest, ConceptCommandsAddChangeAndDeleteUnlessAnInvoiceLineUsesIt)
{
    dialogos.answerForm<Tgasto>([](Tgasto &g) {
        EXPECT_TRUE(g.alta);
        g.concepto->setText(QStringLiteral("DESPACHO"));
        g.ok->click();
    });
    principal->accion(QStringLiteral("Nuevo3"))->trigger();
    EXPECT_EQ(og->conceptos->doy_codigo(QStringLiteral("DESPACHO")), 3);

    dialogos.answerForm<Tconcs>([](Tconcs &c) {
        c.concs->setCurrentIndex(c.concs->findText(QStringLiteral("DESPACHO")));
        c.ok->click();
    });
    dialogos.answerForm<Tgasto>([](Tgasto &g) {
        EXPECT_FALSE(g.alta);
        EXPECT_EQ(g.concepto->text(), QStringLiteral("DESPACHO"));
        g.concepto->setText(QStringLiteral("DESPACHO ADUANERO"));
        g.ok->click();
    });
    principal->accion(QStringLiteral("Modificar6"))->trigger();
    EXPECT_EQ(og->conceptos->doy_nombre(3), QStringLiteral("DESPACHO ADUANERO"));

    exec(db(), QStringLiteral("insert into TR000044 (numero, item, cod_concepto, concepto) values (1, 1, 1, 'x')"));
    for (const char *nombre : {"FLETE INTERNACIONAL", "DESPACHO ADUANERO"}) {
        dialogos.answerForm<Tconcs>([nombre](Tconcs &c) {
            c.concs->setCurrentIndex(c.concs->findText(QString::fromLatin1(nombre)));
            c.ok->click();
        });
        dialogos.confirmAnswers.enqueue(true);
        principal->accion(QStringLiteral("Eliminar4"))->trigger();
    }
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              (QStringList{"Confirma ELIMINAR el concepto FLETE INTERNACIONAL",
                           "Confirma ELIMINAR el concepto DESPACHO ADUANERO"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning),
              QStringList{"Existe alguna factura que con este concepto asociado, no se puede eliminar."});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Se elimino concepto DESPACHO ADUANERO"});
    EXPECT_EQ(filas(QStringLiteral("select codigo from TR000062 order by codigo")), (QStringList{"1", "2"}));
}

// As a new user starts it: a fresh home folder, the sample environment the
// run command starts on, its first activation; "Nueva Factura" is there and
// an invoice is entered and printed to a PDF, with no e-invoicing service.
TEST(PrimerUso, ANewUserEntersAnInvoiceOnTheSampleEnvironmentAndPrintsItToAPdf)
{
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QString carpetaAnterior = QDir::currentPath();
    const QByteArray raiz = casa.path().toLocal8Bit();
    VariableEntorno home("HOME", raiz), datos("XDG_DATA_HOME", raiz + "/.local/share"),
        config("XDG_CONFIG_HOME", raiz + "/.config"), odbc("ODBCINI", QByteArray()), odbcSys("ODBCSYSINI", QByteArray()),
        registro("ORV_REGISTRY_FILE", QByteArray());
    ScriptedDialogs dialogos;
    QString error;
    ASSERT_TRUE(preparo_entorno_demo(&error)) << error.toStdString();
    {
        Tt t;
        ASSERT_FALSE(t.FormCreate({}).has_value()) << dialogos.allTexts().join(u'|').toStdString();
        ObjetosGlobales &og = *t.objetos();
        cargo_datos_demo(og);
        preparo_efactura_demo(og, QString());
        TPrincipal principal;
        principal.setObjetos(&og);
        principal.FormActivate();
        QAction *nueva = principal.accion(QStringLiteral("ToolButton1"));
        ASSERT_TRUE(nueva->isEnabled());
        QStringList lineas;
        QString total;
        respondo_nueva_factura(dialogos, true, lineas, total);
        dialogos.confirmAnswers.enqueue(true);
        const QString pdf = casa.filePath(QStringLiteral("factura.pdf"));
        dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
        nueva->trigger();
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << dialogos.allTexts().join(u'|').toStdString();
        EXPECT_EQ(lineas.size(), 9);
        EXPECT_EQ(total, QStringLiteral("3647.30"));
        const QStringList paginas = paginas_pdf(pdf);
        ASSERT_FALSE(paginas.isEmpty()) << dialogos.allTexts().join(u'|').toStdString();
        EXPECT_TRUE(paginas.first().contains(kFrigorifico)) << paginas.first().toStdString();
        EXPECT_TRUE(paginas.first().contains(QStringLiteral("3647.30"))) << paginas.first().toStdString();

        // Numbered, not sent; a service address makes the sample post its
        // CFEs in the testing environment, and its absence undoes it.
        EXPECT_EQ(og.configEFact->Ambiente, 0);
        preparo_efactura_demo(og, QStringLiteral("http://127.0.0.1:9/ws"));
        EXPECT_EQ(og.configEFact->Ambiente, 1);
        EXPECT_EQ(efact_direccion_base(), QStringLiteral("http://127.0.0.1:9/ws"));
        preparo_efactura_demo(og, QString());
        EXPECT_EQ(og.configEFact->Ambiente, 0);
        EXPECT_EQ(efact_direccion_base(), QLatin1String(EFACT_DIRECCION_DEFECTO));
    }
    QDir::setCurrent(carpetaAnterior);
}

TEST_P(NuevaFacturaTest, CreditNoteCommandOpensTheFormOnACleanNote)
{
    // Lines left in the shared note by an earlier form do not come back.
    og->creditos->add()->descripcion = QStringLiteral("RESTO");
    int lineasVistas = -1;
    QString titulo;
    dialogos.answerForm<Tcred>([&](Tcred &c) {
        titulo = c.windowTitle();
        lineasVistas = c.lineas->topLevelItemCount();
        EXPECT_EQ(c.fecha->fecha(), QDate::currentDate());
        EXPECT_FALSE(c.ok->isHidden());
    });
    principal->accion(QStringLiteral("ToolButton4"))->trigger();
    EXPECT_EQ(dialogos.forms, QStringList{"cred"});
    EXPECT_EQ(titulo, QStringLiteral("Nota de Credito"));
    EXPECT_EQ(lineasVistas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000051")), 0);
}

} // namespace
