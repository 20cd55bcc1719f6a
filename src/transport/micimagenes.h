// SPDX-License-Identifier: LicenseRef-Orvelina
// The image references of one CRT within one MIC (TR600128, which the MIC
// creates): which image of the CRT the MIC sent, in which sequence, and
// whether it was added ("A") or taken off ("B") in memory.
#pragma once

#include "common/filas.h"
#include "data/campos.h"
#include "transport/coleccion.h"

#include <QString>

class TImpQuery;

class mic_crt_imagen {
public:
    int mic = 0;
    int crt = 0;
    int orden = 0;
    int imagen = 0;
    int secuencial = 0;
    QString operacion;

    // Its row of TR600128.
    Campos campos();
};

class mic_crt_imagenes : public coleccion<mic_crt_imagen> {
public:
    // The first item of that image, else a new one added as "A" with the
    // next sequence.
    mic_crt_imagen *add_imagen(int imagen);
    mic_crt_imagen *get_imagen(int imagen) const;
    mic_crt_imagen *get_imagen_por_datos(int imagen, int sec, const QString &oper) const;
    mic_crt_imagen *get_imagen_por_secuencial(int sec) const;
    mic_crt_imagen *get_imagen_ultima() const;
    mic_crt_imagen *get_imagen_ultima_baja() const;
    // The image of the last item whose sequence rises over the one before it;
    // 0 when no item does.
    int get_numero_ultimaSegunSecuencial() const;

    // Appends the stored references (the collection is not cleared first).
    bool cargo(int mic, int crt, TImpQuery &cons);
    // Rewrites the references of the MIC and CRT from the items.
    bool salvo(int mic, int crt, TImpQuery &cons);
    // A row per item: no caption, then image, sequence and operation.
    orv::FilasLista cargo_lv() const;

private:
    template <class Pred>
    mic_crt_imagen *primero(Pred p) const;
};
