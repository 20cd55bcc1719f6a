// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window serves the commands of the data checks, the CRT, client
// and withholding-receipt listings and the about box.
#include "scripteddialogs.h"

#include "app/tprincipal.h"

#include <QAction>

namespace {

TEST(ComandosControl, TheirItemsAreEnabled)
{
    ScriptedDialogs dialogos;
    TPrincipal p;
    for (const char *nombre :
         {"ActualizarSaldos1", "Inconsistencias1", "Crtsnofacturados1", "Clientes2", "Listado2", "Acercade1"}) {
        ASSERT_NE(p.accion(QLatin1String(nombre)), nullptr) << nombre;
        EXPECT_TRUE(p.accion(QLatin1String(nombre))->isEnabled()) << nombre;
    }
    // Hidden by design, and served all the same.
    QAction *oculto = p.accion(QStringLiteral("Verificarincongruencias1"));
    ASSERT_NE(oculto, nullptr);
    EXPECT_FALSE(oculto->isVisible());
    bool servido = false;
    for (const ComandoPrincipal &c : comandos_principal())
        if (QLatin1String(c.nombre) == QLatin1String("Verificarincongruencias1"))
            servido = bool(c.manejador);
    EXPECT_TRUE(servido);
}

} // namespace
