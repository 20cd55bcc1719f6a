// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/configuracionfuentes.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

struct Destruyo {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};

std::set<std::string> archivos(FcConfig *c)
{
    std::set<std::string> r;
    FcFontSet *fuentes = FcConfigGetFonts(c, FcSetSystem);
    for (int i = 0; fuentes && i < fuentes->nfont; ++i) {
        FcChar8 *archivo = nullptr;
        if (FcPatternGetString(fuentes->fonts[i], FC_FILE, 0, &archivo) == FcResultMatch)
            r.insert(reinterpret_cast<const char *>(archivo));
    }
    return r;
}

// The file fontconfig picks for a pattern under a configuration.
std::string elegido(FcConfig *c, const char *patron)
{
    std::unique_ptr<FcPattern, Destruyo> p(FcNameParse(reinterpret_cast<const FcChar8 *>(patron)));
    FcConfigSubstitute(c, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    FcResult resultado = FcResultNoMatch;
    std::unique_ptr<FcPattern, Destruyo> m(FcFontMatch(c, p.get(), &resultado));
    FcChar8 *archivo = nullptr;
    if (!m || FcPatternGetString(m.get(), FC_FILE, 0, &archivo) != FcResultMatch)
        return {};
    return reinterpret_cast<const char *>(archivo);
}

} // namespace

// The program's font configuration is the one fontconfig makes on its own:
// the same fonts, and the same font for every kind of request (the aliases,
// the metric twins and the generic families of the machine's rules).
TEST(ConfiguracionFuentes, IsTheMachinesOwn)
{
    std::unique_ptr<FcConfig, Destruyo> propia(configuracion_fuentes_del_sistema());
    std::unique_ptr<FcConfig, Destruyo> sola(FcInitLoadConfigAndFonts());
    ASSERT_TRUE(propia);
    ASSERT_TRUE(sola);
    const auto fuentes = archivos(propia.get());
    EXPECT_FALSE(fuentes.empty());
    EXPECT_EQ(fuentes, archivos(sola.get()));
    for (const char *patron : {"sans-serif", "serif", "monospace", "Arial", "Courier New:bold", "Times New Roman:italic",
                               "Liberation Sans", "DejaVu Sans:weight=200", "Tahoma", "Fuente Que No Existe"}) {
        const std::string archivo = elegido(propia.get(), patron);
        EXPECT_FALSE(archivo.empty()) << patron;
        EXPECT_EQ(archivo, elegido(sola.get(), patron)) << patron;
    }
}
