// SPDX-License-Identifier: LicenseRef-Orvelina
// The document picker ("Seleccionar documento"): a CFE type by its name and
// a number. The caller sets the caption and the number's label, fills the
// types (Cargo_Form) and, after OK, turns the type's name into its code
// with the type catalogue and reads the number. It looks nothing up itself.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Tipos_Doc_DGI;

class Tsel_doc : public QDialog {
    Q_OBJECT
public:
    explicit Tsel_doc(Tipos_Doc_DGI &tipos, QWidget *parent = nullptr);

    // The types of one register letter by name; for "F" "PROFORMA" is
    // added unless the caption is "Anular Factura"; "E-Factura" is chosen
    // when offered.
    void Cargo_Form(const QString &letra);
    // The types of these letters (SQL literals, "'F'"), all when the list
    // is empty; the first one chosen.
    void Cargo_Form(const QStringList &letras);
    // The series a document may be looked for in (series_cae): shown, "A"
    // chosen when offered. Without it the picker looks in "A".
    void Cargo_Series(const QStringList &series);
    QString serie_elegida() const;
    // "PROFORMA" is chosen.
    bool proforma() const;
    // The number typed (0 when it is none).
    int numero_elegido() const;
    void AceptarClick();

    QComboBox *tipo;
    QLabel *texto;
    QLineEdit *numero;
    QComboBox *serie;
    QPushButton *Aceptar;
    QPushButton *Cancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tipos_Doc_DGI &tipos_;
    QFormLayout *filas_ = nullptr;
};
