// SPDX-License-Identifier: LicenseRef-Orvelina
// The catalogues as rows of the shared harness.
#include "arnes.h"

#include "masterdata/aduanas.h"
#include "masterdata/bancos.h"
#include "masterdata/bultos.h"
#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/ciudades.h"
#include "masterdata/condicion.h"
#include "masterdata/errores_dna.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/lugares.h"
#include "masterdata/paises.h"
#include "masterdata/propietarios.h"
#include "masterdata/semis.h"
#include "masterdata/tipo_doc.h"
#include "masterdata/tipo_doc_personal.h"
#include "masterdata/tipo_transp.h"
#include "masterdata/tmonedas.h"

#include <QMap>

namespace {

// The object lives in a slot shared by all the lambdas of one Verbos. construyo replaces the
// object in the slot and every other verb then reaches the new one. Verbs that dereference the
// slot need construyo to have run first, since the slot starts empty.
template <class T>
using Objeto = std::shared_ptr<std::unique_ptr<T>>;

template <class T>
Objeto<T> objeto()
{
    return std::make_shared<std::unique_ptr<T>>();
}

// The text is quoted as an SQL literal and its single quotes are doubled, so O'HARA becomes
// 'O''HARA'.
QString lit(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString num(int n) { return QString::number(n); }

// Rows of tables another program fills are added by SQL, with keys 1, 2, ...
struct Contador {
    // The count sits behind a shared pointer, so the copies captured by value in the lambdas share
    // it. The increment comes before the read, so the first key is 1, then 2 and so on. Each call
    // of a v_ function starts a new count at 0.
    std::shared_ptr<int> n = std::make_shared<int>(0);
    int siguiente() const { return ++*n; }
};

// The verbs every integer-keyed catalogue reaches the same way.
template <class T>
void comunes(Verbos &v, const Objeto<T> &o, QString (T::*nombre)(int), int (T::*codigo)(const QString &))
{
    // The key text goes through toInt, so a key that is no number reaches the catalogue as 0. The
    // int code that comes back is turned into text for comparison.
    v.doy_nombre = [o, nombre](const QString &k) { return ((**o).*nombre)(k.toInt()); };
    v.doy_codigo = [o, codigo](const QString &n) { return num(((**o).*codigo)(n)); };
}

Verbos v_chofer()
{
    auto o = objeto<chofer>();
    Verbos v;
    // The database pointer is taken from Bases at the moment of the call, so the object always
    // uses the current fixture's database.
    v.construyo = [o](const Bases &b) { *o = std::make_unique<chofer>(b.transporte); };
    v.se_creo_tabla = [o] { return (*o)->se_creo_tabla; };
    // inicializo runs before the name is set, so nothing from the previously loaded record is
    // saved with the new one. The key is read back from Codigo after salvo has stored the record.
    v.alta = [o](const Bases &, const QString &n) {
        chofer &c = **o;
        c.inicializo();
        c.nombre = n;
        c.salvo();
        return num(c.Codigo);
    };
    // The loaded name is returned only when cargo succeeds. A failed load yields an empty text
    // rather than whatever the object still holds.
    v.cargo = [o](const QString &k) { return (*o)->cargo(k.toInt()) ? (*o)->nombre : QString(); };
    comunes<chofer>(v, o, &chofer::doy_nombre, &chofer::doy_codigo);
    v.baja = [o](const QString &k) { (*o)->elimino(k.toInt()); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listaParaExportar(); };
    // The hook is stored on the current object, so it has to be set after construyo. A later
    // construyo makes an object that lacks it.
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_camiones()
{
    auto o = objeto<camiones>();
    Verbos v;
    // Camiones leaves se_creo_tabla unset, so the harness treats that verb as absent for this
    // catalogue.
    v.construyo = [o](const Bases &b) { *o = std::make_unique<camiones>(b.transporte); };
    v.alta = [o](const Bases &, const QString &n) {
        camiones &c = **o;
        c.inicializo();
        // The licence plate plays the part of the name in every verb, including cargo and
        // doy_codigo.
        c.matricula = n;
        c.salvo();
        return num(c.codigo);
    };
    v.cargo = [o](const QString &k) { return (*o)->cargo(k.toInt()) ? (*o)->matricula : QString(); };
    comunes<camiones>(v, o, &camiones::doy_matricula, &camiones::doy_codigo);
    v.baja = [o](const QString &k) { (*o)->eliminar(k.toInt()); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listaParaExportar(); };
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_semis()
{
    auto o = objeto<semis>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<semis>(b.transporte); };
    v.se_creo_tabla = [o] { return (*o)->se_creo_tabla; };
    v.alta = [o](const Bases &, const QString &n) {
        semis &s = **o;
        s.inicializo();
        s.matricula = n;
        s.salvo();
        return num(s.codigo);
    };
    v.cargo = [o](const QString &k) { return (*o)->cargo(k.toInt()) ? (*o)->matricula : QString(); };
    comunes<semis>(v, o, &semis::doy_matricula, &semis::doy_codigo);
    v.baja = [o](const QString &k) { (*o)->eliminar(k.toInt()); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listaParaExportar(); };
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_propietarios()
{
    auto o = objeto<propietarios>();
    Verbos v;
    // Propietarios is wired like chofer. Its expected combo starts with an empty item before the
    // three names.
    v.construyo = [o](const Bases &b) { *o = std::make_unique<propietarios>(b.transporte); };
    v.se_creo_tabla = [o] { return (*o)->se_creo_tabla; };
    v.alta = [o](const Bases &, const QString &n) {
        propietarios &p = **o;
        p.inicializo();
        p.nombre = n;
        p.salvo();
        return num(p.codigo);
    };
    v.cargo = [o](const QString &k) { return (*o)->cargo(k.toInt()) ? (*o)->nombre : QString(); };
    comunes<propietarios>(v, o, &propietarios::doy_nombre, &propietarios::doy_codigo);
    v.baja = [o](const QString &k) { (*o)->eliminar(k.toInt()); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listaParaExportar(); };
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_aduanas()
{
    auto o = objeto<aduanas>();
    Verbos v;
    // This catalogue needs both databases, and the records added here are the agency's own
    // offices. They get negative keys -1, -2, -3 and -4 in the order added, as the aduanas case
    // row expects.
    v.construyo = [o](const Bases &b) { *o = std::make_unique<aduanas>(b.aduana, b.transporte); };
    v.alta = [o](const Bases &, const QString &n) {
        aduanas &a = **o;
        a.inicializo();
        a.Nombre = n;
        // Every record added goes to country 1, so doy_codigo and the combo also ask for country
        // 1. The DNA code is the first two letters of the name.
        a.Pais = 1;
        a.Codigo_DNA = n.left(2);
        a.salvo();
        return num(a.codigo);
    };
    v.cargo = [o](const QString &k) { return (*o)->Cargo(k.toInt()) ? (*o)->Nombre : QString(); };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_Nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &n) { return num((*o)->Doy_Codigo_Por_Nombre_y_Pais(n, 1)); };
    v.baja = [o](const QString &k) { (*o)->eliminar(k.toInt()); };
    v.combo = [o] { return (*o)->CargoComboPropias(1); };
    // Here the hook is a member of the object itself, not of a cons member.
    v.al_reservar = [o](std::function<void()> f) { (*o)->alReservar = std::move(f); };
    return v;
}

Verbos v_errores_dna()
{
    auto o = objeto<errores_dna>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<errores_dna>(b.transporte); };
    // Keys are the counter times ten, giving 10, 20, 30 and 40. After the insert, obs_desp is set
    // to 1 so the record appears in cargo_observaciones_despachantes, which serves as this
    // catalogue's list.
    v.alta = [o, n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente() * 10;
        (*o)->alta_error(k, nombre, "S");
        ejecuto_sql(b.transporte, "update DUA00047 set obs_desp=1 where codigo=" + num(k));
        return num(k);
    };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &nombre) { return (*o)->doy_codigo(nombre); };
    v.lista = [o] { return (*o)->cargo_observaciones_despachantes(); };
    return v;
}

Verbos v_bultos()
{
    auto o = objeto<bultos>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<bultos>(b.aduana); };
    // Packages are inserted by SQL into the customs reference database. The key is the first two
    // letters of the name, so O'HARA gets the key O' and lit doubles its quote. The fixed
    // Cod_Externo 'X' is the middle column of each expected list row, as in "AL|X|ALFA".
    v.alta = [](const Bases &b, const QString &n) {
        ejecuto_sql(b.aduana, "insert into DUA00016 (codigo, Cod_Externo, nombre) values (" + lit(n.left(2)) +
                                  ", 'X', " + lit(n) + ")");
        return n.left(2);
    };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_nombre(k); };
    v.doy_codigo = [o](const QString &n) { return (*o)->doy_codigo(n); };
    v.combo = [o] { return (*o)->cargo_combo_conCodigoNombre(); };
    v.lista = [o] { return (*o)->CargoLv(); };
    return v;
}

Verbos v_lugares()
{
    auto o = objeto<lugares>();
    auto nombres = std::make_shared<QMap<QString, QString>>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<lugares>(b.transporte); };
    // The key is the first two letters of the name. The key-to-name map is kept because baja
    // deletes by name while the harness hands it a key.
    v.alta = [o, nombres](const Bases &, const QString &n) {
        lugares &l = **o;
        l.lugar = n;
        l.codigo = n.left(2);
        l.salvo();
        nombres->insert(l.codigo, n);
        return l.codigo;
    };
    v.doy_codigo = [o](const QString &n) { return (*o)->doy_codigo(n); };
    // An unknown key finds no entry, so value() gives an empty name to elimino.
    v.baja = [o, nombres](const QString &k) { (*o)->elimino(nombres->value(k)); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->cargo_listview(); };
    return v;
}

Verbos v_tipo_transp()
{
    auto o = objeto<tipo_transp>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<tipo_transp>(b.aduana); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        // costo and terrestre are both set to 1 on every inserted row. The combo is then loaded
        // with cargo_combo(false).
        ejecuto_sql(b.aduana, "insert into DUA00003 (codigo, nombre, costo, terrestre) values (" + num(k) + ", " +
                                  lit(nombre) + ", 1, 1)");
        return num(k);
    };
    comunes<tipo_transp>(v, o, &tipo_transp::doy_nombre, &tipo_transp::doy_codigo);
    v.combo = [o] { return (*o)->cargo_combo(false); };
    return v;
}

Verbos v_lugar_operativo()
{
    auto o = objeto<lugar_operativo>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<lugar_operativo>(b.aduana); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        // Each row is given the DNA code "D" plus its key and customs office 7. doy_codigo and the
        // combo both ask for office 7, so they see these rows.
        ejecuto_sql(b.aduana, "insert into TR600099 (codigo, nombre, codigo_dna, aduana) values (" + num(k) + ", " +
                                  lit(nombre) + ", 'D" + num(k) + "', 7)");
        return num(k);
    };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &nombre) { return num((*o)->doy_codigo(7, nombre)); };
    v.combo = [o] { return (*o)->cargo_combo(7); };
    return v;
}

Verbos v_paises()
{
    auto o = objeto<paises>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<paises>(b.aduana); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        ejecuto_sql(b.aduana, "insert into DUA00007 (codigo, nombre) values (" + num(k) + ", " + lit(nombre) + ")");
        return num(k);
    };
    comunes<paises>(v, o, &paises::doy_nombre, &paises::doy_codigo);
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listoCodigoDescripcion(); };
    return v;
}

Verbos v_tipo_doc()
{
    auto o = objeto<tipo_doc>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<tipo_doc>(b.aduana); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        // codigo_dgi is the key plus 100 as text, for example '101' for the first record.
        ejecuto_sql(b.aduana, "insert into DUA00006 (codigo, nombre, codigo_dgi) values (" + num(k) + ", " +
                                  lit(nombre) + ", '" + num(k + 100) + "')");
        return num(k);
    };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &nombre) { return num((*o)->doy_codigo(nombre)); };
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listoCodigoDescripcion(); };
    return v;
}

Verbos v_tipo_doc_personal()
{
    auto o = objeto<Tipo_Doc_Personal>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<Tipo_Doc_Personal>(b.aduana); };
    v.alta = [o](const Bases &, const QString &n) {
        Tipo_Doc_Personal &t = **o;
        t.inicializo();
        t.Nombre = n;
        // The record goes to country 858, and doy_codigo and the combo ask for the same country.
        // The key is the value salvo returns.
        t.Cod_Pais = 858;
        return num(t.salvo());
    };
    v.cargo = [o](const QString &k) { return (*o)->Cargo(k.toInt()) ? (*o)->Nombre : QString(); };
    v.doy_nombre = [o](const QString &k) { return (*o)->doy_nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &n) { return num((*o)->doy_codigo(n, 858)); };
    v.combo = [o] { return (*o)->cargo_combo(858); };
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_condicion()
{
    auto o = objeto<condicion>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<condicion>(b.aduana); };
    v.alta = [](const Bases &b, const QString &n) {
        // The key is the first three letters of the name, for example BET. The validity runs from
        // 2000-01-01 to 2099-12-31, so the combo date of 2024-06-01 falls inside it. The seeded
        // table is emptied before these rows, so the expected combo holds only BET, ALF and GAM.
        ejecuto_sql(b.aduana, "insert into D0000026 values (" + lit(n.left(3)) + ", 0, 0, 0, '20000101', '20991231')");
        return n.left(3);
    };
    v.combo = [o] { return (*o)->cargo_combo(QDate(2024, 6, 1)); };
    return v;
}

Verbos v_monedas()
{
    auto o = objeto<Tmonedas>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<Tmonedas>(b.aduana, false); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        // The insert is positional, so its seven values follow the column order of D0000010. That
        // order is also the order the semillas SELECT of the Tmonedas row reads.
        ejecuto_sql(b.aduana, "insert into D0000010 values (" + num(k) + ", " + lit(nombre) + ", '', 0, 0, 0, '')");
        return num(k);
    };
    comunes<Tmonedas>(v, o, &Tmonedas::doy_nombre, &Tmonedas::doy_codigo);
    v.combo = [o] { return (*o)->cargo_combo(); };
    v.lista = [o] { return (*o)->listoCodigoDescripcion(); };
    return v;
}

Verbos v_ciudades()
{
    auto o = objeto<Ciudades>();
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<Ciudades>(b.transporte); };
    v.alta = [o](const Bases &, const QString &n) {
        Ciudades &c = **o;
        c.inicializo();
        c.Nombre = n;
        // Cities are added in country 858 and looked up by name in that country. The combo is
        // loaded with CargoCombo(0).
        c.Pais = 858;
        c.SalvoCiudad();
        return num(c.Codigo);
    };
    v.cargo = [o](const QString &k) { return (*o)->CargoCiudad(k.toInt()) ? (*o)->Nombre : QString(); };
    v.doy_nombre = [o](const QString &k) { return (*o)->Doy_nombre(k.toInt()); };
    v.doy_codigo = [o](const QString &n) { return num((*o)->doy_Codigo_Por_Pais_y_Nombre(858, n)); };
    v.baja = [o](const QString &k) { (*o)->Eliminar(k.toInt()); };
    v.combo = [o] { return (*o)->CargoCombo(0); };
    v.al_reservar = [o](std::function<void()> f) { (*o)->cons.alReservar = std::move(f); };
    return v;
}

Verbos v_bancos()
{
    auto o = objeto<bancos>();
    Contador n;
    Verbos v;
    v.construyo = [o](const Bases &b) { *o = std::make_unique<bancos>(b.aduana); };
    v.alta = [n](const Bases &b, const QString &nombre) {
        const int k = n.siguiente();
        // The name is stored both as nombre and as nombre2.
        ejecuto_sql(b.aduana, "insert into DUA00011 (codigo, nombre, nombre2, cod_brou, depo_latu) values (" + num(k) +
                                  ", " + lit(nombre) + ", " + lit(nombre) + ", 0, 0)");
        return num(k);
    };
    comunes<bancos>(v, o, &bancos::doy_nombre, &bancos::doy_codigo);
    v.combo = [o] { return (*o)->cargo_combo(); };
    return v;
}

// The fixture adds BETA, ALFA and GAMMA in that order, so integer keys 1, 2 and 3 go to them.
// ordenadas lists the names alphabetically and en_filas in the order added. con_codigo and
// codigo_descripcion pair each name with the key it got, so ALFA, added second, carries 2.
const QStringList enteras{"1", "2", "3", "4"};
const QStringList ordenadas{"ALFA", "BETA", "GAMMA"};
const QStringList en_filas{"BETA", "ALFA", "GAMMA"};
const QStringList con_codigo{"ALFA=2", "BETA=1", "GAMMA=3"};
const QStringList codigo_descripcion{"2|ALFA", "1|BETA", "3|GAMMA"};

// Each name followed by the same sub-items.
QStringList lista_de(const QString &prefijo, const QString &subitems)
{
    QStringList r;
    // The names come out alphabetically, each with the same prefix and suffix. For example,
    // lista_de("[x] ", "|||||") gives "[x] ALFA|||||" first.
    for (const QString &n : ordenadas)
        r << prefijo + n + subitems;
    return r;
}

QStringList monedas_iniciales()
{
    // Code and name, then empty sign, three zeros and the ISO 4217 letters.
    QStringList r;
    // The literals are plain ASCII, so fromLatin1 keeps them as written. They are compared with
    // the rows of the semillas SELECT, joined by "|".
    for (const char *m : {"32|PESOS ARGENTINOS||0|0|0|ARS",
                          "36|DOLARES AUSTRALIANOS||0|0|0|AUD",
                          "76|REAL BRASILERO||0|0|0|BRL",
                          "124|DOLARES CANADIENSES||0|0|0|CAD",
                          "152|PESO CHILENO||0|0|0|CLP",
                          "156|YUANES RENMIBI||0|0|0|CNY",
                          "208|CORONAS DANESAS||0|0|0|DKK",
                          "392|YENS JAPONESES||0|0|0|JPY",
                          "484|PESO MEXICANO||0|0|0|MXN",
                          "554|DOLARES NEOZELANDES||0|0|0|NZD",
                          "578|CORONAS NORUEGAS||0|0|0|NOK",
                          "600|GUARANI||0|0|0|PYG",
                          "710|RAND SUDAFRICANO||0|0|0|ZAR",
                          "752|CORONAS SUECAS||0|0|0|SEK",
                          "756|FRANCOS SUIZOS||0|0|0|CHF",
                          "826|LIBRAS ESTERLINAS||0|0|0|GBP",
                          "840|DOLARES AMERICANOS||0|0|0|USD",
                          "858|PESO URUGUAYO||0|0|0|UYU",
                          "862|BOLIVAR||0|0|0|VES",
                          "902|EURO||0|0|0|EUR",
                          "170|PESO COLOMBIANO||0|0|0|COP",
                          "604|NUEVO SOL PERUANO||0|0|0|PEN",
                          "792|LIRA TURCA||0|0|0|TRY",
                          "356|RUPIA INDIA||0|0|0|INR",
                          "643|RUBLO RUSO||0|0|0|RUB"})
        r << QString::fromLatin1(m);
    return r;
}

// Each entry gives condicion, seguro, flete, gastos, desde and hasta, the columns of the condicion
// row's semillas SELECT.
const QStringList condiciones_iniciales{
    "CYS|0|1|0|19960101|20110111", "DAF|0|0|0|19960101|20110111", "DDU|0|0|0|19960101|20110111",
    "DEQ|0|0|0|19960101|20110111", "DES|0|0|0|19960101|20110111", "CFR|1|0|0|19960101|20400101",
    "CIF|0|0|0|19960101|20400101", "CIP|0|0|0|19960101|20400101", "CPT|1|0|0|19960101|20400101",
    "DDP|0|0|0|19960101|20400101", "EXW|1|1|1|19960101|20400101", "FAS|1|1|0|19960101|20400101",
    "FCA|1|1|0|19960101|20400101", "FOB|1|1|0|19960101|20400101", "DAP|0|0|0|20110101|20400101",
    "DAT|0|0|0|20110101|20400101"};

} // namespace

const QList<CasoCatalogo> &casos_catalogo()
{
    // The table is built once, on the first call. Each row stores a v_ function rather than a
    // Verbos, so each call of verbos gives a fresh object slot, counter and name map. The fields
    // follow CasoCatalogo's order: nombre, verbos, creadas, unicos, vacio, semillas, sembradas,
    // claves, ausente, sinNombre, sinCodigo, combo, seleccion and lista.
    static const QList<CasoCatalogo> casos{
        {"chofer",
         v_chofer,
         {"index:tr600028px", "index:tr600028x01", "table:tr600028"},
         {"tr600028px"},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         ordenadas,
         -1,
         lista_de("[x] ", "|||||")},
        {"camiones",
         v_camiones,
         {"index:tr600005px", "index:tr600005x01", "table:tr600005"},
         {"tr600005px"},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         {"BETA=1", "ALFA=2", "GAMMA=3"},
         -1,
         lista_de("[x] ", "||||0||||0.000|0.000|0.000|")},
        {"semis",
         v_semis,
         {"index:tr600011px", "index:tr600011x01", "table:tr600011"},
         {"tr600011px"},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         {"BETA=1", "ALFA=2", "GAMMA=3"},
         -1,
         lista_de("[x] ", "||||0|||0.000|0.000|0.000")},
        {"propietarios",
         v_propietarios,
         {"index:tr600006px", "index:tr600006x01", "table:tr600006"},
         {"tr600006px"},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         QStringList{""} + con_codigo,
         -1,
         lista_de("[x] ", "||||||||||||")},
        {"aduanas", v_aduanas, {}, {}, {}, {}, {}, {"-1", "-2", "-3", "-4"}, "-99", "", "0", en_filas, -1, {}},
        {"errores_dna",
         v_errores_dna,
         {},
         {},
         {},
         {},
         {},
         {"10", "20", "30", "40"},
         "99",
         "Codigo de error no determinado",
         "",
         {},
         -1,
         {"10|BETA", "20|ALFA", "30|GAMMA"}},
        {"bultos",
         v_bultos,
         {},
         {},
         {},
         {},
         {},
         {"BE", "AL", "GA", "O'"},
         "ZZ",
         "",
         "",
         {"ALFA='AL'", "BETA='BE'", "GAMMA='GA'"},
         -1,
         {"AL|X|ALFA", "BE|X|BETA", "GA|X|GAMMA"}},
        {"lugares",
         v_lugares,
         {},
         {},
         {},
         {},
         {},
         {"BE", "AL", "GA", "O'"},
         "",
         "",
         "",
         en_filas,
         -1,
         {"ALFA|AL", "BETA|BE", "GAMMA|GA"}},
        {"tipo_transp", v_tipo_transp, {}, {}, {}, {}, {}, enteras, "99", "", "0", en_filas, -1, {}},
        {"lugar_operativo", v_lugar_operativo, {}, {}, {}, {}, {}, enteras, "99", "", "0", ordenadas, -1, {}},
        {"paises",
         v_paises,
         {"table:dua00007"},
         {},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         con_codigo,
         -1,
         codigo_descripcion},
        {"tipo_doc",
         v_tipo_doc,
         {},
         {},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         {"BETA=1", "ALFA=2", "GAMMA=3"},
         -1,
         codigo_descripcion},
        {"Tipo_Doc_Personal",
         v_tipo_doc_personal,
         {},
         {},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         QStringList{""} + ordenadas,
         -1,
         {}},
        {"condicion",
         v_condicion,
         {"table:d0000026"},
         {},
         {"D0000026"},
         "select condicion, seguro, flete, gastos, desde, hasta from D0000026",
         condiciones_iniciales,
         {"BET", "ALF", "GAM", "O'H"},
         "",
         "",
         "",
         {"BET", "ALF", "GAM"},
         -1,
         {}},
        {"Tmonedas",
         v_monedas,
         {"index:d0000010px", "table:d0000010"},
         {"d0000010px"},
         {"D0000010"},
         "select codigo, moneda, signo, cod_brou, mone_fact, cod_latu, codigo_dgi from D0000010",
         monedas_iniciales(),
         enteras,
         "99",
         "",
         "0",
         con_codigo,
         -1,
         codigo_descripcion},
        {"Ciudades",
         v_ciudades,
         {"index:tr600098px", "index:tr600113px", "table:tr600098", "table:tr600113"},
         {"tr600098px"},
         {},
         {},
         {},
         enteras,
         "99",
         "",
         "0",
         ordenadas,
         -1,
         {}},
        {"bancos", v_bancos, {}, {}, {}, {}, {}, enteras, "99", "", "0", con_codigo, -1, {}},
    };
    // The reference stays valid for the life of the program, since it refers to a function-local
    // static.
    return casos;
}
