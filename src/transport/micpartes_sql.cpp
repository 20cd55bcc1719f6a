// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC parts read from and written to their tables.
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "transport/crt.h"
#include "transport/micpartes.h"

#include <QHash>

using namespace sql;

// ---- bindings --------------------------------------------------------------------

QList<Campo> Mic_CRT::campos()
{
    return {{"cod_crt", cod_crt},       {"numero_dna", numero_dna}, {"imagen", imagen},
            {"sec_imagen", sec_imagen}, {"imagen_num", imagen_num}, {"sec_imagen_num", sec_imagen_num}};
}

QList<Campo> Mic_linea::campos()
{
    return {{"linea", linea},
            {"valor", valor},
            {"bultos", bultos},
            {"pesobruto", pesobruto},
            {"monto_flete", monto_flete},
            {"monto_seguro", monto_seguro},
            {"numerado", numerado}};
}

QList<Campo> aso_linea_conten::campos()
{
    return {{"contenedor", contenedor}, {"bultos", bultos}, {"operacion", operacion}, {"numerado", numerado}};
}

QList<Campo> pais_paso::campos()
{
    return {{"pais", pais},
            {"ciudad_entrada", ciudad_entrada},
            {"aduana_entrada", aduana_entrada},
            {"lugar_entrada", lugar_entrada},
            {"ciudad_salida", ciudad_salida},
            {"aduana_salida", aduana_salida},
            {"lugar_salida", lugar_salida},
            {"operacion", operacion},
            {"numerado", numerado}};
}

QList<Campo> Contenedor::campos()
{
    QList<Campo> c{{"numero", numero},       {"calificador", calificador}, {"tamano", tamano},
                   {"operacion", operacion}, {"peso", Peso_Bruto},         {"lleno", lleno}};
    static const char *const kPrecintos[9] = {"precinto1", "precinto2", "precinto3", "precinto4", "precinto5",
                                              "precinto6", "precinto7", "precinto8", "precinto9"};
    for (int p = 0; p < 9; ++p)
        c << Campo(kPrecintos[p], precinto[p]);
    return c;
}

namespace {
// The key columns a part's row is written under.
QList<Campo> clave(const char *codigo, int mic, int orden)
{
    return {Campo::fijo(codigo, mic), Campo::fijo("orden", orden)};
}
// The code a save writes: the one a new item was created with, or the
// pending one of an item that came from the database.
QString operacion_a_grabar(const QString &operacion, const QString &operacion_dna)
{
    return operacion_dna != u"X" ? operacion_dna : operacion;
}

// Columns of a MIC's CRT row that only the companion program fills.
const char *const kColumnasAjenas[] = {"despachante", "linea", "valor", "pesobruto"};

// What those columns hold in each CRT row of the MIC, by CRT, so that the
// rows written again keep it; a NULL is left unwritten.
QHash<int, QList<Campo>> columnas_ajenas(int mic, TImpQuery &cons)
{
    QHash<int, QList<Campo>> r;
    preparo(cons,
            {"select cod_crt, despachante, linea, valor, pesobruto", "from TR600008", "where codigo=" + num(mic)});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        QList<Campo> campos;
        for (const char *columna : kColumnasAjenas)
            if (const TField f = cons.FieldByName(columna); !f.IsNull())
                campos << Campo::fijo(columna, f.Value);
        r.insert(cons.FieldByName("cod_crt").AsInteger(), campos);
    }
    cons.Close();
    return r;
}
} // namespace

// ---- CRTs -----------------------------------------------------------------------

bool Mic_CRTS::cargo_filas(int mic, const QString &filtro, TImpQuery &cons)
{
    QStringList resto{"where codigo = " + num(mic)};
    if (!filtro.isEmpty())
        resto << filtro;
    resto << "order by orden";
    Mic_CRT muestra;
    QList<Mic_CRT *> leidos;
    for (abro(cons, lineas_select(filas_crt(muestra), resto)); !cons.Eof(); cons.Next()) {
        Mic_CRT *c = agrego_fila(cons);
        c->operacion_dna = "X";
        if (!leidos.contains(c))
            leidos << c;
    }
    cons.Close();
    // A CRT read again takes its stored lines and images in place of those
    // it held; the CRTs not read keep theirs.
    for (Mic_CRT *c : leidos) {
        c->lineas.inicializar();
        c->imagenes.inicializar();
        c->lineas.cargo(mic, c->cod_crt, cons);
        c->imagenes.cargo(mic, c->cod_crt, cons);
    }
    return true;
}

Campos Mic_CRTS::filas_crt(Mic_CRT &c) { return {tablas::TR600008, c.campos() << Campo("operacion", c.operacion)}; }

Mic_CRT *Mic_CRTS::agrego_fila(const TImpQuery &cons)
{
    Mic_CRT *c = agrego_crt(cons.FieldByName("cod_crt").AsInteger());
    leo_fila(cons, filas_crt(*c));
    if (crt_)
        c->numero_crt = crt_->doy_numero(c->cod_crt);
    return c;
}

bool Mic_CRTS::cargo(int mic, TImpQuery &cons) { return cargo_filas(mic, QString(), cons); }

bool Mic_CRTS::cargo_por_crt(int mic, int c, TImpQuery &cons)
{
    return cargo_filas(mic, "and cod_crt = " + num(c), cons);
}

void Mic_CRTS::salvo(int codigo, TImpQuery &cons)
{
    // Written whole or not at all, as every part: a refused row must not
    // leave the stored rows deleted.
    Transaccion transaccion(cons.Database);
    const QString mic = num(codigo);
    // The lines the MIC carried get back what it took; the lines written
    // below take theirs off again.
    const QList<QPair<int, int>> llevadas = lineas_llevadas(codigo, cons);
    const QHash<int, QList<Campo>> ajenas = columnas_ajenas(codigo, cons);
    for (const char *tabla : {"TR600008", "TR600009", "TR600019"})
        ejecuto(cons, {"delete", QString("from ") + tabla, "where codigo=" + mic});
    devuelvo_saldos(llevadas);
    QStringList imagenes{"delete", "from TR600128", "where mic = " + mic};
    if (count() > 0) {
        QStringList claves;
        for (const auto &c : items_)
            claves << num(c->cod_crt);
        imagenes << "and crt NOT IN (" + claves.join(",") + ")";
    }
    ejecuto(cons, imagenes);

    for (int i = 0; i < count(); ++i) {
        Mic_CRT &c = *items_[i];
        const QString operacion = operacion_a_grabar(c.operacion, c.operacion_dna);
        QList<Campo> fila = clave("codigo", codigo, i) + c.campos();
        fila << Campo::fijo("operacion", operacion) << ajenas.value(c.cod_crt);
        inserto_fila(cons, {tablas::TR600008, fila});
    }
    for (const auto &c : items_) {
        c->lineas.salvo(codigo, c->cod_crt, cons, crt_);
        c->imagenes.salvo(codigo, c->cod_crt, cons);
    }
    transaccion.confirmo();
}

QList<QPair<int, int>> Mic_CRTS::lineas_llevadas(int mic, TImpQuery &cons)
{
    QList<QPair<int, int>> llevadas;
    preparo(cons, {"select cod_crt,linea", "from TR600009", "where codigo=" + num(mic)});
    for (cons.Open(); !cons.Eof(); cons.Next())
        llevadas.append({cons.FieldByName("cod_crt").AsInteger(), cons.FieldByName("linea").AsInteger()});
    cons.Close();
    return llevadas;
}

void Mic_CRTS::devuelvo_saldos(const QList<QPair<int, int>> &lineas) const
{
    if (crt_)
        for (const auto &[cod_crt, linea] : lineas)
            crt_->actualizo_saldo_de_la_linea(cod_crt, linea);
}

void Mic_CRTS::seteo_operacion(int mic, int crt, const QString &oper, TImpQuery &cons)
{
    ejecuto(cons, {"update TR600007 set", "modificado=1", "where codigo=" + num(mic)});
    ejecuto(cons, {"update TR600008 set", "operacion=" + cons.StrQuoted(oper), "where codigo=" + num(mic),
                   "and cod_crt=" + num(crt)});
}

// ---- goods lines and their containers -------------------------------------------

namespace {
// A goods line's row as a load reads it; the print's load leaves out the
// package kind.
Campos fila_linea(Mic_linea &l, bool conBulto)
{
    QList<Campo> c = l.campos() << Campo("operacion", l.operacion);
    if (conBulto)
        c << Campo("tipobulto", l.tipoBulto);
    return {tablas::TR600009, c};
}
} // namespace

Mic_linea *Mic_lineas::agrego_fila(const TImpQuery &cons)
{
    Mic_linea *l = add();
    leo_fila(cons, fila_linea(*l, false));
    return l;
}

bool Mic_lineas::cargo(int mic, int crt, TImpQuery &cons)
{
    Mic_linea muestra;
    for (abro(cons, lineas_select(fila_linea(muestra, true),
                                  {"where codigo=" + num(mic), "and cod_crt = " + num(crt), "order by orden"}));
         !cons.Eof(); cons.Next()) {
        Mic_linea *l = add();
        leo_fila(cons, fila_linea(*l, true));
        l->operacion_dna = "X";
    }
    cons.Close();
    return true;
}

void Mic_lineas::salvo(int codigo, int cod_crt, TImpQuery &cons, crt *crts)
{
    // The lines replace those stored for the CRT on the MIC (none when the
    // whole MIC is being written): a line no longer carried gets its balance
    // back.
    Transaccion transaccion(cons.Database);
    const QStringList deLaMic{"where codigo=" + num(codigo), "and cod_crt=" + num(cod_crt)};
    QList<int> llevadas;
    preparo(cons, QStringList{"select linea", "from TR600009"} + deLaMic);
    for (cons.Open(); !cons.Eof(); cons.Next())
        llevadas << cons.FieldByName("linea").AsInteger();
    cons.Close();
    ejecuto(cons, QStringList{"delete", "from TR600009"} + deLaMic);
    if (crts)
        for (int linea : llevadas)
            crts->actualizo_saldo_de_la_linea(cod_crt, linea);
    for (int i = 0; i < count(); ++i) {
        Mic_linea &l = *items_[i];
        const QString operacion = operacion_a_grabar(l.operacion, l.operacion_dna);
        inserto_fila(cons,
                     {tablas::TR600009, clave("codigo", codigo, i) + l.campos()
                                            << Campo::fijo("cod_crt", cod_crt) << Campo::fijo("operacion", operacion)
                                            << Campo("tipobulto", l.tipoBulto)});
        if (crts)
            crts->actualizo_saldo_de_la_linea(cod_crt, l.linea);
    }
    Salvo_Aso_Contenedores(codigo, cod_crt, cons);
    transaccion.confirmo();
}

void Mic_lineas::Cargo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons)
{
    for (const auto &l : items_) {
        // A line whose containers cannot be read goes without them; read
        // again, they replace those it held.
        l->Asoc_Cont.inicializar();
        sin_error([&] {
            aso_linea_conten muestra;
            for (abro(cons, lineas_select({tablas::TR600019, muestra.campos()},
                                          {"where codigo=" + num(codigoID), "and conocimiento=" + num(conoc),
                                           "and linea=" + num(l->linea), "order by contenedor"}));
                 !cons.Eof(); cons.Next())
                leo_fila(cons, {tablas::TR600019, l->Asoc_Cont.add()->campos()});
        });
        cons.Close();
    }
}

void Mic_lineas::Salvo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons)
{
    // They replace those stored for the CRT on the MIC.
    ejecuto(cons, {"delete", "from TR600019", "where codigo=" + num(codigoID), "and conocimiento=" + num(conoc)});
    for (const auto &l : items_) {
        for (int k = 0; k < l->Asoc_Cont.count(); ++k)
            inserto_fila(cons, {tablas::TR600019,
                                QList<Campo>{Campo::fijo("codigo", codigoID), Campo::fijo("conocimiento", conoc),
                                             Campo::fijo("linea", l->linea)} +
                                    l->Asoc_Cont.get_item(k)->campos()});
    }
}

// ---- seals, countries of passage and containers ---------------------------------

void precintos::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    Precinto muestra;
    for (abro(cons, lineas_select({tablas::TR600013, {{"precinto", muestra.precinto}}},
                                  {"where codigo=" + num(mic), "order by orden"}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, {tablas::TR600013, {{"precinto", add()->precinto}}});
    cons.Close();
}

void precintos::salvo(int mic, TImpQuery &cons)
{
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from TR600013 where codigo=" + num(mic)});
    for (int k = 1; k <= count(); ++k)
        inserto_fila(cons, {tablas::TR600013, clave("codigo", mic, k) << Campo("precinto", get_item(k - 1)->precinto)});
    transaccion.confirmo();
}

void paises_paso::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    for (abro(cons,
              lineas_select({tablas::TR600016, pais_paso().campos()}, {"where codigo=" + num(mic), "order by orden"}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, {tablas::TR600016, add()->campos()});
    cons.Close();
}

void paises_paso::salvo(int mic, TImpQuery &cons)
{
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from TR600016 where codigo=" + num(mic)});
    for (int i = 0; i < count(); ++i)
        inserto_fila(cons, {tablas::TR600016, clave("codigo", mic, i) + get_item(i)->campos()});
    transaccion.confirmo();
}

void contenedores::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    // Without a readable table (another program's) the MIC has no containers.
    const bool leidos = sin_error([&] {
        for (abro(cons, lineas_select({tablas::TR600015, Contenedor().campos()},
                                      {"where codigo=" + num(mic), "order by orden"}));
             !cons.Eof(); cons.Next())
            leo_fila(cons, {tablas::TR600015, add()->campos()});
    });
    if (!leidos)
        inicializar();
    cons.Close();
}

void contenedores::salvo(int mic, TImpQuery &cons)
{
    // Without the table (another program's) a MIC without containers has
    // nothing to keep there; one with containers is not saved without them.
    const QStringList borro{"delete from TR600015 where codigo=" + num(mic)};
    if (count() == 0) {
        intento(cons, borro);
        return;
    }
    Transaccion transaccion(cons.Database);
    ejecuto(cons, borro);
    for (int k = 1; k <= count(); ++k)
        inserto_fila(cons, {tablas::TR600015, clave("codigo", mic, k) + get_item(k - 1)->campos()});
    transaccion.confirmo();
}
