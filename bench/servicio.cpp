// SPDX-License-Identifier: LicenseRef-Orvelina
// The loopback imitation of the e-invoicing service as a process of its own,
// for the workstation processes of the benchmarks: prints its base address
// (the "URLWS" setting) on the first line, serves until its standard input
// closes, then prints "envios N": how many envelopes it received. With
// --http-500 it answers every envelope with HTTP status 500 (the benchmark's
// self-check: a run against it must fail).
//   servicio_imitado [--http-500] [PRIMER_CAE ULTIMO_CAE]
#include "fakeefactservice.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool falla = args.value(0) == u"--http-500";
    if (falla)
        args.removeFirst();
    FakeEfactService ws;
    if (!ws.isListening()) {
        std::fprintf(stderr, "el servicio no pudo escuchar\n");
        return 1;
    }
    const int desde = args.size() == 2 ? args.at(0).toInt() : 1;
    const int hasta = args.size() == 2 ? args.at(1).toInt() : 9999999;
    ws.setCaeData(QStringLiteral("90240001110"), desde, hasta, QStringLiteral("2099-12-31"));
    if (falla)
        ws.setFailure(FakeEfactService::Route::EDoc, FakeEfactService::Failure::Http500);
    std::printf("%s\n", qPrintable(ws.baseUrl()));
    std::fflush(stdout);
    char linea[256];
    while (std::fgets(linea, sizeof linea, stdin)) {
    }
    std::printf("envios %d\n", ws.count(FakeEfactService::Route::EDoc));
    return 0;
}
