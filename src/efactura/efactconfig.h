// SPDX-License-Identifier: LicenseRef-Orvelina
// The e-invoicing configuration: who the issuer is and how the program
// emits, numbers, prints and mails its CFEs. The single row of DGI00004,
// held by one efactConfig object for the whole process (made by the start-up
// factory on the invoicing connection, after the type catalogue, and loaded
// with cargo). Every other part of the program reads its fields directly.
//
// The object also keeps the branch list (DGI00011), the CAE ranges (Caes,
// DGI00005) and the addenda rules (Adendas, DGI00014/15), and its
// constructor owns the schema of DGI00004, 05, 08, 11, 14 and 15: it creates
// what is missing and adds late columns one by one, so a database at any
// earlier schema comes up to date.
//
// The service base address (host) is not configurable in the row: cargo
// always replaces it by efact_direccion_base() (servicioefactura.h).
#pragma once

#include "common/email.h"
#include "common/emailmessage.h"
#include "common/filas.h"
#include "efactura/avisosenvio.h"
#include "efactura/tadendas.h"
#include "efactura/tcaes.h"

#include <QString>
#include <QStringList>
#include <memory>

class Campo;
class Campos;
class DBConn;
class TImpQuery;
class Tipos_Doc_DGI;
class TPlantillas;
struct TDatos_para_Mail;

// The file name of a CFE's PDF: type, series, number in ten digits, ".pdf"
// (111A0000001234.pdf). Type and series come from answers and from what the
// clerk typed: a character other than a letter or digit becomes "_", so the
// name never leaves its folder.
QString nombre_pdf_cfe(const QString &tipo, const QString &serie, int numero);

class efactConfig {
public:
    // With a connection: creates and upgrades the tables. tipos is the
    // process-wide catalogue (names for the messages, types of the ranges);
    // it must outlive this object. With no connection only the owned objects
    // are made.
    explicit efactConfig(DBConn *db = nullptr, Tipos_Doc_DGI *tipos = nullptr);
    ~efactConfig();
    efactConfig(const efactConfig &) = delete;
    efactConfig &operator=(const efactConfig &) = delete;

    // Reloads the row, the ranges and the rules, then the templates per CFE
    // type (the envelope's store, when linked): an empty store takes the old
    // single template of DGI00008 once as its default. With no row the
    // fields are left as inicializar leaves them and host, mail, ranges and
    // rules keep their values.
    void cargo();
    // Stores the row (creating it when missing), the ranges, the rules and
    // the "SilenceMail" setting in one transaction, then the CFE types of the
    // ranges (tras_salvar). host, tiempo, sizeCmBase, sizeCmPixelBase and
    // usoseguridadmail are never written. Errors reach the caller; a failure
    // leaves every stored row as it was.
    void salvo();
    // The rows of salvo only, in one transaction that joins the caller's: the
    // settings screen stores them together with the branches and the mail
    // marks, then salvo_silencio, and calls tras_salvar once its transaction
    // has ended.
    void salvo_en_base();
    // The settings every workstation shares, as stored now: the row, the
    // ranges, the branches, the addenda rules and which CFE types are
    // mailed, as one text. The settings screen reads it when it opens.
    QString guardada();
    // In the transaction of the screen's save, before anything is written:
    // holds the row until the transaction ends, and raises when the stored
    // settings are no longer leida (another workstation stored its own
    // since, which this save would undo).
    void exijo_guardada(const QString &leida);
    // This workstation's "SilenceMail" setting. Raises when the store cannot
    // keep it: called last before the commit, so that the rows are not kept
    // either.
    void salvo_silencio();
    // What follows a committed save: the CFE types of the ranges, which may
    // be asked of the service (never with a transaction open).
    void tras_salvar();
    // Clears the issuer's identity and the print scale in memory.
    void inicializar();
    // Empties the register of electronic documents (DGI00002); refuses (raises)
    // while it holds a claimed CFE number.
    void inicializar_DGI00002();

    // The settings screen's branch rows: caption Id, sub-items Nombre, Cod
    // Comercio, Cod Terminal, Cod Sucursal, Alias Datos, Alias Factura,
    // Direccion. Saving takes rows of that shape (the caption is not read)
    // and rewrites DGI00011 with ids 1..n in their order, in one transaction
    // (a failure keeps the old rows). Errors reach the caller.
    void salvo_sucursales(const orv::FilasLista &filas);
    orv::FilasLista cargo_sucursales();
    // Chooses the branch by id (IdSuc > 0) or by the pair of database
    // aliases, else the first by id, and copies it into the branch fields;
    // nothing changes when there are no branches.
    void seteo_sucursal_por_alias(const QString &AliasDatos, const QString &AliasFact, int IdSuc);

    // Makes sure the type of every CAE range exists in the catalogue.
    void salvoTipoDoc();

    // What the clerk is told of an issued document: "Emitido : <type name>
    // <serie> <number>", the type's code when its name cannot be read (the
    // document is stored by then); with preguntar, the question whether to
    // print it ("Emitido : ... . ¿Desea imprimir el documento?", asked OK/No).
    QString texto_Numero_Documento(const QString &tipoCFE, const QString &serie, const QString &Numero,
                                   bool preguntar = false) const;
    QString texto_Numero_Documento(const QString &tipoCFE, const QString &serie, int Numero) const;

    // A main-window command; there is nothing to do.
    void EstadosDocumentos() {}

    // The lines of the addenda rule that fits a document best (type 5,
    // currency 4, country 3, payment 2 points for an exact match, 1 for a
    // rule open to any, 0 otherwise; the product wins, the earlier rule on a
    // tie, a score of 0 never); no lines when no rule fits.
    QStringList seteo_Adenda(const QString &TipoCFE, int Moneda, int Pais, int Pago) const;

    // The series of the CAE ranges as stored now, and those of the register
    // of electronic documents, each once, in no set order: another
    // workstation may have taken in a range of a new series since this
    // object was loaded, and a document keeps its series after its range is
    // gone. Without a connection, those of Caes.
    QStringList series_caes() const;

    TImpQuery &consulta() { return *cons; }

    // ---- the PDFs of the CFEs: printing and mail (efactcorreo.cpp)
    // Where the PDF of a CFE or receipt lies: "R00" Recibo + number in 8
    // digits in dirRecibos; "181" in dirRemitos; any other type, with the
    // number in 10 digits, in dirPdf ("R01" under "101", "R11" under "111").
    QString ruta_pdf(const QString &TipoCFE, const QString &Serie, int Numero) const;
    // Opens a CFE's PDF in the desktop's viewer (vista_previa) or prints it
    // on the printer named (a CUPS queue; none or an unknown one: the print
    // dialog chooses), copias 0 printing one. A missing or unreadable file
    // is not printed: the answer is the error text for the caller to show
    // (empty when nothing went wrong).
    QString imprimir_PDF(bool vista_previa, const QString &TipoDoc, const QString &Serie, const QString &Numero,
                         const QString &impresora, int copias);
    // Mails a CFE's PDF to its receiver when the type and the settings ask
    // for it (GenerarEmail, TipoDocEmail); true only when the server
    // accepted the mail. A refused mail is told and may be sent again (with
    // Mail.Silence it is neither): what it has to tell is gathered in
    // avisos, and its questions go to avisos.pregunta. Without pdfPropio the
    // file of the PDF's name is not the document's (its PDF could not be
    // written) and counts as missing.
    bool enviar_Email(const TDatos_para_Mail &DatosMail, AvisosEnvio &avisos, bool pdfPropio = true);
    // Mails a receipt's PDF; CCO holds blind copies separated by ";", Body
    // the text (none: one empty line). What it has to tell is gathered in
    // avisos, and its question goes to avisos.pregunta.
    bool enviar_Recibo(const QString &numero, const QString &direccionmail, const QString &CCO, bool silence,
                       const QStringList *Body, AvisosEnvio &avisos);
    // The mail body, the lines of C0000038 by orden; none when it is missing.
    void cargoEmailBody(QStringList &body);

    // The envelope's template store; the factory links it.
    TPlantillas *plantillas = nullptr;

    // The issuer.
    QString rut;
    QString nombre;
    QString sucursal; // branch code copied into each CFE
    QString direccion;
    QString direccionSucursal; // of the branch chosen by seteo_sucursal_por_alias
    QString ciudad;
    QString Departamento;
    QString razonSocial;
    QString codigoPostal;
    QString host;       // service base address (see above)
    QString dirPdf;     // folder of CFE PDFs
    QString dirRecibos; // folder of receipt PDFs
    QString dirRemitos; // folder of delivery-note (181) PDFs
    bool Separa_redondeo = false;
    bool Siempre_envia_receptor = false;
    bool ajustarAdenda = false;
    int Ambiente = 0;     // 0 no CFE is sent, 1 testing, 2 production
    int GenerarEmail = 0; // 0 none, 1 only non-electronic receivers, 2 all
    int TipoDocEmail = 0; // 0 none, 1 cash, 2 credit, 3 all documents
    int Numeracion = 0;   // 0 by the program, 1 by CAE ranges, 2 by the provider's service
    QString CodComercio;  // of the chosen branch
    QString CodTerminal;
    QString Sucursal_Nombre;
    int ImpresionDescRec = 0; // 0 discount sector, 1 totals, 2 lines
    bool ignorarCeroEnImpresionCantidad = false;
    bool ignorarCeroEnImpresionLineas = false;
    bool agregarRetencionesPercepcionesEnLineas = false;
    bool declararRecibos = false;
    int sucursalParaCae = 0; // branch number of the CAE download
    bool imprimir_guion = false;
    bool Agregar_Fuentes = false;
    TCaes Caes;
    TAdendas Adendas;
    int anchoRenglon = 0;
    double sizeCmBase = 0.0;
    double sizeCmPixelBase = 0.0;
    TEmail Mail;       // the outgoing account; Silence lives in the setting "SilenceMail"
    TEmailMessage Msg; // the message of each mail
    bool vxml = false; // set by the settings screen only, never stored
    QString TextoProforma;

private:
    QList<Campo> campos();
    void creo_tablas();
    void inserto_fila_inicial();
    // Disconnects when connected, applies the account and connects; a failed
    // connection leaves Mail unconnected.
    void conecto_correo(bool desconectoAntes);

    QByteArray plantillaDefecto_; // the old default template once migrated

    std::unique_ptr<TImpQuery> cons;
    Tipos_Doc_DGI *tipos_;
};
