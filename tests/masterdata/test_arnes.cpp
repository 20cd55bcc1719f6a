// SPDX-License-Identifier: LicenseRef-Orvelina
// Every catalogue through the same steps, on SQLite and PostgreSQL.
#include "arnes.h"

namespace {

const QStringList fixture{"BETA", "ALFA", "GAMMA"};

class Arnes : public BasesTest {
protected:
    QStringList esquemas() { return esquema(b_.aduana) + esquema(b_.transporte); }

    // A fresh object on a catalogue holding BETA, ALFA and GAMMA (and more).
    QStringList preparo(const CasoCatalogo &caso, Verbos &v, const QStringList &nombres)
    {
        // The first construction makes sure the catalogue's tables exist before the deletes below
        // run against them.
        v.construyo(b_);
        // caso.vacio names the tables this catalogue keeps in the customs database; emptying them
        // lets the keys handed out match caso.claves.
        for (const QString &t : caso.vacio)
            ejecuto_sql(b_.aduana, "delete from " + t);
        QStringList claves;
        for (const QString &n : nombres)
            claves << v.alta(b_, n);
        v.construyo(b_); // the cached catalogues read their rows at construction
        return claves;
    }
};

TEST_P(Arnes, CreatesItsTablesOnFirstUseOnly)
{
    for (const CasoCatalogo &caso : casos_catalogo()) {
        SCOPED_TRACE(caso.nombre);
        Verbos v = caso.verbos();
        const QStringList antes = esquemas();
        v.construyo(b_);
        QStringList nuevos = esquemas();
        // removeOne drops one matching entry per object seen before, so only objects created by
        // this construction remain.
        for (const QString &o : antes)
            nuevos.removeOne(o);
        nuevos.sort();
        EXPECT_EQ(nuevos, caso.creadas);
        for (const QString &u : caso.unicos)
            EXPECT_TRUE(indice_unico(b_.aduana, u) || indice_unico(b_.transporte, u)) << u.toStdString();
        // se_creo_tabla is optional, and only catalogues that provide it are asked; it must be
        // true exactly when the case expects new objects.
        if (v.se_creo_tabla) {
            EXPECT_EQ(v.se_creo_tabla(), !caso.creadas.isEmpty());
        }
        // The seeded rows are read after the first construction and again after the second, so a
        // later start must neither add nor lose seeds.
        if (!caso.semillas.isEmpty()) {
            EXPECT_EQ(filas(b_.aduana, caso.semillas), caso.sembradas);
        }

        const QStringList despues = esquemas();
        v.construyo(b_);
        EXPECT_EQ(esquemas(), despues);
        if (v.se_creo_tabla) {
            EXPECT_FALSE(v.se_creo_tabla());
        }
        if (!caso.semillas.isEmpty()) {
            EXPECT_EQ(filas(b_.aduana, caso.semillas), caso.sembradas);
        }
    }
}

TEST_P(Arnes, SavesUnderNewKeysLooksUpAndDeletes)
{
    for (const CasoCatalogo &caso : casos_catalogo()) {
        SCOPED_TRACE(caso.nombre);
        Verbos v = caso.verbos();
        const QStringList nombres = fixture + QStringList{"O'HARA"}; // the quote is doubled in the SQL text
        const QStringList claves = preparo(caso, v, nombres);
        // An ASSERT failure returns from the whole test, so the remaining catalogue cases are not
        // run.
        ASSERT_EQ(claves, caso.claves);
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            if (v.cargo) {
                EXPECT_EQ(v.cargo(claves[i]), nombres[i]);
            }
            if (v.doy_nombre) {
                EXPECT_EQ(v.doy_nombre(claves[i]), nombres[i]);
            }
            if (v.doy_codigo) {
                EXPECT_EQ(v.doy_codigo(nombres[i]), claves[i]);
            }
        }
        if (v.cargo) {
            // An unknown key gives an empty name from cargo, but doy_nombre and doy_codigo answer
            // with each case's own sentinel.
            EXPECT_EQ(v.cargo(caso.ausente), QString());
        }
        if (v.doy_nombre) {
            EXPECT_EQ(v.doy_nombre(caso.ausente), caso.sinNombre);
        }
        if (v.doy_codigo) {
            EXPECT_EQ(v.doy_codigo("NADIE"), caso.sinCodigo);
        }

        // Catalogues without a delete verb end their case here.
        if (!v.baja)
            continue;
        // Deletes the second row (ALFA) and then checks both that it is gone and that its
        // neighbour claves[0] is still found.
        v.baja(claves[1]);
        if (v.cargo) {
            EXPECT_EQ(v.cargo(claves[1]), QString());
            EXPECT_EQ(v.cargo(claves[0]), nombres[0]);
        }
        if (v.doy_nombre) {
            EXPECT_EQ(v.doy_nombre(claves[1]), caso.sinNombre);
        }
        if (v.doy_codigo) {
            EXPECT_EQ(v.doy_codigo(nombres[1]), caso.sinCodigo);
        }
    }
}

TEST_P(Arnes, FillsComboAndList)
{
    for (const CasoCatalogo &caso : casos_catalogo()) {
        SCOPED_TRACE(caso.nombre);
        Verbos v = caso.verbos();
        preparo(caso, v, fixture);
        if (v.combo) {
            const orv::ListaCombo combo = v.combo();
            EXPECT_EQ(items_combo(combo), caso.combo);
            EXPECT_EQ(seleccion(combo), caso.seleccion);
        }
        if (v.lista) {
            EXPECT_EQ(items_lista(v.lista()), caso.lista);
        }
    }
}

// Another workstation saves between this one's MAX (or MIN) query and its
// reserving insert: the unique key index refuses the late insert, which
// moves on to the next key.
TEST_P(Arnes, TwoConnectionsSavingAtOnceNeverShareAKey)
{
    // Second connections to the same two databases stand for the other workstation.
    std::unique_ptr<DBConn> segundaTransporte = openSecond("TESTDB");
    std::unique_ptr<DBConn> segundaAduana = openSecond("ADUANA");
    const Bases otra{segundaAduana.get(), segundaTransporte.get()};
    for (const CasoCatalogo &caso : casos_catalogo()) {
        Verbos v = caso.verbos();
        // Only catalogues that expose a hook between the key query and the reserving insert can
        // stage the race.
        if (!v.al_reservar)
            continue;
        SCOPED_TRACE(caso.nombre);
        Verbos w = caso.verbos();
        v.construyo(b_);
        w.construyo(otra);
        // PRIMERO takes caso.claves[0], so the next computed key is caso.claves[1] for both
        // connections.
        v.alta(b_, "PRIMERO");
        QString claveOtra;
        // The callback runs inside v's next save: w stores OTRO under caso.claves[1] first, so v's
        // insert of that key is refused and v moves on to caso.claves[2].
        v.al_reservar([&] { claveOtra = w.alta(otra, "OTRO"); });
        const QString clave = v.alta(b_, "ESTE");
        EXPECT_EQ(claveOtra, caso.claves[1]);
        EXPECT_EQ(clave, caso.claves[2]);
        if (v.doy_nombre) {
            EXPECT_EQ(v.doy_nombre(caso.claves[1]), "OTRO");
            EXPECT_EQ(v.doy_nombre(caso.claves[2]), "ESTE");
        }
    }
}

ORV_DB_TEST_SUITE(Arnes);

} // namespace
