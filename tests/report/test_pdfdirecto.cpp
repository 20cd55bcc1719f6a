// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3salida.h"
#include "report/fuentesimpresas.h"
#include "report/imagenqr.h"
#include "report/pdfdirecto.h"

#include "cfeprueba.h"
#include "herramientas.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace orv::fr3;

namespace {

Elemento texto(const QString &t, const char *familia, QRectF rect, bool negrita = false,
               Qt::Alignment horizontal = Qt::AlignLeft)
{
    Elemento e;
    e.obj.tipo = TipoObjeto::Texto;
    e.obj.fuente = QFont(orv::rep::familia_impresa(QLatin1String(familia)));
    e.obj.fuente.setPixelSize(13);
    e.obj.fuente.setBold(negrita);
    e.obj.fuente.setHintingPreference(QFont::PreferNoHinting);
    e.obj.fuente.setKerning(false);
    e.obj.horizontal = horizontal;
    e.rect = rect;
    e.lineas = t.split(u'\n');
    e.altoLinea = 16;
    e.yTexto = 1;
    return e;
}

Fr3Preparado documento(std::vector<Elemento> elementos)
{
    Fr3Preparado r;
    PaginaPreparada p;
    p.papelMm = QSizeF(210, 297);
    p.elementos = std::move(elementos);
    r.paginas.push_back(std::move(p));
    return r;
}

QString escribo(const QTemporaryDir &dir, const QString &nombre, const QByteArray &pdf)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    return ruta;
}

// The font programs a PDF embeds (its FontFile2 streams, in order).
QList<QByteArray> programas(const QByteArray &pdf)
{
    QList<QByteArray> r;
    for (qsizetype i = pdf.indexOf("/Length1"); i >= 0; i = pdf.indexOf("/Length1", i + 1)) {
        const qsizetype desde = pdf.indexOf("stream\n", i) + 7;
        r << pdf.mid(desde, pdf.indexOf("\nendstream", desde) - desde);
    }
    return r;
}

} // namespace

// Every printed family written by the report's own writer: its texts read
// back (Windows-1252 letters, brackets and backslashes too), its fonts named
// and embedded as subsets, its QR code readable, its shapes drawn.
TEST(PdfDirecto, FamiliesTextsShapesAndQrAreWrittenAndReadBack)
{
    Elemento qr;
    qr.obj.tipo = TipoObjeto::Imagen;
    // As the service's PNG loads: a colour table of black and white.
    qr.obj.imagen = imagen_qr(kQr).convertToFormat(QImage::Format_Indexed8);
    qr.rect = QRectF(40, 600, 150, 150);
    Elemento caja;
    caja.obj.tipo = TipoObjeto::Forma;
    caja.obj.forma = FormaGeom::RectanguloRedondo;
    caja.obj.fondo = QColor(230, 230, 230);
    caja.rect = QRectF(400, 30, 300, 80);
    Elemento linea;
    linea.obj.tipo = TipoObjeto::Linea;
    linea.obj.marco.estilo = Qt::DashLine;
    linea.rect = QRectF(40, 580, 700, 0);
    Elemento enmarcado =
        texto(QStringLiteral("Número: 00000123"), "Arial", QRectF(400, 120, 300, 20), true, Qt::AlignRight);
    enmarcado.obj.marco.lados = MarcoIzq | MarcoDer | MarcoArriba | MarcoAbajo;
    const Fr3Preparado rep = documento(
        {caja, enmarcado,
         texto(QStringLiteral("Cargas del Río (copia) \\ ñandú €100 – «ok»"), "Arial", QRectF(40, 30, 340, 20)),
         texto(QStringLiteral("FLETE INTERNACIONAL\nSEGURO DE CARGA"), "Courier New", QRectF(40, 200, 400, 40)),
         texto(QStringLiteral("Total a pagar 1,331.63"), "Times New Roman", QRectF(40, 300, 400, 20)), linea, qr});
    QByteArray pdf;
    QBuffer buf(&pdf);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(escribo_pdf(rep, &buf, QStringLiteral("E-Factura A 123")));

    QTemporaryDir dir;
    const QString ruta = escribo(dir, QStringLiteral("directo.pdf"), pdf);
    const QStringList paginas = paginas_pdf(ruta);
    ASSERT_EQ(paginas.size(), 1);
    for (const char *t : {"Cargas del Río (copia) \\ ñandú €100 – «ok»", "Número: 00000123", "FLETE INTERNACIONAL",
                          "SEGURO DE CARGA", "Total a pagar 1,331.63"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(t))) << t << "\n" << paginas[0].toStdString();
    EXPECT_EQ(qr_de_pagina(ruta, 1, dir.path()), kQr);

    const QStringList fuentes =
        QString::fromUtf8(ejecuto(QStringLiteral("pdffonts"), {ruta})).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fuentes.size(), 4) << fuentes.join(u'\n').toStdString();
    QStringList nombres;
    for (const QString &f : fuentes) {
        const QStringList c = f.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(c.size(), 6);
        EXPECT_EQ(c[0].indexOf(u'+'), 6) << "a subset: " << f.toStdString();
        nombres << c[0].mid(7);
        EXPECT_EQ(c[1], "TrueType");
        EXPECT_EQ(c[3], "yes") << "embedded: " << f.toStdString();
        EXPECT_EQ(c[4], "yes") << "subset: " << f.toStdString();
    }
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"LiberationMono", "LiberationSans", "LiberationSans-Bold", "LiberationSerif"}));
}

// A text aligned right or centred ends where the painter's would: the
// widths the writer gives each character are the font's own, as the
// painter measures them (unhinted, without kerning).
TEST(PdfDirecto, AlignedTextsEndWhereThePainterMeasuresThem)
{
    struct Caso {
        const char *familia;
        bool negrita;
        Qt::Alignment alineacion;
    };
    const Caso casos[] = {{"Arial", false, Qt::AlignRight},
                          {"Arial", true, Qt::AlignHCenter},
                          {"Courier New", false, Qt::AlignRight},
                          {"Times New Roman", true, Qt::AlignRight}};
    const QString t = QStringLiteral("Total a pagar: 1,331.63 (ñandú)");
    std::vector<Elemento> elementos;
    for (size_t i = 0; i < std::size(casos); ++i)
        elementos.push_back(texto(t, casos[i].familia, QRectF(100, 100 + 40 * double(i), 500, 20), casos[i].negrita,
                                  casos[i].alineacion));
    QByteArray pdf;
    QBuffer buf(&pdf);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(escribo_pdf(documento(elementos), &buf, QString()));
    QTemporaryDir dir;
    const QString ruta = escribo(dir, QStringLiteral("alineado.pdf"), pdf);
    // Each line's words as pdftotext boxes them, in points.
    const QString cajas = QString::fromUtf8(ejecuto(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, dir.filePath(QStringLiteral("cajas.html"))}));
    QFile html(dir.filePath(QStringLiteral("cajas.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString todo = QString::fromUtf8(html.readAll());
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">"));
    std::map<int, std::pair<double, double>> lineas; // by top: left of the first word, right of the last
    for (auto m = palabra.globalMatch(todo); m.hasNext();) {
        const auto p = m.next();
        const int y = qRound(p.captured(2).toDouble() / 10);
        auto [it, nueva] = lineas.try_emplace(y, p.captured(1).toDouble(), p.captured(3).toDouble());
        if (!nueva)
            it->second.second = p.captured(3).toDouble();
    }
    ASSERT_EQ(lineas.size(), std::size(casos)) << todo.toStdString();
    size_t i = 0;
    for (const auto &[y, extremos] : lineas) {
        const Elemento &e = elementos[i++];
        SCOPED_TRACE(e.obj.fuente.family().toStdString());
        const double ancho = QFontMetricsF(e.obj.fuente).horizontalAdvance(t);
        const double izquierda = e.obj.horizontal & Qt::AlignRight ? e.rect.right() - e.obj.gapX - ancho
                                                                   : e.rect.left() + (e.rect.width() - ancho) / 2;
        // Pixels at 96 dpi to points; pdftotext boxes a word by its
        // characters' advances. The painter rounds each advance to 1/64 of
        // a pixel: a few hundredths of a point over a line.
        EXPECT_NEAR(extremos.first, izquierda * 0.75, 0.25);
        EXPECT_NEAR(extremos.second, (izquierda + ancho) * 0.75, 0.25);
    }
}

// A font's subset is made once: the next document embeds the same program,
// which holds the glyphs of characters the first one never used.
TEST(PdfDirecto, AFontsSubsetIsMadeOnceAndServesLaterDocuments)
{
    QByteArray uno, dos;
    for (auto [t, pdf] : {std::pair{QStringLiteral("AAAA"), &uno}, std::pair{QStringLiteral("Zürich ¿qué?"), &dos}}) {
        QBuffer buf(pdf);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(escribo_pdf(documento({texto(t, "Arial", QRectF(40, 40, 300, 20))}), &buf, QString()));
    }
    const QList<QByteArray> a = programas(uno), b = programas(dos);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a[0], b[0]);
    QTemporaryDir dir;
    const QString ruta = escribo(dir, QStringLiteral("dos.pdf"), dos);
    EXPECT_TRUE(paginas_pdf(ruta).value(0).contains(QStringLiteral("Zürich ¿qué?")));
    // The glyphs are drawn, not only named: the text's pixels are inked.
    ejecuto(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), ruta, dir.filePath(QStringLiteral("dos"))});
    const QImage img(dir.filePath(QStringLiteral("dos.png")));
    ASSERT_FALSE(img.isNull());
    int tinta = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            tinta += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(tinta, 50);
}

// What the writer cannot print as the painter would is left to the painter:
// nothing is written, and the painter's PDF still holds the text.
TEST(PdfDirecto, WhatOnlyThePainterPrintsIsLeftToIt)
{
    struct Caso {
        const char *nombre;
        Elemento e;
    };
    Elemento subrayado = texto(QStringLiteral("Subrayado"), "Arial", QRectF(40, 40, 300, 20));
    subrayado.obj.fuente.setUnderline(true);
    Elemento translucido = texto(QStringLiteral("Translucido"), "Arial", QRectF(40, 40, 300, 20));
    translucido.obj.colorFuente = QColor(0, 0, 0, 100);
    const Caso casos[] = {
        {"a character outside Windows-1252", texto(QStringLiteral("Ωmega"), "Arial", QRectF(40, 40, 300, 20))},
        {"an underlined text", subrayado},
        {"a translucent colour", translucido},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Fr3Preparado rep = documento({c.e});
        QByteArray pdf;
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        EXPECT_FALSE(escribo_pdf(rep, &buf, QString()));
        EXPECT_TRUE(pdf.isEmpty());
        exporto_pdf(rep, &buf, QString());
        QTemporaryDir dir;
        EXPECT_TRUE(paginas_pdf(escribo(dir, QStringLiteral("pintor.pdf"), pdf)).value(0).contains(c.e.lineas[0]));
    }
}
