// SPDX-License-Identifier: LicenseRef-Orvelina
// Document totals by billing indicator: line amounts, discounts and
// surcharges per indicator and retentions per code, from which the net
// amounts, the VAT at the minimum and basic rates and the CFE totals follow.
// Money is rounded to 2 decimals (ties to even) at every addition.
//
// Reading a per-indicator total creates that indicator's entry, empty, as the
// feed does: the getters are therefore not const.
#pragma once

#include "efactura/ecoleccion.h"

#include <QString>

class TCalculosIndicador {
public:
    int IndicadorFacturacion = 0;
    double tasa = 0;
    double Monto = 0;
    double Descuentos = 0;
    double Recargos = 0;

    double getMontoNeto() const { return Monto - Descuentos + Recargos; }
    double getMontoNeto(double valor) const { return valor - Descuentos + Recargos; }
};

class TCalculosIndicadores : public EColeccion<TCalculosIndicador> {
public:
    // The first entry of that code; appended, empty, when there is none.
    TCalculosIndicador *get_indicador(int indicador);
};

class TCalculosRetencion {
public:
    QString CodigoRetencion;
    double Monto = 0;
};

class TCalculosRetenciones : public EColeccion<TCalculosRetencion> {
public:
    // Codes compare as exact text.
    TCalculosRetencion *get_indicador(const QString &codigoRetencion);
};

class TCalculosDocumento {
public:
    // --- feeding
    void inicializo(); // empties both collections; rates, mode and TipoCfe stay
    void AddItem(int indicadorFacturacion, double monto);
    // Tipo 2 is a percentage of the indicator's amount as added so far.
    void AddDescuento(int indicadorFacturacion, int tipo, double valor);
    void AddRecargo(int indicadorFacturacion, int tipo, double valor);
    void AddRetencionPercepcion(const QString &codigo, double valor);

    bool Redondear() const { return fRedondear; }
    void setRedondear(bool v) { fRedondear = v; }
    int Indicador_Montos_Brutos() const { return fIndicador_Montos_Brutos; }
    void setIndicador_Montos_Brutos(int v) { fIndicador_Montos_Brutos = v; }
    double Tasa_Iva_Minimo() const { return fTasa_Iva_Minimo; }
    void setTasa_Iva_Minimo(double v) { fTasa_Iva_Minimo = v; }
    double Tasa_Iva_Basico() const { return fTasa_Iva_Basico; }
    void setTasa_Iva_Basico(double v) { fTasa_Iva_Basico = v; }
    const QString &TipoCfe() const { return fTipoCfe; }
    void setTipoCfe(const QString &v) { fTipoCfe = v; }

    // --- per indicator
    double GetMontoIndicador(int i);
    double GetMontoNetoIndicador(int i);           // M - D + R, as is
    double GetMontoIndicadorNeto(int i, double tasa); // r2 of the converted net

    // --- totals
    double Descuentos();
    double DescuentosNeto();
    double Recargos();
    double Monto_Iva_Basico();
    double Monto_Iva_Minimo();
    double Monto_Iva();
    double Monto_Iva_BasicoBruto();
    double Monto_Iva_MinimoBruto();
    double MntRetenidoLineas();
    double Redondeo();
    double SubTotal();
    double SubTotalBruto();
    double SubTotalDGI();
    double SubTotalNeto();
    double SubTotalExento();
    double SubTotalExentoDGI();
    double SubTotalExpoyAsim();
    double SubTotalExpoyAsimDGI();
    double SubTotalGravadoIvaBasico();
    double SubTotalGravadoIvaMinimo();
    double SubTotalGravado();
    double SubTotalGravadoIvaBasicoDGI();
    double SubTotalGravadoIvaMinimoDGI();
    double SubTotalGravadoDGI();
    double SubTotalNoFacturable();
    double SubTotalNoFacturableDGI();
    double Total();
    double TotalaPagar();
    double TotalRetenidoPercibido() const;
    bool Va_iva_Basico();
    bool Va_iva_Minimo();

    TCalculosIndicadores Indicadores;
    TCalculosRetenciones RetencionesPercepciones;

protected:
    // Gross amount to net at rate t in gross mode; unchanged otherwise.
    double neto(double tasa, double monto) const;
    // Net of one entry at its own rate; indicator 7 with its sign turned.
    double netoIndicador(const TCalculosIndicador &ind) const;
    // r2 of the sum of r2(netoIndicador) over the indicators; without 6 and
    // 7 when soloDGI.
    double sumaIndicadores(bool soloDGI) const;

private:
    // The VAT of an indicator at a rate: r2 of r2(its converted net) x rate.
    double monto_iva(int indicador, double tasa);
    void agrego(double TCalculosIndicador::*campo, int indicador, int tipo, double valor);

    bool fRedondear = false;
    int fIndicador_Montos_Brutos = 0;
    double fTasa_Iva_Minimo = 0;
    double fTasa_Iva_Basico = 0;
    QString fTipoCfe;
};

// The calculator of the entry screens.
class TCalculosDocumentoInterfase : public TCalculosDocumento {
public:
    double SubTotalExentoyExpo();
    double SubTotalNoFacturable();
};

// The totals under the names of the CFE's Totales elements.
class TCalculosDocumentoEnvioDGI : public TCalculosDocumento {
public:
    double MntNoGrv();
    double MntExpoyAsim();
    double MntIvaEnSusp();
    double MntNetoIVATasaBasica();
    double MntNetoIvaTasaMin();
    double MntIVATasaBasica();
    double MntIVATasaMin();
    double MntTotal();
    double MontoNF();
    // The tax authority's rule: MntTotal + MntTotRetenido + MontoNF.
    double MntPagar();
    double MntTotRetenido() const;
    // What the printed CFE shows as the amount to pay: the same as MntPagar.
    double MntPagarImp();
    double MntTotalImp();
    double MntTotalSinRetImp();
    double MntTotalBoletaImp();
};

// The three process-wide calculators, alive for the whole run. The CFE
// writer feeds CalculosDocumento and CalculosEnvioDGI with the same values.
extern TCalculosDocumentoInterfase CalculosInterfase;
extern TCalculosDocumentoEnvioDGI CalculosEnvioDGI;
extern TCalculosDocumento CalculosDocumento;
