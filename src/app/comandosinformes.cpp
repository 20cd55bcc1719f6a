// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosinformes.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "listings/tadeudados.h"
#include "listings/tcheques.h"
#include "listings/tcomi.h"
#include "listings/tfrmdeudores.h"
#include "listings/tvenc_fact.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"

// Each listing here is built on the stack, run modally and destroyed when the command returns.
void calculo_de_comisiones(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The client master lives where the shared client object reads it.
    const bool porCantidad = og.configuracion && og.configuracion->cantidadPorImporte;
    Tcomi f(*og.empresas, *og.monedas, CalculoComisiones(og.fact, og.clientes1->cons.Database, porCantidad), &p);
    orv::dialogs().exec(f);
}

void cheques_diferidos(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The cheque listing is built from og.fact, og.aduana and the currencies, and the form
    // receives the finished ListadoCheques.
    Tcheques f(ListadoCheques(og.fact, og.aduana, og.monedas), &p);
    orv::dialogs().exec(f);
}

void vencimiento_de_facturas(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tvenc_fact f(og.fact, *og.empresas, &p);
    orv::dialogs().exec(f);
}

void facturas_con_saldo(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tadeudados f(og.fact, *og.monedas, *og.empresas, &p);
    orv::dialogs().exec(f);
}

void resumen_de_deudores(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmDeudores f(*og.facturas, &p);
    // Fills the debtor summary from the shared invoices before the form is shown.
    f.cargo_form();
    orv::dialogs().exec(f);
}
