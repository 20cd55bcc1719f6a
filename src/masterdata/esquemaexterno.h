// SPDX-License-Identifier: LicenseRef-Orvelina
// Tables that the system reads (and sometimes writes) but that come with the
// customs reference and transport databases, created by another program. A
// fresh install and the tests create them from here: each database keeps its
// list in one file (esquema_aduana.cpp, esquema_transporte.cpp); a table is
// added by adding one entry to that list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DBConn;

enum class BaseExterna { Aduana, Transporte };

struct IndiceExterno {
    QString nombre;
    QString columnas; // "codigo" or "destino,origen"
    bool unico = false;
};

struct TablaExterna {
    QString nombre;
    QStringList columnas; // "codigo integer", "nombre varchar(100)", "importe double"
    QList<IndiceExterno> indices;
};

const QList<TablaExterna> &tablas_aduana();
const QList<TablaExterna> &tablas_transporte();
const QList<TablaExterna> &tablas_externas(BaseExterna base);

// The statements that create one table (and its indexes) on an engine kind
// ("SQLITE", "POSTGRESQL", ...), as the connection's TipoMotor names it.
QStringList ddl_tabla_externa(const TablaExterna &tabla, const QString &motor);
// Every statement of a database's list, in order.
QStringList ddl_externa(BaseExterna base, const QString &motor);

// Creates the tables of the list that the database lacks, with their indexes;
// returns the names of the tables created. Engine errors raise.
QStringList crear_tablas_externas(DBConn *db, BaseExterna base);
// Both lists on one database (tests and single-database installs).
QStringList crear_tablas_externas(DBConn *db);
