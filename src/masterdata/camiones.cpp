// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/camiones.h"

#include "common/fechas.h"
#include "common/numeros.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/chofer.h"
#include "masterdata/flota.h"
#include "masterdata/patron.h"
#include "masterdata/propietarios.h"
#include "masterdata/semis.h"

#include <QLocale>

using namespace patron;
using namespace sql;

camiones::camiones(DBConn *db) : cons(db)
{
    vencimientoSeguro = fecha_cero();
    // The table is made sure of here, before any query of this object runs against TR600005.
    aseguro_tabla(cons, tablas::TR600005);
}

// Each column is bound to a member, and loading, saving and resetting all use this same list. bse
// and mtop are not in it, so they are neither read nor written with the row, and inicializo clears
// them separately.
Campos camiones::campos()
{
    return {tablas::TR600005,
            {{"codigo", codigo},
             {"matricula", matricula},
             {"propietario", propietario},
             {"marca", marca},
             {"modelo", modelo},
             {"ano", ano},
             {"chassis", chassis},
             {"acoplado", acoplado},
             {"chofer", chofer},
             {"arrastre", arrastre},
             {"cap_carga", cap_carga},
             {"vol_carga", vol_carga},
             {"nro_seguro", nroSeguro},
             {"vencimiento_seguro", vencimientoSeguro}}};
}

// The pointers are only stored, not owned. Any of them left null gives an empty owner,
// semi-trailer or driver column in the lists instead of a lookup.
void camiones::vinculo(propietarios *p, semis *s, ::chofer *c)
{
    propietarios_ = p;
    semis_ = s;
    choferes_ = c;
}

bool camiones::cargo_matricula(const QString &plate)
{
    // The -1 passed in is the result when no truck has the plate, so an unknown plate returns
    // false without calling cargo.
    const int c = doy_entero(cons, {"select codigo from TR600005 where matricula=" + cons.StrQuoted(plate)}, -1);
    return c != -1 && cargo(c);
}

QString camiones::doy_matricula(int cod)
{
    return doy_texto(cons, {"select matricula from TR600005 where codigo=" + QString::number(cod)});
}

bool camiones::tiene_propietario(const QString &texto)
{
    return hay_fila(cons, {"select * from TR600005 where propietario=" + cons.StrQuoted(texto)});
}

bool camiones::cargo(int cod) { return cargo_fila(cons, campos(), {"where codigo=" + num(cod)}); }

int camiones::doy_codigo(const QString &plate)
{
    return doy_entero(cons, {"select codigo from TR600005 where matricula=" + cons.StrQuoted(plate)});
}

bool camiones::matricula_existe(const QString &plate, int cod)
{
    // The cod argument excludes the truck being edited. For example, checking truck 7's own plate
    // with cod 7 is false unless a different truck also carries it.
    return hay_fila(cons, {"select * from TR600005 where matricula=" + cons.StrQuoted(plate),
                           "and codigo<>" + QString::number(cod)});
}

orv::ListaCombo camiones::cargo_combo()
{
    // The combo items show the plate and carry the truck's code.
    return lista_combo(cons, {"select codigo, matricula from TR600005"},
                       FormaCombo("matricula").codigo("codigo").omitir_vacios());
}

void camiones::salvo()
{
    // A code of 0 marks a new truck, which takes the next free code before the write.
    // actualizo_reservada gets the new flag and the message for a truck deleted from another
    // workstation before this save.
    const bool nuevo = codigo == 0;
    if (nuevo)
        codigo = proximo_codigo(cons, "TR600005");
    actualizo_reservada(cons, campos(), codigo, nuevo,
                        QStringLiteral("El camión %1 fue eliminado desde otro puesto y no se guardó.").arg(matricula));
}

void camiones::bajo(const QString &plate)
{
    // Deletes every truck carrying that plate, while eliminar deletes by code.
    ejecuto(cons, {"delete from TR600005 where matricula=" + cons.StrQuoted(plate)});
}

void camiones::setchofer_a_matricula(const QString &choferTexto, const QString &plate)
{
    // Sets the driver column of every truck with that plate.
    ejecuto(cons, {"update TR600005 set chofer=" + cons.StrQuoted(choferTexto) +
                   " where matricula=" + cons.StrQuoted(plate)});
}

void camiones::inicializo()
{
    // reinicio resets only the members bound in campos(), so bse and mtop are cleared by hand.
    campos().reinicio();
    bse.clear();
    mtop.clear();
}

void camiones::listo_camiones(QStringList &, double &, const QString &, const QString &, const QString &,
                              const QString &)
{}

void camiones::eliminar(int cod) { ejecuto(cons, {"delete from TR600005 where codigo=" + QString::number(cod)}); }

void camiones::elimino_chofer(int codChofer)
{
    // Setting 0 detaches the driver and keeps the trucks.
    ejecuto(cons, {"update TR600005 set chofer=0 where chofer=" + QString::number(codChofer)});
}

void camiones::eliminar_propietario(int codPropietario)
{
    ejecuto(cons, {"update TR600005 set propietario=0 where propietario=" + QString::number(codPropietario)});
}

orv::FilasLista camiones::lista(const QStringList &sql, bool paraExportar)
{
    // flota::lista runs the query, and this lambda builds each row's sub-items from the current
    // record of cons. The owner, semi-trailer and driver codes are turned into names through the
    // linked catalogues.
    return flota::lista(cons, sql, paraExportar, [&] {
        QStringList sub{propietarios_ ? propietarios_->doy_nombre(cons.FieldByName("propietario").AsInteger())
                                      : QString(),
                        cons.FieldByName("marca").AsString(),
                        cons.FieldByName("modelo").AsString(),
                        QString::number(cons.FieldByName("ano").AsInteger()),
                        cons.FieldByName("chassis").AsString().trimmed(),
                        semis_ ? semis_->doy_matricula(cons.FieldByName("acoplado").AsInteger()) : QString(),
                        choferes_ ? choferes_->doy_nombre(cons.FieldByName("chofer").AsInteger()) : QString(),
                        float_a_texto(cons.FieldByName("arrastre").AsFloat()),
                        float_a_texto(cons.FieldByName("cap_carga").AsFloat()),
                        float_a_texto(cons.FieldByName("vol_carga").AsFloat()),
                        cons.FieldByName("nro_seguro").AsString()};
        if (!paraExportar) // the filtered list also shows the insurance expiry
            sub << QLocale().toString(texto_a_fecha_hora(cons.FieldByName("vencimiento_seguro").AsString()).date(),
                                      QLocale::ShortFormat);
        return sub;
    });
}

// Export rows are ordered by plate and have no expiry column.
orv::FilasLista camiones::listaParaExportar() { return lista({"select * from TR600005", "order by matricula"}, true); }

orv::FilasLista camiones::listaCamionesPorPropietario(const QString &nombrePropietario, const QString &plate)
{
    // flota::filtro builds the query from the owner's name and the plate, using propietarios_ to
    // resolve the owner.
    return lista(flota::filtro(cons, "TR600005", propietarios_, nombrePropietario, plate), false);
}
