// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC officialization service against a loopback server: the
// officialization date of the truck's earlier ballast MIC and the request
// of a ballast MIC.
#include "fixture.h"

#include "common/serviciosweb.h"
#include "data/tablas.h"
#include "loopbackhttp.h"
#include "masterdata/camiones.h"
#include "masterdata/chofer.h"
#include "masterdata/empresa.h"
#include "masterdata/semis.h"
#include "masterdata/tipo_doc_personal.h"
#include "scripteddialogs.h"
#include "tempregistry.h"
#include "transport/mic.h"
#include "transport/micws.h"

namespace {

class MicWs : public TransporteTest {
protected:
    void SetUp() override
    {
        TransporteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        servidor_ = std::make_unique<LoopbackHttp>(LoopbackHttp::Tls::None, [this](const LoopbackHttp::Request &) {
            LoopbackHttp::Response r;
            r.status = estado_;
            r.body = cuerpo_;
            return r;
        });
        servicio(servidor_->url(""));
        m_ = std::make_unique<mic>(transporte());
    }
    void servicio(const QString &base) { TempRegistry::set(TServiciosWeb::clave(), "OFIMIC", base); }
    // A numbered ballast MIC of truck 5, without stamp.
    void lastre_anterior(int codigo, const QString &numero, const QString &dna, const QString &cruce)
    {
        exec(transporte(), QString("insert into TR600007 (codigo, numero, numero_dna, camion, numerado, lastre, "
                                   "oficializacion, fecha_cruce) values (%1, '%2', '%3', 5, 1, 1, '', '%4')")
                               .arg(codigo)
                               .arg(numero, dna, cruce));
    }
    QString sello(int codigo)
    {
        return scalar(transporte(), QString("select oficializacion from TR600007 where codigo=%1").arg(codigo))
            .toString();
    }

    TempRegistry registro_;
    std::unique_ptr<LoopbackHttp> servidor_;
    std::unique_ptr<mic> m_;
    int estado_ = 200;
    QByteArray cuerpo_;
};

TEST_P(MicWs, OfficializationDateOfTheEarlierBallastMic)
{
    const QString sinOficializar = "Atencion: el Mic Lastre L-1 con la misma matricula se encuentra sin oficializar";
    const struct {
        const char *nombre;
        int estado;
        QByteArray cuerpo;
        QString sello, mensaje;
    } casos[] = {
        {"a date", 200, "20240105\r\n", "20240105120000", ""},
        {"no date yet", 200, "", "", sinOficializar},
        {"the service fails", 500, "Internal error", "",
         "No se pudo consultar la oficializacion del Mic Lastre L-1: Error 500"},
        {"an error page with status 200", 200, "<html><body>Error interno</body></html>", "",
         "No se pudo consultar la oficializacion del Mic Lastre L-1: el servicio no respondio una fecha"},
        {"no day of the calendar", 200, "20241340", "",
         "No se pudo consultar la oficializacion del Mic Lastre L-1: el servicio no respondio una fecha"},
        {"a date with its time", 200, "20240105120000", "",
         "No se pudo consultar la oficializacion del Mic Lastre L-1: el servicio no respondio una fecha"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        exec(transporte(), "delete from TR600007");
        lastre_anterior(1, "L-1", "21UY 9", "20210620");
        estado_ = k.estado;
        cuerpo_ = k.cuerpo;
        ScriptedDialogs dialogos;
        const int antes = servidor_->requests().size();
        m_->inicializo();
        m_->codigoID = 2;
        m_->camion = 5;
        const mic::LastreAnterior lastre = m_->Lastre_Anterior_Sin_Oficializar();
        EXPECT_EQ(lastre.numero, "L-1");
        ASSERT_EQ(servidor_->requests().size(), antes + 1);
        EXPECT_EQ(servidor_->last().method, "GET");
        EXPECT_EQ(servidor_->last().target, "/ws/ofimic.exe/fechaofi?NroDna=21UY%209");
        EXPECT_EQ(sello(1), k.sello);
        EXPECT_EQ(lastre.error, k.mensaje);
        EXPECT_TRUE(dialogos.messages.isEmpty());
    }
}

TEST_P(MicWs, BallastMicsOfOtherTrucksOrBeforeTheCutDayAreNotAsked)
{
    lastre_anterior(1, "L-1", "21UY1", "20210619");
    lastre_anterior(3, "L-3", "21UY3", "20230101");
    exec(transporte(), "update TR600007 set camion=6 where codigo=3");
    ScriptedDialogs dialogos;
    m_->codigoID = 2;
    m_->camion = 5;
    const mic::LastreAnterior lastre = m_->Lastre_Anterior_Sin_Oficializar();
    EXPECT_EQ(lastre.numero, "");
    EXPECT_EQ(lastre.error, "");
    EXPECT_TRUE(servidor_->requests().isEmpty());
    EXPECT_TRUE(dialogos.allTexts().isEmpty());
}

// A MIC stored before the stamp column was added (or by a program that
// leaves it NULL) has no stamp either: it is asked for, and warned about.
TEST_P(MicWs, AnEarlierBallastMicWhoseStampIsNullIsAskedToo)
{
    const struct {
        const char *nombre;
        QByteArray cuerpo;
        QString sello, mensaje;
    } casos[] = {
        {"a date", "20220310", "20220310120000", ""},
        {"no date yet", "", "", "Atencion: el Mic Lastre L-1 con la misma matricula se encuentra sin oficializar"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        exec(transporte(), "delete from TR600007");
        lastre_anterior(1, "L-1", "22UY1", "20220301");
        exec(transporte(), "update TR600007 set oficializacion=NULL where codigo=1");
        cuerpo_ = k.cuerpo;
        const int antes = servidor_->requests().size();
        m_->codigoID = 2;
        m_->camion = 5;
        const mic::LastreAnterior lastre = m_->Lastre_Anterior_Sin_Oficializar();
        EXPECT_EQ(lastre.numero, "L-1");
        EXPECT_EQ(servidor_->requests().size(), antes + 1);
        EXPECT_EQ(sello(1), k.sello);
        EXPECT_EQ(lastre.error, k.mensaje);
    }
}

TEST_P(MicWs, AServiceThatCannotBeReachedIsNotTakenForAMissingDate)
{
    const quint16 cerrado = LoopbackServer::closedPort();
    servicio(QString("http://127.0.0.1:%1").arg(cerrado));
    lastre_anterior(1, "L-1", "21UY1", "20220101");
    ScriptedDialogs dialogos;
    m_->codigoID = 2;
    m_->camion = 5;
    const mic::LastreAnterior lastre = m_->Lastre_Anterior_Sin_Oficializar();
    EXPECT_EQ(lastre.numero, "L-1");
    EXPECT_TRUE(lastre.error.startsWith("No se pudo consultar la oficializacion del Mic Lastre L-1: "))
        << lastre.error.toStdString();
    // The reason as the clerk reads it.
    EXPECT_EQ(lastre.error, QString("No se pudo consultar la oficializacion del Mic Lastre L-1: no se pudo conectar "
                                    "con el servidor 127.0.0.1:%1")
                                .arg(cerrado));
    EXPECT_TRUE(dialogos.messages.isEmpty());
    EXPECT_EQ(sello(1), "");
}

TEST_P(MicWs, TheBallastMicRequestCarriesItsPartiesEscaped)
{
    DBConn *aduana = extraDb("ADUANA");
    creo_tablas_de_otros_programas(aduana, Base::Aduana);
    Tipo_Doc_Personal tipos(aduana);
    tipos.inicializo();
    tipos.Nombre = "R.U.T.";
    tipos.Cod_Doc = "RUT";
    tipos.salvo();
    chofer choferes(transporte());
    choferes.inicializo();
    choferes.nombre = "PEREZ, JUAN";
    choferes.nro_doc = "1.234.567-8";
    choferes.salvo();
    empresa empresas(transporte());
    empresas.inicializo();
    empresas.nombre = "TRANSPORTES <SUR> & CIA";
    empresas.nro_doc = "210000000012";
    empresas.tipo_doc = tipos.Codigo;
    empresas.nro_doc_rep = "219999990011";
    empresas.salvo();
    camiones flota(transporte());
    flota.inicializo();
    flota.matricula = "ABC1234";
    flota.salvo();
    semis semirremolques(transporte());
    representante representantes;
    mic::Vinculos v;
    v.chofer = &choferes;
    v.empresa = &empresas;
    v.camiones = &flota;
    v.semis = &semirremolques;
    v.tipos_doc = &tipos;
    v.representante = &representantes;
    m_->vinculo(v);
    m_->inicializo();
    m_->numero = "M-0001";
    m_->numero_dna = "24UY0001";
    m_->chofer = choferes.Codigo;
    m_->empresa = empresas.codigo;
    m_->camion = flota.codigo;
    m_->semi = 0;
    m_->numerado = true;

    const struct {
        const char *nombre;
        int estado;
        QByteArray cuerpo;
        bool notifica;
        QString mensaje;
    } casos[] = {
        {"accepted", 200, "OK", true, "Mic Enviado"},
        {"refused with a text", 200, "Error: ya oficializado", true, "Error: ya oficializado"},
        {"failed", 500, "", true, "No se pudo enviar: Error 500"},
        {"not told", 500, "", false, ""},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        estado_ = k.estado;
        cuerpo_ = k.cuerpo;
        ScriptedDialogs dialogos;
        EXPECT_EQ(m_->WebServiceOficializacion(true, k.notifica), k.mensaje);
        EXPECT_EQ(servidor_->last().method, "POST");
        EXPECT_EQ(servidor_->last().target, "/ws/ofimic.exe/in");
        EXPECT_TRUE(dialogos.messages.isEmpty());
    }
    EXPECT_EQ(QString::fromLatin1(servidor_->last().body),
              "<xml>\r\n"
              "<NroDna>24UY0001</NroDna>\r\n"
              "<NroOriginal>M-0001</NroOriginal>\r\n"
              "<Nro_Doc_Chofer>1.234.567-8</Nro_Doc_Chofer>\r\n"
              "<Nombre_Chofer>PEREZ, JUAN</Nombre_Chofer>\r\n"
              "<Nombre_Transportista>TRANSPORTES &lt;SUR&gt; &amp; CIA</Nombre_Transportista>\r\n"
              "<Nro_Doc_Transportista>210000000012</Nro_Doc_Transportista>\r\n"
              "<Tipo_Doc_Transportista>RUT</Tipo_Doc_Transportista>\r\n"
              "<Rut_Declarante>219999990011</Rut_Declarante>\r\n"
              "<Camion>ABC1234</Camion>\r\n"
              "<Semi></Semi>\r\n"
              "<Email></Email>\r\n"
              "</xml>\r\n");
}

TEST_P(MicWs, OnlyANumberedBallastMicAskedToBeOfficializedIsSent)
{
    const struct {
        const char *nombre;
        bool conCrt, numerado, oficializa;
    } casos[] = {
        {"carries a CRT", true, true, true},
        {"not numbered", false, false, true},
        {"not asked", false, true, false},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nombre);
        ScriptedDialogs dialogos;
        m_->inicializo();
        if (k.conCrt)
            m_->crts.agrego_crt(1);
        m_->numerado = k.numerado;
        EXPECT_EQ(m_->WebServiceOficializacion(k.oficializa, true), QString());
        EXPECT_TRUE(servidor_->requests().isEmpty());
        EXPECT_TRUE(dialogos.allTexts().isEmpty());
    }
}

ORV_DB_TEST_SUITE(MicWs);

TEST(MicWsTextos, OperationTypes)
{
    EXPECT_EQ(texto_tipo_operacion(0), "INGRESO");
    EXPECT_EQ(texto_tipo_operacion(1), "EGRESO");
    EXPECT_EQ(texto_tipo_operacion(2), "INTERNACIONAL");
    EXPECT_EQ(texto_tipo_operacion(3), "");
    representante r;
    r.email = "x@y";
    EXPECT_EQ(r.doy_rep_por_tipo_y_nro_doc(0, 2, "123"), 0);
    EXPECT_FALSE(r.cargo(1));
    EXPECT_EQ(r.email, "x@y");
}

} // namespace
