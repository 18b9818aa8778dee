/*
 * Moves the rods of the current layer along their own chain or by a fixed shift, and keeps an undo
 * stack of layer snapshots in the Document's session. A trajectory move works on a copy of the
 * layer ordered by rod number. The copy is turned round when rod 1 points against the travel,
 * relaid by TrajectoryMove and turned back, and only then written over the layer. The Document
 * entry points test the layer, push the snapshot taken before the move, and recompute the chain
 * and terrain levels.
 */
#include "model/RodMover.h"

#include "drawing/Numbers.h"
#include "model/Distances.h"
#include "model/RodChain.h"

#include <algorithm>
#include <cmath>

namespace {

// The metres of items 0 .. 3 of the step list; item 4, one whole rod, has no entry and is taken
// from the rod length.
constexpr double StepMetres[RodMoveStepCount - 1] = {1.0, 0.5, 0.1, 0.05};

// A layer's rods by number: byNumber[k] is rod k + 1. Empty when the numbers
// are not exactly 1 .. n.
std::vector<TOdcinek*> rodsByNumber(std::vector<TOdcinek*>& rods)
{
    // Each slot may be filled only once: a number below 1, above the rod count or already seen
    // empties the result. Rods a, b, c numbered 2, 1, 3 give the slots b, a, c.
    std::vector<TOdcinek*> byNumber(rods.size(), nullptr);
    for (TOdcinek* r : rods) {
        if (r->Number < 1 || std::size_t(r->Number) > rods.size() || byNumber[std::size_t(r->Number - 1)])
            return {};
        byNumber[std::size_t(r->Number - 1)] = r;
    }
    return byNumber;
}

// Number k of n becomes n + 1 - k, so with n = 3 rods 1 and 3 change places and 2 stays. The slope
// changes sign because it is measured in the travel direction.
void turnChain(std::vector<TOdcinek*>& rods)
{
    const auto n = std::int32_t(rods.size());
    for (TOdcinek* r : rods) {
        r->Number = n + 1 - r->Number;
        r->SwapNodes();
        r->Slope = -r->Slope;
    }
}

// Relays a chain held by number (m_rods[0] is rod 1) in the travel direction m_sigma. It writes
// through the pointers, so the caller hands it a copy it can throw away on a refusal.
class TrajectoryMove {
public:
    TrajectoryMove(std::vector<TOdcinek*> byNumber, bool toRight, const RodMoveScales& scales)
        : m_rods(std::move(byNumber)), m_sigma(toRight ? 1 : -1), m_scales(scales),
          m_hUnit(10000.0 / scales.horizontalScale), m_vUnit(10000.0 / scales.verticalScale)
    {
    }

    TrajectoryMoveStatus wholeRods()
    {
        std::vector<TOdcinek> before;
        for (TOdcinek* r : m_rods)
            before.push_back(*r);
        const std::size_t n = m_rods.size();
        for (std::size_t k = 0; k < n; ++k) {
            TOdcinek& rod = *m_rods[k];
            // Each rod moves forward by one rod: it starts at its own old end and takes the old
            // end and slope of the next rod. The last rod is continued one rod length along its
            // own slope.
            rod.StartNode.Odpisz(before[k].EndNode);
            if (k + 1 < n) {
                rod.EndNode.Odpisz(before[k + 1].EndNode);
                rod.Slope = before[k + 1].Slope;
            } else {
                rod.EndNode.Odpisz(rod.StartNode);
                advance(rod.EndNode, m_scales.rodLength, rod.Slope);
            }
            rod.UpdateMidpoint();
        }
        return TrajectoryMoveStatus::Moved;
    }

    TrajectoryMoveStatus partRod(double step)
    {
        std::vector<TOdcinek> before;
        for (TOdcinek* r : m_rods)
            before.push_back(*r);
        // Only rod 1 is shifted by the step; the loop below then relays its end and the ends of
        // all later rods from the new starts.
        TOdcinek& first = *m_rods.front();
        advance(first.StartNode, step, first.Slope);
        advance(first.EndNode, step, first.Slope);
        first.UpdateMidpoint();
        const std::size_t n = m_rods.size();
        if (n == 1)
            return TrajectoryMoveStatus::Moved;
        for (std::size_t k = 0; k < n; ++k) {
            TOdcinek& rod = *m_rods[k];
            // Exactly equal slopes mean the chain runs straight on, so this rod is laid at one rod
            // length. At a bend its end is searched on the next rod's old position, so the chain
            // keeps to the old trajectory.
            if (k + 1 == n || rod.Slope == m_rods[k + 1]->Slope) {
                rod.EndNode.X = rod.StartNode.X;
                rod.EndNode.Y = rod.StartNode.Y;
                advance(rod.EndNode, m_scales.rodLength, rod.Slope);
            } else {
                const TrajectoryMoveStatus s = endOnNextRod(rod, before[k + 1]);
                if (s != TrajectoryMoveStatus::Moved)
                    return s;
            }
            rod.UpdateMidpoint();
            if (k + 1 < n) {
                // The next rod starts where this one now ends, keeping the chain joined before
                // that rod is handled.
                m_rods[k + 1]->StartNode.Odpisz(rod.EndNode);
                m_rods[k + 1]->UpdateMidpoint();
            }
        }
        return TrajectoryMoveStatus::Moved;
    }

private:
    // A node advanced by a length (m) along a slope in the travel direction.
    void advance(TWezel& node, double length, double slope) const
    {
        // The horizontal step is rounded to whole sheet units and taken in the travel direction. A
        // positive slope subtracts the vertical step from Y and a negative one adds it; a zero or
        // NaN slope leaves Y as it is.
        const std::int64_t dx = nearest64(RodHorizontalStep(length, slope) * m_hUnit);
        node.X = AddSaturated(node.X, m_sigma * dx);
        if (slope != 0.0 && !std::isnan(slope)) {
            const std::int64_t dy = nearest64(RodVerticalStep(length, slope) * m_vUnit);
            node.Y = AddSaturated(node.Y, slope > 0 ? -dy : dy);
        }
    }

    // Slope (per cent, descending in the travel direction) from a to b.
    double slopeBetween(double ax, double ay, double bx, double by) const
    {
        // The 10000 of both unit conversions cancels. With sigma 1, a = (0, 100), b = (90, 80),
        // vertical scale 100 and horizontal scale 500: 20 * 100 * 100 / (90 * 500) = 4.44 per
        // cent, a fall of 0.2 m over 4.5 m.
        return (ay - by) * m_scales.verticalScale * 100.0 / (m_sigma * (bx - ax) * m_scales.horizontalScale);
    }

    // The end and slope of rod k found on the next rod as it lay: candidates
    // walk along it in tenths of a sheet unit until rod k, laid at one rod
    // length towards the candidate, reaches it.
    TrajectoryMoveStatus endOnNextRod(TOdcinek& rod, const TOdcinek& next)
    {
        const TWezel& a = rod.StartNode;
        const double b0x = next.StartNode.X, b0y = next.StartNode.Y;
        const double b1x = next.EndNode.X, b1y = next.EndNode.Y;
        const bool vertical = b1x == b0x;
        std::int64_t m = 0;
        double yDirection = 0.0;
        if (!vertical) {
            // The number of candidates in tenths of a unit along x. A next rod from x 1000 to 1090
            // gives 900 when travelling right, but -900, a refusal, when travelling left.
            m = 10 * (std::int64_t(next.EndNode.X) - next.StartNode.X) * m_sigma;
            if (m < 0)
                return TrajectoryMoveStatus::NextRodAgainstTravel;
        } else {
            // No x to walk along: walk along y instead.
            m = 10 * std::llabs(std::int64_t(next.EndNode.Y) - next.StartNode.Y);
            yDirection = b1y > b0y ? 1.0 : -1.0;
        }
        m = std::min(m, MaxMoveSearchCandidates);
        double previousF = 0.0;
        double e = 0.0;
        for (std::int64_t j = 0; j <= m; ++j) {
            double cx = b0x, cy = b0y;
            // j / 10 rather than 0.1 j: whole sheet units are then hit exactly.
            if (!vertical) {
                cx = b0x + m_sigma * (double(j) / 10.0);
                cy = b0y + (cx - b0x) * (b1y - b0y) / (b1x - b0x);
            } else {
                cy = b0y + yDirection * (double(j) / 10.0);
            }
            const double f = RealPointDistance(DPunkt{double(a.X), double(a.Y)}, DPunkt{cx, cy});
            // e is the change of distance between successive candidates. It stays 0 until a
            // previous distance is known, so the first candidate stops the search only if it
            // already lies one rod length away.
            if (previousF != 0.0)
                e = std::fabs(f - previousF);
            // A candidate straight above or below the start would make slopeBetween divide by
            // zero.
            if (cx == double(a.X))
                return TrajectoryMoveStatus::StartWithinNextRod;
            rod.Slope = slopeBetween(a.X, a.Y, cx, cy);
            rod.EndNode.X = a.X;
            rod.EndNode.Y = a.Y;
            advance(rod.EndNode, m_scales.rodLength, rod.Slope);
            const double reach = IntPointDistance(a.Position(), rod.EndNode.Position());
            // The search stops at the first candidate at least one rod length away, or at one
            // nearer to the rod's reach than a single candidate step. If no candidate qualifies,
            // the rod keeps the slope and end of the last one tried.
            if (e > std::fabs(f - reach) || f >= reach) {
                // The slope the rounded end really has (a steep one may round to no run).
                if (rod.EndNode.X != a.X)
                    rod.Slope = slopeBetween(a.X, a.Y, rod.EndNode.X, rod.EndNode.Y);
                break;
            }
            previousF = f;
        }
        return TrajectoryMoveStatus::Moved;
    }

    std::vector<TOdcinek*> m_rods; // by number
    int m_sigma;
    RodMoveScales m_scales;
    double m_hUnit, m_vUnit;
};

std::vector<TOdcinek*> pointers(RodLayer& rods)
{
    std::vector<TOdcinek*> p;
    p.reserve(rods.size());
    for (auto& r : rods)
        p.push_back(r.get());
    return p;
}

std::vector<TOdcinek*> pointers(RodLayerSnapshot& rods)
{
    std::vector<TOdcinek*> p;
    p.reserve(rods.size());
    for (auto& r : rods)
        p.push_back(&r);
    return p;
}

RodLayerSnapshot snapshotOf(const RodLayer& rods)
{
    RodLayerSnapshot s;
    s.reserve(rods.size());
    for (const auto& r : rods)
        s.push_back(*r);
    return s;
}

// The layer becomes the snapshot, rod for rod with every field.
void restore(RodLayer& rods, const RodLayerSnapshot& s)
{
    // Shrinking drops the extra rods, and growing adds empty slots that are allocated below; the
    // rod order follows the snapshot.
    rods.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!rods[i])
            rods[i] = std::make_unique<TOdcinek>();
        *rods[i] = s[i];
    }
}

bool movableLayer(const Document& doc)
{
    return IsEditableRodLayer(doc.Settings.CurrentLayer) && !doc.Rods(doc.Settings.CurrentLayer).empty();
}

// Pushes a snapshot of the current layer; a stack of another layer is dropped first.
void pushSnapshot(Document& doc, RodLayerSnapshot snapshot)
{
    RodMoveUndoStack& stack = doc.Session.RodMoveUndo;
    // Snapshots of different layers never mix: a push on another layer discards the older history.
    if (stack.Layer != doc.Settings.CurrentLayer) {
        stack.clear();
        stack.Layer = doc.Settings.CurrentLayer;
    }
    stack.push_back(std::move(snapshot));
}

void recomputeChain(Document& doc)
{
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
}

RodMoveResult shiftLayer(Document& doc, const QString& metres, bool negate, bool vertical)
{
    RodMoveResult result;
    double h = 0.0;
    if (!TryStrToFloatAnySep(metres, h)) {
        result.status = RodMoveStatus::NotANumber;
        result.badText = metres;
        return result;
    }
    if (negate)
        h = -h;
    if (movableLayer(doc)) {
        pushSnapshot(doc, snapshotOf(doc.CurrentRods()));
        // Metres are turned into sheet units: 1 m is 100 units at a vertical scale of 100 and 20
        // units at a horizontal scale of 500.
        const int d = nearest(h * 10000.0 / (vertical ? doc.Settings.VerticalScale : doc.Settings.HorizontalScale));
        ShiftRods(doc.CurrentRods(), vertical ? 0 : d, vertical ? d : 0);
        doc.MarkProjectChanged();
        result.status = RodMoveStatus::Moved;
    }
    // The chain is recomputed even when nothing moved; only a parse failure returns without
    // recomputing.
    recomputeChain(doc);
    return result;
}

} // namespace

QString RodMoveStepText(int item)
{
    switch (item) {
    case 1:
        return QStringLiteral("50 cm");
    case 2:
        return QStringLiteral("10 cm");
    case 3:
        return QStringLiteral("5 cm");
    case 4:
        return QStringLiteral("1 żerdź");
    default:
        return QStringLiteral("100 cm");
    }
}

double RodMoveStepOf(int item, double rodLength)
{
    // Returning the rod length itself lets MoveAlongTrajectory's exact comparison choose the
    // whole-rod move.
    if (item == RodMoveStepCount - 1)
        return rodLength;
    return item >= 0 && item < RodMoveStepCount - 1 ? StepMetres[item] : StepMetres[0];
}

QString NoFirstRodText() { return QStringLiteral("Nie znaleziono żerdzi o numerze 1. Przenumeruj żerdzie."); }

QString BadNumberingText()
{
    return QStringLiteral("Numery żerdzi nie biegną kolejno od 1 (brakuje numerów lub się powtarzają). "
                          "Przenumeruj żerdzie.");
}

QString StartWithinNextRodText()
{
    return QStringLiteral("Odległość początku pierwszej żerdzi od Punktu Wejścia musi być mniejsza niż długość żerdzi!");
}

QString NextRodAgainstTravelText()
{
    return QStringLiteral("Trajektoria zawraca: żerdzi nie można przesunąć w tym kierunku.");
}

QString TrajectoryMoveText(TrajectoryMoveStatus status)
{
    switch (status) {
    case TrajectoryMoveStatus::Moved:
        return {};
    case TrajectoryMoveStatus::NoFirstRod:
        return NoFirstRodText();
    case TrajectoryMoveStatus::BadNumbering:
        return BadNumberingText();
    case TrajectoryMoveStatus::StartWithinNextRod:
        return StartWithinNextRodText();
    case TrajectoryMoveStatus::NextRodAgainstTravel:
        return NextRodAgainstTravelText();
    }
    return {};
}

void TurnChain(RodLayer& rods)
{
    std::vector<TOdcinek*> p = pointers(rods);
    turnChain(p);
}

TrajectoryMoveStatus MoveAlongTrajectory(RodLayer& rods, double step, bool toRight, const RodMoveScales& scales)
{
    // This is checked first, so an empty layer also gets NoFirstRod rather than BadNumbering.
    if (std::none_of(rods.begin(), rods.end(), [](const auto& r) { return r->Number == 1; }))
        return TrajectoryMoveStatus::NoFirstRod;
    // The move works on a copy, so that a refusal leaves the layer untouched.
    RodLayerSnapshot work = snapshotOf(rods);
    std::vector<TOdcinek*> p = pointers(work);
    std::vector<TOdcinek*> byNumber = rodsByNumber(p);
    if (byNumber.empty())
        return TrajectoryMoveStatus::BadNumbering;

    const TOdcinek& first = *byNumber.front();
    // Rod 1's direction decides the chain's; a vertical rod 1 counts as rightwards.
    const bool chainRightwards = !(first.EndNode.X < first.StartNode.X);
    const bool turned = chainRightwards != toRight;
    if (turned) {
        turnChain(p);
        byNumber = rodsByNumber(p);
    }
    TrajectoryMove move(byNumber, toRight, scales);
    const TrajectoryMoveStatus status = step == scales.rodLength ? move.wholeRods() : move.partRod(step);
    if (status != TrajectoryMoveStatus::Moved)
        return status;
    if (turned)
        turnChain(p);
    // Every rod of the layer, moved or not, is overwritten from the copy in array order.
    restore(rods, work);
    return status;
}

void ShiftRods(RodLayer& rods, std::int32_t dx, std::int32_t dy)
{
    for (auto& r : rods) {
        for (TWezel* node : {&r->StartNode, &r->EndNode}) {
            node->X = AddSaturated(node->X, dx);
            node->Y = AddSaturated(node->Y, dy);
        }
        r->UpdateMidpoint();
    }
}

void OpenRodMover(Document& doc)
{
    RodMoveUndoStack& stack = doc.Session.RodMoveUndo;
    if (!movableLayer(doc)) {
        // The snapshots are kept, but layer -1 is what UndoRodMove and pushSnapshot now compare
        // with the current layer.
        stack.Layer = -1;
        return;
    }
    stack.clear();
    stack.Layer = doc.Settings.CurrentLayer;
    // The stack starts with the layer as it was on opening. UndoRodMove never pops this bottom
    // snapshot, so repeated undo keeps returning to it.
    stack.push_back(snapshotOf(doc.CurrentRods()));
}

RodMoveResult MoveRodsAlongTrajectory(Document& doc, int stepItem, bool toRight)
{
    RodMoveResult result;
    if (!movableLayer(doc)) {
        recomputeChain(doc);
        return result;
    }
    RodLayer& rods = doc.CurrentRods();
    // The snapshot is taken before the move but pushed only after success, so a refusal leaves the
    // undo stack unchanged.
    RodLayerSnapshot before = snapshotOf(rods);
    const RodMoveScales scales{doc.Settings.RodLength, doc.Settings.HorizontalScale, doc.Settings.VerticalScale};
    const TrajectoryMoveStatus status =
        MoveAlongTrajectory(rods, RodMoveStepOf(stepItem, doc.Settings.RodLength), toRight, scales);
    if (status != TrajectoryMoveStatus::Moved) {
        result.status = RodMoveStatus::Refused;
        result.message = TrajectoryMoveText(status);
        return result;
    }
    pushSnapshot(doc, std::move(before));
    recomputeChain(doc);
    doc.MarkProjectChanged();
    result.status = RodMoveStatus::Moved;
    return result;
}

RodMoveResult ShiftRodsVertically(Document& doc, const QString& metres, bool down)
{
    return shiftLayer(doc, metres, down, true);
}

RodMoveResult ShiftRodsHorizontally(Document& doc, const QString& metres, bool left)
{
    return shiftLayer(doc, metres, left, false);
}

bool UndoRodMove(Document& doc)
{
    RodMoveUndoStack& stack = doc.Session.RodMoveUndo;
    if (stack.empty())
        return false;
    // Only the layer the stack was made from is overwritten, and only while it is editable; the
    // chain is not recomputed here.
    const bool restores = IsEditableRodLayer(doc.Settings.CurrentLayer) && stack.Layer == doc.Settings.CurrentLayer;
    if (restores) {
        restore(doc.CurrentRods(), stack.back());
        doc.MarkProjectChanged();
    }
    if (stack.size() > 1)
        stack.pop_back();
    return restores;
}
