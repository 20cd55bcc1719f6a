// SPDX-License-Identifier: LicenseRef-Orvelina
// Everything that differs between database engines: literal forms, type
// names, the locale's date separators and how a taken key shows in an error.
// The engine kind is the connection's TipoMotor.
#pragma once

#include <QDateTime>
#include <QString>

class QLocale;
class QSqlError;

// The date and time separators of the user's locale, which the older engines'
// date literals are written with.
struct SeparadoresFecha {
    QChar fecha = u'/';
    QChar hora = u':';
};
SeparadoresFecha separadores_de(const QLocale &locale);
SeparadoresFecha separadores_locales(); // of QLocale::system()

namespace dialecto {

QString fecha(const QString &motor, const QDateTime &f);
QString booleano(const QString &motor, bool valor);
QString tipo_doble(const QString &motor);
QString texto(const QString &motor, const QString &s);

// Whether an error of the given QtSql driver says a unique key was taken.
bool clave_duplicada(const QString &driverSql, const QSqlError &error);

} // namespace dialecto
