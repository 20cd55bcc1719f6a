// SPDX-License-Identifier: LicenseRef-Orvelina
// Times a program as a whole process: runs it VECES times one after the
// other and prints "MEDIANA_MS PICO_KB": the median wall time from start to
// exit and the largest peak resident memory of the runs. Ends with 1 when a
// run failed (its exit code is printed on the standard error stream).
//   mido_proceso VECES PROGRAMA [ARGUMENTOS...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: mido_proceso VECES PROGRAMA [ARGUMENTOS...]\n");
        return 2;
    }
    const int veces = std::max(1, std::atoi(argv[1]));
    std::vector<double> tiempos;
    long pico = 0;
    for (int i = 0; i < veces; ++i) {
        const auto inicio = std::chrono::steady_clock::now();
        const pid_t hijo = fork();
        if (hijo < 0)
            return 1;
        if (hijo == 0) {
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        int estado = 0;
        rusage uso{};
        if (wait4(hijo, &estado, 0, &uso) != hijo)
            return 1;
        tiempos.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        pico = std::max(pico, uso.ru_maxrss);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            std::fprintf(stderr, "%s terminó con %d\n", argv[2], WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
            return 1;
        }
    }
    std::sort(tiempos.begin(), tiempos.end());
    const size_t n = tiempos.size();
    const double mediana = n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
    std::printf("%.1f %ld\n", mediana, pico);
    return 0;
}
