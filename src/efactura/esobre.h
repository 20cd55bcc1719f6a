// SPDX-License-Identifier: LicenseRef-Orvelina
// The envelope: carries CFEs to the e-invoicing service and records what
// comes back. One object lives for the process, made by the start-up factory
// on the invoicing connection; every CFE of the billing documents goes
// through it.
//
// Sending one billing document, after its save (and its number claim) has
// been committed:
//
//     const ESobre::Envio r = sobre.envio_documento([&](EDocumento &d) {
//         ...fill d from the document: type, series, number and CAE data
//         from the numbering, receiver, lines...; TipoDocImp and Codigo as
//         the numbering got them (letter and key)...
//         return true;                        // false: nothing is sent
//     }, config.ajustarAdenda);
//
// envio_documento reloads the configuration, writes the envelope (cover and
// CFE with its addenda), posts it base64-encoded to "/DGIX.exe/EDoc" and
// reads the answer. Only an HTTP 200 whose body is the expected XML is an
// answer; every other outcome is told ("Error en el webservice. Detalle: "
// for the transport, "Error ws: " for what the service says) and leaves the
// document as it was: registered with its claimed number and state "IN",
// without security code, PDF or mail, so that sending it again works. So
// does an answer whose register row cannot be written (told too). For
// each document the answer names, the register row (DGI00002) gets the
// security code, link and CAE data, the QR image goes into the QR store
// (DGI00007), the PDF is written from the template of its CFE type into the
// configured folder, and the PDF is mailed when the configuration says so.
// No transaction may be open: the post and the mail never run inside one.
//
// The envelope shows nothing: the texts for the clerk come back in the
// result's errores, in order, for the caller to show as error boxes; the
// questions on the way (DEBUG before the post, sending a mail again) go to
// pregunta, which the program sets at start-up (see avisosenvio.h).
//
// The documents stay in the envelope until the next sending, so the entry
// forms read their Link, QR, CodSeg and CAE data afterwards.
//
// The envelope also holds the other side of the exchange
// (esobrerecepcion.cpp): loading an envelope another company sent, judging
// each of its CFEs, answering with the two signed acknowledgements, asking
// the service for the state of each registered CFE still "IN", and two
// further posts of an envelope. Nothing in the program calls them yet, and
// the state timer stays disabled.
#pragma once

#include "common/tlogfile.h"
#include "efactura/armopdf.h"
#include "efactura/avisosenvio.h"
#include "efactura/ecoleccion.h"
#include "efactura/edocumento.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DBConn;
class PdfEFact;
class QTimer;
class TX509Signer;
class TImpQuery;
class THttpsClient;
class TPlantillas;
class Tipos_Doc_DGI;
class efactConfig;
struct RespuestaEDoc;

class ESobre : public EColeccion<EDocumento> {
public:
    // Creates or completes the envelope numbers (DGI00001), the register
    // (DGI00002), DGI00006 and the QR store (DGI00007) as declared, and
    // makes its own type catalogue and the template store.
    explicit ESobre(DBConn *db);
    ~ESobre();

    // The configuration the cover copies and the mail uses; linked once both
    // exist (the factory makes the envelope first).
    void vinculo(efactConfig *config) { config_ = config; }

    // ---- the billing documents' entry point
    struct Envio {
        enum class Tipo {
            NoEnviado,  // the filling answered false, or the clerk stopped it (DEBUG)
            ErrorCFE,   // the CFE writer refused the document (its "Error: " text is told)
            Rechazado,  // posted, but no answer registered it (told why)
            Registrado, // answered and registered; PDF and mail as configured
        };
        static constexpr Tipo NoEnviado = Tipo::NoEnviado;
        static constexpr Tipo ErrorCFE = Tipo::ErrorCFE;
        static constexpr Tipo Rechazado = Tipo::Rechazado;
        static constexpr Tipo Registrado = Tipo::Registrado;

        Tipo tipo = Tipo::NoEnviado;
        // What the clerk is to read, in order, as error boxes: the writer's
        // refusal, the service's or the transport's failure, a PDF that was
        // not made, a mail that was not sent.
        QStringList errores;
        // What the clerk is to read before those, in order, as information
        // (why the document could not be numbered).
        QStringList informes;
        // The document's PDF was written by this sending: without it a file
        // of its name is left from another document numbered alike.
        bool pdfEscrito = false;

        bool operator==(Tipo t) const { return tipo == t; }
    };
    // Asks the clerk (see avisosenvio.h); unset, every question is answered no.
    AvisosEnvio::Pregunta pregunta;
    // One document, as above. recargoConfiguracion false sends with the
    // configuration as loaded, not as stored now.
    Envio envio_documento(const std::function<bool(EDocumento &)> &lleno, bool ajustarAdenda,
                          bool recargoConfiguracion = true);

    // ---- the steps, for the few callers that drive them one by one
    EDocumento *add(); // a new empty document with the envelope's catalogue
    void Clear();

    // Copies the configuration into the envelope and gives the Caratula
    // block; numero 0 takes a new envelope number.
    QString Xml_Caratula(const QString &certificado, int numero, bool testing);
    // The next envelope number (DGI00001), stamped with the local time.
    int Doy_Id_Emisor();
    // Posts the envelope (its lines, as lineas_envio_cfe gives them) and,
    // with procesarRespuesta, registers what the answer names. The list is
    // left holding the answer text. True when every document of the envelope
    // was registered. This and the steps below leave what they have to tell
    // in errores().
    bool SendFactura(QStringList &lista, bool abrirPdf, bool ajustarAdenda, bool procesarRespuesta);
    // The list's text as UTF-8 behind the signature bytes EF BB BF; false
    // when the file cannot be written.
    static bool SalvarUTF(const QStringList &lista, const QString &archivo);
    // Reads an answer text into the envelope's documents and registers those
    // it names; tells why when it is no answer. True when every document was
    // registered.
    bool proceso_respuesta(const QString &respuesta, bool abrirPdf, bool ajustarAdenda);
    // Registers every document of the envelope with the data it holds.
    void Registro_Documentos(bool abrirPdf, bool ajustarAdenda);
    // Writes the document's PDF into its folder; true when written.
    bool Generar_Pdf(EDocumento &documento, bool abrirPdf, bool ajustarAdenda);
    // What the last sending or step had to tell the clerk, in order.
    const QStringList &errores() const { return avisos_.errores; }

    // The QR store: the base64 text of a CFE's QR image in 200-character
    // pieces, ten to a row.
    void GuardarQR(const QString &tipo, const QString &serie, const QString &qr, int numero);
    QString Get_QR(const QString &tipo, const QString &serie, int numero);
    QByteArray Get_QR_Decodificado(const QString &tipo, const QString &serie, int numero);

    // The document the answer speaks of: same type, series equal or empty,
    // number equal or 0 (the last such; one with number 0 takes the answer's
    // number and series). Null when none.
    EDocumento *Buscar_Documento(const QString &tipo, const QString &serie, int numero);
    // The document's PDF file name (nombre_pdf_cfe, efactconfig.h).
    static QString Nombre_Pdf(const EDocumento &documento);

    // ---- the receiver side and the state follow-up (esobrerecepcion.cpp)
    // Loads an envelope another company sent (file name without its
    // folder in NomArch). EstadoSobre "AS", or "BS" with ErrorSobre: "S01"
    // when it is no envelope between companies, "S02" when its receiver is
    // not Rut_Receptor (when set), "S05" when it holds another number of
    // CFEs than its cover announces (the later reason wins). The envelope
    // then holds this envelope's cover (empty without one) and, when
    // accepted, each of its CFEs, judged; nothing it held before. Raises
    // EOrvError when the text is no XML, the envelope then holding "BS" with
    // "S01" and nothing else.
    void Cargar_Sobre(const QString &texto, const QString &archivo);
    // Appends one CFE (a document of its own) and judges it: EstadoDoc "AE";
    // else ErrorDoc E04 (its signature does not verify), E02 (the envelope
    // already took in that issuer's type, series and number) or E05 (no type,
    // series, number or issue date, or totals that do not add up), with
    // EstadoDoc "BE", or for types above "200" the C codes and "CE". A CFE
    // that cannot be read (no document-type element, no Encabezado) is added
    // empty, with E05 or E04.
    void Add_CFE(const QByteArray &texto);
    // The signed acknowledgement of the envelope (ACKSobre) and of its CFEs
    // (ACKCFE), each with a new acknowledgement number (DGI00001).
    QString Respuesta_Sobre(TX509Signer &firmador);
    QString Respuesta_CFES(TX509Signer &firmador);
    // Their covers; numero 0 takes a new number.
    QString Xml_Caratula_ACK(int numero);
    QString Xml_Caratula_ACKCFE(int numero);
    // The reason text of a rejection code; empty for others.
    static QString Doy_Glosa_Rechazo(const QString &codigo);

    // The state the service gives one CFE; empty when the answer says none.
    // Raises EOrvError when the service cannot be asked.
    QString SendConsulta(const QString &tipo, const QString &serie, const QString &rut, int numero);
    // The state of a CFE in the register, written and read.
    void Seteo_Estado(const QString &tipo, const QString &serie, const QString &estado, int numero);
    QString Estado_Documento(const QString &tipo, const QString &serie, int numero);
    // Asks the state of every registered CFE still "IN" and writes each
    // answered state; the timer is off while it runs and on again after.
    void ConsultarEstados();
    // Post the envelope (its lines, as lineas_envio_cfe gives them) to the
    // maker's network ("/ws/DGI.exe/ESobre", "/ws/DGI.exe/EDocAnu") and
    // register what the answer names. A failed post raises and registers
    // nothing. True when every document was registered.
    bool SendSobre(QStringList &lista);
    bool SendFacturaAnulada(QStringList &lista);

    // What armo_PDF takes from outside a document (proformas use it too).
    FuentesPdf fuentes_pdf();
    Tipos_Doc_DGI &tipos() { return *tipos_; }
    TPlantillas &plantillas() { return *plantillas_; }

    // Set by each cover from the configuration.
    QString Rut_Emisor;
    QString Rut_Receptor;
    QString idEmisor;
    int id = 0;
    QString DirPdf;
    QString DirRemitos;
    bool Separa_Redondeo = false;
    int Imprimir_Desc_Rec = 0;
    bool ignorarCeroEnImpresionCantidad = false, ignorarCeroEnImpresionLineas = false,
         agregarRetencionesPercepcionesEnLineas = false;
    QString Host;

    std::unique_ptr<PdfEFact> Pdf;
    TLogFile Log;
    // The post's time-out in milliseconds.
    int TiempoEspera = 60000;

    // The receiver side: the received envelope's file name, cover and verdict.
    QString NomArch;
    QString Rut_Receptor_Sobre;
    QString idReceptor;
    QString FechaRecibido;
    int CantCfeReportados = 0;
    QString EstadoSobre;
    QString ErrorSobre;
    // The state follow-up, every 10 seconds while enabled (nothing enables it).
    std::unique_ptr<QTimer> TimerEstados;
    // Tells the clerk why the follow-up stopped ("No se pudo consultar el
    // estado de los CFE: " and the error); the program sets it at start-up.
    std::function<void(const QString &texto)> avisoEstados;

private:
    // SendFactura, telling why nothing was registered.
    Envio::Tipo posto(QStringList &lista, bool abrirPdf, bool ajustarAdenda, bool procesarRespuesta);
    // The register step of one document: one transaction for the register
    // row and its QR, then the PDF and the mail.
    void registro_documento(EDocumento &d, bool abrirPdf, bool ajustarAdenda);
    // Registers the documents the answer names; reports the others.
    bool registro_respondidos(const RespuestaEDoc &r, bool abrirPdf, bool ajustarAdenda);
    // Posts the envelope's lines base64-encoded as a form to that address;
    // the list is left holding the base64 line.
    void posteo_formulario(THttpsClient &http, const QString &direccion, QStringList &lista);
    // SendSobre and SendFacturaAnulada.
    bool envio_a_red(const QString &ruta, QStringList &lista);
    // The cover lines both acknowledgements open with (numero 0: a new one).
    QStringList caratula_ack(int numero);
    QString acuse(const QString &raiz, const QString &caratula, const QString &detalle, TX509Signer &firmador);

    std::unique_ptr<TImpQuery> cons;
    std::unique_ptr<TImpQuery> consQR;
    std::unique_ptr<TImpQuery> consEstados;
    std::unique_ptr<Tipos_Doc_DGI> tipos_;
    std::unique_ptr<TPlantillas> plantillas_;
    efactConfig *config_ = nullptr;
    // What the sending in course has to tell; each public entry starts it anew.
    AvisosEnvio avisos_;
    void empiezo_avisos();
    bool respuesta(const QString &respuesta, bool abrirPdf, bool ajustarAdenda);
    // escribe, when given, is set once the PDF goes on to be written into
    // its folder (a file of its name there may then be replaced).
    bool pdf(EDocumento &documento, bool abrirPdf, bool ajustarAdenda, bool *escribe = nullptr);
};
