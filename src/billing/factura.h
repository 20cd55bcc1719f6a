// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice, and the electronic debit note that lives in the same tables
// (kinds "D01", "103", "113", "133", "143"): one document held in memory,
// loaded whole and saved whole. One object lives for the process on the
// invoicing connection (the start-up factory makes it); forms and listings
// use that one, so a load replaces what it held.
//
// Tables: TR000043 header (key codigo), TR000044 lines (numero = the
// header's codigo), TR000065 addenda (kind "F"), facturasReferencias CFE
// references, TR000063 CRT links (fact_crt), TR000045 the current-account
// movement (cuenta_cte). A proforma is an invoice saved with number 0: no
// CFE number, no movement, a "PROFORMA.pdf".
//
// The document's verbs, the shape every billing document follows:
//
//     f.inicializar();                 // or cargo(codigo) to change a saved one
//     ...fill the fields and lines...
//     if (f.salvo())                   // saved whole, numbered, sent
//         ...
//     const QString afectan = f.elimino(codigo); // empty: deleted whole
//
// salvo runs in one transaction from the key to the movement: the key, the
// CFE number claim (the register's unique index decides), header, lines,
// addenda, references, CRT links, movement and balance. On any failure
// nothing of it stays and the fields hold what they held before. Only after
// the commit does it post the CFE (when this save claimed the number and
// e-invoicing is on) or write the proforma's PDF. What the clerk is to read
// comes back in the save's result for the form to show; database errors
// raise.
#pragma once

#include "common/dinero.h"
#include "common/error.h"
#include "data/campos.h"
#include "data/timpquery.h"
#include "efactura/cfepartes.h"
#include "efactura/ecoleccion.h"
#include "efactura/esobre.h"
#include "transport/fact_crt.h"
#include "common/filas.h"
#include "transport/id_en_lista.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Configuracion;
class DBConn;
class EDocumento;
class EIndicadores_facturacion;
class ENumeracion;
class Tmonedas;
class clientes;
class credito;
class crt;
class cuenta_cte;
class efactConfig;
class empresa;
class paises;
class tipo_de_cambio;
class ValoresRtf;

// The invoice's paper print: the site's template in the working folder and
// the filled print file written beside it.
inline constexpr char kPlantillaFactura[] = "factura.rtf";
inline constexpr char kImpresionFactura[] = "facturado.rtf";

// One line of the document.
class item_factura {
public:
    int cod_concepto = 0; // billing concept
    QString concepto;     // the printed text
    double importe = 0;   // amount; a unit price when cantidadPorImporte is on
    bool iva = false;     // taxed
    int ivaIndicador = 0; // billing indicator: 1 exempt, 2 minimum rate, 3 basic rate ...
    double TasaIVA = 0;   // VAT rate in percent
    int item = 0;         // position as stored, from 1
    QString CodRet;       // withholding or perception code, empty when none
    double tasaRet = 0;
    double MntSujetoaRet = 0;
    double ValRetPerc = 0;
    double Cantidad = 0; // 0 or less: no quantity
    QString Unidad;
    int crt = 0;      // the CRT the line was made from, 0 when none
    double total = 0; // carried, never read or written here

    // Its row of the document of that key.
    Campos campos(int &factura);
    // Whether the line carries VAT: flagged taxed, or of the basic or the
    // minimum rate's indicator. The line dialog flags only the basic rate,
    // and the CFE taxes both by the indicator.
    bool gravada() const;
};

// The kinds numbered by the program itself outside production: "F01",
// "F02", "D01", "D02".
bool es_tipo_propio_de_factura(const QString &tipo);

// CRTs the transport database would not give back (named in the message),
// after the others went back.
class ECrtsSinDevolver : public EOrvError {
public:
    ECrtsSinDevolver(const QString &message, QList<int> devueltos_)
        : EOrvError(message), devueltos(std::move(devueltos_))
    {}
    QList<int> devueltos;
};

class factura : public EColeccion<item_factura> {
public:
    // The shared objects the document works with; the start-up factory links
    // them (numbering and indicators at the main window's first activation).
    struct Vinculos {
        ::clientes *clientes = nullptr; // the receiver, loaded by code
        Tmonedas *monedas = nullptr;
        tipo_de_cambio *cambio = nullptr;
        ::paises *paises = nullptr;
        ::empresa *empresa = nullptr; // the third party of documents issued on its behalf
        Configuracion *configuracion = nullptr;
        efactConfig *config = nullptr;
        ESobre *sobre = nullptr;
        cuenta_cte *cuenta = nullptr;
        ::crt *crt = nullptr; // gives the CRTs of a deleted invoice back
        ENumeracion *numeracion = nullptr;
        ::credito *credito = nullptr; // what credit notes took from each line
        EIndicadores_facturacion *indicadores = nullptr;
    };

    // Completes the header and line tables with the columns they lack and
    // creates facturasReferencias when missing.
    explicit factura(DBConn *db);
    // A second invoice holding the same document, on the same connection and
    // links, with queries of its own: an editor changes and saves the copy
    // and the original takes the result (tomo_documento) only after a save.
    factura(const factura &otro);
    factura &operator=(const factura &) = delete;
    ~factura();
    // Takes the document of another (header, lines, CRT links and the CRTs
    // taken, references, addenda); its queries and links stay its own.
    void tomo_documento(const factura &otro);

    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }
    // Clears the invoiced flag of each CRT no invoice that is not annulled
    // still links, not counting the invoice of key sinContar (the one being
    // annulled); the CRTs live in the transport database, so this runs
    // outside the invoicing transaction. The CRTs given back. One that cannot be
    // given back raises ECrtsSinDevolver once the others were tried.
    QList<int> devuelvo_crts(const QList<int> &vinculados, int sinContar = 0);
    // The same, ahead of the invoice's deletion, annulment or save (the
    // transport database cannot join its transaction): when one cannot go
    // back, those given back are taken again and the error says the invoice
    // was not `hecho` ("eliminó", "anuló", "guardó"), naming the CRT.
    QList<int> devuelvo_crts_antes(const QList<int> &vinculados, int sinContar, const QString &hecho);
    // Takes again the CRTs given back for a deletion, annulment or save that
    // did not happen, each while an invoice that is not annulled still links
    // it.
    void retomo_devueltos(const QList<int> &devueltos);
    // Flags as invoiced every CRT the invoice in memory links, unless it is
    // annulled (the CRTs live in the transport database: called after the
    // invoicing transaction, by salvo).
    void marco_crts();
    // For a copy of an annulled invoice, made to bill its CRTs again: each
    // linked CRT is taken as the CRT chooser takes it, so that no other
    // invoice takes it while the copy is open and a copy not saved gives it
    // back. One another invoice that is not annulled bills since the
    // annulment is left out with its lines; the texts tell the clerk which.
    QStringList retomo_crts();

    // ---- memory
    // Clears the document for a new one; TipoCFE, Serie, the client's names,
    // formaPago and CompraID stay; the due date is today + 30 days.
    void inicializar();
    item_factura *get_item(int i) const { return EColeccion::get_item(i); }
    void bajo_items() { Clear(); }
    void alta_item(int item, int cod_concepto, const QString &concepto, double importe, bool biva, double rTasaIVA,
                   int indIva);
    // A link to the CRT unless it is linked already (the invoiced flag is
    // the CRT chooser's, fact_crt::tomo_crt).
    void add_crt(int cod_crt);
    // Takes the CRT into the invoice as fact_crt::tomo_crt does, unless
    // another invoice that is not annulled links it already: its flag is
    // then one an older release left cleared, and it is set again; the
    // warning tells the clerk.
    fact_crt::Toma tomo_crt(crt &c, int cod_crt);
    void del_crt(int cod_crt);
    void elimino_lineas_del_crt(int cod_crt);
    void agregarReferencia(int nro, const QString &tipo, const QString &serie);
    void eliminarReferencia(int i);
    bool existenReferencias() const { return !referencias.vacia(); }

    // ---- totals of the lines in memory (the entry form, while typing)
    // A line's amount: its quantity times its amount where amounts are unit
    // prices (no quantity counting 1), else its amount; rounded as the CFE
    // adds it (to 4 decimals, then to the cent), so that what the form, the
    // print and the lists add is what the CFE and the stored total added; a
    // line of indicator 7 (non-billable negative) counts against the total,
    // and so does a withholding receipt's line that annuls an earlier
    // receipt. The type is the document's own, or the one the form has
    // chosen for it.
    Dinero importe_de_linea(const item_factura &l) const { return importe_de_linea(l, TipoCFE); }
    // Whether the lines' amounts are unit prices: a stored document reads as
    // it was stored, whatever the settings say since (cargo1 tells it by the
    // total it was stored with); a new one, or one its lines cannot tell,
    // as the settings' cantidadPorImporte says.
    bool importes_por_cantidad() const;
    // The same of the stored invoice of that key, left as it is in memory.
    bool importes_por_cantidad(int cod);
    Dinero importe_de_linea(const item_factura &l, const QString &tipo) const
    {
        return importe_de_linea(l, tipo, importes_por_cantidad());
    }
    // The same read one way, whatever document this one holds: a line of
    // another document (porCantidad: its amounts are unit prices).
    Dinero importe_de_linea(const item_factura &l, const QString &tipo, bool porCantidad) const;
    Dinero subtotal() const;   // every line's amount
    Dinero subtotalex() const; // of the untaxed lines
    Dinero subtotalgr() const; // of the taxed lines
    // The amounts of the lines of one indicator (every line with 0).
    Dinero doy_subtotal_enMemoria(int ivaInd) const { return doy_subtotal_enMemoria(ivaInd, TipoCFE); }
    // The VAT of one indicator, or with 0 of the minimum and basic rates, at
    // the indicators' rates of the document's date, each to the cent.
    Dinero doy_iva_enMemoria(int ivaInd) { return doy_iva_enMemoria(ivaInd, TipoCFE); }
    Dinero doy_total_enMemoria() { return doy_total_enMemoria(TipoCFE); }
    // The same counted as a document of that type: an entry form's type
    // before OK stores it in the document, which until then holds the type
    // of the document it held before.
    Dinero doy_subtotal_enMemoria(int ivaInd, const QString &tipo) const;
    Dinero doy_iva_enMemoria(int ivaInd, const QString &tipo);
    Dinero doy_total_enMemoria(const QString &tipo);
    QString doy_texto_conceptos() const;

    // ---- load and save
    // Replaces the document by the saved one of that key, with its lines,
    // CRT links, addenda and references; false (the object cleared) when
    // there is none.
    bool cargo1(int cod);
    bool cargo(int cod) { return cargo1(cod); }
    // Loads, one after the other by key, every invoice of TR000043 (alias f)
    // that the conditions pick (the lines of a where), each as cargo1 loads
    // it but for its CRT links and references, and hands it to cada while
    // this object holds it: three statements in all (headers, lines,
    // addenda), whatever the number of invoices.
    void cargo_varias(const QStringList &donde, const std::function<void()> &cada);
    // The same for a listing of invoices, in the order of orden (the terms
    // of an "order by" over the header's columns), with only what such a listing reads:
    // of the header its key, number, CFE kind, series, date, client (code
    // and stored name), currency, total, balance, annulled flag and payment
    // kind; of the lines their position, text, quantity, taxed flag,
    // amount, rate and indicator; the addenda. The rest is as inicializar
    // leaves it.
    void cargo_para_listado(const QStringList &donde, const QString &orden, const std::function<void()> &cada);
    // What a save did: grabado, or not, with what the clerk is to be told
    // once nothing is open, in this order: sinCae (information: why no CAE
    // range numbered it, when that was the reason), informacion (a new
    // proforma: "Emitido : PROFORMA <series> <key>"), error (an error box:
    // no exchange rate for a CFE in a foreign currency, a line whose billing
    // indicator the CFE type does not take, "No se Pudo Numerar
    // Factura", a saved invoice another workstation deleted, numbered or
    // annulled since it was read, or one still linking a CRT that another
    // invoice bills since it was read; saved, "El documento se guardo, pero
    // no se pudo crear su PDF: ..." for a proforma whose PDF failed). Any
    // may be empty.
    struct Grabacion {
        bool grabado = true;
        QString sinCae;
        QString error;
        QString informacion;
        bool pdfProforma = false; // a proforma's PDF, made by this save
        explicit operator bool() const { return grabado; }
    };
    // Saves the document whole (see above). Once committed a numbered
    // document's number is shown and its CFE leaves; a proforma's PDF is
    // made. A CRT the stored invoice linked and this save leaves out goes
    // back to the pending list, unless another live invoice links it, before
    // the save: one that cannot go back refuses the save, naming it.
    // Database errors raise, with nothing saved.
    Grabacion salvo();
    // The addenda of a document of a kind ("F", "C"): each line wrapped on
    // its own into pieces of at most 200 characters, one row each; an empty
    // line is an empty row.
    void salvo_adenda(const QString &tipoDoc, int cod, const QStringList &ad);
    void cargo_adenda(const QString &tipo, int cod, QStringList &lista);
    // Stores the addenda in memory as those of the saved invoice held
    // (cargo1), the invoice locked and read again first: when another
    // workstation deleted, numbered or annulled it since it was read,
    // nothing is stored and the text says why; empty when stored.
    QString salvo_adenda_cargada();
    void salvo_referencias(int cod);
    void cargo_referencias(int cod);
    void elimino_referencias(int cod);
    // Deletes a saved invoice whole (header, lines, addenda, references, CRT
    // links, movement) in one transaction, its CRTs given back first (not
    // those of an annulled one, given back at its annulment). Refuses
    // an invoice that receipts or credit notes affect, that holds a CFE
    // number or whose CRTs another workstation changed meanwhile: the text
    // says why, nothing changed and the CRTs taken again; empty when it was
    // deleted. A CRT the transport database does not give back raises, the
    // invoice not deleted.
    QString eliminar(int num);
    QString elimino(int num) { return eliminar(num); }

    // ---- balances
    // The balance rule (billing/saldos.h), two decimals; 0 when it cannot be
    // read.
    double SaldoRapido(int Codigo);
    // Stores a balance; a failure is passed over.
    void seteo_saldo(int cod, double saldo);
    // Stores a balance to the cent; failures raise.
    void actualizar_saldo(int num, double newSaldo);

    // ---- annulment, numbering later, balances (facturaanulacion.cpp)
    // Annuls the saved invoice of that key: its CRTs are given back to the
    // pending list, each unless another invoice that is not annulled still
    // links it, then anulado 1 and its current-account movement removed in
    // one transaction. Refused, nothing changed and the CRTs taken again,
    // while receipts or credit notes that are not annulled apply to it
    // (asked with the invoice locked, so that one another workstation is
    // saving meanwhile counts: the text names them and asks to annul them
    // first), when it is annulled already (the text says so) or when another
    // workstation changed its CRTs meanwhile. Empty when it was annulled. A
    // CRT the transport database does not give back raises, the invoice not
    // annulled. No CFE is written.
    QString anular(int codigo);
    // Deletes the proforma of that key whole (as eliminar), its CRTs given
    // back; true when it was deleted. A numbered or missing invoice is not
    // a proforma: false, nothing deleted.
    bool eliminar_proforma(int num);
    // Numbers the saved proforma in memory (cargo1 first): its CFE number
    // claimed, number, type and series stored, its current-account movement
    // written and its balance stored, in one transaction; after the commit
    // it is posted when e-invoicing is on. resNro := the number. False, with
    // nothing written, when it has a number already or none could be had; a
    // foreign-currency one without the day's rate, or one with a line whose
    // billing indicator its CFE type does not take, raises EOrvError with
    // that text;
    // no CAE range with a number raises ESinCae once the claim has rolled
    // back (the form tells it). A CFE that cannot be made once the number is
    // stored is told in ultimoEnvio as not sent, the invoice numbered.
    bool numerar(int &resNro);
    // The next number of a kind by the highest stored: tipoCFE := "XXX" with
    // ambiente 0, else "111" with a RUT receiver and "101" without.
    int proximo_numero(bool tiene_rut, int ambiente, QString &tipoCFE);
    // The balance rule (billing/saldos.h) at a date.
    Dinero Saldo_a_Fecha(int Codigo, const QDate &fechaSaldo);
    // The balance rule, leaving out one receipt (tipo "R", its number) or
    // one credit note ("C", its key) when given.
    Dinero calculo_saldo(int Codigo, const QString &tipo = QString(), int numtipo = 0);
    // The receipt items applied to the loaded invoice by receipts that are
    // not annulled, dated up to f and numbered below num.
    Dinero calculo_saldo_hasta(const QDate &f, int num);
    // Stores the balance rule in every invoice of the client (only those
    // stored above 0 with solo_conSaldo), in one transaction.
    void actualizar_saldos(int codCli, bool solo_conSaldo);
    // The stored balance; 0 when there is no such invoice.
    Dinero doy_saldo(int cod);
    // The positive stored balances of a client's invoices in a currency, not
    // annulled and not proformas.
    Dinero doy_saldoTotal_de_cliente(int cli, int mon);
    // What is left of one line (item from 1) once credit notes took their
    // part, with its VAT or net; 0 when there is no such line.
    Dinero doy_saldoDeLinea(int cod, int lin, bool conIva);
    // The quantity of one line not yet credited; 0 when there is no line.
    Dinero doySaldoCantidadDeLinea(int cod, int lin);

    // ---- queries for the lists and combo boxes (facturalistas.cpp)
    // The filas_ functions give the rows of their query; filas_lista turns
    // them into list rows, each carrying its id_en_lista (codigo: the key, or
    // the number of an old invoice without one; tipoCfe) under Qt::UserRole
    // of column 0; a combo item carries the key as its data. Amounts are
    // right-aligned in 15 characters with 2 decimals unless said otherwise.
    struct Fila {
        QStringList textos; // the caption, then the sub-items
        id_en_lista id;
    };
    // The rows as a list view shows them, each with its record; with
    // casillas each row has its check box, unticked.
    static orv::FilasLista filas_lista(const QList<Fila> &filas, bool casillas = false);
    // Invoices with a stored balance above 0, not annulled, not proformas, of
    // the client and currency when above 0, by number: number, type name,
    // total, balance. With sinRecibo, also those that stored receipt pays,
    // each of them with its balance without that receipt.
    QList<Fila> filas_facturas_con_saldo(int cod_cliente, int cod_moneda, int sinRecibo = 0);
    // The same of one type and series: the number in 8 digits; as combo
    // items, none selected.
    QList<Fila> filas_impagas(int auxCli, int auxMon, const QString &auxCfe, const QString &auxSerie);
    orv::ListaCombo cargoCombo_impagas(int auxCli, int auxMon, const QString &auxCfe, const QString &auxSerie);
    // Unnumbered invoices (proformas) not annulled, by date: date, number,
    // client, type name, total ("0.00"), key.
    QList<Fila> filas_no_numeradas(int cli, int mon);
    // Annulled invoices of a currency dated from fdesde to fhasta (the whole
    // last day): number, date, client as stored, total ("#,##0.00").
    QList<Fila> filas_facturas_anuladas(int moneda, const QDate &fdesde, const QDate &fhasta);
    // The debtors: each client code with a positive stored balance on a
    // numbered, live invoice sold on credit (not a withholding receipt),
    // once, by the client's name (a code the client master no longer has by
    // the name its latest invoice was issued to, without document number):
    // name, document number, dollar and peso balances, both added to the
    // totals. Two statements, three with codes gone from the master.
    QList<Fila> filas_clientes_con_saldo(Dinero &ValorSaldoDolares, Dinero &ValorSaldoPesos);
    // The client names stored on invoices without a client code, once each.
    QList<Fila> filas_sin_cod_cli();
    // Gives a client code and a new name (trimmed) to the invoices stored
    // under the old name, as stored.
    void set_nomCodCliente(const QString &nomViejo, const QString &nomNuevo, int codCli);
    // Invoices not annulled whose references (or a line's description)
    // contain the text, of the company, client and dates when given, latest
    // first; each is loaded into this object, which keeps the last: date,
    // number, client, references, exempt and taxed subtotals, total.
    QList<Fila> filas_por_ref(const QString &refer, const QString &empresa, int cli, const QDate &des,
                              const QDate &has);
    QList<Fila> filas_por_lin(const QString &refer, const QString &empresa, int cli, const QDate &des,
                              const QDate &has);
    // The series in use, last first, none selected.
    orv::ListaCombo cargoCombo_series();
    // The company names in use; selected when there is only one.
    orv::ListaCombo cargo_combo_empresas();
    // The lines of a saved invoice: "item - description", the item as data;
    // selected when there is only one.
    orv::ListaCombo cargo_cmb_conceptosfact(int cf);
    // The references of the invoice in memory: type name, number.
    QList<Fila> cargoLvReferencias();
    // The CRTs linked to the invoice in memory: number, sender, consignee,
    // company; one row per link, in their order (a CRT no longer stored
    // gives a row of empty texts).
    QList<Fila> filas_crts();

    // The copy names of the settings screen (numeros, TR000054): caption the
    // copy number, sub-item its name; none stored: copy 1 "ORIGINAL
    // CLIENTE" and copies 2 to vias "COPIA".
    QList<Fila> filas_vias(int vias);
    // Rewrites the copy names from rows of that shape in one transaction:
    // the caption read as a number (0 when it is none), the first sub-item.
    void salvo_lista_vias(const QList<Fila> &vias);

    // ---- the paper print (facturaimpresion.cpp)
    // Fills the template kPlantillaFactura of the folder (its name matched
    // without regard to case) into kImpresionFactura beside it. False, with
    // the print file left empty, when there is no template to read; raises
    // when the print file cannot be written.
    // aviso, when given, receives the warning of lines the template had no
    // room for (empty when all fit).
    bool imprime_fact(const QString &dir_actual, QString *aviso = nullptr);
    // The values the print fills in (rtfrelleno.h): the invoice's header,
    // client and totals, its lines under a line cursor that moves after each
    // template line holding "importe", a taxed line's "importe_g" or an
    // exempt line's "importe_e", and the amounts in words in parts.
    ValoresRtf valores_impresion();
    // The line at position i (from 0): its description, amount and taxed
    // flag; empty, 0 and false past the last line.
    QString doy_concepto_linea(int i) const;
    Dinero doy_importe_linea(int i) const;
    bool doy_iva_linea(int i) const;

    // ---- look-ups of saved documents (by key unless said otherwise)
    int doy_Numero(int cod);
    QString doy_serie(int cod);
    QString doy_tipoCFE(int cod);
    double doy_total(int cod);
    QDateTime doy_fecha(int codigo);
    void datos_CFE(int cod, QString &tipoCFE, QString &Serie, int &Numero);
    // The key of the document of that number, kind and series (none: "A").
    int doy_Codigo(const QString &TipoCFE, int NroFact, const QString &Serie);
    // A document of that number and kind, and of that client (cli > 0),
    // currency (mon > 0), payment form (fp >= 0) and series (when given; a
    // document stored without one is of series "A").
    bool existe(int num, const QString &TipoCFE, int cli, int mon, int fp, const QString &serie = QString());
    // The document of that CFE number is annulled.
    bool estaAnulada(int num);
    // The document a reference names (a credit note by its type, else an
    // invoice or debit note) is annulled.
    bool referido_anulado(const QString &tipo, const QString &serie, int nro);
    static bool esNotaDeDebito(const QString &tipo);
    // Whether a document of this CFE type carries the export data (sale
    // clause, sale mode, transport way): the export invoice and its debit
    // note.
    static bool lleva_exportacion(const QString &tipoCfe);
    // The name each of these client codes (as numbers in text) was last
    // issued to on an invoice, for clients the master no longer has; a code
    // whose invoices carry no name is missing. One statement.
    static QHash<int, QString> nombres_emitidos(TImpQuery &q, const QStringList &codigos);
    // The CFE type the document is posted as, the type the register files
    // it under: its kind for its receiver (the client object is left
    // loaded with it).
    QString tipo_cfe();

    // ---- the electronic document (facturaedoc.cpp)
    // Builds the CFE of the saved document and posts it through the envelope
    // (after the save's commit, never inside it). With numerar a document
    // without a number gets one first, stored with it; a numbered one is
    // always sent with its registered number and CAE.
    ESobre::Envio Envio_Dgi(bool numerar);
    // The last sending's result with its texts for the clerk; the form clears
    // it before a save and shows its texts after.
    ESobre::Envio ultimoEnvio;
    // Fills an empty CFE from the document; false when numbering was asked
    // for and failed, what the clerk is to read then appended to avisos.
    bool cargo_EDocumento(EDocumento &d, bool numerar, QStringList *avisos = nullptr);
    // The envelope emptied and one CFE added and filled for the PDF layout; a
    // proforma takes its key as number. Raises when the fill fails.
    EDocumento &creo_EDocumento(bool numerar);
    // Writes the CFE's PDF ("PROFORMA.pdf" for a proforma) into the folder
    // and opens it when asked. Raises when the folder is missing or the PDF
    // cannot be written.
    void armo_pdf_proforma(const QString &carpeta, EDocumento &Edoc, bool abrir);

    // ---- line templates and tax rates (facturaimpuestos.cpp)
    // The stored templates; none stored: those of "lineas.txt" of the working
    // folder, stored at once.
    void cargo_definicion_lineas_facturacion();
    // Rewrites the stored templates from definicion_lineas_facturacion.
    void salvo_definicion_lineas_facturacion();
    // The rate of a tax in percent: of the indicator when one is given, else
    // the TR000064 row of that tax valid at the date whose validity ends
    // first; none (or 0): "IVA" the basic and "IVAMIN" the minimum
    // indicator's rate at the date, any other tax 0.
    double doy_valor_impuesto(const QString &impuesto, const QDate &fecha, int indIva);
    // The VAT of the taxed lines' amounts in memory, each at its own rate
    // (its stored rate, else its indicator's, else the basic rate at the
    // document's date), to the cent per rate.
    Dinero iva();
    // The VAT of a saved document from its stored lines and rates.
    Dinero doy_iva_fact(int cod, const QDate &fecha);
    int doy_ivaIndicadorPorLinea(int cod, int lin);
    // The VAT rate a saved line was invoiced at: its stored rate, or, stored
    // without one, its indicator's at the invoice's date (as the load
    // takes it). What credits the line takes its VAT at; 0 when there is
    // no such line.
    double doy_ivaTasaPorLinea(int cod, int lin);
    int doy_conceptoPorLinea(int cod, int lin);

    // ---- the document
    EReferencias referencias;
    int codigo = 0;  // key; 0 while never saved
    int numero = 0;  // CFE number; 0 unnumbered (proforma)
    QString TipoCFE; // kind: "F01", "F02", "D01", "D02" or a CFE type
    QString Serie;
    QString empresa;        // the company on whose account it is issued
    int cliente = 0;        // client code
    QString nombre_cliente; // the client's name as saved
    int moneda = 0;         // ISO numeric currency code
    QDateTime fecha;
    double total = 0; // what the CFE carries as amount to pay (salvo sets it)
    double saldo = 0;
    int anulada = 0;
    int formaPago = 0; // 0 cash, 1 credit
    QString referencia, referencia_2;
    QDateTime vencimiento;
    QString nomCliente;    // the client's name as loaded
    QString ClausulaVenta; // export documents
    int ModVenta = 0;
    int Via_Transp = 0;
    QString CompraID;
    QStringList adenda;
    fact_crt crts;
    QStringList definicion_lineas_facturacion;
    bool proforma = false;

    TImpQuery cons;
    TImpQuery consImpuesto;

    // Runs after each step of salvo inside its transaction, named "lineas",
    // "adenda", "referencias", "crts", "movimiento", "saldo" (tests make a
    // step fail with it).
    std::function<void(const char *paso)> alSalvar;

private:
    Campos campos(QString &nombre);
    // cargo_varias and cargo_para_listado: the invoices the conditions pick
    // in the order of orden, reading of the header and of the lines the
    // columns named (every column with none), and the addenda.
    void cargo_columnas(const QStringList &donde, const QString &orden, const QList<const char *> &deCabeza,
                        const QList<const char *> &deLinea, const std::function<void()> &cada);
    // The rates of the billing indicators at the document's date.
    Dinero tasa_indicador(int indicador);
    // The lines and rates of the CFE, as the document's type writes them.
    void lleno_lineas(EDocumento &d, const QString &tipoCfe);
    // The amount to pay of the CFE the document becomes (the amount of the
    // withholdings for an e-Resguardo).
    Dinero total_del_cfe();
    // A foreign-currency document whose CFE this save writes needs its rate
    // of the day: the text telling there is none ("No se ingreso tipo de
    // Cambio del dia dd/MM/yyyy."); empty when it is there or not needed.
    QString sin_cotizacion(bool numerara);
    // A document whose CFE this save numbers and writes cannot carry a line
    // whose billing indicator its CFE type does not take (a taxed line on an
    // export invoice), nor a date the CFE's dates do not reach (a due date
    // typed 2052), nor name a receiver by a RUT that fails its check, nor,
    // as a withholding receipt, name no retention: the text telling which;
    // empty when none.
    QString no_admitido_en_el_cfe(bool numerara);
    // soltados: the CRTs the stored invoice linked and this save no longer
    // does.
    void salvo_en_base(bool numerara, QList<int> &soltados);
    // Of those CRTs the stored invoice links, the ones this copy leaves out.
    QList<int> soltados_de(const QList<int> &vinculados) const;
    // Takes again, as the chooser takes them, the CRTs this copy links that
    // the stored invoice does not and this copy did not take (another window
    // took them out and gave them back since), each into retomados: the text
    // refusing the save when one is held by another form meanwhile (those
    // taken are given back then), empty when none is.
    QString retomo_sueltos(const QList<int> &vinculados, QList<int> &retomados);
    // Gives back the CRTs retomo_sueltos took for a save that did not happen.
    void suelto_retomados(const QList<int> &retomados);
    // The references not stored with the document before this save (global
    // ones aside), and the keys of the invoices they name.
    QList<Referencia> referencias_nuevas();
    QList<int> facturas_referidas(const QList<Referencia> &nuevas);
    // Refuses, inside the save, a reference added to a document that is
    // annulled: a debit note would charge on nothing. The invoices it names
    // are locked by then.
    void exijo_referidos_vivos(const QList<Referencia> &nuevas);
    // Refuses, inside the save, a line given a concept that was deleted
    // meanwhile; the concepts of the new lines stay locked until the commit.
    void exijo_conceptos_vivos();
    void paso(const char *nombre);
    // Claims the document's number inside the open transaction; false when
    // none could be had.
    bool numero_dgi();
    // Writes the number claimed (with its series and type) into the stored
    // header and into the movement the invoice posted under no number.
    void escribo_numero();
    // The movement of the current account, or its removal.
    void salvo_movimiento();
    // The receipts and credit notes that apply to the saved invoice, one
    // text line each ending in fin; with soloVigentes only those not
    // annulled.
    QString documentos_que_afectan(int cod, bool soloVigentes, const QString &fin);
    QList<int> crts_vinculados(int cod);
    // Another invoice, not annulled, links the CRT.
    bool facturado_en_otra(int cod_crt);
    // The CRT is flagged again as billed (when it cannot be, it stays as
    // it is) and the warning for the clerk that it is not added.
    QString aviso_facturado_en_otra(crt &c, int cod_crt);
    // The credit notes' object; raises when it is not linked.
    ::credito &acreditadas();
    EDocumento &documento_nuevo();
    // Of the document just loaded, the reading of its amounts (unit prices
    // or amounts) whose total comes nearer the one it was stored with, as
    // the listings read it; none when no line's quantity tells them apart
    // (both come as near).
    std::optional<bool> lectura_guardada();

    Vinculos v_;
    std::optional<bool> porCantidadGuardado_;
};
