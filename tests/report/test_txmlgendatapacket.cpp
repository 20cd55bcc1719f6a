// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tclientdataset.h"
#include "report/txmlgendatapacket.h"

#include "common/error.h"
#include "datosprueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Reports a missing file as a test failure that names the path, then still returns what
// leo_archivo gives for it, so the test keeps running and its comparisons fail on their own.
QByteArray leo_txmlgendatapacket(const QString &path)
{
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    return leo_archivo(path);
}

// Holds every character XML must escape, an entity already written out and a letter outside ASCII;
// the tests expect it back unchanged, so "&quot;" must be escaped again on writing rather than
// passed through.
const QString kTexto = QStringLiteral("A & B \"C\" 'D' <E> &quot; a\u00F1o");

// One column of each of the four attribute types and one full row; only the third column's name
// changes, so a caller can pass a name that itself needs escaping, such as one with an apostrophe.
TXMLGenDataPacket paquete_txmlgendatapacket(const QString &tercera)
{
    TXMLGenDataPacket p;
    p.AddAtribute(QStringLiteral("ID"), attint, 0);
    p.AddAtribute(QStringLiteral("MONTO"), attfloat, 0);
    p.AddAtribute(tercera, attstring, 40);
    p.AddAtribute(QStringLiteral("LOGO"), attGraphic, 0);
    p.AddData({QStringLiteral("1"), QStringLiteral("1234.5"), kTexto, QStringLiteral("FFD8")});
    return p;
}

// A packet whose second row's TEXTO is `valor`: both of its files, the
// stream and the rowset written to `dir`, read back `leido` there and the
// first row as it was written.
void compruebo_releido(const QTemporaryDir &dir, const char *nombre, const QString &valor, const QString &leido)
{
    TXMLGenDataPacket p = paquete_txmlgendatapacket(QStringLiteral("TEXTO"));
    // The second row leaves MONTO and LOGO empty, so each read-back also covers empty values
    // beside the one under test.
    p.AddData({QStringLiteral("2"), QString(), valor, QString()});
    QByteArray s;
    p.write_Stream(s, QString());
    const QString rowset = p.write_xml(QStringLiteral("x.xml"), dir.path() + QLatin1Char('/'));
    // The same LoadFromStream takes both the stream packet and the rowset file, so one loop checks
    // both formats.
    for (const QByteArray &paquete : {s, leo_txmlgendatapacket(rowset)}) {
        TClientDataSet t;
        try {
            t.LoadFromStream(paquete);
        } catch (const EOrvError &e) {
            ADD_FAILURE() << nombre << ": " << e.what();
            // Skips the assertions for a packet that did not load, so the other packet is still
            // checked and reported under the same name.
            continue;
        }
        // ASSERT returns from this helper at once, so Value is never asked for a row that is not
        // there.
        ASSERT_EQ(t.RecordCount(), 2) << nombre;
        EXPECT_EQ(t.Value(1, QStringLiteral("TEXTO")), leido) << nombre;
        // Row 0 must come back intact as well, which shows that a wrong value in row 1 did not
        // spoil the row before it.
        EXPECT_EQ(t.Value(0, QStringLiteral("TEXTO")), kTexto) << nombre;
    }
}

} // namespace

TEST(TXMLGenDataPacket, PacketMatchesGoldenFileByteForByte)
{
    TXMLGenDataPacket p = paquete_txmlgendatapacket(QStringLiteral("TEXTO"));
    p.AddData({QStringLiteral("2"), QString(), QStringLiteral("linea 1\r\nlinea 2"), QString()});
    // The golden comparison only holds if write_Stream replaces what the buffer held instead of
    // appending to it.
    QByteArray stream = "old content";
    // write_Stream gives back the name it is handed.
    EXPECT_EQ(p.write_Stream(stream, QStringLiteral("NOMBRE")), QStringLiteral("NOMBRE"));
    EXPECT_EQ(stream, leo_txmlgendatapacket(dato(QStringLiteral("paquete.xml"))));
}

TEST(TXMLGenDataPacket, RowsetFileMatchesGoldenFileByteForByte)
{
    QTemporaryDir dir;
    TXMLGenDataPacket p = paquete_txmlgendatapacket(QStringLiteral("O'Brien"));
    // The folder passed already ends in a slash, and the returned path is that folder plus the
    // file name, with nothing else added.
    const QString path = p.write_xml(QStringLiteral("SET.xml"), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(path, dir.path() + QStringLiteral("/SET.xml"));
    EXPECT_EQ(leo_txmlgendatapacket(path), leo_txmlgendatapacket(dato(QStringLiteral("rowset.xml"))));
}

TEST(TXMLGenDataPacket, EmptyTablesAndTheTemporaryFolder)
{
    TXMLGenDataPacket p;
    // A row with no values and no columns is still written, as an empty ROW element.
    p.AddData({});
    QByteArray s;
    p.write_Stream(s, QString());
    EXPECT_TRUE(s.contains("<FIELDS>\r\n</FIELDS>\r\n"));
    EXPECT_TRUE(s.contains("<ROWDATA>\r\n<ROW />\r\n</ROWDATA>"));

    TXMLGenDataPacket sinFilas;
    sinFilas.AddAtribute(QStringLiteral("A"), attstring, 10);
    // s is reused, so the ROWDATA check below passes only because this second write replaced the
    // first packet's text.
    sinFilas.write_Stream(s, QString());
    EXPECT_TRUE(s.contains("<ROWDATA>\r\n</ROWDATA>"));

    // With an empty folder the file goes to the system temporary folder; its name starts with the
    // one given and ends in ".vxml", so the exact path is known only from the return value.
    const QString path = sinFilas.write_xml(QStringLiteral("SET.xml"), QString());
    EXPECT_TRUE(path.startsWith(QDir::toNativeSeparators(QDir::tempPath()) + QStringLiteral("/SET.xml")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".vxml")));
    const QByteArray f = leo_txmlgendatapacket(path);
    EXPECT_TRUE(f.contains("<rs:data>\r\n</rs:data>"));
    // No temporary directory owns this file, so it is removed here.
    QFile::remove(path);
}

TEST(TXMLGenDataPacket, AStringColumnIsDeclaredAsWideAsItsLongestText)
{
    // The reading program sizes the column by the width declared: a text
    // longer than that would reach it cut.
    const QString largo = QStringLiteral("Observaciones de m\u00E1s de diez");
    // ancho is the width given to AddAtribute and declarado the width both files must state: the
    // larger of ancho and the longest value, so a width of 10 against a text of largo.size()
    // characters declares largo.size().
    const struct {
        const char *caso;
        int ancho;
        QStringList valores;
        int declarado;
    } casos[] = {
        {"texts within the width", 40, {QStringLiteral("corto"), QString()}, 40},
        {"a text past the width", 10, {QStringLiteral("corto"), largo}, int(largo.size())},
        {"a text as long as the width", int(largo.size()), {largo}, int(largo.size())},
    };
    QTemporaryDir dir;
    for (const auto &c : casos) {
        TXMLGenDataPacket p;
        p.AddAtribute(QStringLiteral("TEXTO"), attstring, c.ancho);
        // One row per value, the empty QString included, which must not lower the declared width
        // below ancho.
        for (const QString &v : c.valores)
            p.AddData({v});
        QByteArray s;
        p.write_Stream(s, QString());
        EXPECT_TRUE(s.contains(QStringLiteral("<FIELD attrname=\"TEXTO\" fieldtype=\"string\" WIDTH=\"%1\"/>")
                                   .arg(c.declarado)
                                   .toLatin1()))
            << c.caso;
        const QByteArray f = leo_txmlgendatapacket(p.write_xml(QStringLiteral("x.xml"), dir.path() + QLatin1Char('/')));
        EXPECT_TRUE(f.contains(QStringLiteral("<s:datatype dt:type='string' dt:maxLength='%1' rs:fixedlength='true'/>")
                                   .arg(c.declarado)
                                   .toLatin1()))
            << c.caso;
        EXPECT_EQ(p.Attributes.front().attlenght, c.ancho) << c.caso; // the table itself is not changed
    }
}

TEST(TXMLGenDataPacket, ARowsetFileKeepsLineBreaksAndTabsForAnyXmlReader)
{
    // The print program reads the file with an ordinary XML reader, which
    // turns a line break or a tab inside an attribute into a blank.
    const QString direccion = QStringLiteral("Av. Italia 1234\r\nMontevideo\tUY\n");
    QTemporaryDir dir;
    TXMLGenDataPacket p;
    p.AddAtribute(QStringLiteral("DIRECCION"), attstring, 200);
    p.AddData({direccion});
    const QString path = p.write_xml(QStringLiteral("x.xml"), dir.path() + QLatin1Char('/'));
    // QXmlStreamReader normalizes attribute values as XML requires, so only line breaks and tabs
    // written as character references survive this read.
    QXmlStreamReader xml(leo_txmlgendatapacket(path));
    QStringList leidos;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == QLatin1String("z:row"))
            leidos << xml.attributes().value(QLatin1String("DIRECCION")).toString();
    // A read error would leave leidos short and hide its cause, so the reader's message is
    // printed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(leidos, QStringList{direccion});
    TClientDataSet t;
    // The program's own loader must give the same text back from the file.
    t.LoadFromFile(path);
    EXPECT_EQ(t.Value(0, QStringLiteral("DIRECCION")), direccion);
}

TEST(TXMLGenDataPacket, UnknownTypeOrShortRowWritesNothing)
{
    TXMLGenDataPacket tipo;
    // 7 is cast to the enum without being one of the types these tests add, and write_Stream
    // rejects it with an EOrvError.
    tipo.AddAtribute(QStringLiteral("X"), TAttributeTypes(7), 0);
    QByteArray s = "sin tocar";
    try {
        tipo.write_Stream(s, QString());
        FAIL() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tipo de datos desconocido")));
    }
    // A failed write leaves the caller's buffer exactly as it was.
    EXPECT_EQ(s, QByteArray("sin tocar"));

    TXMLGenDataPacket corta;
    corta.AddAtribute(QStringLiteral("A"), attstring, 1);
    corta.AddAtribute(QStringLiteral("B"), attstring, 1);
    // One value for two columns: a short row makes both writers throw.
    corta.AddData({QStringLiteral("solo uno")});
    EXPECT_THROW(corta.write_Stream(s, QString()), EOrvError);
    QTemporaryDir dir;
    EXPECT_THROW(corta.write_xml(QStringLiteral("x.xml"), dir.path() + QLatin1Char('/')), EOrvError);
    // write_xml also leaves no file behind when a row is short.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/x.xml")));
}

TEST(TClientDataSet, ReadsBackExactlyWhatWasWritten)
{
    TXMLGenDataPacket p = paquete_txmlgendatapacket(QStringLiteral("TEXTO"));
    p.AddData({QStringLiteral("2"), QString(), QStringLiteral("linea 1\r\nlinea 2\tfin"), QString()});
    QByteArray s;
    p.write_Stream(s, QString());
    TClientDataSet t;
    t.LoadFromStream(s);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldNames(), QStringList({"ID", "MONTO", "TEXTO", "LOGO"}));
    // Field names are matched without regard to case.
    EXPECT_EQ(t.Value(0, QStringLiteral("texto")), kTexto); // escaped once, read back once
    EXPECT_EQ(t.Value(1, QStringLiteral("TEXTO")), QStringLiteral("linea 1\r\nlinea 2\tfin"));
    // A name that is not a field gives an empty string, not an error.
    EXPECT_EQ(t.Value(1, QStringLiteral("NOHAY")), QString());
    // A cut-off packet throws, and even after a good earlier load the dataset ends inactive, so a
    // failed load does not keep the old data.
    EXPECT_THROW(t.LoadFromStream("<DATAPACKET><ROW"), EOrvError);
    EXPECT_FALSE(t.Active());
}

// A text stored before the boxes dropped pasted control characters (a
// vertical tab from a word processor, a form feed) cannot be carried by XML:
// it is written as a blank, and both files of the packet still read back,
// line breaks and tabs as they were.
TEST(TClientDataSet, AControlCharacterXmlCannotHoldIsWrittenAsABlank)
{
    // nombre labels a failure, valor goes into row two and leido is what both files must give
    // back: each control character XML cannot hold becomes one blank, and so do the noncharacters
    // U+FFFE and U+FFFF, while CR, LF and tab pass unchanged.
    QTemporaryDir dir;
    const struct {
        const char *nombre;
        QString valor, leido;
    } casos[] = {
        {"tabulador vertical", QStringLiteral("ACME\x0BSUCURSAL"), QStringLiteral("ACME SUCURSAL")},
        {"salto de pagina", QStringLiteral("linea\x0C"), QStringLiteral("linea ")},
        {"nulo y escape", QStringLiteral("a") + QChar(0) + u'b' + QChar(0x1B) + u'c', QStringLiteral("a b c")},
        {"saltos y tabuladores", QStringLiteral("l 1\r\nl 2\tfin"), QStringLiteral("l 1\r\nl 2\tfin")},
        {"no caracteres", QStringLiteral("a") + QChar(0xFFFE) + u'b' + QChar(0xFFFF) + u'c', QStringLiteral("a b c")},
    };
    for (const auto &c : casos)
        compruebo_releido(dir, c.nombre, c.valor, c.leido);
}

// The packet is ANSI, but a name may hold letters the code page lacks, or a
// character of two units: both files of the packet give them back as
// written. Half of such a character alone cannot be written and reads as
// "?", leaving the packet readable.
TEST(TClientDataSet, TextTheAnsiCodePageCannotHoldReadsBackAsWritten)
{
    // Letters outside the code page, a combining accent, a character outside the basic plane and
    // the code page's own signs all return as written; only a lone high surrogate, half of a
    // character, comes back as "?".
    QTemporaryDir dir;
    const struct {
        const char *nombre;
        QString valor, leido;
    } casos[] = {
        {"letras de otras lenguas", QStringLiteral("Łódź Nguyễn İstanbul Ağ"),
         QStringLiteral("Łódź Nguyễn İstanbul Ağ")},
        {"signos y ligaduras", QStringLiteral("→ − ﬁ ✓ & <"), QStringLiteral("→ − ﬁ ✓ & <")},
        {"acento separado", QStringLiteral("Jose\u0301"), QStringLiteral("Jose\u0301")},
        {"fuera del plano basico", QStringLiteral("\U0001F69A carga"), QStringLiteral("\U0001F69A carga")},
        {"la pagina de codigos", QStringLiteral("€ “D’Alessandro” ñ"), QStringLiteral("€ “D’Alessandro” ñ")},
        {"media unidad", QStringLiteral("corte ") + QChar(0xD83D), QStringLiteral("corte ?")},
    };
    for (const auto &c : casos)
        compruebo_releido(dir, c.nombre, c.valor, c.leido);
}

TEST(TClientDataSet, PacketsAreCheckedFieldByField)
{
    // Opens a packet and declares field A, so each case adds only the fault it tests.
    const QByteArray campos = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\"/>";
    // A rowset root that declares the three prefixes, so each rowset case differs from a good file
    // only in the fault tested.
    const QByteArray rowset = "<xml xmlns:s='urn:s' xmlns:rs='urn:rs' xmlns:z='#RowsetSchema'>";
    const struct {
        const char *nombre;
        QByteArray paquete;
        const char *error;
    } malos[] = {
        {"a row before its field", "<R><ROW/><FIELD attrname=\"A\"/></R>", "una fila esta fuera de ROWDATA"},
        {"a field outside its definition", "<R><FIELD attrname=\"A\"/></R>",
         "el campo A esta fuera de METADATA/FIELDS"},
        {"a second definition after the rows",
         campos + "</FIELDS></METADATA><ROWDATA><ROW A=\"1\"/></ROWDATA>"
                  "<METADATA><FIELDS><FIELD attrname=\"B\"/></FIELDS></METADATA></DATAPACKET>",
         "el campo B sigue a las filas"},
        {"a field without name", campos + "<FIELD fieldtype=\"int\"/></FIELDS></METADATA></DATAPACKET>",
         "un campo no tiene nombre"},
        {"a field twice", campos + "<FIELD attrname=\"A\"/></FIELDS></METADATA></DATAPACKET>",
         "el campo A esta repetido"},
        {"a row outside ROWDATA", campos + "</FIELDS></METADATA><ROW A=\"1\"/></DATAPACKET>",
         "una fila esta fuera de ROWDATA"},
        {"a rowset field after the rows",
         rowset + "<s:Schema><s:ElementType><s:AttributeType name=\"A\"/></s:ElementType></s:Schema><rs:data>"
                  "<z:row A=\"1\"/></rs:data><s:Schema><s:ElementType><s:AttributeType name=\"B\"/></s:ElementType>"
                  "</s:Schema></xml>",
         "el campo B sigue a las filas"},
        {"a rowset row outside rs:data", rowset + "<z:row A=\"1\"/></xml>", "una fila esta fuera de rs:data"},
    };
    // One dataset serves every case and its Name appears in each message; reusing it shows that a
    // failed load keeps nothing from earlier attempts.
    TClientDataSet t;
    t.Name = QStringLiteral("DATOS");
    for (const auto &m : malos) {
        SCOPED_TRACE(m.nombre);
        try {
            t.LoadFromStream(m.paquete);
            ADD_FAILURE() << "loaded";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Paquete de datos DATOS invalido: ") + QLatin1String(m.error));
        }
        // After each rejected packet the dataset is inactive, with no rows and no fields, keeping
        // none of what was read before the fault.
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(t.RecordCount(), 0);
        EXPECT_TRUE(t.FieldNames().isEmpty());
    }
}

TEST(TClientDataSet, AWidePacketOfEmptyRowsCostsWhatItHolds)
{
    // 5,000 fields and 5,000 empty rows: a row keeps only the values its
    // line carries (one entry per field took over a gigabyte).
    QByteArray p = "<DATAPACKET><METADATA><FIELDS>";
    // Declares fields C0 to C4999, in that order.
    for (int i = 0; i < 5000; ++i)
        p += "<FIELD attrname=\"C" + QByteArray::number(i) + "\"/>";
    // Adds 4999 rows with no values, then a last row giving C4999, C7 and OTRO, a name the
    // metadata never declares.
    p += "</FIELDS></METADATA><ROWDATA>" + QByteArray("<ROW/>").repeated(4999) +
         "<ROW C4999=\"fin\" C7=\"siete\" OTRO=\"x\"/></ROWDATA></DATAPACKET>";
    TClientDataSet t;
    t.LoadFromStream(p);
    ASSERT_EQ(t.RecordCount(), 5000);
    EXPECT_EQ(t.FieldNames().size(), 5000);
    // An empty row yields an empty string for any declared field.
    EXPECT_EQ(t.Value(0, QStringLiteral("C4999")), QString());
    EXPECT_EQ(t.Value(4999, QStringLiteral("c4999")), QStringLiteral("fin"));
    // Value also takes a field index; index 7 is C7 because fields keep the order in which they
    // were declared.
    EXPECT_EQ(t.Value(4999, 7), QStringLiteral("siete"));
    EXPECT_EQ(t.Value(4999, 8), QString());
    // A value under an undeclared name is dropped, so OTRO reads as empty.
    EXPECT_EQ(t.Value(4999, QStringLiteral("OTRO")), QString());
}
