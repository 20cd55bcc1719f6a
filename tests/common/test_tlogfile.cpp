// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/tlogfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
