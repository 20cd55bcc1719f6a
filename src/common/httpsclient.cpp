// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/httpsclient.h"

#include "common/ansi.h"
#include "common/curlsesion.h"

#include <QBuffer>
#include <QUrl>
#include <curl/curl.h>

namespace {

// An answer is held whole in memory, and none the program reads comes near
// this size (every XML reader refuses more than 32 MB). A server that keeps
// sending, broken or not the one asked (the services go over plain HTTP),
// would otherwise fill the memory until the program died in the middle of
// the transfer; past this size the transfer stops and fails instead.
constexpr qsizetype kMaxCuerpo = 64 * 1024 * 1024;

// Carries the target buffer and an overflow flag across write callbacks; the flag lets ejecuto
// tell the size limit apart from any other transfer failure.
struct Recepcion {
    QByteArray *cuerpo = nullptr;
    bool excedida = false;
};

size_t recibo(char *datos, size_t tam, size_t n, void *destino)
{
    auto *r = static_cast<Recepcion *>(destino);
    const size_t largo = tam * n;
    // The check is written as a subtraction so it cannot overflow, since the buffer never exceeds
    // kMaxCuerpo; with 10 bytes of room left, a 16-byte chunk is refused whole and nothing is
    // appended.
    if (largo > size_t(kMaxCuerpo - r->cuerpo->size())) {
        r->excedida = true;
        return 0; // libcurl ends the transfer with a write error
    }
    r->cuerpo->append(datos, qsizetype(largo));
    return largo;
}

QByteArray todo(QIODevice &stream)
{
    // The device is opened if needed and rewound, so its whole content is sent whatever its
    // current position.
    if (!stream.isOpen())
        stream.open(QIODevice::ReadOnly);
    stream.seek(0);
    return stream.readAll();
}

// Name and value of an extra header line of the X edition: the name ends at
// the first colon outside double quotes; the value is the rest of the line
// (a URL keeps its "http:"), double quotes dropped.
std::pair<QString, QString> parto_cabecera(const QString &linea)
{
    bool comillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        if (linea[i] == u'"')
            comillas = !comillas;
        else if (linea[i] == u':' && !comillas) {
            QString nombre = linea.left(i);
            QString valor = linea.mid(i + 1);
            return {nombre.remove(u'"').trimmed(), valor.remove(u'"').trimmed()};
        }
    }
    return {QString(linea).remove(u'"').trimmed(), QString()};
}

struct Cabeceras {
    curl_slist *lista = nullptr;
    // The header list is freed when ejecuto returns, after the handle's pointer to it has been
    // cleared.
    ~Cabeceras() { curl_slist_free_all(lista); }
    void agrego(const QString &linea) { lista = curl_slist_append(lista, linea.toUtf8().constData()); }
    void agrego(const QString &nombre, const QString &valor)
    {
        // "Name;" is how libcurl sends a header with an empty value.
        agrego(valor.isEmpty() ? nombre + u';' : nombre + QStringLiteral(": ") + valor);
    }
};

} // namespace

struct THttpsClient::Pedido {
    // Formulario sends cuerpo as a multipart file part named by archivo; Post and Put send cuerpo
    // as the raw body.
    enum Metodo { Get, Post, Put, Formulario } metodo = Get;
    QString url;
    QByteArray cuerpo;
    QString archivo; // file part name of a form
};

THttpsClient::THttpsClient(Edicion edicion) : edicion_(edicion), sesion_(new TCurlSesion)
{
    // Only the HttpsClient edition gets these defaults; the X edition starts with both empty.
    if (edicion_ == Edicion::HttpsClient) {
        Connection = QStringLiteral("Keep-Alive");
        ContentType = QStringLiteral("text/xml;charset=ISO-8859-1");
    }
    seteo_proxy();
}

THttpsClient::~THttpsClient() = default;

void THttpsClient::seteo_proxy()
{
    // When leo_proxy finds no settings, the proxy is reset to its default values.
    if (!leo_proxy(proxy_))
        proxy_ = {}; // no settings key: a direct connection
    // Trimming makes a host of blanks count as empty, which ejecuto treats as a direct connection.
    proxy_.host = proxy_.host.trimmed();
}

QByteArray THttpsClient::texto_cuerpo(const QString &text) const
{
    // The X edition ends text bodies with CRLF; both editions encode to the ANSI code page.
    return orv::toAnsi(edicion_ == Edicion::HttpsClientX ? text + QStringLiteral("\r\n") : text);
}

QString THttpsClient::ejecuto(const Pedido &pedido)
{
    CURL *c = sesion_->handle();
    sesion_->reinicio();
    // The previous request's results are cleared first, so a failure never returns its body,
    // content type or error.
    cuerpo_.clear();
    tipoContenido_.clear();
    error_.clear();

    // libcurl copies string options, so the temporary UTF-8 arrays passed here and below need not
    // outlive the call.
    curl_easy_setopt(c, CURLOPT_URL, pedido.url.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // recepcion lives on this stack frame, and its pointer is cleared from the handle before
    // returning.
    Recepcion recepcion{&cuerpo_};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcion);
    sesion_->aplico_tls(CaFile);
    sesion_->aplico_tiempos(ConnectTimeout, Timeout);
    if (edicion_ == Edicion::HttpsClient)
        curl_easy_setopt(c, CURLOPT_COOKIEFILE, ""); // cookies live with the client

    if (proxy_.host.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment either
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy_.host.toUtf8().constData());
        if (proxy_.port > 0)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, long(proxy_.port));
        // Credentials are set for any nonzero value; codes 1 to 3 pick Basic, Digest or NTLM, and
        // other values leave the proxy auth option unset.
        if (proxy_.autenticacion != 0) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy_.usuario.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy_.clave.toUtf8().constData());
            switch (proxy_.autenticacion) {
            case 1:
                curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
                break;
            case 2:
                curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_DIGEST));
                break;
            case 3:
                curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_NTLM));
                break;
            default:
                break;
            }
        }
    }

    if (!UserName.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, UserName.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Password.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    }

    Cabeceras cab;
    cab.agrego(QStringLiteral("Expect:")); // no 100-continue round trip
    if (!Connection.isEmpty())
        cab.agrego(QStringLiteral("Connection"), Connection);
    // Forms carry their own multipart Content-Type and GET has no body, so the configured type
    // goes only on Post and Put.
    const bool conCuerpo = pedido.metodo == Pedido::Post || pedido.metodo == Pedido::Put;
    if (conCuerpo && !ContentType.isEmpty())
        cab.agrego(QStringLiteral("Content-Type"), ContentType);
    if (edicion_ == Edicion::HttpsClient) {
        // HttpsClient quotes SOAPAction and passes Authorization and the header lines as whole
        // lines; the X edition goes through the name and value form, where an empty value becomes
        // "Name;".
        if (!SoapAction.isEmpty())
            cab.agrego(QStringLiteral("SOAPAction: \"") + SoapAction + u'"');
        if (!Authorization.isEmpty())
            cab.agrego(QStringLiteral("Authorization: ") + Authorization);
        for (const QString &linea : Headers)
            cab.agrego(linea);
    } else {
        if (!SoapAction.isEmpty())
            cab.agrego(QStringLiteral("SOAPAction"), SoapAction);
        if (!Authorization.isEmpty())
            cab.agrego(QStringLiteral("Authorization"), Authorization);
        for (const QString &linea : Headers) {
            const auto [nombre, valor] = parto_cabecera(linea);
            // A line that yields an empty name, such as ": x", is dropped.
            if (!nombre.isEmpty())
                cab.agrego(nombre, valor);
        }
    }

    curl_mime *mime = nullptr;
    switch (pedido.metodo) {
    case Pedido::Get:
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        break;
    case Pedido::Put:
        // PUT reuses the POST body setup and only changes the method name that is sent.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
        [[fallthrough]];
    case Pedido::Post:
        // The explicit size lets bodies with NUL bytes through; POSTFIELDS does not copy the data,
        // and pedido.cuerpo outlives the transfer.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.cuerpo.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.cuerpo.constData());
        break;
    case Pedido::Formulario: {
        mime = curl_mime_init(c);
        curl_mimepart *campo = curl_mime_addpart(mime);
        curl_mime_name(campo, "upload");
        curl_mime_data(campo, "Upload", CURL_ZERO_TERMINATED);
        curl_mimepart *archivo = curl_mime_addpart(mime);
        curl_mime_name(archivo, "userfile");
        curl_mime_data(archivo, pedido.cuerpo.constData(), size_t(pedido.cuerpo.size()));
        curl_mime_filename(archivo, pedido.archivo.toUtf8().constData());
        curl_mime_type(archivo, "application/octet-stream");
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
        break;
    }
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab.lista);

    // On success the status and declared Content-Type are read; the type string belongs to the
    // handle and is copied before the next transfer replaces it.
    if (sesion_->ejecuto()) {
        long codigo = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
        httpRes = int(codigo);
        char *tipo = nullptr;
        if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo)
            tipoContenido_ = QString::fromLatin1(tipo);
    } else if (recepcion.excedida) {
        // An address may carry its login: the clerk is told the address
        // without it.
        error_ = QStringLiteral("La respuesta de %1 supera los %2 MB que se aceptan")
                     .arg(QUrl(pedido.url).toDisplayString(QUrl::RemoveUserInfo))
                     .arg(kMaxCuerpo / (1024 * 1024));
        // The partial body is dropped, so callers get an empty text along with the error.
        cuerpo_.clear();
        httpRes = 0;
    } else {
        error_ = sesion_->motivo(pedido.url, proxy_.host);
        httpRes = 0;
    }
    // The handle outlives this call, so pointers to this frame's recepcion, header list and form
    // are removed before they go out of scope; curl_mime_free accepts the null of non-form
    // requests.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(mime);
    return orv::fromAnsi(cuerpo_);
}

QString THttpsClient::Get(const QString &url)
{
    const QString body = ejecuto({Pedido::Get, url, {}, {}});
    // A transport failure in this edition reports 404 instead of the 0 that ejecuto leaves.
    if (!error_.isEmpty() && edicion_ == Edicion::HttpsClient)
        httpRes = 404;
    return body;
}

QIODevice *THttpsClient::GetStream(const QString &url)
{
    ejecuto({Pedido::Get, url, {}, {}});
    // Replacing stream_ releases the buffer from any earlier call, so a pointer that call returned
    // must not be used after this.
    stream_ = std::make_unique<QBuffer>();
    stream_->setData(cuerpo_);
    stream_->open(QIODevice::ReadOnly);
    return stream_.get();
}

QString THttpsClient::Post(const QString &url, QIODevice &body) { return ejecuto({Pedido::Post, url, todo(body), {}}); }

QString THttpsClient::Post(const QString &url, const QStringList &lines)
{
    return ejecuto({Pedido::Post, url, orv::toAnsiLines(lines), {}});
}

QString THttpsClient::Post(const QString &url, const QString &text)
{
    return ejecuto({Pedido::Post, url, texto_cuerpo(text), {}});
}

QString THttpsClient::PostFile(const QString &url, QIODevice &data, const QString &fileName)
{
    return ejecuto({Pedido::Formulario, url, todo(data), fileName});
}

QString THttpsClient::Put(const QString &url, QIODevice &body) { return ejecuto({Pedido::Put, url, todo(body), {}}); }

QString THttpsClient::Put(const QString &url, const QStringList &lines)
{
    return ejecuto({Pedido::Put, url, orv::toAnsiLines(lines), {}});
}

QString THttpsClient::Put(const QString &url, const QString &text)
{
    return ejecuto({Pedido::Put, url, texto_cuerpo(text), {}});
}
