// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window: tool bar, main menu and status line. It owns no data;
// each command opens a form of document entry or of the listings, or calls
// a shared document object. The commands are dispatched through one table
// (comandosprincipal.cpp); a command whose form or document object belongs
// to a subsystem not built yet has no handler there and its item stays
// disabled. The first activation completes start-up.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;
class QProgressBar;
class QToolBar;
class ObjetosGlobales;
class TPrincipal;

using ManejadorComando = std::function<void(TPrincipal &)>;

struct ComandoPrincipal {
    const char *nombre; // objectName of the menu item (or tool button) it serves
    ManejadorComando manejador;
};

// Every command with a handler; the items of the window that are not here
// are disabled. Names that are not items: "bajarTipoDeCambioAutomatico",
// the first activation's download of today's rates.
const QList<ComandoPrincipal> &comandos_principal();

// The values of "ADUANA.INI" read when the program starts (no command uses them).
extern QString usuario_aduana;
extern QString clave_aduana;
void leo_usuario_aduana();

class TPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TPrincipal(QWidget *parent = nullptr);
    ~TPrincipal() override;

    void setObjetos(ObjetosGlobales *og) { og_ = og; }
    ObjetosGlobales *objetos() const { return og_; }
    // The splash that the first activation hides and releases.
    void setSplash(QWidget *splash) { splash_ = splash; }

    // Gives a command its handler (and enables its items).
    void cableo(const QString &nombre, ManejadorComando manejador);
    // Runs a command; a failure shows its message and the window goes on.
    void ejecuto_comando(const QString &nombre);
    QAction *accion(const QString &nombre) const { return acciones_.value(nombre); }

    // The first-activation steps; they run once.
    void FormActivate();
    bool Primera = true;

    QToolBar *ToolBar1 = nullptr;
    QProgressBar *MenuPrincipalPbar = nullptr;

signals:
    // The first activation has finished.
    void activado();

protected:
    bool event(QEvent *e) override;
    QMenu *createPopupMenu() override;

private:
    QMenu *menu(QWidget *padre, const char *nombre, const QString &titulo);
    QAction *item(QMenu *m, const char *nombre, const QString &titulo, bool visible = true);
    void separador(QMenu *m);
    void creo_menu();
    void creo_barra();

    ObjetosGlobales *og_ = nullptr;
    QWidget *splash_ = nullptr;
    QHash<QString, QAction *> acciones_;
    // The actions each command runs: its menu item and any tool button.
    QMultiHash<QString, QAction *> porComando_;
    QHash<QString, ManejadorComando> manejadores_;
};
