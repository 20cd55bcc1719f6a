// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/semis.h"

#include "common/numeros.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/flota.h"
#include "masterdata/patron.h"
#include "masterdata/propietarios.h"
#include "masterdata/tipo_transp.h"

#include <algorithm>

using namespace patron;
using namespace sql;

// se_creo_tabla records whether aseguro_tabla made TR600011 during this construction.
semis::semis(DBConn *db) : cons(db) { se_creo_tabla = aseguro_tabla(cons, tablas::TR600011).creada; }

Campos semis::campos()
{
    // This single column list serves cargo_fila, actualizo_reservada and reinicio alike.
    return {tablas::TR600011,
            {{"codigo", codigo},
             {"matricula", matricula},
             {"propietario", propietario},
             {"marca", marca},
             {"modelo", modelo},
             {"ano", ano},
             {"chassis", chassis},
             {"tipo", tipo},
             {"arrastre", arrastre},
             {"cap_carga", cap_carga},
             {"vol_carga", vol_carga}}};
}

void semis::vinculo(propietarios *p, tipo_transp *t)
{
    propietarios_ = p;
    tipos_ = t;
}

bool semis::cargo_semi(const QString &plate)
{
    // -1 is handed to doy_entero and tested below; any other result, 0 included, goes on to cargo.
    const int c = doy_entero(cons, {"select codigo from TR600011 where matricula=" + cons.StrQuoted(plate)}, -1);
    return c != -1 && cargo(c);
}

bool semis::tiene_propietario(const QString &texto)
{
    // Only existence matters here, so all columns are selected and the row itself is never read.
    return hay_fila(cons, {"select * from TR600011 where propietario=" + cons.StrQuoted(texto)});
}

bool semis::cargo(int cod)
{
    // Clearing first keeps nothing of the previously loaded semi-trailer in the members.
    inicializo();
    return cargo_fila(cons, campos(), {"where codigo=" + num(cod)});
}

int semis::doy_codigo(const QString &plate)
{
    if (plate.trimmed().isEmpty())
        return 0;
    return doy_entero(cons, {"select codigo from TR600011 where matricula=" + cons.StrQuoted(plate, true, false)});
}

QString semis::doy_matricula(int cod)
{
    return doy_texto(cons, {"select matricula from TR600011 where codigo=" + QString::number(cod)});
}

namespace {
bool de_matricula(QChar c)
{
    // Only ASCII digits and A to Z pass; lower case, accented letters, blanks and hyphens all
    // fail.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

// An empty text passes, as std::all_of over an empty range is true.
bool semis::verifica_matricula(const QString &texto) { return std::all_of(texto.begin(), texto.end(), de_matricula); }

QString semis::arreglo_matricula(const QString &texto)
{
    QString r;
    // The steps run in order: trim, raise a to z, then drop whatever de_matricula refuses. " ab-1ñ
    // " gives "AB1", because ñ is not raised and is then dropped.
    for (QChar c : mayusculas_ascii(texto.trimmed()))
        if (de_matricula(c))
            r += c;
    return r;
}

orv::ListaCombo semis::cargo_combo()
{
    // With no order clause the engine's order stands; rows with an empty plate are skipped.
    return lista_combo(cons, {"select codigo,matricula from TR600011"},
                       FormaCombo("matricula").codigo("codigo").omitir_vacios());
}

void semis::salvo()
{
    const bool nuevo = codigo == 0;
    // nuevo is read before the code is assigned, so the row is inserted rather than updated. The
    // message names the plate when another workstation has deleted the row.
    if (nuevo)
        codigo = proximo_codigo(cons, "TR600011");
    actualizo_reservada(
        cons, campos(), codigo, nuevo,
        QStringLiteral("El semirremolque %1 fue eliminado desde otro puesto y no se guardó.").arg(matricula));
}

void semis::bajo(const QString &plate)
{
    // Deletes every row with that plate, not one chosen by code.
    ejecuto(cons, {"delete from TR600011 where matricula=" + cons.StrQuoted(plate)});
}

void semis::inicializo() { campos().reinicio(); }

void semis::eliminar(int cod) { ejecuto(cons, {"delete from TR600011 where codigo=" + QString::number(cod)}); }

void semis::eliminar_propietario(int codPropietario)
{
    // The semi-trailers stay in the table, and their owner reference is set to 0.
    ejecuto(cons, {"update TR600011 set propietario=0 where propietario=" + QString::number(codPropietario)});
}

bool semis::existe(int cod, const QString &plate)
{
    // The row with code cod is left out, so a semi-trailer does not clash with its own plate.
    return hay_fila(cons, {"select codigo from TR600011", "where codigo <> " + QString::number(cod),
                           "and matricula = " + cons.StrQuoted(plate)});
}

// true asks flota::lista for the export form of the rows; the per-owner list below passes false.
orv::FilasLista semis::listaParaExportar() { return lista({"select * from TR600011", "order by matricula"}, true); }

orv::FilasLista semis::listaSemiPorPropietario(const QString &nombrePropietario, const QString &plate)
{
    // flota::filtro builds the statement from the owner's name, resolved through the linked owner
    // catalogue, and the plate.
    return lista(flota::filtro(cons, "TR600011", propietarios_, nombrePropietario, plate), false);
}

orv::FilasLista semis::lista(const QStringList &sql, bool paraExportar)
{
    return flota::lista(cons, sql, paraExportar, [this] {
        // Owner and type names are blank when no catalogue is linked. ano is shown as a whole
        // number, the chassis trimmed, and the three measures through float_a_texto.
        return QStringList{propietarios_ ? propietarios_->doy_nombre(cons.FieldByName("propietario").AsInteger())
                                         : QString(),
                           cons.FieldByName("marca").AsString(),
                           cons.FieldByName("modelo").AsString(),
                           QString::number(cons.FieldByName("ano").AsInteger()),
                           cons.FieldByName("chassis").AsString().trimmed(),
                           tipos_ ? tipos_->doy_nombre(cons.FieldByName("tipo").AsInteger()) : QString(),
                           float_a_texto(cons.FieldByName("arrastre").AsFloat()),
                           float_a_texto(cons.FieldByName("cap_carga").AsFloat()),
                           float_a_texto(cons.FieldByName("vol_carga").AsFloat())};
    });
}
