// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/registro.h"
#include "registrosololectura.h"
#include "tempregistry.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Registro, KeysAndValuesIgnoreCase)
{
    TempRegistry tmp;
    TRegistro r;
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), true));
    r.WriteString(QStringLiteral("MailClient"), QStringLiteral("Thunderbird"));
    r.WriteInteger(QStringLiteral("LISTADOESTUDIO"), 1);
    r.CloseKey();

    // The upper-cased stem names the same key, as in the registry.
    ASSERT_TRUE(r.OpenKey(QStringLiteral("SOFTWARE\\VEXMUNDAL\\ORVELINA"), false));
    EXPECT_EQ(r.ReadString(QStringLiteral("mailclient")), "Thunderbird");
    bool ok = false;
    EXPECT_EQ(r.ReadInteger(QStringLiteral("listadoEstudio"), &ok), 1);
    EXPECT_TRUE(ok);
    // Writing under another case replaces the value; it does not add one.
    r.WriteString(QStringLiteral("MAILCLIENT"), QStringLiteral("Outlook"));
    EXPECT_EQ(r.GetValueNames().size(), 2);
    EXPECT_EQ(r.ReadString(QStringLiteral("MailClient")), "Outlook");
    EXPECT_TRUE(TRegistro::KeyExists(QStringLiteral("software\\vexmundal")));
    EXPECT_EQ(r.CurrentPath(), "SOFTWARE\\VEXMUNDAL\\ORVELINA");
}

TEST(Registro, EmptyKeysExistAndMissingOnesAreNotCreated)
{
    TempRegistry tmp;
    TRegistro r;
    EXPECT_FALSE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\Proxy"), false));
    EXPECT_FALSE(TRegistro::KeyExists(QStringLiteral("Software\\Vexmundal\\Proxy")));
    // Nothing open: reads are empty and writes go nowhere.
    r.WriteString(QStringLiteral("HOST"), QStringLiteral("x"));
    EXPECT_TRUE(r.ReadString(QStringLiteral("HOST")).isEmpty());

    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\Proxy"), true));
    r.CloseKey();
    EXPECT_TRUE(TRegistro::KeyExists(QStringLiteral("Software\\Vexmundal\\Proxy")));
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal"), false));
    EXPECT_EQ(r.GetKeyNames(), QStringList{"Proxy"});
    EXPECT_TRUE(r.GetValueNames().isEmpty());
}

TEST(Registro, ValuesReadAsTheirTypesAndSurviveANewStore)
{
    TempRegistry tmp;
    {
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal"), true));
        r.WriteInteger(QStringLiteral("DEBUG"), 1);
        r.WriteString(QStringLiteral("Texto"), QStringLiteral("@no es variante; ni = clave"));
        r.WriteString(QStringLiteral("Vacio"), QString());
        r.WriteString(QStringLiteral("Palabra"), QStringLiteral("abc"));
    }
    ASSERT_TRUE(QFile::exists(TRegistro::FileName()));
    TRegistro r;
    ASSERT_TRUE(r.OpenKey(QStringLiteral("software\\vexmundal"), false));
    bool ok = false;
    EXPECT_EQ(r.ReadInteger(QStringLiteral("debug"), &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.ReadString(QStringLiteral("texto")), "@no es variante; ni = clave");
    EXPECT_TRUE(r.ValueExists(QStringLiteral("vacio")));
    EXPECT_EQ(r.ReadInteger(QStringLiteral("Palabra"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("Falta"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.DeleteValue(QStringLiteral("PALABRA")));
    EXPECT_FALSE(r.ValueExists(QStringLiteral("Palabra")));
    EXPECT_FALSE(r.DeleteValue(QStringLiteral("Palabra")));
}

// Every start writes the program's path and version again; values written as
// they stand leave the file as it was (no new file under the store's lock),
// and a changed one is still written.
TEST(Registro, UnchangedValuesLeaveTheFileUntouched)
{
    TempRegistry tmp;
    const auto escribo = [](const QString &texto, int numero) {
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), true));
        r.WriteString(QStringLiteral("Path"), texto);
        r.WriteInteger(QStringLiteral("PORT"), numero);
        r.CloseKey();
    };
    escribo(QStringLiteral("/usr/bin/orvelina"), 8080);
    const QDateTime antes(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const auto fecha = [] { return QFileInfo(TRegistro::FileName()).fileTime(QFileDevice::FileModificationTime); };
    const auto envejezco = [&] {
        QFile f(TRegistro::FileName());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
    };
    envejezco();
    escribo(QStringLiteral("/usr/bin/orvelina"), 8080);
    EXPECT_EQ(fecha(), antes);

    struct Caso {
        QString texto;
        int numero;
    };
    for (const Caso &c : {Caso{QStringLiteral("/opt/orvelina"), 8080}, Caso{QStringLiteral("/opt/orvelina"), 0}}) {
        envejezco();
        escribo(c.texto, c.numero);
        EXPECT_NE(fecha(), antes) << c.texto.toStdString() << ' ' << c.numero;
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("software\\vexmundal\\orvelina"), false));
        EXPECT_EQ(r.ReadString(QStringLiteral("path")), c.texto);
        EXPECT_EQ(r.ReadInteger(QStringLiteral("port")), c.numero);
    }
}

// The store holds the proxy's password and the cached customs password: the
// file it makes is for its user only, and stays so when it is written again
// (even where new files are readable by everybody).
TEST(Registro, TheStoreIsReadableByItsUserOnly)
{
    TempRegistry tmp;
    struct Mascara {
        const mode_t previa = ::umask(022);
        ~Mascara() { ::umask(previa); }
    } mascara;
    const auto escribo = [](const QString &clave) {
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\Proxy"), true));
        r.WriteString(QStringLiteral("PASS"), clave);
        r.CloseKey();
    };
    const auto permisos = [] { return QFile::permissions(TRegistro::FileName()); };
    const QFileDevice::Permissions ajenos =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    escribo(QStringLiteral("secreta"));
    EXPECT_EQ(permisos() & ajenos, QFileDevice::Permissions());
    EXPECT_TRUE(permisos() & QFileDevice::ReadOwner);
    escribo(QStringLiteral("otra"));
    EXPECT_EQ(permisos() & ajenos, QFileDevice::Permissions());

    TRegistro r;
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\Proxy"), false));
    EXPECT_EQ(r.ReadString(QStringLiteral("PASS")), "otra");
}

// A store the user may only read takes nothing: each write says so, and
// neither this program nor the next start reads the value as stored.
TEST(Registro, AStoreThatCannotBeWrittenTakesNothing)
{
    TempRegistry tmp;
    TempRegistry::set(QStringLiteral("Software\\Vexmundal\\orvelina"), QStringLiteral("DBD"), QStringLiteral("FDC"));
    const auto contenido = [] {
        QFile f(TRegistro::FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = contenido();
    {
        const RegistroSoloLectura soloLectura;
        ASSERT_TRUE(soloLectura.hecho());
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), true));
        EXPECT_FALSE(r.WriteString(QStringLiteral("DBD"), QStringLiteral("ADO")));
        EXPECT_FALSE(r.WriteInteger(QStringLiteral("LISTADOESTUDIO"), 1));
        // What stands already is no change to write.
        EXPECT_TRUE(r.WriteString(QStringLiteral("dbd"), QStringLiteral("FDC")));
        r.CloseKey();
    }
    EXPECT_EQ(contenido(), antes);
    TRegistro r;
    ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), false));
    EXPECT_EQ(r.ReadString(QStringLiteral("DBD")), QStringLiteral("FDC"));
    EXPECT_FALSE(r.ValueExists(QStringLiteral("LISTADOESTUDIO")));
    // Once it can be written again, a write is stored.
    EXPECT_TRUE(r.WriteString(QStringLiteral("DBD"), QStringLiteral("ADO")));
    EXPECT_EQ(r.ReadString(QStringLiteral("DBD")), QStringLiteral("ADO"));
}

// A store someone edited by hand may carry a line that is no value or the
// byte-order mark an editor adds. The values it holds still read, and a
// write is stored and told as stored, also while the read-only store still
// takes nothing.
TEST(Registro, AStoreWithAFlawStillTakesWrites)
{
    const struct {
        const char *nombre;
        QByteArray contenido;
    } casos[] = {
        {"marca de orden", "\xEF\xBB\xBF[Software]\nVexmundal\\orvelina\\DBD=ADO\n"},
        {"linea sin valor", "[Software]\nVexmundal\\orvelina\\DBD=ADO\nnota del soporte\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        TempRegistry tmp;
        const auto escribo_archivo = [&] {
            QFile f(TRegistro::FileName());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.contenido);
        };
        escribo_archivo();
        {
            TRegistro r;
            ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), false));
            EXPECT_EQ(r.ReadString(QStringLiteral("DBD")), QStringLiteral("ADO"));
            EXPECT_TRUE(r.WriteString(QStringLiteral("MailClient"), QStringLiteral("Thunderbird")));
            EXPECT_TRUE(r.WriteInteger(QStringLiteral("LISTADOESTUDIO"), 1));
        }
        {
            TRegistro r;
            ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), false));
            EXPECT_EQ(r.ReadString(QStringLiteral("MailClient")), QStringLiteral("Thunderbird"));
            EXPECT_EQ(r.ReadInteger(QStringLiteral("LISTADOESTUDIO")), 1);
            EXPECT_EQ(r.ReadString(QStringLiteral("DBD")), QStringLiteral("ADO"));
        }
        escribo_archivo();
        const RegistroSoloLectura soloLectura;
        ASSERT_TRUE(soloLectura.hecho());
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Software\\Vexmundal\\orvelina"), false));
        EXPECT_FALSE(r.WriteString(QStringLiteral("MailClient"), QStringLiteral("Outlook")));
        EXPECT_TRUE(r.ReadString(QStringLiteral("MailClient")).isEmpty());
    }
}
