// SPDX-License-Identifier: LicenseRef-Orvelina
// The work after a save: each document's words, failures told as "saved,
// but ..." whether shown in a box or raised, questions and notices left as
// they are, every step run, and the dialogs service given back.
#include "scripteddialogs.h"

#include "entry/mensajes.h"
#include "common/error.h"
#include "entry/trasgrabar.h"

#include <gtest/gtest.h>

namespace {

TEST(TrasGrabar, EachDocumentIsNamedWithItsNumber)
{
    const struct {
        DocumentoGrabado documento;
        const char *serie;
        int numero;
        const char *texto;
    } casos[] = {
        {DocumentoGrabado::Factura, "A", 123, "La factura A 123 fue grabada"},
        {DocumentoGrabado::Proforma, "", 45, "La proforma 45 fue grabada"},
        {DocumentoGrabado::NotaDebito, "A", 7, "La nota de debito A 7 fue grabada"},
        {DocumentoGrabado::NotaCredito, " B ", 8, "La nota de credito B 8 fue grabada"},
        {DocumentoGrabado::Recibo, "", 12, "El recibo 12 fue grabado"},
        {DocumentoGrabado::Remito, "A", 3, "El remito A 3 fue grabado"},
        {DocumentoGrabado::Resguardo, "A", 9, "El resguardo A 9 fue grabado"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(texto_grabado(c.documento, QString::fromLatin1(c.serie), c.numero), QString::fromLatin1(c.texto));
}

TEST(TrasGrabar, FailuresAreToldAsSavedButAndEveryStepRuns)
{
    ScriptedDialogs dialogos;
    dialogos.confirmAnswers.enqueue(true);
    QStringList hechos;
    const bool bien = tras_grabar(QStringLiteral("El recibo 12 fue grabado"),
                                  {{QStringLiteral("no se pudo crear su PDF"),
                                    [&] {
                                        hechos << QStringLiteral("pdf");
                                        mensaje_error(QStringLiteral("Directorio de Recibos Invalido"));
                                    }},
                                   {QStringLiteral("no se pudo enviar por correo"),
                                    [&] {
                                        hechos << QStringLiteral("correo");
                                        throw EOrvError(QStringLiteral("Sin conexion"));
                                    }},
                                   {QStringLiteral("no se pudo imprimir"), [&] {
                                        // A question and a notice of a step are the step's own.
                                        if (confirmo(QStringLiteral("Desea imprimir?")))
                                            hechos << QStringLiteral("impreso");
                                        informo(QStringLiteral("Listo"));
                                    }}});
    EXPECT_FALSE(bien);
    EXPECT_EQ(hechos, (QStringList{"pdf", "correo", "impreso"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              (QStringList{"El recibo 12 fue grabado, pero no se pudo crear su PDF: Directorio de Recibos Invalido",
                           "El recibo 12 fue grabado, pero no se pudo enviar por correo: Sin conexion"}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation), QStringList{"Desea imprimir?"});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information), QStringList{"Listo"});

    // Given back: a later box is not touched, and steps that go well say so.
    dialogos.clear();
    EXPECT_TRUE(tras_grabar(QStringLiteral("La factura A 1 fue grabada"), {{QStringLiteral("x"), [] {}}}));
    mensaje_error(QStringLiteral("Otro"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Otro"});
    EXPECT_EQ(&orv::dialogs(), static_cast<orv::DialogService *>(&dialogos));
}

} // namespace
