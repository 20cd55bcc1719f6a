// SPDX-License-Identifier: LicenseRef-Orvelina
// The listing screens with the desktop's font at one and a half times its
// size: every column title still reads whole.
#include "documentoscontrol.h"

#include "app/comandosentrada.h"
#include "export/tfrmexportfactlista.h"
#include "listings/afectaciones.h"
#include "listings/operaciones.h"
#include "listings/tfacturas.h"
#include "listings/tfrmafectacionesdefacturas.h"
#include "listings/tfrmlistadoclientes.h"
#include "listings/tfrmlistadocrtfacturados.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"
#include "listings/tfrmlistarresguardos.h"
#include "masterdata/empresa.h"

#include <functional>
#include <memory>

class LetraGrandeTest : public DocumentosControlTest {};
ORV_DB_TEST_SUITE(LetraGrandeTest);

// Each listing screen is built while the desktop font stands at 1.5 times its size, then handed to
// miro under its own name, so a cut-off column title would show in that screen's picture.
TEST_P(LetraGrandeTest, EveryColumnTitleOfTheListingsReadsWholeAtALargeFont)
{
    TImpQuery q(og->mic);
    afectaciones::feListaDeFacturas afectadas(db());
    ListadoOperaciones operaciones(og->fact, {og->clientes1, og->tiposDocDgi, og->facturas, og->indicadores});
    const TfrmResguardo::Objetos resguardos{og->resguardos, og->clientes1, og->monedas, og->configEFact,
                                            og->configuracion};
    // Kept alive until the test ends, so every screen in the loop below is built and looked at
    // under the enlarged font.
    const LetraAgrandada letra(1.5);
    // Each case pairs the picture's name with a factory rather than a built screen. The screen is
    // made only inside the loop, under its own trace, and every local it captures by reference
    // outlives the loop.
    const struct {
        const char *nombre;
        std::function<std::unique_ptr<QWidget>()> pantalla;
    } casos[] = {
        {"frmListadoClientes", [&] { return std::make_unique<TfrmListadoClientes>(q, *og->tiposDocIdentidad); }},
        {"frmListadoCrtFacturados",
         [&] { return std::make_unique<TfrmListadoCrtFacturados>(*og->empresas, *og->reportes); }},
        {"frmExportFactLista",
         [&] { return std::make_unique<TfrmExportFactLista>(*og->clientes1, *og->monedas, *og->reportes); }},
        {"frmListadoDeDocumentosEmitidos",
         [&] { return std::make_unique<TfrmListadoDeDocumentosEmitidos>(objetos_entrada(*og)); }},
        {"frmListarResguardos", [&] { return std::make_unique<TfrmListarResguardos>(resguardos); }},
        {"frmAfectacionesDeFacturas",
         [&] { return std::make_unique<TfrmAfectacionesDeFacturas>(afectadas, objetos_entrada(*og)); }},
        {"facturas", [&] { return std::make_unique<Tfacturas>(operaciones, *og->empresas, *og->monedas); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The screen is owned here and destroyed at the end of each pass, before the next one is
        // built.
        const auto f = c.pantalla();
        // The picture name is the screen's name plus "_letra_grande", for example
        // "facturas_letra_grande".
        miro(f.get(), QString::fromLatin1(c.nombre) + QStringLiteral("_letra_grande"));
    }
}
