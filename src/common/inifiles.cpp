// SPDX-License-Identifier: LicenseRef-Orvelina
// The INI files, read by hand line by line as the program always has: the
// first line after the section header whose key matches gives the value,
// even when it stands in a later section.
#include "common/settings.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/registro.h"
#include "common/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Windows paths as well: "C:\x\orvelin.ini" names the file orvelin.ini.
QFileInfo info_archivo(const QString &archivo) { return QFileInfo(QString(archivo).replace(u'\\', u'/')); }

QString texto_ini(const QByteArray &bytes)
{
    // A Unicode signature chooses the encoding; without one, ANSI, unless
    // the whole file reads as UTF-8: the editors of this desktop save UTF-8
    // without a signature, and ANSI accented letters are not valid UTF-8.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return orv::fromUtf8OrAnsi(bytes);
}

// recortoClave: the registry-cached readers trim the key field, leo_ini
// does not.
QString busco_en_ini(const QString &archivo, const QString &seccion, const QString &clave, bool recortoClave)
{
    const QString path = busco_archivo_ini(archivo);
    if (path.isEmpty() || clave.isEmpty())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return busco_en_contenido_ini(f.readAll(), seccion, clave, recortoClave);
}

QString raiz_archivo(const QString &archivo)
{
    return archivo.isEmpty() ? doy_nombre_exe() : info_archivo(archivo).completeBaseName();
}

} // namespace

QString busco_en_contenido_ini(const QByteArray &contenido, const QString &seccion, const QString &clave,
                               bool recortoClave)
{
    if (clave.isEmpty())
        return QString();
    const QString cabecera = (u'[' + seccion + u']').toUpper();
    const QString buscada = clave.toUpper();
    bool enSeccion = false;
    for (const QString &linea : lineas_de_texto(texto_ini(contenido))) {
        if (!enSeccion) {
            enSeccion = linea.toUpper() == cabecera;
            continue;
        }
        if (doy_token(linea, 1, u'=', recortoClave).toUpper() == buscada) {
            // The value starts past the key and one more character, counted
            // from where the key starts: blanks or a tab that indent the line
            // are not part of it.
            qsizetype sangria = 0;
            while (recortoClave && sangria < linea.size() && linea.at(sangria).unicode() <= 0x20)
                ++sangria;
            return linea.mid(sangria + clave.size() + 1);
        }
    }
    return QString();
}

QString busco_archivo_ini(const QString &archivo)
{
    if (archivo.isEmpty()) {
        const QString nombre = doy_nombre_exe() + QStringLiteral(".ini");
        const QString local = archivo_en_carpeta(QDir::currentPath(), nombre);
        return local.isEmpty() ? archivo_en_carpeta(directorio_windows(), nombre) : local;
    }
    const QFileInfo fi = info_archivo(archivo);
    const QString dado = archivo_en_carpeta(fi.path(), fi.fileName());
    return dado.isEmpty() ? archivo_en_carpeta(directorio_windows(), fi.fileName()) : dado;
}

QString clave_ini(const QString &archivo, const QString &seccion)
{
    return clave_vexmundal() + u'\\' + raiz_archivo(archivo) + QStringLiteral("\\Ini\\") + seccion;
}

QString leo_archivo_ini(const QString &archivo, const QString &seccion, const QString &clave)
{
    return busco_en_ini(archivo, seccion, clave, true);
}

QString leo_ini(const QString &archivo, const QString &seccion, const QString &clave)
{
    return busco_en_ini(archivo, seccion, clave, false);
}

QString leo_ini_registro(const QString &archivo, const QString &seccion, const QString &clave)
{
    TRegistro r;
    // The cache is no condition for the file: a store the user may only
    // read has the value read from the INI file all the same.
    if (!r.OpenKey(clave_ini(archivo, seccion), true))
        return busco_en_ini(archivo, seccion, clave, true);
    if (!r.ValueExists(clave))
        r.WriteString(clave, QString());
    const QString cacheado = r.ReadString(clave);
    if (!cacheado.isEmpty())
        return cacheado; // a cached value wins over later edits of the file
    const QString valor = busco_en_ini(archivo, seccion, clave, true);
    if (!valor.isEmpty())
        r.WriteString(clave, valor);
    return valor;
}

bool grabo_ini_registro(const QString &archivo, const QString &seccion, const QString &clave, const QString &valor)
{
    TRegistro r;
    return r.OpenKey(clave_ini(archivo, seccion), true) && r.WriteString(clave, valor);
}
