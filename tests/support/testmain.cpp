// SPDX-License-Identifier: LicenseRef-Orvelina
// Every test binary runs inside a QApplication on the offscreen platform,
// with the program's translations and icon theme.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "carpetacompartida.h"
#include "common/presentacion.h"
#include "scripteddialogs.h"
#include "variableentorno.h"

namespace {
// No test may ever block on a real modal window: every binary starts with a
// scripted service installed, and tests that look at messages make their own.
class DialogGuard : public ::testing::Environment {
public:
    void SetUp() override { dialogs_ = std::make_unique<ScriptedDialogs>(); }
    void TearDown() override { dialogs_.reset(); }

private:
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// Every test starts on an empty settings store of its own, removed at its
// end: what one test stores (a proxy, a remembered folder) never reaches the
// next one, another test program running at the same time, or a later run
// through the account's own store. A fixture's TempRegistry still puts its
// own in place for the test's lifetime. A death test's own process keeps
// the store of the test that started it (and leaves no folder behind).
class RegistroPorPrueba : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (en_proceso_de_muerte())
            return;
        dir_ = std::make_unique<QTemporaryDir>();
        archivo_ = std::make_unique<VariableEntorno>("ORV_REGISTRY_FILE",
                                                     dir_->filePath(QStringLiteral("registro.ini")).toLocal8Bit());
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        archivo_.reset();
        dir_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<VariableEntorno> archivo_;
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // As the program speaks and looks, so that forms are tested (and their
    // pictures saved) as the clerk sees them.
    instalo_traducciones();
    instalo_tema_iconos();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DialogGuard);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegistroPorPrueba);
    return RUN_ALL_TESTS();
}
