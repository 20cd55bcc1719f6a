// SPDX-License-Identifier: LicenseRef-Orvelina
// A small table (typed columns, rows of finished texts) written as XML in
// two forms: the client-dataset datapacket that the report data sets load,
// and the persisted-rowset file that a print job of the print program reads.
// A string column is declared at least as wide as its longest text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A fixed underlying type: a value read from elsewhere that names no type is
// still a value, which the writers refuse.
enum TAttributeTypes : int { attint = 0, attfloat = 1, attstring = 2, attGraphic = 3 };

struct TAttribute {
    QString attname;
    TAttributeTypes atttype = attstring;
    int attlenght = 0;
};

class TXMLGenDataPacket {
public:
    std::vector<TAttribute> Attributes;
    std::vector<QStringList> Data;

    void AddAtribute(const QString &name, TAttributeTypes attType, int attLen);
    void AddData(const QStringList &valores);

    // The datapacket, in the ANSI code page, replacing the stream's content.
    // Returns `name` unchanged. Raises EOrvError on an unknown column type
    // or a short row, leaving the stream untouched.
    QString write_Stream(QByteArray &stream, const QString &name);

    // The rowset file (UTF-8 with signature) in `folder` + `filename`, or
    // under a unique name in the temporary folder when `folder` is empty;
    // line breaks and tabs of its values as character references, so that
    // any XML reader gets them back. Returns the path written.
    QString write_xml(const QString &filename, const QString &folder);
};

// The value escaping of both writers: & " ' < > as entities; a control
// character that XML cannot carry (any below a blank but TAB, LF and CR)
// as a blank, so that the packet can be read.
QString escapo_xml_paquete(const QString &texto);
