// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosemitidos.h"

#include "app/comandosentrada.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "listings/tfrmfacturasanuladas.h"
#include "listings/tfrmlistadodedocumentosemitidos.h"

void documentos_emitidos(TPrincipal &p)
{
    // The listing gets the same bundle of shared objects the entry forms get, so it reads the
    // invoices, clients and counters those commands change.
    TfrmListadoDeDocumentosEmitidos f(objetos_entrada(*p.objetos()), &p);
    orv::dialogs().exec(f);
}

void facturas_anuladas(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmFacturasAnuladas f(*og.facturas, *og.monedas, &p);
    // Fills the form before exec, so it opens already loaded.
    f.CargoForm();
    orv::dialogs().exec(f);
}
