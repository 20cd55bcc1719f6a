// SPDX-License-Identifier: LicenseRef-Orvelina
// One environment variable set (or, with a null value, removed) for the
// lifetime of the object; afterwards it is put back as it was, removed again
// when it was not set.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class VariableEntorno {
public:
    VariableEntorno(const char *nombre, const QByteArray &valor)
        : nombre_(nombre), previo_(qEnvironmentVariableIsSet(nombre) ? std::optional(qgetenv(nombre)) : std::nullopt)
    {
        if (valor.isNull())
            qunsetenv(nombre);
        else
            qputenv(nombre, valor);
    }
    ~VariableEntorno()
    {
        if (previo_)
            qputenv(nombre_, *previo_);
        else
            qunsetenv(nombre_);
    }
    VariableEntorno(const VariableEntorno &) = delete;
    VariableEntorno &operator=(const VariableEntorno &) = delete;

private:
    const char *nombre_;
    std::optional<QByteArray> previo_;
};
