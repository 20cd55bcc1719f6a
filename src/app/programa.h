// SPDX-License-Identifier: LicenseRef-Orvelina
// The program block: masks the floating-point exceptions, shows the splash,
// creates the main window and the start-up, and runs the message loop until
// the main window closes. Returns the process's exit code.
//
// The command line is read first (lineacomandos.h): "--version" and "--help"
// answer without a display, "--demo" starts on the sample environment
// (entornodemo.h) with its sample data, "--preparar-servidor" sets up a
// shared PostgreSQL server (preparoservidor.h) and ends. The environment: ORV_DIALOGS=stderr
// writes every message to the standard error stream instead of showing a box;
// ORV_EXIT_AFTER_START=1 ends the message loop right after the main window's
// first activation (scripted checks). Nothing is logged on the terminal
// unless QT_LOGGING_RULES asks for the "orv.*" categories.
#pragma once

int programa(int argc, char **argv, const char *version);
