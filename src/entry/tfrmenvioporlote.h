// SPDX-License-Identifier: LicenseRef-Orvelina
// "Envio de Documentos por lotes": sends again, as CFEs, every document of
// one type whose number lies in a range (invoices and debit notes, credit
// notes, delivery notes or withholding receipts, by the register letter
// the main window gives). Every series the CAE ranges hold is searched;
// the numbers without a document and the documents that did not go are
// named when the run ends.
#pragma once

#include "entry/envioporlote.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Tipos_Doc_DGI;

class TfrmEnvioPorLote : public QDialog {
    Q_OBJECT
public:
    TfrmEnvioPorLote(const DocumentosEnvio &docs, Tipos_Doc_DGI &tipos, QWidget *parent = nullptr);

    // The register letter ("F", "C", "M", "G"): its types by name, the first
    // chosen, both numbers 1.
    void cargoform(const QString &letra);
    void btnEnviarClick();

    QString tipoDoc;

    QComboBox *tipo;
    QLineEdit *txtDesde;
    QLineEdit *txtHasta;
    QPushButton *btnEnviar;
    QProgressBar *barra;

private:
    DocumentosEnvio docs_;
    Tipos_Doc_DGI &tipos_;
};
