// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/numeros.h"

#include "data/sentencias.h"
#include "data/tablas.h"

using namespace sql;

numeros::numeros(DBConn *db) : cons(db)
{
    for (const Tabla *t : {&tablas::TR000050, &tablas::TR000054})
        completo_tabla(cons, *t);
    cons.Close();
}

int numeros::doy_nuevo(const QString &tipo, bool &numera)
{
    numera = true;
    int numero = 1;
    if (abro(cons, {QStringLiteral("select * from TR000050 where tipo = ") + cons.StrQuoted(tipo)})) {
        numero = cons.FieldByName(QStringLiteral("numero")).AsInteger();
        numera = cons.FieldByName(QStringLiteral("numera")).AsInteger() != 0;
    }
    cons.Close();
    return numero;
}

bool numeros::hay_fila_de(const QString &tipo)
{
    return hay_fila(cons, {QStringLiteral("select * from TR000050 where tipo=") + cons.StrQuoted(tipo)});
}

void numeros::salvo(const QString &tipo, int numero)
{
    const QString siguiente = num(numero + 1);
    if (!hay_fila_de(tipo)) {
        ejecuto(cons, {QStringLiteral("insert into TR000050 (tipo,numera,numero) values (") + cons.StrQuoted(tipo) +
                       QStringLiteral(",1,") + siguiente + u')'});
        return;
    }
    ejecuto(cons, {QStringLiteral("update TR000050 set numero=") + siguiente,
                   QStringLiteral("where tipo=") + cons.StrQuoted(tipo),
                   QStringLiteral("and (numero is null or numero<") + siguiente + u')'});
}

void numeros::marco_numeracion(const QString &tipo, bool numera, int numero, int copias)
{
    if (!hay_fila_de(tipo)) {
        ejecuto(cons,
                {QStringLiteral("insert into TR000050 (tipo,numera,numero,copias) values (") + cons.StrQuoted(tipo) +
                 u',' + num(numera ? 1 : 0) + u',' + num(numero) + u',' + num(copias) + u')'});
        return;
    }
    ejecuto(cons, {QStringLiteral("update TR000050 set numera=") + num(numera ? 1 : 0) + QStringLiteral(", copias=") +
                       num(copias),
                   QStringLiteral("where tipo=") + cons.StrQuoted(tipo)});
    ejecuto(cons, {QStringLiteral("update TR000050 set numero=") + num(numero),
                   QStringLiteral("where tipo=") + cons.StrQuoted(tipo),
                   QStringLiteral("and (numero is null or numero<") + num(numero) + u')'});
}

int numeros::copias(const QString &tipo)
{
    int n = 2;
    // The first receipt makes the row with its number only: copies never set
    // keep the default.
    if (abro(cons, {QStringLiteral("select copias from TR000050 where tipo=") + cons.StrQuoted(tipo)}) &&
        !cons.FieldByName(QStringLiteral("copias")).IsNull())
        n = cons.FieldByName(QStringLiteral("copias")).AsInteger();
    cons.Close();
    return n;
}

bool numeros::doy_print_vias()
{
    bool vias = false;
    if (abro(cons, {QStringLiteral(" select * from TR000050")}))
        vias = cons.FieldByName(QStringLiteral("impr_vias")).AsInteger() != 0;
    cons.Close();
    return vias;
}

void numeros::set_print_vias(bool print_via)
{
    intento(cons,
            {QStringLiteral("update TR000050 set impr_vias=") + num(print_via ? 1 : 0), QStringLiteral("where 1=1")});
}

QString numeros::doy_desc_vias(int i)
{
    return doy_texto(cons, {QStringLiteral(" select descripcion from TR000054 where via=") + num(i)});
}

namespace {

CopiasPapel copias_papel(numeros &n, int copias)
{
    return {copias, [&n] { return n.doy_print_vias(); }, [&n](int k) { return n.doy_desc_vias(k); }};
}

} // namespace

CopiasPapel copias_papel_factura(numeros &n) { return copias_papel(n, n.copias_factura()); }

CopiasPapel copias_papel_credito(numeros &n) { return copias_papel(n, n.copias_credito()); }
