// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/trec.h"

#include "billing/comision.h"
#include "billing/factura.h"
#include "billing/forma_pago.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/reportes.h"
#include "common/archivos.h"
#include "common/dinero.h"
#include "common/error.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/efactconfig.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/reglasrecibo.h"
#include "entry/tdetalle1.h"
#include "entry/tlist_fact.h"
#include "entry/trasgrabar.h"
#include "masterdata/bancos.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/tmonedas.h"
#include "entry/relleno.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void lleno(QTreeWidget *lista, const QList<QStringList> &filas)
{
    lista->clear();
    for (const QStringList &f : filas)
        lista->addTopLevelItem(new QTreeWidgetItem(f));
}

// Every action of a menu named and connected to its command.
template <class Form>
void conecto(Form *form, std::initializer_list<std::tuple<QAction *, const char *, void (Form::*)()>> comandos)
{
    for (const auto &[accion, nombre, comando] : comandos) {
        accion->setObjectName(QString::fromLatin1(nombre));
        QObject::connect(accion, &QAction::triggered, form, manejador([form, m = comando] { (form->*m)(); }));
    }
}

// Selects the currency of a stored receipt or instrument, by code: two
// currencies may share a name. One no longer offered for invoicing is added
// to the list, so that it stays theirs.
void selecciono_moneda(QComboBox *combo, Tmonedas &monedas, int codigo)
{
    selecciono_o_agrego(combo, codigo, monedas.doy_nombre(codigo));
}

} // namespace

// ---------------------------------------------------------------- Trec

Trec::Trec(const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), o_(objetos), reciboCompartido_(objetos.recibos), pagosCompartidos_(objetos.pagos)
{
    if (o_.facturas) {
        facturas_ = std::make_unique<factura>(*o_.facturas);
        o_.facturas = facturas_.get();
    }
    if (pagosCompartidos_) {
        pagosCopia_ = std::make_unique<Pagos>(*pagosCompartidos_);
        o_.pagos = pagosCopia_.get();
    }
    if (reciboCompartido_) {
        reciboCopia_ = std::make_unique<recibo>(*reciboCompartido_);
        recibo::Vinculos v = reciboCopia_->vinculos();
        if (pagosCopia_)
            v.pagos = pagosCopia_.get();
        if (facturas_)
            v.factura = facturas_.get();
        reciboCopia_->vinculo(v);
        o_.recibos = reciboCopia_.get();
    }
    kit::preparo(this, "rec", QStringLiteral("Recibo"));
    // Controls in their tab order.
    cliente = kit::control<QComboBox>(this, "cliente");
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    numero = kit::control<QLineEdit>(this, "numero");
    numero->setMaxLength(9);
    monedas = kit::control<QComboBox>(this, "monedas");
    anulado = kit::control<QCheckBox>(this, "anulado");
    anulado->setText(QStringLiteral("Anulado"));
    SpeedButton1 = kit::boton(this, "SpeedButton1", QStringLiteral("Facturas pendientes"));
    lineas = lista_de(
        this, "lineas",
        {QStringLiteral("Concepto"), QStringLiteral("Factura"), QStringLiteral("Comision"), QStringLiteral("Importe")});
    kit::ancho_columna(lineas, 0, 300);
    pagos = lista_de(this, "pagos",
                     {QStringLiteral("Documento"), QStringLiteral("Moneda"), QStringLiteral("Tipo Cambio"),
                      QStringLiteral("Vencimiento"), QStringLiteral("Importe"), QStringLiteral("Importe Convertido")});
    kit::ancho_columna(pagos, 0, 160);
    total = importe_de(this, "total");
    edtPagos = importe_de(this, "edtPagos");
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));

    PopupMenu1 = menu_de(lineas, "PopupMenu1");
    Modificar1 = PopupMenu1->addAction(QStringLiteral("Modificar"));
    Eliminar1 = PopupMenu1->addAction(QStringLiteral("Eliminar"));
    ACuenta1 = PopupMenu1->addAction(QStringLiteral("A Cuenta"));
    Comision1 = PopupMenu1->addAction(QStringLiteral("Comision"));
    PopupMenu2 = menu_de(pagos, "PopupMenu2");
    Agregar1 = PopupMenu2->addAction(QStringLiteral("Agregar"));
    Modificar2 = PopupMenu2->addAction(QStringLiteral("Modificar"));
    Eliminar2 = PopupMenu2->addAction(QStringLiteral("Eliminar"));
    conecto<Trec>(this, {{Modificar1, "Modificar1", &Trec::Modificar1Click},
                         {Eliminar1, "Eliminar1", &Trec::Eliminar1Click},
                         {ACuenta1, "ACuenta1", &Trec::ACuenta1Click},
                         {Comision1, "Comision1", &Trec::Comision1Click},
                         {Agregar1, "Agregar1", &Trec::Agregar1Click},
                         {Modificar2, "Modificar2", &Trec::Modificar2Click},
                         {Eliminar2, "Eliminar2", &Trec::Eliminar2Click}});
    // Every command of both lists from the keyboard as well.
    teclas_de_lista(lineas, PopupMenu1,
                    {{Modificar1, QKeySequence(Qt::Key_Return)},
                     {Eliminar1, QKeySequence(QKeySequence::Delete)},
                     {ACuenta1, QKeySequence(Qt::Key_Insert)}});
    teclas_de_lista(pagos, PopupMenu2,
                    {{Agregar1, QKeySequence(Qt::Key_Insert)},
                     {Modificar2, QKeySequence(Qt::Key_Return)},
                     {Eliminar2, QKeySequence(QKeySequence::Delete)}});
    lineas->setToolTip(QStringLiteral("Modificar: doble clic o Intro. Eliminar: Supr. A Cuenta: Insert. "
                                      "Comision y demas: boton derecho o Mayús+F10."));
    pagos->setToolTip(QStringLiteral("Agregar: doble clic debajo de los pagos o Insert. Modificar: doble clic o "
                                     "Intro. Eliminar: Supr. Menu: boton derecho o Mayús+F10."));

    // Layout: the header in two columns, the lines, the payments, the totals.
    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(izquierda, "Label4", QStringLiteral("Moneda:"), monedas);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label2", QStringLiteral("Fecha:"), fecha);
    kit::fila(derecha, "Label3", QStringLiteral("Numero:"), numero);
    derecha->addRow(QString(), anulado);
    auto *cabezal = new QHBoxLayout;
    cabezal->addLayout(izquierda, 3);
    cabezal->addLayout(derecha, 2);
    auto *filaPendientes = new QHBoxLayout;
    filaPendientes->addWidget(SpeedButton1);
    filaPendientes->addStretch();
    auto *totalLineas = kit::filas();
    kit::fila(totalLineas, "Label5", QStringLiteral("Total:"), total);
    filaPendientes->addLayout(totalLineas);
    auto *etiquetaPagos = kit::control<QLabel>(this, "Label6");
    etiquetaPagos->setText(QStringLiteral("Pagos:"));
    etiquetaPagos->setBuddy(pagos);
    auto *totalPagos = new QHBoxLayout;
    totalPagos->addStretch();
    auto *filasPagos = kit::filas();
    kit::fila(filasPagos, "Label7", QStringLiteral("Total Pagos:"), edtPagos);
    totalPagos->addLayout(filasPagos);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabezal);
    layout->addLayout(filaPendientes);
    layout->addWidget(lineas, 3);
    layout->addWidget(etiquetaPagos);
    layout->addWidget(pagos, 2);
    layout->addLayout(totalPagos);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {720, 520});
    kit::enter_sin_boton(this);

    // FormCreate.
    lleno_combo(monedas, o_.monedas->cargo_monedas_fact());
    ordeno_combo(monedas);
    monedas->setCurrentIndex(monedas->count() == 1 ? 0 : -1);
    lleno_combo(cliente, o_.clientes->cargo_combo_factura());
    ordeno_combo(cliente);
    cliente->setCurrentIndex(-1);
    refresco_lineas_recibo();
    refresco_pagos();

    connect(cliente, &QComboBox::activated, this, manejador([this] { clienteChange(); }));
    connect(monedas, &QComboBox::activated, this, manejador([this] { monedasChange(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, manejador([this] { SpeedButton1Click(); }));
    // A double click is the "Modificar" command: nothing where that command
    // is off (a receipt shown for reading).
    connect(lineas, &QTreeWidget::itemDoubleClicked, this, manejador([this] {
                if (Modificar1->isEnabled())
                    Modificar1Click();
            }));
    doble_clic_de_lista(pagos, manejador([this] { pagosDblClick(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Trec::nuevo()
{
    alta = true;
    bool numera = false;
    const int n = o_.numeros->doy_nuevo_recibo(numera);
    numero->setText(QString::number(n).rightJustified(8));
    numero->setEnabled(!numera);
    fecha->setEnabled(true);
    fecha->setFecha(QDate::currentDate());
    cliente->setEnabled(true);
}

Trec::~Trec() = default;

void Trec::cargo_form()
{
    if (reciboCompartido_)
        reciboCopia_->tomo_documento(*reciboCompartido_);
    if (pagosCompartidos_)
        pagosCopia_->copio_items(*pagosCompartidos_);
    const recibo &r = *o_.recibos;
    numero->setText(QString::number(r.numero));
    numero->setEnabled(false);
    // By code: the list shows names in capitals, and two clients may share one.
    cliente->setCurrentIndex(-1);
    selecciono_objeto_combo(r.cliente, cliente);
    // A client no longer billed is not in the list, yet the receipt stays
    // its own when changed.
    if (cliente->currentIndex() < 0 && r.cliente > 0) {
        agrego_item_combo(cliente, o_.clientes->doy_nombre(r.cliente).toUpper(), r.cliente);
        selecciono_objeto_combo(r.cliente, cliente);
    }
    cliente->setEnabled(false);
    fecha->setFecha(r.fecha.date());
    selecciono_moneda(monedas, *o_.monedas, r.moneda);
    anulado->setChecked(r.anulado == 1);
    refresco_lineas_recibo();
    refresco_pagos();
}

int Trec::moneda_elegida() const { return doy_objeto_combo(monedas); }

void Trec::refresco_lineas_recibo()
{
    lleno(lineas, filas_lineas_recibo(*o_.recibos));
    total->setText(ancho_fijo(o_.recibos->total(), 15, 2));
    // Client and currency stay as they are once the receipt has lines; a
    // saved receipt keeps its client.
    const bool sinLineas = o_.recibos->lineas.vacia();
    cliente->setEnabled(sinLineas && (alta || cliente->isEnabled()));
    monedas->setEnabled(sinLineas);
}

void Trec::recalculo_pagos()
{
    const Dinero t = o_.recibos->total();
    total->setText(ancho_fijo(t, 15, 2));
    // A line that pays an invoice keeps the invoice's currency, even while
    // its amount is 0.
    bool pagaFacturas = false;
    for (const item_recibo &l : o_.recibos->lineas)
        pagaFacturas = pagaFacturas || l.CodFact != 0;
    monedas->setEnabled((t.es_cero() && !pagaFacturas) || monedas->currentIndex() < 0);
}

void Trec::SumarPagos()
{
    // The list's amounts into the receipt's currency: times the rate into
    // any currency but dollars, divided by it into dollars.
    const bool dolares = monedas->currentText() == QLatin1String("DOLARES AMERICANOS");
    Dinero suma;
    for (int i = 0; i < pagos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = pagos->topLevelItem(i);
        Dinero importe = importe_tecleado(item->text(4)).value_or(Dinero());
        const Dinero cambio = importe_tecleado(item->text(2)).value_or(Dinero());
        if (cambio.signo() > 0)
            importe = dolares ? importe / cambio : importe * cambio;
        suma += importe;
    }
    edtPagos->setText(ancho_fijo(suma, 15, 2));
}

void Trec::refresco_pagos()
{
    Dinero suma;
    lleno(pagos, filas_pagos(*o_.pagos, *o_.monedas, moneda_elegida(), suma));
    edtPagos->setText(ancho_fijo(suma, 15, 2));
    monedaDePagos_ = moneda_elegida();
}

void Trec::monedasChange()
{
    // An instrument's rate was typed against the currency the receipt had
    // then, and one in that currency was given none: under another currency
    // it would convert at a rate of another pair, or count one to one.
    const int nueva = moneda_elegida();
    if (monedaDePagos_ > 0 && nueva != monedaDePagos_) {
        bool otra = false;
        for (const Pago &p : *o_.pagos)
            otra = otra || p.moneda != nueva;
        if (otra) {
            const QString nombre = monedas->currentText();
            selecciono_objeto_combo(monedaDePagos_, monedas);
            mensaje_error(QStringLiteral("Los pagos ingresados se convirtieron a ") + monedas->currentText() +
                          QStringLiteral(": elimine los que no son en ") + nombre +
                          QStringLiteral(" para cambiar la moneda del recibo."));
            return;
        }
    }
    refresco_pagos();
}

void Trec::clienteChange()
{
    // Another client: neither the lines nor the payments of the former one
    // stay with the receipt.
    o_.recibos->lineas.Clear();
    o_.pagos->inicializar();
    refresco_lineas_recibo();
    refresco_pagos();
}

void Trec::SpeedButton1Click()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return cliente->currentIndex() >= 0; }, cliente,
                                      QStringLiteral("Debe seleccionar Cliente"))
                               .exijo([this] { return monedas->currentIndex() >= 0; }, monedas,
                                      QStringLiteral("Debe seleccionar la moneda"))
                               .primera()))
        return;
    Tlist_fact d(this);
    // A stored receipt being changed may take again what its own lines paid.
    lleno_lista(d.lista, factura::filas_lista(o_.reportes->filas_facturas_con_saldo(
                             doy_objeto_combo(cliente), moneda_elegida(), o_.recibos->guardado())));
    if (d.lista->topLevelItemCount() == 0) {
        informo(QStringLiteral("No existen facturas Pendientes de Pago para ese Cliente"));
    } else {
        d.setWindowTitle(QStringLiteral("Listado de Facturas pendientes"));
        d.lista->headerItem()->setText(0, QStringLiteral("Factura"));
        d.pongo_casillas();
        if (orv::dialogs().exec(d) == QDialog::Accepted) {
            agrego_facturas(*o_.recibos, *o_.facturas, *o_.comisiones, d.marcadas(), moneda_elegida());
            refresco_lineas_recibo();
        }
    }
    recalculo_pagos();
}

bool Trec::edito_linea(int indice)
{
    item_recibo *i = o_.recibos->get_item(indice);
    if (!i)
        return false;
    LineaDetalle d{i->concepto, i->importe, i->codConcepto, 0, QString()};
    Tdetalle1 dlg(*o_.conceptos, *o_.configuracion, this);
    dlg.item = &d;
    dlg.cargo_form();
    if (orv::dialogs().exec(dlg) != QDialog::Accepted)
        return false;
    i->concepto = d.concepto;
    i->importe = d.importe;
    i->codConcepto = d.codConcepto;
    return true;
}

void Trec::Modificar1Click()
{
    const int i = fila_elegida(lineas);
    const item_recibo *l = o_.recibos->get_item(i);
    if (!l)
        return;
    // A balance that cannot be read leaves the line as it was, never with an
    // amount that was not checked.
    const item_recibo antes = *l;
    try {
        if (edito_linea(i) && !linea_cabe_en_saldo(*o_.recibos, *o_.facturas, i))
            mensaje_error(QStringLiteral("Importe mayor al saldo de la factura."));
    } catch (...) {
        if (item_recibo *cambiada = o_.recibos->get_item(i))
            *cambiada = antes;
        throw;
    }
    refresco_lineas_recibo();
    recalculo_pagos();
}

void Trec::Eliminar1Click()
{
    const int i = fila_elegida(lineas);
    if (i < 0)
        return;
    o_.recibos->lineas.Delete(i);
    refresco_lineas_recibo();
    recalculo_pagos();
}

void Trec::ACuenta1Click()
{
    item_recibo *i = o_.recibos->add();
    i->concepto = QStringLiteral("A CUENTA");
    i->importe = 0;
    const int indice = o_.recibos->lineas.Count() - 1;
    // The new line stays only when the clerk accepts it, also when its
    // dialog cannot be opened (the concepts cannot be read).
    bool aceptada = false;
    try {
        aceptada = edito_linea(indice);
    } catch (...) {
        o_.recibos->lineas.Delete(indice);
        throw;
    }
    if (!aceptada)
        o_.recibos->lineas.Delete(indice);
    refresco_lineas_recibo();
    recalculo_pagos();
}

void Trec::Comision1Click()
{
    item_recibo *i = o_.recibos->get_item(fila_elegida(lineas));
    if (!i)
        return;
    Tdef_com d(this);
    // With the decimals it has: accepted as it stands, the rate stays.
    d.valor->setText(texto_precio(Dinero::de_double(i->comision)));
    if (orv::dialogs().exec(d) != QDialog::Accepted)
        return;
    i->comision = Dinero::de_texto(d.valor->text().trimmed()).a_double();
    refresco_lineas_recibo();
}

void Trec::Agregar1Click()
{
    // The instrument's rate is typed against the receipt's currency: with
    // none chosen yet it would be a rate of no pair, at which the currency
    // chosen afterwards would count the instrument.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return monedas->currentIndex() >= 0; }, monedas,
                                      QStringLiteral("Debe seleccionar la moneda"))
                               .primera()))
        return;
    Tpago t(o_, this);
    t.monedaRecibo = moneda_elegida();
    selecciono_objeto_combo(moneda_elegida(), t.cmbMoneda);
    t.cmbMonedaChange();
    t.p = o_.pagos->add();
    if (orv::dialogs().exec(t) != QDialog::Accepted)
        o_.pagos->Delete(o_.pagos->Count() - 1);
    refresco_pagos();
}

void Trec::Modificar2Click()
{
    Pago *p = o_.pagos->get_item(fila_elegida(pagos));
    if (!p)
        return;
    Tpago t(o_, this);
    t.monedaRecibo = moneda_elegida();
    t.p = p;
    t.cargo_form();
    if (orv::dialogs().exec(t) == QDialog::Accepted)
        refresco_pagos();
}

void Trec::Eliminar2Click()
{
    const int i = fila_elegida(pagos);
    if (i < 0)
        return;
    o_.pagos->Delete(i);
    refresco_pagos();
}

void Trec::pagosDblClick()
{
    if (fila_elegida(pagos) >= 0)
        Modificar2Click();
    else
        Agregar1Click();
}

void Trec::okClick()
{
    recibo &r = *o_.recibos;
    EntradaRecibo e;
    e.hayCliente = cliente->currentIndex() >= 0;
    e.total = total->text();
    e.pagos = edtPagos->text();
    e.fecha = fecha->fecha();
    e.numero = numero->text();
    e.alta = alta;
    e.anulado = anulado->isChecked();
    e.lineas = r.lineas.Count();
    e.hayMoneda = monedas->currentIndex() >= 0;
    const std::optional<kit::Falla> falla = chequeo_recibo(e, r, [](const QString &q) { return confirmo(q); });
    if (falla) {
        if (falla->control == numero->objectName())
            numero->setEnabled(true);
        if (!falla->mensaje.isEmpty())
            kit::rechazo(this, falla);
        else if (QWidget *w = findChild<QWidget *>(falla->control))
            w->setFocus();
        return;
    }
    r.numero = numero->text().trimmed().toInt();
    r.fecha = e.fecha.startOfDay();
    r.cliente = doy_objeto_combo(cliente);
    r.moneda = moneda_elegida();
    r.anulado = e.anulado ? 1 : 0;
    if (const recibo::Grabacion g = r.salvo(); !g) {
        // Not saved: the number was taken meanwhile (the clerk is told the
        // next one), or the receipt was deleted or annulled from another
        // workstation since it was opened (told so; another number saves
        // the copy as a new receipt).
        mensaje_error(g.aviso);
        numero->setEnabled(true);
        numero->setFocus();
        return;
    }
    if (reciboCompartido_)
        reciboCompartido_->tomo_documento(r);
    if (pagosCompartidos_)
        pagosCompartidos_->copio_items(*o_.pagos);
    despues_de_salvar();
    accept();
}

void Trec::despues_de_salvar()
{
    recibo &r = *o_.recibos;
    const efactConfig &config = *o_.config;
    QList<PasoTrasGrabar> pasos;
    // Only the PDF this save wrote is mailed: one left by an earlier version
    // of the receipt is not the receipt saved.
    bool pdfHecho = false;
    // A PDF that nothing on the desktop opens is made all the same, and is
    // mailed: that it was not shown is told apart.
    QString sinMostrar;
    const QString pdf = config.ruta_pdf(QStringLiteral("R00"), QString(), r.numero);
    // Whether there is a template is read from the database after the save
    // as well: a failure there is told as one of the PDF, the receipt saved.
    pasos << PasoTrasGrabar{
        QStringLiteral("no se pudo crear su PDF"), [&] {
            if (!r.tienePlantillaFR3())
                return;
            try {
                pdfHecho = !r.imprimir_pdf(config.dirRecibos, r.xml_recibo(), true, config.Agregar_Fuentes).isEmpty();
            } catch (const ESinPlantillaRecibo &e) {
                informo(e.message());
            } catch (const EArchivoSinAbrir &e) {
                pdfHecho = true;
                sinMostrar = e.message();
            }
        }};
    pasos << PasoTrasGrabar{QStringLiteral("no se pudo mostrar su PDF"), [&] {
                                if (!sinMostrar.isEmpty())
                                    throw EOrvError(sinMostrar);
                            }};
    if (o_.configuracion->EnvioRecibos)
        pasos << PasoTrasGrabar{QStringLiteral("no se pudo enviar por correo"), [&] {
                                    if (!pdfHecho)
                                        throw EOrvError(QStringLiteral("No se encontro el PDF del recibo"));
                                    clientes &c = *o_.clientes;
                                    c.inicializo();
                                    c.cargo_por_id(r.cliente, false);
                                    r.enviarPorMail(c.email, QStringLiteral("Recibo Nº ") + QString::number(r.numero),
                                                    pdf);
                                }};
    tras_grabar(texto_grabado(DocumentoGrabado::Recibo, QString(), r.numero), pasos);
}

// ---------------------------------------------------------------- Tpago

Tpago::Tpago(const ObjetosEntrada &objetos, QWidget *parent) : QDialog(parent), o_(objetos)
{
    kit::preparo(this, "pago", QStringLiteral("Forma de Pago"));
    cmbDocumento = kit::control<QComboBox>(this, "cmbDocumento");
    // Each box takes what its column of the instruments' table holds: a
    // longer text would have the whole receipt refused where the engine
    // checks the width.
    edtNumero = kit::control<QLineEdit>(this, "edtNumero");
    edtNumero->setMaxLength(30);
    cmbBanco = kit::control<QComboBox>(this, "cmbBanco");
    mskVencimiento = kit::control<kit::EditFecha>(this, "mskVencimiento");
    edtImporte = kit::control<QLineEdit>(this, "edtImporte");
    edtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbMoneda = kit::control<QComboBox>(this, "cmbMoneda");
    edtTipoCambio = kit::control<QLineEdit>(this, "edtTipoCambio");
    edtTipoCambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sucursal = edit_mayusculas(this, "sucursal", 50);
    librador = edit_mayusculas(this, "librador", 100);
    nro_cuenta = edit_mayusculas(this, "nro_cuenta", 50);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Documento:"), cmbDocumento);
    const auto opcional = [&](const char *etiqueta, const QString &texto, QWidget *control) {
        campos_ << qMakePair(static_cast<QWidget *>(kit::fila(filas, etiqueta, texto, control)), control);
    };
    opcional("Label2", QStringLiteral("Numero:"), edtNumero);
    opcional("Label3", QStringLiteral("Banco:"), cmbBanco);
    opcional("Label4", QStringLiteral("Venc:"), mskVencimiento);
    kit::fila(filas, "Label5", QStringLiteral("Importe:"), edtImporte);
    kit::fila(filas, "Label6", QStringLiteral("Moneda:"), cmbMoneda);
    opcional("Label7", QStringLiteral("T. de Cambio:"), edtTipoCambio);
    opcional("Label8", QStringLiteral("Sucursal:"), sucursal);
    opcional("Label9", QStringLiteral("Librador:"), librador);
    opcional("Label10", QStringLiteral("Nro. Cta.:"), nro_cuenta);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addStretch();
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {400, 300});

    // FormCreate: the lists, every optional field hidden and empty.
    lleno_combo(cmbDocumento, o_.formasPago->cargo_combo());
    cmbDocumento->setCurrentIndex(-1);
    lleno_combo(cmbMoneda, o_.monedas->cargo_monedas_fact());
    ordeno_combo(cmbMoneda);
    cmbMoneda->setCurrentIndex(-1);
    lleno_combo(cmbBanco, o_.bancos->cargo_combo());
    ordeno_combo(cmbBanco);
    cmbBanco->setCurrentIndex(-1);
    for (const auto &[etiqueta, control] : std::as_const(campos_)) {
        etiqueta->setVisible(false);
        control->setVisible(false);
    }
    for (QLineEdit *e : {edtNumero, edtImporte, edtTipoCambio, sucursal, librador, nro_cuenta})
        e->clear();
    mskVencimiento->clear();

    connect(cmbDocumento, &QComboBox::activated, this, manejador([this] { cmbDocumentoChange(); }));
    connect(cmbMoneda, &QComboBox::activated, this, manejador([this] { cmbMonedaChange(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tpago::cmbDocumentoChange()
{
    const CamposPago c = campos_de_pago(cmbDocumento->currentText());
    const auto muestro = [this](QWidget *control, bool si) {
        for (const auto &[etiqueta, campo] : std::as_const(campos_))
            if (campo == control) {
                etiqueta->setVisible(si);
                campo->setVisible(si);
            }
    };
    muestro(cmbBanco, c.banco);
    muestro(edtNumero, c.numero);
    muestro(mskVencimiento, c.vencimiento);
    for (QWidget *w :
         {static_cast<QWidget *>(sucursal), static_cast<QWidget *>(librador), static_cast<QWidget *>(nro_cuenta)})
        muestro(w, c.cuenta);
}

void Tpago::cmbMonedaChange()
{
    // By code: the other of two currencies of one name needs its rate too.
    const bool otra = cmbMoneda->currentIndex() >= 0 && doy_objeto_combo(cmbMoneda) != monedaRecibo;
    for (const auto &[etiqueta, campo] : std::as_const(campos_))
        if (campo == edtTipoCambio) {
            etiqueta->setVisible(otra);
            campo->setVisible(otra);
        }
}

void Tpago::cargo_form()
{
    if (!p)
        return;
    selecciono_texto_combo(p->documento, cmbDocumento);
    // A kind the catalogue no longer holds stays the instrument's own.
    if (cmbDocumento->currentIndex() < 0 && !p->documento.isEmpty()) {
        cmbDocumento->addItem(p->documento);
        cmbDocumento->setCurrentIndex(cmbDocumento->count() - 1);
    }
    cmbDocumentoChange();
    selecciono_moneda(cmbMoneda, *o_.monedas, p->moneda);
    cmbMonedaChange();
    edtTipoCambio->setText(ancho_fijo(Dinero::de_double(p->tipocambio), 7, kDecimalesCambio).trimmed());
    if (p->vencimiento.isValid() && p->vencimiento.date().year() > 1900)
        mskVencimiento->setFecha(p->vencimiento.date());
    edtImporte->setText(ancho_fijo(Dinero::de_double(p->importe), 10, 2).trimmed());
    muestro_guardado(edtNumero, p->numero);
    // By code: two banks may bear one name.
    cmbBanco->setCurrentIndex(-1);
    selecciono_objeto_combo(p->IDBanco, cmbBanco);
    muestro_guardado(sucursal, p->sucursal);
    muestro_guardado(librador, p->librador);
    muestro_guardado(nro_cuenta, p->nro_cuenta);
}

void Tpago::okClick()
{
    EntradaPago e;
    e.hayDocumento = cmbDocumento->currentIndex() >= 0;
    e.importe = edtImporte->text();
    e.hayMoneda = cmbMoneda->currentIndex() >= 0;
    e.conCambio = !edtTipoCambio->isHidden();
    e.cambio = edtTipoCambio->text();
    e.conVencimiento = !mskVencimiento->isHidden();
    e.vencimiento = mskVencimiento->text();
    if (kit::rechazo(this, chequeo_pago(e)))
        return;
    // The rate keeps its four decimals: amounts converted with it do not
    // drift.
    const Dinero cambio = e.conCambio ? Dinero::de_texto(e.cambio.trimmed()).redondeado(kDecimalesCambio) : Dinero();
    if (e.conCambio)
        edtTipoCambio->setText(ancho_fijo(cambio, 15, kDecimalesCambio).trimmed());
    const Dinero importe = Dinero::de_texto(e.importe.trimmed()).redondeado(2);
    edtImporte->setText(ancho_fijo(importe, 15, 2).trimmed());
    if (p) {
        p->documento = cmbDocumento->currentText();
        // A bank the other program has taken out of the list is shown as
        // none, and the clerk cannot empty the box: with none chosen the
        // instrument keeps its own (a new one has none).
        int banco = 0;
        if (!cmbBanco->isHidden())
            banco = cmbBanco->currentIndex() >= 0 ? doy_objeto_combo(cmbBanco) : p->IDBanco;
        // The name stored by older rows goes with the bank it names.
        if (banco != p->IDBanco)
            p->banco.clear();
        p->IDBanco = banco;
        p->numero = !edtNumero->isHidden() ? edtNumero->text().trimmed() : QString();
        p->moneda = doy_objeto_combo(cmbMoneda);
        p->tipocambio = cambio.a_double();
        p->vencimiento = e.conVencimiento ? mskVencimiento->fecha().startOfDay() : QDateTime();
        p->importe = importe.a_double();
        p->sucursal = sucursal->text().toUpper();
        p->librador = librador->text().toUpper();
        p->nro_cuenta = nro_cuenta->text().toUpper();
    }
    accept();
}

// ---------------------------------------------------------------- Tdef_com

Tdef_com::Tdef_com(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "def_com", QStringLiteral("Definir comision"));
    valor = kit::control<QLineEdit>(this, "valor");
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    BitBtn1->setDefault(true);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Comision:"), valor);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {260, 90});
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdef_com::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    valor->setFocus();
}

void Tdef_com::BitBtn1Click()
{
    bool ok = false;
    const Dinero v = Dinero::de_texto(valor->text().trimmed(), &ok);
    // A percentage of what the line collects, as the company's own rate;
    // typed as the amount boxes take it ("1e1" is no rate).
    ok = ok && kit::legible(valor->text(), kDecimalesPrecio);
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return ok && !valor->text().trimmed().isEmpty() && v >= 0 && v <= 100; },
                                      valor, QStringLiteral("Valor incorrecto"))
                               .primera()))
        return;
    accept();
}
