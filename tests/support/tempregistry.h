// SPDX-License-Identifier: LicenseRef-Orvelina
// A fresh, empty settings store for one test: points ORV_REGISTRY_FILE at a
// file in a temporary folder and puts the previous value back afterwards.
#pragma once

#include "common/registro.h"
#include "variableentorno.h"

#include <QTemporaryDir>

class TempRegistry {
public:
    TempRegistry() = default;

    // Writes one value, creating the key.
    static void set(const QString &key, const QString &name, const QString &value)
    {
        TRegistro r;
        r.OpenKey(key, true);
        r.WriteString(name, value);
    }
    static void set(const QString &key, const QString &name, int value)
    {
        TRegistro r;
        r.OpenKey(key, true);
        r.WriteInteger(name, value);
    }

private:
    QTemporaryDir dir_;
    VariableEntorno archivo_{"ORV_REGISTRY_FILE", dir_.filePath(QStringLiteral("registro.ini")).toLocal8Bit()};
};
