// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding line's rules without widgets: the ordered checks of its
// OK and the descriptions it offers.
#include "entry/reglasresguardo.h"

#include <gtest/gtest.h>

namespace {

EntradaLineaResguardo linea(const char *tasa)
{
    EntradaLineaResguardo e;
    e.codigo = QStringLiteral("1234-567");
    e.imponible = QStringLiteral("1000");
    e.tasa = QLatin1String(tasa);
    return e;
}

TEST(ReglasResguardo, TheChecksOfTheLineInTheirOrder)
{
    // Each case names the control a failure should point to and its message; both empty means the
    // line must pass. The rows follow the order of the checks: the rate first, then the invoice
    // reference, then the cancelled withholding's number and series.
    const struct {
        const char *caso, *tasa;
        bool anulacion;
        const char *serieResg, *nroResg, *nroFact, *serieFact;
        bool conFecha;
        const char *control, *mensaje;
    } casos[] = {
        {"tasa 100", "100", false, "", "", "", "", false, "", ""},
        {"tasa 0", "0", false, "", "", "", "", false, "tasa", "La tasa debe ser mayor que 0 y menor o igual que 100"},
        {"tasa 100.01", "100.01", false, "", "", "", "", false, "tasa",
         "La tasa debe ser mayor que 0 y menor o igual que 100"},
        {"tasa vacia", "", false, "", "", "", "", false, "tasa",
         "La tasa debe ser mayor que 0 y menor o igual que 100"},
        {"solo fecha", "5", false, "", "", "", "", true, "NumeroFact", "Falta numero y/o serie de la factura"},
        {"fecha y serie", "5", false, "", "", "", "B", true, "", ""},
        {"anula sin numero", "5", true, "A", "", "", "", false, "NroResg",
         "Numero de Resguardo que anula/modifica es invalido"},
        {"anula numero 0", "5", true, "A", "0", "", "", false, "NroResg",
         "Numero de Resguardo que anula/modifica es invalido"},
        {"anula sin serie", "5", true, "  ", "12", "", "", false, "SerieResg", "Es necesaria la serie del documento"},
        {"anula completo", "5", true, "A", "12", "", "", false, "", ""},
    };
    // Each case starts from the same valid line and sets only its own fields, so a case fails only
    // on the check it is meant to reach.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EntradaLineaResguardo e = linea(c.tasa);
        e.anulacion = c.anulacion;
        e.serieResguardo = QLatin1String(c.serieResg);
        e.nroResguardo = QLatin1String(c.nroResg);
        e.numeroFactura = QLatin1String(c.nroFact);
        e.serieFactura = QLatin1String(c.serieFact);
        // A date alone needs a number or series beside it: "solo fecha" fails on NumeroFact, while
        // "fecha y serie" with series B passes.
        e.fechaFactura = c.conFecha ? QDate(2024, 5, 2) : QDate();
        // A series of only blanks counts as missing ("anula sin serie"), and a number of 0 is as
        // invalid as none.
        const std::optional<kit::Falla> f = chequeo_linea_resguardo(e);
        // value_or turns "no failure" into an empty Falla, so passing cases compare equal to a
        // Falla with an empty control and message.
        EXPECT_EQ(f.value_or(kit::Falla{}), (kit::Falla{QLatin1String(c.control), QLatin1String(c.mensaje)}));
    }
    // The base may be 0, never below it.
    for (const char *base : {"0", "-0.01", "-100"}) {
        SCOPED_TRACE(base);
        EntradaLineaResguardo e = linea("5");
        e.imponible = QLatin1String(base);
        // Only a leading minus marks a base as negative: "-0.01" fails on imponible while "0"
        // passes.
        const bool negativa = QLatin1String(base).startsWith(u'-');
        const kit::Falla esperada =
            negativa ? kit::Falla{QStringLiteral("imponible"), QStringLiteral("El imponible no puede ser negativo")}
                     : kit::Falla{};
        EXPECT_EQ(chequeo_linea_resguardo(e).value_or(kit::Falla{}), esperada);
    }
}

TEST(ReglasResguardo, DescriptionsOfTheLine)
{
    // The automatic description joins code, rate and base as "code Tasa r % Imponible b".
    EXPECT_EQ(descripcion_automatica(QStringLiteral("1234-567"), QStringLiteral("5"), QStringLiteral("1000")),
              QStringLiteral("1234-567 Tasa 5 % Imponible 1000"));
    // The mask alone is no code; a missing rate or base gives nothing.
    EXPECT_EQ(descripcion_automatica(QStringLiteral("-"), QStringLiteral("5"), QStringLiteral("1000")), QString());
    EXPECT_EQ(descripcion_automatica(QStringLiteral("1234-567"), QString(), QStringLiteral("1000")), QString());
    // Nor does a rate or base still at zero, as a new line shows them.
    EXPECT_EQ(descripcion_automatica(QStringLiteral("1234-567"), QStringLiteral("0.00"), QStringLiteral("1000")),
              QString());
    // A rate or base of "0.00" gives an empty description, as does a missing one.
    EXPECT_EQ(descripcion_automatica(QStringLiteral("1234-567"), QStringLiteral("5"), QStringLiteral("0.00")),
              QString());

    EntradaLineaResguardo e = linea("5");
    e.numeroFactura = QStringLiteral("1520");
    e.serieFactura = QStringLiteral("A");
    e.fechaFactura = QDate(2024, 5, 2);
    // The full description adds the invoice's number, series and date, the date written as
    // dd/MM/yyyy, so 2 May 2024 shows as 02/05/2024.
    EXPECT_EQ(descripcion_completa(e),
              QStringLiteral("1234-567 Tasa 5 % Imponible 1000 Factura 1520 Serie A Fecha 02/05/2024"));
    e.numeroFactura.clear();
    // Without a number the invoice part is dropped whole, even though the series and date are
    // still set.
    EXPECT_EQ(descripcion_completa(e), QStringLiteral("1234-567 Tasa 5 % Imponible 1000"));
    // An incomplete code is left out.
    e.codigo = QStringLiteral("12-");
    e.numeroFactura = QStringLiteral("1520");
    e.serieFactura.clear();
    e.fechaFactura = QDate();
    // The incomplete code "12-" drops the code, rate and base part, leaving only the invoice
    // number.
    EXPECT_EQ(descripcion_completa(e), QStringLiteral("Factura 1520"));
}

} // namespace
