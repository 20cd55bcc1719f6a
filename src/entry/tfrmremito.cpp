// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tfrmremito.h"

#include "billing/gastos.h"
#include "billing/remito.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "common/archivos.h"
#include "entry/mensajes.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/avisosenvio_ui.h"
#include "entry/controles.h"
#include "entry/relleno.h"
#include "entry/trasgrabar.h"
#include "masterdata/clientes.h"
#include "entry/relleno.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kRemitos = QStringLiteral("H"); // the catalogue's kind of the delivery notes

// The quantity as the list and the dialog show it.
QString cantidad_texto(double c) { return QString::number(c, 'f', 3).rightJustified(15, u' '); }

// The delivery-note types of the catalogue that the note goes out as. It is
// always sent as an e-Remito (181): an export or contingency e-Remito would
// be numbered in its own range and the e-Remito sent with that range's CAE.
orv::ListaCombo tipos_del_remito(Tipos_Doc_DGI &tipos, int ambiente, bool rut)
{
    orv::ListaCombo l = tipos.Cargo_combo_Documentos(kRemitos, ambiente, rut);
    l.items.removeIf([&](const orv::ItemCombo &i) {
        return tipo_cfe_posteado(tipos.doy_Codigo(i.texto), false) != QLatin1String("181");
    });
    return l;
}

} // namespace

// ---------------------------------------------------------------- TfrmItemRemito

TfrmItemRemito::TfrmItemRemito(gastos *conceptosObj, QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "frmItemRemito", QStringLiteral("Item del Remito"));
    conceptos = kit::control<QComboBox>(this, "conceptos");
    // As long as the line's column: a longer text would have the whole note
    // refused where the engine checks the width.
    concepto = edit_mayusculas(this, "concepto", 200);
    cantidad = new kit::EditImporte(this, 3);
    cantidad->setObjectName(QStringLiteral("cantidad"));
    unidad = kit::control<QLineEdit>(this, "unidad");
    unidad->setMaxLength(4);
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Concepto:"), conceptos);
    kit::fila(filas, "Label2", QStringLiteral("Descripcion:"), concepto);
    kit::fila(filas, "Label3", QStringLiteral("Cantidad:"), cantidad);
    kit::fila(filas, "Label4", QStringLiteral("Unidad:"), unidad);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {470, 150}, true);
    if (conceptosObj)
        lleno_combo(conceptos, conceptosObj->cargo_combo());
    conceptos->setCurrentIndex(-1);
    connect(Aceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmItemRemito::cargo_form()
{
    muestro_guardado(concepto, item->NomItem);
    cantidad->setText(cantidad_texto(item->Cantidad).trimmed());
    unidad->setText(item->UniMed);
}

void TfrmItemRemito::AceptarClick()
{
    if (kit::rechazo(this, kit::Chequeos().legible(cantidad, QStringLiteral("Cantidad incorrecta")).primera()))
        return;
    bool bien = false;
    const double c = cantidad->importe().toDouble(&bien);
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return bien && c > 0; }, cantidad, QStringLiteral("Cantidad incorrecta"))
                               .exijo([&] { return !unidad->text().trimmed().isEmpty(); }, unidad,
                                      QStringLiteral("Unidad de Venta incorrecta"))
                               .primera()))
        return;
    item->NomItem = concepto->text();
    item->Cantidad = c;
    item->UniMed = unidad->text();
    accept();
}

// ---------------------------------------------------------------- TfrmRemito

TfrmRemito::TfrmRemito(const Objetos &o, QWidget *parent) : QDialog(parent), o_(o), compartido_(o.remito)
{
    if (compartido_) {
        copia_ = std::make_unique<Remito>(*compartido_);
        o_.remito = copia_.get();
    }
    kit::preparo(this, "frmRemito", QStringLiteral("Remito"));
    // Controls in their tab order.
    cliente = kit::control<QComboBox>(this, "cliente");
    dir = kit::control<QLineEdit>(this, "dir");
    dir->setReadOnly(true);
    dir->setFocusPolicy(Qt::ClickFocus);
    tipoCFE = kit::control<QComboBox>(this, "tipoCFE");
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    // The purchase id the client gave; stored with the note.
    compraID = kit::control<QLineEdit>(this, "compraID");
    compraID->setMaxLength(50);
    tipoTraslado = kit::control<QComboBox>(this, "tipoTraslado");
    tipoTraslado->addItems({QStringLiteral("Venta"), QStringLiteral("Traslado Interno")});
    tipoTraslado->setCurrentIndex(-1);
    adenda = kit::control<QPlainTextEdit>(this, "adenda");
    adenda->setTabChangesFocus(true);
    lista = lista_de(this, "lista", {QStringLiteral("Concepto"), QStringLiteral("Cantidad"), QStringLiteral("Unid.")});
    lista->setColumnWidth(0, 485);
    lista->setColumnWidth(1, 90);
    lista->setColumnWidth(2, 60);
    lista->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    PopupMenu1 = menu_de(lista, "PopupMenu1");
    Agregar1 = PopupMenu1->addAction(QStringLiteral("Agregar"));
    Agregar1->setObjectName(QStringLiteral("Agregar1"));
    Modificar1 = PopupMenu1->addAction(QStringLiteral("Modificar"));
    Modificar1->setObjectName(QStringLiteral("Modificar1"));
    Eliminar1 = PopupMenu1->addAction(QStringLiteral("Eliminar"));
    Eliminar1->setObjectName(QStringLiteral("Eliminar1"));
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(filas, "Label2", QStringLiteral("Direccion:"), dir);
    kit::fila(filas, "Label3", QStringLiteral("Tipo CFE"), tipoCFE);
    kit::fila(filas, "Label4", QStringLiteral("Fecha:"), fecha);
    kit::fila(filas, "Label5", QStringLiteral("Id Compra:"), compraID);
    kit::fila(filas, "Label6", QStringLiteral("Tipo Traslado:"), tipoTraslado);
    auto *grupo = kit::control<QGroupBox>(this, "GroupBox1");
    grupo->setTitle(QStringLiteral("Adenda"));
    (new QVBoxLayout(grupo))->addWidget(adenda);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addWidget(grupo, 1);
    columna->addWidget(lista, 2);
    columna->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {680, 520});
    // Aceptar numbers and sends the note at once, without a question: Enter
    // at the end of a field must not send it before the clerk is done.
    kit::enter_sin_boton(this);

    o_.remito->inicializo();
    lleno_combo(cliente, o_.clientes->cargo_combo_factura());
    cliente->setCurrentIndex(-1);
    // The types of the delivery notes for the environment, of receivers
    // without RUT; the catalogue marks the e-Remito for RUT receivers, so
    // those are offered when that leaves none.
    const int ambiente = o_.config ? o_.config->Ambiente : 0;
    lleno_combo(tipoCFE, tipos_del_remito(*o_.tipos, ambiente, false));
    if (tipoCFE->count() == 0)
        lleno_combo(tipoCFE, tipos_del_remito(*o_.tipos, ambiente, true));
    fecha->setFecha(QDate::currentDate());

    connect(cliente, &QComboBox::currentIndexChanged, this, manejador([this] { clienteChange(); }));
    connect(Agregar1, &QAction::triggered, this, manejador([this] { Agregar1Click(); }));
    connect(Modificar1, &QAction::triggered, this, manejador([this] { Modificar1Click(); }));
    connect(Eliminar1, &QAction::triggered, this, manejador([this] { Eliminar1Click(); }));
    connect(Aceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRemito::clienteChange()
{
    if (cliente->currentIndex() < 0)
        return;
    o_.clientes->inicializo();
    if (o_.clientes->cargo_por_id(doy_objeto_combo(cliente), false))
        dir->setText(o_.clientes->Direccion);
}

bool TfrmRemito::edito_linea(Linea_Remito *l)
{
    TfrmItemRemito d(o_.conceptos, this);
    d.item = l;
    d.cargo_form();
    return orv::dialogs().exec(d) == QDialog::Accepted;
}

void TfrmRemito::Agregar1Click()
{
    Linea_Remito *l = o_.remito->items.add();
    const int indice = o_.remito->items.Count() - 1;
    // The new line stays only when the clerk accepts it, also when its
    // dialog cannot be opened (the concepts cannot be read).
    bool aceptada = false;
    try {
        aceptada = edito_linea(l);
    } catch (...) {
        o_.remito->items.Delete(indice);
        throw;
    }
    if (!aceptada)
        o_.remito->items.Delete(indice);
    refresco_lista();
}

void TfrmRemito::Modificar1Click()
{
    const int i = fila_elegida(lista);
    Linea_Remito *l = o_.remito->items.get_item(i);
    if (!l)
        return;
    edito_linea(l);
    refresco_lista();
}

void TfrmRemito::Eliminar1Click()
{
    const int i = fila_elegida(lista);
    if (i < 0)
        return;
    o_.remito->items.Delete(i);
    refresco_lista();
}

void TfrmRemito::refresco_lista()
{
    lista->clear();
    for (const Linea_Remito &l : o_.remito->items) {
        auto *fila = new QTreeWidgetItem(lista, {l.NomItem, cantidad_texto(l.Cantidad), l.UniMed});
        fila->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfrmRemito::AceptarClick()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return cliente->currentIndex() >= 0; }, cliente,
                                      QStringLiteral("Debe seleccionar Cliente"))
                               .exijo([&] { return fecha->fecha().isValid(); }, fecha,
                                      QStringLiteral("Fecha de Remito incorrecta"))
                               .exijo([&] { return tipoTraslado->currentIndex() >= 0; }, tipoTraslado,
                                      QStringLiteral("Debe seleccionar Tipo de Traslado"))
                               .primera()))
        return;
    Remito &r = *o_.remito;
    r.TipoCFE = o_.tipos->doy_Codigo(tipoCFE->currentText());
    r.cliente = doy_objeto_combo(cliente);
    r.fecha = fecha->fecha().startOfDay();
    r.tipo_traslado = tipoTraslado->currentIndex();
    const QString texto = adenda->toPlainText();
    r.adenda = texto.isEmpty() ? QStringList() : texto.split(u'\n');
    r.id_compra = compraID->text();
    r.ultimoEnvio = {};
    try {
        r.salvo();
        muestro_envio(r.ultimoEnvio);
    } catch (const ERemitoNoGrabado &e) {
        // The save has rolled back: nothing is locked while the clerk reads.
        if (!e.sinCae.isEmpty())
            informo(e.sinCae);
        mensaje_error(e.message());
        if (r.items.vacia())
            lista->setFocus();
        return;
    }
    if (compartido_)
        compartido_->tomo_documento(r);
    tras_grabar(texto_grabado(DocumentoGrabado::Remito, r.Serie, r.numero),
                {{QStringLiteral("no se pudo mostrar su PDF"), [this] { ofrezco_pdf(); }}});
    accept();
}

TfrmRemito::~TfrmRemito() = default;

void TfrmRemito::ofrezco_pdf()
{
    if (!confirmo(QStringLiteral("Desea visualizar el Remito?")))
        return;
    const Remito &r = *o_.remito;
    // Every note goes as an e-Remito, whatever kind the site numbers it as.
    const QString archivo = o_.config->ruta_pdf(QStringLiteral("181"), r.Serie, r.numero);
    // A new note has only the PDF its sending wrote: a file of that name
    // from before is another note's numbered alike.
    if (r.ultimoEnvio.pdfEscrito && QFileInfo::exists(archivo))
        abro_archivo(archivo);
    else
        mensaje_error(QStringLiteral("No se encontro PDF ") + archivo);
}
