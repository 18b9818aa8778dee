#pragma once
// Dynamic zoom (mode 17): dragging right or up zooms in, left or down zooms
// out, about the view centre.

#include "app/tools/ToolContext.h"

class DynamicZoomTool : public ViewTool {
public:
    void drag(ToolContext& c, const ViewMouse& m) override;
};

// The tool's cursor ("LUPA").
constexpr int DynamicZoomCursor = 17;
