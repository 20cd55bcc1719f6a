// SPDX-License-Identifier: LicenseRef-Orvelina
// One CFE in memory (header, issuer, receiver, currency, lines and the small
// collections of cfepartes.h) and its writer: the `CFE` element of the tax
// authority's format as one line of text, or a text that begins with
// "Error: " and is shown instead of sending. The writer feeds the
// process-wide totals calculators, which stay readable until the next CFE.
// Every amount it writes is the exact amount the totals added (Dinero,
// rounded ties to even), and what the schema cannot carry is refused with
// an "Error: " text instead of being written.
#pragma once

#include "efactura/cfepartes.h"
#include "efactura/ecoleccion.h"
#include "efactura/numeroscfe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct FirmadorCFE;
struct FuentesPdf;
class PdfEFact;
class Tipos_Doc_DGI;

// The tax authority's CFE namespace.
inline constexpr char kNamespaceCFE[] = "http://cfe.dgi.gub.uy";

class ELinea {
public:
    int Nro_Linea = 0;
    int Indicador_de_facturacion = 0;
    QString agente_responsable;
    QString nombre_del_producto;
    QString descripcion_adicional;
    Dinero cantidad;
    QString DscItem;
    QString unidad_de_medida;
    QString codigo_producto;
    QString tipo_codigo_producto;
    Dinero precio_unitario;
    Dinero precio_unitario_con_iva;
    Dinero descuento_porcentaje;
    Dinero monto_descuento;
    int sub_descuento_tipo = 0;
    Dinero sub_descuento_valor;
    Dinero recargo_porcentaje;
    Dinero monto_recargo;
    int sub_recargo_tipo = 0;
    Dinero sub_recargo_valor;
    Dinero tasa;
    Dinero monto_sujeto_a_retencion;
    Dinero valor_sujeto_a_retencion;
    Dinero Monto_Item;
    int IdReserva = 0;
    QString NroReserva;
    bool redondeo = false;
    RetencPercepciones Retenciones_Percepciones;
    bool descuentaRetenciones = false;
    bool descuentaDescuentos = false;

    Dinero montoRetenciones() const { return Retenciones_Percepciones.Monto_Retenido(); }
};

class ELineas : public EColeccion<ELinea> {};

// What the envelope hands to the mail sender of a CFE's PDF.
struct TDatos_para_Mail {
    QString TipoCFE;
    QString Serie;
    int Numero = 0;
    int Tipo_doc_Receptor = 0;
    int Forma_Pago = 0;
    QString DireccionMail;
};

class EDocumento {
public:
    // The catalogue answers the body element name of each CFE type.
    explicit EDocumento(Tipos_Doc_DGI *tipos = nullptr);
    ~EDocumento();
    EDocumento(const EDocumento &) = delete;
    EDocumento &operator=(const EDocumento &) = delete;

    // The minimum amount in pesos above which an e-ticket names its
    // receiver, for a date; 0 when it could not be had. The CAE numbering
    // supplies it; until one is set every call gives 0.
    using FuenteMontoMinimo = std::function<Dinero(const QDate &fecha)>;
    static void set_fuente_monto_minimo(FuenteMontoMinimo fuente);
    // The clock of the CFE's time stamps (tests fix it).
    using Reloj = std::function<QDateTime()>;
    static void set_reloj(Reloj reloj);
    static QDateTime ahora();

    // The CFE as one line, or "Error: ..." (see edocumento.cpp).
    QString Xml_EFactura(const FirmadorCFE *Signer, bool Uruware, bool Sicfe, bool Agregar_Adenda);
    // Feeds CalculosDocumento and CalculosEnvioDGI from the document. Each
    // line's amount and retentions are left as they were counted (4, then 2
    // decimals), a negative unit price gives its sign to the quantity, and a
    // negative non-billable or free-delivery line becomes the opposite
    // non-billable line with positive amounts (indicators 6 and 7), as the
    // tax authority's indicator table has it. Each line with an amount is
    // left with the quantity (3 decimals) and unit price (6) it is written
    // with, whose product less its discount gives its amount to the half
    // cent; where none can, quantity 1 at that amount, the measured quantity
    // in the description (edocumento.cpp, fijo_cantidad_y_precio).
    void calculo_totales_iva();
    // The first line whose billing indicator this type of CFE does not take
    // (or that has none where the type asks for one), told as the writer
    // refuses it without its "Error: " ("La línea 2 tiene el indicador de
    // facturación 3, que este tipo de CFE no admite"); empty when every
    // line's is taken. A document checks it before taking its number.
    QString reviso_indicadores() const;
    // The issuing date, or the due date the CFE carries, that the CFE's
    // dates cannot take (they end with 2050), told as the writer refuses it
    // without its "Error: "; empty when both are taken. A document checks it
    // before taking its number.
    QString reviso_fechas() const;
    // The same for the issuing date alone, for a document whose CFE carries
    // no due date of its own (notes, delivery notes, withholding receipts).
    static QString reviso_fecha_documento(const QDate &fecha);
    // The issuer's RUT (twelve digits) and branch code (a number of up to
    // four digits) that the CFE cannot carry, told as the writer refuses them
    // without its "Error: "; empty when both go out. A document checks them
    // before taking its number.
    static QString reviso_emisor(const QString &rut, const QString &sucursal);
    // More lines than a CFE of that type holds (700 on an e-Ticket and its
    // notes, 200 on the rest), told as the writer refuses them without its
    // "Error: "; empty when they fit. A document checks it before taking its
    // number: an invoice of many CRTs, or a withholding receipt of a month's
    // payments, gets there.
    static QString reviso_cantidad_lineas(const QString &tipo, int lineas);
    // A currency without its ISO code (TpoMoneda), or with a code the CFE
    // does not take, told as the writer refuses it without its "Error: ";
    // empty when it has one. A document checks it before taking its number.
    static QString reviso_codigo_moneda(const QString &tipoMoneda);
    // A rate of a foreign currency past what TpoCambio holds (9,999.999
    // pesos), told as the writer refuses it without its "Error: "; empty
    // when it fits, and for a rate of 0.000, which is none. A document checks
    // it before taking its number.
    static QString reviso_tipo_cambio(cfe::Fijo4 cambio);
    // The quantity of line n (from 1) when the CFE cannot carry it (more
    // than 14 whole digits), told as the writer refuses it without its
    // "Error: "; empty when it fits. A delivery note checks its lines before
    // taking its number: they carry nothing else the writer could refuse.
    static QString reviso_cantidad(int linea, const Dinero &cantidad);
    // The first line quantity, unit price or amount, or total, that the CFE
    // cannot carry (amounts past 15 whole digits, unit prices past 11,
    // quantities past 14), told as the writer refuses it without its
    // "Error: "; empty when all fit. Feeds the totals first, so it is asked
    // of a document made for the check. A document checks it before taking
    // its number.
    QString reviso_importes();
    // A receiver named by a RUT (type 2) whose number, its points, dashes
    // and blanks aside, fails the RUT's check, told as the writer refuses it
    // without its "Error: "; empty for any other receiver. A document checks
    // it before taking its number.
    static QString reviso_rut_receptor(int tipoDocReceptor, const QString &numero);
    // Why the receiver cannot be written as the document names it (its
    // document type, a country missing or not a code, a document number
    // missing or too long, an e-Factura's receiver without a Uruguayan RUT,
    // a Uruguayan postal code of more than 5 digits), told as the writer
    // refuses it without its "Error: "; empty when it can. tag is the CFE's
    // body element ("eFact", "eTck"...). A document whose CFE always names
    // its receiver checks it before taking its number.
    QString reviso_receptor(const QString &tag) const;
    // Why the fiscal complement cannot be written as the document holds it
    // (the issuer's RUT, the principal's document type, its country missing
    // or not a code, its document too long), told as the writer refuses it
    // without its "Error: "; empty when it can. A document issued on behalf
    // of a third party checks it before taking its number.
    QString reviso_complemento() const;
    bool hayQueEnviarReceptor(const Dinero &Monto_Minimo_pesos);
    // Whether the CFE names its receiver, as the writer decides it: the
    // totals fed, the minimum amount of its date asked of the service for an
    // e-Ticket (never inside a transaction).
    bool nombra_receptor();
    static bool lleva_complemento(const QString &TipoDoc);

    QString Xml_ELineas() const;
    QString Xml_Referencias() const { return Referencias.xml(NSL, NSR); }
    QString Xml_MediosDePago() const { return MediosDePago.xml(NSL, NSR); }
    QString Xml_Descuentos_Recargos_Globales() const { return DescuentosRecargos.xml(NSL, NSR); }
    QString Xml_Retenciones() const { return RetencionesPercepciones.Xml_Retenciones_Totales(NSL, NSR); }
    QString Xml_EFactura_Empresas(const QString &CFE) const;
    void Seteo_Datos_Mail(TDatos_para_Mail &Datos) const;
    void inicializo();

    // Writes the document's PDF to `archivo` through the printed CFE `pdf`
    // and the template of its type (armopdf.cpp). The totals are those the
    // last Xml_EFactura added, so the CFE is written first. separaRedondeo
    // prints rounding lines apart; modoDescRec 2 also prints each global
    // discount or surcharge as a line; ajustarAdenda joins the addenda lines.
    // False when no usable template was found (logged); the report's errors
    // raise.
    bool armo_PDF(const QString &archivo, PdfEFact &pdf, bool separaRedondeo, int modoDescRec, bool ajustarAdenda,
                  const FuentesPdf &fuentes);

    Tipos_Doc_DGI *TiposDoc = nullptr;

    // --- received CFEs (the envelope's receiver side)
    Dinero AMntNoGrv, AMntNetoIvaTasaMin, AMntNetoIVATasaBasica, AIVATasaMin, AIVATasaBasica, AMntIVATasaMin,
        AMntIVATasaBasica, AMntTotal, AMontoNF, AMntPagar;
    QString EstadoDoc, ErrorDoc, TmstFirma;

    QString NSL, NSR;
    int Codigo = 0;
    QString Referencia;
    QString TipoCFE;
    QString Serie;
    int Numero = 0;
    QDate fecha;
    QDate Periodo_desde, Periodo_hasta;
    int Indic_Montos_Brutos = 0;
    int Forma_Pago = 0;
    QDate Fecha_Vencimiento;
    QString Rut_Emisor;
    QString Nombre_Emisor;
    QString Nombre_Comercial_Emisor;
    QString Giro_Emisor, Telefono_emisor, Email_Emisor;
    QString Sucursal_Nombre;
    QString Sucursal_Codigo;
    QString Sucursal_Direccion;
    QString Domicilio_Fiscal, Ciudad, Departamento;
    bool Envia_Receptor = false;
    bool Siempre_Envia_Receptor = false;
    int Tipo_doc_Receptor = 0;
    QString Pais_Receptor;
    QString Nro_doc_Receptor_Uruguayo;
    QString Nro_doc_Receptor_Extranjero;
    QString Doc_Extranjero_Pdf, TipoDocReceptorPdf;
    QString Nombre_Receptor, Direccion_Receptor, Ciudad_Receptor, Departamento_Receptor;
    QString Nombre_Pais_Receptor;
    QString cod_postal_receptor;
    QString sucursal_Receptor, CodCli, IdDocumento;
    QString Info_adicional_receptor;
    QString Lugar_destino_o_entrega;
    QString Nro_Identificador_Compra;
    QString Clausula_Venta;
    int ModVenta = 0;
    QString TipoDocImp;
    QString Tipo_moneda;
    cfe::Fijo4 Tipo_cambio = 0;
    cfe::Fijo4 Tipo_cambio_Fact = 0;
    cfe::Fijo4 Total_monto_no_gravado = 0, Total_monto_no_gravado_bruto = 0, Total_monto_Iva_en_suspenso = 0,
               Total_monto_Iva_en_suspenso_Neto = 0, Total_monto_exportacion = 0, Total_monto_exportacion_Neto = 0,
               Total_monto_impuesto_percibido = 0, Total_monto_neto_iva_minimo = 0, Total_monto_bruto_iva_minimo = 0,
               Total_monto_neto_iva_basico = 0, Total_monto_bruto_iva_basico = 0, Total_monto_neto_iva_otra_tasa = 0;
    cfe::Fijo4 Tasa_minima_iva = 0, Tasa_basica_iva = 0;
    cfe::Fijo4 Tasa_basica_iva_impresion = 0, Tasa_minima_iva_impresion = 0, Total_iva_tasa_minima = 0,
               Total_iva_tasa_basica = 0, Total_iva_otras_tasas = 0, Total_Monto_Total = 0, Total_Monto_QR = 0,
               Total_Monto_Retenido_percibido = 0;
    int Cantidad_lineas = 0, Cantidad_lineas_por_hoja = 0;
    int Tipo_Traslado = 0;
    int Via_Transp = 0;
    bool Pagos_a_Cuenta = false;
    bool Indicador_cobranza_propia = false;
    bool Imprimir_Guion = false;
    Dinero Monto_no_facturable, Monto_no_facturable_Neto, Monto_total_a_pagar;
    QString Cae_Id;
    int CaeNroDesde = 0, CaeNroHasta = 0;
    QString CaeFechaVenc; // "yyyy-MM-dd"
    QString ReferenciaNcNd;

    ELineas Lineas;
    ::MediosDePago MediosDePago;
    EReferencias Referencias;
    ::DescuentosRecargos DescuentosRecargos;
    RetencPercepcionesTotal RetencionesPercepciones;
    Complementos_Fiscales Complemento_Fiscal;
    ::Adenda Adenda;

    // --- customs-agency print data (outside-provider delivery)
    QString Proveedor, TipoOper, DUA, Folio, Carpeta, CarpetaCliente, Cif, VNA, TCambio, CifPesos, VNAPesos, Transporte,
        Deposito, Bruto, Aduana, Recibos, anticipo, saldo, saldoPrevio, anticipoPrevio;
    Dinero tcDua;
    QString movimiento, permiso, codigoCliente, anp, ReferenciasStock;
    QString empresa;
    int caracteres_por_linea = 0;
    QString ejecutivosDeCuenta;
    bool ItemConDescuentoIncluido = false;
    QString numeroDeGuia;
    QStringList ClienteExtendido, DestinatarioExtendido, Observaciones;
    QString PesoNeto, PesoBruto, Bultos;
    Dinero Arbitraje;
    QString DireccionMail;
    bool EmailEnviado = false;
    // Its PDF was written into its folder once its answer was registered; a
    // file of its name otherwise may be another document's.
    bool PdfEscrito = false;
    QString Link, QR, CodSeg;
    QString NS;
    bool ignorarCeroEnImpresionCantidad = false, ignorarCeroEnImpresionLineas = false,
         agregarRetencionesPercepcionesEnLineas = false;
    int anchoRenglon = 0;
    double sizeCmBase = 0, sizeCmPixelBase = 0;
    bool proforma = false, Agregar_Fuentes = false;

private:
    // What the schema requires and the document lacks; then the values its
    // facets cannot take. Empty when there is none.
    QString reviso_esquema() const;
    QString reviso_valores(const QString &tag) const;
    // The lines' values the CFE cannot carry, without "Error: ".
    QString reviso_lineas() const;
    // The nets MntTotal of a common CFE adds up, in the order they are
    // written: the element, the value, what the clerk reads of it, and
    // whether it may be negative (the exports' net may).
    struct NetoCfe {
        const char *elemento;
        Dinero valor;
        const char *nombre;
        bool admiteNegativo;
    };
    QList<NetoCfe> netos_cfe(const Dinero &expo);
};

// An identity-card number without the separators its check skips (".",
// "/", "-" and blanks), read as a whole number and written back without
// leading zeros (any other non-digit ends the number).
QString normalizo_cedula(const QString &texto);

// An identity number without the separators people write it with (".",
// "/", "-" and blanks).
QString sin_separadores(const QString &texto);
