/*
 * Tests for the element block that drawing files and project files carry. Small helpers build
 * line, ellipse and text elements. The tests write those elements with ElementBlockBytes,
 * PodkladMGFBytes, ZapiszMGF or DopiszDoPRO. They read them back through the MGF, older, MCF and
 * project readers and compare bytes or fields. Other cases build malformed, truncated or
 * out-of-range input and expect FileFormatError (or a false result), with the target drawing left
 * exactly as it was.
 */
#include "drawing/ElementBlock.h"

#include "common/TestSupport.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Appends CR LF after every line, the last one included, so Lines({"a", "b"}) gives "a\r\nb\r\n",
// the line ending all the block writers are expected to produce.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Width 1 and a fresh UpdateBounds make Bounds match the two points, so the mixed round trip can
// compare Bounds with the value read back.
GElement Line(double x1, double y1, double x2, double y2)
{
    GElement e;
    e.Kind = ekLine;
    e.LineWidth = 1;
    e.Points = {{x1, y1}, {x2, y2}};
    e.UpdateBounds();
    return e;
}

// Points are left to RebuildEllipseOutline; the tests below expect 60 outline points, and
// PointCountsByKind refuses an ellipse record with 59.
GElement Ellipse(double cx, double cy, double rx, double ry, int angle)
{
    GElement e;
    e.Kind = ekEllipse;
    e.Centre = {cx, cy};
    e.Radii = {rx, ry};
    e.Angle = angle;
    RebuildEllipseOutline(e);
    return e;
}

// Every font field is set away from its default so a round trip shows each one survives.
// TextHeightReal 46.6 deliberately differs from TextHeight 47. The four points form a 90 by 47
// box; PointCountsByKind refuses a text record with three.
GElement Text(const QString& text)
{
    GElement e;
    e.Kind = ekText;
    e.Angle = 1;
    e.Escapement = 2;
    e.Orientation = 900;
    e.TextHeight = 47;
    e.TextHeightReal = 46.6;
    e.FontWidth = 5;
    e.FontWeight = 800;
    e.Underline = 1;
    e.StrikeOut = 1;
    e.Italic = 1;
    e.CharSet = 238;
    e.TextMode = 1;
    e.FontName = QStringLiteral("Arial Narrow");
    e.Text = text;
    e.Points = {{0, 0}, {0, 47}, {90, 47}, {90, 0}};
    return e;
}

// An empty drawing is written as one marker line. CzytajMGFBytes returns false on it and keeps the
// old element, while the project reader empties the drawing.
TEST(ElementBlock, EmptyDrawingIsOneLine)
{
    GGrafika g;
    EXPECT_EQ(ElementBlockBytes(g), "Brak elementów\r\n");

    GGrafika kept;
    kept.Elements.push_back(Line(0, 0, 1, 1));
    EXPECT_FALSE(CzytajMGFBytes(kept, ElementBlockBytes(g)));
    EXPECT_EQ(kept.Elements.size(), 1u);

    LineWriter w;
    DopiszDoPRO(g, w);
    LineReader r(w.data());
    OdpiszOdPRO(kept, r);
    EXPECT_TRUE(kept.Elements.empty());

    // Any other head is no error either: the project readers empty the
    // drawing and read only that line.
    for (auto read : {OdpiszOdPRO, OdpiszOdPROold}) {
        // Each reader starts from a drawing holding one element, so the empty result shows it was
        // cleared.
        GGrafika other;
        other.Elements.push_back(Line(0, 0, 1, 1));
        const std::string bytes = Lines({"Elementi", "0"});
        LineReader head(bytes);
        EXPECT_NO_THROW(read(other, head));
        EXPECT_TRUE(other.Elements.empty());
        // Only the head line was taken; the "0" after it stays unread in the reader.
        EXPECT_EQ(head.lineNumber(), 1u);
    }
}

// Kind 2 is followed by fields that include bounds 0, 0, 100, 50 and width 1, then a float with 16
// fractional digits and a three-digit exponent, and an empty layer line. The Punkty count is the
// highest index, not the size: two points are written as 1. The same holds for the element count,
// where 0 means one element.
TEST(ElementBlock, LineRecordLayout)
{
    GGrafika g;
    g.Elements.push_back(Line(0, 0, 100, 50));
    EXPECT_EQ(ElementBlockBytes(g),
              Lines({"Elementy", "0", "2", "0", "0", "0", "100", "50", "1", "0", "0", " 0.0000000000000000E+000", "",
                     "Punkty", "1", " 0.0000000000000000E+000", " 0.0000000000000000E+000",
                     " 1.0000000000000000E+002", " 5.0000000000000000E+001"}));
}

TEST(ElementBlock, EllipseOutlineIsRebuiltWhenRead)
{
    // Angle 0 puts the first outline point at centre plus rx along x (100 + 50, 200). Angle 90
    // puts it at centre plus rx along y (100, 200 + 50).
    struct Case {
        int angle;
        double x0, y0;
    } cases[] = {{0, 150.0, 200.0}, {90, 100.0, 250.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        GGrafika g;
        GElement e = Ellipse(100, 200, 50, 20, c.angle);
        // Non-default fill fields show that rebuilding the outline on reading leaves them alone.
        e.FillAux = 100;
        e.FillStyle = fsCross;
        g.Elements.push_back(e);
        const std::string bytes = ElementBlockBytes(g);
        // Ellipses are written with the no-points marker, so the 60 points come only from the
        // rebuild in the reader.
        EXPECT_NE(bytes.find("Brak punktów\r\n"), std::string::npos);
        EXPECT_EQ(bytes.find("Punkty"), std::string::npos);

        GGrafika back;
        ASSERT_TRUE(CzytajMGFBytes(back, bytes));
        const GElement& b = back.Elements.at(0);
        ASSERT_EQ(b.Points.size(), 60u);
        EXPECT_NEAR(b.Points[0].x, c.x0, 1e-9);
        EXPECT_NEAR(b.Points[0].y, c.y0, 1e-9);
        EXPECT_EQ(b.FillAux, 100);
        EXPECT_EQ(b.FillStyle, fsCross);
        EXPECT_EQ(b.Angle, c.angle);
    }
}

// File codes do not follow the enum order. lsPattern is written as 7 and comes back lsSolid; an
// unknown code such as 99 also gives lsSolid.
TEST(ElementBlock, StyleCodesAndTheirReadingBack)
{
    struct LineCase {
        int style;
        std::uint32_t code;
        int back;
    } lines[] = {{lsSolid, 0, lsSolid}, {lsDash, 2, lsDash},        {lsDot, 1, lsDot},
                 {lsDashDot, 3, lsDashDot}, {lsDashDotDot, 4, lsDashDotDot}, {lsInsideFrame, 5, lsInsideFrame},
                 {lsPattern, 7, lsSolid}, {lsClear, 6, lsClear}};
    for (const LineCase& c : lines) {
        EXPECT_EQ(LineStyleFileCode(c.style), c.code) << c.style;
        EXPECT_EQ(LineStyleFromFileCode(c.code), c.back) << c.style;
    }
    EXPECT_EQ(LineStyleFromFileCode(99), lsSolid);

    struct FillCase {
        int style;
        std::uint32_t code;
        int back;
    } fills[] = {{fsSolid, 0, fsSolid},         {fsClear, 7, fsClear},         {fsHorizontal, 1, fsHorizontal},
                 {fsVertical, 2, fsVertical},   {fsFDiagonal, 4, fsFDiagonal}, {fsBDiagonal, 3, fsBDiagonal},
                 {fsCross, 5, fsCross},         {fsDiagCross, 6, fsDiagCross}, {fsImage, 8, fsSolid},
                 {fsPattern, 8, fsSolid}};
    for (const FillCase& c : fills) {
        EXPECT_EQ(FillStyleFileCode(c.style), c.code) << c.style;
        EXPECT_EQ(FillStyleFromFileCode(c.code), c.back) << c.style;
    }
}

// A real file on disk is written and read back, covering negative and large coordinates, a
// non-ASCII layer name, a newline inside text and an element with no points.
TEST(ElementBlock, MixedDrawingRoundTripsThroughTheFile)
{
    GGrafika g;
    GElement dashed = Line(-5.5, 3.25, 1e6, -7);
    dashed.LineStyle = lsDash;
    dashed.LineColor = 0x123456;
    dashed.GroupId = -3;
    dashed.ArcRadius = 12.5;
    dashed.LayerName = QStringLiteral("Warstwa żółta");
    g.Elements.push_back(dashed);
    GElement poly;
    poly.Kind = ekPolygon;
    poly.FillAux = 7;
    poly.FillColor = 0xFFFFFFFF; // written as -1
    poly.FillStyle = fsBDiagonal;
    // 65535 checks that the top of the 16-bit range is kept.
    poly.Angle = 65535;
    poly.Centre = {1.5, 2.5};
    poly.Points = {{0, 0}, {10, 0}, {5, 8}};
    g.Elements.push_back(poly);
    // The embedded newline comes back as a space.
    g.Elements.push_back(Text(QStringLiteral("Łódź\nnowa linia")));
    GElement mark;
    // A rod joint with no points must read back with no points.
    mark.Kind = ekRodJoint;
    g.Elements.push_back(mark);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.qgf"));
    ASSERT_TRUE(ZapiszMGF(g, path));
    KeepArtifact(path, QStringLiteral("element_block_mixed.qgf"));

    GGrafika back;
    ASSERT_TRUE(CzytajMGF(back, path));
    ASSERT_EQ(back.Elements.size(), 4u);
    const GElement& l = back.Elements[0];
    EXPECT_EQ(l.LineStyle, lsDash);
    EXPECT_EQ(l.LineColor, 0x123456u);
    EXPECT_EQ(l.GroupId, -3);
    // Bounds can be compared directly because Line() called UpdateBounds.
    EXPECT_EQ(l.Bounds, dashed.Bounds);
    EXPECT_EQ(l.LayerName, dashed.LayerName);
    EXPECT_EQ(l.Points[1].x, 1e6);
    // Dash data is only supplied by the project reader (see
    // ProjectReaderGivesDashedLinesTheirPattern).
    EXPECT_TRUE(l.DashPattern.empty()); // the qgf file carries no dash data
    const GElement& p = back.Elements[1];
    EXPECT_EQ(p.FillColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.FillStyle, fsBDiagonal);
    EXPECT_EQ(p.Angle, 65535);
    EXPECT_EQ(p.Centre.y, 2.5);
    const GElement& t = back.Elements[2];
    EXPECT_EQ(t.Text, QStringLiteral("Łódź nowa linia"));
    // 46.6 comes back as 47.0, the integer height.
    EXPECT_EQ(t.TextHeightReal, 47.0);
    EXPECT_EQ(t.FillStyle, fsClear);
    EXPECT_EQ(t.Orientation, 900);
    EXPECT_EQ(t.CharSet, 238);
    EXPECT_EQ(t.FontName, QStringLiteral("Arial Narrow"));
    EXPECT_TRUE(back.Elements[3].Points.empty());

    // Written again it gives the same bytes.
    EXPECT_EQ(ElementBlockBytes(back), ElementBlockBytes(g));
}

// Lines before and after the block check that the project reader consumes exactly the block. Only
// the lsDash line gets pattern {15, 5} and offset 1 in both its current and custom fields.
TEST(ElementBlock, ProjectReaderGivesDashedLinesTheirPattern)
{
    GGrafika g;
    GElement dashed = Line(0, 0, 10, 0);
    dashed.LineStyle = lsDash;
    g.Elements.push_back(dashed);
    g.Elements.push_back(Line(0, 0, 0, 10));
    LineWriter w;
    w.line("przed");
    DopiszDoPRO(g, w);
    w.line("po");

    LineReader r(w.data());
    // Skips the "przed" line so the reader starts at the block head.
    r.require();
    GGrafika back;
    // Imported is filled beforehand to show that the project reader clears it.
    back.Imported.resize(2);
    OdpiszOdPRO(back, r);
    EXPECT_EQ(r.require(), "po");
    EXPECT_TRUE(back.Imported.empty());
    ASSERT_EQ(back.Elements.size(), 2u);
    EXPECT_EQ(back.Elements[0].DashPattern, (std::vector<float>{15.0f, 5.0f}));
    EXPECT_EQ(back.Elements[0].CustomDashPattern, (std::vector<float>{15.0f, 5.0f}));
    EXPECT_EQ(back.Elements[0].DashOffset, 1.0);
    EXPECT_EQ(back.Elements[0].CustomDashOffset, 1.0);
    EXPECT_TRUE(back.Elements[1].DashPattern.empty());
}

// Each case changes one spot in a valid one-line block. Both the MGF and the project reader must
// throw, and the target must still hold its own line with y2 = 4.
TEST(ElementBlock, MalformedBlocksThrowAndLeaveTheDrawing)
{
    GGrafika g;
    g.Elements.push_back(Line(0, 0, 100, 50));
    const std::string good = ElementBlockBytes(g);
    // The EXPECT names a pattern that no longer matches the good bytes, instead of the case
    // silently testing something else.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // "Elementy 1" declares two records where one is present. -2 is below -1, the empty-list
    // value. 1.0E+016 is beyond MaxFileCoordinate.
    const std::string cases[] = {
        good.substr(0, good.size() - 30),                                  // truncated
        replace("Punkty\r\n1\r\n", "Punkty\r\n0\r\n"),                     // one point for a line: too few
        replace("Punkty", "Punktx"),                                       // wrong marker
        replace("Elementy\r\n0\r\n", "Elementy\r\n65536\r\n"),             // more than the file can hold
        replace("Elementy\r\n0\r\n", "Elementy\r\n9223372036854775807\r\n"), // at the end of the 64-bit range
        replace("Elementy\r\n0\r\n", "Elementy\r\n-2\r\n"),                // below an empty list
        replace("Elementy\r\n0\r\n", "Elementy\r\n1\r\n"),                 // one record more than it holds
        replace("Punkty\r\n1\r\n", "Punkty\r\n3\r\n"),                     // points beyond the file
        replace("Elementy\r\n0\r\n2\r\n", "Elementy\r\n0\r\n256\r\n"),      // kind beyond a byte
        replace(" 1.0000000000000000E+002", " 1.0E+016"),                  // absurd coordinate
        replace(" 1.0000000000000000E+002", "nan"),                        // not a number
    };
    for (const std::string& bytes : cases) {
        GGrafika target;
        target.Elements.push_back(Line(1, 2, 3, 4));
        EXPECT_THROW(CzytajMGFBytes(target, bytes), FileFormatError);
        LineReader r(bytes);
        EXPECT_THROW(OdpiszOdPRO(target, r), FileFormatError);
        ASSERT_EQ(target.Elements.size(), 1u);
        EXPECT_EQ(target.Elements[0].Points[1].y, 4.0);
    }
    QTemporaryDir dir;
    // A missing file throws, while writing into a missing directory reports false instead.
    EXPECT_THROW(CzytajMGF(g, dir.filePath(QStringLiteral("none.qgf"))), FileFormatError);
    EXPECT_FALSE(ZapiszMGF(g, dir.filePath(QStringLiteral("no/such/dir.qgf"))));
}

// WriteElementRecord writes any point count; the reader enforces a minimum per kind. Zero points
// is accepted even for lines and text, and arcs accept one.
TEST(ElementBlock, PointCountsByKind)
{
    // One-vertex polylines and polygons come from the DXF import and must read
    // back; kinds whose users index fixed points are refused with fewer.
    struct Case {
        int kind;
        int points;
        bool readable;
    } cases[] = {{ekPolyline, 1, true},  {ekPolygon, 1, true},   {ekLine, 1, false},  {ekLine, 2, true},
                 {ekText, 3, false},     {ekText, 4, true},      {ekRectangle, 3, false}, {ekEllipse, 59, false},
                 {ekEllipse, 60, true},  {ekArc, 1, true},       {ekDimension, 6, false}, {ekRodJoint, 2, true},
                 {ekLine, 0, true},      {ekText, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.points << " points");
        GElement e;
        e.Kind = c.kind;
        // Cast to size_t so a negative count cannot reach resize; all counts in the table are zero
        // or more.
        e.Points.resize(std::size_t(c.points));
        LineWriter w;
        WriteElementRecord(w, e, ElementRecordLayout::ProjectTerrain);
        LineReader r(w.data());
        if (c.readable)
            EXPECT_EQ(ReadElementRecord(r, ElementRecordLayout::ProjectTerrain).Points.size(), std::size_t(c.points));
        else
            EXPECT_THROW(ReadElementRecord(r, ElementRecordLayout::ProjectTerrain), FileFormatError);
    }
}

// Counts beyond 16 bits: 70,000 elements, one of them with 70,000 points.
TEST(ElementBlock, LargeBlocksRoundTripByteForByte)
{
    GGrafika g;
    g.Elements.assign(70000, Line(0, 0, 1, 5));
    for (int i = 0; i < 70000; ++i)
        g.Elements[std::size_t(i)].Points.set(0, DPunkt{double(i), 0});
    g.Elements[2] = Text(QStringLiteral("tekst"));
    g.Elements[3] = Ellipse(4, 1, 3, 2, 30);
    // Element 69998 becomes a 70,000-point polyline, giving the "Punkty 69999" line checked below.
    GElement& big = g.Elements[69998];
    big = GElement{};
    big.Kind = ekPolyline;
    for (int i = 0; i < 70000; ++i)
        big.Points.push_back({i * 0.5, (i % 7) * 1.25});

    const std::string bytes = ElementBlockBytes(g);
    EXPECT_TRUE(bytes.starts_with("Elementy\r\n69999\r\n"));
    EXPECT_NE(bytes.find("Punkty\r\n69999\r\n"), std::string::npos);
    GGrafika back;
    ASSERT_TRUE(CzytajMGFBytes(back, bytes));
    ASSERT_EQ(back.Elements.size(), 70000u);
    EXPECT_EQ(back.Elements[69998].Points.size(), 70000u);
    EXPECT_EQ(back.Elements[69998].Points[69999].x, 69999 * 0.5);
    EXPECT_TRUE(ElementBlockBytes(back) == bytes);
    GGrafika project;
    LineReader in(bytes);
    OdpiszOdPRO(project, in);
    EXPECT_EQ(project.Elements.size(), 70000u);
    // atEnd shows the project reader consumed the whole block and nothing more.
    EXPECT_TRUE(in.atEnd());
}

// A value its field cannot carry stops the write; it is never cut to its low
// bits (a kind of 258 written as 2 would come back as a line).
TEST(ElementBlock, ValuesBeyondTheirFieldAreNotWritten)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so each converts to this plain function pointer.
        void (*spoil)(GElement&);
    } cases[] = {
        {"kind beyond a byte", [](GElement& e) { e.Kind = 256 + ekText; }},
        {"negative line width", [](GElement& e) { e.LineWidth = -1; }},
        {"text height beyond 16 bits", [](GElement& e) { e.TextHeight = 70000; }},
        {"negative escapement", [](GElement& e) { e.Escapement = -900; }},
        {"char set beyond a byte", [](GElement& e) { e.CharSet = 256; }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.qgf"));
    GGrafika g;
    g.Elements.push_back(Text(QStringLiteral("ok")));
    // A good file is written first; every failed ZapiszMGF below must leave exactly these bytes on
    // disk.
    ASSERT_TRUE(ZapiszMGF(g, path));
    const std::string old = ElementBlockBytes(g);
    // FitsElementFiles must agree with the writers: true here, false after each spoil below, when
    // the writers throw.
    EXPECT_TRUE(FitsElementFiles(g.Elements[0]));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GGrafika bad = g;
        c.spoil(bad.Elements[0]);
        EXPECT_FALSE(FitsElementFiles(bad.Elements[0]));
        EXPECT_THROW(ElementBlockBytes(bad), FileFormatError);
        EXPECT_THROW(PodkladMGFBytes(bad), FileFormatError);
        LineWriter w;
        // The ProjectBackground record layout refuses the same values.
        EXPECT_THROW(WriteElementRecord(w, bad.Elements[0], ElementRecordLayout::ProjectBackground), FileFormatError);
        QString error;
        EXPECT_FALSE(ZapiszMGF(bad, path, &error));
        // A failed save must also fill the optional error text.
        EXPECT_FALSE(error.isEmpty());
        QByteArray kept;
        // Reads back at most MaxDrawingFileBytes to confirm the earlier file was not overwritten
        // or cut.
        ASSERT_TRUE(ReadWholeFile(path, kept, MaxDrawingFileBytes));
        EXPECT_EQ(kept.toStdString(), old);
    }
}

// Geometry up to the file's coordinate limit fits and comes back as it was;
// beyond it the writer would clamp it, so the element does not fit.
TEST(ElementBlock, CoordinatesFitUpToTheFilesLimit)
{
    // Unlike out-of-range integer fields, which stop the write, coordinates beyond the limit are
    // still written and read. Only elements that fit come back unchanged.
    const double limit = MaxFileCoordinate;
    const struct {
        const char* name;
        GElement element;
        bool fits;
    } cases[] = {
        {"line to the limit", Line(-limit, 0, limit, limit), true},
        {"line beyond the limit", Line(0, 0, 1.5 * limit, 0), false},
        {"line far below it", Line(-1e300, 0, 0, 0), false},
        {"ellipse within", Ellipse(1000, 1000, 50, 20, 0), true},
        {"ellipse centred beyond", Ellipse(2 * limit, 0, 50, 20, 0), false},
        {"ellipse too wide", Ellipse(0, 0, 2 * limit, 20, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitsElementFiles(c.element), c.fits);
        GGrafika g;
        g.Elements.push_back(c.element);
        GGrafika back;
        ASSERT_TRUE(CzytajMGFBytes(back, ElementBlockBytes(g)));
        ASSERT_EQ(back.Elements.size(), 1u);
        // Centre and Radii are compared too, because an ellipse record carries no points and is
        // rebuilt from them.
        const bool same = back.Elements[0].Points.toVector() == c.element.Points.toVector()
                          && back.Elements[0].Centre.x == c.element.Centre.x
                          && back.Elements[0].Radii.x == c.element.Radii.x;
        EXPECT_EQ(same, c.fits);
    }
}

// PodkladMGFBytes drops labelled rectangles. Two of them alone give "-1", an empty list that reads
// back as no elements.
TEST(ElementBlock, VariantWithoutLabelledRectangles)
{
    GGrafika onlyLabels;
    GElement lr;
    lr.Kind = ekLabelledRect;
    onlyLabels.Elements = {lr, lr};
    EXPECT_EQ(PodkladMGFBytes(onlyLabels), Lines({"Elementy", "-1"}));
    GGrafika none;
    ASSERT_TRUE(CzytajMGFBytes(none, PodkladMGFBytes(onlyLabels)));
    EXPECT_TRUE(none.Elements.empty());

    GGrafika g;
    GElement rect;
    rect.Kind = ekRectangle;
    rect.FillAux = 55;
    rect.FillColor = 0x00FF00;
    rect.FillStyle = fsClear;
    rect.Angle = 12;
    g.Elements = {lr, rect};
    // After dropping the labelled rectangle, one record remains (index 0): kind 4, fill colour
    // 0x00FF00 written as 65280, fsClear as code 7, angle 12. FillAux 55 appears nowhere, so this
    // variant leaves it out; the empty point list is written with the no-points marker.
    const std::string bytes = PodkladMGFBytes(g);
    EXPECT_EQ(bytes, Lines({"Elementy", "0", "4", "0", "0", "0", "0", "0", "0", "0", "0", "65280", "7", "12",
                            " 0.0000000000000000E+000", " 0.0000000000000000E+000", "Brak punktów"}));
}

TEST(ElementBlock, OlderLayouts)
{
    // Older qgf: line with its layer line replaced, polygon angle dropped,
    // rectangle with no part, centres from the points.
    const std::string old = Lines({"Elementy", "2",
                                   // line
                                   "2", "0", "0", "0", "10", "0", "1", "255", "0", " 3.0E+000", "stara",
                                   "Punkty", "1", "0", "0", "10", "0",
                                   // polygon
                                   "6", "0", "0", "0", "6", "6", "1", "0", "2", "65280", "1", "45",
                                   "Punkty", "2", "0", "0", "6", "0", "3", "6",
                                   // rectangle
                                   "4", "0", "0", "0", "4", "4", "1", "0", "0",
                                   "Punkty", "3", "0", "0", "4", "0", "4", "4", "0", "4"});
    // Point counts 1, 2 and 3 stand for 2, 3 and 4 points.
    GGrafika g;
    ASSERT_TRUE(CzytajMGFoldBytes(g, old));
    ASSERT_EQ(g.Elements.size(), 3u);
    // The qgf reader replaces the stored layer line with "Warstwa" and drops the polygon angle 45.
    EXPECT_EQ(g.Elements[0].LayerName, QStringLiteral("Warstwa"));
    EXPECT_EQ(g.Elements[0].ArcRadius, 3.0);
    // Centres are derived from the points: (0,0)-(10,0) gives x = 5, and the 0..4 square gives (2,
    // 2).
    EXPECT_EQ(g.Elements[0].Centre.x, 5.0);
    EXPECT_EQ(g.Elements[1].LineStyle, lsDash);
    EXPECT_EQ(g.Elements[1].FillColor, 0x00FF00u);
    EXPECT_EQ(g.Elements[1].FillStyle, fsHorizontal);
    EXPECT_EQ(g.Elements[1].Angle, 0);
    EXPECT_EQ(g.Elements[2].Centre.x, 2.0);
    EXPECT_EQ(g.Elements[2].Centre.y, 2.0);

    // The project variant keeps the layer line and the angle.
    LineReader r(old);
    GGrafika p;
    // The older project reader keeps "stara" and 45, and does not derive the centre from the
    // points, so Centre.x stays 0.
    OdpiszOdPROold(p, r);
    EXPECT_EQ(p.Elements[0].LayerName, QStringLiteral("stara"));
    EXPECT_EQ(p.Elements[1].Angle, 45);
    EXPECT_EQ(p.Elements[0].Centre.x, 0.0);

    // A labelled rectangle of the project variant is rebuilt from points 0 and 2.
    const std::string labelled = Lines({"Elementy", "0", "12", "0", "0", "0", "0", "0", "1", "0", "0", "255", "0",
                                        "0", "0", "0", "30", "0", "400", "0", "0", "0", "0", "1",
                                        "Arial Narrow", "opis", "Punkty", "3", "10", "20", "40", "20", "40", "5",
                                        "10", "5"});
    LineReader lr(labelled);
    GGrafika q;
    OdpiszOdPROold(q, lr);
    ASSERT_EQ(q.Elements.size(), 1u);
    const GElement& e = q.Elements[0];
    EXPECT_EQ(e.Text, QStringLiteral("opis"));
    EXPECT_EQ(e.Centre.x, 10.0);
    EXPECT_EQ(e.Radii.x, 30.0);
    EXPECT_EQ(e.Radii.y, 15.0);
    EXPECT_GE(e.Points.size(), 4u);
}

TEST(ElementBlock, ThirdLayout)
{
    // The ellipse's count of 59 is the highest index, so 60 point pairs follow; its record ends
    // with the float read back as ArcRadius 5.0.
    const std::string mcf = Lines({"Elementy", "1",
                                   // code 3 is an ellipse
                                   "3", "2", "255", "1", "65280", "7", "x", "0", "0", "20", "0", "400", "0", "0",
                                   "0", "0", "Arial", "", "1", "2", "3", "4", "a", "b", "c", "d", " 5.0E+000",
                                   "Punkty", "59",
                                   // 60 points follow below
                                   });
    std::string bytes = mcf;
    for (int i = 0; i < 60; ++i)
        bytes += "1\r\n2\r\n";
    // The text record ends with "Brak" and gets no points. The trailing "koniec" line does not
    // stop the read from succeeding.
    bytes += Lines({"Pointy", "0", "s", "t",
                    // code 12 is a text
                    "12", "1", "0", "0", "0", "0", "x", "900", "900", "30", "0", "800", "0", "0", "1", "238",
                    "Arial Narrow", "tekst", "0", "0", "0", "0", "a", "b", "c", "d", " 0.0E+000", "Brak", "koniec"});
    GGrafika g;
    ASSERT_TRUE(CzytajMCFBytes(g, bytes));
    ASSERT_EQ(g.Elements.size(), 2u);
    EXPECT_EQ(g.Elements[0].Kind, ekEllipse);
    EXPECT_EQ(g.Elements[0].LineStyle, lsDot);
    EXPECT_EQ(g.Elements[0].FillStyle, fsClear);
    // Of the four numbers 1 to 4 in the record, the fourth comes back as Bounds.Bottom.
    EXPECT_EQ(g.Elements[0].Bounds.Bottom, 4);
    EXPECT_EQ(g.Elements[0].ArcRadius, 5.0);
    EXPECT_EQ(g.Elements[0].Points.size(), 60u);
    EXPECT_EQ(g.Elements[1].Kind, ekText);
    EXPECT_EQ(g.Elements[1].Text, QStringLiteral("tekst"));
    EXPECT_EQ(g.Elements[1].CharSet, 238);
    EXPECT_TRUE(g.Elements[1].Points.empty());
}

// A block file ends every line with CR LF: a file cut anywhere, inside a line
// or between two, is refused and the drawing keeps its elements.
TEST(ElementBlock, EveryCutOfABlockFileIsRefused)
{
    GGrafika drawing;
    drawing.Elements = {Line(0, 0, 100, 50), Ellipse(10, 20, 30, 40, 0), Text(QStringLiteral("zażółć"))};
    // One-record blocks in the older and third layouts; the third's count of 0 covers a single
    // point (1, 2) before the closing "Brak".
    const std::string older = Lines({"Elementy", "0", "2", "0", "0", "0", "10", "0", "1", "255", "0", " 3.0E+000",
                                     "stara", "Punkty", "1", "0", "0", "10", "0"});
    const std::string third = Lines({"Elementy", "0", "5", "2", "255", "1", "65280", "7", "x", "0", "0", "20", "0",
                                     "400", "0", "0", "0", "0", "Arial", "", "1", "2", "3", "4", "a", "b", "c", "d",
                                     " 5.0E+000", "Punkty", "0", "1", "2", "Brak"});
    const struct {
        const char* name;
        std::string bytes;
        bool (*read)(GGrafika&, std::string_view);
    } cases[] = {
        {"current layout", ElementBlockBytes(drawing), CzytajMGFBytes},
        {"older layout", older, CzytajMGFoldBytes},
        {"third layout", third, CzytajMCFBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GGrafika whole;
        // Each full block must read first, so each failure below is caused by the cut alone.
        ASSERT_TRUE(c.read(whole, c.bytes));
        // Every prefix from 1 byte to one short of the whole is tried, including cuts between CR
        // and LF.
        for (std::size_t size = 1; size < c.bytes.size(); ++size) {
            GGrafika target;
            target.Elements.push_back(Line(1, 2, 3, 4));
            EXPECT_THROW(c.read(target, std::string_view(c.bytes).substr(0, size)), FileFormatError) << size;
            ASSERT_EQ(target.Elements.size(), 1u);
        }
    }
}

// Every seed file in the fuzz corpus must read as a valid, non-empty block.
TEST(ElementBlock, FuzzSeedsAreReadableBlocks)
{
    QDirIterator it(SourcePath(QStringLiteral("fuzz/corpus/element_block")), QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString f = it.next();
        GGrafika g;
        EXPECT_NO_THROW(EXPECT_TRUE(CzytajMGF(g, f))) << f.toStdString();
        EXPECT_FALSE(g.Elements.empty()) << f.toStdString();
        ++count;
    }
    // A positive count keeps an empty or missing corpus directory from passing with no checks run.
    EXPECT_GT(count, 0);
}

} // namespace
