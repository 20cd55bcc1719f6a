// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/bultos.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// A default Tdato is appended and its reference returned for the caller to fill, as the
// constructor does with leo_fila.
bultos::Tdato &bultos::TDatos::add() { return items_.emplace_back(); }

void bultos::TDatos::quito(const QString &codigo, const QString &codExterno)
{
    // Every entry matching both the code and the external code is removed. Entries with the same
    // code but another external code stay.
    std::erase_if(items_, [&](const Tdato &d) { return d.codigo == codigo && d.Cod_Externo == codExterno; });
}

Campos bultos::Tdato::campos()
{
    return {tablas::DUA00016,
            {{"codigo", codigo}, {"Cod_Externo", Cod_Externo}, {"nombre", nombre}, {"granel", granel}}};
}

bultos::bultos(DBConn *db) : cons(db)
{
    // The bulk flag is this system's own column: three kinds get it.
    if (completo_tabla(cons, tablas::DUA00016).nueva("granel"))
        for (const char *granel : {"BLK", "DBK", "LBK"})
            ejecuto(cons, {"update DUA00016 set granel=1", "where codigo=" + cons.StrQuoted(granel)});
    // Every row is loaded here once, in name order. doy_nombre, doy_codigo, es_granel and the
    // combos read this copy, not the table.
    for (abro(cons, lineas_select(Tdato().campos(), {"order by nombre"})); !cons.Eof(); cons.Next())
        leo_fila(cons, datos.add().campos());
    cons.Close();
}

const bultos::Tdato *bultos::ultimo(const QString Tdato::*campo, const QString &valor) const
{
    // The loop does not stop at the first match, so with duplicate codes or names the last entry
    // in name order wins.
    const Tdato *hallado = nullptr;
    for (int i = 0; i < datos.count(); ++i)
        if (datos.get_item(i).*campo == valor)
            hallado = &datos.get_item(i);
    return hallado;
}

QString bultos::doy_nombre(const QString &cod) const
{
    const Tdato *d = ultimo(&Tdato::codigo, cod);
    return d ? d->nombre : QString();
}

QString bultos::doy_codigo(const QString &nombre) const
{
    const Tdato *d = ultimo(&Tdato::nombre, nombre);
    return d ? d->codigo : QString();
}

bool bultos::es_granel(const QString &cod) const
{
    const Tdato *d = ultimo(&Tdato::codigo, cod);
    // Only a flag of exactly 1 counts as bulk. A missing code gives false.
    return d && d->granel == 1;
}

// The combos are emptied first; their only item, when one, is selected.
orv::ListaCombo bultos::lista(const QString Tdato::*texto, bool conCodigo) const
{
    orv::ListaCombo l;
    l.seleccionUnica = true;
    for (int i = 0; i < datos.count(); ++i)
        l.agrego(datos.get_item(i).*texto, conCodigo ? QVariant(datos.get_item(i).codigo) : QVariant());
    return l;
}

orv::ListaCombo bultos::cargo_combo_nombre() const { return lista(&Tdato::nombre, false); }

orv::ListaCombo bultos::cargo_combo_codigo() const { return lista(&Tdato::codigo, false); }

orv::ListaCombo bultos::cargo_combo_conCodigoNombre() const { return lista(&Tdato::nombre, true); }

QString bultos::doy_codigo_ext(const QString &nombre)
{
    // This reads the table, not the loaded copy, and passes three spaces as the third argument.
    return doy_texto(cons, {"select cod_externo from DUA00016 where nombre=" + cons.StrQuoted(nombre)}, "   ");
}

void bultos::grabo_cod_ext(const QString &cod, const QString &codExterno)
{
    // The update and the in-memory change both reach every row with that code, whatever its
    // current external code.
    ejecuto(cons,
            {"update DUA00016 set cod_externo=" + cons.StrQuoted(codExterno), " where codigo=" + cons.StrQuoted(cod)});
    for (int i = 0; i < datos.count(); ++i)
        if (datos.get_item(i).codigo == cod)
            datos.get_item(i).Cod_Externo = codExterno;
}

QString bultos::doy_nombre_ext(const QString &codExterno)
{
    // Rows whose own code equals the external code are left out.
    return doy_texto(cons, {"select nombre from DUA00016 where cod_externo=" + cons.StrQuoted(codExterno),
                            "and codigo<>" + cons.StrQuoted(codExterno)});
}

orv::FilasLista bultos::CargoLv()
{
    // Rows are ordered by code, then external code, and give three columns.
    return filas_lista(cons, {"select * from DUA00016 order by codigo, cod_externo"},
                       {"codigo", "cod_externo", "Nombre"});
}

bool bultos::EstaDuplicado(const QString &cod)
{
    // True only when two or more rows share the code. A single row or none gives false.
    return doy_entero(cons, {"select count(*) as cant from DUA00016", "where codigo = " + cons.StrQuoted(cod)}) > 1;
}

void bultos::Elimino(const QString &cod, const QString &codExterno)
{
    // Only the row matching both the code and the external code is deleted.
    ejecuto(cons, {"delete from DUA00016", "where codigo = " + cons.StrQuoted(cod),
                   "and cod_externo = " + cons.StrQuoted(codExterno)});
    // A deleted kind is neither named nor offered any more.
    datos.quito(cod, codExterno);
}
