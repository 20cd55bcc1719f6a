// SPDX-License-Identifier: LicenseRef-Orvelina
// The small collections a CFE document owns: fiscal complement, retentions
// and perceptions (per line and their totals), global discounts and
// surcharges, payment means, references and addenda lines. Each writes its
// own XML fragment with the document's namespace prefixes; every text value
// is escaped once and cut to the tax authority's length first.
#pragma once

#include "common/dinero.h"
#include "efactura/ecoleccion.h"

#include <QString>

struct FirmadorCFE;
class Tipos_Doc_DGI;

// ---------------------------------------------------------------- fiscal complement

class Complemento_Fiscal {
public:
    QString RUCEmisor;
    int TipoDocMdte = 0;
    QString Pais;
    QString DocMdte;
    QString NombreMdte;
};

class Complementos_Fiscales : public EColeccion<Complemento_Fiscal> {
public:
    // The Compl_Fiscal element; with Enc and a signer, its encrypted form.
    QString Xml_Complemento_Fiscal(const FirmadorCFE *Signer, const QString &NSL, const QString &NSR) const;

    bool Enc = false;
};

// ---------------------------------------------------------------- retentions

class RetencPercep {
public:
    QString CodRet;
    Dinero Tasa;
    Dinero MntSujetoaRet;
    Dinero ValRetPerc;
};

// A line's retentions and perceptions.
class RetencPercepciones : public EColeccion<RetencPercep> {
public:
    Dinero Monto_Retenido() const;
    // One RetencPercep element per item, with its four children.
    QString Xml_Retenciones(const QString &NSL, const QString &NSR) const;
};

class RetencPercepTotal {
public:
    QString CodRet;
    Dinero ValRetPerc;
};

// The document's totals per code, in the order the codes first appeared.
class RetencPercepcionesTotal : public EColeccion<RetencPercepTotal> {
public:
    void agrego(const QString &CodRet, const Dinero &valor);
    // Values trimmed (the collection writer).
    QString Xml_Retenciones(const QString &NSL, const QString &NSR) const;
    // Values right-aligned in 15 characters, blanks kept (the CFE's Totales).
    QString Xml_Retenciones_Totales(const QString &NSL, const QString &NSR) const;
};

// ---------------------------------------------------------------- global discounts and surcharges

class DescuentoRecargo {
public:
    QString TipoDescRec; // "D" or "R"
    int tipo = 0;        // 1 amount, 2 percentage
    QString Glosa;
    Dinero valor;
    Dinero imponible;
    Dinero impSinIva;
    int IndicadorFacturacion = 0;
    Dinero montoValor; // the amount the totals added, which the CFE writes
};

class DescuentosRecargos : public EColeccion<DescuentoRecargo> {
public:
    // The DRG_Item elements, every item.
    QString xml(const QString &NSL, const QString &NSR) const;
};

// ---------------------------------------------------------------- payment means

class MedioDePago {
public:
    int CodigoMedioPago = 0;
    QString Glosa;
    int Orden = 0;
    Dinero Valor;
};

class MediosDePago : public EColeccion<MedioDePago> {
public:
    QString Doy_Texto_impresion() const { return QString(); }
    // The MedioPago elements of the first 40.
    QString xml(const QString &NSL, const QString &NSR) const;
};

// ---------------------------------------------------------------- references

class Referencia {
public:
    QString TipoDoc;
    QString Serie;
    int Numero = 0;
    bool Ref_Global = false;
    QString texto;
};

class EReferencias : public EColeccion<Referencia> {
public:
    // The most a CFE carries.
    static constexpr int kMaximo = 40;

    bool esta_referencia(int Numero, const QString &tipo) const;
    // The same document: numbers repeat across series, and a reference
    // stored without its series is of series "A".
    bool esta_referencia(int Numero, const QString &tipo, const QString &serie) const;
    bool esta_referencia(int Numero) const;
    // For printing, joined by " - ": a global reference's reason, or the
    // type's name, series and number.
    QString Doy_Texto_impresion(Tipos_Doc_DGI &tipos) const;
    // The Referencia items of the first kMaximo.
    QString xml(const QString &NSL, const QString &NSR) const;
};

// ---------------------------------------------------------------- addenda

class AdendaLinea {
public:
    QString Texto;
};

class Adenda : public EColeccion<AdendaLinea> {
public:
    // For printing: lines joined by a blank (ajustarAdenda, then trimmed and
    // blank runs folded) or by a carriage return.
    QString get_Text(bool ajustarAdenda) const;
    void add_adenda(const QString &texto);
    // The Adenda element on one line; empty without lines.
    QString xml(const QString &NSL, const QString &NSR) const;
};
