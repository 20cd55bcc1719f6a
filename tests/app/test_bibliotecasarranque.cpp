// SPDX-License-Identifier: LicenseRef-Orvelina
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The libraries used only when the clerk prints, posts, mails, draws a QR
// code, writes a spreadsheet or handles a certificate or a signed document
// are loaded at that first use (report/impresionpdf.cpp, report/imagenqr.cpp,
// common/curlalusar.cpp, export/xlsxwriteralusar.cpp,
// efactura/modulofirma.h, the printer list of entry/qtdialogs.cpp): the program does not map them, nor what they
// need, at every start. The dynamic loader lists what the program needs at
// start without running it.
TEST(BibliotecasArranque, TheProgramStartsWithoutTheLibrariesOfPrintingPostingAndSpreadsheets)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORV_BINARIO), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString lista = QString::fromLocal8Bit(p.readAllStandardOutput());
    // The list is the loader's: the program's toolkit is in it.
    ASSERT_TRUE(lista.contains(QStringLiteral("libQt6Widgets"))) << lista.toStdString();
    for (const char *biblioteca : {"libQt6Pdf", "libQt6Network", "libgssapi_krb5", "libqrencode", "libxlsxwriter",
                                   "libminizip", "libcurl", "liborvelina_firma", "libxmlsec1", "libxml2", "libxslt",
                                   "libcrypto", "libQt6PrintSupport"}) {
        SCOPED_TRACE(biblioteca);
        EXPECT_FALSE(lista.contains(QString::fromLatin1(biblioteca))) << lista.toStdString();
    }
}
