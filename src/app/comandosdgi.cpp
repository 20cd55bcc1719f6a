// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosdgi.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "listings/dgifacturas.h"
#include "listings/listadodgi.h"
#include "listings/tfrmlistadodgi.h"
#include "listings/tfrmlistadoestudio.h"
#include "masterdata/configuracion.h"

void facturas_dgi(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmlistadoDGI f(&p);
    // A cancelled dialog returns before anything is loaded, so the shared listing keeps its
    // earlier contents.
    if (orv::dialogs().exec(f) != QDialog::Accepted)
        return;
    // Without a loaded configuration the listing is not counted by amount.
    const bool porCantidad = og.configuracion && og.configuracion->cantidadPorImporte;
    cargo_listado_dgi(*og.listadoDgi, og.fact, og.mic, f.filtro(), porCantidad, og.monedas);
    // The same form gives the filter used to load the listing and the index type and detail flag
    // used to list it.
    og.listadoDgi->listado(f.tipo_indice(), f.listar_detalle());
}

void listado_estudio(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmListadoEstudio::Objetos o;
    o.fact = og.fact;
    o.transporte = og.mic;
    o.cuentas = og.cuentasAsientos;
    o.referencias = og.referenciasAsientos;
    // A missing configuration counts as false here too.
    o.cantidadPorImporte = og.configuracion && og.configuracion->cantidadPorImporte;
    TfrmListadoEstudio f(o, &p);
    // The dialog's result is ignored because nothing follows it here.
    orv::dialogs().exec(f);
}
