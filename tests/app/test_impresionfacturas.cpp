// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's paper commands, offscreen on the sample site and both
// engines: invoices, credit notes, debit notes and receipts printed with
// their copy lines (a receipt through its report template when there is
// one), exported as print files into the export folder and handed to the
// mail program, and those files printed again through the import picker.
#include "herramientas.h"
#include "lanzamientos.h"
#include "sitiodemo.h"
#include "variableentorno.h"

#include "app/tprincipal.h"
#include "billing/credito.h"
#include "billing/debito.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "efactura/tplantillas.h"
#include "report/impresionpdf.h"
#include "report/trep_factura.h"
#include "entry/tsel_doc.h"
#include "entry/tlistviewex.h"
#include "export/tfrmexportfactlista.h"
#include "export/tfrmimportarimpfactura.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class ImpresionFacturasTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false;
        sistema = tempDir() + QStringLiteral("/sistema");
        exportacion = tempDir() + QStringLiteral("/exportacion");
        QDir().mkpath(sistema);
        QDir().mkpath(exportacion);
        carpetaSistema = std::make_unique<VariableEntorno>("ORV_SYSTEM_DIR", sistema.toLocal8Bit());
    }
    void TearDown() override
    {
        principal.reset();
        carpetaSistema.reset();
        fijo_directorio_plantillas(QString());
        SitioDemoTest::TearDown();
    }

    // A report templates folder without the receipt's: a receipt prints its
    // paper text.
    void sin_plantilla_de_recibo()
    {
        const QString carpeta = tempDir() + QStringLiteral("/plantillas");
        QDir().mkpath(carpeta);
        ASSERT_TRUE(QFile::copy(directorio_plantillas() + QStringLiteral("/efactura.fr3"),
                                carpeta + QStringLiteral("/efactura.fr3")));
        fijo_directorio_plantillas(carpeta);
    }

    // The settings file of the office, its name in capitals.
    void carpeta_exportacion() { carpeta_exportacion(exportacion); }
    void carpeta_exportacion(const QString &carpeta)
    {
        QFile ini(sistema + QStringLiteral("/ORVELIN.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[EXPFAC]\r\nDIREXP=" + carpeta.toLocal8Bit() + "\r\n");
    }

    // A saved invoice of the first sample client, of lineas lines of 1000;
    // its number.
    int factura_guardada(const QString &concepto = QStringLiteral("Flete internacional"), bool proforma = false,
                         int lineas = 1)
    {
        factura &f = factura_nueva(QStringLiteral("F01"), concepto, 1000);
        f.proforma = proforma;
        for (int i = 2; i <= lineas; ++i) {
            item_factura *l = f.add();
            l->concepto = concepto + QStringLiteral(" %1").arg(i);
            l->importe = 1000;
            l->iva = true;
            l->ivaIndicador = 3;
            l->TasaIVA = 22;
        }
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.numero;
    }

    // A print template of the billing tests' fixtures put in the working
    // folder.
    void plantilla(const char *carpeta, const char *archivo)
    {
        const QString origen = qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/tests/billing/data/") +
                               QLatin1String(carpeta) + u'/' + QLatin1String(archivo);
        ASSERT_TRUE(QFile::copy(origen, QDir(trabajo).filePath(QLatin1String(archivo)))) << origen.toStdString();
    }

    // A saved internal credit note crediting 100 of the invoice of that key
    // with that description; its key.
    int nota_guardada(int codFactura, const QString &descripcion, int lineas = 1)
    {
        credito &n = *og->creditos;
        n.inicializo();
        n.TipoCFE = QStringLiteral("C01");
        n.cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        n.clienteNombre = QString::fromLatin1(kClientesDemo[0]);
        n.moneda = 858;
        n.fecha = QDate::currentDate().startOfDay();
        for (int i = 1; i <= lineas; ++i) {
            item_credito *l = n.add();
            l->CodFact = codFactura;
            l->facturaItem = 1;
            l->descripcion = descripcion;
            l->iva = true;
            l->TasaIVA = 22;
            l->ivaIndicador = 3;
            l->cantidad = 1;
            l->precioUnitario = 100;
            l->importe = 100;
        }
        n.total = 122 * lineas;
        EXPECT_TRUE(n.salvo()) << cuadros();
        dialogos.clear();
        return n.codigo;
    }

    // A stored receipt of the first sample client.
    void recibo_guardado(int numero)
    {
        exec(db(), QStringLiteral(
                       "insert into TR000046 (numero, fecha, anulado, cod_cli, moneda) values (%1, '%2', 0, %3, 858)")
                       .arg(numero)
                       .arg(QDate::currentDate().toString(Qt::ISODate))
                       .arg(og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]))));
    }

    void elijo(int numero, const QString &tipo = QStringLiteral("Factura"))
    {
        dialogos.answerForm<Tsel_doc>([=, this](Tsel_doc &d) {
            picker = {d.windowTitle(), d.texto->text()};
            d.tipo->setCurrentIndex(d.tipo->findText(tipo));
            d.numero->setText(QString::number(numero));
            d.Aceptar->click();
        });
    }

    void comando(const char *nombre)
    {
        QAction *a = principal->accion(QLatin1String(nombre));
        ASSERT_TRUE(a && a->isEnabled()) << nombre;
        a->trigger();
    }

    // Runs the print command, the clerk choosing to print into the PDF
    // `archivo` of the temporary folder; its path.
    QString imprimo_en_pdf(const char *nombre, const char *archivo)
    {
        const QString pdf = tempDir() + u'/' + QLatin1String(archivo);
        dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
        comando(nombre);
        return pdf;
    }

    // The PDF of that CFE as the sending stores it, then the print command
    // on that document, the clerk choosing the printer "oficina": the stored
    // PDF goes to the printer as it is, once.
    void imprimo_el_pdf_guardado(const char *nombre, const QString &tipo, const QString &cfe, const QString &serie,
                                 int numero, EjecucionRecorder &lp)
    {
        const QString guardado = og->configEFact->ruta_pdf(cfe, serie, numero);
        QDir().mkpath(QFileInfo(guardado).absolutePath());
        {
            Trep_factura rep;
            rep.agrego_linea(QStringLiteral("CFE %1").arg(cfe));
            DestinoPdf destino(guardado);
            destino.imprimo(rep);
            destino.termino();
        }
        dialogos.clear();
        lp.runs = 0;
        elijo(numero, tipo);
        dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("oficina"), 2, QString()});
        comando(nombre);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        EXPECT_EQ(lp.runs, 1);
        EXPECT_EQ(lp.program, QStringLiteral("lp"));
        EXPECT_EQ(lp.args.value(lp.args.size() - 1), QFileInfo(guardado).absoluteFilePath());
    }

    // The export picker of that kind with every row ticked.
    void marco_todas(const QString &titulo, int filas, const QString &foto)
    {
        dialogos.answerForm<TfrmExportFactLista>([=, this](TfrmExportFactLista &f) {
            EXPECT_EQ(f.windowTitle(), titulo);
            f.BitBtn1->click();
            EXPECT_EQ(f.Lista->topLevelItemCount(), filas);
            f.chkTodas->click();
            miro(&f, foto);
            f.ok->click();
        });
    }

    // The import picker answered with that file.
    void importo(const QString &archivo, const QString &titulo, const QString &foto)
    {
        dialogos.fileAnswers.enqueue(archivo);
        dialogos.answerForm<TfrmImportarImpFactura>([=, this](TfrmImportarImpFactura &f) {
            EXPECT_EQ(f.windowTitle(), titulo);
            f.Button1->click();
            miro(&f, foto);
            f.ok->click();
        });
    }

    // The copy line of each page of a printed PDF.
    static QStringList vias(const QString &pdf)
    {
        QStringList v;
        for (const QString &pagina : paginas_pdf(pdf))
            for (const QString &linea : pagina.split(u'\n'))
                if (linea.contains(QStringLiteral("Via ")))
                    v << linea.trimmed();
        return v;
    }

    std::unique_ptr<TPrincipal> principal;
    std::unique_ptr<VariableEntorno> carpetaSistema;
    QString sistema, exportacion;
    QStringList picker;
};
ORV_DB_TEST_SUITE(ImpresionFacturasTest);

TEST_P(ImpresionFacturasTest, AnInvoicePrintsEachCopyWithItsLine)
{
    const int nro = factura_guardada();
    elijo(nro);
    const QString pdf = imprimo_en_pdf("Imprimir1", "factura.pdf");
    EXPECT_EQ(picker, (QStringList{"Imprimir factura", "Factura:"}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vias(pdf), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("Flete internacional")));

    // A number without an invoice.
    dialogos.clear();
    elijo(nro + 100);
    comando("Imprimir1");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa factura no existe")});

    // In production an electronic invoice prints the PDF of its CFE, here
    // missing.
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '111' where numero = %1").arg(nro));
    ambiente(2);
    dialogos.clear();
    elijo(nro, QStringLiteral("E-Factura"));
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("oficina"), 2, QString()});
    comando("Imprimir1");
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("No se encontro archivo "))) << cuadros();
}

// A debit note the invoice form issued lives beside the invoices: the print
// command finds it among its types and prints it headed as what it is.
TEST_P(ImpresionFacturasTest, ADebitNoteOfTheInvoiceFormPrintsAgain)
{
    factura_guardada();
    factura &f = *og->facturas;
    const int codFactura = f.codigo;
    const int nroFactura = f.numero;
    factura_nueva(QStringLiteral("D01"), QStringLiteral("RECARGO POR MORA"), 80);
    f.agregarReferencia(nroFactura, QStringLiteral("F01"), QStringLiteral("A"));
    ASSERT_TRUE(f.salvo()) << cuadros();
    const int nota = f.numero;
    ASSERT_GT(nota, 0);
    ASSERT_NE(f.codigo, codFactura);
    dialogos.clear();

    elijo(nota, QStringLiteral("Nota de Debito"));
    const QString pdf = imprimo_en_pdf("Imprimir1", "nota_debito.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QString pagina = paginas_pdf(pdf).value(0);
    EXPECT_TRUE(pagina.contains(QStringLiteral("RECARGO POR MORA"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("NOTA DE DEBITO\\s+Numero: +%1\\b").arg(nota))))
        << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("FACTURA"))) << pagina.toStdString();

    // The invoices and proformas are offered as before.
    dialogos.answerForm<Tsel_doc>([](Tsel_doc &d) {
        EXPECT_GE(d.tipo->findText(QStringLiteral("Factura")), 0);
        EXPECT_GE(d.tipo->findText(QStringLiteral("PROFORMA")), 0);
        EXPECT_EQ(d.tipo->currentText(), QStringLiteral("E-Factura"));
        d.Cancelar->click();
    });
    comando("Imprimir1");
}

// In production an electronic invoice or credit note prints the stored PDF
// of its CFE: a site that keeps no paper template prints it all the same.
TEST_P(ImpresionFacturasTest, InProductionTheStoredPdfPrintsWithoutAPaperTemplate)
{
    const int nro = factura_guardada();
    const int codFactura = og->facturas->codigo;
    const QString serieFactura = og->facturas->Serie;
    nota_guardada(codFactura, QStringLiteral("BONIFICACION DEL FLETE"));
    const int nota = og->creditos->numero;
    const QString serieNota = og->creditos->Serie;
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '111' where codigo = %1").arg(codFactura));
    exec(db(), QStringLiteral("update TR000051 set TipoCFE = '112' where codigo = %1").arg(og->creditos->codigo));
    ambiente(2);
    QFile::remove(QDir(trabajo).filePath(QLatin1String(kPlantillaFactura)));
    ASSERT_TRUE(QDir(trabajo).entryList({QStringLiteral("*.rtf")}, QDir::Files).isEmpty());

    const ListaImpresoras antes = setListaImpresoras([] { return QStringList{QStringLiteral("oficina")}; });
    EjecucionRecorder lp;
    const struct {
        const char *comando, *tipo, *cfe;
        int numero;
        QString serie;
    } casos[] = {
        {"Imprimir1", "E-Factura", "111", nro, serieFactura},
        {"Imprimir3", "NC de e-Factura", "112", nota, serieNota},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        imprimo_el_pdf_guardado(c.comando, QLatin1String(c.tipo), QLatin1String(c.cfe), c.serie, c.numero, lp);
    }
    setListaImpresoras(antes);
}

// An invoice or credit note an older release stored without a series is a
// CFE of series "A": the picker finds it there, its references name it so,
// and the PDF of its CFE is named so. In production that PDF prints.
TEST_P(ImpresionFacturasTest, InProductionADocumentStoredWithoutASeriesPrintsThePdfOfSeriesA)
{
    const int nro = factura_guardada();
    const int codFactura = og->facturas->codigo;
    const int codNota = nota_guardada(codFactura, QStringLiteral("BONIFICACION DEL FLETE"));
    const int nota = og->creditos->numero;
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '111', serie = NULL where codigo = %1").arg(codFactura));
    exec(db(), QStringLiteral("update TR000051 set TipoCFE = '112', serie = '' where codigo = %1").arg(codNota));
    ambiente(2);

    const ListaImpresoras antes = setListaImpresoras([] { return QStringList{QStringLiteral("oficina")}; });
    EjecucionRecorder lp;
    const struct {
        const char *comando, *tipo, *cfe;
        int numero;
    } casos[] = {
        {"Imprimir1", "E-Factura", "111", nro},
        {"Imprimir3", "NC de e-Factura", "112", nota},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        imprimo_el_pdf_guardado(c.comando, QLatin1String(c.tipo), QLatin1String(c.cfe), QStringLiteral("A"), c.numero,
                                lp);
    }
    setListaImpresoras(antes);
}

// A proforma has no CFE and so no PDF of one, in production neither: it
// prints its paper text. Its key is what the clerk types after
// "PROFORMA"; the key of a numbered invoice finds no proforma.
TEST_P(ImpresionFacturasTest, AProformaPrintsOnPaperAlsoInProduction)
{
    factura_guardada();
    const int numerada = og->facturas->codigo;
    factura_guardada(QStringLiteral("Cotizacion de flete"), true);
    const int proforma = og->facturas->codigo;
    exec(db(),
         QStringLiteral("update TR000043 set TipoCFE = '111' where codigo in (%1, %2)").arg(numerada).arg(proforma));
    ambiente(2);
    elijo(proforma, QStringLiteral("PROFORMA"));
    const QString pdf = imprimo_en_pdf("Imprimir1", "proforma.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vias(pdf), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("Cotizacion de flete")));

    dialogos.clear();
    elijo(numerada, QStringLiteral("PROFORMA"));
    comando("Imprimir1");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa factura no existe")});
}

// An invoice issued on a third party's account ("Factura Venta por Cuenta
// Ajena") is of an internal kind, as "Factura": no CFE PDF of its own is
// kept, so in production it prints its paper text as that one does.
TEST_P(ImpresionFacturasTest, AnInternalInvoiceOnAThirdPartysAccountPrintsOnPaperInProduction)
{
    const int numero = factura_guardada(QStringLiteral("FLETE POR CUENTA AJENA"));
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = 'F02' where codigo = %1").arg(og->facturas->codigo));
    ambiente(2);
    elijo(numero, QStringLiteral("Factura Venta por Cuenta Ajena"));
    const QString pdf = imprimo_en_pdf("Imprimir1", "cuenta_ajena.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vias(pdf), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("FLETE POR CUENTA AJENA")));
}

TEST_P(ImpresionFacturasTest, AnExportedInvoiceIsMailedFromTheExportFolderAndPrintedByTheImport)
{
    // No export folder: nothing is asked.
    comando("Exportar1");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Directorio de Exportación no definido")});
    EXPECT_TRUE(dialogos.forms.isEmpty());

    carpeta_exportacion();
    const int nro = factura_guardada();
    elijo(nro);
    LaunchRecorder correo;
    comando("Exportar1");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QString nombre = QStringLiteral("Fact%1.fex").arg(nro);
    const QString exportado = QDir(exportacion).filePath(nombre);
    EXPECT_TRUE(QFile::exists(exportado));
    EXPECT_FALSE(QFile::exists(QDir(trabajo).filePath(nombre)));
    EXPECT_FALSE(QFile::exists(QDir(trabajo).filePath(QStringLiteral("facturado.rtf"))));
    // The mail program got the export folder's copy, which is still there.
    ASSERT_EQ(correo.launches, 1);
    EXPECT_EQ(correo.program, "xdg-email");
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Factura para imprimir %1").arg(nro)))
        << correo.args.join(' ').toStdString();
    EXPECT_TRUE(correo.args.contains(exportado)) << correo.args.join(' ').toStdString();

    // The import picker: OK without a file is refused; then the file is
    // chosen and printed, each copy with the imported invoice's line.
    dialogos.clear();
    dialogos.fileAnswers.enqueue(exportado);
    dialogos.answerForm<TfrmImportarImpFactura>([&](TfrmImportarImpFactura &f) {
        EXPECT_EQ(f.windowTitle(), "Importar Impresion de Factura");
        f.ok->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  QStringList{QStringLiteral("Debe seleccionar el archivo para imprimir.")});
        f.Button1->click();
        EXPECT_EQ(f.edtarchivo->text(), QDir::toNativeSeparators(exportado));
        miro(&f, QStringLiteral("frmImportarImpFactura"));
        f.ok->click();
    });
    const QString pdf = imprimo_en_pdf("ImportarImpresion1", "importada.pdf");
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("frmImportarImpFactura")});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << cuadros();
    EXPECT_EQ(vias(pdf), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("Flete internacional")));

    // Cancelled: nothing printed.
    dialogos.clear();
    comando("ImportarImpresion1");
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
}

// With no mail program and nothing on the desktop to show the export
// folder, the clerk is told where the exported file is instead of seeing
// nothing happen.
TEST_P(ImpresionFacturasTest, AnExportThatNeitherTheMailNorTheFolderCanShowSaysWhereItIs)
{
    carpeta_exportacion();
    const int nro = factura_guardada();
    elijo(nro);
    LaunchRecorder correo(false);
    QStringList abiertas;
    orv::setAbridor([&](const QUrl &u) {
        abiertas << u.toLocalFile();
        return false;
    });
    comando("Exportar1");
    orv::setAbridor({});
    EXPECT_EQ(correo.launches, 1);
    EXPECT_EQ(abiertas, QStringList{exportacion});
    EXPECT_TRUE(QFile::exists(QDir(exportacion).filePath(QStringLiteral("Fact%1.fex").arg(nro))));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se pudo abrir el programa de correo ni la carpeta de exportacion ") +
                          exportacion + QStringLiteral(". El archivo exportado quedo en esa carpeta.")});
}

// An office whose export folder is the working folder itself (the
// program's shared folder) gets its exports there like any other.
TEST_P(ImpresionFacturasTest, AnExportIntoTheWorkingFolderItselfIsKept)
{
    const int nro = factura_guardada();
    for (const QString &carpeta : {trabajo, trabajo + QStringLiteral("/"), trabajo + QStringLiteral("/../trabajo")}) {
        SCOPED_TRACE(carpeta.toStdString());
        carpeta_exportacion(carpeta);
        QFile::remove(QDir(trabajo).filePath(QStringLiteral("Fact%1.fex").arg(nro)));
        dialogos.clear();
        elijo(nro);
        LaunchRecorder correo;
        comando("Exportar1");
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        const QString exportado = QDir(trabajo).filePath(QStringLiteral("Fact%1.fex").arg(nro));
        QFile f(exportado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << exportado.toStdString();
        EXPECT_TRUE(f.readAll().contains("Flete internacional"));
        EXPECT_EQ(correo.launches, 1);
    }

    // The ticked invoices of a list, too.
    carpeta_exportacion(trabajo);
    QFile::remove(QDir(trabajo).filePath(QStringLiteral("Fact%1.fex").arg(nro)));
    dialogos.clear();
    marco_todas(QStringLiteral("Seleccione Facturas a Exportar"), 1, QStringLiteral("frmExportFactLista"));
    LaunchRecorder correo;
    comando("ExportarImpresionLista1");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_TRUE(QFile::exists(QDir(trabajo).filePath(QStringLiteral("Fact%1.fex").arg(nro))));
    EXPECT_EQ(correo.launches, 1);
}

// The ticked invoices of a list, each found by its key (a proforma saved
// first holds the key that equals the first invoice's number), exported and
// attached to one message named after the last one.
TEST_P(ImpresionFacturasTest, TheTickedInvoicesOfAListGoInOneMessage)
{
    carpeta_exportacion();
    factura_guardada(QStringLiteral("PROFORMA QUE NO SE EXPORTA"), true);
    const int primera = factura_guardada(QStringLiteral("FLETE PRIMERA"));
    const int segunda = factura_guardada(QStringLiteral("FLETE SEGUNDA"));
    dialogos.answerForm<TfrmExportFactLista>([&](TfrmExportFactLista &f) {
        EXPECT_EQ(f.windowTitle(), "Seleccione Facturas a Exportar");
        f.BitBtn1->click();
        EXPECT_EQ(f.Lista->topLevelItemCount(), 2);
        f.ok->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  QStringList{QStringLiteral("Debe seleccionar al menos una factura.")});
        f.chkTodas->click();
        miro(&f, QStringLiteral("frmExportFactLista"));
        f.ok->click();
    });
    LaunchRecorder correo;
    comando("ExportarImpresionLista1");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << cuadros();
    QStringList contenidos;
    for (int nro : {primera, segunda}) {
        QFile f(QDir(exportacion).filePath(QStringLiteral("Fact%1.fex").arg(nro)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        contenidos << QString::fromLatin1(f.readAll());
        EXPECT_TRUE(correo.args.contains(f.fileName())) << correo.args.join(' ').toStdString();
    }
    EXPECT_TRUE(contenidos[0].contains(QStringLiteral("FLETE PRIMERA")));
    EXPECT_TRUE(contenidos[1].contains(QStringLiteral("FLETE SEGUNDA")));
    EXPECT_FALSE(contenidos.join(QString()).contains(QStringLiteral("PROFORMA QUE NO SE EXPORTA")));
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Factura para imprimir %1").arg(segunda)))
        << correo.args.join(' ').toStdString();
}

// A ticked document whose print file could not be made is named to the
// clerk; with none made, no empty message goes to the mail program.
TEST_P(ImpresionFacturasTest, AListExportTellsTheDocumentsItCouldNotExport)
{
    carpeta_exportacion();
    recibo_guardado(31);
    recibo_guardado(32);
    LaunchRecorder correo;

    // No receipt template in the working folder: neither can be written.
    marco_todas(QStringLiteral("Seleccione Recibos a Exportar"), 2, QStringLiteral("frmExportFactLista_recibos"));
    comando("ExportarImpresionLista2");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se pudo exportar ningun documento y no se envio el correo.\n"
                                         "Documentos no exportados: 31, 32")});
    EXPECT_EQ(correo.launches, 0) << correo.args.join(' ').toStdString();

    // With the template, a receipt deleted from another workstation after
    // it was listed: the other one goes, and the clerk is told.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/recibo.rtf"),
                            QDir(trabajo).filePath(QStringLiteral("recibo.rtf"))));
    dialogos.clear();
    dialogos.answerForm<TfrmExportFactLista>([&](TfrmExportFactLista &f) {
        f.BitBtn1->click();
        f.chkTodas->click();
        exec(db(), QStringLiteral("delete from TR000046 where numero = 32"));
        f.ok->click();
    });
    comando("ExportarImpresionLista2");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Documentos no exportados: 32")});
    ASSERT_EQ(correo.launches, 1);
    EXPECT_TRUE(correo.args.contains(QDir(exportacion).filePath(QStringLiteral("Rec31.rex"))))
        << correo.args.join(' ').toStdString();
    EXPECT_FALSE(correo.args.join(' ').contains(QStringLiteral("Rec32.rex"))) << correo.args.join(' ').toStdString();
    // The subject names a receipt the message carries.
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Recibo para imprimir 31"))) << correo.args.join(' ').toStdString();
}

// An invoice longer than its template exports without the lines it has no
// room for, as it would print: the export asks first, as the print does; the
// office that prints the file would otherwise never know lines are missing.
TEST_P(ImpresionFacturasTest, ADocumentLongerThanItsTemplateIsNotExportedUntold)
{
    carpeta_exportacion();
    // The shipped invoice template has 12 line rows.
    const int larga = factura_guardada(QStringLiteral("Flete internacional"), false, 13);
    const QString exportado = QDir(exportacion).filePath(QStringLiteral("Fact%1.fex").arg(larga));
    const QString aviso = QStringLiteral("La plantilla tiene lugar para 12 lineas y el documento tiene 13: las lineas "
                                         "que no caben no se imprimen.");
    for (const bool exporto : {false, true}) {
        SCOPED_TRACE(exporto);
        dialogos.clear();
        elijo(larga);
        dialogos.confirmAnswers.enqueue(exporto);
        LaunchRecorder correo;
        comando("Exportar1");
        ASSERT_EQ(dialogos.messages.size(), 1) << cuadros();
        EXPECT_EQ(dialogos.messages[0].kind, orv::MsgKind::Warning);
        EXPECT_EQ(dialogos.messages[0].buttons, orv::MsgButtons::OkNo);
        EXPECT_EQ(dialogos.messages[0].text, aviso + QStringLiteral("\n¿Exporta de todos modos?"));
        EXPECT_EQ(QFile::exists(exportado), exporto);
        EXPECT_EQ(correo.launches, exporto ? 1 : 0);
    }
}

// Numbers repeat across CFE types: an e-Ticket and an e-Factura may both be
// number 15. Each ticked invoice keeps its own file in the export folder and
// its own attachment; the second goes under its number followed by "_2".
TEST_P(ImpresionFacturasTest, TwoInvoicesOfOneNumberInAListKeepTheirOwnFiles)
{
    carpeta_exportacion();
    const int nro = factura_guardada(QStringLiteral("FLETE DEL TICKET"));
    const int ticket = og->facturas->codigo;
    factura_guardada(QStringLiteral("FLETE DE LA FACTURA"));
    const int efactura = og->facturas->codigo;
    exec(db(), QStringLiteral("update TR000043 set TipoCFE = '101' where codigo = %1").arg(ticket));
    exec(db(),
         QStringLiteral("update TR000043 set TipoCFE = '111', numero = %1 where codigo = %2").arg(nro).arg(efactura));
    marco_todas(QStringLiteral("Seleccione Facturas a Exportar"), 2, QStringLiteral("frmExportFactLista"));
    LaunchRecorder correo;
    comando("ExportarImpresionLista1");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    QStringList contenidos;
    for (const QString &nombre : {QStringLiteral("Fact%1.fex").arg(nro), QStringLiteral("Fact%1_2.fex").arg(nro)}) {
        QFile f(QDir(exportacion).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        contenidos << QString::fromLatin1(f.readAll());
        EXPECT_EQ(correo.args.count(f.fileName()), 1) << correo.args.join(' ').toStdString();
    }
    for (const char *flete : {"FLETE DEL TICKET", "FLETE DE LA FACTURA"})
        EXPECT_EQ(contenidos.filter(QLatin1String(flete)).size(), 1) << flete;
    EXPECT_EQ(QDir(exportacion).entryList(QDir::Files).size(), 2);
}

// Credit and debit notes print like invoices: the note's print text, each
// copy with its caption line; a credit note of a CFE type prints its stored
// PDF in production, a debit note never.
TEST_P(ImpresionFacturasTest, CreditAndDebitNotesPrintEachCopyWithItsLine)
{
    factura_guardada();
    const int codFactura = og->facturas->codigo;
    nota_guardada(codFactura, QStringLiteral("BONIFICACION DEL FLETE"));
    const int nota = og->creditos->numero;
    ASSERT_GT(nota, 0);

    // No template yet.
    elijo(nota, QStringLiteral("Nota de Credito"));
    comando("Imprimir3");
    EXPECT_EQ(picker, (QStringList{"Imprimir Nota de Credito", "Nota de Credito:"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Error de Impresion: No se pudo abrir archivo de Impresion")});

    plantilla("credito", "credito.rtf");
    dialogos.clear();
    elijo(nota, QStringLiteral("Nota de Credito"));
    const QString pdfNota = imprimo_en_pdf("Imprimir3", "nota.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(dialogos.copiesOffered, QList<int>{2});
    EXPECT_EQ(vias(pdfNota), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    const QString primera = paginas_pdf(pdfNota).value(0);
    EXPECT_TRUE(primera.contains(QStringLiteral("BONIFICACION DEL FLETE"))) << primera.toStdString();
    EXPECT_TRUE(primera.contains(QRegularExpression(QStringLiteral("Nro +%1\\b").arg(nota)))) << primera.toStdString();

    dialogos.clear();
    elijo(nota + 100, QStringLiteral("Nota de Credito"));
    comando("Imprimir3");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa Nota de Credito no existe")});

    // In production an electronic note prints the PDF of its CFE (missing
    // here), an internal one its paper text.
    ambiente(2);
    dialogos.clear();
    elijo(nota, QStringLiteral("Nota de Credito"));
    const QString pdfInterna = imprimo_en_pdf("Imprimir3", "interna.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vias(pdfInterna).size(), 2);
    exec(db(), QStringLiteral("update TR000051 set TipoCFE = '112' where codigo = %1").arg(og->creditos->codigo));
    dialogos.clear();
    elijo(nota, QStringLiteral("NC de e-Factura"));
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QStringLiteral("oficina"), 2, QString()});
    comando("Imprimir3");
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("No se encontro archivo "))) << cuadros();

    // A paper debit note reversing the note, by its number, with the
    // invoices' copies and no PDF even in production.
    debito &d = *og->debitos;
    d.bajo_items();
    d.numero = 0;
    d.cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    d.moneda = 858;
    d.fecha = QDate::currentDate().startOfDay();
    d.alta_item(1, nota, true, 50, QStringLiteral("RECARGO POR DEVOLUCION"));
    d.total = 61;
    d.salvo();
    const int debito = d.numero;
    ASSERT_GT(debito, 0);
    plantilla("debito", "debito.rtf");
    og->numeros->marco_numeracion(QStringLiteral("F"), true, 1, 1);
    dialogos.clear();
    dialogos.answerForm<Tsel_doc>([&](Tsel_doc &s) {
        picker = {s.windowTitle(), s.texto->text()};
        EXPECT_FALSE(s.tipo->isEnabled());
        s.numero->setText(QString::number(debito));
        s.Aceptar->click();
    });
    const QString pdfDebito = tempDir() + QStringLiteral("/debito.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdfDebito});
    // A hidden command, run as its item would.
    principal->ejecuto_comando(QStringLiteral("Imprimir4"));
    EXPECT_EQ(picker, (QStringList{"Imprimir Nota de Debito", "Nota de Debito:"}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(vias(pdfDebito), QStringList{"Via 1 - ORIGINAL CLIENTE"});
    const QString pagina = paginas_pdf(pdfDebito).value(0);
    EXPECT_TRUE(pagina.contains(QStringLiteral("RECARGO POR DEVOLUCION"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("NOTA DE DEBITO Nro +%1\\b").arg(debito))))
        << pagina.toStdString();

    dialogos.clear();
    dialogos.answerForm<Tsel_doc>([&](Tsel_doc &s) {
        s.numero->setText(QString::number(debito + 100));
        s.Aceptar->click();
    });
    principal->ejecuto_comando(QStringLiteral("Imprimir4"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Esa Nota de Debito no existe")});
}

// A receipt prints through its report template when there is one (its PDF
// made in the receipts folder and opened), else on the receipt form once,
// with the copies chosen and no copy lines.
TEST_P(ImpresionFacturasTest, AReceiptPrintsThroughItsTemplateOrOnItsForm)
{
    recibo_guardado(31);
    const QString recibos = tempDir() + QStringLiteral("/recibos");
    QDir().mkpath(recibos);
    og->configEFact->dirRecibos = recibos;
    QStringList abiertos;
    orv::setAbridor([&](const QUrl &u) {
        abiertos << u.toLocalFile();
        return true;
    });
    const auto elijo_recibo = [&](int numero) {
        dialogos.answerForm<Tsel_doc>([=, this](Tsel_doc &s) {
            picker = {s.windowTitle(), s.texto->text(), s.tipo->currentText()};
            s.numero->setText(QString::number(numero));
            s.Aceptar->click();
        });
    };

    elijo_recibo(31);
    comando("Imprimir2");
    EXPECT_EQ(picker, (QStringList{"Imprimir Recibo", "Recibo:", "Recibo"}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QString pdfRecibo = QDir(recibos).filePath(QStringLiteral("Recibo00000031.pdf"));
    EXPECT_EQ(abiertos, QStringList{pdfRecibo});
    EXPECT_TRUE(paginas_pdf(pdfRecibo).join(QString()).contains(QString::fromLatin1(kClientesDemo[0])));

    dialogos.clear();
    elijo_recibo(32);
    comando("Imprimir2");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Ese recibo no existe")});

    // No template stored nor shipped: the paper text on the receipt form.
    sin_plantilla_de_recibo();
    abiertos.clear();
    dialogos.clear();
    elijo_recibo(31);
    comando("Imprimir2");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se pudo abrir el archivo de configuracion de recibo")});

    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/recibo.rtf"),
                            QDir(trabajo).filePath(QStringLiteral("recibo.rtf"))));
    og->numeros->marco_numeracion(QStringLiteral("R"), true, 40, 3);
    dialogos.clear();
    elijo_recibo(31);
    const QString papel = tempDir() + QStringLiteral("/recibo.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 2, papel});
    comando("Imprimir2");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(dialogos.copiesOffered, QList<int>{3});
    const QStringList paginas = paginas_pdf(papel);
    ASSERT_EQ(paginas.size(), 2);
    for (const QString &p : paginas) {
        EXPECT_TRUE(p.contains(QStringLiteral("Recibimos de: ") + QString::fromLatin1(kClientesDemo[0])))
            << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("Via ")));
    }
}

// A document with more lines than its template has rows for would print a
// total its printed lines do not add up to: the clerk is told before the
// printer is chosen, and answering No prints nothing.
TEST_P(ImpresionFacturasTest, ADocumentLongerThanItsTemplateAsksBeforePrinting)
{
    // The receipt prints its text only without a report template.
    sin_plantilla_de_recibo();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/recibo.rtf"),
                            QDir(trabajo).filePath(QStringLiteral("recibo.rtf"))));
    plantilla("credito", "credito.rtf");
    plantilla("debito", "debito.rtf");

    // The shipped invoice template has 12 line rows.
    const int factura = factura_guardada(QStringLiteral("Flete internacional"), false, 13);
    const int nota = (nota_guardada(og->facturas->codigo, QStringLiteral("BONIFICACION"), 4), og->creditos->numero);
    debito &d = *og->debitos;
    d.bajo_items();
    d.numero = 0;
    d.cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
    d.moneda = 858;
    d.fecha = QDate::currentDate().startOfDay();
    for (int i = 1; i <= 4; ++i)
        d.alta_item(i, nota, true, 50, QStringLiteral("RECARGO %1").arg(i));
    d.total = 244;
    d.salvo();
    ASSERT_GT(d.numero, 0);
    const int debito = d.numero;
    recibo_guardado(31);
    for (int i = 1; i <= 7; ++i)
        exec(db(), QStringLiteral("insert into TR000047 (numero, item, importe) values (31, %1, 10)").arg(i));

    const struct {
        const char *comando;
        const char *tipo; // the picker's type; nullptr: the picker has none to choose
        int numero, lugar, lineas;
    } casos[] = {
        {"Imprimir1", "Factura", factura, 12, 13},
        {"Imprimir3", "Nota de Credito", nota, 3, 4},
        {"Imprimir4", nullptr, debito, 3, 4},
        {"Imprimir2", nullptr, 31, 6, 7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.comando);
        const QString pdf = tempDir() + u'/' + QLatin1String(c.comando) + QStringLiteral(".pdf");
        for (const bool imprimo : {false, true}) {
            dialogos.clear();
            dialogos.answerForm<Tsel_doc>([&c](Tsel_doc &s) {
                if (c.tipo)
                    s.tipo->setCurrentIndex(s.tipo->findText(QLatin1String(c.tipo)));
                s.numero->setText(QString::number(c.numero));
                s.Aceptar->click();
            });
            dialogos.confirmAnswers.enqueue(imprimo);
            if (imprimo)
                dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
            principal->ejecuto_comando(QLatin1String(c.comando));
            ASSERT_EQ(dialogos.messages.size(), 1) << cuadros();
            EXPECT_EQ(dialogos.messages[0].kind, orv::MsgKind::Warning);
            EXPECT_EQ(dialogos.messages[0].buttons, orv::MsgButtons::OkNo);
            EXPECT_EQ(dialogos.messages[0].text,
                      QStringLiteral("La plantilla tiene lugar para %1 lineas y el documento tiene %2: las lineas "
                                     "que no caben no se imprimen.\n¿Imprime de todos modos?")
                          .arg(c.lugar)
                          .arg(c.lineas));
            // No: no printer chosen, no paper. Yes: printed as ever.
            EXPECT_EQ(dialogos.copiesOffered.size(), imprimo ? 1 : 0);
            EXPECT_EQ(QFile::exists(pdf), imprimo);
        }
    }
}

// An exported print is printed as it stands by the office that imports it:
// a document whose lines its template has no room for is asked about, by
// its number, before it goes; No leaves it out and names it.
TEST_P(ImpresionFacturasTest, AListExportAsksAboutADocumentLongerThanItsTemplate)
{
    carpeta_exportacion();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/recibo.rtf"),
                            QDir(trabajo).filePath(QStringLiteral("recibo.rtf"))));
    // The shipped receipt template has 6 item rows.
    recibo_guardado(31);
    for (int i = 1; i <= 7; ++i)
        exec(db(), QStringLiteral("insert into TR000047 (numero, item, importe) values (31, %1, 10)").arg(i));
    recibo_guardado(32);
    exec(db(), QStringLiteral("insert into TR000047 (numero, item, importe) values (32, 1, 10)"));
    LaunchRecorder correo;
    for (const bool exporto : {false, true}) {
        SCOPED_TRACE(exporto);
        for (const QString &archivo : QDir(exportacion).entryList(QDir::Files))
            QFile::remove(QDir(exportacion).filePath(archivo));
        dialogos.clear();
        dialogos.confirmAnswers.enqueue(exporto);
        marco_todas(QStringLiteral("Seleccione Recibos a Exportar"), 2, QStringLiteral("frmExportFactLista_recibos"));
        comando("ExportarImpresionLista2");
        EXPECT_EQ(
            dialogos.texts(orv::MsgKind::Warning),
            QStringList{QStringLiteral("Documento 31: La plantilla tiene lugar para 6 lineas y el documento tiene "
                                       "7: las lineas que no caben no se imprimen.\n¿Lo exporta de todos "
                                       "modos?")});
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  exporto ? QStringList() : QStringList{QStringLiteral("Documentos no exportados: 31")});
        EXPECT_EQ(QFile::exists(QDir(exportacion).filePath(QStringLiteral("Rec31.rex"))), exporto);
        EXPECT_TRUE(QFile::exists(QDir(exportacion).filePath(QStringLiteral("Rec32.rex"))));
    }
    EXPECT_EQ(correo.launches, 2);
}

// Receipts and credit notes of a list go like the invoices: each found by
// its key (a note's number is not its key), exported into the folder and
// attached to one message; the import prints such a file again, a receipt
// with its own copies once.
TEST_P(ImpresionFacturasTest, ReceiptsAndCreditNotesAreExportedByKeyAndPrintedByTheImport)
{
    carpeta_exportacion();
    plantilla("credito", "credito.rtf");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/recibo.rtf"),
                            QDir(trabajo).filePath(QStringLiteral("recibo.rtf"))));
    factura_guardada();
    const int codFactura = og->facturas->codigo;
    const int codPrimera = nota_guardada(codFactura, QStringLiteral("PRIMERA BONIFICACION"));
    const int codSegunda = nota_guardada(codFactura, QStringLiteral("SEGUNDA BONIFICACION"));
    // Numbers far from the keys.
    exec(db(), QStringLiteral("update TR000051 set numero = codigo + 500 where codigo > 0"));
    recibo_guardado(31);
    recibo_guardado(32);

    LaunchRecorder correo;
    marco_todas(QStringLiteral("Seleccione Notas de Credito a Exportar"), 2,
                QStringLiteral("frmExportFactLista_notas"));
    comando("ExportarImpresionLista3");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const struct {
        int codigo;
        const char *linea;
    } notas[] = {{codPrimera, "PRIMERA BONIFICACION"}, {codSegunda, "SEGUNDA BONIFICACION"}};
    for (const auto &n : notas) {
        const QString exportado = QDir(exportacion).filePath(QStringLiteral("Not%1.nex").arg(n.codigo + 500));
        QFile f(exportado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << exportado.toStdString();
        const QString texto = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(texto.contains(QLatin1String(n.linea))) << texto.toStdString();
        EXPECT_TRUE(correo.args.contains(exportado)) << correo.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(QDir(trabajo).filePath(QFileInfo(exportado).fileName())));
    }
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Nota de credito para imprimir %1").arg(codSegunda + 500)))
        << correo.args.join(' ').toStdString();

    dialogos.clear();
    marco_todas(QStringLiteral("Seleccione Recibos a Exportar"), 2, QStringLiteral("frmExportFactLista_recibos"));
    comando("ExportarImpresionLista2");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(correo.launches, 2);
    for (int nro : {31, 32}) {
        const QString exportado = QDir(exportacion).filePath(QStringLiteral("Rec%1.rex").arg(nro));
        EXPECT_TRUE(QFile::exists(exportado)) << exportado.toStdString();
        EXPECT_TRUE(correo.args.contains(exportado)) << correo.args.join(' ').toStdString();
    }
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Recibo para imprimir 32"))) << correo.args.join(' ').toStdString();

    // The receipt import: the receipt's copies (1) proposed and printed
    // once with the copies chosen, whatever the invoices' copies (3).
    og->numeros->marco_numeracion(QStringLiteral("R"), true, 40, 1);
    og->numeros->marco_numeracion(QStringLiteral("F"), true, 1, 3);
    dialogos.clear();
    importo(QDir(exportacion).filePath(QStringLiteral("Rec32.rex")), QStringLiteral("Importar Impresion de Recibo"),
            QStringLiteral("frmImportarImpFactura_recibo"));
    const QString pdfRecibo = imprimo_en_pdf("ImportarImpresion2", "recibo_importado.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(dialogos.fileFilters, QStringList{QStringLiteral("Impresiones (*.rex)")});
    EXPECT_EQ(dialogos.copiesOffered, QList<int>{1});
    const QStringList paginas = paginas_pdf(pdfRecibo);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("Numero: +32\\b")))) << paginas[0].toStdString();

    // The credit-note import: the notes' copies, each with its line.
    dialogos.clear();
    importo(QDir(exportacion).filePath(QStringLiteral("Not%1.nex").arg(codPrimera + 500)),
            QStringLiteral("Importar Impresion de Nota de credito"), QStringLiteral("frmImportarImpFactura_nota"));
    const QString pdfNota = imprimo_en_pdf("ImportarImpresion3", "nota_importada.pdf");
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_EQ(dialogos.fileFilters, QStringList{QStringLiteral("Impresiones (*.nex)")});
    EXPECT_EQ(vias(pdfNota), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdfNota).value(0).contains(QStringLiteral("PRIMERA BONIFICACION")));
}

// A file that cannot be an exported print (empty, or another program's
// file chosen by mistake) is refused before a printer is asked for: as text
// it would print sheets of its bytes.
TEST_P(ImpresionFacturasTest, TheImportRefusesAFileThatIsNoPrintBeforeAnythingPrints)
{
    const struct {
        const char *comando;
        const char *archivo;
        QByteArray contenido;
    } casos[] = {
        {"ImportarImpresion1", "Fact15.fex", QByteArray()},
        {"ImportarImpresion1", "Fact16.fex", QByteArrayLiteral("%PDF-1.4\n1 0 obj\nstream\nx\x9c\x00\x01\x02")},
        {"ImportarImpresion2", "Rec31.rex", QByteArrayLiteral("PK\x03\x04\x14\x00\x06\x00")},
        {"ImportarImpresion3", "Not11.nex", QByteArrayLiteral("\xff\xd8\xff\xe0\x00\x10JFIF\x00")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.archivo);
        const QString archivo = QDir(exportacion).filePath(QLatin1String(c.archivo));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        dialogos.clear();
        dialogos.printerAnswers.clear();
        dialogos.fileAnswers.enqueue(archivo);
        dialogos.answerForm<TfrmImportarImpFactura>([](TfrmImportarImpFactura &form) {
            form.Button1->click();
            form.ok->click();
        });
        const QString pdf = imprimo_en_pdf(c.comando, "impreso.pdf");
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  QStringList{QStringLiteral("Error de Impresion: El archivo ") + QDir::toNativeSeparators(archivo) +
                              QStringLiteral(" no es una impresion exportada.")});
        EXPECT_TRUE(dialogos.copiesOffered.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

} // namespace
