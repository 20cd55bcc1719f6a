// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit-note form's rules without widgets: what the note takes from
// each invoice it credits (creditoFacturas, kept beside the shared note's
// lines so that OK can refuse a note that takes more than an invoice's open
// balance), the ordered checks of OK, the rows and totals of the line list,
// and the line dialog's checks and its two ways of adding lines (one
// invoice line, or every line of an invoice). The forms only move values
// between these and their controls.
#pragma once

#include "common/dinero.h"
#include "entry/kitformulario.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Tipos_Doc_DGI;
class credito;
class empresa;
class factura;
class item_credito;

// One invoice line the note credits.
class creditoFacturaLinea {
public:
    int orden = 0;    // the invoice line's item
    int concepto = 0; // its billing concept
    QString conceptoDescripcion;
    int ivaIndicador = 0;
    double ivaTasa = 0; // percent
    double cantidad = 0;
    double importe = 0; // without VAT
    double saldo = 0;
};

class creditoFacturaLineas : public EColeccion<creditoFacturaLinea> {
public:
    // The first line of that item; nullptr when none.
    creditoFacturaLinea *get_linea(int orden) const;
    void inicializar() { Clear(); }
};

// One invoice the note credits, and what it takes from it.
class creditoFactura {
public:
    int codigo = 0; // the invoice's key
    int numero = 0;
    creditoFacturaLineas lineas;
    Dinero afectado; // with VAT
    Dinero saldo;

    // afectado := the lines' amounts with their VAT.
    void calculoTotalAfectado();
};

class creditoFacturas : public EColeccion<creditoFactura> {
public:
    // The item of that invoice, added when missing.
    creditoFactura *add_factura(int codigo);
    // The first item of that invoice; nullptr when none.
    creditoFactura *get_factura(int codigo) const;
    void inicializar()
    {
        errores.clear();
        Clear();
    }
    // Removes the affected line of that invoice and item, and the invoice
    // when it has no line left.
    void quito_linea(int codigo, int orden);

    QStringList errores; // the last balance check's messages
};

// Records a credit line among the affected invoices.
void registro_afectacion(creditoFacturas &cf, const item_credito &l);

// The invoices the note takes more of than their open balance allows (by
// one currency unit or more): the message block of each, under a heading;
// cf.errores holds the same lines. Empty when every invoice passes.
// saldoAbierto gives an invoice's open balance by its key.
QStringList chequeo_saldos(creditoFacturas &cf, const std::function<Dinero(int codigo)> &saldoAbierto);

// What the credit-note form holds when OK is pressed.
struct EntradaCredito {
    QString cliente; // the chosen client's name; empty when none
    QDate fecha;     // invalid: the text is no date
    bool hayMoneda = false;
    QString total;   // the total field's text
    QString tipoCFE; // the chosen type's code
    QString empresa; // "Por cuenta y orden de:" as shown
};

// The checks of OK in their order; the first failure with its control. The
// balance check shows every failing invoice in one message.
std::optional<kit::Falla> chequeo_credito(const EntradaCredito &e, creditoFacturas &cf,
                                          const std::function<Dinero(int codigo)> &saldoAbierto, empresa &emp);

// The rows of the credit-note line list ("Documento", "Numero", "Linea",
// "Concepto", "Cantidad", "Iva", "Precio unitario", "Importe") and the
// totals of the note's lines.
QList<QStringList> filas_lineas_credito(const credito &c, Tipos_Doc_DGI &tipos);
struct TotalesCredito {
    Dinero subtotal, iva, total;
};
TotalesCredito totales_credito(const credito &c);

// ---- the line dialog

// What the line dialog holds when OK is pressed.
struct EntradaLineaCredito {
    QString serie;
    QString tipoCFE;      // the chosen type's code; empty when none
    int factura = 0;      // the chosen invoice's key; 0 when none
    QString facturaTexto; // the invoice entry as shown
    bool todoElDocumento = false;
    int linea = -1; // the chosen invoice line's item; -1 when none
    QString precio; // unit price
    QString importe;
    QString cantidad;
    int indicador = 0;
    QString descripcion;
};

// What a line may still take of its invoice line.
struct SaldoLinea {
    Dinero cantidad; // the open quantity
    Dinero conIva;   // the open amount with VAT
};

// The line dialog's checks (series, type, invoice, then for one line the
// line, unit price, amount, quantity and amount against the line's open
// balance); the first failure. tasa is the indicator's current rate.
std::optional<kit::Falla> chequeo_linea_credito(const EntradaLineaCredito &e, const SaldoLinea &saldo, double tasa);

// The duplicate check. Changing the line modificada: another line of the
// note credits the same invoice line (any line of that invoice for the
// whole invoice). Adding (modificada nullptr): a line of that invoice, type
// and invoice line exists (any line of that invoice and type for the whole
// invoice). The message, empty when it may go on.
QString chequeo_repetida(const credito &c, const EntradaLineaCredito &e, const item_credito *modificada);

// Every line of an invoice with an amount as credit lines of its series and
// type (the shared invoice object loads it), each recorded among the
// affected invoices, each at the rate it was invoiced at. The
// message (nothing added) when the invoice cannot be loaded or one of its
// lines was partly credited before; empty when added. Each line's amount
// is read as the invoice was stored (factura::importes_por_cantidad).
QString alta_factura_items(factura &f, credito &c, creditoFacturas &cf, int codigo);

// The description of a credit line of one invoice line.
QString descripcion_descuento(const QString &numero, int linea);
