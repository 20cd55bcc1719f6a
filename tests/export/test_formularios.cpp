// SPDX-License-Identifier: LicenseRef-Orvelina
// The forms of the reports: the column chooser and the totals report, their
// pictures, their commands, and the report each one leads to; and the list
// view read as a list.
#include "comun.h"

#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/reportehtml.h"
#include "export/telijocolumnas.h"
#include "export/tfrmgenrep.h"
#include "formularios.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class FormReporteTest : public SalidaTest {
protected:
    ScriptedDialogs dialogos;
    QTemporaryDir temp;
    VariableEntorno tempEnv{"TEMP", temp.path().toLocal8Bit()};
    ~FormReporteTest() override { borro_reportes_temporales(); }
};

QStringList titulos(const orv::Listado &l)
{
    QStringList t;
    for (const auto &c : l.columnas)
        t << c.titulo;
    return t;
}

TEST_F(FormReporteTest, ElijoColumnas)
{
    const orv::Listado l = listado_de_prueba();
    TElijoColumnas f(l);
    EXPECT_EQ(f.windowTitle(), "Seleccionar columnas");
    EXPECT_EQ(orden_tab(&f), (QStringList{"lstColumnas", "btnGenerar"}));
    EXPECT_EQ(filas(f.lstColumnas), (QStringList{"Fecha", "Cliente", "Importe", "Código", "Cantidad"}));
    miro(&f, "ElijoColumnas");

    // Unchecking Cliente and Código: the other columns, in order, with their
    // rows (the total row still marked).
    dialogos.answerForm<TElijoColumnas>([](TElijoColumnas &d) {
        d.lstColumnas->item(1)->setCheckState(Qt::Unchecked);
        d.lstColumnas->item(3)->setCheckState(Qt::Unchecked);
        d.btnGenerar->click();
    });
    const orv::Listado elegida = ElijoColumnasReporte(l);
    EXPECT_EQ(titulos(elegida), (QStringList{"Fecha", "Importe", "Cantidad"}));
    EXPECT_EQ(elegida.columnas[1].alineacion, orv::Alineacion::Derecha);
    ASSERT_EQ(elegida.filas.size(), 5);
    EXPECT_EQ(elegida.filas[0].textos, (QStringList{"05/11/2024", "   1,234.50", "3"}));
    EXPECT_TRUE(elegida.filas[4].total);

    // Every column unchecked: no columns, the rows without texts.
    dialogos.answerForm<TElijoColumnas>([](TElijoColumnas &d) {
        for (int i = 0; i < d.lstColumnas->count(); ++i)
            d.lstColumnas->item(i)->setCheckState(Qt::Unchecked);
        d.btnGenerar->click();
    });
    const orv::Listado ninguna = ElijoColumnasReporte(l);
    EXPECT_TRUE(ninguna.columnas.isEmpty());
    EXPECT_EQ(ninguna.filas.size(), 5);
    EXPECT_TRUE(ninguna.filas[0].textos.isEmpty());

    // Closed without "Generar reporte": the list itself.
    EXPECT_EQ(titulos(ElijoColumnasReporte(l)), titulos(l));
    EXPECT_EQ(dialogos.forms, (QStringList{"ElijoColumnas", "ElijoColumnas", "ElijoColumnas"}));
}

TEST_F(FormReporteTest, FormularioDeTotales)
{
    const orv::Listado l = listado_de_prueba();
    TfrmGenRep f(l, "Operaciones & <cía>", "Del 01/01/2024 al 31/12/2024", {"importe", "Cantidad"});
    EXPECT_EQ(f.windowTitle(), "Reporte");
    EXPECT_EQ(f.pnlTitulo->text(), "Operaciones & <cía>");
    EXPECT_EQ(cabeceras(f.LstCampos), (QStringList{"Campo", "Total", "Promedio"}));
    EXPECT_EQ(filas(f.LstCampos), (QStringList{"Fecha|-|-", "Cliente|-|-", "Importe|1,225.00|408.33", "Código|-|-",
                                               "Cantidad|-996.50|-332.17"}));
    EXPECT_EQ(orden_tab(&f), (QStringList{"LstCampos", "chkNumReg", "btnOK", "btnCancel"}));
    miro(&f, "frmGenRep");

    auto elijo = [&](int fila) { f.LstCampos->setCurrentItem(f.LstCampos->topLevelItem(fila)); };
    // Nothing selected: the commands do nothing.
    f.LstCampos->setCurrentItem(nullptr);
    f.ListarClick();
    EXPECT_TRUE(f.campos()[0].listado);

    // A field that is no number: its menu offers only "Listar".
    elijo(1);
    f.mnuVerPopup();
    EXPECT_TRUE(f.Listar->isVisible() && f.Listar->isChecked());
    EXPECT_FALSE(f.MostrarSuma->isVisible());
    EXPECT_FALSE(f.MostrarPromedio->isVisible());
    f.MostrarSumaClick();
    EXPECT_FALSE(f.campos()[1].mostrarSuma);
    f.ListarClick();
    EXPECT_FALSE(f.campos()[1].listado);
    f.ListarClick();
    EXPECT_TRUE(f.campos()[1].listado);

    // A numeric one: its sum shown, then a double click unlists it and
    // switches its sum and average off.
    elijo(2);
    f.MostrarSumaClick();
    f.mnuVerPopup();
    EXPECT_TRUE(f.MostrarSuma->isVisible() && f.MostrarSuma->isChecked());
    EXPECT_FALSE(f.MostrarPromedio->isChecked());
    f.LstCamposDblClick();
    EXPECT_FALSE(f.campos()[2].listado);
    EXPECT_FALSE(f.campos()[2].mostrarSuma);
    EXPECT_FALSE(f.campos()[2].mostrarPromedio);
}

// From the form to the report: fields Fecha and Importe listed, numbered,
// the sum and average of Importe shown.
TEST_F(FormReporteTest, ReporteDeTotalesDesdeElFormulario)
{
    dialogos.answerForm<TfrmGenRep>([](TfrmGenRep &d) {
        for (int fila : {1, 3, 4}) {
            d.LstCampos->setCurrentItem(d.LstCampos->topLevelItem(fila));
            d.LstCamposDblClick();
        }
        d.LstCampos->setCurrentItem(d.LstCampos->topLevelItem(2));
        d.MostrarSumaClick();
        d.MostrarPromedioClick();
        d.chkNumReg->setChecked(true);
        d.btnOK->click();
    });
    const QString ruta = GeneroReporteTotales(listado_de_prueba(), "Operaciones", "2024", {"Importe", "Cantidad"});
    ASSERT_FALSE(ruta.isEmpty());
    ASSERT_EQ(abiertos.size(), 1);
    const QJsonArray tablas = leo_html(ruta).value("tablas").toArray();
    ASSERT_EQ(tablas.size(), 3);
    QStringList principal;
    for (const QJsonValue &fila : tablas[0].toArray()) {
        QStringList c;
        for (const QJsonValue &v : fila.toArray())
            c << v.toString();
        principal << c.join(u'|');
    }
    EXPECT_EQ(principal, (QStringList{"", "#|Fecha|Importe", "1|05/11/2024|1,234.50", "2|31/12/2023|-20.00", "||",
                                      "3|01/02/2024|10.50", "||1,225.00"}));
    EXPECT_EQ(tablas[1].toArray()[1].toArray(), (QJsonArray{"Importe", "1,225.00"}));
    EXPECT_EQ(tablas[2].toArray()[1].toArray(), (QJsonArray{"Importe", "408.33"}));

    // Cancelled: no report.
    const int antes = int(reportes_temporales().size());
    EXPECT_EQ(GeneroReporteTotales(listado_de_prueba(), "Operaciones", "2024", {"Importe"}), "");
    EXPECT_EQ(reportes_temporales().size(), antes);
}

// The rows a typed list view shows, with its column kinds, alignments and
// the rows marked as totals.
TEST(ListadoDeVista, TomaLoQueMuestra)
{
    TListViewEx v;
    v.setHeaderLabels({"Fecha", "Cliente", "Importe"});
    v.setDataType(0, ctDate);
    v.setDataType(2, ctNumber);
    v.headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    v.headerItem()->setTextAlignment(1, Qt::AlignHCenter);
    new QTreeWidgetItem(&v, {"05/11/2024", "A & B", "1,234.50"});
    new QTreeWidgetItem(&v, {"", "Sin importe"});
    auto *total = new QTreeWidgetItem(&v, {"", "TOTAL", "1,234.50"});
    total->setData(0, kRolFilaTotal, true);

    const orv::Listado l = listado_de_vista(&v);
    ASSERT_EQ(l.columnas.size(), 3);
    EXPECT_EQ(titulos(l), (QStringList{"Fecha", "Cliente", "Importe"}));
    EXPECT_EQ(l.columnas[0].tipo, orv::TipoColumna::Fecha);
    EXPECT_EQ(l.columnas[1].tipo, orv::TipoColumna::Texto);
    EXPECT_EQ(l.columnas[1].alineacion, orv::Alineacion::Centro);
    EXPECT_EQ(l.columnas[2].tipo, orv::TipoColumna::Importe);
    EXPECT_EQ(l.columnas[2].alineacion, orv::Alineacion::Derecha);
    EXPECT_GT(l.columnas[0].ancho, 0);
    ASSERT_EQ(l.filas.size(), 3);
    EXPECT_EQ(l.filas[1].textos, (QStringList{"", "Sin importe", ""}));
    EXPECT_FALSE(l.filas[1].total);
    EXPECT_TRUE(l.filas[2].total);

    // A plain tree: every column text.
    QTreeWidget plano;
    plano.setHeaderLabels({"A"});
    EXPECT_EQ(listado_de_vista(&plano).columnas[0].tipo, orv::TipoColumna::Texto);
}

// A header dragged by the clerk (as when a click to sort slips): the
// spreadsheet and the report take the columns in the order the screen
// shows them, each with its own texts.
TEST(ListadoDeVista, LasColumnasEnElOrdenDeLaPantalla)
{
    TListViewEx v;
    v.setHeaderLabels({"Numero", "Cliente", "Saldo"});
    new QTreeWidgetItem(&v, {"12", "ACME", "1,234.50"});
    v.resize(400, 200);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QHeaderView *h = v.header();
    const auto centro = [h](int logico) {
        return QPoint(h->sectionViewportPosition(logico) + h->sectionSize(logico) / 2, h->height() / 2);
    };
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, centro(2));
    for (int x = centro(2).x(); x >= centro(0).x() - 20; x -= 10)
        QTest::mouseMove(h->viewport(), QPoint(x, h->height() / 2));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(centro(0).x() - 20, h->height() / 2));

    QStringList pantalla, fila;
    for (int visual = 0; visual < h->count(); ++visual) {
        pantalla << v.headerItem()->text(h->logicalIndex(visual));
        fila << v.topLevelItem(0)->text(h->logicalIndex(visual));
    }
    const orv::Listado l = listado_de_vista(&v);
    EXPECT_EQ(titulos(l), pantalla);
    ASSERT_EQ(l.filas.size(), 1);
    EXPECT_EQ(l.filas[0].textos, fila);
}

} // namespace
