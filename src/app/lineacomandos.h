// SPDX-License-Identifier: LicenseRef-Orvelina
// The program's own options, read before anything needs a display:
//   --demo          start on the sample environment (entornodemo.h)
//   --servicio-efactura=URL
//                   with --demo: post the sample's CFEs to the e-invoicing
//                   service at that base address (testing environment)
//   --preparar-servidor ...
//                   set up a shared PostgreSQL server (preparoservidor.h);
//                   every later argument is the set-up's
//   -h, --help      print the usage and end
//   -v, --version   print the version and end
// The start-up's parameters ("/ALIAS=", "/ALIAS_FACT=", "/TABLAS", anything
// that is not an option) go to the start-up as given. The toolkit's own
// options (-platform, -style, ...) go to the toolkit; any other option is
// reported and the program ends.
#pragma once

#include <QString>
#include <QStringList>

struct LineaComandos {
    enum Accion { Arranco, Ayuda, Version, Error, PreparoServidor };
    Accion accion = Arranco;
    bool demo = false;
    QString servicioEfactura; // --servicio-efactura: the service for the sample environment
    QStringList parametros;   // for the start-up (or the set-up), in their order
    QString error;            // with Error: what was wrong
};

LineaComandos leo_linea_comandos(const QStringList &argumentos); // without the program's name

// The usage text --help prints.
QString texto_ayuda();
