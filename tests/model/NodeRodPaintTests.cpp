/*
 * Tests how rods and nodes are painted by NarysujWod and NarysujNajechane. Most tests paint onto a
 * RecordingCanvas that stores each draw call with its pen, brush, points and text, so both the
 * order and the look of the calls can be checked. The fixture builds paint settings from a default
 * Document. On teardown it expects the canvas save depth back at zero, so every save must be
 * matched by a restore. One test paints into a real QImage through QPainter to check pixel colours
 * and that the painter is left as found; another pushes coordinates to the integer limits.
 */
#include "model/NodeRodPainting.h"

#include "common/RecordingCanvas.h"
#include "model/Document.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Op = RecordingCanvas::Op;

// Gives the rod and both of its nodes the same layer, since colours follow the layer. The rod's
// layer field is 16-bit and the nodes' is 8-bit, so a layer of 300 stays 300 on the rod but
// becomes 44 on its nodes.
TOdcinek makeRod(int x1, int y1, int x2, int y2, int layer = 0, int number = 1)
{
    TOdcinek rod;
    rod.StartNode.X = x1;
    rod.StartNode.Y = y1;
    rod.EndNode.X = x2;
    rod.EndNode.Y = y2;
    rod.LayerClass = std::uint16_t(layer);
    rod.StartNode.LayerClass = std::uint8_t(layer);
    rod.EndNode.LayerClass = std::uint8_t(layer);
    rod.Number = number;
    return rod;
}

class NodeRodPaintTest : public ::testing::Test {
protected:
    Document doc;
    ElementPaintSettings settings = PaintSettingsOf(doc);
    RecordingCanvas canvas;

    // A save left unmatched by any paint call fails every test of this fixture.
    void TearDown() override { EXPECT_EQ(canvas.saveDepth(), 0); }
};

} // namespace

TEST_F(NodeRodPaintTest, NodeLooks)
{
    struct Case {
        int layer;
        bool shown;
        double r;
        TColor fill;
    };
    // A shown node grows from radius 10 to 12 and turns grey whatever its layer. Layer 7 has no
    // colour of its own, so it takes the fallback.
    const Case cases[] = {
        {0, false, 10, 0xFF0000},  // Projekt: blue
        {1, false, 10, 0x008000},  // Korekta: green
        {2, false, 10, 0x0000FF},  // Realizacja: red
        {1, true, 12, 0x808080},   // marked: grey, not the layer colour
        {7, false, 10, FallbackLayerColor}, // unknown layer: fixed fallback
    };
    for (const Case& c : cases) {
        canvas.calls.clear();
        TWezel node;
        node.X = 100;
        node.Y = 50;
        node.LayerClass = std::uint8_t(c.layer);
        node.Shown = c.shown;
        NarysujWod(canvas, node, settings, 10, 20, 2.0);
        ASSERT_EQ(canvas.calls.size(), 2u);
        const auto& outline = canvas.calls[0];
        const auto& fill = canvas.calls[1];
        EXPECT_EQ(outline.op, Op::StrokeEllipse);
        // The outline is black, and its width follows the zoom of 2.
        EXPECT_EQ(outline.pen.color, 0u);
        EXPECT_EQ(outline.pen.width, 2.0);
        EXPECT_TRUE(outline.antialiased);
        // Centre (10 + 200, 20 + 100); the radius does not follow the zoom.
        EXPECT_EQ(outline.points[0], QPointF(210 - c.r, 120 - c.r));
        EXPECT_EQ(outline.points[1], QPointF(210 + c.r, 120 + c.r));
        EXPECT_EQ(fill.op, Op::FillEllipse) << "the fill comes after the outline";
        EXPECT_EQ(fill.brush.color, c.fill) << "layer " << c.layer;
        EXPECT_EQ(fill.brush.alpha, 255);
    }
}

TEST_F(NodeRodPaintTest, HoveredNodeOnlyWhileHovered)
{
    TWezel node;
    // A node that is not hovered draws nothing. A hovered node at the origin gets a radius-12 box
    // from (-12, -12) and a light grey fill.
    NarysujNajechane(canvas, node, settings, 0, 0, 1.0);
    EXPECT_TRUE(canvas.calls.empty());
    node.Hovered = true;
    NarysujNajechane(canvas, node, settings, 0, 0, 1.0);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].points[0], QPointF(-12, -12));
    EXPECT_EQ(canvas.calls[1].brush.color, 0xC0C0C0u);
}

TEST_F(NodeRodPaintTest, RodLooksByState)
{
    struct Case {
        bool hovered, selected;
        int layer;
        int penWidth;
        double width;
        TColor color;
    };
    // A hovered or selected rod is drawn at three times its pen width, so 1 becomes 3 and 6
    // becomes 18. An unmarked rod keeps its pen width, as layer 2 at 6 shows. Layer 300 takes the
    // fallback colour.
    const Case cases[] = {
        {false, false, 0, 1, 1, 0xFF0000},
        {false, false, 2, 6, 6, 0x0000FF},
        {false, true, 0, 1, 3, 0x808080},
        {true, false, 1, 1, 3, 0xC0C0C0},
        {true, true, 1, 6, 18, 0xC0C0C0}, // hovered wins; as-built rods are 18 wide
        {false, false, 300, 1, 1, FallbackLayerColor},
    };
    for (const Case& c : cases) {
        canvas.calls.clear();
        TOdcinek rod = makeRod(0, 0, 100, 40, c.layer, 3);
        rod.Hovered = c.hovered;
        rod.Selected = c.selected;
        rod.PenWidth = std::uint8_t(c.penWidth);
        NarysujWod(canvas, rod, settings, 0, 0, 1.0);
        // Line, label, start node (2 calls), end node (2 calls).
        ASSERT_EQ(canvas.calls.size(), 6u);
        const auto& line = canvas.calls[0];
        EXPECT_EQ(line.op, Op::Lines);
        EXPECT_EQ(line.pen.color, c.color);
        // The line keeps alpha 140 in every state, so marking a rod changes only its colour and
        // width.
        EXPECT_EQ(line.pen.alpha, 140);
        EXPECT_EQ(line.pen.width, c.width);
        EXPECT_TRUE(line.dashes.empty());
        EXPECT_EQ(canvas.calls[1].op, Op::Text);
        EXPECT_EQ(canvas.calls[1].text.color, c.color);
        EXPECT_EQ(canvas.calls[2].op, Op::StrokeEllipse);
        // The mapping is offset plus coordinate times zoom, with no flip. The end (100, 40) gives
        // a circle corner at (90, 30).
        EXPECT_EQ(canvas.calls[2].points[0], QPointF(-10, -10)) << "start node after the label";
        EXPECT_EQ(canvas.calls[4].points[0], QPointF(90, 30));
    }
}

TEST_F(NodeRodPaintTest, RodLabelOffsetsAndText)
{
    struct Case {
        int number;
        QString text;
        int offset;
    };
    // The offset grows with the digit count: 4 for one digit, 12 for two and 18 for three. The
    // number 0 prints no text, and -3 takes the one-digit offset.
    const Case cases[] = {
        {7, "7", 4}, {42, "42", 12}, {105, "105", 18}, {0, "", 4}, {-3, "-3", 4}, {99, "99", 12},
    };
    for (const Case& c : cases) {
        canvas.calls.clear();
        // Midpoint of the painted ends: (1000 + 300 / 2 ... ) at zoom 0.5.
        TOdcinek rod = makeRod(100, 200, 401, 300, 0, c.number);
        NarysujWod(canvas, rod, settings, 1000, 500, 0.5);
        const auto texts = canvas.of(Op::Text);
        ASSERT_EQ(texts.size(), 1u);
        const TextSpec& t = texts[0]->text;
        EXPECT_EQ(t.text, c.text);
        // Ends (1050, 600) and (1200, 650): midpoint (1125, 625).
        EXPECT_EQ(t.topLeft, QPointF(1125 - c.offset, 645)) << c.number;
        EXPECT_EQ(t.height, 40);
        EXPECT_EQ(t.fontName, QStringLiteral("Arial Narrow"));
        EXPECT_FALSE(t.italic);
        EXPECT_EQ(t.weight, 400);
        EXPECT_TRUE(t.opaque);
        EXPECT_EQ(t.backColor, 0xFFFFFFu);
    }
    canvas.calls.clear();
    TOdcinek hidden = makeRod(0, 0, 100, 0);
    // LabelMode 0 suppresses the number entirely.
    hidden.LabelMode = 0;
    NarysujWod(canvas, hidden, settings, 0, 0, 1.0);
    EXPECT_TRUE(canvas.of(Op::Text).empty());
    // The offset steps up exactly at 10 and at 100.
    EXPECT_EQ(RodLabelOffset(9), 4);
    EXPECT_EQ(RodLabelOffset(10), 12);
    EXPECT_EQ(RodLabelOffset(100), 18);
}

TEST_F(NodeRodPaintTest, LayerColoursComeFromTheDocumentNotTheRod)
{
    TOdcinek rod = makeRod(0, 0, 100, 0);
    rod.Color = 0x00FF00;
    rod.StartNode.Color = 0x00FF00;
    doc.Paint.DesignColor = 0x00FFFF;
    // Settings are rebuilt after the document changes, because the fixture's settings were made
    // from the default colours. calls[3] is the start node's fill, coming after the line, the
    // label and the start outline.
    settings = PaintSettingsOf(doc);
    NarysujWod(canvas, rod, settings, 0, 0, 1.0);
    EXPECT_EQ(canvas.calls[0].pen.color, 0x00FFFFu);
    EXPECT_EQ(canvas.calls[3].brush.color, 0x00FFFFu);
    EXPECT_EQ(settings.DetailReduction, doc.Settings.DetailReduction);
    EXPECT_EQ(settings.SheetUnitsPerPixel, doc.SheetUnitsPerPixel);
}

TEST(NodeRodPixelTest, DesignRodIsBlueAtItsMidpoint)
{
    constexpr double S = DefaultSheetUnitsPerPixel;
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The transform scales sheet units to pixels and flips y, so y = 200 lands 200 / S pixels
    // above the image's bottom edge.
    const QTransform mapping(1.0 / S, 0, 0, -1.0 / S, 0, image.height());
    Document doc;
    TOdcinek rod = makeRod(50, 200, 650, 200, 0, 0); // number 0: no label over the middle
    rod.PenWidth = 6;
    {
        QPainter p(&image);
        p.setTransform(mapping);
        p.setBrush(Qt::yellow);
        NarysujWod(p, rod, PaintSettingsOf(doc), 0, 0, 1.0);
        // Painting through a QPainter must restore its transform and brush and leave antialiasing
        // off, even though the node outlines are drawn antialiased.
        EXPECT_EQ(p.transform(), mapping);
        EXPECT_EQ(p.brush().color(), QColor(Qt::yellow)) << "the painter's state is left as it was";
        EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
    }
    const QPointF mid = mapping.map(QPointF(350, 200));
    const QColor c = image.pixelColor(int(mid.x()), int(mid.y()));
    // Blue at alpha 140 over white.
    EXPECT_GT(c.blue(), 240);
    EXPECT_NEAR(c.red(), 115, 20);
    EXPECT_NEAR(c.green(), 115, 20);
    // The nodes at the ends are blue discs with a black rim.
    const QPointF end = mapping.map(QPointF(650, 200));
    const QColor e = image.pixelColor(int(end.x()), int(end.y()));
    // The end pixel lies inside the node disc, so it is fully blue rather than blended.
    EXPECT_GT(e.blue(), 200);
    EXPECT_LT(e.red(), 40);
}

// Rods at the ends of the coordinate range (a project file may hold them)
// are painted where their saturated ends lie, at any zoom and offset: no
// sum wraps to the other end of the integer range.
TEST_F(NodeRodPaintTest, EdgesOfTheCoordinateRangeSaturate)
{
    constexpr int hi = std::numeric_limits<int>::max();
    constexpr int lo = std::numeric_limits<int>::min();
    const struct {
        int x1, y1, x2, y2;
    } rods[] = {{hi, hi, hi, hi}, {lo, lo, lo, lo}, {lo, hi, hi, lo}, {0, 0, hi, lo}};
    const struct {
        double zoom;
        int offset;
    } views[] = {{1.0, 0}, {100.0, hi}, {0.001, lo}, {1.0, -5}};
    for (const auto& v : views) {
        for (const auto& r : rods) {
            SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " zoom " << v.zoom);
            canvas.calls.clear();
            TOdcinek rod = makeRod(r.x1, r.y1, r.x2, r.y2, 0, 105);
            // LabelMode 2 keeps the number drawn, as the single Text call checked below requires.
            rod.LabelMode = 2;
            NarysujWod(canvas, rod, settings, v.offset, v.offset, v.zoom);
            // CanvasMapping supplies the expected saturated ends independently of the painted
            // calls.
            const CanvasMapping m{v.offset, v.offset, v.zoom};
            const QPoint ends[2] = {m.map(r.x1, r.y1), m.map(r.x2, r.y2)};
            // Each node's circle is centred on its saturated end.
            const auto circles = canvas.of(Op::StrokeEllipse);
            ASSERT_EQ(circles.size(), 2u);
            for (int k = 0; k < 2; ++k) {
                const QRectF box(circles[k]->points[0], circles[k]->points[1]);
                EXPECT_DOUBLE_EQ(box.center().x(), ends[k].x());
                EXPECT_DOUBLE_EQ(box.center().y(), ends[k].y());
                // A width of 20 means the radius stays 10 at every zoom.
                EXPECT_DOUBLE_EQ(box.width(), 20.0);
            }
            // The number stands at the midpoint of the ends, saturated too.
            const auto texts = canvas.of(Op::Text);
            ASSERT_EQ(texts.size(), 1u);
            // The midpoint is summed in double, so the two extreme ends cannot overflow in the
            // test itself. The number 105 has three digits, which explains the 18 subtracted
            // below.
            const double midX = 0.5 * (double(ends[0].x()) + ends[1].x());
            EXPECT_NEAR(texts[0]->text.topLeft.x(), std::clamp(midX - 18, double(lo), double(hi)), 1.0);
        }
    }
}
