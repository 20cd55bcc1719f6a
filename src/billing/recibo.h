// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt: a collection from a client. Each item applies an amount to
// one invoice (by its key) or, with invoice 0, to the client's account ("A
// CUENTA"); the instruments the client paid with belong to the receipt
// through Pagos (pagos.h). A receipt is numbered by the program's own
// counter "R" and its number is its key: TR000046 the header, TR000047 the
// items, C0000016 the instruments. One object lives for the process on the
// invoicing connection (the start-up factory makes it); the receipt form
// fills it and saves it, listings and the main window load it by number.
//
//     r.inicializo();                  // a new receipt
//     r.numero = ...; ...fill the header, the items and the instruments...
//     if (!r.salvo())                  // the number was taken: the clerk told
//         ...
//     r.cargo(numero);                 // a saved one; salvo then rewrites it
//     r.eliminar(numero);
//
// salvo runs in one transaction: a new receipt first claims its number by
// inserting its header under the unique index TR000046PX, so two
// workstations saving one number never share it: the second is told the
// next free number and nothing of the first receipt changes. Only the
// receipt loaded by cargo is rewritten under its own number (the explicit
// modify), and only while it is stored as it was read: one deleted since is
// not brought back, one annulled since is not restored. Then the header, the
// items, the instruments, the stored balance of every invoice the receipt
// pays now or paid before this save (the one balance rule), and for a new
// receipt the counter "R" (never moved back).
// Right after the number's claim the invoices are locked and read again: a
// receipt that pays more of an invoice than it owes without this receipt,
// or pays an annulled one (another workstation paid, credited or annulled
// it after the form checked), is refused whole with ESaldoInsuficiente.
// eliminar removes the receipt whole in one transaction and gives its
// invoices their balances back, whether or not it was loaded first.
//
// The outputs (XML data text, PDF, mail, paper print) are in
// recibosalida.cpp; the template and the PDF in the base TRecibo.
#pragma once

#include "billing/trecibo.h"
#include "common/dinero.h"
#include "common/filas.h"
#include "data/campos.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Configuracion;
class Pagos;
class Tmonedas;
class ValoresRtf;
class clientes;
class efactConfig;
class factura;
class feCuentaCorriente;
class numeros;

// The paper print: the site's template in the working folder and the filled
// print file written beside it.
inline constexpr char kPlantillaRecibo[] = "recibo.rtf";
inline constexpr char kImpresionRecibo[] = "recibido.rtf";

// One item: an amount applied to one invoice, or to the account.
class item_recibo {
public:
    QString concepto;
    double importe = 0; // amount applied
    int CodFact = 0;    // the invoice's key; 0 on account
    QString TipoCFE;    // the invoice's CFE type, series and number (filled on load)
    QString Serie;
    int Numero = 0;
    int item = 0;        // position as stored, from 1
    double comision = 0; // commission rate of the invoice's company, in percent
    int codConcepto = 0; // never stored

    // Its row of the receipt of that number.
    Campos campos(int &recibo);
};

class items_recibo : public EColeccion<item_recibo> {};

class recibo : public TRecibo {
public:
    // The shared objects the receipt works with; the start-up factory links
    // them.
    struct Vinculos {
        ::clientes *clientes = nullptr; // the client, loaded by code for the outputs
        Tmonedas *monedas = nullptr;
        efactConfig *config = nullptr;          // the RUT of the XML data
        Configuracion *configuracion = nullptr; // the receipts' mail account
        ::factura *factura = nullptr;           // the paid invoices' numbers
        feCuentaCorriente *cuenta = nullptr;    // stores the invoices' balances
        Pagos *pagos = nullptr;                 // the receipt's instruments
        ::numeros *numeros = nullptr;           // the counter "R"
    };

    // Completes the header with cod_cli and anulado and makes sure its key
    // index is there (the claim of a number relies on it).
    explicit recibo(DBConn *db);
    // A second receipt holding the same document, on the same connection
    // and links, with queries of its own: an editor changes and saves the
    // copy (linked to its own copy of the instruments) and the original
    // takes the result (tomo_documento) only after a save.
    recibo(const recibo &otro);
    recibo &operator=(const recibo &) = delete;
    // Takes the document of another (header, lines, the invoices it touches
    // and which stored receipt it is); its queries and links stay its own.
    void tomo_documento(const recibo &otro);

    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }

    // ---- memory
    // A new receipt dated today: number, client, currency, annulled 0, no
    // items, no invoices; not a loaded one any more.
    void inicializo();
    item_recibo *add() { return lineas.add(); }
    item_recibo *get_item(int i) const { return lineas.get_item(i); }
    // The sum of the items.
    Dinero total() const;
    bool esta_factura(int codFact) const;
    // The items' invoice numbers joined by "-" (0 for an item on account).
    QString doy_facturas_del_recibo() const;

    // ---- load and save
    // Replaces the receipt by the saved one of that number, with its items
    // (each with its invoice's type, series and number); false when there is
    // none.
    bool cargo(int n);
    // What a save did: grabado, or not because a new receipt's number was
    // taken, with the warning naming the next free number (aviso), or
    // because the loaded receipt was deleted or annulled from another
    // workstation since it was read, with the warning saying so; for the form
    // to show once nothing is stored.
    struct Grabacion {
        bool grabado = true;
        QString aviso;
        explicit operator bool() const { return grabado; }
    };
    // Saves the receipt in memory under its number (see above). Database
    // errors raise, with nothing saved; so does ESaldoInsuficiente.
    Grabacion salvo();
    // Deletes the receipt of that number with its items, instruments and
    // current-account row in one transaction, and gives the invoices of its
    // stored items their balances back. True.
    bool eliminar(int n);
    bool existe(int n);
    bool estaAnulado(int n);
    // The highest stored number plus 1; 1 on an empty table.
    int doy_proximo_rec();
    // The number a new receipt may take: the next of the counter "R" or
    // after the highest stored, whichever is higher.
    int proximo_libre();
    // The number of the stored receipt this one is (loaded by cargo or just
    // saved); 0 for a new one.
    int guardado() const { return cargado_; }

    // ---- what receipts applied to an invoice
    // By live receipts (dated up to fecha when it is valid).
    double doy_valor_factura(int codFact, const QDate &fecha = QDate());
    double monto_afectado_a_factura(int codFact);
    // The numbers of the receipts with items on the invoice, annulled ones
    // included, one per item: joined by " - ", or as a list by number.
    QString doy_recibos_factura(int codFact);
    QStringList doy_recibos_factura_comoLista(int codFact);

    // ---- lists
    // The items on account (naming no invoice) of live receipts, by receipt
    // number and item: the number, the date ("dd/MM/yyyy"), the client's
    // name, the currency sign, the amount (2 decimals) and the concept.
    QList<QStringList> filas_lista_a_cuenta();
    // The same as list rows.
    orv::FilasLista cargo_lista_a_cuenta();
    // The client names of receipts stored without a client code, once each.
    orv::FilasLista cargo_lv_recibos_sinCliente();
    // Receipts stored under a client name take the client's code (and the
    // new name when one is given).
    void set_codCli_porNombre(const QString &nombreViejo, const QString &nombreNuevo, int codigo);

    // ---- outputs (recibosalida.cpp)
    // The receipt's XML data text, every value escaped; the instruments are
    // those in memory.
    QString xml_recibo();
    // Fills the folder's "recibo.rtf" (its name found without regard to case)
    // into "recibido.rtf" beside it, with the stored instruments. False, with
    // the output left empty, when there is no template; raises when the
    // output cannot be written.
    // aviso, when given, receives the warning of lines the template had no
    // room for (empty when all fit).
    bool imprime_rec(const QString &carpeta, QString *aviso = nullptr);
    // Mails the PDF file to the address with that subject ("Recibo
    // electronico" when empty) through the receipts' mail account. Raises
    // EOrvError with the reason when it was not sent ("No se encontro el PDF
    // del recibo", "Faltan los datos de configuracion de mail", ...). Never
    // inside a transaction.
    void enviarPorMail(const QString &destino, const QString &asunto, const QString &archivo);

    // ---- the receipt
    QStringList facturas; // codes of the invoices it touches, as text, once each (0 included)
    int numero = 0;
    int cliente = 0;
    int moneda = 0;
    QDateTime fecha;
    int anulado = 0;
    items_recibo lineas;

    TImpQuery cons2;

    // Runs after each step of salvo inside its transaction, named "numero",
    // "lineas", "pagos", "saldos" (tests make a step fail with it).
    std::function<void(const char *paso)> alSalvar;

private:
    Campos campos();
    void paso(const char *nombre);
    // The invoices of the receipt's stored items.
    QList<int> facturas_guardadas(int n);
    // Claims the number by inserting the header; false when it is taken.
    bool reclamo_numero();
    void anoto_factura(int codFact);
    ValoresRtf valores_impresion();

    int cargado_ = 0; // the number of the receipt loaded by cargo; 0 none
    int anuladoCargado_ = 0; // its annulled flag as loaded (or last saved)
    Vinculos v_;
};
