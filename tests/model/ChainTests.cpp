/*
 * Tests for the rod chain. RecalcRodChain walks each layer's rods by number from 1, not by array
 * position, and builds every node's distance and depth below entry from the rod's slope and a
 * fixed 4.6 length, with the entry elevation taken from the reference elevation and rod 1's start
 * y. ReadTerrainElevations then fills each node's terrain elevation and depth below terrain from
 * TerrainSheetYAt on the terrain drawing, so the tests call it after RecalcRodChain. The last
 * tests cover clearing selection flags, resetting the current objects and the pick radii at
 * different zooms.
 */
#include "model/RodChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Tolerance for values computed by sums of square roots, where exact equality would fail on
// rounding.
constexpr double Tol = 1e-9;

// Slope is in percent. The walk takes distances and depths from the slope and rod length, not from
// these coordinates: rods from (0, 0) to (1, 1) still advance 4.6 when level.
std::unique_ptr<TOdcinek> makeRod(int number, double slope, IntPoint a, IntPoint b)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = number;
    rod->Slope = slope;
    rod->StartNode.X = a.x;
    rod->StartNode.Y = a.y;
    rod->EndNode.X = b.x;
    rod->EndNode.Y = b.y;
    return rod;
}

// Bounds are passed in rather than computed from the points, so a test can set the box
// TerrainSheetYAt checks a node's x against independently of the vertices.
GElement terrainPolyline(std::vector<DPunkt> points, ElementBounds bounds)
{
    GElement e;
    e.Reset();
    e.Kind = ekPolyline;
    e.Points = std::move(points);
    e.Bounds = bounds;
    return e;
}

// Field order matches the aggregate initialisers below: distance, depth below entry, rod
// elevation, terrain elevation, depth below terrain.
struct Expected {
    double distance, depthBelowEntry, rodElevation, terrainElevation, depthBelowTerrain;
};

void expectNode(const TWezel& n, const Expected& e, const std::string& what)
{
    EXPECT_NEAR(n.Distance, e.distance, Tol) << what;
    EXPECT_NEAR(n.DepthBelowEntry, e.depthBelowEntry, Tol) << what;
    EXPECT_NEAR(n.RodElevation, e.rodElevation, Tol) << what;
    EXPECT_NEAR(n.TerrainElevation, e.terrainElevation, Tol) << what;
    EXPECT_NEAR(n.DepthBelowTerrain, e.depthBelowTerrain, Tol) << what;
}

// Throws instead of returning a null reference, so a rod the walk lost fails the test loudly.
const TOdcinek& rodNumbered(const RodLayer& rods, int number)
{
    for (const auto& r : rods) {
        if (r->Number == number)
            return *r;
    }
    throw std::runtime_error("no such rod");
}

// A bore of four rods: descending 10 %, level, rising 5 %, descending 20 %,
// under a terrain polyline that ends at x 400 (the last node lies beyond it).
class FourRodBore : public ::testing::Test {
protected:
    // Sheet y grows upwards, at 0.01 m per unit (100 / 10000): rod 1 starts at y 1200, 200 units
    // above the reference y 1000, so the entry lies 2 m above the reference elevation of 100.
    void SetUp() override
    {
        doc.Project.ReferenceElevation = 100.0;
        doc.Project.ReferenceY = 1000.0;
        doc.Settings.StartChainage = 10.0;
        auto fill = [](RodLayer& layer, std::initializer_list<int> order) {
            for (int number : order) {
                switch (number) {
                case 1: layer.push_back(makeRod(1, 10.0, {100, 1200}, {192, 1154})); break;
                case 2: layer.push_back(makeRod(2, 0.0, {192, 1154}, {284, 1154})); break;
                case 3: layer.push_back(makeRod(3, -5.0, {284, 1154}, {376, 1177})); break;
                case 4: layer.push_back(makeRod(4, 20.0, {376, 1177}, {468, 1089})); break;
                }
            }
        };
        // Both layers get the same rods in different shuffled array orders; equal results in both
        // show the walk follows the numbers.
        fill(doc.Project.DesignRods, {3, 1, 4, 2});
        fill(doc.Project.CorrectionRods, {2, 4, 1, 3});
        // The terrain's right bound is x 400, so rod 4's end at x 468 finds no terrain.
        doc.Project.TerrainDrawing.Elements.push_back(terrainPolyline(
            {DPunkt{0, 1300}, DPunkt{150, 1310}, DPunkt{400, 1250.4}}, ElementBounds{0, 1250, 400, 1310}));
        // Without this flag ReadTerrainElevations leaves terrain values alone (see
        // WithoutTerrainNothingIsRead).
        doc.Project.TerrainDefined = true;
    }

    Document doc;
};

} // namespace

TEST_F(FourRodBore, EveryNodeMatchesTheHandComputation)
{
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);

    // Fixed rod length in metres. At 10 %, h1 = 4.6 / 1.00499 = 4.5772 and v1 = 0.4577.
    const double L = 4.6;
    // Horizontal step L / sqrt(1 + (s/100)^2), vertical step L / sqrt(1 + 1/(s/100)^2).
    const double h1 = L / std::sqrt(1.01), v1 = L / std::sqrt(101.0);      // +10 %
    // A level rod puts its whole length into horizontal distance and none into depth.
    const double h2 = L;                                                   // level
    const double h3 = L / std::sqrt(1.0025), v3 = L / std::sqrt(401.0);    // -5 %
    const double h4 = L / std::sqrt(1.04), v4 = L / std::sqrt(26.0);       // +20 %
    // Entry level from the reference: 100 - (1000 - 1200) * 100 / 10000.
    const double E = 102.0;
    // Exact comparison holds because (1000 - 1200) * 100 / 10000 is exactly -2.
    EXPECT_EQ(doc.Settings.DesignEntryElevation, E);
    // The design start y is copied from rod 1's start node.
    EXPECT_EQ(doc.Settings.DesignStartY, 1200.0);
    EXPECT_EQ(doc.Settings.CorrectionEntryElevation, E);

    // Distances start at the configured start chainage of 10. Depths grow downwards, so the rising
    // rod 3 subtracts v3.
    const double S0 = 10.0, S1 = S0 + h1, S2 = S1 + h2, S3 = S2 + h3, S4 = S3 + h4;
    const double D0 = 0.0, D1 = v1, D2 = v1, D3 = v1 - v3, D4 = v1 - v3 + v4;

    // Terrain y at the node x: the vertex or the interpolation on the polyline.
    // Projekt rounds it to whole sheet units, Korekta keeps it.
    const double yKorekta[5] = {
        1300.0 + 10.0 * 100.0 / 150.0,          // x 100: 1306.67
        1310.0 - 59.6 * 42.0 / 250.0,           // x 192: 1299.9872
        1310.0 - 59.6 * 134.0 / 250.0,          // x 284: 1278.0544
        1310.0 - 59.6 * 226.0 / 250.0,          // x 376: 1256.1216
        -1000.0,                                // x 468: beyond the line
    };
    // Design values are the Korekta values rounded to whole sheet units, e.g. 1306.67 becomes
    // 1307.
    const double yProjekt[5] = {1307.0, 1300.0, 1278.0, 1256.0, -1000.0};
    // A y of -1000 marks missing terrain and maps to elevation 0. Otherwise y 1307 gives (107) *
    // 0.01 + 102 = 103.07.
    auto terrainLevel = [&](double y) { return y == -1000.0 ? 0.0 : (y - 1200.0) * 100.0 / 10000.0 + E; };

    const double S[5] = {S0, S1, S2, S3, S4};
    const double D[5] = {D0, D1, D2, D3, D4};
    // Layer 0 is the design rods (rounded terrain), layer 1 the correction rods (unrounded).
    for (int layer : {0, 1}) {
        const RodLayer& rods = doc.Rods(layer);
        const double* ys = layer == 0 ? yProjekt : yKorekta;
        for (int k = 1; k <= 4; ++k) {
            const TOdcinek& rod = rodNumbered(rods, k);
            for (int end : {0, 1}) {
                // Rod k runs from node k - 1 to node k, so each inner node is checked twice, once
                // as an end and once as the next rod's start.
                const int j = k - 1 + end;
                const double te = terrainLevel(ys[j]);
                // Rod elevation is E - D, and depth below terrain is terrain elevation minus rod
                // elevation. For example, rod 1's design end gives 103 - 102 + 0.4577 = 1.4577.
                const Expected want{S[j], D[j], E - D[j], te, te - E + D[j]};
                const TWezel& node = end ? rod.EndNode : rod.StartNode;
                expectNode(node, want, "layer " + std::to_string(layer) + " rod " + std::to_string(k) + (end ? " end" : " start"));
                // Every node carries the layer's entry elevation, not only the first.
                EXPECT_EQ(node.EntryElevation, E);
            }
        }
    }

    // The node beyond the terrain line: no terrain, depth below terrain -E + D.
    const TWezel& last = rodNumbered(doc.Project.DesignRods, 4).EndNode;
    // Missing terrain still goes through the depth formula with elevation 0, giving a negative
    // depth -E + D4.
    EXPECT_EQ(last.TerrainElevation, 0.0);
    EXPECT_NEAR(last.DepthBelowTerrain, -E + D4, Tol);
    // The level rod keeps the depth and spans exactly one rod length.
    const TOdcinek& level = rodNumbered(doc.Project.DesignRods, 2);
    EXPECT_EQ(level.StartNode.RodElevation, level.EndNode.RodElevation);
    // The level rod's horizontal span is exactly L, checked tighter than Tol.
    EXPECT_NEAR(level.EndNode.Distance - level.StartNode.Distance, 4.6, 1e-12);
    // The rounding difference between the layers at x 192.
    EXPECT_NEAR(rodNumbered(doc.Project.DesignRods, 1).EndNode.TerrainElevation, 103.0, Tol);
    // 102.999872 = (1299.9872 - 1200) * 0.01 + 102; the design layer's 1300 gives exactly 103.
    EXPECT_NEAR(rodNumbered(doc.Project.CorrectionRods, 1).EndNode.TerrainElevation, 102.999872, Tol);
}

// The third, as-built layer is left alone by both passes. Its preset node values survive, and its
// entry elevation stays at the default 0.
TEST_F(FourRodBore, AsBuiltRodsAreNotTouched)
{
    auto asBuilt = makeRod(1, 10.0, {100, 1200}, {192, 1154});
    asBuilt->StartNode.Distance = 77.0;
    asBuilt->EndNode.RodElevation = 55.0;
    asBuilt->EndNode.TerrainElevation = 66.0;
    asBuilt->EndNode.DepthBelowTerrain = 11.0;
    doc.Project.AsBuiltRods.push_back(std::move(asBuilt));
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    const TOdcinek& r = *doc.Project.AsBuiltRods[0];
    EXPECT_EQ(r.StartNode.Distance, 77.0);
    EXPECT_EQ(r.EndNode.RodElevation, 55.0);
    EXPECT_EQ(r.EndNode.TerrainElevation, 66.0);
    EXPECT_EQ(r.EndNode.DepthBelowTerrain, 11.0);
    EXPECT_EQ(r.StartNode.EntryElevation, 0.0);
}

// With TerrainDefined false, neither the terrain elevation (preset 5.5) nor the depth below
// terrain computed by RecalcRodChain is overwritten.
TEST_F(FourRodBore, WithoutTerrainNothingIsRead)
{
    doc.Project.TerrainDefined = false;
    for (auto& r : doc.Project.DesignRods)
        r->StartNode.TerrainElevation = 5.5;
    RecalcRodChain(doc);
    const double before = rodNumbered(doc.Project.DesignRods, 3).StartNode.DepthBelowTerrain;
    ReadTerrainElevations(doc);
    EXPECT_EQ(rodNumbered(doc.Project.DesignRods, 3).StartNode.TerrainElevation, 5.5);
    EXPECT_EQ(rodNumbered(doc.Project.DesignRods, 3).StartNode.DepthBelowTerrain, before);
}

// ReadTerrainElevations takes rod 1's current start y, not the DesignStartY stored by the earlier
// RecalcRodChain. Moving it to 1250 shifts every depth by (1200 - 1250) * 100 / 10000 = -0.5.
TEST_F(FourRodBore, DepthBelowTerrainFollowsAMovedFirstRod)
{
    RecalcRodChain(doc);
    // The first rod's start moved 50 sheet units up since the chain was computed:
    // the terrain depths start from (Y0 - y1) * VS / 10000 = -0.5.
    for (auto& r : doc.Project.DesignRods) {
        if (r->Number == 1)
            r->StartNode.Y = 1250;
    }
    ReadTerrainElevations(doc);
    const TOdcinek& first = rodNumbered(doc.Project.DesignRods, 1);
    EXPECT_NEAR(first.StartNode.DepthBelowTerrain, first.StartNode.TerrainElevation - 102.0 - 0.5, Tol);
    EXPECT_NEAR(first.EndNode.DepthBelowTerrain,
                first.EndNode.TerrainElevation - 102.0 - 0.5 + 4.6 / std::sqrt(101.0), Tol);
}

// The end point (92, -46) does not enter the result. Drop 4.6 / sqrt(101) = 0.4577 and run 4.6 /
// sqrt(1.01) = 4.5772 both follow from the 10 % slope alone.
TEST(RodChain, SlopeOfTenPercent)
{
    Document doc;
    doc.Project.DesignRods.push_back(makeRod(1, 10.0, {0, 0}, {92, -46}));
    RecalcRodChain(doc);
    const TOdcinek& r = *doc.Project.DesignRods[0];
    EXPECT_NEAR(r.StartNode.RodElevation - r.EndNode.RodElevation, 0.4577, 1e-4);
    EXPECT_NEAR(r.EndNode.Distance - r.StartNode.Distance, 4.5772, 1e-4);
}

// The walk stops at the first missing number: with no rod 3, rod 4 keeps its preset 999 and -7.
TEST(RodChain, GapsDuplicatesAndAMissingFirstRod)
{
    Document doc;
    doc.Project.ReferenceElevation = 50.0;
    // Numbers 1, 2 and 4 in a layer of three: rod 4 is never visited.
    doc.Project.DesignRods.push_back(makeRod(4, 10.0, {0, 0}, {1, 1}));
    doc.Project.DesignRods.push_back(makeRod(2, 0.0, {0, 0}, {1, 1}));
    doc.Project.DesignRods.push_back(makeRod(1, 0.0, {0, 0}, {1, 1}));
    doc.Project.DesignRods[0]->EndNode.Distance = 999.0;
    doc.Project.DesignRods[0]->EndNode.RodElevation = -7.0;
    RecalcRodChain(doc);
    EXPECT_EQ(doc.Project.DesignRods[0]->EndNode.Distance, 999.0);
    EXPECT_EQ(doc.Project.DesignRods[0]->EndNode.RodElevation, -7.0);
    // Rods 1 and 2 are both level, 4.6 each, from the default start chainage of 0.
    EXPECT_NEAR(doc.Project.DesignRods[1]->EndNode.Distance, 9.2, Tol);

    // Two rods numbered 1: the last one in the array gives the entry; both are
    // walked in array order and continue the same running depth and distance.
    Document dup;
    // Entry is the default reference elevation plus (200 - 100) * 0.01 = 1.0, taken from the
    // second rod 1, which is the last one in the array.
    dup.Project.ReferenceY = 100.0;
    dup.Project.DesignRods.push_back(makeRod(1, 10.0, {0, 300}, {1, 1}));
    dup.Project.DesignRods.push_back(makeRod(1, 10.0, {0, 200}, {1, 1}));
    RecalcRodChain(dup);
    EXPECT_EQ(dup.Settings.DesignStartY, 200.0);
    EXPECT_NEAR(dup.Settings.DesignEntryElevation, 1.0, Tol);
    const double h = 4.6 / std::sqrt(1.01), v = 4.6 / std::sqrt(101.0);
    EXPECT_NEAR(dup.Project.DesignRods[0]->EndNode.Distance, h, Tol);
    EXPECT_NEAR(dup.Project.DesignRods[1]->StartNode.Distance, h, Tol);
    EXPECT_NEAR(dup.Project.DesignRods[1]->EndNode.Distance, 2 * h, Tol);
    EXPECT_NEAR(dup.Project.DesignRods[1]->EndNode.DepthBelowEntry, 2 * v, Tol);

    // No rod numbered 1: start y and entry elevation keep their values, and the
    // walk still starts at number 1 with depth 0.
    Document none;
    // Preset values that the walk must keep, because no rod 1 exists to replace them.
    none.Settings.CorrectionStartY = 321.0;
    none.Settings.CorrectionEntryElevation = 12.5;
    none.Project.CorrectionRods.push_back(makeRod(2, 10.0, {0, 0}, {1, 1}));
    none.Project.CorrectionRods.push_back(makeRod(3, 0.0, {0, 0}, {1, 1}));
    none.Project.CorrectionRods.push_back(makeRod(7, 0.0, {0, 0}, {1, 1}));
    RecalcRodChain(none);
    EXPECT_EQ(none.Settings.CorrectionStartY, 321.0);
    EXPECT_EQ(none.Settings.CorrectionEntryElevation, 12.5);
    EXPECT_EQ(none.Project.CorrectionRods[0]->StartNode.DepthBelowEntry, 0.0);
    // With depth 0 at the first walked node, its rod elevation equals the kept entry elevation
    // 12.5.
    EXPECT_EQ(none.Project.CorrectionRods[0]->StartNode.RodElevation, 12.5);
    // Rods 2 and 3 are consecutive, so rod 3's end depth is rod 2's drop v at 10 %. Rod 7 is never
    // reached.
    EXPECT_NEAR(none.Project.CorrectionRods[1]->EndNode.DepthBelowEntry, v, Tol);
}

TEST(RodChain, NonFiniteSlopeDoesNotSpread)
{
    // NaN and both infinities are each tried. The bad rod must add no distance or depth, and later
    // rods must stay finite.
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        Document doc;
        doc.Project.DesignRods.push_back(makeRod(1, 10.0, {0, 0}, {1, 1}));
        doc.Project.DesignRods.push_back(makeRod(2, bad, {0, 0}, {1, 1}));
        doc.Project.DesignRods.push_back(makeRod(3, -10.0, {0, 0}, {1, 1}));
        RecalcRodChain(doc);
        const TOdcinek& mid = *doc.Project.DesignRods[1];
        EXPECT_EQ(mid.EndNode.Distance, mid.StartNode.Distance);
        EXPECT_EQ(mid.EndNode.DepthBelowEntry, mid.StartNode.DepthBelowEntry);
        const TWezel& end = doc.Project.DesignRods[2]->EndNode;
        EXPECT_TRUE(std::isfinite(end.Distance) && std::isfinite(end.RodElevation)
                    && std::isfinite(end.DepthBelowTerrain));
        // +10 % then -10 %: back at the entry level.
        EXPECT_NEAR(end.DepthBelowEntry, 0.0, 1e-12);
    }
}

// 300 rods with seeded random slopes rounded to 0.1 %, every seventh one level. The fixed seed
// makes any failure reproducible.
TEST(RodChain, ArrayOrderDoesNotMatter)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> slope(-30, 30);
    Document sorted, shuffled;
    const int n = 300;
    for (int k = 1; k <= n; ++k) {
        const double s = k % 7 == 0 ? 0.0 : std::round(slope(rng) * 10) / 10;
        sorted.Project.DesignRods.push_back(makeRod(k, s, {k * 92, 5000 - k}, {(k + 1) * 92, 5000 - k - 1}));
        shuffled.Project.DesignRods.push_back(makeRod(k, s, {k * 92, 5000 - k}, {(k + 1) * 92, 5000 - k - 1}));
    }
    std::shuffle(shuffled.Project.DesignRods.begin(), shuffled.Project.DesignRods.end(), rng);
    for (Document* d : {&sorted, &shuffled}) {
        d->Project.ReferenceY = 4000;
        d->Project.ReferenceElevation = 80;
        RecalcRodChain(*d);
    }
    for (const auto& r : shuffled.Project.DesignRods) {
        // Sorted rods were pushed in number order, so index Number - 1 finds the twin. Exact
        // equality shows the arithmetic runs in the same order whatever the array order.
        const TOdcinek& twin = *sorted.Project.DesignRods[std::size_t(r->Number - 1)];
        EXPECT_EQ(r->EndNode.Distance, twin.EndNode.Distance);
        EXPECT_EQ(r->EndNode.RodElevation, twin.EndNode.RodElevation);
        EXPECT_EQ(r->StartNode.DepthBelowEntry, twin.StartNode.DepthBelowEntry);
    }
    // ChainWalkOrder returns array indices in the order the walk visits them, which here is every
    // rod by rising number.
    const auto order = ChainWalkOrder(shuffled.Project.DesignRods);
    ASSERT_EQ(order.size(), std::size_t(n));
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(shuffled.Project.DesignRods[order[std::size_t(k)]]->Number, k + 1);
}

// TerrainSheetYAt takes a drawing, an x, and whether to round the result to whole sheet units.
TEST(RodChain, TerrainValueRules)
{
    GGrafika t;
    // Right edge excluded: a node at x 400 gets nothing from this element.
    t.Elements.push_back(terrainPolyline({DPunkt{0, 100}, DPunkt{400, 300}}, ElementBounds{0, 100, 400, 300}));
    // The x test is half open, [left, right), so x 400 at the right bound and x -1 left of it both
    // miss.
    EXPECT_EQ(TerrainSheetYAt(t, 400, false), MissingTerrainValue);
    EXPECT_EQ(TerrainSheetYAt(t, -1, false), MissingTerrainValue);
    EXPECT_EQ(TerrainSheetYAt(t, 0, false), 100.0);
    // Linear interpolation gives 100 + 200 * 399 / 400 = 299.5.
    EXPECT_EQ(TerrainSheetYAt(t, 399, false), 100.0 + 200.0 * 399 / 400);
    EXPECT_EQ(TerrainSheetYAt(t, 399, true), 300.0);  // 299.5 rounds to the even 300

    // A line drawn leftwards is interpolated from its second point.
    GGrafika back;
    // For a line drawn leftwards, x 200 gives 50 + 100 * (300 - 200) / 200 = 100 and x 150 gives
    // 125.
    back.Elements.push_back(terrainPolyline({DPunkt{300, 50}, DPunkt{100, 150}}, ElementBounds{100, 50, 300, 150}));
    EXPECT_EQ(TerrainSheetYAt(back, 200, false), 100.0);
    EXPECT_EQ(TerrainSheetYAt(back, 150, false), 125.0);

    // The last hit wins: a later element overrides an earlier one.
    t.Elements.push_back(terrainPolyline({DPunkt{100, 900}, DPunkt{200, 900}}, ElementBounds{100, 900, 200, 900}));
    EXPECT_EQ(TerrainSheetYAt(t, 150, false), 900.0);
    EXPECT_EQ(TerrainSheetYAt(t, 250, false), 225.0);

    // Tests use the rounded point x, the values the unrounded coordinates.
    GGrafika r;
    // Vertices at 9.6 and 20.4 match nodes at 10 and 20 by rounded x. The midpoint uses true x: 10
    // + 30 * 5.4 / 10.8 = 25.
    r.Elements.push_back(terrainPolyline({DPunkt{9.6, 10}, DPunkt{20.4, 40}}, ElementBounds{0, 0, 30, 40}));
    EXPECT_EQ(TerrainSheetYAt(r, 10, false), 10.0);
    EXPECT_EQ(TerrainSheetYAt(r, 20, false), 40.0);
    EXPECT_NEAR(TerrainSheetYAt(r, 15, false), 10 + 30 * (15 - 9.6) / 10.8, 1e-12);
}

// Level rods at the reference y, so entry elevation and rod elevation are both 20.
TEST(RodChain, TerrainEdgeValues)
{
    Document doc;
    doc.Project.TerrainDefined = true;
    doc.Project.ReferenceY = 500;
    doc.Project.ReferenceElevation = 20;
    doc.Project.CorrectionRods.push_back(makeRod(1, 0.0, {10, 500}, {102, 500}));
    doc.Project.DesignRods.push_back(makeRod(1, 0.0, {10, 500}, {102, 500}));
    // Korekta: a terrain point less than one sheet unit from the start y gives
    // exactly the entry level; a vertex at y -1000 counts as missing.
    doc.Project.TerrainDrawing.Elements.push_back(
        terrainPolyline({DPunkt{0, 500.6}, DPunkt{10, 500.6}, DPunkt{102, -1000}, DPunkt{200, -1000}},
                        ElementBounds{0, -1000, 200, 501}));
    // The correction end at x 102 lands on the -1000 vertex, so terrain is 0 and depth below
    // terrain is 0 - 20 + 0 = -20.
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
    const TOdcinek& k = *doc.Project.CorrectionRods[0];
    EXPECT_EQ(k.StartNode.TerrainElevation, 20.0);
    EXPECT_EQ(k.EndNode.TerrainElevation, 0.0);
    EXPECT_EQ(k.EndNode.DepthBelowTerrain, -20.0);
    // Projekt rounds 500.6 to 501: one unit above the start, 0.01 m.
    EXPECT_NEAR(doc.Project.DesignRods[0]->StartNode.TerrainElevation, 20.01, Tol);
}

// Each of the three layers gets a rod with every hover, selection and active flag set, plus node
// flags, so the test can check that all layers and the scratch objects are cleared.
TEST(RodChain, DeselectAndResetCurrentObjects)
{
    Document doc;
    for (int layer = 0; layer < 3; ++layer) {
        auto r = makeRod(1, 0, {0, 0}, {1, 1});
        r->Hovered = r->Selected = r->Active = true;
        r->StartNode.Shown = r->EndNode.Hovered = true;
        doc.Rods(layer).push_back(std::move(r));
    }
    doc.Scratch.CurrentRod.Active = doc.Scratch.CurrentRod.Selected = true;
    doc.Scratch.CurrentNode.Shown = doc.Scratch.CurrentNode.Hovered = true;
    DeselectAllRods(doc);
    for (int layer = 0; layer < 3; ++layer) {
        const TOdcinek& r = *doc.Rods(layer)[0];
        EXPECT_FALSE(r.Hovered || r.Selected || r.Active) << layer;
        EXPECT_FALSE(r.StartNode.Shown || r.EndNode.Hovered) << layer;
    }
    EXPECT_FALSE(doc.Scratch.CurrentRod.Active || doc.Scratch.CurrentRod.Selected);
    EXPECT_FALSE(doc.Scratch.CurrentNode.Shown || doc.Scratch.CurrentNode.Hovered);

    // Values ResetCurrentObjects must clear. The colour is set to 0x0000FF rather than zero.
    doc.Scratch.CurrentNode.X = 5;
    doc.Scratch.CurrentRod.Number = 3;
    doc.Scratch.CurrentRod.EndNode.Y = 9;
    doc.Scratch.EditElement.Kind = ekLine;
    ResetCurrentObjects(doc);
    EXPECT_EQ(doc.Scratch.CurrentNode.X, 0);
    EXPECT_EQ(doc.Scratch.CurrentNode.Color, 0x0000FFu);
    EXPECT_EQ(doc.Scratch.CurrentRod.Number, 0);
    EXPECT_EQ(doc.Scratch.CurrentRod.EndNode.Y, 0);
    EXPECT_EQ(doc.Scratch.CurrentRod.Color, 0x0000FFu);
    EXPECT_EQ(doc.Scratch.EditElement.Kind, ekNone);
}

// The node pick radius is 14 sheet units at zoom 1 and scales with 1 / zoom, with a floor of 3. A
// radius r hits offsets -r .. r - 1.
TEST(RodChain, PickRadii)
{
    struct Case {
        double zoom;
        int inside;   // largest offset to the right that hits
        int outside;  // first offset to the left that misses
    };
    // Disc of radius r: the cells -r .. r - 1 along an axis.
    const Case nodeCases[] = {
        {1.0, 13, -15},   // 14
        {0.5, 27, -29},   // 28
        {10.0, 2, -4},    // 1.4 is raised to 3
        {1e9, 2, -4},
    };
    for (const Case& c : nodeCases) {
        EXPECT_TRUE(PointNearPoint({100, 100}, 100 + c.inside, 100, c.zoom)) << c.zoom;
        EXPECT_FALSE(PointNearPoint({100, 100}, 100 + c.inside + 1, 100, c.zoom)) << c.zoom;
        EXPECT_TRUE(PointNearPoint({100, 100}, 100 + c.outside + 1, 100, c.zoom)) << c.zoom;
        EXPECT_FALSE(PointNearPoint({100, 100}, 100 + c.outside, 100, c.zoom)) << c.zoom;
    }
    TOdcinek rod;
    rod.MidX = -40;
    rod.MidY = 70;
    EXPECT_TRUE(PointNearRodMidpoint(rod, -40, 70 + 35, 1.0));
    EXPECT_FALSE(PointNearRodMidpoint(rod, -40, 70 + 36, 1.0));
    EXPECT_TRUE(PointNearRodMidpoint(rod, -40 - 36, 70, 1.0));
    // The midpoint radius is 36 at zoom 1; at zoom 12 it is 3, which hits offset 2 and misses
    // offset 3.
    EXPECT_TRUE(PointNearRodMidpoint(rod, -40 + 2, 70, 12.0));  // 36 / 12 = 3
    EXPECT_FALSE(PointNearRodMidpoint(rod, -40 + 3, 70, 12.0));
    // A zoom of 0 or below, or not a number, neither crashes nor wraps.
    EXPECT_TRUE(PointNearPoint({0, 0}, 2000000000, -2000000000, 0.0));
    EXPECT_TRUE(PointNearPoint({0, 0}, 2, 0, -1.0));
    EXPECT_FALSE(PointNearPoint({0, 0}, 3, 0, -1.0));
    EXPECT_TRUE(PointNearPoint({0, 0}, 2, 0, std::nan("")));
}
