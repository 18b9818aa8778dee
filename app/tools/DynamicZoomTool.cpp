/*
 * Each drag step previews a zoom computed from the current zoom and the pointer's move since the
 * last sheet point; the release repaints once at the zoom reached.
 */
#include "app/tools/DynamicZoomTool.h"

#include "model/ZoomSteps.h"

void DynamicZoomTool::drag(ToolContext& c, const ViewMouse& m)
{
    const ViewInput& in = c.Input();
    c.PreviewZoomAboutCentre(DynamicZoomStep(c.View().Zoom, m.pos.xs, m.pos.ys, in.LastSheetX, in.LastSheetY,
                                      c.FineZoomSteps()));
}

void DynamicZoomTool::release(ToolContext& c, const ViewMouse&) { c.Redraw(); }
