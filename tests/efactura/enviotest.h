// SPDX-License-Identifier: LicenseRef-Orvelina
// A sending test: the envelope, the configuration and the numbering on a
// fresh database, the loopback e-invoicing service and a loopback SMTP
// server, a PDF folder, and billing documents saved and numbered as the
// billing side does it.
#pragma once

#include "cfedocumentos.h"
#include "efactdbtest.h"
#include "loopbacksmtp.h"
#include "scripteddialogs.h"

#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/esobre.h"

#include <memory>
#include <ostream>

// A sending's result as gtest prints it: its kind and its texts.
inline void PrintTo(const ESobre::Envio &e, std::ostream *os)
{
    *os << "Envio " << int(e.tipo) << " [" << e.errores.join(QStringLiteral(" | ")).toStdString() << ']';
}

class EnvioTest : public EfactDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a document with that key and claims its number, in one
    // transaction, as a billing document does.
    Numeracion_EDoc guardo(int codigo);
    // Fills an e-Factura of the sample receiver with the numbering's data:
    // two lines (2 x 1000.00 at the basic rate, 150.00 exempt), cash, one
    // addenda line, mailed to kCorreoCliente.
    void lleno(EDocumento &d, const Numeracion_EDoc &n);
    // Sends the saved document.
    ESobre::Envio envio(const Numeracion_EDoc &n);

    // The register row of a number as "estado|CodSeg|CodigoDoc|CaeId" (NULL as "~").
    QString fila_registro(int numero);
    // The PDF of a number of the sample type and series.
    QString pdf(int numero) const;

    static constexpr const char *kCorreoCliente = "compras@importadora.com.uy";
    static constexpr const char *kCae = "90240001110";

    std::unique_ptr<LoopbackSmtp> smtp;
    std::unique_ptr<ESobre> sobre;
    std::unique_ptr<efactConfig> config;
    std::unique_ptr<ENumeracion> numeracion;
    // The service the clerk's questions go through, as the program's start-up
    // sets it: the texts gathered before a question shown first.
    std::unique_ptr<ScriptedDialogs> dialogos;
    QString carpetaPdf;
};
