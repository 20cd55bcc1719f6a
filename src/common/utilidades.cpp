// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/utilidades.h"

namespace {

// A cut of an escaped text that would leave "&am" or the like ends before
// the entity instead: what is cut must still be well-formed XML. Nor does it
// keep the first half of a character of two units, which is no text.
QString corto_sin_partir_entidad(const QString &texto, int maximo)
{
    if (maximo <= 0 || texto.size() <= maximo)
        return texto;
    QString r = izquierda_entera(texto, maximo);
    const qsizetype amp = r.lastIndexOf(u'&');
    if (amp >= 0 && r.indexOf(u';', amp) < 0)
        r.truncate(amp);
    return r;
}

QString reemplazo_todo(const QString &texto, const QString &buscado, const QString &reemplazo)
{
    return reemplazo_texto(texto, buscado, reemplazo, rfReplaceAll);
}

// The accent folding shared by limpio_acentos and limpio_texto_xml; completo
// also removes "?" and U+008B..U+00FF.
QString pliego_acentos(const QString &texto, bool completo)
{
    QString s = reemplazo_todo(texto, QStringLiteral("&"), QStringLiteral("&amp;"));
    s = reemplazo_todo(s, QStringLiteral("<"), QString());
    s = reemplazo_todo(s, QStringLiteral(">"), QString());
    static const struct {
        const char16_t *de;
        const char16_t *a;
    } pares[] = {
        {u"Á", u"A"},
        {u"É", u"E"},
        {u"Í", u"I"},
        {u"Ó", u"O"},
        {u"Ú", u"U"},
        {u"á", u"a"},
        {u"é", u"e"},
        {u"í", u"i"},
        {u"ó", u"o"},
        {u"ú", u"u"},
        {u"Ñ", u"N"},
        {u"ñ", u"n"},
        // UTF-8 of ñ, ó, í, Ñ read in Windows-1252
        {u"\u00C3\u00B1", u"n"},
        {u"\u00C3\u00B3", u"o"},
        {u"\u00C3\u00AD", u"i"},
        {u"\u00C3\u2018", u"N"},
        {u"\n", u""},
        {u"\r", u""},
        {u"\u00C3", u"A"},
    };
    for (const auto &p : pares)
        s = reemplazo_todo(s, QString::fromUtf16(p.de), QString::fromUtf16(p.a));
    if (completo)
        s = reemplazo_todo(s, QStringLiteral("?"), QString());
    s = reemplazo_todo(s, QStringLiteral("\u0081"), QString());
    if (completo) {
        // The other accented letters of the code page (Ç, Ü, Â, Õ...) keep
        // their letter instead of going with the rest of the range: a
        // Brazilian name would otherwise lose letters ("GONALVES").
        for (QChar &c : s) {
            if (c.unicode() >= 0xC0 && c.unicode() <= 0xFF && c.decompositionTag() == QChar::Canonical)
                c = c.decomposition().at(0);
        }
        s.removeIf([](QChar c) { return c.unicode() >= 0x8B && c.unicode() <= 0xFF; });
    }
    return s;
}

} // namespace

qsizetype unidades_enteras(const QString &texto, qsizetype desde, qsizetype n)
{
    return n > 1 && desde + n < texto.size() && texto.at(desde + n - 1).isHighSurrogate() ? n - 1 : n;
}

QString izquierda_entera(const QString &texto, qsizetype n)
{
    if (n >= texto.size())
        return texto;
    QString r = texto.left(n);
    if (!r.isEmpty() && r.back().isHighSurrogate())
        r.chop(1);
    return r;
}

QString recorto(const QString &texto)
{
    qsizetype i = 0;
    qsizetype j = texto.size();
    while (i < j && texto.at(i).unicode() <= 0x20)
        ++i;
    while (j > i && texto.at(j - 1).unicode() <= 0x20)
        --j;
    return texto.mid(i, j - i);
}

QString reemplazo_texto(const QString &texto, const QString &buscado, const QString &reemplazo, int flags)
{
    if (buscado.isEmpty())
        return texto;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString r;
    r.reserve(texto.size());
    qsizetype i = 0;
    const qsizetype n = texto.size();
    const qsizetype m = buscado.size();
    while (i < n) {
        if (i + m <= n && QStringView(texto).mid(i, m).compare(buscado, cs) == 0) {
            r += reemplazo;
            i += m;
            if (!(flags & rfReplaceAll)) {
                r += texto.mid(i);
                return r;
            }
        } else {
            r += texto.at(i);
            ++i;
        }
    }
    return r;
}

QString html_entidades(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'$')
            r += QStringLiteral("&#036;");
        else if (u >= 0xA0 && u <= 0xFF && u != 0xAD)
            r += QStringLiteral("&#") + QString::number(u) + u';';
        else
            r += c;
    }
    return r;
}

QString escapo_xml(const QString &texto, int maximo)
{
    QString s = reemplazo_todo(texto, QStringLiteral("&"), QStringLiteral("&amp;"));
    s = reemplazo_todo(s, QStringLiteral("<"), QStringLiteral("&lt;"));
    s = reemplazo_todo(s, QStringLiteral(">"), QStringLiteral("&gt;"));
    s = reemplazo_todo(s, QStringLiteral("'"), QStringLiteral("&apos;"));
    s = reemplazo_todo(s, QStringLiteral("\n"), QString());
    s = reemplazo_todo(s, QStringLiteral("\r"), QString());
    s = reemplazo_todo(s, QStringLiteral("\u0081"), QString());
    return recorto(corto_sin_partir_entidad(s, maximo));
}

QString blanqueo_controles_xml(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE)
            c = u' ';
    return r;
}

QString escapo_atributo_xml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        switch (c.unicode()) {
        case '&':
            r += QStringLiteral("&amp;");
            break;
        case '<':
            r += QStringLiteral("&lt;");
            break;
        case '>':
            r += QStringLiteral("&gt;");
            break;
        case '"':
            r += QStringLiteral("&quot;");
            break;
        case '\'':
            r += QStringLiteral("&apos;");
            break;
        default:
            // A character of two UTF-16 units is one reference to the whole
            // character: a reference to either half is no XML character.
            if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
                r += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, texto.at(i + 1)));
                ++i;
            } else if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
                r += QLatin1Char(' '); // as blanqueo_controles_xml: XML 1.0 cannot carry it at all
            } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF) {
                r += QStringLiteral("&#%1;").arg(c.unicode());
            } else {
                r += c;
            }
        }
    }
    return r;
}

QString escapo_xml_comillas(const QString &texto)
{
    const int flags = rfReplaceAll | rfIgnoreCase;
    QString s = reemplazo_texto(texto, QStringLiteral("&"), QStringLiteral("&amp;"), flags);
    s = reemplazo_texto(s, QStringLiteral("\""), QStringLiteral("&quot;"), flags);
    s = reemplazo_texto(s, QStringLiteral("<"), QStringLiteral("&lt;"), flags);
    s = reemplazo_texto(s, QStringLiteral(">"), QStringLiteral("&gt;"), flags);
    s = reemplazo_texto(s, QStringLiteral("'"), QStringLiteral("&apos;"), flags);
    s = reemplazo_texto(s, QStringLiteral("\r"), QString(), flags);
    s = reemplazo_texto(s, QStringLiteral("\n"), QString(), flags);
    return recorto(s);
}

QString limpio_acentos(const QString &texto, int maximo)
{
    return corto_sin_partir_entidad(pliego_acentos(texto, true), maximo);
}

QString limpio_texto_xml(const QString &texto, int maximo)
{
    return recorto(corto_sin_partir_entidad(pliego_acentos(texto, false), maximo));
}

QString codifico_saltos(const QString &modo, const QString &texto)
{
    static const QString codigos[] = {QStringLiteral("#13;"), QStringLiteral("#10;"), QStringLiteral("#09;"),
                                      QStringLiteral("#32;")};
    static const QString caracteres[] = {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\t"),
                                         QStringLiteral(" ")};
    QString s = texto;
    if (modo == u"IN") {
        for (int i = 0; i < 4; ++i)
            s = reemplazo_todo(s, codigos[i], caracteres[i]);
    } else if (modo == u"OUT") {
        for (int i = 0; i < 4; ++i)
            s = reemplazo_todo(s, caracteres[i], codigos[i]);
    }
    return s;
}

QString doy_token(const QString &texto, int n, QChar separador, bool recortar)
{
    if (texto.isEmpty() || n < 1)
        return QString();
    int campo = 1;
    bool entreComillas = false;
    QString actual;
    for (QChar c : texto) {
        if (c == u'"') {
            entreComillas = !entreComillas;
            continue; // quotes never reach the field
        }
        if (!entreComillas && (c == separador || c == u'|')) {
            if (campo == n)
                break;
            ++campo;
            continue;
        }
        if (campo == n)
            actual += c;
    }
    if (campo < n)
        return QString();
    return recortar ? recorto(actual) : actual;
}

QString espacios_simples(const QString &texto)
{
    const QString t = recorto(texto);
    QString r;
    r.reserve(t.size());
    for (QChar c : t) {
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r += c;
    }
    return r;
}

QString quito_blancos_dobles(const QString &texto)
{
    QString s = texto;
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

namespace {

// The words of a text whose blanks were turned into the delimiter: besides
// the delimiter, characters up to U+0020 separate them. A double quote is
// a character of its word like any other: taken as the start of a quoted
// item it would swallow the delimiters up to the closing one (the text's
// blanks would come out as the delimiter) and drop the quotes of an inch
// mark or a quoted goods description.
QStringList leo_delimitado(const QString &s, QChar delimitador)
{
    QStringList items;
    const qsizetype n = s.size();
    qsizetype p = 0;
    auto saltoBlancos = [&] {
        while (p < n && s.at(p).unicode() <= 0x20)
            ++p;
    };
    saltoBlancos();
    while (p < n) {
        const qsizetype inicio = p;
        while (p < n && s.at(p).unicode() > 0x20 && s.at(p) != delimitador)
            ++p;
        items << s.mid(inicio, p - inicio);
        saltoBlancos();
        if (p < n && s.at(p) == delimitador) {
            if (p + 1 == n)
                items << QString();
            ++p;
            saltoBlancos();
        }
    }
    return items;
}

} // namespace

QStringList ajusto_renglones(const QString &texto, int ancho)
{
    if (ancho <= 0)
        return {texto};
    QString t = texto;
    t.remove(u'^');
    t = espacios_simples(t);
    t.replace(u' ', u'^');
    QStringList lineas;
    QString linea;
    for (const QString &w : leo_delimitado(t, u'^')) {
        const QString palabra = recorto(w);
        const qsizetype largo = palabra.size();
        if (largo + linea.size() < ancho) {
            linea = recorto(linea + u' ' + palabra);
        } else if (largo > ancho) {
            if (!linea.isEmpty())
                lineas << linea;
            // A character of two units goes whole to the next piece.
            qsizetype desde = 0;
            while (largo - desde >= ancho) {
                const qsizetype n = unidades_enteras(palabra, desde, ancho);
                lineas << palabra.mid(desde, n);
                desde += n;
            }
            linea = palabra.mid(desde);
        } else {
            if (!linea.isEmpty())
                lineas << linea;
            linea = palabra;
        }
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

QStringList separo_lineas(const QString &texto, int ancho)
{
    QStringList piezas;
    const QString t = reemplazo_todo(texto, QStringLiteral("\r\n"), QStringLiteral(" "));
    if (t.isEmpty())
        return piezas;
    if (ancho <= 0) // a width of nothing would never end
        return {t};
    for (qsizetype i = 0; i < t.size(); i += ancho)
        piezas << t.mid(i, ancho);
    return piezas;
}

void formateo_xml(const QString &texto, QStringList &lista, bool soloTexto)
{
    lista.clear();
    QString t = texto;
    const int flags = rfReplaceAll | rfIgnoreCase;
    if (soloTexto) {
        t = reemplazo_texto(t, QStringLiteral("<"), QStringLiteral("\n<"), flags);
        t = reemplazo_texto(t, QStringLiteral(">"), QStringLiteral(">\n"), flags);
        t = reemplazo_texto(t, QStringLiteral("\n\n"), QStringLiteral("\n"), flags);
    }
    bool entreComillas = false;
    QString linea;
    for (QChar c : t) {
        if (c == u'"') {
            entreComillas = !entreComillas;
        } else if (c == u'\n' && !entreComillas) {
            lista << recorto(linea);
            linea.clear();
        } else {
            linea += c;
        }
    }
    lista << recorto(linea);
    if (soloTexto) {
        for (QString &l : lista) {
            if (l.contains(u'<') || l.contains(u'>'))
                l.clear();
        }
        lista.removeAll(QString());
    }
}

namespace {
QString relleno(const QString &texto, int largo, bool izquierda, QChar c)
{
    if (texto.size() >= largo)
        return texto;
    const QString extra(largo - texto.size(), c);
    return izquierda ? extra + texto : texto + extra;
}
} // namespace

QString relleno_ceros(const QString &texto, int largo, bool izquierda)
{
    return relleno(texto, largo, izquierda, u'0');
}

QString relleno_blancos(const QString &texto, int largo, bool izquierda)
{
    return relleno(texto, largo, izquierda, u' ');
}

QString blancos_a_ceros(const QString &texto)
{
    QString s = texto;
    return s.replace(u' ', u'0');
}

void reemplazo_campo(const QString &clave, QString &valor, QString &texto, bool anchoFijo)
{
    if (!anchoFijo) {
        texto = reemplazo_todo(texto, u'[' + clave + u']', valor);
        return;
    }
    // Upper case letter by letter, so positions stay those of the text.
    auto mayusculas = [](const QString &s) {
        QString r = s;
        for (QChar &c : r)
            c = c.toUpper();
        return r;
    };
    const QString texto_may = mayusculas(texto);
    const QString clave_may = mayusculas(clave);
    QString candidato = u'[' + clave_may + u']';
    qsizetype pos = -1;
    // A text that is the field alone is replaced as well.
    while (candidato.size() <= texto.size()) {
        pos = texto_may.indexOf(candidato);
        if (pos >= 0)
            break;
        candidato.insert(candidato.size() - 1, u' ');
    }
    if (pos < 0)
        return;
    const qsizetype ancho = candidato.size();
    valor = valor.left(ancho).leftJustified(ancho, u' ');
    texto = texto.left(pos) + valor + texto.mid(pos + ancho);
}
