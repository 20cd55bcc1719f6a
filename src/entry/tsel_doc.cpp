// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tsel_doc.h"

#include "entry/kitformulario.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/relleno.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A name the type catalogue is not asked for: Cargo_Form adds it by hand and proforma() compares
// against it, so both must use this one string.
const QString kProforma = QStringLiteral("PROFORMA");
}

Tsel_doc::Tsel_doc(Tipos_Doc_DGI &tipos, QWidget *parent) : QDialog(parent), tipos_(tipos)
{
    kit::preparo(this, "sel_doc", QStringLiteral("Seleccionar documento"));
    tipo = kit::control<QComboBox>(this, "tipo");
    numero = kit::control<QLineEdit>(this, "numero");
    serie = kit::control<QComboBox>(this, "serie");
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));
    Aceptar->setDefault(true);
    filas_ = kit::filas();
    kit::fila(filas_, "Label1", QStringLiteral("Tipo:"), tipo);
    texto = kit::fila(filas_, "texto", QStringLiteral("Numero:"), numero);
    kit::fila(filas_, "Label2", QStringLiteral("Serie:"), serie);
    // The series row stays hidden until Cargo_Series gets a non-empty list. Until then the combo
    // is empty, and serie_elegida falls back to "A".
    filas_->setRowVisible(serie, false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas_);
    layout->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {360, 110});
    connect(Aceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tsel_doc::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // This runs after the base show on every show, so the cursor is in the number each time the
    // picker opens, whatever the caller filled in before.
    numero->setFocus();
}

void Tsel_doc::Cargo_Form(const QString &letra)
{
    lleno_combo(tipo, tipos_.Cargo_combo_porTipoDoc(letra));
    // The caption is compared as the caller set it, so the title has to be set before this call
    // for "PROFORMA" to be left out.
    if (letra == u"F" && windowTitle() != u"Anular Factura")
        tipo->addItem(kProforma);
    // findText gives -1 when "E-Factura" is not offered. No type is then chosen, and AceptarClick
    // refuses until the user picks one.
    const int i = tipo->findText(QStringLiteral("E-Factura"), Qt::MatchExactly);
    tipo->setCurrentIndex(i);
}

void Tsel_doc::Cargo_Form(const QStringList &letras)
{
    lleno_combo(tipo, tipos_.Cargo_combo_porTipoDoc(letras));
    // An empty list leaves the index at -1, which AceptarClick rejects.
    tipo->setCurrentIndex(tipo->count() > 0 ? 0 : -1);
}

void Tsel_doc::Cargo_Series(const QStringList &series)
{
    serie->clear();
    serie->addItems(series);
    // indexOf gives -1 when "A" is missing, and max turns that into the first series. For example,
    // {"B","C"} gives -1, then 0, so "B" is chosen.
    serie->setCurrentIndex(std::max(0, static_cast<int>(series.indexOf(QStringLiteral("A")))));
    filas_->setRowVisible(serie, !series.isEmpty());
}

QString Tsel_doc::serie_elegida() const
{
    return serie->currentIndex() >= 0 ? serie->currentText() : QStringLiteral("A");
}

bool Tsel_doc::proforma() const { return tipo->currentText() == kProforma; }

// The result is 0 whenever entero_positivo gives no value.
int Tsel_doc::numero_elegido() const { return entero_positivo(numero->text()).value_or(0); }

void Tsel_doc::AceptarClick()
{
    // When kit::rechazo returns true, the dialog stays open with what was typed. The label's text
    // is passed as the caller set it.
    if (kit::rechazo(this, chequeo_documento(tipo->currentIndex() >= 0, numero->text(), texto->text())))
        return;
    accept();
}
