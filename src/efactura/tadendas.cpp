// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/tadendas.h"

#include "common/utilidades.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/tipos_doc_dgi.h"

#include <QRegularExpression>
#include <QTreeWidget>

namespace {

constexpr int kLargoPieza = 200;

} // namespace

QString TAdendas::codifico_texto(const QStringList &lineas)
{
    QString t = recorto(lineas.join(QStringLiteral("\r\n")));
    t.replace(u'\r', QStringLiteral("&#13;"));
    t.replace(u'\n', QStringLiteral("&#10;"));
    return t;
}

QStringList TAdendas::decodifico_texto(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("&#13;"), QStringLiteral("\r"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("&#10;"), QStringLiteral("\n"), Qt::CaseInsensitive);
    if (t.isEmpty())
        return {};
    static const QRegularExpression salto(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = t.split(salto);
    // A break at the very end closes the last line, it opens no new one.
    if (t.endsWith(u'\n') || t.endsWith(u'\r'))
        lineas.removeLast();
    return lineas;
}

void TAdendas::cargo(TImpQuery &cons)
{
    Clear();
    sql::abro(cons, {QStringLiteral("SELECT * FROM DGI00014")});
    while (!cons.Eof()) {
        TAdenda *a = add();
        a->codigo = cons.FieldByName(QStringLiteral("codigo")).AsInteger();
        a->tipo = cons.FieldByName(QStringLiteral("tipo")).AsString();
        a->pais = cons.FieldByName(QStringLiteral("pais")).AsInteger();
        a->pago = cons.FieldByName(QStringLiteral("pago")).AsInteger();
        a->moneda = cons.FieldByName(QStringLiteral("moneda")).AsInteger();
        cons.Next();
    }
    cons.Close();
    for (TAdenda &a : *this) {
        QString texto;
        sql::abro(cons, {QStringLiteral("SELECT texto FROM DGI00015"),
                           QStringLiteral("where codigoAdenda = ") + QString::number(a.codigo),
                           QStringLiteral("order by orden")});
        while (!cons.Eof()) {
            texto += cons.FieldByName(QStringLiteral("texto")).AsString();
            cons.Next();
        }
        cons.Close();
        a.texto = decodifico_texto(texto);
    }
}

void TAdendas::salvo(TImpQuery &cons)
{
    Transaccion transaccion(cons.Database);
    sql::ejecuto(cons, {QStringLiteral("delete FROM DGI00014"), QStringLiteral("where 1=1")});
    sql::ejecuto(cons, {QStringLiteral("delete FROM DGI00015"), QStringLiteral("where 1=1")});
    for (int i = 0; i < Count(); ++i) {
        const TAdenda &a = *get_item(i);
        const QString n = QString::number(i);
        sql::ejecuto(cons, {QStringLiteral("insert into DGI00014 (codigo) values (") + n + u')'});
        sql::ejecuto(cons, {QStringLiteral("update DGI00014 set "), QStringLiteral("tipo=") + cons.StrQuoted(a.tipo) + u',',
                              QStringLiteral("pais=") + QString::number(a.pais) + u',',
                              QStringLiteral("moneda=") + QString::number(a.moneda) + u',',
                              QStringLiteral("pago=") + QString::number(a.pago), QStringLiteral("where codigo=") + n});
        const QString texto = codifico_texto(a.texto);
        for (qsizetype desde = 0, j = 0; desde < texto.size(); desde += kLargoPieza, ++j)
            sql::ejecuto(cons, {QStringLiteral("insert into DGI00015 (") + cons.FieldName(QStringLiteral("codigoadenda")) +
                                      QStringLiteral(",orden,texto) values (") + n + u',',
                                  QString::number(j) + u',', cons.StrQuoted(texto.mid(desde, kLargoPieza)) + u')'});
    }
    transaccion.confirmo();
    for (int i = 0; i < Count(); ++i)
        get_item(i)->codigo = i;
}

void TAdendas::cargo_lv(QTreeWidget *lv, Tipos_Doc_DGI &tipos, const std::function<QString(int)> &nombreMoneda,
                        const std::function<QString(int)> &nombrePais) const
{
    lv->clear();
    const QString nada = QStringLiteral("---");
    for (int i = 0; i < Count(); ++i) {
        const TAdenda &a = *get_item(i);
        QString pago = nada;
        if (a.pago == 1)
            pago = QStringLiteral("Contado");
        else if (a.pago == 2)
            pago = QStringLiteral("Credito");
        auto *item = new QTreeWidgetItem(
            lv, QStringList{a.tipo.isEmpty() ? nada : tipos.doy_Nombre(a.tipo),
                            a.moneda <= 0 ? nada : nombreMoneda(a.moneda), a.pais <= 0 ? nada : nombrePais(a.pais), pago});
        item->setData(0, Qt::UserRole, i);
    }
}
