/*
 * Converts between numbers and text without depending on the process locale. The rounding helpers
 * saturate doubles into integer ranges. The FormatReal functions rewrite to_chars scientific
 * output into fixed-width real fields. The Parse readers take a number from the start of a line
 * through from_chars, after skipBlanks, skipPlus and startsNumeric have prepared the text.
 * FormatFloatDecimals rounds a 15-significant-digit decimal form and joins it with the
 * program-wide separator that SetDecimalSeparator stores. ThreadCLocale switches the calling
 * thread to the "C" locale for its lifetime.
 */
#include "drawing/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <typename T>
T saturatedNearest(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    // With int64 the limit converts to 2^63, one past the maximum, so a rounded value equal to it
    // must saturate here; casting it would be undefined.
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (r <= double(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    return T(r);
}

// Rewrites to_chars' "d.ddde+XX" into the file layout with a fixed exponent width.
std::string layoutExponent(const char* begin, const char* end, int expDigits)
{
    std::string_view s(begin, std::size_t(end - begin));
    std::string out;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s == "inf")
        return negative ? "-Inf" : "+Inf";
    if (s == "nan")
        return "Nan";
    const auto e = s.find('e');
    std::string_view mantissa = s.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = s.substr(e + 1);
        if (!ex.empty() && ex.front() == '+')
            ex.remove_prefix(1);
        // The exponent text may keep its '-', which from_chars reads: "1.5e-05" gives -5.
        std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    }
    out.reserve(mantissa.size() + expDigits + 4);
    // A blank in place of '+' keeps positive and negative fields the same width.
    out.push_back(negative ? '-' : ' ');
    out.append(mantissa);
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // Exponent 5 with three digits becomes "E+005"; a longer exponent is kept whole.
    if (int(digits.size()) < expDigits)
        out.append(std::size_t(expDigits - int(digits.size())), '0');
    out.append(digits);
    return out;
}

std::string_view skipBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

// from_chars does not take a leading '+'.
std::string_view skipPlus(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    return s;
}

// A real must begin with a digit or a '.' after the sign; this keeps "inf"/"nan" out.
bool startsNumeric(std::string_view s)
{
    if (!s.empty() && s.front() == '-')
        s.remove_prefix(1);
    return !s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '.');
}

QChar g_decimalSeparator = QLatin1Char('.');

} // namespace

int nearest(double v) { return saturatedNearest<int>(v); }
std::int64_t nearest64(double v) { return saturatedNearest<std::int64_t>(v); }

int truncSaturated(double v)
{
    if (std::isnan(v))
        return 0;
    // Out-of-range conversion to int is undefined, so the limits are checked before the cast; 3e9
    // gives INT_MAX and -2.7 gives -2.
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::lowest()))
        return std::numeric_limits<int>::lowest();
    return int(v);
}

std::string FormatReal4(float v)
{
    char buf[64];
    // Nine digits after the point plus the leading one make the 10 significant digits; the 8-byte
    // and 10-byte forms use 16 and 20.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 9);
    return layoutExponent(buf, r.ptr, 2);
}

std::string FormatReal8(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
    return layoutExponent(buf, r.ptr, 3);
}

std::string FormatReal10(long double v)
{
    char buf[96];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 20);
    return layoutExponent(buf, r.ptr, 4);
}

bool ParseRealPrefix(std::string_view line, double& out)
{
    std::string_view s = skipPlus(skipBlanks(line));
    if (!startsNumeric(s))
        return false;
    double v = 0;
    // from_chars stops at the first character that is not part of the number, so "1.5 rest" reads
    // 1.5; an out-of-range text such as "1e999" sets an error and is refused.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseLongDoublePrefix(std::string_view line, long double& out)
{
    std::string_view s = skipPlus(skipBlanks(line));
    if (!startsNumeric(s))
        return false;
    long double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseIntPrefix(std::string_view line, std::int64_t& out)
{
    std::string_view s = skipPlus(skipBlanks(line));
    std::int64_t v = 0;
    // No startsNumeric check is needed, since integer from_chars accepts only an optional '-' and
    // digits.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc())
        return false;
    out = v;
    return true;
}

bool ParseIntPrefix(std::string_view line, int& out)
{
    std::int64_t v = 0;
    // Reading through int64 lets "3000000000" parse and then fail the range check instead of
    // overflowing.
    if (!ParseIntPrefix(line, v) || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

void SetDecimalSeparator(QChar sep) { g_decimalSeparator = sep; }
QChar DecimalSeparator() { return g_decimalSeparator; }

QString FormatFloatDecimals(int decimals, double v, bool keepNegativeZero)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (decimals < 0)
        decimals = 0;

    // The value as 15 significant digits: 0.d1..d15 x 10^(exp10 + 1).
    char buf[64];
    // Precision 14 after the point gives 15 significant digits, e.g. 0.125 ->
    // "1.25000000000000e-01", digits "125000000000000", exp10 -1.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string_view s(buf, std::size_t(r.ptr - buf));
    const auto e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exp10 = 0;
    std::string_view ex = s.substr(e + 1);
    if (!ex.empty() && ex.front() == '+')
        ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exp10);

    // Digits kept: those before the point plus the decimals; round half away from zero.
    int intDigits = exp10 + 1;
    const int keep = intDigits + decimals;
    // A negative keep means the value lies below half the last decimal shown: 0.0004 with two
    // decimals has keep -1 and becomes "0.00".
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        // Only the first dropped digit decides: 0.125 with two decimals keeps "12", sees '5' and
        // rounds to "13", giving "0.13".
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            // The carry turns trailing nines to zeros: 9.995 with two decimals has "999" -> "000"
            // and a leading '1', giving "10.00".
            while (i >= 0 && digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[std::size_t(i)];
            } else {
                // When every kept digit was a nine, or none was kept, a new leading digit appears:
                // 0.005 with two decimals has keep 0, gets "1" at intDigits -1 and prints "0.01".
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }
    if (v == 0.0)
        digits.clear();

    // Lay out: integer part, separator, exactly `decimals` fraction digits.
    std::string intPart, fracPart;
    for (int pos = 0; pos < intDigits; ++pos)
        intPart.push_back(pos < int(digits.size()) && pos >= 0 ? digits[std::size_t(pos)] : '0');
    for (int k = 0; k < decimals; ++k) {
        const int pos = intDigits + k;
        fracPart.push_back(pos >= 0 && pos < int(digits.size()) ? digits[std::size_t(pos)] : '0');
    }
    const auto firstNonZero = intPart.find_first_not_of('0');
    // Leading zeros are dropped but one is kept, so values below 1 print "0".
    intPart = firstNonZero == std::string::npos ? std::string("0") : intPart.substr(firstNonZero);
    const bool allZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;

    QString out;
    // -0.0 does not compare below zero, so an exact zero never gets a minus; -0.001 with two
    // decimals is allZero and gets one only with keepNegativeZero.
    if (v < 0 && (!allZero || keepNegativeZero))
        out += QLatin1Char('-');
    out += QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    if (decimals > 0) {
        out += g_decimalSeparator;
        out += QString::fromLatin1(fracPart.data(), qsizetype(fracPart.size()));
    }
    return out;
}

QString FormatFloat(const char* format, double v, bool keepNegativeZero)
{
    // Only the plain layouts the program uses: "0", "0.0", "0.00", "0.000".
    int decimals = 0;
    if (const char* dot = std::strchr(format, '.'))
        decimals = int(std::strlen(dot + 1));
    return FormatFloatDecimals(decimals, v, keepNegativeZero);
}

bool TryStrToFloatAnySep(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = 0.0;
        return true;
    }
    QByteArray bytes = t.toLatin1();
    // Both separators become '.', so "1,5" and "1.5" both read 1.5; a grouped "1,000.5" becomes
    // "1.000.5" and fails the end check below.
    for (char& c : bytes)
        if (c == ',')
            c = '.';
    std::string_view s(bytes.constData(), std::size_t(bytes.size()));
    s = skipPlus(s);
    if (!startsNumeric(s))
        return false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Unlike the prefix readers, the whole trimmed text must be the number.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloatAnySep(const QString& text)
{
    double v = 0;
    if (!TryStrToFloatAnySep(text, v))
        throw ConvertError("\"" + text.toStdString() + "\" nie jest poprawną liczbą");
    return v;
}

ThreadCLocale::ThreadCLocale()
    : m_c(newlocale(LC_ALL_MASK, "C", locale_t(0))), m_previous(m_c ? uselocale(m_c) : locale_t(0))
{
}

ThreadCLocale::~ThreadCLocale()
{
    if (!m_c)
        return;
    // The previous locale is reinstated before freeing, since a locale still in use on the thread
    // must not be freed.
    uselocale(m_previous);
    freelocale(m_c);
}
