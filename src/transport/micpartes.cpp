// SPDX-License-Identifier: LicenseRef-Orvelina
// The MIC parts in memory: lookups, flags and the customs sequence.
#include "transport/micpartes.h"

#include <algorithm>

// ---- line containers ------------------------------------------------------------

void asos_Linea_conten::agregar_aso(const QString &contenedor, double bultos)
{
    // Duplicates are refused by container name, so a repeat call changes nothing: adding "C1" with
    // 10 packages and then "C1" with 5 keeps 10.
    if (get_contenedor(contenedor))
        return;
    aso_linea_conten *a = add();
    a->contenedor = contenedor;
    a->bultos = bultos;
    a->operacion = "A";
    a->numerado = false;
}

aso_linea_conten *asos_Linea_conten::get_contenedor(const QString &contenedor) const
{
    // Searching from the end returns the most recently added entry when the same container appears
    // more than once.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->contenedor == contenedor)
            return it->get();
    return nullptr;
}

// ---- goods lines ----------------------------------------------------------------

void Mic_linea::inicializar()
{
    // Leaves the line as a pending new, unnumbered line with every quantity at zero, which every
    // add() below relies on.
    linea = 0;
    descripcion.clear();
    tipoBulto.clear();
    bultos = pesobruto = volumen = valor = monto_flete = monto_seguro = 0;
    moneda = 0;
    numerado = false;
    operacion = operacion_dna = "A";
}

Mic_linea *Mic_lineas::add()
{
    // Every line made through this add starts reset, so agrego_linea only has to set the number.
    Mic_linea *l = coleccion::add();
    l->inicializar();
    return l;
}

Mic_linea *Mic_lineas::get_linea(int nro_linea) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->linea == nro_linea)
            return it->get();
    return nullptr;
}

Mic_linea *Mic_lineas::agrego_linea(int nro_linea)
{
    // An existing line with that number is returned untouched, so a repeated number never makes a
    // second line.
    if (Mic_linea *l = get_linea(nro_linea))
        return l;
    Mic_linea *l = add();
    l->linea = nro_linea;
    return l;
}

void Mic_lineas::desnumero_lineas()
{
    // Marks every line as new again; marco_alta uses this when the whole MIC is to be written as
    // new.
    for (const auto &l : items_) {
        l->numerado = false;
        l->operacion = "A";
    }
}

void Mic_lineas::numero_lineas()
{
    // Clearing every pending code makes tiene_cambios report false until some line is changed
    // again.
    for (const auto &l : items_) {
        l->numerado = true;
        l->operacion.clear();
    }
}

bool Mic_lineas::tiene_cambios() const
{
    return std::any_of(items_.begin(), items_.end(), [](const auto &l) { return !l->operacion.isEmpty(); });
}

bool Mic_lineas::tiene_lineas_sin_baja() const
{
    // Any code other than exactly "B" counts as kept, including an empty one; with no lines the
    // answer is false.
    return std::any_of(items_.begin(), items_.end(), [](const auto &l) { return l->operacion != u"B"; });
}

// ---- CRTs -----------------------------------------------------------------------

void Mic_CRT::inicializar()
{
    cod_crt = 0;
    empresa = paisOrigen = remitente = paisDestino = destino = ciudadDestino = 0;
    destinatario = destinatario_transito = consignatario = notificar = 0;
    transito = false;
    transito_destinatario = 0;
    flete = seguro = 0;
    operacion = operacion_dna = "A";
    numero_dna = 0;
    // Lines and images are emptied too, so a reused CRT carries nothing from before.
    lineas.inicializar();
    imagenes.inicializar();
    Prorrateo_Flete = Prorrateo_Seguro = 0;
}

double Mic_CRT::suma(double Mic_linea::*campo) const
{
    // Adds the chosen field over all lines, giving 0 when there are none: lines with 3 and 5
    // packages give cant_bultos 8.
    double total = 0;
    for (int i = 0; i < lineas.count(); ++i)
        total += lineas.get_item(i)->*campo;
    return total;
}

double Mic_CRT::cant_bultos() const { return suma(&Mic_linea::bultos); }
double Mic_CRT::peso_bruto() const { return suma(&Mic_linea::pesobruto); }
double Mic_CRT::monto_flete() const { return suma(&Mic_linea::monto_flete); }
double Mic_CRT::monto_seguro() const { return suma(&Mic_linea::monto_seguro); }

QString Mic_CRT::doyTipoDeBultoSiEsUnico() const
{
    // With no lines the result is empty; kinds "CJ", "CJ", "PAL" also give empty at the third
    // line.
    if (lineas.count() == 0)
        return QString();
    const QString tipo = lineas.get_item(0)->tipoBulto;
    for (int i = 1; i < lineas.count(); ++i)
        if (lineas.get_item(i)->tipoBulto != tipo)
            return QString();
    return tipo;
}

Mic_CRT *Mic_CRTS::add()
{
    Mic_CRT *c = coleccion::add();
    c->inicializar();
    return c;
}

Mic_CRT *Mic_CRTS::agrego_crt(int cod_crt)
{
    // A known CRT is returned as it stands; only a new one is marked "A" with no customs number.
    if (Mic_CRT *c = get_cod_crt(cod_crt))
        return c;
    Mic_CRT *c = add();
    c->cod_crt = cod_crt;
    c->operacion = "A";
    c->numero_dna = 0;
    return c;
}

Mic_CRT *Mic_CRTS::get_cod_crt(int codigo) const
{
    // This search and get_numero_crt return the first match from the front, while get_numero_dna
    // returns the last.
    for (const auto &c : items_)
        if (c->cod_crt == codigo)
            return c.get();
    return nullptr;
}

Mic_CRT *Mic_CRTS::get_numero_crt(const QString &numero) const
{
    for (const auto &c : items_)
        if (c->numero_crt == numero)
            return c.get();
    return nullptr;
}

Mic_CRT *Mic_CRTS::get_numero_dna(int nro_dna) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->numero_dna == nro_dna)
            return it->get();
    return nullptr;
}

QString Mic_CRTS::operacion_de_crts() const
{
    QString palabraCrt, palabraLinea;
    for (const auto &c : items_) {
        // The word comes from the last CRT with a pending code, so an "I" CRT followed by an "M"
        // CRT gives "Crts".
        if (!c->operacion.isEmpty())
            palabraCrt = c->operacion == u"I" ? "Imagen de Crts" : "Crts";
        if (c->lineas.tiene_cambios())
            palabraLinea = "Lineas";
    }
    // With CRT and line changes the text is "Modificacion de Crts y Lineas"; with nothing pending
    // it stops after "Modificacion de ".
    QString texto = "Modificacion de ";
    if (!palabraCrt.isEmpty()) {
        texto += palabraCrt;
        if (!palabraLinea.isEmpty())
            texto += " y " + palabraLinea;
    } else {
        texto += palabraLinea;
    }
    return texto;
}

bool Mic_CRTS::tiene_cambios() const
{
    return std::any_of(items_.begin(), items_.end(),
                       [](const auto &c) { return !c->operacion.isEmpty() || c->lineas.tiene_cambios(); });
}

void Mic_CRTS::marco_alta()
{
    // Every CRT and each of its lines becomes pending new, and the CRTs lose their customs number.
    for (const auto &c : items_) {
        c->operacion = "A";
        c->numero_dna = 0;
        c->lineas.marco_alta();
    }
}

void Mic_CRTS::ordenar_por_nro_dna()
{
    int mayor = 0;
    for (const auto &c : items_) {
        // CRTs without a customs number sort last under key 999. For numero_dna 2, 0, 1 the keys
        // are 2, 999, 1, giving the order 1, 2, then the unnumbered CRT.
        c->numero_armado = c->numero_dna >= 1 ? c->numero_dna : 999;
        mayor = std::max(mayor, c->numero_dna);
    }
    // Neighbours swap only when strictly out of order, so equal keys keep
    // their places.
    ordeno([](const Mic_CRT &a, const Mic_CRT &b) { return a.numero_armado < b.numero_armado; });
    // Following the example above, the unnumbered CRT gets numero_armado 3, one above the highest
    // numero_dna.
    for (const auto &c : items_)
        if (c->numero_dna == 0)
            c->numero_armado = ++mayor;
}

// ---- containers and seals -------------------------------------------------------

Contenedor *contenedores::Get_Contenedor(const QString &Num) const
{
    // Returns the last container with that number when it appears more than once.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->numero == Num)
            return it->get();
    return nullptr;
}

bool precintos::Precinto_Existe(const QString &Num) const
{
    // True when any seal matches the text exactly; with no seals it is false.
    return std::any_of(items_.begin(), items_.end(), [&](const auto &p) { return p->precinto == Num; });
}
