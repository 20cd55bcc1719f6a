// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/fabricaobjetos.h"

#include "app/objetosglobales.h"
#include "billing/comision.h"
#include "billing/credito.h"
#include "billing/cuenta_cte.h"
#include "billing/cuentacorriente.h"
#include "billing/debito.h"
#include "billing/factura.h"
#include "billing/forma_pago.h"
#include "billing/gastos.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/remito.h"
#include "billing/reportes.h"
#include "billing/ttipo_doc_dgi.h"
#include "billing/resguardo.h"
#include "data/timpquery.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/esobre.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/ws_factura.h"
#include "entry/avisosenvio_ui.h"
#include "listings/asientos.h"
#include "listings/dgifacturas.h"
#include "listings/afectaciones.h"
#include "masterdata/aduanas.h"
#include "masterdata/bancos.h"
#include "masterdata/bultos.h"
#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/ciudades.h"
#include "masterdata/clientes.h"
#include "masterdata/condicion.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/errores_dna.h"
#include "masterdata/lugar_operativo.h"
#include "masterdata/lugares.h"
#include "masterdata/paises.h"
#include "masterdata/propietarios.h"
#include "masterdata/semis.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tipo_doc.h"
#include "masterdata/tipo_doc_personal.h"
#include "masterdata/tipo_transp.h"
#include "masterdata/tmonedas.h"
#include "report/plantillaimpresion.h"
#include "report/tarmado_campos.h"
#include "report/tdatos.h"
#include "transport/crt.h"
#include "transport/mapeos.h"
#include "transport/mic.h"
#include "transport/micws.h"
#include "transport/oearoles.h"

namespace {

// Builds a T from the given arguments, gives ownership to og through guardo and returns the
// pointer guardo returns. That pointer is what the field keeps, so the fields do not own their
// objects.
template <class T, class... A>
T *nuevo(ObjetosGlobales &og, A &&...args)
{
    return og.guardo(std::make_unique<T>(std::forward<A>(args)...));
}

} // namespace

// One row per shared object: a number, a description, the connections its constructor takes, and
// the lambda that builds it and sets its field. Row by row, the letters give those connections in
// argument order: F for og.fact, C for og.aduana, T for og.mic. For example, "TF" is (og.mic,
// og.fact) and "CT" is (og.aduana, og.mic). An empty string means no connection.
const QList<FilaFabrica> &orden_objetos_globales()
{
    using O = ObjetosGlobales;
    // Static, so the table is built on the first call and every later call returns the same list.
    static const QList<FilaFabrica> tabla{
        {1, "__factura (invoices and electronic debit notes)", "F",
         [](O &og) { og.facturas = nuevo<factura>(og, og.fact); }},
        {2, "__recibo (receipts)", "F", [](O &og) { og.recibos = nuevo<recibo>(og, og.fact); }},
        {3, "__Remito (delivery notes)", "F", [](O &og) { og.remitos = nuevo<Remito>(og, og.fact); }},
        {4, "cuenta_cte (current account)", "F", [](O &og) { og.cuentaCte = nuevo<cuenta_cte>(og, og.fact); }},
        {5, "__feCuentaCorriente (client statement)", "F",
         [](O &og) { og.estadoCuenta = nuevo<feCuentaCorriente>(og, og.fact); }},
        {6, "forma_pago (payment forms)", "C", [](O &og) { og.formasPago = nuevo<forma_pago>(og, og.aduana); }},
        {7, "__condicion (sale conditions)", "C", [](O &og) { og.condiciones = nuevo<condicion>(og, og.aduana); }},
        {8, "numeros (document numbering counters)", "F", [](O &og) { og.numeros = nuevo<numeros>(og, og.fact); }},
        {9, "__Pagos (payment instruments of receipts)", "F", [](O &og) { og.pagos = nuevo<Pagos>(og, og.fact); }},
        {10, "__credito (credit notes)", "F", [](O &og) { og.creditos = nuevo<credito>(og, og.fact); }},
        {11, "comision (commissions)", "F", [](O &og) { og.comisiones = nuevo<comision>(og, og.fact); }},
        {12, "__empresa (companies and their numbering)", "T", [](O &og) { og.empresas = nuevo<empresa>(og, og.mic); }},
        {13, "__crt (CRT)", "T", [](O &og) { og.crts = nuevo<crt>(og, og.mic); }},
        {14, "__clientes (clients, first object)", "TF",
         [](O &og) { og.clientes1 = nuevo<clientes>(og, og.mic, og.fact); }},
        {15, "__clientes (clients, second object)", "TF",
         [](O &og) { og.clientes2 = nuevo<clientes>(og, og.mic, og.fact); }},
        {16, "__Reportes (document-listing queries)", "TF",
         [](O &og) { og.reportes = nuevo<Reportes>(og, og.mic, og.fact); }},
        {17, "Tmonedas (currencies; code flag false)", "C",
         [](O &og) { og.monedas = nuevo<Tmonedas>(og, og.aduana, false); }},
        {18, "__tipo_doc (document types)", "C", [](O &og) { og.tiposDoc = nuevo<tipo_doc>(og, og.aduana); }},
        {19, "__paises (countries, first object)", "C", [](O &og) { og.paises1 = nuevo<paises>(og, og.aduana); }},
        {20, "__paises (countries, second object)", "C", [](O &og) { og.paises2 = nuevo<paises>(og, og.aduana); }},
        {21, "__tipo_transp (transport modes)", "C", [](O &og) { og.tiposTransp = nuevo<tipo_transp>(og, og.aduana); }},
        {22, "__Configuracion (settings row, on the transport database)", "T",
         [](O &og) { og.configuracionMic = nuevo<Configuracion>(og, og.mic); }},
        {23, "__aduanas (customs offices)", "CT", [](O &og) { og.aduanasDna = nuevo<aduanas>(og, og.aduana, og.mic); }},
        {24, "__errores_dna (customs error codes)", "T", [](O &og) { og.erroresDna = nuevo<errores_dna>(og, og.mic); }},
        {25, "__debito (paper debit notes)", "F", [](O &og) { og.debitos = nuevo<debito>(og, og.fact); }},
        {26, "__bultos (package kinds)", "C", [](O &og) { og.bultosDna = nuevo<bultos>(og, og.aduana); }},
        {27, "__bancos (banks)", "C", [](O &og) { og.bancosDna = nuevo<bancos>(og, og.aduana); }},
        {28, "__Tipo_Doc_Personal (personal document types)", "C",
         [](O &og) { og.tiposDocPersonal = nuevo<Tipo_Doc_Personal>(og, og.aduana); }},
        {29, "__Ciudades (cities and distances)", "T", [](O &og) { og.ciudades = nuevo<Ciudades>(og, og.mic); }},
        {30, "Tdatos (print data of CRT and MIC documents)", "TC",
         [](O &og) { og.datosImpresion = nuevo<Tdatos>(og, og.mic, og.aduana); }},
        {31, "__lugares (places)", "T", [](O &og) { og.lugaresMic = nuevo<lugares>(og, og.mic); }},
        {32, "__lugar_operativo (operative places)", "C",
         [](O &og) { og.lugaresOperativos = nuevo<lugar_operativo>(og, og.aduana); }},
        {33, "__mic (MIC)", "T", [](O &og) { og.manifiestos = nuevo<mic>(og, og.mic); }},
        {34, "__te_paises (country code translation)", "C",
         [](O &og) { og.tePaises = nuevo<te_paises>(og, og.aduana); }},
        {35, "__te_bultos (package-kind code translation)", "C",
         [](O &og) { og.teBultos = nuevo<te_bultos>(og, og.aduana); }},
        {36, "__camiones (trucks)", "T", [](O &og) { og.camionesMic = nuevo<camiones>(og, og.mic); }},
        {37, "__remolques (trucks and trailers by plate)", "T",
         [](O &og) { og.remolquesMic = nuevo<remolques>(og, og.mic); }},
        {38, "__semis (semi-trailers)", "T", [](O &og) { og.semisMic = nuevo<semis>(og, og.mic); }},
        {39, "__chofer (drivers)", "T", [](O &og) { og.choferes = nuevo<chofer>(og, og.mic); }},
        {40, "__PlantillaImpresion (print templates)", "CT",
         [](O &og) { og.plantillaImpresion = nuevo<te_impresion::PlantillaImpresion>(og, og.aduana, og.mic); }},
        {41, "TArmado_campos (printed fields of CRT and MIC documents)", "TC",
         [](O &og) { og.armadoCampos = nuevo<armado::TArmado_campos>(og, og.mic, og.aduana); }},
        {42, "__propietarios (owners)", "T", [](O &og) { og.propietariosMic = nuevo<propietarios>(og, og.mic); }},
        {43, "__gastos (billing concepts)", "F", [](O &og) { og.conceptos = nuevo<gastos>(og, og.fact); }},
        {44, "__tipo_de_cambio (exchange rates, first object)", "F",
         [](O &og) { og.tipoCambio1 = nuevo<tipo_de_cambio>(og, og.fact); }},
        {45, "__tipo_de_cambio (exchange rates, second object)", "F",
         [](O &og) { og.tipoCambio2 = nuevo<tipo_de_cambio>(og, og.fact); }},
        {46, "TDGIFacturas (tax-authority listing)", "", [](O &og) { og.listadoDgi = nuevo<TDGIFacturas>(og); }},
        {47, "_Tipos_Doc_DGI (CFE type catalogue)", "F",
         [](O &og) { og.tiposDocDgi = nuevo<Tipos_Doc_DGI>(og, og.fact); }},
        {48, "__feListaDeFacturas (invoices with their affecting documents)", "F",
         [](O &og) { og.listaDeFacturas = nuevo<afectaciones::feListaDeFacturas>(og, og.fact); }},
        {49, "_ESobre (CFE envelope and sending)", "F",
         [](O &og) {
             // The envelope is given the callbacks it uses to put questions to the clerk and to
             // report sending states.
             og.sobre = nuevo<ESobre>(og, og.fact);
             og.sobre->pregunta = pregunta_al_empleado();
             og.sobre->avisoEstados = aviso_estados_al_empleado();
         }},
        {50, "__efactConfig (e-invoicing configuration)", "F",
         [](O &og) { og.configEFact = nuevo<efactConfig>(og, og.fact, og.tiposDocDgi); }},
        {51, "__Configuracion (settings row, on the invoicing database)", "F",
         [](O &og) { og.configuracion = nuevo<Configuracion>(og, og.fact); }},
        {52, "TTipo_doc_DGI (tax-authority identity document types)", "C",
         [](O &og) { og.tiposDocIdentidad = nuevo<TTipo_doc_DGI>(og, og.aduana); }},
        {53, "__Resguardo (withholding receipts)", "F", [](O &og) { og.resguardos = nuevo<Resguardo>(og, og.fact); }},
        {54, "__WS_Factura (outside-provider document intake)", "F",
         [](O &og) { og.wsFactura = nuevo<WS_Factura>(og, og.fact); }},
        {55, "TImpQuery (a free query object, forward-only)", "C",
         [](O &og) { og.consAduana = nuevo<TImpQuery>(og, og.aduana, true); }},
        {56, "TImpQuery (a free query object, forward-only)", "T",
         [](O &og) { og.consMic = nuevo<TImpQuery>(og, og.mic, true); }},
        {57, "TCuentas (accounting-account mapping)", "F",
         [](O &og) { og.cuentasAsientos = nuevo<TCuentas>(og, og.fact); }},
        {58, "TReferencias (code translation of the accounting export)", "F",
         [](O &og) { og.referenciasAsientos = nuevo<TReferencias>(og, og.fact); }},
        {59, "__representante (carrier representatives; plain construction)", "",
         [](O &og) { og.representantes = nuevo<representante>(og); }},
        {60, "TOperadorEconomicoAutorizado (roles of authorised economic operators; code flag false)", "T",
         [](O &og) {
             og.rolesOea = nuevo<obj_Operador_Economico_Autorizado::TOperadorEconomicoAutorizado>(og, og.mic, false);
         }},
    };
    // Row 50 passes og.tiposDocDgi, which row 47 sets, so moving a row above one whose field it
    // reads hands it a pointer that is not set yet.
    return tabla;
}

void crear_objetos_globales(ObjetosGlobales &og)
{
    // Rows run in table order; a row without a creation function is skipped.
    for (const FilaFabrica &fila : orden_objetos_globales()) {
        if (fila.crea)
            fila.crea(og);
    }

    // Objects that ask each other, linked once all exist.
    og.tipoCambio1->vinculo(og.monedas);
    og.tipoCambio2->vinculo(og.monedas);
    og.choferes->vinculo(og.paises1, og.tiposDocPersonal);
    og.propietariosMic->vinculo(og.paises1, og.tiposDocPersonal);
    og.semisMic->vinculo(og.propietariosMic, og.tiposTransp);
    og.camionesMic->vinculo(og.propietariosMic, og.semisMic, og.choferes);
    og.crts->vinculo(og.clientes1);
    og.reportes->vinculo(
        {og.clientes1, og.facturas, og.monedas, og.tiposDocDgi, og.empresas, [&og](int numero, const QString &serie) {
             // og is captured by reference and resguardos is read at each call, so the check says
             // not cancelled while that object is null.
             return og.resguardos && og.resguardos->resguardoAnulado(numero, serie);
         }});
    // Both empresa and empresas point to the same companies object.
    mic::Vinculos v;
    v.crt = og.crts;
    v.aduanas = og.aduanasDna;
    v.camiones = og.camionesMic;
    v.semis = og.semisMic;
    v.chofer = og.choferes;
    v.empresa = og.empresas;
    v.empresas = og.empresas;
    v.paises = og.paises1;
    v.ciudades = og.ciudades;
    v.lugares = og.lugaresOperativos;
    v.errores = og.erroresDna;
    v.tipos_doc = og.tiposDocPersonal;
    v.representante = og.representantes;
    v.roles = og.rolesOea;
    // A MIC's customs number and issue date go into its printed fields.
    Tdatos *datos = og.datosImpresion;
    v.numDNA_enImpresion = [datos](int cod, int tipo, const QString &t) {
        datos->seteo_numDNA_enImpresion(cod, tipo, t);
    };
    v.fecEmision_enImpresion = [datos](int cod, int tipo, const QString &t) {
        datos->seteo_fecEmision_enImpresion(cod, tipo, t);
    };
    og.manifiestos->vinculo(v);
    datos->vinculo(og.configuracion);
    og.armadoCampos->vinculo({og.paises2, og.aduanasDna, og.lugaresOperativos, og.manifiestos});
    // The envelope copies the configuration at each cover and mails through
    // it; the configuration loads the envelope's templates.
    og.sobre->vinculo(og.configEFact);
    // This points into the envelope's own templates, so it stays valid while og keeps the
    // envelope.
    og.configEFact->plantillas = &og.sobre->plantillas();
    // The invoice's CFE and current account; the numbering and the
    // indicators join at the first activation.
    factura::Vinculos vf;
    vf.clientes = og.clientes2;
    vf.monedas = og.monedas;
    vf.cambio = og.tipoCambio1;
    vf.paises = og.paises1;
    vf.empresa = og.empresas;
    vf.configuracion = og.configuracion;
    vf.config = og.configEFact;
    vf.sobre = og.sobre;
    vf.cuenta = og.cuentaCte;
    vf.crt = og.crts;
    // The invoice is first linked without its credit note, because the credit note's links need
    // the invoice. The same link set is linked again below, once the credit note has its own
    // links.
    og.facturas->vinculo(vf);
    // The statement stores balances through the invoice; the credit note
    // shares the invoice's links and stores balances through the statement.
    og.estadoCuenta->vinculo(og.facturas, og.tiposDocDgi);
    credito::Vinculos vc;
    vc.clientes = og.clientes2;
    vc.monedas = og.monedas;
    vc.cambio = og.tipoCambio1;
    vc.paises = og.paises1;
    vc.empresa = og.empresas;
    vc.config = og.configEFact;
    vc.sobre = og.sobre;
    vc.factura = og.facturas;
    vc.cuenta = og.estadoCuenta;
    vc.movimientos = og.cuentaCte;
    vc.tipos = og.tiposDocDgi;
    og.creditos->vinculo(vc);
    vf.credito = og.creditos;
    // This second link is the first set plus the credit note.
    og.facturas->vinculo(vf);
    // The receipt saves its instruments with itself and stores balances
    // through the statement.
    og.pagos->vinculo(og.bancosDna);
    recibo::Vinculos vr;
    vr.clientes = og.clientes2;
    vr.monedas = og.monedas;
    vr.config = og.configEFact;
    vr.configuracion = og.configuracion;
    vr.factura = og.facturas;
    vr.cuenta = og.estadoCuenta;
    vr.pagos = og.pagos;
    vr.numeros = og.numeros;
    // A receipt also takes the numbering counters and the settings row, which the invoice's link
    // set does not carry.
    og.recibos->vinculo(vr);
    // The delivery note's CFE; the numbering joins at the first activation.
    Remito::Vinculos vrem;
    vrem.clientes = og.clientes2;
    vrem.paises = og.paises1;
    vrem.config = og.configEFact;
    vrem.sobre = og.sobre;
    // Unlike the invoice, no currency, exchange-rate or current-account link is set here.
    og.remitos->vinculo(vrem);
    // The outside providers build and register their CFEs in the envelope.
    og.wsFactura->vinculo(og.sobre, og.configEFact);
    // Paper debit notes store the balances of the invoices their credit
    // notes credited; withholding receipts send through the envelope or a
    // provider.
    og.debitos->vinculo({og.clientes2, og.monedas, og.facturas, og.numeros, og.cuentaCte, og.estadoCuenta});
    Resguardo::Vinculos vres;
    vres.clientes = og.clientes2;
    vres.monedas = og.monedas;
    vres.cambio = og.tipoCambio1;
    vres.paises = og.paises1;
    vres.tiposDoc = og.tiposDoc;
    vres.config = og.configEFact;
    vres.configuracion = og.configuracion;
    vres.sobre = og.sobre;
    vres.ws = og.wsFactura;
    // The withholding receipt gets both the envelope and the outside provider, which are its two
    // ways of sending.
    og.resguardos->vinculo(vres);
    // The settings row's RUT is the e-invoicing configuration's.
    efactConfig *efact = og.configEFact;
    // The lambda captures the configuration's pointer and reads its RUT at each call, so a RUT
    // changed later is the one both settings rows see.
    for (Configuracion *c : {og.configuracion, og.configuracionMic})
        c->fuente_rut = [efact] { return efact->rut; };
}

// Builds the numbering and the billing indicators and adds them to links already set. For each
// document object it reads back the current link set, changes only the new fields and links again,
// so the links from crear_objetos_globales stay as they were. A document object that was never
// created is skipped.
void crear_objetos_de_la_primera_activacion(ObjetosGlobales &og)
{
    og.numeracion = og.guardo(std::make_unique<ENumeracion>(og.fact));
    // Takes the e-invoicing configuration from og as it stands, so crear_objetos_globales is
    // expected to have run.
    og.numeracion->vinculo(og.configEFact);
    og.indicadores = og.guardo(std::make_unique<EIndicadores_facturacion>(og.fact));
    og.numeracion->soy_fuente_del_monto_minimo();
    if (og.facturas) {
        factura::Vinculos v = og.facturas->vinculos();
        v.numeracion = og.numeracion;
        v.indicadores = og.indicadores;
        og.facturas->vinculo(v);
    }
    if (og.remitos) {
        // The delivery note takes only the numbering; the indicators are added to invoices, credit
        // notes and withholding receipts.
        Remito::Vinculos v = og.remitos->vinculos();
        v.numeracion = og.numeracion;
        og.remitos->vinculo(v);
    }
    if (og.creditos) {
        credito::Vinculos v = og.creditos->vinculos();
        v.numeracion = og.numeracion;
        v.indicadores = og.indicadores;
        og.creditos->vinculo(v);
    }
    if (og.resguardos) {
        Resguardo::Vinculos v = og.resguardos->vinculos();
        v.numeracion = og.numeracion;
        v.indicadores = og.indicadores;
        og.resguardos->vinculo(v);
    }
}
