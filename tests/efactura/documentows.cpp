// SPDX-License-Identifier: LicenseRef-Orvelina
#include "documentows.h"

namespace {

QString hoja(const QString &nombre, const QString &valor)
{
    return u'<' + nombre + u'>' + valor.toHtmlEscaped() + QStringLiteral("</") + nombre + u'>';
}

void junto_textos(const QDomElement &e, const QString &nombre, QStringList &r)
{
    if (e.localName() == nombre)
        r << e.text();
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
        junto_textos(h, nombre, r);
}

} // namespace

QStringList textos_xml(const QDomDocument &d, const QString &nombre)
{
    QStringList r;
    junto_textos(d.documentElement(), nombre, r);
    return r;
}

DocumentoWs::DocumentoWs()
{
    campos_ = {{"Codigo", "31"},
               {"Tipo", "FC"},
               {"TipoPago", "1"},
               {"TipoDocImp", "F"},
               {"Numero", "1234"},
               {"Serie", "A"},
               {"Usuario", "maria"},
               {"Carpeta", "C-77"},
               {"Adenda", "Gracias por su preferencia & hasta pronto"},
               {"CompraID", "OC-9"},
               {"Fecha", "20240502"},
               {"Moneda", "858"},
               {"TipoCambio", "1"},
               {"MonedaDGI", "UYU"},
               {"RutEmisor", "211111110007"},
               {"NombreEmisor", "Orvelina Transportes"},
               {"CodCli", "77"},
               {"CodCliExt", "EXT-77"},
               {"TDocCliente", "4"},
               {"TDocClienteDGI", "2"},
               {"NDocCliente", "212222220003"},
               {"EmailFE", "compras@importadora.com.uy"},
               {"NomCliente", "Importadora del Este S.R.L."},
               {"DirCliente", "Av. Italia 4455"},
               {"TelCliente", "2601 2233"},
               {"CiudadCliente", "Montevideo"},
               {"PaisCliente", "UY"},
               {"NombrePaisCliente", "Uruguay"},
               {"Plazo", "30"},
               {"Total", "2590.00"},
               {"TasaIvaBasico", "22"},
               {"TasaIvaMinimo", "10"}};
    lineas_ = {linea(1, "12", "Flete internacional", "Flete Montevideo - San Pablo", "1", "2000.00", "2000.00", "22",
                     "VENTAS", 3),
               linea(2, "0", "Nota", "Contenedor MSCU1234567", "0", "0", "0", "0", "", 3),
               linea(3, "14", "Seguro de carga", "Seguro de carga", "1", "150.00", "150.00", "0", "SEGUROS", 1)};
}

DocumentoWs &DocumentoWs::con(const QString &campo, const QString &valor)
{
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        if (campos_[i].first == campo) {
            if (valor.isEmpty())
                campos_.removeAt(i);
            else
                campos_[i].second = valor;
            return *this;
        }
    }
    if (!valor.isEmpty())
        campos_ << qMakePair(campo, valor);
    return *this;
}

DocumentoWs &DocumentoWs::lineas(const QStringList &lineas)
{
    lineas_ = lineas;
    return *this;
}

DocumentoWs &DocumentoWs::bloque(const QString &xml)
{
    bloques_ << xml;
    return *this;
}

QStringList DocumentoWs::texto() const
{
    QStringList t{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QStringLiteral("<Factura>")};
    for (const auto &c : campos_)
        t << u' ' + hoja(c.first, c.second);
    t << bloques_;
    t << QStringLiteral(" <Lineas>") << lineas_ << QStringLiteral(" </Lineas>");
    t << QStringLiteral("</Factura>");
    return t;
}

QString DocumentoWs::linea(int numero, const QString &concepto, const QString &desc, const QString &texto,
                           const QString &cantidad, const QString &importe, const QString &imponible,
                           const QString &tasa, const QString &rubro, int indFact, bool redondeo)
{
    return QStringLiteral("  <Linea>") + hoja("Numero", QString::number(numero)) + hoja("Concepto", concepto) +
           hoja("DescConcepto", desc) + hoja("TextoConcepto", texto) + hoja("Cantidad", cantidad) +
           hoja("Importe", importe) + hoja("Imponible", imponible) + hoja("TasaIva", tasa) + hoja("Rubro", rubro) +
           hoja("IndFact", QString::number(indFact)) + (redondeo ? hoja("Redondeo", "S") : QString()) +
           QStringLiteral("</Linea>");
}
