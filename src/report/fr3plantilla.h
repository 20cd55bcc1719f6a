// SPDX-License-Identifier: LicenseRef-Orvelina
// A report template in the ".fr3" XML form, as far as the program's
// templates use it: report pages (paper in mm, margins, orientation) with
// their bands (report title, page header, header, master data, footer, page
// footer, report summary) and the bands' objects (text, line, shape and
// picture). Positions are in the format's own unit, screen pixels at 96 dpi.
// Scripts and anything else in the file are read past and ignored.
#pragma once

#include <memory>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace orv::fr3 {

// Pixels (96 dpi) per millimetre.
constexpr double kPxPorMm = 96.0 / 25.4;

// What a template may ask for. Templates come from a download: one beyond
// these bounds is refused with a message instead of being laid out without
// end or converted past what a number holds.
constexpr int kMaxPaginasPlantilla = 20; // report pages
constexpr int kMaxBandasPagina = 200;    // bands of one report page
constexpr int kMaxObjetosBanda = 2000;   // objects of one band
constexpr int kMaxFilasBanda = 1000;     // RowCount of a band without data set
constexpr double kMaxMedida = 100000;    // a position or size, pixels (about 26 m)
constexpr double kMaxPapelMm = 5000;     // a paper side or margin
constexpr double kMaxAltoFuente = 1000;  // a font height, pixels
constexpr double kMaxTrazo = 1000;       // a frame width, gaps and line spacing, pixels

enum class TipoObjeto { Texto, Linea, Forma, Imagen };
enum class Estirado { No, Actual, Maximo };
enum class FormaGeom { Rectangulo, RectanguloRedondo, Elipse, Triangulo, Rombo, Diagonal1, Diagonal2 };

enum LadoMarco { MarcoIzq = 1, MarcoDer = 2, MarcoArriba = 4, MarcoAbajo = 8 };

struct Marco {
    int lados = 0;
    double ancho = 1;
    QColor color = Qt::black;
    Qt::PenStyle estilo = Qt::SolidLine;
};

struct Objeto {
    TipoObjeto tipo = TipoObjeto::Texto;
    QString nombre;
    QRectF rect; // relative to its band
    bool visible = true;
    Marco marco;
    QColor fondo; // invalid: transparent
    Estirado estirado = Estirado::No;

    // text
    QString texto;
    bool expresiones = true;
    QString dataSet;
    QString dataField;
    QFont fuente;
    QColor colorFuente = Qt::black;
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignTop;
    bool ajuste = true; // word wrap
    double gapX = 2;
    double gapY = 1;
    double interlineado = 2;

    // line
    bool diagonal = false;

    // shape
    FormaGeom forma = FormaGeom::Rectangulo;
    double curva = 0;

    // picture
    QImage imagen;
    bool centrar = false;
    bool estirarImagen = true;
    bool mantenerAspecto = true;
};

enum class TipoBanda { Titulo, EncabezadoPagina, Encabezado, Datos, Pie, PiePagina, Resumen };

struct Banda {
    TipoBanda tipo = TipoBanda::Datos;
    QString nombre;
    double top = 0;
    double alto = 0;
    QString dataSet; // master data: the set it repeats over
    int filas = 0;   // master data without set: fixed number of rows
    bool estirable = false;
    bool visible = true;
    bool enPrimeraPagina = true;
    bool enUltimaPagina = true;
    bool alFinal = false;     // summary at the bottom of the last page
    bool reimprimir = false;  // header repeated on each new page
    bool nuevaPagina = false; // start on a new page
    std::vector<Objeto> objetos;
};

struct Pagina {
    QString nombre;
    QSizeF papelMm{210, 297};
    QMarginsF margenesMm{10, 10, 10, 10}; // left, top, right, bottom
    bool apaisada = false;
    bool tituloAntesEncabezado = true;
    QImage fondo; // background picture over the whole paper; null: none
    std::vector<Banda> bandas;
};

class Fr3Plantilla {
public:
    std::vector<Pagina> paginas;
    bool tieneScript = false; // a script or event handlers were present (ignored)

    // Parses the template; raises EOrvError when it is no .fr3 report or
    // goes past the bounds above.
    void cargo(const QByteArray &contenido);

    // Every object of that name on the report pages.
    std::vector<Objeto *> objetos(const QString &nombre);
    // Every picture object of that name shows the picture (none: unchanged).
    void pongo_imagen(const QString &nombre, const QImage &imagen);

private:
    void leo(const QByteArray &contenido);
};

// The template those bytes hold, parsed the first time they come and kept
// for the next reports made from the same bytes: a template stored anew is
// other bytes, parsed anew. A few templates are kept, the least recently
// used one dropped. Raises as Fr3Plantilla::cargo (nothing kept then).
std::shared_ptr<const Fr3Plantilla> plantilla_leida(const QByteArray &contenido);
// How many templates plantilla_leida has parsed in this process.
int plantillas_parseadas();

// The picture stored in an object's hex "Picture.PropData" (class name,
// optional size, then the image file); a null image when unreadable.
QImage imagen_de_propdata(const QByteArray &hex);

} // namespace orv::fr3
