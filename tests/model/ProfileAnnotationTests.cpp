/*
 * Tests the profile annotation workflow against a profile made of two design rods and one
 * correction rod. Levels are read by linear interpolation along the current layer's rods. The
 * first press records an x and a level and marks the scratch text element as in progress.
 * BuildAnnotationText then shapes that element, and PlaceAnnotation appends it to the profile
 * drawing with an undo copy. Hover tests cover choosing the leader element, and the last test
 * covers setting the distance zero from a snap point.
 */
#include "model/ProfileAnnotation.h"

#include "drawing/HitTest.h"
#include "drawing/Numbers.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets only the number, the node Xs and the node elevations; the Ys keep their defaults.
std::unique_ptr<TOdcinek> Rod(int number, int x1, double level1, int x2, double level2)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = number;
    rod->StartNode.X = x1;
    rod->StartNode.RodElevation = level1;
    rod->EndNode.X = x2;
    rod->EndNode.RodElevation = level2;
    return rod;
}

GElement LineElement(double x1, double y1, double x2, double y2)
{
    return MakeElement(ekLine, {DPunkt{x1, y1}, DPunkt{x2, y2}});
}

class AnnotationTest : public ::testing::Test {
protected:
    Document doc;
    ProfileAnnotationState annotation;
    ViewInput input;

    // The design rods run continuously from x 1000 to 1400 at levels 100, 99 and 98.5. The
    // correction rod spans the same xs from 50 down to 46.
    void SetUp() override
    {
        SetDecimalSeparator(QLatin1Char('.'));
        doc.Project.DesignRods.push_back(Rod(1, 1000, 100.0, 1200, 99.0));
        doc.Project.DesignRods.push_back(Rod(2, 1200, 99.0, 1400, 98.5));
        doc.Project.CorrectionRods.push_back(Rod(1, 1000, 50.0, 1400, 46.0));
    }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }
};

} // namespace

TEST_F(AnnotationTest, LevelInterpolationTable)
{
    struct Case {
        double x;
        bool found;
        double level;
    } cases[] = {
        {1000, true, 100.0}, {1050, true, 99.75}, {1200, true, 99.0}, {1300, true, 98.75},
        {1400, true, 98.5},  {999, false, 0},     {1401, false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> level = ProfileLevelAt(doc.Project.DesignRods, c.x);
        ASSERT_EQ(level.has_value(), c.found) << c.x;
        if (c.found)
            EXPECT_NEAR(*level, c.level, 1e-12) << c.x;
    }
    // A rod drawn backwards interpolates the same way; a later rod wins.
    RodLayer rods;
    rods.push_back(Rod(1, 1200, 99.0, 1000, 100.0));
    EXPECT_NEAR(*ProfileLevelAt(rods, 1050), 99.75, 1e-12);
    // This rod overlaps the first. At 1050 the later rod gives 79.5, while 1150 is covered only by
    // the first and gives 99.25.
    rods.push_back(Rod(2, 1000, 80.0, 1100, 79.0));
    EXPECT_NEAR(*ProfileLevelAt(rods, 1050), 79.5, 1e-12);
    EXPECT_NEAR(*ProfileLevelAt(rods, 1150), 99.25, 1e-12);
}

TEST_F(AnnotationTest, FirstPressMeasuresTheCurrentLayerAndRefusesAPointOutsideEveryRod)
{
    // The press x 1049.6 is stored rounded to 1050. The level comes from the design rods, which
    // default CurrentLayer 0 selects. The step becomes 1 and the scratch element is marked in
    // progress.
    ASSERT_TRUE(AnnotationFirstPress(doc, annotation, input, TToolMode::LevelAnnotation, 1049.6));
    EXPECT_EQ(annotation.AnnotationX, 1050);
    EXPECT_NEAR(annotation.AnnotationLevel, 99.75, 1e-12);
    EXPECT_EQ(annotation.AnnotationStep, 1);
    EXPECT_EQ(doc.Scratch.AnnotationElement.InProgress, 1);

    ProfileAnnotationState fresh;
    Document other;
    other.Settings.CurrentLayer = 1;
    other.Project.CorrectionRods.push_back(Rod(1, 1000, 50.0, 1400, 46.0));
    // CurrentLayer 1 measures the correction rods instead: at 1100, a quarter along 1000..1400,
    // the level is 50 - 1 = 49.
    ASSERT_TRUE(AnnotationFirstPress(other, fresh, input, TToolMode::LevelAnnotation, 1100));
    EXPECT_NEAR(fresh.AnnotationLevel, 49.0, 1e-12);

    // Left of the first node: nothing is measured, so nothing is placed.
    ProfileAnnotationState outside;
    Document still;
    still.Project.DesignRods.push_back(Rod(1, 1000, 100.0, 1200, 99.0));
    EXPECT_FALSE(AnnotationFirstPress(still, outside, input, TToolMode::LevelAnnotation, 900));
    EXPECT_EQ(outside.AnnotationStep, 0);
    EXPECT_EQ(outside.AnnotationLevel, 0.0);
    EXPECT_EQ(still.Scratch.AnnotationElement.InProgress, 0);
}

TEST_F(AnnotationTest, PickedElementGivesTheXOfItsFirstPointAndNothingWithoutALeader)
{
    doc.Project.ProfileDrawing.Elements.push_back(LineElement(1300.4, 0, 1300.4, 500));
    input.LeaderElementIndex = -1;
    // In depth mode the x comes from the leader element's first point, 1300.4 stored as 1300,
    // rather than from the press. An index of -1 or one past the end refuses the press and leaves
    // the step at 0.
    EXPECT_FALSE(AnnotationFirstPress(doc, annotation, input, TToolMode::DepthAnnotation, 1050));
    input.LeaderElementIndex = 5;  // stale: the drawing has changed since the hover
    EXPECT_FALSE(AnnotationFirstPress(doc, annotation, input, TToolMode::DepthAnnotation, 1050));
    EXPECT_EQ(annotation.AnnotationStep, 0);
    input.LeaderElementIndex = 0;
    ASSERT_TRUE(AnnotationFirstPress(doc, annotation, input, TToolMode::DepthAnnotation, 1050));
    EXPECT_EQ(annotation.AnnotationX, 1300);
    EXPECT_NEAR(annotation.AnnotationLevel, 98.75, 1e-12);
}

TEST_F(AnnotationTest, LeaderHoverPicksTheTopmostElementAndRestoresThePrevious)
{
    GGrafika& g = doc.Project.ProfileDrawing;
    g.Elements.push_back(LineElement(0, 100, 1000, 100));
    g.Elements.push_back(LineElement(0, 100, 1000, 100));
    g.Elements.push_back(LineElement(0, 900, 1000, 900));
    g.Elements[1].State = esSelected;
    // The band is scaled by zoom but never drops below 2: at a zoom of 4 it would be 1.
    const int band = OutlineBandWidth(doc.Settings.HitTolerance, 1.0);
    EXPECT_EQ(band, 4);
    EXPECT_EQ(OutlineBandWidth(4, 4.0), 2);  // never below 2

    input.Painted = PaintedAllBut(3);
    // Elements 0 and 1 coincide at y 100, and the one later in the list wins. A selected element
    // keeps its selected state instead of becoming hovered.
    int leader = ProfileLeaderHover(g, input, -1, 500, 101, band);
    EXPECT_EQ(leader, 1);                      // drawn last of the two
    EXPECT_EQ(g.Elements[1].State, esSelected);  // a selected one is not shown hovered
    leader = ProfileLeaderHover(g, input, leader, 500, 899, band);
    EXPECT_EQ(leader, 2);
    EXPECT_EQ(g.Elements[2].State, esHovered);
    // Moving off every element returns -1 and puts the previous leader back to normal.
    leader = ProfileLeaderHover(g, input, leader, 500, 500, band);
    EXPECT_EQ(leader, -1);
    EXPECT_EQ(g.Elements[2].State, esNormal);
    input.Painted = PaintedAllBut(3, {2});  // not drawn by the last redraw: not picked
    EXPECT_EQ(ProfileLeaderHover(g, input, 7, 500, 900, band), -1);
}

TEST_F(AnnotationTest, TextIsVerticalInTheWindowsSizeColourAndStyle)
{
    SetDecimalSeparator(QLatin1Char(','));
    GElement& e = doc.Scratch.AnnotationElement;
    e.GroupId = 3;
    AnnotationTextStyle style;
    style.Color = 0x00FF00;
    style.StyleIndex = 3;
    // The level 99.745 is shown with two decimals and the current ',' separator. The height
    // 39.9772 is stored as well as its rounded value, 40. The colour, and the weight and italic
    // picked by StyleIndex, come from the style.
    BuildAnnotationText(e, DPunkt{1500, 2000}, 99.745, style, doc.SheetUnitsPerPixel);
    EXPECT_EQ(e.Kind, ekText);
    EXPECT_EQ(e.State, esNormal);
    EXPECT_EQ(e.FillStyle, fsClear);
    EXPECT_EQ(e.Text, QStringLiteral("99,75"));
    EXPECT_EQ(e.FontName, QStringLiteral("Arial Narrow"));
    EXPECT_NEAR(e.TextHeightReal, 39.9772, 1e-9);
    EXPECT_EQ(e.TextHeight, 40);
    EXPECT_EQ(e.Orientation, 900);
    EXPECT_EQ(e.Escapement, 900);
    EXPECT_EQ(e.LineColor, 0x00FF00u);
    EXPECT_EQ(e.FontWeight, 800);
    EXPECT_EQ(e.Italic, 1);
    EXPECT_EQ(e.GroupId, 3);  // what the text does not set stays

    // The box runs up from point 0 and to its left, the text height wide.
    const int W = ElementTextWidth(e);
    ASSERT_GT(W, 0);
    ASSERT_EQ(e.Points.size(), 4u);
    // The text box runs from point 0 to the left by the rounded height 40 and along increasing y
    // by the text width W.
    const DPunkt expected[4] = {{1500, 2000}, {1460, 2000}, {1460, 2000.0 + W}, {1500, 2000.0 + W}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e.Points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(e.Points[i].y, expected[i].y, 1e-9) << i;
    }

    // Style indexes 0 to 3 map to weight 200 or 800, each upright or italic, and -1 keeps whatever
    // the element already had.
    const int styles[][2] = {{200, 0}, {200, 1}, {800, 0}, {800, 1}};
    for (int i = 0; i < 4; ++i) {
        style.StyleIndex = i;
        BuildAnnotationText(e, DPunkt{0, 0}, 1, style, doc.SheetUnitsPerPixel);
        EXPECT_EQ(e.FontWeight, styles[i][0]) << i;
        EXPECT_EQ(e.Italic, styles[i][1]) << i;
    }
    style.StyleIndex = -1;  // no selection keeps the last weight and slant
    BuildAnnotationText(e, DPunkt{0, 0}, 1, style, doc.SheetUnitsPerPixel);
    EXPECT_EQ(e.FontWeight, 800);
    EXPECT_EQ(e.Italic, 1);
}

TEST_F(AnnotationTest, SecondPressAppendsTheTextWithAnUndoCopyOfTheDrawingBefore)
{
    doc.Project.ProfileDrawing.Elements.push_back(LineElement(0, 0, 100, 100));
    ASSERT_TRUE(AnnotationFirstPress(doc, annotation, input, TToolMode::LevelAnnotation, 1050));
    doc.Scratch.AnnotationElement.GroupId = 4;
    BuildAnnotationText(doc.Scratch.AnnotationElement, DPunkt{3000, 2500}, annotation.AnnotationLevel, {},
                        doc.SheetUnitsPerPixel);
    // The element is appended with GroupId and InProgress reset. One undo copy of the drawing is
    // pushed, the step goes back to 0, and the profile width grows to at least the text's right
    // bound, 3000. The separator here is '.', so the text reads "99.75".
    PlaceAnnotation(doc, annotation);

    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 2u);
    EXPECT_EQ(doc.Session.ProfileUndo.Imported.size(), 1u);
    const GElement& placed = doc.Project.ProfileDrawing.Elements.back();
    EXPECT_EQ(placed.Kind, ekText);
    EXPECT_EQ(placed.Text, QStringLiteral("99.75"));
    EXPECT_EQ(placed.GroupId, 0);
    EXPECT_EQ(placed.InProgress, 0);
    EXPECT_EQ(placed.Bounds.Right, 3000);
    EXPECT_EQ(doc.Scratch.AnnotationElement.InProgress, 0);
    EXPECT_EQ(annotation.AnnotationStep, 0);
    EXPECT_GE(doc.Profile.Width, 3000);
}

TEST_F(AnnotationTest, DistanceZeroTakesTheSnapPointOnlyWhenItApplies)
{
    doc.Project.ProfileDrawing.Elements.push_back(LineElement(0, 0, 100, 100));
    doc.Project.ProfileDrawing.Elements[0].State = esSnapCandidate;
    input.SnapPoint = DPunkt{640, 20};
    input.SnapPixelX = 300;
    input.SnapPixelY = 200;
    doc.Settings.SnapEnabled = true;
    // With snapping on, a press near the snap pixel takes the snap point's x, 640, and puts the
    // snap-candidate element back to normal.
    ProfileDistanceZeroPress(doc, input, 302, 198, 650.4);
    EXPECT_EQ(doc.Settings.AxisZeroX, 640.0);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[0].State, esNormal);
    ProfileDistanceZeroPress(doc, input, 295, 200, 650.4);  // right edge of the square excluded
    EXPECT_EQ(doc.Settings.AxisZeroX, 650.4);
    doc.Settings.SnapEnabled = false;
    // With snapping off, the press x is taken as given, even exactly on the snap pixel.
    ProfileDistanceZeroPress(doc, input, 300, 200, 660);
    EXPECT_EQ(doc.Settings.AxisZeroX, 660.0);
}
