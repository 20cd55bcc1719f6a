// SPDX-License-Identifier: LicenseRef-Orvelina
// The main road from the main window, offscreen, on the sample site and
// both engines: "Nueva Factura", two CRTs through the chooser, the lines
// they give, a manual line, OK; the invoice saved, numbered, posted once to
// the loopback service and registered, then printed on paper (testing) or
// its PDF offered (production). And the same left with Cancel, the debit
// note's command, and the billing concepts' commands.
#include "formularios.h"
#include "herramientas.h"
#include "qtprinters.h"
#include "sitiodemo.h"

#include "app/entornodemo.h"
#include "app/tprincipal.h"
#include "app/tt.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "transport/crt.h"
#include "transport/datos_demo_transporte.h"
#include "billing/credito.h"
#include "billing/gastos.h"
#include "efactura/clasescfe.h"
#include "efactura/servicioefactura.h"
#include "efactura/tcaes.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tcred.h"
#include "entry/tdetalle.h"
#include "entry/tfact.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tgasto.h"
#include "entry/tleo_conoc.h"
#include "entry/tlist_fact.h"
#include "entry/trec.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QComboBox>
#include <QFileInfo>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <optional>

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

// As a new user starts it: a fresh home folder and the sample environment
// the run command starts on, its objects made (the start-up form's work)
// and its data loaded; the working folder is given back at the end.
class EntornoDemo {
public:
    EntornoDemo()
        : home_("HOME", raiz()), datos_("XDG_DATA_HOME", raiz() + "/.local/share"),
          config_("XDG_CONFIG_HOME", raiz() + "/.config"), odbc_("ODBCINI", QByteArray()),
          odbcSys_("ODBCSYSINI", QByteArray()), registro_("ORV_REGISTRY_FILE", QByteArray())
    {
        QString error;
        listo = preparo_entorno_demo(&error);
        EXPECT_TRUE(listo) << error.toStdString();
        if (!listo)
            return;
        t.emplace();
        listo = !t->FormCreate({}).has_value();
        EXPECT_TRUE(listo) << dialogos.allTexts().join(u'|').toStdString();
        if (!listo)
            return;
        cargo_datos_demo(objetos());
        preparo_efactura_demo(objetos(), QString());
    }
    ~EntornoDemo()
    {
        t.reset();
        QDir::setCurrent(carpetaAnterior_);
    }
    ObjetosGlobales &objetos() { return *t->objetos(); }
    QString archivo(const QString &nombre) const { return casa_.filePath(nombre); }

    ScriptedDialogs dialogos;
    bool listo = false;

private:
    QByteArray raiz() const { return casa_.path().toLocal8Bit(); }
    const QString carpetaAnterior_ = QDir::currentPath();
    QTemporaryDir casa_;
    VariableEntorno home_, datos_, config_, odbc_, odbcSys_, registro_;

public:
    std::optional<Tt> t;
};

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
    EXPECT_EQ(filas(QStringLiteral(
                  "select TipoCFE, numero, serie, cliente, moneda, referencia, empresa, total from TR000043")),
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
    EXPECT_TRUE(envio.envelope.contains(QStringLiteral("<MntPagar>3647.30</MntPagar>")))
        << envio.envelope.toStdString();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, serie, numero, TipoDoc, CodigoDoc, CodSeg from DGI00002")),
              QStringList{QStringLiteral("111|A|1|F|%1|%2")
                              .arg(codigo)
                              .arg(FakeEfactService::securityCode(QStringLiteral("111"), QStringLiteral("A"), 1))});

    // Not production: printed on paper, two copies, onto the PDF chosen.
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea imprimir la factura?")));
    const QStringList paginas = paginas_pdf(papel);
    ASSERT_EQ(paginas.size(), 2) << cuadros();
    EXPECT_TRUE(paginas.first().contains(kFrigorifico)) << paginas.first().toStdString();
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("3,647.30")) ||
                paginas.first().contains(QStringLiteral("3647.30")))
        << paginas.first().toStdString();
}

// A print that fails once the invoice is stored is told as such: the
// invoice is saved and numbered, and the form closes.
TEST_P(NuevaFacturaTest, AFailedPrintAfterTheSaveIsToldAsSavedBut)
{
    ambiente(0);
    lleno_factura(true);
    dialogos.confirmAnswers.enqueue(true); // "Desea imprimir la factura?"
    dialogos.printerAnswers.enqueue(
        orv::DialogService::PrinterChoice{QString(), 1, tempDir() + QStringLiteral("/no-existe/papel.pdf")});
    principal->accion(QStringLiteral("ToolButton1"))->trigger();
    EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero, serie from TR000043")), QStringList{"F01|1|A"});
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.first().startsWith(QStringLiteral("La factura A 1 fue grabada, pero no se pudo imprimir: ")))
        << errores.first().toStdString();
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
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Elegir Concepto"));
        c.concs->setCurrentIndex(c.concs->findText(QStringLiteral("DESPACHO")));
        miro(&c, QStringLiteral("concs"));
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

// Two concepts under one name (left by older versions, which let a concept
// be renamed to another's name): the commands change and delete the one
// chosen, not the first of that name, which an invoice line may use.
TEST_P(NuevaFacturaTest, ConceptCommandsWorkOnTheConceptChosenWhenTwoShareAName)
{
    exec(db(), QStringLiteral(
                   "insert into TR000062 (codigo, nombre, liq_iva, ivaIndicador) values (10, 'ALMACENAJE', 0, 1)"));
    exec(db(), QStringLiteral(
                   "insert into TR000062 (codigo, nombre, liq_iva, ivaIndicador) values (11, 'ALMACENAJE', 1, 3)"));
    exec(db(), QStringLiteral("insert into TR000044 (numero, item, cod_concepto, concepto) values (1, 1, 10, 'x')"));
    const auto elijo = [this](int codigo) {
        dialogos.answerForm<Tconcs>([codigo](Tconcs &c) {
            c.concs->setCurrentIndex(c.concs->findData(codigo));
            c.ok->click();
        });
    };

    elijo(11);
    dialogos.answerForm<Tgasto>([](Tgasto &g) {
        EXPECT_TRUE(g.iva->isChecked());
        g.concepto->setText(QStringLiteral("ALMACENAJE EN DEPOSITO"));
        g.ok->click();
    });
    principal->accion(QStringLiteral("Modificar6"))->trigger();
    EXPECT_EQ(filas(QStringLiteral("select codigo, nombre from TR000062 where codigo >= 10 order by codigo")),
              (QStringList{"10|ALMACENAJE", "11|ALMACENAJE EN DEPOSITO"}));

    exec(db(), QStringLiteral("update TR000062 set nombre = 'ALMACENAJE' where codigo >= 10"));
    elijo(11);
    dialogos.confirmAnswers.enqueue(true);
    principal->accion(QStringLiteral("Eliminar4"))->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning), QStringList());
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Se elimino concepto ALMACENAJE"});
    EXPECT_EQ(filas(QStringLiteral("select codigo from TR000062 where codigo >= 10")), QStringList{"10"});
}

// "Aceptar" in the concept chooser with no concept chosen deletes nothing
// and says nothing: no question about a concept without a name, no "Se
// elimino concepto " for nothing, no refusal because of the invoice lines
// that carry no concept.
TEST_P(NuevaFacturaTest, DeletingWithNoConceptChosenAsksAndDeletesNothing)
{
    const QStringList antes = filas(QStringLiteral("select codigo from TR000062 order by codigo"));
    for (const bool lineaSinConcepto : {false, true}) {
        SCOPED_TRACE(lineaSinConcepto);
        if (lineaSinConcepto)
            exec(db(),
                 QStringLiteral("insert into TR000044 (numero, item, cod_concepto, concepto) values (1, 1, 0, 'x')"));
        dialogos.clear();
        dialogos.answerForm<Tconcs>([](Tconcs &c) {
            ASSERT_EQ(c.concs->currentIndex(), -1);
            c.ok->click();
        });
        dialogos.confirmAnswers.enqueue(true);
        principal->accion(QStringLiteral("Eliminar4"))->trigger();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Warning), QStringList());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList());
        EXPECT_EQ(filas(QStringLiteral("select codigo from TR000062 order by codigo")), antes);
    }
}

// As a new user starts it: a fresh home folder, the sample environment the
// run command starts on, its first activation; "Nueva Factura" is there and
// an invoice is entered and printed to a PDF, with no e-invoicing service.
TEST(PrimerUso, ANewUserEntersAnInvoiceOnTheSampleEnvironmentAndPrintsItToAPdf)
{
    EntornoDemo demo;
    ASSERT_TRUE(demo.listo);
    ScriptedDialogs &dialogos = demo.dialogos;
    {
        ObjetosGlobales &og = demo.objetos();
        TPrincipal principal;
        principal.setObjetos(&og);
        principal.FormActivate();
        QAction *nueva = principal.accion(QStringLiteral("ToolButton1"));
        ASSERT_TRUE(nueva->isEnabled());
        QStringList lineas;
        QString total;
        respondo_nueva_factura(dialogos, true, lineas, total);
        dialogos.confirmAnswers.enqueue(true);
        const QString pdf = demo.archivo(QStringLiteral("factura.pdf"));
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
}

// The sample agency fits together once set up as the run command sets it up:
// every folder its settings name is there, the parties of its CRTs are its
// own clients (billing clients with an e-mail address for their receipts),
// and a CAE range covers every CFE type its documents are posted as.
TEST(PrimerUso, TheSampleAgencysFoldersExistItsCrtsPartiesAreItsClientsAndItsRangesCoverItsTypes)
{
    EntornoDemo demo;
    ASSERT_TRUE(demo.listo);
    {
        ObjetosGlobales &og = demo.objetos();
        const efactConfig &c = *og.configEFact;
        for (const QString &carpeta : {c.dirPdf, c.dirRecibos, c.dirRemitos, QDir::currentPath()}) {
            EXPECT_FALSE(carpeta.trimmed().isEmpty());
            EXPECT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();
            EXPECT_TRUE(carpeta.startsWith(carpeta_demo())) << carpeta.toStdString();
        }

        QStringList clientesDemo;
        for (const char *nombre : kClientesDemo)
            clientesDemo << QString::fromLatin1(nombre);
        crt &documento = *og.crts;
        clientes &cli = *og.clientes1;
        QStringList partes;
        for (const QString &numero : numeros_crt_demo()) {
            ASSERT_TRUE(documento.cargo(documento.doy_codigo(numero, 0))) << numero.toStdString();
            for (const int parte : {documento.remitente, documento.destinatario}) {
                const QString nombre = cli.doy_nombre(parte);
                EXPECT_TRUE(clientesDemo.contains(nombre)) << numero.toStdString() << " " << nombre.toStdString();
                cli.inicializo();
                ASSERT_TRUE(cli.cargo_por_id(parte, false)) << nombre.toStdString();
                EXPECT_EQ(cli.facturacion, 1) << nombre.toStdString();
                EXPECT_FALSE(cli.email.isEmpty()) << nombre.toStdString();
                if (!partes.contains(nombre))
                    partes << nombre;
            }
        }
        EXPECT_EQ(partes.size(), 4);

        // The types each document's form offers outside production, as
        // posted to a receiver with and without a RUT.
        QSet<QString> posteados;
        for (const char *letra : {"F", "C", "D", "H", "G"})
            for (const bool rut : {true, false})
                for (const QString &nombre :
                     og.tiposDocDgi->Cargo_combo_Documentos(QString::fromLatin1(letra), 0, rut).textos())
                    posteados << tipo_cfe_posteado(og.tiposDocDgi->doy_Codigo(nombre), rut);
        posteados << QStringLiteral("182"); // the withholding receipts
        EXPECT_TRUE(posteados.contains(QStringLiteral("111")));
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        for (const QString &tipo : std::as_const(posteados)) {
            bool cubierto = false;
            for (const TCae &r : c.Caes)
                cubierto = cubierto || (r.tipoDocumento == tipo && r.activo == 1 && r.fechaInicio <= hoy &&
                                        r.fechaVencimiento >= hoy && r.nroFin > r.nroInicio && r.nroFin <= 9999999);
            EXPECT_TRUE(cubierto) << tipo.toStdString();
        }
    }
}

// The walk through the README on the sample environment: an invoice from
// the two CRTs of one client and carrier, a credit note of part of one of
// its lines, and a receipt paying what is left, its PDF in the sample's
// receipts folder; nothing told as failed on the way.
TEST(PrimerUso, TheReadmeWalkThroughRunsOnTheSampleEnvironment)
{
    EntornoDemo demo;
    ASSERT_TRUE(demo.listo);
    ObjetosGlobales &og = demo.objetos();
    ScriptedDialogs &dialogos = demo.dialogos;
    orv::setAbridor([](const QUrl &) { return true; });
    TPrincipal principal;
    principal.setObjetos(&og);
    principal.FormActivate();
    const auto sin_errores = [&] { return dialogos.texts(orv::MsgKind::Error).join(u'|').toStdString(); };

    QStringList lineas;
    QString total;
    respondo_nueva_factura(dialogos, true, lineas, total);
    dialogos.confirmAnswers.enqueue(false); // "Desea imprimir la factura?"
    principal.accion(QStringLiteral("ToolButton1"))->trigger();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << sin_errores();
    EXPECT_EQ(total, QStringLiteral("3647.30"));
    TImpQuery q(og.fact);
    const int factura = sql::doy_entero(q, {QStringLiteral("select max(codigo) from TR000043")});
    ASSERT_GT(factura, 0);

    // The credit note: 100 of the first line (no VAT on the international freight).
    dialogos.clear();
    const auto elijo = [](QComboBox *c, const QString &texto) {
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
        emit c->activated(c->currentIndex());
    };
    dialogos.answerForm<Tcred>([&](Tcred &c) {
        elijo(c.cmbcliente, kFrigorifico);
        elijo(c.cmbmoneda, QStringLiteral("DOLARES AMERICANOS"));
        c.Agregar1->trigger();
        c.ok->click();
    });
    dialogos.answerForm<Tdetalle>([&](Tdetalle &d) {
        elijo(d.cboSerie, QStringLiteral("A"));
        elijo(d.cboTipoCFE, QStringLiteral("Factura"));
        elijo(d.cboFacturas, QStringLiteral("00000001"));
        d.chkTodoEldocumento->click();
        elijo(d.conc, d.conc->itemText(d.conc->findData(1)));
        d.importe->setText(QStringLiteral("100.00"));
        d.txtCantidad->setText(QStringLiteral("0"));
        d.ok->click();
    });
    dialogos.confirmAnswers.enqueue(false); // "Desea imprimir la nota de credito?"
    principal.accion(QStringLiteral("ToolButton4"))->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"cred", "detalle"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << sin_errores();
    EXPECT_EQ(og.facturas->doy_saldo(factura).texto(2), QStringLiteral("3547.30"));

    // The receipt paying the rest in cash.
    dialogos.clear();
    dialogos.answerForm<Trec>([&](Trec &r) {
        elijo(r.cliente, kFrigorifico);
        elijo(r.monedas, QStringLiteral("DOLARES AMERICANOS"));
        r.SpeedButton1->click();
        r.Agregar1->trigger();
        r.ok->click();
    });
    dialogos.answerForm<Tlist_fact>([](Tlist_fact &l) {
        ASSERT_EQ(l.lista->topLevelItemCount(), 1);
        l.lista->topLevelItem(0)->setCheckState(0, Qt::Checked);
        l.ok->click();
    });
    dialogos.answerForm<Tpago>([&](Tpago &p) {
        elijo(p.cmbDocumento, QStringLiteral("EFECTIVO"));
        p.edtImporte->setText(QStringLiteral("3547.30"));
        p.ok->click();
    });
    principal.accion(QStringLiteral("ToolButton2"))->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"rec", "list_fact", "pago"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << sin_errores();
    EXPECT_EQ(og.facturas->doy_saldo(factura).texto(2), QStringLiteral("0.00"));
    const QStringList pdfs = QDir(og.configEFact->dirRecibos).entryList({QStringLiteral("Recibo*.pdf")});
    EXPECT_EQ(pdfs.size(), 1) << og.configEFact->dirRecibos.toStdString();
    orv::setAbridor({});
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
