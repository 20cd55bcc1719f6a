// SPDX-License-Identifier: LicenseRef-Orvelina
// A small RTF reader: the paper prints (invoice, credit and debit notes,
// receipts) are RTF files made from a site's template, and Qt reads no RTF.
// It reads what such templates use into a QTextDocument:
// - groups, with their character formatting undone at the closing brace;
// - \par, \line, \tab, \page (and \cell, \row of a table as a tab and a new
//   paragraph), \pard with \ql, \qc, \qr, \qj and the indents \li, \ri,
//   \fi (a negative \fi a hanging indent), kept in the blocks' margins and
//   text indent in points: a painter scales them to its device;
// - \b, \i, \ul (\ulnone, and the underline kinds as plain underline),
//   \strike, \fs, \f with the font table (family, kind, charset), \plain,
//   \deff; a family is the one printed for it (report/fuentesimpresas.h);
// - \'hh in the code page of the font's charset, else of \ansicpg (Windows-
//   1252 when none is given), \uN with its \ucN fallback skipped, the
//   special characters (\~, \_, \-, \emdash, \lquote, ...), \binN;
// - destinations that carry no text skipped whole: the font table's extras,
//   \colortbl, \stylesheet, \info, pictures, objects, headers and footers,
//   footnotes, field instructions (the field's result is read), list and
//   revision tables, and every unknown destination marked with \*.
// Anything else (colours, spacing, tables' borders) is passed
// over. A text that does not start with "{\rtf" is read as plain ANSI text.
// Any input ends with a document: malformed RTF (unbalanced braces, cut
// escapes, deep nesting) gives whatever text could be read.
#pragma once

#include <QByteArray>

class QTextDocument;

// Replaces the document's text by the RTF's. Text without a font or size of
// its own takes the document's default font.
void leo_rtf(const QByteArray &rtf, QTextDocument &documento);
