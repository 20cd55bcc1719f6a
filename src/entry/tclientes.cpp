// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tclientes.h"

#include "billing/ttipo_doc_dgi.h"
#include "entry/combos.h"
#include "entry/controles.h"
#include "entry/dialogs.h"
#include "common/error.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "masterdata/clientes.h"
#include "entry/relleno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

int leo_dias_credito(const QString &texto)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = inicio.match(texto);
    if (!m.hasMatch())
        return 0;
    bool bien = false;
    const int dias = m.captured(1).toInt(&bien);
    return bien ? dias : 0;
}

namespace {

// Days of credit the dialog takes: none typed, or a count of days that
// reads from the start ("30 dias"). A word, a negative count or one past
// what the column holds is refused: read as 0, or as days before the
// invoice, it would give the client's invoices a wrong due date.
bool dias_legibles(const QString &texto)
{
    static const QRegularExpression dias(QStringLiteral("^\\s*\\+?\\d{1,9}(?!\\d)"));
    return texto.trimmed().isEmpty() || dias.match(texto).hasMatch();
}

} // namespace

// ---------------------------------------------------------------- Tmodi_cli

Tmodi_cli::Tmodi_cli(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "modi_cli", QStringLiteral("Modificar Cliente"));
    cmbnombre = kit::control<QComboBox>(this, "cmbnombre");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn1->setDefault(true);
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));
    auto *filas = kit::filas();
    Label1 = kit::fila(filas, "Label1", QStringLiteral("Nombre:"), cmbnombre);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {420, 90}, true);
    connect(BitBtn1, &QPushButton::clicked, this, &Tmodi_cli::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tmodi_cli::BitBtn1Click()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return cmbnombre->currentIndex() >= 0; }, cmbnombre,
                                      QStringLiteral("Debe seleccionar el nombre"))
                               .primera()))
        return;
    accept();
}

// ---------------------------------------------------------------- TfrmCuentasExpo

TfrmCuentasExpo::TfrmCuentasExpo(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "frmCuentasExpo", QStringLiteral("Cuentas de Exportación"));
    txtPesosConIva = kit::control<QLineEdit>(this, "txtPesosConIva");
    txtPesosSinIva = kit::control<QLineEdit>(this, "txtPesosSinIva");
    txtDolaresConIva = kit::control<QLineEdit>(this, "txtDolaresConIva");
    txtDolaresSinIva = kit::control<QLineEdit>(this, "txtDolaresSinIva");
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Pesos con IVA:"), txtPesosConIva);
    kit::fila(filas, "Label2", QStringLiteral("Pesos sin IVA:"), txtPesosSinIva);
    kit::fila(filas, "Label3", QStringLiteral("Dolares con IVA:"), txtDolaresConIva);
    kit::fila(filas, "Label4", QStringLiteral("Dolares sin IVA:"), txtDolaresSinIva);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {330, 150}, true);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------- Tclientes

Tclientes::Tclientes(::clientes &cliente, TTipo_doc_DGI &tipos, QWidget *parent)
    : QDialog(parent), cliente_(cliente), tipos_(tipos)
{
    kit::preparo(this, "clientes", QStringLiteral("Clientes"));
    // Created in tab order.
    nombre = kit::control<QLineEdit>(this, "nombre");
    nombre->setMaxLength(200);
    nombre->setEnabled(false);
    direccion = kit::control<QLineEdit>(this, "direccion");
    // Shown whole and never written back (see the header). A new client's
    // address is typed here, and its two columns hold 240 characters.
    direccion->setReadOnly(true);
    direccion->setMaxLength(240);
    tipo_doc_dgi = kit::control<QComboBox>(this, "tipo_doc_dgi");
    txtDiasCredito = kit::control<QLineEdit>(this, "txtDiasCredito");
    txtDiasCredito->setMaxLength(30);
    txtDiasCredito->setAlignment(Qt::AlignRight);
    memoAdenda = kit::control<QPlainTextEdit>(this, "memoAdenda");
    memoAdenda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoAdenda->setTabChangesFocus(true);
    facturacion = kit::control<QCheckBox>(this, "facturacion");
    facturacion->setText(QStringLiteral("Facturacion"));
    txtMail = kit::control<QLineEdit>(this, "txtMail");
    // The freight table's column holds 200 characters: a longer address
    // could not be saved there.
    txtMail->setMaxLength(200);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    ok->setDefault(true);
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Nombre:"), nombre);
    kit::fila(filas, "Label2", QStringLiteral("Direccion:"), direccion);
    kit::fila(filas, "Label3", QStringLiteral("Tipo Doc. DGI:"), tipo_doc_dgi);
    kit::fila(filas, "Label4", QStringLiteral("Dias de credito:"), txtDiasCredito);
    kit::fila(filas, "Label5", QStringLiteral("Adenda:"), memoAdenda);
    filas->addRow(QString(), facturacion);
    kit::fila(filas, "Label6", QStringLiteral("Mail:"), txtMail);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addLayout(kit::botonera({ok, BitBtn2}));
    kit::tamano_cliente(this, {470, 330}, true);

    // A failure of the checks or the save is told and the dialog stays,
    // instead of leaving the event loop.
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    lleno_combo(tipo_doc_dgi, tipos_.cargo_combo());
    tipo_doc_dgi->setCurrentIndex(-1);
}

void Tclientes::CargoForm()
{
    // A new client is named here; an existing one keeps its name and address.
    nombre->setEnabled(alta);
    direccion->setReadOnly(!alta);
    nombre->setText(cliente_.Nombre);
    muestro_guardado(direccion, cliente_.Direccion);
    tipo_doc_dgi->setCurrentIndex(-1);
    selecciono_objeto_combo(cliente_.TipoDocumentoDGI, tipo_doc_dgi);
    txtDiasCredito->setText(QString::number(cliente_.diasCredito));
    QString adenda = cliente_.Adenda();
    adenda.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (adenda.endsWith(u'\n'))
        adenda.chop(1);
    memoAdenda->setPlainText(adenda);
    muestro_guardado(txtMail, cliente_.email);
    facturacion->setChecked(cliente_.facturacion == 1);
}

void Tclientes::btnCuentasClick()
{
    TfrmCuentasExpo f(this);
    orv::dialogs().exec(f);
}

void Tclientes::okClick()
{
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([this] { return dias_legibles(txtDiasCredito->text()); }, txtDiasCredito,
                                      QStringLiteral("Dias de credito incorrectos"))
                               .primera()))
        return;
    if (alta) {
        const QString n = nombre->text().trimmed().toUpper();
        if (kit::rechazo(this,
                         kit::Chequeos()
                             .exijo([&] { return !n.isEmpty(); }, nombre, QStringLiteral("Debe indicar el nombre"))
                             .exijo([&] { return cliente_.doy_codigo(n) == 0; }, nombre,
                                    QStringLiteral("Ya existe un cliente con ese nombre"))
                             .primera()))
            return;
        cliente_.Nombre = n;
        cliente_.Direccion = direccion->text().trimmed();
    }
    QString adenda = memoAdenda->toPlainText();
    adenda.replace(u'\n', QStringLiteral("\r\n"));
    const auto edito = [&] {
        cliente_.diasCredito = leo_dias_credito(txtDiasCredito->text());
        cliente_.setAdenda(adenda);
        cliente_.facturacion = facturacion->isChecked() ? 1 : 0;
        cliente_.email = txtMail->text();
        // A type the list does not offer shows none, and a drop-down list
        // cannot be emptied by the clerk: with nothing chosen the client
        // keeps its own (a new client has none).
        if (tipo_doc_dgi->currentIndex() >= 0)
            cliente_.TipoDocumentoDGI = doy_objeto_combo(tipo_doc_dgi);
    };
    bool salvado = false;
    const bool sinExcepcion = muestro_error_y_sigo(QStringLiteral("No se pudo guardar el cliente: "), [&] {
        // An existing client's other data are not edited here: they are
        // written as stored when the save is made, not as they were when
        // the dialog opened.
        if (alta) {
            edito();
            salvado = cliente_.salvo(true);
        } else {
            salvado = cliente_.salvo_sobre_lo_guardado(edito);
        }
    });
    if (!sinExcepcion)
        return;
    if (!salvado) {
        mensaje_error(QStringLiteral("No se pudo guardar el cliente"));
        return;
    }
    accept();
}
