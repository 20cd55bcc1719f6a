// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/tceldas.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/fechas.h"
#include "common/lanzador.h"
#include "common/settings.h"
#include "export/lecturas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <xlsxwriter.h>

#include <clocale>
#include <locale.h>
#include <optional>

// ---------------------------------------------------------------- TCelda

void TCelda::inicializo() { *this = TCelda(); }

void TCelda::TodosLosBordes()
{
    BordeArriba = BordeAbajo = BordeDerecha = BordeIzquierda = true;
    BordeAncho = 2;
}

QString TCelda::Color2Hex(TColor color)
{
    // Swaps the low and high bytes, because the platform value keeps red in the low byte and the
    // hex text puts red first. For example, 0x800000 becomes 0x000080, padded to six digits.
    const TColor rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// ---------------------------------------------------------------- TCeldas

TCeldas::TCeldas()
{
    // The CFG setting wins. Only when it is empty is the per-program integer read, turned into
    // text to compare with the number before "=" in each entry.
    QString tipo = leo_cfg(QStringLiteral("PLANILLA"), QStringLiteral("TIPO"));
    if (tipo.isEmpty())
        tipo = QString::number(leo_reg_entero(QStringLiteral("tipo_planilla")));
    bool encontrado = false;
    const QStringList programas = ProgramasPlanilla();
    // There is no break, so were two entries to share a number the later index would win. Tipo is
    // the entry's position, which equals its number for the two entries listed.
    for (int i = 0; i < programas.size(); ++i)
        if (programas[i].section(u'=', 0, 0) == tipo) {
            Tipo = i;
            encontrado = true;
        }
    // With no match, Tipo keeps its default of 0, since Detector changes nothing.
    if (!encontrado)
        Detector();
}

QStringList TCeldas::ProgramasPlanilla()
{
    return {QStringLiteral("0=Microsoft Excel"), QStringLiteral("1=OpenOffice")};
}

void TCeldas::Detector() {}

TCelda &TCeldas::Add()
{
    // celdas_ is a deque, so appending keeps references to earlier cells valid while callers keep
    // adding cells.
    celdas_.emplace_back();
    return celdas_.back();
}

TCelda *TCeldas::get_celdaXColumnaFila(int columna, int fila)
{
    // This is a linear search where the first match wins; later cells added at the same place are
    // never returned.
    for (TCelda &c : celdas_)
        if (c.Columna == columna && c.Linea == fila)
            return &c;
    return nullptr;
}

TCelda &TCeldas::CeldaXColumnaFila(int columna, int fila)
{
    if (TCelda *c = get_celdaXColumnaFila(columna, fila))
        return *c;
    TCelda &c = Add();
    c.Columna = columna;
    c.Linea = fila;
    return c;
}

void TCeldas::formatoPorColumna(int columna, const QString &formato)
{
    // Row 0 is left alone as the header row, matching what CargoXListView writes there.
    for (TCelda &c : celdas_)
        if (c.Columna == columna && c.Linea != 0)
            c.formato = formato;
}

void TCeldas::CargoXListView(const orv::Listado &lista) { CargoXListViewEx(lista, 0, 0); }

void TCeldas::CargoXListViewEx(const orv::Listado &lista, int fila, int columna)
{
    for (int i = 0; i < lista.columnas.size(); ++i) {
        TCelda &c = Add();
        c.Linea = fila;
        c.Columna = columna + i;
        c.Contenido = lista.columnas[i].titulo;
    }
    // Data row k goes to fila + k + 1, under the headers. Cells are always appended, never reused,
    // so loading again at the same place adds a second set, and lookups find the first.
    for (int k = 0; k < lista.filas.size(); ++k)
        for (int i = 0; i < lista.columnas.size(); ++i) {
            TCelda &c = Add();
            c.Linea = fila + k + 1;
            c.Columna = columna + i;
            c.Contenido = lista.texto(k, i);
        }
}

QString carpeta_planillas()
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::homePath();
    QDir().mkpath(carpeta);
    return carpeta;
}

QString TCeldas::MuestroPlanilla()
{
    // Both kinds end in muestro; only the check of Tipo tells them apart.
    switch (Tipo) {
    case 0:
        return CreoPlanillaXLS();
    case 1:
        return CreoPlanillaOO();
    default:
        return QString();
    }
}

QString TCeldas::CreoPlanillaXLS() { return muestro(); }
QString TCeldas::CreoPlanillaOO() { return muestro(); }

QString TCeldas::muestro()
{
    // A new name each time: a workbook the clerk still has open is never
    // overwritten.
    const QDir carpeta(carpeta_planillas());
    // Names are stamped to the second, and shows within the same second get the suffixes _2, _3
    // and so on.
    const QString base =
        QStringLiteral("planilla_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString ruta;
    for (int n = 1;; ++n) {
        ruta = carpeta.filePath(base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".xlsx"));
        QFile reserva(ruta);
        // NewOnly fails when the name exists, so the loop tries the next suffix. A failure with no
        // file present is a write error and ends the loop, which would otherwise never stop.
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!reserva.exists())
            throw EOrvError(QStringLiteral("No se pudo grabar la planilla ") + ruta + QStringLiteral(": ") +
                            reserva.errorString());
    }
    try {
        // escribo_xlsx writes over the reserved empty file.
        escribo_xlsx(ruta);
    } catch (...) {
        QFile::remove(ruta); // the empty reservation
        throw;
    }
    if (!orv::abro_url(QUrl::fromLocalFile(ruta)))
        throw EOrvError(QStringLiteral("No se pudo abrir la planilla ") + ruta);
    return ruta;
}

QString TCeldas::GuardoPlanillaEnCarpeta(const QString &carpeta, const QString &nombre)
{
    // There is no reservation here, so a file of that name is replaced.
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".xlsx"));
    escribo_xlsx(ruta);
    return ruta;
}

// ---------------------------------------------------------------- the writer

namespace {

// Longer texts are cut to this length in valor_de.
constexpr int kMaxTexto = 32767; // the longest text a spreadsheet cell holds

lxw_color_t rgb(TColor color)
{
    // This is the same byte swap as Color2Hex. Callers check a colour is set before calling, so a
    // 0 input never reaches it from a cell.
    const lxw_color_t c = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : c;
}

// BordeAncho 0, 2 and any other value not matched below give a thin line.
uint8_t borde(int ancho)
{
    if (ancho == 1)
        return LXW_BORDER_HAIR;
    if (ancho == 3 || ancho == -4138) // Excel's xlMedium
        return LXW_BORDER_MEDIUM;
    if (ancho >= 4)
        return LXW_BORDER_THICK;
    return LXW_BORDER_THIN;
}

// What a cell holds once its text is read.
struct Valor {
    enum Clase { Vacio, Texto, Numero, Fecha, Formula } clase = Vacio;
    QString texto;
    double numero = 0;
    QDate fecha;
    QString formato; // number format; empty: General
};

// "1,234.50" gives "#,##0.00"; "20" gives General; "211235000000" (twelve digits) gives "0".
QString formato_de(const orv::NumeroMostrado &n)
{
    // General shows a whole number of twelve digits or more in exponent
    // form (2.11235E+11); "0" shows every digit.
    if (!n.agrupado && n.decimales == 0)
        return n.valor.abs() >= Dinero(100000000000LL) ? QStringLiteral("0") : QString();
    QString f = n.agrupado ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (n.decimales > 0)
        f += u'.' + QString(n.decimales, u'0');
    return f;
}

// Dates a spreadsheet can hold (its day count starts in 1900).
bool fecha_escribible(const QDate &d) { return d.isValid() && d.year() >= 1900 && d.year() <= 9999; }

Valor valor_de(const TCelda &c)
{
    Valor v;
    // A formula keeps the cell's format, except that "@" is dropped and the formula falls back to
    // General.
    if (!c.Formula.isEmpty()) {
        v.clase = Valor::Formula;
        v.texto = c.Formula;
        v.formato = c.formato == QLatin1String("@") ? QString() : c.formato;
        return v;
    }
    // Only the stored text is cut to kMaxTexto; the date and number checks read the whole trimmed
    // text.
    const QString t = c.Contenido.trimmed();
    v.texto = t.left(kMaxTexto);
    v.formato = c.formato;
    if (t.isEmpty()) {
        v.clase = Valor::Vacio;
        return v;
    }
    // "@" is tested before dates and numbers, so a code such as "00123" is never parsed.
    if (c.formato == QLatin1String("@")) {
        v.clase = Valor::Texto;
        return v;
    }
    // A text that is not a date, or one before 1900 or after 9999, stays plain text. Its format is
    // cleared, so "dd/mm/aaaa" never reaches the library.
    if (c.formato == QLatin1String("dd/mm/aaaa")) {
        // The day first, whatever the process's date format.
        QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (fecha_escribible(d)) {
            v.clase = Valor::Fecha;
            v.fecha = d;
            v.formato = QStringLiteral("dd/mm/yyyy");
        } else {
            v.clase = Valor::Texto;
            v.formato.clear();
        }
        return v;
    }
    // Without a '/' the text is never taken as a date, whatever fecha_mostrada returns for it.
    if (const QDate d = fecha_mostrada(t); fecha_escribible(d) && t.contains(u'/')) {
        v.clase = Valor::Fecha;
        v.fecha = d;
        if (v.formato.isEmpty())
            v.formato = QStringLiteral("dd/mm/yyyy");
        return v;
    }
    if (const std::optional<orv::NumeroMostrado> n = orv::leo_numero_mostrado(t)) {
        // "00123" has leading zeros and a 16-digit number exceeds 15, so both become text marked
        // "@".
        if (!n->ceros_a_la_izquierda && n->digitos <= 15) {
            v.clase = Valor::Numero;
            v.numero = n->valor.a_double();
            // A format the caller gave wins over the one derived from the text.
            if (v.formato.isEmpty())
                v.formato = formato_de(*n);
            return v;
        }
        // Kept as text, and marked so: the spreadsheet would drop digits
        // if it took it for a number.
        v.formato = QStringLiteral("@");
    }
    v.clase = Valor::Texto;
    return v;
}

// The library writes every number of the workbook (values, widths,
// heights) with the C library's printf, which follows the workstation's
// LC_NUMERIC: under a decimal-comma locale it would write "1234,5", which a
// spreadsheet does not read. While the object lives this thread writes
// numbers with a point; the rest of its locale stays.
class NumerosConPunto {
public:
    NumerosConPunto()
    {
        // Passing null to uselocale returns the thread's current locale without changing it. It is
        // duplicated because newlocale may free or reuse the base it receives, and the thread's
        // own locale must not be handed over.
        const locale_t actual = duplocale(uselocale(locale_t(nullptr)));
        if (actual == locale_t(nullptr))
            return;
        // Only LC_NUMERIC becomes "C". On success c_ owns the duplicate, which is freed along with
        // c_ in the destructor.
        c_ = newlocale(LC_NUMERIC_MASK, "C", actual);
        if (c_ == locale_t(nullptr)) {
            freelocale(actual);
            return;
        }
        // If any step fails, c_ stays null: the destructor restores nothing and numbers follow the
        // workstation's locale.
        anterior_ = uselocale(c_);
    }
    ~NumerosConPunto()
    {
        if (c_ == locale_t(nullptr))
            return;
        uselocale(anterior_);
        freelocale(c_);
    }
    NumerosConPunto(const NumerosConPunto &) = delete;
    NumerosConPunto &operator=(const NumerosConPunto &) = delete;

private:
    locale_t c_ = locale_t(nullptr);
    locale_t anterior_ = locale_t(nullptr);
};

// Libro wraps one workbook: sheets are made on demand, formats are shared between cells with equal
// settings, and errors become EOrvError.
class Libro {
public:
    // The workbook is made in `archivo`; messages name `ruta`, where it goes.
    Libro(const QString &archivo, const QString &ruta) : ruta_(ruta)
    {
        libro_ = workbook_new(QFile::encodeName(archivo).constData());
        if (!libro_)
            throw EOrvError(QStringLiteral("No se pudo grabar la planilla ") + ruta);
    }
    ~Libro()
    {
        // This close runs only when cierro was not reached, as when an exception is thrown
        // mid-way. The half-written file goes with the temporary folder.
        if (libro_)
            workbook_close(libro_);
    }

    lxw_worksheet *hoja(int indice)
    {
        if (indice < 0)
            throw EOrvError(QStringLiteral("Hoja invalida en la planilla: %1").arg(indice));
        // Every sheet up to the index is created in order. A cell on Hoja index 2 also creates
        // Hoja1 and Hoja2, and NombreHoja is not used.
        while (hojas_.size() <= indice) {
            const QByteArray nombre = QStringLiteral("Hoja%1").arg(hojas_.size() + 1).toUtf8();
            hojas_.append(workbook_add_worksheet(libro_, nombre.constData()));
        }
        return hojas_[indice];
    }

    lxw_format *formato(const TCelda &c, const QString &numero)
    {
        const bool borde_ = c.BordeArriba || c.BordeAbajo || c.BordeIzquierda || c.BordeDerecha;
        // A cell with nothing to style gets no format at all.
        if (!c.Color && !c.TextoNegrita && !c.TextoColor && !c.TextoTamano && !borde_ && numero.isEmpty())
            return nullptr;
        // The key joins every setting that reaches the format with the number format, so cells
        // styled alike share one library format.
        const QString clave = QStringLiteral("%1|%2|%3|%4|%5%6%7%8|%9|%10|")
                                  .arg(c.Color)
                                  .arg(c.TextoNegrita)
                                  .arg(c.TextoColor)
                                  .arg(c.TextoTamano)
                                  .arg(c.BordeArriba)
                                  .arg(c.BordeAbajo)
                                  .arg(c.BordeIzquierda)
                                  .arg(c.BordeDerecha)
                                  .arg(c.BordeColor)
                                  .arg(c.BordeAncho) +
                              numero;
        if (lxw_format *f = formatos_.value(clave))
            return f;
        lxw_format *f = workbook_add_format(libro_);
        if (c.Color) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(c.Color));
        }
        if (c.TextoNegrita)
            format_set_bold(f);
        if (c.TextoColor)
            format_set_font_color(f, rgb(c.TextoColor));
        // A negative size is left out of the format, though it still makes a key of its own.
        if (c.TextoTamano > 0)
            format_set_font_size(f, c.TextoTamano);
        const uint8_t estilo = borde(c.BordeAncho);
        const lxw_color_t color = c.BordeColor ? rgb(c.BordeColor) : lxw_color_t(LXW_COLOR_BLACK);
        if (c.BordeArriba) {
            format_set_top(f, estilo);
            format_set_top_color(f, color);
        }
        if (c.BordeAbajo) {
            format_set_bottom(f, estilo);
            format_set_bottom_color(f, color);
        }
        if (c.BordeIzquierda) {
            format_set_left(f, estilo);
            format_set_left_color(f, color);
        }
        if (c.BordeDerecha) {
            format_set_right(f, estilo);
            format_set_right_color(f, color);
        }
        if (!numero.isEmpty())
            format_set_num_format(f, numero.toUtf8().constData());
        formatos_.insert(clave, f);
        return f;
    }

    void compruebo(lxw_error e, const TCelda &c) const
    {
        if (e != LXW_NO_ERROR)
            throw EOrvError(QStringLiteral("No se pudo escribir la celda (%1, %2) de la planilla %3: %4")
                                .arg(c.Columna)
                                .arg(c.Linea)
                                .arg(ruta_, QString::fromUtf8(lxw_strerror(e))));
    }

    void cierro()
    {
        // libro_ is cleared before the check, so the destructor never closes the workbook a second
        // time, even after a failed close.
        const lxw_error e = workbook_close(libro_);
        libro_ = nullptr;
        if (e != LXW_NO_ERROR)
            throw EOrvError(QStringLiteral("No se pudo grabar la planilla ") + ruta_ + QStringLiteral(": ") +
                            QString::fromUtf8(lxw_strerror(e)));
    }

private:
    // First: it outlives the workbook, which is written when it closes.
    NumerosConPunto punto_;
    QString ruta_;
    lxw_workbook *libro_ = nullptr;
    QList<lxw_worksheet *> hojas_;
    QHash<QString, lxw_format *> formatos_;
};

} // namespace

void TCeldas::escribo_xlsx(const QString &ruta) const
{
    // Made in a folder of its own, then written whole over the name: a
    // workbook that fails half-way leaves the file that had it as it was.
    const QString noSeGraba = QStringLiteral("No se pudo grabar la planilla %1: %2");
    // The temporary folder and the workbook in it are removed when trabajo goes out of scope,
    // after the bytes have been copied.
    QTemporaryDir trabajo;
    if (!trabajo.isValid())
        throw EOrvError(noSeGraba.arg(ruta, trabajo.errorString()));
    const QString hecho = trabajo.filePath(QStringLiteral("planilla.xlsx"));
    // libro is declared after trabajo, so it is destroyed first and the workbook is closed before
    // its folder goes.
    Libro libro(hecho, ruta);
    // Sheet 0 always exists, so a set with no cells writes one empty sheet.
    libro.hoja(0);
    // The last width or height given to a column or row is the one it keeps.
    QMap<QPair<int, int>, double> anchos, altos;
    for (const TCelda &c : celdas_) {
        lxw_worksheet *hoja = libro.hoja(c.Hoja);
        // An out-of-range place raises through compruebo, with the cell's column and row in the
        // message, before anything is written.
        if (c.Linea < 0 || c.Linea >= LXW_ROW_MAX || c.Columna < 0 || c.Columna >= LXW_COL_MAX)
            libro.compruebo(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, c);
        const Valor v = valor_de(c);
        lxw_format *f = libro.formato(c, v.formato);
        const lxw_row_t r = lxw_row_t(c.Linea);
        const lxw_col_t k = lxw_col_t(c.Columna);
        lxw_error e = LXW_NO_ERROR;
        switch (v.clase) {
        case Valor::Vacio:
            e = worksheet_write_blank(hoja, r, k, f);
            break;
        case Valor::Texto:
            e = worksheet_write_string(hoja, r, k, v.texto.toUtf8().constData(), f);
            break;
        case Valor::Numero:
            e = worksheet_write_number(hoja, r, k, v.numero, f);
            break;
        case Valor::Fecha: {
            lxw_datetime d{v.fecha.year(), v.fecha.month(), v.fecha.day(), 0, 0, 0};
            e = worksheet_write_datetime(hoja, r, k, &d, f);
            break;
        }
        case Valor::Formula:
            e = worksheet_write_formula(hoja, r, k, v.texto.toUtf8().constData(), f);
            break;
        }
        libro.compruebo(e, c);
        // Widths and heights are gathered by sheet and column or row, and applied after every cell
        // is written. A later cell's value overwrites an earlier one.
        if (c.AnchoColumna > 0)
            anchos[{c.Hoja, c.Columna}] = c.AnchoColumna;
        if (c.AltoFila > 0)
            altos[{c.Hoja, c.Linea}] = c.AltoFila;
    }
    for (auto it = anchos.cbegin(); it != anchos.cend(); ++it)
        worksheet_set_column(libro.hoja(it.key().first), lxw_col_t(it.key().second), lxw_col_t(it.key().second),
                             it.value(), nullptr);
    for (auto it = altos.cbegin(); it != altos.cend(); ++it)
        worksheet_set_row(libro.hoja(it.key().first), lxw_row_t(it.key().second), it.value(), nullptr);
    // Closing writes the workbook into the temporary folder; its bytes are then read back and
    // passed to grabo_archivo for the final path.
    libro.cierro();
    QFile f(hecho);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrvError(noSeGraba.arg(ruta, f.errorString()));
    grabo_archivo(ruta, f.readAll(), noSeGraba);
}
