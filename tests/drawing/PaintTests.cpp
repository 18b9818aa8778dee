#include "drawing/ElementPainter.h"
#include "drawing/Limits.h"
#include "common/RecordingCanvas.h"
#include "drawing/Numbers.h"
#include "drawing/PaintCanvas.h"
#include "drawing/PolygonClip.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <thread>

namespace {

using Op = RecordingCanvas::Op;

constexpr double S = DefaultSheetUnitsPerPixel;

GElement makeElement(int kind, std::vector<DPunkt> points, int state = esNormal)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.State = state;
    e.Points = std::move(points);
    e.UpdateBounds();
    return e;
}

GElement makeText(double x, double y, double width, double height, int state = esNormal)
{
    GElement e = makeElement(ekText, {{x, y}, {x, y + height}, {x + width, y + height}, {x + width, y}},
                             state);
    e.Text = QStringLiteral("Rura PE 110");
    e.TextHeightReal = height;
    e.TextHeight = nearest(height); // saturates: the extreme-size test passes 1e12
    return e;
}

std::vector<float> dashesOf(const RecordingCanvas::Call& c) { return c.dashes; }

// Paints on a recording canvas in one session and returns the calls.
template <class F>
std::vector<RecordingCanvas::Call> record(F&& paint, const ElementPaintSettings& s = {})
{
    RecordingCanvas canvas;
    {
        ElementPainter p(canvas, s);
        paint(p);
        p.End();
    }
    EXPECT_EQ(canvas.saveDepth(), 0) << "painter left the canvas state changed";
    return canvas.calls;
}

std::vector<const RecordingCanvas::Call*> callsOf(const std::vector<RecordingCanvas::Call>& calls, Op op)
{
    std::vector<const RecordingCanvas::Call*> out;
    for (const auto& c : calls)
        if (c.op == op)
            out.push_back(&c);
    return out;
}

} // namespace

// ---------------------------------------------------------------- look table

TEST(StateLookTest, TableByState)
{
    struct Case {
        int state;
        int lineWidth;
        double scale;
        CanvasLook expected;
    };
    const ElementPaintSettings s; // MarkColor magenta, MarkPenWidth 1
    const TColor line = 0x123456, fill = 0x654321;
    const Case cases[] = {
        {0, 1, 1.0, {fill, fsCross, 2, line, lsDashDot, line}},
        {1, 1, 1.0, {0xFF00FF, fsClear, 2, line, lsSolid, line}},
        {2, 3, 1.0, {0x808080, fsSolid, 1, 0x0000FF, lsDot, 0xFFFFFF}},
        {3, 3, 1.0, {NoneColor, fsClear, 1, 0xC0C0C0, lsDot, 0xC0C0C0}},
        {4, 1, 3.0, {0x0000FF, fsCross, 5, 0x0000FF, lsDash, 0x0000FF}},
        {4, 3, 2.0, {0x0000FF, fsCross, 14, 0x0000FF, lsDash, 0x0000FF}}, // nearest(3 * S * 2) grows with zoom
        {5, 1, 3.0, {0xA4A0A0, fsCross, 5, 0xC0C0C0, lsDash, 0xC0C0C0}},
        {5, 3, 2.0, {0xA4A0A0, fsCross, 7, 0xC0C0C0, lsDash, 0xC0C0C0}},  // no zoom when hovered
        {6, 3, 2.0, {fill, fsCross, 7, line, lsDashDot, line}},
        {7, 3, 2.0, {fill, fsCross, 7, line, lsDashDot, line}},
        {8, 3, 2.0, {0, fsSolid, 7, 0, lsSolid, line}},
    };
    for (const Case& c : cases) {
        GElement e = makeElement(ekLine, {{0, 0}, {10, 0}}, c.state);
        e.LineColor = line;
        e.FillColor = fill;
        e.FillStyle = fsCross;
        e.LineStyle = lsDashDot;
        e.LineWidth = c.lineWidth;
        CanvasLook look;
        EXPECT_TRUE(ApplyStateLook(e, s, c.scale, look));
        EXPECT_EQ(look, c.expected) << "state " << c.state;
    }
}

TEST(StateLookTest, DashPatternsAndSpecialCases)
{
    const ElementPaintSettings s;
    CanvasLook look;

    // Normal dashed line: 15, 5 unless the element has its own line type.
    GElement e = makeElement(ekLine, {{0, 0}, {10, 0}});
    e.LineStyle = lsDash;
    EXPECT_EQ(StateDashes(e), (std::vector<float>{15, 5}));
    e.CustomDashPattern = {4, 2, 1, 2};
    EXPECT_EQ(StateDashes(e), (std::vector<float>{4, 2, 1, 2}));
    // States that dot their pen take the pattern the element carries, 15, 5
    // when it carries none.
    e.State = 2;
    EXPECT_EQ(StateDashes(e), (std::vector<float>{15, 5}));
    e.DashPattern = {9, 9};
    EXPECT_EQ(StateDashes(e), (std::vector<float>{9, 9}));

    // Selected and hovered: arcs 1, 3; other kinds 2, 1.
    const GElement arc = makeElement(ekArc, {{0, 0}, {5, 5}, {10, 0}}, esSelected);
    EXPECT_EQ(StateDashes(arc), (std::vector<float>{1, 3}));
    e.State = esHovered;
    ApplyStateLook(e, s, 1.0, look);
    EXPECT_EQ(StateDashes(e), (std::vector<float>{2, 1}));
    // Working out a look writes nothing into the element.
    EXPECT_EQ(e.DashPattern, (std::vector<float>{9, 9}));

    // Hovered element whose fill is the hover grey gets pale green.
    e.FillColor = 0xA4A0A0;
    ApplyStateLook(e, s, 1.0, look);
    EXPECT_EQ(look.BrushColor, 0xC0DCC0u);

    // States 9 and above leave the canvas as it was.
    const CanvasLook before = look;
    e.State = 9;
    EXPECT_FALSE(ApplyStateLook(e, s, 1.0, look));
    EXPECT_EQ(look, before);
}

// ---------------------------------------------------------------- kinds

TEST(ElementPaintTest, LineNormalAndSelectedWithHandles)
{
    GElement line = makeElement(ekLine, {{10.4, 20}, {110, 20.5}});
    auto calls = record([&](ElementPainter& p) { p.Paint(line, 1000, -50, 2.0); });
    auto lines = callsOf(calls, Op::Lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->antialiased);
    EXPECT_EQ(lines[0]->points[0], QPointF(1021, -10)); // 1000 + nearest(20.8), -50 + nearest(40)
    EXPECT_EQ(lines[0]->points[1], QPointF(1220, -9));  // nearest(41) = 41
    EXPECT_EQ(lines[0]->pen.width, 2.0);
    EXPECT_EQ(lines[0]->pen.color, 0u);
    EXPECT_TRUE(lines[0]->dashes.empty());
    EXPECT_TRUE(callsOf(calls, Op::StrokeRect).empty()) << "no handles in the normal state";

    line.State = esSelected;
    calls = record([&](ElementPainter& p) { p.Paint(line, 0, 0, 1.0); });
    lines = callsOf(calls, Op::Lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pen.width, 5.0);
    EXPECT_EQ(lines[0]->pen.color, 0x0000FFu);
    EXPECT_EQ(dashesOf(*lines[0]), (std::vector<float>{2, 1}));
    // One red square per vertex, 8 pixels wide, filled white.
    const auto squares = callsOf(calls, Op::StrokeRect);
    const auto fills = callsOf(calls, Op::FillRect);
    ASSERT_EQ(squares.size(), 2u);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(squares[0]->pen.color, 0x0000FFu);
    EXPECT_EQ(squares[0]->pen.width, 1.0);
    EXPECT_NEAR(squares[0]->points[0].x(), 10 - 4 * S, 1e-9);
    EXPECT_NEAR(squares[0]->points[1].x() - squares[0]->points[0].x(), 8 * S, 1e-9);
    EXPECT_EQ(fills[0]->brush.color, 0xFFFFFFu);
}

TEST(ElementPaintTest, EveryPainterOnlyReadsTheDrawing)
{
    // Every kind in every state, dashed or with its own line type, through
    // every pass: the elements keep every field, caches included (a PDF
    // export or another thread may paint the same drawing).
    GGrafika g;
    const std::vector<DPunkt> shape = {{10, 10}, {300, 10}, {300, 200}, {150, 260}, {10, 200}};
    for (int kind : {ekPoint, ekLine, ekPolyline, ekRectangle, ekEllipse, ekPolygon, ekRoundRect, ekArc, ekPie,
                     ekChord, ekText, ekLabelledRect, ekDimension, ekRodJoint}) {
        for (int state = 0; state <= 9; ++state) {
            GElement e = kind == ekText ? makeText(20, 20, 200, 60)
                                        : makeElement(kind, shape);
            e.Kind = kind;
            e.State = std::uint8_t(state);
            e.LineStyle = state % 2 ? lsDash : lsDot;
            if (state % 3 == 0)
                e.CustomDashPattern = {6, 2};
            e.Centre = {150, 130};
            g.Elements.push_back(e);
        }
    }
    const GGrafika before = g;
    auto same = [](const GElement& a, const GElement& b) {
        return a.Kind == b.Kind && a.State == b.State && a.DashPattern == b.DashPattern
            && a.DashOffset == b.DashOffset && a.VertexHandles == b.VertexHandles
            && a.MidpointHandles == b.MidpointHandles && a.Centre == b.Centre && a.Bounds == b.Bounds
            && a.Points == b.Points && a.InProgress == b.InProgress;
    };
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setTransform(QTransform(1.0 / S, 0, 0, -1.0 / S, 0, image.height()));
        NarysujWidoczne(p, g, ElementPaintSettings{}, 0, 0, nearest(400 * S), nearest(300 * S), 1.0);
        QPainterCanvas canvas(p);
        ElementPainter painter(canvas, ElementPaintSettings{});
        painter.NarysujWszystko(g, 0, 0, 2.0);
        painter.NarysujWszystko2(g, 0, 0, 1.0);
        painter.NarysujWidoczne2(g, 0, 0, 1000, 1000);
        painter.DrawPage(g.Elements);
        painter.End();
        canvas.End();
    }
    ASSERT_EQ(g.Elements.size(), before.Elements.size());
    for (size_t i = 0; i < g.Elements.size(); ++i)
        EXPECT_TRUE(same(g.Elements[i], before.Elements[i])) << "element " << i;
}

TEST(ElementPaintTest, SnapCandidateShowsGreenMidpointsAndVertices)
{
    GElement poly = makeElement(ekPolyline, {{0, 0}, {100, 0}, {100, 100}}, esSnapCandidate);
    auto calls = record([&](ElementPainter& p) { p.Paint(poly, 0, 0, 1.0); });
    EXPECT_EQ(callsOf(calls, Op::StrokeEllipse).size(), 2u);
    EXPECT_EQ(callsOf(calls, Op::StrokeRect).size(), 3u);
    EXPECT_EQ(callsOf(calls, Op::StrokeEllipse)[0]->pen.color, 0x008000u);

    GElement ellipse = makeElement(ekEllipse, {{0, 0}, {10, 10}, {0, 20}}, esSnapCandidate);
    ellipse.MidpointHandles = {{1, 1}}; // stale cache of another kind
    calls = record([&](ElementPainter& p) { p.Paint(ellipse, 0, 0, 1.0); });
    EXPECT_TRUE(callsOf(calls, Op::StrokeEllipse).empty());
}

TEST(ElementPaintTest, PolylineAndDashedArcAlternation)
{
    struct Case {
        int kind;
        int state;
        int points;
        std::vector<std::pair<int, int>> segments;
        bool dashed;
    };
    const Case cases[] = {
        {ekPolyline, esNormal, 4, {{0, 1}, {1, 2}, {2, 3}}, true},
        {ekArc, esNormal, 5, {{0, 1}, {2, 3}, {3, 4}}, false}, // highest index even: last segment too
        {ekArc, esNormal, 4, {{0, 1}, {2, 3}}, false},
        {ekArc, esSelected, 4, {{0, 1}, {1, 2}, {2, 3}}, true},
        {ekPolyline, esNormal, 1, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<DPunkt> pts;
        for (int i = 0; i < c.points; ++i)
            pts.push_back({double(i * 10), double(i * i)});
        GElement e = makeElement(c.kind, pts, c.state);
        e.LineStyle = lsDash;
        auto calls = record([&](ElementPainter& p) { p.Paint(e, 0, 0, 1.0); });
        auto lines = callsOf(calls, Op::Lines);
        if (c.segments.empty()) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->points.size(), c.segments.size() * 2) << "kind " << c.kind << " n " << c.points;
        for (size_t k = 0; k < c.segments.size(); ++k) {
            EXPECT_EQ(lines[0]->points[2 * k], QPointF(c.segments[k].first * 10, c.segments[k].first * c.segments[k].first));
            EXPECT_EQ(lines[0]->points[2 * k + 1],
                      QPointF(c.segments[k].second * 10, c.segments[k].second * c.segments[k].second));
        }
        EXPECT_EQ(!lines[0]->dashes.empty(), c.dashed) << "kind " << c.kind << " state " << c.state;
    }
}

TEST(ElementPaintTest, ClosedShapesOutlineThenFillWithHatch)
{
    const std::vector<DPunkt> box = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    GElement rect = makeElement(ekRectangle, box);
    rect.FillStyle = fsClear;
    auto calls = record([&](ElementPainter& p) { p.Paint(rect, 0, 0, 1.0); });
    EXPECT_EQ(callsOf(calls, Op::StrokePolygon).size(), 1u);
    EXPECT_TRUE(callsOf(calls, Op::FillPolygon).empty());

    struct Case {
        int style;
        BrushKind kind;
        int hatch;
    };
    const Case cases[] = {
        {fsHorizontal, BrushKind::Hatch, 0}, {fsVertical, BrushKind::Hatch, 1}, {fsFDiagonal, BrushKind::Hatch, 2},
        {fsBDiagonal, BrushKind::Hatch, 3},  {fsCross, BrushKind::Hatch, 4},    {fsDiagCross, BrushKind::Hatch, 5},
        {fsSolid, BrushKind::Solid, 0},      {fsImage, BrushKind::Solid, 0},    {fsPattern, BrushKind::Solid, 0},
    };
    for (const Case& c : cases) {
        rect.FillStyle = c.style;
        rect.FillColor = 0x00AA00;
        calls = record([&](ElementPainter& p) { p.Paint(rect, 0, 0, 1.0); });
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].op, Op::StrokePolygon);
        EXPECT_EQ(calls[1].op, Op::FillPolygon);
        EXPECT_EQ(calls[1].brush.kind, c.kind) << "style " << c.style;
        EXPECT_EQ(calls[1].brush.color, 0x00AA00u);
        if (c.kind == BrushKind::Hatch) {
            EXPECT_EQ(calls[1].brush.hatch, c.hatch);
            EXPECT_EQ(calls[1].brush.backColor, 0xFFFFFFu);
            EXPECT_TRUE(calls[1].brush.opaqueBack);
        }
    }
    // An imported shape's hatch leaves its gaps clear, on the screen and on a page.
    rect.FillStyle = fsBDiagonal;
    rect.FillAux = ImportedFillAux;
    calls = record([&](ElementPainter& p) { p.Paint(rect, 0, 0, 1.0); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].brush.kind, BrushKind::Hatch);
    EXPECT_FALSE(calls[1].brush.opaqueBack);
    calls = record([&](ElementPainter& p) { p.DrawPage({rect}); });
    ASSERT_FALSE(callsOf(calls, Op::FillPolygon).empty());
    EXPECT_FALSE(callsOf(calls, Op::FillPolygon)[0]->brush.opaqueBack);
}

TEST(ElementPaintTest, TextSizeLimitBoxHandleAndBackground)
{
    // Height on the canvas: nearest(scale * 5) = 10 at scale 2 -> not written.
    GElement small = makeText(100, 100, 50, 5, esMarked);
    auto calls = record([&](ElementPainter& p) { p.Paint(small, 0, 0, 2.0); });
    EXPECT_TRUE(callsOf(calls, Op::Text).empty());
    ASSERT_EQ(callsOf(calls, Op::StrokePolygon).size(), 1u) << "the box of a marked text is still drawn";
    EXPECT_EQ(callsOf(calls, Op::StrokePolygon)[0]->points[1], QPointF(200, 210));
    small.State = esSelected;
    calls = record([&](ElementPainter& p) { p.Paint(small, 0, 0, 2.0); });
    EXPECT_TRUE(callsOf(calls, Op::Text).empty());
    EXPECT_EQ(callsOf(calls, Op::StrokeRect).size(), 1u) << "the handle of a selected text is still drawn";

    // The height kept with the box and in the file, 6, not the exact 5.4:
    // nearest(6 * 2) = 12, written, top-left at corner 1, opaque on its fill.
    GElement text = makeText(100, 100, 50, 5.4);
    text.TextHeight = 6;
    text.Escapement = 300;
    text.FontWeight = 800;
    text.Italic = 1;
    calls = record([&](ElementPainter& p) { p.Paint(text, 7, 9, 2.0); });
    auto texts = callsOf(calls, Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    const TextSpec& t = texts[0]->text;
    EXPECT_EQ(t.height, 12);
    EXPECT_EQ(t.topLeft, QPointF(207, 220)); // 7 + 200, 9 + nearest(210.8)
    EXPECT_EQ(t.angleTenths, 300);
    EXPECT_EQ(t.weight, 800);
    EXPECT_TRUE(t.italic);
    EXPECT_EQ(t.fontName, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(t.color, 0u);
    EXPECT_TRUE(t.opaque);
    EXPECT_EQ(t.backColor, 0xFFFFFFu);

    // Selected with the default solid white fill: red on red.
    text.State = esSelected;
    calls = record([&](ElementPainter& p) { p.Paint(text, 0, 0, 2.0); });
    texts = callsOf(calls, Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text.color, 0x0000FFu);
    EXPECT_TRUE(texts[0]->text.opaque);
    EXPECT_EQ(texts[0]->text.backColor, 0x0000FFu);

    // A clear fill writes transparently; text mode other than 1 writes nothing.
    text.State = esNormal;
    text.FillStyle = fsClear;
    calls = record([&](ElementPainter& p) { p.Paint(text, 0, 0, 2.0); });
    EXPECT_FALSE(callsOf(calls, Op::Text)[0]->text.opaque);
    text.TextMode = 0;
    calls = record([&](ElementPainter& p) { p.Paint(text, 0, 0, 2.0); });
    EXPECT_TRUE(callsOf(calls, Op::Text).empty());
}

TEST(ElementPaintTest, LargeTextHeightsAreNotWrapped)
{
    // 70000 does not fit 16 bits; it must stay 70000, not wrap to a small or negative size.
    GElement text = makeText(0, 0, 1000, 35000);
    auto calls = record([&](ElementPainter& p) { p.Paint(text, 0, 0, 2.0); });
    auto texts = callsOf(calls, Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text.height, 70000);
    text.FontWidth = 40000;
    calls = record([&](ElementPainter& p) { p.Paint(text, 0, 0, 2.0); });
    EXPECT_EQ(callsOf(calls, Op::Text)[0]->text.charWidth, 80000);
}

// An element of more points than the import makes one of (a project file
// holds any number) is drawn to its last point by every painter: the
// screen's, the page's and the plain canvas's, as a line and as a shape.
TEST(ElementPaintTest, EveryPointOfALongElementIsDrawn)
{
    const int n = MaxElementPoints + 1000;
    std::vector<DPunkt> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({double(i), double(i % 7)});
    const QPointF last(n - 1, (n - 1) % 7);
    using Paint = std::function<void(ElementPainter&, const GElement&)>;
    const struct {
        const char* name;
        Paint paint;
    } painters[] = {
        {"screen", [](ElementPainter& p, const GElement& e) { p.Paint(e, 0, 0, 1.0); }},
        {"page", [](ElementPainter& p, const GElement& e) { p.DrawPage({e}); }},
        {"canvas", [](ElementPainter& p, const GElement& e) { p.PaintOnCanvas(e, 0, 0, 1.0); }},
    };
    for (const auto& painter : painters)
        for (const int kind : {ekPolyline, ekPolygon}) {
            SCOPED_TRACE(std::string(painter.name) + " kind " + std::to_string(kind));
            GElement e = makeElement(kind, pts);
            e.FillStyle = fsSolid;
            const auto calls = record([&](ElementPainter& p) { painter.paint(p, e); });
            bool reached = false;
            std::size_t most = 0;
            for (const auto& c : calls) {
                most = std::max(most, c.points.size());
                reached = reached || std::find(c.points.begin(), c.points.end(), last) != c.points.end();
            }
            EXPECT_TRUE(reached);
            EXPECT_GE(most, std::size_t(n)); // n points, or the n - 1 segments' pairs
        }
}

TEST(ElementPaintTest, RodJointMarkAndKindsThatDrawNothing)
{
    ElementPaintSettings s;
    GElement mark = makeElement(ekRodJoint, {{0, 0}, {0, 0}}, 2);
    mark.Centre = {100, 200};
    auto calls = record([&](ElementPainter& p) { p.Paint(mark, 5, 5, 1.0); }, s);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::StrokeEllipse);
    EXPECT_EQ(calls[0].pen.color, 0u);
    EXPECT_EQ(calls[0].pen.width, 2.0);
    EXPECT_EQ(calls[0].points[0], QPointF(95, 195));
    EXPECT_EQ(calls[0].points[1], QPointF(115, 215));
    EXPECT_EQ(calls[1].op, Op::FillEllipse);
    EXPECT_EQ(calls[1].brush.color, 0x0000FFu); // AsBuiltColor

    // A layer outside 0 .. 2 gets the fixed fallback, never an out-of-range colour.
    mark.State = 7;
    calls = record([&](ElementPainter& p) { p.Paint(mark, 0, 0, 1.0); }, s);
    EXPECT_EQ(calls[1].brush.color, FallbackLayerColor);

    for (int kind : {int(ekLabelledRect), 42, int(ekNone)}) {
        GElement e = makeElement(kind, {{0, 0}, {10, 10}, {20, 0}, {0, 20}, {5, 5}});
        calls = record([&](ElementPainter& p) { p.Paint(e, 0, 0, 1.0); });
        EXPECT_TRUE(calls.empty()) << "kind " << kind;
    }
}

TEST(ElementPaintTest, CanvasKindsAndStateCarryOver)
{
    GElement round = makeElement(ekRoundRect, {{0, 0}, {100, 50}, {20, 10}});
    auto calls = record([&](ElementPainter& p) { p.Paint(round, 0, 0, 2.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, Op::RoundedRect);
    EXPECT_EQ(calls[0].cornerWidth, 40);
    EXPECT_EQ(calls[0].cornerHeight, 20);

    GElement pie = makeElement(ekPie, {{0, 0}, {100, 100}, {100, 50}, {50, 100}});
    calls = record([&](ElementPainter& p) { p.Paint(pie, 0, 0, 1.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, Op::Pie);

    GElement point = makeElement(ekPoint, {{3, 4}});
    point.LineColor = 0x112233;
    calls = record([&](ElementPainter& p) { p.Paint(point, 0, 0, 1.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, Op::Pixel);
    EXPECT_EQ(calls[0].pixelColor, 0x112233u);

    // A state of 9 and above draws with the look of the element before it.
    GElement first = makeElement(ekLine, {{0, 0}, {10, 0}});
    first.LineColor = 0x00AAFF;
    first.LineWidth = 4;
    GElement odd = makeElement(ekLine, {{0, 0}, {10, 0}}, 12);
    odd.LineColor = 0x111111;
    calls = record([&](ElementPainter& p) {
        p.Paint(first, 0, 0, 1.0);
        p.Paint(odd, 0, 0, 1.0);
    });
    auto lines = callsOf(calls, Op::Lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->pen.color, 0x00AAFFu);
    EXPECT_EQ(lines[1]->pen.width, lines[0]->pen.width);
}

TEST(VisiblePassTest, CullingDetailReductionAndPaintedFlag)
{
    ElementPaintSettings s;
    s.DetailReduction = 6;
    GGrafika g;
    g.Elements.push_back(makeElement(ekLine, {{0, 0}, {6, 0}}));          // exactly 6 wide: painted
    g.Elements.push_back(makeElement(ekLine, {{0, 0}, {5, 5}}));          // 5 x 5: skipped
    g.Elements.push_back(makeElement(ekLine, {{0, 0}, {0, 40}}));         // tall: painted
    g.Elements.push_back(makeElement(ekLine, {{5000, 0}, {5100, 0}}));    // right of the view
    g.Elements.push_back(makeElement(ekLine, {{-300, -300}, {-200, -200}})); // below-left
    PaintedElements painted;
    auto pass = [&](int xOffset, double zoom) {
        return record([&](ElementPainter& p) { painted = p.NarysujWidoczne(g, xOffset, 0, 1000, 800, zoom); }, s);
    };
    auto calls = pass(0, 1.0);
    // The two painted lines share their pen and go out as one batch.
    ASSERT_EQ(callsOf(calls, Op::Lines).size(), 1u);
    EXPECT_EQ(callsOf(calls, Op::Lines)[0]->points,
              (std::vector<QPointF>{QPointF(0, 0), QPointF(6, 0), QPointF(0, 0), QPointF(0, 40)}));
    // What the pass painted comes back from it.
    EXPECT_EQ(painted.Indices, (std::vector<std::uint32_t>{0, 2}));

    // Zoom and offsets move the visible rectangle: at zoom 2 with offset -9000
    // the view covers x 4500 .. 5000, and the 5 x 5 element is 10 wide on the canvas.
    pass(-9000, 2.0);
    EXPECT_EQ(painted.Indices, (std::vector<std::uint32_t>{3}));
    pass(0, 2.0);
    EXPECT_TRUE(painted.Contains(1));

    // The snapping threshold skips more.
    s.DetailReduction = 26;
    pass(0, 1.0);
    EXPECT_EQ(painted.Indices, (std::vector<std::uint32_t>{2}));
}

// Shapes of one size are skipped for their size, or drawn, alike wherever
// they lie: the rounded bounds of two squares 2.9 wide are 3 and 2 wide.
TEST(VisiblePassTest, DetailReductionTakesTheSizeOfThePoints)
{
    ElementPaintSettings s;
    s.DetailReduction = 6;
    auto square = [](double x) {
        return makeElement(ekPolygon, {{x, 10}, {x + 2.9, 10}, {x + 2.9, 12.9}, {x, 12.9}});
    };
    GGrafika g;
    g.Elements = {square(0.45), square(0.55)};
    ASSERT_EQ(g.Elements[0].Bounds.Right - g.Elements[0].Bounds.Left, 3);
    ASSERT_EQ(g.Elements[1].Bounds.Right - g.Elements[1].Bounds.Left, 2);
    for (const auto& [zoom, drawn] : {std::pair{2.0, false}, std::pair{2.1, true}}) {
        PaintedElements painted;
        record([&](ElementPainter& p) { painted = p.NarysujWidoczne(g, 0, 0, 1000, 800, zoom); }, s);
        EXPECT_EQ(painted.Contains(0), drawn) << zoom;
        EXPECT_EQ(painted.Contains(1), drawn) << zoom;
    }
}

TEST(VisiblePassTest, BatchesKeepTheListOrder)
{
    // Solid lines of one pen are batched; anything else in between ends the
    // batch, so later elements still cover earlier ones.
    auto line = [](double y, TColor color, int style = lsSolid) {
        GElement e = makeElement(ekLine, {{0, y}, {100, y}});
        e.LineColor = color;
        e.LineStyle = style;
        return e;
    };
    GGrafika g;
    g.Elements.push_back(line(0, 0x0000FF));
    g.Elements.push_back(line(10, 0x0000FF));
    g.Elements.push_back(makeElement(ekRectangle, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}));
    g.Elements.push_back(line(20, 0x0000FF));
    g.Elements.push_back(line(30, 0x00FF00));
    g.Elements.push_back(line(40, 0x00FF00, lsDash));
    g.Elements.push_back(line(50, 0x00FF00, lsDash));
    auto calls = record([&](ElementPainter& p) { p.NarysujWidoczne(g, 0, 0, 1000, 800, 1.0); });
    std::vector<Op> ops;
    std::vector<size_t> segments;
    for (const auto& c : calls) {
        ops.push_back(c.op);
        segments.push_back(c.points.size() / 2);
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::Lines, Op::StrokePolygon, Op::FillPolygon, Op::Lines, Op::Lines, Op::Lines,
                                    Op::Lines}));
    EXPECT_EQ(segments[0], 2u);
    EXPECT_EQ(calls[3].pen.color, 0x0000FFu);
    EXPECT_EQ(calls[4].pen.color, 0x00FF00u);
    // Dashed lines are drawn one by one, each with its pattern from the start.
    EXPECT_EQ(segments[5], 1u);
    EXPECT_EQ(segments[6], 1u);
    EXPECT_EQ(calls[6].dashes, (std::vector<float>{15, 5}));
}

TEST(SymbolPaintTest, MoveArrowsAndSelectionFrame)
{
    auto calls = record([&](ElementPainter& p) { p.DrawMoveArrows(100, 200); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::StrokePolygon);
    ASSERT_EQ(calls[0].points.size(), 24u);
    EXPECT_EQ(calls[0].points[0], QPointF(100, 290));
    EXPECT_EQ(calls[0].points[6], QPointF(190, 200));
    EXPECT_EQ(calls[0].pen.color, 0x808080u);
    EXPECT_EQ(calls[0].brush.kind, BrushKind::None);
    EXPECT_EQ(calls[1].op, Op::Lines);
    EXPECT_EQ(calls[1].points.size(), 4u);

    calls = record([&](ElementPainter& p) { p.DrawSelectionFrame(QPoint(10, 20), QPoint(-30, 50), 100, 0, 2.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, Op::StrokeRect);
    EXPECT_EQ(calls[0].pen.style, int(lsDot));
    EXPECT_EQ(calls[0].pen.color, 0x0000FFu);
    EXPECT_EQ(calls[0].points[0], QPointF(120, 40));
    EXPECT_EQ(calls[0].points[1], QPointF(40, 100));
}

TEST(SecondPainterTest, PlainCanvasLooksAndKinds)
{
    ElementPaintSettings s;
    s.SecondPainterColor = 0x000080;
    GElement marked = makeElement(ekPolygon, {{0, 0}, {10, 0}, {10, 10}}, esMarked);
    auto calls = record([&](ElementPainter& p) { p.PaintOnCanvas(marked, 0, 0, 1.0); }, s);
    ASSERT_EQ(callsOf(calls, Op::StrokePolygon).size(), 1u);
    const auto* stroke = callsOf(calls, Op::StrokePolygon)[0];
    EXPECT_FALSE(stroke->antialiased);
    EXPECT_EQ(stroke->pen.color, 0x000080u);
    EXPECT_TRUE(stroke->dashes.empty());
    ASSERT_EQ(callsOf(calls, Op::FillPolygon).size(), 1u);
    EXPECT_EQ(callsOf(calls, Op::FillPolygon)[0]->brush.hatch, fsBDiagonal - fsHorizontal);

    // Text: escapement turns the other way, minimum height 11, never opaque.
    GElement text = makeText(0, 0, 50, 11);
    text.Escapement = 450;
    calls = record([&](ElementPainter& p) { p.PaintOnCanvas(text, 0, 0, 1.0); }, s);
    ASSERT_EQ(callsOf(calls, Op::Text).size(), 1u);
    EXPECT_EQ(callsOf(calls, Op::Text)[0]->text.angleTenths, -450);
    EXPECT_FALSE(callsOf(calls, Op::Text)[0]->text.opaque);

    GGrafika g;
    g.Elements.push_back(makeElement(ekLine, {{0, 0}, {10, 0}}));
    g.Elements.push_back(makeElement(ekLine, {{500, 500}, {510, 500}}));
    calls = record([&](ElementPainter& p) { p.NarysujWidoczne2(g, 0, 0, 100, 100); }, s);
    EXPECT_EQ(callsOf(calls, Op::Lines).size(), 1u);
    calls = record([&](ElementPainter& p) { p.NarysujWszystko2(g, 0, 0, 1.0); }, s);
    EXPECT_EQ(callsOf(calls, Op::Lines).size(), 2u);
}

TEST(SecondPainterTest, DimensionLineAndArrowheadsInBothPainters)
{
    // Line 0-1, then the arrowheads (0, 2, 3) and (1, 4, 5), filled with the
    // canvas brush and outlined; the text goes nowhere.
    GElement dim = makeElement(ekDimension, {{0, 0}, {100, 0}, {10, 5}, {10, -5}, {90, 5},
                                             {90, -5}, {50, 10}});
    dim.Text = QStringLiteral("100");
    dim.TextHeight = 200;
    dim.FillColor = 0x00AA00;
    for (bool second : {false, true}) {
        auto calls = record([&](ElementPainter& p) {
            if (second)
                p.PaintOnCanvas(dim, 10, 20, 1.0);
            else
                p.Paint(dim, 10, 20, 1.0);
        });
        std::vector<Op> ops;
        for (const auto& c : calls)
            ops.push_back(c.op);
        EXPECT_EQ(ops, (std::vector<Op>{Op::Lines, Op::FillPolygon, Op::StrokePolygon, Op::FillPolygon,
                                        Op::StrokePolygon}))
            << (second ? "second painter" : "painter");
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[0].points, (std::vector<QPointF>{QPointF(10, 20), QPointF(110, 20)}));
        EXPECT_EQ(calls[2].points, (std::vector<QPointF>{QPointF(10, 20), QPointF(20, 25), QPointF(20, 15)}));
        EXPECT_EQ(calls[4].points, (std::vector<QPointF>{QPointF(110, 20), QPointF(100, 25), QPointF(100, 15)}));
        EXPECT_EQ(calls[1].brush.color, 0x00AA00u);
        EXPECT_FALSE(calls[0].antialiased);
    }
    // Without its arrowhead points only the line is drawn.
    dim.Points.resize(3);
    auto calls = record([&](ElementPainter& p) { p.Paint(dim, 0, 0, 1.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, Op::Lines);
}

// ---------------------------------------------------------------- pixels

namespace {

// A white picture with canvas units mapped as the views map them: y upwards,
// S canvas units per pixel, canvas y = 0 at the bottom edge.
struct Picture {
    QImage image{400, 300, QImage::Format_ARGB32_Premultiplied};
    Picture() { image.fill(Qt::white); }
    QTransform mapping() const { return QTransform(1.0 / S, 0, 0, -1.0 / S, 0, image.height()); }
    QColor at(double cx, double cy) const
    {
        const QPointF d = mapping().map(QPointF(cx, cy));
        return image.pixelColor(int(std::floor(d.x())), int(std::floor(d.y())));
    }
    template <class F>
    void paint(F&& f)
    {
        QPainter p(&image);
        p.setTransform(mapping());
        f(p);
        // The painter state is as the caller left it.
        EXPECT_EQ(p.transform(), mapping());
        EXPECT_EQ(p.pen().color(), QColor(Qt::black));
    }
};

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool isWhite(const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }

} // namespace

TEST(PaintPixelTest, SelectedLineIsRedAndDashed)
{
    Picture pic;
    GElement line = makeElement(ekLine, {{50, 300}, {850, 300}}, esSelected);
    const ElementPaintSettings s;
    pic.paint([&](QPainter& p) { PaintElement(p, line, s, 0, 0, 1.0); });
    int red = 0, gaps = 0;
    bool wasRed = false;
    for (double x = 150; x < 750; x += S) { // away from the handles
        const bool r = isRed(pic.at(x, 300));
        red += r;
        if (wasRed && !r)
            ++gaps;
        wasRed = r;
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(gaps, 10) << "a selected line is dashed";
    // The handle at the start: a white square with a red rim.
    EXPECT_TRUE(isWhite(pic.at(50, 300)));
}

TEST(PaintPixelTest, HatchedRectangleShowsHatchOnWhite)
{
    Picture pic;
    GElement rect = makeElement(ekRectangle, {{100, 100}, {800, 100}, {800, 600}, {100, 600}});
    rect.FillStyle = fsHorizontal;
    rect.FillColor = 0x008000; // green
    const ElementPaintSettings s;
    pic.paint([&](QPainter& p) { PaintElement(p, rect, s, 0, 0, 1.0); });
    int green = 0, white = 0;
    for (double y = 150; y < 550; y += S) {
        const QColor c = pic.at(450, y);
        if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
            ++green;
        else if (isWhite(c))
            ++white;
    }
    EXPECT_GT(green, 10);
    EXPECT_GT(white, green) << "hatch lines on a white ground";
    // The clear style leaves the inside untouched.
    Picture clear;
    rect.FillStyle = fsClear;
    clear.paint([&](QPainter& p) { PaintElement(p, rect, s, 0, 0, 1.0); });
    for (double y = 150; y < 550; y += 10 * S)
        EXPECT_TRUE(isWhite(clear.at(450, y)));
}

TEST(PaintPixelTest, CanvasHatchLeavesTheGroundBetweenItsLines)
{
    // The GDI+ closed shapes hatch on white; the plain canvas shapes (rounded
    // rectangle, pie, chord) hatch on what lies beneath.
    GElement ground = makeElement(ekRectangle, {{50, 50}, {850, 50}, {850, 650}, {50, 650}});
    ground.FillColor = 0x000000;
    GElement round = makeElement(ekRoundRect, {{100, 100}, {800, 600}, {20, 20}});
    round.FillStyle = fsHorizontal;
    round.FillColor = 0x008000;
    const ElementPaintSettings s;
    auto calls = record([&](ElementPainter& p) { p.Paint(round, 0, 0, 1.0); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].brush.kind, BrushKind::Hatch);
    EXPECT_FALSE(calls[0].brush.opaqueBack);

    Picture pic;
    pic.paint([&](QPainter& p) {
        PaintElement(p, ground, s, 0, 0, 1.0);
        PaintElement(p, round, s, 0, 0, 1.0);
    });
    int green = 0, black = 0, white = 0;
    for (double y = 150; y < 550; y += S) {
        const QColor c = pic.at(450, y);
        if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
            ++green;
        else if (c.red() < 40 && c.green() < 40 && c.blue() < 40)
            ++black;
        else if (isWhite(c))
            ++white;
    }
    EXPECT_GT(green, 10);
    EXPECT_GT(black, green) << "the black ground shows between the hatch lines";
    EXPECT_EQ(white, 0);
}

TEST(PaintPixelTest, SmallTextSkippedButItsBoxDrawn)
{
    const ElementPaintSettings s;
    auto darkInside = [](const Picture& pic) {
        int dark = 0;
        for (double y = 210; y < 290; y += 1.0)
            for (double x = 210; x < 590; x += 1.0) {
                const QColor c = pic.at(x, y);
                dark += c.red() < 128 && c.green() < 128 && c.blue() < 128;
            }
        return dark;
    };
    Picture small;
    GElement text = makeText(200, 200, 400, 100, esMarked);
    text.TextHeight = 10; // 10 canvas units: not written
    small.paint([&](QPainter& p) { PaintElement(p, text, s, 0, 0, 1.0); });
    EXPECT_EQ(darkInside(small), 0);
    EXPECT_LT(small.at(400, 200).red(), 100) << "the box outline is drawn";

    Picture large;
    text.TextHeight = 90;
    large.paint([&](QPainter& p) { PaintElement(p, text, s, 0, 0, 1.0); });
    EXPECT_GT(darkInside(large), 20) << "a text above the limit is written inside its box";
}

TEST(PaintPixelTest, GiantTextIsDrawnAtItsSize)
{
    // Far beyond 16 bits on the canvas: drawn, clipped by the picture, not wrapped to a small size.
    const ElementPaintSettings s;
    Picture pic;
    // The stem of an "I" of this size covers the whole picture.
    GElement text = makeText(-6000, -40000, 20000, 70000);
    text.Text = QStringLiteral("I");
    text.FillStyle = fsClear;
    pic.paint([&](QPainter& p) { PaintElement(p, text, s, 0, 0, 1.0); });
    int dark = 0;
    for (int y = 0; y < pic.image.height(); ++y)
        for (int x = 0; x < pic.image.width(); ++x)
            dark += pic.image.pixelColor(x, y).red() < 128;
    EXPECT_GT(dark, pic.image.width() * pic.image.height() * 9 / 10);
}

TEST(PaintPixelTest, TextWiderThanItsPictureIsDrawnDirectly)
{
    // Glyphs stretched far beyond what the size estimate of a text picture
    // allows: such a picture would take hundreds of megabytes and seconds to
    // render, so the text is written straight onto the device, still in its box.
    const ElementPaintSettings s;
    Picture pic;
    GElement text = makeText(200, 200, 400, 60);
    text.Text = QString(1000, QLatin1Char('W'));
    text.FontWidth = 600;
    text.FontWeight = 800;
    text.FillStyle = fsClear;
    pic.paint([&](QPainter& p) { PaintElement(p, text, s, 0, 0, 1.0); });
    int inside = 0;
    for (int y = 205; y < 255; ++y)
        for (int x = 205; x < 600; ++x)
            inside += pic.at(x, y).red() < 128;
    EXPECT_GT(inside, 200);
}

TEST(PaintPixelTest, RotatedTextStaysInItsBox)
{
    // A text box turned by 90 degrees: the glyphs must land inside it.
    const ElementPaintSettings s;
    Picture pic;
    GElement text = makeElement(ekText, {{300, 100}, {200, 100}, {200, 600}, {300, 600}});
    text.Text = QStringLiteral("MMMMMM");
    text.TextHeightReal = 100;
    text.TextHeight = 100;
    text.Escapement = 900;
    text.Orientation = 900;
    text.FillStyle = fsClear;
    pic.paint([&](QPainter& p) { PaintElement(p, text, s, 0, 0, 1.0); });
    int inside = 0, outside = 0;
    for (int y = 0; y < pic.image.height(); ++y)
        for (int x = 0; x < pic.image.width(); ++x) {
            if (pic.image.pixelColor(x, y).red() > 128)
                continue;
            const QPointF c = pic.mapping().inverted().map(QPointF(x + 0.5, y + 0.5));
            const bool in = c.x() > 190 && c.x() < 310 && c.y() > 90 && c.y() < 610;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST(PaintPixelTest, ExtremeCoordinatesAndSizesPaintWithoutHarm)
{
    // Saturated positions, huge zooms and absurd text heights from a file
    // paint what they reach of the picture and nothing else, and end.
    const ElementPaintSettings s;
    const int kinds[] = {ekLine, ekPolyline, ekRectangle, ekEllipse, ekPolygon, ekArc, ekRoundRect, ekPie,
                         ekChord, ekDimension, ekText};
    auto blank = [](const Picture& pic) {
        int painted = 0;
        for (int y = 0; y < pic.image.height(); ++y)
            for (int x = 0; x < pic.image.width(); ++x)
                painted += !isWhite(pic.image.pixelColor(x, y));
        return painted == 0;
    };
    // Every kind, its points billions of units out and one of them 1e12,
    // all below and left of the picture: at zoom 1, at a zoom of a million
    // and with offsets at the end of the int range that take them farther,
    // nothing reaches it.
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        GElement e = kind == ekText ? makeText(-3e12, -3e12, 1e12, 1e12, esSelected)
                                    : makeElement(kind,
                                                  {{-3e9, -3e9}, {-2e9, -1e12}, {-1e12, -5e9}, {-5e9, -4e9},
                                                   {-1e9, -1e9}, {-1e9 - 1, -1e9 - 1}, {-1e9 - 2, -1e9 - 2}},
                                                  esSelected);
        e.LineStyle = lsDash;
        e.FillStyle = fsCross;
        for (const double zoom : {1.0, 1e6}) {
            Picture pic;
            pic.paint([&](QPainter& p) {
                PaintElement(p, e, s, 0, 0, zoom);
                PaintElement(p, e, s, -2000000000, -2000000000, zoom);
                if (kind == ekText) {
                    e.Escapement = 450;
                    PaintElement(p, e, s, 0, 0, zoom);
                    e.Escapement = 0;
                }
            });
            EXPECT_TRUE(blank(pic)) << "zoom " << zoom;
        }
    }

    // Across the picture from billions of units away, solid and dashed, as
    // it is and selected (its handles far out): a line along its diagonal,
    // and nothing beside it.
    const QTransform toPixel(1.0 / S, 0, 0, -1.0 / S, 0, 300);
    for (const int kind : {ekLine, ekPolyline})
        for (const int style : {int(lsSolid), int(lsDash)})
            for (const int state : {int(esNormal), int(esSelected)}) {
                SCOPED_TRACE(testing::Message() << kind << " style " << style << " state " << state);
                GElement e = makeElement(kind, {{-3e9, -3e9}, {3e9, 3e9}}, state);
                e.LineStyle = style;
                Picture pic;
                pic.paint([&](QPainter& p) { PaintElement(p, e, s, 0, 0, 1.0); });
                int onLine = 0, beside = 0;
                for (int y = 0; y < pic.image.height(); ++y)
                    for (int x = 0; x < pic.image.width(); ++x) {
                        if (isWhite(pic.image.pixelColor(x, y)))
                            continue;
                        // Distance in pixels from the diagonal x = y of the canvas.
                        const QPointF c = toPixel.inverted().map(QPointF(x + 0.5, y + 0.5));
                        const double d = std::fabs(c.x() - c.y()) / std::sqrt(2.0) / S;
                        (d < 3 ? onLine : beside)++;
                    }
                // Dashes leave gaps, never more than they draw.
                EXPECT_GT(onLine, style == lsSolid ? 250 : 120) << "the line crosses the whole picture";
                EXPECT_EQ(beside, 0);
            }

    // Filled shapes of billions of units round the picture fill it whole;
    // hatched, they cover it with their lines and gaps.
    for (const int kind : {ekPolygon, ekRectangle, ekEllipse})
        for (const int fill : {int(fsSolid), int(fsCross)}) {
            SCOPED_TRACE(testing::Message() << kind << " fill " << fill);
            std::vector<DPunkt> outline = {{-3e9, -3e9}, {3e9, -3e9}, {3e9, 3e9}, {-3e9, 3e9}};
            if (kind == ekEllipse) {
                outline.clear();
                for (int i = 0; i < 72; ++i) {
                    const double a = i * std::numbers::pi / 36;
                    outline.push_back({3e9 * std::cos(a), 3e9 * std::sin(a)});
                }
            }
            GElement e = makeElement(kind, outline);
            if (kind == ekEllipse) {
                e.Centre = {0, 0};
                e.Radii = {3e9, 3e9};
            }
            e.FillStyle = fill;
            e.FillColor = 0x3366CC;
            Picture pic;
            pic.paint([&](QPainter& p) { PaintElement(p, e, s, 0, 0, 1.0); });
            int filled = 0, white = 0;
            for (int y = 0; y < pic.image.height(); ++y)
                for (int x = 0; x < pic.image.width(); ++x) {
                    filled += pic.image.pixelColor(x, y) == QColor(0xCC, 0x66, 0x33);
                    white += isWhite(pic.image.pixelColor(x, y));
                }
            const int all = pic.image.width() * pic.image.height();
            if (fill == fsSolid) {
                EXPECT_EQ(filled, all);
            } else {
                EXPECT_GT(filled, all / 20);
                EXPECT_GT(white, all / 2);
            }
        }

    // A text of absurd size over the picture, as it is and turned, ends
    // and leaves the painter as it was (the picture's own checks).
    Picture pic;
    pic.paint([&](QPainter& p) {
        GElement text = makeText(0, 0, 1e12, 1e12);
        PaintElement(p, text, s, 0, 0, 1.0);
        text.Escapement = 450;
        PaintElement(p, text, s, 0, 0, 1.0);
    });
}

TEST(PaintVectorTargetTest, TextsStayTextsOnAVectorDevice)
{
    // On a PDF the text must be written with its font, never as a picture.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        p.setTransform(QTransform(1.0, 0, 0, -1.0, 0, 2000));
        GElement text = makeText(100, 100, 600, 120);
        text.Text = QStringLiteral("Przewiert");
        const ElementPaintSettings s;
        PaintElement(p, text, s, 0, 0, 1.0);
    }
    const QByteArray bytes = buffer.data();
    EXPECT_TRUE(bytes.contains("/FontFile")) << "an embedded font carries the text";
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "no picture of the text";
}

// A fill far larger than the view is cut to the view before it is filled,
// and paints in the view the pixels the whole polygon paints: solid and
// hatched, convex and crossing itself, reaching past one side or all. An
// edge that is cut starts elsewhere, so the raster engine may round its
// anti-aliased pixels one level apart; nothing else may differ.
TEST(PaintPixelTest, ClippedFillPaintsTheSamePixels)
{
    const int viewW = nearest(400 * S), viewH = nearest(300 * S);
    struct Case {
        const char* name;
        std::vector<DPunkt> points;
        int fillStyle;
    } cases[] = {
        {"huge square, solid", {{-5e6, -5e6}, {5e6, -5e6}, {5e6, 5e6}, {-5e6, 5e6}}, fsSolid},
        {"huge triangle, hatched", {{-3e6, -1e6}, {4e6, -2e6}, {200, 4e6}}, fsDiagCross},
        {"crossing itself", {{-2e6, -2e6}, {2e6, 2e6}, {2e6, -2e6}, {-2e6, 2e6}}, fsSolid},
        {"star crossing itself", {{400, -1e6}, {1e6, 700}, {-1e6, 150}, {1e6, 150}, {-1e6, 700}}, fsBDiagonal},
        {"past the left side only", {{-1e6, 100}, {600, 50}, {800, 600}, {-1e6, 650}}, fsSolid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GElement e = makeElement(ekPolygon, c.points);
        e.FillColor = 0x3366CC;
        e.FillStyle = c.fillStyle;
        e.LineColor = 0x000000;
        GGrafika g;
        g.Elements.push_back(e);
        const ElementPaintSettings s;
        Picture clipped, whole;
        PaintedElements painted;
        clipped.paint([&](QPainter& p) { painted = NarysujWidoczne(p, g, s, 0, 0, viewW, viewH, 1.0); });
        ASSERT_TRUE(painted.Contains(0));
        whole.paint([&](QPainter& p) { PaintElement(p, e, s, 0, 0, 1.0); });
        int differ = 0, coloured = 0, most = 0;
        for (int y = 0; y < whole.image.height(); ++y)
            for (int x = 0; x < whole.image.width(); ++x) {
                const QRgb a = clipped.image.pixel(x, y), b = whole.image.pixel(x, y);
                differ += a != b;
                most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                coloured += whole.image.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_LE(most, 1);
        EXPECT_LT(differ, whole.image.width() * whole.image.height() / 200);
        EXPECT_GT(coloured, 1000);
    }
}

// Under an opaque fill over the whole view nothing shows: the view's pass
// starts painting at the last such fill, and what it skips is left as an
// element outside the view. Any fill that lets something through (hatched,
// clear, a hole, a part of the view left out, a look of its own) hides nothing.
TEST(VisiblePassTest, OnlyAnOpaqueFillOverTheWholeViewHidesWhatIsUnder)
{
    // The view: canvas 0 .. 1000 x 0 .. 800 at zoom 1.
    const double big = 1e6;
    const std::vector<DPunkt> huge = {{-big, -big}, {big, -big}, {big, big}, {-big, big}};
    // A square ring whose hole holds the whole view, joined by a slit.
    const std::vector<DPunkt> ring = {{-big, -big}, {big, -big}, {big, big}, {-big, big}, {-big, -100},
                                      {-100, -100}, {-100, 900}, {1100, 900}, {1100, -100}, {-big, -100}};
    struct Case {
        const char* name;
        int kind;
        std::vector<DPunkt> points;
        int fillStyle;
        int state;
        bool hides;
    } cases[] = {
        {"solid polygon", ekPolygon, huge, fsSolid, esNormal, true},
        {"solid rectangle", ekRectangle, huge, fsSolid, esNormal, true},
        {"triangle round the view", ekPolygon, {{-5000, -5000}, {9000, 400}, {-5000, 9000}}, fsSolid, esNormal, true},
        {"hatched", ekPolygon, huge, fsCross, esNormal, false},
        {"clear", ekPolygon, huge, fsClear, esNormal, false},
        {"pattern", ekPolygon, huge, fsPattern, esNormal, false},
        {"selected", ekPolygon, huge, fsSolid, esSelected, false},
        {"hovered", ekPolygon, huge, fsSolid, esHovered, false},
        {"marked", ekPolygon, huge, fsSolid, esMarked, false},
        {"snap candidate", ekPolygon, huge, fsSolid, esSnapCandidate, false},
        {"a look carried over", ekPolygon, huge, fsSolid, 9, false},
        {"a corner of the view left out", ekPolygon,
         {{-big, -big}, {big, -big}, {big, 700}, {990, 790}, {900, big}, {-big, big}}, fsSolid, esNormal, false},
        {"an edge through the view", ekPolygon, {{-big, -big}, {big, -big}, {big, 500}, {-big, 500}}, fsSolid,
         esNormal, false},
        {"an edge a pixel outside", ekPolygon, {{-big, -big}, {big, -big}, {big, 801}, {-big, 801}}, fsSolid,
         esNormal, false},
        {"a hole round the view", ekPolygon, ring, fsSolid, esNormal, false},
        {"rounded rectangle", ekRoundRect, {{-big, -big}, {big, big}, {10, 10}}, fsSolid, esNormal, false},
        {"pie", ekPie, {{-big, -big}, {big, big}, {big, 0}, {big, 1}}, fsSolid, esNormal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GGrafika g;
        // Up to the first element over the whole view the pass paints as it
        // goes; from there on what a later fill hides is not painted at all.
        GElement hatched = makeElement(ekPolygon, huge);
        hatched.FillStyle = fsCross;
        hatched.FillColor = 0x808080;
        g.Elements.push_back(hatched);
        GElement under = makeElement(ekRectangle, {{100, 100}, {400, 100}, {400, 400}, {100, 400}});
        under.FillColor = 0x0000FF;
        g.Elements.push_back(under);
        g.Elements.push_back(makeElement(ekLine, {{0, 0}, {900, 700}}));
        GElement cover = makeElement(c.kind, c.points, c.state);
        if (c.kind == ekRoundRect || c.kind == ekPie)
            cover.Bounds = {-1000000, -1000000, 1000000, 1000000}; // bounds from the first point only
        cover.FillColor = 0x00FF00;
        cover.FillStyle = c.fillStyle;
        g.Elements.push_back(cover);
        GElement over = makeElement(ekLine, {{0, 700}, {900, 0}});
        over.LineColor = 0xFF0000;
        g.Elements.push_back(over);
        PaintedElements painted;
        const auto calls = record([&](ElementPainter& p) { painted = p.NarysujWidoczne(g, 0, 0, 1000, 800, 1.0); });
        const std::vector<std::uint32_t> shown = c.hides ? std::vector<std::uint32_t>{3, 4}
                                                         : std::vector<std::uint32_t>{0, 1, 2, 3, 4};
        EXPECT_EQ(painted.Indices, shown);
        bool blueFill = false;
        for (const auto* f : callsOf(calls, Op::FillPolygon))
            blueFill = blueFill || f->brush.color == 0x0000FFu;
        EXPECT_EQ(blueFill, !c.hides);
        const auto lines = callsOf(calls, Op::Lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()->pen.color, 0xFF0000u) << "the element over the fill is painted last";
        EXPECT_EQ(lines.size(), c.hides ? 1u : 2u);
    }
    // A cover that does not reach the view's side hides nothing at another
    // zoom and scroll, where the view moved past its edge.
    GGrafika g;
    g.Elements.push_back(makeElement(ekLine, {{0, 0}, {2900, 700}}));
    g.Elements.push_back(makeElement(ekPolygon, {{-2000, -2000}, {3000, -2000}, {3000, 3000}, {-2000, 3000}}));
    PaintedElements painted;
    record([&](ElementPainter& p) { painted = p.NarysujWidoczne(g, 0, 0, 1000, 800, 1.0); });
    EXPECT_FALSE(painted.Contains(0));
    record([&](ElementPainter& p) { painted = p.NarysujWidoczne(g, -2000, 0, 1000, 800, 1.0); });
    EXPECT_TRUE(painted.Contains(0));
}

namespace {

// The view's pass against painting every element, pixel by pixel; `painted`
// takes what the pass painted.
int pixelsApart(GGrafika& g, PaintedElements& painted)
{
    const int width = 400, height = 300;
    const ElementPaintSettings s;
    const int viewW = nearest(400 * S), viewH = nearest(300 * S);
    const QTransform mapping(1.0 / S, 0, 0, -1.0 / S, 0, height);
    QImage visible(width, height, QImage::Format_ARGB32_Premultiplied), all = visible;
    visible.fill(Qt::white);
    all.fill(Qt::white);
    {
        QPainter p(&visible);
        p.setTransform(mapping);
        painted = NarysujWidoczne(p, g, s, 0, 0, viewW, viewH, 1.0);
    }
    {
        QPainter p(&all);
        p.setTransform(mapping);
        QPainterCanvas canvas(p);
        ElementPainter painter(canvas, s);
        painter.NarysujWszystko(g, 0, 0, 1.0);
        painter.End();
        canvas.End();
    }
    int apart = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            apart += visible.pixel(x, y) != all.pixel(x, y);
    return apart;
}

} // namespace

TEST(PaintPixelTest, SkippingWhatAFillHidesKeepsThePicture)
{
    // Overlapping fills of every kind of brush in the view, and now and then
    // a fill far larger than it, round it (a cover when solid), or one just
    // over it leaving a corner of the view out. Fills with an edge in the view
    // stay within the strip a fill is cut to, so both ways fill the same
    // polygons there.
    const double w = 400 * S, h = 300 * S;
    std::mt19937 rng(14);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int skipped = 0;
    for (int scene = 0; scene < 12; ++scene) {
        SCOPED_TRACE(scene);
        GGrafika g;
        for (int i = 0; i < 14; ++i) {
            const int pick = int(u(rng) * 10);
            GElement e;
            if (pick < 2) {
                const double r = w * (2 + 20 * u(rng));
                const double cx = w / 2 + w * (u(rng) - 0.5), cy = h / 2 + h * (u(rng) - 0.5);
                std::vector<DPunkt> pts;
                for (int k = 0; k < 24; ++k)
                    pts.push_back({cx + r * std::cos(k * std::numbers::pi / 12), cy + r * std::sin(k * std::numbers::pi / 12)});
                e = makeElement(ekEllipse, pts);
            } else if (pick == 2) {
                const double m = 8 * S;
                e = makeElement(ekPolygon, {{-m, -m}, {w + m, -m}, {w + m, h + m}, {w * u(rng), h * u(rng)}});
            } else {
                std::vector<DPunkt> pts;
                const int n = 3 + int(u(rng) * 5);
                for (int k = 0; k < n; ++k)
                    pts.push_back({-20 + (w + 40) * u(rng), -20 + (h + 40) * u(rng)});
                e = makeElement(pick < 7 ? ekPolygon : ekLine, pts);
            }
            static const int styles[] = {fsSolid, fsSolid, fsSolid, fsClear, fsBDiagonal, fsCross};
            e.FillStyle = styles[int(u(rng) * 6)];
            e.FillColor = RgbToColor(int(u(rng) * 256), int(u(rng) * 256), int(u(rng) * 256));
            e.LineColor = RgbToColor(int(u(rng) * 256), 0, int(u(rng) * 256));
            e.LineWidth = 1 + int(u(rng) * 3);
            g.Elements.push_back(e);
        }
        PaintedElements painted;
        EXPECT_EQ(pixelsApart(g, painted), 0);
        skipped += int(g.Elements.size() - painted.size());
    }
    EXPECT_GT(skipped, 10) << "the scenes hold covering fills";
}

TEST(PaintPixelTest, AFillOverTheViewAloneHidesNothingBeyondIt)
{
    // The device is wider than the view: a fill over the view alone leaves
    // the rest of the device open, so what is under it is painted.
    GGrafika g;
    GElement under = makeElement(ekRectangle, {{100, 100}, {1400 * S, 100}, {1400 * S, 400}, {100, 400}});
    under.FillColor = 0xFF0000;
    g.Elements.push_back(under);
    g.Elements.push_back(makeElement(ekPolygon, {{-100, -100}, {403 * S, -100}, {403 * S, 320 * S}, {-100, 320 * S}}));
    const ElementPaintSettings s;
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setTransform(QTransform(1.0 / S, 0, 0, -1.0 / S, 0, image.height()));
        EXPECT_TRUE(NarysujWidoczne(p, g, s, 0, 0, nearest(400 * S), nearest(300 * S), 1.0).Contains(0));
    }
    EXPECT_EQ(image.pixelColor(410, 300 - 60), QColor(Qt::blue));
}

TEST(PolygonClip, CutsToTheRectangleKeepingWhatIsInside)
{
    std::vector<QPointF> out;
    const QPointF inside[] = {{1, 1}, {5, 1}, {3, 4}};
    ClipPolygonToRect(inside, 3, QRectF(0, 0, 10, 10), out);
    EXPECT_EQ(out, (std::vector<QPointF>{{1, 1}, {5, 1}, {3, 4}}));
    const QPointF big[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    ClipPolygonToRect(big, 4, QRectF(0, 0, 10, 20), out);
    QPolygonF clipped(QList<QPointF>(out.begin(), out.end()));
    EXPECT_EQ(clipped.boundingRect(), QRectF(0, 0, 10, 20));
    const QPointF away[] = {{20, 20}, {30, 20}, {25, 30}};
    ClipPolygonToRect(away, 3, QRectF(0, 0, 10, 10), out);
    EXPECT_TRUE(out.empty());
}

namespace {

// A random scene of many elements of every painted kind, look and state,
// some far larger than the view, some smaller than a pixel.
GGrafika RandomScene(std::mt19937& rng, int count, double w, double h)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    GGrafika g;
    for (int i = 0; i < count; ++i) {
        const int pick = int(u(rng) * 20);
        const double x = -0.1 * w + 1.2 * w * u(rng), y = -0.1 * h + 1.2 * h * u(rng);
        const double size = pick == 0 ? w * 3 : (pick == 1 ? 1.0 : 8 + 300 * u(rng) * u(rng));
        GElement e;
        if (pick < 8) {
            std::vector<DPunkt> pts;
            const int n = 2 + int(u(rng) * 5);
            for (int k = 0; k < n; ++k)
                pts.push_back({x + size * (u(rng) - 0.5), y + size * (u(rng) - 0.5)});
            e = makeElement(n == 2 ? ekLine : (pick % 2 ? ekPolyline : ekArc), pts);
        } else if (pick < 13) {
            e = makeElement(pick % 2 ? ekPolygon : ekRectangle,
                            {{x, y}, {x + size, y}, {x + size, y + size * 0.7}, {x, y + size * 0.7}});
        } else if (pick < 15) {
            e = makeText(x, y, size * 2, 20 + 40 * u(rng));
        } else {
            std::vector<DPunkt> pts;
            for (int k = 0; k < 24; ++k)
                pts.push_back({x + size * std::cos(k * std::numbers::pi / 12), y + size * 0.5 * std::sin(k * std::numbers::pi / 12)});
            e = makeElement(ekEllipse, pts);
        }
        static const int styles[] = {fsSolid, fsClear, fsClear, fsBDiagonal, fsCross, fsHorizontal};
        e.FillStyle = std::uint8_t(styles[int(u(rng) * 6)]);
        e.FillColor = RgbToColor(int(u(rng) * 256), int(u(rng) * 256), int(u(rng) * 256));
        e.LineColor = RgbToColor(int(u(rng) * 4) * 80, int(u(rng) * 4) * 80, int(u(rng) * 4) * 80);
        e.LineWidth = u(rng) < 0.8 ? 1 : 2 + int(u(rng) * 3);
        e.LineStyle = std::uint8_t(u(rng) < 0.85 ? lsSolid : lsDash);
        const double st = u(rng);
        e.State = std::uint8_t(st < 0.9 ? esNormal : (st < 0.95 ? esSelected : (st < 0.98 ? esHovered : esSnapCandidate)));
        g.Elements.push_back(e);
    }
    return g;
}

} // namespace

TEST(PaintPixelTest, BandsOnSeveralThreadsPaintThePictureOfOnePass)
{
    // The view's pass paints a picture in memory in bands of whole rows, each
    // on its own thread; one painter in one pass is the measure. The bands
    // meet the picture's height unevenly (469 rows).
    const int width = 640, height = 469;
    const double w = width * S, h = height * S;
    const QTransform mapping(1.0 / S, 0, 0, -1.0 / S, 0, height);
    std::mt19937 rng(33);
    long long pixels = 0, differing = 0, far = 0;
    for (int scene = 0; scene < 6; ++scene) {
        SCOPED_TRACE(scene);
        const GGrafika g = RandomScene(rng, 6000, w, h);
        ElementPaintSettings s;
        s.DetailReduction = scene % 2 ? 0 : 6; // elements below a pixel when 0
        QImage banded(width, height, scene % 3 == 2 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        QImage single = banded;
        banded.fill(Qt::white);
        single.fill(Qt::white);
        KeptPictureRules rulesA, rulesB;
        rulesA.LiftSelected = rulesB.LiftSelected = scene == 3;
        PaintedElements a, b;
        {
            QPainter p(&banded);
            p.setTransform(mapping);
            a = NarysujWidoczne(p, g, s, 0, 0, nearest(w), nearest(h), 1.0, scene >= 4 ? &rulesA : nullptr);
        }
        {
            QPainter p(&single);
            p.setTransform(mapping);
            QPainterCanvas canvas(p);
            ElementPainter painter(canvas, s);
            b = painter.NarysujWidoczne(g, 0, 0, nearest(w), nearest(h), 1.0, scene >= 4 ? &rulesB : nullptr);
            painter.End();
            canvas.End();
        }
        ASSERT_GT(a.size(), 4000u) << "enough elements for bands";
        EXPECT_EQ(a.Indices, b.Indices);
        EXPECT_EQ(rulesA.Lifted, rulesB.Lifted);
        EXPECT_EQ(rulesA.Marked, rulesB.Marked);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb c = banded.pixel(x, y), d = single.pixel(x, y);
                const int apart = std::max({std::abs(qRed(c) - qRed(d)), std::abs(qGreen(c) - qGreen(d)),
                                            std::abs(qBlue(c) - qBlue(d))});
                differing += apart != 0;
                far += apart > 64;
            }
        pixels += width * height;
    }
    // Where a band's edge cuts a line, the rasteriser starts the cut part
    // anew from the edge: along such a line an antialiased pixel may weigh a
    // few levels otherwise, and a dash end may move by a pixel. Nothing else
    // may differ.
    std::printf("banded against one pass: %lld of %lld pixels differ, %lld by more than 64 levels\n", differing,
                pixels, far);
    EXPECT_LE(differing, pixels / 10) << "differing pixels";
    EXPECT_LE(far, pixels / 200) << "pixels differing by more than a quarter";
}

TEST(PaintPixelTest, AnElementSmallerThanAPixelIsThePixelItCovers)
{
    ElementPaintSettings s;
    s.DetailReduction = 0;
    GGrafika g;
    GElement tiny = makeElement(ekLine, {{100 * S + 0.2, 50 * S + 0.3}, {100 * S + 1.1, 50 * S + 0.9}});
    tiny.LineColor = 0x0000FF;
    g.Elements.push_back(tiny);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setTransform(QTransform(1.0 / S, 0, 0, -1.0 / S, 0, image.height()));
        EXPECT_TRUE(NarysujWidoczne(p, g, s, 0, 0, nearest(200 * S), nearest(100 * S), 1.0).Contains(0));
    }
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(coloured, 1);
    EXPECT_EQ(image.pixel(100, 100 - 51), qRgb(255, 0, 0));
}

TEST(VisiblePassTest, ALargeDrawingScannedInPartsGivesTheListInOrder)
{
    // Enough elements for the scan to be shared among threads: what it
    // hands back is what one loop over the list finds.
    ElementPaintSettings s;
    s.DetailReduction = 6;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    GGrafika g;
    const double w = 200 * S, h = 100 * S;
    // Each element well inside the view or far outside it, and clearly above
    // or below the detail threshold, so that what counts is plain.
    std::vector<bool> shown;
    for (int i = 0; i < 120000; ++i) {
        const bool inside = u(rng) < 0.3, tiny = u(rng) < 0.3;
        const double x = inside ? 50 + (w - 150) * u(rng) : 3 * w + w * u(rng);
        const double y = inside ? 50 + (h - 150) * u(rng) : h * u(rng);
        const double size = tiny ? 2.0 : 20 + 40 * u(rng);
        GElement e = makeElement(ekLine, {{x, y}, {x + size, y + size * 0.5}});
        // A few selected, a few of the lifted group (copies that follow the
        // cursor) and a few of another group.
        const double lift = u(rng);
        if (lift < 0.01)
            e.State = esSelected;
        else if (lift < 0.02)
            e.GroupId = 5;
        else if (lift < 0.03)
            e.GroupId = 4;
        g.Elements.push_back(e);
        shown.push_back(inside && !tiny);
    }
    PaintedElements expected;
    std::vector<std::uint32_t> lifted;
    for (size_t i = 0; i < g.Elements.size(); ++i) {
        const bool selected = g.Elements[i].State == esSelected || g.Elements[i].GroupId == 5;
        if (selected)
            lifted.push_back(std::uint32_t(i));
        if (!shown[i])
            continue;
        expected.Indices.push_back(std::uint32_t(i));
        expected.Reach.push_back(selected ? PaintedElements::Everywhere : g.Elements[i].Bounds);
    }
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    KeptPictureRules kept;
    kept.LiftSelected = true;
    kept.LiftedGroup = 5;
    QPainter p(&image);
    p.setTransform(QTransform(1.0 / S, 0, 0, -1.0 / S, 0, image.height()));
    const PaintedElements painted = NarysujWidoczne(p, g, s, 0, 0, nearest(w), nearest(h), 1.0, &kept);
    EXPECT_EQ(painted.Indices, expected.Indices);
    EXPECT_TRUE(painted.Reach == expected.Reach);
    EXPECT_EQ(kept.Lifted, lifted);
}

TEST(PaintPixelTest, APassOfTheLiftedElementsAlonePaintsThemAsADrawingOfTheirOwn)
{
    // The picture of what a tool moves: the selected elements and those of
    // the lifted group, in their looks, as if nothing else were drawn.
    const int width = 640, height = 469;
    const double w = width * S, h = height * S;
    const QTransform mapping(1.0 / S, 0, 0, -1.0 / S, 0, height);
    std::mt19937 rng(12);
    GGrafika g = RandomScene(rng, 8000, w, h);
    GGrafika alone;
    std::vector<std::uint32_t> liftedShown;
    for (std::size_t i = 0; i < g.Elements.size(); ++i) {
        GElement& e = g.Elements[i];
        if (i % 4 == 1)
            e.State = esSelected;
        else if (i % 7 == 2)
            e.GroupId = 5;
        else
            e.GroupId = 0;
        // The marks of the mouse are left out of a kept picture's pass.
        if (e.State != esSelected)
            e.State = esNormal;
        if (e.State == esSelected || e.GroupId == 5)
            alone.Elements.push_back(e);
    }
    const ElementPaintSettings s;
    auto paint = [&](const GGrafika& drawing, KeptPictureRules* rules, PaintedElements* painted) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setTransform(mapping);
        *painted = NarysujWidoczne(p, drawing, s, 0, 0, nearest(w), nearest(h), 1.0, rules);
        return image;
    };
    KeptPictureRules rules;
    rules.LiftSelected = rules.OnlyLifted = true;
    rules.LiftedGroup = 5;
    PaintedElements lifted, own;
    const QImage picture = paint(g, &rules, &lifted);
    EXPECT_TRUE(picture == paint(alone, nullptr, &own));
    ASSERT_GT(own.size(), 2000u);
    ASSERT_EQ(lifted.size(), own.size());
    for (std::size_t k = 0; k < own.size(); ++k) {
        const GElement& e = g.Elements[lifted.Indices[k]];
        EXPECT_TRUE(e.State == esSelected || e.GroupId == 5);
    }
}

TEST(PaintPixelTest, TextsWhoseCellsRoundAlikeArePaintedEachAtItsOwnSize)
{
    // Cells of 10.6 and 11.4 pixels round to one cell of 11, yet their fonts
    // are 9 and 10 pixels: each text must come out at its own size, whichever
    // is painted first, along or across, one after the other on one canvas or
    // on many threads at once.
    const double cells[] = {10.6, 11.4};
    auto fontPixels = [](double cellPx) {
        QFont probe(QStringLiteral("Liberation Sans"));
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        return nearest(cellPx * 1000.0 / (m.ascent() + m.descent()));
    };
    ASSERT_NE(fontPixels(cells[0]), fontPixels(cells[1])) << "the family needs fonts of different sizes";
    // Paints the texts on one canvas, each in a strip of its own, and gives
    // the length of each one's ink along the text.
    auto paint = [](const QString& text, const std::vector<double>& cellsPx, int angleTenths) {
        const bool along = angleTenths == 0;
        const int strip = 60;
        QImage image(400, strip * int(cellsPx.size()) + 40, QImage::Format_ARGB32_Premultiplied);
        if (!along)
            image = QImage(image.height(), image.width(), image.format());
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.scale(0.1, 0.1);
            QPainterCanvas canvas(p);
            for (std::size_t i = 0; i < cellsPx.size(); ++i) {
                TextSpec t;
                const double across = 10.0 * (20 + strip * int(i)), start = 200.0;
                t.topLeft = along ? QPointF(start, across) : QPointF(across + 10.0 * strip / 2, start);
                t.text = text;
                t.fontName = QStringLiteral("Arial");
                t.height = nearest(cellsPx[i] * 10);
                t.angleTenths = angleTenths;
                canvas.drawText(t);
            }
            canvas.End();
        }
        std::vector<int> lo(cellsPx.size(), 1 << 20), hi(cellsPx.size(), -1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) < 128) {
                    const std::size_t i = std::min<std::size_t>((along ? y : x) / strip, cellsPx.size() - 1);
                    lo[i] = std::min(lo[i], along ? x : y);
                    hi[i] = std::max(hi[i], along ? x : y);
                }
        std::vector<int> lengths;
        for (std::size_t i = 0; i < cellsPx.size(); ++i)
            lengths.push_back(hi[i] - lo[i] + 1);
        return lengths;
    };
    struct Case {
        const char* name;
        int angleTenths;
        bool smallFirst, threads;
    };
    const Case cases[] = {{"small then large", 0, true, false},     {"large then small", 0, false, false},
                          {"turned, small then large", 900, true, false},
                          {"turned, large then small", 900, false, false},
                          {"on many threads", 0, true, true},         {"turned, on many threads", 900, false, true}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case its own text, so no case finds another's pictures.
        const QString text = QStringLiteral("WWWWWWWWWW") + QString::number(++run);
        int expected[2];
        for (int i = 0; i < 2; ++i) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPixelSize(fontPixels(cells[i]));
            f.setKerning(false);
            expected[i] = int(QFontMetricsF(f).horizontalAdvance(text));
        }
        ASSERT_GT(expected[1] - expected[0], 4);
        const int first = c.smallFirst ? 0 : 1;
        if (!c.threads) {
            const std::vector<int> got = paint(text, {cells[first], cells[1 - first], cells[first]}, c.angleTenths);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], expected[k == 1 ? 1 - first : first], 2) << "text " << k;
            continue;
        }
        std::vector<int> got(16);
        std::vector<std::thread> crew;
        for (int k = 0; k < 16; ++k)
            crew.emplace_back([&, k] { got[k] = paint(text, {cells[(k + first) % 2]}, c.angleTenths)[0]; });
        for (std::thread& t : crew)
            t.join();
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(got[k], expected[(k + first) % 2], 2) << "thread " << k;
    }
}
