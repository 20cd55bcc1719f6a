// SPDX-License-Identifier: LicenseRef-Orvelina
#include "bibliotecascargadas.h"
#include "impresorasprueba.h"
#include "report/impresionpdf.h"

#include "common/error.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Prints a PDF made here on a known printer after offering a file that is
// no PDF; true when the reader was not loaded before the first check, is
// loaded after it, and both files were told apart as before.
bool cargo_al_imprimir()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
        p.drawRect(100, 100, 2000, 1000);
    }
    const QString basura = dir.filePath(QStringLiteral("basura.pdf"));
    QFile f(basura);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("%PDF-1.4 esto no es un PDF");
    f.close();

    ImpresorasDePrueba impresoras;
    const bool antes = biblioteca_cargada("libQt6Pdf");
    QString error;
    try {
        imprimo_pdf(basura, QStringLiteral("Oficina"), 1);
    } catch (const EOrvError &e) {
        error = e.message();
    }
    const bool impresa = imprimo_pdf(pdf, QStringLiteral("Oficina"), 2);
    return !antes && biblioteca_cargada("libQt6Pdf") &&
           error == QStringLiteral("No se pudo leer el PDF para imprimirlo: ") + basura && impresa &&
           impresoras.orden() == QStringList{"-d", "Oficina", "-n", "2"} &&
           impresoras.archivo() == QFileInfo(pdf).absoluteFilePath() && QFileInfo::exists(pdf);
}

} // namespace

// Qt's PDF reader is loaded the first time a file is checked before
// printing, not with the program; once loaded it tells a PDF from a file
// that is none as before. Run in a process of its own, which nothing else
// has loaded it into.
TEST(ImpresionPdfCarga, ThePdfReaderIsLoadedAtTheFirstCheck)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(cargo_al_imprimir() ? 0 : 1), testing::ExitedWithCode(0), "");
}
