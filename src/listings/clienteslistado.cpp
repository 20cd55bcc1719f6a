// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/clienteslistado.h"

#include "data/sentencias.h"

#include <QList>
#include <algorithm>

using namespace sql;

QHash<int, ClienteListado> clientes_por_codigo(DBConn *db, const QSet<int> &codigos)
{
    QHash<int, ClienteListado> r;
    if (!db || codigos.isEmpty())
        return r;
    // The codes are sorted, so the same set always gives the same statements. For example, 1200
    // codes are read in three pieces of 500, 500 and 200.
    QList<int> lista(codigos.cbegin(), codigos.cend());
    std::sort(lista.begin(), lista.end());
    // Pieces of a few hundred codes keep each statement's text short on
    // every engine.
    constexpr qsizetype kPieza = 500;
    TImpQuery q(db);
    for (qsizetype desde = 0; desde < lista.size(); desde += kPieza) {
        QStringList enLista;
        for (const int c : lista.mid(desde, kPieza))
            enLista << num(c);
        for (abro(q, {QStringLiteral("select codigo, nombre, numerodocumento from iclientes"),
                      QStringLiteral("where codigo in (") + enLista.join(u',') + u')'});
             !q.Eof(); q.Next()) {
            const int codigo = q.FieldByName(QStringLiteral("codigo")).AsInteger();
            // Only the first row of a code is kept; a later row with the same code is ignored.
            if (!r.contains(codigo))
                r.insert(codigo, {q.FieldByName(QStringLiteral("nombre")).AsString(),
                                  q.FieldByName(QStringLiteral("numerodocumento")).AsString()});
        }
        // The query is closed after each piece so it can be opened again for the next one.
        q.Close();
    }
    return r;
}
