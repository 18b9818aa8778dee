#include "model/ViewExtents.h"

#include "drawing/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A sheet length in pixels at zoom 1.
std::int32_t toPixels(double sheetUnits, double sheetUnitsPerPixel)
{
    if (!(sheetUnitsPerPixel > 0))
        return 0;
    return nearest(sheetUnits / sheetUnitsPerPixel);
}

} // namespace

void ComputeSectionExtents(Document& doc)
{
    ComputeSectionExtents(doc, nullptr);
}

void ComputeSectionExtents(Document& doc, WorkCrew* crew)
{
    // From the sheet origin, reaching below 0 where something lies there.
    double w = 0.0, h = 0.0, minX = 0.0, minY = 0.0;
    auto widen = [&](double x, double y) {
        w = std::max(w, x);
        h = std::max(h, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    };
    auto widenBy = [&](GGrafika& g) {
        g.UstalMinMax(crew);
        widen(g.Width, g.Height);
        widen(g.Min.x, g.Min.y);
    };
    GGrafika& background = doc.Project.Background.Vector;
    // A hidden background is not measured: fitting then fits the rods and marks.
    if (doc.Project.Background.HasVector && doc.Project.Background.VectorShown && !background.Elements.empty())
        widenBy(background);
    for (const auto& rod : doc.Project.DesignRods) {
        widen(rod->StartNode.X, rod->StartNode.Y);
        widen(rod->EndNode.X, rod->EndNode.Y);
    }
    if (!doc.Session.RodJointMarks.Elements.empty())
        widenBy(doc.Session.RodJointMarks);
    // The section's pixels come from the rounded extents.
    SetViewExtents(doc.Section, nearest(w), nearest(h), nearest(minX), nearest(minY), doc.SheetUnitsPerPixel);
}

void ComputeProfileExtents(Document& doc)
{
    const PointBounds b = PointBoundsFromOrigin(doc.Project.ProfileDrawing);
    SetViewExtents(doc.Profile, b.Max.x, b.Max.y, b.Min.x, b.Min.y, doc.SheetUnitsPerPixel);
}

void SetViewExtents(ViewState& view, double maxX, double maxY, double minX, double minY, double sheetUnitsPerPixel)
{
    minX = std::min(minX, 0.0);
    minY = std::min(minY, 0.0);
    view.Width = nearest(maxX);
    view.Height = nearest(maxY);
    view.MinX = nearest(minX);
    view.MinY = nearest(minY);
    view.WidthPx = toPixels(maxX - minX, sheetUnitsPerPixel);
    view.HeightPx = toPixels(maxY - minY, sheetUnitsPerPixel);
}

void CropSectionToSelection(Document& doc)
{
    const TSelectionBounds& b = doc.Scratch.SelectionBounds;
    const std::int64_t x0 = b.XMin, x1 = b.XMax, y0 = b.YMin, y1 = b.YMax;
    // A click without a drag would otherwise empty the background.
    if (x1 == x0 || y1 == y0)
        return;
    const std::int64_t width = std::llabs(x1 - x0);
    const std::int64_t height = std::llabs(y1 - y0);
    // What is kept moves to the origin.
    SetViewExtents(doc.Section, double(width), double(height), 0.0, 0.0, doc.SheetUnitsPerPixel);
    if (!doc.Project.Background.HasVector)
        return;
    const int left = int(x0);
    const int top = int(y0);
    const int right = AddSaturated(x0, doc.Section.Width);
    const int bottom = AddSaturated(y0, doc.Section.Height);
    doc.Session.RodJointMarks.Wytnij(left, top, right, bottom);
    GGrafika& background = doc.Project.Background.Vector;
    const std::size_t count = background.Elements.size();
    // A crop at the origin that keeps every element may still give some of
    // them new bounds or centres, which the file holds.
    struct Kept {
        ElementBounds bounds;
        DPunkt centre;
    };
    std::vector<Kept> atOrigin;
    if (left == 0 && top == 0) {
        atOrigin.reserve(count);
        for (const GElement& e : background.Elements)
            atOrigin.push_back({e.Bounds, e.Centre});
    }
    background.Wytnij(left, top, right, bottom);
    bool changed = background.Elements.size() != count;
    if (!changed && count > 0) {
        changed = left != 0 || top != 0;
        for (std::size_t i = 0; !changed && i < atOrigin.size(); ++i)
            changed = !(background.Elements[i].Bounds == atOrigin[i].bounds
                        && background.Elements[i].Centre == atOrigin[i].centre);
    }
    if (changed)
        doc.MarkProjectChanged();
}
