// SPDX-License-Identifier: LicenseRef-Orvelina
// What every workstation process of the shared-server tests and of the
// benchmarks does alike: start as the program does (the data sources of its
// ~/.odbc.ini, its own settings; messages on the standard error stream) and
// make out e-Facturas to the first sample client.
#pragma once

#include <QString>

#include <functional>

class ObjetosGlobales;
class factura;

namespace puesto {

// Starts the workstation and runs trabajo on its objects: trabajo's exit code,
// the start-up's own code when it ends the process, 1 on an exception (its
// text on the standard error stream).
int corro(const std::function<int(ObjetosGlobales &)> &trabajo);

// The first sample client's code (0, told on the standard error stream, when
// it is not there) and its name.
int cliente_de_muestra(ObjetosGlobales &og, QString &nombre);

// Clears f and gives it the header of an e-Factura in pesos of today, cash,
// of the sample company, to that client; the caller adds the lines.
void preparo_factura(factura &f, int cliente, const QString &nombre);

} // namespace puesto
