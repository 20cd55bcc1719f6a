// SPDX-License-Identifier: LicenseRef-Orvelina
#include "transport/micimagenes.h"

#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

Campos mic_crt_imagen::campos()
{
    // The row is bound to the members, so cargo reads into the same fields that salvo writes from.
    return {tablas::TR600128,
            {{"mic", mic},
             {"crt", crt},
             {"orden", orden},
             {"imagen", imagen},
             {"secuencial", secuencial},
             {"operacion", operacion}}};
}

template <class Pred>
mic_crt_imagen *mic_crt_imagenes::primero(Pred p) const
{
    // This is a linear search: the first match in insertion order wins, and the result is null
    // when nothing matches.
    for (const auto &it : items_)
        if (p(*it))
            return it.get();
    return nullptr;
}

mic_crt_imagen *mic_crt_imagenes::add_imagen(int imagen)
{
    if (mic_crt_imagen *hay = get_imagen(imagen))
        return hay;
    mic_crt_imagen *nueva = add();
    nueva->imagen = imagen;
    // The sequence is counted after the add, so the first reference gets 1 and the fifth gets 5.
    // An image already present is returned unchanged, even when it is marked "B".
    nueva->secuencial = count();
    nueva->operacion = "A";
    return nueva;
}

mic_crt_imagen *mic_crt_imagenes::get_imagen(int imagen) const
{
    return primero([&](const mic_crt_imagen &i) { return i.imagen == imagen; });
}

mic_crt_imagen *mic_crt_imagenes::get_imagen_por_datos(int imagen, int sec, const QString &oper) const
{
    return primero(
        [&](const mic_crt_imagen &i) { return i.imagen == imagen && i.secuencial == sec && i.operacion == oper; });
}

mic_crt_imagen *mic_crt_imagenes::get_imagen_por_secuencial(int sec) const
{
    return primero([&](const mic_crt_imagen &i) { return i.secuencial == sec; });
}

mic_crt_imagen *mic_crt_imagenes::get_imagen_ultima() const { return items_.empty() ? nullptr : items_.back().get(); }

mic_crt_imagen *mic_crt_imagenes::get_imagen_ultima_baja() const
{
    // The search runs from the back, so it finds the most recently added reference marked "B".
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->operacion == u"B")
            return it->get();
    return nullptr;
}

int mic_crt_imagenes::get_numero_ultimaSegunSecuencial() const
{
    int imagen = 0;
    // Worked example: sequences 1, 2, 1, 3 on images 10, 11, 12, 13 give 13. A single item gives
    // 0.
    for (int i = 1; i < count(); ++i)
        if (items_[i]->secuencial > items_[i - 1]->secuencial)
            imagen = items_[i]->imagen;
    return imagen;
}

bool mic_crt_imagenes::cargo(int mic, int crt, TImpQuery &cons)
{
    for (abro(cons, lineas_select(mic_crt_imagen().campos(),
                                  {"WHERE mic = " + num(mic), "AND crt = " + num(crt), "ORDER BY orden"}));
         !cons.Eof(); cons.Next())
        leo_fila(cons, add()->campos());
    cons.Close();
    return true;
}

bool mic_crt_imagenes::salvo(int mic, int crt, TImpQuery &cons)
{
    Transaccion transaccion(cons.Database);
    // Every stored row of the MIC and CRT pair is deleted, then rewritten with orden counting from
    // 0 in collection order, all in one transaction.
    ejecuto(cons, {"DELETE", "FROM TR600128", "WHERE mic = " + num(mic), "AND crt = " + num(crt)});
    for (int i = 0; i < count(); ++i) {
        mic_crt_imagen &it = *items_[i];
        // The items keep the keys they were saved under.
        it.mic = mic;
        it.crt = crt;
        it.orden = i;
        inserto_fila(cons, it.campos());
    }
    transaccion.confirmo();
    return true;
}

orv::FilasLista mic_crt_imagenes::cargo_lv() const
{
    orv::FilasLista filas;
    for (const auto &it : items_)
        filas << orv::FilaLista{
            {QString(), num(it->imagen), num(it->secuencial), it->operacion}, orv::Marca::Ninguna, QVariant()};
    return filas;
}
