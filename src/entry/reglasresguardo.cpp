// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/reglasresguardo.h"

#include "entry/chequeosdialogos.h"

std::optional<kit::Falla> chequeo_linea_resguardo(const EntradaLineaResguardo &e)
{
    if (std::optional<kit::Falla> tasa = chequeo_tasa_retencion(e.tasa))
        return tasa;
    return kit::Chequeos()
        // A negative base withholds a negative amount, which no e-Resguardo
        // carries: the receipt would be numbered and then never go out.
        .exijo([&] { return no_negativo(e.imponible); }, QStringLiteral("imponible"),
               QStringLiteral("El imponible no puede ser negativo"))
        .exijo(
            [&] {
                return !e.fechaFactura.isValid() || !e.numeroFactura.trimmed().isEmpty() ||
                       !e.serieFactura.trimmed().isEmpty();
            },
            QStringLiteral("NumeroFact"), QStringLiteral("Falta numero y/o serie de la factura"))
        .exijo([&] { return !e.anulacion || entero_positivo(e.nroResguardo.trimmed()).has_value(); },
               QStringLiteral("NroResg"), QStringLiteral("Numero de Resguardo que anula/modifica es invalido"))
        .exijo([&] { return !e.anulacion || !e.serieResguardo.trimmed().isEmpty(); }, QStringLiteral("SerieResg"),
               QStringLiteral("Es necesaria la serie del documento"))
        .primera();
}

QString codigo_tecleado(const QString &codigo)
{
    QString c = codigo;
    return c.remove(u'-').trimmed().isEmpty() ? QString() : codigo;
}

QString descripcion_automatica(const QString &codigo, const QString &tasa, const QString &imponible)
{
    // A new line opens with rate and base at 0.00: still at zero, they are
    // not typed yet, and a description made of them would stay on the line
    // after the real ones are typed.
    const auto tecleado = [](const QString &t) {
        const std::optional<Dinero> v = importe_tecleado(t);
        return !t.trimmed().isEmpty() && !(v && v->es_cero());
    };
    if (codigo_tecleado(codigo).isEmpty() || !tecleado(tasa) || !tecleado(imponible))
        return QString();
    return codigo + QStringLiteral(" Tasa ") + tasa + QStringLiteral(" % Imponible ") + imponible;
}

QString descripcion_completa(const EntradaLineaResguardo &e)
{
    QString primera;
    if (e.codigo.trimmed().size() == 8) {
        primera = e.codigo.trimmed();
        if (!e.tasa.trimmed().isEmpty())
            primera += QStringLiteral(" Tasa ") + e.tasa + QStringLiteral(" %");
        if (!e.imponible.trimmed().isEmpty())
            primera += QStringLiteral(" Imponible ") + e.imponible;
    }
    QString segunda;
    if (!e.numeroFactura.trimmed().isEmpty()) {
        segunda = QStringLiteral("Factura ") + e.numeroFactura;
        if (!e.serieFactura.trimmed().isEmpty())
            segunda += QStringLiteral(" Serie ") + e.serieFactura;
        if (e.fechaFactura.isValid())
            segunda += QStringLiteral(" Fecha ") + e.fechaFactura.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return (segunda.isEmpty() ? primera : primera + u' ' + segunda).trimmed();
}
