/*
 * Tests the numeric and text helpers behind the drawing file formats: integer rounding,
 * fixed-layout reals and parsing them back, screen formatting with the program's decimal
 * separator, separator-tolerant input, CRLF line reading and writing with bounded counts, CP1250
 * and DXF escapes, and text width measuring. The decimal separator, the process locale and the
 * text measurer are process-wide. The tests that change them restore them before they end, either
 * by hand or through scoped guards, so later tests see the defaults.
 */
#include "common/TestSupport.h"
#include "drawing/Cp1250.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "drawing/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// nearest rounds ties to even (12.5 gives 12, 13.5 gives 14), clamps values past the int range to
// its limits and maps NaN to 0. 1e15 + 0.5 is exactly representable, so nearest64 sees a true tie
// and keeps the even 1e15.
TEST(Nearest, HalvesGoToEvenAndSaturate)
{
    struct Case { double in; int out; };
    const Case cases[] = {
        {12.5, 12}, {13.5, 14}, {-12.5, -12}, {-13.5, -14}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {-0.5, 0}, {1e300, std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<int>::min()}, {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest(c.in), c.out) << c.in;
    EXPECT_EQ(nearest64(1e15 + 0.5), std::int64_t(1000000000000000));
}

// FormatReal8 writes a sign column (space or '-'), one digit, 16 decimals and a three-digit signed
// exponent. These 17 significant digits expose the binary value, as in 0.1 and 4.6. FormatReal4
// keeps 10 digits with a two-digit exponent, and FormatReal10 keeps 21 with a four-digit one.
TEST(RealLayout, EightByteAndOthers)
{
    struct Case { double in; const char* out; };
    const Case cases[] = {
        {10, " 1.0000000000000000E+001"},
        {0, " 0.0000000000000000E+000"},
        {-0.5, "-5.0000000000000000E-001"},
        {0.1, " 1.0000000000000001E-001"},
        {1e300, " 1.0000000000000001E+300"},
        {4.6, " 4.5999999999999996E+000"},
        {-123456.789, "-1.2345678900000000E+005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReal8(c.in), c.out) << c.in;
    EXPECT_EQ(FormatReal4(10.0f), " 1.000000000E+01");
    EXPECT_EQ(FormatReal10(10.0L), " 1.00000000000000000000E+0001");
    EXPECT_EQ(FormatReal10(-0.25L), "-2.50000000000000000000E-0001");
}

TEST(RealLayout, ParsesBackExactlyAndIgnoresRestOfLine)
{
    for (double v : {0.1, -0.5, 1e300, 4.6, 33.0, -2.3516, 1e-300}) {
        double back = 0;
        // Seventeen significant digits are enough for every double to read back bit-equal, so
        // exact equality is expected.
        ASSERT_TRUE(ParseRealPrefix(FormatReal8(v), back));
        EXPECT_EQ(back, v);
    }
    long double l = 0;
    ASSERT_TRUE(ParseLongDoublePrefix(FormatReal10(0.1L), l));
    EXPECT_EQ(l, 0.1L);

    double v = 0;
    // Parsing stops after the number. Trailing text is ignored, while NaN, infinities, overflow
    // and a text not starting with a number are all refused.
    EXPECT_TRUE(ParseRealPrefix(" 1.5E+000 trailing words", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(ParseRealPrefix("+2", v));
    EXPECT_EQ(v, 2.0);
    for (const char* bad : {"", "abc", "nan", "inf", "-inf", "1e999", " ,5"})
        EXPECT_FALSE(ParseRealPrefix(bad, v)) << bad;

    std::int64_t i = 0;
    EXPECT_TRUE(ParseIntPrefix("  42 rest", i));
    EXPECT_EQ(i, 42);
    int narrow = 0;
    // The destination type bounds the value, so the same digits are refused for int yet accepted
    // for int64.
    EXPECT_FALSE(ParseIntPrefix("99999999999", narrow));
    EXPECT_TRUE(ParseIntPrefix("99999999999", i));
    EXPECT_EQ(i, 99999999999LL);
}

TEST(FormatFloat, HalvesAwayFromZeroOnFifteenDigits)
{
    struct Case { const char* fmt; double in; const char* out; };
    const Case cases[] = {
        {"0.00", 1.005, "1.01"},   // 1.00499999999999989... is 1.00500000000000 in 15 digits
        {"0.00", -1.005, "-1.01"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.25, "-0.3"},
        {"0", 12.5, "13"},
        {"0", 13.5, "14"},
        {"0", -0.5, "-1"},
        {"0.00", 0.1, "0.10"},
        {"0.00", 0, "0.00"},
        {"0.00", -0.001, "0.00"},
        {"0.000", 2.0, "2.000"},
        {"0.00", 999.995, "1000.00"},
        {"0", 500, "500"},
        {"0.00", 123456789.125, "123456789.13"},
        {"0.0", 1e-20, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.fmt, c.in).toStdString(), c.out) << c.fmt << " " << c.in;
    // Large values are written out in full, here 1 followed by 300 zeros: 301 characters, with no
    // exponent.
    EXPECT_EQ(FormatFloat("0", 1e300).size(), 301);
}

TEST(FormatFloat, UsesTheProgramSeparator)
{
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FormatFloat("0.00", -3.14159), QStringLiteral("-3,14"));
    // Setting the point back keeps this process-wide setting from affecting later tests.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(FormatFloat("0.00", -3.14159), QStringLiteral("-3.14"));
}

TEST(StrToFloatAnySep, AcceptsBothSeparatorsAndRefusesGarbage)
{
    // Either separator is accepted and surrounding spaces are trimmed, while an empty or blank
    // text reads as 0.
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("-0,25")), -0.25);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("")), 0.0);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("  ")), 0.0);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral(" 7 ")), 7.0);
    // Each of these throws ConvertError: two separators, trailing junk, NaN, infinity, overflow, a
    // lone sign or separator, or a non-digit letter.
    for (const char* bad : {"1,5,0", "abc", "1.5x", "nan", "inf", "1e999", "-", ",", "ł"})
        EXPECT_THROW(StrToFloatAnySep(QString::fromUtf8(bad)), ConvertError) << bad;
}

// The C library locale must never leak into the file or screen formats.
TEST(Locale, PolishLocaleGivesTheSameBytes)
{
    // These results are captured under the starting locale, so the comparisons below show that
    // switching changes none of them.
    const std::string before8 = FormatReal8(-1234.5678);
    const std::string before4 = FormatReal4(0.1f);
    const QString beforeScreen = FormatFloat("0.00", 2.345);
    const ScopedProcessLocale polish(PolishLocale);
    // When the Polish locale is not installed the guard is inactive, and the test is skipped
    // rather than failed.
    if (!polish.Active())
        GTEST_SKIP() << PolishLocale << " locale not installed";
    EXPECT_EQ(FormatReal8(-1234.5678), before8);
    EXPECT_EQ(FormatReal4(0.1f), before4);
    EXPECT_EQ(FormatFloat("0.00", 2.345), beforeScreen);
    double v = 0;
    EXPECT_TRUE(ParseRealPrefix(before8, v));
    EXPECT_EQ(v, -1234.5678);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("2.5")), 2.5);
    EXPECT_EQ(StrToFloatAnySep(QStringLiteral("2,5")), 2.5);

    // A library that prints with printf is run under ThreadCLocale: a point
    // inside, the process locale again after.
    char printed[16];
    {
        const ThreadCLocale cNumbers;
        std::snprintf(printed, sizeof printed, "%.1f", 104.3);
        EXPECT_STREQ(printed, "104.3");
    }
    // Outside the block printf follows the Polish process locale again and prints a comma, which
    // shows the guard was undone.
    std::snprintf(printed, sizeof printed, "%.1f", 104.3);
    EXPECT_STREQ(printed, "104,3");
}

TEST(LineReader, LineEndsMarkersAndEndOfFile)
{
    const std::string text = "Korvalinex : Projekt\r\n12\nabc\r\n\r\n 1.5E+000\r\nlast";
    LineReader r(text);
    // Both CRLF and bare LF end a line. expect compares the whole line exactly.
    r.expect("Korvalinex : Projekt");
    EXPECT_EQ(r.requireInt(), 12);
    EXPECT_THROW(r.expect("ABC"), FileFormatError); // exact comparison
    // The failed expect still consumed "abc", so the next line read is the empty one.
    EXPECT_EQ(r.require(), "");
    EXPECT_EQ(r.requireReal(), 1.5);
    EXPECT_EQ(r.require(), "last");
    EXPECT_TRUE(r.atEnd());
    // At the end, require throws while next only returns false.
    EXPECT_THROW(r.require(), FileFormatError);
    std::string_view line;
    EXPECT_FALSE(r.next(line));

    LineReader range("5\n-1\n");
    EXPECT_EQ(range.requireIntIn(0, 10), 5);
    // "-1" is outside 0..10, so it is refused rather than clamped.
    EXPECT_THROW(range.requireIntIn(0, 10), FileFormatError);
}

// The program's own files end every line: a last line without its end is a
// cut file, while the reader of other inputs takes it as a line.
TEST(LineReader, LastLineWithoutItsEnd)
{
    struct Case {
        const char* text;
        int lines;     // read before the end
        bool refused;  // where line ends are required
    } cases[] = {
        {"", 0, false},
        {"12\r\n", 1, false},
        {"12\n", 1, false},
        {"a\r\n\r\n", 2, false},
        {"12", 0, true},
        {"12\r", 0, true},
        {"a\r\nb", 1, true},
        {"a\r\n\r", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // In Required mode, a final piece without its line end throws when it is reached. A lone
        // trailing "\r" counts as cut too: "a\r\nb" reads "a", then throws on "b".
        LineReader strict(c.text, LastLineEnd::Required);
        std::string_view line;
        for (int i = 0; i < c.lines; ++i)
            ASSERT_TRUE(strict.next(line));
        if (c.refused)
            EXPECT_THROW(strict.next(line), FileFormatError);
        else
            EXPECT_FALSE(strict.next(line));

        // The default reader returns the cut piece as one more line, so refused cases read one
        // line extra.
        LineReader lenient(c.text);
        int read = 0;
        while (lenient.next(line))
            ++read;
        EXPECT_EQ(read, c.lines + (c.refused ? 1 : 0));
    }
}

// Counts are taken at full width, bounded by what follows them and by the
// memory budget of the input, which all counts of one input share.
TEST(LineReader, CountsAgainstTheRestAndTheBudget)
{
    // After the count line come three lines of "0", the last without its end. With two bytes per
    // item they fit, with three they do not.
    const std::string fourLines = "3\n0\n0\n0";
    struct Case {
        std::string text;
        CountRule rule;
        std::int64_t expected; // -1: refused
    } cases[] = {
        {fourLines, {.FileBytesEach = 2}, 3},
        {fourLines, {.FileBytesEach = 3}, -1},            // three lines of three bytes do not follow
        {fourLines, {.Bias = 1, .FileBytesEach = 2}, -1}, // a highest index of 3: four items
        {"-1\n", {.Bias = 1, .FileBytesEach = 2}, 0},
        {"-1\n", {.Bias = 1, .MinCount = 1, .FileBytesEach = 2}, -1},
        {"-2\n", {.Bias = 1, .FileBytesEach = 2}, -1},
        {"70000\n" + std::string(140000, '\n'), {.FileBytesEach = 2}, 70000},
        {"9223372036854775807\n", {.Bias = 1, .FileBytesEach = 1}, -1},
        {"9223372036854775808\n", {.FileBytesEach = 1}, -1},
        {"1000\n" + std::string(1000, '\n'), {.FileBytesEach = 1, .MemoryBytesEach = LineReader::MemoryLimit() / 999}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 24));
        LineReader r(c.text);
        if (c.expected < 0)
            EXPECT_THROW(r.requireCount(c.rule), FileFormatError);
        else
            EXPECT_EQ(r.requireCount(c.rule), std::size_t(c.expected));
    }

    const std::string two = "10\n10\n" + std::string(20, '\n');
    // Each count of 10 takes just over half the budget, so the second count on the same reader
    // exceeds what remains.
    const CountRule half{.FileBytesEach = 1, .MemoryBytesEach = LineReader::MemoryLimit() / 20 + 1};
    LineReader shared(two);
    EXPECT_EQ(shared.requireCount(half), 10u);
    EXPECT_THROW(shared.requireCount(half), FileFormatError);
}

TEST(LineWriter, CrLfAndOneLineTexts)
{
    LineWriter w;
    w.line("Elementy");
    w.integer(-3);
    w.real8(10);
    // text writes UTF-8 and turns each '\n' and '\r' into a space, so a CRLF leaves two spaces and
    // the text stays on one line.
    w.text(QStringLiteral("Łódź\nzażółć\r\ngęślą"));
    const std::string expected = std::string("Elementy\r\n-3\r\n 1.0000000000000000E+001\r\n")
        + QStringLiteral("Łódź zażółć  gęślą").toUtf8().toStdString() + "\r\n";
    EXPECT_EQ(w.data(), expected);
}

TEST(Cp1250, RoundTripsPolishAndMarksTheRest)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ €");
    const std::string bytes = ToCp1250(polish);
    // Every character here is in the code page, so it gives exactly one byte, € included.
    EXPECT_EQ(bytes.size(), std::size_t(polish.size()));
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xBF); // ż
    EXPECT_EQ(FromCp1250(bytes), polish);
    // Characters missing from the code page become '?', and a surrogate pair counts as one
    // character.
    EXPECT_EQ(ToCp1250(QStringLiteral("a→b 日")), "a?b ?");
    EXPECT_EQ(ToCp1250(QString::fromUtf8("\xF0\x9F\x98\x80")), "?"); // one character, one '?'
    // 0x81 is undefined in CP1250 and reads back as U+FFFD.
    EXPECT_EQ(FromCp1250("\x81").at(0).unicode(), 0xFFFD);
}

TEST(Cp1250, DxfTextsEscapeWhatTheCodePageLacks)
{
    // Characters missing from CP1250 become \U+ with four uppercase hex digits, and those beyond
    // 16 bits become '?'. A backslash that starts "U+" or "u+" is itself escaped as \U+005C, so
    // the text reads back as written, while "\P" passes through unchanged.
    const struct {
        const char* text; // UTF-8
        std::string bytes;
    } cases[] = {
        {"Ø 160 PE100", "\\U+00D8 160 PE100"},
        {"Zażółć ĄĘŁ", ToCp1250(QStringLiteral("Zażółć ĄĘŁ"))}, // Polish letters stay single bytes
        {"φ110 → 日", "\\U+03C6110 \\U+2192 \\U+65E5"},
        {"\xF0\x9F\x98\x80", "?"},                         // beyond 16 bits: one '?'
        {"C:\\U+0041 \\u+00 \\P", "C:\\U+005CU+0041 \\U+005Cu+00 \\P"}, // read back as written
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCp1250DxfText(QString::fromUtf8(c.text)), c.bytes) << c.text;
    EXPECT_EQ(ToCp1250DxfText(QString(QChar(0xD800))), "?"); // a lone surrogate
}

namespace {
// The width is half the height per character whatever the font: "abcd" at height 10 gives 4 * 10 /
// 2 = 20.
struct FixedMeasurer : TextMeasurer {
    int width(const QString& text, const QString&, int height, bool, int, int) override
    {
        return int(text.size()) * height / 2;
    }
};
} // namespace

TEST(TextWidthInFont, ReplaceableAndMeasuresNarrowFace)
{
    FixedMeasurer fixed;
    SetTextMeasurer(&fixed);
    EXPECT_EQ(TextWidthInFont(QStringLiteral("abcd"), QStringLiteral("Arial Narrow"), 10, false, 200, 0), 20);
    // Passing nullptr restores the built-in measurer, which the checks below use with real fonts.
    SetTextMeasurer(nullptr);

    const int narrow = TextWidthInFont(QStringLiteral("Przewiert 123"), QStringLiteral("Arial Narrow"), 40, false, 200, 0);
    const int wide = TextWidthInFont(QStringLiteral("Przewiert 123"), QStringLiteral("Arial"), 40, false, 200, 0);
    const int bold = TextWidthInFont(QStringLiteral("Przewiert 123"), QStringLiteral("Arial Narrow"), 40, false, 800, 0);
    const int taller = TextWidthInFont(QStringLiteral("Przewiert 123"), QStringLiteral("Arial Narrow"), 80, false, 200, 0);
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide);
    EXPECT_GE(bold, narrow);
    // Doubling the height should about double the width, within 5 percent.
    EXPECT_NEAR(double(taller) / narrow, 2.0, 0.1);
    EXPECT_EQ(TextWidthInFont(QString(), QStringLiteral("Arial Narrow"), 40, false, 200, 0), 0);
}
