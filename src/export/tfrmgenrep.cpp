// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/tfrmgenrep.h"

#include "entry/dialogs.h"
#include "entry/kitformulario.h"
#include "entry/controles.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLabel *panel(QWidget *padre, const char *nombre, const QString &texto, int puntos)
{
    auto *l = kit::control<QLabel>(padre, nombre);
    l->setTextFormat(Qt::PlainText); // a title is shown as written, never as markup
    l->setText(texto);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setFont(kit::fuente(puntos));
    l->setMargin(4);
    return l;
}

QIcon si() { return kit::icono("dialog-ok-apply", QStyle::SP_DialogApplyButton); }
QIcon no() { return kit::icono("dialog-cancel", QStyle::SP_DialogCancelButton); }

} // namespace

TfrmGenRep::TfrmGenRep(const orv::Listado &lista, const QString &titulo, const QString &subtitulo,
                       const QStringList &numericas, QWidget *parent)
    : QDialog(parent), lista_(lista), campos_(campos_totales(lista, numericas))
{
    kit::preparo(this, "frmGenRep", QStringLiteral("Reporte"));
    pnlTitulo = panel(this, "pnlTitulo", titulo, 10);
    QFont negrita = pnlTitulo->font();
    negrita.setBold(true);
    pnlTitulo->setFont(negrita);
    pnlDetalle = panel(this, "pnlDetalle", subtitulo, 8);
    LstCampos =
        lista_de(this, "LstCampos", {QStringLiteral("Campo"), QStringLiteral("Total"), QStringLiteral("Promedio")});
    LstCampos->header()->setSectionsClickable(false);
    LstCampos->setColumnWidth(0, 150);
    LstCampos->setColumnWidth(1, 100);
    LstCampos->setColumnWidth(2, 100);
    LstCampos->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    LstCampos->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    chkNumReg = kit::control<QCheckBox>(this, "chkNumReg");
    chkNumReg->setText(QStringLiteral("Mostrar número de registro"));
    btnOK = kit::boton(this, "btnOK", QStringLiteral("&Aceptar"));
    btnCancel = kit::boton(this, "btnCancel", QStringLiteral("&Cancelar"));
    btnOK->setDefault(true);
    StatusBar1 = kit::control<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Botón derecho: listar, suma y promedio."));
    mnuVer = menu_de(LstCampos, "mnuVer");
    Listar = mnuVer->addAction(QStringLiteral("Listar"));
    Listar->setObjectName(QStringLiteral("Listar"));
    MostrarSuma = mnuVer->addAction(QStringLiteral("Mostrar suma"));
    MostrarSuma->setObjectName(QStringLiteral("MostrarSuma"));
    MostrarPromedio = mnuVer->addAction(QStringLiteral("Mostrar promedio"));
    MostrarPromedio->setObjectName(QStringLiteral("MostrarPromedio"));
    for (QAction *a : {Listar, MostrarSuma, MostrarPromedio})
        a->setCheckable(true);

    for (int i = 0; i < campos_.size(); ++i) {
        auto *item = new QTreeWidgetItem(LstCampos);
        item->setText(0, campos_[i].titulo);
        item->setText(1, campos_[i].textoSuma);
        item->setText(2, campos_[i].textoPromedio);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        muestro(i);
    }

    auto *layout = new QVBoxLayout(this);
    auto *arriba = new QVBoxLayout;
    arriba->setSpacing(2);
    arriba->addWidget(pnlTitulo);
    arriba->addWidget(pnlDetalle);
    layout->addLayout(arriba);
    layout->addWidget(LstCampos, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(chkNumReg);
    abajo->addStretch();
    abajo->addLayout(kit::botonera({btnOK, btnCancel}));
    layout->addLayout(abajo);
    layout->addWidget(StatusBar1);
    kit::tamano_cliente(this, {400, 360});

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Listar, &QAction::triggered, this, manejador([this] { ListarClick(); }));
    connect(MostrarSuma, &QAction::triggered, this, manejador([this] { MostrarSumaClick(); }));
    connect(MostrarPromedio, &QAction::triggered, this, manejador([this] { MostrarPromedioClick(); }));
    connect(mnuVer, &QMenu::aboutToShow, this, manejador([this] { mnuVerPopup(); }));
    connect(LstCampos, &QTreeWidget::itemDoubleClicked, this, manejador([this] { LstCamposDblClick(); }));
}

void TfrmGenRep::muestro(int fila)
{
    QTreeWidgetItem *item = LstCampos->topLevelItem(fila);
    const CampoTotales &c = campos_[fila];
    item->setIcon(0, c.listado ? si() : no());
    item->setIcon(1, c.numerico ? (c.mostrarSuma ? si() : no()) : QIcon());
    item->setIcon(2, c.numerico ? (c.mostrarPromedio ? si() : no()) : QIcon());
}

void TfrmGenRep::ListarClick()
{
    const int f = fila_elegida(LstCampos);
    if (f < 0)
        return;
    campos_[f].listado = !campos_[f].listado;
    muestro(f);
}

void TfrmGenRep::MostrarSumaClick()
{
    const int f = fila_elegida(LstCampos);
    if (f < 0 || !campos_[f].numerico)
        return;
    campos_[f].mostrarSuma = !campos_[f].mostrarSuma;
    muestro(f);
}

void TfrmGenRep::MostrarPromedioClick()
{
    const int f = fila_elegida(LstCampos);
    if (f < 0 || !campos_[f].numerico)
        return;
    campos_[f].mostrarPromedio = !campos_[f].mostrarPromedio;
    muestro(f);
}

void TfrmGenRep::LstCamposDblClick()
{
    const int f = fila_elegida(LstCampos);
    if (f < 0)
        return;
    ListarClick();
    if (!campos_[f].listado && campos_[f].numerico) {
        campos_[f].mostrarSuma = false;
        campos_[f].mostrarPromedio = false;
        muestro(f);
    }
}

void TfrmGenRep::mnuVerPopup()
{
    const int f = fila_elegida(LstCampos);
    const bool hay = f >= 0;
    const bool numerico = hay && campos_[f].numerico;
    for (QAction *a : {Listar, MostrarSuma, MostrarPromedio})
        a->setEnabled(hay);
    Listar->setChecked(hay && campos_[f].listado);
    MostrarSuma->setChecked(numerico && campos_[f].mostrarSuma);
    MostrarSuma->setVisible(numerico);
    MostrarPromedio->setChecked(numerico && campos_[f].mostrarPromedio);
    MostrarPromedio->setVisible(numerico);
}

QString TfrmGenRep::genero_reporte(bool abrir) const
{
    return escribo_reporte_totales(pnlTitulo->text(), pnlDetalle->text(), lista_, campos_, chkNumReg->isChecked(),
                                   abrir);
}

QString GeneroReporteTotales(const orv::Listado &lista, const QString &titulo, const QString &subtitulo,
                             const QStringList &numericas)
{
    TfrmGenRep form(lista, titulo, subtitulo, numericas);
    if (orv::dialogs().exec(form) != QDialog::Accepted)
        return QString();
    return form.genero_reporte(true);
}
