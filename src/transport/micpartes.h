// SPDX-License-Identifier: LicenseRef-Orvelina
// The parts of a MIC, each in its own table of the transport database: the
// CRTs it carries (TR600008) with the quantities of each goods line that go
// on it (TR600009) and the containers of each line (TR600019), its own
// containers (TR600015), seals (TR600013) and countries of passage (TR600016).
//
// Items carry a pending-operation code in operacion: "A" new, "M" modified,
// "B" removed, "I" image of the CRT changed, empty when nothing is pending.
// CRTs and lines also keep operacion_dna: "X" when they came from the
// database, else the code they were created with; the save writes it when it
// is not "X", else operacion.
#pragma once

#include "data/campos.h"
#include "transport/coleccion.h"
#include "transport/micimagenes.h"

#include <QList>
#include <QPair>
#include <QString>

class TImpQuery;
class crt;

// A container in which a goods line travels.
class aso_linea_conten {
public:
    QString contenedor;
    double bultos = 0;
    QString operacion;
    bool numerado = false;

    // Its row of TR600019 but the MIC, CRT and line keys.
    QList<Campo> campos();
};

class asos_Linea_conten : public coleccion<aso_linea_conten> {
public:
    // Adds the container as new unless the line has it already.
    void agregar_aso(const QString &contenedor, double bultos);
    aso_linea_conten *get_contenedor(const QString &contenedor) const; // the last one
};

// The quantities of one CRT goods line carried on the MIC.
class Mic_linea {
public:
    void inicializar();

    int linea = 0;
    QString descripcion;
    QString tipoBulto;
    double bultos = 0;
    double pesobruto = 0;
    double volumen = 0;
    double valor = 0;
    int moneda = 0;
    double monto_flete = 0;
    double monto_seguro = 0;
    bool numerado = false;
    QString operacion;
    QString operacion_dna;
    asos_Linea_conten Asoc_Cont;

    // The quantities and flag of its row of TR600009.
    QList<Campo> campos();
};

class Mic_lineas : public coleccion<Mic_linea> {
public:
    Mic_linea *add();
    Mic_linea *get_linea(int nro_linea) const; // the last one
    Mic_linea *agrego_linea(int nro_linea);

    bool cargo(int mic, int crt, TImpQuery &cons);
    // A new line with the quantities of the query's current row.
    Mic_linea *agrego_fila(const TImpQuery &cons);
    // Writes the lines in place of those stored for the CRT on the MIC,
    // recomputing each CRT line's balance, then their containers.
    void salvo(int codigo, int cod_crt, TImpQuery &cons, crt *crts);
    void Cargo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons);
    // Writes the lines' containers in place of those stored for the CRT.
    void Salvo_Aso_Contenedores(int codigoID, int conoc, TImpQuery &cons);

    void desnumero_lineas();
    void marco_alta() { desnumero_lineas(); }
    void numero_lineas();
    bool tiene_cambios() const;
    bool tiene_lineas_sin_baja() const;
};

// A CRT carried by the MIC.
class Mic_CRT {
public:
    void inicializar();

    double cant_bultos() const;
    double peso_bruto() const;
    double monto_flete() const;
    double monto_seguro() const;
    bool tiene_cambioImagen(int img) const { return img != imagen || img != imagen_num; }
    // The package kind when every line has the same one; empty otherwise.
    QString doyTipoDeBultoSiEsUnico() const;

    int cod_crt = 0;
    QString numero_crt;
    int empresa = 0;
    int paisOrigen = 0;
    int remitente = 0;
    int paisDestino = 0;
    int destino = 0;
    int ciudadDestino = 0;
    int destinatario = 0;
    int destinatario_transito = 0;
    int consignatario = 0;
    int notificar = 0;
    bool transito = false;
    int transito_destinatario = 0;
    double flete = 0;
    double seguro = 0;
    QString operacion;
    QString operacion_dna;
    int numero_dna = 0;
    int numero_armado = 0;
    int imagen = 0;
    int sec_imagen = 0;
    int imagen_num = 0;
    int sec_imagen_num = 0;
    int Prorrateo_Flete = 0;
    int Prorrateo_Seguro = 0;
    Mic_lineas lineas;
    mic_crt_imagenes imagenes;

    // What its row of TR600008 holds but the keys and the pending code.
    QList<Campo> campos();

private:
    double suma(double Mic_linea::*campo) const;
};

class Mic_CRTS : public coleccion<Mic_CRT> {
public:
    // The CRT object that names the CRTs and keeps their lines' balances.
    void vinculo(crt *c) { crt_ = c; }

    Mic_CRT *add();
    Mic_CRT *agrego_crt(int cod_crt);
    Mic_CRT *get_cod_crt(int codigo) const;
    Mic_CRT *get_numero_crt(const QString &numero) const;
    Mic_CRT *get_numero_dna(int nro_dna) const; // the last one

    bool cargo(int mic, TImpQuery &cons);
    // The CRT of the query's current TR600008 row, added or updated.
    Mic_CRT *agrego_fila(const TImpQuery &cons);
    bool cargo_por_crt(int mic, int c, TImpQuery &cons);
    // Rewrites the MIC's CRTs with their lines and image references; a CRT
    // row keeps the columns only the companion program fills.
    void salvo(int codigo, TImpQuery &cons);
    void seteo_operacion(int mic, int crt, const QString &oper, TImpQuery &cons);
    // The CRT lines (CRT key, line) a stored MIC carries, read before its
    // rows go; devuelvo_saldos works their balances out again once they are
    // gone, as another MIC may still carry them.
    static QList<QPair<int, int>> lineas_llevadas(int mic, TImpQuery &cons);
    void devuelvo_saldos(const QList<QPair<int, int>> &lineas) const;

    QString operacion_de_crts() const;
    bool tiene_cambios() const;
    void marco_alta();
    // Numbered CRTs first by their customs sequence, then the others in
    // their previous order, given the following sequence keys.
    void ordenar_por_nro_dna();

private:
    bool cargo_filas(int mic, const QString &filtro, TImpQuery &cons);
    // A CRT's row of TR600008 as a load reads it.
    static Campos filas_crt(Mic_CRT &c);

    crt *crt_ = nullptr;
};

class Contenedor {
public:
    QString numero;
    QString calificador;
    QString tamano;
    QString operacion;
    double Peso_Bruto = 0;
    bool lleno = false;
    QString precinto[9]; // precinto1 .. precinto9

    // Its row of TR600015 but the MIC and order keys.
    QList<Campo> campos();
};

class contenedores : public coleccion<Contenedor> {
public:
    bool Contenedor_Existe(const QString &Num) const { return Get_Contenedor(Num) != nullptr; }
    Contenedor *Get_Contenedor(const QString &Num) const; // the last one
    // A table that cannot be read leaves the MIC without containers.
    void cargo(int mic, TImpQuery &cons);
    // When the old rows cannot be deleted: nothing to write passes, containers
    // to write raise.
    void salvo(int mic, TImpQuery &cons);
};

// A seal (the item class is capitalised: C++ lets no member share its
// class's name).
class Precinto {
public:
    QString precinto;
};

class precintos : public coleccion<Precinto> {
public:
    bool Precinto_Existe(const QString &Num) const;
    void cargo(int mic, TImpQuery &cons);
    void salvo(int mic, TImpQuery &cons);
};

class pais_paso {
public:
    int pais = 0;
    int ciudad_entrada = 0;
    int aduana_entrada = 0;
    int lugar_entrada = 0;
    int ciudad_salida = 0;
    int aduana_salida = 0;
    int lugar_salida = 0;
    QString operacion;
    bool numerado = false;

    // Its row of TR600016 but the MIC and order keys.
    QList<Campo> campos();
};

class paises_paso : public coleccion<pais_paso> {
public:
    void cargo(int mic, TImpQuery &cons);
    void salvo(int mic, TImpQuery &cons);
};
