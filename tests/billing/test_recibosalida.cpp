// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt leaving the program: the report template kept in rows of ten
// pieces, downloaded from the e-invoicing service or shipped with the
// program; the XML data text with every value escaped; the PDF laid out by
// the shipped template; the PDF mailed with its subject; the paper print.
#include "recibotest.h"

#include "herramientas.h"
#include "loopbacksmtp.h"
#include "testcertificates.h"
#include "variableentorno.h"

#include "common/error.h"
#include "common/numeros.h"
#include "common/tformatsettings.h"
#include "report/treportefr3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

using Route = FakeEfactService::Route;

// Reads the whole file as bytes. When it cannot be opened, it returns a text that names the file,
// so a comparison fails showing which file was unreadable.
QByteArray leo_recibosalida(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("cannot read " + archivo.toUtf8());
}

// Builds the path of a sample under the folder that ORV_TEST_DATA names, in its "recibo"
// subfolder.
QString datos(const QString &archivo)
{
    return qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/recibo/") + archivo;
}

// Every test here works on the receipt `r` of the base fixture. The fixture gives `r` a currency
// table that carries signs, and a folder where its PDFs are written.
class ReciboSalidaTest : public ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        // When the base was skipped or failed fatally, there is no usable database, so nothing
        // more is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The signs are written before the currency table below is loaded, so it reads them. The
        // PDF test expects "$ 800.00" and "U$S".
        exec(dna, "update D0000010 set signo = '$' where codigo = 858");
        exec(dna, "update D0000010 set signo = 'U$S' where codigo = 840");
        conSigno = std::make_unique<Tmonedas>(dna, false);
        // The links are copied, only the currency table is swapped, and the copy is handed back,
        // so every other link stays as the base set it.
        recibo::Vinculos v = r->vinculos();
        v.monedas = conSigno.get();
        r->vinculo(v);
        carpeta = tempDir() + QStringLiteral("/recibos");
        QDir().mkpath(carpeta);
    }
    void TearDown() override
    {
        // The table made after the base's setup is released before the base's teardown, the
        // reverse of the order they were made in.
        conSigno.reset();
        ReciboTest::TearDown();
    }

    // The server a receipt is mailed through, taking no certificate.
    void servidor_de_correo(const LoopbackSmtp &smtp)
    {
        configuracion->EnvioMail_Host = QStringLiteral("127.0.0.1");
        configuracion->EnvioMail_Port = smtp.port();
        configuracion->EnvioMail_valida_mail = false;
    }

    // The mail the receipt's PDF went out in to destino; none, with the
    // failure added, when it was not sent.
    std::optional<LoopbackSmtp::Mail> mando(const LoopbackSmtp &smtp, const QString &destino, const QString &pdf)
    {
        // The count is taken first because one server serves several cases in turn, so only a mail
        // beyond this count belongs to this send.
        const qsizetype antes = smtp.mails().size();
        try {
            r->enviarPorMail(destino, QStringLiteral("Recibo Nº 1"), pdf);
        } catch (const EOrvError &e) {
            // Records a non-fatal failure and returns none, so the caller's loop goes on to its
            // next case.
            ADD_FAILURE() << e.what();
            return std::nullopt;
        }
        // Exactly one more mail must arrive: none means nothing was sent, and two would be more
        // than this send should produce.
        if (smtp.mails().size() != antes + 1) {
            ADD_FAILURE() << "no mail reached the server";
            return std::nullopt;
        }
        return smtp.mails().last();
    }

    // Receipt 1 of a client named with "&", "<" and accents: 500 of an
    // invoice and 300 on account, paid with a dollar cheque of a bank named
    // with "&" and "<" and cash.
    void recibo_guardado()
    {
        // Clears the client's fields so that only the values set below are saved.
        clientes->inicializo();
        clientes->Nombre = QStringLiteral("NÚÑEZ & HIJOS <URUGUAY>");
        clientes->Direccion = QStringLiteral("Colonia 1234 {of. 2}");
        clientes->TipoDocumento = tdRut;
        clientes->NumeroDocumento = QStringLiteral("213333330011");
        clientes->Pais = 1;
        clientes->facturacion = 1;
        ASSERT_TRUE(clientes->salvo(false));
        cliente = clientes->Codigo;
        // An invoice of 1000, of which the receipt pays only 500; the other 300 goes on account
        // (invoice code 0).
        a = factura_guardada({1000});
        nuevo_recibo(1, cliente);
        // A fixed date, so the PDF can be checked for "05 de marzo de 2024".
        r->fecha = QDate(2024, 3, 5).startOfDay();
        item(a, 500);
        item(0, 300);
        // The PDF shows 40.0000 and 12.50 for this cheque. Since 12.5 × 40 = 500, adding the 300
        // in cash gives instruments that total the 800 of the items.
        pago(QStringLiteral("CHEQUE DIFERIDO"), 840, 12.5, 2, QStringLiteral("N<1>&2"), QDate(2024, 4, 5), 40);
        pago(QStringLiteral("EFECTIVO"), 858, 300);
        ASSERT_TRUE(r->salvo()) << cuadros();
    }

    // Owns the currency table that `r` links to, so it must live as long as `r` is used.
    std::unique_ptr<Tmonedas> conSigno;
    QString carpeta;
    // The client's and the invoice's codes, set by recibo_guardado; both are 0 until it runs.
    int cliente = 0, a = 0;
};
ORV_DB_TEST_SUITE(ReciboSalidaTest);

TEST_P(ReciboSalidaTest, TemplateIsKeptInRowsOfTenPiecesAndReadBackWhole)
{
    // 3375 bytes are 4500 characters of base64: three rows, the third
    // holding 500 characters in its first three pieces.
    QByteArray bytes;
    for (int i = 0; i < 3375; ++i)
        bytes += char(i * 7);
    const QString base64 = QString::fromLatin1(bytes.toBase64());
    ASSERT_EQ(base64.size(), 4500);
    r->salvo_plantilla(base64);
    // Rows hold 2000 characters, in ten pieces of 200 each. 4500 characters therefore fill two
    // rows, and the third row gets 500 of them: 200 + 200 + 100.
    EXPECT_EQ(cuenta("select count(*) from IMPRECPL"), 3);
    const QStringList tercera = filas("select orden, texto1, texto2, texto3, texto4, texto5, texto6, texto7, texto8, "
                                      "texto9, texto10 from IMPRECPL where orden = 3")
                                    .value(0)
                                    .split(u'|');
    ASSERT_EQ(tercera.size(), 11);
    EXPECT_EQ(tercera[0], QStringLiteral("3"));
    EXPECT_EQ(tercera[1] + tercera[2] + tercera[3], base64.mid(4000));
    EXPECT_EQ(tercera[3].size(), 100);
    for (int i = 4; i <= 10; ++i)
        EXPECT_TRUE(tercera[i].isEmpty() || tercera[i] == u'~') << i;
    QString junto;
    for (const QString &fila : filas("select texto1, texto2, texto3, texto4, texto5, texto6, texto7, texto8, texto9, "
                                     "texto10 from IMPRECPL order by orden"))
        junto += QString(fila).remove(u'|').remove(u'~');
    EXPECT_EQ(junto, base64);

    EXPECT_TRUE(r->cargar_plantilla());
    // The template in memory is the decoded bytes with a newline added at the end.
    EXPECT_EQ(r->Plantilla, bytes + '\n');
    EXPECT_TRUE(r->tienePlantillaFR3());
    // A second object reads it at its start.
    recibo otro(db());
    EXPECT_EQ(otro.Plantilla, bytes + '\n');

    // A shorter template replaces every row.
    r->salvo_plantilla(QStringLiteral("QUJD"));
    // Only row 1 remains and its second piece is empty, so rows 2 and 3 of the longer template
    // were deleted.
    EXPECT_EQ(filas("select orden, texto1, texto2 from IMPRECPL"), QStringList{"1|QUJD|"});
}

TEST_P(ReciboSalidaTest, WithoutAStoredTemplateTheShippedOneMakesThePdf)
{
    EXPECT_EQ(cuenta("select count(*) from IMPRECPL"), 0);
    // Returns false because no template is stored, yet it still fills Plantilla with the shipped
    // template.
    EXPECT_FALSE(r->cargar_plantilla());
    ASSERT_FALSE(r->Plantilla.isEmpty());
    EXPECT_EQ(r->Plantilla, plantilla_recibo_instalada());
    // The shipped template names the XMLPAGOS data set that datos_pdf_recibo fills.
    EXPECT_TRUE(r->Plantilla.contains("XMLPAGOS"));
    EXPECT_TRUE(r->tienePlantillaFR3());
}

// The office's template is downloaded at one workstation: the receipts the
// others make from then on are laid out by it, not by the one each held
// when it started.
TEST_P(ReciboSalidaTest, APdfIsLaidOutByTheTemplateAnotherWorkstationStored)
{
    recibo_guardado();
    const std::unique_ptr<DBConn> conexion = openSecond();
    // Another connection stands for another workstation: this object stores each template, and `r`
    // only prints.
    TRecibo otro(conexion.get());
    for (const char *titulo : {"RECIBO OFICIAL", "RECIBO DE COBRO"}) {
        SCOPED_TRACE(titulo);
        QByteArray fr3 = plantilla_recibo_instalada();
        ASSERT_TRUE(fr3.contains("Text=\"RECIBO\""));
        // The title is changed on each pass. The second title would not appear if `r` had kept the
        // first template it met.
        fr3.replace("Text=\"RECIBO\"", "Text=\"" + QByteArray(titulo) + '"');
        otro.salvo_plantilla(QString::fromLatin1(fr3.toBase64()));
        const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
        const QStringList paginas = paginas_pdf(pdf);
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(paginas.first().contains(QLatin1String(titulo))) << paginas.first().toStdString();
    }
}

TEST_P(ReciboSalidaTest, DownloadStoresOnlyATemplateTheServiceAnswers)
{
    const QString rut = QStringLiteral("211111110007");
    const QByteArray fr3 = plantilla_recibo_instalada();
    ws->setReceiptTemplate(fr3);
    // An empty return means the template was found and stored.
    EXPECT_EQ(r->descargar_plantilla(rut), QString());
    EXPECT_EQ(ws->last(Route::ReceiptTemplate).target, "/ws/recibo.exe?rut=211111110007");
    EXPECT_EQ(r->Plantilla, fr3 + '\n');
    // Rows needed, with division rounded up: for instance, 4500 characters give (4500 + 1999) /
    // 2000 = 3 rows.
    EXPECT_EQ(cuenta("select count(*) from IMPRECPL"), (fr3.toBase64().size() + 1999) / 2000);
    // A snapshot of the stored rows, so that each refused answer below can be shown to leave them
    // untouched.
    const QStringList guardada = filas("select * from IMPRECPL order by orden");

    // Nothing for the RUT: the caller gets what to tell, the stored template stays.
    ws->setReceiptTemplate(QByteArray());
    EXPECT_EQ(r->descargar_plantilla(rut), "No se encontro plantilla de Recibo para Rut: 211111110007");
    // The message is handed back to the caller; the object itself shows no dialog.
    EXPECT_TRUE(dialogos->allTexts().isEmpty());
    EXPECT_EQ(filas("select * from IMPRECPL order by orden"), guardada);

    // An error page, text that is no base64 and base64 of no report are
    // refused; the stored template stays.
    ws->setFailure(Route::ReceiptTemplate, FakeEfactService::Failure::Http500);
    EXPECT_THROW(r->descargar_plantilla(rut), EOrvError);
    ws->clearFailures();
    // The first body is not base64 at all. The second is valid base64, but what it decodes to is
    // not a report.
    for (const QByteArray &cuerpo : {QByteArray("<html>no</html>"), QByteArray("no es una plantilla").toBase64()}) {
        ws->setCannedReply(Route::ReceiptTemplate, 200, cuerpo, "text/plain");
        EXPECT_THROW(r->descargar_plantilla(rut), EOrvError) << cuerpo.constData();
    }
    EXPECT_EQ(filas("select * from IMPRECPL order by orden"), guardada);
    EXPECT_EQ(r->Plantilla, fr3 + '\n');

    // An answer folded in lines is stored without them.
    ws->setCannedReply(Route::ReceiptTemplate, 200, fr3.toBase64().insert(76, "\r\n"), "text/plain");
    r->descargar_plantilla(rut);
    EXPECT_EQ(filas("select * from IMPRECPL order by orden"), guardada);
}

TEST_P(ReciboSalidaTest, DataTextEscapesEveryValue)
{
    recibo_guardado();
    // A "<" in the issuer's RUT tests escaping of the settings' values as well. cargo() then
    // rereads them.
    exec(db(), "update DGI00004 set rut = '21111111000<7' where 1=1");
    config->cargo();
    // The sample holds placeholders for the invoice's number, the invoice's code and the client's
    // code, which are only known after saving.
    const QString esperado = QString::fromUtf8(leo_recibosalida(datos(QStringLiteral("recibo.xml"))))
                                 .arg(f->doy_Numero(a))
                                 .arg(a)
                                 .arg(cliente);
    EXPECT_EQ(r->xml_recibo().toStdString(), esperado.toStdString());
}

TEST_P(ReciboSalidaTest, PdfFromTheShippedTemplateShowsClientAmountsAndInstruments)
{
    recibo_guardado();
    const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
    // The file name is "Recibo" plus the number padded to eight digits (see archivo_pdf_recibo).
    EXPECT_EQ(pdf, carpeta + QStringLiteral("/Recibo00000001.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << cuadros();
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas.first();
    // The client's name is printed without accents or "<>", while the bank's name keeps "Ñ", "&"
    // and "<SUR>" as typed.
    for (const char *esperado :
         {"RECIBO", "RUT: 211111110007", "Número: 1", "Fecha: 05 de marzo de 2024",
          "Recibimos de: NUNEZ & HIJOS URUGUAY", "la suma de PESO URUGUAYO OCHOCIENTOS CON 0/100", "$ 800.00", "500.00",
          "CHEQUE DIFERIDO", "BANCO ÑANDÚ & CIA", "<SUR>", "N<1>&2", "05/04/2024", "U$S", "40.0000", "12.50",
          "EFECTIVO", "300.00", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // No folder, no template: raised for the form to tell, nothing written.
    QFile::remove(pdf);
    // A missing folder must raise EOrvError with its own message, not the missing-template
    // exception.
    try {
        r->imprimir_pdf(carpeta + QStringLiteral("/no"), r->xml_recibo(), false, true);
        ADD_FAILURE() << "written without a folder";
    } catch (const ESinPlantillaRecibo &) {
        ADD_FAILURE() << "a missing folder told as a missing template";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), "Directorio de Recibos Invalido");
    }
    // No template is stored in this test, so clearing the one in memory leaves the print with
    // none.
    r->Plantilla.clear();
    try {
        r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
        ADD_FAILURE() << "written without a template";
    } catch (const ESinPlantillaRecibo &e) {
        EXPECT_EQ(e.message(), "No se encontro Plantilla");
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Both failures reach the caller only as exceptions; no dialog is shown.
    EXPECT_TRUE(dialogos->allTexts().isEmpty());
}

// An item paid on account names no invoice: its PDF row says so, as the
// paper print does, instead of naming an invoice 0.
TEST_P(ReciboSalidaTest, AnItemOnAccountPrintsAsSuchAndNotAsInvoiceZero)
{
    recibo_guardado();
    const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
    // After printing, the report keeps the data sets it laid out, so the row values can be read
    // directly.
    const TReportDataSet *lineas = r->ReporteFRRecibo->DataSets.get_DataSetName(QStringLiteral("XMLLINEAS"));
    ASSERT_NE(lineas, nullptr);
    ASSERT_EQ(lineas->Records.size(), 2u);
    EXPECT_EQ(lineas->Records[0]->GetValue(QStringLiteral("FACTURA")), QString::number(f->doy_Numero(a)));
    EXPECT_EQ(lineas->Records[1]->GetValue(QStringLiteral("FACTURA")), QStringLiteral("A CUENTA"));
    const QString texto = paginas_pdf(pdf).join(u'\f');
    // "A CUENTA" followed by spaces and 300.00 on the same line of text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("A CUENTA +300\\.00")).match(texto).hasMatch())
        << texto.toStdString();
    // Rules out a lone "0" standing in front of 300.00 as an invoice number.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\s)0 +300\\.00")).match(texto).hasMatch())
        << texto.toStdString();
}

// A client or bank name stored before the boxes dropped pasted control
// characters (a vertical tab from a word processor) still gives the
// receipt's data text, and its PDF, with a blank in its place.
TEST_P(ReciboSalidaTest, ANameHoldingAControlCharacterStillGivesThePdf)
{
    recibo_guardado();
    clientes->inicializo();
    ASSERT_TRUE(clientes->cargo_por_id(cliente, false));
    // A vertical tab and a form feed. The data text gives a blank for each, so the name ends in a
    // blank, and accents are dropped as for any name.
    clientes->Nombre = QStringLiteral("NÚÑEZ\x0BHIJOS\x0C");
    ASSERT_TRUE(clientes->salvo(false)) << cuadros();
    const QString xml = r->xml_recibo();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ClienteNombre>NUNEZ HIJOS </ClienteNombre>"))) << xml.toStdString();
    QString pdf;
    // The exception is turned into a failure that carries its message, and the rest of the test is
    // stopped.
    try {
        pdf = r->imprimir_pdf(carpeta, xml, false, true);
    } catch (const EOrvError &e) {
        FAIL() << e.what();
    }
    ASSERT_TRUE(QFileInfo::exists(pdf)) << cuadros();
    EXPECT_TRUE(paginas_pdf(pdf).value(0).contains(QStringLiteral("Recibimos de: NUNEZ HIJOS")))
        << paginas_pdf(pdf).value(0).toStdString();
}

TEST_P(ReciboSalidaTest, MailCarriesItsSubjectAndThePdf)
{
    recibo_guardado();
    const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
    ASSERT_FALSE(pdf.isEmpty()) << cuadros();
    // Points ORV_CA_FILE at the test authority's certificate for the STARTTLS pass.
    const VariableEntorno ca{"ORV_CA_FILE", testcerts::caFile().toLocal8Bit()};
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls);
        LoopbackSmtp smtp(tls ? LoopbackSmtp::Mode::StartTls : LoopbackSmtp::Mode::Plain);
        smtp.requireLogin("cobros@orvelina.com.uy", "clave");
        configuracion->EnvioMail_Host = QStringLiteral("127.0.0.1");
        configuracion->EnvioMail_Port = smtp.port();
        configuracion->EnvioMail_Username = QStringLiteral("cobros@orvelina.com.uy");
        configuracion->EnvioMail_Password = QStringLiteral("clave");
        configuracion->EnvioMail_Nombre = QStringLiteral("Orvelina Cobranzas");
        configuracion->EnvioMail_cco = QStringLiteral("archivo@orvelina.com.uy");
        // Validation is switched on only for the STARTTLS server, whose certificate the file above
        // vouches for.
        configuracion->EnvioMail_valida_mail = tls;
        // The blanks around the address are dropped: the recipient arrives trimmed.
        ASSERT_NO_THROW(r->enviarPorMail(QStringLiteral(" pagos@cliente.com.uy "), QStringLiteral("Recibo Nº 1"), pdf))
            << cuadros();
        ASSERT_EQ(smtp.mails().size(), 1);
        const LoopbackSmtp::Mail m = smtp.mails().first();
        EXPECT_EQ(m.encrypted, tls);
        EXPECT_EQ(m.from, "cobros@orvelina.com.uy");
        // The copy address comes after the destination among the recipients, and it is not in the
        // "To" header (see the next test).
        EXPECT_EQ(m.recipients, (QList<QByteArray>{"pagos@cliente.com.uy", "archivo@orvelina.com.uy"}));
        const PartMime cabeza = parte_mime(m.data);
        // The "º" makes the subject go out as a UTF-8 encoded word in base64.
        EXPECT_EQ(cabeza.headers.value("subject"),
                  "=?UTF-8?B?" + QStringLiteral("Recibo Nº 1").toUtf8().toBase64() + "?=");
        const QList<PartMime> partes = partes_mime(m.data);
        ASSERT_EQ(partes.size(), 2);
        EXPECT_TRUE(partes[0].headers.value("content-type").startsWith("text/plain"));
        EXPECT_EQ(partes[1].headers.value("content-disposition"), "attachment; filename=\"Recibo00000001.pdf\"");
        // The attachment is compared byte for byte with the PDF written to disk.
        EXPECT_EQ(partes[1].body, leo_recibosalida(pdf));
    }

    // What keeps a mail from going: each told, nothing sent.
    configuracion->EnvioMail_valida_mail = false;
    // The server is closed when the lambda returns, which leaves a port on which nothing listens.
    const QString sinServidor = [] {
        LoopbackSmtp cerrado(LoopbackSmtp::Mode::Plain);
        return QString::number(cerrado.port());
    }();
    struct Caso {
        QString host, puerto, archivo, mensaje;
    };
    // The cases are: a PDF that does not exist, a blank host, and a host with no server behind the
    // port. The last message has the server's error appended to it, hence the prefix check.
    const Caso casos[] = {
        {"127.0.0.1", sinServidor, carpeta + "/Recibo00000009.pdf", "No se encontro el PDF del recibo"},
        {" ", sinServidor, pdf, "Faltan los datos de configuracion de mail"},
        {"127.0.0.1", sinServidor, pdf, "No se pondo enviar el recibo por mail, error : "},
    };
    for (const Caso &c : casos) {
        // Cleared for each case, so the check after it sees only what this case showed.
        dialogos->clear();
        configuracion->EnvioMail_Host = c.host;
        configuracion->EnvioMail_Port = c.puerto.toInt();
        try {
            r->enviarPorMail(QStringLiteral("pagos@cliente.com.uy"), QString(), c.archivo);
            ADD_FAILURE() << "sent: " << c.mensaje.toStdString();
        } catch (const EOrvError &e) {
            EXPECT_TRUE(e.message().startsWith(c.mensaje)) << e.message().toStdString();
        }
        EXPECT_TRUE(dialogos->allTexts().isEmpty()) << cuadros();
    }
}

// A client's address field may hold several addresses, as its CFEs are
// mailed to, and so may the copy of every receipt: each is a recipient of
// its own. A field with no address sends nothing.
TEST_P(ReciboSalidaTest, MailGoesToEveryAddressOfTheField)
{
    recibo_guardado();
    const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
    ASSERT_FALSE(pdf.isEmpty()) << cuadros();
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    servidor_de_correo(smtp);
    configuracion->EnvioMail_Username = QStringLiteral("cobros@orvelina.com.uy");
    const QByteArray pagos = "pagos@cliente.com.uy", tesoreria = "tesoreria@cliente.com.uy",
                     archivo = "archivo@orvelina.com.uy", auditoria = "auditoria@orvelina.com.uy";
    struct Caso {
        QString destino, cco;
        QList<QByteArray> para, ocultas;
    };
    // Addresses are separated by ';' or by blanks. Empty pieces and surrounding blanks are
    // ignored, and the copy field is split the same way.
    const Caso casos[] = {
        {"pagos@cliente.com.uy;tesoreria@cliente.com.uy", "", {pagos, tesoreria}, {}},
        {" pagos@cliente.com.uy ; ;tesoreria@cliente.com.uy ",
         "archivo@orvelina.com.uy; auditoria@orvelina.com.uy",
         {pagos, tesoreria},
         {archivo, auditoria}},
        {"pagos@cliente.com.uy tesoreria@cliente.com.uy", "archivo@orvelina.com.uy", {pagos, tesoreria}, {archivo}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.destino.toStdString() + " / " + c.cco.toStdString());
        configuracion->EnvioMail_cco = c.cco;
        const auto enviado = mando(smtp, c.destino, pdf);
        if (!enviado)
            continue;
        const LoopbackSmtp::Mail &m = *enviado;
        // Recipients come in order: the destinations first, then the hidden copies.
        EXPECT_EQ(m.recipients.join(' ').toStdString(), (c.para + c.ocultas).join(' ').toStdString());
        // Only the destinations appear in the "To" header, joined by ", ".
        EXPECT_EQ(parte_mime(m.data).headers.value("to").toStdString(), c.para.join(", ").toStdString());
    }

    // With a copy address set, a field that has no destination must still refuse, rather than send
    // to the copy alone.
    configuracion->EnvioMail_cco = QStringLiteral("archivo@orvelina.com.uy");
    const qsizetype antes = smtp.mails().size();
    for (const QString &destino : {QString(), QStringLiteral(" ; ")}) {
        try {
            r->enviarPorMail(destino, QStringLiteral("Recibo Nº 1"), pdf);
            ADD_FAILURE() << "sent to \"" << destino.toStdString() << '"';
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Direccion de correo de Cliente no definida"));
        }
    }
    EXPECT_EQ(smtp.mails().size(), antes);
}

// The sender is the login when that is an address; a server that takes no
// login, or one whose login is no address, sends from the address typed as
// the sender ("Remitente") instead of from none or from the login's name.
TEST_P(ReciboSalidaTest, MailComesFromAnAddress)
{
    recibo_guardado();
    const QString pdf = r->imprimir_pdf(carpeta, r->xml_recibo(), false, true);
    ASSERT_FALSE(pdf.isEmpty()) << cuadros();
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    servidor_de_correo(smtp);
    configuracion->EnvioMail_Password = QStringLiteral("clave");
    configuracion->EnvioMail_Nombre = QStringLiteral("Orvelina Cobranzas");
    // The cases are: a login that is an address, which wins even over a typed sender; no login,
    // which uses the trimmed sender; and a login that is no address, which also uses the sender.
    const struct {
        const char *usuario, *remitente, *desde;
    } casos[] = {
        {"cobros@orvelina.com.uy", "", "cobros@orvelina.com.uy"},
        {"cobros@orvelina.com.uy", "ventas@orvelina.com.uy", "cobros@orvelina.com.uy"},
        {"", " ventas@orvelina.com.uy ", "ventas@orvelina.com.uy"},
        {"apikey", "ventas@orvelina.com.uy", "ventas@orvelina.com.uy"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + " / " + c.remitente);
        configuracion->EnvioMail_Username = QString::fromLatin1(c.usuario);
        configuracion->EnvioMail_Remitente = QString::fromLatin1(c.remitente);
        const auto enviado = mando(smtp, QStringLiteral("pagos@cliente.com.uy"), pdf);
        if (!enviado)
            continue;
        const LoopbackSmtp::Mail &m = *enviado;
        EXPECT_EQ(m.from.toStdString(), c.desde);
        EXPECT_EQ(parte_mime(m.data).headers.value("from").toStdString(),
                  std::string("\"Orvelina Cobranzas\" <") + c.desde + '>');
        EXPECT_EQ(m.user.toStdString(), c.usuario); // the login stays what it was
    }
}

TEST_P(ReciboSalidaTest, PaperPrintFillsTheTemplateWithEveryValueEscaped)
{
    recibo_guardado();
    const QString carpetaRtf = tempDir() + QStringLiteral("/impresion");
    QDir().mkpath(carpetaRtf);
    // The paper print reads its template as Recibo.RTF from the folder it is given, and writes
    // recibido.rtf there.
    ASSERT_TRUE(QFile::copy(datos(QStringLiteral("recibo.rtf")), carpetaRtf + QStringLiteral("/Recibo.RTF")));
    // The print reads the stored instruments, not those in memory.
    pagos->inicializar();
    ASSERT_TRUE(r->imprime_rec(carpetaRtf)) << cuadros();
    // The instruments cleared from memory are back, two of them, read from the database.
    EXPECT_EQ(pagos->Count(), 2);
    EXPECT_EQ(leo_recibosalida(carpetaRtf + QStringLiteral("/recibido.rtf")).toStdString(),
              leo_recibosalida(datos(QStringLiteral("recibido.rtf"))).toStdString());

    QFile::remove(carpetaRtf + QStringLiteral("/Recibo.RTF"));
    EXPECT_FALSE(r->imprime_rec(carpetaRtf));
    // The size is 0 both for an empty file and for a missing one, so the failed print leaves no
    // filled output either way.
    EXPECT_EQ(QFileInfo(carpetaRtf + QStringLiteral("/recibido.rtf")).size(), 0);
}

// An instrument the template has no row for is not printed: the clerk is
// told before the print, as for the items; a template with a row for each,
// or one that shows no instruments at all, prints without a word.
TEST_P(ReciboSalidaTest, APaperTemplateWithoutARowForEachInstrumentIsTold)
{
    recibo_guardado();
    const QString carpetaRtf = tempDir() + QStringLiteral("/impresion");
    QDir().mkpath(carpetaRtf);
    const struct {
        int filas;
        const char *aviso;
    } casos[] = {
        {1, "La plantilla tiene lugar para 1 de los 2 pagos del recibo: los pagos que no caben no se imprimen."},
        {2, ""},
        {0, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.filas);
        // Two rows for the items, then as many instrument rows as the case asks for.
        QByteArray plantilla = "{\\rtf1\\ansi Recibo [numero  ]\\par\n";
        for (int i = 0; i < 2; ++i)
            plantilla += "[factura   ] [importe   ]\\par\n";
        for (int i = 0; i < c.filas; ++i)
            plantilla += "Nro [pago     ] Banco [banco              ]\\par\n";
        plantilla += "}\n";
        QFile f(carpetaRtf + QStringLiteral("/recibo.rtf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(plantilla);
        f.close();
        // Preset to a text the print never writes, so a print that leaves the warning untouched
        // fails the comparison with the expected text.
        QString aviso = QStringLiteral("sin escribir");
        ASSERT_TRUE(r->imprime_rec(carpetaRtf, &aviso)) << cuadros();
        EXPECT_EQ(aviso, QString::fromUtf8(c.aviso));
    }
}

// The data sets the PDF is laid out from, out of a data text from elsewhere.
TEST(ReciboPdf, DataSetsOfADataText)
{
    TReporteFr3 r;
    // The report is initialised before its data sets are filled.
    r.Inicializar();
    // A data text from outside the program. Document types "P" and "E" are known, while "X" is
    // not.
    datos_pdf_recibo(r, QStringLiteral("<xml><Rut>21</Rut><Numero>123</Numero><Fecha>20240305</Fecha>"
                                       "<MonedaNombre>DOLARES</MonedaNombre><Importe>1234.5</Importe>"
                                       "<ClienteRazon>ACME SA</ClienteRazon><Documentos>"
                                       "<Documento><Tipo>P</Tipo><FacturaNumero>7</FacturaNumero>"
                                       "<FacturaFecha>01/03/2024</FacturaFecha></Documento>"
                                       "<Documento><Tipo>E</Tipo></Documento><Documento><Tipo>X</Tipo></Documento>"
                                       "</Documentos><Pagos><Pago><TipoCambio>40.5</TipoCambio></Pago></Pagos></xml>"));
    const TReportDataSet *cab = r.DataSets.get_DataSetName(QStringLiteral("XMLCABEZAL"));
    ASSERT_NE(cab, nullptr);
    ASSERT_EQ(cab->Records.size(), 1u);
    const auto valor = [&](const char *campo) { return cab->Records.front()->GetValue(QLatin1String(campo)); };
    EXPECT_EQ(valor("NUMERO"), QStringLiteral("123"));
    // 1234.5 is shown with a thousands separator and two decimals.
    EXPECT_EQ(valor("IMPORTE"), QStringLiteral("1,234.50"));
    EXPECT_EQ(valor("FECHA"), QStringLiteral("05 de marzo de 2024"));
    EXPECT_EQ(valor("FECHADD"), QStringLiteral("05"));
    EXPECT_EQ(valor("FECHADDMM"), QStringLiteral("05 03"));
    EXPECT_EQ(valor("FECHADDMMM"), QStringLiteral("05 mar."));
    EXPECT_EQ(valor("FECHADDMMMM"), QStringLiteral("05 de marzo"));
    EXPECT_EQ(valor("FECHADDMMMMAAAA"), QStringLiteral("05 de marzo de 2024"));
    EXPECT_EQ(valor("CLIENTERAZON"), QStringLiteral("ACME SA"));
    EXPECT_EQ(valor("IMPORTELETRAS"), importe_en_letras(1234.5).toUpper());
    // The amount in words is preceded by 28 blanks and the currency's name.
    EXPECT_EQ(valor("IMPORTEMONEDALETRAS"), QString(28, u' ') + "DOLARES " + importe_en_letras(1234.5).toUpper());
    EXPECT_EQ(valor("ADENDA"), QString());

    const TReportDataSet *lineas = r.DataSets.get_DataSetName(QStringLiteral("XMLLINEAS"));
    ASSERT_EQ(lineas->Records.size(), 3u);
    EXPECT_EQ(lineas->Records[0]->GetValue(QStringLiteral("TIPO")), QStringLiteral("Pago Factura"));
    EXPECT_EQ(lineas->Records[0]->GetValue(QStringLiteral("FACTURA")), QStringLiteral("7"));
    EXPECT_EQ(lineas->Records[0]->GetValue(QStringLiteral("FECHAFACTURA")), QStringLiteral("01/03/2024"));
    EXPECT_EQ(lineas->Records[1]->GetValue(QStringLiteral("TIPO")), QStringLiteral("Entrega a cuenta"));
    // A type with no name of its own is passed through as it came.
    EXPECT_EQ(lineas->Records[2]->GetValue(QStringLiteral("TIPO")), QStringLiteral("X"));
    const TReportDataSet *pagos = r.DataSets.get_DataSetName(QStringLiteral("XMLPAGOS"));
    ASSERT_EQ(pagos->Records.size(), 1u);
    // The payment set always has its full nine fields, although the data text gave only the
    // exchange rate.
    EXPECT_EQ(pagos->Fields.size(), 9u);
    // The rate is kept as written, not reformatted to four decimals.
    EXPECT_EQ(pagos->Records[0]->GetValue(QStringLiteral("TC")), QStringLiteral("40.5"));

    EXPECT_EQ(archivo_pdf_recibo(QStringLiteral("123")), QStringLiteral("Recibo00000123"));
    // A number longer than eight digits is kept whole, without padding.
    EXPECT_EQ(archivo_pdf_recibo(QStringLiteral("123456789")), QStringLiteral("Recibo123456789"));
    TReporteFr3 otro;
    // A data text cut off in the middle is refused with an exception, on a report that has just
    // been built.
    EXPECT_THROW(datos_pdf_recibo(otro, QStringLiteral("<xml><Numero>1")), EOrvError);
}

} // namespace
