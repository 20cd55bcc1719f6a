// SPDX-License-Identifier: LicenseRef-Orvelina
// The document-listing object of the billing side: one for the process, on
// the transport connection (CRTs, clients) and the invoicing connection. It
// answers the questions several screens ask: which CRTs of a company are
// not invoiced yet, which documents were issued in a period, which invoices
// still owe and how much, what was collected, what each client owes.
//
// Each question is a function that returns rows (filas_...: the caption,
// then the sub-items, each row carrying the document it stands for), and a
// filler that empties a list view and fills it with those rows. Amounts in
// "fixed form" are right-aligned in 15 characters with two decimals.
//
// Every balance shown comes from the one balance rule (billing/saldos.h):
// proformas owe nothing and are left out of every balance list; annulled
// documents (an annulled flag never set counts as not annulled) never count.
// Dates bound whole days: "up to a date" takes every document of that day.
//
// Database errors raise; a listing then stops where it was.
#pragma once

#include "billing/factura.h"
#include "common/dinero.h"
#include "data/timpquery.h"
#include "efactura/ecoleccion.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class DBConn;
class Tipos_Doc_DGI;
class Tmonedas;
class clientes;
class empresas;

// The issued documents of a period as the issued-documents screen filters
// them itself.
namespace emitidos {

class documento {
public:
    QString codigo; // the key as text (a receipt's number)
    QString fecha;  // "dd/MM/yyyy"
    int numero = 0; // 0: a proforma
    int codCliente = 0;
    QString tipo;      // the CFE type; "R00" for receipts
    QString tipoLetra; // the type's letter in the CFE type catalogue
    int moneda = 0;
    QString cliente; // not filled here
    Dinero total;
    bool anulado = false;
};

class documentos : public EColeccion<documento> {
public:
    documento *Add() { return add(); }
    documento *GetItem(int i) const { return get_item(i); }
};

} // namespace emitidos

// One client of the balance listing.
class TRepCliente {
public:
    int codigo = 0;
    QString nombre, direccion, telefono;
    int totalFacturas = 0; // counts of the documents that count
    int TotalRecibos = 0;
    int TotalNotas = 0;
    Dinero Saldo;
    Dinero TotalMontoFacturas, TotalMontoRecibos, TotalMontoNotas;
};

class TRepClientes : public EColeccion<TRepCliente> {
public:
    TRepCliente *get_CodCli(int codigo) const; // the last with that code; null when none
    // By name, plain character order (case-sensitive); equal names keep
    // their order.
    void ordenar();
};

class Reportes {
public:
    using Fila = factura::Fila;

    // The shared objects the listings read names and documents through; the
    // start-up factory links them.
    struct Vinculos {
        ::clientes *clientes = nullptr; // client names by code
        ::factura *factura = nullptr;   // the shared invoice: the invoices listing loads each one into it
        Tmonedas *monedas = nullptr;    // currency names and signs
        Tipos_Doc_DGI *tipos = nullptr; // CFE type names and letters
        ::empresas *empresas = nullptr; // company names
        // Whether the withholding receipt of that number and series was
        // annulled by another; none linked: never.
        std::function<bool(int numero, const QString &serie)> resguardoAnulado;
    };

    Reportes(DBConn *db, DBConn *dbfact);
    void vinculo(const Vinculos &v) { v_ = v; }
    const Vinculos &vinculos() const { return v_; }

    // ---- CRTs (reportes.cpp)
    // The CRTs of the company whose invoiced flag is 0 or unset (with
    // cod_rem > 0 only those where that client is sender or consignee), by
    // number; and their parties' names, each client once in order of
    // appearance (sender, then consignee), after a blank first entry.
    struct Pendientes {
        QStringList crts;
        QList<int> codigosCrt; // each CRT's key, in step with crts
        QStringList partes;
        QList<int> codigos; // each party's client code, in step with partes (0 for the blank)
    };
    Pendientes crts_pendientes(int cod_emp, int cod_rem);
    // The CRTs invoiced (or not: flag 0 or unset) of the company (0: all),
    // emitted from FDesde to FHasta (an invalid date leaves that side open),
    // by company and number: company name, sender, consignee, number,
    // "FACTURADO" or "NO FACTURADO", emission date ("dd/MM/yyyy", empty when
    // none). Each row carries the CRT's code.
    QList<Fila> filas_crts_facturados(int cod_emp, bool facturados, const QDate &FDesde, const QDate &FHasta);

    // ---- issued documents (reportesdocumentos.cpp)
    // Appends the documents issued from des to has: invoices and electronic
    // debit notes (veoF, proformas included), receipts (veoR, type "R00"),
    // credit notes (veoC, only of type cfe when given) and withholding
    // receipts (verResguardos; annulled when another annuls them), latest
    // first, then by type and number descending. cli, mon and veoAnu are
    // the screen's own filters: the collection holds every client, currency
    // and annulled document.
    void documentosEmitidos(emitidos::documentos &docs, const QDate &des, const QDate &has, int cli, int mon,
                            const QString &cfe, bool veoAnu, bool veoF, bool veoR, bool veoC, bool verResguardos);
    // The names of those clients as the listings name them (an unknown
    // code: empty), looked up together: a long listing names most clients.
    QHash<int, QString> nombres_de_clientes(const QList<int> &codigos);
    // The same documents filtered here (client, currency when 1 or more,
    // type cfe, annulled ones only with veoAnu), latest first: date, number,
    // kind ("RECIBO", the upper-cased type name, "PROFORMA - " before a
    // proforma's with its key as number, " (ANULADO)" after an annulled
    // one's), currency sign, client, total ("0.00"). The totals add the
    // listed amounts of invoices (tf, annulled tfa; proformas add to none),
    // receipts (tr, tra) and credit notes (tc, tca); all six 0 when the rows
    // hold more than one currency.
    struct TotalesEmitidos {
        Dinero tf, tfa, tr, tra, tc, tca;
    };
    QList<Fila> filas_documentos_emitidos(const QDate &des, const QDate &has, int cli, int mon, const QString &cfe,
                                          bool veoAnu, bool veoF, bool veoR, bool veoC, bool verResguardos,
                                          TotalesEmitidos &totales);
    // The invoices (proformas left out), receipts or credit notes to export,
    // not annulled, from desde to hasta, of the client and currency when
    // above 0, by date and number: number, date, currency name, client name
    // as stored, total ("0.00"). Each row carries the document's key (a
    // receipt's number).
    enum class Exportables { Facturas, Recibos, Creditos };
    QList<Fila> filas_a_exportar(Exportables que, const QDate &desde, const QDate &hasta, int cod_cli, int moneda);

    // ---- balances (reportessaldos.cpp)
    // The invoices of the period and currency (of the client when above 0),
    // neither annulled nor proformas nor withholding receipts, by date and
    // number, each loaded through the shared invoice (one that no longer
    // loads is left out), with what live receipts paid and its balance at
    // fecha_saldo (an invalid date: no limit), and what credit notes took
    // (net of what paper debit notes charged again: total = credited + paid +
    // balance). With con_saldo only those owing more than 0.50.
    // Row: number, type name, date, client, addenda, concepts, exempt and
    // taxed subtotals, subtotal, VAT, total, credited, paid, balance, in fixed
    // form; then a row of 15 "----" and a "TOTAL" row with five "----" and
    // the sums.
    QList<Fila> filas_facturas_emitidas(const QDate &desde, const QDate &hasta, const QDate &fecha_saldo, int cod_cli,
                                        int moneda, bool con_saldo);
    // The client's invoices of the currency with a stored balance of a cent
    // or more, neither annulled nor proformas, by number: the number in 10
    // characters, "--", total and balance in fixed form. Each row carries
    // the invoice's key (and type and series). With sinRecibo, the invoices
    // that stored receipt pays are listed at what they owe without it.
    QList<Fila> filas_facturas_con_saldo(int cod_cli, int cod_mon, int sinRecibo = 0);
    // The receipts of the period and currency that are not annulled, by
    // number: a row per receipt (date, number, client, two empty cells,
    // total in fixed form), a row per line (four empty cells, then concept
    // and amount in fixed form, and an empty cell), and 24 dashes after
    // each; total := the sum of the receipts.
    QList<Fila> filas_cobranza_del_periodo(const QDate &desde, const QDate &hasta, int moneda, Dinero &total);
    // What each client owes in the currency at the date hasta (codigoCliente
    // 0: every client), by the one balance rule: the balances of its
    // credit-sale invoices (neither proformas nor withholding receipts) less
    // what live receipts and credit notes applied to its account without
    // naming an invoice. Clients are those with an invoice in the currency
    // whose stored balance is above 0.10, or with a receipt or credit note
    // in it after the date (any, with saldoCero); listed when
    // they owe 1 or more (all, with saldoCero), by name: name, address,
    // telephone, number of invoices, of credit notes, of receipts, balance in
    // fixed form. clientes holds each client's figures. total := the sum of
    // the balances listed. The pass tells avance (when given) how many
    // clients of how many it has done after each; when avance answers false
    // (the clerk cancelled) it gives nullopt and nothing.
    std::optional<QList<Fila>> filas_saldo_cliente(const QDate &hasta, int mon, bool saldoCero, int codigoCliente,
                                                   Dinero &total,
                                                   const std::function<bool(int hechos, int total)> &avance = {});

    // ---- a client's account from its movements (reportescuenta.cpp)
    // The client's account in the currency from desde to hasta by date, the
    // running balance starting from what it owed before desde: per movement
    // its date, name ("FACTURA", "RECIBO", "NOTA DE CREDITO", "NOTA DE DEBITO", or
    // "FAC. ANULADA", "REC. ANULADO", "CRED. ANULADA", "DEB. ANULADA"),
    // number in 10 characters, debit and credit and the running balance in
    // fixed form. Annulled documents count 0 and are listed only with
    // verAnulados.
    QList<Fila> filas_cta_cte_por_fecha(const QDate &desde, const QDate &hasta, int cliente, int moneda,
                                        bool verAnulados);
    // The same account invoice by invoice: the balance before desde (the
    // earlier invoices' balances by the rule, less what was paid on account
    // before), then each invoice of the period followed by the receipt and
    // credit-note lines (with VAT) that name it up to hasta, then the receipt
    // lines of the period paid on account; amounts "0.00" ("0" when
    // annulled), the running balance in fixed form.
    QList<Fila> filas_cta_cte_por_factura(const QDate &desde, const QDate &hasta, int cliente, int moneda,
                                          bool verAnulados);

    TImpQuery cons_mic;
    TImpQuery cons_fact;
    TImpQuery cons_fact1;
    TImpQuery cons_fact2;
    TRepClientes clientes;

private:
    // While a listing runs, each client's and type's name is looked up once:
    // the listing opens a Memo, and nombre_cliente and nombre_tipo answer
    // again from it.
    struct Memo;
    QString nombre_cliente(int codigo) const;
    // While a listing's memo lives: the names of those clients read in one
    // statement, for nombre_cliente to answer from (every client's, when
    // they are many).
    void conozco_clientes(const QList<int> &codigos) const;
    void leo_todos_los_clientes() const;
    QString nombre_tipo(const QString &tipo) const;
    QString signo_moneda(int moneda) const;

    Vinculos v_;
    mutable Memo *memo_ = nullptr;
};

struct Reportes::Memo {
    explicit Memo(const Reportes &r);
    ~Memo();
    Memo(const Memo &) = delete;
    Memo &operator=(const Memo &) = delete;

    QHash<int, QString> clientes;
    // After a few clients asked one by one, every client's name is read in
    // one statement: a long listing names most of them.
    int clientesPedidos = 0;
    bool todosLosClientes = false;
    QHash<QString, QString> tipos;
    QHash<int, QString> signos; // currency signs

private:
    const Reportes &r_;
    Memo *anterior_;
};

// An amount in fixed form: two decimals, right-aligned in 15 characters.
QString importe_fijo(const Dinero &importe);
QString importe_fijo(const SumaDinero &importe);
// A date as "dd/MM/yyyy" (what QDate::toString gives with that format).
QString fecha_dma(const QDate &fecha);

// A date column's fecha_dma text, kept for the last value read (a listing's
// rows mostly repeat the date of the row before) and for every date met as
// text or as a date (rows in another order still repeat a few hundred days).
class FechaDma {
public:
    const QString &de(const TField &campo);

private:
    QVariant valor_;
    QString texto_;
    bool leida_ = false;
    QHash<QString, QString> deTextos_; // by the stored text
    QHash<qint64, QString> deDias_;    // by the date's Julian day
};
