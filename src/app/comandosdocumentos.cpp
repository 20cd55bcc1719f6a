// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/comandosdocumentos.h"

#include "app/comandosentrada.h"
#include "app/objetosglobales.h"
#include "app/tprincipal.h"
#include "billing/cfecomun.h"
#include "billing/credito.h"
#include "billing/debito.h"
#include "billing/factura.h"
#include "billing/numeros.h"
#include "billing/pagos.h"
#include "billing/recibo.h"
#include "billing/remito.h"
#include "billing/reportes.h"
#include "billing/resguardo.h"
#include "entry/dialogs.h"
#include "common/archivos.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "entry/kitformulario.h"
#include "common/lanzador.h"
#include "common/mapimail.h"
#include "entry/mensajes.h"
#include "common/settings.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/esobre.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/avisosenvio_ui.h"
#include "entry/papel.h"
#include "entry/tcred.h"
#include "entry/tfact.h"
#include "entry/tfrmenvioporlote.h"
#include "entry/tfrmfacteditaradenda.h"
#include "entry/tfrmnumerardocumentos.h"
#include "entry/tfrmremito.h"
#include "entry/tfrmresguardo.h"
#include "entry/tsel_doc.h"
#include "export/tfrmexportfactlista.h"
#include "export/tfrmimportarimpfactura.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "transport/crt.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QUrl>
#include <functional>
#include <optional>

DocumentosEnvio documentos_envio(ObjetosGlobales &og)
{
    DocumentosEnvio d;
    d.facturas = og.facturas;
    d.creditos = og.creditos;
    d.remitos = og.remitos;
    d.config = og.configEFact;
    d.numeracion = og.numeracion;
    if (Resguardo *r = og.resguardos) {
        d.claveResguardo = [r](const QString &tipo, int nro, const QString &serie) {
            return r->doy_cod(nro, serie, tipo);
        };
        d.cargoResguardo = [r](int cod) {
            r->inicializo();
            return r->cargo(cod);
        };
        d.envioResguardo = [r] {
            const ESobre::Envio envio = r->Envio_Dgi();
            muestro_envio(envio);
            return envio == ESobre::Envio::Registrado;
        };
    }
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

// ---------------------------------------------------------------- one document

namespace {

// What the clerk chose in the picker.
struct Elegido {
    QString tipo;  // the type's code; empty for "PROFORMA" and receipts
    QString serie; // "A" unless another was chosen
    int numero = 0;
    bool proforma = false;
};

struct Picker {
    QString titulo;   // empty: the picker's own
    QString etiqueta; // empty: "Numero:"
    QString letra;    // the types of a register letter; empty: tipoUnico alone
    bool soloProforma = false;
    QString tipoUnico = QStringLiteral("Recibo"); // a kind without CFE types
    // The types of another kind offered besides (the debit notes the
    // invoice form makes, which the invoice table holds).
    QString letraTambien = QString();
};

std::optional<Elegido> elijo(TPrincipal &p, const Picker &pk)
{
    ObjetosGlobales &og = *p.objetos();
    Tsel_doc d(*og.tiposDocDgi, &p);
    if (!pk.titulo.isEmpty())
        d.setWindowTitle(pk.titulo);
    if (!pk.etiqueta.isEmpty())
        d.texto->setText(pk.etiqueta);
    if (pk.letra.isEmpty()) {
        d.tipo->addItem(pk.tipoUnico);
        d.tipo->setCurrentIndex(0);
    } else {
        // The catalogue files the delivery notes under kind "H".
        if (pk.letra == u"M")
            d.Cargo_Form(QStringList{QStringLiteral("'H'")});
        else
            d.Cargo_Form(pk.letra);
        // A catalogue without the withholding receipt's type offers the
        // invoices' instead.
        if (pk.letra == u"G" && d.tipo->count() == 0)
            d.Cargo_Form(QStringLiteral("F"));
        if (!pk.letraTambien.isEmpty()) {
            // Before "PROFORMA", which stays last.
            int i = d.tipo->findText(QStringLiteral("PROFORMA"));
            if (i < 0)
                i = d.tipo->count();
            for (const QString &nombre : og.tiposDocDgi->Cargo_combo_porTipoDoc(pk.letraTambien).textos())
                d.tipo->insertItem(i++, nombre);
        }
        if (!pk.soloProforma)
            d.Cargo_Series(series_cae(og.configEFact));
    }
    if (pk.letra.isEmpty() && pk.tipoUnico != u"Recibo")
        d.tipo->setEnabled(false);
    if (pk.soloProforma) {
        d.tipo->setCurrentIndex(d.tipo->findText(QStringLiteral("PROFORMA")));
        d.tipo->setEnabled(false);
    }
    if (orv::dialogs().exec(d) != QDialog::Accepted)
        return std::nullopt;
    Elegido e;
    e.proforma = d.proforma();
    e.numero = d.numero_elegido();
    e.serie = d.serie_elegida();
    if (!e.proforma && !pk.letra.isEmpty())
        e.tipo = og.tiposDocDgi->doy_Codigo(d.tipo->currentText());
    return e;
}

// The invoice of the choice loaded into the shared invoice (a proforma by
// its key); false when there is none. The key of an invoice that has its
// number names no proforma.
bool cargo_factura(ObjetosGlobales &og, const Elegido &e)
{
    const int cod = e.proforma ? e.numero : og.facturas->doy_Codigo(e.tipo, e.numero, e.serie);
    og.facturas->inicializar();
    if (cod <= 0 || !og.facturas->cargo1(cod))
        return false;
    if (e.proforma && og.facturas->numero != 0) {
        og.facturas->inicializar();
        return false;
    }
    return true;
}

void abro_factura(TPrincipal &p, bool alta)
{
    ObjetosGlobales &og = *p.objetos();
    Tfact f(objetos_entrada(og), &p);
    f.alta = alta;
    f.modifico = !alta;
    f.cargo_form();
    if (alta) {
        f.fecha->setEnabled(true);
        f.cliente->setEnabled(true);
    }
    // The form has given back the CRTs its copy took, those a duplicate took
    // again included; any it could not give back go back now. One the
    // clerk took off the copy went back then, and another workstation may
    // hold it since: it is not given back again.
    if (orv::dialogs().exec(f) != QDialog::Accepted) {
        og.facturas->crts.sigo_con_tomados(f.documento().crts.tomados());
        og.facturas->crts.devuelvo_tomados(*og.crts);
    }
}

const Picker kFactura(const QString &titulo) { return {titulo, QStringLiteral("Factura:"), QStringLiteral("F")}; }

// A picker of invoices that offers the debit notes the invoice form issued
// too: they are kept, annulled and given addenda as invoices are.
Picker kFacturaODebito(const QString &titulo)
{
    Picker pk = kFactura(titulo);
    pk.letraTambien = QStringLiteral("D");
    return pk;
}

// The print and its export take the debit notes too: they print on the
// invoice's template.
Picker kFacturaImpresa() { return kFacturaODebito(QStringLiteral("Imprimir factura")); }

// The invoice chosen in that picker, loaded into the shared
// invoice; null, the clerk told, when there is none or when it is annulled
// and anulada names why that refuses it.
factura *factura_elegida(TPrincipal &p, const Picker &pk, const QString &anulada = QString())
{
    const auto e = elijo(p, pk);
    if (!e)
        return nullptr;
    ObjetosGlobales &og = *p.objetos();
    if (!cargo_factura(og, *e)) {
        mensaje_error(QStringLiteral("No se encontro factura"));
        return nullptr;
    }
    if (og.facturas->anulada != 0 && !anulada.isEmpty()) {
        mensaje_error(anulada);
        return nullptr;
    }
    return og.facturas;
}

} // namespace

void modifico_factura(TPrincipal &p)
{
    factura *elegida = factura_elegida(p, kFactura(QStringLiteral("Modificar factura")),
                                       QStringLiteral("La factura no se puede modificar porque esta anulada"));
    if (!elegida)
        return;
    ObjetosGlobales &og = *p.objetos();
    const factura &f = *elegida;
    // An invoice of a client known only to the old client table brings it
    // into the client master. A client the master holds, by the invoice's
    // code or by its name, is the invoice's own also when deactivated,
    // renamed or written in other letters since: a copy of it would be a
    // second client of that name.
    ::clientes &cli = *og.clientes1;
    const bool enMaestro =
        (f.cliente > 0 && !cli.doy_nombre(f.cliente).trimmed().isEmpty()) || cli.DoyCodigo(f.nomCliente) != 0;
    if (!f.nomCliente.trimmed().isEmpty() && !enMaestro) {
        cli.inicializo();
        cli.cargo_viejo(f.nomCliente, *og.paises1);
        if (!cli.Nombre.trimmed().isEmpty())
            cli.salvo(true);
    }
    abro_factura(p, false);
}

void duplico_factura(TPrincipal &p)
{
    const auto e = elijo(p, kFactura(QStringLiteral("Duplicar factura")));
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    factura &f = *og.facturas;
    if (e->proforma || !cargo_factura(og, *e)) {
        mensaje_error(QStringLiteral("No se encontro factura"));
        return;
    }
    f.codigo = 0;
    f.numero = 0;
    f.fecha = QDate::currentDate().startOfDay();
    og.clientes1->inicializo();
    // The copy falls due as a new invoice of its client does: after the
    // client's days of credit (30 for a client no longer in the master).
    const int dias = og.clientes1->cargo_por_id(f.cliente, true) ? og.clientes1->diasCredito : 30;
    f.vencimiento = QDate::currentDate().addDays(dias).startOfDay();
    // An annulled invoice gave its CRTs back to the pending list: its copy
    // takes them again, or leaves out one another invoice bills since.
    if (f.anulada != 0)
        for (const QString &aviso : f.retomo_crts())
            mensaje_aviso(aviso);
    abro_factura(p, true);
}

void edito_adenda_factura(TPrincipal &p)
{
    factura *elegida =
        factura_elegida(p, kFacturaODebito(QStringLiteral("Editar adenda")), QStringLiteral("La factura esta anulada"));
    if (!elegida)
        return;
    ObjetosGlobales &og = *p.objetos();
    factura &f = *elegida;
    TfrmFactEditarAdenda d(*og.tiposDocDgi, &p);
    d.cargo_form(f.TipoCFE, f.numero, f.adenda);
    if (orv::dialogs().exec(d) != QDialog::Accepted)
        return;
    const QStringList antes = f.adenda;
    f.adenda = d.lineas();
    if (const QString noGuardada = f.salvo_adenda_cargada(); !noGuardada.isEmpty()) {
        f.adenda = antes;
        mensaje_error(noGuardada);
    }
}

void elimino_proforma(TPrincipal &p)
{
    const auto e =
        elijo(p, {QStringLiteral("Eliminar Proforma"), QStringLiteral("Proforma:"), QStringLiteral("F"), true});
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    const QString clave = QString::number(e->numero);
    if (!cargo_factura(og, *e) || og.facturas->numero != 0) {
        mensaje_error(QStringLiteral("No se encontro la Proforma"));
        return;
    }
    if (!confirmo(QStringLiteral("Seguro que desea eliminar la Proforma:") + clave + QStringLiteral(" ?")))
        return;
    if (og.facturas->eliminar_proforma(e->numero))
        informo(QStringLiteral("Se ha eliminado con exito la Proforma:") + clave);
    else
        mensaje_error(QStringLiteral("Error al Eliminar la Proforma:") + clave);
}

QString estado_cfe(const QString &rut, const QString &tipoCfe, const QString &serie, int numero, bool &ok)
{
    THttpsClient pag;
    const QString url = QStringLiteral("http://") + efact_host() + QStringLiteral("/ws/conscfe.exe?") +
                        QStringLiteral("rut=") + QString::fromLatin1(QUrl::toPercentEncoding(rut)) +
                        QStringLiteral("&tipo=") + QString::fromLatin1(QUrl::toPercentEncoding(tipoCfe)) +
                        QStringLiteral("&serie=") + QString::fromLatin1(QUrl::toPercentEncoding(serie)) +
                        QStringLiteral("&Nro=") + QString::number(numero);
    const QString cuerpo = pag.Get(url);
    ok = pag.ultimo_error().isEmpty() && pag.httpRes >= 200 && pag.httpRes < 300;
    return ok ? cuerpo : QString();
}

void anulo_factura(TPrincipal &p)
{
    factura *elegida = factura_elegida(p, kFacturaODebito(QStringLiteral("Anular Factura")));
    if (!elegida)
        return;
    ObjetosGlobales &og = *p.objetos();
    factura &f = *elegida;
    // In production an electronic invoice is annulled here only once the
    // tax authority has it annulled; of an internal kind it keeps no state.
    // One stored without a series is series "A" there, as its references
    // name it.
    if (!es_tipo_interno(f.TipoCFE) && og.configEFact->Ambiente == 2) {
        bool ok = false;
        const QString estado = estado_cfe(og.configEFact->rut, f.TipoCFE, en_serie(f.Serie), f.numero, ok);
        if (!ok) {
            mensaje_error(QStringLiteral("No se pudo conectar al ws de efactura."));
            return;
        }
        // The state is the answer's text; the line end the service's
        // program may write after it is no part of it.
        if (estado.trimmed() != u"BE") {
            mensaje_error(QStringLiteral("El estado del documento en DGI no es anulado. No se puede continuar."));
            return;
        }
    }
    // The picker offers debit notes too, whose numbers repeat the invoices':
    // the question and the answer name the kind chosen, not an invoice of
    // that number.
    const bool debito = factura::esNotaDeDebito(f.TipoCFE.trimmed());
    if (!confirmo(
            (debito ? QStringLiteral("Confirma anular nota de debito ") : QStringLiteral("Confirma anular factura ")) +
            QString::number(f.numero) + QStringLiteral(" ?")))
        return;
    f.ultimoEnvio = {};
    const QString negativa = f.anular(f.codigo);
    muestro_envio(f.ultimoEnvio);
    if (negativa.isEmpty())
        informo(debito ? QStringLiteral("Nota de debito anulada con éxito")
                       : QStringLiteral("Factura anulada con éxito"));
    else
        mensaje_error(negativa);
}

void envio_documento_dgi(TPrincipal &p, const QString &letra)
{
    const auto e = elijo(p, {QString(), QString(), letra});
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    EnvioPorLote envio(documentos_envio(og));
    const int cod = envio.clave(letra, e->tipo, e->numero, e->serie);
    const QString noEsta = letra == u"C"   ? QStringLiteral("No se encontro la nota de credito")
                           : letra == u"M" ? QStringLiteral("No se encontro el remito")
                                           : QStringLiteral("No se encontro el documento");
    if (cod <= 0 || !envio.cargo(letra, cod))
        throw EOrvError(noEsta);
    envio.envio_cargado(letra);
}

void elimino_recibo(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Eliminar Recibo"), QStringLiteral("Recibo:"), QString()});
    if (!e)
        return;
    recibo &r = *p.objetos()->recibos;
    if (!r.cargo(e->numero)) {
        mensaje_error(QStringLiteral("Ese recibo no existe"));
        return;
    }
    if (!confirmo(QStringLiteral("Confirma eliminar recibo ") + QString::number(e->numero)))
        return;
    if (!r.eliminar(e->numero)) {
        mensaje_error(QStringLiteral("No se elimino"));
        return;
    }
    informo(QStringLiteral("Se ha eliminado con exito"));
    // Its PDF goes with it: mailed later for another receipt given the same
    // number, whose own PDF was not made, it would go out as that one.
    const QString pdf = p.objetos()->configEFact->ruta_pdf(QStringLiteral("R00"), QString(), e->numero);
    if (QFileInfo::exists(pdf) && !QFile::remove(pdf))
        mensaje_error(QStringLiteral("No se pudo borrar el PDF del recibo eliminado: ") +
                      QDir::toNativeSeparators(pdf));
}

void envio_recibo_por_mail(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Enviar recibo"), QStringLiteral("Recibo:"), QString()});
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    recibo &r = *og.recibos;
    if (!r.cargo(e->numero))
        return;
    og.clientes1->inicializo();
    og.clientes1->cargo_por_id(r.cliente, true);
    r.enviarPorMail(og.clientes1->mailFact(), QStringLiteral("Recibo electronico"),
                    og.configEFact->ruta_pdf(QStringLiteral("R00"), QString(), e->numero));
}

// ---------------------------------------------------------------- withholding receipts

namespace {

TfrmResguardo::Objetos objetos_resguardo(ObjetosGlobales &og)
{
    return {og.resguardos, og.clientes1, og.monedas, og.configEFact, og.configuracion};
}

// The key of the withholding receipt chosen in a picker of that caption;
// nullopt when the clerk cancelled, 0 when there is none.
std::optional<int> resguardo_elegido(TPrincipal &p, const QString &titulo)
{
    const auto e = elijo(p, {titulo, QStringLiteral("Resguardo:"), QStringLiteral("G")});
    if (!e)
        return std::nullopt;
    // A catalogue that files no type under the withholding receipts' kind
    // has the picker offer the invoices' types: the receipt is then named by
    // its series and number alone.
    const QString tipo = letra_de_registro(e->tipo) == QLatin1String(letra_registro::Resguardo)
                             ? e->tipo
                             : QString::fromLatin1(kTipoResguardo);
    return p.objetos()->resguardos->doy_cod(e->numero, e->serie, tipo);
}

// The chosen receipt loaded into the shared one; false when the clerk
// cancelled or, the clerk told, when there is none.
bool cargo_resguardo_elegido(TPrincipal &p, const QString &titulo)
{
    const std::optional<int> cod = resguardo_elegido(p, titulo);
    if (!cod)
        return false;
    Resguardo &r = *p.objetos()->resguardos;
    r.inicializo();
    if (*cod <= 0 || !r.cargo(*cod)) {
        mensaje_error(QStringLiteral("No existe el resguardo"));
        return false;
    }
    return true;
}

void abro_resguardo(TPrincipal &p, bool duplicado)
{
    if (!cargo_resguardo_elegido(p, duplicado ? QStringLiteral("Duplicar resguardo")
                                              : QStringLiteral("Editar adenda de resguardo")))
        return;
    ObjetosGlobales &og = *p.objetos();
    Resguardo &r = *og.resguardos;
    if (duplicado) {
        // A duplicate is a new receipt: its own key, number and state.
        r.set_codigo(0);
        r.Nro = 0;
        r.Serie.clear();
        r.rechazado = false;
    }
    TfrmResguardo f(objetos_resguardo(og), &p);
    f.nombreUsuario.clear();
    f.cargo_form();
    orv::dialogs().exec(f);
}

} // namespace

void nuevo_resguardo(TPrincipal &p)
{
    ObjetosGlobales &og = *p.objetos();
    og.resguardos->inicializo();
    TfrmResguardo f(objetos_resguardo(og), &p);
    f.nombreUsuario.clear();
    orv::dialogs().exec(f);
}

void duplico_resguardo(TPrincipal &p) { abro_resguardo(p, true); }
void consulto_resguardo(TPrincipal &p) { abro_resguardo(p, false); }

void edito_adenda_resguardo(TPrincipal &p)
{
    if (!cargo_resguardo_elegido(p, QStringLiteral("Editar adenda de resguardo")))
        return;
    ObjetosGlobales &og = *p.objetos();
    Resguardo &r = *og.resguardos;
    TfrmFactEditarAdenda d(*og.tiposDocDgi, &p);
    d.cargo_form(r.TipoCFE, r.Nro, r.Adenda);
    if (orv::dialogs().exec(d) != QDialog::Accepted)
        return;
    r.Adenda = d.lineas();
    r.salvo_adenda(r.Codigo);
}

void marco_resguardo(TPrincipal &p, bool rechazado)
{
    const std::optional<int> cod = resguardo_elegido(p, QStringLiteral("Marcar como"));
    if (!cod)
        return;
    if (*cod <= 0) {
        mensaje_error(QStringLiteral("No se encontro el resguardo en el sistema"));
        return;
    }
    if (p.objetos()->resguardos->setRechazado(*cod, rechazado))
        informo(QStringLiteral("Proceso terminado correctamente"));
    else
        mensaje_error(QStringLiteral("Ocurrio un error. Vuelva a intentarlo"));
}

void envio_resguardo(TPrincipal &p)
{
    const std::optional<int> cod = resguardo_elegido(p, QStringLiteral("Enviar Resguardo a DGI"));
    if (!cod)
        return;
    Resguardo &r = *p.objetos()->resguardos;
    r.inicializo();
    if (*cod <= 0 || !r.cargo(*cod)) {
        mensaje_error(QStringLiteral("No se encontro resguardo."));
        return;
    }
    muestro_envio(r.Envio_Dgi());
}

// ---------------------------------------------------------------- credit and paper debit notes

void modifico_credito(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Modificar Nota de Credito"), QString(), QStringLiteral("C")});
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    EnvioPorLote docs(documentos_envio(og));
    const int cod = docs.clave(QStringLiteral("C"), e->tipo, e->numero, e->serie);
    if (cod <= 0 || !docs.cargo(QStringLiteral("C"), cod)) {
        mensaje_error(QStringLiteral("Nota de Credito no existe"));
        return;
    }
    Tcred c(objetos_entrada(og), &p);
    c.alta = false;
    c.cargo_form();
    orv::dialogs().exec(c);
}

void elimino_credito(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Eliminar Nota de Credito"), QString(), QStringLiteral("C")});
    if (!e)
        return;
    credito &c = *p.objetos()->creditos;
    const int cod = c.doy_Codigo(e->tipo, e->numero, e->serie);
    if (cod <= 0) {
        mensaje_error(QStringLiteral("Esa Nota de Credito no existe"));
        return;
    }
    const QString numero = QString::number(e->numero);
    if (!confirmo(QStringLiteral("Confirma eliminar Nota de Credito ") + numero))
        return;
    const QString negativa = c.eliminar(cod);
    if (negativa.isEmpty())
        informo(QStringLiteral("Se ha eliminado con exito"));
    else
        mensaje_error(QStringLiteral("No se ha podido eliminar: ") + QStringLiteral("\n\r") + negativa);
}

void elimino_debito(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Eliminar Nota de Debito"), QStringLiteral("Nota de Debito :"), QString(),
                             false, QStringLiteral("Nota de Debito")});
    if (!e)
        return;
    debito &d = *p.objetos()->debitos;
    const QString numero = QString::number(e->numero);
    if (!d.existe(e->numero)) {
        mensaje_error(QStringLiteral("Esa Nota de Debito no existe"));
        return;
    }
    if (!confirmo(QStringLiteral("Confirma eliminar Nota de Debito ") + numero))
        return;
    if (d.eliminar(e->numero))
        informo(QStringLiteral("Se ha eliminado con exito"));
}

// ---------------------------------------------------------------- paper print, export and import

namespace {

// The export folder: DIREXP of section EXPFAC of "orvelin.ini" (the working
// folder's, else the system-wide one; the name matched without regard to
// case).
QString carpeta_exportacion()
{
    return leo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("EXPFAC"), QStringLiteral("DIREXP"))
        .trimmed();
}

// How a chosen document loaded.
enum class Carga {
    Cargado,
    NoExiste, // told with the kind's message
    Callado,  // the command ends without a word
};

// The CFE whose stored PDF prints instead of the paper text. A document
// stored without a series is a CFE of series "A", and so is its PDF named.
struct CfeGuardado {
    QString tipo;
    QString serie;
    int numero = 0;
};

// What the print command of a kind does with the chosen document.
struct PapelDocumento {
    Picker picker;
    QString noExiste;     // error when there is no such document
    QString sinPlantilla; // error when its print text cannot be written
    const char *archivo;  // its print file in dir_trabajo
    LeyendaVia via;
    std::function<Carga(ObjetosGlobales &, const Elegido &)> cargo;
    // The print text into dir_trabajo; aviso tells the lines it had no room for.
    std::function<bool(ObjetosGlobales &, QString &aviso)> escribo;
    std::function<CopiasPapel(numeros &)> copias;
    // In production, the CFE of an electronic document (one of no internal
    // kind); empty or nullopt: the paper text prints.
    std::function<std::optional<CfeGuardado>(ObjetosGlobales &)> cfe;
};

PapelDocumento papel_factura()
{
    return {
        kFacturaImpresa(),
        QStringLiteral("Esa factura no existe"),
        QStringLiteral("Error de Impresion: No se pudo abrir el archivo de impresion."),
        kImpresionFactura,
        LeyendaVia::Factura,
        [](ObjetosGlobales &og, const Elegido &e) { return cargo_factura(og, e) ? Carga::Cargado : Carga::NoExiste; },
        [](ObjetosGlobales &og, QString &aviso) { return og.facturas->imprime_fact(dir_trabajo, &aviso); },
        copias_papel_factura,
        [](ObjetosGlobales &og) -> std::optional<CfeGuardado> {
            const factura &f = *og.facturas;
            // A proforma has no CFE yet, whatever type it is to become.
            if (es_tipo_interno(f.TipoCFE) || f.numero == 0)
                return std::nullopt;
            return CfeGuardado{f.TipoCFE, en_serie(f.Serie), f.numero};
        }};
}

PapelDocumento papel_credito()
{
    return {{QStringLiteral("Imprimir Nota de Credito"), QStringLiteral("Nota de Credito:"), QStringLiteral("C")},
            QStringLiteral("Esa Nota de Credito no existe"),
            QStringLiteral("Error de Impresion: No se pudo abrir archivo de Impresion"),
            kImpresionCredito,
            LeyendaVia::Nota,
            [](ObjetosGlobales &og, const Elegido &e) {
                credito &c = *og.creditos;
                const int cod = c.doy_Codigo(e.tipo, e.numero, e.serie);
                c.inicializo();
                return cod > 0 && c.cargo(cod) ? Carga::Cargado : Carga::NoExiste;
            },
            [](ObjetosGlobales &og, QString &aviso) { return og.creditos->imprime_nota(dir_trabajo, &aviso); },
            copias_papel_credito,
            [](ObjetosGlobales &og) -> std::optional<CfeGuardado> {
                const credito &c = *og.creditos;
                if (c.TipoCFE == u"C01")
                    return std::nullopt;
                return CfeGuardado{c.TipoCFE, en_serie(c.Serie), c.numero};
            }};
}

// Paper debit notes are found by their number and print with the invoices'
// copies; they have no CFE.
PapelDocumento papel_debito()
{
    return {{QStringLiteral("Imprimir Nota de Debito"), QStringLiteral("Nota de Debito:"), QString(), false,
             QStringLiteral("Nota de Debito")},
            QStringLiteral("Esa Nota de Debito no existe"),
            QStringLiteral("Error de Impresion: No se pudo abrir archivo de Impresion"),
            kImpresionDebito,
            LeyendaVia::Nota,
            [](ObjetosGlobales &og, const Elegido &e) {
                debito &d = *og.debitos;
                if (!d.existe(e.numero))
                    return Carga::NoExiste;
                return d.cargo(e.numero) ? Carga::Cargado : Carga::Callado;
            },
            [](ObjetosGlobales &og, QString &aviso) { return og.debitos->imprime_debito(dir_trabajo, &aviso); },
            copias_papel_factura,
            {}};
}

// The print command of a kind: the chosen document's print text written,
// then, after the printer chooser, its copies printed with their caption
// lines; in production an electronic document prints its stored PDF instead,
// with no print text.
void imprimo_documento(TPrincipal &p, const PapelDocumento &k)
{
    const auto e = elijo(p, k.picker);
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    switch (k.cargo(og, *e)) {
    case Carga::NoExiste:
        mensaje_error(k.noExiste);
        return;
    case Carga::Callado:
        return;
    case Carga::Cargado:
        break;
    }
    // The paper text only for the paper: a stored PDF needs no template.
    const std::optional<CfeGuardado> cfe = og.configEFact->Ambiente == 2 && k.cfe ? k.cfe(og) : std::nullopt;
    QString aviso;
    if (!cfe && !k.escribo(og, aviso)) {
        mensaje_error(k.sinPlantilla);
        return;
    }
    if (!imprimo_aunque_falten_lineas(aviso))
        return;
    const CopiasPapel copias = k.copias(*og.numeros);
    if (cfe) {
        const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), copias.copias);
        if (!eleccion)
            return;
        const QString falla = og.configEFact->imprimir_PDF(false, cfe->tipo, cfe->serie, QString::number(cfe->numero),
                                                           eleccion->printer, copias.copias);
        if (!falla.isEmpty())
            mensaje_error(falla);
        return;
    }
    if (!imprimo_en_papel(copias, QDir(dir_trabajo).filePath(QLatin1String(k.archivo)), k.via))
        mensaje_error(k.sinPlantilla);
}

// The export kinds, as the export picker numbers them.
enum class Exportable { Factura = 1, Recibo = 2, Credito = 3 };

// How a kind's print file is exported.
struct Exportacion {
    const char *archivo; // the print file its print text fills in dir_trabajo
    QString prefijo;     // the export file: prefix, number, extension
    QString extension;
    QString asunto;      // the mail's subject, before the number
    QString noSeElimina; // an earlier export in dir_trabajo that cannot go
    // The document of that key (a receipt's number) loaded, its print text
    // written; its number, or 0 when either fails. aviso receives the
    // warning of lines its template had no room for (empty when all fit).
    std::function<int(ObjetosGlobales &, int, QString *aviso)> preparo;
};

Exportacion exportacion(Exportable k)
{
    switch (k) {
    case Exportable::Recibo:
        return {kImpresionRecibo,
                QStringLiteral("Rec"),
                QStringLiteral(".rex"),
                QStringLiteral("Recibo para imprimir "),
                QStringLiteral("El sistema no puede eliminar el recibo exportado anteriormente."),
                [](ObjetosGlobales &og, int numero, QString *aviso) {
                    recibo &r = *og.recibos;
                    r.inicializo();
                    return r.cargo(numero) && r.imprime_rec(dir_trabajo, aviso) ? r.numero : 0;
                }};
    case Exportable::Credito:
        return {kImpresionCredito,
                QStringLiteral("Not"),
                QStringLiteral(".nex"),
                QStringLiteral("Nota de credito para imprimir "),
                QStringLiteral("El sistema no puede eliminar la nota exportada anteriormente."),
                [](ObjetosGlobales &og, int cod, QString *aviso) {
                    credito &c = *og.creditos;
                    c.inicializo();
                    return c.cargo(cod) && c.imprime_nota(dir_trabajo, aviso) ? c.numero : 0;
                }};
    case Exportable::Factura:
        break;
    }
    return {kImpresionFactura,
            QStringLiteral("Fact"),
            QStringLiteral(".fex"),
            QStringLiteral("Factura para imprimir "),
            QStringLiteral("El sistema no puede eliminar la factura exportada anteriormente."),
            [](ObjetosGlobales &og, int cod, QString *aviso) {
                factura &f = *og.facturas;
                f.inicializar();
                return f.cargo1(cod) && f.imprime_fact(dir_trabajo, aviso) ? f.numero : 0;
            }};
}

// How putting a written print file into the export folder went.
enum class Exportado { Hecho, NoSeElimina, NoSeRenombra, NoSeCopia };

// Renames the kind's print file in dir_trabajo to its export name for that
// number, copies it into the export folder (replacing an earlier export of
// that name once the copy is whole) and deletes the local one. The export
// folder's copy is what the mail program gets: it reads its attachments
// after the hand-over, so that copy stays. vez is how many documents of one
// list export have had that number so far: numbers repeat across CFE types
// (e-Ticket 15 and e-Factura 15), and the second of them goes as
// "Fact15_2.fex" instead of over the first.
Exportado exporto_archivo(const Exportacion &k, int numero, const QString &carpeta, QString &exportado, int vez = 1)
{
    const QString nombre =
        k.prefijo + QString::number(numero) + (vez > 1 ? QStringLiteral("_%1").arg(vez) : QString()) + k.extension;
    const QString local = QDir(dir_trabajo).filePath(nombre);
    if (QFile::exists(local) && !QFile::remove(local))
        return Exportado::NoSeElimina;
    if (!QFile::rename(QDir(dir_trabajo).filePath(QLatin1String(k.archivo)), local))
        return Exportado::NoSeRenombra;
    exportado = QDir(carpeta).filePath(nombre);
    // An export folder that is the working folder itself (under any
    // spelling) already holds the file: removing the "old copy" there would
    // delete the export.
    if (QFileInfo(exportado).canonicalFilePath() == QFileInfo(local).canonicalFilePath())
        return Exportado::Hecho;
    // An earlier export of that name is replaced only by a whole copy: a
    // copy that fails leaves it there.
    const bool copiado = archivo_copiado(local, exportado);
    QFile::remove(local);
    return copiado ? Exportado::Hecho : Exportado::NoSeCopia;
}

// Hands the message to the mail program; when it cannot, the export folder
// opens instead, and when that cannot either the clerk is told where the
// export is.
void envio_exportacion(TMAPIMail &mail, const QString &carpeta)
{
    if (!mail.Send() && !orv::abro_url(QUrl::fromLocalFile(carpeta)))
        mensaje_error(QStringLiteral("No se pudo abrir el programa de correo ni la carpeta de exportacion ") + carpeta +
                      QStringLiteral(". El archivo exportado quedo en esa carpeta."));
}

} // namespace

void imprimo_factura(TPrincipal &p) { imprimo_documento(p, papel_factura()); }

void imprimo_credito(TPrincipal &p) { imprimo_documento(p, papel_credito()); }

void imprimo_debito(TPrincipal &p) { imprimo_documento(p, papel_debito()); }

void imprimo_recibo(TPrincipal &p)
{
    const auto e = elijo(p, {QStringLiteral("Imprimir Recibo"), QStringLiteral("Recibo:"), QString()});
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    recibo &r = *og.recibos;
    if (!r.existe(e->numero)) {
        mensaje_error(QStringLiteral("Ese recibo no existe"));
        return;
    }
    r.inicializo();
    og.pagos->inicializar();
    if (!r.cargo(e->numero))
        return;
    og.pagos->cargo_pagos(e->numero);
    // With a report template the receipt's PDF is made and opened.
    if (r.tienePlantillaFR3()) {
        r.imprimir_pdf(og.configEFact->dirRecibos, r.xml_recibo(), true, og.configEFact->Agregar_Fuentes);
        return;
    }
    const QString error = QStringLiteral("No se pudo abrir el archivo de configuracion de recibo");
    QString aviso;
    if (!r.imprime_rec(dir_trabajo, &aviso)) {
        mensaje_error(error);
        return;
    }
    if (!imprimo_aunque_falten_lineas(aviso))
        return;
    if (!imprimo_recibo_en_papel(og.numeros->copias_recibo(),
                                 QDir(dir_trabajo).filePath(QLatin1String(kImpresionRecibo))))
        mensaje_error(error);
}

void exporto_factura(TPrincipal &p)
{
    const QString carpeta = carpeta_exportacion();
    if (carpeta.isEmpty()) {
        mensaje_error(QStringLiteral("Directorio de Exportación no definido"));
        return;
    }
    const auto e = elijo(p, kFacturaImpresa());
    if (!e)
        return;
    ObjetosGlobales &og = *p.objetos();
    if (!cargo_factura(og, *e)) {
        mensaje_error(QStringLiteral("Esa factura no existe"));
        return;
    }
    QString aviso;
    if (!og.facturas->imprime_fact(dir_trabajo, &aviso)) {
        mensaje_error(QStringLiteral("Error de Exportacion: No se pudo abrir el archivo de impresion."));
        return;
    }
    // The exported file prints as it is: asked as the print asks.
    if (!aviso.isEmpty() && !confirmo_aviso(aviso + QStringLiteral("\n¿Exporta de todos modos?")))
        return;
    const Exportacion k = exportacion(Exportable::Factura);
    QString exportado;
    switch (exporto_archivo(k, e->numero, carpeta, exportado)) {
    case Exportado::NoSeElimina:
        mensaje_error(k.noSeElimina);
        return;
    case Exportado::NoSeRenombra:
        mensaje_error(QStringLiteral("Error, no pudo renombrar archivo"));
        return;
    case Exportado::NoSeCopia:
        mensaje_error(QStringLiteral("No se pudo copiar la impresion a la carpeta de exportacion: ") + exportado);
        return;
    case Exportado::Hecho:
        break;
    }
    TMAPIMail mail;
    mail.Attachments << exportado;
    mail.Subject = k.asunto + QString::number(e->numero);
    envio_exportacion(mail, carpeta);
}

void exporto_lista(TPrincipal &p, int tipo)
{
    const QString carpeta = carpeta_exportacion();
    if (carpeta.isEmpty()) {
        mensaje_error(QStringLiteral("Directorio de Exportación no definido"));
        return;
    }
    ObjetosGlobales &og = *p.objetos();
    TfrmExportFactLista form(*og.clientes1, *og.monedas, *og.reportes, &p);
    form.tipo = tipo;
    form.FormActivate();
    if (orv::dialogs().exec(form) != QDialog::Accepted)
        return;
    const Exportacion k = exportacion(Exportable(tipo));
    TMAPIMail mail;
    QString ultimo;
    // A document left out of the message is told: the office that prints
    // the message would otherwise never know it is missing.
    QStringList faltan;
    QHash<int, int> veces; // documents exported so far under each number
    for (const TfrmExportFactLista::Elegido &e : form.elegidos()) {
        // Each row carries its document's key (a receipt's number): the
        // number shown is no invoice's or note's key.
        QString aviso;
        const int numero = e.id.codigo > 0 ? k.preparo(og, int(e.id.codigo), &aviso) : 0;
        if (numero == 0) {
            faltan << e.numero;
            continue;
        }
        // The office that imports the file prints it as it stands: lines
        // its template had no room for would be missing under the total.
        if (!aviso.isEmpty() && !confirmo_aviso(QStringLiteral("Documento ") + e.numero + QStringLiteral(": ") + aviso +
                                                QStringLiteral("\n¿Lo exporta de todos modos?"))) {
            faltan << e.numero;
            continue;
        }
        QString exportado;
        switch (exporto_archivo(k, numero, carpeta, exportado, ++veces[numero])) {
        case Exportado::NoSeElimina:
            mensaje_error(k.noSeElimina);
            return;
        case Exportado::Hecho:
            mail.Attachments << exportado;
            ultimo = e.numero;
            break;
        case Exportado::NoSeRenombra:
        case Exportado::NoSeCopia:
            faltan << e.numero;
            break;
        }
    }
    const QString noExportados = QStringLiteral("Documentos no exportados: ") + faltan.join(QStringLiteral(", "));
    if (mail.Attachments.isEmpty()) {
        mensaje_error(QStringLiteral("No se pudo exportar ningun documento y no se envio el correo.\n") + noExportados);
        return;
    }
    if (!faltan.isEmpty())
        mensaje_error(noExportados);
    mail.Subject = k.asunto + ultimo;
    envio_exportacion(mail, carpeta);
}

void importo_impresion(TPrincipal &p, int tipo)
{
    TfrmImportarImpFactura form(&p);
    form.carpeta = carpeta_exportacion();
    if (tipo == int(Exportable::Recibo)) {
        form.setWindowTitle(QStringLiteral("Importar Impresion de Recibo"));
        form.filtro = QStringLiteral("*.rex");
    } else if (tipo == int(Exportable::Credito)) {
        form.setWindowTitle(QStringLiteral("Importar Impresion de Nota de credito"));
        form.filtro = QStringLiteral("*.nex");
    }
    if (orv::dialogs().exec(form) != QDialog::Accepted)
        return;
    // Printed as text, another program's file would fill sheets with its
    // bytes, and a huge one would hold the workstation for hours.
    if (no_es_impresion(form.archivo())) {
        mensaje_error(QStringLiteral("Error de Impresion: El archivo ") + form.archivo() +
                      QStringLiteral(" no es una impresion exportada."));
        return;
    }
    numeros &n = *p.objetos()->numeros;
    bool impreso = false;
    switch (Exportable(tipo)) {
    case Exportable::Factura:
        impreso = imprimo_en_papel(copias_papel_factura(n), form.archivo(), LeyendaVia::FacturaImportada);
        break;
    case Exportable::Credito:
        impreso = imprimo_en_papel(copias_papel_credito(n), form.archivo(), LeyendaVia::Nota,
                                   QStringLiteral("Impresion de Nota de Credito"));
        break;
    case Exportable::Recibo:
        // The receipt's own copies, printed once.
        impreso = imprimo_recibo_en_papel(n.copias_recibo(), form.archivo());
        break;
    }
    if (!impreso)
        mensaje_error(QStringLiteral("Error de Impresion: No se pudo abrir el archivo ") + form.archivo());
}
