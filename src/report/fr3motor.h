// SPDX-License-Identifier: LicenseRef-Orvelina
// Prepares a .fr3 template over the bound data sets into pages of placed
// objects: master-data bands repeat per record with page breaks, page
// headers and footers repeat on every page, the summary closes the report.
// Preparing again appends pages, so several reports make one document.
#pragma once

#include "report/fr3plantilla.h"

#include <QHash>
#include <QStringList>
#include <vector>

class TClientDataSet;

namespace orv::fr3 {

// One object as placed on a prepared page; positions in pixels (96 dpi)
// from the paper's top-left corner. Texts are already wrapped into lines;
// page-number variables are left as markers that the output resolves.
struct Elemento {
    Objeto obj;
    QRectF rect;
    QStringList lineas;
    double altoLinea = 0;
    double yTexto = 0; // top of the first line, from rect.top()
};

struct PaginaPreparada {
    QSizeF papelMm;
    QImage fondo;
    std::vector<Elemento> elementos;
};

struct Fr3Preparado {
    std::vector<PaginaPreparada> paginas;
};

// What one document may grow to: a report past these is refused with a
// message (no office report comes near them). A placed object counts one,
// and each line of its text one more.
constexpr int kMaxPaginasReporte = 10000;
constexpr qsizetype kMaxPiezasReporte = 1000000;

class Fr3Motor {
public:
    // The data sets the templates may read, by name without regard to case.
    void habilito(const TClientDataSet *tabla);
    void limpio_datos() { tablas_.clear(); }

    // Appends the pages of the template to `destino`. Raises EOrvError when
    // the document would pass kMaxPaginasReporte or maxPiezas.
    void preparo(const Fr3Plantilla &plantilla, Fr3Preparado &destino);

    // Objects and text lines one document may hold (kMaxPiezasReporte; a
    // caller with less time to give sets less).
    qsizetype maxPiezas = kMaxPiezasReporte;

private:
    friend class Preparacion;
    const TClientDataSet *tabla(const QString &nombre) const;
    std::vector<const TClientDataSet *> tablas_;
};

// A line of a prepared text with the page variables filled in.
QString resuelvo_variables(const QString &linea, int pagina, int totalPaginas);

// The text cut into lines that fit `ancho` pixels (at line breaks, and at
// blanks when `ajuste`; a word longer than the width is cut).
QStringList envuelvo(const QString &texto, const QFont &fuente, double ancho, bool ajuste);

} // namespace orv::fr3
