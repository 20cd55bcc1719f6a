// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/chequeosdialogos.h"

#include <QRegularExpression>

// Trims first, so " 12 " parses as 12 and a blank text gives a default Dinero rather than nullopt;
// nullopt only when Dinero::de_texto reports failure.
std::optional<Dinero> importe_tecleado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Dinero();
    bool ok = false;
    const Dinero d = Dinero::de_texto(t, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<int> entero_positivo(const QString &texto)
{
    // One to nine digits with optional blanks around them; nine digits at most keep toInt within
    // int range. "0" and "000" match and are refused below; "-3", "+3" and "12a" fail the pattern.
    static const QRegularExpression digitos(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!digitos.match(texto).hasMatch())
        return std::nullopt;
    const int n = texto.trimmed().toInt();
    if (n < 1)
        return std::nullopt;
    return n;
}

// Both texts are parsed once and shared by the checks, which primera reports in the order added.
// The amount check refuses an unparsable or negative amount and, unless r.valorNulo, a zero one,
// so "0" fails without it. The general quantity check admits zero; only with cantOblig must it be
// above 0, and both quantity checks focus the same control.
std::optional<kit::Falla> chequeo_linea(const EntradaLinea &e, const ReglasConcepto &r, bool cantOblig, bool conIva)
{
    const std::optional<Dinero> importe = importe_tecleado(e.importe);
    const std::optional<Dinero> cantidad = importe_tecleado(e.cantidad);
    kit::Chequeos c;
    c.exijo([&] { return !r.obligatorio || e.concepto != 0; }, QStringLiteral("conceptos"),
            QStringLiteral("Debe Seleccionar Concepto"))
        .exijo([&] { return !r.obligatorio || !e.descripcion.trimmed().isEmpty(); }, QStringLiteral("concepto"),
               QStringLiteral("El concepto es obligatorio"))
        .exijo([&] { return importe && importe->signo() >= 0 && (r.valorNulo || !importe->es_cero()); },
               QStringLiteral("importe"), QStringLiteral("Importe incorrecto"))
        // No quantity is 0; a negative one would stand for one unit and
        // charge what the clerk meant to take off.
        .exijo([&] { return cantidad && cantidad->signo() >= 0; }, QStringLiteral("cantidad"),
               QStringLiteral("Cantidad incorrecta"));
    if (cantOblig)
        c.exijo([&] { return cantidad && cantidad->signo() > 0; }, QStringLiteral("cantidad"),
                QStringLiteral("Cantidad incorrecta"))
            .exijo([&] { return !e.unidad.trimmed().isEmpty(); }, QStringLiteral("unidad"),
                   QStringLiteral("Unidad de Venta incorrecta"));
    if (conIva)
        c.exijo([&] { return e.indicador != 0; }, QStringLiteral("cboIva"), QStringLiteral("Falta iva"));
    return c.primera();
}

// A blank name is reported before the duplicate message.
std::optional<kit::Falla> chequeo_concepto(const QString &nombre, bool otroConEseNombre)
{
    return kit::Chequeos()
        .exijo([&] { return !nombre.trimmed().isEmpty(); }, QStringLiteral("concepto"),
               QStringLiteral("Debe indicar el nombre del concepto"))
        .exijo([&] { return !otroConEseNombre; }, QStringLiteral("concepto"),
               QStringLiteral("El Nombre del gasto ya existe"))
        .primera();
}

// Both dates are checked for validity before their order, so an invalid date reports its own
// message first.
std::optional<kit::Falla> chequeo_periodo(bool hayCliente, bool hayMoneda, const QDate &desde, const QDate &hasta)
{
    return kit::Chequeos()
        .exijo([&] { return hayCliente; }, QStringLiteral("cliente"), QStringLiteral("Debe seleccionar Cliente"))
        .exijo([&] { return hayMoneda; }, QStringLiteral("monedas"), QStringLiteral("Debe seleccionar Moneda"))
        .exijo([&] { return desde.isValid(); }, QStringLiteral("desde"),
               QStringLiteral("La fecha inicial es incorrecta"))
        .exijo([&] { return hasta.isValid(); }, QStringLiteral("hasta"), QStringLiteral("La fecha final es incorrecta"))
        .exijo([&] { return desde <= hasta; }, QStringLiteral("desde"),
               QStringLiteral("La fecha desde no puede ser mayor que la fecha hasta."))
        .primera();
}

// Without anulacion any number, blank included, passes.
std::optional<kit::Falla> chequeo_resguardo(bool anulacion, const QString &numero)
{
    return kit::Chequeos()
        .exijo([&] { return !anulacion || entero_positivo(numero).has_value(); }, QStringLiteral("NroResguardo"),
               QStringLiteral("Numero de Resguardo que anula/modifica es invalido"))
        .primera();
}

// Unparsable text counts as not negative, so only a parsed amount below zero fails.
bool no_negativo(const QString &tecleado)
{
    const std::optional<Dinero> v = importe_tecleado(tecleado);
    return !v || v->signo() >= 0;
}

std::optional<kit::Falla> chequeo_signos_retencion(const QString &tasa, const QString &base)
{
    return kit::Chequeos()
        .exijo([&] { return no_negativo(tasa); }, QStringLiteral("tasa"),
               QStringLiteral("La tasa no puede ser negativa"))
        .exijo([&] { return no_negativo(base); }, QStringLiteral("MntSujetoaRet"),
               QStringLiteral("El imponible no puede ser negativo"))
        .primera();
}

// The range excludes 0 and includes 100: "100" passes, while "101" and an unparsable text fail.
std::optional<kit::Falla> chequeo_tasa_retencion(const QString &tasa)
{
    const std::optional<Dinero> t = importe_tecleado(tasa);
    return kit::Chequeos()
        .exijo([&] { return t && *t > Dinero(0) && *t <= Dinero(100); }, QStringLiteral("tasa"),
               QStringLiteral("La tasa debe ser mayor que 0 y menor o igual que 100"))
        .primera();
}

// Rate times base over 100: rate 10 and base 250 give 25, written with two decimals and padded on
// the left to 15 characters, a longer text not cut. Blank inputs parse as default amounts, so only
// unparsable text gives the empty string.
QString valor_retenido(const QString &tasa, const QString &base)
{
    const std::optional<Dinero> t = importe_tecleado(tasa), b = importe_tecleado(base);
    if (!t || !b)
        return QString();
    return ((*t) * (*b) / 100).texto(2).rightJustified(15);
}

// etiqueta is spliced between "Numero de " and " incorrecto"; the number must pass
// entero_positivo.
std::optional<kit::Falla> chequeo_documento(bool hayTipo, const QString &numero, const QString &etiqueta)
{
    return kit::Chequeos()
        .exijo([&] { return hayTipo; }, QStringLiteral("tipo"), QStringLiteral("Debe seleccionar el Tipo de Documento"))
        .exijo([&] { return entero_positivo(numero).has_value(); }, QStringLiteral("numero"),
               QStringLiteral("Numero de ") + etiqueta + QStringLiteral(" incorrecto"))
        .primera();
}
