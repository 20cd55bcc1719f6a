// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/tinicio.h"

#include "common/settings.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

Tinicio::Tinicio(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(new QLabel(this)), version(new QLabel(this))
{
    setObjectName(QStringLiteral("inicio"));
    setWindowTitle(QStringLiteral("Facturacion Orvelina"));
    setFixedSize(546, 247);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The picture: the program's name across the form.
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 546, 247);
    Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image1->setContentsMargins(0, 60, 0, 0);
    QFont grande = font();
    grande.setPointSize(22);
    grande.setBold(true);
    Image1->setFont(grande);
    Image1->setText(QStringLiteral("Facturacion Orvelina"));

    version->setObjectName(QStringLiteral("version"));
    version->move(144, 144);
    version->setText(QStringLiteral("Version ") + doy_version(4));
    version->adjustSize();

    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}
