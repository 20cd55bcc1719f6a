// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tfrmlistadocrtfacturados.h"

#include "billing/reportes.h"
#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/tfrmgenrep.h"
#include "masterdata/empresas.h"
#include "entry/relleno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The companies and reports are held by reference; the company combo stays empty until Cargo_Form.
TfrmListadoCrtFacturados::TfrmListadoCrtFacturados(empresas &listaEmpresas, Reportes &reportes, QWidget *parent)
    : QDialog(parent), empresas_(listaEmpresas), reportes_(reportes)
{
    kit::preparo(this, "frmListadoCrtFacturados", QStringLiteral("Listado de CRTs No Facturados"));
    empresa = kit::control<QComboBox>(this, "empresa");
    fchDesde = kit::control<kit::EditFecha>(this, "fchDesde");
    fchhasta = kit::control<kit::EditFecha>(this, "fchhasta");
    chkFacturados = kit::control<QCheckBox>(this, "chkFacturados");
    chkFacturados->setText(QStringLiteral("Facturados"));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("&Buscar"));
    lvCrts = kit::control<TListViewEx>(this, "lvCrts");
    lvCrts->setHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("Remitente"), QStringLiteral("Destinatario"),
                             QStringLiteral("CRT"), QStringLiteral("Estado"), QStringLiteral("Fecha Emision")});
    // Only the issue date column is given a type (ctDate), so it sorts by date.
    lvCrts->setDataType(5, ctDate);
    lvCrts->setColumnSorted(true);
    lvCrts->setRootIsDecorated(false);
    // Five widths for six columns: "Fecha Emision" keeps its default width.
    const int anchos[] = {200, 230, 230, 85, 105};
    for (int i = 0; i < 5; ++i)
        kit::ancho_columna(lvCrts, i, anchos[i]);
    kit::titulos_enteros(lvCrts);
    btnPlanilla = kit::boton(this, "btnPlanilla", QStringLiteral("&Planilla"));
    btnReporte = kit::boton(this, "btnReporte", QStringLiteral("&Reporte"));
    btnCerrar = kit::boton(this, "btnCerrar", QStringLiteral("Cerrar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Empresa:"), empresa);
    kit::fila(filas, "Label2", QStringLiteral("Desde:"), fchDesde);
    kit::fila(filas, "Label3", QStringLiteral("Hasta:"), fchhasta);
    auto *arriba = new QHBoxLayout;
    arriba->addLayout(filas);
    arriba->addStretch();
    auto *buscar = new QVBoxLayout;
    buscar->addWidget(chkFacturados);
    buscar->addWidget(BitBtn1);
    buscar->addStretch();
    arriba->addLayout(buscar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(lvCrts, 1);
    layout->addLayout(kit::botonera({btnPlanilla, btnReporte, btnCerrar}));
    kit::tamano_cliente(this, {1010, 420});

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(btnPlanilla, &QPushButton::clicked, this, manejador([this] { btnPlanillaClick(); }));
    connect(btnReporte, &QPushButton::clicked, this, manejador([this] { btnReporteClick(); }));
    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmListadoCrtFacturados::Cargo_Form()
{
    lleno_combo(empresa, empresas_.cargo_combo(1));
    // A first empty entry lets the clerk who picked a company list every
    // one again.
    empresa->insertItem(0, QString(), 0);
    // Nothing is chosen at the start; BitBtn1Click reads index -1 as code 0, the same code as the
    // blank entry, so both list every company.
    empresa->setCurrentIndex(-1);
}

QDate TfrmListadoCrtFacturados::limite(const QDate &fecha)
{
    // For example, 5 January 1900 gives QDate(), an open side; 9 January 1900 and later are kept;
    // an invalid date also gives QDate().
    return fecha.isValid() && fecha >= QDate(1900, 1, 9) ? fecha : QDate();
}

void TfrmListadoCrtFacturados::BitBtn1Click()
{
    // A side left blank is open; a mistyped date is told, not taken as
    // open (which would list every CRT on that side).
    const auto valida = [](const kit::EditFecha *e) { return e->vacia() || e->fecha().isValid(); };
    // The bounds are computed before the checks, but they are used only once the checks pass.
    const QDate desde = limite(fchDesde->fecha()), hasta = limite(fchhasta->fecha());
    // On a failing check the function returns before lleno_lista, so the list keeps its previous
    // rows.
    if (kit::rechazo(
            this, kit::Chequeos()
                      .exijo([&] { return valida(fchDesde); }, fchDesde, QStringLiteral("La fecha desde es incorrecta"))
                      .exijo([&] { return valida(fchhasta); }, fchhasta, QStringLiteral("La fecha hasta es incorrecta"))
                      .primera()))
        return;
    // With nothing chosen, 0 is used without asking the combo; the blank entry also yields 0.
    const int codEmpresa = empresa->currentIndex() >= 0 ? doy_objeto_combo(empresa) : 0;
    const bool facturados = chkFacturados->isChecked();
    lleno_lista(lvCrts, factura::filas_lista(reportes_.filas_crts_facturados(codEmpresa, facturados, desde, hasta)));
    // Stored only after the list is filled, so a later tick of the box does not change the title
    // the report gives these rows.
    facturados_ = facturados;
}

// The spreadsheet is built from the rows in the list, not from a new query.
void TfrmListadoCrtFacturados::btnPlanillaClick() { ExportoListaSimpleAPlanilla(listado_de_vista(lvCrts)); }

void TfrmListadoCrtFacturados::btnReporteClick()
{
    // Before any search facturados_ is empty, so the box's current state picks the title.
    const bool facturados = facturados_.value_or(chkFacturados->isChecked());
    GeneroReporteTotales(listado_de_vista(lvCrts),
                         facturados ? QStringLiteral("Listado de CRT Facturados")
                                    : QStringLiteral("Listado de CRT No Facturados"),
                         QString(), {});
}
