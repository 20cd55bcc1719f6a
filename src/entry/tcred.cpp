// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tcred.h"

#include "billing/cfecomun.h"
#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "billing/recibo.h"
#include "common/archivos.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/avisosenvio_ui.h"
#include "entry/controles.h"
#include "entry/papel.h"
#include "entry/reglasfactura.h"
#include "entry/relleno.h"
#include "entry/tdetalle.h"
#include "entry/tlist_fact.h"
#include "entry/trasgrabar.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"
#include "masterdata/tmonedas.h"
#include "entry/relleno.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// ---------------------------------------------------------------- the form

namespace {
const int kAnchoConcepto = 230;
}

Tcred::Tcred(const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), o_(objetos), compartida_(objetos.creditos)
{
    if (o_.facturas) {
        facturas_ = std::make_unique<factura>(*o_.facturas);
        o_.facturas = facturas_.get();
    }
    if (compartida_) {
        copia_ = std::make_unique<credito>(*compartida_);
        if (facturas_) {
            credito::Vinculos v = copia_->vinculos();
            v.factura = facturas_.get();
            copia_->vinculo(v);
        }
        o_.creditos = copia_.get();
    }
    kit::preparo(this, "cred", QStringLiteral("Nota de Credito"));
    // Controls in their tab order.
    cmbcliente = kit::control<QComboBox>(this, "cmbcliente");
    dir = kit::control<QLineEdit>(this, "dir");
    dir->setReadOnly(true);
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    tipoCFE = kit::control<QComboBox>(this, "tipoCFE");
    cmbmoneda = kit::control<QComboBox>(this, "cmbmoneda");
    cmbempresas = kit::control<QComboBox>(this, "cmbempresas");
    anulado = kit::control<QCheckBox>(this, "anulado");
    anulado->setText(QStringLiteral("Anular"));
    FactPendientes = kit::boton(this, "FactPendientes", QStringLiteral("Facturas Pendientes"));
    auto *grupoAdenda = kit::control<QGroupBox>(this, "GroupBox1");
    grupoAdenda->setTitle(QStringLiteral("Adenda"));
    adenda = kit::control<QPlainTextEdit>(grupoAdenda, "adenda");
    adenda->setTabChangesFocus(true);
    lineas = lista_de(this, "lineas",
                      {QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Linea"),
                       QStringLiteral("Concepto"), QStringLiteral("Cantidad"), QStringLiteral("Iva"),
                       QStringLiteral("Precio unitario"), QStringLiteral("Importe")});
    lineas->setColumnWidth(3, kAnchoConcepto);
    subtotal = importe_de(this, "subtotal");
    iva = importe_de(this, "iva");
    total = importe_de(this, "total");
    ok = kit::boton(this, "ok", QStringLiteral("&Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("&Cancelar"));

    PopupMenu1 = menu_de(lineas, "PopupMenu1");
    Agregar1 = PopupMenu1->addAction(QStringLiteral("Agregar"));
    Modificar1 = PopupMenu1->addAction(QStringLiteral("Modificar"));
    Eliminar1 = PopupMenu1->addAction(QStringLiteral("Eliminar"));
    Eliminartodo1 = PopupMenu1->addAction(QStringLiteral("Eliminar todo"));
    const struct {
        QAction *accion;
        const char *nombre;
        void (Tcred::*comando)();
    } comandos[] = {{Agregar1, "Agregar1", &Tcred::Agregar1Click},
                    {Modificar1, "Modificar1", &Tcred::Modificar1Click},
                    {Eliminar1, "Eliminar1", &Tcred::Eliminar1Click},
                    {Eliminartodo1, "Eliminartodo1", &Tcred::Eliminartodo1Click}};
    for (const auto &c : comandos) {
        c.accion->setObjectName(QString::fromLatin1(c.nombre));
        connect(c.accion, &QAction::triggered, this, manejador([this, m = c.comando] { (this->*m)(); }));
    }

    // Layout: the header in two columns, the lines, the addenda and totals.
    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Cliente:"), cmbcliente);
    kit::fila(izquierda, "Label2", QStringLiteral("Direccion:"), dir);
    kit::fila(izquierda, "Label6", QStringLiteral("Por cuenta y orden de:"), cmbempresas);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label3", QStringLiteral("Fecha:"), fecha);
    kit::fila(derecha, "Label4", QStringLiteral("Tipo:"), tipoCFE);
    kit::fila(derecha, "Label5", QStringLiteral("Moneda:"), cmbmoneda);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(anulado);
    marcas->addStretch();
    marcas->addWidget(FactPendientes);
    derecha->addRow(marcas);
    auto *cabezal = new QHBoxLayout;
    cabezal->addLayout(izquierda, 3);
    cabezal->addLayout(derecha, 2);

    auto *enAdenda = new QVBoxLayout(grupoAdenda);
    enAdenda->addWidget(adenda);
    adenda->setMaximumHeight(fontMetrics().lineSpacing() * 6);
    auto *importes = kit::filas();
    kit::fila(importes, "Label7", QStringLiteral("Sub Total:"), subtotal);
    kit::fila(importes, "Label8", QStringLiteral("I.V.A.:"), iva);
    kit::fila(importes, "Label9", QStringLiteral("Total:"), total);
    auto *pie = new QHBoxLayout;
    pie->addWidget(grupoAdenda, 3);
    pie->addLayout(importes, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabezal);
    layout->addWidget(lineas, 1);
    layout->addLayout(pie);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {860, 560});
    kit::enter_sin_boton(this);
    anulado->setVisible(false);

    // FormCreate.
    lleno_combo(cmbmoneda, o_.monedas->cargo_monedas_fact());
    ordeno_combo(cmbmoneda);
    cmbmoneda->setCurrentIndex(-1);
    lleno_combo(cmbcliente, o_.clientes->cargo_combo_factura());
    ordeno_combo(cmbcliente);
    cmbcliente->setCurrentIndex(-1);
    // The companies billed on behalf of, as the listings by company offer
    // them; a saved document of another shows its own when loaded.
    lleno_combo(cmbempresas, o_.empresas->cargo_combo(1));
    ordeno_combo(cmbempresas);
    cmbempresas->setCurrentIndex(-1);
    fecha->setFecha(QDate::currentDate());
    refresco_lineas_credito();

    connect(cmbcliente, &QComboBox::activated, this, manejador([this] { cmbclienteChange(); }));
    connect(tipoCFE, &QComboBox::activated, this, manejador([this] { tipoCFEChange(); }));
    connect(cmbmoneda, &QComboBox::activated, this, manejador([this] { cmbmonedaChange(); }));
    connect(FactPendientes, &QPushButton::clicked, this, manejador([this] { FactPendientesClick(); }));
    connect(lineas, &QTreeWidget::itemDoubleClicked, this, manejador([this] { lineasDblClick(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString Tcred::tipo_elegido() const
{
    return tipoCFE->currentIndex() >= 0 ? o_.tipos->doy_Codigo(tipoCFE->currentText()) : QString();
}

// ---------------------------------------------------------------- header

void Tcred::cmbclienteChange()
{
    clientes &c = *o_.clientes;
    c.inicializo();
    if (c.cargo_por_id(doy_objeto_combo(cmbcliente), true)) {
        // A type chosen before stays chosen when the new client may take it.
        const QString anterior = tipoCFE->currentText();
        lleno_combo(tipoCFE, o_.tipos->Cargo_combo_Documentos(QStringLiteral("C"), o_.config->Ambiente,
                                                              tipo_doc_receptor(c) == 2));
        if (const int i = tipoCFE->findText(anterior, Qt::MatchExactly); !anterior.isEmpty() && i >= 0)
            tipoCFE->setCurrentIndex(i);
        dir->setText(c.Direccion);
        cargo_adenda_por_defecto();
    }
    refresco_lineas_credito();
}

void Tcred::tipoCFEChange() { cargo_adenda_por_defecto(); }

void Tcred::cmbmonedaChange() { cargo_adenda_por_defecto(); }

QStringList Tcred::propuesta_adenda()
{
    // Credit notes go on credit: payment key 2.
    return adenda_por_defecto(*o_.clientes, *o_.config, *o_.configuracion, doy_objeto_combo(cmbcliente),
                              doy_objeto_combo(cmbmoneda), 2, tipo_elegido(), propuesta_);
}

void Tcred::cargo_adenda_por_defecto()
{
    // The memo changes only when the proposal does, and keeps what the
    // clerk wrote beside it.
    repongo_adenda(adenda, propuesta_, propuesta_adenda());
}

// ---------------------------------------------------------------- lines

void Tcred::refresco_lineas_credito()
{
    const credito &c = *o_.creditos;
    lineas->setUpdatesEnabled(false);
    lineas->clear();
    for (const QStringList &fila : filas_lineas_credito(c, *o_.tipos)) {
        auto *item = new QTreeWidgetItem(lineas, fila);
        for (int col : {1, 2, 4, 5, 6, 7})
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A description longer than the column's width widens it (the list
    // scrolls sideways) instead of showing cut.
    lineas->resizeColumnToContents(3);
    lineas->setColumnWidth(3, std::max(kAnchoConcepto, lineas->columnWidth(3)));
    lineas->setUpdatesEnabled(true);
    // The lines credit invoices of the note's client and currency (the
    // invoices offered are theirs): while there are any, both stay. A saved
    // note shown keeps them fixed.
    if (alta) {
        cmbmoneda->setEnabled(c.items.vacia());
        cmbcliente->setEnabled(c.items.vacia());
    }
    const TotalesCredito t = totales_credito(c);
    subtotal->setText(ancho_fijo(t.subtotal, 15, 2));
    iva->setText(ancho_fijo(t.iva, 15, 2));
    total->setText(ancho_fijo(t.total, 15, 2));
}

void Tcred::FactPendientesClick()
{
    if (cmbcliente->currentIndex() < 0) {
        cmbcliente->setFocus();
        mensaje_error(QStringLiteral("Falta cliente."));
        return;
    }
    if (cmbmoneda->currentIndex() < 0) {
        cmbmoneda->setFocus();
        mensaje_error(QStringLiteral("Falta moneda."));
        return;
    }
    Tlist_fact l(this);
    lleno_lista(l.lista, factura::filas_lista(o_.facturas->filas_facturas_con_saldo(doy_objeto_combo(cmbcliente),
                                                                                    doy_objeto_combo(cmbmoneda)),
                                              true));
    if (l.lista->topLevelItemCount() == 0) {
        informo(QStringLiteral("No existen facturas pendientes para ese cliente"));
        return;
    }
    l.setWindowTitle(QStringLiteral("Listado de Facturas pendientes"));
    l.lista->headerItem()->setText(0, QStringLiteral("Factura"));
    if (orv::dialogs().exec(l) != QDialog::Accepted)
        return;
    try {
        for (int i = 0; i < l.lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = l.lista->topLevelItem(i);
            if (fila->checkState(0) != Qt::Checked)
                continue;
            const id_en_lista id = fila->data(0, Qt::UserRole).value<id_en_lista>();
            if (o_.creditos->items.existe_facturaLinea(int(id.codigo), id.tipoCfe, -1)) {
                mensaje_error(QStringLiteral("Factura: ") + fila->text(0) + QStringLiteral(" ya existe en lineas"));
                continue;
            }
            Tdetalle d(o_, afectadas_, this);
            d.codCliente = doy_objeto_combo(cmbcliente);
            d.codMoneda = doy_objeto_combo(cmbmoneda);
            d.altaFacturaItems(int(id.codigo));
        }
    } catch (...) {
        // The invoices taken before the failure stay: the list and the
        // totals show them, as the note will store them.
        refresco_lineas_credito();
        throw;
    }
    refresco_lineas_credito();
}

void Tcred::Agregar1Click()
{
    if (cmbcliente->currentIndex() < 0) {
        cmbcliente->setFocus();
        mensaje_error(QStringLiteral("Falta cliente"));
        return;
    }
    if (cmbmoneda->currentIndex() < 0) {
        cmbmoneda->setFocus();
        mensaje_error(QStringLiteral("Falta moneda"));
        return;
    }
    Tdetalle d(o_, afectadas_, this);
    d.codCliente = doy_objeto_combo(cmbcliente);
    d.codMoneda = doy_objeto_combo(cmbmoneda);
    if (orv::dialogs().exec(d) == QDialog::Accepted)
        refresco_lineas_credito();
}

void Tcred::Modificar1Click()
{
    item_credito *l = o_.creditos->get_item(fila_elegida(lineas));
    if (!l)
        return;
    Tdetalle d(o_, afectadas_, this);
    d.codCliente = doy_objeto_combo(cmbcliente);
    d.codMoneda = doy_objeto_combo(cmbmoneda);
    d.lc = l;
    d.cargo_form_credito();
    if (orv::dialogs().exec(d) == QDialog::Accepted)
        refresco_lineas_credito();
}

void Tcred::lineasDblClick()
{
    // The "Modificar" command, where it is on: not on a note shown for
    // reading.
    if (o_.creditos->numero <= 0 && Modificar1->isEnabled())
        Modificar1Click();
}

void Tcred::Eliminar1Click()
{
    const int i = fila_elegida(lineas);
    const item_credito *l = o_.creditos->get_item(i);
    if (!l || !confirmo_aviso(QStringLiteral("Esta seguro que desea eliminar la linea seleccionada?")))
        return;
    afectadas_.quito_linea(l->CodFact, l->facturaItem);
    o_.creditos->items.Delete(i);
    refresco_lineas_credito();
}

void Tcred::Eliminartodo1Click()
{
    if (!confirmo_aviso(QStringLiteral("Esta seguro que desea eliminar todas las lineas?")))
        return;
    afectadas_.inicializar();
    o_.creditos->bajo_items();
    refresco_lineas_credito();
}

// ---------------------------------------------------------------- a saved note

Tcred::~Tcred() = default;

void Tcred::cargo_form()
{
    if (compartida_)
        copia_->tomo_documento(*compartida_);
    credito &n = *o_.creditos;
    if (!alta) {
        ok->setVisible(false);
        setWindowTitle(QStringLiteral("Nota de Credito (") + QString::number(n.numero) + u')');
    }
    cmbcliente->setCurrentIndex(-1);
    selecciono_objeto_combo(n.cliente, cmbcliente);
    // A client no longer billed is not in the list: a stored note still
    // shows its own (by name it could show another client's).
    if (cmbcliente->currentIndex() < 0 && n.cliente > 0 && n.codigo > 0) {
        agrego_item_combo(cmbcliente, o_.clientes->doy_nombre(n.cliente).toUpper(), n.cliente);
        selecciono_objeto_combo(n.cliente, cmbcliente);
    }
    if (cmbcliente->currentIndex() < 0)
        selecciono_texto_combo(n.clienteNombre, cmbcliente);
    cmbclienteChange();
    cmbcliente->setEnabled(false);
    // By code: two currencies may share a name. One no longer offered for
    // invoicing: a stored note still shows it.
    selecciono_o_agrego(cmbmoneda, n.moneda, n.codigo > 0 ? o_.monedas->doy_nombre(n.moneda) : QString());
    cmbmoneda->setEnabled(false);
    fecha->setFecha(n.fecha.date());
    fecha->setEnabled(false);
    anulado->setChecked(n.anulado == 1);
    // The types offered follow the client and the environment as they are
    // now: a stored note still shows the type it was issued as.
    const QString nombreTipo = o_.tipos->doy_Nombre(n.TipoCFE);
    tipoCFE->setCurrentIndex(tipoCFE->findText(nombreTipo, Qt::MatchExactly));
    if (tipoCFE->currentIndex() < 0 && n.codigo > 0 && !nombreTipo.isEmpty()) {
        tipoCFE->addItem(nombreTipo);
        tipoCFE->setCurrentIndex(tipoCFE->count() - 1);
    }
    tipoCFE->setEnabled(n.numero == 0);
    FactPendientes->setEnabled(n.numero == 0);
    // The name as stored: the transport program may keep it padded with
    // blanks, and the box shows it so. A company renamed or taken out since
    // is shown as the note names it.
    cmbempresas->setCurrentIndex(cmbempresas->findText(n.empresa, Qt::MatchExactly));
    if (cmbempresas->currentIndex() < 0 && n.codigo > 0 && !n.empresa.trimmed().isEmpty()) {
        cmbempresas->addItem(n.empresa);
        cmbempresas->setCurrentIndex(cmbempresas->count() - 1);
    }
    if (n.numero > 0)
        PopupMenu1->setEnabled(false);
    // Only what the note was issued with: the client's adenda of today was
    // never on it.
    adenda->setPlainText(n.adenda.join(u'\n'));
    // What the note's own choices propose is what a later choice replaces
    // in the stored addenda.
    propuesta_ = propuesta_adenda();
    refresco_lineas_credito();
}

// ---------------------------------------------------------------- OK

void Tcred::okClick()
{
    credito &n = *o_.creditos;
    EntradaCredito e;
    e.cliente = cmbcliente->currentIndex() >= 0 ? cmbcliente->currentText() : QString();
    e.fecha = fecha->fecha();
    e.hayMoneda = cmbmoneda->currentIndex() >= 0;
    e.total = total->text();
    e.tipoCFE = tipo_elegido();
    e.empresa = cmbempresas->currentText();
    // The open balance of an invoice: its balance by the one rule, every
    // live receipt and credit note counted whatever its date.
    const auto saldo = [&](int codigo) { return o_.facturas->calculo_saldo(codigo, QString(), 0); };
    if (kit::rechazo(this, chequeo_credito(e, afectadas_, saldo, *o_.empresas)))
        return;

    n.TipoCFE = e.tipoCFE;
    n.cliente = doy_objeto_combo(cmbcliente);
    n.clienteNombre = e.cliente;
    n.moneda = doy_objeto_combo(cmbmoneda);
    n.fecha = e.fecha.startOfDay();
    n.empresa = e.empresa;
    if (anulado->isChecked()) {
        n.anulado = 1;
        n.total = 0;
    } else {
        n.anulado = 0;
        n.total = importe_tecleado(total->text().trimmed()).value_or(Dinero()).a_double();
    }
    n.adenda = adenda->toPlainText().isEmpty() ? QStringList() : adenda->toPlainText().split(u'\n');
    // What the save tells the clerk, then the sending's texts; not saved,
    // the form stays open.
    n.ultimoEnvio = {};
    // Numbered now, its PDF is only the one its sending writes: a file of
    // that name from before is another document's numbered alike.
    const bool numera = n.numero == 0 && n.anulado == 0;
    const credito::Grabacion g = n.salvo();
    for (const QString &aviso : g.avisos)
        informo(aviso);
    muestro_envio(n.ultimoEnvio);
    if (!g)
        return;
    if (compartida_)
        compartida_->tomo_documento(n);
    tras_grabar(texto_grabado(DocumentoGrabado::NotaCredito, n.Serie, n.numero),
                {{ofrezco_pdf() ? QStringLiteral("no se pudo mostrar su PDF") : QStringLiteral("no se pudo imprimir"),
                  [this, propio = !numera || n.ultimoEnvio.pdfEscrito] { despues_de_salvar(propio); }}});
    accept();
}

bool Tcred::ofrezco_pdf() const { return o_.config->Ambiente == 2 && !es_tipo_interno(o_.creditos->TipoCFE); }

void Tcred::despues_de_salvar(bool pdfPropio)
{
    const credito &n = *o_.creditos;
    const efactConfig &config = *o_.config;
    if (ofrezco_pdf()) {
        if (!confirmo(QStringLiteral("Desea visualizar la nota de credito?")))
            return;
        // One stored without a series is a CFE of series "A", its PDF named so.
        const QString archivo = config.ruta_pdf(n.TipoCFE, en_serie(n.Serie), n.numero);
        if (!pdfPropio || !QFile::exists(archivo)) {
            mensaje_error(QStringLiteral("No se encontro PDF ") + archivo);
            return;
        }
        abro_archivo(archivo);
    } else if (confirmo(QStringLiteral("Desea imprimir la nota de credito?"))) {
        muestro_error_y_sigo(QStringLiteral("Error de Impresion: "), [this] { imprimo_papel(); });
    }
}

void Tcred::imprimo_papel()
{
    const QString error = QStringLiteral("Error de Impresion: No se pudo abrir archivo de Impresion");
    QString aviso;
    if (!o_.creditos->imprime_nota(o_.dirTrabajo, &aviso)) {
        mensaje_error(error);
        return;
    }
    if (!imprimo_aunque_falten_lineas(aviso))
        return;
    if (!imprimo_en_papel(copias_papel_credito(*o_.numeros),
                          QDir(o_.dirTrabajo).filePath(QLatin1String(kImpresionCredito)), LeyendaVia::Nota))
        mensaje_error(error);
}
