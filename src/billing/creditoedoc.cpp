// SPDX-License-Identifier: LicenseRef-Orvelina
// The credit note as an electronic document: its CFE filled from the note
// and posted through the envelope.
#include "billing/credito.h"

#include "billing/cfecomun.h"
#include "billing/factura.h"
#include "billing/tablasdocumentos.h"
#include "common/error.h"
#include "data/sentencias.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/indicadoresfacturacion.h"
#include "masterdata/clientes.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"

#include <algorithm>

using sql::num;

namespace {

const QString kLetra = QLatin1String(letra_registro::Credito);

Dinero dinero(double x) { return Dinero::de_double(x); }

} // namespace

bool credito::cargo_EDocumento(EDocumento &d, bool numerar, QStringList *avisos)
{
    if (!v_.clientes || !v_.config || !v_.monedas || !v_.paises || !v_.cambio || !v_.numeracion)
        throw EOrvError(QStringLiteral("Faltan objetos para armar el CFE de la nota de credito"));
    const efactConfig &config = *v_.config;
    clientes &cli = *v_.clientes;

    // 1-3. The type by the receiver, the credited documents' by the type.
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    d.DireccionMail = cli.mailFact();
    d.Siempre_Envia_Receptor = config.Siempre_envia_receptor;
    // A note in the register goes out again as the CFE it was registered
    // as, whatever the client's document is today.
    const QString registrado = tipo_cfe_registrado(*v_.numeracion, kLetra, codigo);
    const bool conRut = !registrado.isEmpty() && es_tipo_interno(TipoCFE)
                            ? tipo_cfe_posteado(TipoCFE, true) == registrado
                            : tipo_doc_receptor(cli) == 2;
    const QString tipoCfe = registrado.isEmpty() ? tipo_cfe_posteado(TipoCFE, conRut) : registrado;
    d.TipoCFE = tipoCfe;
    d.Referencia = QString::number(numero);

    // 5. A note in the register goes out with its registered number and
    // CAE; one without a number gets it only when asked, stored with it.
    Numeracion_EDoc n;
    n.Tipo = kLetra;
    n.Codigo = codigo;
    n.TipoDoc = tipoCfe;
    n.TipoRango = TipoCFE;
    n.Fecha = fecha.date();
    if (!numeracion_del_envio(
            *v_.numeracion, cons.Database, n, numerar, config,
            [&] {
                if (numero != 0)
                    return;
                numero = n.NroDoc;
                Serie = n.Serie;
                salvo_numeracion(codigo, numero, Serie, TipoCFE);
                d.Referencia = QString::number(numero);
            },
            avisos))
        return false;

    // 6.
    lleno_numeracion(d, n);
    d.fecha = fecha.date();
    d.Sucursal_Codigo = config.sucursal;
    d.Tipo_moneda = v_.monedas->doy_codigo_dgi(moneda);
    d.Forma_Pago = 2;
    // Due on its own date: the CFE a note goes out as, and its PDF, are the
    // same whatever day it is sent, and when it is sent again under its
    // number.
    d.Fecha_Vencimiento = d.fecha;
    lleno_emisor(d, config);
    lleno_receptor(d, cli, *v_.paises);
    if (es_exportacion(tipoCfe))
        lleno_exportacion(d, cli);
    d.Tipo_cambio =
        cfe::a_fijo4(v_.cambio->doy_valor_Cotizacion(fecha.date().startOfDay(), v_.monedas->doy_nombre(moneda)));
    d.empresa = empresa;

    // Lines, complement, references, addenda.
    lleno_lineas(d);
    if (v_.empresa)
        agrego_complemento(d, tipoCfe, empresa, *v_.empresa, *v_.paises, config.rut);
    lleno_referencias(d, conRut);
    for (const QString &a : std::as_const(adenda))
        d.Adenda.add()->Texto = a;
    return true;
}

void credito::lleno_exportacion(EDocumento &d, const clientes &cli)
{
    // An export note takes back an export sale: its CFE carries the sale
    // clause, mode and transport way of the invoice it credits, without
    // which the export CFE is not valid.
    for (const item_credito &l : items) {
        if (l.CodFact <= 0)
            continue;
        QString clausula;
        int modVenta = 0, viaTransp = 0;
        if (sql::abro(cons, {QStringLiteral("select ClausulaVenta, ModVenta, Via_Transp from ") + tablasdoc::facturas(),
                             QStringLiteral("where codigo=") + num(l.CodFact)})) {
            clausula = cons.FieldByName(QStringLiteral("ClausulaVenta")).AsString().trimmed();
            modVenta = cons.FieldByName(QStringLiteral("ModVenta")).AsInteger();
            viaTransp = cons.FieldByName(QStringLiteral("Via_Transp")).AsInteger();
        }
        cons.Close();
        if (clausula.isEmpty())
            continue;
        d.Clausula_Venta = clausula;
        d.ModVenta = modVenta;
        d.Via_Transp = viaTransp;
        d.Departamento_Receptor = cli.departamento();
        return;
    }
}

void credito::lleno_referencias(EDocumento &d, bool conRut)
{
    // Each line names the invoice it credits, with that invoice's series. A
    // credited debit note is named as the debit note it went out as: the
    // type the note's own type credits is the invoices', and its number
    // there is another document.
    const QString acreditado = tipo_acreditado(d.TipoCFE);
    QList<Referencia> refs;
    for (const item_credito &l : items) {
        QString tipoFact = l.tipoCFE, serieFact = l.serie;
        int numeroFact = l.Numero;
        if (l.CodFact > 0 && (numeroFact == 0 || serieFact.isEmpty() || tipoFact.isEmpty()) && v_.factura)
            v_.factura->datos_CFE(l.CodFact, tipoFact, serieFact, numeroFact);
        Referencia r;
        if (factura::esNotaDeDebito(tipoFact))
            r.TipoDoc = tipo_cfe_posteado(tipoFact, conRut);
        else
            r.TipoDoc = acreditado.isEmpty() ? tipoFact : acreditado;
        r.Serie = serieFact.isEmpty() ? QStringLiteral("A") : serieFact;
        r.Numero = numeroFact;
        refs << r;
    }
    // The writer drops the references past the 40th: an invoice first
    // credited there would go unnamed.
    if (refs.size() > EReferencias::kMaximo) {
        QList<Referencia> unicas;
        for (const Referencia &r : std::as_const(refs))
            if (std::none_of(unicas.cbegin(), unicas.cend(), [&](const Referencia &u) {
                    return u.TipoDoc == r.TipoDoc && u.Serie == r.Serie && u.Numero == r.Numero;
                }))
                unicas << r;
        refs = unicas;
    }
    for (const Referencia &r : std::as_const(refs))
        *d.Referencias.add() = r;
}

void credito::lleno_lineas(EDocumento &d)
{
    // The rates of the note's date.
    const auto tasa = [&](int indicador, int fija) {
        return v_.indicadores ? dinero(v_.indicadores->doy_tasa(indicador, fecha.date())) : Dinero(fija);
    };
    d.Tasa_minima_iva = tasa(2, 10).a_fijo(4);
    d.Tasa_basica_iva = tasa(3, 22).a_fijo(4);
    int i = 0;
    for (const item_credito &l : items) {
        ELinea *e = d.Lineas.add();
        e->Nro_Linea = ++i;
        e->nombre_del_producto = l.descripcion;
        e->cantidad = l.cantidad_de_linea();
        e->precio_unitario = l.precio_de_linea();
        e->Monto_Item = dinero(l.importe);
        e->unidad_de_medida = QStringLiteral("N/A");
        e->Indicador_de_facturacion = l.importe <= 0 ? 5 : l.ivaIndicador;
    }
}

QString credito::tipo_cfe() { return tipo_cfe_para(TipoCFE, v_.clientes, cliente); }

ESobre::Envio credito::Envio_Dgi(bool numerar)
{
    if (!v_.sobre)
        throw EOrvError(QStringLiteral("Falta el sobre de los CFE"));
    QStringList avisos;
    ultimoEnvio = v_.sobre->envio_documento([&](EDocumento &d) { return cargo_EDocumento(d, numerar, &avisos); }, true);
    ultimoEnvio.informes = avisos + ultimoEnvio.informes;
    return ultimoEnvio;
}
