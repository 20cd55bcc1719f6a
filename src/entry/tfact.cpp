// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tfact.h"

#include "billing/cfecomun.h"
#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "common/archivos.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/envioporlote.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/avisosenvio_ui.h"
#include "entry/controles.h"
#include "entry/lineascrt.h"
#include "entry/papel.h"
#include "entry/reglasfactura.h"
#include "entry/relleno.h"
#include "entry/tdetalleresguardo.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tleo_conoc.h"
#include "entry/trasgrabar.h"
#include "entry/tsel_doc.h"
#include "masterdata/clientes.h"
#include "masterdata/condicion.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tmonedas.h"
#include "report/trep_factura.h"
#include "transport/crt.h"
#include "entry/relleno.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kResguardo = QStringLiteral("182");
const QString kExportacion = QStringLiteral("121");

// A withholding line as the retention dialog left it: no VAT; its amount
// the withheld one; TasaIVA the number of the withholding it annuls, if any.
void linea_de_resguardo(const TDetalleResguardo &d, item_factura &l)
{
    l.concepto = d.concepto->text().trimmed();
    l.CodRet = d.CodRet->text().trimmed();
    l.iva = false;
    l.tasaRet = importe_tecleado(d.tasa->text()).value_or(Dinero()).a_double();
    l.MntSujetoaRet = importe_tecleado(d.MntSujetoaRet->text()).value_or(Dinero()).a_double();
    l.ValRetPerc = importe_tecleado(d.ValRetPerc->text()).value_or(Dinero()).a_double();
    l.importe = l.ValRetPerc;
    l.TasaIVA = d.Anulacion->isChecked() ? entero_positivo(d.NroResguardo->text()).value_or(0) : 0;
}

} // namespace

Tfact::Tfact(const ObjetosEntrada &objetos, QWidget *parent)
    : QDialog(parent), o_(objetos), compartida_(objetos.facturas)
{
    if (compartida_) {
        copia_ = std::make_unique<factura>(*compartida_);
        o_.facturas = copia_.get();
    }
    kit::preparo(this, "fact", QStringLiteral("Factura"));
    // Controls in their tab order.
    cliente = kit::control<QComboBox>(this, "cliente");
    dir = kit::control<QLineEdit>(this, "dir");
    dir->setReadOnly(true);
    tipoCFE = kit::control<QComboBox>(this, "tipoCFE");
    formaPago = kit::control<QComboBox>(this, "formaPago");
    formaPago->addItems({QStringLiteral("CONTADO"), QStringLiteral("CREDITO")});
    formaPago->setCurrentIndex(1);
    PANEL_VENC = kit::control<QWidget>(this, "PANEL_VENC");
    venc = kit::control<kit::EditFecha>(PANEL_VENC, "venc");
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    fecha->setEnabled(false);
    monedas = kit::control<QComboBox>(this, "monedas");
    compraID = kit::control<QLineEdit>(this, "compraID");
    compraID->setMaxLength(50);
    chkProforma = kit::control<QCheckBox>(this, "chkProforma");
    chkProforma->setText(QStringLiteral("Proforma"));
    lista = lista_de(this, "lista",
                     {QStringLiteral("Concepto"), QStringLiteral("Cantidad"), QStringLiteral("Unid."),
                      QStringLiteral("Iva"), QStringLiteral("Importe")});
    lista->setColumnWidth(0, 440);
    ref = kit::control<QLineEdit>(this, "ref");
    ref->setMaxLength(50);
    ref2 = kit::control<QLineEdit>(this, "ref2");
    ref2->setMaxLength(50);
    cmbempresas = kit::control<QComboBox>(this, "cmbempresas");
    adenda = kit::control<QPlainTextEdit>(this, "adenda");
    adenda->setTabChangesFocus(true);
    crts = lista_de(this, "crts",
                    {QStringLiteral("Crt"), QStringLiteral("Remitente"), QStringLiteral("Destinatario"),
                     QStringLiteral("Empresa")});
    crts->setColumnHidden(3, true);
    SelCRT = kit::boton(this, "SelCRT", QStringLiteral("&Seleccionar CRT"));
    auto *grupoReferencias = kit::control<QGroupBox>(this, "panelReferencias");
    grupoReferencias->setTitle(QStringLiteral("Documentos afectados"));
    panelReferencias = grupoReferencias;
    lvDocumentosAfectados =
        lista_de(panelReferencias, "lvDocumentosAfectados", {QStringLiteral("Tipo"), QStringLiteral("Numero")});
    panelExport = kit::control<QWidget>(this, "panelExport");
    condicion = kit::control<QComboBox>(panelExport, "condicion");
    transporte = kit::control<QComboBox>(panelExport, "transporte");
    transporte->addItems({QStringLiteral("1 - Marítimo"), QStringLiteral("2 - Aéreo"), QStringLiteral("3 - Terrestre"),
                          QStringLiteral("8 - N/A"), QStringLiteral("9 - Otro")});
    transporte->setCurrentIndex(-1);
    modalidad = kit::control<QComboBox>(panelExport, "modalidad");
    modalidad->addItems(
        {QStringLiteral("01 - Régimen General"), QStringLiteral("02 - Consignación"),
         QStringLiteral("03 - Precio Revisable"), QStringLiteral("04 - Bienes propios a exclaves aduaneros"),
         QStringLiteral("90 - Régimen genera lexportación de servicios"), QStringLiteral("99 - Otras transacciones")});
    modalidad->setCurrentIndex(-1);
    subtotal = importe_de(this, "subtotal");
    iva = importe_de(this, "iva");
    total = importe_de(this, "total");
    aviso = kit::control<QLabel>(this, "aviso");
    aviso->setWordWrap(true);
    aviso->setVisible(false);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));

    MenuLineas = menu_de(lista, "MenuLineas");
    Agregar1 = MenuLineas->addAction(QStringLiteral("Agregar"));
    Modificar1 = MenuLineas->addAction(QStringLiteral("Modificar"));
    Eliminar2 = MenuLineas->addAction(QStringLiteral("Eliminar"));
    MenuConoc = menu_de(crts, "MenuConoc");
    Eliminar1 = MenuConoc->addAction(QStringLiteral("Eliminar"));
    popRef = menu_de(lvDocumentosAfectados, "popRef");
    Agregar2 = popRef->addAction(QStringLiteral("Agregar"));
    Eliminar3 = popRef->addAction(QStringLiteral("Eliminar"));
    const struct {
        QAction *accion;
        const char *nombre;
        void (Tfact::*comando)();
    } comandos[] = {
        {Agregar1, "Agregar1", &Tfact::Agregar1Click},    {Modificar1, "Modificar1", &Tfact::Modificar1Click},
        {Eliminar2, "Eliminar2", &Tfact::Eliminar2Click}, {Eliminar1, "Eliminar1", &Tfact::Eliminar1Click},
        {Agregar2, "Agregar2", &Tfact::Agregar2Click},    {Eliminar3, "Eliminar3", &Tfact::Eliminar3Click}};
    for (const auto &c : comandos) {
        c.accion->setObjectName(QString::fromLatin1(c.nombre));
        connect(c.accion, &QAction::triggered, this, manejador([this, m = c.comando] { (this->*m)(); }));
    }

    // Layout: the header in two columns, the lines, the rest below.
    auto *izquierda = kit::filas();
    kit::fila(izquierda, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(izquierda, "Label2", QStringLiteral("Direccion:"), dir);
    kit::fila(izquierda, "Label3", QStringLiteral("Tipo:"), tipoCFE);
    auto *pago = new QHBoxLayout;
    pago->addWidget(formaPago, 1);
    auto *filaVenc = new QHBoxLayout(PANEL_VENC);
    filaVenc->setContentsMargins(0, 0, 0, 0);
    auto *etiquetaVenc = kit::control<QLabel>(PANEL_VENC, "Label5");
    etiquetaVenc->setText(QStringLiteral("Vencimiento:"));
    etiquetaVenc->setBuddy(venc);
    filaVenc->addWidget(etiquetaVenc);
    filaVenc->addWidget(venc);
    pago->addWidget(PANEL_VENC, 1);
    auto *etiquetaPago = kit::control<QLabel>(this, "Label4");
    etiquetaPago->setText(QStringLiteral("Forma de Pago:"));
    etiquetaPago->setBuddy(formaPago);
    izquierda->addRow(etiquetaPago, pago);
    auto *derecha = kit::filas();
    kit::fila(derecha, "Label6", QStringLiteral("Fecha:"), fecha);
    kit::fila(derecha, "Label7", QStringLiteral("Moneda:"), monedas);
    kit::fila(derecha, "Label8", QStringLiteral("Compra ID:"), compraID);
    derecha->addRow(QString(), chkProforma);
    auto *cabezal = new QHBoxLayout;
    cabezal->addLayout(izquierda, 3);
    cabezal->addLayout(derecha, 2);

    auto *datos = kit::filas();
    kit::fila(datos, "Label9", QStringLiteral("Referencia:"), ref);
    kit::fila(datos, "Label10", QStringLiteral("Referencia 2:"), ref2);
    kit::fila(datos, "Label11", QStringLiteral("Por cuenta y orden de:"), cmbempresas);
    kit::fila(datos, "Label12", QStringLiteral("Adenda:"), adenda);
    auto *exportacion = kit::filas();
    exportacion->setContentsMargins(0, 0, 0, 0);
    kit::fila(exportacion, "Label13", QStringLiteral("Condicion de Venta:"), condicion);
    kit::fila(exportacion, "Label14", QStringLiteral("Medio de Transporte:"), transporte);
    kit::fila(exportacion, "Label15", QStringLiteral("Modalidad de Venta:"), modalidad);
    panelExport->setLayout(exportacion);
    auto *colDatos = new QVBoxLayout;
    colDatos->addLayout(datos);
    colDatos->addWidget(panelExport);
    auto *referencias = new QVBoxLayout(panelReferencias);
    referencias->addWidget(lvDocumentosAfectados);
    auto *colCrts = new QVBoxLayout;
    colCrts->addWidget(crts);
    auto *filaSel = new QHBoxLayout;
    filaSel->addStretch();
    filaSel->addWidget(SelCRT);
    colCrts->addLayout(filaSel);
    colCrts->addWidget(panelReferencias);
    colCrts->addStretch();
    auto *pie = new QHBoxLayout;
    pie->addLayout(colDatos, 3);
    pie->addLayout(colCrts, 2);

    auto *totales = new QHBoxLayout;
    totales->addWidget(aviso, 3);
    totales->addStretch(1);
    auto *importes = kit::filas();
    kit::fila(importes, "Label16", QStringLiteral("Sub Total:"), subtotal);
    kit::fila(importes, "Label17", QStringLiteral("I.V.A.:"), iva);
    kit::fila(importes, "Label18", QStringLiteral("Total:"), total);
    totales->addLayout(importes, 2);
    // The lines take the room; the addenda and the CRTs a few rows each.
    // The lines keep a few rows too when the export data or the documents
    // referred to show: the form grows for them.
    const int filasCortas = fontMetrics().lineSpacing() * 6;
    lista->setMinimumHeight(filasCortas + lista->header()->sizeHint().height() + 2 * lista->frameWidth());
    adenda->setMaximumHeight(filasCortas);
    crts->setMaximumHeight(filasCortas);
    lvDocumentosAfectados->setMaximumHeight(filasCortas);

    auto *contenido = new QVBoxLayout;
    contenido->addLayout(cabezal);
    contenido->addWidget(lista, 1);
    contenido->addLayout(pie);
    contenido->addLayout(totales);
    kit::contenido_y_botones(this, contenido, kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {900, 640});
    kit::enter_sin_boton(this);
    panelReferencias->setVisible(false);
    panelExport->setVisible(false);

    // FormCreate.
    lleno_combo(monedas, o_.monedas->cargo_monedas_fact());
    ordeno_combo(monedas);
    monedas->setCurrentIndex(-1);
    // The companies billed on behalf of, as the listings by company offer
    // them; a saved document of another shows its own when loaded.
    lleno_combo(cmbempresas, o_.empresas->cargo_combo(1));
    ordeno_combo(cmbempresas);
    cmbempresas->setCurrentIndex(-1);
    if (const int defecto = o_.empresas->doy_empresa_por_default(); defecto > 0)
        selecciono_objeto_combo(defecto, cmbempresas);
    lleno_combo(cliente, o_.clientes->cargo_combo_factura());
    ordeno_combo(cliente);
    cliente->setCurrentIndex(-1);
    lleno_combo(condicion, o_.condiciones->cargo_combo(QDate::currentDate()));
    condicion->setCurrentIndex(-1);
    formaPagoChange();
    dir->clear();
    FormActivate();

    connect(cliente, &QComboBox::activated, this, manejador([this] { clienteChange(); }));
    connect(formaPago, &QComboBox::activated, this, manejador([this] { formaPagoChange(); }));
    connect(fecha, &QLineEdit::textChanged, this, manejador([this] { fechaChange(); }));
    connect(tipoCFE, &QComboBox::activated, this, manejador([this] { tipoCFEChange(); }));
    connect(monedas, &QComboBox::activated, this, manejador([this] { monedasChange(); }));
    connect(lista, &QTreeWidget::itemDoubleClicked, this, manejador([this] { Modificar1Click(); }));
    connect(SelCRT, &QPushButton::clicked, this, manejador([this] { SelCRTClick(); }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfact::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    muestro_error_y_sigo(QString(), [this] { FormActivate(); });
}

void Tfact::FormActivate() { paisLocal = pais_local(*o_.paises); }

Tfact::~Tfact()
{
    // A form its runner left without closing it: the CRTs taken in its copy
    // are nobody else's to give back.
    devuelvo_tomados();
}

void Tfact::done(int resultado)
{
    // Any way out but a save: what was taken while the form was open goes
    // back to the pending list.
    if (resultado != QDialog::Accepted)
        devuelvo_tomados();
    QDialog::done(resultado);
}

void Tfact::devuelvo_tomados()
{
    if (o_.facturas && o_.crts && !o_.facturas->crts.tomados().isEmpty())
        muestro_error_y_sigo(QStringLiteral("No se pudieron devolver los CRT tomados: "),
                             [this] { o_.facturas->crts.devuelvo_tomados(*o_.crts); });
}

QString Tfact::codigo_tipo(const QString &nombre) const
{
    return nombre.isEmpty() ? QString() : o_.tipos->doy_Codigo(nombre);
}

QStringList Tfact::codigos_tipos(const QStringList &nombres) const
{
    QStringList codigos;
    for (const QString &n : nombres)
        codigos << codigo_tipo(n);
    return codigos;
}

QString Tfact::tipo_elegido() const
{
    return tipoCFE->currentIndex() >= 0 ? o_.tipos->doy_Codigo(tipoCFE->currentText()) : QString();
}

// ---------------------------------------------------------------- header

void Tfact::formNotaDeDebito()
{
    docCfeTipo = QStringLiteral("D");
    panelReferencias->setVisible(true);
    setWindowTitle(QStringLiteral("Nueva nota de debito"));
}

void Tfact::clienteChange()
{
    clientes &c = *o_.clientes;
    c.inicializo();
    if (!c.cargo_por_id(doy_objeto_combo(cliente), true))
        return;
    // The family of the receiver the CFE will name (its document for the tax
    // authority), so the type chosen here is the type posted. A type the
    // new client is offered too stays chosen: the box is locked while the
    // document has lines, made for that type.
    const QString elegido = tipoCFE->currentIndex() >= 0 ? tipoCFE->currentText() : QString();
    const bool conRut = tipo_doc_receptor(c) == 2;
    const orv::ListaCombo tipos = o_.tipos->Cargo_combo_Documentos(docCfeTipo, o_.config->Ambiente, conRut);
    // The lines are made for the type chosen: the document takes the type of
    // its kind for the new client (one on behalf of a third party stays so),
    // else the client's first; a client whose type would take them as
    // another kind of document is not taken while there are lines.
    QString toma = elegido;
    if (!elegido.isEmpty() && o_.facturas->Count() > 0 && !tipos.textos().contains(elegido)) {
        const QString tomado = tipo_para_cliente(codigo_tipo(elegido), codigos_tipos(tipos.textos()), conRut);
        toma = tomado.isEmpty() ? QString() : o_.tipos->doy_Nombre(tomado);
        if (!mismas_lineas(codigo_tipo(elegido), tomado)) {
            const QString nombre = cliente->currentText();
            cliente->setCurrentIndex(-1);
            selecciono_objeto_combo(clienteMostrado_, cliente);
            c.inicializo();
            c.cargo_por_id(clienteMostrado_, true);
            mensaje_error(QStringLiteral("Las lineas ingresadas son de un documento ") + elegido +
                          QStringLiteral(", que no se emite a ") + nombre +
                          QStringLiteral(". Elimine las lineas para cambiar el cliente."));
            return;
        }
    }
    clienteMostrado_ = doy_objeto_combo(cliente);
    lleno_combo(tipoCFE, tipos);
    const int sigue = toma.isEmpty() ? -1 : tipoCFE->findText(toma, Qt::MatchExactly);
    tipoCFE->setCurrentIndex(sigue >= 0 ? sigue : tipoCFE->count() > 0 ? 0 : -1);
    panelExport->setVisible(factura::lleva_exportacion(tipo_elegido()));
    dir->setText(c.Direccion);
    // The days of credit run from the invoice's date.
    diasCredito_ = c.diasCredito;
    const QDate desde = fecha->fecha().isValid() ? fecha->fecha() : QDate::currentDate();
    vencPropuesto_ = desde.addDays(diasCredito_);
    venc->setFecha(vencPropuesto_);
    cargo_adenda_por_defecto();
}

void Tfact::fechaChange()
{
    // The rates shown and the totals are those of the date typed, the ones
    // OK stores and the CFE carries.
    if (fecha->fecha().isValid() && o_.facturas->fecha.date() != fecha->fecha())
        refresco_lineas();
    // Only the due date the form proposed: one the clerk typed stays.
    if (registrado_ || !vencPropuesto_.isValid() || !fecha->fecha().isValid() || venc->fecha() != vencPropuesto_)
        return;
    vencPropuesto_ = fecha->fecha().addDays(diasCredito_);
    venc->setFecha(vencPropuesto_);
}

void Tfact::formaPagoChange()
{
    PANEL_VENC->setVisible(formaPago->currentIndex() == 1);
    if (cliente->currentIndex() < 0 && !PANEL_VENC->isHidden())
        venc->setFecha(QDate::currentDate());
    cargo_adenda_por_defecto();
}

void Tfact::tipoCFEChange()
{
    panelExport->setVisible(factura::lleva_exportacion(tipo_elegido()));
    cargo_adenda_por_defecto();
}

void Tfact::monedasChange() { cargo_adenda_por_defecto(); }

QStringList Tfact::propuesta_adenda()
{
    return adenda_por_defecto(*o_.clientes, *o_.config, *o_.configuracion, doy_objeto_combo(cliente),
                              doy_objeto_combo(monedas), formaPago->currentIndex() + 1, tipo_elegido(), propuesta_);
}

void Tfact::cargo_adenda_por_defecto()
{
    // What the choices propose now, from what they proposed before: the
    // memo changes only when the proposal does, and keeps what the clerk
    // wrote beside it.
    repongo_adenda(adenda, propuesta_, propuesta_adenda());
}

// ---------------------------------------------------------------- lines

void Tfact::recalculo_importes()
{
    const TotalesFactura t = totales_factura(*o_.facturas, tipo_elegido());
    subtotal->setText(t.subtotal.texto(2));
    iva->setText(t.iva.texto(2));
    total->setText(t.total.texto(2));
}

void Tfact::refresco_lineas()
{
    // The rates shown and counted are those of the invoice's date, whose
    // rates its CFE carries: the document takes the date of its box, as OK
    // will give it.
    if (factura &f = *o_.facturas; fecha->fecha().isValid() && f.fecha.date() != fecha->fecha())
        f.fecha = fecha->fecha().startOfDay();
    lista->setUpdatesEnabled(false);
    lista->clear();
    for (const QStringList &fila :
         filas_lineas(*o_.facturas, *o_.indicadores, o_.facturas->importes_por_cantidad(), tipo_elegido())) {
        auto *item = new QTreeWidgetItem(lista, fila);
        for (int c = 1; c <= 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    lista->setUpdatesEnabled(true);
    tipoCFE->setEnabled(o_.facturas->Count() == 0 && !(modifico && registrado_));
    recalculo_importes();
    refresco_crts();
}

void Tfact::Agregar1Click()
{
    if (!MenuLineas->isEnabled())
        return;
    factura &f = *o_.facturas;
    const QString tipo = tipo_elegido();
    if (tipo == kResguardo) {
        TDetalleResguardo d(this);
        if (orv::dialogs().exec(d) != QDialog::Accepted)
            return;
        linea_de_resguardo(d, *f.add());
    } else {
        TfrmFacturaLinea d(*o_.conceptos, *o_.indicadores, *o_.configuracion, this, f.importes_por_cantidad());
        d.cant_oblig = tipo == kExportacion;
        d.setWindowTitle(QStringLiteral("Nueva linea"));
        if (orv::dialogs().exec(d) != QDialog::Accepted)
            return;
        const EntradaLinea e = d.entrada();
        agrego_linea_manual(f, e, o_.configuracion->caractlinea, o_.indicadores->doy_tasa(e.indicador, fecha->fecha()));
    }
    refresco_lineas();
}

void Tfact::Modificar1Click()
{
    factura &f = *o_.facturas;
    const int i = fila_elegida(lista);
    item_factura *l = f.get_item(i);
    if (!l || f.numero > 0 || !MenuLineas->isEnabled())
        return;
    if (tipo_elegido() == kResguardo) {
        TDetalleResguardo d(this);
        d.concepto->setText(l->concepto);
        d.CodRet->setText(l->CodRet);
        d.tasa->setText(Dinero::de_double(l->tasaRet).texto(2));
        d.MntSujetoaRet->setText(Dinero::de_double(l->MntSujetoaRet).texto(2));
        if (l->TasaIVA > 0) {
            d.Anulacion->setChecked(true);
            d.NroResguardo->setText(QString::number(static_cast<int>(l->TasaIVA)));
        }
        if (orv::dialogs().exec(d) != QDialog::Accepted)
            return;
        linea_de_resguardo(d, *l);
    } else {
        TfrmFacturaLinea d(*o_.conceptos, *o_.indicadores, *o_.configuracion, this, f.importes_por_cantidad());
        d.Item = l;
        d.fecha = fecha->fecha();
        d.cant_oblig = tipo_elegido() == kExportacion;
        d.cargo_form();
        d.setWindowTitle(QStringLiteral("Modificar linea"));
        if (orv::dialogs().exec(d) != QDialog::Accepted)
            return;
    }
    refresco_lineas();
}

void Tfact::Eliminar2Click()
{
    const int i = fila_elegida(lista);
    if (i < 0 || !MenuLineas->isEnabled())
        return;
    o_.facturas->Delete(i);
    refresco_lineas();
}

// ---------------------------------------------------------------- CRTs

void Tfact::refresco_crts() { lleno_lista(crts, factura::filas_lista(o_.facturas->filas_crts())); }

void Tfact::SelCRTClick()
{
    factura &f = *o_.facturas;
    Tleo_conoc c(*o_.empresas, *o_.clientes, *o_.reportes, *o_.crts, this);
    c.cargo_form();
    c.empresa->setEnabled(true);
    // The invoice's client by its code: the invoice shows names in capitals,
    // the chooser as stored, and two clients may bear one name.
    const auto elijo_cliente = [&] {
        if (cliente->currentIndex() >= 0) {
            c.clientes->setCurrentIndex(-1);
            selecciono_objeto_combo(doy_objeto_combo(cliente), c.clientes);
        }
    };
    if (cmbempresas->currentIndex() >= 0 && !cmbempresas->currentText().isEmpty()) {
        c.empresa->setCurrentIndex(c.empresa->findText(cmbempresas->currentText(), Qt::MatchExactly));
        c.empresa->setEnabled(false);
        elijo_cliente();
        c.empresaChange();
        if (c.crt->count() == 0) {
            informo(QStringLiteral("La empresa seleccionada no tiene crts para facturar"));
            return;
        }
    }
    if (cliente->currentIndex() >= 0) {
        elijo_cliente();
        c.clientesChange();
    } else if (c.empresa->isEnabled() && c.empresa->currentIndex() >= 0) {
        // The only company, which the chooser chose by itself: its CRTs are
        // listed as when the clerk chooses it.
        c.empresaChange();
    }
    // The company of the first CRT still stored (a deleted one shows no
    // company).
    for (int i = 0; i < crts->topLevelItemCount(); ++i) {
        const QString empresaCrt = crts->topLevelItem(i)->text(3);
        if (empresaCrt.isEmpty())
            continue;
        c.empresa->setCurrentIndex(c.empresa->findText(empresaCrt, Qt::MatchExactly));
        c.empresa->setEnabled(false);
        c.empresaChange();
        break;
    }
    if (orv::dialogs().exec(c) != QDialog::Accepted)
        return;

    crt &conoc = *o_.crts;
    // The entry chosen names its CRT; a number alone may name two of the
    // company's, one of them already invoiced.
    const int codigo = c.codigo_crt() > 0 ? c.codigo_crt() : conoc.doy_codigo(c.crt->currentText(), c.codigo_empresa());
    if (codigo <= 0)
        return;
    // Flagged only when no other workstation took it first and no other
    // invoice bills it (the clerk is told then, and nothing is added).
    if (const fact_crt::Toma toma = f.tomo_crt(conoc, codigo); !toma) {
        mensaje_aviso(toma.aviso);
        return;
    }
    DatosCrt datos;
    // Until its lines are in the invoice, a failure (the CRT's data cannot be
    // read) gives the CRT back to the pending list: the invoice never bills a
    // CRT without its lines, and the clerk may choose it again.
    try {
        conoc.cargo(codigo);
        datos = datos_del_crt(conoc, {o_.clientes, o_.ciudades, o_.aduanas, o_.camiones, o_.manifiestos});
        const int empresaCrt = conoc.empresa;
        const int clienteCrt = cliente_del_crt(conoc, paisLocal);
        refresco_crts();
        // The invoice's first CRT: what the company box showed before is
        // what it shows again once no CRT is left.
        if (f.crts.count() == 1)
            empresaAntesDeCrt_ = cmbempresas->currentIndex();
        cmbempresas->setCurrentIndex(cmbempresas->findText(o_.empresas->doy_nombre(empresaCrt), Qt::MatchExactly));
        if (f.crts.count() == 1)
            empresaDeCrt_ = cmbempresas->currentText();
        if (cliente->currentIndex() < 0) {
            cliente->setCurrentIndex(-1);
            selecciono_objeto_combo(clienteCrt, cliente);
            if (cliente->currentIndex() >= 0)
                clienteChange();
        }
        f.cargo_definicion_lineas_facturacion();
        // A line keeps the rate of the invoice's date, the one its CFE carries.
        for (const item_factura &l : lineas_desde_crt(f.definicion_lineas_facturacion, datos,
                                                      o_.indicadores->doy_tasa(3, fecha->fecha()), tipo_elegido()))
            *f.add() = l;
    } catch (...) {
        // A CRT that cannot be given back now either stays taken, and goes
        // back when the form is left without saving.
        (void)sin_error([&] { f.crts.devuelvo_crt(conoc, f.crts.count() - 1); });
        (void)sin_error([&] { refresco_crts(); });
        // Given back, it takes the company it showed with it.
        sin_empresa_de_crt();
        throw;
    }
    if (ref->text().isEmpty())
        ref->setText(datos.numero);
    refresco_lineas();
}

void Tfact::Eliminar1Click()
{
    factura &f = *o_.facturas;
    const int i = fila_elegida(crts);
    if (i < 0 || i >= f.crts.count() || !MenuConoc->isEnabled())
        return;
    const int codigo = f.crts.getitem(i)->crt;
    const QString numero = crts->topLevelItem(i)->text(0);
    // Given back before its lines go: when that fails, the invoice keeps
    // the CRT and its lines as the form shows them.
    if (f.crts.tomados().contains(codigo)) {
        f.crts.devuelvo_crt(*o_.crts, i);
    } else {
        // A CRT of the saved invoice stays its own until the invoice is
        // saved without it (the save gives it back): cancelling keeps link
        // and flag together.
        f.crts.elimino(i);
    }
    f.elimino_lineas_del_crt(codigo);
    refresco_lineas();
    // The reference this CRT gave goes with it: the next CRT's number, or
    // none when no CRT is left.
    if (!numero.isEmpty() && ref->text().trimmed() == numero)
        ref->setText(crts->topLevelItemCount() > 0 ? crts->topLevelItem(0)->text(0) : QString());
    // So does the company the CRTs put in "Por cuenta y orden de:".
    sin_empresa_de_crt();
}

void Tfact::sin_empresa_de_crt()
{
    if (o_.facturas->crts.count() > 0)
        return;
    if (!empresaDeCrt_.isEmpty() && cmbempresas->currentText() == empresaDeCrt_)
        cmbempresas->setCurrentIndex(empresaAntesDeCrt_);
    empresaDeCrt_.clear();
}

// ---------------------------------------------------------------- references

void Tfact::refresco_referencias()
{
    lleno_lista(lvDocumentosAfectados, factura::filas_lista(o_.facturas->cargoLvReferencias()));
    fijo_por_referencias(!o_.facturas->referencias.vacia());
}

void Tfact::fijo_por_referencias(bool fijo)
{
    const QList<QWidget *> controles{cliente, monedas, formaPago};
    if (fijo) {
        if (!fijadoPorReferencias_) {
            antesDeReferencias_.clear();
            for (QWidget *w : controles)
                antesDeReferencias_ << w->isEnabled();
        }
        for (QWidget *w : controles)
            w->setEnabled(false);
    } else if (fijadoPorReferencias_) {
        for (qsizetype i = 0; i < controles.size(); ++i)
            controles.at(i)->setEnabled(antesDeReferencias_.value(i));
    }
    fijadoPorReferencias_ = fijo;
}

void Tfact::Agregar2Click()
{
    const struct {
        QWidget *control;
        const char *falta;
    } previos[] = {{cliente, "Falta cliente"}, {monedas, "Falta moneda"}, {formaPago, "Falta forma de pago"}};
    for (const auto &p : previos) {
        if (static_cast<QComboBox *>(p.control)->currentIndex() < 0) {
            p.control->setFocus();
            mensaje_error(QString::fromLatin1(p.falta));
            return;
        }
    }
    Tsel_doc d(*o_.tipos, this);
    d.setWindowTitle(QString());
    d.Cargo_Form(QStringList{QStringLiteral("'F'"), QStringLiteral("'C'")});
    // Numbers repeat across the CAE ranges' series: the reference names the
    // series of the document it refers to, which must exist in it.
    d.Cargo_Series(series_cae(o_.config));
    if (orv::dialogs().exec(d) != QDialog::Accepted)
        return;
    const int numero = d.numero_elegido();
    const QString tipo = o_.tipos->doy_Codigo(d.tipo->currentText());
    const QString serie = d.serie_elegida();
    const int cli = doy_objeto_combo(cliente), mon = doy_objeto_combo(monedas);
    const bool existe = o_.tipos->perteneceAlTipoDeCfe(QStringLiteral("F"), tipo)
                            ? o_.facturas->existe(numero, tipo, cli, mon, formaPago->currentIndex(), serie)
                            : o_.creditos->existe(numero, tipo, mon, cli, serie);
    if (!existe) {
        mensaje_error(QStringLiteral("No se encontro el documento ingresado"));
        return;
    }
    // A debit note on an annulled document would charge on nothing.
    if (o_.facturas->referido_anulado(tipo, serie, numero)) {
        mensaje_error(QStringLiteral("El documento ingresado esta anulado"));
        return;
    }
    o_.facturas->agregarReferencia(numero, tipo, serie);
    refresco_referencias();
}

void Tfact::Eliminar3Click()
{
    const int i = fila_elegida(lvDocumentosAfectados);
    if (i < 0)
        return;
    o_.facturas->eliminarReferencia(i);
    refresco_referencias();
}

// ---------------------------------------------------------------- a saved document

void Tfact::cargo_form()
{
    if (compartida_)
        copia_->tomo_documento(*compartida_);
    factura &f = *o_.facturas;
    // The controls take the state of the document loaded now.
    fijadoPorReferencias_ = false;
    cliente->setCurrentIndex(-1);
    selecciono_objeto_combo(f.cliente, cliente);
    // The box offers only the clients billed today: a stored document of a
    // client no longer billed stays its own when changed (by name it could
    // become another client's, or OK would refuse it), named as the master
    // names it, or as it was issued when the master no longer has it.
    if (cliente->currentIndex() < 0 && f.cliente > 0 && f.codigo > 0) {
        QString nombre = o_.clientes->doy_nombre(f.cliente).toUpper();
        if (nombre.trimmed().isEmpty())
            nombre = f.nomCliente.trimmed();
        if (!nombre.trimmed().isEmpty()) {
            agrego_item_combo(cliente, nombre, f.cliente);
            selecciono_objeto_combo(f.cliente, cliente);
        }
    }
    if (cliente->currentIndex() < 0)
        selecciono_texto_combo(f.nomCliente, cliente);
    cliente->setEnabled(false);
    clienteChange();
    panelExport->setVisible(factura::lleva_exportacion(f.TipoCFE));
    const QString nombreTipo = o_.tipos->doy_Nombre(f.TipoCFE);
    const int guardado = tipoCFE->findText(nombreTipo, Qt::MatchExactly);
    // The types offered follow the client as it is now (its document for
    // the tax authority may have been corrected since): a stored document
    // keeps the type it was saved as, which OK would otherwise store empty.
    // A copy takes the type the client change chose, as a new document
    // does: the box is locked while it has lines. One on behalf of a third
    // party stays so, in the type of that kind the client takes now.
    if (guardado >= 0 || f.codigo > 0) {
        tipoCFE->setCurrentIndex(guardado);
    } else {
        QStringList ofrecidos;
        for (int i = 0; i < tipoCFE->count(); ++i)
            ofrecidos << tipoCFE->itemText(i);
        const QString toma =
            tipo_para_cliente(f.TipoCFE, codigos_tipos(ofrecidos), tipo_doc_receptor(*o_.clientes) == 2);
        if (const int i = toma.isEmpty() ? -1 : tipoCFE->findText(o_.tipos->doy_Nombre(toma), Qt::MatchExactly); i >= 0)
            tipoCFE->setCurrentIndex(i);
    }
    if (tipoCFE->currentIndex() < 0 && f.codigo > 0 && !nombreTipo.isEmpty()) {
        tipoCFE->addItem(nombreTipo);
        tipoCFE->setCurrentIndex(tipoCFE->count() - 1);
    }
    if (f.codigo == 0)
        panelExport->setVisible(factura::lleva_exportacion(tipo_elegido()));
    // By code: two currencies may share a name, and the save takes the code
    // of the item shown. One no longer offered for invoicing: a stored
    // document keeps it.
    selecciono_o_agrego(monedas, f.moneda, f.codigo > 0 ? o_.monedas->doy_nombre(f.moneda) : QString());
    monedas->setEnabled(f.numero == 0);
    fecha->setFecha(f.fecha.date());
    fecha->setEnabled(false);
    venc->setFecha(f.vencimiento.date());
    // Shown whole when stored longer than the boxes take (their columns
    // hold more): OK would otherwise store them cut.
    muestro_guardado(ref, f.referencia);
    muestro_guardado(ref2, f.referencia_2);
    // The name as stored: the transport program may keep it padded with
    // blanks, and the box shows it so.
    cmbempresas->setCurrentIndex(cmbempresas->findText(f.empresa, Qt::MatchExactly));
    // A company renamed or taken out since: the saved document keeps the
    // one it was issued for, which OK would otherwise store empty.
    if (cmbempresas->currentIndex() < 0 && f.codigo > 0 && !f.empresa.trimmed().isEmpty()) {
        cmbempresas->addItem(f.empresa);
        cmbempresas->setCurrentIndex(cmbempresas->count() - 1);
    }
    muestro_guardado(compraID, f.CompraID);
    refresco_crts();
    // Only what was stored: the defaults the client brought would be saved
    // a second time.
    adenda->setPlainText(f.adenda.join(u'\n'));
    formaPago->setCurrentIndex(f.formaPago);
    // What the document's own choices propose is what a later choice
    // replaces in the stored addenda, not what the form proposed while
    // they were being shown.
    propuesta_ = propuesta_adenda();
    PANEL_VENC->setVisible(f.formaPago == 1);
    for (QWidget *w : {static_cast<QWidget *>(formaPago), static_cast<QWidget *>(venc), static_cast<QWidget *>(SelCRT)})
        w->setEnabled(f.numero == 0);
    chkProforma->setChecked(f.proforma);
    if (f.numero > 0)
        MenuLineas->setEnabled(false);
    if (!panelExport->isHidden()) {
        condicion->setCurrentIndex(condicion->findText(f.ClausulaVenta, Qt::MatchExactly));
        // The conditions offered are those in force today: a stored
        // document keeps the one it was saved with.
        if (condicion->currentIndex() < 0 && f.codigo > 0 && !f.ClausulaVenta.isEmpty()) {
            condicion->addItem(f.ClausulaVenta);
            condicion->setCurrentIndex(condicion->count() - 1);
        }
        transporte->setCurrentIndex(indice_combo_codigo(transporte, f.Via_Transp));
        modalidad->setCurrentIndex(indice_combo_codigo(modalidad, f.ModVenta));
    }
    if (!f.referencias.vacia()) {
        panelReferencias->setVisible(true);
        refresco_referencias();
    }
    registrado_ = f.numero > 0;
    if (!alta && registrado_ && !modifico)
        ok->setVisible(false);
    if (modifico && registrado_)
        bloqueo_cfe();
    refresco_lineas();
}

void Tfact::bloqueo_cfe()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cliente, tipoCFE, formaPago, venc, fecha, monedas, compraID,
                                                       chkProforma, cmbempresas, SelCRT, panelExport})
        w->setEnabled(false);
    MenuLineas->setEnabled(false);
    MenuConoc->setEnabled(false);
    popRef->setEnabled(false);
    aviso->setText(QStringLiteral("Documento registrado como CFE: el cliente, el tipo, la fecha, la moneda, la forma "
                                  "de pago, las lineas y los importes ya no se pueden cambiar. La adenda y las "
                                  "referencias sí."));
    aviso->setVisible(true);
}

// ---------------------------------------------------------------- OK

void Tfact::okClick()
{
    factura &f = *o_.facturas;
    EntradaFactura e;
    e.codigoCliente = doy_objeto_combo(cliente);
    e.cliente = cliente->currentIndex() >= 0 ? cliente->currentText() : QString();
    e.fecha = fecha->fecha();
    e.conVencimiento = !PANEL_VENC->isHidden();
    e.vencimiento = venc->fecha();
    e.hoy = QDate::currentDate();
    e.exportacion = !panelExport->isHidden();
    e.hayCondicion = condicion->currentIndex() >= 0;
    e.hayTransporte = transporte->currentIndex() >= 0;
    e.hayModalidad = modalidad->currentIndex() >= 0;
    e.hayMoneda = monedas->currentIndex() >= 0;
    e.tipoCFE = tipo_elegido();
    e.empresa = cmbempresas->currentText();
    e.registrado = registrado_;
    if (kit::rechazo(this, chequeo_factura(e, f, *o_.clientes, *o_.empresas)))
        return;

    if (e.exportacion) {
        f.ClausulaVenta = condicion->currentText();
        f.Via_Transp = transporte->currentText().section(u'-', 0, 0).trimmed().toInt();
        f.ModVenta = modalidad->currentText().section(u'-', 0, 0).trimmed().toInt();
    } else {
        f.ClausulaVenta.clear();
        f.Via_Transp = 0;
        f.ModVenta = 0;
    }
    f.moneda = doy_objeto_combo(monedas);
    f.TipoCFE = e.tipoCFE;
    f.empresa = cmbempresas->currentText();
    f.fecha = e.fecha.startOfDay();
    // A numbered document's due date is locked: a cash one, whose due date
    // the form does not show, would otherwise fall due on the day it was
    // last opened. So is a stored proforma's that stays cash.
    const bool sigueContado = f.codigo > 0 && f.formaPago == 0 && !e.conVencimiento;
    if (!registrado_ && !sigueContado)
        f.vencimiento = vencimiento_de(e).startOfDay();
    f.cliente = e.codigoCliente;
    // A numbered document names the client as it was issued to it, whatever
    // the client is called today.
    f.nombre_cliente = registrado_ && !f.nomCliente.trimmed().isEmpty() ? f.nomCliente : e.cliente;
    f.anulada = 0;
    f.formaPago = formaPago->currentIndex();
    f.referencia = ref->text().trimmed();
    f.referencia_2 = ref2->text().trimmed();
    f.adenda = adenda->toPlainText().isEmpty() ? QStringList() : adenda->toPlainText().split(u'\n');
    f.CompraID = compraID->text().trimmed();
    f.proforma = chkProforma->isChecked();
    // Not saved: the clerk is told why and the form stays open. What the
    // sending had to say follows what the save had to say.
    f.ultimoEnvio = {};
    // Numbered now, its PDF is only the one its sending writes: a file of
    // that name from before is another document's numbered alike.
    const bool numera = !f.proforma && f.numero == 0;
    const factura::Grabacion g = f.salvo();
    if (!g.sinCae.isEmpty())
        informo(g.sinCae);
    if (!g.informacion.isEmpty())
        informo(g.informacion);
    if (!g.error.isEmpty())
        mensaje_error(g.error);
    muestro_envio(f.ultimoEnvio);
    if (!g)
        return;
    if (compartida_)
        compartida_->tomo_documento(f);
    const DocumentoGrabado clase = f.proforma && f.numero == 0 ? DocumentoGrabado::Proforma
                                   : docCfeTipo == u"D"        ? DocumentoGrabado::NotaDebito
                                                               : DocumentoGrabado::Factura;
    tras_grabar(texto_grabado(clase, clase == DocumentoGrabado::Proforma ? QString() : f.Serie,
                              clase == DocumentoGrabado::Proforma ? f.codigo : f.numero),
                {{ofrezco_pdf() ? QStringLiteral("no se pudo mostrar su PDF") : QStringLiteral("no se pudo imprimir"),
                  [this, pdf = g.pdfProforma, propio = !numera || f.ultimoEnvio.pdfEscrito] {
                      despues_de_salvar(pdf, propio);
                  }}});
    accept();
}

bool Tfact::ofrezco_pdf() const
{
    const factura &f = *o_.facturas;
    return o_.config->Ambiente == 2 && ((f.proforma && f.numero == 0) || !es_tipo_interno(f.TipoCFE));
}

void Tfact::despues_de_salvar(bool pdfProforma, bool pdfPropio)
{
    factura &f = *o_.facturas;
    const efactConfig &config = *o_.config;
    if (ofrezco_pdf()) {
        // A proforma's PDF not made now (the clerk has been told why): the
        // one of that name is another proforma's.
        if (f.proforma && f.numero == 0 && !pdfProforma)
            return;
        if (!confirmo(QStringLiteral("Desea visualizar la factura?")))
            return;
        // One stored without a series is a CFE of series "A", its PDF named so.
        const QString archivo = f.proforma && f.numero == 0
                                    ? QDir(config.dirPdf).filePath(QStringLiteral("PROFORMA.pdf"))
                                    : config.ruta_pdf(f.TipoCFE, en_serie(f.Serie), f.numero);
        if (!pdfPropio || !QFile::exists(archivo)) {
            mensaje_error(QStringLiteral("No se encontro PDF ") + archivo);
            return;
        }
        abro_archivo(archivo);
    } else if (confirmo(QStringLiteral("Desea imprimir la factura?"))) {
        muestro_error_y_sigo(QStringLiteral("Error de Impresion: "), [this] { imprimo_papel(); });
    }
}

void Tfact::imprimo_papel()
{
    QString aviso;
    if (!o_.facturas->imprime_fact(o_.dirTrabajo, &aviso)) {
        mensaje_error(QStringLiteral("Error de Impresion: No se pudo abrir el archivo de impresion."));
        return;
    }
    if (!imprimo_aunque_falten_lineas(aviso))
        return;
    if (!imprimo_en_papel(copias_papel_factura(*o_.numeros),
                          QDir(o_.dirTrabajo).filePath(QLatin1String(kImpresionFactura)), LeyendaVia::Factura))
        mensaje_error(QStringLiteral("Error de Impresion: No se pudo abrir el archivo de impresion."));
}
