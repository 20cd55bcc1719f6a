// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the outside parties' SOAP answers: the ERP's ExecuteResponse
// and the UCFE and SICFE providers' answers, decoded as the program decodes
// an HTTP body.
#include "arneses.h"
#include "bytes.h"

#include "efactura/proveedorescfe.h"
#include "efactura/puertoserp.h"
#include "efactura/respuestaedoc.h"

#include <QDate>

namespace orv::fuzz {

namespace {

QString como_cuerpo(const uint8_t *d, size_t n) { return texto_respuesta(como_bytes(d, n), QString()); }

// What any provider answer must keep: only a numbered answer is registered,
// never one that was refused or broken, and a CAE expiry is a date or nothing.
bool sana(const RespuestaProveedor &r)
{
    if (r.numerada() && (r.Numero <= 0 || !r.error.isEmpty() || !r.rechazo.isEmpty()))
        return false;
    return r.CaeFechaVenc.isEmpty() || QDate::fromString(r.CaeFechaVenc, QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

int respuesta_erp(const uint8_t *d, size_t n)
{
    const RespuestaErp r = leo_respuesta_erp(como_cuerpo(d, n));
    // Either refused with its reason or read, never both.
    return !r.error.isEmpty() && (!r.Error.isEmpty() || r.Doccabid != 0) ? 1 : 0;
}

int respuesta_ucfe(const uint8_t *d, size_t n)
{
    const soap::Respuesta s = soap::leo_respuesta(como_cuerpo(d, n));
    leo_respuesta_consulta_ucfe(s);
    return sana(leo_respuesta_ucfe(s)) ? 0 : 1;
}

int respuesta_sicfe(const uint8_t *d, size_t n)
{
    const RespuestaProveedor r = leo_respuesta_sicfe(como_cuerpo(d, n));
    // The security code is the first six characters of the hash.
    return sana(r) && r.CodSeg.size() <= 6 ? 0 : 1;
}

} // namespace orv::fuzz
