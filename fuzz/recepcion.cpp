// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the receiver side and the signing services: envelopes other
// companies send (cover, CFEs, signatures, totals), the state query's
// answer, the signing services' SOAP answers and their WSDL.
#include "arneses.h"
#include "bytes.h"

#include "common/error.h"
#include "efactura/edocumento.h"
#include "efactura/soapfirma.h"
#include "efactura/sobrerecibido.h"

namespace orv::fuzz {

int sobre_recibido(const uint8_t *d, size_t n)
{
    try {
        const SobreRecibido s = leo_sobre_recibido(QString::fromUtf8(como_bytes(d, n)));
        for (const QByteArray &cfe : s.cfes) {
            firma_cfe_valida(cfe);
            EDocumento doc;
            if (!leo_cfe_recibido(cfe, s.RUCEmisor, doc))
                continue;
            // As the receiver judges it.
            sin_error([&] { doc.calculo_totales_iva(); });
            totales_recibidos_coinciden(doc);
        }
    } catch (const EOrvError &) {
    }
    return 0;
}

int estado_cfe(const uint8_t *d, size_t n)
{
    const QString estado = leo_estado_consulta(como_respuesta(d, n));
    return estado == estado.trimmed() ? 0 : 1;
}

int respuesta_firma(const uint8_t *d, size_t n)
{
    try {
        leo_respuesta_soap(como_bytes(d, n));
    } catch (const EOrvError &) {
    }
    return 0;
}

int wsdl(const uint8_t *d, size_t n)
{
    const QByteArray bytes = como_bytes(d, n);
    direccion_en_wsdl(bytes, QStringLiteral("IGetFirmaPortTypeservice"), QStringLiteral("IGetFirmaPortTypePort"));
    direccion_en_wsdl(bytes, QStringLiteral("Firma"), QStringLiteral("FirmaHttpSoap11Endpoint"));
    return 0;
}

} // namespace orv::fuzz
