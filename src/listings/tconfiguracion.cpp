// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tconfiguracion.h"

#include "billing/comision.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "billing/recibo.h"
#include "common/archivos.h"
#include "common/dinero.h"
#include "entry/combos.h"
#include "entry/controles.h"
#include "entry/dialogs.h"
#include "common/email.h"
#include "common/error.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/reglasfactura.h"
#include "common/registro.h"
#include "common/settings.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "listings/configuraciongeneral.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "report/trep_factura.h"
#include "entry/relleno.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <tuple>

namespace {

// The workstation's own file holding the FACTURA/TAMANO page setting: pide_pagina_propia reads it
// and FormClose writes it.
const QString kIni = QStringLiteral("orvelin.ini");
// What the columns hold: the settings row's texts, a copy name.
constexpr int kLargoTextoConfiguracion = 200;
// The longest via description via() accepts; a longer one is refused with a message and the list
// stays as it was.
constexpr int kLargoDescripcionVia = 100;

// A named checkbox with its caption; the names given here are the keys enlaces_ pairs with
// settings fields.
QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *c = kit::control<QCheckBox>(padre, nombre);
    c->setText(texto);
    return c;
}

// The full int range keeps a stored copy count from being clamped to QSpinBox's default 0 to 99.
QSpinBox *copias(QWidget *padre, const char *nombre)
{
    auto *s = kit::control<QSpinBox>(padre, nombre);
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return s;
}

// A right-aligned edit for the counters, the commission value, the characters per line and the
// port; its text is read and checked later, not as it is typed.
QLineEdit *numero(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A text of the settings row: the row's text columns hold 200 characters,
// and a longer text would have the whole settings refused where the engine
// checks the width.
QLineEdit *texto(QWidget *padre, const char *nombre)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setMaxLength(kLargoTextoConfiguracion);
    return e;
}

} // namespace

// Lays out four tabs, pairs the settings row's fields with their controls, connects the handlers
// and ends with FormCreate, which loads every value. Nothing is stored until the dialog closes,
// except commissions ("Aplicar") and line templates ("Grabar"), which store at once.
Tconfiguracion::Tconfiguracion(const Objetos &o, QWidget *parent) : QDialog(parent), o_(o)
{
    kit::preparo(this, "configuracion", QStringLiteral("Configuracion"));
    PageControl1 = kit::pestanas(this, "PageControl1");
    auto *numeracion = kit::control<QWidget>(PageControl1, "TabSheet1");
    auto *paginaVias = kit::control<QWidget>(PageControl1, "TabSheet2");
    auto *paginaLineas = kit::control<QWidget>(PageControl1, "TabSheet3");
    auto *paginaMail = kit::control<QWidget>(PageControl1, "TabSheet4");

    // Numeracion y Comisiones, in tab order.
    numfact = casilla(numeracion, "numfact", QStringLiteral("Numeracion Automatica de Facturas"));
    factura = numero(numeracion, "factura");
    copiasfact = copias(numeracion, "copiasfact");
    numrec = casilla(numeracion, "numrec", QStringLiteral("Numeracion Automatica de Recibos"));
    recibo = numero(numeracion, "recibo");
    copiasrec = copias(numeracion, "copiasrec");
    numcred = casilla(numeracion, "numcred", QStringLiteral("Numeracion Automatica de Notas de Credito"));
    credito = numero(numeracion, "credito");
    copiascred = copias(numeracion, "copiascred");
    print_via = casilla(numeracion, "print_via", QStringLiteral("Imprimir Vias"));
    tamano = casilla(numeracion, "tamano", QStringLiteral("Configura Hoja de Impresion"));
    cabezal = casilla(numeracion, "cabezal", QStringLiteral("Imprimir Cabezal de Lineas"));
    nombre_empresa = texto(numeracion, "nombre_empresa");
    concepto_oblig = casilla(numeracion, "concepto_oblig", QStringLiteral("Conceptos Obligatorios"));
    chkConceptoValorNulo =
        casilla(numeracion, "chkConceptoValorNulo", QStringLiteral("Permitir conceptos con valor nulo"));
    caracteres_linea = numero(numeracion, "caracteres_linea");
    chkAdendaPorDefecto = casilla(numeracion, "chkAdendaPorDefecto",
                                  QStringLiteral("Cargar adenda por defecto de cliente y  de Efactura"));
    chkCantidadPorImporte =
        casilla(numeracion, "chkCantidadPorImporte", QStringLiteral("Multiplicar cantidad por importe"));
    // Hidden but still in enlaces_, so their stored values are loaded and written back unchanged
    // on close.
    chkNoImpCeroEnCantidades = casilla(numeracion, "chkNoImpCeroEnCantidades", QString());
    chkNoImpCeroEnCantidades->hide();
    chkNoImpCeroEnLineas = casilla(numeracion, "chkNoImpCeroEnLineas", QString());
    chkNoImpCeroEnLineas->hide();
    auto *comisiones = kit::control<QGroupBox>(numeracion, "GroupBox1");
    comisiones->setTitle(QStringLiteral("Comisiones"));
    empresa = kit::control<QComboBox>(comisiones, "empresa");
    valor = numero(comisiones, "valor");
    chkCuentayOrden =
        casilla(comisiones, "chkCuentayOrden", QStringLiteral("Empresa por defecto en \"Cuenta y Orden\""));
    BitBtn1 = kit::boton(comisiones, "BitBtn1", QStringLiteral("Aplicar"));
    btnConfigEfact = kit::boton(numeracion, "btnConfigEfact", QStringLiteral("Config. eFact"));
    btnIndicadoresDeFacturacion = kit::boton(numeracion, "btnIndicadoresDeFacturacion", QStringLiteral("Indicadores"));
    Button1 = kit::boton(numeracion, "Button1", QStringLiteral("Descargar plantilla recibo"));

    auto *contadores = new QGridLayout;
    contadores->addWidget(new QLabel(QStringLiteral("Siguiente Numero"), numeracion), 0, 1);
    contadores->addWidget(new QLabel(QStringLiteral("Copias"), numeracion), 0, 2);
    // One grid row per document type: checkbox in column 0, next number in 1, copies in 2, under
    // the headings of row 0.
    const std::tuple<QCheckBox *, QLineEdit *, QSpinBox *> filasContador[] = {
        {numfact, factura, copiasfact}, {numrec, recibo, copiasrec}, {numcred, credito, copiascred}};
    int f = 1;
    for (const auto &[c, n, s] : filasContador) {
        contadores->addWidget(c, f, 0);
        contadores->addWidget(n, f, 1);
        contadores->addWidget(s, f, 2);
        ++f;
    }
    auto *opciones = kit::filas();
    opciones->addRow(print_via);
    opciones->addRow(tamano);
    opciones->addRow(cabezal);
    kit::fila(opciones, "Label1", QStringLiteral("Empresa Fact."), nombre_empresa);
    opciones->addRow(concepto_oblig);
    opciones->addRow(chkConceptoValorNulo);
    kit::fila(opciones, "Label2", QStringLiteral("Caracteres por Linea:"), caracteres_linea);
    opciones->addRow(chkAdendaPorDefecto);
    opciones->addRow(chkCantidadPorImporte);
    auto *filasComision = kit::filas();
    kit::fila(filasComision, "Label3", QStringLiteral("Empresa:"), empresa);
    auto *valorPorciento = new QHBoxLayout;
    valorPorciento->addWidget(valor);
    valorPorciento->addWidget(new QLabel(QStringLiteral("%"), comisiones));
    valorPorciento->addStretch();
    valorPorciento->addWidget(BitBtn1);
    auto *etiquetaValor = kit::control<QLabel>(comisiones, "Label4");
    etiquetaValor->setText(QStringLiteral("Valor:"));
    etiquetaValor->setBuddy(valor);
    filasComision->addRow(etiquetaValor, valorPorciento);
    filasComision->addRow(chkCuentayOrden);
    comisiones->setLayout(filasComision);
    auto *puertas = new QHBoxLayout;
    puertas->addWidget(btnConfigEfact);
    puertas->addWidget(btnIndicadoresDeFacturacion);
    puertas->addWidget(Button1);
    puertas->addStretch();
    auto *colNumeracion = new QVBoxLayout(numeracion);
    colNumeracion->addLayout(contadores);
    colNumeracion->addLayout(opciones);
    colNumeracion->addWidget(comisiones);
    colNumeracion->addLayout(puertas);
    colNumeracion->addStretch();

    // Vias.
    vias = kit::control<QTreeWidget>(paginaVias, "vias");
    vias->setHeaderLabels({QStringLiteral("Via"), QStringLiteral("Descripcion")});
    vias->setRootIsDecorated(false);
    // The three actions are the list's right-click menu.
    vias->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *agregar = kit::control<QAction>(vias, "Agregar1");
    agregar->setText(QStringLiteral("Agregar"));
    auto *modificar = kit::control<QAction>(vias, "Modificar1");
    modificar->setText(QStringLiteral("Modificar"));
    auto *eliminar = kit::control<QAction>(vias, "Eliminar1");
    eliminar->setText(QStringLiteral("Eliminar"));
    vias->addActions({agregar, modificar, eliminar});
    (new QVBoxLayout(paginaVias))->addWidget(vias);

    // Lineas de Factura.
    lineas = kit::control<QPlainTextEdit>(paginaLineas, "lineas");
    lineas->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to "Grabar": a tab typed here would go into the invoice
    // lines made from the templates.
    lineas->setTabChangesFocus(true);
    BitBtn2 = kit::boton(paginaLineas, "BitBtn2", QStringLiteral("Grabar"));
    auto *colLineas = new QVBoxLayout(paginaLineas);
    colLineas->addWidget(lineas);
    colLineas->addWidget(BitBtn2, 0, Qt::AlignRight);

    // E-Mail.
    chkEnvioRecibos = casilla(paginaMail, "chkEnvioRecibos", QStringLiteral("Enviar recibos automaticamente"));
    txtHost = texto(paginaMail, "txtHost");
    txtPuerto = numero(paginaMail, "txtPuerto");
    txtUsuario = texto(paginaMail, "txtUsuario");
    txtContrasena = texto(paginaMail, "txtContrasena");
    txtContrasena->setEchoMode(QLineEdit::Password);
    txtRemitente = texto(paginaMail, "txtRemitente");
    txtNombre = texto(paginaMail, "txtNombre");
    txtCCO = texto(paginaMail, "txtCCO");
    chkValidarEmail = casilla(paginaMail, "chkValidarEmail", QStringLiteral("Validar E-Mail"));
    btnProbarConexion = kit::boton(paginaMail, "btnProbarConexion", QStringLiteral("Probar conexion"));
    auto *filasMail = kit::filas();
    filasMail->addRow(chkEnvioRecibos);
    kit::fila(filasMail, "Label5", QStringLiteral("Host"), txtHost);
    kit::fila(filasMail, "Label6", QStringLiteral("Puerto"), txtPuerto);
    kit::fila(filasMail, "Label7", QStringLiteral("Usuario"), txtUsuario);
    kit::fila(filasMail, "Label8", QStringLiteral("Contraseña"), txtContrasena);
    kit::fila(filasMail, "Label9", QStringLiteral("Remitente"), txtRemitente);
    kit::fila(filasMail, "Label10", QStringLiteral("Nombre"), txtNombre);
    kit::fila(filasMail, "Label11", QStringLiteral("CCO"), txtCCO);
    filasMail->addRow(chkValidarEmail);
    auto *colMail = new QVBoxLayout(paginaMail);
    colMail->addLayout(filasMail);
    colMail->addWidget(btnProbarConexion, 0, Qt::AlignLeft);
    colMail->addStretch();

    PageControl1->addTab(numeracion, QStringLiteral("Numeracion y Comisiones"));
    PageControl1->addTab(paginaVias, QStringLiteral("Vias"));
    PageControl1->addTab(paginaLineas, QStringLiteral("Lineas de Factura"));
    PageControl1->addTab(paginaMail, QStringLiteral("E-Mail"));
    auto *contenido = new QVBoxLayout;
    contenido->addWidget(PageControl1);
    kit::contenido_y_botones(this, contenido, nullptr);
    kit::tamano_cliente(this, {520, 560});

    // Pairs each control name with a field of the settings row: cargo_enlaces fills the controls
    // from the row, and FormClose's salvo_enlaces writes them back before the row is stored.
    Configuracion &c = o_.configuracion;
    enlaces_ = {
        {"nombre_empresa", campo(c.nombre_empresa)},
        {"concepto_oblig", campo(c.concepto_obligatorio)},
        {"chkConceptoValorNulo", campo(c.concepto_valorNulo)},
        {"caracteres_linea", campo(c.caractlinea)},
        {"chkAdendaPorDefecto", campo(c.AdendaMultiplePorDefecto)},
        {"chkCantidadPorImporte", campo(c.cantidadPorImporte)},
        {"chkNoImpCeroEnCantidades", campo(c.NoImprimirCeroEnCantidades)},
        {"chkNoImpCeroEnLineas", campo(c.NoImprimirCeroEnLineas)},
        {"chkEnvioRecibos", campo(c.EnvioRecibos)},
        {"txtHost", campo(c.EnvioMail_Host)},
        {"txtPuerto", campo(c.EnvioMail_Port)},
        {"txtUsuario", campo(c.EnvioMail_Username)},
        {"txtContrasena", campo(c.EnvioMail_Password)},
        {"txtRemitente", campo(c.EnvioMail_Remitente)},
        {"txtNombre", campo(c.EnvioMail_Nombre)},
        {"txtCCO", campo(c.EnvioMail_cco)},
        {"chkValidarEmail", campo(c.EnvioMail_valida_mail)},
    };

    // These only enable or disable the number edit of their type.
    connect(numfact, &QCheckBox::clicked, this, &Tconfiguracion::numfactClick);
    connect(numrec, &QCheckBox::clicked, this, &Tconfiguracion::numrecClick);
    connect(numcred, &QCheckBox::clicked, this, &Tconfiguracion::numcredClick);
    // The credit note copies follow the invoice copies as they are typed.
    connect(copiasfact, &QSpinBox::textChanged, this, &Tconfiguracion::copiasfactChange);
    // The handlers that read or store go through manejador: a failure is told
    // and the screen stays, instead of leaving the event loop.
    connect(empresa, &QComboBox::currentIndexChanged, this, manejador([this] { empresaChange(); }));
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(agregar, &QAction::triggered, this, &Tconfiguracion::Agregar1Click);
    connect(modificar, &QAction::triggered, this, &Tconfiguracion::Modificar1Click);
    connect(eliminar, &QAction::triggered, this, &Tconfiguracion::Eliminar1Click);
    connect(BitBtn2, &QPushButton::clicked, this, manejador([this] { BitBtn2Click(); }));
    connect(btnProbarConexion, &QPushButton::clicked, this, manejador([this] { btnProbarConexionClick(); }));
    connect(Button1, &QPushButton::clicked, this, manejador([this] { Button1Click(); }));
    // Each button is usable only when the opener supplied a function to open that screen.
    btnConfigEfact->setEnabled(bool(o_.abro_efact));
    btnIndicadoresDeFacturacion->setEnabled(bool(o_.abro_indicadores));
    connect(btnConfigEfact, &QPushButton::clicked, this, manejador([this] { o_.abro_efact(this); }));
    connect(btnIndicadoresDeFacturacion, &QPushButton::clicked, this, manejador([this] { o_.abro_indicadores(this); }));

    FormCreate();
}

// Loads every tab from the stores: companies with none chosen, line templates, the three counters
// with their flags and copies, vias, the print flags and the settings row.
void Tconfiguracion::FormCreate()
{
    {
        // Filling the list chooses no company: none's commission or default
        // flag is shown until the clerk chooses one.
        const QSignalBlocker quieto(empresa);
        lleno_combo(empresa, o_.empresas.cargo_combo(1));
        empresa->setCurrentIndex(-1);
    }
    // The templates are read again from the store before being shown.
    o_.factura.cargo_definicion_lineas_facturacion();
    // Each template ends its line, so that the memo gives back the same
    // templates, a blank last one included.
    QString plantillas;
    for (const QString &l : std::as_const(o_.factura.definicion_lineas_facturacion))
        plantillas += l + u'\n';
    lineas->setPlainText(plantillas);
    // For each type, F, R and C: its checkbox, its number edit and the slot in mostrados_ that
    // remembers the number shown, which FormClose compares with what is typed.
    const std::tuple<const char *, QCheckBox *, QLineEdit *, int *> kinds[] = {{"F", numfact, factura, &mostrados_[0]},
                                                                               {"R", numrec, recibo, &mostrados_[1]},
                                                                               {"C", numcred, credito, &mostrados_[2]}};
    for (const auto &[tipo, chk, edit, mostrado] : kinds) {
        // The doy_ calls set numera to whether numbering is automatic. Checked means automatic, so
        // the edit is disabled; e.g. numera false leaves the box unchecked and the number
        // editable.
        bool numera = true;
        const int n = *tipo == 'F'   ? o_.numeros.doy_nueva_factura(numera)
                      : *tipo == 'R' ? o_.numeros.doy_nuevo_recibo(numera)
                                     : o_.numeros.doy_nuevo_credito(numera);
        *mostrado = n;
        // Padded to eight places: 1234 shows as four spaces then 1234.
        edit->setText(QString::number(n).rightJustified(8));
        chk->setChecked(numera);
        edit->setEnabled(!numera);
    }
    copiasfact->setValue(o_.numeros.copias_factura());
    copiasrec->setValue(o_.numeros.copias_recibo());
    copiascred->setValue(o_.numeros.copias_credito());
    // The via rows depend on the invoice copy count, so this must come after copiasfact is set
    // just above.
    lleno_lista(vias, factura::filas_lista(o_.factura.filas_vias(copiasfact->value())));
    // Empty until a company is chosen.
    valor->clear();
    print_via->setChecked(o_.numeros.doy_print_vias());
    // Read as the print reads it (any case): shown unchecked, a "si" of the
    // file would be written back as "NO" on closing.
    tamano->setChecked(pide_pagina_propia(kIni));
    // The row as stored now, not as this program read it when it started:
    // another workstation may have changed it since, and closing stores
    // every field.
    o_.configuracion.cargo();
    cargo_enlaces(this, enlaces_);
}

void Tconfiguracion::numfactClick() { factura->setEnabled(!numfact->isChecked()); }
void Tconfiguracion::numrecClick() { recibo->setEnabled(!numrec->isChecked()); }
void Tconfiguracion::numcredClick() { credito->setEnabled(!numcred->isChecked()); }

// An emptied box leaves the credit note copies as they are, instead of copying a value the clerk
// is still typing.
void Tconfiguracion::copiasfactChange()
{
    if (!copiasfact->text().isEmpty())
        copiascred->setValue(copiasfact->value());
}

// Shows the chosen company's commission and its "Cuenta y Orden" default. An index of -1, as after
// filling, does nothing.
void Tconfiguracion::empresaChange()
{
    if (empresa->currentIndex() < 0)
        return;
    // With the decimals it has: storing the company's other setting keeps it.
    valor->setText(texto_precio(Dinero::de_double(o_.comision.doy_valor(empresa->currentText()))));
    // The default flag is looked up by the item's code, not its text.
    chkCuentayOrden->setChecked(o_.empresas.es_cuentaYOrden_por_default(doy_objeto_combo(empresa)));
}

// Stores the commission for the chosen company at once. With no company it does nothing; an empty
// value becomes 0.00, so clearing the box stores a zero commission.
void Tconfiguracion::BitBtn1Click()
{
    if (empresa->currentIndex() < 0)
        return;
    if (valor->text().trimmed().isEmpty())
        valor->setText(QStringLiteral("0.00"));
    const std::optional<double> v = leo_comision(valor->text());
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return v.has_value(); }, valor, QStringLiteral("El valor es incorrecto"))
                               .primera()))
        return;
    // A failure is shown and the dialog stays. An unchecked box sets nothing: the company's
    // default flag is only ever set here.
    muestro_error_y_sigo(QStringLiteral("No se pudo guardar la comision: "), [&] {
        o_.comision.salvo(empresa->currentText(), *v);
        if (chkCuentayOrden->isChecked())
            o_.empresas.seteo_default_cuentaYOrden(doy_objeto_combo(empresa));
    });
}

// Adds a via (fila -1) or edits the description of the one at fila. A new via gets the number
// proxima_via derives from those listed. Cancelling the prompt changes nothing. An empty text adds
// nothing, but on an existing via it empties the description. The list is stored only on close.
void Tconfiguracion::via(QTreeWidget *lista, int fila)
{
    QTreeWidgetItem *item = fila >= 0 ? lista->topLevelItem(fila) : nullptr;
    QString numeroVia;
    if (item) {
        numeroVia = item->text(0);
    } else {
        QStringList numeros;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            numeros << lista->topLevelItem(i)->text(0);
        numeroVia = QString::number(proxima_via(numeros));
    }
    const std::optional<QString> texto = orv::dialogs().prompt(
        QStringLiteral("Texto de Via"), QStringLiteral("Desc. Via ") + numeroVia, item ? item->text(1) : QString());
    if (!texto)
        return;
    // Checked before both paths, so neither an edit nor an addition can exceed the column.
    if (texto->size() > kLargoDescripcionVia) {
        mensaje_error(
            QStringLiteral("La descripcion de la via no puede tener mas de %1 caracteres").arg(kLargoDescripcionVia));
        return;
    }
    if (item) {
        item->setText(1, *texto);
        return;
    }
    if (texto->isEmpty())
        return;
    // Appended at the end of the list with its new number.
    new QTreeWidgetItem(lista, {numeroVia, *texto});
}

void Tconfiguracion::Agregar1Click() { via(vias, -1); }

// The row the clerk chose: a list keeps a current row also when none is
// chosen (after a click under the rows, or a Tab into it).
void Tconfiguracion::Modificar1Click()
{
    if (const int i = fila_elegida(vias); i >= 0)
        via(vias, i);
}

// Removes the chosen row from the screen only; the stored vias change when the dialog closes.
void Tconfiguracion::Eliminar1Click()
{
    if (const int i = fila_elegida(vias); i >= 0)
        delete vias->takeTopLevelItem(i);
}

// Stores the templates at once, not on close. A line over kLargoConceptoLinea stops it and is
// named from 1, e.g. index 2 is reported as "La linea 3".
void Tconfiguracion::BitBtn2Click()
{
    // The lines the memo shows: a break after the last one starts none.
    const QStringList definidas = lineas_de_texto(lineas->toPlainText());
    for (qsizetype i = 0; i < definidas.size(); ++i)
        if (definidas.at(i).size() > kLargoConceptoLinea) {
            mensaje_error(QStringLiteral("La linea %1 tiene mas de %2 caracteres").arg(i + 1).arg(kLargoConceptoLinea));
            return;
        }
    muestro_error_y_sigo(QStringLiteral("No se pudieron guardar las lineas de factura: "), [&] {
        o_.factura.definicion_lineas_facturacion = definidas;
        o_.factura.salvo_definicion_lineas_facturacion();
    });
}

// Tries the typed host, port and user, not the stored ones; only the port is checked first.
void Tconfiguracion::btnProbarConexionClick()
{
    const std::optional<int> puerto = leo_puerto(txtPuerto->text());
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo([&] { return puerto.has_value(); }, txtPuerto, QStringLiteral("Puerto incorrecto"))
                         .primera()))
        return;
    TEmail smtp;
    smtp.Host = txtHost->text();
    smtp.Port = *puerto;
    smtp.UserName = txtUsuario->text();
    smtp.Password = txtContrasena->text();
    // Authentication is asked for only when a user name is typed.
    smtp.Autenticacion = smtp.UserName.isEmpty() ? 0 : 1;
    // Port 465 speaks TLS from the first byte; any other upgrades with
    // STARTTLS (TLS 1.0 at least).
    smtp.setMethod(!chkValidarEmail->isChecked() ? TEmail::SinSeguridad : *puerto == 465 ? 0 : 3);
    smtp.ConnectTimeout = 10000;
    smtp.Timeout = 20000;
    smtp.SetParameters();
    // A failed connect shows its error and then, not being connected, "NO Conectado" as well.
    try {
        smtp.Connect();
    } catch (const std::exception &e) {
        mensaje_error(QStringLiteral("Error : ") + exceptionText(e));
    }
    if (smtp.Connected()) {
        smtp.Disconnect();
        mensaje_informacion(QStringLiteral("Conectado ok"));
    } else {
        mensaje_error(QStringLiteral("NO Conectado"));
    }
}

// A non-empty text from descargar_plantilla is shown to the clerk; an exception is shown as a
// failed download.
void Tconfiguracion::Button1Click()
{
    QString sinPlantilla;
    muestro_error_y_sigo(QStringLiteral("No se pudo descargar la plantilla de recibo: "),
                         [&] { sinPlantilla = o_.recibos.descargar_plantilla(o_.efact.rut); });
    if (!sinPlantilla.isEmpty())
        informo(sinPlantilla);
}

// Checks and stores everything on close; false keeps the dialog open with what the clerk typed.
// Order: number formats, then the counters against the store, then one transaction for all writes.
bool Tconfiguracion::FormClose()
{
    if (kit::rechazo(this, chequeo_numeros(factura->text(), recibo->text(), credito->text())))
        return false;
    if (kit::rechazo(this, chequeo_numeros_configuracion(caracteres_linea->text(), txtPuerto->text())))
        return false;
    // A number left as shown changes nothing: another workstation may have
    // moved its counter on meanwhile, which the store keeps.
    bool numera = false;
    // The lowest number passed on for a counter: 0 when its edit still shows the number loaded,
    // else the store's current next number. E.g. shown 120 and left as is gives 0; typed 100 while
    // the store is at 125 passes 125.
    const auto piso = [](const QLineEdit *e, int mostrado, int guardado) {
        return leo_entero(e->text()) == mostrado ? 0 : guardado;
    };
    // Counters that cannot be read are told as a save that failed: the
    // screen stays with what the clerk typed.
    std::optional<kit::Falla> falla;
    // Reading the counters can throw; that is shown as a failed save and the dialog stays.
    if (!muestro_error_y_sigo(QStringLiteral("No se pudo guardar la configuracion: "), [&] {
            falla = chequeo_numeros_guardados(factura->text(), recibo->text(), credito->text(),
                                              piso(factura, mostrados_[0], o_.numeros.doy_nueva_factura(numera)),
                                              piso(recibo, mostrados_[1], o_.numeros.doy_nuevo_recibo(numera)),
                                              piso(credito, mostrados_[2], o_.numeros.doy_nuevo_credito(numera)));
        }))
        return false;
    if (kit::rechazo(this, falla))
        return false;
    // An empty company name is stored as "-".
    if (nombre_empresa->text().isEmpty())
        nombre_empresa->setText(QStringLiteral("-"));
    Configuracion &c = o_.configuracion;
    // Every write below is in one transaction: the F counter, the vias, the bound fields and their
    // row, the R and C counters, the print flag and this workstation's settings. A throw skips
    // confirmo, and the existing comment says the rest is then undone.
    const bool guardado = muestro_error_y_sigo(QStringLiteral("No se pudo guardar la configuracion: "), [&] {
        Transaccion t(c.cons.Database);
        // The checks above have already accepted these texts as numbers.
        o_.numeros.marco_numeracion(QStringLiteral("F"), numfact->isChecked(), *leo_entero(factura->text()),
                                    copiasfact->value());
        QList<factura::Fila> filasVias;
        for (int i = 0; i < vias->topLevelItemCount(); ++i)
            filasVias << factura::Fila{{vias->topLevelItem(i)->text(0), vias->topLevelItem(i)->text(1)}, {}};
        o_.factura.salvo_lista_vias(filasVias);
        salvo_enlaces(this, enlaces_);
        // A row that was not written becomes an exception, so the transaction is never confirmed.
        if (!c.salvo_fila())
            throw EOrvError(QStringLiteral("la fila de configuracion de facturacion no se pudo escribir"));
        o_.numeros.marco_numeracion(QStringLiteral("R"), numrec->isChecked(), *leo_entero(recibo->text()),
                                    copiasrec->value());
        o_.numeros.marco_numeracion(QStringLiteral("C"), numcred->isChecked(), *leo_entero(credito->text()),
                                    copiascred->value());
        o_.numeros.set_print_vias(print_via->isChecked());
        // The workstation's own settings last, before the commit: a store
        // that cannot be written undoes the rest. A page setting it cannot
        // take but already reads as shown is no change, as with the flags.
        const auto pagina_guardada = [this] {
            const bool pagina = tamano->isChecked();
            return grabo_ini_registro(kIni, QStringLiteral("FACTURA"), QStringLiteral("TAMANO"),
                                      pagina ? QStringLiteral("SI") : QStringLiteral("NO")) ||
                   pide_pagina_propia(kIni) == pagina;
        };
        if (!c.salvo_regWindows() || !pagina_guardada())
            throw EOrvError(QStringLiteral("los ajustes de este puesto no se pudieron escribir en ") +
                            TRegistro::FileName());
        t.confirmo();
    });
    // On failure the row in memory is reloaded from the store; a failure of that reload is itself
    // ignored.
    if (!guardado) {
        // The settings in memory go back to what is stored.
        (void)sin_error([&] { c.cargo(); });
        return false;
    }
    return true;
}

// Every way out, whether accept, reject or Escape, goes through FormClose, so a refused or failed
// save keeps the dialog open.
void Tconfiguracion::done(int r)
{
    if (!FormClose())
        return;
    QDialog::done(r);
}
