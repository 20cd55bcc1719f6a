// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC browser, its customs errors, the MICs waiting to be sent and the
// printed customs number and date.
#include "fixture.h"

#include "data/tablas.h"
#include "masterdata/camiones.h"
#include "masterdata/empresas.h"
#include "masterdata/errores_dna.h"
#include "masterdata/lugar_operativo.h"
#include "transport/crt.h"
#include "transport/id_en_lista.h"
#include "transport/mic.h"

namespace {

// Fixture that shares one mic object and one saved truck among its helpers. The truck's key goes
// into every MIC built by nuevo and mic_del_camion. v_ keeps the links, so a test can add one and
// link again without dropping the others.
class MicListas : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        // Stops when the base setup skipped the engine or failed, so nothing is built on a
        // connection the test will not use.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_ = std::make_unique<mic>(transporte());
        flota_ = std::make_unique<camiones>(transporte());
        flota_->inicializo();
        flota_->matricula = "ABC1234";
        // The truck is saved first so that flota_->codigo holds the key that nuevo and
        // mic_del_camion copy into camion, and the browser shows its plate "ABC1234".
        flota_->salvo();
        v_.camiones = flota_.get();
        // Only the truck link is set here; CRT, error, place and print links are added to v_ by
        // the tests that need them.
        m_->vinculo(v_);
    }
    // A MIC saved through the object; its key.
    int nuevo(const QString &numero, int estado, const QDate &cruce, bool conCrt, const QString &tipoReg = "A")
    {
        // Starting from inicializo keeps values of the MIC built before on the same m_ out of this
        // one. numero_dna is derived from numero, so "M-1" gets "DNA-M-1", which the expected rows
        // rely on.
        m_->inicializo();
        m_->numero = numero;
        m_->numero_dna = "DNA-" + numero;
        m_->empresa = 1;
        m_->estado = estado;
        m_->camion = flota_->codigo;
        m_->fecha_cruce = cruce.startOfDay();
        m_->tipo_reg = tipoReg;
        // conCrt decides whether the MIC has a CRT row. The browser's load filter tells the two
        // apart: tipoCarga 1 lists M-1 and tipoCarga 2 lists M-2.
        if (conCrt)
            m_->crts.agrego_crt(77);
        m_->salvo();
        // Returns the key that the save leaves in codigoID.
        return m_->codigoID;
    }
    // A new MIC "M-9" of the truck, its CRTs read through c; not saved yet.
    void mic_del_camion(crt &c)
    {
        // The CRT reader is added to the v_ that already holds the truck, then linked again, so
        // the MIC sees both.
        v_.crt = &c;
        m_->vinculo(v_);
        m_->inicializo();
        m_->numero = "M-9";
        m_->numero_dna = "DNA-M-9";
        m_->empresa = 1;
        m_->camion = flota_->codigo;
    }
    static QStringList textos(const orv::FilasLista &l)
    {
        QStringList r;
        // Each row becomes its column texts joined by '|'; an empty column stays as an empty
        // field, as in "M-1|DNA-M-1||Enviado a DNA|...".
        for (const orv::FilaLista &f : l)
            r << f.textos.join('|');
        return r;
    }
    // The data of a row's column 0 under a role.
    static QVariant dato(const orv::FilaLista &f, int rol)
    {
        for (const auto &[r, valor] : f.roles)
            if (r == rol)
                return valor;
        // No pair with that role gives a null QVariant, whose toInt() is 0.
        return QVariant();
    }

    std::unique_ptr<mic> m_;
    std::unique_ptr<camiones> flota_;
    mic::Vinculos v_;
};

TEST_P(MicListas, TheBrowserFiltersByStateLoadAndDate)
{
    const QDate hoy = QDate::currentDate();
    const int cargado = nuevo("M-1", 2, hoy.addDays(-1), true);
    nuevo("M-2", 0, hoy, false);
    nuevo("M-3", 2, hoy.addDays(-400), true);
    // With estado 6 the list holds MICs of state 0 and state 2 alike, as M-2 and M-1 show.
    const orv::FilasLista lista = m_->cargo_lista_leer("", 0, 6, 0, 0, "", 0, false, 0);
    ASSERT_EQ(lista.size(), 2); // M-3 crossed before the last 30 days
    EXPECT_EQ(lista[0].textos.value(0), "M-2");
    EXPECT_EQ(textos(lista).last(),
              "M-1|DNA-M-1||Enviado a DNA|" + hoy.addDays(-1).toString("dd/MM/yyyy") + "|ABC1234");
    EXPECT_EQ(dato(lista[1], mic::kIndiceImagen).toInt(), 2);
    // Row 1 is M-1; the key stored in its dato is the one nuevo returned.
    EXPECT_EQ(lista[1].dato.value<id_en_lista>().codigo, quint32(cargado));

    const struct {
        const char *nombre;
        QString numero;
        int estado, tipoCarga, fecha;
        QStringList mics;
    } casos[] = {
        {"loaded only", "", 6, 1, 0, {"M-1"}},
        {"ballast only", "", 6, 2, 0, {"M-2"}},
        {"one state", "", 2, 0, 4, {"M-1", "M-3"}},
        {"a number ignores the dates", "M-3", 6, 0, 0, {"M-3"}},
    };
    for (const auto &k : casos) {
        EXPECT_EQ(orv::titulos(m_->cargo_lista_leer(k.numero, 1, k.estado, k.tipoCarga, k.fecha, "", 0, false, 0)),
                  k.mics)
            << k.nombre;
    }
}

TEST_P(MicListas, NumberSearchesTakeWildcardsAndBackslashesAsTyped)
{
    const QDate hoy = QDate::currentDate();
    // Each number holds one character that SQL LIKE treats as a wildcard or escape, next to "MX1"
    // as a plain one. A typed "%" or "_" must match only the MIC that literally contains it, and
    // "M" must match all four.
    for (const char *numero : {"M\\1", "M%1", "M_1", "MX1"})
        nuevo(numero, 2, hoy, true);
    // Customs numbers come later, from customs.
    exec(transporte(), "update TR600007 set numero_dna = 'DNA-' || numero where 1=1");
    const struct {
        const char *tecleado;
        QStringList mics;
    } casos[] = {{"\\", {"M\\1"}}, {"%", {"M%1"}}, {"_", {"M_1"}}, {"M", {"M\\1", "M%1", "M_1", "MX1"}}};
    auto numeros = [](const orv::FilasLista &lista) {
        QStringList r = orv::titulos(lista);
        r.sort();
        return r;
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tecleado);
        QStringList esperados = k.mics;
        esperados.sort();
        EXPECT_EQ(numeros(m_->cargo_lista_leer(k.tecleado, 1, 6, 0, 0, "", 0, false, 0)), esperados);
        // The same text typed as a customs number finds the same MICs, because each numero_dna is
        // "DNA-" followed by the number and so contains it.
        EXPECT_EQ(numeros(m_->cargo_lista_leer("", 1, 6, 0, 0, k.tecleado, 0, false, 0)), esperados);
        // The date range from "19000101" to "29991231" leaves the dates out of play, so only the
        // typed text filters.
        EXPECT_EQ(numeros(m_->cargo_mics_listado_completo(1, 6, "19000101", "29991231", k.tecleado)), esperados);
    }
}

// A MIC's number or customs number typed in another case finds it, on
// every engine and in both browsers.
TEST_P(MicListas, NumberSearchesIgnoreCase)
{
    const QDate hoy = QDate::currentDate();
    nuevo("Uy-m1", 2, hoy, true);
    nuevo("AR-9", 2, hoy, true);
    for (const char *tecleado : {"uy-M", "UY-M1"}) {
        SCOPED_TRACE(tecleado);
        EXPECT_EQ(orv::titulos(m_->cargo_lista_leer(tecleado, 1, 6, 0, 0, "", 0, false, 0)), QStringList{"Uy-m1"});
        // The customs number is typed as "dna-" plus the text, matching the stored "DNA-Uy-m1"
        // only when case is ignored.
        EXPECT_EQ(orv::titulos(m_->cargo_lista_leer("", 1, 6, 0, 0, QStringLiteral("dna-") + tecleado, 0, false, 0)),
                  QStringList{"Uy-m1"});
        EXPECT_EQ(orv::titulos(m_->cargo_mics_listado_completo(1, 6, "19000101", "29991231", tecleado)),
                  QStringList{"Uy-m1"});
    }
}

TEST_P(MicListas, PendingMicsAreDescribedByTheirRegistration)
{
    nuevo("M-1", 0, QDate::currentDate(), true, "B");
    nuevo("M-2", 0, QDate::currentDate(), true, ""); // its new CRT is what is pending
    const orv::FilasLista lista = m_->cargo_lista_pendientes_de_envio(1, true);
    // tipo_reg "B" is shown as "Baja de Manifiesto". An empty tipo_reg on a MIC with a CRT is
    // shown as "Modificacion de Crts".
    EXPECT_EQ(textos(lista),
              (QStringList{"M-1|ABC1234|DNA-M-1|Baja de Manifiesto", "M-2|ABC1234|DNA-M-2|Modificacion de Crts"}));
    EXPECT_EQ(lista[0].marca, orv::Marca::Tildada);
    // The second argument sets each row's mark: true gives Tildada, false SinTildar.
    EXPECT_EQ(m_->cargo_lista_pendientes_de_envio(1, false)[0].marca, orv::Marca::SinTildar);
}

TEST_P(MicListas, CustomsErrorsShowWhetherTheyBlock)
{
    // Error 5 has tranca 'S' and error 6 has 'N'; the expected image index is 0 for the first and
    // 1 for the second.
    exec(transporte(), "insert into DUA00047 (codigo, nombre, tranca) values (5, 'FALTA PRECINTO', 'S')");
    exec(transporte(), "insert into DUA00047 (codigo, nombre, tranca) values (6, 'OBSERVACION', 'N')");
    errores_dna errores(transporte());
    v_.errores = &errores;
    m_->vinculo(v_);
    // Type "M" is shown as "Manifiesto", while the unknown "Z" is shown as stored.
    m_->salvo_error(9, 5, "M", "SIN PRECINTO");
    m_->salvo_error(9, 6, "Z", "OTRA");
    const orv::FilasLista lista = m_->cargo_errores(9);
    EXPECT_EQ(textos(lista), (QStringList{"Manifiesto|FALTA PRECINTO|SIN PRECINTO", "Z|OBSERVACION|OTRA"}));
    EXPECT_EQ(dato(lista[0], mic::kIndiceImagen).toInt(), 0);
    EXPECT_EQ(dato(lista[1], mic::kIndiceImagen).toInt(), 1);
    // Errors of a MIC get orden 1, 2, … in the order they are saved.
    EXPECT_EQ(filas("select orden from TR600012 where codigo=9 order by orden"), (QStringList{"1", "2"}));
    m_->borro_errores(9);
    EXPECT_FALSE(m_->tiene_errores(9));
}

TEST_P(MicListas, NumberedMicsAndCustomsNumbersOfACompany)
{
    const QDate hoy = QDate::currentDate();
    const int reciente = nuevo("M-1", 2, hoy.addDays(-3), true);
    const int viejo = nuevo("M-2", 2, hoy.addDays(-200), true);
    // Three MICs crossing 3 days ago, 200 days ago and today; only the first two are marked
    // numbered.
    nuevo("M-3", 2, hoy, true); // not numbered
    m_->seteo_numerado(reciente, true);
    m_->seteo_numerado(viejo, true);

    const orv::FilasLista mes = m_->cargo_mics_para_enviar(0, 1, 0);
    EXPECT_EQ(textos(mes), QStringList{"M-1||DNA-M-1"}); // no company object linked: no name
    EXPECT_EQ(mes[0].dato.value<id_en_lista>().codigo, quint32(reciente));
    // With third argument 0 only M-1 (3 days) appears, with 2 the 200-day M-2 joins it, and
    // company 2 has none.
    EXPECT_EQ(orv::titulos(m_->cargo_mics_para_enviar(0, 1, 2)), (QStringList{"M-1", "M-2"}));
    EXPECT_TRUE(m_->cargo_mics_para_enviar(0, 2, 2).isEmpty());

    const orv::ListaCombo recientes = m_->cargo_dnas_de_empresa(1, false);
    QStringList todos = m_->cargo_dnas_de_empresa(1, true).textos();
    todos.sort();
    // false gives the last 30 days: DNA-M-1 and DNA-M-3, not the 200-day DNA-M-2. true gives all
    // three, in an order the test does not fix.
    EXPECT_EQ(recientes.textos().size(), 2); // the last 30 days
    EXPECT_FALSE(recientes.textos().contains("DNA-M-2"));
    EXPECT_EQ(todos, (QStringList{"DNA-M-1", "DNA-M-2", "DNA-M-3"}));
    EXPECT_TRUE(m_->cargo_dnas_de_empresa(2, true).items.isEmpty());
}

TEST_P(MicListas, TheGoodsOfATruckPairEachLineWithItsOwnCrt)
{
    // Two CRTs on one MIC: the first carries two lines, the second one.
    crt c(transporte());
    const int vino = nuevo_crt(c, "CRT-VINO", 1, 0, 0, {"VINO", "QUESO"});
    const int lana = nuevo_crt(c, "CRT-LANA", 1, 0, 0, {"LANA"});
    mic_del_camion(c);
    for (const auto &[codigo, lineas] : {std::pair{vino, QList<int>{1, 2}}, std::pair{lana, QList<int>{1}}}) {
        Mic_CRT *mc = m_->crts.agrego_crt(codigo);
        for (int linea : lineas)
            mc->lineas.agrego_linea(linea)->bultos = 1;
    }
    m_->salvo();

    QStringList pares;
    for (const orv::FilaLista &f : m_->cargo_lv_mercaderias_por_camion(1, flota_->codigo, 0, -1))
        pares << f.textos.value(6) + " " + f.textos.value(8);
    pares.sort();
    EXPECT_EQ(pares, (QStringList{"CRT-LANA LANA", "CRT-VINO QUESO", "CRT-VINO VINO"}));

    // Each line goes under its CRT line number, as the CRT's own list of
    // lines and the MIC's other lists show it.
    QStringList lineas;
    for (const orv::FilaLista &f : m_->cargo_lv_mercaderias_por_camion(1, flota_->codigo, 0, -1))
        lineas << f.textos.value(6) + " " + f.textos.value(7) + " " + f.textos.value(8);
    lineas.sort();
    EXPECT_EQ(lineas, (QStringList{"CRT-LANA 1 LANA", "CRT-VINO 1 VINO", "CRT-VINO 2 QUESO"}));
    EXPECT_EQ(orv::titulos(c.cargo_lista_descripciones(vino)), (QStringList{"1", "2"}));
}

// A MIC and CRT whose lines still have a balance are listed once, however
// many of the CRT's lines have one; a CRT carried whole is not listed.
TEST_P(MicListas, BulkListNamesEachMicAndCrtWithABalanceOnce)
{
    crt c(transporte());
    const int vino = nuevo_crt(c, "CRT-VINO", 1, 0, 0, {"VINO", "QUESO", "PAN"});
    const int lana = nuevo_crt(c, "CRT-LANA", 1, 0, 0, {"LANA"});
    mic_del_camion(c);
    m_->crts.agrego_crt(vino)->lineas.agrego_linea(1)->bultos = 1;
    m_->crts.agrego_crt(lana)->lineas.agrego_linea(1)->bultos = 10;
    m_->salvo();

    EXPECT_EQ(textos(m_->cargo_mics_para_granel(1, 0)), QStringList{"M-9|DNA-M-9|CRT-VINO"});
    EXPECT_TRUE(m_->cargo_mics_para_granel(2, 0).isEmpty());
}

TEST_P(MicListas, PrintedNumberAndDateOnlyForPrintTypeOne)
{
    // The customs program's tables are created so the print-type row can be inserted below.
    creo_tablas_de_otros_programas(transporte(), Base::Aduana);
    lugar_operativo lugares(transporte());
    QStringList impreso;
    v_.lugares = &lugares;
    v_.numDNA_enImpresion = [&](int cod, int tipo, const QString &t) {
        impreso << QString("dna %1 %2 %3").arg(cod).arg(tipo).arg(t);
    };
    v_.fecEmision_enImpresion = [&](int cod, int tipo, const QString &t) {
        impreso << QString("fecha %1 %2 %3").arg(cod).arg(tipo).arg(t);
    };
    m_->vinculo(v_);
    m_->inicializo();
    m_->codigoID = 4;
    m_->tipo = 1;
    m_->aduana_partida = 22;
    m_->aduana_ingreso = 21;
    m_->numero = "M-4";
    m_->fecha_manif = "20240301";
    m_->modifico_datos_impresion();
    // Office 22 has no print-type row yet, so neither callback runs.
    EXPECT_TRUE(impreso.isEmpty()); // no print type for the office

    exec(transporte(), "insert into IMPTE010 values (1, 1, 22, '20000101', '29991231', 1)");
    m_->modifico_datos_impresion();
    // Once office 22 has print type 1, both callbacks get key 4, type 1 and their text: the number
    // "M-4", and fecha_manif "20240301" shown as "01/03/2024".
    EXPECT_EQ(impreso, (QStringList{"dna 4 1 M-4", "fecha 4 1 01/03/2024"}));
}

ORV_DB_TEST_SUITE(MicListas);

} // namespace
