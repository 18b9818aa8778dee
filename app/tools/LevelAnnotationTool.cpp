/*
 * A two-step annotation driven by m_state.AnnotationStep: at step 0 hovers track the leader
 * element and a press measures through AnnotationFirstPress; at step 1 moves rebuild the scratch
 * text at the cursor and the next press places it.
 */
#include "app/tools/LevelAnnotationTool.h"

#include "model/SnapSearch.h"

LevelAnnotationTool::LevelAnnotationTool(std::function<AnnotationTextStyle()> textStyle)
    : m_textStyle(std::move(textStyle))
{
}

void LevelAnnotationTool::FollowCursor(ToolContext& c, const ViewMouse& m)
{
    Document& d = c.Doc();
    // The style is fetched at every move, so a change in the text window shows on the next move;
    // without a callback a default style is used.
    const AnnotationTextStyle style = m_textStyle ? m_textStyle() : AnnotationTextStyle{};
    BuildAnnotationText(d.Scratch.AnnotationElement, DPunkt{m.pos.elemX, m.pos.elemY}, m_state.AnnotationLevel, style,
                        d.SheetUnitsPerPixel);
    c.RedrawOver();
}

void LevelAnnotationTool::hover(ToolContext& c, const ViewMouse& m)
{
    if (m_state.AnnotationStep == 1) {
        FollowCursor(c, m);
        return;
    }
    GGrafika* drawing = c.Drawing();
    // Leader tracking runs only in the leader-picking mode, and only on a drawing that has
    // elements.
    if (c.View().ToolMode != TToolMode::DepthAnnotation || !drawing || drawing->Elements.empty())
        return;
    Document& d = c.Doc();
    const int hitBandWidth = SnapBandWidth(d.Settings, c.View().Zoom);
    ViewInput& in = c.Input();
    in.LeaderElementIndex =
        ProfileLeaderHover(*drawing, in, in.LeaderElementIndex, m.pos.roundedElemX, m.pos.roundedElemY, hitBandWidth);
    c.RedrawOver();
}

void LevelAnnotationTool::press(ToolContext& c, const ViewMouse& m)
{
    Document& d = c.Doc();
    if (m_state.AnnotationStep == 0) {
        // Nothing measured (no rod there, nothing picked): nothing to place.
        if (AnnotationFirstPress(d, m_state, c.Input(), c.View().ToolMode, m.pos.elemX))
            FollowCursor(c, m);
        return;
    }
    PlaceAnnotation(d, m_state);
    c.UpdateScrollBars();
    c.Redraw();
}

void LevelAnnotationTool::giveUp(ToolContext& c)
{
    Restart();
    c.Doc().Scratch.AnnotationElement.InProgress = 0;
}
