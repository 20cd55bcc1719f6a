// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/patron.h"

#include "data/sentencias.h"

namespace patron {

using sql::abro;

orv::ListaCombo lista_combo(TImpQuery &q, const QStringList &lineas, const FormaCombo &forma)
{
    orv::ListaCombo l;
    l.limpiar = forma.limpiar;
    // limpiar and seleccionUnica are only carried on the list for the filler in entry/relleno.h to
    // act on; here they change nothing.
    l.seleccionUnica = forma.seleccionUnica;
    if (forma.itemVacio)
        l.agrego(QString());
    abro(q, lineas);
    while (!q.Eof()) {
        QString texto = q.FieldByName(forma.campoTexto).AsString();
        if (forma.mayusculas)
            texto = texto.toUpper();
        // The text is upper-cased before the emptiness test, and a skipped row still reaches
        // q.Next below.
        if (!(forma.omitirVacios && texto.isEmpty())) // as agrego_item_combo
            l.agrego(texto,
                     forma.campoCodigo.isEmpty() ? QVariant() : QVariant(q.FieldByName(forma.campoCodigo).AsInteger()));
        q.Next();
    }
    q.Close();
    return l;
}

orv::FilasLista filas_lista(TImpQuery &q, const QStringList &lineas,
                            const std::function<std::optional<QStringList>()> &fila, Marca marca)
{
    orv::FilasLista filas;
    abro(q, lineas);
    while (!q.Eof()) {
        // fila reads q's current row, so it must be called between abro and Next. A nullopt result
        // leaves that row out.
        if (const std::optional<QStringList> textos = fila())
            filas << orv::FilaLista{*textos, marca, {}};
        q.Next();
    }
    q.Close();
    return filas;
}

orv::FilasLista filas_lista(TImpQuery &q, const QStringList &lineas, const QStringList &campos, Marca marca)
{
    return filas_lista(
        q, lineas,
        [&]() -> std::optional<QStringList> {
            QStringList textos;
            for (const QString &c : campos)
                textos << q.FieldByName(c).AsString();
            return textos;
        },
        marca);
}

std::optional<QString> completado(TImpQuery &q, const QStringList &lineas, const QString &campo,
                                  const QString &tecleado)
{
    // An empty text opens no query, since every value would begin with it.
    if (tecleado.isEmpty())
        return std::nullopt;
    std::optional<QString> hallado;
    abro(q, lineas);
    while (!q.Eof()) {
        const QString valor = q.FieldByName(campo).AsString();
        if (empieza_con(valor, tecleado)) {
            hallado = valor;
            // The scan stops at the first match, so the row order that lines produce decides which
            // value wins.
            break;
        }
        q.Next();
    }
    q.Close();
    return hallado;
}

bool empieza_con(const QString &valor, const QString &prefijo)
{
    return valor.startsWith(prefijo, Qt::CaseInsensitive);
}

bool contiene(const QString &valor, const QString &fragmento) { return valor.contains(fragmento, Qt::CaseInsensitive); }

QString mayusculas_ascii(QString texto)
{
    // Only a to z are raised: "río" gives "RíO".
    for (QChar &c : texto)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return texto;
}

} // namespace patron
