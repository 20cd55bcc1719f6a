// SPDX-License-Identifier: LicenseRef-Orvelina
// The printed objects of a CRT or MIC print template: each one element of
// the report page (a memo with its text lines, a line, a shape or a
// picture) with its position, size, font, frame and data binding. The
// transport database keeps them in IMPTE002 (objects), IMPTE003 (text
// lines) and IMPTE010 (picture pieces); the customs reference database in
// IMPTE002 and IMPTE003, blanks of a text line written as "~" there.
#pragma once

#include "data/timpquery.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DBConn;

namespace te_impresion {

struct Campo {
    // The report platform's class: "TfrxMemoView", "TfrxLineView",
    // "TfrxShapeView", "TfrxPictureView" (an import may bring others).
    QString TipoCampo;
    QString Nombre;
    double CTop = 0; // position and size in report units (3.779 a millimetre)
    double CLeft = 0;
    double Height = 0;
    double Width = 0;
    bool Diagonal = false;
    int FontCharset = 0;
    int FontColor = 0;
    int FontHeight = 0;
    QString FontName;
    int FontStyle = 0;
    int FontSize = 0; // 0: not given
    bool ParentFont = false;
    QString HAlign;
    QString FrameWidth;
    QString FrameColor;
    QString Shape;
    QString DataField; // empty for fixed text and graphics
    QString DataSet;
    QString DataSetName;
    QStringList Texto; // a memo's lines
    QStringList Img;   // a picture's hexadecimal data in pieces of 200
};

class CamposPlantilla {
public:
    CamposPlantilla(DBConn *db, DBConn *dbTerr);

    void inicializo() { items_.clear(); }
    Campo *add();
    Campo *get_item(int i) const { return items_.at(size_t(i)).get(); }
    int Count() const { return int(items_.size()); }

    // The objects of template codigo from the transport database (with
    // their pictures), or from the customs reference database when the
    // transport database has none.
    void CargoPorIDPlantilla(int codigo);
    // The objects of template codigo from the customs reference database;
    // objects bound to a "CAMPO" field keep their stored font size.
    void CargoPorIDPlantillaDNA(int codigo);

    // Every object bound to the field nom shows the single line val.
    void Modifico_Valor(const QString &nom, const QString &val);
    // The text of the last object bound to nom, each line followed by
    // CR LF; empty when none is.
    QString Doy_Valor(const QString &nom) const;

    // The font size of the customs database's objects of that name.
    int getFontSizeXPlantillaYNombre(int idPlan, const QString &nom);
    void setFontSizeXPlantillaYNombre(int idPlan, const QString &nom, int fontSizeNew);

    // Why the objects cannot be stored in one database (the customs one when
    // aduana): an object whose font name or a memo line of which is longer
    // than its column holds (IMPTE002.FontName, IMPTE003.Texto), named for
    // the clerk; empty when they can.
    QString sin_lugar(bool aduana) const;
    // Replaces the stored objects of template codigo in one database: the
    // transport database with pictures, the customs one without.
    void salvo(int codigo);
    void salvoDNA(int codigo);

    TImpQuery consDNA;
    TImpQuery consDNA2;
    TImpQuery consTerr;
    TImpQuery consTerr2;

private:
    bool cargo(TImpQuery &objetos, TImpQuery &lineas, int codigo, bool aduana, bool tamanos, bool imagenes);
    void guardo(TImpQuery &q, int codigo, bool aduana);

    std::vector<std::unique_ptr<Campo>> items_;
};

} // namespace te_impresion
