// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC parts in memory: lookups, flags, the customs sequence and the
// image references of a CRT within a MIC.
#include "transport/micimagenes.h"
#include "transport/micpartes.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

Mic_CRT *crt_con(Mic_CRTS &crts, int cod, int numero_dna, const QString &numero = QString())
{
    Mic_CRT *c = crts.agrego_crt(cod);
    c->numero_dna = numero_dna;
    c->numero_crt = numero;
    return c;
}

QList<int> claves(const Mic_CRTS &crts)
{
    QList<int> r;
    for (int i = 0; i < crts.count(); ++i)
        r << crts.get_item(i)->cod_crt;
    return r;
}

TEST(MicPartes, CustomsSequenceOrdersNumberedCrtsFirstThenTheOthersInTheirOrder)
{
    Mic_CRTS crts;
    crt_con(crts, 10, 0);
    crt_con(crts, 20, 2);
    crt_con(crts, 30, 1);
    crt_con(crts, 40, 0);
    crts.ordenar_por_nro_dna();
    EXPECT_EQ(claves(crts), (QList<int>{30, 20, 10, 40}));
    QList<int> armado;
    for (int i = 0; i < crts.count(); ++i)
        armado << crts.get_item(i)->numero_armado;
    EXPECT_EQ(armado, (QList<int>{1, 2, 3, 4}));
}

TEST(MicPartes, ACrtAddedTwiceIsOneItemAndNewOnesArePending)
{
    Mic_CRTS crts;
    Mic_CRT *a = crts.agrego_crt(7);
    EXPECT_EQ(crts.agrego_crt(7), a);
    EXPECT_EQ(crts.count(), 1);
    EXPECT_EQ(a->operacion, "A");
    EXPECT_EQ(a->operacion_dna, "A");
    EXPECT_EQ(crts.get_item(1), nullptr);
    crt_con(crts, 8, 3, "B-2");
    crt_con(crts, 9, 3, "b-2");
    EXPECT_EQ(crts.get_numero_dna(3)->cod_crt, 9);     // the last one
    EXPECT_EQ(crts.get_numero_crt("B-2")->cod_crt, 8); // exact case
    EXPECT_EQ(crts.get_cod_crt(99), nullptr);
}

TEST(MicPartes, PackageKindOnlyWhenAllLinesShareIt)
{
    const struct {
        const char *nombre;
        QStringList tipos;
        QString esperado;
    } casos[] = {
        {"no lines", {}, ""},
        {"one kind", {"CAJ", "CAJ"}, "CAJ"},
        {"two kinds", {"CAJ", "PAL"}, ""},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        Mic_CRT c;
        c.inicializar();
        for (const QString &t : k.tipos)
            c.lineas.add()->tipoBulto = t;
        EXPECT_EQ(c.doyTipoDeBultoSiEsUnico(), k.esperado);
    }
}

TEST(MicPartes, DescriptionOfPendingCrtChanges)
{
    const struct {
        const char *nombre;
        QStringList crts; // operacion of each CRT
        QString linea;    // operacion of a line of the first CRT
        QString esperado;
    } casos[] = {
        {"nothing pending", {"", ""}, "", "Modificacion de "},
        {"a CRT", {"M", ""}, "", "Modificacion de Crts"},
        {"the last CRT with a change decides", {"M", "I"}, "", "Modificacion de Imagen de Crts"},
        {"lines only", {"", ""}, "A", "Modificacion de Lineas"},
        {"both", {"I", "M"}, "B", "Modificacion de Crts y Lineas"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        Mic_CRTS crts;
        for (int i = 0; i < k.crts.size(); ++i)
            crts.agrego_crt(i + 1)->operacion = k.crts[i];
        crts.get_item(0)->lineas.add()->operacion = k.linea;
        EXPECT_EQ(crts.operacion_de_crts(), k.esperado);
        EXPECT_EQ(crts.tiene_cambios(), k.esperado != "Modificacion de ");
    }
}

TEST(MicPartes, LineFlagsAndContainers)
{
    Mic_lineas lineas;
    Mic_linea *l = lineas.agrego_linea(3);
    EXPECT_EQ(lineas.agrego_linea(3), l);
    lineas.numero_lineas();
    EXPECT_TRUE(l->numerado);
    EXPECT_FALSE(lineas.tiene_cambios());
    EXPECT_TRUE(lineas.tiene_lineas_sin_baja()); // an empty code is no removal
    l->operacion = "B";
    EXPECT_FALSE(lineas.tiene_lineas_sin_baja());
    lineas.marco_alta();
    EXPECT_FALSE(l->numerado);
    EXPECT_EQ(l->operacion, "A");

    l->Asoc_Cont.agregar_aso("CONT1", 5);
    l->Asoc_Cont.agregar_aso("CONT1", 9); // already there: nothing changes
    ASSERT_EQ(l->Asoc_Cont.count(), 1);
    EXPECT_EQ(l->Asoc_Cont.get_contenedor("CONT1")->bultos, 5);
    EXPECT_EQ(l->Asoc_Cont.get_contenedor("cont1"), nullptr);
}

TEST(MicPartes, CrtTotalsSumItsLines)
{
    Mic_CRT c;
    c.inicializar();
    for (double b : {1.5, 2.5}) {
        Mic_linea *l = c.lineas.add();
        l->bultos = b;
        l->pesobruto = b * 10;
    }
    EXPECT_DOUBLE_EQ(c.cant_bultos(), 4);
    EXPECT_DOUBLE_EQ(c.peso_bruto(), 40);
    c.imagen = c.imagen_num = 4;
    EXPECT_FALSE(c.tiene_cambioImagen(4));
    EXPECT_TRUE(c.tiene_cambioImagen(5));
}

TEST(MicPartes, LastImageAfterARisingSequence)
{
    const struct {
        QList<int> secuenciales;
        int esperado;
    } casos[] = {{{}, 0}, {{1}, 0}, {{1, 2, 3}, 103}, {{3, 1}, 0}, {{1, 3, 2}, 102}};
    for (const auto &k : casos) {
        mic_crt_imagenes imgs;
        for (int i = 0; i < k.secuenciales.size(); ++i) {
            mic_crt_imagen *m = imgs.add();
            m->imagen = 101 + i;
            m->secuencial = k.secuenciales[i];
        }
        EXPECT_EQ(imgs.get_numero_ultimaSegunSecuencial(), k.esperado);
    }
}

TEST(MicPartes, AddingAnImageGivesTheNextSequenceOnce)
{
    mic_crt_imagenes imgs;
    mic_crt_imagen *a = imgs.add_imagen(50);
    mic_crt_imagen *b = imgs.add_imagen(60);
    EXPECT_EQ(imgs.add_imagen(50), a);
    EXPECT_EQ(a->secuencial, 1);
    EXPECT_EQ(b->secuencial, 2);
    EXPECT_EQ(b->operacion, "A");
    EXPECT_EQ(imgs.get_imagen_ultima_baja(), nullptr);
    a->operacion = "B";
    EXPECT_EQ(imgs.get_imagen_ultima_baja(), a);
    EXPECT_EQ(imgs.get_imagen_por_datos(60, 2, "A"), b);
    EXPECT_EQ(imgs.get_imagen_por_datos(60, 2, "B"), nullptr);
    EXPECT_EQ(imgs.get_imagen_por_secuencial(2), b);
}

TEST(MicPartes, ImageRowsHaveAnEmptyCaption)
{
    mic_crt_imagenes imgs;
    imgs.add_imagen(50);
    imgs.add_imagen(60)->operacion = "B";
    QStringList filas;
    for (const orv::FilaLista &f : imgs.cargo_lv())
        filas << f.textos.join(u'|');
    EXPECT_EQ(filas, (QStringList{"|50|1|A", "|60|2|B"}));
    EXPECT_TRUE(mic_crt_imagenes().cargo_lv().isEmpty());
}

} // namespace
