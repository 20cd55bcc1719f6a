// SPDX-License-Identifier: LicenseRef-Orvelina
// A table declared once: its name, its database, who creates it, its columns
// (type, width, default, how a value is kept) and its key and indexes.
// Everything else comes from the declaration: the creating statements of
// each engine (ddl), the completion of an older table (aseguro_tabla), and,
// through campos.h, the column list of a load, the SET list of an update, the
// VALUES of an insert and the reset of an object's fields.
//
// Every table the system creates or reads is declared in data/tablas_*.cpp,
// one file per database, and named in data/tablas.h:
//
//     const Tabla TR600028{"TR600028", Base::Transporte, Origen::Objeto,
//                          {entero("codigo"), texto("nombre", 240), recortado("direccion", 240),
//                           texto("telefono1", 100), recortado("nro_doc", 15), entero("pais"),
//                           entero("tipo_doc")},
//                          {clave("TR600028PX", "codigo"), indice("TR600028X01", "nombre")}};
//
// Kinds of column: entero (integer), real (the engine's double; written with
// `decimales` decimals), texto (varchar), recortado (varchar read trimmed),
// fecha_texto (varchar(8) holding "yyyyMMdd", a date-time in memory, the zero
// date 1899-12-30 standing for none), fecha (date), fecha_hora (date and
// time). A flag is an entero bound to a bool field. Columns are listed in
// the order the table is created with (rows some tables receive by position
// follow it). A column this system adds to another program's table is
// marked agregada_aqui().
#pragma once

#include "data/dialecto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TImpQuery;

enum class Base { Transporte, Facturacion, Aduana };

// Who creates the table on a site: a data object of this system on first
// use, the invoicing table script (and the upgrade steps), another program
// (the tests and the sample environment create those from here as well), or
// nobody any more: a table the program this one replaces left behind, which
// only the upgrade steps read.
enum class Origen { Objeto, Script, OtroPrograma, Anterior };

enum class Tipo { Entero, Real, Texto, FechaTexto, Fecha, FechaHora };

struct Columna {
    QString nombre;
    Tipo tipo = Tipo::Entero;
    int largo = 0;         // Texto: varchar(largo)
    int decimales = 6;     // Real: decimals of the literal
    bool recortar = false; // Texto: read trimmed
    bool nuestra = false;  // added by this system to another program's table
    QVariant defecto;      // the reset's value, and the creating statement's DEFAULT; none when invalid

    // The same column with a default.
    Columna por_defecto(const QVariant &valor) const;
    // The same column, marked as one this system adds to another program's
    // table: that program's creating statement lacks it.
    Columna agregada_aqui() const;
};

Columna entero(const QString &nombre);
Columna real(const QString &nombre, int decimales = 6);
Columna texto(const QString &nombre, int largo);
Columna recortado(const QString &nombre, int largo);
Columna fecha_texto(const QString &nombre);
Columna fecha(const QString &nombre);
Columna fecha_hora(const QString &nombre);

struct Indice {
    QString nombre;
    QStringList columnas;
    bool unico = false;
    bool esClave = false; // the row's key: an update finds the row by it and never sets it
};

// The key index: unique (keys from ProximoCodigo must not be taken twice).
Indice clave(const QString &nombre, const QString &columnas);
// A key whose index is not unique (line tables rewritten as a whole).
Indice clave_no_unica(const QString &nombre, const QString &columnas);
Indice unico(const QString &nombre, const QString &columnas);
Indice indice(const QString &nombre, const QString &columnas);

// A declared table lives for the whole process (a constant of tablas.h):
// it lists itself among the declared tables.
class Tabla {
public:
    Tabla(QString nombre, Base base, Origen origen, QList<Columna> columnas, QList<Indice> indices = {});

    const QString &nombre() const { return nombre_; }
    Base base() const { return base_; }
    Origen origen() const { return origen_; }
    const QList<Columna> &columnas() const { return columnas_; }
    const QList<Indice> &indices() const { return indices_; }
    // The declared column of that name (case ignored); null when none.
    const Columna *columna(const QString &nombre) const;
    // The key's columns; empty when the table declares no key.
    QStringList clave() const;

    // Every table declared so far, in the order of declaration.
    static QList<const Tabla *> &declaradas();

private:
    QString nombre_;
    Base base_;
    Origen origen_;
    QList<Columna> columnas_;
    QList<Indice> indices_;
};

// A column's type in the engine's words.
QString tipo_en_motor(const Columna &c, Motor motor);
// The statements that create the table and its indexes on an engine; without
// the columns this system adds when asked for the table as another program
// creates it.
QStringList ddl(const Tabla &t, Motor motor, bool conLasAgregadasAqui = true);
// The statement that creates one declared index of the table (an older
// table may lack it); empty when the table declares no index of that name.
QString ddl_indice(const Tabla &t, const QString &indice);
// The statement that adds one declared column to an older table.
QString ddl_columna_nueva(const Tabla &t, const Columna &c, Motor motor);

// What aseguro_tabla did.
struct Creacion {
    bool creada = false;   // the table was missing and was created whole
    QStringList agregadas; // declared columns added to an older table
    // The column is new: the table was created or the column added now
    // (rows that were there before need it filled).
    bool nueva(const QString &columna) const;
    // Only added now, to a table that was there.
    bool agregada(const QString &columna) const;
};

namespace sql {

// Makes the table what the declaration says: creates it with its indexes
// when missing, and then runs semilla (its first rows), else adds the
// declared columns it lacks. Where the engine can take back a table it
// made, the table, its indexes and its seed rows are one transaction (the
// caller's, when one is open): another workstation sees all of them or none,
// and a seed that raises leaves no table. Another workstation creating it at
// the same moment is no error. Engine errors raise.
Creacion aseguro_tabla(TImpQuery &q, const Tabla &t, const std::function<void()> &semilla = {});
// Only the second half: the declared columns an existing table lacks; a
// missing table is left missing (its owner creates it).
Creacion completo_tabla(TImpQuery &q, const Tabla &t);
// Creates one declared index of a table that exists, only when the engine's
// catalogue says it is missing (a statement that fails leaves an error in a
// shared server's log at every start). Where the catalogue cannot be read
// the index is tried, and a failure taken as the index being there. Another
// workstation creating it at the same moment is no error. True when the
// index is there now (or, where the catalogue cannot be read, assumed so);
// false when it could not be created (rows that break a unique index).
bool aseguro_indice(TImpQuery &q, const Tabla &t, const QString &indice);

} // namespace sql
