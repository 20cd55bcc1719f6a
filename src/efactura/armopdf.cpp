// SPDX-License-Identifier: LicenseRef-Orvelina
// The PDF of one CFE: the document copied into the printed CFE (PdfEFact),
// codes turned into printed words, every total read from the totals the CFE
// writer added (CalculosEnvioDGI), long line texts split, the global
// discounts and surcharges, the payments and the QR picture, laid out by the
// template of its CFE type. The document itself is only read.
#include "efactura/armopdf.h"

#include "common/tlogfile.h"
#include "efactura/calculosdocumento.h"
#include "efactura/edocumento.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"
#include "report/formatos.h"
#include "report/imagenes.h"
#include "report/pdfefact.h"

#include <QImage>

namespace {

double d(const Dinero &x) { return x.a_double(); }

QString dos_decimales(const Dinero &x) { return orv::rep::formato_numero(QStringLiteral("#,##0.00"), d(x)); }

// How much of a long line text goes on one printed line: `ancho`
// characters, never half of a character of two UTF-16 units (an emoji, a
// rare ideograph), which would print as two unreadable marks.
qsizetype corte_de_linea(const QString &texto, int ancho)
{
    if (texto.size() <= ancho)
        return texto.size();
    qsizetype corte = ancho;
    if (texto.at(corte - 1).isHighSurrogate())
        corte += corte > 1 ? -1 : 1;
    return corte;
}

void anoto(const FuentesPdf &f, const QString &linea)
{
    if (f.log)
        f.log->Log(linea);
}

// The QR image: the document's own base64 text, else the stored one; the
// bytes are the image file as the service sent it (PNG or bitmap).
QImage imagen_qr(const EDocumento &doc, const FuentesPdf &f)
{
    const QByteArray bytes = !doc.QR.isEmpty() ? QByteArray::fromBase64(doc.QR.toLatin1())
                             : f.qr_guardado   ? f.qr_guardado(doc.TipoCFE, doc.Serie, doc.Numero)
                                               : QByteArray();
    const QImage img = imagen_de_bytes(bytes);
    if (!bytes.isEmpty() && img.isNull())
        anoto(f, QStringLiteral("QR ilegible"));
    return img;
}

} // namespace

bool EDocumento::armo_PDF(const QString &archivo, PdfEFact &pdf, bool separaRedondeo, int modoDescRec,
                          bool ajustarAdenda, const FuentesPdf &fuentes)
{
    TCalculosDocumentoEnvioDGI &t = CalculosEnvioDGI;
    // 1-2.
    t.setTipoCfe(TipoCFE);
    pdf.ignorarCeroEnImpresionCantidad = ignorarCeroEnImpresionCantidad;
    pdf.ignorarCeroEnImpresionLineas = ignorarCeroEnImpresionLineas;
    pdf.agregarRetencionesPercepcionesEnLineas = agregarRetencionesPercepcionesEnLineas;
    pdf.Imprimir_Guion = Imprimir_Guion;
    pdf.Agregar_Fuentes = Agregar_Fuentes;
    pdf.Pagos_a_Cuenta = Pagos_a_Cuenta;
    pdf.Indicador_cobranza_propia = Indicador_cobranza_propia;

    // 3-6. The type and number.
    const bool sinPago = TipoCFE == QLatin1String("182") || TipoCFE == QLatin1String("181");
    pdf.TipoPago = sinPago ? 0 : Forma_Pago;
    pdf.TipoDoc = fuentes.tipos ? fuentes.tipos->doy_Nombre_Impr(TipoCFE) : TipoCFE;
    // A type stored without a printable name is titled by its name.
    if (fuentes.tipos && pdf.TipoDoc.trimmed().isEmpty())
        pdf.TipoDoc = fuentes.tipos->doy_Nombre(TipoCFE);
    pdf.TipoDocCodigo = TipoCFE;
    if (Indicador_cobranza_propia)
        pdf.TipoDoc += QStringLiteral(" COBRANZA");
    pdf.Serie = Serie;
    pdf.numero = Numero;
    if (proforma || Numero == 0)
        pdf.TipoDoc = fuentes.TextoProforma.trimmed().isEmpty() ? QStringLiteral("Borrador de ") + pdf.TipoDoc
                                                                : fuentes.TextoProforma;

    // 7-9. The receiver.
    pdf.RutReceptor = Pais_Receptor == QLatin1String("UY") ? Nro_doc_Receptor_Uruguayo : Nro_doc_Receptor_Extranjero;
    pdf.Pais = Pais_Receptor;
    if (Tipo_doc_Receptor == 2) {
        pdf.TipoDocReceptor = QStringLiteral("RUT COMPRADOR");
    } else {
        pdf.TipoDocReceptor = QStringLiteral("CONSUMO FINAL");
        if (Tipo_doc_Receptor == 3) {
            pdf.RutReceptor = QStringLiteral("C.I. : ") + Nro_doc_Receptor_Uruguayo;
        } else if (!Doc_Extranjero_Pdf.isEmpty()) {
            pdf.RutReceptor = Doc_Extranjero_Pdf;
            if (!TipoDocReceptorPdf.isEmpty())
                pdf.TipoDocReceptor = TipoDocReceptorPdf;
        } else if (pdf.RutReceptor.isEmpty()) {
            // The number the CFE names its receiver by (a foreign tax number,
            // a passport), whatever the country: left out, a company abroad
            // would print as an anonymous buyer.
            pdf.RutReceptor =
                Nro_doc_Receptor_Uruguayo.isEmpty() ? Nro_doc_Receptor_Extranjero : Nro_doc_Receptor_Uruguayo;
        }
    }
    pdf.ciudadCliente = Ciudad_Receptor;
    pdf.DirSucursal = Sucursal_Direccion;
    pdf.DirRecptor = Direccion_Receptor;
    pdf.CLIENTE = Nombre_Receptor;
    pdf.clienteSucursal = sucursal_Receptor;
    pdf.Info_adicional_receptor = Info_adicional_receptor;
    pdf.Referencia = Referencia;
    pdf.ReferenciaNcNd = fuentes.tipos ? Referencias.Doy_Texto_impresion(*fuentes.tipos) : QString();
    pdf.CODCLI = CodCli;
    pdf.MONEDA = Tipo_moneda;
    pdf.FECHA = fecha.toString(QStringLiteral("dd/MM/yyyy"));

    // 10. Totals, as the CFE writer added them.
    pdf.TOTAL = d(t.MntTotalImp());
    pdf.TOTALPAG = d(t.MntPagarImp());
    pdf.TOTALBOLETA = d(t.MntTotalBoletaImp());
    pdf.TOTALEX = d(t.MntExpoyAsim() + t.MntNoGrv());
    pdf.TOTALEXENTO = d(t.MntNoGrv());
    pdf.TOTALEXPO = d(t.MntExpoyAsim());
    pdf.TOTALIVAENSUSPENSO = d(t.MntIvaEnSusp());
    pdf.TOTALIVAENSUSPENSONETO = d(t.MntIvaEnSusp());
    pdf.TOTALNF = d(t.MontoNF() - t.Redondeo());
    pdf.TOTALGR = d(t.MntNetoIvaTasaMin() + t.MntNetoIVATasaBasica());
    pdf.TOTALGRBAS = d(t.MntNetoIVATasaBasica());
    pdf.TOTALGRMIN = d(t.MntNetoIvaTasaMin());
    pdf.TOTALGRBASBRUTO = d(t.GetMontoNetoIndicador(3));
    pdf.TOTALGRMINBRUTO = d(t.GetMontoNetoIndicador(2));
    pdf.TOTALIVA = d(t.MntIVATasaMin() + t.MntIVATasaBasica());
    pdf.TOTALIVABAS = d(t.MntIVATasaBasica());
    pdf.TOTALIVAMIN = d(t.MntIVATasaMin());
    pdf.TASAIVABAS = d(t.Tasa_Iva_Basico());
    pdf.TASAIVAMIN = d(t.Tasa_Iva_Minimo());

    // 11-13.
    pdf.CodSeg = CodSeg;
    pdf.vencimiento = Fecha_Vencimiento.startOfDay();
    pdf.CaeId = Cae_Id;
    pdf.CaeDesde = CaeNroDesde;
    pdf.CaeHasta = CaeNroHasta;
    pdf.CaeVenc = CaeFechaVenc;
    pdf.Adenda = Adenda.get_Text(ajustarAdenda);
    pdf.Separa_redondeo = separaRedondeo;
    pdf.Proveedor = Proveedor;
    pdf.TipoOper = TipoOper;
    pdf.DUA = DUA;
    pdf.Folio = Folio;
    pdf.Carpeta = Carpeta;
    pdf.CarpetaCliente = CarpetaCliente;
    pdf.Cif = Cif;
    pdf.Vna = VNA;
    pdf.TCambio = TCambio;
    pdf.CifPesos = CifPesos;
    pdf.VNAPesos = VNAPesos;
    pdf.Transporte = Transporte;
    pdf.Deposito = Deposito;
    pdf.Bruto = Bruto;
    pdf.Aduana = Aduana;
    pdf.Recibos = Recibos;
    pdf.anticipo = anticipo;
    pdf.saldo = saldo;
    pdf.saldoPrevio = saldoPrevio;
    pdf.anticipoPrevio = anticipoPrevio;
    pdf.IDDOCUMENTO = IdDocumento;
    pdf.Nro_Identificador_Compra = Nro_Identificador_Compra;
    pdf.movimiento = movimiento;
    pdf.permiso = permiso;
    pdf.codigoCliente = codigoCliente;
    pdf.anp = anp;
    pdf.referenciasStock = ReferenciasStock;
    pdf.TcDua = d(tcDua);

    // 14. The printed blocks are copies: printing never changes the document.
    pdf.ClienteExtendido = ClienteExtendido;
    pdf.ClienteExtendido << Nombre_Receptor << Direccion_Receptor;
    pdf.DestinatarioExtendido = DestinatarioExtendido;
    pdf.DestinatarioExtendido << Lugar_destino_o_entrega;
    pdf.Observaciones = Observaciones;
    pdf.PesoNeto = PesoNeto;
    pdf.PesoBruto = PesoBruto;
    pdf.Bultos = Bultos;
    pdf.empresa = empresa;
    pdf.ejecutivosDeCuenta = ejecutivosDeCuenta;

    // 15-16.
    pdf.qr = imagen_qr(*this, fuentes);
    pdf.RutEmisor = Rut_Emisor;
    pdf.NombreEmisor = Nombre_Emisor;
    // The rate as the CFE carries it: three decimals, half-way cases to the
    // even neighbour (the print would round them up).
    pdf.TC = d(cfe::de_fijo4(Tipo_cambio).redondeado(3));
    pdf.tcFact = tcDua > 0 ? d(tcDua) : d(cfe::de_fijo4(Tipo_cambio_Fact));
    pdf.Lugar_destino_o_entrega = Lugar_destino_o_entrega;

    // 17-18. Lines.
    pdf.Inicializo();
    const bool resguardo = TipoCFE == QLatin1String("182");
    const bool bruto = Indic_Montos_Brutos == 1;
    // A gross amount less its VAT; a net amount is already without it.
    const auto sin_iva = [bruto](const Dinero &monto, const Dinero &tasa) {
        return d(bruto ? cfe::r2(monto / ((tasa + 100) / 100)) : monto);
    };
    // The VAT rate of a line: its own when it carries one, else the rate of
    // its billing indicator (minimum, basic), as the document's totals took it.
    const auto tasa_de = [&](const ELinea &l) {
        if (l.tasa != 0)
            return l.tasa;
        switch (l.Indicador_de_facturacion) {
        case 2:
            return t.Tasa_Iva_Minimo();
        case 3:
            return t.Tasa_Iva_Basico();
        default:
            return Dinero();
        }
    };
    for (const ELinea &l : Lineas) {
        PdfLineaEFact &p = pdf.Lineas.add();
        const QString texto = l.descripcion_adicional.isEmpty() ? l.nombre_del_producto : l.descripcion_adicional;
        QString resto;
        if (caracteres_por_linea > 0 && !resguardo) {
            const qsizetype corte = corte_de_linea(texto, caracteres_por_linea);
            p.Linea = texto.left(corte);
            resto = texto.mid(corte);
        } else {
            p.Linea = texto;
        }
        p.DescripcionAdicional = l.DscItem;
        p.Unitario = d(l.precio_unitario);
        const Dinero tasa = resguardo ? l.tasa : tasa_de(l);
        // The billing documents give no unit price with VAT: it is the unit
        // price with the line's rate (in gross mode the price already is).
        if (!l.precio_unitario_con_iva.es_cero() || resguardo)
            p.Unitario_con_iva = d(l.precio_unitario_con_iva);
        else
            p.Unitario_con_iva = d(bruto ? l.precio_unitario : l.precio_unitario * (tasa + 100) / 100);
        if (!resguardo) {
            p.Valor = d(l.Monto_Item);
            p.ValorSinIva = sin_iva(l.Monto_Item, tasa);
        } else if (const RetencPercep *r = l.Retenciones_Percepciones.get_item(0)) {
            if (p.Linea.isEmpty())
                p.Linea = r->CodRet + QStringLiteral(" Tasa: ") + orv::rep::str_fijo(d(r->Tasa), 6, 2).trimmed() +
                          QStringLiteral(" % ") + QStringLiteral(" Imponible: ") +
                          orv::rep::str_fijo(d(r->MntSujetoaRet), 15, 2).trimmed();
            p.Valor = d(r->ValRetPerc);
            p.ValorSinIva = sin_iva(r->ValRetPerc, r->Tasa);
        }
        p.ValorDescuento = d(l.monto_descuento);
        p.PorcentajeDescuento = d(l.descuento_porcentaje);
        p.Iva = d(tasa);
        p.Cantidad = d(l.cantidad);
        p.Unidad = l.unidad_de_medida;
        p.Codigo_Producto = l.codigo_producto;
        p.IndFact = l.Indicador_de_facturacion;
        p.IdReserva = l.IdReserva;
        p.NroReeserva = l.NroReserva;
        p.Redondeo = l.redondeo;
        // A line of indicator 7 (non-billable negative, a rounding down among
        // them) or 9 (a withholding annulled) goes in the CFE with its amount
        // positive and takes it off the document: it prints negative, as the
        // totals take it.
        if (l.Indicador_de_facturacion == 7 || (resguardo && l.Indicador_de_facturacion == 9)) {
            p.Valor = -p.Valor;
            p.ValorSinIva = -p.ValorSinIva;
        }
        while (!resto.isEmpty()) {
            PdfLineaEFact &c = pdf.Lineas.add();
            const qsizetype corte = corte_de_linea(resto, caracteres_por_linea);
            c.Linea = resto.left(corte);
            resto = resto.mid(corte);
            c.IndFact = 5;
        }
    }

    // 19.
    pdf.TOTALSinRet = d(t.MntTotalSinRetImp());
    pdf.SubTotal = d(t.SubTotalBruto());
    pdf.SubTotalNeto = d(t.SubTotalDGI());
    pdf.Iva = d(t.Monto_Iva());
    pdf.TotalRetenido = d(t.TotalRetenidoPercibido());
    pdf.Cantidad_lineas_por_hoja = Cantidad_lineas_por_hoja;

    // 20. Global discounts and surcharges: three groups, and with mode 2
    // printed lines too (which are no goods: they count no packages).
    QString *tipos[] = {&pdf.TDESCREC1, &pdf.TDESCREC2, &pdf.TDESCREC3};
    QString *glosas[] = {&pdf.DDESCREC1, &pdf.DDESCREC2, &pdf.DDESCREC3};
    qint32 *indicadores[] = {&pdf.IDescRec1, &pdf.IDescRec2, &pdf.IDescRec3};
    double *montos[] = {&pdf.MDESCREC1, &pdf.MDESCREC2, &pdf.MDESCREC3};
    double *valores[] = {&pdf.VDESCREC1, &pdf.VDESCREC2, &pdf.VDESCREC3};
    for (int g = 0; g < 3; ++g) {
        tipos[g]->clear();
        glosas[g]->clear();
        *indicadores[g] = 0;
        *montos[g] = 0;
        *valores[g] = 0;
    }
    int n = 0;
    for (const DescuentoRecargo &dr : DescuentosRecargos) {
        if (n < 3) {
            QString tipo = dr.TipoDescRec == QLatin1String("R")   ? QStringLiteral("Recargo")
                           : dr.TipoDescRec == QLatin1String("D") ? QStringLiteral("Desc.")
                                                                  : QString();
            if (dr.tipo == 2)
                tipo += QStringLiteral(" porcentual");
            *tipos[n] = tipo;
            *glosas[n] = dr.Glosa;
            *indicadores[n] = dr.IndicadorFacturacion;
            *valores[n] = d(dr.valor);
            *montos[n] = d(dr.montoValor);
        }
        ++n;
        if (modoDescRec == 2) {
            PdfLineaEFact &p = pdf.Lineas.add();
            p.Linea = dr.Glosa;
            // The amount the totals took, as the CFE writes it; the base of a
            // percentage (its imponible) is not what it takes off or adds.
            p.Valor = d(dr.TipoDescRec == QLatin1String("D") ? -dr.montoValor : dr.montoValor);
            p.Cantidad = 1;
            p.IndFact = dr.IndicadorFacturacion;
            p.CuentaBultos = false;
        }
    }

    // 21-23.
    pdf.Recargos = pdf.RecargosImp = dos_decimales(t.Recargos());
    pdf.Descuentos = pdf.DescuentosImp = dos_decimales(t.Descuentos());
    for (const MedioDePago &m : MediosDePago) {
        PdfPago &p = pdf.Pagos.add();
        p.Codigo = m.CodigoMedioPago;
        p.Importe = d(m.Valor);
        p.Glosa = m.Glosa;
    }
    pdf.numeroDeGuia = numeroDeGuia;

    // 24. The template of the type, and the PDF.
    TPlantilla *plantilla = fuentes.plantillas ? fuentes.plantillas->get_por_TipoDoc(TipoCFE) : nullptr;
    if (!plantilla) {
        anoto(fuentes, QStringLiteral("No encontro planilla"));
        return false;
    }
    if (plantilla->Plantilla.isEmpty()) {
        anoto(fuentes, QStringLiteral("Planilla Vacia"));
        return false;
    }
    pdf.Agregar_Fuentes = fuentes.Agregar_Fuentes;
    pdf.EPlantilla = plantilla->Plantilla;
    pdf.anchoRenglon = anchoRenglon;
    pdf.sizeCmBase = sizeCmBase;
    pdf.sizeCmPixelBase = sizeCmPixelBase;
    const bool hecho = pdf.armo_pdfX(archivo, fuentes.vxml);
    anoto(fuentes, hecho ? QStringLiteral("Armo PDF OK") : QStringLiteral("NO Armo PDF"));
    return hecho;
}
