// SPDX-License-Identifier: LicenseRef-Orvelina
// The invoice as an electronic document: its CFE filled from the document,
// posted through the envelope, or laid out as the proforma's PDF.
#include "billing/factura.h"
#include "billing/tablasdocumentos.h"

#include "billing/cfecomun.h"
#include "common/archivos.h"
#include "common/error.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "efactura/calculosdocumento.h"
#include "efactura/clasescfe.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/empresa.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tmonedas.h"
#include "report/pdfefact.h"

#include <QDir>

using sql::num;

namespace {

const QString kLetra = QLatin1String(letra_registro::Factura);

Dinero dinero(double x) { return Dinero::de_double(x); }

bool es_resguardo(const QString &tipo) { return tipo == QLatin1String("182"); }

} // namespace

bool es_tipo_propio_de_factura(const QString &tipo)
{
    for (const char *t : {"F01", "F02", "D01", "D02"})
        if (tipo == QLatin1String(t))
            return true;
    return false;
}

QString factura::tipo_cfe() { return tipo_cfe_para(TipoCFE, v_.clientes, cliente); }

// ---------------------------------------------------------------- the lines and totals

void factura::lleno_lineas(EDocumento &d, const QString &tipoCfe)
{
    const bool porCantidad = importes_por_cantidad();
    d.Tasa_minima_iva = tasa_indicador(2).a_fijo(4);
    d.Tasa_basica_iva = tasa_indicador(3).a_fijo(4);
    int n = 0;
    for (const item_factura &l : *this) {
        ELinea *e = d.Lineas.add();
        e->Nro_Linea = ++n;
        e->nombre_del_producto = l.concepto;
        const Dinero cantidad = l.Cantidad > 0 ? dinero(l.Cantidad) : Dinero(1);
        const Dinero importe = dinero(l.importe);
        e->cantidad = cantidad;
        e->precio_unitario = porCantidad ? importe : importe / cantidad;
        e->Monto_Item = porCantidad ? cantidad * importe : importe;
        e->unidad_de_medida = l.Unidad.isEmpty() ? QStringLiteral("N/A") : l.Unidad;
        if (es_resguardo(tipoCfe))
            e->Indicador_de_facturacion = l.TasaIVA != 0 ? 9 : 0;
        else
            e->Indicador_de_facturacion = l.importe <= 0 ? 5 : l.ivaIndicador;
        if (!l.CodRet.trimmed().isEmpty()) {
            RetencPercep *r = e->Retenciones_Percepciones.add();
            r->CodRet = l.CodRet;
            r->Tasa = dinero(l.tasaRet);
            r->MntSujetoaRet = dinero(l.MntSujetoaRet);
            r->ValRetPerc = dinero(l.ValRetPerc);
        }
    }
}

Dinero factura::total_del_cfe()
{
    EDocumento d;
    d.TipoCFE = TipoCFE;
    lleno_lineas(d, TipoCFE);
    d.calculo_totales_iva();
    return es_resguardo(TipoCFE) ? CalculosEnvioDGI.MntTotRetenido() : CalculosEnvioDGI.MntPagar();
}

// ---------------------------------------------------------------- filling the CFE

bool factura::cargo_EDocumento(EDocumento &d, bool numerar, QStringList *avisos)
{
    if (!v_.clientes || !v_.config || !v_.monedas || !v_.paises || !v_.cambio || !v_.numeracion)
        throw EOrvError(QStringLiteral("Faltan objetos para armar el CFE de la factura"));
    const efactConfig &config = *v_.config;
    clientes &cli = *v_.clientes;

    // 1-2.
    if (v_.configuracion) {
        d.ignorarCeroEnImpresionCantidad = v_.configuracion->NoImprimirCeroEnCantidades;
        d.ignorarCeroEnImpresionLineas = v_.configuracion->NoImprimirCeroEnLineas;
    }
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    d.DireccionMail = cli.mailFact();
    d.Siempre_Envia_Receptor = config.Siempre_envia_receptor;

    // 3-4. The type by the receiver's tax-authority document; the kinds the
    // program numbers itself carry their own CAE data. One in the register
    // goes out again as the CFE it was registered as, whatever the client's
    // document is today.
    const int tipoReceptor = tipo_doc_receptor(cli);
    const QString registrado = tipo_cfe_registrado(*v_.numeracion, kLetra, codigo);
    const QString tipoCfe = !registrado.isEmpty() ? registrado : tipo_cfe_posteado(TipoCFE, tipoReceptor == 2);
    d.TipoCFE = tipoCfe;
    Numeracion_EDoc n;
    n.Tipo = kLetra;
    n.Codigo = codigo;
    n.TipoDoc = tipoCfe;
    n.TipoRango = TipoCFE;
    n.Fecha = fecha.date();
    if (es_tipo_propio_de_factura(TipoCFE)) {
        n.NroDoc = numero;
        n.Serie = QStringLiteral("A");
        n.CaeId = QStringLiteral("90") + QDate::currentDate().toString(QStringLiteral("yy")) + QStringLiteral("000") +
                  tipoCfe + u'0';
        n.CaeDesde = 1;
        n.CaeHasta = 100000;
        n.venc = QString::number(QDate::currentDate().addDays(365).year()) + QStringLiteral("-12-31");
    }
    d.Referencia = QString::number(numero);

    // 5. A document in the register goes out with its registered number and
    // CAE; one without a number gets it only when asked, stored with it.
    if (!numeracion_del_envio(
            *v_.numeracion, cons.Database, n, numerar, config,
            [&] {
                if (numero != 0)
                    return;
                numero = n.NroDoc;
                Serie = n.Serie;
                sql::ejecuto(cons, {QStringLiteral("update ") + tablasdoc::facturas() + QStringLiteral(" set"),
                                    QStringLiteral("numero=") + num(numero) + u',',
                                    QStringLiteral("serie=") + cons.StrQuoted(Serie),
                                    QStringLiteral("where codigo=") + num(codigo)});
            },
            avisos))
        return false;

    // 6.
    lleno_numeracion(d, n);
    d.fecha = fecha.date();
    d.Sucursal_Codigo = config.sucursal;
    d.Tipo_moneda = v_.monedas->doy_codigo_dgi(moneda);

    // 7-8.
    if (es_resguardo(tipoCfe)) {
        d.Forma_Pago = 0;
    } else {
        d.Forma_Pago = formaPago + 1;
        d.Fecha_Vencimiento = vencimiento.date();
    }
    if (lleva_exportacion(tipoCfe)) {
        d.ModVenta = ModVenta;
        d.Clausula_Venta = ClausulaVenta;
        d.Via_Transp = Via_Transp;
        d.Departamento_Receptor = cli.departamento();
    }

    // 9-10.
    lleno_emisor(d, config);
    lleno_receptor(d, cli, *v_.paises);
    d.Nro_Identificador_Compra = CompraID;

    // 11. Rates of the document's date.
    const double cambio = v_.cambio->doy_valor_Cotizacion(fecha.date().startOfDay(), v_.monedas->doy_nombre(moneda));
    d.Tipo_cambio = cfe::a_fijo4(cambio);
    d.empresa = empresa;

    // 12. Documents issued on behalf of a third party name it.
    if (v_.empresa)
        agrego_complemento(d, tipoCfe, empresa, *v_.empresa, *v_.paises, config.rut);

    // 13-16.
    lleno_lineas(d, tipoCfe);
    if (es_resguardo(tipoCfe))
        for (const item_factura &l : *this)
            if (l.TasaIVA > 0) {
                Referencia *r = d.Referencias.add();
                r->TipoDoc = QStringLiteral("182");
                r->Serie = QStringLiteral("A");
                r->Numero = static_cast<int>(l.TasaIVA);
            }
    for (const QString &a : std::as_const(adenda))
        d.Adenda.add()->Texto = a;
    // A document of an internal kind went out as the CFE type of its
    // receiver, the only type the tax authority knows it by; the receiver
    // is this note's own, whose family the note went out in.
    const bool conRut = es_tipo_interno(TipoCFE) ? tipo_cfe_posteado(TipoCFE, true) == tipoCfe : tipoReceptor == 2;
    for (Referencia r : referencias) {
        if (!r.Ref_Global)
            r.TipoDoc = tipo_cfe_posteado(r.TipoDoc, conRut);
        *d.Referencias.add() = r;
    }
    return true;
}

// ---------------------------------------------------------------- sending

ESobre::Envio factura::Envio_Dgi(bool numerar)
{
    if (!v_.sobre || !v_.config)
        throw EOrvError(QStringLiteral("Falta el sobre de los CFE"));
    efactConfig &config = *v_.config;
    QStringList avisos;
    ultimoEnvio = v_.sobre->envio_documento(
        [&](EDocumento &d) {
            if (!cargo_EDocumento(d, numerar, &avisos))
                return false;
            d.Imprimir_Guion = config.imprimir_guion;
            d.caracteres_por_linea = v_.configuracion ? v_.configuracion->caractlinea : 0;
            return true;
        },
        config.ajustarAdenda);
    ultimoEnvio.informes = avisos + ultimoEnvio.informes;
    return ultimoEnvio;
}

// ---------------------------------------------------------------- the proforma's PDF

EDocumento &factura::creo_EDocumento(bool numerar)
{
    if (!v_.sobre || !v_.config)
        throw EOrvError(QStringLiteral("Falta el sobre de los CFE"));
    const efactConfig &config = *v_.config;
    ESobre &sobre = *v_.sobre;
    sobre.DirPdf = config.dirPdf;
    sobre.Clear();
    EDocumento &d = *sobre.add();
    d.ItemConDescuentoIncluido = true;
    d.anchoRenglon = config.anchoRenglon;
    d.sizeCmBase = config.sizeCmBase;
    d.sizeCmPixelBase = config.sizeCmPixelBase;
    d.Indic_Montos_Brutos = 0;
    QStringList avisos;
    if (!cargo_EDocumento(d, numerar, &avisos))
        throw EOrvError((avisos << QStringLiteral("No se pudo cargar EDocumento")).join(u'\n'));
    if (proforma && numero == 0) {
        d.Numero = codigo;
        d.Serie.clear();
        d.proforma = true;
        // Unnumbered, it has no CAE: not even the one of the program's own
        // making that a kind it numbers itself would carry.
        d.Cae_Id.clear();
        d.CaeNroDesde = 0;
        d.CaeNroHasta = 0;
        d.CaeFechaVenc.clear();
    }
    return d;
}

void factura::armo_pdf_proforma(const QString &carpeta, EDocumento &Edoc, bool abrir)
{
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        throw EOrvError(QStringLiteral("Error al crear pdf. El directorio ") + carpeta + QStringLiteral(" no existe"));
    const QString nombre =
        Edoc.proforma || Edoc.Numero <= 0 ? QStringLiteral("PROFORMA.pdf") : ESobre::Nombre_Pdf(Edoc);
    const QString archivo = QDir(carpeta).filePath(nombre);
    // The PDF prints the totals of the CFE: counted here, with no call to
    // the service (a draft needs no receiver threshold).
    Edoc.calculo_totales_iva();
    if (!Edoc.armo_PDF(archivo, *v_.sobre->Pdf, false, -1, false, v_.sobre->fuentes_pdf())) {
        const QString &porque = v_.sobre->Pdf->error; // a file there that could not be replaced
        throw EOrvError((porque.isEmpty() ? QString() : porque + u'\n') +
                        QStringLiteral("Error al intentar crear pdf"));
    }
    if (abrir)
        abro_archivo(archivo);
}
