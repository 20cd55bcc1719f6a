// SPDX-License-Identifier: LicenseRef-Orvelina
// An object's fields bound to the columns of a declared table (tabla.h):
// the one place, besides the declaration, where a data object names its
// columns. Loads, saves and resets come from the binding:
//
//     Campos chofer::campos()
//     {
//         return {tablas::TR600028, {{"codigo", Codigo}, {"nombre", nombre}, {"direccion", direccion},
//                                    {"pais", pais}, {"tipo_doc", tipo_doc}, {"nro_doc", nro_doc},
//                                    {"telefono1", telefono1}}};
//     }
//     bool chofer::cargo(int codigo) { return cargo_fila(cons, campos(), {"where codigo=" + num(codigo)}); }
//     void chofer::salvo() { ...; actualizo_fila(cons, campos()); }   // where codigo=<Codigo>
//     void chofer::inicializo() { campos().reinicio(); }
//
// A document's lines: the item class binds its row, keyed by the document's
// code; a load walks the rows and a save deletes them and inserts each again:
//
//     for (abro(cons, lineas_select(Linea().campos(numero), {"where numero=" + num(numero)})); !cons.Eof();
//          cons.Next())
//         leo_fila(cons, add()->campos(numero));
//     ejecuto(cons, {"delete from TR000044", "where numero=" + num(numero)});
//     for (Linea &l : lineas) inserto_fila(cons, l.campos(numero));
//
// A value the object works out at save time is bound with Campo::fijo (it is
// written, never read). The column decides the literal and the conversion
// (see tabla.h); the field's type must fit it: int or bool for entero,
// double for real, QString for texto, QDateTime for the dates.
#pragma once

#include "common/error.h"
#include "data/tabla.h"

#include <QDateTime>
#include <QVariant>
#include <variant>

class Campo {
public:
    Campo(const char *columna, int &v) : columna(QString::fromLatin1(columna)), destino(&v) {}
    Campo(const char *columna, bool &v) : columna(QString::fromLatin1(columna)), destino(&v) {}
    Campo(const char *columna, double &v) : columna(QString::fromLatin1(columna)), destino(&v) {}
    Campo(const char *columna, QString &v) : columna(QString::fromLatin1(columna)), destino(&v) {}
    Campo(const char *columna, QDateTime &v) : columna(QString::fromLatin1(columna)), destino(&v) {}
    // A value written as it is, never read back.
    static Campo fijo(const char *columna, const QVariant &valor) { return Campo(columna, valor); }

    QString columna;
    std::variant<int *, bool *, double *, QString *, QDateTime *, QVariant> destino;

private:
    Campo(const char *c, const QVariant &valor) : columna(QString::fromLatin1(c)), destino(valor) {}
};

class Campos {
public:
    // Raises when a column is not declared in the table, or the field's type
    // does not fit it: a misspelt binding fails at its first use.
    Campos(const Tabla &tabla, QList<Campo> campos);

    const Tabla &tabla() const { return *tabla_; }
    const QList<Campo> &lista() const { return campos_; }
    // The declared column each field is bound to, in the same order.
    const Columna &columna(qsizetype i) const { return *columnas_.at(i); }

    // Every bound field to its column's default (0, false, empty text, the
    // zero date for fecha_texto, no date-time for the dates).
    void reinicio() const;

private:
    const Tabla *tabla_;
    QList<Campo> campos_;
    QList<const Columna *> columnas_;
};

namespace sql {

// "select a, b, c", "from T", then the other lines (where, order by).
QStringList lineas_select(const Campos &c, const QStringList &resto = {});
// The bound columns of the query's current row into the fields.
void leo_fila(const TImpQuery &q, const Campos &c);
// For a pass over many rows: the bound columns' positions in the query's
// open result, found once (raises on a column the result lacks), and the
// current row read at those positions, as leo_fila reads it by name. A
// binding of the same columns in the same order (another row's) reads at
// the same positions.
QList<int> posiciones(const TImpQuery &q, const Campos &c);
void leo_fila(const TImpQuery &q, const Campos &c, const QList<int> &posiciones);
// The first row the select finds, into the fields; false (fields untouched)
// when none. The query is closed again.
bool cargo_fila(TImpQuery &q, const Campos &c, const QStringList &resto);

// "update T set", one "column=value," line per bound column but the key's,
// and "where k=v" (and "and k2=v2") from the bound key columns.
QStringList lineas_update(const TImpQuery &q, const Campos &c);
// The same with the caller's where lines; every bound column is set.
QStringList lineas_update(const TImpQuery &q, const Campos &c, const QStringList &donde);
// "insert into T (a, b, c) values (", the values, ")".
QStringList lineas_insert(const TImpQuery &q, const Campos &c);

// What actualizo_fila raises when the key finds no row (deleted since it
// was read); a caller that can name the record catches it to say which.
class FilaEliminada : public EOrvError {
public:
    FilaEliminada();
};
void actualizo_fila(TImpQuery &q, const Campos &c);
// The same for a record whose integer key codigo a new one (nueva) has just
// reserved with an insert of its own, committed on its own: when the engine
// refuses the values the reserved row goes and codigo is 0 again, so no
// empty row stays behind; a record deleted elsewhere raises EOrvError with
// the text eliminada.
void actualizo_reservada(TImpQuery &q, const Campos &c, int &codigo, bool nueva, const QString &eliminada);
void inserto_fila(TImpQuery &q, const Campos &c);

// The literal of one bound field, as its column keeps it.
QString literal(const TImpQuery &q, const Campos &c, qsizetype i);

} // namespace sql
