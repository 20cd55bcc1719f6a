// SPDX-License-Identifier: LicenseRef-Orvelina
// "Acerca de Facturacion orvelina": the program's version and the maker's
// details, with a link to the maker's web site that opens it in the
// desktop's browser (and then shows itself visited, in black).
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

class TfrmAcercade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcercade(QWidget *parent = nullptr);

    // The version into Label5.
    void FormCreate();
    void Label6Click();

    // The maker's web site.
    static QUrl sitio();

    QLabel *Image1;
    QLabel *Label1; // the maker
    QLabel *Label2; // its address
    QLabel *Label3; // what it makes
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *Aceptar;

private:
    void muestro_enlace(const char *color);
};
