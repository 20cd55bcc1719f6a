// SPDX-License-Identifier: LicenseRef-Orvelina
// The printed CFE through a print job: three packets of finished texts and
// the job's parameters, rendered by TVexmundalPrintXML::pdfEFact.
#include "report/pdfefact.h"

#include "common/archivos.h"
#include "common/fechas.h"
#include "common/settings.h"
#include "common/tlogfile.h"
#include "common/utilidades.h"
#include "report/formatos.h"
#include "report/tvexmundalprintxml.h"

#include <QFile>

using orv::rep::numero_general;
using orv::rep::str_fijo;
using orv::rep::str_precio;

namespace {

// F gives str_fijo's text for v with the given width and decimals, padding included; Ft below is
// the same text trimmed, for columns that must not carry leading blanks.
QString F(double v, int ancho, int decimales) { return str_fijo(v, ancho, decimales); }

QString Ft(double v, int ancho, int decimales) { return str_fijo(v, ancho, decimales).trimmed(); }

// The number is right-justified with blanks to ancho but never cut, so I(7, 3) gives "  7" and
// I(12345, 3) gives "12345".
QString I(qint64 n, int ancho) { return QString::number(n).rightJustified(ancho, QLatin1Char(' ')); }

// One packet column: its attribute name, the width declared for it and the single value written in
// the row.
struct Columna {
    const char *nombre;
    int ancho;
    QString valor;
};

// A packet of string columns and one row of their values.
void una_fila(TXMLGenDataPacket &p, const std::vector<Columna> &columnas)
{
    // Each column is declared as a string attribute and its value appended in the same pass, so
    // the row's values line up with the attributes in order; meant for an empty packet, since a
    // second call would declare the columns again.
    QStringList fila;
    for (const Columna &c : columnas) {
        p.AddAtribute(QLatin1String(c.nombre), attstring, c.ancho);
        fila << c.valor;
    }
    p.AddData(fila);
}

// A row with the first column's text and a single blank in every other.
QStringList fila_blanca(const TXMLGenDataPacket &p, const QString &primera)
{
    // The row has one entry per declared attribute, so it fits the packet's width; the packet must
    // already have at least one attribute or fila[0] is out of range.
    QStringList fila(int(p.Attributes.size()), QStringLiteral(" "));
    fila[0] = primera;
    return fila;
}

// The series as part of a packet's file name: only its letters and digits,
// so that a series with a "/" or ".." (as a provider may answer it) neither
// puts the packet in another folder nor names a folder that is not there.
QString serie_para_archivo(QString serie)
{
    // Every character that is not a letter or digit becomes "_": "A/1" gives "A_1" and ".." gives
    // "__"; letters outside ASCII are kept.
    for (QChar &c : serie)
        if (!c.isLetterOrNumber())
            c = u'_';
    return serie;
}

} // namespace

// One-row header packet; R, the rounding sum, is taken out of TOTALNF and shown on its own as
// REDONDEO only when Separa_redondeo is set.
TXMLGenDataPacket PdfEFact::cabezal_a(double R)
{
    const QString vence = forma_de_pago();
    const QString desde = I(CaeDesde, 8).trimmed();
    const QString hasta = I(CaeHasta, 8).trimmed();
    // A document without a CAE yet (a draft) shows its due date and range
    // empty.
    const bool sinRango = CaeDesde == 0 && CaeHasta == 0;
    // A discount or surcharge prints its amount, value and indicator only when its amount is above
    // zero; a zero or negative amount leaves all three columns blank.
    auto descRec = [](double m, double v) { return m > 0 ? F(v, 10, 2) : QString(); };
    auto indRec = [](double m, qint32 i) { return m > 0 ? I(i, 2) : QString(); };
    TXMLGenDataPacket p;
    una_fila(p, {
                    {"TIPODOC", 200, TipoDoc},
                    {"SERIE", 1, Serie},
                    {"NUMERO", 20, blancos_a_ceros(I(numero, 8))},
                    {"TIPODOCRECEPTOR", 100, TipoDocReceptor},
                    {"RUTRECEPTOR", 50, RutReceptor},
                    {"DIRRECEPTOR", 200, DirRecptor},
                    {"CLIENTE", 200, CLIENTE},
                    {"CIUDADCLIENTE", 200, ciudadCliente},
                    {"REFERENCIA", 200, Referencia},
                    {"PROVEEDOR", 200, Proveedor},
                    {"TIPOOPER", 100, TipoOper},
                    {"DUA", 20, DUA},
                    {"TCDUA", 20, TcDua > 0 ? Ft(TcDua, 6, 3) : QString()},
                    {"FOLIO", 50, Folio},
                    {"CARPETA", 20, Carpeta},
                    {"CARPETACLIENTE", 20, CarpetaCliente},
                    {"TRANSPORTE", 200, Transporte},
                    {"DEPOSITO", 200, Deposito},
                    {"BRUTO", 20, Bruto},
                    {"ADUANA", 50, Aduana},
                    {"RUTEMISOR", 12, RutEmisor},
                    {"FORMAPAGO", 200, FORMAPAGO},
                    {"VENCIMIENTO", 20, vence},
                    {"MONEDA", 20, MONEDA},
                    {"PAIS", 20, Pais},
                    {"MONEDATEXTO", 200,
                     MONEDA == QLatin1String("UYU")   ? QStringLiteral("Peso Uruguayo")
                     : MONEDA == QLatin1String("USD") ? QStringLiteral("Dólar Estadounidense")
                                                      : QString()},
                    {"TIPOCAMBIO", 20, cambio(TC)},
                    // The customs rate, when there is one, is the invoicing rate.
                    {"TIPOCAMBIOFACT", 20, TcDua > 0 ? Ft(TcDua, 6, 3) : cambio(tcFact)},
                    {"FECHA", 10, FECHA},
                    {"TOTAL", 20, F(TOTAL, 15, 2)},
                    {"TOTALSINRET", 20, F(TOTALSinRet, 15, 2)},
                    {"TOTALPAG", 20, F(TOTALPAG, 15, 2)},
                    {"TOTALBOLETA", 20, F(TOTALBOLETA, 15, 2)},
                    {"TOTALEX", 20, F(TOTALEX, 15, 2)},
                    {"TOTALGR", 20, F(TOTALGR, 15, 2)},
                    {"TOTALGRBAS", 20, F(TOTALGRBAS, 15, 2)},
                    {"TOTALGRMIN", 20, F(TOTALGRMIN, 15, 2)},
                    {"TOTALNF", 20, F(TOTALNF - R, 15, 2)},
                    {"TOTALEXENTO", 20, F(TOTALEXENTO, 15, 2)},
                    {"TOTALIVASUSPENSO", 20, F(TOTALIVAENSUSPENSO, 15, 2)},
                    {"TOTALIVASUSPENSONETO", 20, F(TOTALIVAENSUSPENSONETO, 15, 2)},
                    {"TOTALEXPO", 20, F(TOTALEXPO, 15, 2)},
                    {"TOTALIVA", 20, F(TOTALIVA, 15, 2)},
                    {"TOTALIVAMIN", 20, F(TOTALIVAMIN, 15, 2)},
                    {"TOTALIVABAS", 20, F(TOTALIVABAS, 15, 2)},
                    {"TASAIVA", 20, tasa(TASAIVABAS)},
                    {"TASAIVAMIN", 20, tasa(TASAIVAMIN)},
                    {"SUBTOTAL", 20, F(SubTotal, 15, 2)},
                    {"IVA", 20, F(Iva, 15, 2)},
                    {"REDONDEO", 20, Separa_redondeo ? F(R, 15, 2) : QString()},
                    {"CODSEG", 20, CodSeg},
                    {"CAEID", 20, CaeId},
                    {"CAEDESDE", 20, desde},
                    {"CAEHASTA", 20, hasta},
                    {"CAEVENC", 20, CaeVenc.isEmpty() ? QString() : fecha_iso_a_texto(CaeVenc)},
                    {"ADENDA", 1000, Adenda},
                    {"RANGOCAE", 100, sinRango ? QString() : desde + QStringLiteral(" al ") + hasta},
                    {"TDESCREC1", 20, TDESCREC1},
                    {"TDESCREC2", 20, TDESCREC2},
                    {"TDESCREC3", 20, TDESCREC3},
                    {"DDESCREC1", 200, DDESCREC1},
                    {"DDESCREC2", 200, DDESCREC2},
                    {"DDESCREC3", 200, DDESCREC3},
                    {"MDESCREC1", 20, descRec(MDESCREC1, MDESCREC1)},
                    {"MDESCREC2", 20, descRec(MDESCREC2, MDESCREC2)},
                    {"MDESCREC3", 20, descRec(MDESCREC3, MDESCREC3)},
                    {"IDESCREC1", 2, indRec(MDESCREC1, IDescRec1)},
                    {"IDESCREC2", 2, indRec(MDESCREC2, IDescRec2)},
                    {"IDESCREC3", 2, indRec(MDESCREC3, IDescRec3)},
                    {"VDESCREC1", 20, descRec(MDESCREC1, VDESCREC1)},
                    {"VDESCREC2", 20, descRec(MDESCREC2, VDESCREC2)},
                    {"VDESCREC3", 20, descRec(MDESCREC3, VDESCREC3)},
                    {"REFERENCIANCND", 2000, ReferenciaNcNd},
                    {"CODCLI", 20, CODCLI},
                    {"DIRSUCURSAL", 200, DirSucursal},
                    {"CIF", 20, Cif},
                    {"VNA", 20, Vna},
                    {"TCAMBIO", 20, TCambio},
                    {"CIFPESOS", 20, CifPesos},
                    {"VNAPESOS", 20, VNAPesos},
                    {"RECIBOS", 50, Recibos},
                    {"ANTICIPO", 20, anticipo},
                    {"SALDO", 20, saldo},
                    {"SALDOPREVIO", 20, saldoPrevio},
                    {"ANTICIPOPREVIO", 20, anticipoPrevio},
                    {"DESCUENTOS", 20, Descuentos},
                    {"RECARGOS", 20, Recargos},
                    {"DESCUENTOSIMP", 20, DescuentosImp},
                    {"RECARGOSIMP", 20, RecargosImp},
                    {"IDDOCUMENTO", 50, IDDOCUMENTO},
                    {"MOVIMIENTO", 200, movimiento},
                    {"PERMISO", 20, permiso},
                    {"CODIGOCLIENTE", 20, codigoCliente},
                    {"EMPRESA", 50, empresa},
                    {"ANP", 20, anp},
                    {"EJECUTIVOSDECUENTA", 200, ejecutivosDeCuenta},
                    {"PAGOSACUENTA", 200, Pagos_a_Cuenta ? QStringLiteral("Pagos por cuenta de terceros") : QString()},
                    {"TOTALRETENIDO", 20, Ft(TotalRetenido, 15, 2)},
                    {"CLIENTESUCURSAL", 200, clienteSucursal},
                    {"CLIENTEEXT", 2000, orv::rep::texto_de_lineas(ClienteExtendido)},
                    {"DESTINATARIOEXT", 2000, orv::rep::texto_de_lineas(DestinatarioExtendido)},
                    {"OBSERVACIONES", 2000, orv::rep::texto_de_lineas(Observaciones)},
                    {"PESONETO", 20, PesoNeto},
                    {"PESOBRUTO", 20, PesoBruto},
                    {"BULTOS", 20, Bultos},
                    {"SUBTOTALNETO", 20, F(SubTotalNeto, 15, 2)},
                    {"TOTALGRBASBRUTO", 20, F(TOTALGRBASBRUTO, 15, 2)},
                    {"TOTALGRMINBRUTO", 20, F(TOTALGRMINBRUTO, 15, 2)},
                    {"LUGARDEENTREGA", 200, Lugar_destino_o_entrega},
                    {"COMPRAID", 20, Nro_Identificador_Compra},
                    {"REFERENCIAS_STOCK", 2000, referenciasStock},
                });
    return p;
}

// Line packet: one row per document line, optional rows for retentions, then blank rows that fill
// the last sheet.
TXMLGenDataPacket PdfEFact::lineas_a()
{
    // LINEA is declared at least 200 wide and widened to the longest line text, so a 350-character
    // line gives W = 350 and fits its column.
    int W = 200;
    for (const PdfLineaEFact &l : Lineas)
        W = std::max(W, int(l.Linea.size()));
    TXMLGenDataPacket p;
    // The order of these 14 columns must match the order of the 14 values in each AddData below;
    // adding or moving a column means doing the same there.
    const std::pair<const char *, int> columnas[] = {
        {"LINEA", W},
        {"TOTAL_LINEA", 200},
        {"TOTAL_SIN_IVA", 200},
        {"IVA", 200},
        {"INDFACT", 20},
        {"CANTIDAD", 20},
        {"CANTIDADDOS", 20},
        {"CANTIDADCERO", 20},
        {"UNIDAD", 20},
        {"UNITARIO", 20},
        {"LDESCUENTO", 20},
        {"LDESCUENTO1", 20},
        {"LDESCUENTOPORCENTAJE", 20},
        {"CODIGOPRODUCTO", 50},
    };
    for (const auto &[nombre, ancho] : columnas)
        p.AddAtribute(QLatin1String(nombre), attstring, ancho);
    for (const PdfLineaEFact &l : Lineas) {
        // With Separa_redondeo the rounding lines are left out here because their sum R appears in
        // the header instead.
        if (Separa_redondeo && l.Redondeo)
            continue;
        // sinValor blanks both line totals and sinCantidad the three quantity columns; the unit
        // price shows only for a quantity above zero, whatever these flags say.
        const bool sinValor = l.Valor == 0 && ignorarCeroEnImpresionLineas;
        const bool sinCantidad = l.Cantidad == 0 && ignorarCeroEnImpresionCantidad;
        QString iva = Ft(l.Iva, 15, 2);
        // A whole tax amount drops its decimals: "22.00" becomes "22", while "10.50" stays as it
        // is.
        if (iva.endsWith(QLatin1String(".00")))
            iva.chop(3);
        // The packet writer escapes the quotes; escaping them here as well
        // showed a literal "&quot;" on the PDF.
        p.AddData(
            {l.Linea, sinValor ? QString() : Ft(l.Valor, 15, 2), sinValor ? QString() : Ft(l.ValorSinIva, 15, 2), iva,
             I(l.IndFact, 2), sinCantidad ? QString() : Ft(l.Cantidad, 15, 3),
             sinCantidad ? QString() : Ft(l.Cantidad, 15, 2), sinCantidad ? QString() : Ft(l.Cantidad, 15, 0), l.Unidad,
             l.Cantidad > 0 ? str_precio(l.Unitario, 15).trimmed() : QString(),
             l.ValorDescuento > 0 ? QLatin1Char('-') + Ft(l.ValorDescuento, 15, 2) : QString(),
             F(l.ValorDescuento, 15, 2),
             l.PorcentajeDescuento > 0 ? numero_general(l.PorcentajeDescuento).trimmed() + QLatin1Char('%') : QString(),
             l.Codigo_Producto});
    }
    // A heading row and then one row per retention or perception, each with its text in LINEA and
    // a blank in every other column, e.g. "<code> Tasa: 3.00 %  Valor retenido: 150.00".
    if (agregarRetencionesPercepcionesEnLineas && Retenciones_Percepciones.Count() > 0) {
        p.AddData(fila_blanca(p, QStringLiteral("A DESCONTAR: ")));
        for (const PdfRetencPercep &r : Retenciones_Percepciones)
            p.AddData(fila_blanca(p, r.CodRet + QStringLiteral(" Tasa: ") + Ft(r.Tasa, 6, 2) + QStringLiteral(" % ") +
                                         QStringLiteral(" Valor retenido: ") + Ft(r.ValRetPerc, 15, 2)));
    }
    // The row count, retention rows included, is raised to the next multiple of P above it: C = 7
    // and P = 5 add 3 rows to reach 10, while C = 10 adds 5 rows to reach 15.
    if (const int P = Cantidad_lineas_por_hoja; P > 0) {
        const int C = int(p.Data.size());
        for (int i = C + 1; i <= (C / P + 1) * P; ++i)
            p.AddData(fila_blanca(p, Imprimir_Guion ? QStringLiteral("------") : QStringLiteral(" ")));
    }
    return p;
}

// Payment packet: each payment shows its code, its gloss and its amount, and also a combined PAGO
// text.
TXMLGenDataPacket PdfEFact::pagos_a() const
{
    TXMLGenDataPacket p;
    p.AddAtribute(QStringLiteral("CODIGOPAGO"), attstring, 5);
    p.AddAtribute(QStringLiteral("PAGO"), attstring, 200);
    p.AddAtribute(QStringLiteral("GLOSAPAGO"), attstring, 200);
    p.AddAtribute(QStringLiteral("IMPORTEPAGO"), attstring, 50);
    for (const PdfPago &g : Pagos) {
        const QString codigo = I(g.Codigo, 3);
        // PAGO is the gloss cut or padded to 80 characters, two blanks, the 3-wide code, six
        // blanks and the amount, so that in a fixed-width font the codes and amounts line up in
        // columns.
        p.AddData({codigo,
                   g.Glosa.left(80).leftJustified(80, QLatin1Char(' ')) + QStringLiteral("  ") + codigo +
                       QStringLiteral("      ") + F(g.Importe, 15, 2),
                   g.Glosa, F(g.Importe, 15, 2)});
    }
    // A fully blank row closes the packet, so it has one row even when there are no payments.
    p.AddData(fila_blanca(p, QStringLiteral(" ")));
    return p;
}

// The three packets go to the print job either as in-memory streams or as temporary XML files,
// together with the job's parameters; the job then renders the PDF to destino.
void PdfEFact::armo_pdfA(const QString &destino)
{
    // Logging is skipped when no log is set.
    auto anoto = [this](const QString &linea) {
        if (log)
            log->Log(linea);
    };
    TVexmundalPrintXML job;
    job.Log = log;
    const bool stream = leo_usestream();
    job.tempdir = doy_dir_temp();
    // Files of a run in file mode hold the client's data: removed at the end,
    // whatever happened.
    QStringList temporales;
    // Its destructor removes every path collected in temporales when the function ends, also when
    // an exception leaves it. It is declared after temporales, so it is destroyed first and the
    // list it refers to is still alive.
    struct Limpieza {
        QStringList &archivos;
        ~Limpieza()
        {
            for (const QString &a : archivos)
                QFile::remove(a);
        }
    } limpieza{temporales};

    // The rounding sum is computed once, and cabezal_a receives it as R.
    const double R = suma_redondeo();
    const std::pair<const char *, TXMLGenDataPacket> paquetes[] = {
        {"Cabezal", cabezal_a(R)}, {"Lineas", lineas_a()}, {"Pagos", pagos_a()}};
    // These names are index-aligned with paquetes; the loop's count of 3 holds for both arrays.
    const char *const nombres[] = {"XMLCABEZAL", "XMLLINEAS", "XMLPAGOS"};
    for (int i = 0; i < 3; ++i) {
        const QString N = QLatin1String(nombres[i]);
        TXMLGenDataPacket p = paquetes[i].second;
        if (stream) {
            QByteArray datos;
            p.write_Stream(datos, N);
            job.datafiles.addDataStream(N, datos);
            anoto(QStringLiteral("Creo ") + N + QStringLiteral(" - Stream"));
        } else {
            // The name is the packet kind, the cleaned series and the number, e.g.
            // "CabezalA1234.xml"; the path is recorded for removal before the job gets it.
            const QString path = p.write_xml(QLatin1String(paquetes[i].first) + serie_para_archivo(Serie) +
                                                 QString::number(numero) + QStringLiteral(".xml"),
                                             QString());
            temporales << path;
            job.datafiles.addDataFile(N, path);
            anoto(QStringLiteral("Creo ") + N + QStringLiteral(" - File ") + path);
        }
    }

    job.EPlantilla = &EPlantilla;
    job.printer = QStringLiteral("-3");
    job.savetofile = destino;
    job.anchoRenglon = anchoRenglon;
    job.sizeCmBase = sizeCmBase;
    job.sizeCmPixelBase = sizeCmPixelBase;
    // The QR image is passed only when one is set.
    if (!qr.isNull())
        job.QR = qr.copy();
    job.PDFStream = PDFStream;
    job.AddFonts = Agregar_Fuentes;

    // In stream mode the parameters travel as bytes and pdfEFact gets an empty path; in file mode
    // generoVXML writes a parameter file, which is removed at the end like the packets.
    if (stream) {
        QByteArray parametros;
        job.generoVXMLStream(parametros);
        anoto(QStringLiteral("Creo FINAL - Stream"));
        job.pdfEFact(QString(), &parametros, destino, false);
        anoto(QStringLiteral("PrintSystem.pdfEFact - Stream"));
    } else {
        const QString F = job.generoVXML(QStringLiteral("Efact"), false, false);
        temporales << F;
        anoto(QStringLiteral("Creo FINAL - File ") + F);
        job.pdfEFact(F, nullptr, destino, false);
        anoto(QStringLiteral("PrintSystem.pdfEFact - File ") + F + QStringLiteral(" - ") + destino);
    }
    // The QR is cleared once the run is over, so the next document starts without it; an exception
    // thrown earlier skips this step.
    qr = QImage();
}
