// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/fuentesodbc.h"

#include "common/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

bool es_cabecera(const QString &linea) { return linea.trimmed().startsWith(u'['); }

bool es_seccion(const QString &linea, const QString &seccion)
{
    const QString t = linea.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']') &&
           t.mid(1, t.size() - 2).trimmed().compare(seccion, Qt::CaseInsensitive) == 0;
}

// The lines of a section (header first); -1 when it is missing.
qsizetype busco_seccion(const QStringList &lineas, const QString &seccion)
{
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (es_seccion(lineas.at(i), seccion))
            return i;
    }
    return -1;
}

qsizetype fin_seccion(const QStringList &lineas, qsizetype inicio)
{
    qsizetype fin = inicio + 1;
    while (fin < lineas.size() && !es_cabecera(lineas.at(fin)))
        ++fin;
    return fin;
}

} // namespace

bool registro_fuente_odbc(const QString &nombre, const QString &driver, const QList<QPair<QString, QString>> &claves)
{
    const QString archivo = archivo_odbc_usuario();
    QStringList lineas;
    if (!leo_lineas_odbc(archivo, lineas))
        return false; // written without them, the other sources would be lost
    while (!lineas.isEmpty() && lineas.last().trimmed().isEmpty())
        lineas.removeLast();

    // The source's own section, rewritten whole.
    QStringList seccion{u'[' + nombre + u']', QStringLiteral("Driver=") + driver};
    for (const auto &[clave, valor] : claves)
        seccion << clave + u'=' + valor;
    seccion << QString();
    for (QString &l : seccion)
        l = texto_odbc(l);
    const qsizetype inicio = busco_seccion(lineas, nombre);
    if (inicio >= 0) {
        const qsizetype fin = fin_seccion(lineas, inicio);
        lineas.remove(inicio, fin - inicio);
        for (qsizetype i = 0; i < seccion.size(); ++i)
            lineas.insert(inicio + i, seccion.at(i));
    } else {
        if (!lineas.isEmpty())
            lineas << QString();
        lineas << seccion;
    }

    // Its line in the list of sources.
    const QString lista = QStringLiteral("ODBC Data Sources");
    qsizetype cab = busco_seccion(lineas, lista);
    if (cab < 0) {
        lineas.prepend(QString());
        lineas.prepend(u'[' + lista + u']');
        cab = 0;
    }
    const qsizetype fin = fin_seccion(lineas, cab);
    bool hecho = false;
    for (qsizetype i = cab + 1; i < fin && !hecho; ++i) {
        const qsizetype igual = lineas.at(i).indexOf(u'=');
        if (igual > 0 && lineas.at(i).left(igual).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) {
            lineas[i] = texto_odbc(nombre + u'=' + driver);
            hecho = true;
        }
    }
    if (!hecho) {
        qsizetype donde = fin;
        while (donde > cab + 1 && lineas.at(donde - 1).trimmed().isEmpty())
            --donde;
        lineas.insert(donde, texto_odbc(nombre + u'=' + driver));
    }

    QDir().mkpath(QFileInfo(archivo).absolutePath());
    return grabo_lineas_odbc(archivo, lineas);
}

bool registro_fuente_sqlite(const QString &nombre, const QString &archivo)
{
    return registro_fuente_odbc(nombre, QStringLiteral("SQLite3"),
                                {{QStringLiteral("Database"), QFileInfo(archivo).absoluteFilePath()}});
}

bool creo_base_sqlite(const QString &archivo)
{
    QFile f(archivo);
    return f.exists() || f.open(QIODevice::WriteOnly);
}
