// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice form's rules without widgets: the ordered checks of OK, the
// rows of the line list, the totals, a manual line cut to the line width,
// and the default addenda. Each works on the shared invoice and the
// catalogues it is given; the form only moves values between them and its
// controls.
#pragma once

#include "common/dinero.h"
#include "entry/kitformulario.h"
#include "entry/chequeosdialogos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Configuracion;
class EIndicadores_facturacion;
class clientes;
class efactConfig;
class empresa;
class factura;

// What the invoice form holds when OK is pressed.
struct EntradaFactura {
    int codigoCliente = 0;       // the chosen client's code
    QString cliente;             // its name as shown; empty when none is chosen
    QDate fecha;                 // invalid: the text is no date
    bool conVencimiento = false; // on credit: the due date is the form's
    QDate vencimiento;           // invalid: the text is no date
    QDate hoy;                   // the due date of a cash invoice
    bool exportacion = false;    // the export data are shown (an export invoice or its debit note)
    bool hayCondicion = false, hayTransporte = false, hayModalidad = false;
    bool hayMoneda = false;
    QString tipoCFE; // the chosen type's code
    QString empresa; // "Por cuenta y orden de:" as shown
    bool registrado = false; // numbered already: saved again, never issued again
};

// The checks of OK in their order; the first failure with its control.
// The invoice gives the total and the references; the client is loaded by
// its code and the company by its name (the objects are left loaded),
// unless the document is numbered already.
std::optional<kit::Falla> chequeo_factura(const EntradaFactura &e, factura &f, clientes &c, empresa &emp);

// The company checks of documents on behalf of a third party (invoices
// 131 and 141, credit notes 132 and 142), on the company control
// "cmbempresas"; the company is left loaded.
void chequeos_por_cuenta_ajena(kit::Chequeos &k, const QString &nombreEmpresa, empresa &emp);

// The due date the invoice takes: the form's on credit, today in cash.
QDate vencimiento_de(const EntradaFactura &e);

// The rows of the line list, each as the columns "Concepto", "Cantidad",
// "Unid.", "Iva", "Importe": the text on one line (line breaks and tabs
// shown as blanks), the quantity and the amount right-aligned in
// 10 with 2 decimals (empty for no quantity or a 0 amount), the line's VAT
// rate at the invoice's date (" " when none), the amount times the
// quantity when amounts are unit prices, negative for a line that takes its
// amount off (indicator 7, or one annulling a withholding receipt).
QList<QStringList> filas_lineas(const factura &f, EIndicadores_facturacion &indicadores, bool cantidadPorImporte,
                                const QString &tipoCFE);

// Subtotal, VAT (none for an e-Resguardo, type 182) and total of the lines.
struct TotalesFactura {
    Dinero subtotal, iva, total;
};
TotalesFactura totales_factura(factura &f, const QString &tipoCFE);

// What the text column of an invoice line holds.
inline constexpr int kLargoConceptoLinea = 240;

// A manual line: its text cut at blanks into pieces of the line width
// (caractlinea, 200 when not above 0, never over kLargoConceptoLinea); the
// first piece carries the concept, amount, quantity, unit and VAT, each
// further one is a text line.
void agrego_linea_manual(factura &f, const EntradaLinea &e, int caractlinea, double tasaIndicador);

// The addenda the form proposes for a client, currency, payment (1 cash,
// 2 credit) and type: the client's own addenda, and the configured lines
// for that case either in their place (no client) or after them when the
// settings allow several. actual is given back when nothing applies (the
// forms pass what they proposed last).
QStringList adenda_por_defecto(clientes &c, const efactConfig &config, const Configuracion &configuracion, int cliente,
                               int moneda, int pago, const QString &tipoCFE, const QStringList &actual);

// Whether lines made for a document of CFE type `de` go as they are on one
// of type `a`: on an export document both freight shares are exports, on a
// withholding receipt the lines are retentions; under a type of another
// kind they would be charged without their VAT, or as sales.
bool mismas_lineas(const QString &de, const QString &a);

// The CFE type a document made for type `tipo` takes for a client offered
// the types `ofrecidos` (their codes, in the order offered) whose receiver
// has, or has not, a RUT: `tipo` itself when offered, else the type of its
// kind for that receiver (an e-Ticket's e-Factura; one on behalf of a third
// party stays so; an internal kind and the CFE types it goes out as stand
// for one another), else the first offered; empty when none is offered.
QString tipo_para_cliente(const QString &tipo, const QStringList &ofrecidos, bool conRut);

// The memo once the choices propose other addenda: the new proposal, then
// the lines the clerk wrote beside the former one (each line of the former
// proposal taken out once), so that nothing written is lost.
QStringList adenda_con_lo_escrito(const QStringList &memo, const QStringList &antes, const QStringList &propuesta);
