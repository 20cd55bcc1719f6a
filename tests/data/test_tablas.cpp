// SPDX-License-Identifier: LicenseRef-Orvelina
// The declared tables: the statements each engine receives for every one of
// them (PostgreSQL mistakes show on a machine that only runs SQLite), their
// creation, and every declared column written and read back through the
// field bindings on both engines.
#include "data/campos.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "antesdesentencia.h"
#include "qtprinters.h"
#include "testdb.h"

#include <QFile>
#include <QLoggingCategory>
#include <deque>

using namespace sql;

namespace {

QStringList leo_esperado(const QString &archivo)
{
    QFile f(qEnvironmentVariable("ORV_TEST_DATA") + u'/' + archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + f.fileName()};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(Tablas, StatementsOfEveryDeclaredTableMatchTheExpectedFileOfEachEngine)
{
    const struct {
        Base base;
        const char *nombre;
    } bases[] = {{Base::Transporte, "transporte"}, {Base::Facturacion, "facturacion"}, {Base::Aduana, "aduana"}};
    for (const auto &b : bases) {
        for (const auto &[motor, sufijo] :
             {std::pair{Motor::Sqlite, "sqlite"}, std::pair{Motor::Postgresql, "postgresql"}}) {
            // A table added to a list needs its statements in the file too.
            const QString archivo =
                QStringLiteral("tablas_%1_%2.sql").arg(QLatin1String(b.nombre), QLatin1String(sufijo));
            SCOPED_TRACE(("tests/data/data/" + archivo).toStdString());
            QStringList real;
            for (const Tabla *t : tablas_de(b.base))
                real << ddl(*t, motor);
            EXPECT_EQ(real, leo_esperado(archivo));
        }
    }
}

TEST(Tablas, EveryTableIsDeclaredOnceWithItsKeyAmongItsColumns)
{
    for (Base b : {Base::Transporte, Base::Facturacion, Base::Aduana}) {
        QStringList nombres;
        for (const Tabla *t : tablas_de(b)) {
            EXPECT_FALSE(nombres.contains(t->nombre(), Qt::CaseInsensitive)) << t->nombre().toStdString();
            nombres << t->nombre();
            EXPECT_EQ(tabla_declarada(t->nombre().toLower(), b), t);
            for (const Indice &i : t->indices())
                for (const QString &c : i.columnas)
                    EXPECT_NE(t->columna(c), nullptr) << t->nombre().toStdString() << " " << c.toStdString();
        }
    }
    EXPECT_EQ(tabla_declarada(QStringLiteral("NO_EXISTE")), nullptr);
    EXPECT_EQ(tabla_declarada(QStringLiteral("tr600028")), &tablas::TR600028);
    EXPECT_EQ(tabla_declarada(QStringLiteral("IMPTE010"), Base::Aduana), &tablas::IMPTE010);
    EXPECT_EQ(tabla_declarada(QStringLiteral("IMPTE010"), Base::Transporte), &tablas::IMPTE010_imagenes);
}

// A value of each kind that a careless conversion would change: a quote and
// accented letters in texts as wide as the column, a fraction, a date.
struct Valores {
    std::deque<int> enteros;
    std::deque<double> reales;
    std::deque<QString> textos;
    std::deque<QDateTime> fechas;

    QList<Campo> campos(const Tabla &t)
    {
        QList<Campo> c;
        int n = 0;
        for (const Columna &col : t.columnas()) {
            const QByteArray latin = col.nombre.toLatin1();
            const char *nombre = latin.constData();
            ++n;
            switch (col.tipo) {
            case Tipo::Entero:
                c << Campo(nombre, enteros.emplace_back(1000 + n));
                break;
            case Tipo::Real:
                c << Campo(nombre, reales.emplace_back(-1234.5 - n));
                break;
            case Tipo::Texto:
                c << Campo(nombre,
                           textos.emplace_back(
                               QStringLiteral("O'ñ%1abcdefghijklmnopqrstuvwxyz").arg(n).repeated(20).left(col.largo)));
                break;
            case Tipo::FechaTexto:
            case Tipo::Fecha:
                c << Campo(nombre, fechas.emplace_back(QDate(2024, 3, 5).addDays(n).startOfDay()));
                break;
            case Tipo::FechaHora:
                c << Campo(nombre, fechas.emplace_back(QDateTime(QDate(2024, 3, 5), QTime(14, 30, n % 60))));
                break;
            }
        }
        return c;
    }
};

QStringList como_texto(const Valores &v)
{
    QStringList r;
    for (int e : v.enteros)
        r << QString::number(e);
    for (double d : v.reales)
        r << QString::number(d, 'f', 6);
    for (const QString &s : v.textos)
        r << s;
    for (const QDateTime &f : v.fechas)
        r << f.toString(Qt::ISODate);
    return r;
}

class TablasTest : public DbTest {};

TEST_P(TablasTest, EveryDeclaredTableIsCreatedAsDeclaredAndEveryColumnRoundTrips)
{
    // Each database of its own: two of them may use one name (IMPTE010).
    for (const auto &[b, alias] : {std::pair{Base::Transporte, "TESTDB"}, std::pair{Base::Facturacion, "FACT"},
                                   std::pair{Base::Aduana, "DNA"}}) {
        DBConn *base = b == Base::Transporte ? db() : extraDb(QLatin1String(alias));
        for (const Tabla *t : tablas_de(b)) {
            SCOPED_TRACE(t->nombre().toStdString());
            TImpQuery q(base);
            const Creacion c = aseguro_tabla(q, *t);
            EXPECT_TRUE(c.creada);
            QStringList declaradas;
            for (const Columna &col : t->columnas())
                declaradas << col.nombre.toLower();
            EXPECT_EQ(columnas_tabla(base, t->nombre()), declaradas);
            for (const Indice &i : t->indices())
                EXPECT_TRUE(existe_indice(base, i.nombre)) << i.nombre.toStdString();

            Valores escritos;
            inserto_fila(q, Campos(*t, escritos.campos(*t)));
            Valores leidos;
            const Campos campos(*t, leidos.campos(*t));
            campos.reinicio();
            ASSERT_TRUE(cargo_fila(q, campos, {}));
            EXPECT_EQ(como_texto(leidos), como_texto(escritos));

            // Nothing more to do on a second look.
            const Creacion otra = aseguro_tabla(q, *t);
            EXPECT_FALSE(otra.creada);
            EXPECT_TRUE(otra.agregadas.isEmpty());
        }
    }
}

TEST_P(TablasTest, AnOlderTableGetsTheColumnsItLacksAndAnotherProgramsTableLacksOurs)
{
    exec(db(), QStringLiteral("create table TR600028 (codigo integer, nombre varchar(240))"));
    exec(db(), QStringLiteral("insert into TR600028 (codigo, nombre) values (7, 'VIEJO')"));
    TImpQuery q(db());
    const Creacion c = aseguro_tabla(q, tablas::TR600028);
    EXPECT_FALSE(c.creada);
    EXPECT_EQ(c.agregadas, QStringList({"direccion", "telefono1", "nro_doc", "pais", "tipo_doc"}));
    EXPECT_TRUE(c.nueva(QStringLiteral("PAIS")));
    EXPECT_FALSE(c.nueva(QStringLiteral("nombre")));
    EXPECT_EQ(doy_texto(q, {"select nombre from TR600028 where codigo=7"}), QStringLiteral("VIEJO"));

    creo_tablas_de_otros_programas(db(), Base::Aduana);
    EXPECT_FALSE(existe_columna(db(), "DUA00016", "granel"));
    EXPECT_FALSE(existe_tabla(db(), "DUA00007")); // a data object's table: its object makes it
    EXPECT_EQ(aseguro_tabla(q, tablas::DUA00016).agregadas, QStringList{"granel"});
}

// The table list is read from the engine once per connection: tables the
// program makes, indexes and added columns keep it; a table another
// workstation made after it was read shows in the create it refuses.
TEST_P(TablasTest, EnsuringTablesReadsTheTableListOnceAndLearnsOfAnotherWorkstationsTable)
{
    TImpQuery q(db());
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("TR600028")));
    const int lecturas = db()->lecturas_de_tablas();
    for (const Tabla *t : {&tablas::TR600028, &tablas::TR600005, &tablas::TR000043}) {
        SCOPED_TRACE(t->nombre().toStdString());
        EXPECT_TRUE(aseguro_tabla(q, *t).creada);
        EXPECT_TRUE(existe_tabla(db(), t->nombre().toLower()));
    }
    exec(db(), QStringLiteral("alter table TR600028 add extra integer"));
    exec(db(), QStringLiteral("drop table TR600005"));
    EXPECT_FALSE(db()->conoce_tabla(QStringLiteral("TR600005")));
    EXPECT_TRUE(db()->conoce_tabla(QStringLiteral("tr600028")));
    EXPECT_EQ(db()->lecturas_de_tablas(), lecturas);

    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    exec(otra.get(), QStringLiteral("create table TR600005 (codigo integer, matricula varchar(20))"));
    const Creacion c = aseguro_tabla(q, tablas::TR600005);
    EXPECT_FALSE(c.creada);
    EXPECT_TRUE(existe_tabla(db(), QStringLiteral("TR600005")));
    EXPECT_EQ(db()->lecturas_de_tablas(), lecturas + 1);
}

// While the start-up holds the columns, checking every declared table of an
// up-to-date database on a server reads the column catalogue once; what the program
// changes and what another workstation adds are still seen, and once the
// hold ends the catalogue is asked again.
TEST_P(TablasTest, HeldColumnsAreReadOnceAndStillSeeChangesOfTheProgramAndOfOthers)
{
    TImpQuery q(db());
    for (const Tabla *t : tablas_de(Base::Transporte))
        aseguro_tabla(q, *t);
    const auto asegura_todas = [&] {
        for (const Tabla *t : tablas_de(Base::Transporte))
            EXPECT_TRUE(aseguro_tabla(q, *t).agregadas.isEmpty()) << t->nombre().toStdString();
    };
    int lecturas = db()->lecturas_de_catalogo();
    asegura_todas();
    const int porTabla = db()->lecturas_de_catalogo() - lecturas;
    EXPECT_GE(porTabla, tablas_de(Base::Transporte).size());
    {
        const ColumnasRetenidas retenidas{db()};
        lecturas = db()->lecturas_de_catalogo();
        asegura_todas();
        // A server is asked once; SQLite, in-process, table by table.
        EXPECT_EQ(db()->lecturas_de_catalogo() - lecturas, db()->motor == Motor::Postgresql ? 1 : porTabla);

        // The program's own change: the altered table is read by itself.
        exec(db(), QStringLiteral("alter table TR600028 add extra integer"));
        EXPECT_TRUE(existe_columna(db(), QStringLiteral("TR600028"), QStringLiteral("EXTRA")));
        EXPECT_TRUE(columnas_tabla(db(), QStringLiteral("tr600028")).contains(QStringLiteral("extra")));
        // Another workstation's new column is looked for when missing.
        std::unique_ptr<DBConn> otra = openSecond();
        ASSERT_TRUE(otra);
        exec(otra.get(), QStringLiteral("alter table TR600005 add ajena integer"));
        EXPECT_TRUE(existe_columna(db(), QStringLiteral("TR600005"), QStringLiteral("ajena")));
        EXPECT_FALSE(existe_columna(db(), QStringLiteral("TR600005"), QStringLiteral("ninguna")));
        EXPECT_TRUE(columnas_tabla(db(), QStringLiteral("TR999999")).isEmpty());
        EXPECT_EQ(columnas_tabla(db(), QStringLiteral("TR600028")).first(), QStringLiteral("codigo"));
    }
    lecturas = db()->lecturas_de_catalogo();
    EXPECT_TRUE(columnas_tabla(db(), QStringLiteral("TR600005")).contains(QStringLiteral("ajena")));
    EXPECT_EQ(db()->lecturas_de_catalogo() - lecturas, 1);
}

TEST_P(TablasTest, ALoadReadsTheBoundColumnsAndASaveWritesThemByTheKey)
{
    TImpQuery q(db());
    aseguro_tabla(q, tablas::TR600005);
    int codigo = 5;
    QString matricula = QStringLiteral(" ABC123 ");
    QString chassis = QStringLiteral("  CH-1  ");
    double arrastre = 2.5;
    QDateTime vence = QDate(2025, 1, 31).startOfDay();
    const auto campos = [&] {
        return Campos(tablas::TR600005, {{"codigo", codigo},
                                         {"matricula", matricula},
                                         {"chassis", chassis},
                                         {"arrastre", arrastre},
                                         {"vencimiento_seguro", vence},
                                         Campo::fijo("ano", 2020)});
    };
    EXPECT_EQ(lineas_update(q, campos()),
              QStringList({"update TR600005 set", "matricula=' ABC123 ',", "chassis='  CH-1  ',", "arrastre=2.500000,",
                           "vencimiento_seguro='20250131',", "ano=2020", "where codigo=5"}));
    EXPECT_EQ(lineas_select(campos(), {"where codigo=5"}),
              QStringList({"select codigo, matricula, chassis, arrastre, vencimiento_seguro, ano", "from TR600005",
                           "where codigo=5"}));
    inserto_fila(q, campos());

    campos().reinicio();
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(matricula, QString());
    EXPECT_EQ(vence, fecha_cero()); // the zero date of a date kept as text
    ASSERT_TRUE(cargo_fila(q, campos(), {"where codigo=5"}));
    EXPECT_EQ(codigo, 5);
    EXPECT_EQ(matricula, QStringLiteral(" ABC123 "));
    EXPECT_EQ(chassis, QStringLiteral("CH-1")); // declared to be read trimmed
    EXPECT_EQ(vence, QDate(2025, 1, 31).startOfDay());
    EXPECT_FALSE(cargo_fila(q, campos(), {"where codigo=6"}));
    EXPECT_EQ(codigo, 5); // untouched when no row came back

    // A misspelt column or a field of the wrong type fails at the first use.
    EXPECT_THROW(Campos(tablas::TR600005, {{"matriculas", matricula}}), EOrvError);
    EXPECT_THROW(Campos(tablas::TR600005, {{"matricula", codigo}}), EOrvError);
    // A table without a key cannot be updated by it.
    EXPECT_THROW(lineas_update(q, Campos(tablas::TR000063, {{"factura", codigo}})), EOrvError);
}

// A pass over many rows finds the bound columns' positions once and reads
// each row at them exactly as a read by name: trimmed texts, NULLs as 0,
// false, empty text and the zero date, whatever the order of the result's
// columns.
TEST_P(TablasTest, ARowReadAtItsColumnsPositionsIsReadAsByName)
{
    TImpQuery q(db());
    aseguro_tabla(q, tablas::TR600005);
    exec(db(), "insert into TR600005 (codigo, matricula, chassis, arrastre, vencimiento_seguro, ano, propietario) "
               "values (1, ' ABC123 ', '  CH-1  ', 2.5, '20250131', 1, 7)");
    exec(db(), "insert into TR600005 (codigo) values (2)");
    struct Leidos {
        int codigo = -1, propietario = -1;
        QString matricula = QStringLiteral("x"), chassis = QStringLiteral("x");
        double arrastre = -1;
        bool ano = true;
        QDateTime vence = QDate(1999, 1, 1).startOfDay();
        Campos campos()
        {
            return Campos(tablas::TR600005, {{"codigo", codigo},
                                             {"matricula", matricula},
                                             {"chassis", chassis},
                                             {"arrastre", arrastre},
                                             {"vencimiento_seguro", vence},
                                             {"ano", ano},
                                             {"propietario", propietario}});
        }
        QString texto() const
        {
            return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                .arg(codigo)
                .arg(matricula, chassis)
                .arg(arrastre)
                .arg(vence.toString(Qt::ISODate))
                .arg(ano)
                .arg(propietario);
        }
    };
    abro(q, {"select marca, propietario, ano, vencimiento_seguro, arrastre, chassis, matricula, codigo",
             "from TR600005 order by codigo"});
    Leidos leido;
    const QList<int> en = posiciones(q, leido.campos());
    QStringList porNombre, porPosicion;
    for (; !q.Eof(); q.Next()) {
        Leidos a, b;
        leo_fila(q, a.campos());
        leo_fila(q, b.campos(), en);
        porNombre << a.texto();
        porPosicion << b.texto();
    }
    q.Close();
    EXPECT_EQ(porPosicion, porNombre);
    EXPECT_EQ(porPosicion, (QStringList{"1| ABC123 |CH-1|2.5|" + QDate(2025, 1, 31).startOfDay().toString(Qt::ISODate) +
                                            "|1|7",
                                        "2|||0|" + fecha_cero().toString(Qt::ISODate) + "|0|0"}));

    // A column the result lacks fails when the positions are found; positions
    // of another binding are refused.
    abro(q, {"select codigo, matricula from TR600005"});
    EXPECT_THROW(posiciones(q, leido.campos()), EDatabaseError);
    const QList<int> dos = posiciones(q, Campos(tablas::TR600005, {{"codigo", leido.codigo}, {"matricula", leido.matricula}}));
    EXPECT_EQ(dos, (QList<int>{0, 1}));
    EXPECT_THROW(leo_fila(q, leido.campos(), dos), EOrvError);
    q.Close();
}

TEST_P(TablasTest, AnotherProgramsTablesAreCreatedOnceAndTheirKeysAreUnique)
{
    // There already: left alone.
    exec(db(), QStringLiteral("create table DUA00011 (codigo integer, nombre varchar(10))"));
    const QStringList creadas =
        creo_tablas_de_otros_programas(db(), Base::Aduana) + creo_tablas_de_otros_programas(db(), Base::Transporte);
    QStringList esperadas;
    for (Base b : {Base::Aduana, Base::Transporte})
        for (const Tabla *t : tablas_de(b))
            if (t->origen() == Origen::OtroPrograma && t->nombre() != u"DUA00011")
                esperadas << t->nombre();
    EXPECT_EQ(creadas, esperadas);
    EXPECT_EQ(columnas_tabla(db(), "DUA00011"), QStringList({"codigo", "nombre"}));
    // Keys a workstation reserves through ProximoCodigo or a unique insert.
    for (const char *unico : {"DUA00002PX", "TR600112PX", "TR600118PX", "DUA00047PX", "DUA00132PX"})
        EXPECT_TRUE(filas_sql(db(), engine() == u"SQLITE"
                                        ? QStringLiteral("select sql from sqlite_master where name = '%1'").arg(unico)
                                        : QStringLiteral("select indexdef from pg_indexes where schemaname = "
                                                         "current_schema() and indexname = '%1'")
                                              .arg(QString::fromLatin1(unico).toLower()))
                        .value(0)
                        .contains(QLatin1String("unique"), Qt::CaseInsensitive))
            << unico;
    EXPECT_TRUE(creo_tablas_de_otros_programas(db(), Base::Aduana).isEmpty());
    EXPECT_TRUE(creo_tablas_de_otros_programas(db(), Base::Transporte).isEmpty());
}

// The statements the query object runs while it lives ("orv.data.sql").
class SentenciasVistas {
public:
    SentenciasVistas()
    {
        vistas_().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=true"));
        previo_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &c, const QString &m) {
            if (c.category && QLatin1String(c.category) == QLatin1String("orv.data.sql"))
                vistas_() << m;
        });
    }
    ~SentenciasVistas()
    {
        qInstallMessageHandler(previo_);
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=false"));
    }
    QStringList lista() const { return vistas_(); }

private:
    static QStringList &vistas_()
    {
        static QStringList v;
        return v;
    }
    QtMessageHandler previo_ = nullptr;
};

TEST_P(TablasTest, AnIndexIsCreatedOnlyWhenTheCatalogueLacksIt)
{
    TImpQuery q(db());
    const QString indice = QStringLiteral("TR000046PX");
    exec(db(), ddl(tablas::TR000046, q.motor).first()); // an older table, without its index
    {
        const SentenciasVistas vistas;
        EXPECT_TRUE(aseguro_indice(q, tablas::TR000046, indice));
        EXPECT_EQ(vistas.lista(), QStringList{ddl_indice(tablas::TR000046, indice)});
    }
    EXPECT_TRUE(existe_indice(db(), indice));
    {
        // There: nothing is run (a failed statement would show in the
        // server's log at every start).
        const SentenciasVistas vistas;
        EXPECT_TRUE(aseguro_indice(q, tablas::TR000046, indice));
        EXPECT_EQ(vistas.lista(), QStringList());
    }
    // Rows that break the unique index: it cannot be made, and the caller hears it.
    exec(db(), QStringLiteral("drop index TR000046PX"));
    exec(db(), QStringLiteral("insert into TR000046 (numero) values (1)"));
    exec(db(), QStringLiteral("insert into TR000046 (numero) values (1)"));
    EXPECT_FALSE(aseguro_indice(q, tablas::TR000046, indice));
    EXPECT_FALSE(existe_indice(db(), indice));
    EXPECT_THROW(aseguro_indice(q, tablas::TR000046, QStringLiteral("NINGUNO")), EOrvError);
}

// Another workstation looking at the database while a table is made: before
// every statement of the making it finds no table at all, and afterwards the
// table with every index it declares and the seed rows. A table without its
// key would be filled by the other workstation meanwhile, and the key then
// refused; one without its seed rows would be taken as empty.
TEST_P(TablasTest, ANewTableIsSeenByAnotherWorkstationWithItsIndexesAndSeedRowsOrNotAtAll)
{
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    const Tabla &t = tablas::TR000043;
    const auto visto = [&] {
        if (!existe_tabla(otra.get(), t.nombre()))
            return QStringLiteral("nada");
        QStringList indices;
        for (const Indice &i : t.indices())
            if (existe_indice(otra.get(), i.nombre))
                indices << i.nombre;
        return QStringLiteral("%1 filas, indices %2")
            .arg(scalar(otra.get(), QStringLiteral("select count(*) from TR000043")).toInt())
            .arg(indices.join(u' '));
    };
    QStringList durante;
    TImpQuery q(db());
    {
        const AntesDeSentencia antes(
            [&](const QString &sentencia) { durante << visto() + QStringLiteral(" antes de ") + sentencia; });
        const Creacion c = aseguro_tabla(q, t, [&q] {
            ejecuto(q, {QStringLiteral("insert into TR000043 (codigo, numero) values (1, 1)")});
            ejecuto(q, {QStringLiteral("insert into TR000043 (codigo, numero) values (2, 2)")});
        });
        EXPECT_TRUE(c.creada);
    }
    ASSERT_EQ(durante.size(), 1 + t.indices().size() + 2);
    for (const QString &v : std::as_const(durante))
        EXPECT_TRUE(v.startsWith(QLatin1String("nada antes de "))) << v.toStdString();
    EXPECT_EQ(visto(), QStringLiteral("2 filas, indices TR000043PX TR000043X01 TR000043X02 TR000043X03 TR000043X04"));

    // A seed the engine refuses leaves no table: the next start makes it
    // whole.
    TImpQuery q2(db());
    EXPECT_THROW(aseguro_tabla(q2, tablas::TR000046,
                               [&q2] { ejecuto(q2, {QStringLiteral("insert into TR000046 (ninguna) values (1)")}); }),
                 EDatabaseError);
    EXPECT_FALSE(existe_tabla(otra.get(), QStringLiteral("TR000046")));
    EXPECT_FALSE(existe_tabla(db(), QStringLiteral("TR000046")));
    EXPECT_TRUE(aseguro_tabla(q2, tablas::TR000046).creada);
}

ORV_DB_TEST_SUITE(TablasTest);

} // namespace
