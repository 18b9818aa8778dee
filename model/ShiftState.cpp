#include "model/ShiftState.h"

#include "drawing/IntRegions.h"

#include <cstdint>

int PanPress(Document& doc, ToolState& tools, int cursor)
{
    if (doc.Section.ToolMode != TToolMode::Pan)
        tools.PanSavedMode = doc.Section.ToolMode;
    doc.Section.ToolMode = TToolMode::Pan;
    if (cursor != PanCursor)
        tools.PanSavedCursor = std::uint8_t(cursor);
    return PanCursor;
}

int PanRelease(Document& doc, ToolState& tools)
{
    if (doc.Section.ToolMode != TToolMode::Pan)
        return -1;
    doc.Section.ToolMode = tools.PanSavedMode;
    return tools.PanSavedCursor;
}

void PanStep(Document& doc, const ToolState& tools, int xs, int ys)
{
    doc.Section.ScrollX = AddSaturated(doc.Section.ScrollX, std::int64_t(xs) - tools.SectionLastSheetX);
    doc.Section.ScrollY = AddSaturated(doc.Section.ScrollY, std::int64_t(tools.SectionLastSheetY) - ys);
}
