// SPDX-License-Identifier: LicenseRef-Orvelina
// The fonts printed documents name resolve to installed families of the
// same widths, whatever else the machine has installed.
#include "report/fuentesimpresas.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(FuentesImpresas, EachNamedFontPrintsWithItsMetricEquivalent)
{
    const struct {
        const char *nombre;
        bool fija;
        const char *familia;
    } casos[] = {
        {"Courier New", false, "Liberation Mono"},
        {"courier", false, "Liberation Mono"},
        {"Courier New", true, "Liberation Mono"},
        {"Arial", false, "Liberation Sans"},
        {"Helvetica", false, "Liberation Sans"},
        {"Times New Roman", false, "Liberation Serif"},
        {" Times ", false, "Liberation Serif"},
        {"Consolas", true, "Liberation Mono"},
        {"", true, "Liberation Mono"},
        {"Liberation Mono", true, "Liberation Mono"},
        {"Garamond", false, "Liberation Serif"},
    };
    for (const auto &c : casos) {
        const QFont f = orv::rep::fuente_impresa(QLatin1String(c.nombre), 10, c.fija);
        EXPECT_EQ(f.family(), QLatin1String(c.familia)) << c.nombre;
        // The font the machine gives for it is that family, not a fallback.
        const QFontInfo info(f);
        EXPECT_EQ(info.family(), QLatin1String(c.familia)) << c.nombre;
        EXPECT_EQ(info.fixedPitch(), QLatin1String(c.familia) == QLatin1String(orv::rep::kFamiliaFija)) << c.nombre;
        EXPECT_EQ(info.pointSize(), 10) << c.nombre;
    }
    // A proportional font of another kind keeps its name.
    EXPECT_EQ(orv::rep::familia_impresa(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
}

} // namespace
