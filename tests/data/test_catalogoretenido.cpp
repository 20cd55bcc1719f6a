// SPDX-License-Identifier: LicenseRef-Orvelina
// The catalogue read kept while a ColumnasRetenidas holds a connection: it
// answers columns, their types and lengths and the indexes as the engine
// does table by table, without a statement of its own per question, and it
// follows what the program and other workstations change.
#include "common/bibliotecas.h"
#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/timpquery.h"
#include "data/tiposdeclarados.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <tuple>

using namespace sql;

namespace {

class CatalogoRetenidoTest : public DbTest {
protected:
    // Every answer about a table's columns, as one text per column.
    QStringList respuestas(const QString &tabla, DBConn *conn = nullptr)
    {
        if (!conn)
            conn = db();
        QStringList r;
        const QHash<QString, TipoDeclarado> tipos = tipos_declarados(conn, tabla);
        for (const QString &c : columnas_tabla(conn, tabla)) {
            const TipoDeclarado t = tipos.value(c.toUpper(), {ftUnknown, -99});
            r << QStringLiteral("%1.%2 largo=%3 entera=%4 existe=%5 tipo=%6/%7")
                     .arg(tabla, c)
                     .arg(largo_columna(conn, tabla, c))
                     .arg(columna_entera(conn, tabla, c))
                     .arg(existe_columna(conn, tabla, c.toUpper()))
                     .arg(int(t.tipo))
                     .arg(t.largo);
        }
        r << QStringLiteral("%1: %2 tipos").arg(tabla).arg(tipos.size());
        return r;
    }

    // Makes every declared table of the three databases; their names.
    static QStringList hago_tablas_declaradas(TImpQuery &q)
    {
        QStringList nombres;
        for (Base b : {Base::Transporte, Base::Facturacion, Base::Aduana})
            for (const Tabla *t : tablas_de(b)) {
                aseguro_tabla(q, *t);
                nombres << t->nombre();
            }
        return nombres;
    }

    // The engine's own table list, lower-cased and sorted.
    static QStringList tablas_del_motor(const DBConn *conn)
    {
        QStringList nombres;
        for (const QString &t : conn->GetTableNames())
            nombres << t.toLower();
        nombres.sort();
        return nombres;
    }
};

// The kept read gives every declared table (and, on a server, columns of
// domain and array types, which it leaves to the engine) the answers the
// engine gives table by table, and on a server it asks nothing more.
TEST_P(CatalogoRetenidoTest, HeldAnswersAreTheEnginesForEveryColumnTypeAndLength)
{
    TImpQuery q(db());
    QStringList nombres = hago_tablas_declaradas(q);
    exec(db(), QStringLiteral("create table varios (fijo char(5), uno char(1), memo text, libre varchar, "
                              "corto smallint, largo bigint, importe numeric(12, 2), real_ real, "
                              "momento timestamp, dia date, si boolean)"));
    nombres << QStringLiteral("varios");
    if (db()->motor == Motor::Postgresql) {
        exec(db(), QStringLiteral("create domain codigo_pais as varchar(3)"));
        exec(db(), QStringLiteral("create table ajenos (pais codigo_pais, etiquetas varchar(8)[], bits bit(4), "
                                  "nombre varchar(20))"));
        nombres << QStringLiteral("ajenos");
    }
    QStringList sinRetener;
    for (const QString &t : std::as_const(nombres))
        sinRetener << respuestas(t);

    const ColumnasRetenidas retenidas{db()};
    const int lecturas = db()->lecturas_de_catalogo();
    const qint64 sentencias = db()->sentencias();
    QStringList retenidos;
    for (const QString &t : std::as_const(nombres)) {
        // The table's name as a caller may spell it.
        QStringList r = respuestas(t.toUpper());
        for (QString &linea : r)
            linea.replace(0, t.size(), t);
        retenidos << r;
    }
    EXPECT_EQ(retenidos, sinRetener);
    if (db()->motor == Motor::Postgresql) {
        // The types of the table with a domain and an array column are the
        // only ones asked for by a statement.
        EXPECT_GE(db()->lecturas_de_catalogo() - lecturas, 1);
        EXPECT_EQ(db()->sentencias() - sentencias, 1);
    }
}

// Indexes held: the program's own made and dropped ones are followed,
// another workstation's new one is looked for when missing, and a change of
// a table makes the list be read again.
TEST_P(CatalogoRetenidoTest, HeldIndexesFollowTheProgramAndOtherWorkstations)
{
    TImpQuery q(db());
    aseguro_tabla(q, tablas::TR000046);
    exec(db(), QStringLiteral("create index TR000046A on TR000046 (numero)"));
    const ColumnasRetenidas retenidas{db()};
    int lecturas = db()->lecturas_de_catalogo();
    EXPECT_TRUE(indices_existentes(db()).contains(QStringLiteral("tr000046a")));
    EXPECT_TRUE(existe_indice(db(), QStringLiteral("TR000046A")));
    const int porRead = db()->motor == Motor::Postgresql ? 1 : 2;
    EXPECT_EQ(db()->lecturas_de_catalogo() - lecturas, porRead);

    exec(db(), QStringLiteral("create unique index TR000046B on TR000046 (numero)"));
    exec(db(), QStringLiteral("drop index TR000046A"));
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    exec(otra.get(), QStringLiteral("create index TR000046C on TR000046 (numero)"));
    const struct {
        const char *indice;
        bool existe;
    } casos[] = {{"TR000046A", false}, {"tr000046b", true}, {"TR000046C", true}, {"TR000046D", false}};
    for (const auto &c : casos)
        EXPECT_EQ(existe_indice(db(), QLatin1String(c.indice)), c.existe) << c.indice;
    const QSet<QString> hay = indices_existentes(db());
    EXPECT_TRUE(hay.contains(QStringLiteral("tr000046b")));
    EXPECT_FALSE(hay.contains(QStringLiteral("tr000046a")));

    // Another workstation drops an index; the program's change of a table
    // reads the list again, so the dropped one is no longer answered.
    exec(otra.get(), QStringLiteral("drop index TR000046B"));
    exec(db(), QStringLiteral("alter table TR000046 add otra integer"));
    EXPECT_FALSE(existe_indice(db(), QStringLiteral("TR000046B")));
    EXPECT_FALSE(indices_existentes(db()).contains(QStringLiteral("tr000046b")));
}

// Read as the connection opens: the table list and the first holder's
// columns and indexes come from that one read, on both engines; the read is
// not kept past its holder.
TEST_P(CatalogoRetenidoTest, ACatalogueReadAheadServesTheTableListAndTheNextHolder)
{
    TImpQuery q(db());
    aseguro_tabla(q, tablas::TR000046);
    aseguro_indice(q, tablas::TR000046, QStringLiteral("TR000046PX"));
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    otra->adelanto_catalogo();
    EXPECT_EQ(otra->lecturas_de_catalogo(), 1);
    EXPECT_EQ(otra->lecturas_de_tablas(), 1);
    EXPECT_TRUE(existe_tabla(otra.get(), QStringLiteral("tr000046")));
    EXPECT_FALSE(existe_tabla(otra.get(), QStringLiteral("TR999999")));
    EXPECT_EQ(otra->lecturas_de_tablas(), 2); // the missing one is asked again
    {
        const ColumnasRetenidas retenidas{otra.get()};
        const int lecturas = otra->lecturas_de_catalogo();
        EXPECT_TRUE(existe_columna(otra.get(), QStringLiteral("TR000046"), QStringLiteral("numero")));
        EXPECT_TRUE(existe_indice(otra.get(), QStringLiteral("TR000046PX")));
        EXPECT_EQ(otra->lecturas_de_catalogo(), lecturas);
    }
    exec(db(), QStringLiteral("alter table TR000046 add nueva integer"));
    const ColumnasRetenidas retenidas{otra.get()};
    EXPECT_TRUE(columnas_tabla(otra.get(), QStringLiteral("TR000046")).contains(QStringLiteral("nueva")));
}

// What a statement the program ran does to what the connection keeps of
// the catalogue: the table list, and on a server the held indexes and
// columns. Each is noted (a name added or taken out), left as it was, or
// read again from the engine. The statements are handed over as if run;
// the engine holds table tprueba with its index iprueba.
TEST_P(CatalogoRetenidoTest, EachKindOfStatementNotesKeepsOrRereadsWhatTheConnectionKeeps)
{
    exec(db(), QStringLiteral("create table tprueba (a integer)"));
    exec(db(), QStringLiteral("create index iprueba on tprueba (a)"));
    enum Efecto { Anota, Quita, Igual, Relee };
    const struct {
        const char *sentencia;
        Efecto tablas, indices, columnas;
    } casos[] = {
        {"create table tnueva (a integer)", Anota, Igual, Igual},
        {"  CREATE TABLE IF NOT EXISTS \"tnueva\"(a integer)", Anota, Igual, Igual},
        {"create table tnueva as select 1 as a", Relee, Igual, Igual},
        {"drop table tprueba", Quita, Relee, Quita},
        {"drop table if exists tprueba", Quita, Relee, Quita},
        {"drop table tprueba cascade", Relee, Relee, Quita},
        {"alter table tprueba add b integer", Igual, Relee, Quita},
        {"ALTER TABLE tprueba ALTER COLUMN a TYPE bigint", Igual, Relee, Quita},
        {"alter table tprueba rename to totra", Relee, Relee, Quita},
        {"create index inueva on tprueba (a)", Igual, Anota, Igual},
        {"create unique index if not exists inueva on tprueba (a)", Igual, Anota, Igual},
        {"create index on tprueba (a)", Igual, Relee, Igual},
        {"drop index iprueba", Igual, Quita, Igual},
        {"alter index iprueba rename to iotra", Relee, Relee, Relee},
        {"create view vprueba as select 1 as a", Relee, Relee, Relee},
    };
    const bool servidor = db()->motor == Motor::Postgresql;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sentencia);
        const QString sentencia = QLatin1String(c.sentencia);
        db()->olvido_tablas();
        ASSERT_TRUE(db()->conoce_tabla(QStringLiteral("tprueba")));
        const int tablas = db()->lecturas_de_tablas();
        const ColumnasRetenidas retenidas{db()};
        if (servidor) {
            ASSERT_TRUE(db()->indices_retenidos());
            ASSERT_TRUE(db()->columnas_retenidas(QStringLiteral("tprueba")));
        }
        const int catalogo = db()->lecturas_de_catalogo();

        db()->sigo_ddl(sentencia);
        // (nueva, prueba, read again) as each effect leaves them
        const auto visto = [](Efecto e) -> std::tuple<bool, bool, bool> {
            switch (e) {
            case Anota: return {true, true, false};
            case Quita: return {false, false, false};
            case Igual: return {false, true, false};
            case Relee: return {false, true, true};
            }
            return {};
        };
        const bool tnueva = db()->conoce_tabla(QStringLiteral("tnueva"));
        const bool tprueba = db()->conoce_tabla(QStringLiteral("tprueba"));
        EXPECT_EQ(std::make_tuple(tnueva, tprueba, db()->lecturas_de_tablas() > tablas), visto(c.tablas));
        if (!servidor)
            continue;
        const bool columnas = db()->columnas_retenidas(QStringLiteral("tprueba")).has_value();
        const bool columnasLeidas = db()->lecturas_de_catalogo() > catalogo;
        EXPECT_EQ(std::make_tuple(columnas, columnasLeidas),
                  std::make_tuple(std::get<1>(visto(c.columnas)), std::get<2>(visto(c.columnas))));
        const QSet<QString> indices = db()->indices_retenidos().value_or(QSet<QString>());
        const bool inueva = indices.contains(QStringLiteral("inueva"));
        const bool iprueba = indices.contains(QStringLiteral("iprueba"));
        EXPECT_EQ(std::make_tuple(inueva, iprueba, db()->lecturas_de_catalogo() > catalogo), visto(c.indices));
    }
}

// The read ahead answers every question of the start-up as the engine does
// table by table: the table list, each declared table's and a view's
// columns in order (names spelt in any case), their types and lengths, and
// the indexes; a table missing from it is asked for.
TEST_P(CatalogoRetenidoTest, AReadAheadAnswersAsTheEngineTableByTable)
{
    TImpQuery q(db());
    QStringList nombres = hago_tablas_declaradas(q);
    exec(db(), QStringLiteral("create table MixtA (Uno integer, DOS varchar(7), tres numeric(12, 2))"));
    exec(db(), QStringLiteral("create view vista_mixta as select tres, Uno from MixtA"));
    exec(db(), QStringLiteral("create unique index MixtA_Dos on MixtA (DOS)"));
    nombres << QStringLiteral("MIXTA") << QStringLiteral("Vista_Mixta") << QStringLiteral("ninguna");
    QStringList delMotor;
    for (const QString &t : std::as_const(nombres))
        delMotor << respuestas(t);
    const QSet<QString> indicesDelMotor = indices_existentes(db());
    ASSERT_TRUE(indicesDelMotor.contains(QStringLiteral("mixta_dos")));

    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    otra->adelanto_catalogo();
    const int lecturas = otra->lecturas_de_catalogo();
    const int lecturasTablas = otra->lecturas_de_tablas();
    const ColumnasRetenidas retenidas{otra.get()};
    for (const QString &t : std::as_const(nombres))
        EXPECT_EQ(otra->tiene_tabla(t), !t.startsWith(u"ninguna") && !t.startsWith(u"Vista")) << t.toStdString();
    EXPECT_EQ(otra->lecturas_de_tablas(), lecturasTablas + 2); // the view and the missing table
    const auto tabla = otra->columnas_retenidas(QStringLiteral("mixta"));
    const auto vista = otra->columnas_retenidas(QStringLiteral("VISTA_MIXTA"));
    const auto indices = otra->indices_retenidos();
    ASSERT_TRUE(tabla && vista && indices);
    EXPECT_EQ(*tabla, (QStringList{"uno", "dos", "tres"}));
    EXPECT_EQ(*vista, (QStringList{"tres", "uno"}));
    EXPECT_EQ(*indices, indicesDelMotor);
    EXPECT_EQ(otra->lecturas_de_catalogo(), lecturas);

    QStringList retenidas_;
    for (const QString &t : std::as_const(nombres))
        retenidas_ << respuestas(t, otra.get());
    EXPECT_EQ(retenidas_, delMotor);
    EXPECT_EQ(indices_existentes(otra.get()), indicesDelMotor);

    // What the program makes or changes on the connection is seen at once.
    TImpQuery propia(otra.get());
    ejecuto(propia, {QStringLiteral("alter table MixtA add cuatro integer")});
    ejecuto(propia, {QStringLiteral("create table MixtB (cinco integer)")});
    EXPECT_EQ(columnas_tabla(otra.get(), QStringLiteral("MIXTA")), (QStringList{"uno", "dos", "tres", "cuatro"}));
    EXPECT_EQ(columnas_tabla(otra.get(), QStringLiteral("mixtb")), QStringList{QStringLiteral("cinco")});
    EXPECT_TRUE(otra->conoce_tabla(QStringLiteral("MIXTB")));
}

// The table list read ahead is the engine's, system tables included.
TEST_P(CatalogoRetenidoTest, AReadAheadKeepsTheEnginesTableList)
{
    // (SQLite keeps the counter of such a key in a table of its own)
    exec(db(), db()->motor == Motor::Sqlite
                   ? QStringLiteral("create table con_serie (id integer primary key autoincrement, x integer)")
                   : QStringLiteral("create table con_serie (id serial primary key, x integer)"));
    exec(db(), QStringLiteral("insert into con_serie (x) values (1)"));
    exec(db(), QStringLiteral("create view sin_tabla as select x from con_serie"));
    std::unique_ptr<DBConn> otra = openSecond();
    ASSERT_TRUE(otra);
    otra->adelanto_catalogo();
    const QStringList motor = tablas_del_motor(otra.get());
    ASSERT_TRUE(motor.contains(QStringLiteral("con_serie")));
    for (const QString &t : motor)
        EXPECT_TRUE(otra->conoce_tabla(t)) << t.toStdString();
    EXPECT_FALSE(otra->conoce_tabla(QStringLiteral("sin_tabla")));
    EXPECT_EQ(otra->lecturas_de_tablas(), 1);
}

// A read ahead the engine breaks off part way (on SQLite, stopped at any of
// its steps, as a read that fails there is) keeps nothing: kept as read, a
// table it did not reach would be taken for missing, and a column for one
// to add, whose first values would be filled in again over stored ones.
TEST_P(CatalogoRetenidoTest, AReadAheadBrokenOffPartWayKeepsNothing)
{
    if (db()->motor != Motor::Sqlite)
        GTEST_SKIP() << "the engine's steps are counted on SQLite";
    using Progreso = void (*)(void *, int, int (*)(void *), void *);
    const auto progreso = funcion_de_biblioteca<Progreso>("libsqlite3.so.0", "sqlite3_progress_handler");
    ASSERT_TRUE(progreso);
    void *base = const_cast<void *>(puntero_de_manejador(
        QSqlDatabase::database(db()->connectionName(), false).driver()->handle(), "sqlite3*", "sqlite3 *"));
    ASSERT_TRUE(base);
    struct Corte {
        int pasos = 0;
        int en = 0; // the step it is stopped at; 0: none
    } corte;
    const auto paso = [](void *c) -> int {
        auto *k = static_cast<Corte *>(c);
        return ++k->pasos == k->en ? 1 : 0;
    };
    // A table without indexes: its columns are the read's last rows.
    TImpQuery q(db());
    aseguro_tabla(q, tablas::DGI00011);
    progreso(base, 1, paso, &corte);
    db()->adelanto_catalogo();
    const int pasos = corte.pasos;
    ASSERT_GT(pasos, 2);
    for (int en = 1; en < pasos; ++en) {
        SCOPED_TRACE(en);
        db()->olvido_tablas();
        corte = {0, en};
        db()->adelanto_catalogo();
        corte.en = 0;
        const ColumnasRetenidas retenidas({db()});
        EXPECT_TRUE(db()->conoce_tabla(QStringLiteral("DGI00011")));
        EXPECT_EQ(completo_tabla(q, tablas::DGI00011).agregadas, QStringList());
    }
    progreso(base, 0, nullptr, nullptr);
}

ORV_DB_TEST_SUITE(CatalogoRetenidoTest);

} // namespace
