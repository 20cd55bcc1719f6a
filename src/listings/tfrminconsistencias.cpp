// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrminconsistencias.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "listings/inconsistencias.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"

#include <QBrush>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kDolar = 840; // ISO code of the US dollar
} // namespace

// The client list, currencies and query are held by reference, so they must outlive the dialog;
// both combos stay empty until cargo_form fills them.
TfrmInconsistencias::TfrmInconsistencias(::clientes &listaClientes, Tmonedas &monedas, TImpQuery &q, QWidget *parent)
    : QDialog(parent), clientes_(listaClientes), monedas_(monedas), q_(q)
{
    kit::preparo(this, "frmInconsistencias", QStringLiteral("Inconsistencias"));
    clientes = kit::control<QComboBox>(this, "clientes");
    moneda = kit::control<QComboBox>(this, "moneda");
    SpeedButton1 = kit::control<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setIcon(kit::icono("edit-find", QStyle::SP_FileDialogContentsView));
    SpeedButton1->setToolTip(QStringLiteral("Buscar"));
    lista = kit::control<TListViewEx>(this, "lista");
    const QStringList columnas{QStringLiteral("Factura"), QStringLiteral("Importe"),    QStringLiteral("Notas"),
                               QStringLiteral("Recibos"), QStringLiteral("Saldo Calc"), QStringLiteral("Saldo Base")};
    lista->setHeaderLabels(columnas);
    lista->setRootIsDecorated(false);
    lista->setColumnSorted(false);
    // The invoice number in column 0 also sorts as a number, but its header keeps the default
    // alignment, while every later column is right-aligned.
    lista->setDataType(0, ctNumber);
    for (int c = 1; c < columnas.size(); ++c) {
        lista->setDataType(c, ctNumber);
        lista->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    lista->setColumnWidth(0, 80);
    for (int c = 1; c < columnas.size(); ++c)
        lista->setColumnWidth(c, 92);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente:"), clientes);
    auto *conBoton = new QHBoxLayout;
    conBoton->setContentsMargins(0, 0, 0, 0);
    conBoton->addWidget(moneda, 1);
    conBoton->addWidget(SpeedButton1);
    auto *fila = new QWidget(this);
    fila->setLayout(conBoton);
    kit::fila(filas, "Label2", QStringLiteral("Moneda:"), fila);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filas);
    layout->addWidget(lista, 1);
    kit::tamano_cliente(this, {600, 400});

    // Each click runs a fresh search; nothing is loaded until the first one.
    connect(SpeedButton1, &QToolButton::clicked, this, manejador([this] { SpeedButton1Click(); }));
}

void TfrmInconsistencias::cargo_form()
{
    lleno_combo(clientes, clientes_.cargo_combo_factura());
    // findText gives -1 when the name is not in the list, so a default client the combo lacks
    // leaves no client chosen, just as an empty default does.
    clientes->setCurrentIndex(clientePorDefecto.isEmpty() ? -1 : clientes->findText(clientePorDefecto));
    lleno_combo(moneda, monedas_.cargo_monedas_fact());
    // The dollar by its code: another currency may bear its name.
    moneda->setCurrentIndex(-1);
    selecciono_objeto_combo(kDolar, moneda);
}

void TfrmInconsistencias::SpeedButton1Click()
{
    // The list is emptied before the check, so a search without both choices shows nothing rather
    // than the previous client's rows.
    lista->clear();
    const int cliente = doy_objeto_combo(clientes);
    const int mon = doy_objeto_combo(moneda);
    // A 0 from either combo means that side is not chosen, and nothing is queried.
    if (cliente == 0 || mon == 0)
        return;
    const Inconsistencias r = busco_inconsistencias(q_, cliente, mon);
    // textos has one row per entry of r.facturas, in the same order, followed by the totals
    // row(s); with 3 invoices and 4 texts, rows 0 to 2 are invoices and row 3 is the total.
    const QList<QStringList> textos = r.textos();
    for (int i = 0; i < textos.size(); ++i) {
        auto *item = new QTreeWidgetItem(lista, textos[i]);
        // Column 0, the invoice, stays left-aligned; the amounts and balances line up on the
        // right.
        for (int c = 1; c < textos[i].size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (i < r.facturas.size()) {
            // The invoice code rides under Qt::UserRole of column 0, so the row can be tied back
            // to its invoice.
            item->setData(0, Qt::UserRole, r.facturas[i].codigo);
            // The whole row turns red, every cell, when the stored and the computed balance
            // disagree.
            if (r.facturas[i].difiere())
                for (int c = 0; c < textos[i].size(); ++c)
                    item->setForeground(c, QBrush(Qt::red));
        } else {
            // Rows past the invoices carry kRolFilaTotal, which tells them apart from invoice
            // rows.
            item->setData(0, kRolFilaTotal, true);
        }
    }
}
