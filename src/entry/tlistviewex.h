// SPDX-License-Identifier: LicenseRef-Orvelina
// The list view of the forms whose lists the clerk sorts by clicking a
// column header: a QTreeWidget (so every list filler of the program fills
// it as it fills any list) whose columns each say how their texts compare,
// as text, as numbers or as dates.
//
//     auto *lista = kit::control<TListViewEx>(this, "lvFacturas");
//     lista->setHeaderLabels({"Fecha", "Numero", "Importe"});
//     lista->setDataType(0, ctDate);
//     lista->setDataType(2, ctNumber);
//     lista->setColumnSorted(true);
//
// With ColumnSorted on and no OnColumnClick handler, a header click sorts
// the rows by that column: the first click on a column ascending, the next
// one descending, and so on; another column starts ascending again. Each
// row moves whole (texts, check box, icons, data, selection, and being the
// current row); a total row (kRolFilaTotal) stays at its position: only the
// rows around it are sorted.
//
// How texts compare:
// - ctString: by their UTF-16 code units, case-sensitive ("B" < "a" < "b").
// - ctNumber: with every "," (thousands separator) removed, as decimal
//   numbers; a text that is no number sorts before every number (and
//   among such texts as text).
// - ctDate: as dates in the process-wide short date format; a text that is
//   no date sorts before every date.
// A number or date column is widened, as rows come in or its texts change,
// to show its widest text whole: an amount cut to "123456…" would hide its
// last digits and its cents, a date cut to "10/11…" its year. Text columns
// keep the width the form gives them, and no column is narrowed.
//
// The sort is the selection sort of the lists the program replaces: among
// equal keys the last one met is taken, so equal rows do not keep their
// order. The rows end where that sort leaves them, found in n log n steps
// (each text read once) rather than by its n² scans, so that a list of tens
// of thousands of rows sorts in a fraction of a second.
#pragma once

#include <QBrush>
#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <functional>

enum TColumnType { ctString = 0, ctNumber = 1, ctDate = 2 };

// Set to true on column 0 of a row that totals the rows of a listing.
constexpr int kRolFilaTotal = Qt::UserRole + 200;

class TListViewEx : public QTreeWidget {
    Q_OBJECT
public:
    // Only a report view sorts; the other styles show the rows without a
    // header to click.
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

    explicit TListViewEx(QWidget *parent = nullptr);

    TColumnType DataType(int columna) const;
    void setDataType(int columna, TColumnType tipo);

    bool ColumnSorted() const { return columnSorted_; }
    // Either value also makes the next sort of the last column ascending.
    void setColumnSorted(bool valor);

    TViewStyle ViewStyle() const { return viewStyle_; }
    void setViewStyle(TViewStyle estilo);

    // The image of SmallImages a header shows (-1: none).
    int imagen_cabecera(int columna) const;

    // A header click: the handler when there is one, else the sort when
    // ColumnSorted is on, else nothing.
    void columna_pulsada(int columna);

    int LastSortIndex = -1; // column of the last sort; -1 none yet
    bool LastSortAsc = true;
    int IndexUp = -1;   // image put on the sorted column's header, ascending
    int IndexDown = -1; // and descending; -1 no image
    QList<QIcon> SmallImages;
    // Replaces the sort when set.
    std::function<void(int columna)> OnColumnClick;

private:
    void ordeno_por_columna(int columna);
    void pongo_imagen_cabecera(int columna, int imagen);
    // The position of the row that comes first from `desde` on.
    int extremo(const QStringList &textos, int desde, TColumnType tipo, bool ascendente) const;

    QList<TColumnType> tipos_;
    bool columnSorted_ = false;
    TViewStyle viewStyle_ = vsReport;
};

// A row of a long report list, lighter than a plain QTreeWidgetItem: it
// keeps its texts in one list of its own, and each cell without an
// alignment of its own is aligned as its column's header; a row background,
// when given, paints every cell without one of its own. A list of tens of
// thousands of rows holds one QString per cell and nothing more.
//
//     QList<QTreeWidgetItem *> filas;
//     for (...)
//         filas << new FilaVista(std::move(textos));
//     lista->addTopLevelItems(filas); // one insertion for all of them
//
// Texts set later (setText, setData with Qt::DisplayRole or Qt::EditRole)
// change that list; every other role is kept as QTreeWidgetItem keeps it.
class FilaVista : public QTreeWidgetItem {
public:
    explicit FilaVista(QStringList textos, int tipo = UserType);

    QVariant data(int columna, int rol) const override;
    void setData(int columna, int rol, const QVariant &valor) override;
    // A copy with the same texts, background and other roles (the rows of
    // a report list have no children).
    QTreeWidgetItem *clone() const override;

    // The background of every cell that has none of its own.
    void setFondo(const QBrush &fondo);

private:
    QStringList textos_;
    QBrush fondo_;
};
