// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note the office makes out against its invoices: a header
// (TR000051, key codigo), lines (TR000052, numero = the header's codigo)
// each crediting one invoice (by its key) and optionally one line of it,
// and an addenda (TR000065, kind "C"). One object lives for the process on
// the invoicing connection (the start-up factory makes it); the entry form
// fills it and saves it, the numbering and sending forms and the listings
// load it by key.
//
//     c.inicializo();                  // or cargo(codigo) to change a saved one
//     ...fill the fields and lines...
//     if (c.salvo())                   // saved whole, numbered, sent
//         ...
//     const QString afectan = c.eliminar(codigo); // empty: deleted whole
//
// salvo runs in one transaction: the key, the CFE number claim in the
// register (letter "C"), header, lines, addenda, and the stored balance of
// every invoice the note names now or named before this save, by the one
// balance rule (an annulled note credits nothing, so annulling it gives the
// balances back). A new note that cannot be numbered is not saved at all.
// Before the note's rows are written the invoices are locked and read
// again: a note that credits more of an invoice than it owes without this note (by
// one unit or more), or credits an annulled one (another workstation paid,
// credited or annulled it after the form checked), is refused whole with
// ESaldoInsuficiente.
// After the commit the CFE is posted when e-invoicing is on, and the save's
// result holds the number for the form to tell. A credit note writes no current-account movement: the
// statement reads the notes themselves.
//
// The amounts each invoice and invoice line has been credited (the entry
// forms offer what is left) count only notes that are not annulled, VAT
// included where asked, as the balance rule does.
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

class DBConn;
class EDocumento;
class EIndicadores_facturacion;
class ENumeracion;
class Tipos_Doc_DGI;
class Tmonedas;
class ValoresRtf;
class clientes;
class cuenta_cte;
class efactConfig;
class empresa;
class factura;
class feCuentaCorriente;
class paises;
class tipo_de_cambio;

// The paper print's output file, filled from "credito.rtf" beside it.
inline constexpr char kImpresionCredito[] = "creditado.rtf";

// One line: it credits one invoice, the whole of it (facturaItem < 0) or one
// of its lines.
class item_credito {
public:
    int item = 0;    // position as stored, from 0
    int Numero = 0;  // the credited invoice's number (filled on load)
    int CodFact = 0; // the credited invoice's key; 0 none
    QString serie;   // the credited invoice's series and CFE type (filled on load)
    QString tipoCFE;
    int cod_concepto = 0; // billing concept
    QString descripcion;
    bool iva = false;     // taxed
    double TasaIVA = 0;   // VAT rate in percent
    int ivaIndicador = 0; // billing indicator
    int facturaItem = 0;  // the credited invoice line; negative: the whole invoice
    double cantidad = 0;  // stored to two decimals
    double precioUnitario = 0;
    double importe = 0; // net amount

    // The quantity and unit price the line stands for, as shown and sent:
    // no quantity is 1, and a unit price that does not give the amount (the
    // clerk changed the amount, not the price) is the amount over the
    // quantity. What is stored stays as the clerk entered it.
    Dinero cantidad_de_linea() const;
    Dinero precio_de_linea() const;
    // Taxed: flagged so, or at the minimum or basic rate (a minimum-rate
    // line carries no flag), as the invoice's lines.
    bool gravada() const { return iva || ivaIndicador == 2 || ivaIndicador == 3; }

    // Its row of the note of that key.
    Campos campos(int &nota);
};

class items_credito : public EColeccion<item_credito> {
public:
    // At least two lines credit that invoice (and, with linea >= 0, that line).
    bool esta_repetidaFactura(int codFact, int linea) const;
    // A line on that invoice of that type (crediting that invoice line when
    // linea >= 0).
    bool existe_facturaLinea(int codFact, const QString &tipoCfe, int linea) const;
};

// The type of the documents a credit note of that CFE type credits: 102
// 101, 112 111, 132 131, 142 141; empty for any other.
QString tipo_acreditado(const QString &tipoCfe);

class credito {
public:
    // The shared objects the note works with; the start-up factory links
    // them (numbering and indicators at the main window's first activation).
    struct Vinculos {
        ::clientes *clientes = nullptr; // the receiver, loaded by code
        Tmonedas *monedas = nullptr;
        tipo_de_cambio *cambio = nullptr;
        ::paises *paises = nullptr;
        ::empresa *empresa = nullptr; // the principal of notes on behalf of a third party
        efactConfig *config = nullptr;
        ESobre *sobre = nullptr;
        ENumeracion *numeracion = nullptr;
        EIndicadores_facturacion *indicadores = nullptr;
        ::factura *factura = nullptr;        // the credited invoices, the shared addenda and tax rates
        feCuentaCorriente *cuenta = nullptr; // stores the invoices' balances
        cuenta_cte *movimientos = nullptr;   // movements of older sites, removed with the note
        Tipos_Doc_DGI *tipos = nullptr;
    };

    // Completes the header and line tables with the columns older sites lack.
    explicit credito(DBConn *db);
    // A second note holding the same document, on the same connection and
    // links, with its own query: an editor changes and saves the copy and
    // the original takes the result (tomo_documento) only after a save.
    credito(const credito &otro);
    credito &operator=(const credito &) = delete;
    // Takes the document of another (header, lines, addenda); its query and
    // links stay its own.
    void tomo_documento(const credito &otro);

    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }

    // ---- memory
    // A new note dated today; the addenda and empresa stay.
    void inicializo();
    item_credito *add() { return items.add(); }
    item_credito *get_item(int i) const { return items.get_item(i); }
    void bajo_items() { items.Clear(); }

    // ---- totals of the lines in memory
    Dinero subtotal() const;              // every line
    Dinero subtotalex() const;            // the untaxed lines
    Dinero subtotalgr(int ind = 0) const; // the taxed lines (those of that indicator when ind > 0)
    Dinero subtotalgrBas() const { return subtotalgr(3); }
    Dinero subtotalgrMin() const { return subtotalgr(2); }
    // 0 every line, 1 untaxed, 2 minimum rate, 3 basic rate; 0 for others.
    Dinero doy_subtotal_enMemoria(int ind) const;
    // The VAT of one indicator at its current rate, to the cent; with 0 of
    // the minimum and basic rates.
    Dinero doy_iva_enMemoria(int ind) const;
    Dinero iva() const { return doy_iva_enMemoria(0); }
    // The credited invoices' numbers, joined by "-".
    QString doy_facturas_del_credito() const;

    // ---- load and save
    // Replaces the note by the saved one with its lines (each with its
    // invoice's number, series and type) and addenda; false when there is
    // none or it cannot be read.
    bool cargo(int cod);
    // What a save did: grabado, or not because a new note could not be
    // numbered, with what the clerk is to be told as information, in order
    // (why no CAE range numbered it, when that was the reason, then "No se
    // Pudo Numerar Nota de Credito"); nothing is written then and no
    // transaction is open. Saved, avisos holds why no CAE range numbered it
    // (when the register had none) and "Nota de Credito Nro: " with the
    // number the save gave it; the form shows them before the sending's
    // texts.
    struct Grabacion {
        bool grabado = true;
        QStringList avisos;
        explicit operator bool() const { return grabado; }
    };
    // Saves the note whole (see above). Once committed the CFE of a note
    // the save numbered is posted. Database errors raise, with nothing
    // saved; so does ESaldoInsuficiente.
    Grabacion salvo();
    // Why the note cannot go out as a CFE: a foreign currency without the
    // rate of the note's day, which the CFE must carry. Asked before the save,
    // so that such a note is neither stored nor numbered; empty when it can.
    QString sin_cotizacion(bool numerara) const;
    // More lines than the note's CFE holds, told before the note takes its
    // number (saved or numbered later): numbered, the CFE writer would
    // refuse it. Empty when they fit or no CFE is written.
    QString lineas_de_mas();
    // The same for more lines than the CFE holds, a date it cannot carry, or
    // a receiver it names that it cannot name (a RUT that fails its check, a
    // country or a document number missing...).
    QString no_admitido_en_el_cfe();
    // The rates of the note's date and its lines, as its CFE carries them.
    void lleno_lineas(EDocumento &d);
    // One reference per line to the document it credits, for a CFE of
    // type d.TipoCFE: a CFE carries 40 at most, so past that each credited
    // document is named once.
    void lleno_referencias(EDocumento &d, bool conRut);
    // For an export type: the sale clause, mode and transport way of the
    // export invoice the note credits, and the client's department.
    void lleno_exportacion(EDocumento &d, const clientes &cli);
    // Numbers a saved note without a number, stores it and posts the CFE
    // when e-invoicing is on; false (nothing written) when it had one or
    // none could be had; no CAE range with a number raises ESinCae once the
    // claim has rolled back (the form tells it). A CFE that cannot be made
    // once the number is stored is told in ultimoEnvio as not sent, the note
    // numbered.
    bool numerar(int &nro);
    // The claim for a note without a number; false when numero > 0 or it
    // failed. The note takes the series and number claimed, and the type
    // unless it is an internal kind ("C01", "C02"), which it keeps.
    bool numero_dgi(int cod, const QString &tipo, int &nro, QString &tipoOut, QString &serieOut);
    // The CFE type the note is posted as, the type the register files it
    // under: its kind for its receiver (the client object is left loaded).
    QString tipo_cfe();
    void salvo_numeracion(int cod, int nro, const QString &serie, const QString &tipo);
    // Deletes the note of that key in one transaction, with its lines and
    // addenda, and gives its invoices their balances back. Refused while a
    // paper debit note names its number: the text says which; empty when
    // deleted. A numbered note's CFE number stays taken in the register.
    QString eliminar(int cod);

    // ---- the electronic document (creditoedoc.cpp)
    // Posts the CFE of the saved note through the envelope (never inside a
    // transaction). With numerar a note without a number gets one first;
    // a numbered one always goes with its registered number and CAE.
    ESobre::Envio Envio_Dgi(bool numerar);
    // The last sending's result with its texts for the clerk; the form clears
    // it before a save and shows its texts after.
    ESobre::Envio ultimoEnvio;
    // Fills an empty CFE from the note; false when numbering was asked for
    // and failed, what the clerk is to read then appended to avisos.
    bool cargo_EDocumento(EDocumento &d, bool numerar, QStringList *avisos = nullptr);

    // ---- look-ups of saved notes
    // A note of that number (and of that kind, client, currency and series
    // when given; a note stored without a series is of series "A").
    bool existe(int num, const QString &tipo, int mon, int cli, const QString &serie = QString());
    bool estaAnulada(int num);
    int doy_Codigo(const QString &tipo, int num, const QString &serie);
    void set_nomCodCliente(const QString &nombreViejo, int codigo, const QString &nombreNuevo);

    // ---- what has been credited
    // Of an invoice, VAT included, by live notes (dated up to fecha when
    // given).
    Dinero doy_valor_factura(int codFact, const QDate &fecha = QDate());
    // Of an invoice or one of its lines (linea >= 0), with or without VAT.
    Dinero doy_monto_acreditado_de_factura(int codFact, int linea, bool conIva);
    // The quantity credited of one invoice line.
    Dinero doyCantidadAfectadaPorFacturaLinea(int codFact, int linea);
    // The numbers of the live notes crediting the invoice, one per line,
    // joined by " - ".
    QString doy_creditos_factura(int codFact);
    // The keys of the notes with lines on the invoice, one per line.
    QStringList doy_creditos_factura_comoLista(int codFact);

    // ---- paper debit notes
    // What is left of the note of that number for paper debit notes, the
    // debit note being edited left out, to the cent; with a client, that
    // client's note.
    Dinero calculo_saldo(int num, int debito, int cliente = 0);
    // The notes of a client and currency with more than 1 left: caption the
    // number, then "--", the total and what is left (15 wide, 2 decimals),
    // less what the debit note's lines (caption the note's number, column 2
    // the amount, column 3 not empty: taxed) already take.
    orv::FilasLista cargo_lista_Creditos(const orv::FilasLista &lineas, const QDate &fecha, int debito, int moneda,
                                         int cliente);

    // ---- the paper print (creditoimpresion.cpp)
    // Fills the folder's "credito.rtf" (its name found without regard to
    // case) into "creditado.rtf" beside it: the note's date, client, number,
    // totals and amounts in words, and the note's lines, one per template
    // line that shows an amount ("importe", "importe_g" for a taxed line,
    // "importe_e" for an untaxed one). False, with the output left empty, when there is no
    // template; raises when the output cannot be written.
    // aviso, when given, receives the warning of lines the template had no
    // room for (empty when all fit).
    bool imprime_nota(const QString &carpeta, QString *aviso = nullptr);

    // ---- lists
    // The client names of notes stored without a client code, once each.
    orv::FilasLista cargo_lv_creditos_sinCliente();
    // The live notes without a number (of a client and currency when above
    // 0), by date: date, number, client, type, total, key; the key also as
    // the row's data; unticked.
    orv::FilasLista cargo_lv_no_numeradas(int cliente, int moneda);

    // ---- the note
    int codigo = 0;  // key; 0 while never saved
    QString TipoCFE; // "C01", "C02" or a CFE type ("102", "112", "132", "142")
    QString Serie;
    int numero = 0; // 0: not numbered
    int cliente = 0;
    QString clienteNombre; // as stored with the note
    int moneda = 0;
    QDateTime fecha;
    double total = 0; // entered by the form; 0 when annulled
    int anulado = 0;
    QString empresa; // the principal of notes on behalf of a third party
    QStringList adenda;
    items_credito items;

    TImpQuery cons;

    // Runs after each step of salvo inside its transaction, named "lineas",
    // "adenda", "saldos" (tests make a step fail with it).
    std::function<void(const char *paso)> alSalvar;

private:
    // Why the save found no CAE range to number the note, told after it.
    QString sinCae_;
    Campos campos();
    void salvo_en_base(bool nuevo, bool numerara);
    void paso(const char *nombre);
    // The invoices the stored lines of a note name.
    QList<int> facturas_guardadas(int cod);
    Dinero tasa(int indicador) const;
    ValoresRtf valores_impresion();
    factura &fact() const;

    Vinculos v_;
};
