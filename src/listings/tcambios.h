// SPDX-License-Identifier: LicenseRef-Orvelina
// "Tipos de Cambio": the exchange rates of one day. The clerk chooses the
// date ("Definir"), types or downloads the rates, and "Aceptar" checks them
// all and stores them together; closing the screen stores nothing. The
// main window's first activation runs the download without showing the
// screen (bajarTipoDeCambioAutomatico).
//
// The rates, their checks and the download are cambios.h's; the screen
// only moves texts between them and its controls.
#pragma once

#include "listings/cambios.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class Tmonedas;
class tipo_de_cambio;

class TCambios : public QDialog {
    Q_OBJECT
public:
    TCambios(tipo_de_cambio &cambios, Tmonedas &monedas, QWidget *parent = nullptr);

    void spinUpClick();
    void spinDownClick();
    // "Definir" (a date chosen: its rates shown) or "Aceptar" (checked and
    // stored: back to choosing).
    void botonClick();
    void cargo_tipos();
    // True when everything was stored; a refused check shows its message,
    // focuses its control and stores nothing.
    bool salvo_tipos();
    // "Descargar": the day's rates from the rate service into the controls;
    // a failure shows its message and changes nothing. True when filled.
    bool BitBtn2Click();
    // "Reporte": the day's rate page.
    void BitBtn1Click();
    // The grid row of a currency, the last of that name; -1 when none.
    int indice_de_arbitraje(const QString &moneda) const;
    // Today's rates downloaded, checked and stored as "Definir",
    // "Descargar", "Aceptar" would, without showing anything: the start of
    // the program must not wait on a box. A failed download, a refused check
    // or a failed store leaves everything unstored and gives the message to
    // show where the clerk sees it without stopping.
    std::optional<QString> bajarTipoDeCambioAutomatico();

    // The controls' texts, and back.
    CambiosDia dia() const;
    void muestro(const CambiosDia &d);
    bool editando() const;

    // Time-out of the download, milliseconds.
    int TiempoEspera = 10000;

    QLineEdit *fecha;
    QToolButton *spinUp;
    QToolButton *spinDown;
    QPushButton *boton;
    QGroupBox *tipos;
    QLineEdit *dolarcompra;
    QLineEdit *dolarventa;
    QLineEdit *compra_b;
    QLineEdit *venta_b;
    QLineEdit *ur;
    QTableWidget *arbitrajes;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;
    QComboBox *comboMonedas; // hidden: the currency names of the grid

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    QDate fecha_leida() const;
    void vuelvo_a_elegir();

    tipo_de_cambio &cambios_;
    QDate definida_;
    // The day's texts as read when it was chosen: "Aceptar" stores only
    // what differs from them.
    CambiosDia leidos_;
};
