#pragma once
// The shift state of the view's mouse events as one set (keys, buttons,
// double click), its classification, the Ctrl axis lock and the temporary
// pan tool that gives the view back to the tool it interrupted.

#include "model/Document.h"
#include "model/ViewInput.h"

enum ShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

// No button: the set is empty or exactly {Ctrl}.
inline bool ShiftNoButton(unsigned s) { return s == 0 || s == ssCtrl; }
// Left held: exactly {left}, {left, Ctrl} or {left, Shift}.
inline bool ShiftLeftHeld(unsigned s)
{
    return s == ssLeft || s == (ssLeft | ssCtrl) || s == (ssLeft | ssShift);
}
// A press with Ctrl: exactly {left, Ctrl}.
inline bool ShiftPressWithCtrl(unsigned s) { return s == (ssLeft | ssCtrl); }
// The right or the middle button is among the held ones.
inline bool ShiftPanButton(unsigned s) { return (s & (ssRight | ssMiddle)) != 0; }

// Ctrl axis lock: horizontal when the pixel motion since the last press is
// wider than high, vertical otherwise (ties vertical).
inline bool AxisLockHorizontal(int x, int y, int downX, int downY)
{
    const long long dx = (long long)x - downX, dy = (long long)y - downY;
    return (dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx);
}

// Cursor of the pan tool ("SIZE").
constexpr int PanCursor = 1;

// The temporary pan tool's own state: the mode and cursor it gives back.
struct PanState {
    TToolMode SavedMode = TToolMode::None;
    int SavedCursor = 0;
};

// Right or middle press: saves the view's tool mode and cursor unless a pan is
// on already and starts the pan; returns the cursor to show.
int PanPress(ViewState& view, PanState& pan, int cursor);
// Right or middle release: ends a pan and gives back the saved mode; returns
// the cursor to show, or -1 when no pan was on (nothing changes).
int PanRelease(ViewState& view, const PanState& pan);
// A move with the right or middle button held in pan mode, from the last
// scaled position to (xs, ys): shifts the view's scroll offsets.
void PanStep(ViewState& view, const ViewInput& input, int xs, int ys);
