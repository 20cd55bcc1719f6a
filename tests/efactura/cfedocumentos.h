// SPDX-License-Identifier: LicenseRef-Orvelina
// Sample CFE documents of every type the system emits, and what the writer
// tests need around them: a fixed clock and minimum amount, the catalogue on
// a test database, the envelope validated against the tax authority's schemas.
#pragma once

#include "efactura/edocumento.h"
#include "qtprinters.h"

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
// The sample receiver: a Uruguayan company identified by its RUT.
void receptor_rut(EDocumento &d);

// A line of that indicator, unit "N/A", amount quantity x price.
ELinea *linea(EDocumento &d, int indicador, const QString &nombre, const Dinero &cantidad, const Dinero &precio);
// A global discount ("D") or surcharge ("R"): tipo 1 an amount, 2 a percentage.
DescuentoRecargo *global(EDocumento &d, const char *movimiento, int tipo, const Dinero &valor, int indicador,
                         const QString &glosa);

// The fixed time of the CFE time stamps: 2 May 2024 10:30:00 at UTC-3.
QDateTime momento();

// Fixed clock and a minimum amount of 5000 pesos (or the given one).
void fijo_entorno(double montoMinimo = 5000.0);

// The envelope around CFE texts, as UTF-8 bytes.
QByteArray envelope(const QStringList &cfes);

// Validates with xmllint against a relaxed copy of the schemas; empty when
// valid, otherwise xmllint's output. `raiz` picks the schema file.
QString valido_esquema(const QByteArray &xml, const QString &esquema = QStringLiteral("EnvioCFE.xsd"));

// The same check in process (libxml2), the schema read once: for validating
// many envelopes quickly. Each error as "line N: message".
class ValidadorEsquema {
public:
    explicit ValidadorEsquema(const QString &esquema = QStringLiteral("EnvioCFE.xsd"));
    ~ValidadorEsquema();
    ValidadorEsquema(const ValidadorEsquema &) = delete;
    ValidadorEsquema &operator=(const ValidadorEsquema &) = delete;

    // Empty when the schema could be read.
    QString error_de_carga() const { return carga_; }
    // The errors of one document; empty when valid.
    QStringList errores(const QByteArray &xml) const;

private:
    QString carga_;
    void *esquema_ = nullptr;
};

// The tax authority's published schemas, copied byte for byte into
// tests/efactura/data/dgi-xsd; ORV_DGI_XSD names another folder.
QString carpeta_xsd();

// tests/efactura/data (ORV_TEST_DATA, else found from this file's path).
QString carpeta_datos();

} // namespace muestras
