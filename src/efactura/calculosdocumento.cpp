// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/calculosdocumento.h"

#include "efactura/numeroscfe.h"

#include <cmath>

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

void TCalculosDocumento::AddItem(int indicadorFacturacion, double monto)
{
    TCalculosIndicador *ind = Indicadores.get_indicador(indicadorFacturacion);
    ind->Monto = r2(ind->Monto + r2(monto));
    if (indicadorFacturacion == 3)
        ind->tasa = fTasa_Iva_Basico;
    else if (indicadorFacturacion == 2)
        ind->tasa = fTasa_Iva_Minimo;
}

void TCalculosDocumento::agrego(double TCalculosIndicador::*campo, int indicador, int tipo, double valor)
{
    TCalculosIndicador *ind = Indicadores.get_indicador(indicador);
    if (tipo == 2)
        valor = valor * ind->Monto / 100.0;
    ind->*campo = r2(ind->*campo + r2(valor));
}

void TCalculosDocumento::AddDescuento(int indicadorFacturacion, int tipo, double valor)
{
    agrego(&TCalculosIndicador::Descuentos, indicadorFacturacion, tipo, valor);
}

void TCalculosDocumento::AddRecargo(int indicadorFacturacion, int tipo, double valor)
{
    agrego(&TCalculosIndicador::Recargos, indicadorFacturacion, tipo, valor);
}

void TCalculosDocumento::AddRetencionPercepcion(const QString &codigo, double valor)
{
    // Already rounded to 4 decimals by the document's feed.
    RetencionesPercepciones.get_indicador(codigo)->Monto += valor;
}

// ---------------------------------------------------------------- helpers

double TCalculosDocumento::neto(double tasa, double monto) const
{
    if (fIndicador_Montos_Brutos != 0 && tasa != 0)
        return monto / ((tasa + 100.0) / 100.0);
    return monto;
}

double TCalculosDocumento::netoIndicador(const TCalculosIndicador &ind) const
{
    const double n = neto(ind.tasa, ind.Monto) - neto(ind.tasa, ind.Descuentos) + neto(ind.tasa, ind.Recargos);
    return ind.IndicadorFacturacion == 7 ? -n : n;
}

double TCalculosDocumento::sumaIndicadores(bool soloDGI) const
{
    double s = 0;
    for (const auto &ind : Indicadores) {
        if (soloDGI && (ind.IndicadorFacturacion == 6 || ind.IndicadorFacturacion == 7))
            continue;
        s = r2(s + r2(netoIndicador(ind)));
    }
    return s;
}

// ---------------------------------------------------------------- per indicator

double TCalculosDocumento::GetMontoIndicador(int i) { return Indicadores.get_indicador(i)->Monto; }

double TCalculosDocumento::GetMontoNetoIndicador(int i) { return Indicadores.get_indicador(i)->getMontoNeto(); }

double TCalculosDocumento::GetMontoIndicadorNeto(int i, double tasa)
{
    const TCalculosIndicador *ind = Indicadores.get_indicador(i);
    return r2(neto(tasa, ind->Monto) - neto(tasa, ind->Descuentos) + neto(tasa, ind->Recargos));
}

// ---------------------------------------------------------------- totals

double TCalculosDocumento::Descuentos()
{
    double s = 0;
    for (const auto &ind : Indicadores)
        s = r2(s + ind.Descuentos);
    return s;
}

double TCalculosDocumento::DescuentosNeto()
{
    double s = 0;
    for (const auto &ind : Indicadores)
        s += neto(ind.tasa, ind.Descuentos);
    return s;
}

double TCalculosDocumento::Recargos()
{
    double s = 0;
    for (const auto &ind : Indicadores)
        s = r2(s + ind.Recargos);
    return s;
}

double TCalculosDocumento::monto_iva(int indicador, double tasa)
{
    const TCalculosIndicador *ind = Indicadores.get_indicador(indicador);
    return r2(r2(neto(tasa, ind->Monto) + neto(tasa, ind->Recargos) - neto(tasa, ind->Descuentos)) * tasa / 100.0);
}

double TCalculosDocumento::Monto_Iva_Basico() { return monto_iva(3, fTasa_Iva_Basico); }
double TCalculosDocumento::Monto_Iva_Minimo() { return monto_iva(2, fTasa_Iva_Minimo); }

double TCalculosDocumento::Monto_Iva() { return r2(Monto_Iva_Basico() + Monto_Iva_Minimo()); }

double TCalculosDocumento::Monto_Iva_BasicoBruto() { return r2(neto(fTasa_Iva_Basico, SubTotalGravadoIvaBasico())); }

double TCalculosDocumento::Monto_Iva_MinimoBruto() { return r2(neto(fTasa_Iva_Minimo, SubTotalGravadoIvaMinimo())); }

double TCalculosDocumento::MntRetenidoLineas()
{
    return r2(GetMontoIndicador(13) + GetMontoIndicador(14) + GetMontoIndicador(15) - TotalRetenidoPercibido());
}

double TCalculosDocumento::Redondeo()
{
    if (!fRedondear)
        return 0;
    const double x = Monto_Iva() + sumaIndicadores(false);
    return r2(std::nearbyint(x) - x);
}

double TCalculosDocumento::SubTotal()
{
    double s = 0;
    for (const auto &ind : Indicadores)
        s += neto(ind.tasa, ind.Monto);
    return r2(s);
}

double TCalculosDocumento::SubTotalBruto()
{
    double s = 0;
    for (const auto &ind : Indicadores)
        if (ind.IndicadorFacturacion != 6 && ind.IndicadorFacturacion != 7)
            s = r2(s + r2(neto(ind.tasa, ind.Monto)));
    return s;
}

double TCalculosDocumento::SubTotalDGI() { return sumaIndicadores(true); }
double TCalculosDocumento::SubTotalNeto() { return sumaIndicadores(false); }
double TCalculosDocumento::SubTotalExento() { return GetMontoIndicador(1); }
double TCalculosDocumento::SubTotalExentoDGI() { return GetMontoIndicadorNeto(1, 0); }
double TCalculosDocumento::SubTotalExpoyAsim() { return GetMontoIndicador(10); }
double TCalculosDocumento::SubTotalExpoyAsimDGI() { return GetMontoIndicadorNeto(10, 0); }
double TCalculosDocumento::SubTotalGravadoIvaBasico() { return r2(neto(fTasa_Iva_Basico, GetMontoIndicador(3))); }
double TCalculosDocumento::SubTotalGravadoIvaMinimo() { return r2(neto(fTasa_Iva_Minimo, GetMontoIndicador(2))); }
double TCalculosDocumento::SubTotalGravado() { return r2(SubTotalGravadoIvaBasico() + SubTotalGravadoIvaMinimo()); }
double TCalculosDocumento::SubTotalGravadoIvaBasicoDGI() { return GetMontoIndicadorNeto(3, fTasa_Iva_Basico); }
double TCalculosDocumento::SubTotalGravadoIvaMinimoDGI() { return GetMontoIndicadorNeto(2, fTasa_Iva_Minimo); }
double TCalculosDocumento::SubTotalGravadoDGI() { return r2(SubTotalGravadoIvaBasicoDGI() + SubTotalGravadoIvaMinimoDGI()); }
double TCalculosDocumento::SubTotalNoFacturable() { return r2(GetMontoIndicador(6) - GetMontoIndicador(7)); }
double TCalculosDocumento::SubTotalNoFacturableDGI() { return r2(GetMontoNetoIndicador(6) - GetMontoNetoIndicador(7)); }

double TCalculosDocumento::Total()
{
    return r2(Monto_Iva() + sumaIndicadores(false) + Redondeo() - SubTotalNoFacturable());
}

double TCalculosDocumento::TotalaPagar() { return r2(Monto_Iva() + sumaIndicadores(false)); }

double TCalculosDocumento::TotalRetenidoPercibido() const
{
    double s = 0;
    for (const auto &ret : RetencionesPercepciones)
        s += ret.Monto;
    return s;
}

bool TCalculosDocumento::Va_iva_Basico() { return GetMontoIndicador(3) > 0; }
bool TCalculosDocumento::Va_iva_Minimo() { return GetMontoIndicador(2) > 0; }

// ---------------------------------------------------------------- entry screens

double TCalculosDocumentoInterfase::SubTotalExentoyExpo() { return r2(GetMontoIndicador(1) + GetMontoIndicador(10)); }
double TCalculosDocumentoInterfase::SubTotalNoFacturable() { return r2(GetMontoIndicador(6) - GetMontoIndicador(7)); }

// ---------------------------------------------------------------- CFE totals

double TCalculosDocumentoEnvioDGI::MntNoGrv()
{
    double s = 0;
    for (int i : {1, 13, 14, 15})
        s = r2(s + GetMontoIndicadorNeto(i, 0));
    return s;
}

double TCalculosDocumentoEnvioDGI::MntExpoyAsim() { return GetMontoIndicadorNeto(10, 0); }
double TCalculosDocumentoEnvioDGI::MntIvaEnSusp() { return GetMontoIndicadorNeto(12, 0); }
double TCalculosDocumentoEnvioDGI::MntNetoIVATasaBasica() { return GetMontoIndicadorNeto(3, Tasa_Iva_Basico()); }
double TCalculosDocumentoEnvioDGI::MntNetoIvaTasaMin() { return GetMontoIndicadorNeto(2, Tasa_Iva_Minimo()); }

double TCalculosDocumentoEnvioDGI::MntIVATasaBasica()
{
    return cfe::redondeo_texto(2, Tasa_Iva_Basico() * MntNetoIVATasaBasica() / 100.0);
}

double TCalculosDocumentoEnvioDGI::MntIVATasaMin()
{
    return cfe::redondeo_texto(2, Tasa_Iva_Minimo() * MntNetoIvaTasaMin() / 100.0);
}

double TCalculosDocumentoEnvioDGI::MntTotal()
{
    double s = 0;
    for (double v : {MntExpoyAsim(), MntNoGrv(), MntIvaEnSusp(), MntNetoIVATasaBasica(), MntNetoIvaTasaMin(),
                     MntIVATasaBasica(), MntIVATasaMin()})
        s = r2(s + v);
    return s;
}

double TCalculosDocumentoEnvioDGI::MontoNF() { return r2(GetMontoNetoIndicador(6) - GetMontoNetoIndicador(7)); }

double TCalculosDocumentoEnvioDGI::MntTotRetenido() const { return r2(TotalRetenidoPercibido()); }

double TCalculosDocumentoEnvioDGI::MntPagar() { return r2(r2(MntTotal() + MntTotRetenido()) + MontoNF()); }

double TCalculosDocumentoEnvioDGI::MntPagarImp() { return MntPagar(); }

double TCalculosDocumentoEnvioDGI::MntTotalImp()
{
    double s = 0;
    for (double v : {MntExpoyAsim(), MntNoGrv(), MntNetoIvaTasaMin(), MntIVATasaMin(), MntIVATasaBasica(),
                     MntNetoIVATasaBasica()})
        s = r2(s + v);
    if (TipoCfe() == QLatin1String("182"))
        s = r2(s + MntTotRetenido());
    return s;
}

double TCalculosDocumentoEnvioDGI::MntTotalSinRetImp()
{
    double s = 0;
    for (double v : {MntExpoyAsim(), MntNoGrv(), MntNetoIVATasaBasica(), MntNetoIvaTasaMin(), MntIVATasaBasica(),
                     MntIVATasaMin()})
        s = r2(s + v);
    return r2(s - TotalRetenidoPercibido());
}

double TCalculosDocumentoEnvioDGI::MntTotalBoletaImp() { return MntRetenidoLineas(); }
