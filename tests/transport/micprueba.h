// SPDX-License-Identifier: LicenseRef-Orvelina
// A MIC filled with every kind of part, and its contents as text, for the
// MIC tests.
#pragma once

#include <QStringList>

class mic;

// Fills the loaded MIC (new) with a header of non-default values, the two
// CRTs with two goods lines each (each line in a container), two
// containers, three seals, two countries of passage and one operator.
void lleno_mic(mic &m, int crt1, int crt2);
// The header, every part and every operator, one line each, as text.
QStringList contenido(const mic &m);
