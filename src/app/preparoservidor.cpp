// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/preparoservidor.h"

#include "app/datosdemo.h"
#include "app/dialogosstderr.h"
#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "app/tt.h"
#include "common/error.h"
#include "entry/mensajes.h"
#include "data/dbconn.h"
#include "data/esquemafacturacion.h"
#include "data/fuentesodbc.h"
#include "data/tablas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace {

// The driver every workstation's entries name (unixODBC's PostgreSQL driver;
// the program only reads from its name that the engine is PostgreSQL).
const QString kDriver = QStringLiteral("PostgreSQL Unicode");

// One database of the installation, with the data source that names it.
struct Fuente {
    Fuente(QString n, QString b, QList<Base> c, QString d)
        : nombre(std::move(n)), base(std::move(b)), clases(std::move(c)), descripcion(std::move(d))
    {}

    QString nombre;     // the data source
    QString base;       // the database on the server
    QList<Base> clases; // the kinds of tables it holds
    QString descripcion;
    bool creada = false; // made by this run
    std::unique_ptr<DBConn> conn;
    QStringList antes;  // its tables before this run, lower-cased
    QStringList viejas; // tables this run leaves for the program's start
};

std::vector<Fuente> fuentes_de(const OpcionesServidor &o)
{
    const bool aparte = !o.baseFacturacion.isEmpty();
    std::vector<Fuente> r;
    r.emplace_back(QStringLiteral("MIC"), o.base,
                   aparte ? QList<Base>{Base::Transporte} : QList<Base>{Base::Transporte, Base::Facturacion},
                   aparte ? QStringLiteral("transporte") : QStringLiteral("transporte y facturación"));
    r.emplace_back(QStringLiteral("dna"), o.baseAduana, QList<Base>{Base::Aduana},
                   QStringLiteral("referencia aduanera"));
    if (aparte)
        r.emplace_back(QStringLiteral("FACT"), o.baseFacturacion, QList<Base>{Base::Facturacion},
                       QStringLiteral("facturación"));
    return r;
}

// The start-up's parameters for these data sources.
QStringList parametros_inicio(const OpcionesServidor &o)
{
    QStringList p{QStringLiteral("/ALIAS=MIC")};
    if (!o.baseFacturacion.isEmpty())
        p << QStringLiteral("/ALIAS_FACT=FACT");
    return p;
}

QStringList tablas_de(DBConn *db)
{
    QStringList r;
    for (const QString &t : db->GetTableNames())
        r << t.toLower();
    return r;
}

void registro_fuente(const OpcionesServidor &o, const Fuente &f)
{
    QList<QPair<QString, QString>> claves{{QStringLiteral("Servername"), o.servidor.servidor},
                                          {QStringLiteral("Port"), QString::number(o.servidor.puerto)},
                                          {QStringLiteral("Database"), f.base},
                                          {QStringLiteral("Username"), o.servidor.usuario}};
    if (!o.servidor.clave.isEmpty())
        claves << qMakePair(QStringLiteral("Password"), o.servidor.clave);
    if (!registro_fuente_odbc(f.nombre, kDriver, claves))
        throw EOrvError(QStringLiteral("No se pudo escribir el odbc.ini de la preparación"));
}

// The tables of a database that exists already and that the program's start
// would change: declared columns missing, or an invoicing schema of an older
// release.
QStringList tablas_viejas(const Fuente &f)
{
    QStringList viejas;
    for (const Base clase : f.clases) {
        viejas << tablas_incompletas(f.conn.get(), clase);
        if (clase != Base::Facturacion)
            continue;
        const int version = version_facturacion(f.conn.get());
        if (version >= 0 && version < kUltimaActualizacion)
            viejas << QStringLiteral("config01 (versión %1 de %2)").arg(version).arg(kUltimaActualizacion);
    }
    return viejas;
}

// The program's own start-up, as a workstation runs it up to its main
// window, and the sample data when asked for.
std::optional<int> arranco_como_un_puesto(const OpcionesServidor &o)
{
    Tt t;
    if (const auto fin = t.FormCreate(parametros_inicio(o)))
        return fin;
    ObjetosGlobales &og = *t.objetos();
    crear_objetos_de_la_primera_activacion(og);
    if (o.datosEjemplo)
        cargo_datos_demo(og);
    return std::nullopt;
}

void informo_base(const Fuente &f, const QStringList &nuevas, QTextStream &salida)
{
    salida << QStringLiteral("Base %1 (%2; origen de datos %3): ").arg(f.base, f.descripcion, f.nombre);
    if (f.creada)
        salida << QStringLiteral("creada ahora, con %1 tablas.\n").arg(nuevas.size());
    else if (nuevas.isEmpty())
        salida << QStringLiteral("ya estaba; no le faltaba ninguna tabla.\n");
    else
        salida << QStringLiteral("ya estaba; tablas creadas: %1.\n").arg(nuevas.join(QStringLiteral(", ")));
    if (!f.viejas.isEmpty())
        salida << QStringLiteral("  Tablas de una versión anterior, que esta preparación no toca: %1.\n"
                                 "  El primer puesto que arranque las pone al día y crea las tablas del sistema "
                                 "que falten.\n")
                      .arg(f.viejas.join(QStringLiteral(", ")));
}

int preparo(const OpcionesServidor &o, QTextStream &salida)
{
    salida << QStringLiteral("Servidor PostgreSQL %1:%2, rol %3.\n")
                  .arg(o.servidor.servidor)
                  .arg(o.servidor.puerto)
                  .arg(o.servidor.usuario);
    // One set-up at a time: a second one waits for the first to end, and
    // then finds everything made.
    const CerrojoPreparacion cerrojo(o.servidor, [&salida] {
        salida << QStringLiteral("Otra preparación de este servidor está en curso; se espera a que termine.\n");
        salida.flush();
    });
    std::vector<Fuente> fuentes = fuentes_de(o);
    for (Fuente &f : fuentes) {
        f.creada = creo_base_postgresql(o.servidor, f.base);
        registro_fuente(o, f);
    }
    for (Fuente &f : fuentes) {
        f.conn = std::make_unique<DBConn>();
        TDBParameters p;
        p.Alias = f.nombre;
        if (!f.conn->Connect(p))
            throw EOrvError(QStringLiteral("No se pudo abrir la base %1: %2").arg(f.base, f.conn->lastError()));
        f.antes = tablas_de(f.conn.get());
        f.viejas = tablas_viejas(f);
    }
    // Missing tables only: creating them changes nothing that is there.
    for (Fuente &f : fuentes)
        for (const Base clase : f.clases)
            creo_tablas_de_otros_programas(f.conn.get(), clase);

    const bool alDia =
        std::all_of(fuentes.cbegin(), fuentes.cend(), [](const Fuente &f) { return f.viejas.isEmpty(); });
    if (alDia) {
        if (const auto fin = arranco_como_un_puesto(o))
            return *fin;
    }

    for (const Fuente &f : fuentes) {
        QStringList nuevas;
        for (const QString &t : tablas_de(f.conn.get()))
            if (!f.antes.contains(t))
                nuevas << t.toUpper();
        informo_base(f, nuevas, salida);
    }
    if (o.datosEjemplo) {
        salida << (alDia ? QStringLiteral("Datos de ejemplo: cargados (lo que ya estaba no se repite).\n")
                         : QStringLiteral("Datos de ejemplo: no se cargan sobre tablas de una versión anterior; "
                                          "vuelva a preparar el servidor después del primer arranque.\n"));
    }

    QFile ini(qEnvironmentVariable("ODBCINI"));
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EOrvError(QStringLiteral("No se pudo leer el odbc.ini de la preparación"));
    salida << QStringLiteral("\nEntradas del ~/.odbc.ini de cada puesto de trabajo "
                             "(el archivo, legible solo por su usuario: chmod 600 ~/.odbc.ini):\n\n")
           << QString::fromUtf8(ini.readAll()).trimmed() << u'\n'
           << QStringLiteral("\nArranque de cada puesto: orvelina ") << parametros_inicio(o).join(u' ') << u'\n';
    return 0;
}

} // namespace

OpcionesServidor leo_opciones_servidor(const QStringList &argumentos)
{
    OpcionesServidor o;
    o.servidor.clave = qEnvironmentVariable("PGPASSWORD");
    QString puerto = QString::number(o.servidor.puerto);
    const std::pair<const char *, QString *> conValor[] = {
        {"--servidor", &o.servidor.servidor},
        {"--puerto", &puerto},
        {"--usuario", &o.servidor.usuario},
        {"--clave", &o.servidor.clave},
        {"--base", &o.base},
        {"--base-aduana", &o.baseAduana},
        {"--base-facturacion", &o.baseFacturacion},
    };
    const auto falla = [&o](const QString &error) {
        o.error = error;
        return o;
    };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        if (a == u"-h" || a == u"--help") {
            o.ayuda = true;
            return o;
        }
        if (a == u"--datos-ejemplo") {
            o.datosEjemplo = true;
            continue;
        }
        const QString nombre = a.section(u'=', 0, 0);
        QString *destino = nullptr;
        for (const auto &[opcion, campo] : conValor)
            if (nombre == QLatin1String(opcion))
                destino = campo;
        if (!destino)
            return falla(QStringLiteral("Opción desconocida: ") + a);
        if (a.contains(u'='))
            *destino = a.section(u'=', 1);
        else if (i + 1 < argumentos.size())
            *destino = argumentos.at(++i);
        else
            return falla(QStringLiteral("Falta el valor de ") + nombre);
    }

    if (o.servidor.servidor.isEmpty())
        return falla(QStringLiteral("Falta --servidor: el nombre o la dirección del servidor PostgreSQL"));
    if (o.servidor.usuario.isEmpty())
        return falla(QStringLiteral("Falta --usuario: el rol dueño de las bases de datos"));
    bool ok = false;
    o.servidor.puerto = puerto.toInt(&ok);
    if (!ok || o.servidor.puerto <= 0 || o.servidor.puerto > 65535)
        return falla(QStringLiteral("Puerto no válido: ") + puerto);
    QStringList bases{o.base, o.baseAduana};
    if (!o.baseFacturacion.isEmpty())
        bases << o.baseFacturacion;
    for (const QString &b : bases)
        if (!nombre_de_base_valido(b))
            return falla(QStringLiteral("Nombre de base de datos no válido: «%1» (minúsculas, cifras y _)").arg(b));
    if (bases.removeDuplicates() > 0)
        return falla(QStringLiteral("Cada base de datos debe tener su propio nombre"));
    return o;
}

QString texto_ayuda_servidor()
{
    return QStringLiteral(
        "Uso: orvelina --preparar-servidor --servidor=nombre --usuario=rol [opciones]\n"
        "\n"
        "Prepara un servidor PostgreSQL para una instalación con varios puestos: crea las bases\n"
        "que falten, les da las tablas que falten sin tocar las que ya están y muestra las\n"
        "entradas del ~/.odbc.ini de cada puesto. Puede ejecutarse de nuevo sin cambiar nada.\n"
        "\n"
        "  --servidor=nombre         nombre o dirección del servidor, tal como lo ven los puestos\n"
        "  --puerto=n                puerto del servidor (por omisión 5432)\n"
        "  --usuario=rol             rol dueño de las bases, con el que se conecta cada puesto\n"
        "  --clave=clave             clave del rol (por omisión la de PGPASSWORD)\n"
        "  --base=nombre             base de transporte y facturación (por omisión orvelina)\n"
        "  --base-aduana=nombre      base de referencia aduanera (por omisión orvelina_aduana)\n"
        "  --base-facturacion=nombre una base de facturación aparte (por omisión, en la de transporte)\n"
        "  --datos-ejemplo           carga los datos de ejemplo\n"
        "  -h, --help                muestra esta ayuda y termina\n");
}

int preparo_servidor(const OpcionesServidor &o, QTextStream &salida)
{
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        mensaje_error(QStringLiteral("No se pudo crear una carpeta temporal: ") + carpeta.errorString());
        return 1;
    }
    // The set-up's own odbc.ini, settings and working folder: the
    // administrator's stay as they are.
    const QString previa = QDir::currentPath();
    qputenv("ODBCINI", carpeta.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", carpeta.path().toLocal8Bit());
    qputenv("ORV_REGISTRY_FILE", carpeta.filePath(QStringLiteral("registro.ini")).toLocal8Bit());
    QDir::setCurrent(carpeta.path());
    int codigo = 1;
    try {
        codigo = preparo(o, salida);
    } catch (const std::exception &e) {
        mensaje_error(QStringLiteral("No se pudo preparar el servidor:\n") + exceptionText(e));
    }
    salida.flush();
    QDir::setCurrent(previa);
    return codigo;
}

int preparo_servidor_en_consola(int argc, char **argv, const QStringList &argumentos)
{
    const OpcionesServidor o = leo_opciones_servidor(argumentos);
    if (o.ayuda) {
        QTextStream(stdout) << texto_ayuda_servidor();
        return 0;
    }
    if (!o.error.isEmpty()) {
        QTextStream(stderr) << o.error << "\nPruebe «orvelina --preparar-servidor --help».\n";
        return 2;
    }
    // Nothing is shown: no display is needed (the server's console will do).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvelina"));
    static DialogosStderr dialogos;
    orv::setDialogs(&dialogos);
    QTextStream salida(stdout);
    return preparo_servidor(o, salida);
}
