// SPDX-License-Identifier: LicenseRef-Orvelina
// One goods line of a CRT (TR600003) with its long description (TR600127)
// and the references to its images (TR600126).
#pragma once

#include "data/campos.h"
#include "transport/coleccion.h"

#include <QString>
#include <QStringList>

// One image reference of a goods line.
class imagen_lin_crt {
public:
    int crt = 0;
    int linea = 0;
    int orden = 0;
    int imagen = 0;
    int secuencial = 0;
    int estado = 0;
    QString operacion; // "A": added in memory
    int numerado = 0;

    // Its row of TR600126.
    Campos campos();
};

class imagenes_lin_crt : public coleccion<imagen_lin_crt> {
public:
    // The first item of that image, else a new one added as "A".
    imagen_lin_crt *AgregoImagen(int num);
    // The same, but an existing item counts only when it was added ("A").
    imagen_lin_crt *add_img_por_ult_alta(int num);
    imagen_lin_crt *get_item(int i) const; // raises outside the items
    imagen_lin_crt *get_item_por_imagen(int num) const;
    imagen_lin_crt *get_item_por_ult_alta(int num) const;

private:
    imagen_lin_crt *nueva_alta(int num);
};

class crt_lin {
public:
    void inicializo();

    // The long description as one text: every entry followed by CR LF.
    QString descripcion() const;
    // Replaces the description by this single text.
    void setDescripcion(const QString &texto);

    // A long description is stored without control characters: TAB, LF and
    // CR become "&amp9;", "&amp10;" and "&amp13;".
    static QString escapo_caracteres(const QString &texto);
    static QString restauro_caracteres(const QString &texto);

    int linea = 0;
    QString tipobulto;
    double valor = 0;
    double valorDeclarado = 0;
    double bultos = 0;
    QString descripcionEnvio; // the short description, column descripcion
    double pesobruto = 0;
    double pesoneto = 0;
    int moneda = 0;
    bool saldo = false;
    double volumen = 0;
    imagenes_lin_crt imagenes;
    QStringList LineasDescripcion;

    // Its row of TR600003 in the CRT of that code; the short description is
    // read from the row, and a save writes its own folded cut of the first
    // entry (campos_fila leaves it out).
    Campos campos(int &numero);
    QList<Campo> campos_fila(int &numero);
};
