#pragma once
// A mouse event of a view as the tools' steps in the model take it: where it
// happened on the paint box, the shift state, and where that lands on the
// sheet and among the elements.

#include "model/ViewPort.h"

struct ToolPointer {
    int px = 0, py = 0;   // paint-box pixels
    unsigned shift = 0;   // ShiftFlag set
    MousePosition pos;    // scaled pixel, sheet and element positions
};
