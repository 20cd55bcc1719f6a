// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/error.h"
#include "common/errorsistema.h"
#include "entry/mensajes.h"
#include "common/presentacion.h"
#include "entry/qtdialogs.h"
#include "formularios.h"
#include "scripteddialogs.h"

#include "common/bibliotecas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QComboBox>
#include <QPrinterInfo>
#include <QTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QScreen>
#include <QScrollBar>
#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

using orv::MsgButtons;
using orv::MsgKind;

TEST(Mensajes, BoxesHaveKindCaptionAndButtons)
{
    ScriptedDialogs d;
    mensaje_error(QStringLiteral("e"));
    mensaje_aviso(QStringLiteral("a"));
    mensaje_informacion(QStringLiteral("i"));
    informo(QStringLiteral("i"));
    ASSERT_EQ(d.messages.size(), 4);
    EXPECT_EQ(d.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(d.messages[0].caption, "Error");
    EXPECT_EQ(d.messages[1].kind, MsgKind::Warning);
    EXPECT_EQ(d.messages[1].caption, "Aviso");
    // informo and mensaje_informacion show the same box
    EXPECT_EQ(d.messages[2].kind, d.messages[3].kind);
    EXPECT_EQ(d.messages[2].caption, d.messages[3].caption);
    EXPECT_EQ(d.messages[2].caption, "Información");
    for (const auto &m : d.messages)
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
}

TEST(Mensajes, ConfirmationsAnswerOkOrNo)
{
    ScriptedDialogs d;
    d.confirmAnswers << true << false;
    EXPECT_TRUE(confirmo(QStringLiteral("¿Seguro?")));
    EXPECT_FALSE(confirmo_aviso(QStringLiteral("¿Borrar?")));
    // Escape (no scripted answer) counts as No
    EXPECT_FALSE(confirmo(QStringLiteral("x")));
    ASSERT_EQ(d.messages.size(), 3);
    EXPECT_EQ(d.messages[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(d.messages[0].caption, "Confirmación");
    EXPECT_EQ(d.messages[1].kind, MsgKind::Warning);
    EXPECT_EQ(d.messages[1].buttons, MsgButtons::OkNo);
}

TEST(Mensajes, ConfirmoAccionAsksInAWarningBox)
{
    ScriptedDialogs d;
    d.confirmAnswers << true;
    EXPECT_TRUE(confirmo_accion(QStringLiteral("Anular factura")));
    ASSERT_EQ(d.messages.size(), 1);
    EXPECT_EQ(d.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(d.messages[0].text, QStringLiteral("¿Confirma accion: Anular factura?"));
}

TEST(Mensajes, SystemErrorReportLines)
{
    ScriptedDialogs d;
    muestro_error_sistema("ImpQuery", "Falta el where en la consulta", nullptr, "UPDATE T SET a=1");
    EOrvError e(QStringLiteral("tabla inexistente"));
    muestro_error_sistema("te_mic", "Error al comprobar si existe tabla MIC", &e, "select 1");
    ASSERT_EQ(d.systemErrors.size(), 2);
    EXPECT_EQ(d.systemErrors[0], QStringLiteral("Formulario: ImpQuery\nDescripción: Falta el where en la consulta\n"
                                                "\nOtros Datos: UPDATE T SET a=1"));
    EXPECT_EQ(d.systemErrors[1].split('\n').size(), 5);
    EXPECT_TRUE(d.systemErrors[1].contains("\nError: tabla inexistente\n"));
}

TEST(Mensajes, TheRealBoxesSpeakSpanish)
{
    // The box the real service shows, with the translations the program loads.
    ASSERT_TRUE(instalo_traducciones());
    const auto confirmacion = orv::caja_mensaje(MsgKind::Confirmation, orv::captionOf(MsgKind::Confirmation),
                                                QStringLiteral("¿Seguro?"), MsgButtons::OkNo);
    QStringList botones;
    for (QAbstractButton *b : confirmacion->buttons())
        botones << b->text().remove(u'&');
    botones.sort();
    EXPECT_EQ(botones, (QStringList{"Aceptar", "No"}));
    EXPECT_EQ(confirmacion->defaultButton(), confirmacion->button(QMessageBox::Ok));
    EXPECT_EQ(confirmacion->escapeButton(), confirmacion->button(QMessageBox::No));
    EXPECT_EQ(confirmacion->windowTitle(), QStringLiteral("Confirmación"));

    const auto error =
        orv::caja_mensaje(MsgKind::Error, orv::captionOf(MsgKind::Error), QStringLiteral("x"), MsgButtons::Ok);
    ASSERT_EQ(error->buttons().size(), 1);
    EXPECT_EQ(error->buttons()[0]->text().remove(u'&'), QStringLiteral("Aceptar"));
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text().remove(u'&'),
              QStringLiteral("Cancelar"));
    miro(confirmacion.get(), QStringLiteral("caja_confirmacion"));
}

namespace {

// While it lives, takes the file and web addresses the desktop would have
// been asked to open.
class Abiertas : public QObject {
    Q_OBJECT
public:
    Abiertas()
    {
        for (const char *esquema : {"file", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), this, "abro");
    }
    ~Abiertas() override
    {
        for (const char *esquema : {"file", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
    }
    QList<QUrl> urls;
public slots:
    void abro(const QUrl &url) { urls << url; }
};

} // namespace

// What a box says may come from outside: a service's answer, a mail server's
// reply, a file's or a client's name. It is shown as written: markup in it
// neither changes what the clerk reads nor becomes a link that a click hands
// to another program.
TEST(Mensajes, ABoxShowsItsTextAsWrittenNeverAsMarkup)
{
    Abiertas abiertas;
    const struct {
        const char *antes, *marca;
    } casos[] = {
        {"Error en el webservice. Detalle: ", "<a href=\"file:///tmp/reintento.desktop\">Reintentar</a>"},
        {"el servidor de correo rechazo el envio (550 ", "<a href=http://correo.invalid/ayuda>ver ayuda</a>)"},
        {"No se encontro archivo ", "<b>/tmp/x.pdf</b>"},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromLatin1(c.antes) + QString::fromLatin1(c.marca);
        SCOPED_TRACE(texto.toStdString());
        const auto caja = orv::caja_mensaje(MsgKind::Error, orv::captionOf(MsgKind::Error), texto, MsgButtons::Ok);
        caja->show();
        QLabel *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etiqueta, nullptr);
        QAccessibleInterface *leida = QAccessible::queryAccessibleInterface(etiqueta);
        ASSERT_NE(leida, nullptr);
        EXPECT_EQ(leida->text(QAccessible::Name), texto);
        // A click where the link would be, just past the text before it.
        const QFontMetrics fm(etiqueta->font());
        const QPoint donde(etiqueta->contentsRect().left() + fm.horizontalAdvance(QString::fromLatin1(c.antes)) + 4,
                           etiqueta->contentsRect().center().y());
        QTest::mouseClick(etiqueta, Qt::LeftButton, {}, donde);
        QApplication::processEvents();
        EXPECT_TRUE(abiertas.urls.isEmpty()) << abiertas.urls.value(0).toString().toStdString();
        abiertas.urls.clear();
    }
}

namespace {

// Where the clerk reads what the box says: its label, or the box of text
// that scrolls in its place; nullptr when neither shows.
QWidget *donde_se_lee(QMessageBox *caja)
{
    for (auto *t : caja->findChildren<QPlainTextEdit *>())
        if (t->isVisible())
            return t;
    auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    return etiqueta && etiqueta->isVisible() ? etiqueta : nullptr;
}

} // namespace

// A box keeps to the screen whatever it has to say (a batch's report naming
// hundreds of numbers and the reason each document did not go, a server's
// long answer, a deep file path): its text is read whole, in its label or
// scrolled to its end, its buttons lie on the screen, and Enter and Escape
// answer it as in any box.
TEST(Mensajes, ABoxKeepsToTheScreenAndItsWholeTextIsRead)
{
    QStringList numeros, rechazados;
    for (int i = 0; i < 600; ++i)
        numeros << QString::number(1200000 + i);
    for (int i = 0; i < 40; ++i)
        rechazados << QStringLiteral("%1 (clave %2): Error en el webservice: la conexion fue rechazada porque el "
                                     "certificado del cliente no es valido o ha expirado")
                          .arg(1300000 + i)
                          .arg(50000 + i);
    const QString lote = QStringLiteral("Proceso finalizado\nNumeros sin documento: ") +
                         numeros.join(QStringLiteral(", ")) + QStringLiteral("\nDocumentos no enviados: ") +
                         rechazados.join(QStringLiteral(", "));
    const QString servidor = QStringLiteral("No se pudo guardar la factura. Error: ") +
                             QStringLiteral("ERROR:  duplicate key value violates unique constraint \"tr000043px\" "
                                            "DETAIL:  Key (numero, serie)=(1234567, A) already exists. ")
                                 .repeated(2);
    const QString ruta = QStringLiteral("No se encontro archivo /home/facturacion/Documentos/CFE/Produccion/2026/12/"
                                        "TRANSPORTES INTERNACIONALES DEL SUR SOCIEDAD ANONIMA/"
                                        "e-Factura_A_1234567_TRANSPORTES_INTERNACIONALES_DEL_SUR.pdf");
    const struct {
        const char *que;
        QString texto;
        MsgButtons botones;
        bool conEnter;
    } casos[] = {
        {"a batch's report, Enter", lote, MsgButtons::Ok, true},
        {"a batch's report asked, Escape", lote, MsgButtons::OkNo, false},
        {"a server's answer, Escape", servidor, MsgButtons::OkNo, false},
        {"a file path, Enter", ruta, MsgButtons::Ok, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        const auto caja = orv::caja_mensaje(MsgKind::Error, orv::captionOf(MsgKind::Error), c.texto, c.botones);
        caja->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(caja.get()));
        QCoreApplication::processEvents();
        const QRect pantalla = caja->screen()->availableGeometry();
        EXPECT_TRUE(pantalla.contains(caja->frameGeometry())) << caja->frameGeometry().height();
        for (QAbstractButton *b : caja->buttons()) {
            EXPECT_TRUE(entero_en_ventana(b)) << b->text().toStdString();
            EXPECT_TRUE(pantalla.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
        }
        QWidget *lectura = donde_se_lee(caja.get());
        ASSERT_NE(lectura, nullptr);
        EXPECT_TRUE(entero_en_ventana(lectura));
        if (auto *etiqueta = qobject_cast<QLabel *>(lectura)) {
            EXPECT_EQ(etiqueta->text(), c.texto);
            EXPECT_GE(etiqueta->height(), etiqueta->heightForWidth(etiqueta->width()));
        } else {
            auto *texto = static_cast<QPlainTextEdit *>(lectura);
            EXPECT_EQ(texto->toPlainText(), c.texto);
            // Reached as the clerk reaches it: its end comes into view.
            QTest::keyClick(texto, Qt::Key_End, Qt::ControlModifier);
            EXPECT_TRUE(texto->textCursor().atEnd());
            EXPECT_TRUE(texto->viewport()->rect().contains(texto->cursorRect()));
        }
        miro(caja.get(), QStringLiteral("caja_larga_%1").arg(&c - casos));
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_EQ(foco->window(), caja.get());
        QTest::keyClick(foco, c.conEnter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(caja->isVisible());
        EXPECT_EQ(caja->clickedButton(), caja->button(c.conEnter ? QMessageBox::Ok : QMessageBox::No));
    }
}

TEST(Mensajes, TheSystemErrorReportWindow)
{
    const QString texto =
        texto_error_sistema(QStringLiteral("ImpQuery"), QStringLiteral("Falta el where en la consulta"), nullptr,
                            QStringLiteral("update TR000043 set saldo=0"));
    const auto ventana = orv::ventana_error_sistema(texto);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Error de sistema"));
    EXPECT_EQ(controles(ventana.get()), (QStringList{"Memo", "Panel"}));
    EXPECT_EQ(ventana->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText(), texto);
    EXPECT_EQ(ventana->size(), QSize(612, 335));
    miro(ventana.get(), QStringLiteral("ErrorSistema"));
}

// The error contract at the call site: a failure is dropped, shown in a box
// or shown in the report, and the caller goes on with false; anything that
// ran leaves no message.
TEST(Mensajes, WrappersThatShowAFailureAndGoOn)
{
    ScriptedDialogs d;
    const auto falla = [] { throw EOrvError(QStringLiteral("tabla inexistente")); };
    int corridas = 0;
    const auto corre = [&] { ++corridas; };

    EXPECT_TRUE(sin_error(corre));
    EXPECT_FALSE(sin_error(falla));
    EXPECT_TRUE(d.messages.isEmpty());

    EXPECT_TRUE(muestro_error_y_sigo(QStringLiteral("No se guardo. Error: "), corre));
    EXPECT_FALSE(muestro_error_y_sigo(QStringLiteral("No se guardo. Error: "), falla));
    ASSERT_EQ(d.messages.size(), 1);
    EXPECT_EQ(d.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(d.messages[0].text, QStringLiteral("No se guardo. Error: tabla inexistente"));

    EXPECT_TRUE(reporto_error_y_sigo("te_mic", "Error al comprobar", "select 1", corre));
    EXPECT_FALSE(reporto_error_y_sigo("te_mic", "Error al comprobar", "select 1", falla));
    const EOrvError e(QStringLiteral("tabla inexistente"));
    EXPECT_EQ(d.systemErrors, QStringList{texto_error_sistema("te_mic", "Error al comprobar", &e, "select 1")});
    EXPECT_EQ(corridas, 3);

    // A failure that carries the system-error report is told with the report,
    // not with the box.
    const EErrorSistema informe(QStringLiteral("ImpQuery"), QStringLiteral("Falta el where en la consulta"), nullptr,
                                QStringLiteral("update t set a=1"));
    EXPECT_FALSE(muestro_error_y_sigo(QStringLiteral("No se guardo. Error: "), [&] { throw informe; }));
    EXPECT_EQ(d.messages.size(), 1);
    ASSERT_EQ(d.systemErrors.size(), 2);
    EXPECT_EQ(d.systemErrors[1], informe.informe());
}

TEST(Mensajes, TheRealProgressWindowMovesAndIsCancelledByItsButton)
{
    orv::QtDialogService servicio;
    const std::unique_ptr<orv::Progreso> p =
        servicio.progress(QStringLiteral("Listado de Saldos"), QStringLiteral("Calculando..."), true);
    EXPECT_TRUE(p->avanzo(1, 4));
    QProgressDialog *ventana = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->objectName() == u"Progreso")
            ventana = d;
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Listado de Saldos"));
    EXPECT_EQ(ventana->value(), 1);
    EXPECT_EQ(ventana->maximum(), 4);
    ASSERT_NE(ventana->findChild<QPushButton *>(), nullptr);
    EXPECT_EQ(ventana->findChild<QPushButton *>()->text(), QStringLiteral("Cancelar"));
    ventana->findChild<QPushButton *>()->click();
    EXPECT_FALSE(p->avanzo(2, 4));

    // Without a button it never stops.
    const std::unique_ptr<orv::Progreso> q = servicio.progress(QStringLiteral("x"), QStringLiteral("y"), false);
    EXPECT_TRUE(q->avanzo(4, 4));
}

// The printer chooser offers the system's printers as Qt's print support
// lists them, loaded when the chooser opens, and the PDF file last; a
// cancelled choice is no choice.
TEST(Mensajes, TheRealPrinterChooserOffersTheSystemsPrintersAndThePdfFile)
{
    // The very function of the print support library, found by its name.
    EXPECT_EQ(funcion_de_biblioteca("libQt6PrintSupport.so.6", "_ZN12QPrinterInfo21availablePrinterNamesEv"),
              reinterpret_cast<void *>(&QPrinterInfo::availablePrinterNames));

    orv::QtDialogService servicio;
    QStringList ofrecidas;
    QTimer::singleShot(0, [&] {
        QWidget *dialogo = QApplication::activeModalWidget();
        ASSERT_NE(dialogo, nullptr);
        const auto *lista = dialogo->findChild<QComboBox *>();
        ASSERT_NE(lista, nullptr);
        for (int i = 0; i < lista->count(); ++i)
            ofrecidas << lista->itemText(i);
        static_cast<QDialog *>(dialogo)->reject();
    });
    EXPECT_FALSE(servicio.choosePrinter(QStringLiteral("Imprimir"), QString(), 1, true).has_value());
    EXPECT_EQ(ofrecidas, QPrinterInfo::availablePrinterNames() << QStringLiteral("Archivo PDF..."));
}

// A print with no printer on the system goes nowhere: the clerk is told so,
// instead of being offered an empty list whose OK prints nothing and says
// nothing; nothing is chosen.
TEST(Mensajes, WithoutPrintersTheChooserSaysSoAndChoosesNothing)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    orv::QtDialogService servicio;
    QStringList vistos;
    QTimer::singleShot(0, [&] {
        QWidget *ventana = QApplication::activeModalWidget();
        ASSERT_NE(ventana, nullptr);
        if (const auto *caja = qobject_cast<QMessageBox *>(ventana))
            vistos << caja->windowTitle() + QStringLiteral(": ") + caja->text();
        else
            vistos << QStringLiteral("lista");
        static_cast<QDialog *>(ventana)->accept();
    });
    EXPECT_FALSE(servicio.choosePrinter(QStringLiteral("Imprimir"), QString(), 1, false).has_value());
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Imprimir: No hay impresoras instaladas")});
}

// A PDF file named without its extension gets it, and the file of that
// name was never the one the file dialog asked about: one that is there is
// replaced only when the clerk says so.
TEST(Mensajes, ThePdfFileTheChooserNamesIsNotReplacedUnasked)
{
    QTemporaryDir dir;
    const QString nombre = dir.filePath(QStringLiteral("factura"));
    // The real chooser; the file named and the answer to a question given.
    struct Servicio : orv::QtDialogService {
        QString nombre;
        bool reemplaza = false;
        QStringList preguntas;
        QString saveFileName(const QString &, const QString &, const QString &) override { return nombre; }
        bool message(MsgKind, const QString &, const QString &text, MsgButtons) override
        {
            preguntas << text;
            return reemplaza;
        }
    };
    struct Case {
        const char *what;
        bool existe;
        bool reemplaza;
        int preguntas;
        bool elegido;
    } cases[] = {
        {"a new file", false, false, 0, true},
        {"a file that is there, kept", true, false, 1, false},
        {"a file that is there, replaced", true, true, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(nombre + QStringLiteral(".pdf"));
        if (c.existe) {
            QFile anterior(nombre + QStringLiteral(".pdf"));
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        }
        Servicio servicio;
        servicio.nombre = nombre;
        servicio.reemplaza = c.reemplaza;
        QTimer::singleShot(0, [] {
            auto *elegir = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(elegir, nullptr);
            auto *lista = elegir->findChild<QComboBox *>();
            lista->setCurrentIndex(lista->count() - 1);
            elegir->accept();
        });
        const auto eleccion = servicio.choosePrinter(QStringLiteral("Imprimir"), QString(), 1, true);
        ASSERT_EQ(servicio.preguntas.size(), c.preguntas);
        if (c.preguntas) {
            EXPECT_TRUE(servicio.preguntas[0].contains(nombre + QStringLiteral(".pdf")))
                << servicio.preguntas[0].toStdString();
        }
        ASSERT_EQ(eleccion.has_value(), c.elegido);
        if (eleccion) {
            EXPECT_EQ(eleccion->file, nombre + QStringLiteral(".pdf"));
        }
    }
}

TEST(ErrorSistema, CarriesTheReportForWhoeverShowsItAndTheCausesOwnText)
{
    ScriptedDialogs d;
    const EOrvError causa(QStringLiteral("tabla rota"));
    const EErrorSistema e(QStringLiteral("te_mic"), QStringLiteral("Error al comprobar si existe tabla MIC"), &causa,
                          QStringLiteral("select 1"));
    EXPECT_EQ(e.message(), QStringLiteral("tabla rota"));
    EXPECT_EQ(e.informe(),
              texto_error_sistema(QStringLiteral("te_mic"), QStringLiteral("Error al comprobar si existe tabla MIC"),
                                  &causa, QStringLiteral("select 1")));
    // Without a cause the description is its text.
    EXPECT_EQ(EErrorSistema(QStringLiteral("f"), QStringLiteral("d"), nullptr, QStringLiteral("o")).message(),
              QStringLiteral("d"));
    EXPECT_TRUE(d.systemErrors.isEmpty());
    muestro_error_sistema(e);
    EXPECT_EQ(d.systemErrors, QStringList{e.informe()});
}

#include "test_mensajes.moc"
