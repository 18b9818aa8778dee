#include "app/tools/DistanceZeroTool.h"

#include "app/tools/SnapSteps.h"
#include "model/ReferenceTools.h"
#include "model/RodTool.h"

void DistanceZeroTool::hover(ToolContext& c, const ViewMouse& m)
{
    HoverLayerNode(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.Redraw();
    OnePickSnapHover(c, m);
}

void DistanceZeroTool::press(ToolContext& c, const ViewMouse& m)
{
    DistanceZeroPress(c.Doc(), c.Input(), m.x, m.y, m.pos.elemX);
    c.Redraw();
    c.SetCursor(c.Input().SavedCursor);
}
