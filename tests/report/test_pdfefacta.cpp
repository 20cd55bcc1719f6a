// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/pdfefact.h"

#include "cfeprueba.h"
#include "common/settings.h"
#include "common/tlogfile.h"
#include "report/imagenqr.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A packet as the report engine reads it.
TClientDataSet leo_pdfefacta(TXMLGenDataPacket p)
{
    // Writes the packet to bytes and loads them back, so every assertion sees the values and
    // declared widths after the same write and read the report engine goes through, not the
    // packet's attributes in memory.
    QByteArray b;
    p.write_Stream(b, QStringLiteral("P"));
    TClientDataSet t;
    t.LoadFromStream(b);
    return t;
}

// Gives one field's value for each record, in record order. Filler and blank rows are kept, so
// comparing whole lists also checks how many rows the packet has.
QStringList columna(const TClientDataSet &t, const char *campo)
{
    QStringList r;
    for (int i = 0; i < t.RecordCount(); ++i)
        r << t.Value(i, QLatin1String(campo));
    return r;
}

// The height of a PDF's first page in millimetres.
double alto_mm(const QString &pdf)
{
    const QString info = QString::fromUtf8(ejecuto(QStringLiteral("pdfinfo"), {pdf}));
    // Only the first "Page size" line of pdfinfo's output is matched, which is the first page's.
    // Capture 1 is the width and capture 2 the height, both in points.
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    // Converts points to millimetres: 170.08 pts × 25.4 / 72 ≈ 60 mm, and 841.89 pts gives 297 mm.
    // Without a match the result is -1, so an absent or unreadable PDF fails the EXPECT_NEAR
    // checks instead of stopping the test.
    return m.hasMatch() ? m.captured(2).toDouble() * 25.4 / 72 : -1;
}

// A ticket for the roll template: five lines, 1 cm = 37.8 report units.
void rollo(PdfEFact &c)
{
    lleno(c, 5);
    c.EPlantilla = leo_archivo(dato(QStringLiteral("rollo.fr3")));
    // A non-zero value lets the job compute the roll's page height from its bands;
    // PageHeightAndDestinations sets it to 0 to keep the template's height instead.
    c.anchoRenglon = 1;
    // Both measures must be positive for the height to be computed;
    // ARollWhoseMeasuresAreNotSetKeepsTheTemplatesPageHeight tries zero and negative ones.
    c.sizeCmBase = 1;
    c.sizeCmPixelBase = 37.8;
}

} // namespace

TEST(PdfEFactA, HeaderPacketColumnsWidthsAndForms)
{
    PdfEFact c;
    // No lines, so the rounding line added below is the only line the invoice has.
    lleno(c, 0);
    // With rounding kept apart, the rounding lines' sum is taken off the net total: 100 - 0.4
    // gives TOTALNF "99.60" and REDONDEO "0.40" in the cases below.
    c.Separa_redondeo = true;
    c.TOTALNF = 100;
    PdfLineaEFact &r = c.Lineas.add();
    r.Redondeo = true;
    r.Valor = 0.4;
    // The first discount or surcharge gets amount, value and indicator; the second gets only an
    // indicator, and all three of its columns come out empty.
    c.MDESCREC1 = 5;
    c.VDESCREC1 = 6.1;
    c.IDescRec1 = 3;
    c.IDescRec2 = 2;
    c.TotalRetenido = 12.5;
    c.Pagos_a_Cuenta = true;
    // cabezal_a receives the rounding sum from suma_redondeo; the header alone does not compute
    // it.
    const TXMLGenDataPacket p = c.cabezal_a(c.suma_redondeo());
    // Names are then checked by position, so a column added, removed or moved shifts every later
    // positional check.
    ASSERT_EQ(p.Attributes.size(), 111u);
    QStringList nombres;
    for (const TAttribute &a : p.Attributes)
        nombres << a.attname;
    EXPECT_EQ(nombres.mid(0, 4), (QStringList{"TIPODOC", "SERIE", "NUMERO", "TIPODOCRECEPTOR"}));
    EXPECT_EQ(nombres.mid(45, 5), (QStringList{"TASAIVA", "TASAIVAMIN", "SUBTOTAL", "IVA", "REDONDEO"}));
    EXPECT_EQ(nombres.mid(108), (QStringList{"LUGARDEENTREGA", "COMPRAID", "REFERENCIAS_STOCK"}));
    EXPECT_FALSE(nombres.contains(QStringLiteral("TIPODOCCODIGO")));
    EXPECT_FALSE(nombres.contains(QStringLiteral("NUMERO_GUIA")));
    // Each pair is a column's position and its declared length; the column's name goes with any
    // failure so it can be found.
    for (const auto &[i, ancho] : {std::pair{1, 1}, {20, 12}, {55, 1000}, {66, 2}, {72, 2000}, {99, 2000}})
        EXPECT_EQ(p.Attributes[size_t(i)].attlenght, ancho) << nombres.at(i).toStdString();

    const TClientDataSet t = leo_pdfefacta(p);
    // Amounts come right-aligned in fixed widths: TOTAL and TOTALNF in 15 characters ("
    // 73200.00" is 7 blanks and 8 characters), the discount amounts in 10 and their indicator in
    // 2. The foreign customer's lines are joined with CRLF, with one at the end too.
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
        {"TOTAL", "       73200.00"},
        {"TOTALNF", "          99.60"},
        {"REDONDEO", "           0.40"},
        {"TASAIVA", "22 %"},
        {"TASAIVAMIN", "10.50 %"},
        {"CAEDESDE", "1"},
        {"CAEVENC", "31/12/2025"},
        {"RANGOCAE", "1 al 5000"},
        {"MDESCREC1", "      5.00"},
        {"IDESCREC1", " 3"},
        {"VDESCREC1", "      6.10"},
        {"MDESCREC2", ""},
        {"IDESCREC2", ""},
        {"VDESCREC2", ""},
        {"PAGOSACUENTA", "Pagos por cuenta de terceros"},
        {"TOTALRETENIDO", "12.50"},
        {"CLIENTEEXT", "Transportes del Sur S.A.\r\nRambla 123\r\n"},
    };
    for (const auto &cs : casos)
        EXPECT_EQ(t.Value(0, QLatin1String(cs.campo)), QString::fromUtf8(cs.esperado)) << cs.campo;
}

// A draft has no CAE yet: its legal block leaves the CAE's range and due
// date empty instead of printing "0 al 0" and "//".
TEST(PdfEFactA, ADocumentWithoutCaeLeavesTheCaeRangeAndDueDateEmpty)
{
    PdfEFact c;
    lleno(c, 1);
    c.TipoDoc = QStringLiteral("Borrador de e-Factura");
    c.CaeId.clear();
    c.CaeDesde = 0;
    c.CaeHasta = 0;
    c.CaeVenc.clear();
    c.CodSeg.clear();
    // CAEID and CODSEG are checked as well: cleared inputs must give empty strings rather than a
    // zero or a bare separator.
    const TClientDataSet t = leo_pdfefacta(c.cabezal_a(c.suma_redondeo()));
    for (const char *campo : {"CAEID", "RANGOCAE", "CAEVENC", "CODSEG"})
        EXPECT_EQ(t.Value(0, QLatin1String(campo)), QString()) << campo;
}

TEST(PdfEFactA, ExchangeRatesDueDateAndRates)
{
    // Each case runs a fresh invoice through cabezal_a with no rounding sum. A non-zero customs
    // rate wins over the invoicing rate: in the first case TIPOCAMBIOFACT and TCDUA both print
    // 41.250 while tcFact is 40. With no rates both exchange columns print "--". Rates print with
    // three decimals; the VAT rate prints without decimals when whole ("22 %", "0 %") and with two
    // otherwise ("10.50 %"). Only payment type 2 prints a due date here, although every case
    // leaves vencimiento null.
    const struct {
        const char *caso;
        double tc, tcFact, tcDua;
        qint32 tipoPago;
        QDateTime vence;
        double tasa;
        const char *tipocambio, *tipocambiofact, *tcdua, *vencimiento, *tasaiva;
    } casos[] = {
        {"customs rate wins", 40, 40, 41.25, 2, QDateTime(), 22, "40.000", "41.250", "41.250", "31/01/2024", "22 %"},
        {"no rates", 0, 0, 0, 1, QDateTime(), 10.5, "--", "--", "", "", "10.50 %"},
        {"invoicing rate", 39.5, 38.75, 0, 3, QDateTime(), 0, "39.500", "38.750", "", "", "0 %"},
    };
    for (const auto &cs : casos) {
        PdfEFact c;
        lleno(c, 0);
        c.TC = cs.tc;
        c.tcFact = cs.tcFact;
        c.TcDua = cs.tcDua;
        c.TipoPago = cs.tipoPago;
        c.vencimiento = cs.vence;
        c.TASAIVABAS = cs.tasa;
        const TClientDataSet t = leo_pdfefacta(c.cabezal_a(0));
        EXPECT_EQ(t.Value(0, QStringLiteral("TIPOCAMBIO")), QLatin1String(cs.tipocambio)) << cs.caso;
        EXPECT_EQ(t.Value(0, QStringLiteral("TIPOCAMBIOFACT")), QLatin1String(cs.tipocambiofact)) << cs.caso;
        EXPECT_EQ(t.Value(0, QStringLiteral("TCDUA")), QLatin1String(cs.tcdua)) << cs.caso;
        EXPECT_EQ(t.Value(0, QStringLiteral("VENCIMIENTO")), QLatin1String(cs.vencimiento)) << cs.caso;
        EXPECT_EQ(t.Value(0, QStringLiteral("TASAIVA")), QLatin1String(cs.tasaiva)) << cs.caso;
    }
}

TEST(PdfEFactA, LinePacketRowsFillersAndWithholdings)
{
    // Rows fill whole pages of Cantidad_lineas_por_hoja: no lines give one page of ten blank
    // fillers, eight lines get two fillers to reach ten, and ten lines already fill a page yet
    // give twenty rows. With Imprimir_Guion the fillers are dashes. A page size of 0 adds no
    // fillers at all.
    const struct {
        const char *caso;
        int lineas, porHoja;
        bool guion;
        int filas;
        QStringList ultimas;
    } casos[] = {
        {"no lines: a whole page of fillers", 0, 10, false, 10, {" ", " "}},
        {"eight lines: two dashes", 8, 10, true, 10, {"------", "------"}},
        {"ten lines: another page", 10, 10, false, 20, {" ", " "}},
        {"no page size: no fillers", 3, 0, true, 3, {linea(2), linea(3)}},
    };
    for (const auto &cs : casos) {
        PdfEFact c;
        lleno(c, cs.lineas);
        c.Cantidad_lineas_por_hoja = cs.porHoja;
        c.Imprimir_Guion = cs.guion;
        const TXMLGenDataPacket p = c.lineas_a();
        // Every lines packet has 14 columns; LINEA is declared 200 wide unless a longer line
        // widens it.
        EXPECT_EQ(p.Attributes.size(), 14u) << cs.caso;
        EXPECT_EQ(p.Attributes[0].attlenght, 200) << cs.caso;
        const QStringList l = columna(leo_pdfefacta(p), "LINEA");
        EXPECT_EQ(l.size(), cs.filas) << cs.caso;
        EXPECT_EQ(l.mid(l.size() - 2), cs.ultimas) << cs.caso;
    }

    PdfEFact c;
    lleno(c, 2);
    // A 250-character line widens LINEA to 250 rather than being cut.
    c.Lineas.get_item(0).Linea = QString(250, QLatin1Char('x'));
    // A line of zero value and zero quantity that still has a discount, to see the zero columns
    // blanked by the two ignore flags below while the discount prints.
    c.Lineas.get_item(1).Iva = 10.5;
    c.Lineas.get_item(1).Valor = 0;
    c.Lineas.get_item(1).Cantidad = 0;
    c.Lineas.get_item(1).ValorDescuento = 3;
    c.Lineas.get_item(1).PorcentajeDescuento = 2.5;
    c.ignorarCeroEnImpresionLineas = true;
    c.ignorarCeroEnImpresionCantidad = true;
    // With rounding kept apart, the rounding line is left out of this packet: the four rows are
    // the two lines, the heading "A DESCONTAR: " and the withholding.
    c.Separa_redondeo = true;
    PdfLineaEFact &redondeo = c.Lineas.add();
    redondeo.Redondeo = true;
    redondeo.Linea = QStringLiteral("Redondeo");
    // Withholdings become rows after the lines: a heading, then one row per withholding with its
    // code, rate and value.
    c.agregarRetencionesPercepcionesEnLineas = true;
    PdfRetencPercep &ret = c.Retenciones_Percepciones.add();
    ret.CodRet = QStringLiteral("2183110");
    ret.Tasa = 7;
    ret.ValRetPerc = 70;
    const TXMLGenDataPacket p = c.lineas_a();
    EXPECT_EQ(p.Attributes[0].attlenght, 250);
    const TClientDataSet t = leo_pdfefacta(p);
    EXPECT_EQ(columna(t, "LINEA").mid(2),
              (QStringList{"A DESCONTAR: ", "2183110 Tasa: 7.00 %  Valor retenido: 70.00"}));
    // A whole VAT rate prints without decimals, any other with two; the two appended rows carry a
    // blank.
    EXPECT_EQ(columna(t, "IVA"), (QStringList{"22", "10.50", " ", " "}));
    EXPECT_EQ(columna(t, "INDFACT"), (QStringList{" 3", " 3", " ", " "}));
    EXPECT_EQ(columna(t, "TOTAL_LINEA").mid(0, 2), (QStringList{"1000.00", ""}));
    // CANTIDAD prints three decimals; CANTIDADCERO drops them.
    EXPECT_EQ(columna(t, "CANTIDAD").mid(0, 2), (QStringList{"1.000", ""}));
    EXPECT_EQ(columna(t, "CANTIDADCERO").mid(0, 2), (QStringList{"1", ""}));
    EXPECT_EQ(columna(t, "UNITARIO").mid(0, 2), (QStringList{"1000.00", ""}));
    // LDESCUENTO is empty when there is no discount and negated otherwise; LDESCUENTO1 always
    // prints the amount in 15 characters; the percentage keeps its own decimals.
    EXPECT_EQ(columna(t, "LDESCUENTO").mid(0, 2), (QStringList{"", "-3.00"}));
    EXPECT_EQ(columna(t, "LDESCUENTO1").mid(0, 2), (QStringList{"           0.00", "           3.00"}));
    EXPECT_EQ(columna(t, "LDESCUENTOPORCENTAJE").mid(0, 2), (QStringList{"", "2.5%"}));
    // The printed CFE's own lines are left as they were.
    EXPECT_EQ(c.Lineas.get_item(2).Linea, QStringLiteral("Redondeo"));
}

// The print job's lines give a unit price the decimals it has, up to six,
// as the CFE carries it (0.085 went as 0.09).
TEST(PdfEFactA, AUnitPriceGoesWithTheDecimalsItHas)
{
    // No lleno here: the invoice holds only these three freight lines, so the column is exactly
    // their unit prices.
    PdfEFact c;
    for (const double unitario : {0.085, 33.333333, 987.6}) {
        PdfLineaEFact &l = c.Lineas.add();
        l.Linea = QStringLiteral("Flete");
        l.Cantidad = 3;
        l.Unitario = unitario;
        l.Valor = 3 * unitario;
    }
    // At least two decimals and up to six: 987.6 gets a second decimal, 0.085 keeps its three and
    // 33.333333 keeps all six.
    EXPECT_EQ(columna(leo_pdfefacta(c.lineas_a()), "UNITARIO"), (QStringList{"0.085", "33.333333", "987.60"}));
}

TEST(PdfEFactA, PaymentPacketEndsWithABlankRow)
{
    PdfEFact c;
    lleno(c, 0);
    // Even with no payments the packet holds one blank row.
    EXPECT_EQ(columna(leo_pdfefacta(c.pagos_a()), "PAGO"), QStringList{" "});
    PdfPago &p = c.Pagos.add();
    p.Codigo = 7;
    // A 100-character description, to see it cut to 80 in PAGO.
    p.Glosa = QString(100, QLatin1Char('g'));
    p.Importe = 1234.5;
    const TClientDataSet t = leo_pdfefacta(c.pagos_a());
    EXPECT_EQ(t.FieldNames(), (QStringList{"CODIGOPAGO", "PAGO", "GLOSAPAGO", "IMPORTEPAGO"}));
    // PAGO joins the description cut to 80, the code and the amount right-aligned in 15; the blank
    // row still follows the real payment.
    EXPECT_EQ(columna(t, "PAGO"), (QStringList{QString(80, QLatin1Char('g')) + QStringLiteral("    7      ") +
                                                   QStringLiteral("        1234.50"),
                                               " "}));
    // The code is right-aligned in three characters and the amount in fifteen, with blanks in the
    // closing row.
    EXPECT_EQ(columna(t, "CODIGOPAGO"), (QStringList{"  7", " "}));
    EXPECT_EQ(columna(t, "IMPORTEPAGO"), (QStringList{"        1234.50", " "}));
}

TEST(PdfEFactA, RendersThroughTheJobInBothModesAndLeavesNoTemporaryFile)
{
    // Stream mode is the default; file mode is chosen by setting USESTREAM to 0 under the
    // temporary registry key.
    for (const bool enMemoria : {true, false}) {
        SCOPED_TRACE(enMemoria ? "stream" : "file");
        TempRegistry registro;
        if (!enMemoria)
            TempRegistry::set(clave_vexmundal(), QStringLiteral("USESTREAM"), 0);
        // TEMP and TMPDIR point at a fresh folder, so any packet file the job leaves behind shows
        // up in the emptiness check below.
        QTemporaryDir temp;
        VariableEntorno temporal("TEMP", temp.path().toLocal8Bit());
        VariableEntorno tmpdir("TMPDIR", temp.path().toLocal8Bit());
        // The log and the PDF go to another folder, so they are never counted as left-over
        // temporary files.
        QTemporaryDir salida;
        TLogFile log;
        log.setFileName(salida.filePath(QStringLiteral("log.txt")));
        log.setActivo(true);
        PdfEFact c;
        rollo(c);
        c.log = &log;
        // The job consumes the QR image: it must be null once the PDF is built.
        c.qr = imagen_qr(kQr);
        const QString pdf = salida.filePath(QStringLiteral("A0000123.PDF"));
        c.armo_pdfA(pdf);

        // Pages are joined with form feeds so one search covers the whole document.
        const QString texto = paginas_pdf(pdf).join(QLatin1Char('\f'));
        EXPECT_TRUE(texto.contains(QLatin1String("e-Factura A-00000123"))) << texto.toStdString();
        // Quotes as typed, not as entities.
        EXPECT_TRUE(texto.contains(QLatin1String("tramo 05"))) << texto.toStdString();
        // Five lines, each holding the quoted word, give five occurrences.
        EXPECT_EQ(texto.count(QLatin1String("\"urgente\"")), 5) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("CREDITO 29/02/2024 22 %"))) << texto.toStdString();
        // Header 45 units (1.2 cm: 2), footer 20 (0.5 cm: 1), five lines of
        // 18.9 (2.5 cm): 6 cm of roll.
        EXPECT_NEAR(alto_mm(pdf), 60, 0.2);
        EXPECT_TRUE(c.qr.isNull());
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty())
            << QDir(temp.path()).entryList(QDir::Files).join(' ').toStdString();
        // Each step logged; paths cut off at the temporary folder.
        QStringList pasos;
        // Lines that name no temporary path are kept whole; the folder's generated name would
        // otherwise make the comparison differ on every run.
        for (const QString &l : log.lineas())
            pasos << l.left(l.indexOf(temp.path()) < 0 ? l.size() : l.indexOf(temp.path()));
        // In file mode four packet files are written and then loaded, each "Encontro" step
        // followed by a "File " line.
        const QStringList enArchivos{"Creo XMLCABEZAL - File ",
                                     "Creo XMLLINEAS - File ",
                                     "Creo XMLPAGOS - File ",
                                     "Creo FINAL - File ",
                                     "Load xml from file ",
                                     "Xml Active OK",
                                     "Encontro XMLCABEZAL",
                                     "File ",
                                     "Encontro XMLLINEAS",
                                     "File ",
                                     "Encontro XMLPAGOS",
                                     "File ",
                                     "Cargo PLantilla desde Stream",
                                     "PrintSystem.pdfEFact - File "};
        // In stream mode the log gives each packet's record count: one header record, five lines
        // with no filler rows, and the payments packet's single blank row.
        const QStringList enStreams{"Creo XMLCABEZAL - Stream",
                                    "Creo XMLLINEAS - Stream",
                                    "Creo XMLPAGOS - Stream",
                                    "Creo FINAL - Stream",
                                    "Load xml from Stream",
                                    "Xml Active OK",
                                    "Encontro XMLCABEZAL",
                                    "Stream 1",
                                    "Encontro XMLLINEAS",
                                    "Stream 5",
                                    "Encontro XMLPAGOS",
                                    "Stream 1",
                                    "Cargo PLantilla desde Stream",
                                    "PrintSystem.pdfEFact - Stream"};
        EXPECT_EQ(pasos, enMemoria ? enStreams : enArchivos);
    }
}

TEST(PdfEFactA, ASeriesThatIsNoFileNameKeepsThePacketsInTheTemporaryFolder)
{
    // The series comes from the range or from a provider's answer. With a
    // "/" it named a folder that is not there and the PDF failed; with ".."
    // and the folders it passes through, the packets went beside the
    // temporary folder.
    for (const char *serie : {"A/B", "/../../fuera/"}) {
        SCOPED_TRACE(serie);
        TempRegistry registro;
        // File mode, where the series goes into the packet files' names.
        TempRegistry::set(clave_vexmundal(), QStringLiteral("USESTREAM"), 0);
        QTemporaryDir base;
        const QDir raiz(base.path());
        // The folders a path built from the series would reach are created, so a packet placed
        // there would be written without error and only the checks on its path would catch it.
        for (const char *carpeta : {"tmp/Cabezal", "tmp/Lineas", "tmp/Pagos", "fuera"})
            ASSERT_TRUE(raiz.mkpath(QLatin1String(carpeta)));
        const QString temp = raiz.filePath(QStringLiteral("tmp"));
        VariableEntorno temporal("TEMP", temp.toLocal8Bit());
        VariableEntorno tmpdir("TMPDIR", temp.toLocal8Bit());
        TLogFile log;
        log.setFileName(raiz.filePath(QStringLiteral("log.txt")));
        log.setActivo(true);
        PdfEFact c;
        rollo(c);
        c.Serie = QLatin1String(serie);
        c.log = &log;
        const QString pdf = raiz.filePath(QStringLiteral("salida.pdf"));
        EXPECT_NO_THROW(c.armo_pdfA(pdf));
        EXPECT_TRUE(paginas_pdf(pdf).join(QLatin1Char('\f')).contains(QLatin1String("e-Factura"))) << pdf.toStdString();
        int paquetes = 0;
        // Each "Creo XML" line carries the written path after " - File "; once cleaned, its folder
        // must be exactly the temporary one.
        for (const QString &l : log.lineas()) {
            if (!l.startsWith(QLatin1String("Creo XML")))
                continue;
            ++paquetes;
            const QString escrito = QDir::cleanPath(l.section(QStringLiteral(" - File "), 1));
            EXPECT_EQ(QFileInfo(escrito).absolutePath(), temp) << l.toStdString();
        }
        // Header, lines and payments; the "Creo FINAL" line does not start with "Creo XML" and is
        // not counted.
        EXPECT_EQ(paquetes, 3);
        EXPECT_TRUE(QDir(raiz.filePath(QStringLiteral("fuera"))).isEmpty());
    }
}

TEST(PdfEFactA, PageHeightAndDestinations)
{
    QTemporaryDir dir;
    PdfEFact c;
    rollo(c);
    c.anchoRenglon = 0; // the template's height stays
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    c.armo_pdfA(pdf);
    EXPECT_NEAR(alto_mm(pdf), 297, 0.2);

    // Another extension: no file; an empty destination: the stream, when there is one.
    rollo(c);
    // rollo has set anchoRenglon back to 1. A destination that does not end in .pdf writes no
    // file.
    c.armo_pdfA(dir.filePath(QStringLiteral("a.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.txt"))));
    // With an empty destination and no stream nothing is written anywhere, as the folder check
    // below shows.
    c.armo_pdfA(QString());
    QByteArray enMemoria;
    c.PDFStream = &enMemoria;
    // The same empty destination now fills the stream with the PDF's bytes.
    c.armo_pdfA(QString());
    EXPECT_TRUE(enMemoria.startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.pdf"});
}

TEST(PdfEFactA, ARollWhoseMeasuresAreNotSetKeepsTheTemplatesPageHeight)
{
    // Without the centimetres of the report units the bands measure
    // nothing: a page of no height would be a PDF of blank strips.
    const struct {
        double base, pixeles;
    } casos[] = {{0, 0}, {1, 0}, {1, -37.8}, {0, 37.8}};
    for (const auto &c : casos) {
        QTemporaryDir dir;
        PdfEFact cfe;
        rollo(cfe);
        cfe.sizeCmBase = c.base;
        cfe.sizeCmPixelBase = c.pixeles;
        const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
        cfe.armo_pdfA(pdf);
        EXPECT_NEAR(alto_mm(pdf), 297, 0.2) << c.base << " cm = " << c.pixeles << " units";
    }
}
