#include "app/tools/ReferenceLevelTool.h"

#include "app/tools/SnapSteps.h"
#include "model/ReferenceTools.h"

void ReferenceLevelTool::hover(ToolContext& c, const ViewMouse& m) { OnePickSnapHover(c, m); }

void ReferenceLevelTool::press(ToolContext& c, const ViewMouse& m)
{
    const QString text = LevelText ? LevelText() : QString();
    if (!ReferenceLevelPress(c.Doc(), c.Input(), m.x, m.y, m.pos.roundedElemY, text)) {
        // Not a number: nothing changed; say so and go back to the field.
        c.NotANumber(text);
        if (OnRefused)
            OnRefused();
        return;
    }
    if (OnPicked)
        OnPicked();
    c.ResumeSavedTool();
    c.Redraw();
}
