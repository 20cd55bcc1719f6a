// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/plantillaimpresion.h"

#include "common/utilidades.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "datosprueba.h"
#include "dosbases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using te_impresion::Campo;
using te_impresion::PlantillaImpresion;

namespace {

// The customs reference database as it comes, with its template tables.
class PlantillasTest : public DosBasesTest {
protected:
    // Calls DbTest::SetUp, then creates the template tables in the customs base (dna) and the
    // companies table in the transport base (db); IMPTE004 and IMPTE010 are not created in the
    // customs base.
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before creating any table when setup was skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        creo(dna(), {&tablas::IMPTE001, &tablas::IMPTE002, &tablas::IMPTE003, &tablas::IMPTE005, &tablas::IMPTE006,
                     &tablas::IMPTE009});
        creo(db(), {&tablas::TR600110});
    }
};

// A template of every object kind: a memo of two lines (blanks, a "~"), a
// line, a shape, a picture of three pieces, and a background.
void lleno_plantillaimpresion(PlantillaImpresion &p)
{
    // inicializo first, so an object filled again in a loop starts from nothing and its objects
    // are not appended a second time.
    p.inicializo();
    p.Nombre = QStringLiteral("CRT ARGENTINA");
    p.Ancho = 210;
    p.Alto = 297.5;
    p.TamanoPapel = 9;
    p.MargenIZQ = 10;
    p.MargenDER = 5.25;
    p.MargenARR = 7;
    p.MargenABA = 8;
    p.AnchoColumnas = 12.5;
    p.TextoColumnas = QStringLiteral("0,50");
    p.GuiasH = QStringLiteral("10,20");
    p.GuiasV = QStringLiteral("30");
    // Company, country and type key the template's assignment; the transport base keeps one
    // assignment per combination.
    p.Pais = 32;
    p.Empresa = 7;
    p.Tipo = QStringLiteral("CRT");
    // The background picture is kept in pieces; each piece becomes one IMPTE009 row numbered by
    // its order.
    p.Img = QStringList{QString(200, QLatin1Char('A')), QString(200, QLatin1Char('B')), QStringLiteral("CC")};
    Campo *m = p.Campos.add();
    m->TipoCampo = QStringLiteral("TfrxMemoView");
    m->Nombre = QStringLiteral("Memo12");
    // Fractional positions and sizes check that doubles survive both storage and report files.
    m->CTop = 45.345;
    m->CLeft = 37.79;
    m->Height = 18.9;
    m->Width = 200.5;
    m->FontCharset = 1;
    m->FontColor = -16777208;
    m->FontHeight = -11;
    m->FontName = QStringLiteral("Arial");
    m->FontStyle = 1;
    m->HAlign = QStringLiteral("haBlock");
    m->ParentFont = true;
    // Bound to a CAMPO field, which is what lets a stored font size reach this memo on load.
    m->DataField = QStringLiteral("CAMPO12-0");
    m->DataSetName = QStringLiteral("XMLCabezalCRT");
    m->DataSet = QStringLiteral("frxDBDataset1");
    // Two blanks, a tilde, a percent sign, an apostrophe and an ampersand: SQL quoting, XML
    // escaping and the customs base's tilde encoding all touch these.
    m->Texto = QStringList{QStringLiteral("Hola  mundo ~ 100%"), QStringLiteral("O'Brien & Cía")};
    Campo *l = p.Campos.add();
    l->TipoCampo = QStringLiteral("TfrxLineView");
    l->Nombre = QStringLiteral("Linea1");
    l->Width = 100;
    l->Diagonal = true;
    l->FrameColor = QStringLiteral("clRed");
    l->FrameWidth = QStringLiteral("2");
    Campo *f = p.Campos.add();
    f->TipoCampo = QStringLiteral("TfrxShapeView");
    f->Nombre = QStringLiteral("Forma1");
    f->Shape = QStringLiteral("skRoundRectangle");
    Campo *i = p.Campos.add();
    i->TipoCampo = QStringLiteral("TfrxPictureView");
    i->Nombre = QStringLiteral("Logo");
    // Object pictures, unlike the background, are not kept in the customs base.
    i->Img = QStringList{QString(200, QLatin1Char('1')), QString(200, QLatin1Char('2')), QStringLiteral("33")};
}

// Everything a template holds, as text.
QStringList como_texto(const PlantillaImpresion &p, bool conClaves = true)
{
    // One string per group of values, so a mismatch shows which group differs. Without keys the
    // first string is the name line, then columns and guides, the background, and five strings per
    // object: geometry, font, shape and data, text, picture. The first memo's text is therefore at
    // index 6.
    QStringList r;
    if (conClaves)
        r << QStringLiteral("%1|%2|%3|%4").arg(p.Codigo).arg(p.Empresa).arg(p.Pais).arg(p.Tipo);
    r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
             .arg(p.Nombre)
             .arg(p.Ancho)
             .arg(p.Alto)
             .arg(p.TamanoPapel)
             .arg(p.MargenIZQ)
             .arg(p.MargenDER)
             .arg(p.MargenARR)
             .arg(p.MargenABA)
             .arg(p.AnchoColumnas)
      << p.TextoColumnas + u'|' + p.GuiasH + u'|' + p.GuiasV << p.Img.join(u'/');
    for (int i = 0; i < p.Campos.Count(); ++i) {
        const Campo &c = *p.Campos.get_item(i);
        // The two-argument arg fills %1 and %2; each one-argument arg then takes the lowest
        // placeholder left, and the three-argument call for alignment and frame fills the last
        // three.
        r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(c.TipoCampo, c.Nombre)
                 .arg(c.CTop)
                 .arg(c.CLeft)
                 .arg(c.Height)
                 .arg(c.Width)
                 .arg(c.Diagonal)
                 .arg(c.ParentFont)
                 .arg(c.FontSize)
          << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                 .arg(c.FontCharset)
                 .arg(c.FontColor)
                 .arg(c.FontHeight)
                 .arg(c.FontName)
                 .arg(c.FontStyle)
                 .arg(c.HAlign, c.FrameWidth, c.FrameColor)
          << c.Shape + u'|' + c.DataField + u'|' + c.DataSetName + u'|' + c.DataSet << c.Texto.join(u'/')
          << c.Img.join(u'/');
    }
    return r;
}

} // namespace

TEST_P(PlantillasTest, TheTablesAreCreatedAtStartAndCompletedOnce)
{
    // An assignment table in its older form, without the solodatos column.
    exec(db(), QStringLiteral("create table IMPTE006 (CodigoPlantilla integer, Empresa integer, Pais integer, "
                              "tipo varchar(10))"));
    // Constructing the object creates the absent tables and indexes in the transport base.
    PlantillaImpresion p(dna(), db());
    for (const char *t : {"IMPTE001", "IMPTE002", "IMPTE003", "IMPTE004", "IMPTE005", "IMPTE009", "IMPTE010"})
        EXPECT_TRUE(existe_tabla(db(), QLatin1String(t))) << t;
    // An older assignment table gets the data-only column every save writes.
    EXPECT_EQ(columnas_tabla(db(), QStringLiteral("IMPTE006")),
              (QStringList{"codigoplantilla", "empresa", "pais", "tipo", "solodatos"}));
    // Primary keys and secondary indexes of the five tables.
    for (const char *i : {"IMPTE001_PK", "IMPTE001_X01", "IMPTE002_PK", "IMPTE002_01", "IMPTE003_PK", "IMPTE003_01",
                          "IMPTE004_PK", "IMPTE004_X01", "IMPTE005_PK", "IMPTE005_X01"})
        EXPECT_TRUE(existe_indice(db(), QLatin1String(i))) << i;
    EXPECT_FALSE(existe_tabla(dna(), QStringLiteral("IMPTE004"))); // the customs database is never touched
    // A second construction adds nothing: the column is added only where it is absent.
    PlantillaImpresion otra(dna(), db());
    EXPECT_EQ(columnas_tabla(db(), QStringLiteral("IMPTE006")).size(), 5);
}

TEST_P(PlantillasTest, ATemplateIsSavedAndLoadedWithItsObjectsFieldsPicturesAndType)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    p.SoloDatos = true;
    // A new template gets a positive code on save.
    p.Salvo();
    EXPECT_GT(p.Codigo, 0);
    const QStringList guardado = como_texto(p);
    // Blanks and "~" are stored as typed here.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select texto from IMPTE003 order by orden, ordinal")),
              (QStringList{"Hola  mundo ~ 100%", "O'Brien & Cía"}));
    // Each memo line is one IMPTE003 row ordered by object and line; each background piece is one
    // IMPTE009 row numbered from 0.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select orden, Linea from IMPTE009 order by orden")),
              (QStringList{"0|" + QString(200, 'A'), "1|" + QString(200, 'B'), "2|CC"}));
    // The assignment stores the type's text and the data-only flag as 1.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select tipo, solodatos from IMPTE006")), QStringList{"CRT|1"});

    PlantillaImpresion q(dna(), db());
    ASSERT_TRUE(q.CargoPorCodigo(p.Codigo));
    // Loaded by code, every value matches what was saved, keys included.
    EXPECT_EQ(como_texto(q), guardado);

    // Saved again with a shorter picture and one object less: no stale rows.
    q.Img = QStringList{QStringLiteral("DD")};
    // Changes the text of every object bound to CAMPO12-0 to a single line.
    q.Campos.Modifico_Valor(QStringLiteral("CAMPO12-0"), QStringLiteral("nuevo"));
    q.Salvo();
    // Old rows are replaced, so only one picture piece and one text line remain.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select orden, Linea from IMPTE009")), QStringList{"0|DD"});
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select texto from IMPTE003")), QStringList{"nuevo"});
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select count(*) from IMPTE010")), QStringList{"3"});

    // One template per company, country and type in the transport database.
    PlantillaImpresion n(dna(), db());
    // Saving a second template for the same company, country and type takes over the assignment;
    // the first template stays stored but loses it, so it can no longer be loaded by code.
    lleno_plantillaimpresion(n);
    n.Salvo();
    EXPECT_NE(n.Codigo, p.Codigo);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select CodigoPlantilla from IMPTE006")),
              QStringList{QString::number(n.Codigo)});
    EXPECT_FALSE(q.CargoPorCodigo(p.Codigo)); // without its assignment
}

TEST_P(PlantillasTest, TheCustomsDatabaseKeepsBlanksAsTildesAndAnOwnTildeComesBack)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    // SalvoDNA writes to the customs base, where each blank becomes "~" and an own "~" becomes
    // "#126;": "Hola  mundo ~ 100%" is stored as "Hola~~mundo~#126;~100%".
    p.SalvoDNA();
    EXPECT_EQ(filas_sql(dna(), QStringLiteral("select texto from IMPTE003 order by orden, ordinal")),
              (QStringList{"Hola~~mundo~#126;~100%", "O'Brien~&~Cía"}));
    // Sizes are stored by template code and object name, whether or not the object is bound to
    // data.
    p.Campos.setFontSizeXPlantillaYNombre(p.Codigo, QStringLiteral("Memo12"), 14);
    p.Campos.setFontSizeXPlantillaYNombre(p.Codigo, QStringLiteral("Linea1"), 9);
    EXPECT_EQ(p.Campos.getFontSizeXPlantillaYNombre(p.Codigo, QStringLiteral("Linea1")), 9);

    PlantillaImpresion q(dna(), db());
    // Set before loading to show the customs load does not touch the assignment keys.
    q.Pais = 5;
    // A template read from the customs base has no code in the transport base, so Codigo comes
    // back 0.
    ASSERT_TRUE(q.CargoPorCodigoDNA(p.Codigo, true));
    EXPECT_EQ(q.Codigo, 0);
    EXPECT_EQ(q.Pais, 5); // the assignment is the caller's
    ASSERT_EQ(q.Campos.Count(), 4);
    EXPECT_EQ(q.Campos.get_item(0)->Texto, p.Campos.get_item(0)->Texto);
    EXPECT_EQ(q.Campos.get_item(0)->FontSize, 14); // bound to a "CAMPO" field
    // Linea1 has no data field, so its stored size 9 is not applied on load.
    EXPECT_EQ(q.Campos.get_item(1)->FontSize, 0);
    EXPECT_TRUE(q.Campos.get_item(3)->Img.isEmpty()); // no object pictures there
    EXPECT_EQ(q.Img, p.Img);

    // Saved here it becomes a template of the transport database.
    q.Pais = 32;
    // With keys set, Salvo stores it in the transport base as a new template, turning the tildes
    // back into blanks and the encoded tilde into one.
    q.Empresa = 7;
    q.Tipo = QStringLiteral("CRT");
    q.Salvo();
    EXPECT_GT(q.Codigo, 0);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select texto from IMPTE003 order by ordinal")),
              (QStringList{"Hola  mundo ~ 100%", "O'Brien & Cía"}));

    // A template without objects here shows those of the customs database.
    exec(db(), QStringLiteral("delete from IMPTE002"));
    // With all objects removed and the template and its assignment renumbered to the customs code,
    // CargoPorCodigo finds no objects here and reads the customs base's objects for that code;
    // stored font sizes are not applied on that path.
    exec(db(), QStringLiteral("update IMPTE001 set codigo = %1 where 1=1").arg(p.Codigo));
    exec(db(), QStringLiteral("update IMPTE006 set CodigoPlantilla = %1 where 1=1").arg(p.Codigo));
    PlantillaImpresion r(dna(), db());
    ASSERT_TRUE(r.CargoPorCodigo(p.Codigo));
    EXPECT_EQ(r.Campos.Count(), 4);
    EXPECT_EQ(r.Campos.get_item(0)->FontSize, 0);
}

// Whether a template prints its data only (over pre-printed stationery) is
// part of what it is: loaded by its code it says so, and saved again it
// stays so, whatever the template held before in memory said.
TEST_P(PlantillasTest, ATemplateLoadedByItsCodeKeepsItsDataOnlyFlagWhenSavedAgain)
{
    PlantillaImpresion p(dna(), db());
    // Two templates for company 7 and type CRT, one per country, with opposite flags; the same
    // object is refilled for each.
    for (const auto &[pais, soloDatos] : {std::pair{32, true}, {76, false}}) {
        lleno_plantillaimpresion(p);
        p.Pais = pais;
        p.SoloDatos = soloDatos;
        p.Salvo();
    }
    const QString flags = QStringLiteral("select pais, solodatos from IMPTE006 order by pais");
    ASSERT_EQ(filas_sql(db(), flags), (QStringList{"32|1", "76|0"}));
    // doy_codigo takes company, country and type number; type 2 is CRT as these tests use it.
    const int datos = p.doy_codigo(7, 32, 2);
    const int completa = p.doy_codigo(7, 76, 2);

    // The same object loads and saves one, then the other.
    PlantillaImpresion q(dna(), db());
    // Loading and saving one after the other shows that loading sets SoloDatos from the assignment
    // instead of keeping the value left in memory, and that saving writes it back unchanged.
    for (const auto &[codigo, soloDatos] : {std::pair{datos, true}, {completa, false}, {datos, true}}) {
        ASSERT_TRUE(q.CargoPorCodigo(codigo));
        EXPECT_EQ(q.SoloDatos, soloDatos) << codigo;
        q.Salvo();
        EXPECT_EQ(filas_sql(db(), flags), (QStringList{"32|1", "76|0"})) << codigo;
    }
}

TEST_P(PlantillasTest, TheTemplateOfACompanyCountryAndTypeWithItsFallbacks)
{
    PlantillaImpresion p(dna(), db());
    // Inserts the template and its assignment directly, so the codes are chosen by the test.
    auto guardo = [&](int codigo, int empresa, int pais, const char *tipo, int solodatos) {
        exec(db(), QStringLiteral("insert into IMPTE001 (codigo, Nombre) values (%1, 'T%1')").arg(codigo));
        exec(db(), QStringLiteral("insert into IMPTE006 values (%1, %2, %3, '%4', %5)")
                       .arg(codigo)
                       .arg(empresa)
                       .arg(pais)
                       .arg(QLatin1String(tipo))
                       .arg(solodatos));
    };
    // Company 0 and country 0: the type's default.
    guardo(-2, 0, 0, "CRT", 0);
    // Two templates for the same key with different flags; the higher code, 9, is the one chosen.
    guardo(5, 7, 32, "CRT", 1);
    guardo(9, 7, 32, "CRT", 0);
    // Country 0 under company 7: used for any country of that company.
    guardo(6, 7, 0, "CRT", 1);
    guardo(8, 3, 0, "MIC", 0);
    // Lookup order as the cases show: exact company and country, then the company with country 0,
    // then company 0 and country 0. Type 1 is MIC. Company 4 has no MIC template and there is no
    // MIC default, so that lookup fails, leaving code 0 and the flag false.
    const struct {
        const char *caso;
        int pais, empresa, tipo;
        bool resultado;
        int codigo;
        bool soloDatos;
    } casos[] = {
        {"the highest code of the country", 32, 7, 2, true, 9, false},
        {"every country of the company", 76, 7, 2, true, 6, true},
        {"the default of the type", 76, 4, 2, true, -2, false},
        {"a missing default", 76, 4, 1, false, 0, false},
        {"MIC for every country", 858, 3, 1, true, 8, false},
    };
    for (const auto &c : casos) {
        p.inicializo();
        // The flag is set true before each lookup, so a false result proves it was replaced.
        p.SoloDatos = true;
        EXPECT_EQ(p.Cargo_X_Pais_Empresa(c.pais, c.empresa, c.tipo), c.resultado) << c.caso;
        EXPECT_EQ(p.Codigo, c.codigo) << c.caso;
        EXPECT_EQ(p.SoloDatos, c.soloDatos) << c.caso;
    }
    EXPECT_EQ(p.doy_codigo(7, 32, 2), 9);
    // Arguments go in another order here: type, country, company; templates 5 and 9 both match.
    EXPECT_EQ(p.doyCantidadDePlantillas(2, 32, 7), 2);
    // Codes come back as text, one per template of the type.
    EXPECT_EQ(p.obtenerListaDePlantillas(QStringLiteral("MIC")), QStringList{"8"});
}

TEST_P(PlantillasTest, AFailedSaveLeavesTheStoredTemplateAsItWasAndSaysSo)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    p.Salvo();
    const int codigo = p.Codigo;
    const QStringList antes = filas_sql(db(), QStringLiteral("select texto from IMPTE003 order by ordinal"));
    // Built before the drop, because construction would create IMPTE010 again.
    PlantillaImpresion n(dna(), db());
    // Without IMPTE010 the save fails part-way, after other tables could already have been
    // written.
    exec(db(), QStringLiteral("drop table IMPTE010"));
    p.Campos.get_item(0)->Texto = QStringList{QStringLiteral("cambiado")};
    EXPECT_THROW(p.Salvo(), EOrvError);
    // Texts are still as before: the whole save is undone.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select texto from IMPTE003 order by ordinal")), antes);
    EXPECT_EQ(p.Codigo, codigo);

    // A new template that could not be stored keeps no code.
    lleno_plantillaimpresion(n);
    // Another country, so this is a new template rather than one taking over p's assignment.
    n.Pais = 76;
    EXPECT_THROW(n.Salvo(), EOrvError);
    EXPECT_EQ(n.Codigo, 0);
    // Only p's header row remains; the new one's was not kept.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select count(*) from IMPTE001")), QStringList{"1"});
}

TEST_P(PlantillasTest, ListsCombosAndDeletions)
{
    PlantillaImpresion p(dna(), db());
    // The company's name appears in the list rows.
    exec(db(), QStringLiteral("insert into TR600110 (codigo, nombre) values (7, 'TRANSPORTES SUR')"));
    for (const auto &[pais, tipo] : {std::pair{0, "MIC"}, {32, "CRT"}, {999, "CRT"}}) {
        lleno_plantillaimpresion(p);
        p.Pais = pais;
        p.Tipo = QLatin1String(tipo);
        p.Salvo();
    }
    // Each row is company, country name and type; country 0 shows as "PAIS 0" and an unknown
    // country as its number.
    EXPECT_EQ(textos(p.CargoLV()),
              (QStringList{"TRANSPORTES SUR|PAIS 0|MIC", "TRANSPORTES SUR|ARGENTINA|CRT", "TRANSPORTES SUR|999|CRT"}));

    // Code 0 makes SalvoDNA store it as a new template in the customs base, which then gives it a
    // code.
    p.Codigo = 0;
    p.SalvoDNA();
    EXPECT_EQ(p.cargo_combo().textos(), QStringList{"CRT ARGENTINA"});
    EXPECT_EQ(p.cargo_comboXPaisEmpresa(999, 7, QStringLiteral("CRT")).textos(), QStringList{"CRT ARGENTINA"});
    // Company -1 with no type lists nothing and asks for the combo to be emptied.
    EXPECT_TRUE(p.cargo_comboXPaisEmpresa(1, -1, QString()).textos().isEmpty());
    EXPECT_TRUE(p.cargo_comboXPaisEmpresa(1, -1, QString()).limpiar); // the combo is emptied
    // Name lookup ignores case and surrounding blanks.
    EXPECT_EQ(p.doy_codigo(QStringLiteral(" crt argentina ")), p.Codigo);

    const int cod = p.doy_codigo(7, 32, 2);
    // Removing by country, company and type deletes the template and its rows in every table; the
    // key column is codigo in IMPTE001, CodigoPlantilla in IMPTE006 and IDPlantilla in the rest.
    p.EliminoPlantilla(32, 7, QStringLiteral("CRT"));
    for (const char *t : {"IMPTE001", "IMPTE002", "IMPTE003", "IMPTE009", "IMPTE010", "IMPTE006"})
        EXPECT_EQ(filas_sql(db(), QStringLiteral("select count(*) from %1 where %2 = %3")
                                      .arg(QLatin1String(t))
                                      .arg(QLatin1String(QByteArray(t) == "IMPTE001"   ? "codigo"
                                                         : QByteArray(t) == "IMPTE006" ? "CodigoPlantilla"
                                                                                       : "IDPlantilla"))
                                      .arg(cod)),
                  QStringList{"0"})
            << t;
    // Removes every CRT template of country 999 and company 7; the MIC one of country 0 remains.
    p.EliminoTodasLasPlantillas(999, 7, 2);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select tipo from IMPTE006")), QStringList{"MIC"});
    // Without the assignment table both removals fail and say so with the engine's message.
    exec(db(), QStringLiteral("drop table IMPTE006"));
    try {
        p.EliminoTodasLasPlantillas(0, 7, 1);
        ADD_FAILURE();
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("No se pudo eliminar las plantillas. ERROR: ")));
    }
    try {
        p.EliminoPlantilla(0, 7, QStringLiteral("MIC"));
        ADD_FAILURE();
    } catch (const EOrvError &e) {
        // With the engine's reason, as the other removal says it.
        EXPECT_TRUE(e.message().startsWith(QLatin1String("No se pudo eliminar la plantilla: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("IMPTE006"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

TEST_P(PlantillasTest, FieldValuesByDataField)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    Campo *otro = p.Campos.add();
    otro->DataField = QStringLiteral("CAMPO12-0");
    otro->Texto = QStringList{QStringLiteral("segundo")};
    // Doy_Valor gives the text of the later object bound to the field, each line ended by CRLF.
    EXPECT_EQ(p.Campos.Doy_Valor(QStringLiteral("CAMPO12-0")), QStringLiteral("segundo\r\n"));
    // Lookup by data field is case-sensitive.
    EXPECT_EQ(p.Campos.Doy_Valor(QStringLiteral("campo12-0")), QString());
    p.Campos.Modifico_Valor(QStringLiteral("CAMPO12-0"), QStringLiteral("uno"));
    EXPECT_EQ(p.Campos.get_item(0)->Texto, QStringList{"uno"});
    // Every bound object is changed, not only the first.
    EXPECT_EQ(otro->Texto, QStringList{"uno"});
    p.Campos.Modifico_Valor(QStringLiteral("NINGUNO"), QStringLiteral("x"));
    // An unknown data field changes nothing.
    EXPECT_EQ(p.Campos.get_item(1)->Texto, QStringList{});
    // Type 4 names MICCRT; an unknown type gives an empty string.
    EXPECT_EQ(PlantillaImpresion::Doy_desc_tipo_Doc(4), QStringLiteral("MICCRT"));
    EXPECT_EQ(PlantillaImpresion::Doy_desc_tipo_Doc(5), QString());
}

// ---- report files -----------------------------------------------------------

TEST_P(PlantillasTest, AReportFileExportedAndImportedGivesTheSameTemplate)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    Campo *banda = p.Campos.add();
    // A band object: it is left out of the exported file.
    banda->TipoCampo = QStringLiteral("TfrxMasterData");
    banda->Nombre = QStringLiteral("Banda");
    QTemporaryDir dir;
    const QString fr3 = dir.filePath(QStringLiteral("plantilla.fr3"));
    p.SalvoEnArchivo(fr3);
    // xmllint prints nothing with --noout when the file is well formed.
    EXPECT_TRUE(ejecuto(QStringLiteral("xmllint"), {QStringLiteral("--noout"), fr3}).isEmpty());
    const QString texto = QString::fromUtf8(leo_archivo(fr3));
    // The declaration ends in CRLF and the report header follows at once.
    EXPECT_TRUE(
        texto.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Version=\"4.3\"")));
    EXPECT_FALSE(texto.contains(QLatin1String("TfrxMasterData")));

    PlantillaImpresion q(dna(), db());
    // Code and name set before import: the import keeps both.
    q.Codigo = 44;
    q.Nombre = QStringLiteral("otro");
    ASSERT_TRUE(q.CargoDesdeArchivo(fr3));
    EXPECT_EQ(q.Codigo, 44);
    // Rebuilds p without the band to get what the import should give.
    p.Campos.inicializo();
    lleno_plantillaimpresion(p);
    // The memo's lines come back as one text; the rest field by field.
    QStringList esperado = como_texto(p, false);
    // The name line keeps "otro" with the rest of it as exported.
    esperado[0] = QStringLiteral("otro") + esperado[0].mid(esperado[0].indexOf(u'|'));
    // Index 6 is the memo's text: its two lines come back as one, joined with CRLF.
    esperado[6] = QStringLiteral("Hola  mundo ~ 100%\r\nO'Brien & Cía");
    EXPECT_EQ(como_texto(q, false), esperado);

    // The same through a stream.
    QByteArray enMemoria("viejo");
    // The buffer's old content is replaced, not appended to, so it equals the file byte for byte.
    p.SalvoEnArchivo(QString(), &enMemoria);
    EXPECT_EQ(enMemoria, leo_archivo(fr3));
}

TEST_P(PlantillasTest, ExportFormsOfFieldReferencesAndDataOnlyTemplates)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    // Data-only: objects not bound to data are exported hidden.
    p.SoloDatos = true;
    p.Campos.get_item(0)->Texto = QStringList{QStringLiteral("Total: [XMLCabezalCRT. CAMPO12-0 ] USD")};
    Campo *fijo = p.Campos.add();
    fijo->TipoCampo = QStringLiteral("TfrxMemoView");
    fijo->Nombre = QStringLiteral("Fijo");
    fijo->FontSize = 12;
    QByteArray b;
    p.SalvoEnArchivo(QString(), &b);
    const QStringList lineas = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    // Twelve lines because the last ends in CRLF and split leaves an empty string after it.
    ASSERT_EQ(lineas.size(), 12); // the last line ends too
    // The reference with blanks inside the brackets is written quoted, the quotes as &quot;, and
    // the line end as &#13;&#10;.
    EXPECT_TRUE(
        lineas[4].contains(QLatin1String("Text=\"Total: [XMLCabezalCRT.&quot;CAMPO12-0&quot;] USD&#13;&#10;\"/>")))
        << lineas[4].toStdString();
    // Line and shape are hidden, the picture gets no Visible attribute, and the memo without a
    // data field is hidden too while carrying its font size with ParentFont off.
    EXPECT_TRUE(lineas[5].endsWith(QLatin1String(" Diagonal=\"True\" Visible=\"False\"/>"))) << lineas[5].toStdString();
    EXPECT_TRUE(lineas[6].contains(QLatin1String(" Shape=\"skRoundRectangle\" Visible=\"False\"/>")));
    EXPECT_FALSE(lineas[7].contains(QLatin1String("Visible")));
    EXPECT_TRUE(
        lineas[8].contains(QLatin1String(" Font.Size=\"12\" ParentFont=\"False\" Visible=\"False\" Text=\"\"/>")))
        << lineas[8].toStdString();
    EXPECT_EQ(lineas[9], QStringLiteral("  </TfrxReportPage>"));

    // Read back, the reference is in the report platform's own form.
    ASSERT_TRUE(p.CargoDesdeArchivo(QString(), b));
    // The quoted form is what the import keeps.
    EXPECT_EQ(p.Campos.get_item(0)->Texto, QStringList{"Total: [XMLCabezalCRT.\"CAMPO12-0\"] USD"});
}

// Texts with accents, with characters beyond ISO 8859-1 and with characters
// of two UTF-16 units go to the file and come back as they were; a control
// character XML cannot carry comes back as a blank. The file stays one that
// the import (and any XML reader) reads.
TEST_P(PlantillasTest, OddCharactersOfATemplateComeBackFromItsReportFile)
{
    // A form feed and a control character become blanks; the tab stays.
    const struct {
        QString texto, leido;
    } casos[] = {
        {QStringLiteral("Descripción: ñandú €"), QStringLiteral("Descripción: ñandú €")},
        {QStringLiteral("Camión \U0001F69A hacia 𝄞 Montevideo"),
         QStringLiteral("Camión \U0001F69A hacia 𝄞 Montevideo")},
        {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")},
        {QStringLiteral("Hoja\fnueva\x01\tfin"), QStringLiteral("Hoja nueva \tfin")},
    };
    for (const auto &[t, leido] : casos) {
        SCOPED_TRACE(t.toStdString());
        PlantillaImpresion p(dna(), db());
        lleno_plantillaimpresion(p);
        p.Campos.get_item(0)->Texto = QStringList{t};
        // left(2) of the single emoji is its two UTF-16 units, so that name carries a whole
        // surrogate pair.
        p.Campos.get_item(0)->Nombre = QStringLiteral("Memo") + t.left(2);
        QByteArray b;
        p.SalvoEnArchivo(QString(), &b);
        PlantillaImpresion q(dna(), db());
        ASSERT_TRUE(q.CargoDesdeArchivo(QString(), b));
        ASSERT_EQ(q.Campos.Count(), 4);
        EXPECT_EQ(q.Campos.get_item(0)->Texto, QStringList{leido});
        EXPECT_EQ(q.Campos.get_item(0)->Nombre, p.Campos.get_item(0)->Nombre);
    }
}

// A template exported, imported and exported again gives the same file, and
// imported again the same template: going through a report file once more
// (to edit it in the report designer, say) adds nothing to its memos.
TEST_P(PlantillasTest, ATemplateThroughAReportFileTwiceIsTheSameAsOnce)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    // A memo of three lines with an empty middle one and a field reference.
    Campo *total = p.Campos.add();
    total->TipoCampo = QStringLiteral("TfrxMemoView");
    total->Nombre = QStringLiteral("Total");
    total->Texto =
        QStringList{QStringLiteral("Total: [XMLCabezalCRT. CAMPO12-0 ] USD"), QString(), QStringLiteral("Fin")};
    // A memo without text, and one of a single empty line.
    for (const QStringList &texto : {QStringList(), QStringList{QString()}}) {
        Campo *m = p.Campos.add();
        m->TipoCampo = QStringLiteral("TfrxMemoView");
        m->Nombre = QStringLiteral("Sin texto %1").arg(texto.size());
        m->Texto = texto;
    }
    QByteArray primero;
    p.SalvoEnArchivo(QString(), &primero);

    PlantillaImpresion q(dna(), db());
    ASSERT_TRUE(q.CargoDesdeArchivo(QString(), primero));
    // On import each memo's lines become one text joined by CRLF, and the reference takes its
    // quoted form.
    EXPECT_EQ(q.Campos.get_item(0)->Texto, QStringList{"Hola  mundo ~ 100%\r\nO'Brien & Cía"});
    EXPECT_EQ(q.Campos.get_item(4)->Texto, QStringList{"Total: [XMLCabezalCRT.\"CAMPO12-0\"] USD\r\n\r\nFin"});
    // No text stays no text; one empty line stays one empty line.
    EXPECT_EQ(q.Campos.get_item(5)->Texto, QStringList());
    EXPECT_EQ(q.Campos.get_item(6)->Texto, QStringList{QString()});
    QByteArray segundo;
    q.SalvoEnArchivo(QString(), &segundo);
    // Exporting the imported template gives the same file, compared as text for a readable
    // failure.
    EXPECT_EQ(QString::fromUtf8(segundo), QString::fromUtf8(primero));

    PlantillaImpresion r(dna(), db());
    ASSERT_TRUE(r.CargoDesdeArchivo(QString(), segundo));
    EXPECT_EQ(como_texto(r, false), como_texto(q, false));
}

// A report page without a background picture (the report designer writes
// none when the picture was taken away) leaves the template without one; a
// page with one brings it.
TEST_P(PlantillasTest, AReportFileWithoutABackgroundLeavesNoneFromTheTemplateBefore)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    ASSERT_FALSE(p.Img.isEmpty());
    // A page with a width and one memo but no BackPicture.
    ASSERT_TRUE(p.CargoDesdeArchivo(QString(), "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"215.9\">"
                                               "<TfrxMemoView Name=\"Memo1\" Text=\"Hola\"/></TfrxReportPage>"
                                               "</TfrxReport>"));
    EXPECT_TRUE(p.Img.isEmpty()) << p.Img.join(u'/').left(60).toStdString();
    EXPECT_EQ(p.Ancho, 215.9);
    EXPECT_EQ(p.Alto, 297.5); // a size not written keeps the one before

    // BackPicture.PropData gives the background as a single piece.
    ASSERT_TRUE(p.CargoDesdeArchivo(QString(), "<TfrxReport><TfrxReportPage BackPicture.PropData=\"0A1B\"/>"
                                               "</TfrxReport>"));
    EXPECT_EQ(p.Img, QStringList{"0A1B"});
}

TEST_P(PlantillasTest, AReportFileThatDoesNotParseChangesNothing)
{
    PlantillaImpresion p(dna(), db());
    lleno_plantillaimpresion(p);
    const QStringList antes = como_texto(p);
    // Unclosed XML, text that is not XML, and a report without a report page: each is rejected.
    for (const char *texto :
         {"<TfrxReport><TfrxReportPage PaperWidth=\"1\">", "no es xml", "<TfrxReport><TfrxDataPage/></TfrxReport>"}) {
        // The dialogs record is cleared so each case shows no message box was raised.
        dialogos.clear();
        EXPECT_FALSE(p.CargoDesdeArchivo(QString(), QByteArray(texto))) << texto;
        EXPECT_TRUE(dialogos.messages.isEmpty());
        EXPECT_EQ(como_texto(p), antes);
    }
    // A page without children empties the objects and keeps what it has.
    ASSERT_TRUE(p.CargoDesdeArchivo(QString(), "<TfrxReport><TfrxReportPage PaperWidth=\"99.5\" "
                                               "PaperHeight=\"NaN\" PaperSize=\"x\"/></TfrxReport>"));
    EXPECT_EQ(p.Campos.Count(), 0);
    EXPECT_EQ(p.Ancho, 99.5);
    EXPECT_EQ(p.Alto, 297.5); // numbers that are none keep the field
    // The paper size "x" is no number either and keeps 9.
    EXPECT_EQ(p.TamanoPapel, 9);
    // A file that does not exist throws instead of returning false.
    EXPECT_THROW(p.CargoDesdeArchivo(QStringLiteral("/no/existe.fr3")), EOrvError);
}

// A report file may bring an object whose font name or memo text is longer
// than its column holds (20 and 250): the save says so, naming the object,
// before anything is written, on every engine; a template within them is
// stored.
TEST_P(PlantillasTest, AnImportedTemplateLongerThanItsColumnsIsToldBeforeItIsSaved)
{
    const struct {
        const char *caso;
        QString fuente, texto, mensaje;
    } casos[] = {
        {"font name", QStringLiteral("DejaVu Sans Condensed Bold"), QStringLiteral("Origen"),
         QStringLiteral("La plantilla no se guardó. El nombre de la fuente del objeto Memo1 (DejaVu Sans Condensed "
                        "Bold) tiene más de 20 caracteres.")},
        {"memo text", QStringLiteral("Arial"), QString(251, u'x'),
         QStringLiteral("La plantilla no se guardó. El texto del objeto Memo1 tiene una línea de más de 250 "
                        "caracteres.")},
        {"within its columns", QString(20, u'F'), QString(250, u'x'), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PlantillaImpresion p(dna(), db());
        lleno_plantillaimpresion(p);
        // Font name and text go straight into the attributes.
        const QByteArray fr3 = QStringLiteral("<TfrxReport><TfrxReportPage PaperWidth=\"210\"><TfrxMemoView "
                                              "Name=\"Memo1\" Font.Name=\"%1\" Text=\"%2\"/></TfrxReportPage>"
                                              "</TfrxReport>")
                                   .arg(c.fuente, c.texto)
                                   .toUtf8();
        // The import accepts them; the limits are checked only on save.
        ASSERT_TRUE(p.CargoDesdeArchivo(QString(), fr3));
        // Templates stored before, to show a refused save writes none.
        const QStringList antes = filas_sql(db(), QStringLiteral("select codigo, nombre from IMPTE001"));
        if (c.mensaje.isEmpty()) {
            p.Salvo();
            // Exactly 20 and 250 characters are stored whole.
            EXPECT_EQ(
                filas_sql(db(), QStringLiteral("select FontName from IMPTE002 where IDPlantilla = %1").arg(p.Codigo)),
                QStringList{c.fuente});
            continue;
        }
        try {
            p.Salvo();
            ADD_FAILURE() << "saved";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), c.mensaje);
        }
        // A refused save keeps no code.
        EXPECT_EQ(p.Codigo, 0);
        EXPECT_EQ(filas_sql(db(), QStringLiteral("select codigo, nombre from IMPTE001")), antes);
    }
}

// The report designer writes every guide line and column position into the
// page's texts, which hold 100 characters here: a page with more (a dozen
// guide lines, say) is told in words before anything is written, on every
// engine, as the template's name is; a page within them is stored whole.
TEST_P(PlantillasTest, APageWhoseTextsAreLongerThanTheirColumnsIsToldBeforeItIsSaved)
{
    QString guias;
    // Twelve positions of seven characters each ("37.7953", "113.386", …), each followed by an
    // encoded CRLF that the import reads as two characters: 12 × 9 = 108, over 100.
    for (int i = 1; i <= 12; ++i)
        guias += QString::number(i * 37.7953) + QStringLiteral("&#13;&#10;");
    // The attribute named by the case receives the case's value.
    const QString pagina = QStringLiteral("<TfrxReport><TfrxReportPage PaperWidth=\"210\" %1=\"%2\"/></TfrxReport>");
    const struct {
        const char *caso;
        QString archivo, nombre, mensaje;
    } casos[] = {
        {"horizontal guides", pagina.arg(QStringLiteral("HGuides.Text"), guias), QStringLiteral("CRT"),
         QStringLiteral("La plantilla no se guardó. Las guías horizontales de la página tienen más de 100 "
                        "caracteres.")},
        {"vertical guides", pagina.arg(QStringLiteral("VGuides.Text"), guias), QStringLiteral("CRT"),
         QStringLiteral("La plantilla no se guardó. Las guías verticales de la página tienen más de 100 "
                        "caracteres.")},
        {"column positions", pagina.arg(QStringLiteral("ColumnPositions.Text"), guias), QStringLiteral("CRT"),
         QStringLiteral("La plantilla no se guardó. Las posiciones de las columnas de la página tienen más de 100 "
                        "caracteres.")},
        {"name", pagina.arg(QStringLiteral("HGuides.Text"), QStringLiteral("10")), QString(101, u'N'),
         QStringLiteral("La plantilla no se guardó. El nombre de la plantilla tiene más de 100 caracteres.")},
        {"within its columns", pagina.arg(QStringLiteral("HGuides.Text"), QString(100, u'9')), QString(100, u'N'),
         QString()},
    };
    // Each case against the transport base with Salvo and the customs base with SalvoDNA.
    for (const bool aduana : {false, true})
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (aduana ? " (customs)" : ""));
            PlantillaImpresion p(dna(), db());
            lleno_plantillaimpresion(p);
            ASSERT_TRUE(p.CargoDesdeArchivo(QString(), c.archivo.toUtf8()));
            // Name set after import, since the import keeps the object's name.
            p.Nombre = c.nombre;
            DBConn *base = aduana ? dna() : db();
            const QString guardadas = QStringLiteral("select codigo, nombre, GuiasH from IMPTE001 order by codigo");
            const QStringList antes = filas_sql(base, guardadas);
            try {
                aduana ? p.SalvoDNA() : p.Salvo();
                EXPECT_TRUE(c.mensaje.isEmpty()) << "saved";
            } catch (const EOrvError &e) {
                EXPECT_EQ(e.message(), c.mensaje);
            }
            // Name and guides are stored at exactly 100 characters.
            if (c.mensaje.isEmpty()) {
                EXPECT_EQ(
                    filas_sql(base,
                              QStringLiteral("select nombre, GuiasH from IMPTE001 where codigo = %1").arg(p.Codigo)),
                    QStringList{c.nombre + u'|' + QString(100, u'9')});
                continue;
            }
            // A refused save keeps no code and writes nothing.
            EXPECT_EQ(p.Codigo, 0);
            EXPECT_EQ(filas_sql(base, guardadas), antes);
        }
}

TEST_P(PlantillasTest, OldLayoutsBecomeStoredTemplates)
{
    TImpQuery q(db());
    // The old layout tables: page sizes and margins, their fields, and their fixed texts.
    for (const Tabla *t : {&tablas::TR000024, &tablas::TR000021, &tablas::TR000017})
        sql::aseguro_tabla(q, *t);
    exec(db(), QStringLiteral("insert into TR600110 (codigo, nombre) values (7, 'SUR')"));
    // Two layouts: SUR for country 32 and type CRT, NORTE for country 0 and type MICCRT.
    exec(db(), QStringLiteral("insert into TR000024 values ('SUR', 32, 'CRT', 210, 297, 10, 5, 7, 8)"));
    exec(db(), QStringLiteral("insert into TR000024 values ('NORTE', 0, 'MICCRT', 100, 100, 0, 0, 0, 0)"));
    const char *const campos[] = {"12A", "12", "12B", "12C", "007", "Pie", "5"};
    // Seven fields of SUR, in order; their names decide the data field each memo gets.
    for (int i = 0; i < 7; ++i)
        exec(db(), QStringLiteral("insert into TR000021 values ('SUR', 32, 'CRT', %1, '%2', 10, 20, 5, 40, 'Arial')")
                       .arg(i + 1)
                       .arg(QLatin1String(campos[i])));
    // Alone in its layout, "12A" is CAMPO12-0 as it always was.
    exec(db(), QStringLiteral("insert into TR000021 values ('NORTE', 0, 'MICCRT', 1, '12A', 0, 0, 5, 5, 'Arial')"));
    // Three fixed texts for SUR's CRT layout, one of them empty.
    exec(db(), QStringLiteral("insert into TR000017 values ('SUR', 'CRT', 7, 32, 1, 'Fijo uno')"));
    exec(db(), QStringLiteral("insert into TR000017 values ('SUR', 'CRT', 7, 32, 0, 'Fijo cero')"));
    exec(db(), QStringLiteral("insert into TR000017 values ('SUR', 'CRT', 7, 32, 2, '')"));

    PlantillaImpresion p(dna(), db());
    p.ImportoViejas();
    EXPECT_EQ(
        filas_sql(db(), QStringLiteral("select Nombre, Ancho, TamanoPapel, MargenABA from IMPTE001 order by codigo")),
        (QStringList{"NORTE-MICCRT-0|100|9|0", "SUR-CRT-32|210|9|8"}));
    // SUR gets company 7 from the TR600110 row of that name; NORTE, with none, gets 0.
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select Empresa, Pais, tipo from IMPTE006 order by CodigoPlantilla")),
              (QStringList{"0|0|MICCRT", "7|32|CRT"}));
    const int sur = scalar(db(), QStringLiteral("select codigo from IMPTE001 where Nombre = 'SUR-CRT-32'")).toInt();
    ASSERT_TRUE(p.CargoPorCodigo(sur));
    QStringList vistos;
    for (int i = 0; i < p.Campos.Count(); ++i) {
        const Campo &c = *p.Campos.get_item(i);
        vistos << c.Nombre + u'|' + c.DataField + u'|' + c.DataSetName + u'|' + c.Texto.join(u'/');
    }
    // "12" becomes CAMPO12-0 and "007" CAMPO7-0; "12A" and "12C" keep their letter after the dash,
    // "12B" after a 0; "Pie" is used as it is. "5" becomes a memo without data field holding the
    // non-empty fixed texts ordered by their fifth column, the empty one left out.
    EXPECT_EQ(vistos, (QStringList{"Memo12A|CAMPO12-A|XMLCabezalCRT|[XMLCabezalCRT. CAMPO12-A ]",
                                   "Memo12|CAMPO12-0|XMLCabezalCRT|[XMLCabezalCRT. CAMPO12-0 ]",
                                   "Memo12B|CAMPO12-0B|XMLCabezalCRT|[XMLCabezalCRT. CAMPO12-0B ]",
                                   "Memo12C|CAMPO12-C|XMLCabezalCRT|[XMLCabezalCRT. CAMPO12-C ]",
                                   "Memo007|CAMPO7-0|XMLCabezalCRT|[XMLCabezalCRT. CAMPO7-0 ]",
                                   "MemoPie|Pie|XMLCabezalCRT|[XMLCabezalCRT. Pie ]",
                                   "Memo5||XMLCabezalCRT|Fijo cero/Fijo uno"}));
    const Campo m = *p.Campos.get_item(0);
    const int norte =
        scalar(db(), QStringLiteral("select codigo from IMPTE001 where Nombre = 'NORTE-MICCRT-0'")).toInt();
    ASSERT_TRUE(p.CargoPorCodigo(norte));
    ASSERT_EQ(p.Campos.Count(), 1);
    // The MICCRT layout's memo uses the XMLMicCrt data set.
    EXPECT_EQ(p.Campos.get_item(0)->Texto, QStringList{"[XMLMicCrt. CAMPO12-0 ]"});
    // Old measures are scaled by 3.779: 20 gives 75.58 and 40 gives 151.16.
    EXPECT_NEAR(m.CTop, 20 * 3.779, 1e-6);
    EXPECT_NEAR(m.Width, 40 * 3.779, 1e-6);
    EXPECT_EQ(m.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(m.HAlign, QStringLiteral("haBlock"));
    EXPECT_EQ(m.FontHeight, -11);

    // Twice: each layout replaces its own template, under its own code.
    const QString guardadas = QStringLiteral("select codigo, Nombre from IMPTE001 order by codigo");
    const QStringList antes = filas_sql(db(), guardadas);
    // A second import reuses each layout's code: the same rows and still two assignments.
    p.ImportoViejas();
    EXPECT_EQ(filas_sql(db(), guardadas), antes);
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select count(*) from IMPTE006")), QStringList{"2"});
}

// A field of an old layout without a name (blank, or none at all) has no
// data to show and no text: it comes in as an empty memo, and the layout and
// those after it are imported all the same.
TEST_P(PlantillasTest, AnOldLayoutsFieldWithoutANameComesInEmpty)
{
    TImpQuery q(db());
    for (const Tabla *t : {&tablas::TR000024, &tablas::TR000021, &tablas::TR000017})
        sql::aseguro_tabla(q, *t);
    exec(db(), QStringLiteral("insert into TR000024 values ('SUR', 32, 'CRT', 210, 297, 10, 5, 7, 8)"));
    exec(db(), QStringLiteral("insert into TR000024 values ('SUR', 76, 'MIC', 210, 297, 10, 5, 7, 8)"));
    int numero = 0;
    // Empty, blank and NULL field names, then one named field.
    for (const char *campo : {"''", "' '", "NULL", "'12'"})
        exec(db(), QStringLiteral("insert into TR000021 values ('SUR', 32, 'CRT', %1, %2, 10, 20, 5, 40, 'Arial')")
                       .arg(++numero)
                       .arg(QLatin1String(campo)));
    // A second layout after them, to see it imported as well.
    exec(db(), QStringLiteral("insert into TR000021 values ('SUR', 76, 'MIC', 1, '3', 10, 20, 5, 40, 'Arial')"));

    PlantillaImpresion p(dna(), db());
    p.ImportoViejas();
    EXPECT_EQ(filas_sql(db(), QStringLiteral("select tipo from IMPTE006 order by tipo")), (QStringList{"CRT", "MIC"}));
    // Company 0, since no TR600110 row names SUR here.
    ASSERT_TRUE(p.CargoPorCodigo(p.doy_codigo(0, 32, 2)));
    QStringList vistos;
    for (int i = 0; i < p.Campos.Count(); ++i) {
        const Campo &c = *p.Campos.get_item(i);
        vistos << c.DataField + u'|' + c.Texto.join(u'/');
    }
    // The three unnamed fields give memos with neither data field nor text.
    EXPECT_EQ(vistos, (QStringList{"|", "|", "|", "CAMPO12-0|[XMLCabezalCRT. CAMPO12-0 ]"}));
}

// The old layouts printed their fixed texts: imported, they print whole,
// whatever the template the object held last said; imported again, each
// keeps the flag it was given since.
TEST_P(PlantillasTest, OldLayoutsPrintWholeWhateverTheTemplateHeldBeforeSaid)
{
    TImpQuery q(db());
    for (const Tabla *t : {&tablas::TR000024, &tablas::TR000021, &tablas::TR000017})
        sql::aseguro_tabla(q, *t);
    exec(db(), QStringLiteral("insert into TR000024 values ('NORTE', 0, 'MIC', 100, 100, 0, 0, 0, 0)"));
    exec(db(), QStringLiteral("insert into TR000024 values ('SUR', 32, 'CRT', 210, 297, 10, 5, 7, 8)"));
    exec(db(), QStringLiteral("insert into TR000021 values ('SUR', 32, 'CRT', 1, '1', 0, 0, 5, 5, 'Arial')"));
    exec(db(), QStringLiteral("insert into TR000017 values ('SUR', 'CRT', 1, 32, 0, 'Fijo')"));
    const QString flags = QStringLiteral("select tipo, solodatos from IMPTE006 order by tipo");

    PlantillaImpresion p(dna(), db());
    p.SoloDatos = true; // as a data-only template loaded before leaves it
    p.ImportoViejas();
    // Imported templates are stored whole, not data-only.
    EXPECT_EQ(filas_sql(db(), flags), (QStringList{"CRT|0", "MIC|0"}));

    // The CRT template is marked data-only after the import.
    exec(db(), QStringLiteral("update IMPTE006 set solodatos = 1 where tipo = 'CRT'"));
    // Whatever the object holds, a re-import keeps the stored flags.
    for (const bool antes : {false, true}) {
        p.SoloDatos = antes;
        p.ImportoViejas();
        EXPECT_EQ(filas_sql(db(), flags), (QStringList{"CRT|1", "MIC|0"})) << antes;
    }
}

// The import stops at a layout whose template cannot be stored (a font
// name longer than its column holds); the layouts before it stay imported.
// Once the layout is put right, importing again stores the rest and leaves
// one template per layout; a third run changes nothing.
TEST_P(PlantillasTest, AnOldLayoutsImportStoppedPartWayIsCompletedByTheNextWithoutCopies)
{
    TImpQuery q(db());
    for (const Tabla *t : {&tablas::TR000024, &tablas::TR000021, &tablas::TR000017})
        sql::aseguro_tabla(q, *t);
    exec(db(), QStringLiteral("insert into TR000024 values ('NORTE', 0, 'MIC', 100, 100, 0, 0, 0, 0)"));
    exec(db(), QStringLiteral("insert into TR000024 values ('SUR', 32, 'CRT', 210, 297, 10, 5, 7, 8)"));
    exec(db(), QStringLiteral("insert into TR000021 values ('NORTE', 0, 'MIC', 1, '1', 0, 0, 5, 5, 'Arial')"));
    exec(db(), QStringLiteral("insert into TR000021 values ('NORTE', 0, 'MIC', 2, '2', 0, 9, 5, 5, 'Arial')"));
    // A font name of 28 characters, longer than the 20 its column holds.
    exec(db(), QStringLiteral("insert into TR000021 values ('SUR', 32, 'CRT', 1, '1', 0, 0, 5, 5, "
                              "'Courier New Baltic Condensed')"));
    const QString plantillas = QStringLiteral("select Nombre from IMPTE001 order by Nombre");

    PlantillaImpresion p(dna(), db());
    // NORTE is imported before SUR, so it is stored before the import stops.
    EXPECT_THROW(p.ImportoViejas(), EOrvError);
    EXPECT_EQ(filas_sql(db(), plantillas), QStringList{"NORTE-MIC-0"});

    // Shortening the font lets SUR be stored.
    exec(db(), QStringLiteral("update TR000021 set fuente = 'Courier New' where empresa = 'SUR'"));
    // One row per template: code, name, assignment, and its object and text counts.
    const QString todo = QStringLiteral(
        "select p.codigo, p.Nombre, e.empresa, e.pais, e.tipo, (select count(*) from IMPTE002 c where c.IDPlantilla = "
        "p.codigo), (select count(*) from IMPTE003 t where t.IDPlantilla = p.codigo) from IMPTE001 p left join "
        "IMPTE006 e on e.codigoplantilla = p.codigo order by p.Nombre");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const QStringList antes = filas_sql(db(), todo);
        p.ImportoViejas();
        const QStringList despues = filas_sql(db(), todo);
        ASSERT_EQ(despues.size(), 2);
        // NORTE keeps its code and rows: it is replaced, not copied.
        EXPECT_EQ(despues.at(0), antes.at(0));
        // Company 0 since no TR600110 row exists; NORTE's two fields give two objects and two
        // texts.
        EXPECT_TRUE(despues.at(0).endsWith(QLatin1String("|NORTE-MIC-0|0|0|MIC|2|2"))) << despues.at(0).toStdString();
        EXPECT_TRUE(despues.at(1).endsWith(QLatin1String("|SUR-CRT-32|0|32|CRT|1|1"))) << despues.at(1).toStdString();
        // The third run in all changes nothing.
        if (vez == 2) {
            EXPECT_EQ(despues, antes);
        }
    }
}

ORV_DB_TEST_SUITE(PlantillasTest);
