// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/tformprintparameters.h"

#include "common/dialogs.h"
#include "common/kitformulario.h"
#include "common/mensajes.h"
#include "common/settings.h"
#include "common/xmlnodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString texto_hijo(const QDomElement &e, const char *nombre)
{
    return e.firstChildElement(QLatin1String(nombre)).text();
}

QLabel *ruta(QWidget *padre, const char *nombre)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

QString archivo_lista_plantillas()
{
    const QString carpeta = leo_ini_registro(QStringLiteral("VexmundalPrint.ini"), QStringLiteral("TEMPLATES"),
                                             QStringLiteral("FOLDER"));
    const QString stem = doy_nombre_exe().section(QLatin1Char('.'), 0, 0);
    return QDir(carpeta).filePath(stem + QStringLiteral(".VPTemplates.xml"));
}

QList<QPair<QString, TTemplate>> leo_lista_plantillas(const QString &stype)
{
    QFile f(archivo_lista_plantillas());
    return f.open(QIODevice::ReadOnly) ? plantillas_de_lista(f.readAll(), stype) : QList<QPair<QString, TTemplate>>();
}

QList<QPair<QString, TTemplate>> plantillas_de_lista(const QByteArray &contenido, const QString &stype)
{
    QList<QPair<QString, TTemplate>> r;
    QDomDocument doc;
    if (!leo_documento_xml(contenido, doc))
        return r;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (texto_hijo(e, "TYPE") != stype)
            continue;
        TTemplate t{texto_hijo(e, "FILE"), texto_hijo(e, "IMAGE")};
        const QString nombre = texto_hijo(e, "NAME");
        // An entry without a name or a report file offers nothing to choose.
        if (nombre.isEmpty() || t.filename.trimmed().isEmpty())
            continue;
        r.append({nombre, t});
    }
    return r;
}

void cargo_plantillas(QComboBox *combo, QList<TTemplate> &plantillas, const QString &stype)
{
    for (const auto &[nombre, t] : leo_lista_plantillas(stype)) {
        combo->addItem(nombre, int(plantillas.size()));
        plantillas.append(t);
    }
}

TFormPrintParameters::TFormPrintParameters(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "FormPrintParameters", QStringLiteral("Parametros de Impresión"));
    // Created in tab order.
    cboplantilla = kit::control<QComboBox>(this, "cboplantilla");
    path_plantilla = ruta(this, "path_plantilla");
    path_imagenes = ruta(this, "path_imagenes");
    impresion = kit::control<QCheckBox>(this, "impresion");
    impresion->setText(QStringLiteral("Impresión"));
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

    connect(cboplantilla, &QComboBox::activated, this, &TFormPrintParameters::cboplantillaChange);
    connect(preview, &QCheckBox::clicked, this, &TFormPrintParameters::previewClick);
    connect(impresion, &QCheckBox::clicked, this, &TFormPrintParameters::impresionClick);
    connect(exportacion, &QCheckBox::clicked, this, &TFormPrintParameters::exportacionClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormPrintParameters::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPrintParameters::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPrintParameters::cargo_form(const QString &stype)
{
    cargo_plantillas(cboplantilla, plantillas_, stype);
    cboplantilla->setCurrentIndex(cboplantilla->count() > 0 ? 0 : -1);
    cboplantillaChange();
    impresora->clear();
    impresora->addItem(QString());
    impresora->addItems(QPrinterInfo::availablePrinterNames());
    impresora->setCurrentIndex(0);
    cant_copias->setText(QStringLiteral("1"));
}

const TTemplate *TFormPrintParameters::plantilla_elegida() const
{
    const int i = cboplantilla->currentIndex();
    return i < 0 ? nullptr : &plantillas_.at(cboplantilla->itemData(i).toInt());
}

void TFormPrintParameters::cboplantillaChange()
{
    if (cboplantilla->count() == 0) {
        informo(QStringLiteral("Debe definir alguna plantilla"));
        return;
    }
    const TTemplate *t = plantilla_elegida();
    path_plantilla->setText(t ? t->filename : QString());
    path_imagenes->setText(t ? t->image : QString());
}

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

void TFormPrintParameters::previewClick()
{
    impresora->setEnabled(!preview->isChecked());
}

void TFormPrintParameters::impresionClick()
{
    grpimpresin->setEnabled(impresion->isChecked());
}

void TFormPrintParameters::exportacionClick()
{
    grpexport->setEnabled(exportacion->isChecked());
}

void TFormPrintParameters::SpeedButton1Click()
{
    const QString elegido = orv::dialogs().saveFileName(QStringLiteral("Guardar como"),
                                                        QStringLiteral("Reporte.") + tipo_exportacion->currentText(),
                                                        QString());
    if (!elegido.isEmpty())
        archivo->setText(elegido);
}
