// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tdatos.h"

#include "common/utilidades.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/configuracion.h"

using namespace sql;

namespace {

// The greatest length of the text in one stored TR600023 row.
constexpr int kLargoPieza = 240;
const QString kCrLf = QStringLiteral("\r\n");

// A field's lines from its stored text: every line of a saved text ends
// with CR LF, so the lines give the same text back when saved again.
QStringList lineas_de(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    QString t = texto;
    // Only one trailing CR LF is dropped. For example, a, CR LF, b, CR LF gives the lines a and b,
    // with no empty third line.
    if (t.endsWith(kCrLf))
        t.chop(kCrLf.size());
    return t.split(kCrLf);
}

// The stored pieces of a text: coded, then cut at 240; an empty text is one
// empty piece.
QStringList piezas_de(const QString &texto)
{
    const QStringList p = piezas(codifico_saltos(QStringLiteral("OUT"), texto), kLargoPieza);
    // An empty text still writes one row, so the field keeps existing in the document.
    return p.isEmpty() ? QStringList{QString()} : p;
}

// One stored piece of a document's field text.
struct PiezaDato {
    int codigo = 0, tipo = 0, orden = 0;
    QString campo, texto;
    int orden_texto = 0;

    Campos campos()
    {
        return {tablas::TR600023,
                {{"codigo", codigo},
                 {"tipo", tipo},
                 {"orden", orden},
                 {"campo", campo},
                 {"texto", texto},
                 {"orden_texto", orden_texto}}};
    }
};

} // namespace

Tdatos::Tdatos(DBConn *db, DBConn *DNA) : cons(db), consDNA(DNA), cons_impr(db)
{
    // The table is created with the object, so every later select and insert finds it.
    aseguro_tabla(cons, tablas::TR600023);
}

void Tdatos::inicializar()
{
    codigo = tipo = orden = 0;
    items_.clear();
}

Tdato *Tdatos::add()
{
    items_.push_back(std::make_unique<Tdato>());
    return items_.back().get();
}

Tdato *Tdatos::ultimo(QString Tdato::*nombre, const QString &campo) const
{
    Tdato *r = nullptr;
    // The loop does not stop at the first match: a later item with the same name wins.
    for (const auto &d : items_)
        if ((*d).*nombre == campo)
            r = d.get();
    return r;
}

Tdato *Tdatos::get_campo(const QString &campo) const { return ultimo(&Tdato::nombre, campo); }

Tdato *Tdatos::get_campo_por_NombrePlantilla(const QString &campo) const
{
    return ultimo(&Tdato::NombrePlantilla, campo);
}

Tdato *Tdatos::add_campo(const QString &nombre)
{
    // Through add_campo a name gets at most one item; add can still create duplicates.
    if (Tdato *d = get_campo(nombre))
        return d;
    Tdato *d = add();
    d->nombre = nombre;
    return d;
}

void Tdatos::Marcar_Modificados(bool Modificado)
{
    for (const auto &d : items_)
        d->modificado = Modificado;
}

void Tdatos::cargo(int tipoID, int codigoID, int ordenID)
{
    items_.clear();
    tipo = tipoID;
    codigo = codigoID;
    orden = ordenID;
    // The pieces are joined before decoding: a code may be cut between two.
    PiezaDato pieza;
    // The order by field and then orden_texto makes the pieces of each field arrive in sequence
    // for appending.
    for (abro(cons, lineas_select(pieza.campos(), {"where tipo=" + num(tipoID), "and codigo=" + num(codigoID),
                                                   "and orden=" + num(ordenID), "order by campo,orden_texto"}));
         !cons.Eof(); cons.Next()) {
        leo_fila(cons, pieza.campos());
        add_campo(pieza.campo)->datos1 += pieza.texto;
    }
    cons.Close();
    for (const auto &d : items_) {
        // Decoding runs only once each field's pieces are joined.
        d->datos1 = codifico_saltos(QStringLiteral("IN"), d->datos1);
        d->datos = lineas_de(d->datos1);
    }
}

void Tdatos::escribo_campo(int cod, int tipoDoc, int ordenDoc, const QString &campo, const QString &texto)
{
    const QStringList p = piezas_de(texto);
    for (int j = 0; j < p.size(); ++j) {
        PiezaDato pieza{cod, tipoDoc, ordenDoc, campo, p.at(j), j};
        inserto_fila(cons, pieza.campos());
    }
}

void Tdatos::salvo()
{
    // Only the held document's rows: the rows of the other types of the same
    // code (the MIC's CRTs) are theirs.
    Transaccion t(cons.Database);
    // Delete and insert share the transaction, so a failure part way leaves the stored fields as
    // they were before.
    ejecuto(cons, {"delete from TR600023", "where codigo=" + num(codigo), "and tipo=" + num(tipo),
                   "and orden=" + num(orden)});
    for (const auto &d : items_) {
        QString texto;
        // Every line, the last included, ends with CR LF, which lineas_de removes again when it
        // reads the text back.
        for (const QString &l : d->datos)
            texto += l + kCrLf;
        escribo_campo(codigo, tipo, orden, d->nombre, texto);
    }
    t.confirmo();
}

void Tdatos::copia_limpia_deDatos(int tipoDoc, int ord, int codACopiar, int codDestino)
{
    // The source is read through new queries on the same databases, so this object's own queries
    // are not disturbed.
    Tdatos fuente(cons.Database, consDNA.Database);
    fuente.cargo(tipoDoc, codACopiar, ord);
    codigo = codDestino;
    tipo = tipoDoc;
    orden = ord;
    for (int i = 0; i < fuente.Count(); ++i) {
        const Tdato *f = fuente.get_item(i);
        // A field already held takes the source's text. A held field the source lacks keeps its
        // own text.
        Tdato *d = add_campo(f->nombre);
        d->datos = f->datos;
        d->datos1 = f->datos1;
    }
}

bool Tdatos::Existen_Datos_Cargados(int tipoID, int codigoID)
{
    return hay_fila(cons, {"select * from TR600023", "where tipo=" + num(tipoID), "and codigo=" + num(codigoID),
                           "order by campo,orden_texto"});
}

void Tdatos::seteo_campo(int cod, const QString &tipos, const QString &campo, const QString &valor)
{
    // The field's rows wherever the document has them, replaced by the value
    // coded and cut as a saved text.
    QList<QPair<int, int>> claves;
    // tipos is an SQL fragment placed as given. Only types and orders where the field already has
    // rows are rewritten; where it has none, no row is created.
    if (abro(cons, {"select distinct tipo, orden from TR600023", "where codigo = " + num(cod), tipos,
                    "and campo = " + cons.StrQuoted(campo)}))
        for (; !cons.Eof(); cons.Next())
            claves.append({cons.FieldByName("tipo").AsInteger(), cons.FieldByName("orden").AsInteger()});
    cons.Close();
    // The keys are gathered before the transaction, and cons is closed, so the query is free for
    // the deletes and inserts.
    Transaccion t(cons.Database);
    for (const auto &[tipoDoc, ordenDoc] : claves) {
        ejecuto(cons, {"delete from TR600023", "where codigo = " + num(cod), "and tipo = " + num(tipoDoc),
                       "and orden = " + num(ordenDoc), "and campo = " + cons.StrQuoted(campo)});
        escribo_campo(cod, tipoDoc, ordenDoc, campo, valor);
    }
    t.confirmo();
}

void Tdatos::seteo_dato_enImpresion(int cod, int tipoDoc, const QString &campo, const QString &valor)
{
    if (campo.trimmed().isEmpty())
        return;
    seteo_campo(cod, "and tipo = " + num(tipoDoc), campo, valor);
}

void Tdatos::seteo_numDNA_enImpresion(int cod, int tipoDoc, const QString &numDNA)
{
    if (!configuracion_ || !configuracion_->tiene_impresion)
        return;
    // For a MIC (type 1), the rows of type 3 are rewritten as well. Any other type rewrites only
    // its own rows.
    seteo_campo(cod, tipoDoc == 1 ? QStringLiteral("AND (tipo = 1 OR tipo = 3)") : "AND tipo = " + num(tipoDoc),
                QStringLiteral("CAMPO4-0"), numDNA);
}

void Tdatos::seteo_fecEmision_enImpresion(int cod, int tipoDoc, const QString &fecEmision)
{
    if (!configuracion_ || !configuracion_->tiene_impresion)
        return;
    seteo_campo(cod, tipoDoc == 1 ? QStringLiteral("AND (tipo = 1 OR tipo = 3)") : "AND tipo = " + num(tipoDoc),
                QStringLiteral("CAMPO6-0"), fecEmision);
}
