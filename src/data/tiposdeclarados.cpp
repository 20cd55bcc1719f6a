// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/tiposdeclarados.h"

#include "data/dbconn.h"
#include "data/sentencias.h"
#include "data/tipospg.h"

#include <QRegularExpression>

#include <optional>

TipoDeclarado tipo_de_declaracion(const QString &declaracion, int largo)
{
    const QString t = declaracion.trimmed().toUpper();
    static const QRegularExpression parentesis(QStringLiteral("\\((\\d+)"));
    if (const auto m = parentesis.match(t); m.hasMatch())
        largo = m.captured(1).toInt();
    const QString base = t.left(t.indexOf(QLatin1Char('('))).trimmed();
    auto es = [&base](std::initializer_list<const char *> nombres) {
        for (const char *n : nombres)
            if (base == QLatin1String(n))
                return true;
        return false;
    };
    if (es({"BIGINT", "INT8", "INT64", "LONG", "UNSIGNED BIG INT"}))
        return {ftLargeint, largo};
    if (base.contains(QLatin1String("INT")))
        return {ftInteger, largo};
    if (es({"CHARACTER", "CHAR", "NCHAR", "BPCHAR", "NATIVE CHARACTER"}))
        return {ftUnknown, largo}; // fixed-length character
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("VARYING")))
        return {ftString, largo};
    if (es({"TEXT", "CLOB", "MEMO"}))
        return {ftMemo, largo};
    if (base.contains(QLatin1String("DOUBLE")) || es({"REAL", "FLOAT", "FLOAT4", "FLOAT8", "NUMERIC", "DECIMAL"}))
        return {ftFloat, largo};
    if (base.startsWith(QLatin1String("DATE")) || base.startsWith(QLatin1String("TIME")))
        return {ftDateTime, largo};
    if (base.startsWith(QLatin1String("BOOL")))
        return {ftBoolean, largo};
    return {ftUnknown, largo};
}

namespace {

// What the information schema names a PostgreSQL built-in type, and the
// character length it gives from the column's modifier; nullopt for any
// other type (a domain, an array, an extension's), which the catalogue
// statement below answers.
std::optional<TipoDeclarado> tipo_de_catalogo(quint32 tipo, int modificador)
{
    if (const tipospg::Tipo *t = tipospg::tipo(tipo))
        return tipo_de_declaracion(QLatin1String(t->nombre),
                                   t->restoLargo < 0 || modificador == -1 ? 0 : modificador - t->restoLargo);
    return std::nullopt;
}

// The kept catalogue read's answer, when it holds the table and knows every
// type of it.
std::optional<QHash<QString, TipoDeclarado>> tipos_retenidos(DBConn *db, const QString &tabla)
{
    const auto columnas = db->declaradas_retenidas(tabla);
    if (!columnas)
        return std::nullopt;
    QHash<QString, TipoDeclarado> r;
    for (const ColumnaDeclarada &c : *columnas) {
        const auto tipo = tipo_de_catalogo(c.tipo, c.modificador);
        if (!tipo)
            return std::nullopt;
        r.insert(c.nombre.toUpper(), *tipo);
    }
    return r;
}

} // namespace

QHash<QString, TipoDeclarado> tipos_declarados(DBConn *db, const QString &tabla)
{
    if (db && db->motor == Motor::Postgresql)
        if (auto retenidos = tipos_retenidos(db, tabla))
            return *std::move(retenidos);
    QHash<QString, TipoDeclarado> r;
    TImpQuery q(db);
    const bool leido = sin_error([&] {
        if (db->motor == Motor::Sqlite) {
            sql::abro(q, {QStringLiteral("PRAGMA table_info(%1)").arg(tabla)});
            for (; !q.Eof(); q.Next())
                r.insert(q.FieldByName("name").AsString().toUpper(),
                         tipo_de_declaracion(q.FieldByName("type").AsString()));
        } else if (db->motor == Motor::Postgresql) {
            // What the information schema's view of columns answers, read
            // from the catalogue it is made of: the view takes several times
            // as long, and data objects ask at start-up.
            sql::abro(
                q, {"select a.attname as column_name,",
                    "case when t.typelem <> 0 and t.typlen = -1 then 'ARRAY'",
                    "when t.typtype = 'd' then case when bt.typelem <> 0 and bt.typlen = -1 then 'ARRAY'",
                    "when nbt.nspname = 'pg_catalog' then pg_catalog.format_type(t.typbasetype, null)",
                    "else 'USER-DEFINED' end",
                    "when nt.nspname = 'pg_catalog' then pg_catalog.format_type(a.atttypid, null)",
                    "else 'USER-DEFINED' end as data_type,",
                    "information_schema._pg_char_max_length(information_schema._pg_truetypid(a.*, t.*),",
                    "information_schema._pg_truetypmod(a.*, t.*)) as character_maximum_length",
                    "from pg_catalog.pg_attribute a",
                    "join pg_catalog.pg_class c on c.oid = a.attrelid",
                    "join pg_catalog.pg_namespace nc on nc.oid = c.relnamespace",
                    "join pg_catalog.pg_type t on t.oid = a.atttypid",
                    "join pg_catalog.pg_namespace nt on nt.oid = t.typnamespace",
                    "left join (pg_catalog.pg_type bt join pg_catalog.pg_namespace nbt on nbt.oid = bt.typnamespace)",
                    "on t.typtype = 'd' and t.typbasetype = bt.oid",
                    "where nc.nspname = current_schema() and upper(c.relname) = " + q.StrQuoted(tabla.toUpper()),
                    "and c.relkind in ('r', 'v', 'f', 'p') and a.attnum > 0 and not a.attisdropped",
                    "and (pg_catalog.pg_has_role(c.relowner, 'USAGE')",
                    "or pg_catalog.has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))"});
            for (; !q.Eof(); q.Next())
                r.insert(q.FieldByName("column_name").AsString().toUpper(),
                         tipo_de_declaracion(q.FieldByName("data_type").AsString(),
                                             q.FieldByName("character_maximum_length").AsInteger()));
        } else {
            QStringList lineas{"select column_name, data_type, character_maximum_length",
                               "from information_schema.columns",
                               "where upper(table_name) = " + q.StrQuoted(tabla.toUpper())};
            if (db->motor == Motor::Postgresql)
                lineas << "and table_schema = current_schema()";
            sql::abro(q, lineas);
            for (; !q.Eof(); q.Next())
                r.insert(q.FieldByName("column_name").AsString().toUpper(),
                         tipo_de_declaracion(q.FieldByName("data_type").AsString(),
                                             q.FieldByName("character_maximum_length").AsInteger()));
        }
    });
    if (!leido)
        r.clear(); // no catalogue: the caller falls back on the values
    q.Close();
    return r;
}
