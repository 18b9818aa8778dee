#include "dxf/DxfPairReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool isBlank(unsigned char c) { return c <= 32 || c == 127; }

} // namespace

std::string_view DxfTrim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

namespace {

// The token runs from the first non-blank character to the next blank; the
// rest of the line is dropped.
inline const char* tokenStart(std::string_view v, const char*& end)
{
    const char* p = v.data();
    end = p + v.size();
    while (p < end && isBlank(static_cast<unsigned char>(*p)))
        ++p;
    if (p < end && *p == '+')
        ++p;
    return p;
}

inline bool tokenEnds(const char* p, const char* end)
{
    return p == end || isBlank(static_cast<unsigned char>(*p));
}

} // namespace

bool DxfParseReal(std::string_view value, double& out)
{
    const char* end = nullptr;
    const char* p = tokenStart(value, end);
    if (p == end)
        return false;
    // from_chars would accept "inf" and "nan": only digits, sign and point may lead.
    const char c0 = *p;
    if (!((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '.'))
        return false;
    double v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || !tokenEnds(r.ptr, end) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool DxfParseInt(std::string_view value, std::int64_t& out)
{
    const char* end = nullptr;
    const char* p = tokenStart(value, end);
    if (p == end)
        return false;
    std::int64_t v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || !tokenEnds(r.ptr, end))
        return false;
    out = v;
    return true;
}

namespace {

// The next line of rest (line end removed, as LineReader gives it) and rest
// moved past it; false when nothing is left. DXF lines are short: looking at
// 16 bytes at a time finds their end sooner than a library search would start.
inline bool takeLine(std::string_view& rest, std::string_view& line)
{
    const std::size_t n = rest.size();
    if (n == 0)
        return false;
    const char* p = rest.data();
    std::size_t end = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (;;) {
        if (n - end < 16) {
            while (end < n && p[end] != '\n')
                ++end;
            break;
        }
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + end));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)));
        if (mask != 0) {
            end += std::size_t(__builtin_ctz(mask));
            break;
        }
        end += 16;
    }
#else
    while (end < n && p[end] != '\n')
        ++end;
#endif
    const std::size_t stop = end > 0 && p[end - 1] == '\r' ? end - 1 : end;
    line = std::string_view(p, stop);
    rest.remove_prefix(end < n ? end + 1 : n);
    return true;
}

// A group-code line of blanks, digits and blanks (a right-aligned or plain
// code) as its number; false for anything else.
inline bool plainCode(std::string_view line, int& code)
{
    const char* p = line.data();
    const char* e = p + line.size();
    while (p < e && *p == ' ')
        ++p;
    int c = 0, digits = 0;
    while (p < e && *p >= '0' && *p <= '9' && digits < 6) {
        c = c * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    while (p < e && isBlank(static_cast<unsigned char>(*p)))
        ++p;
    if (p != e || digits == 0 || c > 32767)
        return false;
    code = c;
    return true;
}

} // namespace

// m_data is what is left to read; the lines are taken from it directly.
DxfPairReader::Status DxfPairReader::next(DxfPair& pair)
{
#if defined(__SSE2__)
    // Most pairs fit in 16 bytes: one look finds both line ends.
    if (m_data.size() >= 16) {
        const char* p = m_data.data();
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
        const unsigned later = mask & (mask - 1);
        if (later != 0) {
            const std::size_t first = std::size_t(__builtin_ctz(mask));
            const std::size_t second = std::size_t(__builtin_ctz(later));
            auto line = [p](std::size_t from, std::size_t end) {
                const std::size_t stop = end > from && p[end - 1] == '\r' ? end - 1 : end;
                return std::string_view(p + from, stop - from);
            };
            int c = 0;
            if (plainCode(line(0, first), c)) {
                pair.Code = c;
                pair.Value = line(first + 1, second);
                m_data.remove_prefix(second + 1);
                if (c == 0 && pair.Value.size() <= 16 && DxfTrim(pair.Value) == "EOF") {
                    m_eof = true;
                    return End;
                }
                return Pair;
            }
        }
    }
#endif
    std::string_view codeLine;
    if (!takeLine(m_data, codeLine))
        return End;
    {
        int c = 0;
        if (plainCode(codeLine, c))
            return valueOf(c, pair);
    }
    std::string_view code = DxfTrim(codeLine);
    if (code.empty()) {
        // Trailing blank lines (or Ctrl-Z) end the file; a blank code line
        // with more data after it is malformed.
        for (char ch : m_data)
            if (!isBlank(static_cast<unsigned char>(ch)))
                return Malformed;
        return End;
    }
    std::int64_t c = 0;
    if (!DxfParseInt(code, c) || c < -32768 || c > 32767 || code.find_first_of(" \t") != std::string_view::npos)
        return Malformed;
    return valueOf(int(c), pair);
}

DxfPairReader::Status DxfPairReader::valueOf(int code, DxfPair& pair)
{
    const std::string_view before = m_data;
    std::string_view value;
    const bool any = takeLine(m_data, value);
    const bool ended = any && (!m_data.empty() || before.back() == '\n');
    if (any && code == 0 && DxfTrim(value) == "EOF") {
        m_eof = true;
        return End;
    }
    // The last line of data that was cut short may be cut too ("VERT" of
    // VERTEX, "5541" of 5541300): a value without its line end at the very
    // end is not read, nor is a code without its value.
    if (!ended) {
        m_zeroWithoutValue = code == 0;
        return End;
    }
    pair.Code = code;
    pair.Value = value;
    return Pair;
}

std::string DxfNormalizeLineEnds(std::string_view data)
{
    // Only a file whose line ends are lone CRs needs a copy.
    const std::size_t cr = data.find('\r');
    if (cr == std::string_view::npos)
        return {};
    if (cr + 1 < data.size() && data[cr + 1] == '\n')
        return {};
    const std::size_t lf = data.find('\n');
    if (lf != std::string_view::npos && lf < cr)
        return {};
    std::string out(data);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n'))
            out[i] = '\n';
    return out;
}

std::string_view DxfSkipBom(std::string_view data)
{
    if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF
        && static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        data.remove_prefix(3);
    return data;
}

const char* DxfUnsupportedFormatMessage(std::string_view data)
{
    static constexpr std::string_view binarySentinel = "AutoCAD Binary DXF";
    if (data.substr(0, binarySentinel.size()) == binarySentinel)
        return "Binarny format DXF nie jest obsługiwany. Zapisz rysunek jako DXF w formacie tekstowym (ASCII).";
    // DWG files begin with their version, "AC1012" ... "AC1032", then binary data.
    if (data.size() >= 6 && data.substr(0, 4) == "AC10" && data[4] >= '0' && data[4] <= '9'
        && data[5] >= '0' && data[5] <= '9')
        return "Pliki DWG nie są obsługiwane. Zapisz rysunek w formacie DXF.";
    return nullptr;
}
