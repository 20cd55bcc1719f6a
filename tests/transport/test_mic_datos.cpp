// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC with its parts saved, loaded and deleted on every engine, the
// columns its start completes and the report of its first start.
#include "fixture.h"
#include "micprueba.h"

#include "common/error.h"
#include "common/errorsistema.h"
#include "data/timpquery.h"
#include "scripteddialogs.h"
#include "transport/crt.h"
#include "transport/mic.h"

namespace {

// Every table a MIC leaves rows in, with the column that holds its key.
const QList<QPair<QString, QString>> kTablasDelMic{
    {"TR600007", "codigo"}, {"TR600008", "codigo"}, {"TR600009", "codigo"}, {"TR600012", "codigo"},
    {"TR600013", "codigo"}, {"TR600015", "codigo"}, {"TR600016", "codigo"}, {"TR600019", "codigo"},
    {"TR600128", "mic"},    {"DUA00207", "cod"},
};

class MicDatos : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        crts_ = std::make_unique<crt>(transporte());
        crt1_ = nuevo_crt(*crts_, "UY.001.2024", 3, 0, 0, {"ARROZ", "TRIGO"});
        crt2_ = nuevo_crt(*crts_, "UY.002.2024", 3, 0, 0, {"SOJA", "MAIZ"});
        m_ = nuevo_mic();
    }
    std::unique_ptr<mic> nuevo_mic()
    {
        auto m = std::make_unique<mic>(transporte());
        mic::Vinculos v;
        v.crt = crts_.get();
        m->vinculo(v);
        return m;
    }
    // The MIC of lleno_mic saved; its key.
    int mic_guardado()
    {
        lleno_mic(*m_, crt1_, crt2_);
        m_->crts.get_item(0)->numero_crt = "UY.001.2024";
        m_->crts.get_item(1)->numero_crt = "UY.002.2024";
        EXPECT_TRUE(m_->salvo());
        // The numbered flag is the customs authority's: the save leaves it.
        m_->seteo_numerado(m_->codigoID, true);
        return m_->codigoID;
    }
    int filas_del_mic(int codigo)
    {
        int total = 0;
        for (const auto &[tabla, clave] : kTablasDelMic)
            total += entero(QString("select count(*) from %1 where %2=%3").arg(tabla, clave).arg(codigo));
        return total;
    }
    QStringList saldos() { return filas("select numero, linea, saldo from TR600003 order by numero, linea"); }

    std::unique_ptr<crt> crts_;
    std::unique_ptr<mic> m_;
    int crt1_ = 0, crt2_ = 0;
};

TEST_P(MicDatos, AMicWithItsPartsComesBackAsSaved)
{
    const int codigo = mic_guardado();
    ASSERT_GT(codigo, 0);
    m_->salvo_error(codigo, 17, "C", "CRT SIN LINEAS");
    const QStringList guardado = contenido(*m_);

    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(codigo));
    EXPECT_EQ(contenido(*otro), guardado);
    EXPECT_TRUE(otro->tiene_errores(codigo));
    EXPECT_EQ(otro->doy_cantidad_crts_asociados(codigo), 2);
    EXPECT_EQ(otro->doy_cantidad_documentos_impresion(codigo), 4);
    EXPECT_EQ(entero("select lastre from TR600007 where codigo=" + QString::number(codigo)), 0);
    // Seals and containers count from 1, CRTs, lines and countries from 0.
    EXPECT_EQ(filas("select orden from TR600013 order by orden"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(filas("select orden from TR600015 order by orden"), (QStringList{"1", "2"}));
    EXPECT_EQ(filas("select orden from TR600008 order by orden"), (QStringList{"0", "1"}));
    EXPECT_EQ(filas("select orden from TR600016 order by orden"), (QStringList{"0", "1"}));
    // Line 1 of each CRT goes whole on the MIC; line 2 keeps a balance.
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|0").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|0").arg(crt2_), QString("%1|2|1").arg(crt2_)}));

    // Saved again as loaded, nothing changes.
    ASSERT_TRUE(otro->salvo());
    auto tercero = nuevo_mic();
    ASSERT_TRUE(tercero->cargo(codigo));
    EXPECT_EQ(contenido(*tercero), guardado);
    EXPECT_FALSE(tercero->cargo(codigo + 1));
}

// The CRTs of a loaded MIC read again, all or one, and the containers of
// their lines: each part comes back once, and saved it is stored once.
TEST_P(MicDatos, ReadingTheCrtsOfALoadedMicAgainDoesNotDoubleThem)
{
    const int codigo = mic_guardado();
    auto limpio = nuevo_mic();
    ASSERT_TRUE(limpio->cargo(codigo));
    const QStringList guardado = contenido(*limpio);
    const int crt1 = crt1_;
    const auto contenedores = [codigo](mic &m, int i) {
        m.crts.get_item(i)->lineas.Cargo_Aso_Contenedores(codigo, m.crts.get_item(i)->cod_crt, m.cons);
    };
    const struct {
        const char *caso;
        std::function<void(mic &)> releo;
    } casos[] = {
        {"todos los crts",
         [&](mic &m) {
             m.crts.cargo(codigo, m.cons);
             for (int i = 0; i < m.crts.count(); ++i)
                 contenedores(m, i);
         }},
        {"un crt",
         [&](mic &m) {
             m.crts.cargo_por_crt(codigo, crt1, m.cons);
             contenedores(m, 0);
         }},
        {"los contenedores de las lineas", [&](mic &m) { contenedores(m, 1); }},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        auto m = nuevo_mic();
        ASSERT_TRUE(m->cargo(codigo));
        k.releo(*m);
        EXPECT_EQ(contenido(*m), guardado);

        ASSERT_TRUE(m->salvo());
        EXPECT_EQ(entero("select count(*) from TR600009 where codigo=" + QString::number(codigo)), 4);
        EXPECT_EQ(entero("select count(*) from TR600019 where codigo=" + QString::number(codigo)), 4);
        EXPECT_EQ(entero("select count(*) from TR600128 where mic=" + QString::number(codigo)), 2);
        auto otro = nuevo_mic();
        ASSERT_TRUE(otro->cargo(codigo));
        EXPECT_EQ(contenido(*otro), guardado);
    }
}

TEST_P(MicDatos, DeletingAMicLeavesNoRowOfItAndGivesTheLinesTheirBalance)
{
    const int codigo = mic_guardado();
    m_->salvo_error(codigo, 17, "C", "CRT SIN LINEAS");
    // Another MIC whose rows must stay.
    m_->codigoID = 0;
    m_->numero = "M-0002";
    ASSERT_TRUE(m_->salvo());
    const int otro = m_->codigoID;
    ASSERT_GT(filas_del_mic(codigo), 0);
    const int delOtro = filas_del_mic(otro);

    m_->eliminar(codigo);
    EXPECT_EQ(filas_del_mic(codigo), 0);
    EXPECT_EQ(filas_del_mic(otro), delOtro);
    // The other MIC still carries line 1 of each CRT whole.
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|0").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|0").arg(crt2_), QString("%1|2|1").arg(crt2_)}));
    m_->eliminar(otro);
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|1").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|1").arg(crt2_), QString("%1|2|1").arg(crt2_)}));
}

// Another workstation deleted the MIC after this one loaded it: saving it
// is refused, and leaves no part of it behind to count against the CRT lines.
TEST_P(MicDatos, SavingAMicDeletedElsewhereIsRefusedAndWritesNoPart)
{
    const int codigo = mic_guardado();
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(codigo));
    m_->eliminar(codigo);
    const QStringList libres = saldos();

    for (bool soloCabezal : {false, true}) {
        SCOPED_TRACE(soloCabezal ? "solo el cabezal" : "con sus partes");
        try {
            otro->salvo(soloCabezal);
            ADD_FAILURE() << "saved";
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), "El MIC M-0001 fue eliminado desde otro puesto y no se guardó.");
        }
        EXPECT_EQ(otro->codigoID, codigo);
        EXPECT_EQ(filas_del_mic(codigo), 0);
        EXPECT_EQ(saldos(), libres);
    }
}

TEST_P(MicDatos, ResavingAMicWithoutACrtGivesBackOnlyWhatNoOtherMicCarries)
{
    const int codigo = mic_guardado();
    // A second MIC carries the same lines.
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(codigo));
    otro->codigoID = 0;
    otro->numero = "M-0002";
    ASSERT_TRUE(otro->salvo());

    // The first MIC drops the first CRT: its line 1 is still carried whole.
    m_->crts.elimino(0);
    ASSERT_TRUE(m_->salvo());
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|0").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|0").arg(crt2_), QString("%1|2|1").arg(crt2_)}));
    // The second drops it too: nothing carries it any more.
    otro->crts.elimino(0);
    ASSERT_TRUE(otro->salvo());
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|1").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|0").arg(crt2_), QString("%1|2|1").arg(crt2_)}));
}

// The goods lines of one CRT of a saved MIC written again on their own:
// they replace the stored ones with their containers, and a line dropped
// gets its balance back.
TEST_P(MicDatos, SavingTheLinesOfOneCrtAgainRewritesThem)
{
    const int codigo = mic_guardado();
    auto m = nuevo_mic();
    ASSERT_TRUE(m->cargo(codigo));
    const QStringList guardado = contenido(*m);
    const QStringList conSaldo = saldos();
    Mic_lineas &lineas = m->crts.get_item(0)->lineas;
    const QString deCrt1 = QString(" where codigo=%1 and %3=%2").arg(codigo).arg(crt1_);
    for (int vez = 1; vez <= 2; ++vez) {
        lineas.salvo(codigo, crt1_, m->cons, crts_.get());
        EXPECT_EQ(entero("select count(*) from TR600009" + deCrt1.arg("cod_crt")), 2) << vez;
        EXPECT_EQ(entero("select count(*) from TR600019" + deCrt1.arg("conocimiento")), 2) << vez;
    }
    EXPECT_EQ(saldos(), conSaldo);
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(codigo));
    EXPECT_EQ(contenido(*otro), guardado);

    lineas.elimino(0);
    lineas.salvo(codigo, crt1_, m->cons, crts_.get());
    EXPECT_EQ(filas("select linea from TR600009" + deCrt1.arg("cod_crt")), QStringList{"2"});
    EXPECT_EQ(filas("select linea from TR600019" + deCrt1.arg("conocimiento")), QStringList{"2"});
    EXPECT_EQ(saldos(), (QStringList{QString("%1|1|1").arg(crt1_), QString("%1|2|1").arg(crt1_),
                                     QString("%1|1|0").arg(crt2_), QString("%1|2|1").arg(crt2_)}));
}

// Each part of a saved MIC written on its own, with a row the database
// refuses after the stored rows went: the part stays as it was stored.
TEST_P(MicDatos, APartWhoseSaveFailsHalfWayStaysAsStored)
{
    const int codigo = mic_guardado();
    auto limpio = nuevo_mic();
    ASSERT_TRUE(limpio->cargo(codigo));
    const QStringList guardado = contenido(*limpio);
    const QStringList conSaldo = saldos();
    if (engine() == u"POSTGRESQL")
        exec(transporte(), "create function rechazo() returns trigger as $$ begin raise exception 'rechazado'; end "
                           "$$ language plpgsql");
    const auto rechazo = [this](const QString &tabla, const QString &condicion) {
        if (engine() == u"POSTGRESQL")
            exec(transporte(), QString("create trigger rechazo_%1 before insert on %1 for each row when (new.%2) "
                                       "execute function rechazo()")
                                   .arg(tabla, condicion));
        else
            exec(transporte(), QString("create trigger rechazo_%1 before insert on %1 when new.%2 "
                                       "begin select raise(abort, 'rechazado'); end")
                                   .arg(tabla, condicion));
    };
    const int crt1 = crt1_;
    const struct {
        const char *caso, *tabla, *condicion;
        std::function<void(mic &)> salvo;
    } casos[] = {
        {"precintos", "TR600013", "precinto='MALO'",
         [codigo](mic &m) {
             m.Precintos.get_item(0)->precinto = "MALO";
             m.Precintos.salvo(codigo, m.cons);
         }},
        {"paises de paso", "TR600016", "pais=999",
         [codigo](mic &m) {
             m.Paises_Paso.get_item(0)->pais = 999;
             m.Paises_Paso.salvo(codigo, m.cons);
         }},
        {"contenedores", "TR600015", "numero='MALO'",
         [codigo](mic &m) {
             m.Contenedores.get_item(0)->numero = "MALO";
             m.Contenedores.salvo(codigo, m.cons);
         }},
        {"operadores", "DUA00207", "idfiscal='MALO'",
         [codigo](mic &m) {
             m.OEA.get_item(0)->IdFiscal = "MALO";
             m.OEA.Salvo(codigo);
         }},
        {"imagenes", "TR600128", "imagen=999",
         [codigo, crt1](mic &m) {
             m.crts.get_item(0)->imagenes.get_item(0)->imagen = 999;
             m.crts.get_item(0)->imagenes.salvo(codigo, crt1, m.cons);
         }},
        {"lineas", "TR600009", "linea=9",
         [this, codigo, crt1](mic &m) {
             m.crts.get_item(0)->lineas.get_item(0)->linea = 9;
             m.crts.get_item(0)->lineas.salvo(codigo, crt1, m.cons, crts_.get());
         }},
        {"crts", "TR600008", "cod_crt=999",
         [codigo](mic &m) {
             m.crts.get_item(0)->cod_crt = 999;
             m.crts.salvo(codigo, m.cons);
         }},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        rechazo(k.tabla, k.condicion);
        auto m = nuevo_mic();
        ASSERT_TRUE(m->cargo(codigo));
        EXPECT_ANY_THROW(k.salvo(*m));
        EXPECT_FALSE(transporte()->inTransaction());
        auto otro = nuevo_mic();
        ASSERT_TRUE(otro->cargo(codigo));
        EXPECT_EQ(contenido(*otro), guardado);
        EXPECT_EQ(saldos(), conSaldo);
        ASSERT_TRUE(limpio->salvo()); // as stored again for the next case
    }
}

// A CRT line of bulk goods split between two MICs: carried whole it has no
// balance left, whatever the sum of the parts comes to in floating point,
// and the flag agrees with the balance the CRT works out.
TEST_P(MicDatos, ALineCarriedWholeByTwoMicsHasNoBalanceLeft)
{
    const struct {
        double linea, primero, segundo;
        int saldo;
    } casos[] = {{16.8, 8.6, 8.2, 0}, {24.8, 21.9, 2.9, 0}, {16.8, 8.6, 8.1, 1}, {10, 4, 6, 0}};
    int n = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(QString("%1 = %2 + %3").arg(k.linea).arg(k.primero).arg(k.segundo).toStdString());
        const int cod = nuevo_crt(*crts_, QString("UY.9%1.2024").arg(++n), 3);
        exec(transporte(), QString("update TR600003 set bultos=%1 where numero=%2").arg(k.linea).arg(cod));
        for (double parte : {k.primero, k.segundo}) {
            auto m = nuevo_mic();
            m->inicializo();
            m->numero = QString("M-9%1").arg(n);
            m->crts.agrego_crt(cod)->lineas.agrego_linea(1)->bultos = parte;
            ASSERT_TRUE(m->salvo());
        }
        EXPECT_EQ(entero(QString("select saldo from TR600003 where numero=%1 and linea=1").arg(cod)), k.saldo);
        EXPECT_EQ(crts_->Doy_Saldo_Bultos(cod, 1) > 0, k.saldo == 1);
    }
}

// The CRT rows of a MIC carry columns that only the companion program
// fills (broker, line, value, weight): saving the MIC again keeps them, and
// a CRT the MIC takes anew starts without them.
TEST_P(MicDatos, ResavingAMicKeepsWhatTheCompanionProgramKeepsInItsCrtRows)
{
    const int codigo = mic_guardado();
    exec(transporte(), QString("update TR600008 set despachante=7, linea=2, valor=10.5, pesobruto=3.25 "
                               "where codigo=%1 and cod_crt=%2")
                           .arg(codigo)
                           .arg(crt1_));
    const int crt3 = nuevo_crt(*crts_, "UY.003.2024", 3);
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(codigo));
    otro->crts.agrego_crt(crt3);
    ASSERT_TRUE(otro->salvo());
    EXPECT_EQ(filas("select cod_crt, despachante, linea, valor, pesobruto from TR600008 order by orden"),
              (QStringList{QString("%1|7|2|10.5|3.25").arg(crt1_), QString("%1||||").arg(crt2_),
                           QString("%1||||").arg(crt3)}));
}

// The containers' table is the companion program's: where it cannot be
// written, a MIC with containers is not saved without them, and one
// without containers is saved as ever.
TEST_P(MicDatos, ContainersThatCannotBeStoredStopTheSave)
{
    exec(transporte(), "drop table TR600015");
    lleno_mic(*m_, crt1_, crt2_);
    EXPECT_ANY_THROW(m_->salvo());
    EXPECT_EQ(m_->codigoID, 0);
    EXPECT_EQ(entero("select count(*) from TR600007"), 0);
    EXPECT_EQ(entero("select count(*) from TR600009"), 0);

    m_->Contenedores.inicializar();
    m_->crts.get_item(0)->numero_crt = "UY.001.2024";
    m_->crts.get_item(1)->numero_crt = "UY.002.2024";
    ASSERT_TRUE(m_->salvo());
    m_->seteo_numerado(m_->codigoID, true);
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->cargo(m_->codigoID));
    EXPECT_EQ(contenido(*otro), contenido(*m_));
}

TEST_P(MicDatos, DroppingACrtDropsItsImageReferencesOnlyAndABallastMicIsFlagged)
{
    const int codigo = mic_guardado();
    const QString imagenes = "select crt from TR600128 where mic=" + QString::number(codigo) + " order by crt";
    ASSERT_EQ(filas(imagenes), (QStringList{QString::number(crt1_), QString::number(crt2_)}));

    m_->crts.elimino(0);
    ASSERT_TRUE(m_->salvo());
    EXPECT_EQ(filas(imagenes), QStringList{QString::number(crt2_)});
    EXPECT_EQ(entero("select lastre from TR600007 where codigo=" + QString::number(codigo)), 0);

    m_->crts.inicializar();
    ASSERT_TRUE(m_->salvo());
    EXPECT_TRUE(filas(imagenes).isEmpty());
    EXPECT_EQ(entero("select lastre from TR600007 where codigo=" + QString::number(codigo)), 1);
    EXPECT_FALSE(m_->micTieneCrt(codigo));
}

// A MIC started anew after another was loaded, or after a key, number or
// customs number without a MIC, holds nothing of the one before: saved, it
// takes neither its exit and entry cities, offices, places, telephone,
// preceding document and web flag, nor its operators.
TEST_P(MicDatos, ANewMicHoldsNothingOfTheMicLoadedBefore)
{
    const int codigo = mic_guardado();
    auto limpio = nuevo_mic();
    limpio->inicializo();
    const struct {
        const char *caso;
        std::function<void(mic &)> empiezo;
    } casos[] = {
        {"inicializo", [](mic &m) { m.inicializo(); }},
        {"cargo sin fila", [codigo](mic &m) { EXPECT_FALSE(m.cargo(codigo + 100)); }},
        {"numero sin fila", [](mic &m) { EXPECT_FALSE(m.cargo_por_numero_y_empresa("M-0009", 3)); }},
        {"dna sin fila", [](mic &m) { EXPECT_FALSE(m.cargo_por_dna("24UY0009")); }},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        auto m = nuevo_mic();
        ASSERT_TRUE(m->cargo(codigo));
        k.empiezo(*m);
        EXPECT_EQ(contenido(*m), contenido(*limpio));

        m->numero = QString("M-%1").arg(k.caso);
        ASSERT_TRUE(m->salvo());
        const QString nuevo = QString::number(m->codigoID);
        EXPECT_EQ(filas("select ciudad_salida, aduana_entrada, aduana_destino, lugar_op_entrada, celular, "
                        "tipo_doc_pre, nro_mic_doc_pre, oficializaweb from TR600007 where codigo=" +
                        nuevo),
                  QStringList{"0|0|0|0||0||0"});
        EXPECT_EQ(entero("select count(*) from DUA00207 where cod=" + nuevo), 0);
    }
    // The MIC loaded first keeps its operator.
    EXPECT_EQ(entero("select count(*) from DUA00207 where cod=" + QString::number(codigo)), 1);
}

TEST_P(MicDatos, LookupsByNumberCustomsNumberAndCrt)
{
    const int codigo = mic_guardado();
    m_->codigoID = 0;
    m_->empresa = 4;
    ASSERT_TRUE(m_->salvo()); // same number, another company, higher key
    const int otro = m_->codigoID;
    EXPECT_EQ(m_->doy_codigo_por_numero("M-0001", 0), otro);
    EXPECT_EQ(m_->doy_codigo_por_numero("M-0001", 3), codigo);
    EXPECT_TRUE(m_->existe_mic("M-0001", 3, otro));
    EXPECT_FALSE(m_->existe_mic("M-0001", 3, codigo));
    EXPECT_EQ(m_->doy_codigo_por_nro_dna_empresa("24UY0001", 4), otro);
    EXPECT_EQ(m_->doy_mic_por_crt_afectado(crt1_), "M-0001\rM-0001");
    EXPECT_FALSE(m_->crt_esta_afectado_solo_a_este_mic(codigo, crt1_));
    EXPECT_EQ(m_->Doy_lista_crt_por_codigo(codigo, ';'), "UY.001.2024;UY.002.2024");
    EXPECT_TRUE(m_->cargo_por_numero_y_empresa("M-0001", 3));
    EXPECT_EQ(m_->codigoID, codigo);
    EXPECT_EQ(m_->texto_tipo_reg(), "Autorizacion de Mic");

    // An image set with no MIC reaches the CRT's rows in every MIC.
    m_->seteo_imagen(0, crt1_, 9, 3);
    EXPECT_EQ(filas("select codigo, imagen, sec_imagen from TR600008 where cod_crt=" + QString::number(crt1_) +
                    " order by codigo"),
              (QStringList{QString("%1|9|3").arg(codigo), QString("%1|9|3").arg(otro)}));
    m_->seteo_imagen_numerada(codigo, crt1_, 8, 2);
    EXPECT_EQ(
        filas("select codigo, imagen_num from TR600008 where cod_crt=" + QString::number(crt1_) + " order by codigo"),
        (QStringList{QString("%1|8").arg(codigo), QString("%1|201").arg(otro)}));
}

// The CRTs and goods the print lists come in the MIC's own order, as its
// detail does, whatever the order of their keys or their rows.
TEST_P(MicDatos, PrintedCrtsAndGoodsFollowTheMicsOrder)
{
    const int codigo = mic_guardado();
    m_->crts.ordeno([](const Mic_CRT &a, const Mic_CRT &b) { return a.cod_crt > b.cod_crt; });
    ASSERT_TRUE(m_->salvo());
    m_->seteo_imagen(codigo, crt2_, 9, 3); // its row written again
    EXPECT_EQ(m_->Doy_lista_crt_por_codigo(codigo, ';'), "UY.002.2024;UY.001.2024");
    EXPECT_EQ(m_->Doy_lista_Mercaderias_por_codigo(codigo, ';'), "SOJA;MAIZ;ARROZ;TRIGO");
    ASSERT_TRUE(m_->CargoXImpresion(codigo));
    EXPECT_EQ(m_->crts.get_item(0)->numero_crt, "UY.002.2024");
}

TEST_P(MicDatos, LoadingForPrintingLeavesOutRemovedCrts)
{
    const int codigo = mic_guardado();
    exec(transporte(), QString("update TR600008 set operacion='B' where cod_crt=%1").arg(crt1_));
    auto otro = nuevo_mic();
    ASSERT_TRUE(otro->CargoXImpresion(codigo));
    ASSERT_EQ(otro->crts.count(), 1);
    const Mic_CRT &c = *otro->crts.get_item(0);
    EXPECT_EQ(c.numero_crt, "UY.002.2024");
    ASSERT_EQ(c.lineas.count(), 2);
    EXPECT_EQ(c.lineas.get_item(1)->bultos, 4.5);
    EXPECT_EQ(c.lineas.get_item(1)->tipoBulto, ""); // not read for printing
    EXPECT_EQ(c.lineas.get_item(1)->Asoc_Cont.count(), 0);
    EXPECT_EQ(otro->Precintos.count(), 3); // the rest as loaded
    EXPECT_FALSE(otro->CargoXImpresion(codigo + 1));
    // The printed lists of CRTs and goods, and the count of the lines
    // printed, leave it out too.
    EXPECT_EQ(otro->Doy_lista_crt_por_codigo(codigo, ';'), "UY.002.2024\r\n");
    EXPECT_EQ(otro->Doy_lista_Mercaderias_por_codigo(codigo, ';'), "SOJA;MAIZ");
    EXPECT_EQ(otro->doy_cantidad_documentos_impresion(codigo), 2);
}

TEST_P(MicDatos, NumberingTheCrtsFollowsTheirNumbers)
{
    mic_guardado();
    std::swap(m_->crts.get_item(0)->numero_crt, m_->crts.get_item(1)->numero_crt);
    m_->numero_conocimientos();
    EXPECT_EQ(m_->crts.get_item(0)->numero_crt, "UY.001.2024");
    EXPECT_EQ(m_->crts.get_item(0)->cod_crt, crt2_);
    EXPECT_EQ(m_->crts.get_item(1)->numero_dna, 2);
    const struct {
        int crts, paginas;
    } casos[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    for (const auto &k : casos) {
        m_->crts.inicializar();
        for (int i = 0; i < k.crts; ++i)
            m_->crts.agrego_crt(i + 1);
        EXPECT_EQ(m_->doy_cantidad_continuacion(), k.paginas) << k.crts;
    }
    EXPECT_EQ(mic::getTipoDeCarga(0), 2);
    EXPECT_EQ(mic::getTipoDeCarga(3), 1);
}

ORV_DB_TEST_SUITE(MicDatos);

class MicArranque : public DbTest {};

TEST_P(MicArranque, FirstStartIsSilentAndAddsTheColumnsTheHeaderIsSavedWith)
{
    ScriptedDialogs dialogos;
    mic m(db());
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
    EXPECT_TRUE(m.avisos.isEmpty());
    for (const char *c : {"celular", "tipo_doc_pre", "tipo_transp_doc_pre", "tipo_mic_doc_pre", "nro_mic_doc_pre",
                          "depo_mic_doc_pre", "fecha_mic_doc_pre", "gex_doc_pre"})
        EXPECT_NO_THROW(scalar(db(), QString("select count(%1) from TR600007").arg(c))) << c;
    for (const char *t : {"TR600128", "DUA00207"})
        EXPECT_EQ(scalar(db(), QString("select count(*) from %1").arg(t)).toInt(), 0) << t;
}

TEST_P(MicArranque, APartTableMissingNextToTheHeaderIsCreated)
{
    {
        mic m(db());
    }
    exec(db(), "drop table TR600016");
    mic m(db());
    EXPECT_EQ(scalar(db(), "select count(*) from TR600016").toInt(), 0);
}

TEST_P(MicArranque, AHeaderThatExistsButCannotBeReadRaisesItsReportAndStopsTheStart)
{
    exec(db(), "create view TR600007 as select 1 as otra");
    ScriptedDialogs dialogos;
    try {
        mic m(db());
        ADD_FAILURE() << "the start went on";
    } catch (const EErrorSistema &e) {
        EXPECT_TRUE(e.informe().startsWith("Formulario: te_mic\nDescripción: Error al comprobar si existe tabla MIC\n"))
            << e.informe().toStdString();
        EXPECT_TRUE(e.informe().endsWith("Otros Datos: select codigo from TR600007\r\nwhere codigo=0"))
            << e.informe().toStdString();
        EXPECT_FALSE(e.message().isEmpty());
    }
    // Shown by the program, not by the MIC.
    EXPECT_TRUE(dialogos.systemErrors.isEmpty());
}

ORV_DB_TEST_SUITE(MicArranque);

} // namespace
