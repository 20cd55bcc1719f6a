// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the services' answers: the e-invoicing service's answer to an
// envelope, the web data service, the CFE-type refresh, the template import,
// the MIC officialization date, the minimum amount, the page templates of
// the maker's site and the mail server's replies.
#include "arneses.h"
#include "bytes.h"

#include "common/dbrequest.h"
#include "common/pagebuffer.h"
#include "common/dinero.h"
#include "common/email.h"
#include "common/error.h"
#include "efactura/respuestaedoc.h"
#include "efactura/tipos_doc_dgi.h"
#include "efactura/tplantillas.h"
#include "report/fr3plantilla.h"
#include "transport/micws.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>

namespace orv::fuzz {

int respuesta_edoc(const uint8_t *d, size_t n)
{
    // The first line stands for the answer's Content-Type, the rest for its body.
    const QByteArray bytes = como_bytes(d, n);
    const qsizetype salto = bytes.indexOf('\n');
    const QString tipo = salto < 0 ? QString() : QString::fromLatin1(bytes.left(std::min<qsizetype>(salto, 200)));
    const RespuestaEDoc r = leo_respuesta_edoc(texto_respuesta(salto < 0 ? bytes : bytes.mid(salto + 1), tipo));
    // The QR image as the CFE's PDF reads it.
    for (const DocRespuesta &doc : r.Docs) {
        QImage qr;
        qr.loadFromData(QByteArray::fromBase64(doc.QR.toLatin1()));
    }
    return r.es_respuesta() || !r.error.isEmpty() ? 0 : 1;
}

int respuesta_datos(const uint8_t *d, size_t n)
{
    const QString respuesta = como_respuesta(d, n);
    try {
        TDBRequest::conexion_aceptada(respuesta);
        const TWebResultado r = TDBRequest::leo_resultado(respuesta);
        for (const QVariantList &fila : r.filas)
            if (fila.size() != r.columnas.size())
                return 1; // a row of another width would read past its columns
    } catch (const EOrvError &) {
    }
    return 0;
}

int tipo_cfe(const uint8_t *d, size_t n)
{
    // Decoded as the refresh decodes the answer's body.
    const auto tipo = Tipos_Doc_DGI::leo_respuesta(QStringLiteral("111"), texto_respuesta(como_bytes(d, n), QString()));
    return tipo && tipo->nombre.isEmpty() ? 1 : 0;
}

int plantillas_servicio(const uint8_t *d, size_t n)
{
    const auto leidas = leo_plantillas_servicio(como_respuesta(d, n));
    if (!leidas)
        return 0;
    // The imported templates are what the reports later read.
    for (const TPlantilla &t : *leidas) {
        try {
            orv::fr3::Fr3Plantilla p;
            p.cargo(t.Plantilla);
        } catch (const EOrvError &) {
        }
    }
    return 0;
}

int oficializacion(const uint8_t *d, size_t n)
{
    const auto fecha = fecha_oficializacion(como_respuesta(d, n));
    return fecha && !fecha->isEmpty() && fecha->size() != 8 ? 1 : 0;
}

int pagina(const uint8_t *d, size_t n)
{
    QByteArray bytes = como_bytes(d, n);
    QBuffer origen(&bytes);
    TPageBuffer p;
    p.SourceFromStream(origen);
    p.SetVarVal(QStringLiteral("NOMBRE"), QStringLiteral("Juan <Gomez> & Cia"));
    p.SetVarVal(QStringLiteral("VACIO"), QString());
    p.ValNull = QStringLiteral("&nbsp;");
    p.Content2JS();
    return 0;
}

int monto_minimo(const uint8_t *d, size_t n)
{
    // As the numbering reads the service's minimum amount in pesos.
    bool ok = false;
    const Dinero monto = Dinero::de_texto(como_respuesta(d, n).trimmed(), &ok);
    return !ok && !(monto == Dinero()) ? 1 : 0;
}

int respuesta_smtp(const uint8_t *d, size_t n)
{
    // Each piece between NUL bytes stands for one chunk of lines libcurl
    // hands over.
    RespuestasSmtp r;
    for (const QByteArray &trozo : como_bytes(d, n).split('\0'))
        r.recibo(trozo);
    // A refusal is kept with its code and its lines, or there is none.
    if (r.codigoRechazo == 0)
        return r.rechazo.isEmpty() ? 0 : 1;
    return r.codigoRechazo >= 400 && !r.rechazo.isEmpty() ? 0 : 1;
}

} // namespace orv::fuzz
