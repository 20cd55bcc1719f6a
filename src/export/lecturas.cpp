// SPDX-License-Identifier: LicenseRef-Orvelina
#include "export/lecturas.h"

#include "common/tformatsettings.h"

namespace orv {

std::optional<NumeroMostrado> leo_numero_mostrado(const QString &texto)
{
    const QString t = texto.trimmed();
    const TFormatSettings &fs = FormatSettings();
    // i walks through t. A leading "-" is stepped over before the digits.
    int i = 0;
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        ++i;
    QString entero;
    bool agrupado = false;
    int grupo = 0; // digits since the last separator
    bool primerGrupo = true;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit alone also accepts digits of other scripts; the <128 test keeps only 0-9.
        if (c.isDigit() && c.unicode() < 128) {
            entero += c;
            ++grupo;
        } else if (c == fs.ThousandSeparator && c != fs.DecimalSeparator) {
            // Every group after a separator has exactly three digits, the
            // first one one to three.
            if (grupo == 0 || (primerGrupo ? grupo > 3 : grupo != 3))
                return std::nullopt;
            agrupado = true;
            primerGrupo = false;
            grupo = 0;
        } else {
            // Any other character ends the whole part. When both separators are the same
            // character, it is read as the decimal one.
            break;
        }
    }
    // The last group must have three digits too. "1,234" passes, "1,23" fails, and "1,2345" fails
    // because its last group counts four.
    if (entero.isEmpty() || (agrupado && grupo != 3))
        return std::nullopt;
    QString fraccion;
    if (i < t.size()) {
        if (t[i] != fs.DecimalSeparator)
            return std::nullopt;
        for (++i; i < t.size(); ++i) {
            const QChar c = t[i];
            if (!(c.isDigit() && c.unicode() < 128))
                return std::nullopt;
            fraccion += c;
        }
        if (fraccion.isEmpty())
            return std::nullopt;
    }
    NumeroMostrado n;
    bool ok = false;
    // The value is rebuilt with "." and no grouping, so Dinero::de_texto reads it whatever the
    // process separators are.
    const QString plano = (negativo ? QStringLiteral("-") : QString()) + entero +
                          (fraccion.isEmpty() ? QString() : QStringLiteral(".") + fraccion);
    n.valor = Dinero::de_texto(plano, &ok);
    if (!ok)
        return std::nullopt;
    n.decimales = int(fraccion.size());
    n.agrupado = agrupado;
    // "0.50" has a whole part "0" of size 1, so this is false. "007" makes it true.
    n.ceros_a_la_izquierda = entero.size() > 1 && entero.startsWith(u'0');
    QString fraccionSinCeros = fraccion;
    while (fraccionSinCeros.endsWith(u'0'))
        fraccionSinCeros.chop(1);
    // For "1,200.50": "1200" plus "5" gives "12005", which is 5 digits. For "0.050": "0" plus "05"
    // stripped to "5" is 1 digit.
    QString significativos = entero + fraccionSinCeros;
    while (significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    n.digitos = int(significativos.size());
    return n;
}

} // namespace orv
