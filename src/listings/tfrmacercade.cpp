// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmacercade.h"

#include "entry/kitformulario.h"
#include "common/lanzador.h"
#include "common/serviciosweb.h"
#include "common/settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAcercade::TfrmAcercade(QWidget *parent) : QDialog(parent)
{
    // Title and object name are set before any control is built, since each kit::control call
    // below takes this dialog as its parent.
    kit::preparo(this, "frmAcercade", QStringLiteral("Acerca de Facturacion orvelina"));
    Image1 = kit::control<QLabel>(this, "Image1");
    // The named theme icon is requested with a standard style icon as the second argument, and it
    // is drawn at 64 by 64 pixels.
    Image1->setPixmap(kit::icono("help-about", QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    Label1 = kit::control<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("Vexmundal"));
    // The maker's name uses the label's own font, made bold and four points larger than its base
    // size.
    QFont grande = Label1->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    Label1->setFont(grande);
    Label2 = kit::control<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("Montevideo - Uruguay"));
    Label3 = kit::control<QLabel>(this, "Label3");
    Label3->setText(QStringLiteral("Facturacion para agencias de transporte internacional"));
    Label5 = kit::control<QLabel>(this, "Label5");
    Label6 = kit::control<QLabel>(this, "Label6");
    Label6->setCursor(Qt::PointingHandCursor);
    // openExternalLinks stays off, so clicking the link emits linkActivated, which Label6Click
    // handles, and the link can also be reached from the keyboard.
    Label6->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link starts green; only Label6Click repaints it black.
    muestro_enlace("green");
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("Aceptar"));
    // Enter closes the dialog through Aceptar.
    Aceptar->setDefault(true);

    auto *datos = new QVBoxLayout;
    for (QLabel *l : {Label1, Label2, Label3, Label5, Label6})
        datos->addWidget(l);
    auto *grilla = new QGridLayout;
    grilla->addWidget(Image1, 0, 0, Qt::AlignTop);
    grilla->addLayout(datos, 0, 1);
    grilla->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grilla);
    layout->addStretch();
    layout->addLayout(kit::botonera({Aceptar}));
    // Sized with the version shown, so that the labels above it keep their
    // room.
    FormCreate();
    kit::tamano_cliente(this, {400, 200}, true);

    // The clicked link's text is ignored; Label6Click builds the site again from sitio().
    connect(Label6, &QLabel::linkActivated, this, [this] { Label6Click(); });
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
}

// The scheme is always http, and the host is read from TServiciosWeb::host() on every call, so a
// changed host shows up at the next use.
QUrl TfrmAcercade::sitio() { return QUrl(QStringLiteral("http://") + TServiciosWeb::host()); }

void TfrmAcercade::muestro_enlace(const char *color)
{
    // The href carries the whole URL while the visible text is only its host, HTML-escaped. The
    // multi-argument arg fills all three placeholders in one pass, so a percent sign inside the
    // URL is not read as a placeholder.
    Label6->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
                        .arg(sitio().toString(), QLatin1String(color), sitio().host().toHtmlEscaped()));
}

void TfrmAcercade::FormCreate() { Label5->setText(QStringLiteral("Version ") + doy_version(4)); }

void TfrmAcercade::Label6Click()
{
    orv::abro_url(sitio());
    // The site is opened first; only then is the link recoloured as visited.
    muestro_enlace("black");
}
