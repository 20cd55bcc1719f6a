// SPDX-License-Identifier: LicenseRef-Orvelina
// Clients: master, billing and freight data on both engines, document types,
// the receiver check, adenda lines and the migration of freight clients.
#include "antesdesentencia.h"
#include "arnes.h"
#include "fallaensentencia.h"
#include "masterdata/clientes.h"
#include "masterdata/paises.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

class ClientesTest : public DbTest {
protected:
    // A client with every field set; the document types as given.
    static void lleno(clientes &c, const QString &nombre, int tipo, int tipoDgi)
    {
        c.inicializo();
        c.Nombre = nombre;
        c.Direccion = "Rambla 25 de Agosto 1";
        c.NumeroDocumento = "211234560019";
        c.NumeroDocumentoEFact = "211234560019E";
        c.TipoDocumento = tipo;
        c.TipoDocumentoDGI = tipoDgi;
        c.Pais = 858;
        c.NumeroTelefono = "2915 0000";
        c.diasCredito = 45;
        c.razonSocial = "O'Neill S.A.";
        c.TipoDocumentoPDF = "RUT";
        c.ciudad = "MONTEVIDEO";
        c.telefono1 = "099 123";
        c.telefono2 = "099 456";
        c.fax = "2915 0001";
        c.contacto1 = "Ana";
        c.contacto2 = "Luis";
        c.email = "ana@example.com";
        c.facturacion = 1;
        c.Despachante = 1;
    }
};

TEST_P(ClientesTest, SaveAndLoadEveryDocumentTypeWithItsTaxAuthorityType)
{
    struct Caso {
        int tipo;        // local type
        int dgiGuardado; // stored tax-authority type
        int dgiCargado;  // after loading
    } casos[] = {{1, 0, 3}, {2, 0, 2}, {3, 0, 5}, {7, 0, 0}, {1, 4, 4}, {7, 6, 6}};
    clientes escribe(db(), db());
    clientes lee(db(), db());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << "tipo " << caso.tipo << " dgi " << caso.dgiGuardado);
        lleno(escribe, QString("Cliente %1-%2").arg(caso.tipo).arg(caso.dgiGuardado), caso.tipo, caso.dgiGuardado);
        ASSERT_TRUE(escribe.salvo(true));
        const int codigo = escribe.Codigo;
        EXPECT_GT(codigo, 0);

        lee.inicializo();
        ASSERT_TRUE(lee.cargo(codigo, true));
        EXPECT_EQ(lee.Nombre, escribe.Nombre);
        EXPECT_EQ(lee.Direccion, "Rambla 25 de Agosto 1");
        EXPECT_EQ(lee.NumeroDocumento, "211234560019");
        EXPECT_EQ(lee.NumeroDocumentoEFact, "211234560019E");
        EXPECT_EQ(lee.TipoDocumento, caso.tipo);
        EXPECT_EQ(lee.TipoDocumentoDGI, caso.dgiCargado);
        EXPECT_EQ(lee.Pais, 858);
        EXPECT_EQ(lee.NumeroTelefono, "2915 0000");
        EXPECT_FALSE(lee.Inactivo);
        EXPECT_EQ(lee.diasCredito, 45);
        EXPECT_EQ(lee.razonSocial, "O'Neill S.A.");
        EXPECT_EQ(lee.TipoDocumentoPDF, "RUT");
        EXPECT_EQ(lee.departamento(), "MONTEVIDEO");
        EXPECT_EQ(lee.telefono1, "099 123");
        EXPECT_EQ(lee.telefono2, "099 456");
        EXPECT_EQ(lee.fax, "2915 0001");
        EXPECT_EQ(lee.contacto1, "Ana");
        EXPECT_EQ(lee.contacto2, "Luis");
        EXPECT_EQ(lee.mailFact(), "ana@example.com");
        EXPECT_EQ(lee.facturacion, 1);
        EXPECT_EQ(lee.Despachante, 1);
        // The derived type lives in memory until the client is saved.
        EXPECT_EQ(scalar(db(), QString("select tipodocumentoDGI from iclientes where codigo=%1").arg(codigo)).toInt(),
                  caso.dgiGuardado);
        EXPECT_EQ(scalar(db(), QString("select nombre from TR600001 where codigo=%1").arg(codigo)).toString(),
                  escribe.Nombre);
    }
}

TEST_P(ClientesTest, LoadersKeepOrClearAsTheyShould)
{
    clientes c(db(), db());
    EXPECT_EQ(c.doy_proximo_codigo(), 1);
    EXPECT_FALSE(c.cargo(5, false));
    EXPECT_EQ(c.doy_nombre(5), "");
    EXPECT_EQ(c.doy_codigo("NADIE"), 0);

    lleno(c, "ACME", 2, 0);
    ASSERT_TRUE(c.salvo(false));
    const int acme = c.Codigo;
    // Saving again without clearing updates the same row.
    c.Direccion = "Otra";
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(scalar(db(), "select count(*) from iclientes").toInt(), 1);
    EXPECT_EQ(c.doy_proximo_codigo(), acme + 1);

    // A failed load keeps the held client.
    EXPECT_FALSE(c.cargo_por_id(999, false));
    EXPECT_EQ(c.Nombre, "ACME");

    c.inicializo();
    EXPECT_TRUE(c.cargo("ACME", false));
    EXPECT_EQ(c.Codigo, acme);
    EXPECT_EQ(c.ciudad, "MONTEVIDEO");
    EXPECT_EQ(c.telefono1, ""); // the load by name reads only the city
    EXPECT_EQ(c.doy_rut(acme), "211234560019");
    EXPECT_EQ(c.doy_pais(acme), 858);
    c.inicializo();
    EXPECT_TRUE(c.cargo_por_ruc("211234560019", false));
    EXPECT_EQ(c.Codigo, acme);

    // doy_rut gives the number of RUT clients only.
    lleno(c, "PEREZ", 1, 0);
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(c.doy_rut(c.Codigo), "");
}

TEST_P(ClientesTest, TheTwoSharedObjectsHoldTheirOwnClient)
{
    clientes pantallas(db(), db());
    clientes documentos(db(), db());
    lleno(pantallas, "UNO", 1, 0);
    ASSERT_TRUE(pantallas.salvo(false));
    lleno(pantallas, "DOS", 1, 0);
    ASSERT_TRUE(pantallas.salvo(false));
    ASSERT_TRUE(pantallas.cargo_nombre("UNO", false));
    ASSERT_TRUE(documentos.cargo_nombre("DOS", false));
    EXPECT_EQ(pantallas.Nombre, "UNO");
    EXPECT_EQ(documentos.Nombre, "DOS");
}

TEST_P(ClientesTest, RutAndIdentityCardChecks)
{
    clientes c(db(), db());
    struct Caso {
        int tipo, dgi;
        bool ruc, cedula;
    } casos[] = {
        {2, 0, true, false}, {1, 0, false, true}, {2, 3, false, true}, {1, 2, true, false}, {3, 0, false, false}};
    for (const Caso &caso : casos) {
        c.TipoDocumento = caso.tipo;
        c.TipoDocumentoDGI = caso.dgi;
        EXPECT_EQ(c.esRuc(c.TipoDocumento), caso.ruc) << caso.tipo << "/" << caso.dgi;
        EXPECT_EQ(c.esCedula(c.TipoDocumento), caso.cedula) << caso.tipo << "/" << caso.dgi;
    }

    struct Numero {
        int tipo;
        QString escrito, normalizado;
    } numeros[] = {{2, "21.123456.001-9", "211234560019"},
                   {2, "00211234560019", "211234560019"},
                   // A RUT that begins with 0 keeps its twelve digits.
                   {2, "010101010017", "010101010017"},
                   {2, "01.010101.001-7", "010101010017"},
                   {2, "0010101010017", "010101010017"},
                   {2, "00123", "123"},
                   {2, "ABC", "0"},
                   {2, "000", "0"},
                   {3, "AB-123.4", "AB-123.4"}};
    for (const Numero &n : numeros) {
        c.TipoDocumento = n.tipo;
        c.NumeroDocumento = n.escrito;
        c.Normalizo_Cedula_para_DGI();
        EXPECT_EQ(c.NumeroDocumento, n.normalizado) << n.escrito.toStdString();
    }
}

// The check tells what is missing and shows nothing itself: the form shows
// the text.
TEST_P(ClientesTest, ReceiverCheckNamesWhatIsMissing)
{
    ScriptedDialogs dialogos;
    clientes c(db(), db());
    c.inicializo();
    c.Nombre = "ACME";
    c.Direccion = "  ";
    EXPECT_EQ(c.faltan_datos_dgi(), "ACME : Debe indicar Direccion del Receptor\rDebe indicar Ciudad del "
                                    "Receptor\rDebe indicar Pais del Receptor\r");
    c.Direccion = "Calle 1";
    c.ciudad = "SALTO";
    EXPECT_EQ(c.faltan_datos_dgi(), "ACME : Debe indicar Pais del Receptor\r");
    QStringList avisos;
    const auto anoto = [&](const QString &t) { avisos << t; };
    EXPECT_FALSE(c.validar_datos_dgi(anoto));
    EXPECT_EQ(avisos, QStringList{"ACME : Debe indicar Pais del Receptor\r"});
    c.Pais = 858;
    EXPECT_EQ(c.faltan_datos_dgi(), QString());
    EXPECT_TRUE(c.validar_datos_dgi(anoto));
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(dialogos.messages.isEmpty());
}

// The database failing at each statement of a client's save in turn, new
// and then changed, as "Aceptar" is pressed again and again: each failure
// is told and leaves every row as it was (a new client's code given back);
// the save that works stores master, billing, freight and adenda rows once.
TEST_P(ClientesTest, ASaveFailingAtAnyStatementLeavesEveryRowAndTheNextStoresItWhole)
{
    clientes c(db(), db());
    lleno(c, "Importadora del Este", 2, 2);
    c.setAdenda("Entregar de 8 a 12");
    for (const char *cambio : {"nuevo", "cambiado"}) {
        SCOPED_TRACE(cambio);
        const QStringList antes = todas_las_filas(db());
        const int codigo = c.Codigo;
        EXPECT_GT(fallo_cada_sentencia(
                      db(),
                      [&] {
                          return Intento{c.salvo(true), QStringLiteral("No se pudo guardar el cliente")};
                      },
                      [&] {
                          const QStringList despues = todas_las_filas(db());
                          EXPECT_EQ(despues, antes) << filas_cambiadas(antes, despues);
                          EXPECT_EQ(c.Codigo, codigo);
                      }),
                  3);
        const QString k = QString::number(c.Codigo);
        EXPECT_EQ(filas_sql(db(), "select codigo, nombre, diasCredito from iclientes"),
                  QStringList{k + "|" + c.Nombre + "|45"});
        EXPECT_EQ(filas_sql(db(), "select codigo, nombre, CIUNOM from TR600001"),
                  QStringList{k + "|" + c.Nombre + "|MONTEVIDEO"});
        EXPECT_EQ(filas_sql(db(), "select codigo, texto from iclientesAdendas"), QStringList{k + "|" + c.Adenda()});
        c.Nombre = "Importadora del Oeste";
        c.diasCredito = 45;
        c.setAdenda("Entregar de 14 a 18");
    }
}

TEST_P(ClientesTest, AdendaIsKeptIn240CharacterLines)
{
    const QString texto = QString(240, 'a') + QString(240, 'b') + QString(20, 'c');
    clientes c(db(), db());
    lleno(c, "ACME", 2, 0);
    c.setAdenda(texto);
    ASSERT_EQ(c.lineasAdenda().size(), 3);
    EXPECT_EQ(c.lineasAdenda()[2], QString(20, 'c'));
    ASSERT_TRUE(c.salvo(true));
    const QString donde = QString(" from iclientesAdendas where codigo=%1").arg(c.Codigo);
    EXPECT_EQ(scalar(db(), "select count(*)" + donde).toInt(), 3);
    EXPECT_EQ(scalar(db(), "select texto" + donde + " and orden=1").toString(), QString(240, 'b'));
    EXPECT_EQ(scalar(db(), "select texto" + donde + " and orden=2").toString(), QString(20, 'c'));

    clientes otro(db(), db());
    ASSERT_TRUE(otro.cargo(c.Codigo, true));
    // The pieces joined give the text back as it was set.
    EXPECT_EQ(otro.Adenda(), texto);
    // A second load replaces the lines, and a save after it stores them once.
    ASSERT_TRUE(otro.cargo(c.Codigo, true));
    EXPECT_EQ(otro.lineasAdenda().size(), 3);
    ASSERT_TRUE(otro.salvo(true));
    EXPECT_EQ(scalar(db(), "select count(*)" + donde).toInt(), 3);

    // A shorter adenda replaces the stored lines; an empty one leaves none.
    c.setAdenda("corta");
    ASSERT_TRUE(c.salvo(true));
    EXPECT_EQ(scalar(db(), "select count(*)" + donde).toInt(), 1);
    c.setAdenda("");
    EXPECT_TRUE(c.lineasAdenda().isEmpty());
    ASSERT_TRUE(c.salvo(true));
    EXPECT_EQ(scalar(db(), "select count(*)" + donde).toInt(), 0);
}

TEST_P(ClientesTest, SavingKeepsTheFreightRowsOtherColumns)
{
    clientes c(db(), db());
    exec(db(), "alter table TR600001 add codOld integer");
    lleno(c, "ACME", 2, 0);
    ASSERT_TRUE(c.salvo(false));
    exec(db(), QString("update TR600001 set codOld = 77 where codigo=%1").arg(c.Codigo));
    c.ciudad = "SALTO";
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(scalar(db(), QString("select codOld from TR600001 where codigo=%1").arg(c.Codigo)).toInt(), 77);
    EXPECT_EQ(scalar(db(), QString("select ciunom from TR600001 where codigo=%1").arg(c.Codigo)).toString(), "SALTO");

    // A client without a freight row gets one.
    exec(db(), QString("delete from TR600001 where codigo=%1").arg(c.Codigo));
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(scalar(db(), "select count(*) from TR600001").toInt(), 1);
}

// The freight row is written last; when it cannot be (an e-mail wider than
// its column: PostgreSQL refuses it), nothing of the save stays. A new
// client left in the master would keep its name taken while never being
// offered for billing.
TEST_P(ClientesTest, ASaveWhoseFreightRowFailsLeavesTheClientAsItWas)
{
    // The freight table with its mail column held to its width on every
    // engine (SQLite does not enforce a declared width by itself).
    exec(db(), "create table TR600001 (codigo integer, nombre varchar(240), domicilio varchar(240), pais integer, "
               "tipo_doc integer, nro_doc varchar(30), CIUNOM varchar(100), telefono varchar(100), "
               "telefono2 varchar(100), fax varchar(100), contacto varchar(100), contacto2 varchar(100), "
               "mail varchar(200) check (length(mail) <= 200), despachante integer, facturacion integer)");
    const QString ancho(201, u'a');
    clientes c(db(), db());
    auto cuenta = [&](const QString &tabla) { return scalar(db(), "select count(*) from " + tabla).toInt(); };

    lleno(c, "NUEVO", 2, 0);
    c.setAdenda("PRIMERA LINEA");
    c.email = ancho;
    EXPECT_FALSE(c.salvo(true));
    EXPECT_EQ(c.Codigo, 0);
    EXPECT_EQ(cuenta("iclientes"), 0);
    EXPECT_EQ(cuenta("iclientesAdendas"), 0);
    EXPECT_EQ(cuenta("TR600001"), 0);
    // Mended, the same client saves under the first code.
    c.email = "ana@example.com";
    ASSERT_TRUE(c.salvo(true));
    EXPECT_EQ(c.Codigo, 1);

    // A stored client keeps what it had.
    c.Direccion = "OTRA DIRECCION";
    c.diasCredito = 90;
    c.setAdenda("OTRA ADENDA");
    c.email = ancho;
    EXPECT_FALSE(c.salvo(true));
    EXPECT_EQ(scalar(db(), "select direccion from iclientes where codigo=1").toString(), "Rambla 25 de Agosto 1");
    EXPECT_EQ(scalar(db(), "select diasCredito from iclientes where codigo=1").toInt(), 45);
    EXPECT_EQ(scalar(db(), "select texto from iclientesAdendas where codigo=1").toString(), "PRIMERA LINEA");
    EXPECT_EQ(scalar(db(), "select mail from TR600001 where codigo=1").toString(), "ana@example.com");
}

TEST_P(ClientesTest, FreightClientsFillAnEmptyMaster)
{
    // The freight table of an older installation, with clients 4, 9 and one
    // without a code.
    exec(db(), "create table TR600001 (codigo integer, nombre varchar(240), domicilio varchar(240), pais integer, "
               "tipo_doc integer, nro_doc varchar(30), CIUNOM varchar(100), telefono varchar(100), "
               "telefono2 varchar(100), fax varchar(100), contacto varchar(100), contacto2 varchar(100), "
               "mail varchar(200), despachante integer, facturacion integer)");
    exec(db(), "insert into TR600001 (codigo, nombre, domicilio, pais, tipo_doc, nro_doc) values "
               "(4, 'CUATRO', 'Dir 4', 858, 2, '210000000014')");
    exec(db(), "insert into TR600001 (codigo, nombre, domicilio, pais, tipo_doc, nro_doc) values "
               "(9, 'NUEVE', 'Dir 9', 32, 1, '12345672')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (0, 'SIN CODIGO', 76, 3, 'P1')");

    clientes primero(db(), db());
    EXPECT_EQ(scalar(db(), "select count(*) from iclientes").toInt(), 3);
    clientes c(db(), db());
    ASSERT_TRUE(c.cargo(4, false));
    EXPECT_EQ(c.Nombre, "CUATRO");
    EXPECT_EQ(c.Direccion, "Dir 4");
    EXPECT_EQ(c.NumeroDocumentoEFact, "210000000014");
    EXPECT_EQ(c.diasCredito, 30);
    EXPECT_EQ(c.TipoDocumentoDGI, 2);
    ASSERT_TRUE(c.cargo(9, false));
    EXPECT_EQ(c.Pais, 32);
    EXPECT_EQ(c.TipoDocumentoDGI, 3);
    // A freight client without a code takes the next free one.
    const int sinCodigo = c.doy_codigo("SIN CODIGO");
    EXPECT_GT(sinCodigo, 0);
    EXPECT_NE(sinCodigo, 4);
    EXPECT_NE(sinCodigo, 9);
    ASSERT_TRUE(c.cargo(sinCodigo, false));
    EXPECT_EQ(c.diasCredito, 30);
    // The second object finds the master filled: nothing more is copied.
    EXPECT_EQ(scalar(db(), "select count(*) from iclientes").toInt(), 3);
}

// The transport program adds freight parties (consignees, senders) to
// TR600001 under codes of its own; a client new to the master must not take
// one of them, or its save writes over that party's freight row.
TEST_P(ClientesTest, ANewClientTakesACodeNoFreightPartyHolds)
{
    clientes c(db(), db());
    lleno(c, "ACME", 2, 0);
    ASSERT_TRUE(c.salvo(false));
    ASSERT_EQ(c.Codigo, 1);
    exec(db(), "insert into TR600001 (codigo, nombre, domicilio, nro_doc) values (2, 'CONSIGNATARIO SA', 'Ruta 5', "
               "'210000000022')");

    lleno(c, "NUEVO", 2, 0);
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(c.Codigo, 3);
    EXPECT_EQ(scalar(db(), "select nombre from TR600001 where codigo=2").toString(), "CONSIGNATARIO SA");
    EXPECT_EQ(scalar(db(), "select domicilio from TR600001 where codigo=2").toString(), "Ruta 5");
    EXPECT_EQ(scalar(db(), "select count(*) from iclientes where codigo=2").toInt(), 0);
    EXPECT_EQ(scalar(db(), "select nombre from TR600001 where codigo=3").toString(), "NUEVO");
}

// A freight client without a code, copied before one whose code is the
// master's next, must not take that code: the later copy would replace it.
TEST_P(ClientesTest, AFreightClientWithoutCodeKeepsItsPlaceInTheMaster)
{
    exec(db(), "create table TR600001 (codigo integer, nombre varchar(240), domicilio varchar(240), pais integer, "
               "tipo_doc integer, nro_doc varchar(30), CIUNOM varchar(100), telefono varchar(100), "
               "telefono2 varchar(100), fax varchar(100), contacto varchar(100), contacto2 varchar(100), "
               "mail varchar(200), despachante integer, facturacion integer)");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (0, 'SIN CODIGO', 76, 3, 'P1')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (1, 'UNO', 858, 2, "
               "'210000000014')");

    clientes c(db(), db());
    EXPECT_EQ(scalar(db(), "select count(*) from iclientes").toInt(), 2);
    EXPECT_EQ(c.doy_nombre(1), "UNO");
    const int sinCodigo = c.doy_codigo("SIN CODIGO");
    EXPECT_GT(sinCodigo, 1);
    EXPECT_EQ(scalar(db(), QString("select count(*) from TR600001 where codigo=%1").arg(sinCodigo)).toInt(), 0);
}

// The first start copies the freight clients into the empty master. A copy
// the database stops half way leaves the master as empty as it was: the
// next start, finding clients there, would take the copy as done and never
// copy the rest.
TEST_P(ClientesTest, AFreightCopyStoppedHalfWayIsDoneWholeAtTheNextStart)
{
    {
        clientes tablas(db(), db());
    }
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (4, 'CUATRO', 858, 2, "
               "'210000000014')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (9, 'NUEVE', 32, 1, '12345672')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (0, 'SIN CODIGO', 76, 3, 'P1')");
    int detenidas = 0;
    for (int n = 1;; ++n) {
        exec(db(), "delete from iclientes where 1=1");
        // Each start opens its own connection, on which the copy is tried once.
        std::unique_ptr<DBConn> inicio = openSecond();
        ASSERT_TRUE(inicio);
        bool detenida = false;
        QString sentencia;
        {
            FallaEnSentencia falla(inicio.get(), n);
            try {
                clientes c(inicio.get(), inicio.get());
            } catch (const std::exception &) {
                detenida = true;
            }
            n = std::max(n, falla.fallada());
            if (falla.fallada() == 0)
                break;
            sentencia = falla.sentencia();
        }
        // A client whose own save fails is passed over, and the copy goes on:
        // the others are stored (on PostgreSQL too, where the failed
        // statement must not doom the copy's transaction).
        if (!detenida) {
            const QStringList copiados = filas_sql(db(), "select nombre from iclientes where diasCredito = 30");
            EXPECT_GE(copiados.size(), 2) << sentencia.toStdString() << ": " << copiados.join(", ").toStdString();
            continue;
        }
        SCOPED_TRACE(sentencia.toStdString());
        ++detenidas;
        EXPECT_FALSE(hay_transaccion_abierta());
        std::unique_ptr<DBConn> siguiente = openSecond();
        ASSERT_TRUE(siguiente);
        clientes c(siguiente.get(), siguiente.get());
        EXPECT_EQ(filas_sql(db(), "select nombre, diasCredito from iclientes order by nombre"),
                  (QStringList{"CUATRO|30", "NUEVE|30", "SIN CODIGO|30"}));
        EXPECT_EQ(filas_sql(db(), "select codigo from iclientes where codigo in (4, 9) order by codigo"),
                  (QStringList{"4", "9"}));
    }
    EXPECT_GE(detenidas, 2);
}

// Two workstations start at once on a master still empty. The second,
// starting while the first is copying the freight clients, waits for that
// copy and finds it done: copying them again would put a freight client
// without a code in the master twice, or stop its start on a code the first
// has just taken.
TEST_P(ClientesTest, AWorkstationStartingWhileAnotherCopiesTheFreightClientsCopiesNothingAgain)
{
    {
        clientes tablas(db(), db());
    }
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (4, 'CUATRO', 858, 2, "
               "'210000000014')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (9, 'NUEVE', 32, 1, '12345672')");
    exec(db(), "insert into TR600001 (codigo, nombre, pais, tipo_doc, nro_doc) values (0, 'SIN CODIGO', 76, 3, 'P1')");
    exec(db(), "delete from iclientes where 1=1");

    // The first workstation is held a while at the first client it writes.
    std::promise<void> copiando;
    std::future<void> enCopia = copiando.get_future();
    std::atomic<std::thread::id> primero;
    bool retenido = false;
    AntesDeSentencia antes([&](const QString &sentencia) {
        if (std::this_thread::get_id() != primero.load() || retenido ||
            !sentencia.contains(QLatin1String("insert into iclientes"), Qt::CaseInsensitive))
            return;
        retenido = true;
        copiando.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    std::thread puesto([&] {
        primero = std::this_thread::get_id();
        try {
            std::unique_ptr<DBConn> inicio = openSecond();
            if (!inicio)
                throw std::runtime_error("no second connection");
            clientes c(inicio.get(), inicio.get());
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the first workstation: " << e.what();
        }
        if (!retenido)
            copiando.set_value();
    });
    ASSERT_EQ(enCopia.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    std::unique_ptr<DBConn> segundo = openSecond();
    ASSERT_TRUE(segundo);
    try {
        clientes c(segundo.get(), segundo.get());
    } catch (const std::exception &e) {
        ADD_FAILURE() << "the second workstation: " << e.what();
    }
    puesto.join();
    EXPECT_TRUE(retenido);
    EXPECT_EQ(filas_sql(db(), "select nombre from iclientes order by nombre"),
              (QStringList{"CUATRO", "NUEVE", "SIN CODIGO"}));
}

TEST_P(ClientesTest, AnOlderMasterGainsItsLateColumns)
{
    exec(db(), "create table iclientes(codigo integer, nombre varchar(240), direccion varchar(240), "
               "tipodocumento integer, numerodocumento varchar(100), numerodocumentoefact varchar(100), "
               "pais integer, inactivo integer)");
    exec(db(), "insert into iclientes (codigo, nombre, tipodocumento, inactivo) values (3, 'VIEJO', 1, 0)");
    clientes c(db(), db());
    ASSERT_TRUE(c.cargo(3, true));
    EXPECT_EQ(c.Nombre, "VIEJO");
    EXPECT_EQ(c.NumeroTelefono, "");
    EXPECT_EQ(c.diasCredito, 0);
    EXPECT_EQ(c.razonSocial, "");
    EXPECT_EQ(c.TipoDocumentoDGI, 3);
    c.diasCredito = 60;
    c.razonSocial = "VIEJO SRL";
    ASSERT_TRUE(c.salvo(false));
    EXPECT_EQ(c.DoyDiasCreditoPorCodigo(3), 60);
    EXPECT_EQ(c.DoyRazonSocialPorCodigo(3), "VIEJO SRL");
}

TEST_P(ClientesTest, BillingListsAndNameChecks)
{
    clientes c(db(), db());
    struct Alta {
        QString nombre;
        int facturacion;
        bool inactivo;
    } altas[] = {{"Beta", 1, false}, {"Alfa", 2, false}, {"", 1, false}, {"GAMMA", 0, false}, {"Delta", 1, true}};
    for (const Alta &a : altas) {
        lleno(c, a.nombre, 1, 0);
        c.facturacion = a.facturacion;
        c.Inactivo = a.inactivo;
        ASSERT_TRUE(c.salvo(false));
    }
    const orv::ListaCombo combo = c.cargo_combo_factura();
    // Delta is inactive, still offered for billing.
    EXPECT_EQ(combo.textos(), (QStringList{"ALFA", "BETA", "DELTA"}));
    EXPECT_EQ(combo.items[0].codigo.toInt(), c.doy_codigo("Alfa"));

    const orv::FilasLista lista = c.cargo_lv_factura();
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista[1].textos, QStringList{"Alfa"});
    EXPECT_EQ(lista[1].dato.toInt(), c.doy_codigo("Alfa"));

    // The client combo leaves out empty names and, unless asked, inactive clients.
    EXPECT_EQ(c.cargo_combo(false).textos(), (QStringList{"Alfa", "Beta", "GAMMA"}));
    EXPECT_EQ(c.cargo_combo(true).items.size(), 4);

    // Another active client holds the name; an inactive one does not count.
    c.inicializo();
    EXPECT_TRUE(c.existe_nombre("GAMMA"));
    EXPECT_FALSE(c.existe_nombre("Delta"));
    ASSERT_TRUE(c.cargo_nombre("GAMMA", false));
    EXPECT_FALSE(c.existe_nombre("GAMMA"));
    EXPECT_TRUE(c.bajo(c.Codigo));
    c.inicializo();
    EXPECT_FALSE(c.existe_nombre("GAMMA"));
}

// The master's lists: by country, by document number (blank numbers left
// out), and the list view captioned by business name, each row carrying
// the client's code; inactive clients only when asked.
TEST_P(ClientesTest, MasterListsByCountryDocumentAndBusinessName)
{
    clientes c(db(), db());
    struct Alta {
        QString nombre;
        int pais;
        QString documento, razon;
        bool inactivo;
    } altas[] = {{"Beta", 858, " 123 ", "   ", false},
                 {"Alfa", 32, "", "ZZ SA", false},
                 {"Gamma", 858, "456", "GAMMA SRL", true}};
    QHash<QString, int> codigos;
    for (const Alta &a : altas) {
        lleno(c, a.nombre, 1, 0);
        c.Pais = a.pais;
        c.NumeroDocumento = a.documento;
        c.razonSocial = a.razon;
        c.Inactivo = a.inactivo;
        ASSERT_TRUE(c.salvo(false));
        codigos[a.nombre] = c.Codigo;
    }
    const QString beta = "Beta=" + QString::number(codigos["Beta"]);
    const QString alfa = "Alfa=" + QString::number(codigos["Alfa"]);
    EXPECT_EQ(items_combo(c.cargo_combo_por_pais(858)), QStringList{beta});
    EXPECT_EQ(items_combo(c.cargo_combo_por_pais(0)), (QStringList{alfa, beta}));

    EXPECT_EQ(items_combo(c.cargo_comboNumerosDeDocumento(false)),
              QStringList{"123=" + QString::number(codigos["Beta"])});
    QStringList todos = items_combo(c.cargo_comboNumerosDeDocumento(true));
    todos.sort();
    EXPECT_EQ(todos,
              (QStringList{"123=" + QString::number(codigos["Beta"]), "456=" + QString::number(codigos["Gamma"])}));

    const auto leyendas = [](const orv::FilasLista &filas) {
        QStringList r;
        for (const orv::FilaLista &f : filas)
            r << f.textos.join(u'|') + u'=' + QString::number(f.dato.toInt());
        r.sort();
        return r;
    };
    EXPECT_EQ(leyendas(c.cargo_lv(false)),
              (QStringList{"Beta=" + QString::number(codigos["Beta"]), "ZZ SA=" + QString::number(codigos["Alfa"])}));
    EXPECT_EQ(c.cargo_lv(true).size(), 3);
}

// A client the transport program wrote, or the bare row of an older save,
// leaves the inactive flag empty: such a client is active everywhere the
// master lists or checks active clients, and only a 1 marks one inactive.
TEST_P(ClientesTest, AClientWithoutInactiveFlagIsActive)
{
    clientes c(db(), db());
    exec(db(), "insert into iclientes (codigo, nombre, tipodocumento, numerodocumento, pais, razonSocial) "
               "values (7, 'TRANSPORTE SA', 2, '210000000012', 858, 'TRANSPORTE SOCIEDAD ANONIMA')");
    exec(db(), "insert into iclientes (codigo, nombre, tipodocumento, numerodocumento, pais, razonSocial, inactivo) "
               "values (8, 'BAJA SA', 2, '210000000013', 858, 'BAJA SOCIEDAD ANONIMA', 1)");

    EXPECT_EQ(items_combo(c.cargo_combo(false)), QStringList{"TRANSPORTE SA=7"});
    EXPECT_EQ(items_combo(c.cargo_combo_por_pais(858)), QStringList{"TRANSPORTE SA=7"});
    EXPECT_EQ(items_combo(c.cargo_comboNumerosDeDocumento(false)), QStringList{"210000000012=7"});
    EXPECT_EQ(items_lista(c.cargo_lv(false)), QStringList{"TRANSPORTE SOCIEDAD ANONIMA"});

    // Its name and document are taken, so no second client is made with them.
    EXPECT_TRUE(c.existe_nombre(0, "TRANSPORTE SA"));
    EXPECT_TRUE(c.existe_tipoNumeroDocumento(0, 2, "210000000012"));
    EXPECT_FALSE(c.existe_nombre(0, "BAJA SA"));
    EXPECT_FALSE(c.existe_tipoNumeroDocumento(0, 2, "210000000013"));

    EXPECT_EQ(c.DoyCodigoPorRazonSocial("TRANSPORTE SOCIEDAD ANONIMA", false), 7);
    EXPECT_EQ(c.DoyCodigoPorRazonSocial("BAJA SOCIEDAD ANONIMA", false), 0);
    EXPECT_EQ(c.DoyCodigoPorRazonSocial("BAJA SOCIEDAD ANONIMA", true), 8);
}

TEST_P(ClientesTest, OldClientTableLoader)
{
    paises p(db());
    exec(db(), "insert into DUA00007 (codigo, nombre) values (858, 'URUGUAY')");
    // A site without the old table has no old clients.
    clientes sinTabla(db(), db());
    sinTabla.cargo_viejo("VIEJO SA", p);
    EXPECT_EQ(sinTabla.Nombre, "");
    exec(db(), "create table TR000001 (nombre varchar(240), pais varchar(30), ciunom varchar(100), fax varchar(100), "
               "contacto varchar(100), mail varchar(200), facturacion integer, despac integer)");
    exec(db(), "insert into TR000001 values ('VIEJO SA', 'URUGUAY', 'SALTO', '47 1', 'Pepe', 'v@example.com', 1, 1)");
    clientes c(db(), db());
    c.cargo_viejo("VIEJO SA", p);
    EXPECT_EQ(c.Nombre, "VIEJO SA");
    EXPECT_EQ(c.Pais, 858);
    EXPECT_EQ(c.ciudad, "SALTO");
    EXPECT_EQ(c.fax, "47 1");
    EXPECT_EQ(c.contacto1, "Pepe");
    EXPECT_EQ(c.email, "v@example.com");
    EXPECT_EQ(c.facturacion, 1);
    EXPECT_EQ(c.Despachante, 1);
    c.cargo_viejo("NO ESTA", p);
    EXPECT_EQ(c.Nombre, "");
    EXPECT_EQ(c.ciudad, "");
}

ORV_DB_TEST_SUITE(ClientesTest);
