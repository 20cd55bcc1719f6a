// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice report form: its memo font, the copy captions, the page of
// "orvelin.ini" found where the settings say, and a print file longer than
// a page; the receipt report form's Letter page, font and single print of
// several copies, on a file or through the spooler.
#include "herramientas.h"
#include "impresorasprueba.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include "common/error.h"
#include "common/settings.h"
#include "report/trep_factura.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTextCursor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A working folder and a system-wide folder of their own, and a fresh
// settings store (the INI values are cached there).
class TrepFacturaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(trabajo());
        QDir().mkpath(sistema());
        anterior_ = QDir::currentPath();
        QDir::setCurrent(trabajo());
    }
    void TearDown() override { QDir::setCurrent(anterior_); }

    QString trabajo() const { return dir_.filePath(QStringLiteral("trabajo")); }
    QString sistema() const { return dir_.filePath(QStringLiteral("sistema")); }
    static void escribo(const QString &archivo, const QByteArray &texto)
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    QTemporaryDir dir_;
    TempRegistry registro_;
    VariableEntorno sistema_{"ORV_SYSTEM_DIR", dir_.filePath(QStringLiteral("sistema")).toLocal8Bit()};
    QString anterior_;
};

TEST_F(TrepFacturaTest, TheMemoIsMonospaceTenPoint)
{
    // Courier New's widths by name, never a monospace font the machine's
    // font configuration picks.
    const QFont f = Trep_factura::fuente_memo();
    EXPECT_TRUE(QFontInfo(f).fixedPitch()) << QFontInfo(f).family().toStdString();
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(f.pointSize(), 10);
    Trep_factura rep;
    EXPECT_EQ(rep.memo.defaultFont(), f);
    rep.agrego_linea(QStringLiteral("sola"));
    EXPECT_EQ(rep.memo.toPlainText(), QStringLiteral("sola"));
    rep.agrego_linea(QStringLiteral("otra"));
    EXPECT_EQ(rep.memo.toPlainText(), QStringLiteral("sola\notra"));
    EXPECT_FALSE(rep.cargo_memo(trabajo() + QStringLiteral("/no-hay.rtf")));

    // The print file's own Courier New prints in the same family.
    escribo(trabajo() + QStringLiteral("/courier.rtf"),
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\\f0\\fs20 columnas}");
    ASSERT_TRUE(rep.cargo_memo(trabajo() + QStringLiteral("/courier.rtf")));
    QTextCursor c(&rep.memo);
    c.setPosition(1);
    const QFontInfo impresa(c.charFormat().font());
    EXPECT_EQ(impresa.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(impresa.fixedPitch());
}

TEST_F(TrepFacturaTest, CopyCaptions)
{
    const struct {
        LeyendaVia forma;
        const char *espacios;
        int blancos;
    } casos[] = {
        {LeyendaVia::Factura, "3", 5}, {LeyendaVia::Factura, "0", 32},          {LeyendaVia::Factura, "tres", 32},
        {LeyendaVia::Factura, "", 32}, {LeyendaVia::FacturaImportada, "3", 32}, {LeyendaVia::Nota, "3", 38},
    };
    for (const auto &c : casos) {
        grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("ESPACIOSVIA"),
                           QLatin1String(c.espacios));
        EXPECT_EQ(leyenda_via(c.forma, 2, QStringLiteral("COPIA")),
                  QString(c.blancos, u' ') + QStringLiteral("Via 2 - COPIA"))
            << int(c.forma) << c.espacios;
    }
}

TEST_F(TrepFacturaTest, ThePageOfTheSettingsFileThatSaysSo)
{
    // Nothing says so: no page.
    EXPECT_EQ(archivo_pagina_factura(), QString());

    // The system-wide file, when the working folder has none.
    escribo(sistema() + QStringLiteral("/orvelin.ini"), "[FACTURA]\r\nTAMANO=SI\r\nANCHO=210\r\nALTO=140\r\n");
    EXPECT_EQ(archivo_pagina_factura(), sistema() + QStringLiteral("/orvelin.ini"));
}

TEST_F(TrepFacturaTest, TheWorkingFoldersFileFirst)
{
    escribo(sistema() + QStringLiteral("/orvelin.ini"), "[FACTURA]\r\nTAMANO=SI\r\n");
    escribo(trabajo() + QStringLiteral("/orvelin.ini"), "[FACTURA]\r\nTAMANO=NO\r\n");
    EXPECT_EQ(archivo_pagina_factura(), QString());
}

TEST_F(TrepFacturaTest, PageSizeAndMarginsInMillimetres)
{
    const QString ini = trabajo() + QStringLiteral("/orvelin.ini");
    escribo(ini,
            "[FACTURA]\r\nTAMANO=SI\r\nANCHO=210\r\nALTO=140\r\nMIZQUIERDO=15\r\nMSUPERIOR=12.5\r\nmderecho=5\r\n");
    EXPECT_EQ(archivo_pagina_factura(), ini);
    Trep_factura rep;
    seteo_pagina_factura(rep, ini);
    EXPECT_EQ(rep.pagina.pageSize().size(QPageSize::Millimeter), QSizeF(210, 140));
    EXPECT_EQ(rep.pagina.margins(QPageLayout::Millimeter), QMarginsF(15, 12.5, 5, 0));

    // Printed on that page.
    escribo(trabajo() + QStringLiteral("/impreso.rtf"), "{\\rtf1 Hola}");
    const QString pdf = trabajo() + QStringLiteral("/pagina.pdf");
    {
        Trep_factura otro;
        DestinoPdf destino(pdf);
        CopiasPapel una{1, [] { return false; }, [](int) { return QString(); }};
        ASSERT_TRUE(imprimo_copias_papel(otro, una, trabajo() + QStringLiteral("/impreso.rtf"), LeyendaVia::Factura,
                                         QStringLiteral("Impresion"), destino));
    }
    EXPECT_TRUE(QString::fromUtf8(ejecuto(QStringLiteral("pdfinfo"), {pdf})).contains(QStringLiteral("595 x 397 pts")));
    EXPECT_EQ(paginas_pdf(pdf).value(0).trimmed(), QStringLiteral("Hola"));

    // A size that is missing or not above 0 keeps the page.
    const QString malo = trabajo() + QStringLiteral("/malo.ini");
    escribo(malo, "[FACTURA]\r\nANCHO=0\r\nALTO=140\r\n");
    Trep_factura sinCambio;
    const QPageLayout antes = sinCambio.pagina;
    seteo_pagina_factura(sinCambio, malo);
    EXPECT_TRUE(sinCambio.pagina.isEquivalentTo(antes));
}

// Margins that leave nothing of the page to print on (values in another
// unit, one side typed twice) are told, before any copy is printed: the
// print would come out blank, or a few lines spread over dozens of sheets.
TEST_F(TrepFacturaTest, MarginsThatLeaveNoRoomAreToldAndNothingPrints)
{
    const char *margenes[] = {
        "MIZQUIERDO=150\r\nmderecho=100\r\n",
        "MIZQUIERDO=210\r\n",
        "MSUPERIOR=70\r\nminferior=70\r\n",
        "MSUPERIOR=100\r\nminferior=100\r\n",
    };
    int i = 0;
    for (const char *m : margenes) {
        SCOPED_TRACE(m);
        // A file of its own: the values read are kept in the settings store.
        const QString ini = trabajo() + QStringLiteral("/hoja%1.ini").arg(++i);
        escribo(ini, QByteArray("[FACTURA]\r\nANCHO=210\r\nALTO=140\r\n") + m);
        Trep_factura rep;
        try {
            seteo_pagina_factura(rep, ini);
            ADD_FAILURE() << "no error";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Los margenes de la hoja de factura (seccion FACTURA de %1) no dejan lugar para "
                                     "imprimir")
                          .arg(ini));
        }
    }

    // The print of the settings file that says so stops before its first copy.
    escribo(trabajo() + QStringLiteral("/orvelin.ini"),
            "[FACTURA]\r\nTAMANO=SI\r\nANCHO=210\r\nALTO=140\r\nMSUPERIOR=70\r\nminferior=70\r\n");
    escribo(trabajo() + QStringLiteral("/impreso.rtf"), "{\\rtf1 Hola\\par Chau}");
    const QString pdf = trabajo() + QStringLiteral("/sin_lugar.pdf");
    {
        Trep_factura rep;
        DestinoPdf destino(pdf);
        CopiasPapel una{1, [] { return false; }, [](int) { return QString(); }};
        EXPECT_THROW(imprimo_copias_papel(rep, una, trabajo() + QStringLiteral("/impreso.rtf"), LeyendaVia::Factura,
                                          QStringLiteral("Impresion"), destino),
                     EOrvError);
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

// A size or margin typed with a decimal comma, or a slip of the keyboard,
// is told: read as missing, the print would come out on the form's own
// page, or without the margin the sheet needs.
TEST_F(TrepFacturaTest, ASizeOrMarginThatIsNoNumberIsTold)
{
    const struct {
        const char *valores, *clave, *valor;
    } casos[] = {
        {"ANCHO=215,9\r\nALTO=279\r\n", "ANCHO", "215,9"},
        {"ANCHO=210\r\nALTO=14O\r\n", "ALTO", "14O"},
        {"ANCHO=210\r\nALTO=140\r\nMIZQUIERDO=12,5\r\n", "MIZQUIERDO", "12,5"},
        {"ANCHO=210\r\nALTO=140\r\nminferior=diez\r\n", "minferior", "diez"},
    };
    int i = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valores);
        // A file of its own: the values read are kept in the settings store.
        const QString ini = trabajo() + QStringLiteral("/numeros%1.ini").arg(++i);
        escribo(ini, QByteArray("[FACTURA]\r\n") + c.valores);
        Trep_factura rep;
        const QPageLayout antes = rep.pagina;
        try {
            seteo_pagina_factura(rep, ini);
            ADD_FAILURE() << "no error";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("El valor %1 de la seccion FACTURA de %2 no es un numero: %3")
                                       .arg(QLatin1String(c.clave), ini, QLatin1String(c.valor)));
        }
        EXPECT_TRUE(rep.pagina.isEquivalentTo(antes));
    }
}

TEST_F(TrepFacturaTest, ATextLongerThanAPageGoesOnToTheNext)
{
    QByteArray rtf("{\\rtf1 ");
    for (int i = 1; i <= 120; ++i)
        rtf += "Renglon " + QByteArray::number(i) + "\\par\r\n";
    rtf += "}";
    escribo(trabajo() + QStringLiteral("/largo.rtf"), rtf);
    const QString pdf = trabajo() + QStringLiteral("/largo.pdf");
    {
        Trep_factura rep;
        DestinoPdf destino(pdf);
        CopiasPapel una{1, [] { return true; }, [](int) { return QStringLiteral("ORIGINAL"); }};
        ASSERT_TRUE(imprimo_copias_papel(rep, una, trabajo() + QStringLiteral("/largo.rtf"), LeyendaVia::Nota,
                                         QStringLiteral("Impresion"), destino));
    }
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Renglon 1\n")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Renglon 120")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Via 1 - ORIGINAL")));
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Via")));
}

// The receipt form prints on Letter whatever the invoice page of the
// settings says, in Arial, once per print with the copies asked for.
TEST_F(TrepFacturaTest, TheReceiptFormPrintsOnLetterWithTheCopiesAsked)
{
    escribo(trabajo() + QStringLiteral("/orvelin.ini"), "[FACTURA]\r\nTAMANO=SI\r\nANCHO=210\r\nALTO=140\r\n");
    escribo(trabajo() + QStringLiteral("/recibido.rtf"), "{\\rtf1 Recibimos de ACME}");
    Trep_recibo rep;
    EXPECT_EQ(QFontInfo(rep.memo.defaultFont()).pointSize(), 10);
    EXPECT_FALSE(QFontInfo(rep.memo.defaultFont()).fixedPitch());
    const struct {
        int copias;
        bool legible;
        int paginas;
    } casos[] = {{3, true, 3}, {1, true, 1}, {0, true, 0}, {2, false, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.copias);
        const QString pdf = trabajo() + QStringLiteral("/recibo%1%2.pdf").arg(c.copias).arg(c.legible);
        {
            DestinoPdf destino(pdf);
            const QString archivo =
                trabajo() + (c.legible ? QStringLiteral("/recibido.rtf") : QStringLiteral("/falta.rtf"));
            EXPECT_EQ(imprimo_una_vez(rep, archivo, QStringLiteral("Impresion de Recibo Orvelina"), c.copias, destino),
                      c.legible);
        }
        if (c.paginas == 0)
            continue;
        const QStringList paginas = paginas_pdf(pdf);
        ASSERT_EQ(paginas.size(), c.paginas);
        for (const QString &p : paginas)
            EXPECT_EQ(p.trimmed(), QStringLiteral("Recibimos de ACME"));
        EXPECT_TRUE(
            QString::fromUtf8(ejecuto(QStringLiteral("pdfinfo"), {pdf})).contains(QStringLiteral("612 x 792 pts")));
    }
}

// A print to a file writes it whole when the print ends: until then, and
// for a print that did not end (a copy whose print file went missing), the
// file that had the name stays as it was.
TEST_F(TrepFacturaTest, APdfPrintIsWrittenWholeWhenItEnds)
{
    escribo(trabajo() + QStringLiteral("/uno.rtf"), "{\\rtf1 Copia}");
    const QString pdf = trabajo() + QStringLiteral("/copias.pdf");
    escribo(pdf, "anterior");
    int pedidas = 0;
    CopiasPapel dos{2, [] { return false; }, [](int) { return QString(); }};
    {
        Trep_factura rep;
        DestinoPdf destino(pdf);
        // The print file goes after the first copy.
        struct Quito : DestinoPapel {
            DestinoPapel &d;
            QString rtf;
            int &n;
            Quito(DestinoPapel &d, QString rtf, int &n) : d(d), rtf(std::move(rtf)), n(n) {}
            void imprimo(const Trep_factura &r) override
            {
                d.imprimo(r);
                ++n;
                QFile::remove(rtf);
            }
            void termino() override { d.termino(); }
        } quito(destino, trabajo() + QStringLiteral("/uno.rtf"), pedidas);
        EXPECT_FALSE(imprimo_copias_papel(rep, dos, trabajo() + QStringLiteral("/uno.rtf"), LeyendaVia::Factura,
                                          QStringLiteral("Impresion"), quito));
    }
    EXPECT_EQ(pedidas, 1);
    QFile viejo(pdf);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), "anterior");
    viejo.close();

    escribo(trabajo() + QStringLiteral("/uno.rtf"), "{\\rtf1 Copia}");
    Trep_factura rep;
    DestinoPdf destino(pdf);
    ASSERT_TRUE(imprimo_copias_papel(rep, dos, trabajo() + QStringLiteral("/uno.rtf"), LeyendaVia::Factura,
                                     QStringLiteral("Impresion"), destino));
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    for (const QString &p : paginas)
        EXPECT_EQ(p.trimmed(), QStringLiteral("Copia"));
}

// On a printer the copies go as one job through lp, which takes the file
// before it ends: nothing stays in the temporary folder, and a job lp does
// not take is said.
TEST_F(TrepFacturaTest, APrintedReceiptIsOneSpooledJobAndLeavesNoFile)
{
    escribo(trabajo() + QStringLiteral("/recibido.rtf"), "{\\rtf1 Recibimos de ACME}");
    const QString archivo = trabajo() + QStringLiteral("/recibido.rtf");
    ImpresorasDePrueba impresoras;
    Trep_recibo rep;
    DestinoImpresora destino(QStringLiteral("Deposito"));
    ASSERT_TRUE(imprimo_una_vez(rep, archivo, QStringLiteral("Impresion de Recibo Orvelina"), 2, destino));
    EXPECT_EQ(impresoras.lp.program, QStringLiteral("lp"));
    EXPECT_EQ(impresoras.orden(), (QStringList{"-d", "Deposito", "-n", "2"}));
    EXPECT_FALSE(QFileInfo::exists(impresoras.archivo()));
    const QStringList paginas = paginas_pdf(impresoras.impreso());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(paginas.at(0).trimmed(), QStringLiteral("Recibimos de ACME"));

    impresoras.lp.result = false;
    EXPECT_THROW(imprimo_una_vez(rep, archivo, QStringLiteral("Impresion de Recibo Orvelina"), 1, destino), EOrvError);
    EXPECT_EQ(impresoras.lp.runs, 2);
    EXPECT_FALSE(QFileInfo::exists(impresoras.archivo()));
}

// What another workstation exported prints as it is; a file that cannot be
// one of those prints is told apart before anything is printed.
TEST_F(TrepFacturaTest, AFileThatCannotBeAPrintFileIsToldApart)
{
    const QByteArray texto("FACTURA 101\r\n  Flete internacional      1000.00\r\n");
    const struct {
        const char *nombre;
        QByteArray contenido;
        qint64 largo; // the file grown to it (a hole of NULs after the text)
        bool otro;
    } casos[] = {
        {"rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 Total 1000.00\\par}", 0, false},
        {"texto", texto, 0, false},
        // A picture's raw bytes inside an RTF.
        {"rtfbin", QByteArrayLiteral("{\\rtf1\\ansi {\\pict\\pngblip\\bin4 \x89P\x00\x00} Total\\par}"), 0, false},
        {"ansi", "Se\xf1or: Jos\xe9 P\xe9rez\r\n", 0, false},
        {"vacio", QByteArray(), 0, true},
        {"pdf", QByteArrayLiteral("%PDF-1.4\n1 0 obj\n<< /Filter /FlateDecode >>\nstream\nx\x9c\x00\x01"), 0, true},
        {"planilla", QByteArrayLiteral("PK\x03\x04\x14\x00\x06\x00"), 0, true},
        // Text at its start, but larger than any print.
        {"enorme", texto.repeated(2000), kMaximoImpresion + 1, true},
        {"grande", texto.repeated(2000), kMaximoImpresion, false},
    };
    for (const auto &c : casos) {
        const QString archivo = trabajo() + QStringLiteral("/%1.fex").arg(QLatin1String(c.nombre));
        escribo(archivo, c.contenido);
        if (c.largo > 0) {
            ASSERT_TRUE(QFile::resize(archivo, c.largo));
        }
        EXPECT_EQ(no_es_impresion(archivo), c.otro) << c.nombre;
    }
    // A file that is not there, or a folder, is the print's to tell.
    EXPECT_FALSE(no_es_impresion(trabajo() + QStringLiteral("/no-hay.fex")));
    EXPECT_FALSE(no_es_impresion(trabajo()));
}

} // namespace
