// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/combos.h"
#include "entry/relleno.h"

#include <QComboBox>
#include <QProgressBar>

void agrego_item_combo(QComboBox *combo, const QString &texto, int codigo)
{
    if (combo && !texto.isEmpty())
        combo->addItem(texto, codigo);
}

void termino_combo(QComboBox *combo, bool seleccionUnica)
{
    combo->setCurrentIndex(seleccionUnica && combo->count() == 1 ? 0 : -1);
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
