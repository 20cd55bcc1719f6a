// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/plantillaimpresion.h"

#include "common/error.h"
#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace sql;

namespace te_impresion {

namespace {

// The page columns of a template, bound to its fields.
Campos pagina(PlantillaImpresion &p)
{
    // Each page member is bound by reference under its IMPTE001 column. One list therefore serves
    // loading (cargo_fila fills the members), updating, inserting and clearing (reinicio). The
    // codigo column carries Codigo along with the rest.
    return {tablas::IMPTE001,
            {{"codigo", p.Codigo},
             {"Nombre", p.Nombre},
             {"Ancho", p.Ancho},
             {"Alto", p.Alto},
             {"TamanoPapel", p.TamanoPapel},
             {"MargenIZQ", p.MargenIZQ},
             {"MargenDER", p.MargenDER},
             {"MargenARR", p.MargenARR},
             {"MargenABA", p.MargenABA},
             {"AnchoColumnas", p.AnchoColumnas},
             {"TextoColumnas", p.TextoColumnas},
             {"GuiasH", p.GuiasH},
             {"GuiasV", p.GuiasV}}};
}

// A template's assignment to a company, country and document type.
Campos asignacion(int &codigo, int &empresa, int &pais, QString &tipo, bool &soloDatos)
{
    // Binds the caller's variables, not members. CargoPorCodigo and Cargo_X_Pais_Empresa read into
    // locals and copy them over only after a row is found, while guardo binds the members
    // themselves to write them.
    return {
        tablas::IMPTE006,
        {{"CodigoPlantilla", codigo}, {"Empresa", empresa}, {"Pais", pais}, {"tipo", tipo}, {"solodatos", soloDatos}}};
}

// Gives the name shown for a country number in the assignment list. The seven listed numbers give
// their country and 0 gives "PAIS 0" (the every-country assignment). Any other number is shown as
// its digits, e.g. 484 gives "484".
QString pais_lista(int pais)
{
    switch (pais) {
    case 32:
        return QStringLiteral("ARGENTINA");
    case 68:
        return QStringLiteral("BOLIVIA");
    case 76:
        return QStringLiteral("BRASIL");
    case 152:
        return QStringLiteral("CHILE");
    case 218:
        return QStringLiteral("ECUADOR");
    case 600:
        return QStringLiteral("PARAGUAY");
    case 858:
        return QStringLiteral("URUGUAY");
    case 0:
        return QStringLiteral("PAIS 0");
    default:
        return QString::number(pais);
    }
}

// Why the page cannot be stored: a text longer than its column holds (the
// report designer writes every guide line into one text), named for the
// clerk; empty when it can.
QString sin_lugar_pagina(const PlantillaImpresion &p)
{
    // Each text is paired with its column and a message whose %1 takes the declared width. The
    // texts are checked in this order, and only the first one too long is reported.
    const struct {
        const char *columna;
        const QString &texto;
        const char *mensaje;
    } textos[] = {
        {"Nombre", p.Nombre, "El nombre de la plantilla tiene más de %1 caracteres."},
        {"TextoColumnas", p.TextoColumnas, "Las posiciones de las columnas de la página tienen más de %1 caracteres."},
        {"GuiasH", p.GuiasH, "Las guías horizontales de la página tienen más de %1 caracteres."},
        {"GuiasV", p.GuiasV, "Las guías verticales de la página tienen más de %1 caracteres."},
    };
    for (const auto &t : textos) {
        // The width comes from the table definition in tablas, so the check reads alike on every
        // engine. For example, a declared width of 40 and a 41-character name give the name
        // message with 40.
        const int largo = tablas::IMPTE001.columna(QLatin1String(t.columna))->largo;
        if (t.texto.size() > largo)
            return QString::fromUtf8(t.mensaje).arg(largo);
    }
    // Empty means every page text fits; guardo raises only on a non-empty answer.
    return QString();
}

// Runs the query and gathers one column of every row as text, in the query's own order. With no
// rows, or when the query does not open, the list is empty. The query is closed either way, so the
// shared connection is free for the next call.
QStringList columna(TImpQuery &q, const QStringList &lineas, const char *campo)
{
    QStringList r;
    if (abro(q, lineas))
        for (; !q.Eof(); q.Next())
            r << q.FieldByName(QLatin1String(campo)).AsString();
    q.Close();
    return r;
}

} // namespace

PlantillaImpresion::PlantillaImpresion(DBConn *adoDNA, DBConn *dbTerr)
    : consDNA(adoDNA), consTerr(dbTerr), Campos(adoDNA, dbTerr)
{
    // The tables of the agency's own templates; the customs reference
    // database brings its own. Without a database the object only reads and
    // writes report files.
    if (!dbTerr)
        return;
    // Each table is ensured on the transport connection only; the customs connection is not
    // altered here.
    for (const Tabla *t : {&tablas::IMPTE001, &tablas::IMPTE002, &tablas::IMPTE003, &tablas::IMPTE004,
                           &tablas::IMPTE005, &tablas::IMPTE006, &tablas::IMPTE009, &tablas::IMPTE010_imagenes})
        aseguro_tabla(consTerr, *t);
}

// Resets the page members through the same column binding used to load and store them, then the
// objects, assignment and picture. SoloDatos is copied first and put back last, so it alone
// outlives the clearing.
void PlantillaImpresion::inicializo()
{
    const bool soloDatos = SoloDatos;
    pagina(*this).reinicio();
    Campos.inicializo();
    Pais = 0;
    Tipo.clear();
    Empresa = 0;
    Img.clear();
    SoloDatos = soloDatos;
}

QString PlantillaImpresion::Doy_desc_tipo_Doc(int TipoDoc)
{
    switch (TipoDoc) {
    case 1:
        return QStringLiteral("MIC");
    case 2:
        return QStringLiteral("CRT");
    case 3:
    case 4:
        return QStringLiteral("MICCRT");
    default:
        return QString();
    }
}

bool PlantillaImpresion::CargoPorCodigo(int cod)
{
    // The assignment is read into locals, so when template cod has no IMPTE006 row the object
    // keeps the template it held.
    int codigo = 0, empresa = 0, pais = 0;
    QString tipo;
    bool soloDatos = false;
    if (!cargo_fila(consTerr, asignacion(codigo, empresa, pais, tipo, soloDatos),
                    {"where codigoplantilla = " + num(cod)}))
        return false;
    // The page is read only after an assignment is found, and it goes straight into the members.
    if (!cargo_fila(consTerr, pagina(*this), {"where codigo = " + num(cod)}))
        return false;
    Codigo = cod;
    Pais = pais;
    Empresa = empresa;
    Tipo = tipo;
    // From the same assignment: saved again, the template stays data only
    // (or not) for it, whatever the template held before said.
    SoloDatos = soloDatos;
    // The objects and the picture follow the page, under the same code, from the transport
    // database.
    Campos.CargoPorIDPlantilla(Codigo);
    CargoImagen(Codigo);
    return true;
}

bool PlantillaImpresion::CargoPorCodigoDNA(int cod, bool cargarCampos)
{
    // Only the page is read from the customs database. Pais, Empresa and Tipo keep whatever they
    // held before.
    if (!cargo_fila(consDNA, pagina(*this), {"where codigo = " + num(cod)}))
        return false;
    // When cargarCampos is false, the objects in memory are left as they were.
    if (cargarCampos)
        Campos.CargoPorIDPlantillaDNA(cod);
    // Code 0 marks the template as not stored. A following Salvo then takes a new code in the
    // transport database instead of overwriting the template there that has code cod.
    Codigo = 0;
    SoloDatos = false;
    CargoImagenDNA(cod);
    return true;
}

bool PlantillaImpresion::Cargo_X_Pais_Empresa(int CPais, int CEmpresa, int CTipo)
{
    // The type is turned into its text and quoted once for both lookups, e.g. CTipo 2 looks for
    // type CRT.
    const QString tipo = consTerr.StrQuoted(Doy_desc_tipo_Doc(CTipo));
    int codigo = 0, empresa = 0, paisLeido = 0;
    QString tipoLeido;
    bool soloDatos = false;
    bool encontrado = false;
    // The exact country is tried first, then country 0. Because rows are ordered by
    // codigoPlantilla desc, the first row read is the highest code for that company, country and
    // type.
    for (const int pais : {CPais, 0}) {
        encontrado = cargo_fila(consTerr, asignacion(codigo, empresa, paisLeido, tipoLeido, soloDatos),
                                {"where empresa = " + num(CEmpresa), "and Pais = " + num(pais), "and tipo = " + tipo,
                                 "order by codigoPlantilla desc"});
        if (encontrado)
            break;
    }
    if (!encontrado) {
        // No assignment was found in either pass. Types 1 to 3 fall back to template -CTipo (e.g.
        // CTipo 3 loads code -3), and any other type falls back to code 0. SoloDatos is then
        // cleared, whatever the fallback's own assignment held.
        const bool r = CargoPorCodigo(CTipo >= 1 && CTipo <= 3 ? -CTipo : 0);
        SoloDatos = false;
        return r;
    }
    // A matched row naming no positive template code answers false without loading anything.
    if (codigo <= 0)
        return false;
    const bool r = CargoPorCodigo(codigo);
    // The flag of the row matched here wins over the one CargoPorCodigo read. That one may come
    // from another company's or country's assignment of the same template.
    SoloDatos = soloDatos;
    return r;
}

void PlantillaImpresion::guardo(TImpQuery &q, bool aduana)
{
    // Told before anything is written, in the same words on every engine
    // (one that checks widths would refuse in its own, one that does not
    // would keep more than declared).
    if (const QString sinLugar = sin_lugar_pagina(*this); !sinLugar.isEmpty())
        throw EOrvError(QStringLiteral("La plantilla no se guardó. ") + sinLugar);
    if (const QString sinLugar = Campos.sin_lugar(aduana); !sinLugar.isEmpty())
        throw EOrvError(QStringLiteral("La plantilla no se guardó. ") + sinLugar);
    // The code before the save is kept so a failure can put it back; for a new template it is 0.
    const int antes = Codigo;
    try {
        Transaccion t(q.Database);
        // A new template takes its code from IMPTE001 here, inside the transaction.
        if (Codigo == 0)
            Codigo = proximo_codigo(q, QStringLiteral("IMPTE001"));
        // For a new code the update finds no row, so the insert below writes it.
        ejecuto(q, lineas_update(q, pagina(*this)));
        // A code without its page row in this database (a template loaded
        // from the other one) gets the row instead of losing the page.
        if (q.RowsAffected() == 0)
            inserto_fila(q, pagina(*this));
        // Here a company, country and type has one template at a time; the
        // customs database keeps the template's own assignment only.
        if (aduana)
            ejecuto(q, {"delete from IMPTE006 where codigoPlantilla = " + num(Codigo)});
        else
            ejecuto(q, {"delete from IMPTE006", "where pais = " + num(Pais), "and empresa = " + num(Empresa),
                        "and tipo = " + q.StrQuoted(Tipo)});
        // The assignment written carries the members' own values, after the deletion above removed
        // the rows it replaces.
        inserto_fila(q, asignacion(Codigo, Empresa, Pais, Tipo, SoloDatos));
        // The objects go to the same database as the page, under the code just settled.
        if (aduana)
            Campos.salvoDNA(Codigo);
        else
            Campos.salvo(Codigo);
        // The picture lines are written last. confirmo runs only after every step has returned, so
        // any exception skips it and reaches the catch.
        guardo_imagen(q, Codigo, Img);
        t.confirmo();
    } catch (...) {
        Codigo = antes; // a key taken inside the failed save is not ours
        throw;
    }
}

// The transport save: the new assignment replaces any other template's for the same company,
// country and type.
void PlantillaImpresion::Salvo() { guardo(consTerr, false); }

// The customs save: only this template's own assignment rows are replaced, and other templates'
// rows stay.
void PlantillaImpresion::SalvoDNA() { guardo(consDNA, true); }

void PlantillaImpresion::guardo_imagen(TImpQuery &q, int idPla, const QStringList &img)
{
    Transaccion t(q.Database);
    // Every stored line is deleted first, so a shorter picture leaves no old lines behind and an
    // empty list leaves none.
    ejecuto(q, {"delete from  IMPTE009 where IDPlantilla=" + num(idPla)});
    // Values are given by position (template, order, line). The order is the list index from 0,
    // which CargoImagen sorts by; three lines are stored as 0, 1 and 2.
    for (int i = 0; i < img.size(); ++i)
        ejecuto(q, {"insert into IMPTE009 values(" + num(idPla), ", " + num(i) + ", " + q.StrQuoted(img.at(i)) + ")"});
    t.confirmo();
}

void PlantillaImpresion::CargoImagen(int IDImg)
{
    // The lines come back in their stored order; a template without a picture gives an empty Img.
    Img = columna(consTerr, {"select Linea from IMPTE009", "where idPlantilla = " + num(IDImg), "order by orden"},
                  "Linea");
}

void PlantillaImpresion::CargoImagenDNA(int IDImg)
{
    Img = columna(consDNA, {"select Linea from IMPTE009", "where idPlantilla = " + num(IDImg), "order by orden"},
                  "Linea");
}

// Always writes to the transport database, whichever connection the template came from.
void PlantillaImpresion::salvoImagen(int idPla, const QStringList &newImg) { guardo_imagen(consTerr, idPla, newImg); }

orv::ListaCombo PlantillaImpresion::cargo_combo()
{
    // Reads the names from the customs connection, not the transport one.
    return patron::lista_combo(consDNA, {"select nombre from IMPTE001", "order by codigo"},
                               patron::FormaCombo("nombre"));
}

orv::ListaCombo PlantillaImpresion::cargo_comboXPaisEmpresa(int Cpais, int CEmpresa, const QString &Tipo)
{
    // Each filter is added only when given: a negative country or company, or an empty type, adds
    // nothing. For example, (-1, 5, "") lists every template assigned to company 5, read from the
    // customs connection.
    QStringList l{"select P.nombre", "from IMPTE001 P, IMPTE006 E", "where p.codigo = e.codigoplantilla"};
    if (Cpais >= 0)
        l << " and e.pais = " + num(Cpais);
    if (CEmpresa >= 0)
        l << " and e.empresa = " + num(CEmpresa);
    if (!Tipo.isEmpty())
        l << " and e.tipo = " + consDNA.StrQuoted(Tipo);
    return patron::lista_combo(consDNA, l, patron::FormaCombo("nombre"));
}

int PlantillaImpresion::doy_codigo(const QString &nombre)
{
    // The name is trimmed and upper-cased before comparing, e.g. " mic base " is looked up as "MIC
    // BASE". Only names stored in capitals are found.
    return doy_entero(consDNA,
                      {"select codigo from IMPTE001 where nombre=" + consDNA.StrQuoted(nombre.trimmed().toUpper())});
}

int PlantillaImpresion::doy_codigo(int Cempresa, int CPais, int CTipo)
{
    // Uses the exact country only, with no retry on country 0. Among several matches, the highest
    // code is ordered first.
    return doy_entero(consTerr,
                      {"select CodigoPlantilla", "from IMPTE006", "where empresa = " + num(Cempresa),
                       "and Pais = " + num(CPais), "and tipo = " + consTerr.StrQuoted(Doy_desc_tipo_Doc(CTipo)),
                       "order by codigoPlantilla desc"});
}

int PlantillaImpresion::doyCantidadDePlantillas(int CTipo, int CPais, int CEmpresa)
{
    // Counts assignment rows, not distinct templates. The argument order here is type, country,
    // company.
    return doy_entero(consTerr,
                      {"select COUNT(CodigoPlantilla)", "from IMPTE006", "where empresa = " + num(CEmpresa),
                       "and Pais = " + num(CPais), "and tipo = " + consTerr.StrQuoted(Doy_desc_tipo_Doc(CTipo))});
}

QStringList PlantillaImpresion::obtenerListaDePlantillas(const QString &tipoDoc)
{
    // Takes the type as its stored text (e.g. "MIC"), not as a number, and returns the codes as
    // text in no set order.
    return columna(consTerr, {"select codigoPlantilla from IMPTE006", "where tipo = " + consTerr.StrQuoted(tipoDoc)},
                   "codigoPlantilla");
}

QStringList PlantillaImpresion::obtenerCamposDisponiblesDNA(int tipoDoc)
{
    // Lists the names of the IMPTE005 rows of the given codigoJuego, sorted by name.
    return columna(consDNA, {"select * from IMPTE005", "where codigoJuego = " + num(tipoDoc), "order by Nombre"},
                   "Nombre");
}

orv::FilasLista PlantillaImpresion::CargoLV()
{
    // Inner join with TR600110, so an assignment whose company has no row there is not listed.
    return patron::filas_lista(consTerr,
                               {"select e.nombre, p.pais, p.tipo", "from TR600110 e, IMPTE006 p",
                                "where e.codigo = p.empresa", "order by e.nombre, p.pais, p.tipo"},
                               [this]() -> std::optional<QStringList> {
                                   // Reads the current row of the query being walked. The country
                                   // goes through pais_lista, e.g. 0 shows "PAIS 0".
                                   return QStringList{consTerr.FieldByName("nombre").AsString(),
                                                      pais_lista(consTerr.FieldByName("pais").AsInteger()),
                                                      consTerr.FieldByName("tipo").AsString()};
                               });
}

void PlantillaImpresion::EliminoPlantilla(int auxcod)
{
    Transaccion t(consTerr.Database);
    // Deletes the assignment, then the page, then every table keyed by idplantilla, all in one
    // transaction confirmed at the end.
    ejecuto(consTerr, {"delete from IMPTE006", "where codigoplantilla = " + num(auxcod)});
    ejecuto(consTerr, {"delete from IMPTE001", "where codigo = " + num(auxcod)});
    // The objects go with their text lines and pictures.
    for (const char *tabla : {"IMPTE002", "IMPTE003", "IMPTE009", "IMPTE010"})
        ejecuto(consTerr,
                {QStringLiteral("delete from %1").arg(QLatin1String(tabla)), "where idplantilla = " + num(auxcod)});
    t.confirmo();
}

void PlantillaImpresion::EliminoPlantilla(int CPais, int CEmpresa, const QString &CTipo)
{
    try {
        const bool hay = abro(consTerr, {"select codigoPlantilla from IMPTE006", "where pais = " + num(CPais),
                                         "and empresa = " + num(CEmpresa), "and tipo = " + consTerr.StrQuoted(CTipo)});
        // Only the first matching row is taken; other templates assigned to the same country,
        // company and type stay.
        const int codigo = hay ? consTerr.FieldByName("codigoPlantilla").AsInteger() : 0;
        // Closed before deleting, because EliminoPlantilla(int) runs its statements on this same
        // consTerr.
        consTerr.Close();
        if (hay)
            EliminoPlantilla(codigo);
    } catch (const std::exception &e) {
        // A failure in the lookup or the delete reaches the caller as EOrvError, with the engine's
        // text appended.
        throw EOrvError(QStringLiteral("No se pudo eliminar la plantilla: ") + exceptionText(e));
    }
}

void PlantillaImpresion::EliminoTodasLasPlantillas(int CPais, int CEmpresa, int CTipo)
{
    try {
        // Only assignments are deleted; the pages, objects and pictures remain and can still be
        // loaded by code.
        ejecuto(consTerr, {"delete from IMPTE006", "where pais = " + num(CPais), "and empresa = " + num(CEmpresa),
                           "and tipo = " + consTerr.StrQuoted(Doy_desc_tipo_Doc(CTipo))});
    } catch (const std::exception &e) {
        throw EOrvError(QStringLiteral("No se pudo eliminar las plantillas. ERROR: ") + exceptionText(e));
    }
}

void PlantillaImpresion::EliminaTodo()
{
    Transaccion t(consTerr.Database);
    // Empties the listed tables whole, whatever template their rows belong to, as one transaction.
    for (const char *tabla : {"IMPTE001", "IMPTE002", "IMPTE006", "IMPTE003", "IMPTE009", "IMPTE010"})
        ejecuto(consTerr, {QStringLiteral("delete from %1").arg(QLatin1String(tabla))});
    t.confirmo();
}

} // namespace te_impresion
