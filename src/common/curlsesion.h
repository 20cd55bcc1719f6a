// SPDX-License-Identifier: LicenseRef-Orvelina
// One libcurl handle with the settings every network object of the program
// shares: certificates checked against the system's trust store (or a CA
// file), finite time-outs, an error text. Internal to the HTTP and mail
// classes; nothing else talks to libcurl.
#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;
typedef void CURLSH;

class TCurlSesion {
public:
    TCurlSesion();
    ~TCurlSesion();
    TCurlSesion(const TCurlSesion &) = delete;
    TCurlSesion &operator=(const TCurlSesion &) = delete;

    // Made at the first use (libcurl is loaded then).
    CURL *handle();

    // Clears the options of the previous transfer; cookies and open
    // connections stay with the session.
    void reinicio();

    // Peer and host verification always on; caFile (or env ORV_CA_FILE when
    // empty) replaces the system bundle, for private authorities.
    void aplico_tls(const QString &caFile);
    void aplico_tiempos(int conexionMs, int totalMs);

    // Runs the transfer; false on any transport failure, with the reason in
    // error() and libcurl's code in codigo().
    bool ejecuto();
    const QString &error() const { return error_; }
    int codigo() const { return codigo_; }
    // The reason of the last failed transfer as the clerk reads it (libcurl's
    // own texts are English), naming the server of url and the proxy host
    // when one is used.
    QString motivo(const QString &url, const QString &proxy = {}) const;

    // Drops the handle (and its open connections) and starts a new one.
    void cierro();

    static QString ca_por_defecto();

private:
    void preparo();

    bool preparada_ = false;
    CURL *curl_ = nullptr;
    // The cookies, kept apart from the handle: see reinicio().
    CURLSH *galletas_ = nullptr;
    char buffer_[256] = {};
    QString error_;
    int codigo_ = 0;
};
