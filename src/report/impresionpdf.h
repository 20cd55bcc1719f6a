// SPDX-License-Identifier: LicenseRef-Orvelina
// Printing a PDF file on a printer of the system. The printers are the CUPS
// queues (as `lpstat -e` lists them); the file is handed to CUPS as
//
//     lp -d <queue> -n <copies> <file>
//
// started through the replaceable launcher (common/lanzador.h), so tests
// record the command instead of printing. Nothing here shows a dialog: when
// the clerk has to choose the printer, the chooser the program installs
// (its print dialog) is asked.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The printer and copies the clerk chose.
struct EleccionImpresora {
    QString impresora;
    int copias = 1;
};
// Asks the clerk for a printer, offering `actual` and `copias`; nothing when
// the clerk cancelled. The program installs its print dialog; without one
// installed every question counts as cancelled.
using EligeImpresora = std::function<std::optional<EleccionImpresora>(const QString &actual, int copias)>;
EligeImpresora setEligeImpresora(EligeImpresora elige);
std::optional<EleccionImpresora> elijo_impresora(const QString &actual, int copias);

// Prints the PDF. With a printer the system knows, on that one; with none
// given or one it does not know, the clerk chooses the printer and the
// copies (cancelled: nothing printed, false). copias 0 prints one.
// Raises EOrvError when the file is no PDF that can be read, or when lp
// did not take it.
bool imprimo_pdf(const QString &archivo, const QString &impresora, int copias);

// Hands the PDF to CUPS on exactly that queue and waits for lp, which ends
// once the spooler has its own copy: the file may go as soon as this
// returns. Raises EOrvError when lp could not be started, failed (an
// unknown or stopped queue, no spooler) or did not end in time.
void envio_a_cups(const QString &archivo, const QString &impresora, int copias);

// The printers of the system (CUPS queue names). Tests install their own
// list; an empty function restores the system's. Returns the previous one.
using ListaImpresoras = std::function<QStringList()>;
ListaImpresoras setListaImpresoras(ListaImpresoras lista);
QStringList impresoras_del_sistema();
// The queue names of `lpstat -e` output, one a line.
QStringList colas_de_lpstat(const QByteArray &salida);
