// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/afectaciones.h"
#include "billing/tablasdocumentos.h"

#include "data/sentencias.h"

#include <QHash>
#include <QTreeWidget>

using sql::abro;
using sql::num;

namespace afectaciones {

namespace {

constexpr int kRolCodigo = Qt::UserRole;
constexpr int kRolTipo = Qt::UserRole + 1;

Dinero leo(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

int entero(const TImpQuery &q, const char *columna) { return q.FieldByName(QString::fromLatin1(columna)).AsInteger(); }

QString texto(const TImpQuery &q, const char *columna)
{
    return q.FieldByName(QString::fromLatin1(columna)).AsString().trimmed();
}

// a must go after b: by date, kind descending (ignoring case), series,
// number.
bool va_despues(const documento &a, const documento &b)
{
    if (a.fecha != b.fecha)
        return a.fecha > b.fecha;
    const int tipos = a.tipo.compare(b.tipo, Qt::CaseInsensitive);
    if (tipos != 0)
        return tipos < 0;
    if (a.serie != b.serie)
        return a.serie > b.serie;
    return a.numero > b.numero;
}

QString nombre_factura(const documentoFactura &f)
{
    QString n = f.tipo == QLatin1String("D") ? QStringLiteral("DEBITO") : QStringLiteral("FACTURA");
    if (f.estaAnulado())
        n += QStringLiteral(". Doc ANULADO");
    return n;
}

QString nombre_documento(const documento &d)
{
    QString n = d.tipo == QLatin1String("R") ? QStringLiteral("RECIBO") : QStringLiteral("CREDITO");
    if (d.estaAnulado())
        n += QStringLiteral(". Doc ANULADO");
    return n;
}

} // namespace

// ---------------------------------------------------------------- collections

void documentosAfectados::ordenar()
{
    if (Count() < 2)
        return;
    // Adjacent pairs until a pass swaps nothing: equal documents keep their
    // order.
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (int i = 0; i + 1 < Count(); ++i)
            if (va_despues(*get_documento(i), *get_documento(i + 1))) {
                intercambio(i, i + 1);
                cambio = true;
            }
    }
}

void documentosAfectados::intercambio(int a, int b)
{
    feDocumento *x = get_documento(a);
    feDocumento *y = get_documento(b);
    if (x && y)
        std::swap(*x, *y);
}

feDocumento *feDocumentosAfectados::agregar_documento(const QString &tipo, int cod)
{
    for (feDocumento &d : *this)
        if (d.codDocumento == cod && d.tipo == tipo)
            return &d;
    feDocumento *d = add();
    d->codDocumento = cod;
    d->tipo = tipo;
    return d;
}

void listaDeFacturas::inicializar()
{
    saldoDeFacturas = Dinero();
    Clear();
}

// ---------------------------------------------------------------- loading

feListaDeFacturas::feListaDeFacturas(DBConn *db) : cons(db) {}

fedocumentoFactura *feListaDeFacturas::add()
{
    fedocumentoFactura *f = listaDeFacturas::add();
    f->afectaciones.inicializar();
    return f;
}

void feListaDeFacturas::cargo(const QDate &desde, const QDate &hasta, int codCli, int codMon, bool anuladas,
                              bool soloConSaldo)
{
    QStringList donde{QStringLiteral("f.cod_cli = ") + num(codCli), QStringLiteral("and f.moneda = ") + num(codMon),
                      QStringLiteral("and f.numero <> 0"), QStringLiteral("and f.fecha >= ") + cons.fecha_sql(desde),
                      QStringLiteral("and f.fecha < ") + cons.fecha_sql(hasta.addDays(1))};
    if (soloConSaldo)
        donde << QStringLiteral("and f.saldo >= 1");
    if (!anuladas)
        donde << QStringLiteral("and (f.anulado is null or f.anulado <> 1)");
    // Under a live invoice only live documents; under an annulled one all.
    const auto vivo = [](const char *alias) {
        return QStringLiteral("(a.anulado = 1 or %1.anulado is null or %1.anulado <> 1)").arg(QLatin1String(alias));
    };
    const QString vacio = cons.StrQuoted(QString());
    // The invoices, then each receipt item and credit-note line on them, in
    // one statement; the parts share their columns.
    const QStringList s{
        QStringLiteral("with afectadas as (select f.codigo, f.anulado from ") + tablasdoc::facturas() +
            QStringLiteral(" f where ") + donde.join(u' ') + u')',
        QStringLiteral("select 0 as clase, f.codigo as factura, f.codigo as clave, f.numero, f.fecha, f.serie, "
                       "f.TipoCFE as cfe, f.anulado, f.total as importe, f.saldo, 0 as item, 0 as tasa"),
        QStringLiteral("from ") + tablasdoc::facturas() + QStringLiteral(" f join afectadas a on a.codigo = f.codigo"),
        QStringLiteral("union all select 1, i.factura, r.numero, r.numero, r.fecha, %1, %1, r.anulado, i.importe, 0, "
                       "i.item, 0")
            .arg(vacio),
        QStringLiteral("from ") + tablasdoc::lineas_recibo() + QStringLiteral(" i join ") + tablasdoc::recibos() +
            QStringLiteral(" r on r.numero = i.numero join afectadas a on a.codigo = i.factura"),
        QStringLiteral("where ") + vivo("r"),
        QStringLiteral("union all select 2, l.factura, c.codigo, c.numero, c.fecha, c.serie, c.TipoCFE, c.anulado, "
                       "l.importe, 0, l.item, l.TasaIVA"),
        QStringLiteral("from ") + tablasdoc::lineas_nota_credito() + QStringLiteral(" l join ") +
            tablasdoc::notas_credito() +
            QStringLiteral(" c on c.codigo = l.numero join afectadas a on a.codigo = l.factura"),
        QStringLiteral("where ") + vivo("c"),
        QStringLiteral("order by clase, fecha, numero, clave, item")};

    QHash<int, fedocumentoFactura *> porCodigo;
    QList<fedocumentoFactura *> nuevas;
    for (abro(cons, s); !cons.Eof(); cons.Next()) {
        const int clase = entero(cons, "clase");
        if (clase == 0) {
            fedocumentoFactura *f = add();
            f->fecha = cons.FieldByName(QStringLiteral("fecha")).AsDate();
            f->tipo = QStringLiteral("F");
            f->serie = texto(cons, "serie");
            f->codigo = entero(cons, "clave");
            f->numero = entero(cons, "numero");
            f->importe = leo(cons, "importe");
            f->cfe = texto(cons, "cfe");
            f->saldo = leo(cons, "saldo");
            f->anulado = entero(cons, "anulado");
            porCodigo.insert(f->codigo, f);
            nuevas << f;
            continue;
        }
        fedocumentoFactura *f = porCodigo.value(entero(cons, "factura"));
        if (!f)
            continue;
        const QString tipo = clase == 1 ? QStringLiteral("R") : QStringLiteral("C");
        feDocumento *d = f->afectaciones.agregar_documento(tipo, entero(cons, "clave"));
        d->nroLinea = entero(cons, "item");
        d->fecha = cons.FieldByName(QStringLiteral("fecha")).AsDate();
        d->numero = entero(cons, "numero");
        d->serie = texto(cons, "serie");
        d->cfe = texto(cons, "cfe");
        d->anulado = entero(cons, "anulado");
        Dinero importe = leo(cons, "importe");
        const Dinero tasa = leo(cons, "tasa");
        if (clase == 2 && tasa > Dinero())
            importe = importe * (tasa + 100) / 100;
        d->importe += importe;
    }
    cons.Close();
    for (fedocumentoFactura *f : std::as_const(nuevas))
        f->afectaciones.ordenar();
}

// ---------------------------------------------------------------- the list

QList<FilaAfectacion> feListaDeFacturas::filas_porFecha() const
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    const QString guion = QStringLiteral("-");
    QList<FilaAfectacion> filas;
    for (const fedocumentoFactura &f : *this) {
        const Dinero importe = f.estaAnulado() ? Dinero() : f.importe.redondeado(2);
        Dinero saldo = importe;
        filas << FilaAfectacion{{f.fecha.toString(dia), nombre_factura(f), QString::number(f.numero), importe.texto(2),
                                 guion, saldo.texto(2)},
                                {f.codigo, f.tipo}};
        for (const feDocumento &d : f.afectaciones) {
            // The balance goes down by the amount as shown.
            const Dinero credito = d.estaAnulado() ? Dinero() : d.importe.redondeado(2);
            saldo -= credito;
            filas << FilaAfectacion{{d.fecha.toString(dia), nombre_documento(d), QString::number(d.numero), guion,
                                     credito.texto(2), saldo.texto(2)},
                                    {d.codDocumento, d.tipo}};
        }
    }
    return filas;
}

void feListaDeFacturas::cargo_lv_porFecha(QTreeWidget *lv) const
{
    const QList<FilaAfectacion> filas = filas_porFecha();
    lv->setUpdatesEnabled(false);
    lv->clear();
    QList<QTreeWidgetItem *> items;
    for (const FilaAfectacion &fila : filas) {
        auto *item = new QTreeWidgetItem(fila.textos);
        for (int c = 3; c < fila.textos.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, kRolCodigo, fila.registro.codigo);
        item->setData(0, kRolTipo, fila.registro.tipo);
        items << item;
    }
    lv->addTopLevelItems(items);
    lv->setUpdatesEnabled(true);
}

Tregistro feListaDeFacturas::registro_de(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    return {item->data(0, kRolCodigo).toInt(), item->data(0, kRolTipo).toString()};
}

const feDocumento *feListaDeFacturas::busco_documento(const QString &tipo, int codigo) const
{
    for (const fedocumentoFactura &f : *this)
        for (const feDocumento &d : f.afectaciones)
            if (d.tipo == tipo && d.codDocumento == codigo)
                return &d;
    return nullptr;
}

const fedocumentoFactura *feListaDeFacturas::busco_factura(int codigo) const
{
    for (const fedocumentoFactura &f : *this)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

} // namespace afectaciones
