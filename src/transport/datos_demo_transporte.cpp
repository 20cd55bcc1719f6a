// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/datos_demo_transporte.h"

#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/aduanas.h"
#include "masterdata/camiones.h"
#include "masterdata/ciudades.h"
#include "masterdata/clientes.h"
#include "masterdata/empresas.h"
#include "masterdata/paises.h"
#include "transport/crt.h"
#include "transport/mic.h"

#include <QDate>

using namespace sql;

namespace {

constexpr int kCategoriaTransportista = 3;
constexpr int kDolares = 840;
constexpr int kTipoDocExtranjero = 4;
constexpr int kDgiOtros = 4;

struct Pais {
    const char *nombre;
    const char *iso;
};
const Pais kPaises[] = {{"URUGUAY", "UY"}, {"ARGENTINA", "AR"}, {"BRASIL", "BR"}};

struct Cliente {
    const char *nombre;
    const char *pais;
    const char *ciudad;
    const char *direccion;
    const char *documento; // a RUT for the home country's clients
};
const Cliente kClientes[] = {
    {"FRIGORIFICO DEMO TACUAREMBO S.A.", "URUGUAY", "TACUAREMBO", "RUTA 5 KM 390", "214567890018"},
    {"LANERA DEMO DEL ESTE S.A.", "URUGUAY", "MONTEVIDEO", "RAMBLA 25 DE AGOSTO 180", "211234560019"},
    {"DISTRIBUIDORA DEMO PAMPA S.R.L.", "ARGENTINA", "BUENOS AIRES", "AV. CORRIENTES 1234", "30712345678"},
    {"COMERCIAL DEMO GAUCHA LTDA.", "BRASIL", "PORTO ALEGRE", "AV. IPIRANGA 500", "12345678000190"},
};

struct Linea {
    const char *tipobulto;
    double bultos, pesobruto, pesoneto, valor;
    const char *descripcion;
};

struct Crt {
    const char *empresa;
    const char *numero;
    const char *remitente;
    const char *destinatario;
    const char *origen;
    const char *destino;
    const char *ciudadDestino;
    const char *lugarEmision;
    double flete;
    const char *factura;
    // the MIC that carries it
    const char *mic;
    const char *matricula;
    const char *frontera;
    QList<Linea> lineas;
};

const char *const kEmpresas[] = {"TRANSPORTES DEMO ORIENTAL S.A.", "CARGAS DEMO DEL PLATA LTDA."};

const QList<Crt> &crts_demo()
{
    static const QList<Crt> crts{
        {"TRANSPORTES DEMO ORIENTAL S.A.",
         "UY0001001",
         "FRIGORIFICO DEMO TACUAREMBO S.A.",
         "DISTRIBUIDORA DEMO PAMPA S.R.L.",
         "URUGUAY",
         "ARGENTINA",
         "BUENOS AIRES",
         "TACUAREMBO",
         1850,
         "E-A 10452",
         "UY0005001",
         "STP1234",
         "FRAY BENTOS",
         {{"CJ", 1200, 24600, 24000, 98000,
           "CARNE BOVINA CONGELADA, CORTES SIN HUESO\r\nEN CAJAS DE CARTON DE 20 KG\r\n"
           "Temperatura de transporte: -18 C\tLote 2291"},
          {"CJ", 150, 3100, 3000, 8600, "MENUDENCIAS BOVINAS CONGELADAS"}}},
        // A second shipment of the same shipper and consignee: one invoice
        // covers both.
        {"TRANSPORTES DEMO ORIENTAL S.A.",
         "UY0001002",
         "FRIGORIFICO DEMO TACUAREMBO S.A.",
         "DISTRIBUIDORA DEMO PAMPA S.R.L.",
         "URUGUAY",
         "ARGENTINA",
         "BUENOS AIRES",
         "TACUAREMBO",
         1600,
         "E-A 10467",
         "UY0005003",
         "STP1234",
         "FRAY BENTOS",
         {{"CJ", 1000, 21000, 20500, 81000, "CARNE OVINA CONGELADA\r\nEN CAJAS DE CARTON DE 25 KG"}}},
        {"TRANSPORTES DEMO ORIENTAL S.A.",
         "AR0002001",
         "DISTRIBUIDORA DEMO PAMPA S.R.L.",
         "LANERA DEMO DEL ESTE S.A.",
         "ARGENTINA",
         "URUGUAY",
         "MONTEVIDEO",
         "BUENOS AIRES",
         1200,
         "0003-00012345",
         "UY0005002",
         "STP1234",
         "FRAY BENTOS",
         {{"BU", 40, 18000, 17800, 32000, "PRODUCTOS QUIMICOS PARA LA INDUSTRIA TEXTIL\r\nBIDONES SELLADOS"}}},
        {"CARGAS DEMO DEL PLATA LTDA.",
         "BR0003001",
         "COMERCIAL DEMO GAUCHA LTDA.",
         "FRIGORIFICO DEMO TACUAREMBO S.A.",
         "BRASIL",
         "URUGUAY",
         "TACUAREMBO",
         "PORTO ALEGRE",
         950,
         "NF 004512",
         "UY0006001",
         "SBC4321",
         "RIVERA",
         {{"PL", 22, 15400, 15000, 41000, "MAQUINARIA PARA FAENA\r\nREPUESTOS Y CUCHILLAS"},
          {"CJ", 60, 900, 850, 5200, "ELEMENTOS DE PROTECCION PERSONAL"},
          {"RL", 12, 2400, 2350, 3900, "FILM PLASTICO PARA ENVASADO"}}},
        {"CARGAS DEMO DEL PLATA LTDA.",
         "UY0004001",
         "LANERA DEMO DEL ESTE S.A.",
         "COMERCIAL DEMO GAUCHA LTDA.",
         "URUGUAY",
         "BRASIL",
         "PORTO ALEGRE",
         "MONTEVIDEO",
         1400,
         "E-A 20771",
         "UY0006002",
         "SBC4321",
         "RIVERA",
         {{"FA", 90, 21000, 20500, 76000, "LANA PEINADA (TOPS) DE OVINO MERINO\r\nFARDOS PRENSADOS"}}},
    };
    return crts;
}

// The code of the row with that name, or a new row under the highest code
// plus one; the lines give the rest of the columns.
int busco_o_agrego(TImpQuery &q, const QString &tabla, const QString &condicion, const QString &columnas,
                   const QString &valores)
{
    const int cod = doy_entero(q, {"select codigo from " + tabla, "where " + condicion});
    if (cod != 0)
        return cod;
    const int nuevo = doy_entero(q, {"select max(codigo) from " + tabla}) + 1;
    ejecuto(q, {"insert into " + tabla + " (codigo, " + columnas + ") values (" + num(nuevo) + ", " + valores + ")"});
    return nuevo;
}

struct Codigos {
    QHash<QString, int> paises, clientes, empresas, ciudades, camiones, aduanas;
};

void paises_y_aduanas(DBConn *aduana, Codigos &c)
{
    paises p(aduana);
    for (const Pais &pais : kPaises) {
        c.paises[pais.nombre] =
            busco_o_agrego(p.cons, "DUA00007", "nombre=" + p.cons.StrQuoted(pais.nombre), "nombre, codigo_pais",
                           p.cons.StrQuoted(pais.nombre) + ", " + p.cons.StrQuoted(pais.iso));
    }
    aduanas a(aduana, aduana);
    const int uruguay = c.paises["URUGUAY"];
    for (const auto &[nombre, dna] : {std::pair{"FRAY BENTOS", "055"}, std::pair{"RIVERA", "110"}}) {
        c.aduanas[nombre] = busco_o_agrego(
            a.cons, "DUA00002", "Nombre=" + a.cons.StrQuoted(nombre) + " and pais=" + num(uruguay),
            "Codigo_DNA, pais, Nombre", a.cons.StrQuoted(dna) + ", " + num(uruguay) + ", " + a.cons.StrQuoted(nombre));
    }
}

void empresas_demo(DBConn *transporte, Codigos &c)
{
    empresas e(transporte, kCategoriaTransportista);
    for (const char *nombre : kEmpresas) {
        int cod = e.doy_codigo(nombre);
        if (cod == 0) {
            e.inicializo();
            e.nombre = nombre;
            e.direccion = "CNEL. BRANDZEN 2020";
            e.ciudad = "MONTEVIDEO";
            e.pais = c.paises["URUGUAY"];
            e.mostrarEnFacturacion = true;
            cod = e.salvo();
        }
        c.empresas[nombre] = cod;
    }
}

void clientes_demo(DBConn *transporte, Codigos &c)
{
    clientes cli(transporte, transporte);
    for (const Cliente &k : kClientes) {
        int cod = cli.doy_codigo(k.nombre);
        if (cod == 0) {
            const bool local = QLatin1String(k.pais) == QLatin1String("URUGUAY");
            cli.inicializo();
            cli.Nombre = k.nombre;
            cli.razonSocial = k.nombre;
            cli.Direccion = k.direccion;
            cli.ciudad = k.ciudad;
            cli.Pais = c.paises[k.pais];
            cli.TipoDocumento = local ? tdRut : kTipoDocExtranjero;
            cli.TipoDocumentoDGI = local ? clientes::tipo_dgi_de_local(tdRut) : kDgiOtros;
            cli.NumeroDocumento = k.documento;
            cli.facturacion = 1;
            if (!cli.salvo(false))
                throw EOrvError(QStringLiteral("No se pudo guardar el cliente de ejemplo %1").arg(k.nombre));
            cod = cli.Codigo;
        }
        c.clientes[k.nombre] = cod;
    }
}

void ciudades_y_camiones(DBConn *transporte, Codigos &c)
{
    Ciudades ciu(transporte);
    camiones cam(transporte);
    for (const Crt &k : crts_demo()) {
        const int pais = c.paises[k.destino];
        int cod = ciu.doy_Codigo_Por_Pais_y_Nombre(pais, k.ciudadDestino);
        if (cod == 0) {
            ciu.inicializo();
            ciu.Pais = pais;
            ciu.Nombre = k.ciudadDestino;
            ciu.SalvoCiudad();
            cod = ciu.Codigo;
        }
        c.ciudades[k.ciudadDestino] = cod;
        cod = cam.doy_codigo(k.matricula);
        if (cod == 0) {
            cam.inicializo();
            cam.matricula = k.matricula;
            cam.marca = "SCANIA";
            cam.ano = 2019;
            cam.salvo();
            cod = cam.codigo;
        }
        c.camiones[k.matricula] = cod;
    }
}

// A MIC carrying every goods line of the CRT.
void mic_demo(mic &m, const Crt &k, const crt &documento, const Codigos &c, const QDate &fecha)
{
    const int uruguay = c.paises["URUGUAY"];
    const bool sale = c.paises[k.origen] == uruguay;
    m.inicializo();
    m.numero = k.mic;
    m.tipo = sale ? 1 : 0;
    m.tipo_transp = 1;
    m.estado = 1;
    m.empresa = documento.empresa;
    m.fecha_emision = m.fecha_cruce = fecha.startOfDay();
    m.fecha_llegada = fecha.addDays(1).startOfDay();
    m.camion = c.camiones[k.matricula];
    (sale ? m.aduana_partida : m.aduana_ingreso) = c.aduanas[k.frontera];
    m.pais_origen = c.paises[k.origen];
    m.pais_destino = c.paises[k.destino];
    m.modificado = false;
    Mic_CRT *lleva = m.crts.agrego_crt(documento.Codigo);
    lleva->numero_dna = 1;
    for (int i = 0; i < documento.count(); ++i) {
        const crt_lin *l = documento.get_item(i);
        Mic_linea *linea = lleva->lineas.add();
        linea->linea = l->linea;
        linea->valor = l->valor;
        linea->bultos = l->bultos;
        linea->pesobruto = l->pesobruto;
        linea->monto_flete = documento.flete_prorrateado(l->valor, l->bultos, l->pesobruto);
        linea->tipoBulto = l->tipobulto;
    }
    m.salvo();
}

void crt_demo(crt &documento, mic &m, const Crt &k, const Codigos &c, const QDate &fecha)
{
    const int empresa = c.empresas[k.empresa];
    if (documento.doy_codigo(k.numero, empresa) > 0)
        return;
    documento.inicializo();
    documento.Numero = k.numero;
    documento.empresa = empresa;
    documento.remitente = c.clientes[k.remitente];
    documento.destinatario = c.clientes[k.destinatario];
    documento.consignatario = documento.destinatario;
    documento.PaisOrigen = c.paises[k.origen];
    documento.PaisDestino = c.paises[k.destino];
    documento.destino = c.ciudades[k.ciudadDestino];
    documento.lugar_emision = k.lugarEmision;
    documento.lugar_carga = k.lugarEmision;
    documento.lugar_flete = k.ciudadDestino;
    documento.Monto_Flete = k.flete;
    documento.monedaFlete = documento.monedaSeguro = kDolares;
    documento.Prorrateo_Flete = documento.Prorrateo_Seguro = 1; // by weight
    documento.porc_nacional = 20;
    documento.porc_internacional = 80;
    documento.pagorigennac = documento.pagorigenint = true;
    documento.val_nac_or = k.flete * 0.2;
    documento.val_int_or = k.flete * 0.8;
    documento.factura = k.factura;
    documento.condicion = "FOB";
    documento.fecha_carga = documento.fecha_emision = documento.fecha_creado = fecha.startOfDay();
    int linea = 0;
    for (const Linea &l : k.lineas) {
        crt_lin *nueva = documento.add();
        nueva->linea = ++linea;
        nueva->tipobulto = l.tipobulto;
        nueva->bultos = l.bultos;
        nueva->pesobruto = l.pesobruto;
        nueva->pesoneto = l.pesoneto;
        nueva->valor = nueva->valorDeclarado = l.valor;
        nueva->moneda = kDolares;
        nueva->setDescripcion(l.descripcion);
        documento.decl_valor += l.valor;
    }
    try {
        documento.salvo();
    } catch (const EOrvError &e) {
        throw EOrvError(QStringLiteral("No se pudo guardar el CRT de ejemplo %1: ").arg(k.numero) + e.message());
    }
    mic_demo(m, k, documento, c, fecha);
    for (int i = 0; i < documento.count(); ++i)
        documento.actualizo_saldo_de_la_linea(documento.Codigo, documento.get_item(i)->linea);
}
} // namespace

QStringList numeros_crt_demo()
{
    QStringList r;
    for (const Crt &k : crts_demo())
        r << k.numero;
    return r;
}

void datos_demo_transporte(DBConn *transporte, DBConn *aduana)
{
    creo_tablas_de_otros_programas(aduana, Base::Aduana);
    creo_tablas_de_otros_programas(transporte, Base::Transporte);
    Codigos c;
    paises_y_aduanas(aduana, c);
    empresas_demo(transporte, c);
    clientes_demo(transporte, c);
    ciudades_y_camiones(transporte, c);
    crt documento(transporte);
    mic m(transporte);
    const QDate hoy = QDate::currentDate();
    for (const Crt &k : crts_demo())
        crt_demo(documento, m, k, c, hoy);
}
