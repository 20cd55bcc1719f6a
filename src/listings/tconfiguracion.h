// SPDX-License-Identifier: LicenseRef-Orvelina
// "Configuracion": the office's general settings. The counters, copies and
// copy names of invoices, receipts and credit notes; the invoicing settings
// row (company name, concept rules, characters per line, the receipts' mail
// account); the commission of each company; the invoice line templates; the
// doors to the e-invoicing settings and the billing indicators. The screen
// has no OK button: closing it checks the three numbers and stores the rest
// together, or stays open. The commission, the line templates and the
// receipt template are stored by their own buttons at once.
#pragma once

#include "listings/enlaces.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class Configuracion;
class comision;
class efactConfig;
class empresa;
class factura;
class numeros;
class recibo;

class Tconfiguracion : public QDialog {
    Q_OBJECT
public:
    struct Objetos {
        ::numeros &numeros;
        ::factura &factura;
        Configuracion &configuracion;
        ::comision &comision;
        ::empresa &empresas;
        ::recibo &recibos;
        efactConfig &efact; // the RUT of the receipt template
        // The e-invoicing settings and the billing indicators; a door
        // without its screen stays disabled.
        std::function<void(QWidget *)> abro_efact{};
        std::function<void(QWidget *)> abro_indicadores{};
    };

    explicit Tconfiguracion(const Objetos &o, QWidget *parent = nullptr);

    // Checks the three numbers and stores everything in one transaction;
    // false (with its message, the screen staying open) when a check or the
    // store failed.
    bool FormClose();
    void numfactClick();
    void numrecClick();
    void numcredClick();
    void copiasfactChange();
    void empresaChange();
    void BitBtn1Click(); // "Aplicar"
    void Agregar1Click();
    void Modificar1Click();
    void Eliminar1Click();
    void BitBtn2Click(); // "Grabar"
    void btnProbarConexionClick();
    void Button1Click(); // "Descargar plantilla recibo"

    // The rows that bind controls to the settings row's fields.
    const QList<Enlace> &enlaces() const { return enlaces_; }

    QTabWidget *PageControl1;
    QCheckBox *numfact;
    QLineEdit *factura;
    QSpinBox *copiasfact;
    QCheckBox *numrec;
    QLineEdit *recibo;
    QSpinBox *copiasrec;
    QCheckBox *numcred;
    QLineEdit *credito;
    QSpinBox *copiascred;
    QCheckBox *print_via;
    QCheckBox *tamano;
    QCheckBox *cabezal;
    QLineEdit *nombre_empresa;
    QCheckBox *concepto_oblig;
    QCheckBox *chkConceptoValorNulo;
    QLineEdit *caracteres_linea;
    QCheckBox *chkAdendaPorDefecto;
    QCheckBox *chkCantidadPorImporte;
    QCheckBox *chkNoImpCeroEnCantidades;
    QCheckBox *chkNoImpCeroEnLineas;
    QComboBox *empresa;
    QLineEdit *valor;
    QCheckBox *chkCuentayOrden;
    QPushButton *BitBtn1;
    QPushButton *btnConfigEfact;
    QPushButton *btnIndicadoresDeFacturacion;
    QPushButton *Button1;
    QTreeWidget *vias;
    QPlainTextEdit *lineas;
    QPushButton *BitBtn2;
    QCheckBox *chkEnvioRecibos;
    QLineEdit *txtHost;
    QLineEdit *txtPuerto;
    QLineEdit *txtUsuario;
    QLineEdit *txtContrasena;
    QLineEdit *txtRemitente;
    QLineEdit *txtNombre;
    QLineEdit *txtCCO;
    QCheckBox *chkValidarEmail;
    QPushButton *btnProbarConexion;

    // Every way of closing runs FormClose, and a refusal keeps the screen.
    void done(int r) override;

private:
    void FormCreate();
    void via(QTreeWidget *lista, int fila);

    Objetos o_;
    QList<Enlace> enlaces_;
    // The next numbers of invoices, receipts and credit notes as shown.
    int mostrados_[3] = {};
};
