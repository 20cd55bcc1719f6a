// SPDX-License-Identifier: LicenseRef-Orvelina
// The printed form of one CFE: every text and amount its PDF shows, its
// lines, reservations and payments, its QR picture and its template. One
// object lives for the whole run and is refilled for each document.
#pragma once

#include "report/treportefr3.h"
#include "report/txmlgendatapacket.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class TLogFile;

struct PdfLineaEFact {
    QString Linea;
    QString DescripcionAdicional;
    double Valor = 0;
    double ValorSinIva = 0;
    double Iva = 0;
    qint32 IndFact = 0;
    double Cantidad = 0;
    QString Unidad;
    double Unitario = 0;
    double Unitario_con_iva = 0;
    QString Codigo_Producto;
    bool Redondeo = false;
    double ValorDescuento = 0;
    double PorcentajeDescuento = 0;
    qint32 IdReserva = 0;
    QString NroReeserva;
    bool CuentaBultos = true; // goods: its quantity counts in its reservation's packages
};

struct PdfPago {
    qint32 Codigo = 0;
    QString Glosa;
    double Importe = 0;
};

struct PdfReserva {
    qint32 IdReserva = 0;
    QString NroReserva;
    double TotalBultos = 0;
};

struct PdfRetencPercep {
    QString CodRet;
    double Tasa = 0;
    double MntSujetoaRet = 0;
    double ValRetPerc = 0;
};

// The item lists: add() appends an empty item and returns it.
template <typename T>
class PdfLista {
public:
    T &add()
    {
        items_.emplace_back();
        return items_.back();
    }
    T &get_item(int i) { return items_.at(size_t(i)); }
    const T &get_item(int i) const { return items_.at(size_t(i)); }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::vector<T> items_;
};

using PdfLineasEFact = PdfLista<PdfLineaEFact>;
using PdfPagos = PdfLista<PdfPago>;

class PdfReservas : public PdfLista<PdfReserva> {
public:
    PdfReserva &Alta_Reserva(qint32 idReserva);
};

class PdfRetencPercepciones : public PdfLista<PdfRetencPercep> {
public:
    double Monto_Retenido() const;
};

class PdfEFact {
public:
    PdfEFact();

    void Inicializo();

    // Fills the four data sets into the report object and writes the PDF
    // `destino` (its extension becomes ".pdf"), or with `vxml` offers the
    // destination question. False when no PDF was written: an old file of
    // that name that cannot be replaced (the reason in `error`), or another
    // destination chosen or the question cancelled. Raises the report's
    // other errors.
    bool armo_pdfX(const QString &destino, bool vxml);
    QString error; // why the last armo_pdfX wrote nothing; empty when it did

    // The older rendering through a print job (tvexmundalprintxml.h): the
    // header, lines and payments as three finished-text packets, rendered
    // here into the PDF `destino` (a path ending in ".pdf") or, with an
    // empty destino, into PDFStream. Packets and parameters travel in memory
    // unless USESTREAM is off; then the temporary files are removed once the
    // PDF is made. Logs each step into `log`. Raises the report's errors.
    void armo_pdfA(const QString &destino);
    // Its three packets: the header (one row, the rounding lines' sum taken
    // off the non-billable total), the lines with withholding and filler
    // rows, and the payments closed by a blank row.
    TXMLGenDataPacket cabezal_a(double redondeo);
    TXMLGenDataPacket lineas_a();
    TXMLGenDataPacket pagos_a() const;
    // The sum of the lines set apart as rounding, when they are.
    double suma_redondeo() const;

    TReporteFr3 ReporteFr3Efact;
    QByteArray EPlantilla;
    QString Referencia;
    QString TipoDoc;
    QString TipoDocCodigo;
    QString Serie;
    qint32 numero = 0;
    qint32 TipoPago = 0;
    QString TipoDocReceptor;
    QString RutReceptor;
    QString RutEmisor;
    QString NombreEmisor; // the issuer's name as its CFE carries it (RznSoc)
    QString DirRecptor;
    QString DirSucursal;
    QString CLIENTE;
    QString clienteSucursal;
    QString ciudadCliente;
    QString Info_adicional_receptor;
    QString MONEDA;
    QString FORMAPAGO;
    QString Pais;
    QString FECHA;
    double TOTALEX = 0;
    double TOTALGR = 0;
    double TOTALGRMIN = 0;
    double TOTALGRBAS = 0;
    double TOTALGRBASBRUTO = 0;
    double TOTALGRMINBRUTO = 0;
    double TOTALNF = 0;
    double TOTALEXENTO = 0;
    double TOTALEXPO = 0;
    double TOTALIVAENSUSPENSO = 0;
    double TOTALIVAENSUSPENSONETO = 0;
    double TOTALIVA = 0;
    double TOTALIVAMIN = 0;
    double TOTALIVABAS = 0;
    double TASAIVABAS = 0;
    double TASAIVAMIN = 0;
    double TOTAL = 0;
    double TOTALSinRet = 0;
    double TOTALPAG = 0;
    double TOTALBOLETA = 0;
    double SubTotal = 0;
    double SubTotalNeto = 0;
    double Iva = 0;
    double TC = 0;
    double tcFact = 0;
    QDateTime vencimiento;
    QString CaeId;
    qint32 CaeDesde = 0;
    qint32 CaeHasta = 0;
    QString CaeVenc;
    QImage qr; // null: none
    QString CodSeg;
    QString Adenda;
    QString DDESCREC1, DDESCREC2, DDESCREC3;
    qint32 IDescRec1 = 0, IDescRec2 = 0, IDescRec3 = 0;
    QString TDESCREC1, TDESCREC2, TDESCREC3;
    double MDESCREC1 = 0, MDESCREC2 = 0, MDESCREC3 = 0;
    double VDESCREC1 = 0, VDESCREC2 = 0, VDESCREC3 = 0;
    double TotalRetenido = 0;
    QString ReferenciaNcNd;
    QString CODCLI;
    QString numeroDeGuia;
    bool Agregar_Fuentes = false;
    QString Proveedor, TipoOper, DUA, Folio, Carpeta, CarpetaCliente, Cif, Vna, TCambio, CifPesos, VNAPesos;
    QString Transporte, Deposito, Bruto, Aduana, Recibos, anticipo, saldo, saldoPrevio, anticipoPrevio;
    QString Recargos, Descuentos, RecargosImp, DescuentosImp;
    double TcDua = 0;
    qint32 Cantidad_lineas_por_hoja = 0;
    bool Pagos_a_Cuenta = false;
    bool Indicador_cobranza_propia = false;
    QString movimiento, permiso, codigoCliente, anp, empresa, ejecutivosDeCuenta;
    QStringList ClienteExtendido;
    QStringList DestinatarioExtendido;
    QStringList Observaciones;
    QString PesoNeto, PesoBruto, Bultos, referenciasStock;
    bool Imprimir_Guion = false;
    QByteArray *PDFStream = nullptr; // not owned
    TLogFile *log = nullptr;         // not owned
    QString Imagen;
    QString IDDOCUMENTO;
    PdfLineasEFact Lineas;
    PdfRetencPercepciones Retenciones_Percepciones;
    PdfPagos Pagos;
    PdfReservas Reservas;
    bool Separa_redondeo = false;
    bool ignorarCeroEnImpresionCantidad = false;
    bool ignorarCeroEnImpresionLineas = false;
    bool agregarRetencionesPercepcionesEnLineas = false;
    qint32 anchoRenglon = 0;
    double sizeCmBase = 0;
    double sizeCmPixelBase = 0;
    QString Nro_Identificador_Compra;
    QString Lugar_destino_o_entrega;

private:
    // "22 %", "10.50 %".
    static QString tasa(double t);
    // "--" for no rate, else the rate with three decimals.
    static QString cambio(double tc);
    // Sets FORMAPAGO from TipoPago and returns the due date's text.
    QString forma_de_pago();

    void armo_cabezal(double redondeo);
    void armo_lineas();
    void armo_reservas();
    void armo_pagos();
};
