// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/mailclient.h"
#include "common/mapimail.h"

#include "common/error.h"

#include "common/settings.h"
#include "lanzamientos.h"
#include "scripteddialogs.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates a file holding one byte in the temporary folder and returns its full path, so attachment
// checks find an existing file; the folder removes it when it goes away.
QString archivo(const QTemporaryDir &dir, const QString &nombre)
{
    const QString path = dir.filePath(nombre);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return path;
}

// Sees a process object of the program about to be deleted by the event
// loop (deleteLater).
class VigiaDeProcesos : public QObject {
public:
    // Installs itself as an application-wide event filter, so it sees the events of every object,
    // including the processes Send creates; QCoreApplication must already exist when this is
    // constructed.
    VigiaDeProcesos() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Counts only DeferredDelete events on QProcess objects, the event deleteLater posts;
        // returning false lets the event go on, so the process is still deleted.
        if (e->type() == QEvent::DeferredDelete && qobject_cast<QProcess *>(o))
            ++borrados;
        return false;
    }
    // Number of process deletions seen since construction.
    int borrados = 0;
};

} // namespace

TEST(MAPIMail, HandsTheMessageToXdgEmail)
{
    QTemporaryDir dir;
    const QString adjunto = archivo(dir, QStringLiteral("Fact123.fex"));
    // Captures the launch, so the test can read the program and the arguments Send gave it.
    LaunchRecorder rec;
    TMAPIMail m;
    m.Subject = QStringLiteral("Factura para imprimir 123");
    m.Body = QStringLiteral("Línea 1\nLínea 2");
    m.Recipients << QStringLiteral("uno@example.com") << QStringLiteral("cc:dos@example.com")
                 << QStringLiteral("Bcc:tres@example.com") << QStringLiteral("ccuatro@example.com");
    m.Attachments << adjunto;
    EXPECT_TRUE(m.Send());
    EXPECT_EQ(m.LastError, 0u);
    EXPECT_EQ(rec.program, QStringLiteral("xdg-email"));
    // Expected order: --utf8 first, then the cc and bcc options, subject, body and attachment, and
    // the plain recipients last, in the order they were added.
    EXPECT_EQ(rec.args, (QStringList{"--utf8", "--cc", "dos@example.com", "--bcc", "tres@example.com", "--subject",
                                     "Factura para imprimir 123", "--body", QStringLiteral("Línea 1\nLínea 2"),
                                     "--attach", adjunto, "uno@example.com", "ccuatro@example.com"}));
}

// xdg-email ends at once, with an error, when the desktop has no mail program
// or refuses the message: nothing was handed over, and the caller must know
// (the export opens its folder instead). One still running after a moment
// has started the mail program, which keeps it waiting until it closes.
TEST(MAPIMail, AnXdgEmailThatEndsWithAnErrorHandsNothingOver)
{
    QTemporaryDir dir;
    const QString adjunto = archivo(dir, QStringLiteral("Fact123.fex"));
    const QString programa = dir.filePath(QStringLiteral("xdg-email"));
    // Puts the temporary folder first on PATH, so the script named xdg-email written there is
    // found before any system copy.
    VariableEntorno path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    // Exit codes 3 and 4 both map to kSinPrograma; exit 0, or a process still alive after a
    // moment, counts as handed over.
    struct Case {
        const char *what;
        const char *script;
        quint32 error;
    } cases[] = {
        {"no mail program on the desktop", "exit 3", TMAPIMail::kSinPrograma},
        {"the desktop refused the address", "exit 4", TMAPIMail::kSinPrograma},
        {"handed over and ended", "exit 0", 0},
        {"the mail program it started is still open", "exec sleep 5", 0},
    };
    // Created before the loop, so it also sees the process left running by the last case.
    VigiaDeProcesos vigia;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(programa);
        // Truncate rewrites the same script for each case; the owner's execute permission set
        // below lets it run as a program.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TMAPIMail m;
        m.Subject = QStringLiteral("Factura para imprimir 123");
        m.Attachments << adjunto;
        // "exec sleep 5" keeps the process alive for 5 seconds, so a Send that waited for it would
        // pass the 4500 ms bound checked below.
        QElapsedTimer reloj;
        reloj.start();
        // Send returns true exactly when the expected error is 0.
        EXPECT_EQ(m.Send(), c.error == 0);
        EXPECT_EQ(m.LastError, c.error);
        EXPECT_LT(reloj.elapsed(), 4500); // never waits for the mail program itself
    }
    // The one left running is the program's to delete once it ends, which
    // the event loop tells.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vigia.borrados == 1; }, 10000));
}

TEST(MAPIMail, FailuresComeBackAsResultCodes)
{
    QTemporaryDir dir;
    // launches is the number of launch attempts expected: a missing attachment fails before any
    // launch, and a launcher that cannot start is still tried once.
    struct Case {
        const char *what;
        bool attachmentExists;
        bool launcherStarts;
        quint32 error;
        int launches;
    } cases[] = {
        {"attachment only, no recipients", true, true, 0, 1},
        {"missing attachment", false, true, TMAPIMail::kFaltaAdjunto, 0},
        {"mail program cannot be started", true, false, TMAPIMail::kSinPrograma, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The argument decides whether the recorded launch reports success; when it is false, the
        // test expects kSinPrograma.
        LaunchRecorder rec(c.launcherStarts);
        TMAPIMail m;
        m.Attachments << (c.attachmentExists ? archivo(dir, QStringLiteral("a.rex"))
                                             : dir.filePath(QStringLiteral("falta.rex")));
        EXPECT_EQ(m.Send(), c.error == 0);
        EXPECT_EQ(m.LastError, c.error);
        EXPECT_EQ(rec.launches, c.launches);
    }
    // Only some codes have a text: 11 and 18 do, while 7, 0 and 27 fall back to "Unknown Error
    // Code: " followed by the number, so success (0) has no text either.
    EXPECT_EQ(TMAPIMail::MAPIErrorDescription(11), QStringLiteral("Attachment not found"));
    EXPECT_EQ(TMAPIMail::MAPIErrorDescription(18), QStringLiteral("Text too large."));
    EXPECT_EQ(TMAPIMail::MAPIErrorDescription(7), QStringLiteral("Unknown Error Code: 7"));
    EXPECT_EQ(TMAPIMail::MAPIErrorDescription(0), QStringLiteral("Unknown Error Code: 0"));
    EXPECT_EQ(TMAPIMail::MAPIErrorDescription(27), QStringLiteral("Unknown Error Code: 27"));
}

namespace {

// A desktop with its own application folders.
class MailClientTest : public ::testing::Test {
protected:
    // Writes one desktop entry under root/applications and puts the common header before the given
    // text; mkpath creates the folder on the first call and leaves it as it is on later calls.
    static void entry(const QTemporaryDir &root, const QString &file, const QByteArray &text)
    {
        QDir(root.path()).mkpath(QStringLiteral("applications"));
        QFile f(root.filePath(QStringLiteral("applications/") + file));
        f.open(QIODevice::WriteOnly);
        f.write("[Desktop Entry]\nType=Application\n" + text);
    }
    // Only entries with the mailto handler count as mail programs: one system entry is hidden by
    // the home copy that has Hidden=true, and the editor handles only text/plain.
    void standardDesktop()
    {
        entry(system, QStringLiteral("thunderbird.desktop"),
              "Name=Thunderbird\nName[es]=Correo\nExec=thunderbird %u\n"
              "MimeType=message/rfc822;x-scheme-handler/mailto;\n");
        entry(system, QStringLiteral("org.gnome.Evolution.desktop"),
              "Name=Evolution\nExec=evolution %U\nMimeType=x-scheme-handler/mailto;\n");
        entry(system, QStringLiteral("gedit.desktop"), "Name=Editor\nExec=gedit %F\nMimeType=text/plain;\n");
        // The user's own copy hides the system's.
        entry(home, QStringLiteral("org.gnome.Evolution.desktop"),
              "Name=Evolution\nHidden=true\nExec=evolution %U\nMimeType=x-scheme-handler/mailto;\n");
        entry(home, QStringLiteral("outlook-web.desktop"),
              "Name=Outlook Web\nExec=\"/opt/navegador/bin/nav\" --app=https://outlook.example %u\n"
              "MimeType=x-scheme-handler/mailto;\n");
    }

    // Temporary store for saved settings such as MailClient.
    TempRegistry registry;
    QTemporaryDir home, system;

private:
    // These are declared after home and system, and members are built in declaration order, so
    // both folders already exist when their paths are read here.
    VariableEntorno home_{"XDG_DATA_HOME", home.path().toLocal8Bit()};
    VariableEntorno dirs_{"XDG_DATA_DIRS", system.path().toLocal8Bit()};
};

} // namespace

TEST_F(MailClientTest, ListsTheDesktopsMailPrograms)
{
    standardDesktop();
    TMailClient c;
    // Only the two visible mailto entries are listed, by their plain Name; the localized Name[es]
    // is not used.
    EXPECT_EQ(c.FMailClients, (QStringList{"Outlook Web", "Thunderbird"}));
    EXPECT_EQ(c.ClientIndex, 0); // nothing saved yet

    // Saves the choice; a new TMailClient reads it at construction and finds it at index 1.
    grabo_reg_texto(QStringLiteral("MailClient"), QStringLiteral("Thunderbird"));
    EXPECT_EQ(TMailClient().ClientIndex, 1);
    // A saved program that is no longer installed gives the first one.
    grabo_reg_texto(QStringLiteral("MailClient"), QStringLiteral("Lotus Notes"));
    // An unknown saved name falls back to index 0.
    EXPECT_EQ(TMailClient().ClientIndex, 0);
}

TEST_F(MailClientTest, TheComboChoosesAndRemembersTheProgram)
{
    standardDesktop();
    grabo_reg_texto(QStringLiteral("MailClient"), QStringLiteral("Thunderbird"));
    TMailClient c;
    EXPECT_EQ(c.Cargo_Combo_Programas().textos(), (QStringList{"Outlook Web", "Thunderbird"}));
    EXPECT_EQ(c.programa_guardado(), 1);
    // Changing the combo updates ClientIndex and saves the chosen name under MailClient, so the
    // next read of the saved choice gives 0.
    c.ProgramasChange(0);
    EXPECT_EQ(c.ClientIndex, 0);
    EXPECT_EQ(c.programa_guardado(), 0);
    EXPECT_EQ(leo_reg_texto(QStringLiteral("MailClient")), QStringLiteral("Outlook Web"));
}

TEST_F(MailClientTest, SendStartsTheChosenProgramWithAMailtoAddress)
{
    standardDesktop();
    QTemporaryDir dir;
    const QString adjunto = archivo(dir, QStringLiteral("Nota 5.nex"));
    TMailClient c;
    // AddMail trims the address, and an entry with an empty address is dropped, which leaves Count
    // at 1. With no name given, Name is the address; a given name is trimmed.
    c.MailTo.AddMail(QStringLiteral("  uno@example.com  "));
    c.MailTo.AddMail(QString(), QStringLiteral("sin direccion"));
    c.MailCC.AddMail(QStringLiteral("dos@example.com"), QStringLiteral(" Dos "));
    c.MailBCC.AddMail(QStringLiteral("tres@example.com"));
    c.Subject = QStringLiteral("Nota & crédito");
    c.Body << QStringLiteral("hola") << QStringLiteral("chau");
    c.AttachmentFiles.AddAttachment(adjunto);
    EXPECT_EQ(c.MailTo.Count(), 1);
    EXPECT_EQ(c.MailTo[0].email, QStringLiteral("uno@example.com"));
    EXPECT_EQ(c.MailTo[0].Name, QStringLiteral("uno@example.com"));
    EXPECT_EQ(c.MailCC[0].Name, QStringLiteral("Dos"));
    // An attachment's DisplayName is its full path.
    EXPECT_EQ(c.AttachmentFiles[0].DisplayName, adjunto);

    // Outlook has no automation here: it gets the same mailto address.
    LaunchRecorder rec;
    // Index 0 is the web entry: the quoted program in its Exec becomes the program, --app is kept
    // as an argument, and %u is replaced by the mailto URL as one argument.
    c.ClientIndex = 0;
    EXPECT_TRUE(c.Send());
    EXPECT_EQ(rec.program, QStringLiteral("/opt/navegador/bin/nav"));
    ASSERT_EQ(rec.args.size(), 2);
    EXPECT_EQ(rec.args[0], QStringLiteral("--app=https://outlook.example"));
    const QUrl url(rec.args[1]);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("uno@example.com"));
    EXPECT_EQ(rec.args[1], c.direccion_mailto().toString(QUrl::FullyEncoded));
    // The decoded query carries cc, bcc and the attachment path. In the encoded form, "&" in the
    // subject becomes %26, so it cannot split the query, and the two body lines are joined with
    // CRLF (%0D%0A).
    const QString query = url.query(QUrl::FullyDecoded);
    EXPECT_TRUE(query.contains(QStringLiteral("cc=dos@example.com&bcc=tres@example.com")));
    EXPECT_TRUE(url.query(QUrl::FullyEncoded).contains(QStringLiteral("subject=Nota%20%26%20cr%C3%A9dito")));
    EXPECT_TRUE(url.query(QUrl::FullyEncoded).contains(QStringLiteral("body=hola%0D%0Achau")));
    EXPECT_TRUE(query.contains(QStringLiteral("attach=") + adjunto));

    c.ClientIndex = 1;
    EXPECT_TRUE(c.Send());
    // With Exec "thunderbird %u", the first word of Exec is the program.
    EXPECT_EQ(rec.program, QStringLiteral("thunderbird"));

    // Clear empties the address lists, attachments and Body, but keeps Subject.
    c.Clear();
    EXPECT_EQ(c.MailTo.Count() + c.MailCC.Count() + c.MailBCC.Count() + c.AttachmentFiles.Count(), 0);
    EXPECT_TRUE(c.Body.isEmpty());
    EXPECT_FALSE(c.Subject.isEmpty());
}

TEST_F(MailClientTest, WithoutMailProgramsSendRaisesTheError)
{
    ScriptedDialogs dialogs;
    LaunchRecorder rec;
    TMailClient c;
    // With no desktop entries there is no program to choose, so ClientIndex is -1.
    EXPECT_EQ(c.ClientIndex, -1);
    try {
        c.Send();
        ADD_FAILURE() << "Send without a program did not raise";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Falta definir el cliente de correo a utilizar (Outlook, Hotmail, Thunderbird, etc)"));
    }
    // The error is raised to the caller rather than shown, and nothing is launched.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(rec.launches, 0);
}
