// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tlistviewex.h"

#include "common/dinero.h"
#include "common/fechas.h"

#include <QApplication>
#include <QHeaderView>
#include <optional>

namespace {

constexpr int kRolImagen = Qt::UserRole + 100; // the header's image index

std::optional<Dinero> numero(const QString &texto)
{
    bool ok = false;
    QString sin = texto;
    sin.remove(u',');
    const Dinero d = Dinero::de_texto(sin, &ok);
    return ok ? std::optional<Dinero>(d) : std::nullopt;
}

// A text that is no date counts as the earliest of all.
qint64 dia(const QString &texto)
{
    const QDate d = fecha_de_texto(texto);
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

// t comes strictly before (ascending) or after (descending) the key.
bool antes(const QString &t, const QString &clave, TColumnType tipo, bool ascendente)
{
    switch (tipo) {
    case ctNumber: {
        // No number sorts below every number; such texts among themselves
        // as texts.
        const std::optional<Dinero> a = numero(t), b = numero(clave);
        if (a.has_value() != b.has_value())
            return ascendente ? !a.has_value() : !b.has_value();
        if (a)
            return ascendente ? *a < *b : *a > *b;
        break;
    }
    case ctDate: {
        const qint64 a = dia(t), b = dia(clave);
        return ascendente ? a < b : a > b;
    }
    case ctString:
        break;
    }
    const int c = t.compare(clave);
    return ascendente ? c < 0 : c > 0;
}

bool igual(const QString &t, const QString &clave, TColumnType tipo)
{
    if (tipo == ctNumber)
        return QString(t).remove(u',') == QString(clave).remove(u',');
    return t == clave;
}

} // namespace

TListViewEx::TListViewEx(QWidget *parent) : QTreeWidget(parent)
{
    resize(250, 150);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &TListViewEx::columna_pulsada);
}

TColumnType TListViewEx::DataType(int columna) const { return tipos_.value(columna, ctString); }

void TListViewEx::setDataType(int columna, TColumnType tipo)
{
    if (columna < 0)
        return;
    while (tipos_.size() <= columna)
        tipos_ << ctString;
    tipos_[columna] = tipo;
}

void TListViewEx::setColumnSorted(bool valor)
{
    columnSorted_ = valor;
    LastSortAsc = true;
}

void TListViewEx::setViewStyle(TViewStyle estilo)
{
    viewStyle_ = estilo;
    setHeaderHidden(estilo != vsReport);
}

int TListViewEx::imagen_cabecera(int columna) const
{
    const QVariant v = headerItem()->data(columna, kRolImagen);
    return v.isValid() ? v.toInt() : -1;
}

void TListViewEx::pongo_imagen_cabecera(int columna, int imagen)
{
    headerItem()->setData(columna, kRolImagen, imagen);
    headerItem()->setIcon(columna, imagen >= 0 && imagen < SmallImages.size() ? SmallImages.at(imagen) : QIcon());
}

void TListViewEx::columna_pulsada(int columna)
{
    if (OnColumnClick)
        OnColumnClick(columna);
    else if (columnSorted_)
        ordeno_por_columna(columna);
}

int TListViewEx::extremo(const QStringList &textos, int desde, TColumnType tipo, bool ascendente) const
{
    int candidato = desde;
    QString clave = textos.at(desde);
    for (int q = desde; q < textos.size(); ++q) {
        const QString &t = textos.at(q);
        if (antes(t, clave, tipo, ascendente) || igual(t, clave, tipo)) {
            candidato = q;
            clave = t;
        }
    }
    return candidato;
}

void TListViewEx::ordeno_por_columna(int columna)
{
    if (viewStyle_ != vsReport || columna < 0 || columna >= columnCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (LastSortIndex != -1 && LastSortIndex != columna)
        pongo_imagen_cabecera(LastSortIndex, -1);
    LastSortAsc = columna == LastSortIndex ? !LastSortAsc : true;
    LastSortIndex = columna;
    pongo_imagen_cabecera(columna, LastSortAsc ? IndexUp : IndexDown);

    // The selection sort runs on the texts; the rows then move once, whole.
    const int n = topLevelItemCount();
    QStringList textos;
    QList<int> orden;
    for (int i = 0; i < n; ++i) {
        textos << topLevelItem(i)->text(columna);
        orden << i;
    }
    const TColumnType tipo = DataType(columna);
    for (int i = 0; i < n; ++i) {
        const int j = extremo(textos, i, tipo, LastSortAsc);
        textos.swapItemsAt(i, j);
        orden.swapItemsAt(i, j);
    }

    setUpdatesEnabled(false);
    const int actual = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    QList<QTreeWidgetItem *> filas;
    QList<bool> elegidas;
    for (int i = 0; i < n; ++i) {
        filas << topLevelItem(i);
        elegidas << topLevelItem(i)->isSelected();
    }
    for (int i = n - 1; i >= 0; --i)
        takeTopLevelItem(i);
    for (int i = 0; i < n; ++i)
        addTopLevelItem(filas.at(orden.at(i)));
    for (int i = 0; i < n; ++i)
        filas.at(i)->setSelected(elegidas.at(i));
    if (actual >= 0)
        selectionModel()->setCurrentIndex(indexFromItem(topLevelItem(actual)), QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    viewport()->update();
}

FilaVista::FilaVista(QStringList textos, int tipo) : QTreeWidgetItem(tipo), textos_(std::move(textos)) {}

QVariant FilaVista::data(int columna, int rol) const
{
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return columna >= 0 && columna < textos_.size() ? QVariant(textos_.at(columna)) : QVariant();
    case Qt::TextAlignmentRole: {
        const QVariant propia = QTreeWidgetItem::data(columna, rol);
        if (propia.isValid() || !treeWidget())
            return propia;
        return treeWidget()->headerItem()->data(columna, rol);
    }
    case Qt::BackgroundRole: {
        const QVariant propio = QTreeWidgetItem::data(columna, rol);
        if (propio.isValid() || fondo_.style() == Qt::NoBrush || columna < 0 ||
            (treeWidget() && columna >= treeWidget()->columnCount()))
            return propio;
        return fondo_;
    }
    default:
        return QTreeWidgetItem::data(columna, rol);
    }
}

void FilaVista::setData(int columna, int rol, const QVariant &valor)
{
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) {
        QTreeWidgetItem::setData(columna, rol, valor);
        return;
    }
    if (columna < 0)
        return;
    const QString texto = valor.toString();
    if (columna < textos_.size() && textos_.at(columna) == texto)
        return;
    while (textos_.size() <= columna)
        textos_ << QString();
    textos_[columna] = texto;
    emitDataChanged();
}

QTreeWidgetItem *FilaVista::clone() const { return new FilaVista(*this); }

void FilaVista::setFondo(const QBrush &fondo)
{
    fondo_ = fondo;
    emitDataChanged();
}
