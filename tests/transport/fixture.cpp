// SPDX-License-Identifier: LicenseRef-Orvelina
#include "fixture.h"

#include "data/tablas.h"
#include "data/timpquery.h"
#include "transport/crt.h"
#include "transport/mic.h"

void TransporteTest::SetUp()
{
    // The base setup opens the database; on a skipped engine or a failed open there is no
    // connection to build tables on, so nothing more is done.
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    creo_tablas_de_otros_programas(transporte(), Base::Transporte);
    mic tablas(transporte()); // the MIC tables, as a first start leaves them
}

QStringList TransporteTest::filas(DBConn *c, const QString &select) { return filas_sql(c, select); }

// A condition that is never true returns no rows but still carries the column list, so the schema
// is read without touching data; names are lowered and sorted so lists from different engines
// compare equal.
QStringList TransporteTest::columnas(DBConn *c, const QString &tabla)
{
    TImpQuery q(c);
    q.SQL() << "select * from " + tabla + " where 1=0";
    q.Open();
    QStringList r;
    for (const QString &n : q.GetFieldNames())
        r << n.toLower();
    r.sort();
    return r;
}

int TransporteTest::nuevo_crt(crt &c, const QString &numero, int empresa, int remitente, int destinatario,
                              const QStringList &descripciones)
{
    c.inicializo();
    c.Numero = numero;
    c.empresa = empresa;
    c.remitente = remitente;
    c.destinatario = destinatario;
    // Lines are numbered 1, 2, … in the order of the descriptions, with 10 packages each; a failed
    // save is a non-fatal failure, so the caller still gets c.Codigo.
    int linea = 0;
    for (const QString &d : descripciones) {
        crt_lin *l = c.add();
        l->linea = ++linea;
        l->bultos = 10;
        l->setDescripcion(d);
    }
    EXPECT_NO_THROW(c.salvo());
    return c.Codigo;
}
