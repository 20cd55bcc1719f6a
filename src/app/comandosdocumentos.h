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
