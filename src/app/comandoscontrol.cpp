// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandoscontrol.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "entry/dialogs.h"
#include "entry/mensajes.h"
#include "data/timpquery.h"
#include "entry/cursorespera.h"
#include "listings/actualizacionsaldos.h"
#include "masterdata/empresa.h"
#include "listings/incongruencias.h"
#include "listings/tfrmacercade.h"
#include "listings/tfrmactsalseleccionarclientes.h"
#include "listings/tfrminconsistencias.h"
#include "listings/tfrmlistadoclientes.h"
#include "listings/tfrmlistadocrtfacturados.h"
#include "listings/tfrmlistarresguardos.h"
#include "listings/tfrmvericarincongruencias.h"

#include <QAction>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>

namespace {

// While the update runs the window repaints and its progress window takes
// the clerk's "Cancelar"; its menus and tool bar wait, so no other command
// starts half-way through. The bar shows and hides with the update.
class VentanaOcupada {
public:
    // The menu bar, the tool bar when there is one, and the window's actions are disabled in that
    // order; the tool bar is checked because it may be null.
    explicit VentanaOcupada(TPrincipal &p) : p_(p)
    {
        p_.menuBar()->setEnabled(false);
        if (p_.ToolBar1)
            p_.ToolBar1->setEnabled(false);
        // The window's own shortcuts (the hidden SQL console's) wait too.
        for (QAction *a : p_.actions())
            if (a->isEnabled()) {
                // Only actions that were enabled are disabled and remembered, so ones already
                // disabled stay that way when the update ends.
                a->setEnabled(false);
                atajos_ << a;
            }
        // The range and value are reset each time, so a previous run's percentage never shows at
        // the start.
        p_.MenuPrincipalPbar->show();
        p_.MenuPrincipalPbar->setRange(0, 100);
        p_.MenuPrincipalPbar->setValue(0);
    }
    // The destructor undoes the constructor in reverse order. It also runs when an exception
    // leaves the update's scope, so the menus come back even then.
    ~VentanaOcupada()
    {
        for (QAction *a : std::as_const(atajos_))
            a->setEnabled(true);
        p_.MenuPrincipalPbar->hide();
        if (p_.ToolBar1)
            p_.ToolBar1->setEnabled(true);
        p_.menuBar()->setEnabled(true);
    }
    // Copies are forbidden, because two objects would each re-enable the same actions and hide the
    // bar twice.
    VentanaOcupada(const VentanaOcupada &) = delete;
    VentanaOcupada &operator=(const VentanaOcupada &) = delete;

private:
    TPrincipal &p_;
    // These are the actions this object disabled, and the only ones it enables again.
    QList<QAction *> atajos_;
};

TfrmResguardo::Objetos objetos_resguardo(ObjetosGlobales &og)
{
    // The bundle holds the pointers as they stand, unchecked; listado_resguardos hands it to
    // TfrmListarResguardos.
    return {og.resguardos, og.clientes1, og.monedas, og.configEFact, og.configuracion};
}

} // namespace

void actualizo_saldos(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    QList<ClienteDeLaLista> lista;
    bool todas = false;
    {
        TfrmActSalSeleccionarClientes f(*og.clientes1, &p);
        if (orv::dialogs().exec(f) != QDialog::Accepted)
            return;
        lista = f.lista();
        todas = f.todas();
    }
    TImpQuery q(og.fact);
    ActualizacionSaldos a(q);
    ActualizacionSaldos::Resultado r;
    {
        // ocupada is declared before the progress window, so the progress window is destroyed
        // first and closes before the menus are enabled again.
        VentanaOcupada ocupada(p);
        const std::unique_ptr<orv::Progreso> progreso = orv::dialogs().progress(
            QStringLiteral("Actualizar saldos"), QStringLiteral("Actualizando los saldos de las facturas..."), true);
        r = a.actualizo(lista, todas, [&](int hechos, int total) {
            // The percentage is computed in 64 bits so hechos*100 cannot overflow. For example, 3
            // done of 8 gives 300/8 = 37. A total of 0 shows 100.
            p.MenuPrincipalPbar->setValue(total > 0 ? int(qint64(hechos) * 100 / total) : 100);
            // Whatever avanzo returns, presumably the clerk's "Cancelar", goes back to actualizo,
            // which reports a stop through r.cancelada.
            return progreso->avanzo(hechos, total);
        });
    }
    // r.clientes counts the selected clients whose balances were updated before the stop.
    if (r.cancelada)
        informo(
            QStringLiteral("Actualizacion cancelada: se actualizaron los saldos de %1 de los clientes seleccionados.")
                .arg(r.clientes));
    else
        informo(QStringLiteral("Saldos actualizados"));
}

void inconsistencias(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TImpQuery q(og.fact);
    TfrmInconsistencias f(*og.clientes1, *og.monedas, q, &p);
    f.cargo_form();
    orv::dialogs().exec(f);
}

void verifico_incongruencias(TPrincipal &p)
{
    // If the clerk does not confirm, no query is made and no screen is opened.
    if (!confirmo(QStringLiteral("Se recomienda respaldar la base de datos antes de realizar este procedimiento.\r"
                                 "¿Esta seguro que desea continuar?")))
        return;
    ObjetosGlobales &og = *p.objetos();
    TImpQuery q(og.fact);
    Incongruencias datos(q);
    // The screen is held by pointer so it can be built and its FormCreate run under the wait
    // cursor, then shown after the cursor is restored.
    std::unique_ptr<TfrmVericarIncongruencias> f;
    {
        CursorEspera espera;
        f = std::make_unique<TfrmVericarIncongruencias>(datos, *og.clientes1, &p);
        f->FormCreate();
    }
    orv::dialogs().exec(*f);
}

void listado_crts(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    TfrmListadoCrtFacturados f(*og.empresas, *og.reportes, &p);
    f.Cargo_Form();
    orv::dialogs().exec(f);
}

void listado_clientes(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The client listing queries the mic connection, while the other checks here query fact.
    TImpQuery q(og.mic);
    TfrmListadoClientes f(q, *og.tiposDocIdentidad, &p);
    orv::dialogs().exec(f);
}

void listado_resguardos(TPrincipal &p)
{
    TfrmListarResguardos f(objetos_resguardo(*p.objetos()), &p);
    orv::dialogs().exec(f);
}

void acerca_de(TPrincipal &p)
{
    TfrmAcercade f(&p);
    orv::dialogs().exec(f);
}
