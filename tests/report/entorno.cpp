// SPDX-License-Identifier: LicenseRef-Orvelina
// The report tests run with the separators the main window sets at start:
// "," for thousands and "." for decimals.
#include "common/tformatsettings.h"

#include <gtest/gtest.h>

namespace {
class Separadores : public ::testing::Environment {
public:
    void SetUp() override { fijo_separadores_principal(); }
};
const auto *const entorno = ::testing::AddGlobalTestEnvironment(new Separadores);
} // namespace
