// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandoscobranzas.h"

#include "app/comandosentrada.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "listings/cobranzas.h"
#include "listings/tbuscar.h"
#include "listings/tcobranza.h"
#include "listings/tfecha_mone.h"
#include "listings/tfecha_mone_cu.h"
#include "listings/tlistado.h"
#include "masterdata/empresa.h"

#include <QComboBox>

void listo_cobranzas(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tfecha_mone pedido(*og.monedas, &p);
    pedido.setWindowTitle(QStringLiteral("Cobranzas"));
    if (orv::dialogs().exec(pedido) != QDialog::Accepted)
        return;
    Tcobranza f(&p);
    // The dates are read once and handed both to the query and to muestro, so the screen shows the
    // same period that was queried.
    const QDate desde = pedido.fdesde();
    const QDate hasta = pedido.fhasta();
    // By the item's code: two currencies may share a name.
    f.muestro(cobranzas_del_periodo(*og.reportes, desde, hasta, doy_objeto_combo(pedido.moneda),
                                    pedido.moneda->currentText()),
              desde, hasta);
    orv::dialogs().exec(f);
}

void detalle_de_cobranzas(TPrincipal &p)
{
    // The prompt's result and its answers are discarded once exec returns.
    Tfecha_mone pedido(*p.objetos()->monedas, &p);
    pedido.setWindowTitle(QStringLiteral("Cobranzas"));
    orv::dialogs().exec(pedido);
}

void pido_referencias(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // This prompt also takes the companies, which Tfecha_mone does not.
    Tfecha_mone_cu pedido(*og.monedas, *og.empresas, &p);
    pedido.setWindowTitle(QStringLiteral("Referencias"));
    orv::dialogs().exec(pedido);
}

void facturas_por_cliente(TPrincipal &p)
{
    // objetos_entrada builds from the shared objects the bundle the entry screens take;
    // busco_por_contenido below passes the same bundle.
    Tlistado f(objetos_entrada(*p.objetos()), &p);
    orv::dialogs().exec(f);
}

void busco_por_contenido(TPrincipal &p)
{
    Tbuscar f(objetos_entrada(*p.objetos()), &p);
    orv::dialogs().exec(f);
}
