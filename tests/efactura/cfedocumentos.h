// SPDX-License-Identifier: LicenseRef-Orvelina
// Sample CFE documents of every type the system issues, and what the writer
// tests need around them: a fixed clock and minimum amount, the catalogue on
// a test database, the envelope validated against the tax authority's schemas.
#pragma once

#include "efactura/edocumento.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace muestras {

// The CFE types of the golden documents.
QStringList tipos_golden();

// A document of that type filled as the billing documents fill it.
std::unique_ptr<EDocumento> documento(const QString &tipo, Tipos_Doc_DGI *tipos);

// An issuer and the default parts every sample shares.
void emisor(EDocumento &d);

// The fixed time of the CFE time stamps: 2 May 2024 10:30:00 at UTC-3.
QDateTime momento();

// Fixed clock and a minimum amount of 5000 pesos (or the given one).
void fijo_entorno(double montoMinimo = 5000.0);

// The envelope around CFE texts, as UTF-8 bytes.
QByteArray envelope(const QStringList &cfes);

// Validates with xmllint against a relaxed copy of the schemas; empty when
// valid, otherwise xmllint's output. `raiz` picks the schema file.
QString valido_esquema(const QByteArray &xml, const QString &esquema = QStringLiteral("EnvioCFE.xsd"));

// The tax authority's published schemas, copied byte for byte into
// tests/efactura/data/dgi-xsd; ORV_DGI_XSD names another folder.
QString carpeta_xsd();

// tests/efactura/data (ORV_TEST_DATA, else found from this file's path).
QString carpeta_datos();

} // namespace muestras
