// SPDX-License-Identifier: LicenseRef-Orvelina
// The form kit: every form of the program is built with it, one way.
//
// A form's constructor
//   1. names itself and sets its caption:    kit::preparo(this, "formOperador", "Operador Economico Autorizado");
//   2. creates its controls in the specified tab order (Tab follows creation),
//      each with its specified objectName:    paises = kit::control<QComboBox>(this, "paises");
//   3. lays them out, never by pixels:        auto *filas = kit::filas();
//                                             kit::fila(filas, "Label1", "Pais:", paises);
//                                             layout->addLayout(kit::botonera({OKBtn, CancelBtn}));
//      (a large form: kit::contenido_y_botones(this, contenido, kit::botonera({...})));
//   4. asks for its specified client size:    kit::tamano_cliente(this, {345, 130});
//      (a larger font or a longer text makes it grow instead of cutting).
// Its OK handler runs the checks in the specified order; the first failing
// one shows its message in an error box and focuses its control:
//   if (kit::rechazo(this, kit::Chequeos()
//                              .exijo([&] { return paises->currentIndex() >= 0; }, paises, "Debe seleccionar Pais")
//                              .exijo(...)
//                              .primera()))
//       return;
// Widget-free rules classes return the same kit::Falla (control by name).
// Masked dates and amounts: kit::EditFecha, kit::EditImporte (its text
// checked with Chequeos::legible before the form reads it). Icons:
// kit::icono. A modal form is run through orv::dialogs().exec(form), never
// its own exec(), so that tests answer it.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QSize>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

class QDate;
class QDateEdit;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;

namespace kit {

// The form's name (its objectName) and caption.
void preparo(QWidget *form, const char *nombre, const QString &titulo);

// A text as one line: a line break (CR LF, LF or CR) or a tab becomes a
// blank, and any other control character is dropped.
QString en_una_linea(const QString &texto);

// What the clerk types or pastes into a single-line box stays one line (see
// en_una_linea): a description copied from a mail keeps no line break that
// would glue its words in the CFE or split a row of a listing file, and no
// control character that makes the CFE no XML at all.
void una_sola_linea(QLineEdit *edit);

// A list that shows its values whole: as rows come in or their texts
// change, a column widens to its widest value (digits with blanks and
// separators: an amount, a number, a date), measured as the list draws it,
// check box and icon included. An amount cut to "123456…" would hide its
// last digits and its cents, a date cut to "10/11…" its year. Only values
// count: a caption, a name or a line of dashes widens nothing, and no column
// is narrowed. de_valores tells which columns hold values (all when empty).
// A list is set up once: the first call holds.
void valores_enteros(QTreeWidget *lista, std::function<bool(int columna)> de_valores = {});

// A control of the form with its specified name.
template <class W>
W *control(QWidget *padre, const char *nombre)
{
    auto *w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    if constexpr (std::is_base_of_v<QLineEdit, W>)
        una_sola_linea(w);
    if constexpr (std::is_base_of_v<QTreeWidget, W>)
        valores_enteros(w);
    return w;
}

// A push button with its name and caption.
QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto);

// Tab pages with their name; the form is kept wide enough to show every
// tab's caption whole.
QTabWidget *pestanas(QWidget *padre, const char *nombre);

// A column of labelled rows, to be added to the form's layout.
QFormLayout *filas();

// One row: a label with its name and text (the control is its buddy), and
// the control. Returns the label.
QLabel *fila(QFormLayout *filas, const char *nombreEtiqueta, const QString &texto, QWidget *control);

// A list's column at its specified width, or wider when its title needs
// more room to be read whole.
void ancho_columna(QTreeView *lista, int columna, int ancho);

// Every column of the list at least as wide as its title needs to be read
// whole; columns wide enough already keep their width.
void titulos_enteros(QTreeView *lista);

// A row of buttons at the right end, in the given (tab) order.
QHBoxLayout *botonera(std::initializer_list<QWidget *> botones);

// A document form whose Enter in a field is no command: it presses no
// button (neither OK nor a command button that Qt would take for the
// default), so a clerk who ends a field with Enter neither accepts the
// document nor opens another window. Enter on a focused button still
// presses it, and Esc still cancels.
void enter_sin_boton(QDialog *form);

// Sizes the form to its specified client size, or larger when its contents
// need more room; with `fijo` (a dialog border) the clerk cannot resize it.
// Never larger than the screen leaves room for: a form laid out in one
// column or row whose contents need more than that has them scroll inside
// it, as contenido_y_botones does, its row of buttons (botonera) below them.
void tamano_cliente(QWidget *form, QSize especificado, bool fijo = false);

// The room the form's screen leaves for its client area: the screen's
// available size less the window's frame.
QSize lugar_en_pantalla(const QWidget *form);

// Lays the form out: its contents above, its row of buttons below. The
// contents show whole while the screen has room for them; on a screen too
// small for them (a small screen, a large desktop font) they scroll inside
// the form, so that the form never grows past the screen and its buttons
// stay on it. The controls keep their tab order, and the one that takes the
// focus comes into view.
void contenido_y_botones(QWidget *form, QLayout *contenido, QLayout *botones);

// The program's font at a specified point size ("8 pt" of a form).
QFont fuente(int puntos);

// An icon of the desktop's theme by its freedesktop name, the style's
// `reserva` when no theme has it. Its disabled state is drawn grey, so a
// disabled command looks disabled whatever the theme.
QIcon icono(const char *nombre, QStyle::StandardPixmap reserva);

// A masked date edit "dd/MM/yyyy".
class EditFecha : public QLineEdit {
public:
    explicit EditFecha(QWidget *padre = nullptr);
    // The typed date; invalid when the text is not a date.
    QDate fecha() const;
    // Left blank: the mask's separators alone, no digit typed.
    bool vacia() const;
    // An invalid date empties the edit.
    void setFecha(const QDate &fecha);
};

// A date picker "dd/MM/yyyy" with its name and the calendar it drops down.
// The calendar names months and days in Spanish, the week from Monday,
// whatever language the workstation is set to.
QDateEdit *selector_fecha(QWidget *padre, const char *nombre);

// Whether a typed text reads as an amount: blank, or an optional minus sign
// and at most 15 digits with at most `decimales` decimals after a point
// ("1500,50" does not: the decimal point is "."; nor does "1e5"), that a
// stored double keeps exactly (any of 15 significant digits).
bool legible(const QString &texto, int decimales);

// An amount edit, right-aligned. It keeps whatever the clerk types: a text
// that is no amount is refused by the form's OK with its message
// (Chequeos::legible), never dropped unseen while typing.
class EditImporte : public QLineEdit {
public:
    explicit EditImporte(QWidget *padre = nullptr, int decimales = 2);
    // The typed amount as plain decimal text ("-1234.5"), the form the exact
    // money type reads; empty when no amount was typed.
    QString importe() const;
    // From plain decimal text.
    void setImporte(const QString &importe);
    // Whether the text reads as an amount with the edit's decimals (the
    // free function legible).
    bool legible() const;

private:
    int decimales_;
};

// A failed check: the message for the clerk and the objectName of the
// control to focus (empty: none).
struct Falla {
    QString control;
    QString mensaje;
    bool operator==(const Falla &) const = default;
};

// Checks in the order they are added; each runs only when every earlier one
// passed, so a later check may rely on an earlier one.
class Chequeos {
public:
    Chequeos &exijo(std::function<bool()> pasa, const QString &control, const QString &mensaje);
    Chequeos &exijo(std::function<bool()> pasa, const QWidget *control, const QString &mensaje);
    // The amount edit's text reads as an amount (EditImporte::legible).
    Chequeos &legible(const EditImporte *importe, const QString &mensaje = QStringLiteral("Importe incorrecto"));
    // The first check that fails; nullopt when all pass.
    std::optional<Falla> primera() const;

private:
    struct Chequeo {
        std::function<bool()> pasa;
        Falla falla;
    };
    QList<Chequeo> lista_;
};

// With a failure: shows its message in an error box, brings up the tab page
// that holds its control and focuses the control; returns true (the form
// stays open). Without one: false.
bool rechazo(QWidget *form, const std::optional<Falla> &falla);

} // namespace kit
