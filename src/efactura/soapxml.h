// SPDX-License-Identifier: LicenseRef-Orvelina
// SOAP 1.1 pieces shared by the requests to outside parties (the ERP's
// services, the UCFE and SICFE providers): the namespaces, values made safe
// for XML, the post of a request and the first reading of its answer.
//
// Requests are written with QXmlStreamWriter, which escapes every value;
// soap::hoja also drops the characters XML 1.0 cannot carry, so no value can
// break the request. An answer is outside input: reading it never raises;
// what is no usable answer says why.
#pragma once

#include "common/dinero.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class QXmlStreamWriter;

namespace soap {

inline constexpr char kEnvelope[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char kXsd[] = "http://www.w3.org/2001/XMLSchema";
inline constexpr char kXsi[] = "http://www.w3.org/2001/XMLSchema-instance";

// The text without the characters XML 1.0 cannot carry (controls other than
// tab, LF and CR, lone surrogates, U+FFFE, U+FFFF).
QString solo_xml(const QString &texto);
// The text as element content for XML joined by hand: solo_xml, then "&",
// "<" and ">" as entities.
QString escapo(const QString &texto);
// A leaf element holding the text.
void hoja(QXmlStreamWriter &w, const QString &ns, const QString &nombre, const QString &valor);
// An exact number as xsd:double text, with every decimal it has ("1234.5").
QString doble(const Dinero &x);

// An answer read as far as its Body.
struct Respuesta {
    QDomDocument doc;
    QDomElement cuerpo; // the Envelope's Body
    QString error;      // why the text is no SOAP answer (not XML, too large or deep to read, no Body)
    QString falla;      // the Fault's text when the Body holds one

    // The element the service answers with: the Body's first child element.
    QDomElement resultado() const { return cuerpo.firstChildElement(); }
};
// The Body is the root's child named Body in any prefix; a Fault is the
// Body's child named Fault, told by its faultstring (else its faultcode).
Respuesta leo_respuesta(const QString &texto);

// One request: where it goes and how.
struct Pedido {
    QString direccion;
    QString accion;                  // the SOAPAction value
    bool accionEntreComillas = true; // as SOAP 1.1 writes it; false: bare
    QString tipoContenido = QStringLiteral("text/xml; charset=utf-8");
    QString usuario; // HTTP credentials when not empty
    QString clave;
    int espera = 60000; // milliseconds for the whole request
};

// What came back.
struct Llamada {
    int estado = 0;      // HTTP status; 0 when nothing came back
    QString texto;       // the answer's text, decoded by its declared charset
    Respuesta respuesta; // its reading
    // Why there is no answer to read: nothing came back (time-out, no
    // connection), a Fault, an HTTP error status, no SOAP. Empty otherwise.
    QString motivo;
    bool ok() const { return motivo.isEmpty(); }
};

// Posts the request (UTF-8) and reads the answer. No transaction may be open.
Llamada llamo(const Pedido &p, const QString &sobre);

} // namespace soap
