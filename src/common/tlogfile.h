// SPDX-License-Identifier: LicenseRef-Orvelina
// A line log for short diagnostic runs: while active, every line is kept
// and the whole file is rewritten, so the file always holds every line
// logged since the log was switched on.
#pragma once

#include <QString>
#include <QStringList>

class TLogFile {
public:
    TLogFile() = default;

    bool Activo() const { return FActive; }
    // Switching on starts a new log (the kept lines are dropped); switching
    // off keeps them.
    void setActivo(bool activo);

    QString FileName() const { return fFileName; }
    void setFileName(const QString &fileName) { fFileName = fileName; }

    // Appends the line and rewrites the file (ANSI, one line each, control
    // characters written as escapes such as "\r", "\n" or "\x1b") when
    // active and a file is named; otherwise nothing. A failed write is
    // ignored: the lines stay for the next one.
    void Log(const QString &texto);

    const QStringList &lineas() const { return llog; }

private:
    QStringList llog;
    QString fFileName;
    bool FActive = false;
};
