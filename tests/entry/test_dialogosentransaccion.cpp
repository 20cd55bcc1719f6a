// SPDX-License-Identifier: LicenseRef-Orvelina
// No modal dialog while rows are locked: the dialogs service refuses one
// asked for inside an open transaction (the program logs it and still shows
// it; a test fails), on both engines.
#include "scripteddialogs.h"
#include "testdb.h"

#include "entry/dialogs.h"
#include "entry/mensajes.h"
#include "data/transaccion.h"

#include <QLoggingCategory>
#include <gtest/gtest-spi.h>

namespace {

class DialogosEnTransaccionTest : public DbTest {};

// The warnings the dialogs category logs while the object lives.
class Avisos {
public:
    Avisos()
    {
        anterior_ = qInstallMessageHandler(&Avisos::guardo);
        textos().clear();
    }
    ~Avisos() { qInstallMessageHandler(anterior_); }
    static QStringList &textos()
    {
        static QStringList t;
        return t;
    }

private:
    static void guardo(QtMsgType, const QMessageLogContext &, const QString &m) { textos() << m; }
    QtMessageHandler anterior_;
};

TEST_P(DialogosEnTransaccionTest, ADialogIsRefusedWhileATransactionIsOpenAndAllowedAfterIt)
{
    EXPECT_TRUE(orv::sin_transaccion_abierta(QStringLiteral("antes")));
    {
        Transaccion t(db());
        Avisos avisos;
        EXPECT_FALSE(orv::sin_transaccion_abierta(QStringLiteral("Aviso: Guardado")));
        EXPECT_EQ(Avisos::textos().filter(QStringLiteral("modal dialog while a database transaction is open")),
                  QStringList{QStringLiteral("modal dialog while a database transaction is open: Aviso: Guardado")});

        // The scripted service, as the program's own, still records the box
        // but the test that asked for it fails.
        ScriptedDialogs dialogos;
        EXPECT_NONFATAL_FAILURE(mensaje_aviso(QStringLiteral("Guardado")),
                                "modal dialog while a database transaction is open");
        EXPECT_EQ(dialogos.messages.size(), 1);
        t.confirmo();
    }
    EXPECT_TRUE(orv::sin_transaccion_abierta(QStringLiteral("despues")));
    ScriptedDialogs dialogos;
    mensaje_aviso(QStringLiteral("Guardado"));
    EXPECT_EQ(dialogos.messages.size(), 1);
}

ORV_DB_TEST_SUITE(DialogosEnTransaccionTest);

} // namespace
