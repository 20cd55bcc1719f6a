// SPDX-License-Identifier: LicenseRef-Orvelina
// Times a program as a whole process: runs it VECES times one after the
// other and prints "MEDIANA_MS PICO_KB": the median wall time from start to
// exit and the largest peak resident memory of the runs. Ends with 1 when a
// run failed (its exit code is printed on the standard error stream).
//   mido_proceso VECES PROGRAMA [ARGUMENTOS...]
// With --pares it times two programs in one loop, a run of each per turn
// (which goes first alternates), so that both see the same load of the
// machine, and prints "MEDIANA_A_MS PICO_A_KB MEDIANA_B_MS PICO_B_KB
// COCIENTE": COCIENTE is the median of the turns' B/A.
//   mido_proceso --pares VECES A [ARGUMENTOS...] -- B [ARGUMENTOS...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Medida {
    double ms = 0;
    long kb = 0;
    bool bien = false;
};

Medida corro(char **argv)
{
    Medida m;
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t hijo = fork();
    if (hijo < 0)
        return m;
    if (hijo == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    if (wait4(hijo, &estado, 0, &uso) != hijo)
        return m;
    m.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    m.kb = uso.ru_maxrss;
    m.bien = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    if (!m.bien)
        std::fprintf(stderr, "%s terminó con %d\n", argv[0], WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
    return m;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const bool pares = argc > 1 && std::strcmp(argv[1], "--pares") == 0;
    if (pares) {
        ++argv;
        --argc;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "uso: mido_proceso [--pares] VECES PROGRAMA [ARGUMENTOS...] [-- PROGRAMA [ARGUMENTOS...]]\n");
        return 2;
    }
    const int veces = std::max(1, std::atoi(argv[1]));
    char **a = argv + 2;
    char **b = nullptr;
    if (pares) {
        for (int i = 2; i < argc; ++i)
            if (std::strcmp(argv[i], "--") == 0) {
                argv[i] = nullptr;
                b = argv + i + 1;
                break;
            }
        if (!b || !*b || !*a) {
            std::fprintf(stderr, "uso: mido_proceso --pares VECES A [ARGUMENTOS...] -- B [ARGUMENTOS...]\n");
            return 2;
        }
    }
    std::vector<double> ta, tb, cocientes;
    long pa = 0, pb = 0;
    for (int i = 0; i < veces; ++i) {
        Medida ma, mb;
        if (b && i % 2) {
            mb = corro(b);
            ma = corro(a);
        } else {
            ma = corro(a);
            if (b)
                mb = corro(b);
        }
        if (!ma.bien || (b && !mb.bien))
            return 1;
        ta.push_back(ma.ms);
        pa = std::max(pa, ma.kb);
        if (b) {
            tb.push_back(mb.ms);
            pb = std::max(pb, mb.kb);
            cocientes.push_back(mb.ms / ma.ms);
        }
    }
    if (b)
        std::printf("%.1f %ld %.1f %ld %.2f\n", mediana(ta), pa, mediana(tb), pb, mediana(cocientes));
    else
        std::printf("%.1f %ld\n", mediana(ta), pa);
    return 0;
}
