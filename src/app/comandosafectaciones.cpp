// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosafectaciones.h"

#include "app/comandosentrada.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/cursorespera.h"
#include "entry/tlistviewex.h"
#include "entry/tpido_climon.h"
#include "listings/afectaciones.h"
#include "listings/operaciones.h"
#include "listings/tfacturas.h"
#include "listings/tfrmafectacionesdefacturas.h"
#include "masterdata/empresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The prompt and the list are both bound to the shared objects in ObjetosGlobales, so the list
// filled here is the one the screen later reads, and it outlives the screen built below.
void afectaciones_de_facturas(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    afectaciones::feListaDeFacturas &lista = *og.listaDeFacturas;
    // The shared list is reset before the prompt opens, so a cancelled prompt still leaves it
    // reset and not holding a previous run's invoices.
    lista.inicializar();
    Tpido_climon pido(*og.clientes1, *og.monedas, &p);
    pido.setWindowTitle(QStringLiteral("Afectaciones de facturas"));
    // This command shows the "only with balance" box, and its state is passed to cargo as the last
    // argument.
    pido.chkSoloConSaldo->setVisible(true);
    if (orv::dialogs().exec(pido) != QDialog::Accepted)
        return;
    TfrmAfectacionesDeFacturas f(lista, objetos_entrada(og), &p);
    {
        // The wait cursor lasts only for this block; it is restored before the screen is shown
        // modally below.
        const CursorEspera espera;
        lista.cargo(pido.fdesde, pido.fhasta, pido.codigo_cliente(), pido.codigo_moneda(),
                    pido.chkVerAnulados->isChecked(), pido.chkSoloConSaldo->isChecked());
        // The screen's criteria fields copy the prompt's own texts, so they show exactly what the
        // clerk typed or picked.
        f.desde->setText(pido.desde->text());
        f.hasta->setText(pido.hasta->text());
        f.cliente->setText(pido.cliente->currentText());
        f.moneda->setText(pido.monedas->currentText());
        // This fills the screen's list view from the data cargo just loaded, so it has to come
        // after cargo.
        lista.cargo_lv_porFecha(f.lista);
    }
    orv::dialogs().exec(f);
}

void operaciones(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The listing is built on the fact connection and a bundle of shared objects, and it lives on
    // the stack for as long as the modal screen runs.
    ListadoOperaciones listado(og.fact, {og.clientes1, og.tiposDocDgi, og.facturas, og.indicadores});
    Tfacturas f(listado, *og.empresas, *og.monedas, &p);
    orv::dialogs().exec(f);
}
