// SPDX-License-Identifier: LicenseRef-Orvelina
// Harness of the receipt's report template as the e-invoicing service
// answers it: base64 text, stored in rows of ten pieces of 200 characters,
// read back, decoded, and laid out over the receipt's data sets when it is
// a template the download keeps.
#include "arneses.h"
#include "bytes.h"

#include "billing/trecibo.h"
#include "common/error.h"
#include "report/fr3motor.h"
#include "report/fr3plantilla.h"
#include "report/treportefr3.h"

namespace orv::fuzz {

namespace {

// The data text of a receipt paying an invoice and an amount on account with
// two instruments.
const char kDatos[] = "<?xml version = \"1.0\" encoding = \"ISO-8859-1\"?>\n<xml>\n<Rut>211111110007</Rut>\n"
                      "<Numero>123</Numero>\n<Fecha>20240305</Fecha>\n<MonedaCodigo>858</MonedaCodigo>\n"
                      "<MonedaNombre>PESOS</MonedaNombre>\n<MonedaSigno>$</MonedaSigno>\n"
                      "<ClienteNombre>IMPORTADORA &amp; CIA</ClienteNombre>\n<Importe>1500.00</Importe>\n"
                      "<Documentos>\n<Documento>\n<Tipo>P</Tipo>\n<FacturaNumero>7</FacturaNumero>\n"
                      "<Importe>1,000.00</Importe>\n</Documento>\n<Documento>\n<Tipo>E</Tipo>\n"
                      "<FacturaNumero>0</FacturaNumero>\n<Importe>500.00</Importe>\n</Documento>\n</Documentos>\n"
                      "<Pagos>\n<Pago>\n<Documento>EFECTIVO</Documento>\n<Importe>500.00</Importe>\n</Pago>\n"
                      "<Pago>\n<Documento>CHEQUE DIFERIDO</Documento>\n<Importe>1,000.00</Importe>\n"
                      "<Banco>BANCO REPUBLICA</Banco>\n<Vencimiento>05/04/2024</Vencimiento>\n</Pago>\n</Pagos>\n"
                      "</xml>";

} // namespace

int plantilla_recibo(const uint8_t *d, size_t n)
{
    const QString cuerpo = como_respuesta(d, n);
    // The rows give the text back whole, no piece longer than a column.
    QString junto;
    for (const QStringList &fila : filas_plantilla_recibo(cuerpo)) {
        if (fila.size() != 10)
            return 1;
        for (const QString &pieza : fila) {
            if (pieza.size() > 200)
                return 1;
            junto += pieza;
        }
    }
    if (junto != cuerpo)
        return 1;
    decodifico_plantilla_recibo(junto);

    const QByteArray plantilla = plantilla_recibo_valida(cuerpo);
    if (plantilla.isEmpty())
        return 0;
    // A template the download keeps is laid out over the receipt's data.
    TReporteFr3 r;
    r.Inicializar();
    datos_pdf_recibo(r, QString::fromLatin1(kDatos));
    orv::fr3::Fr3Motor motor;
    motor.maxPiezas = 10000;
    for (int i = 0; i < r.DataSets.Count(); ++i) {
        TReportDataSet *s = r.DataSets.get_item(i);
        s->BuildDataPacket(QString(), true);
        if (s->FrDataSet)
            motor.habilito(s->FrDataSet);
    }
    orv::fr3::Fr3Plantilla p;
    orv::fr3::Fr3Preparado hecho;
    try {
        p.cargo(plantilla);
        motor.preparo(p, hecho);
    } catch (const EOrvError &) {
    }
    return 0;
}

} // namespace orv::fuzz
