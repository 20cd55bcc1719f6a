// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/camiones.h"

#include "common/fechas.h"
#include "common/numeros.h"
#include "data/sentencias.h"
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
    if (sondeo(cons, {"select matricula from TR600005"}))
        return;
    ejecuto_cada(cons, {create_table("TR600005", {"codigo integer", "matricula varchar(10)", "propietario integer",
                                                  "marca varchar(50)", "modelo varchar(50)", "ano integer",
                                                  "chassis varchar(50)", "acoplado integer", "chofer integer",
                                                  "arrastre " + cons.DoubleDef(), "cap_carga " + cons.DoubleDef(),
                                                  "vol_carga " + cons.DoubleDef(), "nro_seguro varchar(50)",
                                                  "vencimiento_seguro varchar(8)"}),
                        {"create unique index TR600005PX on TR600005 (codigo)"},
                        {"create index TR600005X01 on TR600005 (matricula)"}});
}

void camiones::vinculo(propietarios *p, semis *s, ::chofer *c)
{
    propietarios_ = p;
    semis_ = s;
    choferes_ = c;
}

bool camiones::cargo_matricula(const QString &plate)
{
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

bool camiones::cargo(int cod)
{
    const bool hay = abro(cons, {"select * from TR600005 where codigo=" + QString::number(cod)});
    if (hay) {
        codigo = cons.FieldByName("codigo").AsInteger();
        matricula = cons.FieldByName("matricula").AsString();
        propietario = cons.FieldByName("propietario").AsInteger();
        marca = cons.FieldByName("marca").AsString();
        modelo = cons.FieldByName("modelo").AsString();
        ano = cons.FieldByName("ano").AsInteger();
        acoplado = cons.FieldByName("acoplado").AsInteger();
        chofer = cons.FieldByName("chofer").AsInteger();
        chassis = cons.FieldByName("chassis").AsString().trimmed();
        arrastre = cons.FieldByName("arrastre").AsFloat();
        cap_carga = cons.FieldByName("cap_carga").AsFloat();
        vol_carga = cons.FieldByName("vol_carga").AsFloat();
        nroSeguro = cons.FieldByName("nro_seguro").AsString();
        vencimientoSeguro = texto_a_fecha(cons.FieldByName("vencimiento_seguro").AsString());
    }
    cons.Close();
    return hay;
}

int camiones::doy_codigo(const QString &plate)
{
    return doy_entero(cons, {"select codigo from TR600005 where matricula=" + cons.StrQuoted(plate)});
}

bool camiones::matricula_existe(const QString &plate, int cod)
{
    return hay_fila(cons, {"select * from TR600005 where matricula=" + cons.StrQuoted(plate),
                           "and codigo<>" + QString::number(cod)});
}

void camiones::cargo_combo(QComboBox *combo)
{
    patron::cargo_combo(combo, cons, {"select codigo, matricula from TR600005"}, FormaCombo("matricula").codigo("codigo").omitir_vacios());
}

void camiones::salvo()
{
    if (codigo == 0)
        codigo = proximo_codigo(cons, "TR600005");
    ejecuto(cons, {"update TR600005 set ",
                   "matricula=" + cons.StrQuoted(matricula) + ",",
                   "propietario=" + QString::number(propietario) + ",",
                   "marca=" + cons.StrQuoted(marca) + ",",
                   "modelo=" + cons.StrQuoted(modelo) + ",",
                   "chassis=" + cons.StrQuoted(chassis) + ",",
                   "acoplado=" + QString::number(acoplado) + ",",
                   "chofer=" + QString::number(chofer) + ",",
                   "arrastre=" + cons.FloatToStr(arrastre) + ",",
                   "cap_carga=" + cons.FloatToStr(cap_carga) + ",",
                   "vol_carga=" + cons.FloatToStr(vol_carga) + ",",
                   "ano=" + QString::number(ano) + ",",
                   "nro_seguro=" + cons.StrQuoted(nroSeguro) + ",",
                   "vencimiento_seguro=" + cons.StrQuoted(fecha_a_texto(vencimientoSeguro)),
                   "where codigo=" + QString::number(codigo)});
}

void camiones::bajo(const QString &plate)
{
    ejecuto(cons, {"delete from TR600005 where matricula=" + cons.StrQuoted(plate)});
}

void camiones::setchofer_a_matricula(const QString &choferTexto, const QString &plate)
{
    ejecuto(cons, {"update TR600005 set chofer=" + cons.StrQuoted(choferTexto) + " where matricula=" +
                   cons.StrQuoted(plate)});
}

void camiones::inicializo()
{
    codigo = propietario = ano = acoplado = chofer = 0;
    for (QString *s : {&matricula, &marca, &modelo, &bse, &mtop, &chassis, &nroSeguro})
        s->clear();
    arrastre = cap_carga = vol_carga = 0;
    vencimientoSeguro = fecha_cero();
}

void camiones::listo_camiones(QStringList &, double &, const QString &, const QString &, const QString &,
                              const QString &)
{
}

void camiones::eliminar(int cod)
{
    ejecuto(cons, {"delete from TR600005 where codigo=" + QString::number(cod)});
}

void camiones::elimino_chofer(int codChofer)
{
    ejecuto(cons, {"update TR600005 set chofer=0 where chofer=" + QString::number(codChofer)});
}

void camiones::eliminar_propietario(int codPropietario)
{
    ejecuto(cons, {"update TR600005 set propietario=0 where propietario=" + QString::number(codPropietario)});
}

void camiones::lista(QTreeWidget *lv, const QStringList &sql, bool paraExportar)
{
    flota::lista(lv, cons, sql, paraExportar, [&] {
        QStringList sub{
            propietarios_ ? propietarios_->doy_nombre(cons.FieldByName("propietario").AsInteger()) : QString(),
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

void camiones::listaParaExportar(QTreeWidget *lv)
{
    lista(lv, {"select * from TR600005", "order by matricula"}, true);
}

void camiones::listaCamionesPorPropietario(QTreeWidget *lv, const QString &nombrePropietario, const QString &plate)
{
    lista(lv, flota::filtro(cons, "TR600005", propietarios_, nombrePropietario, plate), false);
}
