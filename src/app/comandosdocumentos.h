// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's commands on billing documents: the new delivery note,
// the batch sending and the numbering forms, and the commands that act on
// one saved document chosen by type, series and number (modify, duplicate,
// addenda, annul, delete, send, mail).
#pragma once

#include "entry/envioporlote.h"

#include <QString>

class ObjetosGlobales;
class TPrincipal;

// The shared documents the senders work on.
DocumentosEnvio documentos_envio(ObjetosGlobales &og);

// TfrmRemito on the cleared shared delivery note.
void nuevo_remito(TPrincipal &p);
// TfrmEnvioPorLote for a register letter ("F", "C", "M", "G").
void envio_por_lote(TPrincipal &p, const QString &letra);
// TfrmNumerarDocumentos over the proformas (true) or the credit notes.
void numerar_documentos(TPrincipal &p, bool facturas);

// ---- one saved document, chosen with the document picker by type, series
// (the CAE ranges' series, "A" chosen) and number. A document not found is
// an error box, or for the senders an error raised with its text.

// Invoices: modify, duplicate, edit the addenda, delete a proforma, annul
// (in production after the service says the CFE is annulled, "BE").
void modifico_factura(TPrincipal &p);
void duplico_factura(TPrincipal &p);
void edito_adenda_factura(TPrincipal &p);
void elimino_proforma(TPrincipal &p);
void anulo_factura(TPrincipal &p);

// Sends one document again as a CFE: "F" invoices, "D" debit notes, "C"
// credit notes, "M" delivery notes.
void envio_documento_dgi(TPrincipal &p, const QString &letra);

// Receipts by number: delete one, mail its PDF to its client.
void elimino_recibo(TPrincipal &p);
void envio_recibo_por_mail(TPrincipal &p);

// The state the e-invoicing service gives of a CFE ("BE": annulled); empty
// with ok false when the service could not be asked.
QString estado_cfe(const QString &rut, const QString &tipoCfe, const QString &serie, int numero, bool &ok);

// Withholding receipts: a new one, one duplicated as a new receipt, one
// shown, its addenda edited, flagged as rejected or not, sent again.
void nuevo_resguardo(TPrincipal &p);
void duplico_resguardo(TPrincipal &p);
void consulto_resguardo(TPrincipal &p);
void edito_adenda_resguardo(TPrincipal &p);
void marco_resguardo(TPrincipal &p, bool rechazado);
void envio_resguardo(TPrincipal &p);

// Credit notes: one modified in its form, one deleted (a hidden command);
// a paper debit note deleted by its number.
void modifico_credito(TPrincipal &p);
void elimino_credito(TPrincipal &p);
void elimino_debito(TPrincipal &p);

// Paper prints. The print commands write the chosen document's print file
// and print its copies, each with its caption line (in production an
// electronic invoice or credit note prints the PDF of its CFE; a receipt
// with a report template makes and opens its PDF, else prints once on the
// receipt form with the copies chosen).
void imprimo_factura(TPrincipal &p);
void imprimo_credito(TPrincipal &p);
void imprimo_debito(TPrincipal &p);
void imprimo_recibo(TPrincipal &p);
// An invoice exported as "Fact<number>.fex" into the export folder and
// handed to the mail program; the ticked documents of the export picker
// (tipo 1 invoices, 2 receipts as "Rec<number>.rex", 3 credit notes as
// "Not<number>.nex") the same way, all in one message.
void exporto_factura(TPrincipal &p);
void exporto_lista(TPrincipal &p, int tipo);
// An exported print file (tipo as above) chosen and printed here.
void importo_impresion(TPrincipal &p, int tipo);
