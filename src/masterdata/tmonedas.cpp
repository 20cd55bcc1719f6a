// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tmonedas.h"

#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"
#include "masterdata/timpdataset.h"

using namespace patron;
using namespace sql;

namespace {
// A list whose table could not be read at start-up offers nothing to choose
// from until the program reads it again.
EOrvError lista_sin_leer()
{
    // Thrown by cargo_combo_si and Cargo_Grid when the lookup list is not active, so the clerk
    // sees this text instead of an empty list.
    return EOrvError(QStringLiteral("No se pudo leer la lista de monedas al iniciar el programa. Cierre el programa y "
                                    "vuelva a abrirlo."));
}

// One row of the table's starting contents.
struct Moneda {
    int codigo;
    const char *nombre;
    const char *dgi; // ISO 4217 letters: the CFE's TpoMoneda
};
// ISO 4217 numbers for most; the euro is 902 and the real 76 here.
constexpr Moneda iniciales[] = {
    {32, "PESOS ARGENTINOS", "ARS"},
    {36, "DOLARES AUSTRALIANOS", "AUD"},
    {76, "REAL BRASILERO", "BRL"},
    {124, "DOLARES CANADIENSES", "CAD"},
    {152, "PESO CHILENO", "CLP"},
    {156, "YUANES RENMIBI", "CNY"},
    {208, "CORONAS DANESAS", "DKK"},
    {392, "YENS JAPONESES", "JPY"},
    {484, "PESO MEXICANO", "MXN"},
    {554, "DOLARES NEOZELANDES", "NZD"},
    {578, "CORONAS NORUEGAS", "NOK"},
    {600, "GUARANI", "PYG"},
    {710, "RAND SUDAFRICANO", "ZAR"},
    {752, "CORONAS SUECAS", "SEK"},
    {756, "FRANCOS SUIZOS", "CHF"},
    {826, "LIBRAS ESTERLINAS", "GBP"},
    {840, "DOLARES AMERICANOS", "USD"},
    {858, "PESO URUGUAYO", "UYU"},
    {862, "BOLIVAR", "VES"},
    {902, "EURO", "EUR"},
    {170, "PESO COLOMBIANO", "COP"},
    {604, "NUEVO SOL PERUANO", "PEN"},
    {792, "LIRA TURCA", "TRY"},
    {356, "RUPIA INDIA", "INR"},
    {643, "RUBLO RUSO", "RUB"},
};
// The US dollar's code; Cargo_Grid leaves this currency out.
constexpr int dolar = 840;
} // namespace

Tmonedas::Tmonedas(DBConn *Db, bool Cod) : cons(Db), cons1(Db)
{
    // aseguro_tabla runs before the list is read, so whatever it sets up is already in the first
    // copy of the list.
    aseguro_tabla(cons, tablas::D0000010, [this] { cargo_monedas_iniciales(); });
    // Set before leo_lista, because leo_lista passes it to CreateDataSet.
    conCodigo_ = Cod;
    leo_lista();
}

void Tmonedas::leo_lista()
{
    // The new list replaces the old one, and the unique_ptr releases the old one; the table's
    // Moneda column is renamed Nombre, which is the name the lookups below use.
    Data = ImpDataSet().CreateDataSet("D0000010", &cons, QString(), conCodigo_, 0, QString(), QString());
    ImpDataSet().Cambio_Nombre_Campo("Moneda", "Nombre", *Data);
}

void Tmonedas::cargo_monedas_iniciales()
{
    // Code right-aligned in three places, then the quoted name, an empty text, three zeros and the
    // quoted letters. For {32, "PESOS ARGENTINOS", "ARS"}, the statement starts "INSERT INTO
    // D0000010 VALUES( 32," and ends with the quoted ARS.
    for (const Moneda &m : iniciales)
        ejecuto(cons, {QStringLiteral("INSERT INTO D0000010 VALUES(%1,").arg(m.codigo, 3) +
                       comillas_sql(m.nombre, true, true) + "," + comillas_sql("", true, true) + ",0,0,0," +
                       comillas_sql(m.dgi, true, true) + ")"});
}

// This lookup and the ones after it read the in-memory list, not the table, so a change to the
// table shows only once leo_lista runs again.
int Tmonedas::doy_codigo(const QString &nombre) { return ImpDataSet().doy_codigo(nombre, *Data); }

QString Tmonedas::doy_nombre(int codigo) { return ImpDataSet().doy_nombre(codigo, *Data); }

// True only when the code found is above 0, so a stored currency with code 0 would count as
// missing.
bool Tmonedas::existe(int codigo) { return ImpDataSet().Doy_Valor_Int("codigo", "codigo", codigo, *Data) > 0; }

QString Tmonedas::doy_signo(const QString &nombre)
{
    return ImpDataSet().Doy_Valor_Str("nombre", "signo", nombre, *Data);
}

QString Tmonedas::doy_signo_codigo(int cod) { return ImpDataSet().Doy_Valor_Str("codigo", "signo", cod, *Data); }

int Tmonedas::doy_codigo_signo(const QString &signo)
{
    return ImpDataSet().Doy_Valor_Int("signo", "codigo", signo, *Data);
}

QString Tmonedas::doy_codigo_dgi(int codigo)
{
    return ImpDataSet().Doy_Valor_Str("codigo", "codigo_dgi", codigo, *Data);
}

int Tmonedas::doy_codigo_brou(const QString &nom)
{
    return ImpDataSet().Doy_Valor_Int("nombre", "cod_brou", nom, *Data);
}

int Tmonedas::doy_codigo_latu(const QString &nom)
{
    return ImpDataSet().Doy_Valor_Int("nombre", "cod_latu", nom, *Data);
}

int Tmonedas::doy_codigo_latu_por_cod(int cod) { return ImpDataSet().Doy_Valor_Int("codigo", "cod_latu", cod, *Data); }

QString Tmonedas::doy_nombre_latu(int codigo)
{
    return ImpDataSet().Doy_Valor_Str("cod_latu", "nombre", codigo, *Data);
}

QString Tmonedas::doy_codigo_dna(int codigo) { return ImpDataSet().Doy_Valor_Str("codigo", "cod_dna", codigo, *Data); }

QString Tmonedas::doy_codigo_externo(int codigo)
{
    return ImpDataSet().Doy_Valor_Str("codigo", "CodExterno", codigo, *Data);
}

int Tmonedas::doy_codigo_por_externo(const QString &letras)
{
    return ImpDataSet().Doy_Valor_Int("CodExterno", "codigo", letras, *Data);
}

orv::ListaCombo Tmonedas::cargo_combo() { return ImpDataSet().cargo_combo_nombre(*Data); }

// The currencies whose column passes the test, in the list's order; the
// combo is emptied first and left with none selected.
orv::ListaCombo Tmonedas::cargo_combo_si(const QString &campo, bool (*pasa)(int))
{
    // activa is false when the list could not be read; the guard throws instead of returning an
    // empty combo.
    if (!Data->activa)
        throw lista_sin_leer();
    orv::ListaCombo l;
    // The walk moves the shared list's cursor and leaves it at the end, which getData's users will
    // also see.
    for (Data->First(); !Data->Eof(); Data->Next())
        if (pasa(Data->FieldByName(campo)->AsInteger()))
            l.agrego(Data->FieldByName("nombre")->AsString(), Data->FieldByName("codigo")->AsInteger());
    return l;
}

orv::ListaCombo Tmonedas::cargo_monedas_fact()
{
    // Only rows whose Mone_fact is exactly 1.
    return cargo_combo_si("Mone_fact", [](int v) { return v == 1; });
}

orv::ListaCombo Tmonedas::cargo_combo_latu()
{
    // Only currencies that have a positive LATU code.
    return cargo_combo_si("cod_latu", [](int v) { return v > 0; });
}

QStringList Tmonedas::Cargo_Grid()
{
    if (!Data->activa)
        throw lista_sin_leer();
    QStringList nombres;
    for (Data->First(); !Data->Eof(); Data->Next())
        if (Data->FieldByName("codigo")->AsInteger() != dolar)
            nombres << Data->FieldByName("nombre")->AsString();
    return nombres;
}

QStringList Tmonedas::cargo_stringGrig_arbitrajes()
{
    QStringList nombres;
    // Reads the table rather than the list, so the column keeps its stored name moneda and any
    // change not yet in the list is already included.
    abro(cons, {"select moneda from D0000010 where codigo <> 840 order by moneda"});
    for (; !cons.Eof(); cons.Next())
        nombres << cons.FieldByName("moneda").AsString();
    // The query is closed so the next statement on cons starts from a closed query.
    cons.Close();
    return nombres;
}

orv::FilasLista Tmonedas::listoCodigoDescripcion()
{
    // Also read from the table, ordered by the stored name.
    return filas_lista(cons, {"select codigo, moneda from D0000010", "order by moneda"}, {"codigo", "moneda"});
}

void Tmonedas::setFacturacion(int codigo)
{
    // This only sets the flag; other currencies keep theirs, so clearing them all is
    // limpioFacturacion's job.
    ejecuto(cons, {"Update D0000010", "set mone_fact = 1", "Where codigo=" + QString::number(codigo)});
    leo_lista();
}

void Tmonedas::limpioFacturacion()
{
    // The always-true condition makes the update reach every row.
    ejecuto(cons, {"Update D0000010", "set mone_fact = 0", "where 1=1"});
    leo_lista();
}

void Tmonedas::set_codigo_externo(int codigo, const QString &cod_externo)
{
    ejecuto(cons, {"Update D0000010", "set CodExterno=" + cons.StrQuoted(cod_externo),
                   "Where codigo=" + QString::number(codigo)});
    // The list is not read again here, so doy_codigo_externo keeps answering the old value until
    // leo_lista runs.
    cons.Close();
}
