// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tpido_climon.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Only the client list is kept. The currencies are loaded once, here, while the clients are
// reloaded each time the prompt is shown.
Tpido_climon::Tpido_climon(clientes &listaClientes, Tmonedas &m, QWidget *parent)
    : QDialog(parent), clientes_(listaClientes)
{
    kit::preparo(this, "pido_climon", QStringLiteral("Cuenta Corriente"));
    cliente = kit::control<QComboBox>(this, "cliente");
    monedas = kit::control<QComboBox>(this, "monedas");
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    chkVerAnulados = kit::control<QCheckBox>(this, "chkVerAnulados");
    chkVerAnulados->setText(QStringLiteral("Mostrar documentos anulados"));
    chkSoloConSaldo = kit::control<QCheckBox>(this, "chkSoloConSaldo");
    chkSoloConSaldo->setText(QStringLiteral("Mostrar facturas solo con saldo"));
    tipo_listado = kit::control<QComboBox>(this, "tipo_listado");
    // There is a single listing type, so the index is always 0.
    tipo_listado->addItem(QStringLiteral("C.C. Por Fecha"));
    tipo_listado->setCurrentIndex(0);
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente:"), cliente);
    kit::fila(filas, "Label2", QStringLiteral("Moneda:"), monedas);
    kit::fila(filas, "Label3", QStringLiteral("Desde:"), desde);
    kit::fila(filas, "Label4", QStringLiteral("Hasta:"), hasta);
    filas->addRow(QString(), chkVerAnulados);
    filas->addRow(QString(), chkSoloConSaldo);
    Label5 = kit::fila(filas, "Label5", QStringLiteral("Ordenar por:"), tipo_listado);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {440, 200});
    // Shown only by the callers that use them.
    chkSoloConSaldo->setVisible(false);
    tipo_listado->setVisible(false);
    Label5->setVisible(false);

    // The currencies are filled once. Each later showing only repeats una_moneda.
    lleno_combo(monedas, m.cargo_monedas_fact());
    ordeno_combo(monedas);
    una_moneda();
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// A currency is preselected only when it is the only one; with none or several, the index is -1
// and okClick's check sees no currency.
void Tpido_climon::una_moneda() { monedas->setCurrentIndex(monedas->count() == 1 ? 0 : -1); }

void Tpido_climon::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Every showing runs FormActivate with its default hoy, which is today, so the previous client
    // and period are replaced.
    muestro_error_y_sigo(QString(), [this] { FormActivate(); });
}

void Tpido_climon::FormActivate(const QDate &hoy)
{
    // The clients are reloaded and none is chosen, so the clerk picks one each time.
    lleno_combo(cliente, clientes_.cargo_combo_factura());
    ordeno_combo(cliente);
    cliente->setCurrentIndex(-1);
    una_moneda();
    // The proposed period starts 30 days before hoy; for example, the 31st of a 31-day month gives
    // the 1st of that month.
    desde->setFecha(hoy.addDays(-30));
    hasta->setFecha(hoy);
    desde->setFocus();
}

int Tpido_climon::codigo_cliente() const { return doy_objeto_combo(cliente); }
int Tpido_climon::codigo_moneda() const { return doy_objeto_combo(monedas); }

void Tpido_climon::okClick()
{
    // chequeo_periodo receives whether a client and a currency are chosen, plus both dates. When
    // kit::rechazo reports a rejection, the dialog stays open and fdesde and fhasta keep their
    // previous values.
    if (kit::rechazo(this, chequeo_periodo(cliente->currentIndex() >= 0, monedas->currentIndex() >= 0, desde->fecha(),
                                           hasta->fecha())))
        return;
    // The dates are copied only after the check passes, so a cancelled prompt leaves the last
    // accepted period untouched.
    fdesde = desde->fecha();
    fhasta = hasta->fecha();
    accept();
}
