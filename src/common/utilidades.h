// SPDX-License-Identifier: LicenseRef-Orvelina
// The program's own text routines: its replacement routine and the escaping
// and accent folding built on it, field splitting with double quotes, word
// wrapping, filling and fixed-width template fields. Character positions in
// the comments are 1-based; "blank" is U+0020 only.
#pragma once

#include <QString>
#include <QStringList>

// Flags of reemplazo_texto.
constexpr int rfReplaceAll = 1; // every occurrence, otherwise the first only
constexpr int rfIgnoreCase = 2;

// Cuts that keep a character of two UTF-16 units (an emoji, a rare
// ideograph) whole: half of one is no text, and can be neither stored nor
// shown. unidades_enteras gives how many units of texto from desde a cut
// after at most n keeps: n, or one fewer where the last would be the first
// half of such a character; a cut of one unit keeps it, so that a text cut
// in pieces always moves on. izquierda_entera gives the first n units of
// texto, less such a first half where the cut falls after it.
qsizetype unidades_enteras(const QString &texto, qsizetype desde, qsizetype n);
QString izquierda_entera(const QString &texto, qsizetype n);

// Leading and trailing characters up to U+0020 removed (blanks and control
// characters, not the no-break space), as the program trims.
QString recorto(const QString &texto);

QString reemplazo_texto(const QString &texto, const QString &buscado, const QString &reemplazo, int flags);

// "$" and the characters U+00A0..U+00FF (but the soft hyphen) as numeric
// character references; "&", "<" and ">" are left alone.
QString html_entidades(const QString &texto);

// "&", "<", ">", "'" as entities; LF, CR and U+0081 removed; cut to maximo
// characters when above 0 (never inside an entity); trimmed.
QString escapo_xml(const QString &texto, int maximo = 0);

// Each character XML 1.0 cannot carry (the controls below U+0020 but TAB, LF
// and CR, and the non-characters U+FFFE and U+FFFF) as a blank: a text stored
// before the boxes dropped pasted ones may still hold one, and a single one
// leaves a whole XML text unreadable.
QString blanqueo_controles_xml(const QString &texto);

// A character that parts two words and has no glyph of its own: a control
// (a line break, a tab, a word processor's manual line or page break pasted
// with the text) or another program's line or paragraph separator.
inline bool parte_palabras(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// As escapo_xml plus the double quote, without cut.
QString escapo_xml_comillas(const QString &texto);

// The text as an XML attribute value, read back unchanged by any XML reader:
// "&", "<", ">", '"' and "'" as entities; line breaks, tabs, the controls
// from U+007F to U+009F and characters without an ISO 8859-1 byte (one of
// two UTF-16 units as one) as character references. The other controls
// below U+0020, which XML 1.0 cannot carry, become blanks.
QString escapo_atributo_xml(const QString &texto);

// Folds accents and the UTF-8-read-as-ANSI forms of ñ, ó, í, Ñ, writes "&"
// as "&amp;" and removes "<", ">", CR, LF, "?" and U+008B..U+00FF (an
// accented letter there keeps its plain letter); cut to maximo when above 0
// (never inside an entity); not trimmed.
QString limpio_acentos(const QString &texto, int maximo = 0);

// The same folding as limpio_acentos without removing "?" and U+008B..U+00FF;
// cut to maximo when above 0 (never inside an entity); trimmed.
QString limpio_texto_xml(const QString &texto, int maximo = 0);

// "OUT": CR, LF, TAB and blank become "#13;", "#10;", "#09;", "#32;";
// "IN": the reverse; any other mode leaves the text unchanged.
QString codifico_saltos(const QString &modo, const QString &texto);

// The n-th field (from 1) of the text split at separador; separators inside
// double quotes do not split, "|" always splits, double quotes are dropped.
// Empty when there are fewer fields.
QString doy_token(const QString &texto, int n, QChar separador, bool recortar = false);

// Trimmed, with every run of blanks reduced to one.
QString espacios_simples(const QString &texto);

// Every pair of blanks replaced by one until no two blanks touch.
QString quito_blancos_dobles(const QString &texto);

// Word wrap into lines of at most ancho characters ("^" removed, runs of
// blanks squeezed, over-long words cut without hyphen, never between the two
// UTF-16 units of one character); ancho <= 0 gives the text as its only line.
QStringList ajusto_renglones(const QString &texto, int ancho);
// The name the billing side gives the same wrap.
inline QStringList separo_por_circunflejo(const QString &texto, int ancho) { return ajusto_renglones(texto, ancho); }

// CR LF become blanks, then consecutive pieces of ancho characters.
QStringList separo_lineas(const QString &texto, int ancho);

// Fills lista (cleared first) with the trimmed lines of the text; with
// soloTexto, only the non-empty texts between tags.
void formateo_xml(const QString &texto, QStringList &lista, bool soloTexto);

// "0" or blanks added at the left (izquierda) or right up to largo.
QString relleno_ceros(const QString &texto, int largo, bool izquierda);
QString relleno_blancos(const QString &texto, int largo, bool izquierda);

// Every blank replaced by "0".
QString blancos_a_ceros(const QString &texto);

// Replaces the bracketed field of clave in texto. With anchoFijo the field is
// the shortest "[" + clave + blanks + "]" (letters compared without regard
// to case) and valor is cut or padded with blanks to the field's width (valor
// is changed too); without it "[" + clave + "]" is replaced by valor as is.
// A field that does not occur leaves the text unchanged.
void reemplazo_campo(const QString &clave, QString &valor, QString &texto, bool anchoFijo);
// The name the billing side gives the same replacement.
inline void extraigo_seccion(const QString &clave, QString &valor, QString &texto, bool anchoFijo)
{
    reemplazo_campo(clave, valor, texto, anchoFijo);
}
