// SPDX-License-Identifier: LicenseRef-Orvelina
// A private certificate authority and a server certificate for 127.0.0.1 and
// localhost, made with the openssl command the first time a test asks for
// them and kept in a temporary folder for the life of the test process.
#pragma once

#include <QSslConfiguration>
#include <QString>

namespace testcerts {

QString caFile();   // the authority's certificate (PEM), for clients to trust
QString certFile(); // the server certificate, signed by the authority
QString keyFile();  // its private key

// A server-side TLS configuration with that certificate and key.
QSslConfiguration serverConfiguration();

} // namespace testcerts
