/*
 * Rod selection steps; hover, press and drag do nothing while the document has no current rods,
 * while release leaves that decision to the model.
 */
#include "app/tools/RodSelectTool.h"

void RodSelectTool::hover(ToolContext& c, const ViewMouse& m)
{
    // Only with no modifier key at all.
    if (m.shift != 0 || c.Doc().CurrentRods().empty())
        return;
    c.SetStatus(3, RodSelectHover(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY));
    c.RedrawOver();  // the rods' marks, never the drawing
}

// A Ctrl- or Shift-click, or a press with a second button, carries bits beside ssLeft and is
// ignored.
void RodSelectTool::press(ToolContext& c, const ViewMouse& m)
{
    // The left button alone.
    if (m.shift != ssLeft || c.Doc().CurrentRods().empty())
        return;
    RodSelectPress(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.Redraw();
}

void RodSelectTool::drag(ToolContext& c, const ViewMouse& m)
{
    if (c.Doc().CurrentRods().empty())
        return;
    RodSelectDrag(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.RedrawOver();
}

void RodSelectTool::release(ToolContext& c, const ViewMouse&)
{
    const auto summary = RodSelectRelease(c.Doc(), m_selected);
    // An empty summary skips both the panel callback and the redraw.
    if (!summary)
        return;
    if (OnSelection)
        OnSelection(*summary);
    c.Redraw();
}
