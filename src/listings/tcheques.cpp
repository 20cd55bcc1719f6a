// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tcheques.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"
#include "export/tceldas.h"
#include "listings/chequeofechas.h"
#include "listings/impresionlistados.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

// listado_ is a copy owned by the screen, and both buttons read from it.
Tcheques::Tcheques(ListadoCheques listado, QWidget *parent) : QDialog(parent), listado_(listado)
{
    kit::preparo(this, "cheques", QStringLiteral("Cheques Diferidos"));
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Mostrar"));
    Imprimir = kit::boton(this, "Imprimir", QStringLiteral("Imprimir"));
    BitBtn3 = kit::boton(this, "BitBtn3", QStringLiteral("Cancelar"));
    // Enter and Esc both close the screen.
    BitBtn3->setDefault(true);
    // Without these, a focused Mostrar or Imprimir would become the default and take Enter away
    // from Cancelar.
    BitBtn1->setAutoDefault(false);
    Imprimir->setAutoDefault(false);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Desde:"), desde);
    kit::fila(filas, "Label2", QStringLiteral("Hasta fecha de vencimiento:"), hasta);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({BitBtn1, Imprimir, BitBtn3}));
    kit::tamano_cliente(this, {330, 120}, true);

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { BitBtn1Click(); }));
    connect(Imprimir, &QPushButton::clicked, this, manejador([this] { ImprimirClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate's default day sets the period from today to 30 days ahead.
    FormCreate();
}

void Tcheques::FormCreate(const QDate &hoy)
{
    desde->setFecha(hoy);
    hasta->setFecha(hoy.addDays(30));
}

// The title is built from the typed texts, exactly as they appear.
QString Tcheques::titulo() const { return titulo_cheques(desde->text(), hasta->text()); }

QString Tcheques::BitBtn1Click()
{
    // If the dates are refused, nothing is read and an empty path is returned.
    if (kit::rechazo(this, chequeo_fechas(desde, hasta)))
        return QString();
    TCeldas celdas;
    celdas_cheques(celdas, listado_.leo(desde->fecha(), hasta->fecha()), titulo());
    return celdas.MuestroPlanilla();
}

int Tcheques::ImprimirClick()
{
    // Here one message covers every date failure.
    if (kit::rechazo(this, chequeo_fechas(desde, hasta, QStringLiteral("La fecha es incorrecta"))))
        return 0;
    ImpresionListado impresion(QStringLiteral("chequesdiferidos"), QStringLiteral("CHEQUES DIFERIDOS"));
    // The printer is chosen before the cheques are read. Cancelling returns 0 pages.
    const auto destino = orv::dialogs().choosePrinter(QStringLiteral("Imprimir"), QString(), 1, true);
    if (!destino)
        return 0;
    const ChequesDiferidos c = listado_.leo(desde->fecha(), hasta->fecha());
    // An empty period prints nothing and returns 0.
    if (c.filas.isEmpty())
        return 0;
    datos_reporte_cheques(impresion.reporte, c, titulo());
    impresion.imprimo(*destino);
    // The result is the number of pages printed.
    return impresion.paginas();
}
