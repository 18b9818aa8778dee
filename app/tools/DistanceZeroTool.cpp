/*
 * Hover marks a rod node under the cursor in the section view and then shows the one-pick snap.
 * Press sets the zero through the section or profile routine, resumes the tool saved before this
 * one and redraws.
 */
#include "app/tools/DistanceZeroTool.h"

#include "app/tools/SnapSteps.h"
#include "model/ProfileAnnotation.h"
#include "model/ReferenceTools.h"
#include "model/RodTool.h"

#include <utility>

void DistanceZeroTool::hover(ToolContext& c, const ViewMouse& m)
{
    // The profile has no rod nodes to take the zero from.
    if (c.IsSection()) {
        HoverLayerNode(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        c.RedrawOver();
    }
    OnePickSnapHover(c, m);
}

void DistanceZeroTool::press(ToolContext& c, const ViewMouse& m)
{
    if (c.IsSection())
        DistanceZeroPress(c.Doc(), c.Input(), m.x, m.y, m.pos.elemX);
    else
        ProfileDistanceZeroPress(c.Doc(), c.Input(), m.x, m.y, m.pos.elemX);
    c.ResumeSavedTool();
    c.Redraw();
}

bool DistanceZeroTool::dropWork(ToolContext& c, bool inUse)
{
    // std::exchange clears the hovered flag and reports whether it was set; this happens only
    // while the tool is in use in the section.
    return inUse && c.IsSection() && std::exchange(c.Doc().Scratch.CurrentNode.Hovered, false);
}
