#include "app/ViewTools.h"

#include "app/TFORMA.h"
#include "app/ZoomSteps.h"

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

namespace {
double DynamicStepSize(double zoom)
{
    if (zoom <= 0.01) return 0.001;
    if (zoom <= 0.1) return 0.01;
    if (zoom <= 1.0) return 0.1;
    return 0.25;
}
}  // namespace

double DynamicZoomStep(double zoom, int xs, int ys, int lastXs, int lastYs)
{
    double z = zoom;
    if (xs > lastXs || ys < lastYs)
        z += DynamicStepSize(z);
    if (xs < lastXs || ys > lastYs)
        z -= DynamicStepSize(z);
    return std::clamp(z, MinZoom, MaxZoom);
}

void DynamicZoomTool::drag(TFORMA& form, const ViewMouse& m)
{
    const ToolState& t = form.tools();
    const double z = DynamicZoomStep(form.doc().SectionZoom, m.pos.xs, m.pos.ys,
                                     t.SectionLastSheetX, t.SectionLastSheetY);
    form.ZoomSectionAboutCentre(z);
}
