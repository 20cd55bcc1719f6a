// SPDX-License-Identifier: LicenseRef-Orvelina
// The transaction guard on both engines: nested guards commit once, a
// failure anywhere inside rolls back everything, a refused commit raises.
#include "common/error.h"
#include "entry/qtdialogs.h"
#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest-spi.h>

namespace {

class TransaccionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(db(), QStringLiteral("create table t (id integer)"));
        otra_ = openSecond();
        ASSERT_TRUE(otra_);
        q_ = std::make_unique<TImpQuery>(db());
    }

    void inserto(int id) { sql::ejecuto(*q_, {QStringLiteral("insert into t (id) values (%1)").arg(id)}); }
    // What another workstation sees: only committed rows.
    int filas_vistas_desde_otra() { return scalar(otra_.get(), QStringLiteral("select count(*) from t")).toInt(); }
    int filas() { return scalar(db(), QStringLiteral("select count(*) from t")).toInt(); }

    std::unique_ptr<DBConn> otra_;
    std::unique_ptr<TImpQuery> q_;
};

TEST_P(TransaccionTest, NestedGuardsCommitOnceAtTheOutermost)
{
    {
        Transaccion fuera(db());
        inserto(1);
        {
            Transaccion dentro(db());
            EXPECT_EQ(db()->profundidad(), 2);
            inserto(2);
            dentro.confirmo();
        }
        EXPECT_TRUE(db()->inTransaction());
        EXPECT_EQ(filas_vistas_desde_otra(), 0); // the inner confirm committed nothing
        EXPECT_THROW(exijo_sin_transaccion(QStringLiteral("El envio")), EOrvError);
        fuera.confirmo();
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas_vistas_desde_otra(), 2);
    EXPECT_NO_THROW(exijo_sin_transaccion(QStringLiteral("El envio")));
}

TEST_P(TransaccionTest, AFailureInsideRollsBackEverything)
{
    // Raised inside the inner guard and caught outside both.
    try {
        Transaccion fuera(db());
        inserto(1);
        Transaccion dentro(db());
        inserto(2);
        throw EOrvError(QStringLiteral("falla"));
    } catch (const EOrvError &) {
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas(), 0);

    // Caught between the guards: the outer one may not commit half the work.
    {
        Transaccion fuera(db());
        inserto(3);
        try {
            Transaccion dentro(db());
            inserto(4);
            throw EOrvError(QStringLiteral("falla"));
        } catch (const EOrvError &) {
        }
        inserto(5);
        EXPECT_THROW(fuera.confirmo(), EOrvError);
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas(), 0);

    // A statement the engine refuses, inside a guard that is never confirmed.
    {
        Transaccion fuera(db());
        inserto(6);
        EXPECT_THROW(sql::ejecuto(*q_, {QStringLiteral("insert into no_existe (id) values (1)")}), EDatabaseError);
    }
    EXPECT_EQ(filas(), 0);

    // The connection is usable afterwards.
    Transaccion otra(db());
    inserto(7);
    otra.confirmo();
    EXPECT_EQ(filas_vistas_desde_otra(), 1);
}

TEST_P(TransaccionTest, ARefusedCommitRaisesAndKeepsTheOldRows)
{
    // A deferred check runs at commit time on both engines.
    exec(db(), QStringLiteral("create table padre (id integer primary key)"));
    exec(db(), QStringLiteral("create table hijo (padre integer references padre (id) deferrable initially deferred)"));
    if (engine() == u"SQLITE")
        exec(db(), QStringLiteral("PRAGMA foreign_keys = ON"));
    inserto(1);
    {
        Transaccion t(db());
        inserto(2);
        sql::ejecuto(*q_, {QStringLiteral("insert into hijo (padre) values (99)")});
        EXPECT_THROW(t.confirmo(), EOrvError);
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from hijo")).toInt(), 0);
}

// A new document's key is reserved inside its save: when the save fails the
// reservation is gone with it, so the document forgets the key.
TEST_P(TransaccionTest, AFailedSaveForgetsTheKeyItReservedAndKeepsAnOlderOne)
{
    exec(db(), QStringLiteral("create table doc (codigo integer, nombre varchar(20))"));
    exec(db(), QStringLiteral("create unique index docPX on doc (codigo)"));
    const auto salvo = [this](int &codigo, bool falla) {
        salvo_en_transaccion(db(), codigo, [&] {
            if (codigo == 0)
                codigo = sql::proximo_codigo(*q_, QStringLiteral("doc"));
            sql::ejecuto(*q_, {"update doc set nombre='x'", "where codigo=" + sql::num(codigo)});
            if (falla)
                throw EOrvError(QStringLiteral("falla"));
        });
    };
    int codigo = 0;
    EXPECT_THROW(salvo(codigo, true), EOrvError);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from doc")).toInt(), 0);
    salvo(codigo, false);
    EXPECT_EQ(codigo, 1);
    EXPECT_THROW(salvo(codigo, true), EOrvError);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from doc")).toInt(), 1);
}

TEST_P(TransaccionTest, ANullConnectionMakesAGuardThatDoesNothing)
{
    Transaccion t(nullptr);
    EXPECT_NO_THROW(t.confirmo());
}

// A modal dialog inside a transaction would keep the rows locked while the
// clerk reads it. The tests' service fails the test on every kind of dialog;
// outside a transaction, and after it ends, the same dialogs pass.
TEST_P(TransaccionTest, ADialogInsideATransactionFailsTheTest)
{
    ScriptedDialogs d;
    QDialog form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    const std::vector<std::pair<const char *, std::function<void()>>> dialogos = {
        {"message",
         [&] {
             d.message(orv::MsgKind::Error, QStringLiteral("Error"), QStringLiteral("falla"), orv::MsgButtons::Ok);
         }},
        {"question",
         [&] {
             d.message(orv::MsgKind::Confirmation, QStringLiteral("Confirmación"), QStringLiteral("¿Sigo?"),
                       orv::MsgButtons::OkNo);
         }},
        {"system error", [&] { d.systemError(QStringLiteral("falla")); }},
        {"prompt", [&] { d.prompt(QStringLiteral("Dato"), QStringLiteral("Numero"), QString()); }},
        {"open file", [&] { d.openFileName(QStringLiteral("Abrir"), QString(), QString()); }},
        {"save file", [&] { d.saveFileName(QStringLiteral("Guardar"), QString(), QString()); }},
        {"folder", [&] { d.directory(QStringLiteral("Carpeta"), QString()); }},
        {"printer", [&] { d.choosePrinter(QStringLiteral("Imprimir"), QString(), 1, false); }},
        {"list", [&] { d.chooseItem(QStringLiteral("Elija"), QString(), {QStringLiteral("a")}, 0); }},
        {"modal form", [&] { d.exec(form); }},
    };
    for (const auto &[nombre, muestro] : dialogos) {
        SCOPED_TRACE(nombre);
        {
            Transaccion t(db());
            inserto(1);
            EXPECT_NONFATAL_FAILURE(muestro(), "modal dialog while a database transaction is open");
        }
        muestro(); // no transaction now: no failure
    }
    EXPECT_EQ(d.messages.size(), 4);
    EXPECT_EQ(d.forms, QStringList({QStringLiteral("FrmPrueba"), QStringLiteral("FrmPrueba")}));
    EXPECT_EQ(filas(), 0);
}

// The program's service logs the dialog on "orv.dialogs" and still shows it.
TEST_P(TransaccionTest, TheProgramLogsADialogInsideATransactionAndStillShowsIt)
{
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &ctx, const QString &msg) {
            if (QLatin1String(ctx.category) == QLatin1String("orv.dialogs"))
                avisos << msg;
        });
    bool mostrada = false;
    QTimer cierro;
    QObject::connect(&cierro, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            mostrada = true;
            w->close();
        }
    });
    cierro.start(10);
    orv::QtDialogService qt;
    {
        Transaccion t(db());
        qt.message(orv::MsgKind::Information, QStringLiteral("Información"), QStringLiteral("Dentro"),
                   orv::MsgButtons::Ok);
    }
    qt.message(orv::MsgKind::Information, QStringLiteral("Información"), QStringLiteral("Fuera"), orv::MsgButtons::Ok);
    cierro.stop();
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(mostrada);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Dentro"))) << avisos[0].toStdString();
}

ORV_DB_TEST_SUITE(TransaccionTest);

} // namespace
