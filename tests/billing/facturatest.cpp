// SPDX-License-Identifier: LicenseRef-Orvelina
#include "facturatest.h"

#include "common/lanzador.h"
#include "data/actualizacionesfacturacion.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"
#include "transport/mic.h"

#include <QDir>

QDate FacturaTest::kFecha(2024, 5, 2);

namespace {

const char *const kCae = "90240001110";

void pais_facturatest(DBConn *dna, int codigo, const char *nombre, const char *iso)
{
    TImpQuery q(dna);
    sql::inserto_fila(
        q, {tablas::DUA00007,
            {Campo::fijo("codigo", codigo), Campo::fijo("nombre", QString::fromLatin1(nombre)),
             Campo::fijo("region", 0), Campo::fijo("tipo", 0), Campo::fijo("codigo_latu", 0),
             Campo::fijo("prefijo", QString::fromLatin1(iso)), Campo::fijo("codigo_pais", QString::fromLatin1(iso))}});
}

int cliente(clientes &c, const char *nombre, int tipoDoc, const char *documento, int pais_facturatest)
{
    c.inicializo();
    c.Nombre = QString::fromUtf8(nombre);
    c.Direccion = QStringLiteral("Av. Italia 4455");
    c.ciudad = QStringLiteral("MONTEVIDEO");
    c.TipoDocumento = tipoDoc;
    c.NumeroDocumento = QString::fromLatin1(documento);
    c.Pais = pais_facturatest;
    c.email = QStringLiteral("compras@cliente.com.uy");
    c.facturacion = 1;
    EXPECT_TRUE(c.salvo(false));
    return c.Codigo;
}

int nuevo_crt(crt &c, const char *numero, int remitente, int destinatario, const char *mercaderia)
{
    c.inicializo();
    c.Numero = QString::fromLatin1(numero);
    c.empresa = 1;
    c.remitente = remitente;
    c.destinatario = destinatario;
    c.Monto_Flete = 1000;
    c.porc_internacional = 60;
    c.porc_nacional = 40;
    crt_lin *l = c.add();
    l->linea = 1;
    l->bultos = 10;
    l->setDescripcion(QString::fromLatin1(mercaderia));
    EXPECT_NO_THROW(c.salvo());
    return c.Codigo;
}

} // namespace

void FacturaTest::SetUp()
{
    EfactDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    dna = extraDb(QStringLiteral("DNA"));
    ASSERT_NE(dna, nullptr);
    creo_tablas_de_otros_programas(db(), Base::Transporte);
    creo_tablas_de_otros_programas(dna, Base::Aduana);
    ActualizacionesFacturacion(db(), db(), dna).actualizo_esquema();
    mic tablasMic(db()); // the MIC tables a CRT's lines are saved against

    dialogos = std::make_unique<ScriptedDialogs>();
    // A PDF is never opened on the test machine.
    orv::setAbridor([](const QUrl &) { return true; });

    sobre = std::make_unique<ESobre>(db());
    config = std::make_unique<efactConfig>(db(), &sobre->tipos());
    sobre->vinculo(config.get());
    config->plantillas = &sobre->plantillas();
    sobre->TiempoEspera = 5000;
    numeracion = std::make_unique<ENumeracion>(db());
    numeracion->vinculo(config.get());
    numeracion->soy_fuente_del_monto_minimo();
    indicadores = std::make_unique<EIndicadores_facturacion>(db());
    clientes = std::make_unique<::clientes>(db(), db());
    monedas = std::make_unique<Tmonedas>(dna, false);
    cambio = std::make_unique<tipo_de_cambio>(db());
    cambio->vinculo(monedas.get());
    paises = std::make_unique<::paises>(dna);
    empresa = std::make_unique<::empresa>(db());
    configuracion = std::make_unique<Configuracion>(db());
    configuracion->cargo();
    crts = std::make_unique<::crt>(db());
    crts->vinculo(clientes.get());
    cuentas = std::make_unique<cuenta_cte>(db());
    f = std::make_unique<factura>(db());
    factura::Vinculos v;
    v.clientes = clientes.get();
    v.monedas = monedas.get();
    v.cambio = cambio.get();
    v.paises = paises.get();
    v.empresa = empresa.get();
    v.configuracion = configuracion.get();
    v.config = config.get();
    v.sobre = sobre.get();
    v.cuenta = cuentas.get();
    v.crt = crts.get();
    v.numeracion = numeracion.get();
    v.indicadores = indicadores.get();
    f->vinculo(v);

    carpetaPdf = tempDir() + QStringLiteral("/pdf");
    QDir().mkpath(carpetaPdf);
    ws->setCaeData(QLatin1String(kCae), 1, 100000, QStringLiteral("2099-12-31"));
    exec(db(), QStringLiteral("update DGI00004 set rut = '211111110007', nombre = 'Orvelina Transportes', "
                              "direccion = 'Rambla 25 de Agosto 123', ciudad = 'Montevideo', "
                              "departamento = 'Montevideo', sucursal = '1', ambiente = 1, dirPdf = '%1', "
                              "gen_email = 0 where 1=1")
                   .arg(carpetaPdf));
    // A range per type, each with its own CAE (the e-Factura's is kCae; a
    // CAE is a number, so the internal kind's is 901).
    int id = 0;
    for (const char *tipo : {"111", "101", "113", "103", "141", "131", "F01"})
        exec(db(), QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, "
                                  "desde, hasta, activo) values (%1, '%2', 'A', 1, 100000, '%3', "
                                  "'20240101', '20991231', 1)")
                       .arg(id++)
                       .arg(QStringLiteral("9024000") + QLatin1String(tipo[0] == 'F' ? "901" : tipo) + u'0',
                            QLatin1String(tipo)));
    config->cargo();

    pais_facturatest(dna, 1, "URUGUAY", "UY");
    pais_facturatest(dna, 2, "ARGENTINA", "AR");
    clienteRut = cliente(*clientes, "IMPORTADORA DEL ESTE SRL", tdRut, kRutCliente, 1);
    clienteCedula = cliente(*clientes, "MARÍA JOSÉ NÚÑEZ", tdCedula, "1.234.567-2", 1);
    clientePasaporte = cliente(*clientes, "JOÃO DA SILVA", tdPasaporte, "FX123456", 2);
    cambio->alta(kFecha.startOfDay(), QStringLiteral("Compra"), 40.5);
    crt1 = nuevo_crt(*crts, "UY123", clienteRut, clienteCedula, "CAJAS DE VINO");
    ASSERT_GT(crt1, 0) << cuadros();
    crt2 = nuevo_crt(*crts, "UY124", clienteRut, clienteCedula, "REPUESTOS");
    dialogos->clear();
}

void FacturaTest::TearDown()
{
    orv::setAbridor({});
    f.reset();
    cuentas.reset();
    crts.reset();
    configuracion.reset();
    empresa.reset();
    paises.reset();
    cambio.reset();
    monedas.reset();
    clientes.reset();
    indicadores.reset();
    numeracion.reset();
    config.reset();
    sobre.reset();
    dialogos.reset();
    EfactDbTest::TearDown();
}

void FacturaTest::ambiente(int ambiente)
{
    exec(db(), QStringLiteral("update DGI00004 set ambiente = %1 where 1=1").arg(ambiente));
    config->cargo();
}

void FacturaTest::cambio_documento(int cliente, int tipo, const char *numero)
{
    clientes->inicializo();
    ASSERT_TRUE(clientes->cargo_por_id(cliente, false));
    clientes->TipoDocumento = tipo;
    clientes->TipoDocumentoDGI = clientes::tipo_dgi_de_local(tipo);
    clientes->NumeroDocumento = QString::fromLatin1(numero);
    ASSERT_TRUE(clientes->salvo(false));
}

void FacturaTest::nueva(const QString &tipo, int cliente)
{
    f->inicializar();
    f->TipoCFE = tipo;
    f->cliente = cliente;
    f->nombre_cliente = clientes->doy_nombre(cliente);
    f->moneda = 858;
    f->fecha = kFecha.startOfDay();
    f->vencimiento = kFecha.addDays(30).startOfDay();
    f->formaPago = 1;
    f->empresa = QLatin1String(kEmpresa);
    f->referencia = QStringLiteral("UY123");
}

void FacturaTest::empresa_principal()
{
    empresa->inicializo();
    empresa->nombre = QLatin1String(kEmpresa);
    empresa->pais = 1;
    empresa->TipoDocumentoDGI = 2;
    empresa->nro_doc_ex = QStringLiteral("212345670018");
    empresa->salvo();
}

item_factura *FacturaTest::linea(const QString &concepto, double importe, int crt)
{
    item_factura *l = f->add();
    l->concepto = concepto;
    l->importe = importe;
    l->iva = true;
    l->ivaIndicador = 3;
    l->TasaIVA = 22;
    l->crt = crt;
    return l;
}

QStringList FacturaTest::todo()
{
    QStringList filas;
    for (const QString &t : db()->GetTableNames())
        for (const QString &fila : filas_sql(db(), QStringLiteral("select * from ") + t, QStringLiteral("~")))
            filas << t.toUpper() + QStringLiteral(": ") + fila;
    filas.sort();
    return filas;
}

void FacturaTest::nada_cambio(const QStringList &antes)
{
    const QStringList despues = todo();
    EXPECT_EQ(despues, antes) << filas_cambiadas(antes, despues);
}
