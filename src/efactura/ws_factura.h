// SPDX-License-Identifier: LicenseRef-Orvelina
// Hands a finished billing document to an outside party chosen by kind:
//
//   2  the company's ERP (SIGE): an SDTDocumentoWS through its intake service
//   3  a local file: the document text as "VizeVeded.xml" in the folder of
//      the setting PROVEEDORES/CARPETA_ARCHIVO (ajustesproveedores.h)
//   4  the UCFE provider, which numbers the CFE (or, with Consultar, the
//      query of its signed CFE)
//   5  the SICFE provider, likewise
//
// The document arrives as a small XML text of its own (cargo_documento
// below), parsed into a WS_Fact. A CFE a provider numbered is registered
// like the program's own sendings (ESobre::Registro_Documentos: register,
// QR, PDF, mail); an answer that numbered nothing registers nothing and the
// clerk is told why. No transaction may be open: every delivery but the
// file is a network call.
//
//     WS_Factura ws(db);
//     ws.vinculo(&sobre, &config);
//     const auto c = ws.credenciales(n);     // the party's row of WS000001
//     ws.Envio_Factura(n, lineas, c.usuario, c.pass, c.direccion, c.seguridad, addSoapSecure);
//
// One object lives for the process, made by the start-up factory on the
// invoicing connection; it creates the ERP's code translations (ref_fact)
// when missing.
#pragma once

#include "common/dinero.h"
#include "efactura/ecoleccion.h"
#include "efactura/proveedorescfe.h"
#include "efactura/sdtdocumentows.h"
#include "efactura/soapxml.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class DBConn;
class EDocumento;
class ESobre;
class TImpQuery;
class efactConfig;

struct WS_Linea {
    int Numero = 0;
    QString Concepto;
    QString DescConcepto;
    QString TextoConcepto;
    Dinero Cantidad;
    Dinero Importe;
    Dinero Imponible;
    Dinero Tasa_Iva;
    int Tipo_Iva = 0;
    QString Rubro;
    bool Redondeo = false;
    int IndFact = 0;
};
class WS_Lineas : public EColeccion<WS_Linea> {};

struct WS_DescuentoRecargo {
    QString TipoDescRec;
    int tipo = 0;
    QString Glosa;
    Dinero valor;
    int IndicadorFacturacion = 0;
};
class WS_DescuentosRecargos : public EColeccion<WS_DescuentoRecargo> {};

struct WS_Aso_NC {
    int factura = 0;
    Dinero Importe;
    QString Numero;
};
class WS_Asos_NC : public EColeccion<WS_Aso_NC> {
public:
    // The association of that invoice, added with Importe 0 when missing.
    WS_Aso_NC *agrego(int factura);
};

struct WS_Pago {
    QString MedPagId;
    QString PagNum;
    Dinero Importe;
    QDate PagFchEmi;
    QDate PagFchVcm;
    QString Moneda;
    Dinero DocPagCot;
    int BcoId = 0;
    QString Rubro, Auxiliar, BcoSucId;
};
class WS_Pagos : public EColeccion<WS_Pago> {};

struct WS_Adenda {
    QString NroCliente;
    QString Contenedor;
    int folio = 0;
    Dinero ValorUSD;
    Dinero KilosBrutos;
    QString Duaid;
    Dinero TC;
    QString ContenedorSalida;
    Dinero KilosNetos;
    QDate FechaSalida;
};

struct WS_Datos {
    QString Tipo_Oper, Dua, Folio, Carpeta, CarpetaCliente, Cif, TCambio, CifPesos, VNAPesos, Transporte, Deposito,
        Aduana, Bruto, Recibos, Anticipo, Saldo, SaldoPrevio;
};

// The parsed document.
class WS_Fact {
public:
    int codigo = 0;     // the billing document's key
    QString tipo;       // internal document kind
    int TipoPago = 0;   // 1: credit over plazo days
    QString TipoDocImp; // "F", "C", "D" or "R"
    int numero = 0;
    QString serie;
    QString usuario;
    QString Carpeta;
    QString Adenda;
    QString CompraID;
    int IndCobPropia = 0;
    WS_Adenda FAdenda;
    WS_Datos FDatos;
    QStringList Observaciones;
    QDate fecha; // null when the text is no date
    QString moneda;
    Dinero TipoCambio;
    QString monedaDGI;
    QString RutEmisor;
    QString NombreEmisor;
    int CodCli = 0;
    QString CodCliExt;
    int TDocCliente = 0;    // 2 identity card, 4 RUT
    int TDocClienteDGI = 0; // the CFE's receiver kind: 2 RUT, 3 identity card
    QString NDocCliente;
    QString NDocCFECliente;
    QString emailFE;
    QString NomCliente, DirCliente, TelCliente, CiudadCliente, PaisCliente, NombrePaisCliente;
    int plazo = 0;
    Dinero total;
    Dinero TasaIvaBasico;
    Dinero TasaIvaMinimo;
    WS_Lineas Lineas;
    WS_DescuentosRecargos DescRec;
    WS_Asos_NC Asos_NC;
    WS_Pagos Pagos;

    // Not read from the document.
    Dinero iva;
    QString CodComercio, CodTerminal, Sucursal_Nombre, Sucursal_Codigo;
};

// Reads a document text into a fresh WS_Fact. The root may have any name;
// its children are found by their exact name, then without prefix and case
// (the lists Lineas, DscRcgGlobal, Asociaciones and Pagos by their exact name
// only); a missing child reads as empty or 0. False, with the reason, when
// the text is no XML it can read.
bool cargo_documento(const QString &texto, WS_Fact &fact, QString *error = nullptr);

// The observations joined, without tabs and line breaks, wrapped at blanks
// into lines of at most `ancho` characters (a longer word stays whole).
QStringList ajusto_observaciones(const QStringList &observaciones, int ancho);

class WS_Factura {
public:
    enum Tipo { SistemaGestion = 2, Archivo = 3, Ucfe = 4, Sicfe = 5 };

    explicit WS_Factura(DBConn *db);
    ~WS_Factura();
    WS_Factura(const WS_Factura &) = delete;
    WS_Factura &operator=(const WS_Factura &) = delete;

    // The envelope the providers' CFEs are built and registered in, and the
    // configuration (issuer, branch, commerce and terminal codes, PDF folder).
    void vinculo(ESobre *sobre, efactConfig *config);

    // Delivers the document (its text as lines) by kind. True when the party
    // took it: the ERP answered "N", the file was written, the provider
    // numbered the CFE and it was registered (the query: the provider
    // returned the signed CFE, in XmlResult). Every failure is told in errores. For kinds 4 and 5 the list is left
    // holding the provider's answer. The security text selects nothing.
    bool Envio_Factura(int tipo, QStringList &documento, const QString &usuario, const QString &clave,
                       const QString &direccion, const QString &seguridad, bool addSoapSecure);
    // Cancels the document at the ERP (kind 2, with the user and password as
    // HTTP credentials), naming it by the kind code its delivery gave it
    // (DocCod, translated as there); other kinds do nothing and answer false. When no
    // answer came the error raises; a refusal is told in errores.
    bool Envio_Baja_Factura(int tipo, const QStringList &documento, const QString &usuario, const QString &clave,
                            const QString &direccion, const QString &seguridad);
    // Posts the document text to the SAP bridge (PROVEEDORES/SAP_URL; none:
    // nothing is posted); its reply is not read.
    void envio_SAP(const QStringList &documento);

    int Numero_Doc() const;
    QString Serie_Doc() const;

    // An outside party's row of WS000001; empty texts when there is none.
    struct Credenciales {
        QString usuario, pass, direccion, seguridad;
    };
    Credenciales credenciales(int id);

    // The translation of a value for the ERP (ref_fact: family 1 document
    // code, 2 currency, 3 payment means); the value itself without a row.
    QString doy_ref_fact(int familia, const QString &valor);

    // Why the last delivery or cancellation failed, and what the envelope
    // reported after registering an answer: for the caller to show once no
    // transaction is open. Each delivery starts it empty.
    QStringList errores;
    // What the ERP said when it took the document, for the caller to show.
    QStringList informes;

    std::unique_ptr<WS_Fact> Fact; // the last parsed document
    SDTDocumentoWS doc;            // the last ERP request
    bool numera = false;
    QString XmlResult;        // the signed CFE of the last UCFE query
    bool Consultar = false;   // kind 4 runs the query instead of sending
    int TiempoEspera = 60000; // each request's time-out, milliseconds

private:
    // Whether ref_fact has a row for the value; its translation in *ref.
    bool hay_ref_fact(int familia, const QString &valor, QString *ref);
    bool envio_sistema_gestion(const QString &direccion);
    bool baja_sistema_gestion(const QString &usuario, const QString &clave, const QString &direccion);
    bool envio_archivo(const QStringList &documento);

    // The outside e-invoicing providers (proveedorescfe.cpp).
    enum class Proveedor { Ucfe, Sicfe };
    // Builds the document's CFE in the envelope; its text, or empty when the
    // CFE writer refused it (told in errores).
    QString armo_cfe(Proveedor p);
    bool envio_ucfe(QStringList &documento, const QString &usuario, const QString &clave, const QString &direccion,
                    bool addSoapSecure, bool consulta);
    bool envio_sicfe(QStringList &documento, const QString &direccion);
    // Posts a provider request; false when nothing came back (told in errores).
    // Otherwise the list holds the answer, copied for support as RES<n>.xml.
    bool posteo(soap::Pedido http, const QString &pedido, const QString &n, QStringList &documento, soap::Llamada &l);
    // Registers what the provider answered about the envelope's CFE; tells
    // why and registers nothing when it numbered nothing.
    bool registro_respuesta(Proveedor p, RespuestaProveedor r, const soap::Llamada &l);
    // Keeps a provider's answer for support beside the PDFs (<key>.err); the
    // file, or empty when there is no PDF folder or it could not be written
    // (told in errores).
    QString guardo_respuesta(const QString &texto);
    void copia(const QString &nombre, const QString &texto) const;

    std::unique_ptr<TImpQuery> cons;
    ESobre *sobre_ = nullptr;
    efactConfig *config_ = nullptr;
};
