// SPDX-License-Identifier: LicenseRef-Orvelina
// The temporary folder of a test that runs part of itself in a process of
// its own (a "threadsafe" death test): that process runs the test again from
// its start and ends without unwinding, so a folder it made itself would be
// left behind, and what it wrote would not be where the test looks after it.
// The test's own process makes the folder and names it in the environment;
// the child works in that one and leaves its removal to the parent.
#pragma once

#include "variableentorno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// Whether this process is a death test's own, started to run one test. The
// framework's own question answers by the style in force, which the test
// sets only after it has begun; the flag it starts the process with holds
// from the start.
inline bool en_proceso_de_muerte() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

class CarpetaCompartida {
public:
    CarpetaCompartida()
    {
        if (en_proceso_de_muerte() && qEnvironmentVariableIsSet(kVariable)) {
            carpeta_ = qEnvironmentVariable(kVariable);
        } else {
            dir_.emplace();
            carpeta_ = dir_->path();
        }
        variable_.emplace(kVariable, carpeta_.toLocal8Bit());
    }

    QString path() const { return carpeta_; }
    QString filePath(const QString &nombre) const { return carpeta_ + u'/' + nombre; }

private:
    static constexpr const char *kVariable = "ORV_PRUEBA_CARPETA_COMPARTIDA";
    std::optional<QTemporaryDir> dir_;
    QString carpeta_;
    std::optional<VariableEntorno> variable_;
};
