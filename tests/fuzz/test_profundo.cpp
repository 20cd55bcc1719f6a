// SPDX-License-Identifier: LicenseRef-Orvelina
// XML nested 20,000 levels deep, into every reader of outside XML and its
// harness: each refuses it at once, instead of walking every level (time
// that grows with the square of the depth in a DOM, and noticeably in a
// streaming reader that resolves namespaces).
#include "arneses.h"

#include "billing/trecibo.h"
#include "common/dbrequest.h"
#include "common/error.h"
#include "efactura/proveedorescfe.h"
#include "efactura/puertoserp.h"
#include "efactura/respuestaedoc.h"
#include "efactura/soapfirma.h"
#include "efactura/soapxml.h"
#include "efactura/sobrerecibido.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"
#include "listings/caes.h"
#include "report/fr3plantilla.h"
#include "report/plantillaimpresion.h"
#include "report/tclientdataset.h"
#include "report/listaplantillas.h"
#include "report/tvexmundalprintxml.h"
#include "transport/micws.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Twenty thousand nested elements make about 140,000 bytes of markup: 3 bytes for each "<a>" and 4
// for each "</a>".
constexpr int kNiveles = 20000;
// The budget in milliseconds for the best of three runs. Both the reader and its harness must
// finish within it.
constexpr qint64 kPlazoMs = 100;

// The root a reader looks for, then kNiveles elements one inside the other.
QByteArray profundo(const char *raiz)
{
    // The document opens with the root the reader expects, so that a reader which checks the root
    // name first still meets the nesting. With raiz "xml" it is the XML declaration, then "<xml>",
    // the 20,000 "<a>", the 20,000 "</a>" and "</xml>".
    const QByteArray r(raiz);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + r + '>' + QByteArray("<a>").repeated(kNiveles) +
           QByteArray("</a>").repeated(kNiveles) + "</" + r + '>';
}

// Most readers take decoded text rather than bytes, so the document is turned from UTF-8 into a
// QString first.
QString texto(const QByteArray &b) { return QString::fromUtf8(b); }

// Whether the call refused the text with EOrvError.
bool lanza(const std::function<void()> &f)
{
    // Only EOrvError counts as a refusal. Any other exception leaves lanza and reaches gtest as a
    // failure. A normal return counts as accepted.
    try {
        f();
    } catch (const EOrvError &) {
        return true;
    }
    return false;
}

// Each reader is checked twice under its arnes name: once directly, and once through the harness
// that busco finds by that name. The name also becomes the test's name, so each one must be
// unique.
struct Lector {
    const char *arnes; // the harness that feeds this reader
    const char *raiz;
    // The input as the harness takes it, from the deep document.
    std::function<QByteArray(const QByteArray &)> entrada;
    // Reads the deep document; true when it was refused.
    std::function<bool(const QByteArray &)> rechaza;
};

// Used for harnesses that take the deep document byte for byte.
QByteArray tal_cual(const QByteArray &b) { return b; }

// Built once, on the first call. Each rechaza turns its reader's own way of failing into true: a
// thrown EOrvError, a false return, an empty result or a filled error field. The receipt template
// is the one reader whose harness input and reader argument are both the base64 text of the
// document.
const std::vector<Lector> &lectores()
{
    static const std::vector<Lector> todos = {
        {"paquete", "DATAPACKET", tal_cual,
         [](const QByteArray &b) { return lanza([&] { TClientDataSet().LoadFromStream(b); }); }},
        {"plantilla", "TfrxReport", tal_cual,
         [](const QByteArray &b) { return lanza([&] { orv::fr3::Fr3Plantilla().cargo(b); }); }},
        {"archivo_impresion", "TfrxReport", tal_cual,
         [](const QByteArray &b) {
             // CargoDesdeArchivo returns false when it does not load the text, hence the negation.
             return !te_impresion::PlantillaImpresion(nullptr, nullptr).CargoDesdeArchivo(QString(), b);
         }},
        {"trabajo_impresion", "parametros", tal_cual,
         [](const QByteArray &b) {
             // The print job takes its XML through a pointer to the bytes.
             return lanza([&] { TVexmundalPrintXML().pdfEFact(QString(), &b, QString(), false); });
         }},
        {"lista_plantillas", "VPTemplates", tal_cual,
         [](const QByteArray &b) { return plantillas_de_lista(b, QStringLiteral("Efact")).isEmpty(); }},
        {"respuesta_edoc", "Respuesta", tal_cual,
         [](const QByteArray &b) { return !leo_respuesta_edoc(texto(b)).error.isEmpty(); }},
        {"respuesta_datos", "xml", tal_cual,
         [](const QByteArray &b) { return lanza([&] { TDBRequest::leo_resultado(texto(b)); }); }},
        {"tipo_cfe", "xml", tal_cual,
         [](const QByteArray &b) { return !Tipos_Doc_DGI::leo_respuesta(QStringLiteral("111"), texto(b)); }},
        {"plantillas_servicio", "xml", tal_cual,
         [](const QByteArray &b) { return !leo_plantillas_servicio(texto(b)); }},
        {"oficializacion", "xml", tal_cual, [](const QByteArray &b) { return !fecha_oficializacion(texto(b)); }},
        {"estado_cfe", "Envelope", tal_cual,
         [](const QByteArray &b) { return leo_estado_consulta(texto(b)).isEmpty(); }},
        {"respuesta_erp", "Envelope", tal_cual,
         [](const QByteArray &b) { return !leo_respuesta_erp(texto(b)).error.isEmpty(); }},
        {"respuesta_ucfe", "Envelope", tal_cual,
         [](const QByteArray &b) { return !soap::leo_respuesta(texto(b)).error.isEmpty(); }},
        {"respuesta_sicfe", "Envelope", tal_cual,
         [](const QByteArray &b) { return !leo_respuesta_sicfe(texto(b)).error.isEmpty(); }},
        {"sobre_recibido", "EnvioCFE", tal_cual,
         [](const QByteArray &b) { return lanza([&] { leo_sobre_recibido(texto(b)); }); }},
        {"respuesta_firma", "Envelope", tal_cual,
         [](const QByteArray &b) { return lanza([&] { leo_respuesta_soap(b); }); }},
        {"wsdl", "definitions", tal_cual,
         [](const QByteArray &b) {
             // An empty address is what a refused WSDL gives back.
             return direccion_en_wsdl(b, QStringLiteral("Firma"), QStringLiteral("FirmaHttpSoap11Endpoint")).isEmpty();
         }},
        {"respuesta_caes", "xml", tal_cual,
         [](const QByteArray &b) {
             // The error text is filled in by the call but not checked. Only the false return
             // counts as a refusal.
             QString error;
             return !leo_caes_servicio(texto(b), QStringLiteral("20240601"), false, &error);
         }},
        {"archivo_cae", "ACKCAE", tal_cual, [](const QByteArray &b) { return lanza([&] { leo_archivo_cae(b); }); }},
        // The receipt template arrives as base64 text.
        {"plantilla_recibo", "TfrxReport", [](const QByteArray &b) { return b.toBase64(); },
         [](const QByteArray &b) { return plantilla_recibo_valida(QString::fromLatin1(b.toBase64())).isEmpty(); }},
    };
    return todos;
}

// The best of three runs, in milliseconds (the machine may be busy).
qint64 milisegundos(const std::function<void()> &f)
{
    // -1 marks "no run yet". All three runs always happen, so f must be safe to repeat, and the
    // flag or result it sets keeps the last run's value.
    qint64 mejor = -1;
    for (int vez = 0; vez < 3; ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        f();
        const qint64 ms = reloj.elapsed();
        mejor = mejor < 0 ? ms : std::min(mejor, ms);
    }
    return mejor;
}

class Profundo : public ::testing::TestWithParam<Lector> {};

TEST_P(Profundo, IsRefusedAtOnceByTheReaderAndItsHarness)
{
    const Lector &l = GetParam();
    const QByteArray documento = profundo(l.raiz);
    bool rechazado = false;
    // The timing covers the whole refusal, including any exception that is thrown and caught
    // inside lanza.
    EXPECT_LE(milisegundos([&] { rechazado = l.rechaza(documento); }), kPlazoMs);
    EXPECT_TRUE(rechazado);

    // busco returns null for a name no harness has. The assertion stops the test before that
    // pointer is used.
    const orv::fuzz::Arnes *a = orv::fuzz::busco(l.arnes);
    ASSERT_NE(a, nullptr);
    const QByteArray entrada = l.entrada(documento);
    // Starting from -1 means a harness call that never stored its result cannot pass as 0.
    int resultado = -1;
    EXPECT_LE(milisegundos([&] {
                  resultado =
                      a->entrada(reinterpret_cast<const uint8_t *>(entrada.constData()), size_t(entrada.size()));
              }),
              kPlazoMs);
    // The harness must return 0 even for this refused document. A refusal is an ordinary outcome
    // for it, not a failure.
    EXPECT_EQ(resultado, 0);
}

INSTANTIATE_TEST_SUITE_P(Lectores, Profundo, ::testing::ValuesIn(lectores()),
                         [](const ::testing::TestParamInfo<Lector> &i) { return std::string(i.param.arnes); });

} // namespace
