#include "model/TerrainTool.h"

#include "model/RodChain.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {


class TerrainToolTest : public ::testing::Test {
protected:
    Document doc;

    std::vector<GElement>& els() { return doc.Project.Background.Vector.Elements; }

    void SetUp() override
    {
        doc.Project.Background.HasVector = true;
        // 0: terrain polyline, 1: a line under it at y 300, 2: a text, 3: a rectangle,
        // 4: a line lying over the polyline's first segment.
        els().push_back(MakeElement(ekPolyline, {{0, 1000}, {500, 1100}, {1000, 1100}}));
        els().push_back(MakeElement(ekLine, {{0, 300}, {1000, 300}}));
        GElement text = MakeElement(ekText, {{100, 200}, {300, 200}, {300, 150}, {100, 150}});
        els().push_back(text);
        els().push_back(MakeElement(ekRectangle, {{600, 200}, {900, 200}, {900, 100}, {600, 100}}));
        els().push_back(MakeElement(ekLine, {{0, 1000}, {250, 1050}}));
    }

    // One level Projekt rod at sheet y 800, the entry at level 0, its chain computed.
    TOdcinek& AddLevelRod()
    {
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = 1;
        rod->StartNode.X = 0;
        rod->StartNode.Y = 800;
        rod->EndNode.X = 500;
        rod->EndNode.Y = 800;
        doc.Project.DesignRods.push_back(std::move(rod));
        doc.Project.ReferenceY = 800;
        RecalcRodChain(doc);
        return *doc.Project.DesignRods[0];
    }

    // What a pass that painted all but `hidden` hands back, with the bounds.
    PaintedElements painted(std::vector<std::size_t> hidden = {})
    {
        PaintedElements p = PaintedAllBut(els().size(), std::move(hidden));
        for (const std::uint32_t i : p.Indices)
            p.Reach.push_back(els()[i].Bounds);
        return p;
    }

    std::vector<int> states()
    {
        std::vector<int> s;
        for (const GElement& e : els())
            s.push_back(e.State);
        return s;
    }
};

} // namespace

TEST_F(TerrainToolTest, HoverTakesTheTopmostLineAndSelectedOnesHideThoseBelow)
{
    // Alone, and with the view's input (every element painted, its bounds
    // known), the same states.
    for (const bool view : {false, true}) {
        SCOPED_TRACE(view ? "view" : "alone");
        for (GElement& e : els())
            e.State = esNormal;
        ViewInput input;
        input.Painted = painted();
        ViewInput* in = view ? &input : nullptr;
        TerrainHover(doc, 125, 1025, in);  // on elements 0 and 4
        EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, esHovered}));
        TerrainHover(doc, 500, 300, in);
        EXPECT_EQ(states(), (std::vector<int>{0, esHovered, 0, 0, 0}));
        TerrainHover(doc, 700, 100, in);  // the rectangle's edge does not count
        EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0}));
        els()[4].State = esSelected;
        TerrainHover(doc, 125, 1025, in);
        EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, esSelected}));
    }
}

TEST_F(TerrainToolTest, ThroughTheViewOnlyPaintedLinesAreHoveredAndTheLastHoverAlwaysGoes)
{
    ViewInput input;
    input.Painted = painted({4});
    TerrainHover(doc, 125, 1025, &input);  // element 4 was not painted: the polyline below it
    EXPECT_EQ(states(), (std::vector<int>{esHovered, 0, 0, 0, 0}));
    EXPECT_EQ(input.Marked, (std::vector<std::uint32_t>{0}));
    // A full redraw forgets the marks it did not paint; the hover still goes.
    input.Marked.clear();
    TerrainHover(doc, 500, 300, &input);
    EXPECT_EQ(states(), (std::vector<int>{0, esHovered, 0, 0, 0}));
    input.Marked.clear();
    TerrainHover(doc, 2000, 2000, &input);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(TerrainToolTest, ClicksSelectHoveredAndDeselectSelectedLines)
{
    TerrainHover(doc, 750, 1100);
    TerrainPress(doc, 750, 1100);
    TerrainRelease(doc);
    EXPECT_EQ(els()[0].State, esSelected);
    // A click on empty background changes nothing but starts a rectangle.
    TerrainHover(doc, 2000, 2000);
    TerrainPress(doc, 2000, 2000);
    EXPECT_EQ(doc.Scratch.SelectionStart, (IntPoint{2000, 2000}));
    EXPECT_EQ(doc.Scratch.SelectionEnd, (IntPoint{-100000, -100000}));
    TerrainRelease(doc);
    EXPECT_EQ(states(), (std::vector<int>{esSelected, 0, 0, 0, 0}));
    // Clicking the selected line deselects it.
    TerrainHover(doc, 750, 1100);
    TerrainPress(doc, 750, 1100);
    TerrainRelease(doc);
    EXPECT_EQ(els()[0].State, esNormal);
}

TEST_F(TerrainToolTest, RectangleSelectsOnlyWholeLinesAndPolylines)
{
    TerrainPress(doc, -10, -10);
    TerrainDrag(doc, 1001, 1101);
    EXPECT_TRUE(doc.Scratch.SelectionVisible);
    TerrainRelease(doc);
    EXPECT_FALSE(doc.Scratch.SelectionVisible);
    // The polyline reaches x 1000 and y 1100, inside the half-open rectangle;
    // the text and the rectangle are never taken.
    EXPECT_EQ(states(), (std::vector<int>{esSelected, esSelected, 0, 0, esSelected}));

    for (GElement& e : els())
        e.State = 0;
    TerrainPress(doc, -10, -10);
    TerrainDrag(doc, 1000, 1101);  // x max excluded: the lines ending at x 1000 stay out
    TerrainRelease(doc);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, esSelected}));
}

TEST_F(TerrainToolTest, DoneCopiesTheSelectionAndReadsTheTerrain)
{
    const TOdcinek& r = AddLevelRod();

    // Nothing selected: the terrain stays undefined.
    EXPECT_EQ(TerrainDone(doc), 0);
    EXPECT_FALSE(doc.Project.TerrainDefined);
    EXPECT_TRUE(doc.Project.TerrainDrawing.Elements.empty());

    els()[0].State = esSelected;
    els()[1].State = esHovered;
    EXPECT_EQ(TerrainDone(doc), 1);
    EXPECT_TRUE(doc.Project.TerrainDefined);
    ASSERT_EQ(doc.Project.TerrainDrawing.Elements.size(), 1u);
    EXPECT_EQ(doc.Project.TerrainDrawing.Elements[0].Points.size(), 3u);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0}));
    // Entry at sheet y 800, level 0: the terrain 200 and 300 sheet units above.
    EXPECT_NEAR(r.StartNode.TerrainElevation, 200 * 100 / 10000.0, 1e-12);
    EXPECT_NEAR(r.EndNode.TerrainElevation, 300 * 100 / 10000.0, 1e-12);
    EXPECT_NEAR(r.EndNode.DepthBelowTerrain, 3.0, 1e-12);

    // Reset: the terrain is forgotten, the depths wait for the next computation.
    TerrainReset(doc);
    EXPECT_FALSE(doc.Project.TerrainDefined);
    EXPECT_TRUE(doc.Project.TerrainDrawing.Elements.empty());
    EXPECT_EQ(r.EndNode.TerrainElevation, 0.0);
    EXPECT_NEAR(r.EndNode.DepthBelowTerrain, 3.0, 1e-12);
}

TEST_F(TerrainToolTest, DoneMarksTheProjectOnlyWhenTheLineOrALevelChanges)
{
    TOdcinek& r = AddLevelRod();
    auto pick = [this](const std::vector<std::size_t>& lines) {
        for (const std::size_t i : lines)
            els()[i].State = esSelected;
    };
    const struct {
        const char* name;
        std::function<void()> before;  // what was there when "Gotowe" came
        std::vector<std::size_t> picked;
        bool marks;
    } cases[] = {
        {"nothing picked, no terrain", [] {}, {}, false},
        {"a line picked", [] {}, {0}, true},
        {"the terrain picked again", [&] { pick({0}); TerrainDone(doc); }, {0}, false},
        {"another line picked", [&] { pick({0}); TerrainDone(doc); }, {4}, true},
        {"a second line picked", [&] { pick({0}); TerrainDone(doc); }, {0, 4}, true},
        // The levels the file holds are read again.
        {"the terrain picked again after a rod moved",
         [&] {
             pick({0});
             TerrainDone(doc);
             r.EndNode.X = 300;
         },
         {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Project.TerrainDrawing.Inicjuj();
        doc.Project.TerrainDefined = false;
        r.EndNode.X = 500;
        r.StartNode.TerrainElevation = r.EndNode.TerrainElevation = 0.0;
        c.before();
        pick(c.picked);
        doc.MarkProjectSaved();
        EXPECT_EQ(TerrainDone(doc), int(c.picked.size()));
        EXPECT_EQ(doc.ProjectChanged(), c.marks);
    }
}

TEST_F(TerrainToolTest, WithoutABackgroundTheStepsDoNothing)
{
    doc.Project.Background.HasVector = false;
    EXPECT_FALSE(TerrainPickPossible(doc.Project));
    TerrainHover(doc, 750, 1100);
    TerrainPress(doc, 750, 1100);
    TerrainDrag(doc, 800, 1200);
    TerrainRelease(doc);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(doc.Scratch.SelectionVisible);
}
