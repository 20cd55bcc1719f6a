// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/preguntasreporte.h"

#include "entry/dialogs.h"
#include "entry/tformprintparameters.h"
#include "entry/tfrmseldestfr3.h"
#include "report/impresionpdf.h"

void instalo_preguntas_reporte()
{
    TFrmSelDestFr3::instalo();
    TFormPrintParameters::instalo();
    // The engine's printer question goes to the dialogs service with the current printer and the
    // copies; a cancelled choice answers nullopt, so the engine gets no printer.
    setEligeImpresora([](const QString &actual, int copias) -> std::optional<EleccionImpresora> {
        const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), actual, copias);
        if (!eleccion)
            return std::nullopt;
        return EleccionImpresora{eleccion->printer, eleccion->copies};
    });
}
