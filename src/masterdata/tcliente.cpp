// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tcliente.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

// Only a 1 marks a client inactive: the transport program, which shares the
// table, and the bare row of a key leave the flag empty.
QString TCliente::activo() { return QStringLiteral("(inactivo is null or inactivo <> 1)"); }

TCliente::TCliente(DBConn *db) : cons(db)
{
    // Another workstation may be making the table at the same moment: its
    // failures are passed over, as a later statement tells what is missing.
    sin_error([this] { aseguro_tabla(cons, tablas::iclientes); });
    // The query is closed whether or not the table was made, so the object starts with no result
    // set open.
    cons.Close();
}

Campos TCliente::campos()
{
    // The telefono column maps to NumeroTelefono. This list serves cargo_fila, actualizo_fila and
    // reinicio alike.
    return {tablas::iclientes,
            {{"codigo", Codigo},
             {"nombre", Nombre},
             {"direccion", Direccion},
             {"numerodocumento", NumeroDocumento},
             {"tipodocumento", TipoDocumento},
             {"tipodocumentoDGI", TipoDocumentoDGI},
             {"inactivo", Inactivo},
             {"numerodocumentoefact", NumeroDocumentoEFact},
             {"pais", Pais},
             {"telefono", NumeroTelefono}}};
}

void TCliente::inicializo() { campos().reinicio(); }

bool TCliente::cargo(int codigo) { return cargo_fila(cons, campos(), {"where codigo=" + num(codigo)}); }

// Loads by name, like cargo_nombre; inactive clients are found too, as DoyCodigo does not filter
// on activo().
bool TCliente::cargo(const QString &nombre) { return cargo(DoyCodigo(nombre)); }

bool TCliente::cargo_nombre(const QString &nombre) { return cargo(DoyCodigo(nombre)); }

// Matches on the number alone, whatever the document type.
bool TCliente::cargo_nro_doc(const QString &numero) { return cargo(DoyCodigoPorNroDoc(numero)); }

bool TCliente::cargo(int tipoDocumento, const QString &numero)
{
    return cargo(DoyCodigoPorTipoYNroDoc(tipoDocumento, numero));
}

bool TCliente::salvo()
{
    if (Codigo == 0)
        Codigo = cons.ProximoCodigo("iclientes", 0, "CODIGO");
    // Without a key the UPDATE would write into whatever rows hold code 0.
    return Codigo != 0 && sin_error([this] { actualizo_fila(cons, campos()); });
}

int TCliente::DoyCodigo(const QString &nombre)
{
    // Inactive clients are found as well as active ones.
    return doy_entero(cons, {"select codigo from iclientes", "where nombre=" + cons.StrQuoted(nombre)});
}

int TCliente::DoyCodigoPorNroDoc(const QString &numero)
{
    return doy_entero(cons, {"select codigo from iclientes", "where numerodocumento=" + cons.StrQuoted(numero)});
}

int TCliente::DoyCodigoPorTipoYNroDoc(int tipoDocumento, const QString &numero)
{
    return doy_entero(cons, {"select codigo from iclientes", "where tipodocumento=" + num(tipoDocumento),
                             "and numerodocumento=" + cons.StrQuoted(numero)});
}

QString TCliente::DoyNombrePorCodigo(int codigo)
{
    return doy_texto(cons, {"select nombre from iclientes", "where codigo=" + num(codigo)});
}

QString TCliente::DoyDireccionPorCodigo(int codigo)
{
    return doy_texto(cons, {"select direccion from iclientes", "where codigo=" + num(codigo)});
}

int TCliente::DoyPaisPorCodigo(int codigo)
{
    return doy_entero(cons, {"select pais", "from iclientes", "where codigo=" + num(codigo)});
}

int TCliente::DoyTipoDocumentoPorCodigo(int codigo)
{
    return doy_entero(cons, {"select tipodocumento from iclientes", "where codigo = " + num(codigo)});
}

QString TCliente::DoyNumeroDocumentoPorCodigo(int codigo, int tipoDocumento)
{
    // The number is returned only when the stored document type matches the one asked for.
    return doy_texto(cons, {"select numeroDocumento from iclientes", "where codigo = " + num(codigo),
                            "and tipodocumento = " + num(tipoDocumento)});
}

QString TCliente::DoyNombrePorTipoYNroDoc(int tipoDocumento, const QString &numero)
{
    // The loaded client (Codigo) is left out, so this names a different client holding the same
    // document.
    return doy_texto(cons, {"select nombre from iclientes", "where tipodocumento=" + num(tipoDocumento),
                            "and numerodocumento=" + cons.StrQuoted(numero), "and codigo<>" + num(Codigo)});
}

// One above the highest code: with a highest code of 41 it gives 42.
int TCliente::doy_proximo_codigo() { return doy_entero(cons, {"select max(codigo) from iclientes"}) + 1; }

// Checks against the loaded client's code, so its own row never counts as a clash.
bool TCliente::existe_nombre(const QString &nombre) { return existe_nombre(Codigo, nombre); }

bool TCliente::existe_nombre(int codigo, const QString &nombre)
{
    // Only active clients with another code count as holding the name.
    return hay_fila(cons, {"select codigo from iclientes", "where nombre=" + cons.StrQuoted(nombre),
                           "and codigo<>" + num(codigo), "and " + activo()});
}

bool TCliente::existe_tipoNumeroDocumento(int codigo, int tipoDocumento, const QString &numero)
{
    // The same rule for a type and number pair: inactive clients and the row with code codigo do
    // not clash.
    return hay_fila(cons, {"select codigo from iclientes", "where numerodocumento=" + cons.StrQuoted(numero),
                           "and tipodocumento=" + num(tipoDocumento), "and codigo<>" + num(codigo), "and " + activo()});
}

orv::ListaCombo TCliente::cargo_combo(bool todos)
{
    QStringList l{"select nombre, codigo  from iclientes",
                  "where ((nombre is not null) and (nombre>" + cons.StrQuoted(QString()) + "))"};
    if (!todos)
        l << "and " + activo();
    l << "order by nombre";
    return lista_combo(cons, l, FormaCombo("nombre").codigo("codigo"));
}

orv::ListaCombo TCliente::cargo_combo_por_pais(int pais)
{
    // Only active clients are listed; a pais of 0 or below adds no country filter.
    QStringList l{"select codigo,nombre from iclientes", "where " + activo()};
    if (pais > 0)
        l << "and pais=" + num(pais);
    l << "order by nombre";
    return lista_combo(cons, l, FormaCombo("nombre").codigo("codigo"));
}

// Blank numbers are left out.
orv::ListaCombo TCliente::cargo_comboNumerosDeDocumento(bool todos)
{
    orv::ListaCombo l;
    QStringList lineas{"select numerodocumento, codigo from iclientes"};
    if (!todos)
        lineas << "where " + activo();
    for (abro(cons, lineas); !cons.Eof(); cons.Next()) {
        // Numbers are trimmed before the blank test and are shown trimmed.
        const QString numero = cons.FieldByName("numerodocumento").AsString().trimmed();
        if (!numero.isEmpty())
            l.agrego(numero, cons.FieldByName("codigo").AsInteger());
    }
    cons.Close();
    return l;
}

orv::FilasLista TCliente::cargo_lv(bool todos)
{
    orv::FilasLista filas;
    QStringList l{"select nombre, razonSocial, codigo from iclientes"};
    if (!todos)
        l << "where " + activo();
    // Each row's caption is razonSocial, falling back to nombre when that is blank. Rows stay
    // sorted by razonSocial, so the fallback rows sort where their blank value falls. The code
    // goes into the row as its data.
    l << "order by razonSocial";
    for (abro(cons, l); !cons.Eof(); cons.Next()) {
        const QString razon = cons.FieldByName("razonSocial").AsString();
        filas << orv::FilaLista{{razon.trimmed().isEmpty() ? cons.FieldByName("nombre").AsString() : razon},
                                orv::Marca::Ninguna,
                                cons.FieldByName("codigo").AsInteger()};
    }
    cons.Close();
    return filas;
}

bool TCliente::bajo(int codigo)
{
    // Marks the client inactive instead of deleting it, so the row stays but activo() filters it
    // out.
    return sin_error([&] { ejecuto(cons, {"update iclientes set inactivo = 1", "where codigo = " + num(codigo)}); });
}

bool TCliente::bajo(const QString &nombre)
{
    return sin_error([&] {
        // Every client with that name is marked, not only one.
        ejecuto(cons, {"update iclientes set inactivo = 1", "where nombre = " + cons.StrQuoted(nombre)});
    });
}

// Removes the row itself, unlike bajo, which only marks it inactive.
void TCliente::eliminar(int codigo) { ejecuto(cons, {"delete from iclientes where codigo = " + num(codigo)}); }

void TCliente::eliminar_porNombre(const QString &nombre)
{
    // Deletes every client row with that name, active or not.
    ejecuto(cons, {"delete from iclientes where nombre = " + cons.StrQuoted(nombre)});
}
