// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/crt.h"

#include "common/error.h"
#include "common/utilidades.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

namespace {

// A long description is stored in pieces of this many characters.
constexpr int kLargoPieza = 250;
// The short description of a goods line.
constexpr int kLargoDescripcion = 240;

// One piece of a line's long description, in its place.
Campos pieza_descripcion(int &cod_crt, int &linea, int &orden, QString &texto)
{
    // Takes its values by reference: piezas_descripcion reads each stored row through it into its
    // own variables, and salvo_descripcion_linea inserts from the caller's values.
    return {tablas::TR600127, {{"cod_crt", cod_crt}, {"linea", linea}, {"orden", orden}, {"texto", texto}}};
}

// The stored pieces of a line's long description, in order, as stored.
QStringList piezas_descripcion(TImpQuery &q, int cod_crt, int linea)
{
    // These only receive each row read; the where clause, not their starting values, picks the
    // pieces.
    int c = 0, l = 0, orden = 0;
    QString pieza;
    abro(q, lineas_select(pieza_descripcion(c, l, orden, pieza),
                          {"where cod_crt = " + num(cod_crt), "and linea = " + num(linea), "order by orden"}));
    QStringList piezas;
    // Each row overwrites `pieza` before it is appended, so the list keeps the stored order by
    // `orden`; no pieces gives an empty list.
    for (; !q.Eof(); q.Next()) {
        leo_fila(q, pieza_descripcion(c, l, orden, pieza));
        piezas << pieza;
    }
    // Closed before returning so that the same query (cons2 while cargo walks the lines on cons)
    // can open the next line's pieces.
    q.Close();
    return piezas;
}

// Runs the statement; any failure leaves with the given text.
void ejecuto_o(TImpQuery &q, const QStringList &lineas, const QString &error)
{
    // The cause's own text is dropped: the caller sees only `error`, and salvo wraps that again.
    // An exception not derived from std::exception passes through unchanged.
    try {
        ejecuto(q, lineas);
    } catch (const std::exception &) {
        throw EOrvError(error);
    }
}
} // namespace

// Three queries on one connection: cons for the header and the line loop, cons2 for each line's
// descriptions and images while cons is still open on the lines, and cons1 for the balance combo.
crt::crt(DBConn *db) : cons(db), cons1(db), cons2(db)
{
    // The header as other programs create it may lack columns that the
    // invoiced flag, the save and the CRT listings need: they are added.
    for (const Tabla *t : {&tablas::TR600004, &tablas::TR600003})
        aseguro_tabla(cons, *t);
    // Left closed, so the first statement of any later method finds cons free.
    cons.Close();
}

Campos crt::campos()
{
    // The header's columns bound to members; some names differ (porc_lim to porc_internacional,
    // pagorigenlim to pagorigenint, fechacarga to fecha_carga). The same list serves loading,
    // saving and inicializo.
    return {tablas::TR600004,
            {{"codigo", Codigo},
             {"numero", Numero},
             {"empresa", empresa},
             {"remitente", remitente},
             {"Consignatario", consignatario},
             {"destinatario", destinatario},
             {"peligrosa", peligrosa},
             {"PaisOrigen", PaisOrigen},
             {"PaisDestino", PaisDestino},
             {"Monto_Flete", Monto_Flete},
             {"Monto_Seguro", Monto_Seguro},
             {"Prorrateo_Flete", Prorrateo_Flete},
             {"Prorrateo_Seguro", Prorrateo_Seguro},
             {"destinatario_transito", destinatario_transito},
             {"numero_dna", numero_dna},
             {"operacion", operacion},
             {"imagen", imagen},
             {"imagen_numerada", imagen_numerada},
             {"transito", transito},
             {"notificar", notificar},
             {"lugar_emision", lugar_emision},
             {"lugar_carga", lugar_carga},
             {"lugar_flete", lugar_flete},
             {"fechacarga", fecha_carga},
             {"fechaemision", fecha_emision},
             {"fecha_creado", fecha_creado},
             {"porc_nacional", porc_nacional},
             {"porc_lim", porc_internacional},
             {"porc_cruce", porc_cruce},
             {"condicion", condicion},
             {"decl_valor", decl_valor},
             {"decl_condicion", decl_condicion},
             {"incl_flete", incl_flete},
             {"flete_externo", flete_externo},
             {"reembolso", reembolso},
             {"factura", factura},
             {"origen_mercaderia", origen_mercaderia},
             {"aduana_destino", aduana_destino},
             {"aduana_origen", aduana_origen},
             {"pagorigennac", pagorigennac},
             {"pagorigenlim", pagorigenint},
             {"pagorigencru", pagorigencru},
             {"pagdestinonac", pagdestinonac},
             {"pagdestinolim", pagdestinoint},
             {"pagdestinocru", pagdestinocru},
             {"val_nac_or", val_nac_or},
             {"val_nac_dest", val_nac_dest},
             {"val_cru_or", val_cru_or},
             {"val_cru_dest", val_cru_dest},
             {"val_int_or", val_int_or},
             {"val_int_dest", val_int_dest},
             {"destino", destino},
             {"monedaFlete", monedaFlete},
             {"monedaSeguro", monedaSeguro}}};
}

void crt::inicializo()
{
    // Clears only the bound fields; the members below are not among them and are reset by hand.
    campos().reinicio();
    saldo = 0;
    numero_automatico = frontera = 0;
    pornac = porlim = 0;
    // Destroys every line, so pointers from add, get_item or get_linea no longer point at a line.
    lineas_.clear();
}

crt_lin *crt::add()
{
    lineas_.push_back(std::make_unique<crt_lin>());
    // A fresh line starts initialized; cargo then overwrites it from the row read.
    lineas_.back()->inicializo();
    return lineas_.back().get();
}

crt_lin *crt::get_item(int i) const
{
    // Unlike coleccion::get_item, an index outside the lines raises instead of answering null.
    if (i < 0 || i >= count())
        throw EOrvError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return lineas_[static_cast<size_t>(i)].get();
}

crt_lin *crt::get_linea(int linea) const
{
    crt_lin *r = nullptr;
    // A linear scan that keeps the last match: with two lines of one number the later one is
    // returned; null when none has it.
    for (const auto &l : lineas_)
        if (l->linea == linea)
            r = l.get();
    return r;
}

// ---- loading ----------------------------------------------------------------

bool crt::cargo(int cod)
{
    // Emptied first, so a CRT not found leaves the object empty rather than holding the previous
    // one.
    inicializo();
    if (!cargo_fila(cons, campos(), {"where codigo=" + num(cod)}))
        return false;
    try {
        // Lines are selected by TR600003.numero, which holds the header's codigo, not its Numero
        // text.
        int numero = Codigo;
        for (abro(cons, lineas_select(crt_lin().campos(numero), {"where numero=" + num(Codigo), "order by linea"}));
             !cons.Eof(); cons.Next()) {
            crt_lin *l = add();
            leo_fila(cons, l->campos(numero));
            // Description and images go through cons2, since cons is still positioned on the
            // lines.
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
    // Appended in their stored `orden`, which salvo_lineas writes as each image's position.
    for (abro(cons2, lineas_select(imagen_lin_crt().campos(), {"where codcrt = " + num(Codigo),
                                                               "and linea = " + num(lin.linea), "order by orden"}));
         !cons2.Eof(); cons2.Next())
        leo_fila(cons2, lin.imagenes.add()->campos());
    cons2.Close();
}

void crt::cargo_descripcion_linea(crt_lin &lin)
{
    // Goes through cons2, so the caller's cons loop is left undisturbed.
    const QString texto = descripcion_larga(cons2, Codigo, lin.linea);
    lin.LineasDescripcion.clear();
    // The stored long description wins; the shipping description is the fallback only when it is
    // not blank once trimmed, and it is kept untrimmed.
    if (!texto.isEmpty())
        lin.LineasDescripcion << texto;
    else if (!recorto(lin.descripcionEnvio).isEmpty())
        lin.LineasDescripcion << lin.descripcionEnvio;
}

bool crt::cargo_crt(const QString &numCrt, int emp)
{
    // -1 is the answer when no CRT of that company has the number, and it stops cargo from
    // running.
    const int cod = doy_entero(
        cons, {"select codigo", "from TR600004", "where Numero=" + cons.StrQuoted(numCrt), "and empresa=" + num(emp)},
        -1);
    return cod != -1 && cargo(cod);
}

// ---- saving -----------------------------------------------------------------

void crt::salvo()
{
    // Header, lines, descriptions and images are one save: a failure leaves
    // the stored CRT as it was, and is raised once it has rolled back.
    try {
        salvo_en_transaccion(cons.Database, Codigo, [this] {
            // A new CRT takes its key inside the transaction, before the header and lines that
            // carry it are written.
            if (Codigo == 0)
                Codigo = proximo_codigo(cons, "TR600004");
            // Header before lines: the lines, descriptions and images are all keyed by Codigo.
            salvo_cabezal();
            salvo_lineas();
        });
    } catch (const std::exception &e) {
        throw EOrvError("Ocurrieron errores al intentar guardar el crt. Error: " + exceptionText(e));
    }
}

void crt::salvo_cabezal() { actualizo_fila(cons, campos()); }

void crt::salvo_lineas()
{
    const QString c = num(Codigo);
    // Every stored line of the CRT is deleted and the ones in memory reinserted, so a line removed
    // from lineas_ disappears from TR600003.
    ejecuto_o(cons, {"delete from TR600003 where numero=" + c}, "No se pueden eliminar las lineas");
    int posicion = 0;
    for (const auto &lp : lineas_) {
        crt_lin &l = *lp;
        const QString n = num(l.linea);
        // A 1-based position, used only in the error texts.
        ++posicion;
        // The first entry, folded; folding may lengthen it ("&" becomes an
        // entity), so the cut comes after it as well to fit the column.
        const QString corta =
            limpio_acentos(izquierda_entera(l.LineasDescripcion.value(0), kLargoDescripcion), kLargoDescripcion);
        // Inserted with its key alone, then completed by an update carrying every field plus the
        // shortened description.
        ejecuto_o(cons, lineas_insert(cons, {tablas::TR600003, {{"numero", Codigo}, {"linea", l.linea}}}),
                  "No se pudo guardar la linea nro " + num(posicion));
        ejecuto_o(cons,
                  lineas_update(cons, {tablas::TR600003, l.campos_fila(Codigo) << Campo::fijo("descripcion", corta)}),
                  "No se pudo actualizar la informacion de la linea nro " + num(posicion));
        salvo_descripcion_linea(l);
        // Each line's image references are replaced wholesale, in the collection's current order.
        ejecuto_o(cons, {"delete", "from TR600126", "where linea=" + n, "and codcrt=" + c},
                  "No se pudieron borrar las imagenes");
        for (int i = 0; i < l.imagenes.count(); ++i) {
            imagen_lin_crt *img = l.imagenes.get_item(i);
            img->crt = Codigo;
            img->linea = l.linea;
            // The position in the collection becomes the stored order, so reloading brings the
            // images back in the same sequence.
            img->orden = i;
            ejecuto_o(cons, lineas_insert(cons, img->campos()),
                      "No se pudo guardar la imagen " + num(img->imagen) + " de la linea " + n);
        }
    }
    // Balances are updated only once every line is stored, still inside the save's transaction.
    for (const auto &l : lineas_)
        actualizo_saldo_de_la_linea(Codigo, l->linea);
}

void crt::salvo_descripcion_linea(const crt_lin &lin)
{
    const QString c = num(Codigo);
    const QString n = num(lin.linea);
    // Old pieces go first, so a shorter text leaves no stale tail pieces behind.
    ejecuto_o(cons, {"delete from TR600127", "where cod_crt = " + c + " and linea = " + n},
              "No se pudo borrar la descripcion de la mercaderia");
    // Trimmed, escaped, then cut into pieces of kLargoPieza characters; a 600-character escaped
    // text gives pieces with orden 0, 1 and 2 of 250, 250 and 100. descripcion_larga joins and
    // restores them.
    const QStringList texto = piezas(crt_lin::escapo_caracteres(recorto(lin.descripcion())), kLargoPieza);
    // A local copy, because pieza_descripcion takes non-const references and `lin` is const.
    int linea = lin.linea;
    for (int orden = 0; orden < texto.size(); ++orden) {
        QString pieza = texto[orden];
        ejecuto_o(cons, lineas_insert(cons, pieza_descripcion(Codigo, linea, orden, pieza)),
                  "No se pudo guardar la posicion " + num(orden + 1) + " de la descripcion de la mercaderia");
    }
}

void crt::elimino(int codigo)
{
    // Its long descriptions and image references go too: the next CRT
    // takes the key again and would find them as its own.
    Transaccion transaccion(cons.Database);
    // Each statement runs inside the transaction; confirmo is reached only once all four deletes
    // succeed.
    ejecuto(cons, {"delete from TR600004 where codigo=" + num(codigo)});
    ejecuto(cons, {"delete from TR600003 where numero=" + num(codigo)});
    ejecuto(cons, {"delete from TR600127 where cod_crt=" + num(codigo)});
    ejecuto(cons, {"delete from TR600126 where codcrt=" + num(codigo)});
    transaccion.confirmo();
}

// ---- lookups ----------------------------------------------------------------

int crt::doy_codigo(const QString &numero, int cod_empresa)
{
    QStringList l{"select codigo from TR600004 where numero=" + cons.StrQuoted(numero)};
    // A company of 0 or below is left out of the where clause, so the number is searched in every
    // company.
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
    return doy_texto(cons,
                     {"select descripcion from TR600003", "where numero=" + num(cod_crt), "and linea=" + num(linea)});
}

bool crt::existe(const QString &numero, int cod_empresa, int id)
{
    // The CRT with key `id` is excluded, so a CRT being edited does not count as a duplicate of
    // itself; a new one passes 0.
    return hay_fila(
        cons, {"select * from TR600004 where empresa=" + num(cod_empresa) + " and numero=" + cons.StrQuoted(numero),
               "and codigo<>" + num(id)});
}

bool crt::existe_dna(const QString &numero, int cod_empresa, int dna, int id)
{
    return hay_fila(
        cons, {"select * from TR600004 where empresa=" + num(cod_empresa) + " and numero=" + cons.StrQuoted(numero),
               "and codigo<>" + num(id), "and numero_dna=" + num(dna)});
}

QString crt::descripcion_larga(TImpQuery &q, int cod_crt, int linea)
{
    // Joined with no separator, undoing the cut into pieces, then its escaped characters restored.
    return crt_lin::restauro_caracteres(piezas_descripcion(q, cod_crt, linea).join(QString()));
}

QString crt::DoyDescLarga(int cod_crt, int linea)
{
    // Unlike descripcion_larga, the pieces stay escaped and each ends with CRLF, one piece per
    // line.
    QString r;
    for (const QString &pieza : piezas_descripcion(cons, cod_crt, linea))
        r += pieza + QStringLiteral("\r\n");
    return r;
}

// ---- combos and the invoiced flag --------------------------------------------

orv::ListaCombo crt::cargo_combo_facturar(int cod_emp, int cod_rem)
{
    QStringList l;
    // A NULL flag counts as not invoiced, as does 0.
    if (cod_emp <= 0)
        l << "select * from TR600004 where (facturado=0 or facturado is NULL)";
    else
        l << "select * from TR600004 where empresa=" + num(cod_emp) + " and (facturado=0 or facturado is NULL)";
    if (cod_rem > 0)
        l << "and ((remitente=" + num(cod_rem) + ") or (destinatario=" + num(cod_rem) + "))";
    l << "order by numero";
    return patron::lista_combo(cons, l, FormaCombo("numero").codigo("codigo"));
}

orv::ListaCombo crt::cargo_combo(int emp)
{
    QStringList l{"select * from TR600004"};
    if (emp > 0)
        l << "where empresa=" + num(emp);
    // Without a company there is no where clause, and every CRT is listed.
    l << " order by numero";
    return patron::lista_combo(cons, l, FormaCombo("numero"));
}

orv::ListaCombo crt::cargo_crts_con_saldo(int cod_empresa)
{
    // cons1 leaves cons free; the grouping lists each CRT once however many of its lines have
    // saldo 1.
    return patron::lista_combo(cons1,
                               {"select c.codigo,c.numero", "from TR600004 c, TR600003 l", "where c.codigo = l.numero",
                                "and c.empresa=" + num(cod_empresa), "and l.saldo = 1", "group by c.codigo,c.numero",
                                "ORDER BY c.numero"},
                               FormaCombo("numero").codigo("codigo").omitir_vacios());
}

bool crt::marco_facturado(int cod_crt, bool factura)
{
    if (!factura) {
        // Clearing touches the row whatever its flag, and the answer is always true even when no
        // such CRT exists.
        ejecuto(cons, {"update TR600004 set facturado=0 where codigo=" + num(cod_crt)});
        return true;
    }
    // Only a CRT nobody has taken: the engine decides between two
    // workstations, the one whose statement changes no row lost it.
    ejecuto(cons,
            {"update TR600004 set facturado=1 where codigo=" + num(cod_crt), "and (facturado=0 or facturado is NULL)"});
    return cons.RowsAffected() != 0; // -1: the engine cannot tell
}
