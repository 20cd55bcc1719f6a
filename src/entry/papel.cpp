// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/papel.h"

#include "entry/dialogs.h"
#include "entry/mensajes.h"

#include <memory>

namespace {

// The destination the clerk chose with that many copies proposed; null
// when cancelled. The copies chosen go to copiasElegidas.
std::unique_ptr<DestinoPapel> destino_elegido(int copias, int *copiasElegidas = nullptr)
{
    const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), copias, true);
    if (!eleccion)
        return nullptr;
    if (copiasElegidas)
        *copiasElegidas = eleccion->copies;
    if (!eleccion->file.isEmpty())
        return std::make_unique<DestinoPdf>(eleccion->file);
    return std::make_unique<DestinoImpresora>(eleccion->printer);
}

} // namespace

bool imprimo_en_papel(const CopiasPapel &copias, const QString &archivo, LeyendaVia forma, const QString &titulo)
{
    // The chooser shows the copies that print: the counters' count decides,
    // each copy with its own caption line.
    const std::unique_ptr<DestinoPapel> destino = destino_elegido(copias.copias);
    if (!destino)
        return true;
    Trep_factura rep;
    return imprimo_copias_papel(rep, copias, archivo, forma, titulo, *destino);
}

bool imprimo_recibo_en_papel(int copias, const QString &archivo)
{
    int elegidas = copias;
    const std::unique_ptr<DestinoPapel> destino = destino_elegido(copias, &elegidas);
    if (!destino)
        return true;
    Trep_recibo rep;
    return imprimo_una_vez(rep, archivo, QStringLiteral("Impresion de Recibo Orvelina"), elegidas, *destino);
}

QString impresora_factura()
{
    const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), 1);
    return eleccion ? eleccion->printer : QString();
}

bool imprimo_aunque_falten_lineas(const QString &aviso)
{
    return aviso.isEmpty() || confirmo_aviso(aviso + QStringLiteral("\n¿Imprime de todos modos?"));
}
