// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tdatos.h"

#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "datosprueba.h"
#include "dosbases.h"
#include "masterdata/configuracion.h"

#include <gtest/gtest.h>

namespace {

class TdatosTest : public DosBasesTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        creo(dna(), {&tablas::IMPTE007});
    }
    QStringList filas_bd(const QString &select) { return filas_sql(db(), select); }

    // The stored rows of a document: "campo|orden_texto|texto".
    QStringList guardado(int codigo, int tipo, int orden = 0)
    {
        return filas_bd(QStringLiteral("select campo, orden_texto, texto from TR600023 where codigo=%1 and tipo=%2 "
                                       "and orden=%3 order by campo, orden_texto")
                            .arg(codigo)
                            .arg(tipo)
                            .arg(orden));
    }

    void guardo(Tdatos &d, int tipo, int codigo, int orden, const QList<QPair<QString, QStringList>> &campos)
    {
        d.inicializar();
        d.tipo = tipo;
        d.codigo = codigo;
        d.orden = orden;
        for (const auto &[nombre, lineas] : campos)
            d.add_campo(nombre)->datos = lineas;
        d.salvo();
    }
};

} // namespace

TEST_P(TdatosTest, FieldTextsAt240And241CharactersRoundTripThroughAnyNumberOfCycles)
{
    Tdatos d(db(), dna());
    EXPECT_TRUE(existe_indice(db(), QStringLiteral("TR600023PX")));
    // A line of 232 characters and its CR LF code to 240; one more to 241.
    const QString l232(232, QLatin1Char('x'));
    guardo(d, 2, 10, 0,
           {{"CAMPO1-0", {l232}},
            {"CAMPO2-0", {l232 + u'y'}},
            {"CAMPO3-0", {QStringLiteral("a b\tc"), QString(), QStringLiteral("fin ")}},
            {"CAMPO4-0", {}}});
    const QStringList primero = guardado(10, 2);
    EXPECT_EQ(primero,
              (QStringList{"CAMPO1-0|0|" + l232 + "#13;#10;", "CAMPO2-0|0|" + l232 + "y#13;#10", "CAMPO2-0|1|;",
                           "CAMPO3-0|0|a#32;b#09;c#13;#10;#13;#10;fin#32;#13;#10;", "CAMPO4-0|0|"}));
    for (int ciclo = 0; ciclo < 3; ++ciclo) {
        Tdatos otra(db(), dna());
        otra.cargo(2, 10, 0);
        ASSERT_EQ(otra.Count(), 4);
        EXPECT_EQ(otra.get_campo(QStringLiteral("CAMPO2-0"))->datos, QStringList{l232 + u'y'});
        EXPECT_EQ(otra.get_campo(QStringLiteral("CAMPO3-0"))->datos, (QStringList{"a b\tc", "", "fin "}));
        EXPECT_TRUE(otra.get_campo(QStringLiteral("CAMPO4-0"))->datos.isEmpty());
        otra.salvo();
        EXPECT_EQ(guardado(10, 2), primero) << "cycle " << ciclo;
    }
}

TEST_P(TdatosTest, ASaveTouchesOnlyTheDocumentHeld)
{
    Tdatos d(db(), dna());
    guardo(d, 3, 5, 1, {{"CAMPO1-0", {"crt uno"}}});
    guardo(d, 4, 5, 2, {{"CAMPO1-0", {"crt dos"}}});
    guardo(d, 1, 5, 7, {{"CAMPO1-0", {"otro orden"}}});
    guardo(d, 1, 5, 0, {{"CAMPO1-0", {"mic"}}});
    guardo(d, 1, 5, 0, {{"CAMPO2-0", {"mic otra vez"}}});
    EXPECT_EQ(filas_bd("select tipo, orden, campo from TR600023 order by tipo, orden"),
              (QStringList{"1|0|CAMPO2-0", "1|7|CAMPO1-0", "3|1|CAMPO1-0", "4|2|CAMPO1-0"}));

    d.cargo(1, 99, 3);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.codigo, 99);
    EXPECT_EQ(d.orden, 3);
    EXPECT_TRUE(d.Existen_Datos_Cargados(4, 5));
    EXPECT_FALSE(d.Existen_Datos_Cargados(2, 5));
}

TEST_P(TdatosTest, FieldsByNameAndCopies)
{
    Tdatos d(db(), dna());
    Tdato *a = d.add_campo(QStringLiteral("CAMPO1-0"));
    EXPECT_EQ(d.add_campo(QStringLiteral("CAMPO1-0")), a);
    Tdato *b = d.add();
    b->nombre = QStringLiteral("CAMPO1-0");
    b->NombrePlantilla = QStringLiteral("Memo1");
    EXPECT_EQ(d.get_campo(QStringLiteral("CAMPO1-0")), b); // the later one
    EXPECT_EQ(d.get_campo(QStringLiteral("campo1-0")), nullptr);
    EXPECT_EQ(d.get_campo_por_NombrePlantilla(QStringLiteral("Memo1")), b);
    d.Marcar_Modificados(true);
    EXPECT_TRUE(a->modificado && b->modificado);

    guardo(d, 2, 10, 0, {{"CAMPO1-0", {"uno", "dos"}}, {"CAMPO2-0", {QString(300, QLatin1Char('z'))}}});
    Tdatos copia(db(), dna());
    copia.add_campo(QStringLiteral("CAMPO9-0"))->datos = QStringList{"queda"};
    copia.copia_limpia_deDatos(2, 0, 10, 11);
    EXPECT_EQ(copia.codigo, 11);
    EXPECT_EQ(copia.get_campo(QStringLiteral("CAMPO1-0"))->datos, (QStringList{"uno", "dos"}));
    EXPECT_EQ(copia.Count(), 3);
    EXPECT_TRUE(guardado(11, 2).isEmpty()); // nothing written yet
    copia.salvo();
    QStringList esperado = guardado(10, 2);
    esperado.append(QStringLiteral("CAMPO9-0|0|queda#13;#10;"));
    EXPECT_EQ(guardado(11, 2), esperado);
}

TEST_P(TdatosTest, SettingOneFieldCodesAndCutsItWhereverTheDocumentHasIt)
{
    Tdatos d(db(), dna());
    guardo(d, 1, 5, 0, {{"CAMPO4-0", {"viejo"}}, {"CAMPO6-0", {"fecha"}}});
    guardo(d, 3, 5, 2, {{"CAMPO4-0", {"viejo"}}});
    guardo(d, 4, 5, 0, {{"CAMPO4-0", {"viejo"}}});
    guardo(d, 2, 8, 0, {{"CAMPO1-0", {QString(300, QLatin1Char('v'))}}});

    const QString largo = QString(239, QLatin1Char('a')) + QStringLiteral(" b");
    d.seteo_dato_enImpresion(8, 2, QStringLiteral("CAMPO1-0"), largo);
    EXPECT_EQ(guardado(8, 2), (QStringList{"CAMPO1-0|0|" + QString(239, 'a') + "#", "CAMPO1-0|1|32;b"}));
    d.cargo(2, 8, 0);
    EXPECT_EQ(d.get_campo(QStringLiteral("CAMPO1-0"))->datos, QStringList{largo});
    d.seteo_dato_enImpresion(8, 2, QStringLiteral("   "), QStringLiteral("x"));
    d.seteo_dato_enImpresion(8, 2, QStringLiteral("CAMPO9-0"), QStringLiteral("x"));
    EXPECT_EQ(guardado(8, 2).size(), 2);

    // The customs number and issue date only when the settings print them.
    Configuracion config(db());
    d.vinculo(&config);
    d.seteo_numDNA_enImpresion(5, 1, QStringLiteral("24UY001"));
    EXPECT_EQ(guardado(5, 1), (QStringList{"CAMPO4-0|0|viejo#13;#10;", "CAMPO6-0|0|fecha#13;#10;"}));
    config.tiene_impresion = true;
    d.seteo_numDNA_enImpresion(5, 1, QStringLiteral("24UY001"));
    d.seteo_fecEmision_enImpresion(5, 1, QStringLiteral("15/03/2024"));
    EXPECT_EQ(guardado(5, 1), (QStringList{"CAMPO4-0|0|24UY001", "CAMPO6-0|0|15/03/2024"}));
    EXPECT_EQ(guardado(5, 3, 2), QStringList{"CAMPO4-0|0|24UY001"});
    EXPECT_EQ(guardado(5, 4), QStringList{"CAMPO4-0|0|viejo#13;#10;"});
}

TEST_P(TdatosTest, TheBuiltInPrintQueriesRunOnTheTransportDatabase)
{
    TImpQuery q(db());
    for (const Tabla *t : tablas_de(Base::Transporte))
        sql::aseguro_tabla(q, *t);
    Tdatos d(db(), dna());
    const QString mic = Tdatos::doy_consulta_por_defecto(1);
    EXPECT_TRUE(mic.startsWith(QLatin1String("SELECT M.NUMERO AS NUMERO, EMP.NOMBRE AS PORT_NOMBRE")));
    EXPECT_EQ(mic.count(QLatin1String("\r\n")), 19);
    EXPECT_EQ(Tdatos::doy_consulta_por_defecto(2).count(QLatin1String("\r\n")), 36);
    EXPECT_TRUE(Tdatos::doy_consulta_por_defecto(2).contains(
        QLatin1String("C.FACTURA AS FACT_COM,'U$S' AS FLETE_MONEDA_SIGNO")));
    EXPECT_EQ(Tdatos::doy_consulta_por_defecto(4), Tdatos::doy_consulta_por_defecto(3));
    EXPECT_TRUE(Tdatos::doy_consulta_por_defecto(3).contains(QLatin1String("AND O.OPERACION <> 'B' AND M.EMPRESA")));
    EXPECT_EQ(Tdatos::doy_consulta_por_defecto(5), QString());
    for (int tipo = 1; tipo <= 4; ++tipo)
        EXPECT_NO_THROW(d.cargo_consulta_impresion(tipo, 12345)) << tipo;
    QStringList lista{"vieja"};
    d.cargoConsultaDeImpresion(&lista, 5);
    EXPECT_EQ(lista, QStringList{QString()});

    d.ejecutarConsultaDeImpresion({"select 7 as codigo, 'SUR' as nombre"});
    const ResultadoConsulta resultado = d.mostrarResultadoConsultaEjecutada();
    EXPECT_EQ(resultado.columnas, (QStringList{"codigo", "nombre"}));
    EXPECT_EQ(resultado.filas, (QList<QStringList>{{"7", "SUR"}}));
    try {
        d.ejecutarConsultaDeImpresion({"select * from NO_EXISTE"});
        ADD_FAILURE();
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Error al ejecutar la consulta. Error: ")));
    }
}

TEST_P(TdatosTest, ShowingAPrintQuerysResultLeavesItWholeForTheNextReader)
{
    Tdatos d(db(), dna());
    d.ejecutarConsultaDeImpresion(
        {"select 7 as codigo, 'SUR' as nombre", "union all select 8, 'NORTE'", "order by codigo"});
    const QList<QStringList> filas{{"7", "SUR"}, {"8", "NORTE"}};
    // Shown twice, and then read from its first row.
    EXPECT_EQ(d.mostrarResultadoConsultaEjecutada().filas, filas);
    EXPECT_EQ(d.mostrarResultadoConsultaEjecutada().filas, filas);
    ASSERT_FALSE(d.cons_impr.Eof());
    EXPECT_EQ(d.cons_impr.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("SUR"));
}

TEST_P(TdatosTest, AnEditedPrintQueryReplacesTheTypesQuery)
{
    Tdatos d(db(), dna());
    exec(dna(), QStringLiteral("insert into IMPTE007 values (-9999, 0, 'a medias')"));
    exec(dna(), QStringLiteral("insert into IMPTE007 values (2, 0, 'vieja')"));
    exec(dna(), QStringLiteral("insert into IMPTE007 values (1, 0, 'otra')"));
    const QStringList nueva{"SELECT C.NUMERO", "FROM TR600004 C WHERE C.CODIGO=[CODIGO] AND C.OPERACION <> 'B'"};
    d.modificarConsultaDeImpresion(&nueva, 2);
    EXPECT_EQ(filas_sql(dna(), QStringLiteral("select tipo, orden, texto from IMPTE007 order by tipo, orden")),
              (QStringList{"1|0|otra", "2|0|SELECT C.NUMERO",
                           "2|1|FROM TR600004 C WHERE C.CODIGO=[CODIGO] AND C.OPERACION <> 'B'"}));
    const QStringList vacia;
    d.modificarConsultaDeImpresion(&vacia, 2);
    d.modificarConsultaDeImpresion(nullptr, 1);
    EXPECT_EQ(filas_sql(dna(), QStringLiteral("select tipo from IMPTE007")), QStringList{"1"});

    exec(dna(), QStringLiteral("drop table IMPTE007"));
    try {
        d.modificarConsultaDeImpresion(&nueva, 2);
        ADD_FAILURE();
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo borrar la consulta de impresion del tipo -9999"));
    }
}

ORV_DB_TEST_SUITE(TdatosTest);
