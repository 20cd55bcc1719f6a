// SPDX-License-Identifier: LicenseRef-Orvelina
// Harness of the certificates a user puts in the certificate store (PEM,
// DER, PKCS #7, PKCS #12 without password, with or without its key) and of
// the certificate another company's signature carries, read by the signing
// module and described as the signer describes its certificate; and the
// tax authority's certificate file a CFE's fiscal complement is encrypted for.
#include "arneses.h"
#include "bytes.h"

#include "common/error.h"
#include "efactura/modulofirma.h"
#include "efactura/tx509certificate.h"

namespace orv::fuzz {

int certificado(const uint8_t *d, size_t n)
{
    const QByteArray bytes = como_bytes(d, n);
    try {
        const firma::Modulo &m = firma::modulo();
        // As the store reads a file: any certificate file, then a PKCS #12
        // without password; a key in a file of its own is tried on it.
        for (void *material : {m.de_archivo(bytes), m.de_pkcs12(bytes, QString())}) {
            if (!material)
                continue;
            if (!m.describo(material).conClave)
                m.agrego_clave(material, bytes);
            const firma::Datos datos = m.describo(material);
            m.pkcs7(material);
            m.libero(material);
            if (datos.claveValida && !datos.conClave)
                return 1;
        }
    } catch (const EOrvError &) {
    }
    // As a signature carries it: its DER bytes in base64. A certificate the
    // description refuses leaves the one held as it was.
    TX509Certificate c;
    try {
        if (c.LoadFromBase64(QString::fromLatin1(bytes.toBase64())))
            bytes_a_hexa(c.GetEncodeCert().left(64).toLatin1());
    } catch (const EOrvError &) {
        if (c.cargado() || !c.SerialNumber().isEmpty() || !c.Rut().isEmpty())
            return 1;
    }
    return 0;
}

int certificado_dgi(const uint8_t *d, size_t n)
{
    // A complement as a CFE carries it, the agent's document among its data.
    static const QByteArray complemento =
        "<Compl_Fiscal xmlns=\"http://cfe.dgi.gub.uy\"><Compl_Fiscal_Data><RUCEmisor>211111110007</RUCEmisor>"
        "<TipoDocMdte>3</TipoDocMdte><Pais>UY</Pais><DocMdte>12345672</DocMdte><NombreMdte>Juan Perez</NombreMdte>"
        "</Compl_Fiscal_Data></Compl_Fiscal>";
    try {
        const QByteArray cifrado =
            firma::modulo().cifro_complemento(complemento, como_bytes(d, n), QStringLiteral("dgi.pem"));
        // What goes out is encrypted: none of the data in the clear.
        if (cifrado.contains("12345672") || !cifrado.contains("EncryptedData"))
            return 1;
    } catch (const EOrvError &) {
    }
    return 0;
}

} // namespace orv::fuzz
