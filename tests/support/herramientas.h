// SPDX-License-Identifier: LicenseRef-Orvelina
// The command-line tools the tests check outputs with: pdftotext for the
// text of a PDF, pdftoppm and zbarimg for the QR code printed on it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The standard output of a tool (pdftotext, pdftoppm, zbarimg); empty when
// it failed.
QByteArray ejecuto(const QString &programa, const QStringList &argumentos);

// The text of each page of a PDF (pdftotext -layout).
QStringList paginas_pdf(const QString &pdf);

// The texts of the QR codes on one page of a PDF (from 1), rendered at
// 150 dpi into carpeta and read by zbarimg; empty when none was read.
QString qr_de_pagina(const QString &pdf, int pagina, const QString &carpeta);
