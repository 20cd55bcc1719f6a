// SPDX-License-Identifier: LicenseRef-Orvelina
// The logging category of the data library.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)
