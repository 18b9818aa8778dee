/*
 * The terrain line tool over the background's vector elements, where only lines and polylines take
 * part. Hover marks the topmost line under the cursor, a press turns hovered lines into selected
 * ones and deselects a clicked selected line, and a drag and release frame more lines into the
 * selection. TerrainDone copies the selected lines into TerrainDrawing and reads the levels.
 * Snapshots of the saved terrain data taken before and after that step decide whether the project
 * is marked changed.
 */
#include "model/TerrainTool.h"

#include "drawing/ElementBlock.h"
#include "drawing/HitTest.h"
#include "drawing/TextIO.h"
#include "model/RodChain.h"
#include "model/SnapSearch.h"

#include <string>
#include <vector>

namespace {

bool isLine(const GElement& e) { return e.Kind == ekLine || e.Kind == ekPolyline; }

// What the project file holds of the terrain line and of the levels read
// from it.
struct TerrainSaved {
    std::string line;
    bool defined = false;
    std::vector<double> levels;

    // Writes TerrainDrawing in the project terrain record layout and gathers both levels of both
    // ends of every rod in both layers, so a change to the line or to any read level makes two
    // snapshots differ.
    static TerrainSaved Of(const Document& doc)
    {
        TerrainSaved s;
        LineWriter out;
        WriteElementList(out, doc.Project.TerrainDrawing.Elements, ElementRecordLayout::ProjectTerrain);
        s.line = std::move(out.data());
        s.defined = doc.Project.TerrainDefined;
        for (const RodLayer* rods : {&doc.Project.DesignRods, &doc.Project.CorrectionRods})
            for (const auto& rod : *rods)
                for (const TWezel* n : {&rod->StartNode, &rod->EndNode})
                    s.levels.insert(s.levels.end(), {n->TerrainElevation, n->DepthBelowTerrain});
        return s;
    }
    // Memberwise comparison: the text, the flag and every level in order must match.
    bool operator==(const TerrainSaved&) const = default;
};

} // namespace

bool TerrainPickPossible(const DocumentProject& project)
{
    return project.Background.HasVector && !project.Background.Vector.Elements.empty();
}

void TerrainHover(Document& doc, int x, int y, ViewInput* input)
{
    if (!TerrainPickPossible(doc.Project))
        return;
    const int hitBandWidth = SnapBandWidth(doc.Settings, doc.Section.Zoom);
    auto& elements = doc.Project.Background.Vector.Elements;
    if (!input) {
        // One pass from the top: the first line under the cursor is hovered
        // (a hovered one stays so), every other hovered line goes back to normal.
        bool found = false;
        // Walks from the last element down, so the element drawn on top is met first.
        for (std::size_t i = elements.size(); i-- > 0;) {
            GElement& e = elements[i];
            if (!isLine(e))
                continue;
            // Only the first hit is hovered, and only when it is normal; a selected line under the
            // cursor stays as it is but still keeps lower lines from being hovered.
            if (!found && HitOutline(e, x, y, hitBandWidth)) {
                found = true;
                if (e.State == esNormal)
                    e.State = esHovered;
            } else if (e.State == esHovered) {
                e.State = esNormal;
            }
        }
        return;
    }
    // The same over what the view shows: a survey plan has hundreds of
    // thousands of lines, of which few lie near the cursor and one is hovered.
    auto takeBack = [&](std::size_t i) {
        if (i < elements.size() && isLine(elements[i]) && elements[i].State == esHovered)
            elements[i].State = esNormal;
    };
    for (const std::uint32_t i : input->Marked)
        takeBack(i);
    if (input->HoverElementIndex >= 0)
        takeBack(std::size_t(input->HoverElementIndex));
    // Cleared before the search, so it stays -1 when no line is under the cursor.
    input->HoverElementIndex = -1;
    std::vector<std::uint32_t> near;
    input->Painted.Near(elements.size(), x, y, hitBandWidth + 1, near);
    // Walked from the back, as the full pass walks from the top.
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        GElement& e = elements[*it];
        if (!isLine(e) || !HitOutline(e, x, y, hitBandWidth))
            continue;
        // A hit line that is not normal is still recorded as the hover index but is not added to
        // Marked.
        if (e.State == esNormal) {
            e.State = esHovered;
            input->Marked.push_back(*it);
        }
        input->HoverElementIndex = int(*it);
        break;
    }
}

void TerrainPress(Document& doc, int x, int y)
{
    if (!TerrainPickPossible(doc.Project))
        return;
    // The not-dragged sentinel lets the release tell a plain click from a drag.
    doc.Scratch.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    doc.Scratch.SelectionStart = {x, y};
    const int hitBandWidth = SnapBandWidth(doc.Settings, doc.Section.Zoom);
    for (GElement& e : doc.Project.Background.Vector.Elements) {
        if (!isLine(e))
            continue;
        // Hovered lines become selected wherever they lie; a selected line is deselected only when
        // the press hits its outline.
        if (e.State == esHovered)
            e.State = esSelected;
        else if (e.State == esSelected && HitOutline(e, x, y, hitBandWidth))
            e.State = esNormal;
    }
}

void TerrainDrag(Document& doc, int x, int y)
{
    if (!TerrainPickPossible(doc.Project))
        return;
    doc.Scratch.SelectionVisible = true;
    doc.Scratch.SelectionEnd = {x, y};
}

void TerrainRelease(Document& doc)
{
    if (!TerrainPickPossible(doc.Project))
        return;
    if (doc.Scratch.SelectionVisible) {
        doc.NormalizeSelection();
        doc.Scratch.SelectionVisible = false;
    }
    auto& elements = doc.Project.Background.Vector.Elements;
    // Only after a drag: a line is selected when both corners of its bounds lie in the normalized
    // rectangle. Example: the rectangle (0,0)-(100,100) takes a line bounded by (10,10)-(90,50)
    // but not one reaching x = 120.
    if (!(doc.Scratch.SelectionEnd == IntPoint{SelectionNotDragged, SelectionNotDragged})) {
        for (GElement& e : elements)
            if (isLine(e) && doc.Scratch.SelectionBounds.Contains(e.Bounds.Left, e.Bounds.Top)
                && doc.Scratch.SelectionBounds.Contains(e.Bounds.Right, e.Bounds.Bottom))
                e.State = esSelected;
    }
    // Lines left in the snap-candidate state go back to normal.
    for (GElement& e : elements)
        if (isLine(e) && e.State == esSnapCandidate)
            e.State = esNormal;
}

int TerrainDone(Document& doc)
{
    // Taken before any change and compared after the levels are read.
    const TerrainSaved before = TerrainSaved::Of(doc);
    doc.Project.TerrainDrawing.Inicjuj();
    int copied = 0;
    if (doc.Project.Background.HasVector) {
        for (const GElement& e : doc.Project.Background.Vector.Elements) {
            if (e.State != esSelected)
                continue;
            GElement copy;
            copy.CopyFrom(e);
            copy.UpdateBounds();
            doc.Project.TerrainDrawing.Elements.push_back(std::move(copy));
            ++copied;
        }
    }
    // With nothing selected, TerrainDefined keeps its earlier value.
    if (copied > 0)
        doc.Project.TerrainDefined = true;
    // Read before the second snapshot, so changed levels alone can mark the project.
    ReadTerrainElevations(doc);
    if (!(TerrainSaved::Of(doc) == before))
        doc.MarkProjectChanged();
    // States are cleared after the comparison; they are not part of the snapshot.
    if (doc.Project.Background.HasVector)
        for (GElement& e : doc.Project.Background.Vector.Elements)
            e.State = esNormal;
    return copied;
}

// Unlike TerrainDone, this always marks the project and zeroes only TerrainElevation of both node
// ends in layers 0 and 1; DepthBelowTerrain is kept.
void TerrainReset(Document& doc)
{
    doc.Project.TerrainDrawing.Inicjuj();
    doc.Project.TerrainDefined = false;
    doc.MarkProjectChanged();
    for (int layer : {0, 1}) {
        for (auto& rod : doc.Rods(layer)) {
            rod->StartNode.TerrainElevation = 0.0;
            rod->EndNode.TerrainElevation = 0.0;
        }
    }
}
