// SPDX-License-Identifier: LicenseRef-Orvelina
// The receipt leaving the program: its XML data text (which the PDF is laid
// out from), the PDF mailed to the client, and the paper print through the
// one RTF fill of every paper print.
#include "billing/recibo.h"

#include "billing/factura.h"
#include "billing/pagos.h"
#include "billing/rtfrelleno.h"
#include "common/email.h"
#include "common/emailmessage.h"
#include "common/error.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "data/transaccion.h"
#include "efactura/efactconfig.h"
#include "masterdata/clientes.h"
#include "masterdata/configuracion.h"
#include "masterdata/tmonedas.h"

#include <QFileInfo>

namespace {

// One element on its line: "<Nombre>value</Nombre>" (its texts come
// escaped, line breaks removed). A control character XML cannot carry goes
// as a blank: one would leave the receipt without its PDF.
QString elemento(const char *nombre, const QString &valor)
{
    const QString n = QLatin1String(nombre);
    return u'<' + n + u'>' + blanqueo_controles_xml(valor) + QStringLiteral("</") + n + u'>';
}

// A due date as the data text writes it: empty when there is none (a date
// value of 10 or less, 9 January 1900 and before).
QString vencimiento(const QDateTime &f)
{
    if (!f.isValid() || f.date() <= QDate(1900, 1, 9))
        return QString();
    return f.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString recibo::xml_recibo()
{
    if (!v_.clientes || !v_.monedas || !v_.config)
        throw EOrvError(QStringLiteral("Faltan objetos para los datos del recibo"));
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    Tmonedas &mon = *v_.monedas;

    QStringList x{QStringLiteral("<?xml version = \"1.0\" encoding = \"ISO-8859-1\"?>"),
                  QStringLiteral("<xml>"),
                  elemento("Rut", escapo_xml(v_.config->rut)),
                  elemento("Numero", QString::number(numero)),
                  elemento("Fecha", fecha.toString(QStringLiteral("yyyyMMdd"))),
                  elemento("MonedaCodigo", QString::number(moneda)),
                  elemento("MonedaNombre", escapo_xml(mon.doy_nombre(moneda))),
                  elemento("MonedaSigno", escapo_xml(mon.doy_signo_codigo(moneda))),
                  elemento("ClienteCodigo", QString::number(cliente)),
                  elemento("ClienteNombre", limpio_acentos(cli.Nombre)),
                  elemento("Importe", FormatFloat(QStringLiteral("##0.00"), total().redondeado(2).a_double())),
                  QStringLiteral("<Documentos>")};
    for (const item_recibo &l : lineas) {
        QString tipo, serie;
        int nro = 0;
        if (l.CodFact != 0 && v_.factura)
            v_.factura->datos_CFE(l.CodFact, tipo, serie, nro);
        x << QStringLiteral("<Documento>") << elemento("Tipo", QString())
          << elemento("FacturaCodigo", QString::number(l.CodFact)) << elemento("FacturaNumero", QString::number(nro))
          << elemento("Importe", FormatFloat(QStringLiteral("#,##0.00"), l.importe)) << QStringLiteral("</Documento>");
    }
    x << QStringLiteral("</Documentos>") << QStringLiteral("<Pagos>");
    if (v_.pagos)
        for (int i = 0; i < v_.pagos->Count(); ++i) {
            const Pago &p = *v_.pagos->get_item(i);
            x << QStringLiteral("<Pago>") << elemento("Documento", escapo_xml(p.documento))
              << elemento("Importe", FormatFloat(QStringLiteral("#,##0.00"), p.importe))
              << elemento("Banco", escapo_xml(v_.pagos->doy_banco_del_pago(i)))
              << elemento("Numero", escapo_xml(p.numero)) << elemento("Moneda", QString::number(p.moneda))
              << elemento("MonedaNombre", escapo_xml(mon.doy_nombre(p.moneda)))
              << elemento("MonedaSigno", escapo_xml(mon.doy_signo_codigo(p.moneda)))
              << elemento("Vencimiento", vencimiento(p.vencimiento))
              << elemento("TipoCambio",
                          p.tipocambio > 0 ? FormatFloat(QStringLiteral("#,##0.0000"), p.tipocambio) : QString())
              << QStringLiteral("</Pago>");
        }
    x << QStringLiteral("</Pagos>") << QStringLiteral("</xml>");
    return x.join(u'\n');
}

// ---------------------------------------------------------------- paper print

ValoresRtf recibo::valores_impresion()
{
    if (!v_.clientes || !v_.monedas || !v_.pagos)
        throw EOrvError(QStringLiteral("Faltan objetos para imprimir el recibo"));
    Pagos &pagos = *v_.pagos;
    pagos.cargo_pagos(numero);
    clientes &cli = *v_.clientes;
    cli.inicializo();
    cli.cargo_por_id(cliente, false);
    const bool rut = cli.TipoDocumento == tdRut;

    ValoresRtf v;
    fijo_fecha(v, fecha.date());
    const QLocale es(QLocale::Spanish, QLocale::Uruguay);
    v.fijo(QStringLiteral("fecha"), fecha.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
                                        es.monthName(fecha.date().month()) + QStringLiteral(" del ") +
                                        fecha.toString(QStringLiteral("yyyy")));
    v.fijo(QStringLiteral("cliente"), cli.Nombre);
    v.fijo(QStringLiteral("direccion"), cli.Direccion);
    v.fijo(QStringLiteral("ruc"), rut ? cli.NumeroDocumento : QStringLiteral(" "));
    v.fijo(QStringLiteral("cf"), rut ? QStringLiteral(" ") : QStringLiteral("X"));
    v.fijo(QStringLiteral("mt"), v_.monedas->doy_nombre(moneda));
    v.fijo(QStringLiteral("m"), v_.monedas->doy_signo_codigo(moneda));
    v.fijo(QStringLiteral("pt"), pagos.detalle_documentos());
    v.fijo(QStringLiteral("numero"), QStringLiteral("%1").arg(numero, 10));
    const Dinero suma = total();
    v.fijo(QStringLiteral("total"), importe_rtf(suma));
    // Cut to its placeholder, never continued.
    v.fijo(QStringLiteral("$letras(total)"), importe_en_letras(suma.redondeado(2).a_double()));

    // Each "importe" shows the current item's amount and moves on to the
    // next item; "factura" shows the current item's invoice.
    FilasRtf &items = v.filas.emplace_back();
    items.nombres = {QStringLiteral("factura"), QStringLiteral("importe")};
    for (const item_recibo &l : lineas) {
        const Dinero importe = Dinero::de_double(l.importe);
        items.filas.append(
            {{{QStringLiteral("factura"), l.Numero == 0 ? QStringLiteral("A CUENTA") : QString::number(l.Numero)},
              {QStringLiteral("importe"), importe.es_cero() ? QString() : importe_rtf(importe)}},
             {QStringLiteral("importe")}});
    }
    return v;
}

bool recibo::imprime_rec(const QString &carpeta, QString *aviso)
{
    ValoresRtf v = valores_impresion();
    // Each "pago" shows the next instrument's number and keeps its bank for
    // the "banco" that follows.
    Pagos &pagos = *v_.pagos;
    int contador = 0;
    QString banco;
    v.otro = [&](const QString &nombre) -> std::optional<QString> {
        if (nombre == QLatin1String("pago")) {
            banco = pagos.doy_banco_del_pago(contador);
            return pagos.doy_numero_del_pago(contador++);
        }
        if (nombre == QLatin1String("banco"))
            return banco;
        return std::nullopt;
    };
    const bool hecho = relleno_en_carpeta(carpeta, QLatin1String(kPlantillaRecibo), QLatin1String(kImpresionRecibo), v);
    if (aviso) {
        QStringList avisos{aviso_lineas_sin_lugar(v)};
        // The instruments the template had rows for were shown; the rest
        // would leave the paper without telling, as items would.
        if (contador > 0 && contador < pagos.Count())
            avisos << QStringLiteral("La plantilla tiene lugar para %1 de los %2 pagos del recibo: los pagos que no "
                                     "caben no se imprimen.")
                          .arg(contador)
                          .arg(pagos.Count());
        avisos.removeAll(QString());
        *aviso = avisos.join(u'\n');
    }
    return hecho;
}

// ---------------------------------------------------------------- mail

void recibo::enviarPorMail(const QString &destino, const QString &asunto, const QString &archivo)
{
    if (!v_.configuracion)
        throw EOrvError(QStringLiteral("Falta la configuracion del correo de recibos"));
    const Configuracion &c = *v_.configuracion;
    if (!QFileInfo(archivo).isFile())
        throw EOrvError(QStringLiteral("No se encontro el PDF del recibo"));
    if (c.EnvioMail_Host.trimmed().isEmpty())
        throw EOrvError(QStringLiteral("Faltan los datos de configuracion de mail"));
    // The client's field may hold several addresses, as for its CFEs; so
    // may the copy of every receipt.
    const QStringList para = lista_direcciones(destino);
    if (para.isEmpty())
        throw EOrvError(QStringLiteral("Direccion de correo de Cliente no definida"));
    exijo_sin_transaccion(QStringLiteral("El envio del correo"));

    TEmail smtp;
    smtp.Host = c.EnvioMail_Host;
    smtp.Port = c.EnvioMail_Port;
    smtp.UserName = c.EnvioMail_Username;
    smtp.Password = c.EnvioMail_Password;
    smtp.Autenticacion = c.EnvioMail_Username.isEmpty() ? 0 : 1;
    // TLS 1.0 or later: from the first byte on port 465, else required
    // after connecting.
    smtp.setMethod(!c.EnvioMail_valida_mail ? TEmail::SinSeguridad : c.EnvioMail_Port == 465 ? 1 : 3);
    smtp.SetParameters();
    try {
        smtp.Connect();
    } catch (const EOrvError &e) {
        throw EOrvError(QStringLiteral("No se pondo enviar el recibo por mail, error : ") + e.message());
    }

    TEmailMessage m;
    m.Date = QDateTime::currentDateTime();
    for (const QString &d : para)
        m.Recipients.Add(d, d);
    for (const QString &d : lista_direcciones(c.EnvioMail_cco))
        m.BCC.Add(d, d);
    m.From.Name = c.EnvioMail_Nombre;
    // The login is the sender when it is an address; a server without
    // login, or whose login is a plain name, sends from the typed sender.
    const QString remitente = c.EnvioMail_Remitente.trimmed();
    m.From.Address = c.EnvioMail_Username.contains(u'@') || remitente.isEmpty() ? c.EnvioMail_Username : remitente;
    m.Subject = asunto.trimmed().isEmpty() ? QStringLiteral("Recibo electronico") : asunto;
    m.MessageParts.AddText({QString()}, QStringLiteral("text/plain"), QStringLiteral("quoted-printable"));
    m.MessageParts.AddAttachment(archivo, QFileInfo(archivo).fileName());
    const int codigo = smtp.Send(m);
    const QString respuesta = smtp.LastCmdResult.join(u' ').trimmed();
    smtp.Disconnect();
    if (codigo != 250)
        throw EOrvError(
            QStringLiteral("Error : ") +
            (codigo == 0
                 ? QStringLiteral("se corto la conexion con el servidor de correo")
                 : QStringLiteral("el servidor de correo rechazo el envio (%1 %2)").arg(codigo).arg(respuesta)));
}
