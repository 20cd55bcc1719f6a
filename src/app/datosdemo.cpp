// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/datosdemo.h"

#include "app/objetosglobales.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "efactura/efactconfig.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "transport/datos_demo_transporte.h"

#include <QDate>

#include <iterator>

// Shared by the companies, the settings row's company name and the e-invoicing issuer, so those
// three rows carry the same name and later runs find them by it.
const QString kEmpresaDemo = QStringLiteral("ORVELINA SA");
const QString kTransportistaDemo = QStringLiteral("TRANSPORTES DEL PLATA SA");
// Read by index alongside the client rows in clientes_demo, where a static_assert holds both
// arrays to the same count; the name is also the key that tells whether a client is already there.
const char *const kClientesDemo[7] = {"ACME URUGUAY SA",
                                      "JUAN PEREZ",
                                      "COMERCIAL PORTENA SRL",
                                      "FRIGORIFICO DEMO TACUAREMBO S.A.",
                                      "LANERA DEMO DEL ESTE S.A.",
                                      "DISTRIBUIDORA DEMO PAMPA S.R.L.",
                                      "COMERCIAL DEMO GAUCHA LTDA."};

namespace {

constexpr int kDgiOtros = 4; // the receiver's document type of a foreign client

// Adds to the customs database's countries table each listed country whose name paises1 does not
// yet find. The ISO code fills both prefijo and codigo_pais, and region, tipo and codigo_latu are
// stored as zero.
void paises_demo(ObjetosGlobales &og)
{
    struct Pais {
        int codigo;
        const char *nombre;
        const char *iso;
    };
    const Pais lista[] = {
        {1, "URUGUAY", "UY"}, {2, "ARGENTINA", "AR"}, {3, "BRASIL", "BR"}, {4, "CHILE", "CL"}, {5, "PARAGUAY", "PY"}};
    TImpQuery q(og.aduana);
    for (const Pais &p : lista) {
        const QString nombre = QString::fromLatin1(p.nombre);
        // A nonzero code means a country with that name already exists; the lookup is by name, so
        // a second run adds nothing.
        if (og.paises1->doy_codigo(nombre) != 0)
            continue;
        const QString iso = QString::fromLatin1(p.iso);
        sql::inserto_fila(q, {tablas::DUA00007,
                              {Campo::fijo("codigo", p.codigo), Campo::fijo("nombre", nombre), Campo::fijo("region", 0),
                               Campo::fijo("tipo", 0), Campo::fijo("codigo_latu", 0), Campo::fijo("prefijo", iso),
                               Campo::fijo("codigo_pais", iso)}});
    }
}

// Fills the shared empresas object one company at a time and saves each through it. It resolves
// the country by name through paises1, so it needs paises_demo to have run first.
void empresas_demo(ObjetosGlobales &og)
{
    struct Empresa {
        QString nombre;
        const char *direccion;
        const char *ciudad;
        const char *pais;
        int tipoDoc;
        const char *documento;
        bool factura;
    };
    const Empresa lista[] = {
        {kEmpresaDemo, "RAMBLA 25 DE AGOSTO 123", "MONTEVIDEO", "URUGUAY", 2, "212345670015", true},
        {kTransportistaDemo, "AV. CORRIENTES 1234", "BUENOS AIRES", "ARGENTINA", 4, "30712345678", false},
    };
    for (const Empresa &e : lista) {
        // Looked up by name, the same as the countries; an existing company keeps every field it
        // has.
        if (og.empresas->doy_codigo(e.nombre) != 0)
            continue;
        // The object is reused for both rows, so it is reinitialised before each one's fields are
        // set.
        og.empresas->inicializo();
        og.empresas->nombre = e.nombre;
        og.empresas->direccion = QString::fromLatin1(e.direccion);
        og.empresas->ciudad = QString::fromLatin1(e.ciudad);
        og.empresas->pais = og.paises1->doy_codigo(QString::fromLatin1(e.pais));
        og.empresas->tipo_doc = e.tipoDoc;
        og.empresas->nro_doc = QString::fromLatin1(e.documento);
        // Only the agency is marked for billing; the carrier is not.
        og.empresas->mostrarEnFacturacion = e.factura;
        og.empresas->salvo();
    }
}

// Stores each of the seven sample clients through clientes1 when its name is not found. The
// country is resolved by name, as for the companies. Every client is marked for billing. Only the
// parties of the sample CRTs get a business name and a DGI document type.
void clientes_demo(ObjetosGlobales &og)
{
    struct Cliente {
        const char *direccion;
        const char *ciudad;
        const char *pais;
        int tipoDoc; // 2 RUT, 1 identity card, other foreign
        const char *documento;
        const char *correo;
        int diasCredito;
        bool deCrt; // a party of the sample CRTs: its receiver data as the transport program keeps them
    };
    const Cliente lista[] = {
        {"AV. ITALIA 2500", "MONTEVIDEO", "URUGUAY", 2, "211111110015", "facturas@acme.com.uy", 30, false},
        {"BV. ARTIGAS 1000", "MONTEVIDEO", "URUGUAY", 1, "12345672", "jperez@correo.com.uy", 30, false},
        {"FLORIDA 500", "BUENOS AIRES", "ARGENTINA", 4, "30798765432", "compras@portena.com.ar", 30, false},
        {"RUTA 5 KM 390", "TACUAREMBO", "URUGUAY", 2, "214567890018", "facturacion@frigorificodemo.com.uy", 0, true},
        {"RAMBLA 25 DE AGOSTO 180", "MONTEVIDEO", "URUGUAY", 2, "211234560019", "pagos@laneraeste.com.uy", 0, true},
        {"AV. CORRIENTES 1234", "BUENOS AIRES", "ARGENTINA", 4, "30712345678", "cuentas@pampademo.com.ar", 0, true},
        {"AV. IPIRANGA 500", "PORTO ALEGRE", "BRASIL", 4, "12345678000190", "financeiro@gauchademo.com.br", 0, true},
    };
    // Adding a name to kClientesDemo without a row here, or a row without a name, stops the build.
    static_assert(std::size(lista) == std::size(kClientesDemo));
    clientes &c = *og.clientes1;
    for (size_t i = 0; i < std::size(lista); ++i) {
        const QString nombre = QString::fromLatin1(kClientesDemo[i]);
        if (c.doy_codigo(nombre) != 0)
            continue;
        const Cliente &k = lista[i];
        c.inicializo();
        c.Nombre = nombre;
        c.Direccion = QString::fromLatin1(k.direccion);
        c.ciudad = QString::fromLatin1(k.ciudad);
        c.Pais = og.paises1->doy_codigo(QString::fromLatin1(k.pais));
        c.TipoDocumento = k.tipoDoc;
        c.NumeroDocumento = QString::fromLatin1(k.documento);
        c.email = QString::fromLatin1(k.correo);
        c.facturacion = 1;
        // Thirty days of credit for the agency's three own clients, none for the CRT parties.
        c.diasCredito = k.diasCredito;
        if (k.deCrt) {
            c.razonSocial = nombre;
            // A CRT party whose tipoDoc equals tdRut gets the type clientes maps from tdRut. Any
            // other, such as the Argentine and Brazilian rows with 4, gets kDgiOtros.
            c.TipoDocumentoDGI = k.tipoDoc == tdRut ? clientes::tipo_dgi_de_local(tdRut) : kDgiOtros;
        }
        // Clients saved earlier in the loop stay saved; loading stops at the first one that fails,
        // and the exception names it.
        if (!c.salvo(false))
            throw EOrvError(QStringLiteral("No se pudo guardar el cliente ") + nombre);
    }
}

void facturacion_demo(ObjetosGlobales &og)
{
    // An empty name, one of blanks only, or "-" counts as unset and is replaced; any other name
    // the installation has is kept.
    if (og.configuracion->nombre_empresa.trimmed().isEmpty() || og.configuracion->nombre_empresa == u"-") {
        og.configuracion->nombre_empresa = kEmpresaDemo;
        if (!og.configuracion->salvo())
            throw EOrvError(QStringLiteral("No se pudo guardar la configuracion"));
    }
    // The concepts, counters and copies tables are read and written through the invoicing
    // connection.
    TImpQuery q(og.fact);
    // Billing concepts (code, name, VAT, billing indicator).
    const struct {
        int codigo;
        const char *nombre;
        int iva;
        int indicador;
    } conceptos[] = {{1, "FLETE INTERNACIONAL", 1, 3}, {2, "SEGURO DE CARGA", 0, 1}};
    for (const auto &c : conceptos) {
        // Each concept is looked up by its code, so one already there keeps its name, VAT and
        // indicator.
        if (!sql::hay_fila(q, {QStringLiteral("select codigo from TR000062 where codigo = %1").arg(c.codigo)}))
            sql::inserto_fila(q, {tablas::TR000062,
                                  {Campo::fijo("codigo", c.codigo), Campo::fijo("nombre", c.nombre),
                                   Campo::fijo("LIQ_IVA", c.iva), Campo::fijo("ivaIndicador", c.indicador)}});
    }
    // Counters: receipts numbered by the program, two copies of everything,
    // each printed copy with its name ("Via 1 - ORIGINAL CLIENTE").
    for (const char *tipo : {"F", "R", "C"}) {
        // Quoted by the query object so that the letter goes into the SQL text as a string
        // literal.
        const QString t = q.StrQuoted(QString::fromLatin1(tipo));
        // Each document type is checked on its own, so a missing one is added even when the others
        // exist.
        if (!sql::hay_fila(q, {QStringLiteral("select tipo from TR000050 where tipo = ") + t}))
            sql::inserto_fila(q, {tablas::TR000050,
                                  {Campo::fijo("tipo", tipo),
                                   Campo::fijo("numera", QLatin1String(tipo) == QLatin1String("R") ? 1 : 0),
                                   Campo::fijo("numero", 1), Campo::fijo("copias", 2), Campo::fijo("impr_vias", 1)}});
    }
    // The copies table is checked as a whole: if it has any row, neither name is added.
    if (!sql::hay_fila(q, {QStringLiteral("select via from TR000054")})) {
        const char *const vias[] = {"ORIGINAL CLIENTE", "COPIA"};
        // The copies are numbered 1 and 2 in list order: 1 for the customer's original, 2 for the
        // copy.
        for (int i = 0; i < 2; ++i)
            sql::inserto_fila(q, {tablas::TR000054, {Campo::fijo("via", i + 1), Campo::fijo("descripcion", vias[i])}});
    }
    // Documents in pesos and in dollars.
    TImpQuery monedas(og.aduana);
    // If any currency is already flagged for invoicing, none is changed; otherwise both codes are
    // flagged.
    if (!sql::hay_fila(monedas, {QStringLiteral("select codigo from D0000010 where mone_fact = 1")}))
        for (const int codigo : {858, 840})
            og.monedas->setFacturacion(codigo);
    // A dollar rate for the day the samples were made; later days download
    // theirs like any installation.
    if (!sql::hay_fila(q, {QStringLiteral("select moneda from D0000008")})) {
        // Midnight at the start of today, local time, so both rates carry the same moment.
        const QDateTime hoy = QDate::currentDate().startOfDay();
        // Both the buy and the sell rate are stored, and only while the rates table has no row at
        // all.
        for (const auto &[clave, valor] : {std::pair{"Compra", 39.5}, std::pair{"Venta", 40.1}})
            og.tipoCambio1->alta(hoy, QString::fromLatin1(clave), valor);
    }
}

// The kinds of payment instrument a receipt takes, and two banks for its
// cheques (the customs reference database, which another program fills at
// a site).
void cobros_demo(ObjetosGlobales &og)
{
    // Payment kinds and banks live in the customs database.
    TImpQuery q(og.aduana);
    const char *const formas[][2] = {{"EF", "EFECTIVO"},
                                     {"CD", "CHEQUE DIA"},
                                     {"CF", "CHEQUE DIFERIDO"},
                                     {"CC", "CERTIFICADO CREDITO"},
                                     {"RE", "RESGUARDO"}};
    // As with the copies, one existing payment kind keeps all five from being added.
    if (!sql::hay_fila(q, {QStringLiteral("select codigo from TR000049")}))
        for (const auto &f : formas)
            sql::inserto_fila(q, {tablas::TR000049, {Campo::fijo("codigo", f[0]), Campo::fijo("nombre", f[1])}});
    const char *const bancos[] = {"BANCO REPUBLICA", "BANCO ITAU"};
    // The two banks get codes 1 and 2, each with its name in both name columns.
    if (!sql::hay_fila(q, {QStringLiteral("select codigo from DUA00011")}))
        for (int i = 0; i < 2; ++i)
            sql::inserto_fila(
                q, {tablas::DUA00011,
                    {Campo::fijo("codigo", i + 1), Campo::fijo("nombre", bancos[i]), Campo::fijo("nombre2", bancos[i]),
                     Campo::fijo("cod_brou", 0), Campo::fijo("depo_latu", 0)}});
}

// The agency as the issuer of its CFEs, numbered by the program and not sent
// (environment 0) until a service is named, and its CAE ranges: one per
// type an invoice, credit note or debit note is numbered as.
void efactura_demo(ObjetosGlobales &og)
{
    efactConfig &c = *og.configEFact;
    // Loaded first so that an installation whose issuer already has a RUT returns untouched,
    // keeping its name, environment and ranges.
    c.cargo();
    if (!c.rut.trimmed().isEmpty())
        return;
    c.rut = QStringLiteral("212345670015");
    c.nombre = kEmpresaDemo;
    c.razonSocial = kEmpresaDemo;
    c.direccion = QStringLiteral("RAMBLA 25 DE AGOSTO 123");
    c.ciudad = QStringLiteral("MONTEVIDEO");
    c.Departamento = QStringLiteral("MONTEVIDEO");
    c.sucursal = QStringLiteral("1");
    c.Ambiente = 0;
    // Ranges are added only when the list is empty, so ranges already stored are kept even though
    // the issuer data is being written.
    if (c.Caes.vacia()) {
        // The ranges start on the first of January of the current year, written in yyyyMMdd form.
        const QString desde = QDate(QDate::currentDate().year(), 1, 1).toString(QStringLiteral("yyyyMMdd"));
        for (const char *tipo : {"101", "111", "131", "141", "102", "112", "132", "142", "103", "113", "181", "182"}) {
            TCae *r = c.Caes.add();
            // The id is the range's position in the list: right after the first add the count is
            // 1, so that range gets id 0.
            r->id = c.Caes.Count() - 1;
            // The code is built by concatenation: tipo "101" gives "90000001010".
            r->idDGI = QStringLiteral("9000000") + QLatin1String(tipo) + u'0';
            r->serie = QStringLiteral("A");
            r->nroInicio = 1;
            r->nroFin = 99999;
            r->tipoDocumento = QLatin1String(tipo);
            r->fechaInicio = desde;
            r->fechaVencimiento = QStringLiteral("20991231");
            r->activo = 1;
        }
    }
    // Saved once, after the issuer fields and every range are set.
    c.salvo();
}

} // namespace

// Order matters: the countries come first because the companies and clients look up their country
// by name through paises1.
void cargo_datos_demo(ObjetosGlobales &og)
{
    paises_demo(og);
    empresas_demo(og);
    clientes_demo(og);
    facturacion_demo(og);
    cobros_demo(og);
    efactura_demo(og);
    // CRTs ready to invoice, with their MICs.
    datos_demo_transporte(og.mic, og.aduana);
}
