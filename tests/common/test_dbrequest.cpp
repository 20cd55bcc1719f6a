// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/dbrequest.h"

#include "common/error.h"
#include "common/serviciosweb.h"
#include "loopbackhttp.h"
#include "qtprinters.h"
#include "tempregistry.h"

#include <QBuffer>
#include <QDate>
#include <gtest/gtest.h>

TEST(ServiciosWeb, AddressesComeFromTheSettings)
{
    // An empty settings store makes the first block see only the defaults; each address is built
    // when its call runs, so the set calls below change only the second block.
    TempRegistry registry;
    const QString def = QStringLiteral("http://") + TServiciosWeb::host_por_defecto();
    struct Case {
        QString address, expected;
    };
    // The lambda takes an array of exactly six cases by reference, so each block passed to it must
    // list six, no more and no fewer.
    auto check = [](const Case(&cases)[6]) {
        for (const Case &c : cases)
            EXPECT_EQ(c.address, c.expected);
    };
    check({
        {TServiciosWeb::tablas(QStringLiteral("tablasMICSql.txt")), def + "/update/orvelina/tablasMICSql.txt"},
        {TServiciosWeb::wsdata(), def + "/ws/wsdata.exe"},
        {TServiciosWeb::versiones(QStringLiteral("1.2.3.4")), def + "/versiones/facturacionOrvelina/1.2.3.4/"},
        {TServiciosWeb::html(QStringLiteral("orvelina"), QStringLiteral("cambios.html")),
         def + "/html/orvelina/cambios.html"},
        {TServiciosWeb::fechaofi(QStringLiteral("24001IT000123A")),
         def + "/ws/ofimic.exe/fechaofi?NroDna=24001IT000123A"},
        {TServiciosWeb::ofimic_in(), def + "/ws/ofimic.exe/in"},
    });

    // The host moves every service; a service's own base address wins.
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("host"), QStringLiteral("web.agencia.uy"));
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("OFIMIC"), QStringLiteral("http://127.0.0.1:8081/"));
    // Parts of the address are percent-encoded: the space in the html file name becomes %20, and
    // the & and = in the customs number become %26 and %3D.
    check({
        {TServiciosWeb::tablas(QStringLiteral("tablasMICIB.txt")),
         "http://web.agencia.uy/update/orvelina/tablasMICIB.txt"},
        {TServiciosWeb::wsdata(), "http://web.agencia.uy/ws/wsdata.exe"},
        {TServiciosWeb::versiones(QStringLiteral("1.0.0.0")),
         "http://web.agencia.uy/versiones/facturacionOrvelina/1.0.0.0/"},
        {TServiciosWeb::html(QStringLiteral("orvelina"), QStringLiteral("a b.html")),
         "http://web.agencia.uy/html/orvelina/a%20b.html"},
        // The customs number cannot add parameters.
        {TServiciosWeb::fechaofi(QStringLiteral("1&x=2")),
         "http://127.0.0.1:8081/ws/ofimic.exe/fechaofi?NroDna=1%26x%3D2"},
        {TServiciosWeb::ofimic_in(), "http://127.0.0.1:8081/ws/ofimic.exe/in"},
    });
}

TEST(DBRequest, RequestDocument)
{
    TDBRequest r;
    r.Alias = QStringLiteral("FACT");
    r.UserName = QStringLiteral("sysdba");
    // The markup characters in the password reach the XML as entities, while the query is
    // percent-encoded instead.
    r.Password = QStringLiteral("a<b&\"c\"");
    r.Query << QStringLiteral("select * from tabla where precio>$1") << QStringLiteral("and nombre='Ñandú'");
    struct Case {
        TDBAction action;
        const char *name;
    } cases[] = {{TDBAction::DbConnect, "CONNECT"}, {TDBAction::DbActive, "ACTIVE"}, {TDBAction::DbExecSql, "EXECSQL"}};
    // One buffer serves all three actions. The exact match on each document shows that
    // CreateRequest replaces the earlier content and leaves the position at 0 for readAll.
    QBuffer ms;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        r.CreateRequest(c.action, ms);
        EXPECT_EQ(ms.pos(), 0);
        const QByteArray doc = ms.readAll();
        // The two query lines are joined by an encoded CRLF (%0D%0A); the '$' and the non-ASCII
        // letters become numeric character references, which are then percent-encoded along with
        // the rest.
        EXPECT_EQ(doc, QByteArray("<xml>\r\n<Alias>FACT</Alias>\r\n<Username>sysdba</Username>\r\n"
                                  "<Password>a&lt;b&amp;&quot;c&quot;</Password>\r\n<Action>") +
                           c.name +
                           "</Action>\r\n<Query>select%20%2A%20from%20tabla%20where%20precio%3E%26%23036%3B1"
                           "%0D%0Aand%20nombre%3D%27%26%23209%3Band%26%23250%3B%27</Query>\r\n</xml>\r\n");
    }
}

// The service reads the query in the ANSI code page: the euro sign and the
// typographic quotes and dashes, which that page holds below 161, go as their
// single byte, not as the bytes of UTF-8 ("€" would arrive as three
// letters).
TEST(DBRequest, QueryCharactersOfTheCodePageGoAsItsBytes)
{
    TDBRequest r;
    r.Query << QStringLiteral("update t set obs='€ 10 – “pago”'");
    QBuffer ms;
    // Only the Query element is checked here; the rest of the document is as in RequestDocument.
    r.CreateRequest(TDBAction::DbExecSql, ms);
    const QByteArray doc = ms.readAll();
    EXPECT_TRUE(doc.contains("<Query>update%20t%20set%20obs%3D%27%80%2010%20%96%20%93pago%94%27</Query>\r\n"))
        << doc.toStdString();
}

TEST(DBRequest, ExecutePostsToTheServiceAndReadsTheAnswers)
{
    TempRegistry registry;
    // The ñ travels as a single ANSI byte. The second value names its column NOMBRE in capitals,
    // the second row carries only codigo, and raro is a blob column that gets no value.
    const QByteArray activo =
        "<?xml version=\"1.0\"?><Resultado><Fields>"
        "<Field><FieldName>codigo</FieldName><FieldType>ftInteger</FieldType><FieldSize>4</FieldSize></Field>"
        "<Field><FieldName>nombre</FieldName><FieldType>ftString</FieldType><FieldSize>40</FieldSize></Field>"
        "<Field><FieldName>importe</FieldName><FieldType>ftCurrency</FieldType><FieldSize>8</FieldSize></Field>"
        "<Field><FieldName>fecha</FieldName><FieldType>tDate</FieldType><FieldSize>0</FieldSize></Field>"
        "<Field><FieldName>raro</FieldName><FieldType>ftBlob</FieldType><FieldSize>0</FieldSize></Field>"
        "</Fields><Data>"
        "<Row><V><FieldName>codigo</FieldName><FieldValue>7</FieldValue></V>"
        "<V><FieldName>NOMBRE</FieldName><FieldValue>Pe\xf1"
        "arol</FieldValue></V>"
        "<V><FieldName>importe</FieldName><FieldValue>1234.5</FieldValue></V>"
        "<V><FieldName>fecha</FieldName><FieldValue>20240305120000</FieldValue></V></Row>"
        "<Row><V><FieldName>codigo</FieldName><FieldValue>8</FieldValue></V></Row>"
        "</Data></Resultado>";
    // Any request whose body holds a CONNECT action gets an answer with Error 0; every other
    // request gets the result set above.
    LoopbackHttp server(LoopbackServer::Tls::None, [activo](const LoopbackHttp::Request &r) {
        if (r.body.contains("<Action>CONNECT</Action>"))
            return LoopbackHttp::Response{200, "<Respuesta><Error>0</Error></Respuesta>", {}, 0, false};
        return LoopbackHttp::Response{200, activo, {}, 0, false};
    });
    // WSDATA points wsdata() at the loopback server, and the target checked below shows the
    // service path is still appended to that base.
    TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("WSDATA"), server.url(QString()));

    TDBRequest r;
    r.Host = TServiciosWeb::wsdata();
    r.Alias = QStringLiteral("FACT");
    QBuffer ms;
    r.CreateRequest(TDBAction::DbConnect, ms);
    // The position is moved to the end before Execute, and the posted body still equals the whole
    // buffer, so Execute sends all of it whatever the position.
    ms.seek(ms.size());
    EXPECT_TRUE(TDBRequest::conexion_aceptada(r.Execute(ms)));
    EXPECT_EQ(server.last().target, "/ws/wsdata.exe");
    EXPECT_EQ(server.last().body, ms.data());

    // Replacing Query and calling CreateRequest again rewrites the same buffer for the ACTIVE
    // request.
    r.Query = {QStringLiteral("select * from clientes")};
    r.CreateRequest(TDBAction::DbActive, ms);
    const TWebResultado res = TDBRequest::leo_resultado(r.Execute(ms));
    // Each FieldType maps to a Qt type: ftInteger to Int, ftCurrency to Double and tDate to QDate,
    // while ftBlob has no mapping and gives UnknownType; FieldSize gives tamano.
    ASSERT_EQ(res.columnas.size(), 5);
    EXPECT_EQ(res.columnas[0].tipo, QMetaType::Int);
    EXPECT_EQ(res.columnas[1].tamano, 40);
    EXPECT_EQ(res.columnas[2].tipo, QMetaType::Double);
    EXPECT_EQ(res.columnas[3].tipo, QMetaType::QDate);
    EXPECT_EQ(res.columnas[4].tipo, QMetaType::UnknownType);
    ASSERT_EQ(res.filas.size(), 2);
    EXPECT_EQ(res.filas[0][0], QVariant(7));
    // The ANSI byte the server sent arrives as ñ, and the value named NOMBRE still lands in the
    // nombre column.
    EXPECT_EQ(res.filas[0][1], QVariant(QStringLiteral("Peñarol")));
    EXPECT_EQ(res.filas[0][2], QVariant(1234.5));
    // A tDate column drops the time part, so 20240305120000 becomes plain 5 March 2024.
    EXPECT_EQ(res.filas[0][3], QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(res.filas[1][0], QVariant(8));
    // A column with no value in the row is an invalid QVariant, not an empty string.
    EXPECT_FALSE(res.filas[1][1].isValid());

    // The Error element is found whatever its case and with a namespace prefix. Only a value of 0
    // accepts the connection; an empty or missing Error refuses it.
    struct Case {
        QString answer;
        bool accepted;
    } connects[] = {{"<r><Error>0</Error></r>", true},
                    {"<r><ns:error>0</ns:error></r>", true},
                    {"<r><Error>3</Error></r>", false},
                    {"<r><Error></Error></r>", false},
                    {"<r/>", false}};
    for (const Case &c : connects)
        EXPECT_EQ(TDBRequest::conexion_aceptada(c.answer), c.accepted) << c.answer.toStdString();
    // Malformed XML throws, unlike a well-formed refusal, which only returns false; an empty
    // answer to leo_resultado throws too.
    EXPECT_THROW(TDBRequest::conexion_aceptada(QStringLiteral("<r><Error>0</r>")), EOrvError);
    EXPECT_THROW(TDBRequest::leo_resultado(QString()), EOrvError);
}

// A query the service could not run answers without columns: that is no
// empty result set, and the caller must not take it for "no rows".
TEST(DBRequest, AnAnswerWithoutColumnsIsNoResultSet)
{
    // When the answer carries an Error code, the message appends it in parentheses; answers
    // without one, such as an HTML error page, get the bare message.
    const struct {
        const char *answer;
        const char *message; // empty: a result set
    } cases[] = {
        {"<r><Error>3</Error><Mensaje>no existe la tabla clientes</Mensaje></r>",
         "El servicio de datos no devolvio un resultado (Error 3)"},
        {"<html><head><title>500</title></head><body>Internal Server Error</body></html>",
         "El servicio de datos no devolvio un resultado"},
        {"<r/>", "El servicio de datos no devolvio un resultado"},
        {"<r><Fields><F><FieldName>codigo</FieldName><FieldType>ftInteger</FieldType></F></Fields><Data/></r>", ""},
        {"<r><Fields><F><FieldName>codigo</FieldName><FieldType>ftInteger</FieldType></F></Fields></r>", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QString message;
        TWebResultado res;
        try {
            res = TDBRequest::leo_resultado(QString::fromLatin1(c.answer));
        } catch (const EOrvError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.message));
        if (message.isEmpty()) {
            // An answer with Fields and no Data element, or an empty one, is a valid result with
            // one column and no rows.
            EXPECT_EQ(res.columnas.size(), 1);
            EXPECT_TRUE(res.filas.isEmpty());
        }
    }
}

// A join of an invoice and its client names "codigo" twice: each column
// keeps its own value, whatever the case the row spells it in, and a value
// beyond the columns of that name is dropped.
TEST(DBRequest, ColumnsOfTheSameNameKeepTheirOwnValues)
{
    // Values are matched to columns by name regardless of case, in order. The nth value named
    // codigo in a row goes to the nth codigo column, so 99 in the second row finds no third column
    // and is dropped, and nombre stays invalid there.
    const QString answer = QStringLiteral("<r><Fields>"
                                          "<F><FieldName>codigo</FieldName><FieldType>ftInteger</FieldType></F>"
                                          "<F><FieldName>nombre</FieldName><FieldType>ftString</FieldType></F>"
                                          "<F><FieldName>CODIGO</FieldName><FieldType>ftInteger</FieldType></F>"
                                          "</Fields><Data>"
                                          "<Row><V><FieldName>codigo</FieldName><FieldValue>7</FieldValue></V>"
                                          "<V><FieldName>nombre</FieldName><FieldValue>ANA</FieldValue></V>"
                                          "<V><FieldName>Codigo</FieldName><FieldValue>12</FieldValue></V></Row>"
                                          "<Row><V><FieldName>codigo</FieldName><FieldValue>8</FieldValue></V>"
                                          "<V><FieldName>codigo</FieldName><FieldValue>13</FieldValue></V>"
                                          "<V><FieldName>codigo</FieldName><FieldValue>99</FieldValue></V></Row>"
                                          "</Data></r>");
    const TWebResultado res = TDBRequest::leo_resultado(answer);
    ASSERT_EQ(res.filas.size(), 2);
    EXPECT_EQ(res.filas[0], (QVariantList{7, QStringLiteral("ANA"), 12}));
    EXPECT_EQ(res.filas[1], (QVariantList{8, QVariant(), 13}));
}

// A date-time column keeps the time of day its value carries; a day alone
// is its midnight.
TEST(DBRequest, DateTimeColumnsKeepTheirTimeOfDay)
{
    // An ftDateTime value is read as year, month, day, hour, minute and second in 14 digits; eight
    // digits alone, or eight followed by non-digits, give midnight of that day.
    const struct {
        const char *value, *expected;
    } cases[] = {
        {"20240305143005", "2024-03-05T14:30:05"},
        {"20241231235959", "2024-12-31T23:59:59"},
        {"20240305", "2024-03-05T00:00:00"},
        {"20240305xx", "2024-03-05T00:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const TWebResultado res = TDBRequest::leo_resultado(
            QStringLiteral("<r><Fields><F><FieldName>alta</FieldName><FieldType>ftDateTime</FieldType></F></Fields>"
                           "<Data><Row><V><FieldName>alta</FieldName><FieldValue>%1</FieldValue></V></Row></Data></r>")
                .arg(QLatin1String(c.value)));
        ASSERT_EQ(res.filas.size(), 1);
        EXPECT_EQ(res.filas[0][0].toDateTime().toString(Qt::ISODate), QString::fromLatin1(c.expected));
    }
}

TEST(DBRequest, AnswersThatWouldCostOutOfProportionAreRefused)
{
    // Nested deeper than any answer of the service: refused before a DOM is
    // built (building it takes time with the square of the depth).
    const QString hondo = QStringLiteral("<r>") + QStringLiteral("<a>").repeated(20000) +
                          QStringLiteral("</a>").repeated(20000) + QStringLiteral("</r>");
    // Both entry points check the nesting depth before building a DOM, so 20000 levels throw from
    // each of them.
    EXPECT_THROW(TDBRequest::leo_resultado(hondo), EOrvError);
    EXPECT_THROW(TDBRequest::conexion_aceptada(hondo), EOrvError);

    // A few bytes per empty row, each row a value per column.
    const QString campos = QStringLiteral("<Field><FieldName>C%1</FieldName></Field>");
    QString ancho = QStringLiteral("<r><Fields>");
    for (int i = 0; i < 2000; ++i)
        ancho += campos.arg(i);
    ancho += QStringLiteral("</Fields><Data>") + QStringLiteral("<R/>").repeated(1001) + QStringLiteral("</Data></r>");
    // 2000 columns by 1001 rows is 2,002,000 values and is refused, while 1000 rows, that is
    // 2,000,000 values, is read. The element names under Fields and Data are not checked, as the
    // bare <R/> rows show.
    EXPECT_THROW(TDBRequest::leo_resultado(ancho), EOrvError);
    ancho.replace(QStringLiteral("<R/>").repeated(1001), QStringLiteral("<R/>").repeated(1000));
    const TWebResultado res = TDBRequest::leo_resultado(ancho);
    EXPECT_EQ(res.columnas.size(), 2000);
    EXPECT_EQ(res.filas.size(), 1000);
}
