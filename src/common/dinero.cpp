// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/dinero.h"

#include "common/error.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <string>

namespace {

// Exponents beyond this are refused: no amount needs them, and a typed
// "1e999999999" must not make a number of a billion digits.
constexpr int kMaxExponente = 400;

// n / d rounded to a whole number, half-way cases to the even neighbour
// (d > 0); for machine integers of any width.
template <typename T>
T divido_al_par(T n, T d)
{
    T q = n / d, r = n % d;
    if (r < 0) { // floor, as mpz_fdiv_qr
        --q;
        r += d;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

// Amounts come with a few decimals: when some c / 10^4 is read back as x,
// it is x's shortest text, without writing it (below 10^9 two such values
// are further apart than two neighbouring doubles, so only one can be read
// back as x, and the shortest text, having no more digits, is that one).
// True, with c, when x is such a count of ten-thousandths.
bool en_diezmilesimos(double x, qint64 &c)
{
    if (!std::isfinite(x) || std::fabs(x) >= 1e9)
        return false;
    const double n = std::nearbyint(x * 10000.0);
    if (n / 10000.0 != x)
        return false;
    c = static_cast<qint64>(n);
    return true;
}

// Sets v to n / 10^4, reduced in machine integers (n above the smallest
// qint64).
void pongo_diezmilesimos(mpq_class &v, qint64 n)
{
    const qint64 g = std::gcd(n, qint64(10000));
    mpq_set_si(v.get_mpq_t(), static_cast<long>(n / g), static_cast<unsigned long>(10000 / g));
}

// The text of a count of 10^-decimales whose magnitude's digits are given:
// at least one digit before the point, "-" when negativo.
QString texto_de_digitos(bool negativo, const char *digitos, qsizetype largo, int decimales)
{
    const qsizetype ceros = qMax<qsizetype>(decimales + 1 - largo, 0);
    const qsizetype total = largo + ceros;
    QVarLengthArray<char, 64> texto;
    texto.reserve(total + 2);
    if (negativo)
        texto.append('-');
    for (qsizetype i = 0; i < total; ++i) {
        if (i == total - decimales)
            texto.append('.');
        texto.append(i < ceros ? '0' : digitos[i - ceros]);
    }
    return QString::fromLatin1(texto.constData(), texto.size());
}

// 10^n, kept once per thread (a deque never moves what it holds).
const mpz_class &potencia10(int n)
{
    thread_local std::deque<mpz_class> tabla;
    if (tabla.empty())
        tabla.emplace_back(1);
    while (int(tabla.size()) <= n)
        tabla.push_back(tabla.back() * 10);
    return tabla[n];
}

bool es_blanco(char c) { return c == ' ' || c == '\t'; }
bool es_digito(char c) { return c >= '0' && c <= '9'; }

// [blanks][sign]digits[.digits][e[sign]digits][blanks], read exactly.
bool leo_decimal(const char *p, const char *fin, mpq_class &res)
{
    while (p < fin && es_blanco(*p))
        ++p;
    while (fin > p && es_blanco(fin[-1]))
        --fin;
    bool negativo = false;
    if (p < fin && (*p == '+' || *p == '-'))
        negativo = *p++ == '-';
    std::string digitos;
    int fraccion = 0;
    bool punto = false, alguno = false;
    for (; p < fin; ++p) {
        if (es_digito(*p)) {
            alguno = true;
            if (!digitos.empty() || *p != '0')
                digitos += *p;
            if (punto)
                ++fraccion;
        } else if (*p == '.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!alguno)
        return false;
    int exponente = 0;
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        bool expNegativo = false;
        if (p < fin && (*p == '+' || *p == '-'))
            expNegativo = *p++ == '-';
        if (p == fin)
            return false;
        for (; p < fin && es_digito(*p); ++p) {
            exponente = exponente * 10 + (*p - '0');
            if (exponente > kMaxExponente)
                return false;
        }
        if (expNegativo)
            exponente = -exponente;
    }
    if (p != fin)
        return false;
    const int escala = fraccion - exponente;
    if (escala > kMaxExponente + 64 || -escala > kMaxExponente)
        return false;

    mpz_class num;
    if (digitos.empty())
        num = 0;
    else if (digitos.size() <= 18)
        num = static_cast<long>(std::strtoll(digitos.c_str(), nullptr, 10));
    else
        num.set_str(digitos, 10);
    if (negativo)
        num = -num;
    if (escala >= 0) {
        res = mpq_class(num, potencia10(escala));
        res.canonicalize();
    } else {
        res = mpq_class(num * potencia10(-escala));
    }
    return true;
}

} // namespace

Dinero::Dinero(long long v) : v_(static_cast<long>(v))
{
    static_assert(sizeof(long) == sizeof(long long), "64-bit long expected");
}

Dinero Dinero::de_double(double x)
{
    Dinero d;
    if (!std::isfinite(x))
        return d;
    if (qint64 c = 0; en_diezmilesimos(x, c)) {
        pongo_diezmilesimos(d.v_, c);
        return d;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    if (r.ec != std::errc() || !leo_decimal(buf, r.ptr, d.v_))
        d.v_ = 0;
    return d;
}

Dinero Dinero::de_texto(QLatin1String texto, bool *ok)
{
    Dinero d;
    const bool leido = leo_decimal(texto.data(), texto.data() + texto.size(), d.v_);
    if (!leido)
        d.v_ = 0;
    if (ok)
        *ok = leido;
    return d;
}

Dinero Dinero::de_texto(QStringView texto, bool *ok)
{
    QVarLengthArray<char, 64> latin;
    latin.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() > 127) {
            if (ok)
                *ok = false;
            return Dinero();
        }
        latin.append(char(c.unicode()));
    }
    return de_texto(QLatin1String(latin.constData(), latin.size()), ok);
}

Dinero Dinero::de_fijo(qint64 valor, int decimales)
{
    if (decimales >= 0 && decimales <= 18 && valor != std::numeric_limits<qint64>::min()) {
        // Reduced in machine integers: no GMP division.
        qint64 den = 1;
        for (int i = 0; i < decimales; ++i)
            den *= 10;
        const qint64 g = std::gcd(valor, den);
        Dinero d;
        mpq_set_si(d.v_.get_mpq_t(), static_cast<long>(valor / g), static_cast<unsigned long>(den / g));
        return d;
    }
    mpq_class q(mpz_class(static_cast<long>(valor)), potencia10(decimales));
    q.canonicalize();
    return Dinero(std::move(q));
}

bool Dinero::escalado_corto(int decimales, qint64 &res) const
{
    // Amounts have a numerator and denominator of a machine word and a few
    // decimals: the same rounding in 128-bit integers, without GMP.
    if (decimales > 18 || !mpz_fits_slong_p(v_.get_num_mpz_t()) || !mpz_fits_slong_p(v_.get_den_mpz_t()))
        return false;
    static constexpr qint64 kPotencias[] = {1LL,
                                            10LL,
                                            100LL,
                                            1000LL,
                                            10000LL,
                                            100000LL,
                                            1000000LL,
                                            10000000LL,
                                            100000000LL,
                                            1000000000LL,
                                            10000000000LL,
                                            100000000000LL,
                                            1000000000000LL,
                                            10000000000000LL,
                                            100000000000000LL,
                                            1000000000000000LL,
                                            10000000000000000LL,
                                            100000000000000000LL,
                                            1000000000000000000LL};
    const __int128 den = mpz_get_si(v_.get_den_mpz_t()); // positive
    const __int128 q = divido_al_par(__int128(mpz_get_si(v_.get_num_mpz_t())) * kPotencias[decimales], den);
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        return false;
    res = qint64(q);
    return true;
}

mpz_class Dinero::escalado(int decimales) const
{
    const mpz_class &p = potencia10(decimales);
    mpz_class q = v_.get_num() * p;
    const mpz_srcptr den = v_.get_den_mpz_t();
    if (mpz_cmp_ui(den, 1) == 0)
        return q;
    mpz_class r;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), q.get_mpz_t(), den);
    mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), 1);
    const int c = mpz_cmp(r.get_mpz_t(), den);
    if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t())))
        ++q;
    return q;
}

Dinero Dinero::redondeado(int decimales) const
{
    const mpz_class &p = potencia10(decimales);
    if (mpz_divisible_p(p.get_mpz_t(), v_.get_den_mpz_t()))
        return *this; // it has no more decimals than asked
    if (qint64 corto = 0; escalado_corto(decimales, corto))
        return de_fijo(corto, decimales);
    mpq_class q(escalado(decimales), p);
    q.canonicalize();
    return Dinero(std::move(q));
}

QString Dinero::texto(int decimales) const
{
    QVarLengthArray<char, 48> digitos;
    bool negativo = false;
    qint64 corto = 0;
    char buf[24];
    if (escalado_corto(decimales, corto)) {
        negativo = corto < 0;
        const auto r = std::to_chars(buf, buf + sizeof buf, negativo ? 0 - quint64(corto) : quint64(corto));
        digitos.append(buf, r.ptr - buf);
    } else {
        mpz_class q = escalado(decimales);
        negativo = sgn(q) < 0;
        if (negativo)
            q = -q;
        if (q.fits_slong_p()) {
            const auto r = std::to_chars(buf, buf + sizeof buf, q.get_si());
            digitos.append(buf, r.ptr - buf);
        } else {
            digitos.resize(qsizetype(mpz_sizeinbase(q.get_mpz_t(), 10)) + 2);
            mpz_get_str(digitos.data(), 10, q.get_mpz_t());
            digitos.resize(qsizetype(std::strlen(digitos.constData())));
        }
    }
    return texto_de_digitos(negativo, digitos.constData(), digitos.size(), decimales);
}

qint64 Dinero::a_fijo(int decimales) const
{
    if (qint64 corto = 0; escalado_corto(decimales, corto))
        return corto;
    const mpz_class q = escalado(decimales);
    if (q.fits_slong_p())
        return q.get_si();
    return sgn(q) < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

double Dinero::a_double() const
{
    if (es_cero())
        return 0.0;
    // Seventeen significant digits name one double; from_chars picks the
    // nearest, and reads the point whatever the workstation's LC_NUMERIC
    // (strtod would stop at it under a decimal-comma locale).
    const double aprox = v_.get_d();
    if (aprox == 0.0)
        return 0.0;
    const int magnitud = int(std::floor(std::log10(std::fabs(aprox))));
    const int decimales = qBound(0, 17 - magnitud, kMaxExponente + 64);
    const QByteArray t = texto(decimales).toLatin1();
    double x = aprox;
    std::from_chars(t.constData(), t.constData() + t.size(), x);
    return x;
}

QString Dinero::texto_exacto() const
{
    mpz_class den = v_.get_den();
    const auto factores = [&den](unsigned long primo) {
        int n = 0;
        while (mpz_divisible_ui_p(den.get_mpz_t(), primo)) {
            mpz_divexact_ui(den.get_mpz_t(), den.get_mpz_t(), primo);
            ++n;
        }
        return n;
    };
    const int dos = factores(2), cinco = factores(5);
    if (den == 1)
        return texto(qMax(dos, cinco));
    return QString::fromStdString(v_.get_str());
}

Dinero Dinero::abs() const { return Dinero(mpq_class(::abs(v_))); }

Dinero Dinero::operator-() const { return Dinero(mpq_class(-v_)); }

namespace {

// a + signo * b in machine integers when both fractions fit a word and so
// does the sum in lowest terms (what mpq_add gives); false, a untouched,
// otherwise.
bool sumo_corto(mpq_ptr a, mpq_srcptr b, int signo)
{
    if (!mpz_fits_slong_p(mpq_numref(a)) || !mpz_fits_slong_p(mpq_denref(a)) || !mpz_fits_slong_p(mpq_numref(b)) ||
        !mpz_fits_slong_p(mpq_denref(b)))
        return false;
    const long an = mpz_get_si(mpq_numref(a)), ad = mpz_get_si(mpq_denref(a));
    const long bn = mpz_get_si(mpq_numref(b)), bd = mpz_get_si(mpq_denref(b));
    const long g = std::gcd(ad, bd);
    // Over the least common denominator: each product is below 2^126.
    const __int128 num = __int128(an) * (bd / g) + signo * (__int128(bn) * (ad / g));
    const __int128 den = __int128(ad / g) * bd;
    unsigned __int128 x = num < 0 ? 0 - static_cast<unsigned __int128>(num) : static_cast<unsigned __int128>(num);
    unsigned __int128 y = static_cast<unsigned __int128>(den);
    while (y != 0) {
        const unsigned __int128 r = x % y;
        x = y;
        y = r;
    }
    const __int128 comun = x == 0 ? 1 : static_cast<__int128>(x);
    const __int128 n = num / comun, d = den / comun;
    constexpr __int128 kMax = std::numeric_limits<long>::max();
    if (n > kMax || n < -kMax || d > kMax)
        return false;
    mpq_set_si(a, static_cast<long>(n), static_cast<unsigned long>(d));
    return true;
}

} // namespace

Dinero &Dinero::operator+=(const Dinero &o)
{
    if (!sumo_corto(v_.get_mpq_t(), o.v_.get_mpq_t(), 1))
        v_ += o.v_;
    return *this;
}

Dinero &Dinero::operator-=(const Dinero &o)
{
    if (!sumo_corto(v_.get_mpq_t(), o.v_.get_mpq_t(), -1))
        v_ -= o.v_;
    return *this;
}

Dinero &Dinero::operator*=(const Dinero &o)
{
    v_ *= o.v_;
    return *this;
}

Dinero &Dinero::operator/=(const Dinero &o)
{
    if (o.es_cero())
        throw EOrvError(QStringLiteral("División por cero en un importe"));
    v_ /= o.v_;
    return *this;
}

// ---------------------------------------------------------------- SumaDinero

namespace {

// 10^n for 0 <= n <= 4.
qint64 diez_a(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

void SumaDinero::agrego(qint64 n)
{
    qint64 suma = 0;
    if (__builtin_add_overflow(diezmilesimos_, n, &suma)) {
        // What the count held goes to the rest, and it starts again.
        al_resto(Dinero::de_fijo(diezmilesimos_, 4));
        suma = n;
    }
    diezmilesimos_ = suma;
}

SumaDinero &SumaDinero::suma(double x)
{
    // Such a double is read by Dinero::de_double as exactly c / 10^4.
    if (qint64 c = 0; en_diezmilesimos(x, c))
        agrego(c);
    else
        al_resto(Dinero::de_double(x));
    return *this;
}

SumaDinero &SumaDinero::operator+=(const Dinero &d)
{
    // A whole number of ten-thousandths goes to the count.
    mpz_srcptr num = mpq_numref(d.v_.get_mpq_t()), den = mpq_denref(d.v_.get_mpq_t());
    if (mpz_fits_slong_p(num) && mpz_fits_slong_p(den)) {
        const long de = mpz_get_si(den);
        qint64 n = 0;
        if (10000 % de == 0 && !__builtin_mul_overflow(mpz_get_si(num), 10000 / de, &n)) {
            agrego(n);
            return *this;
        }
    }
    al_resto(d);
    return *this;
}

void SumaDinero::al_resto(const Dinero &d)
{
    if (resto_)
        *resto_ += d;
    else
        resto_ = d;
}

SumaDinero &SumaDinero::operator+=(const SumaDinero &o)
{
    agrego(o.diezmilesimos_);
    if (o.resto_)
        al_resto(*o.resto_);
    return *this;
}

SumaDinero &SumaDinero::operator-=(const SumaDinero &o)
{
    if (o.diezmilesimos_ == std::numeric_limits<qint64>::min())
        al_resto(-Dinero::de_fijo(o.diezmilesimos_, 4));
    else
        agrego(-o.diezmilesimos_);
    if (o.resto_)
        al_resto(-*o.resto_);
    return *this;
}

SumaDinero SumaDinero::redondeado(int decimales) const
{
    SumaDinero r;
    if (resto_) {
        r += valor().redondeado(decimales);
    } else if (decimales >= 4) {
        r.diezmilesimos_ = diezmilesimos_;
    } else {
        const qint64 p = diez_a(4 - decimales);
        qint64 n = 0;
        if (__builtin_mul_overflow(divido_al_par(diezmilesimos_, p), p, &n))
            r += valor().redondeado(decimales);
        else
            r.diezmilesimos_ = n;
    }
    return r;
}

qint64 SumaDinero::a_fijo(int decimales) const
{
    if (!resto_) {
        if (decimales <= 4 && decimales >= 0)
            return divido_al_par(diezmilesimos_, diez_a(4 - decimales));
    }
    return valor().a_fijo(decimales);
}

QString SumaDinero::texto(int decimales) const
{
    if (resto_ || decimales < 0 || decimales > 4)
        return valor().texto(decimales);
    // What Dinero::texto writes: a digit before the point, "-" only when
    // the count written is not zero.
    const qint64 n = a_fijo(decimales);
    char digitos[24];
    const auto fin = std::to_chars(digitos, digitos + sizeof digitos, n < 0 ? 0 - quint64(n) : quint64(n)).ptr;
    return texto_de_digitos(n < 0, digitos, fin - digitos, decimales);
}

Dinero SumaDinero::valor() const
{
    Dinero d;
    en(d);
    return d;
}

void SumaDinero::en(Dinero &d) const
{
    if (diezmilesimos_ == std::numeric_limits<qint64>::min()) {
        d = Dinero::de_fijo(diezmilesimos_, 4);
    } else {
        pongo_diezmilesimos(d.v_, diezmilesimos_);
    }
    if (resto_)
        d += *resto_;
}

QString texto_precio(const Dinero &precio)
{
    QString t = precio.texto(kDecimalesPrecio);
    while (t.endsWith(u'0') && t.indexOf(u'.') < t.size() - 3)
        t.chop(1);
    return t;
}
