// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/ansi.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace orv {

namespace {
// 0x80..0x9F; the rest of the page coincides with Latin-1. The five holes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls, as Windows does.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char> &reverseHigh()
{
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        for (int i = 0; i < 32; ++i)
            m.insert(kHigh[i], char(0x80 + i));
        return m;
    }();
    return map;
}
} // namespace

QString fromAnsi(const QByteArray &bytes)
{
    // Written in place: a report's data packets pass through here whole.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QString fromUtf8OrAnsi(const QByteArray &bytes, bool *utf8)
{
    static const QByteArray firma("\xEF\xBB\xBF");
    bool esUtf8 = bytes.startsWith(firma);
    QString texto;
    if (esUtf8) {
        texto = QString::fromUtf8(bytes.mid(firma.size()));
    } else {
        QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        texto = decodificador.decode(bytes);
        esUtf8 = !decodificador.hasError() &&
                 !std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
        if (decodificador.hasError())
            texto = fromAnsi(bytes);
    }
    if (utf8)
        *utf8 = esUtf8;
    return texto;
}

QByteArray toAnsi(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const auto &high = reverseHigh();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = s[i];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            d[i] = char(u);
        else if (auto it = high.constFind(u); it != high.constEnd())
            d[i] = it.value();
        else
            d[i] = '?';
    }
    return out;
}

QString referencesBeyondAnsi(const QString &text)
{
    const auto &high = reverseHigh();
    const auto fuera = [&high](char16_t u) { return !(u < 0x80 || (u >= 0xA0 && u <= 0xFF)) && !high.contains(u); };
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    // Most texts fit whole and go back untouched.
    if (std::none_of(s, s + text.size(), fuera))
        return text;
    const auto referencia = [](char32_t codigo) { return QStringLiteral("&#%1;").arg(quint32(codigo)); };
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = s[i];
        if (!fuera(u) || QChar::isLowSurrogate(u))
            out += QChar(u);
        else if (!QChar::isHighSurrogate(u))
            out += referencia(u);
        else if (i + 1 < text.size() && QChar::isLowSurrogate(s[i + 1]))
            out += referencia(QChar::surrogateToUcs4(u, s[++i]));
        else
            out += QChar(u);
    }
    return out;
}

QByteArray toAnsiLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += toAnsi(l) + "\r\n";
    return out;
}

} // namespace orv
