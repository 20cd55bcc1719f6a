// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/tfrmlistadoestudio.h"

#include "entry/kitformulario.h"
#include "common/lanzador.h"
#include "entry/mensajes.h"
#include "common/settings.h"
#include "entry/controles.h"
#include "listings/asientos.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The settings section and key of the export folder. The constructor reads them, and each
// "Generar" that passes its checks writes them, so the next opening starts at the last folder
// used.
const QString kSeccion = QStringLiteral("CONTADOR");
const QString kClave = QStringLiteral("RUTA_EXPO");

} // namespace

// Objetos holds pointers, so the dialog shares the caller's connections and tables. Those objects
// must outlive it.
TfrmListadoEstudio::TfrmListadoEstudio(const Objetos &o, QWidget *parent, const QDate &hoy) : QDialog(parent), o_(o)
{
    kit::preparo(this, "frmListadoEstudio", QStringLiteral("Listado Estudio"));
    txtRuta = kit::control<QLineEdit>(this, "txtRuta");
    txtDesde = kit::control<kit::EditFecha>(this, "txtDesde");
    txtHasta = kit::control<kit::EditFecha>(this, "txtHasta");
    btnBuscar = kit::boton(this, "btnBuscar", QStringLiteral("Generar"));
    btnBuscar->setDefault(true);

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Ruta del Archivo:"), txtRuta);
    kit::fila(filas, "Label2", QStringLiteral("Desde: "), txtDesde);
    kit::fila(filas, "Label3", QStringLiteral("Hasta: "), txtHasta);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addStretch();
    columna->addLayout(kit::botonera({btnBuscar}));
    kit::tamano_cliente(this, {420, 150});

    txtRuta->setText(leo_ini_registro(QString(), kSeccion, kClave));
    // As in the DGI listing: the first to the last day of the month before hoy's, rolling into the
    // previous year in January.
    const QDate primero(hoy.year(), hoy.month(), 1);
    txtDesde->setFecha(primero.addMonths(-1));
    txtHasta->setFecha(primero.addDays(-1));
    connect(btnBuscar, &QPushButton::clicked, this, manejador([this] { btnBuscarClick(); }));
}

// The checks come first. Then the folder is saved, the button is disabled, the file is generated
// and, on success, the clerk is asked about opening the folder.
void TfrmListadoEstudio::btnBuscarClick()
{
    const QDate d = txtDesde->fecha(), h = txtHasta->fecha();
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo([&] { return d.isValid(); }, txtDesde, QStringLiteral("Fecha desde incorrecta"))
                         .exijo([&] { return h.isValid(); }, txtHasta, QStringLiteral("Fecha hasta incorrecta"))
                         .exijo([&] { return d <= h; }, txtDesde, QStringLiteral("Fecha desde mayor a la fecha hasta"))
                         .primera()))
        return;
    // The folder is saved before the file is made, so it is remembered even when generation then
    // raises.
    grabo_ini_registro(QString(), kSeccion, kClave, txtRuta->text());
    btnBuscar->setEnabled(false);
    // The button comes back whatever happens: a failure is told and the
    // clerk may try again with another folder.
    struct Rehabilito {
        QPushButton *b;
        // The destructor runs on a normal return and also while an exception from generarArchivo
        // unwinds, so the button never stays disabled.
        ~Rehabilito() { b->setEnabled(true); }
    } rehabilito{btnBuscar};
    // Only assigned when generarArchivo returns; if it raises, ultimoArchivo keeps the previous
    // path and the question below is never asked.
    ultimoArchivo = generarArchivo();
    // The && means the folder is opened only after the clerk agrees. It is the typed folder that
    // is opened, not the generated file.
    if (confirmo(QStringLiteral("Archivo generado, ¿Quiere abrir el directorio donde se guardo?")) &&
        !orv::abro_url(QUrl::fromLocalFile(txtRuta->text())))
        mensaje_error(QStringLiteral("No se pudo abrir la carpeta ") + txtRuta->text() +
                      QStringLiteral(": no hay un programa para abrirla"));
}

// Nothing here checks the dates: btnBuscarClick validates them before calling. The dates are read
// again from the controls.
QString TfrmListadoEstudio::generarArchivo()
{
    // The accounts and codes are typed into their tables by hand, also while
    // this workstation runs: the export posts to them as they stand now.
    o_.cuentas->cargo();
    o_.referencias->cargo();
    TAsientos asientos;
    // The entries are built from the documents of the period, using the codes just reloaded; the
    // file is then written with the accounts just reloaded.
    cargo_asientos(asientos, o_.fact, o_.transporte, txtDesde->fecha(), txtHasta->fecha(), *o_.referencias,
                   o_.cantidadPorImporte);
    return asientos.generarTxt(txtRuta->text(), *o_.cuentas);
}
