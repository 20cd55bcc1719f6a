// SPDX-License-Identifier: LicenseRef-Orvelina
// The sortable list view: each column type's order both ways (a table of
// cases), the click state from column to column, the handler and view style
// that keep it from sorting, and rows that move whole; the light rows of
// long lists answer as plain rows do.
#include "qtprinters.h"

#include "common/dinero.h"
#include "common/fechas.h"
#include "common/tformatsettings.h"
#include "entry/tlistviewex.h"

#include <QHeaderView>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <memory>

namespace {

// One row per text in column 0, its position in column 1.
void lleno(TListViewEx &l, const QStringList &textos)
{
    l.clear();
    l.setColumnCount(2);
    for (int i = 0; i < textos.size(); ++i)
        new QTreeWidgetItem(&l, {textos.at(i), QString::number(i)});
}

QStringList columna(const TListViewEx &l, int c)
{
    QStringList t;
    for (int i = 0; i < l.topLevelItemCount(); ++i)
        t << l.topLevelItem(i)->text(c);
    return t;
}

// A click on the header section, as the clerk makes it.
void pulso(TListViewEx &l, int c)
{
    QHeaderView *h = l.header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
}

class ListaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        formatoAntes = FormatSettings().ShortDateFormat;
        FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        FormatSettings().DateSeparator = u'/';
        lista.setHeaderLabels({QStringLiteral("Valor"), QStringLiteral("Posicion")});
        lista.show();
    }
    void TearDown() override { FormatSettings().ShortDateFormat = formatoAntes; }

    QString formatoAntes;
    TListViewEx lista;
};

TEST_F(ListaTest, EachColumnTypeSortsBothWays)
{
    const struct {
        TColumnType tipo;
        QStringList textos, ascendente, descendente;
    } casos[] = {
        {ctString, {"b", "B", "a"}, {"B", "a", "b"}, {"b", "a", "B"}},
        {ctString, {"Ñandú", "Zeta", "alfa"}, {"Zeta", "alfa", "Ñandú"}, {"Ñandú", "alfa", "Zeta"}},
        {ctNumber,
         {"1,200.00", "950.00", "10,000.00"},
         {"950.00", "1,200.00", "10,000.00"},
         {"10,000.00", "1,200.00", "950.00"}},
        // Blanks and texts that are no number come first; negatives too.
        {ctNumber,
         {"12", "", "-3.5", "n/d", "1,000,000"},
         {"", "n/d", "-3.5", "12", "1,000,000"},
         {"1,000,000", "12", "-3.5", "n/d", ""}},
        {ctDate, {"05/03/2024", "20/01/2024", ""}, {"", "20/01/2024", "05/03/2024"}, {"05/03/2024", "20/01/2024", ""}},
        // An impossible date is no date.
        {ctDate,
         {"01/01/2025", "31/02/2024", "31/12/2024"},
         {"31/02/2024", "31/12/2024", "01/01/2025"},
         {"01/01/2025", "31/12/2024", "31/02/2024"}},
    };
    lista.setColumnSorted(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.textos.join(u';').toStdString());
        lleno(lista, c.textos);
        lista.setDataType(0, c.tipo);
        lista.LastSortIndex = -1;
        pulso(lista, 0);
        EXPECT_EQ(columna(lista, 0), c.ascendente);
        EXPECT_TRUE(lista.LastSortAsc);
        pulso(lista, 0);
        EXPECT_EQ(columna(lista, 0), c.descendente);
        EXPECT_FALSE(lista.LastSortAsc);
    }
}

// The lists show their dates day first; on a desktop whose dates go month
// first they still sort by the day shown.
TEST_F(ListaTest, DatesShownDayFirstSortByThatDayOnAMonthFirstDesktop)
{
    FormatSettings().ShortDateFormat = QStringLiteral("M/d/yy");
    lista.setColumnSorted(true);
    lleno(lista, {"25/11/2026", "02/11/2026", "15/03/2026"});
    lista.setDataType(0, ctDate);
    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 0), (QStringList{"15/03/2026", "02/11/2026", "25/11/2026"}));
}

TEST_F(ListaTest, EqualKeysTakeTheLastOneMet)
{
    // Selection sort: the first pass picks the last "a" (row 2), and the
    // row it displaces goes to where that one was.
    lista.setColumnSorted(true);
    lleno(lista, {"b", "a", "a", "c"});
    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 1), (QStringList{"2", "1", "0", "3"}));
}

// The selection sort the list's order is defined by, written out: from each
// position, the scan takes a row that comes strictly before the one it holds
// or is equal to it, and the row it ends on swaps with the one there.
QStringList por_seleccion(QStringList t, TColumnType tipo, bool asc)
{
    const auto numero = [](const QString &x) {
        bool ok = false;
        const Dinero d = Dinero::de_texto(QString(x).remove(u','), &ok);
        return ok ? std::optional<Dinero>(d) : std::nullopt;
    };
    const auto antes = [&](const QString &a, const QString &b) {
        if (tipo == ctNumber) {
            const auto x = numero(a), y = numero(b);
            if (x.has_value() != y.has_value())
                return asc ? !x.has_value() : !y.has_value();
            if (x)
                return asc ? *x < *y : *x > *y;
        } else if (tipo == ctDate) {
            const QDate x = fecha_de_texto(a), y = fecha_de_texto(b);
            const qint64 dx = x.isValid() ? x.toJulianDay() : LLONG_MIN, dy = y.isValid() ? y.toJulianDay() : LLONG_MIN;
            return asc ? dx < dy : dx > dy;
        }
        return asc ? a.compare(b) < 0 : a.compare(b) > 0;
    };
    const auto igual = [&](const QString &a, const QString &b) {
        return tipo == ctNumber ? QString(a).remove(u',') == QString(b).remove(u',') : a == b;
    };
    QStringList posiciones;
    for (int i = 0; i < t.size(); ++i)
        posiciones << QString::number(i);
    for (int i = 0; i < t.size(); ++i) {
        int j = i;
        for (int q = i; q < t.size(); ++q)
            if (antes(t.at(q), t.at(j)) || igual(t.at(q), t.at(j)))
                j = q;
        t.swapItemsAt(i, j);
        posiciones.swapItemsAt(i, j);
    }
    return posiciones;
}

// Long lists of repeated keys, texts that are no number or no date, numbers
// written in several ways and texts that differ only in commas: every click
// leaves the rows where the selection sort leaves them, in both directions
// and from the order the previous click left.
TEST_F(ListaTest, LongListsEndWhereTheSelectionSortLeavesThem)
{
    const struct {
        TColumnType tipo;
        QStringList textos;
    } casos[] = {
        {ctString, {"b", "B", "a", "Ñandú", "", "a ", "b"}},
        {ctNumber,
         {"1,200.00", "1200.00", "1200", "1200.0", "", "n/d", "-3.5", "-3.50", "0", "0.00", "950", "10,000"}},
        // "a,b" and "ab" are equal, yet "a,c" comes between them.
        {ctNumber, {"12", "1,2", "a,b", "ab", "a,c", "", "b", "3"}},
        {ctDate, {"05/03/2024", "20/01/2024", "", "31/02/2024", "x", "01/01/2025", "5/3/2024", "05/03/2024"}},
    };
    QRandomGenerator azar(20240502);
    lista.setColumnSorted(true);
    for (const auto &c : casos) {
        lista.setDataType(0, c.tipo);
        for (int vuelta = 0; vuelta < 40; ++vuelta) {
            QStringList textos;
            const int n = int(azar.bounded(60));
            for (int i = 0; i < n; ++i)
                textos << c.textos.at(int(azar.bounded(c.textos.size())));
            SCOPED_TRACE(textos.join(u'|').toStdString());
            lleno(lista, textos);
            lista.LastSortIndex = -1;
            for (const bool asc : {true, false, true}) {
                const QStringList antes = columna(lista, 0), posiciones = columna(lista, 1);
                QStringList esperadas;
                for (const QString &p : por_seleccion(antes, c.tipo, asc))
                    esperadas << posiciones.at(p.toInt());
                lista.columna_pulsada(0);
                ASSERT_EQ(lista.LastSortAsc, asc);
                ASSERT_EQ(columna(lista, 1), esperadas);
            }
        }
    }
}

// A listing's total rows (a "TOTALES" line under the invoices with balance)
// stay where they are whatever column is clicked and in both directions;
// only the listed rows between them are sorted.
TEST_F(ListaTest, TotalRowsKeepTheirPlaces)
{
    const struct {
        int columna;
        TColumnType tipo;
        QStringList ascendente, descendente; // column 0 afterwards
    } casos[] = {
        {0, ctString, {"ACME", "BETA", "TOTALES", "ZETA", "SUBTOTAL"}, {"ZETA", "BETA", "TOTALES", "ACME", "SUBTOTAL"}},
        {1, ctNumber, {"ACME", "BETA", "TOTALES", "ZETA", "SUBTOTAL"}, {"ZETA", "BETA", "TOTALES", "ACME", "SUBTOTAL"}},
        {2, ctDate, {"BETA", "ZETA", "TOTALES", "ACME", "SUBTOTAL"}, {"ACME", "ZETA", "TOTALES", "BETA", "SUBTOTAL"}},
    };
    lista.setColumnCount(3);
    lista.setColumnSorted(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.columna);
        lista.clear();
        // Rows 2 and 4 are totals; the empty cells of a total row must not
        // send it to the top either.
        const QList<QStringList> filas{{"ZETA", "10,000.00", "05/03/2024"},
                                       {"ACME", "950.00", "20/01/2025"},
                                       {"TOTALES", "12,150.00", ""},
                                       {"BETA", "1,200.00", "31/12/2023"},
                                       {"SUBTOTAL", "", ""}};
        for (const QStringList &f : filas)
            new QTreeWidgetItem(&lista, f);
        lista.topLevelItem(2)->setData(0, kRolFilaTotal, true);
        lista.topLevelItem(4)->setData(0, kRolFilaTotal, true);
        lista.setDataType(c.columna, c.tipo);
        lista.LastSortIndex = -1;
        lista.columna_pulsada(c.columna);
        EXPECT_EQ(columna(lista, 0), c.ascendente);
        lista.columna_pulsada(c.columna);
        EXPECT_EQ(columna(lista, 0), c.descendente);
        EXPECT_TRUE(lista.topLevelItem(2)->data(0, kRolFilaTotal).toBool());
        EXPECT_TRUE(lista.topLevelItem(4)->data(0, kRolFilaTotal).toBool());
    }
}

TEST_F(ListaTest, ClicksToggleOnOneColumnAndStartAscendingOnAnother)
{
    QPixmap p(8, 8);
    p.fill(Qt::red);
    lista.SmallImages = {QIcon(p), QIcon(p)};
    lista.IndexUp = 0;
    lista.IndexDown = 1;
    lista.setDataType(1, ctNumber);
    lista.setColumnSorted(true);
    lleno(lista, {"c", "a", "b"});
    EXPECT_EQ(lista.LastSortIndex, -1);

    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 0), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(lista.imagen_cabecera(0), 0);
    EXPECT_FALSE(lista.headerItem()->icon(0).isNull());
    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(lista.imagen_cabecera(0), 1);
    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 0), (QStringList{"a", "b", "c"}));

    // Another column: ascending, and the first column's image is cleared.
    pulso(lista, 1);
    EXPECT_EQ(lista.LastSortIndex, 1);
    EXPECT_TRUE(lista.LastSortAsc);
    EXPECT_EQ(columna(lista, 1), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(lista.imagen_cabecera(0), -1);
    EXPECT_TRUE(lista.headerItem()->icon(0).isNull());
    EXPECT_EQ(lista.imagen_cabecera(1), 0);

    // Refilling keeps the state; setting ColumnSorted again makes the next
    // sort of that column ascending again... after the toggle.
    lleno(lista, {"z", "y"});
    pulso(lista, 1);
    EXPECT_FALSE(lista.LastSortAsc);
    lista.setColumnSorted(true);
    EXPECT_TRUE(lista.LastSortAsc);
}

TEST_F(ListaTest, AHandlerOffOrAnotherViewStyleKeepTheOrder)
{
    lleno(lista, {"c", "a", "b"});
    const QStringList antes = columna(lista, 0);

    // ColumnSorted off: nothing.
    pulso(lista, 0);
    EXPECT_EQ(columna(lista, 0), antes);
    EXPECT_EQ(lista.LastSortIndex, -1);

    // A handler of the form runs instead of the sort.
    lista.setColumnSorted(true);
    QList<int> pulsadas;
    lista.OnColumnClick = [&](int c) { pulsadas << c; };
    pulso(lista, 1);
    EXPECT_EQ(pulsadas, QList<int>{1});
    EXPECT_EQ(columna(lista, 0), antes);

    // Outside the report view there is no header, and a click does nothing.
    lista.OnColumnClick = nullptr;
    lista.setViewStyle(TListViewEx::vsIcon);
    EXPECT_TRUE(lista.isHeaderHidden());
    lista.columna_pulsada(0);
    EXPECT_EQ(columna(lista, 0), antes);
    lista.setViewStyle(TListViewEx::vsReport);
    lista.columna_pulsada(0);
    EXPECT_EQ(columna(lista, 0), (QStringList{"a", "b", "c"}));
}

// The current row goes with its row too: the space bar ticks, and the
// arrows go on from, the row the clerk chose, chosen or not any more.
TEST_F(ListaTest, RowsMoveWholeAndTheCurrentRowGoesWithItsRow)
{
    lista.setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista.setColumnSorted(true);
    lleno(lista, {"c", "a", "b"});
    QPixmap p(8, 8);
    p.fill(Qt::blue);
    QTreeWidgetItem *c = lista.topLevelItem(0);
    c->setCheckState(0, Qt::Checked);
    c->setData(0, Qt::UserRole, 33);
    c->setIcon(0, QIcon(p));
    c->setSelected(true);
    lista.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    lista.selectionModel()->setCurrentIndex(lista.model()->index(0, 0), QItemSelectionModel::NoUpdate);

    pulso(lista, 0);
    ASSERT_EQ(columna(lista, 0), (QStringList{"a", "b", "c"}));
    QTreeWidgetItem *ultimo = lista.topLevelItem(2);
    EXPECT_EQ(ultimo->checkState(0), Qt::Checked);
    EXPECT_EQ(ultimo->data(0, Qt::UserRole).toInt(), 33);
    EXPECT_FALSE(ultimo->icon(0).isNull());
    EXPECT_TRUE(ultimo->isSelected());
    EXPECT_FALSE(lista.topLevelItem(0)->isSelected());
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(lista.selectedItems().size(), 1);
    EXPECT_EQ(lista.currentItem(), ultimo);
    QTest::keyClick(&lista, Qt::Key_Space);
    EXPECT_EQ(ultimo->checkState(0), Qt::Unchecked);
    EXPECT_EQ(lista.topLevelItem(0)->checkState(0), Qt::Unchecked);

    // Taken out of the choice with Ctrl and a click, the row stays the
    // current one through a sort the other way.
    const QPoint enC = lista.visualItemRect(ultimo).center();
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, Qt::ControlModifier, enC);
    ASSERT_FALSE(ultimo->isSelected());
    pulso(lista, 0);
    ASSERT_EQ(columna(lista, 0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(lista.currentItem(), c);
    EXPECT_TRUE(lista.selectedItems().isEmpty());
}

// A light row shows, aligns, paints, changes and sorts as a plain row with
// the same texts, alignments and backgrounds set cell by cell.
TEST_F(ListaTest, LightRowsAnswerAsPlainRows)
{
    lista.setColumnCount(3);
    lista.headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lista.headerItem()->setTextAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
    lista.setDataType(1, ctNumber);
    lista.setColumnSorted(true);
    const QBrush gris(Qt::lightGray), rojo(Qt::red);
    QList<QTreeWidgetItem *> filas{new FilaVista({"b", "1,200.00", "$"}), new FilaVista({"a", "950.00"}),
                                   new FilaVista({"c", "10.00", "U$S"})};
    static_cast<FilaVista *>(filas[1])->setFondo(gris);
    filas[2]->setBackground(2, rojo);
    filas[2]->setTextAlignment(0, Qt::AlignRight);
    filas[0]->setData(0, Qt::UserRole, 7);
    EXPECT_EQ(filas[0]->text(1), QStringLiteral("1,200.00")); // outside a list too
    lista.addTopLevelItems(filas);

    struct Celda {
        int fila, columna;
        QString texto;
        int alineacion;
        Qt::BrushStyle fondo;
    };
    const auto miro = [&](const QList<Celda> &celdas) {
        for (const Celda &c : celdas) {
            SCOPED_TRACE(c.texto.toStdString());
            const QModelIndex i = lista.model()->index(c.fila, c.columna);
            EXPECT_EQ(lista.topLevelItem(c.fila)->text(c.columna), c.texto);
            EXPECT_EQ(i.data(Qt::DisplayRole).toString(), c.texto);
            EXPECT_EQ(lista.topLevelItem(c.fila)->textAlignment(c.columna), c.alineacion);
            EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().style(), c.fondo);
        }
    };
    const int izq = 0, der = Qt::AlignRight | Qt::AlignVCenter, centro = Qt::AlignHCenter | Qt::AlignVCenter;
    miro({{0, 0, "b", izq, Qt::NoBrush},
          {0, 1, "1,200.00", der, Qt::NoBrush},
          {0, 2, "$", centro, Qt::NoBrush},
          {1, 0, "a", izq, Qt::SolidPattern},
          {1, 1, "950.00", der, Qt::SolidPattern},
          {1, 2, "", centro, Qt::SolidPattern}, // a row shorter than the list
          {2, 0, "c", int(Qt::AlignRight), Qt::NoBrush},
          {2, 2, "U$S", centro, Qt::SolidPattern}});
    EXPECT_EQ(filas[2]->background(2).color(), QColor(Qt::red));
    EXPECT_FALSE(filas[1]->data(3, Qt::BackgroundRole).isValid()); // no column, no cell

    // A text set later is shown at once; setting the same one tells nobody.
    int avisos = 0;
    QObject::connect(&lista, &QTreeWidget::itemChanged, [&] { ++avisos; });
    filas[1]->setText(2, QStringLiteral("$"));
    filas[1]->setText(2, QStringLiteral("$"));
    filas[0]->setData(1, Qt::EditRole, QStringLiteral("2,000.00"));
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(lista.model()->index(1, 2).data().toString(), QStringLiteral("$"));

    // Sorted by the numbers, each row moves whole.
    pulso(lista, 1);
    EXPECT_EQ(columna(lista, 1), (QStringList{"10.00", "950.00", "2,000.00"}));
    miro({{0, 0, "c", int(Qt::AlignRight), Qt::NoBrush},
          {1, 2, "$", centro, Qt::SolidPattern},
          {2, 0, "b", izq, Qt::NoBrush}});
    EXPECT_EQ(lista.topLevelItem(2)->data(0, Qt::UserRole).toInt(), 7);

    // A copy keeps the texts, the background and the data.
    const std::unique_ptr<QTreeWidgetItem> copia(lista.topLevelItem(1)->clone());
    EXPECT_EQ(copia->text(0), QStringLiteral("a"));
    EXPECT_EQ(copia->text(2), QStringLiteral("$"));
    EXPECT_EQ(copia->background(1).color(), QColor(Qt::lightGray));
    const std::unique_ptr<QTreeWidgetItem> otra(lista.topLevelItem(2)->clone());
    EXPECT_EQ(otra->data(0, Qt::UserRole).toInt(), 7);
}

} // namespace

// An amount cut in its column ("123456…") hides its last digits and its
// cents, a date cut ("10/11…") its year: every number and date column is as
// wide as its widest value, however the rows came in (one by one, all at
// once, a total written into its row afterwards), checked on a row with a
// check box too. A text column keeps the width the form gave it, a number
// column already wide enough is not narrowed, and a line of dashes drawn
// across its row between documents widens no column.
TEST_F(ListaTest, ANumberColumnShowsEveryValueWhole)
{
    // As the listings write amounts: right-justified in fifteen characters.
    const QStringList importes{QStringLiteral("      123456.78"), QStringLiteral("-987654321098.76"),
                               QStringLiteral("    12345678.90")};
    const QString cliente = QStringLiteral("TRANSPORTES INTERNACIONALES DEL SUR SOCIEDAD ANONIMA");
    enum Llegada { UnaPorUna, TodasJuntas, TotalDespues };
    const struct {
        const char *que;
        Llegada llegada;
        bool casilla;
    } casos[] = {
        {"one by one", UnaPorUna, false},
        {"all at once", TodasJuntas, false},
        {"a total written afterwards", TotalDespues, false},
        {"one by one, with check boxes", UnaPorUna, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        TListViewEx l;
        l.setHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Cliente"), QStringLiteral("Importe"),
                           QStringLiteral("Total"), QStringLiteral("Fecha")});
        for (int col : {0, 2, 3})
            l.setDataType(col, ctNumber);
        l.setDataType(4, ctDate);
        const int anchos[] = {40, 120, 80, 260, 40};
        for (int col = 0; col < 5; ++col)
            l.setColumnWidth(col, anchos[col]);
        l.show();
        QList<QTreeWidgetItem *> filas;
        for (int i = 0; i < importes.size(); ++i) {
            const QStringList textos{QString::number(12345678 + i), cliente, importes.at(i), importes.at(i),
                                     QStringLiteral("10/11/2026")};
            if (c.llegada == UnaPorUna)
                filas << new QTreeWidgetItem(&l, textos);
            else
                filas << new FilaVista(textos);
            if (c.casilla)
                filas.last()->setCheckState(0, Qt::Unchecked);
        }
        const QString raya(40, u'-');
        if (c.llegada == UnaPorUna)
            new QTreeWidgetItem(&l, {raya});
        else
            filas << new FilaVista({raya});
        if (c.llegada != UnaPorUna)
            l.addTopLevelItems(filas);
        l.setFirstColumnSpanned(l.topLevelItemCount() - 1, QModelIndex(), true);
        if (c.llegada == TotalDespues) {
            auto *total = new FilaVista({QString(), QString(), QString(), QString(), QString()});
            l.addTopLevelItem(total);
            total->setText(2, QStringLiteral("-987654321098.76"));
            total->setText(0, QStringLiteral("999999999"));
        }
        QCoreApplication::processEvents();
        const int margen = 2 * (l.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &l) + 1);
        for (int f = 0; f < l.topLevelItemCount(); ++f)
            for (int col : {0, 2, 3, 4}) {
                const QModelIndex i = l.model()->index(f, col);
                const QString texto = i.data().toString();
                if (texto == raya)
                    continue;
                QRect celda = l.visualRect(i);
                if (c.casilla && col == 0)
                    celda.setLeft(celda.left() + l.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &l) +
                                  l.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &l));
                EXPECT_EQ(l.fontMetrics().elidedText(texto, Qt::ElideRight, celda.width() - margen), texto)
                    << "row " << f << ", column " << col << ": " << l.columnWidth(col);
            }
        EXPECT_LT(l.columnWidth(0), l.fontMetrics().horizontalAdvance(raya));
        EXPECT_EQ(l.columnWidth(1), 120);
        EXPECT_EQ(l.columnWidth(3), 260);
    }
}
