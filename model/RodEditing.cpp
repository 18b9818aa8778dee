/*
 * Rod editing on the current layer, driven by the view. Selection runs in three steps:
 * RodSelectPress records the start and toggles the rods under the click, RodSelectDrag records the
 * end and shows the band, and RodSelectRelease applies the box or a clearing click, then copies
 * the selected rods and summarizes them. ApplyRodEdit, DeleteSelectedRods and RenumberRods change
 * slopes, geometry or numbers; they end by recomputing the chain and terrain and marking the
 * project changed. The user sees each slope negated from its stored value, in the hover text, the
 * summary and the edit panel alike. The point-parameter functions pick a node and copy it into the
 * scratch nodes for display.
 */
#include "model/RodEditing.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/RodTool.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Rods count as connected only when their node positions are exactly equal.
bool samePosition(const TWezel& a, const TWezel& b) { return a.X == b.X && a.Y == b.Y; }

bool editableLayerWithRods(const Document& doc)
{
    return IsEditableRodLayer(doc.Settings.CurrentLayer) && !doc.Rods(doc.Settings.CurrentLayer).empty();
}

// Turns a rod round: its nodes change places and its slope, which is measured
// from start to end, changes sign.
void turnRound(TOdcinek& rod)
{
    rod.SwapNodes();
    rod.Slope = -rod.Slope;
}

void recomputeChain(Document& doc)
{
    // This order is needed: the terrain read depends on the start Y and entry elevation set by the
    // recalculation.
    RecalcRodChain(doc);
    ReadTerrainElevations(doc);
}

// Rebuilds the selected rods at the slope (or their own one when slope is
// empty), in chain order; a selected rod starting at the rebuilt end follows.
void rebuildSelectedSlopes(const Document& doc, RodLayer& rods, std::optional<double> slope)
{
    const double spanX = RodSpanX(doc.Settings);
    const double spanY = RodSpanY(doc.Settings);
    // Walking in chain order lets a rebuilt end move the following rod's start before that rod is
    // rebuilt. Rods numbered outside 1 .. count are not rebuilt.
    for (std::size_t i : ChainWalkOrder(rods)) {
        TOdcinek& r = *rods[i];
        if (!r.Selected)
            continue;
        TOdcinek* next = nullptr;
        // If several selected rods start at this end, the last one in the array is the one that
        // follows.
        for (auto& m : rods)
            if (m.get() != &r && m->Selected && samePosition(m->StartNode, r.EndNode))
                next = m.get();
        if (slope)
            r.Slope = *slope;
        // Example: Slope -100 gives an angle of 45 degrees, so dx = spanX * 0.707 and dy = spanY *
        // 0.707. A rod whose end X equals its start X counts as leftward and is rebuilt with -dx.
        const double angle = std::atan(-r.Slope / 100.0);
        const std::int64_t dx = nearest64(spanX * std::cos(angle));
        const std::int64_t dy = nearest64(spanY * std::sin(angle));
        const bool rightwards = r.EndNode.X > r.StartNode.X;
        r.EndNode.X = AddSaturated(r.StartNode.X, rightwards ? dx : -dx);
        r.EndNode.Y = AddSaturated(r.StartNode.Y, dy);
        r.UpdateMidpoint();
        // Only the following rod's start moves here. If that rod was already passed in the walk,
        // its end stays where it was.
        if (next) {
            next->StartNode.X = r.EndNode.X;
            next->StartNode.Y = r.EndNode.Y;
        }
    }
}

} // namespace

QString DifferentValuesText() { return QStringLiteral("różne"); }

// ---------------------------------------------------------------- selection

RodSelectionSummary SummarizeSelectedRods(const std::vector<TOdcinek>& selected)
{
    RodSelectionSummary s;
    s.count = int(selected.size());
    if (selected.empty())
        return s;
    bool numbersDiffer = false;
    bool slopesDiffer = false;
    for (std::size_t i = 1; i < selected.size(); ++i) {
        // Comparing neighbours is enough: the flags end up true exactly when not all values are
        // equal.
        numbersDiffer = numbersDiffer || selected[i].Number != selected[i - 1].Number;
        slopesDiffer = slopesDiffer || selected[i].Slope != selected[i - 1].Slope;
    }
    s.numberText = numbersDiffer ? DifferentValuesText() : FormatFloat("0", selected.front().Number);
    // Slope is shown negated: a stored -2.5 appears as "2.5".
    s.slopeText = slopesDiffer ? DifferentValuesText() : FormatFloat("0.0", -selected.front().Slope);
    // Only the number field gets locked when the values differ. The slope can still be applied,
    // and "różne" then keeps each rod's own slope.
    s.numberEditable = !numbersDiffer;
    return s;
}

QString RodSelectHover(Document& doc, int x, int y)
{
    QString status;
    RodLayer& rods = doc.CurrentRods();
    if (rods.empty())
        return status;
    // The status text comes from the last hovered rod. CurrentRod.Hovered records whether any rod
    // is under the cursor.
    doc.Scratch.CurrentRod.Hovered = false;
    for (auto& rod : rods) {
        rod->Hovered = PointNearRodMidpoint(*rod, x, y, doc.Section.Zoom);
        if (rod->Hovered) {
            status = QStringLiteral("Nachylenie żerdzi: ") + FormatFloat("0.0", -rod->Slope) + QStringLiteral("%");
            doc.Scratch.CurrentRod.Hovered = true;
        }
    }
    return status;
}

void RodSelectPress(Document& doc, int x, int y)
{
    RodLayer& rods = doc.CurrentRods();
    if (rods.empty())
        return;
    // The sentinel end marks a plain click. RodSelectRelease checks for it to tell a click from a
    // drag.
    doc.Scratch.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    doc.Scratch.SelectionStart = {x, y};
    for (auto& rod : rods) {
        if (PointNearRodMidpoint(*rod, x, y, doc.Section.Zoom)) {
            rod->Selected = !rod->Selected;
            rod->Hovered = false;
            // This flag stops the release from clearing the selection just toggled.
            doc.Scratch.CurrentRod.Hovered = true;
        }
    }
}

void RodSelectDrag(Document& doc, int x, int y)
{
    if (doc.CurrentRods().empty())
        return;
    doc.Scratch.SelectionVisible = true;
    doc.Scratch.SelectionEnd = {x, y};
}

std::optional<RodSelectionSummary> RodSelectRelease(Document& doc, std::vector<TOdcinek>& selectedRods)
{
    RodLayer& rods = doc.CurrentRods();
    if (rods.empty())
        return std::nullopt;
    if (doc.Scratch.SelectionVisible) {
        doc.NormalizeSelection();
        doc.Scratch.SelectionVisible = false;
    }
    const TSelectionBounds& box = doc.Scratch.SelectionBounds;
    // A drag only adds rods whose two nodes both lie in the box and never deselects. A click with
    // no rod under it clears the whole selection.
    if (!(doc.Scratch.SelectionEnd == IntPoint{SelectionNotDragged, SelectionNotDragged})) {
        for (auto& rod : rods)
            if (box.Contains(rod->StartNode.X, rod->StartNode.Y) && box.Contains(rod->EndNode.X, rod->EndNode.Y))
                rod->Selected = true;
    } else if (!doc.Scratch.CurrentRod.Hovered) {
        for (auto& rod : rods)
            rod->Selected = false;
    }
    selectedRods.clear();
    for (const auto& rod : rods)
        if (rod->Selected)
            selectedRods.push_back(*rod);
    return SummarizeSelectedRods(selectedRods);
}

// ---------------------------------------------------------------- edit panel

RodEditResult ApplyRodEdit(Document& doc, const RodEditRequest& request)
{
    RodEditResult result;
    if (!editableLayerWithRods(doc))
        return result;
    RodLayer& rods = doc.CurrentRods();

    // Both texts first: a bad one changes nothing. "różne" leaves the value.
    std::optional<double> slope, number;
    auto read = [&](bool apply, const QString& text, std::optional<double>& value) {
        double v = 0.0;
        // A field that is not applied, or reads "różne", leaves the value empty without an error.
        if (!apply || text == DifferentValuesText())
            return true;
        if (!TryStrToFloatAnySep(text, v)) {
            result.status = RodEditStatus::NotANumber;
            result.badText = text;
            return false;
        }
        value = v;
        return true;
    };
    // Slope is read first. If it fails, the number is not read, and the result keeps NotANumber
    // with nothing changed.
    if (!read(request.applySlope, request.slopeText, slope) || !read(request.applyNumber, request.numberText, number))
        return result;
    // The panel shows the slope negated, so a typed 2.5 is stored as -2.5.
    if (slope)
        slope = -*slope;

    // With applySlope set and the text "różne", the slope stays empty and each selected rod is
    // rebuilt at its own slope.
    if (request.applySlope)
        rebuildSelectedSlopes(doc, rods, slope);
    if (number) {
        // Example: 0 becomes 1, and 7.6 with 5 rods becomes 5.
        const int n = std::clamp(nearest(*number), 1, int(rods.size()));
        for (auto& rod : rods)
            if (rod->Selected)
                rod->Number = n;
    }
    // The selection is cleared after every apply that gets this far.
    for (auto& rod : rods)
        rod->Selected = false;
    recomputeChain(doc);
    doc.MarkProjectChanged();
    result.status = RodEditStatus::Applied;
    return result;
}

int DeleteSelectedRods(Document& doc)
{
    if (!editableLayerWithRods(doc))
        return -1;
    RodLayer& rods = doc.CurrentRods();
    const std::size_t before = rods.size();
    std::erase_if(rods, [](const std::unique_ptr<TOdcinek>& r) { return r->Selected; });
    const int removed = int(before - rods.size());
    if (removed == 0)
        return 0;
    // The survivors in chain order: by old number, ties by position.
    std::vector<std::size_t> order(rods.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rods[a]->Number < rods[b]->Number; });
    for (std::size_t k = 0; k < order.size(); ++k)
        rods[order[k]]->Number = std::int32_t(k + 1);
    recomputeChain(doc);
    doc.MarkProjectChanged();
    return removed;
}

// ---------------------------------------------------------------- renumbering

QString NoSingleFirstRodText(int layer)
{
    if (layer == 1)
        return QStringLiteral("Nie znaleziono odcinka o numerze 1 lub odcinków o numerze 1 jest więcej niż jeden.");
    return QStringLiteral("Nie znaleziono żerdzi o numerze 1, lub żerdzi o numerze 1 jest więcej niż jedna.");
}

RenumberResult RenumberRods(Document& doc)
{
    RenumberResult result;
    if (!editableLayerWithRods(doc))
        return result;
    RodLayer& rods = doc.CurrentRods();
    // The walk needs exactly one starting rod. With none, or with two or more rods numbered 1,
    // nothing changes.
    const auto firsts = std::count_if(rods.begin(), rods.end(), [](const auto& r) { return r->Number == 1; });
    if (firsts != 1) {
        result.status = RenumberStatus::NoSingleFirstRod;
        result.message = NoSingleFirstRodText(doc.Settings.CurrentLayer);
        return result;
    }
    TOdcinek* first = std::find_if(rods.begin(), rods.end(), [](const auto& r) { return r->Number == 1; })->get();
    // The walk always leaves a rod through its EndNode. When another rod meets rod 1's start, rod
    // 1 is turned so that the walk continues through that shared node.
    const bool startTouched = std::any_of(rods.begin(), rods.end(), [&](const auto& r) {
        return r.get() != first
            && (samePosition(r->StartNode, first->StartNode) || samePosition(r->EndNode, first->StartNode));
    });
    if (startTouched)
        turnRound(*first);

    TOdcinek* cur = first;
    std::int32_t k = 1;
    // Each round takes the first other rod that meets the current end, turning it when its end
    // node is the one that meets. The round limit ends the walk on loops. Example: A(1) 0→10, B
    // 20→10, C 20→30 gives B turned to 10→20 and numbered 2, and C numbered 3. Rods the walk does
    // not reach keep their numbers.
    for (std::size_t round = 0; round < rods.size(); ++round) {
        TOdcinek* found = nullptr;
        for (auto& m : rods) {
            if (m.get() == cur)
                continue;
            if (samePosition(m->StartNode, cur->EndNode)) {
                found = m.get();
                break;
            }
            if (samePosition(m->EndNode, cur->EndNode)) {
                turnRound(*m);
                found = m.get();
                break;
            }
        }
        if (!found)
            break;
        found->Number = ++k;
        cur = found;
    }
    recomputeChain(doc);
    doc.MarkProjectChanged();
    result.status = RenumberStatus::Done;
    return result;
}

// ---------------------------------------------------------------- point parameters

bool PointParametersHover(Document& doc, int x, int y)
{
    return HoverNodeOfLayer(doc, doc.Settings.CurrentLayer, x, y);
}

bool PointParametersPress(Document& doc, int x, int y)
{
    TWezel& current = doc.Scratch.CurrentNode;
    // The current node is reset first. When several nodes are hit, the last one copied wins.
    current.Zeruj(doc.Paint.DefaultObjectColor);
    bool hit = false;
    for (auto& rod : doc.CurrentRods()) {
        for (TWezel* node : {&rod->StartNode, &rod->EndNode}) {
            // Every node's Shown flag is cleared, so only the nodes hit by this press are shown.
            node->Shown = false;
            if (PointNearPoint(node->Position(), x, y, doc.Section.Zoom)) {
                node->Shown = true;
                current.Odpisz(*node);
                hit = true;
            }
        }
    }
    current.Hovered = false;
    if (!hit)
        return false;
    // The picked node is also copied into ConnectionNode after that node is reset.
    doc.Scratch.ConnectionNode.Zeruj(doc.Paint.DefaultObjectColor);
    doc.Scratch.ConnectionNode.Odpisz(current);
    current.Shown = true;
    return true;
}

ConnectionPointTexts ConnectionPointValues(const TWezel& node)
{
    return {FormatFloat("0.00", node.Distance),          FormatFloat("0.00", node.EntryElevation),
            FormatFloat("0.00", node.TerrainElevation),  FormatFloat("0.00", node.RodElevation),
            FormatFloat("0.00", node.DepthBelowTerrain), FormatFloat("0.00", node.DepthBelowEntry)};
}
