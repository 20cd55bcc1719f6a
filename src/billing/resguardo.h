// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding receipt (resguardo): it certifies what the agency withheld
// from a client's payment, line by line with the tax authority's retention
// code, taxable base, rate and amount withheld; a line may instead annul an
// earlier receipt. It is issued as the CFE 182 (e-Resguardo). Tables
// resg0001 (header, key codigo), resg0002 (lines) and resg0004 (addenda),
// created and completed on first use. One object lives for the process on
// the invoicing connection (the start-up factory makes it).
//
//     r.inicializo();                     // or cargo(codigo)
//     ...Cliente, Moneda, Fecha, Total, Lineas.add(), Adenda...
//     r.salvo(true);                      // saved, numbered and sent
//
// How a receipt is numbered follows the e-invoicing configuration's
// Numeracion:
//   0 by the program: "R01", series "A", the next number above the highest
//     stored, claimed in the register of electronic documents (DGI00002,
//     letter "G", as the CFE 182 it is posted as) whose unique index decides
//     between workstations;
//   1 by CAE ranges: a number of a range of type 182 valid at its date;
//   2 by the provider's service: only for a receipt whose WsDef names a
//     provider (id above 1, mode 1), after the save, through the outside
//     provider's delivery; otherwise it stays unnumbered here.
// salvo runs in one transaction: the key, header, lines, addenda and, in
// modes 0 and 1, the number claim. A receipt that cannot be numbered is not
// saved at all (nothing is written) and the clerk is told so. Only after
// the commit is the CFE posted (e-invoicing on and no provider), the clerk
// told "Emitido : ..." and the provider XML handed over.
#pragma once

#include "common/dinero.h"
#include "common/filas.h"
#include "data/campos.h"
#include "data/timpquery.h"
#include "efactura/ecoleccion.h"
#include "efactura/esobre.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Configuracion;
class DBConn;
struct Numeracion_EDoc;
class EDocumento;
class ENumeracion;
class EIndicadores_facturacion;
class Tipos_Doc_DGI;
class Tmonedas;
class WS_Factura;
class clientes;
class efactConfig;
class paises;
class tipo_de_cambio;
class tipo_doc;

// The type a receipt numbered by the program keeps; it is posted as 182.
inline constexpr char kTipoResguardoPropio[] = "R01";
inline constexpr char kTipoResguardo[] = "182";
// The billing indicator of a line that annuls an earlier receipt.
inline constexpr int kIndicadorAnulacion = 9;

class LineaResguardo {
public:
    QString codigo;         // retention code, "9999-999"
    double imponible = 0;   // taxable base
    double tasa = 0;        // percent
    double importe = 0;     // amount withheld
    int indFact = 0;        // 0 ordinary line, 9 it annuls another receipt
    int NroResguardo = 0;   // the annulled receipt's number, 0 none
    QString SerieResguardo; // and series
    QString FacturaNro;     // the invoice the withholding refers to
    QString FacturaSerie;
    QDateTime FacturaFecha; // null: none
    QString descripcion;    // up to 250 characters

    // An invoice of that number and series can be named in the CFE: the
    // number one a CFE numbers (1 to 9999999), the series one letter "A" to
    // "Z" (upper-cased). Any other goes as a global reference: named, the
    // writer would refuse the CFE of a receipt already numbered.
    bool seEnviaReferenciaDeFacturaADgi(const QString &numero, const QString &serie) const;

    // The amount as the receipt's total withheld counts it: negative for a
    // line that annuls another receipt, which gives back what that withheld.
    Dinero importe_retenido() const;

    Campos campos(int &codigo, int &orden);
};

class LineasResguardo : public EColeccion<LineaResguardo> {
public:
    // What the receipt withholds: its lines' importe_retenido (the CFE's
    // total withheld).
    Dinero total() const;
};

class Resguardo {
public:
    struct Vinculos {
        ::clientes *clientes = nullptr; // the receiver, loaded by code
        Tmonedas *monedas = nullptr;
        tipo_de_cambio *cambio = nullptr;
        ::paises *paises = nullptr;
        ::tipo_doc *tiposDoc = nullptr; // the clients' document types for the provider
        efactConfig *config = nullptr;
        Configuracion *configuracion = nullptr; // issuer and provider settings
        ESobre *sobre = nullptr;
        ENumeracion *numeracion = nullptr;
        EIndicadores_facturacion *indicadores = nullptr;
        WS_Factura *ws = nullptr;
    };
    // How an outside provider takes this receipt (both 0: none).
    struct DefinicionWs {
        int id = 0;
        int modo = 0;
    };
    // One row of the listing.
    struct Fila {
        QStringList textos; // the caption (date), then the sub-items
        int codigo = 0;     // the receipt's key
        int imagen = 0;     // 1 when a line annuls another receipt
    };

    // Creates the three tables when missing and completes older ones: a
    // total added now is filled from the lines, a rejection flag added now
    // starts at 0.
    explicit Resguardo(DBConn *db);
    // A second receipt holding the same document, on the same connection
    // and links, with queries of its own: an editor changes and saves the
    // copy and the original takes the result (tomo_documento) only after a
    // save.
    Resguardo(const Resguardo &otro);
    Resguardo &operator=(const Resguardo &) = delete;
    // Takes the document of another (header, lines, addenda); its queries,
    // links and hooks stay its own.
    void tomo_documento(const Resguardo &otro);

    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }

    // ---- memory
    // A new receipt dated today, without lines or addenda.
    void inicializo();
    void set_codigo(int codigo) { Codigo = codigo; }
    int doy_codigo() const { return Codigo; }

    // ---- load and save
    // Replaces the receipt by the stored one of that key; false when none.
    bool cargo(int codigo);
    // What a save did: grabado, or not because it could not be numbered,
    // with what the clerk is to be told as information, in order (why no CAE
    // range numbered it, when that was the reason, then "No se pudo Numerar
    // Documento para DGI"); nothing is written then and no transaction is
    // open. When saved, avisos hold why a delivery to the outside provider
    // failed, as errors to show, and informes what it said when it took it.
    struct Grabacion {
        bool grabado = true;
        QStringList avisos;
        QStringList informes;
        QString emitido; // the number given, told before the provider's texts
        explicit operator bool() const { return grabado; }
    };
    // Saves the receipt whole (see above), numbering and sending it when
    // numerar. Database errors raise.
    Grabacion salvo(bool numerar);
    // Rewrites the addenda of that key, one row per line; a line longer than
    // 200 characters over several rows, broken between words.
    void salvo_adenda(int codigo);
    bool setRechazado(int codigo, bool rechazado);
    bool cambiarCliente(int viejo, int nuevo);

    // ---- look-ups
    // The key of the receipt of that number, series and CFE type (182 finds
    // the receipts numbered by the program too, which go out as 182); 0 when
    // none.
    int doy_cod(int numero, const QString &serie, const QString &tipo);
    // Another receipt annuls the receipt of that number: a line of its own
    // form, of that series, or one of the invoice form.
    bool resguardoAnulado(int numero, const QString &serie);
    // The distinct retention codes of the receipt's lines, joined by ", ".
    QString doyCodigosDeRetencion(int codigo);
    // What the receipt's annulling lines withheld.
    Dinero doyTotalMontoAnulado(int codigo);
    // One text per annulling line under a heading; none without them.
    QStringList doyDatosDeLineasDeAnulacion(int codigo);
    // The name of type 182 when a receipt has that number.
    orv::ListaCombo cargo_combo_por_numero(int numero);

    // ---- listing: receipts with lines of a period ("yyyyMMdd" texts,
    // inclusive), of the client and currency when not 0; filtro 1 by date,
    // 2 by number (then by key). Date, number, series, client, currency,
    // total, annulled amount, user, retention codes. Read in one statement,
    // and the clients' names in another.
    QList<Fila> filas_listo(int cliente, int moneda, int filtro, const QString &desde, const QString &hasta);

    // ---- the electronic document (resguardoedoc.cpp)
    // Posts the CFE 182 of the saved receipt (never inside a transaction).
    ESobre::Envio Envio_Dgi();
    // The last sending's result with its texts for the clerk.
    ESobre::Envio ultimoEnvio;
    // Given by the form: the save hands it the sending's result as soon as
    // the CFE has left (the transaction has ended), so the clerk reads it
    // before the number.
    std::function<void(const ESobre::Envio &)> alEnviar;
    // Fills an empty CFE from the receipt, its number claimed or found in
    // the register; false when the receiver's data are incomplete or no
    // number could be had, what the clerk is to read then appended to avisos.
    bool cargo_EDocumento(EDocumento &d, QStringList *avisos = nullptr);
    // Its lines as its CFE carries them.
    void lleno_lineas(EDocumento &d) const;
    // The outside provider's XML, one element per line.
    QStringList xml_proveedor();
    // Mails the CFE's PDF to the client; true when sent. What it has to tell
    // the clerk is gathered in avisos for the caller to show.
    bool Enviar_Mail_PDF(AvisosEnvio &avisos);
    // Prints or previews the CFE's PDF of the receipt of that key; the
    // answer is the error text for the caller to show (empty: none).
    QString imprimir_Resguardo(int codigo, int copias, bool vistaPrevia, const QString &impresora);
    // Where the CFE's PDF of the receipt held is (empty without the
    // e-invoicing configuration).
    QString ruta_pdf() const;
    // WS000001's row of that id; empty texts when there is none.
    void User_and_pass_ws(int id, QString &usuario, QString &pass, QString &direccion, QString &seguridad);

    // ---- the receipt
    int Codigo = 0;  // key; 0 while never saved
    QString TipoCFE; // kTipoResguardoPropio or kTipoResguardo
    QString Serie;
    int Nro = 0; // 0: not numbered
    QDateTime Fecha;
    int Cliente = 0;
    int Moneda = 0;
    QString NomUsrFact; // the issuing user's name
    double Total = 0;   // the sum of the lines withheld
    QStringList Adenda;
    LineasResguardo Lineas;
    DefinicionWs WsDef;
    bool rechazado = false;

    TImpQuery Cons;
    TImpQuery cons1;

    // Runs after each step of salvo inside its transaction, named "lineas",
    // "adenda", "numero" (tests make a step fail with it).
    std::function<void(const char *paso)> alSalvar;

private:
    Campos campos();
    void paso(const char *nombre);
    // Header, lines and addenda of the receipt, whose key is taken.
    void salvo_en_base();
    // Claims the number of the configured mode (0 or 1) inside the save's
    // transaction; false when none could be had.
    bool numero_en_la_transaccion(int modo);
    bool numero_propio();
    // Mode 2: hands the receipt to its provider and reads back the number
    // it registered; false when it did not number it.
    bool numero_del_proveedor(Grabacion &hecho);
    // Stores a number with the receipt; the receipt takes it only once
    // stored (a failure leaves it without one, as its rolled-back claim).
    void guardo_numeracion(int nro, const QString &serie, const QString &tipo);
    // The settings' provider also gets the receipt (mode 0 of the settings).
    void copia_al_proveedor(Grabacion &hecho);
    // Hands the receipt over; what the party said goes to the save's result.
    bool entrega_al_proveedor(int tipo, int credenciales, Grabacion &hecho);
    // The e-Resguardo's register data of a receipt numbered by the program.
    void cae_propio(Numeracion_EDoc &n) const;
    Configuracion &configuracion() const;
    // The rate its CFE carries: the banknote buying rate of the receipt's
    // day (the fund's buying rate when the day has none), 0 when neither is
    // stored.
    double cambio_del_cfe();
    // Whether a save that numbers writes the CFE itself (not a provider).
    bool escribe_cfe(bool numerara) const;
    // An issuer the CFE cannot carry as the settings hold it (the RUT, the
    // branch code), told before the number is taken; empty when it can, or
    // when no CFE is written.
    QString emisor_rechazado(bool numerara) const;
    // A date the CFE cannot carry (its dates run from October 2011 to
    // 2050), told before the number is taken; empty when it can, or when no
    // CFE is written.
    QString fecha_fuera(bool numerara) const;
    // Why a CFE in a foreign currency could not leave: the day has no rate.
    // Empty when it can (pesos, or a rate stored), or when no CFE is written.
    QString sin_cotizacion(bool numerara);
    // The same for a currency whose catalogue row has no ISO code, which
    // its CFE must name.
    QString sin_codigo_moneda(bool numerara);
    // More lines than its CFE holds (a month's payments of a large client
    // get there), told before the number is taken; empty when they fit, or
    // when no CFE is written.
    QString lineas_de_mas(bool numerara);
    // The same for a receiver named by a RUT that fails its check.
    QString rut_rechazado(bool numerara);
    // The same for a receipt none of whose lines names a retention code:
    // its CFE carries no retention, which the writer refuses.
    QString sin_retenciones(bool numerara) const;
    // The same for a retention, or retentions adding up, past what its
    // CFE's amounts hold.
    QString importes_fuera(bool numerara) const;
    // The same for a receiver its CFE cannot name: an address, a city or a
    // country missing in the client's master (told as the sending tells
    // it), a document number missing, or an identity card whose check digit
    // fails.
    QString receptor_incompleto(bool numerara);
    // The first of those; empty when none refuses.
    QString no_admitido_en_el_cfe(bool numerara);

    Vinculos v_;
};
