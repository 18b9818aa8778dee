/*
 * Each mouse step goes to the model's terrain pick only while TerrainPickPossible allows it for
 * the project; presses and releases redraw fully, while moves and drags redraw only the overlay.
 */
#include "app/tools/TerrainLineTool.h"

#include "model/ShapeTools.h"
#include "model/TerrainTool.h"

void TerrainLineTool::hover(ToolContext& c, const ViewMouse& m)
{
    // Unlike the one-pick tools, not with Ctrl held.
    if (m.shift != 0 || !TerrainPickPossible(c.Doc().Project))
        return;
    TerrainHover(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY, &c.Input());
    c.RedrawOver();
}

void TerrainLineTool::press(ToolContext& c, const ViewMouse& m)
{
    if (!TerrainPickPossible(c.Doc().Project))
        return;
    TerrainPress(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.Redraw();
}

void TerrainLineTool::drag(ToolContext& c, const ViewMouse& m)
{
    if (!TerrainPickPossible(c.Doc().Project))
        return;
    TerrainDrag(c.Doc(), m.pos.roundedElemX, m.pos.roundedElemY);
    c.RedrawOver();
}

void TerrainLineTool::release(ToolContext& c, const ViewMouse&)
{
    if (!TerrainPickPossible(c.Doc().Project))
        return;
    TerrainRelease(c.Doc());
    c.Redraw();
}

bool TerrainLineTool::dropWork(ToolContext& c, bool inUse)
{
    // Returns the result of ChangeStates turning selected elements back to normal; when the tool
    // is not in use, nothing is changed and false is returned.
    return inUse && ChangeStates(c.Drawing(), esSelected, esNormal);
}
