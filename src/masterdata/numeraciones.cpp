// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/numeraciones.h"

#include "common/utilidades.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

#include <algorithm>

using namespace sql;

namespace {

bool es_digito(QChar c) { return c >= u'0' && c <= u'9'; }

// A number picture of "0" and "#" placeholders and literal characters. The
// digits fill the placeholders from the right; the leftmost placeholder takes
// whatever digits are left over.
QString con_picture_numero(int numero, const QString &picture)
{
    int lugares = 0;
    int minimo = 0;
    for (const QChar c : picture) {
        if (c == u'0' || c == u'#') {
            ++lugares;
            if (c == u'0' && minimo == 0)
                minimo = 1; // counted from the first "0" on
            else if (minimo > 0)
                ++minimo;
        }
    }
    QString digitos = QString::number(qAbs(qint64(numero)));
    if (numero == 0 && minimo == 0)
        digitos.clear();
    while (digitos.size() < minimo)
        digitos.prepend(u'0');

    QString r;
    qsizetype quedan = digitos.size();
    int vistos = 0;
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture[i];
        if (c != u'0' && c != u'#') {
            r.prepend(c);
            continue;
        }
        if (++vistos == lugares) {
            r.prepend(digitos.left(quedan));
            quedan = 0;
        } else if (quedan > 0) {
            r.prepend(digitos[--quedan]);
        }
    }
    if (numero < 0)
        r.prepend(u'-');
    return r;
}

// A date picture: runs of y (2 or 4 digits), m and d (1 or 2 digits, 3 and 4
// for the short and long names), letters compared without regard to case;
// other characters copied.
QString con_picture_fecha(const QDate &fecha, const QString &picture)
{
    const QLocale local = QLocale::system();
    QString r;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i].toLower();
        qsizetype n = 1;
        while (i + n < picture.size() && picture[i + n].toLower() == c)
            ++n;
        if (c == u'y') {
            r += n <= 2 ? QString::number(fecha.year() % 100).rightJustified(2, u'0')
                        : QString::number(fecha.year()).rightJustified(4, u'0');
        } else if (c == u'm') {
            if (n <= 2)
                r += QString::number(fecha.month()).rightJustified(int(n), u'0');
            else
                r += local.monthName(fecha.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (c == u'd') {
            if (n <= 2)
                r += QString::number(fecha.day()).rightJustified(int(n), u'0');
            else
                r += local.dayName(fecha.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else {
            r += picture.mid(i, n);
        }
        i += n;
    }
    return r;
}
} // namespace

namespace {
// A mask as the formatter reads it: the prefix as written before the first
// "@", then each section found by doy_token. A mask without "@" is all
// prefix.
struct Secciones {
    QString prefijo;
    QStringList secciones;
};

Secciones secciones_de(const QString &mascara)
{
    const QString m = recorto(mascara);
    const qsizetype arroba = m.indexOf(u'@');
    if (arroba < 0)
        return {m, {}};
    Secciones r{m.left(arroba), {}};
    for (const QString &escrita : m.mid(arroba + 1).split(u'@'))
        r.secciones << doy_token(escrita, 1, u'@', true);
    return r;
}

bool es_fecha(const QString &seccion) { return seccion.contains(u'Y', Qt::CaseInsensitive); }
} // namespace

QString armo_numero(int numero, const QString &mascara, const QDate &hoy)
{
    const Secciones m = secciones_de(mascara);
    if (m.secciones.isEmpty())
        return m.prefijo;
    // Each section is replaced where it is written, so every "@" is consumed
    // once whatever the section holds. A section with no picture repeats what
    // the one before it gave.
    QString resultado = m.prefijo;
    QString r;
    for (const QString &s : m.secciones) {
        if (s.contains(u'#') || s.contains(u'0'))
            r = con_picture_numero(numero, s);
        if (es_fecha(s))
            r = con_picture_fecha(hoy, s);
        resultado += r;
    }
    return resultado;
}

int extraigo_numero(const QString &mascara, const QString &armado, int minimo, const QDate &hoy)
{
    // Read with the mask as armo_numero writes it, so that every number it
    // formats reads back: the prefix with its blanks and quotes, and a date
    // section as wide as the date it gives ("Y" gives two digits).
    const Secciones m = secciones_de(mascara);
    const auto ancho = [&](const QString &s) { return es_fecha(s) ? con_picture_fecha(hoy, s).size() : s.size(); };
    if (!armado.startsWith(m.prefijo))
        return 0;
    QString resto = armado.mid(m.prefijo.size());
    const QString s2 = m.secciones.value(0);
    if (s2.startsWith(u'0') || s2.startsWith(u'#')) {
        const QString s3 = m.secciones.value(1);
        if (!s3.isEmpty())
            resto.chop(ancho(s3));
    } else {
        resto.remove(0, ancho(s2));
    }
    qsizetype i = 0;
    while (i < resto.size() && resto[i] == u' ')
        ++i;
    qint64 n = 0;
    bool hay = false;
    for (; i < resto.size() && es_digito(resto[i]) && n <= 0x7fffffff; ++i) {
        n = n * 10 + (resto[i].unicode() - u'0');
        hay = true;
    }
    if (!hay || n > 0x7fffffff || n < minimo)
        return 0;
    return int(n);
}

Numeraciones::Numeraciones(DBConn *db) : cons(db)
{
    aseguro_tabla(cons, tablas::TR600018);
    cons.Close();
}

Campos Numeracion::campos(int &codigo)
{
    return {tablas::TR600018,
            {{"codigo", codigo},
             {"pais", pais},
             {"mic", mic},
             {"crt", crt},
             {"formato_mic", formato_mic},
             {"formato_crt", formato_crt}}};
}

Numeracion &Numeraciones::add()
{
    items_.emplace_back();
    return items_.back();
}

void Numeraciones::cargo(int codigo)
{
    items_.clear();
    int leido = 0;
    for (abro(cons, lineas_select(Numeracion().campos(leido), {"where codigo=" + num(codigo)})); !cons.Eof();
         cons.Next())
        leo_fila(cons, add().campos(leido));
    cons.Close();
}

void Numeraciones::salvo(int codigo)
{
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {"delete from TR600018", "where codigo=" + num(codigo)});
    for (Numeracion &n : items_)
        inserto_fila(cons, n.campos(codigo));
    transaccion.confirmo();
}

void Numeraciones::salvo_secuencia(int codigo, const Numeracion &n, bool crt)
{
    Transaccion transaccion(cons.Database);
    ejecuto(cons, {crt ? "update TR600018 set crt=" + num(n.crt) : "update TR600018 set mic=" + num(n.mic),
                   "where codigo=" + num(codigo), "and pais=" + num(n.pais)});
    if (cons.RowsAffected() == 0) {
        Numeracion fila = n;
        inserto_fila(cons, fila.campos(codigo));
    }
    transaccion.confirmo();
}

void Numeraciones::avanzo_secuencia(int codigo, Numeracion &n, bool crt)
{
    const QString columna = crt ? QStringLiteral("crt") : QStringLiteral("mic");
    int &valor = crt ? n.crt : n.mic;
    const QStringList fila{"where codigo=" + num(codigo), "and pais=" + num(n.pais)};
    Transaccion transaccion(cons.Database);
    ejecuto(cons, QStringList{"update TR600018 set " + columna + "=" + num(valor)} + fila +
                      QStringList{"and (" + columna + " is null or " + columna + "<" + num(valor) + ")"});
    if (cons.RowsAffected() == 0) {
        if (abro(cons, QStringList{"select " + columna + " from TR600018"} + fila)) {
            valor = std::max(valor, cons.FieldByName(columna).AsInteger());
            cons.Close();
        } else {
            cons.Close();
            Numeracion nueva = n;
            inserto_fila(cons, nueva.campos(codigo));
        }
    }
    transaccion.confirmo();
}

Numeracion *Numeraciones::doy_numeracion_para_pais(int pais)
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->pais == pais)
            return &*it;
    return nullptr;
}
