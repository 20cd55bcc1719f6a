// SPDX-License-Identifier: LicenseRef-Orvelina
// Every input of every harness's corpus, replayed through the harness on
// each run of the tests: the inputs that once broke a reader stay read.
#include "arneses.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QDir carpeta_corpus()
{
    return QDir(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/fuzz/corpus"));
}

class Corpus : public ::testing::TestWithParam<orv::fuzz::Arnes> {};

TEST_P(Corpus, EveryInputIsReadWithoutHarm)
{
    const QDir dir(carpeta_corpus().filePath(QLatin1String(GetParam().nombre)));
    const QStringList archivos = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(archivos.isEmpty()) << dir.path().toStdString();
    for (const QString &nombre : archivos) {
        SCOPED_TRACE(nombre.toStdString());
        QFile f(dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        EXPECT_EQ(GetParam().entrada(reinterpret_cast<const uint8_t *>(datos.constData()), size_t(datos.size())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Arneses, Corpus, ::testing::ValuesIn(orv::fuzz::arneses()),
                         [](const ::testing::TestParamInfo<orv::fuzz::Arnes> &i) { return std::string(i.param.nombre); });

TEST(Arneses, EachHasItsCorpusAndEachCorpusItsHarness)
{
    QSet<QString> nombres;
    for (const orv::fuzz::Arnes &a : orv::fuzz::arneses()) {
        nombres.insert(QLatin1String(a.nombre));
        EXPECT_EQ(orv::fuzz::busco(a.nombre), &a);
    }
    EXPECT_EQ(orv::fuzz::busco("ninguno"), nullptr);
    const QStringList carpetas = carpeta_corpus().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(QSet<QString>(carpetas.cbegin(), carpetas.cend()), nombres);
}

} // namespace
