// SPDX-License-Identifier: LicenseRef-Orvelina
// The fill of the paper prints (invoices, credit notes, debit notes,
// receipts). A site keeps an RTF template per document in its working folder
// ("factura.rtf", "credito.rtf", ...) where bracketed placeholders stand for
// the values: "[cliente          ]". Each placeholder is replaced by its value
// cut or padded with blanks to the placeholder's whole width, brackets
// included, so the values keep the columns of the pre-printed form.
//
// A document gives its values by name and calls the fill:
//
//     ValoresRtf v;
//     v.fijo(QStringLiteral("cliente"), nombre);
//     v.en_partes(QStringLiteral("$letras(total)"), QStringLiteral("PESOS ") + importe_en_letras(total));
//     FilasRtf &lineas = v.filas.emplace_back();          // the line cursor
//     lineas.nombres = {QStringLiteral("linea"), QStringLiteral("importe")};
//     lineas.filas.append({{{QStringLiteral("linea"), concepto}, {QStringLiteral("importe"), importe}},
//                          {QStringLiteral("importe")}});
//     if (!relleno_archivo_rtf(carpeta + "/factura.rtf", carpeta + "/facturado.rtf", v))
//         ...the template is missing...
//
// The rules every print shares:
// - A placeholder is "[" + name + blanks + "]" within one line of the RTF
//   source; its name is the inner text without the blanks around it,
//   compared exactly. A placeholder of blanks only continues the previous
//   placeholder (of this line or an earlier one) and takes its name.
// - A text given en_partes (an amount in words) is shown in pieces: a
//   placeholder of width W shows the next W - 2 characters of it, padded to
//   W; the following placeholders of the same name (or of blanks) go on with
//   the rest, and show blanks once it is used up. Any other placeholder in
//   between starts it afresh at its next appearance.
// - A value longer than its placeholder loses its leading blanks first (an
//   amount right-aligned in 10 characters fits a narrower field); a number
//   that still does not fit is shown as asterisks, never with digits cut
//   away. Other texts are cut at the right.
// - Every value is written as RTF text: "\", "{" and "}" escaped, any other
//   character outside ASCII as a Unicode escape with its Windows-1252 byte as
//   the fallback, control characters (line breaks, tabs) as blanks.
// - A name the document does not know, a "[" without its "]" and the rest
//   of the template stay as they are; the template's bytes and line ends are
//   copied unchanged.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The rows a set of placeholders walks through: the lines of an invoice or
// a credit note, the items of a receipt. The placeholders of `nombres` show
// the row under the cursor; past the last row they show `despues`.
class FilasRtf {
public:
    struct Fila {
        QHash<QString, QString> valores; // a missing name shows empty
        QSet<QString> avanzan;           // names whose placeholder moves the cursor on
    };

    QStringList nombres; // every name the rows answer
    QList<Fila> filas;
    Fila despues;          // what the names show past the last row
    QStringList reinician; // names (with an empty value) that put the cursor back on the first row
    // true: a template line holding placeholders that advance moves the
    // cursor once, after the line (the invoice); false: each such
    // placeholder moves it at once (credit and debit notes, receipts).
    bool avanza_al_fin_de_linea = false;

    bool conoce(const QString &nombre) const { return nombres.contains(nombre) || reinician.contains(nombre); }
    // The value of a name at the cursor, moving it as the name says.
    QString valor(const QString &nombre);
    // A template line was written.
    void fin_de_linea();
    // Back on the first row.
    void reinicio();
    // A fill starts on the first row, with nothing left out yet.
    void comienzo();
    // A fill ended.
    void fin();
    int cursor() const { return cursor_; }
    // The rows the template had room for when a walk over them (from the
    // start of the fill or a reset to the next reset or the end) moved on
    // but stopped before the last row, the fewest of such walks; nullopt
    // when every row was shown or the template shows none.
    std::optional<int> lugar() const { return lugar_; }

private:
    const Fila &actual() const { return cursor_ < filas.size() ? filas.at(cursor_) : despues; }
    void cierro_recorrido();

    int cursor_ = 0;
    bool avanzar_ = false;
    std::optional<int> lugar_;
};

// The values of one print.
class ValoresRtf {
public:
    void fijo(const QString &nombre, const QString &valor) { fijos.insert(nombre, valor); }
    void en_partes(const QString &nombre, const QString &texto) { partes.insert(nombre, texto); }

    QHash<QString, QString> fijos;
    QHash<QString, QString> partes;
    std::vector<FilasRtf> filas;
    // Any other name (nullopt: the document does not know it); asked last.
    std::function<std::optional<QString>(const QString &nombre)> otro;
};

// The template's text filled. Each call starts from the first row of every
// set of rows.
QByteArray relleno_rtf(const QByteArray &plantilla, ValoresRtf &valores);

// After a fill, the clerk's warning when the template had no room for every
// row of a set: "La plantilla tiene lugar para 12 lineas y el documento tiene
// 13: las lineas que no caben no se imprimen."; empty when nothing was left
// out.
QString aviso_lineas_sin_lugar(const ValoresRtf &valores);

// Fills the template file into the output file. The output is created (or
// emptied) first; false, with the output left empty, when the template
// cannot be read. Raises EOrvError when the output cannot be written.
bool relleno_archivo_rtf(const QString &plantilla, const QString &salida, ValoresRtf &valores);

// The same for the paper prints' folder (the working folder): the
// template named plantilla there (its name matched without regard to case)
// into the file named salida beside it.
bool relleno_en_carpeta(const QString &carpeta, const QString &plantilla, const QString &salida, ValoresRtf &valores);

// A text as RTF source, escaped as the fill writes every value.
QString escapo_rtf(const QString &texto);

class QDate;

// The date placeholders every paper print shares: "fecha" (dd/MM/yyyy),
// "dd" and "dddd" (the day, two digits and its name), "mm" and "mmmm" (the
// month, two digits and its name), "aa" and "aaaa" (the year, two and four
// digits); names in Spanish.
void fijo_fecha(ValoresRtf &v, const QDate &fecha);

class Dinero;

// An amount as the paper prints show it: right-aligned in 10 characters
// with 2 decimals and a point.
QString importe_rtf(const Dinero &importe);

// The line placeholders of invoices and notes: "linea" (the description),
// "mon" (the currency sign when the amount is not 0), "importe" (the
// amount, empty when 0), "importe_g" and "importe_e" (the amount of a taxed
// and of an untaxed line, empty for the other kind). A template line that
// showed a line's amount ("importe", or its own kind's column) moves on to
// the next line after it, so a row with both columns shows one line.
FilasRtf &lineas_de_documento(ValoresRtf &v);
void agrego_linea_de_documento(FilasRtf &lineas, const QString &descripcion, const Dinero &importe, bool gravada,
                               const QString &signo);
