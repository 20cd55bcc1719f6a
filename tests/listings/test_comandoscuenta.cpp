// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's client-account commands are enabled and each opens its
// screen: the statement from the tool button "Cuenta Corriente", the client
// balances and the receipts on account (already filled) from "Listados".
#include "documentoslistados.h"

#include "app/tprincipal.h"
#include "listings/tctacte.h"
#include "listings/tlista_saldos.h"
#include "listings/trecibos_acuenta.h"

#include <QAction>
#include <QComboBox>

namespace {

class ComandosCuentaTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(ComandosCuentaTest);

TEST_P(ComandosCuentaTest, EveryCommandIsEnabledAndOpensItsScreen)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    TPrincipal p;
    p.setObjetos(og.get());
    p.Primera = false;
    const QStringList comandos{"ToolButton3", "SaldoClientes1", "RecibosaCuenta1"};
    QStringList activos;
    for (const QString &c : comandos) {
        const QAction *a = p.accion(c);
        if (a && a->isEnabled())
            activos << c;
    }
    EXPECT_EQ(activos, comandos);
    EXPECT_EQ(p.accion(QStringLiteral("ToolButton3"))->text(), QStringLiteral("Cuenta Corriente"));

    int monedas = 0, recibos = 0;
    QString saldos;
    dialogos.answerForm<Tctacte>([&](Tctacte &f) { monedas = f.monedas->count(); });
    dialogos.answerForm<Tlista_saldos>([&](Tlista_saldos &f) { saldos = f.windowTitle(); });
    dialogos.answerForm<Trecibos_acuenta>([&](Trecibos_acuenta &f) { recibos = f.lista->topLevelItemCount(); });
    for (const QString &c : comandos)
        p.accion(c)->trigger();
    EXPECT_EQ(dialogos.forms, (QStringList{"ctacte", "lista_saldos", "recibos_acuenta"})) << cuadros();
    EXPECT_EQ(monedas, 2);
    EXPECT_EQ(saldos, QStringLiteral("Listado de Saldos"));
    EXPECT_EQ(recibos, 1); // r1's 100 on account
}

} // namespace
