// SPDX-License-Identifier: LicenseRef-Orvelina
// The small dialogs' ordered checks without widgets: each failing input with
// its message and the control to focus, as tables.
#include "qtprinters.h"

#include "entry/chequeosdialogos.h"

#include <gtest/gtest.h>

namespace {

// Reduce an optional failure to its control or its message, with "-" for no failure, so a passing
// row simply ends in "-", "-" and both outcomes compare through one EXPECT_EQ; texto below does
// the same for the message.
QString foco(const std::optional<kit::Falla> &f) { return f ? f->control : QStringLiteral("-"); }
QString texto(const std::optional<kit::Falla> &f) { return f ? f->mensaje : QStringLiteral("-"); }

TEST(ChequeosDialogos, AnInvoiceLineFailsAtItsFirstWrongField)
{
    // The first flag makes a chosen concept required, the second lets a zero amount through: "zero
    // allowed" passes with "0.00" under ceroValido, while "negative amount" still fails under it
    // and "zero amount" fails under libre.
    const ReglasConcepto obligatorio{true, false}, libre{false, false}, ceroValido{false, true};
    // Each row holds the line as typed (concept code, text, amount, quantity, unit, indicator, in
    // that order), its rules, whether quantity and VAT are asked, and the control and message
    // expected; the rows break one field each, in the order the checks run.
    const struct {
        const char *caso;
        EntradaLinea e;
        ReglasConcepto reglas;
        bool cantidad, iva;
        const char *control, *mensaje;
    } casos[] = {
        {"no concept, required",
         {0, "FLETE", "10", "", "", 3},
         obligatorio,
         false,
         true,
         "conceptos",
         "Debe Seleccionar Concepto"},
        {"blank text, required",
         {1, "  ", "10", "", "", 3},
         obligatorio,
         false,
         true,
         "concepto",
         "El concepto es obligatorio"},
        {"no concept, not required", {0, "", "10", "", "", 3}, libre, false, true, "-", "-"},
        {"negative amount", {0, "X", "-1", "", "", 3}, ceroValido, false, true, "importe", "Importe incorrecto"},
        {"zero amount", {0, "X", "0", "", "", 3}, libre, false, true, "importe", "Importe incorrecto"},
        {"empty amount", {0, "X", "", "", "", 3}, libre, false, true, "importe", "Importe incorrecto"},
        {"zero allowed", {0, "X", "0.00", "", "", 3}, ceroValido, false, true, "-", "-"},
        {"amount no number", {0, "X", "1.2.3", "", "", 3}, libre, false, true, "importe", "Importe incorrecto"},
        {"no quantity", {0, "X", "5", "0", "KG", 3}, libre, true, true, "cantidad", "Cantidad incorrecta"},
        // Taken as one unit, it charged the price a clerk meant to take off.
        {"negative quantity", {0, "X", "5", "-2", "", 3}, libre, false, true, "cantidad", "Cantidad incorrecta"},
        {"no quantity, not asked", {0, "X", "5", "0", "", 3}, libre, false, true, "-", "-"},
        {"blank unit", {0, "X", "5", "2", " ", 3}, libre, true, true, "unidad", "Unidad de Venta incorrecta"},
        {"quantity not asked", {0, "X", "5", "", "", 3}, libre, false, true, "-", "-"},
        {"no VAT", {0, "X", "5", "", "", 0}, libre, false, true, "cboIva", "Falta iva"},
        {"no VAT, none asked", {0, "X", "5", "", "", 0}, libre, false, false, "-", "-"},
    };
    // SCOPED_TRACE puts the row's name on any failure inside the loop, since every row goes
    // through the same pair of EXPECT_EQ.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto f = chequeo_linea(c.e, c.reglas, c.cantidad, c.iva);
        EXPECT_EQ(foco(f), QString::fromUtf8(c.control));
        EXPECT_EQ(texto(f), QString::fromUtf8(c.mensaje));
    }
}

TEST(ChequeosDialogos, ConceptPeriodWithholdingAndDocument)
{
    // March comes before April: the same date on both ends passes ("one day"), swapped ends fail
    // at desde, and a null QDate fails at the end it sits on.
    const QDate marzo(2024, 3, 1), abril(2024, 4, 1);
    // Each check runs as the table is built, so a row holds the result itself; the withholding
    // number is taken with spaces around it but not with letters or as 0, and the document message
    // puts the label between "Numero de " and " incorrecto".
    const struct {
        const char *caso;
        std::optional<kit::Falla> f;
        const char *control, *mensaje;
    } casos[] = {
        {"concept: blank name", chequeo_concepto(QStringLiteral("   "), false), "concepto",
         "Debe indicar el nombre del concepto"},
        {"concept: name taken", chequeo_concepto(QStringLiteral("FLETE"), true), "concepto",
         "El Nombre del gasto ya existe"},
        {"concept: fine", chequeo_concepto(QStringLiteral("FLETE"), false), "-", "-"},
        {"period: no client", chequeo_periodo(false, true, marzo, abril), "cliente", "Debe seleccionar Cliente"},
        {"period: no currency", chequeo_periodo(true, false, marzo, abril), "monedas", "Debe seleccionar Moneda"},
        {"period: bad from", chequeo_periodo(true, true, QDate(), abril), "desde", "La fecha inicial es incorrecta"},
        {"period: bad to", chequeo_periodo(true, true, marzo, QDate()), "hasta", "La fecha final es incorrecta"},
        {"period: reversed", chequeo_periodo(true, true, abril, marzo), "desde",
         "La fecha desde no puede ser mayor que la fecha hasta."},
        {"period: one day", chequeo_periodo(true, true, marzo, marzo), "-", "-"},
        {"withholding: annuls 0", chequeo_resguardo(true, QStringLiteral("0")), "NroResguardo",
         "Numero de Resguardo que anula/modifica es invalido"},
        {"withholding: annuls 12a", chequeo_resguardo(true, QStringLiteral("12a")), "NroResguardo",
         "Numero de Resguardo que anula/modifica es invalido"},
        {"withholding: annuls 12", chequeo_resguardo(true, QStringLiteral(" 12 ")), "-", "-"},
        {"withholding: no annulment", chequeo_resguardo(false, QString()), "-", "-"},
        {"document: no type", chequeo_documento(false, QStringLiteral("5"), QStringLiteral("Numero:")), "tipo",
         "Debe seleccionar el Tipo de Documento"},
        {"document: 0", chequeo_documento(true, QStringLiteral("0"), QStringLiteral("Factura:")), "numero",
         "Numero de Factura: incorrecto"},
        {"document: negative", chequeo_documento(true, QStringLiteral("-3"), QStringLiteral("Resguardo:")), "numero",
         "Numero de Resguardo: incorrecto"},
        {"document: letters after", chequeo_documento(true, QStringLiteral("12x"), QStringLiteral("Numero:")), "numero",
         "Numero de Numero: incorrecto"},
        {"document: fine", chequeo_documento(true, QStringLiteral("12"), QStringLiteral("Numero:")), "-", "-"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(foco(c.f), QString::fromUtf8(c.control));
        EXPECT_EQ(texto(c.f), QString::fromUtf8(c.mensaje));
    }
}

TEST(ChequeosDialogos, WithheldAmountIsRateTimesBaseToTheCentRightAligned)
{
    // The withheld amount is the rate as a percentage of the base, to two decimals, padded to 15
    // characters: 7 of 1000 gives 70.00 behind ten spaces, 2.5 of 100.10 gives 2.5025 shown as
    // 2.50, an empty base counts as 0, and a rate that is not a number gives an empty string.
    EXPECT_EQ(valor_retenido(QStringLiteral("7"), QStringLiteral("1000")), QStringLiteral("          70.00"));
    EXPECT_EQ(valor_retenido(QStringLiteral("2.5"), QStringLiteral("100.10")), QStringLiteral("           2.50"));
    EXPECT_EQ(valor_retenido(QStringLiteral("12"), QString()), QStringLiteral("           0.00"));
    EXPECT_EQ(valor_retenido(QStringLiteral("x"), QStringLiteral("1")), QString());
}

} // namespace
