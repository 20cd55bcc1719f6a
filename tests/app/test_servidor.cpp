// SPDX-License-Identifier: LicenseRef-Orvelina
// A shared installation from scratch, as the README tells it: a throw-away
// PostgreSQL server of the test's own (scripts/pg-test-server), a role made
// with psql, the set-up command, and workstation processes, each with its own
// home folder, ~/.odbc.ini (the entries the set-up printed) and settings.
#include "basesviejas.h"
#include "data/dbconn.h"
#include "fakeefactservice.h"
#include "qtprinters.h"
#include "variableentorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kRol = QStringLiteral("orvelina");
const QString kClave = QStringLiteral("clave-oficina");
// How many invoices each workstation saves at once with another.
constexpr int kFacturas = 30;

struct Salida {
    int codigo = -1;
    QString salida;
    QString errores;
};

// One process to run: the program, its arguments, its environment and folder.
struct Orden {
    Orden(QString p, QStringList a) : programa(std::move(p)), argumentos(std::move(a)) {}

    QString programa;
    QStringList argumentos;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    QString carpeta;
};

// Starts the process of an order.
std::unique_ptr<QProcess> empiezo(const Orden &o)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(o.entorno);
    if (!o.carpeta.isEmpty())
        p->setWorkingDirectory(o.carpeta);
    p->start(o.programa, o.argumentos);
    return p;
}

// Waits for a started process to end and gives what it left.
Salida termino(QProcess &p)
{
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "a process did not end: " << p.program().toStdString();
    }
    Salida s;
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Runs the processes at the same time and waits for all of them.
QList<Salida> a_la_vez(const QList<Orden> &ordenes)
{
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const Orden &o : ordenes)
        procesos.push_back(empiezo(o));
    QList<Salida> salidas;
    for (auto &p : procesos)
        salidas << termino(*p);
    return salidas;
}

// Whether the condition comes to hold within a minute (a loaded machine
// takes its time), asked again every 50 ms.
bool llega(const std::function<bool()> &condicion)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > 60000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

Salida corro(const Orden &o) { return a_la_vez({o}).first(); }

QString script(const char *nombre)
{
    return qEnvironmentVariable("ORV_SOURCE_DIR") + QStringLiteral("/scripts/") + QLatin1String(nombre);
}

// The odbc.ini entries the set-up printed for each workstation.
QString entradas(const QString &salida)
{
    const qsizetype desde = salida.indexOf(QStringLiteral("[ODBC Data Sources]"));
    const qsizetype hasta = salida.indexOf(QStringLiteral("\nArranque de cada puesto: "));
    return desde < 0 || hasta < desde ? QString() : salida.mid(desde, hasta - desde + 1);
}

// The arguments of the start command it printed, after "orvelina".
QStringList arranque(const QString &salida)
{
    const auto m = QRegularExpression(QStringLiteral("Arranque de cada puesto: orvelina(.*)\n")).match(salida);
    return m.captured(1).split(u' ', Qt::SkipEmptyParts);
}

// What workstation helpers printed, a line each, split at blanks; every one
// must have ended well.
QList<QStringList> resultados(const QList<Salida> &salidas)
{
    QList<QStringList> r;
    for (const Salida &s : salidas) {
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        for (const QString &l : s.salida.split(u'\n', Qt::SkipEmptyParts))
            r << l.split(u' ');
    }
    return r;
}

// Workstations of one office, each a home folder of the test's folder.
class PuestosTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A workstation's home folder with its ~/.odbc.ini.
    QString puesto(const QString &nombre, const QString &odbcIni)
    {
        const QString home = dir_.filePath(nombre);
        QDir().mkpath(home);
        QFile f(home + QStringLiteral("/.odbc.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write(odbcIni.toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return home;
    }

    // A process of that workstation: nothing of the test's own data
    // sources or settings, only its home.
    Orden en_puesto(const QString &home, const QString &programa, const QStringList &argumentos)
    {
        Orden o{programa, argumentos};
        for (const char *v :
             {"ODBCINI", "ODBCSYSINI", "ORV_REGISTRY_FILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QT_LOGGING_RULES"})
            o.entorno.remove(QLatin1String(v));
        o.entorno.insert(QStringLiteral("HOME"), home);
        o.entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime(home));
        o.entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        o.entorno.insert(QStringLiteral("ORV_DIALOGS"), QStringLiteral("stderr"));
        o.entorno.insert(QStringLiteral("ORV_EXIT_AFTER_START"), QStringLiteral("1"));
        o.entorno.insert(QStringLiteral("ORV_PROGRAMA"), QStringLiteral(ORV_BINARIO));
        o.carpeta = home;
        return o;
    }

    // The invoice helper on the workstations at once, each saving n
    // invoices and posting them to the loopback e-invoicing service, which
    // its own settings file (orvelina.ini of its working folder) names; the
    // lines they printed, "factura KEY SERIES NUMBER CONCEPT".
    QList<QStringList> facturan_a_la_vez(const QStringList &homes, int n, const FakeEfactService &ws)
    {
        QList<Orden> ordenes;
        for (qsizetype i = 0; i < homes.size(); ++i) {
            QFile ini(homes[i] + QStringLiteral("/orvelina.ini"));
            EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
            ini.write((QStringLiteral("[EFACTURA]\nURLWS=") + ws.baseUrl() + u'\n').toUtf8());
            ini.close();
            ordenes << en_puesto(
                homes[i], QStringLiteral(ORV_PUESTO),
                {QStringLiteral("facturas"), QString::number(n), QStringLiteral("PUESTO%1").arg(i + 1)});
        }
        const QList<Salida> salidas = a_la_vez(ordenes);
        // No box but the numbers told.
        for (const Salida &s : salidas)
            EXPECT_FALSE(s.errores.contains(QStringLiteral("Error"))) << s.errores.toStdString();
        return resultados(salidas);
    }

    static QString runtime(const QString &carpeta)
    {
        const QString r = carpeta + QStringLiteral("/run");
        QDir().mkpath(r);
        QFile::setPermissions(r, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return r;
    }

    QTemporaryDir dir_;
};

// The office's e-invoicing settings on its invoicing database: the issuer,
// the test environment, the PDF folder, and a CAE range of e-Facturas from 1.
QStringList configuracion_efactura(const QString &carpetaPdf)
{
    return {
        QStringLiteral("update DGI00004 set rut = '211111110007', nombre = 'Orvelina Transportes', "
                       "direccion = 'Rambla 25 de Agosto 123', ciudad = 'Montevideo', departamento = 'Montevideo', "
                       "sucursal = '1', ambiente = 1, gen_email = 0, dirPdf = '%1' where 1=1")
            .arg(carpetaPdf),
        QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, "
                       "activo) values (1, '90111', 'A', 1, 1000, '111', '20000101', '20991231', 1)")};
}

// What workstations that saved and sent e-Facturas at once left: every key
// and CFE number given once, the numbers from 1 on without a gap, each
// invoice whole (header, its one line, its current-account movement, its
// register row with what the service answered for it, its QR and its PDF)
// and posted exactly once, with its own line. filas runs a select of one
// column on the invoicing database.
void compruebo_facturas(const QList<QStringList> &impresas, int cuantas,
                        const std::function<QStringList(const QString &)> &filas, const FakeEfactService &ws,
                        const QString &carpetaPdf)
{
    QSet<QString> claves, numeros;
    QMap<int, QString> conceptos; // by CFE number
    QStringList esperadas;
    for (const QStringList &f : impresas) {
        ASSERT_EQ(f.size(), 5) << f.join(u' ').toStdString();
        claves.insert(f[1]);
        numeros.insert(f[3]);
        conceptos.insert(f[3].toInt(), f[4]);
        // The line "PUESTOn-i" is of 100 + i pesos with 22 % VAT: in cents.
        const QString centavos = QString::number((100 + f[4].section(u'-', -1).toInt()) * 122);
        const QString codSeg = FakeEfactService::securityCode(QStringLiteral("111"), f[2], f[3].toInt());
        esperadas << QStringList{f[1],
                                 f[2],
                                 f[3],
                                 f[4],
                                 centavos,
                                 centavos,
                                 centavos,
                                 codSeg,
                                 QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?211111110007,111,") +
                                     f[2] + u',' + f[3] + u',' + codSeg}
                         .join(u'|');
    }
    EXPECT_EQ(esperadas.size(), cuantas);
    EXPECT_EQ(claves.size(), cuantas) << "a key was given to two invoices";
    EXPECT_EQ(numeros.size(), cuantas) << "a CFE number was given to two invoices";
    EXPECT_EQ(filas(QStringLiteral("select count(*) || '|' || min(numero) || '|' || max(numero) from DGI00002")),
              QStringList{QStringLiteral("%1|1|%1").arg(cuantas)})
        << "the CFE numbers have a gap";

    // Each invoice with its line, movement and register row, and nothing
    // more in those tables.
    const auto centavos = [](const char *columna) {
        return QStringLiteral("cast(round(%1 * 100) as integer)").arg(QLatin1String(columna));
    };
    QStringList guardadas =
        filas(QStringLiteral(
                  "select f.codigo || '|' || f.serie || '|' || f.numero || '|' || l.concepto || '|' || %1 || '|' || "
                  "%2 || '|' || %3 || '|' || r.CodSeg || '|' || r.Link "
                  "from TR000043 f join TR000044 l on l.numero = f.codigo "
                  "join TR000045 m on m.tipo = 'F' and m.documento = f.codigo and m.numero = f.numero "
                  "and m.cod_cli = f.cod_cli "
                  "join DGI00002 r on r.TipoDoc = 'F' and r.CodigoDoc = f.codigo and r.TipoCFE = '111' "
                  "and r.serie = f.serie and r.numero = f.numero and r.CaeId = '90240001110' "
                  "where f.TipoCFE = '111'")
                  .arg(centavos("f.total"), centavos("f.saldo"), centavos("m.importe")));
    guardadas.sort();
    esperadas.sort();
    EXPECT_EQ(guardadas, esperadas);
    const QString n = QString::number(cuantas);
    EXPECT_EQ(
        filas(QStringLiteral("select (select count(*) from TR000043) || '|' || (select count(*) from TR000044) || "
                             "'|' || (select count(*) from TR000045) || '|' || (select count(distinct numero) "
                             "from DGI00007 where tipoDoc = '111')")),
        QStringList{QStringList({n, n, n, n}).join(u'|')});

    // One post per invoice, carrying its own line.
    const QList<FakeEfactService::Request> envios = ws.requests(FakeEfactService::Route::EDoc);
    EXPECT_EQ(envios.size(), cuantas);
    QSet<int> enviadas;
    for (const FakeEfactService::Request &r : envios) {
        ASSERT_EQ(r.documents.size(), 1) << r.envelope.toStdString();
        const FakeEfactService::EnvelopeDoc &d = r.documents.first();
        EXPECT_EQ(d.tipo, QStringLiteral("111"));
        EXPECT_TRUE(r.envelope.contains(QStringLiteral("<NomItem>") + conceptos.value(d.numero, QStringLiteral("?")) +
                                        QStringLiteral("</NomItem>")))
            << d.numero << " " << r.envelope.toStdString();
        enviadas.insert(d.numero);
    }
    EXPECT_EQ(enviadas.size(), cuantas) << "an invoice was posted twice";
    EXPECT_EQ(QDir(carpetaPdf).entryList({QStringLiteral("111A*.pdf")}, QDir::Files).size(), cuantas);
}

class ServidorTest : public PuestosTest {
protected:
    void SetUp() override
    {
        PuestosTest::SetUp();
        if (HasFatalFailure())
            return;
        // The server runs as its own user, who must reach its folder.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        const Salida s = corro({QStringLiteral("bash"), {script("pg-test-server"), QStringLiteral("start"), pg()}});
        if (s.codigo != 0) {
            if (qEnvironmentVariable("ORV_TEST_REQUIRE_PG") == u"1")
                FAIL() << "no PostgreSQL server could be started: " << s.errores.toStdString();
            GTEST_SKIP() << "no PostgreSQL server could be started: " << s.errores.toStdString();
        }
        puerto_ = s.salida.trimmed();
        vigilo_servidor();
        // The README's role: it owns the office's databases.
        ASSERT_EQ(sql(QStringLiteral("postgres"),
                      QStringLiteral("create role %1 login createdb password '%2'").arg(kRol, kClave))
                      .codigo,
                  0);
    }

    void TearDown() override
    {
        if (!puerto_.isEmpty())
            corro({QStringLiteral("bash"), {script("pg-test-server"), QStringLiteral("stop"), pg()}});
    }

    QString pg() const { return dir_.filePath(QStringLiteral("pg")); }

    // The server outlives this process, and a test killed at its time-out
    // (ctest ends the process and its children, the server is neither) runs
    // no TearDown: a watcher of its own, detached from the test, stops it and
    // removes the test's folder once the process is gone and the folder is
    // still there. After a normal end the folder goes first and the watcher
    // ends within a second.
    void vigilo_servidor()
    {
        QProcess vigia;
        vigia.setProgram(QStringLiteral("bash"));
        vigia.setArguments({QStringLiteral("-c"),
                            QStringLiteral("while kill -0 \"$1\" 2>/dev/null && [ -d \"$2\" ]; do sleep 1; done; "
                                           "[ -d \"$2\" ] || exit 0; bash \"$3\" stop \"$2/pg\"; rm -rf \"$2\""),
                            QStringLiteral("vigia"), QString::number(QCoreApplication::applicationPid()),
                            dir_.path(), script("pg-test-server")});
        vigia.setStandardInputFile(QProcess::nullDevice());
        vigia.setStandardOutputFile(QProcess::nullDevice());
        vigia.setStandardErrorFile(QProcess::nullDevice());
        EXPECT_TRUE(vigia.startDetached());
    }

    // A statement through psql as the server's superuser; the rows as
    // "a|b" lines.
    Salida sql(const QString &base, const QString &sentencia)
    {
        const Salida s =
            corro({QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("-p"), puerto_, QStringLiteral("-U"), QStringLiteral("postgres"),
                    QStringLiteral("-d"), base, QStringLiteral("-c"), sentencia}});
        EXPECT_EQ(s.codigo, 0) << sentencia.toStdString() << ": " << s.errores.toStdString();
        return s;
    }
    QStringList filas(const QString &base, const QString &select)
    {
        return sql(base, select).salida.split(u'\n', Qt::SkipEmptyParts);
    }

    // Schema and rows of a database (of only these tables when given).
    QString volcado(const QString &base, const QStringList &tablas = {})
    {
        QStringList args{QStringLiteral("-h"),
                         QStringLiteral("127.0.0.1"),
                         QStringLiteral("-p"),
                         puerto_,
                         QStringLiteral("-U"),
                         QStringLiteral("postgres"),
                         base};
        for (const QString &t : tablas)
            args << QStringLiteral("-t") << QStringLiteral("public.") + t;
        const Salida s = corro({QStringLiteral("pg_dump"), args});
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        // Newer dumps carry a random key of their own.
        QStringList lineas = s.salida.split(u'\n');
        lineas.removeIf([](const QString &l) { return l.startsWith(u"\\restrict") || l.startsWith(u"\\unrestrict"); });
        return lineas.join(u'\n');
    }

    // What the server has logged so far, and the ERROR lines logged after a
    // point of it (what a statement that failed leaves there).
    QByteArray registro() const
    {
        QFile f(pg() + QStringLiteral("/server.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList errores_desde(qsizetype desde) const
    {
        QStringList r;
        for (const QByteArray &l : registro().mid(desde).split('\n'))
            if (l.contains("ERROR:"))
                r << QString::fromUtf8(l);
        return r;
    }

    // The set-up command as the README gives it.
    Orden orden_preparacion(const QStringList &mas = {})
    {
        Orden o{QStringLiteral("bash"),
                QStringList{script("setup-server"), QStringLiteral("--servidor=127.0.0.1"),
                            QStringLiteral("--puerto=") + puerto_, QStringLiteral("--usuario=") + kRol,
                            QStringLiteral("--clave=") + kClave} +
                    mas};
        o.entorno.insert(QStringLiteral("ORV_PROGRAMA"), QStringLiteral(ORV_BINARIO));
        o.entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime(dir_.path()));
        // Its working folder goes inside the test's, which the watcher
        // removes should the set-up be ended with the test.
        const QString tmp = dir_.filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        o.entorno.insert(QStringLiteral("TMPDIR"), tmp);
        return o;
    }
    Salida preparo(const QStringList &mas = {}) { return corro(orden_preparacion(mas)); }

    // Home folders for n workstations, each with the entries the set-up
    // printed as its ~/.odbc.ini.
    QStringList puestos(const QString &salidaPreparacion, int n)
    {
        QStringList homes;
        for (int i = 1; i <= n; ++i)
            homes << puesto(QStringLiteral("puesto%1").arg(i), entradas(salidaPreparacion));
        return homes;
    }

    QString puerto_;
};

TEST_F(ServidorTest, SetUpTwiceThenThreeWorkstationsReachTheirMainWindow)
{
    const qsizetype alEmpezar = registro().size();
    const Salida primera = preparo({QStringLiteral("--datos-ejemplo")});
    ASSERT_EQ(primera.codigo, 0) << primera.errores.toStdString();
    EXPECT_TRUE(primera.salida.contains(
        QStringLiteral("Base orvelina (transporte y facturación; origen de datos MIC): creada ahora")))
        << primera.salida.toStdString();
    EXPECT_TRUE(primera.salida.contains(
        QStringLiteral("Base orvelina_aduana (referencia aduanera; origen de datos dna): creada ahora")));
    EXPECT_EQ(
        filas(QStringLiteral("postgres"), QStringLiteral("select datname || ':' || pg_get_userbyid(datdba) from "
                                                         "pg_database where datname like 'orvelina%' order by 1")),
        QStringList({"orvelina:orvelina", "orvelina_aduana:orvelina"}));
    EXPECT_EQ(filas(QStringLiteral("orvelina"), QStringLiteral("select ult_act_fact from config01")),
              QStringList{"28"});
    const QString odbcIni = entradas(primera.salida);
    ASSERT_TRUE(odbcIni.contains(QStringLiteral("[MIC]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=") +
                                 puerto_ + QStringLiteral("\nDatabase=orvelina\nUsername=orvelina\nPassword=") +
                                 kClave))
        << primera.salida.toStdString();
    ASSERT_TRUE(odbcIni.contains(QStringLiteral("[dna]\n")));
    EXPECT_EQ(arranque(primera.salida), QStringList{"/ALIAS=MIC"});

    // Again: nothing is created, altered or written.
    const QString antes = volcado(QStringLiteral("orvelina")) + volcado(QStringLiteral("orvelina_aduana"));
    const Salida segunda = preparo({QStringLiteral("--datos-ejemplo")});
    ASSERT_EQ(segunda.codigo, 0) << segunda.errores.toStdString();
    EXPECT_EQ(segunda.salida.count(QStringLiteral("ya estaba; no le faltaba ninguna tabla")), 2)
        << segunda.salida.toStdString();
    EXPECT_TRUE(volcado(QStringLiteral("orvelina")) + volcado(QStringLiteral("orvelina_aduana")) == antes)
        << "the second set-up changed the databases";
    EXPECT_EQ(entradas(segunda.salida), odbcIni);

    // Three workstations start at once with the printed entries and
    // command, each reaching its main window. No statement of theirs fails
    // on the server (an index created again, a table probed), and none
    // writes the shared e-invoicing settings row.
    const QString filaConfiguracion = QStringLiteral("select xmin from DGI00004");
    const QStringList versionFila = filas(QStringLiteral("orvelina"), filaConfiguracion);
    const qsizetype registrado = registro().size();
    const QStringList homes = puestos(primera.salida, 3);
    QList<Orden> ordenes;
    for (const QString &home : homes)
        ordenes << en_puesto(home, QStringLiteral("bash"), QStringList{script("run")} + arranque(primera.salida));
    const QList<Salida> arrancados = a_la_vez(ordenes);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(arrancados[i].codigo, 0) << arrancados[i].errores.toStdString();
        EXPECT_EQ(arrancados[i].errores + arrancados[i].salida, QString());
        // Its settings are its own.
        EXPECT_TRUE(QFile::exists(homes[i] + QStringLiteral("/.config/Vexmundal/registro.ini"))) << i;
    }
    EXPECT_GT(registrado, 0) << "the server's log was not found";
    EXPECT_EQ(errores_desde(registrado), QStringList());
    EXPECT_EQ(filas(QStringLiteral("orvelina"), filaConfiguracion), versionFila);
    // Nor did the set-ups before them.
    EXPECT_EQ(errores_desde(alEmpezar), QStringList());
}

TEST_F(ServidorTest, ASecondSetUpWaitsForTheOneRunning)
{
    // Another set-up holds the server until the test lets it go: its
    // session ends with its input.
    QProcess otra;
    otra.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), puerto_, QStringLiteral("-U"),
                QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres")});
    otra.write("select pg_advisory_lock(5715725732719185473);\n");
    ASSERT_TRUE(otra.waitForBytesWritten(30000)) << otra.errorString().toStdString();
    const auto cerrojos = [&](const QString &concedidos) {
        return filas(QStringLiteral("postgres"),
                     QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and ") + concedidos);
    };
    ASSERT_TRUE(llega([&] { return cerrojos(QStringLiteral("granted")) == QStringList{"1"}; }));
    const std::unique_ptr<QProcess> preparacion = empiezo(orden_preparacion());
    // It waits behind the other one, having made nothing yet.
    EXPECT_TRUE(llega([&] { return cerrojos(QStringLiteral("not granted")) == QStringList{"1"}; }))
        << "the set-up did not wait";
    EXPECT_EQ(filas(QStringLiteral("postgres"),
                    QStringLiteral("select count(*) from pg_database where datname like 'orvelina%'")),
              QStringList{"0"});
    otra.closeWriteChannel();
    EXPECT_TRUE(otra.waitForFinished(30000));
    const Salida espera = termino(*preparacion);
    EXPECT_EQ(espera.codigo, 0) << espera.errores.toStdString();
    EXPECT_TRUE(espera.salida.startsWith(QStringLiteral("Servidor PostgreSQL 127.0.0.1:%1, rol orvelina.\n"
                                                        "Otra preparación de este servidor está en curso; se espera a "
                                                        "que termine.\n")
                                             .arg(puerto_)))
        << espera.salida.toStdString();
    EXPECT_TRUE(espera.salida.contains(
        QStringLiteral("Base orvelina (transporte y facturación; origen de datos MIC): creada ahora")))
        << espera.salida.toStdString();

    // Two set-ups at once on a server of another office: one makes
    // everything, the other waits for it and finds it made; nothing fails
    // on the server.
    const qsizetype registrado = registro().size();
    const QStringList otraOficina{QStringLiteral("--base=otra"), QStringLiteral("--base-aduana=otra_aduana")};
    const QList<Salida> dos = a_la_vez({orden_preparacion(otraOficina), orden_preparacion(otraOficina)});
    QString salidas;
    for (const Salida &s : dos) {
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(s.errores, QString());
        salidas += s.salida;
    }
    EXPECT_EQ(salidas.count(QStringLiteral("Base otra (transporte y facturación; origen de datos MIC): creada ahora")),
              1)
        << salidas.toStdString();
    EXPECT_EQ(salidas.count(QStringLiteral("ya estaba; no le faltaba ninguna tabla")), 2) << salidas.toStdString();
    EXPECT_EQ(errores_desde(registrado), QStringList());
}

TEST_F(ServidorTest, TwoWorkstationsClaimKeysCfeNumbersAndCrtsApart)
{
    const Salida instalacion = preparo({QStringLiteral("--datos-ejemplo")});
    ASSERT_EQ(instalacion.codigo, 0) << instalacion.errores.toStdString();
    const QStringList homes = puestos(instalacion.salida, 2);
    // The helper on both at once; "%1" in an argument becomes the
    // workstation's number.
    const auto a_la_vez_en_los_dos = [&](const QStringList &argumentos) {
        QList<Orden> ordenes;
        for (int i = 0; i < 2; ++i) {
            QStringList propios;
            for (const QString &a : argumentos)
                propios << QString(a).replace(QStringLiteral("%1"), QString::number(i + 1));
            ordenes << en_puesto(homes[i], QStringLiteral(ORV_PUESTO), propios);
        }
        return resultados(a_la_vez(ordenes));
    };

    // New clients saved at the same time: every key is claimed once, and
    // every client is whole.
    const QList<QStringList> clientes = a_la_vez_en_los_dos({"clientes", "40", "PUESTO%1"});
    QStringList impresos;
    QSet<QString> codigos;
    for (const QStringList &c : clientes) {
        impresos << c.value(1) + u'|' + c.value(2);
        codigos.insert(c.value(1));
    }
    EXPECT_EQ(impresos.size(), 80);
    EXPECT_EQ(codigos.size(), 80) << "a key was given to two clients";
    impresos.sort();
    QStringList guardados =
        filas(QStringLiteral("orvelina"),
              QStringLiteral("select i.codigo || '|' || i.nombre from iclientes i join tr600001 f on "
                             "f.codigo = i.codigo and f.nombre = i.nombre where i.nombre like 'PUESTO%'"));
    guardados.sort();
    EXPECT_EQ(guardados, impresos);

    // Documents numbered at the same time, each in one transaction with its
    // header's key: keys and CFE numbers are never shared, and the numbers
    // run on without a gap.
    sql(QStringLiteral("orvelina"),
        QStringLiteral("insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, "
                       "activo) values (1, '90111', 'A', 1, 1000, '111', '20000101', '20991231', 1)"));
    const QList<QStringList> cfes = a_la_vez_en_los_dos({"cfes", "30"});
    QStringList numerados;
    QSet<QString> claves, numeros;
    for (const QStringList &c : cfes) {
        numerados << c.mid(1).join(u'|');
        claves.insert(c.value(1));
        numeros.insert(c.value(3));
    }
    EXPECT_EQ(numerados.size(), 60);
    EXPECT_EQ(claves.size(), 60) << "a key was given to two documents";
    EXPECT_EQ(numeros.size(), 60) << "a CFE number was given to two documents";
    EXPECT_EQ(
        filas(QStringLiteral("orvelina"), QStringLiteral("select min(numero) || '-' || max(numero) from DGI00002")),
        QStringList{"1-60"});
    numerados.sort();
    QStringList registro =
        filas(QStringLiteral("orvelina"),
              QStringLiteral("select r.CodigoDoc || '|' || r.serie || '|' || r.numero from DGI00002 r "
                             "join TR000043 f on f.codigo = r.CodigoDoc where r.TipoCFE = '111'"));
    registro.sort();
    EXPECT_EQ(registro, numerados);

    // Both take every CRT not invoiced yet: each goes to one of them.
    QStringList pendientes = filas(QStringLiteral("orvelina"),
                                   QStringLiteral("select codigo from tr600004 where coalesce(facturado, 0) = 0"));
    pendientes.sort();
    ASSERT_FALSE(pendientes.isEmpty());
    QStringList tomados;
    for (const QStringList &c : a_la_vez_en_los_dos(QStringList{"crts"} + pendientes))
        tomados << c.value(1);
    tomados.sort();
    EXPECT_EQ(tomados, pendientes);
    EXPECT_EQ(filas(QStringLiteral("orvelina"),
                    QStringLiteral("select count(*) from tr600004 where coalesce(facturado, 0) = 0")),
              QStringList{"0"});
}

TEST_F(ServidorTest, TwoWorkstationsSaveAndSendInvoicesAtOnce)
{
    const Salida instalacion = preparo({QStringLiteral("--datos-ejemplo")});
    ASSERT_EQ(instalacion.codigo, 0) << instalacion.errores.toStdString();
    const QString carpetaPdf = dir_.filePath(QStringLiteral("pdf"));
    QDir().mkpath(carpetaPdf);
    for (const QString &s : configuracion_efactura(carpetaPdf))
        sql(QStringLiteral("orvelina"), s);
    FakeEfactService ws;
    ASSERT_TRUE(ws.isListening());
    ws.setCaeData(QStringLiteral("90240001110"), 1, 1000, QStringLiteral("2099-12-31"));

    const QList<QStringList> impresas = facturan_a_la_vez(puestos(instalacion.salida, 2), kFacturas, ws);
    compruebo_facturas(
        impresas, 2 * kFacturas, [&](const QString &s) { return filas(QStringLiteral("orvelina"), s); }, ws,
        carpetaPdf);
}

TEST_F(ServidorTest, SetUpLeavesTablesOfAnOlderReleaseToTheProgramsStart)
{
    // The office's invoicing database of an older release, already on the
    // server.
    ASSERT_EQ(sql(QStringLiteral("postgres"), QStringLiteral("create database orvelina owner ") + kRol).codigo, 0);
    {
        const QString ini = dir_.filePath(QStringLiteral("vieja.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write(QStringLiteral("[VIEJA]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\nDatabase=orvelina\n"
                               "Username=%2\nPassword=%3\n")
                    .arg(puerto_, kRol, kClave)
                    .toUtf8());
        f.close();
        VariableEntorno odbc("ODBCINI", ini.toLocal8Bit());
        DBConn vieja;
        TDBParameters p;
        p.Alias = QStringLiteral("VIEJA");
        ASSERT_TRUE(vieja.Connect(p)) << vieja.lastError().toStdString();
        creo_base_vieja(&vieja, &vieja, 19);
    }
    const QStringList existentes = filas(QStringLiteral("orvelina"),
                                         QStringLiteral("select tablename from pg_tables where schemaname = 'public'"));
    ASSERT_FALSE(existentes.isEmpty());
    const QString antes = volcado(QStringLiteral("orvelina"), existentes);

    const Salida s = preparo({QStringLiteral("--datos-ejemplo")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Tablas de una versión anterior, que esta preparación no toca: ")))
        << s.salida.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("config01 (versión 19 de 28)")));
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Datos de ejemplo: no se cargan")));
    // Only what was missing was added: every table that was there is as it was.
    EXPECT_TRUE(volcado(QStringLiteral("orvelina"), existentes) == antes) << "the set-up changed an existing table";
    EXPECT_TRUE(filas(QStringLiteral("orvelina"),
                      QStringLiteral("select count(*) from pg_tables where tablename = 'tr600004'")) ==
                QStringList{"1"});

    // The program's start brings it up to date; a set-up after it finds a
    // current database and finishes it.
    const QString home = puesto(QStringLiteral("puesto"), entradas(s.salida));
    const Salida arranque1 =
        corro(en_puesto(home, QStringLiteral("bash"), QStringList{script("run")} + arranque(s.salida)));
    ASSERT_EQ(arranque1.codigo, 0) << arranque1.errores.toStdString();
    EXPECT_EQ(filas(QStringLiteral("orvelina"), QStringLiteral("select ult_act_fact from config01")),
              QStringList{"28"});
    const Salida despues = preparo();
    ASSERT_EQ(despues.codigo, 0) << despues.errores.toStdString();
    EXPECT_FALSE(despues.salida.contains(QStringLiteral("versión anterior"))) << despues.salida.toStdString();
}

TEST_F(ServidorTest, SeparateInvoicingDatabaseAndARoleWithoutRightsToCreate)
{
    const Salida s = preparo({QStringLiteral("--base-facturacion=orvelina_fact")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(
        s.salida.contains(QStringLiteral("Base orvelina_fact (facturación; origen de datos FACT): creada ahora")));
    EXPECT_EQ(arranque(s.salida), QStringList({"/ALIAS=MIC", "/ALIAS_FACT=FACT"}));
    // The invoicing tables are in their own database.
    EXPECT_EQ(filas(QStringLiteral("orvelina_fact"), QStringLiteral("select ult_act_fact from config01")),
              QStringList{"28"});
    EXPECT_EQ(filas(QStringLiteral("orvelina"),
                    QStringLiteral("select count(*) from pg_tables where tablename = 'config01'")),
              QStringList{"0"});
    const QString home = puesto(QStringLiteral("puesto"), entradas(s.salida));
    const Salida arrancado =
        corro(en_puesto(home, QStringLiteral("bash"), QStringList{script("run")} + arranque(s.salida)));
    EXPECT_EQ(arrancado.codigo, 0) << arrancado.errores.toStdString();

    // A role that may not create databases is told how to get them.
    ASSERT_EQ(sql(QStringLiteral("postgres"), QStringLiteral("alter role %1 nocreatedb").arg(kRol)).codigo, 0);
    const Salida sinDerecho = preparo({QStringLiteral("--base-aduana=otra_aduana")});
    EXPECT_EQ(sinDerecho.codigo, 1);
    EXPECT_TRUE(
        sinDerecho.errores.contains(QStringLiteral("No se pudo crear la base de datos otra_aduana en el servidor")))
        << sinDerecho.errores.toStdString();
    EXPECT_TRUE(sinDerecho.errores.contains(QStringLiteral("«createdb -O orvelina otra_aduana»")));
}

// The embedded default shared: the sample environment's SQLite files, which
// two workstations name in their ~/.odbc.ini.
TEST_F(PuestosTest, TwoWorkstationsSaveAndSendInvoicesAtOnceOnOneSqliteFile)
{
    // The sample environment as the run command makes it.
    const QString origen = dir_.filePath(QStringLiteral("origen"));
    QDir().mkpath(origen);
    const Salida demo = corro(en_puesto(origen, QStringLiteral(ORV_BINARIO), {QStringLiteral("--demo")}));
    ASSERT_EQ(demo.codigo, 0) << demo.errores.toStdString();
    const QString carpetaDemo = origen + QStringLiteral("/.local/share/orvelina/demo");
    QFile odbcIni(carpetaDemo + QStringLiteral("/odbc.ini"));
    ASSERT_TRUE(odbcIni.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString entradasDemo = QString::fromUtf8(odbcIni.readAll());

    const QString carpetaPdf = dir_.filePath(QStringLiteral("pdf"));
    QDir().mkpath(carpetaPdf);
    const QString conexion = QStringLiteral("compartida");
    const auto filas = [&](const QString &select) {
        QSqlQuery q(QSqlDatabase::database(conexion));
        EXPECT_TRUE(q.exec(select)) << select.toStdString() << ": " << q.lastError().text().toStdString();
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
        db.setDatabaseName(carpetaDemo + u'/' + QStringLiteral("mic.sqlite"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString &s : configuracion_efactura(carpetaPdf))
            filas(s);
        EXPECT_EQ(filas(QStringLiteral("pragma journal_mode")), QStringList{QStringLiteral("wal")});
    }
    FakeEfactService ws;
    ASSERT_TRUE(ws.isListening());
    ws.setCaeData(QStringLiteral("90240001110"), 1, 1000, QStringLiteral("2099-12-31"));

    const QStringList homes{puesto(QStringLiteral("puesto1"), entradasDemo),
                            puesto(QStringLiteral("puesto2"), entradasDemo)};
    const QList<QStringList> impresas = facturan_a_la_vez(homes, kFacturas, ws);
    compruebo_facturas(impresas, 2 * kFacturas, filas, ws, carpetaPdf);
    QSqlDatabase::removeDatabase(conexion);
}

// The set-up command of a checkout answers its help and a mistaken option
// before it installs or builds anything, with the program's own messages:
// the package and build tools on its path here only leave a mark and fail.
TEST(PreparacionDesdeElRepositorio, AnswersHelpAndMistakesBeforeInstallingOrBuilding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marca = dir.filePath(QStringLiteral("llamados"));
    for (const char *herramienta : {"dpkg-query", "apt-get", "sudo", "cmake", "ninja", "cpack"}) {
        QFile f(dir.filePath(QLatin1String(herramienta)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho %1 >>'%2'\nexit 1\n").arg(QLatin1String(herramienta), marca).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const auto desdeElRepositorio = [&](const QStringList &argumentos) {
        Orden o{QStringLiteral("bash"), QStringList{script("setup-server")} + argumentos};
        o.entorno.remove(QStringLiteral("ORV_PROGRAMA"));
        o.entorno.insert(QStringLiteral("PATH"), dir.path() + u':' + o.entorno.value(QStringLiteral("PATH")));
        return corro(o);
    };
    const auto programa = [](const QStringList &argumentos) {
        return corro({QStringLiteral(ORV_BINARIO), QStringList{QStringLiteral("--preparar-servidor")} + argumentos});
    };

    const Salida ayuda = desdeElRepositorio({QStringLiteral("--servidor=s"), QStringLiteral("--help")});
    EXPECT_EQ(ayuda.codigo, 0) << ayuda.errores.toStdString();
    const Salida ayudaPrograma = programa({QStringLiteral("--help")});
    ASSERT_EQ(ayudaPrograma.codigo, 0);
    // Every option the program takes is listed.
    auto opciones = QRegularExpression(QStringLiteral("(--[a-z-]+)")).globalMatch(ayudaPrograma.salida);
    int listadas = 0;
    while (opciones.hasNext()) {
        const QString opcion = opciones.next().captured(1);
        EXPECT_TRUE(ayuda.salida.contains(opcion)) << opcion.toStdString();
        ++listadas;
    }
    EXPECT_GE(listadas, 9);

    const QStringList malas[] = {
        {QStringLiteral("--usuario=rol")},
        {QStringLiteral("--servidor=s")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario=r"), QStringLiteral("--puerto=cinco")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario=r"), QStringLiteral("--puerto=70000")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario=r"), QStringLiteral("--base=Mayus")},
        {QStringLiteral("--servidor"), QStringLiteral("s"), QStringLiteral("--usuario"), QStringLiteral("r"),
         QStringLiteral("--base-facturacion=x;drop")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario=r"), QStringLiteral("--base-aduana=orvelina")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario=r"), QStringLiteral("--otra")},
        {QStringLiteral("--servidor=s"), QStringLiteral("--usuario")},
    };
    for (const QStringList &argumentos : malas) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        const Salida s = desdeElRepositorio(argumentos);
        const Salida p = programa(argumentos);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_EQ(p.codigo, 2);
        EXPECT_EQ(s.errores.section(u'\n', 0, 0), p.errores.section(u'\n', 0, 0)) << s.errores.toStdString();
        EXPECT_EQ(s.salida, QString());
    }
    EXPECT_FALSE(QFile::exists(marca)) << "a package or build tool ran";
}

} // namespace
