// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/calculosdocumento.h"

#include "efactura/numeroscfe.h"

using cfe::r2;

TCalculosDocumentoInterfase CalculosInterfase;
TCalculosDocumentoEnvioDGI CalculosEnvioDGI;
TCalculosDocumento CalculosDocumento;

TCalculosIndicador *TCalculosIndicadores::get_indicador(int indicador)
{
    for (auto &ind : *this)
        if (ind.IndicadorFacturacion == indicador)
            return &ind;
    TCalculosIndicador *nuevo = add();
    nuevo->IndicadorFacturacion = indicador;
    return nuevo;
}

TCalculosRetencion *TCalculosRetenciones::get_indicador(const QString &codigoRetencion)
{
    for (auto &ret : *this)
        if (ret.CodigoRetencion == codigoRetencion)
            return &ret;
    TCalculosRetencion *nuevo = add();
    nuevo->CodigoRetencion = codigoRetencion;
    return nuevo;
}

// ---------------------------------------------------------------- feeding

void TCalculosDocumento::inicializo()
{
    Indicadores.Clear();
    RetencionesPercepciones.Clear();
}

void TCalculosDocumento::AddItem(int indicadorFacturacion, const Dinero &monto)
{
    TCalculosIndicador *ind = Indicadores.get_indicador(indicadorFacturacion);
    ind->Monto = r2(ind->Monto + r2(monto));
    if (indicadorFacturacion == 3)
        ind->tasa = fTasa_Iva_Basico;
    else if (indicadorFacturacion == 2)
        ind->tasa = fTasa_Iva_Minimo;
}

Dinero TCalculosDocumento::agrego(Dinero TCalculosIndicador::*campo, int indicador, int tipo, const Dinero &valor)
{
    TCalculosIndicador *ind = Indicadores.get_indicador(indicador);
    const Dinero monto = r2(tipo == 2 ? valor * ind->Monto / 100 : valor);
    ind->*campo = r2(ind->*campo + monto);
    return monto;
}

Dinero TCalculosDocumento::AddDescuento(int indicadorFacturacion, int tipo, const Dinero &valor)
{
    return agrego(&TCalculosIndicador::Descuentos, indicadorFacturacion, tipo, valor);
}

Dinero TCalculosDocumento::AddRecargo(int indicadorFacturacion, int tipo, const Dinero &valor)
{
    return agrego(&TCalculosIndicador::Recargos, indicadorFacturacion, tipo, valor);
}

void TCalculosDocumento::AddRetencionPercepcion(const QString &codigo, const Dinero &valor)
{
    // Already rounded by the document's feed.
    RetencionesPercepciones.get_indicador(codigo)->Monto += valor;
}

// ---------------------------------------------------------------- helpers

Dinero TCalculosDocumento::neto(const Dinero &tasa, const Dinero &monto) const
{
    if (fIndicador_Montos_Brutos != 0 && !tasa.es_cero())
        return monto * 100 / (tasa + 100);
    return monto;
}

Dinero TCalculosDocumento::netoIndicador(const TCalculosIndicador &ind) const
{
    const Dinero n = neto(ind.tasa, ind.Monto) - neto(ind.tasa, ind.Descuentos) + neto(ind.tasa, ind.Recargos);
    return ind.IndicadorFacturacion == 7 ? -n : n;
}

Dinero TCalculosDocumento::sumaIndicadores(bool soloDGI) const
{
    Dinero s;
    for (const auto &ind : Indicadores) {
        if (soloDGI && (ind.IndicadorFacturacion == 6 || ind.IndicadorFacturacion == 7))
            continue;
        s = r2(s + r2(netoIndicador(ind)));
    }
    return s;
}

// ---------------------------------------------------------------- per indicator

Dinero TCalculosDocumento::GetMontoIndicador(int i) { return Indicadores.get_indicador(i)->Monto; }

Dinero TCalculosDocumento::GetMontoNetoIndicador(int i) { return Indicadores.get_indicador(i)->getMontoNeto(); }

Dinero TCalculosDocumento::GetMontoIndicadorNeto(int i, const Dinero &tasa)
{
    const TCalculosIndicador *ind = Indicadores.get_indicador(i);
    return r2(neto(tasa, ind->Monto) - neto(tasa, ind->Descuentos) + neto(tasa, ind->Recargos));
}

// ---------------------------------------------------------------- totals

Dinero TCalculosDocumento::Descuentos()
{
    Dinero s;
    for (const auto &ind : Indicadores)
        s = r2(s + ind.Descuentos);
    return s;
}

Dinero TCalculosDocumento::DescuentosNeto()
{
    Dinero s;
    for (const auto &ind : Indicadores)
        s += neto(ind.tasa, ind.Descuentos);
    return s;
}

Dinero TCalculosDocumento::Recargos()
{
    Dinero s;
    for (const auto &ind : Indicadores)
        s = r2(s + ind.Recargos);
    return s;
}

Dinero TCalculosDocumento::iva(int indicador, const Dinero &tasa)
{
    const TCalculosIndicador *ind = Indicadores.get_indicador(indicador);
    const Dinero base = r2(neto(tasa, ind->Monto) + neto(tasa, ind->Recargos) - neto(tasa, ind->Descuentos));
    if (fIndicador_Montos_Brutos != 0)
        return ind->getMontoNeto() - base;
    return r2(base * tasa / 100);
}

Dinero TCalculosDocumento::Monto_Iva_Basico() { return iva(3, fTasa_Iva_Basico); }
Dinero TCalculosDocumento::Monto_Iva_Minimo() { return iva(2, fTasa_Iva_Minimo); }

Dinero TCalculosDocumento::Monto_Iva() { return r2(Monto_Iva_Basico() + Monto_Iva_Minimo()); }

Dinero TCalculosDocumento::Monto_Iva_BasicoBruto() { return r2(neto(fTasa_Iva_Basico, SubTotalGravadoIvaBasico())); }

Dinero TCalculosDocumento::Monto_Iva_MinimoBruto() { return r2(neto(fTasa_Iva_Minimo, SubTotalGravadoIvaMinimo())); }

Dinero TCalculosDocumento::MntRetenidoLineas()
{
    return r2(GetMontoIndicador(13) + GetMontoIndicador(14) + GetMontoIndicador(15) - TotalRetenidoPercibido());
}

Dinero TCalculosDocumento::Redondeo()
{
    if (!fRedondear)
        return 0;
    const Dinero x = Monto_Iva() + sumaIndicadores(false);
    return r2(x.redondeado(0) - x);
}

Dinero TCalculosDocumento::SubTotal()
{
    Dinero s;
    for (const auto &ind : Indicadores)
        s += neto(ind.tasa, ind.Monto);
    return r2(s);
}

Dinero TCalculosDocumento::SubTotalBruto()
{
    Dinero s;
    for (const auto &ind : Indicadores)
        if (ind.IndicadorFacturacion != 6 && ind.IndicadorFacturacion != 7)
            s = r2(s + r2(neto(ind.tasa, ind.Monto)));
    return s;
}

Dinero TCalculosDocumento::SubTotalDGI() { return sumaIndicadores(true); }
Dinero TCalculosDocumento::SubTotalNeto() { return sumaIndicadores(false); }
Dinero TCalculosDocumento::SubTotalExento() { return GetMontoIndicador(1); }
Dinero TCalculosDocumento::SubTotalExentoDGI() { return GetMontoIndicadorNeto(1, 0); }
Dinero TCalculosDocumento::SubTotalExpoyAsim() { return GetMontoIndicador(10); }
Dinero TCalculosDocumento::SubTotalExpoyAsimDGI() { return GetMontoIndicadorNeto(10, 0); }
Dinero TCalculosDocumento::SubTotalGravadoIvaBasico() { return r2(neto(fTasa_Iva_Basico, GetMontoIndicador(3))); }
Dinero TCalculosDocumento::SubTotalGravadoIvaMinimo() { return r2(neto(fTasa_Iva_Minimo, GetMontoIndicador(2))); }
Dinero TCalculosDocumento::SubTotalGravado() { return r2(SubTotalGravadoIvaBasico() + SubTotalGravadoIvaMinimo()); }
Dinero TCalculosDocumento::SubTotalGravadoIvaBasicoDGI() { return GetMontoIndicadorNeto(3, fTasa_Iva_Basico); }
Dinero TCalculosDocumento::SubTotalGravadoIvaMinimoDGI() { return GetMontoIndicadorNeto(2, fTasa_Iva_Minimo); }
Dinero TCalculosDocumento::SubTotalGravadoDGI()
{
    return r2(SubTotalGravadoIvaBasicoDGI() + SubTotalGravadoIvaMinimoDGI());
}
Dinero TCalculosDocumento::SubTotalNoFacturable() { return r2(GetMontoIndicador(6) - GetMontoIndicador(7)); }
Dinero TCalculosDocumento::SubTotalNoFacturableDGI() { return r2(GetMontoNetoIndicador(6) - GetMontoNetoIndicador(7)); }

Dinero TCalculosDocumento::Total()
{
    return r2(Monto_Iva() + sumaIndicadores(false) + Redondeo() - SubTotalNoFacturable());
}

Dinero TCalculosDocumento::TotalaPagar() { return r2(Monto_Iva() + sumaIndicadores(false)); }

Dinero TCalculosDocumento::TotalRetenidoPercibido() const
{
    Dinero s;
    for (const auto &ret : RetencionesPercepciones)
        s += ret.Monto;
    return s;
}

bool TCalculosDocumento::Va_iva_Basico() { return GetMontoIndicador(3) > 0; }
bool TCalculosDocumento::Va_iva_Minimo() { return GetMontoIndicador(2) > 0; }

// ---------------------------------------------------------------- entry screens

Dinero TCalculosDocumentoInterfase::SubTotalExentoyExpo() { return r2(GetMontoIndicador(1) + GetMontoIndicador(10)); }
Dinero TCalculosDocumentoInterfase::SubTotalNoFacturable() { return r2(GetMontoIndicador(6) - GetMontoIndicador(7)); }

// ---------------------------------------------------------------- CFE totals

// A line of a seller under IVA minimo or monotributo (16) bears no VAT of its
// own, as those of the e-Boleta's partners (13 to 15): its amount is
// non-taxed, never left out of the CFE's total.
Dinero TCalculosDocumentoEnvioDGI::MntNoGrv()
{
    Dinero s;
    for (int i : {1, 13, 14, 15, 16})
        s = r2(s + GetMontoIndicadorNeto(i, 0));
    return s;
}

Dinero TCalculosDocumentoEnvioDGI::MntExpoyAsim() { return GetMontoIndicadorNeto(10, 0); }
Dinero TCalculosDocumentoEnvioDGI::MntIvaEnSusp() { return GetMontoIndicadorNeto(12, 0); }
Dinero TCalculosDocumentoEnvioDGI::MntNetoIVATasaBasica() { return GetMontoIndicadorNeto(3, Tasa_Iva_Basico()); }
Dinero TCalculosDocumentoEnvioDGI::MntNetoIvaTasaMin() { return GetMontoIndicadorNeto(2, Tasa_Iva_Minimo()); }

// The same VAT as Monto_Iva_Basico and Monto_Iva_Minimo: with exact values
// the base, the rate and the rounding agree.
Dinero TCalculosDocumentoEnvioDGI::MntIVATasaBasica() { return iva(3, Tasa_Iva_Basico()); }
Dinero TCalculosDocumentoEnvioDGI::MntIVATasaMin() { return iva(2, Tasa_Iva_Minimo()); }

Dinero TCalculosDocumentoEnvioDGI::MntImpuestoPerc() { return GetMontoIndicadorNeto(11, 0); }
Dinero TCalculosDocumentoEnvioDGI::MntNetoIVAOtra() { return GetMontoIndicadorNeto(4, 0); }

Dinero TCalculosDocumentoEnvioDGI::MntTotal()
{
    Dinero s;
    for (const Dinero &v : {MntExpoyAsim(), MntNoGrv(), MntImpuestoPerc(), MntIvaEnSusp(), MntNetoIVATasaBasica(),
                            MntNetoIvaTasaMin(), MntNetoIVAOtra(), MntIVATasaBasica(), MntIVATasaMin()})
        s = r2(s + v);
    return s;
}

Dinero TCalculosDocumentoEnvioDGI::MontoNF() { return r2(GetMontoNetoIndicador(6) - GetMontoNetoIndicador(7)); }

Dinero TCalculosDocumentoEnvioDGI::MntTotRetenido() const { return r2(TotalRetenidoPercibido()); }

Dinero TCalculosDocumentoEnvioDGI::MntPagar() { return r2(r2(MntTotal() + MntTotRetenido()) + MontoNF()); }

Dinero TCalculosDocumentoEnvioDGI::MntPagarImp() { return MntPagar(); }

// The printed totals add what MntTotal adds: an amount in VAT suspense left
// out would print a total below the one the CFE carries and the amount to pay.
Dinero TCalculosDocumentoEnvioDGI::MntTotalImp()
{
    Dinero s = MntTotal();
    if (TipoCfe() == QLatin1String("182"))
        s = r2(s + MntTotRetenido());
    return s;
}

Dinero TCalculosDocumentoEnvioDGI::MntTotalSinRetImp() { return r2(MntTotal() - TotalRetenidoPercibido()); }

Dinero TCalculosDocumentoEnvioDGI::MntTotalBoletaImp() { return MntRetenidoLineas(); }
