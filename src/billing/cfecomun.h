// SPDX-License-Identifier: LicenseRef-Orvelina
// What every billing document writes alike into its CFE: the issuer from
// the e-invoicing configuration, the receiver from the client, and the
// principal of a document issued on behalf of a third party.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class DBConn;
class EDocumento;
class TImpQuery;
class ENumeracion;
struct Numeracion_EDoc;
class clientes;
class efactConfig;
class empresa;
class paises;
class Tmonedas;
class tipo_de_cambio;
class Tipos_Doc_DGI;
class ESobre;
class QDateTime;

// The receiver's document type for the tax authority: the client's own when
// set, else the one its local type stands for (RUT 2, identity card 3,
// passport 5); unknown ones are "other" (4).
int tipo_doc_receptor(const clientes &c);
// Why the CFE of a document for that client would be refused for the
// receiver's document it names (a RUT that fails its check), as the CFE
// writer tells it; empty when it would not. Asked before the document takes
// its number. The client is loaded and left loaded; tipo_doc gives the
// receiver's document type the document names.
QString receptor_rechazado(clientes &c, int cliente, int (*tipo_doc)(const clientes &) = tipo_doc_receptor);
// Why the receiver d names (filled by the document's own routine) is
// refused: by the writer (EDocumento::reviso_receptor, tag the CFE's body
// element) or by the service, an identity card (type 3) whose check digit
// fails. Empty when it goes out.
QString receptor_lleno_rechazado(const EDocumento &d, const QString &tag);
// The same for the whole receiver that a CFE of type tipoCfe names as
// lleno_receptor fills it: where the CFE names its receiver, also its
// country, its document number and an e-Factura's Uruguayan RUT
// (receptor_lleno_rechazado). Any type but an e-Ticket's names it whatever
// its amount; an e-Ticket's receiver is looked at only when nombraReceptor
// is given and says the e-Ticket names it (asked only of a receiver these
// checks refuse).
QString receptor_rechazado(clientes &c, int cliente, paises &p, Tipos_Doc_DGI &tipos, const QString &tipoCfe,
                           const std::function<bool()> &nombraReceptor = {});
// The CFE type a document of that kind for that client is posted as
// (tipo_cfe_posteado); the client is loaded only for an internal kind, and
// left loaded. Raises without the clients object.
QString tipo_cfe_para(const QString &tipo, clientes *c, int cliente);

// The line of a where that keeps documents of that series, those stored
// without one counting as series "A" (as their references name them).
QString condicion_serie(const TImpQuery &q, const QString &serie);
// A series as the documents are numbered in it: one stored empty (older
// rows) is series "A".
QString en_serie(const QString &serie);

// Why a document in that currency dated fecha cannot go out as a CFE: a
// foreign currency without the rate of its day, which the CFE must carry.
// Empty when it can (pesos, a currency without a DGI code, a rate).
// cambio gives the rate the CFE would carry, which counts as written there
// (to three decimals); it is asked only for a foreign currency.
QString sin_cotizacion_del_dia(Tmonedas &monedas, int moneda, const QDateTime &fecha,
                               const std::function<double()> &cambio);
// The same with the currency's buying rate of that day, as invoices and
// credit notes carry it.
QString sin_cotizacion_del_dia(Tmonedas &monedas, tipo_de_cambio &cambio, int moneda, const QDateTime &fecha);

// Name, RUT, address, city and department of the issuer.
void lleno_emisor(EDocumento &d, const efactConfig &config);

// The receiver: its document (a NIE, a RUT or an identity card is
// Uruguayan, any other foreign), name, address, city and country (code and
// name).
void lleno_receptor(EDocumento &d, const clientes &c, paises &p);

// For the types issued on behalf of a third party (EDocumento::
// lleva_complemento), the fiscal complement naming that company, found by
// its name; nothing for other types.
void agrego_complemento(EDocumento &d, const QString &tipoCfe, const QString &nombreEmpresa, empresa &e, paises &p,
                        const QString &rutEmisor);

// Why the fiscal complement agrego_complemento gives cannot be written (a
// principal whose country has no code the CFE takes...), told as the CFE
// writer refuses it without its "Error: "; empty when it can or the type
// carries none. Asked before the document takes its number.
QString complemento_rechazado(const QString &tipoCfe, const QString &nombreEmpresa, empresa &e, paises &p,
                              const QString &rutEmisor);

// What the checks of a document's principal and receiver read.
struct ObjetosReceptor {
    ::clientes *clientes = nullptr;
    ::paises *paises = nullptr;
    ESobre *sobre = nullptr;
    ::empresa *empresa = nullptr;
    Tmonedas *monedas = nullptr;
    tipo_de_cambio *cambio = nullptr;
};

// The principal's block (complemento_rechazado) and then the receiver
// (receptor_rechazado) as the CFE `d`, its type and date set, will carry
// them for `cliente`; empty when both go. An e-Ticket names its receiver
// from the minimum amount on, counted in pesos at the rate of its date in
// the document's currency `moneda`: `lineas` fills the lines of `d` then.
QString mandante_y_receptor_rechazados(const ObjetosReceptor &o, EDocumento &d, const QString &rutEmisor, int cliente,
                                       const QString &nombreEmpresa, int moneda,
                                       const std::function<void()> &lineas = {});

// The number of a document (its register letter and key) for a type at its
// date, claimed in the register or found there again; false when none
// could be had (the numbering has told the clerk why). Raises without the
// numbering object.
//
// Every document kind is filed in the register under the CFE type it is
// posted as (tipo), never under an internal kind: an "F01" invoice to a
// RUT holder is claimed as 111, so that the service's answer, which names
// 111, updates the row the claim wrote. tipoRango is the internal kind,
// whose own ranges give the number where the CFE type has none (a site
// outside production); empty when the document is no internal kind.
bool reclamo_numero(ENumeracion *numeracion, const QString &letra, int codigo, const QString &tipo, const QDate &fecha,
                    Numeracion_EDoc &n, const QString &tipoRango = QString());
// The same, the document taking the series and number when it got one.
bool reclamo_numero(ENumeracion *numeracion, const QString &letra, int codigo, const QString &tipo, const QDate &fecha,
                    QString &serie, int &numero, const QString &tipoRango = QString());

// Whether the saved document of that table and key, numbered later (a
// proforma, a credit note without its number), is still there, unnumbered
// and not annulled. Its row is locked first, until the caller's transaction
// ends: another workstation numbering it at the same moment is waited for,
// and then seen.
bool sigue_sin_numero(TImpQuery &q, const QString &tabla, int codigo);

// The CFE type the register holds for a numbered document of the letter and
// key; empty when it has none, or holds an internal kind (rows of older
// releases).
QString tipo_cfe_registrado(ENumeracion &numeracion, const QString &letra, int codigo);

// The CFE data of a document about to be sent (n holds its letter, key,
// type and date): a document in the register, or one asked to be numbered,
// takes them from the register (claimed now when it has none) and guardo
// stores a new number with the document, in one transaction; any other
// goes with none. No number is claimed while the configured issuer (its
// RUT, its branch code) is one the CFE cannot carry. False when the
// numbering failed, with what the clerk is to be told appended to avisos
// when given: why it was not numbered (no CAE range, the issuer), then "No
// se pudo Numerar Documento para DGI".
bool numeracion_del_envio(ENumeracion &numeracion, DBConn *db, Numeracion_EDoc &n, bool numerar,
                          const efactConfig &config, const std::function<void()> &guardo, QStringList *avisos);

// The kind a document keeps once it is numbered, its number registered
// under the CFE type registrado. A document of an internal kind ("F01")
// numbered in production is claimed and posted as that CFE, and is that
// document from then on (its PDF, its print and its annulment go by that
// type); outside production it keeps its kind. Any other kind takes the
// type registered.
QString tipo_numerado(const QString &tipo, const QString &registrado, const efactConfig *config);

// The register data into the CFE: key, letter, CAE, number and series.
void lleno_numeracion(EDocumento &d, const Numeracion_EDoc &n);
