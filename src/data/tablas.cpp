// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/tablas.h"

#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/timpquery.h"

void enlazo_tablas_transporte();
void enlazo_tablas_facturacion();
void enlazo_tablas_aduana();

namespace {

const QList<const Tabla *> &todas()
{
    enlazo_tablas_transporte();
    enlazo_tablas_facturacion();
    enlazo_tablas_aduana();
    return Tabla::declaradas();
}

} // namespace

const QList<const Tabla *> &tablas_de(Base base)
{
    const auto de = [](Base b) {
        QList<const Tabla *> r;
        for (const Tabla *t : todas())
            if (t->base() == b)
                r << t;
        return r;
    };
    static const QList<const Tabla *> porBase[] = {de(Base::Transporte), de(Base::Facturacion), de(Base::Aduana)};
    return porBase[int(base)];
}

const Tabla *tabla_declarada(const QString &nombre)
{
    for (const Tabla *t : todas())
        if (t->nombre().compare(nombre, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

const Tabla *tabla_declarada(const QString &nombre, Base base)
{
    for (const Tabla *t : tablas_de(base))
        if (t->nombre().compare(nombre, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

QList<const Tabla *> tablas_del_script()
{
    QList<const Tabla *> r;
    for (const Tabla *t : tablas_de(Base::Facturacion))
        if (t->origen() == Origen::Script)
            r << t;
    return r;
}

QStringList tablas_de_otros_programas_faltantes(DBConn *db, Base base)
{
    QStringList faltan;
    for (const Tabla *t : tablas_de(base))
        if (t->origen() == Origen::OtroPrograma && !existe_tabla(db, t->nombre()))
            faltan << t->nombre();
    return faltan;
}

QStringList creo_tablas_de_otros_programas(DBConn *db, Base base)
{
    TImpQuery q(db);
    const QStringList faltan = tablas_de_otros_programas_faltantes(db, base);
    for (const Tabla *t : tablas_de(base)) {
        if (t->origen() != Origen::OtroPrograma || !faltan.contains(t->nombre()))
            continue;
        for (const QString &s : ddl(*t, q.motor, false))
            sql::ejecuto(q, {s});
    }
    return faltan;
}

QStringList tablas_incompletas(DBConn *db, Base base)
{
    QStringList incompletas;
    for (const Tabla *t : tablas_de(base)) {
        if (t->origen() == Origen::Anterior)
            continue;
        // Lower-cased; empty for a missing table.
        const QStringList hay = columnas_tabla(db, t->nombre());
        if (hay.isEmpty())
            continue;
        QStringList faltan;
        for (const Columna &c : t->columnas())
            if (!hay.contains(c.nombre.toLower()))
                faltan << c.nombre;
        if (!faltan.isEmpty())
            incompletas << t->nombre() + QStringLiteral(" (") + faltan.join(QStringLiteral(", ")) + u')';
    }
    return incompletas;
}
