// SPDX-License-Identifier: LicenseRef-Orvelina
// Test support for forms: what a form shows, read as lists of text so that a
// test compares tables, and a picture of the form to look at.
//
//   EXPECT_EQ(controles(&f), (QStringList{"paises", "Roles", ...}));
//   EXPECT_EQ(orden_tab(&f), (QStringList{"paises", "Roles", "idfiscal", "OKBtn", "CancelBtn"}));
//   EXPECT_EQ(items(f.Roles, true), (QStringList{"EXPORTADOR|EXP", "IMPORTADOR|IMP"}));
//   EXPECT_EQ(filas(f.Lista), (QStringList{"EXPORTADOR|BRASIL|BR-1"}));
//   miro(&f, "formOperador");   // the picture, and no text cut
//
// A modal form opened by the form under test is answered through the
// scripted dialogs (ScriptedDialogs::answerForm), never with timers.
#pragma once

#include "qtprinters.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QFont>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QObject;
class QTreeWidget;
class QWidget;

// The items of a combo, in order; with datos, "text|data".
QStringList items(const QComboBox *combo, bool datos = false);

// The rows of a list, table or tree (top level): the displayed text of each
// column joined with "|".
QStringList filas(const QAbstractItemView *vista);

// Shows the list's window and clicks, as the clerk does, its first row and
// then the empty space under its rows: no row is chosen any more, though the
// list keeps that row as its current one (as after a Tab into it).
void ninguna_elegida(QTreeWidget *lista);

// The column headers of a list, table or tree.
QStringList cabeceras(const QAbstractItemView *vista);

// The named controls (widgets and actions) of a form, in creation order;
// the toolkit's own inner parts are left out.
QStringList controles(const QObject *form);

// The named controls that Tab visits, in order, from the first.
QStringList orden_tab(QWidget *form);

// Labels, buttons, tabs and column titles showing a text that does not fit
// them, as "name: text", and amounts, numbers and dates that a list's cell
// shows cut, as "list[row,column]: text".
QStringList textos_cortados(QWidget *form);

// Shows the form offscreen, lays it out and saves its picture in the build
// folder ($ORV_BUILD_DIR/formularios/<nombre>.png); the file's path.
QString guardo_png(QWidget *form, const QString &nombre);

// The picture of the form, and a failure for every text cut.
void miro(QWidget *form, const QString &nombre);

// The application's font at factor times its size while this lives; the
// font it had comes back after it.
class LetraAgrandada {
public:
    explicit LetraAgrandada(double factor);
    ~LetraAgrandada();
    LetraAgrandada(const LetraAgrandada &) = delete;
    LetraAgrandada &operator=(const LetraAgrandada &) = delete;

private:
    QFont usual_;
};

// Whether the widget shows whole inside its window: no edge of the window
// nor of a scrolled part cuts it.
bool entero_en_ventana(QWidget *w);

// Forms over a prepared database, on both engines (ORV_DB_TEST_SUITE): the
// fixture's database holds the shipped invoicing tables; a suite adds its
// tables and rows in prepara(). Messages and forms that the form under test
// opens are answered by `dialogos`.
class FormularioTest : public DbTest {
protected:
    void SetUp() override;
    virtual void prepara() {}

    ScriptedDialogs dialogos;
};
