// SPDX-License-Identifier: LicenseRef-Orvelina
// Reading values out of XML answers (DOM of QtXml). Element names may carry
// a namespace prefix or another case than expected, and bodies arrive as
// UTF-8 read in Windows-1252, so accents are folded. Missing children give
// an empty text, 0 or a null node; nothing raises.
#pragma once

#include "common/fechas.h"
#include "common/utilidades.h"

#include <QDate>
#include <QDomNode>
#include <QString>

class QDomDocument;

// What an XML answer may be before it is read into a DOM. QDomDocument
// takes time that grows with the square of the nesting depth, so depth and
// size are measured with a streaming reader first.
inline constexpr qsizetype kMaxCaracteresXml = 32 * 1024 * 1024;
inline constexpr int kMaxProfundidadXml = 256;

// Why a document is refused that nests elements deeper than
// kMaxProfundidadXml; the readers that stream a document (data packets,
// report templates and files) stop at the same depth with the same words.
QString motivo_xml_profundo();

// Reads an answer into doc; false, with the reason in *error, when it is no
// well-formed XML, is longer than kMaxCaracteresXml or nests elements deeper
// than kMaxProfundidadXml.
bool leo_documento_xml(const QString &texto, QDomDocument &doc, QString *error = nullptr);
// The same for a file's bytes, read in the encoding its declaration names.
bool leo_documento_xml(const QByteArray &bytes, QDomDocument &doc, QString *error = nullptr);

// The last child element whose name without prefix equals nombre without
// regard to case; a null node when none or when padre is null.
QDomNode doy_nodo(const QDomNode &padre, const QString &nombre);

// The trimmed text of the child of exactly that name, else of the one
// doy_nodo finds; empty when there is none or it holds more than one text.
QString doy_texto_nodo(const QDomNode &padre, const QString &nombre);

// That text, cleaned by limpio_texto_xml, as a whole number: the value of
// its leading digits (after blanks and a sign), 0 when there are none.
int doy_entero_nodo(const QDomNode &padre, const QString &nombre);

// That text as a number with "." as decimal point; 0 when empty or no number.
double doy_float_nodo(const QDomNode &padre, const QString &nombre);

// The text of the child of exactly that name, cut to 10 characters; with the
// format "yyyy-MM-dd" or "yyyy/MM/dd" the separators are dropped; read by
// yyyymmdd_a_fecha_xml. Null when absent or no date.
QDate doy_fecha_nodo(const QDomNode &padre, const QString &nombre, const QString &formato);

// The local part of a qualified name ("ns:Estado" gives "Estado"; with two
// colons, the part between them); the name itself when it has no colon.
QString quito_prefijo(const QString &nombre);

inline QString doy_token_xml(const QString &texto, int n, QChar separador, bool recortar = false)
{
    return doy_token(texto, n, separador, recortar);
}

inline QString blancos_a_ceros_xml(const QString &texto) { return blancos_a_ceros(texto); }
