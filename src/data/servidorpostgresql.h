// SPDX-License-Identifier: LicenseRef-Orvelina
// A PostgreSQL server as the set-up of a shared installation sees it: the
// address and the role that owns the office's databases, and the databases
// made when missing. Tables are not made here: they come from their
// declarations (tablas.h) once the database exists.
#pragma once

#include <QString>
#include <functional>
#include <memory>

struct ServidorPostgresql {
    QString servidor; // host name or address
    int puerto = 5432;
    QString usuario; // the role: it owns the databases, and every workstation connects as it
    QString clave;   // empty: the server's own way (PGPASSWORD, ~/.pgpass, trust)
};

// A database name the set-up accepts: lower-case letters, digits and "_",
// not beginning with a digit, at most 63 characters (written unquoted, the
// server keeps it as it is).
bool nombre_de_base_valido(const QString &nombre);

// Makes the database, owned by the role and in UTF-8, when the server has
// none of that name. True when it was made now, false when it was there
// already. Raises EOrvError, with the server's words, when the server cannot
// be reached or refuses (a role without CREATEDB: the administrator then
// makes it with "createdb -O role name").
bool creo_base_postgresql(const ServidorPostgresql &s, const QString &base);

class ConexionMantenimiento;

// Held for the whole set-up of a server. Two set-ups creating the same
// tables at the same moment would end one of them with an error of the
// server's catalogue: a second set-up waits here until the first ends. The
// lock is PostgreSQL's advisory lock, taken on a connection of its own to
// the server's maintenance database and let go when that connection closes
// (also when the set-up's process dies).
class CerrojoPreparacion {
public:
    // Takes the lock; when another set-up holds it, calls enEspera (to tell
    // the administrator) and then waits for it. Raises EOrvError when the
    // server cannot be reached.
    CerrojoPreparacion(const ServidorPostgresql &s, const std::function<void()> &enEspera);
    ~CerrojoPreparacion();
    CerrojoPreparacion(const CerrojoPreparacion &) = delete;
    CerrojoPreparacion &operator=(const CerrojoPreparacion &) = delete;

private:
    std::unique_ptr<ConexionMantenimiento> conexion_;
};
