// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/tinicio.h"

#include "entry/kitformulario.h"
#include "common/settings.h"
#include "report/fuentesimpresas.h"

#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

Tinicio::Tinicio(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(kit::control<QLabel>(this, "Image1")),
      version(kit::control<QLabel>(this, "version"))
{
    kit::preparo(this, "inicio", QStringLiteral("Facturacion Orvelina"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The picture: the program's name across the form.
    Image1->setAlignment(Qt::AlignCenter);
    // A named family, as the printed documents name theirs: the machine's
    // font configuration is not searched for a stand-in of the default one.
    QFont grande = orv::rep::fuente_impresa(QStringLiteral("Arial"), 22);
    grande.setBold(true);
    Image1->setFont(grande);
    Image1->setText(QStringLiteral("Facturacion Orvelina"));
    version->setText(QStringLiteral("Version ") + doy_version(4));

    // The picture fills the form; the version sits over it, 144 from the
    // left and the top (the first row and column keep that room).
    auto *capas = new QGridLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->setRowMinimumHeight(0, 144);
    capas->setColumnMinimumWidth(0, 144);
    capas->setRowStretch(2, 1);
    capas->setColumnStretch(2, 1);
    capas->addWidget(Image1, 0, 0, 3, 3);
    capas->addWidget(version, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    kit::tamano_cliente(this, {546, 247}, true);
    // Shown before any window exists: centred on the screen by hand.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}
