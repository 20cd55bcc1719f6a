// SPDX-License-Identifier: LicenseRef-Orvelina
// The listing object as the start-up factory links it, on the sample site
// and both engines: the issued withholding receipts ask the withholding
// receipts' own object whether another one annulled them.
#include "sitiodemo.h"

#include "billing/reportes.h"

namespace {

class ReportesSitioTest : public SitioDemoTest {};
ORV_DB_TEST_SUITE(ReportesSitioTest);

TEST_P(ReportesSitioTest, AWithholdingReceiptAnnulledByAnotherIsListedAnnulled)
{
    const QDate hoy = QDate::currentDate();
    const QString dia = hoy.toString(QStringLiteral("yyyyMMdd"));
    for (const int nro : {7, 8})
        exec(db(), QStringLiteral("insert into resg0001 (codigo, TipoCFE, Serie, Nro, cliente, moneda, fecha, total) "
                                  "values (%1, '182', 'A', %1, 1, 858, '%2', 10)")
                       .arg(nro)
                       .arg(dia));
    exec(db(),
         QStringLiteral("insert into resg0002 (codigo, orden, NroResguardo, serie, importe) values (8, 0, 7, 'A', 0)"));
    emitidos::documentos docs;
    og->reportes->documentosEmitidos(docs, hoy, hoy, 0, 0, QString(), false, false, false, false, true);
    QStringList t;
    for (const emitidos::documento &d : docs)
        t << QStringLiteral("%1|%2|%3").arg(d.numero).arg(d.tipo).arg(d.anulado);
    EXPECT_EQ(t, (QStringList{"8|182|0", "7|182|1"}));
}

} // namespace
