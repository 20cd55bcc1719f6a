// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoicing database's tables.
#include "data/tablas.h"

namespace {

// txt01 ... txt10: ten pieces of 200 characters of one long text per row.
QList<Columna> diez_piezas()
{
    QList<Columna> c;
    for (int i = 1; i <= 10; ++i)
        c << texto(QStringLiteral("txt%1").arg(i, 2, 10, QLatin1Char('0')), 200);
    return c;
}

} // namespace

namespace tablas {

// ---- the table script. Columns as the latest upgrade step leaves them;
// client names are 240 wide: the steps widened them and never narrow them.

// The series of invoices and credit notes is read trimmed: a CHAR column of
// an older table gives it padded.
const Tabla TR000043{"TR000043",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("codigo"),
                      entero("numero"),
                      texto("TipoCFE", 3),
                      recortado("serie", 3),
                      texto("empresa", 200),
                      fecha("fecha"),
                      texto("cliente", 240),
                      entero("cod_cli"),
                      entero("moneda"),
                      real("total"),
                      real("saldo"),
                      entero("anulado"),
                      entero("formapago"),
                      texto("referencia", 100),
                      texto("referencia_2", 100),
                      fecha("vencimiento"),
                      texto("ClausulaVenta", 3),
                      entero("ModVenta"),
                      entero("Via_Transp"),
                      texto("CompraID", 50)},
                     {clave("TR000043PX", "codigo"), indice("TR000043X01", "cod_cli, moneda"),
                      indice("TR000043X02", "fecha"), indice("TR000043X03", "vencimiento"),
                      indice("TR000043X04", "numero, TipoCFE, serie")}};

// numero is the header's codigo. cod_crt is the CRT a line was made from,
// so that taking the CRT off a saved invoice takes its lines too; NULL (no
// CRT) on rows written before it existed.
const Tabla TR000044{"TR000044",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("numero"), entero("item"), entero("cod_concepto"), texto("concepto", 240),
                      texto("unidad", 4), real("cantidad"), entero("iva"), texto("CodRet", 8), real("tasaRet"),
                      real("MntSujetoaRet"), real("ValRetPerc"), real("importe"), real("TasaIVA"),
                      entero("ivaIndicador"), entero("cod_crt")},
                     {clave_no_unica("TR000044PX", "numero, item")}};

// documento is the key of the document the movement belongs to (an
// invoice's codigo): numbers repeat across CFE types and series, keys do not.
// Rows written before it existed carry NULL there.
const Tabla TR000045{"TR000045",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("codigo"), entero("cod_cli"), texto("cliente", 240), texto("tipo", 1), entero("moneda"),
                      entero("numero"), real("importe"), fecha("fecha"), entero("documento")},
                     {clave("TR000045PX", "codigo"), unico("TR000045X01", "tipo, documento")}};

const Tabla TR000046{
    "TR000046",
    Base::Facturacion,
    Origen::Script,
    {entero("numero"), fecha("fecha"), entero("cod_cli"), texto("cliente", 240), entero("moneda"), real("total"),
     entero("anulado")},
    {clave("TR000046PX", "numero"), indice("TR000046X01", "cod_cli, moneda"), indice("TR000046X02", "fecha")}};

const Tabla TR000047{
    "TR000047",
    Base::Facturacion,
    Origen::Script,
    {entero("numero"), entero("item"), texto("concepto", 240), entero("factura"), real("importe"), real("comision")},
    {clave_no_unica("TR000047PX", "numero, item"), indice("TR000047X01", "factura")}};

const Tabla TR000050{"TR000050",
                     Base::Facturacion,
                     Origen::Script,
                     {texto("tipo", 1), entero("numera"), entero("numero"), entero("copias"), entero("impr_vias")}};

// Credit notes; their lines name the note by its codigo.
const Tabla TR000051{
    "TR000051",
    Base::Facturacion,
    Origen::Script,
    {entero("codigo"), entero("numero"), texto("TipoCFE", 3), recortado("serie", 3), fecha("fecha"), entero("cod_cli"),
     texto("cliente", 240), texto("empresa", 200), entero("moneda"), real("total"), entero("anulado")},
    {clave("TR000051PX", "codigo"), indice("TR000051X01", "cod_cli, moneda"), indice("TR000051X02", "fecha")}};

const Tabla TR000052{"TR000052",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("numero"), entero("item"), entero("factura"), entero("cod_concepto"),
                      texto("descripcion", 240), entero("iva"), real("importe"), real("TasaIVA"),
                      real("precioUnitario"), entero("facturaItem"), entero("ivaIndicador"), real("cantidad")},
                     {clave_no_unica("TR000052PX", "numero, item"), indice("TR000052X01", "factura")}};

const Tabla TR000053{"TR000053", Base::Facturacion, Origen::Script, {texto("empresa", 200), real("valor")}};

// Copy names, inserted by position: via first.
const Tabla TR000054{"TR000054", Base::Facturacion, Origen::Script, {entero("via"), texto("descripcion", 100)}};

const Tabla TR000055{
    "TR000055",
    Base::Facturacion,
    Origen::Script,
    {entero("numero"), fecha("fecha"), entero("cliente"), entero("moneda"), real("total"), entero("anulado")},
    {clave("TR000055PX", "numero")}};

const Tabla TR000056{
    "TR000056",
    Base::Facturacion,
    Origen::Script,
    {entero("numero"), entero("item"), entero("credito"), texto("descripcion", 240), entero("iva"), real("importe")},
    {indice("TR000056X01", "credito")}};

const Tabla TR000062{"TR000062",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("codigo"), texto("nombre", 80), entero("LIQ_IVA"), entero("ivaIndicador")},
                     {clave("TR000062PX", "codigo")}};

const Tabla TR000063{"TR000063",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("factura"), entero("cod_crt")},
                     {indice("TR000063X01", "factura")}};

// Tax rates by validity ("IVA", "IVAMIN"), kept by hand.
const Tabla TR000064{
    "TR000064", Base::Facturacion, Origen::Script, {texto("impuesto", 10), texto("hasta", 8), real("valor")}};

// Addenda of invoices ("F") and credit notes ("C").
const Tabla TR000065{"TR000065",
                     Base::Facturacion,
                     Origen::Script,
                     {texto("tipo", 3), entero("codigo"), entero("orden"), texto("texto", 200)},
                     {clave_no_unica("TR000065PX", "tipo, codigo, orden")}};

// Kind 1 = invoice line templates.
const Tabla TR600097{
    "TR600097", Base::Facturacion, Origen::Script, {entero("tipo"), entero("orden"), texto("texto", 240)}};

// banco is the older bank-name column.
const Tabla C0000016{"C0000016",
                     Base::Facturacion,
                     Origen::Script,
                     {entero("codigo"), entero("recibo"), texto("documento", 50), entero("IDBanco"),
                      texto("banco", 100), texto("numero", 30), entero("moneda"), fecha("vencimiento"), real("importe"),
                      real("tipocambio"), texto("sucursal", 50), texto("librador", 100), texto("nro_cuenta", 50)},
                     {clave("C0000016PX", "codigo")}};

// One value per month ("yyyyMM").
const Tabla DUA00073{
    "DUA00073", Base::Facturacion, Origen::Script, {texto("nombre", 100), texto("fecha", 8), real("valor", 4)}};

// The single settings row: its object inserts it.
const Tabla CONFIG_FACT{"CONFIG_FACT",
                        Base::Facturacion,
                        Origen::Script,
                        {texto("empresa", 200), entero("concepto_oblig"), entero("concepto_valorNulo"),
                         entero("caractlinea"), entero("adendaMultiplePorDefecto"), entero("EnvioRecibos"),
                         texto("mail_host", 200), entero("mail_port"), texto("mail_usuario", 200),
                         texto("mail_password", 200), texto("mail_remitente", 200), texto("mail_nombre", 200),
                         entero("mail_validar"), texto("mail_copia", 200)}};

// The last upgrade step applied; one row.
const Tabla config01{"config01", Base::Facturacion, Origen::Script, {entero("ult_act_fact")}};

// ---- created by this system's data objects

// CFE references of an invoice or debit note (factura is its codigo; orden
// from 0). cfeFecha is never written.
const Tabla facturasReferencias{"facturasReferencias",
                                Base::Facturacion,
                                Origen::Objeto,
                                {entero("factura"), entero("orden"), entero("esRefGlobal"), recortado("cfeTipo", 3),
                                 recortado("cfeSerie", 2), entero("cfeNro"), texto("cfeFecha", 8),
                                 texto("refGloRazon", 250)},
                                {clave("facturasReferenciasPX", "factura, orden")}};

// Exchange rates per exact day, under a currency's name or "Compra",
// "Venta", "CompraB", "VentaB". A currency's arbitrage is written with the
// six decimals the rates screen shows; the dollar's rates keep four.
const Tabla D0000008{
    "D0000008", Base::Facturacion, Origen::Objeto, {fecha_hora("fecha"), texto("moneda", 21), real("valor", 6)}};

// Envelope numbers: each cover's Idemisor, stamped with the local time it
// was taken (fechaEnv, "yyyyMMddThh:mm:ss").
const Tabla DGI00001{"DGI00001",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), texto("fechaEnv", 18), texto("fechaPro", 18), texto("token", 128),
                      texto("estado", 3), texto("idDgi", 20)},
                     {clave("DGI00001PX", "codigo")}};

// The register of electronic documents: the insert under DGI00002PX is the
// claim of a CFE number; the last number taken from a CAE range is read
// through DGI00002X03 at every claim.
const Tabla DGI00002{"DGI00002",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("TipoCFE", 5), texto("serie", 5), entero("numero"),
                      texto("fecha", 8), texto("estado", 3), texto("TipoDoc", 2), entero("CodigoDoc"),
                      texto("CodSeg", 10), texto("Link", 200), texto("CaeId", 50), entero("CaeDesde"),
                      entero("CaeHasta"), texto("caeVenc", 10)},
                     {indice("DGI00002X01", "codigo, orden"), unico("DGI00002PX", "TipoCFE, serie, numero"),
                      indice("DGI00002X02", "TipoDoc, CodigoDoc"), indice("DGI00002X03", "CaeId, numero")}};

// The e-invoicing configuration row. numera and autenticacion start at 1
// where their column is added to rows already there.
// Created with the register; nothing reads or writes it.
const Tabla DGI00006{"DGI00006",
                     Base::Facturacion,
                     Origen::Objeto,
                     {texto("tipoDoc", 3), entero("numero"), texto("serie", 3), texto("tipo", 3), entero("codigo")},
                     {unico("DGI00006PX", "tipoDoc, numero, serie")}};

// The QR store: the base64 text of a CFE's QR image (tipoDoc is the CFE
// type), 2000 characters a row in ten pieces of 200.
const Tabla DGI00007{"DGI00007",
                     Base::Facturacion,
                     Origen::Objeto,
                     [] {
                         QList<Columna> c{texto("tipoDoc", 3), entero("numero"), texto("serie", 3), entero("orden")};
                         for (int i = 1; i <= 10; ++i)
                             c << texto(QStringLiteral("txt%1").arg(i), 200);
                         return c;
                     }(),
                     {unico("DGI00007PX", "tipoDoc, numero, serie, orden")}};

const Tabla DGI00004{
    "DGI00004",
    Base::Facturacion,
    Origen::Objeto,
    {texto("rut", 50),          texto("nombre", 200),       texto("razon_social", 200), texto("direccion", 200),
     texto("ciudad", 200),      texto("departamento", 200), texto("sucursal", 20),      texto("cp", 50),
     texto("dirPdf", 200),      entero("tiempo"),           texto("host", 200),         entero("separa"),
     entero("ambiente"),        entero("numera"),           entero("gen_email"),        entero("TipoDocEmail"),
     entero("imprdescrec"),     entero("envia_recep"),      entero("ajustar_adenda"),   texto("dirrec", 200),
     entero("anchoRenglon"),    texto("dirrem", 200),       real("sizeCmBase"),         real("sizeCmPixelBase"),
     entero("igncerocant"),     entero("ignceroval"),       entero("agregaretlista"),   entero("sucursalParaCae"),
     entero("declararRecibos"), entero("imprimeguion"),     texto("nombreemail", 200),  texto("hostemail", 200),
     entero("puerto"),          texto("cuentamail", 200),   texto("usermail", 200),     texto("passmail", 200),
     texto("cc", 200),          texto("bcc", 200),          entero("seguridadmail"),    entero("usoseguridadmail"),
     entero("addfonts"),        entero("autenticacion"),    texto("textoproforma", 100)}};

// CAE ranges; desde and hasta "yyyyMMdd".
const Tabla DGI00005{"DGI00005",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("id"), texto("id_DGI", 50), texto("serie", 3), entero("nro_inicio"), entero("nro_fin"),
                      texto("tipo_documento", 3), texto("desde", 8), texto("hasta", 8), entero("activo")}};

const Tabla DGI00008{"DGI00008",
                     Base::Facturacion,
                     Origen::Objeto,
                     QList<Columna>{entero("orden")} + diez_piezas(),
                     {unico("DGI00008PX", "orden")}};

const Tabla DGI00009{"DGI00009",
                     Base::Facturacion,
                     Origen::Objeto,
                     {texto("codigo", 3), texto("nombre", 50), texto("nombreImpr", 50), texto("tag", 20),
                      texto("tipoDoc", 3), entero("rut"), entero("ambiente"), entero("NC"), entero("recibo"),
                      entero("email"), entero("ND")},
                     {unico("DGI00009PX", "codigo, rut, ambiente")}};

const Tabla DGI00011{"DGI00011",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("id"), texto("nombre", 50), texto("codcomercio", 20), texto("codTerminal", 20),
                      entero("codSucursal"), texto("aliasDatos", 20), texto("aliasFact", 20), texto("direccion", 100)}};

const Tabla DGI00012{"DGI00012",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), texto("texto", 100), entero("activo")},
                     {clave("DGI00012PX", "codigo"), indice("DGI00012X01", "texto")}};

const Tabla DGI00013{"DGI00013",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("desde", 8), texto("hasta", 8), real("tasa")},
                     {clave("DGI00013PX", "codigo, orden")}};

const Tabla DGI00014{"DGI00014",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), texto("tipo", 3), entero("pais"), entero("pago"), entero("moneda")}};

// A rule's text coded on one line, in pieces of 200 characters.
const Tabla DGI00015{
    "DGI00015", Base::Facturacion, Origen::Objeto, {entero("codigoAdenda"), entero("orden"), texto("texto", 200)}};

const Tabla DGI00016{"DGI00016",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("id"), texto("tipodoc", 3)},
                     {clave("DGI00016PX", "id"), indice("DGI00016X01", "tipodoc")}};

const Tabla DGI00017{"DGI00017",
                     Base::Facturacion,
                     Origen::Objeto,
                     QList<Columna>{entero("id"), entero("orden")} + diez_piezas(),
                     {clave("DGI00017PX", "id, orden")}};

// The yearly minimum amount of an e-ticket with receiver, seeded for 2016
// to 2018; the amount in use comes from the e-invoicing service.
const Tabla DGI00010{
    "DGI00010", Base::Facturacion, Origen::Objeto, {entero("ano"), real("valor")}, {unico("DGI00010PX", "ano")}};

// Delivery notes: header (its CFE number and series come from the
// numbering; tipoTraslado 0 sale, 1 internal transfer), lines and addenda,
// each piece by orden from 0.
const Tabla REMIT001{"REMIT001",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("nro"), texto("serie", 3), texto("TipoCFE", 3), fecha_texto("fecha"),
                      entero("cliente"), texto("idcompra", 100), entero("tipoTraslado")},
                     {clave("REMIT001PX", "codigo")}};
const Tabla REMIT002{
    "REMIT002",
    Base::Facturacion,
    Origen::Objeto,
    {entero("codigo"), entero("orden"), texto("detalle", 200), real("cantidad", 10), texto("unidad", 50)},
    {clave("REMIT002PX", "codigo, orden")}};
const Tabla REMIT003{"REMIT003",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("texto", 200)},
                     {clave("REMIT003PX", "codigo, orden")}};

// On whatever connection stamps its changes (the query object's
// ValidarUpdate).
const Tabla TABLESUPDATE{"TABLESUPDATE",
                         Base::Facturacion,
                         Origen::Objeto,
                         {texto("tabla", 100), texto("vigencia", 20)},
                         {unico("TABLESUPDATEpx", "tabla")}};

// The receipt report template: its base64 text, 2000 characters a row in
// ten pieces of 200 (texto1 ... texto10), rows by orden from 1.
const Tabla IMPRECPL{"IMPRECPL",
                     Base::Facturacion,
                     Origen::Objeto,
                     [] {
                         QList<Columna> c{entero("orden")};
                         for (int i = 1; i <= 10; ++i)
                             c << texto(QStringLiteral("texto%1").arg(i), 200);
                         return c;
                     }(),
                     {unico("IMPRECPLPX", "orden")}};

// Report templates kept in the database: name, description and kind
// (REPORT01), and their base64 text in pieces of 200 (REPORT02).
const Tabla REPORT01{"REPORT01",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("cod"), texto("nombre", 200), texto("Descripcion", 240), texto("extension", 5)},
                     {clave("REPORT01PX", "cod"), indice("REPORT01X01", "nombre")}};
const Tabla REPORT02{"REPORT02",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("cod"), entero("orden"), texto("texto", 200)},
                     {clave("REPORT02PX", "cod, orden")}};

// The ERP's codes for the system's values (outside-provider delivery):
// family 1 document code, 2 currency, 3 payment means.
const Tabla ref_fact{"ref_fact",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), texto("valor_a", 20), texto("valor_b", 20), texto("texto", 50)}};

// Withholding receipts (e-Resguardo): header, lines (orden from 0) and
// addenda (orden from 0), fecha and FacturaFecha "yyyyMMdd". A line's serie
// and NroResguardo name the receipt it annuls.
const Tabla resg0001{"resg0001",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), texto("TipoCFE", 3), texto("Serie", 3), entero("Nro"), entero("cliente"),
                      entero("moneda"), fecha_texto("fecha"), real("total"), texto("NomUsrFact", 100),
                      entero("rechazado")},
                     {clave("resg0001PX", "codigo")}};
const Tabla resg0002{"resg0002",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("CodDGI", 20), real("imponible", 2), real("tasa", 2),
                      real("importe", 2), entero("indfact"), entero("NroResguardo"), texto("serie", 3),
                      texto("descripcion", 250), texto("FacturaNro", 250), texto("FacturaSerie", 3),
                      fecha_texto("FacturaFecha")},
                     {clave("resg0002PX", "codigo, orden")}};
const Tabla resg0004{"resg0004",
                     Base::Facturacion,
                     Origen::Objeto,
                     {entero("codigo"), entero("orden"), texto("texto", 200)},
                     {clave("resg0004PX", "codigo, orden")}};

// The accountant's export: the accounts each entry is posted to, by CFE
// type (text), currency, VAT indicator and client (codCliente 0: any
// client), and the translation of the system's codes into the
// accountant's (tipo "1": VAT indicators). Nothing in this system edits
// them; the office fills them by hand.
const Tabla confi_asientos{"confi_asientos",
                           Base::Facturacion,
                           Origen::Objeto,
                           {texto("tipodoc", 20), entero("moneda"), texto("cuenta_doc", 200), texto("cuenta_iva", 200),
                            texto("cuenta_moneda", 200), entero("coeficiente"), texto("libro", 20),
                            entero("codCliente"), entero("indicadorDeIva")}};
const Tabla expo_asientos{
    "expo_asientos",
    Base::Facturacion,
    Origen::Objeto,
    {texto("tipo", 50), texto("codigoInt", 50), texto("codigoExp", 50), texto("descripcion", 200)}};

// ---- read here, made and filled by other programs

// The body of the mail that carries a CFE's PDF, one line a row by orden.
const Tabla C0000038{"C0000038", Base::Facturacion, Origen::OtroPrograma, {entero("orden"), texto("texto", 200)}};

// The outside parties' addresses and credentials, one row per party.
const Tabla WS000001{"WS000001",
                     Base::Facturacion,
                     Origen::OtroPrograma,
                     {entero("id"), recortado("usuario", 100), recortado("pass", 100), recortado("direccion", 250),
                      recortado("seguridad", 50)}};

} // namespace tablas

// Links this file's tables into every program that asks for the lists.
void enlazo_tablas_facturacion() {}
