// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmlistadodgi.h"

#include "entry/kitformulario.h"
#include "entry/controles.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds a check box as a named child of padre through kit::control and sets its caption and
// starting state, so each of the five option boxes below takes one line.
QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto, bool marcada)
{
    auto *c = kit::control<QCheckBox>(padre, nombre);
    c->setText(texto);
    c->setChecked(marcada);
    return c;
}

} // namespace

// The widgets are created first and laid out after. The period is then set from hoy, so a test can
// pass a fixed day. Nothing is read from the controls until ListarClick.
TfrmlistadoDGI::TfrmlistadoDGI(QWidget *parent, const QDate &hoy) : QDialog(parent)
{
    kit::preparo(this, "frmlistadoDGI", QStringLiteral("Listado Facturas DGI"));
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    iva = casilla(this, "iva", QStringLiteral("Solo Facturas con IVA"), false);
    tipo = kit::control<QGroupBox>(this, "tipo");
    texto = kit::control<QRadioButton>(tipo, "texto");
    texto->setText(QStringLiteral("Texto"));
    texto->setChecked(true);
    excel = kit::control<QRadioButton>(tipo, "excel");
    excel->setText(QStringLiteral("Excel"));
    chkfacturas = casilla(this, "chkfacturas", QStringLiteral("Facturas"), true);
    chknotacred = casilla(this, "chknotacred", QStringLiteral("Notas de Credito"), true);
    chknotadeb = casilla(this, "chknotadeb", QStringLiteral("Notas de Debito"), true);
    detalle = casilla(this, "detalle", QStringLiteral("Listar Detalle"), false);
    // Hidden and unchecked, so the clerk cannot tick it from this screen, and listar_detalle
    // returns false unless code sets the box.
    detalle->setVisible(false);
    btnListar = kit::boton(this, "btnListar", QStringLiteral("Listar"));
    // Enter anywhere in the dialog presses "Listar".
    btnListar->setDefault(true);

    auto *fechas = kit::filas();
    kit::fila(fechas, "Label1", QStringLiteral("Desde:"), desde);
    kit::fila(fechas, "Label2", QStringLiteral("Hasta:"), hasta);
    // Installing the layout on tipo makes the two radio buttons children of the same group box. Qt
    // makes them exclusive, so exactly one of texto and excel is checked.
    auto *opciones = new QVBoxLayout(tipo);
    opciones->addWidget(texto);
    opciones->addWidget(excel);
    auto *documentos = new QVBoxLayout;
    documentos->addWidget(chkfacturas);
    documentos->addWidget(chknotacred);
    documentos->addWidget(chknotadeb);
    documentos->addStretch();
    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(fechas);
    izquierda->addWidget(iva);
    izquierda->addWidget(detalle);
    izquierda->addStretch();
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(tipo);
    derecha->addLayout(documentos);
    auto *cuerpo = new QHBoxLayout;
    // Stretch 1 gives the dates column any extra width; the right column keeps its natural size.
    cuerpo->addLayout(izquierda, 1);
    cuerpo->addLayout(derecha);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(cuerpo);
    columna->addLayout(kit::botonera({btnListar}));
    kit::tamano_cliente(this, {330, 200});

    // The previous month.
    const QDate primero(hoy.year(), hoy.month(), 1);
    // The first of hoy's month, one month back. When hoy is in January, addMonths(-1) rolls into
    // December of the year before.
    desde->setFecha(primero.addMonths(-1));
    // The day before the first of hoy's month is the last day of the previous month, whatever its
    // length.
    hasta->setFecha(primero.addDays(-1));
    connect(btnListar, &QPushButton::clicked, this, manejador([this] { ListarClick(); }));
}

// The first failing check is shown and the dialog stays open on it. Only a period that passes all
// three is stored, and then the dialog closes with OK.
void TfrmlistadoDGI::ListarClick()
{
    // The dates are read as typed, "dd/MM/yyyy", whatever the process's
    // date format.
    const QDate d = desde->fecha(), h = hasta->fecha();
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo([&] { return d.isValid(); }, desde, QStringLiteral("Fecha inicial Invalida"))
                         .exijo([&] { return h.isValid(); }, hasta, QStringLiteral("Fecha final Invalida"))
                         .exijo([&] { return d <= h; }, desde, QStringLiteral("Fecha inicial mayor a fecha final"))
                         .primera()))
        return;
    // The dates are stored only here. Before a good "Listar", filtro hands back
    // default-constructed, invalid QDates.
    fdesde_ = d;
    fhasta_ = h;
    accept();
}

// Mixes the dates frozen by the last good "Listar" with the check boxes as they are at the moment
// of the call.
FiltroDGI TfrmlistadoDGI::filtro() const
{
    FiltroDGI f;
    f.desde = fdesde_;
    f.hasta = fhasta_;
    f.facturas = chkfacturas->isChecked();
    f.notasCredito = chknotacred->isChecked();
    f.notasDebito = chknotadeb->isChecked();
    f.soloConIva = iva->isChecked();
    return f;
}

// Only excel is tested; because the radio buttons are exclusive, anything else means texto.
int TfrmlistadoDGI::tipo_indice() const { return excel->isChecked() ? 1 : 0; }

bool TfrmlistadoDGI::listar_detalle() const { return detalle->isChecked(); }
