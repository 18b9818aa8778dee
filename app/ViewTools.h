#pragma once
// Mouse tools of the two views. Each tool mode of a view has one tool object;
// the view's mouse handlers compute the positions and hand every press, move,
// drag, release and double click to the tool registered for the current mode
// (TFORMA::RegisterSectionTool / RegisterProfileTool).

#include "model/ViewPort.h"
#include "model/ShiftState.h"

#include <Qt>

class TFORMA;

unsigned MakeShiftState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        bool doubleClick = false);

struct ViewMouse {
    int x = 0, y = 0;                        // paint-box pixels
    Qt::MouseButton button = Qt::NoButton;   // of a press or release
    unsigned shift = 0;                      // ShiftFlag set
    MousePosition pos;                       // sheet and element positions

    // No button: the set is empty or exactly {Ctrl}.
    bool noButton() const { return ShiftNoButton(shift); }
    // Left held: exactly {left}, {left, Ctrl} or {left, Shift}.
    bool leftHeld() const { return ShiftLeftHeld(shift); }
};

class ViewTool {
public:
    virtual ~ViewTool() = default;
    virtual void press(TFORMA&, const ViewMouse&) {}    // left press
    virtual void hover(TFORMA&, const ViewMouse&) {}    // move, no button
    virtual void drag(TFORMA&, const ViewMouse&) {}     // move, left held
    virtual void release(TFORMA&, const ViewMouse&) {}  // left release
    virtual void doubleClick(TFORMA&) {}
};

// Dynamic zoom of the section view (mode 17): moving right or up zooms in,
// left or down zooms out, about the view centre.
class DynamicZoomTool : public ViewTool {
public:
    void drag(TFORMA& form, const ViewMouse& m) override;
};
