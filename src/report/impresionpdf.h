// SPDX-License-Identifier: LicenseRef-Orvelina
// Printing a stored PDF file on a printer of the system. The printers are
// the CUPS queues; the file is handed to CUPS as
//
//     lp -d <queue> -n <copies> <file>
//
// started through the replaceable launcher (common/lanzador.h), so tests
// record the command instead of printing.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Prints the PDF. With a printer the system knows, on that one; with none
// given or one it does not know, the print dialog chooses the printer and
// the copies (cancelled: nothing printed, false). copias 0 prints one.
// Raises EOrvError when the file is no PDF that can be read, or when lp
// could not be started.
bool imprimo_pdf(const QString &archivo, const QString &impresora, int copias);

// The printers of the system (CUPS queue names). Tests install their own
// list; an empty function restores the system's. Returns the previous one.
using ListaImpresoras = std::function<QStringList()>;
ListaImpresoras setListaImpresoras(ListaImpresoras lista);
QStringList impresoras_del_sistema();
