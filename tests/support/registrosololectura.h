// SPDX-License-Identifier: LicenseRef-Orvelina
// While it lives, the settings store is a file this workstation may only
// read, also when the tests run as root; it can be written again afterwards,
// whatever the test asserted meanwhile.
#pragma once

#include "common/registro.h"
#include "sinpasarpermisos.h"

#include <QFile>

class RegistroSoloLectura {
public:
    RegistroSoloLectura() : hecho_(QFile::setPermissions(TRegistro::FileName(), QFileDevice::ReadOwner)) {}
    ~RegistroSoloLectura()
    {
        QFile::setPermissions(TRegistro::FileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    RegistroSoloLectura(const RegistroSoloLectura &) = delete;
    RegistroSoloLectura &operator=(const RegistroSoloLectura &) = delete;

    bool hecho() const { return hecho_; }

private:
    const SinPasarPermisos sinPermisos_;
    const bool hecho_;
};
