// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/esquemacfe.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace esquema_cfe {

namespace {

// Rounds to the given decimals first and checks the rounded value, so extra digits that round past
// the maximum fail. Negatives down to minus the maximum pass only when negativos is set; otherwise
// the rounded value must be zero or more.
bool dentro(const Dinero &v, int decimales, const Dinero &maximo, bool negativos)
{
    const Dinero r = v.redondeado(decimales);
    return r <= maximo && (negativos ? r >= -maximo : r >= 0);
}

QSet<QString> lista(const char *codigos)
{
    // Empty parts are dropped, so extra spaces in the literals never add an empty code.
    const QStringList l = QString::fromLatin1(codigos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(l.begin(), l.end());
}

// The schema's CodPaisType.
const char kPaises[] =
    "AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS "
    "BT BU BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CS CU CV CW CX CY CZ DE DJ DK DM DO DZ EA "
    "EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK "
    "HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KA KE KG KH KI KM KN KP KR KW KY KZ LA LB "
    "LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA "
    "NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA "
    "SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SU SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TP "
    "TR TT TV TW TZ UA UE UG UM US UY UZ VA VC VE VG VI VN VU WF WS YD YE YT YU ZA ZM ZR ZW 99";

// The schema's TipMonType.
const char kMonedas[] =
    "AED AFN ALL AMD ANG AOA ARS AUD AWG AZM BAM BBD BDT BGN BHD BIF BMD BND BOB BOV BRL BSD BTN BWP BYR "
    "BZD CAD CDF CHF CLF CLP CNY COP COU CRC CSD CUP CUC CVE CYP CZK DJF DKK DOP DZD EEK EGP ERN ETB EUR "
    "FJD FKP GBP GEL GHS GIP GMD GNF GTQ GYD HKD HNL HRK HTG HUF IDR ILS INR IQD IRR ISK JMD JOD JPY KES "
    "KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LTL LVL LYD MAD MDL MGA MKD MMK MNT MOP MRO MTL "
    "MUR MVR MWK MXN MXV MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR PLN PYG QAR RON RUB RWF "
    "SAR SBD SCR SDG SEK SGD SHP SKK SLL SOS SRD STD SYP SZL THB TJS TMT TND TOP TRY TTD TWD TZS UAH UGX "
    "USD UYU UZS VEF VND VUV WST XAF XAG XAU XBA XBB XBC XBD XCD XDR XFO XFU XOF XPD XPF XPT XTS YER ZAR "
    "ZMK ZWL UYI UYR AZN BYN CHE CHW MRU RSD SSP STN VES XSU XUA ZMW";

const char kTipos[] = "101 102 103 111 112 113 121 122 123 124 131 132 133 141 142 143 151 152 153 181 182 "
                      "201 202 203 211 212 213 221 222 223 224 231 232 233 241 242 243 251 252 253 281 282";

} // namespace

// Valid numbers run from 1 to kNumeroMaximo inclusive; zero and negatives fail.
bool numero_cfe(qint64 n) { return n >= 1 && n <= kNumeroMaximo; }

bool monto(const Dinero &v)
{
    static const Dinero maximo = Dinero::de_texto("999999999999999.99");
    return dentro(v, 2, maximo, true);
}

bool cantidad(const Dinero &v)
{
    static const Dinero maximo = Dinero::de_texto("99999999999999.999");
    return dentro(v, 3, maximo, true);
}

bool precio_unitario(const Dinero &v)
{
    static const Dinero maximo = Dinero::de_texto("99999999999.999999");
    return dentro(v, 6, maximo, false);
}

bool porcentaje(const Dinero &v)
{
    static const Dinero maximo = Dinero::de_texto("999.999");
    return dentro(v, 3, maximo, true);
}

bool tipo_cambio(const Dinero &v)
{
    static const Dinero maximo = Dinero::de_texto("9999.999");
    // Unlike the other amounts, the rounded rate must also be above zero, so 0.0004 rounds to
    // 0.000 and fails.
    return dentro(v, 3, maximo, false) && v.redondeado(3) > 0;
}

bool serie(const QString &s)
{
    // Accepts one or two capital letters, or a digit 1 to 9 followed by one capital. "A", "AB" and
    // "1A" pass; "0A", "A1" and "a" do not.
    static const QRegularExpression re(QStringLiteral("^([A-Z]{1,2}|[1-9][A-Z])$"));
    return re.match(s).hasMatch();
}

bool digitos(const QString &s, int cifras)
{
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    // Every character must be an ASCII digit before any counting starts.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Leading zeros do not count toward the limit, but the last character is always kept. "000123"
    // with 3 cifras passes, and "0000" counts as one digit.
    while (i < s.size() - 1 && s.at(i) == QLatin1Char('0'))
        ++i;
    return s.size() - i <= cifras;
}

// Both bounds are inclusive, and an invalid date fails before either is compared.
bool fecha_emision(const QDate &d) { return d.isValid() && d >= QDate(2011, 10, 1) && d <= QDate(2050, 12, 31); }
bool fecha_vencimiento(const QDate &d) { return d.isValid() && d >= QDate(2000, 1, 1) && d <= QDate(2050, 12, 31); }

bool fecha_iso(const QString &s)
{
    return s.size() == 10 && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool clausula_venta(const QString &s)
{
    // The schema's pattern is ([a-z|A-Z]){1,3}, bar included.
    static const QRegularExpression re(QStringLiteral("^([a-zA-Z|]{1,3}|N/A)$"));
    // Letters of either case pass, so "abc" and "ABC" are both accepted, as is the literal N/A.
    return re.match(s).hasMatch();
}

bool tipo_cfe(const QString &tipo)
{
    // The set is built once, on the first call, from the space-separated list.
    static const QSet<QString> tipos = lista(kTipos);
    return tipos.contains(tipo);
}

bool pais(const QString &codigo)
{
    static const QSet<QString> paises = lista(kPaises);
    return paises.contains(codigo);
}

bool moneda(const QString &codigo)
{
    static const QSet<QString> monedas = lista(kMonedas);
    return monedas.contains(codigo);
}

bool modalidad_venta(int v)
{
    // Only these eight codes are accepted; any other value, 0 included, fails.
    for (int m : {1, 2, 3, 4, 80, 90, 91, 99})
        if (v == m)
            return true;
    return false;
}

bool via_transporte(int v) { return v == 1 || v == 2 || v == 3 || v == 8 || v == 9; }

// Only exact rates of 10 and 22 pass, so 10.5 or 0 fail.
bool tasa_iva(const Dinero &tasa) { return tasa == 10 || tasa == 22; }

bool tipo_de_cuerpo(const QString &cuerpo, const QString &tipo)
{
    static const struct {
        const char *cuerpo;
        const char *tipos;
    } cuerpos[] = {
        {"eTck", "101 102 103 131 132 133 201 202 203 231 232 233"},
        {"eFact", "111 112 113 141 142 143 211 212 213 241 242 243"},
        {"eFact_Exp", "121 122 123 221 222 223"},
        {"eRem", "181 281"},
        {"eRem_Exp", "124 224"},
        {"eResg", "182 282"},
        {"eBoleta", "151 152 153 251 252 253"},
    };
    // An unknown body name returns false whatever the type. Otherwise the type must be three
    // characters and in that body's list, so eRem accepts only "181" and "281".
    for (const auto &c : cuerpos)
        if (cuerpo == QLatin1String(c.cuerpo))
            return tipo.size() == 3 && QString::fromLatin1(c.tipos).split(QLatin1Char(' ')).contains(tipo);
    return false;
}

// Ticket bodies allow 700 lines; any other name, an empty one included, gets 200.
int lineas_maximas(const QString &cuerpo) { return cuerpo == QLatin1String("eTck") ? 700 : 200; }

int lineas_maximas_del_tipo(const QString &tipo)
{
    const QString eTicket = QStringLiteral("eTck");
    // A type of the ticket family, such as "101" or "231", maps to 700. Any other type passes an
    // empty name and gets 200.
    return lineas_maximas(tipo_de_cuerpo(eTicket, tipo) ? eTicket : QString());
}

} // namespace esquema_cfe
