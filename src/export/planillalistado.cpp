// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/planillalistado.h"

#include "common/fechas.h"
#include "export/lecturas.h"
#include "export/tceldas.h"

#include <optional>

namespace {

void estilo_cabecera(TCelda &c)
{
    c.TextoNegrita = true;
    c.TextoColor = clNavy;
    c.Color = clSilver;
}

// A missing text is written as a single blank, as an item without that
// sub-item shows it.
QString texto_de(const orv::Listado &lista, int fila, int columna)
{
    const QStringList &t = lista.filas[fila].textos;
    return columna < t.size() ? t[columna] : QStringLiteral(" ");
}

// A new cell for each place of the list (the lookup of CeldaXColumnaFila
// would go through every cell placed before it).
TCelda &nueva(TCeldas &celdas, int columna, int fila)
{
    TCelda &c = celdas.Add();
    c.Columna = columna;
    c.Linea = fila;
    return c;
}

bool mayor_que_entero(const std::optional<orv::NumeroMostrado> &n) { return n && n->valor > Dinero(2147483647); }

// A long code: a number past 2147483647 shown bare. An amount shows its cents
// or its thousands, and stays a number like the others of its column.
bool codigo_largo(const std::optional<orv::NumeroMostrado> &n)
{
    return mayor_que_entero(n) && n->decimales == 0 && !n->agrupado;
}

} // namespace

QString ExportoListaAPlanilla(const orv::Listado &lista, const QStringList &cabeceras, const QString &titulo,
                              int programa)
{
    TCeldas celdas;
    if (programa >= 0)
        celdas.Tipo = programa;
    TCelda &t = celdas.CeldaXColumnaFila(0, 0);
    t.Contenido = titulo;
    t.TextoNegrita = true;
    celdas.CeldaXColumnaFila(0, 1).TextoNegrita = true;
    int fila = 2;
    for (const QString &linea : cabeceras) {
        TCelda &c = celdas.CeldaXColumnaFila(0, fila++);
        c.Contenido = linea;
        c.TextoNegrita = true;
    }
    const int cabecera = fila + 1;
    for (int i = 0; i < lista.columnas.size(); ++i) {
        TCelda &c = celdas.CeldaXColumnaFila(i, cabecera);
        c.Contenido = lista.columnas[i].titulo;
        estilo_cabecera(c);
    }
    for (int k = 0; k < lista.filas.size(); ++k)
        for (int i = 0; i < lista.columnas.size(); ++i) {
            const QString texto = texto_de(lista, k, i);
            TCelda &c = nueva(celdas, i, cabecera + 1 + k);
            // Read as the writer reads it, day first: on a desktop whose
            // dates go year first a day such as 05/11/2024 is still a date,
            // not a code that begins with 0.
            if (!fecha_mostrada(texto).isValid()) {
                const std::optional<orv::NumeroMostrado> n = orv::leo_numero_mostrado(texto);
                // Long codes stay whole, and leading zeros stay; a number
                // such as 0.50 is a number.
                if (codigo_largo(n) || (texto.trimmed().startsWith(u'0') && !(n && !n->ceros_a_la_izquierda)))
                    c.formato = QStringLiteral("@");
            }
            c.Contenido = texto;
            // An annulled document stands apart as in the list.
            if (lista.filas[k].apartada)
                c.Color = TColor(orv::kGrisApartada);
        }
    return celdas.MuestroPlanilla();
}

QString ExportoListaSimpleAPlanilla(const orv::Listado &lista)
{
    TCeldas celdas;
    for (int i = 0; i < lista.columnas.size(); ++i) {
        TCelda &c = celdas.CeldaXColumnaFila(i, 0);
        c.Contenido = lista.columnas[i].titulo;
        estilo_cabecera(c);
    }
    for (int k = 0; k < lista.filas.size(); ++k)
        for (int i = 0; i < lista.columnas.size(); ++i) {
            const QString texto = texto_de(lista, k, i);
            TCelda &c = nueva(celdas, i, k + 1);
            // Only a whole number: an amount with cents keeps them on view.
            const std::optional<orv::NumeroMostrado> n = orv::leo_numero_mostrado(texto);
            if (!fecha_de_texto(texto).isValid() && mayor_que_entero(n) && n->decimales == 0)
                c.formato = QStringLiteral("0");
            c.Contenido = texto;
        }
    return celdas.MuestroPlanilla();
}
