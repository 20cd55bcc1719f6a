// SPDX-License-Identifier: LicenseRef-Orvelina
#include "carpetacompartida.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/lanzador.h"
#include "enlaceajeno.h"
#include "variableentorno.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

TEST(Archivos, Folders)
{
    {
        VariableEntorno v("ORV_SYSTEM_DIR", QByteArray());
        EXPECT_EQ(directorio_windows(), "/etc/orvelina");
    }
    {
        VariableEntorno v("ORV_SYSTEM_DIR", "/srv/orvelina/");
        EXPECT_EQ(directorio_windows(), "/srv/orvelina");
        EXPECT_EQ(doy_dir_windows(), "/srv/orvelina");
    }
    {
        VariableEntorno v("TEMP", "/x/tmp");
        EXPECT_EQ(doy_dir_temp(), "/x/tmp");
    }
    {
        VariableEntorno v("TEMP", QByteArray());
        EXPECT_FALSE(doy_dir_temp().isEmpty());
    }
    EXPECT_EQ(carpeta_debug(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/dgi");

    QTemporaryDir dir;
    QFile(dir.filePath("DNA.MDB")).open(QIODevice::WriteOnly);
    EXPECT_EQ(archivo_en_carpeta(dir.path(), "dna.mdb"), dir.filePath("DNA.MDB"));
    EXPECT_EQ(archivo_en_carpeta(dir.path(), "otro.mdb"), "");
}

TEST(Archivos, OpeningAFileGoesToTheDesktop)
{
    QList<QUrl> abiertos;
    const orv::Abridor previo = orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    QTemporaryDir dir;
    QFile(dir.filePath("informe.pdf")).open(QIODevice::WriteOnly);
    const QString relativo = QDir(QDir::currentPath()).relativeFilePath(dir.filePath("informe.pdf"));
    abro_archivo(relativo);
    try {
        abro_archivo("/no/existe.pdf");
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), "No se encontro el archivo: /no/existe.pdf");
    }
    orv::setAbridor(previo);

    // The missing file opens nothing; the relative path goes as absolute.
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0], QUrl::fromLocalFile(dir.filePath("informe.pdf")));
}

TEST(Archivos, StreamsHoldAnsiLines)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    texto_a_stream(QStringLiteral("peña\nx\r\ny\n"), &b);
    EXPECT_EQ(b.data(), QByteArray("pe\xf1"
                                   "a\r\nx\r\ny\r\n"));
    EXPECT_EQ(stream_a_texto(&b), QStringLiteral("peña\r\nx\r\ny\r\n"));
    EXPECT_EQ(stream_a_texto(nullptr), "");
    EXPECT_EQ(lineas_de_texto(QStringLiteral("a\rb\r\n\nc")), QStringList({"a", "b", "", "c"}));
}

namespace {

QByteArray contenido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se lee)");
}

// In a process whose files may not grow past 4 KiB (a full disk, as far as
// the writer can tell): a larger content fails, the file it was to replace
// keeps what it had, and a new name gets no file at all.
bool lleno_deja_el_anterior(const QString &path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return false;
    QString error;
    try {
        grabo_archivo(path, QByteArray(64 * 1024, 'x'));
    } catch (const EOrvError &e) {
        error = e.message();
    }
    const QString nuevo = QFileInfo(path).path() + QStringLiteral("/nuevo.pdf");
    return error.startsWith(QStringLiteral("No se pudo crear el archivo ") + path + QStringLiteral(": ")) &&
           contenido(path) == "anterior" && !archivo_grabado(path, QByteArray(64 * 1024, 'y')) &&
           contenido(path) == "anterior" && !archivo_grabado(nuevo, QByteArray(64 * 1024, 'z')) &&
           QDir(QFileInfo(path).path()).entryList(QDir::Files) == QStringList{QFileInfo(path).fileName()};
}

// In a process whose files may not grow past 4 KiB: a larger file is not
// copied, and the file the copy was to replace keeps what it had.
bool copia_llena_deja_el_anterior(const QString &origen, const QString &destino)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return false;
    return !archivo_copiado(origen, destino) && contenido(destino) == "anterior";
}

} // namespace

// A copy replaces a file only once all of it is there: a source that cannot
// be read or a copy that cannot be written whole leaves the earlier file as
// it was, and no part of the copy beside it.
TEST(Archivos, AFileIsCopiedWholeOrTheEarlierOneIsKept)
{
    CarpetaCompartida dir;
    const QString carpeta = dir.filePath(QStringLiteral("exportacion"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = carpeta + QStringLiteral("/Fact15.fex");
    const QString origen = dir.filePath(QStringLiteral("Fact15.fex"));
    grabo_archivo(origen, "nuevo");
    grabo_archivo(destino, "anterior");
    EXPECT_TRUE(archivo_copiado(origen, destino));
    EXPECT_EQ(contenido(destino), "nuevo");
    EXPECT_EQ(contenido(origen), "nuevo");
    EXPECT_TRUE(archivo_copiado(origen, carpeta + QStringLiteral("/Fact16.fex")));
    EXPECT_EQ(contenido(carpeta + QStringLiteral("/Fact16.fex")), "nuevo");
    QFile::remove(carpeta + QStringLiteral("/Fact16.fex"));

    const QString unaCarpeta = dir.filePath(QStringLiteral("carpeta"));
    ASSERT_TRUE(QDir().mkpath(unaCarpeta));
    // The kernel opens the process's memory file but fails its first read:
    // a source that opens and then cannot be read is no copy either.
    for (const QString &ilegible :
         {dir.filePath(QStringLiteral("no_existe.fex")), unaCarpeta, QStringLiteral("/proc/self/mem")}) {
        SCOPED_TRACE(ilegible.toStdString());
        grabo_archivo(destino, "anterior");
        EXPECT_FALSE(archivo_copiado(ilegible, destino));
        EXPECT_EQ(contenido(destino), "anterior");
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("Fact15.fex")});
    }

    grabo_archivo(origen, QByteArray(64 * 1024, 'x'));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(copia_llena_deja_el_anterior(origen, destino) ? 0 : 1), testing::ExitedWithCode(0), "");
    EXPECT_EQ(contenido(destino), "anterior");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{QStringLiteral("Fact15.fex")});
}

TEST(Archivos, AFileIsWrittenWholeOrLeftAsItWas)
{
    CarpetaCompartida dir;
    const QString path = dir.filePath(QStringLiteral("factura.pdf"));
    grabo_archivo(path, "anterior");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QFileDevice::Permissions permisos = QFile::permissions(path);
    grabo_archivo(path, "nuevo");
    EXPECT_EQ(contenido(path), "nuevo");
    EXPECT_EQ(QFile::permissions(path), permisos);
    EXPECT_TRUE(archivo_grabado(path, "anterior"));

    const QString sinCarpeta = dir.filePath(QStringLiteral("no/existe.pdf"));
    EXPECT_FALSE(archivo_grabado(sinCarpeta, "x"));
    try {
        grabo_archivo(sinCarpeta, "x", QStringLiteral("No se pudo grabar el PDF %1: %2"));
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo grabar el PDF ") + sinCarpeta + ": "))
            << e.message().toStdString();
    }

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(lleno_deja_el_anterior(path) ? 0 : 1), testing::ExitedWithCode(0), "");
    EXPECT_EQ(contenido(path), "anterior");
}

namespace {

// Ends the process part way through writing the file, as a power cut or a
// kill would: past 4 KiB the kernel stops it with SIGXFSZ, never returning
// to the writer.
[[noreturn]] void corto_al_grabar(const QString &path)
{
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit sinCore{0, 0};
    const rlimit limite{4096, 4096};
    if (setrlimit(RLIMIT_CORE, &sinCore) != 0 || setrlimit(RLIMIT_FSIZE, &limite) != 0)
        std::exit(2);
    (void)archivo_grabado(path, QByteArray(64 * 1024, 'x'));
    std::exit(1);
}

} // namespace

// A program ended while a file is being written (a document's PDF, a
// listing) leaves no cut file under its name to be opened, printed or mailed
// later as the document: the name has the file it had before, or none.
TEST(Archivos, AProgramEndedWhileWritingAFileLeavesNoCutFileUnderItsName)
{
    // The process that is ended runs this test again from the start: it
    // writes in the folder this one made.
    const CarpetaCompartida dir;
    const QString carpeta = dir.path();
    struct Caso {
        const char *nombre;
        const char *archivo;
        bool habia;
    };
    const Caso casos[] = {{"a new name", "F111A0000015.pdf", false},
                          {"a name that has a file", "Recibo00000007.pdf", true}};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString path = QDir(carpeta).filePath(QLatin1String(c.archivo));
        if (c.habia)
            grabo_archivo(path, "anterior");
        EXPECT_EXIT(corto_al_grabar(path), testing::KilledBySignal(SIGXFSZ), "");
        if (c.habia)
            EXPECT_EQ(contenido(path), "anterior");
        else
            EXPECT_FALSE(QFileInfo::exists(path)) << QFileInfo(path).size() << " bytes";
        // Whole the next time, as a resend writes it.
        grabo_archivo(path, "nuevo");
        EXPECT_EQ(contenido(path), "nuevo");
    }
}

// A fixed name in the temporary folder (the DGI listing's, a report's) may
// already be a link another user made there, to a file of this user's or to
// a place that user reads. The file is not written through such a link; a
// link this user made, or one outside a folder every user writes to, is.
TEST(Archivos, AFileIsNotWrittenThroughALinkAnotherUserPlantedInTheTemporaryFolder)
{
    QTemporaryDir dir;
    const QString compartida = dir.filePath(QStringLiteral("tmp"));
    const QString propia = dir.filePath(QStringLiteral("propia"));
    ASSERT_TRUE(carpeta_compartida(compartida));
    ASSERT_TRUE(QDir().mkpath(propia));

    struct Caso {
        const char *nombre;
        QString carpeta;
        bool ajeno;
        bool destinoExiste;
        bool seSigue;
    };
    const Caso casos[] = {
        {"another user's link to this user's file", compartida, true, true, false},
        {"another user's link to a name not yet there", compartida, true, false, false},
        {"this user's own link", compartida, false, true, true},
        {"another user's link in a folder others cannot write", propia, true, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString destino = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile::remove(destino);
        if (c.destinoExiste)
            grabo_archivo(destino, "mio");
        const QString enlace = QDir(c.carpeta).filePath(QStringLiteral("DGI.txt"));
        QFile::remove(enlace);
        if (!c.ajeno)
            ASSERT_TRUE(QFile::link(destino, enlace));
        else if (!enlace_ajeno(destino, enlace))
            GTEST_SKIP() << kSinDarArchivos;

        const bool grabado = archivo_grabado(enlace, "listado");
        EXPECT_EQ(grabado, c.seSigue);
        if (c.seSigue)
            EXPECT_EQ(contenido(destino), "listado");
        else if (c.destinoExiste)
            EXPECT_EQ(contenido(destino), "mio");
        else
            EXPECT_FALSE(QFileInfo::exists(destino));
        if (!c.seSigue) {
            try {
                grabo_archivo(enlace, "listado", QStringLiteral("No se pudo grabar el archivo %1: %2"));
                ADD_FAILURE() << "no error";
            } catch (const EOrvError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("No se pudo grabar el archivo ") + enlace +
                                           QStringLiteral(": es un enlace que hizo otro usuario"));
            }
        }
    }
}
