// SPDX-License-Identifier: LicenseRef-Orvelina
// How the program speaks and looks, set once after the application object
// exists (the program and every test binary): the toolkit's own texts in
// Spanish (standard buttons "Aceptar", "Cancelar", file and print dialogs),
// and an icon theme that holds every icon the forms ask for.
#pragma once

#include <QLocale>

// The language the program speaks, whatever the workstation's: Spanish of
// Uruguay (month and day names, the week from Monday).
QLocale idioma_del_programa();

// Loads the Spanish translations of the toolkit; false when they are not
// installed (the texts then stay in English).
bool instalo_traducciones();

// The icon theme: the desktop's when it has the program's icons, else the
// one that comes with the program's packages ("breeze"), which also fills in
// icons the desktop's theme lacks.
void instalo_tema_iconos();
