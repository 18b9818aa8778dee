#pragma once
// The level annotations of the profile view: mode 61 measures at the clicked
// x, mode 62 at the x of the element picked under the cursor. The first
// press takes the level of the bore axis there; the text then follows the
// cursor and the second press places it (model/ProfileAnnotation.h). One
// object serves both modes, so they share the step.

#include "app/tools/ToolContext.h"
#include "model/ProfileAnnotation.h"

#include <functional>

class LevelAnnotationTool : public ViewTool {
public:
    // The text window's size, colour and style at the moment of the move.
    explicit LevelAnnotationTool(std::function<AnnotationTextStyle()> textStyle);

    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    // The text following the cursor goes; the tool waits for the point again.
    void giveUp(ToolContext& c) override;

    // Back to waiting for the point (the check boxes, a new profile).
    void Restart() { m_state.AnnotationStep = 0; }
    const ProfileAnnotationState& State() const { return m_state; }

private:
    void FollowCursor(ToolContext& c, const ViewMouse& m);

    std::function<AnnotationTextStyle()> m_textStyle;
    ProfileAnnotationState m_state;
};

// Cursors of the two modes: "OBLICZENIA" (61) and "ZAZNACZ" (62).
constexpr int LevelAtPointCursor = 35;
constexpr int LevelAtLeaderCursor = 31;
