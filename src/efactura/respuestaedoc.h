// SPDX-License-Identifier: LicenseRef-Orvelina
// The e-invoicing service's answer to a posted envelope, read into plain
// values before anything is stored. The answer is outside input: whatever it
// holds, reading it never raises and never crashes; what is no answer says
// why in `error`.
//
// An answer is XML whose root (any name) holds either `Docs`, one child per
// document with NumeroDoc, SerieDoc, TipoDoc, Link, QR (a base64 image),
// CodigoSeguridad and, when CaeID is not empty, CaeID, CaeDesde, CaeHasta,
// CaeVenc; or, without Docs, ErrorCode (0: no error) and ErrorMessage.
// `Docs` is found by its exact name, the other elements by their exact name
// first and then without regard to case or namespace prefix.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct DocRespuesta {
    int NumeroDoc = 0;
    QString SerieDoc;
    QString TipoDoc;
    QString Link;
    QString QR;
    QString CodigoSeguridad;
    QString CaeID; // empty: the answer brings no CAE data
    int CaeDesde = 0;
    int CaeHasta = 0;
    QString CaeVenc;
};

struct RespuestaEDoc {
    // Why the text is no answer (not XML, too large or deep, neither Docs
    // nor ErrorCode); empty when it is one.
    QString error;
    bool conDocs = false; // Docs was there (it may be empty)
    QList<DocRespuesta> Docs;
    int ErrorCode = 0; // read only without Docs
    QString ErrorMessage;

    bool es_respuesta() const { return error.isEmpty(); }
};

// The body's text, decoded by the charset the HTTP answer declares
// (contentType, e.g. "text/xml; charset=utf-8"), else by the XML
// declaration's encoding, else as UTF-8 when the bytes are UTF-8 and in the
// ANSI code page when they are not. An unknown charset reads as UTF-8.
QString texto_respuesta(const QByteArray &cuerpo, const QString &contentType);

// Reads an answer text.
RespuestaEDoc leo_respuesta_edoc(const QString &texto);
