// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/pagebuffer.h"

#include "common/error.h"
#include "common/lanzador.h"
#include "common/serviciosweb.h"
#include "common/settings.h"
#include "loopbackhttp.h"
#include "tempregistry.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Placeholders match their variable in any case, and values are trimmed and HTML-escaped. An empty
// value becomes ValNull, a placeholder with no variable stays as written, and every source line
// ends with "\n" in Content.
TEST(PageBuffer, FillsPlaceholders)
{
    struct Case {
        const char *what;
        QStringList source;
        QList<QPair<QString, QString>> vars;
        QString valNull;
        QString expected;
    } cases[] = {
        {"any case, value trimmed", {"Fecha: <#fecha>."}, {{"Fecha", "  05/03/2024 "}}, "", "Fecha: 05/03/2024.\n"},
        {"empty value with ValNull", {"<#EURO>|<#euro>"}, {{"EURO", ""}}, "-", "-|-\n"},
        {"empty value without ValNull", {"[<#EURO>]"}, {{"EURO", ""}}, "", "[]\n"},
        {"placeholder without variable stays", {"<#Compra> <#Venta>"}, {{"Compra", "41.5"}}, "", "41.5 <#Venta>\n"},
        {"values are HTML-escaped",
         {"<td><#Nombre></td>"},
         {{"Nombre", "A&B <S.A.> \"x\""}},
         "",
         "<td>A&amp;B &lt;S.A.&gt; &quot;x&quot;</td>\n"},
        {"a later value replaces the earlier one", {"<#a>"}, {{"a", "1"}, {"A", "2"}}, "", "2\n"},
        {"several lines", {"uno", "<#x>", ""}, {{"x", "dos"}}, "", "uno\ndos\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TPageBuffer p;
        p.SourceFromString(c.source.join(u'\n') + u'\n');
        // Loading a template sets the delimiters to "<#" and ">".
        EXPECT_EQ(p.VarDelimStart, QStringLiteral("<#"));
        EXPECT_EQ(p.VarDelimEnd, QStringLiteral(">"));
        p.ValNull = c.valNull;
        for (const auto &v : c.vars)
            p.SetVarVal(v.first, v.second);
        EXPECT_EQ(p.Content(), c.expected);
    }
}

TEST(PageBuffer, VariablesScriptFormAndBareNames)
{
    TPageBuffer p;
    // No template loaded: no delimiters, so names are replaced bare.
    p.AddEndSource(QStringLiteral("moneda: EURO"));
    p.SetVarVal(QStringLiteral("EURO"), QStringLiteral("47.1"));
    EXPECT_EQ(p.Content(), QStringLiteral("moneda: 47.1\n"));

    p.SetVarVal(QStringLiteral("vacia"), QString());
    // Pairs are kept as "name=value", and an empty value is stored as one space.
    EXPECT_EQ(p.BufPairs, (QStringList{"EURO=47.1", "vacia= "}));
    // Lookup ignores case; an unknown name gives a null QString.
    EXPECT_EQ(p.GetVarVal(QStringLiteral("euro")), QStringLiteral("47.1"));
    EXPECT_EQ(p.GetVarVal(QStringLiteral("nunca")), QString());
    p.ResetVarVals();
    EXPECT_TRUE(p.BufPairs.isEmpty());

    QByteArray datos("it's\r\nok\r\n");
    QBuffer b(&datos);
    p.SourceFromStream(b);
    // Each CRLF line becomes a single-quoted script string with its apostrophe doubled, and the
    // lines are joined with "+" and a line break.
    EXPECT_EQ(p.Content2JS(), QStringLiteral("'it''s'+\n'ok'+\n"));
}

namespace {
class PageBufferFileTest : public ::testing::Test {
protected:
    // Throwaway settings store, so the server URL set by each test stays out of the real one.
    TempRegistry registry;
    QTemporaryDir dir;
};
} // namespace

TEST_F(PageBufferFileTest, AMissingTemplateIsFetchedOnce)
{
    // Only targets ending in "/cambios.html" get 200, so "/html/<exe>/reng.cambios.html" gets the
    // 404 page.
    LoopbackHttp server(LoopbackServer::Tls::None, [](const LoopbackHttp::Request &r) {
        if (r.target.endsWith("/cambios.html"))
            return LoopbackHttp::Response{200, "<p>Cotizaci\xf3n <#Fecha></p>", {}, 0, false};
        return LoopbackHttp::Response{404, "<html>Not Found</html>", {}, 0, false};
    });
    // Stores the server's base URL under the value HTML, which the template download reads.
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("HTML"), server.url(QString()));

    const QString archivo = dir.filePath(QStringLiteral("cambios.html"));
    TPageBuffer p;
    ASSERT_TRUE(p.SourceFromFile(archivo));
    // The request path is /html/, then the executable's name, then the file name.
    EXPECT_EQ(server.last().target, "/html/" + doy_nombre_exe().toUtf8() + "/cambios.html");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The downloaded body is stored with a trailing line break added.
    EXPECT_EQ(f.readAll(), "<p>Cotizaci\xf3n <#Fecha></p>\n");
    p.SetVarVal(QStringLiteral("FECHA"), QStringLiteral("05/03/2024"));
    EXPECT_EQ(p.Content(), QStringLiteral("<p>Cotización 05/03/2024</p>\n"));

    // Now it is on the workstation: no second request.
    TPageBuffer again;
    EXPECT_TRUE(again.SourceFromFile(archivo));
    // The second load reads the file from disk.
    EXPECT_EQ(server.requests().size(), 1);

    // An error page is no template.
    const QString otro = dir.filePath(QStringLiteral("reng.cambios.html"));
    TPageBuffer missing;
    EXPECT_FALSE(missing.SourceFromFile(otro));
    EXPECT_TRUE(missing.source().isEmpty());
    // The 404 body is neither loaded nor saved.
    EXPECT_FALSE(QFile::exists(otro));
}

// An answer with nothing but blanks and line breaks is no template either:
// kept as the file, it would blank the page on this workstation for good.
TEST_F(PageBufferFileTest, ABlankAnswerIsNoTemplate)
{
    // An empty body, a lone CRLF and blanks with tabs are each refused; each case uses a new
    // server, so one request is counted per case.
    for (const QByteArray &cuerpo : {QByteArray(), QByteArray("\r\n"), QByteArray("  \n\t\n")}) {
        SCOPED_TRACE(cuerpo.toStdString());
        LoopbackHttp server(LoopbackServer::Tls::None, [cuerpo](const LoopbackHttp::Request &) {
            return LoopbackHttp::Response{200, cuerpo, {}, 0, false};
        });
        TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("HTML"), server.url(QString()));
        const QString archivo = dir.filePath(QStringLiteral("cambios.html"));
        TPageBuffer p;
        EXPECT_FALSE(p.SourceFromFile(archivo));
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(p.source().isEmpty());
        EXPECT_FALSE(QFile::exists(archivo));
    }
}

TEST_F(PageBufferFileTest, ViewContentWritesATemporaryPageAndOpensIt)
{
    QUrl opened;
    // Replaces the opener with one that records the URL; the returned previous opener is put back
    // right after ViewContent, so other tests keep the real one.
    const orv::Abridor previous = orv::setAbridor([&opened](const QUrl &u) {
        opened = u;
        return true;
    });
    TPageBuffer p;
    p.SourceFromString(QStringLiteral("<b><#Compra></b>"));
    p.SetVarVal(QStringLiteral("Compra"), QStringLiteral("  39.8500"));
    p.ViewContent(QStringLiteral(".HTML"));
    orv::setAbridor(previous);

    ASSERT_TRUE(opened.isLocalFile());
    const QString page = opened.toLocalFile();
    EXPECT_TRUE(QFileInfo(page).fileName().startsWith(QLatin1String("GES")));
    EXPECT_TRUE(page.endsWith(QLatin1String(".tmp.HTML")));
    // chopped(5) removes ".HTML" and leaves the reserved "GES….tmp" name, which the test expects
    // to exist beside the page; both are removed below.
    EXPECT_TRUE(QFile::exists(page.chopped(5))); // the reserved name beside it
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The value's leading blanks are trimmed in the page.
    EXPECT_EQ(f.readAll(), "<b>39.8500</b>\n");
    QFile::remove(page);
    QFile::remove(page.chopped(5));

    const QString destino = dir.filePath(QStringLiteral("sub/no/existe.html"));
    // The destination's folders do not exist, so saving throws.
    EXPECT_THROW(p.SaveContentInFile(destino), EOrvError);
}

// The page goes out in the template's own encoding: a template saved as
// UTF-8 (with or without its signature) says so in its header, and a page
// written in ANSI under that header shows its accents garbled and loses
// every character ANSI has no room for.
TEST_F(PageBufferFileTest, ThePageKeepsTheTemplatesEncoding)
{
    // In every case Content reads back the same text; only the saved bytes differ. The ANSI
    // template's CRLF becomes "\n", and the UTF-8 signature is kept only when the template had it.
    const QByteArray utf8 = QStringLiteral("<meta charset=\"utf-8\"><p>Cotización <#Fecha> ₲</p>").toUtf8();
    struct Case {
        const char *what;
        QByteArray plantilla;
        QByteArray pagina;
    } cases[] = {
        {"ANSI", "<p>Cotizaci\xf3n <#Fecha></p>\r\n", "<p>Cotizaci\xf3n 05/03/2024</p>\n"},
        {"UTF-8 with its signature", "\xEF\xBB\xBF" + utf8,
         "\xEF\xBB\xBF" + QStringLiteral("<meta charset=\"utf-8\"><p>Cotización 05/03/2024 ₲</p>\n").toUtf8()},
        {"UTF-8 without a signature", utf8,
         QStringLiteral("<meta charset=\"utf-8\"><p>Cotización 05/03/2024 ₲</p>\n").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString plantilla = dir.filePath(QStringLiteral("cambios.html"));
        QFile f(plantilla);
        // The same template path is reused, and Truncate rewrites it for each case.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.plantilla);
        f.close();
        TPageBuffer p;
        ASSERT_TRUE(p.SourceFromFile(plantilla));
        p.SetVarVal(QStringLiteral("Fecha"), QStringLiteral("05/03/2024"));
        EXPECT_TRUE(p.Content().contains(QStringLiteral("Cotización 05/03/2024")));
        const QString pagina = dir.filePath(QStringLiteral("pagina.html"));
        p.SaveContentInFile(pagina);
        QFile g(pagina);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        // The saved page is compared byte for byte.
        EXPECT_EQ(g.readAll(), c.pagina);
    }
}
