// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/configuracionfuentes.h"

#include <fontconfig/fontconfig.h>

static_assert(FC_VERSION >= 21301, "the current configuration keeps a reference of its own from fontconfig 2.13.1 on");

FcConfig *configuracion_fuentes_del_sistema()
{
    FcConfig *configuracion = FcConfigCreate();
    if (!configuracion)
        return nullptr;
    // No name: the file fontconfig itself would read (FONTCONFIG_FILE and
    // FONTCONFIG_PATH honoured), with the fonts it names.
    if (FcConfigParseAndLoad(configuracion, nullptr, FcTrue) && FcConfigBuildFonts(configuracion))
        return configuracion;
    FcConfigDestroy(configuracion);
    return nullptr;
}

void cargo_configuracion_fuentes()
{
    if (FcConfig *configuracion = configuracion_fuentes_del_sistema()) {
        FcConfigSetCurrent(configuracion);
        FcConfigDestroy(configuracion);
    }
}
