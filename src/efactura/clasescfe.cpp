// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/clasescfe.h"

#include "common/error.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdlib>

bool es_eticket(const QString &tipo)
{
    static const QStringList tipos{"101", "102", "103", "131", "132", "133"};
    return tipos.contains(tipo);
}

bool es_eremito(const QString &tipo) { return tipo == QLatin1String("181") || tipo == QLatin1String("281"); }

bool es_exportacion(const QString &tipo)
{
    static const QStringList tipos{"121", "221", "122", "123"};
    return tipos.contains(tipo);
}

bool es_remito_exportacion(const QString &tipo) { return tipo == QLatin1String("124") || tipo == QLatin1String("224"); }

bool es_cfe_interno(const QString &tipo)
{
    static const QStringList tipos{"F01", "C01", "D01"};
    return tipos.contains(tipo);
}

namespace {
const struct {
    const char *interno, *conRut, *sinRut;
} kInternos[] = {{"F01", "111", "101"}, {"F02", "141", "131"}, {"D01", "113", "103"},
                 {"C01", "112", "102"}, {"C02", "142", "132"}, {"H01", "181", "181"}};
} // namespace

QString tipo_cfe_posteado(const QString &tipo, bool receptorConRut)
{
    for (const auto &t : kInternos)
        if (tipo == QLatin1String(t.interno))
            return QLatin1String(receptorConRut ? t.conRut : t.sinRut);
    return tipo;
}

bool es_tipo_interno(const QString &tipo) { return tipo_cfe_posteado(tipo, false) != tipo; }

QString tipo_para_receptor(const QString &tipo, bool receptorConRut)
{
    for (const auto &t : kInternos)
        if (tipo == QLatin1String(t.conRut) || tipo == QLatin1String(t.sinRut))
            return QLatin1String(receptorConRut ? t.conRut : t.sinRut);
    // The debit note on behalf of a third party has no internal kind, but a
    // counterpart all the same.
    if (tipo == QLatin1String("143") || tipo == QLatin1String("133"))
        return receptorConRut ? QStringLiteral("143") : QStringLiteral("133");
    return tipo;
}

QString letra_de_registro(const QString &tipo)
{
    using namespace letra_registro;
    static const QStringList remitos{"181", "281", "124", "224"};
    if (tipo == QLatin1String("182") || tipo == QLatin1String("282"))
        return QLatin1String(Resguardo);
    if (remitos.contains(tipo))
        return QLatin1String(Remito);
    if (tipo.startsWith(QLatin1Char('C')) ||
        (tipo.size() == 3 && tipo.at(2) == QLatin1Char('2') && tipo.at(0).isDigit()))
        return QLatin1String(Credito);
    return QLatin1String(Factura);
}

namespace {
// A one-character number: a digit gives its value, anything else 0.
int digito(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0; }
} // namespace

bool ValidarRut(const QString &rut)
{
    // The CFE carries the RUT as it is checked: a letter weighs as 0 and a
    // thirteenth digit is not weighed at all, so either could pass the check
    // digit and reach the tax authority, which refuses it.
    const auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (rut.size() != 12 || !std::all_of(rut.begin(), rut.end(), cifra))
        return false;
    if (digito(rut[8]) != 0 || digito(rut[9]) != 0)
        return false;
    if (rut.mid(2, 6) == QLatin1String("000000"))
        return false;
    const int inicio = digito(rut[0]) * 10 + digito(rut[1]);
    if (inicio < 1 || inicio > 21)
        return false;
    static constexpr std::array<int, 11> pesos{4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 11; ++i)
        s += digito(rut[i]) * pesos[i];
    int d = 11 - s % 11;
    if (d == 11)
        d = 0;
    if (d == 10)
        return false;
    return d == digito(rut[11]);
}

int DigitoCedula(const QString &numero)
{
    bool ok = false;
    const qlonglong n = numero.toLongLong(&ok);
    if (!ok)
        throw EOrvError(QStringLiteral("'%1' is not a valid integer value").arg(numero));
    // Seven digits from the millions down; a shorter number has leading zeros.
    const QString digitos = QStringLiteral("%1").arg(std::llabs(n) % 10000000, 7, 10, QLatin1Char('0'));
    static constexpr std::array<int, 7> pesos{2, 9, 8, 7, 6, 3, 4};
    int s = 0;
    for (int i = 0; i < 7; ++i)
        s += (digito(digitos[i]) * pesos[i]) % 10;
    return (10 - s % 10) % 10;
}

bool ValidarCedula(const QString &cedula)
{
    QString limpio = cedula;
    limpio.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (limpio.size() < 2)
        return false;
    const QChar verificador = limpio.back();
    if (verificador < QLatin1Char('0') || verificador > QLatin1Char('9'))
        return false;
    // The CFE carries the card as these digits: anything else in it (a
    // sign, a tab) would cut the number written there, and a number past
    // seven digits is no card, though the check weighs only seven.
    const QString numero = limpio.chopped(1);
    const auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!std::all_of(numero.begin(), numero.end(), cifra))
        return false;
    qsizetype cero = 0;
    while (cero < numero.size() && numero.at(cero) == QLatin1Char('0'))
        ++cero;
    if (numero.size() - cero > 7)
        return false;
    return DigitoCedula(numero) == digito(verificador);
}
