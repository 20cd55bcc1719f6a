// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/patron.h"

#include "data/sentencias.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace patron {

using sql::abro;

orv::ListaCombo lista_combo(TImpQuery &q, const QStringList &lineas, const FormaCombo &forma)
{
    orv::ListaCombo l;
    l.limpiar = forma.limpiar;
    l.seleccionUnica = forma.seleccionUnica;
    if (forma.itemVacio)
        l.agrego(QString());
    abro(q, lineas);
    while (!q.Eof()) {
        QString texto = q.FieldByName(forma.campoTexto).AsString();
        if (forma.mayusculas)
            texto = texto.toUpper();
        if (!(forma.omitirVacios && texto.isEmpty())) // as agrego_item_combo
            l.agrego(texto, forma.campoCodigo.isEmpty() ? QVariant()
                                                        : QVariant(q.FieldByName(forma.campoCodigo).AsInteger()));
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
    if (tecleado.isEmpty())
        return std::nullopt;
    std::optional<QString> hallado;
    abro(q, lineas);
    while (!q.Eof()) {
        const QString valor = q.FieldByName(campo).AsString();
        if (empieza_con(valor, tecleado)) {
            hallado = valor;
            break;
        }
        q.Next();
    }
    q.Close();
    return hallado;
}

void cargo_combo(QComboBox *combo, TImpQuery &q, const QStringList &lineas, const FormaCombo &forma)
{
    const int anterior = forma.limpiar ? -1 : combo->currentIndex();
    if (forma.limpiar)
        combo->clear();
    if (forma.itemVacio)
        combo->addItem(QString());
    abro(q, lineas);
    while (!q.Eof()) {
        QString texto = q.FieldByName(forma.campoTexto).AsString();
        if (forma.mayusculas)
            texto = texto.toUpper();
        const bool omitido = forma.omitirVacios && texto.isEmpty(); // as agrego_item_combo
        if (!omitido && forma.campoCodigo.isEmpty())
            combo->addItem(texto);
        else if (!omitido)
            combo->addItem(texto, q.FieldByName(forma.campoCodigo).AsInteger());
        q.Next();
    }
    q.Close();
    if (forma.limpiar) // adding to an empty combo would select the first item
        combo->setCurrentIndex(forma.seleccionUnica && combo->count() == 1 ? 0 : -1);
    else
        combo->setCurrentIndex(anterior);
}

QTreeWidgetItem *agrego_item(QTreeWidget *lista, const QString &titulo, const QStringList &subitems,
                             Marca marca)
{
    auto *item = new QTreeWidgetItem(lista, QStringList{titulo} + subitems);
    if (marca != Marca::Ninguna)
        item->setCheckState(0, marca == Marca::Tildada ? Qt::Checked : Qt::Unchecked);
    return item;
}

void cargo_lista(QTreeWidget *lista, TImpQuery &q, const QStringList &lineas,
                 const std::function<std::optional<QStringList>()> &fila, Marca marca)
{
    abro(q, lineas);
    while (!q.Eof()) {
        if (const std::optional<QStringList> textos = fila())
            agrego_item(lista, textos->value(0), textos->mid(1), marca);
        q.Next();
    }
    q.Close();
}

void cargo_lista(QTreeWidget *lista, TImpQuery &q, const QStringList &lineas, const QStringList &campos,
                 Marca marca)
{
    cargo_lista(
        lista, q, lineas,
        [&]() -> std::optional<QStringList> {
            QStringList textos;
            for (const QString &c : campos)
                textos << q.FieldByName(c).AsString();
            return textos;
        },
        marca);
}

bool empieza_con(const QString &valor, const QString &prefijo)
{
    return valor.startsWith(prefijo, Qt::CaseInsensitive);
}

bool contiene(const QString &valor, const QString &fragmento)
{
    return valor.contains(fragmento, Qt::CaseInsensitive);
}

QString mayusculas_ascii(QString texto)
{
    for (QChar &c : texto)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return texto;
}

void completo(QLineEdit *edit, TImpQuery &q, const QStringList &lineas, const QString &campo)
{
    const QString tecleado = edit->text();
    if (tecleado.isEmpty())
        return;
    const qsizetype n = tecleado.size();
    QString hallado;
    abro(q, lineas);
    while (!q.Eof()) {
        const QString valor = q.FieldByName(campo).AsString();
        if (empieza_con(valor, tecleado)) {
            hallado = valor;
            break;
        }
        q.Next();
    }
    q.Close();
    if (hallado.isEmpty())
        return;
    edit->setText(hallado);
    edit->setSelection(int(n), int(hallado.size() - n));
}

} // namespace patron
