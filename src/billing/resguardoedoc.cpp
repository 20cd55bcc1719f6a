// SPDX-License-Identifier: LicenseRef-Orvelina
// The withholding receipt as an electronic document: its CFE 182 filled and
// posted through the envelope, its XML for outside providers, its PDF
// printed and mailed.
#include "billing/resguardo.h"

#include "billing/cfecomun.h"
#include "common/error.h"
#include "common/utilidades.h"
#include "data/sentencias.h"
#include "data/transaccion.h"
#include "efactura/clasescfe.h"
#include "efactura/edocumento.h"
#include "efactura/efactconfig.h"
#include "efactura/enumeracion.h"
#include "efactura/indicadoresfacturacion.h"
#include "efactura/numeroscfe.h"
#include "efactura/ws_factura.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/paises.h"
#include "masterdata/tipo_de_cambio.h"
#include "masterdata/tipo_doc.h"
#include "masterdata/tmonedas.h"

using sql::num;

namespace {

// The letter under which the register of electronic documents files receipts; a number is claimed
// under it, and the provider's number is read back under it.
const QString kLetra = QLatin1String(letra_registro::Resguardo);

Dinero dinero(double x) { return Dinero::de_double(x); }

// The type a receipt's PDF, mail and CFE go under.
QString tipo_enviado(const QString &tipo)
{
    // Maps the program's own type to the CFE type it is posted as: "" or "R01" gives "182", and
    // any other type, "182" included, comes back unchanged.
    return tipo.isEmpty() || tipo == QLatin1String(kTipoResguardoPropio) ? QLatin1String(kTipoResguardo) : tipo;
}

// One element of the provider XML.
QString hoja(const char *nombre, const QString &valor)
{
    // Wraps the value in an element of that name as given: hoja("Numero", "12") gives
    // "<Numero>12</Numero>"; callers pass texts through limpio first where they want accents
    // removed.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor);
}

// The receiver: the business name when it has one, its city as the
// department too; a RUT holder with no country is Uruguayan.
void lleno_receptor_del_resguardo(EDocumento &d, const clientes &cli, paises &p)
{
    // The common receiver fill runs first, so the overrides below replace what it set.
    lleno_receptor(d, cli, p);
    if (!cli.razonSocial.trimmed().isEmpty())
        d.Nombre_Receptor = cli.razonSocial;
    d.Departamento_Receptor = cli.ciudad;
    // Only fills a country the common fill left empty, and only for document type 2.
    if (d.Pais_Receptor.isEmpty() && d.Tipo_doc_Receptor == 2)
        d.Pais_Receptor = QStringLiteral("UY");
    d.cod_postal_receptor = cli.cod_post;
}

// Amounts and rates of the provider XML: 2 decimals, 15 wide.
QString monto15(const Dinero &x) { return QStringLiteral("%1").arg(x.texto(2), 15); }

} // namespace

// ---------------------------------------------------------------- the CFE

bool Resguardo::cargo_EDocumento(EDocumento &d, QStringList *avisos)
{
    // Every link used below is required; it throws before the shared client object is touched.
    if (!v_.clientes || !v_.config || !v_.monedas || !v_.paises || !v_.cambio || !v_.numeracion)
        throw EOrvError(QStringLiteral("Faltan objetos para armar el CFE del resguardo"));
    const efactConfig &config = *v_.config;
    clientes &cli = *v_.clientes;

    // 1-2. The receiver must be complete.
    cli.inicializo();
    // The client link is shared, so it is reset and reloaded with this receipt's client before
    // anything is read from it.
    cli.cargo_por_id(Cliente, false);
    // Each missing item reaches the lambda; with avisos null the texts are dropped. Returning
    // false here happens before any number is claimed.
    if (!cli.validar_datos_dgi([avisos](const QString &falta) {
            if (avisos)
                *avisos << falta;
        }))
        return false;
    d.Siempre_Envia_Receptor = config.Siempre_envia_receptor;
    d.DireccionMail = cli.mailFact();
    const QString tipo = tipo_enviado(TipoCFE);
    d.TipoCFE = tipo;
    d.CodCli = cli.codext;
    // Set now from the stored number; the claim below rewrites it when the receipt is numbered
    // during this fill.
    d.Referencia = QString::number(Nro);
    // A receipt numbered now is checked first as a save that numbers it:
    // numbered, a CFE its writer refuses could only be annulled.
    if (Nro == 0)
        if (const QString rechazo = no_admitido_en_el_cfe(true); !rechazo.isEmpty()) {
            // A receipt still unnumbered is refused before the register is touched, so no number
            // is spent on a CFE its writer would reject.
            if (avisos)
                *avisos << rechazo;
            return false;
        }

    // 3. A receipt numbered by the program goes out as 182 with its own
    // number; any other with the number of the register, claimed now from a
    // range when it has none.
    Numeracion_EDoc n;
    n.Tipo = kLetra;
    n.Codigo = Codigo;
    n.TipoDoc = tipo;
    n.Fecha = Fecha.date();
    // A receipt numbered by the program brings its own number and register data; any other has
    // NroDoc left for the register to fill.
    if (TipoCFE == QLatin1String(kTipoResguardoPropio)) {
        cae_propio(n);
        n.NroDoc = Nro;
    }
    // The lambda runs when a number was obtained; a receipt already numbered keeps its stored
    // number, and an unnumbered one stores the claimed number, series and type before the
    // reference is rewritten.
    if (!numeracion_del_envio(
            *v_.numeracion, Cons.Database, n, true, config,
            [&] {
                if (Nro != 0)
                    return;
                guardo_numeracion(n.NroDoc, n.Serie, n.TipoDoc);
                d.Referencia = QString::number(Nro);
            },
            avisos))
        return false;

    // 4. Header.
    lleno_numeracion(d, n);
    d.fecha = Fecha.date();
    d.Sucursal_Codigo = config.sucursal;
    d.Sucursal_Direccion = config.direccionSucursal;
    lleno_emisor(d, config);
    d.Tipo_moneda = v_.monedas->doy_codigo_dgi(Moneda);
    d.Forma_Pago = 0;

    // 5.
    lleno_receptor_del_resguardo(d, cli, *v_.paises);

    // 6.
    d.Tasa_minima_iva = Dinero(10).a_fijo(4);
    d.Tasa_basica_iva = Dinero(22).a_fijo(4);
    // The rate can be 0 when none is stored; sin_cotizacion refuses a foreign-currency receipt in
    // that case before it is numbered.
    d.Tipo_cambio = cfe::a_fijo4(cambio_del_cfe());

    // 7.
    lleno_lineas(d);

    // 8. References: the receipts annulled, the invoices named. An invoice
    // that cannot be named (the line dialog warned the clerk) goes as a
    // global reference with its number and series in words.
    const QString tipoFactura = QLatin1String(tipo_doc_receptor(cli) == 2 ? "111" : "101");
    // One line can add two references: the receipt it annuls and the invoice it names.
    for (const LineaResguardo &l : Lineas) {
        if (l.indFact == 9) {
            Referencia *r = d.Referencias.add();
            r->TipoDoc = QLatin1String(kTipoResguardo);
            r->Serie = l.SerieResguardo;
            r->Numero = l.NroResguardo;
        }
        // Trimmed before the test. For example, nro " 123 " with serie "b" is named as series "B",
        // number 123, while nro "ABC" with no series goes as the global text "Factura ABC".
        const QString nro = l.FacturaNro.trimmed(), serie = l.FacturaSerie.trimmed();
        if (l.seEnviaReferenciaDeFacturaADgi(nro, serie)) {
            Referencia *r = d.Referencias.add();
            r->TipoDoc = tipoFactura;
            r->Serie = serie.toUpper();
            r->Numero = nro.toInt();
        } else if (!nro.isEmpty() || !serie.isEmpty()) {
            Referencia *r = d.Referencias.add();
            r->Ref_Global = true;
            r->texto = QStringLiteral("Factura") + (nro.isEmpty() ? QString() : u' ' + nro) +
                       (serie.isEmpty() ? QString() : QStringLiteral(" Serie ") + serie);
        }
    }

    // 9.
    for (const QString &a : std::as_const(Adenda))
        d.Adenda.add()->Texto = a;
    return true;
}

// Used both for the CFE and by importes_fuera, so the amounts checked before numbering are exactly
// the ones sent.
void Resguardo::lleno_lineas(EDocumento &d) const
{
    // Lines, each with its retention.
    int i = 0;
    for (const LineaResguardo &l : Lineas) {
        ELinea *e = d.Lineas.add();
        e->Nro_Linea = ++i;
        e->nombre_del_producto = l.descripcion;
        // A quantity of 1 at a unit price equal to the amount makes each item's amount the amount
        // withheld.
        e->cantidad = Dinero(1);
        e->precio_unitario = dinero(l.importe);
        e->Monto_Item = dinero(l.importe);
        e->unidad_de_medida = QStringLiteral("N/A");
        e->Indicador_de_facturacion = l.indFact;
        // A retention is attached only when the code is not blank; sin_retenciones refuses a
        // receipt where every line lacks one.
        if (!l.codigo.trimmed().isEmpty()) {
            RetencPercep *r = e->Retenciones_Percepciones.add();
            r->CodRet = l.codigo.trimmed();
            r->Tasa = dinero(l.tasa);
            r->MntSujetoaRet = dinero(l.imponible);
            r->ValRetPerc = dinero(l.importe);
        }
    }
}

// Builds a scratch document carrying only the type and the lines and asks the writer's own amount
// check about it.
QString Resguardo::importes_fuera(bool numerara) const
{
    if (!escribe_cfe(numerara))
        return QString();
    EDocumento d;
    d.TipoCFE = tipo_enviado(TipoCFE);
    lleno_lineas(d);
    return d.reviso_importes();
}

double Resguardo::cambio_del_cfe()
{
    // Reads the "CompraB" rate at the start of the receipt's day, or 0 without the exchange link.
    return v_.cambio ? v_.cambio->doy_valor(Fecha.date().startOfDay(), QStringLiteral("CompraB")) : 0;
}

bool Resguardo::escribe_cfe(bool numerara) const
{
    // Only a save that numbers, with the configuration linked, Ambiente above 0 and no provider
    // taking the receipt (id 0 or mode 0). For example, WsDef {3, 1} gives false, and then every
    // check below answers empty.
    return numerara && v_.config && v_.config->Ambiente > 0 && (WsDef.id == 0 || WsDef.modo == 0);
}

QString Resguardo::sin_cotizacion(bool numerara)
{
    if (!escribe_cfe(numerara) || !v_.monedas)
        return QString();
    // The receipt's own rate lookup is handed over as a callable, so the helper uses the same rate
    // the CFE would carry.
    return sin_cotizacion_del_dia(*v_.monedas, Moneda, Fecha, [this] { return cambio_del_cfe(); });
}

QString Resguardo::sin_codigo_moneda(bool numerara)
{
    if (!escribe_cfe(numerara) || !v_.monedas)
        return QString();
    return EDocumento::reviso_codigo_moneda(v_.monedas->doy_codigo_dgi(Moneda));
}

QString Resguardo::lineas_de_mas(bool numerara)
{
    return escribe_cfe(numerara) ? EDocumento::reviso_cantidad_lineas(TipoCFE, Lineas.Count()) : QString();
}

QString Resguardo::rut_rechazado(bool numerara)
{
    return escribe_cfe(numerara) && v_.clientes ? receptor_rechazado(*v_.clientes, Cliente) : QString();
}

QString Resguardo::sin_retenciones(bool numerara) const
{
    if (!escribe_cfe(numerara))
        return QString();
    // One line with a code is enough to pass.
    for (const LineaResguardo &l : Lineas)
        if (!l.codigo.trimmed().isEmpty())
            return QString();
    return QStringLiteral("El e-Resguardo no tiene retenciones");
}

QString Resguardo::no_admitido_en_el_cfe(bool numerara)
{
    // The first non-empty text wins and later checks are skipped. A bad date together with no
    // retentions tells only the date; receptor_incompleto runs last because it reloads the client.
    QString rechazo = emisor_rechazado(numerara);
    if (rechazo.isEmpty())
        rechazo = fecha_fuera(numerara);
    if (rechazo.isEmpty())
        rechazo = sin_cotizacion(numerara);
    if (rechazo.isEmpty())
        rechazo = sin_codigo_moneda(numerara);
    if (rechazo.isEmpty())
        rechazo = lineas_de_mas(numerara);
    if (rechazo.isEmpty())
        rechazo = rut_rechazado(numerara);
    if (rechazo.isEmpty())
        rechazo = sin_retenciones(numerara);
    if (rechazo.isEmpty())
        rechazo = importes_fuera(numerara);
    if (rechazo.isEmpty())
        rechazo = receptor_incompleto(numerara);
    return rechazo;
}

QString Resguardo::emisor_rechazado(bool numerara) const
{
    if (!escribe_cfe(numerara))
        return QString();
    return EDocumento::reviso_emisor(v_.config->rut, v_.config->sucursal);
}

QString Resguardo::fecha_fuera(bool numerara) const
{
    if (!escribe_cfe(numerara))
        return QString();
    return EDocumento::reviso_fecha_documento(Fecha.date());
}

QString Resguardo::receptor_incompleto(bool numerara)
{
    if (!escribe_cfe(numerara) || !v_.clientes || !v_.paises)
        return QString();
    clientes &cli = *v_.clientes;
    // Reloads the shared client, as cargo_EDocumento does, so the check sees this receipt's
    // receiver.
    cli.inicializo();
    cli.cargo_por_id(Cliente, false);
    if (const QString falta = cli.faltan_datos_dgi(); !falta.isEmpty())
        return falta;
    // An e-Resguardo is no e-Factura: its body element asks nothing more.
    EDocumento d;
    // Only the receiver is filled into a scratch document, and that is what the writer's receiver
    // check judges.
    lleno_receptor_del_resguardo(d, cli, *v_.paises);
    return receptor_lleno_rechazado(d, QString());
}

ESobre::Envio Resguardo::Envio_Dgi()
{
    if (!v_.sobre)
        throw EOrvError(QStringLiteral("Falta el sobre de los CFE"));
    QStringList avisos;
    // The envelope calls cargo_EDocumento to fill its document, and the filling's texts are
    // collected in avisos.
    ultimoEnvio = v_.sobre->envio_documento([&](EDocumento &d) { return cargo_EDocumento(d, &avisos); }, true);
    // The filling's texts go before the envelope's own, so the clerk first reads why the CFE could
    // not be built.
    ultimoEnvio.informes = avisos + ultimoEnvio.informes;
    return ultimoEnvio;
}

// ---------------------------------------------------------------- outside providers

QStringList Resguardo::xml_proveedor()
{
    if (!v_.clientes || !v_.monedas || !v_.cambio || !v_.paises || !v_.tiposDoc || !v_.indicadores)
        throw EOrvError(QStringLiteral("Faltan objetos para armar el resguardo del proveedor"));
    const Configuracion &ajustes = configuracion();
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(Cliente, false);
    // Normalises the identity card before its number goes out.
    cli.Normalizo_Cedula_para_DGI();
    // The user comes from the stored header row of this key, not from NomUsrFact in memory, so it
    // reflects the saved receipt.
    const QString usuario = sql::doy_texto(
        Cons, {QStringLiteral("select NomUsrFact from resg0001"), QStringLiteral("where codigo=") + num(Codigo)});
    const QString tipoDgi = v_.tiposDoc->doy_codigo_DGI(cli.TipoDocumento);
    const QString nombre = cli.razonSocial.trimmed().isEmpty() ? cli.Nombre : cli.razonSocial;
    const auto limpio = [](const QString &t) { return limpio_acentos(t); };
    const auto tasa = [&](int indicador) { return dinero(v_.indicadores->doy_tasa(indicador, Fecha.date())); };

    // Tipo is 1 for a client with a document type and 2 for type 0. An empty series goes as "A",
    // and document type 4 always sends country UY.
    QStringList x{QStringLiteral("<Resguardo>"),
                  hoja("Codigo", QString::number(Codigo)),
                  QStringLiteral("<TipoDocImp>R</TipoDocImp>"),
                  cli.TipoDocumento != 0 ? QStringLiteral("<Tipo>1</Tipo>") : QStringLiteral("<Tipo>2</Tipo>"),
                  hoja("Numero", QString::number(Nro)),
                  hoja("Serie", Serie.isEmpty() ? QStringLiteral("A") : limpio(Serie)),
                  hoja("Usuario", limpio(usuario)),
                  QStringLiteral("<TipoPago>0</TipoPago>"),
                  hoja("Fecha", Fecha.toString(QStringLiteral("yyyyMMdd"))),
                  hoja("Moneda", QString::number(Moneda)),
                  hoja("MonedaDGI", v_.monedas->doy_codigo_dgi(Moneda)),
                  hoja("TipoCambio", QStringLiteral("%1").arg(dinero(cambio_del_cfe()).texto(5), 15)),
                  hoja("Total", monto15(dinero(Total))),
                  hoja("RutEmisor", limpio(ajustes.ruc())),
                  hoja("NombreEmisor", limpio(ajustes.nombre_empresa)),
                  hoja("Rubro", limpio(cli.codext)),
                  hoja("TDocCliente", QString::number(cli.TipoDocumento)),
                  hoja("TDocClienteDGI", limpio(tipoDgi)),
                  hoja("NDocCliente", limpio(cli.NumeroDocumento)),
                  hoja("NDocCFECliente", limpio(cli.NumeroDocumentoEFact)),
                  hoja("NomCliente", limpio(nombre)),
                  hoja("DirCliente", limpio(cli.Direccion)),
                  hoja("CiudadCliente", limpio(cli.ciudad)),
                  cli.TipoDocumento == 4 ? QStringLiteral("<PaisCliente>UY</PaisCliente>")
                                         : hoja("PaisCliente", v_.paises->doy_codigo_pais_DGI(cli.Pais)),
                  QStringLiteral("<Plazo>0</Plazo>"),
                  hoja("TasaIvaBasico", monto15(tasa(3))),
                  hoja("TasaIvaMinimo", monto15(tasa(2))),
                  hoja("Adenda", limpio(Adenda.join(u' '))),
                  QStringLiteral("<Lineas>")};
    int i = 0;
    for (const LineaResguardo &l : Lineas) {
        // The retention code stands in for the concept, its description and the line text alike.
        const QString codigo = limpio(l.codigo);
        x << QStringLiteral("<Linea>") << hoja("Numero", QString::number(++i)) << hoja("Concepto", codigo)
          << hoja("DescConcepto", codigo) << hoja("DescLinea", codigo)
          << QStringLiteral("<TextoConcepto></TextoConcepto>") << QStringLiteral("<Cantidad>1.000</Cantidad>")
          << QStringLiteral("<TipoIva>0</TipoIva>") << QStringLiteral("<Redondeo>N</Redondeo>")
          << hoja("Importe", monto15(dinero(l.importe))) << hoja("Imponible", monto15(dinero(l.imponible)))
          << QStringLiteral("<Rubro></Rubro>") << hoja("TasaIva", monto15(Dinero()))
          << hoja("Tasa", monto15(dinero(l.tasa))) << QStringLiteral("<Hasta></Hasta>") << QStringLiteral("</Linea>");
    }
    x << QStringLiteral("</Lineas>") << QStringLiteral("<DscRcgGlobal>") << QStringLiteral("</DscRcgGlobal>")
      << QStringLiteral("<Asociaciones>") << QStringLiteral("</Asociaciones>") << QStringLiteral("<Observaciones>");
    // The addenda go twice: joined by spaces in Adenda, and one Observacion per text.
    for (const QString &a : std::as_const(Adenda))
        x << hoja("Observacion", limpio(a));
    x << QStringLiteral("</Observaciones>") << QStringLiteral("</Resguardo>");
    return x;
}

void Resguardo::User_and_pass_ws(int id, QString &usuario, QString &pass, QString &direccion, QString &seguridad)
{
    if (!v_.ws)
        throw EOrvError(QStringLiteral("Falta la entrega a proveedores"));
    // Credentials of that WS000001 id; the provider link must be set or this throws.
    const WS_Factura::Credenciales c = v_.ws->credenciales(id);
    usuario = c.usuario;
    pass = c.pass;
    direccion = c.direccion;
    seguridad = c.seguridad;
}

bool Resguardo::entrega_al_proveedor(int tipo, int credenciales, Grabacion &hecho)
{
    QString usuario, pass, direccion, seguridad;
    User_and_pass_ws(credenciales, usuario, pass, direccion, seguridad);
    QStringList xml = xml_proveedor();
    // v_.ws was checked by User_and_pass_ws, which throws without it; the party's errors and
    // reports are appended to the save's result whether or not it accepted.
    const bool entregado =
        v_.ws->Envio_Factura(tipo, xml, usuario, pass, direccion, seguridad, configuracion().addSoapSecure);
    hecho.avisos << v_.ws->errores;
    hecho.informes << v_.ws->informes;
    return entregado;
}

bool Resguardo::numero_del_proveedor(Grabacion &hecho)
{
    if (!v_.numeracion)
        throw EOrvError(QStringLiteral("Falta la numeracion de los CFE"));
    // The delivery's answer is not used; success is judged by the number the register holds for
    // this key afterwards.
    entrega_al_proveedor(configuracion().ws_fact, WsDef.id, hecho);
    QString serie, tipo;
    int numero = 0;
    v_.numeracion->doy_Datos_DGI_por_Doc(Codigo, kLetra, serie, numero, tipo);
    // Without a number the receipt stays unnumbered here.
    if (numero <= 0)
        return false;
    // Runs in a short transaction of its own, because the save's transaction has already ended by
    // this point.
    Transaccion t(Cons.Database);
    guardo_numeracion(numero, serie, tipo);
    t.confirmo();
    return true;
}

void Resguardo::copia_al_proveedor(Grabacion &hecho)
{
    const Configuracion &ajustes = configuracion();
    // Only a settings provider above 1 with type 0; the same value picks both the provider kind
    // and the credentials row.
    if (ajustes.ws_fact > 1 && ajustes.Tipo_ws_fact == 0)
        entrega_al_proveedor(ajustes.ws_fact, ajustes.ws_fact, hecho);
}

// ---------------------------------------------------------------- the PDF

bool Resguardo::Enviar_Mail_PDF(AvisosEnvio &avisos)
{
    if (!v_.clientes || !v_.config)
        throw EOrvError(QStringLiteral("Faltan objetos para enviar el resguardo"));
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(Cliente, false);
    TDatos_para_Mail m;
    m.TipoCFE = tipo_enviado(TipoCFE);
    m.Serie = Serie;
    m.Numero = Nro;
    m.Tipo_doc_Receptor = tipo_doc_receptor(cli);
    m.Forma_Pago = 0;
    m.DireccionMail = cli.mailFact();
    // The mail goes under the posted type and the receipt's series and number; any texts for the
    // clerk are left in avisos.
    return v_.config->enviar_Email(m, avisos);
}

QString Resguardo::ruta_pdf() const
{
    return v_.config ? v_.config->ruta_pdf(tipo_enviado(TipoCFE), Serie, Nro) : QString();
}

QString Resguardo::imprimir_Resguardo(int codigo, int copias, bool vistaPrevia, const QString &impresora)
{
    if (!v_.config)
        throw EOrvError(QStringLiteral("Falta la configuracion de e-factura"));
    // Replaces the receipt held with the stored one; an unknown key prints nothing and reports no
    // error.
    if (!cargo(codigo))
        return QString();
    return v_.config->imprimir_PDF(vistaPrevia, tipo_enviado(TipoCFE), Serie, QString::number(Nro), impresora, copias);
}
