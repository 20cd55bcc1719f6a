// SPDX-License-Identifier: LicenseRef-Orvelina
// SMTP sender: plain, TLS from the first byte, or STARTTLS, with optional
// login. Callers: Disconnect when Connected; Method = GetMethod(Seguridad);
// SetParameters; Connect (raises EOrvError); fill a TEmailMessage; Send (the
// server's reply code, 250 when the mail was accepted); Disconnect.
//
// Server certificates are always verified, also for the "TLS 1.2" choice.
// A send that the server refused or that broke off never returns 250.
#pragma once

#include "common/emailmessage.h"
#include "common/filas.h"

#include <QString>
#include <QStringList>
#include <memory>

class TCurlSesion;

// The server's replies as libcurl hands them over, a chunk of lines at a
// time: the last complete reply (a multi-line one gathered), and the last
// refusal (a code of 400 or more) with its code, which a failed send tells
// even when the connection said QUIT afterwards.
struct RespuestasSmtp {
    QStringList enCurso;
    QStringList ultima;
    int codigo = 0;
    QStringList rechazo;
    int codigoRechazo = 0;

    void recibo(const QByteArray &lineas);
    void linea(const QString &l);
};

class TEmail {
public:
    // The Method value of "Sin Seguridad"; 0 to 5 are the protocol codes of
    // the other choices (SSL 2, SSL 2/3, SSL 3, TLS 1.0, TLS 1.1, TLS 1.2).
    static constexpr int SinSeguridad = -1;

    TEmail();
    ~TEmail();
    TEmail(const TEmail &) = delete;
    TEmail &operator=(const TEmail &) = delete;

    QString Nombre;  // sender's display name
    QString Account; // sender's address
    QString CC;      // as entered in the settings; callers split them
    QString Bcc;
    QString Host;
    int Port = 25;
    QString UserName;
    QString Password;
    bool Silence = false;
    int Seguridad = 0;     // index of SecurityOptions
    int Autenticacion = 0; // index of AuthOptions: none, user and password, SASL LOGIN

    int Method() const { return method_; }
    void setMethod(int codigo);
    bool UseSecurity() const { return useSecurity_; }

    QString CaFile;             // empty: system trust store (or env ORV_CA_FILE)
    int ConnectTimeout = 15000; // milliseconds
    int Timeout = 120000;       // one connection check or one send, milliseconds

    QStringList LastCmdResult; // text of the server's last reply
    QStringList SslLog;        // what the connection reported about TLS and login

    static int GetMethod(int seguridad);
    // The choices of Seguridad and Autenticacion, in the order of their indexes.
    static orv::ListaCombo SecurityOptions();
    static orv::ListaCombo AuthOptions();

    void SetParameters();
    // Connects (TLS and login included) and keeps the connection; raises
    // EOrvError with the reason when that fails.
    void Connect();
    bool Connected() const { return connected_; }
    void Disconnect();
    // Whether the server accepts the login (connecting when needed).
    bool Autenticar();

    // Sends the message; the numeric code of the server's last reply (250 on
    // success), or 0 when the connection failed or broke off without an
    // error reply. Never raises.
    int Send(const TEmailMessage &msg);

private:
    struct Respuestas;
    void preparo();
    bool verifico_conexion(QString &error);
    int codigo_final(bool ok, const QString &error);

    int method_ = SinSeguridad;
    bool useSecurity_ = false;
    bool connected_ = false;
    QString url_;                            // of the last transfer, to name the server in a failure
    std::unique_ptr<Respuestas> respuestas_; // lives as long as the handle that reports to it
    std::unique_ptr<TCurlSesion> sesion_;
};
