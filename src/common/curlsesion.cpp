// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/curlsesion.h"

#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {
// The proxy as the clerk is told it: without the login that a proxy
// address may carry ("http://user:password@host:port").
QString proxy_sin_login(const QString &proxy)
{
    const qsizetype arroba = proxy.lastIndexOf(u'@');
    if (arroba < 0)
        return proxy;
    const qsizetype esquema = proxy.indexOf(QLatin1String("://"));
    const QString prefijo = esquema >= 0 && esquema < arroba ? proxy.left(esquema + 3) : QString();
    return prefijo + proxy.mid(arroba + 1);
}

void inicio_global()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

// The handle is made at the first transfer: the network objects live for the
// whole process, and libcurl is loaded only when one of them is used.
TCurlSesion::TCurlSesion() = default;

TCurlSesion::~TCurlSesion()
{
    if (!preparada_)
        return;
    if (curl_)
        curl_easy_cleanup(curl_);
    curl_share_cleanup(galletas_);
}

void TCurlSesion::preparo()
{
    if (preparada_)
        return;
    preparada_ = true;
    inicio_global();
    curl_ = curl_easy_init();
    galletas_ = curl_share_init();
    curl_share_setopt(galletas_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CURL *TCurlSesion::handle()
{
    preparo();
    return curl_;
}

void TCurlSesion::reinicio()
{
    preparo();
    // libcurl before 8.0 leaks the cookie-file list of a transfer when the
    // handle is reset (curl/curl#10709); letting go of the list first frees
    // it, and with the cookies held by the share nothing else is lost.
    curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_SHARE, galletas_);
    buffer_[0] = 0;
    error_.clear();
    codigo_ = 0;
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, buffer_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
}

QString TCurlSesion::ca_por_defecto() { return qEnvironmentVariable("ORV_CA_FILE"); }

void TCurlSesion::aplico_tls(const QString &caFile)
{
    preparo();
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString ca = caFile.isEmpty() ? ca_por_defecto() : caFile;
    if (!ca.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, ca.toLocal8Bit().constData());
}

void TCurlSesion::aplico_tiempos(int conexionMs, int totalMs)
{
    preparo();
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(conexionMs));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(totalMs));
}

bool TCurlSesion::ejecuto()
{
    preparo();
    const CURLcode rc = curl_easy_perform(curl_);
    codigo_ = int(rc);
    if (rc == CURLE_OK)
        return true;
    error_ = QString::fromLocal8Bit(buffer_[0] ? buffer_ : curl_easy_strerror(rc));
    return false;
}

void TCurlSesion::cierro()
{
    if (!preparada_)
        return; // no handle made yet: nothing is open
    curl_easy_cleanup(curl_);
    curl_ = curl_easy_init();
}

QString TCurlSesion::motivo(const QString &url, const QString &proxyConfigurado) const
{
    const QString proxy = proxy_sin_login(proxyConfigurado);
    const QUrl direccion(url);
    QString servidor = direccion.host();
    if (direccion.port() > 0)
        servidor += u':' + QString::number(direccion.port());
    const QString conProxy = proxy.isEmpty() ? QString() : QStringLiteral(" a traves del proxy ") + proxy;
    switch (codigo_) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("la direccion ") + direccion.toDisplayString(QUrl::RemoveUserInfo) +
               QStringLiteral(" no es valida");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("no se encontro el proxy ") + proxy;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("no se encontro el servidor ") + direccion.host();
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("no se pudo conectar con el servidor ") + servidor + conProxy;
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("el servidor ") + servidor + QStringLiteral(" no respondio a tiempo");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("el certificado del servidor ") + direccion.host() +
               QStringLiteral(" no es valido o no es de confianza");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("el servidor ") + servidor + QStringLiteral(" no ofrece una conexion segura");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("el servidor ") + servidor + QStringLiteral(" rechazo el usuario o la clave");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("no se pudo establecer una conexion segura con el servidor ") + servidor;
    case CURLE_GOT_NOTHING:
        return QStringLiteral("el servidor ") + servidor + QStringLiteral(" cerro la conexion sin responder");
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return QStringLiteral("se corto la conexion con el servidor ") + servidor;
    case CURLE_FAILED_INIT:
        return error_; // the network library could not be loaded
    default:
        return QStringLiteral("fallo la comunicacion con el servidor ") + servidor +
               QStringLiteral(" (error %1)").arg(codigo_);
    }
}
