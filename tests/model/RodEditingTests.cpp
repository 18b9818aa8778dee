/*
 * Checks the design-rod editing operations on a Document: frame and click selection with its
 * summary, slope and number edits, deletion with renumbering, the renumbering walk along the
 * chain, and the node values shown by the point-parameters tool. Selection runs as press, drag,
 * release. The release fills a vector of selected rods and returns the summary, and ApplyRodEdit
 * and DeleteSelectedRods then act on the rods whose Selected flag is set. The fixture puts
 * elevation 100 at sheet y 1000, and the expected positions use 20 sheet units per metre across
 * and 100 per metre vertically. Layers 0 and 1 accept edits; layer 2 is refused.
 */
#include "model/RodEditing.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"

#include <gtest/gtest.h>

namespace {

// One rod to create: its number, stored slope and the integer positions of its start and end
// nodes.
struct RodSpec {
    int number;
    double slope;
    IntPoint start, end;
};

// Appends one rod per spec in the given order, with the midpoint set from the nodes so that clicks
// at MidX, MidY hit the rod.
void fill(RodLayer& rods, std::initializer_list<RodSpec> specs)
{
    for (const RodSpec& s : specs) {
        auto r = std::make_unique<TOdcinek>();
        r->Number = s.number;
        r->Slope = s.slope;
        r->StartNode.X = s.start.x;
        r->StartNode.Y = s.start.y;
        r->EndNode.X = s.end.x;
        r->EndNode.Y = s.end.y;
        r->UpdateMidpoint();
        rods.push_back(std::move(r));
    }
}

// Returns the numbers in storage order, which is how renumbering results are compared.
std::vector<int> numbers(const RodLayer& rods)
{
    std::vector<int> v;
    for (const auto& r : rods)
        v.push_back(r->Number);
    return v;
}

// Returns the first rod with the number; a missing number throws, and gtest reports the exception
// as a failure of the test.
TOdcinek& numbered(RodLayer& rods, int number)
{
    for (auto& r : rods)
        if (r->Number == number)
            return *r;
    throw std::runtime_error("no such rod");
}

// selectedRods receives the selected rods on each release and is compared after clicks.
class RodEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 1000.0;
    }
    // A chain of four rods, stored out of chain order: numbers 3, 1, 2, 4.
    void fourRods()
    {
        fill(d.Project.DesignRods, {{3, 30.0, {180, 960}, {270, 900}},
                            {1, 10.0, {0, 1000}, {90, 990}},
                            {2, 20.0, {90, 990}, {180, 960}},
                            {4, 5.0, {270, 900}, {360, 890}}});
    }
    // Selects the rods with both nodes in the rectangle, as the mouse does.
    std::optional<RodSelectionSummary> frame(IntPoint a, IntPoint b)
    {
        RodSelectPress(d, a.x, a.y);
        RodSelectDrag(d, b.x, b.y);
        // An empty optional comes back when the current layer has no rods.
        return RodSelectRelease(d, selectedRods);
    }
    Document d;
    std::vector<TOdcinek> selectedRods;
};

TEST_F(RodEditing, SummaryOfTheSelection)
{
    auto rod = [](int number, double slope) {
        TOdcinek r;
        r.Number = number;
        r.Slope = slope;
        return r;
    };
    struct Row {
        std::vector<TOdcinek> rods;
        const char* number;
        const char* slope;
        bool numberEditable;
    };
    // Equal values are shown as they are, and differing ones give "różne"; the number is editable
    // only when all numbers match. The slope text is the stored slope negated with one decimal:
    // -2.5 shows "2.5" and 3.0 shows "-3.0".
    const Row rows[] = {
        {{rod(1, 10.0), rod(2, 20.0), rod(3, 30.0)}, "różne", "różne", false},
        {{rod(2, -2.5), rod(2, -2.5)}, "2", "2.5", true},
        {{rod(4, 3.0), rod(4, 7.0)}, "4", "różne", true},
        {{rod(1, 3.0), rod(5, 3.0)}, "różne", "-3.0", false},
        {{rod(7, 0.0)}, "7", "0.0", true},
    };
    for (const Row& r : rows) {
        const RodSelectionSummary s = SummarizeSelectedRods(r.rods);
        EXPECT_EQ(s.count, int(r.rods.size()));
        EXPECT_EQ(s.numberText, QString::fromUtf8(r.number));
        EXPECT_EQ(s.slopeText, QString::fromUtf8(r.slope));
        EXPECT_EQ(s.numberEditable, r.numberEditable);
    }
    // An empty selection gives count 0 and empty texts.
    const RodSelectionSummary none = SummarizeSelectedRods({});
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.numberText.isEmpty());
    EXPECT_TRUE(none.slopeText.isEmpty());
}

TEST_F(RodEditing, FrameSelectsRodsWithBothNodesInside)
{
    fourRods();
    // x 0 .. 200 holds rods 1 and 2 whole and only the start of rod 3.
    auto s = frame({-5, 1100}, {200, 800});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 2);
    EXPECT_EQ(s->numberText, QStringLiteral("różne"));
    // Rod 3 starts at x 180 but ends at 270, outside the frame.
    EXPECT_FALSE(numbered(d.Project.DesignRods, 3).Selected);
    EXPECT_EQ(selectedRods.size(), 2u);
    // The maximum is exclusive: a frame ending at x 270 leaves rod 3 out.
    frame({-5, 1100}, {270, 800});
    EXPECT_FALSE(numbered(d.Project.DesignRods, 3).Selected);
    // A second frame adds to the selection.
    s = frame({170, 1100}, {275, 800});
    // Only rod 3 (x 180 .. 270) lies wholly in x 170 .. 275, and rods 1 and 2 are still selected,
    // so the count becomes 3.
    EXPECT_EQ(s->count, 3);

    // A click on a rod's midpoint toggles it; a click beside every rod clears all.
    const TOdcinek& first = numbered(d.Project.DesignRods, 1);
    // The hover text shows the slope negated: stored 10 gives -10.0%.
    EXPECT_TRUE(RodSelectHover(d, first.MidX, first.MidY).startsWith(QStringLiteral("Nachylenie żerdzi: -10.0%")));
    RodSelectPress(d, first.MidX, first.MidY);
    s = RodSelectRelease(d, selectedRods);
    EXPECT_EQ(s->count, 2);
    // Rod 1 was selected, so the click deselects it.
    EXPECT_FALSE(first.Selected);
    EXPECT_TRUE(RodSelectHover(d, 2000, 2000).isEmpty());
    RodSelectPress(d, 2000, 2000);
    s = RodSelectRelease(d, selectedRods);
    EXPECT_EQ(s->count, 0);
    EXPECT_TRUE(selectedRods.empty());

    // A layer without rods: nothing happens.
    d.Settings.CurrentLayer = 1;
    // Layer 1 has no rods here.
    EXPECT_FALSE(frame({0, 0}, {10, 10}));
}

TEST_F(RodEditing, SlopeRebuildsTheSelectedRunAndLeavesTheRodAfterIt)
{
    fourRods();
    // Rod 4 ends at x 360, outside the frame, so only rods 1 to 3 are taken.
    auto s = frame({-5, 1100}, {275, 800});
    ASSERT_EQ(s->count, 3);
    EXPECT_EQ(s->slopeText, QStringLiteral("różne"));
    EXPECT_FALSE(s->numberEditable);

    // One rod is 4.6 m: 92 sheet units across at 1:500, 460 up at 1:100.
    ASSERT_EQ(ApplyRodEdit(d, {true, QStringLiteral("2"), false, QString()}).status, RodEditStatus::Applied);
    const IntPoint expected[][2] = {{{0, 1000}, {92, 1009}}, {{92, 1009}, {184, 1018}}, {{184, 1018}, {276, 1027}}};
    for (int n = 1; n <= 3; ++n) {
        const TOdcinek& r = numbered(d.Project.DesignRods, n);
        EXPECT_EQ(r.StartNode.Position(), expected[n - 1][0]) << n;
        EXPECT_EQ(r.EndNode.Position(), expected[n - 1][1]) << n;
        EXPECT_EQ(r.Slope, -2.0);
        EXPECT_EQ(FormatFloat("0.0", -r.Slope), QStringLiteral("2.0"));
        // MidX is the rounded mean of the two node x values.
        EXPECT_EQ(r.MidX, nearest((r.StartNode.X + r.EndNode.X) * 0.5));
        // Applying an edit clears the selection.
        EXPECT_FALSE(r.Selected);
    }
    const TOdcinek& after = numbered(d.Project.DesignRods, 4);
    // Rod 4 is not moved, although rod 3 now ends at (276, 1027) rather than at rod 4's start.
    EXPECT_EQ(after.StartNode.Position(), (IntPoint{270, 900}));
    EXPECT_EQ(after.EndNode.Position(), (IntPoint{360, 890}));
    // The chain was recomputed with the new slopes.
    EXPECT_NEAR(numbered(d.Project.DesignRods, 1).EndNode.DepthBelowEntry, -RodVerticalStep(4.6, 2.0), 1e-12);
}

TEST_F(RodEditing, DifferentSlopesKeptButRebuiltLeftwards)
{
    // A chain drawn leftwards keeps its direction.
    fill(d.Project.DesignRods, {{1, 0.0, {500, 1000}, {400, 1000}}, {2, 0.0, {400, 1000}, {320, 1000}}});
    d.Project.DesignRods[1]->Slope = 100.0;
    for (auto& r : d.Project.DesignRods)
        r->Selected = true;
    // The "różne" slope text keeps each rod's own slope but still rebuilds the positions.
    ApplyRodEdit(d, {true, QStringLiteral("różne"), false, QString()});
    // Rod 1 starts at x 500 and, being level, spans 92 units leftwards to 408.
    EXPECT_EQ(d.Project.DesignRods[0]->EndNode.Position(), (IntPoint{408, 1000}));
    EXPECT_EQ(d.Project.DesignRods[1]->StartNode.Position(), (IntPoint{408, 1000}));
    // 100 %: 45 degrees down, 92 / sqrt 2 across and 460 / sqrt 2 down.
    EXPECT_EQ(d.Project.DesignRods[1]->EndNode.Position(), (IntPoint{408 - 65, 1000 - 325}));
}

TEST_F(RodEditing, NumberIsRoundedAndClampedAndBadTextsChangeNothing)
{
    for (int i = 1; i <= 10; ++i)
        fill(d.Project.DesignRods, {{i, 0.0, {100 * i, 0}, {100 * i + 90, 0}}});
    struct Row {
        const char* text;
        int expected;
    };
    // 0 is raised to 1, 99 is lowered to 10 with ten rods here, and an empty text gives 1.
    for (const Row& r : {Row{"0", 1}, Row{"99", 10}, Row{"4", 4}, Row{"", 1}}) {
        // Each applied edit clears the selection, so the rod is selected again for every row.
        d.Project.DesignRods[6]->Selected = true;
        ASSERT_EQ(ApplyRodEdit(d, {false, QString(), true, QString::fromLatin1(r.text)}).status,
                  RodEditStatus::Applied);
        EXPECT_EQ(d.Project.DesignRods[6]->Number, r.expected) << r.text;
        EXPECT_FALSE(d.Project.DesignRods[6]->Selected);
    }
    // A bad number stops both changes: the slope is not applied first.
    d.Project.DesignRods[2]->Selected = true;
    const RodEditResult bad = ApplyRodEdit(d, {true, QStringLiteral("5"), true, QStringLiteral("x")});
    // The whole edit is refused, and the bad text is returned for the message.
    EXPECT_EQ(bad.status, RodEditStatus::NotANumber);
    EXPECT_EQ(bad.badText, QStringLiteral("x"));
    EXPECT_EQ(d.Project.DesignRods[2]->Slope, 0.0);
    // The rod still ends at (390, 0), so no slope rebuild ran.
    EXPECT_EQ(d.Project.DesignRods[2]->EndNode.Position(), (IntPoint{390, 0}));
    EXPECT_TRUE(d.Project.DesignRods[2]->Selected);
    // "różne" in the number leaves the numbers.
    ApplyRodEdit(d, {false, QString(), true, QStringLiteral("różne")});
    EXPECT_EQ(d.Project.DesignRods[2]->Number, 3);

    // Realizacja is never changed.
    fill(d.Project.AsBuiltRods, {{1, 0.0, {0, 0}, {90, 0}}});
    d.Project.AsBuiltRods[0]->Selected = true;
    // Layer 2 holds the as-built rods, which neither an edit nor a delete changes.
    d.Settings.CurrentLayer = 2;
    EXPECT_EQ(ApplyRodEdit(d, {false, QString(), true, QStringLiteral("5")}).status, RodEditStatus::NotEditable);
    EXPECT_EQ(d.Project.AsBuiltRods[0]->Number, 1);
    // Deletion reports -1 when the layer cannot be edited.
    EXPECT_EQ(DeleteSelectedRods(d), -1);
    EXPECT_EQ(d.Project.AsBuiltRods.size(), 1u);
}

TEST_F(RodEditing, DeleteRenumbersInChainOrder)
{
    struct Row {
        std::vector<int> before;     // old numbers in array order
        std::vector<int> deleted;    // array positions
        std::vector<int> after;      // new numbers in array order
    };
    // The remaining rods are numbered 1 .. n in the order of their old numbers: 4, 1, 2, 5 become
    // 3, 1, 2, 4. The two rods numbered 2 take 2 and 3 in array order. With nothing selected the
    // count is 0 and the numbers stay.
    const Row rows[] = {
        {{1, 2, 3, 4, 5, 6, 7}, {2, 4}, {1, 2, 3, 4, 5}},
        {{1, 2, 3}, {0}, {1, 2}},
        {{4, 1, 3, 2, 5}, {2}, {3, 1, 2, 4}},
        {{1, 2, 2, 3, 4}, {4}, {1, 2, 3, 4}},
        {{3, 2, 1}, {}, {3, 2, 1}},
    };
    for (const Row& r : rows) {
        d.Project.DesignRods.clear();
        for (std::size_t i = 0; i < r.before.size(); ++i)
            fill(d.Project.DesignRods, {{r.before[i], 0.0, {int(100 * i), 0}, {int(100 * i + 92), 0}}});
        for (int i : r.deleted)
            d.Project.DesignRods[std::size_t(i)]->Selected = true;
        EXPECT_EQ(DeleteSelectedRods(d), int(r.deleted.size()));
        EXPECT_EQ(numbers(d.Project.DesignRods), r.after);
    }
}

TEST_F(RodEditing, DeletingRodOneKeepsTheChainStartAndRecomputes)
{
    fill(d.Project.DesignRods, {{1, 0.0, {0, 1000}, {92, 1000}}, {2, 10.0, {92, 1000}, {184, 954}}});
    RecalcRodChain(d);
    // The recomputed chain gives rod 2 a start distance above zero.
    EXPECT_GT(d.Project.DesignRods[1]->StartNode.Distance, 0.0);
    d.Project.DesignRods[0]->Selected = true;
    DeleteSelectedRods(d);
    ASSERT_EQ(d.Project.DesignRods.size(), 1u);
    // Rod 2 becomes rod 1, and the chain starts again at its start node.
    EXPECT_EQ(d.Project.DesignRods[0]->Number, 1);
    EXPECT_EQ(d.Project.DesignRods[0]->StartNode.Distance, 0.0);
    // Its start lies at reference y 1000, so the entry is 100 and the end drops one 10 % step from
    // it.
    EXPECT_NEAR(d.Project.DesignRods[0]->EndNode.RodElevation, 100.0 - RodVerticalStep(4.6, 10.0), 1e-12);
}

TEST_F(RodEditing, RenumberTurnsOnlyTheRodsItTurns)
{
    // Drawn from the far end: every rod runs right to left, rod 1 is leftmost.
    fill(d.Project.DesignRods, {{2, 5.0, {200, 1000}, {100, 1000}},
                        {1, 10.0, {100, 1000}, {0, 1000}},
                        {3, -5.0, {300, 1000}, {200, 1000}}});
    // Rod 1 is found at the left end, and each rod in turn is turned to run left to right with its
    // slope negated: 10 becomes -10, 5 becomes -5 and -5 becomes 5.
    ASSERT_EQ(RenumberRods(d).status, RenumberStatus::Done);
    const IntPoint starts[] = {{0, 1000}, {100, 1000}, {200, 1000}};
    const double slopes[] = {-10.0, -5.0, 5.0};
    for (int n = 1; n <= 3; ++n) {
        const TOdcinek& r = numbered(d.Project.DesignRods, n);
        EXPECT_EQ(r.StartNode.Position(), starts[n - 1]) << n;
        EXPECT_EQ(r.EndNode.X, starts[n - 1].x + 100) << n;
        EXPECT_EQ(r.Slope, slopes[n - 1]) << n;
    }
    // The distance adds the horizontal lengths: 4.6 / sqrt(1 + 0.1²) for the 10 % rod and 4.6 /
    // sqrt(1 + 0.05²) for each of the two 5 % rods.
    EXPECT_NEAR(numbered(d.Project.DesignRods, 3).EndNode.Distance, 4.6 / std::sqrt(1.01) + 2 * 4.6 / std::sqrt(1.0025),
                1e-9);

    // A chain in the right direction, numbered out of order: numbers follow
    // the chain, no rod is turned and no slope changes.
    d.Project.DesignRods.clear();
    fill(d.Project.DesignRods, {{1, 10.0, {0, 1000}, {100, 990}},
                        {2, -3.0, {200, 1000}, {300, 1010}},
                        {3, 4.0, {100, 990}, {200, 1000}}});
    RenumberRods(d);
    // The rod from x 100 to 200 is second in the chain, so it takes 2, and the rod from 200 to 300
    // takes 3.
    EXPECT_EQ(numbers(d.Project.DesignRods), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(d.Project.DesignRods[0]->Slope, 10.0);
    EXPECT_EQ(d.Project.DesignRods[1]->Slope, -3.0);
    EXPECT_EQ(d.Project.DesignRods[2]->Slope, 4.0);

    // A lone rod keeps its number, nodes and slope, run after run.
    d.Project.DesignRods.clear();
    fill(d.Project.DesignRods, {{1, 7.0, {50, 1000}, {0, 1000}}});
    RenumberRods(d);
    // The lone rod runs right to left, yet it is not turned on either run.
    RenumberRods(d);
    EXPECT_EQ(d.Project.DesignRods[0]->Slope, 7.0);
    EXPECT_EQ(d.Project.DesignRods[0]->StartNode.Position(), (IntPoint{50, 1000}));
    // The template of new rods is left alone.
    EXPECT_EQ(d.Scratch.CurrentRod.Number, 0);
}

TEST_F(RodEditing, RenumberWalkTakesTheFirstRodTouchingTheEnd)
{
    // Two rods meet the end of rod 1: the earlier in the array, touching with
    // its end, wins over a later one touching with its start; it is turned.
    fill(d.Project.DesignRods, {{1, 0.0, {0, 0}, {100, 0}},
                        {5, 8.0, {200, 50}, {100, 0}},
                        {6, 0.0, {100, 0}, {200, 0}}});
    RenumberRods(d);
    // Rod 5 comes before rod 6 in the array, so it becomes 2 and is turned to start at (100, 0),
    // with its slope 8 negated.
    EXPECT_EQ(d.Project.DesignRods[1]->Number, 2);
    EXPECT_EQ(d.Project.DesignRods[1]->StartNode.Position(), (IntPoint{100, 0}));
    EXPECT_EQ(d.Project.DesignRods[1]->Slope, -8.0);
    // Rods the walk never reaches keep number and nodes.
    EXPECT_EQ(d.Project.DesignRods[2]->Number, 6);
    EXPECT_EQ(d.Project.DesignRods[2]->StartNode.Position(), (IntPoint{100, 0}));
}

TEST_F(RodEditing, RenumberRefusesWithoutASingleRodOne)
{
    // Each of the two editable layers gets its own pair of rods.
    for (int layer : {0, 1}) {
        d.Settings.CurrentLayer = layer;
        RodLayer& rods = d.Rods(layer);
        // There is no rod numbered 1, so the renumbering is refused with the message for that
        // layer.
        fill(rods, {{2, 1.0, {0, 0}, {100, 0}}, {3, 1.0, {100, 0}, {200, 0}}});
        RenumberResult r = RenumberRods(d);
        EXPECT_EQ(r.status, RenumberStatus::NoSingleFirstRod);
        EXPECT_EQ(r.message, NoSingleFirstRodText(layer));
        rods[0]->Number = 1;
        // Two rods numbered 1 are refused as well, and nothing changes.
        rods[1]->Number = 1;
        r = RenumberRods(d);
        EXPECT_EQ(r.status, RenumberStatus::NoSingleFirstRod);
        EXPECT_EQ(numbers(rods), (std::vector<int>{1, 1}));
        EXPECT_EQ(rods[0]->Slope, 1.0);
    }
    EXPECT_EQ(NoSingleFirstRodText(0),
              QStringLiteral("Nie znaleziono żerdzi o numerze 1, lub żerdzi o numerze 1 jest więcej niż jedna."));
    EXPECT_EQ(NoSingleFirstRodText(1),
              QStringLiteral("Nie znaleziono odcinka o numerze 1 lub odcinków o numerze 1 jest więcej niż jeden."));
    // Layer 2 cannot be edited at all.
    d.Settings.CurrentLayer = 2;
    EXPECT_EQ(RenumberRods(d).status, RenumberStatus::NotEditable);
}

TEST_F(RodEditing, PointParametersShowANodeOrNothing)
{
    // Two 10 % rods on the correction layer, each 92 units across and 46 down.
    fill(d.Project.CorrectionRods, {{1, 10.0, {0, 1000}, {92, 954}}, {2, 10.0, {92, 954}, {184, 908}}});
    d.Settings.CurrentLayer = 1;
    RecalcRodChain(d);
    // The shared node: the end of rod 1 and the start of rod 2; the last hit wins.
    EXPECT_TRUE(PointParametersHover(d, 93, 955));
    EXPECT_TRUE(d.Scratch.CurrentNode.Hovered);
    // The press marks both rod nodes at the point and the current node as shown, and clears the
    // hover flag.
    ASSERT_TRUE(PointParametersPress(d, 93, 955));
    EXPECT_TRUE(d.Project.CorrectionRods[1]->StartNode.Shown);
    EXPECT_TRUE(d.Project.CorrectionRods[0]->EndNode.Shown);
    EXPECT_TRUE(d.Scratch.CurrentNode.Shown);
    EXPECT_FALSE(d.Scratch.CurrentNode.Hovered);
    const ConnectionPointTexts t = ConnectionPointValues(d.Scratch.ConnectionNode);
    // 4.6 / sqrt(1.01) is about 4.577, shown as "4.58". The drop of about 0.458 m shows as 0.46
    // and leaves 99.54 below the entry 100.
    EXPECT_EQ(t.distance, FormatFloat("0.00", 4.6 / std::sqrt(1.01)));
    EXPECT_EQ(t.entryElevation, QStringLiteral("100.00"));
    EXPECT_EQ(t.rodElevation, QStringLiteral("99.54"));
    EXPECT_EQ(t.depthBelowEntry, QStringLiteral("0.46"));

    // Beside every node: no values; the marks go, the connection node stays.
    EXPECT_FALSE(PointParametersHover(d, 500, 500));
    EXPECT_FALSE(PointParametersPress(d, 500, 500));
    EXPECT_FALSE(d.Project.CorrectionRods[1]->StartNode.Shown);
    EXPECT_FALSE(d.Scratch.CurrentNode.Shown);
    // The connection node keeps the values from the last hit.
    EXPECT_EQ(ConnectionPointValues(d.Scratch.ConnectionNode).rodElevation, QStringLiteral("99.54"));
}

} // namespace
