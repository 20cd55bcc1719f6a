// SPDX-License-Identifier: LicenseRef-Orvelina
// CAE numbering: gives a billing document its CFE type, series, number and
// CAE data. The tax authority grants numbers in ranges per CFE type and
// series (DGI00005, the configuration's CAE ranges); a number is claimed by
// inserting it into the register of electronic documents (DGI00002), whose
// unique index DGI00002PX on (TipoCFE, serie, numero) rejects a number that
// another workstation took first. Only that rejection means "taken, try the
// next"; any other failure ends the claim with its message.
//
// How a billing document numbers itself, inside its own save:
//
//     Transaccion t(cons.Database);
//     ...insert or update the document, which gives it its key...
//     Numeracion_EDoc n;
//     n.TipoDoc = "111";                // the CFE type wanted
//     n.Codigo = codigo;                // the document's key
//     n.Tipo = letra_registro::Factura; // its kind (clasescfe.h)
//     n.Fecha = fecha;                  // the document's date
//     if (!numeracion.Numero_Doc_DGI(n))
//         throw EOrvError("No se Pudo Numerar Factura"); // rolls the save back
//     ...store n.TipoDoc, n.Serie, n.NroDoc in the document...
//     t.confirmo();
//
// The claim joins the document's transaction, so a save that fails leaves no
// number claimed and no number skipped. A document already in the register
// (same letter and key) gets its own number back and nothing is written,
// which is what a second sending of the same document needs.
//
// One object lives for the process, made on the invoicing connection by the
// main window's first activation. It also supplies the CFE writer with the
// minimum amount above which an e-ticket names its receiver.
#pragma once

#include "common/dinero.h"
#include "common/error.h"
#include "efactura/ecoleccion.h"
#include "efactura/registrocfe.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class DBConn;
class EDocumento;
class efactConfig;

// No active range of the type wanted valid today has a
// number left. Raised by the numbering with nothing written; the text is the
// one the clerk is told ("No se encontro CAE valido..."), by the form, once
// the save that asked has rolled back.
class ESinCae : public EOrvError {
public:
    using EOrvError::EOrvError;
};
class THttpsClient;
class TImpQuery;

// What a billing document asks for and gets back.
struct Numeracion_EDoc {
    QString TipoDoc;   // in: the CFE type wanted; out: the type registered
    QString TipoRango; // the internal kind the document stands for (F01, C01...), whose own
                       // ranges number it, outside production, when the CFE type has none;
                       // empty when none
    QString Serie;     // in: the series of a number the document brings; out: the series
    int NroDoc = 0;    // in: 0 to claim one, or the number the document brings; out: the number
    QString CaeId;     // with a brought number: its CAE code; out: the CAE code
    int CaeDesde = 0;  // first and last number of the CAE range
    int CaeHasta = 0;
    QString venc;   // the range's last valid day, "yyyy-MM-dd"
    int Codigo = 0; // the document's key in its own table
    QString Tipo;   // the document's kind letter (letra_registro)
    QDate Fecha;    // the document's date (a claim takes a range valid today, when its CFE is signed)
};

class ENumeracion {
public:
    // One candidate range.
    struct TCae {
        QString IdCae; // the authority's CAE code
        QString TipoCFE;
        int NroDesde = 0;
        int NroHasta = 0;
        QString FechaDesde; // "yyyyMMdd"
        QString FechaHasta; // "yyyyMMdd" (Doy_Cae_Por_Tipo_y_Numero: "yyyy-MM-dd")
        QString Serie;
        int NroMayor = 0; // highest number of the range registered under IdCae, 0 when none
    };
    class TCaes : public EColeccion<TCae> {};

    // Creates DGI00010 when missing. The register (DGI00002) is the
    // envelope's (esobre.h).
    explicit ENumeracion(DBConn *db);
    ~ENumeracion();
    ENumeracion(const ENumeracion &) = delete;
    ENumeracion &operator=(const ENumeracion &) = delete;

    // Gives the document its CFE data (see above). The register files the
    // number under TipoDoc, the type the document is posted as, whichever
    // range gave it. Raises ESinCae, with nothing written and the caller's
    // transaction still usable, when no active range (of TipoDoc, else,
    // outside production, of TipoRango) valid today has a
    // number left; false, with nothing written, when the number the document
    // brings is registered already. Raises when the register lacks its
    // unique index, and on any database error (the caller's transaction then
    // rolls back).
    bool Numero_Doc_DGI(Numeracion_EDoc &Dat);
    // The configuration whose environment allows the internal kinds' own
    // ranges: only one linked and outside production does, since their CAE
    // is made up here and the tax authority would get it in production.
    void vinculo(const efactConfig *config) { config_ = config; }
    const efactConfig *vinculada() const { return config_; }

    // The best range of a type for a date (none: today): active, covering
    // the date, with numbers left; by series, then first number. Caes is
    // refilled with every such range.
    TCae *Doy_Cae(const QString &TipoCFE, const QDate &fecha = QDate());
    // The range of a type and series that holds a number and covers the date
    // (none: any date); appended to Caes. Null when none.
    TCae *Doy_Cae_Por_Tipo_y_Numero(const QString &TipoCFE, const QString &Serie, int Nro,
                                    const QDate &fecha = QDate());

    // Changes the number of a document's register row; true when it ran.
    bool Renumero(const QString &TipoDoc, int cod, int numero);
    bool tiene_Caes();
    bool hayCaeDisponible(const QString &TipoCFE);
    static bool esCfeInterno(const QString &tipoCfe);

    // Checks a CFE before numbering it; the errors as one text raised
    // (EOrvError), or with silence only the answer.
    bool sePuedeNumerar(EDocumento &EDoc, bool silence);

    // The amount in pesos above which an e-ticket names its receiver, from
    // the e-invoicing service; 0 when it cannot be had. No date: today.
    Dinero doy_monto_minimo_pesos(const QDate &fecha = QDate());
    // Makes this object the CFE writer's source of that amount, until it is
    // destroyed (the main window's first activation does it).
    void soy_fuente_del_monto_minimo();

    // The register row of a document (tipo: its kind letter); empty texts
    // and 0 when it has none.
    RegistroCFE doy_Datos_DGI_por_DocEx(int codigo, const QString &tipo);
    // Its series, number and CFE type alone.
    void doy_Datos_DGI_por_Doc(int codigo, const QString &tipo, QString &serie, int &numero, QString &TipoCFE);

    TCaes Caes; // the candidates of the last choice

    // Runs before each claiming insert with the number about to be tried
    // (tests play another workstation with it).
    std::function<void(int numero)> alReclamar;

private:
    // The highest number registered under the range's CAE within the range;
    // 0 when none. Another range may carry the same CAE code (ranges typed by
    // hand on one day): its numbers say nothing of this one.
    int UltimoNumeroCae(const TCae &cae);
    // The number claimed for the document, or 0 when every number left in
    // the range is taken.
    int TomarNumero(const TCae &cae, const Numeracion_EDoc &Dat);
    // The claiming insert: true when the number is now the document's, false
    // when another document holds it; other errors raise.
    bool inserto_numero(const QString &TipoCFE, const QString &Serie, int numero, const Numeracion_EDoc &Dat);
    void exijo_indice_unico();
    // The ranges of DGI00005 the where lines find, in their order.
    QList<TCae> leo_caes(const QStringList &donde);

    std::unique_ptr<TImpQuery> cons;
    std::unique_ptr<TImpQuery> ConsNumeros;
    std::unique_ptr<THttpsClient> pag;
    bool indiceVisto_ = false;
    const efactConfig *config_ = nullptr;
};
