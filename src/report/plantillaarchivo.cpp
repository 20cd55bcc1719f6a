// SPDX-License-Identifier: LicenseRef-Orvelina
// Print templates to and from the report platform's files (".fr3"): the
// page and its direct objects, field by field.
#include "report/plantillaimpresion.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/utilidades.h"
#include "common/xmlnodes.h"
#include "report/formatos.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

namespace te_impresion {

namespace {

// One element as read: its name and attributes in document order.
struct Elemento {
    // Attributes keep document order and may repeat a name; aplico applies them in order, so for a
    // repeated name the last one wins.
    QString nombre;
    QList<QPair<QString, QString>> atributos;
};

// The report page's attributes and its direct child elements, which are the template's objects.
struct Leido {
    Elemento pagina;
    QList<Elemento> objetos;
};

// The first report page of the root and its direct children; nothing when
// the text does not parse, nests deeper than an XML answer may, or holds no
// report page.
std::optional<Leido> leo_reporte(const QByteArray &texto)
{
    QXmlStreamReader xml(texto);
    Leido r;
    bool hayPagina = false;
    bool enPagina = false;
    // The root is at depth 1, the report page at depth 2 and its objects at depth 3; deeper
    // elements, such as an object's children, are skipped.
    int profundidad = 0;
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::EndElement) {
            // The end of the page element closes the page, so later elements at depth 3 belong to
            // no page; the depth drops for every end element.
            if (enPagina && profundidad == 2)
                enPagina = false;
            --profundidad;
            continue;
        }
        if (tipo != QXmlStreamReader::StartElement)
            continue;
        // Nesting past kMaxProfundidadXml makes the whole read fail, not just the deep element.
        if (++profundidad > kMaxProfundidadXml)
            return std::nullopt;
        const bool deLaPagina = enPagina && profundidad == 3;
        // Only the first TfrxReportPage at depth 2 is taken; after it hayPagina stays set, so
        // later pages and their objects are ignored.
        const bool pagina = !hayPagina && profundidad == 2 && xml.name() == QLatin1String("TfrxReportPage");
        if (!pagina && !deLaPagina)
            continue;
        Elemento e{xml.name().toString(), {}};
        for (const QXmlStreamAttribute &a : xml.attributes())
            e.atributos.append({a.qualifiedName().toString(), a.value().toString()});
        if (pagina) {
            r.pagina = e;
            hayPagina = enPagina = true;
        } else {
            r.objetos << e;
        }
    }
    // A parse error makes the read fail even after the page was found, so a cut-off file yields
    // nothing.
    if (xml.hasError() || !hayPagina)
        return std::nullopt;
    return r;
}

// A number with a point as decimal separator; a text that is none (or no
// finite number) leaves the field as it was.
void numero(double &campo, const QString &v)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d))
        campo = d;
}

void entero(int &campo, const QString &v)
{
    bool ok = false;
    // "12.0" or an empty text is not an int and leaves the field unchanged.
    const int n = v.trimmed().toInt(&ok);
    if (ok)
        campo = n;
}

// The file's true and false as this export and the report platform write
// them, or 1 and 0.
bool verdadero(const QString &v)
{
    // " true ", "TRUE" and "1" count as true; every other text, "yes" included, is false.
    return v.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || v.trimmed() == QLatin1String("1");
}

// Hexadecimal picture data in pieces of 200.
QStringList piezas_imagen(const QString &v) { return separo_lineas(v, 200); }

using Asigno = std::function<void(const QString &)>;

// The setters hold a reference to p, so the map must not outlive p; it is used at once in
// CargoDesdeArchivo.
QHash<QString, Asigno> mapa_pagina(PlantillaImpresion &p)
{
    return {
        {"BackPicture.PropData", [&p](const QString &v) { p.Img = piezas_imagen(v); }},
        {"PaperWidth", [&p](const QString &v) { numero(p.Ancho, v); }},
        {"PaperHeight", [&p](const QString &v) { numero(p.Alto, v); }},
        {"PaperSize", [&p](const QString &v) { entero(p.TamanoPapel, v); }},
        {"LeftMargin", [&p](const QString &v) { numero(p.MargenIZQ, v); }},
        {"RightMargin", [&p](const QString &v) { numero(p.MargenDER, v); }},
        {"TopMargin", [&p](const QString &v) { numero(p.MargenARR, v); }},
        {"BottomMargin", [&p](const QString &v) { numero(p.MargenABA, v); }},
        {"ColumnWidth", [&p](const QString &v) { numero(p.AnchoColumnas, v); }},
        // The export writes these with ".Text", as the report platform does.
        {"ColumnPositions", [&p](const QString &v) { p.TextoColumnas = v; }},
        {"ColumnPositions.Text", [&p](const QString &v) { p.TextoColumnas = v; }},
        {"HGuides", [&p](const QString &v) { p.GuiasH = v; }},
        {"HGuides.Text", [&p](const QString &v) { p.GuiasH = v; }},
        {"VGuides", [&p](const QString &v) { p.GuiasV = v; }},
        {"VGuides.Text", [&p](const QString &v) { p.GuiasV = v; }},
    };
}

// Same map for one object. Attributes not named here are ignored, and Diagonal is compared without
// trimming, so " True" reads as false.
QHash<QString, Asigno> mapa_objeto(Campo &c)
{
    return {
        {"Name", [&c](const QString &v) { c.Nombre = v; }},
        {"Left", [&c](const QString &v) { numero(c.CLeft, v); }},
        {"Top", [&c](const QString &v) { numero(c.CTop, v); }},
        {"Height", [&c](const QString &v) { numero(c.Height, v); }},
        {"Width", [&c](const QString &v) { numero(c.Width, v); }},
        {"Diagonal", [&c](const QString &v) { c.Diagonal = v.toUpper() == QLatin1String("TRUE"); }},
        {"Font.Charset", [&c](const QString &v) { entero(c.FontCharset, v); }},
        {"Font.Color", [&c](const QString &v) { entero(c.FontColor, v); }},
        {"Font.Height", [&c](const QString &v) { entero(c.FontHeight, v); }},
        {"Font.Name", [&c](const QString &v) { c.FontName = v; }},
        {"Font.Style", [&c](const QString &v) { entero(c.FontStyle, v); }},
        {"ParentFont", [&c](const QString &v) { c.ParentFont = verdadero(v); }},
        {"HAlign", [&c](const QString &v) { c.HAlign = v; }},
        {"Frame.Width", [&c](const QString &v) { c.FrameWidth = v; }},
        {"Frame.Color", [&c](const QString &v) { c.FrameColor = v; }},
        {"Shape", [&c](const QString &v) { c.Shape = v; }},
        {"DataField", [&c](const QString &v) { c.DataField = v; }},
        {"DataSetName", [&c](const QString &v) { c.DataSetName = v; }},
        {"DataSet", [&c](const QString &v) { c.DataSet = v; }},
        {"Picture.PropData", [&c](const QString &v) { c.Img = piezas_imagen(v); }},
        // The export ends every line of a memo with CR LF, the last one too;
        // that last ending closes the text and is no empty line of its own.
        // Kept, every export and import would add one more to the memo. An
        // empty text is a memo without lines.
        {"Text",
         [&c](const QString &v) {
             // "a\r\nb\r\n" is appended as the single entry "a\r\nb"; the memo text is appended to
             // what Texto already holds rather than replacing it.
             if (!v.isEmpty())
                 c.Texto << (v.endsWith(QLatin1String("\r\n")) ? v.chopped(2) : v);
         }},
    };
}

// Every attribute found in the map is applied in document order; attributes the map does not name
// are skipped.
void aplico(const Elemento &e, const QHash<QString, Asigno> &mapa)
{
    for (const auto &[nombre, valor] : e.atributos) {
        const auto it = mapa.constFind(nombre);
        if (it != mapa.constEnd())
            (*it)(valor);
    }
}

QString atributo(const QString &nombre, const QString &valor)
{
    // The leading blank separates this attribute from the element name or the attribute before it;
    // the value is escaped for XML.
    return QLatin1Char(' ') + nombre + QStringLiteral("=\"") + escapo_atributo_xml(valor) + QLatin1Char('"');
}

QString numero_texto(double v) { return orv::rep::numero_general(v); }

// A field reference kept as "[SET. FIELD ]" in the report platform's own
// form, "[SET."FIELD"]"; the rest of the text as it is.
QString referencias_fr3(const QString &texto)
{
    // Both parts must be free of whitespace and brackets: "[Cabezal. TOTAL ]" becomes
    // "[Cabezal.\"TOTAL\"]", while "[Cabezal.TOTAL]" is left as it is.
    static const QRegularExpression ref(QStringLiteral("\\[([^\\[\\]\\s]+)\\. ([^\\[\\]\\s]+) \\]"));
    QString r = texto;
    r.replace(ref, QStringLiteral("[\\1.\"\\2\"]"));
    return r;
}

} // namespace

// A non-empty Archivo is read instead of Stream, and a file that cannot be opened throws. Text
// that does not parse returns false before anything is changed.
bool PlantillaImpresion::CargoDesdeArchivo(const QString &Archivo, const QByteArray &Stream)
{
    QByteArray texto = Stream;
    if (!Archivo.isEmpty()) {
        QFile f(Archivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EOrvError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(Archivo, f.errorString()));
        texto = f.readAll();
    }
    const std::optional<Leido> leido = leo_reporte(texto);
    if (!leido)
        return false;
    // A page without a background picture has none: the report designer
    // writes no picture attribute once the picture is taken away.
    Img.clear();
    aplico(leido->pagina, mapa_pagina(*this));
    // The fields are rebuilt from the file. Each object becomes a Campo typed by its element name,
    // including kinds that lineas_archivo does not write back.
    Campos.inicializo();
    for (const Elemento &e : leido->objetos) {
        Campo *c = Campos.add();
        c->TipoCampo = e.nombre;
        aplico(e, mapa_objeto(*c));
    }
    return true;
}

// A fixed report header, the page with all its fields, and then one element per object of a kind
// that is written.
QStringList PlantillaImpresion::lineas_archivo() const
{
    QStringList l;
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
      << QStringLiteral(
             "<TfrxReport Version=\"4.3\" DotMatrixReport=\"False\" IniFile=\"\\Software\\Fast Reports\" "
             "PreviewOptions.Buttons=\"4095\" PreviewOptions.Zoom=\"1\" PrintOptions.Printer=\"Default\" "
             "PrintOptions.PrintOnSheet=\"0\" ReportOptions.CreateDate=\"40631.421830625\" "
             "ReportOptions.Description.Text=\"\" ReportOptions.LastChange=\"40631.7298933912\" "
             "ScriptLanguage=\"PascalScript\" ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\" "
             "PropData=\"044C656674025403546F7002080844617461736574730100095661726961626C65730100055374796C650100\">")
      << QStringLiteral("  <TfrxDataPage Name=\"Data\" Height=\"1000\" Left=\"0\" Top=\"0\" Width=\"1000\"/>")
      << QStringLiteral("  <TfrxReportPage") + atributo(QStringLiteral("Name"), QStringLiteral("Page1")) +
             atributo(QStringLiteral("PaperWidth"), numero_texto(Ancho)) +
             atributo(QStringLiteral("PaperHeight"), numero_texto(Alto)) +
             atributo(QStringLiteral("PaperSize"), QString::number(TamanoPapel)) +
             atributo(QStringLiteral("LeftMargin"), numero_texto(MargenIZQ)) +
             atributo(QStringLiteral("RightMargin"), numero_texto(MargenDER)) +
             atributo(QStringLiteral("TopMargin"), numero_texto(MargenARR)) +
             atributo(QStringLiteral("BottomMargin"), numero_texto(MargenABA)) +
             atributo(QStringLiteral("ColumnWidth"), numero_texto(AnchoColumnas)) +
             atributo(QStringLiteral("ColumnPositions.Text"), TextoColumnas.trimmed()) +
             atributo(QStringLiteral("HGuides.Text"), GuiasH.trimmed()) +
             atributo(QStringLiteral("VGuides.Text"), GuiasV.trimmed()) +
             atributo(QStringLiteral("BackPicture.PropData"), Img.join(QString())) + QLatin1Char('>');
    for (int i = 0; i < Campos.Count(); ++i) {
        const Campo &c = *Campos.get_item(i);
        // With SoloDatos an object without a DataField is written hidden; pictures never get
        // Visible, since their branch does not call visible().
        const bool oculto = SoloDatos && c.DataField.trimmed().isEmpty();
        QString a = atributo(QStringLiteral("Name"), c.Nombre) +
                    atributo(QStringLiteral("Left"), numero_texto(c.CLeft)) +
                    atributo(QStringLiteral("Top"), numero_texto(c.CTop)) +
                    atributo(QStringLiteral("Width"), numero_texto(c.Width)) +
                    atributo(QStringLiteral("Height"), numero_texto(c.Height));
        // Blank values are left out rather than written empty.
        auto siHay = [&a](const char *nombre, const QString &valor) {
            if (!valor.trimmed().isEmpty())
                a += atributo(QLatin1String(nombre), valor);
        };
        auto marco = [&] {
            siHay("Frame.Color", c.FrameColor);
            siHay("Frame.Width", c.FrameWidth);
        };
        auto visible = [&] {
            if (oculto)
                a += atributo(QStringLiteral("Visible"), QStringLiteral("False"));
        };
        if (c.TipoCampo == QLatin1String("TfrxShapeView")) {
            marco();
            siHay("Shape", c.Shape);
            visible();
        } else if (c.TipoCampo == QLatin1String("TfrxLineView")) {
            marco();
            if (c.Diagonal)
                a += atributo(QStringLiteral("Diagonal"), QStringLiteral("True"));
            visible();
        } else if (c.TipoCampo == QLatin1String("TfrxPictureView")) {
            // A picture always writes its data, even when there is none.
            a += atributo(QStringLiteral("Picture.PropData"), c.Img.join(QString()));
        } else if (c.TipoCampo == QLatin1String("TfrxMemoView")) {
            a += atributo(QStringLiteral("DisplayFormat.DecimalSeparator"), QStringLiteral(".")) +
                 atributo(QStringLiteral("Font.Charset"), QString::number(c.FontCharset)) +
                 atributo(QStringLiteral("Font.Color"), QString::number(c.FontColor)) +
                 atributo(QStringLiteral("Font.Height"), QString::number(c.FontHeight)) +
                 atributo(QStringLiteral("Font.Name"), c.FontName) +
                 atributo(QStringLiteral("Font.Style"), QString::number(c.FontStyle));
            // Font.Size is written only when it is positive; ParentFont is always written, as True
            // or False.
            if (c.FontSize > 0)
                a += atributo(QStringLiteral("Font.Size"), QString::number(c.FontSize));
            siHay("HAlign", c.HAlign);
            a +=
                atributo(QStringLiteral("ParentFont"), c.ParentFont ? QStringLiteral("True") : QStringLiteral("False"));
            siHay("DataSetName", c.DataSetName);
            siHay("DataField", c.DataField);
            siHay("DataSet", c.DataSet);
            visible();
            // The memo's lines are joined and each "[SET. FIELD ]" reference is rewritten in the
            // report platform's quoted form.
            a += atributo(QStringLiteral("Text"), referencias_fr3(orv::rep::texto_de_lineas(c.Texto)));
        } else {
            // Objects of any other kind are dropped here, so a load and save does not keep them.
            continue; // no other kind is written
        }
        l << QStringLiteral("    <") + c.TipoCampo + a + QStringLiteral("/>");
    }
    l << QStringLiteral("  </TfrxReportPage>") << QStringLiteral("</TfrxReport>");
    return l;
}

void PlantillaImpresion::SalvoEnArchivo(const QString &archivo, QByteArray *Stream) const
{
    // A non-empty file name is written to; otherwise the bytes go to Stream when one is given, and
    // with neither nothing happens.
    const QByteArray bytes = orv::rep::texto_de_lineas(lineas_archivo()).toUtf8();
    if (!archivo.isEmpty()) {
        grabo_archivo(archivo, bytes, QStringLiteral("No se pudo escribir el archivo %1: %2"));
    } else if (Stream) {
        *Stream = bytes;
    }
}

} // namespace te_impresion
