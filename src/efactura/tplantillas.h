// SPDX-License-Identifier: LicenseRef-Orvelina
// The report templates of the printed CFE, one per CFE type plus the
// default "000", stored base64 in DGI00016/DGI00017 and held in memory for
// the whole run. A type without a usable template of its own takes the
// default; with no usable default either, the template shipped with the
// program for the type's document family, so a fresh installation prints.
#pragma once

#include "efactura/ecoleccion.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DBConn;
class TImpQuery;

// Told how far a store of the templates has gone, in percent of the rows of
// the template being written.
using AvancePlantillas = std::function<void(int porciento)>;

struct TPlantilla {
    int Id = 0;
    QString TipoDoc;
    QByteArray Plantilla; // the template text
};

class TPlantillas : public EColeccion<TPlantilla> {
public:
    // Creates DGI00016 and DGI00017 when missing and gives the register
    // DGI00002 its column fecha.
    explicit TPlantillas(DBConn *db);
    ~TPlantillas();

    // Replaces the collection with the stored templates.
    void cargo();
    // Replaces the stored templates with the collection.
    void salvo(const AvancePlantillas &avance = {});

    // The template of a type, else the default, else the shipped one of the
    // type's family; nullptr when there is none at all.
    TPlantilla *get_por_TipoDoc(const QString &TipoDoc);
    QByteArray *get_plantilla(const QString &TipoDoc);
    void asigno_por_defecto(const QByteArray &Plantilla);

    TImpQuery &consulta() { return *cons; }

private:
    std::unique_ptr<TImpQuery> cons;
    TPlantilla instalada_;
};

// The configuration's part of the template store.
// The single old template of DGI00008 into `Ms` (its text, CR LF lines).
void cargo_Plantilla(TImpQuery &cons, QByteArray &Ms);
// The templates of the service's XML text (one child per template with
// TipoCFE and FR3 in base64); none when the text is no XML, goes past the
// limits of leo_documento_xml, holds no template, or holds a child without
// its type, with a text that is not base64, or with a template the reports
// cannot read.
std::optional<std::vector<TPlantilla>> leo_plantillas_servicio(const QString &s);
// Imports those templates and stores them; false, with nothing changed, when
// leo_plantillas_servicio finds none. A store that fails raises and leaves
// the collection and the stored templates as they were.
bool salvo_plantilla(TPlantillas &plantillas, const QString &s, const AvancePlantillas &avance = {});
// The last step of loading the configuration: an empty store gets the old
// default template of DGI00008 once, while `defecto` is still empty.
void migro_plantilla(TPlantillas &plantillas, TImpQuery &cons, QByteArray &defecto);

// The shipped template of a CFE type's document family (e-Ticket,
// e-Factura, export, e-Remito, e-Resguardo); empty when none is found.
QByteArray plantilla_instalada(const QString &tipoCfe);
// Where the shipped templates are: next to the program once installed
// (share/orvelina/plantillas), or data/plantillas of the source tree above
// a build folder. A folder set here comes first.
QString directorio_plantillas();
void fijo_directorio_plantillas(const QString &carpeta);
