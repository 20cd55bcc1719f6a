// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tclientefacturacion.h"

#include "data/campos.h"
#include "data/sentencias.h"
#include "data/tablas.h"
#include "data/transaccion.h"

using namespace sql;

// The adenda table is created when missing; sin_error keeps a failure there from stopping
// construction, and the query is closed afterwards in either case.
TClienteFacturacion::TClienteFacturacion(DBConn *db) : TCliente(db), consFacturacion(db)
{
    sin_error([this] { aseguro_tabla(consFacturacion, tablas::iclientesAdendas); });
    consFacturacion.Close();
}

// These billing columns are bound to the held members. cargo_fila reads them into the members,
// actualizo_fila writes them back, and reinicio clears them, so adding a column here covers load,
// save and reset together.
Campos TClienteFacturacion::campos_facturacion()
{
    return {tablas::iclientes,
            {{"codigo", Codigo},
             {"diasCredito", diasCredito},
             {"razonSocial", razonSocial},
             {"tipoDocumentoPDF", TipoDocumentoPDF}}};
}

void TClienteFacturacion::inicializo()
{
    TCliente::inicializo();
    campos_facturacion().reinicio();
    FAdenda.clear();
}

bool TClienteFacturacion::cargo(int codigo, bool conAdenda)
{
    // When the base load fails, no billing column or adenda line is read, so those members keep
    // their previous values.
    if (!TCliente::cargo(codigo))
        return false;
    TImpQuery &q = consFacturacion;
    cargo_fila(q, campos_facturacion(), {"WHERE codigo = " + num(codigo)});
    // Without conAdenda, FAdenda is not touched by this load.
    if (conAdenda) {
        // The stored lines replace the held ones: a second load must not
        // double them (nor a save after it store them twice).
        FAdenda.clear();
        // The lines are read in their stored orden, which is the order salvo_adenda wrote them, so
        // Adenda() joins them back in the order they were cut.
        for (abro(q, {"SELECT texto", "FROM iclientesAdendas", "WHERE codigo = " + num(codigo), "ORDER BY orden"});
             !q.Eof(); q.Next())
            FAdenda << q.FieldByName("texto").AsString();
    }
    q.Close();
    return true;
}

// The name resolves to a code first (0 when no row matches), and the base load decides what that
// code gives.
bool TClienteFacturacion::cargo(const QString &nombre, bool conAdenda) { return cargo(DoyCodigo(nombre), conAdenda); }

bool TClienteFacturacion::cargo(int tipoDocumento, const QString &numero, bool conAdenda)
{
    return cargo(DoyCodigoPorTipoYNroDoc(tipoDocumento, numero), conAdenda);
}

bool TClienteFacturacion::cargoPorRazonSocial(const QString &razon, bool conAdenda)
{
    // Only active clients are searched, because inactivos is false.
    return cargo(DoyCodigoPorRazonSocial(razon, false), conAdenda);
}

bool TClienteFacturacion::salvo(bool conAdenda)
{
    // The base save runs first so that a new client has its Codigo reserved before the billing
    // columns and lines are written under it.
    if (!TCliente::salvo())
        return false;
    return sin_error([&] {
        actualizo_fila(consFacturacion, campos_facturacion());
        if (conAdenda)
            salvo_adenda();
    });
}

void TClienteFacturacion::salvo_adenda()
{
    // All stored lines for the code are deleted, then each held line is inserted with its index as
    // orden (0, 1, 2…). confirmo is reached only after every insert succeeds.
    TImpQuery &q = consFacturacion;
    Transaccion transaccion(q.Database);
    ejecuto(q, {"DELETE", "FROM iclientesAdendas", "WHERE codigo = " + num(Codigo)});
    for (int i = 0; i < FAdenda.size(); ++i)
        inserto_fila(q, {tablas::iclientesAdendas,
                         {Campo::fijo("codigo", Codigo), Campo::fijo("orden", i), Campo::fijo("texto", FAdenda[i])}});
    transaccion.confirmo();
}

int TClienteFacturacion::DoyCodigoPorRazonSocial(const QString &razon, bool inactivos)
{
    return doy_entero(consFacturacion,
                      {"select codigo", "from iclientes", "where razonSocial=" + consFacturacion.StrQuoted(razon),
                       "and " + (inactivos ? QStringLiteral("inactivo = 1") : activo())});
}

int TClienteFacturacion::DoyDiasCreditoPorCodigo(int codigo)
{
    return doy_entero(consFacturacion, {"select diasCredito", "from iclientes", "where codigo=" + num(codigo)});
}

QString TClienteFacturacion::DoyRazonSocialPorCodigo(int codigo)
{
    return doy_texto(consFacturacion, {"select razonSocial", "from iclientes", "where codigo=" + num(codigo)});
}

void TClienteFacturacion::Normalizo_Cedula_para_DGI()
{
    if (TipoDocumento != tdRut)
        return;
    QString digitos;
    // Every non-digit is dropped. For example, "0212.345.678-90" gives "021234567890".
    for (const QChar c : NumeroDocumento)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    // Zeros padded in front go, but not those of the RUT's own twelve
    // digits: a RUT may begin with 0.
    const qsizetype escritos = digitos.size();
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    else if (escritos >= kCifrasRut)
        digitos = digitos.rightJustified(kCifrasRut, u'0');
    NumeroDocumento = digitos;
}

QString TClienteFacturacion::Adenda() const
{
    // The lines are pieces cut from one text, its own line breaks inside
    // them: joined as they are, the text comes back as it was set.
    return FAdenda.join(QString());
}

// A 500-character text becomes lines of 240, 240 and 20 characters.
void TClienteFacturacion::setAdenda(const QString &texto) { FAdenda = piezas(texto, kLargoLineaAdenda); }
