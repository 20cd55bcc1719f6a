// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/papel.h"

#include "common/dialogs.h"

#include <memory>

bool imprimo_en_papel(const CopiasPapel &copias, const QString &archivo, LeyendaVia forma)
{
    // The chooser shows the copies that print: the counters' count decides,
    // each copy with its own caption line.
    const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), copias.copias, true);
    if (!eleccion)
        return true;
    Trep_factura rep;
    std::unique_ptr<DestinoPapel> destino;
    if (!eleccion->file.isEmpty())
        destino = std::make_unique<DestinoPdf>(eleccion->file);
    else
        destino = std::make_unique<DestinoImpresora>(eleccion->printer);
    return imprimo_copias_papel(rep, copias, archivo, forma, QStringLiteral("Impresion de Factura Orvelina"), *destino);
}
