// SPDX-License-Identifier: LicenseRef-Orvelina
// One X.509 certificate for signing CFE documents, on OpenSSL: loaded from a
// certificate file, a PKCS #12 file with its password, a PEM pair
// (certificate and private key) or a base64 text, or found by subject common
// name or by the RUT in its subject among the certificates of the
// certificate store, and then described (validity, subject and issuer,
// serial number in hexadecimal and in decimal, the RUT).
//
// The certificate store is a folder of the user's (the setting "Carpeta" of
// "Software\Vexmundal\Certificados"; by default "certificados" in the
// user's data folder). It holds PKCS #12 files (".p12", ".pfx") without a
// password, and certificates (".pem", ".crt", ".cer", ".der") whose private
// key, when they have one, is in the same PEM file or in a PEM file of the
// same name ending in ".key". Files are read in name order, which is the
// store's order.
//
// Times are compared in UTC. A failed load answers false and keeps the
// previous certificate and its description.
#pragma once

#include "common/filas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

// The description of a certificate's subject or issuer.
class TCertData {
public:
    QString CommonName;
    QString FullName;
    QString Country;
    QString Email;
    QString Locality;
    QString Organization;
    QString OrganizationUnit;
    QString State;
    QString SerialNumber;
    QString SerialNumberDec;
    QString UniqueID;
};

class TX509Certificate {
public:
    TX509Certificate();
    ~TX509Certificate();
    TX509Certificate(const TX509Certificate &) = delete;
    TX509Certificate &operator=(const TX509Certificate &) = delete;

    // The folder of the certificate store (see above).
    static QString carpeta_almacen();

    // A certificate file in any of its forms (PEM, DER, PKCS #7, PKCS #12
    // without password); a private key in the same PEM file comes with it
    // when it is the certificate's.
    bool LoadFromFile(const QString &Filename);
    // A PKCS #12 file and its password; false for a missing file or a wrong
    // password.
    bool LoadFromPfx(const QString &filename, const QString &pass);
    // A PEM certificate and its PEM private key (pass for an encrypted key);
    // false when either cannot be read or the key is not the certificate's.
    bool LoadFromPem(const QString &certificado, const QString &clave, const QString &pass = QString());
    // The certificate's DER bytes in base64; raises EOrvError when they are
    // no certificate.
    bool LoadFromBase64(const QString &encodedCert);
    // The last store certificate whose subject common name is exactly that
    // and which has not expired.
    bool LoadByCommonName(const QString &CommonName);
    // The last store certificate, not expired, whose subject carries that
    // RUT: the 12 characters that follow "/SN=" and three more.
    bool LoadByRUT(const QString &Rut);
    // Loads nothing: false.
    bool LoadByIssuerSerial(const QString &Issuer, const QString &Serial);

    // The certificate as a PKCS #7 certificate file (DER); false on any
    // failure, such as a folder that does not exist.
    bool SaveToFile(const QString &Filename) const;
    bool HasPrivateKey() const;
    // The DER bytes in base64, one line.
    QString GetEncodeCert() const;

    // The store's certificates, by subject common name, sorted: with
    // vigentes only those valid now, with Pk only those holding a private key
    // that matches them.
    static orv::ListaCombo cargo_combo_certificados(bool vigentes, bool Pk);

    // Fills the description from the loaded certificate.
    void cargo_datos();

    const QDateTime &ValidFrom() const { return FValidFrom; }
    const QDateTime &ValidTo() const { return FValidTo; }
    bool IsExpired() const { return FIsExpired; }
    bool Revoked() const { return FRevoked; }
    const TCertData &Subject() const { return FSubjectData; }
    const TCertData &Issuer() const { return FIssuerData; }
    bool TrustedRoot() const { return FTrustedRoot; }
    const QString &Version() const { return FVersion; }
    const QString &SerialNumber() const { return FSerialNumber; }
    const QString &SerialNumberDec() const { return FSerialNumberDec; }
    const QString &Rut() const { return FRut; }

    // The loaded certificate and its private key as the signing module holds
    // them (modulofirma.h; null when none); owned by the certificate and by
    // whoever shares them.
    const void *material() const;
    bool cargado() const { return material() != nullptr; }
    // Shares another certificate's certificate and key (not a copy); one
    // that holds none leaves this one empty.
    void comparto(const TX509Certificate &otro);

    // The subject's distinguished name as "/C=UY/O=.../SN=RUC.../CN=...".
    QString texto_sujeto() const;
    QString texto_emisor() const;

    struct Material;

private:
    bool tomo(std::shared_ptr<Material> m);

    QDateTime FValidFrom, FValidTo;
    bool FIsExpired = false, FRevoked = false;
    TCertData FSubjectData, FIssuerData;
    bool FTrustedRoot = false;
    QString FVersion;
    QString FSerialNumber;
    QString FSerialNumberDec;
    QString FRut;
    std::shared_ptr<Material> material_;
};

// Each byte as two upper-case hexadecimal digits followed by a blank.
QString bytes_a_hexa(const QByteArray &bytes);
// A serial number in hexadecimal as a decimal text, without leading zeros
// ("0" for zero). Raises EOrvError for a number of more than 191 bits or a
// text that is not hexadecimal.
QString serie_a_decimal(const QString &hexa);
