// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/archivos.h"
#include "common/error.h"
#include "common/lanzador.h"
#include "variableentorno.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
