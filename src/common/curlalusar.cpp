// SPDX-License-Identifier: LicenseRef-Orvelina
// libcurl, loaded the first time the program goes to the network. Linked in,
// the library and the two dozen it needs (TLS, LDAP, Kerberos, SSH, ...)
// would be mapped and bound at every start, before the first window, for a
// program that mostly never posts or mails in a session. The functions the
// network classes call are defined here, each forwarding to the library's
// own.
#include "common/bibliotecas.h"

#include <curl/curl.h>
#include <cstdarg>

namespace {

// Without the library every call fails as a failed initialisation does.
const FuncionesDeBiblioteca &curl()
{
    static const FuncionesDeBiblioteca f(
        "libcurl.so.4",
        {"curl_global_init", "curl_easy_init", "curl_easy_setopt", "curl_easy_perform", "curl_easy_cleanup",
         "curl_easy_reset", "curl_easy_getinfo", "curl_easy_strerror", "curl_share_init", "curl_share_setopt",
         "curl_share_cleanup", "curl_slist_append", "curl_slist_free_all", "curl_mime_init", "curl_mime_free",
         "curl_mime_addpart", "curl_mime_name", "curl_mime_filename", "curl_mime_type", "curl_mime_data"});
    return f;
}

} // namespace

// libcurl declares the option before the variadic argument as an enumeration,
// which is passed as the int it promotes to; the library reads its own
// arguments the same way.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

ORV_REENVIO(curl(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
ORV_REENVIO(curl(), CURL *, curl_easy_init, (void), (), nullptr)

// The one argument after the option is read as its option type says, as
// libcurl reads it.
CURLcode curl_easy_setopt(CURL *handle, CURLoption opcion, ...)
{
    static const auto f = curl().funcion<decltype(&curl_easy_setopt)>("curl_easy_setopt");
    if (!f)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, opcion);
    CURLcode r;
    if (opcion < CURLOPTTYPE_OBJECTPOINT) {
        const long valor = va_arg(args, long);
        r = f(handle, opcion, valor);
    } else if (opcion >= CURLOPTTYPE_OFF_T && opcion < CURLOPTTYPE_BLOB) {
        const curl_off_t valor = va_arg(args, curl_off_t);
        r = f(handle, opcion, valor);
    } else {
        void *valor = va_arg(args, void *);
        r = f(handle, opcion, valor);
    }
    va_end(args);
    return r;
}

ORV_REENVIO(curl(), CURLcode, curl_easy_perform, (CURL * handle), (handle), CURLE_FAILED_INIT)
ORV_REENVIO(curl(), void, curl_easy_cleanup, (CURL * handle), (handle), )
ORV_REENVIO(curl(), void, curl_easy_reset, (CURL * handle), (handle), )

CURLcode curl_easy_getinfo(CURL *handle, CURLINFO dato, ...)
{
    static const auto f = curl().funcion<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
    if (!f)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, dato);
    void *destino = va_arg(args, void *);
    va_end(args);
    return f(handle, dato, destino);
}

ORV_REENVIO(curl(), const char *, curl_easy_strerror, (CURLcode codigo), (codigo),
            "No se pudo cargar la biblioteca libcurl.so.4")
ORV_REENVIO(curl(), CURLSH *, curl_share_init, (void), (), nullptr)

CURLSHcode curl_share_setopt(CURLSH *share, CURLSHoption opcion, ...)
{
    static const auto f = curl().funcion<decltype(&curl_share_setopt)>("curl_share_setopt");
    if (!f)
        return CURLSHE_NOT_BUILT_IN;
    va_list args;
    va_start(args, opcion);
    CURLSHcode r;
    if (opcion == CURLSHOPT_SHARE || opcion == CURLSHOPT_UNSHARE) {
        const int valor = va_arg(args, int);
        r = f(share, opcion, valor);
    } else {
        void *valor = va_arg(args, void *);
        r = f(share, opcion, valor);
    }
    va_end(args);
    return r;
}

ORV_REENVIO(curl(), CURLSHcode, curl_share_cleanup, (CURLSH * share), (share), CURLSHE_OK)
ORV_REENVIO(curl(), struct curl_slist *, curl_slist_append, (struct curl_slist * lista, const char *texto),
            (lista, texto), nullptr)
ORV_REENVIO(curl(), void, curl_slist_free_all, (struct curl_slist * lista), (lista), )
ORV_REENVIO(curl(), curl_mime *, curl_mime_init, (CURL * handle), (handle), nullptr)
ORV_REENVIO(curl(), void, curl_mime_free, (curl_mime * mime), (mime), )
ORV_REENVIO(curl(), curl_mimepart *, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
ORV_REENVIO(curl(), CURLcode, curl_mime_name, (curl_mimepart * parte, const char *nombre), (parte, nombre),
            CURLE_FAILED_INIT)
ORV_REENVIO(curl(), CURLcode, curl_mime_filename, (curl_mimepart * parte, const char *nombre), (parte, nombre),
            CURLE_FAILED_INIT)
ORV_REENVIO(curl(), CURLcode, curl_mime_type, (curl_mimepart * parte, const char *tipo), (parte, tipo),
            CURLE_FAILED_INIT)
ORV_REENVIO(curl(), CURLcode, curl_mime_data, (curl_mimepart * parte, const char *datos, size_t largo),
            (parte, datos, largo), CURLE_FAILED_INIT)

} // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
