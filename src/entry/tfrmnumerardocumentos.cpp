// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tfrmnumerardocumentos.h"

#include "billing/credito.h"
#include "billing/factura.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "efactura/enumeracion.h"
#include "entry/avisosenvio_ui.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "masterdata/clientes.h"
#include "masterdata/tmonedas.h"
#include "entry/relleno.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column indices of the list, in the order of the header labels set below: cFecha is 0 and
// cReferencia is 5. The cFecha column also carries each row's check box and its result icon.
enum Columna { cFecha, cNumero, cCliente, cTipo, cTotal, cReferencia };
// Indices into lista->SmallImages. The constructor stores an empty icon at 0, the error icon at 1
// and the ok icon at 2, so these values must keep that order.
enum Imagen { iNoNumerado = 1, iNumerado = 2 };

} // namespace

TfrmNumerarDocumentos::TfrmNumerarDocumentos(const Objetos &o, QWidget *parent) : QDialog(parent), o_(o)
{
    kit::preparo(this, "frmNumerarDocumentos", QStringLiteral("Numerar documentos"));
    cboClientes = kit::control<QComboBox>(this, "cboClientes");
    cboMonedas = kit::control<QComboBox>(this, "cboMonedas");
    btnBuscar = kit::boton(this, "btnBuscar", QStringLiteral("Buscar"));
    lista = kit::control<TListViewEx>(this, "lista");
    btnNumerar = kit::boton(this, "btnNumerar", QStringLiteral("Numerar"));
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));

    lista->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Numero"), QStringLiteral("Cliente"),
                            QStringLiteral("Tipo"), QStringLiteral("Total"), QStringLiteral("Referencia")});
    // Pixel widths for the six columns, in Columna order. The loop bound of 6 must match both this
    // array and the header labels.
    const int anchos[] = {105, 100, 280, 150, 100, 100};
    for (int i = 0; i < 6; ++i)
        lista->setColumnWidth(i, anchos[i]);
    // Header alignment only. Rows are new items after every search, so btnBuscarClick aligns them
    // again.
    for (int i : {cNumero, cTotal, cReferencia})
        lista->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    lista->headerItem()->setTextAlignment(cTipo, Qt::AlignCenter);
    lista->setDataType(cFecha, ctDate);
    lista->setDataType(cNumero, ctNumber);
    lista->setDataType(cTotal, ctNumber);
    lista->setColumnSorted(true);
    lista->setRootIsDecorated(false);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Slot 0 stays empty so that iNoNumerado (1) and iNumerado (2) index the error and ok icons
    // directly.
    lista->SmallImages = {QIcon(), kit::icono("dialog-error", QStyle::SP_MessageBoxCritical),
                          kit::icono("emblem-ok", QStyle::SP_DialogApplyButton)};

    auto *filtro = new QHBoxLayout;
    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente"), cboClientes);
    kit::fila(filas, "Label2", QStringLiteral("Moneda"), cboMonedas);
    filtro->addLayout(filas, 1);
    filtro->addWidget(btnBuscar, 0, Qt::AlignBottom);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtro);
    columna->addWidget(lista, 1);
    columna->addLayout(kit::botonera({btnNumerar, btnCancelar}));
    kit::tamano_cliente(this, {860, 420});

    // Both are sorted lists.
    if (o_.clientes)
        lleno_combo(cboClientes, o_.clientes->cargo_combo_factura());
    ordeno_combo(cboClientes);
    // No client is chosen at first. While the index is -1, btnBuscarClick passes 0 as the client.
    cboClientes->setCurrentIndex(-1);
    if (o_.monedas)
        lleno_combo(cboMonedas, o_.monedas->cargo_monedas_fact());
    ordeno_combo(cboMonedas);
    cboMonedas->setCurrentIndex(-1);
    // Numerar stays off until a search yields at least one row.
    btnNumerar->setEnabled(false);

    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
    connect(btnNumerar, &QPushButton::clicked, this, manejador([this] { btnNumerarClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Only chooses the kind of document. The list is filled on the next Buscar, so call this before
// the first search.
void TfrmNumerarDocumentos::cargo_form(bool facturas) { verFacturas = facturas; }

void TfrmNumerarDocumentos::btnBuscarClick()
{
    // An unchosen combo gives 0. For example, with only a currency chosen the search runs with cli
    // = 0 and mon = that currency's code.
    const int cli = cboClientes->currentIndex() >= 0 ? doy_objeto_combo(cboClientes) : 0;
    const int mon = cboMonedas->currentIndex() >= 0 ? doy_objeto_combo(cboMonedas) : 0;
    // Invoices come through factura::filas_lista. Credit notes load their rows straight from
    // credito.
    if (verFacturas)
        lleno_lista(lista, factura::filas_lista(o_.facturas->filas_no_numeradas(cli, mon), true));
    else
        lleno_lista(lista, o_.creditos->cargo_lv_no_numeradas(cli, mon));
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = lista->topLevelItem(i);
        // Every fresh row starts unchecked. The clerk checks the ones to number.
        fila->setCheckState(cFecha, Qt::Unchecked);
        for (int c : {cNumero, cTotal, cReferencia})
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        fila->setTextAlignment(cTipo, Qt::AlignCenter);
    }
    btnNumerar->setEnabled(lista->topLevelItemCount() > 0);
}

int TfrmNumerarDocumentos::numero_fila(QTreeWidgetItem *fila)
{
    // The reference column holds the document's code. Text that is not a number gives 0.
    const int cod = fila->text(cReferencia).toInt();
    int nro = 0;
    muestro_error_y_sigo(QString(), [&] {
        try {
            if (verFacturas) {
                // The object is reset and its last sending cleared before each row, so a previous
                // row's document or sending result cannot carry over to this one.
                o_.facturas->inicializar();
                o_.facturas->ultimoEnvio = {};
                // A document that does not load, or already has a number (numero > 0), is not
                // numbered and returns 0. For example, a row found by a search and then numbered
                // elsewhere ends with the error icon.
                if (o_.facturas->cargo1(cod) && o_.facturas->numero <= 0 && !o_.facturas->numerar(nro))
                    nro = 0;
                muestro_envio(o_.facturas->ultimoEnvio);
            } else {
                o_.creditos->inicializo();
                o_.creditos->ultimoEnvio = {};
                if (o_.creditos->cargo(cod) && o_.creditos->numero <= 0 && !o_.creditos->numerar(nro))
                    nro = 0;
                muestro_envio(o_.creditos->ultimoEnvio);
            }
        } catch (const ESinCae &e) {
            // No CAE range had a number: told as information, the next row goes on.
            nro = 0;
            informo(e.message());
        }
    });
    // The value is 0 unless numerar succeeded.
    return nro;
}

void TfrmNumerarDocumentos::btnNumerarClick()
{
    if (lista->topLevelItemCount() == 0)
        return;
    btnNumerar->setEnabled(false);
    // A search would empty the list of the rows checked and not yet reached.
    btnBuscar->setEnabled(false);
    cerrado_ = false;
    // Between rows the form answers the clerk; once it is closed (Escape,
    // "Cancelar", the window's button) the rows left keep their documents
    // unnumbered. The rows go in the order the list has now: a click on a
    // column's header meanwhile sorts what is shown, not what is left to do.
    QList<QTreeWidgetItem *> filas;
    // The rows are copied before the loop because processEvents below lets a header click re-sort
    // the live list while numbering goes on.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        filas << lista->topLevelItem(i);
    for (QTreeWidgetItem *fila : std::as_const(filas)) {
        // Checked before each row: done() sets cerrado_ when the dialog closes during
        // processEvents.
        if (cerrado_)
            break;
        if (fila->checkState(cFecha) != Qt::Checked)
            continue;
        const int nro = numero_fila(fila);
        if (nro > 0) {
            fila->setText(cNumero, QString::number(nro));
            // The numbered row is unchecked so that a second Numerar click skips it.
            fila->setCheckState(cFecha, Qt::Unchecked);
            fila->setIcon(cFecha, lista->SmallImages.value(iNumerado));
        } else {
            fila->setIcon(cFecha, lista->SmallImages.value(iNoNumerado));
        }
        // Lets the clerk close the form or sort the list between rows, and shows each row's icon
        // as soon as it is set.
        QApplication::processEvents();
        repaint();
    }
    // Both buttons come back only after the loop, so no search can empty the list mid-run.
    btnBuscar->setEnabled(true);
    btnNumerar->setEnabled(true);
}

void TfrmNumerarDocumentos::done(int resultado)
{
    // Accept, reject, Escape and the window's close button all end in done(). Setting the flag
    // here stops the numbering loop for every way of closing.
    cerrado_ = true;
    QDialog::done(resultado);
}
