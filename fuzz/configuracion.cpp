// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the files an installation supplies: the program's INI files,
// unixODBC's odbc.ini and odbcinst.ini (read, and the user's one written
// with the data source "DNA"), the invoice line templates a site starts
// with, and the desktop entries the mail programs are found by.
#include "arneses.h"
#include "bytes.h"

#include "billing/plantillalineas.h"
#include "common/mailclient.h"
#include "common/settings.h"
#include "data/odbcini.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace orv::fuzz {

int ini(const uint8_t *d, size_t n)
{
    const QByteArray contenido = como_bytes(d, n);
    // Keys the program reads, and the first section and key of the input.
    static const char *const claves[][2] = {
        {"CONFIGURACION", "PAIS"}, {"EFACTURA", "URLWS"}, {"FACTURA", "LINEAS"}, {"", ""}};
    for (const auto &c : claves)
        for (const bool recorto : {true, false})
            busco_en_contenido_ini(contenido, QLatin1String(c[0]), QLatin1String(c[1]), recorto);
    const QString texto = QString::fromLatin1(contenido.left(256));
    const qsizetype abre = texto.indexOf(u'['), cierra = texto.indexOf(u']');
    const qsizetype igual = texto.indexOf(u'=', cierra + 1);
    if (abre >= 0 && cierra > abre && igual > cierra) {
        const QString seccion = texto.mid(abre + 1, cierra - abre - 1);
        const QString clave = texto.mid(cierra + 1, igual - cierra - 1).trimmed();
        busco_en_contenido_ini(contenido, seccion, clave, true);
    }
    return 0;
}

int odbc_ini(const uint8_t *d, size_t n)
{
    const QHash<QString, FuenteOdbc> secciones = secciones_odbc(como_bytes(d, n));
    for (const FuenteOdbc &f : secciones)
        motor_de_driver(f.valor({"Driver", "Description"}) + u' ' + f.nombre);
    return 0;
}

int odbc_usuario(const uint8_t *d, size_t n)
{
    // The user's odbc.ini as other programs left it, in a folder of the
    // harness's own; the process's ODBCINI is put back afterwards.
    static const QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("odbc.ini"));
    const QByteArray antes = como_bytes(d, n);
    {
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(antes) != antes.size())
            return 0;
    }
    const QByteArray odbcini = qgetenv("ODBCINI");
    const bool habia = qEnvironmentVariableIsSet("ODBCINI");
    qputenv("ODBCINI", archivo.toLocal8Bit());
    creo_dsn_dna();
    if (habia)
        qputenv("ODBCINI", odbcini);
    else
        qunsetenv("ODBCINI");

    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray despues = f.readAll();
    // Read back as the data layer reads it (UTF-8), the source is the one
    // written; of a file in another encoding only the writing is exercised.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(antes);
    if (utf8.hasError())
        return 0;
    const QHash<QString, FuenteOdbc> secciones = secciones_odbc(despues);
    const auto dna = secciones.constFind(QStringLiteral("dna"));
    if (dna == secciones.cend() || dna->valor({"Driver"}) != QLatin1String("Microsoft Access Driver (*.mdb)") ||
        !dna->valor({"DBQ"}).endsWith(QLatin1String("dna.mdb")))
        return 1;
    return 0;
}

int lineas_factura(const uint8_t *d, size_t n)
{
    // What the reader gives must fit the stored width and hold no control
    // character but the tab.
    for (const QString &l : lineas_de_plantilla(como_bytes(d, n))) {
        if (l.size() > kLargoPlantillaLinea)
            return 1;
        for (const QChar c : l)
            if (c.unicode() < 0x20 && c != u'\t')
                return 1;
    }
    return 0;
}

int entrada_escritorio(const uint8_t *d, size_t n)
{
    const QHash<QString, QString> claves = claves_entrada_escritorio(como_bytes(d, n));
    const QString direccion = QStringLiteral("mailto:juan%40ejemplo.com.uy?subject=Factura%201");
    // The program is started with what the Exec line gives: a word, never
    // an empty one, and the address only where a field code asks for it.
    const QString exec = claves.value(QStringLiteral("Exec"));
    for (const QString &a : argumentos_exec(exec, direccion))
        if (a.isEmpty() && !exec.contains(u'"'))
            return 1;
    return 0;
}

} // namespace orv::fuzz
