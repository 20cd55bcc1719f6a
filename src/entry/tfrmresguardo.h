// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding receipt form TfrmResguardo ("Resguardo") and its line
// dialog TfrmLineaResguardo ("Linea de Resguardo"). Both edit the form's own
// copy of the shared withholding receipt; its save numbers and sends it, and
// only then does the shared receipt take it. A saved receipt opens
// read-only ("Cerrar"); a new one or a duplicate takes the addenda rule of
// its client and currency. The line dialog checks everything before it
// writes anything into the line, so a refused line stays as it was.
#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class Configuracion;
class LineaResguardo;
class Resguardo;
class Tmonedas;
class clientes;
class efactConfig;
namespace kit {
class EditFecha;
class EditImporte;
} // namespace kit

class TfrmLineaResguardo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLineaResguardo(QWidget *parent = nullptr);

    // The line into the dialog.
    void cargo_form();
    // The amount withheld from base and rate.
    void calculo();
    // A field left: the description offered when there is none, or made
    // again from the fields when the one shown is the one last offered.
    void describo();
    void AnulacionClick();
    void CargarDescripcionClick();
    void AceptarClick();

    LineaResguardo *linea = nullptr;
    int widthDefault = 0;

    QLineEdit *codigo;
    kit::EditImporte *imponible;
    kit::EditImporte *tasa;
    QLineEdit *importe;
    QCheckBox *Anulacion;
    QGroupBox *PanelNroResg;
    QLineEdit *SerieResg;
    QLineEdit *NroResg;
    QGroupBox *GroupFactura;
    QLineEdit *NumeroFact;
    QLineEdit *SerieFact;
    kit::EditFecha *txtFacFec;
    QLineEdit *txtDescripcion;
    QLabel *lblCargarDescripcion;
    QPushButton *Aceptar;
    QPushButton *Cancelar;

private:
    QString descripcionOfrecida_;
};

class TfrmResguardo : public QDialog {
    Q_OBJECT
public:
    struct Objetos {
        Resguardo *resguardo = nullptr; // the shared withholding receipt
        ::clientes *clientes = nullptr; // the clients, and the chosen one loaded
        Tmonedas *monedas = nullptr;
        efactConfig *config = nullptr;          // the environment and the addenda rules
        Configuracion *configuracion = nullptr; // the invoices' printer and copies
    };
    explicit TfrmResguardo(const Objetos &o, QWidget *parent = nullptr);
    ~TfrmResguardo() override;
    // The receipt the form edits: its own copy of the shared one.
    Resguardo &documento() { return *o_.resguardo; }

    // The form's copy of the shared receipt taken again, and into the form.
    void cargo_form();
    void cargo_adenda_por_defecto();
    void AgregarClick();
    void ModificarClick();
    void EliminarClick();
    void refresco_lista();
    void AceptarClick();

    QString nombreUsuario;

    QComboBox *cmbCliente;
    kit::EditFecha *mskFecha;
    QComboBox *cmbMoneda;
    QTreeWidget *lista;
    QMenu *PopupMenu1;
    QAction *Agregar;
    QAction *Modificar;
    QAction *Eliminar;
    QLineEdit *total;
    QPlainTextEdit *adenda;
    QPushButton *btnAceptar;
    QPushButton *btnCancelar;

private:
    bool edito_linea(LineaResguardo *l);
    // The addenda rule's lines for the client and currency chosen.
    QStringList propuesta_adenda();

    // o_.resguardo is the form's own copy of the shared receipt.
    Objetos o_;
    Resguardo *compartido_ = nullptr;
    std::unique_ptr<Resguardo> copia_;
    // The lines the rule last put in the memo.
    QStringList propuesta_;
};
