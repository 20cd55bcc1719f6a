// SPDX-License-Identifier: LicenseRef-Orvelina
// The import picker ("Importar Impresion de Factura"): the print file that
// another workstation exported, to print it here. The caller may change the
// caption and the files offered (filtro, "*.fex" by default) before showing
// it, and reads archivo() after OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmImportarImpFactura : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportarImpFactura(QWidget *parent = nullptr);

    // The open dialog; a chosen file's full path goes to edtarchivo.
    void Button1Click();
    // Closes with OK when a file is chosen.
    void okClick();

    QString archivo() const;

    QString filtro = QStringLiteral("*.fex");
    QString carpeta; // where the open dialog starts; empty: the current folder

    QLineEdit *edtarchivo;
    QPushButton *Button1;
    QPushButton *ok;
    QPushButton *cancelar;
};
