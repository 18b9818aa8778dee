#include "model/ShiftState.h"

#include "drawing/IntRegions.h"

#include <cstdint>

int PanPress(Document& doc, ToolState& tools, int cursor)
{
    if (doc.SectionToolMode != PanToolMode)
        tools.PanSavedMode = std::uint8_t(doc.SectionToolMode);
    doc.SectionToolMode = PanToolMode;
    if (cursor != PanCursor)
        tools.PanSavedCursor = std::uint8_t(cursor);
    return PanCursor;
}

int PanRelease(Document& doc, ToolState& tools)
{
    if (doc.SectionToolMode != PanToolMode)
        return -1;
    doc.SectionToolMode = tools.PanSavedMode;
    return tools.PanSavedCursor;
}

void PanStep(Document& doc, const ToolState& tools, int xs, int ys)
{
    doc.SectionScrollX = AddSaturated(doc.SectionScrollX, std::int64_t(xs) - tools.SectionLastSheetX);
    doc.SectionScrollY = AddSaturated(doc.SectionScrollY, std::int64_t(tools.SectionLastSheetY) - ys);
}
