// SPDX-License-Identifier: LicenseRef-Orvelina
#include "carpetacompartida.h"
#include "common/tlogfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
QByteArray contenido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

TEST(TLogFile, WritesOnlyWhileActiveWithAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    TLogFile log;
    log.Log("antes");
    log.setActivo(true);
    log.Log("sin archivo");
    EXPECT_TRUE(log.lineas().isEmpty());
    log.setFileName(path);
    log.setActivo(false);
    log.Log("apagado");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.lineas().isEmpty());

    log.setActivo(true);
    log.Log("a");
    log.Log("b");
    EXPECT_EQ(contenido(path), "a\nb\n");
    log.setActivo(false);
    EXPECT_EQ(log.lineas().size(), 2); // kept while off
    log.setActivo(true);
    log.Log("c");
    EXPECT_EQ(contenido(path), "c\n");
    log.Log("peña");
    EXPECT_EQ(contenido(path), "c\npe\xf1"
                               "a\n"); // ANSI
}

// Every entry is one line of the file, whatever it holds (a service's
// answer, a path): a line break or another control character in it is
// written as an escape, so no entry can pass for further entries.
TEST(TLogFile, EachEntryIsOneLineOfTheFile)
{
    const struct {
        QString entrada;
        QByteArray escrita;
    } casos[] = {
        {"dos\r\nlineas", "dos\\r\\nlineas"},
        {"a\nDirectorio PDF: /otra", "a\\nDirectorio PDF: /otra"},
        {"solo\rretorno", "solo\\rretorno"},
        {"con\ttab", "con\\ttab"},
        {QStringLiteral("nulo") + QChar(0) + "y\x1b[31m\x7f", "nulo\\x00y\\x1b[31m\\x7f"},
        {"c:\\dgi\\log.txt", "c:\\dgi\\log.txt"},
        {"pe\u00f1a", "pe\xf1"
                      "a"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    TLogFile log;
    log.setFileName(path);
    log.setActivo(true);
    QByteArray esperado;
    for (const auto &c : casos) {
        log.Log(c.entrada);
        esperado += c.escrita + '\n';
    }
    EXPECT_EQ(contenido(path), esperado);
}

TEST(TLogFile, KeepsLinesUntilTheFolderExists)
{
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("dgi");
    TLogFile log;
    log.setFileName(carpeta + "/log.txt");
    log.setActivo(true);
    log.Log("uno");
    EXPECT_FALSE(QFile::exists(carpeta + "/log.txt"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    log.Log("dos");
    EXPECT_EQ(contenido(carpeta + "/log.txt"), "uno\ndos\n");
}

namespace {

// In a process whose files may not grow past 4 KiB (a full disk, as far as
// the log can tell): the line that does not fit leaves the file with every
// line logged before it, and the next line that fits writes them all.
bool lleno_conserva_el_log(const QString &path)
{
    TLogFile log;
    log.setFileName(path);
    log.setActivo(true);
    log.Log("uno");
    log.Log("dos");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return false;
    log.Log(QString(8000, u'x'));
    if (contenido(path) != "uno\ndos\n")
        return false;
    log.setActivo(false);
    log.setActivo(true);
    log.Log("tres");
    return contenido(path) == "tres\n";
}

} // namespace

TEST(TLogFile, AFullDiskKeepsTheLinesAlreadyWritten)
{
    CarpetaCompartida dir;
    const QString path = dir.filePath("log.txt");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(lleno_conserva_el_log(path) ? 0 : 1), testing::ExitedWithCode(0), "");
}
