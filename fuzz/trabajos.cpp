// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the print jobs: the parameter file a job of the print
// program is rendered from, the print program's list of templates, and the
// printer queues the print spooler lists.
#include "arneses.h"
#include "bytes.h"

#include "common/error.h"
#include "report/impresionpdf.h"
#include "report/listaplantillas.h"
#include "report/tvexmundalprintxml.h"
#include "report/txmlgendatapacket.h"

#include <QSet>

namespace orv::fuzz {

namespace {

// A packet of one column and some rows, as the printed CFE's job carries.
QByteArray paquete_de(const char *columna, int filas)
{
    TXMLGenDataPacket p;
    p.AddAtribute(QLatin1String(columna), attstring, 200);
    for (int i = 0; i < filas; ++i)
        p.AddData({QStringLiteral("valor %1").arg(i)});
    QByteArray b;
    p.write_Stream(b, QLatin1String(columna));
    return b;
}

// A roll template with the bands whose heights size the page.
const QByteArray kPlantilla =
    "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"80\" PaperHeight=\"297\">"
    "<TfrxPageHeader Name=\"PageHeader1\" Height=\"45\" Top=\"0\" Width=\"300\">"
    "<TfrxMemoView Name=\"M1\" Width=\"200\" Height=\"18\" Text=\"[XMLCABEZAL.&#34;TIPODOC&#34;]\"/>"
    "<TfrxPictureView Name=\"QR\" Left=\"250\" Width=\"40\" Height=\"40\"/></TfrxPageHeader>"
    "<TfrxMasterData Name=\"MasterData1\" Height=\"18.9\" Top=\"60\" Width=\"300\" DataSetName=\"XMLLINEAS\">"
    "<TfrxMemoView Name=\"M2\" Width=\"200\" Height=\"18\" Text=\"[XMLLINEAS.&#34;LINEA&#34;]\"/></TfrxMasterData>"
    "<TfrxFooter Name=\"Footer1\" Height=\"20\" Top=\"100\" Width=\"300\"/></TfrxReportPage></TfrxReport>";

} // namespace

int trabajo_impresion(const uint8_t *d, size_t n)
{
    static const QByteArray cabezal = paquete_de("TIPODOC", 1);
    static const QByteArray lineas = paquete_de("LINEA", 12);
    static const QByteArray pagos = paquete_de("PAGO", 2);
    TVexmundalPrintXML job;
    job.EPlantilla = &kPlantilla;
    job.sizeCmBase = 1;
    job.sizeCmPixelBase = 37.8;
    job.datafiles.addDataStream(QStringLiteral("XMLCABEZAL"), cabezal);
    job.datafiles.addDataStream(QStringLiteral("XMLLINEAS"), lineas);
    job.datafiles.addDataStream(QStringLiteral("XMLPAGOS"), pagos);
    const QByteArray parametros = como_bytes(d, n);
    try {
        // Rendered and laid out; no PDF, no print.
        job.pdfEFact(QString(), &parametros, QString(), false);
    } catch (const EOrvError &) {
    }
    return 0;
}

int lista_plantillas(const uint8_t *d, size_t n)
{
    const QByteArray contenido = como_bytes(d, n);
    qsizetype largo = 0;
    for (const char *tipo : {"Efact", ""})
        for (const auto &[nombre, t] : plantillas_de_lista(contenido, QLatin1String(tipo)))
            largo += nombre.size() + t.filename.size() + t.image.size();
    return largo < 0 ? 1 : 0;
}

int colas_impresion(const uint8_t *d, size_t n)
{
    // Each queue once, named by a word a print command can take.
    const QStringList colas = colas_de_lpstat(como_bytes(d, n));
    QSet<QString> vistas;
    for (const QString &c : colas) {
        if (c.isEmpty() || c != c.trimmed() || c.contains(u'\n') || vistas.contains(c))
            return 1;
        vistas.insert(c);
    }
    return 0;
}

} // namespace orv::fuzz
