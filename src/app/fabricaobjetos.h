// SPDX-License-Identifier: LicenseRef-Orvelina
// The shared domain objects, created once at start-up in a fixed order, each
// on its connection(s): T transport, F invoicing, C customs reference; two
// letters are the constructor's two connections in the order it takes them.
// Creating an object also creates or completes its tables, so a new set of
// databases gets most of its tables here, in this order.
//
// The order table lists all sixty rows. A row without a constructor belongs
// to a subsystem that is not built yet: when it is, its member goes into
// ObjetosGlobales (app/objetosglobales.h) and the constructor to its row
// here, in place, keeping the order.
#pragma once

#include <QList>

class ObjetosGlobales;

struct FilaFabrica {
    int orden;
    const char *clase;
    const char *conexiones;            // "T", "F", "C", "TF", "CT", ... or "" for none
    void (*crea)(ObjetosGlobales &og); // null: not built yet
};

const QList<FilaFabrica> &orden_objetos_globales();

// Creates every object of the table on the registry's connections, in
// order, then links the objects that ask each other; errors raise (the
// objects after the failing one are not created).
void crear_objetos_globales(ObjetosGlobales &og);

// The objects the main window's first activation makes on the invoicing
// connection: the CAE numbering (the CFE writer's source of the e-ticket
// minimum amount from then on) and the billing indicators, with their tables
// and starting rows. Errors raise.
void crear_objetos_de_la_primera_activacion(ObjetosGlobales &og);
