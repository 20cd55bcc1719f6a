// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/cfepartes.h"
#include "efactura/cfexml.h"
#include "efactura/edocumento.h"
#include "efactura/firmadorcfe.h"
#include "qtprinters.h"
#include "zonahoraria.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Runs the text through cfe::quito_saltos, so the expected XML below can be compared as one line.
QString una_linea(const QString &s) { return cfe::quito_saltos(s); }
} // namespace

// A default-constructed collection writes the empty string, not an empty wrapper element. The
// fiscal complement also accepts a null signer in that case.
TEST(CfePartes, EmptyCollectionsWriteNothing)
{
    EXPECT_EQ(Complementos_Fiscales().Xml_Complemento_Fiscal(nullptr, {}, {}), QString());
    EXPECT_EQ(RetencPercepciones().Xml_Retenciones({}, {}), QString());
    EXPECT_EQ(RetencPercepcionesTotal().Xml_Retenciones({}, {}), QString());
    EXPECT_EQ(DescuentosRecargos().xml({}, {}), QString());
    EXPECT_EQ(MediosDePago().xml({}, {}), QString());
    EXPECT_EQ(EReferencias().xml({}, {}), QString());
    EXPECT_EQ(Adenda().xml({}, {}), QString());
}

// Forty-one items go into each collection, so the one past the limit can be seen to be left out.
TEST(CfePartes, ReferencesAndPaymentMeansStopAtForty)
{
    EReferencias refs;
    MediosDePago medios;
    for (int i = 1; i <= 41; ++i) {
        Referencia *r = refs.add();
        r->TipoDoc = QStringLiteral("111");
        r->Serie = QStringLiteral("A");
        r->Numero = i;
        medios.add()->Valor = i;
    }
    // Reference lines are numbered from 1 in the order they were added, so the last one written
    // carries 40.
    const QString x = refs.xml({}, {});
    EXPECT_TRUE(x.contains(QStringLiteral("<NroLinRef>40</NroLinRef>")));
    EXPECT_FALSE(x.contains(QStringLiteral("<NroLinRef>41</NroLinRef>")));
    EXPECT_EQ(x.count(QStringLiteral("<Referencia>")), 40);
    const QString m = medios.xml({}, {});
    // Payment means stop at the same forty. The fortieth carries value 40, written with two
    // decimals.
    EXPECT_EQ(m.count(QStringLiteral("<MedioPago>")), 40);
    EXPECT_TRUE(m.contains(QStringLiteral("<ValorPago>40.00</ValorPago>")));

    // The lookup searches the stored references, not the written ones. When a type is given, both
    // the number and the type must match.
    EXPECT_TRUE(refs.esta_referencia(7, QStringLiteral("111")));
    EXPECT_FALSE(refs.esta_referencia(7, QStringLiteral("101")));
    // Number 41 is found although writing stopped at 40; 42 was never added.
    EXPECT_TRUE(refs.esta_referencia(41));
    EXPECT_FALSE(refs.esta_referencia(42));
}

TEST(CfePartes, AReferenceIsTheSameDocumentOnlyInItsOwnSeries)
{
    EReferencias refs;
    // Three references of type 111: series A and series B with number 7, and one without a series
    // with number 9.
    for (const char *serie : {"A", "B", ""}) {
        Referencia *r = refs.add();
        r->TipoDoc = QStringLiteral("111");
        r->Serie = QString::fromLatin1(serie);
        r->Numero = QString::fromLatin1(serie).isEmpty() ? 9 : 7;
    }
    const struct {
        int numero;
        const char *tipo, *serie;
        bool esta;
    } casos[] = {{7, "111", "A", true},  {7, "111", "B", true},  {7, "111", "C", false}, {7, "111", "", true},
                 {7, "111", "B ", true}, {7, "101", "B", false}, {9, "111", "A", true},  {9, "111", "B", false}};
    // From the table: series C finds nothing, a trailing blank in the asked series is ignored, an
    // empty asked series matches either stored series, and another type never matches.
    for (const auto &c : casos)
        EXPECT_EQ(refs.esta_referencia(c.numero, QString::fromLatin1(c.tipo), QString::fromLatin1(c.serie)), c.esta)
            << c.numero << ' ' << c.tipo << " '" << c.serie << "'";
}

TEST(CfePartes, ReferenceForms)
{
    EReferencias refs;
    Referencia *g = refs.add();
    // A global reference is written with IndGlobal and its escaped text as RazonRef, in place of
    // type, series and number.
    g->Ref_Global = true;
    g->texto = QStringLiteral("Anula & reemplaza <todo>");
    Referencia *r = refs.add();
    r->TipoDoc = QStringLiteral("101");
    r->Serie = QStringLiteral("A");
    r->Numero = 15;
    // The prefix goes on every element. The global and the plain reference share one line count,
    // so they are numbered 1 and 2.
    EXPECT_EQ(una_linea(refs.xml(QStringLiteral("n:"), QStringLiteral("n:"))),
              QStringLiteral("<n:Referencia><n:NroLinRef>1</n:NroLinRef><n:IndGlobal>1</n:IndGlobal>"
                             "<n:RazonRef>Anula &amp; reemplaza &lt;todo&gt;</n:RazonRef></n:Referencia>"
                             "<n:Referencia><n:NroLinRef>2</n:NroLinRef><n:TpoDocRef>101</n:TpoDocRef>"
                             "<n:Serie>A</n:Serie><n:NroCFERef>15</n:NroCFERef></n:Referencia>"));
}

TEST(CfePartes, RetentionTotalsByCodeInOrderOfFirstUse)
{
    RetencPercepcionesTotal t;
    t.agrego(QStringLiteral("A"), 10);
    t.agrego(QStringLiteral("B"), 3);
    // An amount for a code already present is added to that item. A becomes 10 + 5.5 = 15.5 and
    // keeps its first position, ahead of B.
    t.agrego(QStringLiteral("A"), Dinero::de_texto("5.5"));
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.get_item(0)->CodRet, QStringLiteral("A"));
    EXPECT_EQ(t.get_item(0)->ValRetPerc, Dinero::de_texto("15.5"));
    EXPECT_EQ(t.get_item(1)->ValRetPerc, 3);
    // Xml_Retenciones writes each total with two decimals and no padding; only the totals form
    // pads.
    EXPECT_EQ(una_linea(t.Xml_Retenciones({}, {})),
              QStringLiteral("<RetencPercep><CodRet>A</CodRet><ValRetPerc>15.50</ValRetPerc></RetencPercep>"
                             "<RetencPercep><CodRet>B</CodRet><ValRetPerc>3.00</ValRetPerc></RetencPercep>"));
    // The CFE's totals keep the value right-aligned in 15 characters.
    EXPECT_TRUE(t.Xml_Retenciones_Totales({}, {}).contains(QStringLiteral("<ValRetPerc>          15.50</ValRetPerc>")));
}

TEST(CfePartes, LineRetentionsHaveFourChildren)
{
    RetencPercepciones r;
    for (const char *cod : {"2183114", "1146"}) {
        RetencPercep *x = r.add();
        x->CodRet = QString::fromLatin1(cod);
        x->Tasa = 7;
        x->MntSujetoaRet = 1000;
        x->ValRetPerc = 70;
    }
    // Monto_Retenido adds up the ValRetPerc of each item: 70 + 70 = 140.
    EXPECT_EQ(r.Monto_Retenido(), 140);
    const QString x = una_linea(r.Xml_Retenciones({}, {}));
    EXPECT_EQ(x.count(QStringLiteral("<RetencPercep>")), 2);
    // The children come in the order code, rate, subject amount, value, and every amount has two
    // decimals.
    EXPECT_TRUE(x.startsWith(QStringLiteral("<RetencPercep><CodRet>2183114</CodRet><Tasa>7.00</Tasa>"
                                            "<MntSujetoaRet>1000.00</MntSujetoaRet><ValRetPerc>70.00</ValRetPerc>"
                                            "</RetencPercep>")));
}

TEST(CfePartes, GlobalDiscountsWriteTheirAmount)
{
    DescuentosRecargos d;
    DescuentoRecargo *x = d.add();
    x->TipoDescRec = QStringLiteral("D");
    // TpoDR takes tipo, and ValorDR takes montoValor (100), not valor (10).
    x->tipo = 2;
    x->valor = 10;
    x->montoValor = 100;
    x->Glosa = QStringLiteral("Volumen > 10 & <más>");
    x->IndicadorFacturacion = 3;
    // The gloss is escaped (> to &gt;, & to &amp;), and IndFactDR comes last.
    EXPECT_EQ(una_linea(d.xml({}, {})),
              QStringLiteral("<DRG_Item><NroLinDR>1</NroLinDR><TpoMovDR>D</TpoMovDR><TpoDR>2</TpoDR>"
                             "<GlosaDR>Volumen &gt; 10 &amp; &lt;más&gt;</GlosaDR><ValorDR>100.00</ValorDR>"
                             "<IndFactDR>3</IndFactDR></DRG_Item>"));
}

TEST(CfePartes, FiscalComplement)
{
    Complementos_Fiscales c;
    Complemento_Fiscal *x = c.add();
    x->RUCEmisor = QStringLiteral("211111110007");
    x->TipoDocMdte = 4;
    x->Pais = QStringLiteral("AR");
    x->DocMdte = QStringLiteral("30-7");
    // 149 letters and three ampersands make 152 characters, so the cut at 150 falls right after
    // the first ampersand.
    x->NombreMdte = QString(149, QLatin1Char('n')) + QStringLiteral("&&&");
    const QString xml = una_linea(c.Xml_Complemento_Fiscal(nullptr, {}, {}));
    // Cut at the schema's 150 characters before escaping: one "&" remains whole.
    EXPECT_TRUE(xml.contains(QStringLiteral("<NombreMdte>") + QString(149, QLatin1Char('n')) +
                             QStringLiteral("&amp;</NombreMdte>")));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Compl_Fiscal><Compl_Fiscal_Data><RUCEmisor>211111110007</RUCEmisor>"
                                              "<TipoDocMdte>4</TipoDocMdte><Pais>AR</Pais><DocMdte>30-7</DocMdte>")));
    FirmadorCFE f;
    // The encrypting function returns X followed by the length of what it got, so its output is
    // easy to tell apart from plain XML.
    f.Encrypt_Complemento = [](const QString &t) { return QStringLiteral("X") + QString::number(t.size()); };
    EXPECT_EQ(c.Xml_Complemento_Fiscal(&f, {}, {}), c.Xml_Complemento_Fiscal(nullptr, {}, {})); // Enc not set
    // Once Enc is set, the signer's encrypting function writes the complement.
    c.Enc = true;
    EXPECT_TRUE(c.Xml_Complemento_Fiscal(&f, {}, {}).startsWith(QLatin1Char('X')));
}

TEST(CfePartes, AddendaCleanedForXmlKeptForPrint)
{
    Adenda a;
    a.add()->Texto = QStringLiteral("Atención:  señor Núñez & <cía>");
    a.add()->Texto = QStringLiteral("  Pago en   cuenta\r\nBROU  ");
    // For the XML, each text is trimmed, loses its accents, has & escaped and its angle brackets
    // dropped, and has a CRLF turned into one blank. Inner double blanks stay.
    EXPECT_EQ(a.xml({}, {}), QStringLiteral("<Adenda><Texto>Atencion:  senor Nunez &amp; cia</Texto>"
                                            "<Texto>Pago en   cuenta BROU</Texto></Adenda>"));
    // get_Text(true) joins the items with one blank and folds runs of blanks into one, yet keeps
    // the CRLF inside a text.
    EXPECT_EQ(a.get_Text(true), QStringLiteral("Atención: señor Núñez & <cía> Pago en cuenta\r\nBROU"));
    // get_Text(false) keeps every text as typed and puts a CR between the items.
    EXPECT_EQ(a.get_Text(false), QStringLiteral("Atención:  señor Núñez & <cía>\r  Pago en   cuenta\r\nBROU  "));
    // add_adenda leaves a single item holding only the new text, whatever was there before.
    a.add_adenda(QStringLiteral("única"));
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.xml(QStringLiteral("p:"), QStringLiteral("p:")),
              QStringLiteral("<p:Adenda><p:Texto>unica</p:Texto></p:Adenda>"));
}

TEST(CfeXml, ValuesAreCutThenEscapedOnce)
{
    struct {
        const char *entrada;
        int largo;
        const char *salida;
    } casos[] = {
        {"a&b", 0, "a&amp;b"},
        {"<x> 'y' \"z\"", 0, "&lt;x&gt; &apos;y&apos; \"z\""},
        {"&amp;", 0, "&amp;amp;"}, // already an entity: still escaped once, as data
        {"abc&def", 4, "abc&amp;"},
        {"ab &", 3, "ab"}, // cut, then trimmed
        // A line break, a tab or any other control (a word processor's manual
        // line break or page break pasted with the text) keeps the words
        // apart, as the document's PDF shows them; at the ends it goes.
        {"  x\ty\r\nz\x01\x02  ", 0, "x y z"},
        {"20 PALLETS\r\n\r\nREPUESTOS\t\tVARIOS", 0, "20 PALLETS REPUESTOS VARIOS"},
        {"ACME\vSUCURSAL\fCENTRO\x1BNORTE", 0, "ACME SUCURSAL CENTRO NORTE"},
        {"abc\r\ndef", 4, "abc"},
        {"12345", 3, "123"},
    };
    // A length of 0 means no cut. Otherwise the value is cut to that many characters before
    // escaping and then trimmed: abc&def at 4 keeps abc& and escapes it to abc&amp;. Double quotes
    // stay as they are; apostrophes become &apos;.
    for (const auto &c : casos)
        EXPECT_EQ(cfe::valor_xml(QString::fromUtf8(c.entrada), c.largo), QString::fromUtf8(c.salida)) << c.entrada;
    // Characters XML 1.0 cannot carry are dropped; a surrogate pair survives whole.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x9A");
    EXPECT_EQ(cfe::valor_xml(QStringLiteral("a") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b") + emoji),
              QStringLiteral("ab") + emoji);
    // A cut at 3 would keep only half of the surrogate pair. That half is dropped like any lone
    // surrogate, leaving ab.
    EXPECT_EQ(cfe::valor_xml(QStringLiteral("ab") + emoji, 3), QStringLiteral("ab"));
}

// The clock of a workstation reads its own local time: the stamp says which
// moment that is, so a signature taken on a desktop in another zone (or on
// UTC) is not read by the tax authority as Montevideo's time.
TEST(CfeXml, ALocalTimeStampCarriesTheWorkstationsOffset)
{
    struct {
        const char *zona;
        const char *sello;
    } casos[] = {
        {"America/Montevideo", "2024-05-02T10:30:00-03:00"},
        {"Europe/Madrid", "2024-05-02T10:30:00+02:00"},
        {"America/Santiago", "2024-05-02T10:30:00-04:00"},
        {"UTC", "2024-05-02T10:30:00Z"},
    };
    for (const auto &c : casos) {
        // The ZonaHoraria is never read; only its construction for this pass matters. Each pass
        // writes the same local time under its case's zone, and the 450 ms are dropped because the
        // stamp holds whole seconds.
        const ZonaHoraria zona(c.zona);
        EXPECT_EQ(cfe::fecha_hora_xml(QDateTime(QDate(2024, 5, 2), QTime(10, 30, 0, 450))), QLatin1String(c.sello))
            << c.zona;
    }
    // The program's own clock, the one every CFE, envelope and signature is
    // stamped with.
    const ZonaHoraria zona("America/Montevideo");
    // The same check on the program's own clock: any date and time in whole seconds, carrying
    // Montevideo's -03:00.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d-03:00$"))
                    .match(cfe::fecha_hora_xml(EDocumento::ahora()))
                    .hasMatch())
        << qPrintable(cfe::fecha_hora_xml(EDocumento::ahora()));
}

// Where the clock goes back an hour (Chile on 6 April 2024, 24:00 back to
// 23:00) each reading of that hour happens twice; the stamp names the moment
// it was taken, not the other one an hour apart.
TEST(CfeXml, AStampTakenInTheHourTheClockRepeatsKeepsItsOwnOffset)
{
    const ZonaHoraria zona("America/Santiago");
    const struct {
        QTime utc;
        const char *sello;
    } casos[] = {
        {QTime(2, 30, 0, 250), "2024-04-06T23:30:00-03:00"}, // the first 23:30, still summer time
        {QTime(3, 30, 0, 250), "2024-04-06T23:30:00-04:00"}, // the second
    };
    for (const auto &c : casos) {
        // 02:30 and 03:30 UTC on 7 April both become 23:30 local time on 6 April. The two stamps
        // must differ only in their offset.
        const QDateTime local = QDateTime(QDate(2024, 4, 7), c.utc, Qt::UTC).toLocalTime();
        EXPECT_EQ(cfe::fecha_hora_xml(local), QLatin1String(c.sello)) << c.sello;
    }
}
