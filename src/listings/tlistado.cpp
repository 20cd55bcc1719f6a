// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "listings/tlistado.h"

#include "entry/combos.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "entry/controles.h"
#include "entry/tlistviewex.h"
#include "export/listadovista.h"
#include "export/planillalistado.h"
#include "export/reportehtml.h"
#include "export/telijocolumnas.h"
#include "listings/busquedafacturas.h"
#include "listings/columnaslista.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/tmonedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The buddy is the control that takes the focus through the label's shortcut.
QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, QWidget *control)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setText(texto);
    l->setBuddy(control);
    return l;
}

} // namespace

Tlistado::Tlistado(const ObjetosEntrada &objetos, QWidget *parent) : QDialog(parent), o_(objetos)
{
    kit::preparo(this, "listado", QStringLiteral("Facturas"));
    moneda = kit::control<QComboBox>(this, "moneda");
    clientes = kit::control<QComboBox>(this, "clientes");
    desde = kit::control<kit::EditFecha>(this, "desde");
    hasta = kit::control<kit::EditFecha>(this, "hasta");
    saldoal = kit::control<kit::EditFecha>(this, "saldoal");
    consaldo = kit::control<QCheckBox>(this, "consaldo");
    consaldo->setText(QStringLiteral("Con Saldo"));
    BitBtn1 = kit::boton(this, "BitBtn1", QStringLiteral("Buscar"));
    BitBtn1->setDefault(true);
    lista = kit::control<TListViewEx>(this, "lista");
    preparo_lista(lista, columnas_listado());
    // Several rows can be selected at once.
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnVistaPrevia = kit::boton(this, "btnVistaPrevia", QStringLiteral("Vista previa"));
    btnExcel = kit::boton(this, "btnExcel", QStringLiteral("Excel"));
    BitBtn2 = kit::boton(this, "BitBtn2", QStringLiteral("&Cancelar"));

    auto *filtros = new QGridLayout;
    filtros->addWidget(etiqueta(this, "Label1", QStringLiteral("Moneda: "), moneda), 0, 0);
    filtros->addWidget(moneda, 0, 1);
    filtros->addWidget(etiqueta(this, "Label2", QStringLiteral("Cliente: "), clientes), 0, 2);
    filtros->addWidget(clientes, 0, 3);
    auto *emision = new QHBoxLayout;
    emision->addWidget(desde);
    emision->addWidget(hasta);
    filtros->addWidget(etiqueta(this, "Label3", QStringLiteral("Emision: "), desde), 1, 0);
    filtros->addLayout(emision, 1, 1);
    auto *saldo = new QHBoxLayout;
    saldo->addWidget(saldoal);
    saldo->addWidget(consaldo);
    saldo->addStretch();
    saldo->addWidget(BitBtn1);
    filtros->addWidget(etiqueta(this, "Label4", QStringLiteral("Saldo al: "), saldoal), 1, 2);
    filtros->addLayout(saldo, 1, 3);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 2);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(lista, 1);
    columna->addLayout(kit::botonera({btnVistaPrevia, btnExcel, BitBtn2}));
    kit::tamano_cliente(this, {980, 480});

    // Filled before the buttons are connected, so no handler runs on a half-built screen.
    cargo_form();
    consaldo->setFocus();

    connect(BitBtn1, &QPushButton::clicked, this, manejador([this] { ToolButton3Click(); }));
    connect(btnVistaPrevia, &QPushButton::clicked, this, manejador([this] { btnVistaPreviaClick(); }));
    connect(btnExcel, &QPushButton::clicked, this, manejador([this] { btnExcelClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// buscado_ is reset together with the rows, so the outputs take their headings from the current
// filters until the next search.
void Tlistado::cargo_form(const QDate &hoy)
{
    lista->clear();
    buscado_.reset();
    lleno_combo(clientes, o_.clientes->cargo_combo_factura());
    // The blank entry carries code 0, the same code the search passes when no entry is chosen.
    clientes->addItem(QString(), 0);
    ordeno_combo(clientes);
    clientes->setCurrentIndex(-1);
    lleno_combo(moneda, o_.monedas->cargo_monedas_fact());
    ordeno_combo(moneda);
    moneda->setCurrentIndex(-1);
    // Example: with hoy on 10 March, desde is 5 March and hasta is 10 March.
    desde->setFecha(hoy.addDays(-5));
    hasta->setFecha(hoy);
    saldoal->setFecha(hoy);
}

void Tlistado::ToolButton3Click()
{
    // Refused when the dates fail chequeo_listado or no currency is chosen; in that case the list
    // and buscado_ keep what the previous search left.
    if (kit::rechazo(this,
                     chequeo_listado(desde->fecha(), hasta->fecha(), saldoal->fecha(), moneda->currentIndex() >= 0)))
        return;
    // The client by the code its entry carries: the entries show the names
    // in upper case, which need not be how the client master spells them.
    const int cliente = clientes->currentIndex() >= 0 ? doy_objeto_combo(clientes) : 0;
    lleno_lista(lista,
                facturas_del_periodo(*o_.reportes, desde->fecha(), hasta->fecha(), saldoal->fecha(), cliente,
                                     doy_objeto_combo(moneda), consaldo->isChecked()),
                kFilasTotalesListado);
    // The headings are captured now, so later edits to the filters do not retitle the rows this
    // search produced.
    buscado_ = textos_listado(o_.configuracion->nombre_empresa, clientes->currentText(), moneda->currentText(),
                              desde->text(), hasta->text());
}

QString Tlistado::genero_listado(bool vistaPrevia)
{
    // More than kFilasSinPreguntar rows asks the clerk first; declining writes nothing and returns
    // an empty path.
    if (lista->topLevelItemCount() > kFilasSinPreguntar && !confirmo_aviso(kPreguntaFilas))
        return QString();
    const orv::Listado elegida = ElijoColumnasReporte(listado_de_vista(lista));
    // Before any search, the headings are taken from whatever the filters hold at this moment.
    const TextosListado t = buscado_ ? *buscado_
                                     : textos_listado(o_.configuracion->nombre_empresa, clientes->currentText(),
                                                      moneda->currentText(), desde->text(), hasta->text());
    if (vistaPrevia)
        return GeneroReporteHTML(t.titulo, t.subtitulo, {elegida}, {kTablaCompleta}, {t.periodo}, true);
    return ExportoListaAPlanilla(elegida, t.cabeceras, t.titulo);
}
