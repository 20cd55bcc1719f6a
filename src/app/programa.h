// SPDX-License-Identifier: LicenseRef-Orvelina
// The program block: masks the floating-point exceptions, shows the splash,
// creates the main window and the start-up, and runs the message loop until
// the main window closes. Returns the process's exit code.
//
// Beside the command line of the start-up ("/ALIAS", "/ALIAS_FACT",
// "/TABLAS"): "--version" prints the version; "--demo" starts on the
// embedded default (entornodemo.h) with its sample data. The environment:
// ORV_DIALOGS=stderr writes every message to the standard error stream
// instead of showing a box; ORV_EXIT_AFTER_START=1 ends the message loop
// right after the main window's first activation (scripted checks).
#pragma once

int programa(int argc, char **argv, const char *version);
