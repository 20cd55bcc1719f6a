// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's paper commands of invoices, offscreen on the sample
// site and both engines: an invoice printed with its copy lines, exported as
// a print file into the export folder and handed to the mail program, and
// that file printed again through the import picker.
#include "herramientas.h"
#include "lanzamientos.h"
#include "sitiodemo.h"
#include "variableentorno.h"

#include "app/tprincipal.h"
#include "billing/factura.h"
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
        SitioDemoTest::TearDown();
    }

    // The settings file of the office, its name in capitals.
    void carpeta_exportacion()
    {
        QFile ini(sistema + QStringLiteral("/ORVELIN.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[EXPFAC]\r\nDIREXP=" + exportacion.toLocal8Bit() + "\r\n");
    }

    // A saved invoice of the first sample client; its number.
    int factura_guardada(const QString &concepto = QStringLiteral("Flete internacional"), bool proforma = false)
    {
        factura &f = *og->facturas;
        f.inicializar();
        f.proforma = proforma;
        f.TipoCFE = QStringLiteral("F01");
        f.cliente = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        f.nombre_cliente = QString::fromLatin1(kClientesDemo[0]);
        f.moneda = 858;
        f.fecha = QDate::currentDate().startOfDay();
        f.vencimiento = f.fecha.addDays(30);
        f.formaPago = 1;
        f.empresa = kEmpresaDemo;
        item_factura *l = f.add();
        l->concepto = concepto;
        l->importe = 1000;
        l->iva = true;
        l->ivaIndicador = 3;
        l->TasaIVA = 22;
        EXPECT_TRUE(f.salvo()) << cuadros();
        dialogos.clear();
        return f.numero;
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
    const QString pdf = tempDir() + QStringLiteral("/factura.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    comando("Imprimir1");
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

TEST_P(ImpresionFacturasTest, AnExportedInvoiceIsMailedFromTheExportFolderAndPrintedByTheImport)
{
    // No export folder: nothing is asked.
    comando("Exportar1");
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Directorio de Exportación no definido")});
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
    EXPECT_TRUE(correo.args.contains(QStringLiteral("Factura para imprimir %1").arg(nro))) << correo.args.join(' ').toStdString();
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
    const QString pdf = tempDir() + QStringLiteral("/importada.pdf");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    comando("ImportarImpresion1");
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("frmImportarImpFactura")});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1) << cuadros();
    EXPECT_EQ(vias(pdf), (QStringList{"Via 1 - ORIGINAL CLIENTE", "Via 2 - COPIA"}));
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("Flete internacional")));

    // Cancelled: nothing printed.
    dialogos.clear();
    comando("ImportarImpresion1");
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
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

} // namespace
