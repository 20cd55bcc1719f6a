// SPDX-License-Identifier: LicenseRef-Orvelina
// Per-program values, the maker's flags, CFG settings, the proxy key, the
// program's version and the ODBC data source of the customs database.
#include "common/settings.h"

#include "common/archivos.h"
#include "common/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {
const QString kVexmundal = QStringLiteral("Software\\Vexmundal");
} // namespace

QString doy_nombre_exe()
{
    QString nombre = QCoreApplication::applicationName();
    if (nombre.isEmpty())
        nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("orvelina") : nombre;
}

QString clave_vexmundal() { return kVexmundal; }

QString clave_programa() { return kVexmundal + u'\\' + doy_nombre_exe(); }

QString clave_cfg(const QString &seccion)
{
    return kVexmundal + u'\\' + doy_nombre_exe().toUpper() + QStringLiteral("\\CFG\\") + seccion;
}

QString clave_proxy() { return kVexmundal + QStringLiteral("\\Proxy"); }

bool grabo_reg_texto(const QString &nombre, const QString &valor)
{
    TRegistro r;
    return r.OpenKey(clave_programa(), true) && r.WriteString(nombre, valor);
}

bool grabo_reg_entero(const QString &nombre, int valor)
{
    TRegistro r;
    return r.OpenKey(clave_programa(), true) && r.WriteInteger(nombre, valor);
}

bool grabo_bool_clave(const QString &clave, const QString &nombre, bool valor)
{
    TRegistro r;
    return r.OpenKey(clave, true) && r.WriteInteger(nombre, valor ? 1 : 0);
}

bool grabo_reg_bool(const QString &nombre, bool valor)
{
    // A store the user may only read refuses only a flag that changes: one
    // that already reads as valor (one never stored reads as off) is stored.
    return grabo_bool_clave(clave_programa(), nombre, valor) || leo_reg_bool(nombre) == valor;
}

QString leo_reg_texto(const QString &nombre)
{
    TRegistro r;
    return r.OpenKeyReadOnly(clave_programa()) ? r.ReadString(nombre) : QString();
}

int leo_reg_entero(const QString &nombre)
{
    TRegistro r;
    if (!r.OpenKey(clave_programa(), false))
        return 0;
    bool ok = false;
    const int valor = r.ReadInteger(nombre, &ok);
    if (!ok) {
        r.WriteInteger(nombre, 0);
        return 0;
    }
    return valor;
}

bool leo_reg_bool(const QString &nombre)
{
    TRegistro r;
    if (!r.OpenKeyReadOnly(clave_programa()))
        return false;
    bool ok = false;
    return r.ReadInteger(nombre, &ok) == 1 && ok;
}

QString doy_tipo_bd()
{
    const QString tipo = leo_reg_texto(QStringLiteral("DBD"));
    if (!tipo.isEmpty())
        return tipo;
    grabo_reg_texto(QStringLiteral("DBD"), QStringLiteral("FDC"));
    return QStringLiteral("FDC");
}

bool leo_debug()
{
    TRegistro r;
    if (!r.OpenKeyReadOnly(kVexmundal))
        return false;
    bool ok = false;
    return r.ReadInteger(QStringLiteral("DEBUG"), &ok) == 1 && ok;
}

bool leo_usestream()
{
    TRegistro r;
    if (!r.OpenKey(kVexmundal, false))
        return true;
    bool ok = false;
    const int valor = r.ReadInteger(QStringLiteral("USESTREAM"), &ok);
    return !ok || valor == 1;
}

bool grabo_cfg(const QString &seccion, const QString &clave, const QString &valor)
{
    TRegistro r;
    return r.OpenKey(clave_cfg(seccion), true) && r.WriteString(clave, valor);
}

QString leo_cfg(const QString &seccion, const QString &clave)
{
    TRegistro r;
    if (r.OpenKeyReadOnly(clave_cfg(seccion))) {
        const QString valor = r.ReadString(clave);
        if (!valor.isEmpty())
            return valor;
    }
    return leo_ini(QString(), seccion, clave);
}

bool leo_cfg_si(const QString &seccion, const QString &clave)
{
    TRegistro r;
    if (r.OpenKeyReadOnly(clave_cfg(seccion))) {
        // The INI is not consulted once the key exists. The store keeps no
        // value types: a text "1" counts as the integer 1.
        bool ok = false;
        return r.ReadInteger(clave, &ok) == 1 && ok;
    }
    return leo_ini(QString(), seccion, clave) == u"SI";
}

bool leo_proxy(TProxyConfig &proxy)
{
    TRegistro r;
    if (!r.OpenKey(clave_proxy(), true))
        return false;
    for (const char *texto : {"HOST", "USER", "PASS"}) {
        if (!r.ValueExists(QLatin1String(texto)))
            r.WriteString(QLatin1String(texto), QString());
    }
    for (const char *entero : {"PORT", "AUTENTICATION"}) {
        if (!r.ValueExists(QLatin1String(entero)))
            r.WriteInteger(QLatin1String(entero), 0);
    }
    proxy.host = r.ReadString(QStringLiteral("HOST"));
    proxy.port = r.ReadInteger(QStringLiteral("PORT"));
    proxy.autenticacion = r.ReadInteger(QStringLiteral("AUTENTICATION"));
    proxy.usuario = r.ReadString(QStringLiteral("USER"));
    proxy.clave = r.ReadString(QStringLiteral("PASS"));
    return true;
}

QString doy_version(int partes)
{
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return QString();
    QStringList numeros = version.split(u'.');
    while (numeros.size() < 4)
        numeros << QStringLiteral("0");
    QStringList r;
    for (int i = 0; i < qBound(1, partes, 4); ++i)
        r << QString::number(numeros.at(i).trimmed().toInt());
    return r.join(u'.');
}

bool registro_version()
{
    const QString version = doy_version(4);
    // Up to the first ".", unlike the stem of the per-program values.
    const QString nombre = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
    TRegistro r;
    if (!r.OpenKey(kVexmundal, true) && !r.OpenKeyReadOnly(kVexmundal))
        return false;
    r.CloseKey();
    if (!r.OpenKey(kVexmundal + u'\\' + (nombre.isEmpty() ? doy_nombre_exe() : nombre), true))
        return true;
    r.WriteString(QStringLiteral("Path"), QCoreApplication::applicationFilePath());
    r.WriteString(QStringLiteral("Version"), version);
    return true;
}

QString archivo_odbc_usuario()
{
    const QString ini = qEnvironmentVariable("ODBCINI");
    return ini.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : ini;
}

bool leo_lineas_odbc(const QString &archivo, QStringList &lineas)
{
    lineas.clear();
    QFile f(archivo);
    if (!f.exists())
        return true;
    // Read as UTF-8, a path or description in another encoding would come
    // back as replacement characters and break that data source.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lineas = QString::fromLatin1(f.readAll()).split(u'\n');
    return true;
}

bool grabo_lineas_odbc(const QString &archivo, const QStringList &lineas)
{
    return archivo_grabado(archivo, (lineas.join(u'\n') + u'\n').toLatin1());
}

QString texto_odbc(const QString &texto) { return QString::fromLatin1(texto.toUtf8()); }

namespace {

bool es_cabecera(const QString &linea) { return linea.trimmed().startsWith(u'['); }

bool es_seccion(const QString &linea, const QString &seccion)
{
    const std::optional<QString> nombre = seccion_odbc(linea);
    return nombre && nombre->compare(seccion, Qt::CaseInsensitive) == 0;
}

// Writes the keys into a section of an odbc.ini, found without regard to
// case as unixODBC finds it; every other line stays as it was. A missing
// section is added only with crear. A file that names the section twice, or
// a key twice in it, gets the value in every one of them: whichever a
// reader takes, it reads what was written.
void escribo_seccion(QStringList &lineas, const QString &seccion, const QList<QPair<QString, QString>> &valores,
                     bool crear)
{
    if (std::none_of(lineas.cbegin(), lineas.cend(), [&](const QString &l) { return es_seccion(l, seccion); })) {
        if (!crear)
            return;
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
            lineas << QString();
        lineas << u'[' + seccion + u']';
    }
    for (qsizetype inicio = 0; inicio < lineas.size(); ++inicio) {
        if (!es_seccion(lineas.at(inicio), seccion))
            continue;
        qsizetype fin = inicio + 1;
        while (fin < lineas.size() && !es_cabecera(lineas.at(fin)))
            ++fin;
        for (const auto &[clave, valor] : valores) {
            const QString linea = clave + u'=' + valor;
            bool hecho = false;
            for (qsizetype i = inicio + 1; i < fin; ++i) {
                const QString l = lineas.at(i);
                const qsizetype igual = l.indexOf(u'=');
                if (igual > 0 && l.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0) {
                    lineas[i] = linea;
                    hecho = true;
                }
            }
            if (!hecho) {
                // Before any blank lines that close the section.
                qsizetype donde = fin;
                while (donde > inicio + 1 && lineas.at(donde - 1).trimmed().isEmpty())
                    --donde;
                lineas.insert(donde, linea);
                ++fin;
            }
        }
        inicio = fin - 1;
    }
}

} // namespace

void creo_dsn_dna()
{
    const QString archivo = archivo_odbc_usuario();
    QStringList lineas;
    if (!leo_lineas_odbc(archivo, lineas))
        return;
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();

    QString mdb = archivo_en_carpeta(QDir::currentPath(), QStringLiteral("dna.mdb"));
    if (mdb.isEmpty())
        mdb = QDir::currentPath() + QStringLiteral("/dna.mdb");
    // The driver is named as on Windows: unixODBC finds it under that name in
    // odbcinst.ini (an installed Access driver registered so), and the name
    // tells the data layer the engine is ACCESS.
    const QString driver = QStringLiteral("Microsoft Access Driver (*.mdb)");
    escribo_seccion(lineas, QStringLiteral("DNA"),
                    {{QStringLiteral("Driver"), driver},
                     {QStringLiteral("DBQ"), texto_odbc(QFileInfo(mdb).absoluteFilePath())},
                     {QStringLiteral("DriverId"), QStringLiteral("25")},
                     {QStringLiteral("FIL"), QStringLiteral("MS Access;")},
                     {QStringLiteral("SafeTransactions"), QStringLiteral("0")},
                     {QStringLiteral("UID"), QString()}},
                    true);
    escribo_seccion(lineas, QStringLiteral("ODBC Data Sources"), {{QStringLiteral("DNA"), driver}}, false);

    grabo_lineas_odbc(archivo, lineas);
}

std::optional<QString> seccion_odbc(const QString &linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype cierre = t.indexOf(u']');
    return t.mid(1, cierre < 0 ? -1 : cierre - 1).trimmed();
}
