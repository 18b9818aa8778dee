/*
 * Checks the one-pick tools that set the reference level and the horizontal distance zero. It also
 * checks the sheet-to-level and sheet-to-distance conversions, and the snap search and
 * snap-candidate marking that feed those picks. StartOnePickTool must run before a press: it saves
 * the previous tool mode, cursor and help text in ViewInput, and a successful press restores them.
 * A press takes the snap point from ViewInput only when snapping is enabled and the stored snap
 * pixel lies near the press pixel. SnapSearch is what writes that snap point and pixel.
 */
#include "model/ReferenceTools.h"

#include "drawing/Numbers.h"
#include "model/SnapSearch.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a two-point background element of the given kind. The element is reset first, and its
// bounds are updated after the points are set.
GElement line(double x1, double y1, double x2, double y2, int kind = ekLine)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.Points = {DPunkt{x1, y1}, DPunkt{x2, y2}};
    e.UpdateBounds();
    return e;
}

// Fixture: one background line across y 500, one level design rod, and the reference-level pick
// started from the rod tool with cursor 33.
class OnePickTest : public ::testing::Test {
protected:
    Document doc;
    ViewInput input;

    void SetUp() override
    {
        // With '.' as separator, formatted texts compared below, such as "10.00", do not depend on
        // the locale.
        SetDecimalSeparator('.');
        doc.Section.Size = ViewSize::FromPixels(600, 400, doc.SheetUnitsPerPixel);
        doc.Project.Background.HasVector = true;
        doc.Project.Background.Vector.Elements.push_back(line(0, 500, 2000, 500));
        // One rod of the design, numbered 1, level, from (100, 500) to (192, 500).
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = 1;
        rod->StartNode.X = 100;
        rod->StartNode.Y = 500;
        rod->EndNode.X = 192;
        rod->EndNode.Y = 500;
        doc.Project.DesignRods.push_back(std::move(rod));
        doc.Section.ToolMode = TToolMode::DrawRods;
        StartOnePickTool(doc.Section, input, TToolMode::ReferenceLevel, 33, QString());
    }
};

} // namespace

TEST(Levels, ReferenceLevelAndDistanceZeroConvertSheetPositions)
{
    Document doc;
    doc.Project.ReferenceElevation = 100.0;
    doc.Project.ReferenceY = 5000;
    // 4500 is 500 sheet units below ReferenceY 5000; at 100 units per metre that is 5 m, so the
    // level is 100 - 5 = 95.
    EXPECT_NEAR(LevelAt(doc, 4500), 95.0, 1e-12);
    doc.Settings.AxisZeroX = 1000;
    // 1200 - 1000 = 200 sheet units; at 20 units per metre across that is 10 m.
    EXPECT_NEAR(DistanceAt(doc.Settings, 1200), 10.0, 1e-12);
    EXPECT_EQ(PositionText(doc, 1200, 4500), QStringLiteral("X: 10.00 m   Y: 95.00 m"));
}

TEST_F(OnePickTest, ReferencePressSetsLevelAndHeightAndGoesBack)
{
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::ReferenceLevel);
    // The rod tool and cursor 33 were saved by the start in SetUp.
    EXPECT_EQ(input.SavedToolMode, TToolMode::DrawRods);
    EXPECT_EQ(input.SavedCursor, 33);
    doc.Project.Background.Vector.Elements[0].State = esSnapCandidate;
    // The comma in "101,5" is read as a decimal point even with '.' set as separator.
    ASSERT_TRUE(ReferenceLevelPress(doc, input, 50, 100, 700, QStringLiteral("101,5")));
    // With no snap taken, the passed sheet y 700 becomes the reference.
    EXPECT_DOUBLE_EQ(doc.Project.ReferenceY, 700.0);
    EXPECT_DOUBLE_EQ(doc.Project.ReferenceElevation, 101.5);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::DrawRods);
    // The press clears the snap-candidate mark set just above.
    EXPECT_EQ(doc.Project.Background.Vector.Elements[0].State, esNormal);
    // The chain is recomputed: the entry lies 200 sheet units below the reference.
    EXPECT_NEAR(doc.Settings.DesignEntryElevation, 101.5 - 200 * 100 / 10000.0, 1e-12);
    // The rod is level, so its end node takes the entry elevation 99.5.
    EXPECT_NEAR(doc.Project.DesignRods[0]->EndNode.RodElevation, 99.5, 1e-12);
}

TEST_F(OnePickTest, ReferencePressTakesTheSnapPointRoundedOnlyNearby)
{
    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{300.0, 612.5};
    input.SnapPixelX = 120;
    input.SnapPixelY = 80;
    struct Row {
        int px, py;
        double expected;
    };
    // The snap pixel must lie in px - 5 .. px + 4: presses at 116 .. 125 take it.
    const Row rows[] = {{120, 80, 612.0}, {124, 76, 612.0}, {125, 85, 612.0}, {116, 80, 612.0},
                        {115, 80, 640.0}, {126, 80, 640.0}, {120, 75, 640.0}};
    for (const Row& r : rows) {
        // A successful press returns to the saved tool, so the pick mode is set again for each
        // row.
        doc.Section.ToolMode = TToolMode::ReferenceLevel;
        ASSERT_TRUE(ReferenceLevelPress(doc, input, r.px, r.py, 640, QStringLiteral("1")));
        EXPECT_DOUBLE_EQ(doc.Project.ReferenceY, r.expected) << r.px << "," << r.py;
    }
    // With snapping off, the snap point is ignored even when the press hits the snap pixel
    // exactly.
    doc.Settings.SnapEnabled = false;
    ReferenceLevelPress(doc, input, 120, 80, 640, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(doc.Project.ReferenceY, 640.0);
}

TEST_F(OnePickTest, ALevelThatDoesNotConvertChangesNothing)
{
    doc.Project.ReferenceElevation = 7;
    doc.Project.ReferenceY = 9;
    // "1e999" overflows a double, so it fails just like the texts that are not numbers.
    for (const char* text : {"abc", "-", "1.2.3", "1e999"}) {
        EXPECT_FALSE(ReferenceLevelPress(doc, input, 50, 100, 700, QString::fromLatin1(text))) << text;
        EXPECT_DOUBLE_EQ(doc.Project.ReferenceElevation, 7);
        EXPECT_DOUBLE_EQ(doc.Project.ReferenceY, 9);
        // A failed press leaves the pick mode on, so another press can follow.
        EXPECT_EQ(doc.Section.ToolMode, TToolMode::ReferenceLevel);
    }
    // An empty field is level 0.
    EXPECT_TRUE(ReferenceLevelPress(doc, input, 50, 100, 700, QString()));
    EXPECT_DOUBLE_EQ(doc.Project.ReferenceElevation, 0);
}

TEST_F(OnePickTest, DistanceZeroFromNodeSnapOrPress)
{
    // Starting from no tool makes None the mode that the press returns to.
    doc.Section.ToolMode = TToolMode::None;
    StartOnePickTool(doc.Section, input, TToolMode::DistanceZero, 0, QString());
    // The press keeps the fraction of the zoomed position.
    DistanceZeroPress(doc, input, 10, 10, 123.75);
    EXPECT_DOUBLE_EQ(doc.Settings.AxisZeroX, 123.75);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::None);

    doc.Settings.SnapEnabled = true;
    input.SnapPoint = DPunkt{250.5, 0};
    input.SnapPixelX = 10;
    input.SnapPixelY = 10;
    // (12, 9) lies within the window around snap pixel (10, 10), so snap x 250.5 is taken with its
    // fraction, unlike the rounded reference level.
    DistanceZeroPress(doc, input, 12, 9, 123.75);
    EXPECT_DOUBLE_EQ(doc.Settings.AxisZeroX, 250.5);

    // A highlighted node wins over the snap point; its flag is cleared.
    doc.Scratch.CurrentNode.X = 192;
    doc.Scratch.CurrentNode.Hovered = true;
    DistanceZeroPress(doc, input, 12, 9, 123.75);
    EXPECT_DOUBLE_EQ(doc.Settings.AxisZeroX, 192.0);
    EXPECT_FALSE(doc.Scratch.CurrentNode.Hovered);
}

TEST_F(OnePickTest, StartingAgainBeforeThePickStillGoesBack)
{
    // Started from the rod tool (SetUp), then again with the pick cursor showing.
    StartOnePickTool(doc.Section, input, TToolMode::ReferenceLevel, 34, QString());
    // A second start while the pick mode is already on keeps the first saved mode and cursor, not
    // 34.
    EXPECT_EQ(input.SavedToolMode, TToolMode::DrawRods);
    EXPECT_EQ(input.SavedCursor, 33);
    ASSERT_TRUE(ReferenceLevelPress(doc, input, 10, 10, 300, QStringLiteral("5")));
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::DrawRods);

    StartOnePickTool(doc.Section, input, TToolMode::DistanceZero, 33, QStringLiteral("POMOC: rods"));
    // This start keeps cursor 33 and the help text saved by the start just before it.
    StartOnePickTool(doc.Section, input, TToolMode::DistanceZero, 10, QString());
    DistanceZeroPress(doc, input, 10, 10, 1.0);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::DrawRods);
    EXPECT_EQ(input.SavedCursor, 33);
    EXPECT_EQ(input.SavedHelp, QStringLiteral("POMOC: rods"));
}

TEST_F(OnePickTest, SnapSearchFindsHandlesOfPaintedElementsOnly)
{
    doc.Settings.SnapEnabled = true;
    auto& els = doc.Project.Background.Vector.Elements;
    els.push_back(line(1000, 1000, 1200, 1000));
    input.Painted = PaintedAllBut(els.size());
    // Away from handles on the outline: handles are shown, no snap.
    SnapSearchResult r = SnapSearch(doc, doc.SectionDrawing(), doc.SectionPort(), input, 1050, 1001, 1050, 1001);
    ASSERT_EQ(r.handleElements.size(), 1u);
    // Index 1 is the line added here; the background line at y 500 lies far from the point.
    EXPECT_EQ(r.handleElements[0], 1);
    EXPECT_EQ(r.marker, SnapMarker::None);
    // On the end point: a vertex handle.
    r = SnapSearch(doc, doc.SectionDrawing(), doc.SectionPort(), input, 1203, 998, 1203.2, 998.1);
    EXPECT_EQ(r.marker, SnapMarker::Square);
    EXPECT_DOUBLE_EQ(input.SnapPoint.x, 1200);
    EXPECT_DOUBLE_EQ(input.SnapPoint.y, 1000);
    // The snap pixel is the vertex mapped through the section port.
    const QPoint px = doc.SectionPort().elementToPixel(1200, 1000);
    EXPECT_EQ(input.SnapPixelX, px.x());
    EXPECT_EQ(input.SnapPixelY, px.y());
    // On the midpoint: a midpoint handle.
    r = SnapSearch(doc, doc.SectionDrawing(), doc.SectionPort(), input, 1100, 1000, 1100, 1000);
    EXPECT_EQ(r.marker, SnapMarker::Circle);
    EXPECT_DOUBLE_EQ(input.SnapPoint.x, 1100);
    // Not painted, or a copy being placed: never snapped to; the snap point stays.
    for (int variant : {0, 1}) {
        // Variant 0 leaves element 1 unpainted; variant 1 paints it but gives it the current copy
        // group id.
        input.Painted = variant == 0 ? PaintedAllBut(els.size(), {1}) : PaintedAllBut(els.size());
        els[1].GroupId = variant == 0 ? 0 : doc.Scratch.CopyGroupCounter;
        r = SnapSearch(doc, doc.SectionDrawing(), doc.SectionPort(), input, 1200, 1000, 1200, 1000);
        EXPECT_EQ(r.marker, SnapMarker::None);
        // 1100 is left over from the midpoint search above.
        EXPECT_DOUBLE_EQ(input.SnapPoint.x, 1100);
    }
}

TEST_F(OnePickTest, SnapCandidateMarking)
{
    auto& els = doc.Project.Background.Vector.Elements;
    els.push_back(line(1000, 1000, 1200, 1000));
    input.Painted = PaintedAllBut(els.size());
    // The returned index is the element under the point; that element is also marked, and its
    // index is stored as the candidate.
    EXPECT_EQ(MarkSnapCandidate(doc, doc.SectionDrawing(), doc.Section.Zoom, input, 1050, 1001), 1);
    EXPECT_EQ(els[1].State, esSnapCandidate);
    EXPECT_EQ(input.SnapCandidateIndex, 1);
    // Moving onto the first line: it becomes the candidate; the old one keeps its mark
    // as the scan stops before it.
    EXPECT_EQ(MarkSnapCandidate(doc, doc.SectionDrawing(), doc.Section.Zoom, input, 50, 499), 0);
    EXPECT_EQ(els[0].State, esSnapCandidate);
    // Nothing under the cursor: all but the last candidate go back to normal.
    EXPECT_EQ(MarkSnapCandidate(doc, doc.SectionDrawing(), doc.Section.Zoom, input, 5000, 5000), -1);
    EXPECT_EQ(els[0].State, esSnapCandidate);
    EXPECT_EQ(els[1].State, esNormal);
    // Selected elements are not marked.
    els[1].State = esSelected;
    EXPECT_EQ(MarkSnapCandidate(doc, doc.SectionDrawing(), doc.Section.Zoom, input, 1050, 1001), -1);
    EXPECT_EQ(els[1].State, esSelected);
}
