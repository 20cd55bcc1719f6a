// SPDX-License-Identifier: LicenseRef-Orvelina
#include "app/programa.h"

int main(int argc, char *argv[]) { return programa(argc, argv, ORV_VERSION); }
