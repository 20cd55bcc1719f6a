// SPDX-License-Identifier: LicenseRef-Orvelina
// Every input of every harness's corpus, replayed through the harness on
// each run of the tests: the inputs that once broke a reader stay read, each
// within the second the fuzzers give an input.
#include "arneses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The fuzzers stop an input that takes more than a second (scripts/fuzz),
// in an optimised build with the sanitizers. The tests' own build is not
// optimised: without the sanitizers it runs about as fast as that one; with
// them (scripts/test --sanitize) it takes about three times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kPlazoMs = 3000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 kPlazoMs = 3000;
#else
constexpr qint64 kPlazoMs = 1000;
#endif
#else
constexpr qint64 kPlazoMs = 1000;
#endif

// The time of one input through a harness, in milliseconds: the best of up to
// three runs, a second and third only when the first is over the budget (the
// first run of a harness also pays what its process sets up once, and the
// machine may be busy with other work).
qint64 milisegundos(const orv::fuzz::Arnes &a, const QByteArray &datos, int *resultado)
{
    qint64 mejor = -1;
    for (int vez = 0; vez < 3 && (mejor < 0 || mejor > kPlazoMs); ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        *resultado = a.entrada(reinterpret_cast<const uint8_t *>(datos.constData()), size_t(datos.size()));
        const qint64 ms = reloj.elapsed();
        mejor = mejor < 0 ? ms : std::min(mejor, ms);
    }
    return mejor;
}

QDir carpeta_corpus() { return QDir(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/fuzz/corpus")); }

class Corpus : public ::testing::TestWithParam<orv::fuzz::Arnes> {};

TEST_P(Corpus, EveryInputIsReadWithoutHarmWithinTheFuzzersBudget)
{
    const QDir dir(carpeta_corpus().filePath(QLatin1String(GetParam().nombre)));
    const QStringList archivos = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(archivos.isEmpty()) << dir.path().toStdString();
    for (const QString &nombre : archivos) {
        SCOPED_TRACE(nombre.toStdString());
        QFile f(dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        int resultado = -1;
        const qint64 ms = milisegundos(GetParam(), datos, &resultado);
        EXPECT_EQ(resultado, 0);
        EXPECT_LE(ms, kPlazoMs) << "the fuzzers stop an input after " << kPlazoMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Arneses, Corpus, ::testing::ValuesIn(orv::fuzz::arneses()),
                         [](const ::testing::TestParamInfo<orv::fuzz::Arnes> &i) {
                             return std::string(i.param.nombre);
                         });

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
