// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/sentencias.h"

#include "common/utilidades.h"
#include "data/sqlformas.h"

#include <algorithm>

namespace sql {

namespace {

TField primer_campo(const TImpQuery &q) { return q.FieldByName(q.GetFieldNames().value(0)); }

// The first column of the first row read as the caller wants it.
template <typename T, typename Lee>
T primer_valor(TImpQuery &q, const QStringList &lineas, T defecto, Lee lee)
{
    T r = defecto;
    if (abro(q, lineas))
        r = lee(primer_campo(q));
    q.Close();
    return r;
}

} // namespace

void preparo(TImpQuery &q, const QStringList &lineas)
{
    q.Close();
    q.SQL().clear();
    q.SQL().append(lineas);
}

bool abro(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.Open();
    return !q.Eof();
}

void ejecuto(TImpQuery &q, const QStringList &lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
}

bool hay_fila(TImpQuery &q, const QStringList &lineas)
{
    const bool hay = abro(q, lineas);
    q.Close();
    return hay;
}

void bloqueo_fila(TImpQuery &q, const QString &tabla, const QString &columnaClave, qint64 clave)
{
    ejecuto(q, {QStringLiteral("update ") + tabla + QStringLiteral(" set ") + columnaClave + u'=' + columnaClave,
                QStringLiteral("where ") + columnaClave + u'=' + num(clave)});
}

void bloqueo_filas(TImpQuery &q, const QString &tabla, const QString &columnaClave, QList<qint64> claves)
{
    // Keys listed in one statement at most.
    constexpr qsizetype kClavesPorSentencia = 500;
    std::sort(claves.begin(), claves.end());
    claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
    for (qsizetype desde = 0; desde < claves.size(); desde += kClavesPorSentencia) {
        QStringList lista;
        for (qsizetype i = desde; i < claves.size() && i < desde + kClavesPorSentencia; ++i)
            lista << num(claves.at(i));
        const dialecto::BloqueoDeFilas b = dialecto::bloqueo_de_filas(q.motor, tabla, columnaClave, lista.join(u','));
        if (b.sentencia.isEmpty()) {
            for (qsizetype i = desde; i < claves.size() && i < desde + kClavesPorSentencia; ++i)
                bloqueo_fila(q, tabla, columnaClave, claves.at(i));
        } else if (b.consulta) {
            for (abro(q, {b.sentencia}); !q.Eof(); q.Next()) {
            }
            q.Close();
        } else {
            ejecuto(q, {b.sentencia});
        }
    }
}

QString doy_texto(TImpQuery &q, const QStringList &lineas, const QString &defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsString(); });
}

int doy_entero(TImpQuery &q, const QStringList &lineas, int defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsInteger(); });
}

double doy_real(TImpQuery &q, const QStringList &lineas, double defecto)
{
    return primer_valor(q, lineas, defecto, [](const TField &f) { return f.AsFloat(); });
}

int proximo_codigo(TImpQuery &q, const QString &tabla, const QString &clave)
{
    const int codigo = q.ProximoCodigo(tabla, 0, clave);
    if (codigo == 0) {
        // The engine's words say why (a table locked by another workstation,
        // a connection lost), and its kind goes with them.
        const QString sinClave = QStringLiteral("No se pudo reservar un código nuevo en %1").arg(tabla);
        if (const auto &causa = q.error_maximo())
            throw EDatabaseError(sinClave + QStringLiteral(": ") + causa->message(), causa->kind(), causa->sql());
        throw EDatabaseError(sinClave);
    }
    return codigo;
}

bool sondeo(TImpQuery &q, const QStringList &lineas)
{
    try {
        preparo(q, lineas);
        q.Open();
        return true;
    } catch (const std::exception &) {
        q.Close();
        return false;
    }
}

bool intento(TImpQuery &q, const QStringList &lineas)
{
    try {
        ejecuto(q, lineas);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

void ejecuto_cada(TImpQuery &q, const QList<QStringList> &sentencias)
{
    for (const QStringList &s : sentencias)
        ejecuto(q, s);
}

QDateTime fecha_cero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QString fecha_a_texto(const QDateTime &f)
{
    return (f.isValid() ? f : fecha_cero()).toString(QStringLiteral("yyyyMMdd"));
}

QDateTime texto_a_fecha(const QString &texto)
{
    const QDate d = TImpQuery::strYYYYMMDDtodate(texto.trimmed());
    return d.isValid() ? d.startOfDay() : fecha_cero();
}

QStringList piezas(const QString &texto, int largo)
{
    QStringList r;
    for (qsizetype desde = 0; desde < texto.size();) {
        // A character of two units is never split.
        const qsizetype n = unidades_enteras(texto, desde, std::min<qsizetype>(largo, texto.size() - desde));
        r << texto.mid(desde, n);
        desde += n;
    }
    return r;
}

} // namespace sql
