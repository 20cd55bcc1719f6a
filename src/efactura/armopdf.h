// SPDX-License-Identifier: LicenseRef-Orvelina
// What the PDF of a CFE (EDocumento::armo_PDF) takes from outside the
// document: the type catalogue's printable names, the templates per CFE
// type, three settings of the configuration, the stored QR images and the
// log. The envelope hands its own (ESobre::fuentes_pdf); a proforma fills
// one the same way.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TLogFile;
class TPlantillas;
class Tipos_Doc_DGI;

struct FuentesPdf {
    Tipos_Doc_DGI *tipos = nullptr;    // printable type names, reference texts
    TPlantillas *plantillas = nullptr; // the template of each CFE type
    QString TextoProforma;             // the configuration's title of a draft
    bool Agregar_Fuentes = false;
    bool vxml = false; // offer the destination dialog instead of writing
    // The image bytes of a CFE's stored QR (type, series, number); empty when none.
    std::function<QByteArray(const QString &, const QString &, int)> qr_guardado;
    TLogFile *log = nullptr;
};
