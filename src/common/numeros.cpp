// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/numeros.h"

#include "common/tformatsettings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A double's decimal form with a number of significant digits: the value is
// 0.<digitos> x 10^punto.
struct Decimal {
    bool negativo = false;
    QByteArray digitos;
    int punto = 0;
};

Decimal a_decimal(double x, int significativas)
{
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significativas - 1, x);
    const char *p = buf;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digitos += *p;
    }
    d.punto = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return d;
}

// |x| x 10^n as whole-number digits, rounded half away from zero at the
// first dropped digit or cut there.
QByteArray escalado(const Decimal &d, int n, bool redondeo)
{
    const qsizetype k = qsizetype(d.punto) + n; // digits kept
    const qsizetype largo = d.digitos.size();
    if (k < 0)
        return "0";
    QByteArray s = d.digitos.left(k);
    if (k > largo)
        s.append(QByteArray(k - largo, '0'));
    if (redondeo && k < largo && d.digitos.at(k) >= '5') {
        qsizetype i = s.size() - 1;
        for (; i >= 0 && s.at(i) == '9'; --i)
            s[i] = '0';
        if (i >= 0)
            s[i] = char(s.at(i) + 1);
        else
            s.prepend('1');
    }
    return s.isEmpty() ? QByteArray("0") : s;
}

// Whole-number digits scaled by 10^n as "int.frac" (no sign).
void parto_escalado(QByteArray s, int n, QString &entero, QString &fraccion)
{
    if (s.size() < n + 1)
        s.prepend(QByteArray(n + 1 - s.size(), '0'));
    QByteArray e = s.left(s.size() - n);
    while (e.size() > 1 && e.at(0) == '0')
        e.remove(0, 1);
    entero = QString::fromLatin1(e);
    fraccion = QString::fromLatin1(s.right(n));
}

bool es_cero(const QByteArray &s)
{
    for (char c : s) {
        if (c != '0')
            return false;
    }
    return true;
}

QString texto_fijo(double x, int n, int significativas, bool redondeo)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    n = qMax(n, 0);
    const Decimal d = a_decimal(x, significativas);
    const QByteArray s = escalado(d, n, redondeo);
    QString entero, fraccion;
    parto_escalado(s, n, entero, fraccion);
    QString r = (d.negativo && !es_cero(s)) ? QStringLiteral("-") : QString();
    r += entero;
    if (n > 0)
        r += u'.' + fraccion;
    return r;
}

} // namespace

double redondeo_decimales(int n, double importe)
{
    const double p = std::pow(10.0, n);
    const double producto = importe * p; // rounded to double here
    return std::nearbyint(producto) / p;
}

QString texto_punto_fijo(double importe, int decimales) { return texto_fijo(importe, decimales, 18, true); }

double redondeo_texto(int n, double importe) { return texto_punto_fijo(importe, n).toDouble(); }

double trunco_decimales(int n, double importe)
{
    // Fifteen digits are what a double holds for sure: 0.7999999999999999
    // (the sum 0.7 + 0.1) is 0.8 and truncates to 0.80.
    return texto_fijo(importe, n, 15, false).toDouble();
}

QString float_a_texto(double importe) { return texto_punto_fijo(importe, 3); }

namespace {

QStringList secciones_mascara(const QString &formato)
{
    QStringList secciones;
    QString actual;
    QChar comilla;
    for (QChar c : formato) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == u'"' || c == u'\'') {
            comilla = c;
        } else if (c == u';') {
            secciones << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    secciones << actual;
    return secciones;
}

// One section of a mask, read once.
struct Mascara {
    QString prefijo, sufijo; // literals around the digits
    QString interior;        // the integer area, first placeholder to point
    int decimales = 0;       // placeholders after the point
    int minDecimales = 0;    // up to the last "0" after the point
    int minEnteros = 0;      // placeholders from the first "0" to the point
    bool miles = false;
    bool conDigitos = false;
};

Mascara leo_mascara(const QString &seccion)
{
    Mascara m;
    bool punto = false;
    bool enDigitos = false; // past the first placeholder or point
    bool ceroEntero = false;
    QString pendiente; // literals after the last placeholder so far
    QChar comilla;
    for (QChar c : seccion) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            else
                pendiente += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            comilla = c;
            continue;
        }
        const bool marcador = c == u'0' || c == u'#';
        if (marcador || c == u'.') {
            if (!enDigitos) {
                m.prefijo = pendiente;
            } else if (!punto) {
                m.interior += pendiente;
            }
            pendiente.clear();
            enDigitos = true;
        }
        if (marcador) {
            m.conDigitos = true;
            if (punto) {
                ++m.decimales;
                if (c == u'0')
                    m.minDecimales = m.decimales;
            } else {
                ceroEntero = ceroEntero || c == u'0';
                if (ceroEntero)
                    ++m.minEnteros;
                m.interior += c;
            }
        } else if (c == u'.') {
            punto = true; // a later "." is ignored
        } else if (c == u',') {
            if (!punto)
                m.miles = true;
        } else {
            pendiente += c;
        }
    }
    if (enDigitos)
        m.sufijo = pendiente;
    else
        m.prefijo = pendiente;
    return m;
}

QString agrupo_miles(const QString &entero, QChar separador)
{
    QString r;
    const qsizetype n = entero.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += separador;
        r += entero.at(i);
    }
    return r;
}

// Integer digits laid over an integer area that holds literals ("00-00").
QString sobre_interior(const QString &interior, const QString &entero)
{
    QString r;
    qsizetype d = entero.size();
    for (qsizetype i = interior.size() - 1; i >= 0; --i) {
        const QChar c = interior.at(i);
        if (c == u'0' || c == u'#') {
            if (d > 0)
                r.prepend(entero.at(--d));
        } else {
            r.prepend(c);
        }
    }
    return entero.left(d) + r;
}

} // namespace

QString FormatFloat(const QString &formato, double importe)
{
    const TFormatSettings &f = FormatSettings();
    if (formato.isEmpty() || std::isnan(importe) || std::isinf(importe)) {
        QString g = QString::number(importe, 'g', 15);
        return g.replace(u'.', f.DecimalSeparator);
    }
    const QStringList secciones = secciones_mascara(formato);
    auto redondeado = [&](const Mascara &m) { return escalado(a_decimal(importe, 18), m.decimales, true); };
    Mascara m = leo_mascara(secciones.at(0));
    QByteArray s = redondeado(m);
    bool signo = importe < 0 && !es_cero(s);
    if (es_cero(s) && secciones.size() >= 3 && !secciones.at(2).isEmpty()) {
        m = leo_mascara(secciones.at(2));
        s = redondeado(m);
        signo = false;
    } else if (signo && secciones.size() >= 2 && !secciones.at(1).isEmpty()) {
        m = leo_mascara(secciones.at(1));
        s = redondeado(m);
        signo = false; // the negative section writes its own sign, if any
    }
    if (!m.conDigitos)
        return m.prefijo;

    QString entero, fraccion;
    parto_escalado(s, m.decimales, entero, fraccion);
    if (entero == u"0")
        entero.clear();
    if (entero.size() < m.minEnteros)
        entero.prepend(QString(m.minEnteros - entero.size(), u'0'));
    while (fraccion.size() > m.minDecimales && fraccion.endsWith(u'0'))
        fraccion.chop(1);

    const bool conLiterales =
        std::any_of(m.interior.cbegin(), m.interior.cend(), [](QChar c) { return c != u'0' && c != u'#'; });
    if (conLiterales)
        entero = sobre_interior(m.interior, entero);
    else if (m.miles)
        entero = agrupo_miles(entero, f.ThousandSeparator);
    QString r = m.prefijo + entero;
    if (!fraccion.isEmpty())
        r += f.DecimalSeparator + fraccion;
    r += m.sufijo;
    return signo ? u'-' + r : r;
}

QString float_a_texto_sep(const QString &formato, double importe)
{
    const qsizetype ultimo = qMax(formato.lastIndexOf(u'.'), formato.lastIndexOf(u','));
    auto cambio = [](QString s) {
        for (QChar &c : s) {
            if (c == u',')
                c = u'.';
            else if (c == u'.')
                c = u',';
        }
        return s;
    };
    if (ultimo >= 0 && formato.at(ultimo) == u',')
        return cambio(FormatFloat(cambio(formato), importe)).trimmed();
    return FormatFloat(formato, importe).trimmed();
}

QString cientos_en_letras(qint64 &numero)
{
    static const char *const unidades[] = {"",      "uno",  "dos",   "tres", "cuatro",
                                           "cinco", "seis", "siete", "ocho", "nueve"};
    static const char *const diez_a_diecinueve[] = {"",           "once ",      "doce ",      "trece ",
                                                    "catorce ",   "quince ",    "dieciseis ", "diecisiete ",
                                                    "dieciocho ", "diecinueve "};
    static const char *const decenas[] = {"",          "diez",    "veinte",  "treinta", "cuarenta",
                                          "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
    static const char *const centenas[] = {"",
                                           "ciento ",
                                           "doscientos ",
                                           "trescientos ",
                                           "cuatrocientos ",
                                           "quinientos ",
                                           "seiscientos ",
                                           "setecientos ",
                                           "ochocientos ",
                                           "novecientos "};
    const int grupo = int(numero % 1000);
    numero /= 1000;
    const int c = grupo / 100;
    const int d = grupo / 10 % 10;
    const int u = grupo % 10;
    QString r;
    if (d == 1 && u > 0)
        r = QString::fromLatin1(diez_a_diecinueve[u]);
    else if (u == 0)
        r = QString::fromLatin1(decenas[d]);
    else if (d == 2)
        r = QStringLiteral("veinti") + QString::fromLatin1(unidades[u]);
    else if (d >= 3)
        r = QString::fromLatin1(decenas[d]) + QStringLiteral(" y ") + QString::fromLatin1(unidades[u]);
    else
        r = QString::fromLatin1(unidades[u]);
    if (c == 1 && d == 0 && u == 0)
        r = QStringLiteral("cien ") + r;
    else
        r = QString::fromLatin1(centenas[c]) + r;
    return r;
}

namespace {

// "uno" before "mil" or "millones" is "un": veintiun mil, ciento un millones.
QString apocope(QString palabras)
{
    if (palabras.endsWith(u"uno"))
        palabras.chop(1);
    return palabras;
}

// Words of the last six digits, as the first two groups are written:
// " mil " alone for a thousands group of 1 (also under millions: "un millon
// mil", not "un millon uno mil"), the thousands' words otherwise.
QString hasta_millon(qint64 &w)
{
    QString t = cientos_en_letras(w);
    if (w != 0) {
        if (w % 1000 == 1) {
            w /= 1000;
            t = QStringLiteral(" mil ") + t;
        } else {
            const QString miles = apocope(cientos_en_letras(w));
            if (!miles.isEmpty())
                t = miles + QStringLiteral(" mil ") + t;
        }
    }
    return t;
}

// Words of any whole number given by its decimal digits, by groups of six:
// millions, billions (a million millions), then trillions (a million
// billions), whose count is itself written as a whole number.
QString numero_en_letras(const QString &digitos)
{
    static const char *const singular[] = {" un millon ", " un billon ", " un trillon "};
    static const char *const plural[] = {" millones ", " billones ", " trillones "};
    constexpr int niveles = int(std::size(singular));
    const qsizetype n = digitos.size();
    // The k-th group of six digits counted from the right.
    const auto grupo = [&](int k) {
        const qsizetype fin = n - 6 * qsizetype(k);
        const qsizetype desde = qMax<qsizetype>(fin - 6, 0);
        return digitos.mid(desde, fin - desde).toLongLong();
    };
    qint64 w = grupo(0);
    QString t = hasta_millon(w);
    for (int i = 1; i <= niveles && n > 6 * i; ++i) {
        // The highest level counts all the digits left.
        const QString resto = digitos.left(n - 6 * i);
        qint64 g = i < niveles ? grupo(i) : resto.toLongLong();
        if (g == 1) {
            t = QString::fromLatin1(singular[i - 1]) + t;
        } else {
            const QString palabras = apocope(i < niveles ? hasta_millon(g) : numero_en_letras(resto));
            if (!palabras.isEmpty())
                t = palabras + QString::fromLatin1(plural[i - 1]) + t;
        }
    }
    return t;
}

} // namespace

QString importe_en_letras(double importe)
{
    // A negative amount is written by its size.
    const QString texto = texto_punto_fijo(std::fabs(importe), 2);
    const qsizetype punto = texto.indexOf(u'.');
    const int centavos = texto.mid(punto + 1, 2).toInt();
    return numero_en_letras(texto.left(punto)) + QStringLiteral(" con ") + QString::number(centavos) +
           QStringLiteral("/100");
}

QString solo_digitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    // Leading zeros do not count toward the 32-bit range.
    qsizetype i = 0;
    while (i < digitos.size() - 1 && digitos.at(i) == u'0')
        ++i;
    const QString valor = digitos.mid(i);
    if (valor.isEmpty() || valor.size() > 10 || valor.toLongLong() > 2147483647LL)
        return QString();
    return digitos;
}
