// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice's paper print on both engines: "facturado.rtf" from a fixture
// template compared with its expected file, and the shipped sample template
// printed by the copy loop onto a PDF, one caption per copy, the values in
// their columns.
#include "facturatest.h"
#include "herramientas.h"
#include "qtprinters.h"

#include "billing/numeros.h"
#include "billing/rtfrelleno.h"
#include "common/settings.h"
#include "report/trep_factura.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QByteArray leo_facturaimpresion(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se pudo leer)");
}

class ImpresionTest : public FacturaTest {
protected:
    // A saved invoice for the identity-card client (an e-Ticket): a taxed
    // line from a CRT, an exempt line and a line at the minimum rate, values
    // the RTF must escape.
    void factura_impresa()
    {
        nueva(QStringLiteral("101"), clienteCedula);
        ASSERT_TRUE(f->crts.tomo_crt(*crts, crt1));
        linea(QStringLiteral("Flete internacional CRT UY123"), 1000, crt1);
        item_factura *exenta = f->add();
        exenta->concepto = QStringLiteral("Gastos {despacho}\\aduana");
        exenta->importe = 150;
        exenta->ivaIndicador = 1;
        item_factura *minima = linea(QStringLiteral("Seguro"), 200);
        minima->ivaIndicador = 2;
        minima->TasaIVA = 10;
        f->referencia = QStringLiteral("Ref {A}\\B");
        f->referencia_2 = QStringLiteral("Ñandú");
        ASSERT_TRUE(f->salvo()) << cuadros();
    }
    QString carpeta() { return tempDir() + QStringLiteral("/trabajo"); }
    void plantilla(const QString &origen)
    {
        QDir().mkpath(carpeta());
        QFile::remove(carpeta() + QStringLiteral("/factura.rtf"));
        ASSERT_TRUE(QFile::copy(origen, carpeta() + QStringLiteral("/factura.rtf")));
    }
};
ORV_DB_TEST_SUITE(ImpresionTest);

TEST_P(ImpresionTest, TheTemplateIsFilledAsTheExpectedFile)
{
    factura_impresa();
    EXPECT_DOUBLE_EQ(f->total, 1590.0);
    plantilla(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/factura.rtf"));
    ASSERT_TRUE(f->imprime_fact(carpeta()));
    const QByteArray obtenido = leo_facturaimpresion(carpeta() + QStringLiteral("/facturado.rtf"));
    EXPECT_EQ(obtenido, leo_facturaimpresion(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/facturado.rtf")))
        << obtenido.toStdString();

    // The VAT of the print is each line's at its own rate.
    EXPECT_EQ(f->iva().texto(2), QStringLiteral("240.00"));
    EXPECT_EQ(f->doy_concepto_linea(3), QString());
    EXPECT_TRUE(f->doy_importe_linea(-1).es_cero());
    EXPECT_FALSE(f->doy_iva_linea(1));
}

// The kind printed heads the sheet: a debit note printed on paper (outside
// production, or of an internal kind) is never headed as an invoice, nor is
// a proforma, which has no number yet: it shows the number it was issued
// under, its key, as its PDF does.
TEST_P(ImpresionTest, TheSheetNamesTheKindOfDocument)
{
    const struct {
        const char *tipo;
        bool proforma;
        const char *impreso;
    } casos[] = {
        {"111", false, "FACTURA       "}, {"F01", false, "FACTURA       "}, {"113", false, "NOTA DE DEBITO"},
        {"D01", false, "NOTA DE DEBITO"}, {"103", false, "NOTA DE DEBITO"}, {"111", true, "PROFORMA      "},
        {"F01", true, "PROFORMA      "},
    };
    QDir().mkpath(carpeta());
    QFile t(carpeta() + QStringLiteral("/factura.rtf"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("{\\rtf1 [tipo        ] Nro [numero  ]\\par\n}");
    t.close();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.proforma ? " proforma" : ""));
        nueva(QLatin1String(c.tipo), QLatin1String(c.tipo) == QLatin1String("103") ? clienteCedula : clienteRut);
        f->proforma = c.proforma;
        linea(QStringLiteral("Flete"), 100);
        ASSERT_TRUE(f->salvo()) << cuadros();
        const int numero = c.proforma ? f->codigo : f->numero;
        ASSERT_GT(numero, 0);
        ASSERT_EQ(f->numero == 0, c.proforma);
        ASSERT_TRUE(f->imprime_fact(carpeta()));
        EXPECT_EQ(leo_facturaimpresion(carpeta() + QStringLiteral("/facturado.rtf")).toStdString(),
                  std::string("{\\rtf1 ") + c.impreso + " Nro " +
                      QString::number(numero).rightJustified(10).toStdString() + "\\par\n}");
    }
}

// An invoice reprinted after its client was taken out of the master still
// names the client it was issued to.
TEST_P(ImpresionTest, AReprintNamesAClientNoLongerInTheMasterAsTheInvoiceWasIssued)
{
    nueva(QStringLiteral("101"), clienteCedula);
    linea(QStringLiteral("Flete"), 100);
    ASSERT_TRUE(f->salvo()) << cuadros();
    const int codigo = f->codigo;
    const QString nombre = clientes->doy_nombre(clienteCedula);
    ASSERT_FALSE(nombre.isEmpty());
    exec(db(), QStringLiteral("delete from iclientes where codigo = %1").arg(clienteCedula));
    ASSERT_TRUE(f->cargo1(codigo));
    EXPECT_EQ(f->valores_impresion().fijos.value(QStringLiteral("cliente")), nombre);
}

TEST_P(ImpresionTest, TheAmountInWordsIsTheAmountPrintedBesideIt)
{
    // An exempt line of more than two decimals: the figures and the words
    // of each total are the same rounded amount.
    nueva(QStringLiteral("111"), clienteCedula);
    item_factura *l = f->add();
    l->concepto = QStringLiteral("Gastos");
    l->importe = 10.125;
    l->ivaIndicador = 1;
    const QString cifra = f->subtotal().texto(2);
    const QString centavos = QString::number(cifra.mid(cifra.indexOf(u'.') + 1).toInt());
    QDir().mkpath(carpeta());
    QFile plantilla_letras(carpeta() + QStringLiteral("/factura.rtf"));
    ASSERT_TRUE(plantilla_letras.open(QIODevice::WriteOnly));
    plantilla_letras.write("{\\rtf1 [subtotal  ] [$letras(subtotal)                                     ]}");
    plantilla_letras.close();
    ASSERT_TRUE(f->imprime_fact(carpeta()));
    const QString impreso = QString::fromLatin1(leo_facturaimpresion(carpeta() + QStringLiteral("/facturado.rtf")));
    EXPECT_TRUE(impreso.contains(cifra)) << impreso.toStdString();
    EXPECT_TRUE(impreso.contains(QStringLiteral("con %1/100").arg(centavos))) << impreso.toStdString();
}

// Where line amounts are unit prices, each line's amount is its quantity
// times its price (as the form and the CFE have it), so the printed lines,
// subtotals and VAT add up to the total the invoice stored; with the setting
// off, amounts are taken as they are. A line's product enters at 4
// decimals and then at the cent (2.5 x 0.40202 = 1.00505, 1.0050, 1.00).
TEST_P(ImpresionTest, SubtotalsAndVatAddUpToTheTotalWhereAmountsAreUnitPrices)
{
    const struct {
        bool porCantidad;
        double precio, cantidad;
        const char *linea, *subtotal, *exento, *gravado, *iva, *total;
    } casos[] = {
        {true, 100, 3, "300.00", "400.00", "100.00", "300.00", "66.00", "466.00"},
        {false, 100, 3, "100.00", "150.00", "50.00", "100.00", "22.00", "172.00"},
        {true, 0.40202, 2.5, "1.00", "101.00", "100.00", "1.00", "0.22", "101.22"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linea);
        configuracion->cantidadPorImporte = c.porCantidad;
        nueva(QStringLiteral("111"), clienteCedula);
        item_factura *gravada = linea(QStringLiteral("Flete"), c.precio);
        gravada->Cantidad = c.cantidad;
        item_factura *exenta = f->add();
        exenta->concepto = QStringLiteral("Gastos");
        exenta->importe = 50;
        exenta->Cantidad = 2;
        exenta->ivaIndicador = 1;
        f->total = f->doy_total_enMemoria().a_double();
        EXPECT_EQ(f->doy_importe_linea(0).texto(2), QLatin1String(c.linea));
        EXPECT_EQ(f->subtotal().texto(2), QLatin1String(c.subtotal));
        EXPECT_EQ(f->subtotalex().texto(2), QLatin1String(c.exento));
        EXPECT_EQ(f->subtotalgr().texto(2), QLatin1String(c.gravado));
        EXPECT_EQ(f->iva().texto(2), QLatin1String(c.iva));
        EXPECT_EQ((f->subtotal() + f->iva()).texto(2), QLatin1String(c.total));
        EXPECT_EQ(Dinero::de_double(f->total).texto(2), QLatin1String(c.total));
    }
}

TEST_P(ImpresionTest, AMissingTemplateLeavesAnEmptyPrintFile)
{
    factura_impresa();
    QDir().mkpath(carpeta());
    QFile viejo(carpeta() + QStringLiteral("/facturado.rtf"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("{\\rtf1 la factura anterior}");
    viejo.close();
    EXPECT_FALSE(f->imprime_fact(carpeta()));
    EXPECT_EQ(QFileInfo(carpeta() + QStringLiteral("/facturado.rtf")).size(), 0);

    // The template's name is matched without regard to case.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/factura.rtf"),
                            carpeta() + QStringLiteral("/FACTURA.RTF")));
    EXPECT_TRUE(f->imprime_fact(carpeta()));
    EXPECT_EQ(leo_facturaimpresion(carpeta() + QStringLiteral("/facturado.rtf")),
              leo_facturaimpresion(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/facturado.rtf")));
}

TEST_P(ImpresionTest, TwoCopiesWithTheirCaptionsOntoAPdf)
{
    factura_impresa();
    plantilla(qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/data/factura.rtf"));
    ASSERT_TRUE(f->imprime_fact(carpeta()));
    numeros n(db());
    n.marco_numeracion(QStringLiteral("F"), false, 1, 2);
    n.set_print_vias(true);
    exec(db(), QStringLiteral("delete from TR000054"));
    exec(db(), QStringLiteral("insert into TR000054 (via, descripcion) values (1, 'ORIGINAL CLIENTE')"));
    exec(db(), QStringLiteral("insert into TR000054 (via, descripcion) values (2, 'COPIA')"));

    QList<qsizetype> columnas;
    for (const char *espacios : {"3", ""}) {
        SCOPED_TRACE(espacios);
        grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("ESPACIOSVIA"),
                           QLatin1String(espacios));
        const QString pdf = carpeta() + QStringLiteral("/copias.pdf");
        {
            Trep_factura rep;
            DestinoPdf destino(pdf);
            ASSERT_TRUE(imprimo_copias_papel(rep, copias_papel_factura(n), carpeta() + QStringLiteral("/facturado.rtf"),
                                             LeyendaVia::Factura, QStringLiteral("Impresion de Factura Orvelina"),
                                             destino));
        }
        const QStringList paginas = paginas_pdf(pdf);
        ASSERT_EQ(paginas.size(), 2);
        for (int k = 1; k <= 2; ++k) {
            const QStringList lineas = paginas.at(k - 1).split(u'\n');
            const QStringList vias = lineas.filter(QStringLiteral("Via "));
            ASSERT_EQ(vias.size(), 1);
            EXPECT_EQ(vias.first().trimmed(),
                      QStringLiteral("Via %1 - %2")
                          .arg(k)
                          .arg(k == 1 ? QStringLiteral("ORIGINAL CLIENTE") : QStringLiteral("COPIA")));
            // The values under their headings: each amount ends where its
            // column's heading ends.
            const QString cabezal = lineas.filter(QStringLiteral("Gravado")).value(0);
            const qsizetype finGravado = cabezal.indexOf(QStringLiteral("Gravado")) + 7;
            const qsizetype finExento = cabezal.indexOf(QStringLiteral("Exento")) + 6;
            const QString flete = lineas.filter(QStringLiteral("Flete internacional CRT UY123")).value(0);
            EXPECT_EQ(flete.indexOf(QStringLiteral("1000.00")) + 7, finGravado) << flete.toStdString();
            const QString gastos = lineas.filter(QStringLiteral("Gastos")).value(0);
            EXPECT_EQ(gastos.indexOf(QStringLiteral("150.00")) + 6, finExento) << gastos.toStdString();
            EXPECT_TRUE(gastos.contains(QStringLiteral("Gastos {despacho}\\aduana"))) << gastos.toStdString();
            // The totals end with the rule.
            const QString raya = lineas.filter(QStringLiteral("-----")).value(0);
            const QString total = lineas.filter(QStringLiteral("TOTAL:")).value(0);
            EXPECT_EQ(total.indexOf(QStringLiteral("1590.00")) + 7, raya.lastIndexOf(u'-') + 1) << total.toStdString();
            EXPECT_EQ(lineas.filter(QStringLiteral("MARÍA JOSÉ NÚÑEZ")).size(), 1);
        }
        // The caption's blanks: ESPACIOSVIA = 3 puts it further left.
        columnas << paginas.first().split(u'\n').filter(QStringLiteral("Via ")).first().indexOf(QStringLiteral("Via"));
    }
    ASSERT_EQ(columnas.size(), 2);
    EXPECT_LT(columnas.at(0) + 20, columnas.at(1));
}

TEST_P(ImpresionTest, NoCopiesOrNoPrintFilePrintNothing)
{
    Trep_factura rep;
    const QString pdf = tempDir() + QStringLiteral("/nada.pdf");
    DestinoPdf destino(pdf);
    CopiasPapel ninguna{0, [] { return false; }, [](int) { return QString(); }};
    EXPECT_FALSE(imprimo_copias_papel(rep, ninguna, tempDir() + QStringLiteral("/no-hay.rtf"), LeyendaVia::Factura,
                                      QString(), destino));
    QFile rtf(tempDir() + QStringLiteral("/hay.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1 hola}");
    rtf.close();
    EXPECT_TRUE(imprimo_copias_papel(rep, ninguna, rtf.fileName(), LeyendaVia::Factura, QString(), destino));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
