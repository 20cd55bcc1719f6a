// SPDX-License-Identifier: LicenseRef-Orvelina
// Document totals by billing indicator: line amounts, discounts and
// surcharges per indicator and retentions per code, from which the net
// amounts, the VAT at the minimum and basic rates and the CFE totals follow.
// Every value is exact (Dinero); money is rounded to 2 decimals, ties to
// even, at every addition, so each total is the sum of what was added.
// In gross mode (line amounts include VAT) a VAT amount is the gross amount
// less its rounded net, so net and VAT always add up to the gross amount.
//
// Reading a per-indicator total creates that indicator's entry, empty, as the
// feed does: the getters are therefore not const.
#pragma once

#include "common/dinero.h"
#include "efactura/ecoleccion.h"

#include <QString>

class TCalculosIndicador {
public:
    int IndicadorFacturacion = 0;
    Dinero tasa;
    Dinero Monto;
    Dinero Descuentos;
    Dinero Recargos;

    Dinero getMontoNeto() const { return Monto - Descuentos + Recargos; }
    Dinero getMontoNeto(const Dinero &valor) const { return valor - Descuentos + Recargos; }
};

class TCalculosIndicadores : public EColeccion<TCalculosIndicador> {
public:
    // The first entry of that code; appended, empty, when there is none.
    TCalculosIndicador *get_indicador(int indicador);
};

class TCalculosRetencion {
public:
    QString CodigoRetencion;
    Dinero Monto;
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
    void AddItem(int indicadorFacturacion, const Dinero &monto);
    // Tipo 2 is a percentage of the indicator's amount as added so far.
    // Each returns the amount it added (rounded to 2 decimals), which is what
    // the CFE writes.
    Dinero AddDescuento(int indicadorFacturacion, int tipo, const Dinero &valor);
    Dinero AddRecargo(int indicadorFacturacion, int tipo, const Dinero &valor);
    void AddRetencionPercepcion(const QString &codigo, const Dinero &valor);

    bool Redondear() const { return fRedondear; }
    void setRedondear(bool v) { fRedondear = v; }
    int Indicador_Montos_Brutos() const { return fIndicador_Montos_Brutos; }
    void setIndicador_Montos_Brutos(int v) { fIndicador_Montos_Brutos = v; }
    const Dinero &Tasa_Iva_Minimo() const { return fTasa_Iva_Minimo; }
    void setTasa_Iva_Minimo(const Dinero &v) { fTasa_Iva_Minimo = v; }
    const Dinero &Tasa_Iva_Basico() const { return fTasa_Iva_Basico; }
    void setTasa_Iva_Basico(const Dinero &v) { fTasa_Iva_Basico = v; }
    const QString &TipoCfe() const { return fTipoCfe; }
    void setTipoCfe(const QString &v) { fTipoCfe = v; }

    // --- per indicator
    Dinero GetMontoIndicador(int i);
    Dinero GetMontoNetoIndicador(int i);                     // M - D + R, as is
    Dinero GetMontoIndicadorNeto(int i, const Dinero &tasa); // r2 of the converted net

    // --- totals
    Dinero Descuentos();
    Dinero DescuentosNeto();
    Dinero Recargos();
    Dinero Monto_Iva_Basico();
    Dinero Monto_Iva_Minimo();
    Dinero Monto_Iva();
    Dinero Monto_Iva_BasicoBruto();
    Dinero Monto_Iva_MinimoBruto();
    Dinero MntRetenidoLineas();
    Dinero Redondeo();
    Dinero SubTotal();
    Dinero SubTotalBruto();
    Dinero SubTotalDGI();
    Dinero SubTotalNeto();
    Dinero SubTotalExento();
    Dinero SubTotalExentoDGI();
    Dinero SubTotalExpoyAsim();
    Dinero SubTotalExpoyAsimDGI();
    Dinero SubTotalGravadoIvaBasico();
    Dinero SubTotalGravadoIvaMinimo();
    Dinero SubTotalGravado();
    Dinero SubTotalGravadoIvaBasicoDGI();
    Dinero SubTotalGravadoIvaMinimoDGI();
    Dinero SubTotalGravadoDGI();
    Dinero SubTotalNoFacturable();
    Dinero SubTotalNoFacturableDGI();
    Dinero Total();
    Dinero TotalaPagar();
    Dinero TotalRetenidoPercibido() const;
    bool Va_iva_Basico();
    bool Va_iva_Minimo();

    TCalculosIndicadores Indicadores;
    TCalculosRetenciones RetencionesPercepciones;

protected:
    // Gross amount to net at rate t in gross mode; unchanged otherwise.
    Dinero neto(const Dinero &tasa, const Dinero &monto) const;
    // Net of one entry at its own rate; indicator 7 with its sign turned.
    Dinero netoIndicador(const TCalculosIndicador &ind) const;
    // r2 of the sum of r2(netoIndicador) over the indicators; without 6 and
    // 7 when soloDGI.
    Dinero sumaIndicadores(bool soloDGI) const;
    // The VAT of an indicator at a rate, on its net rounded to 2 decimals:
    // net mode, that net x rate rounded; gross mode, the gross amount less
    // that net.
    Dinero iva(int indicador, const Dinero &tasa);

private:
    Dinero agrego(Dinero TCalculosIndicador::*campo, int indicador, int tipo, const Dinero &valor);

    bool fRedondear = false;
    int fIndicador_Montos_Brutos = 0;
    Dinero fTasa_Iva_Minimo;
    Dinero fTasa_Iva_Basico;
    QString fTipoCfe;
};

// The calculator of the entry screens.
class TCalculosDocumentoInterfase : public TCalculosDocumento {
public:
    Dinero SubTotalExentoyExpo();
    Dinero SubTotalNoFacturable();
};

// The totals under the names of the CFE's Totales elements.
class TCalculosDocumentoEnvioDGI : public TCalculosDocumento {
public:
    Dinero MntNoGrv();
    Dinero MntExpoyAsim();
    // Indicator 11.
    Dinero MntImpuestoPerc();
    Dinero MntIvaEnSusp();
    Dinero MntNetoIVATasaBasica();
    Dinero MntNetoIvaTasaMin();
    // Indicator 4 (other rate, or VAT on a notional amount): its net. Its VAT
    // has no rate here and is not computed.
    Dinero MntNetoIVAOtra();
    // VAT of the CFE, rounded ties to even on the exact value; in gross
    // mode the gross amount less the net written.
    Dinero MntIVATasaBasica();
    Dinero MntIVATasaMin();
    // The sum of the nets and VAT amounts above, as written.
    Dinero MntTotal();
    Dinero MontoNF();
    // The tax authority's rule: MntTotal + MntTotRetenido + MontoNF.
    Dinero MntPagar();
    Dinero MntTotRetenido() const;
    // What the printed CFE shows as the amount to pay: the same as MntPagar.
    Dinero MntPagarImp();
    Dinero MntTotalImp();
    Dinero MntTotalSinRetImp();
    Dinero MntTotalBoletaImp();
};

// The three process-wide calculators, alive for the whole run. The CFE
// writer feeds CalculosDocumento and CalculosEnvioDGI with the same values.
extern TCalculosDocumentoInterfase CalculosInterfase;
extern TCalculosDocumentoEnvioDGI CalculosEnvioDGI;
extern TCalculosDocumento CalculosDocumento;
