#include "app/tools/PointParametersTool.h"

#include "model/RodEditing.h"

#include <utility>

void PointParametersTool::hover(ToolContext& c, const ViewMouse& m)
{
    // Only with no modifier key at all.
    if (m.shift != 0)
        return;
    // The nodes passed on the way clear the panel of the cursor position.
    if (!c.Doc().CurrentRods().empty())
        c.SetStatus(3, QString());
    PointParametersHover(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.RedrawOver();  // the rod nodes, never the drawing
}

void PointParametersTool::press(ToolContext& c, const ViewMouse& m)
{
    if (PointParametersPress(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY)) {
        if (OnPicked)
            OnPicked();
    } else if (OnMissed) {
        OnMissed();
    }
    c.Redraw();
}

bool PointParametersTool::dropWork(ToolContext& c, bool inUse)
{
    return inUse && std::exchange(c.Doc().Scratch.CurrentNode.Hovered, false);
}
