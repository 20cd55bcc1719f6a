// SPDX-License-Identifier: LicenseRef-Orvelina
// "Editar adenda": shows a document's addenda for editing and confirms the
// change; the caller stores the memo's lines.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class Tipos_Doc_DGI;

class TfrmFactEditarAdenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFactEditarAdenda(Tipos_Doc_DGI &tipos, QWidget *parent = nullptr);

    // The type's name and the number above, the lines in the memo.
    void cargo_form(const QString &tipoCfe, int numero, const QStringList &adenda);
    // The memo's lines.
    QStringList lineas() const;
    // "¿Confirma accion: <caption>?"; No keeps the form open.
    void AceptarClick();

    QLabel *lblDoc;
    QPlainTextEdit *txtAdenda;
    QPushButton *Aceptar;
    QPushButton *Cancelar;

private:
    Tipos_Doc_DGI &tipos_;
};
