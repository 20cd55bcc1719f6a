// SPDX-License-Identifier: LicenseRef-Orvelina
// The paper invoice of the sample site, on both engines: an invoice from two
// sample CRTs saved through its form and printed to a PDF with the sample
// template; every line's text whole, one page per copy with its caption.
#include "herramientas.h"
#include "sitiodemo.h"

#include "billing/factura.h"
#include "entry/kitformulario.h"
#include "entry/papel.h"
#include "entry/tfact.h"
#include "entry/tleo_conoc.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString kOriental = QStringLiteral("TRANSPORTES DEMO ORIENTAL S.A.");

class PapelFacturaTest : public SitioDemoTest {
protected:
    // The chooser answered with the first CRT's company and a CRT.
    void tomo(Tfact &f, const QString &numero)
    {
        dialogos.answerForm<Tleo_conoc>([=](Tleo_conoc &c) {
            if (c.empresa->isEnabled()) {
                c.empresa->setCurrentIndex(c.empresa->findText(kOriental));
                c.empresaChange();
            }
            c.crt->setCurrentIndex(c.crt->findText(numero));
            c.ok->click();
        });
        f.SelCRTClick();
    }

    // A new invoice in pesos of the two sample CRTs: eight lines.
    void factura_de_dos_crts(Tfact &f)
    {
        f.alta = true;
        f.fecha->setEnabled(true);
        f.fecha->setFecha(QDate::currentDate());
        f.cliente->setEnabled(true);
        f.cmbempresas->setEnabled(true);
        tomo(f, QStringLiteral("UY0001001"));
        tomo(f, QStringLiteral("UY0001002"));
        f.monedas->setCurrentIndex(f.monedas->findText(QStringLiteral("PESO URUGUAYO")));
        ASSERT_GE(f.monedas->currentIndex(), 0);
        emit f.monedas->activated(f.monedas->currentIndex());
        ASSERT_EQ(f.documento().Count(), 8) << cuadros();
    }
};
ORV_DB_TEST_SUITE(PapelFacturaTest);

// Text without its blanks: a description the page wraps reads the same.
QString sin_blancos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

TEST_P(PapelFacturaTest, TwoSampleCrtsPrintEveryLineWholeOnOnePagePerCopy)
{
    og->facturas->inicializar();
    Tfact f(objetos_entrada(*og));
    factura_de_dos_crts(f);
    if (HasFatalFailure())
        return;
    QStringList conceptos;
    for (int i = 0; i < f.documento().Count(); ++i)
        conceptos << f.documento().get_item(i)->concepto;
    // The lines a narrow description cut: a long goods text, the truck.
    ASSERT_TRUE(conceptos.filter(QStringLiteral("CORTES SIN HUESO")).size() == 1);
    ASSERT_GT(conceptos.filter(QStringLiteral("camion")).size(), 0);

    const QString pdf = tempDir() + QStringLiteral("/factura.pdf");
    dialogos.defaultConfirm = true; // "Desea imprimir la factura?"
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{QString(), 1, pdf});
    f.ok->click();
    ASSERT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).contains(QStringLiteral("Desea imprimir la factura?")));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();

    // The sample counters: two copies, each named.
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 2) << paginas.join(QStringLiteral("\n=====\n")).toStdString();
    const char *const nombres[] = {"ORIGINAL CLIENTE", "COPIA"};
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const QString &pagina = paginas.at(k - 1);
        const QStringList vias = pagina.split(u'\n').filter(QStringLiteral("Via "));
        ASSERT_EQ(vias.size(), 1) << pagina.toStdString();
        EXPECT_EQ(vias.first().trimmed(), QStringLiteral("Via %1 - %2").arg(k).arg(QLatin1String(nombres[k - 1])));
        const QString texto = sin_blancos(pagina);
        for (const QString &c : conceptos)
            EXPECT_TRUE(texto.contains(sin_blancos(c))) << c.toStdString() << "\n" << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("3601.80")));
    }
    // Courier New's widths, by name.
    const QString fuentes = QString::fromUtf8(ejecuto(QStringLiteral("pdffonts"), {pdf}));
    EXPECT_TRUE(fuentes.contains(QStringLiteral("LiberationMono"))) << fuentes.toStdString();
    EXPECT_FALSE(fuentes.contains(QStringLiteral("Nimbus")) || fuentes.contains(QStringLiteral("Noto")))
        << fuentes.toStdString();
}

// An invoice with more lines than the template has rows: after saving, the
// clerk is told before the printer is chosen; answering No prints nothing
// and keeps the invoice saved.
TEST_P(PapelFacturaTest, AnInvoiceLongerThanItsTemplateAsksBeforePrinting)
{
    QFile plantilla(QDir(trabajo).filePath(QLatin1String(kPlantillaFactura)));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plantilla.write(
        "{\\rtf1\\ansi\r\n[linea                 ][importe ]\\par\r\n[linea                 ][importe ]\\par\r\n"
        "[total   ]\\par\r\n}\r\n");
    plantilla.close();

    og->facturas->inicializar();
    Tfact f(objetos_entrada(*og));
    factura_de_dos_crts(f);
    if (HasFatalFailure())
        return;

    // Print it; not with lines left out.
    dialogos.confirmAnswers.enqueue(true);
    dialogos.confirmAnswers.enqueue(false);
    f.ok->click();
    ASSERT_EQ(f.result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{QStringLiteral("Desea imprimir la factura?")});
    EXPECT_EQ(
        dialogos.texts(orv::MsgKind::Warning),
        QStringList{QStringLiteral("La plantilla tiene lugar para 2 lineas y el documento tiene 8: las lineas que "
                                   "no caben no se imprimen.\n¿Imprime de todos modos?")});
    EXPECT_TRUE(dialogos.copiesOffered.isEmpty());
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_GT(og->facturas->numero, 0);
}

// The printer is asked for each time; a cancelled chooser gives none.
TEST(ImpresoraFactura, AskedEachTime)
{
    ScriptedDialogs dialogos;
    dialogos.printerAnswers.enqueue(std::nullopt);
    EXPECT_EQ(impresora_factura(), "");
    dialogos.printerAnswers.enqueue(orv::DialogService::PrinterChoice{"Facturas", 1});
    EXPECT_EQ(impresora_factura(), "Facturas");
    EXPECT_TRUE(dialogos.printerAnswers.isEmpty());
}

} // namespace
