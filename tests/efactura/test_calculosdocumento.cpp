// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/calculosdocumento.h"
#include "efactura/numeroscfe.h"
#include "qtprinters.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One feeding step: 'I' item, 'D' discount, 'R' surcharge, 'T' retention.
struct Paso {
    // Step kind: any character other than 'I', 'D', 'R' or 'T' falls through the switch in
    // alimento and the step is silently skipped.
    char op;
    // Billing indicator that an item, discount or surcharge goes to; ignored for 'T' steps.
    int indicador;
    // Discount or surcharge kind, unused by items and retentions: the table uses 1 for a fixed
    // amount ("50.00" adds 50) and 2 for a percentage ("10" on 1000 takes 100).
    int tipo;
    // Amount as text, parsed with Dinero::de_texto, so cases can give exact decimals such as
    // "0.125".
    const char *valor;
    // Retention code, read only by 'T' steps; it defaults to empty so four-field steps can leave
    // it out.
    const char *codigo = "";
};

// One expected result: the name must be a key of getters(), and the value is parsed with
// Dinero::de_texto like the inputs.
struct Esperado {
    const char *total;
    const char *valor;
};

// One table case: brutos 0 feeds net amounts and 1 gross ones (a basic-rate 1220 becomes net 1000
// plus 220 VAT); tB and tM are the basic and minimum rates as whole percents; tipoCfe stays empty
// except where a case needs the CFE type.
struct Caso {
    const char *nombre;
    int brutos;
    int tB, tM;
    std::vector<Paso> pasos;
    std::vector<Esperado> esperados;
    const char *tipoCfe = "";
};

using Getter = std::function<Dinero(TCalculosDocumentoEnvioDGI &)>;

// Maps each total's name to a call on the calculator, so a case can list the totals it checks as
// plain strings; "M1" to "M10" read GetMontoIndicador for those indicators.
const std::map<std::string, Getter> &getters()
{
    // Function-local static: built on the first call and shared by every case and every lookup
    // after it.
    static const std::map<std::string, Getter> m = {
        {"MntNoGrv", [](auto &c) { return c.MntNoGrv(); }},
        {"MntImpuestoPerc", [](auto &c) { return c.MntImpuestoPerc(); }},
        {"MntNetoIVAOtra", [](auto &c) { return c.MntNetoIVAOtra(); }},
        {"MntExpoyAsim", [](auto &c) { return c.MntExpoyAsim(); }},
        {"MntIvaEnSusp", [](auto &c) { return c.MntIvaEnSusp(); }},
        {"MntNetoIVATasaBasica", [](auto &c) { return c.MntNetoIVATasaBasica(); }},
        {"MntNetoIvaTasaMin", [](auto &c) { return c.MntNetoIvaTasaMin(); }},
        {"MntIVATasaBasica", [](auto &c) { return c.MntIVATasaBasica(); }},
        {"MntIVATasaMin", [](auto &c) { return c.MntIVATasaMin(); }},
        {"MntTotal", [](auto &c) { return c.MntTotal(); }},
        {"MontoNF", [](auto &c) { return c.MontoNF(); }},
        {"MntPagar", [](auto &c) { return c.MntPagar(); }},
        {"MntTotRetenido", [](auto &c) { return c.MntTotRetenido(); }},
        {"MntPagarImp", [](auto &c) { return c.MntPagarImp(); }},
        {"MntTotalImp", [](auto &c) { return c.MntTotalImp(); }},
        {"MntTotalSinRetImp", [](auto &c) { return c.MntTotalSinRetImp(); }},
        {"MntRetenidoLineas", [](auto &c) { return c.MntRetenidoLineas(); }},
        {"Monto_Iva", [](auto &c) { return c.Monto_Iva(); }},
        {"Monto_Iva_Basico", [](auto &c) { return c.Monto_Iva_Basico(); }},
        {"Monto_Iva_Minimo", [](auto &c) { return c.Monto_Iva_Minimo(); }},
        {"Descuentos", [](auto &c) { return c.Descuentos(); }},
        {"Recargos", [](auto &c) { return c.Recargos(); }},
        {"SubTotal", [](auto &c) { return c.SubTotal(); }},
        {"SubTotalBruto", [](auto &c) { return c.SubTotalBruto(); }},
        {"SubTotalDGI", [](auto &c) { return c.SubTotalDGI(); }},
        {"SubTotalNeto", [](auto &c) { return c.SubTotalNeto(); }},
        {"SubTotalNoFacturable", [](auto &c) { return c.SubTotalNoFacturable(); }},
        {"Total", [](auto &c) { return c.Total(); }},
        {"TotalaPagar", [](auto &c) { return c.TotalaPagar(); }},
        {"TotalRetenidoPercibido", [](auto &c) { return c.TotalRetenidoPercibido(); }},
        {"M1", [](auto &c) { return c.GetMontoIndicador(1); }},
        {"M2", [](auto &c) { return c.GetMontoIndicador(2); }},
        {"M3", [](auto &c) { return c.GetMontoIndicador(3); }},
        {"M10", [](auto &c) { return c.GetMontoIndicador(10); }},
    };
    return m;
}

// Resets the calculator, applies the case's mode, rates and CFE type, then replays the steps in
// table order. Order matters: a percentage discount sums only what its indicator already holds, so
// a discount fed before any line adds zero.
void alimento(TCalculosDocumento &c, const Caso &caso)
{
    // Clears the indicator and retention entries but keeps the rates, so the setters below must
    // still give each case its own settings.
    c.inicializo();
    c.setIndicador_Montos_Brutos(caso.brutos);
    c.setTasa_Iva_Basico(caso.tB);
    c.setTasa_Iva_Minimo(caso.tM);
    // Latin-1 conversion of a plain C string; the empty default leaves the type unset for most
    // cases.
    c.setTipoCfe(QString::fromLatin1(caso.tipoCfe));
    for (const Paso &p : caso.pasos) {
        switch (p.op) {
        case 'I':
            c.AddItem(p.indicador, Dinero::de_texto(p.valor));
            break;
        case 'D':
            c.AddDescuento(p.indicador, p.tipo, Dinero::de_texto(p.valor));
            break;
        case 'R':
            c.AddRecargo(p.indicador, p.tipo, Dinero::de_texto(p.valor));
            break;
        case 'T':
            // Entries are keyed by code, so two "A" retentions of 10 and 5.5 add up to one entry
            // of 15.5.
            c.AddRetencionPercepcion(QString::fromLatin1(p.codigo), Dinero::de_texto(p.valor));
            break;
        }
    }
}

// Every case runs against a fresh calculator, so cases cannot see each other's state. In "no
// facturables" indicator 6 adds 100 and indicator 7 takes 30 off the non-billable amount, so
// MontoNF is 70, MntTotal is 100 + 22 = 122, and MntPagar adds the two: 192. In the retention
// case, 1000 at 22 % gives MntTotal 1220, the retentions add to 18.5, MntPagar is 1238.5 and
// MntTotalSinRetImp is 1220 − 18.5 = 1201.5.
const std::vector<Caso> &casos()
{
    // Worked first case: 1000 at 22 % is 220, 500 at 10 % is 50, 200 is non-taxed, so MntTotal =
    // 1000 + 220 + 500 + 50 + 200 = 1970 and SubTotalDGI, the nets alone, is 1700. In the
    // surcharge case the 50 lands once on the basic net (1050, VAT 231) and the total is 200 +
    // 1050 + 231 = 1481. Ties round to even on exact values: 100.25 × 22 % = 22.055 gives 22.06,
    // and 1234.45 × 10 % = 123.445 gives 123.44.
    static const std::vector<Caso> c = {
        {"neto, tres indicadores",
         0,
         22,
         10,
         {{'I', 3, 0, "1000.00"}, {'I', 2, 0, "500.00"}, {'I', 1, 0, "200.00"}},
         {{"MntNetoIVATasaBasica", "1000.00"},
          {"MntIVATasaBasica", "220.00"},
          {"MntNetoIvaTasaMin", "500.00"},
          {"MntIVATasaMin", "50.00"},
          {"MntNoGrv", "200.00"},
          {"MntTotal", "1970.00"},
          {"MntPagar", "1970.00"},
          {"Monto_Iva", "270.00"},
          {"SubTotalDGI", "1700.00"},
          {"TotalaPagar", "1970.00"},
          {"Total", "1970.00"}}},
        {"descuento porcentual en basico",
         0,
         22,
         10,
         {{'I', 3, 0, "1000.00"}, {'D', 3, 2, "10"}},
         {{"Descuentos", "100.00"},
          {"MntNetoIVATasaBasica", "900.00"},
          {"MntIVATasaBasica", "198.00"},
          {"MntTotal", "1098.00"},
          {"Monto_Iva_Basico", "198.00"}}},
        {"recargo cuenta una vez",
         0,
         22,
         10,
         {{'I', 1, 0, "200.00"}, {'I', 3, 0, "1000.00"}, {'R', 3, 1, "50.00"}},
         {{"SubTotalDGI", "1250.00"},
          {"Recargos", "50.00"},
          {"MntNetoIVATasaBasica", "1050.00"},
          {"MntIVATasaBasica", "231.00"},
          {"MntTotal", "1481.00"}}},
        {"no facturables",
         0,
         22,
         10,
         {{'I', 3, 0, "100.00"}, {'I', 6, 0, "100.00"}, {'I', 7, 0, "30.00"}},
         {{"MontoNF", "70.00"},
          {"MntTotal", "122.00"},
          {"MntPagar", "192.00"},
          {"SubTotalDGI", "100.00"},
          {"SubTotalNeto", "170.00"},
          {"SubTotalNoFacturable", "70.00"},
          {"SubTotalBruto", "100.00"}}},
        // Other rate (4) and perceived tax (11) have their own CFE totals; a
        // line of an IVA minimo seller (16) is non-taxed.
        {"indicadores 4 y 11 con total propio, 16 no gravado, 5, 8 y 9 sin total",
         0,
         22,
         10,
         {{'I', 4, 0, "10"},
          {'I', 5, 0, "20"},
          {'I', 8, 0, "30"},
          {'I', 9, 0, "40"},
          {'I', 11, 0, "50"},
          {'I', 16, 0, "60"}},
         {{"MntNetoIVAOtra", "10"},
          {"MntImpuestoPerc", "50"},
          {"MntTotal", "120"},
          {"MntPagar", "120"},
          {"MntTotalImp", "120"},
          {"MntNoGrv", "60"},
          {"SubTotal", "210"},
          {"SubTotalBruto", "210"},
          {"SubTotalDGI", "210"}}},
        {"exento, exportacion, suspenso y clases",
         0,
         22,
         10,
         {{'I', 1, 0, "10"},
          {'I', 13, 0, "20"},
          {'I', 14, 0, "30"},
          {'I', 15, 0, "40"},
          {'I', 10, 0, "500"},
          {'I', 12, 0, "7.5"}},
         {{"MntNoGrv", "100"},
          {"MntExpoyAsim", "500"},
          {"MntIvaEnSusp", "7.5"},
          {"MntTotal", "607.5"},
          {"MntTotalImp", "607.5"},
          {"MntTotalSinRetImp", "607.5"},
          // The e-Boleta's printed total: the three classes, none left out.
          {"MntRetenidoLineas", "90"},
          {"Monto_Iva", "0"}}},
        {"retenciones por codigo",
         0,
         22,
         10,
         {{'I', 3, 0, "1000"}, {'T', 0, 0, "10", "A"}, {'T', 0, 0, "5.5", "A"}, {'T', 0, 0, "3", "B"}},
         // The tax authority's rule: the amount to pay adds the retained total.
         {{"TotalRetenidoPercibido", "18.5"},
          {"MntTotRetenido", "18.5"},
          {"MntTotal", "1220"},
          {"MntPagar", "1238.5"},
          {"MntPagarImp", "1238.5"},
          {"MntTotalImp", "1220"},
          {"MntTotalSinRetImp", "1201.5"}}},
        {"resguardo: el impreso suma lo retenido",
         0,
         22,
         10,
         {{'I', 0, 0, "500"}, {'T', 0, 0, "12.5", "2183114"}},
         {{"MntTotalImp", "12.5"}, {"MntPagarImp", "12.5"}, {"MntPagar", "12.5"}, {"MntTotal", "0"}},
         "182"},
        {"retencion en lineas de clases",
         0,
         22,
         10,
         {{'I', 13, 0, "100"}, {'I', 14, 0, "50"}, {'T', 0, 0, "30", "X"}},
         {{"MntRetenidoLineas", "120"}}},
        {"descuento porcentual sin lineas suma cero",
         0,
         22,
         10,
         {{'D', 3, 2, "10"}, {'I', 3, 0, "100"}},
         {{"Descuentos", "0"}, {"MntNetoIVATasaBasica", "100"}}},
        {"empates a .005 redondean al par",
         0,
         22,
         10,
         {{'I', 1, 0, "0.125"}, {'I', 10, 0, "0.375"}, {'I', 12, 0, "2.5"}},
         {{"M1", "0.12"},
          {"MntNoGrv", "0.12"},
          {"MntExpoyAsim", "0.38"},
          {"MntIvaEnSusp", "2.5"},
          {"MntTotal", "3.0"}}},
        {"cada suma redondea",
         0,
         22,
         10,
         {{'I', 1, 0, "0.1"}, {'I', 1, 0, "0.2"}, {'I', 1, 0, "0.005"}, {'I', 1, 0, "0.015"}},
         // 0.005 -> 0.00 and 0.015 -> 0.02 (ties to even on the product)
         {{"M1", "0.32"}, {"MntNoGrv", "0.32"}}},
        {"IVA de un neto de medio centesimo",
         0,
         22,
         10,
         // 0.25 * 22 / 100 = 0.055 exactly: ties to even give 0.06
         {{'I', 3, 0, "0.25"}},
         {{"MntIVATasaBasica", "0.06"}, {"Monto_Iva_Basico", "0.06"}, {"MntTotal", "0.31"}}},
        // Ties on exact values: in binary 22.055 is 22.05499... and 1.005 is 1.00499...
        {"empates sobre valores exactos",
         0,
         22,
         10,
         {{'I', 3, 0, "100.25"},
          {'I', 2, 0, "1234.45"},
          {'I', 1, 0, "1.005"},
          {'I', 10, 0, "0.125"},
          {'I', 12, 0, "25.125"}},
         {{"MntIVATasaBasica", "22.06"},
          {"Monto_Iva_Basico", "22.06"},
          {"MntIVATasaMin", "123.44"},
          {"M1", "1.00"},
          {"MntExpoyAsim", "0.12"},
          {"MntIvaEnSusp", "25.12"},
          {"MntTotal", "1506.44"}}},
        {"descuento porcentual con empate",
         0,
         22,
         10,
         // 10 % of 55,673.85 is 5,567.385: the discount taken is 5,567.38
         {{'I', 3, 0, "55673.85"}, {'D', 3, 2, "10"}},
         {{"Descuentos", "5567.38"}, {"MntNetoIVATasaBasica", "50106.47"}, {"MntIVATasaBasica", "11023.42"}}},
        {"bruto basico",
         1,
         22,
         10,
         {{'I', 3, 0, "1220.00"}, {'I', 1, 0, "200.00"}},
         {{"MntNetoIVATasaBasica", "1000.00"},
          {"MntIVATasaBasica", "220.00"},
          {"MntNoGrv", "200.00"},
          {"MntTotal", "1420.00"},
          {"Monto_Iva", "220.00"},
          {"SubTotalDGI", "1200.00"}}},
        {"bruto recargo basico",
         1,
         22,
         10,
         {{'I', 3, 0, "1220.00"}, {'R', 3, 1, "122.00"}},
         {{"MntNetoIVATasaBasica", "1100.00"}, {"MntIVATasaBasica", "242.00"}, {"MntTotal", "1342.00"}}},
        {"bruto minimo con recargo",
         1,
         22,
         10,
         {{'I', 2, 0, "1100.00"}, {'R', 2, 1, "110.00"}},
         {{"Monto_Iva_Minimo", "110.00"},
          {"MntNetoIvaTasaMin", "1100.00"},
          {"MntIVATasaMin", "110.00"},
          {"MntTotal", "1210.00"}}},
        {"bruto descuento y minimo",
         1,
         22,
         10,
         {{'I', 2, 0, "550.00"}, {'D', 2, 1, "55.00"}, {'I', 3, 0, "122.00"}},
         {{"MntNetoIvaTasaMin", "450.00"},
          {"MntIVATasaMin", "45.00"},
          {"MntNetoIVATasaBasica", "100.00"},
          {"MntIVATasaBasica", "22.00"},
          {"MntTotal", "617.00"}}},
        {"bruto no convierte exento",
         1,
         22,
         10,
         {{'I', 1, 0, "122.00"}},
         {{"MntNoGrv", "122.00"}, {"MntTotal", "122.00"}}},
        // In gross mode the VAT is the gross amount less its net, so both add
        // up to the lines: 1,234.56 is 1,011.93 + 222.63 (22 % of the net
        // rounded would say 222.62).
        {"bruto: IVA es bruto menos neto",
         1,
         22,
         10,
         {{'I', 3, 0, "1234.56"}, {'I', 2, 0, "0.19"}},
         {{"MntNetoIVATasaBasica", "1011.93"},
          {"MntIVATasaBasica", "222.63"},
          {"Monto_Iva_Basico", "222.63"},
          {"MntNetoIvaTasaMin", "0.17"},
          {"MntIVATasaMin", "0.02"},
          {"MntTotal", "1234.75"},
          {"Monto_Iva", "222.65"}}},
        {"bruto con descuento: neto e IVA suman lo cobrado",
         1,
         22,
         10,
         {{'I', 3, 0, "1500.02"}, {'D', 3, 1, "0.02"}, {'R', 3, 1, "100.04"}},
         {{"MntNetoIVATasaBasica", "1311.51"}, {"MntIVATasaBasica", "288.53"}, {"MntTotal", "1600.04"}}},
    };
    return c;
}

} // namespace

// One test walks the whole table; SCOPED_TRACE puts the case's name on any failure.
TEST(CalculosDocumento, TotalsTable)
{
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        // A new TCalculosDocumentoEnvioDGI for each case, so no totals carry over from the case
        // before.
        TCalculosDocumentoEnvioDGI c;
        alimento(c, caso);
        for (const Esperado &e : caso.esperados) {
            auto it = getters().find(e.total);
            // A name missing from getters() is a table error: ASSERT_NE ends the whole test, so
            // the cases after it do not run.
            ASSERT_NE(it, getters().end()) << e.total;
            // Both sides are Dinero amounts from the same parser, so the check compares values,
            // not texts.
            EXPECT_EQ(it->second(c), Dinero::de_texto(e.valor)) << e.total;
        }
    }
}

// The CFE type is read when the total is asked for, not when entries are added: with the same 100
// basic line and 10 retained, type "111" prints 122 and, after switching to "182", the same object
// prints 132.
TEST(CalculosDocumento, PrintedTotalsAddRetentionOnlyForWithholding)
{
    TCalculosDocumentoEnvioDGI c;
    c.setTasa_Iva_Basico(22);
    c.AddItem(3, 100);
    c.AddRetencionPercepcion(QStringLiteral("A"), 10);
    c.setTipoCfe(QStringLiteral("111"));
    EXPECT_EQ(c.MntTotalImp(), 122);
    c.setTipoCfe(QStringLiteral("182"));
    EXPECT_EQ(c.MntTotalImp(), 132);
}

// Entries follow order of first use and merge repeats; each indicator entry takes the rate of its
// indicator (3 gets 22, 2 gets 10). Merely reading an absent indicator returns 0 and still adds an
// entry, raising the count from 2 to 3.
TEST(CalculosDocumento, EntriesInOrderOfFirstUseAndReadingCreatesThem)
{
    TCalculosDocumento c;
    c.setTasa_Iva_Basico(22);
    c.setTasa_Iva_Minimo(10);
    c.AddItem(3, 1);
    c.AddItem(2, 1);
    c.AddItem(3, 1);
    ASSERT_EQ(c.Indicadores.Count(), 2);
    EXPECT_EQ(c.Indicadores.get_item(0)->IndicadorFacturacion, 3);
    EXPECT_EQ(c.Indicadores.get_item(0)->tasa, 22);
    EXPECT_EQ(c.Indicadores.get_item(1)->tasa, 10);
    EXPECT_EQ(c.GetMontoIndicador(12), 0);
    EXPECT_EQ(c.Indicadores.Count(), 3);

    // Codes B, A, B give two entries, B first, holding 1 + 3 = 4.
    c.AddRetencionPercepcion(QStringLiteral("B"), 1);
    c.AddRetencionPercepcion(QStringLiteral("A"), 2);
    c.AddRetencionPercepcion(QStringLiteral("B"), 3);
    ASSERT_EQ(c.RetencionesPercepciones.Count(), 2);
    EXPECT_EQ(c.RetencionesPercepciones.get_item(0)->CodigoRetencion, QStringLiteral("B"));
    EXPECT_EQ(c.RetencionesPercepciones.get_item(0)->Monto, 4);

    // inicializo empties both lists but keeps the rates set before it.
    c.inicializo();
    EXPECT_EQ(c.Indicadores.Count(), 0);
    EXPECT_EQ(c.RetencionesPercepciones.Count(), 0);
    EXPECT_EQ(c.Tasa_Iva_Basico(), 22); // rates stay
}

// Redondeo stays 0 until setRedondear(true). Here 10.30 × 22 % = 2.266 rounds to 2.27, so the sum
// is 12.57; rounding to the whole unit gives 13 and Redondeo is 13 − 12.57 = 0.43.
TEST(CalculosDocumento, RoundingOnlyWhenAsked)
{
    TCalculosDocumento c;
    c.setTasa_Iva_Basico(22);
    c.AddItem(3, Dinero::de_texto("10.30")); // 10.30 + 2.27 VAT = 12.57
    EXPECT_EQ(c.Redondeo(), 0);
    c.setRedondear(true);
    EXPECT_EQ(c.Redondeo(), Dinero::de_texto("0.43"));
    EXPECT_EQ(c.Total(), 13);
}

// AddDescuento and AddRecargo return the rounded amount they added: 10 % of 55,673.85 is
// 5,567.385, a tie that goes to the even 5,567.38, and a 0.125 surcharge becomes 0.12. A discount
// on an indicator with no lines returns 0 and leaves Descuentos unchanged.
TEST(CalculosDocumento, DiscountsAndSurchargesAnswerWhatTheyAdded)
{
    TCalculosDocumento c;
    c.AddItem(3, Dinero::de_texto("55673.85"));
    EXPECT_EQ(c.AddDescuento(3, 2, 10), Dinero::de_texto("5567.38"));
    EXPECT_EQ(c.AddRecargo(3, 1, Dinero::de_texto("0.125")), Dinero::de_texto("0.12"));
    EXPECT_EQ(c.AddDescuento(1, 2, 10), 0); // nothing on that indicator yet
    EXPECT_EQ(c.Descuentos(), Dinero::de_texto("5567.38"));
    EXPECT_EQ(c.Recargos(), Dinero::de_texto("0.12"));
}

// The CFE's number texts: exact values rounded ties to even; the exchange
// rate, a four-decimal fixed-point count, written with three.
TEST(NumerosCfe, RoundingAndFormats)
{
    // Each row is an input with its expected texts at 2, 3, 4 and 6 decimals; the 2-decimal text
    // also gives the value r2 must return.
    struct {
        const char *x;
        const char *f2, *f3, *f4, *f6;
    } casos[] = {
        {"0.125", "0.12", "0.125", "0.1250", "0.125000"},
        {"0.375", "0.38", "0.375", "0.3750", "0.375000"},
        {"1.005", "1.00", "1.005", "1.0050", "1.005000"},
        {"2.675", "2.68", "2.675", "2.6750", "2.675000"},
        {"-0.125", "-0.12", "-0.125", "-0.1250", "-0.125000"},
        {"1234.5", "1234.50", "1234.500", "1234.5000", "1234.500000"},
        {"12.5", "12.50", "12.500", "12.5000", "12.500000"},
        {"0", "0.00", "0.000", "0.0000", "0.000000"},
        {"-0.001", "0.00", "-0.001", "-0.0010", "-0.001000"},
        {"999.995", "1000.00", "999.995", "999.9950", "999.995000"},
        {"0.0000001", "0.00", "0.000", "0.0000", "0.000000"},
        {"1.23455", "1.23", "1.235", "1.2346", "1.234550"},
        {"1.0000005", "1.00", "1.000", "1.0000", "1.000000"},
        {"1.0000015", "1.00", "1.000", "1.0000", "1.000002"},
    };
    // Ties go to the even digit at every width: 999.995 goes up to 1000.00 because 999.99 is odd,
    // while 1.0000015 goes up to 1.000002 at six decimals and 1.0000005 goes down to 1.000000.
    // Only a value rounding to zero at 2 decimals drops its sign: -0.001 prints 0.00 but keeps
    // -0.001 at three.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.x);
        const Dinero x = Dinero::de_texto(c.x);
        EXPECT_EQ(cfe::formateo_monto(x), QLatin1String(c.f2));
        EXPECT_EQ(cfe::formateo_numero(2, x), QLatin1String(c.f2));
        EXPECT_EQ(cfe::formateo_cantidad(x), QLatin1String(c.f3));
        // r4 rounds to four decimals first, so texto(4) only pads: 1.23455 is a tie at the fourth
        // decimal and becomes 1.2346.
        EXPECT_EQ(cfe::r4(x).texto(4), QLatin1String(c.f4));
        EXPECT_EQ(cfe::formateo_numero(6, x), QLatin1String(c.f6));
        EXPECT_EQ(cfe::r2(x), Dinero::de_texto(c.f2));
    }
    // a_fijo4 turns a double into a count of ten-thousandths (38.4567 becomes 384567, 10 becomes
    // 100000), and de_fijo4 turns the count back into an exact amount.
    EXPECT_EQ(cfe::a_fijo4(38.4567), 384567);
    EXPECT_EQ(cfe::a_fijo4(10), 100000);
    EXPECT_EQ(cfe::de_fijo4(384567), Dinero::de_texto("38.4567"));
    EXPECT_EQ(cfe::formateo_fijo4(3, 384567), QStringLiteral("38.457"));
    // 384565 is 38.4565, a tie with an even 6 before it, so it stays 38.456; 384575 has an odd 7
    // and goes up to 38.458.
    EXPECT_EQ(cfe::formateo_fijo4(3, 384565), QStringLiteral("38.456")); // ties to even
    EXPECT_EQ(cfe::formateo_fijo4(3, 384575), QStringLiteral("38.458"));
    EXPECT_EQ(cfe::formateo_fijo4(3, 400000), QStringLiteral("40.000"));
    EXPECT_EQ(cfe::formateo_fijo4(2, 220000), QStringLiteral("22.00"));
}
