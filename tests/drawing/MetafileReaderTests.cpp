/*
 * Checks the metafile reader against byte streams built in memory by the Wmf helper.
 * CzytajWMFBytes or CzytajWMF fills the drawing's Imported list and its size, and PrzepiszWMF then
 * moves the staged elements into Elements, scaled and shifted to the origin. The reading tests
 * inspect Imported right after a read, while the conversion tests run both steps in that order.
 * The last test writes the same bytes to a file and runs wmf2svg on it when it is installed. It
 * then fits one linear map per axis between the converted points and the SVG coordinates, to show
 * that both programs place the shapes alike.
 */
#include "drawing/MetafileReader.h"

#include "common/TestSupport.h"
#include "drawing/Cp1250.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Record functions of the fixtures.
enum : std::uint16_t {
    // Each name is written into a record's function word, and the reader chooses what to stage by
    // that word.
    kDeleteObject = 496, kSelectObject = 301, kSetTextColor = 521, kSetWindowExt = 524, kLineTo = 531,
    kMoveTo = 532, kCreatePen = 762, kCreateFont = 763, kCreateBrush = 764, kPolygon = 804, kPolyline = 805,
    kEllipse = 1048, kRectangle = 1051, kSetPixel = 1055, kTextOut = 1313, kRoundRect = 1564, kArc = 2071,
    kPie = 2074, kChord = 2096, kExtTextOut = 2610,
};

std::string Word(int v)
{
    // The value is cut to 16 bits, so negative ints become their two's complement word, written
    // low byte first.
    const auto u = std::uint16_t(v);
    return {char(u & 0xFF), char(u >> 8)};
}

// Low word first, giving the four bytes in little-endian order.
std::string Dword(std::uint32_t v) { return Word(int(v & 0xFFFF)) + Word(int(v >> 16)); }

std::string Padded(std::string s)
{
    // Records are measured in 16-bit words, so an odd-length string gets one zero byte.
    if (s.size() % 2)
        s.push_back('\0');
    return s;
}

// A metafile built record by record.
class Wmf {
public:
    Wmf& rec(std::uint16_t function, std::initializer_list<int> words, const std::string& raw = {})
    {
        std::string body;
        for (int w : words)
            body += Word(w);
        body += Padded(raw);
        // The size dword counts the whole record in words: 3 for the size and function, plus the
        // body; moveTo's two parameters give 5.
        m_records += Dword(std::uint32_t(3 + body.size() / 2)) + Word(function) + body;
        ++m_count;
        return *this;
    }
    // Bytes appended as they are (damaged records).
    Wmf& bytes(const std::string& raw)
    {
        m_records += raw;
        return *this;
    }

    // Parameters are written last first, height before width and y before x, the order the reader
    // takes them in.
    Wmf& windowExt(int w, int h) { return rec(kSetWindowExt, {h, w}); }
    Wmf& moveTo(int x, int y) { return rec(kMoveTo, {y, x}); }
    Wmf& lineTo(int x, int y) { return rec(kLineTo, {y, x}); }
    Wmf& pen(int style, int width, std::uint32_t color)
    {
        // After the style, the width and a zero word comes the colour dword; the select that
        // follows makes the new pen current.
        return rec(kCreatePen, {style, width, 0}, Dword(color)).select();
    }
    Wmf& brush(int style, std::uint32_t color, int hatch = 0)
    {
        return rec(kCreateBrush, {style}, Dword(color) + Word(hatch)).select();
    }
    Wmf& font(int height, const std::string& face, int escapement = 0, int orientation = 0, int weight = 400,
              int italic = 0, int underline = 0, int strikeOut = 0, int charSet = 238)
    {
        // Eight bytes follow the five words: italic, underline, strike-out, character set and four
        // zeros; the face name is then padded or cut to 32 bytes.
        std::string raw{char(italic), char(underline), char(strikeOut), char(charSet), 0, 0, 0, 0};
        std::string name = face;
        name.resize(32, '\0');
        return rec(kCreateFont, {height, 0, escapement, orientation, weight}, raw + name).select();
    }
    // Objects are numbered in creation order, so selecting m_objects and then counting it up picks
    // the object created just before.
    Wmf& select() { return rec(kSelectObject, {m_objects++}); }
    Wmf& textColor(std::uint32_t c) { return rec(kSetTextColor, {}, Dword(c)); }
    Wmf& points(std::uint16_t function, std::initializer_list<std::pair<int, int>> p)
    {
        // A count word, then x and y of each point in their plain order, unlike the single-point
        // records.
        std::string raw = Word(int(p.size()));
        for (auto [x, y] : p)
            raw += Word(x) + Word(y);
        return rec(function, {}, raw);
    }
    // Bottom, right, top, left: the box sides reversed.
    Wmf& box(std::uint16_t function, int l, int t, int r, int b) { return rec(function, {b, r, t, l}); }
    Wmf& roundRect(int l, int t, int r, int b, int w, int h) { return rec(kRoundRect, {h, w, b, r, t, l}); }
    Wmf& arc(std::uint16_t function, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
    {
        // End point, start point, then the box, each in reverse order.
        return rec(function, {ye, xe, ys, xs, b, r, t, l});
    }
    Wmf& pixel(int x, int y, std::uint32_t c) { return rec(kSetPixel, {}, Dword(c) + Word(y) + Word(x)); }
    Wmf& text(int x, int y, const std::string& s)
    {
        // Byte count, then the string padded to even length, then y and x after it.
        return rec(kTextOut, {int(s.size())}, Padded(s) + Word(y) + Word(x));
    }
    Wmf& extText(int x, int y, const std::string& s, int options)
    {
        // With bit 2 or 4 set the reader expects an 8-byte rectangle before the string; its bytes
        // are filler.
        const std::string rect = (options & 6) ? std::string(8, '\x7F') : std::string();
        return rec(kExtTextOut, {y, x, int(s.size()), options}, rect + s);
    }

    std::string plain(bool withEnd = true) const
    {
        // The end record is a three-word record with function 0; plain(false) leaves it out so a
        // damaged tail is the last thing read.
        const std::string records = m_records + (withEnd ? Dword(3) + Word(0) : std::string());
        // The header is 9 words, and its size field counts them plus the records in words; the
        // object count comes from the selects made.
        return Word(1) + Word(9) + Word(0x300) + Dword(std::uint32_t(9 + records.size() / 2)) + Word(m_objects)
               + Dword(64) + Word(0) + records;
    }
    std::string placeable(int width, int height) const
    {
        // Key, handle, a bounding box from (0, 0) to width and height, 1440 in the units field and
        // a reserved dword: 20 bytes before the checksum.
        std::string head = Dword(WmfPlaceableKey) + Word(0) + Word(0) + Word(0) + Word(width) + Word(height)
                           + Word(1440) + Dword(0);
        int sum = 0;
        // The checksum XORs the ten 16-bit words of the head, which makes 22 bytes in all.
        for (size_t i = 0; i < head.size(); i += 2)
            sum ^= std::uint8_t(head[i]) | std::uint8_t(head[i + 1]) << 8;
        return head + Word(sum) + plain();
    }

private:
    std::string m_records;
    int m_count = 0;
    int m_objects = 0;
};

GGrafika Staged(const std::string& bytes, int height = 0)
{
    GGrafika g;
    // Height is set first because a file without a window extent flips y against the drawing's own
    // height.
    g.Height = height;
    CzytajWMFBytes(g, bytes);
    return g;
}

void ExpectPoints(const GElement& e, std::initializer_list<std::pair<double, double>> expected, double tol = 1e-9)
{
    ASSERT_EQ(e.Points.size(), expected.size());
    size_t i = 0;
    for (auto [x, y] : expected) {
        EXPECT_NEAR(e.Points[i].x, x, tol) << "point " << i;
        EXPECT_NEAR(e.Points[i].y, y, tol) << "point " << i;
        ++i;
    }
}

} // namespace

// ---------------------------------------------------------------- reading

TEST(MetafileReader, PlaceableAndPlainFilesStartTheirRecordsAtTheirOwnOffsets)
{
    Wmf w;
    w.windowExt(1000, 800).moveTo(100, 100).lineTo(300, 100).box(kRectangle, 10, 20, 30, 40);
    const std::string plain = w.plain();
    const std::string placeable = w.placeable(1000, 800);
    ASSERT_EQ(std::uint8_t(placeable[0]), 0xD7);
    ASSERT_EQ(std::uint8_t(placeable[3]), 0x9A);
    ASSERT_EQ(placeable.size(), plain.size() + 22);

    for (const std::string& bytes : {plain, placeable}) {
        // Both forms must give the same size and elements, so each finds its records at its own
        // offset.
        const GGrafika g = Staged(bytes);
        EXPECT_EQ(g.Width, 1000);
        EXPECT_EQ(g.Height, 800);
        ASSERT_EQ(g.Imported.size(), 2u);
        // The move is not an element, so the line and the rectangle give two staged elements.
        EXPECT_EQ(WmfElementCount, 2);
        // The window extent's y flips every y: the move to (100, 100) and the
        // line to (300, 100) give a line from (100, 700) to (300, 700).
        EXPECT_EQ(g.Imported[0].Kind, ekLine);
        ExpectPoints(g.Imported[0], {{100, 700}, {300, 700}});
        EXPECT_EQ(g.Imported[1].Kind, ekRectangle);
        ExpectPoints(g.Imported[1], {{10, 780}, {30, 760}});
    }
    // Without a window extent the drawing's own height flips.
    const GGrafika g = Staged(Wmf().moveTo(0, 5).lineTo(7, -3).plain(), 50);
    // With height 50, y 5 becomes 45 and y -3 becomes 53.
    ExpectPoints(g.Imported[0], {{0, 45}, {7, 53}});
}

TEST(MetafileReader, PenStylesWidthsAndDeleteObjectResetTheKindCreatedLast)
{
    const std::pair<int, int> styles[] = {
        {0, lsSolid}, {1, lsDash}, {2, lsDot}, {3, lsDashDot}, {4, lsDashDotDot},
        {5, lsClear}, {6, lsInsideFrame}, {7, lsDot}, {8, lsDot}, {0x200, lsDot},
    };
    for (auto [word, style] : styles) {
        // A dotted pen first: words beyond 6 keep its style.
        const GGrafika g = Staged(Wmf().pen(2, 1, 0).pen(word, 300, 0x0000FF).moveTo(0, 0).lineTo(5, 5).plain());
        ASSERT_EQ(g.Imported.size(), 1u);
        EXPECT_EQ(g.Imported[0].LineStyle, style) << "style word " << word;
        // Width 300 keeps only its low byte, 44.
        EXPECT_EQ(g.Imported[0].LineWidth, 300 & 0xFF);
        EXPECT_EQ(g.Imported[0].LineColor, 0x0000FFu);
    }

    Wmf w;
    // Pen is object 0 and brush object 1; deleting 1 resets the brush, the kind created last, to a
    // clear white one.
    w.pen(1, 3, 0x0000FF).brush(0, 0xFF0000).rec(kDeleteObject, {1}).box(kRectangle, 0, 0, 10, 10);
    w.rec(kDeleteObject, {0}).box(kRectangle, 0, 0, 10, 10); // the brush again, not the pen
    // A new pen, object 2, becomes the kind created last, so its delete resets the pen to a thin
    // black solid one.
    w.pen(2, 4, 0x00FF00).rec(kDeleteObject, {2}).box(kEllipse, 0, 0, 10, 10);
    // Deleting the font leaves the text with no height and no face name.
    w.font(-10, "Arial").rec(kDeleteObject, {3}).text(0, 0, "ab");
    const GGrafika g = Staged(w.plain());
    ASSERT_EQ(g.Imported.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(g.Imported[i].LineStyle, lsDash);
        EXPECT_EQ(g.Imported[i].LineWidth, 3);
        EXPECT_EQ(g.Imported[i].LineColor, 0x0000FFu);
        EXPECT_EQ(g.Imported[i].FillStyle, fsClear);
        EXPECT_EQ(g.Imported[i].FillColor, 0xFFFFFFu);
    }
    EXPECT_EQ(g.Imported[2].LineStyle, lsSolid);
    EXPECT_EQ(g.Imported[2].LineWidth, 1);
    EXPECT_EQ(g.Imported[2].LineColor, 0u);
    EXPECT_EQ(g.Imported[3].TextHeight, 0);
    EXPECT_TRUE(g.Imported[3].FontName.isEmpty());

    // Before any pen or brush: a thin black solid pen and a clear white brush.
    const GGrafika d = Staged(Wmf().points(kPolygon, {{0, 0}, {1, 0}, {1, 1}}).plain());
    EXPECT_EQ(d.Imported[0].LineWidth, 1);
    EXPECT_EQ(d.Imported[0].LineStyle, lsSolid);
    EXPECT_EQ(d.Imported[0].FillStyle, fsClear);
}

TEST(MetafileReader, BrushStylesAndHatches)
{
    const struct {
        int style, hatch, fill;
    } cases[] = {
        {0, 3, fsSolid},      {1, 0, fsClear},    {2, 0, fsHorizontal}, {2, 1, fsVertical}, {2, 2, fsFDiagonal},
        {2, 3, fsBDiagonal},  {2, 4, fsCross},    {2, 5, fsDiagCross},  {2, 6, fsClear},    {3, 0, fsClear},
    };
    for (const auto& c : cases) {
        // Style 0 is solid whatever the hatch, style 2 picks a hatch by 0 to 5, and hatch 6 and
        // styles 1 and 3 give fsClear.
        const GGrafika g = Staged(Wmf().brush(c.style, 0x123456, c.hatch).box(kEllipse, 0, 0, 4, 4).plain());
        ASSERT_EQ(g.Imported.size(), 1u);
        EXPECT_EQ(g.Imported[0].FillStyle, c.fill) << c.style << '/' << c.hatch;
        EXPECT_EQ(g.Imported[0].FillColor, 0x123456u);
    }
}

TEST(MetafileReader, ShapesReadTheirParametersInReverseOrderAsSignedValues)
{
    Wmf w;
    w.windowExt(1000, 500).pen(0, 2, 0xFF0000).brush(0, 0x00FF00);
    w.points(kPolygon, {{-10, 20}, {30, -40}, {50, 60}});
    w.points(kPolyline, {{1, 2}, {3, 4}});
    w.points(kPolygon, {});
    w.box(kEllipse, 100, 110, 200, 160);
    w.roundRect(10, 20, 110, 70, 30, 16);
    w.arc(kArc, 0, 0, 200, 100, 200, 50, 100, 0);
    w.arc(kPie, 0, 0, 200, 100, 200, 50, 100, 0);
    w.arc(kChord, -5, -6, 7, 8, 1, 2, 3, 4);
    w.pixel(-32768, 32767, 0x0000FF);
    const GGrafika g = Staged(w.plain());
    ASSERT_EQ(g.Imported.size(), 9u);
    const auto& e = g.Imported;

    EXPECT_EQ(e[0].Kind, ekPolygon);
    // With window height 500 every y becomes 500 - y, and negative words read as negative: (30,
    // -40) becomes (30, 540).
    ExpectPoints(e[0], {{-10, 480}, {30, 540}, {50, 440}});
    EXPECT_EQ(e[0].FillStyle, fsSolid);
    EXPECT_EQ(e[0].FillColor, 0x00FF00u);
    EXPECT_EQ(e[0].LineWidth, 2);
    EXPECT_EQ(e[1].Kind, ekPolyline);
    ExpectPoints(e[1], {{1, 498}, {3, 496}});
    EXPECT_EQ(e[1].FillColor, 0u); // a polyline takes the pen only
    EXPECT_EQ(e[2].Kind, ekPolygon);
    // An empty polygon is still staged, with no points.
    EXPECT_TRUE(e[2].Points.empty());
    EXPECT_EQ(e[3].Kind, ekEllipse);
    ExpectPoints(e[3], {{100, 390}, {200, 340}});
    EXPECT_EQ(e[4].Kind, ekRoundRect);
    ExpectPoints(e[4], {{10, 480}, {110, 430}, {30, 16}}); // the corner size is not flipped
    for (int i : {5, 6}) {
        EXPECT_EQ(e[i].Kind, i == 5 ? ekArc : ekPie);
        // Box (0, 0)-(200, 100), start (200, 50) and end (100, 0) flip to (0, 500), (200, 400),
        // (200, 450) and (100, 500).
        ExpectPoints(e[i], {{0, 500}, {200, 400}, {200, 450}, {100, 500}});
    }
    EXPECT_EQ(e[5].FillColor, 0u);
    // The pie takes the brush colour; the arc, like the polyline, does not.
    EXPECT_EQ(e[6].FillColor, 0x00FF00u);
    EXPECT_EQ(e[7].Kind, ekChord);
    ExpectPoints(e[7], {{-5, 506}, {7, 492}, {1, 498}, {3, 496}});
    EXPECT_EQ(e[8].Kind, ekPoint);
    // The extreme words -32768 and 32767 stay signed: y 32767 flips to 500 - 32767.
    ExpectPoints(e[8], {{-32768, 500 - 32767}});
    EXPECT_EQ(e[8].LineColor, 0x0000FFu);
}

TEST(MetafileReader, CountsAndStringsAreCheckedAgainstTheirRecord)
{
    Wmf w;
    w.rec(kPolygon, {100, 1, 2, 3, 4});        // 100 points announced, 2 present
    w.rec(kTextOut, {40}, "short");            // 40 bytes announced
    w.rec(kExtTextOut, {5, 6, 3, 4}, "abc");   // clipping rectangle missing
    w.rec(kCreatePen, {1, 5});                 // cut-off pen: ignored
    w.rec(kCreateFont, {-10, 0, 0});           // cut-off font: ignored
    w.rec(kEllipse, {1, 2, 3});                // three of four sides
    w.moveTo(0, 0).lineTo(9, 9);
    // Each damaged record is passed over and reading goes on, so only the line remains, drawn with
    // the default pen because the cut-off pen was ignored.
    const GGrafika g = Staged(w.plain());
    ASSERT_EQ(g.Imported.size(), 1u);
    EXPECT_EQ(g.Imported[0].Kind, ekLine);
    EXPECT_EQ(g.Imported[0].LineStyle, lsSolid);
    EXPECT_EQ(g.Imported[0].LineWidth, 1);
}

TEST(MetafileReader, FontHeightRule)
{
    // A negative height becomes its size times 1.2, rounded: -10 gives 12, -12 gives 14.4 rounded
    // to 14, -32768 gives 39321.6 rounded to 39322; zero and positive heights stay.
    const std::pair<int, int> cases[] = {{-10, 12}, {-12, 14}, {12, 12}, {0, 0}, {-1, 1}, {-32768, 39322}, {32767, 32767}};
    for (auto [word, height] : cases)
        EXPECT_EQ(WmfFontHeight(std::int16_t(word)), height) << word;
}

TEST(MetafileReader, TextsTakeTheFontTheirPositionAndAtMost63Characters)
{
    Wmf w;
    w.windowExt(1000, 100).textColor(0x0000FF);
    // Escapement and orientation -900 come out as -900 + 3600 = 2700.
    w.font(12, "Arial", -900, -900, 700, 1, 1, 1);
    w.text(10, 20, "Hello");
    w.extText(10, 20, ToCp1250(QStringLiteral("Łódź")), 0);
    w.extText(-4, 30, "abc", 6);
    const std::string eighty(80, 'x');
    w.text(7, 8, eighty);
    w.font(-10, ToCp1250(QStringLiteral("Łuk")) + std::string(40, 'y'), 450, 450);
    w.extText(1, 2, eighty, 4);
    const GGrafika g = Staged(w.plain());
    ASSERT_EQ(g.Imported.size(), 5u);
    const auto& t = g.Imported;

    // 5 characters of height 12 at (10, 20): width round(5 * 12 / 1.8) = 33.
    EXPECT_EQ(t[0].Kind, ekText);
    EXPECT_EQ(t[0].Text, QStringLiteral("Hello"));
    // The box rises 12 from the flipped y 80 and is 33 wide.
    ExpectPoints(t[0], {{10, 80}, {10, 92}, {43, 92}, {43, 80}});
    EXPECT_EQ(t[0].TextHeight, 12);
    EXPECT_EQ(t[0].LineColor, 0x0000FFu);
    EXPECT_EQ(t[0].FontName, QStringLiteral("Arial"));
    EXPECT_EQ(t[0].FontWeight, 700);
    EXPECT_EQ(t[0].Italic, 1);
    EXPECT_EQ(t[0].Underline, 1);
    EXPECT_EQ(t[0].StrikeOut, 1);
    EXPECT_EQ(t[0].CharSet, 0); // not carried over
    EXPECT_EQ(t[0].Escapement, 2700);
    EXPECT_EQ(t[0].Orientation, 2700);

    EXPECT_EQ(t[1].Text, QStringLiteral("Łódź"));
    ExpectPoints(t[1], {{10, 80}, {10, 92}, {37, 92}, {37, 80}}); // 4 bytes: round(26.67) = 27
    EXPECT_EQ(t[2].Text, QStringLiteral("abc"));
    // With options 6 the rectangle is skipped; 3 characters give round(3 * 12 / 1.8) = 20, from x
    // -4 to 16, at y 100 - 30 = 70.
    ExpectPoints(t[2], {{-4, 70}, {-4, 82}, {16, 82}, {16, 70}});

    // 80 bytes: 64 taken (width round(64 * 12 / 1.8) = 427), 63 kept, the
    // position after the string still read right.
    EXPECT_EQ(t[3].Text, QString(63, QLatin1Char('x')));
    ExpectPoints(t[3], {{7, 92}, {7, 104}, {434, 104}, {434, 92}});

    // A negative height is a character height, enlarged to the cell; the face
    // name keeps 31 characters.
    EXPECT_EQ(t[4].TextHeight, 12);
    EXPECT_EQ(t[4].FontName, QStringLiteral("Łuk") + QString(28, QLatin1Char('y')));
    EXPECT_EQ(t[4].Orientation, 450);
    EXPECT_EQ(t[4].Text.size(), 63);
    // The position read after the cut string is still right: x 1.
    EXPECT_EQ(t[4].Points[0].x, 1.0);
}

TEST(MetafileReader, ReadingStopsAtTheEndRecordAndAtDamagedRecords)
{
    const std::string line = Dword(5) + Word(kLineTo) + Word(7) + Word(7); // read only if reading went on
    const std::pair<const char*, std::string> tails[] = {
        {"zero size", Dword(0) + Word(kLineTo) + Word(1) + Word(1) + line},
        {"size below the record head", Dword(2) + Word(kLineTo) + Word(1) + Word(1) + line},
        {"past the end", Dword(50) + Word(kLineTo) + Word(1) + Word(1) + line},
        {"huge size", Dword(0xFFFFFFFF) + Word(kLineTo) + Word(1) + Word(1) + line},
        {"end record", Dword(3) + Word(0) + line},
        {"cut record head", Dword(5)},
        {"cut parameters", Dword(5) + Word(kLineTo) + Word(1)},
    };
    for (const auto& [what, tail] : tails) {
        Wmf w;
        // The good line is staged first, then the damaged tail; plain(false) leaves out the end
        // record.
        w.moveTo(0, 0).lineTo(5, 5).bytes(tail);
        const GGrafika g = Staged(w.plain(false));
        // Each tail stops reading, so the well-formed line record after it is never staged.
        EXPECT_EQ(g.Imported.size(), 1u) << what;
    }
    // Files too short for any record.
    for (const std::string& bytes : {std::string(), std::string("\xD7\xCD\xC6\x9A", 4), std::string(30, '\0')})
        EXPECT_TRUE(Staged(bytes).Imported.empty());
}

TEST(MetafileReader, FailuresLeaveTheDrawingAsItWas)
{
    GGrafika g;
    g.Imported.resize(2);
    g.Width = 11;
    g.Height = 12;
    // A file that cannot be opened throws FileFormatError.
    EXPECT_THROW(CzytajWMF(g, QStringLiteral("/nonexistent/rysunek.wmf")), FileFormatError);

    // More ellipses than the memory budget allows.
    Wmf w;
    // One ellipse more than the budget holds when each is charged 2 x 60 points.
    const size_t n = WmfMemoryBudget / (2 * 60 * sizeof(DPunkt)) + 1;
    for (size_t i = 0; i < n; ++i)
        w.box(kEllipse, 0, 0, 10, 10);
    EXPECT_THROW(CzytajWMFBytes(g, w.plain()), FileFormatError);
    // After the throw, Imported, Width and Height keep their earlier values.
    EXPECT_EQ(g.Imported.size(), 2u);
    EXPECT_EQ(g.Width, 11);
    EXPECT_EQ(g.Height, 12);

    // A file read through its name.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rysunek.wmf"));
    const std::string bytes = Wmf().windowExt(100, 100).box(kRectangle, 1, 2, 3, 4).plain();
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
    CzytajWMF(g, path);
    // A successful read replaces the two earlier staged elements with the file's one.
    EXPECT_EQ(g.Imported.size(), 1u);
}

// ---------------------------------------------------------------- conversion

TEST(MetafileReader, ConversionScalesToSheetUnitsAndShiftsToTheOrigin)
{
    Wmf w;
    w.windowExt(1000, 200).pen(1, 2, 0x0000FF).brush(2, 0xFF0000, 4);
    w.points(kPolyline, {{0, 0}, {100, 50}});
    w.box(kRectangle, 100, 20, 300, 120);
    w.roundRect(0, 0, 40, 20, 10, 6);
    w.arc(kPie, 0, 0, 40, 20, 40, 10, 20, 0);
    w.pixel(400, 100, 0x00FF00);
    GGrafika g = Staged(w.plain());
    // At the default scale each staged unit becomes 0.23516, and the minimum x and y move to 0.
    PrzepiszWMF(g);
    EXPECT_TRUE(g.Imported.empty());
    ASSERT_EQ(g.Elements.size(), 5u);
    const double s = 0.23516;
    const double top = 200 * s; // the largest y, from the polyline's (0, 0)
    const double dy = 80 * s;   // the smallest y, from the rectangle's bottom
    const auto& e = g.Elements;

    // A staged x of 100 becomes 23.516; x needs no shift (its minimum is 0).
    EXPECT_EQ(e[0].Kind, ekPolyline);
    ExpectPoints(e[0], {{0, top - dy}, {23.516, 150 * s - dy}}, 1e-9);
    EXPECT_EQ(e[0].FillStyle, fsClear);
    EXPECT_EQ(e[0].LineStyle, lsDash);
    EXPECT_EQ(e[0].LineWidth, 2);
    EXPECT_NEAR(e[0].Centre.x, 23.516 / 2, 1e-9);
    EXPECT_NEAR(e[0].Centre.y, (top + 150 * s) / 2 - dy, 1e-9);

    EXPECT_EQ(e[1].Kind, ekRectangle);
    // The rectangle's two corners become four, running from the top left round to the bottom left.
    ExpectPoints(e[1], {{100 * s, 180 * s - dy}, {300 * s, 180 * s - dy}, {300 * s, 0}, {100 * s, 0}});
    EXPECT_EQ(e[1].FillStyle, fsCross);
    EXPECT_EQ(e[1].FillColor, 0xFF0000u);
    EXPECT_NEAR(e[1].Centre.x, 200 * s, 1e-9);
    // Bounds are the corners rounded with nearest.
    EXPECT_EQ(e[1].Bounds, (ElementBounds{nearest(100 * s), 0, nearest(300 * s), nearest(100 * s)}));

    EXPECT_EQ(e[2].Kind, ekRoundRect);
    // The round rectangle's corner size (10, 6) is scaled but not shifted.
    ExpectPoints(e[2], {{0, top - dy}, {40 * s, 180 * s - dy}, {10 * s, 6 * s}});
    EXPECT_EQ(e[3].Kind, ekPie);
    ExpectPoints(e[3], {{0, top - dy}, {40 * s, 180 * s - dy}, {40 * s, 190 * s - dy}, {20 * s, top - dy}});
    EXPECT_EQ(e[4].Kind, ekPoint);
    ExpectPoints(e[4], {{400 * s, 100 * s - dy}});
    EXPECT_EQ(e[4].LineColor, 0x00FF00u);
    // The point takes the pixel colour as its line colour and has no pen width.
    EXPECT_EQ(e[4].LineWidth, 0);

    for (const GElement& x : e)
        EXPECT_EQ(x.State, esNormal);
    EXPECT_NEAR(g.Min.y, 0.0, 1e-9);
    EXPECT_NEAR(g.Max.y, top - dy, 1e-9);
    // Height and Width are the extents rounded: Max.y is 120 x 0.23516 after the shift.
    EXPECT_EQ(g.Height, nearest(top - dy));
    EXPECT_EQ(g.Width, nearest(400 * s));
}

TEST(MetafileReader, EllipsesAndArcsTakeTheModelsLayouts)
{
    Wmf w;
    w.windowExt(1000, 1000);
    w.box(kEllipse, 0, 0, 200, 100);
    w.arc(kArc, 0, 0, 200, 200, 300, 100, 100, -50);  // a circle: from 0 to 90 degrees
    w.arc(kArc, 0, 0, 200, 200, 100, 300, 300, 100);  // from 270 round to 0
    w.arc(kArc, 0, 0, 400, 200, 0, 50, 0, 50);        // radials meet: a whole turn
    GGrafika g = Staged(w.plain());
    PrzepiszWMF(g, 1.0, 1.0); // unit scale keeps the numbers plain
    ASSERT_EQ(g.Elements.size(), 4u);
    const auto& e = g.Elements;

    // The ellipse: 60 outline points from 0 degrees, centre and half axes.
    // (Everything lies 800 lower after the shift to the origin.)
    EXPECT_EQ(e[0].Kind, ekEllipse);
    EXPECT_NEAR(e[0].Centre.x, 100, 1e-9);
    EXPECT_NEAR(e[0].Centre.y, 950 - 800, 1e-9);
    EXPECT_NEAR(e[0].Radii.x, 100, 1e-9);
    EXPECT_NEAR(e[0].Radii.y, 50, 1e-9);
    ASSERT_EQ(e[0].Points.size(), 60u);
    EXPECT_NEAR(e[0].Points[0].x, 200, 1e-9);
    // Point 15, a quarter turn on, is the top of the ellipse: 150 + 50.
    EXPECT_NEAR(e[0].Points[15].y, 200, 1e-9);

    // Checks every point at radius r from (cx, cy), an odd point count, the centre, ArcRadius and
    // no fill.
    const auto onCircle = [](const GElement& a, double cx, double cy, double r) {
        for (const DPunkt& p : a.Points)
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1e-9);
        EXPECT_EQ(a.Points.size() % 2, 1u) << "an even number of segments";
        EXPECT_NEAR(a.Centre.x, cx, 1e-9);
        EXPECT_NEAR(a.Centre.y, cy, 1e-9);
        EXPECT_NEAR(a.ArcRadius, r, 1e-9);
        EXPECT_EQ(a.FillStyle, fsClear);
    };
    EXPECT_EQ(e[1].Kind, ekArc);
    onCircle(e[1], 100, 100, 100);
    EXPECT_NEAR(e[1].Radii.x, 0, 1e-9);
    // Radii holds an arc's start and end angles: start (300, 100) lies at 0 degrees and end (100,
    // 250) at 90, after the shift.
    EXPECT_NEAR(e[1].Radii.y, 90, 1e-9);
    EXPECT_NEAR(e[1].Points.front().x, 200, 1e-9);
    EXPECT_NEAR(e[1].Points.back().y, 200, 1e-9);
    for (const DPunkt& p : e[1].Points) // counter-clockwise through the upper right quarter
        EXPECT_TRUE(p.x >= 100 - 1e-9 && p.y >= 100 - 1e-9);

    onCircle(e[2], 100, 100, 100);
    // Starting at 270 degrees and ending at 0 runs counter-clockwise through 315, so the middle
    // point lies at -45 degrees.
    EXPECT_NEAR(e[2].Radii.x, 270, 1e-9);
    EXPECT_NEAR(e[2].Radii.y, 0, 1e-9);
    EXPECT_NEAR(e[2].Points[e[2].Points.size() / 2].x, 100 + 100 * std::cos(-std::numbers::pi / 4), 1e-9);

    // The whole turn of an elliptical box: back to its start, angles 360 apart.
    ASSERT_GE(e[3].Points.size(), 60u);
    EXPECT_NEAR(e[3].Points.front().x, e[3].Points.back().x, 1e-9);
    EXPECT_NEAR(e[3].Points.front().y, e[3].Points.back().y, 1e-9);
    EXPECT_NEAR(e[3].Radii.y - e[3].Radii.x, 360, 1e-9);
    // ArcRadius of the box with half axes 200 and 100 is 150, halfway between the two.
    EXPECT_NEAR(e[3].ArcRadius, 150, 1e-9);
    for (const DPunkt& p : e[3].Points)
        EXPECT_NEAR(std::pow((p.x - 200) / 200, 2) + std::pow((p.y - 100) / 100, 2), 1.0, 1e-9);
}

TEST(MetafileReader, TextsTurnWithTheirOrientationWhenConverted)
{
    Wmf w;
    w.windowExt(1000, 1000).font(100, "Arial", 900, 900, 700).text(0, 1000, "abcdefghi");
    w.font(100, "", 0, 0).text(0, 1000, "ab");
    GGrafika g = Staged(w.plain());
    // With these arguments the font height 100 becomes 10 and the text width 500 becomes 50.
    PrzepiszWMF(g, 1.0, 10.0);
    ASSERT_EQ(g.Elements.size(), 2u);
    const GElement& t = g.Elements[0];
    EXPECT_EQ(t.Kind, ekText);
    EXPECT_DOUBLE_EQ(t.TextHeightReal, 10.0);
    EXPECT_EQ(t.TextHeight, 10);
    EXPECT_EQ(t.TextMode, 1);
    EXPECT_EQ(t.FontWeight, 700);
    EXPECT_EQ(t.Orientation, 900);
    EXPECT_EQ(t.FillStyle, fsClear);
    // Width round(9 * 100 / 1.8) = 500, scaled 50; turned a quarter about point 0.
    ExpectPoints(t, {{0, 0}, {-10, 0}, {-10, 50}, {0, 50}}, 1e-9);
    // The text under the font with an empty face name has TextMode 0.
    EXPECT_EQ(g.Elements[1].TextMode, 0);
}

// ---------------------------------------------------------------- wmf2svg

namespace {

struct SvgShape {
    QString tag;
    QMap<QString, QString> attrs;
    // A missing attribute reads as an empty string and so as 0.
    double num(const char* name) const { return attrs.value(QString::fromLatin1(name)).toDouble(); }
    std::vector<std::pair<double, double>> points() const
    {
        std::vector<std::pair<double, double>> out;
        // points holds x,y pairs separated by spaces.
        const QStringList parts = attrs.value(QStringLiteral("points")).simplified().split(QLatin1Char(' '),
                                                                                          Qt::SkipEmptyParts);
        for (const QString& p : parts) {
            const QStringList xy = p.split(QLatin1Char(','));
            out.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
        }
        return out;
    }
};

std::vector<SvgShape> ReadSvg(const QString& text)
{
    std::vector<SvgShape> shapes;
    // Only self-closing shape tags are collected, in the order they appear, with their
    // name="value" attributes.
    static const QRegularExpression element(QStringLiteral("<(line|rect|ellipse|polygon|polyline|path)\\s([^>]*)/>"));
    static const QRegularExpression attr(QStringLiteral("([\\w-]+)=\"([^\"]*)\""));
    for (auto m = element.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        SvgShape s;
        s.tag = hit.captured(1);
        for (auto a = attr.globalMatch(hit.captured(2)); a.hasNext();) {
            const auto at = a.next();
            s.attrs.insert(at.captured(1), at.captured(2));
        }
        shapes.push_back(s);
    }
    return shapes;
}

// Pairs of one axis: our coordinate and wmf2svg's.
struct AxisFit {
    std::vector<std::pair<double, double>> pairs;
    // a and b hold the slope and intercept of the last fit.
    double a = 0, b = 0;
    void add(double ours, double theirs) { pairs.emplace_back(ours, theirs); }
    // Least squares theirs = a * ours + b; the largest residual.
    double fit()
    {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double n = double(pairs.size());
        for (auto [x, y] : pairs) {
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        // Least-squares slope and intercept; ours needs at least two distinct values, or the
        // denominator is zero.
        a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        b = (sy - a * sx) / n;
        double worst = 0;
        // worst is the largest distance from any pair to the fitted line.
        for (auto [x, y] : pairs)
            worst = std::max(worst, std::fabs(a * x + b - y));
        return worst;
    }
};

QString Stroke(TColor c)
{
    // TColor holds red in its low byte, so 0x0000FF maps to red and 0xFF0000 to blue; any other
    // value maps to black.
    switch (c) {
    case 0x0000FF: return QStringLiteral("red");
    case 0x00FF00: return QStringLiteral("lime");
    case 0xFF0000: return QStringLiteral("blue");
    default: return QStringLiteral("black");
    }
}

} // namespace

TEST(MetafileReader, ShapesMatchWhatWmf2svgReadsFromTheSameFile)
{
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    // Without wmf2svg on the search path the test is skipped.
    if (wmf2svg.isEmpty())
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";

    // The window origin stays at 0, so the window mapping is the extent's y flip and a scale.
    Wmf w;
    w.windowExt(1000, 800);
    w.pen(0, 3, 0x0000FF).moveTo(100, 100).lineTo(300, 120);
    w.pen(1, 1, 0x00FF00).box(kRectangle, 350, 200, 500, 420);
    w.brush(0, 0xFF0000).box(kEllipse, 600, 500, 900, 700);
    w.pen(0, 2, 0).brush(1, 0).points(kPolygon, {{10, 10}, {50, 12}, {-30, 60}});
    w.points(kPolyline, {{110, 10}, {150, -20}, {130, 60}, {170, 65}});
    w.roundRect(700, 100, 950, 300, 40, 24);
    w.arc(kArc, 100, 450, 300, 750, 300, 600, 100, 600);
    w.arc(kPie, 400, 500, 560, 640, 560, 570, 480, 500);
    w.pixel(20, 780, 0);

    // Both header forms must give the same match.
    for (const bool placeable : {false, true}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        const std::string bytes = placeable ? w.placeable(1000, 800) : w.plain();
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("rysunek.wmf"));
        const QString out = dir.filePath(QStringLiteral("rysunek.svg"));
        ASSERT_TRUE(SaveFileAtomically(in, bytes));
        KeepArtifactBytes(bytes, placeable ? QStringLiteral("wmf_fixture_placeable.wmf")
                                           : QStringLiteral("wmf_fixture_plain.wmf"));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(wmf2svg, {QStringLiteral("-o"), out, in});
        // wmf2svg gets up to 60 seconds; its merged output is shown if it fails.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::vector<SvgShape> svg = ReadSvg(QString::fromUtf8(f.readAll()));

        GGrafika g;
        CzytajWMF(g, in);
        PrzepiszWMF(g);
        const auto& e = g.Elements;
        ASSERT_EQ(e.size(), 9u);
        // Both sides hold the nine shapes in record order, so index i on one matches index i on
        // the other.
        ASSERT_EQ(svg.size(), 9u);

        AxisFit fx, fy;
        // Pairs the i-th converted point with the i-th SVG point on each axis; the counts must
        // agree.
        const auto addPoints = [&](const GElement& el, const std::vector<std::pair<double, double>>& theirs) {
            ASSERT_EQ(el.Points.size(), theirs.size());
            for (size_t i = 0; i < theirs.size(); ++i) {
                fx.add(el.Points[i].x, theirs[i].first);
                fy.add(el.Points[i].y, theirs[i].second);
            }
        };
        const auto addBox = [&](double minX, double minY, double maxX, double maxY, const SvgShape& r) {
            fx.add(minX, r.num("x"));
            fx.add(maxX, r.num("x") + r.num("width"));
            fy.add(maxY, r.num("y")); // the top on the page is the largest y on the sheet
            fy.add(minY, r.num("y") + r.num("height"));
        };

        ASSERT_EQ(svg[0].tag, QStringLiteral("line"));
        addPoints(e[0], {{svg[0].num("x1"), svg[0].num("y1")}, {svg[0].num("x2"), svg[0].num("y2")}});
        ASSERT_EQ(svg[1].tag, QStringLiteral("rect"));
        // Points 0 and 2 of the converted rectangle are its top-left and bottom-right corners.
        addBox(e[1].Points[0].x, e[1].Points[2].y, e[1].Points[2].x, e[1].Points[0].y, svg[1]);
        ASSERT_EQ(svg[2].tag, QStringLiteral("ellipse"));
        fx.add(e[2].Centre.x, svg[2].num("cx"));
        fy.add(e[2].Centre.y, svg[2].num("cy"));
        ASSERT_EQ(svg[3].tag, QStringLiteral("polygon"));
        addPoints(e[3], svg[3].points());
        ASSERT_EQ(svg[4].tag, QStringLiteral("polyline"));
        addPoints(e[4], svg[4].points());
        ASSERT_EQ(svg[5].tag, QStringLiteral("rect"));
        // The round rectangle keeps its two box corners in points 0 and 1.
        addBox(e[5].Points[0].x, e[5].Points[1].y, e[5].Points[1].x, e[5].Points[0].y, svg[5]);
        // wmf2svg draws an arc as its whole ellipse: the centres meet.
        ASSERT_EQ(svg[6].tag, QStringLiteral("ellipse"));
        fx.add(e[6].Centre.x, svg[6].num("cx"));
        fy.add(e[6].Centre.y, svg[6].num("cy"));
        // The pie is a path "M start A rx,ry ... end L centre Z": its centre and half axes.
        ASSERT_EQ(svg[7].tag, QStringLiteral("path"));
        static const QRegularExpression pie(
            QStringLiteral("A\\s*([-\\d.]+),([-\\d.]+)\\s.*L\\s*([-\\d.]+),([-\\d.]+)\\s*Z"));
        const auto pieParts = pie.match(svg[7].attrs.value(QStringLiteral("d")));
        ASSERT_TRUE(pieParts.hasMatch()) << svg[7].attrs.value(QStringLiteral("d")).toStdString();
        // The pie's centre is the midpoint of its box corners, points 0 and 1.
        fx.add((e[7].Points[0].x + e[7].Points[1].x) / 2, pieParts.captured(3).toDouble());
        fy.add((e[7].Points[0].y + e[7].Points[1].y) / 2, pieParts.captured(4).toDouble());
        ASSERT_EQ(svg[8].tag, QStringLiteral("rect")); // the pixel: a one-unit square at its point
        // The pixel's square starts at its point.
        fx.add(e[8].Points[0].x, svg[8].num("x"));
        fy.add(e[8].Points[0].y, svg[8].num("y"));

        // Residuals under 0.01 mean one linear map per axis carries every converted point onto
        // wmf2svg's.
        EXPECT_LT(fx.fit(), 0.01);
        EXPECT_LT(fy.fit(), 0.01);
        EXPECT_GT(fx.a, 0.0);
        EXPECT_LT(fy.a, 0.0); // y flipped

        // Lengths: half axes, corner sizes and arc outlines under the same scale.
        const double k = fx.a;
        EXPECT_NEAR(e[2].Radii.x * k, svg[2].num("rx"), 0.01);
        // y lengths use the negated y slope, since the flip makes that slope negative.
        EXPECT_NEAR(e[2].Radii.y * -fy.a, svg[2].num("ry"), 0.01);
        // Point 2 of the round rectangle is its corner size; half of it is wmf2svg's corner
        // radius.
        EXPECT_NEAR(e[5].Points[2].x / 2 * k, svg[5].num("rx"), 0.01);
        EXPECT_NEAR(e[5].Points[2].y / 2 * -fy.a, svg[5].num("ry"), 0.01);
        EXPECT_NEAR(std::fabs(e[7].Points[1].x - e[7].Points[0].x) / 2 * k, pieParts.captured(1).toDouble(), 0.01);
        EXPECT_NEAR(std::fabs(e[7].Points[1].y - e[7].Points[0].y) / 2 * -fy.a, pieParts.captured(2).toDouble(), 0.01);
        // Each arc outline point, mapped through both fits, lands on wmf2svg's ellipse to within
        // 1e-3.
        for (const DPunkt& q : e[6].Points) {
            const double u = (fx.a * q.x + fx.b - svg[6].num("cx")) / svg[6].num("rx");
            const double v = (fy.a * q.y + fy.b - svg[6].num("cy")) / svg[6].num("ry");
            EXPECT_NEAR(u * u + v * v, 1.0, 1e-3);
        }
        // Attributes of the same records.
        for (int i = 0; i < 8; ++i) {
            // The pixel, index 8, is left out; the stroke colour must appear as a whole value,
            // followed by a semicolon or at the end of the style.
            const QString style = svg[size_t(i)].attrs.value(QStringLiteral("style"));
            EXPECT_TRUE(style.contains(QStringLiteral("stroke:") + Stroke(e[size_t(i)].LineColor) + QLatin1Char(';'))
                        || style.endsWith(QStringLiteral("stroke:") + Stroke(e[size_t(i)].LineColor)))
                << i << ' ' << style.toStdString();
            // The dash array is none exactly for solid pens.
            EXPECT_EQ(style.contains(QStringLiteral("stroke-dasharray:none")), e[size_t(i)].LineStyle == lsSolid) << i;
        }
        // The rectangle was drawn before any brush, so it has no fill; the ellipse has the brush
        // 0xFF0000, written as blue.
        EXPECT_TRUE(svg[1].attrs.value(QStringLiteral("style")).contains(QStringLiteral("fill:none")));
        EXPECT_TRUE(svg[2].attrs.value(QStringLiteral("style")).contains(QStringLiteral("fill:blue")));
        EXPECT_EQ(e[2].FillStyle, fsSolid);
        EXPECT_EQ(e[2].FillColor, 0xFF0000u);
    }
}
