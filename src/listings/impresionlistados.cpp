// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/impresionlistados.h"

#include "common/archivos.h"
#include "common/error.h"
#include "efactura/tplantillas.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// The template is read whole into memory. An empty template directory counts as not installed,
// even when a file of that name could be opened relative to the current directory.
QByteArray plantilla_de_listado(const QString &nombre)
{
    const QString dir = directorio_plantillas();
    const QString ruta = QDir(dir).filePath(nombre + QStringLiteral(".fr3"));
    QFile f(ruta);
    if (dir.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw EOrvError(QStringLiteral("No se encuentra la plantilla del reporte ") + nombre + QStringLiteral(".fr3"));
    return f.readAll();
}

} // namespace

ImpresionListado::ImpresionListado(const QString &plantilla, const QString &titulo)
{
    reporte.Inicializar();
    reporte.UseStream = true;
    reporte.setReportName(titulo);
    reporte.LoadTemplateFromStream(plantilla_de_listado(plantilla));
}

void ImpresionListado::imprimo(const orv::DialogService::PrinterChoice &destino)
{
    // The layout runs before either destination is used, so paginas() afterwards gives the pages
    // of this print whether it went to a file or a printer.
    reporte.AddReport();
    // A chosen file takes precedence: the PDF is written and the printer and copies are ignored.
    if (!destino.file.isEmpty()) {
        QByteArray pdf;
        reporte.SaveAsPdfStream(pdf);
        grabo_archivo(destino.file, pdf, QStringLiteral("No se pudo grabar el PDF %1: %2"));
        return;
    }
    // An unknown printer raises "La impresora ... no esta disponible".
    reporte.setPrinterName(destino.printer);
    // A copy count of zero or below prints one copy.
    reporte.setCopies(std::max(1, destino.copies));
    reporte.Print();
}
