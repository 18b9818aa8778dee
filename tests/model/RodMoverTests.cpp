/*
 * Exercises the rod mover on the current layer of a Document. OpenRodMover sets the undo stack to
 * one opening snapshot, and each successful move or shift pushes one more onto
 * Session.RodMoveUndo; UndoRodMove pops entries but never drops the opening. Fixture helpers lay
 * numbered chains with along and RecalcRodChain, then compare node positions or by-value rod
 * copies before and after. The move item sets the step: 1 is 0.5 m, 2 is 0.1 m, 4 is a whole rod
 * and 0 is one metre. Refusals must leave both the layer and the stack as they were.
 */
#include "model/RodMover.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"

#include <gtest/gtest.h>

namespace {

// Sheet units of a length along a slope at 1:500 across and 1:100 down.
IntPoint along(double length, double slope, int sigma = 1)
{
    // Multiplying by 20 and 100 turns metres into sheet units at the two scales; a level slope
    // gets no vertical step.
    const int dx = nearest(RodHorizontalStep(length, slope) * 20.0);
    const int dy = slope == 0.0 ? 0 : nearest(RodVerticalStep(length, slope) * 100.0);
    // A positive slope makes Y fall, and sigma −1 lays the step leftwards. Going backwards along a
    // 10 % rod is therefore along(…, −10, −1).
    return {sigma * dx, slope > 0 ? -dy : dy};
}

IntPoint operator+(IntPoint a, IntPoint b) { return {a.x + b.x, a.y + b.y}; }

// Defaulted equality lets whole vectors of node pairs be checked in one assertion.
struct NodePair {
    IntPoint start, end;
    friend bool operator==(const NodePair&, const NodePair&) = default;
};

// Printing lets gtest show the pair that differs when such a check fails.
std::ostream& operator<<(std::ostream& os, const NodePair& p)
{
    return os << "(" << p.start.x << "," << p.start.y << ")-(" << p.end.x << "," << p.end.y << ")";
}

class RodMover : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 5000.0;
    }
    // A chain laid rod by rod from a start point, numbered 1 .. n in array order.
    void chain(IntPoint start, std::initializer_list<double> slopes, int sigma = 1, double rodLength = 4.6)
    {
        RodLayer& rods = d.CurrentRods();
        rods.clear();
        IntPoint p = start;
        for (double s : slopes) {
            auto r = std::make_unique<TOdcinek>();
            // Numbers run from 1 in array order, the layout the mover's numbering check accepts.
            r->Number = int(rods.size()) + 1;
            r->Slope = s;
            r->StartNode.X = p.x;
            r->StartNode.Y = p.y;
            // Each rod starts exactly where the previous one ended, so the chain is joined before
            // the mover sees it.
            p = p + along(rodLength, s, sigma);
            r->EndNode.X = p.x;
            r->EndNode.Y = p.y;
            r->UpdateMidpoint();
            rods.push_back(std::move(r));
        }
        // Computes the chain from the nodes just set, so the distances and elevations that
        // expectLayer compares match them.
        RecalcRodChain(d);
    }
    // Start and end positions of the current layer in array order, enough to compare layouts
    // without slopes or chain values.
    std::vector<NodePair> nodes() const
    {
        std::vector<NodePair> v;
        for (const auto& r : d.Rods(d.Settings.CurrentLayer))
            v.push_back({r->StartNode.Position(), r->EndNode.Position()});
        return v;
    }
    // Every value a move or an undo may touch, rod by rod.
    void expectLayer(const RodLayerSnapshot& expected)
    {
        const RodLayer& rods = d.Rods(d.Settings.CurrentLayer);
        ASSERT_EQ(rods.size(), expected.size());
        for (std::size_t i = 0; i < rods.size(); ++i) {
            const TOdcinek& a = *rods[i];
            const TOdcinek& b = expected[i];
            EXPECT_EQ(a.Number, b.Number) << i;
            // Values are compared exactly, so an undo must bring back the stored numbers bit for
            // bit.
            EXPECT_EQ(a.Slope, b.Slope) << i;
            EXPECT_EQ(a.MidX, b.MidX) << i;
            EXPECT_EQ(a.MidY, b.MidY) << i;
            // Member pointers run the same three checks over both nodes of a rod.
            for (auto node : {&TOdcinek::StartNode, &TOdcinek::EndNode}) {
                EXPECT_EQ((a.*node).Position(), (b.*node).Position()) << i;
                EXPECT_EQ((a.*node).Distance, (b.*node).Distance) << i;
                EXPECT_EQ((a.*node).RodElevation, (b.*node).RodElevation) << i;
            }
        }
    }
    // Copies rods by value, so later moves on the layer cannot change the snapshot.
    RodLayerSnapshot copy() const
    {
        RodLayerSnapshot s;
        for (const auto& r : d.Rods(d.Settings.CurrentLayer))
            s.push_back(*r);
        return s;
    }
    Document d;
};

TEST_F(RodMover, StraightChainAdvancesEveryNodeByTheStep)
{
    chain({0, 5000}, {10.0, 10.0, 10.0});
    OpenRodMover(d);
    const std::vector<NodePair> before = nodes();
    // "50 cm" both ways: no search, every node moves 0.5 m along the bore.
    for (bool toRight : {true, false}) {
        // A straight chain needs no search: every node moves by the same 0.5 m step along the
        // common slope, mirrored for the backward direction.
        const IntPoint step = along(0.5, toRight ? 10.0 : -10.0, toRight ? 1 : -1);
        ASSERT_EQ(MoveRodsAlongTrajectory(d, 1, toRight).status, RodMoveStatus::Moved);
        const std::vector<NodePair> after = nodes();
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], (NodePair{before[i].start + step, before[i].end + step})) << i;
        EXPECT_EQ(d.Project.DesignRods[0]->Number, 1);
        EXPECT_EQ(d.Project.DesignRods[0]->Slope, 10.0);
        // Undoing after each direction makes both directions start from the same layout.
        UndoRodMove(d);
    }
    // Each move was undone, so only the opening snapshot is left.
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 1u);
    EXPECT_EQ(nodes(), before);
}

TEST_F(RodMover, WholeRodStepsBothWays)
{
    chain({0, 5000}, {10.0, 0.0, -5.0});
    const RodLayerSnapshot s = copy();
    OpenRodMover(d);
    // "1 żerdź" along the numbering: rod k lies where rod k+1 lay, with its
    // slope; the last continues the old end with its own inclination.
    ASSERT_EQ(MoveRodsAlongTrajectory(d, 4, true).status, RodMoveStatus::Moved);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(d.Project.DesignRods[k]->StartNode.Position(), s[k + 1].StartNode.Position());
        EXPECT_EQ(d.Project.DesignRods[k]->EndNode.Position(), s[k + 1].EndNode.Position());
        EXPECT_EQ(d.Project.DesignRods[k]->Slope, s[k + 1].Slope);
    }
    // The last rod has no successor to take over, so it starts at the old chain end and extends it
    // by one rod of slope −5.
    EXPECT_EQ(d.Project.DesignRods[2]->StartNode.Position(), s[2].EndNode.Position());
    EXPECT_EQ(d.Project.DesignRods[2]->EndNode.Position(), s[2].EndNode.Position() + along(4.6, -5.0));
    EXPECT_EQ(d.Project.DesignRods[2]->Slope, -5.0);
    UndoRodMove(d);

    // Against the numbering: rod n lies where rod n-1 lay and rod 1 continues
    // the old entry point outwards; the numbering is back as it was.
    ASSERT_EQ(MoveRodsAlongTrajectory(d, 4, false).status, RodMoveStatus::Moved);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(d.Project.DesignRods[k]->StartNode.Position(), s[k - 1].StartNode.Position()) << k;
        EXPECT_EQ(d.Project.DesignRods[k]->EndNode.Position(), s[k - 1].EndNode.Position()) << k;
        EXPECT_EQ(d.Project.DesignRods[k]->Slope, s[k - 1].Slope) << k;
        EXPECT_EQ(d.Project.DesignRods[k]->Number, k + 1);
    }
    // Rod 1 now ends on the old entry point and runs back from it, keeping the old first slope;
    // its start is reached with slope −10 and sigma −1.
    EXPECT_EQ(d.Project.DesignRods[0]->EndNode.Position(), (IntPoint{0, 5000}));
    EXPECT_EQ(d.Project.DesignRods[0]->StartNode.Position(), (IntPoint{0, 5000}) + along(4.6, -10.0, -1));
    EXPECT_EQ(d.Project.DesignRods[0]->Slope, 10.0);
    // The first move was undone, leaving the opening plus this move.
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 2u);

    // With rods of 1.0 m, "100 cm" is a whole-rod step too.
    d.Settings.RodLength = 1.0;
    chain({0, 5000}, {10.0, 0.0}, 1, 1.0);
    const RodLayerSnapshot one = copy();
    // Here one metre equals the rod length, so the whole-rod rule applies: rod 1 takes rod 2's old
    // start and its level slope.
    MoveRodsAlongTrajectory(d, 0, true);
    EXPECT_EQ(d.Project.DesignRods[0]->StartNode.Position(), one[1].StartNode.Position());
    EXPECT_EQ(d.Project.DesignRods[0]->Slope, 0.0);
}

TEST_F(RodMover, BentChainSearchesTheEndOnTheNextRod)
{
    chain({0, 5000}, {10.0, 30.0, 0.0});
    OpenRodMover(d);
    const RodLayerSnapshot s = copy();
    ASSERT_EQ(MoveRodsAlongTrajectory(d, 2, true).status, RodMoveStatus::Moved);
    const RodLayer& r = d.Project.DesignRods;
    // Rod 1 moved by 10 cm; rod 1 ends on the old rod 2 about one rod on.
    EXPECT_EQ(r[0]->StartNode.Position(), s[0].StartNode.Position() + along(0.1, 10.0));
    // u is where the new end falls along old rod 2, as a fraction of its horizontal span. A 0.1 m
    // shift should land only a little way past its start.
    const double u = double(r[0]->EndNode.X - s[1].StartNode.X) / (s[1].EndNode.X - s[1].StartNode.X);
    EXPECT_GT(u, 0.0);
    EXPECT_LT(u, 0.2);
    // The end lies on old rod 2 itself, within 1.5 units of rounding.
    EXPECT_NEAR(r[0]->EndNode.Y, s[1].StartNode.Y + u * (s[1].EndNode.Y - s[1].StartNode.Y), 1.5);
    // The new slope is a chord between the 10 % and 30 % rods the moved rod now spans.
    EXPECT_GT(r[0]->Slope, 10.0);
    EXPECT_LT(r[0]->Slope, 30.0);
    // The chain stays joined and every rod keeps one rod length.
    for (std::size_t k = 0; k + 1 < r.size(); ++k)
        EXPECT_EQ(r[k]->EndNode.Position(), r[k + 1]->StartNode.Position());
    for (const auto& rod : r) {
        const IntPoint len = along(4.6, rod->Slope);
        EXPECT_NEAR(rod->EndNode.X - rod->StartNode.X, len.x, 1);
        EXPECT_NEAR(rod->EndNode.Y - rod->StartNode.Y, len.y, 1);
    }
}

TEST_F(RodMover, ShortBentRodsRefuseAWholeMetreAndStayExactly)
{
    d.Settings.RodLength = 0.8;
    // Rods of 0.8 m are shorter than the one-metre step, and the 40 % bend forces an end search.
    chain({0, 5000}, {10.0, 40.0, 5.0}, 1, 0.8);
    OpenRodMover(d);
    MoveRodsAlongTrajectory(d, 3, true); // one good move first, so the stack holds two
    const RodLayerSnapshot before = copy();
    ASSERT_EQ(d.Session.RodMoveUndo.size(), 2u);
    // Item 0 asks for one metre, more than a 0.8 m rod, so the mover refuses with its message.
    const RodMoveResult r = MoveRodsAlongTrajectory(d, 0, true);
    EXPECT_EQ(r.status, RodMoveStatus::Refused);
    EXPECT_EQ(r.message,
              QStringLiteral("Odległość początku pierwszej żerdzi od Punktu Wejścia musi być mniejsza niż długość żerdzi!"));
    // A refusal restores every value and pushes nothing, so the stack still holds two entries.
    expectLayer(before);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 2u);
    // Against the numbering too (the chain was turned for the move).
    EXPECT_EQ(MoveRodsAlongTrajectory(d, 0, false).status, RodMoveStatus::Refused);
    // The backward refusal must also turn the chain back, because the layer is compared exactly.
    expectLayer(before);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 2u);

    // A straight chain of such rods needs no search and moves.
    chain({0, 5000}, {10.0, 10.0, 10.0}, 1, 0.8);
    EXPECT_EQ(MoveRodsAlongTrajectory(d, 0, true).status, RodMoveStatus::Moved);
}

TEST_F(RodMover, LoneRodMovesAlongItsOwnDirection)
{
    struct Row {
        int item;
        bool toRight;
        NodePair expected;
    };
    // b is the end of one 4.6 m rod of 10 % laid from a.
    const IntPoint a{0, 5000}, b = a + along(4.6, 10.0);
    const Row rows[] = {
        {1, true, {a + along(0.5, 10.0), b + along(0.5, 10.0)}},
        {1, false, {a + along(0.5, -10.0, -1), b + along(0.5, -10.0, -1)}},
        {4, true, {b, b + along(4.6, 10.0)}},
        {4, false, {a + along(4.6, -10.0, -1), a}},
    };
    for (const Row& r : rows) {
        chain(a, {10.0});
        OpenRodMover(d);
        ASSERT_EQ(MoveRodsAlongTrajectory(d, r.item, r.toRight).status, RodMoveStatus::Moved);
        EXPECT_EQ(nodes(), std::vector<NodePair>{r.expected}) << r.item << r.toRight;
        EXPECT_EQ(d.Project.DesignRods[0]->Slope, 10.0);
        EXPECT_EQ(d.Project.DesignRods[0]->Number, 1);
        // OpenRodMover resets the stack to its opening on every row, so one move leaves two
        // entries.
        EXPECT_EQ(d.Session.RodMoveUndo.size(), 2u);
    }
}

TEST_F(RodMover, NumberingAndDirectionRefusals)
{
    struct Row {
        std::vector<int> numbers;
        const char* message;
    };
    // Numbering must start at 1 and go up by one with no gap or repeat. A first rod other than 1,
    // a gap or a repeat each gets refused.
    const Row rows[] = {
        {{2, 3, 4}, "Nie znaleziono żerdzi o numerze 1. Przenumeruj żerdzie."},
        {{1, 2, 4}, nullptr},
        {{1, 2, 2}, nullptr},
    };
    for (const Row& r : rows) {
        chain({0, 5000}, {10.0, 10.0, 10.0});
        OpenRodMover(d);
        for (std::size_t i = 0; i < r.numbers.size(); ++i)
            d.Project.DesignRods[i]->Number = r.numbers[i];
        const RodLayerSnapshot before = copy();
        const RodMoveResult res = MoveRodsAlongTrajectory(d, 1, true);
        EXPECT_EQ(res.status, RodMoveStatus::Refused);
        EXPECT_TRUE(res.message.endsWith(QStringLiteral("Przenumeruj żerdzie."))) << res.message.toStdString();
        if (r.message)
            EXPECT_EQ(res.message, QString::fromUtf8(r.message));
        expectLayer(before);
        // Only the opening snapshot remains, because the refusal pushed nothing.
        EXPECT_EQ(d.Session.RodMoveUndo.size(), 1u);
    }

    // A chain that turns back: rod 2 runs against the travel.
    chain({0, 5000}, {10.0});
    auto back = std::make_unique<TOdcinek>(*d.Project.DesignRods[0]);
    back->Number = 2;
    back->Slope = 5.0;
    back->StartNode = d.Project.DesignRods[0]->EndNode;
    // The second rod runs 90 units back leftwards, against the rightward travel.
    back->EndNode.X = back->StartNode.X - 90;
    back->EndNode.Y = back->StartNode.Y - 20;
    d.Project.DesignRods.push_back(std::move(back));
    OpenRodMover(d);
    const RodLayerSnapshot before = copy();
    // The step reaches rod 2, which runs backwards, so the move is refused with the against-travel
    // text.
    const RodMoveResult res = MoveRodsAlongTrajectory(d, 2, true);
    EXPECT_EQ(res.status, RodMoveStatus::Refused);
    EXPECT_EQ(res.message, NextRodAgainstTravelText());
    expectLayer(before);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 1u);
}

TEST_F(RodMover, VerticalNextRodNeedsNoDivisionByZero)
{
    chain({0, 5000}, {10.0});
    auto down = std::make_unique<TOdcinek>(*d.Project.DesignRods[0]);
    down->Number = 2;
    // A slope of 1e6 with zero horizontal span makes rod 2 plumb, so a search along it cannot
    // divide by its width.
    down->Slope = 1e6;
    down->StartNode = d.Project.DesignRods[0]->EndNode;
    down->EndNode.X = down->StartNode.X;
    down->EndNode.Y = down->StartNode.Y - 460;
    d.Project.DesignRods.push_back(std::move(down));
    OpenRodMover(d);
    ASSERT_EQ(MoveRodsAlongTrajectory(d, 2, true).status, RodMoveStatus::Moved);
    const RodLayer& r = d.Project.DesignRods;
    EXPECT_TRUE(std::isfinite(r[0]->Slope));
    EXPECT_GT(r[0]->Slope, 10.0);
    EXPECT_EQ(r[0]->EndNode.Position(), r[1]->StartNode.Position());
    // The new end stays on the plumb rod, at the old joint's X of about 92 and further down.
    EXPECT_NEAR(r[0]->EndNode.X, 92, 1);
    EXPECT_LT(r[0]->EndNode.Y, 4954);
}

TEST_F(RodMover, FourShiftsInSheetUnits)
{
    // The shifts read a metre text: 1 m is 100 units vertically at 1:100 and 20 units horizontally
    // at 1:500, negated when asked.
    chain({100, 5000}, {10.0, 0.0});
    OpenRodMover(d);
    struct Row {
        bool vertical, negate;
        IntPoint by;
    };
    const Row rows[] = {
        {true, false, {0, 100}}, {true, true, {0, -100}}, {false, false, {20, 0}}, {false, true, {-20, 0}}};
    for (const Row& r : rows) {
        const std::vector<NodePair> before = nodes();
        const RodMoveResult res = r.vertical ? ShiftRodsVertically(d, QStringLiteral("1,0"), r.negate)
                                             : ShiftRodsHorizontally(d, QStringLiteral("1,0"), r.negate);
        ASSERT_EQ(res.status, RodMoveStatus::Moved);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(nodes()[i], (NodePair{before[i].start + r.by, before[i].end + r.by}));
        // The midpoint is recomputed from the shifted nodes.
        EXPECT_EQ(d.Project.DesignRods[1]->MidX, nearest((d.Project.DesignRods[1]->StartNode.X + d.Project.DesignRods[1]->EndNode.X) * 0.5));
    }
    // The opening plus four shifts.
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 5u);
    // The chain follows: the entry level rose and fell with the layer.
    EXPECT_NEAR(d.Project.DesignRods[0]->StartNode.EntryElevation, 100.0, 1e-12);
    // A bad number moves nothing and pushes nothing; an empty one pushes a snapshot.
    const RodMoveResult bad = ShiftRodsVertically(d, QStringLiteral("1,0m"), false);
    EXPECT_EQ(bad.status, RodMoveStatus::NotANumber);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 5u);
    ShiftRodsHorizontally(d, QString(), false);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 6u);
}

TEST_F(RodMover, UndoWalksBackToTheOpeningAndStaysThere)
{
    chain({0, 5000}, {10.0, 20.0, 0.0});
    OpenRodMover(d);
    const RodLayerSnapshot opening = copy();
    // Three successful moves of different kinds, each pushing one snapshot.
    MoveRodsAlongTrajectory(d, 2, true);
    ShiftRodsVertically(d, QStringLiteral("0,5"), true);
    ShiftRodsHorizontally(d, QStringLiteral("2"), false);
    ASSERT_EQ(d.Session.RodMoveUndo.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(UndoRodMove(d));
    expectLayer(opening);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 1u);
    // Undo at the opening still returns true and leaves the stack at one entry.
    EXPECT_TRUE(UndoRodMove(d));
    expectLayer(opening);
    EXPECT_EQ(d.Session.RodMoveUndo.size(), 1u);

    // Undo brings back the whole layer: a rod appended meanwhile goes.
    MoveRodsAlongTrajectory(d, 3, true);
    d.Project.DesignRods.push_back(std::make_unique<TOdcinek>());
    UndoRodMove(d);
    expectLayer(opening);

    // Undo does not restore the copy of Projekt into Korekta.
    MoveRodsAlongTrajectory(d, 3, true);
    d.Settings.CurrentLayer = 1;
    chain({0, 0}, {5.0});
    const RodLayerSnapshot korekta = copy();
    // The snapshots were taken on layer 0, so undo with layer 1 current returns false and leaves
    // that layer as laid.
    EXPECT_FALSE(UndoRodMove(d));
    expectLayer(korekta);

    // Opened on an empty layer, the stack stays but restores nothing.
    d.Settings.CurrentLayer = 2;
    OpenRodMover(d);
    d.Settings.CurrentLayer = 0;
    const RodLayerSnapshot projekt = copy();
    EXPECT_FALSE(UndoRodMove(d));
    expectLayer(projekt);
    // Realizacja and empty layers never move, without a message.
    d.Settings.CurrentLayer = 2;
    const RodMoveResult none = MoveRodsAlongTrajectory(d, 1, true);
    EXPECT_EQ(none.status, RodMoveStatus::NothingToMove);
    EXPECT_TRUE(none.message.isEmpty());
}

TEST_F(RodMover, TurnChainTurnsEveryRodAndTheNumbering)
{
    chain({0, 5000}, {10.0, -4.0, 0.0});
    const RodLayerSnapshot s = copy();
    // Turning keeps each rod at its index but swaps its nodes, negates its slope and reverses the
    // numbering.
    TurnChain(d.Project.DesignRods);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.Project.DesignRods[i]->Number, 3 - int(i));
        EXPECT_EQ(d.Project.DesignRods[i]->StartNode.Position(), s[i].EndNode.Position());
        EXPECT_EQ(d.Project.DesignRods[i]->Slope, -s[i].Slope);
    }
    // A second turn restores every value exactly.
    TurnChain(d.Project.DesignRods);
    expectLayer(s);
    // A lone rod is turned as well.
    chain({0, 5000}, {10.0});
    TurnChain(d.Project.DesignRods);
    EXPECT_EQ(d.Project.DesignRods[0]->Slope, -10.0);
    EXPECT_EQ(d.Project.DesignRods[0]->Number, 1);
    EXPECT_EQ(d.Project.DesignRods[0]->EndNode.Position(), (IntPoint{0, 5000}));
}

} // namespace
