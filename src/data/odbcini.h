// SPDX-License-Identifier: LicenseRef-Orvelina
// The ODBC data-source registry as unixODBC keeps it: the user's odbc.ini
// ($ODBCINI, else ~/.odbc.ini) first, then the system one ($ODBCSYSINI/odbc.ini,
// else /etc/odbc.ini); drivers in $ODBCSYSINI/odbcinst.ini (else /etc).
// Section and key names are found without regard to case, as unixODBC does.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

struct FuenteOdbc {
    QString nombre;
    QHash<QString, QString> valores; // keys lower-cased

    // The first of the given keys that is present and not empty.
    QString valor(std::initializer_list<const char *> claves) const;
};

// The sections of an odbc.ini or odbcinst.ini text, by lower-cased name.
QHash<QString, FuenteOdbc> secciones_odbc(const QByteArray &contenido);

// The data source named alias, from the user file first, then the system file.
std::optional<FuenteOdbc> fuente_odbc(const QString &alias);

// The description of a driver of odbcinst.ini; empty when it is not listed.
QString descripcion_driver(const QString &driver);

// The engine kind a driver's name and description point to; empty when none.
QString motor_de_driver(const QString &textoDriver);
