#include "model/RodTool.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/SnapSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A section view 400 pixels high at zoom 1 without scrolling, as the main
// window sets it up.
class RodToolTest : public ::testing::Test {
protected:
    Document doc;
    ViewInput input;
    RodStroke rodStroke;

    void SetUp() override
    {
        SetDecimalSeparator('.');
        doc.Section.Size = ViewSize::FromPixels(600, 400, doc.SheetUnitsPerPixel);
    }

    ViewPort port() const { return doc.SectionPort(); }
    // The pixel of an element point.
    QPoint pixelOf(const IntPoint& p) const { return port().elementToPixel(p.x, p.y); }

    RodToolInput at(int px, int py) const
    {
        RodToolInput in;
        const MousePosition m = port().fromPixel(px, py);
        in.elemX = m.elemX;
        in.elemY = m.elemY;
        in.roundedX = m.roundedElemX;
        in.roundedY = m.roundedElemY;
        in.imposeSlope = imposed;
        in.imposedSlopeText = imposedText;
        return in;
    }

    // The mouse press sets the press pixel before the tool runs.
    RodPressResult press(int px, int py)
    {
        input.DownX = px;
        input.DownY = py;
        return RodToolPress(doc, input, rodStroke, at(px, py));
    }
    RodMoveFeedback move(int px, int py) { return RodToolMove(doc, input, rodStroke, at(px, py)); }

    // Draws a stroke from one pixel to another; returns the rods added.
    int stroke(int x0, int y0, int x1, int y1)
    {
        const std::size_t before = doc.CurrentRods().size();
        press(x0, y0);
        move(x1, y1);
        EXPECT_EQ(press(x1, y1), RodPressResult::StrokeFinished);
        return int(doc.CurrentRods().size() - before);
    }

    bool imposed = false;
    QString imposedText;
};

} // namespace

TEST_F(RodToolTest, WorkedExampleThreeRodsFromAFreeStart)
{
    EXPECT_DOUBLE_EQ(RodSpanX(doc.Settings), 92.0);
    EXPECT_DOUBLE_EQ(RodSpanY(doc.Settings), 460.0);
    ASSERT_EQ(press(100, 300), RodPressResult::StrokeStarted);
    EXPECT_EQ(input.ClickCount, 1);
    const IntPoint start = doc.Scratch.CurrentRod.StartNode.Position();
    EXPECT_EQ(start.x, 235);
    EXPECT_EQ(start.y, 236);

    // 128 px right and 9 px up: 301 and 21 sheet units.
    const RodToolInput in = at(228, 291);
    ASSERT_EQ(in.elemX - start.x, 301);
    ASSERT_EQ(in.elemY - start.y, 21);
    const RodMoveFeedback fb = move(228, 291);
    // Measured in sheet units, at 1:500 along and 1:100 across.
    EXPECT_NEAR(rodStroke.CursorDirection, std::atan(21.0 * 100 / (301.0 * 500)) * 180 / M_PI, 1e-9);
    EXPECT_EQ(rodStroke.PendingRodCount, 3);
    EXPECT_EQ(doc.Scratch.CurrentRod.EndNode.X - start.x, 276);
    EXPECT_EQ(doc.Scratch.CurrentRod.EndNode.Y - start.y, 19);
    EXPECT_DOUBLE_EQ(doc.Scratch.CurrentRod.Slope, -1.4);
    EXPECT_TRUE(doc.Scratch.CurrentRod.Active);
    EXPECT_EQ(doc.Scratch.CurrentRod.PenWidth, 6);
    EXPECT_EQ(fb.label, QStringLiteral("N:1.4% R:0.0m"));
    EXPECT_FALSE(fb.labelRed);
    EXPECT_TRUE(fb.status4.isEmpty());

    // Four joint marks, every 92 x 6.47 sheet units along the stroke.
    const auto& marks = doc.Session.RodJointMarks.Elements;
    ASSERT_EQ(marks.size(), 4u);
    const int expectedDx[] = {0, 92, 184, 276};
    const int expectedDy[] = {0, 6, 13, 19};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(marks[i].Kind, ekRodJoint);
        EXPECT_EQ(marks[i].State, 0);
        EXPECT_EQ(marks[i].Centre.x - start.x, expectedDx[i]) << i;
        EXPECT_EQ(marks[i].Centre.y - start.y, expectedDy[i]) << i;
        EXPECT_EQ(marks[i].Points[1].x - marks[i].Points[0].x, 15);
        EXPECT_EQ(marks[i].Points[1].y - marks[i].Points[0].y, 15);
    }
    // The position shown is the end of the last whole rod.
    const double x1 = start.x + 276, y1 = start.y + 19;
    EXPECT_EQ(fb.status3, QStringLiteral("X: ") + FormatFloat("0.00", x1 * 500 / 10000.0) + QStringLiteral(" m   Y: ")
                              + FormatFloat("0.00", -(0 - y1) * 100 / 10000.0) + QStringLiteral(" m"));

    // The second click turns the marks into rods 1 .. 3 and computes the chain.
    ASSERT_EQ(press(228, 291), RodPressResult::StrokeFinished);
    EXPECT_EQ(input.ClickCount, 0);
    EXPECT_TRUE(doc.Session.RodJointMarks.Elements.empty());
    const RodLayer& rods = doc.Project.DesignRods;
    ASSERT_EQ(rods.size(), 3u);
    const double h = 4.6 / std::sqrt(1 + 0.014 * 0.014);
    for (int k = 0; k < 3; ++k) {
        const TOdcinek& r = *rods[k];
        EXPECT_EQ(r.Number, k + 1);
        EXPECT_DOUBLE_EQ(r.Slope, -1.4);
        EXPECT_EQ(r.StartNode.X - start.x, expectedDx[k]);
        EXPECT_EQ(r.EndNode.X - start.x, expectedDx[k + 1]);
        EXPECT_EQ(r.EndNode.Y - start.y, expectedDy[k + 1]);
        EXPECT_EQ(r.MidX, nearest((r.StartNode.X + r.EndNode.X) * 0.5));
        EXPECT_EQ(r.PenWidth, 6);
        EXPECT_FALSE(r.Active);
        EXPECT_NEAR(r.EndNode.Distance, (k + 1) * h, 1e-9);
    }
    // The rods rise: the depth below the entry falls.
    EXPECT_LT(rods[2]->EndNode.DepthBelowEntry, 0.0);
    EXPECT_FALSE(doc.Scratch.CurrentRod.Active);
}

// The count is worked out whenever the cursor is more than one sheet unit
// from the stroke start in either direction: a level or plumb stroke lays its
// rods. Each case first moves diagonally (3 rods), then to the cursor.
TEST_F(RodToolTest, CountIsWorkedOutAwayFromTheStartInEitherDirection)
{
    struct Case {
        const char* name;
        QPoint start, diagonal, cursor;
        const char* imposedSlope;  // null: none
        int count;
    };
    const Case cases[] = {
        // 200 px = 470.3 sheet units along x, 92 per rod.
        {"level to the right", {100, 300}, {228, 291}, {300, 300}, nullptr, 5},
        {"level to the left", {300, 300}, {172, 291}, {100, 300}, nullptr, 5},
        // 400 px = 940.6 sheet units along y, 460 per rod.
        {"plumb down", {100, 20}, {228, 29}, {100, 420}, nullptr, 2},
        {"plumb up", {100, 420}, {228, 411}, {100, 20}, nullptr, 2},
        {"level imposed, cursor level", {100, 300}, {228, 291}, {400, 300}, "0", 7},
        // The rods run across the cursor's direction: counted along x while
        // the cursor is away along x, else the count stays.
        {"level imposed, cursor steeply below", {100, 300}, {228, 291}, {120, 390}, "0", 1},
        {"level imposed, cursor straight below", {100, 300}, {228, 291}, {100, 390}, "0", 3},
        {"back on the start", {100, 300}, {228, 291}, {100, 300}, nullptr, 3},
    };
    for (const Case& c : cases) {
        imposed = c.imposedSlope != nullptr;
        imposedText = QString::fromLatin1(c.imposedSlope ? c.imposedSlope : "");
        input.ClickCount = 0;
        ASSERT_EQ(press(c.start.x(), c.start.y()), RodPressResult::StrokeStarted) << c.name;
        move(c.diagonal.x(), c.diagonal.y());
        ASSERT_EQ(rodStroke.PendingRodCount, 3) << c.name;
        move(c.cursor.x(), c.cursor.y());
        EXPECT_EQ(rodStroke.PendingRodCount, c.count) << c.name;
        EXPECT_EQ(doc.Session.RodJointMarks.Elements.size(), std::size_t(c.count) + 1) << c.name;
    }
    // A finished level stroke lays its rods, and the next stroke does not
    // inherit the count of this one.
    imposed = false;
    input.ClickCount = 0;
    EXPECT_EQ(stroke(100, 300, 300, 300), 5);
    press(100, 100);
    move(101, 100);
    EXPECT_EQ(rodStroke.PendingRodCount, 1);
}

TEST_F(RodToolTest, ImposedInclinationRisesInTheDrawingDirection)
{
    imposed = true;
    imposedText = QStringLiteral("5");
    press(100, 300);
    for (int px : {400, 20}) {
        const RodMoveFeedback fb = move(px, 250);
        EXPECT_DOUBLE_EQ(doc.Scratch.CurrentRod.Slope, -5.0) << px;
        EXPECT_TRUE(fb.label.startsWith(QStringLiteral("N:5.0%"))) << px;
        EXPECT_EQ(fb.labelLeft, px < 100);
        // Every rod rises 5 % in real terms.
        const double realDx = (doc.Scratch.CurrentRod.EndNode.X - doc.Scratch.CurrentRod.StartNode.X) * 500 / 10000.0;
        const double realDy = (doc.Scratch.CurrentRod.EndNode.Y - doc.Scratch.CurrentRod.StartNode.Y) * 100 / 10000.0;
        EXPECT_NEAR(realDy / std::fabs(realDx), 0.05, 0.01) << px;
    }
    press(20, 250);
    for (const auto& rod : doc.Project.DesignRods)
        EXPECT_DOUBLE_EQ(rod->Slope, -5.0);
    EXPECT_GT(doc.Project.DesignRods.size(), 1u);
}

TEST_F(RodToolTest, AFieldThatDoesNotConvertKeepsThePreviousInclination)
{
    imposed = true;
    imposedText = QStringLiteral("2,5");
    press(100, 300);
    EXPECT_DOUBLE_EQ(rodStroke.ImposedSlope, 2.5);
    imposedText = QStringLiteral("-");
    EXPECT_EQ(press(400, 250), RodPressResult::StrokeFinished);
    EXPECT_DOUBLE_EQ(rodStroke.ImposedSlope, 2.5);
}

TEST_F(RodToolTest, CountIsBoundedAndFinite)
{
    imposed = true;
    // Flat rods against a steep cursor: counted along x instead of dividing by zero.
    imposedText = QStringLiteral("0");
    press(100, 390);
    move(120, 10);
    const int flat = rodStroke.PendingRodCount;
    EXPECT_GE(flat, 1);
    EXPECT_LE(flat, 2);
    // A tiny inclination against a steep cursor would ask for millions of rods.
    imposedText = QStringLiteral("0.0001");
    input.ClickCount = 0;
    press(100, 390);
    move(101, 5);
    EXPECT_EQ(rodStroke.PendingRodCount, MaxStrokeRodCount);
    EXPECT_EQ(doc.Session.RodJointMarks.Elements.size(), std::size_t(MaxStrokeRodCount) + 1);

    // A vertical stroke: no infinite slope, no non-finite radius.
    imposed = false;
    input.ClickCount = 0;
    press(100, 390);
    const RodMoveFeedback fb = move(100, 10);
    EXPECT_DOUBLE_EQ(rodStroke.CursorDirection, 90.0);
    EXPECT_TRUE(std::isfinite(doc.Scratch.CurrentRod.Slope));
    EXPECT_TRUE(std::isfinite(rodStroke.BendRadius));
    EXPECT_FALSE(fb.label.contains(QStringLiteral("inf")));
    move(101, 10);
    EXPECT_TRUE(std::isfinite(rodStroke.StrokeRise));
    EXPECT_TRUE(std::isfinite(doc.Scratch.CurrentRod.Slope));
}

// The stroke is laid from its start toward the cursor in sheet units: the
// pixel of the last press (which a pan moves, and where a zoom no longer
// shows the start) plays no part, for a free start and a continued one.
TEST_F(RodToolTest, TheStrokeIsMeasuredFromItsStartNotFromThePressPixel)
{
    ASSERT_EQ(stroke(100, 300, 228, 291), 3);
    const IntPoint end = doc.Project.DesignRods.back()->EndNode.Position();
    const QPoint onEnd = pixelOf(end);
    const struct {
        const char* name;
        QPoint press;
        RodPressResult result;
    } starts[] = {
        {"free start", {100, 100}, RodPressResult::StrokeStarted},
        {"continued", onEnd, RodPressResult::StrokeContinued},
    };
    auto marks = [&] {
        std::vector<std::pair<double, double>> m;
        for (const GElement& e : doc.Session.RodJointMarks.Elements)
            m.emplace_back(e.Centre.x, e.Centre.y);
        return m;
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        input.ClickCount = 0;
        ASSERT_EQ(press(s.press.x(), s.press.y()), s.result);
        const QPoint cursor = s.press + QPoint(150, -40);
        const RodMoveFeedback fb = move(cursor.x(), cursor.y());
        const auto laid = marks();
        const double direction = rodStroke.CursorDirection;
        ASSERT_GE(laid.size(), 3u);
        for (const QPoint down : {QPoint(0, 0), QPoint(300, 300), s.press + QPoint(1, -1), cursor}) {
            input.DownX = down.x();
            input.DownY = down.y();
            const RodMoveFeedback again = move(cursor.x(), cursor.y());
            EXPECT_EQ(marks(), laid) << down.x() << "," << down.y();
            EXPECT_EQ(rodStroke.CursorDirection, direction);
            EXPECT_EQ(again.label, fb.label);
            EXPECT_EQ(again.labelLeft, fb.labelLeft);
            EXPECT_EQ(again.status3, fb.status3);
        }
    }
}

TEST_F(RodToolTest, ContinuationNumbersOnAndStartsAtTheChainEnd)
{
    ASSERT_EQ(stroke(100, 300, 228, 291), 3);
    const TOdcinek& last = *doc.Project.DesignRods[2];
    const IntPoint end = last.EndNode.Position();
    // Press near (not exactly on) the free end: the stroke starts at the node.
    const IntPoint px{pixelOf(end).x() + 1, pixelOf(end).y()};
    ASSERT_EQ(press(px.x, px.y), RodPressResult::StrokeContinued);
    EXPECT_EQ(doc.Scratch.CurrentRod.StartNode.Position(), end);
    EXPECT_EQ(doc.Scratch.CurrentNode.Position(), end);
    EXPECT_DOUBLE_EQ(rodStroke.PrevRodSlope, -1.4);
    EXPECT_DOUBLE_EQ(rodStroke.PrevRodSpan, 92.0);
    EXPECT_EQ(rodStroke.PrevRodDirection, 1);
    move(px.x + 100, px.y + 20);
    press(px.x + 100, px.y + 20);
    ASSERT_GE(doc.Project.DesignRods.size(), 4u);
    for (std::size_t i = 0; i < doc.Project.DesignRods.size(); ++i)
        EXPECT_EQ(doc.Project.DesignRods[i]->Number, int(i + 1));
    EXPECT_EQ(doc.Project.DesignRods[3]->StartNode.Position(), end);
    // The chain goes on: the fourth rod starts at the third one's distance.
    EXPECT_DOUBLE_EQ(doc.Project.DesignRods[3]->StartNode.Distance, doc.Project.DesignRods[2]->EndNode.Distance);
}

TEST_F(RodToolTest, APressOnAJointOrAStartIsRefused)
{
    ASSERT_EQ(stroke(100, 300, 228, 291), 3);
    const std::size_t count = doc.Project.DesignRods.size();
    for (int k : {0, 1, 2}) {
        // The start node of rod k (for k > 0 also the end of rod k - 1).
        const IntPoint n = doc.Project.DesignRods[k]->StartNode.Position();
        const int px = pixelOf(n).x();
        const int py = pixelOf(n).y();
        input.DownX = 7;
        EXPECT_EQ(RodToolPress(doc, input, rodStroke, at(px, py)), RodPressResult::Refused) << k;
        EXPECT_EQ(input.ClickCount, 0);
        EXPECT_EQ(input.DownX, 7);
    }
    EXPECT_EQ(doc.Project.DesignRods.size(), count);
}

TEST_F(RodToolTest, BendRadiusAgainstThePreviousRod)
{
    imposed = true;
    imposedText = QStringLiteral("0");
    ASSERT_EQ(stroke(100, 300, 190, 290), 2);
    const IntPoint end = doc.Project.DesignRods.back()->EndNode.Position();
    const int px = pixelOf(end).x();
    const int py = pixelOf(end).y();

    struct Row {
        const char* slope;   // typed inclination
        bool tooSmall;
        const char* status;  // start of panel 4
        const char* radius;  // the label's radius part
    };
    const Row rows[] = {
        // Straight on, or so nearly that the radius passes 100 km: the rod runs straight.
        {"0", false, "Promień gięcia żerdzi: ∞", " R:∞"},
        {"-0.001", false, "Promień gięcia żerdzi: ∞", " R:∞"},
        {"0.001", false, "Promień gięcia żerdzi: ∞", " R:∞"},
        {"-0.01", false, "Promień gięcia żerdzi: 46000.0 m", " R:46000.0m"},
        {"-10", false, "Promień gięcia żerdzi: 46.2 m", " R:46.2m"},
        // 4.6 m rods turning 11.3 degrees: 23.3 m, under the 33 m minimum.
        {"-20", true, "Zbyt mały promień gięcia!", " R:23.3m"},
        {"-30", true, "Zbyt mały promień gięcia!", " R:15.8m"},
    };
    for (const Row& r : rows) {
        imposedText = QString::fromLatin1(r.slope);
        ASSERT_EQ(press(px, py), RodPressResult::StrokeContinued) << r.slope;
        const RodMoveFeedback fb = move(px + 120, py + 30);
        const bool straight = std::string(r.radius) == " R:∞";
        EXPECT_EQ(std::isinf(rodStroke.BendRadius), straight) << r.slope;
        EXPECT_LE(rodStroke.BendRadius, straight ? HUGE_VAL : StraightBendRadius) << r.slope;
        EXPECT_EQ(fb.labelRed, r.tooSmall) << r.slope;
        EXPECT_EQ(rodStroke.BendRadius > 0 && rodStroke.BendRadius < doc.Settings.MinBendRadius, r.tooSmall) << r.slope;
        EXPECT_TRUE(fb.status4.startsWith(QString::fromUtf8(r.status))) << fb.status4.toStdString();
        EXPECT_TRUE(fb.label.endsWith(QString::fromUtf8(r.radius))) << fb.label.toStdString();
        if (straight)
            EXPECT_EQ(fb.status4, QString::fromUtf8(r.status));
        // Never a number of many digits, never "inf".
        EXPECT_LT(fb.label.size(), 24) << fb.label.toStdString();
        EXPECT_FALSE(fb.label.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        // Turning back against the previous rod shows neither label nor radius.
        const RodMoveFeedback back = move(px - 120, py + 30);
        EXPECT_TRUE(back.label.isEmpty());
        EXPECT_TRUE(back.status4.isEmpty());
        // Leave the stroke open and start over: drop it without rods.
        input.ClickCount = 0;
    }
}

// The radius of the arc through the joints: R = L / (2 sin(theta / 2)),
// theta the change of inclination between the previous rod and the stroke.
TEST(RodBendRadius, ArcThroughTheJoints)
{
    struct Case {
        double prevSlope, strokeSlope, rodLength, radius;  // per cent, metres
    };
    const Case cases[] = {
        {0, -51.2, 6.0, 12.7987},   // L / theta would say 12.68
        {0, 30, 4.6, 15.8388},
        {5, -5, 4.6, 46.0575},
        {0, 100, 3.0, 3.91969},     // 45 degrees
        {20, -20, 9.6, 24.4753},
        {-1.4, -3.0, 4.6, 287.648},
        {-51.2, 0, 6.0, 12.7987},   // either way round
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RodBendRadius(c.prevSlope, c.strokeSlope, c.rodLength), c.radius, 1e-3)
            << c.prevSlope << " -> " << c.strokeSlope << " with " << c.rodLength << " m";
    // No bend, or a radius above 100 km: straight on.
    for (double slope : {0.0, -1.4, 37.0})
        EXPECT_TRUE(std::isinf(RodBendRadius(slope, slope, 4.6))) << slope;
    EXPECT_TRUE(std::isinf(RodBendRadius(0, -0.001, 4.6)));
}

// From a level rod of 6 m to a stroke 51.2 % down: the label and panel 4
// show the 12.8 m of the arc, and it is too tight for 33 m.
TEST_F(RodToolTest, TheToolShowsAndChecksTheRadiusOfTheArc)
{
    SetDecimalSeparator(',');
    doc.Settings.RodLength = 6.0;
    imposed = true;
    imposedText = QStringLiteral("0");
    ASSERT_EQ(stroke(100, 300, 190, 290), 1);  // 120 sheet units a rod
    const QPoint end = pixelOf(doc.Project.DesignRods.back()->EndNode.Position());
    imposedText = QStringLiteral("-51,2");
    ASSERT_EQ(press(end.x(), end.y()), RodPressResult::StrokeContinued);
    const RodMoveFeedback fb = move(end.x() + 100, end.y() + 60);
    EXPECT_NEAR(rodStroke.BendRadius, 12.7987, 1e-3);
    EXPECT_EQ(fb.label, QStringLiteral("N:-51,2% R:12,8m"));
    EXPECT_TRUE(fb.labelRed);
    EXPECT_EQ(fb.status4, QStringLiteral("Zbyt mały promień gięcia!"));
    // With a 10 m minimum the same bend passes.
    doc.Settings.MinBendRadius = 10.0;
    EXPECT_EQ(move(end.x() + 100, end.y() + 60).status4, QStringLiteral("Promień gięcia żerdzi: 12,8 m"));
    // A free start has no previous rod: 0, as ever.
    imposed = false;
    input.ClickCount = 0;
    press(100, 100);
    EXPECT_EQ(move(200, 100).label, QStringLiteral("N:0,0% R:0,0m"));
    SetDecimalSeparator('.');
}

TEST_F(RodToolTest, OnlyTheMarksOfTheCurrentStrokeBecomeRods)
{
    // A stroke left open when another tool started keeps its marks.
    press(100, 300);
    move(228, 291);
    ASSERT_EQ(doc.Session.RodJointMarks.Elements.size(), 4u);
    input.ClickCount = 0;
    // A new stroke ended without a move creates nothing.
    press(300, 100);
    EXPECT_EQ(press(300, 100), RodPressResult::StrokeFinished);
    EXPECT_TRUE(doc.Project.DesignRods.empty());
}

TEST_F(RodToolTest, HoverMarksStartNodesBeforeEndNodes)
{
    ASSERT_EQ(stroke(100, 300, 228, 291), 3);
    const TOdcinek& second = *doc.Project.DesignRods[1];
    RodToolInput in = at(0, 0);
    in.roundedX = second.StartNode.X + 3;
    in.roundedY = second.StartNode.Y;
    const RodMoveFeedback fb = RodToolMove(doc, input, rodStroke, in);
    EXPECT_TRUE(fb.hover);
    EXPECT_TRUE(doc.Scratch.CurrentNode.Hovered);
    EXPECT_EQ(doc.Scratch.CurrentNode.Position(), second.StartNode.Position());
    in.roundedX += 500;
    RodToolMove(doc, input, rodStroke, in);
    EXPECT_FALSE(doc.Scratch.CurrentNode.Hovered);
}

TEST_F(RodToolTest, RealizacjaAndKorekta)
{
    doc.Settings.CurrentLayer = 2;
    EXPECT_EQ(press(100, 300), RodPressResult::Ignored);
    EXPECT_EQ(input.ClickCount, 0);
    doc.Settings.CurrentLayer = 1;
    ASSERT_EQ(stroke(100, 300, 228, 291), 3);
    EXPECT_TRUE(doc.Project.DesignRods.empty());
    for (const auto& rod : doc.Project.CorrectionRods) {
        EXPECT_EQ(rod->LayerClass, 1);
        EXPECT_EQ(rod->StartNode.LayerClass, 1);
        EXPECT_EQ(rod->EndNode.LayerClass, 1);
    }
}

TEST(RodToolDirection, Quadrants)
{
    struct Row {
        double dx, dy;  // sheet units, y upwards
        double expected;
    };
    const double a = std::atan(0.2) * 180 / M_PI;  // 10 units at 100:500 over 10 units
    const Row rows[] = {
        {0, -5, 270}, {0, 5, 90}, {0, 0, 90}, {10, 0, 0}, {-10, 0, 180},
        {10, 10, a}, {-10, 10, 180 - a}, {-10, -10, 180 + a}, {10, -10, 360 - a},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(CursorDirectionOf(r.dx, r.dy, 500, 100), r.expected, 1e-9) << r.dx << "," << r.dy;
}
