// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/tt.h"

#include "app/fabricaobjetos.h"
#include "app/objetosglobales.h"
#include "common/errorsistema.h"
#include "common/httpsclient.h"
#include "entry/mensajes.h"
#include "common/serviciosweb.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "data/actualizacionesfacturacion.h"
#include "data/campos.h"
#include "data/esquemafacturacion.h"
#include "data/fuentesodbc.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "masterdata/bancosviejos.h"
#include "masterdata/configuracion.h"
#include "masterdata/tclientefacturacion.h"
#include "transport/mic.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QUrl>
#include <thread>
#include <tuple>

// Off below warnings unless QT_LOGGING_RULES asks ("orv.app.info=true"): a
// failed connection reaches the clerk as its message.
Q_LOGGING_CATEGORY(lcApp, "orv.app", QtWarningMsg)

const QString kArchivoAduana = QStringLiteral("dna.sqlite");

namespace {

const QString kUsuario = QStringLiteral("sysdba");
const QString kPassword = QStringLiteral("plowridge");

// The connection message, with the database file that was not found when
// that was the failure (a share that is not mounted).
QString mensaje_conexion(const QString &mensaje, const DBConn &conn)
{
    const QString archivo = conn.archivoNoEncontrado();
    if (!archivo.isEmpty())
        return mensaje + QStringLiteral("\nNo se encuentra ") + archivo;
    // The engine's reason (a server that does not answer, a refused user, a
    // file that is no database) tells support what to mend.
    const QString causa = conn.lastError().trimmed();
    return causa.isEmpty() ? mensaje : mensaje + u'\n' + causa;
}

// What a start on a site without another program's tables says: the data
// source, the tables, and how a new shared installation gets them. Empty when
// none is missing.
QString tablas_que_faltan(DBConn *conn, Base base, const QString &fuente)
{
    const QStringList faltan = tablas_de_otros_programas_faltantes(conn, base);
    if (faltan.isEmpty())
        return QString();
    const QString cuales = faltan.size() == 1
                               ? QStringLiteral("le falta la tabla ") + faltan.first()
                               : QStringLiteral("le faltan las tablas ") + faltan.join(QStringLiteral(", "));
    return QStringLiteral("No se pudo iniciar el sistema:\n"
                          "A la base de datos %1 %2, que crea el programa de transporte y aduana.\n"
                          "En una instalación compartida nueva, créelas con «scripts/setup-server» "
                          "(orvelina --preparar-servidor), que solo agrega lo que falta; el README explica los pasos.")
        .arg(fuente, cuales);
}

void parametros_conexion(const QString &alias, TDBAccess tipo)
{
    DBParameters.Alias = alias;
    DBParameters.Username = kUsuario;
    DBParameters.Password = kPassword;
    DBParameters.Tipo = tipo;
    DBParameters.Path.clear();
}

// The record parametros_conexion leaves, without touching the global one.
TDBParameters parametros_de(const QString &alias, TDBAccess tipo)
{
    TDBParameters p = DBParameters;
    p.Alias = alias;
    p.Username = kUsuario;
    p.Password = kPassword;
    p.Tipo = tipo;
    p.Path.clear();
    return p;
}

} // namespace

QString archivo_aduana() { return QDir::current().filePath(kArchivoAduana); }

ParametrosInicio leo_parametros(const QStringList &parametros)
{
    ParametrosInicio p;
    for (const QString &parametro : parametros) {
        if (parametro.isEmpty())
            break;
        const QString texto = parametro.toUpper();
        const QString nombre = doy_token(texto, 1, u'=', true);
        if (nombre == u"/ALIAS")
            p.alias = doy_token(texto, 2, u'=', true);
        else if (nombre == u"/ALIAS_FACT")
            p.aliasFact = doy_token(texto, 2, u'=', true);
        else if (nombre == u"/TABLAS")
            p.tablas = true;
    }
    return p;
}

std::optional<TDBAccess> capa_de_dbd(const QString &dbd)
{
    if (dbd == u"ADO")
        return BDAdo;
    if (dbd == u"SQL")
        return BDSqlConn;
    if (dbd == u"FDC" || dbd == u"BDE")
        return BDFireDac;
    return std::nullopt;
}

QString script_de_tablas(Motor motor)
{
    return motor == Motor::SqlServer ? QStringLiteral("tablasMICSql.txt") : QStringLiteral("tablasMICIB.txt");
}

Tt::Tt() = default;

Tt::~Tt()
{
    if (ObjetosGlobales::instancia() == objetos_.get())
        ObjetosGlobales::instalo(nullptr);
}

namespace {

// A new connection opened with those parameters; false when it could not be.
bool abro(std::unique_ptr<DBConn> &conn, TDBParameters &parametros, const QString &nombre)
{
    conn = std::make_unique<DBConn>();
    if (conn->Connect(parametros, nombre))
        return true;
    qCInfo(lcApp).noquote() << "connection" << nombre << "to" << parametros.Alias << "failed:" << conn->lastError();
    return false;
}

} // namespace

bool Tt::conecto(std::unique_ptr<DBConn> &conn, const QString &nombre) { return abro(conn, DBParameters, nombre); }

AperturaConexiones::AperturaConexiones(const QStringList &parametros_) : parametros(parametros_)
{
    const ParametrosInicio p = leo_parametros(parametros);
    const QString aliasFact = p.aliasFact.isEmpty() ? p.alias : p.aliasFact;
    // An unknown layer leaves the record's, which is ADO by then.
    const TDBAccess capa = capa_de_dbd(doy_tipo_bd()).value_or(BDAdo);
    paraMic = parametros_de(p.alias, capa);
    paraAduana = parametros_de(QStringLiteral("dna"), BDAdo);
    paraFact = parametros_de(aliasFact, capa);
    DBConn::preparo_aperturas_simultaneas();
    QThread *principal = QThread::currentThread();
    const auto abro_aparte = [principal](std::unique_ptr<DBConn> &conn, TDBParameters parametros, const QString &nombre,
                                         bool &abierta) {
        return std::thread([&conn, parametros, nombre, principal, &abierta]() mutable {
            abierta = abro(conn, parametros, nombre);
            if (abierta)
                conn->adelanto_catalogo();
            conn->paso_a_hilo(principal);
        });
    };
    hiloMic_ = abro_aparte(mic, paraMic, QStringLiteral("__mic_fact"), micAbierta);
    hiloAduana_ = abro_aparte(aduana, paraAduana, QStringLiteral("__aduana_brindoza"), aduanaAbierta);
    hiloFact_ = abro_aparte(fact, paraFact, QStringLiteral("_FACT"), factAbierta);
}

AperturaConexiones::~AperturaConexiones() { espero(); }

void AperturaConexiones::espero()
{
    for (std::thread *hilo : {&hiloMic_, &hiloAduana_, &hiloFact_})
        if (hilo->joinable())
            hilo->join();
}

std::optional<int> Tt::FormCreate(const QStringList &parametros, AperturaConexiones *apertura)
{
    datos_remolque_ampliados = false;
    const ParametrosInicio p = leo_parametros(parametros);
    const QString aliasFact = p.aliasFact.isEmpty() ? p.alias : p.aliasFact;
    // An unknown layer leaves the record's, which is ADO by then.
    const TDBAccess capa = capa_de_dbd(doy_tipo_bd()).value_or(BDAdo);

    // The connections, opened at once (see AperturaConexiones); their
    // failures are told in the order they always were, and the customs
    // reference file is tried only after its data source failed.
    std::optional<AperturaConexiones> propia;
    if (!apertura || apertura->parametros != parametros)
        apertura = &propia.emplace(parametros);
    apertura->espero();
    mic_ = std::move(apertura->mic);
    aduana_ = std::move(apertura->aduana);
    fact_ = std::move(apertura->fact);
    const TDBParameters paraMic = apertura->paraMic;
    const TDBParameters paraAduana = apertura->paraAduana;
    const bool aduanaAbierta = apertura->aduanaAbierta;
    const bool factAbierta = apertura->factAbierta;
    if (!apertura->micAbierta) {
        DBParameters = paraMic;
        mensaje_error(mensaje_conexion(QStringLiteral("No se pudo conectar a base de datos en Objetos"), *mic_));
        return 1;
    }

    DBParameters = paraAduana;
    QString fuenteAduana = QStringLiteral("del origen de datos «dna»");
    if (!aduanaAbierta) {
        DBParameters.Path = archivo_aduana();
        if (!conecto(aduana_, QStringLiteral("__aduana_brindoza"))) {
            // A missing file is named; one that is there but does not open
            // says why instead.
            mensaje_error(mensaje_conexion(QStringLiteral("No se pudo conectar a base de datos de Aduana"), *aduana_));
            return 1;
        }
        // Later starts find the file through the data source.
        registro_fuente_sqlite(QStringLiteral("DNA"), DBParameters.Path);
        fuenteAduana = QStringLiteral("del archivo ") + DBParameters.Path;
    }

    parametros_conexion(aliasFact, capa);
    if (!factAbierta) {
        mensaje_error(mensaje_conexion(QStringLiteral("No se pudo conectar a base de datos de Facturacion"), *fact_));
        return 1;
    }

    if (p.tablas) {
        const QStringList fallas = crear_tablas_de_facturacion();
        if (!fallas.isEmpty())
            mensaje_error(QStringLiteral("No se pudieron crear las tablas:\n") + fallas.join(u'\n'));
        informo(QStringLiteral("La aplicacion se cerrara."));
        return fallas.isEmpty() ? 0 : 1;
    }

    // The checks and upgrades below ask for the columns of every declared
    // table: each connection's columns are read once, in one statement
    // (the one read as it opened).
    columnasArranque_.emplace(std::initializer_list<const DBConn *>{mic_.get(), aduana_.get(), fact_.get()});
    // (let go at the end unless kept for the main window's first activation)
    struct Suelto {
        Tt &tt;
        ~Suelto()
        {
            if (!tt.conservo_columnas)
                tt.suelto_columnas();
        }
    } suelto{*this};
    // Nothing is created or upgraded on a site that another program has not
    // made whole.
    for (const auto &[conn, base, fuente] :
         {std::tuple{mic_.get(), Base::Transporte, QStringLiteral("del origen de datos «%1»").arg(p.alias)},
          std::tuple{aduana_.get(), Base::Aduana, fuenteAduana}}) {
        if (const QString falta = tablas_que_faltan(conn, base, fuente); !falta.isEmpty()) {
            mensaje_error(falta);
            return 1;
        }
    }

    preparo_actualizaciones();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        actualizaciones_->actualizo_esquema();
        objetos_ = std::make_unique<ObjetosGlobales>();
        objetos_->mic = mic_.get();
        objetos_->fact = fact_.get();
        objetos_->aduana = aduana_.get();
        objetos_->actualizaciones = actualizaciones_.get();
        ObjetosGlobales::instalo(objetos_.get());
        crear_objetos_globales(*objetos_);
        // Columns the MIC tables could not widen are told; the start goes on.
        for (const QString &aviso : std::as_const(objetos_->manifiestos->avisos))
            mensaje_error(aviso);
        objetos_->configEFact->cargo();
        objetos_->configuracion->cargo();
    } catch (const std::exception &e) {
        // Nothing may run with missing objects: the program ends here.
        QGuiApplication::restoreOverrideCursor();
        if (const auto *sistema = dynamic_cast<const EErrorSistema *>(&e))
            muestro_error_sistema(*sistema);
        mensaje_error(QStringLiteral("No se pudo iniciar el sistema:\n") + exceptionText(e));
        return 1;
    }
    QGuiApplication::restoreOverrideCursor();
    return std::nullopt;
}

void Tt::preparo_actualizaciones()
{
    actualizaciones_ = std::make_unique<ActualizacionesFacturacion>(fact_.get(), mic_.get(), aduana_.get());
    actualizaciones_->bancosViejos = [] {
        BancosViejos lista;
        lista.cargo();
        QList<QPair<int, QString>> bancos;
        for (int i = 0; i < lista.count(); ++i)
            bancos.append({int(lista.get_item(i).Codigo), lista.get_item(i).Nombre});
        return bancos;
    };
    DBConn *mic = mic_.get();
    actualizaciones_->altaCliente = [mic](const TClienteRecord &r, int codigo) {
        TClienteFacturacion cliente(mic);
        cliente.inicializo();
        cliente.Nombre = r.nombre;
        cliente.Direccion = r.domicilio;
        cliente.NumeroDocumento = r.nro_doc;
        cliente.TipoDocumento = r.tipo_doc;
        cliente.Pais = r.pais;
        cliente.NumeroTelefono = r.telefono;
        cliente.diasCredito = 30;
        TImpQuery q(mic);
        // A client new to both tables (one the old client table alone knew)
        // gets, as every client save writes, a freight row under its code:
        // the document forms offer a client by the two together. The code
        // is one neither table uses, so that no other party's freight row
        // is taken for this client's.
        const bool nuevo = codigo == 0;
        sql::aseguro_tabla(q, tablas::TR600001);
        Transaccion transaccion(mic);
        if (nuevo)
            codigo = 1 + std::max(sql::doy_entero(q, {QStringLiteral("select max(codigo) from IClientes")}),
                                  sql::doy_entero(q, {QStringLiteral("select max(codigo) from TR600001")}));
        cliente.Codigo = q.ProximoCodigo(QStringLiteral("IClientes"), codigo, QStringLiteral("codigo"));
        if (cliente.Codigo == 0 || !cliente.salvo(false))
            throw EOrvError(QStringLiteral("No se pudo dar de alta el cliente ") + r.nombre);
        if (nuevo && !sql::hay_fila(q, {QStringLiteral("select codigo from TR600001"),
                                        QStringLiteral("where codigo=") + sql::num(cliente.Codigo)}))
            // Billed: the client has invoices.
            sql::inserto_fila(q, {tablas::TR600001,
                                  {Campo::fijo("codigo", cliente.Codigo), Campo::fijo("nombre", r.nombre),
                                   Campo::fijo("domicilio", r.domicilio), Campo::fijo("pais", r.pais),
                                   Campo::fijo("tipo_doc", r.tipo_doc), Campo::fijo("nro_doc", r.nro_doc),
                                   Campo::fijo("CIUNOM", r.ciunom), Campo::fijo("telefono", r.telefono),
                                   Campo::fijo("telefono2", r.telefono2), Campo::fijo("fax", r.fax),
                                   Campo::fijo("contacto", r.contacto), Campo::fijo("contacto2", r.contacto2),
                                   Campo::fijo("mail", r.mail), Campo::fijo("despachante", r.despachante.toInt()),
                                   Campo::fijo("facturacion", 1)}});
        transaccion.confirmo();
        return cliente.Codigo;
    };
}

QStringList Tt::crear_tablas_de_facturacion()
{
    const QString url = TServiciosWeb::tablas(script_de_tablas(fact_->motor));
    THttpsClient http;
    const QString cuerpo = http.Get(url);
    // The maker's host may be written with its login: the report names the
    // address without it.
    const QString direccion = QUrl(url).toDisplayString(QUrl::RemoveUserInfo);
    if (http.httpRes != 200) {
        const QString motivo =
            http.ultimo_error().isEmpty() ? QStringLiteral("HTTP %1").arg(http.httpRes) : http.ultimo_error();
        return {QStringLiteral("No se pudo obtener ") + direccion + QStringLiteral(": ") + motivo};
    }
    QStringList lineas = cuerpo.split(u'\n');
    for (QString &l : lineas) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    if (std::all_of(lineas.cbegin(), lineas.cend(), [](const QString &l) { return l.trimmed().isEmpty(); }))
        return {QStringLiteral("El script ") + direccion + QStringLiteral(" esta vacio")};
    return ejecuto_script_tablas(fact_.get(), lineas);
}
