// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tfrmenvioporlote.h"

#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/relleno.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The catalogue's kind letters of the types a register letter sends.
QStringList tipos_de_letra(const QString &letra)
{
    // Register letter F sends both invoices and debit notes (kinds F and D), and M sends kind H.
    // Any other letter sends its own kind, and each kind is wrapped in single quotes.
    if (letra == u"F")
        return {QStringLiteral("'F'"), QStringLiteral("'D'")};
    if (letra == u"M")
        return {QStringLiteral("'H'")};
    return {u'\'' + letra + u'\''};
}

} // namespace

TfrmEnvioPorLote::TfrmEnvioPorLote(const DocumentosEnvio &docs, Tipos_Doc_DGI &tipos, QWidget *parent)
    : QDialog(parent), docs_(docs), tipos_(tipos)
{
    kit::preparo(this, "frmEnvioPorLote", QStringLiteral("Envio de Documentos por lotes"));
    tipo = kit::control<QComboBox>(this, "tipo");
    txtDesde = kit::control<QLineEdit>(this, "txtDesde");
    txtHasta = kit::control<QLineEdit>(this, "txtHasta");
    btnEnviar = kit::boton(this, "btnEnviar", QStringLiteral("Enviar"));
    barra = kit::control<QProgressBar>(this, "barra");
    barra->setRange(0, 100);
    barra->setValue(0);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Tipo:"), tipo);
    kit::fila(filas, "Label2", QStringLiteral("Desde:"), txtDesde);
    kit::fila(filas, "Label3", QStringLiteral("Hasta:"), txtHasta);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addLayout(kit::botonera({btnEnviar}));
    columna->addStretch();
    columna->addWidget(barra);
    kit::tamano_cliente(this, {330, 150}, true);
    connect(btnEnviar, &QPushButton::clicked, this, manejador([this] { btnEnviarClick(); }));
}

void TfrmEnvioPorLote::cargoform(const QString &letra)
{
    tipoDoc = letra;
    // The combo holds only the names of the types the register letter sends.
    lleno_combo(tipo, tipos_.Cargo_combo_porTipoDoc(tipos_de_letra(letra)));
    tipo->setCurrentIndex(tipo->count() > 0 ? 0 : -1);
    txtDesde->setText(QStringLiteral("1"));
    txtHasta->setText(QStringLiteral("1"));
}

void TfrmEnvioPorLote::btnEnviarClick()
{
    // A text that does not read as a positive whole number gives no value, and the checks below
    // refuse it.
    const std::optional<int> desde = entero_positivo(txtDesde->text());
    const std::optional<int> hasta = entero_positivo(txtHasta->text());
    if (kit::rechazo(
            this, kit::Chequeos()
                      .exijo([&] { return tipo->currentIndex() >= 0; }, tipo,
                             QStringLiteral("Debe seleccionar el Tipo de Documento"))
                      .exijo([&] { return desde.has_value(); }, txtDesde, QStringLiteral("Numero inicial incorrecto"))
                      .exijo([&] { return hasta.has_value(); }, txtHasta, QStringLiteral("Numero de final incorrecto"))
                      .exijo([&] { return *hasta >= *desde; }, txtDesde, QStringLiteral("Rango incorrecto"))
                      .primera()))
        return;
    // The sender works with the type's code, looked up from the name shown.
    const QString tipoCfe = tipos_.doy_Codigo(tipo->currentText());
    // Disabled during the run so a second click cannot start another run over the same range.
    btnEnviar->setEnabled(false);
    barra->setValue(0);
    EnvioPorLote envio(docs_);
    // The progress shows the share of numbers tried, rounded. For example from 5 to 8 the total is
    // 4, so after number 6 the bar reads 2 × 100 / 4 = 50.
    const int total = *hasta - *desde + 1;
    try {
        for (int n = *desde; n <= *hasta; ++n) {
            envio.envio(tipoDoc, tipoCfe, n);
            barra->setValue(static_cast<int>(std::lround((n - *desde + 1) * 100.0 / total)));
        }
    } catch (...) {
        barra->setValue(0);
        btnEnviar->setEnabled(true);
        throw;
    }
    barra->setValue(0);
    // The report names the numbers with no document and the documents that did not go.
    informo(envio.informe());
    btnEnviar->setEnabled(true);
}
