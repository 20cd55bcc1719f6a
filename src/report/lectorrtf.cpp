// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/lectorrtf.h"

#include "common/ansi.h"
#include "report/fuentesimpresas.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Past 256 saved states, abro_grupo only counts the group in exceso_ and cierro_grupo pays those
// back first, so a deep nest never grows the stack. Formatting set inside such uncounted groups
// stays in the state until a counted group closes.
constexpr int kProfundidadMaxima = 256; // groups deeper than this share their parent's state
// The code page a document gets when it names none; this page, like any non-positive one, is
// decoded through orv::fromAnsi rather than a QStringDecoder.
constexpr int kAnsi = 1252;

// The code page of a font's charset; 0 for "the document's".
int pagina_de_charset(int charset)
{
    static const QHash<int, int> paginas{{0, 1252},   {2, 1252},   {77, 10000}, {128, 932},  {129, 949},  {134, 936},
                                         {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
                                         {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};
    // An unlisted charset gives 0, so pagina_actual falls back to the document's page for that
    // font.
    return paginas.value(charset, 0);
}

QString decodifico(const QByteArray &bytes, int pagina)
{
    if (pagina == kAnsi || pagina <= 0)
        return orv::fromAnsi(bytes);
    static QHash<int, QByteArray> nombres{{932, "Shift_JIS"},   {936, "GBK"},    {949, "windows-949"}, {950, "Big5"},
                                          {10000, "macintosh"}, {437, "IBM437"}, {850, "IBM850"}};
    // A page missing from the table is tried as "windows-N" (1251 gives "windows-1251"); a name
    // the decoder does not know falls back to fromAnsi instead of losing the text.
    const QByteArray nombre = nombres.value(pagina, "windows-" + QByteArray::number(pagina));
    QStringDecoder d(nombre.constData());
    if (!d.isValid())
        return orv::fromAnsi(bytes);
    return d.decode(bytes);
}

// One entry of the font table, kept in fuentes_ under its \fN number; pagina 0 means the
// document's code page.
struct Fuente {
    QString familia;
    QFont::StyleHint pista = QFont::AnyStyle;
    int pagina = 0;
};

// The state saved on '{' and restored on '}', so destination and formatting changes end with the
// group that made them.
struct Estado {
    enum Destino { Texto, TablaFuentes, Salto };
    Destino destino = Texto;
    bool negrita = false, cursiva = false, subrayado = false, tachado = false;
    int medios_puntos = 0; // 0: the document's size
    int fuente = -1;       // -1: the default font (\deff)
    int uc = 1;            // characters that follow a \uN as its fallback
    Qt::Alignment alineacion = Qt::AlignLeft;
    // Paragraph indents in points (\li, \ri, \fi give twips): left, right
    // and of the first line (negative: a hanging indent).
    double izquierda = 0, derecha = 0, primera = 0;

    // Resets the character formatting only; alignment and indents stay.
    void plain()
    {
        negrita = cursiva = subrayado = tachado = false;
        medios_puntos = 0;
        fuente = -1;
    }
};

// Reads the RTF in one pass. Text goes from raw bytes (bytes_) to decoded text (pendiente_) to the
// document (vuelco). Every state change flushes first, so text already read keeps the format it
// was read with.
class Lector {
public:
    // The text starts at desde (the opening brace).
    Lector(const QByteArray &rtf, qsizetype desde, QTextDocument &doc) : s_(rtf), i_(desde), cursor_(&doc) {}

    // Stops at the close of the outermost group or at the end of input, then flushes the last text
    // and any font name left without its ';'.
    void leo()
    {
        while (i_ < s_.size()) {
            const char c = s_.at(i_++);
            // \* marks the destination whose word follows at once.
            if (c != '\\')
                asterisco_ = false;
            if (c == '{') {
                abro_grupo();
            } else if (c == '}') {
                if (!cierro_grupo())
                    break;
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are layout of the RTF file itself, not text; paragraphs come
                // from \par and its kin.
                continue;
            } else if (c == '\t') {
                caracter(QStringLiteral("\t"));
            } else if (static_cast<unsigned char>(c) < 0x20) {
                continue;
            } else {
                byte_de_texto(c);
            }
        }
        vuelco();
        cierro_fuente();
    }

private:
    // ---------------------------------------------------------------- groups

    void abro_grupo()
    {
        vuelco();
        saltar_ = 0;
        if (pila_.size() >= kProfundidadMaxima) {
            ++exceso_;
            return;
        }
        pila_.append(e_);
    }

    // False once the outermost group closed: the document ends there.
    bool cierro_grupo()
    {
        vuelco();
        saltar_ = 0;
        if (exceso_ > 0) {
            --exceso_;
            return true;
        }
        if (pila_.isEmpty())
            return false;
        // A font name written without its ';' is stored when its group closes.
        if (e_.destino == Estado::TablaFuentes)
            cierro_fuente();
        e_ = pila_.takeLast();
        // False once the outermost group is closed, e.g. for "{\rtf1 a}b" the 'b' is never read.
        return !pila_.isEmpty();
    }

    // ---------------------------------------------------------------- tokens

    void control()
    {
        if (i_ >= s_.size())
            return;
        const char c = s_.at(i_);
        if (std::isalpha(static_cast<unsigned char>(c))) {
            palabra();
            return;
        }
        ++i_;
        asterisco_ = c == '*';
        if (asterisco_)
            return;
        if (c == '\'') {
            // A \' escape needs two more bytes; when fewer remain, the input ends there.
            if (i_ + 2 > s_.size()) {
                i_ = s_.size();
                return;
            }
            bool ok = false;
            const int byte = s_.mid(i_, 2).toInt(&ok, 16);
            i_ += 2;
            // Two bytes that are not hex (such as "zz") are consumed and dropped.
            if (!ok)
                return;
            if (salto_un_caracter())
                return;
            // Kept as raw bytes so a double-byte sequence decodes as one character.
            bytes_.append(char(byte));
            return;
        }
        vuelco_bytes();
        if (salto_un_caracter())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            caracter(QString(QChar(c)));
            break;
        case '~':
            caracter(QString(QChar(0x00A0)));
            break;
        case '_':
            caracter(QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            parrafo();
            break;
        default: // \- (optional hyphen), \| and \: (index marks)
            break;
        }
    }

    void palabra()
    {
        const qsizetype inicio = i_;
        // A name stops at 32 letters; any further letters are then read as text.
        while (i_ < s_.size() && i_ - inicio < 32 && std::isalpha(static_cast<unsigned char>(s_.at(i_))))
            ++i_;
        const QByteArray nombre = s_.mid(inicio, i_ - inicio);
        bool hayParametro = false;
        bool negativo = false;
        if (i_ < s_.size() && s_.at(i_) == '-') {
            negativo = true;
            ++i_;
        }
        qint64 parametro = 0;
        int digitos = 0;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_.at(i_)))) {
            // Only the first 10 digits count, which fit a qint64 and are then clamped to int:
            // "\fs99999999999" keeps 9999999999 and gives 2147483647.
            if (digitos++ < 10)
                parametro = parametro * 10 + (s_.at(i_) - '0');
            hayParametro = true;
            ++i_;
        }
        if (negativo)
            parametro = -parametro;
        // One space after a control word is its delimiter, not text.
        if (i_ < s_.size() && s_.at(i_) == ' ')
            ++i_;
        const int p = int(std::clamp<qint64>(parametro, -2147483647, 2147483647));
        if (nombre == "bin") {
            // Binary data never counts as text, whatever the state.
            vuelco_bytes();
            // \binN skips N bytes, at most what is left; zero or a negative count skips nothing.
            if (p > 0)
                i_ += std::min<qint64>(p, s_.size() - i_);
            return;
        }
        vuelco_bytes();
        // A destination marked with \* that is not read, or one known to hold
        // no text: the whole group is passed over.
        if (std::exchange(asterisco_, false) || es_destino_sin_texto(nombre)) {
            vuelco();
            e_.destino = Estado::Salto;
            return;
        }
        if (salto_un_caracter())
            return;
        aplico(nombre, hayParametro, p);
    }

    // Destinations whose groups are passed over even without a \* in front.
    static bool es_destino_sin_texto(const QByteArray &n)
    {
        static const QSet<QByteArray> destinos{
            "colortbl",     "stylesheet", "info",       "pict",       "object",    "objdata",
            "header",       "headerl",    "headerr",    "headerf",    "footer",    "footerl",
            "footerr",      "footerf",    "footnote",   "fldinst",    "listtable", "listoverridetable",
            "revtbl",       "rsidtbl",    "xmlnstbl",   "filetbl",    "themedata", "colorschememapping",
            "latentstyles", "datastore",  "pgdsctbl",   "nonshppict", "shp",       "pn",
            "template",     "docvar",     "userprops",  "private",    "xe",        "tc",
            "txe",          "rxe",        "annotation", "atnid",      "atnauthor", "bkmkstart",
            "bkmkend",      "generator",  "result",     "mmathPr"};
        return destinos.contains(n);
    }

    void aplico(const QByteArray &n, bool hayParametro, int p)
    {
        // A toggle word with no parameter or a non-zero one turns the property on; "\b0" turns it
        // off.
        const bool activo = !hayParametro || p != 0;
        if (n == "fonttbl") {
            vuelco();
            e_.destino = Estado::TablaFuentes;
            fuenteLeida_ = -1;
            return;
        }
        // Inside the font table every control word goes to fuente_de_tabla, formatting words
        // included.
        if (e_.destino == Estado::TablaFuentes) {
            fuente_de_tabla(n, hayParametro, p);
            return;
        }
        if (e_.destino == Estado::Salto)
            return;
        if (n == "ansi") {
            pagina_ = kAnsi;
        } else if (n == "ansicpg") {
            pagina_ = p > 0 ? p : kAnsi;
        } else if (n == "mac" || n == "pc" || n == "pca") {
            pagina_ = n == "mac" ? 10000 : n == "pc" ? 437 : 850;
        } else if (n == "deff") {
            deff_ = p;
        } else if (n == "uc") {
            e_.uc = qBound(0, p, 10);
        } else if (n == "u") {
            // A signed 16-bit number; out of that range it stands for nothing.
            // A control character (but the tab) is no text, as a raw byte of
            // one is not.
            const char16_t u = char16_t(p < 0 ? p + 65536 : p);
            if (p >= -32768 && p <= 65535 && (u >= 0x20 || u == u'\t'))
                caracter(QString(QChar(u)));
            // Set after the character, so the next uc characters (a byte, a \' escape or a control
            // word) are dropped.
            saltar_ = e_.uc;
        } else if (n == "par" || n == "sect" || n == "row") {
            // \sect and \row end a paragraph too; with \cell as a tab, a table row becomes one
            // tab-separated line.
            parrafo();
        } else if (n == "line") {
            caracter(QString(QChar::LineSeparator));
        } else if (n == "tab" || n == "cell" || n == "nestcell") {
            caracter(QStringLiteral("\t"));
        } else if (n == "page") {
            parrafo();
            QTextBlockFormat b;
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor_.mergeBlockFormat(b);
        } else if (n == "pard") {
            e_.alineacion = Qt::AlignLeft;
            e_.izquierda = e_.derecha = e_.primera = 0;
        } else if (n == "li" || n == "ri" || n == "fi") {
            vuelco();
            // Within a page either way (22 inches).
            const double puntos = qBound(-31680, hayParametro ? p : 0, 31680) / 20.0;
            (n == "li" ? e_.izquierda : n == "ri" ? e_.derecha : e_.primera) = puntos;
        } else if (n == "ql" || n == "qc" || n == "qr" || n == "qj") {
            vuelco();
            e_.alineacion = n == "qc"   ? Qt::AlignHCenter
                            : n == "qr" ? Qt::AlignRight
                            : n == "qj" ? Qt::AlignJustify
                                        : Qt::AlignLeft;
        } else if (n == "plain") {
            vuelco();
            e_.plain();
        } else if (n == "b") {
            vuelco();
            e_.negrita = activo;
        } else if (n == "i") {
            vuelco();
            e_.cursiva = activo;
        } else if (n == "ul" || n == "uld" || n == "uldb" || n == "ulw" || n == "uldash" || n == "ulth" ||
                   n == "ulwave") {
            vuelco();
            e_.subrayado = activo;
        } else if (n == "ulnone") {
            vuelco();
            e_.subrayado = false;
        } else if (n == "strike") {
            vuelco();
            e_.tachado = activo;
        } else if (n == "fs") {
            vuelco();
            // Half-points bounded to 2..400, so 1 to 200 points; \fs0 or a bare \fs goes back to
            // the document's size.
            e_.medios_puntos = hayParametro && p > 0 ? qBound(2, p, 400) : 0;
        } else if (n == "f") {
            vuelco();
            // A bare \f goes back to the \deff font.
            e_.fuente = hayParametro ? p : -1;
        } else if (const char16_t especial = caracter_especial(n)) {
            caracter(QString(QChar(especial)));
        }
    }

    static char16_t caracter_especial(const QByteArray &n)
    {
        static const QHash<QByteArray, char16_t> especiales{
            {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003},
            {"enspace", 0x2002},   {"qmspace", 0x2005},   {"zwj", 0x200D},    {"zwnj", 0x200C}};
        return especiales.value(n, 0);
    }

    // ---------------------------------------------------------------- the font table

    void fuente_de_tabla(const QByteArray &n, bool hayParametro, int p)
    {
        // Each \fN starts a new entry and closes the previous name; a repeated number replaces its
        // entry.
        if (n == "f" && hayParametro) {
            cierro_fuente();
            fuenteLeida_ = p;
            nombreFuente_.clear();
            fuentes_[p] = Fuente();
            return;
        }
        // Words before the first \fN describe no font and are dropped.
        if (fuenteLeida_ < 0)
            return;
        Fuente &f = fuentes_[fuenteLeida_];
        // Whichever of \fcharset and \cpg comes later sets the entry's page.
        if (n == "fcharset")
            f.pagina = pagina_de_charset(p);
        else if (n == "cpg" && p > 0)
            f.pagina = p;
        else if (n == "fmodern")
            f.pista = QFont::TypeWriter;
        else if (n == "froman")
            f.pista = QFont::Serif;
        else if (n == "fswiss")
            f.pista = QFont::SansSerif;
        else if (n == "fscript")
            f.pista = QFont::Cursive;
        else if (n == "fdecor")
            f.pista = QFont::Decorative;
    }

    void nombre_de_fuente(const QString &texto)
    {
        if (fuenteLeida_ < 0)
            return;
        // Text after a ';' starts a new name for the same entry, which replaces the old one when
        // it is closed.
        for (const QChar c : texto) {
            if (c == u';') {
                cierro_fuente();
                continue;
            }
            nombreFuente_ += c;
        }
    }

    void cierro_fuente()
    {
        if (fuenteLeida_ < 0)
            return;
        const QString nombre = nombreFuente_.trimmed();
        if (!nombre.isEmpty())
            fuentes_[fuenteLeida_].familia = nombre;
        nombreFuente_.clear();
        // Outside the table (its group closed, or the end of leo) the entry is forgotten so later
        // text is not taken as a name.
        if (e_.destino != Estado::TablaFuentes)
            fuenteLeida_ = -1;
    }

    // ---------------------------------------------------------------- text

    // A character right after \uN stands in for it and is not shown.
    bool salto_un_caracter()
    {
        if (saltar_ <= 0)
            return false;
        --saltar_;
        return true;
    }

    void byte_de_texto(char c)
    {
        if (salto_un_caracter())
            return;
        bytes_.append(c);
    }

    int pagina_actual() const
    {
        // The current font, else \deff, else the document's page when that font has none or is not
        // in the table.
        const int fuente = e_.fuente >= 0 ? e_.fuente : deff_;
        const auto f = fuentes_.constFind(fuente);
        return f != fuentes_.cend() && f->pagina > 0 ? f->pagina : pagina_;
    }

    // Bytes of the code page, kept together so a double-byte character
    // decodes whole.
    void vuelco_bytes()
    {
        if (bytes_.isEmpty())
            return;
        const QByteArray b = std::exchange(bytes_, {});
        // Names inside the font table decode with the document's page, not with any font's page.
        QString texto = decodifico(b, e_.destino == Estado::TablaFuentes ? pagina_ : pagina_actual());
        // Decoded control characters are dropped like raw ones; the tab stays.
        texto.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        caracter(texto);
    }

    void caracter(const QString &texto)
    {
        // Bytes read before this text are decoded first so the order is kept, as in "a\~b".
        vuelco_bytes();
        switch (e_.destino) {
        case Estado::Texto:
            pendiente_ += texto;
            break;
        case Estado::TablaFuentes:
            nombre_de_fuente(texto);
            break;
        case Estado::Salto:
            break;
        }
    }

    QTextCharFormat formato() const
    {
        QTextCharFormat f;
        const auto fuente = fuentes_.constFind(e_.fuente >= 0 ? e_.fuente : deff_);
        if (fuente != fuentes_.cend() && !fuente->familia.isEmpty()) {
            // A \fmodern font asks familia_impresa for a fixed-pitch family.
            f.setFontFamilies({orv::rep::familia_impresa(fuente->familia, fuente->pista == QFont::TypeWriter)});
            f.setFontStyleHint(fuente->pista);
        }
        if (e_.medios_puntos > 0)
            f.setFontPointSize(e_.medios_puntos / 2.0);
        // Weight, italic, underline and strike-out are always set, so turning one off inside a
        // group is not lost to the block's format.
        f.setFontWeight(e_.negrita ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e_.cursiva);
        f.setFontUnderline(e_.subrayado);
        f.setFontStrikeOut(e_.tachado);
        return f;
    }

    void vuelco()
    {
        vuelco_bytes();
        if (pendiente_.isEmpty())
            return;
        // The paragraph format is merged into the current block on every insert, so the last
        // settings before a block's text win.
        formato_de_parrafo();
        cursor_.insertText(std::exchange(pendiente_, {}), formato());
    }

    void formato_de_parrafo()
    {
        QTextBlockFormat b;
        b.setAlignment(e_.alineacion);
        b.setLeftMargin(std::max(0.0, e_.izquierda));
        b.setRightMargin(std::max(0.0, e_.derecha));
        // The first line cannot start left of the page: \li360\fi-720 gives an 18-point margin and
        // an indent of -18, not -36.
        b.setTextIndent(std::max(e_.primera, -std::max(0.0, e_.izquierda)));
        cursor_.mergeBlockFormat(b);
    }

    void parrafo()
    {
        // Paragraph breaks only count in body text, never in the font table or a skipped group.
        if (e_.destino != Estado::Texto)
            return;
        vuelco();
        formato_de_parrafo();
        // The new block starts with a default paragraph format and the current character format.
        cursor_.insertBlock(QTextBlockFormat(), formato());
    }

    // A reference: the bytes must outlive the reader, as they do in leo_rtf, which builds and runs
    // it in one statement.
    const QByteArray &s_;
    qsizetype i_ = 0;
    QTextCursor cursor_;
    QList<Estado> pila_;
    Estado e_;
    // Groups opened past kProfundidadMaxima that have no saved state, closed before any counted
    // group.
    int exceso_ = 0;
    bool asterisco_ = false;
    int saltar_ = 0;
    // The document's code page, from \ansi, \ansicpg, \mac, \pc or \pca.
    int pagina_ = kAnsi;
    // The \deff font number; -1 while none was given.
    int deff_ = -1;
    QHash<int, Fuente> fuentes_;
    int fuenteLeida_ = -1;
    QString nombreFuente_;
    QByteArray bytes_;
    QString pendiente_;
};

// Where the RTF's opening brace is, after leading blanks; -1 when the text
// is no RTF.
qsizetype comienzo_rtf(const QByteArray &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && std::isspace(static_cast<unsigned char>(texto.at(i))))
        ++i;
    // Leading blanks are allowed: "  {\rtf1" gives 2; anything else gives -1 and is read as plain
    // text.
    return texto.mid(i, 5) == "{\\rtf" ? i : -1;
}

} // namespace

void leo_rtf(const QByteArray &rtf, QTextDocument &documento)
{
    // Cleared first, so the document ends up holding only this text.
    documento.clear();
    const qsizetype desde = comienzo_rtf(rtf);
    if (desde < 0) {
        QString texto = orv::fromAnsi(rtf);
        // Plain text: CRLF and lone CR become LF, then control characters other than tab and
        // newline are dropped.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        texto.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
        documento.setPlainText(texto);
        return;
    }
    Lector(rtf, desde, documento).leo();
}
