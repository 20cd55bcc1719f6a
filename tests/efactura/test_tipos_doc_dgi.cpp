// SPDX-License-Identifier: LicenseRef-Orvelina
#include "antesdesentencia.h"
#include "data/esquemabase.h"
#include "efactdbtest.h"

#include "efactura/tipos_doc_dgi.h"

namespace {

using Route = FakeEfactService::Route;
using Failure = FakeEfactService::Failure;

const QString kTabla = QStringLiteral(
    "select codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente,NC,recibo,email,ND from DGI00009 order by codigo");

QStringList ordenados(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TiposDocDgiTest : public EfactDbTest {
protected:
    // A table of an older release, before its rut, ambiente, NC, recibo,
    // email and ND columns.
    void tabla_vieja()
    {
        exec(db(), "create table DGI00009 (codigo varchar(3), nombre varchar(50), nombreImpr varchar(50), "
                   "tag varchar(20), tipoDoc varchar(3))");
        for (const char *fila : {"'101','E-Ticket','E-Ticket','eTck','F'", "'111','E-Factura','E-Factura','eFact','F'",
                                 "'F01','Factura','Factura','eFact','F'", "'C01','Nota de Credito','NdC','eFact','C'",
                                 "'R00','Recibo viejo','Recibo','eFact','R'", "'X99','Otro','Otro','eFact','F'"})
            exec(db(), QStringLiteral("insert into DGI00009 values (%1)").arg(QString::fromLatin1(fila)));
    }
};

TEST_P(TiposDocDgiTest, FreshDatabaseGetsSeedsAndEveryUpgrade)
{
    Tipos_Doc_DGI tipos(db());
    // codigo|nombre|nombreImpr|tag|tipoDoc|rut|ambiente|NC|recibo|email|ND; ~ is NULL.
    const QStringList esperadas{
        "101|E-Ticket|E-Ticket|eTck|F|0|1|1|~|1|0",
        "102|NC de e-Ticket|NC de e-Ticket|eTck|C|0|1|~|~|1|1",
        "103|ND de e-Ticket|ND de e-Ticket|eTck|D|0|1|1|~|1|0",
        "111|E-Factura|E-Factura|eFact|F|1|1|1|~|1|0",
        "112|NC de e-Factura|NC de e-Factura|eFact|C|1|1|~|~|1|1",
        "113|ND de e-Factura|ND de e-Factura|eFact|D|1|1|1|~|1|0",
        "131|E-Ticket Venta por Cuenta Ajena|E-Ticket Venta por Cuenta Ajena|eTck|F|0|1|~|~|1|0",
        "132|NC de e-Ticket Venta por Cuenta Ajena|NC de e-Ticket Venta por Cuenta Ajena|eTck|C|0|1|~|~|1|1",
        "141|E-Factura Venta por Cuenta Ajena|E-Factura Venta por Cuenta Ajena|eFact|F|1|1|~|~|1|0",
        "142|NC de e-Factura Venta por Cuenta Ajena|NC de e-Factura Venta por Cuenta Ajena|eFact|C|1|1|~|~|1|1",
        "181|E-Remito|E-Remito|eRem|H|1|1|~|~|1|0",
        "182|E-Resguardo|E-Resguardo|eResg|G|1|1|~|~|1|0",
        "281|E-Remito Contingencia|E-Remito Contingencia|eRem|H|1|1|~|~|1|0",
        "C01|Nota de Credito|Nota de Credito|eFact|C|9|0|~|~|1|1",
        "D01|Nota de Debito|Nota de Debito|eFact|D|9|0|~|~|1|0",
        "F01|Factura|Factura|eFact|F|9|0|1|~|1|0",
        "F02|Factura Venta por Cuenta Ajena|Factura Venta por Cuenta Ajena|eFact|F|9|0|~|~|1|0",
        "H01|Remito|Remito|eRem|H|9|0|~|~|1|0",
        "R00|Recibo|Recibo|eFact|R|9|0|0|1|1|0",
        "R01|E-Ticket Cobranza|E-Ticket Cobranza|eFact|R|0|1|0|1|1|0",
        "R11|E-Factura Cobranza|E-Factura Cobranza|eFact|R|1|1|0|1|1|0",
    };
    EXPECT_EQ(filas(kTabla), esperadas);

    // A second instance (the envelope's) finds the table ready.
    Tipos_Doc_DGI segunda(db());
    EXPECT_EQ(filas(kTabla), esperadas);
    EXPECT_EQ(ws->requests().size(), 0);
}

// A new database: just before the first workstation makes the table's key,
// two others start. Those that see the table go on to fill in what it
// lacks, each after reading it empty, so that both add the internal
// invoice's type; the key made after them would meet it twice and be
// refused, leaving the first workstation stopped and the type repeated.
TEST_P(TiposDocDgiTest, WorkstationsStartingWhileAnotherMakesTheTableLeaveEachTypeOnceUnderItsKey)
{
    std::unique_ptr<DBConn> segundo = openSecond();
    std::unique_ptr<DBConn> tercero = openSecond();
    ASSERT_TRUE(segundo && tercero);
    bool antesDeLaClave = false;
    {
        const AntesDeSentencia antes([&](const QString &sentencia) {
            if (antesDeLaClave || !sentencia.contains(QLatin1String("DGI00009PX")))
                return;
            antesDeLaClave = true;
            // One that does not see the table yet makes it itself, and waits.
            if (!existe_tabla(segundo.get(), QStringLiteral("DGI00009")))
                return;
            Tipos_Doc_DGI dos(segundo.get());
            // The third read the table empty at the same moment as the second.
            exec(tercero.get(), QStringLiteral("insert into DGI00009 (codigo, nombre, nombreImpr, tag, tipoDoc, rut, "
                                               "ambiente) values ('F01', 'Factura', 'Factura', 'eFact', 'F', 9, 0)"));
        });
        EXPECT_NO_THROW(Tipos_Doc_DGI uno(db()));
    }
    EXPECT_TRUE(antesDeLaClave);
    Tipos_Doc_DGI dos(segundo.get());
    Tipos_Doc_DGI tres(tercero.get());
    EXPECT_TRUE(indice_es_unico(db(), QStringLiteral("DGI00009PX")));
    EXPECT_EQ(filas(QStringLiteral("select codigo from DGI00009 group by codigo having count(*) > 1")), QStringList());
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from DGI00009")), 21);
}

namespace {

// tabla_vieja once upgraded.
const QStringList kViejaActualizada{
    "101|E-Ticket|E-Ticket|eTck|F|0|1|1|~|1|0",
    "111|E-Factura|E-Factura|eFact|F|1|1|1|~|1|0",
    "C01|Nota de Credito|NdC|eFact|C|9|0|~|~|1|1",
    "F01|Factura|Factura|eFact|F|9|0|1|~|1|0",
    // The receipt known before its flag is brought up to date in place.
    "R00|Recibo|Recibo|eFact|R|9|0|0|1|1|0",
    "R01|E-Ticket Cobranza|E-Ticket Cobranza|eFact|R|0|1|0|1|1|0",
    "R11|E-Factura Cobranza|E-Factura Cobranza|eFact|R|1|1|0|1|1|0",
    // A code the upgrade does not list keeps rut and ambiente empty.
    "X99|Otro|Otro|eFact|F|~|~|~|~|1|0",
};

} // namespace

TEST_P(TiposDocDgiTest, OldTableIsUpgradedWithoutStrayRows)
{
    tabla_vieja();
    const QStringList &esperadas = kViejaActualizada;
    {
        Tipos_Doc_DGI tipos(db());
        EXPECT_EQ(filas(kTabla), esperadas);
        // X99 drops out of the filtered combo.
        EXPECT_EQ(tipos.Cargo_combo_Documentos("F", 1, false).textos(), QStringList{"Factura"});
    }
    Tipos_Doc_DGI otra(db());
    EXPECT_EQ(filas(kTabla), esperadas);
}

// Each column an older table gets is filled in several statements. A start
// stopped after the first of them (here the engine refuses the next one)
// leaves none of the new columns, and the next start adds and fills them
// whole. Before, the next start took a partly filled column for done: the
// e-Factura kept no receiver kind or environment, or could not be credited
// or charged again by a note.
TEST_P(TiposDocDgiTest, AnUpgradeStoppedHalfWayIsDoneWholeAtTheNextStart)
{
    preparo_falla(QStringLiteral("falla_tipo"));
    // The statement refused: the first update holding both texts, one after
    // another update of the same column.
    const struct {
        const char *columna;
        const char *donde;
    } refusadas[] = {{"set rut=1", "where"}, {"set ambiente=1", "where"}, {"set NC=1", "'111'"}, {"set ND=1", "where"}};
    for (const auto &r : refusadas) {
        SCOPED_TRACE(r.columna);
        tabla_vieja();
        // A workstation of its own per case: one that made the table ready
        // looks at it no more.
        const std::unique_ptr<DBConn> puesto = openSecond();
        ASSERT_TRUE(puesto);
        {
            const AntesDeSentencia antes([&](const QString &sentencia) {
                if (sentencia.contains(QLatin1String(r.columna)) && sentencia.contains(QLatin1String(r.donde)))
                    refuso_updates(puesto.get(), QStringLiteral("falla_tipo"), QStringLiteral("DGI00009"));
            });
            EXPECT_ANY_THROW(Tipos_Doc_DGI tipos(puesto.get()));
        }
        quito_falla(QStringLiteral("falla_tipo"), QStringLiteral("DGI00009"));
        Tipos_Doc_DGI tipos(puesto.get());
        EXPECT_EQ(filas(kTabla), kViejaActualizada);
        exec(puesto.get(), "drop table DGI00009");
    }
}

TEST_P(TiposDocDgiTest, LookupsByCodeNameLetterAndEnvironment)
{
    Tipos_Doc_DGI t(db());
    struct Caso {
        const char *codigo, *tipo, *nombre, *nombreImpr, *tag;
        int ambiente;
        bool email, existe;
    };
    const Caso casos[] = {
        {"101", "F", "E-Ticket", "E-Ticket", "eTck", 1, true, true},
        {"182", "G", "E-Resguardo", "E-Resguardo", "eResg", 1, true, true},
        {"281", "H", "E-Remito Contingencia", "E-Remito Contingencia", "eRem", 1, true, true},
        {"C01", "C", "Nota de Credito", "Nota de Credito", "eFact", 0, true, true},
        {"R01", "R", "E-Ticket Cobranza", "E-Ticket Cobranza", "eFact", 1, true, true},
        {"999", "", "", "", "", 0, false, false},
        {"1'1", "", "", "", "", 0, false, false},
        {"", "", "", "", "", 0, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(t.doy_tipo(c.codigo), c.tipo);
        EXPECT_EQ(t.doy_Nombre(c.codigo), c.nombre);
        EXPECT_EQ(t.doy_Nombre_Impr(c.codigo), c.nombreImpr);
        EXPECT_EQ(t.doy_Tag(c.codigo), c.tag);
        EXPECT_EQ(t.doy_Ambiente(c.codigo), c.ambiente);
        EXPECT_EQ(t.Enviar_Email_a_TipoDoc(c.codigo), c.email);
        EXPECT_EQ(t.existe(c.codigo), c.existe);
    }
    EXPECT_EQ(t.doy_Codigo("Nota de Credito"), "C01");
    EXPECT_EQ(t.doy_Codigo("E-Factura Cobranza"), "R11");
    EXPECT_EQ(t.doy_Codigo("No existe"), "");
    EXPECT_TRUE(t.perteneceAlTipoDeCfe("C", "112"));
    EXPECT_FALSE(t.perteneceAlTipoDeCfe("F", "112"));
    EXPECT_EQ(t.doy_por_defecto("R", 0), "Recibo");
    EXPECT_EQ(t.doy_por_defecto("G", 1), "E-Resguardo");
    EXPECT_EQ(t.doy_por_defecto("G", 0), "");
}

TEST_P(TiposDocDgiTest, CombosAndListViews)
{
    Tipos_Doc_DGI t(db());

    // Outside production the internal types, in production the receiver's
    // family; a single type is the one chosen.
    struct Caso {
        const char *tipo;
        int ambiente;
        bool rut;
        QStringList nombres;
    };
    const Caso casos[] = {
        {"F", 1, true, {"Factura", "Factura Venta por Cuenta Ajena"}},
        {"F", 2, true, {"E-Factura", "E-Factura Venta por Cuenta Ajena"}},
        {"F", 2, false, {"E-Ticket", "E-Ticket Venta por Cuenta Ajena"}},
        {"C", 0, false, {"Nota de Credito"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.tipo).arg(c.ambiente).arg(c.rut).toStdString());
        const orv::ListaCombo l = t.Cargo_combo_Documentos(c.tipo, c.ambiente, c.rut);
        EXPECT_EQ(ordenados(l.textos()), c.nombres);
        EXPECT_TRUE(l.limpiar);
        EXPECT_TRUE(l.seleccionUnica);
    }

    EXPECT_EQ(t.Cargo_combo_porTipoDoc(QStringList{"'F'", "'D'"}).textos(),
              (QStringList{"E-Factura", "E-Factura Venta por Cuenta Ajena", "E-Ticket",
                           "E-Ticket Venta por Cuenta Ajena", "Factura", "Factura Venta por Cuenta Ajena",
                           "ND de e-Factura", "ND de e-Ticket", "Nota de Debito"}));
    EXPECT_FALSE(t.Cargo_combo_porTipoDoc(QStringList{}).seleccionUnica);
    EXPECT_EQ(t.Cargo_combo_porTipoDoc(QStringList{}).items.size(), 21);
    EXPECT_EQ(t.Cargo_combo_porTipoDoc(QStringLiteral("G")).textos(), QStringList{"E-Resguardo"});

    const orv::ListaCombo todos = t.Cargo_combo();
    ASSERT_EQ(todos.items.size(), 21);
    EXPECT_EQ(todos.items[0].texto, "E-Ticket");
    EXPECT_EQ(todos.items[0].codigo.toString(), "101");
    EXPECT_EQ(todos.items[20].codigo.toString(), "R11");
    EXPECT_FALSE(todos.seleccionUnica);

    EXPECT_EQ(t.Cargo_combo_Documento_para_Nota_Credito(true).textos(),
              (QStringList{"E-Factura", "Factura", "ND de e-Factura"}));
    EXPECT_EQ(t.Cargo_combo_Documento_para_Nota_Debito(false).textos(),
              (QStringList{"NC de e-Ticket", "NC de e-Ticket Venta por Cuenta Ajena", "Nota de Credito"}));
    const orv::ListaCombo recibos = t.Cargo_combo_Documento_para_Recibos(0, false);
    EXPECT_EQ(recibos.textos(), QStringList{"Recibo"});
    EXPECT_TRUE(recibos.seleccionUnica);
    EXPECT_EQ(t.Cargo_combo_Documento_para_Recibos(5, true).textos(),
              (QStringList{"E-Factura Cobranza", "E-Ticket Cobranza", "Recibo"}));

    const orv::FilasLista lv = t.Cargo_listView(0, true);
    ASSERT_EQ(lv.size(), 6);
    EXPECT_EQ(lv[0].textos, (QStringList{"F01", "Factura"})); // by name: "Factura" first
    EXPECT_EQ(lv[0].marca, orv::Marca::Tildada);
    EXPECT_EQ(lv[0].dato.value<dataTipoDoc>().TipDoc, "F");
    EXPECT_EQ(t.Cargo_listView(-1, false).size(), 21);
    EXPECT_EQ(t.Cargo_listView(-1, false).value(0).marca, orv::Marca::SinTildar);

    const orv::FilasLista email = t.Cargo_listView_Email();
    ASSERT_EQ(email.size(), 21);
    QList<std::pair<QString, bool>> marcas;
    for (const orv::FilaLista &f : email) {
        EXPECT_EQ(f.marca, orv::Marca::Tildada) << f.textos.value(0).toStdString();
        marcas << std::pair{f.textos.value(0), f.textos.value(0) != QLatin1String("E-Ticket")};
    }
    t.Salvo_listView_Email(marcas);
    EXPECT_FALSE(t.Enviar_Email_a_TipoDoc("101"));
    EXPECT_TRUE(t.Enviar_Email_a_TipoDoc("111"));
    EXPECT_EQ(cuenta("select count(*) from DGI00009 where email=1"), 20);
    EXPECT_EQ(t.Cargo_listView_Email()[titulos(t.Cargo_listView_Email()).indexOf("E-Ticket")].marca,
              orv::Marca::SinTildar);
}

TEST_P(TiposDocDgiTest, MissingTypesAreFetchedFromTheService)
{
    Tipos_Doc_DGI t(db());
    const QString fila = QStringLiteral(
        "select codigo,nombre,nombreImpr,tag,tipoDoc,rut,ambiente,NC,recibo,email,ND from DGI00009 where codigo='%1'");

    t.agregarCFE("121");
    EXPECT_EQ(filas(fila.arg("121")),
              QStringList{"121|E-Factura Exportacion|E-Factura Exportacion|eFact_Exp|F|0|1|1|0|1|~"});
    ASSERT_EQ(ws->count(Route::CfeType), 1);
    EXPECT_EQ(ws->last(Route::CfeType).path, "/ws/wstipodocsefact.exe");
    EXPECT_EQ(ws->last(Route::CfeType).param("tipodoc"), "121");

    // A type already present asks nothing.
    t.agregarCFE("101");
    t.agregarCFE("121");
    EXPECT_EQ(ws->count(Route::CfeType), 1);

    // Whatever goes wrong, nothing is stored: the type is not blocked by an
    // empty row, and the next call asks again.
    const struct {
        const char *codigo;
        Failure fallo;
    } fallos[] = {
        {"201", Failure::Http404},   {"211", Failure::NotXml},  {"122", Failure::MalformedXml},
        {"123", Failure::ErrorCode}, {"221", Failure::Http500}, {"999", Failure::None}, // unknown to the service
    };
    for (const auto &f : fallos) {
        SCOPED_TRACE(f.codigo);
        ws->setFailure(Route::CfeType, f.fallo);
        const int antes = ws->count(Route::CfeType);
        t.agregarCFE(f.codigo);
        EXPECT_TRUE(filas(fila.arg(f.codigo)).isEmpty());
        EXPECT_FALSE(t.existe(f.codigo));
        EXPECT_EQ(ws->count(Route::CfeType), antes + 1);
    }
    ws->clearFailures();
    t.agregarCFE("122");
    EXPECT_EQ(filas(fila.arg("122")),
              QStringList{"122|NC E-Factura Exportacion|NC E-Factura Exportacion|eFact_Exp|C|0|1|0|0|1|~"});

    // An answer about another type stores neither that one nor this one.
    ws->setCannedReply(Route::CfeType, 200,
                       "<R><TipoDoc><Codigo>124</Codigo><Nombre>Otro</Nombre><Tag>eFact_Exp</Tag></TipoDoc></R>");
    t.agregarCFE("223");
    EXPECT_TRUE(filas(fila.arg("223")).isEmpty());
    EXPECT_TRUE(filas(fila.arg("124")).isEmpty());
    // Nor does one without a name, or one nested past what is read.
    ws->setCannedReply(Route::CfeType, 200, "<R><TipoDoc><Codigo>223</Codigo><Nombre></Nombre></TipoDoc></R>");
    t.agregarCFE("223");
    EXPECT_TRUE(filas(fila.arg("223")).isEmpty());
    ws->setCannedReply(Route::CfeType, 200,
                       "<R>" + QByteArray("<a>").repeated(300) +
                           "<TipoDoc><Codigo>223</Codigo><Nombre>Hondo</Nombre></TipoDoc>" +
                           QByteArray("</a>").repeated(300) + "</R>");
    t.agregarCFE("223");
    EXPECT_TRUE(filas(fila.arg("223")).isEmpty());
}

TEST_P(TiposDocDgiTest, TextsLongerThanTheirColumnsAreCutNotLost)
{
    Tipos_Doc_DGI t(db());
    const QString largo = QStringLiteral("E-Factura de Exportacion con un nombre mas largo que la columna");
    ws->setCannedReply(Route::CfeType, 200,
                       ("<R><TipoDoc><Codigo>223</Codigo><Nombre>" + largo + "</Nombre><NombreImpr>" + largo +
                        "</NombreImpr><Tag>eFact_Exportacion_Contingencia</Tag><TipoDoc>FCX</TipoDoc><Rut>1</Rut>"
                        "<Ambiente>1</Ambiente></TipoDoc></R>")
                           .toUtf8());
    t.agregarCFE("223");
    EXPECT_EQ(filas("select nombre,nombreImpr,tag,tipoDoc,rut from DGI00009 where codigo='223'"),
              QStringList{largo.left(50) + "|" + largo.left(50) + "|eFact_Exportacion_Co|FCX|1"});
    // Stored once: the service is not asked again.
    const int preguntas = ws->count(Route::CfeType);
    t.agregarCFE("223");
    EXPECT_EQ(ws->count(Route::CfeType), preguntas);
}

TEST_P(TiposDocDgiTest, AnAccentedNameIsStoredAsTheServiceWroteIt)
{
    Tipos_Doc_DGI t(db());
    const QString nombre = QStringLiteral("Nota de Crédito de e-Factura");
    const auto respuesta = [&](const char *codigo) {
        return QStringLiteral("<R><TipoDoc><Codigo>%1</Codigo><Nombre>%2</Nombre><NombreImpr>%2</NombreImpr>"
                              "<Tag>eFact</Tag><TipoDoc>C</TipoDoc></TipoDoc></R>")
            .arg(QLatin1String(codigo), nombre);
    };
    const struct {
        const char *codigo;
        QByteArray cuerpo;
        QByteArray tipo;
    } casos[] = {
        // UTF-8, as the Content-Type says.
        {"122", respuesta("122").toUtf8(), "text/xml; charset=utf-8"},
        // Latin-1, as the XML declaration says.
        {"123", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + respuesta("123").toLatin1(), "text/xml"},
        // Nothing declared: UTF-8 bytes, then bytes of the ANSI code page.
        {"222", respuesta("222").toUtf8(), "text/xml"},
        {"223", respuesta("223").toLatin1(), "text/xml"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        ws->setCannedReply(Route::CfeType, 200, c.cuerpo, c.tipo);
        t.agregarCFE(QLatin1String(c.codigo));
        EXPECT_EQ(filas(QStringLiteral("select nombre,nombreImpr from DGI00009 where codigo='%1'")
                            .arg(QLatin1String(c.codigo))),
                  QStringList{nombre + u'|' + nombre});
    }
}

ORV_DB_TEST_SUITE(TiposDocDgiTest);
