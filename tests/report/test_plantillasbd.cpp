// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportefr3.h"

#include "antesdesentencia.h"
#include "common/serviciosweb.h"
#include "data/esquemabase.h"
#include "datosprueba.h"
#include "formularios.h"
#include "loopbackhttp.h"
#include "tempregistry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for the parameterized template-store tests; db() comes from DbTest, and each test runs
// once per parameter the suite is instantiated with.
class AlmacenTest : public DbTest {
protected:
    // Returns every stored template piece ordered by code and then piece number, each row as its
    // fields joined by '|', for example "1|1|" for code 1, piece 1, empty text.
    QStringList piezas()
    {
        return filas_sql(db(), QStringLiteral("select cod, orden, texto from REPORT02 order by cod, orden"));
    }
    // Records the messages shown through the dialog layer; the delete test checks that no
    // confirmation went through it, because the question goes to the callback instead.
    ScriptedDialogs dialogos;
};

} // namespace

TEST_P(AlmacenTest, TheStoreIsCreatedAndAnOlderOneGetsItsKinds)
{
    // An older store: REPORT01 without the kind column, holding one row that must get a kind when
    // the constructor runs.
    exec(db(), QStringLiteral("create table REPORT01 (cod integer, nombre varchar(200), Descripcion varchar(240))"));
    exec(db(), QStringLiteral("insert into REPORT01 values (1, 'recibo', 'Recibo')"));
    TReporteFr3 r(db());
    // Print scaling starts off.
    EXPECT_FALSE(r.PrintScaling);
    EXPECT_TRUE(r.TemplateTableExists());
    EXPECT_TRUE(r.ExtensionColumnExists());
    EXPECT_TRUE(existe_indice(db(), QStringLiteral("REPORT02PX")));
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select extension from REPORT01")), QStringList{"FR3"});
    // TemplateCode of a stored name also sets the current kind to the stored one, so the TXT set
    // here becomes FR3.
    r.setExtension(QStringLiteral("TXT"));
    EXPECT_EQ(r.TemplateCode(QStringLiteral("recibo")), 1);
    EXPECT_EQ(r.Extension(), QStringLiteral("FR3"));
    r.setExtension(QStringLiteral("TXT"));
    // An unknown name returns 0 and leaves the kind set by the caller.
    EXPECT_EQ(r.TemplateCode(QStringLiteral("otro")), 0);
    EXPECT_EQ(r.Extension(), QStringLiteral("TXT")); // kept when not stored
    // With no database TemplateCode returns -1, which callers can tell apart from 0, a name that
    // is not stored.
    TReporteFr3 sinBase;
    EXPECT_EQ(sinBase.TemplateCode(QStringLiteral("recibo")), -1);
}

// The kind column of an older store is added and then filled. A start that
// stops between the two (here the engine refuses the fill) leaves no
// column, and the next start adds and fills it; before, the next start took
// the empty column for filled, and a template stored before kinds were kept
// made no report.
TEST_P(AlmacenTest, AnOlderStoreWhoseKindsWereNotFilledGetsThemAtTheNextStart)
{
    exec(db(), QStringLiteral("create table REPORT01 (cod integer, nombre varchar(200), Descripcion varchar(240))"));
    exec(db(), QStringLiteral("insert into REPORT01 values (1, 'recibo', 'Recibo')"));
    // Prepares the named failure that the hook below turns on for REPORT01.
    preparo_falla(QStringLiteral("falla_tipo"));
    {
        // The hook runs before each statement while it is in scope; only the statement that fills
        // the kinds makes REPORT01 refuse updates, so the constructor throws after adding the
        // column. The inner block ends the hook before the next start.
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (sentencia.contains(QLatin1String("set extension")))
                refuso_updates(db(), QStringLiteral("falla_tipo"), QStringLiteral("REPORT01"));
        });
        EXPECT_ANY_THROW(TReporteFr3 r(db()));
    }
    // With the failure removed the next constructor must add the column again and fill it.
    quito_falla(QStringLiteral("falla_tipo"), QStringLiteral("REPORT01"));
    TReporteFr3 r(db());
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select extension from REPORT01")), QStringList{"FR3"});
    r.setExtension(QStringLiteral("TXT"));
    EXPECT_EQ(r.TemplateCode(QStringLiteral("recibo")), 1);
    EXPECT_EQ(r.Extension(), QStringLiteral("FR3"));
}

TEST_P(AlmacenTest, TemplatesAreStoredInPiecesOf200AndReadBack)
{
    TReporteFr3 r(db());
    // Each case gives a text length and its expected pieces as "code|length": 450 splits into 200,
    // 200 and 50; exactly 200 gives one piece with no empty trailer; 0 still gives one empty
    // piece, so a row remains.
    for (const auto &[largo, esperado] : {std::pair{450, QStringList{"1|200", "1|200", "1|50"}},
                                          {200, QStringList{"1|200"}},
                                          {0, QStringList{"1|0"}}}) {
        // Each save replaces the earlier pieces of code 1, since each expectation lists only that
        // save's pieces.
        r.SaveTemplateText(1, QString(largo, QLatin1Char('Q')));
        QStringList largos;
        for (const QString &f : piezas())
            largos << f.section(u'|', 0, 0) + u'|' + QString::number(f.section(u'|', 2).size());
        EXPECT_EQ(largos, esperado) << largo;
    }
    EXPECT_EQ(piezas(), QStringList{"1|1|"});

    // A template saved from a file comes back byte for byte, with its kind.
    QTemporaryDir dir;
    const QByteArray bytes = leo_archivo(dato(QStringLiteral("prueba.fr3")));
    r.AddTemplateName(QStringLiteral("prueba"));
    EXPECT_TRUE(r.TemplateNameExists(QStringLiteral("prueba")));
    // A missing file fails, and so does a name that was never added, even with a readable file.
    EXPECT_FALSE(r.LoadTemplateFromFile(QStringLiteral("prueba"), dir.filePath(QStringLiteral("no_existe.fr3"))));
    EXPECT_FALSE(r.LoadTemplateFromFile(QStringLiteral("sin_nombre"), dato(QStringLiteral("prueba.fr3"))));
    EXPECT_TRUE(r.LoadTemplateFromFile(QStringLiteral("prueba"), dato(QStringLiteral("prueba.fr3"))));
    // A second instance reads the template back from the database, not from the first instance's
    // memory.
    TReporteFr3 otra(db());
    otra.LoadTemplate(QStringLiteral("prueba"));
    EXPECT_EQ(otra.MsTemplate, bytes);
    EXPECT_EQ(otra.Extension(), QStringLiteral("FR3"));
    otra.setReportName(QStringLiteral("prueba"));
    otra.setReportDescription(QStringLiteral("Prueba de plantilla"));
    // Each row's text is "name|description" and its data holds the template code.
    const orv::FilasLista plantillas = otra.TemplatesListView();
    EXPECT_EQ(textos(plantillas), QStringList{"prueba|Prueba de plantilla"});
    EXPECT_EQ(plantillas.front().dato.toInt(), otra.TemplateCode(QStringLiteral("prueba")));

    // Deleting asks first, through the caller.
    QStringList preguntas;
    // Builds a question callback that records the question text and gives a fixed answer.
    auto respondo = [&preguntas](bool respuesta) {
        return [&preguntas, respuesta](const QString &pregunta) {
            preguntas << pregunta;
            return respuesta;
        };
    };
    // A "no" answer keeps the template.
    otra.DeleteTemplate(QStringLiteral("prueba"), respondo(false));
    EXPECT_TRUE(otra.TemplateNameExists(QStringLiteral("prueba")));
    otra.DeleteTemplate(QStringLiteral("prueba"), respondo(true));
    // Both deletes of a stored name asked the same question.
    EXPECT_EQ(preguntas, QStringList(2, QStringLiteral("Seguro desea eliminar la Plantilla \"prueba\" ?")));
    EXPECT_FALSE(otra.TemplateNameExists(QStringLiteral("prueba")));
    // A name not stored asks nothing.
    otra.DeleteTemplate(QStringLiteral("prueba"), respondo(true));
    // The third delete found no stored name and asked nothing.
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).isEmpty());
}

namespace {

// The maker's template host on loopback, named by the settings (kept in a
// TempRegistry the test holds): it answers `cuerpo` and counts the requests.
struct HostPlantillas {
    // Body sent back for every request; tests change it between requests.
    QByteArray cuerpo;
    // Counts requests so tests can tell a download from a read out of the store.
    int pedidos = 0;
    LoopbackHttp servidor{LoopbackHttp::Tls::None, [this](const LoopbackHttp::Request &) {
                              ++pedidos;
                              LoopbackHttp::Response r;
                              r.body = cuerpo;
                              return r;
                          }};
    // Points the web-services HOST setting at this server's port; the test's TempRegistry must
    // exist before this runs.
    HostPlantillas()
    {
        TempRegistry::set(TServiciosWeb::clave(), QStringLiteral("HOST"),
                          QStringLiteral("127.0.0.1:%1").arg(servidor.port()));
    }
};

} // namespace

TEST_P(AlmacenTest, ATemplateLoadedFromAFileIsUsedAsTheKindOfThatFile)
{
    QTemporaryDir dir;
    const QString texto = dir.filePath(QStringLiteral("estado.txt"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The field spans 12 characters with its brackets, so "Sur SA" (6) is padded with 6 spaces
        // in the output below.
        f.write("Cliente: [nombre    ]");
    }
    const QString reporte = dato(QStringLiteral("prueba.fr3"));
    TReporteFr3 almacen(db());
    almacen.AddTemplateName(QStringLiteral("estado"));
    TReporteFr3 sinBase;
    sinBase.Inicializar();
    // The stored instance and the one without a database go through the same loads and output.
    for (TReporteFr3 *r : {&almacen, &sinBase}) {
        SCOPED_TRACE(r == &almacen ? "stored" : "without a database");
        // From a report file to a text file and back: the template in hand
        // is always taken for what it is.
        for (const auto &[archivo, tipo] :
             {std::pair{reporte, "FR3"}, {texto, "TXT"}, {reporte, "FR3"}, {texto, "TXT"}}) {
            ASSERT_TRUE(r->LoadTemplateFromFile(QStringLiteral("estado"), archivo));
            EXPECT_EQ(r->Extension(), QLatin1String(tipo)) << archivo.toStdString();
        }
        TReportDataSet *d = r->DataSets.AddReportDataSet(QStringLiteral("CLIENTES"));
        d->AddData(QStringLiteral("nombre"), QStringLiteral("Sur SA"));
        r->setDestinationDirectory(dir.path());
        // SaveDoc returns the path it wrote inside the destination folder; the text line ends in
        // CRLF.
        EXPECT_EQ(leo_archivo(r->SaveDoc(QStringLiteral("salida"))), QByteArray("Cliente: Sur SA      \r\n"));
    }
    // Only the stored instance writes a row, and its kind comes from the last file loaded, a text
    // file.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select nombre, extension from REPORT01")), QStringList{"estado|TXT"});
}

TEST_P(AlmacenTest, AMissingTemplateIsDownloadedIntoTheStoreOnce)
{
    TempRegistry registro;
    const QByteArray plantilla = leo_archivo(dato(QStringLiteral("prueba.fr3")));
    HostPlantillas host;
    host.cuerpo = plantilla;
    // A reference, so later reads see the live request count.
    const int &pedidos = host.pedidos;
    TReporteFr3 r(db());
    r.setReportName(QStringLiteral("recibo"));
    // Naming a report that is not stored makes one request and keeps the answer.
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(r.MsTemplate, plantilla);
    TReporteFr3 otra(db());
    otra.setReportName(QStringLiteral("recibo"));
    // The second instance finds the template in the store and makes no request.
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(otra.MsTemplate, plantilla);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select nombre, extension from REPORT01")), QStringList{"recibo|FR3"});
}

TEST_P(AlmacenTest, AnAnswerThatIsNoTemplateIsNeitherStoredNorKept)
{
    TempRegistry registro;
    const QByteArray plantilla = leo_archivo(dato(QStringLiteral("prueba.fr3")));
    HostPlantillas host;
    // A reference, so each loop pass can change what the server answers.
    QByteArray &cuerpo = host.cuerpo;
    const int &pedidos = host.pedidos;
    QTemporaryDir carpeta;
    const QString antes = QDir::currentPath();
    // The instance without a database writes downloaded templates into the working folder, so a
    // temporary folder is used.
    ASSERT_TRUE(QDir::setCurrent(carpeta.path()));
    // Two answers that are no template: an HTML page and an empty body.
    for (const QByteArray &malo : {QByteArray("<html><body>Pagina no encontrada</body></html>"), QByteArray()}) {
        SCOPED_TRACE(malo.toStdString());
        cuerpo = malo;
        TReporteFr3 r(db());
        r.setReportName(QStringLiteral("recibo"));
        EXPECT_TRUE(r.MsTemplate.isEmpty());
        EXPECT_TRUE(filas_sql(db(), QStringLiteral("select nombre from REPORT01")).isEmpty());
        // Without a database, no file is left in the working folder.
        TReporteFr3 local;
        local.setReportName(QStringLiteral("recibo"));
        EXPECT_TRUE(local.MsTemplate.isEmpty());
        EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("recibo.fr3"))));
    }
    // Asked again, a template is taken.
    cuerpo = plantilla;
    TReporteFr3 r(db());
    r.setReportName(QStringLiteral("recibo"));
    EXPECT_EQ(r.MsTemplate, plantilla);
    TReporteFr3 local;
    local.setReportName(QStringLiteral("recibo"));
    EXPECT_EQ(local.MsTemplate, plantilla);
    EXPECT_EQ(leo_archivo(carpeta.filePath(QStringLiteral("recibo.fr3"))), plantilla);
    // Nothing was kept, so every instance asked: two instances per bad answer (4) plus two for the
    // good one make 6.
    EXPECT_EQ(pedidos, 6);
    // Puts back the working folder that was current before the test.
    QDir::setCurrent(antes);
}

ORV_DB_TEST_SUITE(AlmacenTest);
