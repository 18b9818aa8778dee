/*
 * Packs Qt mouse buttons and modifiers into the ShiftState bit set, and provides the dynamic-zoom
 * drag of the section view.
 */
#include "app/ViewTools.h"

#include "app/TFORMA.h"
#include "model/ZoomSteps.h"

#include <algorithm>

unsigned MakeShiftState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    unsigned s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    if (doubleClick) s |= ssDouble;
    return s;
}

void DynamicZoomTool::drag(TFORMA& form, const ViewMouse& m)
{
    const ToolState& t = form.tools();
    // The new zoom comes from the current section zoom, the scaled cursor pixel and the last sheet
    // position kept in the tool state.
    const double z = DynamicZoomStep(form.doc().Section.Zoom, m.pos.xs, m.pos.ys,
                                     t.SectionLastSheetX, t.SectionLastSheetY);
    form.ZoomSectionAboutCentre(z);
}
