// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/relleno.h"
#include "entry/tfrmresguardo.h"

#include "billing/resguardo.h"
#include "entry/combos.h"
#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/mensajes.h"
#include "common/numeros.h"
#include "efactura/efactconfig.h"
#include "entry/avisosenvio_ui.h"
#include "entry/chequeosdialogos.h"
#include "entry/controles.h"
#include "entry/papel.h"
#include "entry/reglasresguardo.h"
#include "entry/trasgrabar.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/tmonedas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Fixed two decimals: 1234.5 gives "1234.50". Used to load the stored base and rate into their
// edits.
QString fijo2(double v) { return QString::number(v, 'f', 2); }

// A control that Tab passes over.
template <class W>
W *sin_tab(W *w)
{
    // Click focus only, so Tab skips the control but a mouse click still reaches it.
    w->setFocusPolicy(Qt::ClickFocus);
    return w;
}

} // namespace

// ---------------------------------------------------------------- TfrmLineaResguardo

TfrmLineaResguardo::TfrmLineaResguardo(QWidget *parent) : QDialog(parent)
{
    kit::preparo(this, "frmLineaResguardo", QStringLiteral("Linea de Resguardo"));
    codigo = kit::control<QLineEdit>(this, "codigo");
    // Four digits, a dash and three digits, with '_' shown for blanks.
    codigo->setInputMask(QStringLiteral("9999-999;_"));
    imponible = new kit::EditImporte(this);
    imponible->setObjectName(QStringLiteral("imponible"));
    tasa = new kit::EditImporte(this);
    tasa->setObjectName(QStringLiteral("tasa"));
    // Read-only: calculo() fills it from the rate and the base, so the clerk cannot type an amount
    // that disagrees with them.
    importe = sin_tab(kit::control<QLineEdit>(this, "importe"));
    importe->setReadOnly(true);
    importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Anulacion = sin_tab(kit::control<QCheckBox>(this, "Anulacion"));
    Anulacion->setText(QStringLiteral("Anulacion"));
    PanelNroResg = kit::control<QGroupBox>(this, "PanelNroResg");
    PanelNroResg->setTitle(QStringLiteral("Resguardo a Anular"));
    // The series and the invoice's number take what the line's columns hold
    // (3 and 250 characters): a longer text would have the whole receipt
    // refused where the engine checks the width.
    SerieResg = edit_mayusculas(PanelNroResg, "SerieResg", 3);
    NroResg = kit::control<QLineEdit>(PanelNroResg, "NroResg");
    GroupFactura = kit::control<QGroupBox>(this, "GroupFactura");
    GroupFactura->setTitle(QStringLiteral("Factura"));
    NumeroFact = kit::control<QLineEdit>(GroupFactura, "NumeroFact");
    NumeroFact->setMaxLength(250);
    SerieFact = edit_mayusculas(GroupFactura, "SerieFact", 3);
    txtFacFec = kit::control<kit::EditFecha>(GroupFactura, "txtFacFec");
    txtDescripcion = kit::control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setMaxLength(250);
    lblCargarDescripcion = kit::control<QLabel>(this, "lblCargarDescripcion");
    lblCargarDescripcion->setText(
        QStringLiteral("<a href=\"#\" style=\"color: blue\">Cargar descripcion completa</a>"));
    lblCargarDescripcion->setCursor(Qt::PointingHandCursor);
    Aceptar = kit::boton(this, "Aceptar", QStringLiteral("&Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = kit::boton(this, "Cancelar", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Codigo Ret.:"), codigo);
    kit::fila(filas, "Label2", QStringLiteral("Imponible:"), imponible);
    auto *conPorcentaje = new QHBoxLayout;
    conPorcentaje->addWidget(tasa);
    conPorcentaje->addWidget(new QLabel(QStringLiteral("%"), this));
    auto *etiquetaTasa = new QLabel(QStringLiteral("Tasa:"), this);
    etiquetaTasa->setObjectName(QStringLiteral("Label3"));
    etiquetaTasa->setBuddy(tasa);
    filas->addRow(etiquetaTasa, conPorcentaje);
    kit::fila(filas, "Label4", QStringLiteral("Importe:"), importe);
    filas->addRow(QString(), Anulacion);
    auto *filasResg = kit::filas();
    kit::fila(filasResg, "Label5", QStringLiteral("Serie:"), SerieResg);
    kit::fila(filasResg, "Label6", QStringLiteral("Numero:"), NroResg);
    PanelNroResg->setLayout(filasResg);
    auto *filasFact = kit::filas();
    kit::fila(filasFact, "Label7", QStringLiteral("Numero:"), NumeroFact);
    kit::fila(filasFact, "Label8", QStringLiteral("Serie:"), SerieFact);
    kit::fila(filasFact, "Label9", QStringLiteral("Fecha"), txtFacFec);
    GroupFactura->setLayout(filasFact);
    auto *filasDesc = kit::filas();
    kit::fila(filasDesc, "Label10", QStringLiteral("Descripcion:"), txtDescripcion);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addWidget(PanelNroResg);
    columna->addWidget(GroupFactura);
    columna->addLayout(filasDesc);
    columna->addWidget(lblCargarDescripcion, 0, Qt::AlignRight);
    columna->addStretch();
    columna->addLayout(kit::botonera({Aceptar, Cancelar}));
    kit::tamano_cliente(this, {430, 330}, true);
    // Kept as the dialog's width after sizing, before the annulment panel is hidden.
    widthDefault = width();
    // Hidden until Anulacion is checked; AnulacionClick shows or hides it.
    PanelNroResg->setVisible(false);

    // The retained amount is recomputed on every keystroke in these edits.
    for (QLineEdit *e : {static_cast<QLineEdit *>(imponible), static_cast<QLineEdit *>(tasa), SerieResg, NroResg})
        connect(e, &QLineEdit::textChanged, this, [this] { calculo(); });
    // A description is offered only when one of these fields is left, not on each keystroke, so a
    // half-typed code is not described.
    for (QLineEdit *e : {codigo, static_cast<QLineEdit *>(imponible), static_cast<QLineEdit *>(tasa)})
        connect(e, &QLineEdit::editingFinished, this, [this] { describo(); });
    connect(Anulacion, &QCheckBox::toggled, this, [this] { AnulacionClick(); });
    connect(lblCargarDescripcion, &QLabel::linkActivated, this, [this] { CargarDescripcionClick(); });
    connect(Aceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLineaResguardo::cargo_form()
{
    // Requires linea to be set. Each field of the line goes into its control.
    codigo->setText(linea->codigo);
    imponible->setImporte(fijo2(linea->imponible));
    tasa->setImporte(fijo2(linea->tasa));
    // Any non-zero indFact loads as an annulment line.
    Anulacion->setChecked(linea->indFact != 0);
    // Called directly because setChecked emits toggled only when the state changes, so the panel
    // might not follow the loaded value otherwise.
    AnulacionClick();
    SerieResg->setText(linea->SerieResguardo);
    // A number of 0 or less shows as an empty field rather than "0".
    NroResg->setText(linea->NroResguardo > 0 ? QString::number(linea->NroResguardo) : QString());
    NumeroFact->setText(linea->FacturaNro);
    SerieFact->setText(linea->FacturaSerie);
    // An invalid stored date shows as an empty date field.
    txtFacFec->setFecha(linea->FacturaFecha.isValid() ? linea->FacturaFecha.date() : QDate());
    txtDescripcion->setText(linea->descripcion);
    // Recomputed once all values are in, so the amount matches the loaded rate and base.
    calculo();
}

void TfrmLineaResguardo::calculo()
{
    // Trimmed because valor_retenido may pad its result.
    importe->setText(valor_retenido(tasa->importe(), imponible->importe()).trimmed());
}

void TfrmLineaResguardo::describo()
{
    // The description offered names the code, rate and base: it follows a
    // correction of them. One the clerk typed or loaded stays.
    if (!txtDescripcion->text().isEmpty() && txtDescripcion->text() != descripcionOfrecida_)
        return;
    // Remembered so a later call can tell the untouched offer from text the clerk typed.
    descripcionOfrecida_ = descripcion_automatica(codigo->text(), tasa->text(), imponible->text());
    txtDescripcion->setText(descripcionOfrecida_);
}

void TfrmLineaResguardo::AnulacionClick() { PanelNroResg->setVisible(Anulacion->isChecked()); }

namespace {

// Gathers the raw texts of the controls. CargarDescripcionClick and AceptarClick's checks both
// work from this one entry.
EntradaLineaResguardo entrada_de(const TfrmLineaResguardo &d)
{
    EntradaLineaResguardo e;
    e.codigo = d.codigo->text();
    e.imponible = d.imponible->text();
    e.tasa = d.tasa->text();
    e.anulacion = d.Anulacion->isChecked();
    e.serieResguardo = d.SerieResg->text();
    e.nroResguardo = d.NroResg->text();
    e.numeroFactura = d.NumeroFact->text();
    e.serieFactura = d.SerieFact->text();
    e.fechaFactura = d.txtFacFec->fecha();
    return e;
}

} // namespace

// The full description differs from descripcionOfrecida_, so describo() will not replace it later.
void TfrmLineaResguardo::CargarDescripcionClick() { txtDescripcion->setText(descripcion_completa(entrada_de(*this))); }

void TfrmLineaResguardo::AceptarClick()
{
    // Field checks run first, then chequeo_linea_resguardo on the gathered entry. Any refusal
    // returns with nothing written to the line.
    if (kit::rechazo(this, kit::Chequeos()
                               .legible(imponible)
                               .legible(tasa, QStringLiteral("La tasa debe ser mayor que 0 y menor o igual que 100"))
                               // A date typed that is none would be dropped:
                               // the line would refer to the invoice without it.
                               .exijo([this] { return txtFacFec->vacia() || txtFacFec->fecha().isValid(); }, txtFacFec,
                                      QStringLiteral("Fecha de factura invalida"))
                               .primera()))
        return;
    const EntradaLineaResguardo e = entrada_de(*this);
    if (kit::rechazo(this, chequeo_linea_resguardo(e)))
        return;
    // Checked before anything is written: a refused line stays as it was.
    if ((!e.numeroFactura.trimmed().isEmpty() || !e.serieFactura.trimmed().isEmpty()) &&
        !linea->seEnviaReferenciaDeFacturaADgi(e.numeroFactura, e.serieFactura) &&
        !confirmo_aviso(QStringLiteral("El numero de factura debe ser numerico y la serie debe ser valida para "
                                       "enviarse como Referencia.\rSe enviara como Referencia Global. ¿Continua?")))
        return;
    LineaResguardo &l = *linea;
    // A code left blank is no code: the mask alone ("-") would go out as a
    // retention code.
    l.codigo = codigo_tecleado(e.codigo);
    // Amounts are parsed from the typed text. An empty or unreadable one takes a
    // default-constructed Dinero.
    l.imponible = importe_tecleado(imponible->importe()).value_or(Dinero()).a_double();
    l.tasa = importe_tecleado(tasa->importe()).value_or(Dinero()).a_double();
    // Taken from the computed read-only field, so the stored amount is the one the clerk saw.
    l.importe = importe_tecleado(importe->text()).value_or(Dinero()).a_double();
    l.FacturaNro = e.numeroFactura;
    l.FacturaSerie = e.serieFactura;
    // No valid date gives a null QDateTime.
    l.FacturaFecha = e.fechaFactura.isValid() ? e.fechaFactura.startOfDay() : QDateTime();
    l.descripcion = txtDescripcion->text();
    // An annulment line gets indFact 9 and the annulled receipt's series and number; a number that
    // is not positive is stored as 0. Otherwise the three are cleared, so unchecking Anulacion
    // drops an earlier reference.
    if (e.anulacion) {
        l.indFact = 9;
        l.NroResguardo = entero_positivo(e.nroResguardo.trimmed()).value_or(0);
        l.SerieResguardo = e.serieResguardo.trimmed();
    } else {
        l.indFact = 0;
        l.NroResguardo = 0;
        l.SerieResguardo.clear();
    }
    accept();
}

// ---------------------------------------------------------------- TfrmResguardo

TfrmResguardo::TfrmResguardo(const Objetos &o, QWidget *parent) : QDialog(parent), o_(o), compartido_(o.resguardo)
{
    // The form edits its own copy. The shared receipt takes it only after a successful save, so
    // Cancel leaves the shared one as it was.
    if (compartido_) {
        copia_ = std::make_unique<Resguardo>(*compartido_);
        o_.resguardo = copia_.get();
    }
    kit::preparo(this, "frmResguardo", QStringLiteral("Resguardo"));
    cmbCliente = kit::control<QComboBox>(this, "cmbCliente");
    mskFecha = kit::control<kit::EditFecha>(this, "mskFecha");
    cmbMoneda = kit::control<QComboBox>(this, "cmbMoneda");
    lista = lista_de(this, "lista",
                     {QStringLiteral("Codigo Retencion"), QStringLiteral("Tipo"), QStringLiteral("Serie"),
                      QStringLiteral("Numero"), QStringLiteral("Imponible"), QStringLiteral("Tasa"),
                      QStringLiteral("Importe Retenido")});
    // Pixel widths for the seven columns, in header order.
    const int anchos[] = {120, 120, 60, 100, 120, 60, 120};
    for (int i = 0; i < 7; ++i)
        kit::ancho_columna(lista, i, anchos[i]);
    for (int i : {1, 2})
        lista->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    for (int i : {3, 4, 5, 6})
        lista->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    PopupMenu1 = menu_de(lista, "PopupMenu1");
    Agregar = PopupMenu1->addAction(QStringLiteral("Agregar"));
    Agregar->setObjectName(QStringLiteral("Agregar"));
    Modificar = PopupMenu1->addAction(QStringLiteral("Modificar"));
    Modificar->setObjectName(QStringLiteral("Modificar"));
    PopupMenu1->addSeparator();
    Eliminar = PopupMenu1->addAction(QStringLiteral("Eliminar"));
    Eliminar->setObjectName(QStringLiteral("Eliminar"));
    total = sin_tab(kit::control<QLineEdit>(this, "total"));
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    adenda = kit::control<QPlainTextEdit>(this, "adenda");
    adenda->setTabChangesFocus(true);
    btnAceptar = kit::boton(this, "btnAceptar", QStringLiteral("&Aceptar"));
    btnAceptar->setDefault(true);
    btnCancelar = kit::boton(this, "btnCancelar", QStringLiteral("Cancelar"));

    auto *filas = kit::filas();
    kit::fila(filas, "Label1", QStringLiteral("Cliente:"), cmbCliente);
    kit::fila(filas, "Label2", QStringLiteral("Fecha:"), mskFecha);
    kit::fila(filas, "Label3", QStringLiteral("Moneda:"), cmbMoneda);
    auto *filaTotal = kit::filas();
    kit::fila(filaTotal, "Label4", QStringLiteral("Total:"), total);
    auto *grupo = kit::control<QGroupBox>(this, "GroupBox1");
    grupo->setTitle(QStringLiteral("Adenda"));
    (new QVBoxLayout(grupo))->addWidget(adenda);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(filas);
    columna->addWidget(lista, 2);
    columna->addLayout(filaTotal);
    columna->addWidget(grupo, 1);
    columna->addLayout(kit::botonera({btnAceptar, btnCancelar}));
    kit::tamano_cliente(this, {760, 480});

    lleno_combo(cmbCliente, o_.clientes->cargo_combo_factura());
    cmbCliente->setCurrentIndex(-1);
    lleno_combo(cmbMoneda, o_.monedas->cargo_monedas_fact());
    ordeno_combo(cmbMoneda);
    cmbMoneda->setCurrentIndex(-1);
    mskFecha->setFecha(QDate::currentDate());

    // activated fires only on the clerk's choice, not on the setCurrentIndex calls in cargo_form.
    // Loading a stored receipt therefore keeps its addenda.
    connect(cmbCliente, &QComboBox::activated, this, manejador([this] { cargo_adenda_por_defecto(); }));
    connect(cmbMoneda, &QComboBox::activated, this, manejador([this] { cargo_adenda_por_defecto(); }));
    connect(Agregar, &QAction::triggered, this, manejador([this] { AgregarClick(); }));
    connect(Modificar, &QAction::triggered, this, manejador([this] { ModificarClick(); }));
    connect(Eliminar, &QAction::triggered, this, manejador([this] { EliminarClick(); }));
    // A double click edits the line, as Modificar does.
    connect(lista, &QTreeWidget::itemDoubleClicked, this, manejador([this] { ModificarClick(); }));
    connect(btnAceptar, &QPushButton::clicked, this, manejador([this] { AceptarClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmResguardo::~TfrmResguardo() = default;

void TfrmResguardo::cargo_form()
{
    // Each load starts from the shared receipt's current state, discarding earlier edits to the
    // copy.
    if (compartido_)
        copia_->tomo_documento(*compartido_);
    Resguardo &r = *o_.resguardo;
    selecciono_objeto_combo(r.Cliente, cmbCliente);
    // A client no longer billed is not in the list: a stored receipt still
    // shows its own.
    if (cmbCliente->currentIndex() < 0 && r.Cliente > 0 && r.Codigo > 0) {
        agrego_item_combo(cmbCliente, o_.clientes->doy_nombre(r.Cliente).toUpper(), r.Cliente);
        selecciono_objeto_combo(r.Cliente, cmbCliente);
    }
    mskFecha->setFecha(r.Fecha.date());
    // By code: two currencies may share a name. One no longer offered for
    // invoicing: a stored receipt still shows it.
    selecciono_o_agrego(cmbMoneda, r.Moneda, r.Codigo > 0 ? o_.monedas->doy_nombre(r.Moneda) : QString());
    for (const QString &l : std::as_const(r.Adenda))
        adenda->appendPlainText(l);
    // A stored receipt is view-only: no accept, no line edits, and Cancel becomes Cerrar.
    if (r.Codigo > 0) {
        cmbCliente->setEnabled(false);
        cmbMoneda->setEnabled(false);
        btnAceptar->setEnabled(false);
        lista->setEnabled(false);
        mskFecha->setReadOnly(true);
        adenda->setReadOnly(true);
        btnCancelar->setText(QStringLiteral("Cerrar"));
    } else {
        // A new or duplicated receipt opens with the rule's lines, when
        // there are any, in place of what was stored.
        propuesta_ = propuesta_adenda();
        if (!propuesta_.isEmpty())
            adenda->setPlainText(propuesta_.join(u'\n'));
    }
    refresco_lista();
}

QStringList TfrmResguardo::propuesta_adenda()
{
    // By the item's code: the combo shows the names upper-cased, which a
    // look-up by name would not find for a client stored in mixed case.
    o_.clientes->inicializo();
    o_.clientes->cargo_por_id(doy_objeto_combo(cmbCliente), false);
    // A currency of 0 is used while none is chosen.
    const int moneda = cmbMoneda->currentIndex() >= 0 ? doy_objeto_combo(cmbMoneda) : 0;
    // The rule is looked up with the currency and the country of the client just loaded.
    return o_.config->seteo_Adenda(QStringLiteral("182"), moneda, o_.clientes->Pais, 1);
}

void TfrmResguardo::cargo_adenda_por_defecto()
{
    // The rule's lines of the former choice give way to those of the new
    // one (none, when no rule applies); what the clerk typed stays after
    // them.
    repongo_adenda(adenda, propuesta_, propuesta_adenda());
}

bool TfrmResguardo::edito_linea(LineaResguardo *l)
{
    // The dialog edits the line in place; the line stays owned by Lineas.
    TfrmLineaResguardo d(this);
    d.linea = l;
    d.cargo_form();
    return orv::dialogs().exec(d) == QDialog::Accepted;
}

void TfrmResguardo::AgregarClick()
{
    // The line is added before the dialog so the dialog can write into it. For example, with 3
    // lines the new one is index 3, and a cancel deletes index 3.
    LineaResguardo *l = o_.resguardo->Lineas.add();
    if (!edito_linea(l))
        o_.resguardo->Lineas.Delete(o_.resguardo->Lineas.Count() - 1);
    refresco_lista();
}

void TfrmResguardo::ModificarClick()
{
    LineaResguardo *l = o_.resguardo->Lineas.get_item(fila_elegida(lista));
    if (!l)
        return;
    // On cancel nothing was written to the line, so the list needs no refresh.
    if (edito_linea(l))
        refresco_lista();
}

void TfrmResguardo::EliminarClick()
{
    const int i = fila_elegida(lista);
    if (i < 0)
        return;
    // Row i of the list is line i, because refresco_lista builds one row per line in order.
    o_.resguardo->Lineas.Delete(i);
    refresco_lista();
}

void TfrmResguardo::refresco_lista()
{
    lista->clear();
    for (const LineaResguardo &l : o_.resguardo->Lineas) {
        // Columns: code, kind, series, number, base, rate and retained amount.
        QStringList t{l.codigo};
        // A line counts as an annulment by NroResguardo > 0, not by indFact.
        if (l.NroResguardo > 0)
            t << QStringLiteral("ANULA RESGUARDO") << l.SerieResguardo << QString::number(l.NroResguardo);
        else if (!l.FacturaNro.isEmpty())
            t << QStringLiteral("FACTURA") << l.FacturaSerie << l.FacturaNro;
        else
            t << QStringLiteral("---") << QStringLiteral("---") << QStringLiteral("---");
        // A line that annuls another receipt shows what it takes off, as the
        // total under the list counts it.
        t << FormatFloat(QStringLiteral("#,##0.00"), l.imponible) << FormatFloat(QStringLiteral("##0.00"), l.tasa)
          << FormatFloat(QStringLiteral("#,##0.00"), l.importe_retenido().a_double());
        auto *fila = new QTreeWidgetItem(lista, t);
        for (int i : {1, 2})
            fila->setTextAlignment(i, Qt::AlignCenter);
        for (int i : {3, 4, 5, 6})
            fila->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The total is the sum the lines give, the same value AceptarClick stores in r.Total.
    total->setText(FormatFloat(QStringLiteral("#,##0.00"), o_.resguardo->Lineas.total().a_double()));
}

void TfrmResguardo::AceptarClick()
{
    Resguardo &r = *o_.resguardo;
    // A receipt needs a client, a valid date, a currency and at least one line. The first failing
    // check is the one reported.
    if (kit::rechazo(this,
                     kit::Chequeos()
                         .exijo([&] { return cmbCliente->currentIndex() >= 0; }, cmbCliente,
                                QStringLiteral("Debe seleccionar Cliente"))
                         .exijo([&] { return mskFecha->fecha().isValid(); }, mskFecha, QStringLiteral("Fecha Invalida"))
                         .exijo([&] { return cmbMoneda->currentIndex() >= 0; }, cmbMoneda,
                                QStringLiteral("Debe seleccionar Moneda"))
                         .exijo([&] { return !r.Lineas.vacia(); }, lista,
                                QStringLiteral("Debe tener al menos una linea el Resguardo"))
                         .primera()))
        return;
    o_.clientes->inicializo();
    o_.clientes->cargo_por_id(doy_objeto_combo(cmbCliente), false);
    // In environment 2 the client's data must pass validar_datos_dgi. Each missing item is shown
    // as information, and the receipt is not issued.
    if (o_.config->Ambiente == 2 && !o_.clientes->validar_datos_dgi([](const QString &falta) {
            orv::dialogs().message(orv::MsgKind::Information, QCoreApplication::applicationName(), falta,
                                   orv::MsgButtons::Ok);
        }))
        return;
    // Written into the copy only after all checks. A refused confirmation leaves them there, but
    // the next Accept writes them again.
    r.Cliente = doy_objeto_combo(cmbCliente);
    r.Fecha = mskFecha->fecha().startOfDay();
    r.Moneda = doy_objeto_combo(cmbMoneda);
    r.Total = r.Lineas.total().a_double();
    r.NomUsrFact = nombreUsuario;
    const QString texto = adenda->toPlainText();
    r.Adenda = texto.isEmpty() ? QStringList() : texto.split(u'\n');
    if (!confirmo(QStringLiteral("Confirma Emision de Resguardo?")))
        return;
    // A receipt that could not be saved keeps the form open with its lines;
    // why is told now that nothing is open.
    // Numbered now, it has only the PDF its sending writes: a file of that
    // name from before is another receipt's numbered alike. A site that
    // sends no CFE writes none.
    bool pdfPropio = o_.config->Ambiente > 0;
    r.alEnviar = [&pdfPropio](const ESobre::Envio &envio) {
        pdfPropio = envio.pdfEscrito;
        muestro_envio(envio);
    };
    // The callback captures pdfPropio, a local of this call, by reference. The guard clears
    // alEnviar on every way out so no later sending reaches it.
    const auto suelto = qScopeGuard([&r] { r.alEnviar = nullptr; });
    const Resguardo::Grabacion g = r.salvo(true);
    // A failed save keeps the form open with its lines, and each notice is shown as information.
    if (!g) {
        for (const QString &aviso : g.avisos)
            informo(aviso);
        return;
    }
    // Only a saved receipt reaches the shared one.
    if (compartido_)
        compartido_->tomo_documento(r);
    // Reports in order: the issue message, then the errors, then the other reports.
    if (!g.emitido.isEmpty())
        informo(g.emitido);
    for (const QString &error : g.avisos)
        mensaje_error(error);
    for (const QString &informe : g.informes)
        informo(informe);
    tras_grabar(texto_grabado(DocumentoGrabado::Resguardo, r.Serie, r.Nro),
                {{QStringLiteral("no se pudo imprimir"), [&] {
                      if (!confirmo(QStringLiteral("Quiere imprimirla ahora?")))
                          return;
                      // A printer chooser cancelled prints nothing (the print
                      // would ask again for a printer with no name).
                      const QString impresora = impresora_factura();
                      // No printer chosen means nothing is printed.
                      if (impresora.isEmpty())
                          return;
                      // With no PDF of its own, printing is refused with a message naming
                      // r.ruta_pdf().
                      const QString falla =
                          pdfPropio ? r.imprimir_Resguardo(r.Codigo, o_.configuracion->numcopias(), false, impresora)
                                    : QStringLiteral("No se encontro archivo ") + r.ruta_pdf();
                      if (!falla.isEmpty())
                          mensaje_error(falla);
                  }}});
    accept();
}
