// SPDX-License-Identifier: LicenseRef-Orvelina
// Companies of category 3 with their carrier data, the default
// account-and-order company, and the CRT and MIC numbering per country.
#include "masterdata/empresa.h"
#include "scripteddialogs.h"
#include "testdb.h"

class EmpresasTest : public DbTest {
protected:
    int alta(empresa &e, const QString &nombre, bool facturacion = true)
    {
        e.inicializo();
        e.nombre = nombre;
        e.mostrarEnFacturacion = facturacion;
        e.salvo();
        return e.codigo;
    }
    // A company numbering CRTs and MICs for every country (0) and for
    // Brazil (76): CRT 10 and 86, MIC 20 and 96 next.
    int alta_con_numeraciones(const QString &nombre)
    {
        empresa e(db());
        const int cod = alta(e, nombre);
        EXPECT_TRUE(e.cargo(cod));
        for (const int pais : {0, 76}) {
            Numeracion &n = e.Numeraciones.add();
            n.pais = pais;
            n.crt = pais + 10;
            n.mic = pais + 20;
            n.formato_crt = "C@0000";
            n.formato_mic = "M@0000";
        }
        e.salvo();
        return cod;
    }
};

TEST_P(EmpresasTest, NewCompanyIsFiledOnceUnderItsCategory)
{
    empresa e(db());
    EXPECT_TRUE(e.se_creo_tabla);
    e.inicializo();
    e.nombre = "Transportes d'Elia";
    e.direccion = "ruta 5 km 20";
    e.ciudad = "canelones";
    e.pais = 858;
    e.nro_doc = "210000000014";
    e.TipoDocumentoDGI = 2;
    e.salvo();
    EXPECT_EQ(e.codigo, 1);
    e.salvo();
    EXPECT_EQ(scalar(db(), "select count(*) from TR600111 where id_empresa=1 and id_categoria=3").toInt(), 1);

    empresa otra(db());
    EXPECT_FALSE(otra.se_creo_tabla);
    ASSERT_TRUE(otra.cargo(1));
    EXPECT_EQ(otra.nombre, "TRANSPORTES D'ELIA");
    EXPECT_EQ(otra.direccion, "RUTA 5 KM 20");
    EXPECT_EQ(otra.ciudad, "CANELONES");
    EXPECT_EQ(otra.TipoDocumentoDGI, 2);
    EXPECT_EQ(otra.doy_codigo("TRANSPORTES D'ELIA"), 1);
    EXPECT_EQ(otra.doy_codigo("Transportes d'Elia"), 0);
    EXPECT_EQ(otra.doy_codigo_por_nro_documento("210000000014"), 1);
    EXPECT_EQ(otra.doy_nombre(1), "TRANSPORTES D'ELIA");
    EXPECT_TRUE(otra.existe_nombre("TRANSPORTES D'ELIA", 0));
    EXPECT_FALSE(otra.existe_nombre("TRANSPORTES D'ELIA", 1));

    // Carrier data without a row: loaded empty. An unknown code: false.
    EXPECT_EQ(otra.nro_doc_rep, "");
    EXPECT_FALSE(otra.oea);
    EXPECT_FALSE(otra.cargo(99));
    EXPECT_EQ(otra.nombre, "");
}

// The transport program may keep a name padded with blanks, and documents
// copy it as it stood when issued: a name with or without the blanks finds
// the company, the name as stored first.
TEST_P(EmpresasTest, ANameFindsItsCompanyWithOrWithoutThePaddingBlanks)
{
    empresa e(db());
    const int plata = alta(e, "TRANSPORTES DEL PLATA");
    const int sur = alta(e, "SUR");
    const int surRelleno = alta(e, "SUR2");
    exec(db(), QStringLiteral("update TR600110 set nombre = 'TRANSPORTES DEL PLATA   ' where codigo = %1").arg(plata));
    exec(db(), QStringLiteral("update TR600110 set nombre = 'SUR  ' where codigo = %1").arg(surRelleno));
    const struct {
        const char *nombre;
        int codigo;
    } casos[] = {
        {"TRANSPORTES DEL PLATA", plata},
        {"TRANSPORTES DEL PLATA   ", plata},
        {"  TRANSPORTES DEL PLATA ", plata},
        {"SUR", sur},
        {"SUR  ", surRelleno},
        {"Transportes del Plata", 0},
        {"", 0},
        {"   ", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(e.doy_codigo(QString::fromLatin1(c.nombre)), c.codigo) << '"' << c.nombre << '"';
}

// A key that could not be reserved stops the save: it never writes over
// whatever row holds code 0, and nothing of the company stays half saved.
TEST_P(EmpresasTest, ASaveWithoutAKeyWritesNothing)
{
    // A table whose bare reserving row the engine refuses (not a taken key).
    exec(db(), "create table TR600110 (codigo integer, nombre varchar(240), obligatoria integer not null)");
    exec(db(), "insert into TR600110 (codigo, nombre, obligatoria) values (0, 'CERO', 1)");
    ScriptedDialogs dialogos;
    empresa e(db());
    e.inicializo();
    e.nombre = "NUEVA";
    EXPECT_THROW(e.salvo(), EDatabaseError);
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(scalar(db(), "select nombre from TR600110 where codigo=0").toString(), "CERO");
    EXPECT_EQ(scalar(db(), "select count(*) from TR600111").toInt(), 0);
    EXPECT_EQ(scalar(db(), "select count(*) from TR600010").toInt(), 0);
    // Raised inside the save's transaction: nothing shown before its rollback.
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
}

TEST_P(EmpresasTest, BillingComboListsCategoryThreeWithTheFlag)
{
    empresa e(db());
    alta(e, "ZETA");
    alta(e, "ALFA");
    alta(e, "SIN FACTURA", false);
    alta(e, "");
    // a company of another category only
    exec(db(), "insert into TR600110 (codigo, nombre, facturacion) values (50, 'OTRA CATEGORIA', 1)");
    exec(db(), "insert into TR600111 values (50, 4)");

    const orv::ListaCombo combo = e.cargo_combo(1);
    EXPECT_EQ(combo.textos(), (QStringList{"ALFA", "ZETA"}));
    EXPECT_EQ(combo.items[1].codigo.toInt(), e.doy_codigo("ZETA"));
    EXPECT_TRUE(combo.limpiar);
    EXPECT_FALSE(combo.seleccionUnica);
    EXPECT_EQ(e.cargo_combo(0).items.size(), 3);
}

TEST_P(EmpresasTest, CarrierDataRoundTripKeepsTheDefaultFlag)
{
    empresa e(db());
    const int tres = alta(e, "TRES");
    const int siete = alta(e, "SIETE");
    ASSERT_TRUE(e.cargo(tres));
    e.tipo_doc_rep = 1;
    e.nro_doc_rep = "12345672";
    e.tipo_doc_ex = 4;
    e.nro_doc_ex = "EXT-1";
    e.lugar = "MVD ";
    e.oea = true;
    e.celular = "099";
    e.nroPermiso = "P-9";
    e.nroSeguro = "S-3";
    e.vencimientoSeguro = QDate(2025, 2, 28).startOfDay();
    e.salvo();
    e.seteo_default_cuentaYOrden(tres);
    EXPECT_EQ(e.doy_empresa_por_default(), tres);

    // Saving the company again must not lose its default flag.
    ASSERT_TRUE(e.cargo(tres));
    e.salvo();
    EXPECT_TRUE(e.es_cuentaYOrden_por_default(tres));

    empresa otra(db());
    ASSERT_TRUE(otra.cargo_por_NumDocumento("  EXT-1 "));
    EXPECT_EQ(otra.codigo, tres);
    EXPECT_EQ(otra.id, tres);
    EXPECT_EQ(otra.tipo_doc_rep, 1);
    EXPECT_EQ(otra.nro_doc_rep, "12345672");
    EXPECT_EQ(otra.tipo_doc_ex, 4);
    EXPECT_EQ(otra.lugar, "MVD");
    EXPECT_TRUE(otra.oea);
    EXPECT_EQ(otra.celular, "099");
    EXPECT_EQ(otra.nroPermiso, "P-9");
    EXPECT_EQ(otra.nroSeguro, "S-3");
    EXPECT_EQ(otra.vencimientoSeguro.date(), QDate(2025, 2, 28));
    EXPECT_FALSE(otra.cargo_por_NumDocumento("NADA"));

    // Only one default at a time.
    ASSERT_TRUE(e.cargo(siete));
    e.salvo();
    e.seteo_default_cuentaYOrden(siete);
    EXPECT_EQ(e.doy_empresa_por_default(), siete);
    EXPECT_FALSE(e.es_cuentaYOrden_por_default(tres));
    EXPECT_FALSE(e.es_cuentaYOrden_por_default(99));
}

// The companion program files companies without carrier data. Made the
// default, such a company becomes it; the default before it is not lost on
// the way, and never two at once.
TEST_P(EmpresasTest, ACompanyWithoutCarrierDataBecomesTheDefault)
{
    empresa e(db());
    const int tres = alta(e, "TRES");
    e.seteo_default_cuentaYOrden(tres);
    exec(db(), "insert into TR600110 (codigo, nombre, facturacion) values (40, 'SIN DATOS', 1)");
    exec(db(), "insert into TR600111 values (40, 3)");

    e.seteo_default_cuentaYOrden(40);
    EXPECT_EQ(e.doy_empresa_por_default(), 40);
    EXPECT_TRUE(e.es_cuentaYOrden_por_default(40));
    EXPECT_FALSE(e.es_cuentaYOrden_por_default(tres));
    EXPECT_EQ(scalar(db(), "select count(*) from TR600010 where cuentaYOrden = 1").toInt(), 1);
    // Its carrier data load empty.
    ASSERT_TRUE(e.cargo(40));
    EXPECT_EQ(e.nro_doc_rep, "");
    EXPECT_FALSE(e.oea);

    // Back to the first: the row made for it stays, without the flag.
    e.seteo_default_cuentaYOrden(tres);
    EXPECT_EQ(e.doy_empresa_por_default(), tres);
    EXPECT_FALSE(e.es_cuentaYOrden_por_default(40));
}

TEST_P(EmpresasTest, NumberingPerCountry)
{
    const QString anio = QDate::currentDate().toString("yy");
    empresa e(db());
    const int cod = alta(e, "NUMERADA");
    ASSERT_TRUE(e.cargo(cod));
    Numeracion &general = e.Numeraciones.add();
    general.pais = 0;
    general.crt = 125;
    general.mic = 7;
    general.formato_crt = "UY@000000";
    general.formato_mic = "MIC@0000";
    Numeracion &brasil = e.Numeraciones.add();
    brasil.pais = 76;
    brasil.crt = 42;
    brasil.formato_crt = "CRT@YY@00000";
    e.salvo();

    empresa c(db());
    ASSERT_TRUE(c.cargo(cod));
    ASSERT_EQ(c.Numeraciones.count(), 2);
    int numero = -1;
    EXPECT_EQ(c.numero_documento("CRT", 76, numero), "CRT" + anio + "00042");
    EXPECT_EQ(numero, 42);
    // A country without a row of its own takes country 0's.
    EXPECT_EQ(c.numero_documento("CRT", 32, numero), "UY000125");
    EXPECT_EQ(numero, 125);
    EXPECT_EQ(c.numero_documento("MIC", 32, numero), "MIC0007");
    EXPECT_EQ(c.numero_documento("XXX", 32, numero), "");
    EXPECT_EQ(numero, 0);
    // ... except for the exact-country formatter, which offers the same
    // number as numero_documento where the country has a row.
    EXPECT_EQ(c.doyNumeroFormateadoPorEmpresaPais("CRT", 32, numero), "");
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(c.doyNumeroFormateadoPorEmpresaPais("CRT", 76, numero), "CRT" + anio + "00042");
    EXPECT_EQ(numero, 42);

    // Using number 42 makes 43 the next.
    c.seteo_ultimo("CRT", 76, 42);
    empresa d(db());
    ASSERT_TRUE(d.cargo(cod));
    EXPECT_EQ(d.numero_documento("CRT", 76, numero), "CRT" + anio + "00043");

    // A number typed by hand moves the sequence past it when it formats back.
    EXPECT_TRUE(d.seteo_ultimoNew("CRT", "CRT" + anio + "00050", 76, 0));
    EXPECT_EQ(d.numero_documento("CRT", 76, numero), "CRT" + anio + "00051");
    EXPECT_FALSE(d.seteo_ultimoNew(
        "CRT", "CRT" + QString("%1").arg((anio.toInt() + 1) % 100, 2, 10, QChar('0')) + "00060", 76, 0));
    EXPECT_TRUE(d.seteo_ultimoNew("CRT", "XYZ" + anio + "00070", 76, 0));
    ASSERT_TRUE(d.cargo(cod));
    EXPECT_EQ(d.numero_documento("CRT", 76, numero), "CRT" + anio + "00051");

    // Saving the collection replaces every row of the company.
    d.Numeraciones.clear();
    d.Numeraciones.add().formato_crt = "SOLO";
    d.salvo();
    EXPECT_EQ(scalar(db(), QString("select count(*) from TR600018 where codigo=%1").arg(cod)).toInt(), 1);
    ASSERT_TRUE(d.cargo(cod));
    EXPECT_EQ(d.numero_documento("CRT", 76, numero), "SOLO");
}

// Each workstation holds the numbering as it loaded it. Using a number
// moves only that sequence: the sequences another workstation advanced in
// the meantime are not put back to what this one loaded, which would hand
// out their numbers again.
TEST_P(EmpresasTest, UsingANumberKeepsTheSequencesAnotherWorkstationAdvanced)
{
    const int cod = alta_con_numeraciones("DOS PUESTOS");
    ASSERT_FALSE(HasFailure());

    empresa uno(db()), otro(db());
    ASSERT_TRUE(uno.cargo(cod));
    ASSERT_TRUE(otro.cargo(cod));
    // Each step uses a number on one workstation; the next numbers are then
    // read as a third workstation loads them.
    struct Paso {
        empresa *puesto;
        const char *tipo;
        int pais;
        const char *tecleado; // a number typed by hand; null: the number offered
        int usado;
        int crt0, mic0, crt76, mic76;
    } pasos[] = {
        {&uno, "MIC", 0, nullptr, 20, 10, 21, 86, 96},  {&otro, "CRT", 0, nullptr, 10, 11, 21, 86, 96},
        {&uno, "MIC", 76, "M0096", 0, 11, 21, 86, 97},  {&otro, "CRT", 76, "C0086", 0, 11, 21, 87, 97},
        {&uno, "CRT", 32, nullptr, 11, 12, 21, 87, 97}, // a country without a row of its own
    };
    for (const Paso &p : pasos) {
        if (p.tecleado)
            ASSERT_TRUE(p.puesto->seteo_ultimoNew(p.tipo, p.tecleado, p.pais, p.usado));
        else
            p.puesto->seteo_ultimo(p.tipo, p.pais, p.usado);
        empresa leida(db());
        ASSERT_TRUE(leida.cargo(cod));
        int crt0 = 0, mic0 = 0, crt76 = 0, mic76 = 0;
        leida.numero_documento("CRT", 0, crt0);
        leida.numero_documento("MIC", 0, mic0);
        leida.numero_documento("CRT", 76, crt76);
        leida.numero_documento("MIC", 76, mic76);
        EXPECT_EQ(QList<int>({crt0, mic0, crt76, mic76}), QList<int>({p.crt0, p.mic0, p.crt76, p.mic76}))
            << p.tipo << " " << p.pais << " " << p.usado;
    }
    EXPECT_EQ(scalar(db(), QString("select count(*) from TR600018 where codigo=%1").arg(cod)).toInt(), 2);

    // A country row this workstation added but never stored is stored whole.
    Numeracion &argentina = uno.Numeraciones.add();
    argentina.pais = 32;
    argentina.formato_crt = "AR@000";
    uno.seteo_ultimo("CRT", 32, 4);
    empresa leida(db());
    ASSERT_TRUE(leida.cargo(cod));
    int numero = 0;
    EXPECT_EQ(leida.numero_documento("CRT", 32, numero), "AR005");
    EXPECT_EQ(leida.numero_documento("CRT", 0, numero), "C0012");
    EXPECT_EQ(scalar(db(), QString("select count(*) from TR600018 where codigo=%1").arg(cod)).toInt(), 3);
}

// A workstation that records a number it was offered before another one
// moved the same sequence past it must not move the sequence back: the
// numbers in between would be offered a second time. It reads the sequence
// where the table has it instead.
TEST_P(EmpresasTest, ANumberRecordedLateNeverMovesItsSequenceBack)
{
    // Another workstation uses the two numbers it is offered first; then the
    // late one records the number it used: the first the other used, its
    // last, or one past both, which still moves the sequence on.
    const struct {
        const char *tipo;
        int pais; // 32 has no row of its own: country 0's sequence
        int tarde;
        int siguiente;
    } casos[] = {
        {"CRT", 0, 10, 12}, {"MIC", 76, 96, 98}, {"CRT", 32, 10, 12}, {"MIC", 0, 21, 22}, {"CRT", 76, 90, 91},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.tipo).arg(c.pais).toStdString());
        const int cod = alta_con_numeraciones(QString("PUESTOS %1 %2").arg(c.tipo).arg(c.pais));
        ASSERT_FALSE(HasFailure());
        empresa tarde(db()), otro(db());
        ASSERT_TRUE(tarde.cargo(cod));
        ASSERT_TRUE(otro.cargo(cod));
        int numero = 0;
        otro.numero_documento(c.tipo, c.pais, numero);
        otro.seteo_ultimo(c.tipo, c.pais, numero);
        otro.numero_documento(c.tipo, c.pais, numero);
        otro.seteo_ultimo(c.tipo, c.pais, numero);

        tarde.seteo_ultimo(c.tipo, c.pais, c.tarde);
        empresa leida(db());
        ASSERT_TRUE(leida.cargo(cod));
        leida.numero_documento(c.tipo, c.pais, numero);
        EXPECT_EQ(numero, c.siguiente);
        tarde.numero_documento(c.tipo, c.pais, numero);
        EXPECT_EQ(numero, c.siguiente);
    }
}

TEST_P(EmpresasTest, LaterRowOfTheSameCountryWins)
{
    empresa e(db());
    alta(e, "DOBLE");
    e.Numeraciones.add().formato_mic = "A@0";
    Numeracion &segunda = e.Numeraciones.add();
    segunda.formato_mic = "B@0";
    segunda.mic = 3;
    int numero = 0;
    EXPECT_EQ(e.numero_documento("MIC", 0, numero), "B3");
}

ORV_DB_TEST_SUITE(EmpresasTest);
