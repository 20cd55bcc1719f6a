// SPDX-License-Identifier: LicenseRef-Orvelina
// The query object through which every data object talks to its database:
// SQL text assembled line by line, forward-only reading, literals formatted
// per engine, key allocation and columns added on first use.
#pragma once

#include "common/error.h"
#include "data/dialecto.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class DBConn;

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime, ftDate, ftBoolean, ftMemo, ftLargeint };

// A database error raised by opening, executing or reading a field.
class EDatabaseError : public EOrvError {
public:
    // Busy: another workstation held the database longer than the wait
    // allows. ConnectionLost: the server ended the connection (restarted,
    // or the connection was cut); nothing reopens it. ReadOnly: the database only
    // lets this connection read.
    enum Kind { Other, UniqueViolation, MissingField, Busy, ConnectionLost, ReadOnly };
    EDatabaseError(QString message, Kind kind = Other, QString sql = QString())
        : EOrvError(std::move(message)), kind_(kind), sql_(std::move(sql))
    {}
    Kind kind() const { return kind_; }
    bool isUniqueViolation() const { return kind_ == UniqueViolation; }
    bool isBusy() const { return kind_ == Busy; }
    const QString &sql() const { return sql_; }

private:
    Kind kind_;
    QString sql_;
};

// One field of the current row. NULL reads as empty text or 0.
class TField {
public:
    TField() = default;
    TField(QString name, QVariant value) : FieldName(std::move(name)), Value(std::move(value)) {}
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    // The date part, read without a local-time conversion (what
    // AsDateTime().date() gives, for a fraction of its cost).
    QDate AsDate() const;
    bool IsNull() const { return Value.isNull(); }

    QString FieldName;
    QVariant Value;
};

class TImpQuery {
public:
    explicit TImpQuery(DBConn *db, bool uniDirectional = true);
    ~TImpQuery();
    TImpQuery(const TImpQuery &) = delete;
    TImpQuery &operator=(const TImpQuery &) = delete;

    // The SQL text lines; callers clear and append. Lines are joined with CR LF.
    QStringList &SQL() { return sql_; }
    const QStringList &SQL() const { return sql_; }

    // Setting Active to true substitutes the textual parameters and opens
    // the result set (raises EDatabaseError); false clears them and closes.
    void setActive(bool active);
    bool Active() const;
    void Open() { setActive(true); }
    void Close() { setActive(false); }
    void Disconnect() { Close(); }

    // How the rows of the next Open reach the program (after it, or after
    // any other statement of this query, Completa again). Completa: where the engine loses a streamed result as soon as
    // another statement runs on the connection (PostgreSQL), the whole result
    // is fetched at once, so that its walk may run other statements.
    // EnFlujo: the rows come as the walk asks for them, without holding the
    // whole result; for a walk that runs nothing else on its connection until
    // its last row is read or the query is closed. Meanwhile any other
    // statement on that connection raises EDatabaseError before it runs (see
    // DBConn::tomo_flujo), and a stream the engine ended early (an error, a
    // rollback) raises at the row where it ended instead of reading as the
    // end of the result.
    enum class Lectura { Completa, EnFlujo };
    void setLectura(Lectura lectura) { lectura_ = lectura; }

    bool Eof() const;
    void Next();
    TField FieldByName(const QString &fieldName) const; // raises on an unknown name
    // The same in two steps, for a reader of many rows: the column's position
    // in the open result, found once (raises on an unknown name), and the
    // current row's field at a position (raises past the last column).
    int FieldIndex(const QString &fieldName) const;
    TField Field(int posicion) const;
    bool hasField(const QString &fieldName) const;
    QString FieldName(const QString &name) const;
    QStringList GetFieldNames() const;
    int RecordCount();
    int RecordCountX();

    QStringList &Parameters() { return params_; }
    void ParamByName(const QString &param, const QString &value);

    // Runs the text; refuses an UPDATE without WHERE, raising EErrorSistema
    // with the report "Falta el where en la consulta" and running nothing.
    // Raises EDatabaseError on engine errors.
    QString ExecSQL();
    // Rows changed by the last ExecSQL (-1 when unknown or refused).
    int RowsAffected() const { return rowsAffected_; }

    QString StrQuoted(const QString &s, bool replaceQuote = true, bool btrim = true) const;
    // The condition that the column contains s, case ignored on every
    // engine (dialecto::contiene_en).
    QString contiene(const QString &columna, const QString &s) const;
    QString FloatToStr(double valor) const;
    QString fecha_sql(const QDateTime &f) const;
    QString fecha_sql(const QDate &f) const { return fecha_sql(f.startOfDay()); }
    QString bool_sql(bool valor) const;
    QString DoubleDef() const;
    static QDate strYYYYMMDDtodate(const QString &s);

    // The next free integer key of a table, with its row reserved. When no
    // key could be reserved (or the MAX query failed, for ProximoCodigo only
    // with VerMensajeError) raises EErrorSistema with the system-error report;
    // ProximoCodigo's failed MAX query without VerMensajeError gives 0.
    int ProximoCodigo(const QString &tabla, int valorID, const QString &nombreClave);
    // The engine's error of ProximoCodigo's last MAX query when it failed
    // and gave 0, for a caller that tells why no key could be had; empty
    // otherwise.
    const std::optional<EDatabaseError> &error_maximo() const { return errorMaximo_; }
    int ProximoCodigoNombre(const QString &tabla, const QString &campo, int valorID);

    bool verificar_campo(const QString &campo, const QString &tabla, TFieldType tipoDato, int largo,
                         const QString &condicionWhere = QString());
    bool verificar_campo_existencia(const QString &campo, const QString &tabla, TFieldType tipoDato, int largo,
                                    const QString &condicionWhere = QString());
    bool set_value_for_all(const QString &campo, const QString &tabla, const QString &value, TFieldType tipoDato);

    bool Datos_Vigentes(const QString &tabla);
    void Seteo_Vigencia(const QString &tabla, const QString &vigencia);
    bool ValidarUpdate() const { return validarUpdate_; }
    void setValidarUpdate(bool v) { validarUpdate_ = v; }

    static bool tieneWhere(const QString &consulta);

    DBConn *Database = nullptr;
    QString TDriver;                  // engine kind's name copied from the connection
    Motor motor = Motor::Desconocido; // the engine kind every literal is written for
    int Tipo = 0;                     // access layer copied from the connection
    bool log = false;
    bool VerMensajeError = false;
    QString LastUpdate;
    // Runs between ProximoCodigo's MAX query and its first reserving insert
    // (tests use it to play another workstation taking the key).
    std::function<void()> alReservar;

private:
    // Moves to the next row of the open result (see Lectura for a stream).
    void avanzo();
    // Ocupada: the key's row is there; EnCurso: another transaction is
    // claiming it (engines where a claim need not wait for that one's end).
    enum class Reserva { Hecha, Ocupada, EnCurso };
    // Inserts the bare row of a key; a failure other than a taken key raises
    // (EErrorSistema, or the database error itself inside a transaction).
    Reserva reservo_clave(const QString &tabla, const QString &campo, int codigo);
    // Raises the report that every key tried was taken.
    [[noreturn]] void reservas_agotadas(const QString &tabla);

    struct Impl;
    std::unique_ptr<Impl> d;
    QStringList sql_;
    QStringList params_;
    [[maybe_unused]] bool uniDirectional_; // every result is read forward only
    bool validarUpdate_ = false;
    std::optional<EDatabaseError> errorMaximo_;
    int rowsAffected_ = -1;
    Lectura lectura_ = Lectura::Completa;
};

// The second literal quoter: drops backquotes and single quotes, optionally
// blanks double quotes and trims, and wraps in single quotes.
QString comillas_sql(const QString &texto, bool quitarComillasDobles = true, bool recortar = true);
