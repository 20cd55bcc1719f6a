// SPDX-License-Identifier: LicenseRef-Orvelina
// The process's font configuration, made before the first font is looked
// up (the splash's).
#pragma once

struct _FcConfig;

// The machine's font configuration, the same file and rules fontconfig reads
// when it starts on its own, with its fonts; null when it cannot be loaded.
// Started on its own, fontconfig also reads every configuration it ships for
// a machine to enable (a few dozen files), only to list their descriptions
// to its tools; the program never asks for them. The caller destroys it.
_FcConfig *configuracion_fuentes_del_sistema();

// Makes that configuration the process's. When it cannot be loaded nothing
// is set, and fontconfig starts as it would have (with its fallback).
void cargo_configuracion_fuentes();
