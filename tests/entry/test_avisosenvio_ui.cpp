// SPDX-License-Identifier: LicenseRef-Orvelina
// What a CFE sending tells the clerk, shown by the forms: why it could not be
// numbered first, as information, then its errors.
#include "scripteddialogs.h"

#include "entry/avisosenvio_ui.h"

#include <gtest/gtest.h>

namespace {

TEST(AvisosEnvioUi, InformationBeforeErrorsEachInItsOrder)
{
    ScriptedDialogs d;
    ESobre::Envio envio;
    envio.informes = {QStringLiteral("sin CAE"), QStringLiteral("No se pudo Numerar Documento para DGI")};
    envio.errores = {QStringLiteral("primero"), QStringLiteral("segundo")};
    muestro_envio(envio);
    ASSERT_EQ(d.messages.size(), 4);
    EXPECT_EQ(d.allTexts(), (QStringList{"sin CAE", "No se pudo Numerar Documento para DGI", "primero", "segundo"}));
    EXPECT_EQ(d.messages[0].kind, orv::MsgKind::Information);
    EXPECT_EQ(d.messages[1].kind, orv::MsgKind::Information);
    EXPECT_EQ(d.messages[2].kind, orv::MsgKind::Error);
    EXPECT_EQ(d.messages[3].kind, orv::MsgKind::Error);

    // A sending with nothing to tell shows nothing.
    d.messages.clear();
    muestro_envio(ESobre::Envio{});
    EXPECT_TRUE(d.messages.isEmpty());
}

} // namespace
