/*
 * Checks the Document model by building fresh documents and comparing their fields with expected
 * values: the start-up defaults, what ResetToNewProject clears and what it keeps, the rod lists
 * and colours picked by layer code, the reset for drawing variant 5, selection normalisation and
 * the distance helpers. Most tests fill a table of Row entries, each value cast to double, and
 * check it in one loop so that a failure names its field. Each test makes its own Document, so no
 * state passes from one test to the next.
 */
#include "model/Document.h"
#include "model/RodTool.h"
#include "model/ViewInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

// The main window swaps in a freshly read document as a whole.
static_assert(std::is_move_constructible_v<Document> && std::is_move_assignable_v<Document>);

namespace {

// One value of the document, named for the failure message.
struct Row {
    // Printed with a failing EXPECT_EQ, so the one loop over the table still tells which field
    // differs.
    const char* name;
    // Bools, enums, indices and 24-bit colours are all cast to double so one table can hold them.
    // Values this small convert exactly, so exact equality is still meaningful.
    double actual;
    double expected;
};

}  // namespace

// Every value a document holds right after construction, with no project loaded and no view sized
// yet; the Width entries expect 0.
TEST(Document, DefaultsAfterStartUp)
{
    // Const, so the comparison sees only what the constructor set.
    const Document d;
    const Row rows[] = {
        // settings given by the main window's creation
        {"HorizontalScale", d.Settings.HorizontalScale, 500.0},
        {"VerticalScale", d.Settings.VerticalScale, 100.0},
        {"RodLength", d.Settings.RodLength, 4.6},
        {"MinBendRadius", d.Settings.MinBendRadius, 33.0},
        {"BackgroundUnitFactor", d.Settings.BackgroundUnitFactor, 10.0},
        {"BackgroundScale", d.Settings.BackgroundScale, 1.0},
        {"TerrainDefined", double(d.Project.TerrainDefined), 0},
        {"DesignEntryElevation", d.Settings.DesignEntryElevation, 0},
        {"CorrectionEntryElevation", d.Settings.CorrectionEntryElevation, 0},
        {"LayerEntryElevation", d.Scratch.LayerEntryElevation, 0},
        {"ReferenceElevation", d.Project.ReferenceElevation, 0},
        {"AxisZeroX", d.Settings.AxisZeroX, 0},
        {"ReferenceY", d.Project.ReferenceY, 0},
        {"DesignStartY", d.Settings.DesignStartY, 0},
        {"CorrectionStartY", d.Settings.CorrectionStartY, 0},
        {"AsBuiltEntryY", d.Scratch.AsBuiltEntryY, 0},
        {"StartChainage", d.Settings.StartChainage, 0},
        {"AsBuiltRowIndex", double(d.Session.AsBuiltRowIndex), -1},
        {"AsBuiltDistance", d.Scratch.AsBuiltDistance, 0},
        {"PipeTopLineIndex", double(d.Project.PipeTopLineIndex), -1},
        {"PipeBottomLineIndex", double(d.Project.PipeBottomLineIndex), -1},
        {"PipeAxisLineIndex", double(d.Project.PipeAxisLineIndex), -1},
        {"HitTolerance", double(d.Settings.HitTolerance), 4},
        {"HandleHitSize", double(d.Settings.HandleHitSize), 10},
        {"SnapEnabled", double(d.Settings.SnapEnabled), 0},
        {"DetailReduction", double(d.Settings.DetailReduction), 6},
        {"DetailReductionNormal", double(d.Settings.DetailReductionNormal), 6},
        {"DetailReductionSnap", double(d.Settings.DetailReductionSnap), 26},
        {"ProfileMode", double(d.ProfileMode), 0},
        {"SheetUnitsPerPixel", d.SheetUnitsPerPixel, 2.3516},
        {"CopyGroupCounter", double(d.Scratch.CopyGroupCounter), 1},
        {"ScaleDenominator", d.Settings.ScaleDenominator, 0},
        {"CurrentLayer", double(d.Settings.CurrentLayer), 0},
        {"Section.ToolMode", double(d.Section.ToolMode), 0},
        {"Profile.ToolMode", double(d.Profile.ToolMode), 0},
        // SetVariantDefaults
        {"SelectionVisible", double(d.Scratch.SelectionVisible), 0},
        {"PolyDrawingActive", double(d.Scratch.PolyDrawingActive), 0},
        {"Section.Zoom", d.Section.Zoom, 1.0},
        {"Profile.Zoom", d.Profile.Zoom, 1.0},
        {"SecondPainterColor", double(d.Paint.SecondPainterColor), 0},
        {"MarkPenWidth", double(d.Paint.MarkPenWidth), 1},
        {"MarkColor", double(d.Paint.MarkColor), double(0xFF00FF)},
        {"SecondPainterBrushStyle", double(d.Paint.SecondPainterBrushStyle), 5},
        {"DxfTextHeightFactor", d.Paint.DxfTextHeightFactor, 0.7},
        {"DefaultObjectColor", double(d.Paint.DefaultObjectColor), double(0x0000FF)},
        {"DesignColor", double(d.Paint.DesignColor), double(0xFF0000)},
        {"CorrectionColor", double(d.Paint.CorrectionColor), double(0x008000)},
        {"AsBuiltColor", double(d.Paint.AsBuiltColor), double(0x0000FF)},
        {"Section.ScrollX", double(d.Section.ScrollX), 0},
        {"Section.ScrollY", double(d.Section.ScrollY), 0},
        {"Profile.ScrollX", double(d.Profile.ScrollX), 0},
        {"Profile.ScrollY", double(d.Profile.ScrollY), 0},
        {"PipeLineWidth", double(d.Paint.PipeLineWidth), 1},
        {"InletSize", d.Paint.InletSize, 3.0},
        // run-long objects
        {"CurrentRod.Color", double(d.Scratch.CurrentRod.Color), double(0xFF0000)},
        {"CurrentRod.PenWidth", double(d.Scratch.CurrentRod.PenWidth), 1},
        {"CurrentRod.LabelMode", double(d.Scratch.CurrentRod.LabelMode), 2},
        {"CurrentNode.Color", double(d.Scratch.CurrentNode.Color), 0},
        {"ConnectionNode.Color", double(d.Scratch.ConnectionNode.Color), 0},
        {"Background.Shown", double(d.Project.Background.Shown), 0},
        {"Background.HasVector", double(d.Project.Background.HasVector), 0},
        {"Background.HasBitmap", double(d.Project.Background.HasBitmap), 0},
        {"Background.HasRaster", double(d.Project.Background.HasRaster), 0},
        {"Background.Vector elements", double(d.Project.Background.Vector.Elements.size()), 0},
        {"TerrainDrawing elements", double(d.Project.TerrainDrawing.Elements.size()), 0},
        {"ProfileDrawing elements", double(d.Project.ProfileDrawing.Elements.size()), 0},
        {"RodJointMarks elements", double(d.Session.RodJointMarks.Elements.size()), 0},
        {"BackgroundUndo elements", double(d.Session.BackgroundUndo.Imported.size()), 0},
        {"ProfileUndo elements", double(d.Session.ProfileUndo.Imported.size()), 0},
        {"RodMoveUndo snapshots", double(d.Session.RodMoveUndo.size()), 0},
        {"DesignRods", double(d.Project.DesignRods.size()), 0},
        {"CorrectionRods", double(d.Project.CorrectionRods.size()), 0},
        {"AsBuiltRods", double(d.Project.AsBuiltRods.size()), 0},
        {"Section.Width", double(d.Section.Width), 0},
        {"Profile.Width", double(d.Profile.Width), 0},
    };
    // Checks every row rather than stopping at the first mismatch, so one run lists every wrong
    // default.
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;

    // The scratch elements carry the defaults of an element reset.
    GElement reset;
    // The scratch elements are compared with an element after Reset(), not with a plain
    // constructed GElement, so the expected values come from Reset().
    reset.Reset();
    EXPECT_EQ(d.Scratch.EditElement.FontName, reset.FontName);
    EXPECT_EQ(d.Scratch.EditElement.LineWidth, reset.LineWidth);
    EXPECT_EQ(d.Scratch.AnnotationElement.TextHeight, reset.TextHeight);
    // No program directory or project file name is known before start-up code sets them.
    EXPECT_TRUE(d.ProgramDir.isEmpty());
    EXPECT_TRUE(d.ProjectFileName.isEmpty());
}

// New empties the project and the undo copies and resets the run-long
// objects; what the tools still hold, the settings and the other view stay.
TEST(Document, NewProjectResetsOnlyTheProjectsState)
{
    // One two-point line, pushed into each drawing and undo list below so that their sizes show
    // whether the reset emptied them.
    GElement line;
    line.Reset();
    line.Kind = ekLine;
    line.Points = {DPunkt{0, 0}, DPunkt{10, 10}};
    Document d;
    // A default rod is enough; only the list's size is checked after the reset.
    d.Project.DesignRods.push_back(std::make_unique<TOdcinek>());
    d.Project.AsBuiltRods.push_back(std::make_unique<TOdcinek>());
    d.Project.TerrainDefined = true;
    d.Project.TerrainDrawing.Elements.push_back(line);
    d.Project.Background.Shown = true;
    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    d.Project.Background.HasRaster = true;
    d.Project.Background.HasBitmap = true;
    d.Project.Background.Vector.Elements.push_back(line);
    d.Project.ReferenceElevation = 12.0;
    d.Project.ReferenceY = 340.0;
    d.Project.ProfileDrawing.Elements.push_back(line);
    d.Project.PipeTopLineIndex = 0;
    d.Project.PipeBottomLineIndex = 0;
    d.Project.PipeAxisLineIndex = 0;
    d.Session.BackgroundUndo.Imported.push_back(line);
    d.Session.ProfileUndo.Imported.push_back(line);
    d.Session.RodMoveUndo.push_back({});
    d.Session.RodJointMarks.Elements.push_back(line);
    d.Session.AsBuiltRowIndex = 3;
    d.Settings.RodLength = 3.0;
    d.Settings.AxisZeroX = 55.0;
    d.Settings.CurrentLayer = 1;
    d.Settings.SnapEnabled = true;
    // DesignColor is a setting and must survive the reset. DefaultObjectColor is the colour the
    // rod and node resets take, so 0x00AA00 should appear on CurrentRod and CurrentNode
    // afterwards.
    d.Paint.DesignColor = 0x123456;
    d.Paint.DefaultObjectColor = 0x00AA00;
    // Active, StartNode.RodElevation, Hovered and RodElevation are set to show which fields the
    // rod and node resets clear. Active and X go back to their defaults, while 7.0, 8.0 and
    // Hovered stay.
    d.Scratch.CurrentRod.Active = true;
    d.Scratch.CurrentRod.StartNode.RodElevation = 7.0;
    d.Scratch.CurrentNode.X = 100;
    d.Scratch.CurrentNode.Hovered = true;
    d.Scratch.CurrentNode.RodElevation = 8.0;
    d.Scratch.ConnectionNode.X = 200;
    // The edit element gets a kind, points and a layer name. The reset clears Kind and Points but
    // keeps LayerName "OSIE".
    d.Scratch.EditElement = line;
    d.Scratch.EditElement.LayerName = QStringLiteral("OSIE");
    d.Scratch.AnnotationElement.Text = QStringLiteral("12.50");
    d.Scratch.SavedElementText = QStringLiteral("tekst");
    d.Scratch.PolyDrawingActive = true;
    d.Scratch.SelectionVisible = true;
    d.Scratch.SelectionStart = {5, 6};
    d.Scratch.CopyGroupCounter = 4;
    d.Scratch.ProfileRods.resize(2);
    d.Scratch.AsBuiltDistance = 9.0;
    d.Section.Zoom = 3.0;
    d.Section.ScrollX = 40;
    d.Profile.Zoom = 2.0;
    // The file name is kept by the reset, while SaveAsksForName is expected to become true.
    d.ProjectFileName = QStringLiteral("/tmp/a.kvx");
    // Marks the project as changed, so the table can show that the reset clears the flag.
    d.MarkProjectChanged();

    // The single call whose effects the table below checks.
    d.ResetToNewProject();

    // Rows are grouped into what the reset clears and what it keeps; each kept row uses the
    // non-default value set above.
    const Row rows[] = {
        // emptied and reset
        {"DesignRods", double(d.Project.DesignRods.size()), 0},
        {"AsBuiltRods", double(d.Project.AsBuiltRods.size()), 0},
        {"TerrainDefined", double(d.Project.TerrainDefined), 0},
        {"TerrainDrawing", double(d.Project.TerrainDrawing.Elements.size()), 0},
        {"Background.HasVector", double(d.Project.Background.HasVector), 0},
        {"Background.VectorShown", double(d.Project.Background.VectorShown), 0},
        {"Background.HasRaster", double(d.Project.Background.HasRaster), 0},
        {"ReferenceElevation", d.Project.ReferenceElevation, 0},
        {"ReferenceY", d.Project.ReferenceY, 0},
        {"ProfileDrawing", double(d.Project.ProfileDrawing.Elements.size()), 0},
        {"PipeTopLineIndex", double(d.Project.PipeTopLineIndex), -1},
        {"PipeBottomLineIndex", double(d.Project.PipeBottomLineIndex), -1},
        {"PipeAxisLineIndex", double(d.Project.PipeAxisLineIndex), -1},
        {"BackgroundUndo", double(d.Session.BackgroundUndo.Imported.size()), 0},
        {"ProfileUndo", double(d.Session.ProfileUndo.Imported.size()), 0},
        {"RodMoveUndo", double(d.Session.RodMoveUndo.size()), 0},
        {"RodJointMarks", double(d.Session.RodJointMarks.Elements.size()), 0},
        {"AsBuiltRowIndex", double(d.Session.AsBuiltRowIndex), -1},
        {"Section.Zoom", d.Section.Zoom, 1.0},
        {"Section.ScrollX", double(d.Section.ScrollX), 0},
        {"SelectionVisible", double(d.Scratch.SelectionVisible), 0},
        {"SaveAsksForName", double(d.SaveAsksForName), 1},
        // nothing of the emptied project is left to save
        {"ProjectChanged", double(d.ProjectChanged()), 0},
        // the run-long objects through their own resets
        {"CurrentRod.Active", double(d.Scratch.CurrentRod.Active), 0},
        {"CurrentRod.Color", double(d.Scratch.CurrentRod.Color), double(0x00AA00)},
        {"CurrentRod.StartNode.RodElevation", d.Scratch.CurrentRod.StartNode.RodElevation, 7.0},
        {"CurrentNode.X", double(d.Scratch.CurrentNode.X), 0},
        {"CurrentNode.Color", double(d.Scratch.CurrentNode.Color), double(0x00AA00)},
        {"CurrentNode.Hovered", double(d.Scratch.CurrentNode.Hovered), 1},
        {"CurrentNode.RodElevation", d.Scratch.CurrentNode.RodElevation, 8.0},
        {"ConnectionNode.X", double(d.Scratch.ConnectionNode.X), 0},
        {"EditElement.Kind", double(d.Scratch.EditElement.Kind), ekNone},
        {"EditElement.Points", double(d.Scratch.EditElement.Points.size()), 0},
        {"EditElement.LayerName", double(d.Scratch.EditElement.LayerName == QStringLiteral("OSIE")), 1},
        {"AnnotationElement.Text", double(d.Scratch.AnnotationElement.Text.isEmpty()), 1},
        // kept
        {"Background.Shown", double(d.Project.Background.Shown), 1},
        {"Background.HasBitmap", double(d.Project.Background.HasBitmap), 1},
        {"Background.Vector", double(d.Project.Background.Vector.Elements.size()), 1},
        {"RodLength", d.Settings.RodLength, 3.0},
        {"AxisZeroX", d.Settings.AxisZeroX, 55.0},
        {"CurrentLayer", double(d.Settings.CurrentLayer), 1},
        {"SnapEnabled", double(d.Settings.SnapEnabled), 1},
        {"DesignColor", double(d.Paint.DesignColor), double(0x123456)},
        {"SavedElementText", double(d.Scratch.SavedElementText == QStringLiteral("tekst")), 1},
        {"PolyDrawingActive", double(d.Scratch.PolyDrawingActive), 1},
        {"SelectionStart.x", double(d.Scratch.SelectionStart.x), 5},
        {"CopyGroupCounter", double(d.Scratch.CopyGroupCounter), 4},
        {"ProfileRods", double(d.Scratch.ProfileRods.size()), 2},
        {"AsBuiltDistance", d.Scratch.AsBuiltDistance, 9.0},
        {"Profile.Zoom", d.Profile.Zoom, 2.0},
        {"ProjectFileName", double(d.ProjectFileName == QStringLiteral("/tmp/a.kvx")), 1},
    };
    // Same single loop as in the defaults test, so every mismatch is reported with its name.
    for (const Row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.name;
}

// The rod starts red (0xFF0000), but Zeruj takes its colour from its argument. With the default
// DefaultObjectColor it turns blue (0x0000FF).
TEST(Document, CurrentRodResetTakesTheDefaultObjectColour)
{
    Document d;
    EXPECT_EQ(d.Scratch.CurrentRod.Color, 0xFF0000u);
    d.Scratch.CurrentRod.Zeruj(d.Paint.DefaultObjectColor);
    EXPECT_EQ(d.Scratch.CurrentRod.Color, 0x0000FFu);
}

// The rod tool and each view's input keep state between events; these are the values they start
// from.
TEST(Document, ToolStateStartValues)
{
    // The rod tool's own values.
    const RodStroke t;
    // Both slopes start at 100000.0 rather than 0.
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

// Rods maps layer code 0 to the design rods, 1 to the correction rods and 2 to the as-built rods.
TEST(Document, RodsByLayerCode)
{
    Document d;
    EXPECT_EQ(&d.Rods(0), &d.Project.DesignRods);
    EXPECT_EQ(&d.Rods(1), &d.Project.CorrectionRods);
    EXPECT_EQ(&d.Rods(2), &d.Project.AsBuiltRods);
    // The TRodLayer enum value is accepted as well as a plain int and reaches the same list as
    // code 1.
    EXPECT_EQ(&d.Rods(TRodLayer::Korekta), &d.Project.CorrectionRods);
    // Codes outside 0..2, such as 7 or -1, fall back to the design rods instead of failing.
    EXPECT_EQ(&d.Rods(7), &d.Project.DesignRods);
    EXPECT_EQ(&d.Rods(-1), &d.Project.DesignRods);
    // CurrentRods follows Settings.CurrentLayer; with 2 it yields the as-built list.
    d.Settings.CurrentLayer = 2;
    EXPECT_EQ(&d.CurrentRods(), &d.Project.AsBuiltRods);
    // LayerColor gives the default paint colours per layer: 0 design red, 1 correction green, 2
    // as-built blue.
    EXPECT_EQ(d.LayerColor(0), 0xFF0000u);
    EXPECT_EQ(d.LayerColor(1), 0x008000u);
    EXPECT_EQ(d.LayerColor(2), 0x0000FFu);
}

// Code 5 resets the profile drawing, the joint marks and the two scratch elements, but the terrain
// drawing keeps its element.
TEST(Document, ResetDrawingObjectsLeavesTheTerrain)
{
    Document d;
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {DPunkt{0, 0}, DPunkt{10, 10}};
    d.Project.TerrainDrawing.Elements.push_back(e);
    d.Project.ProfileDrawing.Elements.push_back(e);
    d.Session.RodJointMarks.Elements.push_back(e);
    d.Session.RodJointMarks.Width = 10;
    d.Scratch.EditElement.Kind = ekPolyline;
    d.Scratch.EditElement.Points = e.Points;
    d.Scratch.AnnotationElement.Text = QStringLiteral("12.50");

    // Clears the marks' elements and also sets their Width from 10 to 0.
    d.ResetDrawingObjects(5);
    EXPECT_EQ(d.Project.TerrainDrawing.Elements.size(), 1u);
    EXPECT_TRUE(d.Project.ProfileDrawing.Elements.empty());
    EXPECT_TRUE(d.Session.RodJointMarks.Elements.empty());
    EXPECT_EQ(d.Session.RodJointMarks.Width, 0);
    EXPECT_EQ(d.Scratch.EditElement.Kind, ekNone);
    EXPECT_TRUE(d.Scratch.EditElement.Points.empty());
    EXPECT_TRUE(d.Scratch.AnnotationElement.Text.isEmpty());

    // Other variant codes do nothing.
    d.Project.ProfileDrawing.Elements.push_back(e);
    // Code 4 is ignored by both ResetDrawingObjects and SetVariantDefaults. The re-added profile
    // element and the changed zoom therefore survive.
    d.ResetDrawingObjects(4);
    d.Section.Zoom = 3;
    d.SetVariantDefaults(4);
    EXPECT_EQ(d.Project.ProfileDrawing.Elements.size(), 1u);
    EXPECT_EQ(d.Section.Zoom, 3.0);
}

// NormalizeSelection orders the two corners into bounds laid out as min x, max x, min y, max y.
// For example, start (10,50) and end (30,20) give {10, 30, 20, 50}.
TEST(Document, NormalizeSelection)
{
    struct Case {
        IntPoint start, end;
        TSelectionBounds bounds;
    };
    // The cases cover swapped corners, already ordered corners, a single point (a zero-size box)
    // and large negative coordinates.
    const Case cases[] = {
        {{10, 50}, {30, 20}, {10, 30, 20, 50}},
        {{30, 20}, {10, 50}, {10, 30, 20, 50}},
        {{10, 20}, {30, 50}, {10, 30, 20, 50}},
        {{-5, -5}, {-5, -5}, {-5, -5, -5, -5}},
        {{-100000, 7}, {3, -100000}, {-100000, 3, -100000, 7}},
    };
    for (const Case& c : cases) {
        // A fresh document per case, so bounds from an earlier case cannot pass unnoticed.
        Document d;
        d.Scratch.SelectionStart = c.start;
        d.Scratch.SelectionEnd = c.end;
        d.NormalizeSelection();
        // The message prints the start corner to tell the cases apart.
        EXPECT_EQ(d.Scratch.SelectionBounds, c.bounds) << c.start.x << "," << c.start.y;
    }
}

// The three distance helpers take separate coordinates, integer points and real points.
TEST(Document, Distances)
{
    // The argument order is x1, y1, x2, y2: dx 3 and dy 4 give 5.
    EXPECT_EQ(Distance(1, 1, 4, 5), 5.0);
    EXPECT_EQ(IntPointDistance({0, 0}, {3, 4}), 5.0);
    // 60000 squared is 3.6e9, above the largest 32-bit int, so the square must not be formed in
    // 32-bit arithmetic.
    EXPECT_EQ(IntPointDistance({0, 0}, {60000, 0}), 60000.0);
    // 32-bit extremes: the squares would overflow any 32-bit sum.
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    // From min to max the difference on each axis is 4294967295, which needs more than 32 bits.
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    // The expected value is sqrt(2) times 4294967295, which is not exact in floating point, hence
    // DOUBLE_EQ instead of exact equality.
    EXPECT_DOUBLE_EQ(IntPointDistance({lo, lo}, {hi, hi}), std::sqrt(2.0) * 4294967295.0);
    // With only one axis the result is the whole number 4294967295, which a double holds exactly,
    // so exact equality is used.
    EXPECT_EQ(IntPointDistance({lo, 0}, {hi, 0}), 4294967295.0);
    // Same 3-4-5 case on real points.
    EXPECT_EQ(RealPointDistance(DPunkt{0, 0}, DPunkt{3, 4}), 5.0);
}
