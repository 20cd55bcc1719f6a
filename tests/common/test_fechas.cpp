// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/fechas.h"
#include "common/tformatsettings.h"

#include <gtest/gtest.h>

namespace {
class Fechas : public ::testing::Test {
protected:
    void SetUp() override
    {
        viejo_ = FormatSettings();
        FormatSettings().ShortDateFormat = QStringLiteral("M/d/yy"); // a month-first locale
        FormatSettings().DateSeparator = u'/';
    }
    void TearDown() override { FormatSettings() = viejo_; }

private:
    TFormatSettings viejo_;
};
} // namespace

TEST_F(Fechas, YyyymmddTexts)
{
    struct Caso {
        const char *texto;
        QDate fecha;
    } casos[] = {
        {"20240305", QDate(2024, 3, 5)}, {"20240229", QDate(2024, 2, 29)},
        {"20230229", QDate()},           {"20241301", QDate()},
        {"2024035a", QDate()},           {"", QDate()},
        {"00000000", QDate()},
    };
    for (const auto &c : casos) {
        // Read by position whatever the process order: no day-month swap.
        EXPECT_EQ(yyyymmdd_a_fecha_xml(c.texto), c.fecha) << c.texto;
        EXPECT_EQ(FormatSettings().ShortDateFormat, "M/d/yy");
    }
    for (const auto &c : casos)
        EXPECT_EQ(yyyymmdd_a_fecha(c.texto), c.fecha) << c.texto;
    // ...which sets the process-wide short date format.
    EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fecha_a_texto(QDate(2024, 3, 5)), "05/03/2024");

    EXPECT_EQ(texto_a_fecha_hora("20240305143015"), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    EXPECT_EQ(texto_a_fecha_hora("20240305"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(texto_a_fecha_hora("20240305256000"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(texto_a_fecha_hora("2024xx05101010").isValid());

    EXPECT_EQ(formateo_yyyymmdd("20240305", "dd/MM/yyyy"), "05/03/2024");
    EXPECT_EQ(formateo_yyyymmdd("20240305", "yyyy-MM-dd"), "2024-03-05");
    EXPECT_EQ(formateo_yyyymmdd("18991230", "dd/MM/yyyy"), "");
    EXPECT_EQ(formateo_yyyymmdd("18991231", "dd/MM/yyyy"), "31/12/1899");
    EXPECT_EQ(formateo_yyyymmdd("        ", "dd/MM/yyyy"), "");
    EXPECT_EQ(fecha_iso_a_texto("2024-03-05"), "05/03/2024");
}

TEST_F(Fechas, TypedDatesFollowTheProcessFormat)
{
    EXPECT_EQ(fecha_de_texto("03/05/2024"), QDate(2024, 3, 5));
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(fecha_de_texto("03/05/2024"), QDate(2024, 5, 3));
    EXPECT_EQ(fecha_de_texto(" 5/3/24 "), QDate(2024, 3, 5));
    EXPECT_EQ(fecha_de_texto("31/02/2024"), QDate());
    EXPECT_EQ(fecha_de_texto("  /  /    "), QDate());

    struct Caso {
        const char *desde, *hasta;
        int codigo;
        const char *mensaje;
    } casos[] = {
        {"01/01/2024", "31/01/2024", 0, ""},
        {"01/01/2024", "01/01/2024", 0, ""},
        {"", "01/01/2024", 1, "Fecha inicial Invalida"},
        {"01/01/2024", "32/01/2024", 2, "Fecha final Invalida"},
        {"02/01/2024", "01/01/2024", 3, "Fecha inicial mayor a fecha final"},
    };
    for (const auto &c : casos) {
        QString mensaje = QStringLiteral("x");
        QDate d, h;
        EXPECT_EQ(valido_rango_fechas(c.desde, c.hasta, mensaje, d, h), c.codigo) << c.desde;
        EXPECT_EQ(mensaje, c.mensaje);
        if (c.codigo == 0) {
            EXPECT_EQ(d, fecha_de_texto(c.desde));
            EXPECT_EQ(h, fecha_de_texto(c.hasta));
        }
    }
}

TEST_F(Fechas, EnglishMonthsAndMonthArithmetic)
{
    struct Caso {
        const char *texto, *fecha;
    } casos[] = {
        {"05-DEC-2023", "05/12/2023"},
        {"5-Dec-2023", "05/12/2023"},
        {"12-jan-2024", "12/01/2024"},
        {"1-XYZ-2020", "01/13/2020"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fecha_mes_ingles(c.texto), c.fecha) << c.texto;

    const QDate hoy = QDate::currentDate();
    const QDate inicio(hoy.year(), hoy.month(), 1);
    EXPECT_EQ(primer_dia_meses_atras(0), inicio);
    EXPECT_EQ(primer_dia_meses_atras(1), inicio.addMonths(-1));
    EXPECT_EQ(primer_dia_meses_atras(13), inicio.addMonths(-13));
    EXPECT_EQ(primer_dia_meses_atras(24), inicio.addMonths(-24));
    EXPECT_EQ(ultimo_dia_meses_atras(0), inicio.addMonths(1).addDays(-1));

    struct Ultimo {
        int n;
        QDate fecha, ultimo;
    } ultimos[] = {
        {1, QDate(2024, 3, 15), QDate(2024, 2, 29)},  {0, QDate(2023, 12, 10), QDate(2023, 12, 31)},
        {12, QDate(2024, 1, 31), QDate(2023, 1, 31)}, {2, QDate(2024, 1, 5), QDate(2023, 11, 30)},
        {-1, QDate(2023, 12, 5), QDate(2024, 1, 31)},
    };
    for (const auto &u : ultimos)
        EXPECT_EQ(ultimo_dia_meses_atras(u.n, u.fecha), u.ultimo) << u.n;
}
