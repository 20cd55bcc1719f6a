// SPDX-License-Identifier: LicenseRef-Orvelina
// Print data tests over two databases: the transport one (db()) and the
// customs reference one, each given the declared tables a test needs, as the
// programs that make them leave them.
#pragma once

#include "data/sentencias.h"
#include "data/tablas.h"
#include "formularios.h"

#include <initializer_list>

class DosBasesTest : public DbTest {
protected:
    DBConn *dna() { return extraDb(QStringLiteral("DNA")); }

    static void creo(DBConn *base, std::initializer_list<const Tabla *> tablas)
    {
        TImpQuery q(base);
        for (const Tabla *t : tablas)
            sql::aseguro_tabla(q, *t);
    }

    ScriptedDialogs dialogos;
};
