// SPDX-License-Identifier: LicenseRef-Orvelina
// The logging categories of the data library: its failures ("orv.data"),
// and every statement run, as run ("orv.data.sql", debug, off unless asked).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcSql)
