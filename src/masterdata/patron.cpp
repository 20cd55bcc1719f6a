// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/patron.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace patron {

namespace {
TField primer_campo(const TImpQuery &q)
{
    return q.FieldByName(q.GetFieldNames().value(0));
}
} // namespace

void preparo(TImpQuery &q, const QStringList &lineas)
{
    q.Close();
    q.SQL().clear();
    q.SQL().append(lineas);
}

bool abro(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.Open();
    return !q.Eof();
}

void ejecuto(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
}

bool hay_fila(TImpQuery &q, const QStringList &lineas)
{
    const bool hay = abro(q, lineas);
    q.Close();
    return hay;
}

namespace {
// The first column of the first row read as the caller wants it.
template <typename T, typename Lee>
T primer_valor(TImpQuery &q, const QStringList &lineas, T defecto, Lee lee)
{
    T r = defecto;
    if (abro(q, lineas))
        r = lee(primer_campo(q));
    q.Close();
    return r;
}
} // namespace

QString doy_texto(TImpQuery &q, const QStringList &lineas, const QString &defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsString(); });
}

int doy_entero(TImpQuery &q, const QStringList &lineas, int defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsInteger(); });
}

double doy_real(TImpQuery &q, const QStringList &lineas, double defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsFloat(); });
}

int proximo_codigo(TImpQuery &q, const QString &tabla)
{
    const int codigo = q.ProximoCodigo(tabla, 0, QStringLiteral("CODIGO"));
    if (codigo == 0)
        throw EDatabaseError(QStringLiteral("No se pudo reservar un código nuevo en %1").arg(tabla));
    return codigo;
}

bool sondeo(TImpQuery &q, const QStringList &lineas)
{
    try {
        preparo(q, lineas);
        q.Open();
        return true;
    } catch (const std::exception &) {
        q.Close();
        return false;
    }
}

QStringList create_table(const QString &tabla, const QStringList &columnas)
{
    QStringList l{QStringLiteral("create table %1 (").arg(tabla)};
    for (qsizetype i = 0; i < columnas.size(); ++i)
        l << columnas[i] + (i + 1 < columnas.size() ? QStringLiteral(",") : QStringLiteral(")"));
    return l;
}

void ejecuto_cada(TImpQuery &q, const QList<QStringList> &sentencias)
{
    for (const QStringList &s : sentencias)
        ejecuto(q, s);
}

void ejecuto_cada_ignorando(TImpQuery &q, const QList<QStringList> &sentencias)
{
    for (const QStringList &s : sentencias) {
        try {
            ejecuto(q, s);
        } catch (const std::exception &) {
            // each statement stands on its own: the rest still runs
        }
    }
}

QDateTime fecha_cero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString fecha_a_texto(const QDateTime &f)
{
    return (f.isValid() ? f : fecha_cero()).toString(QStringLiteral("yyyyMMdd"));
}

QDateTime texto_a_fecha(const QString &texto)
{
    const QDate d = TImpQuery::strYYYYMMDDtodate(texto.trimmed());
    return d.isValid() ? d.startOfDay() : fecha_cero();
}

void termino_combo(QComboBox *combo, bool seleccionUnica)
{
    combo->setCurrentIndex(seleccionUnica && combo->count() == 1 ? 0 : -1);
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
    if (forma.limpiar)
        termino_combo(combo, forma.seleccionUnica);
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
