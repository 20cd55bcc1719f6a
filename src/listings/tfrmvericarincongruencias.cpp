// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmvericarincongruencias.h"

#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/cursorespera.h"
#include "entry/tclientes.h"
#include "listings/incongruencias.h"
#include "masterdata/clientes.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Listed in the same order as the tabs added to PageControl2. popCliFacturasClick picks the class
// by the current tab index, so this order and the addTab order must change together.
constexpr ClaseSinCliente kClases[] = {ClaseSinCliente::Facturas, ClaseSinCliente::Recibos, ClaseSinCliente::Creditos};

// A page with a list under its caption.
QWidget *pagina_con_listas(QWidget *padre, const char *nombre,
                           std::initializer_list<std::pair<QLabel *, QTreeWidget *>> listas)
{
    // The page is a child of padre. Its layout stacks each caption, when present, over its list.
    auto *p = kit::control<QWidget>(padre, nombre);
    auto *l = new QVBoxLayout(p);
    for (const auto &[titulo, lista] : listas) {
        // A null caption adds only the list.
        if (titulo)
            l->addWidget(titulo);
        // Stretch 1 on every list, so several lists on one page share its height equally.
        l->addWidget(lista, 1);
    }
    return p;
}

} // namespace

// Keeps references to datos and cliente, which must outlive the dialog. The lists stay empty until
// FormCreate is called.
TfrmVericarIncongruencias::TfrmVericarIncongruencias(Incongruencias &datos, ::clientes &cliente, QWidget *parent)
    : QDialog(parent), datos_(datos), cliente_(cliente)
{
    kit::preparo(this, "frmVericarIncongruencias", QStringLiteral("Vericar incongruencias"));
    PageControl1 = kit::pestanas(this, "PageControl1");
    auto *tsClientes = kit::control<QWidget>(PageControl1, "tsClientes");
    PageControl2 = kit::pestanas(tsClientes, "PageControl2");
    const QStringList sinCodigo{QStringLiteral("Clientes sin codigo asociado")};
    lvCliFacturas = lista_de(PageControl2, "lvCliFacturas", sinCodigo);
    lvCliRecibos = lista_de(PageControl2, "lvCliRecibos", sinCodigo);
    lvCliCreditos = lista_de(PageControl2, "lvCliCreditos", sinCodigo);
    PageControl2->addTab(pagina_con_listas(PageControl2, "tsFacturas", {{nullptr, lvCliFacturas}}),
                         QStringLiteral("Facturas"));
    PageControl2->addTab(pagina_con_listas(PageControl2, "tsRecibos", {{nullptr, lvCliRecibos}}),
                         QStringLiteral("Recibos"));
    PageControl2->addTab(pagina_con_listas(PageControl2, "tsCreditos", {{nullptr, lvCliCreditos}}),
                         QStringLiteral("Creditos"));
    auto *columnaClientes = new QVBoxLayout(tsClientes);
    columnaClientes->addWidget(PageControl2);
    PageControl1->addTab(tsClientes, QStringLiteral("Clientes"));

    lvSaldosDistintos =
        lista_de(PageControl1, "lvSaldosDistintos", {QStringLiteral("Clientes con saldos distintos a los calculados")});
    lvSaldosNegativos =
        lista_de(PageControl1, "lvSaldosNegativos", {QStringLiteral("Clientes con facturas de saldo negativo")});
    lvCreditosDistintos = lista_de(PageControl1, "lvCreditosDistintos",
                                   {QStringLiteral("Numero"), QStringLiteral("Total"), QStringLiteral("Total lineas")});
    // All three columns of the credits list hold numbers, so their headers are right-aligned, like
    // the cells filled in FormCreate.
    for (int c = 0; c < 3; ++c)
        lvCreditosDistintos->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    lvCreditosDistintos->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto *lblCreditos = kit::control<QLabel>(PageControl1, "lblCreditosDistintos");
    lblCreditos->setText(QStringLiteral("Creditos con total distinto a suma de lineas"));
    lblCreditos->setBuddy(lvCreditosDistintos);
    PageControl1->addTab(
        pagina_con_listas(
            PageControl1, "tsSaldos",
            {{nullptr, lvSaldosDistintos}, {nullptr, lvSaldosNegativos}, {lblCreditos, lvCreditosDistintos}}),
        QStringLiteral("Saldos / Montos"));

    // One menu serves all three client lists. menu_de builds it on lvCliFacturas, and the other
    // two lists pop it at the clicked point mapped to screen coordinates.
    PopupMenu1 = menu_de(lvCliFacturas, "PopupMenu1");
    popCliFacturas = PopupMenu1->addAction(QStringLiteral("Asociar a otro cliente"));
    popCliFacturas->setObjectName(QStringLiteral("popCliFacturas"));
    // PopupMenu1 is the connection's context, so the connections go away with the menu.
    for (QTreeWidget *l : {lvCliRecibos, lvCliCreditos})
        connect(l, &QWidget::customContextMenuRequested, PopupMenu1,
                [this, l](const QPoint &p) { PopupMenu1->popup(l->viewport()->mapToGlobal(p)); });
    for (QTreeWidget *l : {lvCliFacturas, lvCliRecibos, lvCliCreditos})
        teclas_de_lista(l, PopupMenu1, {});
    connect(popCliFacturas, &QAction::triggered, this, manejador([this] { popCliFacturasClick(); }));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    kit::tamano_cliente(this, {480, 420});
}

// Facturas, and any value not named in the switch, fall through to lvCliFacturas.
QTreeWidget *TfrmVericarIncongruencias::lista_de_clase(ClaseSinCliente clase) const
{
    switch (clase) {
    case ClaseSinCliente::Recibos:
        return lvCliRecibos;
    case ClaseSinCliente::Creditos:
        return lvCliCreditos;
    case ClaseSinCliente::Facturas:
        break;
    }
    return lvCliFacturas;
}

// Clears the list before refilling it, so it serves both the first fill and the refresh after an
// association.
void TfrmVericarIncongruencias::lleno(ClaseSinCliente clase)
{
    QTreeWidget *l = lista_de_clase(clase);
    l->clear();
    for (const QString &nombre : datos_.nombres_sin_codigo(clase))
        new QTreeWidgetItem(l, {nombre});
}

// Every list is cleared before it is filled, so calling FormCreate again shows fresh data without
// duplicated rows.
void TfrmVericarIncongruencias::FormCreate()
{
    for (const ClaseSinCliente c : kClases)
        lleno(c);
    const Incongruencias::Saldos saldos = datos_.clientes_con_saldos();
    lvSaldosDistintos->clear();
    for (const QString &n : saldos.distintos)
        new QTreeWidgetItem(lvSaldosDistintos, {n});
    lvSaldosNegativos->clear();
    for (const QString &n : saldos.negativos)
        new QTreeWidgetItem(lvSaldosNegativos, {n});
    lvCreditosDistintos->clear();
    for (const Incongruencias::CreditoDistinto &c : datos_.creditos_con_total_distinto()) {
        auto *item = new QTreeWidgetItem(lvCreditosDistintos, {QString::number(c.numero), ancho_fijo(c.total, 10, 2),
                                                               ancho_fijo(c.totalLineas, 10, 2)});
        // The credit's code rides under Qt::UserRole of column 0, while the column shows its
        // number.
        item->setData(0, Qt::UserRole, c.codigo);
        for (int col = 0; col < 3; ++col)
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfrmVericarIncongruencias::popCliFacturasClick()
{
    // The class comes from the visible tab, not from the list that raised the shared menu. For
    // example, on the "Recibos" tab the index is 1, giving ClaseSinCliente::Recibos and
    // lvCliRecibos. qBound keeps a current index of -1 (no tab) at 0, which selects Facturas.
    const ClaseSinCliente clase = kClases[qBound(0, PageControl2->currentIndex(), 2)];
    QTreeWidget *l = lista_de_clase(clase);
    const int fila = fila_elegida(l);
    if (fila < 0)
        return;
    // The name as listed is the key that asocio replaces.
    const QString viejo = l->topLevelItem(fila)->text(0);
    Tmodi_cli picker(this);
    lleno_combo(picker.cmbnombre, cliente_.cargo_combo(false));
    // No client is preselected, so the clerk has to choose one.
    picker.cmbnombre->setCurrentIndex(-1);
    // Cancelling the picker leaves everything unchanged.
    if (orv::dialogs().exec(picker) != QDialog::Accepted)
        return;
    const int codigo = doy_objeto_combo(picker.cmbnombre);
    // A code of 0 or below is rejected before any load is tried. A successful cargo_por_id loads
    // the client into cliente_, whose Nombre is read next.
    if (codigo <= 0 || !cliente_.cargo_por_id(codigo, false)) {
        mensaje_error(QStringLiteral("No se pudo cargar el cliente."));
        return;
    }
    const QString nuevo = cliente_.Nombre;
    if (!confirmo(QStringLiteral("Las facturas de ") + viejo + QStringLiteral(" se asociaran a: ") + nuevo +
                  QStringLiteral(".\r¿Desea continuar?")))
        return;
    // The wait cursor lasts until the end of the method, covering the association and the refill.
    CursorEspera espera;
    datos_.asocio(clase, viejo, codigo, nuevo);
    // Only this class's list is refilled; the balances and credits pages keep what FormCreate last
    // put in them.
    lleno(clase);
}
