// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/camposplantilla.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

using namespace sql;

namespace te_impresion {

namespace {

// The customs reference database keeps every blank of a text line as "~";
// a "~" of the text itself is kept as "#126;" so that it comes back.
const QString kTilde = QStringLiteral("~");
// The stored form of a literal "~"; it begins with "#", which a_aduana never turns into a blank.
const QString kTildeGuardada = QStringLiteral("#126;");

// "~" is escaped before blanks become "~"; in the other order, the new tildes would be escaped
// too. For example, "a b~c" becomes "a b#126;c" and then "a~b#126;c".
QString a_aduana(QString linea) { return linea.replace(kTilde, kTildeGuardada).replace(QLatin1Char(' '), kTilde); }

QString de_aduana(const QString &linea)
{
    // Splitting at the escapes first keeps literal tildes out of the blank replacement. For
    // example, "a~b#126;c" splits into "a~b" and "c", becomes "a b" and "c", and is joined back as
    // "a b~c".
    QStringList partes = linea.split(kTildeGuardada);
    for (QString &p : partes)
        p.replace(kTilde, QStringLiteral(" "));
    return partes.join(kTilde);
}

// The columns both databases store of an object; the order number and the
// template code are added by the caller.
QList<::Campo> enlaces(Campo &c)
{
    // The same column list serves leo_fila in cargo, where each row lands in the Campo passed in,
    // and inserto_fila in guardo, so both directions use the same columns.
    return {{"TipoCampo", c.TipoCampo},
            {"Nombre", c.Nombre},
            {"CTop", c.CTop},
            {"CLeft", c.CLeft},
            {"Height", c.Height},
            {"Width", c.Width},
            {"FrameWidth", c.FrameWidth},
            {"FrameColor", c.FrameColor},
            {"Diagonal", c.Diagonal},
            {"FontCharset", c.FontCharset},
            {"FontColor", c.FontColor},
            {"FontHeight", c.FontHeight},
            {"FontName", c.FontName},
            {"Shape", c.Shape},
            {"FontStyle", c.FontStyle},
            {"ParentFont", c.ParentFont},
            {"HAlign", c.HAlign},
            {"DataField", c.DataField},
            {"DataSetName", c.DataSetName},
            {"DataSet", c.DataSet}};
}

} // namespace

CamposPlantilla::CamposPlantilla(DBConn *db, DBConn *dbTerr)
    : consDNA(db), consDNA2(db), consTerr(dbTerr), consTerr2(dbTerr)
{}

Campo *CamposPlantilla::add()
{
    // The list owns every object; the returned pointer stays valid until inicializo or the
    // destruction of this object.
    items_.push_back(std::make_unique<Campo>());
    return items_.back().get();
}

bool CamposPlantilla::cargo(TImpQuery &objetos, TImpQuery &lineas, int codigo, bool aduana, bool tamanos, bool imagenes)
{
    // Earlier objects are dropped first, so a load that finds nothing leaves the list empty.
    inicializo();
    int orden = 0;
    int fontSize = 0;
    // A single Campo receives every row in turn, and each row is copied into a new object.
    Campo leido;
    QList<::Campo> c = enlaces(leido);
    // Orden and FontSize are read into locals rather than into the Campo; Orden is kept apart to
    // find the object's lines.
    c << ::Campo("Orden", orden);
    if (tamanos)
        c << ::Campo("FontSize", fontSize);
    const Campos campos(tablas::IMPTE002, c);
    QList<int> ordenes;
    if (abro(objetos, lineas_select(campos, {"where IDPlantilla = " + num(codigo), "order by orden"}))) {
        for (; !objetos.Eof(); objetos.Next()) {
            leo_fila(objetos, campos);
            // Set on every row so that one object's size never carries over to the next. It stays
            // 0 unless sizes were asked for and the field name contains "CAMPO".
            leido.FontSize = tamanos && leido.DataField.contains(QLatin1String("CAMPO")) ? fontSize : 0;
            *add() = leido;
            // Kept parallel to items_: the lines are looked up by the stored orden, which need not
            // equal the object's position.
            ordenes << orden;
        }
    }
    // Closed before the line loop, which reuses only the second query.
    objetos.Close();
    for (int i = 0; i < Count(); ++i) {
        Campo *o = get_item(i);
        // The memo's lines in ordinal order.
        if (abro(lineas, {"select texto from IMPTE003", "where IDPlantilla = " + num(codigo),
                          "and orden = " + num(ordenes.at(i)), "order by orden, ordinal"}))
            for (; !lineas.Eof(); lineas.Next()) {
                const QString t = lineas.FieldByName("texto").AsString();
                // Customs lines come back with their blanks and tildes restored.
                o->Texto << (aduana ? de_aduana(t) : t);
            }
        // Picture pieces, keyed in IMPTE010 by the column campo, are read only from the transport
        // database.
        if (imagenes && abro(lineas, {"select Linea from IMPTE010", "where IDPlantilla = " + num(codigo),
                                      "and campo = " + num(ordenes.at(i)), "order by campo, orden"}))
            for (; !lineas.Eof(); lineas.Next())
                o->Img << lineas.FieldByName("Linea").AsString();
        // Closed after each object so the next object's statement starts from a closed query.
        lineas.Close();
    }
    // CargoPorIDPlantilla relies on this answer to decide whether to fall back.
    return Count() > 0;
}

void CamposPlantilla::CargoPorIDPlantilla(int codigo)
{
    // The transport read loads pictures but no font sizes; when it finds nothing, the customs read
    // loads decoded text without pictures, and that second cargo clears the list again.
    if (!cargo(consTerr, consTerr2, codigo, false, false, true))
        cargo(consDNA, consDNA2, codigo, true, false, false);
}

// Font sizes are loaded here but pictures are not.
void CamposPlantilla::CargoPorIDPlantillaDNA(int codigo) { cargo(consDNA, consDNA2, codigo, true, true, false); }

void CamposPlantilla::Modifico_Valor(const QString &nom, const QString &val)
{
    // The object's earlier lines are all replaced by the single value.
    for (const auto &c : items_)
        if (c->DataField == nom)
            c->Texto = QStringList{val};
}

QString CamposPlantilla::Doy_Valor(const QString &nom) const
{
    // Each match overwrites the previous one, so the last object bound to nom wins.
    const Campo *ultimo = nullptr;
    for (const auto &c : items_)
        if (c->DataField == nom)
            ultimo = c.get();
    QString r;
    if (ultimo)
        for (const QString &l : ultimo->Texto)
            r += l + QStringLiteral("\r\n");
    return r;
}

int CamposPlantilla::getFontSizeXPlantillaYNombre(int idPlan, const QString &nom)
{
    return doy_entero(consDNA, {"select FontSize from IMPTE002",
                                "where idPlantilla = " + num(idPlan) + " and nombre = " + consDNA.StrQuoted(nom)});
}

void CamposPlantilla::setFontSizeXPlantillaYNombre(int idPlan, const QString &nom, int fontSizeNew)
{
    // Every object of that name in that template of the customs database gets the new size.
    ejecuto(consDNA, {"UPDATE IMPTE002 SET FontSize = " + num(fontSizeNew),
                      "where idPlantilla = " + num(idPlan) + " and nombre = " + consDNA.StrQuoted(nom)});
}

QString CamposPlantilla::sin_lugar(bool aduana) const
{
    // The limits come from the table definitions, so they follow the declared column widths.
    const int fuente = tablas::IMPTE002.columna(QStringLiteral("FontName"))->largo;
    const int texto = tablas::IMPTE003.columna(QStringLiteral("Texto"))->largo;
    for (const auto &c : items_) {
        // The first offending object returns its message, and the objects after it are not
        // checked.
        if (c->FontName.size() > fuente)
            return QStringLiteral("El nombre de la fuente del objeto %1 (%2) tiene más de %3 caracteres.")
                .arg(c->Nombre, c->FontName)
                .arg(fuente);
        for (const QString &l : c->Texto)
            if ((aduana ? a_aduana(l) : l).size() > texto)
                return QStringLiteral("El texto del objeto %1 tiene una línea de más de %2 caracteres.")
                    .arg(c->Nombre)
                    .arg(texto);
    }
    return QString();
}

void CamposPlantilla::guardo(TImpQuery &q, int codigo, bool aduana)
{
    // Every statement of the save is one transaction: a failure leaves the
    // objects as they were stored and reaches the caller.
    Transaccion t(q.Database);
    // Everything stored for the template is deleted and written again, so the stored orders become
    // 0 to Count()-1 with no gaps.
    ejecuto(q, {"delete from IMPTE002 where IDPlantilla = " + num(codigo)});
    ejecuto(q, {"delete from IMPTE003 where IDPlantilla = " + num(codigo)});
    // The customs database has no picture rows to replace.
    if (!aduana)
        ejecuto(q, {"delete from IMPTE010 where IDPlantilla = " + num(codigo)});
    for (int p = 0; p < Count(); ++p) {
        Campo *c = get_item(p);
        QList<::Campo> enlace = enlaces(*c);
        // Orden is the object's position p, and its lines and pieces reuse p, which matches the
        // way cargo finds them.
        enlace << ::Campo::fijo("IDPlantilla", codigo) << ::Campo::fijo("Orden", p);
        inserto_fila(q, Campos(tablas::IMPTE002, enlace));
        for (int k = 0; k < c->Texto.size(); ++k)
            ejecuto(q, {"insert into IMPTE003 values (", num(codigo) + ", ", num(p) + ", ", num(k) + ", ",
                        q.StrQuoted(aduana ? a_aduana(c->Texto.at(k)) : c->Texto.at(k)) + ")"});
        if (!aduana)
            for (int i = 0; i < c->Img.size(); ++i)
                ejecuto(q, {"insert into IMPTE010 values (", num(codigo) + ", ", num(p) + ", ", num(i) + ", ",
                            q.StrQuoted(c->Img.at(i)) + ")"});
    }
    // Reached only when every statement before it has run.
    t.confirmo();
}

// The transport database, with pictures.
void CamposPlantilla::salvo(int codigo) { guardo(consTerr, codigo, false); }

// The customs database, with the "~" encoding and no pictures.
void CamposPlantilla::salvoDNA(int codigo) { guardo(consDNA, codigo, true); }

} // namespace te_impresion
