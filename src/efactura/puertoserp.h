// SPDX-License-Identifier: LicenseRef-Orvelina
// The ERP's (SIGE's) two SOAP 1.1 services, document style, namespace
// "SIGE": document intake (xRecibirDocumento) and cancellation (xAnuDoc).
// Each port posts one request and reads the ExecuteResponse:
//
//   <SOAP-ENV:Body>
//     <xRecibirDocumento.Execute xmlns="SIGE"><Documento>...</Documento></...>
//     <xAnuDoc.Execute xmlns="SIGE"><Doccod/><Doccabtposf/><Doccabserie/><Doccabnro/></...>
//   answer: <...ExecuteResponse><Error/><Errordsc/>[<Doccabid/>]</...>
//
// Error is the service's status ("N": done); Errordsc tells why not.
// Execute raises EOrvError, with the reason, when no answer came: nothing
// came back (time-out, no connection), an HTTP error, a SOAP Fault, or an
// answer without Error.
#pragma once

#include "efactura/soapxml.h"

#include <QString>
#include <memory>

class SDTDocumentoWS;

inline constexpr char kNamespaceSige[] = "SIGE";

// An ExecuteResponse read into plain values.
struct RespuestaErp {
    QString error; // why it is no answer; empty when it is one
    QString Error;
    QString Errordsc;
    qint32 Doccabid = 0;
};
RespuestaErp leo_respuesta_erp(const QString &texto);
RespuestaErp leo_respuesta_erp(const soap::Respuesta &respuesta);

// The request texts.
QString pedido_recepcion(const SDTDocumentoWS &documento);
QString pedido_anulacion(const QString &Doccod, const QString &Doccabtposf, const QString &Doccabserie,
                         qint32 Doccabnro);

class xRecibirDocumentoSoapPort {
public:
    void Execute(const SDTDocumentoWS &Documento, QString &Error, QString &Errordsc, qint32 &Doccabid);

    soap::Pedido pedido; // the endpoint, SOAPAction and time-out
};

class xAnuDocSoapPort {
public:
    void Execute(const QString &Doccod, const QString &Doccabtposf, const QString &Doccabserie, qint32 Doccabnro,
                 QString &Error, QString &Errordsc);

    soap::Pedido pedido; // the endpoint, SOAPAction, HTTP credentials and time-out
};

// The ports. Without useWSDL the address is the endpoint; with it, the
// address names the WSDL whose service and port give the endpoint (raises
// when it gives none). An empty address is the service's own on the ERP's
// host (proveedores::host_sige, port 8080; its WSDL with "?wsdl").
std::unique_ptr<xRecibirDocumentoSoapPort> GetxRecibirDocumentoSoapPort(bool useWSDL, const QString &address);
std::unique_ptr<xAnuDocSoapPort> GetxAnuDocSoapPort(bool useWSDL, const QString &user, const QString &password,
                                                    const QString &address);
