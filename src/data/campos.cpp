// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/campos.h"

#include "common/error.h"
#include "common/numeros.h"
#include "data/sentencias.h"

namespace {

template <class... F>
struct Visita : F... {
    using F::operator()...;
};
template <class... F>
Visita(F...) -> Visita<F...>;

// Which field types a column takes.
bool encaja(const Columna &c, const Campo &campo)
{
    if (std::holds_alternative<QVariant>(campo.destino))
        return true;
    switch (c.tipo) {
    case Tipo::Entero:
        return std::holds_alternative<int *>(campo.destino) || std::holds_alternative<bool *>(campo.destino);
    case Tipo::Real:
        return std::holds_alternative<double *>(campo.destino);
    case Tipo::Texto:
        return std::holds_alternative<QString *>(campo.destino);
    case Tipo::FechaTexto:
    case Tipo::Fecha:
    case Tipo::FechaHora:
        return std::holds_alternative<QDateTime *>(campo.destino);
    }
    return false;
}

// The field's value as the column is written from it.
QVariant valor_de(const Campo &campo)
{
    return std::visit(Visita{[](const QVariant &v) { return v; }, [](auto *p) { return QVariant::fromValue(*p); }},
                      campo.destino);
}

} // namespace

Campos::Campos(const Tabla &tabla, QList<Campo> campos) : tabla_(&tabla), campos_(std::move(campos))
{
    for (const Campo &c : std::as_const(campos_)) {
        const Columna *col = tabla.columna(c.columna);
        if (!col)
            throw EOrvError(QStringLiteral("La columna %1 no esta declarada en %2").arg(c.columna, tabla.nombre()));
        if (!encaja(*col, c))
            throw EOrvError(
                QStringLiteral("La columna %1 de %2 no guarda ese tipo de dato").arg(c.columna, tabla.nombre()));
        columnas_ << col;
    }
}

void Campos::reinicio() const
{
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        const Columna &c = *columnas_.at(i);
        const QVariant d = c.defecto;
        std::visit(Visita{[](const QVariant &) {}, [&](int *p) { *p = d.toInt(); },
                          [&](bool *p) { *p = d.toInt() == 1; }, [&](double *p) { *p = d.toDouble(); },
                          [&](QString *p) { *p = d.toString(); },
                          [&](QDateTime *p) { *p = c.tipo == Tipo::FechaTexto ? sql::fecha_cero() : QDateTime(); }},
                   campos_[i].destino);
    }
}

namespace sql {

QString literal(const TImpQuery &q, const Campos &c, qsizetype i)
{
    const Columna &col = c.columna(i);
    const QVariant v = valor_de(c.lista().at(i));
    switch (col.tipo) {
    case Tipo::Entero:
        return v.typeId() == QMetaType::Bool ? QString::number(v.toBool() ? 1 : 0) : QString::number(v.toLongLong());
    case Tipo::Real:
        return col.decimales == 6 ? q.FloatToStr(v.toDouble()) : texto_punto_fijo(v.toDouble(), col.decimales);
    case Tipo::Texto:
        return q.StrQuoted(v.toString());
    case Tipo::FechaTexto:
        return q.StrQuoted(v.typeId() == QMetaType::QString ? v.toString() : fecha_a_texto(v.toDateTime()));
    case Tipo::Fecha:
    case Tipo::FechaHora:
        return v.toDateTime().isValid() ? q.fecha_sql(v.toDateTime()) : QStringLiteral("NULL");
    }
    return QString();
}

QStringList lineas_select(const Campos &c, const QStringList &resto)
{
    QStringList columnas;
    for (const Campo &campo : c.lista())
        columnas << campo.columna;
    return QStringList{QStringLiteral("select ") + columnas.join(QStringLiteral(", ")),
                       QStringLiteral("from ") + c.tabla().nombre()} +
           resto;
}

namespace {

// One field's value from its column, as the column keeps it.
void leo_campo(const TField &f, const Columna &col, const Campo &campo)
{
    std::visit(Visita{[](const QVariant &) {}, [&](int *p) { *p = f.AsInteger(); },
                      [&](bool *p) { *p = f.AsInteger() == 1; }, [&](double *p) { *p = f.AsFloat(); },
                      [&](QString *p) { *p = col.recortar ? f.AsString().trimmed() : f.AsString(); },
                      [&](QDateTime *p) {
                          *p = col.tipo == Tipo::FechaTexto ? texto_a_fecha(f.AsString()) : f.AsDateTime();
                      }},
               campo.destino);
}

} // namespace

void leo_fila(const TImpQuery &q, const Campos &c)
{
    for (qsizetype i = 0; i < c.lista().size(); ++i)
        leo_campo(q.FieldByName(c.lista().at(i).columna), c.columna(i), c.lista().at(i));
}

QList<int> posiciones(const TImpQuery &q, const Campos &c)
{
    QList<int> p;
    p.reserve(c.lista().size());
    for (const Campo &campo : c.lista())
        p << q.FieldIndex(campo.columna);
    return p;
}

void leo_fila(const TImpQuery &q, const Campos &c, const QList<int> &posiciones)
{
    if (posiciones.size() != c.lista().size())
        throw EOrvError(QStringLiteral("Las posiciones no son las de las columnas de %1").arg(c.tabla().nombre()));
    for (qsizetype i = 0; i < c.lista().size(); ++i)
        leo_campo(q.Field(posiciones.at(i)), c.columna(i), c.lista().at(i));
}

bool cargo_fila(TImpQuery &q, const Campos &c, const QStringList &resto)
{
    const bool hay = abro(q, lineas_select(c, resto));
    if (hay)
        leo_fila(q, c);
    q.Close();
    return hay;
}

namespace {

QStringList lineas_set(const TImpQuery &q, const Campos &c, const QStringList &fuera)
{
    QStringList asignaciones;
    for (qsizetype i = 0; i < c.lista().size(); ++i)
        if (!fuera.contains(c.lista().at(i).columna, Qt::CaseInsensitive))
            asignaciones << c.lista().at(i).columna + u'=' + literal(q, c, i);
    for (qsizetype i = 0; i + 1 < asignaciones.size(); ++i)
        asignaciones[i] += u',';
    return QStringList{QStringLiteral("update ") + c.tabla().nombre() + QStringLiteral(" set")} + asignaciones;
}

// "where k=v" (and "and k2=v2") from the bound key columns.
QStringList donde_clave(const TImpQuery &q, const Campos &c)
{
    const QStringList clave = c.tabla().clave();
    if (clave.isEmpty())
        throw EOrvError(QStringLiteral("%1 no declara su clave").arg(c.tabla().nombre()));
    QStringList donde;
    for (const QString &k : clave) {
        qsizetype i = 0;
        while (i < c.lista().size() && c.lista().at(i).columna.compare(k, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == c.lista().size())
            throw EOrvError(QStringLiteral("Falta la columna %1 de la clave de %2").arg(k, c.tabla().nombre()));
        donde << (donde.isEmpty() ? QStringLiteral("where ") : QStringLiteral("and ")) + k + u'=' + literal(q, c, i);
    }
    return donde;
}

} // namespace

QStringList lineas_update(const TImpQuery &q, const Campos &c)
{
    return lineas_set(q, c, c.tabla().clave()) + donde_clave(q, c);
}

QStringList lineas_update(const TImpQuery &q, const Campos &c, const QStringList &donde)
{
    return lineas_set(q, c, {}) + donde;
}

QStringList lineas_insert(const TImpQuery &q, const Campos &c)
{
    QStringList columnas, valores;
    for (qsizetype i = 0; i < c.lista().size(); ++i) {
        columnas << c.lista().at(i).columna;
        valores << literal(q, c, i);
    }
    return {QStringLiteral("insert into %1 (%2) values (").arg(c.tabla().nombre(), columnas.join(u',')),
            valores.join(u','), QStringLiteral(")")};
}

void actualizo_fila(TImpQuery &q, const Campos &c)
{
    const QStringList donde = donde_clave(q, c);
    ejecuto(q, lineas_set(q, c, c.tabla().clave()) + donde);
    // The row was loaded, or reserved, before: gone now, another workstation
    // deleted it, and the changes have nowhere to go. (An engine that counts
    // only the rows whose values changed gives 0 for a save that changed
    // nothing, hence the look.)
    if (q.RowsAffected() == 0 &&
        !hay_fila(q, QStringList{QStringLiteral("select ") + c.tabla().clave().join(QStringLiteral(", ")) +
                                 QStringLiteral(" from ") + c.tabla().nombre()} +
                         donde))
        throw FilaEliminada();
}

void actualizo_reservada(TImpQuery &q, const Campos &c, int &codigo, bool nueva, const QString &eliminada)
{
    try {
        actualizo_fila(q, c);
    } catch (const FilaEliminada &) {
        throw EOrvError(eliminada);
    } catch (const EDatabaseError &) {
        if (nueva) {
            intento(q, {QStringLiteral("delete from ") + c.tabla().nombre(),
                        QStringLiteral("where ") + c.tabla().clave().value(0) + QStringLiteral(" = ") + QString::number(codigo)});
            codigo = 0;
        }
        throw;
    }
}

FilaEliminada::FilaEliminada()
    : EOrvError(QStringLiteral("Otro puesto eliminó estos datos mientras se editaban: los cambios no se guardaron."))
{
}

void inserto_fila(TImpQuery &q, const Campos &c) { ejecuto(q, lineas_insert(q, c)); }

} // namespace sql
