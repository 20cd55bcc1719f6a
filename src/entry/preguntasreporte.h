// SPDX-License-Identifier: LicenseRef-Orvelina
// The questions the report engine asks the clerk, answered by the forms:
// where a report goes and the folder of its print job files
// (TFrmSelDestFr3), the print job's settings (TFormPrintParameters) and the
// printer and copies (the print dialog of the dialogs service). The program
// installs them once at start.
#pragma once

void instalo_preguntas_reporte();
