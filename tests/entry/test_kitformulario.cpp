// SPDX-License-Identifier: LicenseRef-Orvelina
// The form kit: masked edits, ordered checks and what a failed check does
// to the form.
#include "entry/controles.h"
#include "entry/kitformulario.h"
#include "formularios.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDate>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(KitFormulario, DateEditTakesDigitsOverItsMask)
{
    const struct {
        const char *tecleado;
        QDate fecha;
    } casos[] = {
        {"31122024", QDate(2024, 12, 31)},
        {"01/02/2025", QDate(2025, 2, 1)},
        {"3112", QDate()},     // incomplete
        {"31022024", QDate()}, // no such day
        {"ab12", QDate()},     // letters are not taken
        {"", QDate()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        kit::EditFecha e;
        QTest::keyClicks(&e, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(e.fecha(), c.fecha);
    }
    kit::EditFecha e;
    e.setFecha(QDate(2024, 3, 5));
    EXPECT_EQ(e.text(), QStringLiteral("05/03/2024"));
    e.setFecha(QDate());
    EXPECT_FALSE(e.fecha().isValid());
}

TEST(KitFormulario, AmountEditKeepsWhatIsTypedAndTellsWhetherItReadsAsAnAmount)
{
    // Nothing typed is dropped: a text that is no amount stays in the edit
    // for the form's OK to refuse with its message.
    const struct {
        const char *tecleado;
        int decimales;
        const char *importe;
        bool legible;
    } casos[] = {
        {"1234.56", 2, "1234.56", true},
        {"1234.567", 2, "1234.567", false}, // more decimals than the field has
        {"-0.5", 2, "-0.5", true},
        {"12.", 2, "12", true},
        {"1,5", 2, "1,5", false}, // only a point separates decimals
        {"12a3", 2, "12a3", false},
        {"abc", 2, "abc", false},
        {"-", 2, "", false},
        {"", 2, "", true},
        {"  7 ", 2, "7", true},
        {"10.5", 0, "10.5", false},
        {"105", 0, "105", true},
        {"0.000001", 6, "0.000001", true},
        {"1234567890123456", 2, "1234567890123456", false}, // 16 digits
        // An amount is kept as a double: 123456789012345.68 would be stored
        // as 123456789012345.69. Fifteen digits are always kept, and a
        // longer number when a double holds it.
        {"123456789012345.68", 2, "123456789012345.68", false},
        {"-99999999999999.99", 2, "-99999999999999.99", false},
        {"12345678901.123456", 6, "12345678901.123456", false},
        {"9999999999999.99", 2, "9999999999999.99", true},
        {"999999999999999", 2, "999999999999999", true},
        {"000123456789012.34", 2, "000123456789012.34", true},
        {"3333333333.333333", 6, "3333333333.333333", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        kit::EditImporte e(nullptr, c.decimales);
        QTest::keyClicks(&e, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(e.importe(), QString::fromLatin1(c.importe));
        EXPECT_EQ(e.legible(), c.legible);
        const auto falla = kit::Chequeos().legible(&e).primera();
        EXPECT_EQ(falla.has_value(), !c.legible);
        if (falla) {
            EXPECT_EQ(falla->mensaje, QStringLiteral("Importe incorrecto"));
        }
    }
    kit::EditImporte e;
    e.setImporte(QStringLiteral(" 99.90 "));
    EXPECT_EQ(e.importe(), QStringLiteral("99.90"));
    EXPECT_TRUE(e.alignment() & Qt::AlignRight);
}

// What is pasted into a single-line box stays one line: a line break or a
// tab becomes a blank and any other control character is dropped, in a box
// of the kit and in an upper-case one alike; text without them is left as
// pasted.
TEST(KitFormulario, APastedTextStaysOneLine)
{
    const struct {
        const char *pegado, *queda, *mayusculas;
    } casos[] = {
        {"Traslado de\ncontenedor", "Traslado de contenedor", "TRASLADO DE CONTENEDOR"},
        {"Traslado de\r\ncontenedor\r\n", "Traslado de contenedor ", "TRASLADO DE CONTENEDOR "},
        {"uno\rdos\ttres", "uno dos tres", "UNO DOS TRES"},
        {"Ca\x01mi\x0bon\x7f", "Camion", "CAMION"},
        {"Año: 2024 – Nº 5", "Año: 2024 – Nº 5", "AÑO: 2024 – Nº 5"},
    };
    QWidget padre;
    QLineEdit *caja = kit::control<QLineEdit>(&padre, "caja");
    QLineEdit *arriba = edit_mayusculas(&padre, "arriba", 0);
    for (const auto &c : casos) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        for (QLineEdit *e : {caja, arriba}) {
            e->clear();
            e->paste();
        }
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.queda)) << c.pegado;
        EXPECT_EQ(arriba->text(), QString::fromUtf8(c.mayusculas)) << c.pegado;
        EXPECT_EQ(caja->cursorPosition(), caja->text().size()) << c.pegado;
    }
    // Set by the program, a text is shown as it is stored.
    caja->setText(QStringLiteral("a\nb"));
    EXPECT_EQ(caja->text(), QStringLiteral("a\nb"));
}

TEST(KitFormulario, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    QStringList corridos;
    auto chequeo = [&corridos](const char *nombre, bool pasa) {
        return [&corridos, nombre, pasa] {
            corridos << QString::fromLatin1(nombre);
            return pasa;
        };
    };
    const auto falla = kit::Chequeos()
                           .exijo(chequeo("uno", true), QStringLiteral("a"), QStringLiteral("Falta a"))
                           .exijo(chequeo("dos", false), QStringLiteral("b"), QStringLiteral("Falta b"))
                           .exijo(chequeo("tres", false), QStringLiteral("c"), QStringLiteral("Falta c"))
                           .primera();
    ASSERT_TRUE(falla.has_value());
    EXPECT_EQ(*falla, (kit::Falla{QStringLiteral("b"), QStringLiteral("Falta b")}));
    EXPECT_EQ(corridos, (QStringList{"uno", "dos"})); // the third never ran
    EXPECT_FALSE(kit::Chequeos().exijo([] { return true; }, QString(), QStringLiteral("x")).primera());
}

// A date edit beside a control that takes the room still shows its whole
// date, at the usual font and at a large one.
TEST(KitFormulario, ADateEditSqueezedBesideAnotherControlShowsItsWholeDate)
{
    for (const double factor : {1.0, 1.5}) {
        SCOPED_TRACE(testing::Message() << "font x" << factor);
        const LetraAgrandada letra(factor);
        QWidget fila;
        auto *vecino = new QComboBox(&fila);
        auto *fecha = new kit::EditFecha(&fila);
        fecha->setFecha(QDate(2026, 12, 15));
        auto *l = new QHBoxLayout(&fila);
        l->addWidget(vecino, 1);
        l->addWidget(fecha, 1);
        fila.resize(10, 10);
        fila.show();
        QCoreApplication::processEvents();
        const int marco = fecha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, fecha);
        EXPECT_GE(fecha->width(), fecha->fontMetrics().horizontalAdvance(fecha->text()) + 2 * marco + 4);
    }
}

// A form with two tab pages, the second holding the edit that fails.
class Paginas : public QDialog {
public:
    Paginas()
    {
        kit::preparo(this, "Paginas", QStringLiteral("Paginas"));
        auto *pestanas = kit::pestanas(this, "pestanas");
        auto *uno = kit::control<QWidget>(pestanas, "Uno");
        auto *dos = kit::control<QWidget>(pestanas, "Dos");
        nombre = kit::control<QLineEdit>(uno, "nombre");
        fecha = kit::control<kit::EditFecha>(dos, "fecha");
        auto *filasUno = kit::filas();
        kit::fila(filasUno, "Label1", QStringLiteral("Nombre:"), nombre);
        uno->setLayout(filasUno);
        auto *filasDos = kit::filas();
        kit::fila(filasDos, "Label2", QStringLiteral("Fecha de la factura:"), fecha);
        dos->setLayout(filasDos);
        pestanas->addTab(uno, QStringLiteral("Empresa"));
        pestanas->addTab(dos, QStringLiteral("Documentos"));
        ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
        auto *columna = new QVBoxLayout(this);
        columna->addWidget(pestanas);
        columna->addLayout(kit::botonera({ok}));
        kit::tamano_cliente(this, {120, 60});
        this->pestanas = pestanas;
    }
    QTabWidget *pestanas;
    QLineEdit *nombre;
    kit::EditFecha *fecha;
    QPushButton *ok;
};

TEST(KitFormulario, AFailedCheckShowsItsMessageAndBringsItsControlForward)
{
    ScriptedDialogs dialogos;
    Paginas f;
    EXPECT_EQ(orden_tab(&f), (QStringList{"pestanas", "nombre", "ok"})); // the hidden page is not visited
    // Contents larger than the size asked for: the form grows, nothing is cut.
    miro(&f, QStringLiteral("kit_paginas"));
    EXPECT_GE(f.width(), f.minimumSizeHint().width());

    EXPECT_FALSE(kit::rechazo(&f, std::nullopt));
    EXPECT_TRUE(dialogos.messages.isEmpty());

    EXPECT_TRUE(kit::rechazo(
        &f, kit::Chequeos()
                .exijo([&f] { return f.fecha->fecha().isValid(); }, f.fecha, QStringLiteral("Fecha Invalida"))
                .primera()));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{"Fecha Invalida"});
    EXPECT_EQ(f.pestanas->currentIndex(), 1);
    EXPECT_EQ(f.focusWidget(), f.fecha);

    // A control that is not there: the message all the same.
    EXPECT_TRUE(kit::rechazo(&f, kit::Falla{QStringLiteral("otro"), QStringLiteral("Falta otro")}));
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Error).last(), QStringLiteral("Falta otro"));
}

TEST(KitFormulario, RowsAndButtons)
{
    QWidget f;
    auto *edit = kit::control<QLineEdit>(&f, "txtNombre");
    auto *filas = kit::filas();
    QLabel *l = kit::fila(filas, "lblNombre", QStringLiteral("Nombre:"), edit);
    EXPECT_EQ(l->objectName(), QStringLiteral("lblNombre"));
    EXPECT_EQ(l->buddy(), edit);
    EXPECT_EQ(filas->labelForField(edit), l);
    auto *a = kit::boton(&f, "btnA", QStringLiteral("A"));
    auto *b = kit::boton(&f, "btnB", QStringLiteral("B"));
    QHBoxLayout *botones = kit::botonera({a, b});
    ASSERT_EQ(botones->count(), 3); // the stretch, then the buttons in order
    EXPECT_EQ(botones->itemAt(1)->widget(), a);
    EXPECT_EQ(botones->itemAt(2)->widget(), b);
    delete botones;
    delete filas;
    EXPECT_EQ(kit::fuente(8).pointSize(), 8);

    QDialog fijo;
    kit::tamano_cliente(&fijo, {345, 130}, true);
    EXPECT_EQ(fijo.minimumSize(), QSize(345, 130));
    EXPECT_EQ(fijo.maximumSize(), QSize(345, 130));
}

namespace {

// A form of `renglones` labelled fields in one column above its OK and
// Cancel, sized as every form of the program is.
class Renglones : public QDialog {
public:
    Renglones(int renglones, bool fijo)
    {
        kit::preparo(this, "Renglones", QStringLiteral("Renglones"));
        auto *filas = kit::filas();
        for (int i = 0; i < renglones; ++i) {
            auto *campo = new QLineEdit(this);
            campo->setObjectName(QStringLiteral("campo%1").arg(i));
            auto *etiqueta = new QLabel(QStringLiteral("Campo %1:").arg(i), this);
            filas->addRow(etiqueta, campo);
            campos << campo;
        }
        ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
        cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
        auto *columna = new QVBoxLayout(this);
        columna->addLayout(filas);
        columna->addStretch();
        columna->addLayout(kit::botonera({ok, cancelar}));
        kit::tamano_cliente(this, {300, 200}, fijo);
    }
    QList<QLineEdit *> campos;
    QPushButton *ok;
    QPushButton *cancelar;
};

} // namespace

// A form taller than the screen leaves room for (a small laptop's screen, a
// large desktop font) keeps to the screen: its fields scroll, OK and Cancel
// stay on it, and every field comes into view when reached. A form that fits
// is shown as it was laid out.
TEST(KitFormulario, AFormTallerThanTheScreenKeepsItsButtonsOnIt)
{
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    const int alto_renglon = QLineEdit().sizeHint().height();
    const struct {
        int renglones;
        bool fijo;
        bool cabe;
    } casos[] = {
        {3, false, true},
        {3, true, true},
        {pantalla.height() / alto_renglon + 5, false, false},
        {pantalla.height() / alto_renglon + 5, true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.renglones << " rows" << (c.fijo ? ", fixed size" : ""));
        Renglones f(c.renglones, c.fijo);
        QStringList nombres{QStringLiteral("campo0")};
        for (int i = 1; i < c.renglones; ++i)
            nombres << QStringLiteral("campo%1").arg(i);
        nombres << QStringLiteral("ok") << QStringLiteral("cancelar");
        EXPECT_EQ(orden_tab(&f), nombres);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_LE(f.frameGeometry().height(), pantalla.height());
        EXPECT_LE(f.frameGeometry().width(), pantalla.width());
        EXPECT_TRUE(entero_en_ventana(f.ok));
        EXPECT_TRUE(entero_en_ventana(f.cancelar));
        EXPECT_EQ(f.findChild<QScrollArea *>() == nullptr, c.cabe);
        if (c.cabe) {
            EXPECT_EQ(f.ok->parentWidget(), f.campos.last()->parentWidget());
        }
        // The last field, reached as the clerk reaches it, shows whole.
        f.campos.last()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(entero_en_ventana(f.campos.last()));
        EXPECT_TRUE(entero_en_ventana(f.ok));
    }
}

TEST(KitFormulario, AColumnIsAtLeastAsWideAsItsTitle)
{
    QWidget f;
    auto *lista = kit::control<QTreeWidget>(&f, "lista");
    lista->setHeaderLabels({"Total No Gravado", "Saldo", "", "Ultima"});
    auto *columna = new QVBoxLayout(&f);
    columna->addWidget(lista);
    f.resize(900, 200);
    lista->setColumnWidth(0, 20);
    ASSERT_FALSE(textos_cortados(&f).isEmpty()); // what the width alone shows
    const int anchos[] = {20, 300, 40, 80};
    for (int i = 0; i < 4; ++i)
        kit::ancho_columna(lista, i, anchos[i]);
    EXPECT_EQ(textos_cortados(&f), QStringList());
    EXPECT_GT(lista->columnWidth(0), 20);
    // Widths that already fit their titles stay as they were given.
    EXPECT_EQ(lista->columnWidth(1), 300);
    EXPECT_EQ(lista->columnWidth(2), 40);
}

// The plain lists of the forms (a receipt's lines and payments, a credit
// note's and a withholding receipt's lines, the pending-invoices picker)
// show every amount, number and date whole at the desktop's font and at one
// and a half times it: an amount cut to "1204938…" hid its last digits and
// its cents. Values count however they come in (row by row, the list
// cleared and filled again, a text written into a row afterwards, beside a
// check box); a text column keeps the width the form gave it and a column
// already wide enough is not narrowed.
TEST(KitFormulario, APlainListShowsEveryValueWhole)
{
    const QString concepto = QStringLiteral("CANCELACION DE FACTURA Nro: 1234567 TRANSPORTES DEL SUR SOCIEDAD ANONIMA");
    enum Llegada { UnaPorUna, LlenadaDeNuevo, TextoDespues };
    const struct {
        const char *que;
        double letra;
        bool hecha_por_lista_de;
        Llegada llegada;
        bool casilla;
    } casos[] = {
        {"a form's list, row by row", 1.0, true, UnaPorUna, false},
        {"a form's list at a large font, row by row", 1.5, true, UnaPorUna, false},
        {"a form's list at a large font, filled again", 1.5, true, LlenadaDeNuevo, false},
        {"a form's list at a large font, a text written afterwards", 1.5, true, TextoDespues, false},
        {"a picker at a large font, with check boxes", 1.5, false, UnaPorUna, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        const LetraAgrandada letra(c.letra);
        QWidget f;
        const QStringList titulos{QStringLiteral("Concepto"), QStringLiteral("Factura"), QStringLiteral("Vencimiento"),
                                  QStringLiteral("Importe"), QStringLiteral("Importe Convertido")};
        QTreeWidget *lista = nullptr;
        if (c.hecha_por_lista_de) {
            lista = lista_de(&f, "lista", titulos);
        } else {
            lista = kit::control<QTreeWidget>(&f, "lista");
            lista->setHeaderLabels(titulos);
        }
        kit::ancho_columna(lista, 0, 160);
        kit::ancho_columna(lista, 4, 500);
        (new QVBoxLayout(&f))->addWidget(lista);
        f.resize(900, 300);
        f.show();
        // As the forms write them: amounts right-justified in ten characters.
        const QList<QStringList> filas{
            {concepto, QStringLiteral("       1"), QStringLiteral("10/11/2026"), QStringLiteral("   1220.00"),
             QStringLiteral("   1220.00")},
            {concepto, QStringLiteral("12345678"), QStringLiteral("31/12/2026"), QStringLiteral("120493827.16"),
             QStringLiteral("-987654321098.76")},
        };
        if (c.llegada == LlenadaDeNuevo) {
            new QTreeWidgetItem(lista, {QStringLiteral("A CUENTA"), QStringLiteral("0")});
            lista->clear();
            for (const QStringList &textos : filas)
                lista->addTopLevelItem(new QTreeWidgetItem(textos));
        } else {
            for (QStringList textos : filas) {
                QStringList escritos = textos;
                if (c.llegada == TextoDespues)
                    escritos[3] = QString();
                auto *item = new QTreeWidgetItem(lista, escritos);
                if (c.casilla)
                    item->setCheckState(0, Qt::Unchecked);
                if (c.llegada == TextoDespues)
                    item->setText(3, textos.at(3));
            }
        }
        QCoreApplication::processEvents();
        const int margen = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
        for (int fila = 0; fila < lista->topLevelItemCount(); ++fila)
            for (int columna = 1; columna < titulos.size(); ++columna) {
                const QModelIndex i = lista->model()->index(fila, columna);
                const QString texto = i.data().toString();
                EXPECT_EQ(lista->fontMetrics().elidedText(texto, Qt::ElideRight, lista->visualRect(i).width() - margen),
                          texto)
                    << "row " << fila << ", column " << columna << ": " << lista->columnWidth(columna);
            }
        EXPECT_EQ(lista->columnWidth(0), 160);
        EXPECT_EQ(lista->columnWidth(4), 500);
    }
}

TEST(KitFormulario, IconsHaveAGreyDisabledState)
{
    for (const auto &[nombre, reserva] :
         {std::pair{"document-new", QStyle::SP_FileIcon}, std::pair{"no-such-icon-anywhere", QStyle::SP_DirIcon}}) {
        SCOPED_TRACE(nombre);
        const QIcon i = kit::icono(nombre, reserva);
        const QImage normal = i.pixmap(32, QIcon::Normal).toImage();
        const QImage apagado = i.pixmap(32, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        EXPECT_NE(normal, apagado);
        EXPECT_TRUE(apagado.allGray());
    }
}

TEST(KitFormulario, TestSupportReadsGridsListsAndCombos)
{
    QWidget f;
    auto *rejilla = kit::control<QTableWidget>(&f, "grilla");
    rejilla->setColumnCount(2);
    rejilla->setRowCount(2);
    rejilla->setHorizontalHeaderLabels({"Moneda", "Valor"});
    rejilla->setItem(0, 0, new QTableWidgetItem("DOLAR"));
    rejilla->setItem(0, 1, new QTableWidgetItem("39.50"));
    rejilla->setItem(1, 0, new QTableWidgetItem("EURO"));
    auto *lista = kit::control<QListWidget>(&f, "lista");
    lista->addItems({"uno", "dos"});
    auto *combo = kit::control<QComboBox>(&f, "combo");
    combo->addItem("PESOS", 858);
    combo->addItem("DOLARES", 840);
    combo->setEditable(true); // its inner edit is the toolkit's, not a control
    EXPECT_EQ(filas(rejilla), (QStringList{"DOLAR|39.50", "EURO|"}));
    EXPECT_EQ(cabeceras(rejilla), (QStringList{"Moneda", "Valor"}));
    EXPECT_EQ(filas(lista), (QStringList{"uno", "dos"}));
    EXPECT_EQ(items(combo), (QStringList{"PESOS", "DOLARES"}));
    EXPECT_EQ(items(combo, true), (QStringList{"PESOS|858", "DOLARES|840"}));
    EXPECT_EQ(controles(&f), (QStringList{"grilla", "lista", "combo"}));
    EXPECT_EQ(orden_tab(&f), (QStringList{"grilla", "lista", "combo"}));
}

} // namespace
