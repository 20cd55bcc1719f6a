// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/tiposdeclarados.h"

#include "data/dbconn.h"
#include "data/sentencias.h"

#include <QRegularExpression>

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

QHash<QString, TipoDeclarado> tipos_declarados(DBConn *db, const QString &tabla)
{
    QHash<QString, TipoDeclarado> r;
    TImpQuery q(db);
    const bool leido = sin_error([&] {
        if (db->motor == Motor::Sqlite) {
            sql::abro(q, {QStringLiteral("PRAGMA table_info(%1)").arg(tabla)});
            for (; !q.Eof(); q.Next())
                r.insert(q.FieldByName("name").AsString().toUpper(),
                         tipo_de_declaracion(q.FieldByName("type").AsString()));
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
