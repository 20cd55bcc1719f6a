// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/controles.h"

#include "entry/kitformulario.h"
#include "entry/reglasfactura.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

// Double clicks on a list's rows and on the blank below them.
class DobleClic : public QObject {
public:
    // Parented to the list, so it is deleted with it; doble_clic_de_lista installs it on the
    // viewport, whose coordinates itemAt expects.
    DobleClic(QTreeWidget *lista, std::function<void()> doble) : QObject(lista), lista_(lista), doble_(std::move(doble))
    {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Other events, and double clicks with other buttons, go on to the default handling.
        if (evento->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
            return QObject::eventFilter(objeto, evento);
        QTreeWidgetItem *item = lista_->itemAt(static_cast<QMouseEvent *>(evento)->position().toPoint());
        // A double click on the blank clears selection and current item, so fila_elegida answers
        // -1 inside the callback.
        if (item) {
            lista_->setCurrentItem(item);
        } else {
            lista_->clearSelection();
            lista_->setCurrentItem(nullptr);
        }
        doble_();
        // Returning true consumes the click, so the tree's own double-click handling does not also
        // run.
        return true;
    }

private:
    QTreeWidget *lista_;
    std::function<void()> doble_;
};

// The mark of a combo whose last choice came from a key or the wheel on it
// while closed; its open list coming up clears the mark.
constexpr const char *kDePasada = "orvEleccionDePasada";

class EleccionVigilada : public QObject {
public:
    // Filters both the combo and its popup view: a key or wheel on the combo sets the mark, and
    // the view being shown clears it, so a choice then made in the open list counts as chosen
    // there.
    explicit EleccionVigilada(QComboBox *combo) : QObject(combo), combo_(combo)
    {
        combo->installEventFilter(this);
        combo->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type t = evento->type();
        if (objeto == combo_ && (t == QEvent::KeyPress || t == QEvent::Wheel))
            combo_->setProperty(kDePasada, true);
        else if (objeto != combo_ && t == QEvent::Show)
            combo_->setProperty(kDePasada, false);
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox *combo_;
};

} // namespace

void vigilo_eleccion(QComboBox *combo) { new EleccionVigilada(combo); }

// A combo never passed to vigilo_eleccion has no such property, so it always answers true.
bool elegido_en_lista(const QComboBox *combo) { return !combo->property(kDePasada).toBool(); }

QLineEdit *edit_mayusculas(QWidget *padre, const char *nombre, int largo)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    if (largo > 0)
        e->setMaxLength(largo);
    // The text as it stands now: the box may have changed what was typed
    // (a pasted line break) before this runs.
    QObject::connect(e, &QLineEdit::textEdited, e, [e] {
        const QString texto = e->text();
        const QString arriba = texto.toUpper();
        // setText does not emit textEdited, so this handler does not run again; text already in
        // upper case is left alone.
        if (arriba == texto)
            return;
        // setText moves the cursor to the end, so its position is saved and put back.
        const int cursor = e->cursorPosition();
        e->setText(arriba);
        e->setCursorPosition(cursor);
    });
    return e;
}

QString ancho_fijo(const Dinero &valor, int ancho, int decimales)
{
    return valor.texto(decimales).rightJustified(ancho);
}

QTreeWidget *lista_de(QWidget *padre, const char *nombre, const QStringList &cabeceras)
{
    auto *l = kit::control<QTreeWidget>(padre, nombre);
    l->setHeaderLabels(cabeceras);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    kit::titulos_enteros(l);
    return l;
}

QMenu *menu_de(QTreeWidget *lista, const char *nombre)
{
    auto *m = kit::control<QMenu>(lista->window(), nombre);
    // The position arrives in viewport coordinates; the menu opens only while enabled, so
    // disabling it silences both the mouse and Shift+F10.
    QObject::connect(lista, &QWidget::customContextMenuRequested, m, [lista, m](const QPoint &p) {
        if (m->isEnabled())
            m->popup(lista->viewport()->mapToGlobal(p));
    });
    return m;
}

void teclas_de_lista(QTreeWidget *lista, QMenu *menu, std::initializer_list<std::pair<QAction *, QKeySequence>> teclas)
{
    // Each shortcut answers only while focus is in the list or its children.
    for (const auto &[accion, tecla] : teclas) {
        accion->setShortcut(tecla);
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        lista->addAction(accion);
    }
    auto *abre = new QAction(lista);
    abre->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    abre->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    lista->addAction(abre);
    QObject::connect(abre, &QAction::triggered, menu, [lista, menu] {
        if (!menu->isEnabled())
            return;
        const QTreeWidgetItem *item = lista->currentItem();
        // Shift+F10 opens the menu under the current row, or at the viewport's top-left corner
        // when there is none.
        const QPoint donde = item ? lista->visualItemRect(item).bottomLeft() : QPoint(0, 0);
        menu->popup(lista->viewport()->mapToGlobal(donde));
    });
}

void doble_clic_de_lista(QTreeWidget *lista, std::function<void()> doble)
{
    lista->viewport()->installEventFilter(new DobleClic(lista, std::move(doble)));
}

void muestro_guardado(QLineEdit *e, const QString &texto)
{
    // setText cuts text longer than maxLength, so the limit is raised to fit a stored value, and
    // it stays raised.
    if (texto.size() > e->maxLength())
        e->setMaxLength(int(texto.size()));
    e->setText(texto);
}

QLineEdit *importe_de(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

int fila_elegida(const QTreeWidget *lista)
{
    QTreeWidgetItem *item = lista->currentItem();
    // A current item that is not selected counts as none.
    return item && item->isSelected() ? lista->indexOfTopLevelItem(item) : -1;
}

void repongo_adenda(QPlainTextEdit *adenda, QStringList &propuestaAnterior, const QStringList &propuesta)
{
    // An unchanged proposal leaves the text, cursor and undo history alone.
    if (propuesta == propuestaAnterior)
        return;
    const QString texto = adenda->toPlainText();
    // An empty box gives no lines rather than one empty line.
    const QStringList antes = texto.isEmpty() ? QStringList() : texto.split(u'\n');
    const QStringList lineas = adenda_con_lo_escrito(antes, propuestaAnterior, propuesta);
    propuestaAnterior = propuesta;
    // propuestaAnterior is updated even when the text stays; the box is rewritten only when the
    // merged lines differ.
    if (lineas != antes)
        adenda->setPlainText(lineas.join(u'\n'));
}
