// SPDX-License-Identifier: LicenseRef-Orvelina
// "Listado - Recibos a Cuenta" offscreen on both engines: the receipt lines
// paid on account of live receipts (an annulled receipt's are not listed),
// and the same rows in its HTML report.
#include "documentoslistados.h"
#include "salidascuenta.h"

#include "billing/recibo.h"
#include "listings/trecibos_acuenta.h"
#include "masterdata/tmonedas.h"

#include <QPushButton>

using namespace salidas_cuenta;

namespace {

class RecibosACuentaTest : public DocumentosListadosTest {
protected:
    void SetUp() override
    {
        DocumentosListadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        salidas = std::make_unique<Salidas>();
    }
    void TearDown() override
    {
        salidas.reset();
        DocumentosListadosTest::TearDown();
    }

    std::unique_ptr<Salidas> salidas;
};
ORV_DB_TEST_SUITE(RecibosACuentaTest);

TEST_P(RecibosACuentaTest, LinesOnAccountOfLiveReceiptsAndTheirReport)
{
    documentos();
    ASSERT_FALSE(HasFatalFailure());
    // A receipt paying 50 on account, annulled; another paying fq and 30 on
    // account.
    const int r3 = r2 + 1, r4 = r2 + 2;
    recibo_de(r3, {{0, 50}});
    recibo &r = *og->recibos;
    ASSERT_TRUE(r.cargo(r3));
    r.anulado = 1;
    ASSERT_TRUE(r.salvo()) << cuadros();
    recibo_de(r4, {{fq, 66}, {0, 30}});
    ASSERT_FALSE(HasFailure());

    // Currencies with their sign, as a site keeps them.
    exec(dna, "update D0000010 set signo = '$' where codigo = 858");
    Tmonedas conSigno(dna, false);
    recibo::Vinculos v = og->recibos->vinculos();
    v.monedas = &conSigno;
    og->recibos->vinculo(v);

    Trecibos_acuenta f(*og->recibos);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Listado - Recibos a Cuenta"));
    EXPECT_EQ(f.lista->topLevelItemCount(), 0);
    f.cargo_lista();
    const QString cli = og->clientes1->doy_nombre(clienteA), signo = QStringLiteral("$");
    const QStringList esperadas{QString::number(r1) + "|10/11/2026|" + cli + u'|' + signo + "|100.00|A CUENTA",
                                QString::number(r4) + "|10/11/2026|" + cli + u'|' + signo + "|30.00|A CUENTA"};
    EXPECT_EQ(::filas(f.lista), esperadas) << engine().toStdString();
    EXPECT_EQ(cabeceras(f.lista), (QStringList{"Numero", "Fecha", "Cliente", "Moneda", "Importe", "Texto"}));
    EXPECT_FALSE(f.lista->ColumnSorted());
    EXPECT_EQ(f.lista->DataType(1), ctDate);
    EXPECT_EQ(f.lista->DataType(4), ctNumber);
    EXPECT_TRUE(f.lista->topLevelItem(0)->textAlignment(4) & Qt::AlignRight);
    miro(&f, QStringLiteral("recibos_acuenta"));

    f.BitBtn1->click();
    const QString reporte = salidas->reporte();
    ASSERT_FALSE(reporte.isEmpty()) << cuadros();
    const QJsonObject html = leo_reporte(reporte);
    EXPECT_EQ(html.value("fuertes").toVariant().toStringList(), QStringList{"Recibos a cuenta"});
    EXPECT_EQ(tabla_reporte(html), QStringList({QString(), "Numero|Fecha|Cliente|Moneda|Importe|Texto"}) + esperadas);
    v.monedas = og->monedas;
    og->recibos->vinculo(v);
}

} // namespace
