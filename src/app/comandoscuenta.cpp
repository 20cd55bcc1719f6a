// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandoscuenta.h"

#include "app/comandosentrada.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "listings/tctacte.h"
#include "listings/tlista_saldos.h"
#include "listings/trecibos_acuenta.h"

void cuenta_corriente(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The statement screen works on the shared statement object together with the bundle the entry
    // screens take.
    Tctacte f(*og.estadoCuenta, objetos_entrada(og), &p);
    orv::dialogs().exec(f);
}

void saldo_clientes(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // All three shared objects are dereferenced, so each must be set before this command runs.
    Tlista_saldos f(*og.reportes, *og.clientes1, *og.monedas, &p);
    orv::dialogs().exec(f);
}

void recibos_a_cuenta(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Trecibos_acuenta f(*og.recibos, &p);
    // The receipts are loaded before the screen opens.
    f.cargo_lista();
    orv::dialogs().exec(f);
}
