// SPDX-License-Identifier: LicenseRef-Orvelina
// Harnesses of the report layer: the data packets its data sets load, the
// templates laid out over them and painted, the text and HTML templates
// filled from its data sets, and the report files a print template of a CRT
// or MIC is imported from.
#include "arneses.h"
#include "bytes.h"

#include "common/error.h"
#include "report/fr3motor.h"
#include "report/fr3plantilla.h"
#include "report/fr3salida.h"
#include "report/plantillaimpresion.h"
#include "report/tclientdataset.h"
#include "report/treportdatasets.h"
#include "report/treportefr3.h"

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

namespace orv::fuzz {

namespace {

// Data sets the templates may name, as a report binds them.
const TClientDataSet &datos(const char *nombre, int filas)
{
    static std::vector<std::unique_ptr<TClientDataSet>> tablas;
    for (const auto &t : tablas)
        if (t->Name == QLatin1String(nombre))
            return *t;
    QByteArray p = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"LINEA\"/><FIELD attrname=\"IMPORTE\"/>"
                   "<FIELD attrname=\"TEXTO\"/></FIELDS></METADATA><ROWDATA>";
    for (int i = 0; i < filas; ++i)
        p += "<ROW LINEA=\"" + QByteArray::number(i) +
             "\" IMPORTE=\"1234.50\" TEXTO=\"Linea de texto larga "
             "que se ajusta al ancho del objeto\"/>";
    p += "</ROWDATA></DATAPACKET>";
    tablas.push_back(std::make_unique<TClientDataSet>());
    tablas.back()->Name = QLatin1String(nombre);
    tablas.back()->LoadFromStream(p);
    return *tablas.back();
}

} // namespace

int paquete(const uint8_t *d, size_t n)
{
    TClientDataSet t;
    t.Name = QStringLiteral("DATOS");
    try {
        t.LoadFromStream(como_bytes(d, n));
    } catch (const EOrvError &) {
        return 0;
    }
    qsizetype largo = 0;
    for (int r = 0; r < t.RecordCount() && r < 200; ++r)
        for (int f = 0; f < t.FieldNames().size(); ++f)
            largo += t.Value(r, f).size();
    for (const QString &f : t.FieldNames())
        largo += t.Value(0, f).size() + t.FieldIndex(f);
    return largo < 0 ? 1 : 0;
}

int plantilla(const uint8_t *d, size_t n)
{
    using namespace orv::fr3;
    Fr3Plantilla p;
    Fr3Motor motor;
    // What the second an input may take pays for under the sanitizers; the
    // program's own bound, a hundred times this, is the unit tests' to check.
    motor.maxPiezas = 10000;
    motor.habilito(&datos("DATOS", 12));
    motor.habilito(&datos("CAB", 1));
    Fr3Preparado hecho;
    try {
        p.cargo(como_bytes(d, n));
        motor.preparo(p, hecho);
    } catch (const EOrvError &) {
        return 0;
    }
    if (hecho.paginas.empty())
        return 0;
    // The first page painted small: every object's drawing runs.
    QImage imagen(80, 110, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.scale(0.1, 0.1);
    pinto_pagina(pintor, hecho.paginas.front(), 1, int(hecho.paginas.size()));
    pintor.end();
    if (hecho.paginas.size() <= 3)
        exporto_html(hecho, QStringLiteral("fuzz"));
    return 0;
}

int plantilla_texto(const uint8_t *d, size_t n)
{
    const QByteArray bytes = como_bytes(d, n);
    TReporteFr3 r;
    r.LoadTemplateFromStream(bytes);
    TReportDataSet *cab = r.DataSets.AddReportDataSet(QStringLiteral("CAB"));
    cab->AddData(QStringLiteral("NOMBRE"), QStringLiteral("Juan <Gomez> & Cia"));
    cab->AddData(QStringLiteral("TOTAL"), 1234.5);
    TReportDataSet *lineas = r.DataSets.AddReportDataSet(QStringLiteral("LINEAS"));
    for (int i = 0; i < 3; ++i) {
        lineas->AddRecord();
        lineas->AddData(QStringLiteral("DETALLE"), QStringLiteral("linea\r\n%1").arg(i), i);
    }
    // Text templates: "[name]" filled at its own width.
    r.ParseTags();
    r.FillTags();
    // HTML templates: "<#name>" filled per record.
    lineas->HtmlOriginal = QString::fromLatin1(bytes).split(u'\n');
    lineas->FillHtml(QString(), QString());
    return 0;
}

int archivo_impresion(const uint8_t *d, size_t n)
{
    te_impresion::PlantillaImpresion p(nullptr, nullptr);
    try {
        if (p.CargoDesdeArchivo(QString(), como_bytes(d, n))) {
            // Written back as the export writes it; that file reads back and
            // gives itself again, whatever the texts it carries.
            QByteArray copia;
            p.SalvoEnArchivo(QString(), &copia);
            te_impresion::PlantillaImpresion otra(nullptr, nullptr);
            if (!otra.CargoDesdeArchivo(QString(), copia))
                return 1;
            QByteArray segunda;
            otra.SalvoEnArchivo(QString(), &segunda);
            if (segunda != copia)
                return 1;
        }
    } catch (const EOrvError &) {
    }
    return 0;
}

} // namespace orv::fuzz
