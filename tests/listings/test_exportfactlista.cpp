// SPDX-License-Identifier: LicenseRef-Orvelina
// The print-export picker: its caption by kind, its filters and their
// checks in order, "Todas", the ticks that move with their rows when the
// list is sorted, and the message of "Aceptar" without a tick; the import
// picker's file.
#include "documentoscontrol.h"

#include "billing/reportes.h"
#include "entry/kitformulario.h"
#include "entry/tlistviewex.h"
#include "export/tfrmexportfactlista.h"
#include "export/tfrmimportarimpfactura.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QDate kHoy(2024, 5, 5);

class ExportFactListaTest : public DocumentosControlTest {
protected:
    // Seeds six invoices and one receipt for the two demo clients. Only 31, 32 and 33 are live,
    // numbered invoices inside the default period: 34 is annulled, number 0 is a proforma, and 30
    // is dated 20 April, before 28 April. Receipt 8 pays 40 against invoice 1.
    void prepara()
    {
        acme = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[0]));
        perez = og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[1]));
        factura(1, 31, acme, kPesos, "100", "100", 0, "2024-05-02", QString::fromLatin1(kClientesDemo[0]));
        factura(2, 32, perez, kPesos, "300", "300", 0, "2024-05-03", QString::fromLatin1(kClientesDemo[1]));
        factura(3, 33, acme, kDolares, "200", "200", 0, "2024-05-04", QString::fromLatin1(kClientesDemo[0]));
        factura(4, 34, acme, kPesos, "50", "50", 1, "2024-05-04"); // annulled
        factura(5, 0, acme, kPesos, "70", "70", 0, "2024-05-04");  // proforma
        factura(6, 30, acme, kPesos, "90", "90", 0, "2024-04-20"); // before the period
        recibo(8, acme, kPesos, "40", {{1, "40"}});
    }

    // Reads column 0 of each top-level row in display order. With conTick, a ticked row gets a
    // trailing "*", so one list checks both the order and the ticks.
    static QStringList numeros(const TfrmExportFactLista &f, bool conTick = false)
    {
        QStringList n;
        for (int i = 0; i < f.Lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = f.Lista->topLevelItem(i);
            n << item->text(0) + (conTick && item->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
        }
        return n;
    }

    // Client codes looked up by prepara; they stay zero until it runs.
    int acme = 0, perez = 0;
};
ORV_DB_TEST_SUITE(ExportFactListaTest);

TEST_P(ExportFactListaTest, FiltersChecksAndTicks)
{
    prepara();
    TfrmExportFactLista f(*og->clientes1, *og->monedas, *og->reportes);
    // The kind picks the caption: 1 gives invoices, 2 receipts and 3 credit notes, as the tests
    // below show.
    f.tipo = 1;
    // Opening on kHoy puts Desde seven days earlier, at 28/04/2024, and Hasta on kHoy itself.
    f.FormActivate(kHoy);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccione Facturas a Exportar"));
    EXPECT_EQ(f.desde->text(), QStringLiteral("28/04/2024"));
    EXPECT_EQ(f.hasta->text(), QStringLiteral("05/05/2024"));
    EXPECT_EQ(orden_tab(&f),
              (QStringList{"cliente", "monedas", "desde", "hasta", "BitBtn1", "Lista", "chkTodas", "ok", "cancelar"}));

    // No client, no currency: every live, numbered invoice of the period.
    f.BitBtn1->click();
    EXPECT_EQ(numeros(f), (QStringList{"31", "32", "33"}));
    // fdesde keeps the start of the last accepted search, so a refused search further down leaves
    // it at kHoy minus seven days.
    EXPECT_EQ(f.fdesde, kHoy.addDays(-7));
    // Each filter narrows the list further. The client drops 32, which is Perez's, and then pesos
    // drops 33, which is in dollars.
    f.cliente->setCurrentIndex(f.cliente->findText(QString::fromLatin1(kClientesDemo[0])));
    f.BitBtn1->click();
    EXPECT_EQ(numeros(f), (QStringList{"31", "33"}));
    f.monedas->setCurrentIndex(f.monedas->findText(og->monedas->doy_nombre(kPesos)));
    f.BitBtn1->click();
    EXPECT_EQ(numeros(f), QStringList{"31"});

    // The dates are checked in order; the first failing one is focused.
    const struct {
        const char *desde;
        const char *hasta;
        const char *mensaje;
    } casos[] = {{"31/02/2024", "aa", "La fecha inicial es incorrecta"},
                 {"01/05/2024", "", "La fecha final es incorrecta"}};
    for (const auto &c : casos) {
        dialogos.clear();
        f.desde->setText(QLatin1String(c.desde));
        f.hasta->setText(QLatin1String(c.hasta));
        f.BitBtn1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(numeros(f), QStringList{"31"}) << "the list stays";
        EXPECT_EQ(f.fdesde, kHoy.addDays(-7));
    }

    // "Todas" ticks every row; a new search brings its rows unticked.
    dialogos.clear();
    f.desde->setFecha(kHoy.addDays(-7));
    f.hasta->setFecha(kHoy);
    // An index of -1 clears both the client and the currency filters before the fresh search.
    f.cliente->setCurrentIndex(-1);
    f.monedas->setCurrentIndex(-1);
    f.BitBtn1->click();
    f.chkTodas->click();
    EXPECT_EQ(numeros(f, true), (QStringList{"31*", "32*", "33*"}));
    f.BitBtn1->click();
    EXPECT_EQ(numeros(f, true), (QStringList{"31", "32", "33"}));
    f.chkTodas->click();
    f.chkTodas->click();
    EXPECT_EQ(numeros(f, true), (QStringList{"31*", "32*", "33*"}));

    // Sorted by total, descending: the ticks go with their rows.
    f.Lista->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.Lista->columna_pulsada(4);
    f.Lista->columna_pulsada(4);
    EXPECT_EQ(numeros(f, true), (QStringList{"32*", "33*", "31"}));
    miro(&f, QStringLiteral("frmExportFactLista_lista"));
    f.ok->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    QStringList elegidos;
    for (const TfrmExportFactLista::Elegido &e : f.elegidos())
        elegidos << e.numero + u':' + QString::number(e.id.codigo);
    // elegidos lists only the ticked rows in display order as number:code; invoice 32 was stored
    // with code 2 and 33 with code 3.
    EXPECT_EQ(elegidos, (QStringList{"32:2", "33:3"}));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
}

TEST_P(ExportFactListaTest, TheReceiptsPickerAsksForOneTickLikeTheInvoices)
{
    prepara();
    TfrmExportFactLista f(*og->clientes1, *og->monedas, *og->reportes);
    f.tipo = 2;
    f.FormActivate(kHoy);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccione Recibos a Exportar"));
    f.hasta->setFecha(QDate(2024, 5, 10));
    f.BitBtn1->click();
    EXPECT_EQ(numeros(f), QStringList{"8"});
    f.ok->click();
    // With no row ticked, "Aceptar" shows the invoices' message even for receipts and leaves the
    // dialog open.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Debe seleccionar al menos una factura."});
    EXPECT_NE(f.result(), int(QDialog::Accepted));
    // Activating again with a new kind is enough to change the caption on the same form.
    f.tipo = 3;
    f.FormActivate(kHoy);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccione Notas de Credito a Exportar"));
}

TEST_P(ExportFactListaTest, TheImportPickerGivesTheChosenFile)
{
    TfrmImportarImpFactura f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Importar Impresion de Factura"));
    EXPECT_TRUE(f.edtarchivo->isReadOnly());
    // A cancelled chooser leaves the path empty; OK then refuses.
    dialogos.fileAnswers.enqueue(QString());
    f.Button1->click();
    f.ok->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Debe seleccionar el archivo para imprimir."});
    // The chooser offers only the .fex filter.
    EXPECT_EQ(dialogos.fileFilters, QStringList{"Impresiones (*.fex)"});
    // The file is never created; archivo() returns the chosen path exactly as given.
    const QString archivo = tempDir() + QStringLiteral("/Fact31.fex");
    dialogos.fileAnswers.enqueue(archivo);
    f.Button1->click();
    EXPECT_EQ(f.archivo(), archivo);
    f.ok->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}

} // namespace
