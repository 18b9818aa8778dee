// Taking the staged elements of a DXF import over into the drawing.
#include "drawing/GGrafika.h"

#include "FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include "drawing/ParallelRun.h"

#include <cmath>
#include <thread>

namespace {

DPunkt P(double x, double y) { return DPunkt{x, y}; }

// A staged element as the conversion leaves it: fields not set stay zero.
GElement Staged(int kind, std::vector<DPunkt> pts)
{
    GElement e;
    e.Kind = kind;
    e.Points = std::move(pts);
    return e;
}

} // namespace

// The import's buffer is released by the DXF library's PrzepiszDXF (tests/dxf).
TEST(PrzepiszDXF, ShiftsByTheHeaderMinimumAndKeepsOrder)
{
    GGrafika g;
    // The line carries a group, a selected state, an in-progress flag and negative radii, none of
    // them defaults, so the resets checked below are visible.
    GElement a = Staged(ekLine, {P(110, 220), P(130, 260)});
    a.GroupId = 5;
    a.State = esSelected;
    a.InProgress = 1;
    a.Radii = P(-3, -4);
    a.Angle = 30;
    g.Imported.push_back(a);
    g.Imported.push_back(Staged(ekPolyline, {P(100, 200), P(150, 210), P(170, 290)}));
    g.Imported.push_back(Staged(ekPoint, {P(105, 205)}));

    // Each point loses the header minimum (100, 200): (110, 220) becomes (10, 20) and (130, 260)
    // becomes (30, 60).
    g.PrzepiszDXF(P(100, 200));

    // The staging list is emptied once its elements are in Elements, kept in their staged order.
    EXPECT_TRUE(g.Imported.empty());
    ASSERT_EQ(g.Elements.size(), 3u);
    const GElement& e = g.Elements[0];
    EXPECT_EQ(e.Kind, ekLine);
    // Group, state and in-progress flag go back to zero and esNormal whatever was staged.
    EXPECT_EQ(e.GroupId, 0);
    EXPECT_EQ(e.State, esNormal);
    EXPECT_EQ(e.InProgress, 0);
    // Radii come out without sign, (-3, -4) as (3, 4), while the angle is kept.
    EXPECT_EQ(e.Radii.x, 3.0);
    EXPECT_EQ(e.Radii.y, 4.0);
    EXPECT_EQ(e.Angle, 30);
    EXPECT_EQ(e.Points[0].x, 10.0);
    EXPECT_EQ(e.Points[1].y, 60.0);
    // Centre is the midpoint of the shifted ends (10, 20) and (30, 60); Bounds is their box.
    EXPECT_EQ(e.Centre.x, 20.0);
    EXPECT_EQ(e.Centre.y, 40.0);
    EXPECT_EQ(e.Bounds, (ElementBounds{10, 20, 30, 60}));
    EXPECT_EQ(e.FillStyle, fsClear);
    EXPECT_EQ(g.Elements[1].Kind, ekPolyline);
    // Kinds outside the table take only the common fields.
    EXPECT_EQ(g.Elements[2].Kind, ekPoint);
    EXPECT_EQ(g.Elements[2].LineWidth, 0);
    EXPECT_EQ(g.Elements[2].FillStyle, 0);
    // Extents computed at the end.
    EXPECT_EQ(g.Min.x, 0.0);
    // The largest shifted point, the polyline's (170, 290) less (100, 200), gives Max (70, 90);
    // its (100, 200) gives Min.x 0.
    EXPECT_EQ(g.Max.x, 70.0);
    EXPECT_EQ(g.Max.y, 90.0);
}

TEST(PrzepiszDXF, EmptyStagingListGivesAnEmptyDrawing)
{
    GGrafika g;
    g.Inicjuj();
    // An element already in Elements is dropped: the take-over replaces the drawing's elements
    // rather than adding to them.
    g.Elements.push_back(Staged(ekLine, {P(0, 0), P(1, 1)}));
    g.PrzepiszDXF(P(0, 0));
    EXPECT_TRUE(g.Elements.empty());
    // With nothing staged the extents and size stay zero.
    EXPECT_EQ(g.Min.x, 0.0);
    EXPECT_EQ(g.Width, 0);
}

TEST(PrzepiszDXF, LineWidthsAreClampedToOneToTen)
{
    // staged is the width put on the element, taken the width expected after take-over.
    struct Case {
        int staged;
        int taken;
    };
    for (int kind : {ekLine, ekPolyline, ekArc, ekRectangle, ekEllipse, ekPolygon}) {
        // Widths below 1 become 1, those above 10 become 10, and 1 to 10 pass unchanged.
        for (Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{5, 5}, Case{10, 10},
                       Case{25, 10}}) {
            GGrafika g;
            GElement s = Staged(kind, {P(0, 0), P(10, 10)});
            s.LineWidth = c.staged;
            // A colour is set so the check below shows it passes through beside the clamped width.
            s.LineColor = 0x0000FF;
            g.Imported.push_back(s);
            g.PrzepiszDXF(P(0, 0));
            EXPECT_EQ(g.Elements[0].LineWidth, c.taken) << "kind " << kind << " width " << c.staged;
            EXPECT_EQ(g.Elements[0].LineColor, 0x0000FFu);
        }
    }
}

TEST(PrzepiszDXF, DashPatternsAreScaledToTheLineWidth)
{
    GGrafika g;
    GElement s = Staged(ekPolyline, {P(0, 0), P(10, 10)});
    // Width 2 is the width the dash lists are scaled against.
    s.LineWidth = 2;
    s.LineStyle = lsDash;
    s.DashOffset = 0.0;
    s.DashPattern = {10.0f, 1.0f, 0.2f};
    s.CustomDashOffset = 4.0;
    s.CustomDashPattern = {3.0f, 1.0f, 0.1f};
    g.Imported.push_back(s);

    // A solid line drops whatever dash data was staged with it.
    GElement solid = s;
    solid.LineStyle = lsSolid;
    g.Imported.push_back(solid);

    // With width 2 the staged {10, 1, 0.2} and offset 0 come out as {5, 1, 1} and 1, the custom
    // {3, 1, 0.1} as {6, 1, 1}, and the custom offset 4 unchanged.
    g.PrzepiszDXF(P(0, 0));
    const GElement& e = g.Elements[0];
    EXPECT_EQ(e.LineStyle, lsDash);
    EXPECT_EQ(e.DashOffset, 1.0);
    EXPECT_EQ(e.DashPattern, (std::vector<float>{5.0f, 1.0f, 1.0f}));
    EXPECT_EQ(e.CustomDashOffset, 4.0);
    EXPECT_EQ(e.CustomDashPattern, (std::vector<float>{6.0f, 1.0f, 1.0f}));

    // The solid copy ends with empty dash lists and zero offsets although it was staged with the
    // same dash data.
    const GElement& f = g.Elements[1];
    EXPECT_TRUE(f.DashPattern.empty());
    EXPECT_TRUE(f.CustomDashPattern.empty());
    EXPECT_EQ(f.DashOffset, 0.0);
    EXPECT_EQ(f.CustomDashOffset, 0.0);
}

TEST(PrzepiszDXF, ClosedShapesKeepTheirFillAndEllipsesGetSixtyTurnedPoints)
{
    GGrafika g;
    // The points are the ends of the two half axes about the centre (100, 50).
    GElement s = Staged(ekEllipse, {P(60, 50), P(140, 50), P(100, 30), P(100, 70)});
    s.Radii = P(-40, 20);
    s.Angle = 90;
    s.LineWidth = 2;
    s.FillColor = 0x00FF00;
    s.FillStyle = fsHorizontal;
    s.FillAux = 7;
    g.Imported.push_back(s);
    g.PrzepiszDXF(P(0, 0));
    const GElement& e = g.Elements[0];
    // The four staged points are replaced by 60 outline points.
    ASSERT_EQ(e.Points.size(), 60u);
    EXPECT_EQ(e.Centre.x, 100.0);
    EXPECT_EQ(e.Centre.y, 50.0);
    EXPECT_EQ(e.Radii.x, 40.0);
    // Point 0 is the end of the x half axis turned by 90 degrees.
    EXPECT_NEAR(e.Points[0].x, 100.0, 1e-9);
    EXPECT_NEAR(e.Points[0].y, 90.0, 1e-9);
    // Point 15 lies a quarter of the 60 steps on: the y half axis end (100, 30), 20 from the
    // centre, turned by 90 degrees lands at (80, 50).
    EXPECT_NEAR(e.Points[15].x, 80.0, 1e-9);
    EXPECT_NEAR(e.Points[15].y, 50.0, 1e-9);
    EXPECT_EQ(e.FillColor, 0x00FF00u);
    EXPECT_EQ(e.FillStyle, fsHorizontal);
    // FillAux comes out as 100, not the staged 7, while fill colour and style are kept.
    EXPECT_EQ(e.FillAux, 100);
    // Bounds span 80 to 120 in x and 10 to 90 in y, the extent of the turned ellipse.
    EXPECT_EQ(e.Bounds, (ElementBounds{80, 10, 120, 90}));
}

TEST(PrzepiszDXF, TextsGetTheProgramFontSheetHeightsAndTheirBox)
{
    ScopedFakeMeasurer m;
    GGrafika g;
    // Points 0 and 1 sit at (1000, 1000) and (1000, 1010); the header minimum moves them to (0, 0)
    // and (0, 10).
    GElement s = Staged(ekText, {P(1000, 1000), P(1000, 1010), P(0, 0), P(0, 0)});
    s.Text = "abcd";
    s.FontName = "Romans";
    s.CharSet = 238;
    s.TextHeightReal = 10.0;
    s.FontWidth = 3;
    s.FontWeight = 800;
    s.Italic = 1;
    s.LineColor = 0x123456;
    s.LineWidth = 4;
    g.Imported.push_back(s);
    g.PrzepiszDXF(P(1000, 1000));

    const GElement& e = g.Elements[0];
    EXPECT_EQ(e.FontName, "Arial Narrow");
    EXPECT_EQ(e.CharSet, 0);
    EXPECT_EQ(e.TextMode, 1);
    EXPECT_EQ(e.FillStyle, fsClear);
    EXPECT_EQ(e.LineColor, 0x123456u);
    EXPECT_EQ(e.LineWidth, 0); // texts take no pen width
    // The staged height 10 is multiplied by 2.3516 to 23.516 and TextHeight rounds it to 24; the
    // font width 3 the same way gives 7.05, rounded to 7.
    EXPECT_DOUBLE_EQ(e.TextHeightReal, 23.516);
    EXPECT_EQ(e.TextHeight, 24);
    EXPECT_EQ(e.FontWidth, 7);
    EXPECT_EQ(e.FontWeight, 800);
    EXPECT_EQ(e.Italic, 1);
    EXPECT_EQ(e.Text, "abcd");
    // Laid out from point 1 = (0, 10): 4 characters x 24 / 2 = 48 wide.
    EXPECT_EQ(e.Points[0].x, 0.0);
    // The box starts at point 1's y of 10 and reaches 24 below it, to -14.
    EXPECT_EQ(e.Points[0].y, -14.0);
    EXPECT_EQ(e.Points[2].x, 48.0);
    EXPECT_EQ(e.Points[2].y, 10.0);
    EXPECT_EQ(e.Points[3].x, 48.0);
    EXPECT_EQ(e.Points[3].y, -14.0);
    // The measurer was asked with the replaced font name and the staged italic flag.
    EXPECT_EQ(m.fake.lastFont, "Arial Narrow");
    EXPECT_TRUE(m.fake.lastItalic);
}

TEST(PrzepiszDXF, TurnedTextsGetAnUprightBoxFromTheirTurnedPointOne)
{
    ScopedFakeMeasurer m;
    GGrafika g;
    GElement s = Staged(ekText, {P(100, 100), P(100, 110), P(0, 0), P(0, 0)});
    s.Text = "abc";
    s.TextHeightReal = 10.0 / 2.3516; // 10 sheet units
    s.Orientation = 900;
    s.Escapement = 900;
    g.Imported.push_back(s);
    g.PrzepiszDXF(P(0, 0));
    const GElement& e = g.Elements[0];
    EXPECT_EQ(e.TextHeight, 10);
    EXPECT_EQ(e.Orientation, 900);
    // The orientation reaches the measurer as staged.
    EXPECT_EQ(m.fake.lastOrientation, 900);
    // Point 1 turned by 90 degrees about point 0: (90, 100); w = 3 x 10 / 2 = 15.
    EXPECT_NEAR(e.Points[1].x, 90.0, 1e-9);
    EXPECT_NEAR(e.Points[1].y, 100.0, 1e-9);
    EXPECT_NEAR(e.Points[0].x, 100.0, 1e-9);
    EXPECT_NEAR(e.Points[0].y, 100.0, 1e-9);
    // Points 2 and 3 are points 1 and 0 moved 15 along y, so the box stays upright around the
    // turned point 1.
    EXPECT_NEAR(e.Points[2].x, 90.0, 1e-9);
    EXPECT_NEAR(e.Points[2].y, 115.0, 1e-9);
    EXPECT_NEAR(e.Points[3].x, 100.0, 1e-9);
    EXPECT_NEAR(e.Points[3].y, 115.0, 1e-9);
}

TEST(PrzepiszDXF, TextWithoutItsCornersIsTakenOverWithoutABox)
{
    ScopedFakeMeasurer m;
    GGrafika g;
    // A text with one point keeps that point; one with both point 0 and point 1 is given the four
    // box points.
    g.Imported.push_back(Staged(ekText, {P(5, 5)}));
    g.Imported.push_back(Staged(ekText, {P(5, 5), P(5, 7)}));
    g.PrzepiszDXF(P(0, 0));
    EXPECT_EQ(g.Elements[0].Points.size(), 1u);
    EXPECT_EQ(g.Elements[1].Points.size(), 4u);
}

namespace {

// Measures as the fake does, and counts the calls made off the thread that
// made it: fonts serve one thread at a time.
class ThreadCheckingMeasurer : public FakeTextMeasurer {
public:
    int width(const QString& text, const QString& fontName, int height, bool italic, int weight,
              int orientation) override
    {
        // owner is the id of the thread that built the measurer, so any call from another thread
        // is counted.
        if (std::this_thread::get_id() != owner)
            ++offThread;
        return FakeTextMeasurer::width(text, fontName, height, italic, weight, orientation);
    }
    std::thread::id owner = std::this_thread::get_id();
    int offThread = 0;
};

// Staged elements of every kind the take-over treats apart, over several parts.
std::vector<GElement> MixedStaged(std::size_t n)
{
    std::vector<GElement> out;
    for (std::size_t i = 0; i < n; ++i) {
        // The moduli 997 and 389 keep coordinates in bounded ranges while still varying them
        // across the 30000 elements.
        const double x = 500.0 + double(i % 997) * 7.25, y = 300.0 + double(i % 389) * 3.5;
        GElement e;
        // i % 5 cycles through five kinds, so every stretch of five elements holds each of them.
        switch (i % 5) {
        case 0:
            e = Staged(ekLine, {P(x, y), P(x + 40, y - 20)});
            e.LineStyle = 1;
            e.DashPattern = DashList{4.0, 2.0};
            // Widths 0 to 12 fall on both sides of the 1 to 10 clamp.
            e.LineWidth = int(i % 13);
            break;
        case 1:
            e = Staged(ekEllipse, {P(x - 10, y), P(x + 10, y), P(x, y - 5), P(x, y + 5)});
            e.Radii = P(10, -5);
            e.Angle = int(i % 360);
            break;
        case 2:
            e = Staged(ekText, {P(x, y), P(x, y + 10), P(0, 0), P(0, 0)});
            e.Text = QString::number(i);
            e.TextHeightReal = 10.0 + double(i % 4);
            // Every third index gives a turned text, so turned and upright texts both pass through
            // measuring.
            e.Orientation = i % 3 == 0 ? 900 : 0;
            break;
        case 3:
            e = Staged(ekPolygon, {P(x, y), P(x + 5, y + 9), P(x - 3, y + 4)});
            e.FillStyle = fsHorizontal;
            break;
        default:
            // Points thousands of units apart give large extents and bounds.
            e = Staged(ekPolyline, {P(x, y), P(x + 1e3, y + 2e3), P(x - 250, y + 80)});
            break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace

// Taken over on several threads, the drawing is the one taken over on one,
// element by element and in its extents; texts are measured on the calling
// thread alone.
TEST(PrzepiszDXF, TakenOverOnACrewTheDrawingIsTheSameAndTextsAreMeasuredOnOneThread)
{
    ThreadCheckingMeasurer measurer;
    SetTextMeasurer(&measurer);
    GGrafika one, many;
    one.Imported = MixedStaged(30000);
    many.Imported = one.Imported;
    // The single-thread take-over at scale 2.0 is the reference for the crew run below.
    one.PrzepiszDXF(P(400, 250), 2.0);
    {
        // The crew of 3 sits in its own block, so it is destroyed before the measurer is removed.
        WorkCrew crew(3);
        many.PrzepiszDXF(P(400, 250), 2.0, &crew);
    }
    SetTextMeasurer(nullptr);
    // No width call came from a crew thread.
    EXPECT_EQ(measurer.offThread, 0);
    ASSERT_EQ(many.Elements.size(), one.Elements.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < one.Elements.size(); ++i) {
        const GElement& a = one.Elements[i];
        const GElement& b = many.Elements[i];
        // An element counts as differing if any compared field is unequal; point lists, dash lists
        // and texts are compared through their plain forms.
        differ += !(a.Kind == b.Kind && a.Points.toVector() == b.Points.toVector() && a.Bounds == b.Bounds
                    && a.Centre == b.Centre && a.DashPattern.toVector() == b.DashPattern.toVector()
                    && a.LineWidth == b.LineWidth && a.TextHeight == b.TextHeight && a.Text.str() == b.Text.str()
                    && a.FillAux == b.FillAux);
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(many.Min, one.Min);
    EXPECT_EQ(many.Max, one.Max);
    EXPECT_EQ(many.Width, one.Width);
    EXPECT_EQ(many.Height, one.Height);
    EXPECT_EQ(many.Centre, one.Centre);
}
