// SPDX-License-Identifier: LicenseRef-Orvelina
// The SOAP 1.1 ports of the two outside signing services and the small SOAP
// client that carries their calls over THttpsClient:
//
//   IGetFirmaPortType  the maker's signing service: RPC style, namespace
//                      "urn:GetFirmaPortTypeIntf-IGetFirmaPortType", SOAPAction
//                      that namespace + "#" + the operation.
//   FirmaPortType      the second signing service: document style, UTF-8,
//                      SOAPAction "urn:" + the operation.
//
// A call raises EOrvError when there is no answer, the answer is a SOAP
// fault or no SOAP message at all. No call runs inside a transaction.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class THttpsClient;

// How the program calls one SOAP interface (the table every port reads).
struct InterfazSoap {
    const char *nombre;
    const char *espacio; // the namespace of its operations
    const char *accion;  // the SOAPAction; %operationName% is the operation
    bool documento;      // document style (else RPC, SOAP encoding)
};
// Both interfaces, IGetFirmaPortType first.
const QList<InterfazSoap> &interfaces_soap();

class PuertoSoap {
public:
    PuertoSoap(const InterfazSoap &interfaz, const QString &direccion);
    virtual ~PuertoSoap() = default;

    const QString &direccion() const { return direccion_; }
    // The request of one operation with its text parameters, as sent.
    QByteArray pedido(const QString &operacion, const QList<QPair<QString, QString>> &parametros) const;
    // Calls the operation and returns the text it returned.
    QString llamo(const QString &operacion, const QList<QPair<QString, QString>> &parametros);

    // Time-out of a call, milliseconds.
    int TiempoEspera = 60000;

private:
    const InterfazSoap &interfaz_;
    QString direccion_;
};

class IGetFirmaPortType : public PuertoSoap {
public:
    using PuertoSoap::PuertoSoap;
    QString firmarArchivo(const QString &inputFile);
    QString Crear_Parametros(const QString &inputFile, const QString &password);
};

class FirmaPortType : public PuertoSoap {
public:
    using PuertoSoap::PuertoSoap;
    QString decirHola(const QString &nombre);
    QString firmarArchivo(const QString &inputFile);
};

// The ports. An empty address takes the service's own: with UseWSDL its
// WSDL (the address found there), else its endpoint. A non-empty address is
// the WSDL with UseWSDL, else the endpoint. Null when a WSDL gives no
// address for the port.
std::unique_ptr<IGetFirmaPortType> GetIGetFirmaPortType(bool UseWSDL = false, const QString &Addr = QString());
std::unique_ptr<FirmaPortType> GetFirmaPortType(bool UseWSDL = false, const QString &Addr = QString());

// ---- readers of the services' answers
// The text an operation returned: the first child of the Body's answer
// element. Raises EOrvError with the fault's text for a SOAP fault, and for
// anything that is no SOAP answer.
QString leo_respuesta_soap(const QByteArray &cuerpo);
// Raises the error of a signing-service answer that is no success: none at
// all (the client's own error) or the HTTP status it came with.
[[noreturn]] void fallo_servicio_firma(const THttpsClient &http, const QString &direccion);
// The address of a port of a service in a WSDL; empty when there is none.
QString direccion_en_wsdl(const QByteArray &wsdl, const QString &servicio, const QString &puerto);
// A WSDL read from a file or an HTTP(S) address; empty when it cannot be had.
QByteArray traigo_wsdl(const QString &ubicacion);
