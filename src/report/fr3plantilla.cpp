// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/fr3plantilla.h"

#include "common/ansi.h"
#include "common/error.h"
#include "common/xmlnodes.h"
#include "report/fuentesimpresas.h"
#include "report/imagenes.h"

#include <QMutex>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <deque>

namespace orv::fr3 {

namespace {

class Atributos {
public:
    explicit Atributos(const QXmlStreamAttributes &a) : a_(a) {}
    bool hay(const char *n) const { return a_.hasAttribute(QLatin1String(n)); }
    QString texto(const char *n, const QString &def = QString()) const
    {
        return hay(n) ? a_.value(QLatin1String(n)).toString() : def;
    }
    // A number of the template within [minimo, maximo]; def when absent or
    // no number; raises when out of range (also infinite or NaN).
    double numero(const char *n, double def, double minimo, double maximo) const
    {
        bool ok = false;
        const double v = texto(n).toDouble(&ok);
        if (!ok)
            return def;
        if (!(v >= minimo && v <= maximo))
            throw EOrvError(QStringLiteral("Plantilla invalida: el valor %1 de %2 esta fuera de rango (%3 a %4)")
                                .arg(texto(n), QLatin1String(n))
                                .arg(minimo)
                                .arg(maximo));
        return v;
    }
    double medida(const char *n, double def = 0) const { return numero(n, def, -kMaxMedida, kMaxMedida); }
    double trazo(const char *n, double def) const { return numero(n, def, -kMaxTrazo, kMaxTrazo); }
    bool logico(const char *n, bool def) const
    {
        if (!hay(n))
            return def;
        return texto(n).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }

private:
    const QXmlStreamAttributes &a_;
};

// A Delphi colour: $00BBGGRR, clNone, or a system colour.
QColor color(const QString &t, const QColor &def)
{
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (!ok)
        return def;
    if (v == 0x1FFFFFFF || v == 0x20000000)
        return QColor(); // clNone, clDefault
    if (v < 0 || (v & 0xFF000000)) {
        switch (v & 0xFF) {
        case 5:
            return Qt::white; // clWindow
        case 15:
            return QColor(0xF0, 0xF0, 0xF0); // clBtnFace
        default:
            return Qt::black;
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

Qt::PenStyle estilo_linea(const QString &t)
{
    if (t == QLatin1String("fsDash"))
        return Qt::DashLine;
    if (t == QLatin1String("fsDot"))
        return Qt::DotLine;
    if (t == QLatin1String("fsDashDot"))
        return Qt::DashDotLine;
    if (t == QLatin1String("fsDashDotDot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

int lados_marco(const QString &t)
{
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n;
    int r = 0;
    if (t.contains(QLatin1String("ftLeft")))
        r |= MarcoIzq;
    if (t.contains(QLatin1String("ftRight")))
        r |= MarcoDer;
    if (t.contains(QLatin1String("ftTop")))
        r |= MarcoArriba;
    if (t.contains(QLatin1String("ftBottom")))
        r |= MarcoAbajo;
    return r;
}

// Memo.UTF8 holds the UTF-8 bytes of the text, one character per byte.
QString texto_utf8(const QString &t)
{
    for (QChar c : t)
        if (c.unicode() > 0xFF)
            return t;
    return QString::fromUtf8(t.toLatin1());
}

void leo_comun(Objeto &o, const Atributos &a)
{
    o.nombre = a.texto("Name");
    o.rect = QRectF(a.medida("Left"), a.medida("Top"), a.medida("Width"), a.medida("Height"));
    o.visible = a.logico("Visible", true);
    o.marco.lados = lados_marco(a.texto("Frame.Typ"));
    o.marco.ancho = a.numero("Frame.Width", 1, 0, kMaxTrazo);
    o.marco.color = color(a.texto("Frame.Color"), Qt::black);
    o.marco.estilo = estilo_linea(a.texto("Frame.Style"));
    const QString estira = a.texto("StretchMode");
    o.estirado = estira == QLatin1String("smActualHeight") ? Estirado::Actual
                 : estira == QLatin1String("smMaxHeight")  ? Estirado::Maximo
                                                           : Estirado::No;
    const QString fondo = a.hay("Fill.BackColor") ? a.texto("Fill.BackColor") : a.texto("Color");
    o.fondo = fondo.isEmpty() ? QColor() : color(fondo, QColor());
}

Objeto leo_texto(const Atributos &a)
{
    Objeto o;
    o.tipo = TipoObjeto::Texto;
    leo_comun(o, a);
    if (a.hay("Memo.UTF8W"))
        o.texto = a.texto("Memo.UTF8W");
    else if (a.hay("Memo.UTF8"))
        o.texto = texto_utf8(a.texto("Memo.UTF8"));
    else if (a.hay("Text"))
        o.texto = a.texto("Text");
    else
        o.texto = a.texto("Memo.Text");
    o.expresiones = a.logico("AllowExpressions", true);
    o.dataSet = a.hay("DataSetName") ? a.texto("DataSetName") : a.texto("DataSet");
    o.dataField = a.texto("DataField");

    o.fuente = QFont(orv::rep::familia_impresa(a.texto("Font.Name", QStringLiteral("Arial"))));
    const double alto = a.numero("Font.Height", -13, -kMaxAltoFuente, kMaxAltoFuente);
    o.fuente.setPixelSize(qMax(1, qRound(alto < 0 ? -alto : alto * 0.8)));
    const int estilo = a.texto("Font.Style", QStringLiteral("0")).toInt();
    o.fuente.setBold(estilo & 1);
    o.fuente.setItalic(estilo & 2);
    o.fuente.setUnderline(estilo & 4);
    o.fuente.setStrikeOut(estilo & 8);
    o.fuente.setHintingPreference(QFont::PreferNoHinting);
    o.fuente.setKerning(false);
    o.colorFuente = color(a.texto("Font.Color", QStringLiteral("0")), Qt::black);
    if (!o.colorFuente.isValid())
        o.colorFuente = Qt::black;

    const QString h = a.texto("HAlign");
    o.horizontal = h == QLatin1String("haRight")    ? Qt::AlignRight
                   : h == QLatin1String("haCenter") ? Qt::AlignHCenter
                                                    : Qt::AlignLeft; // haBlock prints left aligned
    const QString v = a.texto("VAlign");
    o.vertical = v == QLatin1String("vaBottom")   ? Qt::AlignBottom
                 : v == QLatin1String("vaCenter") ? Qt::AlignVCenter
                                                  : Qt::AlignTop;
    o.ajuste = a.logico("WordWrap", true);
    o.gapX = a.trazo("GapX", 2);
    o.gapY = a.trazo("GapY", 1);
    o.interlineado = a.trazo("LineSpacing", 2);
    return o;
}

Objeto leo_linea(const Atributos &a)
{
    Objeto o;
    o.tipo = TipoObjeto::Linea;
    leo_comun(o, a);
    o.diagonal = a.logico("Diagonal", false);
    return o;
}

Objeto leo_forma(const Atributos &a)
{
    Objeto o;
    o.tipo = TipoObjeto::Forma;
    leo_comun(o, a);
    const QString s = a.texto("Shape");
    o.forma = s == QLatin1String("skRoundRectangle") ? FormaGeom::RectanguloRedondo
              : s == QLatin1String("skEllipse")      ? FormaGeom::Elipse
              : s == QLatin1String("skTriangle")     ? FormaGeom::Triangulo
              : s == QLatin1String("skDiamond")      ? FormaGeom::Rombo
              : s == QLatin1String("skDiagonal1")    ? FormaGeom::Diagonal1
              : s == QLatin1String("skDiagonal2")    ? FormaGeom::Diagonal2
                                                     : FormaGeom::Rectangulo;
    o.curva = a.numero("Curve", 0, 0, kMaxMedida);
    return o;
}

Objeto leo_imagen(const Atributos &a)
{
    Objeto o;
    o.tipo = TipoObjeto::Imagen;
    leo_comun(o, a);
    o.imagen = imagen_de_propdata(a.texto("Picture.PropData").toLatin1());
    o.centrar = a.logico("Center", false);
    o.estirarImagen = a.logico("Stretched", true);
    o.mantenerAspecto = a.logico("KeepAspectRatio", true);
    return o;
}

bool tipo_banda(QStringView n, TipoBanda &t)
{
    static const struct {
        const char *nombre;
        TipoBanda tipo;
    } bandas[] = {
        {"TfrxReportTitle", TipoBanda::Titulo},
        {"TfrxPageHeader", TipoBanda::EncabezadoPagina},
        {"TfrxHeader", TipoBanda::Encabezado},
        {"TfrxMasterData", TipoBanda::Datos},
        {"TfrxFooter", TipoBanda::Pie},
        {"TfrxPageFooter", TipoBanda::PiePagina},
        {"TfrxReportSummary", TipoBanda::Resumen},
    };
    for (const auto &b : bandas)
        if (n == QLatin1String(b.nombre)) {
            t = b.tipo;
            return true;
        }
    return false;
}

bool script_vacio(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s.isEmpty() || s.compare(QLatin1String("beginend."), Qt::CaseInsensitive) == 0;
}

QString texto_plantilla(const QByteArray &contenido)
{
    // The encoding the declaration names; without one, UTF-8.
    static const QRegularExpression decl(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QString cabeza = QString::fromLatin1(contenido.left(200));
    const auto m = decl.match(cabeza);
    const QString cod = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("utf-8");
    if (cod.startsWith(QLatin1String("utf-8")) || cod.startsWith(QLatin1String("utf8"))) {
        QByteArray b = contenido;
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        return QString::fromUtf8(b);
    }
    return orv::fromAnsi(contenido);
}

} // namespace

QImage imagen_de_propdata(const QByteArray &hex)
{
    QByteArray datos = QByteArray::fromHex(hex);
    if (datos.isEmpty())
        return QImage();
    // Class name as a length-prefixed string ("TPngImage", "TBitmap", ...).
    const int n = quint8(datos.at(0));
    if (n > 0 && n < 64 && datos.size() > n && datos.at(1) == 'T')
        datos.remove(0, n + 1);
    if (const QImage img = imagen_de_bytes(datos); !img.isNull())
        return img;
    // Some graphic classes write their size first.
    return datos.size() > 4 ? imagen_de_bytes(datos.mid(4)) : QImage();
}

void Fr3Plantilla::cargo(const QByteArray &contenido)
{
    // A template refused half way leaves no pages of it behind.
    try {
        leo(contenido);
    } catch (const EOrvError &) {
        paginas.clear();
        throw;
    }
}

namespace {

struct PlantillaGuardada {
    QByteArray contenido;
    std::shared_ptr<const Fr3Plantilla> plantilla;
};

QMutex &cerrojo_plantillas()
{
    static QMutex m;
    return m;
}

std::deque<PlantillaGuardada> &plantillas_guardadas()
{
    static std::deque<PlantillaGuardada> guardadas;
    return guardadas;
}

int &parseadas()
{
    static int n = 0;
    return n;
}

constexpr std::size_t kPlantillasGuardadas = 8;

} // namespace

std::shared_ptr<const Fr3Plantilla> plantilla_leida(const QByteArray &contenido)
{
    {
        QMutexLocker l(&cerrojo_plantillas());
        auto &guardadas = plantillas_guardadas();
        for (auto g = guardadas.begin(); g != guardadas.end(); ++g) {
            if (g->contenido == contenido) {
                PlantillaGuardada usada = std::move(*g);
                guardadas.erase(g);
                guardadas.push_front(usada);
                return usada.plantilla;
            }
        }
    }
    auto nueva = std::make_shared<Fr3Plantilla>();
    nueva->cargo(contenido);
    QMutexLocker l(&cerrojo_plantillas());
    ++parseadas();
    auto &guardadas = plantillas_guardadas();
    guardadas.push_front({contenido, nueva});
    while (guardadas.size() > kPlantillasGuardadas)
        guardadas.pop_back();
    return nueva;
}

int plantillas_parseadas()
{
    QMutexLocker l(&cerrojo_plantillas());
    return parseadas();
}

void Fr3Plantilla::leo(const QByteArray &contenido)
{
    paginas.clear();
    tieneScript = false;
    QXmlStreamReader xml(texto_plantilla(contenido));
    bool raiz = false;
    Pagina *pagina = nullptr;
    Banda *banda = nullptr;
    int profundidad = 0, profPagina = -1, profBanda = -1;
    while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::EndElement) {
            if (profundidad == profBanda) {
                banda = nullptr;
                profBanda = -1;
            }
            if (profundidad == profPagina) {
                pagina = nullptr;
                profPagina = -1;
            }
            --profundidad;
            continue;
        }
        if (tok != QXmlStreamReader::StartElement)
            continue;
        if (++profundidad > kMaxProfundidadXml)
            throw EOrvError(QStringLiteral("Plantilla invalida: ") + motivo_xml_profundo());
        const QStringView nombre = xml.name();
        const QXmlStreamAttributes attrs = xml.attributes();
        const Atributos a(attrs);
        if (profundidad == 1) {
            if (nombre != QLatin1String("TfrxReport"))
                break;
            raiz = true;
            if (!script_vacio(a.texto("ScriptText.Text")))
                tieneScript = true;
            continue;
        }
        for (const auto &attr : attrs)
            if (attr.name().startsWith(QLatin1String("On")) && !attr.value().isEmpty())
                tieneScript = true;
        if (profundidad == 2 && nombre == QLatin1String("TfrxReportPage")) {
            paginas.emplace_back();
            pagina = &paginas.back();
            profPagina = profundidad;
            pagina->nombre = a.texto("Name");
            if (int(paginas.size()) > kMaxPaginasPlantilla)
                throw EOrvError(QStringLiteral("Plantilla invalida: mas de %1 paginas").arg(kMaxPaginasPlantilla));
            pagina->papelMm =
                QSizeF(a.numero("PaperWidth", 210, 1, kMaxPapelMm), a.numero("PaperHeight", 297, 1, kMaxPapelMm));
            pagina->margenesMm =
                QMarginsF(a.numero("LeftMargin", 10, 0, kMaxPapelMm), a.numero("TopMargin", 10, 0, kMaxPapelMm),
                          a.numero("RightMargin", 10, 0, kMaxPapelMm), a.numero("BottomMargin", 10, 0, kMaxPapelMm));
            pagina->apaisada = a.texto("Orientation") == QLatin1String("poLandscape");
            if (pagina->apaisada && pagina->papelMm.width() < pagina->papelMm.height())
                pagina->papelMm.transpose();
            pagina->tituloAntesEncabezado = a.logico("TitleBeforeHeader", true);
            continue;
        }
        TipoBanda tipo;
        if (pagina && profundidad == profPagina + 1 && tipo_banda(nombre, tipo)) {
            if (int(pagina->bandas.size()) >= kMaxBandasPagina)
                throw EOrvError(QStringLiteral("Plantilla invalida: mas de %1 bandas en la pagina %2")
                                    .arg(kMaxBandasPagina)
                                    .arg(pagina->nombre));
            pagina->bandas.emplace_back();
            banda = &pagina->bandas.back();
            profBanda = profundidad;
            banda->tipo = tipo;
            banda->nombre = a.texto("Name");
            banda->top = a.medida("Top");
            banda->alto = a.medida("Height");
            banda->dataSet = a.hay("DataSetName") ? a.texto("DataSetName") : a.texto("DataSet");
            banda->filas = int(a.numero("RowCount", 0, 0, kMaxFilasBanda));
            banda->estirable = a.logico("Stretched", false);
            banda->visible = a.logico("Visible", true);
            banda->enPrimeraPagina = a.logico("PrintOnFirstPage", true);
            banda->enUltimaPagina = a.logico("PrintOnLastPage", true);
            banda->alFinal = a.logico("PrintAtBottom", false);
            banda->reimprimir = a.logico("ReprintOnNewPage", false);
            banda->nuevaPagina = a.logico("StartNewPage", false);
            continue;
        }
        if (banda && profundidad == profBanda + 1) {
            if (int(banda->objetos.size()) >= kMaxObjetosBanda)
                throw EOrvError(QStringLiteral("Plantilla invalida: mas de %1 objetos en la banda %2")
                                    .arg(kMaxObjetosBanda)
                                    .arg(banda->nombre));
            if (nombre == QLatin1String("TfrxMemoView"))
                banda->objetos.push_back(leo_texto(a));
            else if (nombre == QLatin1String("TfrxLineView"))
                banda->objetos.push_back(leo_linea(a));
            else if (nombre == QLatin1String("TfrxShapeView"))
                banda->objetos.push_back(leo_forma(a));
            else if (nombre == QLatin1String("TfrxPictureView"))
                banda->objetos.push_back(leo_imagen(a));
        }
    }
    if (xml.hasError() || !raiz) {
        throw EOrvError(QStringLiteral("Plantilla invalida: %1")
                            .arg(xml.hasError() ? xml.errorString() : QStringLiteral("no es un reporte")));
    }
    for (Pagina &p : paginas)
        std::stable_sort(p.bandas.begin(), p.bandas.end(),
                         [](const Banda &x, const Banda &y) { return x.top < y.top; });
}

std::vector<Objeto *> Fr3Plantilla::objetos(const QString &nombre)
{
    std::vector<Objeto *> r;
    for (Pagina &p : paginas)
        for (Banda &b : p.bandas)
            for (Objeto &o : b.objetos)
                if (o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
                    r.push_back(&o);
    return r;
}

void Fr3Plantilla::pongo_imagen(const QString &nombre, const QImage &imagen)
{
    if (imagen.isNull())
        return;
    for (Objeto *o : objetos(nombre))
        if (o->tipo == TipoObjeto::Imagen)
            o->imagen = imagen;
}

} // namespace orv::fr3
