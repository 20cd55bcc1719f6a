// SPDX-License-Identifier: LicenseRef-Orvelina
// The transport (objects) database's tables.
#include "data/tablas.h"

namespace tablas {

// ---- created by this system's data objects

// Drivers. The key index is unique: two workstations reserving a code at
// once must not both get it.
const Tabla TR600028{"TR600028",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 240), recortado("direccion", 240), texto("telefono1", 100),
                      recortado("nro_doc", 15), entero("pais"), entero("tipo_doc")},
                     {clave("TR600028PX", "codigo"), indice("TR600028X01", "nombre")}};

const Tabla TR600005{"TR600005",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("matricula", 10), entero("propietario"), texto("marca", 50),
                      texto("modelo", 50), entero("ano"), recortado("chassis", 50), entero("acoplado"),
                      entero("chofer"), real("arrastre"), real("cap_carga"), real("vol_carga"), texto("nro_seguro", 50),
                      fecha_texto("vencimiento_seguro")},
                     {clave("TR600005PX", "codigo"), indice("TR600005X01", "matricula")}};

const Tabla TR600011{"TR600011",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("matricula", 10), entero("propietario"), texto("marca", 50),
                      texto("modelo", 50), entero("ano"), recortado("chassis", 50), entero("tipo"), real("arrastre"),
                      real("cap_carga"), real("vol_carga")},
                     {clave("TR600011PX", "codigo"), indice("TR600011X01", "matricula")}};

const Tabla TR600006{"TR600006",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 240), texto("direccion", 240), entero("pais"),
                      entero("tipo_doc"), texto("nro_doc", 50), entero("tipo_doc_rep"), texto("nro_doc_rep", 50),
                      texto("telefono1", 50), texto("telefono2", 50), texto("fax", 50), texto("rol", 50),
                      texto("email", 240), texto("contacto", 240)},
                     {clave("TR600006PX", "codigo"), indice("TR600006X01", "nombre")}};

const Tabla TR600098{"TR600098",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("pais"), recortado("codigo_iso", 6), texto("nombre", 50)},
                     {clave("TR600098PX", "codigo")}};

const Tabla TR600113{"TR600113",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("destino"), entero("origen"), entero("frontera"), real("distancia")},
                     {indice("TR600113PX", "destino, origen")}};

// Freight clients: other software keeps columns of its own here, so a save
// updates the row in place.
const Tabla TR600001{"TR600001",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 240), texto("domicilio", 240), entero("pais"),
                      entero("tipo_doc"), texto("nro_doc", 30), texto("CIUNOM", 100), texto("telefono", 100),
                      texto("telefono2", 100), texto("fax", 100), texto("contacto", 100), texto("contacto2", 100),
                      texto("mail", 200), entero("despachante"), entero("facturacion")},
                     {clave("TR600001PX", "codigo"), indice("TR600001X01", "nombre")}};

const Tabla iclientes{"iclientes",
                      Base::Transporte,
                      Origen::Objeto,
                      {entero("codigo"), texto("nombre", 240), texto("direccion", 240), entero("tipodocumento"),
                       entero("tipodocumentoDGI"), texto("numerodocumento", 100), texto("numerodocumentoefact", 100),
                       entero("pais"), entero("inactivo"), texto("telefono", 200), texto("tipoDocumentoPDF", 240),
                       entero("diasCredito"), texto("razonSocial", 240)},
                      {clave("iclientesPX", "codigo")}};

const Tabla iclientesAdendas{"iclientesAdendas",
                             Base::Transporte,
                             Origen::Objeto,
                             {entero("codigo"), entero("orden"), texto("texto", 240)},
                             {clave("iclientesAdendasPX", "codigo, orden")}};

const Tabla TR600110{"TR600110",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("nombre", 240), texto("direccion", 240), texto("ciudad", 200),
                      entero("pais"), texto("telefono", 50), texto("telefono1", 50), texto("fax", 50),
                      entero("tipo_doc"), entero("tipodocumentoDGI"), texto("nro_doc", 50), texto("contacto", 240),
                      entero("facturacion")},
                     {clave("TR600110PX", "codigo"), indice("TR600110X01", "nombre")}};

const Tabla TR600111{"TR600111",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("id_empresa"), entero("id_categoria")},
                     {unico("TR600111PX", "id_empresa, id_categoria")}};

const Tabla TR600010{"TR600010",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("tipo_doc_rep"), texto("nro_doc_rep", 50), entero("tipo_doc_ext"),
                      texto("nro_doc_ext", 50), recortado("lugar", 4), entero("oea"), texto("celular", 50),
                      texto("nro_permiso", 50), texto("nro_seguro", 50), fecha_texto("vencimiento_seguro"),
                      entero("cuentaYOrden")},
                     {clave("TR600010PX", "codigo")}};

// The stored sequence value is the number of the next document.
const Tabla TR600018{"TR600018",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("pais"), entero("mic"), entero("crt"), texto("formato_mic", 50),
                      texto("formato_crt", 50)},
                     {indice("TR600018PX", "codigo, pais")}};

// The MIC and its parts. The companion program adds celular and the *_doc_pre
// columns; a database without them gets them at start.
const Tabla TR600007{"TR600007",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"),
                      texto("numero", 50),
                      entero("tipo"),
                      entero("tipo_transp"),
                      entero("estado"),
                      entero("empresa"),
                      recortado("numero_dna", 50),
                      recortado("deposito", 4),
                      recortado("fecha_manif", 8),
                      fecha_texto("fecha_cruce"),
                      fecha_texto("fecha_llegada"),
                      fecha_texto("fecha_emision"),
                      entero("dias"),
                      recortado("tipo_reg", 1),
                      recortado("observaciones", 240),
                      entero("camion"),
                      entero("semi"),
                      entero("numerado"),
                      entero("transito"),
                      entero("ciudad_partida"),
                      entero("ciudad_destino"),
                      entero("ciudad_salida"),
                      entero("ciudad_entrada"),
                      entero("aduana_ingreso"),
                      entero("aduana_partida"),
                      entero("aduana_entrada"),
                      entero("aduana_destino"),
                      entero("pais_origen"),
                      entero("pais_destino"),
                      entero("lugar_op_entrada"),
                      entero("lugar_op_destino"),
                      entero("mic_aut"),
                      entero("lastre_aut"),
                      recortado("ruta1", 240),
                      recortado("ruta2", 240),
                      recortado("ruta3", 240),
                      entero("chofer"),
                      entero("segundoChofer"),
                      entero("cantidadPasajeros"),
                      entero("modificado"),
                      entero("lastre"),
                      texto("oficializacion", 14),
                      entero("oficializaweb"),
                      recortado("celular", 50),
                      entero("tipo_doc_pre"),
                      entero("tipo_transp_doc_pre"),
                      entero("tipo_mic_doc_pre"),
                      texto("nro_mic_doc_pre", 50),
                      texto("depo_mic_doc_pre", 10),
                      fecha_texto("fecha_mic_doc_pre"),
                      texto("gex_doc_pre", 100)},
                     {clave("TR600007PX", "codigo"), indice("TR600007X01", "numero, empresa")}};

const Tabla TR600008{"TR600008",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), entero("cod_crt"), entero("numero_dna"),
                      recortado("operacion", 1), entero("imagen"), entero("sec_imagen"), entero("imagen_num"),
                      entero("sec_imagen_num"), entero("despachante"), entero("linea"), real("valor"),
                      real("pesobruto")},
                     {indice("TR600008PX", "codigo, orden"), indice("TR600008X01", "codigo, cod_crt")}};

const Tabla TR600009{"TR600009",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), entero("cod_crt"), entero("linea"), entero("numerado"),
                      recortado("operacion", 1), real("valor"), real("bultos"), real("monto_flete"),
                      real("monto_seguro"), real("pesobruto"), texto("tipobulto", 5)},
                     {indice("TR600009PX", "codigo, orden, cod_crt"), indice("TR600009X01", "codigo, cod_crt, linea")}};

const Tabla TR600013{"TR600013",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("precinto", 25)},
                     {indice("TR600013X01", "codigo")}};

const Tabla TR600012{"TR600012",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("tipo", 1), texto("texto", 100), entero("error")},
                     {indice("TR600012X01", "codigo")}};

const Tabla TR600016{"TR600016",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), entero("pais"), entero("ciudad_entrada"),
                      entero("aduana_entrada"), entero("lugar_entrada"), entero("ciudad_salida"),
                      entero("aduana_salida"), entero("lugar_salida"), recortado("operacion", 1), entero("numerado")},
                     {indice("TR600016PX", "codigo, orden")}};

const Tabla TR600128{
    "TR600128",
    Base::Transporte,
    Origen::Objeto,
    {entero("mic"), entero("crt"), entero("orden"), entero("imagen"), entero("secuencial"), texto("operacion", 1)},
    {unico("TR600128PX", "mic, crt, orden")}};

const Tabla DUA00207{"DUA00207",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("cod"), entero("orden"), entero("pais"), texto("idfiscal", 100), texto("rol", 3),
                      texto("operacion", 1), entero("numerado")},
                     {unico("DUA00207PX", "cod, orden")}};

// Print templates of CRT and MIC documents: the page (IMPTE001), its objects
// (IMPTE002) with their text lines (IMPTE003) and picture pieces (IMPTE010),
// field sets (IMPTE004, IMPTE005), the template of each company, country and
// document type (IMPTE006) and the background picture pieces (IMPTE009).
// The customs reference database holds the same tables with the templates
// that come with it; only its IMPTE010 is another table (IMPTE010 there).
const Tabla IMPTE001{"IMPTE001",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), recortado("Nombre", 100), real("Ancho"), real("Alto"), entero("TamanoPapel"),
                      real("MargenIZQ"), real("MargenDER"), real("MargenARR"), real("MargenABA"), real("AnchoColumnas"),
                      recortado("TextoColumnas", 100), recortado("GuiasH", 100), recortado("GuiasV", 100)},
                     {clave("IMPTE001_PK", "codigo"), indice("IMPTE001_X01", "Nombre")}};

// FontSize is kept in the customs reference database only.
const Tabla IMPTE002{"IMPTE002",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("IDPlantilla"),
                      entero("Orden"),
                      recortado("TipoCampo", 20),
                      recortado("Nombre", 100),
                      real("CTop"),
                      real("CLeft"),
                      real("Height"),
                      real("Width"),
                      entero("Diagonal"),
                      entero("FontCharset"),
                      entero("FontColor"),
                      entero("FontHeight"),
                      texto("FontName", 20),
                      entero("FontStyle"),
                      entero("ParentFont"),
                      recortado("HAlign", 50),
                      recortado("FrameWidth", 50),
                      recortado("FrameColor", 50),
                      recortado("Shape", 50),
                      recortado("DataField", 50),
                      recortado("DataSetName", 50),
                      recortado("DataSet", 50),
                      entero("CampoDocumento"),
                      entero("FontSize")},
                     {clave("IMPTE002_PK", "IDPlantilla, Orden"), indice("IMPTE002_01", "Nombre")}};

const Tabla IMPTE003{"IMPTE003",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("IDPlantilla"), entero("Orden"), entero("Ordinal"), texto("Texto", 250)},
                     {clave("IMPTE003_PK", "IDPlantilla, Orden, Ordinal"), indice("IMPTE003_01", "Texto")}};

const Tabla IMPTE004{"IMPTE004",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigo"), texto("Nombre", 100), entero("Lineas")},
                     {clave("IMPTE004_PK", "codigo"), indice("IMPTE004_X01", "Nombre")}};

const Tabla IMPTE005{"IMPTE005",
                     Base::Transporte,
                     Origen::Objeto,
                     {entero("codigoJuego"), entero("orden"), texto("Nombre", 100), texto("Tipo", 100), entero("largo"),
                      entero("TipoDato")},
                     {clave("IMPTE005_PK", "codigoJuego, orden"), indice("IMPTE005_X01", "Nombre")}};

const Tabla IMPTE006{
    "IMPTE006",
    Base::Transporte,
    Origen::Objeto,
    {entero("CodigoPlantilla"), entero("Empresa"), entero("Pais"), texto("tipo", 10), entero("solodatos")},
    {clave("IMPTE006_PK", "CodigoPlantilla, Empresa, Pais, tipo")}};

const Tabla IMPTE009{
    "IMPTE009", Base::Transporte, Origen::Objeto, {entero("IDPlantilla"), entero("orden"), texto("Linea", 200)}};

const Tabla IMPTE010_imagenes{"IMPTE010",
                              Base::Transporte,
                              Origen::Objeto,
                              {entero("IDPlantilla"), entero("campo"), entero("orden"), texto("Linea", 200)}};

// The printed texts of a CRT's or MIC's fields, in coded pieces.
const Tabla TR600023{
    "TR600023",
    Base::Transporte,
    Origen::Objeto,
    {entero("codigo"), entero("tipo"), entero("orden"), texto("campo", 50), texto("texto", 240), entero("orden_texto")},
    {clave_no_unica("TR600023PX", "codigo, tipo, orden")}};

// ---- created by another program

// How the printed fields of a CRT or MIC are assembled, one row per value;
// rows are inserted by position. The customs reference database holds the
// defaults of each document type in the same table.
const Tabla TR600017{"TR600017",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("empresa"), entero("pais"), entero("tipo"), texto("nro_campo", 20), entero("orden"),
                      texto("campo", 100), entero("baja_linea"), texto("valor", 240), texto("comentario", 100),
                      texto("tabla_referencia", 50), texto("campo_referencia", 50), texto("base_referencia", 10),
                      texto("tipo_formato", 20), texto("formato", 50)}};

// The agency's own customs offices: codes 0 and below.
const Tabla TR600118{"TR600118",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("codigo_dna", 10), entero("pais"), texto("nombre", 100)},
                     {clave("TR600118PX", "codigo")}};

const Tabla DUA00047{"DUA00047",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("codigo"), texto("nombre", 240), texto("tranca", 1), entero("ocultar"), entero("obs_desp"),
                      entero("urgente")},
                     {clave("DUA00047PX", "codigo")}};

// Places, keyed by name; rows are inserted by position.
const Tabla DUA00132{"DUA00132",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {texto("lugar", 100), texto("codigo", 10)},
                     {clave("DUA00132PX", "lugar")}};

// CRT header, with every column the system reads: the companion program's
// dates ("yyyyMMdd"), balance and invoiced flags.
const Tabla TR600004{"TR600004",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("codigo"),
                      texto("numero", 25),
                      entero("empresa"),
                      entero("numero_dna"),
                      texto("operacion", 3),
                      entero("Consignatario"),
                      entero("remitente"),
                      entero("destinatario"),
                      entero("peligrosa"),
                      real("Monto_Flete"),
                      real("Monto_Seguro"),
                      entero("Prorrateo_Flete"),
                      entero("Prorrateo_Seguro"),
                      entero("PaisDestino"),
                      entero("PaisOrigen"),
                      entero("imagen"),
                      entero("imagen_numerada"),
                      entero("notificar"),
                      texto("lugar_emision", 100),
                      texto("lugar_carga", 100),
                      texto("lugar_flete", 100),
                      texto("fecha_carga", 8),
                      real("porc_nacional"),
                      real("porc_lim"),
                      real("porc_cruce"),
                      texto("condicion", 3),
                      real("decl_valor"),
                      texto("decl_condicion", 3),
                      real("incl_flete"),
                      real("flete_externo"),
                      real("reembolso"),
                      texto("factura", 100),
                      entero("pagorigennac"),
                      entero("pagorigenlim"),
                      entero("pagorigencru"),
                      entero("origen_mercaderia"),
                      entero("aduana_destino"),
                      entero("aduana_origen"),
                      entero("pagdestinonac"),
                      entero("pagdestinolim"),
                      entero("pagdestinocru"),
                      real("val_nac_or"),
                      real("val_nac_dest"),
                      real("val_cru_or"),
                      real("val_cru_dest"),
                      real("val_int_or"),
                      real("val_int_dest"),
                      entero("destinatario_transito"),
                      entero("transito"),
                      entero("destino"),
                      entero("monedaFlete"),
                      entero("monedaSeguro"),
                      entero("facturado"),
                      fecha_texto("fechacarga"),
                      fecha_texto("fechaemision"),
                      fecha_texto("fecha_creado"),
                      entero("saldo")},
                     {clave("TR600004PX", "codigo"), indice("TR600004X01", "numero, empresa")}};

// CRT goods lines, by (numero, linea).
const Tabla TR600003{"TR600003",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("numero"), real("valor"), real("bultos"), texto("descripcion", 240), real("pesobruto"),
                      real("pesoneto"), entero("moneda"), entero("codorigen"), entero("linea"), entero("linea_dna"),
                      texto("tipobulto", 3), entero("saldo"), real("volumen"), texto("posicion", 240),
                      real("valorDeclarado")},
                     {clave_no_unica("TR600003PX", "numero, linea")}};

// Long goods descriptions of a CRT line in pieces of 250 characters.
const Tabla TR600127{"TR600127",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("cod_crt"), entero("linea"), entero("orden"), texto("texto", 250)},
                     {indice("TR600127PX", "cod_crt, linea, orden")}};

// Image references of a CRT line; rows are inserted by position.
const Tabla TR600126{"TR600126",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("linea"), entero("orden"), entero("imagen"), entero("secuencial"), entero("estado"),
                      texto("operacion", 3), entero("codcrt"), entero("numerado")},
                     {indice("TR600126PX", "codcrt, linea")}};

const Tabla TR000011{"TR000011",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {texto("matricula", 20), recortado("marca", 50), recortado("codigo", 20), texto("tipo", 10),
                      texto("propietario", 100), real("capcarga"), real("volcarga"), texto("bse", 50),
                      texto("mtop", 50)},
                     {clave("TR000011PX", "matricula")}};

const Tabla TR600015{"TR600015",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("codigo"), entero("orden"), texto("numero", 20), texto("calificador", 10), real("peso"),
                      texto("tamano", 10), entero("lleno"), texto("precinto1", 25), texto("precinto2", 25),
                      texto("precinto3", 25), texto("precinto4", 25), texto("precinto5", 25), texto("precinto6", 25),
                      texto("precinto7", 25), texto("precinto8", 25), texto("precinto9", 25), texto("operacion", 1)},
                     {indice("TR600015PX", "codigo, orden")}};

const Tabla TR600019{"TR600019",
                     Base::Transporte,
                     Origen::OtroPrograma,
                     {entero("codigo"), entero("conocimiento"), entero("linea"), texto("contenedor", 20),
                      real("bultos"), texto("operacion", 1), entero("numerado")},
                     {indice("TR600019PX", "codigo, conocimiento, linea")}};

const Tabla opecoautoriz{
    "opecoautoriz", Base::Transporte, Origen::OtroPrograma, {texto("codigo", 3), texto("nombre", 100)}};

// ---- left by the program this one replaces

// The old client table, read by the upgrade steps and the old-client lookup.
const Tabla TR000001{"TR000001",
                     Base::Transporte,
                     Origen::Anterior,
                     {texto("nombre", 100), texto("domicilio", 100), entero("tipo_doc"), texto("nro_doc", 30),
                      texto("ciunom", 50), texto("telefono", 30), texto("fax", 30), texto("contacto", 50),
                      texto("mail", 100), texto("facturacion", 10), texto("despac", 10), texto("pais", 50)}};

// The print layouts of that program: a page per company name, country and
// type, its fields and their fixed text lines.
const Tabla TR000024{"TR000024",
                     Base::Transporte,
                     Origen::Anterior,
                     {texto("empresa", 100), entero("pais"), texto("tipo", 10), real("ancho"), real("alto"),
                      real("mizquierdo"), real("mderecho"), real("msuperior"), real("minferior")}};
const Tabla TR000021{"TR000021",
                     Base::Transporte,
                     Origen::Anterior,
                     {texto("empresa", 100), entero("pais"), texto("tipo", 10), entero("numero"), texto("campo", 10),
                      real("X"), real("Y"), real("alto"), real("ancho"), texto("fuente", 50)}};
const Tabla TR000017{"TR000017",
                     Base::Transporte,
                     Origen::Anterior,
                     {texto("empresa", 100), texto("tipo", 10), entero("nro_campo"), entero("pais"), entero("orden"),
                      texto("valor", 240)}};

} // namespace tablas

// Links this file's tables into every program that asks for the lists.
void enlazo_tablas_transporte() {}
