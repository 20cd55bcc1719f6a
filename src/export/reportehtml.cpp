// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/reportehtml.h"

#include "common/archivos.h"
#include "common/error.h"
#include "common/lanzador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// The font opening tag for header and data cells. Each use is followed by its own "</FONT>".
const QString kFuente = QStringLiteral("<FONT FACE=\"Verdana, Arial, Helvetica\" SIZE=\"1\" COLOR=\"#000000\">");

// The files written, removed when the process ends normally.
struct Temporales {
    // The paths escribo wrote, plus those given to agrego_reporte_temporal.
    QStringList rutas;
    // Runs at static destruction, so only on a normal exit.
    ~Temporales() { borro(); }
    void borro()
    {
        for (const QString &r : std::as_const(rutas))
            QFile::remove(r);
        // A path that could not be removed is dropped from the list all the same and not tried
        // again.
        rutas.clear();
    }
};

Temporales &temporales()
{
    // Built on the first call and destroyed when the process ends.
    static Temporales t;
    return t;
}

// toHtmlEscaped leaves the apostrophe as it is. Replacing it with &#39; lets a text sit inside an
// attribute quoted either way.
QString e(const QString &texto) { return texto.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;")); }

QString alineacion(orv::Alineacion a)
{
    switch (a) {
    case orv::Alineacion::Derecha:
        return QStringLiteral("right");
    case orv::Alineacion::Centro:
        return QStringLiteral("center");
    case orv::Alineacion::Izquierda:
        break;
    }
    // Reached for Izquierda and for any value outside the enum, so every path returns.
    return QStringLiteral("left");
}

void regla(QStringList &l, const QString &hr)
{
    l << QStringLiteral("<TR><TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\">") << hr << QStringLiteral("</TD></TR>");
}

void fila_cabecera(QStringList &l, const QString &texto)
{
    l << QStringLiteral("<TR>") << QStringLiteral("<TD ALIGN=\"LEFT\" VALIGN=\"MIDDLE\">") << kFuente
      << QStringLiteral("<STRONG>") << e(texto) << QStringLiteral("</STRONG>") << QStringLiteral("</FONT>")
      << QStringLiteral("</TD>") << QStringLiteral("</TR>");
}

QString titulo_tabla(int columnas, const QString &titulo)
{
    // COLSPAN is the column count, so the title spans the whole table.
    return QStringLiteral("<TR><TD BGCOLOR=\"#DDDDDD\" COLSPAN=\"%1\" ALIGN=\"center\"><FONT SIZE=\"1\"><STRONG>")
               .arg(columnas) +
           e(titulo) + QStringLiteral("</STRONG></FONT></TD></TR>");
}

void tabla_completa(QStringList &l, const orv::Listado &lista, const QString &titulo)
{
    l << QStringLiteral("<TR><TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\">")
      << QStringLiteral("<TABLE WIDTH=100% CELLPADDING=\"1\" CELLSPACING=\"0\" BORDER=\"1\" BORDERCOLOR=\"#FFFFFF\" "
                        "ALIGN=\"CENTER\">")
      << titulo_tabla(int(lista.columnas.size()), titulo);
    l << QStringLiteral("<TR BGCOLOR=\"#DDDDDD\">");
    for (const orv::ColumnaListado &c : lista.columnas)
        l << QStringLiteral("<TD ALIGN=\"CENTER\" VALIGN=\"TOP\">") << kFuente << QStringLiteral("<STRONG>")
          << e(c.titulo) << QStringLiteral("</STRONG>") << QStringLiteral("</FONT>") << QStringLiteral("</TD>");
    l << QStringLiteral("</TR>");
    // An annulled document stands apart as in the list.
    const QString apartada =
        QStringLiteral("<TR BGCOLOR=\"#%1\">").arg(orv::kGrisApartada, 6, 16, QLatin1Char('0')).toUpper();
    for (int k = 0; k < lista.filas.size(); ++k) {
        l << (lista.filas[k].apartada ? apartada : QStringLiteral("<TR BGCOLOR=\"#DDDDDD\">"));
        for (int i = 0; i < lista.columnas.size(); ++i) {
            const QString t = lista.texto(k, i);
            l << QStringLiteral("<TD ALIGN=\"%1\" VALIGN=\"TOP\">").arg(alineacion(lista.columnas[i].alineacion))
              << kFuente << (i > 0 && t.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : e(t))
              << QStringLiteral("</FONT>") << QStringLiteral("</TD>");
        }
        l << QStringLiteral("</TR>");
    }
    l << QStringLiteral("</TABLE>") << QStringLiteral("</TD></TR>");
}

void tabla_resumen(QStringList &l, const orv::Listado &lista, const QString &titulo, int columnas)
{
    l << QStringLiteral("<TR><TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\">")
      << QStringLiteral("<TABLE ALIGN=\"center\" BORDER=\"1\" BORDERCOLOR=\"#FFFFFF\" CELLSPACING=\"0\" "
                        "CELLPADDING=\"1\">")
      << titulo_tabla(columnas, titulo);
    // With two columns, the label and the one value are 50% each. With three, the label is 50% and
    // each value 25%.
    const QString ancho = columnas == 2 ? QStringLiteral("50%") : QStringLiteral("25%");
    for (int k = 0; k < lista.filas.size(); ++k) {
        l << QStringLiteral("<TR BGCOLOR=\"#DDDDDD\">")
          << QStringLiteral("<TD WIDTH=\"50%\" ALIGN=\"left\"><FONT SIZE=\"1\">") + e(lista.texto(k, 0)) +
                 QStringLiteral("</FONT></TD>");
        // The value columns are right-aligned; the label in column 0 stays left.
        for (int i = 1; i < columnas; ++i)
            l << QStringLiteral("<TD WIDTH=\"%1\" ALIGN=\"right\"><FONT SIZE=\"1\">").arg(ancho) +
                     e(lista.texto(k, i)) + QStringLiteral("</FONT></TD>");
        l << QStringLiteral("</TR>");
    }
    l << QStringLiteral("</TABLE>") << QStringLiteral("</TD></TR>");
}

QString escribo(const QString &titulo, const std::function<void(QStringList &)> &encabezado,
                const QList<orv::Listado> &listas, const QList<int> &tipos, const QStringList &titulos, bool abrir)
{
    QStringList l;
    l << QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
                        "<TITLE>Reportes - Vexmundal")
      << QStringLiteral("</TITLE></HEAD><BODY BGCOLOR=\"#FFFFFF\" TOPMARGIN=\"20\" LEFTMARGIN=\"0\">")
      << QStringLiteral("<BASEFONT FACE=\"Verdana, Arial, Helvetica\" SIZE=\"1\" COLOR=\"#000000\">")
      << QStringLiteral("<TABLE WIDTH=95% CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" ALIGN=\"CENTER\">");
    regla(l, QStringLiteral("<HR COLOR=\"#000000\">"));
    l << QStringLiteral("<TR><TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\">")
      << QStringLiteral("<FONT FACE=\"Verdana, Arial, Helvetica\" SIZE=\"3\" COLOR=\"#000000\">")
      << QStringLiteral("<STRONG>") << e(titulo) << QStringLiteral("</STRONG>") << QStringLiteral("</FONT>")
      << QStringLiteral("</TD></TR>");
    regla(l, QStringLiteral("<HR COLOR=\"#000000\">"));
    encabezado(l);
    regla(l, QStringLiteral("<HR COLOR=\"#000000\"><BR>"));
    for (int p = 0; p < listas.size(); ++p) {
        const orv::Listado &lista = listas[p];
        // An empty list writes nothing, neither a title nor the blank row after it.
        if (lista.filas.isEmpty())
            continue;
        // Past the end of tipos, value(p) gives 0, and past the end of titulos an empty title. A
        // type that matches no case writes no table but still adds the blank row.
        switch (tipos.value(p)) {
        case kTablaCompleta:
            tabla_completa(l, lista, titulos.value(p));
            break;
        case kTablaDosColumnas:
            tabla_resumen(l, lista, titulos.value(p), 2);
            break;
        case kTablaTresColumnas:
            tabla_resumen(l, lista, titulos.value(p), 3);
            break;
        default:
            break;
        }
        l << QStringLiteral("<TR><TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\"><BR></TD></TR>");
    }
    l << QStringLiteral("</TABLE>") << QStringLiteral("</BODY></HTML>");

    // QTemporaryFile replaces the XXXXXX with characters of its own, giving a new name in the
    // temporary directory.
    QTemporaryFile archivo(QDir(doy_dir_temp()).filePath(QStringLiteral("GESXXXXXX.HTML")));
    // Without this, the file would be deleted when archivo goes out of scope at return, before it
    // could be opened. Removal is left to temporales().
    archivo.setAutoRemove(false);
    if (!archivo.open())
        throw EOrvError(QStringLiteral("No se pudo crear el reporte en ") + doy_dir_temp() + QStringLiteral(": ") +
                        archivo.errorString());
    const QString ruta = archivo.fileName();
    // The path is listed before writing, so a file whose write fails is still removed at exit.
    temporales().rutas << ruta;
    // Lines end in CRLF, and the bytes are UTF-8 to match the charset in the META tag.
    const QByteArray bytes = (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write or a failed flush throws, and the path is not returned.
    if (archivo.write(bytes) != bytes.size() || !archivo.flush())
        throw EOrvError(QStringLiteral("No se pudo grabar el reporte ") + ruta + QStringLiteral(": ") +
                        archivo.errorString());
    archivo.close();
    // With abrir false, the report is only written and its path returned.
    if (abrir && !orv::abro_url(QUrl::fromLocalFile(ruta)))
        throw EOrvError(QStringLiteral("No se pudo abrir el reporte ") + ruta);
    return ruta;
}

} // namespace

QString GeneroReporteHTML(const QString &titulo, const QString &subtitulo, const QList<orv::Listado> &listas,
                          const QList<int> &tipos, const QStringList &titulos, bool abrir)
{
    return escribo(
        titulo,
        [&](QStringList &l) {
            // The subtitle goes in one bold, left-aligned row.
            l << QStringLiteral("<TR><TD ALIGN=\"LEFT\" VALIGN=\"MIDDLE\">") << kFuente << QStringLiteral("<STRONG>")
              << e(subtitulo) << QStringLiteral("</STRONG>") << QStringLiteral("</FONT>")
              << QStringLiteral("</TD></TR>");
        },
        listas, tipos, titulos, abrir);
}

QString GeneroReporteHTMLResguardos(const QString &titulo, const std::optional<QStringList> &lineas,
                                    const QList<orv::Listado> &listas, const QList<int> &tipos,
                                    const QStringList &titulos, bool abrir)
{
    return escribo(
        titulo,
        [&](QStringList &l) {
            // nullopt still writes one empty bold row; an empty list writes no row.
            if (!lineas)
                fila_cabecera(l, QString());
            else
                for (const QString &linea : *lineas)
                    fila_cabecera(l, linea);
        },
        listas, tipos, titulos, abrir);
}

// Returns a copy of the list; later changes do not reach the caller.
QStringList reportes_temporales() { return temporales().rutas; }

void borro_reportes_temporales() { temporales().borro(); }

// Lets other code have its own files removed together with the reports.
void agrego_reporte_temporal(const QString &ruta) { temporales().rutas << ruta; }
