#include "model/Document.h"
#include "model/RodTool.h"
#include "model/ViewInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

// The main window swaps in a freshly read document as a whole.
static_assert(std::is_move_constructible_v<Document> && std::is_move_assignable_v<Document>);

TEST(Document, DefaultsAfterStartUp)
{
    const Document d;
    struct Row {
        const char* name;
        double actual;
        double expected;
    };
    const Row rows[] = {
        // settings given by the main window's creation
        {"HorizontalScale", d.HorizontalScale, 500.0},
        {"VerticalScale", d.VerticalScale, 100.0},
        {"RodLength", d.RodLength, 4.6},
        {"MinBendRadius", d.MinBendRadius, 33.0},
        {"BackgroundUnitFactor", d.BackgroundUnitFactor, 10.0},
        {"BackgroundScale", d.BackgroundScale, 1.0},
        {"TerrainDefined", double(d.TerrainDefined), 0},
        {"DesignEntryElevation", d.DesignEntryElevation, 0},
        {"CorrectionEntryElevation", d.CorrectionEntryElevation, 0},
        {"LayerEntryElevation", d.LayerEntryElevation, 0},
        {"ReferenceElevation", d.ReferenceElevation, 0},
        {"AxisZeroX", d.AxisZeroX, 0},
        {"ReferenceY", d.ReferenceY, 0},
        {"DesignStartY", d.DesignStartY, 0},
        {"CorrectionStartY", d.CorrectionStartY, 0},
        {"AsBuiltEntryY", d.AsBuiltEntryY, 0},
        {"StartChainage", d.StartChainage, 0},
        {"AsBuiltRowIndex", double(d.AsBuiltRowIndex), -1},
        {"AsBuiltDistance", d.AsBuiltDistance, 0},
        {"PipeTopLineIndex", double(d.PipeTopLineIndex), -1},
        {"PipeBottomLineIndex", double(d.PipeBottomLineIndex), -1},
        {"PipeAxisLineIndex", double(d.PipeAxisLineIndex), -1},
        {"HitTolerance", double(d.HitTolerance), 4},
        {"HandleHitSize", double(d.HandleHitSize), 10},
        {"SnapEnabled", double(d.SnapEnabled), 0},
        {"DetailReduction", double(d.DetailReduction), 6},
        {"DetailReductionNormal", double(d.DetailReductionNormal), 6},
        {"DetailReductionSnap", double(d.DetailReductionSnap), 26},
        {"ProfileMode", double(d.ProfileMode), 0},
        {"SheetUnitsPerPixel", d.SheetUnitsPerPixel, 2.3516},
        {"CopyGroupCounter", double(d.CopyGroupCounter), 1},
        {"ScaleDenominator", d.ScaleDenominator, 0},
        {"CurrentLayer", double(d.CurrentLayer), 0},
        {"Section.ToolMode", double(d.Section.ToolMode), 0},
        {"Profile.ToolMode", double(d.Profile.ToolMode), 0},
        // SetVariantDefaults
        {"SelectionVisible", double(d.SelectionVisible), 0},
        {"PolyDrawingActive", double(d.PolyDrawingActive), 0},
        {"Section.Zoom", d.Section.Zoom, 1.0},
        {"Profile.Zoom", d.Profile.Zoom, 1.0},
        {"SecondPainterColor", double(d.SecondPainterColor), 0},
        {"MarkPenWidth", double(d.MarkPenWidth), 1},
        {"MarkColor", double(d.MarkColor), double(0xFF00FF)},
        {"SecondPainterBrushStyle", double(d.SecondPainterBrushStyle), 5},
        {"DxfTextHeightFactor", d.DxfTextHeightFactor, 0.7},
        {"DefaultObjectColor", double(d.DefaultObjectColor), double(0x0000FF)},
        {"DesignColor", double(d.DesignColor), double(0xFF0000)},
        {"CorrectionColor", double(d.CorrectionColor), double(0x008000)},
        {"AsBuiltColor", double(d.AsBuiltColor), double(0x0000FF)},
        {"Section.ScrollX", double(d.Section.ScrollX), 0},
        {"Section.ScrollY", double(d.Section.ScrollY), 0},
        {"Profile.ScrollX", double(d.Profile.ScrollX), 0},
        {"Profile.ScrollY", double(d.Profile.ScrollY), 0},
        {"PipeLineWidth", double(d.PipeLineWidth), 1},
        {"InletSize", d.InletSize, 3.0},
        // run-long objects
        {"CurrentRod.Color", double(d.CurrentRod.Color), double(0xFF0000)},
        {"CurrentRod.PenWidth", double(d.CurrentRod.PenWidth), 1},
        {"CurrentRod.LabelMode", double(d.CurrentRod.LabelMode), 2},
        {"CurrentNode.Color", double(d.CurrentNode.Color), 0},
        {"ConnectionNode.Color", double(d.ConnectionNode.Color), 0},
        {"Background.Shown", double(d.Background.Shown), 0},
        {"Background.HasVector", double(d.Background.HasVector), 0},
        {"Background.HasBitmap", double(d.Background.HasBitmap), 0},
        {"Background.HasRaster", double(d.Background.HasRaster), 0},
        {"Background.Vector elements", double(d.Background.Vector.Elements.size()), 0},
        {"TerrainDrawing elements", double(d.TerrainDrawing.Elements.size()), 0},
        {"ProfileDrawing elements", double(d.ProfileDrawing.Elements.size()), 0},
        {"RodJointMarks elements", double(d.RodJointMarks.Elements.size()), 0},
        {"BackgroundUndo elements", double(d.BackgroundUndo.Imported.size()), 0},
        {"ProfileUndo elements", double(d.ProfileUndo.Imported.size()), 0},
        {"RodMoveUndo snapshots", double(d.RodMoveUndo.size()), 0},
        {"DesignRods", double(d.DesignRods.size()), 0},
        {"CorrectionRods", double(d.CorrectionRods.size()), 0},
        {"AsBuiltRods", double(d.AsBuiltRods.size()), 0},
        {"Section.Width", double(d.Section.Width), 0},
        {"Profile.Width", double(d.Profile.Width), 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;

    // The scratch elements carry the defaults of an element reset.
    GElement reset;
    reset.Reset();
    EXPECT_EQ(d.EditElement.FontName, reset.FontName);
    EXPECT_EQ(d.EditElement.LineWidth, reset.LineWidth);
    EXPECT_EQ(d.AnnotationElement.TextHeight, reset.TextHeight);
    EXPECT_TRUE(d.ProgramDir.isEmpty());
    EXPECT_TRUE(d.ProjectFileName.isEmpty());
}

TEST(Document, CurrentRodResetTakesTheDefaultObjectColour)
{
    Document d;
    EXPECT_EQ(d.CurrentRod.Color, 0xFF0000u);
    d.CurrentRod.Zeruj(d.DefaultObjectColor);
    EXPECT_EQ(d.CurrentRod.Color, 0x0000FFu);
}

TEST(Document, ToolStateStartValues)
{
    // The rod tool's own values.
    const RodStroke t;
    EXPECT_EQ(t.PrevRodSlope, 100000.0);
    EXPECT_EQ(t.StrokeSlope, 100000.0);
    EXPECT_EQ(t.PrevRodDirection, 1);
    EXPECT_EQ(t.BendRadius, 0.0);
    EXPECT_EQ(t.ImposedSlope, 0.0);
    // What each view keeps between events (the profile's hover index is the
    // profile view's HoverElementIndex).
    const ViewInput v;
    EXPECT_EQ(v.EditedElementIndex, -1);
    EXPECT_EQ(v.HoverElementIndex, -1);
    EXPECT_EQ(v.LeaderElementIndex, -1);
    EXPECT_EQ(v.SnapCandidateIndex, -1);
}

TEST(Document, RodsByLayerCode)
{
    Document d;
    EXPECT_EQ(&d.Rods(0), &d.DesignRods);
    EXPECT_EQ(&d.Rods(1), &d.CorrectionRods);
    EXPECT_EQ(&d.Rods(2), &d.AsBuiltRods);
    EXPECT_EQ(&d.Rods(TRodLayer::Korekta), &d.CorrectionRods);
    EXPECT_EQ(&d.Rods(7), &d.DesignRods);
    EXPECT_EQ(&d.Rods(-1), &d.DesignRods);
    d.CurrentLayer = 2;
    EXPECT_EQ(&d.CurrentRods(), &d.AsBuiltRods);
    EXPECT_EQ(d.LayerColor(0), 0xFF0000u);
    EXPECT_EQ(d.LayerColor(1), 0x008000u);
    EXPECT_EQ(d.LayerColor(2), 0x0000FFu);
}

TEST(Document, ResetDrawingObjectsLeavesTheTerrain)
{
    Document d;
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {DPunkt{0, 0}, DPunkt{10, 10}};
    d.TerrainDrawing.Elements.push_back(e);
    d.ProfileDrawing.Elements.push_back(e);
    d.RodJointMarks.Elements.push_back(e);
    d.RodJointMarks.Width = 10;
    d.EditElement.Kind = ekPolyline;
    d.EditElement.Points = e.Points;
    d.AnnotationElement.Text = QStringLiteral("12.50");

    d.ResetDrawingObjects(5);
    EXPECT_EQ(d.TerrainDrawing.Elements.size(), 1u);
    EXPECT_TRUE(d.ProfileDrawing.Elements.empty());
    EXPECT_TRUE(d.RodJointMarks.Elements.empty());
    EXPECT_EQ(d.RodJointMarks.Width, 0);
    EXPECT_EQ(d.EditElement.Kind, ekNone);
    EXPECT_TRUE(d.EditElement.Points.empty());
    EXPECT_TRUE(d.AnnotationElement.Text.isEmpty());

    // Other variant codes do nothing.
    d.ProfileDrawing.Elements.push_back(e);
    d.ResetDrawingObjects(4);
    d.Section.Zoom = 3;
    d.SetVariantDefaults(4);
    EXPECT_EQ(d.ProfileDrawing.Elements.size(), 1u);
    EXPECT_EQ(d.Section.Zoom, 3.0);
}

TEST(Document, NormalizeSelection)
{
    struct Case {
        IntPoint start, end;
        TSelectionBounds bounds;
    };
    const Case cases[] = {
        {{10, 50}, {30, 20}, {10, 30, 20, 50}},
        {{30, 20}, {10, 50}, {10, 30, 20, 50}},
        {{10, 20}, {30, 50}, {10, 30, 20, 50}},
        {{-5, -5}, {-5, -5}, {-5, -5, -5, -5}},
        {{-100000, 7}, {3, -100000}, {-100000, 3, -100000, 7}},
    };
    for (const Case& c : cases) {
        Document d;
        d.SelectionStart = c.start;
        d.SelectionEnd = c.end;
        d.NormalizeSelection();
        EXPECT_EQ(d.SelectionBounds, c.bounds) << c.start.x << "," << c.start.y;
    }
}

TEST(Document, Distances)
{
    EXPECT_EQ(Distance(1, 1, 4, 5), 5.0);
    EXPECT_EQ(IntPointDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(IntPointDistance({0, 0}, {60000, 0}), 60000.0);
    // 32-bit extremes: the squares would overflow any 32-bit sum.
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    EXPECT_DOUBLE_EQ(IntPointDistance({lo, lo}, {hi, hi}), std::sqrt(2.0) * 4294967295.0);
    EXPECT_EQ(IntPointDistance({lo, 0}, {hi, 0}), 4294967295.0);
    EXPECT_EQ(RealPointDistance(DPunkt{0, 0}, DPunkt{3, 4}), 5.0);
}
