// DXF entities to drawing elements: geometry, attributes, texts and hatches.

#include "DxfTestUtil.h"
#include "../drawing/FakeTextMeasurer.h"

#include "drawing/DrawingTypes.h"
#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfToElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<GElement> ConvertBuffer(DTempDxf& buf, const DxfConvertOptions& o = {})
{
    DxfLinetypes lt;
    std::vector<GElement> out;
    ConvertDxfEntities(buf, lt, out, o);
    return out;
}

// Reads fields at unit factor 1 and converts them.
std::vector<GElement> ConvertFields(std::string_view fields)
{
    auto r = ReadFields(fields);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    if (!r.Ok)
        return {};
    return ConvertBuffer(*r.Buffer);
}

DLayer Layer(const char* name, int color)
{
    DLayer l;
    l.Name = name;
    l.Color = color;
    return l;
}

void ExpectPoint(const DPunkt& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST(DxfConvert, OrderOfTypesAndElementsPerEntity)
{
    DTempDxf b;
    b.Entities.Texts.resize(1);
    b.Entities.Texts[0].Text = "T";
    b.Entities.Arcs.resize(1);
    b.Entities.Arcs[0].EndAngle = 90;
    b.Entities.MLines.resize(1);
    b.Entities.MLines[0].Points = {{0, 0}, {10, 0}};
    b.Entities.Lines.resize(2);
    b.Entities.Circles.resize(1);
    b.Entities.Points.resize(3); // no element
    const auto out = ConvertBuffer(b);
    const std::vector<int> kinds = {ekLine, ekLine, ekPolyline, ekPolyline, ekEllipse, ekArc, ekText};
    ASSERT_EQ(out.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(out[i].Kind, kinds[i]) << i;

    DTempDxf onlyText;
    onlyText.Entities.Texts.resize(1);
    const auto t = ConvertBuffer(onlyText);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Kind, ekText);

    DTempDxf empty;
    EXPECT_TRUE(ConvertBuffer(empty).empty());
}

TEST(DxfConvert, ColourRuleAndLineWidth)
{
    struct Case {
        int color;
        int layerColor;
        TColor expected;
    };
    const Case cases[] = {
        {0, 1, 0x0000FF},   // by block/absent: the layer's red
        {256, 1, 0x0000FF}, // by layer: the layer's red, as CAD shows it
        {0, -1, 0},         // layer switched off
        {5, 1, AciToColor(5)},
        {-3, 1, 0},
    };
    for (const Case& c : cases) {
        DTempDxf b;
        b.Layers = {Layer("W", c.layerColor)};
        b.Entities.Lines.resize(1);
        b.Entities.Lines[0].Layer = "W";
        b.Entities.Lines[0].Color = c.color;
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].LineColor, c.expected) << c.color << " on " << c.layerColor;
        EXPECT_EQ(out[0].LayerName, QStringLiteral("W"));
        EXPECT_EQ(out[0].FillStyle, 0);
    }

    // Lineweights arrive divided by 15: 25 -> 1.67 -> 2; negatives and NaN 0; huge saturates.
    const std::pair<double, int> widths[] = {
        {25 / 15.0, 2}, {0, 0}, {-1 / 15.0, 0}, {-3 / 15.0, 0}, {1e12, 255}, {std::nan(""), 0}};
    for (auto [w, expected] : widths) {
        DTempDxf b;
        b.Entities.Lines.resize(1);
        b.Entities.Lines[0].LineWeight = w;
        EXPECT_EQ(ConvertBuffer(b).at(0).LineWidth, expected) << w;
    }
}

TEST(DxfConvert, DashedLineTypeCopiesPatternAndScale)
{
    DxfLinetypes lt;
    ReadDxfLinetypes(Dxf("0|LTYPE|2|DASHED|73|2|40|0.75|49|0.5|49|-0.25|0|LTYPE|2|CONT|73|0|0|ENDTAB"), lt);
    DTempDxf b;
    b.Entities.Lines.resize(2);
    b.Entities.Lines[0].LineType = "DASHED";
    b.Entities.Lines[0].LineTypeScale = 3;
    b.Entities.Lines[1].LineType = "CONT";
    b.Entities.Lines[1].LineTypeScale = 3;
    std::vector<GElement> out;
    ConvertDxfEntities(b, lt, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].LineStyle, 1);
    EXPECT_EQ(out[0].DashOffset, 3);
    EXPECT_EQ(out[0].CustomDashOffset, 3);
    EXPECT_FALSE(out[0].DashPattern.empty());
    EXPECT_EQ(out[0].DashPattern, out[0].CustomDashPattern);
    EXPECT_EQ(out[1].LineStyle, 0);
    EXPECT_TRUE(out[1].DashPattern.empty());
    EXPECT_EQ(out[1].DashOffset, 0);
}

TEST(DxfConvert, PolylineFlagsGiveKindAndFill)
{
    struct Case {
        bool lw;
        int flags;
        int kind;
    };
    const Case cases[] = {{true, 1, ekPolygon}, {true, 129, ekPolygon}, {true, 0, ekPolyline},
                          {true, 128, ekPolyline}, {false, 9, ekPolyline}, {false, 1, ekPolygon}};
    for (const Case& c : cases) {
        DTempDxf b;
        DPolyline p;
        p.Flags = std::uint8_t(c.flags);
        p.Points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 3, 0}};
        if (c.lw)
            b.Entities.LWPolylines.push_back(DLWPolyline{p});
        else
            b.Entities.Polylines.push_back(p);
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Kind, c.kind) << c.flags;
        EXPECT_EQ(out[0].FillColor, DxfNoColor);
        EXPECT_EQ(out[0].FillStyle, 1);
        // A POLYLINE's own point (the first) is not a vertex.
        EXPECT_EQ(out[0].Points.size(), c.lw ? 4u : 3u);
        ExpectPoint(out[0].Points[0], c.lw ? 0 : 1, c.lw ? 0 : 1);
    }
}

TEST(DxfConvert, EmptyVertexListsGiveNoElement)
{
    DTempDxf b;
    b.Entities.Polylines.resize(1);
    b.Entities.Polylines[0].Points = {{5, 5, 0}}; // own point only
    b.Entities.LWPolylines.resize(1);
    b.Entities.Leaders.resize(1);
    b.Entities.Solids.resize(1);
    b.Entities.MLines.resize(1);
    b.Entities.Lines.resize(1);
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Kind, ekLine);
}

TEST(DxfConvert, BulgedSegments)
{
    // Bulge 1: the lower half circle of centre (5, 0), counter-clockwise.
    auto lower = PolylineOutline({{0, 0, 1}, {10, 0, 0}});
    ASSERT_EQ(lower.size(), 13u);
    ExpectPoint(lower.front(), 0, 0);
    ExpectPoint(lower.back(), 10, 0);
    for (int k = 1; k <= 11; ++k) {
        const double a = kPi + k * kPi / 12;
        ExpectPoint(lower[k], 5 + 5 * std::cos(a), 5 * std::sin(a), 1e-9);
        EXPECT_LT(lower[k].y, 0);
    }
    auto upper = PolylineOutline({{0, 0, -1}, {10, 0, 0}});
    ASSERT_EQ(upper.size(), 13u);
    for (int k = 1; k <= 11; ++k)
        EXPECT_GT(upper[k].y, 0);

    // From (10,0) to (0,0) with bulge 0.5: radius 6.25 about (5, -3.75).
    auto arc = PolylineOutline({{10, 0, 0.5}, {0, 0, 0}});
    ASSERT_EQ(arc.size(), 13u);
    for (const DPunkt& p : arc)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y + 3.75), 6.25, 1e-9);

    // The last vertex's bulge is ignored; coincident vertices, huge and
    // non-finite bulges stay straight.
    EXPECT_EQ(PolylineOutline({{0, 0, 0}, {10, 0, 1}}).size(), 2u);
    EXPECT_EQ(PolylineOutline({{3, 3, 1}, {3, 3, 0}, {4, 4, 0}}).size(), 3u);
    EXPECT_EQ(PolylineOutline({{0, 0, 1e30}, {10, 0, 0}}).size(), 2u);
    EXPECT_EQ(PolylineOutline({{0, 0, std::nan("")}, {10, 0, 0}}).size(), 2u);
    EXPECT_TRUE(PolylineOutline({}).empty());
    for (const DPunkt& p : PolylineOutline({{0, 0, 999}, {1e-9, 0, 0}}))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(DxfConvert, ConstructionLinesReachTheExtents)
{
    struct Case {
        DPunkt base, dir;
        bool ray;
        DPunkt p0, p1;
    };
    const double d1 = std::hypot(95, 45), d0 = std::hypot(5, 5);
    const Case cases[] = {
        {{5, 5}, {1, 0}, false, {100, 5}, {0, 5}},
        {{5, 5}, {1, 0}, true, {5, 5}, {100, 5}},
        {{5, 5}, {-1, 0}, false, {0, 5}, {100, 5}},
        {{5, 5}, {0, 1}, false, {5, 50}, {5, 0}},
        {{5, 5}, {0, -1}, true, {5, 5}, {5, 0}},
        {{5, 5}, {0.6, 0.8}, false, {5 + 0.6 * d1, 5 + 0.8 * d1}, {5 - 0.6 * d0, 5 - 0.8 * d0}},
    };
    for (const Case& c : cases) {
        DTempDxf b;
        b.ExtMin = {0, 0};
        b.ExtMax = {100, 50};
        DXLine x;
        x.BasePoint = c.base;
        x.Direction = c.dir;
        if (c.ray)
            b.Entities.Rays.push_back(DRay{x});
        else
            b.Entities.XLines.push_back(x);
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_EQ(out[0].Points.size(), 2u);
        ExpectPoint(out[0].Points[0], c.p0.x, c.p0.y, 1e-9);
        ExpectPoint(out[0].Points[1], c.p1.x, c.p1.y, 1e-9);
    }
    // Sizes that overflow give no element rather than infinite points.
    {
        DTempDxf huge;
        huge.Entities.Texts.resize(1);
        huge.Entities.Texts[0].Text = "abcdefghij";
        huge.Entities.Texts[0].Height = 1e308;
        huge.Entities.Circles.resize(1);
        huge.Entities.Circles[0].Centre = {1e308, 0};
        huge.Entities.Circles[0].Radius = 1e308;
        huge.Entities.Ellipses.resize(1);
        huge.Entities.Ellipses[0].MajorAxis = {1e308, 1e308};
        huge.Entities.Ellipses[0].AxisRatio = 0.5;
        huge.Entities.Lines.resize(1);
        for (const GElement& e : ConvertBuffer(huge))
            for (const DPunkt& p : e.Points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << e.Kind;
    }
    // A direction that would overflow the ends stays finite.
    DTempDxf b;
    b.ExtMax = {100, 50};
    b.Entities.XLines.resize(1);
    b.Entities.XLines[0].Direction = {1e307, 1e307};
    const auto out = ConvertBuffer(b);
    for (const DPunkt& p : out.at(0).Points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(DxfConvert, ArcPointCounts)
{
    struct Case {
        double start, end;
        std::size_t points;
    };
    const double sweep350 = 2 * kPi - (350 - 10) * 0.01745;
    const Case cases[] = {
        {0, 90, 17},                                          // 15.705 -> 16 chords
        {350, 10, std::size_t(std::nearbyint(sweep350 * 10)) + 1},
        {30, 30, 0},
        {0, 360, 64},                                         // a whole turn: 62.82 -> 63 chords
        {90, -270, 64},
        {-90, 0, 17},                                         // 270 .. 360
        {0, 36000090, 17},                                    // absurd angles: 0 .. 90
        {10, 9.99, 64},                                       // nearly a full turn: 63 chords at most
    };
    for (const Case& c : cases) {
        DTempDxf b;
        b.Entities.Arcs.resize(1);
        b.Entities.Arcs[0].Radius = 10;
        b.Entities.Arcs[0].StartAngle = c.start;
        b.Entities.Arcs[0].EndAngle = c.end;
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Kind, ekArc);
        EXPECT_EQ(out[0].Points.size(), c.points) << c.start << " .. " << c.end;
        EXPECT_EQ(out[0].Radii.x, 0);
        if (c.points) {
            auto norm = [](double a) { return std::fmod(std::fmod(a, 360) + 360, 360); };
            const bool whole = c.start != c.end && norm(c.start) == norm(c.end);
            const double e = (whole ? norm(c.start) + 360 : norm(c.end)) * 0.01745;
            ExpectPoint(out[0].Points.back(), 10 * std::cos(e), 10 * std::sin(e), 1e-9);
        }
    }
    DTempDxf b;
    b.Entities.Arcs.resize(1);
    b.Entities.Arcs[0].Radius = 10;
    b.Entities.Arcs[0].EndAngle = 90;
    const auto out = ConvertBuffer(b);
    ExpectPoint(out[0].Points[0], 10, 0);
    EXPECT_EQ(out[0].FillStyle, 0);
}

TEST(DxfConvert, EllipsesAndCircles)
{
    struct Case {
        DPunkt axis;
        double ratio;
        double a, b;
        int angle;
    };
    const Case cases[] = {
        {{0, 20}, 0.5, 20, 10, 90},
        {{0, -20}, 0.5, 20, 10, 90},
        {{10, 10}, 1, std::hypot(10, 10), std::hypot(10, 10), 45},
        {{10, -10}, 0.2, std::hypot(10, 10), 0.2 * std::hypot(10, 10), 135},
        {{0, 0}, 0.5, 0.01, 0.005, 90},
    };
    for (const Case& c : cases) {
        DTempDxf b;
        b.Entities.Ellipses.resize(1);
        b.Entities.Ellipses[0].Centre = {100, 50};
        b.Entities.Ellipses[0].MajorAxis = c.axis;
        b.Entities.Ellipses[0].AxisRatio = c.ratio;
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 1u);
        const GElement& e = out[0];
        EXPECT_EQ(e.Kind, ekEllipse);
        EXPECT_NEAR(e.Radii.x, c.a, 1e-9);
        EXPECT_NEAR(e.Radii.y, c.b, 1e-9);
        EXPECT_EQ(e.Angle, c.angle);
        ASSERT_EQ(e.Points.size(), 60u);
        ExpectPoint(e.Points[0], 100 + c.axis.x, 50 + c.axis.y, 1e-6);
        EXPECT_EQ(e.FillColor, DxfNoColor);
    }
    DTempDxf b;
    b.Entities.Circles.resize(1);
    b.Entities.Circles[0].Centre = {1, 2};
    b.Entities.Circles[0].Radius = 3;
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out[0].Points.size(), 60u);
    ExpectPoint(out[0].Points[15], 1, 5, 1e-9);
    EXPECT_EQ(out[0].Radii.x, 3);
    EXPECT_EQ(out[0].Radii.y, 3);
    ExpectPoint(out[0].Centre, 1, 2);
}

TEST(DxfConvert, MultilineAndSolidCorners)
{
    DTempDxf b;
    b.Entities.MLines.resize(1);
    DMLine& m = b.Entities.MLines[0];
    m.Points = {{0, 0}, {10, 0}, {10, 10}};
    m.MiterDirections = {{0, 1}, {-0.5, 0.5}}; // third missing
    m.Scale = 4;
    m.Color = 3;
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Points.size(), 3u);
    ASSERT_EQ(out[1].Points.size(), 3u);
    ExpectPoint(out[1].Points[0], 0, -4);
    ExpectPoint(out[1].Points[1], 12, -2);
    ExpectPoint(out[1].Points[2], 10, 10);
    EXPECT_EQ(out[1].LineColor, out[0].LineColor);

    // Corners 10, 11, 12, 13 of the file go round as 10, 11, 13, 12.
    const auto s = ConvertFields("0|SOLID|10|0|20|0|11|10|21|0|12|0|22|10|13|10|23|10|0|EOF");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Kind, ekPolygon);
    ASSERT_EQ(s[0].Points.size(), 4u);
    ExpectPoint(s[0].Points[0], 0, 0);
    ExpectPoint(s[0].Points[1], 10, 0);
    ExpectPoint(s[0].Points[2], 10, 10);
    ExpectPoint(s[0].Points[3], 0, 10);
}

TEST(DxfConvert, SplineThroughFitPoints)
{
    DTempDxf b;
    b.Entities.Splines.resize(2);
    b.Entities.Splines[0].FitPoints = {{0, 0}, {10, 5}, {20, 0}};
    b.Entities.Splines[0].FitPointCount = 3;
    b.Entities.Splines[1].ControlPoints = {{1e6, 1e6}}; // no fit points
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].Points.size(), 31u);
    ExpectPoint(out[0].Points.front(), 0, 0, 1e-6);
    ExpectPoint(out[0].Points.back(), 20, 0, 1e-6);
    // No stray point at the origin for a spline without fit points: the
    // curve of its one control point is that point.
    ASSERT_EQ(out[1].Points.size(), 1u);
    ExpectPoint(out[1].Points[0], 1e6, 1e6);
}

TEST(DxfConvert, TextElements)
{
    DTempDxf b;
    b.Layers = {Layer("A", 1)};
    auto text = [&](const char* t, const char* style, double oblique, double rot = 0) {
        DText x;
        x.Text = t;
        x.Style = style;
        x.Oblique = oblique;
        x.Height = 20;
        x.Position = {100, 200};
        x.Layer = "A";
        x.Color = 7;
        x.Rotation = rot;
        b.Entities.Texts.push_back(x);
    };
    text("%%c100", "", 0);
    text("B", "Pogrubiony", 15);
    text("C", "Other", 15);
    text("D", "Kursywa", 0);
    text("E", "Pogrubiona kursywa", 0);
    text("F", "", 0, -900);
    text("G", "", 0, 1e300);
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 7u);
    const GElement& t = out[0];
    EXPECT_EQ(t.Kind, ekText);
    EXPECT_EQ(t.Text, QString::fromUtf8("φ100"));
    EXPECT_EQ(t.LineColor, 0); // index 7 is black, not the layer's
    EXPECT_EQ(t.TextHeight, 14);
    EXPECT_DOUBLE_EQ(t.TextHeightReal, 14);
    EXPECT_EQ(t.LineWidth, 1);
    ASSERT_EQ(t.Points.size(), 4u);
    ExpectPoint(t.Points[0], 100, 200);
    ExpectPoint(t.Points[1], 100, 226);
    ExpectPoint(t.Points[2], 220, 226);
    ExpectPoint(t.Points[3], 220, 200);
    EXPECT_EQ(t.FontWeight, 200);
    EXPECT_EQ(t.FontName, QString());

    const std::pair<int, int> styles[] = {{800, 0}, {200, 1}, {200, 1}, {800, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[1 + i].FontWeight, styles[i].first) << i;
        EXPECT_EQ(out[1 + i].Italic, styles[i].second) << i;
    }
    EXPECT_EQ(out[5].Orientation, 2700); // -90 degrees kept as 270
    EXPECT_EQ(out[5].Escapement, 2700);
    EXPECT_GE(out[6].Orientation, 0);
    EXPECT_LT(out[6].Orientation, 3600);

    // Text heights are clamped before they are narrowed.
    DTempDxf big;
    big.Entities.Texts.resize(2);
    big.Entities.Texts[0].Height = 1e300;
    big.Entities.Texts[1].Height = -5;
    const auto h = ConvertBuffer(big);
    EXPECT_GT(h[0].TextHeight, 0);
    EXPECT_LE(h[0].TextHeightReal * DefaultSheetUnitsPerPixel, 32767);
    EXPECT_EQ(h[1].TextHeight, 0);
}

// Lines stand CAD's 5/3 heights apart; each is attached as wide as it is drawn
// (the fake measurer: half the drawn height per character).
TEST(DxfConvert, MTextLinesAndAttachment)
{
    ScopedFakeMeasurer measurer;
    DTempDxf b;
    b.Layers = {Layer("A", 1)};
    auto mtext = [&](const char* t, int attach, double width = 0) {
        DMText m;
        m.Text = t;
        m.Height = 10;
        m.Position = {100, 100};
        m.Attachment = std::uint8_t(attach);
        m.RectWidth = width;
        m.Layer = "A";
        m.Color = 7;
        b.Entities.MTexts.push_back(m);
    };
    mtext("Linia1\\PLinia2", 7);
    mtext("abcd", 5);
    mtext("Łódź", 3);
    mtext("Знак", 9);
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].Text, QStringLiteral("Linia1"));
    EXPECT_EQ(out[1].Text, QStringLiteral("Linia2"));
    EXPECT_NEAR(out[0].Points[0].y - out[1].Points[0].y, 50.0 / 3, 1e-9);
    EXPECT_NEAR(out[1].Points[0].y, 100, 1e-9); // the last line stands on a bottom attachment
    EXPECT_EQ(out[0].LineColor, 0x0000FF); // black index takes the layer's red
    EXPECT_EQ(out[0].TextHeight, 7);
    // Drawn 16 high (7 sheet units at 2.3516 a pixel): four characters 32 wide.
    const double w = 4 * nearest(7 * DefaultSheetUnitsPerPixel) / 2;
    ExpectPoint(out[2].Points[0], 100 - w / 2, 95);
    ExpectPoint(out[2].Points[2], 100 + w / 2, 108);
    // Letters, not bytes: Polish and Cyrillic words as wide as ASCII ones.
    ExpectPoint(out[3].Points[0], 100 - w, 90);
    ExpectPoint(out[4].Points[0], 100 - w, 100);
    ExpectPoint(out[4].Points[2], 100, 113);
}

// The spacing factor widens the pitch within CAD's range of 0.25 to 4; a
// missing or senseless one spaces singly. A middle attachment centres the
// block: the first line's cap height over the last baseline.
TEST(DxfConvert, MTextLineSpacingFactor)
{
    const struct {
        double factor, pitch;
    } cases[] = {{1, 50.0 / 3}, {1.5, 25}, {0.1, 50.0 / 12}, {9, 200.0 / 3}, {0, 50.0 / 3}, {-2, 50.0 / 3},
                 {std::nan(""), 50.0 / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        DTempDxf b;
        DMText m;
        m.Text = "a\\Pb\\Pc";
        m.Height = 10;
        m.Position = {100, 100};
        m.Attachment = 4;
        m.LineSpacing = c.factor;
        b.Entities.MTexts.push_back(m);
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_NEAR(out[0].Points[0].y - out[1].Points[0].y, c.pitch, 1e-9);
        EXPECT_NEAR(out[1].Points[0].y - out[2].Points[0].y, c.pitch, 1e-9);
        EXPECT_NEAR((out[0].Points[0].y + 10 + out[2].Points[0].y) / 2, 100, 1e-9);
    }
}

TEST(DxfConvert, MTextLineCutting)
{
    struct Case {
        const char* text;
        double width;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc dddd eeee ffff", 100, {"aaaa bbbb cccc", "dddd eeee ffff"}},
        {"aaaa bbbb cccc dddd eeee ffff", 98, {"aaaa bbbb cccc", "dddd eeee ffff"}},
        {"aaaa bbbb cccc dddd eeee ffff", 97, {"aaaa bbbb", "cccc dddd", "eeee ffff"}},
        // Letters count, not their bytes.
        {"łódź żuraw ćma ślęża", 100, {"łódź żuraw ćma", "ślęża"}},
        {"дом мир жук щит ёж", 80, {"дом мир жук", "щит ёж"}},
        // Blanks where a line is cut go; others stay.
        {"ab   cd  ef", 50, {"ab   cd", "ef"}},
        {"Opis\\P", 0, {"Opis", ""}},
        {"Opis \\P Dalej", 0, {"Opis ", " Dalej"}},
        {"a b\\Pc d e", 21, {"a b", "c d", "e"}},
        {"Tekst}", 0, {"Tekst}"}},
        {"a\\pb", 0, {"a\\pb"}},
        {"", 0, {""}},
        {"x", 0, {"x"}},
        // A word wider than the frame is kept whole, not a stream of empty lines.
        {"abcdefghijklmnopqrstuvwxyzabcdefghij kl", 10, {"abcdefghijklmnopqrstuvwxyzabcdefghij", "kl"}},
        {"ab abcdefghijklmnopqrstuvwxyz", 10, {"ab", "abcdefghijklmnopqrstuvwxyz"}},
        // No frame: cut at the breaks only.
        {"aaaa bbbb cccc dddd eeee ffff", 0, {"aaaa bbbb cccc dddd eeee ffff"}},
    };
    // Seven units a letter, as the drawn font of a text 10 high might be.
    const auto width = [](std::string_view s) { return 7.0 * QString::fromUtf8(s.data(), qsizetype(s.size())).size(); };
    for (const Case& c : cases)
        EXPECT_EQ(SplitMTextLines(c.text, c.width, width), c.lines) << c.text;

    // Through the conversion: the format codes are stripped first.
    DTempDxf b;
    b.Entities.MTexts.resize(1);
    b.Entities.MTexts[0].Text = "{\\fArial|b1;Tekst}";
    b.Entities.MTexts[0].Height = 10;
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, QStringLiteral("Tekst"));
}

// One paragraph cut as a line so far measured whole with each next word
// would cut it: the lines the cut by summed widths must give.
std::vector<QString> LinesMeasuredWhole(const QString& para, double frame,
                                        const std::function<double(QStringView)>& width)
{
    std::vector<QString> lines;
    const QStringView p(para);
    qsizetype start = 0, end = 0;
    for (qsizetype k = 0; k < p.size();) {
        qsizetype w0 = k;
        while (w0 < p.size() && p[w0] == QLatin1Char(' '))
            ++w0;
        qsizetype w1 = w0;
        while (w1 < p.size() && p[w1] != QLatin1Char(' '))
            ++w1;
        if (w1 == w0)
            break;
        if (end > start && width(p.mid(start, w1 - start)) > frame) {
            lines.push_back(p.mid(start, end - start).toString());
            start = w0;
        }
        end = w1;
        k = w1;
    }
    lines.push_back(p.mid(start).toString());
    return lines;
}

std::vector<QString> Texts(const std::vector<GElement>& elements)
{
    std::vector<QString> t;
    for (const GElement& e : elements)
        t.push_back(e.Text);
    return t;
}

// Words of 1 to 11 letters (some capitals and commas) up to `bytes`.
std::string Words(std::size_t bytes, unsigned seed)
{
    std::string s;
    while (s.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 8;
        if (!s.empty())
            s += ' ';
        for (unsigned i = 0, n = 1 + r % 11; i < n; ++i)
            s += char((i == 0 && r % 7 == 0 ? 'A' : 'a') + (r >> (i % 16)) % 26);
        if (r % 9 == 0)
            s += ',';
    }
    s.resize(bytes);
    return s;
}

DMText LongMText(const std::string& text, double height, double frame)
{
    DMText m;
    m.Text = text;
    m.Height = height;
    m.RectWidth = frame;
    m.Attachment = 1;
    return m;
}

// "\~" is a space no line breaks at: the words it joins stay on one line,
// past the frame if need be, and the space shows as a space, measured as
// one (the measurer gives the two spaces different widths). Every place of
// it: first, last, doubled, between all the words of a line that must be
// cut, beside other codes, and in a paragraph that another follows, whose
// lines then stand one pitch apart, none laid over another.
TEST(DxfConvert, MTextNoBreakSpaces)
{
    ScopedKerningMeasurer measurer;
    const double height = 10;
    const int cell = nearest(0.7 * height * DefaultSheetUnitsPerPixel);
    const auto shownWidth = [cell](const QString& s) { return KerningTextMeasurer::whole(s, cell); };
    // Words of letters of one width: three of them and their blanks fit the
    // frame, four do not.
    const double frame = 3.5 * shownWidth(QStringLiteral("aaaa")) + 2 * shownWidth(QStringLiteral(" "));
    const struct {
        const char* text;
        std::vector<const char*> lines;
    } cases[] = {
        {"\\~aaaa hhhh", {" aaaa hhhh"}},
        {"aaaa hhhh\\~", {"aaaa hhhh "}},
        {"aaaa\\~\\~hhhh", {"aaaa  hhhh"}},
        {"\\~\\~", {"  "}},
        {"aaaa\\~hhhh\\~oooo\\~vvvv\\~ahah\\~ovov", {"aaaa hhhh oooo vvvv ahah ovov"}},
        {"aaaa hhhh oooo vvvv\\~ahah ovov avav", {"aaaa hhhh oooo", "vvvv ahah ovov", "avav"}},
        {"aaaa hhhh oooo\\~vvvv ahah ovov avav", {"aaaa hhhh", "oooo vvvv ahah", "ovov avav"}},
        {"aaaa\\~hhhh oooo\\~vvvv ahah\\~ovov", {"aaaa hhhh", "oooo vvvv", "ahah ovov"}},
        // Beside other codes.
        {"{\\L\\~}aaaa\\~\\Phhhh", {" aaaa ", "hhhh"}},
        {"\\~\\P\\~", {" ", " "}},
        {"\\S1^2;\\~mm", {"1/2 mm"}},
        {"%%c\\~100", {"φ 100"}},
        {"{\\fArial|b1;aaaa}\\~{\\C1;hhhh}", {"aaaa hhhh"}},
        {"aaaa\\\\~hhhh", {"aaaa\\~hhhh"}},
        // A paragraph that runs past the frame, then another.
        {"aaaa\\~hhhh\\~oooo\\~vvvv\\~ahah\\Povov avav", {"aaaa hhhh oooo vvvv ahah", "ovov avav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DTempDxf b;
        DMText m = LongMText(c.text, height, frame);
        m.Position = {100, 500};
        b.Entities.MTexts.push_back(m);
        const auto out = ConvertBuffer(b);
        ASSERT_EQ(out.size(), c.lines.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(i);
            const QString expected = QString::fromUtf8(c.lines[i]);
            EXPECT_EQ(out[i].Text, expected);
            EXPECT_NEAR(out[i].Points[2].x - out[i].Points[0].x, shownWidth(expected), 1.0);
            if (i > 0)
                EXPECT_NEAR(out[i - 1].Points[0].y - out[i].Points[0].y, height * 5 / 3, 1e-9);
        }
    }
}

// "\~" between every pair of words of a paragraph that must be cut, alone
// and two in a row: the words it joins share a line, the words show with
// single spaces, every line fits the frame as it is drawn, and no line could
// have taken the next one's first words.
TEST(DxfConvert, MTextNoBreakSpaceAtEveryPlace)
{
    ScopedKerningMeasurer measurer;
    const double height = 10;
    const int cell = nearest(0.7 * height * DefaultSheetUnitsPerPixel);
    const auto shownWidth = [cell](const QString& s) { return KerningTextMeasurer::whole(s, cell); };
    // Letters of one width: three words and their blanks fit, four do not.
    const double frame = 3.5 * shownWidth(QStringLiteral("aaaa")) + 2 * shownWidth(QStringLiteral(" "));
    const std::vector<std::string> words = {"aaaa", "hhhh", "oooo", "vvvv", "ahah", "ovov", "avav", "hoho"};
    for (std::size_t joined = 1; joined <= 2; ++joined) {
        for (std::size_t k = 0; k + joined < words.size(); ++k) {
            // Word k joined to the `joined` words after it.
            std::string text;
            for (std::size_t i = 0; i < words.size(); ++i)
                text += (i == 0 ? "" : i > k && i <= k + joined ? "\\~" : " ") + words[i];
            SCOPED_TRACE(text);
            DTempDxf b;
            b.Entities.MTexts.push_back(LongMText(text, height, frame));
            const std::vector<QString> lines = Texts(ConvertBuffer(b));
            QStringList all;
            for (const std::string& w : words)
                all << QString::fromStdString(w);
            QStringList shown;
            for (const QString& l : lines)
                shown << l;
            EXPECT_EQ(shown.join(QLatin1Char(' ')), all.join(QLatin1Char(' ')));
            // The words joined, first to last, on one line.
            QString group = all[qsizetype(k)];
            for (std::size_t i = 1; i <= joined; ++i)
                group += QLatin1Char(' ') + all[qsizetype(k + i)];
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(group); }));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(shownWidth(lines[i]), frame) << lines[i].toStdString();
                if (i + 1 == lines.size())
                    continue;
                // The next line's first word, with those joined to it.
                QString first = lines[i + 1].section(QLatin1Char(' '), 0, 0);
                if (lines[i + 1].startsWith(group))
                    first = group;
                EXPECT_GT(shownWidth(lines[i] + QLatin1Char(' ') + first), frame) << lines[i].toStdString();
            }
        }
    }
}

// Each word of a long paragraph is measured once or so, whatever the frame:
// the measuring grows with the text's length, not with its square. The lines
// are those of the line measured whole (the fake's widths round down, so
// sums and wholes differ a little).
TEST(DxfConvert, LongMTextMeasuresEachWordAboutOnce)
{
    ScopedFakeMeasurer measurer;
    const std::string text = Words(65535, 7);
    const QString para = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const qsizetype words = para.count(QLatin1Char(' ')) + 1;
    const double height = 10.5;
    const int cell = nearest(0.7 * height * DefaultSheetUnitsPerPixel);
    ASSERT_EQ(cell % 2, 1);
    const auto fakeWidth = [cell](QStringView s) { return double(int(s.size()) * cell / 2); };
    const double textWidth = fakeWidth(para);
    for (const double frame : {2 * textWidth, textWidth - 100, textWidth / 3, 3000.0, 500.0, 60.0}) {
        SCOPED_TRACE(frame);
        measurer.fake.calls = 0;
        measurer.fake.chars = 0;
        DTempDxf b;
        b.Entities.MTexts.push_back(LongMText(text, height, frame));
        const auto out = ConvertBuffer(b);
        EXPECT_EQ(Texts(out), LinesMeasuredWhole(para, frame, fakeWidth));
        // Every word once alone, a line whole a few times as its sum nears
        // the frame, and once more for its box.
        EXPECT_LE(measurer.fake.chars, 8 * text.size());
        EXPECT_LE(measurer.fake.calls, 3 * words);
    }
}

// In the drawn font, kerning and the measurer's rounding make a line's width
// differ from the sum of its words' and blanks' widths: the cut by summed
// widths still gives the lines of the line measured whole, at every frame.
TEST(DxfConvert, MTextLinesAsTheLineMeasuredWholeInTheDrawnFont)
{
    const char* texts[] = {
        "Przewiert sterowany pod drogą krajową nr 7, rura PE 400 SDR 11 - długość 120,5 m. Wlot: "
        "studnia S-1 (rzędna 104,25), wylot: komora K-2. Uwaga: kable WN w pasie 2 m!",
        "AV To Ty? WAWA 'Yo' \"Tw\" LT Ly P. F, Y. V: 11 1111 ff fi fl -- Łódź Żółw AWAY yy.",
        "wiele   odstępów  między    słowami i  na końcu   ",
    };
    const QString font = QString::fromLatin1(DefaultElementFontName);
    for (const char* t : texts) {
        const QString para = QString::fromUtf8(t);
        for (const double height : {1.8, 2.5, 3.5, 10.0, 50.0}) {
            const int cell = std::clamp(nearest(0.7 * height * DefaultSheetUnitsPerPixel), 0, 1 << 20);
            const auto width = [&](QStringView s) {
                return double(TextWidthInFont(s.toString(), font, cell, false, 0, 0));
            };
            const double whole = width(para);
            for (int step = 1; step <= 60; ++step) {
                const double frame = whole * step / 50.0 + (step % 3);
                SCOPED_TRACE(::testing::Message() << t << " height " << height << " frame " << frame);
                DTempDxf b;
                b.Entities.MTexts.push_back(LongMText(t, height, frame));
                EXPECT_EQ(Texts(ConvertBuffer(b)), LinesMeasuredWhole(para, frame, width));
            }
        }
    }
}

// The measuring of one conversion has one budget of characters for all its
// texts (a file may hold many long texts); past it the widths are estimated
// from those measured, and the lines still fit their frames.
TEST(DxfConvert, TextMeasuringHasOneBudgetForTheWholeFile)
{
    ScopedFakeMeasurer measurer;
    DTempDxf b;
    std::vector<QString> paras;
    for (int i = 0; i < 30; ++i) {
        const std::string text = Words(3000, 11 + unsigned(i));
        paras.push_back(QString::fromLatin1(text.data(), qsizetype(text.size())));
        b.Entities.MTexts.push_back(LongMText(text, 10, 400));
    }
    DxfConvertOptions o;
    o.MeasuredTextChars = 20000;
    const auto out = ConvertBuffer(b, o);
    EXPECT_LE(measurer.fake.chars, o.MeasuredTextChars);
    EXPECT_GT(measurer.fake.chars, o.MeasuredTextChars / 2);
    // The fake's widths are even multiples of the characters: the estimate
    // from its average gives the texts past the budget the lines and boxes
    // of their measured widths.
    const int cell = nearest(0.7 * 10 * DefaultSheetUnitsPerPixel);
    ASSERT_EQ(cell % 2, 0);
    const auto fakeWidth = [cell](QStringView s) { return double(int(s.size()) * cell / 2); };
    std::size_t at = 0;
    for (const QString& para : paras) {
        const std::vector<QString> lines = LinesMeasuredWhole(para, 400, fakeWidth);
        ASSERT_GT(lines.size(), 5u);
        ASSERT_LE(at + lines.size(), out.size());
        for (const QString& line : lines) {
            ASSERT_EQ(out[at].Text, line) << at;
            EXPECT_NEAR(out[at].Points[2].x - out[at].Points[0].x, fakeWidth(line), 1e-9) << at;
            ++at;
        }
    }
    EXPECT_EQ(at, out.size());
}

// Whatever the measurer, the lines are those of the line measured whole and
// each line's box is as wide as the measurer gives the whole line: in the
// drawn font, and with a measurer whose advances add up and whose pairs
// kern across blanks and digits (the lines then summed from their words).
TEST(DxfConvert, MTextLinesAndBoxesAsTheLineMeasuredWhole)
{
    const char* texts[] = {
        "AV To Ty? 11 1111 7. To  Ty. LT  yy AVAV Łódź 104.25 -0.30 AWAY Ty To. V: 777. ff f f.",
        "Rura PE 110 SDR 11   wlot S-1   wylot K-2. Uwaga: kabel WN 7.11 To Ty AV ",
        "   wiele   odstępów  między    słowami i  na końcu   ",
    };
    KerningTextMeasurer kerning;
    for (TextMeasurer* measurer : {static_cast<TextMeasurer*>(nullptr), static_cast<TextMeasurer*>(&kerning)}) {
        SetTextMeasurer(measurer);
        const QString font = QString::fromLatin1(DefaultElementFontName);
        for (const char* t : texts) {
            const QString para = QString::fromUtf8(t);
            for (const double height : {1.8, 3.5, 10.0}) {
                const int cell = std::clamp(nearest(0.7 * height * DefaultSheetUnitsPerPixel), 0, 1 << 20);
                const auto width = [&](QStringView s) {
                    return double(CurrentTextMeasurer().width(s.toString(), font, cell, false, 0, 0));
                };
                const double whole = width(para);
                for (int step = 1; step <= 40; ++step) {
                    const double frame = whole * step / 32.0 + (step % 3);
                    SCOPED_TRACE(::testing::Message() << (measurer ? "kerning fake: " : "drawn font: ") << t
                                                      << " height " << height << " frame " << frame);
                    DTempDxf b;
                    b.Entities.MTexts.push_back(LongMText(t, height, frame));
                    const auto out = ConvertBuffer(b);
                    ASSERT_EQ(Texts(out), LinesMeasuredWhole(para, frame, width));
                    for (const GElement& e : out)
                        EXPECT_EQ(e.Points[2].x - e.Points[0].x, width(e.Text.str())) << e.Text.toStdString();
                }
            }
        }
    }
    SetTextMeasurer(nullptr);
}

// The fake that counts how often it measured each text at each height.
class CountingMeasurer : public FakeTextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int orientation) override
    {
        ++measured[{text, height, italic, weight}];
        return FakeTextMeasurer::width(text, fontName, height, italic, weight, orientation);
    }
    std::map<std::tuple<QString, int, bool, int>, int> measured;
};

// A drawing's texts repeat a few words and labels: MTEXTs in frames and
// without, TEXTs aligned and not.
std::string RepeatedTextsDrawing()
{
    const char* words[] = {"Rura", "PE", "110", "SDR", "11", "AV", "To", "Ty.", "Łódź", "studnia",
                           "S-1", "7.", "104.25", "kabel", "WN", "zasuwa", "wpust", "Ø110"};
    const char* labels[] = {"104.25", "Rura PE 110", "S-1", "kabel WN", "104.30", "Łódź 7."};
    unsigned r = 7;
    auto next = [&](unsigned n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    std::string f = "0|SECTION|2|ENTITIES";
    for (int i = 0; i < 120; ++i) {
        std::string text;
        for (unsigned w = 0, n = 4 + next(24); w < n; ++w)
            text += std::string(w == 0 ? "" : next(5) == 0 ? "  " : " ") + words[next(std::size(words))];
        f += "|0|MTEXT|8|0|10|" + std::to_string(i * 10) + "|20|0|40|2.5|41|" + std::to_string(next(3) * 25)
             + "|71|" + std::to_string(1 + next(9)) + "|1|" + text;
    }
    for (int i = 0; i < 120; ++i) {
        f += "|0|TEXT|8|0|10|" + std::to_string(i * 10) + "|20|500|40|" + (i % 3 == 0 ? "1.8" : "2.5") + "|1|"
             + labels[next(std::size(labels))];
        if (i % 2 == 0)
            f += "|72|" + std::to_string(1 + next(2)) + "|11|" + std::to_string(i * 10 + 5) + "|21|500";
    }
    return f + "|0|ENDSEC|0|EOF";
}

// One import measures each word, label and line once in a font and height,
// however many texts hold it, the take-over of the texts included; and the
// boxes are as wide as the measurer gives the texts.
TEST(DxfConvert, AnImportMeasuresEachTextOnce)
{
    KerningTextMeasurer kerning;
    CountingMeasurer counting;
    const struct {
        const char* name;
        TextMeasurer* measurer;
        std::map<std::tuple<QString, int, bool, int>, int>* measured;
    } cases[] = {{"advances add up", &kerning, &kerning.measured}, {"measured whole", &counting, &counting.measured}};
    const std::string drawing = Dxf(RepeatedTextsDrawing());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextMeasurer(c.measurer);
        DxfImport im(ImportOptions());
        const GGrafika g = ReadDxfDrawingData(drawing, im, true);
        SetTextMeasurer(nullptr);
        ASSERT_GT(g.Elements.size(), 240u);
        ASSERT_FALSE(c.measured->empty());
        for (const auto& [key, count] : *c.measured)
            EXPECT_EQ(count, 1) << std::get<0>(key).toStdString() << " at " << std::get<1>(key);
        for (const GElement& e : g.Elements)
            EXPECT_NEAR(e.Points[2].x - e.Points[0].x,
                        c.measurer->width(e.Text, e.FontName, e.TextHeight, e.Italic != 0, e.FontWeight, 0), 1e-6)
                << e.Text.toStdString();
    }
}

// A "\U+XXXX" escape that the file cuts between two chunks of an MTEXT
// (group 3, then 1) is one letter, as are escapes within a chunk; broken
// ones stay as they are written.
TEST(DxfConvert, MTextEscapesAcrossChunks)
{
    const struct {
        const char* chunks; // groups 3 and 1
        const char* text;
    } cases[] = {
        {"3|Rura \\U+04|1|1Fx", "Rura Пx"},
        {"3|\\U+041|3|7\\U|1|+0430k", "Заk"},
        {"3|Kr\\U+00F3|1|tki", "Krótki"},
        {"3|\\U+12|1|G4", "\\U+12G4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto out = ConvertFields(std::string("0|SECTION|2|ENTITIES|0|MTEXT|40|2|") + c.chunks + "|0|ENDSEC|0|EOF");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Text, QString::fromUtf8(c.text));
    }
}

TEST(DxfConvert, NormalizedRotations)
{
    const std::pair<double, int> cases[] = {{0, 0}, {900, 900}, {-900, 2700}, {3600, 0}, {3599.6, 0},
                                            {7250, 50}, {std::nan(""), 0}, {1e300, NormalizedTenths(1e300)}};
    for (auto [in, out] : cases)
        EXPECT_EQ(NormalizedTenths(in), out) << in;
    EXPECT_LT(NormalizedTenths(1e300), 3600);
}

// ---- hatches

struct HatchFixture : ::testing::Test {
    DTempDxf b;
    DHatch& hatch(const char* pattern, std::vector<std::vector<std::string>> paths, int color = 3)
    {
        DHatch h;
        h.PatternName = pattern;
        h.Color = color;
        h.Layer = "H";
        for (auto& p : paths) {
            DGranica g;
            for (const std::string& handle : p)
                g.SourceHandles.push_back(b.keep(handle));
            g.SourceCount = std::int32_t(p.size());
            h.Paths.push_back(g);
        }
        h.PathCount = std::int32_t(h.Paths.size());
        b.Entities.Hatches.push_back(h);
        return b.Entities.Hatches.back();
    }
};

TEST_F(HatchFixture, SolidHatchOfAClosedPolyline)
{
    DLWPolyline p;
    p.Handle = "2A";
    p.Flags = 1;
    p.Color = 5;
    p.Points = {{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    b.Entities.LWPolylines.push_back(p);
    hatch("SOLID", {{"2A"}});
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Kind, ekPolygon); // the polyline's own element first
    const GElement& h = out[1];
    EXPECT_EQ(h.Kind, ekPolygon);
    EXPECT_EQ(h.FillStyle, 0);
    EXPECT_EQ(h.FillColor, AciToColor(3));
    EXPECT_EQ(h.LineColor, AciToColor(5));
    EXPECT_EQ(h.LineWidth, 1);
    EXPECT_EQ(h.LayerName, QStringLiteral("H"));
    ASSERT_EQ(h.Points.size(), 4u); // bulges ignored
    ExpectPoint(h.Points[2], 10, 10);
}

TEST_F(HatchFixture, SourcesInPathOrderAndArcSteps)
{
    DLine l;
    l.Handle = "L";
    l.Start = {1, 2};
    l.End = {3, 4};
    b.Entities.Lines.push_back(l);
    DArc a;
    a.Handle = "A";
    a.Radius = 1;
    a.StartAngle = 0;
    a.EndAngle = 90;
    b.Entities.Arcs.push_back(a);
    a.Handle = "W";
    a.StartAngle = 270;
    a.EndAngle = 90;
    b.Entities.Arcs.push_back(a);
    DCircle c;
    c.Handle = "C";
    c.Radius = 2;
    c.Centre = {10, 0}; // clear of the other paths: no island
    b.Entities.Circles.push_back(c);
    hatch("ANSI31", {{"L", "A"}, {"W"}, {"C"}});
    const auto all = ConvertBuffer(b);
    ASSERT_EQ(all.size(), 4u + 3u);
    const GElement* h = &all[4];
    ASSERT_EQ(h[0].Points.size(), 2u + 17u);
    ExpectPoint(h[0].Points[0], 1, 2);
    ExpectPoint(h[0].Points[1], 3, 4);
    ExpectPoint(h[0].Points[2], 1, 0);
    ExpectPoint(h[0].Points.back(), std::cos(1.6), std::sin(1.6));
    EXPECT_EQ(h[1].Points.size(), 33u);
    ExpectPoint(h[1].Points[0], std::cos(4.7), std::sin(4.7));
    ASSERT_EQ(h[2].Points.size(), 62u);
    ExpectPoint(h[2].Points.back(), 10 + 2 * std::cos(6.1), 2 * std::sin(6.1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h[i].FillStyle, HatchFillStyle(HatchPatternCode("ANSI31")));
}

TEST_F(HatchFixture, ArcOfAWholeTurnBoundsItsPath)
{
    DArc a;
    a.Handle = "O";
    a.Radius = 1;
    a.StartAngle = 0;
    a.EndAngle = 360; // 0 .. 62.82 -> 63 tenths of a radian
    b.Entities.Arcs.push_back(a);
    hatch("SOLID", {{"O"}});
    const auto all = ConvertBuffer(b);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Points.size(), 64u); // the arc's own element: a full circle
    ASSERT_EQ(all[1].Points.size(), 64u);
    ExpectPoint(all[1].Points.front(), 1, 0);
    ExpectPoint(all[1].Points.back(), std::cos(6.3), std::sin(6.3));
}

TEST_F(HatchFixture, SharedAndEmptyHandles)
{
    DLine l;
    l.Handle = "D";
    l.Start = {0, 0};
    l.End = {1, 0};
    b.Entities.Lines.push_back(l);
    l.Start = {5, 5};
    l.End = {6, 6};
    b.Entities.Lines.push_back(l);
    l.Handle = {}; // an entity without a handle
    b.Entities.Lines.push_back(l);
    DEllipse tiny; // major axis rounds to 0
    tiny.Handle = "E";
    tiny.MajorAxis = {0.2, 0};
    tiny.Centre = {7, 7};
    b.Entities.Ellipses.push_back(tiny);
    hatch("NET3", {{"D"}, {"", "Z"}, {"E"}});
    const auto all = ConvertBuffer(b);
    ASSERT_EQ(all.size(), 4u + 3u);
    const GElement* h = &all[4];
    ASSERT_EQ(h[0].Points.size(), 4u); // both lines of the shared handle, in array order
    ExpectPoint(h[0].Points[2], 5, 5);
    EXPECT_TRUE(h[1].Points.empty()); // empty handle matches nothing
    EXPECT_EQ(h[1].LineColor, 0);
    ASSERT_EQ(h[2].Points.size(), 1u);
    ExpectPoint(h[2].Points[0], 7, 7);
}

TEST_F(HatchFixture, PathCountAndBoundedOutline)
{
    DLWPolyline p;
    p.Handle = "P";
    p.Points.assign(40000, DVertex{1, 1});
    b.Entities.LWPolylines.push_back(p);
    DHatch& h = hatch("SOLID", {{"P", "P"}, {"P"}});
    h.PathCount = -1;
    EXPECT_EQ(ConvertBuffer(b).size(), 1u);
    b.Entities.Hatches[0].PathCount = 2;
    const auto out = ConvertBuffer(b);
    ASSERT_EQ(out.size(), 3u);
    // Twice the polyline strings 80000 points at one place: simplified to fit.
    ASSERT_LE(out[1].Points.size(), std::size_t(MaxElementPoints));
    for (const DPunkt& p : out[1].Points)
        ExpectPoint(p, 1, 1);
    EXPECT_EQ(out[2].Points.size(), 40000u);
}

// A path is filled from its own geometry wherever it has one; the entities
// it names (of an associative hatch) give only the frame and its colour. A
// path of handles alone strings its entities together; each loop of a path
// is an element of its own (apart, they hold no island).
TEST_F(HatchFixture, OwnGeometryFillsEntitiesFrame)
{
    DLWPolyline p; // the entity: the square without its bulge
    p.Handle = "P";
    p.Flags = 1;
    p.Color = 1;
    p.Points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    b.Entities.LWPolylines.push_back(p);
    std::vector<DPunkt> bulged; // the path: the same square bulged out on its right
    AppendBulgedOutline(std::vector<DVertex>{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}}.data(), 4, true, bulged);
    std::vector<DPunkt> twoLoops = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 0}};
    const std::vector<DPunkt> none;
    const std::vector<DPunkt> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const char* name;
        bool associative;
        const char* handle;
        const std::vector<DPunkt>* outline;
        std::vector<std::size_t> loopStarts;
        std::vector<std::vector<DPunkt>> filled; // each element's points
        bool framed;
    };
    const Case cases[] = {
        {"associative, own geometry", true, "P", &bulged, {}, {bulged}, true},
        {"not associative, own geometry", false, "P", &bulged, {}, {bulged}, false},
        {"associative, entity not found", true, "Q", &bulged, {}, {bulged}, false},
        {"associative, handles only", true, "P", &none, {}, {square}, true},
        {"not associative, handles only", false, "P", &none, {}, {square}, true},
        {"associative, two loops", true, "P", &twoLoops, {4},
         {{twoLoops.begin(), twoLoops.begin() + 4}, {twoLoops.begin() + 4, twoLoops.end()}}, true},
        {"not associative, two loops", false, "", &twoLoops, {4},
         {{twoLoops.begin(), twoLoops.begin() + 4}, {twoLoops.begin() + 4, twoLoops.end()}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.Entities.Hatches.clear();
        DHatch& h = hatch("SOLID", {{c.handle}});
        h.Associative = c.associative;
        h.Paths[0].Outline = *c.outline;
        h.Paths[0].LoopStarts = c.loopStarts;
        const auto all = ConvertBuffer(b);
        ASSERT_EQ(all.size(), 1 + c.filled.size());
        for (std::size_t k = 0; k < c.filled.size(); ++k) {
            const GElement& e = all[1 + k];
            ASSERT_EQ(e.Points.size(), c.filled[k].size()) << k;
            for (std::size_t i = 0; i < e.Points.size(); ++i)
                ExpectPoint(e.Points[i], c.filled[k][i].x, c.filled[k][i].y);
            EXPECT_EQ(e.FillColor, AciToColor(3));
            EXPECT_EQ(e.LineStyle, c.framed ? lsSolid : lsClear) << k;
            EXPECT_EQ(e.LineColor, c.framed ? AciToColor(1) : AciToColor(3)) << k;
        }
    }
}

// ---- extents

TEST(DxfConvert, HeaderExtentsAreValidated)
{
    struct Case {
        const char* name;
        DPunkt hmin, hmax;
        DPunkt emin, emax; // expected
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"valid", {-10, -10}, {200, 100}, {-10, -10}, {200, 100}},
        {"absent", {0, 0}, {0, 0}, {10, 20}, {110, 70}},
        {"empty drawing", {1e20, 1e20}, {-1e20, -1e20}, {10, 20}, {110, 70}},
        {"stale", {50, 50}, {60, 60}, {10, 20}, {110, 70}},
        {"absurd", {-1e9, -1e9}, {1e9, 1e9}, {10, 20}, {110, 70}},
        {"infinite", {-inf, 0}, {100, 100}, {10, 20}, {110, 70}},
    };
    for (const Case& c : cases) {
        DTempDxf b;
        b.ExtMin = c.hmin;
        b.ExtMax = c.hmax;
        b.Entities.Lines.resize(1);
        b.Entities.Lines[0].Start = {10, 20};
        b.Entities.Lines[0].End = {110, 70};
        ValidateDxfExtents(b);
        EXPECT_EQ(b.ExtMin.x, c.emin.x) << c.name;
        EXPECT_EQ(b.ExtMin.y, c.emin.y) << c.name;
        EXPECT_EQ(b.ExtMax.x, c.emax.x) << c.name;
        EXPECT_EQ(b.ExtMax.y, c.emax.y) << c.name;
    }
    DTempDxf none;
    none.ExtMin = {1e20, 1e20};
    none.ExtMax = {-1e20, -1e20};
    ValidateDxfExtents(none);
    EXPECT_EQ(none.ExtMin.x, 0);
    EXPECT_EQ(none.ExtMax.x, 0);

    // A bulged segment reaches below its vertices.
    DTempDxf bulge;
    bulge.Entities.LWPolylines.resize(1);
    bulge.Entities.LWPolylines[0].Points = {{0, 0, 1}, {10, 0, 0}};
    DPunkt bmin, bmax;
    ASSERT_TRUE(DxfEntityExtents(bulge, bmin, bmax));
    EXPECT_NEAR(bmin.y, -5, 0.1);

    // Circles and arcs count with their radius.
    DTempDxf c;
    c.Entities.Circles.resize(1);
    c.Entities.Circles[0].Centre = {100, 100};
    c.Entities.Circles[0].Radius = 30;
    DPunkt mn, mx;
    ASSERT_TRUE(DxfEntityExtents(c, mn, mx));
    EXPECT_EQ(mn.x, 70);
    EXPECT_EQ(mx.y, 130);
}

} // namespace
