// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's command table: every command, by the objectName of the
// item that runs it, with its handler. An empty handler leaves the item
// disabled until the form or document the command needs exists; then the
// handler goes in its row. The comment of each row says what the command does.
#include "app/tprincipal.h"

#include "app/comandosafectaciones.h"
#include "app/comandosajustes.h"
#include "app/comandosclientes.h"
#include "app/comandoscobranzas.h"
#include "app/comandoscontrol.h"
#include "app/comandoscuenta.h"
#include "app/comandosdgi.h"
#include "app/comandosdocumentos.h"
#include "app/comandosemitidos.h"
#include "app/comandosentrada.h"
#include "app/comandosinformes.h"
#include "app/objetosglobales.h"
#include "common/lanzador.h"
#include "common/serviciosweb.h"
#include "common/settings.h"
#include "efactura/efactconfig.h"

namespace {

void nada(TPrincipal &) {}

} // namespace

const QList<ComandoPrincipal> &comandos_principal()
{
    static const QList<ComandoPrincipal> tabla{
        // Archivo
        {"Nuevo2", nuevo_cliente},          // form Tclientes with alta set
        {"Modificar4", modifico_cliente},   // Tmodi_cli, then the client in Tclientes
        {"Nuevo3", nuevo_concepto},         // __gastos.incializar, form Tgasto with alta set
        {"Modificar6", modifico_concepto},  // Tconcs, then the concept in Tgasto
        {"Eliminar4", elimino_concepto},    // Tconcs, confirm, __gastos.bajo_concepto
        {"iposdeCambio1", tipos_de_cambio}, // form TCambios
        {"CC1", nada},                      // nothing
        {"EstadosEDocs1", [](TPrincipal &p) { p.objetos()->configEFact->EstadosDocumentos(); }},
        {"Verificarincongruencias1", verifico_incongruencias}, // confirmation, form TfrmVericarIncongruencias
        {"Configuracion1", configuracion},                     // form Tconfiguracion
        {"consolaSQL1", consola_sql},                          // form TfrmConsolaSQL (orvelinaFacturacion, cargo_form)
        // Facturas
        {"DesdeCRT1", nueva_factura},            // __factura.inicializar, form Tfact (new), CRT flags on Cancel
        {"Editaradenda1", edito_adenda_factura}, // document commands
        {"Modificar1", modifico_factura},
        {"Duplicar1", duplico_factura},
        {"EliminarProforma1", elimino_proforma},
        {"Numerar1", [](TPrincipal &p) { numerar_documentos(p, true); }},
        {"Eliminar1", nada}, // nothing
        {"Anular1", anulo_factura},
        {"Imprimir1", imprimo_factura}, // paper print, export and import commands
        {"Exportar1", exporto_factura},
        {"ExportarImpresionLista1", [](TPrincipal &p) { exporto_lista(p, 1); }},
        {"ImportarImpresion1", [](TPrincipal &p) { importo_impresion(p, 1); }},
        {"EnvioDGI1", [](TPrincipal &p) { envio_documento_dgi(p, QStringLiteral("F")); }},
        {"EnvioDGIporlotes1", [](TPrincipal &p) { envio_por_lote(p, QStringLiteral("F")); }},
        {"ActualizarSaldos1", actualizo_saldos}, // TfrmActSalSeleccionarClientes, balances with progress
        // Recibos
        {"Nuevo1", nuevo_recibo},        // __recibo.inicializo, __Pagos.inicializar, form Trec
        {"Modificar2", modifico_recibo}, // picker "Recibo:", __recibo.cargo, __Pagos.cargo_pagos, form Trec
        {"Eliminar2", elimino_recibo},
        {"Imprimir2", imprimo_recibo},
        {"ExportarImpresionLista2", [](TPrincipal &p) { exporto_lista(p, 2); }},
        {"ImportarImpresion2", [](TPrincipal &p) { importo_impresion(p, 2); }},
        {"Enviarpormail1", envio_recibo_por_mail},
        // Notas de Crédito
        {"Nueva1", nueva_nota_de_credito}, // __credito.inicializo, form Tcred
        {"Modificar3", modifico_credito},
        {"Numerar2", [](TPrincipal &p) { numerar_documentos(p, false); }},
        {"Eliminar3", elimino_credito}, // hidden and disabled
        {"Imprimir3", imprimo_credito},
        {"ExportarImpresionLista3", [](TPrincipal &p) { exporto_lista(p, 3); }},
        {"ImportarImpresion3", [](TPrincipal &p) { importo_impresion(p, 3); }},
        {"EnviarDGI1", [](TPrincipal &p) { envio_documento_dgi(p, QStringLiteral("C")); }},
        {"EnvioDGIporlotes2", [](TPrincipal &p) { envio_por_lote(p, QStringLiteral("C")); }},
        // Notas de Débito
        {"Nueva2", nueva_nota_de_debito}, // as DesdeCRT1 in debit-note mode
        {"Modificar5", nada},             // nothing
        {"Eliminar51", elimino_debito},
        {"Imprimir4", imprimo_debito}, // hidden
        {"EnvioDGI3", [](TPrincipal &p) { envio_documento_dgi(p, QStringLiteral("D")); }},
        // Remitos
        {"Nuevo4", nuevo_remito}, // form TfrmRemito
        {"Listado1", nada},       // no command
        {"EnvioDGI2", [](TPrincipal &p) { envio_documento_dgi(p, QStringLiteral("M")); }},
        {"EnvioDGIporlotes3", [](TPrincipal &p) { envio_por_lote(p, QStringLiteral("M")); }},
        // Resguardos
        {"Nuevo5", nuevo_resguardo}, // __Resguardo.inicializo, form TfrmResguardo
        {"ResEditarAdenda", edito_adenda_resguardo},
        {"Duplicar2", duplico_resguardo},
        {"Rechazado1", [](TPrincipal &p) { marco_resguardo(p, true); }},
        {"Norechazado1", [](TPrincipal &p) { marco_resguardo(p, false); }},
        {"Consultar1", consulto_resguardo},
        {"EnviarDGI2", envio_resguardo},
        {"EnvioDGIporlotes4", [](TPrincipal &p) { envio_por_lote(p, QStringLiteral("G")); }},
        {"Listado2", listado_resguardos}, // form TfrmListarResguardos
        // Listados
        {"Documentosemitidos1", documentos_emitidos}, // form TfrmListadoDeDocumentosEmitidos
        {"Afectacionesdefacturas1",
         afectaciones_de_facturas},          // Tpido_climon, __feListaDeFacturas.cargo, TfrmAfectacionesDeFacturas
        {"FacturasDGI1", facturas_dgi},      // form TfrmlistadoDGI, then the listing file
        {"Adeudados1", facturas_con_saldo},  // form Tadeudados
        {"Facturas2", facturas_por_cliente}, // form Tlistado
        {"ConsultarReferencia1", busco_por_contenido},       // form Tbuscar
        {"VencimientodeFacturas1", vencimiento_de_facturas}, // form Tvenc_fact
        {"FacturasAnuladas1", facturas_anuladas},            // form TfrmFacturasAnuladas after CargoForm
        {"Estadodecuenta1", operaciones},                    // form Tfacturas
        {"Cobranzadia1", listo_cobranzas},                   // Tfecha_mone "Cobranzas", then Tcobranza
        {"CalculodeComisiones1", calculo_de_comisiones},     // form Tcomi
        {"Clientes2", listado_clientes},                     // form TfrmListadoClientes
        {"Referencias1", pido_referencias},                  // form Tfecha_mone_cu, caption "Referencias"
        {"DetalledeCobranzas1", detalle_de_cobranzas},       // form Tfecha_mone, caption "Cobranzas"
        {"ChequesDiferidos1", cheques_diferidos},            // form Tcheques
        {"SaldoClientes1", saldo_clientes},                  // form Tlista_saldos
        {"ResumendeDeudores1", resumen_de_deudores},         // form TfrmDeudores after cargo_form
        {"RecibosaCuenta1", recibos_a_cuenta},               // form Trecibos_acuenta after cargo_lista
        {"Crtsnofacturados1", listado_crts},                 // form TfrmListadoCrtFacturados after Cargo_Form
        {"Inconsistencias1", inconsistencias},               // form TfrmInconsistencias after cargo_form
        {"menListadoEstudio", listado_estudio},              // form TfrmListadoEstudio
        {"ToolButton3", cuenta_corriente},                   // form Tctacte
        // Acerca
        {"Novedades1", [](TPrincipal &) { orv::abro_url(QUrl(TServiciosWeb::versiones(doy_version(4)))); }},
        {"Acercade1", acerca_de}, // form TfrmAcercade
        // First activation: TCambios.bajarTipoDeCambioAutomatico without showing the form.
        {"bajarTipoDeCambioAutomatico", bajo_tipos_de_cambio},
    };
    return tabla;
}
