#include "model/TerrainTool.h"

#include "drawing/HitTest.h"
#include "model/RodChain.h"
#include "model/SnapSearch.h"

namespace {

bool isLine(const GElement& e) { return e.Kind == ekLine || e.Kind == ekPolyline; }

} // namespace

bool TerrainPickPossible(const Document& doc)
{
    return doc.Background.HasVector && !doc.Background.Vector.Elements.empty();
}

void TerrainHover(Document& doc, int x, int y, std::vector<std::uint32_t>* marked)
{
    if (!TerrainPickPossible(doc))
        return;
    doc.HitBandWidth = SnapBandWidth(doc, doc.Section.Zoom);
    auto& elements = doc.Background.Vector.Elements;
    // One pass from the top: the first line under the cursor is hovered (a
    // hovered one stays so), every other hovered line goes back to normal.
    bool found = false;
    for (std::size_t i = elements.size(); i-- > 0;) {
        GElement& e = elements[i];
        if (!isLine(e))
            continue;
        if (!found && HitOutline(e, x, y, doc.HitBandWidth)) {
            found = true;
            if (e.State == esNormal) {
                e.State = esHovered;
                if (marked)
                    marked->push_back(std::uint32_t(i));
            }
        } else if (e.State == esHovered) {
            e.State = esNormal;
        }
    }
}

void TerrainPress(Document& doc, int x, int y)
{
    if (!TerrainPickPossible(doc))
        return;
    doc.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    doc.SelectionStart = {x, y};
    doc.HitBandWidth = SnapBandWidth(doc, doc.Section.Zoom);
    for (GElement& e : doc.Background.Vector.Elements) {
        if (!isLine(e))
            continue;
        if (e.State == esHovered)
            e.State = esSelected;
        else if (e.State == esSelected && HitOutline(e, x, y, doc.HitBandWidth))
            e.State = esNormal;
    }
}

void TerrainDrag(Document& doc, int x, int y)
{
    if (!TerrainPickPossible(doc))
        return;
    doc.SelectionVisible = true;
    doc.SelectionEnd = {x, y};
}

void TerrainRelease(Document& doc)
{
    if (!TerrainPickPossible(doc))
        return;
    if (doc.SelectionVisible) {
        doc.NormalizeSelection();
        doc.SelectionVisible = false;
    }
    auto& elements = doc.Background.Vector.Elements;
    if (!(doc.SelectionEnd == IntPoint{SelectionNotDragged, SelectionNotDragged})) {
        for (GElement& e : elements)
            if (isLine(e) && doc.SelectionBounds.Contains(e.Bounds.Left, e.Bounds.Top)
                && doc.SelectionBounds.Contains(e.Bounds.Right, e.Bounds.Bottom))
                e.State = esSelected;
    }
    for (GElement& e : elements)
        if (isLine(e) && e.State == esSnapCandidate)
            e.State = esNormal;
}

int TerrainDone(Document& doc)
{
    doc.TerrainDrawing.Inicjuj();
    int copied = 0;
    if (doc.Background.HasVector) {
        for (const GElement& e : doc.Background.Vector.Elements) {
            if (e.State != esSelected)
                continue;
            GElement copy;
            copy.CopyFrom(e);
            copy.UpdateBounds();
            doc.TerrainDrawing.Elements.push_back(std::move(copy));
            ++copied;
        }
    }
    if (copied > 0)
        doc.TerrainDefined = true;
    ReadTerrainElevations(doc);
    if (doc.Background.HasVector)
        for (GElement& e : doc.Background.Vector.Elements)
            e.State = esNormal;
    return copied;
}

void TerrainReset(Document& doc)
{
    doc.TerrainDrawing.Inicjuj();
    doc.TerrainDefined = false;
    for (int layer : {0, 1}) {
        for (auto& rod : doc.Rods(layer)) {
            rod->StartNode.TerrainElevation = 0.0;
            rod->EndNode.TerrainElevation = 0.0;
        }
    }
}
