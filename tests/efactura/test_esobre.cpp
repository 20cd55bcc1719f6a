// SPDX-License-Identifier: LicenseRef-Orvelina
// Sending a CFE end to end on both engines: a document saved and numbered,
// its envelope posted to the loopback e-invoicing service, the answer in the
// register and the QR store, the PDF from its template and the mail on the
// loopback SMTP server; every way the service can fail, and the second
// sending after it recovers; the DEBUG copies; the cover; the QR store.
#include "enlaceajeno.h"
#include "enviotest.h"
#include "herramientas.h"
#include "tempregistry.h"

#include "common/lanzador.h"
#include "common/settings.h"
#include "efactura/respuestaedoc.h"
#include "report/treportefr3.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <sys/resource.h>

namespace {

using Route = FakeEfactService::Route;
using Failure = FakeEfactService::Failure;

QString texto_de(const QDomDocument &d, const QString &elemento)
{
    return d.elementsByTagName(elemento).item(0).toElement().text();
}

QString link_de(const QString &tipo, const QString &serie, int numero)
{
    return QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?211111110007,%1,%2,%3,%4")
        .arg(tipo, serie, QString::number(numero), FakeEfactService::securityCode(tipo, serie, numero));
}

QByteArray leo_esobre(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class SobreTest : public EnvioTest {};

TEST_P(SobreTest, DocumentTravelsIsRegisteredPrintedAndMailed)
{
    const Numeracion_EDoc n = guardo(31);
    ASSERT_EQ(n.NroDoc, 1);
    ASSERT_EQ(envio(n), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
    EXPECT_TRUE(dialogos->messages.isEmpty()) << dialogos->allTexts().join(" | ").toStdString();

    // What was posted: the envelope, UTF-8, its addenda right after the CFE.
    const FakeEfactService::Request posted = ws->last(Route::EDoc);
    ASSERT_TRUE(posted.envelopeValid);
    EXPECT_EQ(posted.header("Content-Type"), "application/x-www-form-urlencoded");
    QString sobreXml = QString::fromUtf8(posted.envelopeBytes);
    EXPECT_TRUE(sobreXml.startsWith("<?xml version = \"1.0\" encoding = \"utf-8\"?>\r\n<EnvioCFE "));
    EXPECT_TRUE(sobreXml.contains("</CFE><Adenda>")) << sobreXml.toStdString();
    // The authority's schema has no place for the addenda: they are checked
    // on their own and taken out before the envelope is validated.
    static const QRegularExpression adenda(QStringLiteral("<Adenda>.*?</Adenda>"));
    const auto m = adenda.match(sobreXml);
    ASSERT_TRUE(m.hasMatch());
    QDomDocument soloAdenda;
    ASSERT_TRUE(soloAdenda.setContent(m.captured(0)));
    EXPECT_EQ(soloAdenda.documentElement().firstChildElement("Texto").text(), "Gracias por su preferencia.");
    sobreXml.remove(adenda);
    EXPECT_EQ(muestras::valido_esquema(sobreXml.toUtf8()), "");

    // Its amounts are the document's: 2 x 1000 at 22 %, 150 exempt.
    QDomDocument sobreDom;
    ASSERT_TRUE(sobreDom.setContent(sobreXml));
    EXPECT_EQ(texto_de(sobreDom, "Nro"), "1");
    EXPECT_EQ(texto_de(sobreDom, "CAE_ID"), kCae);
    EXPECT_EQ(texto_de(sobreDom, "MntNetoIVATasaBasica"), "2000.00");
    EXPECT_EQ(texto_de(sobreDom, "MntIVATasaBasica"), "440.00");
    EXPECT_EQ(texto_de(sobreDom, "MntNoGrv"), "150.00");
    EXPECT_EQ(texto_de(sobreDom, "MntTotal"), "2590.00");
    EXPECT_EQ(texto_de(sobreDom, "MntPagar"), "2590.00");
    EXPECT_EQ(texto_de(sobreDom, "RUCEmisor"), "211111110007");
    EXPECT_EQ(texto_de(sobreDom, "RutReceptor"), "219999830019");
    EXPECT_EQ(texto_de(sobreDom, "CantCFE"), "1");

    // The answer in the document, the register and the QR store.
    const QString codigo = FakeEfactService::securityCode("111", "A", 1);
    const EDocumento &d = *sobre->get_item(0);
    EXPECT_EQ(d.CodSeg, codigo);
    EXPECT_EQ(d.Link, link_de("111", "A", 1));
    EXPECT_EQ(fila_registro(1), "IN|" + codigo + "|31|" + kCae);
    EXPECT_EQ(filas("select Link, TipoDoc, fecha from DGI00002"), QStringList{link_de("111", "A", 1) + "|F|20240502"});
    EXPECT_FALSE(d.QR.isEmpty());
    EXPECT_EQ(sobre->Get_QR("111", "A", 1), d.QR);
    EXPECT_EQ(cuenta("select count(*) from DGI00007"), (d.QR.size() + 1999) / 2000);

    // The PDF under its name, its text, and its QR read back as the link.
    ASSERT_TRUE(QFileInfo::exists(pdf(1)));
    const QString texto = paginas_pdf(pdf(1)).join('\n');
    EXPECT_TRUE(texto.contains("Importadora del Este S.R.L.")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(codigo)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("00000001")) << texto.toStdString();
    EXPECT_EQ(qr_de_pagina(pdf(1), 1, tempDir()), link_de("111", "A", 1));

    // The mail, with the PDF attached.
    ASSERT_EQ(smtp->mails().size(), 1);
    const LoopbackSmtp::Mail mail = smtp->mails().first();
    EXPECT_EQ(mail.recipients, QList<QByteArray>{kCorreoCliente});
    EXPECT_EQ(parte_mime(mail.data).headers.value("subject"), "Factura Electronica - Orvelina - Doc: 1");
    const QList<PartMime> partes = partes_mime(mail.data);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[1].headers.value("content-disposition").contains("111A0000000001.pdf"));
    EXPECT_EQ(partes[1].body, leo_esobre(pdf(1)));
    EXPECT_TRUE(d.EmailEnviado);

    // Sent again (the clerk resends it): the same number, one row, no
    // second mail.
    const Numeracion_EDoc otra = guardo(31);
    EXPECT_EQ(otra.NroDoc, 1);
    EXPECT_EQ(envio(otra), ESobre::Envio::Registrado);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);
    EXPECT_EQ(smtp->mails().size(), 1);
}

// A row an older release claimed under the document's internal kind, and
// the service answered then: the document sent again takes the type the
// answer names and is not mailed a second time; one never answered is.
TEST_P(SobreTest, ADocumentAnsweredUnderItsInternalKindIsNotMailedAgain)
{
    const struct {
        int codigo;
        bool respondido;
        int correos; // mails of the second sending
    } casos[] = {{31, true, 0}, {32, false, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respondido ? "answered" : "never answered");
        const Numeracion_EDoc n = guardo(c.codigo);
        if (c.respondido) {
            ASSERT_EQ(envio(n), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
        }
        exec(db(), QStringLiteral("update DGI00002 set TipoCFE = 'F01' where CodigoDoc = %1").arg(c.codigo));
        const qsizetype antes = smtp->mails().size();
        ASSERT_EQ(envio(n), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
        EXPECT_EQ(smtp->mails().size(), antes + c.correos);
        EXPECT_EQ(filas(QStringLiteral("select TipoCFE, CodSeg from DGI00002 where CodigoDoc = %1").arg(c.codigo)),
                  QStringList{QStringLiteral("111|") + FakeEfactService::securityCode("111", "A", n.NroDoc)});
    }
}

// Every way the service can fail leaves the document as the numbering left
// it, and the document goes through once the service is back.
TEST_P(SobreTest, FailedAnswersRegisterNothingAndASecondSendingRegistersOnce)
{
    struct Caso {
        const char *nombre;
        std::function<void(FakeEfactService &)> falla;
        QString mensaje; // the start of the error shown
    };
    const Caso casos[] = {
        {"HTTP 500", [](FakeEfactService &s) { s.setFailure(Route::EDoc, Failure::Http500); },
         "Error en el webservice. Detalle: el servicio respondio con el estado HTTP 500"},
        {"time-out",
         [](FakeEfactService &s) {
             s.setTimeoutHold(4000);
             s.setFailure(Route::EDoc, Failure::Timeout);
         },
         "Error en el webservice. Detalle: no hubo respuesta del servicio"},
        {"not XML", [](FakeEfactService &s) { s.setFailure(Route::EDoc, Failure::NotXml); },
         "Error en el webservice. Detalle: la respuesta no es XML valido"},
        {"malformed XML", [](FakeEfactService &s) { s.setFailure(Route::EDoc, Failure::MalformedXml); },
         "Error en el webservice. Detalle: la respuesta no es XML valido"},
        {"error code 12",
         [](FakeEfactService &s) {
             s.setErrorAnswer(12, "CFE rechazado: firma invalida");
             s.setFailure(Route::EDoc, Failure::ErrorCode);
         },
         "Error ws: CFE rechazado: firma invalida"},
        {"no Docs",
         [](FakeEfactService &s) {
             s.setCannedReply(Route::EDoc, 200,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Respuesta><ErrorCode>0</ErrorCode>"
                              "<ErrorMessage></ErrorMessage></Respuesta>");
         },
         "Error ws: la respuesta no trae documentos (Docs)"},
        {"another document", [](FakeEfactService &s) { s.setFailure(Route::EDoc, Failure::OtherDocument); },
         "Error ws: la respuesta no nombra el documento 111 A "},
    };
    int codigo = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Numeracion_EDoc n = guardo(++codigo);
        const int correos = int(smtp->mails().size());
        dialogos->clear();
        c.falla(*ws);

        // The envelope shows nothing: its caller shows the texts.
        const ESobre::Envio r = envio(n);
        EXPECT_EQ(r, ESobre::Envio::Rechazado);
        EXPECT_TRUE(dialogos->messages.isEmpty()) << dialogos->allTexts().join(" | ").toStdString();
        const QStringList errores = r.errores;
        ASSERT_EQ(errores.size(), 1) << errores.join(" | ").toStdString();
        EXPECT_TRUE(errores.first().startsWith(c.mensaje)) << errores.first().toStdString();
        EXPECT_EQ(fila_registro(n.NroDoc), QStringLiteral("IN|~|%1|%2").arg(codigo).arg(QLatin1String(kCae)));
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00007 where numero = %1").arg(n.NroDoc)), 0);
        EXPECT_FALSE(QFileInfo::exists(pdf(n.NroDoc)));
        EXPECT_EQ(smtp->mails().size(), correos);
        // The number is still the document's.
        QString serie, tipo;
        int numero = 0;
        numeracion->doy_Datos_DGI_por_Doc(codigo, "F", serie, numero, tipo);
        EXPECT_EQ(numero, n.NroDoc);

        ws->clearFailures();
        ws->clearCannedReplies();
        dialogos->clear();
        EXPECT_EQ(envio(guardo(codigo)), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
        EXPECT_EQ(fila_registro(n.NroDoc), QStringLiteral("IN|%1|%2|%3")
                                               .arg(FakeEfactService::securityCode("111", "A", n.NroDoc))
                                               .arg(codigo)
                                               .arg(QLatin1String(kCae)));
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where CodigoDoc = %1").arg(codigo)), 1);
        EXPECT_TRUE(QFileInfo::exists(pdf(n.NroDoc)));
        EXPECT_EQ(smtp->mails().size(), correos + 1);
    }
}

// With DEBUG the clerk is asked before the post, never after it; the copies
// go to the configured folder, and a folder that cannot be written loses
// only the copies.
TEST_P(SobreTest, DebugAsksBeforeThePostAndItsCopiesNeverStopTheRegister)
{
    TempRegistry::set(clave_vexmundal(), "DEBUG", 1);
    const QString carpeta = tempDir() + "/depuracion";
    grabo_cfg("Debug", "Carpeta", carpeta);

    dialogos->confirmAnswers.enqueue(false);
    EXPECT_EQ(envio(guardo(1)), ESobre::Envio::NoEnviado);
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Warning),
              QStringList{"El archivo fact.xml fue generado. Continua con el envio?"});
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    EXPECT_TRUE(leo_esobre(carpeta + "/fact.xml").startsWith("\xEF\xBB\xBF<?xml version = \"1.0\""));

    dialogos->clear();
    dialogos->confirmAnswers.enqueue(true);
    EXPECT_EQ(envio(guardo(1)), ESobre::Envio::Registrado);
    EXPECT_EQ(dialogos->allTexts(), QStringList{"El archivo fact.xml fue generado. Continua con el envio?"});
    EXPECT_TRUE(leo_esobre(carpeta + "/Respuesta.xml").contains("<Docs>"));
    EXPECT_TRUE(leo_esobre(carpeta + "/log.txt").contains("Directorio PDF: "));

    // A folder under a file cannot be made: no copies, the CFE goes on.
    QFile archivo(tempDir() + "/un_archivo");
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    grabo_cfg("Debug", "Carpeta", tempDir() + "/un_archivo/dgi");
    dialogos->clear();
    dialogos->confirmAnswers.enqueue(true);
    EXPECT_EQ(envio(guardo(2)), ESobre::Envio::Registrado);
    EXPECT_FALSE(fila_registro(2).contains("~"));
    // The question does not claim a copy that was never written.
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Warning),
              QStringList{"No se pudo generar el archivo fact.xml en " + tempDir() +
                          "/un_archivo/dgi. Continua con el envio?"});
}

// A debug folder shared by the users of the workstation may hold, under the
// copies' fixed names, links another user made there: no copy goes through
// one into the file it names, which keeps what it had, and the CFE is
// registered as usual.
TEST_P(SobreTest, DebugCopiesAreNotWrittenThroughAnotherUsersLinks)
{
    TempRegistry::set(clave_vexmundal(), "DEBUG", 1);
    const QString carpeta = tempDir() + "/compartida";
    ASSERT_TRUE(carpeta_compartida(carpeta));
    grabo_cfg("Debug", "Carpeta", carpeta);
    const QStringList propios = enlaces_ajenos_a_propios(carpeta, tempDir(), {"fact.xml", "Respuesta.xml", "log.txt"});
    if (propios.isEmpty())
        GTEST_SKIP() << kSinDarArchivos;

    dialogos->confirmAnswers.enqueue(true);
    EXPECT_EQ(envio(guardo(1)), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
    for (const QString &propio : propios)
        EXPECT_EQ(leo_esobre(propio), "mio") << propio.toStdString();
}

// The answer goes to the log on one line and only its start: an answer of
// many lines, or a runaway one, neither writes lines that look like the
// log's own nor makes every later entry rewrite all of it. Respuesta.xml
// keeps the whole answer, byte for byte as it came: a UTF-8 answer written
// again in ANSI would no longer be the XML it declares.
TEST_P(SobreTest, TheLogHoldsTheAnswerOnOneBoundedLine)
{
    TempRegistry::set(clave_vexmundal(), "DEBUG", 1);
    const QString carpeta = tempDir() + "/depuracion";
    grabo_cfg("Debug", "Carpeta", carpeta);
    const QByteArray respuesta = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Respuesta>\r\n"
                                 "<ErrorCode>12</ErrorCode>\r\n<ErrorMessage>rechazado: Peña, Łódź, €\r\n"
                                 "Directorio PDF: /otra/carpeta</ErrorMessage>\r\n<!-- " +
                                 QByteArray(500000, 'x') + " -->\r\n</Respuesta>\r\n";
    ws->setCannedReply(Route::EDoc, 200, respuesta);

    dialogos->confirmAnswers.enqueue(true);
    EXPECT_EQ(envio(guardo(1)), ESobre::Envio::Rechazado);
    const QByteArray log = leo_esobre(carpeta + "/log.txt");
    EXPECT_TRUE(log.startsWith("Respuesta: <?xml version=\"1.0\" encoding=\"UTF-8\"?>\\r\\n<Respuesta>"))
        << log.left(200).toStdString();
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_FALSE(log.contains('\r'));
    EXPECT_LT(log.size(), 40000);
    EXPECT_EQ(leo_esobre(carpeta + "/Respuesta.xml"), respuesta);
}

// With DEBUG, an answer whose copy cannot be written whole (a full disk:
// here files may not grow past 8 MiB) leaves the copy of the answer before
// it as it was, instead of a cut one under its name.
TEST_P(SobreTest, AnAnswerNotCopiedWholeLeavesTheEarlierCopy)
{
    TempRegistry::set(clave_vexmundal(), "DEBUG", 1);
    const QString carpeta = tempDir() + "/depuracion";
    grabo_cfg("Debug", "Carpeta", carpeta);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile anterior(carpeta + "/Respuesta.xml");
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    constexpr rlim_t kLimite = 8 * 1024 * 1024;
    ws->setCannedReply(Route::EDoc, 200,
                       "<?xml version=\"1.0\"?>\r\n<Respuesta><ErrorCode>12</ErrorCode><!-- " +
                           QByteArray(kLimite + 1024 * 1024, 'x') + " --></Respuesta>\r\n");
    const Numeracion_EDoc n = guardo(1);

    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lleno{kLimite, antes.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lleno), 0);
    dialogos->confirmAnswers.enqueue(true);
    const ESobre::Envio r = envio(n);
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    EXPECT_EQ(r, ESobre::Envio::Rechazado);
    EXPECT_EQ(leo_esobre(carpeta + "/Respuesta.xml"), "anterior");
    EXPECT_TRUE(leo_esobre(carpeta + "/log.txt").contains("No se pudo grabar Respuesta.xml"));
}

// The texts gathered before a question reach the clerk before it: a PDF that
// could not be made is told before the mail server's refusal is asked about;
// what is told after the last question comes back in the result.
TEST_P(SobreTest, TextsGatheredBeforeAQuestionAreShownBeforeIt)
{
    grabo_cfg("Debug", "Pdf", "1");
    grabo_cfg("Debug", "PdfDestino", tempDir() + "/no_existe");
    const Numeracion_EDoc n = guardo(7);
    // The PDF of an earlier try is there, so the mail goes out and is refused.
    QFile viejo(pdf(n.NroDoc));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("%PDF-1.4");
    viejo.close();
    smtp->refuse(kCorreoCliente);
    dialogos->confirmAnswers << false;

    const ESobre::Envio r = envio(n);
    EXPECT_EQ(r, ESobre::Envio::Registrado);
    ASSERT_EQ(dialogos->messages.size(), 2) << dialogos->allTexts().join(" | ").toStdString();
    EXPECT_EQ(dialogos->messages[0].kind, orv::MsgKind::Error);
    EXPECT_TRUE(dialogos->messages[0].text.startsWith("No se encontro directorio PDF configurado: "));
    EXPECT_EQ(dialogos->messages[1].kind, orv::MsgKind::Confirmation);
    EXPECT_TRUE(dialogos->messages[1].text.endsWith("\n¿Quiere volver a intentar enviar?"));
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join(" | ").toStdString();

    // Without a question, the same texts come back in the result, and
    // nothing is shown.
    sobre->pregunta = nullptr;
    dialogos->clear();
    const ESobre::Envio otro = envio(guardo(8));
    EXPECT_EQ(otro, ESobre::Envio::Registrado);
    EXPECT_TRUE(dialogos->messages.isEmpty());
    ASSERT_EQ(otro.errores.size(), 2) << otro.errores.join(" | ").toStdString();
    EXPECT_TRUE(otro.errores[0].startsWith("No se encontro directorio PDF configurado: "));
    EXPECT_EQ(otro.errores[1], "No se encontro archivo pdf");
}

// A file of the PDF's name left from before (a document of the testing
// environment numbered alike) is not the CFE just sent: when the sending
// writes no PDF, because the clerk chose no PDF among the print-job
// outputs, the client is not mailed that file.
TEST_P(SobreTest, OnlyThePdfTheSendingWroteIsMailed)
{
    config->vxml = true;
    // With the print-job output the PDF is opened once written.
    const orv::Abridor abridor = orv::setAbridor([](const QUrl &) { return true; });
    const QByteArray viejo = "%PDF-1.4 otro documento del mismo nombre";
    const struct {
        TReportResult elegido;
        bool mailed;
    } casos[] = {{RepNone, false}, {RepPdf, true}};
    int numero = 40;
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.elegido));
        const PreguntasReporte previas =
            TReporteFr3::setPreguntas({[&](const TReporteFr3 &) { return c.elegido; }, {}});
        const Numeracion_EDoc n = guardo(++numero);
        QFile archivo(pdf(n.NroDoc));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(viejo);
        archivo.close();
        const qsizetype antes = smtp->mails().size();

        const ESobre::Envio r = envio(n);
        TReporteFr3::setPreguntas(previas);
        EXPECT_EQ(r, ESobre::Envio::Registrado);
        const EDocumento &d = *sobre->get_item(0);
        EXPECT_EQ(d.EmailEnviado, c.mailed);
        ASSERT_EQ(smtp->mails().size(), antes + (c.mailed ? 1 : 0));
        if (c.mailed) {
            const QList<PartMime> partes = partes_mime(smtp->mails().last().data);
            ASSERT_EQ(partes.size(), 2);
            EXPECT_NE(partes[1].body, viejo);
            EXPECT_EQ(partes[1].body, leo_esobre(pdf(n.NroDoc)));
        } else {
            EXPECT_EQ(r.errores, QStringList{"No se encontro archivo pdf"});
        }
    }
    orv::setAbridor(abridor);
}

TEST_P(SobreTest, CoverNamesTheReceiverByEnvironmentAndNumbersEveryEnvelope)
{
    sobre->add();
    const struct {
        int ambiente;
        bool prueba;
        const char *rut;
    } casos[] = {
        {0, false, "219999830019"}, {1, false, "219999830019"}, {2, false, "214844360018"}, {2, true, "219999830019"}};
    int anterior = 0;
    for (const auto &c : casos) {
        config->Ambiente = c.ambiente;
        const QString caratula = sobre->Xml_Caratula(QString(), 0, c.prueba);
        EXPECT_TRUE(caratula.contains(QStringLiteral("<RutReceptor>%1</RutReceptor>").arg(c.rut))) << c.ambiente;
        EXPECT_TRUE(caratula.contains("<X509Certificate></X509Certificate>"));
        EXPECT_TRUE(caratula.contains("<Fecha>2024-05-02T10:30:00-03:00</Fecha>"));
        EXPECT_TRUE(caratula.contains("<CantCFE>1</CantCFE>"));
        EXPECT_EQ(sobre->id, anterior + 1);
        anterior = sobre->id;
    }
    EXPECT_EQ(filas("select codigo, fechaEnv from DGI00001 where codigo = 1"), QStringList{"1|20240502T10:30:00"});
    EXPECT_TRUE(sobre->Xml_Caratula(QString(), 77, false).contains("<Idemisor>77</Idemisor>"));
    EXPECT_EQ(cuenta("select count(*) from DGI00001"), 4);

    // A document the writer refuses is not sent, and its envelope number is spent.
    const Numeracion_EDoc n = guardo(5);
    const ESobre::Envio r = sobre->envio_documento(
        [&](EDocumento &d) {
            lleno(d, n);
            d.Lineas.Clear();
            return true;
        },
        false);
    EXPECT_EQ(r, ESobre::Envio::ErrorCFE);
    EXPECT_EQ(r.errores, QStringList{"Error: El documento no tiene líneas"});
    EXPECT_TRUE(dialogos->messages.isEmpty());
    EXPECT_EQ(cuenta("select count(*) from DGI00001"), 5);
    EXPECT_EQ(ws->count(Route::EDoc), 0);
    EXPECT_EQ(sobre->envio_documento([](EDocumento &) { return false; }, false), ESobre::Envio::NoEnviado);
}

TEST_P(SobreTest, QrStoreKeepsTheTextInPiecesOfTwoHundredTenToARow)
{
    QString qr;
    for (int i = 0; i < 4500; ++i)
        qr += QChar(u'A' + i % 26);
    sobre->GuardarQR("111", "A", qr, 57);
    EXPECT_EQ(cuenta("select count(*) from DGI00007"), 3);
    EXPECT_EQ(filas("select length(txt1) as l1, length(txt2) as l2, length(txt3) as l3, txt4 from DGI00007 "
                    "where orden = 3"),
              QStringList{"200|200|100|"});
    EXPECT_EQ(sobre->Get_QR("111", "A", 57), qr);

    sobre->GuardarQR("111", "A", qr.left(2000), 57);
    EXPECT_EQ(cuenta("select count(*) from DGI00007"), 1);
    EXPECT_EQ(sobre->Get_QR("111", "A", 57), qr.left(2000));
    sobre->GuardarQR("111", "A", QString(), 57);
    EXPECT_EQ(cuenta("select count(*) from DGI00007"), 0);
    EXPECT_EQ(sobre->Get_QR("111", "A", 57), "");

    const QByteArray png("\x89PNG\r\n\x1a\nimagen");
    sobre->GuardarQR("111", "B", QString::fromLatin1(png.toBase64()), 1);
    EXPECT_EQ(sobre->Get_QR_Decodificado("111", "B", 1), png);
}

// The answer read into the envelope's documents, without PDF folder or mail.
TEST_P(SobreTest, AnswerFillsTheDocumentsItNamesAndTheRegisterKeepsItsState)
{
    config->dirPdf.clear();
    config->GenerarEmail = 0;
    sobre->Xml_Caratula(QString(), 1, false);
    auto documento = [&](const QString &serie, int numero) {
        EDocumento *d = sobre->add();
        d->TipoCFE = "111";
        d->Serie = serie;
        d->Numero = numero;
        d->fecha = QDate(2024, 5, 2);
        d->Cae_Id = "NUMERACION";
        d->CaeFechaVenc = "2099-12-31";
        return d;
    };
    auto respuesta = [](const QString &serie, int numero, const QString &link, const QString &cae) {
        return QStringLiteral("<R><Docs><Doc><NumeroDoc>%1</NumeroDoc><SerieDoc>%2</SerieDoc><TipoDoc>111</TipoDoc>"
                              "<Link>%3</Link><QR>UVI=</QR><CodigoSeguridad>XyZ123</CodigoSeguridad>"
                              "<CaeID>%4</CaeID><CaeDesde>1</CaeDesde><CaeHasta>500</CaeHasta>"
                              "<CaeVenc>2030-01-01</CaeVenc></Doc></Docs></R>")
            .arg(numero)
            .arg(serie, link, cae);
    };

    // A document without number or series takes the answer's; of two that
    // match, the last one gets the answer, and the other is not registered.
    EDocumento *primero = documento("", 0);
    EDocumento *segundo = documento("A", 57);
    const QString link(250, u'L');
    EXPECT_FALSE(sobre->proceso_respuesta(respuesta("A", 57, link, ""), false, false));
    EXPECT_EQ(sobre->errores(), QStringList{"Error ws: la respuesta no nombra el documento 111  0 (nombra 111 A 57)"});
    EXPECT_EQ(primero->CodSeg, "");
    EXPECT_EQ(segundo->CodSeg, "XyZ123");
    EXPECT_EQ(segundo->Link, link);
    // A link of 250 characters keeps its first 200; an answer without CAE
    // leaves the numbering's.
    EXPECT_EQ(filas("select serie, numero, estado, CodSeg, length(Link) as largo, CaeId from DGI00002"),
              QStringList{"A|57|IN|XyZ123|200|NUMERACION"});
    EXPECT_EQ(sobre->Get_QR("111", "A", 57), "UVI=");

    sobre->Clear();
    primero = documento("", 0);
    EXPECT_TRUE(sobre->proceso_respuesta(respuesta("B", 9, "x", "90CAE"), false, false));
    EXPECT_EQ(primero->Serie, "B");
    EXPECT_EQ(primero->Numero, 9);
    EXPECT_EQ(primero->Cae_Id, "90CAE");
    EXPECT_EQ(primero->CaeNroHasta, 500);

    // Sent again after a state query changed the state: the state stays,
    // the data are rewritten.
    exec(db(), "update DGI00002 set estado = 'AE', CodSeg = 'viejo' where numero = 57");
    sobre->Clear();
    documento("A", 57);
    EXPECT_TRUE(sobre->proceso_respuesta(respuesta("A", 57, "nuevo", "90CAE"), false, false));
    EXPECT_EQ(filas("select estado, CodSeg, Link, CaeId from DGI00002 where numero = 57"),
              QStringList{"AE|XyZ123|nuevo|90CAE"});

    // Two documents, one answered: the other is reported and left alone.
    sobre->Clear();
    documento("C", 1);
    documento("C", 2);
    dialogos->clear();
    EXPECT_FALSE(sobre->proceso_respuesta(respuesta("C", 1, "x", ""), false, false));
    EXPECT_EQ(sobre->errores(), QStringList{"Error ws: la respuesta no nombra el documento 111 C 2 (nombra 111 C 1)"});
    EXPECT_EQ(filas("select numero from DGI00002 where serie = 'C'"), QStringList{"1"});
}

// An envelope holding a numbered document and one still without number:
// the answer naming the numbered one is its own, whichever comes last.
TEST_P(SobreTest, AnswerGoesToTheDocumentOfItsNumberBeforeOneWithoutNumber)
{
    config->dirPdf.clear();
    config->GenerarEmail = 0;
    sobre->Xml_Caratula(QString(), 1, false);
    EDocumento *numerado = sobre->add();
    numerado->TipoCFE = "111";
    numerado->Serie = "A";
    numerado->Numero = 57;
    numerado->Codigo = 5;
    numerado->fecha = QDate(2024, 5, 2);
    EDocumento *sinNumero = sobre->add();
    sinNumero->TipoCFE = "111";
    sinNumero->Codigo = 6;
    sinNumero->fecha = QDate(2024, 5, 2);

    EXPECT_FALSE(
        sobre->proceso_respuesta("<R><Docs><Doc><NumeroDoc>57</NumeroDoc><SerieDoc>A</SerieDoc><TipoDoc>111</TipoDoc>"
                                 "<CodigoSeguridad>XyZ123</CodigoSeguridad></Doc></Docs></R>",
                                 false, false));
    EXPECT_EQ(numerado->CodSeg, "XyZ123");
    EXPECT_EQ(sinNumero->Numero, 0);
    EXPECT_EQ(sinNumero->CodSeg, "");
    EXPECT_EQ(filas("select serie, numero, CodSeg, CodigoDoc from DGI00002"), QStringList{"A|57|XyZ123|5"});
}

// Documents still without number take the numbers the answer gives in the
// order they went in the envelope, each with its own register row.
TEST_P(SobreTest, DocumentsWithoutNumberTakeTheAnsweredNumbersInTheirOrder)
{
    config->dirPdf.clear();
    config->GenerarEmail = 0;
    sobre->Xml_Caratula(QString(), 1, false);
    for (int codigo : {5, 6, 7}) {
        EDocumento *d = sobre->add();
        d->TipoCFE = "111";
        d->Codigo = codigo;
        d->fecha = QDate(2024, 5, 2);
    }
    QString docs;
    for (const char *n : {"57", "58", "59"})
        docs += QStringLiteral("<Doc><NumeroDoc>%1</NumeroDoc><SerieDoc>A</SerieDoc><TipoDoc>111</TipoDoc>"
                               "<CodigoSeguridad>S%1</CodigoSeguridad></Doc>")
                    .arg(QLatin1String(n));

    EXPECT_TRUE(
        sobre->proceso_respuesta(QStringLiteral("<R><Docs>") + docs + QStringLiteral("</Docs></R>"), false, false));
    EXPECT_EQ(filas("select CodigoDoc, serie, numero, CodSeg from DGI00002 order by numero"),
              (QStringList{"5|A|57|S57", "6|A|58|S58", "7|A|59|S59"}));
}

// Once its row is committed the answer is registered: a failure of the mail
// after it is told as such, not as an answer that could not be registered.
TEST_P(SobreTest, MailFailingAfterTheRegisterKeepsTheAnswerRegistered)
{
    config->dirPdf.clear();
    sobre->Xml_Caratula(QString(), 1, false);
    EDocumento *d = sobre->add();
    d->TipoCFE = "111";
    d->TipoDocImp = "F";
    d->Serie = "A";
    d->Numero = 57;
    d->Codigo = 5;
    d->fecha = QDate(2024, 5, 2);
    // What decides whether the type is mailed can no longer be read.
    exec(db(), QStringLiteral("drop table DGI00009"));

    EXPECT_TRUE(
        sobre->proceso_respuesta("<R><Docs><Doc><NumeroDoc>57</NumeroDoc><SerieDoc>A</SerieDoc><TipoDoc>111</TipoDoc>"
                                 "<CodigoSeguridad>XyZ123</CodigoSeguridad></Doc></Docs></R>",
                                 false, false));
    EXPECT_EQ(filas("select serie, numero, CodSeg, CodigoDoc from DGI00002"), QStringList{"A|57|XyZ123|5"});
    const QStringList errores = sobre->errores();
    ASSERT_EQ(errores.size(), 1) << errores.join(u'\n').toStdString();
    EXPECT_TRUE(errores.first().startsWith(QStringLiteral("No se pudo enviar el correo de ")))
        << errores.first().toStdString();
}

// A range kept from before ranges were checked numbers only what a CFE can
// carry, and the document goes out with that part of the range as its CAE's:
// with the stored bounds the writer would refuse it once numbered. So does
// a document registered, before the register kept the CAE, under such a
// range, and one whose register row keeps the stored bounds it was claimed
// under by an older release.
TEST_P(SobreTest, ADocumentNumberedFromARangeStoredPastTheCfeNumbersGoesOut)
{
    config->dirPdf.clear();
    config->GenerarEmail = 0;
    const struct {
        const char *nombre;
        int desde, hasta, tomado;
        bool suyo; // the number taken is the document's own, registered without its CAE
        int numero;
        QStringList cae; // DNro, HNro as posted
        bool conCae = false; // the document's own row keeps the range's stored bounds
    } casos[] = {
        {"stored from 0", 0, 100000, 0, false, 1, {"1", "100000"}},
        {"stored past seven digits", 9999998, 10000005, 9999998, false, 9999999, {"9999998", "9999999"}},
        {"stored from 0, the document registered without its CAE", 0, 100000, 5, true, 5, {"1", "100000"}},
        {"stored from 0, the document registered with those bounds", 0, 100000, 5, true, 5, {"1", "100000"}, true},
        {"stored past seven digits, registered with those bounds",
         9999990,
         10000005,
         9999995,
         true,
         9999995,
         {"9999990", "9999999"},
         true},
    };
    int codigo = 40;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ++codigo;
        exec(db(), QStringLiteral("delete from DGI00002"));
        exec(db(),
             QStringLiteral("update DGI00005 set nro_inicio = %1, nro_fin = %2 where 1=1").arg(c.desde).arg(c.hasta));
        if (c.suyo && c.conCae)
            exec(db(), QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, TipoDoc, CodigoDoc, CaeId, "
                                      "CaeDesde, CaeHasta, CaeVenc) "
                                      "values ('111', 'A', %1, 'F', %2, '%3', %4, %5, '2030-12-31')")
                           .arg(c.tomado)
                           .arg(codigo)
                           .arg(QLatin1String(kCae))
                           .arg(c.desde)
                           .arg(c.hasta));
        else if (c.suyo)
            exec(db(), QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, TipoDoc, CodigoDoc) "
                                      "values ('111', 'A', %1, 'F', %2)")
                           .arg(c.tomado)
                           .arg(codigo));
        else if (c.tomado > 0)
            exec(db(),
                 QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, CaeId) values ('111', 'A', %1, '%2')")
                     .arg(c.tomado)
                     .arg(QLatin1String(kCae)));
        dialogos->clear();
        const Numeracion_EDoc n = guardo(codigo);
        ASSERT_EQ(n.NroDoc, c.numero);
        EXPECT_EQ(QStringList({QString::number(n.CaeDesde), QString::number(n.CaeHasta)}), c.cae);
        // A claim keeps them in the register for a sending again; the
        // document's own row is left as it was.
        EXPECT_EQ(filas(QStringLiteral("select CaeDesde, CaeHasta from DGI00002 where numero = %1").arg(c.numero)),
                  QStringList{c.conCae ? QStringLiteral("%1|%2").arg(c.desde).arg(c.hasta)
                              : c.suyo ? QStringLiteral("~|~")
                                       : c.cae.join(u'|')});
        ASSERT_EQ(envio(n), ESobre::Envio::Registrado) << dialogos->allTexts().join(" | ").toStdString();
        QDomDocument sobreDom;
        ASSERT_TRUE(sobreDom.setContent(ws->last(Route::EDoc).envelopeBytes));
        EXPECT_EQ(texto_de(sobreDom, "Nro"), QString::number(c.numero));
        EXPECT_EQ(QStringList({texto_de(sobreDom, "DNro"), texto_de(sobreDom, "HNro")}), c.cae);
    }
}

TEST_P(SobreTest, PdfIsNamedByTypeSeriesAndNumberInItsFolder)
{
    EDocumento d;
    d.TipoCFE = "111";
    d.Serie = "A";
    d.Numero = 1234;
    EXPECT_EQ(ESobre::Nombre_Pdf(d), "111A0000001234.pdf");

    // A folder that is not there is said; no folder at all is no PDF.
    sobre->Xml_Caratula(QString(), 1, false);
    sobre->DirPdf = tempDir() + "/no_existe";
    dialogos->clear();
    EXPECT_FALSE(sobre->Generar_Pdf(d, false, false));
    ASSERT_EQ(sobre->errores().size(), 1);
    EXPECT_TRUE(sobre->errores().first().startsWith("No se encontro directorio PDF configurado: "));
    EXPECT_TRUE(sobre->errores().first().endsWith("No se genero el PDF."));
    sobre->DirPdf.clear();
    EXPECT_FALSE(sobre->Generar_Pdf(d, false, false));
    EXPECT_TRUE(sobre->errores().isEmpty());
    EXPECT_TRUE(dialogos->messages.isEmpty());
}

ORV_DB_TEST_SUITE(SobreTest);

// The answer reader on its own: what is an answer and what is not.
TEST(RespuestaEDoc, ReadsDocumentsErrorsAndRefusesWhatIsNoAnswer)
{
    const RespuestaEDoc docs =
        leo_respuesta_edoc("<x:Resp xmlns:x=\"urn:x\"><Docs><a><x:numerodoc> 12 </x:numerodoc><SerieDoc>A</SerieDoc>"
                           "<TIPODOC>111</TIPODOC><CaeID></CaeID><CaeDesde>5</CaeDesde></a><b/></Docs></x:Resp>");
    ASSERT_TRUE(docs.es_respuesta());
    ASSERT_EQ(docs.Docs.size(), 2);
    EXPECT_EQ(docs.Docs[0].NumeroDoc, 12);
    EXPECT_EQ(docs.Docs[0].TipoDoc, "111");
    EXPECT_EQ(docs.Docs[0].CaeDesde, 0); // only with a CAE code
    EXPECT_EQ(docs.Docs[1].NumeroDoc, 0);

    const RespuestaEDoc error = leo_respuesta_edoc("<R><ErrorCode>12</ErrorCode><ErrorMessage>No</ErrorMessage></R>");
    ASSERT_TRUE(error.es_respuesta());
    EXPECT_FALSE(error.conDocs);
    EXPECT_EQ(error.ErrorCode, 12);
    EXPECT_EQ(error.ErrorMessage, "No");

    for (const char *malo : {"", "Servicio en mantenimiento", "<R><Docs>", "<R><Otro/></R>", "<R><ns:Docs/></R>"})
        EXPECT_FALSE(leo_respuesta_edoc(malo).es_respuesta()) << malo;
    // Nested past what an answer may be: refused before a DOM is built.
    const QString hondo = QStringLiteral("<R><Docs>") + QStringLiteral("<a>").repeated(300) +
                          QStringLiteral("</a>").repeated(300) + QStringLiteral("</Docs></R>");
    EXPECT_EQ(leo_respuesta_edoc(hondo).error,
              QStringLiteral("la respuesta no es XML valido (el XML anida mas de 256 niveles)"));
}

TEST(RespuestaEDoc, BodyIsDecodedByTheCharsetItDeclares)
{
    const QString esperado = QStringLiteral("<R>Máquina</R>");
    EXPECT_EQ(texto_respuesta(esperado.toLatin1(), "text/xml; charset=ISO-8859-1"), esperado);
    EXPECT_EQ(texto_respuesta(esperado.toUtf8(), "text/xml; charset=\"utf-8\""), esperado);
    const QString declarado = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>Máquina</R>");
    EXPECT_EQ(texto_respuesta(declarado.toLatin1(), "text/xml"), declarado);
    EXPECT_EQ(texto_respuesta(esperado.toUtf8(), ""), esperado);
    EXPECT_EQ(texto_respuesta(esperado.toUtf8(), "text/xml; charset=no-existe"), esperado);
}
