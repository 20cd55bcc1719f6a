// SPDX-License-Identifier: LicenseRef-Orvelina
// The tax authority's listing: its columns and padding, the documents it
// takes from the shared set on both engines (compared byte for byte with the
// expected files), the documents it leaves out, the screen and the main
// window's command.
#include "documentoslistados.h"
#include "variableentorno.h"

#include "app/tprincipal.h"
#include "entry/kitformulario.h"
#include "listings/dgifacturas.h"
#include "listings/listadodgi.h"
#include "listings/tfrmlistadodgi.h"

#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

QByteArray leo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("cannot read " + ruta.toUtf8());
}

QByteArray esperado(const char *nombre)
{
    return leo(qEnvironmentVariable("ORV_TEST_DATA") + u'/' + QLatin1String(nombre));
}

// When ORV_REGENERAR is set the expected file is written from what came out
// (to review it by hand before it is committed).
void comparo_con(const QByteArray &real, const char *nombre)
{
    if (qEnvironmentVariableIsSet("ORV_REGENERAR")) {
        QFile f(qEnvironmentVariable("ORV_TEST_DATA") + u'/' + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(real);
        return;
    }
    EXPECT_EQ(real, esperado(nombre)) << nombre;
}

// ---------------------------------------------------------------- columns

TEST(ListadoDgiCampos, ValuesArePaddedByAlignmentAndNeverCut)
{
    const struct {
        int alineado, largo;
        const char *valor, *texto;
    } casos[] = {
        {0, 8, "UYU", "   UYU  "}, // centred: the odd blank goes before
        {0, 10, "05/11/2026", "05/11/2026"},
        {0, 4, "AB", " AB "},
        {1, 6, "12.5", "  12.5"},
        {-1, 6, "ACME", "ACME  "},
        {-1, 3, "ACME SA", "ACME SA"}, // wider: whole
        {1, 0, "", ""},
    };
    for (const auto &c : casos) {
        TDGICampo campo;
        campo.alineado = c.alineado;
        campo.largo = c.largo;
        EXPECT_EQ(campo.texto_del_campo(QLatin1String(c.valor)), QLatin1String(c.texto)) << c.valor;
    }
    TDGICampo fecha;
    fecha.titulo = QStringLiteral("FECHA");
    fecha.largo = 10;
    fecha.alineado = -1; // headings are centred whatever the column's alignment
    EXPECT_EQ(fecha.titulo_del_campo(), QStringLiteral("   FECHA  "));
}

TEST(ListadoDgiCampos, PositionsByKeyIgnoringCaseAndUnwrittenColumnsFirst)
{
    TDGIFacturas l;
    QStringList nombres;
    for (int i = 0; i < l.Campos.Count(); ++i)
        nombres << l.Campos.get_item(i)->nombre + u':' + QString::number(l.Campos.get_item(i)->orden);
    EXPECT_EQ(nombres, (QStringList{"RUT:1", "CLIENTE:2", "TIPODOCUMENTO:3", "NRODOCUM:4", "FECHA:5", "MONEDA:6",
                                    "IMPORTE:7", "IVA:8", "CONCEPTO:0", "DESCCONCEPTO:0"}));
    l.Campos.seteo_orden(QStringLiteral("no existe"), 1);
    posiciones_listado_dgi(l.Campos);
    l.Campos.seteo_orden(QStringLiteral("descconcepto"), 9); // case ignored
    nombres.clear();
    for (int i = 0; i < l.Campos.Count(); ++i)
        nombres << l.Campos.get_item(i)->nombre + u':' + QString::number(l.Campos.get_item(i)->orden);
    EXPECT_EQ(nombres, (QStringList{"RUT:0", "FECHA:1", "CLIENTE:2", "TIPODOCUMENTO:3", "NRODOCUM:4", "MONEDA:5",
                                    "IMPORTE:6", "CONCEPTO:7", "IVA:8", "DESCCONCEPTO:9"}));
}

// A document of one line, amounts in text.
TDGIFactura *documento(TDGIFacturas &l, int tipo, const QDate &fecha, const char *numero, const char *importe,
                       const QString &cliente = QStringLiteral("ACME"))
{
    TDGIFactura *d = l.add();
    d->tipo = tipo;
    d->fecha = fecha;
    d->Numero = QLatin1String(numero);
    d->cliente = cliente;
    d->moneda = 858;
    d->importe = Dinero::de_texto(importe);
    d->iva = Dinero::de_texto(importe) * 22 / 122;
    return d;
}

TEST(ListadoDgiCampos, RowsByDateAndKindWithTheConceptOfTheLargestLine)
{
    TDGIFacturas l;
    posiciones_listado_dgi(l.Campos);
    documento(l, TDGIFactura::NotaDebito, QDate(2026, 11, 3), "7", "61");
    documento(l, TDGIFactura::NotaCredito, QDate(2026, 11, 3), "5", "122");
    TDGIFactura *f = documento(l, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244");
    for (const auto &[concepto, importe, texto] :
         {std::tuple{4, "100", "Flete"}, {7, "144", "Seguro"}, {8, "144", "Otro"}}) {
        TDGIFacturaItem *i = f->items.add();
        i->concepto = concepto;
        i->importe = Dinero::de_texto(importe);
        i->DescConcepto = QLatin1String(texto);
    }
    documento(l, TDGIFactura::Factura, QDate(2026, 11, 2), "8", "0");      // nothing to list
    documento(l, TDGIFactura::NotaCredito, QDate(2026, 11, 1), "4", "-5"); // neither
    documento(l, TDGIFactura::Factura, QDate(2026, 11, 4), "10", "12.2", QString(70, u'X'));
    EXPECT_EQ(f->concepto_mayor_valor(), 7);
    EXPECT_EQ(f->Desc_concepto_mayor_valor(), QStringLiteral("Seguro"));
    EXPECT_EQ(l.get_item(0)->concepto_mayor_valor(), 0);

    const QStringList csv = l.lineas(1, false);
    ASSERT_EQ(csv.size(), 5);
    EXPECT_EQ(csv.at(0), QStringLiteral("   FECHA  ;") + QString(27, u' ') + QStringLiteral("CLIENTE") +
                             QString(26, u' ') +
                             QStringLiteral("; TIPO DOCUMENTO ; NRO DOCUM; MONEDA ;    IMPORTE    ;"
                                            " CONCEPTO ;      IVA      ;        DESC. CONCEPTO        "));
    EXPECT_TRUE(
        csv.at(1).startsWith(QStringLiteral("03/11/2026;ACME") + QString(56, u' ') +
                             QStringLiteral(";     FACTURA    ;         9;   UYU  ;         244.00;         7;")))
        << csv.at(1).toStdString();
    EXPECT_TRUE(csv.at(2).contains(QStringLiteral("NOTA CREDITO"))) << csv.at(2).toStdString();
    EXPECT_TRUE(csv.at(3).contains(QStringLiteral("NOTA DEBITO"))) << csv.at(3).toStdString();
    for (const QString &fila : csv)
        EXPECT_FALSE(fila.endsWith(u';')) << fila.toStdString();
    // A 70-character client is written whole: that row is 10 longer.
    EXPECT_EQ(csv.at(4).size(), csv.at(1).size() + 10);
    EXPECT_EQ(l.lineas(0, false).at(1).count(QStringLiteral(" - ")), 8);

    // With detalle a row per line with an amount.
    const QStringList detalle = l.lineas(0, true);
    ASSERT_EQ(detalle.size(), 4);
    EXPECT_TRUE(detalle.at(3).contains(QStringLiteral(" -          8 - "))) << detalle.at(3).toStdString();
}

// The fields of one CSV row as a spreadsheet reads them: ";" between fields,
// a field in double quotes may hold ";" and doubled quotes.
QStringList campos_csv(const QString &fila)
{
    QStringList campos{QString()};
    bool entreComillas = false;
    for (qsizetype i = 0; i < fila.size(); ++i) {
        const QChar c = fila.at(i);
        if (entreComillas) {
            if (c == u'"' && i + 1 < fila.size() && fila.at(i + 1) == u'"')
                campos.last() += fila.at(++i);
            else if (c == u'"')
                entreComillas = false;
            else
                campos.last() += c;
        } else if (c == u'"' && campos.last().isEmpty()) {
            entreComillas = true;
        } else if (c == u';') {
            campos << QString();
        } else {
            campos.last() += c;
        }
    }
    return campos;
}

// An invoice line made from a CRT carries the goods' description with its
// line breaks, and clients and typed descriptions may hold ";" or quotes:
// every document stays one row of its file, and in the CSV each value stays
// in its own column.
TEST(ListadoDgiCampos, EachDocumentIsOneRowWithItsValuesInTheirColumns)
{
    QTemporaryDir temporal;
    const orv::Abridor antes = orv::setAbridor([](const QUrl &) { return true; });
    const struct {
        const char *cliente, *descripcion;
        const char *clienteLeido, *descripcionLeida;
    } casos[] = {
        {"ACME", "FLETE CARNE BOVINA\r\nEN CAJAS\r\n", "ACME", "FLETE CARNE BOVINA EN CAJAS"},
        {"ACME", "FLETE\nMONTEVIDEO\rSAN PABLO", "ACME", "FLETE MONTEVIDEO SAN PABLO"},
        {"ACME", "FLETE\tSEGURO\x0B", "ACME", "FLETE SEGURO"},
        {"PEREZ; GARCIA Y CIA", "FLETE; SEGURO", "PEREZ; GARCIA Y CIA", "FLETE; SEGURO"},
        {"\"LA ESTRELLA SA", "FLETE \"PUERTA A PUERTA\"", "\"LA ESTRELLA SA", "FLETE \"PUERTA A PUERTA\""},
    };
    for (const auto &c : casos) {
        TDGIFacturas l;
        posiciones_listado_dgi(l.Campos);
        TDGIFactura *f =
            documento(l, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244", QString::fromUtf8(c.cliente));
        TDGIFacturaItem *i = f->items.add();
        i->concepto = 4;
        i->importe = Dinero::de_texto("244");
        i->iva = Dinero::de_texto("44");
        i->DescConcepto = QString::fromUtf8(c.descripcion);
        documento(l, TDGIFactura::Factura, QDate(2026, 11, 4), "10", "122");
        for (const bool detalle : {false, true})
            for (const int tipo : {0, 1}) {
                const QString donde = QStringLiteral("%1 tipo %2 detalle %3").arg(c.descripcion).arg(tipo).arg(detalle);
                const QByteArray bytes = leo(l.listado(tipo, detalle, temporal.path()));
                // The heading and one row per document (the second has no
                // line, so with detail it gives no row).
                const int filas = detalle ? 2 : 3;
                EXPECT_EQ(bytes.count("\r\n"), filas) << donde.toStdString() << "\n" << bytes.toStdString();
                EXPECT_EQ(bytes.count('\n'), filas) << donde.toStdString();
                EXPECT_EQ(bytes.count('\r'), filas) << donde.toStdString();
                const QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
                const QString fila = lineas.value(1);
                if (tipo == 0) {
                    EXPECT_TRUE(fila.contains(QLatin1String(c.descripcionLeida))) << donde.toStdString();
                    continue;
                }
                const QStringList campos = campos_csv(fila);
                ASSERT_EQ(campos.size(), 9) << donde.toStdString() << "\n" << fila.toStdString();
                EXPECT_EQ(campos.at(0), QStringLiteral("03/11/2026"));
                EXPECT_EQ(campos.at(1).trimmed(), QLatin1String(c.clienteLeido)) << donde.toStdString();
                EXPECT_EQ(campos.at(5).trimmed(), QStringLiteral("244.00"));
                EXPECT_EQ(campos.at(6).trimmed(), QStringLiteral("4"));
                EXPECT_EQ(campos.at(8).trimmed(), QLatin1String(c.descripcionLeida)) << donde.toStdString();
                // The other rows are written as before.
                EXPECT_EQ(campos_csv(lineas.value(0)).size(), 9);
                if (!detalle) {
                    EXPECT_TRUE(
                        lineas.value(2).startsWith(QStringLiteral("04/11/2026;ACME") + QString(56, u' ') + u';'))
                        << lineas.value(2).toStdString();
                }
            }
    }
    orv::setAbridor(antes);
}

TEST(ListadoDgiCampos, TheFileGoesToTheTemporaryFolderInTheAnsiCodePageAndIsOpened)
{
    QTemporaryDir temporal;
    VariableEntorno tmp("TMPDIR", temporal.path().toLocal8Bit());
    QList<QUrl> abiertos;
    const orv::Abridor antes = orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    TDGIFacturas l;
    posiciones_listado_dgi(l.Campos);
    documento(l, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244", QStringLiteral("PEÑAROL Ñandú ☃"));
    const QString ruta = l.listado(0, false);
    EXPECT_EQ(ruta, QDir(temporal.path()).filePath(QStringLiteral("DGI.txt")));
    EXPECT_EQ(abiertos, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    const QByteArray bytes = leo(ruta);
    EXPECT_TRUE(bytes.contains("PE\xD1"
                               "AROL \xD1"
                               "and\xFA ?"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_EQ(l.listado(1, false), QDir(temporal.path()).filePath(QStringLiteral("DGI.CSV")));

    // A folder that cannot be written is told and nothing is opened.
    abiertos.clear();
    try {
        l.listado(0, false, temporal.filePath(QStringLiteral("no/existe")));
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo grabar el archivo "))) << e.what();
    }
    EXPECT_TRUE(abiertos.isEmpty());
    orv::setAbridor(antes);
}

// The temporary folder is shared by every user of the workstation, and the
// listing holds every client's RUT and amounts: there it is readable by the
// clerk who made it only, whether the file is new or one an earlier listing
// left readable by all. A folder the clerk chose keeps what it gives.
TEST(ListadoDgiCampos, TheListingInTheTemporaryFolderIsReadableByItsOwnerOnly)
{
    QTemporaryDir temporal;
    VariableEntorno tmp("TMPDIR", temporal.path().toLocal8Bit());
    const orv::Abridor antes = orv::setAbridor([](const QUrl &) { return true; });
    TDGIFacturas l;
    posiciones_listado_dgi(l.Campos);
    documento(l, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244", QStringLiteral("ACME"));
    const QFileDevice::Permissions ajenos =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QFileDevice::Permissions todos =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QTemporaryDir elegida;
    struct Caso {
        const char *nombre;
        int tipo;
        QString carpeta;
        bool habia;
        bool soloDuenio;
    };
    const Caso casos[] = {
        {"new DGI.txt", 0, QString(), false, true},
        {"new DGI.CSV", 1, QString(), false, true},
        {"DGI.txt left readable by all", 0, QString(), true, true},
        {"DGI.CSV left readable by all", 1, QString(), true, true},
        {"a chosen folder", 0, elegida.path(), true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = QDir(c.carpeta.isEmpty() ? temporal.path() : c.carpeta)
                                 .filePath(c.tipo == 1 ? QStringLiteral("DGI.CSV") : QStringLiteral("DGI.txt"));
        QFile::remove(ruta);
        if (c.habia) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly, todos));
            f.write("anterior");
        }
        EXPECT_EQ(l.listado(c.tipo, false, c.carpeta), ruta);
        EXPECT_TRUE(leo(ruta).contains("ACME"));
        if (c.soloDuenio)
            EXPECT_EQ(QFile::permissions(ruta) & ajenos, QFileDevice::Permissions());
        else
            EXPECT_EQ(QFile::permissions(ruta) & ajenos, todos & ajenos);
    }
    orv::setAbridor(antes);
}

// The file is in the ANSI code page: a name's typographic apostrophe, the
// euro sign or a dash pasted from a mail keep their Windows-1252 bytes; only
// what that page lacks becomes "?".
TEST(ListadoDgiCampos, CharactersOfTheAnsiCodePageBeyondLatin1AreKept)
{
    QTemporaryDir temporal;
    const orv::Abridor antes = orv::setAbridor([](const QUrl &) { return true; });
    TDGIFacturas l;
    posiciones_listado_dgi(l.Campos);
    documento(l, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244",
              QStringLiteral("D\u2019ALESSANDRO \u2013 \u20ACURO \u0152 \u2603"));
    for (const int tipo : {0, 1}) {
        const QByteArray bytes = leo(l.listado(tipo, false, temporal.path()));
        EXPECT_TRUE(bytes.contains("D\x92"
                                   "ALESSANDRO \x96 \x80"
                                   "URO \x8C ?"))
            << tipo << " " << bytes.toStdString();
    }

    // A letter pasted as its base letter and a combining accent is the
    // page's own accented letter, and its column keeps its width.
    TDGIFacturas separadas;
    posiciones_listado_dgi(separadas.Campos);
    documento(separadas, TDGIFactura::Factura, QDate(2026, 11, 3), "9", "244", QStringLiteral("JOSE\u0301 PEN\u0303A"));
    const QByteArray bytes = leo(separadas.listado(0, false, temporal.path()));
    EXPECT_TRUE(bytes.contains(QByteArray("JOS\xC9 PE\xD1"
                                          "A")
                                   .leftJustified(60) +
                               " - "))
        << bytes.toStdString();
    orv::setAbridor(antes);
}

// ---------------------------------------------------------------- the documents

class ListadoDgiTest : public DocumentosListadosTest {
protected:
    // The shared documents saved with invoice line amounts as unit prices.
    void documentos_por_cantidad()
    {
        og->configuracion->cantidadPorImporte = true;
        documentos();
    }

    QStringList lineas(const FiltroDGI &f, int tipo = 0, bool detalle = false)
    {
        cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, og->configuracion->cantidadPorImporte);
        return og->listadoDgi->lineas(tipo, detalle);
    }

    static FiltroDGI noviembre()
    {
        FiltroDGI f;
        f.desde = kDia(1);
        f.hasta = kDia(30);
        return f;
    }

    // The rows of the listing as "number|kind|amount|VAT".
    QStringList resumen(const FiltroDGI &f)
    {
        cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, og->configuracion->cantidadPorImporte);
        QStringList r;
        og->listadoDgi->ordenar();
        for (int i = 0; i < og->listadoDgi->Count(); ++i) {
            const TDGIFactura &d = *og->listadoDgi->get_item(i);
            r << d.Numero + u'|' + tipo_documento_dgi(d.tipo) + u'|' + d.importe.texto(2) + u'|' + d.iva.texto(2);
        }
        return r;
    }

    QString numero(int codigo)
    {
        return scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(codigo)).toString();
    }
    QString numero_nota(int codigo)
    {
        return scalar(db(), QStringLiteral("select numero from TR000051 where codigo = %1").arg(codigo)).toString();
    }
};
ORV_DB_TEST_SUITE(ListadoDgiTest);

TEST_P(ListadoDgiTest, TheSharedDocumentsGiveTheExpectedFiles)
{
    documentos_por_cantidad();
    ASSERT_FALSE(HasFatalFailure());
    QTemporaryDir carpeta;
    QList<QUrl> abiertos;
    orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    cargo_listado_dgi(*og->listadoDgi, og->fact, db(), noviembre(), true);
    const struct {
        int tipo;
        bool detalle;
        const char *archivo, *esperado;
    } salidas[] = {{0, false, "DGI.txt", "dgi_listado.txt"},
                   {1, false, "DGI.CSV", "dgi_listado.csv"},
                   {0, true, "DGI.txt", "dgi_detalle.txt"}};
    for (const auto &s : salidas) {
        const QString ruta = og->listadoDgi->listado(s.tipo, s.detalle, carpeta.path());
        EXPECT_EQ(ruta, carpeta.filePath(QLatin1String(s.archivo)));
        comparo_con(leo(ruta), s.esperado);
        EXPECT_EQ(abiertos.takeLast(), QUrl::fromLocalFile(ruta));
    }
}

TEST_P(ListadoDgiTest, FirstKeysAreListedProformasAndAnnulledDocumentsAreNot)
{
    documentos_por_cantidad();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LE(f1, 10);
    const QStringList filas = resumen(noviembre());
    QStringList esperadas{numero(f1) + "|FACTURA|1220.00|220.00", numero(f2) + "|FACTURA|610.00|110.00",
                          numero(f3) + "|FACTURA|244.00|44.00", numero(fd) + "|NOTA DEBITO|61.00|11.00",
                          numero_nota(n1) + "|NOTA CREDITO|122.00|22.00", numero_nota(n2) + "|NOTA CREDITO|61.00|11.00",
                          // 3 at a unit price of 300: 900 + 22 % VAT, as stored.
                          numero(fq) + "|FACTURA|1098.00|198.00"};
    for (int e : extra)
        esperadas << numero(e) + "|FACTURA|12.20|2.20";
    EXPECT_EQ(filas, esperadas);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where codigo = %1 and total = 1098").arg(fq)), 1);

    // Each kind only when asked: the debit note is no invoice.
    FiltroDGI soloDebitos = noviembre();
    soloDebitos.facturas = soloDebitos.notasCredito = false;
    EXPECT_EQ(resumen(soloDebitos), QStringList{numero(fd) + "|NOTA DEBITO|61.00|11.00"});
    FiltroDGI soloFacturas = noviembre();
    soloFacturas.notasDebito = soloFacturas.notasCredito = false;
    EXPECT_FALSE(resumen(soloFacturas).join(u' ').contains(QStringLiteral("NOTA")));
    EXPECT_EQ(resumen(soloFacturas).size(), 12);
    FiltroDGI ninguno = noviembre();
    ninguno.facturas = ninguno.notasDebito = ninguno.notasCredito = false;
    EXPECT_EQ(lineas(ninguno).size(), 1); // the heading only

    // An annulled credit note is left out.
    credito &n = *og->creditos;
    ASSERT_TRUE(n.cargo(n2));
    n.anulado = 1;
    ASSERT_TRUE(n.salvo()) << cuadros();
    FiltroDGI soloNotas = noviembre();
    soloNotas.facturas = soloNotas.notasDebito = false;
    EXPECT_EQ(resumen(soloNotas), QStringList{numero_nota(n1) + "|NOTA CREDITO|122.00|22.00"});

    // A credit note never numbered is no tax document either.
    exec(db(), QStringLiteral("update TR000051 set numero = 0 where codigo = %1").arg(n1));
    EXPECT_TRUE(resumen(soloNotas).isEmpty());
    exec(db(), QStringLiteral("update TR000051 set numero = 1 where codigo = %1").arg(n1));

    // Whole days: the 8th alone holds both credit notes' day.
    FiltroDGI dia8 = soloNotas;
    dia8.desde = dia8.hasta = kDia(8);
    EXPECT_EQ(resumen(dia8).size(), 1);
    dia8.desde = dia8.hasta = kDia(7);
    EXPECT_TRUE(resumen(dia8).isEmpty());
}

// A client taken out of the master: its invoices, debit notes and credit
// notes of the period are listed under the name they were issued to.
TEST_P(ListadoDgiTest, ADocumentOfAClientGoneFromTheMasterKeepsTheNameItWasIssuedTo)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString nombreA = og->clientes1->doy_nombre(clienteA);
    const QString nombreB = og->clientes1->doy_nombre(clienteB);
    ASSERT_FALSE(nombreA.isEmpty());
    exec(db(), QStringLiteral("delete from iclientes where codigo = %1").arg(clienteA));
    cargo_listado_dgi(*og->listadoDgi, og->fact, db(), noviembre(), false);
    QMap<QString, int> porNombre;
    QStringList tipos;
    for (int i = 0; i < og->listadoDgi->Count(); ++i) {
        const TDGIFactura &d = *og->listadoDgi->get_item(i);
        ++porNombre[d.cliente];
        if (d.cliente == nombreA) {
            EXPECT_TRUE(d.rut.isEmpty()) << d.rut.toStdString();
            if (!tipos.contains(tipo_documento_dgi(d.tipo)))
                tipos << tipo_documento_dgi(d.tipo);
        }
    }
    // A: f1, f2, fd, fq and both credit notes; B: f3 and the eight extras.
    const QMap<QString, int> esperado{{nombreA, 6}, {nombreB, 9}};
    EXPECT_EQ(porNombre, esperado) << QStringList(porNombre.keys()).join(u',').toStdString();
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"FACTURA", "NOTA CREDITO", "NOTA DEBITO"}));
}

// The client master is shared with the transport program, which may keep
// names and document numbers padded to their columns: the blanks after
// them are no part of them, and only a blank inside a number makes it no RUT.
TEST_P(ListadoDgiTest, AClientsPaddedNameAndDocumentNumberAreListedWithoutTheBlanks)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const QString nombre = og->clientes1->doy_nombre(clienteA);
    ASSERT_FALSE(nombre.isEmpty());
    const struct {
        const char *guardado, *rut;
    } casos[] = {
        {"21.222.222.0003      ", "212222220003"},
        {"212222220003", "212222220003"},
        {"  212222220003", "212222220003"},
        {"2122 2222 0003   ", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        exec(db(), QStringLiteral("update iclientes set nombre = '%1', numerodocumento = '%2' where codigo = %3")
                       .arg(nombre + QString(30, u' '), QLatin1String(c.guardado))
                       .arg(clienteA));
        cargo_listado_dgi(*og->listadoDgi, og->fact, db(), noviembre(), false);
        int deA = 0;
        for (int i = 0; i < og->listadoDgi->Count(); ++i) {
            const TDGIFactura &d = *og->listadoDgi->get_item(i);
            if (d.cliente.trimmed() != nombre)
                continue;
            ++deA;
            EXPECT_EQ(d.cliente, nombre);
            EXPECT_EQ(d.rut, QLatin1String(c.rut));
        }
        EXPECT_EQ(deA, 6);
    }
}

TEST_P(ListadoDgiTest, CreditLinesAreNetAndTheirVatIsAdded)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    FiltroDGI f = noviembre();
    f.facturas = f.notasDebito = false;
    cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, false);
    ASSERT_EQ(og->listadoDgi->Count(), 2);
    const TDGIFacturaItem &l = *og->listadoDgi->get_item(0)->items.get_item(0);
    // The stored line is 100 net: 22 of VAT, 122 with it (not 18.03 taken
    // out of 100).
    EXPECT_EQ(l.iva.texto(2), QStringLiteral("22.00"));
    EXPECT_EQ(l.importe.texto(2), QStringLiteral("122.00"));
    EXPECT_EQ(l.DescConcepto, QStringLiteral("Bonificacion flete"));
}

TEST_P(ListadoDgiTest, OnlyWithVatLooksAtEveryLine)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // Invoices of the 20th: taxed then exempt; exempt only; minimum rate only.
    const struct {
        const char *nombre;
        QList<std::tuple<int, double, int>> lineas; // indicator, rate, amount
        bool listada;
    } casos[] = {
        {"gravada y exenta", {{3, 22, 100}, {1, 0, 50}}, true},
        {"solo exenta", {{1, 0, 80}}, false},
        {"tasa minima", {{2, 10, 100}}, true},
    };
    QStringList esperadas;
    for (const auto &c : casos) {
        factura &fa = nueva_factura("111", clienteA, kPesos, kDia(20));
        for (const auto &[indicador, tasa, importe] : c.lineas)
            linea(fa, indicador, tasa, importe, QString::fromLatin1(c.nombre));
        ASSERT_TRUE(fa.salvo()) << cuadros();
        if (c.listada)
            esperadas << QString::number(fa.numero);
    }
    FiltroDGI f;
    f.desde = f.hasta = kDia(20);
    f.soloConIva = true;
    QStringList numeros;
    for (const QString &fila : resumen(f))
        numeros << fila.section(u'|', 0, 0);
    EXPECT_EQ(numeros, esperadas);
    EXPECT_EQ(resumen(f).last(), esperadas.last() + QStringLiteral("|FACTURA|110.00|10.00"));
}

// Ten lines of 3 x 3.335 = 10.005 each enter the invoice's CFE at 10.00:
// 100.00 taxed, 22.00 of VAT and 122.00 stored, not 22.01 of VAT on 100.05.
TEST_P(ListadoDgiTest, ALineAmountPastTheCentIsListedAtTheCentItAdded)
{
    documentos_por_cantidad();
    ASSERT_FALSE(HasFatalFailure());
    factura &fa = nueva_factura("111", clienteA, kPesos, kDia(21));
    lineas_pasado_el_centavo(fa, 10);
    ASSERT_TRUE(fa.salvo()) << cuadros();
    EXPECT_DOUBLE_EQ(fa.total, 122);
    FiltroDGI f;
    f.desde = f.hasta = kDia(21);
    f.notasCredito = false;
    EXPECT_EQ(resumen(f), QStringList{QString::number(fa.numero) + QStringLiteral("|FACTURA|122.00|22.00")});
    const TDGIFacturaItem &l = *og->listadoDgi->get_item(0)->items.get_item(0);
    EXPECT_EQ(l.importe.texto(2), QStringLiteral("12.20"));
    EXPECT_EQ(l.iva.texto(2), QStringLiteral("2.20"));
}

// "Amounts are unit prices" is each user's own setting: the listing may be
// made by a user whose setting is not the one an invoice was stored under.
// Each invoice of 3 x 100 + VAT is listed, and so is its line, for the
// 366.00 it charged with 66.00 of VAT, not 100 + VAT or 900 + VAT.
TEST_P(ListadoDgiTest, EachInvoiceIsListedForWhatItChargedWhateverTheSettingOfTheListing)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const int deprecios = factura_de_tres(kDia(21), true);
    const int deimportes = factura_de_tres(kDia(22), false);
    ASSERT_FALSE(HasFailure());
    FiltroDGI f;
    f.desde = kDia(21);
    f.hasta = kDia(22);
    f.notasCredito = false;
    for (const bool ajuste : {true, false}) {
        SCOPED_TRACE(ajuste ? "listed where amounts are unit prices" : "listed where they are amounts");
        og->configuracion->cantidadPorImporte = ajuste;
        QStringList filas = resumen(f);
        filas.sort();
        QStringList esperadas{numero(deprecios) + QStringLiteral("|FACTURA|366.00|66.00"),
                              numero(deimportes) + QStringLiteral("|FACTURA|366.00|66.00")};
        esperadas.sort();
        EXPECT_EQ(filas, esperadas);
        for (int i = 0; i < og->listadoDgi->Count(); ++i) {
            const TDGIFactura &d = *og->listadoDgi->get_item(i);
            ASSERT_EQ(d.items.Count(), 1) << d.Numero.toStdString();
            EXPECT_EQ(d.items.get_item(0)->importe.texto(2), QStringLiteral("366.00")) << d.Numero.toStdString();
            EXPECT_EQ(d.items.get_item(0)->iva.texto(2), QStringLiteral("66.00")) << d.Numero.toStdString();
        }
    }
}

// A debit note of every kind the invoice form makes is listed as a debit
// note, with the debit notes and not with the invoices.
TEST_P(ListadoDgiTest, EveryKindOfDebitNoteIsADebitNote)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    FiltroDGI soloDebitos = noviembre();
    soloDebitos.facturas = soloDebitos.notasCredito = false;
    FiltroDGI soloFacturas = noviembre();
    soloFacturas.notasDebito = soloFacturas.notasCredito = false;
    for (const char *tipo : {"D01", "103", "113", "123", "133", "143"}) {
        SCOPED_TRACE(tipo);
        exec(db(),
             QStringLiteral("update TR000043 set TipoCFE = '%1' where codigo = %2").arg(QLatin1String(tipo)).arg(fd));
        EXPECT_EQ(resumen(soloDebitos), QStringList{numero(fd) + "|NOTA DEBITO|61.00|11.00"});
        EXPECT_EQ(resumen(soloFacturas).filter(QStringLiteral("|NOTA DEBITO|")), QStringList());
        EXPECT_EQ(resumen(soloFacturas).size(), 12);
    }
}

// A withholding receipt issued from the invoice form is kept with the
// invoices but is no sale: the listing of its day holds the invoice alone,
// whatever the withholding's line keeps as its rate.
TEST_P(ListadoDgiTest, AWithholdingReceiptIsNoInvoiceOfTheListing)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    const int fa = factura_de("111", clienteA, kPesos, kDia(22), 100);
    resguardo_de(kDia(22), 35);
    resguardo_de(kDia(22), 35, 4); // annuls the withholding number 4
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(cuenta(QStringLiteral("select count(*) from TR000043 where TipoCFE = '182' and numero > 0")), 2);
    const QStringList soloLaFactura{numero(fa) + QStringLiteral("|FACTURA|122.00|22.00")};
    FiltroDGI f;
    f.desde = f.hasta = kDia(22);
    EXPECT_EQ(resumen(f), soloLaFactura);
    f.soloConIva = true;
    EXPECT_EQ(resumen(f), soloLaFactura);
    f.facturas = false;
    EXPECT_TRUE(resumen(f).isEmpty());
}

// An invoice of 1000 at 22 % less an advance taken back (150 on indicator 7,
// non-billable negative) is listed for its 1070, and its lines show the
// advance taken off: they add up to the document's amount.
TEST_P(ListadoDgiTest, AnAdvanceTakenBackIsListedNegative)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    factura &fa = nueva_factura("111", clienteA, kPesos, kDia(23));
    for (const auto &[indicador, importe] : {std::pair{3, 1000.0}, std::pair{7, 150.0}}) {
        item_factura *l = fa.add();
        l->concepto = indicador == 3 ? QStringLiteral("Flete") : QStringLiteral("Anticipo");
        l->importe = importe;
        l->ivaIndicador = indicador;
        l->iva = indicador == 3;
        l->TasaIVA = indicador == 3 ? 22 : 0;
    }
    ASSERT_TRUE(fa.salvo()) << cuadros();
    FiltroDGI f;
    f.desde = f.hasta = kDia(23);
    f.notasCredito = false;
    EXPECT_EQ(resumen(f), QStringList{QString::number(fa.numero) + QStringLiteral("|FACTURA|1070.00|220.00")});
    const TDGIFactura &d = *og->listadoDgi->get_item(0);
    ASSERT_EQ(d.items.Count(), 2);
    EXPECT_EQ(d.items.get_item(0)->importe.texto(2), QStringLiteral("1220.00"));
    EXPECT_EQ(d.items.get_item(1)->importe.texto(2), QStringLiteral("-150.00"));
    EXPECT_EQ(d.items.get_item(1)->iva.texto(2), QStringLiteral("0.00"));
}

// A discount typed as a negative line at the basic or the minimum rate goes
// into the CFE as a non-billable negative line, without VAT: the invoice of
// 1000 at 22 % less 100 is listed for its 1120 with a VAT of 220, and its
// lines add up to that amount.
TEST_P(ListadoDgiTest, ADiscountTypedNegativeIsListedWithoutVat)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    for (const Descuento &c : kDescuentos) {
        SCOPED_TRACE(c.nombre);
        const factura &fa = factura_con_descuento(c);
        ASSERT_FALSE(HasFailure());
        ASSERT_DOUBLE_EQ(fa.total, 1120.0);
        FiltroDGI f;
        f.desde = f.hasta = kDia(c.dia);
        f.notasCredito = false;
        EXPECT_EQ(resumen(f), QStringList{QString::number(fa.numero) + QStringLiteral("|FACTURA|1120.00|220.00")});
        const TDGIFactura &d = *og->listadoDgi->get_item(0);
        ASSERT_EQ(d.items.Count(), 2);
        EXPECT_EQ(d.items.get_item(0)->importe.texto(2), QStringLiteral("1220.00"));
        EXPECT_EQ(d.items.get_item(1)->importe.texto(2), QStringLiteral("-100.00"));
        EXPECT_EQ(d.items.get_item(1)->iva.texto(2), QStringLiteral("0.00"));
    }
}

// A document in a currency other than the peso and the dollar is listed
// under its ISO letters, not as dollars.
TEST_P(ListadoDgiTest, EachCurrencyIsListedByItsOwnCode)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kEuros = 902;
    const struct {
        int moneda;
        const char *texto;
    } casos[] = {{kPesos, "UYU"}, {kDolares, "U$S"}, {kEuros, "EUR"}};
    QStringList esperadas;
    for (const auto &c : casos) {
        const int codigo = factura_de("111", clienteA, c.moneda, kDia(24), 100);
        esperadas << numero(codigo) + u'|' + QLatin1String(c.texto);
    }
    ASSERT_FALSE(HasFailure());
    FiltroDGI f;
    f.desde = f.hasta = kDia(24);
    cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, false, og->monedas);
    for (const int tipo : {0, 1}) {
        const QString separador = tipo == 1 ? QStringLiteral(";") : QStringLiteral(" - ");
        QStringList leidas;
        for (const QString &l : og->listadoDgi->lineas(tipo, false).mid(1)) {
            const QStringList campos = l.split(separador);
            ASSERT_EQ(campos.size(), 9) << l.toStdString();
            leidas << campos.at(3).trimmed() + u'|' + campos.at(4).trimmed();
        }
        EXPECT_EQ(leidas, esperadas) << tipo;
    }
    // Without the catalogue, the currency's own code.
    cargo_listado_dgi(*og->listadoDgi, og->fact, db(), f, false);
    EXPECT_EQ(og->listadoDgi->lineas(1, false).value(3).split(u';').value(4).trimmed(), QStringLiteral("902"));
}

// ---------------------------------------------------------------- the screen and the command

class ListadoDgiFormTest : public DocumentosListadosTest {};
ORV_DB_TEST_SUITE(ListadoDgiFormTest);

TEST_P(ListadoDgiFormTest, ScreenStartsOnThePreviousMonthAndChecksThePeriod)
{
    TfrmlistadoDGI f(nullptr, QDate(2026, 3, 15));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Listado Facturas DGI"));
    EXPECT_EQ(f.desde->text(), QStringLiteral("01/02/2026"));
    EXPECT_EQ(f.hasta->text(), QStringLiteral("28/02/2026"));
    EXPECT_TRUE(f.texto->isChecked());
    EXPECT_EQ(f.tipo_indice(), 0);
    for (QCheckBox *c : {f.chkfacturas, f.chknotacred, f.chknotadeb})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_FALSE(f.iva->isChecked());
    EXPECT_FALSE(f.listar_detalle());
    EXPECT_EQ(orden_tab(&f), (QStringList{"desde", "hasta", "iva", "texto", "excel", "chkfacturas", "chknotacred",
                                          "chknotadeb", "btnListar"}));
    miro(&f, QStringLiteral("frmlistadoDGI"));
    EXPECT_TRUE(f.detalle->isHidden());

    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"31/02/2026", "10/03/2026", "Fecha inicial Invalida", "desde"},
        {"01/03/2026", "", "Fecha final Invalida", "hasta"},
        {"11/03/2026", "10/03/2026", "Fecha inicial mayor a fecha final", "desde"},
    };
    f.show();
    for (const auto &c : casos) {
        dialogos.clear();
        f.desde->setText(QLatin1String(c.desde));
        f.hasta->setText(QLatin1String(c.hasta));
        f.btnListar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
        EXPECT_EQ(f.result(), 0);
    }
    dialogos.clear();
    f.desde->setText(QStringLiteral("01/03/2026"));
    f.hasta->setText(QStringLiteral("01/03/2026"));
    f.excel->setChecked(true);
    f.iva->setChecked(true);
    f.chknotadeb->setChecked(false);
    f.btnListar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    const FiltroDGI filtro = f.filtro();
    EXPECT_EQ(filtro.desde, QDate(2026, 3, 1));
    EXPECT_EQ(filtro.hasta, QDate(2026, 3, 1));
    EXPECT_TRUE(filtro.soloConIva && filtro.facturas && filtro.notasCredito);
    EXPECT_FALSE(filtro.notasDebito);
    EXPECT_EQ(f.tipo_indice(), 1);
}

TEST_P(ListadoDgiFormTest, TheCommandWritesTheChosenFileInTheTemporaryFolder)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    QTemporaryDir temporal;
    VariableEntorno tmp("TMPDIR", temporal.path().toLocal8Bit());
    QList<QUrl> abiertos;
    orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    TPrincipal p;
    p.setObjetos(og.get());
    ASSERT_TRUE(p.accion(QStringLiteral("FacturasDGI1"))->isEnabled());
    dialogos.answerForm<TfrmlistadoDGI>([](TfrmlistadoDGI &f) {
        f.desde->setText(QStringLiteral("01/11/2026"));
        f.hasta->setText(QStringLiteral("07/11/2026"));
        f.chknotacred->setChecked(false);
        f.excel->setChecked(true);
        f.btnListar->click();
    });
    p.ejecuto_comando(QStringLiteral("FacturasDGI1"));
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("frmlistadoDGI")});
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QString ruta = QDir(temporal.path()).filePath(QStringLiteral("DGI.CSV"));
    ASSERT_EQ(abiertos, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    const QList<QByteArray> filas = leo(ruta).split('\n');
    // Heading, f1, f2, f3, the debit note, and the empty end.
    ASSERT_EQ(filas.size(), 6) << leo(ruta).toStdString();
    EXPECT_TRUE(filas.at(4).contains("NOTA DEBITO"));

    // Cancelled: nothing written.
    QFile::remove(ruta);
    abiertos.clear();
    p.ejecuto_comando(QStringLiteral("FacturasDGI1"));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_TRUE(abiertos.isEmpty());
}

} // namespace
