// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tarmado_campos.h"

#include "common/numeros.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "datosprueba.h"
#include "dosbases.h"
#include "masterdata/aduanas.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/paises.h"
#include "transport/mic.h"
#include "transport/micpartes.h"

#include <gtest/gtest.h>

using namespace armado;

namespace {

// A CRT (code 501) with two goods lines and a long description, the MIC 9
// with two seals; countries, customs offices, an operative place and a
// currency in the customs reference database.
class ArmadoTest : public DosBasesTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Skipped or failed setups return before any table is created or filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        creo(db(), {&tablas::TR600004, &tablas::TR600003, &tablas::TR600127, &tablas::TR600118, &tablas::TR600017,
                    &tablas::TR600013});
        creo(dna(), {&tablas::DUA00002, &tablas::DUA00007, &tablas::D0000010, &tablas::TR600099, &tablas::TR600017,
                     &tablas::impte008, &tablas::TR600022});
        // CRT 501 has origin 76, office -1, freight 1234.5, invoiced flag 1 and PaisOrigen 2. Its
        // two TR600127 pieces, in the order of their third column, carry markers that the RENGCRT
        // case expects as CR, LF and tab.
        for (const char *s :
             {"insert into TR600004 (codigo, numero, origen_mercaderia, fechaemision, aduana_destino, "
              "flete_externo, facturado, PaisOrigen) values (501, 'UY.123.45', 76, '20240315', -1, "
              "1234.5, 1, 2)",
              "insert into TR600003 (numero, linea, descripcion, tipobulto, bultos) values "
              "(501, 1, 'CAJAS DE VINO', 'CJ', 10)",
              "insert into TR600003 (numero, linea, descripcion, tipobulto, bultos) values "
              "(501, 2, 'BOTELLAS', 'BT', 2.5)",
              "insert into TR600127 values (501, 1, 0, 'VINO&amp13;&amp10;TIN')",
              "insert into TR600127 values (501, 1, 1, 'TO&AMP9;DE MESA')",
              "insert into TR600118 (codigo, codigo_dna, pais, nombre) values (-1, 'X17', 858, "
              "'DEPOSITO PROPIO')",
              "insert into TR600013 values (9, 0, 'PR-1')", "insert into TR600013 values (9, 1, 'PR 2')",
              "insert into TR600013 values (8, 0, 'OTRO')"})
            exec(db(), QLatin1String(s));
        // Here the customs database gets country 76 BRASIL, office 55, operative place 3 PUERTO on
        // that office, and currency 2 DOLARES.
        for (const char *s : {"insert into DUA00007 (codigo, nombre) values (76, 'BRASIL')",
                              "insert into DUA00002 (codigo, Codigo_DNA, pais, Nombre) values (55, '055', 858, "
                              "'FRAY BENTOS')",
                              "insert into TR600099 (codigo, nombre, aduana) values (3, 'PUERTO', 55)",
                              "insert into D0000010 (codigo, moneda) values (2, 'DOLARES')"})
            exec(dna(), QLatin1String(s));
    }

    // The lines of a field of one value over the print query of the CRT.
    QStringList armo(const TValor_campo &v, TArmado_campos &a)
    {
        // Each call adds a new field to a, and only that field is built, so values from earlier
        // cases do not enter the result.
        TCampo *c = a.add();
        *c->valores.add() = v;
        TImpQuery impr(db());
        // The aliases are the column names the cases use. MONEDA carries PaisOrigen 2, ADUANA is
        // -1, LUGAR is 3, and LINEA 1 and CERO 0 are constants.
        sql::abro(impr, {"select C.CODIGO as CODIGOC, C.NUMERO as NUMERO, C.ORIGEN_MERCADERIA as ORIGEN,",
                         "C.PaisOrigen as MONEDA, C.FECHAEMISION as FECHA, C.ADUANA_DESTINO as ADUANA,",
                         "C.FLETE_EXTERNO as FLETE, C.FACTURADO as FACTURADO, 1 as LINEA, 3 as LUGAR, 0 as CERO",
                         "from TR600004 C where C.CODIGO = 501"});
        // m reads the transport database and d reads the customs database; armo_contenido receives
        // both besides the print query.
        TImpQuery m(db());
        TImpQuery d(dna());
        QStringList l;
        c->armo_contenido(l, impr, m, d);
        return l;
    }
};

// Empty strings mean no format type, no pattern and no fixed text.
TValor_campo valor(const char *campo, const char *tipo = "", const char *formato = "", const char *fijo = "")
{
    TValor_campo v;
    v.campo = QLatin1String(campo);
    v.tipo_formato = QLatin1String(tipo);
    v.formato = QLatin1String(formato);
    v.valor_fijo = QString::fromUtf8(fijo);
    return v;
}

// A reference names the base, table and column where the column's value is looked up.
TValor_campo referencia(const char *campo, const char *base, const char *tabla, const char *columna)
{
    TValor_campo v = valor(campo);
    v.base_referencia = QLatin1String(base);
    v.tabla_referencia = QLatin1String(tabla);
    v.campo_referencia = QLatin1String(columna);
    return v;
}

} // namespace

TEST_P(ArmadoTest, ConversionsOfOneValueOverAFixtureCrtAndMic)
{
    paises p(dna());
    aduanas ad(dna(), db());
    lugar_operativo lugares(dna());
    mic m(db());
    // codigoID 9 picks MIC 9, whose seals the LISTA case reads from TR600013.
    m.codigoID = 9;
    TArmado_campos a(db(), dna());
    // vinculo gives a the master-data objects and the MIC that the country, office, place and list
    // conversions rely on.
    a.vinculo({&p, &ad, &lugares, &m});
    TValor_campo lista = referencia("NUMERO", "", "TR600013", "precinto");
    // LISTA joins the precinto of every row of the MIC with commas, quoting "PR 2", which holds a
    // blank, and leaving PR-1 bare.
    lista.tipo_formato = QStringLiteral("LISTA");
    const struct {
        const char *caso;
        TValor_campo v;
        QString esperado;
    } casos[] = {
        {"a column", valor("NUMERO"), "UY.123.45 "},
        {"a column the query lacks: the fixed text", valor("NO_EXISTE", "", "", "FIJO"), "FIJO "},
        {"a coded value of the customs database", referencia("MONEDA", "DNA", "D0000010", "moneda"), "DOLARES "},
        {"a code of the transport database", referencia("ADUANA", "MIC", "TR600118", "nombre"), "DEPOSITO PROPIO "},
        {"a table that is not one of ours", referencia("MONEDA", "DNA", "D0000010 where 1=1; --", "moneda"), " "},
        {"a column that is not one of ours", referencia("MONEDA", "DNA", "D0000010", "moneda, signo"), " "},
        {"a country", valor("ORIGEN", "PAISADUANA"), "BRASIL "},
        {"no country: the code stays", valor("CERO", "PAISADUANA"), "0 "},
        {"an own customs office", valor("ADUANA", "NOMBREADUANA"), "DEPOSITO PROPIO "},
        {"an operative place", valor("LUGAR", "NOMBRELUGAROP"), "PUERTO "},
        {"a date", valor("FECHA", "FECHA", "dd/mm/yyyy"), "15/03/2024 "},
        {"a date without a pattern: the short date", valor("FECHA", "FECHA"), "15/03/2024 "},
        {"no date", valor("NUMERO", "FECHA", "dd/mm/yyyy"), " "},
        {"a flag on", valor("NUMERO", "TRUE", "FACTURADO", "SI"), "SI "},
        {"a flag off", valor("NUMERO", "FALSE", "FACTURADO", "NO"), " "},
        {"the last character of the office's authority code", valor("ADUANA", "BUSCOCHAR", "1"), "7 "},
        {"the first character, at the code's own length", valor("ADUANA", "BUSCOCHAR", "3"), "X "},
        {"a position past the text", valor("ADUANA", "BUSCOCHAR", "4"), "0 "},
        {"an amount", valor("FLETE", "FLOAT", "#,##0.00"), "1,234.50 "},
        {"an amount with comma decimals", valor("FLETE", "FLOAT", "#.##0,00"), "1.234,50 "},
        {"an amount in words", valor("NUMERO", "TEXTO_VALOR", "FLETE"), importe_en_letras(1234.5) + " "},
        {"the long description of a CRT line", valor("LINEA", "RENGCRT"), "VINO\r\nTINTO\tDE MESA "},
        {"a list of the MIC's rows", lista, "PR-1,\"PR 2\" "},
    };
    // Every case yields a single line, and each value is followed by one blank. A table or column
    // with extra SQL gives only that blank. BUSCOCHAR counts from the end of code X17: position 1
    // gives 7, 3 gives X, and 4 is past the text and gives 0. TRUE and FALSE test the FACTURADO
    // column, which holds 1.
    for (const auto &c : casos)
        EXPECT_EQ(armo(c.v, a), QStringList{c.esperado}) << c.caso;
}

TEST_P(ArmadoTest, LinesBreakAfterValuesAtTheWidthAndPerRow)
{
    TArmado_campos a(db(), dna());
    TCampo *c = a.add();
    TValor_campo uno = valor("NUMERO");
    // baja_linea ends the line after NUMERO, so the two fixed texts share the next line.
    uno.baja_linea = true;
    *c->valores.add() = uno;
    *c->valores.add() = valor("NO_EXISTE", "", "", "dos");
    *c->valores.add() = valor("NO_EXISTE", "", "", "tres");
    TImpQuery impr(db());
    TImpQuery m(db());
    TImpQuery d(dna());
    // Three rows: a field of several lines takes every row, each on its own.
    sql::abro(impr, {"select numero as NUMERO from TR600003 where numero = 501",
                     "union all select 777 from TR600003 where numero = 501 order by 1"});
    QStringList l;
    c->armo_contenido(l, impr, m, d);
    // Without tieneVariasLineas only the first row is used, giving two lines.
    EXPECT_EQ(l, (QStringList{"501 ", "dos tres "}));
    c->tieneVariasLineas = true;
    l.clear();
    c->armo_contenido(l, impr, m, d);
    // With tieneVariasLineas, each of the four rows gives its two lines, eight in all.
    EXPECT_EQ(l, (QStringList{"501 ", "dos tres ", "501 ", "dos tres ", "777 ", "dos tres ", "777 ", "dos tres "}));
    EXPECT_FALSE(impr.Eof()); // read again from its first row
    EXPECT_EQ(impr.FieldByName(QStringLiteral("numero")).AsInteger(), 501);

    // A query without rows gives nothing.
    sql::abro(impr, {"select numero as NUMERO from TR600003 where numero = 0"});
    l.clear();
    c->armo_contenido(l, impr, m, d);
    EXPECT_TRUE(l.isEmpty());

    // A given value: lines of at most 240, cut after the last blank, CR LF
    // as blanks.
    TCampo dado;
    *dado.valores.add() = valor("X");
    l.clear();
    // Each CR LF pair is counted as one blank, so 30 copies shrink from 270 to exactly 240
    // characters. The first line is full, and the second line holds only the trailing blank.
    const QString palabras = QStringLiteral("palabra\r\n").repeated(30); // 270 characters
    dado.armo_contenidoSinUsarConsImpr(palabras, l, impr, m, d);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0), QStringLiteral("palabra ").repeated(30).left(240));
    EXPECT_EQ(l.at(1), QStringLiteral("palabra ").repeated(30).mid(240) + u' ');
    l.clear();
    // 300 characters with no blank are cut at 240, and the other 60 go to the next line with the
    // trailing blank.
    dado.armo_contenidoSinUsarConsImpr(QString(300, QLatin1Char('x')), l, impr, m, d);
    EXPECT_EQ(l, (QStringList{QString(240, 'x'), QString(60, 'x') + u' '}));
}

TEST_P(ArmadoTest, ACharacterOfTwoUnitsIsNotCutAtTheWidth)
{
    TCampo dado;
    *dado.valores.add() = valor("X");
    TImpQuery impr(db());
    TImpQuery m(db());
    TImpQuery d(dna());
    const QString dosUnidades = QString::fromUtf8("\xF0\x9F\x93\xA6"); // a package, outside the BMP
    QStringList l;
    // The surrogate pair takes units 240 and 241, so a cut at 240 would split it. The first line
    // stops at 239, and the pair moves to the next line.
    dado.armo_contenidoSinUsarConsImpr(QString(239, u'x') + dosUnidades + QStringLiteral("yy"), l, impr, m, d);
    EXPECT_EQ(l, (QStringList{QString(239, u'x'), dosUnidades + QStringLiteral("yy ")}));
}

TEST_P(ArmadoTest, TheGoodsBoxTakesEveryGoodsLineOfTheCrt)
{
    TArmado_campos a(db(), dna());
    TCampo c;
    *c.valores.add() = valor("CANT_BULTO");
    *c.valores.add() = valor("TIPO_BULTO_DESC");
    *c.valores.add() = valor("VALOR FIJO", "", "", "de");
    // RENGCRTSHORT adds the short description from TR600003 for the goods line being built, and
    // baja_linea makes each goods line its own output line.
    TValor_campo ultimo = valor("X", "RENGCRTSHORT");
    ultimo.baja_linea = true;
    *c.valores.add() = ultimo;
    Mic_CRT crt;
    crt.cod_crt = 501;
    // The bultos values 10.0 and 2.5 appear as 10.00 and 2.50.
    for (const auto &[linea, tipo, bultos] : {std::tuple{1, "CJ", 10.0}, {2, "BT", 2.5}}) {
        Mic_linea *g = crt.lineas.add();
        g->linea = linea;
        g->tipoBulto = QLatin1String(tipo);
        g->bultos = bultos;
    }
    TImpQuery impr(db());
    TImpQuery m(db());
    TImpQuery d(dna());
    sql::abro(impr, {"select codigo as CODIGOC from TR600004"});
    QStringList l;
    c.armo_contenidoCampo38(l, impr, m, d, crt);
    EXPECT_EQ(l, (QStringList{"10.00 CJ de CAJAS DE VINO ", "2.50 BT de BOTELLAS "}));
    // Doy_Origen_CRT returns origen_mercaderia of CRT 501, which is 76. CRT 502 does not exist in
    // this test and gives 0.
    EXPECT_EQ(TCampo::Doy_Origen_CRT(m, 501), 76);
    EXPECT_EQ(TCampo::Doy_Origen_CRT(m, 502), 0);
}

TEST_P(ArmadoTest, TheGoodsBoxDescribesTheLinesOfItsOwnCrt)
{
    // Another CRT on the same MIC, whose lines have the same numbers.
    exec(db(), "insert into TR600004 (codigo, numero) values (502, 'UY.999.01')");
    exec(db(), "insert into TR600003 (numero, linea, descripcion) values (502, 1, 'LANA SUCIA')");
    exec(db(), "insert into TR600003 (numero, linea, descripcion) values (502, 2, 'CUEROS')");
    TCampo c;
    *c.valores.add() = valor("X", "RENGCRTSHORT");
    Mic_CRT crt;
    crt.cod_crt = 501;
    for (int linea : {1, 2})
        crt.lineas.add()->linea = linea;
    TImpQuery m(db());
    TImpQuery d(dna());
    // The print query may stand on another CRT's row, or be the MIC's own,
    // which names no CRT.
    for (const char *consulta : {"select codigo as CODIGOC from TR600004 where codigo = 502",
                                 "select numero as NUMERO from TR600004 where codigo = 502"}) {
        SCOPED_TRACE(consulta);
        TImpQuery impr(db());
        sql::abro(impr, {QLatin1String(consulta)});
        QStringList l;
        c.armo_contenidoCampo38(l, impr, m, d, crt);
        // Both queries give the lines of CRT 501, so the descriptions follow crt.cod_crt and not
        // the row or column of the print query.
        EXPECT_EQ(l, (QStringList{"CAJAS DE VINO ", "BOTELLAS "}));
    }
}

TEST_P(ArmadoTest, TheConfigurationFallsBackFromTheCompanyAndCountryToTheDefaults)
{
    // impte008 gives each document type a field name and a multi-line flag. Type 3 has flag 1 and
    // type 4 has flag 0.
    exec(dna(), QStringLiteral("insert into impte008 values ('12', 3, 'Remitente', 1)"));
    exec(dna(), QStringLiteral("insert into impte008 values ('12', 4, 'Remitente del MIC', 0)"));
    exec(dna(), QStringLiteral("insert into TR600017 (empresa, pais, tipo, nro_campo, orden, campo, baja_linea, valor) "
                               "values (0, 0, 3, '12', 0, 'DEFECTO', 0, '')"));
    auto fila = [&](int empresa, int pais, int tipo, const char *campo) {
        exec(db(),
             QStringLiteral("insert into TR600017 (empresa, pais, tipo, nro_campo, orden, campo, baja_linea, valor) "
                            "values (%1, %2, %3, '12', 0, '%4', 1, 'x')")
                 .arg(empresa)
                 .arg(pais)
                 .arg(tipo)
                 .arg(QLatin1String(campo)));
    };
    TArmado_campos a(db(), dna());
    auto carga = [&](int tipo, int empresa, int pais) {
        a.cargo(tipo, empresa, pais, false);
        // carga returns the campo of the only value when exactly one field is loaded, and
        // otherwise a count that would fail the comparison.
        return a.Count() == 1 ? a.get_item(0)->valores.get_item(0)->campo : QStringLiteral("%1 campos").arg(a.Count());
    };
    // The sources tried are the customs default, company -1, the company itself, and the company
    // with its country, and the most specific one found wins. Each added row below overrides the
    // previous result.
    EXPECT_EQ(carga(3, 7, 32), QStringLiteral("DEFECTO"));
    fila(-1, 0, 3, "AGENCIA");
    EXPECT_EQ(carga(3, 7, 32), QStringLiteral("AGENCIA"));
    fila(7, 0, 3, "EMPRESA");
    EXPECT_EQ(carga(3, 7, 32), QStringLiteral("EMPRESA"));
    fila(7, 32, 3, "PAIS");
    EXPECT_EQ(carga(3, 7, 32), QStringLiteral("PAIS"));
    EXPECT_EQ(a.get_item(0)->nombre_campo, QStringLiteral("Remitente"));
    EXPECT_TRUE(a.get_item(0)->tieneVariasLineas);
    EXPECT_TRUE(a.get_item(0)->valores.get_item(0)->baja_linea);
    // Type 4 reads type 3's rows and asks the field names of document 4.
    EXPECT_EQ(carga(4, 7, 32), QStringLiteral("PAIS"));
    EXPECT_EQ(a.get_item(0)->nombre_campo, QStringLiteral("Remitente del MIC"));
    EXPECT_FALSE(a.get_item(0)->tieneVariasLineas);
}

TEST_P(ArmadoTest, SavingReplacesTheStoredConfigurationInOneGo)
{
    TArmado_campos a(db(), dna());
    TValor_campo v = referencia("FLETE", "DNA", "D0000010", "moneda");
    v.tipo_formato = QStringLiteral("FLOAT");
    v.formato = QStringLiteral("#,##0.00");
    v.valor_fijo = QStringLiteral("O'Neill");
    v.baja_linea = true;
    *a.get_campo(QStringLiteral("12"))->valores.add() = v;
    *a.get_campo(QStringLiteral("12"))->valores.add() = valor("NO_EXISTE", "", "", "dos");
    *a.get_campo(QStringLiteral("38"))->valores.add() = valor("CANT_BULTO");
    // salvo writes every field held as one row per value, with orden counting from 0 inside each
    // field code.
    a.salvo(7, 32, 1);
    const QString consulta = QStringLiteral(
        "select nro_campo, orden, campo, baja_linea, valor, comentario, tabla_referencia, campo_referencia, "
        "base_referencia, tipo_formato, formato from TR600017 where empresa=7 and tipo=1 order by nro_campo, orden");
    // The quote in O'Neill is stored intact, and empty settings come back as empty columns.
    EXPECT_EQ(filas_sql(db(), consulta), (QStringList{"12|0|FLETE|1|O'Neill||D0000010|moneda|DNA|FLOAT|#,##0.00",
                                                      "12|1|NO_EXISTE|0|dos||||||", "38|0|CANT_BULTO|0|||||||"}));
    TArmado_campos b(db(), dna());
    b.cargo(1, 7, 32, false);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.get_item(0)->valores.Count(), 2);
    EXPECT_EQ(b.get_item(0)->valores.get_item(0)->valor_fijo, QStringLiteral("O'Neill"));
    EXPECT_TRUE(b.get_item(0)->valores.get_item(0)->baja_linea);

    // cambio_separador_de_miles rewrites the pattern of every FLOAT row of this company, country
    // and type.
    a.cambio_separador_de_miles(7, 32, 1, QStringLiteral("#.##0,00"));
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select formato from TR600017 where tipo_formato='FLOAT'")),
              QStringList{"#.##0,00"});
    EXPECT_EQ(a.cargo_campos(7, 32, 1).textos(), (QStringList{"12", "38"}));

    // One field code replaced by the fields held.
    TArmado_campos uno(db(), dna());
    *uno.get_campo(QStringLiteral("X"))->valores.add() = valor("TIPO_BULTO_DESC");
    // The rows of code 38 are replaced by all fields held, whatever their own codes, and the rows
    // of code 12 stay.
    uno.SalvoXEmpDocPais(7, 32, 1, QStringLiteral("38"));
    EXPECT_EQ(filas_sql(db(), QStringLiteral(
                                  "select nro_campo, campo from TR600017 where empresa=7 order by nro_campo, orden")),
              (QStringList{"12|FLETE", "12|NO_EXISTE", "38|TIPO_BULTO_DESC"}));

    // An empty configuration is kept as a placeholder, found instead of the
    // fallbacks.
    TArmado_campos vacia(db(), dna());
    // Saving no fields stores a code-0 row with VALOR FIJO and two blanks, and cargo then returns
    // that row instead of falling back.
    vacia.salvo(7, 76, 1);
    vacia.cargo(1, 7, 76, false);
    ASSERT_EQ(vacia.Count(), 1);
    EXPECT_EQ(vacia.get_item(0)->nro_campo, QStringLiteral("0"));
    EXPECT_EQ(vacia.get_item(0)->valores.get_item(0)->campo, QStringLiteral("VALOR FIJO"));
    EXPECT_EQ(vacia.get_item(0)->valores.get_item(0)->valor_fijo, QStringLiteral("  "));

    // Removing company 7's type 1 leaves the table empty, including the placeholder row saved for
    // country 76.
    a.EliminoCFG(7, 1);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select count(*) from TR600017")), QStringList{"0"});
    exec(db(), QStringLiteral("drop table TR600017"));
    // Without the table, salvo reports failure by throwing EOrvError.
    EXPECT_THROW(a.salvo(7, 32, 1), EOrvError);
}

// One field code saved from several fields held takes all their values, in
// the order held, each at its own position: none shares one with another,
// and the field loads back with them in that order.
TEST_P(ArmadoTest, OneFieldCodeSavedFromSeveralFieldsHeldKeepsTheirValuesInOrder)
{
    TArmado_campos a(db(), dna());
    *a.get_campo(QStringLiteral("A"))->valores.add() = valor("NUMERO");
    *a.get_campo(QStringLiteral("A"))->valores.add() = valor("FECHA");
    *a.get_campo(QStringLiteral("B"))->valores.add() = valor("ORIGEN");
    // A's two values take orden 0 and 1, and B's value takes 2, so no two rows of code 38 share a
    // position.
    a.SalvoXEmpDocPais(7, 32, 1, QStringLiteral("38"));
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select orden, campo from TR600017 where nro_campo = '38' order by "
                                             "orden, campo")),
              (QStringList{"0|NUMERO", "1|FECHA", "2|ORIGEN"}));

    TArmado_campos b(db(), dna());
    b.cargo(1, 7, 32, false);
    ASSERT_EQ(b.Count(), 1);
    QStringList campos;
    for (int i = 0; i < b.get_item(0)->valores.Count(); ++i)
        campos << b.get_item(0)->valores.get_item(i)->campo;
    EXPECT_EQ(campos, (QStringList{"NUMERO", "FECHA", "ORIGEN"}));
}

// The configuration table comes from the program that made the transport
// database; its ninth column, which this one never reads, may bear another
// name there. A configuration is saved and loaded all the same.
TEST_P(ArmadoTest, AConfigurationIsSavedInATableWhoseUnusedColumnIsNamedOtherwise)
{
    exec(db(), QStringLiteral("drop table TR600017"));
    // The table is rebuilt with observacion as its ninth column, so saving and loading must name
    // the columns they use.
    exec(db(), QStringLiteral("create table TR600017 (empresa integer, pais integer, tipo integer, nro_campo "
                              "varchar(20), orden integer, campo varchar(100), baja_linea integer, valor "
                              "varchar(240), observacion varchar(100), tabla_referencia varchar(50), "
                              "campo_referencia varchar(50), base_referencia varchar(10), tipo_formato varchar(20), "
                              "formato varchar(50))"));
    TArmado_campos a(db(), dna());
    TValor_campo v = valor("FECHA", "FECHA", "dd/mm/yyyy", "sin fecha");
    v.baja_linea = true;
    *a.get_campo(QStringLiteral("6"))->valores.add() = v;
    *a.get_campo(QStringLiteral("6"))->valores.add() = valor("NUMERO");
    a.salvo(7, 32, 2);
    // Code 9 receives a copy of the fields held, so both codes load back with the same two values.
    a.SalvoXEmpDocPais(7, 32, 2, QStringLiteral("9"));

    TArmado_campos b(db(), dna());
    b.cargo(2, 7, 32, false);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.get_item(0)->nro_campo, QStringLiteral("6"));
    EXPECT_EQ(b.get_item(1)->nro_campo, QStringLiteral("9"));
    for (int i = 0; i < b.Count(); ++i) {
        ASSERT_EQ(b.get_item(i)->valores.Count(), 2);
        const TValor_campo &leido = *b.get_item(i)->valores.get_item(0);
        EXPECT_EQ(leido.campo + u'|' + leido.tipo_formato + u'|' + leido.formato + u'|' + leido.valor_fijo,
                  QStringLiteral("FECHA|FECHA|dd/mm/yyyy|sin fecha"));
        EXPECT_TRUE(leido.baja_linea);
    }
}

TEST_P(ArmadoTest, DefaultsNamesAndReferenceSettingsOfTheCustomsDatabase)
{
    exec(dna(), QStringLiteral("insert into impte008 values ('38', 1, 'Mercaderias', 1)"));
    exec(dna(), QStringLiteral("insert into TR600022 values ('NUMERO', 'Numero del MIC', 1)"));
    exec(dna(), QStringLiteral("insert into TR600022 values ('FECHA', 'Fecha de emision', 1)"));
    exec(dna(), QStringLiteral("insert into TR600017 values (0, 0, 1, '38', 0, 'FECHA', 0, '', '', '', '', '', "
                               "'FECHA', 'dd/mm/yyyy')"));
    exec(dna(), QStringLiteral("insert into TR600017 values (0, 0, 2, '5', 0, 'PAIS', 0, 'v', '', 'DUA00007', "
                               "'nombre', 'DNA', '', '')"));
    TArmado_campos a(db(), dna());
    *a.get_campo(QStringLiteral("1"))->valores.add() = valor("NUMERO");
    // cargo_dna adds the customs default for code 38 after the field already held, with its name
    // from impte008 and flag 1.
    a.cargo_dna(1);
    ASSERT_EQ(a.Count(), 2); // the fields held stay
    EXPECT_EQ(a.get_item(1)->nro_campo, QStringLiteral("38"));
    EXPECT_EQ(a.get_item(1)->nombre_campo, QStringLiteral("Mercaderias"));
    EXPECT_FALSE(a.get_item(1)->tieneVariasLineas);
    EXPECT_EQ(a.doy_nombre_campo_por_codigo_campo(1, QStringLiteral("38")), QStringLiteral("Mercaderias"));
    // Type 2 has no impte008 row for 38 and gives an empty name.
    EXPECT_EQ(a.doy_nombre_campo_por_codigo_campo(2, QStringLiteral("38")), QString());
    EXPECT_EQ(a.get_nombre_campo(QStringLiteral("Mercaderias")), a.get_item(1));
    // An unknown name gives a new field carrying that name.
    EXPECT_EQ(a.get_nombre_campo(QStringLiteral("Otro"))->nombre_campo, QStringLiteral("Otro"));

    // The data descriptions come from TR600022, sorted by field, so FECHA comes before NUMERO.
    EXPECT_EQ(textos(a.cargo_lv_descripcion_datos(1)),
              (QStringList{"FECHA|Fecha de emision", "NUMERO|Numero del MIC"}));

    QString tabla, campo, base, tipof, formato, fijo;
    // The only PAIS row is type 2, code 5, yet it fills every output parameter here.
    a.CargoReferencias(QStringLiteral("PAIS"), QStringLiteral("9"), 1, tabla, campo, base, tipof, formato, fijo);
    EXPECT_EQ(QStringList({tabla, campo, base, tipof, formato, fijo}),
              (QStringList{"DUA00007", "nombre", "DNA", "", "", "v"})); // found by its name alone
    tabla = campo = base = tipof = formato = fijo = QString();
    // The FECHA row of type 1, code 38, supplies the format type and pattern.
    a.CargoReferencias(QStringLiteral("FECHA"), QStringLiteral("38"), 1, tabla, campo, base, tipof, formato, fijo);
    EXPECT_EQ(tipof, QStringLiteral("FECHA"));
    EXPECT_EQ(formato, QStringLiteral("dd/mm/yyyy"));
}

ORV_DB_TEST_SUITE(ArmadoTest);
