// SPDX-License-Identifier: LicenseRef-Orvelina
// The forms' side of a CFE sending: why it could not be numbered first, as
// information, then its errors; the texts gathered before a question, then
// the question in the box of its kind; the failed state follow-up as an
// error box.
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

TEST(AvisosEnvioUi, TheTextsGatheredComeFirstThenTheQuestionInItsKindOfBox)
{
    const struct {
        AvisosEnvio::Tipo tipo;
        orv::MsgKind caja;
        bool respuesta;
    } casos[] = {
        {AvisosEnvio::Tipo::Aviso, orv::MsgKind::Warning, true},
        {AvisosEnvio::Tipo::Informacion, orv::MsgKind::Information, false},
        {AvisosEnvio::Tipo::Confirmacion, orv::MsgKind::Confirmation, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.tipo));
        ScriptedDialogs dialogos;
        dialogos.confirmAnswers.enqueue(c.respuesta);
        AvisosEnvio avisos;
        avisos.pregunta = pregunta_al_empleado();
        avisos.error(QStringLiteral("primero"));
        avisos.error(QStringLiteral("segundo"));
        EXPECT_EQ(avisos.consulta(c.tipo, QStringLiteral("¿Sigo?")), c.respuesta);
        EXPECT_TRUE(avisos.errores.isEmpty()); // shown, not told twice
        ASSERT_EQ(dialogos.messages.size(), 3);
        EXPECT_EQ(dialogos.messages[0].text, QStringLiteral("primero"));
        EXPECT_EQ(dialogos.messages[0].kind, orv::MsgKind::Error);
        EXPECT_EQ(dialogos.messages[1].text, QStringLiteral("segundo"));
        EXPECT_EQ(dialogos.messages[2].text, QStringLiteral("¿Sigo?"));
        EXPECT_EQ(dialogos.messages[2].kind, c.caja);
        EXPECT_EQ(dialogos.messages[2].buttons, orv::MsgButtons::OkNo);
    }

    // Without a question set the answer is no and nothing is shown.
    ScriptedDialogs dialogos;
    AvisosEnvio sinPregunta;
    sinPregunta.error(QStringLiteral("guardado"));
    EXPECT_FALSE(sinPregunta.consulta(AvisosEnvio::Tipo::Aviso, QStringLiteral("¿Sigo?")));
    EXPECT_EQ(sinPregunta.errores, QStringList{QStringLiteral("guardado")});
    EXPECT_TRUE(dialogos.messages.isEmpty());
}

TEST(AvisosEnvioUi, TheStoppedFollowUpIsAnErrorBox)
{
    ScriptedDialogs dialogos;
    aviso_estados_al_empleado()(QStringLiteral("No se pudo consultar el estado de los CFE: sin red"));
    ASSERT_EQ(dialogos.messages.size(), 1);
    EXPECT_EQ(dialogos.messages[0].kind, orv::MsgKind::Error);
    EXPECT_EQ(dialogos.messages[0].text, QStringLiteral("No se pudo consultar el estado de los CFE: sin red"));
}

} // namespace
