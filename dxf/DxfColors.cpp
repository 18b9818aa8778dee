/*
 * Converts DXF drawing data into the program's own values: index colours to packed RGB, percent
 * codes and MText formatting to plain text, text direction vectors to rotation angles, and hatch
 * pattern names to fill styles. DMText::Konwertuj chains the text and colour steps. It decodes
 * escapes first, strips formatting, turns the colour index into RGB in place, then sets rotation.
 * DHatch::Konwertuj stores the pattern code that HatchElementFillStyle later reads, along with the
 * name, solid flag and line angles, to pick a fill style. The palette is built once on first use
 * and then only read.
 */
#include "dxf/DxfColors.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// Linear search that returns the first layer whose name matches exactly, with case counting; 0 if
// no layer has that name.
std::int32_t LayerColor(std::string_view layerName, const DTempDxf& buffer)
{
    for (const auto& l : buffer.Layers)
        if (l.Name == layerName)
            return l.Color;
    return 0;
}

namespace {

// Packs red into the low byte, green into the next and blue into the third, so rgb(255, 0, 0) is
// 0x0000FF.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// Index 0 stays 0. Indices 1 to 9 come from the fixed list, and 10 to 249 are computed. The listed
// indices afterwards overwrite computed entries.
std::array<std::uint32_t, 256> makePalette()
{
    std::array<std::uint32_t, 256> pal{};
    const std::uint32_t first[10] = {0, rgb(255, 0, 0), rgb(255, 255, 0), rgb(0, 255, 0), rgb(0, 255, 255),
                                     rgb(0, 0, 255), rgb(255, 0, 255), rgb(0, 0, 0), rgb(128, 128, 128),
                                     rgb(192, 192, 192)};
    for (int i = 1; i <= 9; ++i)
        pal[std::size_t(i)] = first[i];
    static constexpr double bright[10] = {1, 1, 0.65, 0.65, 0.5, 0.5, 0.3, 0.3, 0.15, 0.15};
    for (int i = 10; i <= 249; ++i) {
        // The tens digit picks a hue in 15 degree steps and the units digit picks a brightness.
        // For example, 24 gives hue 15, f = {1, 0.25, 0}, brightness 0.5, so it becomes (127, 31,
        // 0).
        const int g = i / 10, d = i % 10;
        const double h = (g - 1) * 15.0;
        double f[3];
        if (h < 60) { f[0] = 1; f[1] = h / 60; f[2] = 0; }
        else if (h < 120) { f[0] = 1 - (h - 60) / 60; f[1] = 1; f[2] = 0; }
        else if (h < 180) { f[0] = 0; f[1] = 1; f[2] = (h - 120) / 60; }
        else if (h < 240) { f[0] = 0; f[1] = 1 - (h - 180) / 60; f[2] = 1; }
        else if (h < 300) { f[0] = (h - 240) / 60; f[1] = 0; f[2] = 1; }
        else { f[0] = 1; f[1] = 0; f[2] = 1 - (h - 300) / 60; }
        int c[3];
        for (int k = 0; k < 3; ++k) {
            double v = f[k];
            // An odd units digit moves each channel halfway towards full, so 11 becomes (255, 127,
            // 127) instead of pure red.
            if (d % 2 == 1)
                v = (1 + v) / 2;
            // The whole part; the small bias keeps exact products exact.
            c[k] = int(std::floor(255.0 * bright[d] * v + 1e-9));
        }
        pal[std::size_t(i)] = rgb(c[0], c[1], c[2]);
    }
    pal[16] = rgb(128, 0, 0);
    pal[41] = rgb(255, 251, 240);
    pal[55] = rgb(128, 128, 0);
    pal[86] = rgb(0, 128, 0);
    pal[123] = rgb(192, 220, 192);
    pal[134] = rgb(0, 128, 128);
    pal[141] = rgb(166, 202, 240);
    pal[153] = rgb(160, 160, 164);
    pal[164] = rgb(0, 0, 128);
    pal[216] = rgb(128, 0, 128);
    pal[250] = rgb(0, 0, 0);
    pal[251] = rgb(128, 128, 128);
    pal[252] = rgb(160, 160, 164);
    pal[253] = rgb(137, 137, 137);
    pal[254] = rgb(183, 183, 183);
    pal[255] = rgb(179, 179, 179);
    return pal;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Matching ignores ASCII case and runs left to right without overlap, and the output is never
// scanned again. So "%%%%d" becomes "%%d", because the first three characters give one "%" and the
// rest is copied.
void replaceAllNoCase(std::string& s, std::string_view code, std::string_view with)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    bool changed = false;
    while (i < s.size()) {
        bool match = i + code.size() <= s.size();
        for (std::size_t k = 0; match && k < code.size(); ++k)
            match = lower(s[i + k]) == lower(code[k]);
        if (match) {
            out.append(with);
            i += code.size();
            changed = true;
        } else {
            out.push_back(s[i++]);
        }
    }
    // When nothing matched, s keeps its own buffer untouched.
    if (changed)
        s.swap(out);
}

} // namespace

std::uint32_t AciToColor(std::int32_t index)
{
    static const std::array<std::uint32_t, 256> palette = makePalette();
    // Index 0 and anything outside 1 to 255 give 0, the same value as black.
    if (index < 1 || index > 255)
        return 0;
    return palette[std::size_t(index)];
}

std::string ReplaceDxfTextCodes(std::string_view text)
{
    // Letters' codes, one after another in this order. They never overlap one
    // another and what they become holds no ASCII, so one scan replaces them
    // all as a pass per code would.
    static constexpr std::pair<std::string_view, std::string_view> letters[] = {
        {"%%165", "Ą"}, {"%%198", "Ć"}, {"%%202", "Ę"}, {"%%163", "Ł"}, {"%%209", "Ń"}, {"%%211", "Ó"},
        {"%%140", "Ś"}, {"%%143", "Ź"}, {"%%175", "Ż"}, {"%%185", "ą"}, {"%%230", "ć"}, {"%%234", "ę"},
        {"%%179", "ł"}, {"%%241", "ń"}, {"%%243", "ó"}, {"%%156", "ś"}, {"%%159", "ź"}, {"%%191", "ż"},
    };
    // Fast path: without "%%" no code can match, so the text is copied as is.
    if (text.find("%%") == std::string_view::npos)
        return std::string(text);
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::string_view with;
        // A letter code counts only as exactly five characters starting with "%%". Otherwise the
        // character is copied and the scan moves one step, so "%%%165" keeps its first '%' and
        // still finds the code at the next position.
        if (text[i] == '%' && i + 5 <= text.size() && text[i + 1] == '%') {
            const std::string_view at = text.substr(i, 5);
            for (const auto& [code, letter] : letters)
                if (at == code) {
                    with = letter;
                    break;
                }
        }
        if (!with.empty()) {
            s.append(with);
            i += 5;
        } else {
            s.push_back(text[i++]);
        }
    }
    // "%%%" comes next and may make new codes of what follows it.
    if (s.find("%%%") != std::string::npos)
        replaceAllNoCase(s, "%%%", "%");
    // Degree and diameter in either case: again apart, in one scan.
    if (s.find("%%") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // Any other "%%x" is copied one character at a time, so unknown codes stay in the text.
        if (s[i] == '%' && i + 3 <= s.size() && s[i + 1] == '%') {
            const char c = lower(s[i + 2]);
            if (c == 'd' || c == 'c' || c == 'p') {
                out.append(c == 'd' ? "°" : c == 'c' ? "φ" : "±");
                i += 3;
                continue;
            }
            if (c == 'u' || c == 'o') { // underline and overline switches
                i += 3;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

std::string StripMTextFormatting(std::string_view t)
{
    std::string out;
    out.reserve(t.size());
    // Searches for ';' stop at the last one, so that codes without an end stay linear.
    const void* semi = memrchr(t.data(), ';', t.size());
    const std::size_t lastSemi = semi ? std::size_t(static_cast<const char*>(semi) - t.data()) : std::string_view::npos;
    // Returns npos straight away once past the last ';'. Each unterminated code then costs no scan
    // to the end.
    auto nextSemi = [&](std::size_t from) {
        return lastSemi == std::string_view::npos || from > lastSemi ? std::string_view::npos : t.find(';', from);
    };
    // Where the next code or brace lies: plain text up to it goes over at once.
    constexpr char specials[] = {'{', '}', '\\'};
    auto find = [&](char c, std::size_t from) {
        const void* p = std::memchr(t.data() + from, c, t.size() - from);
        return p ? std::size_t(static_cast<const char*>(p) - t.data()) : t.size();
    };
    std::size_t next[3];
    for (int k = 0; k < 3; ++k)
        next[k] = find(specials[k], 0);
    // Only cached positions that fall behind from are searched again. Each of the three characters
    // is therefore scanned forward at most once over the whole text.
    auto special = [&](std::size_t from) {
        std::size_t at = t.size();
        for (int k = 0; k < 3; ++k) {
            if (next[k] < from)
                next[k] = find(specials[k], from);
            at = std::min(at, next[k]);
        }
        return at;
    };
    // Each pass copies plain text up to the next brace or backslash and handles that one special.
    // The loop's ++i then steps past the last character the pass used.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::size_t plain = special(i);
        out.append(t.substr(i, plain - i));
        i = plain;
        if (i >= t.size())
            break;
        const char ch = t[i];
        if (ch == '{' || ch == '}')
            continue; // grouping
        // A backslash as the final character has no code after it and is kept literally.
        if (i + 1 >= t.size()) {
            out.push_back(ch);
            continue;
        }
        const char code = t[++i];
        switch (code) {
        // Paragraph and column marks are written out as "\P" rather than removed, so later steps
        // can still see line breaks.
        case 'P': case 'X':
            out += "\\P";
            break;
        case '\\': case '{': case '}':
            out.push_back(code);
            break;
        case '~':
            out += DxfNoBreakSpace;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
            break; // underline, overline, strike-out toggles, column break
        case 'S': {
            // Stacked text up to ';': "1^2" and "1#2" show as "1/2".
            std::size_t e = nextSemi(i + 1);
            if (e == std::string_view::npos)
                e = t.size();
            // CAD sets a fraction beside a whole number before it: "1 1/2", not
            // "11/2"; a superscript or subscript ("2^", "^2") stays at its number.
            const std::size_t bar = t.substr(i + 1, e - i - 1).find_first_of("/#^");
            // A fraction needs text both before and after the separator. For "12\S1/2;", bar is 1
            // and '2' follows it, so a space goes in and the result is "12 1/2". For "\S^2;", bar
            // is 0, so no space is added.
            const bool fraction = bar != std::string_view::npos && bar > 0 && i + 1 + bar + 1 < e;
            if (fraction && !out.empty() && out.back() >= '0' && out.back() <= '9')
                out.push_back(' ');
            for (std::size_t k = i + 1; k < e; ++k)
                out.push_back(t[k] == '^' || t[k] == '#' ? '/' : t[k]);
            i = e;
            break;
        }
        case 'f': case 'F': case 'H': case 'h': case 'W': case 'w': case 'Q': case 'q': case 'T': case 't':
        case 'A': case 'a': case 'C': case 'c': case 'p': {
            // A code with an argument that ends in ';'.
            const std::size_t e = nextSemi(i + 1);
            // Without a later ';' only the code letter is dropped, and its argument stays as plain
            // text.
            if (e != std::string_view::npos)
                i = e;
            break;
        }
        // Unknown codes are kept with their backslash.
        default:
            out.push_back('\\');
            out.push_back(code);
            break;
        }
    }
    return out;
}

bool MTextDirectionAngle(double dx, double dy, int& degrees)
{
    // Both components are scaled to hundredths, so a unit vector gives values near ±100 and the
    // bands below compare in those units.
    const int bx = nearest(100.0 * dx);
    const int by = nearest(100.0 * dy);
    const bool pos = bx > 0;
    int a = -1;
    // The y value picks a 15 degree band, and the sign of x picks the right or left half. For
    // example, (-0.5, -0.5) gives by = -50, which falls in the "<= -35" band on the left and
    // returns 210. Near-horizontal vectors pointing right and y beyond ±1.05 return false and
    // leave degrees unchanged.
    if (by < -105 || by > 105) a = -1;
    else if (by <= -99) a = 270;
    else if (by <= -89) a = pos ? 285 : 255;
    else if (by <= -75) a = pos ? 300 : 240;
    else if (by <= -60) a = pos ? 315 : 225;
    else if (by <= -35) a = pos ? 330 : 210;
    else if (by <= -11) a = pos ? 345 : 195;
    else if (by <= 10) a = bx < 0 ? 180 : -1;
    else if (by <= 34) a = pos ? 15 : 165;
    else if (by <= 59) a = pos ? 30 : 150;
    else if (by <= 74) a = pos ? 45 : 135;
    else if (by <= 88) a = pos ? 60 : 120;
    else if (by <= 98) a = pos ? 75 : 105;
    else a = 90;
    if (a < 0)
        return false;
    degrees = a;
    return true;
}

void DMText::Konwertuj()
{
    // Escapes first: the reader keeps them for the whole text.
    DecodeDxfUnicodeEscapesIn(Text);
    // Mostly plain text: no code to strip.
    if (std::memchr(Text.data(), '\\', Text.size()) || std::memchr(Text.data(), '{', Text.size())
        || std::memchr(Text.data(), '}', Text.size()))
        Text = StripMTextFormatting(Text);
    // Color holds an index on entry and packed RGB on exit, so this step must run only once per
    // object.
    Color = std::int32_t(AciToColor(Color));
    int a = 0;
    // The angle is stored times ten, so 90 degrees becomes 900. Without a matching band, Rotation
    // keeps its old value.
    if (MTextDirectionAngle(Direction.x, Direction.y, a))
        Rotation = a * 10.0;
}

std::uint8_t HatchPatternCode(std::string_view name)
{
    static constexpr std::pair<std::string_view, std::uint8_t> names[] = {
        {"SOLID", 1},  {"LINE", 2},   {"NET", 4},     {"STEEL", 5},   {"DASH", 8},   {"BRASS", 9},
        {"MUDST", 10}, {"TRANS", 11}, {"DOTS", 12},   {"SWAMP", 13},  {"SACNCR", 14}, {"ZIGZAG", 15},
        {"ANGLE", 16}, {"CROSS", 17}, {"NET3", 18},   {"HEX", 19},    {"HONEY", 20}, {"STARS", 21},
        {"BRICK", 22}, {"SQUARE", 23},
    };
    // Names must match exactly, with case counting. Any other name gets code 3.
    for (const auto& [n, code] : names)
        if (n == name)
            return code;
    // Code 3 is the one that HatchElementFillStyle checks against the pattern's line angles.
    return 3;
}

std::uint8_t HatchFillStyle(std::uint8_t code)
{
    switch (code) {
    case 1: return 0;
    case 2: case 9: case 10: case 11: return 2;
    case 5: case 16: case 17: case 22: return 6;
    case 14: case 15: return 5;
    case 18: return 7;
    default: return 3; // 3, 4, 8, 12, 13, 19 to 21, 23 and any other code
    }
}

void DHatch::Konwertuj() { PatternCode = HatchPatternCode(PatternName); }

std::uint8_t HatchElementFillStyle(const DHatch& h)
{
    const std::string_view name = h.PatternName;
    // Compares each character folded to lower case against the lower-case literal, so "SOLID",
    // "Solid" and "solid" all match.
    const bool solidName = name.size() == 5 && std::equal(name.begin(), name.end(), "solid",
                                                          [](char a, char b) { return lower(a) == b; });
    if (h.SolidFill == 1 || solidName)
        return fsSolid;
    // Only code 3 with at least one angle goes on to the angle analysis; every other case uses the
    // table.
    if (h.PatternCode != 3 || h.PatternAngles.empty())
        return HatchFillStyle(h.PatternCode);
    // Line directions in quarter turns of 45 degrees (0, 45, 90, 135).
    unsigned seen = 0;
    for (double a : h.PatternAngles) {
        if (!std::isfinite(a))
            return HatchFillStyle(h.PatternCode);
        // Folds the angle into [0, 180), because a line and its reverse are the same direction.
        // For example, -45 becomes 135.
        double d = std::fmod(a, 180.0);
        if (d < 0)
            d += 180.0;
        const double q = d / 45.0;
        const int k = nearest(q);
        if (std::fabs(q - k) > 1.0 / 45.0) // more than a degree off
            return HatchFillStyle(h.PatternCode);
        // k can reach 4 for angles just under 180, and k % 4 folds that back onto horizontal.
        // Repeated directions set the same bit again and do no harm.
        seen |= 1u << unsigned(k % 4);
    }
    // On the sheet (y up) a 45 degree line rises to the right: the backward diagonal hatch.
    switch (seen) {
    case 1: return fsHorizontal;
    case 2: return fsBDiagonal;
    case 4: return fsVertical;
    case 8: return fsFDiagonal;
    case 1 | 4: return fsCross;
    case 2 | 8: return fsDiagCross;
    // Mixed sets such as horizontal plus 45 degrees, or three or more directions, fall back to the
    // table style for code 3.
    default: return HatchFillStyle(h.PatternCode);
    }
}
