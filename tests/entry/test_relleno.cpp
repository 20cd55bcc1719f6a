// SPDX-License-Identifier: LicenseRef-Orvelina
// Rows into widgets: codes, check boxes and data kept, the selection rules of
// a combo, and completion.
#include "entry/combos.h"
#include "entry/relleno.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

orv::ListaCombo dos()
{
    orv::ListaCombo l;
    l.agrego(QStringLiteral("Montevideo"), 12);
    l.agrego(QStringLiteral("Salto"), 7);
    return l;
}

TEST(Relleno, ACombosItemsCarryTheirCodesAndTheSelectionFollowsTheList)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    lleno_combo(&combo, dos());
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Montevideo"));
    EXPECT_EQ(combo.itemData(1).toInt(), 7);
    EXPECT_EQ(combo.currentIndex(), -1);

    orv::ListaCombo una;
    una.seleccionUnica = true;
    una.agrego(QStringLiteral("Rivera"), 3);
    lleno_combo(&combo, una);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Rivera"));

    // Without emptying, the items go after the others and the selection stays.
    orv::ListaCombo mas = dos();
    mas.limpiar = false;
    lleno_combo(&combo, mas);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Rivera"));
    EXPECT_EQ(dos().codigo_de(QStringLiteral("Salto")).toInt(), 7);
    EXPECT_FALSE(dos().codigo_de(QStringLiteral("Paysandu")).isValid());
}

TEST(Relleno, AListsRowsKeepTheirTextsCheckBoxesAndData)
{
    QTreeWidget lista;
    lista.setColumnCount(2);
    lleno_lista(&lista, {{{QStringLiteral("1"), QStringLiteral("uno")}, orv::Marca::Ninguna, {}},
                         {{QStringLiteral("2"), QStringLiteral("dos")}, orv::Marca::Tildada, 22},
                         {{QStringLiteral("3")}, orv::Marca::SinTildar, {}}});
    agrego_filas(&lista, {{{QStringLiteral("4")}, orv::Marca::Ninguna, {}, {{Qt::UserRole + 1, 3}}}});
    ASSERT_EQ(lista.topLevelItemCount(), 4);
    EXPECT_EQ(lista.topLevelItem(1)->text(1), QStringLiteral("dos"));
    EXPECT_EQ(lista.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(lista.topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(lista.topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(lista.topLevelItem(1)->data(0, Qt::UserRole).toInt(), 22);
    EXPECT_EQ(lista.topLevelItem(3)->data(0, Qt::UserRole + 1).toInt(), 3);
    EXPECT_FALSE(lista.topLevelItem(3)->data(0, Qt::UserRole).isValid());

    lleno_lista(&lista, {});
    EXPECT_EQ(lista.topLevelItemCount(), 0);
}

TEST(Relleno, ACompletionSelectsThePartNotTyped)
{
    QLineEdit edit(QStringLiteral("mon"));
    completo_edicion(&edit, std::nullopt);
    EXPECT_EQ(edit.text(), QStringLiteral("mon"));
    completo_edicion(&edit, QStringLiteral("Montevideo"));
    EXPECT_EQ(edit.text(), QStringLiteral("Montevideo"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("tevideo"));
}

} // namespace

namespace {

class Pinturas : public QObject {
public:
    int cuantas = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++cuantas;
        return false;
    }
};

TEST(Relleno, AProgressBarOverThousandsOfRowsIsRepaintedOnlyWhenItMoves)
{
    QProgressBar barra;
    barra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&barra));
    Pinturas pinturas;
    barra.installEventFilter(&pinturas);
    for (int i = 1; i <= 20000; ++i)
        avanzo_progreso(i, 20000, &barra);
    EXPECT_EQ(barra.value(), 100);
    EXPECT_GE(pinturas.cuantas, 50);
    EXPECT_LE(pinturas.cuantas, 2 * 101); // each move may paint twice; never once per row
}

// A pass's bar moves to the percent done when enough time has passed since
// it last moved, and always to 100 at the end: with no interval it follows
// every percent; with one longer than the pass it moves at the first percent
// and at the end only.
TEST(Relleno, APassesBarMovesAtMostOncePerIntervalAndAlwaysAtTheEnd)
{
    const struct {
        const char *nombre;
        int intervaloMs;
        int total;
        int minimo, maximo; // paints
        QList<int> valores;  // the bar's value after each move
    } casos[] = {
        {"no interval: every percent", 0, 20000, 100, 2 * 101, {}},
        {"an hour: the first percent and the end", 3600 * 1000, 20000, 2, 4, {1, 100}},
        {"fewer rows than percents", 3600 * 1000, 3, 2, 4, {33, 100}},
        {"one row", 3600 * 1000, 1, 1, 2, {100}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QProgressBar barra;
        barra.setValue(0); // as a screen leaves it before its pass
        barra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&barra));
        Pinturas pinturas;
        barra.installEventFilter(&pinturas);
        QList<int> valores;
        QObject::connect(&barra, &QProgressBar::valueChanged, [&](int v) { valores << v; });
        AvanceDeBarra avance(&barra, std::chrono::milliseconds(c.intervaloMs));
        for (int i = 1; i <= c.total; ++i)
            avance(i, c.total);
        EXPECT_EQ(barra.value(), 100);
        EXPECT_GE(pinturas.cuantas, c.minimo);
        EXPECT_LE(pinturas.cuantas, c.maximo);
        if (!c.valores.isEmpty()) {
            EXPECT_EQ(valores, c.valores);
        } else {
            EXPECT_EQ(valores.size(), 100);
        }
    }
    // No bar, nothing to move.
    AvanceDeBarra(nullptr)(1, 2);
}

} // namespace

TEST(Combos, ItemsCarryTheirCodes)
{
    QComboBox c;
    agrego_item_combo(&c, "12 - Montevideo", 12);
    agrego_item_combo(&c, "", 5);
    agrego_item_combo(&c, "3-Salto", 3);
    agrego_item_combo(&c, "Rivera", 7);
    ASSERT_EQ(c.count(), 3);
    c.setCurrentIndex(-1);
    EXPECT_EQ(doy_objeto_combo(&c), 0);
    selecciono_objeto_combo(3, &c);
    EXPECT_EQ(doy_objeto_combo(&c), 3);
    selecciono_objeto_combo(99, &c);
    EXPECT_EQ(c.currentIndex(), 1); // unchanged
    selecciono_texto_combo("RIVERA", &c);
    EXPECT_EQ(doy_objeto_combo(&c), 7);
    selecciono_texto_combo("Paysandu", &c);
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_EQ(indice_combo_codigo(&c, 12), 0);
    EXPECT_EQ(indice_combo_codigo(&c, 3), 1);
    EXPECT_EQ(indice_combo_codigo(&c, 7), -1);

    QProgressBar barra;
    avanzo_progreso(1, 4, &barra);
    EXPECT_EQ(barra.value(), 25);
    avanzo_progreso(5, 4, &barra);
    EXPECT_EQ(barra.value(), barra.maximum());
    avanzo_progreso(0, 0, &barra);
    EXPECT_EQ(barra.value(), 0);
    avanzo_progreso(1, 3, nullptr);
}

// Sorted combos list names as the clerk reads them: in Spanish alphabetical
// order, an accented capital beside its letter, Ñ after N, case aside, a
// leading blank ("all" entries) first, whatever the workstation's locale.
// Codes go with their names and the item shown stays shown.
TEST(Combos, SortedInSpanishAlphabeticalOrder)
{
    QComboBox c;
    const std::pair<const char *, int> filas[] = {
        {"ZAPATA HNOS", 1}, {"ÁLVAREZ Y CIA", 2}, {"banco del sur", 3}, {"ÑANDÚ SA", 4},  {"NUÑEZ & HIJOS", 5},
        {"OLIVERA SRL", 6}, {" - TODOS - ", 0},   {"ABAD", 7},          {"ÉTER LTDA", 8},
    };
    for (const auto &[texto, codigo] : filas)
        c.addItem(QString::fromUtf8(texto), codigo);
    c.setCurrentIndex(1);
    ordeno_combo(&c);
    QStringList textos;
    QList<int> codigos;
    for (int i = 0; i < c.count(); ++i) {
        textos << c.itemText(i);
        codigos << c.itemData(i).toInt();
    }
    EXPECT_EQ(textos, QStringList({" - TODOS - ", "ABAD", "ÁLVAREZ Y CIA", "banco del sur", "ÉTER LTDA",
                                   "NUÑEZ & HIJOS", "ÑANDÚ SA", "OLIVERA SRL", "ZAPATA HNOS"}));
    EXPECT_EQ(codigos, QList<int>({0, 7, 2, 3, 8, 5, 4, 6, 1}));
    EXPECT_EQ(c.currentText(), "ÁLVAREZ Y CIA");

    QComboBox vacio;
    ordeno_combo(&vacio);
    EXPECT_EQ(vacio.count(), 0);
}
