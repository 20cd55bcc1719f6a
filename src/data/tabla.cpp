// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/tabla.h"

#include "data/dbconn.h"
#include "data/esquemabase.h"
#include "data/sentencias.h"
#include "data/transaccion.h"

#include <optional>

namespace {

Columna columna(const QString &nombre, Tipo tipo, int largo = 0)
{
    Columna c;
    c.nombre = nombre;
    c.tipo = tipo;
    c.largo = largo;
    return c;
}

QStringList lista_columnas(const QString &texto)
{
    QStringList r;
    for (const QString &c : texto.split(u','))
        r << c.trimmed();
    return r;
}

Indice nuevo_indice(const QString &nombre, const QString &columnas, bool unico, bool esClave)
{
    return {nombre, lista_columnas(columnas), unico, esClave};
}

// A default in the creating statement: numbers as they are, texts quoted.
QString literal_defecto(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    return v.toString();
}

QString definicion(const Columna &c, Motor motor)
{
    QString d = c.nombre + u' ' + tipo_en_motor(c, motor);
    if (c.defecto.isValid())
        d += QStringLiteral(" default ") + literal_defecto(c.defecto);
    return d;
}

} // namespace

Columna Columna::por_defecto(const QVariant &valor) const
{
    Columna c = *this;
    c.defecto = valor;
    return c;
}

Columna Columna::agregada_aqui() const
{
    Columna c = *this;
    c.nuestra = true;
    return c;
}

Columna entero(const QString &nombre) { return columna(nombre, Tipo::Entero); }

Columna real(const QString &nombre, int decimales)
{
    Columna c = columna(nombre, Tipo::Real);
    c.decimales = decimales;
    return c;
}

Columna texto(const QString &nombre, int largo) { return columna(nombre, Tipo::Texto, largo); }

Columna recortado(const QString &nombre, int largo)
{
    Columna c = columna(nombre, Tipo::Texto, largo);
    c.recortar = true;
    return c;
}

Columna fecha_texto(const QString &nombre) { return columna(nombre, Tipo::FechaTexto, 8); }
Columna fecha(const QString &nombre) { return columna(nombre, Tipo::Fecha); }
Columna fecha_hora(const QString &nombre) { return columna(nombre, Tipo::FechaHora); }

Indice clave(const QString &nombre, const QString &columnas) { return nuevo_indice(nombre, columnas, true, true); }
Indice clave_no_unica(const QString &nombre, const QString &columnas)
{
    return nuevo_indice(nombre, columnas, false, true);
}
Indice unico(const QString &nombre, const QString &columnas) { return nuevo_indice(nombre, columnas, true, false); }
Indice indice(const QString &nombre, const QString &columnas) { return nuevo_indice(nombre, columnas, false, false); }

QList<const Tabla *> &Tabla::declaradas()
{
    static QList<const Tabla *> todas;
    return todas;
}

Tabla::Tabla(QString nombre, Base base, Origen origen, QList<Columna> columnas, QList<Indice> indices)
    : nombre_(std::move(nombre)), base_(base), origen_(origen), columnas_(std::move(columnas)),
      indices_(std::move(indices))
{
    declaradas() << this;
}

const Columna *Tabla::columna(const QString &nombre) const
{
    for (const Columna &c : columnas_)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList Tabla::clave() const
{
    for (const Indice &i : indices_)
        if (i.esClave)
            return i.columnas;
    return {};
}

QString tipo_en_motor(const Columna &c, Motor motor)
{
    switch (c.tipo) {
    case Tipo::Entero:
        return QStringLiteral("integer");
    case Tipo::Real:
        return dialecto::tipo_real(motor);
    case Tipo::Texto:
    case Tipo::FechaTexto:
        return QStringLiteral("varchar(%1)").arg(c.largo);
    case Tipo::Fecha:
        return dialecto::tipo_fecha(motor);
    case Tipo::FechaHora:
        return dialecto::tipo_fecha_hora(motor);
    }
    return QString();
}

namespace {

QString creo_indice(const Tabla &t, const Indice &i)
{
    return QStringLiteral("create %1index %2 on %3 (%4)")
        .arg(i.unico ? QStringLiteral("unique ") : QString(), i.nombre, t.nombre(),
             i.columnas.join(QStringLiteral(", ")));
}

} // namespace

QStringList ddl(const Tabla &t, Motor motor, bool conLasAgregadasAqui)
{
    QStringList columnas;
    for (const Columna &c : t.columnas())
        if (conLasAgregadasAqui || !c.nuestra)
            columnas << definicion(c, motor);
    QStringList r{QStringLiteral("create table %1 (%2)").arg(t.nombre(), columnas.join(QStringLiteral(", ")))};
    for (const Indice &i : t.indices())
        r << creo_indice(t, i);
    return r;
}

QString ddl_indice(const Tabla &t, const QString &indice)
{
    for (const Indice &i : t.indices())
        if (i.nombre.compare(indice, Qt::CaseInsensitive) == 0)
            return creo_indice(t, i);
    return QString();
}

QString ddl_columna_nueva(const Tabla &t, const Columna &c, Motor motor)
{
    return QStringLiteral("alter table %1 add %2").arg(t.nombre(), definicion(c, motor));
}

bool Creacion::nueva(const QString &columna) const { return creada || agregada(columna); }

bool Creacion::agregada(const QString &columna) const { return agregadas.contains(columna, Qt::CaseInsensitive); }

namespace sql {

Creacion aseguro_tabla(TImpQuery &q, const Tabla &t, const std::function<void()> &semilla)
{
    Creacion r;
    DBConn *db = q.Database;
    // The kept table list answers: a table another workstation made since
    // it was read refuses the create below, which reads the list again.
    if (db && db->conoce_tabla(t.nombre()))
        return completo_tabla(q, t);
    // The table, its indexes and its seed rows are one transaction where the
    // engine can take back a table it made (unless the caller's is open):
    // another workstation sees all of them or none, never a table without
    // its key that it would fill meanwhile, nor its seed rows half made.
    // Its own create waits for this one's end, and is then refused.
    std::optional<Transaccion> transaccion;
    if (db && !db->inTransaction() && (db->motor == Motor::Sqlite || db->motor == Motor::Postgresql))
        transaccion.emplace(db);
    const QStringList sentencias = ddl(t, q.motor);
    try {
        ejecuto(q, {sentencias.first()});
    } catch (const EDatabaseError &) {
        // Another workstation may have created it a moment ago.
        if (!existe_tabla(db, t.nombre()))
            throw;
        if (transaccion)
            transaccion->confirmo();
        return r;
    }
    for (const Indice &i : t.indices()) {
        try {
            ejecuto(q, {ddl_indice(t, i.nombre)});
        } catch (const EDatabaseError &) {
            // Another workstation starting at the same moment may have made
            // it (where the table is not made in a transaction).
            if (!existe_indice(db, i.nombre))
                throw;
        }
    }
    if (semilla)
        semilla();
    if (transaccion)
        transaccion->confirmo();
    r.creada = true;
    return r;
}

bool aseguro_indice(TImpQuery &q, const Tabla &t, const QString &indice)
{
    DBConn *db = q.Database;
    const QString sentencia = ddl_indice(t, indice);
    if (sentencia.isEmpty())
        throw EDatabaseError(QStringLiteral("La tabla %1 no declara el indice %2").arg(t.nombre(), indice));
    if (!puede_leer_indices(db)) {
        intento(q, {sentencia});
        return true;
    }
    if (existe_indice(db, indice))
        return true;
    // Another workstation may have created it a moment ago.
    return intento(q, {sentencia}) || existe_indice(db, indice);
}

Creacion completo_tabla(TImpQuery &q, const Tabla &t)
{
    Creacion r;
    DBConn *db = q.Database;
    // A missing table, or an engine whose catalogue cannot be read, lists no
    // columns: nothing is known to be missing.
    const QStringList hay = columnas_tabla(db, t.nombre());
    if (hay.isEmpty())
        return r;
    for (const Columna &c : t.columnas()) {
        if (hay.contains(c.nombre.toLower()))
            continue;
        if (!intento(q, {ddl_columna_nueva(t, c, q.motor)}) && !existe_columna(db, t.nombre(), c.nombre))
            throw EDatabaseError(QStringLiteral("No se pudo agregar la columna %1 a %2").arg(c.nombre, t.nombre()));
        r.agregadas << c.nombre;
    }
    return r;
}

} // namespace sql
