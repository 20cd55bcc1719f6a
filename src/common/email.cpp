// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/email.h"

#include "common/curlsesion.h"
#include "common/error.h"

#include <curl/curl.h>

namespace {

// Indexed by TEmail::Seguridad; GetMethod maps index i of 1 to 6 to protocol code i-1.
const char *const kSeguridad[] = {"Sin Seguridad", "SSL 2", "SSL 2.3", "SSL 3", "TLS 1", "TLS 1.1", "TLS 1.2"};
const char *const kAutenticacion[] = {"No Authentication", "User and Password", "SASL"};

// CR and LF are removed anywhere in the text, so an address cannot end the MAIL FROM or RCPT TO
// command line early.
QByteArray sin_saltos(const QString &texto)
{
    QString r = texto;
    r.remove(u'\r').remove(u'\n');
    return r.trimmed().toUtf8();
}

// Answering tam * n tells libcurl that every byte was taken; any data the server sends is dropped.
size_t descarto(char *, size_t tam, size_t n, void *) { return tam * n; }

struct Lectura {
    const QByteArray *datos;
    qsizetype pos = 0;
};

size_t leo(char *destino, size_t tam, size_t n, void *fuente)
{
    auto *l = static_cast<Lectura *>(fuente);
    // This is at most what libcurl has room for and at most what is left; it is 0 once pos reaches
    // the end, which ends the upload.
    const qsizetype cuanto = qMin(qsizetype(tam * n), l->datos->size() - l->pos);
    memcpy(destino, l->datos->constData() + l->pos, size_t(cuanto));
    l->pos += cuanto;
    return size_t(cuanto);
}

} // namespace

void RespuestasSmtp::recibo(const QByteArray &lineas)
{
    for (const QString &l : QString::fromUtf8(lineas).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        linea(l.trimmed());
}

void RespuestasSmtp::linea(const QString &l)
{
    // Only lines that start with a nonzero three-digit number are reply lines.
    if (l.size() < 3 || !l.left(3).toInt())
        return;
    enCurso << l.mid(4);
    // A dash after the code ("250-SIZE") continues the reply; a blank or nothing there ("250 OK",
    // "250") ends it. A code of 400 or more also goes to rechazo, which a later reply under 400,
    // such as the answer to QUIT, does not overwrite.
    if (l.size() == 3 || l[3] != u'-') {
        codigo = l.left(3).toInt();
        ultima = enCurso;
        enCurso.clear();
        if (codigo >= 400) {
            codigoRechazo = codigo;
            rechazo = ultima;
        }
    }
}

// The server's replies as they arrive, and what libcurl says about the
// connection.
struct TEmail::Respuestas : RespuestasSmtp {
    QStringList *log = nullptr;

    // Incoming header data is the server's reply text and goes to the parser; informational text
    // goes line by line to the log when one is set. libcurl requires 0 back.
    static int traza(CURL *, curl_infotype tipo, char *datos, size_t tam, void *yo)
    {
        auto *r = static_cast<Respuestas *>(yo);
        if (tipo == CURLINFO_HEADER_IN) {
            r->recibo(QByteArray(datos, qsizetype(tam)));
        } else if (tipo == CURLINFO_TEXT && r->log) {
            for (const QString &l : QString::fromUtf8(datos, qsizetype(tam)).split(u'\n', Qt::SkipEmptyParts))
                r->log->append(l.trimmed());
        }
        return 0;
    }
};

TEmail::TEmail() : respuestas_(new Respuestas), sesion_(new TCurlSesion) {}

TEmail::~TEmail() { Disconnect(); }

// Seguridad 6 ("TLS 1.2") gives 5 and Seguridad 1 gives 0; 0 or any out-of-range index gives
// SinSeguridad.
int TEmail::GetMethod(int seguridad) { return seguridad >= 1 && seguridad <= 6 ? seguridad - 1 : SinSeguridad; }

void TEmail::setMethod(int codigo)
{
    method_ = codigo;
    // Any code but SinSeguridad turns security on; codes above 5 get STARTTLS with no version
    // pinned.
    useSecurity_ = codigo != SinSeguridad;
}

orv::ListaCombo TEmail::SecurityOptions()
{
    orv::ListaCombo l;
    for (const char *t : kSeguridad)
        l.agrego(QString::fromLatin1(t));
    return l;
}

orv::ListaCombo TEmail::AuthOptions()
{
    orv::ListaCombo l;
    for (const char *t : kAutenticacion)
        l.agrego(QString::fromLatin1(t));
    return l;
}

void TEmail::SetParameters() { SslLog.clear(); }

void TEmail::preparo()
{
    CURL *c = sesion_->handle();
    sesion_->reinicio();
    *respuestas_ = Respuestas{};
    respuestas_->log = &SslLog;
    // libcurl calls the debug function only while verbose is on.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Respuestas::traza);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, respuestas_.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descarto);
    sesion_->aplico_tiempos(ConnectTimeout, Timeout);
    sesion_->aplico_tls(CaFile);

    // The SSL 2 and SSL 3 choices cannot be honoured (no library offers
    // them); they keep their meaning of TLS from the first byte.
    const bool implicito = useSecurity_ && method_ >= 0 && method_ <= 2;
    url_ = QStringLiteral("%1://%2:%3")
               .arg(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"), Host.trimmed())
               .arg(quint16(Port));
    curl_easy_setopt(c, CURLOPT_URL, url_.toUtf8().constData());
    // The other secure codes start plain and must switch to TLS; CURLUSESSL_ALL fails the transfer
    // when that switch does not happen.
    if (useSecurity_ && !implicito)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    switch (useSecurity_ ? method_ : SinSeguridad) {
    case 3:
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_0));
        break;
    case 4:
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_1));
        break;
    case 5:
        // Minimum and maximum are both 1.2, so only TLS 1.2 is accepted.
        curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        break;
    default:
        break;
    }

    if (Autenticacion == 1 || Autenticacion == 2) {
        curl_easy_setopt(c, CURLOPT_USERNAME, UserName.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Password.toUtf8().constData());
        if (Autenticacion == 2)
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
}

bool TEmail::verifico_conexion(QString &error)
{
    preparo();
    // NOOP is sent instead of a mail, so the transfer only connects, negotiates TLS and logs in.
    curl_easy_setopt(sesion_->handle(), CURLOPT_CUSTOMREQUEST, "NOOP");
    const bool ok = sesion_->ejecuto();
    if (!ok) {
        error = sesion_->motivo(url_);
        sesion_->cierro();
    }
    connected_ = ok;
    return ok;
}

void TEmail::Connect()
{
    QString error;
    if (!verifico_conexion(error))
        throw EOrvError(QStringLiteral("No se pudo conectar con el servidor de correo ") + Host + QStringLiteral(": ") +
                        error);
}

void TEmail::Disconnect()
{
    if (connected_)
        sesion_->cierro(); // says QUIT on the open connection
    connected_ = false;
}

bool TEmail::Autenticar()
{
    QString error;
    return verifico_conexion(error);
}

int TEmail::codigo_final(bool ok, const QString &error)
{
    const Respuestas &r = *respuestas_;
    if (ok) {
        long codigo = 0;
        curl_easy_getinfo(sesion_->handle(), CURLINFO_RESPONSE_CODE, &codigo);
        LastCmdResult = r.ultima;
        return int(codigo);
    }
    // A refusal keeps the server's own code; anything else that broke the
    // send must not look like an accepted mail.
    if (r.codigoRechazo >= 400) {
        LastCmdResult = r.rechazo;
        return r.codigoRechazo;
    }
    LastCmdResult = QStringList{error};
    return 0;
}

int TEmail::Send(const TEmailMessage &msg)
{
    // Cleared first, so a compose failure leaves only its own reason here, with 0 returned and no
    // connection tried.
    LastCmdResult.clear();
    QByteArray datos;
    QString error;
    if (!msg.componer(datos, error)) {
        LastCmdResult << error;
        return 0;
    }

    preparo();
    CURL *c = sesion_->handle();
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + sin_saltos(msg.From.Address) + ">").constData());
    curl_slist *rcpt = nullptr;
    // BCC addresses become envelope recipients even though componer writes no Bcc header.
    for (const TRecipients *lista : {&msg.Recipients, &msg.CC, &msg.BCC})
        for (int i = 0; i < lista->Count(); ++i)
            rcpt = curl_slist_append(rcpt, ("<" + sin_saltos(lista->Get_item(i).Address) + ">").constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Lectura lectura{&datos};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leo);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(datos.size()));

    const bool ok = sesion_->ejecuto();
    const int codigo = codigo_final(ok, ok ? QString() : sesion_->motivo(url_));
    // The handle keeps these pointers; they are cleared before rcpt is freed and before lectura
    // leaves scope.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_slist_free_all(rcpt);
    // codigo_final has already read the replies by this point; a failed transfer leaves Connected
    // false.
    if (!ok)
        connected_ = false;
    return codigo;
}
