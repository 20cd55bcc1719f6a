// SPDX-License-Identifier: LicenseRef-Orvelina
// The named data sets of a report: fields and records of texts that become
// a datapacket, loaded into an in-memory table the report engine reads by
// set and field name. Names match without regard to case.
#pragma once

#include "common/filas.h"
#include "report/tclientdataset.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAbstractItemModel;

namespace orv::rep {
// The field types that drive the conversion of values into the packet (the
// numbering of the database layer's field-type enumeration).
enum TFieldType {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftFloat = 6,
    ftCurrency = 7,
    ftDate = 9,
    ftDateTime = 11,
    ftGraphic = 17,
    ftTimeStamp = 36,
    ftSingle = 51,
};
} // namespace orv::rep

struct TReportDataSetsField {
    QString Field;
    orv::rep::TFieldType FieldType = orv::rep::ftUnknown;
    int FielSize = 200;
    QString Format;
    QString FormatIN;
};

struct TReportDataSetsDatum {
    QString Field;
    QString ValueStr;
    QString ValueFormatted;
};

class TReportDataSetsData {
public:
    TReportDataSetsDatum *addData(const QString &field, const QString &value);
    QString Get_Data(const QString &field) const;
    QString Get_DataFormatted(const QString &field) const;
    void Set_Data(const QString &field, const QString &value);
    const std::vector<TReportDataSetsDatum> &items() const { return items_; }

private:
    int find(const QString &field) const; // -1 when absent
    std::vector<TReportDataSetsDatum> items_;
    mutable size_t ultimo_ = 0;  // where the last search found its name
    QHash<QString, int> indice_; // the position of each name, case folded
};

class TReportRecord {
public:
    TReportDataSetsData Data;
    TReportDataSetsDatum *addData(const QString &field, const QString &value) { return Data.addData(field, value); }
    QString GetValue(const QString &field) const { return Data.Get_Data(field); }
};

class TReportDataSet {
public:
    std::vector<std::unique_ptr<TReportDataSetsField>> Fields;
    QByteArray Data;   // the datapacket last built
    QString FFileName; // rowset file last written for a print job
    QStringList Html;
    QStringList HtmlOriginal;
    TClientDataSet ClientDataSet;
    TClientDataSet *FrDataSet = nullptr; // what the engine reads; none until bound
    QString DataSetName;
    std::vector<std::unique_ptr<TReportRecord>> Records;

    void AddData(const QString &fieldName, const QString &value, int recordNum = 0);
    void AddData(const QString &fieldName, const char *value, int recordNum = 0)
    {
        AddData(fieldName, QString::fromUtf8(value), recordNum);
    }
    void AddData(const QString &fieldName, qint32 value, int recordNum = 0);
    void AddData(const QString &fieldName, double value, int recordNum = 0);
    void AddRecord();
    TReportDataSetsField *AddField(const QString &fieldName);
    TReportDataSetsField *Get_Field(const QString &fieldName) const;

    // Replaces the fields with the view's column captions (cleaned) and
    // appends one record per row.
    void AddDataFromListView(const QAbstractItemModel *vista);

    // Builds the packet; binds the engine's table when the set has fields,
    // and outside stream mode writes the rowset file into `folder`.
    void BuildDataPacket(const QString &folder, bool useStream);

    // Html := HtmlOriginal once per record (only those whose `field` is
    // `value`, when a value is given), every "<#FIELD>" replaced by the
    // record's formatted value, escaped as HTML text.
    void FillHtml(const QString &value, const QString &field);

    QString Filter() const { return FFilter; }
    void setFilter(const QString &f) { FFilter = f; }
    QString HtmlFile() const { return FHtmlFile; }
    void setHtmlFile(const QString &f) { FHtmlFile = f; }
    QString HtmlTag() const { return fHtmlTag; }
    void setHtmlTag(const QString &t) { fHtmlTag = t.toUpper(); }

private:
    TReportDataSetsField *nuevo_campo(const QString &fieldName);
    TReportDataSetsField *campo_para_dato(const QString &fieldName); // first match
    // The first and the last field of that name (without regard to case);
    // -1 when there is none.
    std::pair<int, int> posiciones(const QString &fieldName) const;
    TReportRecord *registro_existente(int recordNum);
    QString convierto(TReportDataSetsField &campo, const QString &valor) const;

    // The fields by name (case folded), for the first indexados_ of Fields:
    // a report sets hundreds of fields by name, one at a time.
    mutable QHash<QString, std::pair<int, int>> porNombre_;
    mutable size_t indexados_ = 0;

    QString FHtmlFile;
    QString fHtmlTag;
    QString FFilter;
};

class TReportDataSets {
public:
    TReportDataSet *AddReportDataSet(const QString &name);
    TReportDataSet *get_DataSetName(const QString &name) const;
    TReportDataSet *add();
    TReportDataSet *get_item(int index) const { return items_.at(size_t(index)).get(); }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TReportDataSet>> items_;
};

struct TReportTemplateName {
    QString App;
    QString Name;
    QString Desc;
};

class TReportTemplateNames {
public:
    TReportTemplateName *addTemplateName(const QString &name, const QString &desc);
    // The names of this program's templates, in the order they were added.
    orv::ListaCombo cargo_combo() const;

private:
    std::vector<std::unique_ptr<TReportTemplateName>> items_;
};

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

struct TReportTagItem {
    int Inicio = 0;
    int Fin = 0;
    int linea = 0;
    TAlignment Alineacion = taLeftJustify;
};

struct TReportTag {
    QString Nombre;
    TReportDataSet *Dataset = nullptr; // not owned
    std::vector<TReportTagItem> Items;
};

class TReportTags {
public:
    TReportTag *get_Tag(const QString &tagName);
    int Count() const { return int(items_.size()); }
    TReportTag *get_item(int index) const { return items_.at(size_t(index)).get(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TReportTag>> items_;
};

// A list-view caption as a field name: blanks and "/" become "_".
QString limpio_nombre_campo(const QString &texto);
