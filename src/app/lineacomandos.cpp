// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/lineacomandos.h"

namespace {

// The toolkit's options (QGuiApplication, QApplication and the X11
// platform), with whether a value follows.
struct OpcionQt {
    const char *nombre;
    bool valor;
};
constexpr OpcionQt kOpcionesQt[] = {
    {"-platform", true},        {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},        {"-qwindowtitle", true},  {"-session", true},
    {"-style", true},           {"-stylesheet", true},         {"-display", true},       {"-geometry", true},
    {"-reverse", false},        {"-widgetcount", false},       {"-nograb", false},       {"-dograb", false},
    {"-sync", false},
};

const OpcionQt *opcion_qt(const QString &argumento)
{
    // The toolkit also takes its options with two dashes and "-style=x".
    QString nombre = argumento.startsWith(QLatin1String("--")) ? argumento.mid(1) : argumento;
    nombre = nombre.section(u'=', 0, 0);
    for (const OpcionQt &o : kOpcionesQt)
        if (nombre == QLatin1String(o.nombre))
            return &o;
    return nullptr;
}

} // namespace

LineaComandos leo_linea_comandos(const QStringList &argumentos)
{
    LineaComandos l;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        if (a == u"--demo") {
            l.demo = true;
        } else if (a.startsWith(QLatin1String("--servicio-efactura="))) {
            l.servicioEfactura = a.section(u'=', 1);
        } else if (a == u"--preparar-servidor") {
            l.accion = LineaComandos::PreparoServidor;
            l.parametros = argumentos.mid(i + 1);
            return l;
        } else if (a == u"-h" || a == u"--help") {
            l.accion = LineaComandos::Ayuda;
            return l;
        } else if (a == u"-v" || a == u"--version") {
            l.accion = LineaComandos::Version;
            return l;
        } else if (!a.startsWith(u'-')) {
            l.parametros << a;
        } else if (const OpcionQt *o = opcion_qt(a)) {
            if (o->valor && !a.contains(u'='))
                ++i; // its value
        } else {
            l.accion = LineaComandos::Error;
            l.error = QStringLiteral("Opción desconocida: ") + a;
            return l;
        }
    }
    return l;
}

QString texto_ayuda()
{
    return QStringLiteral(
        "Uso: orvelina [opciones] [/ALIAS=origen] [/ALIAS_FACT=origen] [/TABLAS]\n"
        "\n"
        "Facturación Orvelina: facturación electrónica del transporte internacional por carretera.\n"
        "\n"
        "  /ALIAS=origen       origen de datos ODBC de la base de transporte (por omisión MIC)\n"
        "  /ALIAS_FACT=origen  origen de datos de la base de facturación (por omisión el de /ALIAS)\n"
        "  /TABLAS             crea las tablas de facturación con el script del fabricante y termina\n"
        "  --demo              arranca sobre el entorno de ejemplo, con bases, orígenes de datos\n"
        "                      y configuración propios en ~/.local/share/orvelina/demo\n"
        "  --servicio-efactura=URL\n"
        "                      con --demo, envía los CFE del ejemplo al servicio de facturación\n"
        "                      electrónica de esa dirección (ambiente de pruebas)\n"
        "  --preparar-servidor prepara un servidor PostgreSQL compartido por varios puestos\n"
        "                      (--preparar-servidor --help muestra sus opciones)\n"
        "  -h, --help          muestra esta ayuda y termina\n"
        "  -v, --version       muestra la versión y termina\n"
        "\n"
        "Los orígenes de datos se leen de ~/.odbc.ini y /etc/odbc.ini (unixODBC).\n"
        "QT_LOGGING_RULES='orv.*=true' muestra en la terminal las sentencias SQL que fallan.\n");
}
