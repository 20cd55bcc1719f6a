// SPDX-License-Identifier: LicenseRef-Orvelina
#include "formularios.h"

#include "data/esquemafacturacion.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Inner parts of the toolkit's own controls, which it names itself.
bool es_del_toolkit(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QTabBar *>(o->parent());
}

void nombres(const QObject *padre, QStringList &lista)
{
    for (const QObject *o : padre->children()) {
        const bool control = qobject_cast<const QWidget *>(o) || qobject_cast<const QAction *>(o);
        if (control && !o->objectName().isEmpty() && !es_del_toolkit(o) && !lista.contains(o->objectName()))
            lista << o->objectName();
        nombres(o, lista);
    }
}

// A value: digits, with blanks and separators only.
bool es_valor(const QString &texto)
{
    bool digitos = false;
    for (const QChar ch : texto) {
        if (ch.isDigit())
            digitos = true;
        else if (!QStringView(u" .,-+/:").contains(ch))
            return false;
    }
    return digitos;
}

// How a list lays out a cell for drawing, which the list keeps to itself.
struct OpcionDeVista : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};

} // namespace

QStringList items(const QComboBox *combo, bool datos)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << (datos ? combo->itemText(i) + u'|' + combo->itemData(i).toString() : combo->itemText(i));
    return r;
}

void ninguna_elegida(QTreeWidget *lista)
{
    for (QTabWidget *t : lista->window()->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(lista))
                t->setCurrentIndex(i);
    lista->window()->resize(900, 600);
    lista->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    ASSERT_GT(lista->topLevelItemCount(), 0);
    const QRect fila = lista->visualItemRect(lista->topLevelItem(0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
    ASSERT_TRUE(lista->topLevelItem(0)->isSelected());
    const QRect ultima = lista->visualItemRect(lista->topLevelItem(lista->topLevelItemCount() - 1));
    ASSERT_LT(ultima.bottom() + 20, lista->viewport()->height());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(fila.center().x(), ultima.bottom() + 10));
    ASSERT_TRUE(lista->selectedItems().isEmpty());
    ASSERT_EQ(lista->currentItem(), lista->topLevelItem(0));
}

QStringList filas(const QAbstractItemView *vista)
{
    const QAbstractItemModel *m = vista->model();
    QStringList r;
    if (!m)
        return r;
    for (int fila = 0; fila < m->rowCount(); ++fila) {
        QStringList celdas;
        for (int columna = 0; columna < m->columnCount(); ++columna)
            celdas << m->index(fila, columna).data(Qt::DisplayRole).toString();
        r << celdas.join(u'|');
    }
    return r;
}

QStringList cabeceras(const QAbstractItemView *vista)
{
    const QAbstractItemModel *m = vista->model();
    QStringList r;
    for (int columna = 0; m && columna < m->columnCount(); ++columna)
        r << m->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
}

QStringList controles(const QObject *form)
{
    QStringList r;
    nombres(form, r);
    return r;
}

QStringList orden_tab(QWidget *form)
{
    QStringList r;
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (w->objectName().isEmpty() || es_del_toolkit(w) || !w->isEnabled() || !w->isVisibleTo(form) ||
            !(w->focusPolicy() & Qt::TabFocus) || r.contains(w->objectName()))
            continue;
        r << w->objectName();
    }
    return r;
}

QStringList textos_cortados(QWidget *form)
{
    QStringList r;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form))
            continue;
        if (const auto *cabecera = qobject_cast<const QHeaderView *>(w)) {
            // A column title that its column shows cut: the text and the
            // header's margins on both sides do not fit.
            const auto *modelo = cabecera->model();
            const int margenes = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
            for (int i = 0; modelo && cabecera->orientation() == Qt::Horizontal && i < cabecera->count(); ++i) {
                const QString titulo = modelo->headerData(i, Qt::Horizontal).toString();
                if (cabecera->isSectionHidden(i) || cabecera->sectionSize(i) == 0 || titulo.isEmpty())
                    continue;
                if (cabecera->sectionSize(i) < cabecera->fontMetrics().horizontalAdvance(titulo) + margenes)
                    r << cabecera->parentWidget()->objectName() + QStringLiteral(": ") + titulo;
            }
            continue;
        }
        if (auto *vista = qobject_cast<QTreeView *>(w)) {
            // An amount, a number or a date that its cell shows cut: the
            // list draws it with "…" and hides its last digits.
            const QAbstractItemModel *modelo = vista->model();
            for (int f = 0; modelo && f < modelo->rowCount(); ++f) {
                if (vista->isFirstColumnSpanned(f, QModelIndex()))
                    continue;
                for (int c = 0; c < modelo->columnCount(); ++c) {
                    const QModelIndex i = modelo->index(f, c);
                    const QString texto = i.data().toString();
                    if (vista->isColumnHidden(c) || !es_valor(texto))
                        continue;
                    QStyleOptionViewItem opcion;
                    (vista->*&OpcionDeVista::initViewItemOption)(&opcion);
                    if (vista->itemDelegateForIndex(i)->sizeHint(opcion, i).width() > vista->columnWidth(c))
                        r << QStringLiteral("%1[%2,%3]: %4").arg(vista->objectName()).arg(f).arg(c).arg(texto);
                }
            }
        }
        if (const auto *barra = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < barra->count(); ++i)
                if (barra->tabRect(i).right() >= barra->width())
                    r << barra->parentWidget()->objectName() + QStringLiteral(": ") + barra->tabText(i);
            continue;
        }
        QString texto;
        if (const auto *l = qobject_cast<const QLabel *>(w); l && !l->wordWrap())
            texto = l->text();
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            texto = b->text();
        if (texto.isEmpty())
            continue;
        const QSize necesita = w->sizeHint();
        if (w->width() < necesita.width() || w->height() < necesita.height())
            r << (w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName()) + QStringLiteral(": ") + texto;
    }
    return r;
}

QString guardo_png(QWidget *form, const QString &nombre)
{
    const bool visible = form->isVisible();
    form->show();
    QCoreApplication::processEvents();
    QString carpeta = qEnvironmentVariable("ORV_BUILD_DIR");
    if (carpeta.isEmpty())
        carpeta = QDir::currentPath();
    carpeta += QStringLiteral("/formularios");
    QDir().mkpath(carpeta);
    const QString archivo = carpeta + u'/' + nombre + QStringLiteral(".png");
    const bool guardado = form->grab().save(archivo);
    if (!visible)
        form->hide();
    EXPECT_TRUE(guardado) << archivo.toStdString();
    return archivo;
}

void miro(QWidget *form, const QString &nombre)
{
    const bool visible = form->isVisible();
    guardo_png(form, nombre);
    form->show();
    const QStringList cortados = textos_cortados(form);
    EXPECT_TRUE(cortados.isEmpty()) << nombre.toStdString() << ": "
                                    << cortados.join(QStringLiteral(", ")).toStdString();
    if (!visible)
        form->hide();
}

void FormularioTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const QString &sentencia : script_tablas_facturacion(db()->motor))
        exec(db(), sentencia);
    prepara();
}

LetraAgrandada::LetraAgrandada(double factor) : usual_(QApplication::font())
{
    QFont fuente = usual_;
    fuente.setPointSizeF(usual_.pointSizeF() * factor);
    QApplication::setFont(fuente);
}

LetraAgrandada::~LetraAgrandada() { QApplication::setFont(usual_); }

bool entero_en_ventana(QWidget *w)
{
    QRect r = w->rect();
    for (QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r.size() == w->size();
}
