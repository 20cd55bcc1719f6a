// SPDX-License-Identifier: LicenseRef-Orvelina
// The client listing: the clients flagged for invoicing whose name contains
// the typed text, with their identity document named by its tax-authority
// type; its spreadsheet and HTML report; and the about box with the
// program's version.
#include "documentoscontrol.h"

#include "app/tprincipal.h"
#include "billing/ttipo_doc_dgi.h"
#include "entry/tlistviewex.h"
#include "listings/listadoclientes.h"
#include "listings/tfrmacercade.h"
#include "listings/tfrmlistadoclientes.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class ListadoClientesTest : public DocumentosControlTest {};
ORV_DB_TEST_SUITE(ListadoClientesTest);

TEST_P(ListadoClientesTest, ClientsWhoseNameContainsTheText)
{
    // A client no longer invoiced is not listed.
    exec(db(), QStringLiteral("update TR600001 set facturacion=0 where codigo=%1")
                   .arg(og->clientes1->doy_codigo(QString::fromLatin1(kClientesDemo[2]))));
    TImpQuery q(og->mic);
    const auto nombres = [&](const QString &texto) {
        QStringList n;
        for (const QStringList &f : filas_listado_clientes(q, *og->tiposDocIdentidad, texto))
            n << f.value(0);
        return n;
    };
    EXPECT_EQ(nombres(QString()),
              (QStringList{"ACME URUGUAY SA", "COMERCIAL DEMO GAUCHA LTDA.", "DISTRIBUIDORA DEMO PAMPA S.R.L.",
                           "FRIGORIFICO DEMO TACUAREMBO S.A.", "JUAN PEREZ", "LANERA DEMO DEL ESTE S.A."}));
    // Two letters anywhere in the name; a wildcard typed is a character.
    EXPECT_EQ(nombres(QStringLiteral("ER")),
              (QStringList{"COMERCIAL DEMO GAUCHA LTDA.", "JUAN PEREZ", "LANERA DEMO DEL ESTE S.A."}));
    EXPECT_EQ(nombres(QStringLiteral("  PEREZ ")), QStringList{"JUAN PEREZ"});
    EXPECT_TRUE(nombres(QStringLiteral("A%")).isEmpty());
    EXPECT_TRUE(nombres(QStringLiteral("O'BRIEN")).isEmpty());
}

// The name is found whatever the case typed, on every engine.
TEST_P(ListadoClientesTest, TheNameIsFoundInAnyCase)
{
    TImpQuery q(og->mic);
    for (const char *texto : {"acme uruguay", "Perez", "juan PEREZ"}) {
        SCOPED_TRACE(texto);
        const auto filas = filas_listado_clientes(q, *og->tiposDocIdentidad, QString::fromLatin1(texto));
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(filas.at(0).value(0).contains(QString::fromLatin1(texto).toUpper()));
    }
}

// An identity card (local type 1) is a "CEDULA DE IDENTIDAD" for the tax
// authority, not the authority's type 1 ("NIE"); a type set for the
// authority is the one named.
TEST_P(ListadoClientesTest, TheDocumentIsNamedByItsTaxAuthorityType)
{
    TImpQuery q(og->mic);
    QStringList filas;
    for (const QStringList &f : filas_listado_clientes(q, *og->tiposDocIdentidad, QStringLiteral("PEREZ")))
        filas << f.join(u'|');
    for (const QStringList &f : filas_listado_clientes(q, *og->tiposDocIdentidad, QStringLiteral("ACME")))
        filas << f.join(u'|');
    for (const QStringList &f : filas_listado_clientes(q, *og->tiposDocIdentidad, QStringLiteral("PAMPA")))
        filas << f.join(u'|');
    EXPECT_EQ(filas, (QStringList{"JUAN PEREZ|BV. ARTIGAS 1000|CEDULA DE IDENTIDAD|12345672",
                                  "ACME URUGUAY SA|AV. ITALIA 2500|R.U.T.|211111110015",
                                  "DISTRIBUIDORA DEMO PAMPA S.R.L.|AV. CORRIENTES 1234|OTROS|30712345678"}));
}

TEST_P(ListadoClientesTest, TheScreenSearchesAndExports)
{
    TImpQuery q(og->mic);
    TfrmListadoClientes f(q, *og->tiposDocIdentidad);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Listado de Clientes"));
    EXPECT_EQ(cabeceras(f.lista), (QStringList{"Nombre", "Dirección", "Tipo de Doc.", "Numero de Doc."}));
    EXPECT_EQ(orden_tab(&f), (QStringList{"txtNombre", "SpeedButton1", "lista", "BitBtn3", "BitBtn4"}));
    QTest::keyClicks(f.txtNombre, QStringLiteral("demo"));
    EXPECT_EQ(f.txtNombre->text(), QStringLiteral("DEMO"));
    f.SpeedButton1->click();
    EXPECT_EQ(f.lista->topLevelItemCount(), 4);
    miro(&f, QStringLiteral("frmListadoClientes"));

    f.BitBtn3->click();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].toLocalFile().endsWith(QStringLiteral(".xlsx")));
    abiertos.clear();
    f.BitBtn4->click();
    ASSERT_EQ(abiertos.size(), 1);
    QFile html(abiertos[0].toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de Clientes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RAMBLA 25 DE AGOSTO 180")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Dirección")));
    EXPECT_TRUE(dialogos.allTexts().isEmpty()) << cuadros();

    TPrincipal p;
    p.setObjetos(og.get());
    p.ejecuto_comando(QStringLiteral("Clientes2"));
    EXPECT_EQ(dialogos.forms, QStringList{"frmListadoClientes"});
}

TEST_P(ListadoClientesTest, TheAboutBoxShowsTheVersionAndOpensTheSite)
{
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.7.1"));
    TfrmAcercade f;
    QCoreApplication::setApplicationVersion(version);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Acerca de Facturacion orvelina"));
    EXPECT_EQ(f.Label5->text(), QStringLiteral("Version 2.7.1.0"));
    EXPECT_TRUE(f.Label6->text().contains(QStringLiteral("color:green")));
    miro(&f, QStringLiteral("frmAcercade"));
    f.Label6Click();
    EXPECT_EQ(abiertos, QList<QUrl>{TfrmAcercade::sitio()});
    EXPECT_TRUE(f.Label6->text().contains(QStringLiteral("color:black")));

    TPrincipal p;
    p.setObjetos(og.get());
    p.ejecuto_comando(QStringLiteral("Acercade1"));
    EXPECT_EQ(dialogos.forms, QStringList{"frmAcercade"});
}

} // namespace

// With the desktop's font at one and a half times its size, the about box
// still shows the company's name whole above the version.
TEST_P(ListadoClientesTest, AtALargeFontTheAboutBoxShowsItsTextsWhole)
{
    const LetraAgrandada letra(1.5);
    TfrmAcercade f;
    miro(&f, QStringLiteral("frmAcercade_letra_grande"));
}
