/*
 * The press anchors the crop rectangle at the rounded element point and marks its end as not
 * dragged. Each drag moves the end and scrolls by 50 when the pointer is within 25 px of a view
 * edge. The release takes an undo copy, crops the vector background to the normalised rectangle
 * and starts the view again from the origin.
 */
#include "app/tools/CropTool.h"

#include "model/ViewExtents.h"

void CropTool::press(ToolContext& c, const ViewMouse& m)
{
    Document& d = c.Doc();
    d.Scratch.SelectionStart = {m.pos.roundedElemX, m.pos.roundedElemY};
    // A release without a drag since this press crops nothing.
    d.Scratch.SelectionEnd = {SelectionNotDragged, SelectionNotDragged};
    d.Scratch.SelectionVisible = true;
}

void CropTool::drag(ToolContext& c, const ViewMouse& m)
{
    c.Doc().Scratch.SelectionEnd = {m.pos.roundedElemX, m.pos.roundedElemY};
    if (m.x > c.Width() - 25)
        c.ScrollBarsBy(50, 0);
    else if (m.x < 25)
        c.ScrollBarsBy(-50, 0);
    else if (m.y > c.Height() - 25)
        c.ScrollBarsBy(0, 50);
    else if (m.y < 25)
        c.ScrollBarsBy(0, -50);
    else
        c.RedrawOver();  // only the frame moved
}

void CropTool::release(ToolContext& c, const ViewMouse&)
{
    Document& d = c.Doc();
    // Without a vector background the release does nothing more.
    if (!d.Project.Background.HasVector)
        return;
    // The marker set at the press means no drag came since then, so the frame is only hidden.
    if (d.Scratch.SelectionEnd == IntPoint{SelectionNotDragged, SelectionNotDragged}) {
        d.Scratch.SelectionVisible = false;
        c.Redraw();
        return;
    }
    TakeUndoCopy(d.Project.Background.Vector, d.Session.BackgroundUndo);
    // The rectangle may have been dragged in any direction; its corners are ordered before the
    // crop.
    d.NormalizeSelection();
    CropSectionToSelection(d);
    c.ResetIndexes();
    // The cropped sheet starts at the origin, so the scroll bars and both view offsets are reset
    // together.
    c.SetScrollBars(0, 0);
    c.View().ScrollY = 0;
    c.View().ScrollX = 0;
    d.Scratch.SelectionVisible = false;
    c.Redraw();
    c.EndTool();
}
