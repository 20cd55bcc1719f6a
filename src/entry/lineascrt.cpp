// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/lineascrt.h"

#include "entry/reglasfactura.h"

#include "common/settings.h"
#include "common/utilidades.h"
#include "efactura/clasescfe.h"
#include "masterdata/aduanas.h"
#include "masterdata/camiones.h"
#include "masterdata/ciudades.h"
#include "masterdata/clientes.h"
#include "masterdata/paises.h"
#include "transport/crt.h"
#include "transport/mic.h"

// Each name source in f may be null; its fields then stay empty, so the caller passes only the
// masters it has loaded. The border and the truck need both the manifests and their own master,
// because the MIC found by the CRT's code yields only codes.
DatosCrt datos_del_crt(const crt &c, const FuentesCrt &f)
{
    DatosCrt d;
    d.codigo = c.Codigo;
    d.numero = c.Numero;
    // Only the first goods line is described; a CRT without items leaves "[mercaderia]" empty.
    d.mercaderia = c.count() > 0 ? c.get_item(0)->descripcion() : QString();
    d.embarque = c.lugar_carga;
    d.factura = c.factura;
    if (f.ciudades)
        d.destino = f.ciudades->Doy_nombre(c.destino);
    if (f.clientes) {
        d.remitente = f.clientes->doy_nombre(c.remitente);
        d.destinatario = f.clientes->doy_nombre(c.destinatario);
    }
    if (f.manifiestos && f.aduanas)
        d.frontera = f.aduanas->doy_Nombre(f.manifiestos->frontera_segun_crt(c.Codigo));
    if (f.manifiestos && f.camiones)
        d.camion = f.camiones->doy_matricula(f.manifiestos->camion_segun_crt(c.Codigo));
    // The freight and both percentages become Dinero so that the shares are computed in that type
    // and turned back to double only once per line.
    d.flete = Dinero::de_double(c.Monto_Flete);
    d.porcInternacional = Dinero::de_double(c.porc_internacional);
    d.porcNacional = Dinero::de_double(c.porc_nacional);
    return d;
}

QList<item_factura> lineas_desde_crt(const QStringList &plantillas, const DatosCrt &d, double tasaBasica,
                                     const QString &tipoCfe)
{
    const bool exportacion = es_exportacion(tipoCfe);
    // The pairs point into d, so the array lives no longer than d. They are replaced in this
    // order, so a marker inside an earlier substituted value is also replaced by a later pair.
    const std::pair<const char *, const QString *> campos[] = {
        {"[mercaderia]", &d.mercaderia},     {"[embarque]", &d.embarque}, {"[factura]", &d.factura},
        {"[destino]", &d.destino},           {"[numero]", &d.numero},     {"[remitente]", &d.remitente},
        {"[destinatario]", &d.destinatario}, {"[frontera]", &d.frontera}, {"[camion]", &d.camion},
    };
    QList<item_factura> lineas;
    for (const QString &plantilla : plantillas) {
        item_factura l;
        QString texto = plantilla;
        for (const auto &[marca, valor] : campos)
            texto.replace(QLatin1String(marca), *valor);
        if (texto.contains(QLatin1String("$flete_int"))) {
            // Example: flete 1000 and porcInternacional 60 give 1000 * 60 / 100 = 600.
            l.importe = (d.flete * d.porcInternacional / 100).a_double();
            l.iva = false;
            l.ivaIndicador = 1;
            l.TasaIVA = 0;
            texto.remove(QStringLiteral("[$flete_int]"));
        }
        // This test runs after the international one, so a template holding both markers ends with
        // the national share, its taxed flag and the basic rate.
        if (texto.contains(QLatin1String("$flete_nac"))) {
            l.importe = (d.flete * d.porcNacional / 100).a_double();
            l.iva = true;
            l.ivaIndicador = 3;
            l.TasaIVA = tasaBasica;
            texto.remove(QStringLiteral("[$flete_nac]"));
        }
        // An export CFE takes a line with an amount only as an export: a
        // share exempt or taxed here would have it refused once numbered.
        if (exportacion && l.ivaIndicador != 0) {
            l.iva = false;
            l.ivaIndicador = 10;
            l.TasaIVA = 0;
        }
        l.crt = d.codigo;
        // A text that fits is one line. Otherwise the amount and VAT stay on the first piece, and
        // the following pieces carry only their text and the CRT code.
        if (texto.size() <= kLargoConceptoLinea) {
            l.concepto = texto;
            lineas << l;
            continue;
        }
        // A text longer than a line holds (a long goods description) goes on
        // in text lines of the same CRT, as a typed line does: a line's text
        // is stored in a column of that width.
        const QStringList piezas = separo_por_circunflejo(texto, kLargoConceptoLinea);
        // value(0) gives an empty text if no piece is returned.
        l.concepto = piezas.value(0);
        lineas << l;
        for (qsizetype i = 1; i < piezas.size(); ++i) {
            item_factura resto;
            resto.concepto = piezas.at(i);
            resto.crt = d.codigo;
            lineas << resto;
        }
    }
    return lineas;
}

int pais_local(paises &p)
{
    QString nombre =
        leo_ini_registro(QStringLiteral("orvelin.ini"), QStringLiteral("CONFIGURACION"), QStringLiteral("PAIS"))
            .trimmed();
    if (nombre.isEmpty())
        nombre = QStringLiteral("URUGUAY");
    // A nonzero code from the exact name ends the search; 0 falls through to a case-insensitive
    // scan of the combo's items.
    if (const int codigo = p.doy_codigo(nombre))
        return codigo;
    // The setting is typed by hand ("Uruguay"); the master keeps capitals.
    for (const orv::ItemCombo &i : p.cargo_combo().items)
        if (i.texto.trimmed().compare(nombre, Qt::CaseInsensitive) == 0)
            return i.codigo.toInt();
    return 0;
}

// Example: paisLocal 1 and PaisDestino 1 give the consignee; any other destination gives the
// sender.
int cliente_del_crt(const crt &c, int paisLocal) { return c.PaisDestino == paisLocal ? c.destinatario : c.remitente; }
