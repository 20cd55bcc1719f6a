// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/incongruencias.h"

#include "billing/resguardo.h"
#include "billing/saldos.h"
#include "billing/tablasdocumentos.h"
#include "data/sentencias.h"
#include "data/timpquery.h"
#include "data/transaccion.h"

#include <QHash>
#include <QMap>
#include <QSet>

using sql::abro;
using sql::ejecuto;
using sql::num;

namespace {

const QString &tabla(ClaseSinCliente c)
{
    switch (c) {
    case ClaseSinCliente::Recibos:
        return tablasdoc::recibos();
    case ClaseSinCliente::Creditos:
        return tablasdoc::notas_credito();
    case ClaseSinCliente::Facturas:
        break;
    }
    return tablasdoc::facturas();
}

// The kind of a document's current-account movement.
QString tipo_movimiento(ClaseSinCliente c)
{
    switch (c) {
    case ClaseSinCliente::Recibos:
        return QStringLiteral("R");
    case ClaseSinCliente::Creditos:
        return QStringLiteral("C");
    case ClaseSinCliente::Facturas:
        break;
    }
    return QStringLiteral("F");
}

const QString kSinCodigo = QStringLiteral("(cod_cli is null or cod_cli<=0)");

// The rows stored under the name; an empty name is also a name never set.
QString con_nombre(const TImpQuery &q, const QString &nombre)
{
    if (nombre.isEmpty())
        return QStringLiteral("(cliente is null or cliente='')");
    return QStringLiteral("cliente=") + q.StrQuoted(nombre);
}

// Each text once, in plain character order: the engines order and
// compare texts each its own way (collation, NULLs first or last).
QStringList una_vez(QStringList l)
{
    l.sort();
    l.removeDuplicates();
    return l;
}

Dinero dinero(const TImpQuery &q, const char *columna)
{
    return Dinero::de_double(q.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

} // namespace

QStringList Incongruencias::nombres_sin_codigo(ClaseSinCliente clase)
{
    QStringList nombres;
    for (abro(q_,
              {QStringLiteral("select distinct cliente from ") + tabla(clase), QStringLiteral("where ") + kSinCodigo});
         !q_.Eof(); q_.Next())
        nombres << q_.FieldByName(QStringLiteral("cliente")).AsString();
    q_.Close();
    return una_vez(nombres);
}

int Incongruencias::asocio(ClaseSinCliente clase, const QString &nombreViejo, int codigo, const QString &nombreNuevo)
{
    const QString t = tabla(clase);
    const QString donde = con_nombre(q_, nombreViejo) + QStringLiteral(" and ") + kSinCodigo;
    const QString asigno = QStringLiteral("set cod_cli=") + num(codigo) + QStringLiteral(", cliente=") +
                           q_.StrQuoted(nombreNuevo.trimmed());
    // The movements first: an invoice's is found through the invoice, which
    // the second statement takes out of the name.
    QString movimientos = QStringLiteral("where tipo=") + q_.StrQuoted(tipo_movimiento(clase)) +
                          QStringLiteral(" and ") + kSinCodigo + QStringLiteral(" and (") + donde;
    if (clase == ClaseSinCliente::Facturas)
        movimientos += QStringLiteral(" or documento in (select codigo from ") + tablasdoc::facturas() +
                       QStringLiteral(" where ") + donde + u')';
    movimientos += u')';
    const auto paso = [this](const char *nombre) {
        if (alAsociar)
            alAsociar(nombre);
    };
    Transaccion t_(q_.Database);
    // The documents are locked first, in key order, and then their
    // movements, as a document's save takes them: taking a movement first
    // could hold what a save of its document waits for while waiting for
    // the document that save holds.
    const QString clave = clase == ClaseSinCliente::Recibos ? QStringLiteral("numero") : QStringLiteral("codigo");
    QList<int> claves;
    for (abro(q_, {QStringLiteral("select ") + clave + QStringLiteral(" from ") + t, QStringLiteral("where ") + donde,
                   QStringLiteral("order by ") + clave});
         !q_.Eof(); q_.Next())
        claves << q_.FieldByName(clave).AsInteger();
    q_.Close();
    for (const int c : std::as_const(claves))
        if (c != 0) // a row stored before keys existed
            sql::bloqueo_fila(q_, t, clave, c);
    ejecuto(q_, {QStringLiteral("update ") + tablasdoc::movimientos(), asigno, movimientos});
    paso("movimientos");
    ejecuto(q_, {QStringLiteral("update ") + t, asigno, QStringLiteral("where ") + donde});
    const int movidos = q_.RowsAffected();
    paso("documentos");
    t_.confirmo();
    return movidos;
}

Incongruencias::Saldos Incongruencias::clientes_con_saldos()
{
    constexpr int kGuardado = 10;
    // A withholding receipt issued from the invoice form is kept among the
    // invoices, with its withheld amount (below zero when it annuls another)
    // as balance, but is no invoice.
    QStringList s = saldos_en_bloque::partes(
        q_, {QStringLiteral("f.codigo<>0 and f.numero<>0"), tablasdoc::no_resguardo(QStringLiteral("f"))});
    s << QStringLiteral("union all select %1, f.codigo, f.saldo, 0, 0, 0 from ").arg(kGuardado) +
             tablasdoc::facturas() +
             QStringLiteral(" f "
                            "where f.codigo in (select codigo from facturas_del_saldo)");
    saldos_en_bloque::Calculo calculo;
    QHash<int, Dinero> guardados;
    for (abro(q_, s); !q_.Eof(); q_.Next()) {
        const saldos_en_bloque::Fila f = saldos_en_bloque::leo_fila(q_);
        if (f.clase == kGuardado)
            guardados.insert(f.clave, f.importe.redondeado(2));
        else
            calculo.tomo(f);
    }
    q_.Close();
    QStringList distintas, negativas;
    for (const saldos_en_bloque::Factura &f : calculo.facturas()) {
        if (f.saldo != guardados.value(f.codigo))
            distintas << num(f.codigo);
        if (f.saldo < Dinero())
            negativas << num(f.codigo);
    }
    const auto nombres = [this](const QStringList &facturas) {
        QStringList n;
        if (facturas.isEmpty())
            return n;
        for (abro(q_, {QStringLiteral("select distinct cliente from ") + tablasdoc::facturas(),
                       QStringLiteral("where codigo in (") + facturas.join(u',') + u')'});
             !q_.Eof(); q_.Next())
            n << q_.FieldByName(QStringLiteral("cliente")).AsString();
        q_.Close();
        return una_vez(n);
    };
    return {nombres(distintas), nombres(negativas)};
}

QList<Incongruencias::CreditoDistinto> Incongruencias::creditos_con_total_distinto()
{
    struct Nota {
        int numero = 0;
        Dinero total, neto;
        QMap<Dinero, Dinero> gravado; // by rate
    };
    QMap<int, Nota> notas;
    for (abro(q_, {QStringLiteral("select c.codigo, c.numero, c.total, l.importe, l.TasaIVA"),
                   QStringLiteral("from ") + tablasdoc::notas_credito() + QStringLiteral(" c left join ") +
                       tablasdoc::lineas_nota_credito() + QStringLiteral(" l on l.numero=c.codigo"),
                   QStringLiteral("where c.codigo<>0 and (c.anulado is null or c.anulado<>1)")});
         !q_.Eof(); q_.Next()) {
        Nota &n = notas[q_.FieldByName(QStringLiteral("codigo")).AsInteger()];
        n.numero = q_.FieldByName(QStringLiteral("numero")).AsInteger();
        n.total = dinero(q_, "total").redondeado(2);
        const Dinero importe = dinero(q_, "importe");
        const Dinero tasa = dinero(q_, "TasaIVA");
        n.neto += importe;
        if (!tasa.es_cero())
            n.gravado[tasa] += importe;
    }
    q_.Close();
    QMap<std::pair<int, int>, CreditoDistinto> distintos; // by number and key
    for (auto n = notas.cbegin(); n != notas.cend(); ++n) {
        Dinero lineas = n->neto;
        for (auto g = n->gravado.cbegin(); g != n->gravado.cend(); ++g)
            lineas += (g.value() * g.key() / 100).redondeado(2);
        lineas = lineas.redondeado(2);
        if (lineas != n->total)
            distintos.insert({n->numero, n.key()}, {n.key(), n->numero, n->total, lineas});
    }
    return distintos.values();
}
