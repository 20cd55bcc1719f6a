// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window: its menus and tool bar as the users know them, the
// command table, and the first activation.
#include "app/objetosglobales.h"
#include "app/tinicio.h"
#include "report/fuentesimpresas.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "common/errorsistema.h"
#include "common/registro.h"
#include "common/settings.h"
#include "common/tformatsettings.h"
#include "data/esquemafacturacion.h"
#include "formularios.h"
#include "masterdata/configuracion.h"
#include "masterdata/tipo_de_cambio.h"
#include "scripteddialogs.h"
#include "tempregistry.h"
#include "testdb.h"

#include <QAction>
#include <functional>
#include <QLabel>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {

// "path [objectName] flags": hidden, disabled-by-design and shortcuts.
void vuelco(const QMenu *m, const QString &ruta, QStringList &lineas)
{
    // Walks one menu depth-first and appends one line per item to lineas. A separator is written
    // as the parent path plus "/-", so the expected listing also pins where each separator sits
    // and how many there are.
    for (QAction *a : m->actions()) {
        if (a->isSeparator()) {
            lineas << ruta + QStringLiteral("/-");
            continue;
        }
        // The bracket holds the submenu's objectName when the item opens a submenu, and the
        // action's own objectName otherwise. A submenu entry therefore reads as, for example,
        // "Archivo/Clientes [Clientes1]", and its children follow with the longer path.
        QString l = ruta + u'/' + a->text() + QStringLiteral(" [") +
                    (a->menu() ? a->menu()->objectName() : a->objectName()) + u']';
        // Only visibility and the shortcut are appended. An item that is visible but disabled
        // looks the same here as an enabled one.
        if (!a->isVisible())
            l += QStringLiteral(" hidden");
        // The shortcut is appended in QKeySequence's text form, for example " F4" or "
        // Ctrl+Alt+S", after any " hidden".
        if (!a->shortcut().isEmpty())
            l += u' ' + a->shortcut().toString();
        lineas << l;
        // The recursion extends the path with the item's text, not its objectName. Renaming a menu
        // caption therefore changes every line below it.
        if (a->menu())
            vuelco(a->menu(), ruta + u'/' + a->text(), lineas);
    }
}

// Lists the menu bar's top-level entries, each followed by its full subtree from vuelco. Every
// action of the menu bar must carry a menu, because a->menu() is dereferenced without a check.
QStringList menus(TPrincipal &p)
{
    QStringList lineas;
    // The top level has no path prefix. Its lines are "Text [objectName]" without a leading slash,
    // unlike the nested lines.
    for (QAction *a : p.menuBar()->actions()) {
        lineas << a->text() + QStringLiteral(" [") + a->menu()->objectName() + u']';
        vuelco(a->menu(), a->text(), lineas);
    }
    return lineas;
}

// Pins the whole menu tree at once: captions, object names, order, separators, hidden items and
// shortcuts. Any change to the menus has to be mirrored in esperado.
TEST(Principal, MenusAreThoseUsersKnow)
{
    TPrincipal p;
    const QStringList esperado{
        "Archivo [Archivo1]",
        "Archivo/Clientes [Clientes1]",
        "Archivo/Clientes/Nuevo [Nuevo2] hidden",
        "Archivo/Clientes/Modificar [Modificar4]",
        "Archivo/Conceptos [Conceptos1]",
        "Archivo/Conceptos/Nuevo [Nuevo3]",
        "Archivo/Conceptos/Modificar [Modificar6]",
        "Archivo/Conceptos/Eliminar [Eliminar4]",
        "Archivo/Tipos de Cambio [iposdeCambio1]",
        "Archivo/CC [CC1] hidden",
        "Archivo/Estados EDocs [EstadosEDocs1] hidden",
        "Archivo/Verificar incongruencias [Verificarincongruencias1] hidden",
        "Archivo/-",
        "Archivo/Configuracion [Configuracion1] F4",
        "Archivo/Consola SQL [consolaSQL1] hidden Ctrl+Alt+S",
        "Facturas [Facturas1]",
        "Facturas/Nueva [DesdeCRT1]",
        "Facturas/-",
        "Facturas/Editar adenda [Editaradenda1]",
        "Facturas/Modificar [Modificar1]",
        "Facturas/Duplicar [Duplicar1]",
        "Facturas/Eliminar Proforma [EliminarProforma1]",
        "Facturas/-",
        "Facturas/Numerar [Numerar1]",
        "Facturas/-",
        "Facturas/Eliminar [Eliminar1] hidden",
        "Facturas/Anular [Anular1]",
        "Facturas/-",
        "Facturas/Imprimir [Imprimir1]",
        "Facturas/Exportar Impresion [Exportar1]",
        "Facturas/Exportar Impresion Lista [ExportarImpresionLista1]",
        "Facturas/Importar Impresion [ImportarImpresion1]",
        "Facturas/-",
        "Facturas/Envio DGI [EnvioDGI1] F5",
        "Facturas/Envio DGI por lotes [EnvioDGIporlotes1]",
        "Facturas/-",
        "Facturas/Actualizar saldos por cliente [ActualizarSaldos1]",
        "Recibos [Recibos1]",
        "Recibos/Nuevo [Nuevo1]",
        "Recibos/Modificar [Modificar2]",
        "Recibos/Eliminar [Eliminar2]",
        "Recibos/Imprimir [Imprimir2]",
        "Recibos/Exportar Impresion Lista [ExportarImpresionLista2]",
        "Recibos/Importar Impresion [ImportarImpresion2]",
        "Recibos/Enviar por mail [Enviarpormail1]",
        "Notas de Crédito [NotasdeCredito1]",
        "Notas de Crédito/Nueva [Nueva1]",
        "Notas de Crédito/Modificar [Modificar3]",
        "Notas de Crédito/-",
        "Notas de Crédito/Numerar [Numerar2]",
        "Notas de Crédito/-",
        "Notas de Crédito/Eliminar [Eliminar3] hidden",
        "Notas de Crédito/Imprimir [Imprimir3]",
        "Notas de Crédito/Exportar Impresion Lista [ExportarImpresionLista3]",
        "Notas de Crédito/Importar Impresion [ImportarImpresion3]",
        "Notas de Crédito/-",
        "Notas de Crédito/Envio DGI [EnviarDGI1]",
        "Notas de Crédito/Envio DGI por lotes [EnvioDGIporlotes2]",
        "Notas de Débito [NotasdeDebito1]",
        "Notas de Débito/Nueva [Nueva2]",
        "Notas de Débito/Modificar [Modificar5] hidden",
        "Notas de Débito/Eliminar [Eliminar51] hidden",
        "Notas de Débito/Imprimir [Imprimir4] hidden",
        "Notas de Débito/-",
        "Notas de Débito/Envio DGI [EnvioDGI3]",
        "Remitos [Remitos1]",
        "Remitos/Nuevo [Nuevo4]",
        "Remitos/Listado [Listado1]",
        "Remitos/-",
        "Remitos/Envio DGI [EnvioDGI2]",
        "Remitos/Envio DGI por lotes [EnvioDGIporlotes3]",
        "Resguardos [Resguardos1]",
        "Resguardos/Nuevo [Nuevo5]",
        "Resguardos/Editar adenda [ResEditarAdenda]",
        "Resguardos/Duplicar [Duplicar2]",
        "Resguardos/Marcar como [MarcarComo1]",
        "Resguardos/Marcar como/Rechazado [Rechazado1]",
        "Resguardos/Marcar como/No rechazado [Norechazado1]",
        "Resguardos/-",
        "Resguardos/Consultar [Consultar1]",
        "Resguardos/-",
        "Resguardos/Envio DGI [EnviarDGI2]",
        "Resguardos/Envio DGI por lotes [EnvioDGIporlotes4]",
        "Resguardos/-",
        "Resguardos/Listado [Listado2]",
        "Listados [Listados1]",
        "Listados/Documentos emitidos [Documentosemitidos1]",
        "Listados/Facturas [ListadoFacturas1]",
        "Listados/Facturas/Afectaciones de facturas [Afectacionesdefacturas1]",
        "Listados/Facturas/Facturas DGI [FacturasDGI1]",
        "Listados/Facturas/Facturas con saldo [Adeudados1]",
        "Listados/Facturas/Buscar por cliente [Facturas2]",
        "Listados/Facturas/Buscar por contenido [ConsultarReferencia1]",
        "Listados/Facturas/Vencimiento de Facturas [VencimientodeFacturas1]",
        "Listados/Facturas/Facturas Anuladas [FacturasAnuladas1]",
        "Listados/Operaciones [Estadodecuenta1]",
        "Listados/Cobranzas [Cobranzadia1]",
        "Listados/Calculo de Comisiones [CalculodeComisiones1]",
        "Listados/Clientes [Clientes2]",
        "Listados/Referencias [Referencias1] hidden",
        "Listados/Detalle de Cobranzas [DetalledeCobranzas1]",
        "Listados/Cheques Diferidos [ChequesDiferidos1]",
        "Listados/Saldo Clientes [SaldoClientes1]",
        "Listados/Resumen de Deudores [ResumendeDeudores1]",
        "Listados/Recibos a Cuenta [RecibosaCuenta1]",
        "Listados/Crts no facturados [Crtsnofacturados1]",
        "Listados/Inconsistencias [Inconsistencias1]",
        "Listados/Listado Estudio Contable [menListadoEstudio] hidden",
        "Acerca [Acerca1]",
        "Acerca/Novedades [Novedades1]",
        "Acerca/-",
        "Acerca/Acerca de... [Acercade1]",
    };
    // Both lists are joined with newlines and compared as std::string, so a failure prints one
    // readable multi-line diff rather than a per-element QStringList mismatch.
    EXPECT_EQ(menus(p).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Facturacion Orvelinas"));
}

TEST(Principal, ToolBarButtonsRunTheirMenuCommands)
{
    TPrincipal p;
    QStringList botones;
    // Each bar entry reads "objectName=text", and separators keep their objectName with "-" as
    // text. Separators therefore count as named, ordered entries of the bar.
    for (QAction *a : p.ToolBar1->actions())
        botones << a->objectName() + u'=' + (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(botones,
              QStringList({"ToolButton1=Nueva Factura", "ToolButton2=Nuevo Recibo", "ToolButton4=Nueva Nota de Credito",
                           "ToolButton3=Cuenta Corriente", "ToolButton6=-", "ToolButton5=Cobranzas", "ToolButton7=-",
                           "ToolButton8=Detalle Facturas"}));
    // A tool button follows the command it runs.
    const struct {
        // The button's objectName, looked up with accion.
        const char *boton;
        // The command name given to cableo. ToolButton3's command has the same name as the button
        // itself.
        const char *comando;
    } enlaces[] = {{"ToolButton1", "DesdeCRT1"},   {"ToolButton2", "Nuevo1"},       {"ToolButton4", "Nueva1"},
                   {"ToolButton3", "ToolButton3"}, {"ToolButton5", "Cobranzadia1"}, {"ToolButton8", "Facturas2"}};
    // Each pair gets a fresh window, so a handler wired for one pair cannot leave another button
    // enabled.
    for (const auto &e : enlaces) {
        TPrincipal w;
        QStringList corridos;
        const QString comando = QString::fromLatin1(e.comando);
        // An empty handler must leave the button disabled. Wiring a real one must enable it, and
        // triggering the button must run that handler exactly once.
        w.cableo(comando, {});
        EXPECT_FALSE(w.accion(e.boton)->isEnabled()) << e.boton;
        // comando is captured by value, and corridos by reference, so the test can read what ran
        // after the trigger.
        w.cableo(comando, [&corridos, comando](TPrincipal &) { corridos << comando; });
        EXPECT_TRUE(w.accion(e.boton)->isEnabled()) << e.boton;
        w.accion(e.boton)->trigger();
        EXPECT_EQ(corridos, QStringList({comando})) << e.boton;
    }
}

TEST(Principal, ToolBarShowsEachCommandAsItIs)
{
    TPrincipal p;
    // Only DesdeCRT1 gets a handler before the snapshot. The other buttons appear in their unwired
    // state.
    p.cableo("DesdeCRT1", [](TPrincipal &) {});
    // The window's font is expected at 8 points, before the fixed size below is applied for miro.
    EXPECT_EQ(p.font().pointSize(), 8);
    p.resize(883, 422);
    miro(&p, QStringLiteral("Principal"));

    // Icons of their own: none missing, no two alike, no floppy disk.
    const QImage disquete = p.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32).toImage();
    // Normal-state images seen so far, used to reject two buttons sharing a picture.
    QList<QImage> vistas;
    for (const char *nombre :
         {"ToolButton1", "ToolButton2", "ToolButton4", "ToolButton3", "ToolButton5", "ToolButton8"}) {
        SCOPED_TRACE(nombre);
        const QIcon icono = p.accion(nombre)->icon();
        const QImage normal = icono.pixmap(32, QIcon::Normal).toImage();
        // ASSERT ends the whole test, not only this button, when an icon has no normal pixmap.
        ASSERT_FALSE(normal.isNull());
        EXPECT_NE(normal, disquete);
        EXPECT_FALSE(vistas.contains(normal));
        vistas << normal;
        // A disabled command looks disabled: its picture is another, and grey.
        const QImage apagado = icono.pixmap(32, QIcon::Disabled).toImage();
        EXPECT_NE(apagado, normal);
        // allGray holds only if every pixel has equal red, green and blue, so a tinted disabled
        // icon fails.
        EXPECT_TRUE(apagado.allGray());
        // Enabled exactly when its command has a handler.
        const QString comando = p.accion(nombre)->property("comando").toString();
        bool cableado = false;
        // Looks the command up in comandos_principal. If no entry matches, cableado stays false,
        // so the widget must be disabled. With duplicate names the last match decides.
        for (const ComandoPrincipal &c : comandos_principal())
            if (QLatin1String(c.nombre) == comando)
                cableado = bool(c.manejador);
        // Checks the tool button widget itself, not only its QAction, because the widget is what
        // the user sees greyed out.
        EXPECT_EQ(p.ToolBar1->widgetForAction(p.accion(nombre))->isEnabled(), cableado);
    }

    // Right-clicking the bar or the menu offers nothing that hides the bar.
    struct Ventana : TPrincipal {
        using TPrincipal::createPopupMenu;
    } v;
    // A null popup means right-clicking the bar or the menu bar offers no entry to hide the tool
    // bar.
    EXPECT_EQ(v.createPopupMenu(), nullptr);
}

TEST(Principal, EveryCommandIsServedButTheOneDisabledByDesignAndFailuresKeepTheWindowGoing)
{
    ScriptedDialogs dialogos;
    TPrincipal p;
    // Every item of the menus and every button of the tool bar (a hidden
    // item reads as disabled whatever serves it).
    QStringList inactivos;
    int vistos = 0;
    // A std::function is used so the lambda can call itself for nested submenus.
    const std::function<void(const QMenu *)> recorro = [&](const QMenu *m) {
        for (QAction *a : m->actions()) {
            if (a->isSeparator())
                continue;
            // Items that open a submenu are walked into but not counted themselves; only leaf
            // commands count.
            if (a->menu()) {
                recorro(a->menu());
                continue;
            }
            // Hidden items are skipped before counting. Their enabled state is not checked here.
            if (!a->isVisible())
                continue;
            // vistos counts visible leaf menu items plus non-separator tool buttons, which must
            // total 77. Adding or hiding a command changes this number.
            ++vistos;
            if (!a->isEnabled())
                inactivos << a->objectName();
        }
    };
    for (QAction *a : p.menuBar()->actions())
        recorro(a->menu());
    for (QAction *a : p.ToolBar1->actions()) {
        if (a->isSeparator())
            continue;
        ++vistos;
        if (!a->isEnabled())
            inactivos << a->objectName();
    }
    EXPECT_EQ(vistos, 77);
    EXPECT_EQ(inactivos, QStringList());
    // A command without its handler waits disabled.
    p.cableo("Acercade1", {});
    EXPECT_FALSE(p.accion("Acercade1")->isEnabled());
    // Eliminar3 is a hidden item in the menu listing. Even with a handler it must stay disabled.
    p.cableo("Eliminar3", [](TPrincipal &) {});
    EXPECT_FALSE(p.accion("Eliminar3")->isEnabled());

    // A handler that throws EOrvError must show its text as an error message, and the command must
    // remain enabled for another try.
    p.cableo("Modificar2", [](TPrincipal &) { throw EOrvError(QStringLiteral("Ese recibo no existe")); });
    p.accion("Modificar2")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList({"Ese recibo no existe"}));
    EXPECT_TRUE(p.accion("Modificar2")->isEnabled());
    // A failure that carries the system-error report is shown in its window.
    const EErrorSistema informe(QStringLiteral("ImpQuery"), QStringLiteral("Falta el where en la consulta"), nullptr,
                                QStringLiteral("update t set a = 1"));
    // The report is captured by reference and thrown as a copy from inside the handler.
    p.cableo("Modificar2", [&](TPrincipal &) { throw informe; });
    p.accion("Modificar2")->trigger();
    // The system-error report must be shown through systemErrors with its full informe() text.
    EXPECT_EQ(dialogos.systemErrors, QStringList{informe.informe()});
    // The second failure must not add a plain error message: the count is still the one from the
    // first throw.
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1);
}

// The paper print, export and import commands of every kind, each under
// its menu and served (the debit note's print is hidden, not disabled).
TEST(Principal, EveryPrintExportAndImportCommandIsServed)
{
    TPrincipal p;
    const struct {
        const char *menu, *accion, *texto;
    } comandos[] = {
        {"Facturas1", "Imprimir1", "Imprimir"},
        {"Facturas1", "Exportar1", "Exportar Impresion"},
        {"Facturas1", "ExportarImpresionLista1", "Exportar Impresion Lista"},
        {"Facturas1", "ImportarImpresion1", "Importar Impresion"},
        {"Recibos1", "Imprimir2", "Imprimir"},
        {"Recibos1", "ExportarImpresionLista2", "Exportar Impresion Lista"},
        {"Recibos1", "ImportarImpresion2", "Importar Impresion"},
        {"NotasdeCredito1", "Imprimir3", "Imprimir"},
        {"NotasdeCredito1", "ExportarImpresionLista3", "Exportar Impresion Lista"},
        {"NotasdeCredito1", "ImportarImpresion3", "Importar Impresion"},
        {"NotasdeDebito1", "Imprimir4", "Imprimir"},
    };
    // The debit note's print is a hidden item: shown, it is served.
    EXPECT_FALSE(p.accion("Imprimir4")->isVisible());
    // Made visible so the enabled check below reflects whether a handler serves the command, not
    // that the item is hidden.
    p.accion("Imprimir4")->setVisible(true);
    for (const auto &c : comandos) {
        SCOPED_TRACE(c.accion);
        QAction *a = p.accion(c.accion);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->text(), QString::fromUtf8(c.texto));
        // Finds the menu by objectName among the window's children. The action must be a direct
        // entry of that menu, not of a nested submenu.
        const QMenu *menu = p.findChild<QMenu *>(QLatin1String(c.menu));
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_TRUE(menu->actions().contains(a)) << c.menu;
    }
}

TEST(Principal, SplashShowsTheProgramAndItsVersion)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    Tinicio t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Facturacion Orvelina"));
    // The splash holds exactly two controls, in this order.
    EXPECT_EQ(controles(&t), (QStringList{"Image1", "version"}));
    EXPECT_EQ(t.version->text(), QStringLiteral("Version 1.2.3.0"));
    EXPECT_EQ(t.size(), QSize(546, 247));
    miro(&t, QStringLiteral("inicio"));
    // The label's position is checked after miro, at the splash's fixed 546 by 247 size.
    EXPECT_EQ(t.version->pos(), QPoint(144, 144));
    // The title names its family, as printed documents do, so that no
    // stand-in is searched for among the machine's fonts.
    EXPECT_EQ(t.Image1->font().family(), orv::rep::familia_impresa(QStringLiteral("Arial")));
    EXPECT_TRUE(t.Image1->font().bold());
}

TEST(Principal, HiddenSqlConsoleIsReachedByItsShortcut)
{
    TPrincipal p;
    int veces = 0;
    p.cableo("consolaSQL1", [&veces](TPrincipal &) { ++veces; });
    // The window must be shown and active before the key click, or the shortcut would not be
    // delivered. The command's menu item is hidden, yet its shortcut must still run the handler
    // once.
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    QTest::keyClick(&p, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(veces, 1);
}

// Database fixture for the first activation. SetUp creates the invoicing tables on the engine's
// connection and gives og the connection, a configuration and an exchange-rate table.
class PrimeraActivacionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped engine or a failed base SetUp leaves the fixture without tables, and the test
        // body is then not meaningful.
        if (IsSkipped() || HasFatalFailure())
            return;
        // script_tablas_facturacion yields one statement per entry for this engine, and each is
        // executed in order.
        for (const QString &sql : script_tablas_facturacion(db()->motor))
            exec(db(), sql);
        og.fact = db();
        og.configuracion = og.guardo(std::make_unique<Configuracion>(db()));
        og.tipoCambio1 = og.guardo(std::make_unique<tipo_de_cambio>(db()));
    }

    ObjetosGlobales og;
    // Temporary registry, so the activation's registry reads and writes do not reach the real
    // settings.
    TempRegistry registro;
};
ORV_DB_TEST_SUITE(PrimeraActivacionTest);

TEST_P(PrimeraActivacionTest, RunsOnceWithCaptionFormatsRatesAndListingSwitch)
{
    // Leading and trailing spaces are kept: the title below shows the name exactly as stored.
    og.configuracion->nombre_empresa = QStringLiteral("  ACME SA ");
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    int descargas = 0;
    TPrincipal p;
    p.setObjetos(&og);
    // The automatic rate download is replaced by a counter, so the test can see whether activation
    // asked for it.
    p.cableo("bajarTipoDeCambioAutomatico", [&descargas](TPrincipal &) { ++descargas; });
    QPointer<QWidget> splash = new QWidget;
    splash->show();
    p.setSplash(splash);
    // Separators are set to the opposite of the expected values. The activation must overwrite
    // them with ',' for thousands and '.' for decimals.
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().DecimalSeparator = u',';

    p.FormActivate();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Facturacion Orvelinas -   ACME SA "));
    EXPECT_EQ(FormatSettings().ThousandSeparator, u',');
    EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
    EXPECT_NE(og.indicadores, nullptr);
    ASSERT_NE(og.numeracion, nullptr);
    EXPECT_EQ(scalar(db(), "select valor from DGI00010 where ano = 2018").toInt(), 37275);
    EXPECT_EQ(dir_trabajo, QDir::currentPath());
    EXPECT_TRUE(datos_remolque_ampliados);
    // The rate table has no "Compra" rate for today, so the download must be requested exactly
    // once.
    EXPECT_EQ(descargas, 1); // no "Compra" for today
    EXPECT_FALSE(p.accion("menListadoEstudio")->isVisible());
    // LISTADOESTUDIO had no value. Activation creates it as "0" and keeps the listing item hidden.
    EXPECT_EQ(leo_reg_texto("LISTADOESTUDIO"), QStringLiteral("0")); // created as 0
    EXPECT_EQ(leo_reg_texto("Version"), QStringLiteral("1.2.3.0"));
    // The splash is only deleted once deferred deletions are processed. The QPointer then reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());

    // Activations after the first (a modal form closing) change nothing.
    TRegistro r;
    // Removing Version and resetting the decimal separator lets the test see whether a later
    // activation writes either of them again.
    ASSERT_TRUE(r.OpenKey(clave_programa(), false));
    r.DeleteValue(QStringLiteral("Version"));
    FormatSettings().DecimalSeparator = u',';
    QEvent activacion(QEvent::WindowActivate);
    // Both a real WindowActivate event and a direct FormActivate call must leave the title,
    // registry, formats and download count as they were after the first run.
    QCoreApplication::sendEvent(&p, &activacion);
    p.FormActivate();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Facturacion Orvelinas -   ACME SA "));
    EXPECT_TRUE(leo_reg_texto("Version").isEmpty());
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(descargas, 1);
}

TEST_P(PrimeraActivacionTest, StoredRateSkipsTheDownloadBlankCompanyKeepsTheCaptionListingShownWhenOne)
{
    og.configuracion->nombre_empresa = QStringLiteral("   ");
    // A "Compra" rate stored for today is what must make the activation skip the download.
    og.tipoCambio1->alta(QDate::currentDate().startOfDay(), QStringLiteral("Compra"), 40.5);
    grabo_reg_entero(QStringLiteral("LISTADOESTUDIO"), 1);
    int descargas = 0;
    TPrincipal p;
    p.setObjetos(&og);
    p.cableo("bajarTipoDeCambioAutomatico", [&descargas](TPrincipal &) { ++descargas; });
    // Sending WindowActivate alone must run the first activation: Primera is false afterwards.
    QEvent activacion(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&p, &activacion);
    EXPECT_FALSE(p.Primera);
    EXPECT_EQ(descargas, 0);
    // A company name of only spaces leaves the title without the " - " suffix.
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Facturacion Orvelinas"));
    // A stored LISTADOESTUDIO of 1 makes the study listing item visible.
    EXPECT_TRUE(p.accion("menListadoEstudio")->isVisible());
}

} // namespace
