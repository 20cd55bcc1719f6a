// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/archivos.h"

#include "common/ansi.h"
#include "common/error.h"
#include "common/lanzador.h"
#include "common/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

QString directorio_windows()
{
    const QString env = qEnvironmentVariable("ORV_SYSTEM_DIR");
    QString dir = env.isEmpty() ? QStringLiteral("/etc/orvelina") : env;
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir.left(255);
}

QString doy_dir_temp()
{
    const QString env = qEnvironmentVariable("TEMP");
    return env.isEmpty() ? QDir::tempPath() : env;
}

QString carpeta_debug()
{
    const QString configurada = leo_cfg(QStringLiteral("Debug"), QStringLiteral("Carpeta")).trimmed();
    if (!configurada.isEmpty())
        return configurada;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dgi");
}

namespace {

// The reason when not all of the content went into the file: a file that
// may not grow any further (a full disk, a size limit) takes part of it
// without an error, and that is a failure too. Null when all of it did.
QString incompleto(QFileDevice &f, const QByteArray &contenido)
{
    if (f.write(contenido) == contenido.size() && f.flush())
        return QString();
    return f.error() == QFileDevice::NoError ? QStringLiteral("no se pudo grabar todo su contenido") : f.errorString();
}

// Whether the name, or a link it leads through, is a link that another user
// made in a folder every user may write to and only owners may delete from
// (the temporary folder). Writing through it would put this user's data
// where that user chose, or overwrite a file of this user's: such a link is
// not followed, as the kernel does where it protects links, whether or not
// the machine has that protection on.
bool enlace_ajeno(const QString &path)
{
    QString nombre = path;
    for (int saltos = 0; saltos < 40; ++saltos) {
        struct stat enlace {};
        if (::lstat(QFile::encodeName(nombre).constData(), &enlace) != 0 || !S_ISLNK(enlace.st_mode))
            return false;
        const QFileInfo info(nombre);
        struct stat carpeta {};
        if (::stat(QFile::encodeName(info.absolutePath()).constData(), &carpeta) == 0 && (carpeta.st_mode & S_ISVTX) &&
            (carpeta.st_mode & S_IWOTH) && enlace.st_uid != ::geteuid() && enlace.st_uid != carpeta.st_uid)
            return true;
        nombre = info.symLinkTarget();
    }
    return false;
}

// Null when the file was written whole; else the reason, and the file that
// had the name (if any) is as it was.
QString grabo(const QString &path, const QByteArray &contenido)
{
    if (enlace_ajeno(path))
        return QStringLiteral("es un enlace que hizo otro usuario");
    // The file takes its name in one step, from a new one made beside it once
    // all of it is on disk: a new name too, since a program ended part way
    // (a power cut, a kill) would leave a cut file under it, later opened,
    // printed or mailed as the document.
    QSaveFile f(path);
    // A folder where no new file may be made, with a file that may be
    // written, is written in place as before.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (const QString razon = incompleto(f, contenido); !razon.isNull()) {
        f.cancelWriting();
        return razon;
    }
    return f.commit() ? QString() : f.errorString();
}

} // namespace

void grabo_archivo(const QString &path, const QByteArray &contenido, const QString &mensaje)
{
    const QString razon = grabo(path, contenido);
    if (!razon.isNull())
        throw EOrvError(mensaje.arg(path, razon));
}

bool archivo_grabado(const QString &path, const QByteArray &contenido) { return grabo(path, contenido).isNull(); }

bool archivo_copiado(const QString &origen, const QString &destino)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenido = f.readAll();
    return f.error() == QFileDevice::NoError && archivo_grabado(destino, contenido);
}

QString archivo_en_carpeta(const QString &carpeta, const QString &nombre)
{
    if (nombre.isEmpty())
        return QString();
    const QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    if (QFileInfo(dir.filePath(nombre)).isFile())
        return dir.filePath(nombre);
    const QStringList entradas = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entradas) {
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return QString();
}

void abro_archivo(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw EOrvError(QStringLiteral("No se encontro el archivo: ") + path);
    if (!orv::abro_url(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        throw EArchivoSinAbrir(QStringLiteral("No se pudo abrir el archivo ") + path +
                               QStringLiteral(": no hay un programa para abrirlo"));
}

QString stream_a_texto(QIODevice *stream)
{
    if (!stream)
        return QString();
    stream->seek(0);
    return orv::fromAnsi(stream->readAll());
}

QStringList lineas_de_texto(const QString &texto)
{
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lineas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        lineas << texto.mid(inicio);
    return lineas;
}

void texto_a_stream(const QString &texto, QIODevice *stream)
{
    if (!stream)
        return;
    stream->seek(0);
    stream->write(orv::toAnsiLines(lineas_de_texto(texto)));
}
