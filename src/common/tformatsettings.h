// SPDX-License-Identifier: LicenseRef-Orvelina
// The process-wide number and date formats, as the run-time library keeps
// them: taken from the user's locale at start, changed by the main window
// (thousands "," and decimal ".") and by the "yyyyMMdd" date readers (short
// date format "dd/MM/yyyy"). Every routine that formats or reads numbers
// and dates "with the process-wide settings" reads this one record.
#pragma once

#include <QChar>
#include <QString>

struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat; // a Qt date format, e.g. "dd/MM/yyyy"
};

// The one record of the process (UI thread only).
TFormatSettings &FormatSettings();

// What the main window's first activation sets: "," thousands, "." decimals.
void fijo_separadores_principal();
