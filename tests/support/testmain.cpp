// SPDX-License-Identifier: LicenseRef-Orvelina
// Every test binary runs inside a QApplication on the offscreen platform,
// with the program's translations and icon theme.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "common/presentacion.h"
#include "scripteddialogs.h"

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
    return RUN_ALL_TESTS();
}
