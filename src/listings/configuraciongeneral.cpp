// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/configuraciongeneral.h"

#include "listings/cambios.h"

#include <QRegularExpression>
#include <algorithm>

// One to nine digits with an optional sign, so toInt cannot overflow: " -42 " gives -42, and
// "1234567890" (ten digits) gives nullopt.
std::optional<int> leo_entero(const QString &texto)
{
    static const QRegularExpression entero(QStringLiteral("^\\s*([+-]?\\d{1,9})\\s*$"));
    const QRegularExpressionMatch m = entero.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<kit::Falla> chequeo_numeros(const QString &factura, const QString &recibo, const QString &credito)
{
    // Text that does not parse counts as 0, so it fails like "0" or "-3"; only 1 and above pass.
    auto bien = [](const QString &t) { return leo_entero(t).value_or(0) >= 1; };
    // The checks are chained in the header's order (factura, recibo, credito), and primera's
    // result is what is returned.
    return kit::Chequeos()
        .exijo([&] { return bien(factura); }, QStringLiteral("factura"), QStringLiteral("Numero de factura incorrecto"))
        .exijo([&] { return bien(recibo); }, QStringLiteral("recibo"), QStringLiteral("Numero de recibo incorrecto"))
        .exijo([&] { return bien(credito); }, QStringLiteral("credito"),
               QStringLiteral("Numero de Notas de Credito incorrecto"))
        .primera();
}

std::optional<kit::Falla> chequeo_numeros_guardados(const QString &factura, const QString &recibo,
                                                    const QString &credito, int facturaGuardada, int reciboGuardado,
                                                    int creditoGuardado)
{
    // Unparsable text counts as 0, so it fails whenever the stored number is above 0. With 150
    // stored, "149" fails and "150" passes.
    auto desde = [](const QString &t, int guardado) { return leo_entero(t).value_or(0) >= guardado; };
    // For example, ("recibo", 150) gives "El proximo numero de recibo no puede ser menor que 150".
    auto mensaje = [](const char *que, int guardado) {
        return QStringLiteral("El proximo numero de %1 no puede ser menor que %2")
            .arg(QLatin1String(que))
            .arg(guardado);
    };
    return kit::Chequeos()
        .exijo([&] { return desde(factura, facturaGuardada); }, QStringLiteral("factura"),
               mensaje("factura", facturaGuardada))
        .exijo([&] { return desde(recibo, reciboGuardado); }, QStringLiteral("recibo"),
               mensaje("recibo", reciboGuardado))
        .exijo([&] { return desde(credito, creditoGuardado); }, QStringLiteral("credito"),
               mensaje("Notas de Credito", creditoGuardado))
        .primera();
}

// The range is checked on top of leo_entero: "70000" parses but is refused, as is "-1"; 0 and
// 65535 both pass.
std::optional<int> leo_puerto(const QString &texto)
{
    const std::optional<int> n = leo_entero(texto);
    if (!n || *n < 0 || *n > 65535)
        return std::nullopt;
    return n;
}

std::optional<kit::Falla> chequeo_numeros_configuracion(const QString &caracteres, const QString &puerto)
{
    // Stored as 0 only when left empty: a typing slip ("4O") must not pass
    // for 0 (lines of 200), nor a port past 65535 for another port.
    auto vacio = [](const QString &t) { return t.trimmed().isEmpty(); };
    // Empty means blanks only, judged on the trimmed text.
    return kit::Chequeos()
        .exijo([&] { return vacio(caracteres) || leo_entero(caracteres).has_value(); },
               QStringLiteral("caracteres_linea"), QStringLiteral("Caracteres por Linea incorrecto"))
        .exijo([&] { return vacio(puerto) || leo_puerto(puerto).has_value(); }, QStringLiteral("txtPuerto"),
               QStringLiteral("Puerto incorrecto"))
        .primera();
}

// With {"1", "3", "x"} the highest is 3, so the result is 4. Since mayor starts at 0, negative
// numbers never bring the result below 1.
int proxima_via(const QStringList &numeros)
{
    int mayor = 0;
    for (const QString &n : numeros)
        mayor = std::max(mayor, leo_entero(n).value_or(0));
    return mayor + 1;
}

// Blank-only text is 0. The bounds are inclusive, so both 0 and 100 are accepted.
std::optional<double> leo_comision(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0.0;
    // A percentage of what each receipt line collects: below nothing it
    // would take from the commissions, above the whole it would pay more
    // than was collected.
    const std::optional<double> v = leo_numero(texto);
    if (!v || *v < 0 || *v > 100)
        return std::nullopt;
    return v;
}
