// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/esobre.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/httpsclient.h"
#include "common/settings.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/enviocfe.h"
#include "efactura/registrocfe.h"
#include "efactura/respuestaedoc.h"
#include "efactura/servicioefactura.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"
#include "report/pdfefact.h"

#include <QBuffer>
#include <QDir>
#include <QTimer>
#include <QUrl>

using sql::abro;
using sql::ejecuto;
using sql::num;

namespace {

constexpr int kPieza = 200;     // characters of one QR piece
constexpr int kPiezasFila = 10; // pieces of one QR row (txt1 ... txt10)
const QString kDebug = QStringLiteral("Debug");

const QString kRutDgiPruebas = QStringLiteral("219999830019");
const QString kRutDgiProduccion = QStringLiteral("214844360018");

QString detalle_ws(const QString &causa) { return QStringLiteral("Error en el webservice. Detalle: ") + causa; }
QString error_ws(const QString &causa) { return QStringLiteral("Error ws: ") + causa; }

// The answer as the log takes it: its start only. The whole answer is in
// Respuesta.xml; the log is written again whole at each entry, and an answer
// of megabytes would be rewritten with every line after it.
constexpr qsizetype kRespuestaEnLog = 32768;

QString respuesta_para_log(const QString &respuesta)
{
    if (respuesta.size() <= kRespuestaEnLog)
        return respuesta;
    return respuesta.left(kRespuestaEnLog) +
           QStringLiteral(" ... (%1 caracteres en total; entera en Respuesta.xml)").arg(respuesta.size());
}

QString nombre_documento(const EDocumento &d) { return d.TipoCFE + u' ' + d.Serie + u' ' + QString::number(d.Numero); }

// The form body of one line: split at its first "=", each side form-encoded.
QByteArray cuerpo_formulario(const QByteArray &linea)
{
    const qsizetype igual = linea.indexOf('=');
    if (igual < 0)
        return QUrl::toPercentEncoding(QString::fromLatin1(linea));
    return QUrl::toPercentEncoding(QString::fromLatin1(linea.left(igual))) + '=' +
           QUrl::toPercentEncoding(QString::fromLatin1(linea.mid(igual + 1)));
}

} // namespace

ESobre::ESobre(DBConn *db)
    : Pdf(std::make_unique<PdfEFact>()), TimerEstados(std::make_unique<QTimer>()),
      cons(std::make_unique<TImpQuery>(db)), consQR(std::make_unique<TImpQuery>(db)),
      consEstados(std::make_unique<TImpQuery>(db)), tipos_(std::make_unique<Tipos_Doc_DGI>(db)),
      plantillas_(std::make_unique<TPlantillas>(db))
{
    for (const Tabla *t : {&tablas::DGI00001, &tablas::DGI00002, &tablas::DGI00006, &tablas::DGI00007})
        sql::aseguro_tabla(*cons, *t);
    cons->Close();
    // A failure stops the follow-up: it is told, and the timer stays off.
    TimerEstados->setInterval(10000);
    QObject::connect(TimerEstados.get(), &QTimer::timeout, [this] {
        try {
            ConsultarEstados();
        } catch (const std::exception &e) {
            if (avisoEstados)
                avisoEstados(QStringLiteral("No se pudo consultar el estado de los CFE: ") + exceptionText(e));
        }
    });
}

ESobre::~ESobre() = default;

// ---------------------------------------------------------------- documents

EDocumento *ESobre::add()
{
    EDocumento *d = EColeccion<EDocumento>::add();
    d->TiposDoc = tipos_.get();
    return d;
}

void ESobre::Clear() { EColeccion<EDocumento>::Clear(); }

EDocumento *ESobre::Buscar_Documento(const QString &tipo, const QString &serie, int numero)
{
    // The document of that very series and number is the one answered; one
    // still without them takes the answer only when no such document is there,
    // the first of them first: the service numbers the envelope's documents in
    // their order and answers in it.
    EDocumento *hallado = nullptr;
    EDocumento *exacto = nullptr;
    for (EDocumento &d : *this)
        if (d.TipoCFE == tipo && (d.Serie == serie || d.Serie.isEmpty()) && (d.Numero == numero || d.Numero == 0)) {
            if (!hallado)
                hallado = &d;
            if (d.Serie == serie && d.Numero == numero)
                exacto = &d;
        }
    if (exacto)
        hallado = exacto;
    if (hallado && hallado->Numero == 0) {
        hallado->Numero = numero;
        hallado->Serie = serie;
    }
    return hallado;
}

QString ESobre::Nombre_Pdf(const EDocumento &d)
{
    return nombre_pdf_cfe(d.TipoCFE, d.Serie, d.Numero);
}

FuentesPdf ESobre::fuentes_pdf()
{
    FuentesPdf f;
    f.tipos = tipos_.get();
    f.plantillas = plantillas_.get();
    if (config_) {
        f.TextoProforma = config_->TextoProforma;
        f.Agregar_Fuentes = config_->Agregar_Fuentes;
        f.vxml = config_->vxml;
    }
    f.qr_guardado = [this](const QString &tipo, const QString &serie, int numero) {
        return Get_QR_Decodificado(tipo, serie, numero);
    };
    f.log = &Log;
    return f;
}

// ---------------------------------------------------------------- the cover

int ESobre::Doy_Id_Emisor()
{
    TImpQuery &q = *cons;
    const int n = sql::proximo_codigo(q, QStringLiteral("DGI00001"));
    ejecuto(q, {QStringLiteral("update DGI00001 set fechaenv=") +
                    q.StrQuoted(EDocumento::ahora().toString(QStringLiteral("yyyyMMdd'T'hh:mm:ss"))),
                QStringLiteral("where codigo=") + num(n)});
    id = n;
    idEmisor = QString::number(n);
    return n;
}

QString ESobre::Xml_Caratula(const QString &certificado, int numero, bool testing)
{
    int ambiente = 0;
    if (config_) {
        Host = config_->host;
        DirPdf = config_->dirPdf;
        DirRemitos = config_->dirRemitos;
        Rut_Emisor = config_->rut;
        Separa_Redondeo = config_->Separa_redondeo;
        Imprimir_Desc_Rec = config_->ImpresionDescRec;
        ignorarCeroEnImpresionCantidad = config_->ignorarCeroEnImpresionCantidad;
        ignorarCeroEnImpresionLineas = config_->ignorarCeroEnImpresionLineas;
        agregarRetencionesPercepcionesEnLineas = config_->agregarRetencionesPercepcionesEnLineas;
        ambiente = config_->Ambiente;
    }
    if (ambiente == 0 || ambiente == 1)
        Rut_Receptor = kRutDgiPruebas;
    else if (ambiente == 2)
        Rut_Receptor = kRutDgiProduccion;
    if (testing)
        Rut_Receptor = kRutDgiPruebas;
    if (numero != 0) {
        id = numero;
        idEmisor = QString::number(numero);
    } else {
        Doy_Id_Emisor();
    }
    return xml_caratula(Rut_Receptor, Rut_Emisor, id, Count(), EDocumento::ahora(), certificado);
}

// ---------------------------------------------------------------- sending

void ESobre::empiezo_avisos()
{
    avisos_.errores.clear();
    avisos_.pregunta = pregunta;
}

ESobre::Envio ESobre::envio_documento(const std::function<bool(EDocumento &)> &lleno, bool ajustarAdenda,
                                      bool recargoConfiguracion)
{
    exijo_sin_transaccion(QStringLiteral("El envio del CFE"));
    empiezo_avisos();
    Envio r;
    if (recargoConfiguracion && config_)
        config_->cargo();
    Clear();
    EDocumento &d = *add();
    if (!lleno(d))
        return r;
    const QString caratula = Xml_Caratula(QString(), 0, false);
    const QString cfe = d.Xml_EFactura(nullptr, false, false, true);
    if (cfe.startsWith(u'E')) {
        r.tipo = Envio::ErrorCFE;
        r.errores << cfe;
        return r;
    }
    QStringList lista = lineas_envio_cfe(caratula, {cfe});
    r.tipo = posto(lista, false, ajustarAdenda, true);
    r.errores = avisos_.errores;
    r.pdfEscrito = d.PdfEscrito;
    return r;
}

bool ESobre::SendFactura(QStringList &lista, bool abrirPdf, bool ajustarAdenda, bool procesarRespuesta)
{
    empiezo_avisos();
    return posto(lista, abrirPdf, ajustarAdenda, procesarRespuesta) == Envio::Registrado;
}

ESobre::Envio::Tipo ESobre::posto(QStringList &lista, bool abrirPdf, bool ajustarAdenda, bool procesarRespuesta)
{
    exijo_sin_transaccion(QStringLiteral("El envio del CFE"));
    const bool debug = leo_debug();
    const QDir carpeta(carpeta_debug());
    Log.setFileName(carpeta.filePath(QStringLiteral("log.txt")));
    Log.setActivo(debug);
    if (debug) {
        // The clerk decides before anything is posted: once posted, the
        // answer is always taken in.
        QDir().mkpath(carpeta.path());
        // A copy the folder did not take is said as such: support would
        // otherwise look for a file that is not there.
        const QString pregunta =
            SalvarUTF(lista, carpeta.filePath(QStringLiteral("fact.xml")))
                ? QStringLiteral("El archivo fact.xml fue generado. Continua con el envio?")
                : QStringLiteral("No se pudo generar el archivo fact.xml en %1. Continua con el envio?")
                      .arg(carpeta.path());
        if (!avisos_.consulta(AvisosEnvio::Tipo::Aviso, pregunta))
            return Envio::NoEnviado;
    }

    THttpsClient http(THttpsClient::Edicion::HttpsClientX);
    const QString base = Host.isEmpty() ? efact_direccion_base() : Host;
    posteo_formulario(http, base + QStringLiteral("/DGIX.exe/EDoc"), lista);
    if (http.httpRes != 200) {
        avisos_.error(detalle_ws(
            http.httpRes == 0 ? QStringLiteral("no hubo respuesta del servicio (%1)").arg(http.ultimo_error())
                              : QStringLiteral("el servicio respondio con el estado HTTP %1").arg(http.httpRes)));
        return Envio::Rechazado;
    }
    const QString respuesta = texto_respuesta(http.cuerpo(), http.tipo_contenido());
    lista = QStringList{respuesta};
    if (debug) {
        // A copy for support, as the service sent it (written again in ANSI a
        // UTF-8 answer would contradict its own declaration), whole or not at
        // all: a folder that cannot be written or a full disk loses the copy
        // only, and the log says so (the copy of the answer before stays as
        // it was, not cut).
        if (!archivo_grabado(carpeta.filePath(QStringLiteral("Respuesta.xml")), http.cuerpo()))
            Log.Log(QStringLiteral("No se pudo grabar Respuesta.xml en ") + carpeta.path());
        Log.Log(QStringLiteral("Respuesta: ") + respuesta_para_log(respuesta));
    }
    if (!procesarRespuesta)
        return Envio::Registrado;
    return this->respuesta(respuesta, abrirPdf, ajustarAdenda) ? Envio::Registrado : Envio::Rechazado;
}

void ESobre::posteo_formulario(THttpsClient &http, const QString &direccion, QStringList &lista)
{
    const QByteArray base64 = bytes_envio_cfe(lista).toBase64();
    lista = QStringList{QString::fromLatin1(base64)};
    QByteArray cuerpo = cuerpo_formulario(base64);
    QBuffer buffer(&cuerpo);
    buffer.open(QIODevice::ReadOnly);
    http.ContentType = QStringLiteral("application/x-www-form-urlencoded");
    http.Timeout = TiempoEspera;
    http.Post(direccion, buffer);
}

bool ESobre::SalvarUTF(const QStringList &lista, const QString &archivo)
{
    return archivo_grabado(archivo, QByteArray("\xEF\xBB\xBF") + bytes_envio_cfe(lista));
}

// ---------------------------------------------------------------- the answer

bool ESobre::proceso_respuesta(const QString &respuesta, bool abrirPdf, bool ajustarAdenda)
{
    empiezo_avisos();
    return this->respuesta(respuesta, abrirPdf, ajustarAdenda);
}

bool ESobre::respuesta(const QString &respuesta, bool abrirPdf, bool ajustarAdenda)
{
    const RespuestaEDoc r = leo_respuesta_edoc(respuesta);
    if (!r.es_respuesta()) {
        avisos_.error(detalle_ws(r.error));
        return false;
    }
    if (!r.conDocs) {
        avisos_.error(error_ws(r.ErrorCode == 0           ? QStringLiteral("la respuesta no trae documentos (Docs)")
                               : r.ErrorMessage.isEmpty() ? QStringLiteral("codigo de error %1").arg(r.ErrorCode)
                                                          : r.ErrorMessage));
        return false;
    }
    return registro_respondidos(r, abrirPdf, ajustarAdenda);
}

bool ESobre::registro_respondidos(const RespuestaEDoc &r, bool abrirPdf, bool ajustarAdenda)
{
    QList<EDocumento *> respondidos;
    QStringList nombrados;
    for (const DocRespuesta &a : r.Docs) {
        nombrados << a.TipoDoc + u' ' + a.SerieDoc + u' ' + QString::number(a.NumeroDoc);
        EDocumento *d = Buscar_Documento(a.TipoDoc, a.SerieDoc, a.NumeroDoc);
        if (!d)
            continue;
        d->Link = a.Link;
        d->QR = a.QR;
        d->CodSeg = a.CodigoSeguridad;
        if (!a.CaeID.isEmpty()) {
            d->Cae_Id = a.CaeID;
            d->CaeNroDesde = a.CaeDesde;
            d->CaeNroHasta = a.CaeHasta;
            d->CaeFechaVenc = a.CaeVenc;
        }
        if (!respondidos.contains(d))
            respondidos << d;
    }
    // A document the answer does not name was not accepted: it keeps its
    // number, unregistered, to be sent again.
    QStringList faltan;
    for (EDocumento &d : *this)
        if (!respondidos.contains(&d))
            faltan << nombre_documento(d);
    if (!faltan.isEmpty())
        avisos_.error(
            error_ws(QStringLiteral("la respuesta no nombra el documento %1").arg(faltan.join(QStringLiteral(", "))) +
                     (nombrados.isEmpty() ? QString()
                                          : QStringLiteral(" (nombra %1)").arg(nombrados.join(QStringLiteral(", "))))));
    // The documents are saved and numbered before they are posted. An answer
    // the register cannot take is told as such, and the document stays
    // without it (no PDF, no mail), to be sent again.
    bool registrados = faltan.isEmpty();
    for (EDocumento &d : *this) {
        if (!respondidos.contains(&d))
            continue;
        try {
            registro_documento(d, abrirPdf, ajustarAdenda);
        } catch (const std::exception &e) {
            registrados = false;
            avisos_.error(QStringLiteral("El servicio recibió el CFE %1, pero su respuesta no se pudo registrar: %2\n"
                                         "El documento quedó guardado. Envíelo de nuevo para registrar la respuesta.")
                              .arg(nombre_documento(d), exceptionText(e)));
        }
    }
    return registrados;
}

// ---------------------------------------------------------------- the register

void ESobre::Registro_Documentos(bool abrirPdf, bool ajustarAdenda)
{
    empiezo_avisos();
    for (EDocumento &d : *this)
        registro_documento(d, abrirPdf, ajustarAdenda);
}

void ESobre::registro_documento(EDocumento &d, bool abrirPdf, bool ajustarAdenda)
{
    TImpQuery &q = *cons;
    const QString letra = d.TipoDocImp.trimmed().isEmpty() ? letra_de_registro(d.TipoCFE) : d.TipoDocImp.trimmed();
    const QStringList donde{QStringLiteral("where TipoCFE=") + q.StrQuoted(d.TipoCFE),
                            QStringLiteral("and serie=") + q.StrQuoted(d.Serie),
                            QStringLiteral("and numero=") + num(d.Numero)};
    const QString fecha = d.fecha.toString(QStringLiteral("yyyyMMdd"));
    bool correo = true;
    {
        Transaccion transaccion(q.Database);
        RegistroCFE r;
        QStringList fila = donde;
        bool hay = cargo_registro(q, r, donde);
        if (hay) {
            correo = r.CodSeg.isEmpty();
        } else {
            // A row claimed under the document's internal kind (before the
            // register kept the CFE type a document is posted as) is the
            // document's own: it takes the type the answer names.
            const QStringList suyo{
                QStringLiteral("where TipoDoc=") + q.StrQuoted(letra), QStringLiteral("and CodigoDoc=") + num(d.Codigo),
                QStringLiteral("and serie=") + q.StrQuoted(d.Serie), QStringLiteral("and numero=") + num(d.Numero)};
            hay = d.Codigo > 0 && cargo_registro(q, r, suyo);
            if (hay) {
                fila = suyo;
                // Answered then, it was mailed then.
                correo = r.CodSeg.isEmpty();
            } else {
                r.TipoDoc = letra;
            }
            r.TipoCFE = d.TipoCFE;
            r.serie = d.Serie;
            r.numero = d.Numero;
            r.estado = QStringLiteral("IN");
        }
        // What came from the service is cut to its column.
        r.CodSeg = d.CodSeg.left(10);
        r.fecha = fecha;
        r.Link = d.Link.left(200);
        r.CaeId = d.Cae_Id.left(50);
        r.CaeDesde = d.CaeNroDesde;
        r.CaeHasta = d.CaeNroHasta;
        r.CaeVenc = d.CaeFechaVenc.left(10);
        // The numbering linked the row to its document; a document without
        // a key does not unlink it.
        if (d.Codigo > 0)
            r.CodigoDoc = d.Codigo;
        const Campos campos = r.campos();
        ejecuto(q, hay ? sql::lineas_update(q, campos, fila) : sql::lineas_insert(q, campos));
        GuardarQR(d.TipoCFE, d.Serie, d.QR, d.Numero);
        transaccion.confirmo();
    }

    // After the commit: the PDF, then the mail (which attaches it). A PDF
    // that was to be written and was not leaves any file of its name from
    // before (another document numbered alike), which is not mailed as this
    // one.
    bool escrito = false;
    bool escribe = false;
    try {
        escrito = pdf(d, abrirPdf, ajustarAdenda, &escribe);
        d.PdfEscrito = escrito;
    } catch (const std::exception &e) {
        avisos_.error(QStringLiteral("No se pudo generar el PDF de ") + nombre_documento(d) + QStringLiteral(": ") +
                      exceptionText(e));
    }
    // The answer is registered by now: a mail that fails is told as such.
    try {
        TDatos_para_Mail datos;
        d.Seteo_Datos_Mail(datos);
        if (correo && config_)
            d.EmailEnviado = config_->enviar_Email(datos, avisos_, escrito || !escribe);
    } catch (const std::exception &e) {
        avisos_.error(QStringLiteral("No se pudo enviar el correo de ") + nombre_documento(d) + QStringLiteral(": ") +
                      exceptionText(e));
    }
}

bool ESobre::Generar_Pdf(EDocumento &d, bool abrirPdf, bool ajustarAdenda)
{
    empiezo_avisos();
    return pdf(d, abrirPdf, ajustarAdenda);
}

bool ESobre::pdf(EDocumento &d, bool abrirPdf, bool ajustarAdenda, bool *escribe)
{
    QString carpeta = d.TipoCFE == QLatin1String("181") ? DirRemitos : DirPdf;
    Log.Log(QStringLiteral("Directorio PDF: ") + carpeta);
    if (leo_cfg_si(kDebug, QStringLiteral("Pdf"))) {
        DirPdf = leo_cfg(kDebug, QStringLiteral("PdfDestino"));
        carpeta = DirPdf;
    }
    if (carpeta.trimmed().isEmpty())
        return false;
    if (!QDir(carpeta).exists()) {
        avisos_.error(QStringLiteral("No se encontro directorio PDF configurado: ") + u'\n' + carpeta + u'.' + u'\n' +
                      QStringLiteral("No se genero el PDF."));
        return false;
    }
    d.ignorarCeroEnImpresionCantidad = ignorarCeroEnImpresionCantidad;
    d.ignorarCeroEnImpresionLineas = ignorarCeroEnImpresionLineas;
    d.agregarRetencionesPercepcionesEnLineas = agregarRetencionesPercepcionesEnLineas;
    const QString archivo = QDir(carpeta).filePath(Nombre_Pdf(d));
    if (escribe)
        *escribe = true;
    try {
        if (!d.armo_PDF(archivo, *Pdf, Separa_Redondeo, Imprimir_Desc_Rec, ajustarAdenda, fuentes_pdf())) {
            if (!Pdf->error.isEmpty()) // the file was there and could not be replaced
                avisos_.error(Pdf->error);
            return false;
        }
        if (abrirPdf)
            abro_archivo(archivo);
    } catch (const EArchivoSinAbrir &e) {
        // The PDF is made; only showing it failed.
        avisos_.error(e.message());
    }
    return true;
}

// ---------------------------------------------------------------- QR store

void ESobre::GuardarQR(const QString &tipo, const QString &serie, const QString &qr, int numero)
{
    TImpQuery &q = *consQR;
    const QString serieQR = serie.left(3);
    Transaccion transaccion(q.Database);
    ejecuto(q, {QStringLiteral("delete from DGI00007"), QStringLiteral("where tipoDoc=") + q.StrQuoted(tipo),
                QStringLiteral("and numero=") + num(numero), QStringLiteral("and serie=") + q.StrQuoted(serieQR)});
    const QStringList piezas = sql::piezas(qr, kPieza);
    for (qsizetype desde = 0, orden = 1; desde < piezas.size(); desde += kPiezasFila, ++orden) {
        QString columnas = QStringLiteral("insert into DGI00007 (tipoDoc,numero,serie,orden");
        QString valores = q.StrQuoted(tipo) + u',' + num(numero) + u',' + q.StrQuoted(serieQR) + u',' + num(orden);
        for (int i = 0; i < kPiezasFila; ++i) {
            columnas += QStringLiteral(",txt%1").arg(i + 1);
            valores += u',' + q.StrQuoted(piezas.value(desde + i), true, false);
        }
        ejecuto(q, {columnas + QStringLiteral(") values ("), valores + u')'});
    }
    transaccion.confirmo();
}

QString ESobre::Get_QR(const QString &tipo, const QString &serie, int numero)
{
    TImpQuery &q = *consQR;
    QString texto;
    if (abro(q, {QStringLiteral("select * from DGI00007"), QStringLiteral("where tipoDoc=") + q.StrQuoted(tipo),
                 QStringLiteral("and numero=") + num(numero), QStringLiteral("and serie=") + q.StrQuoted(serie.left(3)),
                 QStringLiteral("order by orden")}))
        for (; !q.Eof(); q.Next())
            for (int i = 1; i <= kPiezasFila; ++i)
                texto += q.FieldByName(QStringLiteral("txt%1").arg(i)).AsString();
    q.Close();
    return texto;
}

QByteArray ESobre::Get_QR_Decodificado(const QString &tipo, const QString &serie, int numero)
{
    return QByteArray::fromBase64(Get_QR(tipo, serie, numero).toLatin1());
}
