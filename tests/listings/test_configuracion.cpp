// SPDX-License-Identifier: LicenseRef-Orvelina
// The general settings screen: every bound control stored and read back,
// the three numbers checked before anything is stored, the commission,
// the copy names, the line templates and the mail server test.
#include "loopbacksmtp.h"
#include "registrosololectura.h"
#include "sitiodemo.h"
#include "tempregistry.h"
#include "testcertificates.h"
#include "variableentorno.h"

#include "billing/comision.h"
#include "billing/numeros.h"
#include "common/settings.h"
#include "listings/configuraciongeneral.h"
#include "listings/tconfiguracion.h"
#include "listings/tfrmindicadoresfacturacion.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/empresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST(ConfiguracionGeneral, NumbersAreWholeAndAtLeastOneCheckedInOrder)
{
    struct Caso {
        const char *f, *r, *c;
        QString control, mensaje;
    };
    const Caso casos[] = {
        {"   120", "7 ", "1", QString(), QString()},
        {"0", "x", "x", "factura", "Numero de factura incorrecto"},
        {"5", "0", "x", "recibo", "Numero de recibo incorrecto"},
        {"5", "-3", "1", "recibo", "Numero de recibo incorrecto"},
        {"5", "12a", "1", "recibo", "Numero de recibo incorrecto"},
        {"5", "1", "1.5", "credito", "Numero de Notas de Credito incorrecto"},
        {"5", "1", "", "credito", "Numero de Notas de Credito incorrecto"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.f) + "|" + c.r + "|" + c.c);
        const auto f = chequeo_numeros(QLatin1String(c.f), QLatin1String(c.r), QLatin1String(c.c));
        if (c.mensaje.isEmpty())
            EXPECT_FALSE(f.has_value());
        else
            EXPECT_EQ(f, (kit::Falla{c.control, c.mensaje}));
    }
    EXPECT_EQ(proxima_via({"1", "2", "5"}), 6);
    EXPECT_EQ(proxima_via({}), 1);
    EXPECT_EQ(proxima_via({"ORIGINAL", "2"}), 3);
    EXPECT_EQ(leo_comision(QString()), 0.0);
    EXPECT_EQ(leo_comision(QStringLiteral(" 2.5")), 2.5);
    EXPECT_EQ(leo_comision(QStringLiteral("2,5")), std::nullopt);
    EXPECT_EQ(leo_comision(QStringLiteral("1,250")), std::nullopt);
    EXPECT_EQ(leo_comision(QStringLiteral("2e1")), std::nullopt);
    // A percentage of what each receipt line collects.
    EXPECT_EQ(leo_comision(QStringLiteral("100")), 100.0);
    EXPECT_EQ(leo_comision(QStringLiteral("-2.5")), std::nullopt);
    EXPECT_EQ(leo_comision(QStringLiteral("100.5")), std::nullopt);
}

class ConfiguracionTest : public SitioDemoTest {
protected:
    Tconfiguracion::Objetos objetos()
    {
        return {*og->numeros,  *og->facturas, *og->configuracion, *og->comisiones,
                *og->empresas, *og->recibos,  *og->configEFact};
    }
    // The counters as "kind:proposes:next:copies".
    QStringList contadores()
    {
        QStringList l;
        for (const char *t : {"F", "R", "C"}) {
            bool numera = false;
            const int n = *t == 'F'   ? og->numeros->doy_nueva_factura(numera)
                          : *t == 'R' ? og->numeros->doy_nuevo_recibo(numera)
                                      : og->numeros->doy_nuevo_credito(numera);
            const int c = *t == 'F'   ? og->numeros->copias_factura()
                          : *t == 'R' ? og->numeros->copias_recibo()
                                      : og->numeros->copias_credito();
            l << QStringLiteral("%1:%2:%3:%4").arg(QLatin1String(t)).arg(int(numera)).arg(n).arg(c);
        }
        return l;
    }
    TempRegistry registro;
};
ORV_DB_TEST_SUITE(ConfiguracionTest);

// A value for a control that differs from what it shows.
void cambio(QWidget *w, int i)
{
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(!c->isChecked());
    else if (auto *c = qobject_cast<QLineEdit *>(w))
        c->setText(w->objectName() == u"txtPuerto" || w->objectName() == u"caracteres_linea"
                       ? QString::number(100 + i)
                       : QStringLiteral("valor %1 de %2").arg(i).arg(w->objectName()));
    else
        FAIL() << w->objectName().toStdString();
}

QString valor(const QWidget *w)
{
    if (auto *c = qobject_cast<const QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("si") : QStringLiteral("no");
    return qobject_cast<const QLineEdit *>(w)->text();
}

TEST_P(ConfiguracionTest, EveryBoundControlIsStoredAndReadBack)
{
    QStringList escritos;
    {
        Tconfiguracion f(objetos());
        for (int p = 0; p < f.PageControl1->count(); ++p) {
            f.PageControl1->setCurrentIndex(p);
            miro(&f, QStringLiteral("configuracion_%1").arg(p + 1));
        }
        ASSERT_EQ(f.enlaces().size(), 17);
        for (int i = 0; i < f.enlaces().size(); ++i) {
            QWidget *w = f.findChild<QWidget *>(QLatin1String(f.enlaces().at(i).control));
            ASSERT_NE(w, nullptr) << f.enlaces().at(i).control;
            cambio(w, i);
            escritos << valor(w);
        }
        f.tamano->setChecked(true);
        f.done(QDialog::Rejected);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    }
    og->configuracion->nombre_empresa.clear();
    og->configuracion->cargo();
    Tconfiguracion otra(objetos());
    QStringList leidos;
    for (const Enlace &e : otra.enlaces())
        leidos << valor(otra.findChild<QWidget *>(QLatin1String(e.control)));
    EXPECT_EQ(leidos, escritos);
    EXPECT_TRUE(otra.tamano->isChecked());
    EXPECT_EQ(leo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("TAMANO")),
              QStringLiteral("SI"));
}

// The print takes the page of orvelin.ini when TAMANO says "SI" in any case:
// the screen shows it so, and opening and closing it leaves it so.
// On a screen too small for the settings at a large desktop font, the
// screen keeps to it and what lies below its edge scrolls: the commands at
// the foot of the first page are reached. At the usual font it shows them
// whole, as ever.
TEST_P(ConfiguracionTest, OnASmallScreenWithALargeFontTheScreenKeepsToIt)
{
    for (const double factor : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "font x" << factor);
        const LetraAgrandada letra(factor);
        Tconfiguracion f(objetos());
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        const QRect pantalla = f.screen()->availableGeometry();
        EXPECT_LE(f.frameGeometry().width(), pantalla.width());
        EXPECT_LE(f.frameGeometry().height(), pantalla.height());
        // Scrolled to its foot, as the clerk drags the bar, the commands
        // there show whole.
        if (auto *area = f.findChild<QScrollArea *>()) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(entero_en_ventana(f.btnConfigEfact));
        if (factor == 1.5)
            guardo_png(&f, QStringLiteral("configuracion_letra_grande"));
        f.done(QDialog::Rejected);
    }
}

TEST_P(ConfiguracionTest, ThePageSettingIsShownAsThePrintReadsItAndKeptOnClosing)
{
    const struct {
        const char *guardado;
        bool marcado;
    } casos[] = {{"SI", true}, {"si", true}, {" Si ", true}, {"NO", false}, {"no", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("TAMANO"),
                           QLatin1String(c.guardado));
        {
            Tconfiguracion f(objetos());
            EXPECT_EQ(f.tamano->isChecked(), c.marcado);
            f.done(QDialog::Rejected);
        }
        EXPECT_EQ(leo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("TAMANO"))
                          .trimmed()
                          .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0,
                  c.marcado);
    }
}

TEST_P(ConfiguracionTest, AWrongNumberKeepsTheScreenOpenAndStoresNothing)
{
    const QStringList antes = contadores();
    const QString empresaAntes = og->configuracion->nombre_empresa;
    for (const auto &[r, c, mensaje] :
         {std::tuple{"0", "3", "Numero de recibo incorrecto"}, std::tuple{"-2", "3", "Numero de recibo incorrecto"},
          std::tuple{"4b", "3", "Numero de recibo incorrecto"},
          std::tuple{"4", "tres", "Numero de Notas de Credito incorrecto"}}) {
        SCOPED_TRACE(mensaje);
        dialogos.clear();
        Tconfiguracion f(objetos());
        f.show();
        f.numfact->setChecked(false);
        f.factura->setText(QStringLiteral("50"));
        f.recibo->setText(QLatin1String(r));
        f.credito->setText(QLatin1String(c));
        f.nombre_empresa->setText(QStringLiteral("OTRA"));
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(mensaje)});
        EXPECT_EQ(contadores(), antes);
        og->configuracion->cargo();
        EXPECT_EQ(og->configuracion->nombre_empresa, empresaAntes);
        f.hide();
    }
}

// The mail port and the characters per line are numbers: a text that is
// none (or a port no server listens on) keeps the screen open with why,
// instead of being stored as 0 (or as another port) without a word.
TEST_P(ConfiguracionTest, APortOrLineWidthThatIsNoNumberKeepsTheScreenOpen)
{
    og->configuracion->caractlinea = 60;
    og->configuracion->EnvioMail_Port = 25;
    ASSERT_TRUE(og->configuracion->salvo());
    const struct {
        const char *caracteres, *puerto, *control, *mensaje;
    } malos[] = {
        {"4O", "587", "caracteres_linea", "Caracteres por Linea incorrecto"},
        {"40", "587a", "txtPuerto", "Puerto incorrecto"},
        {"40", "70000", "txtPuerto", "Puerto incorrecto"},
        {"40", "-25", "txtPuerto", "Puerto incorrecto"},
    };
    for (const auto &c : malos) {
        SCOPED_TRACE(std::string(c.caracteres) + "|" + c.puerto);
        dialogos.clear();
        Tconfiguracion f(objetos());
        f.show();
        f.caracteres_linea->setText(QLatin1String(c.caracteres));
        f.txtPuerto->setText(QLatin1String(c.puerto));
        f.nombre_empresa->setText(QStringLiteral("OTRA"));
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)});
        ASSERT_NE(f.focusWidget(), nullptr);
        EXPECT_EQ(f.focusWidget()->objectName(), QLatin1String(c.control));
        Configuracion leido(db());
        leido.cargo();
        EXPECT_EQ(leido.caractlinea, 60);
        EXPECT_EQ(leido.EnvioMail_Port, 25);
        EXPECT_NE(leido.nombre_empresa, QStringLiteral("OTRA"));
        f.hide();
    }

    // Left empty, either is 0 as before; blanks around a number are fine.
    const struct {
        const char *caracteres, *puerto;
        int caractlinea, port;
    } buenos[] = {{"", "", 0, 0}, {" 40", "465 ", 40, 465}};
    for (const auto &c : buenos) {
        dialogos.clear();
        {
            Tconfiguracion f(objetos());
            f.caracteres_linea->setText(QLatin1String(c.caracteres));
            f.txtPuerto->setText(QLatin1String(c.puerto));
            f.done(QDialog::Rejected);
        }
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        Configuracion leido(db());
        leido.cargo();
        EXPECT_EQ(leido.caractlinea, c.caractlinea);
        EXPECT_EQ(leido.EnvioMail_Port, c.port);
    }
}

// A counter never goes back: a next number typed below the stored one (the
// receipts set back to 1 at the start of a year) keeps the screen open
// with why, instead of closing as saved while the counter stays.
TEST_P(ConfiguracionTest, ANextNumberBelowTheStoredCounterIsRefused)
{
    og->numeros->marco_numeracion(QStringLiteral("F"), true, 300, 2);
    og->numeros->marco_numeracion(QStringLiteral("R"), true, 4822, 2);
    og->numeros->marco_numeracion(QStringLiteral("C"), true, 90, 2);
    const QStringList antes = contadores();
    const struct {
        const char *factura, *recibo, *credito, *mensaje;
    } casos[] = {
        {"300", "1", "90", "El proximo numero de recibo no puede ser menor que 4822"},
        {"299", "4822", "90", "El proximo numero de factura no puede ser menor que 300"},
        {"300", "4822", "89", "El proximo numero de Notas de Credito no puede ser menor que 90"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        dialogos.clear();
        Tconfiguracion f(objetos());
        f.show();
        f.factura->setText(QLatin1String(c.factura));
        f.recibo->setText(QLatin1String(c.recibo));
        f.credito->setText(QLatin1String(c.credito));
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QLatin1String(c.mensaje)}) << cuadros();
        EXPECT_EQ(contadores(), antes);
        f.hide();
    }

    // The same numbers, or later ones, are stored.
    dialogos.clear();
    {
        Tconfiguracion f(objetos());
        f.factura->setText(QStringLiteral("300"));
        f.recibo->setText(QStringLiteral("5000"));
        f.credito->setText(QStringLiteral("90"));
        f.done(QDialog::Rejected);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        EXPECT_TRUE(contadores().at(1).contains(QLatin1String(":5000:"))) << contadores().at(1).toStdString();
    }

    // A number left as shown while another workstation saved a receipt is
    // no change: the screen closes, the counter keeps its later number.
    Tconfiguracion f(objetos());
    og->numeros->salvo(QStringLiteral("R"), 5000);
    f.done(QDialog::Rejected);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    EXPECT_TRUE(contadores().at(1).contains(QLatin1String(":5001:"))) << contadores().at(1).toStdString();
}

// The printing flags are this workstation's, kept in its registry, which
// takes no part in the settings' transaction: when a later statement of the
// save is refused, the clerk is told nothing was saved, and the flags are
// those of before too.
TEST_P(ConfiguracionTest, ASaveRefusedHalfWayLeavesThePrintingFlagsAsTheyWere)
{
    const bool antes = leo_reg_bool(QStringLiteral("cantidadPorImporte"));
    ASSERT_EQ(og->configuracion->cantidadPorImporte, antes);
    // The receipts' counter, written after the settings row, is refused.
    if (engine() == u"POSTGRESQL") {
        exec(db(), "create function falla_contador() returns trigger as $$ begin raise exception 'falla'; end $$ "
                   "language plpgsql");
        exec(db(), "create trigger falla_contador before update on TR000050 for each row when (new.tipo = 'R') "
                   "execute function falla_contador()");
    } else {
        exec(db(), "create trigger falla_contador before update on TR000050 when new.tipo = 'R' "
                   "begin select raise(abort, 'falla'); end");
    }
    {
        Tconfiguracion f(objetos());
        auto *marca = f.findChild<QCheckBox *>(QStringLiteral("chkCantidadPorImporte"));
        ASSERT_NE(marca, nullptr);
        marca->setChecked(!antes);
        f.done(QDialog::Rejected);
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1) << cuadros();
        EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudo guardar la configuracion: ")));
    }
    EXPECT_EQ(leo_reg_bool(QStringLiteral("cantidadPorImporte")), antes);
    EXPECT_EQ(og->configuracion->cantidadPorImporte, antes);
}

// The printing flags and the page setting are this workstation's, kept in
// its settings store: a store it may only read is told on closing and the
// screen stays, instead of closing as saved and forgetting them at the
// next start.
TEST_P(ConfiguracionTest, AStoreThatCannotBeWrittenIsToldAndTheScreenStays)
{
    grabo_reg_bool(QStringLiteral("cantidadPorImporte"), false);
    grabo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("TAMANO"),
                       QStringLiteral("NO"));
    const auto guardado = [] {
        QFile f(TRegistro::FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char *control;
    } casos[] = {{"chkCantidadPorImporte"}, {"tamano"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.control);
        dialogos.clear();
        Tconfiguracion f(objetos());
        f.show();
        auto *marca = f.findChild<QCheckBox *>(QLatin1String(c.control));
        ASSERT_NE(marca, nullptr);
        marca->setChecked(true);
        const QByteArray antes = guardado();
        {
            const RegistroSoloLectura soloLectura;
            ASSERT_TRUE(soloLectura.hecho());
            f.close();
        }
        EXPECT_TRUE(f.isVisible());
        const QStringList errores = dialogos.texts(orv::MsgKind::Error);
        ASSERT_EQ(errores.size(), 1) << cuadros();
        EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudo guardar la configuracion: "))) << cuadros();
        // Nothing of it is taken as stored, here or at the next start.
        EXPECT_EQ(guardado(), antes);
        EXPECT_FALSE(leo_reg_bool(QStringLiteral("cantidadPorImporte")));
        EXPECT_EQ(leo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("FACTURA"), QStringLiteral("TAMANO")),
                  QStringLiteral("NO"));
        f.hide();
    }
}

// A workstation whose store it may only read, where its printing flags and
// page setting were never stored, reads them as off: closing the screen
// with them left so has nothing of this workstation's to store, and the
// screen closes (one that could never close would keep the program from
// closing too).
TEST_P(ConfiguracionTest, AStoreThatCannotBeWrittenLetsTheScreenCloseWhenItsSettingsAreLeftAsRead)
{
    // The store exists (the program writes its own values at start), and
    // holds none of the screen's.
    ASSERT_TRUE(grabo_reg_texto(QStringLiteral("DBD"), QStringLiteral("FDC")));
    og->configuracion->cargo_regWindows();
    Tconfiguracion f(objetos());
    f.show();
    for (const char *n : {"chkCantidadPorImporte", "tamano"}) {
        auto *marca = f.findChild<QCheckBox *>(QLatin1String(n));
        ASSERT_NE(marca, nullptr);
        EXPECT_FALSE(marca->isChecked()) << n;
    }
    {
        const RegistroSoloLectura soloLectura;
        ASSERT_TRUE(soloLectura.hecho());
        f.close();
    }
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    // What the rest of the screen shows was stored.
    EXPECT_EQ(f.nombre_empresa->text(), og->configuracion->nombre_empresa);
    Configuracion guardada(db());
    guardada.cargo();
    EXPECT_EQ(guardada.nombre_empresa, f.nombre_empresa->text());
}

// The settings row is shared by every workstation, and this program may have
// been running since before another one changed it: the screen shows what is
// stored, so that closing it (which stores every field) keeps the other
// workstation's values instead of writing back the ones read at start-up.
TEST_P(ConfiguracionTest, ClosingKeepsWhatAnotherWorkstationSavedMeanwhile)
{
    Configuracion otro(db());
    otro.cargo();
    otro.nombre_empresa = QStringLiteral("TRANSPORTES DEL ESTE");
    otro.concepto_obligatorio = !og->configuracion->concepto_obligatorio;
    otro.caractlinea = 77;
    otro.EnvioRecibos = !og->configuracion->EnvioRecibos;
    otro.EnvioMail_Host = QStringLiteral("smtp.nuevo.com.uy");
    otro.EnvioMail_Port = 2525;
    otro.EnvioMail_Password = QStringLiteral("clave nueva");
    ASSERT_TRUE(otro.salvo_fila());
    ASSERT_NE(og->configuracion->EnvioMail_Host, otro.EnvioMail_Host);

    {
        Tconfiguracion f(objetos());
        EXPECT_EQ(f.nombre_empresa->text(), otro.nombre_empresa);
        EXPECT_EQ(f.txtHost->text(), otro.EnvioMail_Host);
        // The clerk only changes the invoice copies, and closes.
        f.copiasfact->setValue(4);
        f.done(QDialog::Rejected);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    }
    Configuracion leido(db());
    leido.cargo();
    const auto campos = [](const Configuracion &c) {
        return QStringList{c.nombre_empresa,
                           QString::number(c.concepto_obligatorio),
                           QString::number(c.caractlinea),
                           QString::number(c.EnvioRecibos),
                           c.EnvioMail_Host,
                           QString::number(c.EnvioMail_Port),
                           c.EnvioMail_Password};
    };
    EXPECT_EQ(campos(leido), campos(otro));
    // This workstation works with them from now on.
    EXPECT_EQ(campos(*og->configuracion), campos(otro));
    EXPECT_EQ(og->numeros->copias_factura(), 4);
}

TEST_P(ConfiguracionTest, ClosingStoresCountersCopiesAndABlankCompanyAsADash)
{
    Tconfiguracion f(objetos());
    f.numcred->setChecked(true);
    f.numcredClick();
    f.numfact->setChecked(false);
    f.numfactClick();
    EXPECT_FALSE(f.credito->isEnabled());
    EXPECT_TRUE(f.factura->isEnabled());
    f.factura->setText(QStringLiteral("  250"));
    f.copiasfact->setValue(3);
    EXPECT_EQ(f.copiascred->value(), 3);
    f.recibo->setText(QStringLiteral("40"));
    f.credito->setText(QStringLiteral("7"));
    f.nombre_empresa->clear();
    f.print_via->setChecked(true);
    f.done(QDialog::Rejected);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QStringList c = contadores();
    EXPECT_EQ(c.at(0), QStringLiteral("F:0:250:3"));
    EXPECT_TRUE(c.at(2).endsWith(QLatin1String(":7:3"))) << c.at(2).toStdString();
    EXPECT_TRUE(og->numeros->doy_print_vias());
    og->configuracion->cargo();
    EXPECT_EQ(og->configuracion->nombre_empresa, QStringLiteral("-"));
}

TEST_P(ConfiguracionTest, CommissionCopyNamesAndLineTemplates)
{
    Tconfiguracion f(objetos());
    ASSERT_GT(f.empresa->count(), 0);
    f.empresa->setCurrentIndex(0);
    const QString nombre = f.empresa->currentText();
    f.valor->clear();
    f.BitBtn1->click();
    EXPECT_EQ(f.valor->text(), QStringLiteral("0.00"));
    EXPECT_EQ(og->comisiones->doy_valor(nombre), 0.0);
    f.valor->setText(QStringLiteral("abc"));
    f.BitBtn1->click();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QStringLiteral("El valor es incorrecto")});
    const int codigo = f.empresa->currentData().toInt();
    exec(db(), QStringLiteral("insert into TR600010 (codigo, cuentaYOrden) values (%1, 0)").arg(codigo));
    f.valor->setText(QStringLiteral("2.5"));
    f.chkCuentayOrden->setChecked(true);
    f.BitBtn1->click();
    EXPECT_EQ(og->comisiones->doy_valor(nombre), 2.5);
    EXPECT_TRUE(og->empresas->es_cuentaYOrden_por_default(codigo));
    f.empresa->setCurrentIndex(-1);
    f.empresa->setCurrentIndex(0);
    EXPECT_EQ(f.valor->text(), QStringLiteral("2.50"));
    EXPECT_TRUE(f.chkCuentayOrden->isChecked());

    // Copy names: 1, 2, 5 proposes 6; an empty answer adds nothing.
    f.vias->clear();
    for (const char *n : {"1", "2", "5"})
        new QTreeWidgetItem(f.vias, {QLatin1String(n), QStringLiteral("V") + QLatin1String(n)});
    dialogos.clear();
    dialogos.promptAnswers.enqueue(QString());
    f.Agregar1Click();
    dialogos.promptAnswers.enqueue(QStringLiteral("ARCHIVO"));
    f.Agregar1Click();
    EXPECT_EQ(dialogos.prompts, (QStringList{"Desc. Via 6", "Desc. Via 6"}));
    EXPECT_EQ(::filas(f.vias), (QStringList{"1|V1", "2|V2", "5|V5", "6|ARCHIVO"}));
    f.vias->setCurrentItem(f.vias->topLevelItem(1));
    dialogos.promptAnswers.enqueue(std::nullopt);
    f.Modificar1Click();
    f.Eliminar1Click();
    EXPECT_EQ(::filas(f.vias), (QStringList{"1|V1", "5|V5", "6|ARCHIVO"}));

    f.lineas->setPlainText(QStringLiteral("$flete_int FLETE [mercaderia]\nSEGURO"));
    f.BitBtn2->click();
    og->facturas->cargo_definicion_lineas_facturacion();
    EXPECT_EQ(og->facturas->definicion_lineas_facturacion, (QStringList{"$flete_int FLETE [mercaderia]", "SEGURO"}));
    f.done(QDialog::Rejected);
    Tconfiguracion otra(objetos());
    EXPECT_EQ(::filas(otra.vias), (QStringList{"1|V1", "5|V5", "6|ARCHIVO"}));
}

// The copy names' commands with no row chosen, though the list still keeps
// a current row: the copy names stay as they were, on screen and stored.
TEST_P(ConfiguracionTest, WithNoCopyNameChosenNoneIsRenamedOrRemoved)
{
    Tconfiguracion f(objetos());
    const QStringList antes = ::filas(f.vias);
    ASSERT_EQ(antes, (QStringList{"1|ORIGINAL CLIENTE", "2|COPIA"}));
    ninguna_elegida(f.vias);
    if (HasFatalFailure())
        return;
    dialogos.clear();
    dialogos.promptAnswers.enqueue(QStringLiteral("OTRA"));
    for (const char *accion : {"Modificar1", "Eliminar1"})
        f.findChild<QAction *>(QLatin1String(accion))->trigger();
    EXPECT_TRUE(dialogos.prompts.isEmpty()) << dialogos.prompts.join(u',').toStdString();
    EXPECT_EQ(::filas(f.vias), antes);
    f.done(QDialog::Rejected);
    Tconfiguracion otra(objetos());
    EXPECT_EQ(::filas(otra.vias), antes);
}

// Tab ends the templates as it ends every other box: the clerk moves on to
// "Grabar", and no tab goes into the line the CRTs' invoices would carry.
TEST_P(ConfiguracionTest, TabLeavesTheLineTemplatesWithoutTypingIntoThem)
{
    Tconfiguracion f(objetos());
    f.show();
    QApplication::setActiveWindow(&f);
    f.PageControl1->setCurrentWidget(f.lineas->parentWidget());
    f.lineas->setPlainText(QString());
    f.lineas->setFocus();
    QTest::keyClicks(f.lineas, QStringLiteral("SEGURO"));
    QTest::keyClick(f.lineas, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.BitBtn2);
    QTest::keyClick(f.BitBtn2, Qt::Key_Space);
    EXPECT_EQ(filas(QStringLiteral("select texto from TR600097 where tipo = 1 order by orden")),
              QStringList{QStringLiteral("SEGURO")});
}

// The templates are the lines the memo shows: the break typed after the last
// one starts no further line, and an emptied memo leaves no template (each
// CRT taken would otherwise bring a blank invoice line).
TEST_P(ConfiguracionTest, LineTemplatesAreTheLinesTheMemoShows)
{
    const struct {
        const char *memo;
        QStringList guardadas;
    } casos[] = {
        {"$flete_int FLETE [numero]\nSEGURO\n", {"$flete_int FLETE [numero]", "SEGURO"}},
        {"FLETE\n\nSEGURO", {"FLETE", "", "SEGURO"}},
        {"FLETE\n\n", {"FLETE", ""}},
        {"", {}},
    };
    Tconfiguracion f(objetos());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.memo);
        f.lineas->setPlainText(QLatin1String(c.memo));
        f.BitBtn2->click();
        EXPECT_EQ(filas(QStringLiteral("select texto from TR600097 where tipo = 1 order by orden")), c.guardadas);
    }
    f.done(QDialog::Rejected);

    // Shown again and saved untouched, they stay as they were.
    for (const QStringList &guardadas : {QStringList{"FLETE", "SEGURO"}, QStringList{"FLETE", ""}}) {
        SCOPED_TRACE(guardadas.join(u'|').toStdString());
        og->facturas->definicion_lineas_facturacion = guardadas;
        og->facturas->salvo_definicion_lineas_facturacion();
        Tconfiguracion otra(objetos());
        otra.BitBtn2->click();
        EXPECT_EQ(filas(QStringLiteral("select texto from TR600097 where tipo = 1 order by orden")), guardadas);
        otra.done(QDialog::Rejected);
    }
}

// A company chosen while its commission cannot be read (the database went
// away, the table is gone) is told in an error box and the screen stays: the
// failure never leaves the handler, where it would end the program.
TEST_P(ConfiguracionTest, ACommissionThatCannotBeReadIsToldAndTheScreenStays)
{
    Tconfiguracion f(objetos());
    ASSERT_GT(f.empresa->count(), 0);
    exec(db(), "drop table TR000053");
    dialogos.clear();
    EXPECT_NO_THROW(f.empresa->setCurrentIndex(0));
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000053"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    f.done(QDialog::Rejected);
}

// Closing while the counters cannot be read (their table is gone, the
// database went away) is told in an error box and the screen stays with what
// the clerk typed, as when the save itself is refused: the failure never
// leaves the close, where it would end the program.
TEST_P(ConfiguracionTest, CountersThatCannotBeReadOnClosingAreToldAndTheScreenStays)
{
    Tconfiguracion f(objetos());
    f.nombre_empresa->setText(QStringLiteral("OTRA EMPRESA"));
    exec(db(), "drop table TR000050");
    dialogos.clear();
    f.setResult(-1);
    EXPECT_NO_THROW(f.done(QDialog::Rejected));
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 1) << cuadros();
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("No se pudo guardar la configuracion: ")))
        << errores.at(0).toStdString();
    EXPECT_TRUE(errores.at(0).contains(QLatin1String("TR000050"), Qt::CaseInsensitive)) << errores.at(0).toStdString();
    EXPECT_EQ(f.result(), -1);
    EXPECT_EQ(f.nombre_empresa->text(), QStringLiteral("OTRA EMPRESA"));
    EXPECT_NE(og->configuracion->nombre_empresa, QStringLiteral("OTRA EMPRESA"));
}

// Texts typed or pasted to the full are stored: the company and mail boxes
// take what the settings row's columns hold, and a copy name or a line
// template longer than its column is refused with a message before anything
// is written, instead of the engine refusing the whole settings.
TEST_P(ConfiguracionTest, TextsTypedToTheFullAreStoredOrRefusedBeforeTheSave)
{
    {
        Tconfiguracion f(objetos());
        const struct {
            QLineEdit *edit;
            const char *columna;
        } casos[] = {{f.nombre_empresa, "empresa"},
                     {f.txtHost, "mail_host"},
                     {f.txtUsuario, "mail_usuario"},
                     {f.txtContrasena, "mail_password"},
                     {f.txtRemitente, "mail_remitente"},
                     {f.txtNombre, "mail_nombre"},
                     {f.txtCCO, "mail_copia"}};
        for (const auto &c : casos) {
            c.edit->clear();
            QTest::keyClicks(c.edit, QString(250, u'A'));
        }
        f.vias->clear();
        new QTreeWidgetItem(f.vias, {QStringLiteral("1"), QStringLiteral("ORIGINAL")});
        f.vias->setCurrentItem(f.vias->topLevelItem(0));
        dialogos.promptAnswers.enqueue(QString(101, u'V'));
        f.Agregar1Click();
        dialogos.promptAnswers.enqueue(QString(101, u'V'));
        f.Modificar1Click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  QStringList(2, QStringLiteral("La descripcion de la via no puede tener mas de 100 caracteres")));
        EXPECT_EQ(::filas(f.vias), QStringList{QStringLiteral("1|ORIGINAL")});
        dialogos.promptAnswers.enqueue(QString(100, u'V'));
        f.Agregar1Click();

        const QStringList antes = og->facturas->definicion_lineas_facturacion;
        dialogos.clear();
        f.lineas->setPlainText(QStringLiteral("SEGURO\n") + QString(241, u'L'));
        f.BitBtn2->click();
        EXPECT_EQ(dialogos.texts(orv::MsgKind::Error),
                  QStringList{QStringLiteral("La linea 2 tiene mas de 240 caracteres")});
        og->facturas->cargo_definicion_lineas_facturacion();
        EXPECT_EQ(og->facturas->definicion_lineas_facturacion, antes);
        dialogos.clear();
        f.lineas->setPlainText(QStringLiteral("SEGURO\n") + QString(240, u'L'));
        f.BitBtn2->click();
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

        f.done(QDialog::Rejected);
        EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
        for (const auto &c : casos)
            EXPECT_EQ(scalar(db(), QStringLiteral("select length(%1) from CONFIG_FACT").arg(QLatin1String(c.columna)))
                          .toInt(),
                      200)
                << c.columna;
    }
    EXPECT_EQ(filas(QStringLiteral("select via, length(descripcion) as l from TR000054 order by via")),
              (QStringList{"1|8", "2|100"}));
    og->facturas->cargo_definicion_lineas_facturacion();
    EXPECT_EQ(og->facturas->definicion_lineas_facturacion, (QStringList{"SEGURO", QString(240, u'L')}));
}

TEST_P(ConfiguracionTest, TheMailServerTest)
{
    if (engine() != u"SQLITE")
        GTEST_SKIP() << "the server test does not touch the database";
    VariableEntorno ca("ORV_CA_FILE", testcerts::caFile().toLocal8Bit());
    struct Caso {
        const char *nombre;
        LoopbackSmtp::Mode modo;
        bool validar;
        QStringList mensajes;
    };
    const Caso casos[] = {
        {"plain", LoopbackSmtp::Mode::Plain, false, {"Conectado ok"}},
        {"STARTTLS", LoopbackSmtp::Mode::StartTls, true, {"Conectado ok"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        LoopbackSmtp smtp(c.modo);
        Tconfiguracion f(objetos());
        f.txtHost->setText(QStringLiteral("127.0.0.1"));
        f.txtPuerto->setText(QString::number(smtp.port()));
        f.chkValidarEmail->setChecked(c.validar);
        dialogos.clear();
        f.btnProbarConexion->click();
        EXPECT_EQ(dialogos.allTexts(), c.mensajes);
        if (c.validar) {
            EXPECT_TRUE(smtp.commands().contains("STARTTLS"));
        }
    }
    Tconfiguracion f(objetos());
    f.txtHost->setText(QStringLiteral("127.0.0.1"));
    f.txtPuerto->setText(QString::number(LoopbackServer::closedPort()));
    dialogos.clear();
    f.btnProbarConexion->click();
    const QStringList errores = dialogos.texts(orv::MsgKind::Error);
    ASSERT_EQ(errores.size(), 2);
    EXPECT_TRUE(errores.at(0).startsWith(QLatin1String("Error : "))) << errores.at(0).toStdString();
    EXPECT_EQ(errores.at(1), QStringLiteral("NO Conectado"));
    for (const char *puerto : {"25x", "70000"}) {
        f.txtPuerto->setText(QLatin1String(puerto));
        dialogos.clear();
        f.btnProbarConexion->click();
        EXPECT_EQ(dialogos.allTexts(), QStringList{QStringLiteral("Puerto incorrecto")}) << puerto;
    }
}

TEST_P(ConfiguracionTest, IndicatorsUncheckedAndAcceptedAreAllSwitchedOff)
{
    ASSERT_NE(og->indicadores, nullptr);
    TfrmIndicadoresFacturacion f(*og->indicadores, og->fact);
    ASSERT_GT(f.lvIndicadores->topLevelItemCount(), 0);
    EXPECT_EQ(cabeceras(f.lvIndicadores), (QStringList{"Indicador", "Texto", "Desde", "Hasta", "Monto"}));
    miro(&f, QStringLiteral("frmIndicadoresFacturacion"));
    for (int i = 0; i < f.lvIndicadores->topLevelItemCount(); ++i)
        f.lvIndicadores->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    f.btnAceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(og->fact, QStringLiteral("select count(*) from DGI00012 where activo = 1")).toInt(), 0);
    TfrmIndicadoresFacturacion otra(*og->indicadores, og->fact);
    otra.lvIndicadores->topLevelItem(0)->setCheckState(0, Qt::Checked);
    otra.btnAceptar->click();
    EXPECT_EQ(scalar(og->fact, QStringLiteral("select count(*) from DGI00012 where activo = 1")).toInt(), 1);
}

} // namespace

// The screen opens with no company chosen, and so shows no company's
// commission and no company as the default one on behalf of which documents
// go: filling the list chooses none, whichever company comes first in it.
TEST_P(ConfiguracionTest, TheCommissionGroupOpensWithNoCompanysSettings)
{
    QString nombre;
    int codigo = 0;
    {
        Tconfiguracion primera(objetos());
        ASSERT_GT(primera.empresa->count(), 0);
        nombre = primera.empresa->itemText(0);
        codigo = primera.empresa->itemData(0).toInt();
    }
    og->comisiones->salvo(nombre, 2.5);
    og->empresas->seteo_default_cuentaYOrden(codigo);
    ASSERT_TRUE(og->empresas->es_cuentaYOrden_por_default(codigo));

    Tconfiguracion f(objetos());
    EXPECT_EQ(f.empresa->currentIndex(), -1);
    EXPECT_EQ(f.valor->text(), QString());
    EXPECT_FALSE(f.chkCuentayOrden->isChecked());
    // Chosen, the company shows its own.
    f.empresa->setCurrentIndex(f.empresa->findData(codigo));
    EXPECT_EQ(f.valor->text(), QStringLiteral("2.50"));
    EXPECT_TRUE(f.chkCuentayOrden->isChecked());
}

// The screen closed as it opened leaves the settings row, the counters,
// the copy names and the line templates as they were.
TEST_P(ConfiguracionTest, ClosedUnchangedLeavesEverySettingAsItWas)
{
    {
        Tconfiguracion f(objetos());
        f.txtHost->setText(QStringLiteral("smtp.orvelina.com.uy"));
        f.txtPuerto->setText(QStringLiteral("587"));
        f.nombre_empresa->setText(QStringLiteral("  ORVELINA S.A.  "));
        f.lineas->setPlainText(QStringLiteral("FLETE [mercaderia]\n\n  $flete_int  \n"));
        f.BitBtn2Click();
        f.done(QDialog::Accepted);
        ASSERT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    }
    og->configuracion->cargo();
    const QStringList antes = todas_las_filas(db());
    Tconfiguracion f(objetos());
    f.done(QDialog::Accepted);
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();
    const QStringList despues = todas_las_filas(db());
    EXPECT_TRUE(despues == antes) << filas_cambiadas(antes, despues);
}

// A company's commission is shown with the decimals it has: storing the
// company's other setting does not round it.
TEST_P(ConfiguracionTest, ACommissionIsShownAndStoredAgainWithTheDecimalsItHas)
{
    Tconfiguracion f(objetos());
    ASSERT_GT(f.empresa->count(), 0);
    const QString nombre = f.empresa->itemText(0);
    const int codigo = f.empresa->itemData(0).toInt();
    exec(db(), QStringLiteral("insert into TR600010 (codigo, cuentaYOrden) values (%1, 0)").arg(codigo));
    const struct {
        double guardada;
        const char *mostrada;
    } casos[] = {{1.125, "1.125"}, {2.5, "2.50"}, {0.0625, "0.0625"}, {3, "3.00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mostrada);
        og->comisiones->salvo(nombre, c.guardada);
        f.empresa->setCurrentIndex(-1);
        f.empresa->setCurrentIndex(0);
        EXPECT_EQ(f.valor->text(), QLatin1String(c.mostrada));
        f.chkCuentayOrden->setChecked(true);
        f.BitBtn1->click();
        EXPECT_EQ(og->comisiones->doy_valor(nombre), c.guardada);
        EXPECT_TRUE(og->empresas->es_cuentaYOrden_por_default(codigo));
    }
}
