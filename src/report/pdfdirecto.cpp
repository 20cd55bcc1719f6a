// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/pdfdirecto.h"

#include "common/error.h"

#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

namespace orv::fr3 {

namespace {

// ---------------------------------------------------------------- numbers

// A coordinate or size as PDF text: two decimals at most, no trailing zeros.
void pongo(QByteArray &s, double v)
{
    // Works in hundredths, rounded once. 12.345 gives 1235, written "12.35 "; 2.5 gives 250,
    // written "2.5 "; -0.004 rounds to 0 and is written "0 " with no sign. Every number ends with
    // a blank, so the next operand or operator can follow directly.
    const qint64 c = qRound64(v * 100);
    if (c < 0)
        s += '-';
    const quint64 a = quint64(c < 0 ? -c : c);
    s += QByteArray::number(a / 100);
    // The fraction digits: 5 hundredths give ".05", 50 give ".5", and 0 gives none.
    if (const quint64 f = a % 100) {
        s += '.';
        s += char('0' + f / 10);
        if (f % 10)
            s += char('0' + f % 10);
    }
    s += ' ';
}

// The three components as numbers from 0 to 1, followed by op: "RG" sets the stroking colour, "rg"
// the filling colour.
void pongo_color(QByteArray &s, const QColor &c, const char *op)
{
    pongo(s, c.redF());
    pongo(s, c.greenF());
    pongo(s, c.blueF());
    s += op;
    s += '\n';
}

// An invalid colour counts as opaque because callers treat it as no fill or as black. Any alpha
// below 255 makes the caller hand the element back to the painter.
bool opaco(const QColor &c) { return !c.isValid() || c.alpha() == 255; }

// ---------------------------------------------------------------- characters

// Windows-1252 from 0x80 to 0x9F (the rest of 0x20 to 0xFF is Latin-1);
// 0 where the page has no character.
const char16_t kAltos1252[32] = {0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
                                 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// The byte of a character, or -1 when the page has none.
int byte_1252(char16_t u)
{
    // Printable ASCII and 0xA0 to 0xFF map to themselves. Every other character is looked up in
    // the 0x80 to 0x9F table, whose empty slots are skipped so that 0 never matches.
    if ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kAltos1252[i] && kAltos1252[i] == u)
            return 0x80 + i;
    return -1;
}

// The character of a byte from 0x20; 0 when the page has none.
char16_t caracter_1252(int b) { return b >= 0x80 && b < 0xa0 ? kAltos1252[b - 0x80] : char16_t(b); }

// ---------------------------------------------------------------- TrueType

quint16 u16(const QByteArray &b, qsizetype i)
{
    // A read out of range gives 0 instead of failing. A truncated font table therefore yields zero
    // counts and offsets, which the checks in preparo_fuente reject or skip.
    if (i < 0 || i + 2 > b.size())
        return 0;
    return quint16((uchar(b[i]) << 8) | uchar(b[i + 1]));
}

qint16 s16(const QByteArray &b, qsizetype i) { return qint16(u16(b, i)); }

// Big-endian, like every TrueType field. It is built from two u16 reads, so it also reads as 0
// past the end.
quint32 u32(const QByteArray &b, qsizetype i) { return (quint32(u16(b, i)) << 16) | u16(b, i + 2); }

void pongo16(QByteArray &b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xff);
}

void pongo32(QByteArray &b, quint32 v)
{
    pongo16(b, quint16(v >> 16));
    pongo16(b, quint16(v & 0xffff));
}

// Overwrites four bytes in place, big-endian, without a bounds check, so i + 3 must lie inside b.
void escribo32(QByteArray &b, qsizetype i, quint32 v)
{
    b[i] = char(v >> 24);
    b[i + 1] = char((v >> 16) & 0xff);
    b[i + 2] = char((v >> 8) & 0xff);
    b[i + 3] = char(v & 0xff);
}

// The TrueType table checksum: the wrapping sum of big-endian 32-bit words, with a short last word
// padded by zero bytes. It therefore matches the table once the table is padded to four bytes, as
// it is when written.
quint32 suma_tabla(const QByteArray &b)
{
    quint32 s = 0;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < b.size() ? uchar(b[i + k]) : 0);
        s += v;
    }
    return s;
}

// The PostScript name of the font (name 6), empty when it has none.
QByteArray nombre_postscript(const QByteArray &name)
{
    // The name table's header: the record count at offset 2 and the string storage offset at 4.
    // Records of 12 bytes follow from offset 6, each holding platform, encoding, language, name
    // ID, length and offset.
    const int cuantos = u16(name, 2);
    const int textos = u16(name, 4);
    QByteArray mac;
    for (int i = 0; i < cuantos; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        if (r + 12 > name.size())
            break;
        const int plataforma = u16(name, r), id = u16(name, r + 6);
        const int largo = u16(name, r + 8), desde = textos + u16(name, r + 10);
        // A record whose string would run past the end of the table is skipped.
        if (id != 6 || desde + largo > name.size())
            continue;
        // Windows strings are UTF-16 big-endian; only printable ASCII code units are kept. The
        // first Windows record that leaves any characters is returned at once.
        if (plataforma == 3 && largo % 2 == 0) {
            QByteArray n;
            for (int k = 0; k < largo; k += 2) {
                const quint16 c = u16(name, desde + k);
                if (c > 0x20 && c < 0x7f)
                    n += char(c);
            }
            if (!n.isEmpty())
                return n;
        } else if (plataforma == 1 && mac.isEmpty()) {
            for (int k = 0; k < largo; ++k)
                if (const char c = name[desde + k]; c > 0x20 && c < 0x7f)
                    mac += c;
        }
    }
    return mac;
}

// One font embedded: its subset program and the PDF texts that name it,
// made once per font file.
struct FuentePdf {
    QByteArray nombre;                // the BaseFont, with its subset tag
    QByteArray programa;              // the FontFile2 stream, compressed
    qsizetype largo = 0;              // its length uncompressed (Length1)
    QByteArray anchos;                // the Widths array of codes 32 to 255
    QByteArray descriptor;            // the FontDescriptor's entries but its FontFile2
    std::array<bool, 256> hay{};      // the code's character is in the font
    std::array<double, 256> avance{}; // the code's advance, in ems
};

// The subset of the Windows-1252 characters of a TrueType font; null when
// the font is not one that can be embedded so.
std::shared_ptr<const FuentePdf> preparo_fuente(const QRawFont &raw)
{
    // Only fonts with glyf outlines qualify. A font without these tables, such as one with CFF
    // outlines, returns null, and its text is then left to the painter.
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), maxp = raw.fontTable("maxp");
    const QByteArray hmtx = raw.fontTable("hmtx"), loca = raw.fontTable("loca"), glyf = raw.fontTable("glyf");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.isEmpty() || loca.isEmpty() || glyf.isEmpty())
        return nullptr;
    // Fields from the TrueType spec: units per em at head 18, the loca format at head 50 (1 means
    // 32-bit offsets), the glyph count at maxp 4, and the count of full hmtx entries at hhea 34.
    const int unidades = u16(head, 18);
    const bool locaLarga = s16(head, 50) == 1;
    const int glifos = u16(maxp, 4);
    const int metricas = u16(hhea, 34);
    if (unidades <= 0 || glifos <= 0 || metricas <= 0 || hmtx.size() < metricas * 4 ||
        loca.size() < (glifos + 1) * (locaLarga ? 4 : 2))
        return nullptr;
    // A glyph's start in glyf. A long loca stores byte offsets; a short loca stores half offsets,
    // so a short entry of 120 means byte 240.
    const auto inicio = [&](int g) -> qsizetype {
        return locaLarga ? u32(loca, g * 4) : qsizetype(u16(loca, g * 2)) * 2;
    };
    // Glyphs past the last full metric reuse its advance, as the hmtx layout requires.
    const auto avance = [&](int g) { return u16(hmtx, 4 * std::min(g, metricas - 1)); };

    auto f = std::make_shared<FuentePdf>();
    // The glyph of every code, then the parts of composite glyphs.
    std::array<quint32, 256> glifo{};
    QString todos;
    // One character per code from 32 to 255, so a single call maps them all. Codes with no 1252
    // character get U+FFFF, and their glyph is then ignored.
    for (int b = 32; b < 256; ++b)
        todos += QChar(caracter_1252(b) ? caracter_1252(b) : char16_t(0xffff));
    const QList<quint32> indices = raw.glyphIndexesForString(todos);
    // There must be exactly one index per character; otherwise positions would shift and codes
    // would get the wrong glyphs.
    if (indices.size() != todos.size())
        return nullptr;
    // Glyph 0, the missing glyph, is always kept.
    std::set<int> usados{0};
    for (int b = 32; b < 256; ++b) {
        glifo[b] = caracter_1252(b) ? indices[b - 32] : 0;
        // A glyph of 0, or one past the font's glyph count, counts as absent, and texto then
        // refuses any line that needs it.
        f->hay[b] = glifo[b] != 0 && int(glifo[b]) < glifos;
        if (f->hay[b])
            usados.insert(int(glifo[b]));
    }
    std::vector<int> pendientes(usados.begin(), usados.end());
    // A composite glyph (a negative contour count in its first field) names its parts. Each newly
    // found part is queued as well, so nested composites are followed to the bottom.
    while (!pendientes.empty()) {
        const int g = pendientes.back();
        pendientes.pop_back();
        const qsizetype a = inicio(g), z = inicio(g + 1);
        if (z - a < 10 || z > glyf.size() || s16(glyf, a) >= 0)
            continue;
        qsizetype p = a + 10;
        for (;;) {
            const quint16 banderas = u16(glyf, p);
            const int parte = u16(glyf, p + 2);
            if (parte < glifos && usados.insert(parte).second)
                pendientes.push_back(parte);
            // Each component record holds flags and a glyph index, then two arguments as words
            // (flag 0x1) or as bytes, then an optional scale of one, two or four F2Dot14 values
            // (flags 0x8, 0x40, 0x80). Flag 0x20 says another component follows; the walk also
            // stops at the glyph's end.
            p += 4 + ((banderas & 0x1) ? 4 : 2);
            if (banderas & 0x8)
                p += 2;
            else if (banderas & 0x40)
                p += 4;
            else if (banderas & 0x80)
                p += 8;
            if (!(banderas & 0x20) || p >= z)
                break;
        }
    }

    // glyf and loca with only those glyphs (the others empty, so that every
    // glyph keeps its number and the font's own cmap still holds).
    QByteArray nuevoGlyf, nuevaLoca;
    // A dropped glyph becomes two equal consecutive loca offsets, that is, zero length. Each kept
    // glyph is padded to four bytes, so every offset stays aligned.
    for (int g = 0; g < glifos; ++g) {
        pongo32(nuevaLoca, quint32(nuevoGlyf.size()));
        const qsizetype a = inicio(g), z = inicio(g + 1);
        if (usados.count(g) && z > a && z <= glyf.size()) {
            nuevoGlyf += glyf.mid(a, z - a);
            while (nuevoGlyf.size() % 4)
                nuevoGlyf += '\0';
        }
    }
    // loca holds one offset more than there are glyphs: the end of the last one.
    pongo32(nuevaLoca, quint32(nuevoGlyf.size()));
    QByteArray nuevaHead = head;
    // checkSumAdjustment is zeroed before summing and filled in at the end. indexToLocFormat
    // becomes 1 because the new loca is always written with 32-bit offsets.
    escribo32(nuevaHead, 8, 0);
    nuevaHead[50] = 0;
    nuevaHead[51] = 1;

    // std::map keeps the tags sorted, as the table directory requires. cmap and the hinting tables
    // are copied whole when the font has them.
    std::map<QByteArray, QByteArray> tablas{{"head", nuevaHead}, {"hhea", hhea},      {"maxp", maxp},
                                            {"hmtx", hmtx},      {"loca", nuevaLoca}, {"glyf", nuevoGlyf}};
    for (const char *t : {"cmap", "cvt ", "fpgm", "prep"})
        if (const QByteArray b = raw.fontTable(t); !b.isEmpty())
            tablas[t] = b;
    const int n = int(tablas.size());
    // The directory's binary-search fields. For 10 tables the largest power of two is 8, which
    // gives searchRange 128, entrySelector 3 and rangeShift 160 - 128 = 32.
    int potencia = 1, exponente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++exponente;
    }
    QByteArray ttf;
    pongo32(ttf, 0x00010000);
    pongo16(ttf, quint16(n));
    pongo16(ttf, quint16(potencia * 16));
    pongo16(ttf, quint16(exponente));
    pongo16(ttf, quint16(n * 16 - potencia * 16));
    // Table data starts after the 12-byte header and 16 bytes per directory entry. Each offset
    // advances by the table size rounded up to four, which matches the padding added in the second
    // loop.
    qsizetype desde = 12 + n * 16, posHead = 0;
    for (const auto &[tag, datos] : tablas) {
        ttf += tag;
        pongo32(ttf, suma_tabla(datos));
        pongo32(ttf, quint32(desde));
        pongo32(ttf, quint32(datos.size()));
        if (tag == "head")
            posHead = desde;
        desde += (datos.size() + 3) / 4 * 4;
    }
    for (const auto &[tag, datos] : tablas) {
        ttf += datos;
        while (ttf.size() % 4)
            ttf += '\0';
    }
    // The whole-file rule for head's checkSumAdjustment: 0xB1B0AFBA minus the sum of the file
    // computed with that field at zero.
    escribo32(ttf, posHead + 8, 0xB1B0AFBA - suma_tabla(ttf));
    f->largo = ttf.size();
    f->programa = qCompress(ttf, 6).mid(4); // qCompress puts the length first

    // The names, the widths and the descriptor.
    QByteArray ps = nombre_postscript(raw.fontTable("name"));
    // Without a PostScript name, the family name is used with its blanks removed, because a blank
    // would end the PDF name token.
    if (ps.isEmpty())
        ps = raw.familyName().toLatin1().replace(' ', "");
    // The six-letter subset tag comes from a hash of the name and the subset size, five bits per
    // letter taken modulo 26. The same subset therefore gets the same tag within a process.
    const size_t h = qHash(ps) ^ qHash(nuevoGlyf.size());
    QByteArray etiqueta;
    for (int i = 0; i < 6; ++i)
        etiqueta += char('A' + (h >> (i * 5)) % 26);
    f->nombre = etiqueta + '+' + ps;
    // PDF widths are thousandths of an em: an advance of 1229 units in a 2048-unit font becomes
    // 600.1.
    const auto milesimas = [unidades](double v) { return v * 1000.0 / unidades; };
    f->anchos = "[";
    for (int b = 32; b < 256; ++b) {
        // avance keeps ems for texto's own measuring. A code without a glyph takes glyph 0's
        // advance.
        f->avance[size_t(b)] = double(avance(int(glifo[b]))) / unidades;
        pongo(f->anchos, milesimas(avance(int(glifo[b]))));
    }
    f->anchos += "]";
    const QByteArray post = raw.fontTable("post"), os2 = raw.fontTable("OS/2");
    // isFixedPitch sits at post 12 and italicAngle, a 16.16 fixed value, at post 4. The PDF flags
    // are 32 for nonsymbolic, plus 1 for fixed pitch and 64 for italic.
    const bool fija = post.size() >= 16 && u32(post, 12) != 0;
    const double inclinacion = post.size() >= 8 ? qint32(u32(post, 4)) / 65536.0 : 0;
    int banderas = 32;
    if (fija)
        banderas |= 1;
    if (inclinacion != 0 || raw.style() != QFont::StyleNormal)
        banderas |= 64;
    const double ascenso = milesimas(s16(hhea, 4)), descenso = milesimas(s16(hhea, 6));
    // The cap height comes from OS/2 version 2 or later; otherwise the ascender is used.
    const double mayusculas = os2.size() >= 90 && u16(os2, 0) >= 2 ? milesimas(s16(os2, 88)) : ascenso;
    QByteArray &d = f->descriptor;
    d = "/Type /FontDescriptor /FontName /" + f->nombre + " /Flags " + QByteArray::number(banderas) + " /FontBBox [";
    // FontBBox from head's xMin, yMin, xMax and yMax, scaled to thousandths.
    for (int i : {36, 38, 40, 42})
        pongo(d, milesimas(s16(head, i)));
    d += "] /ItalicAngle ";
    pongo(d, inclinacion);
    d += "/Ascent ";
    pongo(d, ascenso);
    d += "/Descent ";
    pongo(d, descenso);
    d += "/CapHeight ";
    pongo(d, mayusculas);
    d += "/StemV 80";
    return f;
}

// The embedded font of a QFont as the painter would resolve it; null when
// the painter must write it. Both made once per process.
std::shared_ptr<const FuentePdf> fuente_de(const QFont &fuente)
{
    // Static caches shared by every call and thread. One mutex guards the whole lookup, including
    // building a subset. Null results are cached too, so a font that failed is not tried again.
    static QMutex guarda;
    static QHash<QString, std::shared_ptr<const FuentePdf>> porFuente;
    static QHash<QString, std::shared_ptr<const FuentePdf>> porArchivo;
    const QString clave = fuente.key();
    QMutexLocker bloqueo(&guarda);
    if (const auto i = porFuente.constFind(clave); i != porFuente.cend())
        return i.value();
    std::shared_ptr<const FuentePdf> f;
    const QRawFont raw = QRawFont::fromFont(fuente);
    // When the resolved file lacks the requested weight or slant, the painter synthesizes it.
    // Embedding the plain file would lose that, so such fonts give null and their text goes to the
    // painter.
    const bool negritaFalsa = fuente.bold() && raw.weight() < QFont::DemiBold;
    const bool italicaFalsa = fuente.italic() && raw.style() == QFont::StyleNormal;
    if (raw.isValid() && !negritaFalsa && !italicaFalsa) {
        // Several QFonts (different sizes, for instance) resolve to the same file. Keying by
        // family, style name, weight and style builds one subset for all of them.
        const QString archivo = raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) +
                                u'|' + QString::number(int(raw.style()));
        if (const auto j = porArchivo.constFind(archivo); j != porArchivo.cend()) {
            f = j.value();
        } else {
            f = preparo_fuente(raw);
            porArchivo.insert(archivo, f);
        }
    }
    porFuente.insert(clave, f);
    return f;
}

// ---------------------------------------------------------------- pictures

struct ImagenPdf {
    QByteArray diccionario; // without Length nor SMask
    QByteArray datos;       // compressed
    QByteArray mascara;     // compressed alpha, empty when opaque
    int ancho = 0, alto = 0;
};

// Black and white only (a QR code): one bit a pixel, rows padded to a
// byte; empty when the picture has other colours.
QByteArray dos_tonos(const QImage &img)
{
    // Rows are whole bytes: a picture 10 pixels wide needs 2 bytes per row, with the last 6 bits
    // left at 0.
    const int ancho = img.width(), alto = img.height(), porFila = (ancho + 7) / 8;
    QByteArray r(qsizetype(porFila) * alto, '\0');
    const QImage::Format formato = img.format();
    const bool rgb = formato == QImage::Format_RGB32 || formato == QImage::Format_ARGB32 ||
                     formato == QImage::Format_ARGB32_Premultiplied;
    const bool indexada =
        formato == QImage::Format_Indexed8 || formato == QImage::Format_Mono || formato == QImage::Format_MonoLSB;
    // An indexed picture: the tone of each entry of its colour table (0
    // black, 1 white, -1 another colour).
    std::vector<int> tonos;
    // Only exactly opaque white and black table entries are accepted. Any other entry, even grey,
    // makes the picture fail once a pixel uses it.
    if (indexada)
        for (const QRgb c : img.colorTable())
            tonos.push_back(c == 0xffffffffu ? 1 : c == 0xff000000u ? 0 : -1);
    // Other formats are checked through an 8-bit grey copy, where only 0 and 255 pass.
    const QImage gris = rgb || indexada ? QImage() : img.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < alto; ++y) {
        uchar *destino = reinterpret_cast<uchar *>(r.data()) + qsizetype(y) * porFila;
        if (indexada) {
            const uchar *fila = img.constScanLine(y);
            for (int x = 0; x < ancho; ++x) {
                // Mono packs the leftmost pixel in the high bit, MonoLSB in the low bit, and
                // Indexed8 uses one byte per pixel. An index beyond the colour table also fails.
                const int i = formato == QImage::Format_Indexed8 ? fila[x]
                              : formato == QImage::Format_Mono   ? (fila[x / 8] >> (7 - x % 8)) & 1
                                                                 : (fila[x / 8] >> (x % 8)) & 1;
                const int tono = size_t(i) < tonos.size() ? tonos[size_t(i)] : -1;
                if (tono < 0)
                    return QByteArray();
                // A set bit is white, so the zero-filled rows start black, matching one-bit
                // DeviceGray.
                if (tono)
                    destino[x / 8] |= uchar(0x80 >> (x % 8));
            }
        } else if (rgb) {
            const QRgb *fila = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < ancho; ++x) {
                // RGB32 pixels carry an alpha byte of 0xff, so this comparison works for them too.
                // A translucent pixel in the ARGB formats fails the test.
                if (fila[x] == 0xffffffffu)
                    destino[x / 8] |= uchar(0x80 >> (x % 8));
                else if (fila[x] != 0xff000000u)
                    return QByteArray();
            }
        } else {
            const uchar *fila = gris.constScanLine(y);
            for (int x = 0; x < ancho; ++x) {
                if (fila[x] == 255)
                    destino[x / 8] |= uchar(0x80 >> (x % 8));
                else if (fila[x] != 0)
                    return QByteArray();
            }
        }
    }
    return r;
}

ImagenPdf preparo_imagen(const QImage &origen)
{
    ImagenPdf r;
    r.ancho = origen.width();
    r.alto = origen.height();
    QByteArray crudo, alfa;
    int bits = 8;
    // Two-tone is tried only for pictures without alpha or in the two ARGB32 formats, the ones
    // dos_tonos reads directly or through grey.
    if (!origen.hasAlphaChannel() || origen.format() == QImage::Format_ARGB32 ||
        origen.format() == QImage::Format_ARGB32_Premultiplied) {
        crudo = dos_tonos(origen);
        bits = crudo.isEmpty() ? 8 : 1;
    }
    // An 8-bit grey picture is used only when there is no alpha, because the grey path writes no
    // mask.
    const bool gris = bits == 1 || (!origen.hasAlphaChannel() && origen.allGray());
    if (bits == 1) {
        // crudo holds the bits already
    } else if (gris) {
        const QImage g = origen.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < g.height(); ++y)
            crudo.append(reinterpret_cast<const char *>(g.constScanLine(y)), g.width());
    } else {
        const QImage c = origen.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < c.height(); ++y)
            crudo.append(reinterpret_cast<const char *>(c.constScanLine(y)), qsizetype(c.width()) * 3);
        // The mask is built only for pictures with an alpha channel. It is dropped again when
        // every pixel is fully opaque, so only real transparency costs an SMask object.
        if (origen.hasAlphaChannel()) {
            const QImage a = origen.convertToFormat(QImage::Format_ARGB32);
            bool transparente = false;
            for (int y = 0; y < a.height(); ++y) {
                const QRgb *fila = reinterpret_cast<const QRgb *>(a.constScanLine(y));
                for (int x = 0; x < a.width(); ++x) {
                    alfa += char(qAlpha(fila[x]));
                    transparente = transparente || qAlpha(fila[x]) != 255;
                }
            }
            if (!transparente)
                alfa.clear();
        }
    }
    // mid(4) drops the length that qCompress puts first, leaving the zlib stream that FlateDecode
    // expects.
    r.datos = qCompress(crudo, 6).mid(4);
    if (!alfa.isEmpty())
        r.mascara = qCompress(alfa, 6).mid(4);
    r.diccionario = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(r.ancho) + " /Height " +
                    QByteArray::number(r.alto) + " /ColorSpace " + (gris ? "/DeviceGray" : "/DeviceRGB") +
                    " /BitsPerComponent " + QByteArray::number(bits) + " /Filter /FlateDecode";
    return r;
}

// ---------------------------------------------------------------- the document

class Escritor {
public:
    // Writes a report as a PDF in two passes. pagina builds every content stream first and fills
    // fuentes_ and imagenes_ as it goes; only then can escribo number the font and picture
    // objects. An element it cannot reproduce makes it return false, so that the painter prints
    // the report instead.
    explicit Escritor(const QString &titulo) : titulo_(titulo) {}

    // False when the document needs the painter.
    bool escribo(const Fr3Preparado &rep, QByteArray &salida);

private:
    bool pagina(const PaginaPreparada &p, int numero, int total, QByteArray &c);
    bool texto(const Elemento &e, const QRectF &hoja, int numero, int total, QByteArray &c);
    bool pluma(const Marco &m, QByteArray &c);
    bool forma(const Elemento &e, QByteArray &c);
    bool marco(const Elemento &e, QByteArray &c);
    void imagen(const QImage &img, const QRectF &donde, QByteArray &c);
    int fuente(const std::shared_ptr<const FuentePdf> &f);

    QString titulo_;
    QFont ultimaFuente_; // the font of the last text and its embedded font
    std::shared_ptr<const FuentePdf> ultimaPdf_;
    // Kept apart from ultimaPdf_ because a null embedded font is also a remembered result.
    bool hayUltima_ = false;
    // Fonts and pictures in order of first use; the index is the number in the /F and /I resource
    // names.
    std::vector<std::shared_ptr<const FuentePdf>> fuentes_;
    std::vector<QImage> imagenes_;
};

int Escritor::fuente(const std::shared_ptr<const FuentePdf> &f)
{
    // Comparison is by pointer. fuente_de hands out one shared object per font file, so each
    // subset is listed once.
    for (size_t i = 0; i < fuentes_.size(); ++i)
        if (fuentes_[i] == f)
            return int(i);
    fuentes_.push_back(f);
    return int(fuentes_.size() - 1);
}

void Escritor::imagen(const QImage &img, const QRectF &donde, QByteArray &c)
{
    size_t n = 0;
    // Pictures are recognised by cacheKey, so copies of the same QImage share one XObject. A new
    // picture is appended, and its index names it.
    while (n < imagenes_.size() && imagenes_[n].cacheKey() != img.cacheKey())
        ++n;
    if (n == imagenes_.size())
        imagenes_.push_back(img);
    // The unit square of image space is mapped with a negative height because the page matrix
    // already flips y. Image row 0 therefore lands at donde.top() and the picture shows upright. q
    // and Q keep this matrix from reaching later drawing.
    c += "q ";
    pongo(c, donde.width());
    c += "0 0 ";
    pongo(c, -donde.height());
    pongo(c, donde.left());
    pongo(c, donde.top() + donde.height());
    c += "cm /I" + QByteArray::number(qulonglong(n)) + " Do Q\n";
}

bool Escritor::pluma(const Marco &m, QByteArray &c)
{
    if (!opaco(m.color))
        return false;
    pongo_color(c, m.color.isValid() ? m.color : QColor(Qt::black), "RG");
    pongo(c, m.ancho);
    c += "w ";
    // Dash lengths scale with the pen width, never below 1: a dashed pen of width 3 writes [12 6],
    // one of width 0.5 writes [4 2].
    const double paso = std::max(1.0, m.ancho);
    QList<double> trazos;
    switch (m.estilo) {
    case Qt::SolidLine:
    case Qt::NoPen:
        break;
    case Qt::DashLine:
        trazos = {4, 2};
        break;
    case Qt::DotLine:
        trazos = {1, 2};
        break;
    case Qt::DashDotLine:
        trazos = {4, 2, 1, 2};
        break;
    case Qt::DashDotDotLine:
        trazos = {4, 2, 1, 2, 1, 2};
        break;
    // Custom dash patterns and any other style are not written; false hands the report to the
    // painter.
    default:
        return false;
    }
    // A solid pen writes "[] 0 d", which clears any dash left by an earlier pen on the page.
    c += '[';
    for (double t : trazos)
        pongo(c, t * paso);
    c += "] 0 d\n";
    return true;
}

bool Escritor::marco(const Elemento &e, QByteArray &c)
{
    const Marco &m = e.obj.marco;
    // A frame with no sides or no pen draws nothing, and that counts as success.
    if (!m.lados || m.estilo == Qt::NoPen)
        return m.lados == 0 || m.estilo == Qt::NoPen;
    if (!pluma(m, c))
        return false;
    const QRectF r = e.rect;
    const auto linea = [&c](QPointF a, QPointF b) {
        pongo(c, a.x());
        pongo(c, a.y());
        c += "m ";
        pongo(c, b.x());
        pongo(c, b.y());
        c += "l S\n";
    };
    // Each requested side is its own stroked segment, so any subset of the four sides can be
    // drawn.
    if (m.lados & MarcoIzq)
        linea(r.topLeft(), r.bottomLeft());
    if (m.lados & MarcoDer)
        linea(r.topRight(), r.bottomRight());
    if (m.lados & MarcoArriba)
        linea(r.topLeft(), r.topRight());
    if (m.lados & MarcoAbajo)
        linea(r.bottomLeft(), r.bottomRight());
    return true;
}

void relleno(QByteArray &c, const QRectF &r, const QColor &color)
{
    // The rectangle is given in pixels with y downwards; the page matrix set in pagina turns it
    // into points.
    pongo_color(c, color, "rg");
    pongo(c, r.left());
    pongo(c, r.top());
    pongo(c, r.width());
    pongo(c, r.height());
    c += "re f\n";
}

bool Escritor::texto(const Elemento &e, const QRectF &hoja, int numero, int total, QByteArray &c)
{
    const Objeto &o = e.obj;
    // A translucent background or text colour needs the painter.
    if (!opaco(o.fondo) || !opaco(o.colorFuente))
        return false;
    if (o.fondo.isValid())
        relleno(c, e.rect, o.fondo);
    if (!e.lineas.isEmpty()) {
        if (o.fuente.underline() || o.fuente.strikeOut() || o.fuente.overline())
            return false;
        // Consecutive texts usually share a font, so the last one is remembered and the mutex and
        // hashing of fuente_de are skipped.
        if (!hayUltima_ || !(o.fuente == ultimaFuente_)) {
            ultimaFuente_ = o.fuente;
            ultimaPdf_ = fuente_de(o.fuente);
            hayUltima_ = true;
        }
        const std::shared_ptr<const FuentePdf> f = ultimaPdf_;
        if (!f)
            return false;
        // The size is in pixels at 96 dpi, the same units as the page matrix: a 12-point font is
        // 16 pixels. pixelSize is not positive for a font set in points.
        const double tam = o.fuente.pixelSize() > 0 ? o.fuente.pixelSize() : o.fuente.pointSizeF() * 96.0 / 72.0;
        if (tam <= 0)
            return false;
        // The width of a line from the font's own advances, as the painter
        // measures it unhinted and without kerning.
        const auto ancho = [&f, &o, tam](const QString &t) {
            double a = 0;
            for (const QChar ch : t) {
                // A line holding any character the subset cannot show is measured by Qt instead,
                // only to position it; the writing loop below still rejects that line.
                const int b = byte_1252(ch.unicode());
                if (b < 0 || !f->hay[size_t(b)])
                    return QFontMetricsF(o.fuente).horizontalAdvance(t);
                a += f->avance[size_t(b)];
            }
            return a * tam;
        };
        // Alignment uses the same advances the PDF viewer will draw with, so right-aligned and
        // centred lines end where expected.
        const std::vector<LineaDibujada> lineas = lineas_dibujadas(e, hoja, numero, total, ancho);
        if (!lineas.empty()) {
            // The clip is the element's rectangle grown by one pixel on each side, so text cannot
            // spill into neighbouring elements.
            const QRectF clip = e.rect.adjusted(-1, -1, 1, 1);
            c += "q ";
            pongo(c, clip.left());
            pongo(c, clip.top());
            pongo(c, clip.width());
            pongo(c, clip.height());
            c += "re W n\n";
            pongo_color(c, o.colorFuente.isValid() ? o.colorFuente : QColor(Qt::black), "rg");
            c += "BT /F" + QByteArray::number(fuente(f)) + ' ';
            pongo(c, tam);
            c += "Tf\n";
            for (const LineaDibujada &l : lineas) {
                QByteArray s;
                s.reserve(l.texto.size());
                for (const QChar ch : l.texto) {
                    // WinAnsiEncoding can address only these bytes, so any character outside
                    // Windows-1252 or missing from the subset sends the whole report to the
                    // painter.
                    const int b = byte_1252(ch.unicode());
                    if (b < 0 || !f->hay[size_t(b)])
                        return false;
                    // Parentheses and backslash are escaped inside a PDF literal string; every
                    // other byte is written raw.
                    if (b == '(' || b == ')' || b == '\\')
                        s += '\\';
                    s += char(b);
                }
                // The text matrix flips y back so the glyphs stand upright under the flipped page
                // matrix, and it puts the baseline at l.x, l.base.
                c += "1 0 0 -1 ";
                pongo(c, l.x);
                pongo(c, l.base);
                c += "Tm (" + s + ") Tj\n";
            }
            c += "ET Q\n";
        }
    }
    // The frame is drawn after the text, so it lies over it.
    return marco(e, c);
}

// A rounded rectangle or an ellipse as Bézier curves.
void curvas(QByteArray &c, const QRectF &r, double rx, double ry)
{
    // The usual factor for approximating a quarter circle with one cubic Bézier, 4/3·(√2−1).
    const double k = 0.5522847498;
    const double x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    const auto punto = [&c](double x, double y) {
        pongo(c, x);
        pongo(c, y);
    };
    const auto curva = [&](double ax, double ay, double bx, double by, double x, double y) {
        punto(ax, ay);
        punto(bx, by);
        punto(x, y);
        c += "c\n";
    };
    // The path starts on the top edge just past the corner and goes round, on screen clockwise,
    // through four straight edges and four quarter arcs. For an ellipse, rx and ry are half the
    // sides, so the straight edges have zero length.
    punto(x0 + rx, y0);
    c += "m ";
    punto(x1 - rx, y0);
    c += "l ";
    curva(x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
    punto(x1, y1 - ry);
    c += "l ";
    curva(x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
    punto(x0 + rx, y1);
    c += "l ";
    curva(x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
    punto(x0, y0 + ry);
    c += "l ";
    curva(x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
    c += "h ";
}

bool Escritor::forma(const Elemento &e, QByteArray &c)
{
    const Objeto &o = e.obj;
    if (!opaco(o.fondo))
        return false;
    // The pen is set up before the path is built, because a style it cannot write must fail before
    // any path is emitted.
    const bool traza = o.marco.estilo != Qt::NoPen;
    if (traza && !pluma(o.marco, c))
        return false;
    if (o.fondo.isValid())
        pongo_color(c, o.fondo, "rg");
    const QRectF r = e.rect;
    const auto punto = [&c](QPointF p) {
        pongo(c, p.x());
        pongo(c, p.y());
    };
    bool cerrada = true;
    switch (o.forma) {
    case FormaGeom::Rectangulo:
        punto(r.topLeft());
        pongo(c, r.width());
        pongo(c, r.height());
        c += "re ";
        break;
    case FormaGeom::RectanguloRedondo: {
        // The radius is twice curva when curva is set, otherwise a quarter of the shorter side,
        // and never more than half of either side. In a 100×40 rectangle, curva 0 gives 10 and
        // curva 15 gives 20.
        const double radio =
            std::min({o.curva > 0 ? o.curva * 2 : std::min(r.width(), r.height()) / 4, r.width() / 2, r.height() / 2});
        curvas(c, r, radio, radio);
        break;
    }
    case FormaGeom::Elipse:
        curvas(c, r, r.width() / 2, r.height() / 2);
        break;
    case FormaGeom::Triangulo:
        punto(QPointF(r.center().x(), r.top()));
        c += "m ";
        punto(r.bottomRight());
        c += "l ";
        punto(r.bottomLeft());
        c += "l h ";
        break;
    case FormaGeom::Rombo:
        punto(QPointF(r.center().x(), r.top()));
        c += "m ";
        punto(QPointF(r.right(), r.center().y()));
        c += "l ";
        punto(QPointF(r.center().x(), r.bottom()));
        c += "l ";
        punto(QPointF(r.left(), r.center().y()));
        c += "l h ";
        break;
    case FormaGeom::Diagonal1:
    case FormaGeom::Diagonal2:
        punto(o.forma == FormaGeom::Diagonal1 ? r.bottomLeft() : r.topLeft());
        c += "m ";
        punto(o.forma == FormaGeom::Diagonal1 ? r.topRight() : r.bottomRight());
        c += "l ";
        cerrada = false;
        break;
    }
    // Diagonals are open paths, so they are never filled, even with a background.
    const bool llena = cerrada && o.fondo.isValid();
    // B fills and strokes, f only fills, S only strokes, and n ends the path unpainted so no path
    // is left pending.
    c += llena && traza ? "B\n" : llena ? "f\n" : traza ? "S\n" : "n\n";
    return true;
}

bool Escritor::pagina(const PaginaPreparada &p, int numero, int total, QByteArray &c)
{
    // The sheet in pixels, used to place the background and to skip text lines that fall off the
    // paper.
    const QRectF hoja(QPointF(0, 0), p.papelMm * kPxPorMm);
    // Pixels at 96 dpi from the top-left corner, as the painter's pages.
    c += "0.75 0 0 -0.75 0 ";
    // The translation is the paper height in points: 297 mm gives 841.89.
    pongo(c, p.papelMm.height() * 72.0 / 25.4);
    // Projecting square caps and bevel joins for every stroke on the page.
    c += "cm 2 J 2 j\n";
    // The background goes first so that every element covers it.
    if (!p.fondo.isNull())
        imagen(p.fondo, hoja, c);
    for (const Elemento &e : p.elementos) {
        switch (e.obj.tipo) {
        case TipoObjeto::Texto:
            if (!texto(e, hoja, numero, total, c))
                return false;
            break;
        case TipoObjeto::Linea:
            if (e.obj.marco.estilo == Qt::NoPen)
                break;
            if (!pluma(e.obj.marco, c))
                return false;
            // A line runs from the rectangle's top-left corner to that corner plus its size, so a
            // negative width or height draws to the left or upwards.
            pongo(c, e.rect.left());
            pongo(c, e.rect.top());
            c += "m ";
            pongo(c, e.rect.left() + e.rect.width());
            pongo(c, e.rect.top() + e.rect.height());
            c += "l S\n";
            break;
        case TipoObjeto::Forma:
            if (!forma(e, c))
                return false;
            break;
        case TipoObjeto::Imagen:
            if (!opaco(e.obj.fondo))
                return false;
            // A picture element draws its fill, then its picture, then its frame, in that order.
            if (e.obj.fondo.isValid())
                relleno(c, e.rect, e.obj.fondo);
            if (!e.obj.imagen.isNull())
                imagen(e.obj.imagen, lugar_imagen(e), c);
            if (!marco(e, c))
                return false;
            break;
        }
    }
    return true;
}

// A UTF-16BE hex string with a byte order mark, four hex digits per QChar: "Añ" gives
// <FEFF004100F1>. A surrogate pair passes as its two units.
QByteArray texto_pdf(const QString &s)
{
    QByteArray r = "<FEFF";
    for (const QChar ch : s)
        r += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    return r + '>';
}

bool Escritor::escribo(const Fr3Preparado &rep, QByteArray &pdf)
{
    // Pages come first because pagina fills fuentes_ and imagenes_, which the numbering below
    // depends on. If any page fails, nothing is written to pdf.
    const int total = int(rep.paginas.size());
    std::vector<QByteArray> contenidos;
    for (int i = 0; i < total; ++i) {
        QByteArray c;
        if (!pagina(rep.paginas[size_t(i)], i + 1, total, c))
            return false;
        contenidos.push_back(qCompress(c, 6).mid(4));
    }

    // Objects: 1 catalog, 2 page tree, 3 info, then pages and contents,
    // then fonts (three each) and pictures (one or two each).
    std::vector<qsizetype> lugares;
    // The comment line of high bytes marks the file as binary for tools that would otherwise treat
    // it as text.
    pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // abro records the byte offset of object n for the xref table, growing lugares up to the
    // largest number opened.
    const auto abro = [&](int n) {
        if (lugares.size() < size_t(n))
            lugares.resize(size_t(n));
        lugares[size_t(n - 1)] = pdf.size();
        pdf += QByteArray::number(n) + " 0 obj\n";
    };
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    const auto flujo = [&](int n, const QByteArray &dicc, const QByteArray &datos) {
        abro(n);
        pdf += "<< " + dicc + " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n";
        pdf += datos;
        pdf += "\nendstream\nendobj\n";
    };
    // With 2 pages, 1 font and 1 masked picture: the pages are 4 and 6 with their contents at 5
    // and 7, the font takes 8 to 10, the picture 11 and its mask 12.
    const int primeraPagina = 4;
    const int primeraFuente = primeraPagina + 2 * std::max(total, 0);
    const int primeraImagen = primeraFuente + 3 * int(fuentes_.size());

    // One resources dictionary serves every page and lists all fonts and pictures, even those a
    // page does not use.
    QByteArray recursos = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (size_t i = 0; i < fuentes_.size(); ++i)
        recursos += " /F" + QByteArray::number(qulonglong(i)) + ' ' + ref(primeraFuente + 3 * int(i));
    recursos += " >> /XObject <<";
    std::vector<ImagenPdf> imagenes;
    int siguiente = primeraImagen;
    std::vector<int> numeros;
    for (size_t i = 0; i < imagenes_.size(); ++i) {
        imagenes.push_back(preparo_imagen(imagenes_[i]));
        numeros.push_back(siguiente);
        recursos += " /I" + QByteArray::number(qulonglong(i)) + ' ' + ref(siguiente);
        // A picture with a mask takes two numbers: the mask is written as the next object.
        siguiente += imagenes.back().mascara.isEmpty() ? 1 : 2;
    }
    recursos += " >> >>";

    abro(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    abro(2);
    pdf += "<< /Type /Pages /Kids [";
    for (int i = 0; i < total; ++i)
        pdf += ref(primeraPagina + 2 * i) + ' ';
    pdf += "] /Count " + QByteArray::number(total) + " >>\nendobj\n";
    abro(3);
    pdf += "<< /Title " + texto_pdf(titulo_) + " /Creator " + texto_pdf(QStringLiteral("Orvelina")) + " /Producer " +
           texto_pdf(QStringLiteral("Orvelina")) + " >>\nendobj\n";
    for (int i = 0; i < total; ++i) {
        const QSizeF mm = rep.paginas[size_t(i)].papelMm;
        abro(primeraPagina + 2 * i);
        pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        pongo(pdf, mm.width() * 72.0 / 25.4);
        pongo(pdf, mm.height() * 72.0 / 25.4);
        pdf += "] /Resources " + recursos + " /Contents " + ref(primeraPagina + 2 * i + 1) + " >>\nendobj\n";
        flujo(primeraPagina + 2 * i + 1, "/Filter /FlateDecode", contenidos[size_t(i)]);
    }
    for (size_t i = 0; i < fuentes_.size(); ++i) {
        const FuentePdf &f = *fuentes_[i];
        const int n = primeraFuente + 3 * int(i);
        abro(n);
        pdf += "<< /Type /Font /Subtype /TrueType /BaseFont /" + f.nombre + " /FirstChar 32 /LastChar 255 /Widths " +
               f.anchos + " /FontDescriptor " + ref(n + 1) + " /Encoding /WinAnsiEncoding >>\nendobj\n";
        abro(n + 1);
        pdf += "<< " + f.descriptor + " /FontFile2 " + ref(n + 2) + " >>\nendobj\n";
        flujo(n + 2, "/Filter /FlateDecode /Length1 " + QByteArray::number(f.largo), f.programa);
    }
    for (size_t i = 0; i < imagenes.size(); ++i) {
        const ImagenPdf &img = imagenes[i];
        const int n = numeros[i];
        QByteArray dicc = img.diccionario;
        if (!img.mascara.isEmpty())
            dicc += " /SMask " + ref(n + 1);
        flujo(n, dicc, img.datos);
        if (!img.mascara.isEmpty())
            flujo(n + 1,
                  "/Type /XObject /Subtype /Image /Width " + QByteArray::number(img.ancho) + " /Height " +
                      QByteArray::number(img.alto) +
                      " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                  img.mascara);
    }
    const qsizetype xref = pdf.size();
    const int objetos = int(lugares.size());
    // Entry 0 is the head of the free list. Every entry is exactly 20 bytes: a ten-digit offset, a
    // five-digit generation, "n", a blank and a line feed.
    pdf += "xref\n0 " + QByteArray::number(objetos + 1) + "\n0000000000 65535 f \n";
    for (qsizetype l : lugares)
        pdf += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return true;
}

} // namespace

QRectF lugar_imagen(const Elemento &e)
{
    // A 200×100 picture stretched into a 100×100 rectangle with its aspect kept becomes 100×50,
    // moved down by 25 to centre it.
    const QSizeF natural = e.obj.imagen.size();
    QSizeF tam = natural;
    if (e.obj.estirarImagen) {
        tam = e.rect.size();
        if (e.obj.mantenerAspecto)
            tam = natural.scaled(e.rect.size(), Qt::KeepAspectRatio);
    }
    QPointF pos = e.rect.topLeft();
    // Centring applies to an unstretched picture when centrar is set, and always to a stretched
    // picture that keeps its aspect.
    if (e.obj.centrar || (e.obj.estirarImagen && e.obj.mantenerAspecto))
        pos += QPointF((e.rect.width() - tam.width()) / 2, (e.rect.height() - tam.height()) / 2);
    return QRectF(pos, tam);
}

std::vector<LineaDibujada> lineas_dibujadas(const Elemento &e, const QRectF &hoja, int numero, int total,
                                            const std::function<double(const QString &)> &anchoDe)
{
    std::vector<LineaDibujada> r;
    const Objeto &o = e.obj;
    const QFontMetricsF fm(o.fuente);
    // yTexto is the offset of the first line inside the rectangle; each line then adds altoLinea.
    double y = e.rect.top() + e.yTexto;
    // A text stretched past the paper: the lines off the sheet are not
    // drawn (thousands of them would only cost time).
    const double arriba = std::max(e.rect.top(), hoja.top()) - 1;
    const double abajo = std::min(e.rect.bottom(), hoja.bottom()) + 1;
    for (const QString &l : e.lineas) {
        if (y > abajo)
            break;
        // Lines wholly above the visible band are skipped, but y still advances, so the lines
        // after them keep their places.
        if (y + e.altoLinea < arriba) {
            y += e.altoLinea;
            continue;
        }
        LineaDibujada d;
        d.texto = resuelvo_variables(l, numero, total);
        // Without anchoDe the width comes from Qt's metrics, which is what the painter measures.
        const double ancho = anchoDe ? anchoDe(d.texto) : fm.horizontalAdvance(d.texto);
        d.x = e.rect.left() + o.gapX;
        // Right alignment subtracts the width: right edge 500, gapX 2 and width 100 put x at 398.
        // Centring ignores gapX.
        if (o.horizontal & Qt::AlignRight)
            d.x = e.rect.right() - o.gapX - ancho;
        else if (o.horizontal & Qt::AlignHCenter)
            d.x = e.rect.left() + (e.rect.width() - ancho) / 2;
        // The baseline is the line's top plus the QFont's ascent, whichever width function was
        // used.
        d.base = y + fm.ascent();
        r.push_back(std::move(d));
        y += e.altoLinea;
    }
    return r;
}

// The whole PDF is built in memory first, so a false result (the painter is needed) leaves destino
// untouched. A short write throws EOrvError.
bool escribo_pdf(const Fr3Preparado &rep, QIODevice *destino, const QString &titulo)
{
    QByteArray pdf;
    Escritor escritor(titulo);
    if (!escritor.escribo(rep, pdf))
        return false;
    if (destino->write(pdf) != pdf.size())
        throw EOrvError(QStringLiteral("No se pudo generar el PDF"));
    return true;
}

} // namespace orv::fr3
