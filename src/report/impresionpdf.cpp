// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/impresionpdf.h"

#include "common/bibliotecas.h"
#include "common/error.h"
#include "common/lanzador.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace {

// lp only hands the file to the spooler; a spooler that does not answer in
// this time is not going to.
constexpr int kEsperaLp = 30;

// The pages of a PDF file, -1 when it cannot be read, from the reader module
// (report/modulo/lectorpdf.cpp), loaded the first time a file is checked.
// Without the module no file can be read.
using PaginasPdf = int (*)(const char16_t *, qsizetype);

PaginasPdf lector_pdf()
{
    static const auto f = funcion_de_modulo<PaginasPdf>("liborvelina_pdf.so", "orv_paginas_pdf");
    return f;
}

int paginas_pdf(const QString &archivo)
{
    const PaginasPdf paginas = lector_pdf();
    return paginas ? paginas(reinterpret_cast<const char16_t *>(archivo.utf16()), archivo.size()) : -1;
}

ListaImpresoras &lista_instalada()
{
    static ListaImpresoras f;
    return f;
}

EligeImpresora &eleccion_instalada()
{
    static EligeImpresora f;
    return f;
}

// The CUPS queues; none when lpstat is missing or does not answer soon.
QStringList colas_de_cups()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    if (!lpstat.waitForFinished(5000) || lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0) {
        lpstat.kill();
        return {};
    }
    return colas_de_lpstat(lpstat.readAllStandardOutput());
}

} // namespace

QStringList colas_de_lpstat(const QByteArray &salida)
{
    QStringList r;
    // The names already listed, looked up by hash: a server with thousands
    // of queues would otherwise be searched once per line.
    QSet<QString> vistas;
    for (const QByteArray &linea : salida.split('\n')) {
        const QString cola = QString::fromLocal8Bit(linea).trimmed();
        if (cola.isEmpty() || vistas.contains(cola))
            continue;
        vistas.insert(cola);
        r << cola;
    }
    return r;
}

ListaImpresoras setListaImpresoras(ListaImpresoras lista) { return std::exchange(lista_instalada(), std::move(lista)); }

QStringList impresoras_del_sistema() { return lista_instalada() ? lista_instalada()() : colas_de_cups(); }

EligeImpresora setEligeImpresora(EligeImpresora elige) { return std::exchange(eleccion_instalada(), std::move(elige)); }

std::optional<EleccionImpresora> elijo_impresora(const QString &actual, int copias)
{
    if (!eleccion_instalada())
        return std::nullopt;
    return eleccion_instalada()(actual, copias);
}

void envio_a_cups(const QString &archivo, const QString &impresora, int copias)
{
    const QStringList argumentos{QStringLiteral("-d"), impresora, QStringLiteral("-n"),
                                 QString::number(copias > 0 ? copias : 1), QFileInfo(archivo).absoluteFilePath()};
    if (!orv::ejecuto_y_espero(QStringLiteral("lp"), argumentos, kEsperaLp)) {
        // Without the CUPS client there is no lp to refuse anything.
        const QString porque = QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty()
                                   ? QStringLiteral("no se encontro el programa de impresion lp")
                                   : QStringLiteral("el programa de impresion lp no lo acepto");
        throw EOrvError(QStringLiteral("No se pudo enviar el PDF a la impresora ") + impresora + QStringLiteral(": ") +
                        porque);
    }
}

bool imprimo_pdf(const QString &archivo, const QString &impresora, int copias)
{
    // A file that is no readable PDF is said, never printed as garbage.
    if (paginas_pdf(archivo) < 1)
        throw EOrvError(QStringLiteral("No se pudo leer el PDF para imprimirlo: ") + archivo);

    QString cola = impresora;
    int n = copias > 0 ? copias : 1;
    if (cola.isEmpty() || !impresoras_del_sistema().contains(cola)) {
        const auto eleccion = elijo_impresora(cola, n);
        if (!eleccion || eleccion->impresora.isEmpty())
            return false;
        cola = eleccion->impresora;
        n = eleccion->copias > 0 ? eleccion->copias : 1;
    }
    envio_a_cups(archivo, cola, n);
    return true;
}
