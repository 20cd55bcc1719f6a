// SPDX-License-Identifier: LicenseRef-Orvelina
// "lineas.txt": the invoice line templates a site starts with, one template
// a line, in the working folder. The program reads it once, when the stored
// templates (TR600097, kind 1) are empty, and stores what it read; from then
// on the stored list is the one used.
//
// The file is outside input: written by hand, by the program this one
// replaces (ANSI, CR LF) or by an editor (UTF-8, with or without its
// signature). Whatever its bytes, the reader gives texts that can be stored.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr char kArchivoLineas[] = "lineas.txt";

// The stored width of one template (TR600097.texto).
inline constexpr int kLargoPlantillaLinea = 240;

// The templates of a file's bytes: UTF-8 when the bytes are valid UTF-8
// (signature dropped), else Windows-1252; split at CR LF, CR or LF, empty
// lines kept, a last line break adding none; control characters other than
// the tab, and characters past the Basic Multilingual Plane (which the
// filled lines' single-byte code page cannot hold either), dropped; each line
// cut to kLargoPlantillaLinea characters.
QStringList lineas_de_plantilla(const QByteArray &contenido);
