// SPDX-License-Identifier: LicenseRef-Orvelina
// Every amount field of every entry form, on the sample site and both
// engines: what the clerk types stays in the field, a text that does not
// read as an amount is refused on OK with the form's message and the focus
// on the field, and a readable amount then goes through.
#include "sitiodemo.h"

#include "billing/credito.h"
#include "billing/remito.h"
#include "billing/resguardo.h"
#include "efactura/indicadoresfacturacion.h"
#include "entry/reglascredito.h"
#include "entry/tdetalle1.h"
#include "entry/tdetalleresguardo.h"
#include "entry/tfrmfacturalinea.h"
#include "entry/tfrmremito.h"
#include "entry/tfrmresguardo.h"
#include "entry/trec.h"
#include "masterdata/tmonedas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Two checks of the entry forms' number fields. The first builds each form fresh from a factory
// lambda that fills every field with readable text. For each field it types a bad text through the
// keyboard, clicks the form's OK button by object name and reads the error boxes recorded in
// dialogos, the focus and the dialog result. It then puts the readable text back and expects the
// dialog to accept. The second calls chequeo_linea_credito directly, changing one field of a copy
// that passes.
class ImportesTest : public SitioDemoTest {};
ORV_DB_TEST_SUITE(ImportesTest);

TEST_P(ImportesTest, EveryAmountFieldRefusesWhatItCannotReadWithItsMessage)
{
    // These lines live for the whole test and the lambdas capture them by reference, so every
    // dialog that is opened points at the same line object, which outlives it.
    LineaResguardo lineaResguardo;
    Linea_Remito lineaRemito;
    LineaDetalle lineaRecibo;
    // The combo lists currencies by name, so the payment form below selects code 840 through
    // findText on the name looked up here.
    const QString dolares = og->monedas->doy_nombre(840);
    // Each form opened with a readable value in every field, and its OK.
    using Abro = std::function<std::unique_ptr<QDialog>()>;
    const Abro facturaLinea = [&] {
        auto d = std::make_unique<TfrmFacturaLinea>(*og->conceptos, *og->indicadores, *og->configuracion);
        d->importe->setText(QStringLiteral("100"));
        d->cantidad->setText(QStringLiteral("2"));
        return d;
    };
    const Abro detalle1 = [&] {
        auto d = std::make_unique<Tdetalle1>(*og->conceptos, *og->configuracion);
        d->item = &lineaRecibo;
        d->importe->setText(QStringLiteral("100"));
        return d;
    };
    const Abro retencion = [&] {
        auto d = std::make_unique<TDetalleResguardo>();
        d->tasa->setText(QStringLiteral("2"));
        d->MntSujetoaRet->setText(QStringLiteral("1000"));
        return d;
    };
    const Abro pago = [&] {
        auto d = std::make_unique<Tpago>(objetos_entrada(*og));
        // Each combo choice is followed by a direct call to its change handler before the amounts
        // are typed, the document first and then the currency.
        d->monedaRecibo = 858;
        d->cmbDocumento->setCurrentIndex(d->cmbDocumento->findText(QStringLiteral("EFECTIVO")));
        d->cmbDocumentoChange();
        d->cmbMoneda->setCurrentIndex(d->cmbMoneda->findText(dolares));
        d->cmbMonedaChange();
        d->edtImporte->setText(QStringLiteral("100"));
        d->edtTipoCambio->setText(QStringLiteral("39.5"));
        return d;
    };
    const Abro comision = [&] {
        auto d = std::make_unique<Tdef_com>();
        d->valor->setText(QStringLiteral("1.5"));
        return d;
    };
    const Abro lineaDeResguardo = [&] {
        auto d = std::make_unique<TfrmLineaResguardo>();
        d->linea = &lineaResguardo;
        d->codigo->setText(QStringLiteral("1234-567"));
        d->imponible->setText(QStringLiteral("1000"));
        d->tasa->setText(QStringLiteral("2"));
        return d;
    };
    const Abro itemRemito = [&] {
        auto d = std::make_unique<TfrmItemRemito>(nullptr);
        d->item = &lineaRemito;
        d->cantidad->setText(QStringLiteral("2.5"));
        d->unidad->setText(QStringLiteral("KG"));
        return d;
    };
    const struct {
        const char *campo; // the field's objectName
        // Held by reference: the lambdas above outlive the table and the loop over it.
        const Abro &abro;
        // The OK button's objectName, which differs between forms.
        const char *ok;
        const char *mensaje;
        // Texts the field must refuse. For example, the invoice line's importe takes "100" but
        // refuses "12.345" and "1,5".
        QStringList malos;
    } casos[] = {
        {"importe", facturaLinea, "ok", "Importe incorrecto", {"abc", "1,5", "12.345", "1.2.3", "123456789012345.68"}},
        {"cantidad", facturaLinea, "ok", "Cantidad incorrecta", {"abc", "1,5", "2.555"}},
        {"importe", detalle1, "ok", "Importe incorrecto", {"abc", "1,5", "12.345", "123456789012345.68"}},
        {"cantidad", detalle1, "ok", "Cantidad incorrecta", {"abc", "1,5"}},
        {"tasa", retencion, "Aceptar", "Importe incorrecto", {"abc", "2,5"}},
        {"MntSujetoaRet", retencion, "Aceptar", "Importe incorrecto", {"abc", "1000,50", "10.001"}},
        {"edtImporte", pago, "ok", "Error en el importe", {"abc", "1,5", "1.2.3", "123456789012345.68"}},
        {"edtTipoCambio", pago, "ok", "Error en el tipo de cambio", {"abc", "39,5"}},
        // A commission is a percentage of what the line collects: neither
        // below nothing nor above the whole of it.
        {"valor", comision, "BitBtn1", "Valor incorrecto", {"abc", "1,5", "-1.5", "100.01", "1e1"}},
        {"imponible", lineaDeResguardo, "Aceptar", "Importe incorrecto", {"abc", "1000,50", "10.001"}},
        {"tasa", lineaDeResguardo, "Aceptar", "La tasa debe ser mayor que 0 y menor o igual que 100", {"abc", "2,5"}},
        {"cantidad", itemRemito, "Aceptar", "Cantidad incorrecta", {"abc", "2,5", "1.2345", "12345678901234.567"}},
    };
    for (const auto &c : casos) {
        for (const QString &malo : c.malos) {
            // A new dialog for each bad text, so nothing left over from an earlier refusal or
            // acceptance carries into the next case.
            const std::unique_ptr<QDialog> d = c.abro();
            SCOPED_TRACE(
                (d->objectName() + u'.' + QLatin1String(c.campo) + QStringLiteral(" <- ") + malo).toStdString());
            auto *campo = d->findChild<QLineEdit *>(QLatin1String(c.campo));
            auto *ok = d->findChild<QPushButton *>(QLatin1String(c.ok));
            ASSERT_TRUE(campo && ok);
            // The factory's readable value, put back later to prove the same dialog then accepts.
            const QString bueno = campo->text();
            campo->clear();
            // Typed key by key, so the text passes through the field's own input handling, and the
            // next check shows none of it was dropped or changed.
            QTest::keyClicks(campo, malo);
            EXPECT_EQ(campo->text(), malo); // kept as typed
            dialogos.clear();
            // -1 is neither Accepted nor Rejected, so a result other than Accepted after the click
            // shows the refusal did not accept the dialog.
            d->setResult(-1);
            ok->click();
            // Exactly one error box, carrying this field's message and no other.
            EXPECT_EQ(dialogos.texts(orv::MsgKind::Error), QStringList{QString::fromLatin1(c.mensaje)});
            EXPECT_EQ(d->focusWidget(), campo);
            EXPECT_NE(d->result(), QDialog::Accepted);
            // The readable value goes through.
            campo->setText(bueno);
            dialogos.clear();
            ok->click();
            // On failure this streams cuadros() to show which boxes did appear.
            EXPECT_TRUE(dialogos.texts(orv::MsgKind::Error).isEmpty()) << cuadros();
            EXPECT_EQ(d->result(), QDialog::Accepted);
        }
    }
}

// The credit-note line dialog's three numbers, as its checks read them.
TEST_P(ImportesTest, TheCreditNoteLineRefusesUnreadableNumbers)
{
    EntradaLineaCredito bueno;
    bueno.serie = QStringLiteral("A");
    bueno.tipoCFE = QStringLiteral("111");
    bueno.factura = 1;
    bueno.facturaTexto = QStringLiteral("1");
    bueno.linea = 1;
    bueno.precio = QStringLiteral("100");
    bueno.importe = QStringLiteral("100");
    bueno.cantidad = QStringLiteral("1");
    const SaldoLinea saldo{Dinero(5), Dinero(1000)};
    // The untouched entry must pass first, so each failure below comes only from the one field
    // that was replaced.
    EXPECT_FALSE(chequeo_linea_credito(bueno, saldo, 22).has_value());
    const struct {
        // A pointer to member lets one loop overwrite precio, importe or cantidad in a copy of the
        // passing entry.
        QString EntradaLineaCredito::*campo;
        const char *control, *mensaje;
    } casos[] = {
        {&EntradaLineaCredito::precio, "txtMonto", "Precio unitario incorrecto"},
        {&EntradaLineaCredito::importe, "importe", "Importe incorrecto"},
        {&EntradaLineaCredito::cantidad, "txtCantidad", "Cantidad incorrecta"},
    };
    for (const auto &c : casos)
        for (const char *malo : {"abc", "1,5", "1e2", "1234567890123456"}) {
            SCOPED_TRACE(std::string(c.control) + " <- " + malo);
            EntradaLineaCredito e = bueno;
            e.*c.campo = QString::fromLatin1(malo);
            // The refusal names the dialog's control, not the struct field. For example, a bad
            // precio reports txtMonto with "Precio unitario incorrecto".
            EXPECT_EQ(chequeo_linea_credito(e, saldo, 22),
                      (kit::Falla{QString::fromLatin1(c.control), QString::fromLatin1(c.mensaje)}));
        }
}

} // namespace
