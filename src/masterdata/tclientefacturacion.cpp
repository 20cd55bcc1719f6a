// SPDX-License-Identifier: LicenseRef-Orvelina
#include "masterdata/tclientefacturacion.h"

#include "data/sentencias.h"
#include "data/transaccion.h"
#include "masterdata/patron.h"

using namespace patron;
using namespace sql;

TClienteFacturacion::TClienteFacturacion(DBConn *db) : TCliente(db), consFacturacion(db)
{
    TImpQuery &q = consFacturacion;
    if (!sondeo(q, {"select codigo from iclientesAdendas", "where codigo=0"})) {
        ejecuto_cada_ignorando(q, {{"create table iclientesAdendas(", "codigo integer", ",orden integer",
                                    ",texto varchar(240)", ")"},
                                   {"create unique index iclientesAdendasPX on iclientesAdendas (codigo,orden)"}});
    }
    if (!sondeo(q, {"select tipoDocumentoPDF from iclientes", "where codigo=0"}))
        ejecuto(q, {"alter table iclientes add tipoDocumentoPDF varchar(240)"});
    // Every billing load and save reads these two, and older client tables
    // were shipped without them.
    if (!sondeo(q, {"select diasCredito from iclientes", "where codigo=0"}))
        ejecuto(q, {"alter table iclientes add diasCredito integer"});
    if (!sondeo(q, {"select razonSocial from iclientes", "where codigo=0"}))
        ejecuto(q, {"alter table iclientes add razonSocial varchar(240)"});
    q.Close();
}

void TClienteFacturacion::inicializo()
{
    TCliente::inicializo();
    diasCredito = 0;
    razonSocial.clear();
    FAdenda.clear();
    TipoDocumentoPDF.clear();
}

bool TClienteFacturacion::cargo(int codigo, bool conAdenda)
{
    if (!TCliente::cargo(codigo))
        return false;
    TImpQuery &q = consFacturacion;
    if (abro(q, {"SELECT diasCredito, razonSocial,tipoDocumentoPDF", "FROM iclientes",
                 "WHERE codigo = " + num(codigo)})) {
        diasCredito = q.FieldByName("diasCredito").AsInteger();
        razonSocial = q.FieldByName("razonSocial").AsString();
        TipoDocumentoPDF = q.FieldByName("tipoDocumentoPDF").AsString();
    }
    if (conAdenda) {
        abro(q, {"SELECT texto", "FROM iclientesAdendas", "WHERE codigo = " + num(codigo), "ORDER BY orden"});
        while (!q.Eof()) {
            FAdenda << q.FieldByName("texto").AsString();
            q.Next();
        }
    }
    q.Close();
    return true;
}

bool TClienteFacturacion::cargo(const QString &nombre, bool conAdenda)
{
    return cargo(DoyCodigo(nombre), conAdenda);
}

bool TClienteFacturacion::cargo(int tipoDocumento, const QString &numero, bool conAdenda)
{
    return cargo(DoyCodigoPorTipoYNroDoc(tipoDocumento, numero), conAdenda);
}

bool TClienteFacturacion::cargoPorRazonSocial(const QString &razon, bool conAdenda)
{
    return cargo(DoyCodigoPorRazonSocial(razon, false), conAdenda);
}

bool TClienteFacturacion::salvo(bool conAdenda)
{
    if (!TCliente::salvo())
        return false;
    TImpQuery &q = consFacturacion;
    try {
        ejecuto(q, {"UPDATE iclientes SET", "diasCredito = " + num(diasCredito),
                    ",razonSocial = " + q.StrQuoted(razonSocial), ",tipoDocumentoPDF=" + q.StrQuoted(TipoDocumentoPDF),
                    "WHERE codigo = " + num(Codigo)});
        if (conAdenda)
            salvo_adenda();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TClienteFacturacion::salvo_adenda()
{
    TImpQuery &q = consFacturacion;
    Transaccion transaccion(q.Database);
    ejecuto(q, {"DELETE", "FROM iclientesAdendas", "WHERE codigo = " + num(Codigo)});
    for (int i = 0; i < FAdenda.size(); ++i) {
        ejecuto(q, {"INSERT INTO iclientesAdendas", "(codigo,orden,texto)", "VALUES (",
                    num(Codigo) + "," + num(i) + "," + q.StrQuoted(FAdenda[i]), ")"});
    }
    transaccion.confirmo();
}

int TClienteFacturacion::DoyCodigoPorRazonSocial(const QString &razon, bool inactivos)
{
    return doy_entero(consFacturacion, {"select codigo", "from iclientes",
                                        "where razonSocial=" + consFacturacion.StrQuoted(razon),
                                        "and inactivo = " + num(inactivos ? 1 : 0)});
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
    for (const QChar c : NumeroDocumento)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    NumeroDocumento = digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

QString TClienteFacturacion::Adenda() const
{
    QString texto;
    for (const QString &l : FAdenda)
        texto += l + QStringLiteral("\r\n");
    return texto;
}

void TClienteFacturacion::setAdenda(const QString &texto)
{
    FAdenda.clear();
    for (qsizetype i = 0; i < texto.size(); i += kLargoLineaAdenda)
        FAdenda << texto.mid(i, kLargoLineaAdenda);
}
