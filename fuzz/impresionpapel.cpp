// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the paper prints: the RTF templates a site keeps for its
// documents, filled by the one fill of every paper print, and the filled
// print files (or ones another workstation exported) read back as text
// documents and laid out on a page.
#include "arneses.h"
#include "bytes.h"

#include "billing/rtfrelleno.h"
#include "report/lectorrtf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>

namespace orv::fuzz {

int plantilla_rtf(const uint8_t *d, size_t n)
{
    const QByteArray plantilla = como_bytes(d, n);
    // With no name it knows, the fill gives the template back unchanged.
    ValoresRtf nada;
    if (relleno_rtf(plantilla, nada) != plantilla)
        return 1;

    ValoresRtf v;
    v.fijo(QStringLiteral("cliente"), QStringLiteral("Núñez {y} \\ Cía"));
    v.fijo(QStringLiteral("total"), QStringLiteral("  123456.78"));
    v.en_partes(QStringLiteral("$letras(total)"),
                QStringLiteral("PESOS URUGUAYOS ciento veintitres mil cuatrocientos cincuenta y seis con 78/100"));
    FilasRtf &f = v.filas.emplace_back();
    f.nombres = {QStringLiteral("linea"), QStringLiteral("importe")};
    f.reinician = {QStringLiteral("RESET-LINEAS")};
    f.avanza_al_fin_de_linea = plantilla.size() % 2 == 0;
    for (int i = 0; i < 3; ++i)
        f.filas.append({{{QStringLiteral("linea"), QStringLiteral("Línea ") + QString::number(i)},
                         {QStringLiteral("importe"), QStringLiteral("    100.00")}},
                        {QStringLiteral("importe")}});
    const QByteArray lleno = relleno_rtf(plantilla, v);
    // Every value went in as ASCII: no byte the template did not have.
    for (const char c : lleno)
        if (static_cast<unsigned char>(c) >= 0x80 && !plantilla.contains(c))
            return 1;
    return 0;
}

int rtf(const uint8_t *d, size_t n)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
    leo_rtf(como_bytes(d, n), doc);
    for (const QChar c : doc.toPlainText())
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            return 1;
    // Laid out on an invoice page, as the print does.
    doc.setPageSize(QSizeF(595, 842));
    return doc.documentLayout()->pageCount() > 0 ? 0 : 1;
}

} // namespace orv::fuzz
