// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/formatos.h"

#include <gtest/gtest.h>

TEST(FormatoFecha, MIsTheMinuteRightAfterAnHourAndTheMonthAnywhereElse)
{
    const QDateTime f(QDate(2024, 3, 5), QTime(9, 7, 2));
    const struct {
        const char *patron, *esperado;
    } casos[] = {
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 09:07:02"},
        {"dd/mm/yyyy hh:mm", "05/03/2024 09:07"},
        {"hh:mm:ss dd/mm/yyyy", "09:07:02 05/03/2024"},
        {"hh:nn dd/mm/yyyy", "09:07 05/03/2024"},
        {"hh dd/mm", "09 05/03"},
        {"h:m d/m/yy", "9:7 5/3/24"},
        {"yyyy-mm-dd\"T\"hh:mm", "2024-03-05T09:07"},
        {"dd \"de\" mmmm \"de\" yyyy", "05 de marzo de 2024"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(orv::rep::formato_fecha(QLatin1String(c.patron), f), QString::fromUtf8(c.esperado)) << c.patron;
}
