// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tdetalle.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/gastos.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/reglascredito.h"
#include "entry/relleno.h"
#include "entry/tgasto.h"
#include "masterdata/configuracion.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString texto2(const Dinero &x) { return x.texto(2); }

} // namespace

// Holds afectadas_ by reference, so every accepted line updates the caller's list of affected
// invoices. The caller sets codCliente, codMoneda and lc before use, because recargo_facturas and
// cargo_form_credito read them.
Tdetalle::Tdetalle(const ObjetosEntrada &objetos, creditoFacturas &afectadas, QWidget *parent)
    : QDialog(parent), o_(objetos), afectadas_(afectadas)
{
    kit::preparo(this, "detalle", QStringLiteral("Detalle de Item"));
    // Controls in their tab order.
    cboSerie = kit::control<QComboBox>(this, "cboSerie");
    cboTipoCFE = kit::control<QComboBox>(this, "cboTipoCFE");
    cboFacturas = kit::control<QComboBox>(this, "cboFacturas");
    lblSaldo = kit::control<QLabel>(this, "lblSaldo");
    chkTodoEldocumento = kit::control<QCheckBox>(this, "chkTodoEldocumento");
    chkTodoEldocumento->setText(QStringLiteral("Todo el documento"));
    GroupBox1 = kit::control<QGroupBox>(this, "GroupBox1");
    conc = kit::control<QComboBox>(GroupBox1, "conc");
    SpeedButton1 = kit::control<QToolButton>(GroupBox1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("+"));
    SpeedButton1->setVisible(false);
    concepto = edit_mayusculas(GroupBox1, "concepto", 200);
    txtCantidad = kit::control<QLineEdit>(GroupBox1, "txtCantidad");
    txtMonto = kit::control<QLineEdit>(GroupBox1, "txtMonto");
    importe = kit::control<QLineEdit>(GroupBox1, "importe");
    for (QLineEdit *e : {txtCantidad, txtMonto, importe})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboIva = kit::control<QComboBox>(GroupBox1, "cboIva");
    // The VAT indicator is always taken from the chosen invoice line in concChange, so the clerk
    // cannot change it. okClick still reads it, and it decides the stored iva flag and the sign.
    cboIva->setEnabled(false);
    lblSaldoLinea = kit::control<QLabel>(GroupBox1, "lblSaldoLinea");
    iva = kit::control<QCheckBox>(this, "iva");
    iva->setText(QStringLiteral("I.V.A."));
    // Hidden: okClick derives the stored iva flag from indicator 3, not from this box.
    iva->setVisible(false);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *arriba = kit::filas();
    kit::fila(arriba, "Label1", QStringLiteral("Serie:"), cboSerie);
    kit::fila(arriba, "Label2", QStringLiteral("tipo CFE:"), cboTipoCFE);
    kit::fila(arriba, "Label3", QStringLiteral("Factura:"), cboFacturas);
    arriba->addRow(QString(), lblSaldo);
    arriba->addRow(QString(), chkTodoEldocumento);
    auto *enGrupo = kit::filas();
    auto *filaConc = new QHBoxLayout;
    filaConc->addWidget(conc, 1);
    filaConc->addWidget(SpeedButton1);
    auto *etiquetaConc = kit::control<QLabel>(GroupBox1, "Label4");
    etiquetaConc->setText(QStringLiteral("Concepto:"));
    etiquetaConc->setBuddy(conc);
    enGrupo->addRow(etiquetaConc, filaConc);
    kit::fila(enGrupo, "Label5", QStringLiteral("Descripcion:"), concepto);
    kit::fila(enGrupo, "Label6", QStringLiteral("Cantidad:"), txtCantidad);
    kit::fila(enGrupo, "Label7", QStringLiteral("Monto:"), txtMonto);
    kit::fila(enGrupo, "Label8", QStringLiteral("Importe:"), importe);
    kit::fila(enGrupo, "Label9", QStringLiteral("Iva:"), cboIva);
    enGrupo->addRow(QString(), lblSaldoLinea);
    GroupBox1->setLayout(enGrupo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(iva);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {520, 380}, true);

    // FormCreate.
    lblSaldo->clear();
    lblSaldoLinea->clear();
    chkTodoEldocumento->setEnabled(false);
    GroupBox1->setEnabled(false);
    lleno_combo(cboSerie, o_.facturas->cargoCombo_series());
    lleno_combo(cboTipoCFE,
                o_.tipos->Cargo_combo_porTipoDoc(QStringList{QStringLiteral("'F'"), QStringLiteral("'D'")}));
    // With no type chosen, tipo_elegido gives an empty code until the clerk picks one.
    cboTipoCFE->setCurrentIndex(-1);
    lleno_combo(cboIva, o_.indicadores->cargo_combo(true, false));
    cboIva->setCurrentIndex(-1);

    // Series and type both filter the invoice list, so a change to either reloads it.
    connect(cboSerie, &QComboBox::activated, this, manejador([this] { cboTipoCFEChange(); }));
    connect(cboTipoCFE, &QComboBox::activated, this, manejador([this] { cboTipoCFEChange(); }));
    connect(cboFacturas, &QComboBox::activated, this, manejador([this] { cboFacturasChange(); }));
    connect(chkTodoEldocumento, &QCheckBox::clicked, this, manejador([this] { chkTodoEldocumentoClick(); }));
    vigilo_eleccion(conc);
    connect(conc, &QComboBox::activated, this, manejador([this] { concChange(); }));
    // textEdited fires only when the clerk types, not on setText. The amounts proposed by
    // concChange and cargo_form_credito therefore stay as set and are not recomputed as price
    // times quantity.
    connect(txtCantidad, &QLineEdit::textEdited, this, manejador([this] { recalculo_importe_linea(); }));
    connect(txtMonto, &QLineEdit::textEdited, this, manejador([this] { recalculo_importe_linea(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, manejador([this] {
                Tgasto g(*o_.conceptos, *o_.indicadores, this);
                g.alta = true;
                if (orv::dialogs().exec(g) != QDialog::Accepted)
                    return;
                lleno_combo(conc, o_.conceptos->cargo_combo());
                conc->setCurrentIndex(conc->findText(g.concepto->text(), Qt::MatchExactly));
            }));
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives 0 when no invoice is chosen; callers treat any value of 0 or less as none.
int Tdetalle::factura_elegida() const { return cboFacturas->currentIndex() >= 0 ? doy_objeto_combo(cboFacturas) : 0; }

int Tdetalle::linea_elegida() const { return conc->currentIndex() >= 0 ? doy_objeto_combo(conc) : -1; }

QString Tdetalle::tipo_elegido() const
{
    return cboTipoCFE->currentIndex() >= 0 ? o_.tipos->doy_Codigo(cboTipoCFE->currentText()) : QString();
}

void Tdetalle::recargo_facturas()
{
    // The list holds only the unpaid invoices matching client, currency, type code and series
    // text, so it must be reloaded whenever any of them changes.
    lleno_combo(cboFacturas,
                o_.facturas->cargoCombo_impagas(codCliente, codMoneda, tipo_elegido(), cboSerie->currentText()));
}

void Tdetalle::cboTipoCFEChange() { recargo_facturas(); }

void Tdetalle::cboFacturasChange()
{
    // The line combo now lists the chosen invoice's lines, each carrying its line number as its
    // object.
    lleno_combo(conc, o_.facturas->cargo_cmb_conceptosfact(factura_elegida()));
    // A line being changed stays one line: as the whole invoice it would
    // credit no invoice line and no amount.
    chkTodoEldocumento->setChecked(!lc);
    chkTodoEldocumento->setEnabled(!lc);
    // Runs the reset so the fields and balances belong to the new invoice. When adding, the box
    // starts checked, which leaves the line group disabled.
    chkTodoEldocumentoClick();
}

void Tdetalle::chkTodoEldocumentoClick()
{
    // Every change of mode clears the line's fields, so no value from another invoice or line
    // survives.
    conc->setCurrentIndex(-1);
    cboIva->setCurrentIndex(-1);
    for (QLineEdit *e : {importe, concepto, txtCantidad})
        e->clear();
    lblSaldoLinea->clear();
    lblSaldoLinea->setVisible(false);
    const int codigo = factura_elegida();
    // With no invoice chosen it returns here, leaving the group enabled or disabled as it was.
    if (codigo <= 0)
        return;
    GroupBox1->setEnabled(!chkTodoEldocumento->isChecked());
    // The invoice's balance is shown for the whole document, and also when changing an existing
    // line.
    if (chkTodoEldocumento->isChecked() || lc)
        lblSaldo->setText(QStringLiteral("Saldo: ") + texto2(o_.facturas->doy_saldo(codigo)));
}

void Tdetalle::concChange()
{
    // Clears first, so that a cleared choice of line leaves the fields empty.
    cboIva->setCurrentIndex(-1);
    for (QLineEdit *e : {importe, concepto, txtCantidad})
        e->clear();
    lblSaldoLinea->clear();
    lblSaldoLinea->setVisible(false);
    const int codigo = factura_elegida();
    const int linea = linea_elegida();
    if (codigo <= 0 || linea < 0)
        return;
    factura &f = *o_.facturas;
    // The line's open amount with VAT and without it, and its open quantity, all read from the
    // invoice.
    const Dinero conIva = f.doy_saldoDeLinea(codigo, linea, true);
    const Dinero sinIva = f.doy_saldoDeLinea(codigo, linea, false);
    const Dinero cantidad = f.doySaldoCantidadDeLinea(codigo, linea);
    selecciono_objeto_combo(f.doy_ivaIndicadorPorLinea(codigo, linea), cboIva);
    lblSaldoLinea->setText(QStringLiteral("Saldo: ") + texto2(conIva));
    lblSaldoLinea->setVisible(true);
    concepto->setText(QStringLiteral("DESCUENTO SOBRE FACTURA NRO. ") +
                      QString::number(cboFacturas->currentText().toInt()) + QStringLiteral(" LINEA NRO. ") +
                      QString::number(linea));
    txtCantidad->setText(texto2(cantidad));
    // The unit price with its decimals: part of the units then comes to
    // their share of the line.
    txtMonto->setText(texto_precio(cantidad.signo() > 0 ? sinIva / cantidad : sinIva));
    importe->setText(texto2(sinIva));
    if (elegido_en_lista(conc))
        importe->setFocus();
}

void Tdetalle::recalculo_importe_linea()
{
    // Empty or unreadable text counts as zero. For example, price "12.50" with quantity "4" gives
    // 50.00, and with quantity blank it gives 12.50.
    const Dinero precio = importe_tecleado(txtMonto->text().trimmed()).value_or(Dinero());
    const Dinero cantidad = importe_tecleado(txtCantidad->text().trimmed()).value_or(Dinero());
    // "Monto" is the unit price whether the invoice's amounts are unit prices
    // or not (it is proposed as the open amount over the open quantity): the
    // amount is that many units at it, or the price itself without one.
    importe->setText(texto2(cantidad.signo() > 0 ? precio * cantidad : precio));
}

void Tdetalle::cargo_form_credito()
{
    // Only a line being changed has anything to load.
    if (!lc)
        return;
    // The order matters. Series and type come first, so the invoice list holds lc's invoice.
    // Choosing the invoice fills the lines. The whole-document reset enables the group. concChange
    // proposes the open balance, and the stored values then overwrite that proposal.
    selecciono_texto_combo(lc->serie, cboSerie);
    // The type is chosen by its name, looked up from the stored code.
    cboTipoCFE->setCurrentIndex(cboTipoCFE->findText(o_.tipos->doy_Nombre(lc->tipoCFE), Qt::MatchExactly));
    recargo_facturas();
    selecciono_objeto_combo(lc->CodFact, cboFacturas);
    cboFacturasChange();
    iva->setChecked(lc->iva);
    // A stored line is always a single line: unchecking and rerunning the reset enables the line
    // group.
    chkTodoEldocumento->setChecked(false);
    chkTodoEldocumentoClick();
    selecciono_objeto_combo(lc->facturaItem, conc);
    concChange();
    selecciono_objeto_combo(lc->ivaIndicador, cboIva);
    concepto->setText(lc->descripcion);
    // Price and amount are shown positive, undoing the negative sign okClick stores for indicator
    // 7.
    txtCantidad->setText(texto2(Dinero::de_double(lc->cantidad)));
    txtMonto->setText(texto_precio(Dinero::de_double(lc->precioUnitario).abs()));
    importe->setText(texto2(Dinero::de_double(lc->importe).abs()));
}

void Tdetalle::okClick()
{
    EntradaLineaCredito e;
    // An empty series when none is chosen. The whole-document case gets line -1, and a missing
    // indicator gets 0.
    e.serie = cboSerie->currentIndex() >= 0 ? cboSerie->currentText() : QString();
    e.tipoCFE = tipo_elegido();
    e.factura = factura_elegida();
    e.facturaTexto = cboFacturas->currentText();
    e.todoElDocumento = chkTodoEldocumento->isChecked();
    e.linea = e.todoElDocumento ? -1 : linea_elegida();
    e.precio = txtMonto->text();
    e.importe = importe->text();
    e.cantidad = txtCantidad->text();
    e.indicador = cboIva->currentIndex() >= 0 ? doy_objeto_combo(cboIva) : 0;
    e.descripcion = concepto->text();
    factura &f = *o_.facturas;
    // A credit takes back the VAT the line was invoiced at, whatever the
    // indicator's rate is today. What is left of the chosen line; nothing
    // to compare for the whole invoice.
    double tasa = o_.indicadores->doy_tasa(e.indicador);
    // Left at its defaults for the whole document, because there is no line balance to compare
    // against.
    SaldoLinea saldo;
    if (!e.todoElDocumento && e.factura > 0 && e.linea >= 0) {
        tasa = f.doy_ivaTasaPorLinea(e.factura, e.linea);
        saldo.cantidad = f.doySaldoCantidadDeLinea(e.factura, e.linea);
        saldo.conIva = f.doy_saldoDeLinea(e.factura, e.linea, true);
    }
    // Stops at the first problem found, shown to the clerk, and the dialog stays open.
    if (kit::rechazo(this, chequeo_linea_credito(e, saldo, tasa)))
        return;
    // Checks for a repeat against the note's credit lines; lc is passed too.
    if (const QString repetida = chequeo_repetida(*o_.creditos, e, lc); !repetida.isEmpty()) {
        mensaje_error(repetida);
        return;
    }
    // The invoice number is read from the combo text, and text that is not a number gives 0.
    const int numero = e.facturaTexto.trimmed().toInt();
    // A non-billable negative line took its amount off the invoice: it is
    // credited as its negative (typed, like every amount, positive).
    const double signo = e.indicador == 7 ? -1 : 1;
    // Read before any line is touched: a failure leaves the note as it was.
    const int concepto = e.linea >= 0 ? f.doy_conceptoPorLinea(e.factura, e.linea) : 0;
    // Fills every stored field from the entry. The whole document stores zero quantity, amount and
    // price, and only indicator 3 marks the line as taxed.
    const auto lleno = [&](item_credito &l) {
        l.serie = e.serie;
        l.tipoCFE = e.tipoCFE;
        l.CodFact = e.factura;
        l.facturaItem = e.linea;
        l.Numero = numero;
        l.cod_concepto = concepto;
        l.ivaIndicador = e.indicador;
        l.iva = e.indicador == 3;
        l.TasaIVA = tasa;
        l.descripcion = e.descripcion.trimmed();
        l.cantidad = e.todoElDocumento ? 0 : importe_tecleado(e.cantidad.trimmed()).value_or(Dinero()).a_double();
        l.importe = e.todoElDocumento ? 0 : signo * importe_tecleado(e.importe.trimmed()).value_or(Dinero()).a_double();
        l.precioUnitario =
            e.todoElDocumento ? 0 : signo * importe_tecleado(e.precio.trimmed()).value_or(Dinero()).a_double();
    };
    if (lc) {
        // The affected line moves with the credit line.
        const int codigoAntes = lc->CodFact, lineaAntes = lc->facturaItem;
        lleno(*lc);
        // Null when the old invoice or its line is not among the affected ones.
        creditoFactura *af = afectadas_.get_factura(codigoAntes);
        creditoFacturaLinea *al = af ? af->lineas.get_linea(lineaAntes) : nullptr;
        // On the same invoice, the affected line is updated in place, including its order.
        // Otherwise the old one is removed and the line is registered again under its new invoice.
        if (al && codigoAntes == lc->CodFact) {
            al->orden = lc->facturaItem;
            al->concepto = lc->cod_concepto;
            al->ivaIndicador = lc->ivaIndicador;
            al->ivaTasa = lc->TasaIVA;
            al->cantidad = lc->cantidad;
            al->importe = lc->importe;
        } else {
            if (al)
                afectadas_.quito_linea(codigoAntes, lineaAntes);
            registro_afectacion(afectadas_, *lc);
        }
    } else if (e.todoElDocumento) {
        // The whole document adds all of the invoice's lines. A failure was already shown, and the
        // dialog stays open.
        if (!altaFacturaItems(e.factura))
            return;
    } else {
        // A new line is appended to the shared credit note and recorded as affecting its invoice.
        item_credito *l = o_.creditos->add();
        lleno(*l);
        registro_afectacion(afectadas_, *l);
    }
    // Closes only after the note and the affected invoices have both been updated.
    accept();
}

bool Tdetalle::altaFacturaItems(int codigo)
{
    // An empty message means the lines were added.
    const QString error = alta_factura_items(*o_.facturas, *o_.creditos, afectadas_, codigo);
    if (error.isEmpty())
        return true;
    mensaje_error(error);
    return false;
}
