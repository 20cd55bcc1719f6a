// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/kitformulario.h"

#include "common/dinero.h"
#include "common/presentacion.h"
#include "entry/mensajes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtMath>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>

namespace kit {

void preparo(QWidget *form, const char *nombre, const QString &titulo)
{
    form->setObjectName(QString::fromLatin1(nombre));
    form->setWindowTitle(titulo);
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = control<QPushButton>(padre, nombre);
    b->setText(texto);
    return b;
}

QTabWidget *pestanas(QWidget *padre, const char *nombre)
{
    auto *p = control<QTabWidget>(padre, nombre);
    p->setUsesScrollButtons(false);
    p->setElideMode(Qt::ElideNone);
    return p;
}

QFormLayout *filas()
{
    auto *f = new QFormLayout;
    // Fields take the width they are given, as on every platform.
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return f;
}

QLabel *fila(QFormLayout *filas, const char *nombreEtiqueta, const QString &texto, QWidget *control)
{
    auto *etiqueta = kit::control<QLabel>(control->parentWidget(), nombreEtiqueta);
    etiqueta->setText(texto);
    etiqueta->setBuddy(control);
    filas->addRow(etiqueta, control);
    return etiqueta;
}

void ancho_columna(QTreeView *lista, int columna, int ancho)
{
    // The widths are given for a smaller font than the desktop's: a title
    // that no longer fits would show cut.
    const QHeaderView *cabecera = lista->header();
    const QString titulo = lista->model() ? lista->model()->headerData(columna, Qt::Horizontal).toString() : QString();
    const int margenes = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    lista->setColumnWidth(columna, std::max(ancho, cabecera->fontMetrics().horizontalAdvance(titulo) + margenes));
}

void titulos_enteros(QTreeView *lista)
{
    for (int i = 0; lista->model() && i < lista->model()->columnCount(); ++i)
        ancho_columna(lista, i, lista->columnWidth(i));
}

namespace {

// How a list lays out a cell for drawing, which the list keeps to itself.
struct OpcionDeVista : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};

// Widens the columns of the list that de_valores names to the widest of
// their values in the top level rows primera..ultima.
void ensancho_columnas(QTreeWidget *lista, const std::function<bool(int)> &de_valores, int primera, int ultima)
{
    const QFontMetricsF fm(lista->font());
    // What each character of an amount takes, read once: a listing of tens
    // of thousands of rows is not measured text by text.
    std::array<qreal, 128> avances;
    avances.fill(-1);
    // Only a value counts: digits with blanks and separators. A line of
    // dashes between documents, drawn across its row, or a caption such as
    // "Totales" would widen the column for nothing.
    const auto ancho_estimado = [&](const QString &texto) {
        qreal w = 0;
        bool digitos = false;
        for (const QChar ch : texto) {
            const char16_t u = ch.unicode();
            if (u >= u'0' && u <= u'9')
                digitos = true;
            else if (!QStringView(u" .,-+/:").contains(ch))
                return qreal(0);
            if (avances[u] < 0)
                avances[u] = fm.horizontalAdvance(ch);
            w += avances[u];
        }
        return digitos ? w : qreal(0);
    };
    // The cell's margins, and a little room for how the characters sit
    // together when the text is drawn whole.
    const int margenes = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1) + 2;
    for (int columna = 0; columna < lista->columnCount(); ++columna) {
        if ((de_valores && !de_valores(columna)) || lista->isColumnHidden(columna))
            continue;
        qreal mayor = 0;
        QTreeWidgetItem *ancha = nullptr;
        for (int fila = qMax(primera, 0); fila <= ultima; ++fila) {
            QTreeWidgetItem *item = lista->topLevelItem(fila);
            if (!item)
                break;
            const qreal w = ancho_estimado(item->text(columna));
            if (w > mayor) {
                mayor = w;
                ancha = item;
            }
        }
        if (!ancha)
            continue;
        const bool adornos =
            ancha->data(columna, Qt::CheckStateRole).isValid() || !ancha->icon(columna).isNull();
        if (!adornos && qCeil(mayor) + margenes <= lista->columnWidth(columna))
            continue;
        // Measured as the list draws it: text, margins, check box and icon.
        const QModelIndex indice = lista->indexFromItem(ancha, columna);
        QStyleOptionViewItem opcion;
        (lista->*&OpcionDeVista::initViewItemOption)(&opcion);
        const int necesita = lista->itemDelegateForIndex(indice)->sizeHint(opcion, indice).width() + 1;
        if (necesita > lista->columnWidth(columna))
            lista->setColumnWidth(columna, necesita);
    }
}

} // namespace

void valores_enteros(QTreeWidget *lista, std::function<bool(int columna)> de_valores)
{
    const char *const marca = "orv_valores_enteros";
    if (lista->property(marca).toBool())
        return;
    lista->setProperty(marca, true);
    QObject::connect(lista->model(), &QAbstractItemModel::rowsInserted, lista,
                     [lista, de_valores](const QModelIndex &padre, int primera, int ultima) {
                         if (!padre.isValid())
                             ensancho_columnas(lista, de_valores, primera, ultima);
                     });
    QObject::connect(lista->model(), &QAbstractItemModel::dataChanged, lista,
                     [lista, de_valores](const QModelIndex &desde, const QModelIndex &hasta, const QList<int> &roles) {
                         const auto cambia = [&](int rol) { return roles.isEmpty() || roles.contains(rol); };
                         if (!desde.parent().isValid() &&
                             (cambia(Qt::DisplayRole) || cambia(Qt::CheckStateRole) || cambia(Qt::DecorationRole)))
                             ensancho_columnas(lista, de_valores, desde.row(), hasta.row());
                     });
}

namespace {
const QString kBotonera = QStringLiteral("botonera");
}

QHBoxLayout *botonera(std::initializer_list<QWidget *> botones)
{
    auto *fila = new QHBoxLayout;
    // Known as the form's row of buttons, should the form have to scroll.
    fila->setObjectName(kBotonera);
    fila->addStretch();
    for (QWidget *b : botones)
        fila->addWidget(b);
    return fila;
}

namespace {

// Takes the Enter that a field of the form left unused before the dialog
// hands it to its default button. A focused button takes its own Enter and
// never lets it reach the form.
class EnterSinBoton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == parent() && evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

void enter_sin_boton(QDialog *form) { form->installEventFilter(new EnterSinBoton(form)); }

namespace {

// Scrolls the area until the whole of the control shows, as far as the
// area can show it (the area's own routine only brings a field's cursor in).
void muestro_entero(QScrollArea *area, const QWidget *control)
{
    const QRect r(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
}

// The window's frame: known once it is shown; before, room for a title bar
// and borders.
QSize marco_ventana(const QWidget *ventana)
{
    if (ventana->isVisible()) {
        const QSize marco = ventana->frameGeometry().size() - ventana->geometry().size();
        if (marco.width() > 0 && marco.height() > 0)
            return marco;
    }
    const int alto = ventana->fontMetrics().height();
    return {16, 16 + 2 * alto};
}

// The inside of a form's scroll area. At a width it needs the least height
// its contents take there, a wrapped note among them; the toolkit would ask
// for the height they like best, and the area would scroll with room to
// spare.
class DentroArea : public QWidget {
public:
    using QWidget::QWidget;

    int heightForWidth(int ancho) const override
    {
        const QLayout *l = layout();
        if (!l || !l->hasHeightForWidth())
            return QWidget::heightForWidth(ancho);
        return qMax(l->totalMinimumHeightForWidth(ancho), minimumHeight());
    }
};

// The contents of a form, in a scroll area that takes their whole size while
// the screen has room for it.
class AreaContenido : public QScrollArea {
public:
    AreaContenido(QWidget *form, QLayout *botones) : QScrollArea(form), botones_(botones)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize minimumSizeHint() const override { return ajustado(widget()->minimumSizeHint()); }
    QSize sizeHint() const override { return ajustado(widget()->sizeHint()); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The contents changed what they need (a panel shown): the form
        // grows for it, up to the screen.
        if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(objeto, evento);
    }

private:
    // What the contents ask for, bounded to the room the screen leaves them
    // beside the form's frame, margins and buttons; a scroll bar takes its
    // room beside them.
    QSize ajustado(QSize pedido) const
    {
        const QWidget *form = parentWidget();
        QSize lugar = lugar_en_pantalla(form);
        if (const QLayout *l = form->layout()) {
            const QMargins m = l->contentsMargins();
            const int abajo = botones_ ? l->spacing() + botones_->minimumSize().height() : 0;
            lugar -= QSize(m.left() + m.right(), m.top() + m.bottom() + abajo);
        }
        const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QSize s = pedido;
        if (s.height() > lugar.height())
            s.rwidth() += barra;
        if (s.width() > lugar.width())
            s.rheight() += barra;
        return s.boundedTo(lugar).expandedTo(QSize(barra * 3, barra * 3));
    }

    QLayout *botones_;
};

} // namespace

QSize lugar_en_pantalla(const QWidget *form)
{
    const QWidget *ventana = form->window();
    const QScreen *pantalla = ventana->screen();
    if (!pantalla)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return pantalla->availableGeometry().size() - marco_ventana(ventana);
}

void contenido_y_botones(QWidget *form, QLayout *contenido, QLayout *botones)
{
    auto *area = new AreaContenido(form, botones);
    auto *dentro = new DentroArea(area);
    // The controls move into the area in the order they were made, so Tab
    // visits them as before; a control's own children go with it.
    QSet<QWidget *> enContenido;
    std::function<void(QLayout *)> junto = [&](QLayout *l) {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem *item = l->itemAt(i);
            if (item->widget())
                enContenido.insert(item->widget());
            else if (item->layout())
                junto(item->layout());
        }
    };
    junto(contenido);
    const QObjectList hijos = form->children();
    for (QObject *hijo : hijos)
        if (auto *w = qobject_cast<QWidget *>(hijo); w && enContenido.contains(w))
            w->setParent(dentro);
    contenido->setContentsMargins(0, 0, 0, 0);
    dentro->setLayout(contenido);
    area->setWidget(dentro);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(area, 1);
    if (botones) // a form whose commands are among its contents has none
        layout->addLayout(botones);
    // A control reached with Tab or a click comes into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *ahora) {
        if (ahora && area->widget()->isAncestorOf(ahora))
            muestro_entero(area, ahora);
    });
}

namespace {

// A form laid out in one column or row whose contents do not fit the room
// the screen leaves it (a small screen, a large desktop font): its contents
// move into a scroll area, as contenido_y_botones lays them out, and its row
// of buttons stays below them. A form that fits is left as it was made.
void a_la_pantalla(QWidget *form)
{
    auto *columna = qobject_cast<QBoxLayout *>(form->layout());
    if (!columna || columna->count() == 0)
        return;
    for (int i = 0; i < columna->count(); ++i)
        if (qobject_cast<QScrollArea *>(columna->itemAt(i)->widget()))
            return; // it scrolls already
    const QSize lugar = lugar_en_pantalla(form);
    const QSize minimo = form->minimumSizeHint();
    if (minimo.width() <= lugar.width() && minimo.height() <= lugar.height())
        return;
    QLayout *botones = nullptr;
    if (columna->direction() == QBoxLayout::TopToBottom) {
        QLayout *ultima = columna->itemAt(columna->count() - 1)->layout();
        if (ultima && ultima->objectName() == kBotonera)
            botones = ultima;
    }
    const QMargins margenes = columna->contentsMargins();
    const int separacion = columna->spacing();
    auto *contenido = new QBoxLayout(columna->direction());
    contenido->setSpacing(separacion);
    const int cuantos = columna->count() - (botones ? 1 : 0);
    for (int i = 0; i < cuantos; ++i) {
        const int estira = columna->stretch(0);
        QLayoutItem *item = columna->takeAt(0);
        if (QLayout *l = item->layout()) {
            contenido->addLayout(l, estira);
        } else if (QWidget *w = item->widget()) {
            contenido->addWidget(w, estira, item->alignment());
            delete item;
        } else {
            contenido->addItem(item);
            contenido->setStretch(i, estira);
        }
    }
    if (botones)
        columna->takeAt(0); // the row itself, now without a parent
    delete columna;
    contenido_y_botones(form, contenido, botones);
    form->layout()->setContentsMargins(margenes);
    form->layout()->setSpacing(separacion);
}

} // namespace

void tamano_cliente(QWidget *form, QSize especificado, bool fijo)
{
    a_la_pantalla(form);
    const QSize minimo = form->minimumSizeHint();
    const QSize tamano = especificado.expandedTo(minimo).boundedTo(lugar_en_pantalla(form)).expandedTo(minimo);
    if (fijo)
        form->setFixedSize(tamano);
    else
        form->resize(tamano);
}

QFont fuente(int puntos)
{
    QFont f = QApplication::font();
    f.setPointSize(puntos);
    return f;
}

namespace {

// The disabled pictures are made here from the normal ones: some themes and
// styles hand out a disabled state that looks enabled. Each is made when a
// size of it is first asked for, not every size up front: the tool bar's
// icons made at every size were a good part of the main window's start.
class IconoConApagado : public QIconEngine {
public:
    explicit IconoConApagado(QIcon base) : base_(std::move(base)) {}

    QPixmap pixmap(const QSize &tamano, QIcon::Mode modo, QIcon::State estado) override
    {
        if (modo != QIcon::Disabled)
            return base_.pixmap(tamano, modo, estado);
        const quint64 clave = (quint64(quint32(tamano.width())) << 32) | quint32(tamano.height());
        if (const auto hecho = apagados_.constFind(clave); hecho != apagados_.constEnd())
            return *hecho;
        const QPixmap normal = base_.pixmap(tamano, QIcon::Normal, estado);
        QStyleOption opcion;
        const QPixmap apagado =
            normal.isNull() ? normal : QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &opcion);
        apagados_.insert(clave, apagado);
        return apagado;
    }

    void paint(QPainter *pintor, const QRect &rect, QIcon::Mode modo, QIcon::State estado) override
    {
        const QPixmap p = pixmap(rect.size(), modo, estado);
        pintor->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - p.width()) / 2, (rect.height() - p.height()) / 2), p.size()),
            p);
    }

    QSize actualSize(const QSize &tamano, QIcon::Mode, QIcon::State estado) override
    {
        return base_.actualSize(tamano, QIcon::Normal, estado);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State estado) override
    {
        return base_.availableSizes(QIcon::Normal, estado);
    }

    QIconEngine *clone() const override { return new IconoConApagado(base_); }
    QString key() const override { return QStringLiteral("orv.iconoconapagado"); }
    bool isNull() override { return base_.isNull(); }

private:
    QIcon base_;
    QHash<quint64, QPixmap> apagados_;
};

} // namespace

QIcon icono(const char *nombre, QStyle::StandardPixmap reserva)
{
    QIcon base = QIcon::fromTheme(QString::fromLatin1(nombre));
    if (base.isNull())
        base = QApplication::style()->standardIcon(reserva);
    return QIcon(new IconoConApagado(std::move(base)));
}

namespace {
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
}

QString en_una_linea(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            continue; // the LF that follows makes the one blank
        if (c == u'\r' || c == u'\n' || c == u'\t')
            r += u' ';
        else if (c >= 0x20 && c != 0x7f)
            r += QChar(c);
    }
    return r;
}

void una_sola_linea(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        const QString texto = edit->text();
        const QString linea = en_una_linea(texto);
        if (linea == texto)
            return;
        const qsizetype cursor = edit->cursorPosition() - (texto.size() - linea.size());
        edit->setText(linea);
        edit->setCursorPosition(int(std::clamp<qsizetype>(cursor, 0, linea.size())));
    });
}

QDateEdit *selector_fecha(QWidget *padre, const char *nombre)
{
    auto *d = control<QDateEdit>(padre, nombre);
    // The toolkit takes the names of its calendar, and the day its weeks
    // start on, from the workstation's language, which may be English or
    // none ("C") where its buttons and dialogs already speak Spanish.
    d->setLocale(idioma_del_programa());
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // Made now, with the edit's names; the day that begins its weeks it
    // would take from the workstation.
    d->calendarWidget()->setFirstDayOfWeek(d->locale().firstDayOfWeek());
    return d;
}

EditFecha::EditFecha(QWidget *padre) : QLineEdit(padre)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    // Never narrower than a whole date: squeezed beside a control that takes
    // the room (a large font, a narrow form) it would show a cut one.
    QStyleOptionFrame opcion;
    initStyleOption(&opcion);
    const QFontMetrics fm = fontMetrics();
    // The edit's own margins and its cursor beside the text.
    const QSize texto(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * 2 + 1, fm.height());
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, texto, this).width());
}

QDate EditFecha::fecha() const { return QDate::fromString(text(), kFormatoFecha); }

bool EditFecha::vacia() const
{
    const QString t = text();
    return std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
}

void EditFecha::setFecha(const QDate &fecha) { setText(fecha.isValid() ? fecha.toString(kFormatoFecha) : QString()); }

EditImporte::EditImporte(QWidget *padre, int decimales) : QLineEdit(padre), decimales_(decimales)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool legible(const QString &texto, int decimales)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    const QString fraccion = decimales > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(decimales) : QString();
    if (!QRegularExpression(QStringLiteral("^-?\\d{1,15}") + fraccion + u'$').match(t).hasMatch())
        return false;
    // Amounts, quantities and prices are stored as doubles: a number no
    // double holds would be stored as another one (123456789012345.68 as
    // 123456789012345.69).
    const Dinero tecleado = Dinero::de_texto(t);
    return Dinero::de_double(tecleado.a_double()) == tecleado;
}

bool EditImporte::legible() const { return kit::legible(text(), decimales_); }

QString EditImporte::importe() const
{
    QString t = text().trimmed();
    if (t.endsWith(u'.'))
        t.chop(1);
    if (t.isEmpty() || t == u"-")
        return QString();
    return t;
}

void EditImporte::setImporte(const QString &importe) { setText(importe.trimmed()); }

Chequeos &Chequeos::exijo(std::function<bool()> pasa, const QString &control, const QString &mensaje)
{
    lista_.append({std::move(pasa), {control, mensaje}});
    return *this;
}

Chequeos &Chequeos::exijo(std::function<bool()> pasa, const QWidget *control, const QString &mensaje)
{
    return exijo(std::move(pasa), control ? control->objectName() : QString(), mensaje);
}

Chequeos &Chequeos::legible(const EditImporte *importe, const QString &mensaje)
{
    return exijo([importe] { return importe->legible(); }, importe, mensaje);
}

std::optional<Falla> Chequeos::primera() const
{
    for (const Chequeo &c : lista_)
        if (!c.pasa())
            return c.falla;
    return std::nullopt;
}

bool rechazo(QWidget *form, const std::optional<Falla> &falla)
{
    if (!falla)
        return false;
    mensaje_error(falla->mensaje);
    QWidget *control = falla->control.isEmpty() ? nullptr : form->findChild<QWidget *>(falla->control);
    if (!control)
        return true;
    // Every page (of tabs or a stack) that holds the control comes forward.
    for (QWidget *w = control; w && w != form; w = w->parentWidget()) {
        auto *pila = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!pila)
            continue;
        if (auto *pestanas = qobject_cast<QTabWidget *>(pila->parentWidget()))
            pestanas->setCurrentWidget(w);
        else
            pila->setCurrentWidget(w);
    }
    control->setFocus(Qt::OtherFocusReason);
    // In a form whose contents scroll, the control comes into view.
    for (QWidget *w = control->parentWidget(); w && w != form; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            muestro_entero(area, control);
    return true;
}

} // namespace kit
