// SPDX-License-Identifier: LicenseRef-Orvelina
// The text of an EnvioCFE envelope: its cover (Caratula) and the CFEs, and
// the bytes that go on the wire. The envelope declares UTF-8 and is written
// as UTF-8, so accented names reach the service as they were typed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The Caratula block, lines joined by CR LF without a final break. Values
// are written as given (RUTs, numbers, a base64 certificate); the date
// carries its true offset from UTC.
QString xml_caratula(const QString &rutReceptor, const QString &rutEmisor, int idEmisor, int cantCFE,
                     const QDateTime &fecha, const QString &certificado = QString());

// The envelope's lines: the XML declaration, the EnvioCFE start tag, the
// cover, each CFE, the end tag.
QStringList lineas_envio_cfe(const QString &caratula, const QStringList &cfes);

// The lines as UTF-8 bytes, each ended by CR LF.
QByteArray bytes_envio_cfe(const QStringList &lineas);
