// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/combos.h"
#include "entry/relleno.h"

#include <QCollator>
#include <QComboBox>
#include <QLocale>
#include <QProgressBar>
#include <QStandardItemModel>
#include <algorithm>
#include <numeric>

void agrego_item_combo(QComboBox *combo, const QString &texto, int codigo)
{
    if (combo && !texto.isEmpty())
        combo->addItem(texto, codigo);
}

void termino_combo(QComboBox *combo, bool seleccionUnica)
{
    combo->setCurrentIndex(seleccionUnica && combo->count() == 1 ? 0 : -1);
}

void ordeno_combo(QComboBox *combo)
{
    // The toolkit's own sort compares UTF-16 code units: "ÁLVAREZ" would
    // follow "ZAPATA" and "banco" every capital. The items are ranked with
    // a Spanish collator and the model sorts by that rank, so the item
    // shown is kept as the toolkit keeps it.
    QAbstractItemModel *modelo = combo->model();
    const int filas = modelo->rowCount();
    QStringList textos;
    for (int i = 0; i < filas; ++i)
        textos << modelo->index(i, 0).data(Qt::DisplayRole).toString();
    QCollator orden{QLocale(QLocale::Spanish, QLocale::Uruguay)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    QList<int> posiciones(filas);
    std::iota(posiciones.begin(), posiciones.end(), 0);
    std::stable_sort(posiciones.begin(), posiciones.end(),
                     [&](int a, int b) { return orden.compare(textos.at(a), textos.at(b)) < 0; });
    constexpr int kRolOrden = Qt::UserRole + 500;
    for (int rango = 0; rango < filas; ++rango)
        modelo->setData(modelo->index(posiciones.at(rango), 0), rango, kRolOrden);
    auto *items = qobject_cast<QStandardItemModel *>(modelo);
    const int rolAnterior = items ? items->sortRole() : Qt::DisplayRole;
    if (items)
        items->setSortRole(kRolOrden);
    modelo->sort(0);
    if (items)
        items->setSortRole(rolAnterior);
}

int doy_objeto_combo(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return 0;
    return combo->itemData(combo->currentIndex()).toInt();
}

void selecciono_texto_combo(const QString &texto, QComboBox *combo)
{
    if (combo)
        combo->setCurrentIndex(combo->findText(texto, Qt::MatchFixedString));
}

void selecciono_objeto_combo(int codigo, QComboBox *combo)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant dato = combo->itemData(i);
        if (dato.isValid() && dato.toInt() == codigo) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void selecciono_o_agrego(QComboBox *combo, int codigo, const QString &texto)
{
    if (!combo)
        return;
    combo->setCurrentIndex(-1);
    selecciono_objeto_combo(codigo, combo);
    if (combo->currentIndex() < 0 && codigo > 0 && !texto.isEmpty()) {
        combo->addItem(texto, codigo);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

int indice_combo_codigo(const QComboBox *combo, int codigo)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString texto = combo->itemText(i);
        const qsizetype guion = texto.indexOf(u'-');
        if (guion < 0)
            continue;
        bool ok = false;
        const int n = texto.left(guion).trimmed().toInt(&ok);
        if (ok && n == codigo)
            return i;
    }
    return -1;
}

void avanzo_progreso(int hechos, int total, QProgressBar *barra)
{
    // A pass over thousands of rows calls this for each one: the bar is
    // repainted only when it moves, at most once per percent.
    AvanceDeBarra(barra, std::chrono::milliseconds(0))(hechos, total);
}
