// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tadendas.h"

#include "common/utilidades.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/tipos_doc_dgi.h"

#include <QRegularExpression>

namespace {

// The largest number of characters stored in one DGI00015 row. A longer encoded text spans several
// rows, kept in order by their orden column.
constexpr int kLargoPieza = 200;

} // namespace

QString TAdendas::codifico_texto(const QStringList &lineas)
{
    // Lines are joined with CR LF and the whole is trimmed, so blank lines at either end are lost.
    // Example: {"a", "b"} becomes "a&#13;&#10;b".
    QString t = recorto(lineas.join(QStringLiteral("\r\n")));
    t.replace(u'\r', QStringLiteral("&#13;"));
    t.replace(u'\n', QStringLiteral("&#10;"));
    return t;
}

QStringList TAdendas::decodifico_texto(const QString &texto)
{
    QString t = texto;
    // The character references are matched in any letter case. The text is then split on CR LF, a
    // lone CR or a lone LF alike.
    t.replace(QStringLiteral("&#13;"), QStringLiteral("\r"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("&#10;"), QStringLiteral("\n"), Qt::CaseInsensitive);
    // An empty text gives no lines, not a single empty line.
    if (t.isEmpty())
        return {};
    static const QRegularExpression salto(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = t.split(salto);
    // A break at the very end closes the last line, it opens no new one.
    if (t.endsWith(u'\n') || t.endsWith(u'\r'))
        lineas.removeLast();
    return lineas;
}

Campos TAdenda::campos()
{
    return {tablas::DGI00014, {{"codigo", codigo}, {"tipo", tipo}, {"pais", pais}, {"pago", pago}, {"moneda", moneda}}};
}

void TAdendas::cargo(TImpQuery &cons)
{
    Clear();
    // All rules are read and the cursor closed first. The same query object is then reused for one
    // text query per rule.
    for (sql::abro(cons, sql::lineas_select(TAdenda().campos())); !cons.Eof(); cons.Next())
        sql::leo_fila(cons, add()->campos());
    cons.Close();
    for (TAdenda &a : *this) {
        QString texto;
        // A rule's rows are joined in orden order, undoing the cut made by salvo.
        for (sql::abro(cons, {QStringLiteral("SELECT texto FROM DGI00015"),
                              QStringLiteral("where codigoAdenda = ") + QString::number(a.codigo),
                              QStringLiteral("order by orden")});
             !cons.Eof(); cons.Next())
            texto += cons.FieldByName(QStringLiteral("texto")).AsString();
        cons.Close();
        a.texto = decodifico_texto(texto);
    }
}

void TAdendas::salvo(TImpQuery &cons)
{
    Transaccion transaccion(cons.Database);
    // Both tables are emptied and rewritten inside the one transaction, so the delete and the
    // inserts are confirmed together.
    sql::ejecuto(cons, {QStringLiteral("delete FROM DGI00014"), QStringLiteral("where 1=1")});
    sql::ejecuto(cons, {QStringLiteral("delete FROM DGI00015"), QStringLiteral("where 1=1")});
    for (int i = 0; i < Count(); ++i) {
        // The row is written from a copy with its code set to its position. The list's own codes
        // change only after confirmo succeeds, so a raise part way leaves them as they were.
        TAdenda a = *get_item(i);
        a.codigo = i;
        sql::inserto_fila(cons, a.campos());
        const QStringList piezas = sql::piezas(codifico_texto(a.texto), kLargoPieza);
        for (int j = 0; j < piezas.size(); ++j)
            sql::inserto_fila(
                cons, {tablas::DGI00015,
                       {Campo::fijo("codigoAdenda", i), Campo::fijo("orden", j), Campo::fijo("texto", piezas[j])}});
    }
    transaccion.confirmo();
    for (int i = 0; i < Count(); ++i)
        get_item(i)->codigo = i;
}

orv::FilasLista TAdendas::cargo_lv(Tipos_Doc_DGI &tipos, const std::function<QString(int)> &nombreMoneda,
                                   const std::function<QString(int)> &nombrePais) const
{
    orv::FilasLista filas;
    const QString nada = QStringLiteral("---");
    for (int i = 0; i < Count(); ++i) {
        const TAdenda &a = *get_item(i);
        QString pago = nada;
        // Any pago other than 1 or 2 shows as "---".
        if (a.pago == 1)
            pago = QStringLiteral("Contado");
        else if (a.pago == 2)
            pago = QStringLiteral("Credito");
        filas << orv::FilaLista{{a.tipo.isEmpty() ? nada : tipos.doy_Nombre(a.tipo),
                                 a.moneda <= 0 ? nada : nombreMoneda(a.moneda), a.pais <= 0 ? nada : nombrePais(a.pais),
                                 pago},
                                orv::Marca::Ninguna,
                                i};
    }
    return filas;
}
