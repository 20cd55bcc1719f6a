// SPDX-License-Identifier: LicenseRef-Orvelina
// The per-user settings store that stands in for the registry. It keeps the
// registry's key paths ("Software\Vexmundal\...") and, like the registry,
// finds keys and values without regard to case. Nothing else in the system
// touches QSettings.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// One open key of the store, used like the platform's registry object:
// open a key (optionally creating it), read or write values, close.
class TRegistro {
public:
    TRegistro();
    ~TRegistro();

    // The file that holds the store: $ORV_REGISTRY_FILE when set, else
    // "Vexmundal/registro.ini" in the user's configuration folder.
    static QString FileName();

    static bool KeyExists(const QString &path);
    bool OpenKey(const QString &path, bool canCreate);
    bool OpenKeyReadOnly(const QString &path) { return OpenKey(path, false); }
    void CloseKey();
    QString CurrentPath() const;

    bool ValueExists(const QString &name) const;
    QString ReadString(const QString &name) const;                  // empty when missing
    int ReadInteger(const QString &name, bool *ok = nullptr) const; // 0 and ok=false when missing or not a number
    // False when no key is open or the store could not be written; the
    // value then stays as it was.
    bool WriteString(const QString &name, const QString &value);
    bool WriteInteger(const QString &name, int value);
    bool DeleteValue(const QString &name);
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
