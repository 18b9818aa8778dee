#include "model/BackgroundCommands.h"

#include "drawing/ArcGeometry.h"
#include "model/ViewExtents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

GElement Polyline(std::vector<DPunkt> pts, int state = esNormal, int group = 0)
{
    GElement e;
    e.Reset();
    e.Kind = ekPolyline;
    e.Points = std::move(pts);
    e.State = state;
    e.GroupId = group;
    e.UpdateBounds();
    e.UpdateCentre();
    return e;
}

// An arc from (1300, 1000) through (1200, 1100) to (1100, 1000), centre (1200, 1000).
GElement Arc()
{
    GElement e;
    e.Reset();
    e.Kind = ekArc;
    e.Points = {{1300, 1000}, {1200, 1100}, {1100, 1000}};
    GGrafika g;
    g.Elements.push_back(e);
    RecalcArcs(g);
    return g.Elements.front();
}

// A background of elements in several states and one copy group.
Document Sample()
{
    Document doc;
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = true;
    doc.Project.Background.Shown = true;
    auto& el = doc.Project.Background.Vector.Elements;
    el.push_back(Polyline({{500, 300}, {2500, 300}, {2500, 1100}}));
    el.push_back(Polyline({{700, 400}, {900, 800}}, esSelected));
    el.push_back(Polyline({{1000, 500}, {1100, 900}}, esHovered));
    el.push_back(Polyline({{1500, 600}, {1700, 650}}, esNormal, 3));
    el.push_back(Arc());
    return doc;
}

void ExpectSamePoints(const GGrafika& a, const GGrafika& b, double dx = 0, double dy = 0)
{
    ASSERT_EQ(a.Elements.size(), b.Elements.size());
    for (std::size_t i = 0; i < a.Elements.size(); ++i) {
        ASSERT_EQ(a.Elements[i].Points.size(), b.Elements[i].Points.size());
        for (std::size_t k = 0; k < a.Elements[i].Points.size(); ++k) {
            EXPECT_NEAR(a.Elements[i].Points[k].x, b.Elements[i].Points[k].x + dx, 1e-9) << i << "/" << k;
            EXPECT_NEAR(a.Elements[i].Points[k].y, b.Elements[i].Points[k].y + dy, 1e-9) << i << "/" << k;
        }
    }
}

} // namespace

TEST(BackgroundTurn, LeftThenRightRestoresTheShapeWithTheCornerAtX0X0)
{
    Document doc = Sample();
    const GGrafika before = doc.Project.Background.Vector;  // lower-left corner (500, 300)
    ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Left));
    GGrafika& g = doc.Project.Background.Vector;
    g.UstalMinMax();
    EXPECT_NEAR(g.Min.x, 500, 1e-9);
    EXPECT_NEAR(g.Min.y, 500, 1e-9);
    // The drawing is 2000 wide and 800 high before: 800 wide and 2000 high after.
    EXPECT_NEAR(g.Max.x, 1300, 1e-9);
    EXPECT_NEAR(g.Max.y, 2500, 1e-9);

    ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Right));
    g.UstalMinMax();
    EXPECT_NEAR(g.Min.x, 500, 1e-9);
    EXPECT_NEAR(g.Min.y, 500, 1e-9);
    // Every element, selected, hovered and grouped ones too, is back in shape:
    // the whole drawing has moved by (0, 200) as one.
    ExpectSamePoints(g, before, 0, 200);
    EXPECT_EQ(g.Elements[1].State, esSelected);
}

TEST(BackgroundTurn, RightTurnPutsTheCornerAtY0X0AndTurnsEveryElementTogether)
{
    Document doc = Sample();
    const DPunkt angles = doc.Project.Background.Vector.Elements[4].Radii;  // about 0 .. 180
    ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Right));
    GGrafika& g = doc.Project.Background.Vector;
    g.UstalMinMax();
    EXPECT_NEAR(g.Min.x, 300, 1e-9);
    EXPECT_NEAR(g.Min.y, 500, 1e-9);
    // Right turn: (x, y) -> (y, -x) and moved; the first point of the outline
    // (500, 300) is at the top left of the turned drawing.
    const auto& outline = g.Elements[0].Points;
    EXPECT_NEAR(outline[0].x, 300, 1e-9);
    EXPECT_NEAR(outline[0].y, 2500, 1e-9);
    // The selected element and the copy-group element keep their places
    // relative to the others.
    const DPunkt sel = g.Elements[1].Points[0];   // was (700, 400)
    const DPunkt grp = g.Elements[3].Points[0];   // was (1500, 600)
    EXPECT_NEAR(sel.x, 400, 1e-9);
    EXPECT_NEAR(sel.y, 2300, 1e-9);
    EXPECT_NEAR(grp.x, 600, 1e-9);
    EXPECT_NEAR(grp.y, 1500, 1e-9);
    // The arc's stored centre and angles turned with its points.
    const GElement& arc = g.Elements[4];
    EXPECT_NEAR(arc.Centre.x, 1000, 1e-9);   // centre (1200, 1000) -> (1000, 1800)
    EXPECT_NEAR(arc.Centre.y, 1800, 1e-9);
    EXPECT_NEAR(arc.Radii.x, std::fmod(angles.x + 270, 360), 1e-9);  // 0 .. 180 -> 270 .. 90
    EXPECT_NEAR(arc.Radii.y, std::fmod(angles.y + 270, 360), 1e-9);
    EXPECT_NEAR(arc.Radii.y, 90, 0.5);
    // Other centres are the mean of their points again; the extents follow.
    EXPECT_NEAR(g.Elements[1].Centre.x, 600, 1e-9);
    EXPECT_NEAR(g.Elements[1].Centre.y, 2200, 1e-9);
    EXPECT_EQ(doc.Section.Width, 1100);
    EXPECT_EQ(doc.Section.Height, 2500);
}

TEST(BackgroundTurn, NothingWithoutAVectorBackground)
{
    Document doc;
    EXPECT_FALSE(TurnBackground(doc, QuarterTurn::Left));
    doc.Project.Background.HasVector = true;
    EXPECT_FALSE(TurnBackground(doc, QuarterTurn::Right));
}

TEST(BackgroundHide, HidingDropsTheBackgroundFromTheExtents)
{
    Document doc = Sample();
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = 1;
    rod->StartNode.X = 100;
    rod->StartNode.Y = 200;
    rod->EndNode.X = 192;
    rod->EndNode.Y = 210;
    doc.Project.DesignRods.push_back(std::move(rod));
    ComputeSectionExtents(doc);
    EXPECT_EQ(doc.Section.Width, 2500);

    EXPECT_TRUE(ToggleBackgroundHidden(doc));  // hidden now
    EXPECT_FALSE(doc.Project.Background.VectorShown);
    EXPECT_FALSE(doc.Project.Background.Shown);
    EXPECT_EQ(doc.Section.Width, 192);
    EXPECT_EQ(doc.Section.Height, 210);
    EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), 5u);

    EXPECT_FALSE(ToggleBackgroundHidden(doc));  // shown again
    EXPECT_TRUE(doc.Project.Background.VectorShown);
    EXPECT_TRUE(doc.Project.Background.Shown);
    EXPECT_EQ(doc.Section.Width, 2500);
    EXPECT_EQ(doc.Section.Height, 1100);

    // A project read shows the drawing without touching Shown: the first
    // click hides it.
    doc.Project.Background.Shown = false;
    EXPECT_TRUE(ToggleBackgroundHidden(doc));
    EXPECT_FALSE(doc.Project.Background.VectorShown);
}

TEST(BackgroundCropUndo, RestoresTheCopyAndCanBeRepeated)
{
    Document doc = Sample();
    TakeUndoCopy(doc.Project.Background.Vector, doc.Session.BackgroundUndo);  // what the crop tool does first
    doc.Scratch.SelectionBounds = {400, 1200, 200, 1000};
    CropSectionToSelection(doc);
    ASSERT_LT(doc.Project.Background.Vector.Elements.size(), 5u);

    ASSERT_TRUE(RestoreBackgroundFromUndo(doc));
    const GGrafika& g = doc.Project.Background.Vector;
    ASSERT_EQ(g.Elements.size(), 5u);
    EXPECT_EQ(g.Elements[0].Points[0].x, 500.0);
    for (const GElement& e : g.Elements)
        EXPECT_EQ(e.State, esNormal);
    EXPECT_EQ(doc.Section.Width, 2500);
    EXPECT_EQ(doc.Session.BackgroundUndo.Imported.size(), 5u);

    doc.Project.Background.Vector.Elements.pop_back();
    ASSERT_TRUE(RestoreBackgroundFromUndo(doc));  // again, the same state
    EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), 5u);
}

TEST(BackgroundCropUndo, NeedsAVectorBackgroundAndACopy)
{
    Document fresh = Sample();  // no copy taken
    EXPECT_FALSE(RestoreBackgroundFromUndo(fresh));
    EXPECT_EQ(fresh.Project.Background.Vector.Elements.size(), 5u);

    Document none = Sample();
    TakeUndoCopy(none.Project.Background.Vector, none.Session.BackgroundUndo);
    none.Project.Background.HasVector = false;
    none.Project.Background.Vector.Elements.clear();
    EXPECT_FALSE(RestoreBackgroundFromUndo(none));
    EXPECT_TRUE(none.Project.Background.Vector.Elements.empty());
}

TEST(BackgroundCropUndo, ACopyOfAnEmptyDrawingRestoresItEmptyAndNewDropsTheCopy)
{
    Document doc = Sample();
    doc.Project.Background.Vector.Elements.clear();
    TakeUndoCopy(doc.Project.Background.Vector, doc.Session.BackgroundUndo);  // taken while the drawing was empty
    doc.Project.Background.Vector.Elements.push_back(Polyline({{10, 10}, {20, 20}}));
    ASSERT_TRUE(RestoreBackgroundFromUndo(doc));
    EXPECT_TRUE(doc.Project.Background.Vector.Elements.empty());

    Document renewed = Sample();
    TakeUndoCopy(renewed.Project.Background.Vector, renewed.Session.BackgroundUndo);
    renewed.ResetToNewProject();
    renewed.Project.Background.HasVector = true;
    renewed.Project.Background.Vector.Elements.push_back(Polyline({{10, 10}, {20, 20}}));
    EXPECT_FALSE(RestoreBackgroundFromUndo(renewed));
    EXPECT_EQ(renewed.Project.Background.Vector.Elements.size(), 6u);
}
