// SPDX-License-Identifier: LicenseRef-Orvelina
// CAE numbering on both engines: which range numbers a document, the claim
// under the register's unique index, a document that has its number
// already, a number the document brings, the claim inside the document's
// transaction, and the minimum amount from the service.
#include "efactdbtest.h"
#include "scripteddialogs.h"

#include "common/error.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"

#include <QDate>

namespace {

using Route = FakeEfactService::Route;

const QString kHoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
const QString kAyer = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
const QString kManana = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
const QString kHaceUnAno = QDate::currentDate().addYears(-1).toString(QStringLiteral("yyyyMMdd"));
const QString kEnUnAno = QDate::currentDate().addYears(1).toString(QStringLiteral("yyyyMMdd"));

} // namespace

class NumeracionTest : public EfactDbTest {
protected:
    void SetUp() override
    {
        EfactDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sobre = std::make_unique<ESobre>(db());
        config = std::make_unique<efactConfig>(db(), &sobre->tipos());
        numeracion = std::make_unique<ENumeracion>(db());
        numeracion->vinculo(config.get());
    }
    void TearDown() override
    {
        numeracion.reset();
        config.reset();
        sobre.reset();
        EfactDbTest::TearDown();
    }

public:
    void rango(const QString &id, const QString &serie, int desde, int hasta, const QString &tipo = "111",
               const QString &fdesde = kHaceUnAno, const QString &fhasta = kEnUnAno, int activo = 1)
    {
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (0, '%1', '%2', %3, %4, '%5', '%6', '%7', %8)")
                       .arg(id, serie)
                       .arg(desde)
                       .arg(hasta)
                       .arg(tipo, fdesde, fhasta)
                       .arg(activo));
    }
    void registrado(const QString &serie, int numero, const QString &cae, const QString &tipo = "111")
    {
        exec(db(), QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, CaeId) values ('%1', '%2', %3, '%4')")
                       .arg(tipo, serie)
                       .arg(numero)
                       .arg(cae));
    }
    Numeracion_EDoc pedido(int codigo, const QString &tipo = "111", const QString &letra = "F")
    {
        Numeracion_EDoc n;
        n.TipoDoc = tipo;
        n.Codigo = codigo;
        n.Tipo = letra;
        return n;
    }

    std::unique_ptr<ESobre> sobre;
    std::unique_ptr<efactConfig> config;
    std::unique_ptr<ENumeracion> numeracion;
};

// Which range a new document's number comes from.
TEST_P(NumeracionTest, ChoosesTheRangeAndItsNextFreeNumber)
{
    struct Caso {
        const char *nombre;
        std::function<void(NumeracionTest &)> prepara;
        QString serie; // expected; empty: nothing numbered
        int numero;
    };
    const Caso casos[] = {
        {"empty range starts at its first number", [](NumeracionTest &t) { t.rango("90111", "A", 1, 100); }, "A", 1},
        {"after the highest registered number",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 1, 100);
             t.registrado("A", 99, "90111");
         },
         "A", 100},
        {"an exhausted range gives way to the next series",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 1, 100);
             t.rango("90222", "B", 1, 50);
             t.registrado("A", 100, "90111");
         },
         "B", 1},
        {"lower series first, then lower first number",
         [](NumeracionTest &t) {
             t.rango("90333", "B", 1, 50);
             t.rango("90222", "A", 101, 200);
             t.rango("90111", "A", 1, 100);
         },
         "A", 1},
        {"a number taken under another CAE is skipped",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 1, 100);
             t.registrado("A", 1, "OTRO");
         },
         "A", 2},
        {"a range under the CAE code of an exhausted one starts at its own first number",
         [](NumeracionTest &t) {
             t.rango("90120240501", "A", 1, 2);
             t.rango("90120240501", "A", 501, 600);
             t.registrado("A", 1, "90120240501");
             t.registrado("A", 2, "90120240501");
         },
         "A", 501},
        {"numbers of a later range under the same CAE code leave an earlier one unused",
         [](NumeracionTest &t) {
             t.rango("90120240501", "A", 1, 100);
             t.rango("90120240501", "A", 501, 600);
             t.registrado("A", 501, "90120240501");
         },
         "A", 1},
        {"an expired range is never used",
         [](NumeracionTest &t) { t.rango("90111", "A", 1, 100, "111", kHaceUnAno, kAyer); }, "", 0},
        {"a range not yet valid is never used",
         [](NumeracionTest &t) { t.rango("90111", "A", 1, 100, "111", kManana, kEnUnAno); }, "", 0},
        {"an inactive range is never used",
         [](NumeracionTest &t) { t.rango("90111", "A", 1, 100, "111", kHaceUnAno, kEnUnAno, 0); }, "", 0},
        {"a range of another type is never used", [](NumeracionTest &t) { t.rango("90101", "A", 1, 100, "101"); }, "",
         0},
        // Ranges stored before ranges were checked: only the numbers a CFE
        // can carry (1 to 9999999) are claimed.
        {"a range stored from 0 starts at 1", [](NumeracionTest &t) { t.rango("90111", "A", 0, 100); }, "A", 1},
        {"a range stored past seven digits ends at 9999999",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 9999998, 10000005);
             t.registrado("A", 9999998, "90111");
         },
         "A", 9999999},
        {"a range stored past seven digits is exhausted at 9999999",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 9999998, 10000005);
             t.registrado("A", 9999999, "90111");
         },
         "", 0},
        {"every number of the range taken",
         [](NumeracionTest &t) {
             t.rango("90111", "A", 1, 2);
             t.registrado("A", 1, "X");
             t.registrado("A", 2, "Y");
         },
         "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(db(), "delete from DGI00005");
        exec(db(), "delete from DGI00002");
        c.prepara(*this);
        const int antes = cuenta("select count(*) from DGI00002");
        ScriptedDialogs dialogos;
        Numeracion_EDoc n = pedido(7);
        QString sinCae;
        bool ok = false;
        try {
            ok = numeracion->Numero_Doc_DGI(n);
        } catch (const ESinCae &e) {
            sinCae = e.message();
        }
        EXPECT_TRUE(dialogos.messages.isEmpty());
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_EQ(cuenta("select count(*) from DGI00002 where numero < 1 or numero > 9999999"), 0);
        if (!c.serie.isEmpty()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(n.Serie, c.serie);
            EXPECT_EQ(n.NroDoc, c.numero);
        } else {
            EXPECT_EQ(n.NroDoc, 0);
            EXPECT_EQ(sinCae, QStringLiteral("No se encontro CAE valido para tipo de Documento: 111. Verifique "
                                             "vencimiento y ultimo numero emitido."));
            EXPECT_EQ(cuenta("select count(*) from DGI00002"), antes);
        }
    }
}

// The claimed row carries everything at once: CAE data, the document's key
// and kind, and the state "IN"; a second call finds it and writes nothing.
TEST_P(NumeracionTest, ClaimCarriesTheDocumentAndASecondCallGetsTheSameNumber)
{
    rango("90111", "A", 1, 100, "111", kHaceUnAno, "20991231");
    Numeracion_EDoc n = pedido(42);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    EXPECT_EQ(n.TipoDoc, "111");
    EXPECT_EQ(n.CaeId, "90111");
    EXPECT_EQ(n.CaeDesde, 1);
    EXPECT_EQ(n.CaeHasta, 100);
    EXPECT_EQ(n.venc, "2099-12-31");
    EXPECT_EQ(filas("select TipoCFE, serie, numero, CaeId, CaeDesde, CaeHasta, CaeVenc, TipoDoc, CodigoDoc, estado "
                    "from DGI00002"),
              QStringList{"111|A|1|90111|1|100|2099-12-31|F|42|IN"});

    Numeracion_EDoc otra = pedido(42);
    otra.TipoDoc = "101"; // whatever it asks, it gets what it has
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(otra));
    EXPECT_EQ(otra.TipoDoc, "111");
    EXPECT_EQ(otra.NroDoc, 1);
    EXPECT_EQ(otra.venc, "2099-12-31");
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);

    // Another kind with the same key is another document.
    Numeracion_EDoc credito = pedido(42, "111", letra_registro::Credito);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(credito));
    EXPECT_EQ(credito.NroDoc, 2);
}

// A registered row without CAE code takes the data of the range of its
// type and series that holds its number.
TEST_P(NumeracionTest, RegisteredRowWithoutCaeTakesItFromItsRange)
{
    rango("90999", "B", 1, 100);
    rango("90111", "A", 1, 100, "111", kHaceUnAno, "20991231");
    exec(db(), "insert into DGI00002 (TipoCFE, serie, numero, TipoDoc, CodigoDoc) values ('111', 'A', 5, 'F', 3)");
    Numeracion_EDoc n = pedido(3);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    EXPECT_EQ(n.NroDoc, 5);
    EXPECT_EQ(n.CaeId, "90111");
    EXPECT_EQ(n.venc, "2099-12-31");
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);
}

TEST_P(NumeracionTest, BroughtNumberIsRegisteredOnceAndRefusedWhenTaken)
{
    Numeracion_EDoc n = pedido(8, "F01");
    n.Serie = "A";
    n.NroDoc = 17;
    n.CaeId = "90240F010";
    n.CaeDesde = 1;
    n.CaeHasta = 100000;
    n.venc = "2024-12-31";
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    EXPECT_EQ(
        filas("select TipoCFE, serie, numero, CaeId, CaeHasta, CaeVenc, TipoDoc, CodigoDoc, estado from DGI00002"),
        QStringList{"F01|A|17|90240F010|100000|2024-12-31|F|8|IN"});

    Numeracion_EDoc otro = n;
    otro.Codigo = 9;
    EXPECT_FALSE(numeracion->Numero_Doc_DGI(otro));
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 1);
}

// The claim joins the document's transaction: a save that fails takes its
// number back, and the next document gets that same number.
TEST_P(NumeracionTest, FailedSaveLeavesNoNumberClaimed)
{
    rango("90111", "A", 1, 100);
    try {
        Transaccion t(db());
        Numeracion_EDoc n = pedido(1);
        ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
        EXPECT_EQ(n.NroDoc, 1);
        throw EOrvError("the document's lines could not be written");
    } catch (const EOrvError &) {
    }
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 0);

    Transaccion t(db());
    Numeracion_EDoc n = pedido(2);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    t.confirmo();
    EXPECT_EQ(n.NroDoc, 1);
    EXPECT_EQ(filas("select numero, CodigoDoc from DGI00002"), QStringList{"1|2"});
}

// A number another workstation takes between the choice and the insert is
// skipped; any other failure of the insert ends the claim and claims nothing.
TEST_P(NumeracionTest, OnlyATakenNumberMovesToTheNext)
{
    rango("90111", "A", 1, 100);
    // The other workstation's row, written on the claim's own connection (a
    // second one would wait for the claim's lock on SQLite).
    numeracion->alReclamar = [&](int numero) {
        if (numero == 1)
            exec(db(), "insert into DGI00002 (TipoCFE, serie, numero, CaeId) values ('111', 'A', 1, 'X')");
    };
    Numeracion_EDoc n = pedido(1);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    EXPECT_EQ(n.NroDoc, 2);

    // The register refuses the row for another reason (a column of another
    // program that must be filled): an error, nothing claimed.
    numeracion->alReclamar = nullptr;
    exec(db(), "delete from DGI00002");
    exec(db(), "drop table DGI00002");
    exec(db(), "create table DGI00002 (codigo integer, orden integer, TipoCFE varchar(5), serie varchar(5), "
               "numero integer, fecha varchar(8), estado varchar(3), TipoDoc varchar(2), CodigoDoc integer, "
               "CodSeg varchar(10), Link varchar(200), CaeId varchar(50), CaeDesde integer, CaeHasta integer, "
               "caeVenc varchar(10), obligatoria integer not null)");
    exec(db(), "create unique index DGI00002PX on DGI00002 (TipoCFE, serie, numero)");
    ENumeracion nueva(db());
    Numeracion_EDoc m = pedido(2);
    try {
        nueva.Numero_Doc_DGI(m);
        ADD_FAILURE() << "the claim went on";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith("No se pudo registrar el numero 1 del CFE 111 serie A: ")) << e.what();
    }
    EXPECT_EQ(m.NroDoc, 0);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 0);
}

// Another workstation takes the last free number of the chosen range between
// the choice and the claim: the number comes from the next range that had
// numbers left, instead of the save being told there is no valid CAE.
TEST_P(NumeracionTest, ARangeUsedUpDuringTheClaimGivesWayToTheNext)
{
    rango("90111", "A", 1, 100);
    rango("90222", "B", 1, 50);
    registrado("A", 99, "90111");
    numeracion->alReclamar = [&](int numero) {
        if (numero == 100)
            registrado("A", 100, "90111");
    };
    Numeracion_EDoc n = pedido(1);
    ASSERT_NO_THROW(EXPECT_TRUE(numeracion->Numero_Doc_DGI(n)));
    EXPECT_EQ(n.Serie, "B");
    EXPECT_EQ(n.NroDoc, 1);
    EXPECT_EQ(n.CaeId, "90222");
    EXPECT_EQ(n.CaeHasta, 50);
    EXPECT_EQ(filas("select serie, numero, CodigoDoc from DGI00002 where CodigoDoc = 1"), QStringList{"B|1|1"});
}

// Without the register's unique index two workstations could take one
// number: it is made when it can be, and numbering is refused when not.
TEST_P(NumeracionTest, RefusesToNumberWithoutTheRegistersUniqueIndex)
{
    rango("90111", "A", 1, 100);
    exec(db(), "drop index DGI00002PX");
    {
        ENumeracion n1(db());
        Numeracion_EDoc n = pedido(1);
        ASSERT_TRUE(n1.Numero_Doc_DGI(n));
        EXPECT_EQ(n.NroDoc, 1);
    }
    exec(db(), "drop index DGI00002PX");
    registrado("A", 5, "X");
    registrado("A", 5, "Y"); // a repeated number: the index cannot be made
    ENumeracion n2(db());
    Numeracion_EDoc n = pedido(2);
    try {
        n2.Numero_Doc_DGI(n);
        ADD_FAILURE() << "numbered without the unique index";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().contains("DGI00002PX")) << e.what();
    }
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where CodigoDoc = 2"), 0);
}

// A number is claimed from a range valid on the day of the claim, the day
// its CFE is signed, whatever the document's date: a document dated
// yesterday (its form opened before midnight) never takes the range that
// ended then, and a back-dated one takes the range of today.
TEST_P(NumeracionTest, TheRangeValidOnTheDayOfTheClaimNumbersWhateverTheDocumentsDate)
{
    const QDate hoy = QDate::currentDate();
    const QString kHoy = hoy.toString(QStringLiteral("yyyyMMdd"));
    rango("90OLD", "A", 1, 100, "111", kHaceUnAno, kAyer);
    rango("90NEW", "B", 1, 100, "111", kHoy, kEnUnAno);
    const struct {
        const char *nombre;
        QDate fecha;
    } fechas[] = {{"dated yesterday", hoy.addDays(-1)},
                  {"dated a year ago", hoy.addYears(-1)},
                  {"dated today", hoy},
                  {"without a date", QDate()}};
    int codigo = 1;
    for (const auto &f : fechas) {
        SCOPED_TRACE(f.nombre);
        Numeracion_EDoc d = pedido(codigo++);
        d.Fecha = f.fecha;
        ASSERT_TRUE(numeracion->Numero_Doc_DGI(d));
        EXPECT_EQ(d.CaeId, "90NEW");
        EXPECT_EQ(d.Serie, "B");
        EXPECT_EQ(d.venc, hoy.addYears(1).toString(QStringLiteral("yyyy-MM-dd")));
    }
    EXPECT_EQ(cuenta("select count(*) from DGI00002 where CaeId = '90OLD'"), 0);

    // With only the range that ended yesterday, a document of yesterday is
    // refused with nothing registered.
    exec(db(), "delete from DGI00005 where id_DGI = '90NEW'");
    const int antes = cuenta("select count(*) from DGI00002");
    Numeracion_EDoc ayer = pedido(codigo++);
    ayer.Fecha = hoy.addDays(-1);
    EXPECT_THROW(numeracion->Numero_Doc_DGI(ayer), ESinCae);
    EXPECT_EQ(ayer.NroDoc, 0);
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), antes);

    // A range numbers on its last day.
    exec(db(), "delete from DGI00005");
    rango("90HOY", "C", 1, 100, "111", kHaceUnAno, kHoy);
    Numeracion_EDoc ultimo = pedido(codigo++);
    ultimo.Fecha = hoy;
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(ultimo));
    EXPECT_EQ(ultimo.CaeId, "90HOY");
}

// The range that holds a number a document brings: type, series and date
// must all fit.
TEST_P(NumeracionTest, TheRangeHoldingANumberFitsItsTypeSeriesAndDate)
{
    rango("90OLD", "A", 1, 100, "111", "20230101", "20231231");
    rango("90NEW", "B", 1, 100, "111", "20240101", "20241231");
    const ENumeracion::TCae *b = numeracion->Doy_Cae_Por_Tipo_y_Numero("111", "B", 5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->IdCae, "90NEW");
    EXPECT_EQ(numeracion->Doy_Cae_Por_Tipo_y_Numero("111", "A", 5, QDate(2024, 2, 1)), nullptr);
    EXPECT_EQ(numeracion->Doy_Cae_Por_Tipo_y_Numero("101", "A", 5), nullptr);
    const ENumeracion::TCae *c = numeracion->Doy_Cae_Por_Tipo_y_Numero("111", "A", 5, QDate(2023, 2, 1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FechaHasta, "2023-12-31");
}

// The internal kind's own ranges carry a CAE made up here: they number its
// CFE outside production only, never in production nor with no
// configuration to say which.
TEST_P(NumeracionTest, TheInternalKindsOwnRangesNumberOnlyOutsideProduction)
{
    rango("90220240501", "A", 1, 100, "C01");
    const struct {
        int ambiente;
        bool vinculada;
        int numero; // 0: refused
    } casos[] = {{0, true, 1}, {1, true, 2}, {2, true, 0}, {1, false, 0}};
    int codigo = 0;
    for (const auto &c : casos) {
        ++codigo;
        SCOPED_TRACE(testing::Message() << "ambiente " << c.ambiente << (c.vinculada ? "" : ", sin configuracion"));
        config->Ambiente = c.ambiente;
        numeracion->vinculo(c.vinculada ? config.get() : nullptr);
        Numeracion_EDoc n = pedido(codigo, "112", letra_registro::Credito);
        n.TipoRango = "C01";
        if (c.numero != 0) {
            ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
            EXPECT_EQ(n.NroDoc, c.numero);
            EXPECT_EQ(n.CaeId, "90220240501");
            EXPECT_EQ(filas(QStringLiteral("select TipoCFE, numero from DGI00002 where CodigoDoc = %1").arg(codigo)),
                      QStringList{QStringLiteral("112|%1").arg(c.numero)});
            continue;
        }
        try {
            numeracion->Numero_Doc_DGI(n);
            ADD_FAILURE() << "numbered " << n.NroDoc << " under " << n.CaeId.toStdString();
        } catch (const ESinCae &e) {
            EXPECT_EQ(e.message(),
                      "No se encontro CAE valido para tipo de Documento: 112. Verifique vencimiento y ultimo numero "
                      "emitido.");
        }
        EXPECT_EQ(n.NroDoc, 0);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00002 where CodigoDoc = %1").arg(codigo)), 0);
    }
    EXPECT_EQ(cuenta("select count(*) from DGI00002"), 2);

    // In production a range of the CFE type itself numbers it.
    rango("90112", "B", 1, 100, "112");
    config->Ambiente = 2;
    numeracion->vinculo(config.get());
    Numeracion_EDoc n = pedido(9, "112", letra_registro::Credito);
    n.TipoRango = "C01";
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    EXPECT_EQ(n.CaeId, "90112");
    EXPECT_EQ(n.NroDoc, 1);
}

TEST_P(NumeracionTest, RegisterLookupsAndRenumbering)
{
    rango("90111", "A", 1, 100);
    Numeracion_EDoc n = pedido(11);
    ASSERT_TRUE(numeracion->Numero_Doc_DGI(n));
    exec(db(), "update DGI00002 set CodSeg = 'abc123', Link = 'http://x' where CodigoDoc = 11");
    const RegistroCFE r = numeracion->doy_Datos_DGI_por_DocEx(11, "F");
    EXPECT_EQ(QStringList({r.serie, QString::number(r.numero), r.TipoCFE, r.CodSeg, r.Link, r.CaeId,
                           QString::number(r.CaeHasta), r.TipoDoc, QString::number(r.CodigoDoc), r.estado}),
              QStringList({"A", "1", "111", "abc123", "http://x", "90111", "100", "F", "11", "IN"}));
    const RegistroCFE nada = numeracion->doy_Datos_DGI_por_DocEx(12, "F");
    EXPECT_EQ(QStringList({nada.serie, QString::number(nada.numero), nada.TipoCFE, nada.CaeId}),
              QStringList({"", "0", "", ""}));
    QString serie = "x", tipo = "x";
    int numero = -1;
    numeracion->doy_Datos_DGI_por_Doc(12, "F", serie, numero, tipo);
    EXPECT_EQ(QStringList({serie, QString::number(numero), tipo}), QStringList({"", "0", ""}));

    EXPECT_TRUE(numeracion->Renumero("F", 11, 9));
    EXPECT_EQ(scalar(db(), "select numero from DGI00002").toInt(), 9);
    EXPECT_TRUE(numeracion->tiene_Caes());
    EXPECT_TRUE(numeracion->hayCaeDisponible("111"));
    EXPECT_FALSE(numeracion->hayCaeDisponible("101"));
}

TEST_P(NumeracionTest, MinimumAmountComesFromTheService)
{
    ws->setMinimumAmount("108200.50");
    EXPECT_EQ(numeracion->doy_monto_minimo_pesos(QDate(2024, 5, 2)), Dinero::de_texto("108200.50"));
    EXPECT_EQ(ws->last(Route::MinimumAmount).param("fecha"), "20240502");
    numeracion->doy_monto_minimo_pesos();
    EXPECT_EQ(ws->last(Route::MinimumAmount).param("fecha"), kHoy);
    ws->setMinimumAmount("no disponible");
    EXPECT_EQ(numeracion->doy_monto_minimo_pesos(), Dinero());
    ws->setMinimumAmount("5000");
    ws->setFailure(Route::MinimumAmount, FakeEfactService::Failure::Http404);
    EXPECT_EQ(numeracion->doy_monto_minimo_pesos(), Dinero());
}

ORV_DB_TEST_SUITE(NumeracionTest);

TEST(Numeracion, InternalTypesAndRegisterLetters)
{
    for (const char *t : {"F01", "C01", "D01"})
        EXPECT_TRUE(ENumeracion::esCfeInterno(t)) << t;
    for (const char *t : {"F02", "111", ""})
        EXPECT_FALSE(ENumeracion::esCfeInterno(t)) << t;
    const struct {
        const char *tipo, *letra;
    } letras[] = {{"101", "F"}, {"111", "F"}, {"113", "F"}, {"121", "F"}, {"F01", "F"}, {"D01", "F"},
                  {"102", "C"}, {"112", "C"}, {"122", "C"}, {"142", "C"}, {"C01", "C"}, {"182", "G"},
                  {"282", "G"}, {"181", "M"}, {"281", "M"}, {"124", "M"}};
    for (const auto &l : letras)
        EXPECT_EQ(letra_de_registro(l.tipo), l.letra) << l.tipo;
}

// The check before numbering: a correct CFE passes; errors are collected
// and raised, or only answered with silence.
TEST_P(NumeracionTest, CheckBeforeNumberingCollectsItsErrors)
{
    rango("90111", "A", 1, 100);
    EDocumento d(&sobre->tipos());
    d.TipoCFE = "111";
    d.Tipo_moneda = "UYU";
    d.Tipo_doc_Receptor = 2;
    d.Nro_doc_Receptor_Uruguayo = "212222220003";
    d.Pais_Receptor = "UY";
    d.Direccion_Receptor = "Av. Italia 4455";
    d.Departamento_Receptor = "Montevideo";
    d.Ciudad_Receptor = "Montevideo";
    ELinea *l = d.Lineas.add();
    l->Indicador_de_facturacion = 3;
    l->Monto_Item = 100;
    EXPECT_TRUE(numeracion->sePuedeNumerar(d, false));

    d.TipoCFE = "112"; // no range
    d.Tipo_moneda = "USD";
    d.fecha = QDate(2024, 5, 2);
    d.Nro_doc_Receptor_Uruguayo = "212222220004";
    d.Ciudad_Receptor = " ";
    l->Monto_Item = 0;
    EXPECT_FALSE(numeracion->sePuedeNumerar(d, true));
    try {
        numeracion->sePuedeNumerar(d, false);
        ADD_FAILURE() << "no error raised";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), "No se puede numerar el documento.\nErrores:\n"
                               "No se encontro un cae disponible para el tipo de documento: 112\n"
                               "No se ingreso tipo de Cambio del dia 02/05/2024.\n"
                               "Rut del receptor invalido.\n"
                               "Ciudad del receptor invalida.\n"
                               "Linea 1 tiene total igual a 0. Entonces su indicador de facturacion tiene que ser 5 "
                               "(ENTREGA GRATUITA).");
    }
}
