// SPDX-License-Identifier: LicenseRef-Orvelina
// The envelope's receiver side on both engines: envelopes other companies
// send, judged envelope by envelope and CFE by CFE; the two signed
// acknowledgements against the tax authority's schemas; the state query
// against the loopback service.
#include "certificadosfirma.h"
#include "cfedocumentos.h"
#include "efactdbtest.h"
#include "scripteddialogs.h"

#include "common/error.h"
#include "efactura/esobre.h"
#include "efactura/sobrerecibido.h"
#include "efactura/tx509signer.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using Route = FakeEfactService::Route;
using Failure = FakeEfactService::Failure;

// kNosotros is also set as the envelope's Rut_Receptor in SetUp and written as RutReceptor in
// valid covers. A cover that names any other RUT is the "receptor ajeno" case, which is rejected
// with S02.
constexpr const char *kNosotros = firmas::kRutProveedor; // who receives
constexpr const char *kRemitente = firmas::kRutEmpresa;  // who sent (the golden CFEs' issuer)

// Parses the whole text on each call and returns the text of the i-th element with that tag name,
// in document order. A missing element or text that does not parse gives a null node, so the
// result is an empty string.
QString texto_de(const QString &xml, const QString &elemento, int i = 0)
{
    QDomDocument d;
    d.setContent(xml);
    return d.elementsByTagName(elemento).item(i).toElement().text();
}

// A received envelope: its cover, then each CFE, the odd ones inside a
// CFE_Adenda with an addenda text.
QString sobre_entre_empresas(const QStringList &cfes, const QString &receptor, int cantidad,
                             const QString &raiz = QStringLiteral("EnvioCFE_entreEmpresas"))
{
    // CantCFE is written as given and is not taken from cfes.size(), so a caller can make the
    // cover disagree with the content (3 declared for two CFEs gives S05). The first arg call
    // fills %1 to %3 and the second fills %4.
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<%1 xmlns=\"http://cfe.dgi.gub.uy\" "
                               "version=\"1.0\">\r\n<Caratula version=\"1.0\"><RutReceptor>%2</RutReceptor>"
                               "<RUCEmisor>%3</RUCEmisor><Idemisor>77</Idemisor><CantCFE>%4</CantCFE>"
                               "<Fecha>2024-05-02T10:31:00-03:00</Fecha><X509Certificate>MIIB</X509Certificate>"
                               "</Caratula>\r\n")
                    .arg(raiz, receptor, QLatin1String(kRemitente))
                    .arg(cantidad);
    // CFEs at indices 0, 2, 4… are wrapped with an Adenda and the others go bare. In {a, b, a},
    // both copies of a are wrapped and b is not, so a repeat is found whether or not it is
    // wrapped.
    for (int i = 0; i < cfes.size(); ++i)
        t += i % 2 == 0 ? QStringLiteral("<CFE_Adenda>") + cfes[i] +
                              QStringLiteral("<Adenda>Gracias por su compra</Adenda></CFE_Adenda>\r\n")
                        : cfes[i] + QStringLiteral("\r\n");
    // The closing tag reuses raiz, so a root passed by the caller (EnvioCFE) still gives
    // well-formed XML, and only the root name is what gets it rejected.
    return t + QStringLiteral("</%1>").arg(raiz);
}

// Each test gets EfactDbTest's database, the company certificate loaded into a signer, and a new
// ESobre built on db() whose Rut_Receptor is kNosotros.
class RecepcionTest : public EfactDbTest {
protected:
    void SetUp() override
    {
        EfactDbTest::SetUp();
        // When the base setup skipped the test or failed fatally, nothing more is built; sobre
        // stays null, so TearDown's reset has nothing to release.
        if (IsSkipped() || HasFatalFailure())
            return;
        muestras::fijo_entorno();
        ASSERT_TRUE(firmas::empresa().ok);
        // ASSERT returns from SetUp if the PFX does not load, so the signer is never given an
        // empty certificate.
        ASSERT_TRUE(cert.LoadFromPfx(firmas::empresa().p12, QLatin1String(firmas::kClaveP12)));
        firmador.AssignX509Certificate(cert, true, false);
        sobre = std::make_unique<ESobre>(db());
        sobre->Rut_Receptor = QLatin1String(kNosotros);
    }
    void TearDown() override
    {
        // The envelope built on db() is released before the base class tears down.
        sobre.reset();
        EfactDbTest::TearDown();
    }

    // A golden CFE, changed before it is signed.
    QString firmado(const QString &tipo, const QString &de = QString(), const QString &a = QString())
    {
        // The change is applied only when de is not empty. Because replace changes every
        // occurrence, an empty a deletes the element, which is what the "sin tipo", "sin numero"
        // and similar cases use.
        QString cfe = firmas::cfe_golden(tipo);
        if (!de.isEmpty())
            cfe.replace(de, a);
        // The change comes before signing, so the signature covers the changed text and is valid.
        // Changing a CFE after signing (as with alterado) is what breaks its signature.
        return firmador.SignXmlEFact(cfe);
    }
    // Gives one string per document in the envelope's order: EstadoDoc, a space, then ErrorDoc. An
    // accepted document with no error reads "AE " with a trailing space, which is why the expected
    // lists carry one.
    QStringList estados() const
    {
        QStringList l;
        for (const EDocumento &d : *sobre)
            l << d.EstadoDoc + u' ' + d.ErrorDoc;
        return l;
    }

    TX509Certificate cert;
    TX509Signer firmador;
    std::unique_ptr<ESobre> sobre;
};

TEST_P(RecepcionTest, EnvelopesAreJudgedWithTheirReasons)
{
    const QString a = firmado(QStringLiteral("111"));
    const QString b = firmado(QStringLiteral("101"));
    // Changed after signing, so the signed content no longer matches and it is rejected with E04
    // while b beside it is still accepted.
    QString alterado = a;
    alterado.replace(QLatin1String("<Nro>1234</Nro>"), QLatin1String("<Nro>1235</Nro>"));
    // A correctly signed CFE whose type is 211. Sent twice, its second copy is "CE C02", not the
    // "BE E02" a repeated 111 gets.
    const QString cfc = firmado(QStringLiteral("111"), QStringLiteral("<TipoCFE>111</TipoCFE>"),
                                QStringLiteral("<TipoCFE>211</TipoCFE>"));
    // Signed after MntTotal is raised by 1.00, so the signature holds but the totals no longer add
    // up, giving E05 rather than E04.
    const QString sumaMal = firmado(QStringLiteral("111"), QStringLiteral("<MntTotal>1794.50</MntTotal>"),
                                    QStringLiteral("<MntTotal>1795.50</MntTotal>"));
    // The golden text with no signature applied.
    const QString sinFirma = firmas::cfe_golden(QStringLiteral("111"));
    // An export e-remito: its totals have no amount to pay.
    const QString remitoExportacion = firmador.SignXmlEFact(
        firmas::cfe_golden(QStringLiteral("121"))
            .replace(QLatin1String("<TipoCFE>121</TipoCFE>"), QLatin1String("<TipoCFE>124</TipoCFE>"))
            .replace(QLatin1String("eFact_Exp>"), QLatin1String("eRem_Exp>"))
            .remove(QLatin1String("<MntPagar>2345.50</MntPagar>")));
    // The same type, series and number as a, its receiver changed after it
    // was signed.
    QString copiaAlterada = a;
    // Changed after signing, like alterado, so this copy is rejected and is not recorded as
    // holding a's type, series and number.
    copiaAlterada.replace(QLatin1String("Importadora del Este"), QLatin1String("Importadora del Oeste"));
    const QString nosotros = QLatin1String(kNosotros);
    // The tax authority's test RUT: its number 2 is rejected for an
    // e-Factura, taken for a type the rule leaves out.
    const auto de_prueba = [&](const QString &tipo, const QString &nro) {
        // Number and type are set and the issuer RUT is replaced before signing, so the only thing
        // judged differently between the three calls below is type and number.
        QString cfe =
            firmas::cfe_golden(QStringLiteral("111"))
                .replace(QLatin1String("<Nro>1234</Nro>"), QStringLiteral("<Nro>%1</Nro>").arg(nro))
                .replace(QLatin1String("<TipoCFE>111</TipoCFE>"), QStringLiteral("<TipoCFE>%1</TipoCFE>").arg(tipo));
        // The pattern matches any run of digits, so whatever RUT the golden issuer has is
        // replaced.
        cfe.replace(QRegularExpression(QStringLiteral("<RUCEmisor>[0-9]+</RUCEmisor>")),
                    QStringLiteral("<RUCEmisor>219999830019</RUCEmisor>"));
        return firmador.SignXmlEFact(cfe);
    };

    // Each case gives the CFEs, the cover's receiver, the declared CantCFE, the root (empty means
    // the helper's default), and the expected states. When the envelope ends as BS, no documents
    // are kept, so its docs list is empty.
    const struct {
        const char *nombre;
        QStringList cfes;
        QString receptor;
        int cantidad;
        QString raiz;
        QString sobre;    // EstadoSobre ErrorSobre
        QStringList docs; // EstadoDoc ErrorDoc of each document
    } casos[] = {
        {"valido", {a, b}, nosotros, 2, {}, "AS ", {"AE ", "AE "}},
        {"receptor ajeno", {a, b}, QStringLiteral("219999830019"), 2, {}, "BS S02", {}},
        {"cantidad distinta", {a, b}, nosotros, 3, {}, "BS S05", {}},
        {"CFE repetido", {a, b, a}, nosotros, 3, {}, "AS ", {"AE ", "AE ", "BE E02"}},
        {"firma alterada", {alterado, b}, nosotros, 2, {}, "AS ", {"BE E04", "AE "}},
        {"sin firma", {sinFirma}, nosotros, 1, {}, "AS ", {"BE E04"}},
        {"totales que no suman", {sumaMal}, nosotros, 1, {}, "AS ", {"BE E05"}},
        {"remito de exportacion", {remitoExportacion}, nosotros, 1, {}, "AS ", {"AE "}},
        {"CFC repetido", {cfc, cfc}, nosotros, 2, {}, "AS ", {"AE ", "CE C02"}},
        // A rejected copy is not taken in, so it repeats nothing.
        {"copia alterada antes que la buena", {copiaAlterada, a}, nosotros, 2, {}, "AS ", {"BE E04", "AE "}},
        {"copia sin firma antes que la firmada", {sinFirma, a}, nosotros, 2, {}, "AS ", {"BE E04", "AE "}},
        {"totales mal antes que el bueno", {sumaMal, a}, nosotros, 2, {}, "AS ", {"BE E05", "AE "}},
        {"numero 2 del RUT de prueba",
         {de_prueba(QStringLiteral("111"), QStringLiteral("2")), de_prueba(QStringLiteral("111"), QStringLiteral("3")),
          de_prueba(QStringLiteral("101"), QStringLiteral("2"))},
         nosotros,
         3,
         {},
         "AS ",
         {"BE E05", "AE ", "AE "}},
        {"no es un sobre entre empresas", {a}, nosotros, 1, QStringLiteral("EnvioCFE"), "BS S01", {}},
    };
    // The same envelope object serves every case. Clear empties it first, and each expected list
    // depends only on that case's own CFEs.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sobre->Clear();
        // An empty raiz calls the helper without it, so the default root is used rather than an
        // empty element name.
        const QString texto = c.raiz.isEmpty() ? sobre_entre_empresas(c.cfes, c.receptor, c.cantidad)
                                               : sobre_entre_empresas(c.cfes, c.receptor, c.cantidad, c.raiz);
        // The path carries a directory; the check on NomArch below shows that only the file name
        // is kept.
        sobre->Cargar_Sobre(texto, QStringLiteral("/recibidos/sobre_77.xml"));
        EXPECT_EQ(sobre->EstadoSobre + u' ' + sobre->ErrorSobre, c.sobre);
        EXPECT_EQ(estados(), c.docs);
        EXPECT_EQ(sobre->NomArch, "sobre_77.xml");
    }

    // Not XML at all: raised, and what the envelope holds then is this
    // file's rejection for its format, nothing of the envelope before.
    sobre->Cargar_Sobre(sobre_entre_empresas({a, b}, nosotros, 2), QStringLiteral("antes.xml"));
    // This first load must be accepted, so the BS S01 that follows shows the failed load replaced
    // the state instead of keeping it.
    ASSERT_EQ(sobre->EstadoSobre, "AS");
    // The text is cut off with its elements open, so it is not XML. Cargar_Sobre throws, yet still
    // leaves the envelope in its S01 rejection.
    EXPECT_THROW(sobre->Cargar_Sobre(QStringLiteral("<EnvioCFE_entreEmpresas><Caratula>"), QStringLiteral("x.xml")),
                 EOrvError);
    EXPECT_EQ(sobre->EstadoSobre + u' ' + sobre->ErrorSobre, "BS S01");
    EXPECT_EQ(estados(), QStringList());
    EXPECT_EQ(sobre->NomArch, "x.xml");
    // Rut_Emisor and idReceptor empty and CantCfeReportados 0 join into "0". Anything left over
    // from antes.xml would lengthen the string.
    EXPECT_EQ(sobre->Rut_Emisor + sobre->idReceptor + QString::number(sobre->CantCfeReportados), "0");
}

TEST_P(RecepcionTest, ReceivedCfeIsReadIntoItsDocument)
{
    // One signed 111 under a cover that declares one CFE, so both the envelope and the document
    // are accepted and every field below comes from the golden text.
    sobre->Cargar_Sobre(sobre_entre_empresas({firmado(QStringLiteral("111"))}, QLatin1String(kNosotros), 1),
                        QStringLiteral("sobre.xml"));
    ASSERT_EQ(sobre->Count(), 1);
    const EDocumento &d = *sobre->get_item(0);
    EXPECT_EQ(sobre->Rut_Emisor, kRemitente);
    EXPECT_EQ(sobre->idReceptor, "77");
    EXPECT_EQ(sobre->FechaRecibido, "2024-05-02T10:31:00-03:00");
    EXPECT_EQ(sobre->CantCfeReportados, 1);
    EXPECT_EQ(d.TmstFirma, "2024-05-02T10:30:00-03:00");
    // Type, series and number joined together: "111", "A" and 1234 give "111A1234".
    EXPECT_EQ(d.TipoCFE + d.Serie + QString::number(d.Numero), "111A1234");
    EXPECT_EQ(d.fecha, QDate(2024, 5, 2));
    EXPECT_EQ(d.Fecha_Vencimiento, QDate(2024, 6, 1));
    EXPECT_EQ(d.Forma_Pago, 2);
    EXPECT_EQ(d.Rut_Emisor, kRemitente);
    EXPECT_EQ(d.Nombre_Emisor, "Orvelina Transportes Internacionales S.A.");
    EXPECT_EQ(d.Tipo_doc_Receptor, 2);
    EXPECT_EQ(d.Pais_Receptor, "UY");
    EXPECT_EQ(d.Nro_doc_Receptor_Uruguayo, kNosotros);
    EXPECT_EQ(d.Nombre_Receptor, "Importadora del Este S.R.L.");
    EXPECT_EQ(d.Tipo_moneda, "UYU");
    EXPECT_EQ(d.Tasa_basica_iva, 220000);
    EXPECT_EQ(d.AMntNoGrv.texto(2), "37.50");
    EXPECT_EQ(d.AMntIVATasaBasica.texto(2), "297.00");
    EXPECT_EQ(d.AMntTotal.texto(2), "1794.50");
    // The same total as AMntTotal held as an integer scaled by 10000: 1794.50 becomes 17945000.
    // Likewise 1050000 below is the 105.00 retention.
    EXPECT_EQ(d.Total_Monto_Total, 17945000);
    // The amount to pay is the total plus the retention: 1794.50 + 105.00 = 1899.50.
    EXPECT_EQ(d.Monto_total_a_pagar.texto(2), "1899.50");
    EXPECT_EQ(d.Total_Monto_Retenido_percibido, 1050000);
    ASSERT_EQ(d.Lineas.Count(), 3);
    // The first of the three lines. Its single retention is the 105.00 counted in the document's
    // total retained.
    const ELinea &l = *d.Lineas.get_item(0);
    EXPECT_EQ(l.Nro_Linea, 1);
    EXPECT_EQ(l.Indicador_de_facturacion, 3);
    EXPECT_EQ(l.nombre_del_producto, "Flete internacional CRT UY123456");
    EXPECT_EQ(l.Monto_Item.texto(2), "1500.00");
    ASSERT_EQ(l.Retenciones_Percepciones.Count(), 1);
    EXPECT_EQ(l.Retenciones_Percepciones.get_item(0)->ValRetPerc.texto(2), "105.00");
    ASSERT_EQ(d.DescuentosRecargos.Count(), 1);
    EXPECT_EQ(d.DescuentosRecargos.get_item(0)->TipoDescRec, "D");
    EXPECT_EQ(d.DescuentosRecargos.get_item(0)->valor.texto(2), "150.00");
    // The CAE range and expiry are read from the CFE into the document alongside the amounts.
    EXPECT_EQ(d.Cae_Id, "90240001110");
    EXPECT_EQ(d.CaeNroHasta, 100000);
    EXPECT_EQ(d.CaeFechaVenc, "2025-12-31");
}

TEST_P(RecepcionTest, CfeWhoseElementsCarryANamespacePrefixIsReadWithItsDates)
{
    // Some issuers write every element of the CFE with a prefix of the
    // authority's namespace instead of declaring it as the default one.
    QString cfe = firmas::cfe_golden(QStringLiteral("111"));
    // Puts ns0: after every "<" or "</" that is followed by a letter. The "<?xml" declaration is
    // left alone because "?" is not a letter.
    cfe.replace(QRegularExpression(QStringLiteral("<(/?)(?=[A-Za-z])")), QStringLiteral("<\\1ns0:"));
    // Every default namespace declaration becomes a declaration of ns0, so the prefixed names stay
    // in the authority's namespace.
    cfe.replace(QStringLiteral(" xmlns=\""), QStringLiteral(" xmlns:ns0=\""));
    // Guards that the rewrite reached the emission date, so the date checks below really read a
    // prefixed element.
    ASSERT_TRUE(cfe.contains(QStringLiteral("<ns0:FchEmis>2024-05-02</ns0:FchEmis>")));
    // The CFE is signed after the rewrite, so its signature holds and only the prefixes differ
    // from the golden CFE.
    sobre->Cargar_Sobre(sobre_entre_empresas({firmador.SignXmlEFact(cfe)}, QLatin1String(kNosotros), 1),
                        QStringLiteral("sobre.xml"));
    ASSERT_EQ(sobre->Count(), 1);
    const EDocumento &d = *sobre->get_item(0);
    EXPECT_EQ(d.TipoCFE + d.Serie + QString::number(d.Numero), "111A1234");
    EXPECT_EQ(d.fecha, QDate(2024, 5, 2));
    EXPECT_EQ(d.Fecha_Vencimiento, QDate(2024, 6, 1));
    EXPECT_EQ(estados(), QStringList{"AE "});
}

TEST_P(RecepcionTest, AcknowledgementsValidateAgainstTheAuthoritysSchemas)
{
    const QString a = firmado(QStringLiteral("111"));
    // The third CFE repeats a, so it is rejected with E02. The file name carries "<", ">" and "&",
    // which the acknowledgement must escape.
    sobre->Cargar_Sobre(sobre_entre_empresas({a, firmado(QStringLiteral("101")), a}, QLatin1String(kNosotros), 3),
                        QStringLiteral("/recibidos/Sobre <77> & cia.xml"));
    ASSERT_EQ(estados(), (QStringList{"AE ", "AE ", "BE E02"}));

    const QString ackSobre = sobre->Respuesta_Sobre(firmador);
    // The acknowledgement must be written on a single line with no newline.
    EXPECT_FALSE(ackSobre.contains(u'\n'));
    // valido_esquema and verifico give an empty string when the text passes, so "" means it is
    // schema-valid and its signature verifies.
    EXPECT_EQ(muestras::valido_esquema(ackSobre.toUtf8(), QStringLiteral("ACKSobre.xsd")), "");
    EXPECT_EQ(firmas::verifico(ackSobre.toUtf8(), firmas::empresa()), "");
    // Parsed back, the name is the original text without its directory, so the escaping kept the
    // characters intact.
    EXPECT_EQ(texto_de(ackSobre, "NomArch"), "Sobre <77> & cia.xml");
    EXPECT_EQ(texto_de(ackSobre, "RUCReceptor"), kNosotros);
    EXPECT_EQ(texto_de(ackSobre, "RUCEmisor"), kRemitente);
    EXPECT_EQ(texto_de(ackSobre, "IDEmisor"), "77");
    EXPECT_EQ(texto_de(ackSobre, "IDRespuesta"), texto_de(ackSobre, "IDReceptor"));
    EXPECT_EQ(texto_de(ackSobre, "Tmst"), "2024-05-02T10:30:00-03:00");
    EXPECT_EQ(texto_de(ackSobre, "Estado"), "AS");
    // An accepted envelope writes no rejection reasons at all.
    EXPECT_FALSE(ackSobre.contains(QLatin1String("MotivosRechazo")));

    const QString ackCfe = sobre->Respuesta_CFES(firmador);
    EXPECT_EQ(muestras::valido_esquema(ackCfe.toUtf8(), QStringLiteral("ACKCFE_DGI.xsd")), "");
    EXPECT_EQ(firmas::verifico(ackCfe.toUtf8(), firmas::empresa()), "");
    // Each acknowledgement takes its own number.
    EXPECT_EQ(texto_de(ackCfe, "IDRespuesta").toInt(), texto_de(ackSobre, "IDRespuesta").toInt() + 1);
    // Of three CFEs, the E02 repeat counts among rejected CFEs, not among CFCs or others.
    EXPECT_EQ(texto_de(ackCfe, "CantenSobre"), "3");
    EXPECT_EQ(texto_de(ackCfe, "CantCFEAceptados"), "2");
    EXPECT_EQ(texto_de(ackCfe, "CantCFERechazados"), "1");
    EXPECT_EQ(texto_de(ackCfe, "CantCFCAceptados"), "0");
    EXPECT_EQ(texto_de(ackCfe, "CantOtrosRechazados"), "0");
    // Index 2 is the third detail, the repeat, whose ordinal counts from 1.
    EXPECT_EQ(texto_de(ackCfe, "Nro_ordinal", 2), "3");
    EXPECT_EQ(texto_de(ackCfe, "TmstCFE", 2), "2024-05-02T10:30:00-03:00");
    EXPECT_EQ(texto_de(ackCfe, "FechaCFE", 2), "2024-05-02");
    EXPECT_TRUE(ackCfe.contains(QStringLiteral("<Estado>BE</Estado><MotivosRechazoCF><Motivo>E02</Motivo>"
                                               "<Glosa>Tipo y Nº de CFE ya existe en los registros</Glosa>")));

    // A reason without text still writes its Glosa, empty.
    sobre->get_item(2)->ErrorDoc = QStringLiteral("E27");
    EXPECT_TRUE(sobre->Respuesta_CFES(firmador).contains(QLatin1String("<Motivo>E27</Motivo><Glosa/>")));
}

TEST_P(RecepcionTest, CfeAcknowledgementLeavesOutWhatTheCfeDidNotCarry)
{
    // A CFE without one of the elements its detail echoes (or with a date
    // that is none) is still answered, and the answer stays one the
    // sender's schema takes.
    const QString a = firmado(QStringLiteral("101"));
    // Each case drops or spoils one field the detail echoes. The first detail (a, complete) has
    // the element and the second does not. A date that does not exist, 2024-02-30, is left out
    // like a missing one. The last case is unsigned, so it is E04 and carries no TmstCFE.
    const struct {
        const char *nombre;
        QString cfe;
        const char *estado; // EstadoDoc ErrorDoc
        const char *falta;  // the element its detail leaves out
    } casos[] = {
        {"sin tipo", firmado(QStringLiteral("111"), QStringLiteral("<TipoCFE>111</TipoCFE>"), QString()), "BE E05",
         "TipoCFE"},
        {"sin numero", firmado(QStringLiteral("111"), QStringLiteral("<Nro>1234</Nro>"), QString()), "BE E05",
         "NroCFE"},
        {"sin serie", firmado(QStringLiteral("111"), QStringLiteral("<Serie>A</Serie>"), QString()), "BE E05", "Serie"},
        {"sin fecha", firmado(QStringLiteral("111"), QStringLiteral("<FchEmis>2024-05-02</FchEmis>"), QString()),
         "BE E05", "FechaCFE"},
        {"fecha que no existe",
         firmado(QStringLiteral("111"), QStringLiteral("<FchEmis>2024-05-02</FchEmis>"),
                 QStringLiteral("<FchEmis>2024-02-30</FchEmis>")),
         "BE E05", "FechaCFE"},
        {"sin firma ni hora de firma",
         firmas::cfe_golden(QStringLiteral("111"))
             .remove(QStringLiteral("<TmstFirma>2024-05-02T10:30:00-03:00</TmstFirma>")),
         "BE E04", "TmstCFE"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Loaded again without Clear. The expected pair shows each load replaces what the envelope
        // held before.
        sobre->Cargar_Sobre(sobre_entre_empresas({a, c.cfe}, QLatin1String(kNosotros), 2), QStringLiteral("s.xml"));
        ASSERT_EQ(estados(), (QStringList{"AE ", QLatin1String(c.estado)}));
        const QString ack = sobre->Respuesta_CFES(firmador);
        EXPECT_EQ(muestras::valido_esquema(ack.toUtf8(), QStringLiteral("ACKCFE_DGI.xsd")), "");
        QDomDocument d;
        ASSERT_TRUE(d.setContent(ack));
        const QDomNodeList detalles = d.elementsByTagName(QStringLiteral("ACKCFE_Det"));
        // Both CFEs are answered, the rejected one included.
        ASSERT_EQ(detalles.size(), 2);
        EXPECT_FALSE(detalles.item(0).firstChildElement(QLatin1String(c.falta)).isNull());
        EXPECT_TRUE(detalles.item(1).firstChildElement(QLatin1String(c.falta)).isNull());
        // The rejected CFE keeps its ordinal even with its own fields left out.
        EXPECT_EQ(detalles.item(1).firstChildElement(QStringLiteral("Nro_ordinal")).text(), "2");
    }
}

TEST_P(RecepcionTest, EveryCfeOfTheEnvelopeIsAnsweredInItsPlace)
{
    // A CFE that cannot be read is answered as rejected in its own place,
    // so the detail of each CFE after it keeps its ordinal.
    const QString a = firmado(QStringLiteral("111"));
    const QString b = firmado(QStringLiteral("101"));
    // A CFE element with no content and no signature, rejected with E04.
    const QString vacio = QStringLiteral("<CFE version=\"1.0\" xmlns=\"http://cfe.dgi.gub.uy\"/>");
    // The pattern matches both the opening and the closing Encabezado tag. The rename happens
    // before signing, so the signature holds but the header cannot be read, giving E05.
    const QString sinEncabezado =
        firmado(QStringLiteral("111"), QStringLiteral("Encabezado>"), QStringLiteral("Cabecera>"));
    sobre->Cargar_Sobre(sobre_entre_empresas({a, vacio, sinEncabezado, b}, QLatin1String(kNosotros), 4),
                        QStringLiteral("s.xml"));
    ASSERT_EQ(sobre->EstadoSobre, "AS");
    EXPECT_EQ(estados(), (QStringList{"AE ", "BE E04", "BE E05", "AE "}));

    const QString ack = sobre->Respuesta_CFES(firmador);
    EXPECT_EQ(muestras::valido_esquema(ack.toUtf8(), QStringLiteral("ACKCFE_DGI.xsd")), "");
    // All four CFEs are answered, the unreadable ones included.
    EXPECT_EQ(texto_de(ack, "CantResponden"), "4");
    EXPECT_EQ(texto_de(ack, "CantCFEAceptados"), "2");
    EXPECT_EQ(texto_de(ack, "CantCFERechazados"), "2");
    EXPECT_EQ(ack.count(QLatin1String("<ACKCFE_Det>")), 4);
    EXPECT_EQ(texto_de(ack, "Nro_ordinal", 3), "4");
    // Only a and b carry a TipoCFE in their details, so the second TipoCFE in the answer is b's,
    // "101".
    EXPECT_EQ(texto_de(ack, "TipoCFE", 1), "101");
}

TEST_P(RecepcionTest, EachEnvelopeIsJudgedAndAnsweredForItsOwnCfesAlone)
{
    const QString a = firmado(QStringLiteral("111"));
    const QString b = firmado(QStringLiteral("101"));
    const QString nosotros = QLatin1String(kNosotros);
    // Counts the details of the CFE acknowledgement, so each case can compare it with how many
    // documents the envelope kept.
    const auto detalles = [&] { return sobre->Respuesta_CFES(firmador).count(QLatin1String("<ACKCFE_Det>")); };
    // The envelope the program sends with last held one of our own CFEs.
    EDocumento &propio = *sobre->add();
    propio.TipoCFE = QStringLiteral("101");
    propio.Serie = QStringLiteral("A");
    propio.Numero = 99;

    const struct {
        const char *nombre;
        QString texto;
        QString sobre;    // EstadoSobre ErrorSobre
        QStringList docs; // EstadoDoc ErrorDoc of each document
    } casos[] = {
        {"primer sobre", sobre_entre_empresas({a, b}, nosotros, 2), "AS ", {"AE ", "AE "}},
        // Not a repetition of the envelope before: a CFE of its own.
        {"segundo sobre", sobre_entre_empresas({a}, nosotros, 1), "AS ", {"AE "}},
        {"rechazado", sobre_entre_empresas({b}, nosotros, 2), "BS S05", {}},
        // Without a cover nothing of the previous envelope's stands in for it.
        {"sin caratula",
         QStringLiteral("<EnvioCFE_entreEmpresas xmlns=\"http://cfe.dgi.gub.uy\" version=\"1.0\">") + a + b +
             QStringLiteral("</EnvioCFE_entreEmpresas>"),
         "BS S05",
         {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case reuses the same envelope and file name without clearing it.
        sobre->Cargar_Sobre(c.texto, QStringLiteral("sobre.xml"));
        EXPECT_EQ(sobre->EstadoSobre + u' ' + sobre->ErrorSobre, c.sobre);
        EXPECT_EQ(estados(), c.docs);
        // A rejected envelope keeps no documents, so its CFE acknowledgement has no details.
        EXPECT_EQ(detalles(), c.docs.size());
    }
    // After the last case, which had no cover, no cover field is left from the accepted envelopes
    // before it.
    EXPECT_EQ(sobre->Rut_Emisor, "");
    EXPECT_EQ(sobre->CantCfeReportados, 0);
}

TEST_P(RecepcionTest, RejectedEnvelopeAcknowledgementCarriesItsReason)
{
    // One CFE under a cover that declares two is S05, and no documents are kept.
    sobre->Cargar_Sobre(sobre_entre_empresas({firmado(QStringLiteral("111"))}, QLatin1String(kNosotros), 2),
                        QStringLiteral("s.xml"));
    ASSERT_EQ(sobre->ErrorSobre, "S05");
    EXPECT_EQ(sobre->Count(), 0);
    const QString ack = sobre->Respuesta_Sobre(firmador);
    EXPECT_EQ(muestras::valido_esquema(ack.toUtf8(), QStringLiteral("ACKSobre.xsd")), "");
    // The rejection reason is written with its text inside the Detalle.
    EXPECT_TRUE(ack.contains(QStringLiteral("<Detalle><Estado>BS</Estado><MotivosRechazo><Motivo>S05</Motivo>"
                                            "<Glosa>No coinciden cantidad CFE de carátula y contenido</Glosa>"
                                            "</MotivosRechazo></Detalle>")));

    EXPECT_EQ(ESobre::Doy_Glosa_Rechazo(QStringLiteral("S02")), "No coincide RUC de Sobre, Certificado, envío o CFE");
    EXPECT_EQ(ESobre::Doy_Glosa_Rechazo(QStringLiteral("C03")), "Nº de CFC no fue autorizado según registros");
    // Codes with no text, whether a known pattern such as E28 or an unknown one such as X99, give
    // an empty string. This is how a reason ends up with an empty Glosa.
    EXPECT_EQ(ESobre::Doy_Glosa_Rechazo(QStringLiteral("E28")), "");
    EXPECT_EQ(ESobre::Doy_Glosa_Rechazo(QStringLiteral("X99")), "");
}

TEST_P(RecepcionTest, StateQueryWritesEachAnsweredStateIntoTheRegister)
{
    // Three rows are pending as IN, and row 59 already holds AE.
    for (const char *fila :
         {"'111', 'A', 57, 'IN'", "'111', 'A', 58, 'IN'", "'111', 'A', 59, 'AE'", "'101', 'B', 60, 'IN'"})
        exec(db(), QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, estado) values (%1)").arg(fila));
    // Rows 57 and 60 get their own answers; any other row asked about is answered IN.
    ws->setDefaultCfeState(QStringLiteral("IN"));
    ws->setCfeState(QStringLiteral("111"), QStringLiteral("A"), 57, QStringLiteral("AE"));
    ws->setCfeState(QStringLiteral("101"), QStringLiteral("B"), 60, QStringLiteral("BE"));
    // The emitter's RUT goes into each query's Rut parameter, as the expected target shows.
    sobre->Rut_Emisor = QLatin1String(kRemitente);

    sobre->ConsultarEstados();
    // filas joins each row's columns with "|". Row 58's IN answer leaves it pending, and row 59
    // was never asked.
    EXPECT_EQ(filas("select numero, estado from DGI00002 order by numero"),
              (QStringList{"57|AE", "58|IN", "59|AE", "60|BE"}));
    // Only the rows still "IN" were asked, each with its own query.
    ASSERT_EQ(ws->count(Route::CfeState), 3);
    EXPECT_EQ(ws->requests(Route::CfeState).first().target,
              QByteArray("/ws/dgiX.exe/econs?Tipo=111&Serie=A&Nro=57&Rut=") + kRemitente);
    // While rows are pending, the timer stays on to ask again later.
    EXPECT_TRUE(sobre->TimerEstados->isActive());
    EXPECT_EQ(sobre->Estado_Documento(QStringLiteral("101"), QStringLiteral("B"), 60), "BE");
    // A CFE that is not in the register has an empty state.
    EXPECT_EQ(sobre->Estado_Documento(QStringLiteral("101"), QStringLiteral("B"), 61), "");

    // An answer that is no XML leaves the register as it was.
    ws->setFailure(Route::CfeState, Failure::NotXml);
    // An answer that is not XML gives an empty state and writes nothing; row 58 is still IN at the
    // end.
    EXPECT_EQ(sobre->SendConsulta(QStringLiteral("111"), QStringLiteral("A"), QLatin1String(kRemitente), 58), "");
    // The parser trims the spaces around the state and accepts the prefixed wrapper element.
    EXPECT_EQ(leo_estado_consulta(QStringLiteral("<R><ns:ACKCONSULTAESTADOCFE><EstadoCFE> AE </EstadoCFE>"
                                                 "</ns:ACKCONSULTAESTADOCFE></R>")),
              "AE");

    // A service that fails stops the follow-up: told to the program's
    // callback (the envelope shows nothing itself), and the timer off.
    ws->setFailure(Route::CfeState, Failure::Http500);
    // An HTTP 500 makes SendConsulta throw even when it is called with an empty RUT.
    EXPECT_THROW(sobre->SendConsulta(QStringLiteral("111"), QStringLiteral("A"), QString(), 58), EOrvError);
    // Dialogs are captured so the check below can show the failure reaches only the callback.
    ScriptedDialogs dialogos;
    QStringList avisos;
    sobre->avisoEstados = [&avisos](const QString &texto) { avisos << texto; };
    // With a zero interval, the timer fires as soon as the event loop runs. QTRY keeps processing
    // events for up to 5000 ms until a notice arrives.
    sobre->TimerEstados->setInterval(0);
    sobre->TimerEstados->start();
    QTRY_VERIFY_WITH_TIMEOUT(!avisos.isEmpty(), 5000);
    // Only one notice arrives because the failure stops the timer, so it does not fire again.
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().startsWith(QLatin1String("No se pudo consultar el estado de los CFE: ")))
        << avisos.first().toStdString();
    // The notice carries a detail after its fixed prefix.
    EXPECT_GT(avisos.first().size(), QStringLiteral("No se pudo consultar el estado de los CFE: ").size());
    EXPECT_TRUE(dialogos.messages.isEmpty());
    EXPECT_FALSE(sobre->TimerEstados->isActive());
    EXPECT_EQ(filas("select estado from DGI00002 where numero = 58"), QStringList{"IN"});
}

TEST_P(RecepcionTest, StateQueryTakesOnlyAStateCodeFromTheAnswer)
{
    // What the service answers as the CFE's state, and what the register
    // keeps: a message in place of a state code is no state, and the CFE
    // stays pending to be asked again.
    const struct {
        const char *respuesta;
        const char *registro;
    } casos[] = {
        {"BE", "BE"},       {"CE", "CE"}, {"CFE inexistente", "IN"}, {"Error: servicio no disponible", "IN"},
        {"Aceptado", "IN"},
    };
    sobre->Rut_Emisor = QLatin1String(kRemitente);
    // A fresh number for each case, starting at 71 because of the pre-increment, so the answer set
    // up for an earlier case cannot reach this one.
    int numero = 70;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respuesta);
        // The register is emptied so the single new row is the only one pending and asked.
        exec(db(), QStringLiteral("delete from DGI00002 where 1=1"));
        exec(db(), QStringLiteral("insert into DGI00002 (TipoCFE, serie, numero, estado) values ('111', 'A', %1, 'IN')")
                       .arg(++numero));
        ws->setCfeState(QStringLiteral("111"), QStringLiteral("A"), numero, QLatin1String(c.respuesta));
        sobre->ConsultarEstados();
        // Only a state code such as BE or CE is kept. A word such as "Aceptado", or a message,
        // leaves the row IN.
        EXPECT_EQ(sobre->Estado_Documento(QStringLiteral("111"), QStringLiteral("A"), numero),
                  QLatin1String(c.registro));
    }
}

// Registers the parameterised fixture so every TEST_P above runs for each parameter the macro
// supplies.
ORV_DB_TEST_SUITE(RecepcionTest);

} // namespace
