// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/curlsesion.h"

#include <curl/curl.h>
#include <mutex>

namespace {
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
