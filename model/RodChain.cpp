/*
 * Fills the level, depth and distance values of every node of the Projekt and Korekta layers by
 * walking each layer in chain order, meaning ascending rod number. RecalcRodChain stores each
 * layer's start Y and entry elevation in Settings, and ReadTerrainElevations reads them back, so
 * the recalculation has to run first. Terrain levels come from interpolating the terrain drawing's
 * polylines at each node's x. The same file also clears selection flags, resets the scratch
 * objects and provides the disc tests used to pick rods and nodes.
 */
#include "model/RodChain.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <cmath>

double RodHorizontalStep(double length, double slope)
{
    const double t = slope / 100.0;
    // Example: length 4.6 at slope 0 gives 4.6, and at slope 100 gives 4.6 / sqrt(2), about 3.25.
    return length / std::sqrt(1.0 + t * t);
}

double RodVerticalStep(double length, double slope)
{
    const double t = slope / 100.0;
    // The slope is squared, so the result is positive for both signs, which is why depthAfter
    // chooses between adding and subtracting. At slope 0 the division gives infinity and the
    // result is 0.
    return length / std::sqrt(1.0 + 1.0 / (t * t));
}

namespace {

// Depth below entry after a rod: deeper for a descending rod, shallower for a
// rising one; a level rod or one without a finite slope keeps it.
double depthAfter(double depth, double rodLength, double slope)
{
    // A NaN or infinite slope would make the step non-finite, so the depth is kept.
    if (!std::isfinite(slope))
        return depth;
    if (slope > 0)
        return depth + RodVerticalStep(rodLength, slope);
    if (slope < 0)
        return depth - RodVerticalStep(rodLength, slope);
    return depth;
}

void setNodeDepths(TWezel& node, double entryElevation, double depth)
{
    node.RodElevation = entryElevation - depth;
    node.DepthBelowEntry = depth;
    // This uses the TerrainElevation the node already holds. It only becomes current once
    // ReadTerrainElevations has run.
    node.DepthBelowTerrain = node.TerrainElevation - entryElevation + depth;
}

void recalcLayer(RodLayer& rods, double& startY, double& entryElevation, const Document& doc)
{
    if (rods.empty())
        return;
    // The start Y and entry elevation are taken from the rod numbered 1 only when such a rod
    // exists. Otherwise the values stored in Settings are used as they are.
    const int first = FindFirstRodIndex(rods);
    if (first >= 0) {
        const double y1 = rods[std::size_t(first)]->StartNode.Y;
        startY = y1;
        entryElevation = doc.Project.ReferenceElevation - (doc.Project.ReferenceY - y1) * doc.Settings.VerticalScale / 10000.0;
    }
    const double E = entryElevation;
    double D = 0.0;
    double S = doc.Settings.StartChainage;
    // Distance starts at StartChainage and depth at 0. Each rod's start node takes the running
    // values and its end node the values after the rod, so a chain reads continuously. Example:
    // RodLength 4.6 with slopes 0 and then 100 gives distances 0, 4.6, 7.85 and depths 0, 0, 3.25.
    // Rods left out of the walk order keep their old values.
    for (std::size_t i : ChainWalkOrder(rods)) {
        TOdcinek& rod = *rods[i];
        const double s = rod.Slope;
        rod.StartNode.EntryElevation = E;
        rod.EndNode.EntryElevation = E;
        rod.StartNode.Distance = S;
        if (std::isfinite(s))
            S += RodHorizontalStep(doc.Settings.RodLength, s);
        rod.EndNode.Distance = S;
        setNodeDepths(rod.StartNode, E, D);
        D = depthAfter(D, doc.Settings.RodLength, s);
        setNodeDepths(rod.EndNode, E, D);
    }
}

void readLayerTerrain(RodLayer& rods, double startY, double entryElevation, bool roundValues, const Document& doc)
{
    if (rods.empty())
        return;
    const double E = entryElevation;
    auto terrainOf = [&](TWezel& node) {
        const double v = TerrainSheetYAt(doc.Project.TerrainDrawing, node.X, roundValues);
        // A missing terrain value gives a level of 0. A value within one sheet unit of the start Y
        // is taken as the entry elevation. Otherwise the value is scaled: startY 500, v 600,
        // VerticalScale 100, E 100 gives 100 * 100 / 10000 + 100 = 101.
        if (v == MissingTerrainValue)
            node.TerrainElevation = 0.0;
        else if (std::fabs(v - startY) < 1.0)
            node.TerrainElevation = E;
        else
            node.TerrainElevation = (v - startY) * doc.Settings.VerticalScale / 10000.0 + E;
    };
    // Every rod is visited here, not only those in the walk order, so rods outside the numbering
    // also get a terrain level.
    for (auto& rod : rods)
        terrainOf(rod->StartNode);
    for (auto& rod : rods)
        terrainOf(rod->EndNode);

    const int first = FindFirstRodIndex(rods);
    // The starting depth is the gap between the stored start Y and rod 1's start, converted to
    // metres. It is 0 when the two agree, as they do right after RecalcRodChain.
    double D = first >= 0 ? (startY - rods[std::size_t(first)]->StartNode.Y) * doc.Settings.VerticalScale / 10000.0 : 0.0;
    for (std::size_t i : ChainWalkOrder(rods)) {
        TOdcinek& rod = *rods[i];
        rod.StartNode.DepthBelowTerrain = rod.StartNode.TerrainElevation - E + D;
        D = depthAfter(D, doc.Settings.RodLength, rod.Slope);
        rod.EndNode.DepthBelowTerrain = rod.EndNode.TerrainElevation - E + D;
    }
}

std::int64_t roundedX(const DPunkt& p)
{
    return nearest64(p.x);
}

} // namespace

std::vector<std::size_t> ChainWalkOrder(const RodLayer& rods)
{
    // Counting sort by number: linear, and stable, so equal numbers keep array order.
    const std::size_t count = rods.size();
    // With count + 2 slots, counting number n into n + 1 and then taking running sums leaves
    // start[n] as the first output slot for n. Example: numbers {2, 1, 2} give start [0, 0, 1, 3,
    // 3] and order [1, 0, 2].
    std::vector<std::size_t> start(count + 2, 0);
    for (const auto& rod : rods) {
        const std::int64_t n = rod->Number;
        if (n >= 1 && std::uint64_t(n) <= count)
            ++start[std::size_t(n) + 1];
    }
    for (std::size_t n = 1; n < start.size(); ++n)
        start[n] += start[n - 1];
    std::vector<std::size_t> order(start.back());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t n = rods[i]->Number;
        if (n >= 1 && std::uint64_t(n) <= count)
            order[start[std::size_t(n)]++] = i;
    }
    return order;
}

int FindRodIndexNumbered(const RodLayer& rods, int number)
{
    // Searching from the back makes the last matching index win.
    for (std::size_t i = rods.size(); i-- > 0;) {
        if (rods[i]->Number == number)
            return int(i);
    }
    return -1;
}

int FindFirstRodIndex(const RodLayer& rods)
{
    return FindRodIndexNumbered(rods, 1);
}

double TerrainSheetYAt(const GGrafika& terrain, std::int32_t x, bool roundValues)
{
    double v = MissingTerrainValue;
    auto take = [&](double value) { v = roundValues ? double(nearest64(value)) : value; };
    const std::int64_t xi = x;
    for (const GElement& e : terrain.Elements) {
        // Right is exclusive, so an x on an element's right bound is skipped for that element.
        if (xi < e.Bounds.Left || xi >= e.Bounds.Right)
            continue;
        const auto& p = e.Points;
        // take overwrites v, so the last match wins. Within an element the order is exact
        // vertices, then rising segments, then falling ones, and later elements override earlier
        // ones.
        for (const DPunkt& q : p) {
            if (roundedX(q) == xi)
                take(q.y);
        }
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            const DPunkt& a = p[k];
            const DPunkt& b = p[k + 1];
            // The strict inequalities leave segment ends to the vertex pass. Example: a (0, 100),
            // b (10, 200), x 4 gives 100 + 100 * 4 / 10 = 140.
            if (roundedX(a) < xi && xi < roundedX(b))
                take(a.y + (b.y - a.y) * (double(x) - a.x) / (b.x - a.x));
        }
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            const DPunkt& a = p[k];
            const DPunkt& b = p[k + 1];
            if (roundedX(b) < xi && xi < roundedX(a))
                take(b.y + (a.y - b.y) * (double(x) - b.x) / (a.x - b.x));
        }
    }
    return v;
}

void RecalcRodChain(Document& doc)
{
    recalcLayer(doc.Project.DesignRods, doc.Settings.DesignStartY, doc.Settings.DesignEntryElevation, doc);
    recalcLayer(doc.Project.CorrectionRods, doc.Settings.CorrectionStartY, doc.Settings.CorrectionEntryElevation, doc);
}

void ReadTerrainElevations(Document& doc)
{
    // When TerrainDefined is false, the terrain levels and depths below terrain keep their earlier
    // values.
    if (!doc.Project.TerrainDefined)
        return;
    // Projekt rounds the terrain y to whole sheet units, Korekta does not.
    readLayerTerrain(doc.Project.DesignRods, doc.Settings.DesignStartY, doc.Settings.DesignEntryElevation, true, doc);
    readLayerTerrain(doc.Project.CorrectionRods, doc.Settings.CorrectionStartY, doc.Settings.CorrectionEntryElevation, false, doc);
}

void DeselectAllRods(Document& doc)
{
    auto clearRod = [](TOdcinek& rod) {
        rod.Hovered = false;
        rod.Selected = false;
        rod.Active = false;
    };
    auto clearNode = [](TWezel& node) {
        node.Shown = false;
        node.Hovered = false;
    };
    for (int layer = 0; layer < RodLayerCount; ++layer) {
        for (auto& rod : doc.Rods(layer)) {
            clearRod(*rod);
            clearNode(rod->StartNode);
            clearNode(rod->EndNode);
        }
    }
    // The scratch rod and node are not part of any layer, so they are cleared separately.
    clearRod(doc.Scratch.CurrentRod);
    clearNode(doc.Scratch.CurrentNode);
}

void ResetCurrentObjects(Document& doc)
{
    doc.Scratch.CurrentNode.Zeruj(doc.Paint.DefaultObjectColor);
    doc.Scratch.CurrentRod.Zeruj(doc.Paint.DefaultObjectColor);
    doc.Scratch.EditElement.Reset();
}

namespace {

bool pointInDisc(double cx, double cy, double baseRadius, std::int32_t x, std::int32_t y, double zoom)
{
    // Example: a base of 36 at zoom 2 gives 18; at zoom 20 it gives 1.8, which is raised to 3.
    double r = baseRadius / zoom;
    if (!(r >= 3.0))  // also a NaN radius
        r = 3.0;
    // Beyond this the disc covers every 32-bit point anyway.
    r = std::min(r, 1e10);
    return PointInEllipseRegion(nearest64(cx - r), nearest64(cy - r), nearest64(cx + r), nearest64(cy + r), x, y);
}

} // namespace

bool PointNearRodMidpoint(const TOdcinek& rod, std::int32_t x, std::int32_t y, double zoom)
{
    return pointInDisc(rod.MidX, rod.MidY, 36.0, x, y, zoom);
}

bool PointNearPoint(IntPoint centre, std::int32_t x, std::int32_t y, double zoom)
{
    return pointInDisc(centre.x, centre.y, 14.0, x, y, zoom);
}
