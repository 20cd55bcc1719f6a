// SPDX-License-Identifier: LicenseRef-Orvelina
// The e-invoicing settings: every bound control stored and read back, the
// issuer's checks in order, the CAE ranges (service list, CAE file, typed
// by hand) kept until a complete answer is read, the removal confirmed,
// addenda rules, branches and the mail server test.
#include "enlaceajeno.h"
#include "loopbacksmtp.h"
#include "registrosololectura.h"
#include "sitiodemo.h"
#include "tempregistry.h"
#include "variableentorno.h"

#include "common/registro.h"
#include "common/settings.h"
#include "common/transaccionesabiertas.h"
#include "data/sentencias.h"
#include "efactura/efactconfig.h"
#include "listings/caes.h"
#include "efactura/tplantillas.h"
#include "listings/tform_conf_efact.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <optional>
#include <thread>

namespace {

QString respuesta_caes(const QString &cuerpo)
{
    return QStringLiteral("<CAEResp><Caes>") + cuerpo + QStringLiteral("</Caes></CAEResp>");
}

QString rango(const char *id, const char *tipo, const char *hasta)
{
    return QStringLiteral("<CAE><Id>%1</Id><Serie>A</Serie><NroInicial>1</NroInicial><NroFinal>500</NroFinal>"
                          "<TipoDoc>%2</TipoDoc><FDesde>20240101</FDesde><FHasta>%3</FHasta></CAE>")
        .arg(QLatin1String(id), QLatin1String(tipo), QLatin1String(hasta));
}

TEST(Caes, TheServiceListIsTakenOnlyWhenComplete)
{
    QString error;
    const QString hoy = QStringLiteral("20240601");
    const auto todos = leo_caes_servicio(
        respuesta_caes(rango("9001", "111", "20240601") + rango("9002", "101", "20240531")), hoy, false, &error);
    ASSERT_TRUE(todos.has_value());
    ASSERT_EQ(todos->size(), 2);
    EXPECT_EQ(todos->at(0).idDGI, QStringLiteral("9001"));
    EXPECT_EQ(todos->at(0).nroFin, 500);
    EXPECT_EQ(todos->at(0).activo, 1); // expiring today: still valid
    EXPECT_EQ(todos->at(1).activo, 0);
    const auto vigentes = leo_caes_servicio(
        respuesta_caes(rango("9001", "111", "20240601") + rango("9002", "101", "20240531")), hoy, true, &error);
    ASSERT_TRUE(vigentes.has_value());
    EXPECT_EQ(vigentes->size(), 1);
    EXPECT_EQ(leo_caes_servicio(respuesta_caes(QString()), hoy, true, &error)->size(), 0);

    for (const char *malo :
         {"", "   ", "Internal Server Error", "<CAEResp><Otro/></CAEResp>", "<CAEResp><Caes><CAE>"}) {
        SCOPED_TRACE(malo);
        error.clear();
        EXPECT_FALSE(leo_caes_servicio(QLatin1String(malo), hoy, false, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Caes, TheAuthorityFileAndTheRangesTypedByHand)
{
    const TCae c = leo_archivo_cae(
        "<ns0:ACKCAE xmlns:ns0=\"http://cfe.dgi.gub.uy\"><ns0:DA><ns0:NA>90240012345</ns0:NA><ns0:Serie>B</ns0:Serie>"
        "<ns0:TCFE>111</ns0:TCFE><ns0:DNro>1001</ns0:DNro><ns0:HNro>2000</ns0:HNro><ns0:FA>2024-03-05</ns0:FA>"
        "<ns0:FVD>2026-03-05T00:00:00</ns0:FVD></ns0:DA></ns0:ACKCAE>");
    EXPECT_EQ(c.idDGI, QStringLiteral("90240012345"));
    EXPECT_EQ(c.serie, QStringLiteral("B"));
    EXPECT_EQ(c.tipoDocumento, QStringLiteral("111"));
    EXPECT_EQ(c.nroInicio, 1001);
    EXPECT_EQ(c.nroFin, 2000);
    EXPECT_EQ(c.fechaInicio, QStringLiteral("20240305"));
    EXPECT_EQ(c.fechaVencimiento, QStringLiteral("20260305"));
    EXPECT_EQ(c.activo, 1);
    const struct {
        const char *xml;
        const char *mensaje;
    } malos[] = {
        {"no es xml", "No se puede cargar el XML"},
        {"<ACKCAE><X><DA><NA>1</NA></DA></X></ACKCAE>", "No se encontro nodo con los datos del CAE en el XML"}};
    for (const auto &m : malos) {
        try {
            leo_archivo_cae(m.xml);
            ADD_FAILURE() << m.xml;
        } catch (const EOrvError &e) {
            EXPECT_EQ(e.message(), QLatin1String(m.mensaje));
        }
    }

    std::optional<kit::Falla> falla;
    const auto f01 = cae_manual(QStringLiteral("f01"), QStringLiteral(" 1"), QStringLiteral("999"), QStringLiteral("x"),
                                QStringLiteral("20240601"), &falla);
    ASSERT_TRUE(f01.has_value());
    EXPECT_EQ(f01->idDGI, QStringLiteral("90120240601"));
    EXPECT_EQ(f01->tipoDocumento, QStringLiteral("F01"));
    EXPECT_EQ(f01->fechaVencimiento, QStringLiteral("20401231"));
    EXPECT_EQ(f01->serie, QStringLiteral("A"));
    EXPECT_EQ(cae_manual(QStringLiteral("D01"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("x"),
                         QStringLiteral("20240601"), &falla)
                  ->idDGI,
              QStringLiteral("90420240601"));
    EXPECT_EQ(cae_manual(QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("777"),
                         QStringLiteral("20240601"), &falla)
                  ->idDGI,
              QStringLiteral("777"));
    EXPECT_FALSE(cae_manual(QStringLiteral("F01"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("x"),
                            QString(), &falla));
    EXPECT_FALSE(falla.has_value());
    EXPECT_FALSE(cae_manual(QStringLiteral("F01"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("x"),
                            QString(), &falla));
    EXPECT_EQ(falla, (kit::Falla{QStringLiteral("edtDesde"), QStringLiteral("Numeracion desde incorrecta")}));
    EXPECT_FALSE(cae_manual(QStringLiteral("F01"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral(" "),
                            QString(), &falla));
    EXPECT_EQ(falla, (kit::Falla{QStringLiteral("edtIdDgi"), QStringLiteral("Id del Cae en DGI Invalido")}));
    // The code a range of another type keeps is the CAE its CFEs carry, a
    // number of at most 11 digits: one the CFE cannot carry would have every
    // document numbered from the range refused after taking its number.
    for (const char *id : {"9024-0001110", "902400011100", "CAE 111"}) {
        SCOPED_TRACE(id);
        falla.reset();
        EXPECT_FALSE(cae_manual(QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("9"), QLatin1String(id),
                                QStringLiteral("20240601"), &falla));
        EXPECT_EQ(falla, (kit::Falla{QStringLiteral("edtIdDgi"), QStringLiteral("Id del Cae en DGI Invalido")}));
    }
    EXPECT_EQ(cae_manual(QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("9"),
                         QStringLiteral(" 90240001110 "), QStringLiteral("20240601"), &falla)
                  ->idDGI,
              QStringLiteral("90240001110"));
    EXPECT_TRUE(cae_manual_se_borra(QStringLiteral("F01")));
    EXPECT_FALSE(cae_manual_se_borra(QStringLiteral("101")));
}

// A range ending past 9,999,999 cannot be written in a CFE: it is refused
// from the service's list (the whole answer), from the authority's file and
// when typed.
TEST(Caes, ARangeTheCfeCannotCarryIsRefusedWhereverItComesFrom)
{
    QString error;
    const QString grande = QStringLiteral("<CAE><Id>9003</Id><Serie>A</Serie><NroInicial>1</NroInicial>"
                                          "<NroFinal>10000000</NroFinal><TipoDoc>111</TipoDoc><FDesde>20240101</FDesde>"
                                          "<FHasta>20250101</FHasta></CAE>");
    EXPECT_FALSE(leo_caes_servicio(respuesta_caes(rango("9001", "111", "20250101") + grande),
                                   QStringLiteral("20240601"), false, &error)
                     .has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("10000000"))) << error.toStdString();
    const QString nueve = QString(grande).replace(QStringLiteral("10000000"), QStringLiteral("9999999"));
    EXPECT_EQ(leo_caes_servicio(respuesta_caes(nueve), QStringLiteral("20240601"), false, &error)->at(0).nroFin,
              9999999);

    try {
        leo_archivo_cae("<ACKCAE><DA><NA>90240012345</NA><Serie>B</Serie><TCFE>111</TCFE><DNro>1</DNro>"
                        "<HNro>10000000</HNro><FA>2024-03-05</FA><FVD>2026-03-05</FVD></DA></ACKCAE>");
        ADD_FAILURE() << "an eight-digit range was read";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("10000000")));
    }

    std::optional<kit::Falla> falla;
    EXPECT_FALSE(cae_manual(QStringLiteral("F01"), QStringLiteral("1"), QStringLiteral("10000000"), QStringLiteral("x"),
                            QStringLiteral("20240601"), &falla));
    ASSERT_TRUE(falla.has_value());
    EXPECT_EQ(falla->control, QStringLiteral("edtHasta"));
    EXPECT_TRUE(falla->mensaje.contains(QStringLiteral("9999999")));
}

class ConfEfactTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The issuer's data complete, as a configured office has them.
        efactConfig &c = *og->configEFact;
        for (QString *campo : {&c.nombre, &c.razonSocial, &c.direccion, &c.ciudad, &c.Departamento, &c.sucursal, &c.rut,
                               &c.codigoPostal})
            if (campo->isEmpty())
                *campo = QStringLiteral("1");
        c.salvo();
        // The mail test writes its status lines into the temporary folder:
        // the test's own, not the machine's, where they would stay.
        const QString tmp = tempDir() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        temporal_.emplace("TMPDIR", tmp.toLocal8Bit());
    }
    std::unique_ptr<Tform_conf_eFact> pantalla()
    {
        auto f = std::make_unique<Tform_conf_eFact>(*og->configEFact, *og->tiposDocDgi, *og->paises1, *og->monedas);
        f->TiempoEspera = 3000;
        return f;
    }
    // The screen pointed at the mail server smtp, without encryption or login.
    std::unique_ptr<Tform_conf_eFact> pantalla_con_correo(const LoopbackSmtp &smtp)
    {
        auto f = pantalla();
        f->host->setText(QStringLiteral("127.0.0.1"));
        f->puerto->setText(QString::number(smtp.port()));
        f->seguridad->setCurrentIndex(0);
        f->Autenticacion->setCurrentIndex(0);
        return f;
    }
    // A new addenda rule of the first document type (and of that payment
    // form's index, when one is given), chosen in the list; its index.
    int regla_nueva(Tform_conf_eFact &f, int pago = -1)
    {
        dialogos.answerForm<Tfrm_adendaTipoPais>([pago](Tfrm_adendaTipoPais &d) {
            d.cboTipoDoc->setCurrentIndex(0);
            if (pago >= 0)
                d.pago->setCurrentIndex(pago);
            d.btnAceptar->click();
        });
        f.Agregar2Click();
        const int regla = f.listaAdendas->topLevelItemCount() - 1;
        if (regla >= 0)
            f.listaAdendas->setCurrentItem(f.listaAdendas->topLevelItem(regla));
        return regla;
    }
    QStringList rangos()
    {
        return filas(QStringLiteral("select id_DGI, tipo_documento, nro_inicio, nro_fin from DGI00005 order by id"));
    }

private:
    std::optional<VariableEntorno> temporal_;
};
ORV_DB_TEST_SUITE(ConfEfactTest);

void cambio(QWidget *w, int i)
{
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(!c->isChecked());
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex((c->currentIndex() + 1) % c->count());
    else if (auto *c = qobject_cast<QLineEdit *>(w))
        c->setText(QStringList{"edtSucursalParaCae", "txtAnchoRenglon", "puerto"}.contains(w->objectName())
                       ? QString::number(10 + i)
                       : QStringLiteral("v%1").arg(i));
    else
        FAIL() << w->objectName().toStdString();
}

QString valor(const QWidget *w)
{
    if (auto *c = qobject_cast<const QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("si") : QStringLiteral("no");
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QString::number(c->currentIndex());
    return qobject_cast<const QLineEdit *>(w)->text();
}

TEST_P(ConfEfactTest, EveryBoundControlIsStoredAndReadBack)
{
    QStringList escritos;
    {
        auto f = pantalla();
        for (int p = 0; p < f->PageControl1->count(); ++p) {
            f->PageControl1->setCurrentIndex(p);
            miro(f.get(), QStringLiteral("form_conf_eFact_%1").arg(p + 1));
        }
        ASSERT_EQ(f->enlaces().size(), 40);
        for (int i = 0; i < f->enlaces().size(); ++i) {
            QWidget *w = f->findChild<QWidget *>(QLatin1String(f->enlaces().at(i).control));
            ASSERT_NE(w, nullptr) << f->enlaces().at(i).control;
            cambio(w, i);
            escritos << valor(w);
        }
        f->btnOK->click();
        EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    }
    const bool vxml = og->configEFact->vxml; // lives for the process only
    og->configEFact->cargo();
    auto otra = pantalla();
    QStringList leidos;
    for (const Enlace &e : otra->enlaces())
        leidos << valor(otra->findChild<QWidget *>(QLatin1String(e.control)));
    EXPECT_EQ(leidos, escritos);
    EXPECT_TRUE(vxml);
}

TEST_P(ConfEfactTest, IssuerChecksInOrderAndFoldersLoseOneBackslash)
{
    auto f = pantalla();
    const struct {
        QLineEdit *edit;
        const char *mensaje;
    } orden[] = {{f->txtNombre, "Nombre empresa incorrecto"},
                 {f->txtRazonSocial, "Razon social incorrecta"},
                 {f->txtDireccion, "Direccion incorrecta"},
                 {f->txtCiudad, "Ciudad incorrecta"},
                 {f->departamento, "Departamento incorrecto"},
                 {f->txtSucursal, "Sucursal incorrecta"},
                 {f->txtRut, "Rut incorrecto"},
                 {f->txtCodigoPostal, "Codigo postal incorrecto"}};
    for (const auto &o : orden)
        o.edit->clear();
    for (const auto &o : orden) {
        SCOPED_TRACE(o.mensaje);
        f->PageControl1->setCurrentIndex(3);
        dialogos.clear();
        f->btnOK->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(o.mensaje)});
        EXPECT_EQ(f->PageControl1->currentIndex(), 0);
        o.edit->setText(QStringLiteral(" ")); // blanks pass
    }
    f->dirPdf->setText(QStringLiteral("c:\\pdf\\"));
    f->dirRecibos->setText(QStringLiteral(" c:\\recibos\\\\ "));
    dialogos.clear();
    f->btnOK->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    og->configEFact->cargo();
    EXPECT_EQ(og->configEFact->dirPdf, QStringLiteral("c:\\pdf"));
    EXPECT_EQ(og->configEFact->dirRecibos, QStringLiteral("c:\\recibos\\"));
}

TEST_P(ConfEfactTest, AFailedCaeDownloadFollowedByAcceptKeepsEveryStoredRange)
{
    const QStringList antes = rangos();
    ASSERT_FALSE(antes.isEmpty());
    using F = FakeEfactService::Failure;
    for (const F falla : {F::Http500, F::EmptyBody, F::MalformedXml, F::NotXml, F::Timeout}) {
        SCOPED_TRACE(int(falla));
        ws->clearFailures();
        ws->setFailure(FakeEfactService::Route::Cae, falla);
        auto f = pantalla();
        f->TiempoEspera = 1000;
        dialogos.clear();
        f->SpeedButton1->click();
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1);
        EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudieron descargar los CAE: ")))
            << errores.at(0).toStdString();
        EXPECT_EQ(f->lvCAE->topLevelItemCount(), antes.size());
        f->btnOK->click();
        EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
        EXPECT_EQ(rangos(), antes);
    }
    // A good answer replaces them.
    ws->clearFailures();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ws->setCaeRanges({{QStringLiteral("90240099"), QStringLiteral("B"), 1, 5000, QStringLiteral("111"),
                       QStringLiteral("20240101"), hoy},
                      {QStringLiteral("90240098"), QStringLiteral("A"), 1, 10, QStringLiteral("101"),
                       QStringLiteral("20200101"), QStringLiteral("20200102")}});
    auto f = pantalla();
    f->txtRut->setText(QStringLiteral("219999830019"));
    f->edtSucursalParaCae->setText(QStringLiteral("2"));
    f->SpeedButton1->click();
    const auto pedidos = ws->requests(FakeEfactService::Route::Cae);
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.last().query.queryItemValue(QStringLiteral("rut")), QStringLiteral("219999830019"));
    EXPECT_EQ(pedidos.last().query.queryItemValue(QStringLiteral("sucursal")), QStringLiteral("2"));
    EXPECT_EQ(::filas(f->lvCAE).size(), 1); // only the valid one
    f->btnOK->click();
    EXPECT_EQ(rangos(), QStringList{QStringLiteral("90240099|111|1|5000")});
}

// The ranges the service gives are those of one RUT and branch: "Aceptar"
// after either was changed would store them as another issuer's or
// branch's, and every document numbered from them would be refused.
TEST_P(ConfEfactTest, RangesDownloadedForOneRutAndBranchAreNotStoredForAnother)
{
    const QStringList antes = rangos();
    ws->setCaeRanges({{QStringLiteral("90240099"), QStringLiteral("A"), 1, 5000, QStringLiteral("111"),
                       QStringLiteral("20240101"), QStringLiteral("20991231")}});
    const auto descargo = [this](Tform_conf_eFact &f, const char *rut) {
        f.txtRut->setText(QLatin1String(rut));
        f.edtSucursalParaCae->setText(QStringLiteral("2"));
        f.SpeedButton1->click();
        ASSERT_EQ(::filas(f.lvCAE).size(), 1) << cuadros();
    };
    const QString mensaje = QStringLiteral("Los CAE de la lista se descargaron para el RUT 219999830019 y la "
                                           "sucursal 2: vuelva a descargarlos con \"Actualizar Caes\"");
    const struct {
        const char *rut, *sucursal;
        QLineEdit *Tform_conf_eFact::*foco;
    } cambiados[] = {{"219999830027", "2", &Tform_conf_eFact::txtRut},
                     {"219999830019", "3", &Tform_conf_eFact::edtSucursalParaCae},
                     {"219999830019", "", &Tform_conf_eFact::edtSucursalParaCae}};
    for (const auto &c : cambiados) {
        SCOPED_TRACE(std::string(c.rut) + "/" + c.sucursal);
        auto f = pantalla();
        f->show();
        descargo(*f, "219999830019");
        f->txtRut->setText(QLatin1String(c.rut));
        f->edtSucursalParaCae->setText(QLatin1String(c.sucursal));
        dialogos.clear();
        f->btnOK->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{mensaje});
        EXPECT_EQ(f->focusWidget(), (*f).*c.foco);
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_EQ(rangos(), antes);
        f->reject();
    }

    // Downloaded again for the RUT now typed, they are stored; blanks
    // around the branch change nothing.
    auto f = pantalla();
    descargo(*f, "219999830019");
    descargo(*f, "219999830027");
    f->edtSucursalParaCae->setText(QStringLiteral(" 2 "));
    dialogos.clear();
    f->btnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(rangos(), QStringList{QStringLiteral("90240099|111|1|5000")});
}

// A stored range the screen cannot offer (written by an older version) is
// named when the screen opens, before "Aceptar" could take it out of the
// table unseen; "Cancelar" keeps it.
TEST_P(ConfEfactTest, AStoredRangeLeftOutOfTheListIsToldWhenTheScreenOpens)
{
    exec(db(), "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
               "values (90, '90299', 'A', 1, 10000000, 'F01', '20240101', '20401231', 1)");
    const QStringList antes = rangos();
    dialogos.clear();
    auto f = pantalla();
    const QStringList avisos = dialogos.texts(orv::MsgKind::Warning);
    ASSERT_EQ(avisos.size(), 1) << cuadros();
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("El rango del CAE 90299 (1 a 10000000) no se puede usar")))
        << avisos.at(0).toStdString();
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("se quitaran al guardar"))) << avisos.at(0).toStdString();
    EXPECT_EQ(f->lvCAE->topLevelItemCount(), antes.size() - 1);
    f->reject();
    EXPECT_EQ(rangos(), antes);

    // Without such a range the screen opens without a word.
    exec(db(), "delete from DGI00005 where id_DGI = '90299'");
    dialogos.clear();
    auto g = pantalla();
    EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
}

TEST_P(ConfEfactTest, DownloadedTemplatesAreStoredOnlyFromACompleteAnswer)
{
    using F = FakeEfactService::Failure;
    using R = FakeEfactService::Route;
    auto plantillas = [this] { return filas(QStringLiteral("select tipodoc from DGI00016 order by id")); };
    auto texto = [this](const char *tipo) { return *og->configEFact->plantillas->get_plantilla(QLatin1String(tipo)); };

    ws->setTemplates({{QStringLiteral("111"), QByteArray("<TfrxReport Name=\"factura\"/>")},
                      {QStringLiteral("000"), QByteArray("<TfrxReport/>")}});
    {
        auto f = pantalla();
        f->txtRut->setText(QStringLiteral("219999830019"));
        f->SpeedButton2->click();
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        EXPECT_TRUE(f->barra->isHidden());
    }
    EXPECT_EQ(ws->last(R::Templates).param(QStringLiteral("rut")), QStringLiteral("219999830019"));
    EXPECT_EQ(plantillas(), (QStringList{"111", "000"}));
    EXPECT_EQ(texto("111"), QByteArray("<TfrxReport Name=\"factura\"/>\r\n"));
    EXPECT_EQ(texto("101"), QByteArray("<TfrxReport/>\r\n")); // the default
    og->configEFact->plantillas->cargo();
    EXPECT_EQ(texto("111"), QByteArray("<TfrxReport Name=\"factura\"/>\r\n\r\n")); // read back

    // Any other answer is told and changes neither the stored templates nor
    // those held for printing.
    const struct {
        const char *nombre;
        F falla;
        QByteArray cuerpo; // a canned answer of status 200 when not empty
        const char *mensaje;
    } casos[] = {
        {"HTTP 500", F::Http500, {}, "No se pudieron descargar las plantillas: el servicio respondio 500"},
        {"empty", F::EmptyBody, {}, "No se encontro plantilla de Factura para ese Rut"},
        {"cut", F::MalformedXml, {}, "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"not XML", F::NotXml, {}, "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"error answer", F::ErrorCode, {}, "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"no template", F::None, "<Plantillas/>",
         "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"garbled base64", F::None, "<Plantillas><P><TipoCFE>111</TipoCFE><FR3>no es base64!</FR3></P></Plantillas>",
         "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"without its type", F::None, "<Plantillas><P><FR3>PFJlcG9ydC8+</FR3></P></Plantillas>",
         "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        // A template cut short: no CFE of its type would get its PDF.
        {"template cut short", F::None,
         "<Plantillas><P><TipoCFE>000</TipoCFE><FR3>PFRmcnhSZXBvcnQvPg==</FR3></P><P><TipoCFE>111</TipoCFE><FR3>"
         "PFRmcnhSZXBvcnQgVmVyc2lvbj0iNC4zIj48VGZyeFJlcG9ydFBhZ2UgTmFtZT0iUGFnZTEiIFBhcGVyV2lkdGg9IjIxMCI="
         "</FR3></P></Plantillas>",
         "No se pudieron descargar las plantillas: la respuesta del servicio no es"},
        {"slow", F::Timeout, {}, "No se pudieron descargar las plantillas: "},
    };
    ws->setTimeoutHold(3000);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ws->clearFailures();
        ws->clearCannedReplies();
        ws->setFailure(R::Templates, c.falla);
        if (!c.cuerpo.isEmpty())
            ws->setCannedReply(R::Templates, 200, c.cuerpo);
        auto f = pantalla();
        f->TiempoEspera = 1000;
        dialogos.clear();
        f->SpeedButton2->click();
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1) << cuadros();
        EXPECT_TRUE(errores.at(0).startsWith(QLatin1String(c.mensaje))) << errores.at(0).toStdString();
        EXPECT_TRUE(f->barra->isHidden());
        EXPECT_EQ(plantillas(), (QStringList{"111", "000"}));
        EXPECT_EQ(texto("111"), QByteArray("<TfrxReport Name=\"factura\"/>\r\n\r\n"));
    }
}

// The RUT typed reaches the service as typed, whatever its characters: it
// neither breaks the address nor adds to or cuts the request.
TEST_P(ConfEfactTest, TheTemplateRequestCarriesTheRutAsTyped)
{
    using R = FakeEfactService::Route;
    ws->setTemplates({{QStringLiteral("000"), QByteArray("<TfrxReport/>")}});
    for (const char *rut : {"2199 9983", "2199&suc=2", "2199#83001", "21?99/8300", "2199+9983"}) {
        SCOPED_TRACE(rut);
        ws->clearRequests();
        auto f = pantalla();
        f->txtRut->setText(QLatin1String(rut));
        dialogos.clear();
        f->SpeedButton2->click();
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        ASSERT_EQ(ws->requests(R::Templates).size(), 1);
        EXPECT_EQ(ws->last(R::Templates).query.queryItems().size(), 1);
        EXPECT_EQ(ws->last(R::Templates).param(QStringLiteral("rut")), QLatin1String(rut));
    }
}

TEST_P(ConfEfactTest, TheScreenClosedWhileTemplatesAreStoredWaitsForTheWholeSet)
{
    // Large enough to take several rows each, so the bar moves while they
    // are written.
    const QByteArray grande = "<TfrxReport>" + QByteArray(9000, 'x') + "</TfrxReport>";
    ws->setTemplates({{QStringLiteral("111"), grande}, {QStringLiteral("101"), grande}});
    auto f = pantalla();
    f->show();
    f->txtRut->setText(QStringLiteral("219999830019"));
    // The clerk closes the screen (Escape, "Cancelar" or the window's
    // button) while the templates are being written.
    int abiertasAlCerrar = -1;
    QMetaObject::invokeMethod(
        f.get(),
        [&] {
            abiertasAlCerrar = orv::transacciones_abiertas_en_proceso();
            f->reject();
        },
        Qt::QueuedConnection);
    dialogos.clear();
    f->SpeedButton2->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    QCoreApplication::processEvents();
    EXPECT_EQ(abiertasAlCerrar, 0);
    EXPECT_EQ(filas(QStringLiteral("select tipodoc from DGI00016 order by id")), (QStringList{"111", "101"}));
    og->configEFact->plantillas->cargo();
    EXPECT_TRUE(og->configEFact->plantillas->get_plantilla(QStringLiteral("101"))->startsWith(grande));
}

TEST_P(ConfEfactTest, RangesTypedByHandAndRemovalsAreAsked)
{
    auto f = pantalla();
    const int antes = f->lvCAE->topLevelItemCount();
    dialogos.answerForm<TfrmConfigEfactCaesNumeracion>([](TfrmConfigEfactCaesNumeracion &d) {
        d.cboTipoDoc->setCurrentText(QStringLiteral("F01"));
        d.edtDesde->setText(QStringLiteral("1"));
        d.edtHasta->setText(QStringLiteral("99999"));
        d.edtIdDgi->setText(QStringLiteral("-"));
        d.SpeedButton1->click();
        miro(&d, QStringLiteral("frmConfigEfactCaesNumeracion"));
        // A downloaded range is not removed here.
        d.lvCaes->setCurrentItem(d.lvCaes->topLevelItem(0));
        d.Eliminar1Click();
        d.btnAceptar->click();
    });
    f->SpeedButton3->click();
    EXPECT_EQ(f->lvCAE->topLevelItemCount(), antes + 1);
    EXPECT_TRUE(
        dialogos.texts(orv::MsgKind::Error).contains(QStringLiteral("No se puede borrar este tipo de documento")) ||
        dialogos.texts(orv::MsgKind::Error).isEmpty());
    const QString id = QStringLiteral("901") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(f->lvCAE->topLevelItem(antes)->text(0), id);

    // "Eliminar" of the list asks first.
    f->lvCAE->setCurrentItem(f->lvCAE->topLevelItem(0));
    dialogos.clear();
    dialogos.confirmAnswers.enqueue(false);
    f->btnEliminarCaeClick();
    EXPECT_EQ(dialogos.messages.size(), 1);
    EXPECT_EQ(f->lvCAE->topLevelItemCount(), antes + 1);
    dialogos.confirmAnswers.enqueue(true);
    f->btnEliminarCaeClick();
    EXPECT_EQ(f->lvCAE->topLevelItemCount(), antes);
    f->btnOK->click();
    EXPECT_EQ(rangos().size(), antes);
    EXPECT_TRUE(rangos().last().startsWith(id));
}

TEST_P(ConfEfactTest, AddendaRulesAndBranches)
{
    auto f = pantalla();
    const int reglas = f->listaAdendas->topLevelItemCount();
    dialogos.answerForm<Tfrm_adendaTipoPais>([](Tfrm_adendaTipoPais &d) {
        miro(&d, QStringLiteral("frm_adendaTipoPais"));
        d.cboTipoDoc->setCurrentIndex(0);
        d.pago->setCurrentIndex(2);
        d.btnAceptar->click();
    });
    f->Agregar2Click();
    ASSERT_EQ(f->listaAdendas->topLevelItemCount(), reglas + 1);
    QTreeWidgetItem *nueva = f->listaAdendas->topLevelItem(reglas);
    EXPECT_EQ(nueva->text(1), QStringLiteral("---"));
    EXPECT_EQ(nueva->text(2), QStringLiteral("---"));
    EXPECT_EQ(nueva->text(3), QStringLiteral("Credito"));
    f->listaAdendas->setCurrentItem(nueva);
    f->memAdenda->setPlainText(QStringLiteral("Pagar a 30 dias"));

    dialogos.answerForm<Tfrm_config_suc>([](Tfrm_config_suc &d) {
        miro(&d, QStringLiteral("frm_config_suc"));
        d.nombre->setText(QStringLiteral("CENTRAL"));
        d.idsucursal->setText(QStringLiteral("3"));
        d.alias_datos->setText(QStringLiteral("MIC"));
        d.btnAceptar->click();
    });
    f->Agregar1Click();
    f->btnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    og->configEFact->cargo();
    ASSERT_EQ(og->configEFact->Adendas.Count(), reglas + 1);
    EXPECT_EQ(og->configEFact->Adendas.get_item(reglas)->texto, QStringList{QStringLiteral("Pagar a 30 dias")});
    EXPECT_EQ(og->configEFact->Adendas.get_item(reglas)->pago, 2);
    EXPECT_TRUE(filas(QStringLiteral("select nombre, codsucursal, aliasdatos from DGI00011"))
                    .contains(QStringLiteral("CENTRAL|3|MIC")));

    // Typing with no rule chosen is refused.
    auto otra = pantalla();
    dialogos.clear();
    otra->memAdenda->setPlainText(QStringLiteral("x"));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Debe seleccionar alguna adenda")});
    EXPECT_TRUE(otra->memAdenda->toPlainText().isEmpty());
}

// A list's commands with no row chosen, though the list still keeps a
// current row: they neither remove nor open it.
TEST_P(ConfEfactTest, WithNoRowChosenTheListCommandsTouchNoRow)
{
    auto f = pantalla();
    dialogos.answerForm<Tfrm_config_suc>([](Tfrm_config_suc &d) {
        d.nombre->setText(QStringLiteral("CENTRAL"));
        d.idsucursal->setText(QStringLiteral("3"));
        d.btnAceptar->click();
    });
    f->Agregar1Click();
    struct Caso {
        const char *nombre;
        QTreeWidget *lista;
        const char *accion;
    };
    const Caso casos[] = {
        {"a CAE range removed", f->lvCAE, "btnEliminarCae"},
        {"the only branch opened", f->sucursales, "Modificar1"},
        {"the only branch removed", f->sucursales, "Eliminar1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ninguna_elegida(c.lista);
        if (HasFatalFailure())
            return;
        const QStringList antes = ::filas(c.lista);
        dialogos.clear();
        dialogos.defaultConfirm = true;
        QAction *a = f->findChild<QAction *>(QLatin1String(c.accion));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(::filas(c.lista), antes);
        EXPECT_TRUE(dialogos.forms.isEmpty()) << dialogos.forms.join(u',').toStdString();
        EXPECT_TRUE(dialogos.messages.isEmpty()) << cuadros();
    }
    dialogos.defaultConfirm = false;

    // The same in the ranges typed by hand: a range of this office's own,
    // left current, is neither asked about nor removed.
    QStringList antes, despues;
    dialogos.clear();
    dialogos.answerForm<TfrmConfigEfactCaesNumeracion>([&](TfrmConfigEfactCaesNumeracion &d) {
        d.cboTipoDoc->setCurrentText(QStringLiteral("F01"));
        d.edtDesde->setText(QStringLiteral("1"));
        d.edtHasta->setText(QStringLiteral("99999"));
        d.edtIdDgi->setText(QStringLiteral("-"));
        d.SpeedButton1->click();
        QTreeWidgetItem *propia = d.lvCaes->topLevelItem(d.lvCaes->topLevelItemCount() - 1);
        d.lvCaes->setCurrentItem(propia, 0, QItemSelectionModel::NoUpdate);
        d.lvCaes->clearSelection();
        antes = ::filas(d.lvCaes);
        dialogos.defaultConfirm = true;
        d.findChild<QAction *>(QStringLiteral("Eliminar1"))->trigger();
        dialogos.defaultConfirm = false;
        despues = ::filas(d.lvCaes);
        d.btnAceptar->click();
    });
    f->SpeedButton3->click();
    EXPECT_EQ(despues, antes);
    EXPECT_FALSE(dialogos.allTexts().contains(QStringLiteral("¿Esta seguro que desea eliminar el cae seleccionado?")));
}

// Two countries, or two currencies, listed under one name: the addenda rule
// takes the code of the one chosen, so the documents of that country or
// currency get its addenda.
TEST_P(ConfEfactTest, AnAddendaRuleTakesTheCountryOrCurrencyChosenWhenTwoShareAName)
{
    exec(dna, QStringLiteral("insert into DUA00007 (codigo, nombre, codigo_pais) values (178, 'CONGO', 'CG')"));
    exec(dna, QStringLiteral("insert into DUA00007 (codigo, nombre, codigo_pais) values (180, 'CONGO', 'CD')"));
    copio_moneda(dna, 1, 858);
    Tmonedas monedas(dna, false);
    const struct {
        bool pais;
        int codigo;
    } casos[] = {{true, 178}, {true, 180}, {false, 858}, {false, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.pais ? "pais" : "moneda").arg(c.codigo).toStdString());
        Tform_conf_eFact f(*og->configEFact, *og->tiposDocDgi, *og->paises1, monedas);
        dialogos.answerForm<Tfrm_adendaTipoPais>([&c](Tfrm_adendaTipoPais &d) {
            d.cboTipoDoc->setCurrentIndex(0);
            QComboBox *combo = c.pais ? d.cboPaises : d.moneda;
            combo->setCurrentIndex(combo->findData(c.codigo));
            ASSERT_GE(combo->currentIndex(), 0);
            d.btnAceptar->click();
        });
        f.Agregar2Click();
        const int regla = f.listaAdendas->topLevelItemCount() - 1;
        ASSERT_GE(regla, 0);
        const TAdenda *a = og->configEFact->Adendas.get_item(regla);
        EXPECT_EQ(c.pais ? a->pais : a->moneda, c.codigo);
    }
}

// A rule's text as typed is the text its documents get at once, the same
// they get once it is stored and read again: a text emptied gives no line
// (the rule stops proposing an empty addenda), a break at the end none.
TEST_P(ConfEfactTest, ARuleTypedGivesTheLinesItIsStoredWith)
{
    auto f = pantalla();
    const int regla = regla_nueva(*f);
    ASSERT_GE(regla, 0);
    const QString tipo = og->configEFact->Adendas.get_item(regla)->tipo;
    ASSERT_FALSE(tipo.isEmpty());
    const struct {
        const char *memo;
        QStringList lineas;
    } casos[] = {
        {"Pagar a 30 dias", {"Pagar a 30 dias"}},
        {"Pagar a 30 dias\n", {"Pagar a 30 dias"}},
        {"Primera\n\nTercera", {"Primera", "", "Tercera"}},
        {"", {}},
        {"  \n ", {}},
    };
    for (const auto &c : casos) {
        f->memAdenda->setPlainText(QString::fromUtf8(c.memo));
        EXPECT_EQ(og->configEFact->Adendas.get_item(regla)->texto, c.lineas) << c.memo;
        EXPECT_EQ(og->configEFact->seteo_Adenda(tipo, 0, 0, 0), c.lineas) << c.memo;
    }
    f->btnOK->click();
    ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    og->configEFact->cargo();
    EXPECT_EQ(og->configEFact->Adendas.get_item(regla)->texto, QStringList());
}

// Tab ends a rule's text as it ends every other box: the clerk moves on,
// and no tab goes into the addenda of the rule's documents.
TEST_P(ConfEfactTest, TabLeavesARulesTextWithoutTypingIntoIt)
{
    auto f = pantalla();
    const int regla = regla_nueva(*f);
    ASSERT_GE(regla, 0);
    f->show();
    QApplication::setActiveWindow(f.get());
    f->PageControl1->setCurrentWidget(f->memAdenda->parentWidget());
    f->memAdenda->setFocus();
    QTest::keyClicks(f->memAdenda, QStringLiteral("Pagar a 30 dias"));
    QTest::keyClick(f->memAdenda, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->chkAjustarAdenda);
    EXPECT_EQ(f->memAdenda->toPlainText(), QStringLiteral("Pagar a 30 dias"));
    EXPECT_EQ(og->configEFact->Adendas.get_item(regla)->texto, QStringList{QStringLiteral("Pagar a 30 dias")});
}

// A rule added while the CFE types cannot be read (the database went away,
// the table is gone) is told in an error box and the screen stays: the
// failure never leaves the menu's handler, where it would end the program.
TEST_P(ConfEfactTest, ARuleThatCannotReadTheCfeTypesIsToldAndTheScreenStays)
{
    auto f = pantalla();
    const int reglas = f->listaAdendas->topLevelItemCount();
    auto *agregar = f->findChild<QAction *>(QStringLiteral("Agregar2"));
    ASSERT_NE(agregar, nullptr);
    exec(db(), QStringLiteral("drop table DGI00009"));
    dialogos.clear();
    EXPECT_NO_THROW(agregar->trigger());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("DGI00009"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(f->listaAdendas->topLevelItemCount(), reglas);
}

// A rule whose CFE type cannot be read once its dialog is accepted (the
// table went away meanwhile) is told, and the configuration holds no blank
// rule that its list does not show and "Aceptar" would store.
TEST_P(ConfEfactTest, ARuleWhoseTypeCannotBeReadOnAcceptLeavesNoBlankRule)
{
    auto f = pantalla();
    const int reglas = og->configEFact->Adendas.Count();
    const QStringList lista = ::filas(f->listaAdendas);
    dialogos.answerForm<Tfrm_adendaTipoPais>([this](Tfrm_adendaTipoPais &d) {
        d.cboTipoDoc->setCurrentIndex(0);
        exec(db(), QStringLiteral("alter table DGI00009 rename to DGI00009_aparte"));
        d.btnAceptar->click();
    });
    dialogos.clear();
    EXPECT_NO_THROW(f->findChild<QAction *>(QStringLiteral("Agregar2"))->trigger());
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("DGI00009"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(og->configEFact->Adendas.Count(), reglas);
    EXPECT_EQ(::filas(f->listaAdendas), lista);
    exec(db(), QStringLiteral("alter table DGI00009_aparte rename to DGI00009"));
}

// The row, the ranges, the rules, the branches and the mail marks are one
// change: a branch that cannot be stored (a name the engine refuses) leaves
// every other setting as it was, the clerk is told, and Cancel shows what is
// stored.
TEST_P(ConfEfactTest, ABranchThatCannotBeStoredLeavesEverySettingAsItWas)
{
    const QString nombre = og->configEFact->nombre;
    auto reglas = [this] { return filas(QStringLiteral("select codigo, tipo, pago from DGI00014 order by codigo")); };
    auto sucursales = [this] { return filas(QStringLiteral("select id, nombre from DGI00011 order by id")); };
    auto marcas = [this] { return filas(QStringLiteral("select codigo, email from DGI00009 order by codigo")); };
    const QStringList antes[] = {rangos(), reglas(), sucursales(), marcas()};
    ASSERT_FALSE(antes[0].isEmpty());
    // Two branches of one name, refused by a unique key on every engine as
    // PostgreSQL refuses a name longer than its column.
    exec(db(), QStringLiteral("create unique index T_DGI00011 on DGI00011 (nombre)"));

    auto f = pantalla();
    f->txtNombre->setText(QStringLiteral("OTRA EMPRESA"));
    f->lvCAE->setCurrentItem(f->lvCAE->topLevelItem(0));
    dialogos.confirmAnswers.enqueue(true);
    f->btnEliminarCaeClick();
    dialogos.answerForm<Tfrm_adendaTipoPais>([](Tfrm_adendaTipoPais &d) {
        d.cboTipoDoc->setCurrentIndex(0);
        d.pago->setCurrentIndex(2);
        d.btnAceptar->click();
    });
    f->Agregar2Click();
    QTreeWidgetItem *marca = f->documentosEmail->topLevelItem(0);
    ASSERT_NE(marca, nullptr);
    marca->setCheckState(0, marca->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    for (int i = 0; i < 2; ++i) {
        dialogos.answerForm<Tfrm_config_suc>([](Tfrm_config_suc &d) {
            d.nombre->setText(QStringLiteral("CENTRAL"));
            d.idsucursal->setText(QStringLiteral("3"));
            d.btnAceptar->click();
        });
        f->Agregar1Click();
    }
    dialogos.clear();
    f->btnOK->click();
    EXPECT_NE(f->result(), QDialog::Accepted);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudo guardar la configuracion: ")));
    EXPECT_FALSE(og->fact->inTransaction());

    EXPECT_EQ(scalar(og->fact, QStringLiteral("select nombre from DGI00004")).toString(), nombre);
    const QStringList despues[] = {rangos(), reglas(), sucursales(), marcas()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(despues[i], antes[i]) << i;
    f->reject();
    EXPECT_EQ(og->configEFact->nombre, nombre);
    EXPECT_EQ(og->configEFact->Caes.Count(), antes[0].size());
}

// "No Notificar Errores al enviar" is this workstation's, kept in its
// settings store: a store it may only read is told and the screen stays,
// instead of closing as saved with the choice forgotten at the next start.
// The screen's other changes are not saved either: the company's name and
// its ranges stay as stored, and Cancel shows them.
TEST_P(ConfEfactTest, AMailChoiceTheStoreCannotKeepIsToldAndLeavesEverySettingAsItWas)
{
    grabo_reg_bool(QStringLiteral("SilenceMail"), false);
    const QString nombre = og->configEFact->nombre;
    const QStringList rangosAntes = rangos();
    auto f = pantalla();
    f->txtNombre->setText(QStringLiteral("OTRA EMPRESA"));
    f->lvCAE->setCurrentItem(f->lvCAE->topLevelItem(0));
    dialogos.confirmAnswers.enqueue(true);
    f->btnEliminarCaeClick();
    f->silence->setChecked(true);
    dialogos.clear();
    {
        const RegistroSoloLectura soloLectura;
        ASSERT_TRUE(soloLectura.hecho());
        f->btnOK->click();
    }
    EXPECT_NE(f->result(), QDialog::Accepted);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudo guardar la configuracion: "))) << cuadros();
    EXPECT_FALSE(leo_reg_bool(QStringLiteral("SilenceMail")));
    EXPECT_FALSE(og->fact->inTransaction());
    EXPECT_EQ(scalar(og->fact, QStringLiteral("select nombre from DGI00004")).toString(), nombre);
    EXPECT_EQ(rangos(), rangosAntes);
    f->reject();
    EXPECT_EQ(og->configEFact->nombre, nombre);
    EXPECT_FALSE(og->configEFact->Mail.Silence);
}

// On a workstation whose store it may only read and where the mail choice was
// never stored, the choice reads as off: left so, it is no change of this
// workstation's, and the screen's other settings are stored and it closes.
TEST_P(ConfEfactTest, AMailChoiceLeftAsTheStoreReadsItLetsTheOtherSettingsBeStored)
{
    // The store exists (the program writes its own values at start), and
    // holds no mail choice.
    const TempRegistry propio;
    ASSERT_TRUE(grabo_reg_texto(QStringLiteral("DBD"), QStringLiteral("FDC")));
    auto f = pantalla();
    EXPECT_FALSE(f->silence->isChecked());
    f->txtNombre->setText(QStringLiteral("OTRA EMPRESA"));
    dialogos.clear();
    {
        const RegistroSoloLectura soloLectura;
        ASSERT_TRUE(soloLectura.hecho());
        f->btnOK->click();
    }
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    EXPECT_FALSE(og->fact->inTransaction());
    EXPECT_EQ(scalar(og->fact, QStringLiteral("select nombre from DGI00004")).toString(),
              QStringLiteral("OTRA EMPRESA"));
    EXPECT_FALSE(leo_reg_bool(QStringLiteral("SilenceMail")));
}

// The CFE types of the stored ranges are asked of the service once the
// settings are committed: one that cannot then be stored is told as such,
// and the screen closes on the settings it stored, instead of telling them
// unsaved (a Cancel then would leave them stored, an "Aceptar" again would
// be refused as another workstation's save).
TEST_P(ConfEfactTest, ACfeTypeThatCannotBeStoredAfterTheSaveIsToldAsSavedBut)
{
    // A range of a type the catalogue does not hold yet, downloaded; the
    // type's row is then refused.
    exec(db(), "delete from DGI00009 where codigo = '121'");
    ws->setCaeRanges({{QStringLiteral("90240121"), QStringLiteral("A"), 1, 5000, QStringLiteral("121"),
                       QStringLiteral("20240101"), QStringLiteral("20991231")}});
    if (engine() == u"POSTGRESQL") {
        exec(db(), "create function falla_tipo() returns trigger as $$ begin raise exception 'falla'; end $$ "
                   "language plpgsql");
        exec(db(), "create trigger falla_tipo before insert on DGI00009 for each row execute function falla_tipo()");
    } else {
        exec(db(), "create trigger falla_tipo before insert on DGI00009 begin select raise(abort, 'falla'); end");
    }
    auto f = pantalla();
    f->txtRut->setText(QStringLiteral("219999830019"));
    f->txtNombre->setText(QStringLiteral("OTRA EMPRESA"));
    f->SpeedButton1->click();
    ASSERT_EQ(::filas(f->lvCAE).size(), 1) << cuadros();
    dialogos.clear();
    f->btnOK->click();
    EXPECT_EQ(ws->requests(FakeEfactService::Route::CfeType).size(), 1);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("La configuracion se guardo, pero "))) << cuadros();
    EXPECT_FALSE(og->fact->inTransaction());
    EXPECT_EQ(scalar(og->fact, QStringLiteral("select nombre from DGI00004")).toString(),
              QStringLiteral("OTRA EMPRESA"));
    EXPECT_EQ(rangos(), QStringList{QStringLiteral("90240121|121|1|5000")});
}

// A branch code is a number: a text that is none keeps the branch dialog
// open with why, instead of the branch being stored with the code 0.
TEST_P(ConfEfactTest, ABranchCodeThatIsNoNumberKeepsTheBranchOpen)
{
    const struct {
        const char *codigo;
        bool aceptado;
    } casos[] = {{"12a", false}, {"3.5", false}, {"x", false}, {"", true}, {" 7 ", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        dialogos.clear();
        Tfrm_config_suc d;
        d.show();
        d.nombre->setText(QStringLiteral("CENTRAL"));
        d.idsucursal->setText(QLatin1String(c.codigo));
        d.btnAceptar->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.aceptado);
        EXPECT_EQ(d.isVisible(), !c.aceptado);
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  c.aceptado ? QStringList() : QStringList{QStringLiteral("Cod Sucursal incorrecto")});
    }
}

// The branch for CAE, the line width and the mail port are numbers: a text
// that is none (or a port no server listens on) keeps the screen open with
// why and stores nothing, instead of storing 0 (or another port) unsaid.
TEST_P(ConfEfactTest, ANumberOfTheSettingsThatIsNoNumberKeepsTheScreenOpen)
{
    efactConfig &c = *og->configEFact;
    c.sucursalParaCae = 3;
    c.anchoRenglon = 90;
    c.Mail.Port = 25;
    c.nombre = QStringLiteral("ORVELINA");
    c.salvo();
    const struct {
        const char *control, *texto, *mensaje;
    } malos[] = {
        {"edtSucursalParaCae", "3a", "Sucursal para CAE incorrecta"},
        {"edtSucursalParaCae", "1.5", "Sucursal para CAE incorrecta"},
        {"txtAnchoRenglon", "9O", "Ancho renglon incorrecto"},
        {"txtAnchoRenglon", "99999999999", "Ancho renglon incorrecto"},
        {"puerto", "587a", "Puerto incorrecto"},
        {"puerto", "70000", "Puerto incorrecto"},
        {"puerto", "-25", "Puerto incorrecto"},
    };
    for (const auto &m : malos) {
        SCOPED_TRACE(std::string(m.control) + " <- " + m.texto);
        auto f = pantalla();
        f->show();
        auto *e = f->findChild<QLineEdit *>(QLatin1String(m.control));
        ASSERT_NE(e, nullptr);
        e->setText(QLatin1String(m.texto));
        f->txtNombre->setText(QStringLiteral("OTRA"));
        f->PageControl1->setCurrentIndex(0);
        dialogos.clear();
        f->btnOK->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(m.mensaje)});
        EXPECT_NE(f->result(), QDialog::Accepted);
        EXPECT_EQ(f->focusWidget(), e);
        EXPECT_EQ(e->text(), QLatin1String(m.texto));
        efactConfig leido(db());
        leido.cargo();
        EXPECT_EQ(leido.sucursalParaCae, 3);
        EXPECT_EQ(leido.anchoRenglon, 90);
        EXPECT_EQ(leido.Mail.Port, 25);
        EXPECT_EQ(leido.nombre, QStringLiteral("ORVELINA"));
        f->reject();
    }

    // Nor are the ranges of another branch asked for it.
    {
        auto f = pantalla();
        f->show();
        const qsizetype pedidos = ws->requests(FakeEfactService::Route::Cae).size();
        const int mostrados = f->lvCAE->topLevelItemCount();
        f->edtSucursalParaCae->setText(QStringLiteral("3a"));
        f->PageControl1->setCurrentIndex(0);
        dialogos.clear();
        f->SpeedButton1->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("Sucursal para CAE incorrecta")});
        EXPECT_EQ(f->focusWidget(), f->edtSucursalParaCae);
        EXPECT_EQ(ws->requests(FakeEfactService::Route::Cae).size(), pedidos);
        EXPECT_EQ(f->lvCAE->topLevelItemCount(), mostrados);
        f->reject();
    }

    // Left empty each is 0 as before; blanks around a number are fine.
    {
        auto f = pantalla();
        f->edtSucursalParaCae->clear();
        f->txtAnchoRenglon->setText(QStringLiteral(" 80 "));
        f->puerto->setText(QStringLiteral("465 "));
        dialogos.clear();
        f->btnOK->click();
        ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    }
    efactConfig leido(db());
    leido.cargo();
    EXPECT_EQ(leido.sucursalParaCae, 0);
    EXPECT_EQ(leido.anchoRenglon, 80);
    EXPECT_EQ(leido.Mail.Port, 465);
}

// The issuer's branch code and a branch typed to the full boxes are stored:
// no box takes more than its column holds, which an engine that checks the
// width would refuse, and every setting with it.
TEST_P(ConfEfactTest, ABranchTypedToTheFullBoxesIsStored)
{
    auto f = pantalla();
    f->txtSucursal->clear();
    QTest::keyClicks(f->txtSucursal, QString(120, u'1'));
    dialogos.answerForm<Tfrm_config_suc>([](Tfrm_config_suc &d) {
        for (QLineEdit *e : {d.nombre, d.codcomercio, d.codterminal, d.alias_datos, d.alias_fact, d.direccion})
            QTest::keyClicks(e, QString(120, u'A'));
        d.idsucursal->setText(QStringLiteral("3"));
        d.btnAceptar->click();
    });
    f->Agregar1Click();
    f->btnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    EXPECT_EQ(filas(QStringLiteral("select length(sucursal) as s from DGI00004")), QStringList{QStringLiteral("20")});
    EXPECT_EQ(filas(QStringLiteral("select length(nombre) as n, length(codcomercio) as c, length(codTerminal) as t, "
                                   "length(aliasDatos) as d, length(aliasFact) as f, length(direccion) as r "
                                   "from DGI00011 where codSucursal = 3")),
              QStringList{QStringLiteral("50|20|20|20|20|100")});
}

// The issuer's data, folders, proforma text, mail account and a range's
// code typed to the full boxes are stored: each box takes what its column
// holds, so no engine refuses the settings and none keeps more than declared.
TEST_P(ConfEfactTest, TheIssuerMailAndARangeTypedToTheFullBoxesAreStored)
{
    auto f = pantalla();
    dialogos.answerForm<TfrmConfigEfactCaesNumeracion>([](TfrmConfigEfactCaesNumeracion &d) {
        d.cboTipoDoc->setCurrentText(QStringLiteral("E99"));
        d.edtDesde->setText(QStringLiteral("1"));
        d.edtHasta->setText(QStringLiteral("99"));
        QTest::keyClicks(d.edtIdDgi, QString(80, u'9'));
        d.SpeedButton1->click();
        d.btnAceptar->click();
    });
    f->SpeedButton3->click();
    const struct {
        QLineEdit *edit;
        const char *columna;
        int largo;
    } casos[] = {{f->txtNombre, "nombre", 200},
                 {f->txtRazonSocial, "razon_social", 200},
                 {f->txtDireccion, "direccion", 200},
                 {f->txtCiudad, "ciudad", 200},
                 {f->departamento, "departamento", 200},
                 {f->txtCodigoPostal, "cp", 50},
                 {f->dirPdf, "dirPdf", 200},
                 {f->dirRecibos, "dirrec", 200},
                 {f->dirRemitos, "dirrem", 200},
                 {f->textoproforma, "textoproforma", 100},
                 {f->nombreMail, "nombreemail", 200},
                 {f->host, "hostemail", 200},
                 {f->cuentaMail, "cuentamail", 200},
                 {f->user, "usermail", 200},
                 {f->pass, "passmail", 200},
                 {f->cc, "cc", 200},
                 {f->bcc, "bcc", 200}};
    for (const auto &c : casos) {
        c.edit->clear();
        QTest::keyClicks(c.edit, QString(250, u'A'));
    }
    f->btnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    for (const auto &c : casos)
        EXPECT_EQ(
            scalar(og->fact, QStringLiteral("select length(%1) from DGI00004").arg(QLatin1String(c.columna))).toInt(),
            c.largo)
            << c.columna;
    EXPECT_EQ(filas(QStringLiteral("select length(id_DGI) from DGI00005 where tipo_documento = 'E99'")),
              QStringList{QStringLiteral("50")});
}

TEST_P(ConfEfactTest, MailServerTestAndTestMail)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the mail test does not touch the database";
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    auto f = pantalla_con_correo(smtp);
    f->cuentaMail->setText(QStringLiteral("facturas@orvelina.uy"));
    f->nombreMail->setText(QStringLiteral("Orvelina"));
    f->probarServer->click();
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    ASSERT_TRUE(f->enviarprueba->isEnabled());
    f->cc->clear();
    f->enviarprueba->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
              QStringList{QStringLiteral("Debe indicar el mail destino de la prueba")});
    f->cc->setText(QStringLiteral("prueba@ejemplo.uy"));
    dialogos.clear();
    f->enviarprueba->click();
    ASSERT_EQ(dialogos.allTexts().size(), 1);
    EXPECT_TRUE(dialogos.allTexts().at(0).startsWith(QLatin1String("Codigo: 250"))) << cuadros();
    ASSERT_EQ(smtp.mails().size(), 1);
    EXPECT_EQ(smtp.mails().at(0).recipients, QList<QByteArray>{"prueba@ejemplo.uy"});
    EXPECT_TRUE(smtp.mails().at(0).data.contains("Prueba de Email - EFACTURA"));
    // Several copy addresses: the test goes to each, as the copies of a CFE
    // mail do.
    f->cc->setText(QStringLiteral(" prueba@ejemplo.uy; otra@ejemplo.uy;;perdida@ejemplo.uy"));
    dialogos.clear();
    f->enviarprueba->click();
    ASSERT_EQ(dialogos.allTexts().size(), 1);
    EXPECT_TRUE(dialogos.allTexts().at(0).startsWith(QLatin1String("Codigo: 250"))) << cuadros();
    ASSERT_EQ(smtp.mails().size(), 2);
    EXPECT_EQ(smtp.mails().at(1).recipients.join(' ').toStdString(), "prueba@ejemplo.uy otra@ejemplo.uy");
    // A field whose copies end before the first address names no one: asked
    // for, as an empty one, and nothing sent.
    f->cc->setText(QStringLiteral(" ; otra@ejemplo.uy"));
    dialogos.clear();
    f->enviarprueba->click();
    EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Debe indicar el mail destino de la prueba")});
    EXPECT_EQ(smtp.mails().size(), 2);
    f->seguridad->setCurrentIndex(1);
    EXPECT_FALSE(f->enviarprueba->isEnabled());

    f->puerto->setText(QString::number(LoopbackServer::closedPort()));
    f->seguridad->setCurrentIndex(0);
    dialogos.clear();
    f->probarServer->click();
    ASSERT_EQ(dialogos.texts(orv::MsgKind::Error).size(), 1);
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).at(0).startsWith(QLatin1String("Exception message = ")));
    EXPECT_FALSE(f->enviarprueba->isEnabled());

    // A port that OK refuses is not tried: one 65536 past the server's
    // reached it as the same 16 bits, and a text that is no port reached
    // the default one, so the test spoke of a port that is not the typed
    // one and "Enviar prueba" mailed through it.
    for (const QString &malo : {QString::number(smtp.port() + 65536), QString::number(smtp.port()) + u'a'}) {
        SCOPED_TRACE(malo.toStdString());
        f->puerto->setText(QString::number(smtp.port()));
        dialogos.clear();
        f->probarServer->click();
        ASSERT_TRUE(f->enviarprueba->isEnabled()) << cuadros();
        f->puerto->setText(malo);
        dialogos.clear();
        f->probarServer->click();
        EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Puerto incorrecto")});
        EXPECT_FALSE(f->enviarprueba->isEnabled());
    }
}

// "Enviar prueba" mails through the server "Probar" connected to: once the
// server, port, user or password are changed it is off until the new ones
// are tried, or the clerk would read "Codigo: 250" of a server and login
// that are not the ones typed, and store them as tested.
TEST_P(ConfEfactTest, TheTestMailGoesOnlyThroughTheServerAndLoginTried)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the mail test does not touch the database";
    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    auto f = pantalla_con_correo(smtp);
    f->cuentaMail->setText(QStringLiteral("facturas@orvelina.uy"));
    f->cc->setText(QStringLiteral("prueba@ejemplo.uy"));
    const struct {
        QLineEdit *campo;
        QString otro;
    } casos[] = {{f->host, QStringLiteral("192.0.2.1")},
                 {f->puerto, QString::number(LoopbackServer::closedPort())},
                 {f->user, QStringLiteral("otro")},
                 {f->pass, QStringLiteral("otra")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        const QString antes = c.campo->text();
        dialogos.clear();
        f->probarServer->click();
        ASSERT_TRUE(f->enviarprueba->isEnabled()) << cuadros();
        c.campo->setText(c.otro);
        EXPECT_FALSE(f->enviarprueba->isEnabled());
        const qsizetype enviados = smtp.mails().size();
        f->enviarprueba->click();
        EXPECT_EQ(smtp.mails().size(), enviados);
        c.campo->setText(antes);
    }
}

// The mail test leaves its status lines in the temporary folder under a
// fixed name, which on a workstation shared by two clerks may already be a
// link the other one made there: the lines do not go through it into the
// file it names, which keeps what it had. Without such a link they are
// written as before.
TEST_P(ConfEfactTest, TheMailTestStatusIsNotWrittenThroughAnotherUsersLink)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the mail test does not touch the database";
    QTemporaryDir dir;
    const QString compartida = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(carpeta_compartida(compartida));
    VariableEntorno tmp("TMPDIR", compartida.toLocal8Bit());
    const QString propio = dir.filePath(QStringLiteral("facturacion.ini"));
    const QString estado = QDir(compartida).filePath(QStringLiteral("statusssl.txt"));
    {
        QFile f(propio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Base]\nServidor=central\n");
    }
    if (!enlace_ajeno(propio, estado))
        GTEST_SKIP() << kSinDarArchivos;

    LoopbackSmtp smtp(LoopbackSmtp::Mode::Plain);
    auto f = pantalla_con_correo(smtp);
    f->probarServer->click();
    EXPECT_TRUE(f->enviarprueba->isEnabled()) << cuadros();
    QFile leido(propio);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), "[Base]\nServidor=central\n");

    ASSERT_TRUE(QFile::remove(estado));
    f->probarServer->click();
    EXPECT_TRUE(QFileInfo(estado).isFile());
    EXPECT_FALSE(QFileInfo(estado).isSymLink());
}

} // namespace

// The screen accepted as it opened leaves the issuer row, the ranges, the
// addenda rules with their texts, the branches and the mail marks as they
// were.
// Settings stored longer than their boxes now take (the boxes took any
// length before, and SQLite keeps what it is given) are shown whole, and the
// screen accepted unchanged stores them as they were: a PDF folder cut short
// would send the PDFs elsewhere, a copy list cut short a mail nowhere.
TEST_P(ConfEfactTest, SettingsStoredLongerThanTheBoxesAreKeptWhenAccepted)
{
    // Only an engine that does not check the width holds such a row.
    if (engine() != QLatin1String("SQLITE"))
        return;
    const QString carpeta = QStringLiteral("/srv/documentos/") + QString(220, u'p');
    const QString copias = QStringLiteral("contaduria@orvelina.com.uy;").repeated(9);
    exec(db(), QStringLiteral("update DGI00004 set dirPdf = '%1', cc = '%2' where 1=1").arg(carpeta, copias));
    {
        auto f = pantalla();
        EXPECT_EQ(f->dirPdf->text(), carpeta);
        EXPECT_EQ(f->cc->text(), copias);
        f->btnOK->click();
        ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    }
    EXPECT_EQ(filas(QStringLiteral("select dirPdf, cc from DGI00004")), QStringList{carpeta + u'|' + copias});
}

TEST_P(ConfEfactTest, AcceptedUnchangedLeavesEverySettingAsItWas)
{
    {
        auto f = pantalla();
        regla_nueva(*f, 1);
        f->memAdenda->setPlainText(QStringLiteral("Primera\n\n  Tercera con blancos  \n") + QString(450, u'z'));
        for (const char *nombre : {"CENTRAL", "PUERTO"})
            dialogos.answerForm<Tfrm_config_suc>([nombre](Tfrm_config_suc &d) {
                d.nombre->setText(QLatin1String(nombre));
                d.idsucursal->setText(QStringLiteral("3"));
                d.alias_datos->setText(QStringLiteral("MIC"));
                d.btnAceptar->click();
            });
        f->Agregar1Click();
        f->Agregar1Click();
        f->btnOK->click();
        ASSERT_EQ(f->result(), QDialog::Accepted) << cuadros();
    }
    og->configEFact->cargo();
    const QStringList antes = todas_las_filas(db());
    auto f = pantalla();
    f->btnOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted) << cuadros();
    const QStringList despues = todas_las_filas(db());
    EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
}

// With the desktop's font at one and a half times its size, the titles of
// the ranges, branches and addenda lists, on every page, and of the ranges
// typed by hand, still read whole.
TEST_P(ConfEfactTest, AtALargeFontTheColumnTitlesReadWhole)
{
    const LetraAgrandada letra(1.5);
    auto f = pantalla();
    for (int p = 0; p < f->PageControl1->count(); ++p) {
        f->PageControl1->setCurrentIndex(p);
        miro(f.get(), QStringLiteral("form_conf_eFact_letra_grande_%1").arg(p + 1));
    }
    TfrmConfigEfactCaesNumeracion rangos(*og->configEFact);
    miro(&rangos, QStringLiteral("frmConfigEfactCaesNumeracion_letra_grande"));
}

// On a screen too small for the settings (a laptop's, or a large desktop
// font) the screen keeps to it: "Aceptar" and "Cancelar" stay on it, and
// every field of every page comes into view when the clerk reaches it.
TEST_P(ConfEfactTest, OnASmallScreenOrWithALargeFontTheScreenKeepsToIt)
{
    // Its whole height shows, and some of its width: a field as wide as the
    // page shows its start when the page scrolls sideways too.
    const auto a_la_vista = [](QWidget *w) {
        QRect r = w->rect();
        for (QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
            r.translate(p->pos());
            r &= p->parentWidget()->rect();
        }
        return r.height() == w->height() && r.width() > 0;
    };
    for (const double factor : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "font x" << factor);
        const LetraAgrandada letra(factor);
        auto f = pantalla();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        const QRect lugar = f->screen()->availableGeometry();
        EXPECT_LE(f->frameGeometry().width(), lugar.width());
        EXPECT_LE(f->frameGeometry().height(), lugar.height());
        for (int p = 0; p < f->PageControl1->count(); ++p) {
            f->PageControl1->setCurrentIndex(p);
            QCoreApplication::processEvents();
            for (QWidget *w : f->PageControl1->widget(p)->findChildren<QWidget *>()) {
                if (w->objectName().isEmpty() || !w->isVisibleTo(f.get()) || !(w->focusPolicy() & Qt::TabFocus))
                    continue;
                w->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                EXPECT_TRUE(a_la_vista(w)) << w->objectName().toStdString();
                EXPECT_TRUE(entero_en_ventana(f->btnOK));
                EXPECT_TRUE(entero_en_ventana(f->btnCancel));
            }
        }
    }
}

// The screen is open here while another workstation stores the settings:
// CAE ranges it downloaded, a branch, the mail server. Accepted here after
// that save, or while it is still being written, the screen would put back
// the ranges, branches and row it loaded, and the new ranges would be gone
// for every workstation. It is refused with why and stays open; what the
// other stored stays, and so does the row.
TEST_P(ConfEfactTest, WhatAnotherWorkstationStoredWhileTheScreenWasOpenIsNotUndone)
{
    const QString nombre = og->configEFact->nombre;
    const QString rango = QStringLiteral(
        "insert into DGI00005 (id, id_DGI, serie, nro_inicio, nro_fin, tipo_documento, desde, hasta, activo) "
        "values (%1, '9025%1', 'B', 1, 5000, '111', '20250101', '20401231', 1)");
    const struct {
        const char *caso;
        QStringList cambios; // the other's save writes the row first, as every save of the settings does
        QString consulta, esperado;
        bool aunGuardando;
    } casos[] = {
        {"a CAE range downloaded there", {rango.arg(77)}, "select id_DGI from DGI00005 where id = 77", "902577", false},
        {"a branch added there",
         {"insert into DGI00011 (id, nombre, codcomercio, codTerminal, codSucursal, aliasDatos, aliasFact, direccion) "
          "values (9, 'PUERTO', '', '', 4, '', '', '')"},
         "select nombre from DGI00011 where id = 9",
         "PUERTO",
         false},
        {"the mail server changed there",
         {"update DGI00004 set hostemail = 'smtp.otro.com.uy' where 1=1"},
         "select hostemail from DGI00004",
         "smtp.otro.com.uy",
         false},
        {"the e-Facturas no longer mailed there",
         {"update DGI00009 set email = 0 where codigo = '111'"},
         "select email from DGI00009 where codigo = '111'",
         "0",
         false},
        {"a CAE range still being stored there",
         {"update DGI00004 set hostemail = 'smtp.puerto.com.uy' where 1=1", rango.arg(78)},
         "select id_DGI from DGI00005 where id = 78",
         "902578",
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto f = pantalla();
        f->txtNombre->setText(QStringLiteral("OTRA EMPRESA"));
        std::thread puesto;
        if (c.aunGuardando)
            puesto = otro_puesto([&](TImpQuery &q) {
                for (const QString &cambio : c.cambios)
                    sql::ejecuto(q, {cambio});
            });
        else
            for (const QString &cambio : c.cambios)
                exec(db(), cambio);
        dialogos.clear();
        f->btnOK->click();
        if (puesto.joinable())
            puesto.join();
        EXPECT_NE(f->result(), QDialog::Accepted);
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        EXPECT_EQ(errores.size(), 1) << cuadros();
        EXPECT_TRUE(errores.value(0).startsWith(QLatin1String("No se pudo guardar la configuracion: ")) &&
                    errores.value(0).contains(QLatin1String("otro puesto"), Qt::CaseInsensitive))
            << errores.value(0).toStdString();
        EXPECT_FALSE(og->fact->inTransaction());
        EXPECT_EQ(filas(c.consulta), QStringList{c.esperado});
        EXPECT_EQ(scalar(og->fact, QStringLiteral("select nombre from DGI00004")).toString(), nombre);
        f->reject();
    }
}
