// SPDX-License-Identifier: LicenseRef-Orvelina
// The registry stand-in over one INI file of QSettings. Registry paths use
// "\" and ignore case; QSettings groups use "/" and do not, so every path
// part and value name is matched against what the file already holds.
#include "common/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace {

// An empty key of the registry still exists; QSettings keeps no group
// without a value, so a created key holds this hidden value.
const QString kMarca = QStringLiteral(".");

// The store holds passwords (the proxy's, the cached customs one), as the
// user's own registry does: a file it makes is for that user only. QSettings
// keeps a file's permissions when it writes it again.
void aseguro_archivo_propio(const QSettings &s)
{
    const QString archivo = s.fileName();
    if (QFileInfo::exists(archivo))
        return;
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QFile f(archivo);
    (void)f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray contenido_de(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<QSettings> abro_archivo_registro()
{
    return std::make_unique<QSettings>(TRegistro::FileName(), QSettings::IniFormat);
}

QString busco_nombre(const QStringList &nombres, const QString &nombre)
{
    if (nombres.contains(nombre))
        return nombre;
    for (const QString &n : nombres) {
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return n;
    }
    return QString();
}

QStringList hijos(QSettings &s, const QString &grupo)
{
    if (!grupo.isEmpty())
        s.beginGroup(grupo);
    QStringList g = s.childGroups();
    if (!grupo.isEmpty())
        s.endGroup();
    return g;
}

QStringList valores(QSettings &s, const QString &grupo)
{
    s.beginGroup(grupo);
    QStringList k = s.childKeys();
    s.endGroup();
    k.removeAll(kMarca);
    return k;
}

// The group of an existing key, spelled as stored; with crear, the parts
// that are missing are added as given. Empty when the key does not exist
// and may not be created.
std::optional<QString> resuelvo_clave(QSettings &s, const QString &path, bool crear)
{
    const QStringList partes = QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return std::nullopt;
    QString grupo;
    bool existe = true;
    for (const QString &parte : partes) {
        QString nombre = existe ? busco_nombre(hijos(s, grupo), parte) : QString();
        if (nombre.isEmpty()) {
            if (!crear)
                return std::nullopt;
            existe = false;
            nombre = parte;
        }
        grupo = grupo.isEmpty() ? nombre : grupo + u'/' + nombre;
    }
    if (!existe) {
        if (!s.isWritable())
            return std::nullopt;
        aseguro_archivo_propio(s);
        s.setValue(grupo + u'/' + kMarca, QString());
    }
    return grupo;
}

} // namespace

struct TRegistro::Impl {
    std::unique_ptr<QSettings> s = abro_archivo_registro();
    QString path;
    QString grupo; // empty when no key is open

    QString valor(const QString &name) const
    {
        if (grupo.isEmpty())
            return QString();
        return busco_nombre(valores(*s, grupo), name);
    }

    // A value written as it already stands leaves the file untouched: the
    // settings object would write the whole file again, under its lock.
    // The file is written at once: a store that cannot be written (a file
    // the user may only read) gives false, and the value goes back to what
    // the file holds, so that nothing reads it as stored meanwhile.
    bool escribo(const QString &name, const QVariant &value)
    {
        if (grupo.isEmpty())
            return false;
        const QString v = valor(name);
        const QString clave = grupo + u'/' + (v.isEmpty() ? name : v);
        const QVariant guardado = v.isEmpty() ? QVariant() : s->value(clave);
        if (guardado.typeId() == QMetaType::QString && guardado.toString() == value.toString())
            return true;
        aseguro_archivo_propio(*s);
        // A file read with a flaw (a line that is no value, the byte-order
        // mark an editor adds) keeps that status through every later sync,
        // written or not: then the file itself tells, since a write that
        // went through rewrote it with the value.
        const bool conFalla = s->status() == QSettings::FormatError;
        const QByteArray antes = conFalla ? contenido_de(s->fileName()) : QByteArray();
        s->setValue(clave, value);
        s->sync();
        if (s->status() == QSettings::NoError ||
            (conFalla && s->status() == QSettings::FormatError && contenido_de(s->fileName()) != antes))
            return true;
        if (guardado.isValid())
            s->setValue(clave, guardado);
        else
            s->remove(clave);
        return false;
    }
};

TRegistro::TRegistro() : d(std::make_unique<Impl>()) {}

TRegistro::~TRegistro() = default;

QString TRegistro::FileName()
{
    const QString env = qEnvironmentVariable("ORV_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexmundal/registro.ini");
}

bool TRegistro::KeyExists(const QString &path)
{
    auto s = abro_archivo_registro();
    return resuelvo_clave(*s, path, false).has_value();
}

bool TRegistro::OpenKey(const QString &path, bool canCreate)
{
    CloseKey();
    const auto grupo = resuelvo_clave(*d->s, path, canCreate);
    if (!grupo)
        return false;
    d->grupo = *grupo;
    d->path = path;
    return true;
}

void TRegistro::CloseKey()
{
    if (!d->grupo.isEmpty())
        d->s->sync();
    d->grupo.clear();
    d->path.clear();
}

QString TRegistro::CurrentPath() const { return d->path; }

bool TRegistro::ValueExists(const QString &name) const { return !d->valor(name).isEmpty(); }

QString TRegistro::ReadString(const QString &name) const
{
    const QString v = d->valor(name);
    return v.isEmpty() ? QString() : d->s->value(d->grupo + u'/' + v).toString();
}

int TRegistro::ReadInteger(const QString &name, bool *ok) const
{
    bool leido = false;
    int n = 0;
    if (const QString v = d->valor(name); !v.isEmpty())
        n = d->s->value(d->grupo + u'/' + v).toString().trimmed().toInt(&leido);
    if (ok)
        *ok = leido;
    return leido ? n : 0;
}

bool TRegistro::WriteString(const QString &name, const QString &value) { return d->escribo(name, value); }

bool TRegistro::WriteInteger(const QString &name, int value) { return d->escribo(name, value); }

bool TRegistro::DeleteValue(const QString &name)
{
    const QString v = d->valor(name);
    if (v.isEmpty())
        return false;
    aseguro_archivo_propio(*d->s);
    d->s->remove(d->grupo + u'/' + v);
    // The key itself stays, as in the registry.
    d->s->setValue(d->grupo + u'/' + kMarca, QString());
    return true;
}

QStringList TRegistro::GetValueNames() const { return d->grupo.isEmpty() ? QStringList() : valores(*d->s, d->grupo); }

QStringList TRegistro::GetKeyNames() const { return d->grupo.isEmpty() ? QStringList() : hijos(*d->s, d->grupo); }
