// SPDX-License-Identifier: LicenseRef-Orvelina
// The batch send goes through every number of its range: a document whose
// send raises (the database or the register failing for it) is one that did
// not go, named with why, and the numbers after it are still sent.
#include "common/error.h"
#include "entry/envioporlote.h"

#include <gtest/gtest.h>

TEST(EnvioPorLote, ADocumentWhoseSendRaisesIsToldAndTheRestGo)
{
    // Withholding receipts 1 to 5, each under key 10 times its number; 3 is
    // missing, and the send of 2 raises.
    QList<int> cargados, enviados;
    DocumentosEnvio docs;
    docs.claveResguardo = [](const QString &, int nro, const QString &serie) {
        return nro != 3 && serie == u"A" ? nro * 10 : 0;
    };
    docs.cargoResguardo = [&](int cod) {
        cargados << cod;
        return true;
    };
    docs.envioResguardo = [&] {
        if (cargados.last() == 20)
            throw EOrvError(QStringLiteral("No se pudo registrar el numero 2 del CFE 182 serie A"));
        enviados << cargados.last();
        return true;
    };

    EnvioPorLote envio(docs);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        try {
            envio.envio(QStringLiteral("G"), QStringLiteral("182"), n);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the batch stopped: " << e.what();
        }
    }
    EXPECT_EQ(enviados, (QList<int>{10, 40, 50}));
    EXPECT_EQ(envio.resultado().enviados, 3);
    EXPECT_EQ(envio.resultado().faltan, QList<int>{3});
    EXPECT_EQ(envio.informe(), QStringLiteral("Proceso finalizado\nNumeros sin documento: 3\nDocumentos no enviados: "
                                              "2 (clave 20): No se pudo registrar el numero 2 del CFE 182 serie A"));
}
