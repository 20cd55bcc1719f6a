// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tleo_conoc.h"

#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "entry/relleno.h"
#include "masterdata/clientes.h"
#include "masterdata/empresa.h"
#include "transport/crt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The company list is loaded here and again in cargo_form; the client and CRT lists stay empty
// until cargo_form or the clerk's first choice.
Tleo_conoc::Tleo_conoc(::empresa &e, ::clientes &c, Reportes &r, ::crt &crts, QWidget *parent)
    : QDialog(parent), empresas_(e), clientes_(c), reportes_(r), crts_(crts)
{
    kit::preparo(this, "leo_conoc", QStringLiteral("Seleccionar CRT"));
    empresa = kit::control<QComboBox>(this, "empresa");
    clientes = kit::control<QComboBox>(this, "clientes");
    crt = kit::control<QComboBox>(this, "crt");
    ok = kit::boton(this, "ok", QStringLiteral("Aceptar"));
    cancelar = kit::boton(this, "cancelar", QStringLiteral("Cancelar"));
    ok->setDefault(true);
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Empresa:"), empresa);
    kit::fila(filas, "Label2", QStringLiteral("Cliente:"), clientes);
    kit::fila(filas, "Label3", QStringLiteral("CRT:"), crt);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addLayout(kit::botonera({ok, cancelar}));
    kit::tamano_cliente(this, {430, 130});

    lleno_combo(empresa, empresas_.cargo_combo(1));
    ordeno_combo(empresa);
    // The activated signal fires only on the clerk's own choice, so the setCurrentIndex calls in
    // cargo_form and empresaChange never rerun these handlers. The CRT combo uses
    // currentIndexChanged instead, so any change from code, such as clear() or index -1, also
    // updates OK.
    connect(empresa, &QComboBox::activated, this, manejador([this] { empresaChange(); }));
    connect(clientes, &QComboBox::activated, this, manejador([this] { clientesChange(); }));
    connect(crt, &QComboBox::currentIndexChanged, this, &Tleo_conoc::crtChange);
    connect(ok, &QPushButton::clicked, this, manejador([this] { okClick(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tleo_conoc::cargo_form()
{
    crt->clear();
    ok->setEnabled(false);
    lleno_combo(empresa, empresas_.cargo_combo(1));
    ordeno_combo(empresa);
    lleno_combo(clientes, clientes_.cargo_combo(true));
    // The blank entry lets the clerk leave the client out.
    clientes->addItem(QString());
    ordeno_combo(clientes);
    // Because this is set from code, activated is not emitted. The CRT list is filled only when
    // the clerk picks a company or a client.
    if (empresa->count() == 1)
        empresa->setCurrentIndex(0);
}

void Tleo_conoc::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tleo_conoc::FormActivate()
{
    // When a caller has disabled the company combo, the focus goes to the CRT combo instead.
    if (empresa->isEnabled())
        empresa->setFocus();
    else
        crt->setFocus();
}

// By the codes the entries carry: the names shown may be shared.
int Tleo_conoc::codigo_empresa() const { return doy_objeto_combo(empresa); }

int Tleo_conoc::codigo_cliente() const { return doy_objeto_combo(clientes); }

// The data of each entry is the CRT key, set in empresaChange or by lleno_combo.
int Tleo_conoc::codigo_crt() const { return crt->currentIndex() >= 0 ? crt->currentData().toInt() : 0; }

void Tleo_conoc::empresaChange()
{
    // The client the clerk (or the invoice) chose stays chosen: the CRTs
    // listed are that client's, and it is among their parties.
    const int elegido = codigo_cliente();
    const Reportes::Pendientes pendientes = reportes_.crts_pendientes(codigo_empresa(), elegido);
    crt->clear();
    // QList::value gives 0 for any index past the end of codigosCrt, so a CRT without a key
    // carries 0.
    for (int i = 0; i < pendientes.crts.size(); ++i)
        crt->addItem(pendientes.crts[i], pendientes.codigosCrt.value(i));
    clientes->clear();
    for (int i = 0; i < pendientes.partes.size(); ++i)
        clientes->addItem(pendientes.partes[i], pendientes.codigos.value(i));
    for (QComboBox *c : {crt, clientes})
        ordeno_combo(c);
    // The combos are sorted first and left unselected afterwards, so sorting cannot leave an entry
    // chosen.
    crt->setCurrentIndex(-1);
    clientes->setCurrentIndex(-1);
    if (elegido > 0)
        selecciono_objeto_combo(elegido, clientes);
    // This is called explicitly because clear() on an empty combo emits no signal, and OK must
    // still be re-evaluated.
    crtChange();
}

void Tleo_conoc::clientesChange()
{
    // The method returns only when no entry is current; the blank client entry goes on to load.
    if (clientes->currentIndex() < 0)
        return;
    lleno_combo(crt, crts_.cargo_combo_facturar(codigo_empresa(), codigo_cliente()));
    crt->setCurrentIndex(-1);
    crtChange();
}

// OK needs both a current entry and a non-empty text, so an entry with blank text keeps OK off.
void Tleo_conoc::crtChange() { ok->setEnabled(crt->currentIndex() >= 0 && !crt->currentText().isEmpty()); }

void Tleo_conoc::okClick()
{
    if (empresa->currentIndex() < 0) {
        mensaje_error(QStringLiteral(" Debe seleccionar la empresa "));
        empresa->setFocus();
        return;
    }
    accept();
}
