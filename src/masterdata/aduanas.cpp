// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/aduanas.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// cons reads the authority's table on db, and consBD reads and writes the own table on dbMic.
aduanas::aduanas(DBConn *db, DBConn *dbMic) : cons(db), consBD(dbMic) {}

// The authority's offices and the agency's own keep the same columns.
Campos aduanas::campos(const Tabla &tabla)
{
    // One column set serves both tables and binds the same four members, so loading from either
    // table fills the same fields.
    return {tabla, {{"codigo", codigo}, {"Codigo_DNA", Codigo_DNA}, {"pais", Pais}, {"nombre", Nombre}}};
}

void aduanas::inicializo() { campos(tablas::TR600118).reinicio(); }

bool aduanas::Cargo(int cod)
{
    // An authority's office is read from its own table: reading TR600118 for
    // a code above 0 could never find it.
    const bool propia = cod <= 0;
    // Code 0 counts as own. For example, Cargo(-3) reads TR600118 through consBD, and Cargo(5)
    // reads DUA00002 through cons.
    return cargo_fila(propia ? consBD : cons, campos(propia ? tablas::TR600118 : tablas::DUA00002),
                      {"where codigo = " + num(cod)});
}

bool aduanas::cargoPorNombre(const QString &codigoDna)
{
    // Only DUA00002 is searched, so an own office is never found by its authority code here. cons
    // is closed on both paths.
    if (!abro(cons, {"select codigo from DUA00002", "where Codigo_DNA = " + cons.StrQuoted(codigoDna)})) {
        cons.Close();
        return false;
    }
    // codigo is set before Cargo runs, so it keeps the found code even if Cargo then fails.
    codigo = cons.FieldByName("codigo").AsInteger();
    cons.Close();
    return Cargo(codigo);
}

// The delete touches only the own table on the transport connection.
void aduanas::eliminar(int cod) { ejecuto(consBD, {"delete from TR600118", "where codigo = " + QString::number(cod)}); }

void aduanas::agrego_combo(orv::ListaCombo &lista, TImpQuery &q, const QString &tabla, int pais)
{
    // The result is appended to the list, so each call adds to what earlier calls put there.
    lista.items +=
        lista_combo(q, {"select Nombre from " + tabla, "where pais = " + QString::number(pais)}, FormaCombo("Nombre"))
            .items;
}

// The combo is emptied first and left with no item selected.
orv::ListaCombo aduanas::CargoCombo(int pais)
{
    orv::ListaCombo lista;
    agrego_combo(lista, cons, "DUA00002", pais);
    agrego_combo(lista, consBD, "TR600118", pais);
    return lista;
}

orv::ListaCombo aduanas::CargoComboPropias(int pais)
{
    orv::ListaCombo lista;
    agrego_combo(lista, consBD, "TR600118", pais);
    return lista;
}

QString aduanas::doyCodigo(int cod, int)
{
    // Only DUA00002 is read, whatever the code's sign, unlike doy_CodigoDNA and doy_Nombre.
    return doy_texto(cons, {"select Codigo_DNA from DUA00002", "where codigo = " + QString::number(cod)});
}

QString aduanas::doy_Nombre(int cod)
{
    // The code's sign picks the table, as in Cargo.
    if (cod <= 0)
        return doy_texto(consBD, {"select nombre from TR600118", "where codigo = " + QString::number(cod)});
    return doy_texto(cons, {"select nombre from DUA00002", "where codigo = " + QString::number(cod)});
}

int aduanas::Doy_Codigo_Por_Nombre_y_Pais(const QString &nombre, int pais)
{
    const int c = doy_entero(cons, {"select Codigo from DUA00002", "where Nombre = " + cons.StrQuoted(nombre),
                                    "and Pais = " + QString::number(pais)});
    // A 0 from the authority's table means no match, and only then is the own table searched. An
    // own office that shares a name and country with an authority's office is never returned.
    if (c != 0)
        return c;
    return doy_entero(consBD, {"select Codigo from TR600118", "where Nombre = " + consBD.StrQuoted(nombre),
                               "and Pais = " + QString::number(pais)});
}

QString aduanas::doy_CodigoDNA(int cod)
{
    if (cod <= 0)
        return doy_texto(consBD, {"SELECT codigo_dna", "FROM TR600118", "WHERE codigo = " + QString::number(cod)});
    return doy_texto(cons, {"select Codigo_DNA from DUA00002", "where codigo = " + QString::number(cod)});
}

bool aduanas::existe_nombre(const QString &nombre, int pais, int cod)
{
    // The check covers only own offices and leaves out the office's own code, so saving an
    // unchanged name does not find the office itself.
    return hay_fila(consBD, {"select * from TR600118", "where Nombre=" + consBD.StrQuoted(nombre),
                             "and pais=" + QString::number(pais), "and codigo<>" + QString::number(cod)});
}

bool aduanas::existe_codigo_dna(const QString &codigoDna, int pais, int cod)
{
    // The authority code is checked against DUA00002 only, again leaving out the given code.
    return hay_fila(cons, {"select * from DUA00002", "where Codigo_DNA=" + cons.StrQuoted(codigoDna),
                           "and pais=" + QString::number(pais), "and codigo<>" + QString::number(cod)});
}

void aduanas::salvo()
{
    // The authority's offices (codes above 0, which Cargo also loads) are
    // only read here.
    if (codigo > 0)
        throw EOrvError(QStringLiteral("Las aduanas de la DNA no se modifican en este programa."));
    // A code of 0 marks an office not yet stored. It gets a new negative code below.
    const bool nueva = codigo == 0;
    if (nueva) {
        // Another workstation may take the same code between the MIN and the
        // insert; the unique key refuses the second insert, which then
        // looks again.
        for (int intento = 1;; ++intento) {
            // Lowest code minus 1: with -1 and -4 stored, the new code is -5. A result of 0 or
            // above, for example a minimum of 3 giving 2, is forced to -1.
            codigo = doy_entero(consBD, {"select min(Codigo) from TR600118"}) - 1;
            if (codigo > -1)
                codigo = -1;
            // The hook runs only on the first attempt and only when one is set.
            if (intento == 1 && alReservar)
                alReservar();
            try {
                ejecuto(consBD, {"insert into TR600118 (codigo) values (" + QString::number(codigo) + ")"});
                break;
            } catch (const EDatabaseError &e) {
                // Only a unique-key violation is retried, up to 20 attempts. Any other error, or a
                // violation on the 20th attempt, is rethrown.
                if (!e.isUniqueViolation() || intento >= 20)
                    throw;
            }
        }
    }
    // The inserted row holds only the code. This call writes the fields into it and raises with
    // that message if the row is gone.
    actualizo_reservada(consBD, campos(tablas::TR600118), codigo, nueva,
                        QStringLiteral("La aduana %1 fue eliminada desde otro puesto y no se guardó.").arg(Nombre));
}
