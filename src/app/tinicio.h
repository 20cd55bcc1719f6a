// SPDX-License-Identifier: LicenseRef-Orvelina
// The splash shown while the program starts; the main window's first
// activation hides and releases it.
#pragma once

#include <QWidget>

class QLabel;

class Tinicio : public QWidget {
    Q_OBJECT
public:
    explicit Tinicio(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *version;
};
