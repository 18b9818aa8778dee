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
    double w = 0.0, h = 0.0;
    auto widen = [&](double x, double y) {
        if (x > w)
            w = x;
        if (y > h)
            h = y;
    };
    GGrafika& background = doc.Background.Vector;
    // A hidden background is not measured: fitting then fits the rods and marks.
    if (doc.Background.HasVector && doc.Background.VectorShown && !background.Elements.empty()) {
        background.UstalMinMax();
        widen(background.Width, background.Height);
    }
    for (const auto& rod : doc.DesignRods) {
        widen(rod->StartNode.X, rod->StartNode.Y);
        widen(rod->EndNode.X, rod->EndNode.Y);
    }
    if (!doc.RodJointMarks.Elements.empty()) {
        doc.RodJointMarks.UstalMinMax();
        widen(doc.RodJointMarks.Width, doc.RodJointMarks.Height);
    }
    doc.Section.Width = nearest(w);
    doc.Section.Height = nearest(h);
    doc.Section.WidthPx = toPixels(doc.Section.Width, doc.SheetUnitsPerPixel);
    doc.Section.HeightPx = toPixels(doc.Section.Height, doc.SheetUnitsPerPixel);
}

void ComputeProfileExtents(Document& doc)
{
    const DPunkt m = LargestPoint(doc.ProfileDrawing);
    doc.Profile.Width = nearest(m.x);
    doc.Profile.Height = nearest(m.y);
    // The unrounded extents are divided.
    doc.Profile.WidthPx = toPixels(m.x, doc.SheetUnitsPerPixel);
    doc.Profile.HeightPx = toPixels(m.y, doc.SheetUnitsPerPixel);
}

void CropSectionToSelection(Document& doc)
{
    const TSelectionBounds& b = doc.SelectionBounds;
    const std::int64_t x0 = b.XMin, x1 = b.XMax, y0 = b.YMin, y1 = b.YMax;
    // A click without a drag would otherwise empty the background.
    if (x1 == x0 || y1 == y0)
        return;
    const std::int64_t width = std::llabs(x1 - x0);
    const std::int64_t height = std::llabs(y1 - y0);
    doc.Section.Width = AddSaturated(width, 0);
    doc.Section.Height = AddSaturated(height, 0);
    doc.Section.WidthPx = toPixels(double(width), doc.SheetUnitsPerPixel);
    doc.Section.HeightPx = toPixels(double(height), doc.SheetUnitsPerPixel);
    if (!doc.Background.HasVector)
        return;
    const int left = int(x0);
    const int top = int(y0);
    const int right = AddSaturated(x0, doc.Section.Width);
    const int bottom = AddSaturated(y0, doc.Section.Height);
    doc.RodJointMarks.Wytnij(left, top, right, bottom);
    doc.Background.Vector.Wytnij(left, top, right, bottom);
}
