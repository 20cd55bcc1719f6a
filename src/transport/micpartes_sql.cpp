// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC parts read from and written to their tables.
#include "data/sentencias.h"
#include "masterdata/patron.h"
#include "transport/crt.h"
#include "transport/micpartes.h"

using namespace patron;
using namespace sql;

namespace {
QString bandera(const char *campo, bool valor) { return QString(campo) + (valor ? "=1" : "=0"); }
// The code a save writes: the one a new item was created with, or the
// pending one of an item that came from the database.
QString operacion_a_grabar(const QString &operacion, const QString &operacion_dna)
{
    return operacion_dna != u"X" ? operacion_dna : operacion;
}
} // namespace

// ---- CRTs -----------------------------------------------------------------------

bool Mic_CRTS::cargo_filas(int mic, const QString &filtro, TImpQuery &cons)
{
    QStringList sql{"select *", "from TR600008", "where codigo = " + num(mic)};
    if (!filtro.isEmpty())
        sql << filtro;
    sql << "order by orden";
    preparo(cons, sql);
    for (cons.Open(); !cons.Eof(); cons.Next())
        agrego_fila(cons)->operacion_dna = "X";
    cons.Close();
    for (const auto &c : items_) {
        c->lineas.cargo(mic, c->cod_crt, cons);
        c->imagenes.cargo(mic, c->cod_crt, cons);
    }
    return true;
}

Mic_CRT *Mic_CRTS::agrego_fila(const TImpQuery &cons)
{
    Mic_CRT *c = agrego_crt(cons.FieldByName("cod_crt").AsInteger());
    c->operacion = cons.FieldByName("operacion").AsString().trimmed();
    if (crt_)
        c->numero_crt = crt_->doy_numero(c->cod_crt);
    c->numero_dna = cons.FieldByName("numero_dna").AsInteger();
    c->imagen = cons.FieldByName("imagen").AsInteger();
    c->sec_imagen = cons.FieldByName("sec_imagen").AsInteger();
    c->imagen_num = cons.FieldByName("imagen_num").AsInteger();
    c->sec_imagen_num = cons.FieldByName("sec_imagen_num").AsInteger();
    return c;
}

bool Mic_CRTS::cargo(int mic, TImpQuery &cons) { return cargo_filas(mic, QString(), cons); }

bool Mic_CRTS::cargo_por_crt(int mic, int c, TImpQuery &cons)
{
    return cargo_filas(mic, "and cod_crt = " + num(c), cons);
}

void Mic_CRTS::salvo(int codigo, TImpQuery &cons)
{
    const QString mic = num(codigo);
    // The lines the MIC carried get back what it took; the lines written
    // below take theirs off again.
    const QList<QPair<int, int>> llevadas = lineas_llevadas(codigo, cons);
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
        const Mic_CRT &c = *items_[i];
        ejecuto(cons, {"insert into TR600008 (codigo,orden) values (" + mic + "," + num(i) + ")"});
        ejecuto(cons, {"update TR600008 set", "cod_crt=" + num(c.cod_crt) + ",", "numero_dna=" + num(c.numero_dna) + ",",
                       "imagen=" + num(c.imagen) + ",", "sec_imagen=" + num(c.sec_imagen) + ",",
                       "imagen_num=" + num(c.imagen_num) + ",", "sec_imagen_num=" + num(c.sec_imagen_num) + ",",
                       "operacion=" + cons.StrQuoted(operacion_a_grabar(c.operacion, c.operacion_dna)),
                       "where codigo=" + mic, "and orden=" + num(i)});
    }
    for (const auto &c : items_) {
        c->lineas.salvo(codigo, c->cod_crt, cons, crt_);
        c->imagenes.salvo(codigo, c->cod_crt, cons);
    }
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

Mic_linea *Mic_lineas::agrego_fila(const TImpQuery &cons)
{
    Mic_linea *l = add();
    l->linea = cons.FieldByName("linea").AsInteger();
    l->valor = cons.FieldByName("valor").AsFloat();
    l->bultos = cons.FieldByName("bultos").AsFloat();
    l->pesobruto = cons.FieldByName("pesobruto").AsFloat();
    l->monto_flete = cons.FieldByName("monto_flete").AsFloat();
    l->monto_seguro = cons.FieldByName("monto_seguro").AsFloat();
    l->numerado = cons.FieldByName("numerado").AsInteger() == 1;
    l->operacion = cons.FieldByName("operacion").AsString().trimmed();
    return l;
}

bool Mic_lineas::cargo(int mic, int crt, TImpQuery &cons)
{
    preparo(cons, {"select *", "from TR600009", "where codigo=" + num(mic), "and cod_crt = " + num(crt),
                   "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        Mic_linea *l = agrego_fila(cons);
        l->tipoBulto = cons.FieldByName("tipobulto").AsString();
        l->operacion_dna = "X";
    }
    cons.Close();
    return true;
}

void Mic_lineas::salvo(int codigo, int cod_crt, TImpQuery &cons, crt *crts)
{
    const QString mic = num(codigo), c = num(cod_crt);
    for (int i = 0; i < count(); ++i) {
        const Mic_linea &l = *items_[i];
        ejecuto(cons, {"insert into TR600009 (codigo,orden,cod_crt) values (" + mic + "," + num(i) + "," + c + ")"});
        ejecuto(cons, {"update TR600009 set", "linea=" + num(l.linea) + ",", "valor=" + cons.FloatToStr(l.valor) + ",",
                       "bultos=" + cons.FloatToStr(l.bultos) + ",", "pesobruto=" + cons.FloatToStr(l.pesobruto) + ",",
                       "monto_flete=" + cons.FloatToStr(l.monto_flete) + ",",
                       "monto_seguro=" + cons.FloatToStr(l.monto_seguro) + ",",
                       "operacion=" + cons.StrQuoted(operacion_a_grabar(l.operacion, l.operacion_dna)) + ",",
                       bandera("numerado", l.numerado), ",tipobulto=" + cons.StrQuoted(l.tipoBulto),
                       "where codigo=" + mic, "and orden=" + num(i), "and cod_crt=" + c});
        if (crts)
            crts->actualizo_saldo_de_la_linea(cod_crt, l.linea);
    }
    Salvo_Aso_Contenedores(codigo, cod_crt, cons);
}

void Mic_lineas::Cargo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons)
{
    for (const auto &l : items_) {
        try {
            preparo(cons, {"select * from TR600019", "where codigo=" + num(codigoID), "and conocimiento=" + num(conoc),
                           "and linea=" + num(l->linea), "order by contenedor"});
            for (cons.Open(); !cons.Eof(); cons.Next()) {
                aso_linea_conten *a = l->Asoc_Cont.add();
                a->contenedor = cons.FieldByName("contenedor").AsString();
                a->bultos = cons.FieldByName("bultos").AsFloat();
                a->operacion = cons.FieldByName("operacion").AsString();
                a->numerado = cons.FieldByName("numerado").AsInteger() == 1;
            }
        } catch (const std::exception &) {
            // a line whose containers cannot be read goes without them
        }
        cons.Close();
    }
}

void Mic_lineas::Salvo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons)
{
    const QString mic = num(codigoID), c = num(conoc);
    for (const auto &l : items_) {
        for (int k = 0; k < l->Asoc_Cont.count(); ++k) {
            const aso_linea_conten &a = *l->Asoc_Cont.get_item(k);
            const QString contenedor = cons.StrQuoted(a.contenedor);
            ejecuto(cons, {"insert into TR600019 (codigo,conocimiento,linea,contenedor) values (" + mic + "," + c +
                           "," + num(l->linea) + "," + contenedor + ")"});
            ejecuto(cons, {"update TR600019 set", "operacion=" + cons.StrQuoted(a.operacion) + ",",
                           "bultos=" + cons.FloatToStr(a.bultos) + ",", bandera("numerado", a.numerado),
                           "where codigo=" + mic, "and conocimiento=" + c, "and linea=" + num(l->linea),
                           "and contenedor=" + contenedor});
        }
    }
}

// ---- seals, countries of passage and containers ---------------------------------

void precintos::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    preparo(cons, {"select * from TR600013 where codigo=" + num(mic), "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next())
        add()->precinto = cons.FieldByName("precinto").AsString();
    cons.Close();
}

void precintos::salvo(int mic, TImpQuery &cons)
{
    ejecuto(cons, {"delete from TR600013 where codigo=" + num(mic)});
    for (int k = 1; k <= count(); ++k)
        ejecuto(cons, {"insert into TR600013 (codigo,orden,precinto) values (" + num(mic) + "," + num(k) + "," +
                       cons.StrQuoted(get_item(k - 1)->precinto) + ")"});
}

void paises_paso::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    preparo(cons, {"select * from TR600016 where codigo=" + num(mic), "order by orden"});
    for (cons.Open(); !cons.Eof(); cons.Next()) {
        pais_paso *p = add();
        p->pais = cons.FieldByName("pais").AsInteger();
        p->ciudad_entrada = cons.FieldByName("ciudad_entrada").AsInteger();
        p->aduana_entrada = cons.FieldByName("aduana_entrada").AsInteger();
        p->lugar_entrada = cons.FieldByName("lugar_entrada").AsInteger();
        p->ciudad_salida = cons.FieldByName("ciudad_salida").AsInteger();
        p->aduana_salida = cons.FieldByName("aduana_salida").AsInteger();
        p->lugar_salida = cons.FieldByName("lugar_salida").AsInteger();
        p->operacion = cons.FieldByName("operacion").AsString().trimmed();
        p->numerado = cons.FieldByName("numerado").AsInteger() == 1;
    }
    cons.Close();
}

void paises_paso::salvo(int mic, TImpQuery &cons)
{
    const QString m = num(mic);
    ejecuto(cons, {"delete from TR600016 where codigo=" + m});
    for (int i = 0; i < count(); ++i) {
        const pais_paso &p = *get_item(i);
        ejecuto(cons, {"insert into TR600016 (codigo,orden) values (" + m + "," + num(i) + ")"});
        ejecuto(cons, {"update TR600016 set", "ciudad_entrada=" + num(p.ciudad_entrada) + ",",
                       "aduana_entrada=" + num(p.aduana_entrada) + ",", "lugar_entrada=" + num(p.lugar_entrada) + ",",
                       "ciudad_salida=" + num(p.ciudad_salida) + ",", "aduana_salida=" + num(p.aduana_salida) + ",",
                       "lugar_salida=" + num(p.lugar_salida) + ",", "operacion=" + cons.StrQuoted(p.operacion) + ",",
                       bandera("numerado", p.numerado) + ",", "pais=" + num(p.pais), "where codigo=" + m,
                       "and orden=" + num(i)});
    }
}

void contenedores::cargo(int mic, TImpQuery &cons)
{
    inicializar();
    try {
        preparo(cons, {"select * from TR600015 where codigo=" + num(mic), "order by orden"});
        for (cons.Open(); !cons.Eof(); cons.Next()) {
            Contenedor *c = add();
            c->numero = cons.FieldByName("numero").AsString();
            c->calificador = cons.FieldByName("calificador").AsString();
            c->operacion = cons.FieldByName("operacion").AsString();
            c->tamano = cons.FieldByName("tamano").AsString();
            c->Peso_Bruto = cons.FieldByName("peso").AsFloat();
            c->lleno = cons.FieldByName("lleno").AsInteger() == 1;
            for (int p = 0; p < 9; ++p)
                c->precinto[p] = cons.FieldByName("precinto" + num(p + 1)).AsString();
        }
    } catch (const std::exception &) {
        inicializar(); // without a readable table the MIC has no containers
    }
    cons.Close();
}

void contenedores::salvo(int mic, TImpQuery &cons)
{
    const QString m = num(mic);
    try {
        ejecuto(cons, {"delete from TR600015 where codigo=" + m});
    } catch (const std::exception &) {
        return;
    }
    for (int k = 1; k <= count(); ++k) {
        const Contenedor &c = *get_item(k - 1);
        const QString numero = cons.StrQuoted(c.numero);
        ejecuto(cons, {"insert into TR600015 (codigo,orden,numero) values (" + m + "," + num(k) + "," + numero + ")"});
        QStringList sql{"update TR600015 set", "calificador=" + cons.StrQuoted(c.calificador) + ",",
                        "peso=" + cons.FloatToStr(c.Peso_Bruto) + ",", "tamano=" + cons.StrQuoted(c.tamano) + ",",
                        bandera("lleno", c.lleno) + ","};
        for (int p = 0; p < 9; ++p)
            sql << "precinto" + num(p + 1) + "=" + cons.StrQuoted(c.precinto[p]) + ",";
        sql << "operacion=" + cons.StrQuoted(c.operacion) << "where codigo=" + m << "and orden=" + num(k)
            << "and numero=" + numero;
        ejecuto(cons, sql);
    }
}
