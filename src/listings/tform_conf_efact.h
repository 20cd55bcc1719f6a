// SPDX-License-Identifier: LicenseRef-Orvelina
// "Configuracion eFact": the e-invoicing configuration. The issuer, the
// environment, numbering and print options, the CAE ranges (downloaded
// from the e-invoicing service, typed by hand or read from the tax
// authority's CAE file), the branches, the addenda rules, the document
// types that are mailed and the mail account with its tests. It edits the
// shared configuration object; only "Aceptar" stores, and a store that
// fails keeps the screen open. "Cancelar" reloads the configuration, so
// nothing edited here stays in memory unstored.
//
// Also here: the dialogs of a hand-made range (TfrmConfigEfactCaesNumeracion),
// of an addenda rule (Tfrm_adendaTipoPais) and of a branch (Tfrm_config_suc).
#pragma once

#include "listings/enlaces.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <utility>

class TEmail;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class Tipos_Doc_DGI;
class Tmonedas;
class efactConfig;
class paises;

class Tform_conf_eFact : public QDialog {
    Q_OBJECT
public:
    Tform_conf_eFact(efactConfig &cfg, Tipos_Doc_DGI &tipos, paises &paises, Tmonedas &monedas,
                     QWidget *parent = nullptr);
    ~Tform_conf_eFact() override;

    void cargo_form();
    // "Aceptar": the issuer's eight fields, then everything stored.
    void btnOKClick();
    // "Actualizar Caes": the service's ranges replace those in memory only
    // when a complete answer was read.
    void SpeedButton1Click();
    // "Actualizar Plantillas".
    void SpeedButton2Click();
    // "Carga manual": the hand-made range dialog.
    void SpeedButton3Click();
    // "Eliminar" of the CAE list, confirmed first.
    void btnEliminarCaeClick();
    void Agregar1Click();
    void Modificar1Click();
    void Eliminar1Click();
    void Agregar2Click();
    void Eliminar2Click();
    void listaAdendasClick();
    void memAdendaExit();
    void probarServerClick();
    void enviarpruebaClick();

    const QList<Enlace> &enlaces() const { return enlaces_; }
    // Time-out of the service's downloads, milliseconds.
    int TiempoEspera = 30000;

    QTabWidget *PageControl1;
    // Empresa
    QLineEdit *txtNombre, *txtRazonSocial, *txtDireccion, *txtCiudad, *departamento, *txtRut, *txtSucursal,
        *txtCodigoPostal, *dirPdf, *dirRecibos, *dirRemitos;
    QComboBox *impredesc, *numeracion, *ambiente;
    QCheckBox *separa_redondeo;
    // CAE
    QLineEdit *edtSucursalParaCae;
    QCheckBox *caesVigentes;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QTreeWidget *lvCAE;
    QProgressBar *barra;
    // Sucursales
    QTreeWidget *sucursales;
    QCheckBox *siempre_enviar_receptor;
    // Adendas
    QTreeWidget *listaAdendas;
    QPlainTextEdit *memAdenda;
    QCheckBox *chkAjustarAdenda;
    // Impresion
    QLineEdit *txtAnchoRenglon;
    QCheckBox *ignoracerocant, *ignoracerovalor, *agregaretencioneslinea, *declararRecibos, *imprimir_guion,
        *AgregarFuentes, *vxml;
    QLineEdit *textoproforma;
    QTreeWidget *documentosEmail;
    // EMails
    QComboBox *crearEmail, *TipoDocEmail;
    QLineEdit *nombreMail, *host, *puerto, *cuentaMail, *user, *pass, *cc, *bcc;
    QComboBox *seguridad, *Autenticacion;
    QCheckBox *silence;
    QPushButton *probarServer, *enviarprueba;
    QPushButton *btnOK, *btnCancel;

    void reject() override;

private:
    void refresco_adendas();
    int adenda_actual() const;

    efactConfig &cfg_;
    Tipos_Doc_DGI &tipos_;
    paises &paises_;
    Tmonedas &monedas_;
    QList<Enlace> enlaces_;
    int adendaActual_ = -1;
    std::unique_ptr<TEmail> correo_; // the account of the server test
    QString guardada_;               // the shared settings as stored when the screen opened
    // The RUT and branch the ranges in the list were downloaded for, once
    // "Actualizar Caes" has replaced them.
    std::optional<std::pair<QString, int>> descargados_;
};

// "Numeracion de CAES manual": the ranges held, a range typed by hand or
// read from the tax authority's CAE file, and the removal of a hand-made
// one. Its changes go to the configuration's ranges at once.
class TfrmConfigEfactCaesNumeracion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfigEfactCaesNumeracion(efactConfig &cfg, QWidget *parent = nullptr);
    void cargo_form();
    void SpeedButton1Click(); // "Agregar"
    void SpeedButton2Click(); // "Agregar desde XML"
    void Eliminar1Click();

    QComboBox *cboTipoDoc;
    QLineEdit *edtDesde, *edtHasta, *edtIdDgi;
    QPushButton *SpeedButton1, *SpeedButton2;
    QTreeWidget *lvCaes;
    QPushButton *btnAceptar, *btnCancelar;

private:
    efactConfig &cfg_;
};

// "Adenda por Pais": the type, country, currency and payment of a rule.
class Tfrm_adendaTipoPais : public QDialog {
    Q_OBJECT
public:
    Tfrm_adendaTipoPais(Tipos_Doc_DGI &tipos, paises &paises, Tmonedas &monedas, QWidget *parent = nullptr);
    QComboBox *cboTipoDoc, *cboPaises, *moneda, *pago;
    QPushButton *btnAceptar, *btnCancelar;
};

// "Configuracion de Sucursal": one branch row.
class Tfrm_config_suc : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_config_suc(QWidget *parent = nullptr);
    QLineEdit *nombre, *codcomercio, *codterminal, *idsucursal, *alias_datos, *alias_fact, *direccion;
    QPushButton *btnAceptar, *btnCancelar;
};
