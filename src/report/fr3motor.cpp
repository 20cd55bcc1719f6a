// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3motor.h"

#include "report/tclientdataset.h"

#include "common/error.h"
#include "common/utilidades.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>

namespace orv::fr3 {

namespace {
const QString kPagina = QStringLiteral("\x01P\x01");
const QString kTotal = QStringLiteral("\x01T\x01");
} // namespace

QString resuelvo_variables(const QString &linea, int pagina, int totalPaginas)
{
    if (!linea.contains(QChar(1)))
        return linea;
    QString r = linea;
    r.replace(kPagina, QString::number(pagina));
    r.replace(kTotal, QString::number(totalPaginas));
    return r;
}

namespace {

// The length of the longest piece of `s` from `desde` on (at least one
// character) for which cabe holds; the whole rest when it fits. Found by
// doubling, then halving, so a long word costs a few measurements per piece
// instead of one per character.
template <typename Cabe>
qsizetype prefijo_que_cabe(const QString &s, qsizetype desde, const Cabe &cabe)
{
    const qsizetype resto = s.size() - desde;
    qsizetype si = 1, no = resto;
    for (qsizetype n = 2;; n *= 2) {
        if (n >= resto) {
            if (cabe(s.mid(desde)))
                return resto;
            break;
        }
        if (!cabe(s.mid(desde, n))) {
            no = n;
            break;
        }
        si = n;
    }
    while (no - si > 1) {
        const qsizetype medio = si + (no - si) / 2;
        (cabe(s.mid(desde, medio)) ? si : no) = medio;
    }
    return si;
}

} // namespace

QStringList envuelvo(const QString &texto, const QFont &fuente, double ancho, bool ajuste)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A tab (a CRT's goods text keeps them) or another control character
    // has no glyph: drawn, it would push the rest of its line out of the box,
    // and a line or paragraph separator of another program would glue two
    // words. Each prints as the blank the CFE carries in its place. (The
    // page-number marks stay; the data packets carry no such character.)
    for (QChar &c : t)
        if (parte_palabras(c) && c != u'\n' && c != QChar(1))
            c = QLatin1Char(' ');
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (t.isEmpty())
        return {};
    const QFontMetricsF fm(fuente);
    auto cabe = [&](const QString &s) { return fm.horizontalAdvance(s) <= ancho; };
    QStringList r;
    for (const QString &parrafo : t.split(QLatin1Char('\n'))) {
        if (!ajuste || cabe(parrafo)) {
            r << parrafo;
            continue;
        }
        QString actual;
        bool hay = false;
        for (const QString &palabra : parrafo.split(QLatin1Char(' '))) {
            const QString prueba = hay ? actual + QLatin1Char(' ') + palabra : palabra;
            if (cabe(prueba)) {
                actual = prueba;
                hay = true;
                continue;
            }
            if (hay)
                r << actual;
            hay = true;
            qsizetype desde = 0;
            while (palabra.size() - desde > 1) {
                const qsizetype n = prefijo_que_cabe(palabra, desde, cabe);
                if (n == palabra.size() - desde)
                    break;
                r << palabra.mid(desde, n);
                desde += n;
            }
            actual = palabra.mid(desde);
        }
        if (hay)
            r << actual;
    }
    return r;
}

const TClientDataSet *Fr3Motor::tabla(const QString &nombre) const
{
    const TClientDataSet *r = nullptr;
    for (const TClientDataSet *t : tablas_)
        if (t->Name.compare(nombre, Qt::CaseInsensitive) == 0)
            r = t;
    return r;
}

void Fr3Motor::habilito(const TClientDataSet *tabla) { tablas_.push_back(tabla); }

// The state of one report page of the template while it is laid out.
class Preparacion {
public:
    Preparacion(const Fr3Motor &motor, const Pagina &pagina, Fr3Preparado &destino)
        : motor_(motor), pag_(pagina), destino_(destino)
    {
        for (const PaginaPreparada &p : destino.paginas)
            for (const Elemento &e : p.elementos)
                piezas_ += 1 + e.lineas.size();
        origen_ = QPointF(pagina.margenesMm.left() * kPxPorMm, pagina.margenesMm.top() * kPxPorMm);
        altoUtil_ = (pagina.papelMm.height() - pagina.margenesMm.top() - pagina.margenesMm.bottom()) * kPxPorMm;
        for (const Banda &b : pagina.bandas) {
            if (!b.visible)
                continue;
            switch (b.tipo) {
            case TipoBanda::Titulo:
                titulo_ = titulo_ ? titulo_ : &b;
                break;
            case TipoBanda::EncabezadoPagina:
                encPagina_ = encPagina_ ? encPagina_ : &b;
                break;
            case TipoBanda::PiePagina:
                piePagina_ = piePagina_ ? piePagina_ : &b;
                break;
            case TipoBanda::Resumen:
                resumen_ = resumen_ ? resumen_ : &b;
                break;
            default:
                break;
            }
        }
    }

    void ejecuto()
    {
        abro_pagina();
        struct Grupo {
            const Banda *encabezado = nullptr;
            const Banda *datos = nullptr;
            const Banda *pie = nullptr;
        };
        std::vector<Grupo> grupos;
        const Banda *pendiente = nullptr;
        for (const Banda &b : pag_.bandas) {
            if (!b.visible)
                continue;
            if (b.tipo == TipoBanda::Encabezado)
                pendiente = &b;
            else if (b.tipo == TipoBanda::Datos) {
                grupos.push_back({pendiente, &b, nullptr});
                pendiente = nullptr;
            } else if (b.tipo == TipoBanda::Pie && !grupos.empty() && !grupos.back().pie)
                grupos.back().pie = &b;
        }
        for (const Grupo &g : grupos)
            imprimo_grupo(g.encabezado, *g.datos, g.pie);
        if (resumen_) {
            if (resumen_->alFinal) {
                std::vector<Elemento> el;
                const double h = armo(*resumen_, el);
                if (y_ + h > limite_ && y_ > inicioContenido_)
                    salto();
                if (y_ + h <= limite_)
                    y_ = std::max(y_, limite_ - h);
                pongo_partido(el, h);
            } else {
                coloco(*resumen_);
            }
        }
        cierro_pagina(true);
    }

private:
    void imprimo_grupo(const Banda *encabezado, const Banda &datos, const Banda *pie)
    {
        const TClientDataSet *t = datos.dataSet.isEmpty() ? nullptr : motor_.tabla(datos.dataSet);
        const int n = datos.dataSet.isEmpty() ? datos.filas : (t ? t->RecordCount() : 0);
        if (n <= 0)
            return;
        const QString clave = datos.dataSet.toUpper();
        actual_[clave] = 0;
        if (encabezado) {
            coloco(*encabezado);
            if (encabezado->reimprimir)
                reimprimir_ = encabezado;
        }
        for (int i = 0; i < n; ++i) {
            actual_[clave] = i;
            coloco(datos);
        }
        reimprimir_ = nullptr;
        if (pie)
            coloco(*pie);
    }

    void abro_pagina()
    {
        if (int(destino_.paginas.size()) >= kMaxPaginasReporte)
            throw EOrvError(QStringLiteral("El reporte pasa de %1 paginas").arg(kMaxPaginasReporte));
        destino_.paginas.emplace_back();
        destino_.paginas.back().papelMm = pag_.papelMm;
        destino_.paginas.back().fondo = pag_.fondo;
        pagina_ = &destino_.paginas.back();
        y_ = 0;
        const bool primera = numero_ == 0;
        if (primera && titulo_ && pag_.tituloAntesEncabezado)
            coloco_sin_salto(*titulo_);
        if (encPagina_ && (!primera || encPagina_->enPrimeraPagina))
            coloco_sin_salto(*encPagina_);
        if (primera && titulo_ && !pag_.tituloAntesEncabezado)
            coloco_sin_salto(*titulo_);
        limite_ = altoUtil_ - (piePagina_ ? piePagina_->alto : 0);
        inicioContenido_ = y_;
    }

    void cierro_pagina(bool ultima)
    {
        const bool primera = numero_ == 0;
        if (piePagina_ && (!primera || piePagina_->enPrimeraPagina) && (!ultima || piePagina_->enUltimaPagina)) {
            std::vector<Elemento> el;
            const double h = armo(*piePagina_, el);
            y_ = altoUtil_ - h;
            pongo(el, h);
        }
        ++numero_;
    }

    void salto()
    {
        cierro_pagina(false);
        abro_pagina();
        if (reimprimir_)
            coloco_sin_salto(*reimprimir_);
    }

    void coloco(const Banda &b)
    {
        if (b.nuevaPagina && y_ > inicioContenido_)
            salto();
        std::vector<Elemento> el;
        const double h = armo(b, el);
        if (y_ + h > limite_ && y_ > inicioContenido_)
            salto();
        pongo_partido(el, h);
    }

    // A band taller than the page (a description of many lines) goes on
    // over the next pages instead of running off the paper.
    void pongo_partido(std::vector<Elemento> &el, double h)
    {
        std::vector<Elemento> resto;
        double altoResto = 0;
        while (y_ + h > limite_ && parto(el, limite_ - y_, h, resto, altoResto)) {
            pongo(el, limite_ - y_);
            salto();
            el = std::move(resto);
            resto.clear();
            h = altoResto;
        }
        pongo(el, h);
    }

    // Cuts the objects of a band `alto` high at `corte` pixels from its top:
    // what lies above stays in `el`, the rest goes to `resto`, moved up to
    // start at 0, and `altoResto` gets its height. A text is cut between its
    // lines; a picture is not cut but goes whole with the rest. False, with
    // nothing changed, when nothing would be printed above the cut.
    static bool parto(std::vector<Elemento> &el, double corte, double alto, std::vector<Elemento> &resto,
                      double &altoResto)
    {
        std::vector<Elemento> arriba, abajo;
        double altoAbajo = alto - corte;
        bool avanza = false;
        for (const Elemento &e : el) {
            if (e.rect.bottom() <= corte) {
                arriba.push_back(e);
                avanza = true;
                continue;
            }
            Elemento r = e;
            if (e.rect.top() >= corte || e.obj.tipo == TipoObjeto::Imagen) {
                r.rect.moveTop(std::max(0.0, e.rect.top() - corte));
                altoAbajo = std::max(altoAbajo, r.rect.bottom());
                abajo.push_back(std::move(r));
                continue;
            }
            Elemento a = e;
            a.rect.setBottom(corte);
            r.rect.setTop(0);
            r.rect.setHeight(e.rect.bottom() - corte);
            if (e.obj.tipo == TipoObjeto::Texto) {
                const double primera = e.rect.top() + e.yTexto;
                qsizetype caben = 0;
                while (caben < e.lineas.size() && primera + double(caben + 1) * e.altoLinea <= corte)
                    ++caben;
                a.lineas = e.lineas.first(caben);
                r.lineas = e.lineas.sliced(caben);
                r.yTexto = e.obj.gapY;
                r.rect.setHeight(std::max(r.rect.height(), double(r.lineas.size()) * e.altoLinea + 2 * e.obj.gapY));
                avanza = avanza || caben > 0;
            } else {
                avanza = true;
            }
            altoAbajo = std::max(altoAbajo, r.rect.bottom());
            arriba.push_back(std::move(a));
            abajo.push_back(std::move(r));
        }
        if (!avanza)
            return false;
        el = std::move(arriba);
        resto = std::move(abajo);
        altoResto = altoAbajo;
        return true;
    }

    void coloco_sin_salto(const Banda &b)
    {
        std::vector<Elemento> el;
        const double h = armo(b, el);
        pongo(el, h);
    }

    void pongo(std::vector<Elemento> &el, double alto)
    {
        for (const Elemento &e : el)
            piezas_ += 1 + e.lineas.size();
        if (piezas_ > motor_.maxPiezas)
            throw EOrvError(QStringLiteral("El reporte pasa de %1 objetos y lineas impresos").arg(motor_.maxPiezas));
        for (Elemento &e : el) {
            e.rect.translate(origen_.x(), origen_.y() + y_);
            pagina_->elementos.push_back(std::move(e));
        }
        y_ += alto;
    }

    // The band's objects for the current records, relative to the band;
    // returns the band's height.
    double armo(const Banda &b, std::vector<Elemento> &el)
    {
        double alto = b.alto;
        for (const Objeto &o : b.objetos) {
            if (!o.visible)
                continue;
            Elemento e;
            e.obj = o;
            e.rect = o.rect;
            if (o.tipo == TipoObjeto::Texto)
                texto(e, b.estirable);
            if (b.estirable)
                alto = std::max(alto, e.rect.bottom());
            el.push_back(std::move(e));
        }
        for (Elemento &e : el) {
            if (e.obj.estirado == Estirado::Maximo)
                e.rect.setHeight(alto - e.rect.top());
            if (e.obj.tipo == TipoObjeto::Texto)
                alineo_vertical(e);
        }
        return alto;
    }

    // A memo grows with its text only in a band that stretches; in another
    // it keeps its height, or it would print over the bands below it.
    void texto(Elemento &e, bool estira)
    {
        const Objeto &o = e.obj;
        QString t =
            o.dataField.isEmpty() ? (o.expresiones ? expando(o.texto) : o.texto) : valor(o.dataSet, o.dataField);
        // A little slack so that a line measured here never spills on a
        // device whose glyph advances round differently.
        const double ancho = o.rect.width() - 2 * o.gapX - 1;
        // A box that does not wrap shows a figure as wide as its inside
        // whole; only a wider one is drawn smaller.
        achico_cifra(e.obj, t, o.ajuste ? ancho : o.rect.width() - 2 * o.gapX);
        const QFontMetricsF fm(o.fuente);
        e.altoLinea = fm.height() + o.interlineado;
        const QString clave =
            o.fuente.key() + u'\x1f' + QString::number(ancho, 'g', 17) + u'\x1f' + QChar(o.ajuste ? u'1' : u'0') + t;
        auto it = envueltos_.constFind(clave);
        if (it == envueltos_.cend())
            it = envueltos_.insert(clave, envuelvo(t, o.fuente, ancho, o.ajuste));
        e.lineas = *it;
        if (o.estirado == Estirado::Actual && estira)
            e.rect.setHeight(e.lineas.size() * e.altoLinea + 2 * o.gapY);
    }

    // A figure wider than its box would be cut at the box's edge, its first
    // digits lost on the left of a right-aligned box, its last ones wrapped
    // below a box of one line: another amount printed. It is drawn whole,
    // without the blanks that pad it, in the largest size that fits.
    static void achico_cifra(Objeto &o, QString &t, double ancho)
    {
        static const QRegularExpression cifra(QStringLiteral("^[-+]?[0-9.,]*[0-9][0-9.,]*%?$"));
        if (ancho <= 0 || QFontMetricsF(o.fuente).horizontalAdvance(t) <= ancho)
            return;
        const QString sola = t.trimmed();
        if (!cifra.match(sola).hasMatch())
            return;
        t = sola;
        // The sizes are the template's and each a step smaller, down to the
        // first of 1 or less, which is taken as it is. The first that fits
        // is found by halving: every size measured loads a font of its own,
        // and a large one measured a step at a time held the report for
        // seconds at each figure.
        QFont f = o.fuente;
        const bool enPixeles = f.pixelSize() > 0;
        const double inicial = enPixeles ? f.pixelSize() : f.pointSizeF();
        const double paso = enPixeles ? 1 : 0.5;
        const int ultimo = inicial > 1 ? int(std::ceil((inicial - 1) / paso)) : 0;
        const auto tomo = [&](int k) {
            if (enPixeles)
                f.setPixelSize(int(inicial - k * paso));
            else
                f.setPointSizeF(inicial - k * paso);
        };
        int noCabe = -1, cabe = ultimo;
        while (cabe - noCabe > 1) {
            const int k = noCabe + (cabe - noCabe) / 2;
            tomo(k);
            if (QFontMetricsF(f).horizontalAdvance(t) <= ancho)
                cabe = k;
            else
                noCabe = k;
        }
        if (cabe == 0)
            return;
        tomo(cabe);
        o.fuente = f;
    }

    void alineo_vertical(Elemento &e)
    {
        const Objeto &o = e.obj;
        // Lines that would start below the object are not printed.
        while (!e.lineas.isEmpty() && o.gapY + (e.lineas.size() - 1) * e.altoLinea >= e.rect.height() - 0.5)
            e.lineas.removeLast();
        const double alto = e.lineas.size() * e.altoLinea - (e.lineas.isEmpty() ? 0 : o.interlineado);
        if (o.vertical & Qt::AlignBottom)
            e.yTexto = e.rect.height() - o.gapY - alto;
        else if (o.vertical & Qt::AlignVCenter)
            e.yTexto = (e.rect.height() - alto) / 2;
        else
            e.yTexto = o.gapY;
    }

    QString valor(const QString &set, const QString &campo) const
    {
        const TClientDataSet *t = motor_.tabla(set);
        if (!t)
            return QString();
        return t->Value(actual_.value(set.toUpper(), 0), campo);
    }

    // Fills the [...] expressions the templates use: data fields and page
    // numbers. Anything else (script expressions) prints empty.
    QString expando(const QString &texto) const
    {
        static const QRegularExpression corchetes(QStringLiteral("\\[([^\\[\\]]*)\\]"));
        static const QRegularExpression campo(QStringLiteral(
            "^\\s*<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*(?:\"([^\"]*)\"|([A-Za-z_][A-Za-z0-9_]*))\\s*>?\\s*$"));
        QString r;
        qsizetype desde = 0;
        auto it = corchetes.globalMatch(texto);
        while (it.hasNext()) {
            const auto m = it.next();
            r += texto.mid(desde, m.capturedStart() - desde);
            desde = m.capturedEnd();
            QString expr = m.captured(1).trimmed();
            if (expr.startsWith(QLatin1Char('<')) && expr.endsWith(QLatin1Char('>')))
                expr = expr.mid(1, expr.size() - 2).trimmed();
            if (expr == QLatin1String("Page#") || expr == QLatin1String("Page"))
                r += kPagina;
            else if (expr == QLatin1String("TotalPages#") || expr == QLatin1String("TotalPages"))
                r += kTotal;
            else if (const auto c = campo.match(expr); c.hasMatch())
                r += valor(c.captured(1), c.captured(2).isEmpty() ? c.captured(3) : c.captured(2));
        }
        return r + texto.mid(desde);
    }

    const Fr3Motor &motor_;
    const Pagina &pag_;
    Fr3Preparado &destino_;
    const Banda *titulo_ = nullptr, *encPagina_ = nullptr, *piePagina_ = nullptr, *resumen_ = nullptr;
    const Banda *reimprimir_ = nullptr;
    PaginaPreparada *pagina_ = nullptr;
    QPointF origen_;
    double altoUtil_ = 0, limite_ = 0, y_ = 0, inicioContenido_ = 0;
    int numero_ = 0;
    qsizetype piezas_ = 0; // objects and lines placed in the whole document
    // Texts already cut into lines: a band repeated over fixed rows wraps
    // the same text once.
    QHash<QString, QStringList> envueltos_;
    QHash<QString, int> actual_;
};

void Fr3Motor::preparo(const Fr3Plantilla &plantilla, Fr3Preparado &destino)
{
    // A refused report leaves the document as it was.
    const size_t antes = destino.paginas.size();
    try {
        for (const Pagina &p : plantilla.paginas)
            Preparacion(*this, p, destino).ejecuto();
    } catch (const EOrvError &) {
        destino.paginas.resize(antes);
        throw;
    }
}

} // namespace orv::fr3
