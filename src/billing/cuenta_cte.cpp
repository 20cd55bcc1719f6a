// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/cuenta_cte.h"
#include "billing/tablasdocumentos.h"

#include "data/sentencias.h"
#include "data/tablas.h"

using namespace sql;

cuenta_cte::cuenta_cte(DBConn *db) : cons(db)
{
    completo_tabla(cons, tablas::TR000045);
    cons.Close();
}

Campos cuenta_cte::campos()
{
    return {tablas::TR000045,
            {{"codigo", codigo},
             {"cod_cli", cliente},
             {"tipo", tipo},
             {"moneda", moneda},
             {"numero", numero},
             {"importe", importe},
             {"fecha", fecha},
             {"documento", documento}}};
}

void cuenta_cte::salvo()
{
    // The key is claimed by its reserving insert, never by a bare MAX + 1:
    // two workstations posting at once get a row each.
    if (codigo == 0)
        codigo = proximo_codigo(cons, tablasdoc::movimientos());
    actualizo_fila(cons, campos());
}

int cuenta_cte::doy_correlativo()
{
    return doy_entero(cons, {QStringLiteral("select max(codigo) from ") + tablasdoc::movimientos()}) + 1;
}

int cuenta_cte::doy_codigo(const QString &tip, int num)
{
    return doy_entero(cons, {QStringLiteral("select codigo from ") + tablasdoc::movimientos(),
                             QStringLiteral("where tipo=") + cons.StrQuoted(tip),
                             QStringLiteral("and numero=") + sql::num(num)});
}

QStringList cuenta_cte::sin_clave(const QString &tip, int num, int cli)
{
    QStringList s{QStringLiteral("where tipo=") + cons.StrQuoted(tip), QStringLiteral("and numero=") + sql::num(num),
                  QStringLiteral("and documento is null")};
    // Documents of other types and series share the number; a row known to
    // be another client's is another document's.
    if (cli > 0)
        s << QStringLiteral("and (cod_cli is null or cod_cli=0 or cod_cli=") + sql::num(cli) + u')';
    return s;
}

int cuenta_cte::doy_codigo_de_documento(const QString &tip, int documento, int num, int cli)
{
    const int propio = doy_entero(cons, {QStringLiteral("select codigo from ") + tablasdoc::movimientos(),
                                         QStringLiteral("where tipo=") + cons.StrQuoted(tip),
                                         QStringLiteral("and documento=") + sql::num(documento)});
    if (propio != 0 || num <= 0)
        return propio;
    return doy_entero(cons, QStringList{QStringLiteral("select codigo from ") + tablasdoc::movimientos()}
                                << sin_clave(tip, num, cli) << QStringLiteral("order by codigo"));
}

void cuenta_cte::salvo_documento(const QString &tip, int doc, int num, int cli, const QDateTime &f, int mon, double imp)
{
    codigo = doy_codigo_de_documento(tip, doc, num, cli);
    documento = doc;
    cliente = cli;
    numero = num;
    fecha = f;
    tipo = tip;
    moneda = mon;
    importe = imp;
    salvo();
}

void cuenta_cte::elimino_de_documento(const QString &tip, int documento, int num, int cli)
{
    ejecuto(cons, {QStringLiteral("delete from ") + tablasdoc::movimientos(),
                   QStringLiteral("where tipo=") + cons.StrQuoted(tip),
                   QStringLiteral("and documento=") + sql::num(documento)});
    // A document whose row carries its key has no row without one (its save
    // gave it the key): a row of its number without a key is then another
    // document's, of another type or series.
    if (num > 0 && cons.RowsAffected() == 0)
        ejecuto(cons,
                QStringList{QStringLiteral("delete from ") + tablasdoc::movimientos()} << sin_clave(tip, num, cli));
}

orv::FilasLista cuenta_cte::cargoLV_docSinCliente()
{
    orv::FilasLista filas;
    for (abro(cons, {QStringLiteral("SELECT DISTINCT cliente"), QStringLiteral("FROM ") + tablasdoc::movimientos(),
                     QStringLiteral("WHERE cod_cli = 0"), QStringLiteral("ORDER BY cliente")});
         !cons.Eof(); cons.Next())
        filas << orv::FilaLista{{cons.FieldByName(QStringLiteral("cliente")).AsString()}, orv::Marca::Ninguna, {}};
    cons.Close();
    return filas;
}
