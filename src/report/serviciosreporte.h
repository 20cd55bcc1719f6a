// SPDX-License-Identifier: LicenseRef-Orvelina
// What the report layer needs of the settings, the web and the shell, in
// one place so the report object reads like its callers expect.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv::rep {

bool debug_activo();                                     // the DEBUG flag
QString leo_ajuste_ini(const QString &seccion, const QString &clave);
void grabo_ajuste_ini(const QString &seccion, const QString &clave, const QString &valor);

// GET of an address; the HTTP status (0 when the request failed) and body.
int descargo(const QString &url, QByteArray &cuerpo);

// Opens a produced file with the desktop's program for it.
void abro_con_shell(const QString &path);

} // namespace orv::rep
