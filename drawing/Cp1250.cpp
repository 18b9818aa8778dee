#include "drawing/Cp1250.h"

#include <array>
#include <unordered_map>

namespace {

// Unicode of the bytes 0x80..0xFF; 0xFFFD marks bytes the code page leaves undefined.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::unordered_map<char16_t, unsigned char>& reverseTable()
{
    static const std::unordered_map<char16_t, unsigned char> table = [] {
        std::unordered_map<char16_t, unsigned char> t;
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] != 0xFFFD)
                t.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

// The byte of a character of the code page; false for one outside it.
bool Cp1250Byte(char16_t u, char& byte)
{
    if (u < 0x80) {
        byte = char(u);
        return true;
    }
    const auto& rev = reverseTable();
    const auto it = rev.find(u);
    if (it == rev.end())
        return false;
    byte = char(it->second);
    return true;
}

// The character at i, a surrogate pair taken as one (i then moves to its
// second half); 0 for a lone surrogate.
char32_t CodePointAt(const QString& text, qsizetype& i)
{
    const char16_t u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(u, text.at(++i).unicode());
    return QChar::isSurrogate(u) ? 0 : u;
}

void AppendDxfEscape(std::string& out, char32_t code)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(code >> shift) & 0xF]);
}

} // namespace

std::string ToCp1250(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char byte;
        if (Cp1250Byte(text.at(i).unicode(), byte)) {
            out.push_back(byte);
        } else {
            CodePointAt(text, i); // a surrogate pair gives one '?'
            out.push_back('?');
        }
    }
    return out;
}

std::string ToCp1250DxfText(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A backslash that a reader would take for the start of an escape is
        // escaped itself, so the text comes back as it was.
        if (u == u'\\' && i + 2 < text.size() && text.at(i + 1).toUpper() == QLatin1Char('U')
            && text.at(i + 2) == QLatin1Char('+')) {
            AppendDxfEscape(out, U'\\');
            continue;
        }
        char byte;
        if (Cp1250Byte(u, byte)) {
            out.push_back(byte);
            continue;
        }
        const char32_t code = CodePointAt(text, i);
        if (code == 0 || code > 0xFFFF)
            out.push_back('?'); // the escape holds 16 bits only
        else
            AppendDxfEscape(out, code);
    }
    return out;
}

QString FromCp1250(std::string_view bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out.append(b < 0x80 ? QChar(char16_t(b)) : QChar(kHigh[b - 0x80]));
    }
    return out;
}
