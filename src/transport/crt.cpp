// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/crt.h"

#include "common/mensajes.h"
#include "common/utilidades.h"
#include "data/sentencias.h"
#include "masterdata/patron.h"

#include <QComboBox>

using namespace patron;
using namespace sql;

namespace {

// A long description is stored in pieces of this many characters.
constexpr int kLargoPieza = 250;
// The short description of a goods line.
constexpr int kLargoDescripcion = 240;

// The stored pieces of a line's long description, in order, as stored.
QStringList piezas_descripcion(TImpQuery &q, int cod_crt, int linea)
{
    abro(q, {"select texto from TR600127", "where cod_crt = " + num(cod_crt), "and linea = " + num(linea),
             "order by orden"});
    QStringList piezas;
    for (; !q.Eof(); q.Next())
        piezas << q.FieldByName("texto").AsString();
    q.Close();
    return piezas;
}

// Runs the statement; any failure leaves with the given text.
void ejecuto_o(TImpQuery &q, const QStringList &lineas, const QString &error)
{
    try {
        ejecuto(q, lineas);
    } catch (const std::exception &) {
        throw EOrvError(error);
    }
}
} // namespace

crt::crt(DBConn *db) : cons(db), cons1(db), cons2(db)
{
    verifico_campos();
}

bool crt::existe_tabla()
{
    const bool hay = sondeo(cons, {"select codigo from TR600004", "where codigo=0"});
    cons.Close();
    return hay;
}

void crt::creo_tablas()
{
    const QString d = cons.DoubleDef();
    ejecuto(cons, create_table("TR600004",
                               {"codigo integer", "numero varchar(25)", "empresa integer", "numero_dna integer",
                                "operacion varchar(3)", "Consignatario integer", "remitente integer",
                                "destinatario integer", "peligrosa integer", "Monto_Flete " + d,
                                "Monto_Seguro " + d, "Prorrateo_Flete integer", "Prorrateo_Seguro integer",
                                "PaisDestino integer", "PaisOrigen integer", "imagen integer",
                                "imagen_numerada integer", "notificar integer", "lugar_emision varchar(100)",
                                "lugar_carga varchar(100)", "lugar_flete varchar(100)", "fecha_carga varchar(8)",
                                "porc_nacional float", "porc_lim float", "porc_cruce float",
                                "condicion varchar(3)", "decl_valor " + d, "decl_condicion varchar(3)",
                                "incl_flete " + d, "flete_externo " + d, "reembolso " + d,
                                "factura varchar(100)", "pagorigennac integer", "pagorigenlim integer",
                                "pagorigencru integer", "origen_mercaderia integer", "aduana_destino integer",
                                "aduana_origen  integer", "pagdestinonac integer", "pagdestinolim integer",
                                "pagdestinocru integer", "val_nac_or " + d, "val_nac_dest " + d,
                                "val_cru_or " + d, "val_cru_dest " + d, "val_int_or " + d, "val_int_dest " + d,
                                "destinatario_transito integer", "transito integer", "destino integer"}));
    ejecuto(cons, create_table("TR600003",
                               {"numero integer", "valor " + d, "bultos " + d, "descripcion varchar(240)",
                                "pesobruto " + d, "pesoneto " + d, "moneda integer", "codorigen integer",
                                "linea integer", "linea_dna integer", "tipobulto varchar(3)", "saldo integer",
                                "volumen " + d, "posicion varchar(240)"}));
}

void crt::verifico_campos()
{
    if (!existe_tabla())
        creo_tablas();
    cons.verificar_campo("monedaFlete", "TR600004", ftInteger, 0);
    cons.verificar_campo("monedaSeguro", "TR600004", ftInteger, 0);
    cons.verificar_campo("valorDeclarado", "TR600003", ftFloat, 0);
    // The header as created above lacks columns that the invoiced flag, the
    // save and the CRT listings need; a table created here would make them
    // fail, so they are added when missing.
    cons.verificar_campo_existencia("facturado", "TR600004", ftInteger, 0);
    for (const char *fecha : {"fechacarga", "fechaemision", "fecha_creado"})
        cons.verificar_campo_existencia(fecha, "TR600004", ftString, 8);
    cons.verificar_campo_existencia("saldo", "TR600004", ftInteger, 0);
    cons.Close();
}

void crt::inicializo()
{
    Codigo = 0;
    Monto_Flete = Monto_Seguro = 0;
    Prorrateo_Flete = Prorrateo_Seguro = 0;
    Numero.clear();
    empresa = consignatario = remitente = destinatario = PaisOrigen = PaisDestino = numero_dna = 0;
    peligrosa = false;
    saldo = 0;
    destinatario_transito = 0;
    operacion.clear();
    transito = false;
    destino = imagen = imagen_numerada = numero_automatico = frontera = 0;
    pornac = porlim = 0;
    origen_mercaderia = aduana_destino = aduana_origen = notificar = 0;
    lugar_emision.clear();
    lugar_carga.clear();
    lugar_flete.clear();
    fecha_carga = fecha_creado = fecha_emision = fecha_cero();
    porc_nacional = porc_internacional = porc_cruce = 0;
    condicion.clear();
    decl_valor = 0;
    decl_condicion.clear();
    incl_flete = flete_externo = reembolso = 0;
    factura.clear();
    pagorigennac = pagorigenint = pagorigencru = false;
    pagdestinonac = pagdestinoint = pagdestinocru = false;
    val_nac_or = val_nac_dest = val_cru_or = val_cru_dest = val_int_or = val_int_dest = 0;
    monedaFlete = monedaSeguro = 0;
    lineas_.clear();
}

crt_lin *crt::add()
{
    lineas_.push_back(std::make_unique<crt_lin>());
    lineas_.back()->inicializo();
    return lineas_.back().get();
}

crt_lin *crt::get_item(int i) const
{
    if (i < 0 || i >= count())
        throw EOrvError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return lineas_[static_cast<size_t>(i)].get();
}

crt_lin *crt::get_linea(int linea) const
{
    crt_lin *r = nullptr;
    for (const auto &l : lineas_)
        if (l->linea == linea)
            r = l.get();
    return r;
}

// ---- loading ----------------------------------------------------------------

void crt::leo_cabezal()
{
    auto entero = [this](const char *c) { return cons.FieldByName(c).AsInteger(); };
    auto real = [this](const char *c) { return cons.FieldByName(c).AsFloat(); };
    auto texto = [this](const char *c) { return cons.FieldByName(c).AsString(); };
    auto marca = [&](const char *c) { return entero(c) == 1; };

    Codigo = entero("codigo");
    Numero = texto("numero");
    empresa = entero("empresa");
    remitente = entero("remitente");
    consignatario = entero("Consignatario");
    destinatario = entero("destinatario");
    PaisOrigen = entero("PaisOrigen");
    PaisDestino = entero("PaisDestino");
    peligrosa = marca("peligrosa");
    Monto_Flete = real("Monto_Flete");
    Monto_Seguro = real("Monto_Seguro");
    Prorrateo_Flete = entero("Prorrateo_Flete");
    Prorrateo_Seguro = entero("Prorrateo_Seguro");
    destinatario_transito = entero("destinatario_transito");
    transito = marca("transito");
    destino = entero("destino");
    numero_dna = entero("numero_dna");
    operacion = texto("operacion");
    imagen = entero("imagen");
    imagen_numerada = entero("imagen_numerada");
    notificar = entero("notificar");
    lugar_emision = texto("lugar_emision");
    lugar_carga = texto("lugar_carga");
    lugar_flete = texto("lugar_flete");
    // The companion program adds the dates; a table without them reads as
    // zero dates from the first one missing on.
    try {
        fecha_carga = texto_a_fecha(texto("fechacarga"));
        fecha_emision = texto_a_fecha(texto("fechaemision"));
        fecha_creado = texto_a_fecha(texto("fecha_creado"));
    } catch (const std::exception &) {
    }
    porc_nacional = real("porc_nacional");
    porc_internacional = real("porc_lim");
    porc_cruce = real("porc_cruce");
    condicion = texto("condicion");
    decl_valor = real("decl_valor");
    decl_condicion = texto("decl_condicion");
    incl_flete = real("incl_flete");
    flete_externo = real("flete_externo");
    reembolso = real("reembolso");
    factura = texto("factura");
    pagorigennac = marca("pagorigennac");
    pagorigenint = marca("pagorigenlim");
    pagorigencru = marca("pagorigencru");
    pagdestinonac = marca("pagdestinonac");
    pagdestinoint = marca("pagdestinolim");
    pagdestinocru = marca("pagdestinocru");
    val_nac_or = real("val_nac_or");
    val_nac_dest = real("val_nac_dest");
    val_cru_or = real("val_cru_or");
    val_cru_dest = real("val_cru_dest");
    val_int_or = real("val_int_or");
    val_int_dest = real("val_int_dest");
    origen_mercaderia = entero("origen_mercaderia");
    aduana_destino = entero("aduana_destino");
    aduana_origen = entero("aduana_origen");
    monedaFlete = entero("monedaFlete");
    monedaSeguro = entero("monedaSeguro");
}

bool crt::cargo(int cod)
{
    inicializo();
    if (!abro(cons, {"select * from TR600004 where codigo=" + num(cod)})) {
        cons.Close();
        return false;
    }
    leo_cabezal();
    try {
        abro(cons, {"select * from TR600003 where numero=" + num(Codigo), "order by linea"});
        for (; !cons.Eof(); cons.Next()) {
            crt_lin *l = add();
            l->linea = cons.FieldByName("linea").AsInteger();
            l->descripcionEnvio = cons.FieldByName("descripcion").AsString();
            l->tipobulto = cons.FieldByName("tipobulto").AsString();
            l->volumen = cons.FieldByName("volumen").AsFloat();
            l->valor = cons.FieldByName("valor").AsFloat();
            l->bultos = cons.FieldByName("bultos").AsFloat();
            l->pesobruto = cons.FieldByName("pesobruto").AsFloat();
            l->pesoneto = cons.FieldByName("pesoneto").AsFloat();
            l->moneda = cons.FieldByName("moneda").AsInteger();
            l->valorDeclarado = cons.FieldByName("valorDeclarado").AsFloat();
            cargo_descripcion_linea(*l);
            cargo_imagenes(*l);
        }
    } catch (...) {
        // No result set stays open on the lines after a failure.
        cons.Close();
        cons2.Close();
        throw;
    }
    cons.Close();
    return true;
}

void crt::cargo_imagenes(crt_lin &lin)
{
    abro(cons2, {"select * from TR600126", "where codcrt = " + num(Codigo), "and linea = " + num(lin.linea),
                 "order by orden"});
    for (; !cons2.Eof(); cons2.Next()) {
        imagen_lin_crt *i = lin.imagenes.add();
        i->crt = Codigo;
        i->linea = cons2.FieldByName("linea").AsInteger();
        i->orden = cons2.FieldByName("orden").AsInteger();
        i->imagen = cons2.FieldByName("imagen").AsInteger();
        i->secuencial = cons2.FieldByName("secuencial").AsInteger();
        i->estado = cons2.FieldByName("estado").AsInteger();
        i->operacion = cons2.FieldByName("operacion").AsString();
        i->numerado = cons2.FieldByName("numerado").AsInteger();
    }
    cons2.Close();
}

void crt::cargo_descripcion_linea(crt_lin &lin)
{
    const QString texto = crt_lin::restauro_caracteres(piezas_descripcion(cons2, Codigo, lin.linea).join(QString()));
    lin.LineasDescripcion.clear();
    if (!texto.isEmpty())
        lin.LineasDescripcion << texto;
    else if (!recorto(lin.descripcionEnvio).isEmpty())
        lin.LineasDescripcion << lin.descripcionEnvio;
}

bool crt::cargo_crt(const QString &numCrt, int emp)
{
    const int cod = doy_entero(cons, {"select codigo", "from TR600004", "where Numero=" + cons.StrQuoted(numCrt),
                                      "and empresa=" + num(emp)},
                               -1);
    return cod != -1 && cargo(cod);
}

// ---- saving -----------------------------------------------------------------

bool crt::salvo()
{
    try {
        if (Codigo == 0)
            Codigo = proximo_codigo(cons, "TR600004");
        salvo_cabezal();
        salvo_lineas();
    } catch (const std::exception &e) {
        mensaje_error("Ocurrieron errores al intentar guardar el crt. Error: " + exceptionText(e));
        return false;
    }
    return true;
}

void crt::salvo_cabezal()
{
    auto t = [this](const QString &s) { return cons.StrQuoted(s); };
    auto r = [this](double v) { return cons.FloatToStr(v); };
    auto f = [](const QDateTime &d) { return QStringLiteral("'%1'").arg(fecha_a_texto(d)); };
    auto b = [](const char *columna, bool v) { return QString::fromLatin1(columna) + (v ? "=1," : "=0,"); };
    ejecuto(cons, {"update TR600004 set ",
                   "numero=" + t(Numero) + ",",
                   "empresa=" + num(empresa) + ",",
                   "remitente=" + num(remitente) + ",",
                   "Consignatario=" + num(consignatario) + ",",
                   "destinatario=" + num(destinatario) + ",",
                   peligrosa ? "peligrosa = 1," : "peligrosa = 0,",
                   "PaisOrigen=" + num(PaisOrigen) + ",",
                   "PaisDestino=" + num(PaisDestino) + ",",
                   "Monto_Flete=" + r(Monto_Flete) + ",",
                   "Monto_Seguro=" + r(Monto_Seguro) + ",",
                   "Prorrateo_Flete=" + num(Prorrateo_Flete) + ",",
                   "Prorrateo_Seguro=" + num(Prorrateo_Seguro) + ",",
                   "destinatario_transito=" + num(destinatario_transito) + ",",
                   "Numero_dna=" + num(numero_dna) + ",",
                   "operacion=" + t(operacion) + ",",
                   "imagen=" + num(imagen) + ",",
                   "imagen_numerada=" + num(imagen_numerada) + ",",
                   transito ? "transito=1," : "transito=0,",
                   "notificar=" + num(notificar) + ",",
                   "lugar_emision=" + t(lugar_emision) + ",",
                   "lugar_carga=" + t(lugar_carga) + ",",
                   "lugar_flete=" + t(lugar_flete) + ",",
                   "fechacarga=" + f(fecha_carga) + ",",
                   "fechaemision=" + f(fecha_emision) + ",",
                   "fecha_creado =" + f(fecha_creado) + ",",
                   "porc_nacional=" + r(porc_nacional) + ",",
                   "porc_lim=" + r(porc_internacional) + ",",
                   "porc_cruce=" + r(porc_cruce) + ",",
                   "condicion=" + t(condicion) + ",",
                   "decl_valor=" + r(decl_valor) + ",",
                   "decl_condicion=" + t(decl_condicion) + ",",
                   "incl_flete=" + r(incl_flete) + ",",
                   "flete_externo=" + r(flete_externo) + ",",
                   "reembolso=" + r(reembolso) + ",",
                   "factura=" + t(factura) + ",",
                   "origen_mercaderia=" + num(origen_mercaderia) + ",",
                   "aduana_destino=" + num(aduana_destino) + ",",
                   "aduana_origen=" + num(aduana_origen) + ",",
                   b("pagorigennac", pagorigennac),
                   b("pagorigenlim", pagorigenint),
                   b("pagorigencru", pagorigencru),
                   b("pagdestinonac", pagdestinonac),
                   b("pagdestinolim", pagdestinoint),
                   b("pagdestinocru", pagdestinocru),
                   "val_nac_or=" + r(val_nac_or) + ",",
                   "val_nac_dest=" + r(val_nac_dest) + ",",
                   "val_cru_or=" + r(val_cru_or) + ",",
                   "val_cru_dest=" + r(val_cru_dest) + ",",
                   "val_int_or=" + r(val_int_or) + ",",
                   "val_int_dest=" + r(val_int_dest) + ",",
                   "destino=" + num(destino),
                   ",monedaFlete=" + num(monedaFlete),
                   ",monedaSeguro=" + num(monedaSeguro),
                   "where codigo = " + num(Codigo)});
}

void crt::salvo_lineas()
{
    const QString c = num(Codigo);
    ejecuto_o(cons, {"delete from TR600003 where numero=" + c}, "No se pueden eliminar las lineas");
    int posicion = 0;
    for (const auto &lp : lineas_) {
        const crt_lin &l = *lp;
        const QString n = num(l.linea);
        ++posicion;
        ejecuto_o(cons, {"insert into TR600003 (numero,linea) values (" + c + "," + n + ")"},
                  "No se pudo guardar la linea nro " + num(posicion));
        // The first entry, folded; folding may lengthen it ("&" becomes an
        // entity), so the cut comes after it as well to fit the column.
        const QString corta =
            limpio_acentos(l.LineasDescripcion.value(0).left(kLargoDescripcion), kLargoDescripcion);
        ejecuto_o(cons,
                  {"update TR600003 set ", "tipobulto = " + cons.StrQuoted(l.tipobulto) + ",",
                   "moneda = " + num(l.moneda) + ",", "valor = " + cons.FloatToStr(l.valor) + ",",
                   "bultos = " + cons.FloatToStr(l.bultos) + ",", "descripcion = " + cons.StrQuoted(corta) + ",",
                   "pesobruto = " + cons.FloatToStr(l.pesobruto) + ",", "volumen= " + cons.FloatToStr(l.volumen) + ",",
                   "pesoneto = " + cons.FloatToStr(l.pesoneto), ",valorDeclarado = " + cons.FloatToStr(l.valorDeclarado),
                   "where numero = " + c, "and linea=" + n},
                  "No se pudo actualizar la informacion de la linea nro " + num(posicion));
        salvo_descripcion_linea(l);
        ejecuto_o(cons, {"delete", "from TR600126", "where linea=" + n, "and codcrt=" + c},
                  "No se pudieron borrar las imagenes");
        for (int i = 0; i < l.imagenes.count(); ++i) {
            const imagen_lin_crt *img = l.imagenes.get_item(i);
            ejecuto_o(cons,
                      {"insert into TR600126 values(" + n + ", " + num(i) + ", " + num(img->imagen) + ", "
                       + num(img->secuencial) + ", " + num(img->estado) + ", " + cons.StrQuoted(img->operacion)
                       + ", " + c + ", " + num(img->numerado) + ")"},
                      "No se pudo guardar la imagen " + num(img->imagen) + " de la linea " + n);
        }
    }
    for (const auto &l : lineas_)
        actualizo_saldo_de_la_linea(Codigo, l->linea);
}

void crt::salvo_descripcion_linea(const crt_lin &lin)
{
    const QString c = num(Codigo);
    const QString n = num(lin.linea);
    ejecuto_o(cons, {"delete from TR600127", "where cod_crt = " + c + " and linea = " + n},
              "No se pudo borrar la descripcion de la mercaderia");
    QString texto = crt_lin::escapo_caracteres(recorto(lin.descripcion()));
    for (int orden = 0; !texto.isEmpty(); ++orden) {
        ejecuto_o(cons,
                  {"insert into TR600127", "values (" + c + ", " + n + ", " + num(orden),
                   ", " + cons.StrQuoted(texto.left(kLargoPieza)), ");"},
                  "No se pudo guardar la posicion " + num(orden + 1) + " de la descripcion de la mercaderia");
        texto = texto.mid(kLargoPieza);
    }
}

void crt::elimino(int codigo)
{
    ejecuto(cons, {"delete from TR600004 where codigo=" + num(codigo)});
    ejecuto(cons, {"delete from TR600003 where numero=" + num(codigo)});
}

// ---- lookups ----------------------------------------------------------------

int crt::doy_codigo(const QString &numero, int cod_empresa)
{
    QStringList l{"select codigo from TR600004 where numero=" + cons.StrQuoted(numero)};
    if (cod_empresa > 0)
        l << "and empresa=" + num(cod_empresa);
    return doy_entero(cons, l);
}

int crt::doy_codigo_dna(const QString &numero, int dna, int cod_empresa)
{
    return doy_entero(cons, {"select codigo from TR600004 where numero=" + cons.StrQuoted(numero),
                             "and empresa=" + num(cod_empresa), "and numero_dna=" + num(dna)});
}

QString crt::doy_numero(int codigo)
{
    return doy_texto(cons, {"select numero", "from TR600004", "where codigo = " + num(codigo)});
}

int crt::doy_empresa(int codigo)
{
    return doy_entero(cons, {"select empresa", "from TR600004", "where codigo = " + num(codigo)});
}

int crt::doy_imagen(int codigo)
{
    return doy_entero(cons, {"select imagen", "from TR600004", "where codigo = " + num(codigo)});
}

QString crt::descripcion_de_la_linea(int cod_crt, int linea)
{
    return doy_texto(cons, {"select descripcion from TR600003", "where numero=" + num(cod_crt),
                            "and linea=" + num(linea)});
}

bool crt::existe(const QString &numero, int cod_empresa, int id)
{
    return hay_fila(cons, {"select * from TR600004 where empresa=" + num(cod_empresa)
                               + " and numero=" + cons.StrQuoted(numero),
                           "and codigo<>" + num(id)});
}

bool crt::existe_dna(const QString &numero, int cod_empresa, int dna, int id)
{
    return hay_fila(cons, {"select * from TR600004 where empresa=" + num(cod_empresa)
                               + " and numero=" + cons.StrQuoted(numero),
                           "and codigo<>" + num(id), "and numero_dna=" + num(dna)});
}

QString crt::DoyDescLarga(int cod_crt, int linea)
{
    QString r;
    for (const QString &pieza : piezas_descripcion(cons, cod_crt, linea))
        r += pieza + QStringLiteral("\r\n");
    return r;
}

// ---- combos and the invoiced flag --------------------------------------------

void crt::cargo_combo_facturar(QComboBox *combo, int cod_emp, int cod_rem)
{
    QStringList l;
    if (cod_emp <= 0)
        l << "select * from TR600004 where (facturado=0 or facturado is NULL)";
    else
        l << "select * from TR600004 where empresa=" + num(cod_emp) + " and (facturado=0 or facturado is NULL)";
    if (cod_rem > 0)
        l << "and ((remitente=" + num(cod_rem) + ") or (destinatario=" + num(cod_rem) + "))";
    l << "order by numero";
    patron::cargo_combo(combo, cons, l, FormaCombo("numero"));
}

void crt::cargo_combo(int emp, QComboBox *combo)
{
    QStringList l{"select * from TR600004"};
    if (emp > 0)
        l << "where empresa=" + num(emp);
    l << " order by numero";
    patron::cargo_combo(combo, cons, l, FormaCombo("numero"));
}

void crt::cargo_crts_con_saldo(int cod_empresa, QComboBox *combo)
{
    patron::cargo_combo(combo, cons1,
                        {"select c.codigo,c.numero", "from TR600004 c, TR600003 l", "where c.codigo = l.numero",
                         "and c.empresa=" + num(cod_empresa), "and l.saldo = 1", "group by c.codigo,c.numero",
                         "ORDER BY c.numero"},
                        FormaCombo("numero").codigo("codigo").omitir_vacios());
}

bool crt::marco_facturado(int cod_crt, bool factura)
{
    if (!factura) {
        ejecuto(cons, {"update TR600004 set facturado=0 where codigo=" + num(cod_crt)});
        return true;
    }
    // Only a CRT nobody has taken: the engine decides between two
    // workstations, the one whose statement changes no row lost it.
    ejecuto(cons, {"update TR600004 set facturado=1 where codigo=" + num(cod_crt),
                   "and (facturado=0 or facturado is NULL)"});
    return cons.RowsAffected() != 0; // -1: the engine cannot tell
}
