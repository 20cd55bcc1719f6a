// SPDX-License-Identifier: LicenseRef-Orvelina
// The system's ANSI code page (Windows-1252). Every text file, export, HTTP
// answer or packet that the system reads or writes "in ANSI" goes through
// these two routines, so the program behaves the same on any Linux locale.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orv {

QString fromAnsi(const QByteArray &bytes);

// Text whose encoding nothing declares, as the editors of this desktop save
// it: UTF-8, its signature dropped, when it has one or the bytes read whole
// as UTF-8 (ANSI accented letters do not); else ANSI. `utf8`, when given,
// tells which, plain ASCII counting as ANSI since it reads the same.
QString fromUtf8OrAnsi(const QByteArray &bytes, bool *utf8 = nullptr);

// Characters that Windows-1252 cannot hold become '?', as the platform does.
QByteArray toAnsi(const QString &text);

// For XML and HTML written in this code page: every character Windows-1252
// cannot hold becomes its numeric character reference ("&#321;"), so that a
// reader gets it back instead of the '?' of toAnsi. Half of a character of
// two units has no number of its own and is left for toAnsi.
QString referencesBeyondAnsi(const QString &text);

// The lines, each followed by CR LF, in ANSI: how the program saves and sends
// a list of text lines.
QByteArray toAnsiLines(const QStringList &lines);

} // namespace orv
