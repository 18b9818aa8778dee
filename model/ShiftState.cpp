/*
 * Temporary pan tool: a press enters pan mode and remembers the view's mode and cursor, a release
 * gives them back, and moves scroll the view.
 */
#include "model/ShiftState.h"

int PanPress(ViewState& view, PanState& pan, int cursor)
{
    // A press during a pan saves neither Pan nor PanCursor, so the release still restores the
    // interrupted tool.
    if (view.ToolMode != TToolMode::Pan)
        pan.SavedMode = view.ToolMode;
    view.ToolMode = TToolMode::Pan;
    if (cursor != PanCursor)
        pan.SavedCursor = cursor;
    return PanCursor;
}

int PanRelease(ViewState& view, const PanState& pan)
{
    if (view.ToolMode != TToolMode::Pan)
        return -1;
    view.ToolMode = pan.SavedMode;
    return pan.SavedCursor;
}

void PanStep(ViewState& view, const ViewInput& input, int xs, int ys)
{
    view.Pan(input.LastSheetX, input.LastSheetY, xs, ys);
}
