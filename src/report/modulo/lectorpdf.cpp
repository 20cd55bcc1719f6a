// SPDX-License-Identifier: LicenseRef-Orvelina
// The PDF reader the print path checks a file with, built as a module of its
// own that the program loads the first time it prints (report/impresionpdf.cpp):
// Qt's PDF library and the ones it needs (network, Kerberos, JPEG 2000) are
// then mapped and bound only by a session that prints.
#include <QPdfDocument>
#include <QString>

// The pages of the PDF at that path; -1 when it cannot be read as a PDF.
extern "C" __attribute__((visibility("default"))) int orv_paginas_pdf(const char16_t *ruta, qsizetype largo)
{
    QPdfDocument pdf;
    if (pdf.load(QString(reinterpret_cast<const QChar *>(ruta), largo)) != QPdfDocument::Error::None)
        return -1;
    const int paginas = pdf.pageCount();
    pdf.close();
    return paginas;
}
