// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/tprincipal.h"

#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "common/settings.h"
#include "common/tformatsettings.h"
#include "data/dbconn.h"
#include "masterdata/configuracion.h"
#include "masterdata/tipo_de_cambio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

QString usuario_aduana;
QString clave_aduana;

void leo_usuario_aduana()
{
    usuario_aduana = leo_ini_registro(QStringLiteral("ADUANA.INI"), QStringLiteral("CONFIG"), QStringLiteral("USER"));
    clave_aduana = leo_ini_registro(QStringLiteral("ADUANA.INI"), QStringLiteral("CONFIG"), QStringLiteral("PASS"));
}

namespace {

// Items that stay disabled whatever serves them.
const QStringList kSiempreDeshabilitados{QStringLiteral("Eliminar3")};

} // namespace

TPrincipal::TPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(QStringLiteral("Facturacion Orvelinas"));
    setFont(kit::fuente(8));
    resize(883, 422);
    creo_menu();
    creo_barra();

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    MenuPrincipalPbar = new QProgressBar(this);
    MenuPrincipalPbar->setObjectName(QStringLiteral("MenuPrincipalPbar"));
    MenuPrincipalPbar->setFixedWidth(306);
    statusBar()->addPermanentWidget(MenuPrincipalPbar);
    MenuPrincipalPbar->hide();

    for (QAction *a : std::as_const(acciones_))
        a->setEnabled(false);
    for (const ComandoPrincipal &c : comandos_principal())
        cableo(QString::fromLatin1(c.nombre), c.manejador);
}

TPrincipal::~TPrincipal() = default;

QMenu *TPrincipal::menu(QWidget *padre, const char *nombre, const QString &titulo)
{
    auto *m = new QMenu(titulo, padre);
    m->setObjectName(QString::fromLatin1(nombre));
    if (auto *barra = qobject_cast<QMenuBar *>(padre))
        barra->addMenu(m);
    else if (auto *sub = qobject_cast<QMenu *>(padre))
        sub->addMenu(m);
    return m;
}

QAction *TPrincipal::item(QMenu *m, const char *nombre, const QString &titulo, bool visible)
{
    const QString n = QString::fromLatin1(nombre);
    QAction *a = m->addAction(titulo);
    a->setObjectName(n);
    a->setVisible(visible);
    connect(a, &QAction::triggered, this, [this, n] { ejecuto_comando(n); });
    acciones_.insert(n, a);
    porComando_.insert(n, a);
    return a;
}

void TPrincipal::separador(QMenu *m) { m->addSeparator(); }

void TPrincipal::creo_menu()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *archivo = menu(barra, "Archivo1", QStringLiteral("Archivo"));
    QMenu *clientes = menu(archivo, "Clientes1", QStringLiteral("Clientes"));
    item(clientes, "Nuevo2", QStringLiteral("Nuevo"), false);
    item(clientes, "Modificar4", QStringLiteral("Modificar"));
    QMenu *conceptos = menu(archivo, "Conceptos1", QStringLiteral("Conceptos"));
    item(conceptos, "Nuevo3", QStringLiteral("Nuevo"));
    item(conceptos, "Modificar6", QStringLiteral("Modificar"));
    item(conceptos, "Eliminar4", QStringLiteral("Eliminar"));
    item(archivo, "iposdeCambio1", QStringLiteral("Tipos de Cambio"));
    item(archivo, "CC1", QStringLiteral("CC"), false);
    item(archivo, "EstadosEDocs1", QStringLiteral("Estados EDocs"), false);
    item(archivo, "Verificarincongruencias1", QStringLiteral("Verificar incongruencias"), false);
    separador(archivo);
    item(archivo, "Configuracion1", QStringLiteral("Configuracion"))->setShortcut(QKeySequence(Qt::Key_F4));
    QAction *consola = item(archivo, "consolaSQL1", QStringLiteral("Consola SQL"), false);
    consola->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // A hidden item's shortcut does not fire in this toolkit: the window
    // carries a twin that does.
    auto *atajo = new QAction(this);
    atajo->setObjectName(QStringLiteral("consolaSQLAtajo"));
    atajo->setShortcut(consola->shortcut());
    connect(atajo, &QAction::triggered, consola, &QAction::trigger);
    addAction(atajo);

    QMenu *facturas = menu(barra, "Facturas1", QStringLiteral("Facturas"));
    item(facturas, "DesdeCRT1", QStringLiteral("Nueva"));
    separador(facturas);
    item(facturas, "Editaradenda1", QStringLiteral("Editar adenda"));
    item(facturas, "Modificar1", QStringLiteral("Modificar"));
    item(facturas, "Duplicar1", QStringLiteral("Duplicar"));
    item(facturas, "EliminarProforma1", QStringLiteral("Eliminar Proforma"));
    separador(facturas);
    item(facturas, "Numerar1", QStringLiteral("Numerar"));
    separador(facturas);
    item(facturas, "Eliminar1", QStringLiteral("Eliminar"), false);
    item(facturas, "Anular1", QStringLiteral("Anular"));
    separador(facturas);
    item(facturas, "Imprimir1", QStringLiteral("Imprimir"));
    item(facturas, "Exportar1", QStringLiteral("Exportar Impresion"));
    item(facturas, "ExportarImpresionLista1", QStringLiteral("Exportar Impresion Lista"));
    item(facturas, "ImportarImpresion1", QStringLiteral("Importar Impresion"));
    separador(facturas);
    item(facturas, "EnvioDGI1", QStringLiteral("Envio DGI"))->setShortcut(QKeySequence(Qt::Key_F5));
    item(facturas, "EnvioDGIporlotes1", QStringLiteral("Envio DGI por lotes"));
    separador(facturas);
    item(facturas, "ActualizarSaldos1", QStringLiteral("Actualizar saldos por cliente"));

    QMenu *recibos = menu(barra, "Recibos1", QStringLiteral("Recibos"));
    item(recibos, "Nuevo1", QStringLiteral("Nuevo"));
    item(recibos, "Modificar2", QStringLiteral("Modificar"));
    item(recibos, "Eliminar2", QStringLiteral("Eliminar"));
    item(recibos, "Imprimir2", QStringLiteral("Imprimir"));
    item(recibos, "ExportarImpresionLista2", QStringLiteral("Exportar Impresion Lista"));
    item(recibos, "ImportarImpresion2", QStringLiteral("Importar Impresion"));
    item(recibos, "Enviarpormail1", QStringLiteral("Enviar por mail"));

    QMenu *creditos = menu(barra, "NotasdeCredito1", QStringLiteral("Notas de Crédito"));
    item(creditos, "Nueva1", QStringLiteral("Nueva"));
    item(creditos, "Modificar3", QStringLiteral("Modificar"));
    separador(creditos);
    item(creditos, "Numerar2", QStringLiteral("Numerar"));
    separador(creditos);
    item(creditos, "Eliminar3", QStringLiteral("Eliminar"), false);
    item(creditos, "Imprimir3", QStringLiteral("Imprimir"));
    item(creditos, "ExportarImpresionLista3", QStringLiteral("Exportar Impresion Lista"));
    item(creditos, "ImportarImpresion3", QStringLiteral("Importar Impresion"));
    separador(creditos);
    item(creditos, "EnviarDGI1", QStringLiteral("Envio DGI"));
    item(creditos, "EnvioDGIporlotes2", QStringLiteral("Envio DGI por lotes"));

    QMenu *debitos = menu(barra, "NotasdeDebito1", QStringLiteral("Notas de Débito"));
    item(debitos, "Nueva2", QStringLiteral("Nueva"));
    item(debitos, "Modificar5", QStringLiteral("Modificar"), false);
    item(debitos, "Eliminar51", QStringLiteral("Eliminar"), false);
    item(debitos, "Imprimir4", QStringLiteral("Imprimir"), false);
    separador(debitos);
    item(debitos, "EnvioDGI3", QStringLiteral("Envio DGI"));

    QMenu *remitos = menu(barra, "Remitos1", QStringLiteral("Remitos"));
    item(remitos, "Nuevo4", QStringLiteral("Nuevo"));
    item(remitos, "Listado1", QStringLiteral("Listado"));
    separador(remitos);
    item(remitos, "EnvioDGI2", QStringLiteral("Envio DGI"));
    item(remitos, "EnvioDGIporlotes3", QStringLiteral("Envio DGI por lotes"));

    QMenu *resguardos = menu(barra, "Resguardos1", QStringLiteral("Resguardos"));
    item(resguardos, "Nuevo5", QStringLiteral("Nuevo"));
    item(resguardos, "ResEditarAdenda", QStringLiteral("Editar adenda"));
    item(resguardos, "Duplicar2", QStringLiteral("Duplicar"));
    QMenu *marcar = menu(resguardos, "MarcarComo1", QStringLiteral("Marcar como"));
    item(marcar, "Rechazado1", QStringLiteral("Rechazado"));
    item(marcar, "Norechazado1", QStringLiteral("No rechazado"));
    separador(resguardos);
    item(resguardos, "Consultar1", QStringLiteral("Consultar"));
    separador(resguardos);
    item(resguardos, "EnviarDGI2", QStringLiteral("Envio DGI"));
    item(resguardos, "EnvioDGIporlotes4", QStringLiteral("Envio DGI por lotes"));
    separador(resguardos);
    item(resguardos, "Listado2", QStringLiteral("Listado"));

    QMenu *listados = menu(barra, "Listados1", QStringLiteral("Listados"));
    item(listados, "Documentosemitidos1", QStringLiteral("Documentos emitidos"));
    QMenu *listadoFacturas = menu(listados, "ListadoFacturas1", QStringLiteral("Facturas"));
    item(listadoFacturas, "Afectacionesdefacturas1", QStringLiteral("Afectaciones de facturas"));
    item(listadoFacturas, "FacturasDGI1", QStringLiteral("Facturas DGI"));
    item(listadoFacturas, "Adeudados1", QStringLiteral("Facturas con saldo"));
    item(listadoFacturas, "Facturas2", QStringLiteral("Buscar por cliente"));
    item(listadoFacturas, "ConsultarReferencia1", QStringLiteral("Buscar por contenido"));
    item(listadoFacturas, "VencimientodeFacturas1", QStringLiteral("Vencimiento de Facturas"));
    item(listadoFacturas, "FacturasAnuladas1", QStringLiteral("Facturas Anuladas"));
    item(listados, "Estadodecuenta1", QStringLiteral("Operaciones"));
    item(listados, "Cobranzadia1", QStringLiteral("Cobranzas"));
    item(listados, "CalculodeComisiones1", QStringLiteral("Calculo de Comisiones"));
    item(listados, "Clientes2", QStringLiteral("Clientes"));
    item(listados, "Referencias1", QStringLiteral("Referencias"), false);
    item(listados, "DetalledeCobranzas1", QStringLiteral("Detalle de Cobranzas"));
    item(listados, "ChequesDiferidos1", QStringLiteral("Cheques Diferidos"));
    item(listados, "SaldoClientes1", QStringLiteral("Saldo Clientes"));
    item(listados, "ResumendeDeudores1", QStringLiteral("Resumen de Deudores"));
    item(listados, "RecibosaCuenta1", QStringLiteral("Recibos a Cuenta"));
    item(listados, "Crtsnofacturados1", QStringLiteral("Crts no facturados"));
    item(listados, "Inconsistencias1", QStringLiteral("Inconsistencias"));
    item(listados, "menListadoEstudio", QStringLiteral("Listado Estudio Contable"), false);

    QMenu *acerca = menu(barra, "Acerca1", QStringLiteral("Acerca"));
    item(acerca, "Novedades1", QStringLiteral("Novedades"));
    separador(acerca);
    item(acerca, "Acercade1", QStringLiteral("Acerca de..."));
}

void TPrincipal::creo_barra()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Boton {
        const char *nombre;
        const char *titulo;
        const char *icono; // of the icon theme
        QStyle::StandardPixmap reserva;
        const char *comando; // the command it runs; null for a separator
    };
    const Boton botones[] = {
        {"ToolButton1", "Nueva Factura", "document-new", QStyle::SP_FileIcon, "DesdeCRT1"},
        {"ToolButton2", "Nuevo Recibo", "view-financial-account-cash", QStyle::SP_DialogApplyButton, "Nuevo1"},
        {"ToolButton4", "Nueva Nota de Credito", "document-revert", QStyle::SP_ArrowBack, "Nueva1"},
        {"ToolButton3", "Cuenta Corriente", "view-financial-account-checking", QStyle::SP_FileDialogDetailedView,
         "ToolButton3"},
        {"ToolButton6", nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
        {"ToolButton5", "Cobranzas", "wallet-open", QStyle::SP_DialogYesButton, "Cobranzadia1"},
        {"ToolButton7", nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
        {"ToolButton8", "Detalle Facturas", "view-list-details", QStyle::SP_FileDialogContentsView, "Facturas2"},
    };
    for (const Boton &b : botones) {
        if (!b.comando) {
            ToolBar1->addSeparator()->setObjectName(QString::fromLatin1(b.nombre));
            continue;
        }
        const QString comando = QString::fromLatin1(b.comando);
        QAction *a = ToolBar1->addAction(kit::icono(b.icono, b.reserva), QString::fromLatin1(b.titulo));
        a->setObjectName(QString::fromLatin1(b.nombre));
        connect(a, &QAction::triggered, this, [this, comando] { ejecuto_comando(comando); });
        a->setProperty("comando", comando);
        if (QWidget *w = ToolBar1->widgetForAction(a)) {
            w->setObjectName(QString::fromLatin1(b.nombre));
            // 116 x 52, wider when the caption needs it.
            w->setMinimumSize(116, 52);
        }
        acciones_.insert(a->objectName(), a);
        porComando_.insert(a->objectName(), a);
        if (comando != a->objectName())
            porComando_.insert(comando, a);
    }
}

QMenu *TPrincipal::createPopupMenu()
{
    // No menu that offers to hide the tool bar.
    return nullptr;
}

void TPrincipal::cableo(const QString &nombre, ManejadorComando manejador)
{
    const bool activo = bool(manejador) && !kSiempreDeshabilitados.contains(nombre);
    manejadores_.insert(nombre, std::move(manejador));
    for (QAction *a : porComando_.values(nombre))
        a->setEnabled(activo);
}

void TPrincipal::ejecuto_comando(const QString &nombre)
{
    const ManejadorComando m = manejadores_.value(nombre);
    if (!m)
        return;
    try {
        m(*this);
    } catch (const std::exception &e) {
        // A refused statement carries the system-error report; anything else
        // is told in an error box.
        muestro_error(QString(), e);
    }
}

bool TPrincipal::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && Primera) {
        try {
            FormActivate();
        } catch (const std::exception &error) {
            // Start-up is over all the same; the window stays usable.
            muestro_error(QString(), error);
            emit activado();
        }
    }
    return QMainWindow::event(e);
}

void TPrincipal::FormActivate()
{
    if (!Primera)
        return;
    Primera = false;
    if (!registro_version())
        orv::dialogs().message(orv::MsgKind::Information, QCoreApplication::applicationName(),
                               QStringLiteral("No se pudo abrir Clave en registro"), orv::MsgButtons::Ok);
    if (splash_) {
        splash_->hide();
        splash_->deleteLater();
        splash_ = nullptr;
    }
    dir_trabajo = QDir::currentPath();
    datos_remolque_ampliados = true;
    if (og_ && og_->configuracion && !og_->configuracion->nombre_empresa.trimmed().isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + og_->configuracion->nombre_empresa);
    fijo_separadores_principal();
    if (og_ && og_->fact) {
        {
            // The objects made now check their tables' columns.
            const ColumnasRetenidas columnas{og_->fact, og_->mic};
            crear_objetos_de_la_primera_activacion(*og_);
        }
        if (og_->tipoCambio1 &&
            !og_->tipoCambio1->esta_valor(QDate::currentDate().startOfDay(), QStringLiteral("Compra")))
            ejecuto_comando(QStringLiteral("bajarTipoDeCambioAutomatico"));
    }
    if (QAction *estudio = accion(QStringLiteral("menListadoEstudio")))
        estudio->setVisible(leo_reg_entero(QStringLiteral("LISTADOESTUDIO")) == 1);
    emit activado();
}
