// The import on inputs that once went wrong or that take its fast paths:
// line splitting of the pair reader, long element lists and the take-over.

#include "DxfTestUtil.h"

#include "drawing/DrawingTypes.h"
#include "drawing/GGrafika.h"
#include "dxf/BackgroundImport.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfLinetypes.h"
#include "dxf/DxfPairReader.h"
#include "dxf/DxfToElements.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ExpectedPair {
    int code;
    std::string value;
};

// The pairs of the data; how the reader ended: at 0/EOF, in a group 0
// without its word (or with a word that may be cut).
struct EndOfPairs {
    bool eof = false, groupZero = false;
    bool operator==(const EndOfPairs&) const = default;
};
std::vector<ExpectedPair> ReadAllPairs(std::string_view data, DxfPairReader::Status& last, EndOfPairs* end = nullptr)
{
    std::vector<ExpectedPair> out;
    DxfPairReader r(data);
    DxfPair p;
    while ((last = r.next(p)) == DxfPairReader::Pair)
        out.push_back({p.Code, std::string(p.Value)});
    if (end)
        *end = EndOfPairs{r.endedAtEof(), r.endedAtGroupZero()};
    return out;
}

// Value lines of every length around the widths the reader scans at once,
// with each kind of line end and with or without one after the last line.
TEST(DxfImportRegression, PairReaderSplitsLinesOfEveryLength)
{
    for (const char* eol : {"\n", "\r\n"}) {
        for (bool finalEol : {true, false}) {
            std::string data;
            std::vector<ExpectedPair> expected;
            for (int len = 0; len <= 70; ++len) {
                std::string value;
                for (int k = 0; k < len; ++k)
                    value.push_back(char('a' + (k + len) % 26));
                const int code = 1000 + len;
                data += std::to_string(code) + eol + value + eol;
                expected.push_back({code, value});
            }
            data += "  0";
            data += eol;
            data += "EOF";
            if (finalEol)
                data += eol;
            SCOPED_TRACE(std::string(eol == std::string("\n") ? "LF" : "CR LF") + (finalEol ? "" : ", no end"));
            DxfPairReader::Status last = DxfPairReader::Pair;
            const std::vector<ExpectedPair> got = ReadAllPairs(data, last);
            EXPECT_EQ(last, DxfPairReader::End);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].code, expected[i].code);
                EXPECT_EQ(got[i].value, expected[i].value) << "pair " << i;
            }
        }
    }
}

// The last line of data cut short may be cut too ("1.5" of 1.57, "LIN" of
// LINE, a CR of CR LF): a value without its line end at the very end is not
// read, except the EOF word. A group 0 whose word is missing or may be cut
// still ends the object before it.
TEST(DxfImportRegression, PairReaderEndsOfData)
{
    struct Case {
        const char* name;
        std::string data;
        std::vector<ExpectedPair> pairs;
        DxfPairReader::Status last;
        EndOfPairs end;
    };
    const std::string longValue(40, 'x');
    const Case cases[] = {
        {"empty", "", {}, DxfPairReader::End, {}},
        {"value without line end", "10\n1.5", {}, DxfPairReader::End, {}},
        {"long value without line end", "1\n" + longValue, {}, DxfPairReader::End, {}},
        {"carriage return before the end", "1\nabc\r", {}, DxfPairReader::End, {}},
        {"only one carriage return is a line end", "1\nabc\r\r\n", {{1, "abc\r"}}, DxfPairReader::End, {}},
        {"code without its value", "1\nabc\n8", {{1, "abc"}}, DxfPairReader::End, {}},
        {"group 0 without its word", "1\nabc\n0\n", {{1, "abc"}}, DxfPairReader::End, {false, true}},
        {"group 0 code without line end", "1\nabc\n  0", {{1, "abc"}}, DxfPairReader::End, {false, true}},
        {"group 0 word without line end", "1\nabc\n0\nLIN", {{1, "abc"}}, DxfPairReader::End, {false, true}},
        {"group 0 word and a CR", "1\nabc\r\n0\r\nLINE\r", {{1, "abc"}}, DxfPairReader::End, {false, true}},
        {"EOF without line end", "1\nabc\n0\nEOF", {{1, "abc"}}, DxfPairReader::End, {true, false}},
        {"EOF", "1\nabc\n0\nEOF\n", {{1, "abc"}}, DxfPairReader::End, {true, false}},
        {"blank lines after the pairs", "1\nabc\n\n \n\t\n", {{1, "abc"}}, DxfPairReader::End, {}},
        {"blank code line before more data", "1\nabc\n\n1\nx\n", {{1, "abc"}}, DxfPairReader::Malformed, {}},
        {"word as a code", "1\nabc\nLINE\nx\n", {{1, "abc"}}, DxfPairReader::Malformed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfPairReader::Status last = DxfPairReader::Pair;
        EndOfPairs end;
        const std::vector<ExpectedPair> got = ReadAllPairs(c.data, last, &end);
        EXPECT_EQ(last, c.last);
        if (last == DxfPairReader::End)
            EXPECT_TRUE(end == c.end) << end.eof << end.groupZero;
        ASSERT_EQ(got.size(), c.pairs.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.pairs[i].code);
            EXPECT_EQ(got[i].value, c.pairs[i].value);
        }
    }
}

// A list long enough for the conversion's large-list path: every line in its
// order, the overflowed ones left out.
TEST(DxfImportRegression, LongListsConvertInOrderWithoutOverflowedElements)
{
    constexpr int kLines = 60000;
    DTempDxf buf;
    buf.Entities.Lines.resize(kLines);
    for (int i = 0; i < kLines; ++i) {
        DLine& l = buf.Entities.Lines[std::size_t(i)];
        l.Start = DPunkt{double(i), 1.0};
        l.End = DPunkt{double(i) + 0.5, 2.0};
        l.Color = 1 + i % 7;
        if (i % 1000 == 999)
            l.End.x = std::numeric_limits<double>::infinity();
    }
    DxfLinetypes lt;
    std::vector<GElement> out;
    ConvertDxfEntities(buf, lt, out);
    ASSERT_EQ(out.size(), std::size_t(kLines - kLines / 1000));
    std::size_t k = 0;
    for (int i = 0; i < kLines; ++i) {
        if (i % 1000 == 999)
            continue;
        const GElement& g = out[k++];
        ASSERT_EQ(g.Points.size(), 2u);
        EXPECT_EQ(g.Points[0].x, double(i));
        EXPECT_EQ(g.Points[1].x, double(i) + 0.5);
        EXPECT_EQ(g.Kind, ekLine);
    }
}

// Long text lists keep their place: after the arcs, before the MTEXT lines,
// in their own order, overflowed boxes left out.
TEST(DxfImportRegression, LongTextListsKeepTheirPlace)
{
    constexpr int kTexts = 5000;
    DTempDxf buf;
    buf.Layers = {DLayer{"L", 3}};
    buf.Entities.Arcs.resize(1);
    buf.Entities.Arcs[0].Radius = 5;
    buf.Entities.Arcs[0].EndAngle = 90;
    buf.Entities.MTexts.resize(1);
    buf.Entities.MTexts[0].Text = "after";
    buf.Entities.MTexts[0].Height = 2;
    buf.Entities.Texts.resize(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        DText& t = buf.Entities.Texts[std::size_t(i)];
        t.Text = buf.keep("T%%c" + std::to_string(i));
        t.Layer = "L";
        t.Position = DPunkt{double(i), 0};
        t.Height = i % 500 == 499 ? 1e308 : 2.5; // a box too tall for a real
    }
    DxfLinetypes lt;
    std::vector<GElement> out;
    ConvertDxfEntities(buf, lt, out);
    ASSERT_EQ(out.size(), std::size_t(1 + kTexts - kTexts / 500 + 1));
    EXPECT_EQ(out.front().Kind, ekArc);
    EXPECT_EQ(out.back().Text, QStringLiteral("after"));
    std::size_t k = 1;
    for (int i = 0; i < kTexts; ++i) {
        if (i % 500 == 499)
            continue;
        const GElement& g = out[k++];
        EXPECT_EQ(g.Kind, ekText);
        EXPECT_EQ(g.Text, QString::fromUtf8("Tφ") + QString::number(i));
        EXPECT_EQ(g.LayerName, QStringLiteral("L"));
        EXPECT_EQ(g.LineColor, AciToColor(3));
    }
}

// Line types are looked up once per name in a long list: the table still
// keeps the pattern of the last dashed entity in the import's order, and every
// element gets the pattern of its own line type.
TEST(DxfImportRegression, TableKeepsThePatternOfTheLastDashedEntity)
{
    DxfLinetypes table;
    table.LinetypeTable = {{"A", "0.75", "0.5", "-0.25"}, {"B", "1.5", "1.0", "-0.5"}};
    DxfLinetypes a = table, b = table;
    ASSERT_EQ(DashPatternFromLinetype(a, "A"), 1);
    ASSERT_EQ(DashPatternFromLinetype(b, "B"), 1);
    ASSERT_NE(a.LinetypeDashPattern, b.LinetypeDashPattern);
    for (bool dashedCurves : {true, false}) {
        SCOPED_TRACE(dashedCurves ? "dashed arcs" : "solid arcs");
        DTempDxf buf;
        buf.Entities.Lines.resize(10);
        for (DLine& l : buf.Entities.Lines)
            l.LineType = "A";
        buf.Entities.Circles.resize(1500);
        buf.Entities.Arcs.resize(1500);
        for (std::size_t i = 0; i < buf.Entities.Arcs.size(); ++i) {
            DArc& e = buf.Entities.Arcs[i];
            e.Radius = 3;
            e.EndAngle = 45;
            e.LineType = dashedCurves && i % 2 == 0 ? "B" : "CONTINUOUS";
        }
        DxfLinetypes lt = table;
        std::vector<GElement> out;
        ConvertDxfEntities(buf, lt, out);
        ASSERT_EQ(out.size(), 3010u);
        EXPECT_EQ(lt.LinetypeDashPattern, dashedCurves ? b.LinetypeDashPattern : a.LinetypeDashPattern);
        EXPECT_EQ(out[0].DashPattern, a.LinetypeDashPattern);
        EXPECT_EQ(out[1510].Kind, ekArc);
        EXPECT_EQ(out[1510].LineStyle, dashedCurves ? 1 : 0);
        if (dashedCurves)
            EXPECT_EQ(out[1510].CustomDashPattern, b.LinetypeDashPattern);
        EXPECT_EQ(out[1511].LineStyle, 0);
    }
}

// A large file (long lists of lines and texts, a large buffer freed before
// the take-over, the arrays of lines and texts handed back while they are
// converted) through the whole DXF route: every line and text as it was.
TEST(DxfImportRegression, LargeFileThroughTheWholeImport)
{
    constexpr int kLines = 50000, kTexts = 20000;
    std::string data = Dxf("0|SECTION|2|HEADER|9|$EXTMIN|10|-1|20|-2|9|$EXTMAX|10|60000|20|100|0|ENDSEC|"
                           "0|SECTION|2|ENTITIES");
    for (int i = 0; i < kLines; ++i)
        data += Dxf("0|LINE|8|A|10|" + std::to_string(i) + "|20|0|11|" + std::to_string(i) + ".5|21|1");
    for (int i = 0; i < kTexts; ++i)
        data += Dxf("0|TEXT|8|B|1|t" + std::to_string(i) + "|10|" + std::to_string(i) + "|20|50|40|2");
    data += Dxf("0|ENDSEC|0|EOF");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.dxf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data.data(), qint64(data.size())), qint64(data.size()));
    }
    DxfImport im(ImportOptions(10.0, 2.0));
    const GGrafika g = ReadDxfDrawing(path, im, false);
    ASSERT_EQ(g.Elements.size(), std::size_t(kLines + kTexts));
    EXPECT_TRUE(g.Imported.empty());
    EXPECT_FALSE(im.Buffer); // released by PrzepiszDXF
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        const GElement& e = g.Elements[std::size_t(i)];
        ASSERT_EQ(e.Kind, ekLine);
        ASSERT_EQ(e.Points.size(), 2u);
        EXPECT_DOUBLE_EQ(e.Points[0].x, 10.0 * i + 10.0); // shifted by the header minimum
        EXPECT_DOUBLE_EQ(e.Points[1].y, 30.0);
    }
    for (int i = 0; i < kTexts; ++i) {
        SCOPED_TRACE(i);
        const GElement& e = g.Elements[std::size_t(kLines + i)];
        ASSERT_EQ(e.Kind, ekText);
        EXPECT_EQ(e.Text, QStringLiteral("t") + QString::number(i));
    }
    EXPECT_TRUE(std::isfinite(g.Max.x) && std::isfinite(g.Max.y));
}

// The take-over gathers the extents and the bounds on its way; they must be
// those UstalMinMax and UpdateBounds find, for every kind the import makes.
TEST(DxfImportRegression, TakeOverExtentsEqualARecount)
{
    DTempDxf buf;
    buf.Entities.Lines.resize(3);
    buf.Entities.Lines[0].Start = DPunkt{-50, 20};
    buf.Entities.Lines[0].End = DPunkt{400, -30};
    buf.Entities.Circles.resize(1);
    buf.Entities.Circles[0].Centre = DPunkt{100, 100};
    buf.Entities.Circles[0].Radius = 75;
    buf.Entities.Arcs.resize(1);
    buf.Entities.Arcs[0].Centre = DPunkt{-10, 300};
    buf.Entities.Arcs[0].Radius = 40;
    buf.Entities.Arcs[0].EndAngle = 200;
    buf.Entities.Texts.resize(2);
    buf.Entities.Texts[0].Text = "Abc";
    buf.Entities.Texts[0].Height = 25;
    buf.Entities.Texts[0].Position = DPunkt{500, 500};
    buf.Entities.Texts[1].Text = "Turned";
    buf.Entities.Texts[1].Height = 10;
    buf.Entities.Texts[1].Rotation = 450;
    buf.Entities.Texts[1].Position = DPunkt{-200, 40};
    buf.Entities.LWPolylines.resize(1);
    buf.Entities.LWPolylines[0].Points = {{0.4, 0.6, 0.5}, {30.5, -12.5, 0}, {61.5, 7.49, 0}};
    buf.Entities.Solids.resize(1);
    buf.Entities.Solids[0].Points = {{-2.5, -3.5}, {12.5, -3.5}, {-2.5, 9.5}, {12.5, 9.5}};
    buf.Entities.Ellipses.resize(1);
    buf.Entities.Ellipses[0].Centre = DPunkt{250, -60};
    buf.Entities.Ellipses[0].MajorAxis = DPunkt{30, 40};
    buf.Entities.Ellipses[0].AxisRatio = 0.5;
    buf.ExtMin = DPunkt{-300, -100};
    buf.ExtMax = DPunkt{900, 900};
    DxfLinetypes lt;
    GGrafika g;
    g.Inicjuj();
    ConvertDxfEntities(buf, lt, g.Imported);
    ASSERT_EQ(g.Imported.size(), 10u);
    g.PrzepiszDXF(buf.ExtMin, 2.0);
    ASSERT_EQ(g.Elements.size(), 10u);
    EXPECT_TRUE(g.Imported.empty());
    const DPunkt mn = g.Min, mx = g.Max, c = g.Centre;
    const int w = g.Width, h = g.Height;
    g.UstalMinMax();
    EXPECT_EQ(g.Min.x, mn.x);
    EXPECT_EQ(g.Min.y, mn.y);
    EXPECT_EQ(g.Max.x, mx.x);
    EXPECT_EQ(g.Max.y, mx.y);
    EXPECT_EQ(g.Centre.x, c.x);
    EXPECT_EQ(g.Centre.y, c.y);
    EXPECT_EQ(g.Width, w);
    EXPECT_EQ(g.Height, h);
    for (const GElement& e : g.Elements) {
        GElement again = e;
        again.UpdateBounds();
        EXPECT_EQ(again.Bounds, e.Bounds);
    }
}

} // namespace

namespace {

// The text codes replaced one code at a time over the whole text, in the
// table's order: what the single scan must give.
std::string CodesPassByPass(std::string s)
{
    static const std::pair<std::string, std::string> codes[] = {
        {"%%165", "Ą"}, {"%%198", "Ć"}, {"%%202", "Ę"}, {"%%163", "Ł"}, {"%%209", "Ń"}, {"%%211", "Ó"},
        {"%%140", "Ś"}, {"%%143", "Ź"}, {"%%175", "Ż"}, {"%%185", "ą"}, {"%%230", "ć"}, {"%%234", "ę"},
        {"%%179", "ł"}, {"%%241", "ń"}, {"%%243", "ó"}, {"%%156", "ś"}, {"%%159", "ź"}, {"%%191", "ż"},
        {"%%%", "%"},   {"%%d", "°"},   {"%%c", "φ"},   {"%%D", "°"},   {"%%C", "φ"},
    };
    auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const auto& [code, with] : codes) {
        std::string out;
        for (std::size_t i = 0; i < s.size();) {
            bool match = i + code.size() <= s.size();
            for (std::size_t k = 0; match && k < code.size(); ++k)
                match = low(s[i + k]) == low(code[k]);
            if (match) {
                out += with;
                i += code.size();
            } else {
                out += s[i++];
            }
        }
        s = out;
    }
    return s;
}

} // namespace

// Codes next to one another and codes that "%%%" makes come out as replacing
// one code at a time would make them.
TEST(DxfImportRegression, TextCodesInOneScanMatchPassByPass)
{
    const char* cases[] = {
        "%%%%d", "%%%%%c", "%%%165", "%%%%165", "%%%%%%", "%%1%%65", "%%%D%%C", "%%16%%c5", "%%", "%",
        "a%%%%%%%%db", "%%165%%%%179%%%%%%d", "%%2%%%%34", "Rura PE %%c110 nr 7", "%%%%%%%%c%%C%%D",
    };
    for (const char* c : cases)
        EXPECT_EQ(ReplaceDxfTextCodes(c), CodesPassByPass(c)) << c;
    const char alphabet[] = "%%%%dDcC1234567890 x";
    unsigned state = 12345;
    for (int n = 0; n < 20000; ++n) {
        std::string s;
        state = state * 1103515245u + 12345u;
        const int len = int(state >> 16) % 14;
        for (int k = 0; k < len; ++k) {
            state = state * 1103515245u + 12345u;
            s += alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        ASSERT_EQ(ReplaceDxfTextCodes(s), CodesPassByPass(s)) << s;
    }
}

// The shift to the origin moves every kind as ObetnijMinimum followed by the
// centres would: points, bounds, centres and extents alike.
TEST(DxfImportRegression, ShiftToOriginEqualsObetnijMinimumAndCentres)
{
    // Header extents from 0, so the entities stay clear of the origin.
    const std::string data = Dxf(
        "0|SECTION|2|HEADER|9|$EXTMIN|10|0|20|0|9|$EXTMAX|10|300|20|300|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|"
        "0|LINE|8|A|10|130.25|20|240.5|11|150|21|260|"
        "0|CIRCLE|8|A|10|170|20|250|40|7.5|"
        "0|ARC|8|A|10|190|20|270|40|4|50|10|51|200|"
        "0|LWPOLYLINE|8|A|90|3|70|1|10|120|20|230|42|0.5|10|140|20|235|10|135|20|250|"
        "0|TEXT|8|A|10|160|20|245|40|2.5|1|Rura %%c110|50|30|"
        "0|ELLIPSE|8|A|10|180|20|255|11|6|21|2|40|0.5|"
        "0|ENDSEC|0|EOF");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shift.dxf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data.data(), qint64(data.size())), qint64(data.size()));
    }
    DxfImport im1(ImportOptions(10.0, 2.0)), im2(ImportOptions(10.0, 2.0));
    const GGrafika shifted = ReadDxfDrawing(path, im1, true);
    GGrafika plain = ReadDxfDrawing(path, im2, false);
    ASSERT_GT(plain.Min.x, 0.0);
    ASSERT_GT(plain.Min.y, 0.0);
    plain.ObetnijMinimum();
    for (GElement& e : plain.Elements)
        e.UpdateCentre();
    ASSERT_EQ(shifted.Elements.size(), plain.Elements.size());
    ASSERT_GE(shifted.Elements.size(), 6u);
    for (std::size_t i = 0; i < plain.Elements.size(); ++i) {
        SCOPED_TRACE(i);
        const GElement& a = shifted.Elements[i];
        const GElement& b = plain.Elements[i];
        EXPECT_EQ(a.Kind, b.Kind);
        ASSERT_EQ(a.Points.size(), b.Points.size());
        for (std::size_t k = 0; k < a.Points.size(); ++k) {
            EXPECT_EQ(a.Points[k].x, b.Points[k].x);
            EXPECT_EQ(a.Points[k].y, b.Points[k].y);
        }
        EXPECT_EQ(a.Bounds, b.Bounds);
        EXPECT_EQ(a.Centre.x, b.Centre.x);
        EXPECT_EQ(a.Centre.y, b.Centre.y);
    }
    EXPECT_DOUBLE_EQ(shifted.Min.x, 0.0);
    EXPECT_DOUBLE_EQ(shifted.Min.y, 0.0);
}

// Block copies land after the top-level entities: the references' in their
// order, overflowed ones and missing blocks left out, then the dimensions'.
TEST(DxfImportRegression, BlockCopiesKeepTheirOrder)
{
    const DxfReadResult r = ReadFields(
        "0|SECTION|2|BLOCKS|"
        "0|BLOCK|2|B|10|0|20|0|0|LINE|10|1|20|0|11|2|21|0|0|LINE|10|100|20|0|11|3|21|0|0|ENDBLK|"
        "0|BLOCK|2|*D|10|0|20|0|0|LINE|10|-7|20|0|11|-8|21|0|0|ENDBLK|0|ENDSEC|"
        "0|SECTION|2|ENTITIES|0|LINE|10|-1|20|0|11|-2|21|0|"
        "0|DIMENSION|2|*D|0|INSERT|2|B|10|10|0|INSERT|2|missing|10|50|"
        "0|INSERT|2|B|10|20|41|1e307|0|INSERT|2|B|10|30|0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.Ok);
    std::vector<double> starts;
    for (const DLine& l : r.Buffer->Entities.Lines)
        starts.push_back(l.Start.x);
    // The scaled reference keeps only its line that stays finite.
    EXPECT_EQ(starts, (std::vector<double>{-1, 11, 110, 1e307 + 20, 31, 130, -7}));
    EXPECT_TRUE(r.Buffer->Inserts.empty());
    EXPECT_TRUE(r.Buffer->Dimensions.empty());
    EXPECT_TRUE(r.Buffer->Blocks.empty());
}
