// SPDX-License-Identifier: LicenseRef-Orvelina
// A text or HTML page template with placeholders "<#name>" (names matched
// without regard to case). A template missing on the workstation is fetched
// from the maker's web host and kept as the local file.
#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

class TPageBuffer {
public:
    QStringList BufPairs;  // "name=value", in the order they were first set
    QString VarDelimStart; // "<#" once a template is loaded
    QString VarDelimEnd;   // ">" once a template is loaded
    QString ValNull;       // replaces blank values when not empty

    // False when the file is missing and could not be fetched either.
    bool SourceFromFile(const QString &FileName);
    void SourceFromStream(QIODevice &stream);
    void SourceFromString(const QString &text);
    void AddEndSource(const QString &line);
    const QStringList &source() const { return source_; }

    void SetVarVal(const QString &VarKey, const QString &VarVal);
    QString GetVarVal(const QString &VarKey) const;
    void ResetVarVals() { BufPairs.clear(); }

    // The filled page; values are HTML-escaped and trimmed.
    QString Content() const;
    QString Content2JS() const;

    // Write the page to a new temporary file, "GES" + letters + ".tmp" + the
    // extension; ViewContent then opens it with the desktop's program.
    void ViewContent(const QString &extension) const;
    QString SaveContent(const QString &extension) const;
    void SaveContentInFile(const QString &fileName) const;

private:
    void cargo_texto(const QString &text);
    // The template's text; notes its encoding (UTF-8, with or without the
    // signature, or ANSI), which the page is written in.
    QString decodifico(const QByteArray &bytes);
    void grabo(const QString &archivo, const QString &texto) const;
    qsizetype busco(const QString &VarKey) const;

    QStringList source_;
    bool utf8_ = false;
    bool firma_ = false;
};
