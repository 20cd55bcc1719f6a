// SPDX-License-Identifier: LicenseRef-Orvelina
// The tables another program creates: the statements each engine receives,
// and their creation on a fresh database.
#include "arnes.h"

#include "masterdata/esquemaexterno.h"

#include <QFile>
#include <QFileInfo>

namespace {

// tests/masterdata/data (ORV_TEST_DATA, else found from this file's path).
QStringList esperado(const QString &archivo)
{
    QString carpeta = qEnvironmentVariable("ORV_TEST_DATA");
    if (carpeta.isEmpty() || !QFile::exists(carpeta + "/" + archivo))
        carpeta = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/data";
    QFile f(carpeta + "/" + archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {"no se pudo leer " + archivo};
    QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return l;
}

// PostgreSQL mistakes show on a machine that only runs SQLite.
TEST(EsquemaExterno, StatementsPerEngineAreTheExpectedOnes)
{
    const struct {
        BaseExterna base;
        const char *motor, *archivo;
    } casos[] = {
        {BaseExterna::Aduana, "SQLITE", "esquema_aduana_sqlite.sql"},
        {BaseExterna::Aduana, "POSTGRESQL", "esquema_aduana_postgresql.sql"},
        {BaseExterna::Transporte, "SQLITE", "esquema_transporte_sqlite.sql"},
        {BaseExterna::Transporte, "POSTGRESQL", "esquema_transporte_postgresql.sql"},
    };
    for (const auto &c : casos) {
        // a table added to a list needs its statements in the file too
        SCOPED_TRACE(QStringLiteral("tests/masterdata/data/%1").arg(c.archivo).toStdString());
        EXPECT_EQ(ddl_externa(c.base, c.motor), esperado(c.archivo));
    }
}

class Esquema : public DbTest {};

TEST_P(Esquema, CreatesTheMissingTablesOnce)
{
    exec(db(), "create table DUA00011 (codigo integer, nombre varchar(10))"); // already there: left alone
    const QStringList creadas = crear_tablas_externas(db());
    QStringList todas;
    for (BaseExterna b : {BaseExterna::Aduana, BaseExterna::Transporte})
        for (const TablaExterna &t : tablas_externas(b))
            todas << t.nombre;
    todas.removeOne("DUA00011");
    EXPECT_EQ(creadas, todas);
    EXPECT_FALSE(indice_unico(db(), "DUA00011PX"));
    for (const char *unico : {"DUA00002PX", "TR600112PX", "TR600118PX", "DUA00047PX", "DUA00132PX"})
        EXPECT_TRUE(indice_unico(db(), unico)) << unico;
    const QStringList antes = esquema(db());
    EXPECT_TRUE(crear_tablas_externas(db()).isEmpty());
    EXPECT_EQ(esquema(db()), antes);
}

ORV_DB_TEST_SUITE(Esquema);

} // namespace
