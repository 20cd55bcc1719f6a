// SPDX-License-Identifier: LicenseRef-Orvelina
// The report templates kept in a database: REPORT01 names each template
// (code, name, description, kind) and REPORT02 holds its bytes as base64
// text in pieces of 200 characters, numbered from 1.
#include "report/treportefr3.h"

#include "data/campos.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

#include <QFile>
#include <QFileInfo>

using namespace sql;

namespace {

// Characters per REPORT02 piece, e.g. a 450-character base64 text is stored as pieces 1 to 3 of
// 200, 200 and 50.
constexpr int kLargoPieza = 200;

// One piece of a template's text.
Campos pieza_plantilla(int &cod, int &orden, QString &texto)
{
    // Bound to the caller's variables, so the same list writes a piece and reads one back row by
    // row.
    return {tablas::REPORT02, {{"cod", cod}, {"orden", orden}, {"texto", texto}}};
}

} // namespace

bool TReporteFr3::TemplateTableExists() const
{
    // False without a connection, so callers need not check Cons first.
    return Cons && existe_tabla(Cons->Database, QStringLiteral("REPORT01"));
}

bool TReporteFr3::ExtensionColumnExists() const
{
    return Cons && existe_columna(Cons->Database, QStringLiteral("REPORT01"), QStringLiteral("extension"));
}

void TReporteFr3::CreateTemplateTables()
{
    if (!Cons)
        return;
    // An older store gets its kinds column and has it filled in one
    // transaction: a start stopped between the two would leave the column
    // empty and taken for filled at the next start.
    const bool sinTipos = TemplateTableExists() && !ExtensionColumnExists();
    // The transaction is opened only for the upgrade case; otherwise it is given a null database.
    Transaccion transaccion(sinTipos ? Cons->Database : nullptr);
    const Creacion c = aseguro_tabla(*Cons, tablas::REPORT01);
    aseguro_tabla(*Cons, tablas::REPORT02);
    // Templates stored before kinds were kept are report templates.
    if (!c.creada && c.agregadas.contains(QStringLiteral("extension"), Qt::CaseInsensitive))
        ejecuto(*Cons, {"update REPORT01 set extension=" + Cons->StrQuoted(QStringLiteral("FR3")), "where 1=1"});
    transaccion.confirmo();
}

int TReporteFr3::TemplateCode(const QString &name)
{
    // Answers -1 without a connection and 0 when no row has the name. FExtension is taken from the
    // row only when a positive code is found.
    if (!Cons)
        return -1;
    int cod = 0;
    QString extension;
    if (cargo_fila(*Cons, {tablas::REPORT01, {{"cod", cod}, {"extension", extension}}},
                   {"where nombre=" + Cons->StrQuoted(name)}) &&
        cod > 0)
        FExtension = extension;
    return cod;
}

void TReporteFr3::SaveTemplateText(int cod, const QString &texto)
{
    Transaccion t(Cons->Database);
    // The old pieces are deleted first, so a shorter text leaves no stale tail.
    ejecuto(*Cons, {"delete from REPORT02", "where cod=" + num(cod)});
    QStringList p = piezas(texto, kLargoPieza);
    // An empty text still gets one empty piece 1, so the template keeps a text row.
    if (p.isEmpty())
        p << QString();
    for (int i = 0; i < p.size(); ++i) {
        int orden = i + 1;
        QString pieza = p.at(i);
        inserto_fila(*Cons, pieza_plantilla(cod, orden, pieza));
    }
    t.confirmo();
}

void TReporteFr3::guardo_descarga(const QString &name, const QByteArray &plantilla)
{
    Transaccion t(Cons->Database);
    int cod = TemplateCode(name);
    // An unknown name gets the next REPORT01 code, and the update below writes the name and kind
    // FR3 under it.
    if (cod == 0)
        cod = proximo_codigo(*Cons, QStringLiteral("REPORT01"), QStringLiteral("Cod"));
    ejecuto(*Cons, {"update REPORT01 set ", "nombre=" + Cons->StrQuoted(name) + ",",
                    "extension=" + Cons->StrQuoted(QStringLiteral("FR3")), "where cod=" + num(cod)});
    // The bytes are stored as base64, whose characters are all ASCII, so Latin-1 text holds them
    // unchanged.
    SaveTemplateText(cod, QString::fromLatin1(plantilla.toBase64()));
    t.confirmo();
}

void TReporteFr3::LoadTemplate(const QString &name)
{
    const int cod = TemplateCode(name);
    QString texto;
    int leido = 0, orden = 0;
    QString pieza;
    // Pieces are joined in their order before decoding; with no pieces, MsTemplate ends up empty.
    for (abro(*Cons, lineas_select(pieza_plantilla(leido, orden, pieza), {"where cod=" + num(cod), "order by orden"}));
         !Cons->Eof(); Cons->Next()) {
        leo_fila(*Cons, pieza_plantilla(leido, orden, pieza));
        texto += pieza;
    }
    Cons->Close();
    MsTemplate = QByteArray::fromBase64(texto.toLatin1());
}

void TReporteFr3::DeleteTemplate(const QString &name, const std::function<bool(const QString &pregunta)> &confirma)
{
    const int cod = TemplateCode(name);
    // An unknown name asks nothing and deletes nothing. Otherwise pieces and name are deleted
    // together in one transaction.
    if (cod <= 0 || !confirma(QStringLiteral("Seguro desea eliminar la Plantilla \"") + name + QStringLiteral("\" ?")))
        return;
    Transaccion t(Cons->Database);
    ejecuto(*Cons, {"delete from REPORT02", "where cod=" + num(cod)});
    ejecuto(*Cons, {"delete from REPORT01", "where cod=" + num(cod)});
    t.confirmo();
}

bool TReporteFr3::TemplateNameExists(const QString &name)
{
    return doy_entero(*Cons, {"select cod from REPORT01", "where nombre=" + Cons->StrQuoted(name)}) > 0;
}

void TReporteFr3::AddTemplateName(const QString &name)
{
    Transaccion t(Cons->Database);
    // Any row with the same name is deleted first, so the name ends with one row under a fresh
    // code.
    ejecuto(*Cons, {"delete from REPORT01", "where nombre=" + Cons->StrQuoted(name)});
    const int cod = proximo_codigo(*Cons, QStringLiteral("REPORT01"), QStringLiteral("cod"));
    ejecuto(*Cons, {"update REPORT01", "set nombre=" + Cons->StrQuoted(name), "where cod=" + num(cod)});
    t.confirmo();
}

void TReporteFr3::setReportDescription(const QString &d)
{
    fReportDescription = d;
    // The description is kept in memory even without a connection; the stored one changes only for
    // a known fReportName.
    if (!Cons)
        return;
    const int cod = TemplateCode(fReportName);
    if (cod > 0)
        ejecuto(*Cons, {"update REPORT01 set ", "descripcion=" + Cons->StrQuoted(d), "where cod=" + num(cod)});
}

void TReporteFr3::SetTemplateExtension(int cod, const QString &extension)
{
    ejecuto(*Cons, {"update REPORT01 set ", "extension=" + Cons->StrQuoted(extension), "where cod=" + num(cod)});
}

bool TReporteFr3::LoadTemplateFromFile(const QString &name, const QString &fileName)
{
    QFile f(fileName);
    if (!f.exists())
        return false;
    const int cod = TemplateCode(name);
    // A missing file or an unknown name (code 0) answers false. Without a connection the code is
    // -1, so the file is still loaded into memory but nothing is stored.
    if (cod == 0 || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray plantilla = f.readAll();
    // The kind is the file's: the one read with the code was the template's
    // before, and a text file taken for a report file (or the other way)
    // would print nothing.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    // Text and kind are stored together, e.g. loading "carta.txt" stores its pieces and kind TXT
    // in one transaction.
    if (cod > 0) {
        Transaccion t(Cons->Database);
        SaveTemplateText(cod, QString::fromLatin1(plantilla.toBase64()));
        SetTemplateExtension(cod, extension);
        t.confirmo();
    }
    MsTemplate = plantilla;
    FExtension = extension;
    return true;
}

orv::FilasLista TReporteFr3::TemplatesListView()
{
    orv::FilasLista filas;
    // Each row shows name and description, with the code as its key. The query is closed even when
    // it did not open.
    if (abro(*Cons, {"select * from REPORT01", "order by cod"}))
        for (; !Cons->Eof(); Cons->Next())
            filas << orv::FilaLista{{Cons->FieldByName(QStringLiteral("nombre")).AsString(),
                                     Cons->FieldByName(QStringLiteral("descripcion")).AsString()},
                                    orv::Marca::Ninguna,
                                    Cons->FieldByName(QStringLiteral("cod")).AsInteger()};
    Cons->Close();
    return filas;
}
