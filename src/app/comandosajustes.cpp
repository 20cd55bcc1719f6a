// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosajustes.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "listings/tcambios.h"
#include "listings/tform_conf_efact.h"
#include "listings/tconfiguracion.h"
#include "listings/tfrmconsolasql.h"
#include "listings/tfrmindicadoresfacturacion.h"

#include <QStatusBar>

void configuracion(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // Every shared object here is dereferenced, so each one must be set in ObjetosGlobales before
    // this command runs.
    Tconfiguracion::Objetos o{*og.numeros,  *og.facturas, *og.configuracion, *og.comisiones,
                              *og.empresas, *og.recibos,  *og.configEFact};
    // The screen calls this back with its own widget as parent; the e-invoicing settings then open
    // modally over it.
    o.abro_efact = [&og](QWidget *padre) {
        Tform_conf_eFact f(*og.configEFact, *og.tiposDocDgi, *og.paises1, *og.monedas, padre);
        orv::dialogs().exec(f);
    };
    // With no indicator object, abro_indicadores stays unset, so Tconfiguracion receives no
    // callback for it.
    if (og.indicadores)
        o.abro_indicadores = [&og](QWidget *padre) {
            TfrmIndicadoresFacturacion f(*og.indicadores, og.fact, padre);
            orv::dialogs().exec(f);
        };
    Tconfiguracion f(o, &p);
    orv::dialogs().exec(f);
}

void consola_sql(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // When there is no updates object, the command does nothing and shows no message.
    if (!og.actualizaciones)
        return;
    TfrmConsolaSQL f(*og.actualizaciones, &p);
    // The flag is set before cargo_form runs.
    f.orvelinaFacturacion = true;
    f.cargo_form();
    orv::dialogs().exec(f);
}

void tipos_de_cambio(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TCambios f(*og.tipoCambio1, *og.monedas, &p);
    orv::dialogs().exec(f);
}

void bajo_tipos_de_cambio(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // Both objects are dereferenced below; if either is missing, nothing is downloaded and nothing
    // is shown.
    if (!og.tipoCambio1 || !og.monedas)
        return;
    // The screen is built only for its download and is never executed, so no window appears at
    // start-up.
    TCambios f(*og.tipoCambio1, *og.monedas, &p);
    f.TiempoEspera = 5000;
    // On the status line: a box here would hold the start until answered.
    if (const std::optional<QString> aviso = f.bajarTipoDeCambioAutomatico())
        p.statusBar()->showMessage(*aviso);
}
