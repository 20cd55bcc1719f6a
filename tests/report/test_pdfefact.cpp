// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/imagenqr.h"
#include "report/pdfefact.h"

#include "cfeprueba.h"
#include "impresorasprueba.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Looks up a data set by name in the report that armo_pdfX fills and returns its client data set,
// so the tests can read what the PDF was built from. The result of get_DataSetName is dereferenced
// straight away, so the name must be one that armo_pdfX created.
TClientDataSet &tabla(PdfEFact &c, const char *set)
{
    return c.ReporteFr3Efact.DataSets.get_DataSetName(QLatin1String(set))->ClientDataSet;
}

// Reads one cell as text, by record index and field name. Every expected value in these tests is
// compared as a string, so number formats, padding and widths are checked exactly.
QString valor(PdfEFact &c, const char *set, int registro, const char *campo)
{
    return tabla(c, set).Value(registro, QLatin1String(campo));
}

// Runs armo_pdfX into a temporary folder; returns the PDF's path.
QString armo(PdfEFact &c, const QTemporaryDir &dir)
{
    // EXPECT rather than ASSERT, so a failed build still lets the test go on and report which data
    // sets or pages came out wrong. The false argument is the flag that the print-job test passes
    // as true.
    EXPECT_TRUE(c.armo_pdfX(dir.path() + QStringLiteral("/A0000123.xml"), false));
    return dir.path() + QStringLiteral("/A0000123.pdf");
}

} // namespace

TEST(PdfEFact, HeaderSetHasEveryFieldInOrderAndForm)
{
    PdfEFact c;
    lleno(c, 0);
    // Separating the rounding moves it out of the non-billable total. TOTALNF 10 with a 0.4
    // rounding line is expected to print TOTALNF "9.60" (10 − 0.4) and REDONDEO "0.40".
    c.Separa_redondeo = true;
    c.TOTALNF = 10;
    PdfLineaEFact &r = c.Lineas.add();
    r.Redondeo = true;
    r.Valor = 0.4;
    QTemporaryDir dir;
    armo(c, dir);
    const QStringList campos =
        QStringLiteral(
            "TIPODOC TIPODOCCODIGO SERIE NUMERO TIPODOCRECEPTOR RUTRECEPTOR DIRRECEPTOR CLIENTE CIUDADCLIENTE "
            "REFERENCIA PROVEEDOR TIPOOPER DUA TCDUA FOLIO CARPETA CARPETACLIENTE TRANSPORTE DEPOSITO BRUTO ADUANA "
            "RUTEMISOR INFOADICIONALRECEPTOR FORMAPAGO VENCIMIENTO MONEDA PAIS MONEDATEXTO TIPOCAMBIO TIPOCAMBIOFACT "
            "FECHA TOTAL TOTALSINRET TOTALPAG TOTALBOLETA TOTALEX TOTALGR TOTALGRBAS TOTALGRMIN TOTALNF TOTALEXENTO "
            "TOTALIVASUSPENSO TOTALIVASUSPENSONETO TOTALEXPO TOTALIVA TOTALIVAMIN TOTALIVABAS TASAIVA TASAIVAMIN "
            "SUBTOTAL IVA REDONDEO CODSEG CAEID CAEDESDE CAEHASTA CAEVENC ADENDA RANGOCAE TDESCREC1 TDESCREC2 "
            "TDESCREC3 DDESCREC1 DDESCREC2 DDESCREC3 MDESCREC1 MDESCREC2 MDESCREC3 IDESCREC1 IDESCREC2 IDESCREC3 "
            "VDESCREC1 VDESCREC2 VDESCREC3 REFERENCIANCND CODCLI DIRSUCURSAL CIF VNA TCAMBIO CIFPESOS VNAPESOS "
            "RECIBOS ANTICIPO SALDO SALDOPREVIO ANTICIPOPREVIO DESCUENTOS RECARGOS DESCUENTOSIMP RECARGOSIMP "
            "IDDOCUMENTO MOVIMIENTO PERMISO CODIGOCLIENTE EMPRESA ANP EJECUTIVOSDECUENTA PAGOSACUENTA TOTALRETENIDO "
            "CLIENTESUCURSAL CLIENTEEXT DESTINATARIOEXT OBSERVACIONES PESONETO PESOBRUTO BULTOS SUBTOTALNETO "
            "TOTALGRBASBRUTO TOTALGRMINBRUTO LUGARDEENTREGA COMPRAID REFERENCIAS_STOCK NUMERO_GUIA NOMBREEMISOR")
            .split(QLatin1Char(' '));
    // Guards the literal field list itself: a doubled or missing space in the string above would
    // change the count before the comparison with the data set is reached.
    ASSERT_EQ(campos.size(), 115);
    // The comparison is between QStringLists, so it checks the field order as well as the names.
    EXPECT_EQ(tabla(c, "XMLCABEZAL").FieldNames(), campos);
    ASSERT_EQ(tabla(c, "XMLCABEZAL").RecordCount(), 1);
    const TReportDataSet *cab = c.ReporteFr3Efact.DataSets.get_DataSetName(QStringLiteral("XMLCABEZAL"));
    // The sizes are checked because the report truncates to them. LINEA has a 250 limit in the
    // same way, which the line test fills exactly.
    EXPECT_EQ(cab->Get_Field(QStringLiteral("ADENDA"))->FielSize, 2000);
    EXPECT_EQ(cab->Get_Field(QStringLiteral("CLIENTEEXT"))->FielSize, 2000);
    EXPECT_EQ(cab->Get_Field(QStringLiteral("OBSERVACIONES"))->FielSize, 200);

    // Each case is one header field and the exact text expected for it. NUMERO is padded to eight
    // digits, TCDUA is empty when it is zero, TASAIVA 22 prints without decimals while the minimum
    // rate prints two, amounts use thousands separators, and the CAE range is built as "desde al
    // hasta".
    const struct {
        const char *campo, *esperado;
    } casos[] = {
        {"NUMERO", "00000123"},
        {"TCDUA", ""},
        {"TIPOCAMBIO", "39.123"},
        {"TIPOCAMBIOFACT", "--"},
        {"FORMAPAGO", "CREDITO"},
        {"VENCIMIENTO", "29/02/2024"},
        {"MONEDATEXTO", "Dólar Estadounidense"},
        {"TASAIVA", "22 %"},
        {"TASAIVAMIN", "10.50 %"},
        {"TOTAL", "73,200.00"},
        {"TOTALEX", "0.00"},
        {"TOTALNF", "9.60"},
        {"REDONDEO", "0.40"},
        {"CAEDESDE", "1"},
        {"CAEHASTA", "5000"},
        {"CAEVENC", "31/12/2025"},
        {"RANGOCAE", "1 al 5000"},
        {"IDESCREC1", "0"},
        {"PAGOSACUENTA", ""},
        {"CLIENTEEXT", "Transportes del Sur S.A.\r\nRambla 123\r\n"},
    };
    for (const auto &cs : casos)
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, cs.campo), QString::fromUtf8(cs.esperado)) << cs.campo;
}

// A draft has no CAE yet: its legal block shows the CAE's range and due date
// empty, not a range "0 al 0" nor a date "//"; the PDF reads the same.
TEST(PdfEFact, ADocumentWithoutCaePrintsNoRangeNorCaeDueDate)
{
    PdfEFact c;
    lleno(c, 1);
    c.TipoDoc = QStringLiteral("Borrador de e-Factura");
    // Clearing the CAE id, zeroing both ends of the range and clearing the due date and security
    // code reproduces a draft. The expectations below want every derived CAE field empty rather
    // than "0 al 0" or "//".
    c.CaeId.clear();
    c.CaeDesde = 0;
    c.CaeHasta = 0;
    c.CaeVenc.clear();
    c.CodSeg.clear();
    QTemporaryDir dir;
    // The pages are joined into one string so that the searches below cover the whole document.
    const QString texto = paginas_pdf(armo(c, dir)).join(QLatin1Char('\f'));
    for (const char *campo : {"CAEID", "RANGOCAE", "CAEVENC", "CODSEG"})
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, campo), QString()) << campo;
    EXPECT_FALSE(texto.contains(QStringLiteral("0 al 0"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("//"))) << texto.toStdString();
    // The label is still printed even though its value is empty, so this check shows the legal
    // block itself was not dropped.
    EXPECT_TRUE(texto.contains(QStringLiteral("Fecha de vencimiento:"))) << texto.toStdString();
}

TEST(PdfEFact, PaymentFormAndCurrencyWords)
{
    // One row per payment type. With 1 the result is CONTADO and the given date is not printed.
    // With 2 it is CREDITO with a due date, although vence is null. With 3 it is DEBITO. With 0 it
    // is empty. EUR and an empty code get no currency words.
    const struct {
        int tipoPago;
        QDateTime vence;
        const char *moneda, *forma, *vencimiento, *texto;
        int numero;
        double tcDua;
        const char *numeroTexto, *tcDuaTexto;
    } casos[] = {
        {1, QDateTime(QDate(2024, 3, 1), QTime()), "UYU", "CONTADO", "", "Peso Uruguayo", 7, 38.5, "00000007",
         "38.500"},
        {2, QDateTime(), "EUR", "CREDITO", "31/01/2024", "", 123456789, 0, "123456789", ""},
        {3, QDateTime(), "USD", "DEBITO", "", "Dólar Estadounidense", 0, 0, "00000000", ""},
        {0, QDateTime(), "", "", "", "", 1, 0, "00000001", ""},
    };
    for (const auto &cs : casos) {
        PdfEFact c;
        lleno(c, 0);
        c.TipoPago = cs.tipoPago;
        c.vencimiento = cs.vence;
        c.MONEDA = QLatin1String(cs.moneda);
        // 123456789 has nine digits, so the eight-digit zero padding leaves it whole. Zero prints
        // as "00000000".
        c.numero = cs.numero;
        // TcDua 38.5 prints with three decimals as "38.500"; zero prints nothing.
        c.TcDua = cs.tcDua;
        QTemporaryDir dir;
        armo(c, dir);
        SCOPED_TRACE(cs.tipoPago);
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "FORMAPAGO"), QLatin1String(cs.forma));
        // FORMAPAGO is also expected on the object after armo_pdfX, so the build writes it back as
        // well as into the data set.
        EXPECT_EQ(c.FORMAPAGO, QLatin1String(cs.forma));
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "VENCIMIENTO"), QLatin1String(cs.vencimiento));
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "MONEDATEXTO"), QString::fromUtf8(cs.texto));
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "NUMERO"), QLatin1String(cs.numeroTexto));
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "TCDUA"), QLatin1String(cs.tcDuaTexto));
    }
}

TEST(PdfEFact, LineSetFieldsAndForms)
{
    PdfEFact c;
    lleno(c, 0);
    // With this flag a line whose amounts are zero prints those columns empty. That is why record
    // 1 expects "" for TOTAL_LINEA, UNITARIO and LDESCUENTO, while LDESCUENTO1 still prints
    // "0.00".
    c.ignorarCeroEnImpresionLineas = true;
    PdfLineaEFact &a = c.Lineas.add();
    a.Linea = QStringLiteral("Caja \"grande\" & <chica>");
    a.Cantidad = 1.25;
    a.Valor = 1234.5;
    a.ValorSinIva = 1011.89;
    a.Iva = 22;
    a.IndFact = 3;
    a.Unitario = 987.6;
    a.Unitario_con_iva = 1204.87;
    a.ValorDescuento = 10;
    a.PorcentajeDescuento = 12.5;
    a.IdReserva = 4;
    a.NroReeserva = QStringLiteral("R-4");
    PdfLineaEFact &b = c.Lineas.add();
    // A line of exactly 250 characters, the LINEA field size checked below, so nothing should be
    // cut from it.
    b.Linea = QString(250, QLatin1Char('x'));
    b.Iva = 10.5;
    b.IndFact = 5;
    QTemporaryDir dir;
    armo(c, dir);
    // When there are lines, the set has eighteen fields in this order. The empty-document case in
    // the reservations test expects only four.
    EXPECT_EQ(tabla(c, "XMLLINEAS").FieldNames(),
              QStringLiteral("LINEA CANTIDAD CANTIDADDOS CANTIDADCERO DESCRIPCIONADICIONAL TOTAL_LINEA TOTAL_SIN_IVA "
                             "IVA INDFACT UNIDAD UNITARIO UNITARIOCONIVA LDESCUENTO LDESCUENTO1 "
                             "LDESCUENTOPORCENTAJE CODIGOPRODUCTO IDRESERVA NRORESERVA")
                  .split(QLatin1Char(' ')));
    const TReportDataSet *set = c.ReporteFr3Efact.DataSets.get_DataSetName(QStringLiteral("XMLLINEAS"));
    EXPECT_EQ(set->Get_Field(QStringLiteral("LINEA"))->FielSize, 250);
    // Amounts are right-aligned in fifteen characters, for example "        1234.50", which is 8
    // spaces and 7 characters. CANTIDAD, CANTIDADDOS and CANTIDADCERO round 1.25 to 3, 2 and 0
    // decimals. LDESCUENTO is the discount negated. IVA 22 has no decimals while 10.5 prints
    // "10.50".
    const struct {
        int registro;
        const char *campo, *esperado;
    } casos[] = {
        {0, "LINEA", "Caja \"grande\" & <chica>"}, // one escaping, undone by the reader
        {0, "CANTIDAD", "1.250"},
        {0, "CANTIDADDOS", "1.25"},
        {0, "CANTIDADCERO", "1"},
        {0, "TOTAL_LINEA", "        1234.50"},
        {0, "TOTAL_SIN_IVA", "        1011.89"},
        {0, "IVA", "22"},
        {0, "INDFACT", "3"},
        {0, "UNITARIO", "         987.60"},
        {0, "UNITARIOCONIVA", "        1204.87"},
        {0, "LDESCUENTO", "-10.00"},
        {0, "LDESCUENTO1", "          10.00"},
        {0, "LDESCUENTOPORCENTAJE", "12.5%"},
        {0, "IDRESERVA", "4"},
        {0, "NRORESERVA", "R-4"},
        {1, "TOTAL_LINEA", ""},
        {1, "TOTAL_SIN_IVA", ""},
        {1, "LDESCUENTO1", "           0.00"},
        {1, "IVA", "10.50"},
        {1, "UNITARIO", ""},
        {1, "LDESCUENTO", ""},
        {1, "CANTIDAD", "0.000"},
    };
    for (const auto &cs : casos)
        EXPECT_EQ(valor(c, "XMLLINEAS", cs.registro, cs.campo), QLatin1String(cs.esperado))
            << cs.registro << " " << cs.campo;
}

// A unit price is printed as the CFE carries it: in cents, or with the
// decimals it has up to six. 20,000 KG at 0.085 printed 0.09 (1,800.00, not
// the 1,700.00 beside it), and 3 units of 100.00 printed 33.33 (99.99).
TEST(PdfEFact, AUnitPricePrintsTheDecimalsItHas)
{
    // A unit price keeps its own decimals, from a minimum of two up to six. For example, 0.085
    // prints "0.085" rather than "0.09", 987.6 pads to "987.60", and 12.3456789 rounds to
    // "12.345679". Every value is right-aligned in fifteen characters.
    const struct {
        double cantidad, unitario;
        const char *impreso;
    } casos[] = {
        {20000, 0.085, "          0.085"}, {3, 33.333333, "      33.333333"},  {2, 987.6, "         987.60"},
        {1, 1500, "        1500.00"},      {1, 12.3456789, "      12.345679"},
    };
    PdfEFact c;
    lleno(c, 0);
    for (const auto &cs : casos) {
        PdfLineaEFact &l = c.Lineas.add();
        l.Linea = QStringLiteral("Flete");
        l.Cantidad = cs.cantidad;
        l.Unitario = cs.unitario;
        // Valor is the product, so each line stays consistent with its quantity and price. Only
        // UNITARIO is checked.
        l.Valor = cs.cantidad * cs.unitario;
    }
    QTemporaryDir dir;
    armo(c, dir);
    // Records follow the order in which the lines were added, so index i matches casos[i].
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].impreso);
        EXPECT_EQ(valor(c, "XMLLINEAS", i, "UNITARIO"), QLatin1String(casos[i].impreso));
    }
}

// With the rounding printed apart it is no line: the lines, the rounding and
// the non-billable total then add up, each amount shown once.
TEST(PdfEFact, ARoundingPrintedApartIsNotListedAmongTheLines)
{
    // The same document is built once with the rounding printed apart and once without, and the
    // expectations switch on the flag.
    for (const bool aparte : {true, false}) {
        SCOPED_TRACE(aparte);
        PdfEFact c;
        lleno(c, 0);
        c.Separa_redondeo = aparte;
        // 100 of expenses plus 0.4 of rounding. When apart, the rounding is taken out of TOTALNF:
        // 100.4 − 0.4 gives "100.00" and REDONDEO "0.40". Otherwise the rounding stays a line,
        // TOTALNF prints "100.40" and REDONDEO "0.00".
        c.TOTALNF = 100.4;
        PdfLineaEFact &gasto = c.Lineas.add();
        gasto.Linea = QStringLiteral("Gastos de despacho");
        gasto.Valor = 100;
        gasto.Cantidad = 1;
        PdfLineaEFact &r = c.Lineas.add();
        r.Linea = QStringLiteral("REDONDEO");
        r.Redondeo = true;
        r.Valor = 0.4;
        r.Cantidad = 1;
        QTemporaryDir dir;
        armo(c, dir);
        // When apart, the rounding line is left out of XMLLINEAS, so one record remains and it is
        // the expense. Otherwise the rounding is the last of two records.
        const int lineas = aparte ? 1 : 2;
        ASSERT_EQ(tabla(c, "XMLLINEAS").RecordCount(), lineas);
        EXPECT_EQ(valor(c, "XMLLINEAS", lineas - 1, "LINEA"), aparte ? "Gastos de despacho" : "REDONDEO");
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "REDONDEO"), aparte ? "0.40" : "0.00");
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "TOTALNF"), aparte ? "100.00" : "100.40");
        // Only the goods count packages when the rounding is apart.
        EXPECT_EQ(valor(c, "XMLRESERVAS", 1, "CANTIDADCERO"), aparte ? "1" : "2");
    }
}

TEST(PdfEFact, ReservationsAndPayments)
{
    PdfEFact c;
    lleno(c, 0);
    // Lines are grouped by IdReserva. Reservation 5 gets 2 + 3 = 5 and reservation 0 gets 1. A
    // closing row with IdReserva "-1", named "TOTAL Reservas", sums all three quantities to 6.
    const struct {
        int id;
        double cantidad;
    } lineas[] = {{5, 2}, {5, 3}, {0, 1}};
    for (const auto &l : lineas) {
        PdfLineaEFact &x = c.Lineas.add();
        x.IdReserva = l.id;
        x.Cantidad = l.cantidad;
        x.NroReeserva = QStringLiteral("N%1").arg(l.id);
    }
    PdfPago &p = c.Pagos.add();
    p.Codigo = 7;
    p.Glosa = QString(100, QLatin1Char('g'));
    p.Importe = 1234.5;
    PdfPago &q = c.Pagos.add();
    q.Codigo = 12;
    q.Glosa = QStringLiteral("Efectivo");
    q.Importe = 1500;
    QTemporaryDir dir;
    armo(c, dir);

    // XMLRESERVAS carries the quantities in three decimal forms, like the line set, plus the
    // reservation id and number.
    TClientDataSet &r = tabla(c, "XMLRESERVAS");
    EXPECT_EQ(r.FieldNames(), QStringList({"CANTIDAD", "CANTIDADDOS", "CANTIDADCERO", "IDRESERVA", "NRORESERVA"}));
    ASSERT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.Value(0, QStringLiteral("IDRESERVA")), QStringLiteral("5"));
    EXPECT_EQ(r.Value(0, QStringLiteral("CANTIDAD")), QStringLiteral("5.000"));
    EXPECT_EQ(r.Value(0, QStringLiteral("NRORESERVA")), QStringLiteral("N5"));
    EXPECT_EQ(r.Value(1, QStringLiteral("IDRESERVA")), QStringLiteral("0"));
    EXPECT_EQ(r.Value(1, QStringLiteral("CANTIDADDOS")), QStringLiteral("1.00"));
    EXPECT_EQ(r.Value(2, QStringLiteral("IDRESERVA")), QStringLiteral("-1"));
    EXPECT_EQ(r.Value(2, QStringLiteral("NRORESERVA")), QStringLiteral("TOTAL Reservas"));
    EXPECT_EQ(r.Value(2, QStringLiteral("CANTIDADCERO")), QStringLiteral("6"));

    TClientDataSet &pg = tabla(c, "XMLPAGOS");
    EXPECT_EQ(pg.FieldNames(), QStringList({"CODIGOPAGO", "GLOSAPAGO", "IMPORTEPAGO", "PAGO"}));
    ASSERT_EQ(pg.RecordCount(), 3);
    // IMPORTEPAGO holds the plain amount without padding, "1234.5". The padded form appears only
    // inside PAGO.
    EXPECT_EQ(pg.Value(0, QStringLiteral("IMPORTEPAGO")), QStringLiteral("1234.5"));
    EXPECT_EQ(pg.Value(1, QStringLiteral("IMPORTEPAGO")), QStringLiteral("1500"));
    // PAGO is one fixed-width row. The gloss is cut or padded to 80 characters, the 100 g's here
    // becoming 80. Then comes the code right-aligned in five characters followed by six spaces,
    // then the amount right-aligned in fifteen with two decimals.
    EXPECT_EQ(pg.Value(0, QStringLiteral("PAGO")),
              QString(80, QLatin1Char('g')) + QStringLiteral("    7      ") + QStringLiteral("        1234.50"));
    EXPECT_EQ(pg.Value(1, QStringLiteral("PAGO")), QStringLiteral("Efectivo").leftJustified(80) +
                                                       QStringLiteral("   12      ") +
                                                       QStringLiteral("        1500.00"));
    // After the payments comes one extra record with all four fields empty. The empty document
    // below has no payment record at all, blank or otherwise.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pg.Value(2, i), QString());

    PdfEFact vacio; // no lines: only the total reservation, no payment rows
    lleno(vacio, 0);
    QTemporaryDir dir2;
    armo(vacio, dir2);
    EXPECT_EQ(tabla(vacio, "XMLLINEAS").RecordCount(), 0);
    // With no lines, XMLLINEAS is expected to be declared with only four fields instead of the
    // eighteen checked in the line test.
    EXPECT_EQ(tabla(vacio, "XMLLINEAS").FieldNames().size(), 4);
    ASSERT_EQ(tabla(vacio, "XMLRESERVAS").RecordCount(), 1);
    EXPECT_EQ(valor(vacio, "XMLRESERVAS", 0, "CANTIDAD"), QStringLiteral("0.000"));
    EXPECT_EQ(tabla(vacio, "XMLPAGOS").RecordCount(), 0);
}

TEST(PdfEFact, SixtyLinesMakeSeveralPagesWithHeaderEveryPageAndTotalsOnTheLast)
{
    PdfEFact c;
    lleno(c, 60);
    // Setting a QR image makes the PDF carry a code, which is then read back from the last page
    // below.
    c.qr = imagen_qr(kQr);
    QTemporaryDir dir;
    const QString pdf = armo(c, dir);
    EXPECT_TRUE(c.qr.isNull()); // dropped after each document
    const QStringList paginas = paginas_pdf(pdf);
    // Sixty lines must overflow one page. The exact count is not fixed, so every later check uses
    // paginas.size().
    ASSERT_GE(paginas.size(), 2);
    const QString todo = paginas.join(QLatin1Char('\f'));
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("RUT EMISOR: 211234560019")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("e-Factura")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Serie: A")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("00000123")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("RUT COMPRADOR")));
        // The page counter needs the final page count, so "Página i de n" on each page shows the
        // total is known when the first page is drawn.
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size())));
        const bool ultima = i == paginas.size() - 1;
        // The total, the amount and the CAE number are expected on the last page only, and never
        // repeated on earlier ones.
        EXPECT_EQ(paginas[i].contains(QStringLiteral("Total a pagar")), ultima);
        EXPECT_EQ(paginas[i].contains(QStringLiteral("73,200.00")), ultima);
        EXPECT_EQ(paginas[i].contains(QStringLiteral("90240001234")), ultima);
    }
    // Each line exactly once across all pages: none lost or repeated at a page break.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(todo.count(linea(i)), 1) << i;
    // The text extracted from the PDF must not contain an escaped quote. The HTML check below
    // expects the escaping exactly once, so text is escaped a single time and unescaped when read.
    EXPECT_FALSE(todo.contains(QStringLiteral("&quot;")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Ab12Cd")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("1 al 5000")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("31/12/2025")));

    // The last page as an image, and the QR on it read back.
    const QString png =
        dir.path() + QStringLiteral("/pagina") + QString::number(paginas.size()) + QStringLiteral(".png");
    // The last page is rendered as a PNG in the temporary folder and its QR decoded. The image is
    // then opened by the same name to check its width.
    const QString leido = qr_de_pagina(pdf, int(paginas.size()), dir.path());
    const QImage imagen(png);
    ASSERT_FALSE(imagen.isNull());
    EXPECT_NEAR(imagen.width(), 1240, 2); // A4 at 150 dpi
    EXPECT_EQ(leido, kQr);

    // The same prepared report as HTML and on a printer.
    TReporteFr3 &r = c.ReporteFr3Efact;
    r.setReportFile(dir.path() + QStringLiteral("/cfe.html"));
    const QString html = QString::fromUtf8(leo_archivo(r.SaveAsHtml()));
    // The HTML output has one "pagina" block per PDF page, so both outputs paginate the same
    // prepared report.
    EXPECT_EQ(html.count(QStringLiteral("class=\"pagina\"")), paginas.size());
    EXPECT_EQ(html.count(QStringLiteral("Flete internacional tramo 60 &quot;urgente&quot;")), 1);
    ImpresorasDePrueba impresoras;
    r.setPrinterName(QStringLiteral("Oficina"));
    // A copy count of 0 is expected to reach the print command as "-n 1", so zero is treated as
    // one copy.
    r.setCopies(0);
    r.Print();
    // The test printer records the arguments passed to the print command and the document it
    // received. That document is compared page by page with the PDF.
    EXPECT_EQ(impresoras.orden(), (QStringList{"-d", "Oficina", "-n", "1"}));
    const QStringList impresas = paginas_pdf(impresoras.impreso());
    ASSERT_EQ(impresas.size(), paginas.size());
    EXPECT_TRUE(impresas.last().contains(QStringLiteral("Total a pagar")));
}

TEST(PdfEFact, EveryShippedTemplateRendersItsFamily)
{
    // Five template families are rendered with the same three-line fixture. Each must fit on one
    // page and show the receiver, the last line, the CAE number and the security code.
    const char *const familias[] = {"efactura", "eticket", "efactura_exportacion", "eremito", "eresguardo"};
    for (const char *f : familias) {
        SCOPED_TRACE(f);
        PdfEFact c;
        lleno(c, 3);
        c.EPlantilla = plantilla(f);
        ASSERT_FALSE(c.EPlantilla.isEmpty());
        // A final-consumer receiver without a RUT, so every family must print the receiver type
        // even with no receiver number.
        c.TipoDocReceptor = QStringLiteral("CONSUMO FINAL");
        c.RutReceptor.clear();
        c.NombreEmisor = QStringLiteral("Orvelina Transportes S.A.");
        c.empresa = QStringLiteral("CARGAS DEL PLATA LTDA.");
        c.qr = imagen_qr(kQr);
        QTemporaryDir dir;
        const QStringList paginas = paginas_pdf(armo(c, dir));
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("CONSUMO FINAL")));
        EXPECT_TRUE(paginas[0].contains(linea(3)));
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("90240001234")));
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Ab12Cd")));
        // The issuer at the top; the company on whose behalf apart.
        const QString primera = paginas[0].split(u'\n', Qt::SkipEmptyParts).value(0);
        EXPECT_TRUE(primera.trimmed().startsWith(QStringLiteral("Orvelina Transportes S.A."))) << primera.toStdString();
        EXPECT_TRUE(primera.contains(QStringLiteral("RUT EMISOR: 211234560019")));
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Por cuenta y orden de: CARGAS DEL PLATA LTDA.")));
        // Arial prints as the family of its widths, never the machine's pick.
        const QString fuentes =
            QString::fromUtf8(ejecuto(QStringLiteral("pdffonts"), {dir.path() + QStringLiteral("/A0000123.pdf")}));
        EXPECT_TRUE(fuentes.contains(QStringLiteral("LiberationSans"))) << fuentes.toStdString();
        EXPECT_FALSE(fuentes.contains(QStringLiteral("Nimbus"))) << fuentes.toStdString();
        EXPECT_FALSE(fuentes.contains(QStringLiteral("Noto"))) << fuentes.toStdString();
    }
}

// A document with non-billable amounts (an expense paid on the client's
// behalf, an advance taken back) pays another amount than its total: the
// totals of each family with prices show that amount between the two.
TEST(PdfEFact, TheTotalsShowTheNonBillableAmountBetweenTotalAndAmountToPay)
{
    // Only the families with prices are checked, since the non-billable amount sits among their
    // totals.
    for (const char *f : {"efactura", "eticket", "efactura_exportacion"}) {
        SCOPED_TRACE(f);
        PdfEFact c;
        lleno(c, 1);
        c.EPlantilla = plantilla(f);
        // 73,200 of total plus 1,500 non-billable gives the 74,700 to pay.
        c.TOTALNF = 1500;
        c.TOTALPAG = 74700;
        QTemporaryDir dir;
        // The pages are flattened into a single list of rows, so row indices can be compared as
        // positions in the whole document.
        const QStringList renglones = paginas_pdf(armo(c, dir)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
        const auto renglon = [&](const QString &patron) {
            const QRegularExpression re(patron);
            for (int i = 0; i < renglones.size(); ++i)
                if (re.match(renglones[i]).hasMatch())
                    return i;
            return -1;
        };
        // Each pattern is a label, one or more spaces and the amount at the end of the row. The
        // match is case-sensitive, so "TOTAL" does not match the "Total a pagar" row.
        const int total = renglon(QStringLiteral("TOTAL +73,200.00$"));
        const int noFacturable = renglon(QStringLiteral("No facturable +1,500.00$"));
        const int aPagar = renglon(QStringLiteral("Total a pagar +74,700.00$"));
        EXPECT_GE(total, 0) << renglones.join(QLatin1Char('\n')).toStdString();
        // The order of the row indices is checked: total first, then non-billable, then the amount
        // to pay.
        EXPECT_GT(noFacturable, total) << renglones.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(aPagar, noFacturable) << renglones.join(QLatin1Char('\n')).toStdString();
        // The legal block keeps its place below the totals.
        EXPECT_GT(renglon(QStringLiteral("N° de CAE: 90240001234")), aPagar);
    }
}

// Receivers and goods come with letters the ANSI code page lacks (a Polish
// or Vietnamese name, a Turkish city, an arrow or a ligature pasted from a
// PDF, a truck pasted from a chat): the printed CFE carries them as the CFE
// does, not as "?".
TEST(PdfEFact, TextBeyondTheAnsiCodePageIsPrintedAsTyped)
{
    const struct {
        const char *nombre;
        QString cliente, linea;
        bool enLetra; // the printed fonts hold every letter: pdftotext reads it back
    } casos[] = {
        {"polaco y vietnamita", QStringLiteral("Łódź Spedycja Sp. z o.o."), QStringLiteral("Nguyễn Văn Thành"), true},
        {"turco y rumano", QStringLiteral("İstanbul Lojistik Ağ"), QStringLiteral("Flete Constanța → Iași"), true},
        {"ligadura y signo menos", QStringLiteral("Eﬁciencia Cargo"), QStringLiteral("Ajuste −15 %"), false},
        {"fuera del plano basico", QStringLiteral("Fletes \U0001F69A Rápidos"), QStringLiteral("Carga 𝟓 pallets"),
         false},
    };
    // Each case places the text in both the client name and the only line. Both cells must hold
    // the string unchanged, and the PDF text must have no "?".
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PdfEFact c;
        lleno(c, 1);
        c.CLIENTE = caso.cliente;
        c.Lineas.get_item(0).Linea = caso.linea;
        QTemporaryDir dir;
        const QString texto = paginas_pdf(armo(c, dir)).join(QLatin1Char('\f'));
        EXPECT_EQ(valor(c, "XMLCABEZAL", 0, "CLIENTE"), caso.cliente);
        EXPECT_EQ(valor(c, "XMLLINEAS", 0, "LINEA"), caso.linea);
        EXPECT_FALSE(texto.contains(u'?')) << texto.toStdString();
        // Only for fonts that hold every letter is the exact text expected back from the PDF. For
        // the other cases the test checks only that no "?" was put in its place.
        if (caso.enLetra) {
            EXPECT_TRUE(texto.contains(caso.cliente)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(caso.linea)) << texto.toStdString();
        }
    }
}

// With the print-job output allowed the clerk chooses where the CFE goes;
// only a PDF written counts as made, so a print or a cancel is not taken
// for a PDF that the caller would then show or mail.
TEST(PdfEFact, WithPrintJobsAllowedOnlyAChosenPdfCountsAsMade)
{
    ImpresorasDePrueba impresoras;
    // Replaced by a function that returns true for any URL, so nothing outside the test is opened.
    // The previous one is restored after the loop.
    const orv::Abridor abridor = orv::setAbridor([](const QUrl &) { return true; });
    for (const TReportResult elegido : {RepNone, RepPrint, RepPdf}) {
        SCOPED_TRACE(static_cast<int>(elegido));
        // The report's question is answered with the chosen result: none, print or PDF. The
        // previous handlers are kept and put back as soon as armo_pdfX returns.
        const PreguntasReporte previas = TReporteFr3::setPreguntas({[&](const TReporteFr3 &) { return elegido; }, {}});
        PdfEFact c;
        lleno(c, 0);
        QTemporaryDir dir;
        const bool hecho = c.armo_pdfX(dir.path() + QStringLiteral("/A0000123.xml"), true);
        TReporteFr3::setPreguntas(previas);
        // armo_pdfX reports success, and the PDF file exists, only when the answer was RepPdf. A
        // print or a cancel yields false and no file.
        EXPECT_EQ(hecho, elegido == RepPdf);
        EXPECT_EQ(QFile::exists(dir.path() + QStringLiteral("/A0000123.pdf")), elegido == RepPdf);
    }
    orv::setAbridor(abridor);
}

TEST(PdfEFact, AnAddendaLongerThanAPageIsPrintedWholeWithTheTotals)
{
    // Thirty lines and an addenda of several pages on the shipped e-invoice
    // template: each word of the addenda once, the totals and the legal
    // block once, the header and the page count on every page.
    PdfEFact c;
    lleno(c, 30);
    QStringList palabras;
    // The numbers are padded to four digits, so no word is contained in another. "Aviso1" would
    // otherwise occur inside "Aviso10", and the exactly-once count would fail.
    for (int i = 1; i <= 900; ++i)
        palabras << QStringLiteral("Aviso%1").arg(i, 4, 10, QLatin1Char('0'));
    c.Adenda = palabras.join(QLatin1Char(' '));
    QTemporaryDir dir;
    const QStringList paginas = paginas_pdf(armo(c, dir));
    // 900 words of addenda with thirty lines must reach at least three pages.
    ASSERT_GE(paginas.size(), 3);
    const QString todo = paginas.join(QLatin1Char('\f'));
    for (const QString &p : palabras)
        EXPECT_EQ(todo.count(p), 1) << p.toStdString();
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(todo.count(linea(i)), 1) << i;
    // The totals and the CAE number appear exactly once, even though the addenda spans several
    // pages after them.
    EXPECT_EQ(todo.count(QStringLiteral("Total a pagar")), 1);
    EXPECT_EQ(todo.count(QStringLiteral("90240001234")), 1);
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("RUT EMISOR: 211234560019")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size())));
    }
}
