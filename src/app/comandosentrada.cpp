// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosentrada.h"

#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "billing/credito.h"
#include "billing/factura.h"
#include "billing/gastos.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tgasto.h"
#include "entry/trec.h"
#include "entry/tsel_doc.h"
#include "transport/crt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Copies the registry's pointers into one bundle, so every entry form built from it works on the
// process's shared objects. dir_trabajo is the one value that does not come from the registry.
ObjetosEntrada objetos_entrada(ObjetosGlobales &og)
{
    ObjetosEntrada o;
    o.facturas = og.facturas;
    o.creditos = og.creditos;
    o.conceptos = og.conceptos;
    o.clientes = og.clientes1;
    o.monedas = og.monedas;
    o.empresas = og.empresas;
    o.condiciones = og.condiciones;
    o.paises = og.paises1;
    o.ciudades = og.ciudades;
    o.aduanas = og.aduanasDna;
    o.camiones = og.camionesMic;
    o.crts = og.crts;
    o.manifiestos = og.manifiestos;
    o.reportes = og.reportes;
    o.numeros = og.numeros;
    o.tipos = og.tiposDocDgi;
    o.indicadores = og.indicadores;
    o.config = og.configEFact;
    o.configuracion = og.configuracion;
    o.dirTrabajo = dir_trabajo;
    o.recibos = og.recibos;
    o.pagos = og.pagos;
    o.formasPago = og.formasPago;
    o.comisiones = og.comisiones;
    o.bancos = og.bancosDna;
    return o;
}

namespace {

// Used by both the new-invoice and new-debit-note commands. The shared invoice is cleared first so
// the form starts empty. Date, client and company are then enabled for entry, with today as the
// date.
void documento_nuevo(TPrincipal &p, bool notaDebito)
{
    ObjetosGlobales &og = *p.objetos();
    og.facturas->inicializar();
    Tfact f(objetos_entrada(og), &p);
    f.alta = true;
    f.fecha->setEnabled(true);
    f.fecha->setFecha(QDate::currentDate());
    f.cliente->setEnabled(true);
    f.cmbempresas->setEnabled(true);
    // Puts the same invoice form into debit-note mode before it is shown.
    if (notaDebito)
        f.formNotaDeDebito();
    // The form has given back the CRTs its copy took; any the shared
    // invoice holds go back too.
    if (orv::dialogs().exec(f) != QDialog::Accepted)
        og.facturas->crts.devuelvo_tomados(*og.crts);
}

} // namespace

void nueva_factura(TPrincipal &p) { documento_nuevo(p, false); }
void nueva_nota_de_debito(TPrincipal &p) { documento_nuevo(p, true); }

void nuevo_recibo(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // The receipt and its payment instruments are cleared together because the form edits both.
    // nuevo then sets the form up as a new receipt.
    og.recibos->inicializo();
    og.pagos->inicializar();
    Trec r(objetos_entrada(og), &p);
    r.nuevo();
    orv::dialogs().exec(r);
}

void modifico_recibo(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tsel_doc s(*og.tiposDocDgi, &p);
    s.setWindowTitle(QStringLiteral("Modificar Recibo"));
    s.texto->setText(QStringLiteral("Recibo:"));
    // The picker's type list is narrowed to the single entry "Recibo", so the chosen number can
    // only be read as a receipt number.
    s.tipo->clear();
    s.tipo->addItem(QStringLiteral("Recibo"));
    s.tipo->setCurrentIndex(0);
    if (orv::dialogs().exec(s) != QDialog::Accepted)
        return;
    const int numero = s.numero_elegido();
    // A number with no saved receipt ends in an error box and opens no form. Otherwise its
    // payments are loaded by the same number before the form reads both.
    if (!og.recibos->cargo(numero)) {
        mensaje_error(QStringLiteral("No se encontro Recibo"));
        return;
    }
    og.pagos->cargo_pagos(numero);
    Trec r(objetos_entrada(og), &p);
    // With alta false the form edits the loaded receipt instead of adding one. cargo_form copies
    // the loaded values into the form's fields.
    r.alta = false;
    r.cargo_form();
    orv::dialogs().exec(r);
}

void nueva_nota_de_credito(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // Cleared so the credit-note form opens empty.
    og.creditos->inicializo();
    Tcred c(objetos_entrada(og), &p);
    orv::dialogs().exec(c);
}

void nuevo_concepto(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    // Clears the shared concept so the form, with alta set, adds a new one from blank fields.
    og.conceptos->incializar();
    Tgasto g(*og.conceptos, *og.indicadores, &p);
    g.alta = true;
    orv::dialogs().exec(g);
}

void modifico_concepto(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tconcs c(*og.conceptos, &p);
    // By the item's code: older versions let two concepts share a name.
    if (orv::dialogs().exec(c) != QDialog::Accepted || !og.conceptos->cargo(doy_objeto_combo(c.concs)))
        return;
    // The name and VAT flag are set from the loaded concept before cargo_form fills the rest of
    // the form.
    Tgasto g(*og.conceptos, *og.indicadores, &p);
    g.alta = false;
    g.concepto->setText(og.conceptos->nombre);
    g.iva->setChecked(og.conceptos->liq_iva);
    g.cargo_form();
    orv::dialogs().exec(g);
}

void elimino_concepto(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    Tconcs c(*og.conceptos, &p);
    // With no concept chosen there is nothing to delete.
    if (orv::dialogs().exec(c) != QDialog::Accepted || c.concs->currentIndex() < 0)
        return;
    // The text is kept only for the confirmation and result messages. The deletion itself goes by
    // the item's code.
    const QString nombre = c.concs->currentText();
    if (!confirmo(QStringLiteral("Confirma ELIMINAR el concepto ") + nombre))
        return;
    // When bajo_concepto returns false the concept stays, and the user is told an invoice still
    // uses it.
    if (og.conceptos->bajo_concepto(doy_objeto_combo(c.concs)))
        informo(QStringLiteral("Se elimino concepto ") + nombre);
    else
        mensaje_aviso(QStringLiteral("Existe alguna factura que con este concepto asociado, no se puede eliminar."));
}
