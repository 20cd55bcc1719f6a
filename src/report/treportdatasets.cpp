// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportdatasets.h"

#include "common/error.h"
#include "report/formatos.h"
#include "report/txmlgendatapacket.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

using namespace orv::rep;

namespace {

// Names compare without regard to case. find's fast path uses this, while its hash table is keyed
// by case-folded names.
bool mismo(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The message carries a zero-based index. registro_existente and AddData pass recordNum - 1, so
// record 5 of a set with 3 records reports "(4)".
EOrvError fuera_de_rango(int indice) { return EOrvError(QStringLiteral("List index out of bounds (%1)").arg(indice)); }

// The running program's file name without folder and last suffix. Template names are kept per
// program with it.
QString programa() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

} // namespace

// ---- TReportDataSetsData ----------------------------------------------------

int TReportDataSetsData::find(const QString &field) const
{
    // Names are unique (addData adds one only when it is absent) and mostly
    // read in the order they were added: the one after the last found is
    // tried first, then the table of names.
    for (const size_t i : {ultimo_, ultimo_ + 1}) {
        // Tries the last found position and the one after it before the hash. After finding the
        // field at 3, a lookup of the field at 4 needs no hash. Both are bounds-checked, since
        // ultimo_ + 1 can be past the end.
        if (i < items_.size() && mismo(items_[i].Field, field)) {
            ultimo_ = i;
            return int(i);
        }
    }
    // Falls back on the case-folded table. When the name is absent it returns -1 and leaves
    // ultimo_ as it was.
    const int i = indice_.value(field.toCaseFolded(), -1);
    if (i >= 0)
        ultimo_ = size_t(i);
    return i;
}

TReportDataSetsDatum *TReportDataSetsData::addData(const QString &field, const QString &value)
{
    int i = find(field);
    if (i < 0) {
        // A new datum starts with empty raw and formatted texts. Its table entry must carry its
        // vector position so that find's two paths agree.
        items_.push_back({field, QString(), QString()});
        i = int(items_.size()) - 1;
        indice_.insert(field.toCaseFolded(), i);
        ultimo_ = size_t(i);
    }
    // A name already present keeps its position; only its raw text is replaced, and ValueFormatted
    // stays until Set_Data.
    items_[size_t(i)].ValueStr = value;
    return &items_[size_t(i)];
}

QString TReportDataSetsData::Get_Data(const QString &field) const
{
    const int i = find(field);
    return i < 0 ? QString() : items_[size_t(i)].ValueStr;
}

QString TReportDataSetsData::Get_DataFormatted(const QString &field) const
{
    const int i = find(field);
    return i < 0 ? QString() : items_[size_t(i)].ValueFormatted;
}

void TReportDataSetsData::Set_Data(const QString &field, const QString &value)
{
    const int i = find(field);
    // Only an existing name is set. The formatted text of an unknown field is dropped.
    if (i >= 0)
        items_[size_t(i)].ValueFormatted = value;
}

// ---- TReportDataSet ------------------------------------------------------------

TReportDataSetsField *TReportDataSet::nuevo_campo(const QString &fieldName)
{
    auto f = std::make_unique<TReportDataSetsField>();
    f->Field = fieldName;
    Fields.push_back(std::move(f));
    return Fields.back().get();
}

std::pair<int, int> TReportDataSet::posiciones(const QString &fieldName) const
{
    // Fewer fields than were indexed means Fields was cleared or replaced, so the table starts
    // over.
    if (Fields.size() < indexados_) {
        porNombre_.clear();
        indexados_ = 0;
    }
    // Only fields appended since the last call are indexed. A repeated name keeps its first
    // position and moves its second to the latest: with fields A, B, a, the name "a" gives {0, 2}.
    for (; indexados_ < Fields.size(); ++indexados_) {
        const int i = int(indexados_);
        const QString clave = Fields[indexados_]->Field.toCaseFolded();
        if (const auto it = porNombre_.find(clave); it != porNombre_.end())
            it->second = i;
        else
            porNombre_.insert(clave, {i, i});
    }
    return porNombre_.value(fieldName.toCaseFolded(), {-1, -1});
}

TReportDataSetsField *TReportDataSet::Get_Field(const QString &fieldName) const
{
    // The last field of that name. campo_para_dato takes the first.
    const int i = posiciones(fieldName).second;
    return i < 0 ? nullptr : Fields[size_t(i)].get();
}

TReportDataSetsField *TReportDataSet::AddField(const QString &fieldName)
{
    // An existing field is returned unchanged. Only a new one is given string type.
    if (auto *f = Get_Field(fieldName))
        return f;
    auto *f = nuevo_campo(fieldName);
    f->FieldType = ftString;
    return f;
}

TReportDataSetsField *TReportDataSet::campo_para_dato(const QString &fieldName)
{
    const int i = posiciones(fieldName).first;
    return i < 0 ? nullptr : Fields[size_t(i)].get();
}

void TReportDataSet::AddRecord() { Records.push_back(std::make_unique<TReportRecord>()); }

TReportRecord *TReportDataSet::registro_existente(int recordNum)
{
    // An empty set gets one record first, so record 0 (the last) and record 1 always exist.
    if (Records.empty())
        AddRecord();
    if (recordNum == 0)
        return Records.back().get();
    // Unlike the text AddData, a number past the count throws instead of appending.
    if (recordNum < 1 || recordNum > int(Records.size()))
        throw fuera_de_rango(recordNum - 1);
    return Records[size_t(recordNum - 1)].get();
}

void TReportDataSet::AddData(const QString &fieldName, const QString &value, int recordNum)
{
    // A field added here keeps type ftUnknown, so convierto passes its values through unchanged.
    if (!campo_para_dato(fieldName))
        nuevo_campo(fieldName);
    TReportRecord *r;
    // A recordNum past the count appends exactly one record, whatever the number. With 2 records,
    // recordNum 7 writes into a new third. A negative number on an empty set also appends.
    if (Records.empty() || recordNum > int(Records.size())) {
        AddRecord();
        r = Records.back().get();
    } else if (recordNum == 0) {
        r = Records.back().get();
    } else {
        if (recordNum < 1)
            throw fuera_de_rango(recordNum - 1);
        r = Records[size_t(recordNum - 1)].get();
    }
    r->Data.addData(fieldName, value);
}

void TReportDataSet::AddData(const QString &fieldName, qint32 value, int recordNum)
{
    TReportDataSetsField *f = campo_para_dato(fieldName);
    if (!f)
        f = nuevo_campo(fieldName);
    // Integers are formatted when stored, with the field's Format. A new field's Format is empty.
    registro_existente(recordNum)->Data.addData(fieldName, formato_numero(f->Format, value));
}

void TReportDataSet::AddData(const QString &fieldName, double value, int recordNum)
{
    TReportDataSetsField *f = campo_para_dato(fieldName);
    if (!f) {
        f = nuevo_campo(fieldName);
        // A new double field gets two decimals and string type. convierto then leaves the already
        // formatted text as it is, instead of formatting it again.
        f->Format = QStringLiteral("#,##0.00");
        f->FieldType = ftString;
    }
    registro_existente(recordNum)->Data.addData(fieldName, formato_numero(f->Format, value));
}

QString TReportDataSet::convierto(TReportDataSetsField &campo, const QString &valor) const
{
    // Text that does not parse comes back unchanged. The field is taken non-const because an empty
    // Format is given a default here, which later builds keep.
    switch (campo.FieldType) {
    case ftInteger:
    case ftSmallint: {
        bool ok = false;
        // Integers are parsed after trimming and then formatted as doubles.
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        return ok ? formato_numero(campo.Format, double(n)) : valor;
    }
    case ftFloat:
    case ftCurrency:
    case ftSingle: {
        if (campo.Format.isEmpty())
            campo.Format = QStringLiteral("#,##0.00");
        bool ok = false;
        const double x = valor.trimmed().toDouble(&ok);
        return ok ? formato_numero(campo.Format, x) : valor;
    }
    case ftDate:
    case ftDateTime:
    case ftTimeStamp: {
        QString texto = valor;
        // With FormatIN YYYYMMDD, characters 6-7, 4-5 and 0-3 are rearranged into day/month/year
        // before parsing. Timestamps are never rearranged.
        if (campo.FieldType != ftTimeStamp &&
            campo.FormatIN.compare(QLatin1String("YYYYMMDD"), Qt::CaseInsensitive) == 0)
            texto = texto.mid(6, 2) + QLatin1Char('/') + texto.mid(4, 2) + QLatin1Char('/') + texto.left(4);
        if (campo.Format.isEmpty())
            campo.Format =
                campo.FieldType == ftTimeStamp ? QStringLiteral("dd/MM/yyyy hh:nn:ss") : QStringLiteral("dd/MM/yyyy");
        const auto fecha = leo_fecha(texto);
        return fecha ? formato_fecha(campo.Format, *fecha) : valor;
    }
    default:
        return valor;
    }
}

void TReportDataSet::BuildDataPacket(const QString &folder, bool useStream)
{
    TXMLGenDataPacket paquete;
    for (const auto &f : Fields)
        paquete.AddAtribute(f->Field, f->FieldType == ftGraphic ? attGraphic : attstring, f->FielSize);
    for (const auto &r : Records) {
        QStringList fila;
        for (const auto &f : Fields) {
            // The converted text is written back as the datum's formatted value. FillHtml reads
            // that value, so it shows formatted values only after a build.
            const QString texto = convierto(*f, r->Data.Get_Data(f->Field));
            r->Data.Set_Data(f->Field, texto);
            fila << texto;
        }
        paquete.AddData(fila);
    }
    // The packet is written even with no fields. Only a set with fields binds the engine's table;
    // a set without them leaves FrDataSet as it was.
    paquete.write_Stream(Data, DataSetName);
    if (Fields.empty())
        return;
    ClientDataSet.Name = DataSetName;
    ClientDataSet.LoadFromStream(Data);
    FrDataSet = &ClientDataSet;
    // The job must point at the file really written, which in the
    // temporary folder carries a unique suffix.
    if (!useStream)
        FFileName = paquete.write_xml(DataSetName + QStringLiteral(".xml"), folder);
}

void TReportDataSet::FillHtml(const QString &value, const QString &field)
{
    Html.clear();
    for (const auto &r : Records) {
        // An empty value takes every record. The filter compares the raw text, not the formatted
        // one.
        if (!value.isEmpty() && r->GetValue(field) != value)
            continue;
        QStringList copia = HtmlOriginal;
        // A tag whose field the record does not hold stays in the text as it is. Matching ignores
        // case, and values are trimmed and escaped.
        for (const TReportDataSetsDatum &d : r->Data.items()) {
            const QString tag = QStringLiteral("<#") + d.Field + QLatin1Char('>');
            for (QString &linea : copia)
                linea.replace(tag, d.ValueFormatted.trimmed().toHtmlEscaped(), Qt::CaseInsensitive);
        }
        Html << copia;
    }
}

void TReportDataSet::AddDataFromListView(const QAbstractItemModel *vista)
{
    // Fields and their table are cleared but Records are not, so the rows are appended after any
    // existing records.
    Fields.clear();
    porNombre_.clear();
    indexados_ = 0;
    QStringList nombres;
    for (int c = 0; c < vista->columnCount(); ++c) {
        nombres << limpio_nombre_campo(vista->headerData(c, Qt::Horizontal).toString());
        // Each caption makes its own field, repeats included.
        nuevo_campo(nombres.last());
    }
    for (int r = 0; r < vista->rowCount(); ++r) {
        AddRecord();
        for (int c = 0; c < nombres.size(); ++c)
            AddData(nombres.at(c), vista->index(r, c).data().toString(), 0);
    }
}

// ---- TReportDataSets -----------------------------------------------------------

TReportDataSet *TReportDataSets::add()
{
    items_.push_back(std::make_unique<TReportDataSet>());
    return items_.back().get();
}

TReportDataSet *TReportDataSets::get_DataSetName(const QString &name) const
{
    // When several sets share a name, the last one wins. add() does not check for names.
    TReportDataSet *r = nullptr;
    for (const auto &d : items_)
        if (mismo(d->DataSetName, name))
            r = d.get();
    return r;
}

TReportDataSet *TReportDataSets::AddReportDataSet(const QString &name)
{
    if (auto *d = get_DataSetName(name))
        return d;
    // Only an absent name is checked. For example, "Lineas_1" is accepted, while "1Lineas" or "Mis
    // lineas" throw.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificador.match(name).hasMatch())
        throw EOrvError(QStringLiteral("'%1' is not a valid component name").arg(name));
    TReportDataSet *d = add();
    d->DataSetName = name;
    d->ClientDataSet.Name = name;
    return d;
}

// ---- template names and tags -----------------------------------------------------

TReportTemplateName *TReportTemplateNames::addTemplateName(const QString &name, const QString &desc)
{
    // Templates are kept per program. App is stored upper-cased, and both App and name are
    // compared upper-cased.
    const QString app = programa().toUpper();
    TReportTemplateName *r = nullptr;
    for (const auto &t : items_)
        if (t->App.toUpper() == app && t->Name.toUpper() == name.toUpper())
            r = t.get();
    if (r)
        return r;
    items_.push_back(std::make_unique<TReportTemplateName>(TReportTemplateName{app, name, desc}));
    return items_.back().get();
}

orv::ListaCombo TReportTemplateNames::cargo_combo() const
{
    orv::ListaCombo r;
    const QString app = programa().toUpper();
    // The exact comparison works because addTemplateName stores App upper-cased.
    for (const auto &t : items_)
        if (t->App == app)
            r.agrego(t->Name);
    return r;
}

TReportTag *TReportTags::get_Tag(const QString &tagName)
{
    // Tags are stored lower-cased. get_Tag creates one when it is absent, so it never returns
    // null.
    const QString nombre = tagName.toLower();
    TReportTag *r = nullptr;
    for (const auto &t : items_)
        if (t->Nombre.toLower() == nombre)
            r = t.get();
    if (r)
        return r;
    items_.push_back(std::make_unique<TReportTag>());
    items_.back()->Nombre = nombre;
    return items_.back().get();
}

QString limpio_nombre_campo(const QString &texto)
{
    QString r = texto;
    // Only blanks and slashes change: "Total / IVA" becomes "Total___IVA".
    r.replace(QLatin1Char(' '), QLatin1Char('_'));
    r.replace(QLatin1Char('/'), QLatin1Char('_'));
    return r;
}
