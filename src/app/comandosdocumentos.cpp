// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosdocumentos.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "common/dialogs.h"
#include "efactura/esobre.h"
#include "entry/tfrmenvioporlote.h"
#include "entry/tfrmnumerardocumentos.h"
#include "entry/tfrmremito.h"

DocumentosEnvio documentos_envio(ObjetosGlobales &og)
{
    DocumentosEnvio d;
    d.facturas = og.facturas;
    d.creditos = og.creditos;
    d.remitos = og.remitos;
    d.config = og.configEFact;
    return d;
}

void nuevo_remito(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmRemito f({og.remitos, og.clientes1, og.tiposDocDgi, og.configEFact, og.conceptos}, &p);
    orv::dialogs().exec(f);
}

void envio_por_lote(TPrincipal &p, const QString &letra)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmEnvioPorLote f(documentos_envio(og), *og.tiposDocDgi, &p);
    f.cargoform(letra);
    orv::dialogs().exec(f);
}

void numerar_documentos(TPrincipal &p, bool facturas)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmNumerarDocumentos f({og.facturas, og.creditos, og.clientes1, og.monedas}, &p);
    f.cargo_form(facturas);
    orv::dialogs().exec(f);
}
