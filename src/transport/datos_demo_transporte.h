// SPDX-License-Identifier: LicenseRef-Orvelina
// Sample transport documents for a first run and for tests: two carrier
// companies, each with one CRT leaving the home country (URUGUAY) and one
// entering it, with goods lines, long descriptions, sender and addressee
// clients, and a MIC carrying each CRT with its truck and border office, so
// that a new user can invoice a CRT at once.
#pragma once

#include <QStringList>

class DBConn;

// The CRT numbers of the samples, in the order they are made.
QStringList numeros_crt_demo();

// Adds what the samples need (countries and customs offices of the customs
// reference database; companies, clients, cities, trucks, CRTs and MICs of
// the transport one), finding each by name first, so that it can run on a
// database that already holds some of them; a CRT whose number its company
// already has is left as it is. Call it once the shared objects exist (the
// CRT and MIC tables are then in place). Engine errors raise.
void datos_demo_transporte(DBConn *transporte, DBConn *aduana);
