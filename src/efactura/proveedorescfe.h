// SPDX-License-Identifier: LicenseRef-Orvelina
// The requests to the two outside e-invoicing providers and the reading of
// their answers, as plain texts and values (WS_Factura sends them).
//
// UCFE: Invoke (TipoMensaje 310 sends a CFE, 360 asks for a signed one) in
// the provider's namespace, optionally with a WS-Security user-name token.
// Its answer: Body / InvokeResponse / InvokeResult / Resp with Serie,
// NumeroCfe, DatosQr, ImagenQr, IdCae, CaeNroDesde, CaeNroHasta,
// VencimientoCae (yyyyMMdd), CodigoSeguridad, and for the query
// XmlCfeFirmado; CodRta other than "00", "06" (observed by the tax
// authority) or "11" (issued, awaiting the authority) with MensajeRta is a
// refusal.
//
// SICFE: EnvioCFE with the CFE and its addenda wrapped in a CFE_Adenda
// element. Its answer: Body / EnvioCFEResponse / EnvioCFEResult with
// IdCFE (Serie, Numero), datosCAE (nauto, dnro, hnro, fvto yyyy-mm-dd),
// LinkQR, ImagenQr and hash (the security code is its first 6 characters);
// Codigo other than 0 with Descripcion is a refusal.
//
// Answers are outside input: reading them never raises.
#pragma once

#include "efactura/soapxml.h"

#include <QDateTime>
#include <QString>

// What a provider answered about one CFE.
struct RespuestaProveedor {
    QString error;   // why it is no answer (no SOAP, a Fault, elements missing); empty when it is one
    QString rechazo; // the provider's refusal (its code and message); empty when none
    QString Serie;
    int Numero = 0;
    QString Link;
    QString QR;
    QString Cae_Id;
    int CaeNroDesde = 0;
    int CaeNroHasta = 0;
    QString CaeFechaVenc; // "yyyy-MM-dd"; empty when the answer's date is no date
    QString CodSeg;

    // Only an answer that numbered the CFE is registered.
    bool numerada() const { return error.isEmpty() && rechazo.isEmpty() && Numero > 0; }
};

RespuestaProveedor leo_respuesta_ucfe(const QString &texto);
RespuestaProveedor leo_respuesta_ucfe(const soap::Respuesta &respuesta);
RespuestaProveedor leo_respuesta_sicfe(const QString &texto);
RespuestaProveedor leo_respuesta_sicfe(const soap::Respuesta &respuesta);
// The signed CFE of a UCFE query answer; empty when it holds none.
QString leo_respuesta_consulta_ucfe(const soap::Respuesta &respuesta);

struct PedidoUcfe {
    QString ns; // the provider's web-service namespace
    bool consulta = false;
    QString adenda; // the document's addenda (none in a query)
    QString cfe;    // the CFE text (a query sends its own request)
    QString codComercio;
    QString codTerminal;
    QString rutEmisor;
    QString tipoCfe;
    int codigo = 0;         // the billing document's key: the request's Uuid
    QDateTime momento;      // FechaReq, HoraReq and the token's creation
    bool seguridad = false; // a WS-Security user-name token with usuario and clave
    QString usuario;
    QString clave;
};
QString pedido_ucfe(const PedidoUcfe &p);

// The CFE followed by its addenda, in the CFE_Adenda element SICFE takes.
QString cfe_con_adenda_sicfe(const QString &cfe, const QString &adenda);

struct PedidoSicfe {
    QString ns; // the SICFE service's namespace
    QString usuario;
    QString clave;
    QString tenant;     // the configured terminal code
    QString cfe;        // cfe_con_adenda_sicfe
    QString referencia; // CFE type and the billing document's key
};
QString pedido_sicfe(const PedidoSicfe &p);

// The text a debug copy holds instead of a password.
inline constexpr char kClaveOculta[] = "********";
