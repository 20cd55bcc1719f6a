// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tlistviewex.h"

#include "common/dinero.h"
#include "common/fechas.h"
#include "entry/kitformulario.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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
    const QDate d = fecha_mostrada(texto);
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
    // The columns stay in the order the listing gives them: the spreadsheet
    // and the HTML report take them in that order.
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TListViewEx::columna_pulsada);
    // Number and date columns show their widest value whole; text columns
    // keep the width the form gives them.
    kit::valores_enteros(this, [this](int columna) { return DataType(columna) != ctString; });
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

namespace {

// The order the selection sort of extremo() leaves, found without its n²
// scans. The scan from a position takes a row when it comes strictly before
// the one held or is equal to it (igual), so it ends on the last row of the
// rest whose key is the extreme one and that is equal to the first row met
// with that key. Each row gets the rank of its key and the class of rows
// equal to it; a set ordered by (rank, position) gives the extreme key and
// its first row, one ordered by (class, position) the last row equal to
// that one. Empty when equal rows could hold different keys (texts that are
// no number and differ only in their commas): extremo() then decides.
std::optional<std::vector<int>> orden_por_claves(const QStringList &textos, TColumnType tipo, bool ascendente)
{
    const int n = int(textos.size());
    // The keys, read once per row.
    std::vector<std::optional<Dinero>> numeros;
    std::vector<qint64> dias;
    if (tipo == ctNumber) {
        numeros.reserve(size_t(n));
        for (const QString &t : textos)
            numeros.push_back(numero(t));
    } else if (tipo == ctDate) {
        dias.reserve(size_t(n));
        for (const QString &t : textos)
            dias.push_back(dia(t));
    }
    // a before b, ascending, as antes() says.
    const auto menor = [&](int a, int b) {
        if (tipo == ctNumber) {
            const std::optional<Dinero> &x = numeros[size_t(a)], &y = numeros[size_t(b)];
            if (x.has_value() != y.has_value())
                return !x.has_value();
            if (x)
                return *x < *y;
        } else if (tipo == ctDate) {
            return dias[size_t(a)] < dias[size_t(b)];
        }
        return textos.at(a).compare(textos.at(b)) < 0;
    };
    std::vector<int> filas(static_cast<size_t>(n));
    std::iota(filas.begin(), filas.end(), 0);
    std::stable_sort(filas.begin(), filas.end(), menor);
    std::vector<int> rango(static_cast<size_t>(n));
    for (int k = 0, r = 0; k < n; ++k) {
        if (k > 0 && menor(filas[size_t(k - 1)], filas[size_t(k)]))
            ++r;
        rango[size_t(filas[size_t(k)])] = ascendente ? r : -r;
    }
    // The classes of equal rows (igual()), each of one rank only.
    std::vector<int> clase(static_cast<size_t>(n));
    QHash<QString, int> clases;
    std::vector<int> rangoDeClase;
    for (int f = 0; f < n; ++f) {
        const QString igualable = tipo == ctNumber ? QString(textos.at(f)).remove(u',') : textos.at(f);
        auto it = clases.constFind(igualable);
        if (it == clases.cend()) {
            it = clases.insert(igualable, int(rangoDeClase.size()));
            rangoDeClase.push_back(rango[size_t(f)]);
        } else if (rangoDeClase[size_t(*it)] != rango[size_t(f)]) {
            return std::nullopt;
        }
        clase[size_t(f)] = *it;
    }

    std::vector<int> enPosicion(static_cast<size_t>(n)); // the row at each position
    std::iota(enPosicion.begin(), enPosicion.end(), 0);
    std::set<std::pair<int, int>> porRango, porClase; // (rank or class, position)
    for (int f = 0; f < n; ++f) {
        porRango.emplace(rango[size_t(f)], f);
        porClase.emplace(clase[size_t(f)], f);
    }
    for (int i = 0; i < n; ++i) {
        const int primera = porRango.begin()->second;
        const int c = clase[size_t(enPosicion[size_t(primera)])];
        const int j = std::prev(porClase.upper_bound({c, INT_MAX}))->second;
        // The row at j comes to i, the one at i goes to j.
        const int elegida = enPosicion[size_t(j)], desplazada = enPosicion[size_t(i)];
        porRango.erase({rango[size_t(elegida)], j});
        porClase.erase({c, j});
        if (j != i) {
            porRango.erase({rango[size_t(desplazada)], i});
            porRango.emplace(rango[size_t(desplazada)], j);
            porClase.erase({clase[size_t(desplazada)], i});
            porClase.emplace(clase[size_t(desplazada)], j);
        }
        std::swap(enPosicion[size_t(i)], enPosicion[size_t(j)]);
    }
    return enPosicion;
}

} // namespace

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

    // The order of the selection sort, found on the texts of the rows that
    // are no totals (a total row keeps its place); the rows then move once,
    // whole.
    const int n = topLevelItemCount();
    std::vector<int> libres; // the positions of the rows sorted
    QStringList textos;
    textos.reserve(n);
    for (int i = 0; i < n; ++i)
        if (!topLevelItem(i)->data(0, kRolFilaTotal).toBool()) {
            libres.push_back(i);
            textos << topLevelItem(i)->text(columna);
        }
    const int m = int(libres.size());
    const TColumnType tipo = DataType(columna);
    std::vector<int> orden;
    if (std::optional<std::vector<int>> rapido = orden_por_claves(textos, tipo, LastSortAsc)) {
        orden = std::move(*rapido);
    } else {
        orden.resize(size_t(m));
        std::iota(orden.begin(), orden.end(), 0);
        for (int i = 0; i < m; ++i) {
            const int j = extremo(textos, i, tipo, LastSortAsc);
            textos.swapItemsAt(i, j);
            std::swap(orden[size_t(i)], orden[size_t(j)]);
        }
    }

    setUpdatesEnabled(false);
    // The current row goes with its row, as the selection does: the keys
    // (the space bar that ticks, the arrows) go on from the row the clerk
    // chose, not from whatever row the sort put at its place.
    QTreeWidgetItem *const actual = currentItem();
    QList<bool> elegidas;
    elegidas.reserve(n);
    for (int i = 0; i < n; ++i)
        elegidas << topLevelItem(i)->isSelected();
    const QList<QTreeWidgetItem *> filas = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem *> ordenadas = filas;
    for (int k = 0; k < m; ++k)
        ordenadas[libres[size_t(k)]] = filas.at(libres[size_t(orden[size_t(k)])]);
    addTopLevelItems(ordenadas);
    // The rows come back unselected; only the selected ones are told (each
    // call looks its row up in the list).
    for (int i = 0; i < n; ++i)
        if (elegidas.at(i))
            filas.at(i)->setSelected(true);
    if (actual)
        selectionModel()->setCurrentIndex(indexFromItem(actual), QItemSelectionModel::NoUpdate);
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
