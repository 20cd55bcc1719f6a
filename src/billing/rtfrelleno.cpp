// SPDX-License-Identifier: LicenseRef-Orvelina
#include "billing/rtfrelleno.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/dinero.h"
#include "common/error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

// The name inside the brackets: the inner text without the blanks around it
// (only blanks: the RTF source's own characters are kept).
QString sin_blancos(const QString &texto)
{
    // Only U+0020 is trimmed from each end, so "  cliente  " gives "cliente", while a tab stays
    // part of the name and makes it a different name.
    qsizetype a = 0, b = texto.size();
    while (a < b && texto.at(a) == u' ')
        ++a;
    while (b > a && texto.at(b - 1) == u' ')
        --b;
    return texto.mid(a, b - a);
}

bool es_numero(const QString &texto)
{
    // The text is trimmed first, then needs an optional sign, a digit and then only digits, points
    // or commas: "   1,234.50" and "-7" match, while "1 234" and "-" do not.
    static const QRegularExpression numero(QStringLiteral("^[-+]?[0-9][0-9.,]*$"));
    return numero.match(texto.trimmed()).hasMatch();
}

// Where the first n characters of a text end. A character of two UTF-16
// units (an emoji, a rare ideograph) counts one and is never cut in two:
// half of it would print as "?".
qsizetype fin_de_caracteres(const QString &texto, qsizetype n)
{
    qsizetype i = 0;
    // Each step counts one character, taking two units only for a well-formed surrogate pair, so
    // for "a😀b" and n = 2 the result is 3; a lone surrogate counts as one.
    for (; i < texto.size() && n > 0; --n)
        i += texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i;
}

qsizetype caracteres(const QString &texto)
{
    qsizetype n = texto.size();
    // A valid pair removes one from the unit count, and the index skips its low half so it is not
    // tested again: "a😀" has 3 units and gives 2.
    for (qsizetype i = 0; i + 1 < texto.size(); ++i)
        if (texto.at(i).isHighSurrogate() && texto.at(i + 1).isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

// The value cut or padded to the placeholder's width (see the header).
QString ajusto(QString valor, qsizetype ancho)
{
    const qsizetype largo = caracteres(valor);
    if (largo <= ancho)
        return valor + QString(ancho - largo, u' ');
    // At most largo - ancho leading blanks are removed, so whenever the next test succeeds the
    // value is exactly ancho wide: "    1234.50" (11) into 8 drops 3 blanks and keeps " 1234.50".
    qsizetype blancos = 0;
    while (blancos < largo - ancho && valor.at(blancos) == u' ')
        ++blancos;
    valor.remove(0, blancos);
    if (largo - blancos <= ancho)
        return valor;
    return es_numero(valor) ? QString(ancho, u'*') : valor.left(fin_de_caracteres(valor, ancho));
}

bool es_control(QChar c)
{
    // The C0 controls, DEL and the C1 range, plus the line and paragraph separators, all of which
    // escapo_rtf writes as blanks.
    const auto u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

// The fill of one template: the name of the last placeholder and the rest of
// a text shown in parts travel from line to line.
class Relleno {
public:
    explicit Relleno(ValoresRtf &v) : v_(v) {}

    QString linea(const QString &linea)
    {
        QString salida;
        qsizetype desde = 0;
        for (;;) {
            // Scanning stops at the first "[" without a later "]", and everything from desde is
            // then copied unchanged after the loop.
            const qsizetype abre = linea.indexOf(u'[', desde);
            if (abre < 0)
                break;
            const qsizetype cierra = linea.indexOf(u']', abre + 1);
            if (cierra < 0)
                break;
            // The inner text keeps its blanks: its length sets the width, so "[cliente   ]" has an
            // inner length of 10, gives values of up to 10 characters and is replaced by 12
            // characters.
            const QString interior = linea.mid(abre + 1, cierra - abre - 1);
            QString nombre = sin_blancos(interior);
            // A blank-only placeholder takes the last name seen; before any name it stays empty
            // and the placeholder is copied as it is.
            if (nombre.isEmpty())
                nombre = previo_;
            const std::optional<QString> valor = nombre.isEmpty() ? std::nullopt : valor_de(nombre, interior.size());
            salida += linea.mid(desde, abre - desde);
            if (valor)
                salida += escapo_rtf(ajusto(*valor, interior.size() + 2));
            else
                salida += linea.mid(abre, cierra - abre + 1);
            desde = cierra + 1;
            // previo_ is updated only after valor_de, so valor_de still sees the name of the
            // preceding placeholder, even an unknown one.
            if (!nombre.isEmpty())
                previo_ = nombre;
        }
        salida += linea.mid(desde);
        return salida;
    }

private:
    // The lookup order is fijos, partes, the sets of rows and then otro; the first that knows a
    // name wins, so a name in fijos hides the same name anywhere else.
    std::optional<QString> valor_de(const QString &nombre, qsizetype largo)
    {
        if (const auto f = v_.fijos.constFind(nombre); f != v_.fijos.cend())
            return *f;
        if (const auto p = v_.partes.constFind(nombre); p != v_.partes.cend()) {
            // The rest restarts unless the preceding placeholder had this same name: "[$x ][$x ]"
            // continues the text, while "[$x ][y ][$x ]" shows its start again.
            if (nombre != previo_ || nombre != enPartes_) {
                enPartes_ = nombre;
                resto_ = *p;
            }
            // Once the rest is used up the piece is empty, and ajusto pads it to blanks; removal
            // counts UTF-16 units, matching what left() took.
            const QString pieza = resto_.left(fin_de_caracteres(resto_, largo));
            resto_.remove(0, pieza.size());
            return pieza;
        }
        // The sets are asked in order, and the first whose conoce accepts the name answers it.
        for (FilasRtf &f : v_.filas)
            if (f.conoce(nombre))
                return f.valor(nombre);
        return v_.otro ? v_.otro(nombre) : std::nullopt;
    }

    ValoresRtf &v_;
    QString previo_;
    QString enPartes_;
    QString resto_;
};

} // namespace

QString FilasRtf::valor(const QString &nombre)
{
    // A reset name always shows empty and puts the cursor on the first row, whatever row it was
    // on.
    if (reinician.contains(nombre)) {
        reinicio();
        return QString();
    }
    const Fila &f = actual();
    const QString v = f.valores.value(nombre);
    // The cursor never passes filas.size(), so past the last row actual() keeps returning despues.
    if (f.avanzan.contains(nombre)) {
        // Deferring the move lets the other placeholders on the same template line read the same
        // row; fin_de_linea then moves it once.
        if (avanza_al_fin_de_linea)
            avanzar_ = true;
        else if (cursor_ < filas.size())
            ++cursor_;
    }
    return v;
}

void FilasRtf::fin_de_linea()
{
    if (avanzar_ && cursor_ < filas.size())
        ++cursor_;
    avanzar_ = false;
}

void FilasRtf::reinicio()
{
    // The walk ending here is recorded in lugar_ before the cursor goes back to 0.
    cierro_recorrido();
    cursor_ = 0;
    avanzar_ = false;
}

void FilasRtf::comienzo()
{
    cursor_ = 0;
    avanzar_ = false;
    // Unlike reinicio, a new fill also forgets what earlier fills left out.
    lugar_.reset();
}

void FilasRtf::fin() { cierro_recorrido(); }

void FilasRtf::cierro_recorrido()
{
    // Only a walk that moved but stopped short of the last row counts, and the smallest such stop
    // is kept: with 13 rows and room for 12, the cursor stops at 12 and lugar_ becomes 12.
    if (cursor_ > 0 && cursor_ < filas.size() && (!lugar_ || cursor_ < *lugar_))
        lugar_ = cursor_;
}

QString escapo_rtf(const QString &texto)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            s += u'\\';
            s += c;
        } else if (es_control(c)) {
            s += u' ';
        } else if (u < 0x80) {
            s += c;
        } else {
            // A group keeps the fallback count to this one character, whatever
            // \uc the template set around the placeholder.
            const QByteArray ansi = orv::toAnsi(QString(c));
            // When the conversion gives "?", that character itself is the fallback; otherwise it
            // is the first byte as \' and two hex digits.
            const QString respaldo =
                ansi == "?" ? QStringLiteral("?")
                            : QStringLiteral("\\'") +
                                  QString::number(static_cast<unsigned char>(ansi.at(0)), 16).rightJustified(2, u'0');
            s += QStringLiteral("{\\uc1\\u") + QString::number(u > 32767 ? int(u) - 65536 : int(u)) + respaldo + u'}';
        }
    }
    return s;
}

QByteArray relleno_rtf(const QByteArray &plantilla, ValoresRtf &valores)
{
    // Cursors and lugar_ are reset on every call, so one ValoresRtf can fill several templates.
    for (FilasRtf &f : valores.filas)
        f.comienzo();
    // Every byte stands for itself: the template's own text, whatever its code
    // page, goes out as it came; the values come in as ASCII escapes.
    const QString texto = QString::fromLatin1(plantilla);
    Relleno relleno(valores);
    QString salida;
    salida.reserve(texto.size());
    qsizetype desde = 0;
    while (desde < texto.size()) {
        qsizetype fin = texto.indexOf(u'\n', desde);
        // Each line keeps its own "\n" (and any "\r" before it); the last line without one runs to
        // the end, so a placeholder never spans lines.
        fin = fin < 0 ? texto.size() : fin + 1;
        salida += relleno.linea(texto.mid(desde, fin - desde));
        for (FilasRtf &f : valores.filas)
            f.fin_de_linea();
        desde = fin;
    }
    for (FilasRtf &f : valores.filas)
        f.fin();
    // Template characters came from Latin-1 and inserted values are ASCII escapes, so this
    // conversion returns the template bytes unchanged outside the placeholders.
    return salida.toLatin1();
}

QString aviso_lineas_sin_lugar(const ValoresRtf &valores)
{
    // Only the first set of rows with a lugar is reported.
    for (const FilasRtf &f : valores.filas)
        if (const std::optional<int> lugar = f.lugar())
            return QStringLiteral("La plantilla tiene lugar para %1 lineas y el documento tiene %2: las lineas que no "
                                  "caben no se imprimen.")
                .arg(*lugar)
                .arg(f.filas.size());
    return QString();
}

bool relleno_archivo_rtf(const QString &plantilla, const QString &salida, ValoresRtf &valores)
{
    // The output is opened before the template, so it already exists, emptied, when a missing
    // template makes this return false.
    QFile destino(salida);
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrvError(QStringLiteral("No se pudo escribir el archivo de impresion ") + salida + QStringLiteral(": ") +
                        destino.errorString());
    QFile origen(plantilla);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    const QByteArray lleno = relleno_rtf(origen.readAll(), valores);
    // A short write or a failed flush raises the same error as a failed open.
    if (destino.write(lleno) != lleno.size() || !destino.flush())
        throw EOrvError(QStringLiteral("No se pudo escribir el archivo de impresion ") + salida + QStringLiteral(": ") +
                        destino.errorString());
    return true;
}

bool relleno_en_carpeta(const QString &carpeta, const QString &plantilla, const QString &salida, ValoresRtf &valores)
{
    const QDir dir(carpeta);
    QString origen = archivo_en_carpeta(carpeta, plantilla);
    // When no file name matches, the name given is used as it is, and relleno_archivo_rtf then
    // tries to open it.
    if (origen.isEmpty())
        origen = dir.filePath(plantilla);
    return relleno_archivo_rtf(origen, dir.filePath(salida), valores);
}

void fijo_fecha(ValoresRtf &v, const QDate &fecha)
{
    const QLocale es(QLocale::Spanish, QLocale::Uruguay);
    v.fijo(QStringLiteral("fecha"), fecha.toString(QStringLiteral("dd/MM/yyyy")));
    v.fijo(QStringLiteral("dd"), fecha.toString(QStringLiteral("dd")));
    // dayOfWeek counts Monday as 1, the same numbering dayName expects.
    v.fijo(QStringLiteral("dddd"), es.dayName(fecha.dayOfWeek(), QLocale::LongFormat));
    v.fijo(QStringLiteral("mm"), fecha.toString(QStringLiteral("MM")));
    v.fijo(QStringLiteral("mmmm"), es.monthName(fecha.month(), QLocale::LongFormat));
    v.fijo(QStringLiteral("aa"), fecha.toString(QStringLiteral("yy")));
    v.fijo(QStringLiteral("aaaa"), fecha.toString(QStringLiteral("yyyy")));
}

// rightJustified only pads on the left: an amount text longer than 10 is kept whole, and ajusto
// handles it later.
QString importe_rtf(const Dinero &importe) { return importe.texto(2).rightJustified(10); }

FilasRtf &lineas_de_documento(ValoresRtf &v)
{
    FilasRtf &lineas = v.filas.emplace_back();
    lineas.nombres = {QStringLiteral("linea"), QStringLiteral("mon"), QStringLiteral("importe"),
                      QStringLiteral("importe_g"), QStringLiteral("importe_e")};
    lineas.avanza_al_fin_de_linea = true;
    // despues has no values, so past the last row every line name shows empty.
    lineas.despues.avanzan = {QStringLiteral("importe"), QStringLiteral("importe_e")};
    return lineas;
}

void agrego_linea_de_documento(FilasRtf &lineas, const QString &descripcion, const Dinero &importe, bool gravada,
                               const QString &signo)
{
    // A zero amount shows neither the amount nor the currency sign.
    const QString texto = importe.es_cero() ? QString() : importe_rtf(importe);
    const QString propia = gravada ? QStringLiteral("importe_g") : QStringLiteral("importe_e");
    // A row moves the cursor on "importe" and on its own column only: a taxed row on a template
    // line with just [importe_e] shows a blank there and does not move.
    lineas.filas.append({{{QStringLiteral("linea"), descripcion},
                          {QStringLiteral("mon"), importe.es_cero() ? QString() : signo},
                          {QStringLiteral("importe"), texto},
                          {propia, texto}},
                         {QStringLiteral("importe"), propia}});
}
