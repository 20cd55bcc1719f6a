// SPDX-License-Identifier: LicenseRef-Orvelina
// Text templates (placeholders "[name]" filled at their own width) and HTML
// templates (placeholders "<#name>" filled per record, with nested detail
// tables) of the report object.
#include "report/treportefr3.h"

#include "common/ansi.h"
#include "common/archivos.h"
#include "common/error.h"
#include "report/formatos.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The three-byte UTF-8 signature a template may begin with.
const QByteArray kFirmaUtf8("\xEF\xBB\xBF");

// A text template as its editor saved it: UTF-8 when it begins with the
// signature or reads whole as UTF-8 (and is not plain ASCII, which reads so
// either way), else ANSI. The filled text is written the same way, so that
// the values put into it read as the template's own letters do.
struct TextoPlantilla {
    // The template's characters, decoded by orv::fromUtf8OrAnsi.
    QString texto;
    // Set by the decoding; it decides whether the filled text is written as UTF-8 or ANSI.
    bool utf8 = false;
    // Whether the signature was present, so it is written back only when it was.
    bool firma = false;
};

TextoPlantilla leo_plantilla(const QByteArray &bytes)
{
    TextoPlantilla t;
    t.texto = orv::fromUtf8OrAnsi(bytes, &t.utf8);
    t.firma = bytes.startsWith(kFirmaUtf8);
    return t;
}

QByteArray escribo_como(const TextoPlantilla &plantilla, const QString &texto)
{
    // An ANSI template is written back as ANSI. A UTF-8 one is written as UTF-8, with the
    // signature only if it had one.
    if (!plantilla.utf8)
        return orv::toAnsi(texto);
    return (plantilla.firma ? kFirmaUtf8 : QByteArray()) + texto.toUtf8();
}

// The value in `ancho` characters: blanks in front (right), behind (left)
// or on both sides starting in front (centre), then cut to the width.
QString ajusto(QString valor, int ancho, TAlignment alineacion)
{
    // Centre padding alternates, starting in front: "AB" in 5 goes " AB", " AB ", "  AB ". A
    // longer value is cut on the right, e.g. "ABCDEF" in 4 gives "ABCD".
    bool delante = true;
    while (valor.size() < ancho) {
        switch (alineacion) {
        case taRightJustify:
            valor.prepend(QLatin1Char(' '));
            break;
        case taLeftJustify:
            valor.append(QLatin1Char(' '));
            break;
        case taCenter:
            if (delante)
                valor.prepend(QLatin1Char(' '));
            else
                valor.append(QLatin1Char(' '));
            delante = !delante;
            break;
        }
    }
    return valor.left(ancho);
}

// "SET.FIELD" parts of a Filter ("MASTER.FIELD=DETAIL.FIELD").
QString conjunto_de(const QString &lado) { return lado.section(QLatin1Char('.'), 0, 0); }

// Takes everything after the first dot, e.g. "FACT.NRO" gives "NRO".
QString campo_de(const QString &lado) { return lado.section(QLatin1Char('.'), 1); }

} // namespace

TReportDataSet *TReporteFr3::DataSetOfField(const QString &name) const
{
    // Field names are lower-cased, but name is compared as given. When several sets hold the field
    // the last one wins, and none gives null.
    TReportDataSet *r = nullptr;
    for (int i = 0; i < DataSets.Count(); ++i)
        for (const auto &f : DataSets.get_item(i)->Fields)
            if (f->Field.toLower() == name)
                r = DataSets.get_item(i);
    return r;
}

void TReporteFr3::ParseTags()
{
    Tags.Clear();
    const QStringList lineas = lineas_de_texto(leo_plantilla(MsTemplate).texto);
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        for (;;) {
            // Each bracket pair on a line is one placeholder, and the whole bracket, brackets
            // included, is its width; "[NOMBRE]" fills 8 characters.
            const qsizetype abre = linea.indexOf(QLatin1Char('['));
            if (abre < 0)
                break;
            const qsizetype cierra = linea.indexOf(QLatin1Char(']'), abre + 1);
            if (cierra < 0)
                break;
            const QString interior = linea.mid(abre + 1, cierra - abre - 1);
            TAlignment alineacion = taLeftJustify;
            // Blanks inside set the alignment: "[X]" is left, "[ X]" right and "[ X ]" centre; a
            // trailing blank alone stays left.
            if (interior.startsWith(QLatin1Char(' ')))
                alineacion = interior.endsWith(QLatin1Char(' ')) ? taCenter : taRightJustify;
            TReportTag *tag = Tags.get_Tag(interior.trimmed());
            tag->Dataset = DataSetOfField(tag->Nombre);
            // Positions are 1-based: Inicio is the '[' column and Fin the one after ']'. For
            // example, "ab[X ]" gives 3 and 7, width 4.
            tag->Items.push_back({int(abre) + 1, int(cierra) + 2, n, alineacion});
            // The bracket is blanked rather than removed, so the next search finds the next one
            // and the columns stay where they were.
            linea.replace(abre, cierra - abre + 1, QString(cierra - abre + 1, QLatin1Char(' ')));
        }
    }
}

void TReporteFr3::FillTags()
{
    const TextoPlantilla plantilla = leo_plantilla(MsTemplate);
    QStringList lineas = lineas_de_texto(plantilla.texto);
    for (int t = 0; t < Tags.Count(); ++t) {
        const TReportTag *tag = Tags.get_item(t);
        // A tag whose field no data set holds is left in the text as written.
        if (!tag->Dataset)
            continue;
        for (size_t n = 0; n < tag->Items.size(); ++n) {
            const TReportTagItem &item = tag->Items[n];
            if (item.linea < 0 || item.linea >= lineas.size())
                continue;
            QString valor;
            // The n-th occurrence of a tag takes the n-th record; an occurrence without a record
            // is filled with blanks.
            if (n < tag->Dataset->Records.size())
                valor = tag->Dataset->Records[n]->GetValue(tag->Nombre);
            // Line breaks and tabs are dropped, so a value never pushes the following text onto
            // another line.
            valor.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
            QString &linea = lineas[item.linea];
            // The bracket text is replaced by the fitted value of the same width, so the rest of
            // the line keeps its columns.
            linea = linea.left(item.Inicio - 1) + ajusto(valor, item.Fin - item.Inicio, item.Alineacion) +
                    linea.mid(item.Fin - 1);
        }
    }
    MsResult = escribo_como(plantilla, orv::rep::texto_de_lineas(lineas));
}

QString TReporteFr3::SaveDoc(const QString &stem)
{
    // A report-file kind writes nothing and answers an empty path.
    if (FExtension.compare(QLatin1String("FR3"), Qt::CaseInsensitive) == 0)
        return QString();
    ParseTags();
    FillTags();
    // The directory is joined as is, e.g. "C:/out/", "carta" and kind TXT give "C:/out/carta.TXT".
    const QString path = FDestinationDirectory + stem + QLatin1Char('.') + FExtension;
    grabo_archivo(path, MsResult);
    return path;
}

TReportDataSet *TReporteFr3::DataSetOfHtmlTag(const QString &tag) const
{
    TReportDataSet *r = nullptr;
    // Tags are matched in upper case, and the last set with the tag wins.
    const QString buscado = tag.toUpper();
    for (int i = 0; i < DataSets.Count(); ++i)
        if (DataSets.get_item(i)->HtmlTag() == buscado)
            r = DataSets.get_item(i);
    return r;
}

QByteArray TReporteFr3::bytes_html(const QString &html) const
{
    // An ANSI page takes a letter the code page lacks as its reference.
    return escribo_como({QString(), htmlUtf8_, htmlFirma_}, htmlUtf8_ ? html : orv::referencesBeyondAnsi(html));
}

void TReporteFr3::BuildHtml(QStringList &list)
{
    // The page is written the way the first set's HTML file was. An unreadable file gives no
    // lines, and the flags stay cleared.
    htmlUtf8_ = htmlFirma_ = false;
    for (int i = 0; i < DataSets.Count(); ++i) {
        TReportDataSet *d = DataSets.get_item(i);
        if (d->HtmlFile().isEmpty())
            continue;
        QFile f(d->HtmlFile());
        TextoPlantilla plantilla;
        if (f.open(QIODevice::ReadOnly))
            plantilla = leo_plantilla(f.readAll());
        d->HtmlOriginal = lineas_de_texto(plantilla.texto);
        if (i == 0) {
            htmlUtf8_ = plantilla.utf8;
            htmlFirma_ = plantilla.firma;
        }
        // Every set is first filled with no master value; details are filled again below for each
        // master record.
        d->FillHtml(QString(), QString());
    }
    if (DataSets.Count() == 0)
        return;
    QHash<QString, int> ocurrencias;
    // Only the first two sets are scanned for "<#" tags. A tag that names no set, or names the
    // scanned set itself, becomes X, the tag and X; "<#NOTA>" gives "XNOTAX".
    for (int s = 0; s < std::min(2, DataSets.Count()); ++s) {
        TReportDataSet *escaneado = DataSets.get_item(s);
        for (qsizetype l = 0; l < escaneado->Html.size(); ++l) {
            QString linea = escaneado->Html.at(l);
            for (;;) {
                const qsizetype inicio = linea.indexOf(QLatin1String("<#"));
                if (inicio < 0)
                    break;
                const qsizetype fin = linea.indexOf(QLatin1Char('>'), inicio);
                if (fin < 0)
                    break;
                const QString tag = linea.mid(inicio + 2, fin - inicio - 2).toUpper();
                QString reemplazo = QLatin1Char('X') + tag + QLatin1Char('X');
                TReportDataSet *detalle = DataSetOfHtmlTag(tag);
                // A set is never its own detail: filling it would replace
                // the lines being read.
                if (detalle && detalle != escaneado) {
                    // The n-th occurrence of a tag, counted across both scanned sets, takes the
                    // master's n-th record. Past the last record it stays X, tag, X.
                    const int n = ocurrencias[tag]++;
                    // With Filter "FACT.NRO=ITEM.NRO", the detail is filled with FACT's NRO for
                    // that record and matched on its own NRO field. A master set that is not found
                    // falls back to the scanned set.
                    const QString maestroLado = detalle->Filter().section(QLatin1Char('='), 0, 0);
                    const QString detalleLado = detalle->Filter().section(QLatin1Char('='), 1);
                    TReportDataSet *maestro = DataSets.get_DataSetName(conjunto_de(maestroLado));
                    if (!maestro)
                        maestro = escaneado;
                    if (n < int(maestro->Records.size())) {
                        detalle->FillHtml(maestro->Records[size_t(n)]->GetValue(campo_de(maestroLado)),
                                          campo_de(detalleLado));
                        // The detail's lines are joined into this one line. The search restarts
                        // from the line's start, so tags inside the inserted HTML are expanded
                        // too.
                        reemplazo = detalle->Html.join(QLatin1Char('\n'));
                    }
                }
                linea.replace(inicio, fin - inicio + 1, reemplazo);
            }
            escaneado->Html[l] = linea;
        }
    }
    // Only the first set's page, with its details inserted, is returned.
    list << DataSets.get_item(0)->Html;
}
