// SPDX-License-Identifier: LicenseRef-Orvelina
// A sent CFE's PDF found again, printed through CUPS (the command recorded),
// previewed, and mailed: who is mailed, what a refusing or absent server
// gives, copies, the body, and the receipt's mail.
#include "enviotest.h"

#include "common/lanzador.h"
#include "efactura/edocumento.h"
#include "report/impresionpdf.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

void escribo(const QString &archivo, const QByteArray &contenido)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

void pdf_real(const QString &archivo)
{
    QPdfWriter w(archivo);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("CFE"));
}

} // namespace

class CorreoTest : public EnvioTest {
protected:
    // Mails datos: the texts gathered come back in avisos, the questions go
    // through the dialogs as the program asks them.
    bool envio_correo()
    {
        avisos = AvisosEnvio{};
        avisos.pregunta = sobre->pregunta;
        return config->enviar_Email(datos, avisos);
    }
    AvisosEnvio avisos;

    void SetUp() override
    {
        EnvioTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        datos.TipoCFE = "111";
        datos.Serie = "A";
        datos.Numero = 7;
        datos.Tipo_doc_Receptor = 2;
        datos.Forma_Pago = 1;
        datos.DireccionMail = QLatin1String(kCorreoCliente);
        escribo(config->ruta_pdf("111", "A", 7), "%PDF-1.4 CFE");
        lanzador = orv::setLanzador([this](const QString &programa, const QStringList &argumentos) {
            lanzados << programa + u' ' + argumentos.join(u' ');
            return true;
        });
        ejecutor = orv::setEjecutor([this](const QString &programa, const QStringList &argumentos, int, const QString &) {
            lanzados << programa + u' ' + argumentos.join(u' ');
            return lpAcepta;
        });
        abridor = orv::setAbridor([this](const QUrl &url) {
            abiertos << url.toLocalFile();
            return visor;
        });
        impresoras = setListaImpresoras([] { return QStringList{"Oficina", "Deposito"}; });
        // The clerk's printer choice, answered as the print dialog would be.
        elige = setEligeImpresora([this](const QString &actual, int copias) -> std::optional<EleccionImpresora> {
            const auto e = dialogos->choosePrinter(QStringLiteral("Imprimir"), actual, copias, false);
            if (!e)
                return std::nullopt;
            return EleccionImpresora{e->printer, e->copies};
        });
    }
    void TearDown() override
    {
        orv::setLanzador(lanzador);
        orv::setEjecutor(ejecutor);
        orv::setAbridor(abridor);
        setListaImpresoras(impresoras);
        setEligeImpresora(elige);
        EnvioTest::TearDown();
    }

    TDatos_para_Mail datos;
    QStringList lanzados;
    QStringList abiertos;
    bool lpAcepta = true;
    bool visor = true; // the desktop has a program that shows PDFs
    orv::Lanzador lanzador;
    orv::Ejecutor ejecutor;
    orv::Abridor abridor;
    ListaImpresoras impresoras;
    EligeImpresora elige;
};

// Whether this document and this receiver are mailed at all.
TEST_P(CorreoTest, SettingsAndReceiverDecideTheMail)
{
    const QString prefijo = "No se pudo enviar Documento E-Factura Nro: 7 a destinatario de correo\n";
    const struct {
        int generar, tipoDoc, receptor, pago;
        const char *direccion;
        bool enviado;
        QString mensaje;
    } casos[] = {
        {2, 3, 2, 1, kCorreoCliente, true, ""},
        {1, 3, 3, 1, kCorreoCliente, true, ""},
        {1, 3, 2, 1, kCorreoCliente, false, ""}, // receivers with RUT are not mailed
        {2, 1, 2, 2, kCorreoCliente, false, ""}, // only cash documents
        {2, 2, 2, 2, kCorreoCliente, true, ""},
        {2, 0, 2, 1, kCorreoCliente, false, ""},
        {0, 3, 2, 1, "sin arroba", false, ""},
        {2, 3, 2, 1, "sin arroba", false, prefijo + "Direccion de correo \"sin arroba\" invalida"},
        {2, 3, 2, 1, "", false, prefijo + "Direccion de correo de Cliente no definida"},
    };
    int correos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(c.generar)
                         .arg(c.tipoDoc)
                         .arg(c.receptor)
                         .arg(c.pago)
                         .arg(c.direccion)
                         .toStdString());
        config->GenerarEmail = c.generar;
        config->TipoDocEmail = c.tipoDoc;
        datos.Tipo_doc_Receptor = c.receptor;
        datos.Forma_Pago = c.pago;
        datos.DireccionMail = QString::fromLatin1(c.direccion);
        dialogos->clear();
        EXPECT_EQ(envio_correo(), c.enviado);
        EXPECT_EQ(avisos.errores, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_TRUE(dialogos->messages.isEmpty());
        correos += c.enviado ? 1 : 0;
        EXPECT_EQ(smtp->mails().size(), correos);
    }

    // A type the catalogue does not mail.
    exec(db(), "update DGI00009 set email = 0 where codigo = '111'");
    config->GenerarEmail = 2;
    config->TipoDocEmail = 3;
    datos.DireccionMail = QLatin1String(kCorreoCliente);
    EXPECT_FALSE(envio_correo());
    EXPECT_EQ(smtp->mails().size(), correos);
}

TEST_P(CorreoTest, MailCarriesCopiesBodyAndThePdf)
{
    config->GenerarEmail = 2;
    config->TipoDocEmail = 3;
    config->Mail.CC = "copia@orvelina.com.uy;;perdida@orvelina.com.uy";
    config->Mail.Bcc = " archivo@orvelina.com.uy ";
    datos.DireccionMail = "uno@cliente.com; \"dos@cliente.com\"";
    exec(db(), "create table C0000038 (orden integer, texto varchar(200))");
    exec(db(), "insert into C0000038 (orden, texto) values (2, 'Saludos.')");
    exec(db(), "insert into C0000038 (orden, texto) values (1, 'Adjuntamos su factura electronica.')");
    ASSERT_TRUE(envio_correo());
    ASSERT_EQ(smtp->mails().size(), 1);
    const LoopbackSmtp::Mail m = smtp->mails().first();
    EXPECT_EQ(m.from, "cfe@orvelina.com.uy");
    EXPECT_EQ(m.recipients, QList<QByteArray>({"uno@cliente.com", "dos@cliente.com", "copia@orvelina.com.uy",
                                               "archivo@orvelina.com.uy"}));
    const QList<PartMime> partes = partes_mime(m.data);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(QString::fromUtf8(partes[0].body), "Adjuntamos su factura electronica.\r\nSaludos.");
    EXPECT_TRUE(partes[1].headers.value("content-disposition").contains("111A0000000007.pdf"));
    EXPECT_EQ(partes[1].body, "%PDF-1.4 CFE");
}

// A mail the server refuses is not sent: the clerk is told and may try
// again; a server that does not answer is asked about, or with the silence
// switch tried three times.
TEST_P(CorreoTest, RefusedOrUnreachableServerIsNoMailSent)
{
    config->GenerarEmail = 2;
    config->TipoDocEmail = 3;
    smtp->refuse(kCorreoCliente);
    dialogos->confirmAnswers << true << false;
    EXPECT_FALSE(envio_correo());
    const QStringList preguntas = dialogos->texts(orv::MsgKind::Confirmation);
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_TRUE(preguntas[0].startsWith("Se genero el siguiente error:\n'el servidor de correo rechazo el envio (550"))
        << preguntas[0].toStdString();
    EXPECT_TRUE(preguntas[0].endsWith("\n¿Quiere volver a intentar enviar?"));
    EXPECT_TRUE(smtp->mails().isEmpty());

    config->Mail.Port = LoopbackServer::closedPort();
    dialogos->clear();
    dialogos->confirmAnswers << true << true << false;
    EXPECT_FALSE(envio_correo());
    EXPECT_EQ(dialogos->texts(orv::MsgKind::Information),
              QStringList(3, "No se pudo conectar a Servidor de Emails, Enviar de nuevo?"));
    config->Mail.Silence = true;
    dialogos->clear();
    EXPECT_FALSE(envio_correo());
    EXPECT_TRUE(dialogos->messages.isEmpty());

    // A PDF that is not there: said, unless silenced.
    QFile::remove(config->ruta_pdf("111", "A", 7));
    EXPECT_FALSE(envio_correo());
    EXPECT_TRUE(dialogos->messages.isEmpty());
    EXPECT_TRUE(avisos.errores.isEmpty());
    config->Mail.Silence = false;
    EXPECT_FALSE(envio_correo());
    EXPECT_EQ(avisos.errores, QStringList{"No se encontro archivo pdf"});
    EXPECT_TRUE(dialogos->messages.isEmpty());
}

// With the silence switch ("No Notificar Errores al enviar") a mail the
// server refuses is not sent and nothing is asked: a batch of documents
// would otherwise stop at every one.
TEST_P(CorreoTest, WithTheSilenceSwitchARefusedMailAsksNothing)
{
    config->GenerarEmail = 2;
    config->TipoDocEmail = 3;
    config->Mail.Silence = true;
    smtp->refuse(kCorreoCliente);
    dialogos->confirmAnswers << true << false;
    EXPECT_FALSE(envio_correo());
    EXPECT_TRUE(dialogos->messages.isEmpty()) << dialogos->allTexts().join(u'|').toStdString();
    EXPECT_TRUE(avisos.errores.isEmpty());
    EXPECT_TRUE(smtp->mails().isEmpty());
    EXPECT_EQ(dialogos->confirmAnswers.size(), 2); // none taken
}

TEST_P(CorreoTest, PdfFoldersAndNamesByType)
{
    config->dirPdf = "/cfe";
    config->dirRecibos = "/recibos";
    config->dirRemitos = "/remitos";
    EXPECT_EQ(config->ruta_pdf("R11", "A", 12), "/cfe/111A0000000012.pdf");
    EXPECT_EQ(config->ruta_pdf("R01", "A", 12), "/cfe/101A0000000012.pdf");
    EXPECT_EQ(config->ruta_pdf("R00", "A", 12), "/recibos/Recibo00000012.pdf");
    EXPECT_EQ(config->ruta_pdf("181", "A", 12), "/remitos/181A0000000012.pdf");
    // A series from an answer or typed by the clerk never takes the name out
    // of its folder.
    EXPECT_EQ(config->ruta_pdf("111", "/../../x", 3), "/cfe/111_______x0000000003.pdf");
    EXPECT_EQ(config->ruta_pdf("181", "Ñ.", 3), "/remitos/181Ñ_0000000003.pdf");
    EXPECT_EQ(config->imprimir_PDF(true, "../111", "A", "5", QString(), 1),
              "No se encontro archivo /cfe/___111A0000000005.pdf");
}

TEST_P(CorreoTest, ReceiptMailAndItsFailures)
{
    config->dirRecibos = tempDir();
    escribo(config->ruta_pdf("R00", QString(), 12), "%PDF-1.4 recibo");
    const QStringList cuerpo{"Su recibo."};
    AvisosEnvio avisos;
    ASSERT_TRUE(config->enviar_Recibo("12", "pagos@cliente.com", "auditoria@orvelina.com.uy", false, &cuerpo, avisos));
    EXPECT_TRUE(avisos.errores.isEmpty());
    ASSERT_EQ(smtp->mails().size(), 1);
    EXPECT_EQ(smtp->mails().first().recipients, QList<QByteArray>({"pagos@cliente.com", "auditoria@orvelina.com.uy"}));
    EXPECT_EQ(parte_mime(smtp->mails().first().data).headers.value("subject"), "Recibo Electronico");

    smtp->refuse("pagos@cliente.com");
    // What goes wrong is told to the caller, which shows it; nothing is shown here.
    EXPECT_FALSE(config->enviar_Recibo("12", "pagos@cliente.com", "", false, nullptr, avisos));
    EXPECT_EQ(avisos.errores, QStringList{"No se pudo enviar Recibo 00000012 a destinatario de correo"});
    avisos.errores.clear();
    EXPECT_FALSE(config->enviar_Recibo("12", "sin arroba", "", true, nullptr, avisos));
    EXPECT_TRUE(avisos.errores.isEmpty());
    EXPECT_FALSE(config->enviar_Recibo("12", "sin arroba", "", false, nullptr, avisos));
    EXPECT_EQ(avisos.errores, QStringList{"No se pudo enviar Recibo 12 a destinatario de correo"});
    EXPECT_TRUE(dialogos->messages.isEmpty());
    EXPECT_EQ(smtp->mails().size(), 1);
}

// Printing hands the file to CUPS: the queue named when the system knows
// it, else the one the print dialog chooses; previewing opens the viewer.
TEST_P(CorreoTest, PrintGoesToCupsAndPreviewToTheViewer)
{
    const QString archivo = config->ruta_pdf("111", "A", 7);
    pdf_real(archivo);

    EXPECT_EQ(config->imprimir_PDF(false, "111", "A", "7", "Oficina", 2), "");
    EXPECT_EQ(config->imprimir_PDF(false, "111", "A", "7", "Oficina", 0), "");
    EXPECT_EQ(lanzados, QStringList({"lp -d Oficina -n 2 " + archivo, "lp -d Oficina -n 1 " + archivo}));
    EXPECT_TRUE(dialogos->messages.isEmpty());

    lanzados.clear();
    dialogos->printerAnswers.enqueue(orv::DialogService::PrinterChoice{"Deposito", 3});
    config->imprimir_PDF(false, "111", "A", "7", "No existe", 1);
    dialogos->printerAnswers.enqueue(std::nullopt); // cancelled
    config->imprimir_PDF(false, "111", "A", "7", "", 1);
    EXPECT_EQ(lanzados, QStringList{"lp -d Deposito -n 3 " + archivo});

    // A job lp does not take is told to the caller; the stored PDF stays.
    lpAcepta = false;
    EXPECT_EQ(config->imprimir_PDF(false, "111", "A", "7", "Oficina", 1),
              "No se pudo enviar el PDF a la impresora Oficina: el programa de impresion lp no lo acepto");
    EXPECT_TRUE(QFileInfo::exists(archivo));
    lpAcepta = true;

    config->imprimir_PDF(true, "111", "A", "00007", "", 1);
    EXPECT_EQ(abiertos, QStringList{archivo});

    // A file that is not there, or that is no PDF: told to the caller,
    // nothing printed, nothing shown.
    lanzados.clear();
    dialogos->clear();
    EXPECT_EQ(config->imprimir_PDF(false, "111", "A", "8", "Oficina", 1),
              "No se encontro archivo " + config->ruta_pdf("111", "A", 8));
    escribo(archivo, "esto no es un PDF");
    EXPECT_EQ(config->imprimir_PDF(false, "111", "A", "7", "Oficina", 1),
              "No se pudo leer el PDF para imprimirlo: " + archivo);
    EXPECT_TRUE(dialogos->messages.isEmpty());
    EXPECT_TRUE(lanzados.isEmpty());
}

// A preview on a desktop with nothing to show a PDF is told to the caller,
// which shows it; the stored PDF stays.
TEST_P(CorreoTest, APreviewNothingShowsIsToldToTheCaller)
{
    const QString archivo = config->ruta_pdf("111", "A", 7);
    pdf_real(archivo);
    visor = false;
    EXPECT_EQ(config->imprimir_PDF(true, "111", "A", "7", "", 1),
              "No se pudo abrir el archivo " + archivo + ": no hay un programa para abrirlo");
    EXPECT_EQ(abiertos, QStringList{archivo});
    EXPECT_TRUE(QFileInfo::exists(archivo));
    EXPECT_TRUE(dialogos->messages.isEmpty());
}

ORV_DB_TEST_SUITE(CorreoTest);
