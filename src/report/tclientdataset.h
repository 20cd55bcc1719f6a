// SPDX-License-Identifier: LicenseRef-Orvelina
// The in-memory table that a report data set loads from its datapacket and
// the report engine reads: field names and rows of texts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TClientDataSet {
public:
    QString Name;

    // Loads a datapacket or a rowset file as TXMLGenDataPacket writes them.
    // Line breaks inside values survive. Raises EOrvError when the packet
    // does not parse, or when a field is declared outside its definition
    // (METADATA/FIELDS, the rowset's s:ElementType), after the first row,
    // without a name or twice; a row outside its data element (ROWDATA,
    // rs:data) is refused too. Values of names no field declares are
    // ignored; missing ones read as empty.
    void LoadFromStream(const QByteArray &paquete);
    // The same from a file; raises EOrvError when it cannot be read.
    void LoadFromFile(const QString &path);
    void Close();
    bool Active() const { return activo_; }

    const QStringList &FieldNames() const { return campos_; }
    int FieldIndex(const QString &name) const; // without regard to case; -1 when absent
    int RecordCount() const { return int(filas_.size()); }
    QString Value(int record, int field) const;
    QString Value(int record, const QString &field) const;

private:
    // The values a row carries, by field position in ascending order: a
    // row costs what its packet line holds, not one entry per field.
    using Fila = std::vector<std::pair<int, QString>>;

    bool activo_ = false;
    QStringList campos_;
    QHash<QString, int> posiciones_; // case-folded name -> first field of that name
    std::vector<Fila> filas_;
};
