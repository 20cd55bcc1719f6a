// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tcambios.h"

#include "common/error.h"
#include "entry/controles.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rate fields are right-aligned and limited to the given length: 10 for the dollar rates and 15
// for U.R.
QLineEdit *edit_tasa(QWidget *padre, const char *nombre, int largo)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    e->setMaxLength(largo);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TCambios::TCambios(tipo_de_cambio &cambios, Tmonedas &monedas, QWidget *parent) : QDialog(parent), cambios_(cambios)
{
    kit::preparo(this, "Cambios", QStringLiteral("Tipos de Cambio"));
    fecha = kit::control<kit::EditFecha>(this, "fecha");
    // The arrow buttons share a bare container, so they stack next to the date as one spin
    // control.
    auto *spin = kit::control<QWidget>(this, "spin");
    spinUp = kit::control<QToolButton>(spin, "spinUp");
    spinUp->setArrowType(Qt::UpArrow);
    spinDown = kit::control<QToolButton>(spin, "spinDown");
    spinDown->setArrowType(Qt::DownArrow);
    boton = kit::boton(this, "boton", QStringLiteral("Definir"));
    boton->setDefault(true);
    tipos = kit::control<QGroupBox>(this, "tipos");
    tipos->setTitle(QStringLiteral("Arbitrajes y Tipos de Cambio"));
    auto *fondo = kit::control<QGroupBox>(tipos, "GroupBox1");
    fondo->setTitle(QStringLiteral("Dolares USA FDO BCU"));
    dolarcompra = edit_tasa(fondo, "dolarcompra", 10);
    dolarventa = edit_tasa(fondo, "dolarventa", 10);
    auto *billete = kit::control<QGroupBox>(tipos, "GroupBox2");
    billete->setTitle(QStringLiteral("Dolares USA BILLETE"));
    compra_b = edit_tasa(billete, "compra_b", 10);
    venta_b = edit_tasa(billete, "venta_b", 10);
    ur = edit_tasa(tipos, "ur", 15);
    // Column 0 holds the currency name and column 1 the rate the clerk types.
    arbitrajes = kit::control<QTableWidget>(tipos, "arbitrajes");
    arbitrajes->setColumnCount(2);
    arbitrajes->setHorizontalHeaderLabels({QStringLiteral("Moneda"), QStringLiteral("Arbitraje")});
    arbitrajes->verticalHeader()->hide();
    arbitrajes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    arbitrajes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    BitBtn2 = kit::boton(tipos, "BitBtn2", QStringLiteral("Descargar"));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Reporte"));
    // This hidden box is used only to read the catalogue's names into the grid rows.
    comboMonedas = kit::control<QComboBox>(this, "comboMonedas");
    comboMonedas->hide();

    auto *flechas = new QVBoxLayout(spin);
    flechas->setContentsMargins(0, 0, 0, 0);
    flechas->setSpacing(0);
    flechas->addWidget(spinUp);
    flechas->addWidget(spinDown);
    auto *arriba = new QHBoxLayout;
    auto *etiquetaFecha = kit::control<QLabel>(this, "Label1");
    etiquetaFecha->setText(QStringLiteral("Fecha:"));
    etiquetaFecha->setBuddy(fecha);
    arriba->addWidget(etiquetaFecha);
    arriba->addWidget(fecha);
    arriba->addWidget(spin);
    arriba->addStretch();
    arriba->addWidget(boton);
    arriba->addWidget(BitBtn1);

    auto *filasFondo = kit::filas();
    kit::fila(filasFondo, "Label2", QStringLiteral("Compra"), dolarcompra);
    kit::fila(filasFondo, "Label3", QStringLiteral("Venta"), dolarventa);
    fondo->setLayout(filasFondo);
    auto *filasBillete = kit::filas();
    kit::fila(filasBillete, "Label4", QStringLiteral("Compra"), compra_b);
    kit::fila(filasBillete, "Label5", QStringLiteral("Venta"), venta_b);
    billete->setLayout(filasBillete);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(fondo);
    izquierda->addWidget(billete);
    auto *filasUr = kit::filas();
    kit::fila(filasUr, "Label6", QStringLiteral("U.R. :"), ur);
    izquierda->addLayout(filasUr);
    izquierda->addStretch();
    izquierda->addWidget(BitBtn2, 0, Qt::AlignLeft);
    auto *derecha = new QVBoxLayout;
    auto *etiquetaArbitrajes = kit::control<QLabel>(tipos, "Label7");
    etiquetaArbitrajes->setText(QStringLiteral("Arbitrajes"));
    derecha->addWidget(etiquetaArbitrajes);
    derecha->addWidget(arbitrajes);
    auto *cuerpo = new QHBoxLayout(tipos);
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(derecha, 1);

    auto *columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(tipos, 1);
    // While the rates are hidden the date stays at the top.
    columna->addStretch(0);
    kit::tamano_cliente(this, {560, 360});

    // The spin buttons only show a message on a bad date, so they connect directly, without
    // manejador.
    connect(spinUp, &QToolButton::clicked, this, &TCambios::spinUpClick);
    connect(spinDown, &QToolButton::clicked, this, &TCambios::spinDownClick);
    // A failure of the buttons that read, download or store is told and the
    // screen stays, instead of leaving the event loop.
    connect(boton, &QPushButton::clicked, this, manejador([this] { botonClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, manejador([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));

    // The grid: one row per currency of the catalogue, in its order.
    lleno_combo(comboMonedas, monedas.cargo_combo());
    // Row i of the grid is item i of the catalogue. dia and muestro both rely on this position.
    arbitrajes->setRowCount(comboMonedas->count());
    for (int i = 0; i < comboMonedas->count(); ++i) {
        auto *nombre = new QTableWidgetItem(comboMonedas->itemText(i));
        // Names cannot be edited because cargo_tipos sends them as the keys of the rates to read.
        nombre->setFlags(nombre->flags() & ~Qt::ItemIsEditable);
        arbitrajes->setItem(i, 0, nombre);
        auto *valor = new QTableWidgetItem;
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        arbitrajes->setItem(i, 1, valor);
    }
    // The screen opens on today with the rates hidden, in the choosing state.
    static_cast<kit::EditFecha *>(fecha)->setFecha(QDate::currentDate());
    vuelvo_a_elegir();
}

// fecha is declared as a QLineEdit but is created as a kit::EditFecha, so the cast recovers its
// date.
QDate TCambios::fecha_leida() const { return static_cast<kit::EditFecha *>(fecha)->fecha(); }

// The visibility of the rates box is the screen's only state: shown means editing a day, hidden
// means choosing one.
bool TCambios::editando() const { return !tipos->isHidden(); }

void TCambios::vuelvo_a_elegir()
{
    tipos->hide();
    boton->setText(QStringLiteral("Definir"));
    fecha->setEnabled(true);
    spinUp->setEnabled(true);
    spinDown->setEnabled(true);
}

// An invalid date is reported and left unchanged. A valid one moves forward one day.
void TCambios::spinUpClick()
{
    const QDate d = fecha_leida();
    if (!d.isValid()) {
        mensaje_error(QStringLiteral("Fecha incorrecta"));
        return;
    }
    static_cast<kit::EditFecha *>(fecha)->setFecha(d.addDays(1));
}

void TCambios::spinDownClick()
{
    const QDate d = fecha_leida();
    if (!d.isValid()) {
        mensaje_error(QStringLiteral("Fecha incorrecta"));
        return;
    }
    static_cast<kit::EditFecha *>(fecha)->setFecha(d.addDays(-1));
}

void TCambios::botonClick()
{
    // While editing, "Aceptar" returns to choosing only when every rate was stored. A refusal
    // keeps the rates open so they can be corrected.
    if (editando()) {
        if (salvo_tipos())
            vuelvo_a_elegir();
        return;
    }
    const QDate d = fecha_leida();
    if (!d.isValid()) {
        mensaje_error(QStringLiteral("Fecha Incorrecta"));
        fecha->setFocus();
        return;
    }
    // definida_ is set before cargo_tipos because that function reads it. If loading fails, the
    // screen stays in choosing and the date stays enabled.
    if (!muestro_error_y_sigo(QStringLiteral("No se pudieron leer los tipos de cambio: "), [&] {
            definida_ = d;
            cargo_tipos();
        }))
        return;
    // The date is locked while editing, so the day shown stays the day that was loaded and will be
    // stored.
    fecha->setEnabled(false);
    spinUp->setEnabled(false);
    spinDown->setEnabled(false);
    tipos->show();
    boton->setText(QStringLiteral("Aceptar"));
}

CambiosDia TCambios::dia() const
{
    CambiosDia d;
    d.compra = dolarcompra->text();
    d.venta = dolarventa->text();
    d.compraB = compra_b->text();
    d.ventaB = venta_b->text();
    d.ur = ur->text();
    // Each grid row becomes a name/value pair, in row order.
    for (int i = 0; i < arbitrajes->rowCount(); ++i)
        d.arbitrajes.append({arbitrajes->item(i, 0)->text(), arbitrajes->item(i, 1)->text()});
    return d;
}

void TCambios::muestro(const CambiosDia &d)
{
    dolarcompra->setText(d.compra);
    dolarventa->setText(d.venta);
    compra_b->setText(d.compraB);
    venta_b->setText(d.ventaB);
    ur->setText(d.ur);
    // Values are written by position, up to the shorter of the grid and the list. Names are never
    // rewritten.
    for (int i = 0; i < arbitrajes->rowCount() && i < d.arbitrajes.size(); ++i)
        arbitrajes->item(i, 1)->setText(d.arbitrajes.at(i).second);
}

void TCambios::cargo_tipos()
{
    QStringList monedas;
    for (int i = 0; i < arbitrajes->rowCount(); ++i)
        monedas << arbitrajes->item(i, 0)->text();
    // leidos_ keeps the texts as read. salvo_tipos later passes it to salvo_cambios.
    leidos_ = cargo_cambios(cambios_, definida_, monedas);
    muestro(leidos_);
    // The cursor starts on the first rate cell.
    if (arbitrajes->rowCount() > 0)
        arbitrajes->setCurrentCell(0, 1);
}

bool TCambios::salvo_tipos()
{
    const CambiosDia d = dia();
    int fila = -1;
    // When the check fails on a grid row, fila is set to that row and the cursor moves to its
    // rate.
    const std::optional<kit::Falla> falla = chequeo_cambios(d, &fila);
    if (kit::rechazo(this, falla)) {
        if (fila >= 0)
            arbitrajes->setCurrentCell(fila, 1);
        return false;
    }
    // Storing happens only after every check has passed. A failure is shown and returns false.
    return muestro_error_y_sigo(QStringLiteral("No se pudieron guardar los tipos de cambio: "),
                                [&] { salvo_cambios(cambios_, definida_, d, &leidos_); });
}

bool TCambios::BitBtn2Click()
{
    const QDate d = fecha_leida();
    // An invalid date returns false without a message.
    if (!d.isValid())
        return false;
    // The download starts from the texts on screen, so any value descargo_cambios leaves alone
    // stays as it was typed.
    CambiosDia valores = dia();
    if (const std::optional<QString> error = descargo_cambios(d, TiempoEspera, valores)) {
        mensaje_error(*error);
        return false;
    }
    muestro(valores);
    return true;
}

void TCambios::BitBtn1Click()
{
    const QDate d = fecha_leida();
    // An invalid date asks for the report with a null date-time.
    muestro_error_y_sigo(QString(), [&] { cambios_.reporte(d.isValid() ? d.startOfDay() : QDateTime()); });
}

int TCambios::indice_de_arbitraje(const QString &moneda) const
{
    int fila = -1;
    // There is no break, so a repeated name yields its last row.
    for (int i = 0; i < arbitrajes->rowCount(); ++i)
        if (arbitrajes->item(i, 0)->text() == moneda)
            fila = i;
    return fila;
}

std::optional<QString> TCambios::bajarTipoDeCambioAutomatico()
{
    // Today becomes both the defined day and the shown date, so the texts that dia reads belong to
    // it. The box stays hidden throughout.
    definida_ = QDate::currentDate();
    static_cast<kit::EditFecha *>(fecha)->setFecha(definida_);
    std::optional<QString> aviso;
    try {
        // The same order as the screen: read the day's rates, download over them, show, check,
        // store. The first failure stops the later steps.
        cargo_tipos();
        CambiosDia valores = dia();
        aviso = descargo_cambios(definida_, TiempoEspera, valores);
        if (!aviso) {
            muestro(valores);
            if (const std::optional<kit::Falla> falla = chequeo_cambios(valores))
                aviso = falla->mensaje;
        }
        if (!aviso)
            salvo_cambios(cambios_, definida_, valores);
    } catch (const std::exception &e) {
        aviso = exceptionText(e);
    }
    // Only a failure gets the date prefix. Success returns no message.
    if (aviso)
        aviso = QStringLiteral("Tipos de cambio del ") + definida_.toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral(" no descargados: ") + *aviso;
    return aviso;
}

void TCambios::closeEvent(QCloseEvent *e)
{
    // Closing or finishing by either button returns to choosing, so the next opening starts at the
    // date with nothing stored.
    vuelvo_a_elegir();
    QDialog::closeEvent(e);
}

void TCambios::done(int r)
{
    vuelvo_a_elegir();
    QDialog::done(r);
}
