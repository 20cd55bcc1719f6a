// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tform_conf_efact.h"

#include "entry/dialogs.h"
#include "common/archivos.h"
#include "common/email.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "entry/combos.h"
#include "entry/controles.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"
#include "entry/relleno.h"
#include "listings/caes.h"
#include "listings/configuraciongeneral.h"
#include "masterdata/paises.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Today as eight digits, year first (yyyyMMdd), the reference day handed to leo_caes_servicio and
// cae_manual.
QString hoy() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// The rows the list shows, for the objects that store them.
orv::FilasLista filas_de(const QTreeWidget *l)
{
    // Each top-level item becomes one row with every column's text; its mark is Ninguna when the
    // item carries no check state at all, so a list without check boxes gives Ninguna on each row,
    // not SinTildar.
    orv::FilasLista filas;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = l->topLevelItem(i);
        orv::FilaLista f;
        for (int c = 0; c < item->columnCount(); ++c)
            f.textos << item->text(c);
        f.marca = item->data(0, Qt::CheckStateRole).isValid()
                      ? (item->checkState(0) == Qt::Checked ? orv::Marca::Tildada : orv::Marca::SinTildar)
                      : orv::Marca::Ninguna;
        filas << f;
    }
    return filas;
}

// Each type's name with its tick.
QList<std::pair<QString, bool>> marcas_de(const QTreeWidget *l)
{
    // The first column's text paired with its tick; a row with no check box counts as unticked,
    // and a row with no columns gives an empty name through value(0).
    QList<std::pair<QString, bool>> marcas;
    for (const orv::FilaLista &f : filas_de(l))
        marcas << std::pair{f.textos.value(0), f.marca == orv::Marca::Tildada};
    return marcas;
}

QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *c = kit::control<QCheckBox>(padre, nombre);
    c->setText(texto);
    return c;
}

QComboBox *lista(QWidget *padre, const char *nombre, const QStringList &items)
{
    auto *c = kit::control<QComboBox>(padre, nombre);
    c->addItems(items);
    return c;
}

QTreeWidget *vista(QWidget *padre, const char *nombre, const QStringList &columnas)
{
    // Flat lists, so no root decoration; ActionsContextMenu makes the QActions that accion adds to
    // the view show as its right-click menu.
    auto *v = kit::control<QTreeWidget>(padre, nombre);
    v->setHeaderLabels(columnas);
    v->setRootIsDecorated(false);
    v->setContextMenuPolicy(Qt::ActionsContextMenu);
    kit::titulos_enteros(v);
    return v;
}

QAction *accion(QWidget *padre, const char *nombre, const QString &texto)
{
    // Added to padre as well as owned by it, which is what puts the command in that list's context
    // menu.
    auto *a = kit::control<QAction>(padre, nombre);
    a->setText(texto);
    padre->addAction(a);
    return a;
}

// A folder without its one trailing backslash.
QString sin_barra(QString carpeta)
{
    // Only one backslash is taken off: a folder ending in one loses it, a folder ending in two
    // keeps one, and a folder with none is returned as given.
    if (carpeta.endsWith(u'\\'))
        carpeta.chop(1);
    return carpeta;
}

// A number box of the settings: left empty (stored as 0) or a whole number
// (a port from 0 to 65535). A typing slip ("9O") must not pass for 0, nor a
// port past 65535 for another port.
bool numero_o_vacio(const QLineEdit *e, bool esPuerto = false)
{
    const QString t = e->text();
    // A blank or all-space text passes as "left empty"; any other text goes untrimmed to
    // leo_entero, or to leo_puerto for a port, and passes only when that reader gives a value.
    return t.trimmed().isEmpty() || (esPuerto ? leo_puerto(t) : leo_entero(t)).has_value();
}

// The branch the CAE ranges are asked for: a number, or none.
kit::Chequeos &sucursal_legible(kit::Chequeos &&chequeos, const QLineEdit *sucursal)
{
    // Returns the same chain so callers can go on with more exijo calls or close it with primera;
    // both OK and the CAE download use it.
    return chequeos.exijo([sucursal] { return numero_o_vacio(sucursal); }, sucursal,
                          QStringLiteral("Sucursal para CAE incorrecta"));
}

// The status lines of the mail tests, in the temporary folder; a failed
// write is of no consequence. Another user of the workstation may have left
// a link under that name there: it is not written through.
void guardo_estado_ssl(const QStringList &lineas)
{
    (void)archivo_grabado(QDir::temp().filePath(QStringLiteral("statusssl.txt")), lineas.join(u'\n').toUtf8());
}

} // namespace

Tform_conf_eFact::Tform_conf_eFact(efactConfig &cfg, Tipos_Doc_DGI &tipos, paises &paises, Tmonedas &monedas,
                                   QWidget *parent)
    : QDialog(parent), cfg_(cfg), tipos_(tipos), paises_(paises), monedas_(monedas)
{
    kit::preparo(this, "form_conf_eFact", QStringLiteral("Configuracion eFact"));
    PageControl1 = kit::pestanas(this, "PageControl1");
    auto *pEmpresa = kit::control<QWidget>(PageControl1, "tabEmpresa");
    auto *pCae = kit::control<QWidget>(PageControl1, "tabCae");
    auto *pSuc = kit::control<QWidget>(PageControl1, "tabSucursales");
    auto *pAdendas = kit::control<QWidget>(PageControl1, "tabAdendas");
    auto *pImpresion = kit::control<QWidget>(PageControl1, "tabImpresion");
    auto *pMails = kit::control<QWidget>(PageControl1, "tabEMails");

    // Empresa
    auto edit = [](QWidget *p, const char *n, int largo = 0) {
        // A length of 0 sets no limit: the boxes created without one (the CAE branch, the line
        // width, the port) are checked as numbers in btnOKClick instead.
        auto *e = kit::control<QLineEdit>(p, n);
        if (largo > 0)
            e->setMaxLength(largo);
        return e;
    };
    // Every text box takes no more than its column of the issuer's row
    // holds: a longer text would have the whole settings refused where the
    // engine checks the width, and stored longer than declared where not.
    txtNombre = edit(pEmpresa, "txtNombre", 200);
    txtRazonSocial = edit(pEmpresa, "txtRazonSocial", 200);
    txtDireccion = edit(pEmpresa, "txtDireccion", 200);
    txtCiudad = edit(pEmpresa, "txtCiudad", 200);
    departamento = edit(pEmpresa, "departamento", 200);
    // The RUT box takes at most 12 characters, the width of its column.
    txtRut = edit(pEmpresa, "txtRut", 12);
    txtSucursal = edit(pEmpresa, "txtSucursal", 20);
    txtCodigoPostal = edit(pEmpresa, "txtCodigoPostal", 50);
    dirPdf = edit(pEmpresa, "dirPdf", 200);
    dirRecibos = edit(pEmpresa, "dirRecibos", 200);
    dirRemitos = edit(pEmpresa, "dirRemitos", 200);
    impredesc =
        lista(pEmpresa, "impredesc",
              {QStringLiteral("En sector de Desc/Rec"), QStringLiteral("En Totales"), QStringLiteral("En las lineas")});
    numeracion = lista(pEmpresa, "numeracion",
                       {QStringLiteral("Por Sistema"), QStringLiteral("Por CAES"), QStringLiteral("Por WS")});
    ambiente = lista(pEmpresa, "ambiente",
                     {QStringLiteral("Facturacion Normal"), QStringLiteral("E-Factura - Testing"),
                      QStringLiteral("E-Factura - Produccion")});
    separa_redondeo = casilla(pEmpresa, "separa_redondeo", QStringLiteral("Separar Redondeo en Impresion"));
    auto *fe = kit::filas();
    kit::fila(fe, "Label1", QStringLiteral("Nombre: "), txtNombre);
    kit::fila(fe, "Label2", QStringLiteral("Razon Social: "), txtRazonSocial);
    kit::fila(fe, "Label3", QStringLiteral("Direccion: "), txtDireccion);
    kit::fila(fe, "Label4", QStringLiteral("Ciudad: "), txtCiudad);
    kit::fila(fe, "Label5", QStringLiteral("Departamento: "), departamento);
    kit::fila(fe, "Label6", QStringLiteral("R.U.T.: "), txtRut);
    kit::fila(fe, "Label7", QStringLiteral("Sucursal"), txtSucursal);
    kit::fila(fe, "Label8", QStringLiteral("Codigo Postal"), txtCodigoPostal);
    kit::fila(fe, "Label9", QStringLiteral("Dir PDF:"), dirPdf);
    kit::fila(fe, "Label10", QStringLiteral("Dir Recibos:"), dirRecibos);
    kit::fila(fe, "Label11", QStringLiteral("Dir Remitos:"), dirRemitos);
    kit::fila(fe, "Label12", QStringLiteral("Recargos y Descuentos:"), impredesc);
    kit::fila(fe, "Label13", QStringLiteral("Numeracion Docs:"), numeracion);
    kit::fila(fe, "Label14", QStringLiteral("Ambiente:"), ambiente);
    fe->addRow(separa_redondeo);
    auto *ce = new QVBoxLayout(pEmpresa);
    ce->addLayout(fe);
    ce->addStretch();

    // CAE
    edtSucursalParaCae = edit(pCae, "edtSucursalParaCae");
    // Ticked by default; its state is handed to leo_caes_servicio with every download.
    caesVigentes = casilla(pCae, "caesVigentes", QStringLiteral("Descargar solo CAES Vigentes"));
    caesVigentes->setChecked(true);
    SpeedButton1 = kit::boton(pCae, "SpeedButton1", QStringLiteral("Actualizar Caes"));
    SpeedButton2 = kit::boton(pCae, "SpeedButton2", QStringLiteral("Actualizar Plantillas"));
    SpeedButton3 = kit::boton(pCae, "SpeedButton3", QStringLiteral("Carga manual"));
    lvCAE = vista(pCae, "lvCAE",
                  {QStringLiteral("ID DGI"), QStringLiteral("Serie"), QStringLiteral("Nro. Inicio"),
                   QStringLiteral("Nro. Fin"), QStringLiteral("Tipo Doc"), QStringLiteral("Fecha inicio"),
                   QStringLiteral("Fecha venc.")});
    // Lives on lvCAE, so "Eliminar" is offered only from that list's right-click menu.
    QAction *eliminarCae = accion(lvCAE, "btnEliminarCae", QStringLiteral("Eliminar"));
    barra = kit::control<QProgressBar>(pCae, "barra");
    barra->hide(); // shown while downloaded templates are stored
    auto *fc = kit::filas();
    kit::fila(fc, "Label15", QStringLiteral("Sucursal para CAE"), edtSucursalParaCae);
    fc->addRow(caesVigentes);
    auto *bc = new QHBoxLayout;
    bc->addWidget(SpeedButton1);
    bc->addWidget(SpeedButton2);
    bc->addWidget(SpeedButton3);
    bc->addStretch();
    // Named cc_ because cc is already the member holding the copy-address box.
    auto *cc_ = new QVBoxLayout(pCae);
    cc_->addLayout(fc);
    cc_->addLayout(bc);
    cc_->addWidget(lvCAE, 1);
    cc_->addWidget(barra);

    // Sucursales
    sucursales = vista(pSuc, "sucursales",
                       {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Cod Comercio"),
                        QStringLiteral("Cod Terminal"), QStringLiteral("Cod Sucursal"), QStringLiteral("Alias Datos"),
                        QStringLiteral("Alias Factura"), QStringLiteral("Direccion")});
    QAction *agregar1 = accion(sucursales, "Agregar1", QStringLiteral("Agregar"));
    QAction *modificar1 = accion(sucursales, "Modificar1", QStringLiteral("Modificar"));
    QAction *eliminar1 = accion(sucursales, "Eliminar1", QStringLiteral("Eliminar"));
    siempre_enviar_receptor =
        casilla(pSuc, "siempre_enviar_receptor", QStringLiteral("Siempre enviar Receptor del CFE"));
    auto *cs = new QVBoxLayout(pSuc);
    cs->addWidget(sucursales, 1);
    cs->addWidget(siempre_enviar_receptor);

    // Adendas
    listaAdendas = vista(pAdendas, "listaAdendas",
                         {QStringLiteral("Tipo"), QStringLiteral("Moneda"), QStringLiteral("Pais Destinatario"),
                          QStringLiteral("Forma Pago")});
    QAction *agregar2 = accion(listaAdendas, "Agregar2", QStringLiteral("Agregar"));
    QAction *eliminar2 = accion(listaAdendas, "Eliminar2", QStringLiteral("Eliminar"));
    memAdenda = kit::control<QPlainTextEdit>(pAdendas, "memAdenda");
    // Tab moves on, as in every box: a tab typed here would go out in the
    // addenda of every document of the rule.
    memAdenda->setTabChangesFocus(true);
    chkAjustarAdenda = casilla(pAdendas, "chkAjustarAdenda", QStringLiteral("Ajustar Adenda"));
    auto *ca = new QVBoxLayout(pAdendas);
    ca->addWidget(listaAdendas, 1);
    ca->addWidget(memAdenda, 1);
    ca->addWidget(chkAjustarAdenda);

    // Impresion
    txtAnchoRenglon = edit(pImpresion, "txtAnchoRenglon");
    ignoracerocant = casilla(pImpresion, "ignoracerocant", QStringLiteral("Ignorar Ceros en Impresion de Cantidad"));
    ignoracerovalor = casilla(pImpresion, "ignoracerovalor", QStringLiteral("Ignorar Ceros en Impresion de Valor"));
    agregaretencioneslinea =
        casilla(pImpresion, "agregaretencioneslinea", QStringLiteral("Agregar Retenciones y Percepciones en lineas"));
    declararRecibos = casilla(pImpresion, "declararRecibos", QStringLiteral("Declarar Recibos ante DGI"));
    imprimir_guion = casilla(pImpresion, "imprimir_guion", QStringLiteral("Imprimir Guion en Lineas vacias"));
    AgregarFuentes = casilla(pImpresion, "AgregarFuentes", QStringLiteral("Agregar Fonts a PDF"));
    vxml = casilla(pImpresion, "vxml", QStringLiteral("Permitir Generar VXML"));
    textoproforma = edit(pImpresion, "textoproforma", 100);
    // One column; its rows and their check boxes come from Cargo_listView_Email, and marcas_de
    // reads the ticks back when the settings are stored.
    documentosEmail = vista(pImpresion, "documentosEmail", {QStringLiteral("Documentos a Enviar por Email")});
    auto *fi = kit::filas();
    kit::fila(fi, "Label16", QStringLiteral("Ancho renglon"), txtAnchoRenglon);
    for (QCheckBox *c : {ignoracerocant, ignoracerovalor, agregaretencioneslinea, declararRecibos, imprimir_guion,
                         AgregarFuentes, vxml})
        fi->addRow(c);
    kit::fila(fi, "Label17", QStringLiteral("Texto Proforma:"), textoproforma);
    auto *ci = new QVBoxLayout(pImpresion);
    ci->addLayout(fi);
    ci->addWidget(documentosEmail, 1);

    // EMails
    crearEmail =
        lista(pMails, "crearEmail",
              {QStringLiteral("No generar EMAIL"), QStringLiteral("Generar EMAIL solo para Receptores NO Electronicos"),
               QStringLiteral("Generar EMAIL para todos los Receptores")});
    TipoDocEmail = lista(pMails, "TipoDocEmail",
                         {QStringLiteral("Ningun Documento"), QStringLiteral("Documentos Contado"),
                          QStringLiteral("Documentos Credito"), QStringLiteral("Todos los Documentos")});
    nombreMail = edit(pMails, "nombreMail", 200);
    host = edit(pMails, "host", 200);
    puerto = edit(pMails, "puerto");
    cuentaMail = edit(pMails, "cuentaMail", 200);
    user = edit(pMails, "user", 200);
    pass = edit(pMails, "pass", 200);
    // Typed characters are hidden; the text itself is still what is stored and what
    // probarServerClick logs in with.
    pass->setEchoMode(QLineEdit::Password);
    cc = edit(pMails, "cc", 200);
    bcc = edit(pMails, "bcc", 200);
    seguridad = kit::control<QComboBox>(pMails, "seguridad");
    // probarServerClick hands TEmail the index chosen here, not the text, so the order of these
    // options is the value used.
    lleno_combo(seguridad, TEmail::SecurityOptions());
    Autenticacion = kit::control<QComboBox>(pMails, "Autenticacion");
    lleno_combo(Autenticacion, TEmail::AuthOptions());
    silence = casilla(pMails, "silence", QStringLiteral("No Notificar Errores al enviar"));
    probarServer = kit::boton(pMails, "probarServer", QStringLiteral("Probar Servidor"));
    enviarprueba = kit::boton(pMails, "enviarprueba", QStringLiteral("Enviar Prueba a CC"));
    // Off until "Probar Servidor" leaves a live connection; enviarpruebaClick sends through that
    // connection only.
    enviarprueba->setEnabled(false);
    auto *fm = kit::filas();
    kit::fila(fm, "Label18", QStringLiteral("Enviar Email a:"), crearEmail);
    kit::fila(fm, "Label19", QStringLiteral("Tipo Doc:"), TipoDocEmail);
    kit::fila(fm, "Label20", QStringLiteral("Nombre:"), nombreMail);
    kit::fila(fm, "Label21", QStringLiteral("Host:"), host);
    kit::fila(fm, "Label22", QStringLiteral("Puerto:"), puerto);
    kit::fila(fm, "Label23", QStringLiteral("Cuenta:"), cuentaMail);
    kit::fila(fm, "Label24", QStringLiteral("Usuario:"), user);
    kit::fila(fm, "Label25", QStringLiteral("Clave:"), pass);
    kit::fila(fm, "Label26", QStringLiteral("CC:"), cc);
    kit::fila(fm, "Label27", QStringLiteral("BCC:"), bcc);
    kit::fila(fm, "Label28", QStringLiteral("Seguridad:"), seguridad);
    kit::fila(fm, "Label29", QStringLiteral("Autent.:"), Autenticacion);
    fm->addRow(silence);
    auto *bm = new QHBoxLayout;
    bm->addWidget(probarServer);
    bm->addWidget(enviarprueba);
    bm->addStretch();
    auto *cm = new QVBoxLayout(pMails);
    cm->addLayout(fm);
    cm->addLayout(bm);
    cm->addStretch();

    btnOK = kit::boton(this, "btnOK", QStringLiteral("Aceptar"));
    btnOK->setDefault(true);
    btnCancel = kit::boton(this, "btnCancel", QStringLiteral("Cancelar"));
    PageControl1->addTab(pEmpresa, QStringLiteral("Empresa"));
    PageControl1->addTab(pCae, QStringLiteral("CAE"));
    PageControl1->addTab(pSuc, QStringLiteral("Sucursales"));
    PageControl1->addTab(pAdendas, QStringLiteral("Adendas"));
    PageControl1->addTab(pImpresion, QStringLiteral("Impresion"));
    PageControl1->addTab(pMails, QStringLiteral("EMails"));
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(PageControl1, 1);
    columna->addLayout(kit::botonera({btnOK, btnCancel}));
    // The window's starting client size; the tabs take every extra height.
    kit::tamano_cliente(this, {640, 560});

    // Each control's object name, as given to it above, paired with the configuration field it
    // shows; cargo_enlaces fills the controls from cfg_ and salvo_enlaces copies them back. The
    // lists and the addenda text are not here and are handled by their own code.
    efactConfig &c = cfg_;
    enlaces_ = {
        {"txtNombre", campo(c.nombre)},
        {"txtRazonSocial", campo(c.razonSocial)},
        {"txtDireccion", campo(c.direccion)},
        {"txtCiudad", campo(c.ciudad)},
        {"departamento", campo(c.Departamento)},
        {"txtRut", campo(c.rut)},
        {"txtSucursal", campo(c.sucursal)},
        {"txtCodigoPostal", campo(c.codigoPostal)},
        {"dirPdf", campo(c.dirPdf)},
        {"dirRecibos", campo(c.dirRecibos)},
        {"dirRemitos", campo(c.dirRemitos)},
        {"impredesc", campo(c.ImpresionDescRec)},
        {"numeracion", campo(c.Numeracion)},
        {"ambiente", campo(c.Ambiente)},
        {"separa_redondeo", campo(c.Separa_redondeo)},
        {"edtSucursalParaCae", campo(c.sucursalParaCae)},
        {"siempre_enviar_receptor", campo(c.Siempre_envia_receptor)},
        {"chkAjustarAdenda", campo(c.ajustarAdenda)},
        {"txtAnchoRenglon", campo(c.anchoRenglon)},
        {"ignoracerocant", campo(c.ignorarCeroEnImpresionCantidad)},
        {"ignoracerovalor", campo(c.ignorarCeroEnImpresionLineas)},
        {"agregaretencioneslinea", campo(c.agregarRetencionesPercepcionesEnLineas)},
        {"declararRecibos", campo(c.declararRecibos)},
        {"imprimir_guion", campo(c.imprimir_guion)},
        {"AgregarFuentes", campo(c.Agregar_Fuentes)},
        {"vxml", campo(c.vxml)},
        {"textoproforma", campo(c.TextoProforma)},
        {"crearEmail", campo(c.GenerarEmail)},
        {"TipoDocEmail", campo(c.TipoDocEmail)},
        {"nombreMail", campo(c.Mail.Nombre)},
        {"host", campo(c.Mail.Host)},
        {"puerto", campo(c.Mail.Port)},
        {"cuentaMail", campo(c.Mail.Account)},
        {"user", campo(c.Mail.UserName)},
        {"pass", campo(c.Mail.Password)},
        {"cc", campo(c.Mail.CC)},
        {"bcc", campo(c.Mail.Bcc)},
        {"seguridad", campo(c.Mail.Seguridad)},
        {"Autenticacion", campo(c.Mail.Autenticacion)},
        {"silence", campo(c.Mail.Silence)},
    };

    // A failure of a handler (a store, a download, a form that reads its
    // lists) is told and the screen stays, instead of leaving the event loop.
    connect(btnOK, &QPushButton::clicked, this, manejador([this] { btnOKClick(); }));
    // To the overridden reject, so a close by "Cancelar" also reloads the stored settings into
    // cfg_.
    connect(btnCancel, &QPushButton::clicked, this, &Tform_conf_eFact::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, manejador([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, manejador([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, manejador([this] { SpeedButton3Click(); }));
    connect(eliminarCae, &QAction::triggered, this, manejador([this] { btnEliminarCaeClick(); }));
    connect(agregar1, &QAction::triggered, this, manejador([this] { Agregar1Click(); }));
    connect(modificar1, &QAction::triggered, this, manejador([this] { Modificar1Click(); }));
    // A double-click on a branch opens the same editing dialog as "Modificar".
    connect(sucursales, &QTreeWidget::itemDoubleClicked, this, manejador([this] { Modificar1Click(); }));
    connect(eliminar1, &QAction::triggered, this, manejador([this] { Eliminar1Click(); }));
    connect(agregar2, &QAction::triggered, this, manejador([this] { Agregar2Click(); }));
    connect(eliminar2, &QAction::triggered, this, manejador([this] { Eliminar2Click(); }));
    // Both signals: a click on the row that is already current changes nothing, and a move by
    // keyboard is no click, yet each must show that rule's text.
    connect(listaAdendas, &QTreeWidget::itemClicked, this, manejador([this] { listaAdendasClick(); }));
    connect(listaAdendas, &QTreeWidget::currentItemChanged, this, manejador([this] { listaAdendasClick(); }));
    // On every change of the text, not only on leaving the box: each keystroke goes into the
    // chosen rule in cfg_, so no separate step stores an addenda's text.
    connect(memAdenda, &QPlainTextEdit::textChanged, this, manejador([this] { memAdendaExit(); }));
    connect(probarServer, &QPushButton::clicked, this, manejador([this] { probarServerClick(); }));
    connect(enviarprueba, &QPushButton::clicked, this, manejador([this] { enviarpruebaClick(); }));
    // The test mail goes through the connection "Probar" made: another
    // server, port or login is tried again first.
    for (QComboBox *combo : {seguridad, Autenticacion})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { enviarprueba->setEnabled(false); });
    for (QLineEdit *campo : {host, puerto, user, pass})
        connect(campo, &QLineEdit::textChanged, this, [this] { enviarprueba->setEnabled(false); });

    // Read before the settings are loaded: a save of another workstation in
    // between is taken for one made while the screen was open.
    guardada_ = cfg_.guardada();
    // The stored settings go into cfg_ first; cargo_form then copies them into the controls and
    // lists.
    cfg_.cargo();
    // The dialog always opens on the first tab, "Empresa".
    PageControl1->setCurrentIndex(0);
    cargo_form();
    // The list shows only the ranges a CFE can carry, and "Aceptar" rewrites
    // the table from the list: a stored range left out is named now, while
    // "Cancelar" can still keep it.
    if (!cfg_.Caes.rechazos.isEmpty())
        mensaje_aviso(QStringLiteral("Estos rangos de CAE guardados no se muestran y se quitaran al guardar la "
                                     "configuracion:\n") +
                      cfg_.Caes.rechazos.join(u'\n'));
}

Tform_conf_eFact::~Tform_conf_eFact() = default;

void Tform_conf_eFact::cargo_form()
{
    // The linked controls first, then each list is rebuilt from cfg_ and from the document types;
    // refresco_adendas also leaves no rule chosen.
    cargo_enlaces(this, enlaces_);
    lleno_lista(lvCAE, cfg_.Caes.cargo_lv());
    refresco_adendas();
    lleno_lista(sucursales, cfg_.cargo_sucursales());
    lleno_lista(documentosEmail, tipos_.Cargo_listView_Email());
}

void Tform_conf_eFact::refresco_adendas()
{
    // No rule is chosen after a rebuild: a position held from before a removal could point at
    // another rule.
    adendaActual_ = -1;
    lleno_lista(listaAdendas, cfg_.Adendas.cargo_lv(
                                  tipos_, [this](int m) { return monedas_.doy_nombre(m); },
                                  [this](int p) { return paises_.doy_nombre(p); }));
    // Keeps the clearing from reaching memAdendaExit through textChanged.
    const QSignalBlocker b(memAdenda);
    memAdenda->clear();
}

void Tform_conf_eFact::btnOKClick()
{
    // A box counts as filled by any text at all, blanks included; the checks below run in the
    // order listed and primera gives only the first that fails.
    auto lleno = [](const QLineEdit *e) { return [e] { return !e->text().isEmpty(); }; };
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo(lleno(txtNombre), txtNombre, QStringLiteral("Nombre empresa incorrecto"))
                         .exijo(lleno(txtRazonSocial), txtRazonSocial, QStringLiteral("Razon social incorrecta"))
                         .exijo(lleno(txtDireccion), txtDireccion, QStringLiteral("Direccion incorrecta"))
                         .exijo(lleno(txtCiudad), txtCiudad, QStringLiteral("Ciudad incorrecta"))
                         .exijo(lleno(departamento), departamento, QStringLiteral("Departamento incorrecto"))
                         .exijo(lleno(txtSucursal), txtSucursal, QStringLiteral("Sucursal incorrecta"))
                         .exijo(lleno(txtRut), txtRut, QStringLiteral("Rut incorrecto"))
                         .exijo(lleno(txtCodigoPostal), txtCodigoPostal, QStringLiteral("Codigo postal incorrecto"))
                         .primera()))
        return;
    // The number boxes are checked only once the required texts pass, so the clerk sees one
    // message at a time.
    if (kit::rechazo(this, sucursal_legible(kit::Chequeos(), edtSucursalParaCae)
                               .exijo([this] { return numero_o_vacio(txtAnchoRenglon); }, txtAnchoRenglon,
                                      QStringLiteral("Ancho renglon incorrecto"))
                               .exijo([this] { return numero_o_vacio(puerto, true); }, puerto,
                                      QStringLiteral("Puerto incorrecto"))
                               .primera()))
        return;
    // Ranges are given per RUT and branch: stored under others, every
    // document numbered from them would be another issuer's or branch's.
    if (descargados_) {
        // descargados_ is set only by a successful download in SpeedButton1Click. If, say, the
        // ranges came for branch 3 and the box now says 4, or is empty and so read as 0, the
        // settings are refused with the RUT and the 3 in the message.
        const QString rut = descargados_->first;
        const int sucursal = descargados_->second;
        const QString otros = QStringLiteral("Los CAE de la lista se descargaron para el RUT %1 y la sucursal %2: "
                                             "vuelva a descargarlos con \"Actualizar Caes\"")
                                  .arg(rut)
                                  .arg(sucursal);
        if (kit::rechazo(this,
                         kit::Chequeos()
                             .exijo([&] { return txtRut->text().trimmed() == rut; }, txtRut, otros)
                             .exijo([&] { return leo_entero(edtSucursalParaCae->text()).value_or(0) == sucursal; },
                                    edtSucursalParaCae, otros)
                             .primera()))
            return;
    }
    // The controls are copied into cfg_ only after every check has passed; the three folders are
    // then stored without their trailing backslash, the receipts folder also without surrounding
    // blanks.
    salvo_enlaces(this, enlaces_);
    cfg_.dirPdf = sin_barra(cfg_.dirPdf);
    cfg_.dirRecibos = sin_barra(cfg_.dirRecibos.trimmed());
    cfg_.dirRemitos = sin_barra(cfg_.dirRemitos);
    // A store that fails is told and the screen stays, never closed as saved.
    // The row, ranges, rules, branches, mail marks and the mail-error choice
    // are one change: a part that cannot be stored leaves every one of them as
    // it was. The CFE types are asked of the service after the commit.
    const bool guardado = muestro_error_y_sigo(QStringLiteral("No se pudo guardar la configuracion: "), [&] {
        {
            // The inner braces close the transaction before the lambda returns, so it is over
            // before tras_salvar asks the service for anything.
            Transaccion transaccion(cfg_.consulta().Database);
            // Another workstation's settings stored since the screen opened
            // would be undone by these: its new CAE ranges gone for every
            // workstation.
            cfg_.exijo_guardada(guardada_);
            cfg_.salvo_en_base();
            cfg_.salvo_sucursales(filas_de(sucursales));
            tipos_.Salvo_listView_Email(marcas_de(documentosEmail));
            // This workstation's own setting last: a store that cannot keep
            // it undoes the rest.
            cfg_.salvo_silencio();
            transaccion.confirmo();
        }
    });
    // cfg_ keeps the edited values and the screen stays open, for another try or for "Cancelar",
    // which reloads what is stored.
    if (!guardado)
        return;
    // Stored: a CFE type that the service's answer cannot then add is told
    // as such, and the screen closes on what it stored.
    muestro_error_y_sigo(QStringLiteral("La configuracion se guardo, pero no se pudieron agregar los tipos de "
                                        "comprobante de sus CAE: "),
                         [&] { cfg_.tras_salvar(); });
    // Reached also when tras_salvar failed: the settings themselves were already committed.
    accept();
}

void Tform_conf_eFact::reject()
{
    // What was edited in the shared configuration goes back to what is stored.
    (void)sin_error([&] { cfg_.cargo(); });
    // Closes after the reload whether or not it succeeded; sin_error keeps a failed reload from
    // stopping the close.
    QDialog::reject();
}

void Tform_conf_eFact::SpeedButton1Click()
{
    exijo_sin_transaccion(QStringLiteral("La descarga de CAE"));
    // A branch typed that is no number would ask for the ranges of branch 0.
    if (kit::rechazo(this, sucursal_legible(kit::Chequeos(), edtSucursalParaCae).primera()))
        return;
    THttpsClient http;
    http.Timeout = TiempoEspera;
    // An empty box asks for branch 0, as it is also stored.
    const int suc = leo_entero(edtSucursalParaCae->text()).value_or(0);
    const QString respuesta = http.Get(url_caes(cfg_.host, txtRut->text(), suc));
    // The first failure wins: a transport error, else an HTTP status other than 200 (a 404 reads
    // "el servicio respondio 404"), and only a 200 answer is parsed; leo_caes_servicio gives no
    // list and fills error when the answer cannot be read.
    QString error;
    std::optional<QList<TCae>> caes;
    if (!http.ultimo_error().isEmpty())
        error = http.ultimo_error();
    else if (http.httpRes != 200)
        error = QStringLiteral("el servicio respondio ") + QString::number(http.httpRes);
    else
        caes = leo_caes_servicio(respuesta, hoy(), caesVigentes->isChecked(), &error);
    if (!caes) {
        // The ranges held stay: "Aceptar" after a failed download keeps them.
        mensaje_error(QStringLiteral("No se pudieron descargar los CAE: ") + error);
        return;
    }
    // The held list is replaced whole, not merged, so ranges loaded by hand or from a file are
    // gone after a successful download.
    cfg_.Caes.Clear();
    for (const TCae &c : *caes)
        *cfg_.Caes.add() = c;
    // Remembers which RUT (trimmed) and branch these ranges belong to, for the check in
    // btnOKClick.
    descargados_ = {txtRut->text().trimmed(), suc};
    lleno_lista(lvCAE, cfg_.Caes.cargo_lv());
}

void Tform_conf_eFact::SpeedButton2Click()
{
    exijo_sin_transaccion(QStringLiteral("La descarga de plantillas"));
    THttpsClient http;
    http.Timeout = TiempoEspera;
    // Every trailing slash is removed, so a host typed with one or more at its end still gets a
    // single slash before plantilla.exe.
    QString b = cfg_.host;
    while (b.endsWith(u'/'))
        b.chop(1);
    // Encoded: a blank or a "&", "#" or "?" typed in the RUT would break or
    // change the request.
    const QString respuesta = http.Get(b + QStringLiteral("/plantilla.exe?rut=") +
                                       QString::fromLatin1(QUrl::toPercentEncoding(txtRut->text().trimmed())));
    // Only a complete set of templates replaces the stored ones; any other
    // answer is told and changes nothing.
    QString error;
    // An empty answer has its own message and returns at once; the other failures fall to the
    // general message below.
    if (!http.ultimo_error().isEmpty())
        error = http.ultimo_error();
    else if (http.httpRes != 200)
        error = QStringLiteral("el servicio respondio ") + QString::number(http.httpRes);
    else if (respuesta.trimmed().isEmpty()) {
        mensaje_error(QStringLiteral("No se encontro plantilla de Factura para ese Rut"));
        return;
    }
    if (!error.isEmpty()) {
        mensaje_error(QStringLiteral("No se pudieron descargar las plantillas: ") + error);
        return;
    }
    // Without a templates object there is nowhere to store them, and the answer is dropped without
    // a message.
    if (!cfg_.plantillas)
        return;
    // Stays true when salvo_plantilla throws, so a failed store shows only its own message, not
    // also "no es una lista de plantillas".
    bool leidas = true;
    // The bar shows while the templates read are being stored. It is
    // repainted, but nothing the clerk does is handled meanwhile: the
    // templates are written inside one transaction, which a close of the
    // screen (it reloads the configuration, templates included) or another
    // command must not reach half way.
    const auto avance = [this](int porciento) {
        barra->show();
        barra->setValue(porciento);
        barra->repaint();
    };
    muestro_error_y_sigo(QStringLiteral("No se pudieron guardar las plantillas: "),
                         [&] { leidas = salvo_plantilla(*cfg_.plantillas, respuesta, avance); });
    // Hidden again on every outcome, a thrown store included, since muestro_error_y_sigo returns
    // after showing it.
    barra->hide();
    if (!leidas)
        mensaje_error(QStringLiteral("No se pudieron descargar las plantillas: la respuesta del servicio no es una "
                                     "lista de plantillas"));
}

void Tform_conf_eFact::SpeedButton3Click()
{
    // The dialog edits cfg_.Caes directly, so lvCAE is refilled below whatever button closed it.
    TfrmConfigEfactCaesNumeracion f(cfg_, this);
    f.cargo_form();
    orv::dialogs().exec(f);
    lleno_lista(lvCAE, cfg_.Caes.cargo_lv());
}

// The lists' commands act on the row the clerk chose: a list keeps a
// current row also when none is chosen (after a click under the rows, or a
// Tab into it).
void Tform_conf_eFact::btnEliminarCaeClick()
{
    // -1 when no row is chosen; nothing is asked then.
    const int i = fila_elegida(lvCAE);
    if (i < 0)
        return;
    // Removing a range granted by the tax authority is asked first.
    if (!confirmo(QStringLiteral("¿Esta seguro que desea eliminar el cae seleccionado?")))
        return;
    // The list is rebuilt from cfg_.Caes after the removal, so the rows shown always match what is
    // held.
    cfg_.Caes.Delete(i);
    lleno_lista(lvCAE, cfg_.Caes.cargo_lv());
}

void Tform_conf_eFact::Agregar1Click()
{
    Tfrm_config_suc f(this);
    if (orv::dialogs().exec(f) != QDialog::Accepted)
        return;
    // The Id is the row count plus one when added: with three branches listed, the new one gets
    // "4".
    new QTreeWidgetItem(sucursales, {QString::number(sucursales->topLevelItemCount() + 1), f.nombre->text(),
                                     f.codcomercio->text(), f.codterminal->text(), f.idsucursal->text(),
                                     f.alias_datos->text(), f.alias_fact->text(), f.direccion->text()});
}

void Tform_conf_eFact::Modificar1Click()
{
    // topLevelItem gives nullptr for -1, the value fila_elegida returns when no row is chosen.
    QTreeWidgetItem *item = sucursales->topLevelItem(fila_elegida(sucursales));
    if (!item)
        return;
    Tfrm_config_suc f(this);
    // The seven boxes match columns 1 to 7 in order; column 0, the Id, is never edited.
    QLineEdit *edits[] = {f.nombre,      f.codcomercio, f.codterminal, f.idsucursal,
                          f.alias_datos, f.alias_fact,  f.direccion};
    for (int i = 0; i < 7; ++i)
        muestro_guardado(edits[i], item->text(i + 1));
    if (orv::dialogs().exec(f) != QDialog::Accepted)
        return;
    // Written back only on "Aceptar"; a cancelled edit leaves the row as it was.
    for (int i = 0; i < 7; ++i)
        item->setText(i + 1, edits[i]->text());
}

void Tform_conf_eFact::Eliminar1Click()
{
    // takeTopLevelItem hands the item over to the caller, so it is deleted here.
    if (const int i = fila_elegida(sucursales); i >= 0)
        delete sucursales->takeTopLevelItem(i);
}

void Tform_conf_eFact::Agregar2Click()
{
    Tfrm_adendaTipoPais f(tipos_, paises_, monedas_, this);
    if (orv::dialogs().exec(f) != QDialog::Accepted)
        return;
    // Read before the rule is added: a failure adds no blank rule.
    const QString tipo = tipos_.doy_Codigo(f.cboTipoDoc->currentText());
    TAdenda *a = cfg_.Adendas.add();
    a->tipo = tipo;
    // By the item's code: two countries, or two currencies, may share a name.
    a->pais = doy_objeto_combo(f.cboPaises);
    // Index 0 is the blank first item; with nothing chosen (-1) the rule also gets 0.
    a->pago = std::max(f.pago->currentIndex(), 0);
    a->moneda = doy_objeto_combo(f.moneda);
    // The rebuilt list leaves no rule chosen, so the new rule must be clicked before its text can
    // be typed.
    refresco_adendas();
}

int Tform_conf_eFact::adenda_actual() const
{
    const QTreeWidgetItem *item = listaAdendas->currentItem();
    // The position in cfg_.Adendas carried in the item's UserRole, which Eliminar2Click and
    // listaAdendasClick use; -1 when the list has no current row.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void Tform_conf_eFact::Eliminar2Click()
{
    const int i = adenda_actual();
    if (i < 0)
        return;
    // Removed from cfg_ at once; the list and memo are rebuilt from it.
    cfg_.Adendas.Delete(i);
    refresco_adendas();
}

void Tform_conf_eFact::listaAdendasClick()
{
    // Remembered for memAdendaExit, which writes each change back to this same rule.
    adendaActual_ = adenda_actual();
    const TAdenda *a = cfg_.Adendas.get_item(adendaActual_);
    // Showing the rule's text must not trigger memAdendaExit and write it straight back.
    const QSignalBlocker b(memAdenda);
    memAdenda->setPlainText(a ? a->texto.join(u'\n') : QString());
}

void Tform_conf_eFact::memAdendaExit()
{
    TAdenda *a = cfg_.Adendas.get_item(adendaActual_);
    // Typing with no rule chosen: the text is wiped and the clerk told; an already empty memo, as
    // after a refresh, passes without a message.
    if (!a) {
        if (memAdenda->toPlainText().isEmpty())
            return;
        // The blocker keeps the wipe from calling this method again.
        const QSignalBlocker b(memAdenda);
        memAdenda->clear();
        mensaje_error(QStringLiteral("Debe seleccionar alguna adenda"));
        return;
    }
    // The lines as the rule is stored and read again: documents get the
    // same text now as after the next start, and an emptied text none.
    a->texto = TAdendas::decodifico_texto(TAdendas::codifico_texto(memAdenda->toPlainText().split(u'\n')));
}

void Tform_conf_eFact::probarServerClick()
{
    // A reference to the member, so the reset and the new connection below replace what
    // enviarpruebaClick sends through.
    std::unique_ptr<TEmail> &m = correo_;
    // Any earlier connection is closed before a new try, even one that ends refused.
    if (m && m->Connected())
        m->Disconnect();
    // Only a port OK would store is tried: one past 65535 would reach
    // another port, and a text that is no port the default one.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return numero_o_vacio(puerto, true); }, puerto,
                                      QStringLiteral("Puerto incorrecto"))
                               .primera())) {
        // A refused port also drops the earlier connection and turns the test-mail button off.
        m.reset();
        enviarprueba->setEnabled(false);
        return;
    }
    m = std::make_unique<TEmail>();
    // Built from the boxes as they are now, not from cfg_, so unsaved changes can be tried before
    // "Aceptar".
    m->Host = host->text();
    // An empty port box gives 0, as it is also stored.
    m->Port = leo_entero(puerto->text()).value_or(0);
    m->UserName = user->text();
    m->Password = pass->text();
    // -1 (nothing chosen) is sent as the first option; the method follows from the chosen security
    // option.
    m->Seguridad = std::max(seguridad->currentIndex(), 0);
    m->setMethod(TEmail::GetMethod(m->Seguridad));
    m->Autenticacion = std::max(Autenticacion->currentIndex(), 0);
    m->ConnectTimeout = 10000;
    m->Timeout = 30000;
    m->SetParameters();
    // A failed connection is told, yet the log is still written and the button set from the result
    // below.
    try {
        m->Connect();
    } catch (const std::exception &e) {
        mensaje_error(QStringLiteral("Exception message = ") + exceptionText(e));
    }
    // Written whether or not the connection opened, so the log of a failed handshake can be read.
    guardo_estado_ssl(m->SslLog);
    // On only with a live connection.
    enviarprueba->setEnabled(m->Connected());
}

void Tform_conf_eFact::enviarpruebaClick()
{
    // The copy box must yield at least one address from lista_copias; this check runs before the
    // connection is looked at.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return !lista_copias(cc->text()).isEmpty(); }, cc,
                                      QStringLiteral("Debe indicar el mail destino de la prueba"))
                               .primera()))
        return;
    std::unique_ptr<TEmail> &m = correo_;
    // No earlier "Probar Servidor": nothing is sent, and nothing is said, since the button is off
    // in that case.
    if (!m)
        return;
    TEmailMessage msg;
    msg.Clear();
    msg.Subject = QStringLiteral("Prueba de EMAIL");
    msg.Body = {QStringLiteral("Prueba de Email - EFACTURA"), QStringLiteral("--------------------------")};
    msg.From.Address = cuentaMail->text();
    msg.From.Name = nombreMail->text();
    // To every copy address, as a CFE mail copies them.
    for (const QString &d : lista_copias(cc->text()))
        msg.Recipients.Add(d, d);
    msg.Date = QDateTime::currentDateTime();
    // Authentication goes over the connection "Probar" opened, just before sending.
    m->Autenticar();
    const int codigo = m->Send(msg);
    guardo_estado_ssl(m->SslLog);
    // The reply code, a carriage return, then the server's last answer lines.
    mensaje_informacion(QStringLiteral("Codigo: ") + QString::number(codigo) + u'\r' + m->LastCmdResult.join(u'\n'));
}

// ---------------------------------------------------------------- hand-made ranges

TfrmConfigEfactCaesNumeracion::TfrmConfigEfactCaesNumeracion(efactConfig &cfg, QWidget *parent)
    : QDialog(parent), cfg_(cfg)
{
    kit::preparo(this, "frmConfigEfactCaesNumeracion", QStringLiteral("Numeracion de CAES manual"));
    cboTipoDoc = kit::control<QComboBox>(this, "cboTipoDoc");
    // Editable, so a type code other than the four listed can be typed.
    cboTipoDoc->setEditable(true);
    cboTipoDoc->addItems({QStringLiteral("F01"), QStringLiteral("C01"), QStringLiteral("D01"), QStringLiteral("H01")});
    edtDesde = kit::control<QLineEdit>(this, "edtDesde");
    edtHasta = kit::control<QLineEdit>(this, "edtHasta");
    edtIdDgi = kit::control<QLineEdit>(this, "edtIdDgi");
    // Longer ids cannot be typed at all, rather than being refused when stored.
    edtIdDgi->setMaxLength(50); // as long as the range's column
    SpeedButton1 = kit::boton(this, "SpeedButton1", QStringLiteral("Agregar"));
    SpeedButton2 = kit::boton(this, "SpeedButton2", QStringLiteral("Agregar desde XML"));
    lvCaes = vista(this, "lvCaes",
                   {QStringLiteral("#"), QStringLiteral("Tipo Doc"), QStringLiteral("Nro. Inicio"),
                    QStringLiteral("Nro. Fin"), QStringLiteral("Fecha inicio"), QStringLiteral("Fecha venc."),
                    QStringLiteral("ID")});
    QAction *eliminar = accion(lvCaes, "Eliminar1", QStringLiteral("Eliminar"));
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("&Aceptar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto *f = kit::filas();
    kit::fila(f, "Label1", QStringLiteral("Tipo Doc:"), cboTipoDoc);
    kit::fila(f, "Label2", QStringLiteral("Nro. desde"), edtDesde);
    kit::fila(f, "Label3", QStringLiteral("Nro. hasta"), edtHasta);
    kit::fila(f, "Label4", QStringLiteral("Id DGI:"), edtIdDgi);
    auto *b = new QHBoxLayout;
    b->addWidget(SpeedButton1);
    b->addWidget(SpeedButton2);
    b->addStretch();
    auto *c = new QVBoxLayout(this);
    c->addLayout(f);
    c->addLayout(b);
    c->addWidget(lvCaes, 1);
    c->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    kit::tamano_cliente(this, {560, 380});
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmConfigEfactCaesNumeracion::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmConfigEfactCaesNumeracion::SpeedButton2Click);
    connect(eliminar, &QAction::triggered, this, &TfrmConfigEfactCaesNumeracion::Eliminar1Click);
    // Just closes: every range was already added or removed in cfg_ as it was done.
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConfigEfactCaesNumeracion::cargo_form()
{
    // Rebuilt from scratch, numbered from 1 in the order held.
    lvCaes->clear();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    int n = 0;
    for (const TCae &c : cfg_.Caes) {
        auto fecha = [&formato](const QString &t) {
            // An eight-digit stored date is shown day first (dd/MM/yyyy); a text that does not
            // read as a date is shown as stored.
            const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
            return d.isValid() ? d.toString(formato) : t;
        };
        // arg with width 7 pads on the left, so 125 shows as four blanks then "125" and the
        // numbers line up.
        new QTreeWidgetItem(lvCaes, {QString::number(++n), c.tipoDocumento, QStringLiteral("%1").arg(c.nroInicio, 7),
                                     QStringLiteral("%1").arg(c.nroFin, 7), fecha(c.fechaInicio),
                                     fecha(c.fechaVencimiento), c.idDGI});
    }
}

void TfrmConfigEfactCaesNumeracion::SpeedButton1Click()
{
    std::optional<kit::Falla> falla;
    const std::optional<TCae> c =
        cae_manual(cboTipoDoc->currentText(), edtDesde->text(), edtHasta->text(), edtIdDgi->text(), hoy(), &falla);
    // cae_manual reports bad input through falla; nothing is added unless it gives back a range.
    if (kit::rechazo(this, falla) || !c)
        return;
    *cfg_.Caes.add() = *c;
    cargo_form();
}

void TfrmConfigEfactCaesNumeracion::SpeedButton2Click()
{
    const QString archivo = orv::dialogs().openFileName(QStringLiteral("Archivo de CAE"), QDir::currentPath(),
                                                        QStringLiteral("XML (*.xml);;Todos (*)"));
    // A cancelled file dialog gives an empty name.
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    // A file that cannot be opened gives empty contents, which go to leo_archivo_cae all the same.
    const QByteArray contenido = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    // Since C++17 the right side of "=" runs first, so when leo_archivo_cae throws no blank range
    // is added, and the error is shown.
    muestro_error_y_sigo(QString(), [&] { *cfg_.Caes.add() = leo_archivo_cae(contenido); });
    // Refilled on both outcomes.
    cargo_form();
}

void TfrmConfigEfactCaesNumeracion::Eliminar1Click()
{
    const int i = fila_elegida(lvCaes);
    // get_item gives nullptr for a position it does not hold, and nothing is removed then.
    const TCae *c = i >= 0 ? cfg_.Caes.get_item(i) : nullptr;
    if (!c)
        return;
    // cae_manual_se_borra decides from the document type alone; a refused type never reaches the
    // question below.
    if (!cae_manual_se_borra(c->tipoDocumento)) {
        mensaje_error(QStringLiteral("No se puede borrar este tipo de documento"));
        return;
    }
    if (!confirmo(QStringLiteral("¿Esta seguro que desea eliminar el cae seleccionado?")))
        return;
    cfg_.Caes.Delete(i);
    cargo_form();
}

// ---------------------------------------------------------------- addenda rule, branch

Tfrm_adendaTipoPais::Tfrm_adendaTipoPais(Tipos_Doc_DGI &tipos, paises &paises, Tmonedas &monedas, QWidget *parent)
    : QDialog(parent)
{
    kit::preparo(this, "frm_adendaTipoPais", QStringLiteral("Adenda por Pais"));
    cboTipoDoc = kit::control<QComboBox>(this, "cboTipoDoc");
    cboPaises = kit::control<QComboBox>(this, "cboPaises");
    moneda = kit::control<QComboBox>(this, "moneda");
    // The first item is blank, so a rule can be made with no payment form (index 0).
    pago = lista(this, "pago", {QString(), QStringLiteral("Contado"), QStringLiteral("Credito")});
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto *f = kit::filas();
    kit::fila(f, "Label1", QStringLiteral("Tipo Doc:"), cboTipoDoc);
    kit::fila(f, "Label2", QStringLiteral("Pais:"), cboPaises);
    kit::fila(f, "Label3", QStringLiteral("Moneda:"), moneda);
    kit::fila(f, "Label4", QStringLiteral("Forma Pago:"), pago);
    auto *c = new QVBoxLayout(this);
    c->addLayout(f);
    c->addStretch();
    c->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    kit::tamano_cliente(this, {380, 170}, true);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The country and currency start with no selection, so neither is picked on the clerk's
    // behalf.
    lleno_combo(cboTipoDoc, tipos.Cargo_combo());
    lleno_combo(cboPaises, paises.cargo_combo());
    cboPaises->setCurrentIndex(-1);
    lleno_combo(moneda, monedas.cargo_monedas_fact());
    moneda->setCurrentIndex(-1);
}

Tfrm_config_suc::Tfrm_config_suc(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "frm_config_suc", QStringLiteral("Configuracion de Sucursal"));
    // Each box takes what its column of the branch table holds: a longer
    // text would have the whole settings refused where the engine checks
    // the width.
    auto edit = [this](const char *n, int largo = 0) {
        auto *e = kit::control<QLineEdit>(this, n);
        if (largo > 0)
            e->setMaxLength(largo);
        return e;
    };
    nombre = edit("nombre", 50);
    codcomercio = edit("codcomercio", 20);
    codterminal = edit("codterminal", 20);
    // No length limit: the code is checked as a whole number on "Aceptar" instead.
    idsucursal = edit("idsucursal");
    alias_datos = edit("alias_datos", 20);
    alias_fact = edit("alias_fact", 20);
    direccion = edit("direccion", 100);
    for (QLineEdit *e : {alias_datos, alias_fact})
        connect(e, &QLineEdit::textEdited, e, [e] {
            const QString t = e->text();
            // Only a text that changes is set again, so typing already upper case is left alone.
            if (t != t.toUpper())
                e->setText(t.toUpper());
        });
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));
    auto *f = kit::filas();
    kit::fila(f, "Label1", QStringLiteral("Nombre"), nombre);
    kit::fila(f, "Label2", QStringLiteral("Cod Comercio"), codcomercio);
    kit::fila(f, "Label3", QStringLiteral("Cod Terminal"), codterminal);
    kit::fila(f, "Label4", QStringLiteral("Cod Sucursal"), idsucursal);
    kit::fila(f, "Label5", QStringLiteral("Alias Datos"), alias_datos);
    kit::fila(f, "Label6", QStringLiteral("Alias Factura"), alias_fact);
    kit::fila(f, "Label7", QStringLiteral("Direccion"), direccion);
    auto *c = new QVBoxLayout(this);
    c->addLayout(f);
    c->addStretch();
    c->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    kit::tamano_cliente(this, {380, 250}, true);
    // The branch code is stored as a number: a text that is none would be
    // stored as 0 without a word. Left empty it is 0.
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        // Read once and used by the check below; an all-blank code passes as empty and is stored
        // as 0.
        const QString codigo = idsucursal->text();
        if (kit::rechazo(this, kit::Chequeos()
                                   .exijo([&] { return codigo.trimmed().isEmpty() || leo_entero(codigo).has_value(); },
                                          idsucursal, QStringLiteral("Cod Sucursal incorrecto"))
                                   .primera()))
            return;
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
