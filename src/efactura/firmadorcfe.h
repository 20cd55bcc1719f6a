// SPDX-License-Identifier: LicenseRef-Orvelina
// What the CFE writer asks of an XML signer: sign a finished CFE and encrypt
// a fiscal complement. The billing documents hand none, so CFEs leave the
// system unsigned; a signer plugs its two operations in here.
#pragma once

#include <QString>
#include <functional>

struct FirmadorCFE {
    std::function<QString(const QString &cfe)> SignXmlEFact;
    std::function<QString(const QString &complemento)> Encrypt_Complemento;
};
