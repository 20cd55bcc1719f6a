// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/email.h"

#include "common/error.h"
#include "loopbacksmtp.h"
#include "testcertificates.h"
#include "variableentorno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using Mode = LoopbackSmtp::Mode;

namespace {

class EmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name has blanks, so the Content-Disposition header must quote it;
        // SendsOverEverySecurityChoice checks for exactly that quoted form.
        adjunto = dir.filePath(QStringLiteral("CFE 101-A 123.pdf"));
        QFile f(adjunto);
        f.open(QIODevice::WriteOnly);
        // Every byte value, and lines that start with a dot.
        for (int i = 0; i < 256; ++i)
            contenido += char(i);
        // Lines that begin with a dot, including a lone ".", would end the SMTP DATA phase early
        // unless the sender dot-stuffs them. The tests compare the received attachment with
        // contenido byte for byte, so a lost or doubled dot shows up there.
        contenido += "\r\n.\r\n..\r\n.final";
        f.write(contenido);
    }

    // Points mail at the loopback server with a Seguridad index (0 to 6) and an Autenticacion
    // index (0 to 2), using the credentials that requireLogin expects. setMethod takes GetMethod
    // of the Seguridad just stored, so it must come after that assignment. SetParameters is called
    // last, once every field is set.
    void configure(TEmail &mail, const LoopbackSmtp &server, int seguridad, int autenticacion)
    {
        mail.Host = QStringLiteral("127.0.0.1");
        mail.Port = server.port();
        mail.UserName = QStringLiteral("facturas@agencia.uy");
        mail.Password = QStringLiteral("cl@ve");
        mail.Seguridad = seguridad;
        mail.Autenticacion = autenticacion;
        // The CA of the test certificates, so certificate checks pass.
        // ConnectRaisesWhenTheServerCannotBeUsed clears it to make them fail.
        mail.CaFile = testcerts::caFile();
        mail.ConnectTimeout = 2000;
        mail.Timeout = 3000;
        // A TEmail left connected from earlier use is closed before its settings change.
        if (mail.Connected())
            mail.Disconnect();
        mail.setMethod(TEmail::GetMethod(mail.Seguridad));
        mail.SetParameters();
    }

    // The message every sender builds: To, CC, BCC, a text part, one file.
    void fill(TEmailMessage &m)
    {
        // Clear comes first, so a message can be refilled without keeping recipients or parts from
        // an earlier fill.
        m.Clear();
        m.Date = QDateTime::currentDateTime();
        m.Recipients.Add(QStringLiteral("cliente@example.com"), QStringLiteral("Cliente S.A."));
        // CC and BCC both go into the SMTP envelope. Only CC may appear as a header. Because each
        // display name equals its address, each is written bare.
        m.CC.Add(QStringLiteral("copia@example.com"), QStringLiteral("copia@example.com"));
        m.BCC.Add(QStringLiteral("oculta@example.com"), QStringLiteral("oculta@example.com"));
        m.From.Address = QStringLiteral("facturas@agencia.uy");
        m.From.Name = QStringLiteral("Agencia Peñarol");
        m.Subject = QStringLiteral("Factura electrónica 123");
        // Two lines with accents, quoted-printable. After decoding, the text part must read as the
        // two lines joined by CRLF.
        m.MessageParts.AddText({QStringLiteral("Adjuntamos su comprobante."), QStringLiteral("Atención: ñandú")},
                               QStringLiteral("text/plain"), QStringLiteral("quoted-printable"));
        m.MessageParts.AddAttachment(adjunto, QFileInfo(adjunto).fileName());
    }

    VariableEntorno sinCa{"ORV_CA_FILE", QByteArray()};
    QTemporaryDir dir;
    QString adjunto;
    QByteArray contenido;
};

} // namespace

// For each security and login choice, one message is sent to a fresh loopback server. The test
// checks whether the session was encrypted, the SASL mechanism, the envelope, that STARTTLS comes
// before MAIL FROM, and the decoded headers and parts.
TEST_F(EmailTest, SendsOverEverySecurityChoice)
{
    // seguridad and autenticacion are combo indices, as listed in ChoicesAndMethods. mechanism is
    // empty when no login happens.
    struct Case {
        int seguridad;
        Mode mode;
        int autenticacion;
        bool encrypted;
        QByteArray mechanism;
    } cases[] = {
        {0, Mode::Plain, 0, false, ""},        // Sin Seguridad, no login
        {0, Mode::Plain, 1, false, "PLAIN"},   // User and Password
        {4, Mode::StartTls, 1, true, "PLAIN"}, // TLS 1: STARTTLS
        {5, Mode::StartTls, 2, true, "LOGIN"}, // TLS 1.1 with SASL LOGIN
        {6, Mode::StartTls, 1, true, "PLAIN"}, // TLS 1.2: certificate checked too
        {1, Mode::Implicit, 1, true, "PLAIN"}, // SSL 2: TLS from the first byte
        {3, Mode::Implicit, 2, true, "LOGIN"}, // SSL 3
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "Seguridad " << c.seguridad << " Autenticacion " << c.autenticacion);
        // A new server for each case, so mails() and commands() hold only this case's session.
        LoopbackSmtp server(c.mode);
        if (c.autenticacion)
            server.requireLogin("facturas@agencia.uy", "cl@ve");
        TEmail mail;
        configure(mail, server, c.seguridad, c.autenticacion);
        EXPECT_EQ(mail.UseSecurity(), c.seguridad != 0);
        ASSERT_NO_THROW(mail.Connect());
        ASSERT_TRUE(mail.Connected());
        TEmailMessage m;
        fill(m);
        // 250 is the SMTP success reply. Send returns the server's last code.
        EXPECT_EQ(mail.Send(m), 250);
        mail.Disconnect();

        const auto mails = server.mails();
        ASSERT_EQ(mails.size(), 1);
        const LoopbackSmtp::Mail &got = mails.first();
        EXPECT_EQ(got.encrypted, c.encrypted);
        EXPECT_EQ(got.mechanism, c.mechanism);
        EXPECT_EQ(got.from, "facturas@agencia.uy");
        // The BCC address is among the envelope recipients, although the header check below finds
        // no bcc field.
        EXPECT_EQ(got.recipients,
                  (QList<QByteArray>{"cliente@example.com", "copia@example.com", "oculta@example.com"}));
        // Only under STARTTLS does the upgrade happen mid-session. It must come before MAIL FROM,
        // or the envelope would travel unencrypted.
        if (c.mode == Mode::StartTls) {
            const auto cmds = server.commands();
            const auto mailFrom = std::find_if(cmds.begin(), cmds.end(), [](const QByteArray &l) {
                return l.startsWith("MAIL FROM:<facturas@agencia.uy>");
            });
            ASSERT_NE(mailFrom, cmds.end());
            // Subtracting begin from the iterator gives the position of MAIL FROM in the command
            // log.
            EXPECT_LT(cmds.indexOf("STARTTLS"), mailFrom - cmds.begin());
        }

        // parte_mime over the whole data yields the top-level message headers, keyed in lower
        // case.
        const PartMime head = parte_mime(got.data);
        // A display name that differs from the address is quoted in front of the bracketed
        // address.
        EXPECT_EQ(head.headers.value("to"), "\"Cliente S.A.\" <cliente@example.com>");
        EXPECT_EQ(head.headers.value("cc"), "copia@example.com");
        EXPECT_FALSE(head.headers.contains("bcc"));
        // The subject is expected as a single encoded word: the UTF-8 bytes of the whole subject
        // in base64.
        EXPECT_EQ(head.headers.value("subject"),
                  "=?UTF-8?B?" + QStringLiteral("Factura electrónica 123").toUtf8().toBase64() + "?=");
        // The multipart body splits into the text part and the attachment, in the order fill added
        // them.
        const QList<PartMime> ps = partes_mime(got.data);
        ASSERT_EQ(ps.size(), 2);
        EXPECT_TRUE(ps[0].headers.value("content-type").startsWith("text/plain"));
        EXPECT_EQ(QString::fromUtf8(ps[0].body), QStringLiteral("Adjuntamos su comprobante.\r\nAtención: ñandú"));
        EXPECT_EQ(ps[1].headers.value("content-disposition"), "attachment; filename=\"CFE 101-A 123.pdf\"");
        EXPECT_EQ(ps[1].body, contenido);
    }
}

// With Body lines and no MessageParts, the message has a single part. Each line ends in CRLF,
// including the last.
TEST_F(EmailTest, BodyLinesWithoutPartsAreThePlainText)
{
    LoopbackSmtp server(Mode::Plain);
    TEmail mail;
    configure(mail, server, 0, 0);
    mail.Connect();
    TEmailMessage m;
    m.Recipients.Add(QStringLiteral("prueba@example.com"), QStringLiteral("prueba@example.com"));
    m.From = {QStringLiteral("facturas@agencia.uy"), QStringLiteral("Agencia")};
    m.Subject = QStringLiteral("Prueba de EMAIL");
    m.Body << QStringLiteral("Prueba de Email - EFACTURA") << QStringLiteral("--------------------------");
    EXPECT_EQ(mail.Send(m), 250);
    ASSERT_EQ(server.mails().size(), 1);
    const QList<PartMime> ps = partes_mime(server.mails().first().data);
    ASSERT_EQ(ps.size(), 1);
    EXPECT_EQ(ps[0].body, "Prueba de Email - EFACTURA\r\n--------------------------\r\n");
}

// Whether the server refuses the CC address (550 with its text) or drops the connection after DATA
// (code 0), Send reports failure, LastCmdResult is not empty, and the server stores no mail.
TEST_F(EmailTest, ARefusedOrBrokenSendIsAFailure)
{
    struct Case {
        const char *what;
        bool refuse, drop;
        int code;
        QString reply;
    } cases[] = {
        {"refused recipient", true, false, 550, QStringLiteral("Recipient address rejected")},
        {"connection dropped after the text", false, true, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackSmtp server(Mode::StartTls);
        if (c.refuse)
            server.refuse("copia@example.com");
        // Passing false leaves the connection open, so the refusal case fails only through the
        // 550.
        server.dropAfterData(c.drop);
        TEmail mail;
        configure(mail, server, 4, 1);
        ASSERT_NO_THROW(mail.Connect());
        TEmailMessage m;
        fill(m);
        const int code = mail.Send(m);
        EXPECT_EQ(code, c.code);
        EXPECT_NE(code, 250);
        ASSERT_FALSE(mail.LastCmdResult.isEmpty());
        if (!c.reply.isEmpty()) {
            EXPECT_TRUE(mail.LastCmdResult.join(u' ').contains(c.reply)) << mail.LastCmdResult.join(u' ').toStdString();
        }
        EXPECT_TRUE(server.mails().isEmpty());
    }
}

// Each case makes Connect throw EOrvError, leaves the client disconnected, and makes Autenticar
// return false. No mail reaches the server.
TEST_F(EmailTest, ConnectRaisesWhenTheServerCannotBeUsed)
{
    struct Case {
        const char *what;
        Mode mode;
        int seguridad;
        bool trustCa;
        QByteArray password;
        bool closedPort;
    } cases[] = {
        {"STARTTLS chosen, server offers none", Mode::Plain, 4, true, "cl@ve", false},
        {"certificate of an unknown authority", Mode::Implicit, 3, false, "cl@ve", false},
        {"TLS 1.2 checks the certificate too", Mode::StartTls, 6, false, "cl@ve", false},
        {"wrong password", Mode::StartTls, 4, true, "otra", false},
        {"nobody listening", Mode::Plain, 0, true, "cl@ve", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackSmtp server(c.mode);
        server.requireLogin("facturas@agencia.uy", c.password);
        TEmail mail;
        configure(mail, server, c.seguridad, 1);
        // Without CaFile the test authority is not trusted. The TLS 1.2 case (index 6) shows that
        // STARTTLS checks the certificate as well.
        if (!c.trustCa)
            mail.CaFile.clear();
        if (c.closedPort)
            mail.Port = LoopbackServer::closedPort();
        EXPECT_THROW(mail.Connect(), EOrvError);
        EXPECT_FALSE(mail.Connected());
        EXPECT_FALSE(mail.Autenticar());
        EXPECT_TRUE(server.mails().isEmpty());
    }
}

// What the clerk reads when the mail server cannot be used: the lead that
// names the mail server, then the reason in Spanish, naming host and port.
TEST_F(EmailTest, FailuresAreToldInSpanish)
{
    const quint16 cerrado = LoopbackServer::closedPort();
    struct Case {
        const char *what;
        Mode mode;
        int seguridad;
        QByteArray password;
        bool closedPort;
        QString motivo; // %1: the port
        int sendCode;   // a refusal keeps the server's own code and text
    } cases[] = {
        {"nobody listening", Mode::Plain, 0, "cl@ve", true,
         QStringLiteral("no se pudo conectar con el servidor 127.0.0.1:%1"), 0},
        {"wrong password", Mode::StartTls, 4, "otra", false,
         QStringLiteral("el servidor 127.0.0.1:%1 rechazo el usuario o la clave"), 535},
        {"STARTTLS chosen, server offers none", Mode::Plain, 4, "cl@ve", false,
         QStringLiteral("el servidor 127.0.0.1:%1 no ofrece una conexion segura"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackSmtp server(c.mode);
        server.requireLogin("facturas@agencia.uy", c.password);
        TEmail mail;
        configure(mail, server, c.seguridad, 1);
        if (c.closedPort)
            mail.Port = cerrado;
        // The expected reason is filled with the port actually used. For the closed-port case,
        // this is cerrado.
        const QString motivo = c.motivo.arg(mail.Port);
        try {
            mail.Connect();
            ADD_FAILURE() << "connected";
        } catch (const EOrvError &e) {
            // The full message is the fixed lead naming the host, then ": ", then the reason.
            EXPECT_EQ(e.message(),
                      QStringLiteral("No se pudo conectar con el servidor de correo 127.0.0.1: ") + motivo);
        }
        // A send that fails before the server refuses anything tells the same.
        TEmailMessage m;
        fill(m);
        // Send after a failed Connect: the wrong password gives the server's 535, while the other
        // cases give 0. With 0, LastCmdResult holds only the Spanish reason.
        EXPECT_EQ(mail.Send(m), c.sendCode);
        if (c.sendCode == 0) {
            EXPECT_EQ(mail.LastCmdResult, QStringList{motivo});
        }
        EXPECT_TRUE(server.mails().isEmpty());
    }
}

// The combo texts are indexed like Seguridad and Autenticacion. GetMethod maps index 0 to
// SinSeguridad and each later index i to i - 1, so "TLS 1" at index 4 gives method 3. Every index
// but 0 turns security on.
TEST(EmailOptions, ChoicesAndMethods)
{
    const orv::ListaCombo seguridad = TEmail::SecurityOptions();
    // limpiar set means the combo is cleared before these texts are added.
    EXPECT_TRUE(seguridad.limpiar); // refilled, not appended
    const QStringList s = seguridad.textos(), a = TEmail::AuthOptions().textos();
    EXPECT_EQ(s, (QStringList{"Sin Seguridad", "SSL 2", "SSL 2.3", "SSL 3", "TLS 1", "TLS 1.1", "TLS 1.2"}));
    EXPECT_EQ(a, (QStringList{"No Authentication", "User and Password", "SASL"}));

    const int metodos[] = {TEmail::SinSeguridad, 0, 1, 2, 3, 4, 5};
    TEmail mail;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(TEmail::GetMethod(i), metodos[i]) << i;
        mail.setMethod(TEmail::GetMethod(i));
        EXPECT_EQ(mail.UseSecurity(), i != 0) << i;
    }
}

// The addresses of a field as clerks type them: each one a recipient of its
// own, whatever separates them.
TEST(EmailAddresses, EveryAddressOfAFieldIsARecipient)
{
    const struct {
        const char *campo;
        QStringList direcciones;
    } casos[] = {
        {"uno@cliente.com.uy", {"uno@cliente.com.uy"}},
        {"uno@cliente.com.uy;dos@cliente.com.uy", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {" uno@cliente.com.uy ; ; dos@cliente.com.uy ", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {"uno@cliente.com.uy dos@cliente.com.uy", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {"uno@cliente.com.uy, dos@cliente.com.uy", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {"uno@cliente.com.uy,dos@cliente.com.uy,", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {"uno@cliente.com.uy;,\tdos@cliente.com.uy", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {"\"uno@cliente.com.uy\";dos@cliente.com.uy", {"uno@cliente.com.uy", "dos@cliente.com.uy"}},
        {" ; , ", {}},
        {"", {}},
    };
    // Per these cases, semicolons, commas, blanks and tabs all separate addresses. Empty pieces
    // are dropped, and surrounding quotes are removed. A field with only separators gives an empty
    // list.
    for (const auto &c : casos)
        EXPECT_EQ(lista_direcciones(QString::fromUtf8(c.campo)), c.direcciones) << c.campo;
}

// A subject or a sender's name with accents travels as encoded words that
// mail programs read back: none longer than 75 characters, none cutting a
// character in two, folded onto lines of their own.
TEST_F(EmailTest, LongTextsWithAccentsAreReadBackWhole)
{
    LoopbackSmtp server(Mode::Plain);
    TEmail mail;
    configure(mail, server, 0, 0);
    mail.Connect();
    // The name is longer than one encoded word can hold, so it must be split across several.
    const QString nombre = QStringLiteral("Agencia Marítima Orvelina Sociedad Anónima de Transporte Internacional");
    const QString asuntos[] = {
        QStringLiteral("Factura Electronica - ") + nombre + QStringLiteral(" - Doc: 1234567"),
        QString(60, QChar(0xF1)) + QStringLiteral(" ") + QString(30, QChar(0x20AC)), // two- and three-byte letters
        QStringLiteral("Recibo Nº 1"),
    };
    for (const QString &asunto : asuntos) {
        SCOPED_TRACE(asunto.toStdString());
        TEmailMessage m;
        m.Recipients.Add(QStringLiteral("prueba@example.com"), QStringLiteral("prueba@example.com"));
        m.From = {QStringLiteral("facturas@agencia.uy"), nombre};
        m.Subject = asunto;
        m.Body << QStringLiteral("Adjuntamos su comprobante.");
        // One connection sends every subject and the server keeps each mail, so the count grows by
        // one per loop.
        const qsizetype antes = server.mails().size();
        ASSERT_EQ(mail.Send(m), 250);
        ASSERT_EQ(server.mails().size(), antes + 1);
        const QByteArray datos = server.mails().last().data;
        // The header block runs up to the first empty line.
        const QByteArray cabezal = datos.left(datos.indexOf("\r\n\r\n"));

        // Each word decoded on its own; adjacent words join without the
        // blanks between them.
        auto leo = [](const QByteArray &valor) {
            QString texto;
            qsizetype desde = 0;
            for (;;) {
                // 10 is the length of "=?UTF-8?B?". The text of the word starts right after it.
                const qsizetype i = valor.indexOf("=?UTF-8?B?", desde);
                if (i < 0)
                    return texto + QString::fromUtf8(valor.mid(desde)).trimmed();
                const qsizetype fin = valor.indexOf("?=", i + 10);
                // fin + 2 - i is the whole encoded word, including its closing "?=". 75 is the
                // limit the test sets for each one.
                EXPECT_LE(fin + 2 - i, 75) << valor.mid(i, fin + 2 - i).constData();
                const QString palabra = QString::fromUtf8(QByteArray::fromBase64(valor.mid(i + 10, fin - i - 10)));
                // A replacement character means a word ended partway through a UTF-8 sequence, so
                // its bytes did not decode alone.
                EXPECT_FALSE(palabra.contains(QChar::ReplacementCharacter)) << valor.constData();
                // Text between words is trimmed, so the folding blanks vanish. "=?UTF-8?B?QUI=?=
                // =?UTF-8?B?Qw==?=" reads as "AB" + "C" = "ABC".
                texto += QString::fromUtf8(valor.mid(desde, i - desde)).trimmed() + palabra;
                desde = fin + 2;
            }
        };
        const PartMime cabeza = parte_mime(datos);
        EXPECT_EQ(leo(cabeza.headers.value("subject")), asunto);
        const QByteArray from = cabeza.headers.value("from");
        EXPECT_TRUE(from.endsWith(" <facturas@agencia.uy>")) << from.constData();
        EXPECT_EQ(leo(from.left(from.lastIndexOf(" <"))), nombre);
        // Words of a name are cut after its blanks: a reader that leaves a
        // blank between two words never splits one of the name's words.
        const QList<QByteArray> palabras = from.left(from.lastIndexOf(" <")).split(' ');
        // Every word but the last, stripped of its 10-byte opening and 2-byte closing, must decode
        // to text ending in a blank.
        for (qsizetype i = 0; i + 1 < palabras.size(); ++i)
            EXPECT_TRUE(QByteArray::fromBase64(palabras[i].mid(10).chopped(2)).endsWith(' ')) << from.constData();
        for (const QByteArray &linea : cabezal.split('\n'))
            EXPECT_LE(linea.size(), 77) << linea.constData(); // CR included
        // value(0) gives an empty part when there is none, so this check fails rather than
        // indexing out of range.
        EXPECT_EQ(partes_mime(datos).value(0).body, "Adjuntamos su comprobante.\r\n");
    }
}
