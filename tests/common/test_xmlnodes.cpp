// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/xmlnodes.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {
// Parses the fixture into the caller's document and returns its root element. A fixture that fails
// to parse fails the test here, and the helper then returns a null element.
QDomElement raiz(QDomDocument &doc, const char *xml)
{
    EXPECT_TRUE(bool(doc.setContent(QByteArray(xml))));
    return doc.documentElement();
}
} // namespace

TEST(XmlNodes, ChildrenByLocalNameLastMatchWins)
{
    QDomDocument doc;
    // Holds a prefixed Estado first and an upper-case ESTADO later. This lets the lookups below
    // show that names match by local part, without case, with the last match winning.
    const QDomElement r = raiz(doc, "<r xmlns:ns=\"urn:x\"><ns:Estado>AE</ns:Estado>"
                                    "<Grupo><a>1</a></Grupo><Vacio/>"
                                    "<ESTADO> BE </ESTADO><otro>x</otro></r>");
    // doy_nodo gives the node as stored, with its blanks, while doy_texto_nodo trims them and
    // gives "BE".
    EXPECT_EQ(doy_nodo(r, "estado").toElement().text(), " BE ");
    EXPECT_EQ(doy_texto_nodo(r, "Estado"), "BE");    // no exact name: the last match
    EXPECT_EQ(doy_texto_nodo(r, "ns:Estado"), "AE"); // the exact name first
    EXPECT_EQ(doy_texto_nodo(r, "Grupo"), "");       // holds elements, no text
    EXPECT_EQ(doy_texto_nodo(r, "Vacio"), "");
    EXPECT_EQ(doy_texto_nodo(r, "Falta"), "");
    EXPECT_TRUE(doy_nodo(r, "Falta").isNull());
    EXPECT_TRUE(doy_nodo(QDomNode(), "Estado").isNull());
    // Only direct children count.
    EXPECT_TRUE(doy_nodo(r, "a").isNull());

    // When the prefixed element is the only one, a case-blind lookup of the bare name still
    // reaches it.
    QDomDocument solo;
    const QDomElement s = raiz(solo, "<r xmlns:ns=\"urn:x\"><ns:Estado>AE</ns:Estado></r>");
    EXPECT_EQ(doy_texto_nodo(s, "ESTADO"), "AE");
}

TEST(XmlNodes, NumbersAndDates)
{
    QDomDocument doc;
    const QDomElement r = raiz(doc, "<r><Numero> 12abc</Numero><Neg>-7</Neg><Vacio/>"
                                    "<Mucho>99999999999</Mucho><Monto>1234.50</Monto><Mal>1,5</Mal>"
                                    "<Fecha>2024-03-05T10:00:00</Fecha><FechaB>2024/03/05</FechaB>"
                                    "<Compacta>20240305</Compacta><Mala>2024-02-30</Mala>"
                                    "<Texto><![CDATA[Ã±a]]></Texto></r>");
    // doy_entero_nodo reads leading digits after blanks, so " 12abc" gives 12 and "1234.50" gives
    // 1234. An empty or missing node gives 0, and 99999999999 is clamped to INT_MAX.
    struct Entero {
        const char *nombre;
        int valor;
    } enteros[] = {{"Numero", 12},  {"Neg", -7},           {"Vacio", 0},  {"Falta", 0},
                   {"Monto", 1234}, {"Mucho", 2147483647}, {"numero", 12}};
    for (const auto &e : enteros)
        EXPECT_EQ(doy_entero_nodo(r, e.nombre), e.valor) << e.nombre;
    EXPECT_DOUBLE_EQ(doy_float_nodo(r, "Monto"), 1234.5);
    EXPECT_DOUBLE_EQ(doy_float_nodo(r, "Vacio"), 0.0);
    // A comma decimal such as "1,5" is not read as 1.5 and gives 0.0.
    EXPECT_DOUBLE_EQ(doy_float_nodo(r, "Mal"), 0.0);

    // Dates need the given pattern at the start of the text, so "Fecha" ignores its trailing time.
    // A pattern that doesn't match, an impossible day, or a missing node each give a null QDate.
    struct Fecha {
        const char *nombre, *formato;
        QDate fecha;
    } fechas[] = {
        {"Fecha", "yyyy-MM-dd", QDate(2024, 3, 5)},
        {"FechaB", "yyyy/MM/dd", QDate(2024, 3, 5)},
        {"Compacta", "yyyyMMdd", QDate(2024, 3, 5)},
        {"Fecha", "yyyyMMdd", QDate()},
        {"Mala", "yyyy-MM-dd", QDate()},
        {"fecha", "yyyy-MM-dd", QDate()}, // exact name only
        {"Falta", "yyyy-MM-dd", QDate()},
    };
    for (const auto &f : fechas)
        EXPECT_EQ(doy_fecha_nodo(r, f.nombre, f.formato), f.fecha) << f.nombre << " " << f.formato;

    EXPECT_EQ(doy_texto_nodo(r, "Texto"), "Ã±a");
    EXPECT_EQ(limpio_texto_xml(doy_texto_nodo(r, "Texto")), "na");
}

TEST(XmlNodes, NamesAndTokens)
{
    // quito_prefijo keeps the part after the first colon up to the next one, so "a:b:c" gives "b".
    EXPECT_EQ(quito_prefijo("ns:Estado"), "Estado");
    EXPECT_EQ(quito_prefijo("a:b:c"), "b");
    EXPECT_EQ(quito_prefijo("Estado"), "Estado");
    // Tokens count from 1, and quotes keep a separator inside a token; the quotes are dropped from
    // the result.
    EXPECT_EQ(doy_token_xml("a;\"b;c\"", 2, u';'), "b;c");
    EXPECT_EQ(blancos_a_ceros_xml("  7"), "007");
}

TEST(XmlNodes, AnswersAreReadWithinTheirDepthAndSize)
{
    // Builds n nested a elements around one text node.
    const auto anidado = [](int n) {
        return QStringLiteral("<a>").repeated(n) + QStringLiteral("x") + QStringLiteral("</a>").repeated(n);
    };
    QDomDocument doc;
    QString error;
    // Exactly kMaxProfundidadXml levels are accepted with no error text.
    EXPECT_TRUE(leo_documento_xml(anidado(kMaxProfundidadXml), doc, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(doc.documentElement().tagName(), "a");

    const struct {
        const char *nombre;
        QString texto, error;
    } malas[] = {
        {"one level too deep", anidado(kMaxProfundidadXml + 1), "el XML anida mas de 256 niveles"},
        {"far too deep", anidado(200000), "el XML anida mas de 256 niveles"},
        {"too long", QStringLiteral("<a>") + QString(kMaxCaracteresXml, u'x') + QStringLiteral("</a>"),
         "el XML pasa de 33554432 caracteres"},
        {"not closed", QStringLiteral("<a><b></a>"), ""},
        {"empty", QString(), ""},
    };
    for (const auto &m : malas) {
        SCOPED_TRACE(m.nombre);
        error.clear();
        EXPECT_FALSE(leo_documento_xml(m.texto, doc, &error));
        // doc still holds the document from the earlier read, so a failed read must leave it
        // without a root element.
        EXPECT_TRUE(doc.documentElement().isNull());
        // An empty expected message means any parser message is accepted.
        if (m.error.isEmpty())
            EXPECT_FALSE(error.isEmpty());
        else
            EXPECT_EQ(error, m.error);
    }
}
