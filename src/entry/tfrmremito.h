// SPDX-License-Identifier: LicenseRef-Orvelina
// The delivery-note form TfrmRemito ("Remito") and its line dialog
// TfrmItemRemito ("Item del Remito"): client, CFE type, date, purchase id,
// kind of transfer, addenda and lines of description, quantity and unit,
// all written into the form's own copy of the shared delivery note, whose
// save numbers it and sends it as a CFE 181; the shared note takes the copy
// only after a save. A note that could not be saved keeps the form open
// with everything typed, so nothing is typed twice.
#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class Linea_Remito;
class Remito;
class Tipos_Doc_DGI;
class clientes;
class efactConfig;
class gastos;
namespace kit {
class EditFecha;
class EditImporte;
} // namespace kit

class TfrmItemRemito : public QDialog {
    Q_OBJECT
public:
    // conceptos: the billing concepts offered (none: an empty list).
    explicit TfrmItemRemito(gastos *conceptos, QWidget *parent = nullptr);

    // The line into the dialog.
    void cargo_form();
    void AceptarClick();

    Linea_Remito *item = nullptr;

    QComboBox *conceptos;
    QLineEdit *concepto;
    kit::EditImporte *cantidad;
    QLineEdit *unidad;
    QPushButton *Aceptar;
    QPushButton *Cancelar;
};

class TfrmRemito : public QDialog {
    Q_OBJECT
public:
    struct Objetos {
        Remito *remito = nullptr;       // the shared delivery note
        ::clientes *clientes = nullptr; // the clients, and the chosen one loaded
        Tipos_Doc_DGI *tipos = nullptr;
        efactConfig *config = nullptr; // the environment and the PDF folder
        gastos *conceptos = nullptr;   // offered in the line dialog
    };
    // A new note in the form's own copy of the shared one.
    explicit TfrmRemito(const Objetos &o, QWidget *parent = nullptr);
    ~TfrmRemito() override;
    // The note the form edits: its own copy of the shared one.
    Remito &documento() { return *o_.remito; }

    void clienteChange();
    void Agregar1Click();
    void Modificar1Click();
    void Eliminar1Click();
    void refresco_lista();
    void AceptarClick();

    QComboBox *cliente;
    QLineEdit *dir;
    QComboBox *tipoCFE;
    kit::EditFecha *fecha;
    QLineEdit *compraID;
    QComboBox *tipoTraslado;
    QPlainTextEdit *adenda;
    QTreeWidget *lista;
    QMenu *PopupMenu1;
    QAction *Agregar1;
    QAction *Modificar1;
    QAction *Eliminar1;
    QPushButton *Aceptar;
    QPushButton *Cancelar;

private:
    // The line dialog on a line; true when accepted.
    bool edito_linea(Linea_Remito *l);
    // The PDF of the saved note offered for viewing.
    void ofrezco_pdf();

    // o_.remito is the form's own copy of the shared note.
    Objetos o_;
    Remito *compartido_ = nullptr;
    std::unique_ptr<Remito> copia_;
};
