// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/pdfefact.h"

#include "common/fechas.h"
#include "report/formatos.h"

#include <QFileInfo>

using orv::rep::numero_general;
using orv::rep::str_fijo;
using orv::rep::str_precio;

namespace {

// Declares the three quantity fields a template can pick from, all float and all holding the same
// number: CANTIDAD with three decimals, CANTIDADDOS with two and CANTIDADCERO with none. The data
// set must get them before its first record, because pongo_cantidades fills these exact names.
void cantidades(TReportDataSet *d)
{
    const struct {
        const char *campo, *patron;
    } campos[] = {{"CANTIDAD", "0.000"}, {"CANTIDADDOS", "0.00"}, {"CANTIDADCERO", "0"}};
    for (const auto &c : campos) {
        TReportDataSetsField *f = d->AddField(QLatin1String(c.campo));
        f->FieldType = orv::rep::ftFloat;
        f->Format = QLatin1String(c.patron);
    }
}

// Writes one quantity into all three fields of the current record, so a template's choice of field
// only changes how many decimals it shows.
void pongo_cantidades(TReportDataSet *d, double cantidad)
{
    d->AddData(QStringLiteral("CANTIDAD"), cantidad);
    d->AddData(QStringLiteral("CANTIDADDOS"), cantidad);
    d->AddData(QStringLiteral("CANTIDADCERO"), cantidad);
}

} // namespace

// Searches from the newest reservation back and returns the one with this id, so repeated ids
// share one entry. An unknown id appends a new entry. The reference points into the list's vector,
// so it can be invalidated by a later call that appends; use it before calling again.
PdfReserva &PdfReservas::Alta_Reserva(qint32 idReserva)
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->IdReserva == idReserva)
            return *it;
    PdfReserva &r = add();
    r.IdReserva = idReserva;
    return r;
}

// Adds up ValRetPerc over every item; an empty list gives 0.
double PdfRetencPercepciones::Monto_Retenido() const
{
    double s = 0;
    for (const PdfRetencPercep &r : items_)
        s += r.ValRetPerc;
    return s;
}

PdfEFact::PdfEFact() = default;

// A whole rate gets no decimals and any other rate gets two; trimmed() strips the padding from the
// fixed-width text.
QString PdfEFact::tasa(double t)
{
    const bool entera = t == std::floor(t);
    return (str_fijo(t, 5, entera ? 0 : 2) + QStringLiteral(" %")).trimmed();
}

// Zero and negative rates both count as no rate.
QString PdfEFact::cambio(double tc) { return tc <= 0 ? QStringLiteral("--") : str_fijo(tc, 6, 3).trimmed(); }

// Sets FORMAPAGO as a side effect: 1, 2 and 3 give CONTADO, CREDITO and DEBITO, and any other
// value leaves it empty. Only credit returns a due date. When vencimiento is invalid or not after
// 9 Jan 1900, the document date FECHA is shown as the due date instead.
QString PdfEFact::forma_de_pago()
{
    FORMAPAGO = TipoPago == 1   ? QStringLiteral("CONTADO")
                : TipoPago == 2 ? QStringLiteral("CREDITO")
                : TipoPago == 3 ? QStringLiteral("DEBITO")
                                : QString();
    if (TipoPago != 2)
        return QString();
    return vencimiento.isValid() && vencimiento.date() > QDate(1900, 1, 9)
               ? vencimiento.toString(QStringLiteral("dd/MM/yyyy"))
               : FECHA;
}

// Gives 0 unless Separa_redondeo is set; otherwise it is the sum of Valor over the rounding lines.
// For example, 0.30 and -0.10 give 0.20.
double PdfEFact::suma_redondeo() const
{
    double redondeo = 0;
    if (Separa_redondeo)
        for (const PdfLineaEFact &l : Lineas)
            if (l.Redondeo)
                redondeo += l.Valor;
    return redondeo;
}

// Empties only the four lists. The scalar fields keep the previous document's values, so each one
// must be assigned again for every document.
void PdfEFact::Inicializo()
{
    Lineas.Clear();
    Retenciones_Percepciones.Clear();
    Pagos.Clear();
    Reservas.Clear();
}

// Builds the XMLCABEZAL data set as one record of header values. The lambdas choose the AddData
// overload by value type: text, double or integer. ancho declares a field of size 2000 before
// filling it, so long texts fit.
void PdfEFact::armo_cabezal(double redondeo)
{
    TReportDataSet *d = ReporteFr3Efact.DataSets.AddReportDataSet(QStringLiteral("XMLCABEZAL"));
    auto texto = [d](const char *campo, const QString &valor) { d->AddData(QLatin1String(campo), valor); };
    auto importe = [d](const char *campo, double valor) { d->AddData(QLatin1String(campo), valor); };
    auto entero = [d](const char *campo, qint32 valor) { d->AddData(QLatin1String(campo), valor); };
    auto ancho = [d](const char *campo, const QString &valor) {
        d->AddField(QLatin1String(campo))->FielSize = 2000;
        d->AddData(QLatin1String(campo), valor);
    };

    texto("TIPODOC", TipoDoc);
    texto("TIPODOCCODIGO", TipoDocCodigo);
    texto("SERIE", Serie);
    // Pads the number to eight characters with spaces, then turns those spaces into zeros: 123
    // becomes "00000123".
    texto("NUMERO",
          QString::number(numero).rightJustified(8, QLatin1Char(' ')).replace(QLatin1Char(' '), QLatin1Char('0')));
    texto("TIPODOCRECEPTOR", TipoDocReceptor);
    texto("RUTRECEPTOR", RutReceptor);
    texto("DIRRECEPTOR", DirRecptor);
    texto("CLIENTE", CLIENTE);
    texto("CIUDADCLIENTE", ciudadCliente);
    texto("REFERENCIA", Referencia);
    texto("PROVEEDOR", Proveedor);
    texto("TIPOOPER", TipoOper);
    texto("DUA", DUA);
    // A DUA exchange rate that is zero or negative prints empty.
    texto("TCDUA", TcDua > 0 ? str_fijo(TcDua, 6, 3).trimmed() : QString());
    texto("FOLIO", Folio);
    texto("CARPETA", Carpeta);
    texto("CARPETACLIENTE", CarpetaCliente);
    texto("TRANSPORTE", Transporte);
    texto("DEPOSITO", Deposito);
    texto("BRUTO", Bruto);
    texto("ADUANA", Aduana);
    texto("RUTEMISOR", RutEmisor);
    texto("INFOADICIONALRECEPTOR", Info_adicional_receptor);
    // Must run before FORMAPAGO is written, since this call is what sets FORMAPAGO.
    const QString vence = forma_de_pago();
    texto("FORMAPAGO", FORMAPAGO);
    texto("VENCIMIENTO", vence);
    texto("MONEDA", MONEDA);
    texto("PAIS", Pais);
    // Only UYU and USD get a currency name; every other currency leaves MONEDATEXTO empty.
    texto("MONEDATEXTO", MONEDA == QLatin1String("UYU")   ? QStringLiteral("Peso Uruguayo")
                         : MONEDA == QLatin1String("USD") ? QStringLiteral("Dólar Estadounidense")
                                                          : QString());
    texto("TIPOCAMBIO", cambio(TC));
    texto("TIPOCAMBIOFACT", cambio(tcFact));
    texto("FECHA", FECHA);
    importe("TOTAL", TOTAL);
    importe("TOTALSINRET", TOTALSinRet);
    importe("TOTALPAG", TOTALPAG);
    importe("TOTALBOLETA", TOTALBOLETA);
    importe("TOTALEX", TOTALEX);
    importe("TOTALGR", TOTALGR);
    importe("TOTALGRBAS", TOTALGRBAS);
    importe("TOTALGRMIN", TOTALGRMIN);
    // The rounding comes off the non-billable total here and appears on its own as REDONDEO. This
    // matches armo_lineas, which leaves those same lines out.
    importe("TOTALNF", TOTALNF - redondeo);
    importe("TOTALEXENTO", TOTALEXENTO);
    importe("TOTALIVASUSPENSO", TOTALIVAENSUSPENSO);
    importe("TOTALIVASUSPENSONETO", TOTALIVAENSUSPENSONETO);
    importe("TOTALEXPO", TOTALEXPO);
    importe("TOTALIVA", TOTALIVA);
    importe("TOTALIVAMIN", TOTALIVAMIN);
    importe("TOTALIVABAS", TOTALIVABAS);
    texto("TASAIVA", tasa(TASAIVABAS));
    texto("TASAIVAMIN", tasa(TASAIVAMIN));
    importe("SUBTOTAL", SubTotal);
    importe("IVA", Iva);
    importe("REDONDEO", redondeo);
    texto("CODSEG", CodSeg);
    texto("CAEID", CaeId);
    entero("CAEDESDE", CaeDesde);
    entero("CAEHASTA", CaeHasta);
    // A document without a CAE yet (a draft) shows its due date and range
    // empty.
    const bool sinRango = CaeDesde == 0 && CaeHasta == 0;
    // CaeVenc arrives as ISO text; an empty value stays empty and is not converted.
    texto("CAEVENC", CaeVenc.isEmpty() ? QString() : fecha_iso_a_texto(CaeVenc));
    ancho("ADENDA", Adenda);
    // For example, CaeDesde 1 and CaeHasta 500 give "1 al 500".
    texto("RANGOCAE",
          sinRango ? QString() : QString::number(CaeDesde) + QStringLiteral(" al ") + QString::number(CaeHasta));
    texto("TDESCREC1", TDESCREC1);
    texto("TDESCREC2", TDESCREC2);
    texto("TDESCREC3", TDESCREC3);
    texto("DDESCREC1", DDESCREC1);
    texto("DDESCREC2", DDESCREC2);
    texto("DDESCREC3", DDESCREC3);
    importe("MDESCREC1", MDESCREC1);
    importe("MDESCREC2", MDESCREC2);
    importe("MDESCREC3", MDESCREC3);
    entero("IDESCREC1", IDescRec1);
    entero("IDESCREC2", IDescRec2);
    entero("IDESCREC3", IDescRec3);
    importe("VDESCREC1", VDESCREC1);
    importe("VDESCREC2", VDESCREC2);
    importe("VDESCREC3", VDESCREC3);
    texto("REFERENCIANCND", ReferenciaNcNd);
    texto("CODCLI", CODCLI);
    texto("DIRSUCURSAL", DirSucursal);
    texto("CIF", Cif);
    texto("VNA", Vna);
    texto("TCAMBIO", TCambio);
    texto("CIFPESOS", CifPesos);
    texto("VNAPESOS", VNAPesos);
    texto("RECIBOS", Recibos);
    texto("ANTICIPO", anticipo);
    texto("SALDO", saldo);
    texto("SALDOPREVIO", saldoPrevio);
    texto("ANTICIPOPREVIO", anticipoPrevio);
    texto("DESCUENTOS", Descuentos);
    texto("RECARGOS", Recargos);
    texto("DESCUENTOSIMP", DescuentosImp);
    texto("RECARGOSIMP", RecargosImp);
    texto("IDDOCUMENTO", IDDOCUMENTO);
    texto("MOVIMIENTO", movimiento);
    texto("PERMISO", permiso);
    texto("CODIGOCLIENTE", codigoCliente);
    texto("EMPRESA", empresa);
    texto("ANP", anp);
    texto("EJECUTIVOSDECUENTA", ejecutivosDeCuenta);
    texto("PAGOSACUENTA", Pagos_a_Cuenta ? QStringLiteral("Pagos por cuenta de terceros") : QString());
    importe("TOTALRETENIDO", TotalRetenido);
    texto("CLIENTESUCURSAL", clienteSucursal);
    // The extended client lines are joined into one text and stored in a 2000-wide field.
    ancho("CLIENTEEXT", orv::rep::texto_de_lineas(ClienteExtendido));
    ancho("DESTINATARIOEXT", orv::rep::texto_de_lineas(DestinatarioExtendido));
    texto("OBSERVACIONES", orv::rep::texto_de_lineas(Observaciones));
    texto("PESONETO", PesoNeto);
    texto("PESOBRUTO", PesoBruto);
    texto("BULTOS", Bultos);
    importe("SUBTOTALNETO", SubTotalNeto);
    importe("TOTALGRBASBRUTO", TOTALGRBASBRUTO);
    importe("TOTALGRMINBRUTO", TOTALGRMINBRUTO);
    texto("LUGARDEENTREGA", Lugar_destino_o_entrega);
    texto("COMPRAID", Nro_Identificador_Compra);
    texto("REFERENCIAS_STOCK", referenciasStock);
    texto("NUMERO_GUIA", numeroDeGuia);
    // The issuer's name: a template prints it with RUTEMISOR at the top, and
    // EMPRESA (the company the document is issued on behalf of) apart.
    texto("NOMBREEMISOR", NombreEmisor);
}

// Builds XMLLINEAS with one record per line, leaving out rounding lines that are printed apart.
// While doing so it adds each goods line's quantity to Reservas. The LINEA field is at least 200
// wide and grows to fit the longest text, so a 250-character line makes it 250.
void PdfEFact::armo_lineas()
{
    TReportDataSet *d = ReporteFr3Efact.DataSets.AddReportDataSet(QStringLiteral("XMLLINEAS"));
    int largo = 200;
    for (const PdfLineaEFact &l : Lineas)
        largo = std::max(largo, int(l.Linea.size()));
    d->AddField(QStringLiteral("LINEA"))->FielSize = largo;
    cantidades(d);
    for (const PdfLineaEFact &l : Lineas) {
        // A rounding printed apart shows as REDONDEO (and off TOTALNF) only,
        // as in the print job: listed here too, it would be shown twice.
        if (Separa_redondeo && l.Redondeo)
            continue;
        d->AddRecord();
        auto texto = [d](const char *campo, const QString &valor) { d->AddData(QLatin1String(campo), valor); };
        // With ignorarCeroEnImpresionLineas set, a line whose value is zero prints its two totals
        // blank.
        const bool sinValor = l.Valor == 0 && ignorarCeroEnImpresionLineas;
        // The packet escapes the quotes itself; escaping them here as well
        // printed a literal "&quot;" on the PDF.
        texto("LINEA", l.Linea);
        texto("DESCRIPCIONADICIONAL", l.DescripcionAdicional);
        texto("TOTAL_LINEA", sinValor ? QString() : str_fijo(l.Valor, 15, 2));
        texto("TOTAL_SIN_IVA", sinValor ? QString() : str_fijo(l.ValorSinIva, 15, 2));
        // A whole VAT rate loses its ".00", so 22.00 prints as "22" while 10.50 stays as it is.
        QString iva = str_fijo(l.Iva, 15, 2).trimmed();
        if (iva.endsWith(QLatin1String(".00")))
            iva.chop(3);
        texto("IVA", iva);
        d->AddData(QStringLiteral("INDFACT"), l.IndFact);
        pongo_cantidades(d, l.Cantidad);
        texto("UNIDAD", l.Unidad);
        // A line with a quantity of zero or less prints no unit price.
        texto("UNITARIO", l.Cantidad > 0 ? str_precio(l.Unitario, 15) : QString());
        // A price with VAT that is the line's own unit price (no VAT on the
        // line, or amounts that include it) is the price the CFE carries and
        // prints as such; one worked out with a rate prints in cents.
        const bool precioDelCfe = l.Unitario_con_iva == l.Unitario;
        texto("UNITARIOCONIVA", l.Cantidad <= 0 ? QString()
                                : precioDelCfe  ? str_precio(l.Unitario_con_iva, 15)
                                                : str_fijo(l.Unitario_con_iva, 15, 2));
        // A positive discount gets a leading minus sign, so 12.5 prints as "-12.50". LDESCUENTO1
        // always carries the padded amount, even when it is 0.
        texto("LDESCUENTO",
              l.ValorDescuento > 0 ? QLatin1Char('-') + str_fijo(l.ValorDescuento, 15, 2).trimmed() : QString());
        texto("LDESCUENTO1", str_fijo(l.ValorDescuento, 15, 2));
        texto("LDESCUENTOPORCENTAJE", l.PorcentajeDescuento > 0
                                          ? numero_general(l.PorcentajeDescuento).trimmed() + QLatin1Char('%')
                                          : QString());
        texto("CODIGOPRODUCTO", l.Codigo_Producto);
        texto("IDRESERVA", QString::number(l.IdReserva));
        texto("NRORESERVA", l.NroReeserva);

        // A discount or surcharge printed as a line is no goods.
        if (!l.CuentaBultos)
            continue;
        // Reservas is not cleared here, so Inicializo must run between documents or the package
        // counts add up across them.
        PdfReserva &r = Reservas.Alta_Reserva(l.IdReserva);
        r.NroReserva = l.NroReeserva;
        // Totals the goods quantities for each reservation. Rounding lines skipped above never
        // reach this point.
        r.TotalBultos += l.Cantidad;
    }
}

// Builds XMLRESERVAS with one record per reservation, in the order each id first appeared. It then
// adds a closing total row, even when there are no reservations, in which case the total is 0. It
// must run after armo_lineas, which fills Reservas; reservations of 3 and 2 packages give a total
// row of 5.
void PdfEFact::armo_reservas()
{
    TReportDataSet *d = ReporteFr3Efact.DataSets.AddReportDataSet(QStringLiteral("XMLRESERVAS"));
    cantidades(d);
    d->AddField(QStringLiteral("IDRESERVA"));
    d->AddField(QStringLiteral("NRORESERVA"));
    double total = 0;
    for (const PdfReserva &r : Reservas) {
        d->AddRecord();
        d->AddData(QStringLiteral("IDRESERVA"), QString::number(r.IdReserva));
        d->AddData(QStringLiteral("NRORESERVA"), r.NroReserva);
        pongo_cantidades(d, r.TotalBultos);
        total += r.TotalBultos;
    }
    d->AddRecord();
    // The total row marks itself with the id -1, written as an integer where the other rows hold
    // text.
    d->AddData(QStringLiteral("IDRESERVA"), qint32(-1));
    d->AddData(QStringLiteral("NRORESERVA"), QStringLiteral("TOTAL Reservas"));
    pongo_cantidades(d, total);
}

// Builds XMLPAGOS. PAGO is one fixed-width text per payment: the description cut or padded to 80
// characters, two spaces, the code in width 3, six spaces, then the amount in width 15 with two
// decimals.
void PdfEFact::armo_pagos()
{
    TReportDataSet *d = ReporteFr3Efact.DataSets.AddReportDataSet(QStringLiteral("XMLPAGOS"));
    const char *const campos[] = {"CODIGOPAGO", "GLOSAPAGO", "IMPORTEPAGO", "PAGO"};
    for (const char *c : campos)
        d->AddField(QLatin1String(c));
    for (const PdfPago &p : Pagos) {
        d->AddRecord();
        d->AddData(QStringLiteral("CODIGOPAGO"), p.Codigo);
        d->AddData(QStringLiteral("GLOSAPAGO"), p.Glosa);
        d->AddData(QStringLiteral("IMPORTEPAGO"), p.Importe);
        d->AddData(QStringLiteral("PAGO"), p.Glosa.left(80).leftJustified(80, QLatin1Char(' ')) + QStringLiteral("  ") +
                                               str_fijo(p.Codigo, 3, 0) + QStringLiteral("      ") +
                                               str_fijo(p.Importe, 15, 2));
    }
    // A blank closing record is added only when there is at least one payment.
    if (Pagos.Count() > 0) {
        d->AddRecord();
        for (const char *c : campos)
            d->AddData(QLatin1String(c), QString());
    }
}

// Resets the report and loads the template before adding any data set. The directory is set only
// when destino contains '/', otherwise it is left empty. The file name drops the last extension:
// "out/A.12.pdf" gives the directory "out" and the name "A.12".
bool PdfEFact::armo_pdfX(const QString &destino, bool vxml)
{
    TReporteFr3 &r = ReporteFr3Efact;
    r.Inicializar();
    r.LoadTemplateFromStream(EPlantilla);
    const QFileInfo archivo(destino);
    r.setDestinationDirectory(destino.contains(QLatin1Char('/')) ? archivo.path() : QString());
    r.setReportFile(archivo.completeBaseName());
    r.setReportName(TipoDoc);
    r.setTemplateFile(QString());
    r.UseStream = true;
    r.Vxml = vxml;
    r.PdfStream = PDFStream;

    // The rounding sum is worked out once and passed to the header, and armo_lineas skips those
    // same lines, so the header and the lines agree.
    armo_cabezal(suma_redondeo());
    armo_lineas();
    armo_reservas();
    armo_pagos();
    // A null QR leaves the report's QR untouched.
    if (!qr.isNull())
        r.QR = qr.copy();

    r.AddReport();
    bool hecho = false;
    // Cleared first, so a reason from an earlier document does not stay in error after a
    // successful run.
    error.clear();
    try {
        // With print jobs allowed the clerk chooses where the CFE goes: only
        // a PDF written counts, not a print, a print job or a cancel.
        if (vxml)
            hecho = !r.Execute(true).isEmpty();
        else
            hecho = !r.SaveAsPdf().isEmpty();
    } catch (const EArchivoOcupado &e) {
        error = e.message();
        hecho = false;
    }
    // The QR is dropped once the run ends without an uncaught exception, so each document has to
    // set its own QR.
    qr = QImage();
    return hecho;
}
