// SPDX-License-Identifier: LicenseRef-Orvelina
// WS_Factura's outside e-invoicing providers (kinds 4 and 5): the CFE built
// in the envelope from the parsed document, the request posted, the answer
// registered when it numbered the CFE.
#include "efactura/ws_factura.h"

#include "common/archivos.h"
#include "common/error.h"
#include "efactura/ajustesproveedores.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/esobre.h"
#include "efactura/numeroscfe.h"
#include "efactura/proveedorescfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the UCFE request carries when the branch has no codes of its own.
const QString kComercioUcfe = QStringLiteral("1");
const QString kTerminalUcfe = QStringLiteral("1");
// Used only for UCFE; SICFE takes the configured branch name as it stands, even when empty.
const QString kSucursalUcfe = QStringLiteral("CENTRAL");

// Names the provider in the clerk's messages: true gives "UCFE", false "SICFE".
QString nombre(bool ucfe) { return ucfe ? QStringLiteral("UCFE") : QStringLiteral("SICFE"); }

// The CFE type of a document letter: to a RUT receiver the e-Factura
// family, else the e-Ticket one; SICFE takes a receipt ("R") as an invoice.
QString tipo_cfe(const QString &letra, bool aRut, bool sicfe)
{
    // The third digit follows the letter (F 1, C 2, D 3). Example: "C" to a RUT receiver gives
    // "112", and "D" to anyone else gives "103".
    const QString base = aRut ? QStringLiteral("11") : QStringLiteral("10");
    if (letra == QLatin1String("F") || (sicfe && letra == QLatin1String("R")))
        return base + u'1';
    if (letra == QLatin1String("C"))
        return base + u'2';
    if (letra == QLatin1String("D"))
        return base + u'3';
    // Any other letter gives an empty type, including "R" under UCFE.
    return QString();
}

// Why the provider's answer brings no CFE: its refusal, or `sinRechazo`.
QString motivo(const RespuestaProveedor &r, const QString &sinRechazo)
{
    // A refusal "X" reads as "lo rechazó (X)". Without one, the caller's own reason is used.
    return !r.rechazo.isEmpty() ? QStringLiteral("lo rechazó (") + r.rechazo + u')' : sinRechazo;
}

} // namespace

// Rebuilds the envelope so that it holds this one document at item 0. That item is the one
// envio_ucfe, envio_sicfe and registro_respuesta read back, so this must run before them. Fact
// must already hold the parsed document.
QString WS_Factura::armo_cfe(Proveedor p)
{
    // A missing link is the caller's error and is raised, unlike refusals, which go to errores.
    if (!sobre_ || !config_)
        throw EOrvError(QStringLiteral("La entrega a un proveedor necesita el sobre y la configuración de e-factura"));
    const bool ucfe = p == Proveedor::Ucfe;
    WS_Fact &f = *Fact;
    const efactConfig &c = *config_;

    // Clearing first drops any earlier delivery's document, so item 0 is always this one.
    sobre_->Clear();
    sobre_->Rut_Emisor = f.RutEmisor;
    EDocumento &d = *sobre_->add();
    sobre_->idEmisor = QString::number(sobre_->Doy_Id_Emisor());

    // The fallbacks are written back into Fact because envio_ucfe takes the commerce and terminal
    // codes of its request from Fact, not from the configuration.
    if (ucfe) {
        f.CodComercio = c.CodComercio.isEmpty() ? kComercioUcfe : c.CodComercio;
        f.CodTerminal = c.CodTerminal.isEmpty() ? kTerminalUcfe : c.CodTerminal;
        f.Sucursal_Nombre = c.Sucursal_Nombre.isEmpty() ? kSucursalUcfe : c.Sucursal_Nombre;
    } else {
        f.Sucursal_Nombre = c.Sucursal_Nombre;
    }
    f.Sucursal_Codigo = c.sucursal;

    d.Codigo = f.codigo;
    d.Sucursal_Nombre = f.Sucursal_Nombre;
    d.Sucursal_Codigo = f.Sucursal_Codigo;
    d.Doc_Extranjero_Pdf = f.NDocCFECliente;
    d.Serie = f.serie;
    d.Numero = f.numero;
    // The reference is the document's internal number as text, e.g. 1234 gives "1234".
    d.Referencia = QString::number(f.numero);
    d.fecha = f.fecha;
    d.Rut_Emisor = c.rut;
    d.Nombre_Emisor = c.nombre;
    d.Domicilio_Fiscal = c.direccion;
    d.Ciudad = c.ciudad;
    d.Departamento = c.Departamento;
    d.Pais_Receptor = f.PaisCliente;
    d.Nombre_Receptor = f.NomCliente;
    d.Direccion_Receptor = f.DirCliente;
    d.Ciudad_Receptor = f.CiudadCliente;
    d.Tipo_moneda = f.monedaDGI;
    d.Tipo_cambio = cfe::a_fijo4(f.TipoCambio);
    d.Tasa_basica_iva = cfe::a_fijo4(f.TasaIvaBasico);
    d.Tasa_minima_iva = cfe::a_fijo4(f.TasaIvaMinimo);
    // Only UCFE gets the receiver's mail, country name, extra info, purchase id and the WS_Datos
    // block. SICFE instead gets gross amounts off and own collection when IndCobPropia is 1.
    if (ucfe) {
        d.Siempre_Envia_Receptor = c.Siempre_envia_receptor;
        d.Sucursal_Direccion = c.direccionSucursal;
        d.Nombre_Pais_Receptor = f.NombrePaisCliente;
        d.DireccionMail = f.emailFE;
        d.Info_adicional_receptor = f.CodCliExt;
        d.Nro_Identificador_Compra = f.CompraID;
        const WS_Datos &x = f.FDatos;
        d.TipoOper = x.Tipo_Oper;
        d.Folio = x.Folio;
        d.DUA = x.Dua;
        d.Carpeta = x.Carpeta;
        d.CarpetaCliente = x.CarpetaCliente;
        d.Cif = x.Cif;
        d.TCambio = x.TCambio;
        d.CifPesos = x.CifPesos;
        d.VNAPesos = x.VNAPesos;
        d.Transporte = x.Transporte;
        d.Deposito = x.Deposito;
        d.Bruto = x.Bruto;
        d.Aduana = x.Aduana;
        d.Recibos = x.Recibos;
        d.anticipo = x.Anticipo;
        d.saldo = x.Saldo;
        d.saldoPrevio = x.SaldoPrevio;
    } else {
        d.Indic_Montos_Brutos = 0;
        d.Indicador_cobranza_propia = f.IndCobPropia == 1;
    }

    // The receiver.
    const bool aRut = f.TDocClienteDGI == 2;
    d.TipoCFE = tipo_cfe(f.TipoDocImp, aRut, !ucfe);
    d.Tipo_doc_Receptor = aRut ? 2 : f.TDocClienteDGI;
    // RUT (2) and identity card (3) numbers go in the Uruguayan field; any other receiver kind
    // goes in the foreign one.
    if (aRut || f.TDocClienteDGI == 3)
        d.Nro_doc_Receptor_Uruguayo = f.NDocCliente;
    else
        d.Nro_doc_Receptor_Extranjero = f.NDocCliente;

    // Payment: credit over plazo days, or cash.
    d.Forma_Pago = 1;
    // TipoPago 1 is credit due plazo days after the date, so a plazo of 30 falls due 30 days
    // later. TipoPago 2 is cash due on the date itself. Any other value is cash with no due date.
    if (f.TipoPago == 1) {
        d.Fecha_Vencimiento = f.fecha.addDays(f.plazo);
        d.Forma_Pago = 2;
    } else if (f.TipoPago == 2) {
        d.Fecha_Vencimiento = f.fecha;
    }

    // Zero-amount lines are dropped for UCFE but kept for SICFE, where they are marked as
    // indicator 5 below. The test uses Importe, while the amounts come from Imponible.
    for (const WS_Linea &l : f.Lineas) {
        if (ucfe && l.Importe.es_cero())
            continue;
        ELinea &e = *d.Lineas.add();
        e.Nro_Linea = l.Numero;
        e.nombre_del_producto = l.TextoConcepto;
        e.cantidad = l.Cantidad;
        // Unit price and item amount both take Imponible; the quantity is carried separately.
        e.precio_unitario = e.Monto_Item = l.Imponible;
        e.Indicador_de_facturacion = l.IndFact;
        // UCFE only: a non-blank Rubro becomes the product code, of kind INT1.
        if (ucfe && !l.Rubro.trimmed().isEmpty()) {
            e.codigo_producto = l.Rubro;
            e.tipo_codigo_producto = QStringLiteral("INT1");
        }
        // A rounding line replaces the line's own indicator. An amount of zero or less gets 7 with
        // both values negated, so -0.30 is sent as 0.30. A positive amount gets 6.
        if (l.Redondeo) {
            e.nombre_del_producto = QStringLiteral("REDONDEO");
            e.redondeo = true;
            if (e.Monto_Item.signo() <= 0) {
                e.Indicador_de_facturacion = 7;
                e.Monto_Item = -e.Monto_Item;
                e.precio_unitario = -e.precio_unitario;
            } else {
                e.Indicador_de_facturacion = 6;
            }
        }
        // This runs last, so under SICFE a zero-amount rounding line still ends as 5.
        if (!ucfe && l.Importe.es_cero())
            e.Indicador_de_facturacion = 5;
    }
    for (const WS_DescuentoRecargo &x : f.DescRec) {
        DescuentoRecargo &dr = *d.DescuentosRecargos.add();
        dr.TipoDescRec = x.TipoDescRec;
        // The parsed kind is shifted up by one: 0 becomes 1.
        dr.tipo = x.tipo + 1;
        dr.Glosa = x.Glosa;
        dr.valor = x.valor;
        dr.IndicadorFacturacion = x.IndicadorFacturacion;
    }
    // Notes on an e-Factura (112, 113) refer to 111, and notes on an e-Ticket (102, 103) refer to
    // 101. Invoices get an empty referred type.
    const QString tipoReferido =
        d.TipoCFE == QLatin1String("112") || d.TipoCFE == QLatin1String("113")   ? QStringLiteral("111")
        : d.TipoCFE == QLatin1String("102") || d.TipoCFE == QLatin1String("103") ? QStringLiteral("101")
                                                                                 : QString();
    for (const WS_Aso_NC &a : f.Asos_NC) {
        Referencia &r = *d.Referencias.add();
        r.Serie = QStringLiteral("A");
        // Each referenced document has series "A". A number that is not numeric text reads as 0.
        r.Numero = a.Numero.trimmed().toInt();
        r.TipoDoc = tipoReferido;
    }

    // SICFE only: the adenda namespace prefix, and the receipt letter carried on to the CFE.
    if (!ucfe) {
        d.NS = QStringLiteral("nsAd");
        if (f.TipoDocImp == QLatin1String("R"))
            d.TipoDocImp = QStringLiteral("R");
    }
    const QString texto = d.Xml_EFactura(nullptr, ucfe, !ucfe, true);
    // The writer reports a refusal as text starting with 'E'. An empty return is what tells both
    // callers to stop.
    if (texto.startsWith(u'E')) {
        errores << (texto + QStringLiteral("\nDocumento Debe ser renviado manualmente"));
        return QString();
    }
    return texto;
}

// Builds the CFE, posts it and registers the answer. With consulta set it instead returns the
// provider's signed CFE in XmlResult. documento ends up holding the request, or the answer once
// one came.
bool WS_Factura::envio_ucfe(QStringList &documento, const QString &usuario, const QString &clave,
                            const QString &direccion, bool addSoapSecure, bool consulta)
{
    const QString cfe = armo_cfe(Proveedor::Ucfe);
    if (cfe.isEmpty())
        return false;
    const EDocumento &d = *sobre_->get_item(0);
    PedidoUcfe p;
    p.ns = proveedores::namespace_ucfe();
    p.consulta = consulta;
    p.adenda = Fact->Adenda;
    p.cfe = cfe;
    p.codComercio = Fact->CodComercio;
    p.codTerminal = Fact->CodTerminal;
    p.rutEmisor = Fact->RutEmisor;
    p.tipoCfe = d.TipoCFE;
    p.codigo = Fact->codigo;
    p.momento = EDocumento::ahora();
    p.seguridad = addSoapSecure;
    p.usuario = usuario;
    p.clave = clave;
    const QString pedido = pedido_ucfe(p);
    // If the post gets no answer, the list is left holding this request.
    documento = QStringList{pedido};

    // The support copies' key is the type plus the code. Type "111" with code 42 gives
    // ENV11142.xml, ENVSoap11142.xml and RES11142.xml.
    const QString n = d.TipoCFE + QString::number(Fact->codigo);
    copia(QStringLiteral("ENV") + n + QStringLiteral(".xml"), cfe);
    // The posted request was built above with the real password; only the support copy gets the
    // masked one.
    p.clave = QLatin1String(kClaveOculta);
    copia(QStringLiteral("ENVSoap") + n + QStringLiteral(".xml"), pedido_ucfe(p));

    soap::Pedido http;
    http.direccion = direccion;
    http.accion = p.ns + QStringLiteral("/ICfeService/Invoke");
    http.accionEntreComillas = false;
    // With the WS-Security token the credentials travel only in it.
    if (!addSoapSecure) {
        http.usuario = usuario;
        http.clave = clave;
    }
    soap::Llamada l;
    if (!posteo(http, pedido, n, documento, l))
        return false;
    // A query answer without the signed CFE is read as an ordinary answer, just to find the
    // reason.
    if (consulta) {
        if (!l.ok()) {
            errores << (QStringLiteral("La consulta al proveedor UCFE no tuvo respuesta: ") + l.motivo);
            return false;
        }
        XmlResult = leo_respuesta_consulta_ucfe(l.respuesta);
        if (XmlResult.isEmpty()) {
            const RespuestaProveedor r = leo_respuesta_ucfe(l.respuesta);
            errores << (QStringLiteral("La consulta al proveedor UCFE no devolvio el CFE firmado: ") +
                        motivo(r, !r.error.isEmpty() ? r.error : QStringLiteral("la respuesta no lo trae")));
            return false;
        }
        return true;
    }
    // A plain sending is registered only when the provider numbered it.
    return registro_respuesta(Proveedor::Ucfe, leo_respuesta_ucfe(l.respuesta), l);
}

// The SICFE credentials come from the settings, not from the caller. The user is checked before
// the envelope is touched, so a missing setting leaves the envelope as it was.
bool WS_Factura::envio_sicfe(QStringList &documento, const QString &direccion)
{
    PedidoSicfe p;
    p.usuario = proveedores::usuario_sicfe();
    p.clave = proveedores::clave_sicfe();
    if (p.usuario.isEmpty()) {
        errores << (QStringLiteral("Falta el usuario del proveedor SICFE (ajuste %1/SICFE_USUARIO).")
                        .arg(QLatin1String(proveedores::kSeccion)));
        return false;
    }
    const QString cfe = armo_cfe(Proveedor::Sicfe);
    if (cfe.isEmpty())
        return false;
    const EDocumento &d = *sobre_->get_item(0);
    p.ns = proveedores::namespace_sicfe();
    // The tenant is the configured terminal code.
    p.tenant = config_->CodTerminal;
    p.cfe = cfe_con_adenda_sicfe(cfe, Fact->Adenda);
    p.referencia = d.TipoCFE + QString::number(Fact->codigo);
    const QString pedido = pedido_sicfe(p);
    documento = QStringList{pedido};

    const QString n = d.TipoCFE + QString::number(Fact->codigo);
    copia(QStringLiteral("ENV") + n + QStringLiteral(".xml"), p.cfe);
    p.clave = QLatin1String(kClaveOculta);
    // This copy has a fixed name, so each SICFE sending overwrites the last one.
    copia(QStringLiteral("sicfeReq.xml"), pedido_sicfe(p));

    soap::Pedido http;
    http.direccion = direccion;
    http.accion = p.ns + QStringLiteral("ISICFEEmisor/EnvioCFE");
    soap::Llamada l;
    if (!posteo(http, pedido, n, documento, l))
        return false;
    return registro_respuesta(Proveedor::Sicfe, leo_respuesta_sicfe(l.respuesta), l);
}

// http is taken by value, so the content type and time-out set here stay local. Only status 0
// counts as no answer. An HTTP error still returns true and is left to the caller through l.ok().
bool WS_Factura::posteo(soap::Pedido http, const QString &pedido, const QString &n, QStringList &documento,
                        soap::Llamada &l)
{
    http.tipoContenido = QStringLiteral("text/xml;charset=UTF-8");
    http.espera = TiempoEspera;
    l = soap::llamo(http, pedido);
    if (l.estado == 0) {
        errores << (QStringLiteral("Servidor en : ") + http.direccion + QStringLiteral(" no responde: ") + l.motivo);
        return false;
    }
    documento = QStringList{l.texto};
    copia(QStringLiteral("RES") + n + QStringLiteral(".xml"), l.texto);
    return true;
}

// r comes by value so a transport failure can replace its error. The checks run in order: first
// any error, then no number, and only then does the envelope register.
bool WS_Factura::registro_respuesta(Proveedor p, RespuestaProveedor r, const soap::Llamada &l)
{
    // A fault or an HTTP error says more than what could be read of it.
    if (!l.ok())
        r.error = l.motivo;
    const QString &texto = l.texto;
    const QString quien = QStringLiteral("El proveedor ") + nombre(p == Proveedor::Ucfe);
    if (!r.error.isEmpty()) {
        errores << (quien + QStringLiteral(" no numeró el documento: ") + r.error +
                    QStringLiteral("\nDocumento Debe ser renviado manualmente"));
        return false;
    }
    // An answer that numbered nothing is kept for support beside the PDFs.
    if (r.Numero == 0)
        guardo_respuesta(texto);
    // At this point an answer with Numero 0 has already been kept beside the PDFs.
    if (!r.numerada()) {
        errores << (quien + QStringLiteral(" no numeró el documento: ") +
                    motivo(r, QStringLiteral("la respuesta no trae número de CFE")) +
                    QStringLiteral("\nDocumento Debe ser renviado manualmente"));
        return false;
    }

    // The provider's numbering, CAE and security code go into item 0. The adenda, the print flags
    // and the PDF folder are set before registering.
    EDocumento &d = *sobre_->get_item(0);
    d.Serie = r.Serie;
    d.Numero = r.Numero;
    d.Link = r.Link;
    d.QR = r.QR;
    d.Cae_Id = r.Cae_Id;
    d.CaeNroDesde = r.CaeNroDesde;
    d.CaeNroHasta = r.CaeNroHasta;
    d.CaeFechaVenc = r.CaeFechaVenc;
    d.CodSeg = r.CodSeg;
    d.Adenda.add_adenda(Fact->Adenda);
    sobre_->Separa_Redondeo = config_->Separa_redondeo;
    sobre_->Imprimir_Desc_Rec = config_->ImpresionDescRec;
    sobre_->DirPdf = config_->dirPdf;
    try {
        sobre_->Registro_Documentos(false, true);
    } catch (const std::exception &e) {
        // The provider issued the CFE: its answer is the only record of the
        // number, CAE and security code, and is not lost with the register.
        const QString archivo = guardo_respuesta(texto);
        errores << (quien +
                    QStringLiteral(" numeró el CFE %1 %2 %3, pero su respuesta no se pudo registrar: ")
                        .arg(d.TipoCFE, d.Serie, QString::number(d.Numero)) +
                    exceptionText(e) +
                    (archivo.isEmpty() ? QString() : QStringLiteral("\nSu respuesta quedó guardada en ") + archivo));
        return false;
    }
    // The envelope's reports are passed on even on success, for the caller to show.
    for (const QString &e : sobre_->errores())
        errores << e;
    return true;
}

// The file is named after the document key: code 42 gives 42.err in the PDF folder. Truncating
// replaces an earlier answer for the same document, and a short write counts as failure.
QString WS_Factura::guardo_respuesta(const QString &texto)
{
    if (config_->dirPdf.trimmed().isEmpty())
        return QString();
    const QString archivo = QDir(config_->dirPdf).filePath(QString::number(Fact->codigo) + QStringLiteral(".err"));
    QFile f(archivo);
    const QByteArray bytes = texto.toUtf8();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        errores << (QStringLiteral("No se pudo guardar respuesta de Error al Numerar.\n\nArchivo: ") + archivo);
        return QString();
    }
    return archivo;
}

// Nothing is copied when the support folder is not a directory. The result of writing is ignored.
void WS_Factura::copia(const QString &archivo, const QString &texto) const
{
    const QString carpeta = proveedores::carpeta_copias();
    if (!QFileInfo(carpeta).isDir())
        return;
    // A copy for support; one that cannot be written is only missing. The
    // folder may be shared by the users of the workstation: a link another
    // user left there under the copy's name is not written through.
    (void)archivo_grabado(QDir(carpeta).filePath(archivo), texto.toUtf8());
}
