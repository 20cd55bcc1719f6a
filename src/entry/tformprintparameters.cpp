// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/tformprintparameters.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "report/impresionpdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A path shown read-only: a sunken panel whose text the mouse can select and copy but not edit, at
// least 200 pixels wide so long paths stay readable.
QLabel *ruta(QWidget *padre, const char *nombre)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

// Appends to both the combo and the list and clears neither, so each item's data is the position
// its template takes in `plantillas`. With two templates already held, three new names get data 2,
// 3 and 4.
void cargo_plantillas(QComboBox *combo, QList<TTemplate> &plantillas, const QString &stype)
{
    // Each entry of the list for stype is a name and its template; the name is what the combo
    // shows.
    for (const auto &[nombre, t] : leo_lista_plantillas(stype)) {
        combo->addItem(nombre, int(plantillas.size()));
        plantillas.append(t);
    }
}

// Every control is created here, the groups are laid out and the handlers are connected;
// cargo_form must run before showing, to fill templates, printers and copies.
TFormPrintParameters::TFormPrintParameters(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "FormPrintParameters", QStringLiteral("Parametros de Impresión"));
    // Created in tab order.
    cboplantilla = kit::control<QComboBox>(this, "cboplantilla");
    path_plantilla = ruta(this, "path_plantilla");
    path_imagenes = ruta(this, "path_imagenes");
    impresion = kit::control<QCheckBox>(this, "impresion");
    impresion->setText(QStringLiteral("Impresión"));
    // Printing starts switched on; the clerk's clicks on this box enable or disable the printing
    // group through impresionClick.
    impresion->setChecked(true);
    // The check box above each group stands for the group's caption.
    grpimpresin = kit::control<QGroupBox>(this, "grpimpresin");
    impresora = kit::control<QComboBox>(grpimpresin, "impresora");
    cant_copias = kit::control<QLineEdit>(grpimpresin, "cant_copias");
    preview = kit::control<QCheckBox>(grpimpresin, "preview");
    preview->setText(QStringLiteral("Vista Previa"));
    exportacion = kit::control<QCheckBox>(this, "exportacion");
    exportacion->setText(QStringLiteral("Exportación"));
    grpexport = kit::control<QGroupBox>(this, "grpexport");
    tipo_exportacion = kit::control<QComboBox>(grpexport, "tipo_exportacion");
    tipo_exportacion->addItems({"PDF", "HTML", "XLS", "TXT", "BMP", "JPG", "TIF"});
    // No export type is chosen at first; until the clerk picks one, parametros gives an empty type
    // and the suggested file name has no extension.
    tipo_exportacion->setCurrentIndex(-1);
    archivo = kit::control<QLineEdit>(grpexport, "archivo");
    SpeedButton1 = kit::control<QToolButton>(grpexport, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAutoRaise(true);
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Aceptar"));
    BitBtn1->setDefault(true);
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("Cancelar"));

    auto *arriba = kit::filas();
    kit::fila(arriba, "Label1", QStringLiteral("Plantilla de Impresión:"), cboplantilla);
    kit::fila(arriba, "Label2", QStringLiteral("FR Impresión:"), path_plantilla);
    kit::fila(arriba, "Label3", QStringLiteral("Imagen de Fondo:"), path_imagenes);

    auto *filasImpresion = kit::filas();
    kit::fila(filasImpresion, "Label4", QStringLiteral("Impresora:"), impresora);
    kit::fila(filasImpresion, "Label5", QStringLiteral("Cant. Copias:"), cant_copias);
    filasImpresion->addRow(preview);
    grpimpresin->setLayout(filasImpresion);

    auto *filasExport = kit::filas();
    kit::fila(filasExport, "Label6", QStringLiteral("Tipo:"), tipo_exportacion);
    auto *conBoton = new QHBoxLayout;
    conBoton->addWidget(archivo);
    conBoton->addWidget(SpeedButton1);
    auto *lblArchivo = kit::control<QLabel>(grpexport, "Label7");
    lblArchivo->setText(QStringLiteral("Archivo:"));
    lblArchivo->setBuddy(archivo);
    filasExport->addRow(lblArchivo, conBoton);
    grpexport->setLayout(filasExport);

    auto *columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(impresion);
    columna->addWidget(grpimpresin);
    columna->addWidget(exportacion);
    columna->addWidget(grpexport);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, BitBtn2}));
    kit::tamano_cliente(this, {395, 257}, true);

    // activated fires only when the clerk chooses an entry, not on setCurrentIndex, which is why
    // cargo_form calls cboplantillaChange itself after choosing the first template.
    connect(cboplantilla, &QComboBox::activated, this, &TFormPrintParameters::cboplantillaChange);
    connect(preview, &QCheckBox::clicked, this, &TFormPrintParameters::previewClick);
    connect(impresion, &QCheckBox::clicked, this, &TFormPrintParameters::impresionClick);
    connect(exportacion, &QCheckBox::clicked, this, &TFormPrintParameters::exportacionClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormPrintParameters::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPrintParameters::BitBtn1Click);
    // Cancel or closing the window rejects, which instalo's question turns into no parameters.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Called once per job type: the first template is chosen and its paths shown, then the printers
// are listed after a blank entry, which is chosen, and one copy is proposed.
void TFormPrintParameters::cargo_form(const QString &stype)
{
    cargo_plantillas(cboplantilla, plantillas_, stype);
    // With no templates the index is -1, and the call below warns the clerk that one must be
    // defined.
    cboplantilla->setCurrentIndex(cboplantilla->count() > 0 ? 0 : -1);
    cboplantillaChange();
    impresora->clear();
    impresora->addItem(QString());
    impresora->addItems(impresoras_del_sistema());
    impresora->setCurrentIndex(0);
    cant_copias->setText(QStringLiteral("1"));
}

const TTemplate *TFormPrintParameters::plantilla_elegida() const
{
    const int i = cboplantilla->currentIndex();
    // The item's data, not its combo position, selects the template, since cargo_plantillas stores
    // the list position there.
    return i < 0 ? nullptr : &plantillas_.at(cboplantilla->itemData(i).toInt());
}

void TFormPrintParameters::cboplantillaChange()
{
    // With an empty combo the clerk is warned and the path labels are left untouched.
    if (cboplantilla->count() == 0) {
        informo(QStringLiteral("Debe definir alguna plantilla"));
        return;
    }
    const TTemplate *t = plantilla_elegida();
    path_plantilla->setText(t ? t->filename : QString());
    path_imagenes->setText(t ? t->image : QString());
}

// OK needs a chosen template with a non-blank file and a copy count that reads as a positive whole
// number. The first failed check is reported and the dialog stays open. For example " 3 " passes
// because it is trimmed, while "0" or "abc" are refused.
void TFormPrintParameters::BitBtn1Click()
{
    const TTemplate *t = plantilla_elegida();
    bool numero = false;
    const int copias = cant_copias->text().trimmed().toInt(&numero);
    // No copies, or a negative number of them, is no print: the clerk is
    // asked again instead of the job going out with a count the print
    // program cannot honour.
    if (kit::rechazo(this, kit::Chequeos()
                               .exijo([&] { return t && !t->filename.trimmed().isEmpty(); }, cboplantilla,
                                      QStringLiteral("Debe seleccionar la plantilla a utilizar en la impresión"))
                               .exijo([&] { return numero && copias > 0; }, cant_copias,
                                      QStringLiteral("Cant de copias incorrecta"))
                               .primera()))
        return;
    accept();
}

// While previewing no printer applies, so the printer choice is disabled; unchecking enables it
// again.
void TFormPrintParameters::previewClick() { impresora->setEnabled(!preview->isChecked()); }

void TFormPrintParameters::impresionClick() { grpimpresin->setEnabled(impresion->isChecked()); }

void TFormPrintParameters::exportacionClick() { grpexport->setEnabled(exportacion->isChecked()); }

// The suggested name is "Reporte." plus the chosen type, e.g. "Reporte.PDF". A cancelled save
// dialog returns an empty name and leaves the previous file in place.
void TFormPrintParameters::SpeedButton1Click()
{
    const QString elegido = orv::dialogs().saveFileName(
        QStringLiteral("Guardar como"), QStringLiteral("Reporte.") + tipo_exportacion->currentText(), QString());
    if (!elegido.isEmpty())
        archivo->setText(elegido);
}

// The copy count is parsed again here. After an accepted dialog BitBtn1Click has already checked
// it, so it is positive; the template is copied only when one is chosen.
ParametrosTrabajo TFormPrintParameters::parametros() const
{
    ParametrosTrabajo p;
    if (const TTemplate *t = plantilla_elegida())
        p.plantilla = *t;
    p.impresion = impresion->isChecked();
    p.copias = cant_copias->text().trimmed().toInt();
    p.preview = preview->isChecked();
    // The first entry, blank, stands for the default printer.
    p.impresora = impresora->currentIndex() > 0 ? impresora->currentText() : QString();
    p.exportacion = exportacion->isChecked();
    p.tipoExportacion = tipo_exportacion->currentIndex() >= 0 ? tipo_exportacion->currentText() : QString();
    p.archivo = archivo->text();
    return p;
}

// Registers a question with the print jobs. Each time it is asked, a fresh dialog is filled for
// the job type and run modally through the dialogs service; OK gives the clerk's parameters and
// any other close gives nullopt, leaving the job without parameters.
void TFormPrintParameters::instalo()
{
    TVexmundalPrintXML::setPregunta([](const QString &stype) -> std::optional<ParametrosTrabajo> {
        TFormPrintParameters f;
        f.cargo_form(stype);
        if (orv::dialogs().exec(f) != QDialog::Accepted)
            return std::nullopt;
        return f.parametros();
    });
}
