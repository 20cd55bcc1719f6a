// SPDX-License-Identifier: LicenseRef-Orvelina
// Folders and files the program reads and writes: the system-wide folder that
// stands for the Windows folder, the temporary folder, the debug folder,
// opening a file with its program, and streams held as ANSI text.
#pragma once

#include "common/error.h"

#include <QString>
#include <QStringList>

class QIODevice;

// A file that is there and that nothing on the desktop would open.
class EArchivoSinAbrir : public EOrvError {
public:
    using EOrvError::EOrvError;
};

// The system-wide settings folder ("/etc/orvelina", or $ORV_SYSTEM_DIR),
// without a trailing separator. Where INI files are looked for when the
// working folder has none.
QString directorio_windows();
inline QString doy_dir_windows() { return directorio_windows(); }

// The TEMP environment variable unchanged; the system temporary folder when
// it is not set.
QString doy_dir_temp();

// The folder of the debug copies and logs (envelopes, answers, log.txt):
// the CFG setting Debug/Carpeta when set, else "dgi" under the user's data
// folder. Not created here; a copy that cannot be written is skipped.
QString carpeta_debug();

// The path of the file named nombre inside carpeta, found without regard to
// case (an exact match first); empty when there is none.
QString archivo_en_carpeta(const QString &carpeta, const QString &nombre);

// Writes the file whole or not at all: the content goes to a new file beside
// it, which takes the name (replacing any file that had it) only once all of
// it is on disk, so no cut file ever has the name. A full disk or a failed
// write leaves the old file (or none) as it was. A link another user made
// in a folder all users write to (the temporary folder) is not written
// through. Raises EOrvError with `mensaje` ("... %1: %2", the path and the
// reason) when that fails.
void grabo_archivo(const QString &path, const QByteArray &contenido,
                   const QString &mensaje = QStringLiteral("No se pudo crear el archivo %1: %2"));
// The same, true when the file was written, with no error raised.
bool archivo_grabado(const QString &path, const QByteArray &contenido);
// Copies the file origen to destino as archivo_grabado writes it: a file
// destino names keeps what it had unless the whole copy got there. False
// when origen cannot be read or the copy cannot be written.
bool archivo_copiado(const QString &origen, const QString &destino);

// Opens the file with the desktop's program for it and returns at once.
// Raises EOrvError "No se encontro el archivo: " + path when it is missing,
// and EArchivoSinAbrir when no program on the desktop took it: the file is
// there, but the clerk sees nothing.
void abro_archivo(const QString &path);

// The whole content of the stream from its start, read as ANSI text; empty
// for no stream.
QString stream_a_texto(QIODevice *stream);

// Writes the text's lines, each followed by CR LF, as ANSI text into the
// stream from position 0.
void texto_a_stream(const QString &texto, QIODevice *stream);

// The lines of a text as the run-time library's string list reads them:
// split at CR LF, CR or LF; a last line break adds no empty line.
QStringList lineas_de_texto(const QString &texto);
