// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosclientes.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/mensajes.h"
#include "entry/relleno.h"
#include "entry/tclientes.h"
#include "masterdata/clientes.h"

#include <QComboBox>

void modifico_cliente(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    ::clientes &cli = *og.clientes1;
    Tmodi_cli m(&p);
    // The combo is filled from cargo_combo(false), and its index is set to -1 so no client is
    // chosen until the clerk picks one.
    lleno_combo(m.cmbnombre, cli.cargo_combo(false));
    m.cmbnombre->setCurrentIndex(-1);
    if (orv::dialogs().exec(m) != QDialog::Accepted)
        return;
    const int codigo = doy_objeto_combo(m.cmbnombre);
    // The shared object is reset before the chosen client is loaded into it, as nuevo_cliente also
    // does.
    cli.inicializo();
    if (!cli.cargo_por_id(codigo, true)) {
        mensaje_error(QStringLiteral("No se pudo cargar el cliente"));
        return;
    }
    Tclientes f(cli, *og.tiposDocIdentidad, &p);
    // alta is set before CargoForm runs, so the form loads in edit mode and not as a new client.
    f.alta = false;
    f.CargoForm();
    orv::dialogs().exec(f);
}

void nuevo_cliente(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    ::clientes &cli = *og.clientes1;
    // The same shared client object is reused; resetting it clears what an earlier edit left
    // behind.
    cli.inicializo();
    Tclientes f(cli, *og.tiposDocIdentidad, &p);
    f.alta = true;
    f.CargoForm();
    orv::dialogs().exec(f);
}
