// SPDX-License-Identifier: LicenseRef-Orvelina
// The accountant's export: its mapping tables made on both engines, the
// entries of the shared documents compared byte for byte with the expected
// file, the documents it leaves out, and the screen with its command.
#include "documentoslistados.h"
#include "tempregistry.h"

#include "app/tprincipal.h"
#include "entry/kitformulario.h"
#include "common/settings.h"
#include "listings/asientos.h"
#include "listings/tfrmlistadoestudio.h"
#include "masterdata/tipo_de_cambio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QByteArray leo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("cannot read " + ruta.toUtf8());
}

// ---------------------------------------------------------------- mapping tables

class ListadoEstudioTablasTest : public DbTest {};
ORV_DB_TEST_SUITE(ListadoEstudioTablasTest);

TEST_P(ListadoEstudioTablasTest, TablesAreMadeOnceAndAnOlderMappingIsCompleted)
{
    // A mapping table of an older release, without client and indicator.
    exec(db(), QStringLiteral("create table confi_asientos (tipodoc varchar(20), moneda integer, cuenta_doc "
                              "varchar(200), cuenta_iva varchar(200), cuenta_moneda varchar(200), coeficiente "
                              "integer, libro varchar(20))"));
    exec(db(), QStringLiteral("insert into confi_asientos values ('111', 858, '1101', '2101', 'UYU', 1, 'VENTAS')"));
    {
        TCuentas cuentas(db());
        ASSERT_EQ(cuentas.Count(), 1);
        EXPECT_EQ(cuentas.get_item(0)->cuenta_doc, QStringLiteral("1101"));
        EXPECT_EQ(cuentas.get_item(0)->codCliente, 0);
        // A made table is not made again.
        TCuentas otra(db());
        EXPECT_EQ(otra.Count(), 1);
    }
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select codCliente, indicadorDeIva from confi_asientos"), "-"),
              QStringList{QStringLiteral("-|-")});

    TReferencias referencias(db());
    EXPECT_EQ(referencias.Count(), 0);
    exec(db(), QStringLiteral("insert into expo_asientos values ('1', '3', '22', 'IVA BASICO')"));
    exec(db(), QStringLiteral("insert into expo_asientos values ('2', '3', '99', 'OTRA COSA')"));
    referencias.cargo();
    ASSERT_NE(referencias.getReferencia(QStringLiteral("1"), QStringLiteral("3")), nullptr);
    EXPECT_EQ(referencias.getReferencia(QStringLiteral("1"), QStringLiteral("3"))->codigoExterno, QStringLiteral("22"));
    EXPECT_EQ(referencias.getReferencia(QStringLiteral("1"), QStringLiteral("2")), nullptr);
}

TEST_P(ListadoEstudioTablasTest, TheClientsOwnAccountWinsOverTheGeneralOne)
{
    TCuentas cuentas(db());
    exec(db(), QStringLiteral("insert into confi_asientos values ('111', 858, 'GENERAL', 'H', 'M', 1, 'L', 0, 22)"));
    exec(db(), QStringLiteral("insert into confi_asientos values ('111', 858, 'PROPIA', 'H', 'M', 1, 'L', 7, 22)"));
    exec(db(), QStringLiteral("insert into confi_asientos values ('111', 840, 'DOLARES', 'H', 'M', 1, 'L', 0, 22)"));
    cuentas.cargo();
    const struct {
        const char *tipo;
        int moneda, cliente, indicador;
        const char *cuenta;
    } casos[] = {
        {"111", 858, 7, 22, "PROPIA"},  {"111", 858, 8, 22, "GENERAL"}, {"111", 858, 0, 22, "GENERAL"},
        {"111", 840, 7, 22, "DOLARES"}, {"111", 858, 7, 10, nullptr},   {"112", 858, 7, 22, nullptr},
    };
    for (const auto &c : casos) {
        const TCuenta *cuenta = cuentas.getCuenta(QLatin1String(c.tipo), c.moneda, c.cliente, c.indicador);
        EXPECT_EQ(cuenta ? cuenta->cuenta_doc : QString(), c.cuenta ? QLatin1String(c.cuenta) : QString())
            << c.tipo << " " << c.moneda << " " << c.cliente << " " << c.indicador;
    }
}

// The mapping rows are typed by hand: a code kept with blanks around it
// (or padded to its column by the engine) maps the same documents.
TEST_P(ListadoEstudioTablasTest, CodesKeptWithBlanksMapAsTyped)
{
    TCuentas cuentas(db());
    TReferencias referencias(db());
    exec(db(), QStringLiteral("insert into confi_asientos values ('111  ', 858, 'VENTAS', 'H', 'M', 1, 'L', 0, 22)"));
    exec(db(), QStringLiteral("insert into confi_asientos values (' 112', 858, 'NOTAS', 'H', 'M', 1, 'L', 0, 22)"));
    exec(db(), QStringLiteral("insert into expo_asientos values ('1 ', '3  ', '22', 'IVA BASICO')"));
    exec(db(), QStringLiteral("insert into expo_asientos values ('1', ' 2', '10', 'IVA MINIMO')"));
    cuentas.cargo();
    referencias.cargo();
    const struct {
        const char *tipo, *cuenta;
    } tipos[] = {{"111", "VENTAS"}, {"112", "NOTAS"}, {"113", nullptr}};
    for (const auto &t : tipos) {
        const TCuenta *cuenta = cuentas.getCuenta(QLatin1String(t.tipo), 858, 0, 22);
        EXPECT_EQ(cuenta ? cuenta->cuenta_doc : QString(), t.cuenta ? QLatin1String(t.cuenta) : QString()) << t.tipo;
    }
    const struct {
        const char *interno, *externo;
    } indicadores[] = {{"3", "22"}, {"2", "10"}, {"1", nullptr}};
    for (const auto &i : indicadores) {
        const TReferencia *r = referencias.getReferencia(QStringLiteral("1"), QLatin1String(i.interno));
        EXPECT_EQ(r ? r->codigoExterno : QString(), i.externo ? QLatin1String(i.externo) : QString()) << i.interno;
    }
}

TEST_P(ListadoEstudioTablasTest, EntriesAreWrittenInTheirColumnsAndUnmappedOnesAsZeros)
{
    TCuentas cuentas(db());
    exec(db(), QStringLiteral(
                   "insert into confi_asientos values ('112', 840, '1.1.02', '2.1.01', 'USD', -1, 'NOTAS', 0, 22)"));
    cuentas.cargo();
    TAsientos a;
    TAsiento *e = a.add();
    e->tipoDocumento = QStringLiteral("112");
    e->fecha = QStringLiteral("20261105");
    e->moneda = 840;
    e->numeroDocumento = 42;
    e->total = Dinero::de_texto("61");
    e->importe = Dinero::de_texto("11");
    e->tipoDeCambio = Dinero::de_texto("39.125");
    e->indicadorIva = 22;
    e->rut = QStringLiteral("214567890018");
    TAsiento *sin = a.add();
    sin->tipoDocumento = QStringLiteral("999");
    sin->fecha = QStringLiteral("20261130");
    sin->numeroDocumento = 1234567;
    QTemporaryDir carpeta;
    const QString ruta = a.generarTxt(carpeta.path(), cuentas, QDateTime(QDate(2026, 12, 1), QTime(17, 5, 7)));
    EXPECT_EQ(ruta, QDir(carpeta.path()).filePath(QStringLiteral("estudio_20261201_170507.txt")));
    // A dollar credit note with coeficiente -1 is written negative; the day
    // of the 5th is "05".
    EXPECT_EQ(leo(ruta),
              QByteArray("Dia,Debe,Haber,Concepto,Moneda,Total,CodigoIva,Iva,Cotizacion,Libro,Rut\r\n"
                         "05,1.1.02,2.1.01,   42,USD,    -61.00,22,    -11.00,  39.12500,NOTAS,214567890018\r\n"
                         "30,0,0,0,0,0,0,0,0,0,0\r\n"));
    // An empty period: the header alone.
    TAsientos vacio;
    const QString otro = vacio.generarTxt(carpeta.path(), cuentas, QDateTime(QDate(2026, 12, 1), QTime(17, 5, 8)));
    EXPECT_EQ(leo(otro), QByteArray("Dia,Debe,Haber,Concepto,Moneda,Total,CodigoIva,Iva,Cotizacion,Libro,Rut\r\n"));
    // No folder: told, nothing written.
    for (const QString &mala : {QString(), carpeta.filePath(QStringLiteral("no_existe"))}) {
        try {
            a.generarTxt(mala, cuentas);
            ADD_FAILURE() << "written without a folder: " << mala.toStdString();
        } catch (const EOrvError &x) {
            EXPECT_TRUE(x.message().startsWith(QStringLiteral("No se pudo guardar el archivo estudio_"))) << x.what();
        }
    }
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 2);
}

// ---------------------------------------------------------------- the documents

class ListadoEstudioTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        og->configuracion->cantidadPorImporte = true;
        documentos();
    }

    // The accountant's accounts and codes, and the rates of two days. With
    // otro, that workstation stores the accounts and codes and this one's
    // objects are not told.
    void mapeo(DBConn *otro = nullptr)
    {
        DBConn *base = otro ? otro : db();
        const auto fila = [this, base](const char *tipo, int moneda, const char *doc, int coeficiente,
                                       const char *libro, int cliente) {
            exec(base,
                 QStringLiteral("insert into confi_asientos values ('%1', %2, '%3', '2.1.01', '%4', %5, '%6', %7, 22)")
                     .arg(QLatin1String(tipo))
                     .arg(moneda)
                     .arg(QLatin1String(doc), moneda == kPesos ? QStringLiteral("UYU") : QStringLiteral("USD"))
                     .arg(coeficiente)
                     .arg(QLatin1String(libro))
                     .arg(cliente));
        };
        fila("111", kPesos, "1.1.01", 1, "VENTAS", 0);
        fila("111", kDolares, "1.1.02", 1, "VENTAS", 0);
        fila("111", kPesos, "1.1.09", 1, "ESPECIAL", clienteB);
        fila("101", kPesos, "1.1.03", 1, "CONTADO", 0);
        fila("112", kPesos, "1.1.01", -1, "NOTAS", 0);
        fila("112", kDolares, "1.1.02", -1, "NOTAS", 0);
        // No row for the debit note's type: an entry of zeros.
        exec(base, QStringLiteral("insert into expo_asientos values ('1', '3', '22', 'IVA BASICO')"));
        if (!otro) {
            og->cuentasAsientos->cargo();
            og->referenciasAsientos->cargo();
        }
        og->tipoCambio1->alta(kDia(2).startOfDay(), QStringLiteral("CompraB"), 39.5);
        og->tipoCambio1->alta(kDia(2).startOfDay(), QStringLiteral("Compra"), 38.75);
        og->tipoCambio1->alta(kDia(3).startOfDay(), QStringLiteral("Compra"), 40.125);
    }

    TAsientos &asientos(const QDate &desde, const QDate &hasta)
    {
        cargo_asientos(asientos_, og->fact, db(), desde, hasta, *og->referenciasAsientos, true);
        return asientos_;
    }

    QString numero(int codigo)
    {
        return scalar(db(), QStringLiteral("select numero from TR000043 where codigo = %1").arg(codigo)).toString();
    }

    TAsientos asientos_;
};
ORV_DB_TEST_SUITE(ListadoEstudioTest);

TEST_P(ListadoEstudioTest, TheSharedDocumentsGiveTheExpectedFile)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    QTemporaryDir carpeta;
    const QString ruta =
        asientos(kDia(1), kDia(30))
            .generarTxt(carpeta.path() + u'/', *og->cuentasAsientos, QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)));
    EXPECT_EQ(ruta, QDir(carpeta.path()).filePath(QStringLiteral("estudio_20261201_090507.txt")));
    const QByteArray real = leo(ruta);
    if (qEnvironmentVariableIsSet("ORV_REGENERAR")) {
        QFile f(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/estudio.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(real);
        return;
    }
    EXPECT_EQ(real, leo(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/estudio.txt")));
}

TEST_P(ListadoEstudioTest, EveryListedInvoiceAddsUpToItsStoredTotal)
{
    ASSERT_FALSE(HasFatalFailure());
    const TAsientos &a = asientos(kDia(1), kDia(30));
    QMap<QString, Dinero> porDocumento;
    for (const TAsiento &e : a)
        porDocumento[e.tipoDocumento + u' ' + QString::number(e.numeroDocumento)] += e.total;
    // Neither the proforma nor the annulled invoice; the invoice of three at
    // a unit price of 300 is 900 + VAT, as stored.
    QMap<QString, Dinero> guardados;
    for (const QString &f :
         filas_sql(db(), QStringLiteral("select TipoCFE, numero, total from TR000043 where numero <> 0 "
                                        "and anulado = 0")))
        guardados[f.section(u'|', 0, 0) + u' ' + f.section(u'|', 1, 1)] = Dinero::de_texto(f.section(u'|', 2, 2));
    for (const QString &f : filas_sql(db(), QStringLiteral("select TipoCFE, numero, total from TR000051")))
        guardados[f.section(u'|', 0, 0) + u' ' + f.section(u'|', 1, 1)] = Dinero::de_texto(f.section(u'|', 2, 2));
    EXPECT_EQ(porDocumento.keys(), guardados.keys());
    for (auto g = guardados.cbegin(); g != guardados.cend(); ++g)
        EXPECT_EQ(porDocumento.value(g.key()).texto(2), g.value().texto(2)) << g.key().toStdString();
    EXPECT_EQ(guardados.value(QStringLiteral("111 ") + numero(fq)).texto(2), QStringLiteral("1098.00"));
    EXPECT_FALSE(porDocumento.contains(QStringLiteral("111 0")));
    EXPECT_FALSE(porDocumento.contains(QStringLiteral("111 ") + numero(fx)));
}

// "Amounts are unit prices" is each user's own setting: the export may be
// made by a user whose setting is not the one an invoice was stored under.
// Each invoice of 3 x 100 + VAT enters for the 366.00 it charged, not for
// 100 + VAT or 900 + VAT.
TEST_P(ListadoEstudioTest, EachInvoiceEntersForWhatItChargedWhateverTheSettingOfTheExport)
{
    ASSERT_FALSE(HasFatalFailure());
    const int deprecios = factura_de_tres(kDia(21), true);
    const int deimportes = factura_de_tres(kDia(22), false);
    ASSERT_FALSE(HasFailure());
    for (const bool ajuste : {true, false}) {
        SCOPED_TRACE(ajuste ? "exported where amounts are unit prices" : "exported where they are amounts");
        cargo_asientos(asientos_, og->fact, db(), kDia(21), kDia(22), *og->referenciasAsientos, ajuste);
        for (const int codigo : {deprecios, deimportes}) {
            Dinero total, iva;
            for (const TAsiento &e : asientos_)
                if (e.numeroDocumento == numero(codigo).toInt()) {
                    total += e.total;
                    iva += e.importe;
                }
            EXPECT_EQ(total.texto(2), QStringLiteral("366.00")) << (codigo == deprecios ? "unit prices" : "amounts");
            EXPECT_EQ(iva.texto(2), QStringLiteral("66.00")) << (codigo == deprecios ? "unit prices" : "amounts");
        }
    }
}

// The transport program may keep the client's document number padded to
// its column: the file carries the RUT without the blanks.
TEST_P(ListadoEstudioTest, AClientsPaddedRutIsWrittenWithoutTheBlanks)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString rut =
        scalar(db(), QStringLiteral("select numerodocumento from iclientes where codigo = %1").arg(clienteA))
            .toString();
    ASSERT_EQ(rut, QStringLiteral("211111110015"));
    exec(db(), QStringLiteral("update iclientes set numerodocumento = '  %1        ' where codigo = %2")
                   .arg(rut)
                   .arg(clienteA));
    const TAsientos &a = asientos(kDia(1), kDia(30));
    int deA = 0;
    for (const TAsiento &e : a)
        if (e.codCliente == clienteA) {
            ++deA;
            EXPECT_EQ(e.rut, rut);
        }
    EXPECT_GT(deA, 0);
}

// Two lines of 3 x 3.335 = 10.005 each enter the invoice's CFE at 10.00:
// the entry is 20.00 + 4.40 = 24.40, the total stored, not 20.01 + 4.40.
TEST_P(ListadoEstudioTest, ALineAmountPastTheCentEntersAtTheCentItAdded)
{
    ASSERT_FALSE(HasFatalFailure());
    factura &fa = nueva_factura("111", clienteA, kPesos, kDia(21));
    lineas_pasado_el_centavo(fa, 2);
    ASSERT_TRUE(fa.salvo()) << cuadros();
    EXPECT_DOUBLE_EQ(fa.total, 24.40);
    const TAsientos &a = asientos(kDia(21), kDia(21));
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.get_item(0)->importe.texto(2), QStringLiteral("4.40"));
    EXPECT_EQ(a.get_item(0)->total.texto(2), QStringLiteral("24.40"));
}

// A non-billable negative line (indicator 7) is kept as a positive amount
// and its CFE takes it off the amount to pay: its entry is negative, and
// the invoice's entries add up to the total stored. Beside an exempt line,
// which bears no VAT either, it is still an entry of its own indicator.
TEST_P(ListadoEstudioTest, ANonBillableNegativeLineEntersTakenOff)
{
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        int indicador;
        double tasa;
        int dia;
        QStringList entradas;
        const char *total;
    } casos[] = {{3, 22, 25, {"7|-30.00|0.00", "3|122.00|22.00"}, "92.00"},
                 {1, 0, 27, {"1|100.00|0.00", "7|-30.00|0.00"}, "70.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.indicador);
        factura &fa = nueva_factura("111", clienteA, kPesos, kDia(c.dia));
        linea(fa, c.indicador, c.tasa, 100);
        linea(fa, 7, 0, 30);
        ASSERT_TRUE(fa.salvo()) << cuadros();
        EXPECT_EQ(Dinero::de_double(fa.total).texto(2), QLatin1String(c.total));
        QStringList entradas;
        Dinero suma;
        for (const TAsiento &e : asientos(kDia(c.dia), kDia(c.dia))) {
            entradas << QString::number(e.indicadorIva) + u'|' + e.total.texto(2) + u'|' + e.importe.texto(2);
            suma += e.total;
        }
        EXPECT_EQ(entradas, c.entradas);
        EXPECT_EQ(suma.texto(2), QLatin1String(c.total));
    }
}

// A discount typed as a negative line at the basic or the minimum rate goes
// into the CFE as a non-billable negative line, without VAT: it enters as
// such, and the invoice's entries add up to the total stored.
TEST_P(ListadoEstudioTest, ADiscountTypedNegativeEntersWithoutVat)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const Descuento &c : kDescuentos) {
        SCOPED_TRACE(c.nombre);
        const factura &fa = factura_con_descuento(c);
        ASSERT_FALSE(HasFailure());
        ASSERT_DOUBLE_EQ(fa.total, 1120.0);
        QStringList entradas;
        Dinero suma;
        for (const TAsiento &e : asientos(kDia(c.dia), kDia(c.dia))) {
            entradas << QString::number(e.indicadorIva) + u'|' + e.total.texto(2) + u'|' + e.importe.texto(2);
            suma += e.total;
        }
        EXPECT_EQ(entradas, (QStringList{"7|-100.00|0.00", "3|1220.00|220.00"}));
        EXPECT_EQ(suma.texto(2), QStringLiteral("1120.00"));
    }
}

TEST_P(ListadoEstudioTest, OneEntryPerRateAndCreditNotesByTheirDate)
{
    ASSERT_FALSE(HasFatalFailure());
    // An invoice of the 20th with a line at 22 % and an exempt one.
    factura &fa = nueva_factura("111", clienteA, kPesos, kDia(20));
    for (const auto &[indicador, tasa, importe] : {std::tuple{3, 22.0, 100.0}, std::tuple{1, 0.0, 40.0}})
        linea(fa, indicador, tasa, importe)->Cantidad = 2;
    ASSERT_TRUE(fa.salvo()) << cuadros();
    QStringList entradas;
    for (const TAsiento &e : asientos(kDia(20), kDia(20)))
        entradas << QString::number(e.numeroDocumento) + u'|' + QString::number(e.indicadorIva) + u'|' +
                        e.total.texto(2) + u'|' + e.importe.texto(2);
    const QString n = QString::number(fa.numero);
    EXPECT_EQ(entradas, (QStringList{n + "|1|80.00|0.00", n + "|3|244.00|44.00"}));

    // Both credit notes are of the 8th: a period of that day alone has
    // them, the days around it do not.
    const auto notas = [this](const QDate &d, const QDate &h) {
        int c = 0;
        for (const TAsiento &e : asientos(d, h))
            c += e.tipoDocumento == u"112" ? 1 : 0;
        return c;
    };
    EXPECT_EQ(notas(kDia(8), kDia(8)), 2);
    EXPECT_EQ(notas(kDia(1), kDia(7)), 0);
    EXPECT_EQ(notas(kDia(9), kDia(30)), 0);
    // An annulled credit note is no entry.
    credito &nota = *og->creditos;
    ASSERT_TRUE(nota.cargo(n2));
    nota.anulado = 1;
    ASSERT_TRUE(nota.salvo()) << cuadros();
    EXPECT_EQ(notas(kDia(8), kDia(8)), 1);
}

// The rate of the day goes with each entry, also on the last day of the
// period: the banknote buying rate, else the buying rate.
TEST_P(ListadoEstudioTest, AnEntryOfTheLastDayOfThePeriodCarriesThatDaysRate)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    const struct {
        int desde, hasta;
        QStringList entradas;
    } casos[] = {{2, 2, {"02|1220.00|39.50000"}},
                 {3, 3, {"03|610.00|40.12500"}},
                 {1, 3, {"02|1220.00|39.50000", "03|610.00|40.12500"}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hasta);
        QStringList entradas;
        for (const TAsiento &e : asientos(kDia(c.desde), kDia(c.hasta)))
            entradas << e.fecha.mid(6, 2) + u'|' + e.total.texto(2) + u'|' + e.tipoDeCambio.texto(5);
        EXPECT_EQ(entradas, c.entradas);
    }
}

// A description too long for one line goes on in lines of text alone, and
// an invoice made from CRTs carries lines of its template without amount:
// neither is an entry of its own, as no line of zeros is an accounting
// entry; the invoice is its one entry of the lines that bear an amount.
TEST_P(ListadoEstudioTest, ALineOfTextAloneIsNoEntry)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    const struct {
        const char *nombre;
        int indicador, dia;
    } casos[] = {{"continuacion de la descripcion", 0, 24}, {"linea de plantilla exenta", 1, 26}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        factura &fa = nueva_factura("111", clienteA, kPesos, kDia(c.dia));
        item_factura *l = fa.add();
        l->concepto = QStringLiteral("Flete internacional");
        l->importe = 100;
        l->ivaIndicador = 3;
        l->iva = true;
        l->TasaIVA = 22;
        for (int i = 0; i < 2; ++i) {
            item_factura *texto = fa.add();
            texto->concepto = QString::fromLatin1(c.nombre);
            texto->ivaIndicador = c.indicador;
        }
        ASSERT_TRUE(fa.salvo()) << cuadros();
        ASSERT_EQ(cuenta(QStringLiteral("select count(*) from TR000044 where numero = %1").arg(fa.codigo)), 3);
        const TAsientos &a = asientos(kDia(c.dia), kDia(c.dia));
        QStringList entradas;
        for (const TAsiento &e : a)
            entradas << QString::number(e.indicadorIva) + u'|' + e.total.texto(2) + u'|' + e.importe.texto(2);
        EXPECT_EQ(entradas, QStringList{QStringLiteral("22|122.00|22.00")});
        EXPECT_EQ(a.lineas(*og->cuentasAsientos).size(), 2) << a.lineas(*og->cuentasAsientos).join(u'\n').toStdString();
    }
}

// ---------------------------------------------------------------- the screen and the command

// A withholding receipt issued from the invoice form bears no VAT: its
// entry is the amount withheld, as the receipt stored it, whatever its line
// keeps as its rate; one that annuls an earlier withholding (its line keeps
// that withholding's number) takes it back.
TEST_P(ListadoEstudioTest, AWithholdingReceiptEntersAsItsStoredTotalWithoutVat)
{
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        int dia, anula;
        const char *total;
    } casos[] = {{22, 0, "35.00"}, {23, 4, "-35.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.anula);
        const int codigo = resguardo_de(kDia(c.dia), 35, c.anula);
        ASSERT_FALSE(HasFailure());
        const double guardado =
            scalar(db(), QStringLiteral("select total from TR000043 where codigo = %1").arg(codigo)).toDouble();
        EXPECT_EQ(Dinero::de_double(guardado).texto(2), QLatin1String(c.total));
        const TAsientos &a = asientos(kDia(c.dia), kDia(c.dia));
        ASSERT_EQ(a.Count(), 1);
        const TAsiento &e = *a.get_item(0);
        EXPECT_EQ(e.tipoDocumento, QStringLiteral("182"));
        EXPECT_EQ(QString::number(e.numeroDocumento), numero(codigo));
        EXPECT_EQ(e.importe.texto(2), QStringLiteral("0.00"));
        EXPECT_EQ(e.total.texto(2), QLatin1String(c.total));
    }
}

TEST_P(ListadoEstudioTest, ScreenChecksThePeriodWritesTheFileAndOffersTheFolder)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    TempRegistry registro;
    QTemporaryDir carpeta;
    grabo_ini_registro(QString(), QStringLiteral("CONTADOR"), QStringLiteral("RUTA_EXPO"), carpeta.path());
    QList<QUrl> abiertos;
    orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u;
        return true;
    });
    TfrmListadoEstudio::Objetos o{og->fact, db(), og->cuentasAsientos, og->referenciasAsientos, true};
    TfrmListadoEstudio f(o, nullptr, QDate(2026, 12, 10));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Listado Estudio"));
    EXPECT_EQ(f.txtRuta->text(), carpeta.path());
    EXPECT_EQ(f.txtDesde->text(), QStringLiteral("01/11/2026"));
    EXPECT_EQ(f.txtHasta->text(), QStringLiteral("30/11/2026"));
    EXPECT_EQ(orden_tab(&f), (QStringList{"txtRuta", "txtDesde", "txtHasta", "btnBuscar"}));
    miro(&f, QStringLiteral("frmListadoEstudio"));

    f.show();
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"", "30/11/2026", "Fecha desde incorrecta", "txtDesde"},
        {"01/11/2026", "31/11/2026", "Fecha hasta incorrecta", "txtHasta"},
        {"02/12/2026", "30/11/2026", "Fecha desde mayor a la fecha hasta", "txtDesde"},
    };
    for (const auto &c : casos) {
        dialogos.clear();
        f.txtDesde->setText(QLatin1String(c.desde));
        f.txtHasta->setText(QLatin1String(c.hasta));
        f.btnBuscar->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.foco));
    }
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());

    // Written, the folder stored, the question asked; yes opens the folder.
    dialogos.clear();
    QTemporaryDir otra;
    f.txtRuta->setText(otra.path());
    f.txtDesde->setText(QStringLiteral("01/11/2026"));
    f.txtHasta->setText(QStringLiteral("30/11/2026"));
    dialogos.confirmAnswers.enqueue(true);
    f.btnBuscar->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation),
              QStringList{QStringLiteral("Archivo generado, ¿Quiere abrir el directorio donde se guardo?")});
    EXPECT_EQ(leo_ini_registro(QString(), QStringLiteral("CONTADOR"), QStringLiteral("RUTA_EXPO")), otra.path());
    EXPECT_EQ(QDir(otra.path()).entryList(QDir::Files), QStringList{QFileInfo(f.ultimoArchivo).fileName()});
    EXPECT_TRUE(QFileInfo(f.ultimoArchivo).fileName().startsWith(QStringLiteral("estudio_")));
    EXPECT_EQ(leo(f.ultimoArchivo), leo(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/estudio.txt")));
    EXPECT_EQ(abiertos, QList<QUrl>{QUrl::fromLocalFile(otra.path())});
    EXPECT_TRUE(f.btnBuscar->isEnabled());

    // No: nothing opened.
    dialogos.clear();
    abiertos.clear();
    dialogos.confirmAnswers.enqueue(false);
    f.btnBuscar->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Confirmation).size(), 1);
    EXPECT_TRUE(abiertos.isEmpty());

    // A folder that is not there: told, no question, the button back.
    dialogos.clear();
    f.txtRuta->setText(otra.filePath(QStringLiteral("no_existe")));
    f.btnBuscar->click();
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error)
                    .first()
                    .startsWith(QStringLiteral("No se pudo guardar el archivo estudio_")))
        << cuadros();
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Confirmation).isEmpty());
    EXPECT_TRUE(f.btnBuscar->isEnabled());
}

// The accounts are typed into their tables by hand, at any time: an export
// made after another workstation stored them posts to them, though this
// screen's first export of the day found none.
TEST_P(ListadoEstudioTest, AnExportPostsToTheAccountsAsStoredWhenItIsMade)
{
    ASSERT_FALSE(HasFatalFailure());
    TempRegistry registro;
    QTemporaryDir carpeta;
    TfrmListadoEstudio::Objetos o{og->fact, db(), og->cuentasAsientos, og->referenciasAsientos, true};
    TfrmListadoEstudio f(o, nullptr, QDate(2026, 12, 10));
    f.txtRuta->setText(carpeta.path());
    const QString sinCuentas = f.generarArchivo();
    EXPECT_TRUE(leo(sinCuentas).contains("\r\n02,0,0,0,0,0,0,0,0,0,0\r\n")) << leo(sinCuentas).constData();
    ASSERT_TRUE(QFile::remove(sinCuentas));

    const std::unique_ptr<DBConn> otro = openSecond();
    mapeo(otro.get());
    EXPECT_EQ(leo(f.generarArchivo()).toStdString(),
              leo(qEnvironmentVariable("ORV_TEST_DATA") + QStringLiteral("/estudio.txt")).toStdString());
}

// A folder that nothing on the desktop shows is told; the file is written.
TEST_P(ListadoEstudioTest, AFolderNothingOnTheDesktopShowsIsTold)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    TempRegistry registro;
    QTemporaryDir carpeta;
    orv::setAbridor([](const QUrl &) { return false; });
    TfrmListadoEstudio::Objetos o{og->fact, db(), og->cuentasAsientos, og->referenciasAsientos, true};
    TfrmListadoEstudio f(o, nullptr, QDate(2026, 12, 10));
    f.txtRuta->setText(carpeta.path());
    dialogos.clear();
    dialogos.confirmAnswers.enqueue(true);
    f.btnBuscar->click();
    orv::setAbridor({});
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("No se pudo abrir la carpeta ") + carpeta.path() +
                          QStringLiteral(": no hay un programa para abrirla")});
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{QFileInfo(f.ultimoArchivo).fileName()});
    EXPECT_TRUE(f.btnBuscar->isEnabled());
}

// A folder typed relative to the working folder is where the file goes, and
// that very folder is what the desktop is asked to open: its opener takes a
// relative "file:" address for no file at all and shows nothing, while the
// program took the hand-over as done.
TEST_P(ListadoEstudioTest, AFolderTypedRelativeToTheWorkingFolderOpensThatFolder)
{
    ASSERT_FALSE(HasFatalFailure());
    mapeo();
    TempRegistry registro;
    QTemporaryDir trabajo;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(trabajo.path()));
    struct Vuelta {
        QString a;
        ~Vuelta() { QDir::setCurrent(a); }
    } vuelta{antes};
    QStringList abiertos;
    orv::setAbridor([&abiertos](const QUrl &u) {
        abiertos << u.toString();
        return true;
    });
    TfrmListadoEstudio::Objetos o{og->fact, db(), og->cuentasAsientos, og->referenciasAsientos, true};
    TfrmListadoEstudio f(o, nullptr, QDate(2026, 12, 10));
    for (const QString &carpeta : {QStringLiteral("estudio"), QStringLiteral("-cuentas #1 ñ")}) {
        SCOPED_TRACE(carpeta.toStdString());
        ASSERT_TRUE(QDir(trabajo.path()).mkdir(carpeta));
        abiertos.clear();
        dialogos.clear();
        f.txtRuta->setText(carpeta);
        dialogos.confirmAnswers.enqueue(true);
        f.btnBuscar->click();
        const QString absoluta = QDir(trabajo.path()).filePath(carpeta);
        EXPECT_EQ(QDir(absoluta).entryList(QDir::Files), QStringList{QFileInfo(f.ultimoArchivo).fileName()});
        EXPECT_EQ(abiertos, QStringList{QUrl::fromLocalFile(absoluta).toString()});
        EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    }
    orv::setAbridor({});
}

TEST_P(ListadoEstudioTest, TheCommandOpensTheScreen)
{
    ASSERT_FALSE(HasFatalFailure());
    TempRegistry registro;
    TPrincipal p;
    p.setObjetos(og.get());
    // Shown when the settings ask for it (a hidden item reads as disabled).
    QAction *estudio = p.accion(QStringLiteral("menListadoEstudio"));
    estudio->setVisible(true);
    EXPECT_TRUE(estudio->isEnabled());
    QString titulo;
    dialogos.answerForm<TfrmListadoEstudio>([&titulo](TfrmListadoEstudio &f) { titulo = f.windowTitle(); });
    p.ejecuto_comando(QStringLiteral("menListadoEstudio"));
    EXPECT_EQ(dialogos.forms, QStringList{QStringLiteral("frmListadoEstudio")});
    EXPECT_EQ(titulo, QStringLiteral("Listado Estudio"));
}

} // namespace
