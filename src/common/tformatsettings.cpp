// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/tformatsettings.h"

#include <QLocale>

namespace {
TFormatSettings desde_locale()
{
    const QLocale loc = QLocale::system();
    TFormatSettings f;
    f.DecimalSeparator = loc.decimalPoint().isEmpty() ? QChar(u'.') : loc.decimalPoint().at(0);
    f.ThousandSeparator = loc.groupSeparator().isEmpty() ? QChar(u',') : loc.groupSeparator().at(0);
    f.ShortDateFormat = loc.dateFormat(QLocale::ShortFormat);
    f.DateSeparator = u'/';
    for (QChar c : f.ShortDateFormat) {
        if (!c.isLetter()) {
            f.DateSeparator = c;
            break;
        }
    }
    f.TimeSeparator = u':';
    return f;
}
} // namespace

TFormatSettings &FormatSettings()
{
    static TFormatSettings f = desde_locale();
    return f;
}

void fijo_separadores_principal()
{
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
}
