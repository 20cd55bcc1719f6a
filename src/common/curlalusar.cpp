// SPDX-License-Identifier: LicenseRef-Orvelina
// libcurl, loaded the first time the program goes to the network. Linked in,
// the library and the two dozen it needs (TLS, LDAP, Kerberos, SSH, ...)
// would be mapped and bound at every start, before the first window, for a
// program that mostly never posts or mails in a session. The functions the
// network classes call are defined here, each forwarding to the library's
// own; without the library every call fails as a failed initialisation does.
#include "common/bibliotecas.h"

#include <curl/curl.h>
#include <cstdarg>

namespace curl_al_usar {

struct Funciones {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_share_init) share_init = nullptr;
    decltype(&curl_share_setopt) share_setopt = nullptr;
    decltype(&curl_share_cleanup) share_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_name) mime_name = nullptr;
    decltype(&curl_mime_filename) mime_filename = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    bool cargada = false;
};

template <typename F>
void busco(F &funcion, const char *nombre, bool &todas)
{
    funcion = funcion_de_biblioteca<F>("libcurl.so.4", nombre);
    todas = todas && funcion;
}

const Funciones &curl()
{
    static const Funciones f = [] {
        Funciones r;
        bool todas = true;
        busco(r.global_init, "curl_global_init", todas);
        busco(r.easy_init, "curl_easy_init", todas);
        busco(r.easy_setopt, "curl_easy_setopt", todas);
        busco(r.easy_perform, "curl_easy_perform", todas);
        busco(r.easy_cleanup, "curl_easy_cleanup", todas);
        busco(r.easy_reset, "curl_easy_reset", todas);
        busco(r.easy_getinfo, "curl_easy_getinfo", todas);
        busco(r.easy_strerror, "curl_easy_strerror", todas);
        busco(r.share_init, "curl_share_init", todas);
        busco(r.share_setopt, "curl_share_setopt", todas);
        busco(r.share_cleanup, "curl_share_cleanup", todas);
        busco(r.slist_append, "curl_slist_append", todas);
        busco(r.slist_free_all, "curl_slist_free_all", todas);
        busco(r.mime_init, "curl_mime_init", todas);
        busco(r.mime_free, "curl_mime_free", todas);
        busco(r.mime_addpart, "curl_mime_addpart", todas);
        busco(r.mime_name, "curl_mime_name", todas);
        busco(r.mime_filename, "curl_mime_filename", todas);
        busco(r.mime_type, "curl_mime_type", todas);
        busco(r.mime_data, "curl_mime_data", todas);
        if (!todas)
            return Funciones{};
        r.cargada = true;
        return r;
    }();
    return f;
}

} // namespace curl_al_usar

using curl_al_usar::curl;

// libcurl declares the option before the variadic argument as an enumeration,
// which is passed as the int it promotes to; the library reads its own
// arguments the same way.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) { return curl().cargada ? curl().global_init(flags) : CURLE_FAILED_INIT; }

CURL *curl_easy_init(void) { return curl().cargada ? curl().easy_init() : nullptr; }

// The one argument after the option is read as its option type says, as
// libcurl reads it.
CURLcode curl_easy_setopt(CURL *handle, CURLoption opcion, ...)
{
    if (!curl().cargada)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, opcion);
    CURLcode r;
    if (opcion < CURLOPTTYPE_OBJECTPOINT) {
        const long valor = va_arg(args, long);
        r = curl().easy_setopt(handle, opcion, valor);
    } else if (opcion >= CURLOPTTYPE_OFF_T && opcion < CURLOPTTYPE_BLOB) {
        const curl_off_t valor = va_arg(args, curl_off_t);
        r = curl().easy_setopt(handle, opcion, valor);
    } else {
        void *valor = va_arg(args, void *);
        r = curl().easy_setopt(handle, opcion, valor);
    }
    va_end(args);
    return r;
}

CURLcode curl_easy_perform(CURL *handle) { return curl().cargada ? curl().easy_perform(handle) : CURLE_FAILED_INIT; }

void curl_easy_cleanup(CURL *handle)
{
    if (curl().cargada)
        curl().easy_cleanup(handle);
}

void curl_easy_reset(CURL *handle)
{
    if (curl().cargada)
        curl().easy_reset(handle);
}

CURLcode curl_easy_getinfo(CURL *handle, CURLINFO dato, ...)
{
    if (!curl().cargada)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, dato);
    void *destino = va_arg(args, void *);
    va_end(args);
    return curl().easy_getinfo(handle, dato, destino);
}

const char *curl_easy_strerror(CURLcode codigo)
{
    return curl().cargada ? curl().easy_strerror(codigo) : "No se pudo cargar la biblioteca libcurl.so.4";
}

CURLSH *curl_share_init(void) { return curl().cargada ? curl().share_init() : nullptr; }

CURLSHcode curl_share_setopt(CURLSH *share, CURLSHoption opcion, ...)
{
    if (!curl().cargada)
        return CURLSHE_NOT_BUILT_IN;
    va_list args;
    va_start(args, opcion);
    CURLSHcode r;
    if (opcion == CURLSHOPT_SHARE || opcion == CURLSHOPT_UNSHARE) {
        const int valor = va_arg(args, int);
        r = curl().share_setopt(share, opcion, valor);
    } else {
        void *valor = va_arg(args, void *);
        r = curl().share_setopt(share, opcion, valor);
    }
    va_end(args);
    return r;
}

CURLSHcode curl_share_cleanup(CURLSH *share) { return curl().cargada ? curl().share_cleanup(share) : CURLSHE_OK; }

struct curl_slist *curl_slist_append(struct curl_slist *lista, const char *texto)
{
    return curl().cargada ? curl().slist_append(lista, texto) : nullptr;
}

void curl_slist_free_all(struct curl_slist *lista)
{
    if (curl().cargada)
        curl().slist_free_all(lista);
}

curl_mime *curl_mime_init(CURL *handle) { return curl().cargada ? curl().mime_init(handle) : nullptr; }

void curl_mime_free(curl_mime *mime)
{
    if (curl().cargada)
        curl().mime_free(mime);
}

curl_mimepart *curl_mime_addpart(curl_mime *mime) { return curl().cargada ? curl().mime_addpart(mime) : nullptr; }

CURLcode curl_mime_name(curl_mimepart *parte, const char *nombre)
{
    return curl().cargada ? curl().mime_name(parte, nombre) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filename(curl_mimepart *parte, const char *nombre)
{
    return curl().cargada ? curl().mime_filename(parte, nombre) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart *parte, const char *tipo)
{
    return curl().cargada ? curl().mime_type(parte, tipo) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart *parte, const char *datos, size_t largo)
{
    return curl().cargada ? curl().mime_data(parte, datos, largo) : CURLE_FAILED_INIT;
}

} // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
