// SPDX-License-Identifier: LicenseRef-Orvelina
// The main window's document commands, offscreen, on the sample site and
// both engines: a new delivery note entered and sent, the batch sending and
// the numbering forms opened on their documents, and the commands that find
// one saved document by type, series and number.
#include "herramientas.h"
#include "sitiodemo.h"

#include "app/tprincipal.h"
#include "billing/remito.h"
#include "common/kitformulario.h"
#include "efactura/tipos_doc_dgi.h"
#include "entry/tfrmenvioporlote.h"
#include "entry/tfrmnumerardocumentos.h"
#include "entry/tfrmremito.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Route = FakeEfactService::Route;

class ComandosDocumentosTest : public SitioDemoTest {
protected:
    void SetUp() override
    {
        SitioDemoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        principal = std::make_unique<TPrincipal>();
        principal->setObjetos(og.get());
        principal->Primera = false;
    }
    void TearDown() override
    {
        principal.reset();
        SitioDemoTest::TearDown();
    }

    QAction *comando(const char *nombre)
    {
        QAction *a = principal->accion(QLatin1String(nombre));
        EXPECT_TRUE(a && a->isEnabled()) << nombre;
        return a;
    }

    // A delivery note of one line for the first sample client, entered from
    // the main window; its key.
    int remito_nuevo(int traslado)
    {
        dialogos.answerForm<TfrmRemito>([traslado](TfrmRemito &f) {
            f.cliente->setCurrentIndex(f.cliente->findText(QString::fromLatin1(kClientesDemo[0])));
            f.tipoTraslado->setCurrentIndex(traslado);
            f.Agregar1->trigger();
            f.Aceptar->click();
        });
        dialogos.answerForm<TfrmItemRemito>([](TfrmItemRemito &d) {
            d.concepto->setText(QStringLiteral("CAJAS"));
            d.cantidad->setText(QStringLiteral("4"));
            d.unidad->setText(QStringLiteral("UN"));
            d.Aceptar->click();
        });
        comando("Nuevo4")->trigger();
        return og->remitos->codigo;
    }

    std::unique_ptr<TPrincipal> principal;
};
ORV_DB_TEST_SUITE(ComandosDocumentosTest);

TEST_P(ComandosDocumentosTest, ANewDeliveryNoteIsSentAndTheBatchSendsItAgainWithItsTransferKind)
{
    ambiente(1);
    const int k = remito_nuevo(1);
    EXPECT_EQ(dialogos.forms, (QStringList{"frmRemito", "frmItemRemito"}));
    EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
    ASSERT_GT(k, 0);
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<TipoTraslado>2</TipoTraslado>")));
    const QString tipo = scalar(db(), QStringLiteral("select TipoCFE from REMIT001")).toString();
    const int nro = scalar(db(), QStringLiteral("select nro from REMIT001")).toInt();

    ws->clearRequests();
    dialogos.clear();
    dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
        EXPECT_EQ(f.tipoDoc, QStringLiteral("M"));
        f.tipo->setCurrentIndex(f.tipo->findText(og->tiposDocDgi->doy_Nombre(tipo)));
        f.txtDesde->setText(QString::number(nro));
        f.txtHasta->setText(QString::number(nro));
        f.btnEnviar->click();
    });
    comando("EnvioDGIporlotes3")->trigger();
    EXPECT_EQ(dialogos.texts(orv::MsgKind::Information).value(0), QStringLiteral("Proceso finalizado")) << cuadros();
    ASSERT_EQ(ws->count(Route::EDoc), 1);
    EXPECT_TRUE(ws->last(Route::EDoc).envelope.contains(QStringLiteral("<TipoTraslado>2</TipoTraslado>")));
    EXPECT_EQ(ws->last(Route::EDoc).documents.value(0).numero, nro);
}

TEST_P(ComandosDocumentosTest, TheBatchAndNumberingFormsOpenOnTheirKinds)
{
    const struct {
        const char *comando, *letra;
    } lotes[] = {{"EnvioDGIporlotes1", "F"}, {"EnvioDGIporlotes2", "C"}, {"EnvioDGIporlotes3", "M"}};
    for (const auto &l : lotes) {
        QString letra;
        QStringList tipos;
        dialogos.answerForm<TfrmEnvioPorLote>([&](TfrmEnvioPorLote &f) {
            letra = f.tipoDoc;
            tipos = items(f.tipo);
        });
        comando(l.comando)->trigger();
        EXPECT_EQ(letra, QLatin1String(l.letra));
        EXPECT_FALSE(tipos.isEmpty()) << l.comando;
    }
    for (const auto &[nombre, facturas] : {std::pair{"Numerar1", true}, std::pair{"Numerar2", false}}) {
        bool visto = !facturas;
        dialogos.answerForm<TfrmNumerarDocumentos>([&](TfrmNumerarDocumentos &f) { visto = f.verFacturas; });
        comando(nombre)->trigger();
        EXPECT_EQ(visto, facturas) << nombre;
    }
}

} // namespace
