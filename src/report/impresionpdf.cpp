// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/impresionpdf.h"

#include "common/dialogs.h"
#include "common/error.h"
#include "common/lanzador.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinterInfo>

namespace {

ListaImpresoras &lista_instalada()
{
    static ListaImpresoras f;
    return f;
}

} // namespace

ListaImpresoras setListaImpresoras(ListaImpresoras lista) { return std::exchange(lista_instalada(), std::move(lista)); }

QStringList impresoras_del_sistema()
{
    return lista_instalada() ? lista_instalada()() : QPrinterInfo::availablePrinterNames();
}

bool imprimo_pdf(const QString &archivo, const QString &impresora, int copias)
{
    // A file that is no readable PDF is said, never printed as garbage.
    QPdfDocument pdf;
    if (pdf.load(archivo) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        throw EOrvError(QStringLiteral("No se pudo leer el PDF para imprimirlo: ") + archivo);
    pdf.close();

    QString cola = impresora;
    int n = copias > 0 ? copias : 1;
    if (cola.isEmpty() || !impresoras_del_sistema().contains(cola)) {
        const auto eleccion = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), cola, n);
        if (!eleccion || eleccion->printer.isEmpty())
            return false;
        cola = eleccion->printer;
        n = eleccion->copies > 0 ? eleccion->copies : 1;
    }
    const QStringList argumentos{QStringLiteral("-d"), cola, QStringLiteral("-n"), QString::number(n),
                                 QFileInfo(archivo).absoluteFilePath()};
    if (!orv::lanzo_programa(QStringLiteral("lp"), argumentos))
        throw EOrvError(QStringLiteral("No se pudo enviar el PDF a la impresora ") + cola +
                        QStringLiteral(": no se pudo iniciar el programa de impresion lp"));
    return true;
}
