// SPDX-License-Identifier: LicenseRef-Orvelina
// What an entry form does once its document is stored: its PDF, its mail,
// its print. The document is saved whatever happens next, so a failure of
// that work is never told as a failed save. Every error box a step shows,
// and any error it raises, reaches the clerk as
//   "El recibo 12 fue grabado, pero no se pudo crear su PDF: Directorio de Recibos Invalido"
// and the form goes on (it closes, as after any save). Questions and
// notices of the steps are shown as they are.
#pragma once

#include <QList>
#include <QString>
#include <functional>

// The kinds of document the entry forms save.
enum class DocumentoGrabado { Factura, Proforma, NotaDebito, NotaCredito, Recibo, Remito, Resguardo };

// "El recibo 12 fue grabado", "La factura A 123 fue grabada": the kind, the
// series (when there is one) and the number.
QString texto_grabado(DocumentoGrabado documento, const QString &serie, int numero);

// One step of the work after the save: what is told when it fails ("no se
// pudo crear su PDF") and the work.
struct PasoTrasGrabar {
    QString falla;
    std::function<void()> hago;
};

// Runs every step in order, a failed one not stopping the next. True when
// none failed.
bool tras_grabar(const QString &grabado, const QList<PasoTrasGrabar> &pasos);
